#include "chem/perceive/implicit_hydrogens.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/model/work_array.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

std::atomic<ZQMDLValenceRule> g_mdlRule{&ZQMDLValenceRuleNotInstalled};

unsigned Clamp(int count) { return count < 0 ? 0u : static_cast<unsigned>(count); }

// A carbon with exactly one bond, a triple bond to a nitrogen that has more
// than one bond.
bool IsIsocyanideCarbon(const ZQAtomBase* atom) {
  if (atom->GetDegree() != 1) return false;
  const ZQBondBase* bond = ZQFirstBondOfAtom(atom);
  if (bond == nullptr || bond->GetOrder() != 3) return false;
  const ZQAtomBase* n = bond->OtherEnd(atom);
  return n != nullptr && n->GetAtomicNumber() == 7 && n->GetDegree() > 1;
}

// The end nitrogen of an azide: one bond, and the first double-bond
// neighbour is a nitrogen of explicit valence 4.
bool IsAzideEnd(const ZQAtomBase* atom) {
  if (atom->GetDegree() != 1) return false;
  const ZQAtomBase* n = ZQNbrViaFirstDoubleBond(atom);
  return n != nullptr && n->GetAtomicNumber() == 7 && n->GetExplicitValence() == 4;
}

// Whether a nitrogen takes the neutral count 3 - v.
bool NitrogenNeutralRule(const ZQAtomBase* atom) {
  if (ZQHasMultipleBond(atom)) {
    if (atom->GetDegree() != 1) return true;
    const ZQAtomBase* c = ZQNbrViaFirstDoubleBond(atom);
    return !(c != nullptr && c->GetAtomicNumber() == 6 && c->GetDegree() >= 3);
  }
  for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n) {
    const ZQAtomBase* nbr = n.Target();
    if (nbr == nullptr) continue;
    const unsigned z = nbr->GetAtomicNumber();
    if (z == 1) continue;
    if (z == 6 && !ZQHasDoubleBond(nbr)) continue;
    return true;
  }
  return false;
}

}  // namespace

unsigned ZQDefaultImplicitHCount(const ZQAtomBase* atom) {
  if (atom->GetExplicitHCount() != 0) return 0;
  const int v = static_cast<int>(atom->GetExplicitValence());
  switch (atom->GetAtomicNumber()) {
    case 6:
      return Clamp(IsIsocyanideCarbon(atom) ? 3 - v : 4 - v);
    case 7:
      if (IsAzideEnd(atom)) return Clamp(2 - v);
      return Clamp(NitrogenNeutralRule(atom) ? 3 - v : 4 - v);
    case 8: {
      if (v == 1) {
        const ZQAtomBase* first = ZQFirstNbr(atom);
        if (first != nullptr && ZQHasDoubleBondToOxygen(first)) return 0;
      }
      return Clamp(2 - v);
    }
    case 15:
      return Clamp(ZQHasMultipleBond(atom) ? 5 - v : 3 - v);
    case 16:
    case 34:
    case 52:
      return Clamp(2 - v);
    default:
      return 0;
  }
}

void ZQSetDefaultImplicitHCount(ZQAtomBase* atom) {
  atom->SetImplicitHCount(ZQDefaultImplicitHCount(atom));
}

void ZQFillImplicitHCounts(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) ZQSetDefaultImplicitHCount(a.Target());
}

bool ZQHydrogensGivenAsAtoms(const ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetAtomicNumber() != 1) continue;
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n)
      if (n->GetAtomicNumber() == 6) return true;
  }
  return false;
}

void ZQFillImplicitHCountsFromCoordinates(ZQMolBase& mol) {
  if (!ZQHydrogensGivenAsAtoms(mol)) {
    ZQFillImplicitHCounts(mol);
    return;
  }
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) a->SetImplicitHCount(0);
}

unsigned ZQMDLValenceRuleNotInstalled(const ZQAtomBase* atom) { return atom->GetImplicitHCount(); }

void ZQSetMDLValenceRule(ZQMDLValenceRule rule) {
  g_mdlRule.store(rule != nullptr ? rule : &ZQMDLValenceRuleNotInstalled);
}

unsigned ZQMDLValenceHydrogenCount(const ZQAtomBase* atom) { return g_mdlRule.load()(atom); }

