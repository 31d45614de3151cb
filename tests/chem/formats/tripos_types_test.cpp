// Tripos type vocabulary and typing rules: type codes chosen from structure,
// type text parsing, implied hydrogens, bond types, names and residue order.

#include "chem/formats/tripos_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "system/iterator.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Types are listed in atom iteration order, so each case's atom index counts atoms as they appear
// in the SMILES.
std::vector<std::string> AtomTypes(const char* smiles) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
  std::vector<std::string> types;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) types.push_back(ZQTriposTypeName(ZQTriposTypeCode(*a)));
  return types;
}

// Atom 3 of "CC(=O)[O-]" is the charged oxygen and atom 2 the double-bonded one; both are expected
// as O.co2. A lone "[Fe]" has no type and prints "Du". Atom 6 of aniline is the nitrogen, typed
// N.pl3.
TEST(TriposTypes, TypeOfAtomFromStructure) {
  struct Case {
    const char* smiles;
    size_t atom;
    const char* type;
  };
  const Case cases[] = {
      {"[C]", 0, "C.3"},          {"[N]", 0, "N.4"},         {"c1cc[nH]c1", 3, "N.pl3"},
      {"c1ccncc1", 3, "N.ar"},    {"CC(=O)N", 3, "N.am"},    {"CC(=O)[O-]", 3, "O.co2"},
      {"CC(=O)[O-]", 2, "O.co2"}, {"CC(C)=O", 3, "O.2"},     {"CO", 1, "O.3"},
      {"C[O-]", 1, "O.3"},        {"C#N", 0, "C.1"},         {"C#N", 1, "N.1"},
      {"C=C", 0, "C.2"},          {"c1ccccc1", 0, "C.ar"},   {"C[CH2+]", 1, "C.cat"},
      {"NC(N)=[NH2+]", 1, "C.cat"}, {"C=NC", 1, "N.2"},      {"CN(C)C", 1, "N.3"},
      {"C[N+](C)(C)C", 1, "N.4"}, {"CS(=O)(=O)C", 1, "S.o2"}, {"CS(=O)C", 1, "S.o"},
      {"C=S", 1, "S.2"},          {"CSC", 1, "S.3"},         {"C[S-]", 1, "S.3"},
      {"[Cl-]", 0, "Cl"},         {"P", 0, "P.3"},           {"[Fe]", 0, "Du"},
      {"[Na+]", 0, "Na"},         {"[H][H]", 0, "H"},        {"c1ccccc1N", 6, "N.pl3"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> types = AtomTypes(c.smiles);
    // The bound is checked first so a wrong index stops the case instead of reading past the
    // vector.
    ASSERT_LT(c.atom, types.size()) << c.smiles;
    EXPECT_EQ(types[c.atom], c.type) << c.smiles << " atom " << c.atom;
  }
}

TEST(TriposTypes, TextParsing) {
  // Matching ignores case but not extra or missing characters. "Du" reads as 0, even though code
  // 33 prints as "Du".
  EXPECT_EQ(ZQTriposTypeCodeFromText("C.ar"), 6u);
  EXPECT_EQ(ZQTriposTypeCodeFromText("c.AR"), 6u);
  EXPECT_EQ(ZQTriposTypeCodeFromText("C.3x"), 0u);
  EXPECT_EQ(ZQTriposTypeCodeFromText("C3"), 0u);
  EXPECT_EQ(ZQTriposTypeCodeFromText("Du"), 0u);
  EXPECT_EQ(ZQTriposTypeCodeFromText("n.PL3"), 22u);
  EXPECT_EQ(ZQTriposTypeCodeFromText(""), 0u);
  // Every name of the table reads back as its code.
  for (unsigned code = 1; code < ZQTriposTypeCount; ++code)
    EXPECT_EQ(ZQTriposTypeCodeFromText(ZQTriposTypeName(code)), code) << code;
  EXPECT_STREQ(ZQTriposTypeName(33), "Du");
  // Code 26 maps to oxygen. Code 15, the lone pair, and code 40 have no element.
  EXPECT_EQ(ZQTriposTypeElement(26), 8u);
  EXPECT_EQ(ZQTriposTypeElement(15), 0u);
  EXPECT_EQ(ZQTriposTypeElement(40), 0u);
}

// A Cl atom with no bonds gets no hydrogen, but after a partial charge of 0.5 the expected count
// is 1.
TEST(TriposTypes, ImpliedHydrogens) {
  ZQDefaultMol mol;
  ZQAtomBase* cl = mol.NewAtom(17);
  cl->SetStringType("Cl");
  EXPECT_EQ(ZQTriposImplicitHCount(*cl), 0);
  cl->SetPartialCharge(0.5);
  EXPECT_EQ(ZQTriposImplicitHCount(*cl), 1);

  // Oxygen with one single bond: one hydrogen, whatever its neighbour; a
  // charge given on it counts.
  ZQDefaultMol acid;
  ZQAtomBase* c = acid.NewAtom(6);
  ZQAtomBase* o1 = acid.NewAtom(8);
  ZQAtomBase* o2 = acid.NewAtom(8);
  acid.NewBond(c, o1, 1);
  c->SetStringType("C.2");
  o1->SetStringType("O.3");
  o2->SetStringType("O.3");
  // o1 has one single bond and gets one hydrogen; o2, still unbonded, gets two.
  EXPECT_EQ(ZQTriposImplicitHCount(*o1), 1);
  EXPECT_EQ(ZQTriposImplicitHCount(*o2), 2);
  acid.NewBond(c, o2, 2);
  EXPECT_EQ(ZQTriposImplicitHCount(*o1), 1);
  EXPECT_EQ(ZQTriposImplicitHCount(*o2), 0);
  // A formal charge of -1 takes away the hydrogen o1 had.
  o1->SetFormalCharge(-1);
  EXPECT_EQ(ZQTriposImplicitHCount(*o1), 0);
  o1->SetFormalCharge(0);
  // Over-full atoms give a negative count.
  EXPECT_EQ(ZQTriposImplicitHCount(*c), 1);
  c->SetStringType("C.cat");
  EXPECT_EQ(ZQTriposImplicitHCount(*c), 0);
  // Retyped N.pl3, the same oxygen atom with one bond gets two hydrogens, so the type rather than
  // the element drives the count.
  o1->SetStringType("N.pl3");
  EXPECT_EQ(ZQTriposImplicitHCount(*o1), 2);
}

// Names number each type symbol separately in atom order. The typed lone pair becomes "Lp1", and
// the untyped element-0 atom becomes "Du1".
TEST(TriposTypes, NamesAndIntTypes) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "CCO"));
  ZQAtomBase* lp = mol.NewAtom(0u);
  lp->SetStringType("Lp");
  ZQAtomBase* du = mol.NewAtom(0u);
  EXPECT_EQ(ZQTriposTypeCode(*lp), 15u);
  ZQSetTriposAtomNames(mol);
  std::vector<std::string> names;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) names.push_back(a->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"C1", "C2", "O1", "Lp1", "Du1"}));

  // The lone pair still gets its code 15, so the pass goes on past the atom it cannot type.
  EXPECT_FALSE(ZQSetTriposIntTypes(mol));  // the dummy atom has code 0
  EXPECT_EQ(lp->GetIntType(), 15);
  // With the dummy atom deleted every code is valid, and the codes map back to names.
  mol.DeleteAtom(du);
  EXPECT_TRUE(ZQSetTriposIntTypes(mol));
  EXPECT_TRUE(ZQSetTriposTypesFromIntTypes(mol));
  std::vector<std::string> types;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) types.push_back(a->GetStringType());
  EXPECT_EQ(types, (std::vector<std::string>{"C.3", "C.3", "O.3", "Lp"}));
  // Code 40 has no name, so the pass fails and the atom's text becomes "Du".
  lp->SetIntType(40);
  EXPECT_FALSE(ZQSetTriposTypesFromIntTypes(mol));
  EXPECT_STREQ(lp->GetStringType(), "Du");
  EXPECT_FALSE(ZQSetTriposAtomTypes(mol));  // the "Du" text no longer makes the atom a lone pair
}

