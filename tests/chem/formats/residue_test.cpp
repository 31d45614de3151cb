// Residue records, residue and PDB atom codes, PDB atom order, PDB hydrogen
// names and the peptide residue templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chem/formats/pdb_atom_order.h"
#include "chem/formats/residue_codes.h"
#include "chem/formats/residue_templates.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/bond_orders_from_geometry.h"
#include "chem/perceive/residue_seam.h"
#include "chem/perceive/ring_perception.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  return atoms;
}

std::vector<std::string> Names(const ZQMolBase& mol) {
  std::vector<std::string> names;
  for (const ZQAtomBase* a : Atoms(mol)) names.push_back(a->GetName());
  return names;
}

// Builds a record with only the name, residue number and het flag set; every other field keeps its
// ZQResidue default, so each test sets just the fields it varies.
ZQResidue Record(const char* name, int number = 1, bool het = false) {
  ZQResidue r;
  r.name = name;
  r.residueNumber = number;
  r.hetAtom = het;
  return r;
}

// Atoms get a residue record only when r is given; atoms added without one count as record-less in
// the PDB order tests below.
ZQAtomBase* AddAtom(ZQMolBase& mol, unsigned z, const char* name, const ZQResidue* r = nullptr) {
  ZQAtomBase* a = mol.NewAtom(z);
  a->SetName(name);
  if (r) ZQStoreAtomResidue(*a, *r);
  return a;
}

// Matching is exact on case and column position: "hoh" and "A" give 0 while "HOH" and "  A"
// resolve. "YG " and " YG" both reach 60. The four-character "ALAX" gives ALA's code 1.
TEST(ResidueCodes, NamesAndSynonyms) {
  const struct {
    const char* name;
    unsigned code;
  } cases[] = {
      {"HOH", 113}, {"WAT", 113}, {"TIP3", 113}, {"H2O", 113}, {"DOD", 113}, {"OH2", 113}, {"hoh", 0},
      {"  A", 35},  {"A", 0},     {"ADE", 35},   {"YG ", 60},  {" YG", 60},  {"CSS", 5},   {"TRY", 18},
      {"CSX", 25},  {"CSH", 26},  {"GLH", 28},   {"PEO", 118}, {"SUL", 123}, {"UNL", 97},  {" SX", 124},
      {"", 0},      {"XYZ", 0},   {"ALAX", 1},
  };
  // The name is quoted in the failure message so leading and trailing blanks stay visible.
  for (const auto& c : cases) EXPECT_EQ(ZQResidueNameCode(c.name), c.code) << '"' << c.name << '"';
  EXPECT_EQ(ZQResidueNameCode(Record("HIS")), 9u);
  // A code with no one-letter letter gives 0; 35, the code that "  A" and "ADE" resolve to, is one
  // such code.
  EXPECT_EQ(ZQResidueOneLetterCode(29), 'H');
  EXPECT_EQ(ZQResidueOneLetterCode(35), 0);
  EXPECT_EQ(ZQResidueOneLetterCode(23), 'Z');
  EXPECT_EQ(ZQResidueOneLetterCode(33), 'Y');
  // The synonym codes of GLH (28) and PEO (118), and code 34, have no canonical name, so the
  // round-trip loop below skips them.
  EXPECT_EQ(ZQResidueCodeName(28), nullptr);
  EXPECT_EQ(ZQResidueCodeName(118), nullptr);
  EXPECT_EQ(ZQResidueCodeName(34), nullptr);
  EXPECT_STREQ(ZQResidueCodeName(113), "HOH");
  // The canonical name of 60 keeps its trailing blank, although " YG" reads as the same code.
  EXPECT_STREQ(ZQResidueCodeName(60), "YG ");
  // Every canonical name reads back as its code.
  for (unsigned code = 0; code < ZQResidueCodeLimit; ++code)
    if (const char* name = ZQResidueCodeName(code)) { EXPECT_EQ(ZQResidueNameCode(name), code) << name; }
}

