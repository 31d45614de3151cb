/*
 * Sets formal charges from each atom's valence with per-element rules, and moves charges between
 * the partial and formal fields. ZQFormalChargesFromValence charges only atoms that are still
 * neutral. The hydrogen-aware variant uses the same rules unless hydrogens are explicit atoms, and
 * then leaves four-connected sulfur of valence 4 alone. ZQTotalCharge prefers the rounded sum of
 * partial charges and falls back to formal charges.
 */
#include "chem/perceive/charges.h"

#include "chem/model/mol_base.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

template <class F>
void ForEachAtom(const ZQMolBase& mol, F&& visit) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) visit(a.Target());
}

// The partial charge truncated toward zero; values beyond the int range
// saturate instead of overflowing the conversion.
int TruncatedPartialCharge(const ZQAtomBase* atom) {
  const double q = atom->GetPartialCharge();
  if (!(q > -2147483648.0)) return q < 0 ? -2147483647 - 1 : 0;  // NaN gives 0
  if (!(q < 2147483648.0)) return 2147483647;
  return static_cast<int>(q);
}

bool AnyNeighbourIs(const ZQAtomBase* atom, unsigned z1, unsigned z2, unsigned z3) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n) {
    const unsigned z = n->GetAtomicNumber();
    if (z == z1 || z == z2 || z == z3) return true;
  }
  return false;
}

bool EveryNeighbourIsIron(const ZQAtomBase* atom) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n)
    if (n->GetAtomicNumber() != 26) return false;
  return true;
}

int ChargeFromValence(const ZQAtomBase* atom) {
  const unsigned v = atom->GetValence();
  switch (atom->GetAtomicNumber()) {
    case 1:
      // Hydrogen with any valence other than 1, such as 0 or 2, gets +1.
      return v != 1 ? 1 : 0;
    case 3: case 11: case 19: case 37: case 55: case 87:
      return v == 0 ? 1 : 0;
    case 4:
      return v == 0 ? 2 : v == 3 ? -1 : 0;
    case 5:
      return v == 4 ? -1 : 0;
    case 6:
      // A three-valent carbon with no N, O or S neighbour is -1; with one, a carbon of
      // connectivity 1 is -1 and any other is +1.
      if (v != 3) return 0;
      if (!AnyNeighbourIs(atom, 7, 8, 16)) return -1;
      return atom->GetConnectivity() == 1 ? -1 : 1;
    case 7: case 15:
      return v == 2 ? -1 : v == 4 ? 1 : 0;
    case 8:
      return v == 1 ? -1 : v == 3 ? 1 : 0;
    case 9: case 35: case 53:
      return v == 0 ? -1 : 0;
    case 17:
      return v == 0 ? -1 : v == 4 ? 3 : 0;
    case 12: case 20: case 25: case 28: case 30: case 38: case 56: case 88:
      return v == 0 ? 2 : 0;
    case 13:
      return v == 0 ? 3 : v == 4 ? -1 : 0;
    case 16:
      if (v == 1 || v == 5) return -1;
      // Three-valent sulfur is +1 unless every neighbour is iron. Valence 4 gives +2 only with
      // four neighbours.
      if (v == 3) return EveryNeighbourIsIron(atom) ? 0 : 1;
      return v == 4 && atom->GetConnectivity() == 4 ? 2 : 0;
    case 26:
      // Unbonded iron is +3 when its partial charge truncates to 3, for example 3.7, and +2
      // otherwise.
      return v == 0 ? (TruncatedPartialCharge(atom) == 3 ? 3 : 2) : 0;
    case 29: case 47: case 80:
      return v == 0 ? (TruncatedPartialCharge(atom) == 2 ? 2 : 1) : 0;
    default:
      // Unlisted unbonded atoms take their truncated partial charge, so -1.6 gives -1.
      return v == 0 ? TruncatedPartialCharge(atom) : 0;
  }
}

}  // namespace

void ZQFormalChargeFromValence(ZQAtomBase* atom) {
  // An existing nonzero charge is kept, so repeated calls change nothing.
  if (atom->GetFormalCharge() != 0) return;
  const int charge = ChargeFromValence(atom);
  if (charge != 0) atom->SetFormalCharge(charge);
}

void ZQFormalChargesFromValence(ZQMolBase& mol) {
  ForEachAtom(mol, [](ZQAtomBase* a) { ZQFormalChargeFromValence(a); });
}

void ZQFormalChargesFromValenceAndHydrogens(ZQMolBase& mol) {
  if (!ZQHydrogensGivenAsAtoms(mol)) {
    ZQFormalChargesFromValence(mol);
    return;
  }
  ForEachAtom(mol, [](ZQAtomBase* a) {
    // With explicit hydrogens this sulfur stays neutral instead of becoming +2.
    if (a->GetAtomicNumber() == 16 && a->GetValence() == 4 && a->GetConnectivity() == 4) return;
    ZQFormalChargeFromValence(a);
  });
}

void ZQClearPartialCharges(ZQMolBase& mol) {
  ForEachAtom(mol, [](ZQAtomBase* a) { a->SetPartialCharge(0.0f); });
}

void ZQPartialChargesFromFormal(ZQMolBase& mol) {
  ForEachAtom(mol, [](ZQAtomBase* a) { a->SetPartialCharge(static_cast<float>(a->GetFormalCharge())); });
}

bool ZQAnyPartialCharge(const ZQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetPartialCharge() != 0.0) return true;
  return false;
}

int ZQTotalCharge(const ZQMolBase& mol) {
  double sum = 0.0;
  bool any = false;
  ForEachAtom(mol, [&](ZQAtomBase* a) {
    const double q = a->GetPartialCharge();
    if (q != 0.0) {
      sum += q;
      any = true;
    }
  });
  if (any) {
    // Rounds half away from zero, so 1.5 gives 2 and -1.5 gives -2, then saturates to the int
    // range.
    const double rounded = sum >= 0.0 ? sum + 0.5 : sum - 0.5;
    if (!(rounded > -2147483648.0)) return rounded < 0 ? -2147483647 - 1 : 0;
    if (!(rounded < 2147483648.0)) return 2147483647;
    return static_cast<int>(rounded);
  }
  // Reached only when every partial charge is zero, for example after ZQClearPartialCharges.
  int total = 0;
  ForEachAtom(mol, [&](ZQAtomBase* a) { total += a->GetFormalCharge(); });
  return total;
}

}  // namespace ROVeza
