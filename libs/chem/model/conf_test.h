#pragma once
// Conformer tests: whether the next record read is a further conformer of
// the multi-conformer molecule being built, and how a record is added to it.
// The default test never combines records. The comparison operations from
// which stricter tests are made use perception and line-notation services
// that the higher libraries install (ZQSetConfTestServices).

#include <string>

#include "chem/model/mc_mol.h"

namespace ROVeza {

class ZQConfTestBase {
 public:
  virtual ~ZQConfTestBase() = default;
  // reference: the molecule being built (or, in the first call, the first
  // record itself); candidate: the next record.
  virtual bool CompareMols(const ZQMolBase& reference, const ZQMolBase& candidate) const = 0;
  virtual bool CombineMols(ZQMCMolBase& mc, const ZQMolBase& mol) const = 0;
  virtual ZQConfTestBase* CreateCopy() const = 0;

 protected:
  ZQConfTestBase() = default;
  ZQConfTestBase(const ZQConfTestBase&) = default;
  ZQConfTestBase& operator=(const ZQConfTestBase&) = default;
};

// Every record is a molecule of its own.
class ZQDefaultConfTest : public ZQConfTestBase {
 public:
  bool CompareMols(const ZQMolBase& reference, const ZQMolBase& candidate) const override;
  // ZQAddToMCMol.
  bool CombineMols(ZQMCMolBase& mc, const ZQMolBase& mol) const override;
  ZQConfTestBase* CreateCopy() const override { return new ZQDefaultConfTest; }
};

// What the comparisons need of perception and line notations.
struct ZQConfTestServices {
  // Chiral marks of atoms and bonds (flag 0x10).
  void (*markChiral)(ZQMolBase& mol) = nullptr;
  // Tetrahedral stereo from 3D coordinates.
  void (*atomStereoFromCoords)(ZQMolBase& mol) = nullptr;
  // Double-bond stereo from 3D coordinates; the second argument is 0 here.
  void (*bondStereoFromCoords)(ZQMolBase& mol, int options) = nullptr;
  // Reorders the atom list into canonical rank order.
  void (*sortAtomsCanonically)(ZQMolBase& mol) = nullptr;
  // Canonical SMILES with map numbers and "[R%d]" attachment atoms, no stereo.
  void (*writeCanonicalSmiles)(std::string& out, const ZQMolBase& mol) = nullptr;
};
void ZQSetConfTestServices(const ZQConfTestServices& services);

// Chirality perception, then tetrahedral and double-bond stereo removed.
void ZQPrepareForConfTest(ZQMolBase& mol);
bool ZQSameAtom(const ZQAtomBase& a, const ZQAtomBase& b, bool stereo);
bool ZQSameBond(const ZQBondBase& a, const ZQBondBase& b, bool stereo);
// Atoms and bonds compared pairwise in list order.
bool ZQSameGraph(const ZQMolBase& m1, const ZQMolBase& m2, bool stereo);
bool ZQSameTitleAndGraph(bool sameTitle, const ZQMCMolBase& mc, ZQMolBase& candidate);
bool ZQSameTitleAndStereoGraph(bool sameTitle, const ZQMCMolBase& mc, const ZQMolBase& candidate);
// False while no SMILES writer is installed.
bool ZQSameCanonicalSmiles(const ZQMolBase& mol, ZQMolBase& candidate);
// The molecule's first record becomes the whole molecule (without its own
// title or data but "MDLParity"); later ones become conformers. False, nothing
// changed, for a molecule without atoms.
bool ZQAddToMCMol(ZQMCMolBase& mc, const ZQMolBase& mol);
// Drops all generic data but the "MDLParity" flag.
void ZQKeepParityDataOnly(ZQMolBase& mol);

}  // namespace ROVeza