// Atom names are four columns wide: " CA " gives 2, but the left-aligned "CA  " and the
// three-character " CA" give 0. The star and prime spellings of a sugar atom (" C1*", " C1'")
// share code 62.
TEST(ResidueCodes, AtomNames) {
  EXPECT_EQ(ZQPDBAtomCode(" C1*"), 62u);
  EXPECT_EQ(ZQPDBAtomCode(" C1'"), 62u);
  EXPECT_EQ(ZQPDBAtomCode(" O5*"), 53u);
  EXPECT_EQ(ZQPDBAtomCode(" C2*"), 59u);
  EXPECT_EQ(ZQPDBAtomCode(" C2A"), 61u);
  EXPECT_EQ(ZQPDBAtomCode("CA  "), 0u);
  EXPECT_EQ(ZQPDBAtomCode(" CA "), 2u);
  EXPECT_EQ(ZQPDBAtomCode("SE  "), 21u);
  EXPECT_EQ(ZQPDBAtomCode(" CA"), 0u);
  EXPECT_EQ(ZQPDBAtomCode(" OXT"), 44u);
  // The loop starts at 1 because 0 is the result for an unknown name.
  for (unsigned code = 1; code < ZQPDBAtomCodeLimit; ++code)
    if (const char* name = ZQPDBAtomCodeName(code)) { EXPECT_EQ(ZQPDBAtomCode(name), code) << name; }
  EXPECT_EQ(ZQPDBAtomCodeName(45), nullptr);
  // The buffer has no terminator; the checks read exactly four characters.
  char pad[4];
  // Short names are padded with blanks on the right, a null name gives four blanks, and a longer
  // name keeps only its first four characters.
  ZQPadAtomName("N", pad);
  EXPECT_EQ(std::string(pad, 4), "N   ");
  ZQPadAtomName(nullptr, pad);
  EXPECT_EQ(std::string(pad, 4), "    ");
  ZQPadAtomName(" CA EXTRA", pad);
  EXPECT_EQ(std::string(pad, 4), " CA ");
}

// Perception asks its residue questions through the seam: the tables are in
// place without any PDB file read.
TEST(ResidueCodes, PerceptionSeesTheTables) {
  ZQDefaultMol mol;
  const ZQResidue ala = Record("ALA");
  ZQAtomBase* n = AddAtom(mol, 7, " N  ", &ala);
  // The residue code comes from the atom's record, and the atom code from its name " N  "; both
  // are 1 here.
  EXPECT_EQ(ZQResidueCodeOfAtom(n), 1u);
  EXPECT_EQ(ZQPDBAtomNameCode(n), 1u);
  EXPECT_EQ(ZQResidueOneLetterCode(ZQResidueCodeOfAtom(n)), 'A');
  EXPECT_EQ(ZQResidueNameCode("NAG"), 117u);  // not among the ions of the fallback list
}

TEST(ResidueRecords, StoreMatchAndMismatch) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(6u);
  ZQAtomBase* b = mol.NewAtom(6u);
  // Before any store the molecule reports no residue data, and deleting a record that was never
  // stored returns false.
  EXPECT_FALSE(ZQHasResidueData(mol));
  EXPECT_FALSE(ZQDeleteAtomResidue(*a));
  ZQResidue r = Record("GLY", 7);
  EXPECT_TRUE(ZQStoreAtomResidue(*a, r));
  EXPECT_TRUE(ZQHasResidueData(mol));
  EXPECT_EQ(ZQResidueOfAtom(*a).residueNumber, 7);
  ZQResidue other = r;
  other.serialNumber = 12;
  other.occupancy = 0.5f;
  other.alternateLocation = 'B';
  other.temperatureFactor = 3;
  other.hetAtom = true;
  // Serial number, occupancy, alternate location, temperature factor and het flag differ, yet the
  // records still match. Changing the fragment number breaks the match.
  EXPECT_TRUE(ZQResiduesMatch(r, other));
  other.fragmentNumber = 2;
  EXPECT_FALSE(ZQResiduesMatch(r, other));
  // ZQSameChain ignores the fragment number that ZQResiduesMatch compared, but it does compare the
  // chain.
  EXPECT_TRUE(ZQSameChain(r, other));
  other.chain = 'B';
  EXPECT_FALSE(ZQSameChain(r, other));

  // Another type under tag 35: warned, not stored, read as the default.
  EXPECT_TRUE(b->SetData<int>(ZQTagResidue, 5));
  MessageCapture capture;
  // The tag already holds an int, so the store fails. Reading it back gives the default record,
  // whose name is "UNL". Together the store and the read leave the two identical warnings captured
  // below.
  EXPECT_FALSE(ZQStoreAtomResidue(*b, r));
  EXPECT_EQ(ZQResidueOfAtom(*b).name, "UNL");
  EXPECT_EQ(capture.Take(),
            "Warning: data type mismatch found when using generic data\n"
            "Warning: data type mismatch found when using generic data\n");
  // Clearing works on the whole molecule and removes the record from atom a as well.
  ZQClearResidueData(mol);
  EXPECT_FALSE(ZQAtomCarriesResidue(a));
}

