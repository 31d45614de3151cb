/*
 * Holds the bond makers that every builder shares. BondAtoms is the guarded join: it checks its
 * two atoms, runs AdjustForNewBond on both ends (where HasNoStandardValence exempts some elements)
 * and only then creates the bond.
 */
#include "iupac/parse/builders/fragment_primitives.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

bool HasNoStandardValence(const ZQAtomBase& atom) {
  const unsigned z = atom.GetAtomicNumber();
  const bool standard = (z >= 5 && z <= 9) || (z >= 13 && z <= 17) || (z >= 31 && z <= 35) ||
                        (z >= 49 && z <= 53) || (z >= 81 && z <= 85);
  return !standard;
}

void NewAromaticBond(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b) { mol.NewBond(a, b, 1)->SetAromatic(true); }

ZQAtomBase* BuildKekuleBenzene(ZQMolBase& mol) {
  ZQAtomBase* atoms[6];
  for (ZQAtomBase*& atom : atoms) {
    atom = mol.NewAtom(6);
    atom->SetImplicitHCount(1);
  }
  // k = 0 to 4 gives the orders 1, 2, 1, 2, 1, and the closing bond is double.
  for (int k = 0; k < 5; ++k) mol.NewBond(atoms[k], atoms[k + 1], k % 2 == 0 ? 1 : 2);
  mol.NewBond(atoms[5], atoms[0], 2);
  return atoms[0];
}

void AdjustForNewBond(ZQAtomBase& atom, unsigned order) {
  if (HasNoStandardValence(atom)) return;
  const unsigned h = atom.GetImplicitHCount();
  if (h > 0) {
    // CH3 joined by a double bond keeps 1 hydrogen; NH joined by one keeps 0 rather than a wrapped
    // unsigned value.
    atom.SetImplicitHCount(h > order ? h - order : 0);
    return;
  }
  if (order != 1 || atom.GetFormalCharge() != -1) return;
  switch (atom.GetAtomicNumber()) {
    case 6: {
      bool marked = false;
      for (ZQSystem::ZQIterHolder<ZQBondBase> bond(atom.IterBonds()); bond.IsValid(); ++bond) {
        // A carbon anion in a ring drops its aromatic marks and keeps its charge; one without
        // marks is neutralised.
        if (bond->IsAromatic()) {
          bond->SetAromatic(false);
          marked = true;
        }
      }
      if (!marked) atom.SetFormalCharge(0);
      return;
    }
    case 7:
    case 8:
    case 9:
    case 16:
    case 17:
    case 34:
    case 35:
    case 52:
    case 53:
      atom.SetFormalCharge(0);
      return;
    default:
      return;
  }
}

ZQBondBase* BondAtoms(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b, unsigned order) {
  if (a == nullptr || b == nullptr || a == b) return nullptr;
  // The checks come before any adjustment, so a refused join changes no hydrogens.
  if (a->HasNeighbour(b)) return nullptr;
  AdjustForNewBond(*a, order);
  AdjustForNewBond(*b, order);
  return mol.NewBond(a, b, order);
}

}  // namespace ZQIUPAC