void ZQSetMdlImplicitHCount(ZQAtomBase* atom) {
  atom->SetImplicitHCount(ZQMDLValenceHydrogenCount(atom));
}

void ZQFillImplicitHCountsMdl(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) ZQSetMdlImplicitHCount(a.Target());
}

bool ZQHasHydrogenAtoms(const ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetAtomicNumber() == 1) return true;
  return false;
}

bool ZQHasImplicitHydrogens(const ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetImplicitHCount() != 0) return true;
  return false;
}

bool ZQHydrogenNeededForAtomStereo(const ZQAtomBase* atom) {
  if (atom->GetAtomicNumber() == 1) return false;
  const unsigned h = atom->GetHCount();
  if (h == 0) return false;
  const unsigned heavy = atom->GetHvyDegree();
  if (heavy >= 3 || !atom->HasStereoSpecified(ZQTagAnyStereo)) return false;
  return !(heavy == 2 && h == 1);
}

bool ZQHydrogenNeededForBondStereo(const ZQAtomBase* atom) {
  if (atom->GetAtomicNumber() == 1 || atom->GetHCount() == 0) return false;
  bool needed = false;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
    const unsigned order = b->GetOrder();
    if (order == 1) {
      const ZQAtomBase* other = b->OtherEnd(atom);
      if (other != nullptr && other->GetAtomicNumber() != 1) return false;
    } else if (order == 2 && ZQCumulatedStereoBond(b.Target())->HasStereoSpecified(ZQTagBondStereo)) {
      needed = true;
    }
  }
  return needed;
}

namespace {

// Stored stereo that the deletion of hydrogen atoms would turn around, read
// against neighbours that stay and written back once the hydrogens are gone.
// Tetrahedral stereo refers to a neighbour order with the hydrogens last and
// a missing fourth neighbour standing for the implicit hydrogen; a plain
// hydrogen removed from before an isotopic one that stays would swap the
// two. A double bond's end refers to its first hydrogen when it has no other
// neighbour, which may be the one removed.
class StereoAcrossFold {
 public:
  // Records the stereo around every atom that loses hydrogens (flagged in
  // remove; each has one neighbour) while other neighbours of it stay; seen
  // is a cleared mark per atom index below limit.
  void Record(const std::vector<ZQAtomBase*>& atoms, const unsigned char* remove, unsigned char* seen,
              unsigned limit) {
    auto removed = [&](const ZQAtomBase* a) { return a->GetIdx() < limit && remove[a->GetIdx()] != 0; };
    for (ZQAtomBase* h : atoms) {
      if (!removed(h)) continue;
      ZQAtomBase* centre = ZQFirstNbr(h);
      if (centre == nullptr || centre->GetIdx() >= limit || seen[centre->GetIdx()] != 0) continue;
      seen[centre->GetIdx()] = 1;
      if (centre->HasStereoSpecified(ZQTagAtomStereo)) RecordCentre(centre, removed);
      for (BondIter b(centre->IterBonds()); !b.AtEnd(); ++b) {
        // The double bond, or the middle bond of the odd cumulated chain
        // that it starts, which holds the chain's stereo.
        ZQBondBase* bond = b->GetOrder() == 2 ? ZQCumulatedStereoBond(b.Target()) : nullptr;
        if (bond == nullptr || !bond->HasStereoSpecified(ZQTagBondStereo)) continue;
        const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*bond);
        const bool atBegin = ends.begin == centre;
        if (!atBegin && ends.end != centre) continue;
        ZQAtomBase* here = KeptNeighbour(centre, atBegin ? ends.beginInner : ends.endInner, removed);
        ZQAtomBase* there = atBegin ? KeptNeighbour(ends.end, ends.endInner, removed)
                                    : KeptNeighbour(ends.begin, ends.beginInner, removed);
        if (here == nullptr || there == nullptr) continue;
        const unsigned value = bond->GetStereo({here, there}, ZQTagBondStereo);
        if (value != 0) bondStereo_.push_back({bond, here, there, value});
      }
    }
  }

  // Writes the recorded stereo back against the same neighbours.
  void Restore() {
    for (const AtomStereo& a : atomStereo_) {
      scratch_.assign(a.kept.begin(), a.kept.end());
      a.centre->SetStereo(scratch_, ZQTagAtomStereo, a.value);
    }
    for (const BondStereo& b : bondStereo_) b.bond->SetStereo({b.here, b.there}, ZQTagBondStereo, b.value);
  }