// The atom with a record (HR) comes first. The record-less atoms follow, heavy atoms before
// hydrogens, each group keeping its input order (C1 before O1, H1 before H2).
TEST(PDBOrder, AtomsWithoutRecordsPutHeavyAtomsFirst) {
  ZQDefaultMol mol;
  AddAtom(mol, 1, "H1");
  AddAtom(mol, 6, "C1");
  AddAtom(mol, 1, "H2");
  AddAtom(mol, 8, "O1");
  const ZQResidue r = Record("LIG");
  AddAtom(mol, 1, "HR", &r);
  ASSERT_TRUE(ZQSortAtomsPDBOrder(mol));
  EXPECT_EQ(Names(mol), (std::vector<std::string>{"HR", "C1", "O1", "H1", "H2"}));
}

// ALA follows its backbone order with OXT after CB. In LYS the unknown " XX " goes last. "UNL" is
// left in input order, while the unknown residue "XYZ" falls to the default comparison.
TEST(PDBOrder, NamesWithinResidues) {
  const struct {
    const char* residue;
    std::vector<std::string> input, expected;
  } cases[] = {
      {"ALA", {" CB ", " O  ", " N  ", " CA ", " C  "}, {" N  ", " CA ", " C  ", " O  ", " CB "}},
      {"ALA", {" OXT", " CB ", " N  "}, {" N  ", " CB ", " OXT"}},
      {"LYS", {" XX ", " NZ ", " CA "}, {" CA ", " NZ ", " XX "}},
      {"UNL", {" CB ", " O  ", " N  "}, {" CB ", " O  ", " N  "}},
      {"  A", {" OP1", " N9 ", " P  ", " C1'"}, {" P  ", " C1'", " N9 ", " OP1"}},
      {"HEM", {" N A", "FE  ", " CHA"}, {"FE  ", " CHA", " N A"}},
      // Default comparison: blank fourth column first, then third, fourth,
      // first and second columns.
      {"XYZ", {" C2A", " O1 ", "2C1 ", " C1 "}, {" C1 ", " O1 ", "2C1 ", " C2A"}},
  };
  // Default-comparison trace for XYZ: " C1 ", " O1 " and "2C1 " all have a blank fourth column, so
  // they come before " C2A". Among them the third and fourth columns tie, so the first column puts
  // "2C1 " last, and the second column puts C before O.
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    const ZQResidue r = Record(c.residue);
    for (const std::string& name : c.input) AddAtom(mol, 6, name.c_str(), &r);
    ASSERT_TRUE(ZQSortAtomsPDBOrder(mol));
    EXPECT_EQ(Names(mol), c.expected) << c.residue;
  }
}

// Expected order: the record of model 2 goes last, although its residue number is 9. Chain A comes
// before chain B, which comes before the records left at the default chain. Within chain A,
// residue -1 precedes 2, and no insertion code precedes 'A'. Within the water, the oxygens come
// before the hydrogen.
TEST(PDBOrder, RecordFieldsTakePrecedence) {
  ZQDefaultMol mol;
  ZQResidue water = Record("HOH", 5, true);
  water.alternateLocation = 'B';
  AddAtom(mol, 8, " O  ", &water);  // water 5, alternate B
  water.alternateLocation = 'A';
  AddAtom(mol, 8, " O  ", &water);  // water 5, alternate A
  AddAtom(mol, 1, " H1 ", &water);
  AddAtom(mol, 8, " OW ", &water);
  ZQResidue chainB = Record("GLY", 1);
  chainB.chain = 'B';
  AddAtom(mol, 6, " CA ", &chainB);
  ZQResidue blank = Record("GLY", -3);
  AddAtom(mol, 6, " CB ", &blank);
  ZQResidue chainA = Record("GLY", 2);
  chainA.chain = 'A';
  AddAtom(mol, 7, " N2 ", &chainA);
  // Added after residue 2, yet it sorts first by residue number.
  chainA.residueNumber = -1;
  AddAtom(mol, 7, " N1 ", &chainA);
  chainA.insertionCode = 'A';
  AddAtom(mol, 7, " N1A", &chainA);
  ZQResidue model0 = Record("GLY", 9);
  model0.modelNumber = 2;
  AddAtom(mol, 7, " M2 ", &model0);
  ASSERT_TRUE(ZQSortAtomsPDBOrder(mol));
  EXPECT_EQ(Names(mol), (std::vector<std::string>{" N1 ", " N1A", " N2 ", " CA ", " CB ", " O  ", " O  ", " OW ",
                                                  " H1 ", " M2 "}));
  // The two water oxygens of the same name sort by alternate location.
  const auto atoms = Atoms(mol);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[5]).alternateLocation, 'A');
  EXPECT_EQ(ZQResidueOfAtom(*atoms[6]).alternateLocation, 'B');
}

