/*
 * Decides whether a bond joins two different polar elements as a polar pair and, if so, orders its
 * two end atoms. Single bonds are oriented by formal charge, and double bonds by the kind table
 * over KindOf's coarse kinds; every other bond order gives no pair.
 */
#include "chem/model/polar_bond.h"

namespace ROVeza {

namespace {

enum class PolarKind { Nitrogen, Oxygen, Sulfur, Heavy };

// Only N, O and S get kinds of their own; callers pass elements already checked as polar.
PolarKind KindOf(unsigned atomicNumber) {
  switch (atomicNumber) {
    case 7:
      return PolarKind::Nitrogen;
    case 8:
      return PolarKind::Oxygen;
    case 16:
      return PolarKind::Sulfur;
    default:
      return PolarKind::Heavy;  // P, As, Se, Sb, Te, Bi, Po
  }
}

// The double-bond table: +1 keeps (begin, end), -1 swaps to (end, begin),
// 0 is no pair. Elements are known to be polar and different.
int DoubleBondOrientation(PolarKind begin, PolarKind end) {
  switch (begin) {
    case PolarKind::Oxygen:
      return -1;
    case PolarKind::Nitrogen:
      return end == PolarKind::Oxygen ? 1 : 0;
    case PolarKind::Sulfur:
      // Sulfur keeps its place before N or O and swaps before a heavy element, so S=P puts P
      // first.
      return (end == PolarKind::Nitrogen || end == PolarKind::Oxygen) ? 1 : -1;
    case PolarKind::Heavy:
      // Two heavy elements, for example P=As, give no pair even though they differ.
      return end == PolarKind::Heavy ? 0 : 1;
  }
  return 0;
}

}  // namespace

bool ZQIsPolarElement(unsigned atomicNumber) {
  switch (atomicNumber) {
    case 7:
    case 8:
    case 15:
    case 16:
    case 33:
    case 34:
    case 51:
    case 52:
    case 83:
    case 84:
      return true;
    default:
      return false;
  }
}

bool ZQIsPolarBondPair(const ZQBondBase* bond, const ZQAtomBase*& first,
                       const ZQAtomBase*& second) {
  first = nullptr;
  second = nullptr;
  if (bond == nullptr) return false;
  const ZQAtomBase* begin = bond->GetBeginAtom();
  const ZQAtomBase* end = bond->GetEndAtom();
  if (begin == nullptr || end == nullptr) return false;
  const unsigned b = begin->GetAtomicNumber();
  const unsigned e = end->GetAtomicNumber();
  // Equal elements, such as N=N, never form a pair, even when charged.
  if (!ZQIsPolarElement(b) || !ZQIsPolarElement(e) || b == e) return false;
  int orientation = 0;
  switch (bond->GetOrder()) {
    case 1: {
      const int qb = begin->GetFormalCharge();
      const int qe = end->GetFormalCharge();
      // A positive begin atom with a -1 end keeps the order, so N+ to O- puts N first; an
      // uncharged begin atom with a -1 end gives no pair.
      if (qb >= 1 && qe == -1)
        orientation = 1;
      else if (qb == -1 && qe >= 1)
        orientation = -1;
      break;
    }
    case 2:
      orientation = DoubleBondOrientation(KindOf(b), KindOf(e));
      break;
    default:
      break;
  }
  if (orientation == 0) return false;
  first = orientation > 0 ? begin : end;
  second = orientation > 0 ? end : begin;
  return true;
}

}  // namespace ROVeza
