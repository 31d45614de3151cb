#include "chem/model/cumulated_stereo.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/object_walk.h"

namespace ROVeza {

namespace {

// A neighbour of an atom other than from: the last one, or with first the
// first one (for a centre there is one).
ZQAtomBase* OtherChainNeighbour(const ZQAtomBase* atom, const ZQAtomBase* from, bool first = false) {
  ZQAtomBase* next = nullptr;
  ZQForEachBondOfAtom(atom, [&](const ZQBondBase* b) {
    ZQAtomBase* n = b->OtherEnd(atom);
    if (n != nullptr && n != from && (!first || next == nullptr)) next = n;
  });
  return next;
}

// Walks from `from` through `at` along the chain while `at` is a centre:
// the first atom that is not one, with the atom before it, and the number
// of steps taken. False when the walk comes back to `stop` (a ring of
// centres).
bool WalkToChainEnd(ZQAtomBase* from, ZQAtomBase* at, const ZQAtomBase* stop, ZQAtomBase*& last,
                    ZQAtomBase*& inner, unsigned& steps) {
  steps = 0;
  while (ZQIsCumulatedCentre(*at)) {
    ZQAtomBase* next = OtherChainNeighbour(at, from);
    if (next == nullptr || next == stop) return false;
    from = at;
    at = next;
    ++steps;
  }
  last = at;
  inner = from;
  return true;
}

}  // namespace

bool ZQDoubleBondStereoReferences(const ZQBondBase& bond, ZQAtomBase*& beginRef,
                                  ZQAtomBase*& endRef) {
  const ZQStereoEnds ends = ZQDoubleBondStereoEnds(bond);
  beginRef = nullptr;
  endRef = nullptr;
  if (ends.begin == nullptr || ends.end == nullptr) return false;
  beginRef = OtherChainNeighbour(ends.begin, ends.beginInner, true);
  endRef = OtherChainNeighbour(ends.end, ends.endInner, true);
  return beginRef != nullptr && endRef != nullptr;
}

ZQBondBase* ZQCumulatedStereoBond(ZQBondBase* bond) {
  if (bond == nullptr || !ZQIsDoubleForStereo(*bond)) return bond;
  ZQAtomBase* begin = bond->GetBeginAtom();
  ZQAtomBase* end = bond->GetEndAtom();
  if (begin == nullptr || end == nullptr) return bond;
  ZQAtomBase* last = nullptr;
  ZQAtomBase* inner = nullptr;
  unsigned beginSteps = 0;
  unsigned endSteps = 0;
  if (!WalkToChainEnd(end, begin, end, last, inner, beginSteps) ||
      !WalkToChainEnd(begin, end, begin, last, inner, endSteps))
    return bond;
  const unsigned count = beginSteps + endSteps + 1;
  if (count < 3 || count % 2 == 0 || beginSteps == endSteps) return bond;
  // Step along the chain towards the far side until both sides are even.
  ZQAtomBase* from = beginSteps < endSteps ? begin : end;
  ZQAtomBase* at = beginSteps < endSteps ? end : begin;
  const unsigned moves = (beginSteps < endSteps ? endSteps - beginSteps : beginSteps - endSteps) / 2;
  for (unsigned i = 0; i < moves; ++i) {
    ZQAtomBase* next = OtherChainNeighbour(at, from);
    if (next == nullptr) return bond;
    from = at;
    at = next;
  }
  ZQBondBase* middle = from->FindBond(at);
  return middle != nullptr ? middle : bond;
}

bool ZQIsDoubleForStereo(const ZQBondBase& bond) {
  const unsigned order = bond.GetOrder();
  return order == 2 || (order == 0 && bond.GetIntType() == 2);
}

bool ZQIsCumulatedCentre(const ZQAtomBase& atom) {
  unsigned bonds = 0;
  bool allDouble = true;
  ZQForEachBondOfAtom(&atom, [&](const ZQBondBase* b) {
    ++bonds;
    allDouble = allDouble && ZQIsDoubleForStereo(*b);
  });
  return bonds == 2 && allDouble && atom.GetImplicitHCount() == 0;
}

ZQStereoEnds ZQDoubleBondStereoEnds(const ZQBondBase& bond) {
  ZQStereoEnds ends;
  ends.begin = bond.GetBeginAtom();
  ends.end = bond.GetEndAtom();
  ends.beginInner = ends.end;
  ends.endInner = ends.begin;
  if (ends.begin == nullptr || ends.end == nullptr || !ZQIsDoubleForStereo(bond) ||
      !ZQIsCumulatedCentre(*ends.begin) || !ZQIsCumulatedCentre(*ends.end))
    return ends;
  ZQAtomBase* beginLast = nullptr;
  ZQAtomBase* beginInner = nullptr;
  ZQAtomBase* endLast = nullptr;
  ZQAtomBase* endInner = nullptr;
  unsigned beginSteps = 0;
  unsigned endSteps = 0;
  if (!WalkToChainEnd(ends.end, ends.begin, ends.end, beginLast, beginInner, beginSteps) ||
      !WalkToChainEnd(ends.begin, ends.end, ends.begin, endLast, endInner, endSteps) ||
      beginSteps != endSteps)
    return ends;
  ends.begin = beginLast;
  ends.beginInner = beginInner;
  ends.end = endLast;
  ends.endInner = endInner;
  ends.cumulated = true;
  return ends;
}

}  // namespace ROVeza