// SER and THR alternates at one residue number compare names by the first
// atom's residue, which is no strict weak ordering: the sort stays sound and
// gives one result for one input.
TEST(PDBOrder, AlternateResiduesAtOnePosition) {
  // The shuffle uses a fixed seed, so every run sees the same five orders. Each order is sorted
  // twice in fresh molecules and the two results are compared, so the test checks repeatability,
  // not a particular order.
  const char* ser[] = {" N  ", " CA ", " C  ", " O  ", " CB ", " OG "};
  const char* thr[] = {" N  ", " CA ", " C  ", " O  ", " CB ", " OG1", " CG2"};
  std::vector<std::pair<std::string, char>> atoms;
  for (const char* n : ser) atoms.emplace_back(n, 'S');
  for (const char* n : thr) atoms.emplace_back(n, 'T');
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(atoms.begin(), atoms.end(), random);
    std::vector<std::string> first;
    for (int twice = 0; twice < 2; ++twice) {
      ZQDefaultMol mol;
      for (const auto& [name, kind] : atoms) {
        ZQResidue r = Record(kind == 'S' ? "SER" : "THR", 10);
        r.alternateLocation = kind == 'S' ? 'A' : 'B';
        // The element is taken from the second column of the name: N gives 7, O gives 8, anything
        // else gives carbon.
        AddAtom(mol, name[1] == 'N' ? 7 : (name[1] == 'O' ? 8 : 6), name.c_str(), &r);
      }
      ASSERT_TRUE(ZQSortAtomsPDBOrder(mol));
      EXPECT_EQ(Atoms(mol).size(), atoms.size());
      std::vector<std::string> got;
      // The first letter of the residue name (S or T) is appended to each atom name, so atoms with
      // the same name in the two alternates can be told apart.
      for (const ZQAtomBase* a : Atoms(mol)) got.push_back(a->GetName() + std::string(1, ZQResidueOfAtom(*a).name[0]));
      if (twice == 0)
        first = got;
      else
        EXPECT_EQ(got, first);
    }
  }
}

// Each row gives a residue code and the number of four-character entries in its list.
TEST(PDBOrder, OrderListsHoldWholeEntries) {
  const struct {
    unsigned code;
    size_t entries;
  } lists[] = {{35, 33}, {41, 33}, {36, 31}, {42, 31}, {37, 34}, {43, 34}, {39, 32}, {45, 32},
               {40, 31}, {46, 31}, {50, 35}, {51, 36}, {52, 33}, {53, 32}, {54, 36}, {56, 38},
               {57, 32}, {58, 35}, {59, 31}, {60, 50}, {84, 8},  {102, 27}, {105, 31}, {106, 4},
               {107, 4}, {109, 3}, {110, 53}, {112, 43}, {116, 44}, {117, 14}, {124, 2}};
  unsigned withList = 0;
  // Counting every code with a list and matching the table size, together with the per-row checks
  // below, proves that no code outside the table has a list.
  for (unsigned code = 0; code < ZQResidueCodeLimit; ++code) withList += ZQPDBOrderList(code) != nullptr;
  EXPECT_EQ(withList, std::size(lists));
  for (const auto& l : lists) {
    const char* text = ZQPDBOrderList(l.code);
    ASSERT_NE(text, nullptr) << l.code;
    EXPECT_EQ(std::strlen(text), 4 * l.entries) << l.code;
  }
  // Entries are concatenated with no separator, so entry k starts at offset 4k; entry 22 of list
  // 116 starts at 88.
  EXPECT_EQ(std::string(ZQPDBOrderList(110), 8), "AP  AO1 ");
  EXPECT_EQ(std::string(ZQPDBOrderList(112), 8), "FE   CHA");
  EXPECT_EQ(std::string(ZQPDBOrderList(116) + 22 * 4, 8), " O3 NP  ");
  EXPECT_EQ(std::string(ZQPDBOrderList(35), 12), " O3P OXT P  ");
}

