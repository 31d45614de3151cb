// The second parent builder: the retained parents whose words run from D to
// H (element words, hydrides and their ions, the halogen oxoacids, small
// functional parents, and retained units built on rings and chains).
//
// Every case but one is a row of the compiled table data/parent_d_to_h.md,
// run by RunParentCase. "DESYL" joins three units whose two benzene rings
// both keep the locants 1 to 6 and is built here. Three rows need one step
// that the table notation has no room for: the mass of "DEUTERIUM", the
// preferred attachment atom of the "HYDRAZINO" words and the ring double
// bond of "GUVACINE".

#include <cstdint>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_tables.h"

namespace ZQIUPAC {

namespace parent_table::d_to_h {
namespace {
#include "iupac/parse/parent_d_to_h_rows.inc"
}  // namespace
}  // namespace parent_table::d_to_h

const ParentCaseTable& parent_table::DToH() {
  namespace rows = d_to_h;
  static constexpr ParentCaseTable kTable{rows::kParentRows, rows::kParentCodes, rows::ParentRowOfToken,
                                          {rows::kParentAtoms, rows::kParentBonds, rows::kParentSlots,
                                           rows::kParentMap, rows::kParentStereo}};
  return kTable;
}

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

// C1 of a new benzene ring, whose fragment goes at once.
ZQAtomBase* NewPhenylAtom(ZQMolBase& mol) { return BuildBenzeneRing(mol, 0)->atoms[0]; }

// 2-oxo-1,2-diphenylethyl as its hydride, 1,2-diphenylethan-1-one: the CH2
// in slot 1, the carbonyl carbon in slot 2; the ring atoms keep their own
// locants 1 to 6 and no locant of the fragment reaches them.
std::unique_ptr<ParseFragment> BuildDesyl(ZQMolBase& mol) {
  auto fragment = std::make_unique<ParseFragment>(2);
  ZQAtomBase* methylene = mol.NewAtom(6);
  BondAtoms(mol, methylene, NewPhenylAtom(mol), 1);
  methylene->SetImplicitHCount(2);
  fragment->atoms[0] = methylene;
  ZQAtomBase* carbonyl = mol.NewAtom(6);
  mol.NewBond(methylene, carbonyl, 1);
  fragment->atoms[1] = carbonyl;
  BondAtoms(mol, carbonyl, NewPhenylAtom(mol), 1);
  ZQAtomBase* oxygen = mol.NewAtom(8);
  mol.NewBond(carbonyl, oxygen, 2);
  return fragment;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildParentDToH(ZQMolBase& mol, TokenCode token) {
  if (token == Tok::DESYL) return BuildDesyl(mol);
  std::unique_ptr<ParseFragment> fragment = RunParentTokenCase(mol, parent_table::DToH(), token);
  if (fragment == nullptr) return nullptr;
  switch (token) {
    case Tok::DEUTERIUM:
      fragment->atoms[0]->SetMass(2);
      break;
    case Tok::HYDRAZINO:
    case Tok::HYDRAZINYL:
    case Tok::HYDRAZO:
      fragment->preferredAtom = fragment->atoms[1];
      break;
    case Tok::GUVACINE:
      if (ROVeza::ZQBondBase* bond = fragment->atoms[2]->FindBond(fragment->atoms[3])) bond->SetOrder(2);
      break;
    default:
      break;
  }
  return fragment;
}

}  // namespace ZQIUPAC
