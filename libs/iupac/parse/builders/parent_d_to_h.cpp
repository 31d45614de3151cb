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
#include "iupac/parse/builders/parent_case_runner.h"
#include "iupac/parse/builders/parent_d_to_h_table.h"

namespace ZQIUPAC {

namespace parent_table::d_to_h {
namespace {
#include "iupac/parse/parent_d_to_h_rows.inc"
}  // namespace

std::size_t RowCount() { return std::size(kParentRows); }
const ParentRowSpec& RowAt(std::size_t index) { return kParentRows[index]; }
int RowOf(unsigned token) { return ParentRowOfToken(token); }
std::size_t CodeCount() { return std::size(kParentCodes); }
unsigned CodeAt(std::size_t index) { return kParentCodes[index]; }

ParentCaseArrays Arrays() { return {kParentAtoms, kParentBonds, kParentSlots, kParentMap, kParentStereo}; }

}  // namespace parent_table::d_to_h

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
  const int r = parent_table::d_to_h::RowOf(token);
  if (r < 0) return nullptr;
  std::unique_ptr<ParseFragment> fragment = RunParentCase(
      mol, parent_table::d_to_h::RowAt(static_cast<std::size_t>(r)), parent_table::d_to_h::Arrays());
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