std::vector<std::string> BondTypes(ZQMolBase& mol) {
  std::vector<std::string> types;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) types.push_back(b->GetStringType());
  return types;
}

// The twelve bonds come in SMILES order: six ring bonds ("ar"), ring-carbonyl 1, C=O 2, amide C-N
// "am", N-C 1, C#C 3. The added order-0 bond comes out as "du".
TEST(TriposTypes, BondTypes) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "c1ccccc1C(=O)NC#C"));
  ZQAtomBase* a = mol.NewAtom(6);
  mol.NewBond(a, mol.NewAtom(6), 0);
  ZQSetTriposBondTypes(mol);
  EXPECT_EQ(BondTypes(mol), (std::vector<std::string>{"ar", "ar", "ar", "ar", "ar", "ar", "1", "2", "am", "1",
                                                      "3", "du"}));

  // After the amide-aromatic pass, both carboxylate C-O bonds and all three guanidinium C-N bonds
  // read "ar", while the sulfonamide S=O bonds stay "2".
  ZQDefaultMol acetate;
  ASSERT_TRUE(ZQReadSmilesString(acetate, "CC(=O)[O-].CNS(=O)(=O)C.NC(N)=[NH2+]"));
  ZQSetTriposAtomTypes(acetate);
  ZQSetTriposBondTypes(acetate);
  ZQSetTriposAmideAromaticBondTypes(acetate);
  const std::vector<std::string> types = BondTypes(acetate);
  EXPECT_EQ(types, (std::vector<std::string>{"1", "ar", "ar", "1", "1", "2", "2", "1", "ar", "ar", "ar"}));
  ZQDefaultMol carboxylate;
  ASSERT_TRUE(ZQReadSmilesString(carboxylate, "CC(=O)[O-]"));
  // Advancing once selects atom 1, the carboxyl carbon; atom 0, the methyl, is not one.
  AtomIter first(carboxylate.IterAtoms());
  ++first;
  EXPECT_TRUE(ZQIsCarboxylateCarbon(*first));
  EXPECT_FALSE(ZQIsCarboxylateCarbon(*AtomIter(carboxylate.IterAtoms())));
}

