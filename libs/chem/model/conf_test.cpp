/*
 * Compares and combines records for conformer tests, using perception and SMILES services that are
 * installed at run time. The services are stored under a mutex, and each operation reads one copy
 * of them at its start. The graph checks compare the atoms and then the bonds pairwise in list
 * order. When stereo is asked for, stereo is perceived on both owner molecules before the stereo
 * values are compared. ZQAddToMCMol copies the first record whole and adds each later record as a
 * conformer.
 */
#include "chem/model/conf_test.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "chem/model/cumulated_stereo.h"
#include "chem/model/property_tags.h"

namespace ROVeza {

namespace {

// Guards g_services, which ZQSetConfTestServices replaces as a whole.
std::mutex g_servicesLock;
ZQConfTestServices g_services;

// Returning a copy lets callers use the function pointers without holding the lock, and a
// concurrent replacement cannot change them in the middle of an operation.
ZQConfTestServices Services() {
  std::lock_guard<std::mutex> lock(g_servicesLock);
  return g_services;
}

// The neighbours are collected in iteration order, and that order is the reference list used for
// atom stereo.
std::vector<ZQAtomBase*> Nbrs(const ZQAtomBase& atom) {
  std::vector<ZQAtomBase*> out;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom.IterNbrs()); !n.AtEnd(); ++n)
    out.push_back(n.Target());
  return out;
}

void MarkChiral(const ZQConfTestServices& s, ZQMolBase* mol) {
  // Does nothing when there is no molecule or no installed service.
  if (mol != nullptr && s.markChiral != nullptr) s.markChiral(*mol);
}

// Chirality, then atom stereo from 3D coordinates (atoms) or double-bond
// stereo from coordinates (bonds), on both owner molecules.
void PerceiveStereo(ZQMolBase* first, ZQMolBase* second, bool atoms) {
  const ZQConfTestServices s = Services();
  // Null owners are skipped. When both items share an owner, that molecule is perceived twice.
  for (ZQMolBase* owner : {first, second}) {
    if (owner == nullptr) continue;
    MarkChiral(s, owner);
    // Atom stereo is taken from coordinates only for three-dimensional molecules.
    if (atoms && owner->GetDimension() == 3 && s.atomStereoFromCoords != nullptr)
      s.atomStereoFromCoords(*owner);
    // Bond stereo is taken from coordinates whatever the dimension, with options 0.
    if (!atoms && s.bondStereoFromCoords != nullptr) s.bondStereoFromCoords(*owner, 0);
  }
}

}  // namespace

// Replaces every service at once; a null member turns that step off.
void ZQSetConfTestServices(const ZQConfTestServices& services) {
  std::lock_guard<std::mutex> lock(g_servicesLock);
  g_services = services;
}

// Never reports a match, so each record stays a molecule of its own.
bool ZQDefaultConfTest::CompareMols(const ZQMolBase&, const ZQMolBase&) const { return false; }

bool ZQDefaultConfTest::CombineMols(ZQMCMolBase& mc, const ZQMolBase& mol) const {
  return ZQAddToMCMol(mc, mol);
}

void ZQPrepareForConfTest(ZQMolBase& mol) {
  MarkChiral(Services(), &mol);
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->HasStereoSpecified(ZQTagAtomStereo)) a->SetStereo(Nbrs(*a), ZQTagAtomStereo, 0);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (!b->HasStereoSpecified(ZQTagBondStereo)) continue;
    ZQAtomBase* r1 = nullptr;
    ZQAtomBase* r2 = nullptr;
    // The two reference atoms start null and are filled in by the call when the bond has them.
    ZQDoubleBondStereoReferences(*b.Target(), r1, r2);
    b->SetStereo({r1, r2}, ZQTagBondStereo, 0);
  }
}

bool ZQSameAtom(const ZQAtomBase& a, const ZQAtomBase& b, bool stereo) {
  // The atom indices are compared too, so matching atoms must have the same position in both
  // lists.
  if (a.GetAtomicNumber() != b.GetAtomicNumber() || a.GetIdx() != b.GetIdx() ||
      a.GetValence() != b.GetValence() || a.GetConnectivity() != b.GetConnectivity() ||
      a.IsInRing() != b.IsInRing() || a.IsAromatic() != b.IsAromatic())
    return false;
  if (!stereo) return true;
  PerceiveStereo(a.OwnerMol(), b.OwnerMol(), true);
  const bool aHas = a.HasStereoSpecified(ZQTagAtomStereo);
  const bool bHas = b.HasStereoSpecified(ZQTagAtomStereo);
  if (!aHas && !bHas) return true;
  // When only b has stereo the atoms differ. When only a has it, the stereo values are still
  // compared below.
  if (!aHas) return false;
  std::vector<ZQAtomBase*> aNbrs, bNbrs;
  ZQSystem::ZQIterHolder<ZQAtomBase> na(a.IterNbrs()), nb(b.IterNbrs());
  for (; !na.AtEnd() && !nb.AtEnd(); ++na, ++nb) {
    // The neighbours are paired in step and must have equal indices, so the two reference lists
    // line up.
    if (na->GetIdx() != nb->GetIdx()) return false;
    aNbrs.push_back(na.Target());
    bNbrs.push_back(nb.Target());
  }
  return a.GetStereo(aNbrs, ZQTagAtomStereo) == b.GetStereo(bNbrs, ZQTagAtomStereo);
}