// A heavy atom with n hydrogens in a residue; the hydrogens' names.
std::vector<std::string> HydrogenNames(const char* heavyName, const char* residue, unsigned n,
                                       unsigned mass = 0) {
  // The heavy atom is always carbon whatever its name. The hydrogens get no residue record, and an
  // optional mass turns them into isotopes.
  ZQDefaultMol mol;
  const ZQResidue r = Record(residue, 42);
  ZQAtomBase* heavy = AddAtom(mol, 6, heavyName, &r);
  std::vector<ZQAtomBase*> hs;
  for (unsigned i = 0; i < n; ++i) {
    ZQAtomBase* h = AddAtom(mol, 1, "H");
    if (mass) h->SetMass(mass);
    mol.NewBond(heavy, h, 1);
    hs.push_back(h);
  }
  // Only the hydrogens bonded to this heavy atom are renamed.
  ZQNamePDBHydrogens(*heavy);
  std::vector<std::string> names;
  for (const ZQAtomBase* h : hs) names.push_back(h->GetName());
  return names;
}

TEST(PDBHydrogens, NamesFollowTheHeavyAtom) {
  // Several hydrogens get a number in front ("1HB ", "2HB "), and a single one gets none. Mass 2
  // and 3 give D and T. The residue can change the name: the C of FOR gives " H1 ", while the C of
  // GLY gives " H' ".
  EXPECT_EQ(HydrogenNames(" CB ", "ALA", 2), (std::vector<std::string>{"1HB ", "2HB "}));
  EXPECT_EQ(HydrogenNames(" CA ", "ALA", 1), (std::vector<std::string>{" HA "}));
  EXPECT_EQ(HydrogenNames(" N  ", "ALA", 1), (std::vector<std::string>{" H  "}));
  EXPECT_EQ(HydrogenNames(" C  ", "FOR", 1), (std::vector<std::string>{" H1 "}));
  EXPECT_EQ(HydrogenNames(" C  ", "GLY", 1), (std::vector<std::string>{" H' "}));
  EXPECT_EQ(HydrogenNames(" N  ", "ALA", 1, 2), (std::vector<std::string>{" D  "}));
  EXPECT_EQ(HydrogenNames(" N  ", "ALA", 1, 3), (std::vector<std::string>{" T  "}));
  // The heavy name "C1" is not in four-column form, and its hydrogens get only the number and H. "
  // CH3" passes its "H3" part on as "1HH3".
  EXPECT_EQ(HydrogenNames("C1", "LIG", 3), (std::vector<std::string>{"1H  ", "2H  ", "3H  "}));
  EXPECT_EQ(HydrogenNames(" CH3", "ACE", 3), (std::vector<std::string>{"1HH3", "2HH3", "3HH3"}));
}

TEST(PDBHydrogens, HydrogensTakeTheResidueAndKeepTheirOwnValues) {
  // Hydrogen h has its own record with occupancy and serial number; plain has none. Both are
  // bonded to the serine oxygen.
  ZQDefaultMol mol;
  ZQResidue r = Record("SER", 17);
  r.serialNumber = 5;
  r.chain = 'C';
  ZQAtomBase* heavy = AddAtom(mol, 8, " OG ", &r);
  ZQResidue own;
  own.occupancy = 0.5f;
  own.serialNumber = 99;
  ZQAtomBase* h = AddAtom(mol, 1, "H", &own);
  ZQAtomBase* plain = AddAtom(mol, 1, "H");
  mol.NewBond(heavy, h, 1);
  mol.NewBond(heavy, plain, 1);
  ZQNameAllPDBHydrogens(mol);
  // After naming, h takes the residue name, number and chain of its heavy atom but keeps its own
  // occupancy and serial number. The record-less hydrogen takes the heavy atom's serial number, 5.
  const ZQResidue& rh = ZQResidueOfAtom(*h);
  EXPECT_EQ(rh.name, "SER");
  EXPECT_EQ(rh.residueNumber, 17);
  EXPECT_EQ(rh.chain, 'C');
  EXPECT_FLOAT_EQ(rh.occupancy, 0.5f);
  EXPECT_EQ(rh.serialNumber, 99);
  EXPECT_EQ(ZQResidueOfAtom(*plain).serialNumber, 5);
  // The numbers follow the order in which the bonds were made here.
  EXPECT_STREQ(h->GetName(), "1HG ");
  EXPECT_STREQ(plain->GetName(), "2HG ");
  // A hydrogen or an atom without hydrogens is left alone.
  ZQNamePDBHydrogens(*h);
  EXPECT_STREQ(h->GetName(), "1HG ");
}

