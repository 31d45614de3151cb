#include "iupac/ring_keys/ring_skeleton.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/iterator.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

// The new hydrogen count of a charged ring atom whose charge only stands for
// a gained or lost hydrogen, or -1 when the charge is kept.
int NeutralHydrogens(const ZQAtomBase& atom) {
  const int q = atom.GetFormalCharge();
  const int n = static_cast<int>(atom.GetImplicitHCount());
  const unsigned v = atom.GetValence();  // bond orders plus implicit hydrogens
  switch (atom.GetAtomicNumber()) {
    case 6:
      if (q == -1 && v == 3) return n + 1;
      if (q == -2 && v == 2) return n + 2;
      return -1;
    case 7:
    case 15:
    case 33:
    case 51:
    case 83:
      if (q == 1 && v == 4 && n > 0) return n - 1;
      if (q == -1 && v == 2) return n + 1;
      return -1;
    case 8:
    case 16:
    case 34:
    case 52:
    case 84:
      if (q == 1 && v == 3 && n > 0) return n - 1;
      return -1;
    default:
      return -1;
  }
}

unsigned SaturatedHydrogens(const ZQAtomBase& atom) {
  const unsigned degree = atom.GetDegree();
  switch (atom.GetAtomicNumber()) {
    case 5:
    case 7:
    case 15:
      return degree < 3 ? 3 - degree : 0;
    case 6:
      return degree <= 3 ? 4 - degree : 0;
    default:
      return 0;
  }
}

std::string WriteKey(const ZQMolBase& mol) {
  std::string key;
  if (!ROVeza::ZQWriteSmilesString(key, mol, kRingKeyOptions)) key.clear();
  return key;
}

}  // namespace

void NeutraliseRingIons(ZQMolBase& mol) {
  ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms());
  for (; atom; ++atom) {
    if (atom->GetFormalCharge() == 0) continue;
    const int n = NeutralHydrogens(*atom);
    if (n < 0) continue;
    atom->SetImplicitHCount(static_cast<unsigned>(n));
    atom->SetFormalCharge(0);
  }
}

void SaturateRingSkeleton(ZQMolBase& mol) {
  {
    ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds());
    for (; bond; ++bond) {
      bond->SetOrder(1);
      bond->SetAromatic(false);
    }
  }
  ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms());
  for (; atom; ++atom) {
    atom->SetAromatic(false);
    atom->SetFormalCharge(0);
    atom->SetMass(0);
    atom->SetImplicitHCount(SaturatedHydrogens(*atom));
  }
}

void BareRingSkeleton(ZQMolBase& mol) {
  {
    ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds());
    for (; bond; ++bond) {
      bond->SetAromatic(false);
      bond->SetInRing(true);
      bond->SetOrder(1);
    }
  }
  ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms());
  for (; atom; ++atom) {
    atom->SetAtomicNumber(0);
    atom->SetAromatic(false);
    atom->SetImplicitHCount(0);
    atom->SetFormalCharge(0);
    atom->SetInRing(true);
    atom->SetMass(0);
    atom->SetMapNumber(0);
  }
}

void PrepareRingSystemCopy(ZQMolBase& mol) {
  NeutraliseRingIons(mol);
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
}

std::string RingKey(const ZQMolBase& mol) { return WriteKey(mol); }

std::string SaturatedRingKey(const ZQMolBase& mol) {
  ROVeza::ZQGraphMol copy(mol);
  SaturateRingSkeleton(*copy);
  return WriteKey(*copy);
}

std::string BareRingKey(const ZQMolBase& mol) {
  ROVeza::ZQGraphMol copy(mol);
  BareRingSkeleton(*copy);
  return WriteKey(*copy);
}

}  // namespace ZQIUPAC
