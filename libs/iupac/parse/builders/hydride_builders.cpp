/*
 * Table lookups for hydride words. They cover bridge prefixes made of one atom or two bonded atoms
 * and element stems with their element and standard bonding number. They also cover chains built
 * from a stem, where a lone atom takes its hydrogens and charge from the suffix.
 */
#include "iupac/parse/builders/hydride_builders.h"

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

struct BridgeHydride {
  TokenCode token;
  unsigned element;
  unsigned hydrogens;  // of each atom
  unsigned order;      // of the bond between the two atoms; 0: one atom
};

// Matched by token; two-atom rows give both atoms the same hydrogens, so diazeno gives HN=NH.
const BridgeHydride kBridgeHydrides[] = {
    {Tok::DIAZANO, 7, 2, 1},    {Tok::DIAZENO, 7, 1, 2},    {Tok::EPIDIOXIDO, 8, 1, 1},
    {Tok::EPIDIOXY, 8, 1, 1},   {Tok::EPIMINO, 7, 3, 0},    {Tok::EPIOXIDO, 8, 2, 0},
    {Tok::EPOXY, 8, 2, 0},      {Tok::EPISULFANO, 16, 2, 0}, {Tok::EPITHIO, 16, 2, 0},
};

struct Stem {
  TokenCode token;
  unsigned element;
  unsigned bonding;
};

// The element stems; the SULPH- spellings share the codes of SULF-.
const Stem kStems[] = {
    {Tok::ALUMAN, 13, 3},     {Tok::ARSAN, 33, 3},      {Tok::ARSORAN, 33, 5},   {Tok::ASTATAN, 85, 1},
    {Tok::AZAN, 7, 3},        {Tok::BISMUTHAN, 83, 3},  {Tok::BORAN, 5, 3},      {Tok::BROMAN, 35, 1},
    {Tok::CHLORAN, 17, 1},    {Tok::FLUORAN, 9, 1},     {Tok::GALLAN, 31, 3},    {Tok::GERMAN, 32, 4},
    {Tok::INDIGAN, 49, 3},    {Tok::IODAN, 53, 1},      {Tok::IODINAN, 53, 3},   {Tok::PERIODINAN, 53, 5},
    {Tok::OXIDAN, 8, 2},      {Tok::PERSULFURAN, 16, 6}, {Tok::SULFURAN, 16, 4}, {Tok::SULFAN, 16, 2},
    {Tok::PHOSPHAN, 15, 3},   {Tok::PHOSPHORAN, 15, 5}, {Tok::PLUMBAN, 82, 4},   {Tok::POLAN, 84, 2},
    {Tok::POLONAN, 84, 2},    {Tok::SELAN, 34, 2},      {Tok::SELENURAN, 34, 4}, {Tok::SILAN, 14, 4},
    {Tok::STANNAN, 50, 4},    {Tok::STIBAN, 51, 3},     {Tok::STIBORAN, 51, 5},  {Tok::TELLAN, 52, 2},
    {Tok::THALLAN, 81, 3},
};

}  // namespace

// Both outputs are cleared first, so an unknown token leaves them null; a one-atom bridge returns
// the same atom twice.
void BuildHydrideFragment(ZQMolBase& mol, TokenCode token, ZQAtomBase** first, ZQAtomBase** second) {
  *first = nullptr;
  *second = nullptr;
  for (const BridgeHydride& row : kBridgeHydrides) {
    if (row.token != token) continue;
    ZQAtomBase* a = mol.NewAtom(row.element);
    a->SetImplicitHCount(row.hydrogens);
    ZQAtomBase* b = a;
    if (row.order != 0) {
      b = mol.NewAtom(row.element);
      b->SetImplicitHCount(row.hydrogens);
      mol.NewBond(a, b, row.order);
    }
    *first = a;
    *second = b;
    return;
  }
}

// On no match the outputs are left untouched.
bool ElementStem(TokenCode stem, unsigned* element, unsigned* bonding) {
  for (const Stem& row : kStems) {
    if (row.token != stem) continue;
    *element = row.element;
    *bonding = row.bonding;
    return true;
  }
  return false;
}

std::unique_ptr<ParseFragment> BuildElementChain(ZQMolBase& mol, TokenCode stem, TokenCode suffix, unsigned n,
                                                 unsigned bonding) {
  // Zeroed because ElementStem leaves them untouched when nothing matches.
  unsigned element = 0, standard = 0;
  ElementStem(stem, &element, &standard);
  // A bonding of 0 asks for the stem's standard value.
  const unsigned b = bonding != 0 ? bonding : standard;
  auto fragment = std::make_unique<ParseFragment>(n);
  // Each chain atom gets plain locant i and b hydrogens, and each BondAtoms join lowers both ends
  // by one: trisilane, with b = 4, ends as H3Si-SiH2-SiH3. With n = 0 the fragment has no slots.
  if (n != 1) {
    for (unsigned i = 1; i <= n; ++i) {
      ZQAtomBase* atom = mol.NewAtom(element);
      atom->SetIntType(static_cast<int>(PlainLocant(i)));
      atom->SetImplicitHCount(b);
      fragment->atoms[i - 1] = atom;
      if (i > 1) BondAtoms(mol, atom, fragment->atoms[i - 2], 1);
    }
    return fragment;
  }
  // A lone atom gets no locant code.
  ZQAtomBase* atom = mol.NewAtom(element);
  fragment->atoms[0] = atom;
  // Hydrogens and charge of the suffix; b - 1 stops at 0.
  const unsigned fewer = b > 0 ? b - 1 : 0;
  // With b = 3 for azan: -ide gives NH2 with -1, -ium gives NH4 with +1, -uide gives NH4 with -1
  // and -ylium gives NH2 with +1; any other suffix keeps NH3.
  switch (suffix) {
    case Tok::IDE:
    case Tok::IDYL:
      atom->SetImplicitHCount(fewer);
      atom->SetFormalCharge(-1);
      break;
    case Tok::IUM:
    case Tok::IUMYL:
      atom->SetImplicitHCount(b + 1);
      atom->SetFormalCharge(1);
      break;
    case Tok::UIDE:
    case Tok::UIDYL:
      atom->SetImplicitHCount(b + 1);
      atom->SetFormalCharge(-1);
      break;
    case Tok::YLIUM:
    case Tok::YLIUMYL:
      atom->SetImplicitHCount(fewer);
      atom->SetFormalCharge(1);
      break;
    default:
      atom->SetImplicitHCount(b);
      break;
  }
  return fragment;
}

}  // namespace ZQIUPAC
