/*
 * Enumerates bond angles, torsions around accepted bonds, and out-of-plane records for atoms of
 * hybridization code 2. It walks the molecule's atoms or bonds and their neighbour lists, collects
 * each kind of record into a heap vector, and returns that vector wrapped in a cache iterator.
 */
#include "chem/geometry/geometric_records.h"

#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mol_base.h"

namespace ROVeza {

namespace {

// The neighbours of an atom in neighbour order.
void CollectNbrs(const ZQAtomBase& atom, std::vector<ZQAtomBase*>& out) {
  // The list is cleared first because the enumerations reuse one buffer across atoms.
  out.clear();
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom.IterNbrs()); !n.AtEnd(); ++n)
    out.push_back(n.Target());
}

template <class T>
ZQSystem::ZQIterBase<T>* Hand(std::vector<T>* records) {
  return new ZQSystem::ZQVectorCacheIter<T>(records, true);
}

}  // namespace

ZQSystem::ZQIterBase<ZQBondAngle>* ZQEnumerateBondAngles(const ZQMolBase& mol) {
  auto* records = new std::vector<ZQBondAngle>;
  std::vector<ZQAtomBase*> nbrs;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    CollectNbrs(*a, nbrs);
    // An atom with n neighbours gives n(n - 1) / 2 records: neighbours P, Q, R give (P, a, Q), (P,
    // a, R), (Q, a, R), and fewer than two neighbours give none.
    for (std::size_t i = 0; i < nbrs.size(); ++i)
      for (std::size_t j = i + 1; j < nbrs.size(); ++j)
        records->push_back({nbrs[i], a.Target(), nbrs[j]});
  }
  return Hand(records);
}

ZQSystem::ZQIterBase<ZQTorsion>* ZQEnumerateTorsions(
    const ZQMolBase& mol, const ZQSystem::ZQUnaryFunction<ZQBondBase, bool>& pred) {
  auto* records = new std::vector<ZQTorsion>;
  std::vector<ZQAtomBase*> bNbrs, cNbrs;
  for (ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds()); !bond.AtEnd(); ++bond) {
    if (!pred(*bond)) continue;
    ZQAtomBase* b = bond->GetBeginAtom();
    ZQAtomBase* c = bond->GetEndAtom();
    if (b == nullptr || c == nullptr) continue;
    CollectNbrs(*b, bNbrs);
    CollectNbrs(*c, cNbrs);
    float pb[3] = {0, 0, 0}, pc[3] = {0, 0, 0};
    // b and c are read once per bond, a once per neighbour, and d once per pair.
    mol.GetCoords(b, pb);
    mol.GetCoords(c, pc);
    for (ZQAtomBase* a : bNbrs) {
      // Only the bond partner is skipped on each side, and a and d are never compared. A begin
      // atom with 3 neighbours and an end atom with 4 give 2 x 3 = 6 records.
      if (a == c) continue;
      float pa[3] = {0, 0, 0};
      mol.GetCoords(a, pa);
      for (ZQAtomBase* d : cNbrs) {
        if (d == b) continue;
        float pd[3] = {0, 0, 0};
        mol.GetCoords(d, pd);
        records->push_back({a, b, c, d, ZQSignedTorsionOfPoints(pa, pb, pc, pd)});
      }
    }
  }
  return Hand(records);
}

ZQSystem::ZQIterBase<ZQOutOfPlane>* ZQEnumerateOutOfPlanes(const ZQMolBase& mol) {
  auto* records = new std::vector<ZQOutOfPlane>;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetHybridization() != 2) continue;
    ZQAtomBase* taken[3] = {nullptr, nullptr, nullptr};
    unsigned n = 0;
    // The loop stops after three neighbours, so any further ones are ignored, and an atom with
    // fewer than three gets no record.
    for (ZQSystem::ZQIterHolder<ZQAtomBase> nb(a->IterNbrs()); !nb.AtEnd() && n < 3; ++nb)
      taken[n++] = nb.Target();
    if (n == 3) records->push_back({a.Target(), taken[0], taken[1], taken[2]});
  }
  return Hand(records);
}

}  // namespace ROVeza