 private:
  struct AtomStereo {
    ZQAtomBase* centre;
    std::array<ZQAtomBase*, 3> kept;
    unsigned value;
  };
  struct BondStereo {
    ZQBondBase* bond;
    ZQAtomBase* here;
    ZQAtomBase* there;
    unsigned value;
  };

  // A centre of four neighbours that loses one hydrogen: its stereo read
  // against the three that stay, the lost one fourth.
  template <class Removed>
  void RecordCentre(ZQAtomBase* centre, const Removed& removed) {
    if (centre->GetDegree() != 4) return;
    AtomStereo record{centre, {}, 0};
    unsigned kept = 0;
    ZQAtomBase* lost = nullptr;
    for (AtomIter n(centre->IterNbrs()); !n.AtEnd(); ++n) {
      ZQAtomBase* nbr = n.Target();
      if (nbr == nullptr) return;
      if (!removed(nbr)) {
        if (kept == 3) return;
        record.kept[kept++] = nbr;
      } else if (lost == nullptr) {
        lost = nbr;
      } else {
        return;  // two hydrogens go: no stereo left to keep
      }
    }
    if (lost == nullptr || kept != 3) return;
    scratch_.assign(record.kept.begin(), record.kept.end());
    scratch_.push_back(lost);
    record.value = centre->GetStereo(scratch_, ZQTagAtomStereo);
    if (record.value != 0) atomStereo_.push_back(record);
  }

  // A neighbour of end other than across that stays; nullptr when none.
  template <class Removed>
  static ZQAtomBase* KeptNeighbour(ZQAtomBase* end, const ZQAtomBase* across, const Removed& removed) {
    if (end == nullptr) return nullptr;
    for (AtomIter n(end->IterNbrs()); !n.AtEnd(); ++n) {
      ZQAtomBase* nbr = n.Target();
      if (nbr != nullptr && nbr != across && !removed(nbr)) return nbr;
    }
    return nullptr;
  }

  std::vector<AtomStereo> atomStereo_;
  std::vector<BondStereo> bondStereo_;
  std::vector<ZQAtomBase*> scratch_;
};

}  // namespace

bool ZQFoldExplicitHydrogens(ZQMolBase& mol, bool keepPolar, bool keepStereo, bool keepIsotopic) {
  const unsigned limit = mol.AtomIdxLimit();
  ZQWorkArray<unsigned char, 1000> remove(limit);
  ZQWorkArray<std::int32_t, 1000> count(limit);
  std::vector<ZQAtomBase*> atoms;
  atoms.reserve(mol.AtomCount());
  bool any = false;
  for (AtomIter it(mol.IterAtoms()); !it.AtEnd(); ++it) {
    ZQAtomBase* a = it.Target();
    atoms.push_back(a);
    const unsigned idx = a->GetIdx();
    count[idx] += static_cast<std::int32_t>(a->GetImplicitHCount());
    if (count[idx] != 0 || a->GetAtomicNumber() != 1) continue;
    if (keepIsotopic && a->GetMass() != 0) continue;
    if (a->GetFormalCharge() != 0) continue;
    if (a->GetDegree() != 1 || a->GetExplicitValence() != 1) continue;
    if (keepPolar && a->IsPolarH()) continue;
    ZQAtomBase* nbr = ZQFirstNbr(a);
    if (nbr == nullptr || nbr->GetIdx() >= limit) continue;
    if (keepStereo && (ZQHydrogenNeededForAtomStereo(nbr) || ZQHydrogenNeededForBondStereo(nbr)))
      continue;
    remove[idx] = 1;
    count[nbr->GetIdx()] += 1;
    any = true;
  }
  if (!any) return false;
  StereoAcrossFold stereo;
  ZQWorkArray<unsigned char, 1000> seen(limit);
  stereo.Record(atoms, remove.data(), seen.data(), limit);
  for (ZQAtomBase* a : atoms) {
    const unsigned idx = a->GetIdx();
    if (remove[idx] != 0)
      mol.DeleteAtom(a);
    else
      a->SetImplicitHCount(static_cast<unsigned>(count[idx]));
  }
  stereo.Restore();
  return true;
}

}  // namespace ROVeza