// Each template built alone equals the molecule of a SMILES written for it:
// heavy atoms, bonds, implicit hydrogens and charges.
TEST(PeptideTemplates, EachKindMatchesItsSmiles) {
  // Bracket atoms in SMILES carry only the hydrogens they list, so "[NH]" and "[C]=O" leave the
  // open peptide ends without added hydrogens, like a template built alone.
  const char* smiles[ZQPeptideTemplateCount] = {
      "[NH][CH](C)[C]=O",                    // ALA
      "[NH][CH](CCCNC(=[NH2+])N)[C]=O",      // ARG
      "[NH][CH](CC(=O)N)[C]=O",              // ASN
      "[NH][CH](CC(=O)[O-])[C]=O",           // ASP
      "[NH][CH](CC(=*)*)[C]=O",              // ASX
      "[NH][CH](CS)[C]=O",                   // CYS
      "[NH][CH](CCC(=O)N)[C]=O",             // GLN
      "[NH][CH](CCC(=O)[O-])[C]=O",          // GLU
      "[NH][CH](CCC(=*)*)[C]=O",             // GLX
      "[NH][CH2][C]=O",                      // GLY
      "[NH][CH](CC1=CN=CN1)[C]=O",           // HIS
      "[NH][CH](C(CC)C)[C]=O",               // ILE
      "[NH][CH](CC(C)C)[C]=O",               // LEU
      "[NH][CH](CCCC[NH3+])[C]=O",           // LYS
      "[NH][CH](CCSC)[C]=O",                 // MET
      "[NH][CH](CC1=CC=CC=C1)[C]=O",         // PHE
      "[N]1[CH](CCC1)[C]=O",                 // PRO
      "[NH][CH](CO)[C]=O",                   // SER
      "[NH][CH](C(O)C)[C]=O",                // THR
      "[NH][CH](CC1=CNC2=C1C=CC=C2)[C]=O",   // TRP
      "[NH][CH](CC1=CC=C(O)C=C1)[C]=O",      // TYR
      "[NH][CH](*)[C]=O",                    // UNK
      "[NH][CH](C(C)C)[C]=O",                // VAL
  };
  for (unsigned kind = 0; kind < ZQPeptideTemplateCount; ++kind) {
    const ZQPeptideTemplate* t = ZQPeptideTemplateOf(kind);
    ZQDefaultMol built;
    std::vector<ZQAtomBase*> atoms;
    // Each kind is appended into an empty molecule, and the returned atoms are the template's
    // atoms.
    ASSERT_TRUE(ZQAppendPeptideResidue(built, kind, &atoms));
    // Each template atom carries the template's residue name and a four-character PDB name, and
    // the backbone N comes first.
    ASSERT_EQ(atoms.size(), t->atomCount);
    for (const ZQAtomBase* a : atoms) {
      EXPECT_EQ(ZQResidueOfAtom(*a).name, t->residue);
      EXPECT_EQ(std::strlen(a->GetName()), 4u);
    }
    EXPECT_STREQ(atoms[0]->GetName(), " N  ");
    ZQDefaultMol parsed;
    ASSERT_TRUE(ZQReadSmilesString(parsed, smiles[kind], true)) << smiles[kind];
    // Both molecules get the same ring perception, so the two canonical strings are written from
    // equal information.
    ZQPerceiveRingMembership(built);
    ZQPerceiveRingMembership(parsed);
    std::string a, b;
    ASSERT_TRUE(ZQWriteCanonicalSmiles(a, built));
    ASSERT_TRUE(ZQWriteCanonicalSmiles(b, parsed));
    EXPECT_EQ(a, b) << t->residue;
  }
  // Kind 23 has no template, and appending it fails.
  EXPECT_EQ(ZQPeptideTemplateOf(23), nullptr);
  ZQDefaultMol none;
  EXPECT_FALSE(ZQAppendPeptideResidue(none, 23));
}

}  // namespace
