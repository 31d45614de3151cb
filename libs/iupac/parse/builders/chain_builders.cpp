/*
 * Builds the basic carbon fragments. Each builder sizes a ParseFragment to its atom count, fills
 * slot k-1 with the carbon numbered k, and bonds neighbouring slots; rings add one closing bond
 * from the last slot back to the first. Atoms made through NewCarbon carry their plain locant code
 * as int type, and Greek or o/m/p locants are also registered in the fragment's locant map.
 * SetChainDoubleBond edits a fragment built here, raising the order of an existing single bond.
 */
#include "iupac/parse/builders/chain_builders.h"

#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

// The int type holds the plain locant for `number`, so later lookups can find the atom by its
// number; hydrogens are set here and nothing else in this file changes them except the chain's
// last carbon and SetChainDoubleBond.
ZQAtomBase* NewCarbon(ZQMolBase& mol, unsigned number, unsigned hydrogens) {
  ZQAtomBase* atom = mol.NewAtom(6);
  atom->SetIntType(static_cast<int>(PlainLocant(number)));
  atom->SetImplicitHCount(hydrogens);
  return atom;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildCarbonChain(ZQMolBase& mol, unsigned n, bool greek_from_second) {
  if (n == 0) return nullptr;
  auto fragment = std::make_unique<ParseFragment>(n);
  if (n == 1) {
    ZQAtomBase* atom = mol.NewAtom(6);
    atom->SetImplicitHCount(4);
    fragment->atoms[0] = atom;
  } else {
    fragment->atoms[0] = NewCarbon(mol, 1, 3);
    for (unsigned k = 2; k <= n; ++k) {
      fragment->atoms[k - 1] = NewCarbon(mol, k, 2);
      mol.NewBond(fragment->atoms[k - 1], fragment->atoms[k - 2], 1);
    }
    // The loop gave the last carbon 2 H as if it were interior. For n = 2, C1 gets 3 H from its
    // own call and C2 goes from 2 to 3 here.
    fragment->atoms[n - 1]->SetImplicitHCount(3);
  }
  // Example: n = 3 with the flag gives alpha on atoms[1], beta on atoms[2], then stops because 1 +
  // 2 is not below 3.
  const unsigned first = greek_from_second ? 1 : 0;
  for (unsigned g = 0; g < 5 && first + g < n; ++g)
    fragment->SetLocant(MakeLocant(kLocantKindAlpha + g, 0), fragment->atoms[first + g]);
  return fragment;
}

std::unique_ptr<ParseFragment> BuildCycloalkane(ZQMolBase& mol, unsigned n) {
  if (n < 3) return nullptr;
  auto fragment = std::make_unique<ParseFragment>(n);
  fragment->atoms[0] = NewCarbon(mol, 1, 2);
  for (unsigned k = 2; k <= n; ++k) {
    fragment->atoms[k - 1] = NewCarbon(mol, k, 2);
    mol.NewBond(fragment->atoms[k - 1], fragment->atoms[k - 2], 1);
  }
  mol.NewBond(fragment->atoms[n - 1], fragment->atoms[0], 1);
  return fragment;
}

std::unique_ptr<ParseFragment> BuildBenzeneRing(ZQMolBase& mol, int position) {
  auto fragment = std::make_unique<ParseFragment>(6);
  for (int k = 1; k <= 6; ++k) fragment->atoms[k - 1] = NewCarbon(mol, k, k == position ? 2 : 1);
  for (int k = 0; k < 6; ++k) NewAromaticBond(mol, fragment->atoms[k], fragment->atoms[(k + 1) % 6]);
  fragment->SetLocant(MakeLocant(kLocantKindOrtho, 0), fragment->atoms[1]);
  fragment->SetLocant(MakeLocant(kLocantKindMeta, 0), fragment->atoms[2]);
  fragment->SetLocant(MakeLocant(kLocantKindPara, 0), fragment->atoms[3]);
  return fragment;
}

std::unique_ptr<ParseFragment> BuildAromaticCarbocycle(ZQMolBase& mol, unsigned n) {
  if (n < 3) return nullptr;
  auto fragment = std::make_unique<ParseFragment>(n);
  for (unsigned k = 1; k <= n; ++k) fragment->atoms[k - 1] = NewCarbon(mol, k, 1);
  // This makes n-1 bonds between neighbouring slots; the next line closes the ring.
  for (unsigned k = 0; k + 1 < n; ++k) NewAromaticBond(mol, fragment->atoms[k], fragment->atoms[k + 1]);
  NewAromaticBond(mol, fragment->atoms[n - 1], fragment->atoms[0]);
  return fragment;
}

std::unique_ptr<ParseFragment> BuildAtomFragment(ZQMolBase& mol, unsigned element) {
  auto fragment = std::make_unique<ParseFragment>(1);
  fragment->atoms[0] = mol.NewAtom(element);
  return fragment;
}

// Slots i-1 and i are read, so without stereo i runs from 1 to n-1; with stereo, slots i-2 and i+1
// are read as well, so i must run from 2 to n-2.
void SetChainDoubleBond(ParseFragment& fragment, unsigned i, unsigned stereo) {
  ZQAtomBase* a = fragment.atoms[i - 1];
  ZQAtomBase* b = fragment.atoms[i];
  ROVeza::ZQBondBase* bond = a->FindBond(b);
  a->SetImplicitHCount(1);
  b->SetImplicitHCount(1);
  bond->SetOrder(2);
  if (stereo != 0) {
    const std::vector<ZQAtomBase*> references{fragment.atoms[i - 2], fragment.atoms[i + 1]};
    bond->SetStereo(references, ROVeza::ZQTagBondStereo, stereo);
  }
}

}  // namespace ZQIUPAC