// Residue number -3 sorts before 5 within chain A. A blank insertion code sorts before "A", and
// chain A comes before blank even though blank is lower in ASCII.
TEST(TriposTypes, OrderAtomsByResidue) {
  ZQDefaultMol mol;
  struct AtomResidue {
    int model;
    char chain;
    int number;
    char insertion;
    bool residue;
  };
  const AtomResidue residues[] = {
      {0, ' ', 1, ' ', true},  {0, 'B', 2, ' ', true}, {0, 'A', 5, ' ', true}, {0, ' ', 0, ' ', false},
      {0, 'A', -3, ' ', true}, {0, 'A', 5, 'A', true}, {-1, 'A', 1, ' ', true}, {0, 'A', 5, ' ', true},
  };
  std::vector<ZQAtomBase*> atoms;
  for (const AtomResidue& s : residues) {
    ZQAtomBase* atom = mol.NewAtom(6);
    atoms.push_back(atom);
    if (!s.residue) continue;
    ZQResidue r;
    r.modelNumber = s.model;
    r.chain = s.chain;
    r.residueNumber = s.number;
    r.insertionCode = s.insertion;
    ZQStoreAtomResidue(*atom, r);
  }
  ZQOrderAtomsByResidue(mol);
  std::vector<ZQAtomBase*> order;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) order.push_back(&*a);
  // Model 0 before the unsigned-largest model -1; chain A, B, then blank;
  // equal keys keep their order; the atom without a record goes last.
  const std::vector<ZQAtomBase*> expected = {atoms[4], atoms[2], atoms[7], atoms[5],
                                             atoms[1], atoms[0], atoms[6], atoms[3]};
  EXPECT_EQ(order, expected);
}

}  // namespace