bool ZQSameBond(const ZQBondBase& a, const ZQBondBase& b, bool stereo) {
  if (a.GetIdx() != b.GetIdx() || a.GetBeginIdx() != b.GetBeginIdx() ||
      a.GetEndIdx() != b.GetEndIdx() || a.GetOrder() != b.GetOrder() ||
      a.IsInRing() != b.IsInRing() || a.IsAromatic() != b.IsAromatic())
    return false;
  if (!stereo) return true;
  PerceiveStereo(a.OwnerMol(), b.OwnerMol(), false);
  const bool aHas = a.HasStereoSpecified(ZQTagBondStereo);
  const bool bHas = b.HasStereoSpecified(ZQTagBondStereo);
  if (!aHas && !bHas) return true;
  // Unlike atoms, a bond with stereo never matches a bond without it.
  if (aHas != bHas) return false;
  ZQAtomBase* aRefs[2] = {nullptr, nullptr};
  ZQAtomBase* bRefs[2] = {nullptr, nullptr};
  // A bond whose stereo references cannot be found is never a match.
  if (!ZQDoubleBondStereoReferences(a, aRefs[0], aRefs[1]) ||
      !ZQDoubleBondStereoReferences(b, bRefs[0], bRefs[1]))
    return false;
  return a.GetStereo({aRefs[0], aRefs[1]}, ZQTagBondStereo) ==
         b.GetStereo({bRefs[0], bRefs[1]}, ZQTagBondStereo);
}

bool ZQSameGraph(const ZQMolBase& m1, const ZQMolBase& m2, bool stereo) {
  if (m1.AtomCount() != m2.AtomCount() || m1.BondCount() != m2.BondCount()) return false;
  ZQSystem::ZQIterHolder<ZQAtomBase> a1(m1.IterAtoms()), a2(m2.IterAtoms());
  for (; !a1.AtEnd() && !a2.AtEnd(); ++a1, ++a2)
    if (!ZQSameAtom(*a2, *a1, stereo)) return false;
  ZQSystem::ZQIterHolder<ZQBondBase> b1(m1.IterBonds()), b2(m2.IterBonds());
  for (; !b1.AtEnd() && !b2.AtEnd(); ++b1, ++b2)
    if (!ZQSameBond(*b2, *b1, stereo)) return false;
  return true;
}

bool ZQSameTitleAndGraph(bool sameTitle, const ZQMCMolBase& mc, ZQMolBase& candidate) {
  // The candidate's stereo is reset before the title test, so it is reset even when the titles
  // differ.
  ZQPrepareForConfTest(candidate);
  if (sameTitle && std::strcmp(mc.GetTitle(), candidate.GetTitle()) != 0) return false;
  return ZQSameGraph(candidate, mc, false);
}

bool ZQSameTitleAndStereoGraph(bool sameTitle, const ZQMCMolBase& mc, const ZQMolBase& candidate) {
  if (sameTitle && std::strcmp(mc.GetTitle(), candidate.GetTitle()) != 0) return false;
  // The candidate is not prepared here. With stereo on, stereo is perceived inside ZQSameAtom and
  // ZQSameBond.
  return ZQSameGraph(candidate, mc, true);
}

bool ZQSameCanonicalSmiles(const ZQMolBase& mol, ZQMolBase& candidate) {
  const ZQConfTestServices s = Services();
  if (s.writeCanonicalSmiles == nullptr) return false;
  ZQPrepareForConfTest(candidate);
  // Only the candidate is prepared and sorted. mol is written as it stands.
  if (s.sortAtomsCanonically != nullptr) s.sortAtomsCanonically(candidate);
  std::string first, second;
  s.writeCanonicalSmiles(first, mol);
  s.writeCanonicalSmiles(second, candidate);
  return first == second;
}

bool ZQAddToMCMol(ZQMCMolBase& mc, const ZQMolBase& mol) {
  if (!mol.HasAtoms()) return false;
  if (!mc.HasAtoms()) {
    // Copying is skipped when mc and mol are the same object.
    if (static_cast<const ZQMolBase*>(&mc) != &mol) mc.CopyFrom(mol);
    mc.SetTitle("");
    // The copied generic data is cut back to the parity flag, and the title has already been
    // blanked.
    ZQKeepParityDataOnly(mc);
    return true;
  }
  mc.NewConf(mol);
  return true;
}

void ZQKeepParityDataOnly(ZQMolBase& mol) {
  // The tag is looked up once and then reused.
  static const int tag = ZQSystem::ZQGetTag("MDLParity");
  const bool parity = *mol.GetData<bool>(tag);
  // The base-qualified call clears only the generic data before the parity value is stored again.
  mol.ZQSystem::ZQBase::Clear();
  mol.SetData(tag, parity);
}

}  // namespace ROVeza
