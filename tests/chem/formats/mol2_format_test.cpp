// The MOL2 reader and writer on small fixtures and on dioxin.mol2, through
// the molecule streams with their dispatch rows for formats 4 and 8.

#include "chem/formats/mol2_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/pdb_format.h"
#include "chem/formats/tripos_types.h"
#include "chem/formats/xyz_format.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/charges.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/residue_seam.h"
#include "chem/notation/smiles_writer.h"
#include "format_files_support.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"
#include "support/test_data.h"

using namespace ROVeza;
using vk_test_support::HeavyAtomSmiles;
using vk_test_support::ReadTestData;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Every molecule of a text in the given format.
std::vector<ZQDefaultMol> ReadAll(const std::string& text, unsigned format) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  EXPECT_TRUE(in.SetFormat(format));
  std::vector<ZQDefaultMol> mols;
  ZQDefaultMol mol;
  while (ZQStreamReadMol(in, mol)) mols.push_back(mol);
  return mols;
}

std::string Write(ZQMolBase& mol, unsigned format, int flavor = -1) {
  zqmolostream out;
  EXPECT_TRUE(out.openstring());
  EXPECT_TRUE(out.SetFormat(format));
  if (flavor >= 0) out.SetFlavor(format, flavor);
  ZQStreamWriteMol(out, mol);
  return out.GetString();
}

std::string Canonical(const ZQMolBase& mol) {
  std::string text;
  ZQWriteCanonicalSmiles(text, mol);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A record of the given atom and bond lines.
std::string Record(const char* title, int atoms, int bonds, const std::string& atomLines,
                   const std::string& bondLines) {
  return std::string("@<TRIPOS>MOLECULE\n") + title + "\n" + std::to_string(atoms) + " " + std::to_string(bonds) +
         "\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n" + atomLines + "@<TRIPOS>BOND\n" + bondLines;
}

TEST(MOL2Reader, Dioxin) {
  const std::vector<ZQDefaultMol> mols = ReadAll(ReadTestData("other-formats/dioxin.mol2"), ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  const ZQDefaultMol& mol = mols[0];
  EXPECT_EQ(mol.AtomCount(), 22u);
  EXPECT_EQ(mol.BondCount(), 24u);
  std::map<unsigned, int> elements;
  int implicitH = 0, charges = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ++elements[a->GetAtomicNumber()];
    implicitH += static_cast<int>(a->GetImplicitHCount());
    charges += a->GetFormalCharge() != 0;
  }
  EXPECT_EQ(elements, (std::map<unsigned, int>{{1, 4}, {6, 12}, {8, 2}, {17, 4}}));
  EXPECT_EQ(implicitH, 0);
  EXPECT_EQ(charges, 0);
  EXPECT_STREQ(mol.GetTitle(), "dioxin");
  EXPECT_STREQ(ZQGetMolComment(mol), "");
  EXPECT_EQ(mol.GetDimension(), 3);
  std::string formula;
  EXPECT_EQ(ZQMolecularFormulaText(formula, mol), "C12H4Cl4O2");

  ZQDefaultMol copy = mol;
  const std::string written = Write(copy, ZQFormatMOL2);
  const std::vector<ZQDefaultMol> back = ReadAll(written, ZQFormatMOL2);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(Canonical(back[0]), Canonical(mol));
  std::vector<std::string> names;
  std::string oxygenTypes;
  for (AtomIter a(back[0].IterAtoms()); !a.AtEnd(); ++a) {
    names.push_back(a->GetName());
    if (a->GetAtomicNumber() == 8) oxygenTypes += std::string(a->GetStringType()) + " ";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5", "C6", "O1", "C7", "C8", "O2", "C9",
                                             "C10", "C11", "C12", "Cl1", "Cl2", "Cl3", "Cl4", "H1", "H2", "H3",
                                             "H4"}));
  EXPECT_EQ(oxygenTypes, "O.3 O.3 ");
  // Partial charges are written back, so the header says so.
  EXPECT_EQ(Lines(written)[4], "USER_CHARGES");
}

TEST(MOL2Reader, RecordsSectionsAndElements) {
  // Two records; the second's header line ends the first read.
  const std::string two = Record("first", 1, 0, "1 C1 0 0 0 C.3\n", "") + Record("second", 1, 0, "1 N1 0 0 0 N.3\n", "");
  std::vector<ZQDefaultMol> mols = ReadAll(two, ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 2u);
  EXPECT_STREQ(mols[0].GetTitle(), "first");
  EXPECT_STREQ(mols[1].GetTitle(), "second");
  EXPECT_EQ(Canonical(mols[0]), "C");
  EXPECT_EQ(Canonical(mols[1]), "N");

  // A blank title; a section of no use before the ATOM section; atom ids
  // are not used, positions are; a bond given twice is made once.
  const std::string blank = "@<TRIPOS>MOLECULE\n  *****  \n2 1\nSMALL\n@<TRIPOS>CRYSIN\n1 1 1\n@<TRIPOS>ATOM\n"
                            "7 C1 0 0 0 C.3\n3 O1 1.4 0 0 O.3\n@<TRIPOS>BOND\n1 1 2 1\n";
  mols = ReadAll(blank, ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(mols[0].BondCount(), 1u);
  EXPECT_STREQ(mols[0].GetTitle(), "");
  mols = ReadAll(Record("ids", 2, 2, "7 C1 0 0 0 C.3\n3 O1 1.4 0 0 O.3\n", "1 1 2 1\n2 2 1 1\n"), ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(Canonical(mols[0]), "CO");

  // Deuterium, a dummy type named after calcium, a name with a digit.
  mols = ReadAll(Record("elements", 3, 0, "1 H1 0 0 0 D\n2 CA 0 0 0 Du\n3 C12 0 0 0 Any\n", ""), ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  std::vector<unsigned> numbers, masses;
  for (AtomIter a(mols[0].IterAtoms()); !a.AtEnd(); ++a) {
    numbers.push_back(a->GetAtomicNumber());
    masses.push_back(a->GetMass());
  }
  EXPECT_EQ(numbers, (std::vector<unsigned>{1, 20, 6}));
  EXPECT_EQ(masses[0], 2u);

  // A carboxylate with two aromatic bonds gets one double bond; an "nc"
  // bond is not made.
  mols = ReadAll(Record("acetate", 4, 4, "1 C1 0 0 0 C.3\n2 C2 1 0 0 C.2\n3 O1 2 0 0 O.co2\n4 O2 2 1 0 O.co2\n",
                        "1 1 2 1\n2 2 3 ar\n3 2 4 ar\n4 1 3 nc\n"),
                 ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(mols[0].BondCount(), 3u);
  EXPECT_EQ(Canonical(mols[0]), "CC(=O)[O-]");

  // The sixth line of the MOLECULE section is the comment.
  mols = ReadAll("@<TRIPOS>MOLECULE\nt\n1\nSMALL\nNO_CHARGES\n****\nsome comment\n@<TRIPOS>ATOM\n1 C 0 0 0 C.3\n"
                 "@<TRIPOS>BOND\n",
                 ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_STREQ(ZQGetMolComment(mols[0]), "some comment");
}

TEST(MOL2Reader, DerivedChargesAndHydrogens) {
  struct Case {
    const char* atoms;
    const char* bonds;
    const char* smiles;
  };
  const Case cases[] = {
      // Implicit hydrogens from types: ethanol.
      {"1 C1 0 0 0 C.3\n2 C2 1 0 0 C.3\n3 O1 2 0 0 O.3\n", "1 1 2 1\n2 2 3 1\n", "CCO"},
      // Pyridinium: N.ar with three bonds is positive.
      {"1 N1 0 0 0 N.ar\n2 C1 0 0 0 C.ar\n3 C2 0 0 0 C.ar\n4 C3 0 0 0 C.ar\n5 C4 0 0 0 C.ar\n6 C5 0 0 0 C.ar\n"
       "7 C6 0 0 0 C.3\n",
       "1 1 2 ar\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 6 ar\n6 6 1 ar\n7 1 7 1\n", "C[n+]1ccccc1"},
      // Without hydrogen atoms an O.3 with one bond is a hydroxy group, also
      // beside a carbonyl: the anion's oxygens are typed O.co2.
      {"1 C1 0 0 0 C.3\n2 C2 0 0 0 C.2\n3 O1 0 0 0 O.2\n4 O2 0 0 0 O.3\n", "1 1 2 1\n2 2 3 2\n3 2 4 1\n",
       "CC(=O)O"},
      // A methoxy oxygen with one bond and no second oxygen gets one.
      {"1 C1 0 0 0 C.3\n2 O1 0 0 0 O.3\n", "1 1 2 1\n", "CO"},
      // A terminal oxygen on a single bond to a nitrogen with four bonds is
      // the nitrogen's anion: a nitro group typed N.pl3 with two O.2, an
      // amine oxide.
      {"1 C1 0 0 0 C.3\n2 N1 1 0 0 N.pl3\n3 O1 2 0 0 O.2\n4 O2 2 1 0 O.2\n", "1 1 2 1\n2 2 3 2\n3 2 4 1\n",
       "C[N+](=O)[O-]"},
      {"1 C1 0 0 0 C.3\n2 N1 1 0 0 N.3\n3 C2 2 0 0 C.3\n4 C3 2 1 0 C.3\n5 O1 1 1 0 O.3\n",
       "1 1 2 1\n2 2 3 1\n3 2 4 1\n4 2 5 1\n", "C[N+](C)(C)[O-]"},
      // The bare O a writer gives that oxygen.
      {"1 C1 0 0 0 C.3\n2 N1 1 0 0 N.3\n3 C2 2 0 0 C.3\n4 C3 2 1 0 C.3\n5 O1 1 1 0 O\n",
       "1 1 2 1\n2 2 3 1\n3 2 4 1\n4 2 5 1\n", "C[N+](C)(C)[O-]"},
      // Likewise a terminal nitrogen on a double bond to a nitrogen with two
      // double bonds: an azide or diazo group typed without charges, its
      // end N.pl3 or N.2, and the azide ion.
      {"1 C1 0 0 0 C.3\n2 N1 1 0 0 N.2\n3 N2 2 0 0 N.pl3\n4 N3 3 0 0 N.pl3\n", "1 1 2 1\n2 2 3 2\n3 3 4 2\n",
       "CN=[N+]=[N-]"},
      {"1 C1 0 0 0 C.3\n2 N1 1 0 0 N.2\n3 N2 2 0 0 N.2\n4 N3 3 0 0 N.2\n", "1 1 2 1\n2 2 3 2\n3 3 4 2\n",
       "CN=[N+]=[N-]"},
      {"1 C1 0 0 0 C.3\n2 C2 1 0 0 C.2\n3 N1 2 0 0 N.pl3\n4 N2 3 0 0 N.pl3\n", "1 1 2 1\n2 2 3 2\n3 3 4 2\n",
       "CC=[N+]=[N-]"},
      {"1 N1 0 0 0 N.pl3\n2 N2 1 0 0 N.pl3\n3 N3 2 0 0 N.pl3\n", "1 1 2 2\n2 2 3 2\n", "[N-]=[N+]=[N-]"},
      // A nitrogen with one double bond and two single ones is no such
      // middle nitrogen: the =NH on it stays.
      {"1 C1 0 0 0 C.3\n2 N1 1 0 0 N.pl3\n3 C2 2 0 0 C.3\n4 N2 1 1 0 N.pl3\n", "1 1 2 1\n2 2 3 1\n3 2 4 2\n",
       "C[N+](C)=N"},
      // A bare element type beside hydrogen atoms.
      {"1 C1 0 0 0 C\n2 O1 1.4 0 0 O\n3 H1 -1 0 0 H\n4 H2 0 1 0 H\n5 H3 0 -1 0 H\n6 H4 1.8 0.9 0 H\n",
       "1 1 2 1\n2 1 3 1\n3 1 4 1\n4 1 5 1\n5 2 6 1\n", "CO"},
  };
  for (const Case& c : cases) {
    const int atoms = static_cast<int>(Lines(c.atoms).size());
    const int bonds = static_cast<int>(Lines(c.bonds).size());
    const std::vector<ZQDefaultMol> mols = ReadAll(Record("t", atoms, bonds, c.atoms, c.bonds), ZQFormatMOL2);
    ASSERT_EQ(mols.size(), 1u) << c.smiles;
    ZQDefaultMol expected;
    ASSERT_TRUE(ZQReadSmilesString(expected, c.smiles));
    EXPECT_EQ(Canonical(mols[0]), Canonical(expected)) << c.smiles;
  }
}

// The one molecule of a MOL2 text, as heavy-atom SMILES beside the SMILES
// it should be.
void ExpectReadsAs(const std::string& text, const char* smiles) {
  const std::vector<ZQDefaultMol> mols = ReadAll(text, ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u) << smiles;
  ZQDefaultMol read = mols[0];
  ZQDefaultMol expected;
  ASSERT_TRUE(ZQReadSmilesString(expected, smiles));
  EXPECT_EQ(HeavyAtomSmiles(read), HeavyAtomSmiles(expected)) << text;
}

// Records without hydrogen atoms as another toolkit writes them: each
// atom's hydrogens come from its type and bonds, a ring nitrogen that the
// types leave open carries one where the ring needs it (indole, pyrazole,
// porphine), and the partial charges are no formal charges.
TEST(MOL2Reader, HeavyAtomFilesOfAnotherToolkit) {
  std::vector<ZQDefaultMol> sources = ReadAll(ReadTestData("obabel-3d/heavy-atoms.smi"), ZQFormatSmiles);
  std::vector<ZQDefaultMol> read = ReadAll(ReadTestData("obabel-3d/heavy-atoms.mol2"), ZQFormatMOL2);
  ASSERT_EQ(sources.size(), 14u);
  ASSERT_EQ(read.size(), sources.size());
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(HeavyAtomSmiles(read[i]), HeavyAtomSmiles(sources[i])) << sources[i].GetTitle();
}

// A ring nitrogen typed N.ar takes a hydrogen where its rings need it for
// six pi electrons (a lactam's NH before a lactim's), and one with three
// bonds a charge only where no Kekule structure exists without: pyrazole, a
// pyridine, 1-methylpyrazole, 1-methylpyridinium, and hypoxanthine, guanine
// and 7-deazapurine as a toolkit writes them without hydrogens.
TEST(MOL2Reader, AromaticNitrogenHydrogensWhereTheRingNeedsThem) {
  const char* const ring5 = "1 1 2 ar\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 1 ar\n";
  const char* const ring6 = "1 1 2 ar\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 6 ar\n6 6 1 ar\n";
  const struct {
    std::string atoms;
    std::string bonds;
    const char* smiles;
  } cases[] = {
      {"1 N1 0 0 0 N.ar\n2 N2 1 0 0 N.ar\n3 C1 2 0 0 C.ar\n4 C2 2 1 0 C.ar\n5 C3 1 1 0 C.ar\n", ring5,
       "c1cn[nH]c1"},
      {"1 N1 0 0 0 N.ar\n2 C1 1 0 0 C.ar\n3 C2 2 0 0 C.ar\n4 C3 2 1 0 C.ar\n5 C4 1 1 0 C.ar\n6 C5 0 1 0 C.ar\n",
       ring6, "c1ccncc1"},
      {"1 N1 0 0 0 N.ar\n2 N2 1 0 0 N.ar\n3 C1 2 0 0 C.ar\n4 C2 2 1 0 C.ar\n5 C3 1 1 0 C.ar\n6 C4 0 2 0 C.3\n",
       std::string(ring5) + "6 1 6 1\n", "Cn1cccn1"},
      {"1 N1 0 0 0 N.ar\n2 C1 1 0 0 C.ar\n3 C2 2 0 0 C.ar\n4 C3 2 1 0 C.ar\n5 C4 1 1 0 C.ar\n6 C5 0 1 0 C.ar\n"
       "7 C6 0 2 0 C.3\n",
       std::string(ring6) + "7 1 7 1\n", "C[n+]1ccccc1"},
      {"1 O 0 0 0 O.2\n2 C 0 0 0 C.ar\n3 N 0 0 0 N.ar\n4 C 0 0 0 C.ar\n5 N 0 0 0 N.ar\n6 C 0 0 0 C.ar\n"
       "7 N 0 0 0 N.ar\n8 C 0 0 0 C.ar\n9 N 0 0 0 N.ar\n10 C 0 0 0 C.ar\n",
       "1 1 2 2\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 6 ar\n6 6 7 ar\n7 7 8 ar\n8 8 9 ar\n9 9 10 ar\n10 10 2 ar\n"
       "11 10 6 ar\n",
       "O=c1[nH]cnc2[nH]cnc12"},
      {"1 N 0 0 0 N.pl3\n2 C 0 0 0 C.ar\n3 N 0 0 0 N.ar\n4 C 0 0 0 C.ar\n5 N 0 0 0 N.ar\n6 C 0 0 0 C.ar\n"
       "7 N 0 0 0 N.ar\n8 C 0 0 0 C.ar\n9 C 0 0 0 C.ar\n10 O 0 0 0 O.2\n11 N 0 0 0 N.ar\n",
       "1 1 2 1\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 6 ar\n6 6 7 ar\n7 7 8 ar\n8 8 9 ar\n9 9 10 2\n10 9 11 ar\n"
       "11 11 2 ar\n12 8 4 ar\n",
       "Nc1nc2[nH]cnc2c(=O)[nH]1"},
      {"1 C 0 0 0 C.ar\n2 N 0 0 0 N.ar\n3 C 0 0 0 C.ar\n4 C 0 0 0 C.ar\n5 C 0 0 0 C.ar\n6 C 0 0 0 C.ar\n"
       "7 N 0 0 0 N.ar\n8 C 0 0 0 C.ar\n9 N 0 0 0 N.ar\n",
       "1 1 2 ar\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 6 ar\n6 6 7 ar\n7 7 8 ar\n8 8 9 ar\n9 9 1 ar\n10 8 4 ar\n",
       "c1ncc2cc[nH]c2n1"},
  };
  for (const auto& c : cases) {
    const int atoms = static_cast<int>(Lines(c.atoms).size());
    const int bonds = static_cast<int>(Lines(c.bonds).size());
    ExpectReadsAs(Record("t", atoms, bonds, c.atoms, c.bonds), c.smiles);
  }
}

// Formal charges a record gives as "charge" attributes of its
// UNITY_ATOM_ATTR section are its charges: a free zinc atom the record does
// not charge stays neutral, and nothing is derived from types beside them.
// Without the section the charge model of types and valences holds, but for
// an atom whose charge is given as zero.
TEST(MOL2Reader, ChargesGivenAsAtomAttributes) {
  // Acetamide's anion (N.am with one hydrogen) and a zinc atom.
  const std::string atoms =
      "1 C1 0 0 0 C.3\n2 C2 1.5 0 0 C.2\n3 O1 2 1 0 O.2\n4 N1 2 -1 0 N.am\n5 ZN 9 9 9 Zn\n"
      "6 H 0 1 0 H\n7 H 0 -1 0 H\n8 H -1 0 0 H\n9 H 3 -1 0 H\n";
  const std::string bonds = "1 1 2 1\n2 2 3 2\n3 2 4 am\n4 1 6 1\n5 1 7 1\n6 1 8 1\n7 4 9 1\n";
  const struct {
    const char* attributes;
    const char* smiles;
  } cases[] = {
      {"@<TRIPOS>UNITY_ATOM_ATTR\n4 1\ncharge -1\n", "CC(=O)[NH-].[Zn]"},
      // Other attributes and blank lines are passed over.
      {"@<TRIPOS>UNITY_ATOM_ATTR\n2 1\nfixed 1\n\n4 1\ncharge -1\n@<TRIPOS>SUBSTRUCTURE\n1 UNL1 1\n",
       "CC(=O)[NH-].[Zn]"},
      {"", "CC(=O)[NH-].[Zn+2]"},
      {"@<TRIPOS>UNITY_ATOM_ATTR\n5 1\ncharge 0\n", "CC(=O)[NH-].[Zn]"},
  };
  for (const auto& c : cases) ExpectReadsAs(Record("t", 9, 7, atoms, bonds) + c.attributes, c.smiles);
}

// A sulfur with four single bonds stays neutral, with or without hydrogen
// atoms, unless two negative oxygens ask for its +2 (a sulfate ester drawn
// with single bonds).
TEST(MOL2Reader, FourSingleBondedSulfur) {
  const char* const sulfurAndOxygens =
      "1 S1 0 0 0 S.3\n2 O1 1.6 0 0 O.3\n3 O2 -1.6 0 0 O.3\n4 O3 0 1.6 0 O.3\n5 O4 0 -1.6 0 O.3\n";
  const char* const sulfurBonds = "1 1 2 1\n2 1 3 1\n3 1 4 1\n4 1 5 1\n";
  const struct {
    std::string atoms;
    std::string bonds;
    const char* smiles;
  } cases[] = {
      {std::string(sulfurAndOxygens) + "6 H1 2.5 0 0 H\n7 H2 -2.5 0 0 H\n8 H3 0 2.5 0 H\n9 H4 0 -2.5 0 H\n",
       std::string(sulfurBonds) + "5 2 6 1\n6 3 7 1\n7 4 8 1\n8 5 9 1\n", "OS(O)(O)O"},
      {std::string(sulfurAndOxygens) + "6 H1 2.5 0 0 H\n7 H2 -2.5 0 0 H\n",
       std::string(sulfurBonds) + "5 2 6 1\n6 3 7 1\n", "O[S+2](O)([O-])[O-]"},
      {"1 S1 0 0 0 S.3\n2 C1 1.8 0 0 C.3\n3 C2 -1.8 0 0 C.3\n4 C3 0 1.8 0 C.3\n5 C4 0 -1.8 0 C.3\n", sulfurBonds,
       "CS(C)(C)C"},
  };
  for (const auto& c : cases) {
    const int atoms = static_cast<int>(Lines(c.atoms).size());
    const int bonds = static_cast<int>(Lines(c.bonds).size());
    ExpectReadsAs(Record("t", atoms, bonds, c.atoms, c.bonds), c.smiles);
  }
}

TEST(MOL2Reader, CutShortAndByteOrderMark) {
  MessageCapture capture;
  const std::string record = Record("one", 1, 0, "1 C1 0 0 0 C.3\n", "");
  std::vector<ZQDefaultMol> mols = ReadAll("\xEF\xBB\xBF" + record + "@<TRIPOS>MOLECULE\ncut\n3 0\n@<TRIPOS>ATOM\n1 C 0 0 0 C.3\n",
                                          ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_STREQ(mols[0].GetTitle(), "one");
  EXPECT_EQ(capture.Take(),
            "Warning: Molecule \"cut\" in Tripos MOL2 format ends after 1 of the 3 atoms its counts line gives; it is "
            "not read.\nWarning: Error reading molecule \"cut\" in Tripos MOL2 format.\n");
  // A huge count reads no more lines than the file has.
  mols = ReadAll("@<TRIPOS>MOLECULE\nbig\n2000000000 1\n@<TRIPOS>ATOM\n1 C 0 0 0 C.3\n", ZQFormatMOL2);
  EXPECT_TRUE(mols.empty());
  EXPECT_EQ(capture.Take(),
            "Warning: Molecule \"big\" in Tripos MOL2 format ends after 1 of the 2000000000 atoms its counts line "
            "gives; it is not read.\nWarning: Error reading molecule \"big\" in Tripos MOL2 format.\n");
}

// A record whose counts line gives no bonds may leave out its empty BOND
// section (as a lone ion is written by a simulation toolkit): it is whole
// once a blank line or another section has ended its atoms' data. Ending
// right after its atoms, or among their charges, it may have been cut short.
TEST(MOL2Reader, RecordWithoutBondsNeedsNoBondSection) {
  const std::string head = "@<TRIPOS>MOLECULE\niodide\n1 0 1 0 0\nSMALL\nUSER_CHARGES\n@<TRIPOS>ATOM\n"
                           "   1    I        0.0000    0.0000    0.0000    I 1 IOD1 -1.0000\n";
  const std::string cut = "Warning: Molecule \"iodide\" in Tripos MOL2 format is cut short before its BOND section; "
                          "it is not read.\nWarning: Error reading molecule \"iodide\" in Tripos MOL2 format.\n";
  const struct {
    std::string text;
    const char* smiles;  // null: refused
    std::string warnings;
  } cases[] = {
      {head + "\n@<TRIPOS>SUBSTRUCTURE\n      1 IOD1        1 RESIDUE", "[I-]", ""},
      {head + "\n", "[I-]", ""},
      {head + "@<TRIPOS>SUBSTRUCTURE\n", "[I-]", ""},
      {head, nullptr, cut},
      {head + "@<TRIPOS>UNITY_ATOM_ATTR\n1 1\ncharge -1\n", nullptr, cut},
      {head + "@<TRIPOS>UNITY_AT", nullptr, cut},
      {"@<TRIPOS>MOLECULE\niodide\n1 1\n@<TRIPOS>ATOM\n1 I 0 0 0 I\n\n@<TRIPOS>SUBSTRUCTURE\n", nullptr,
       "Warning: Molecule \"iodide\" in Tripos MOL2 format ends after 0 of the 1 bonds its counts line gives; it is "
       "not read.\nWarning: Error reading molecule \"iodide\" in Tripos MOL2 format.\n"},
  };
  for (const auto& c : cases) {
    MessageCapture capture;
    const std::vector<ZQDefaultMol> mols = ReadAll(c.text, ZQFormatMOL2);
    EXPECT_EQ(capture.Take(), c.warnings) << c.text;
    ASSERT_EQ(mols.size(), c.smiles ? 1u : 0u) << c.text;
    if (c.smiles) EXPECT_EQ(Canonical(mols[0]), c.smiles) << c.text;
  }
}

// A record with a line that cannot be read, or with other atom or bond
// lines than its counts line gives, is refused with a warning naming it (and
// the line); the next record is read.
TEST(MOL2Reader, DamagedRecordsAreRefused) {
  const std::string co = "1 C1 0 0 0 C.3\n2 O1 1.4 0 0 O.3\n";
  const std::string head = "@<TRIPOS>MOLECULE\nt\n";
  const std::string refused = "; the molecule is not read.\n";
  const struct {
    std::string text;
    std::string warning;
  } cases[] = {
      {Record("t", 2, 1, co, "1 1 999 1\n"), "Line \"1 1 999 1\" of molecule \"t\" in Tripos MOL2 format names an "
                                             "atom that the molecule does not have" + refused},
      {Record("t", 2, 1, co, "1 1 2 9\n"), "Line \"1 1 2 9\" of molecule \"t\" in Tripos MOL2 format has an unknown "
                                           "bond type" + refused},
      {Record("t", 2, 1, co, "1 2 2 1\n"), "Line \"1 2 2 1\" of molecule \"t\" in Tripos MOL2 format bonds an atom "
                                           "to itself" + refused},
      {Record("t", 2, 1, co, "1 1 x2 1\n"), "Line \"1 1 x2 1\" of molecule \"t\" in Tripos MOL2 format is not a "
                                            "bond number, two atom numbers and a bond type" + refused},
      // A bond line without its type, or with its number and first atom
      // run together.
      {Record("t", 2, 1, co, "1 1 2\n"), "Line \"1 1 2\" of molecule \"t\" in Tripos MOL2 format is not a bond "
                                        "number, two atom numbers and a bond type" + refused},
      {Record("t", 2, 1, co, "11 2 1\n"), "Line \"11 2 1\" of molecule \"t\" in Tripos MOL2 format is not a bond "
                                         "number, two atom numbers and a bond type" + refused},
      // Charge attributes that do not read whole or fit no atom.
      {Record("t", 2, 1, co, "1 1 2 1\n") + "@<TRIPOS>UNITY_ATOM_ATTR\n2 1\ncharge x\n",
       "Line \"charge x\" of molecule \"t\" in Tripos MOL2 format is not a charge from -15 to 15" + refused},
      {Record("t", 2, 1, co, "1 1 2 1\n") + "@<TRIPOS>UNITY_ATOM_ATTR\n2 1\ncharge 99\n",
       "Line \"charge 99\" of molecule \"t\" in Tripos MOL2 format is not a charge from -15 to 15" + refused},
      {Record("t", 2, 1, co, "1 1 2 1\n") + "@<TRIPOS>UNITY_ATOM_ATTR\n12 1\ncharge -1\n",
       "Line \"12 1\" of molecule \"t\" in Tripos MOL2 format names an atom that the molecule does not have" +
           refused},
      {Record("t", 2, 1, co, "1 1 2 1\n") + "@<TRIPOS>UNITY_ATOM_ATTR\n2 3\ncharge -1\n",
       "Line \"2 3\" of molecule \"t\" in Tripos MOL2 format announces more attribute lines than follow it" +
           refused},
      {Record("t", 2, 1, co, "1 1 2 1\n") + "@<TRIPOS>UNITY_ATOM_ATTR\n2 0\ncharge -1\n",
       "Line \"charge -1\" of molecule \"t\" in Tripos MOL2 format is not an atom number and a count of "
       "attribute lines" + refused},
      // A bare element symbol leaves a carbon's hydrogens open when the
      // record has no hydrogen atoms.
      {Record("t", 2, 1, "1 C1 0 0 0 C\n2 O1 1.4 0 0 O.3\n", "1 1 2 1\n"),
       "Line \"1 C1 0 0 0 C\" of molecule \"t\" in Tripos MOL2 format has an atom type without the hybridisation "
       "that gives the atom's hydrogens, in a molecule without hydrogen atoms" + refused},
      {Record("t", 2, 1, "1 C1 0 0 0 C.3\n2 O1 abc.defg 0 0 O.3\n", "1 1 2 1\n"),
       "Line \"2 O1 abc.defg 0 0 O.3\" of molecule \"t\" in Tripos MOL2 format is not an atom number, name, three "
       "coordinates and a type" + refused},
      {Record("t", 2, 1, "1 C1 0 0 0 C.3\n2 O1 1.4 0 O.3\n", "1 1 2 1\n"),
       "Line \"2 O1 1.4 0 O.3\" of molecule \"t\" in Tripos MOL2 format is not an atom number, name, three "
       "coordinates and a type" + refused},
      {Record("t", 2, 1, "1 C1 0 0 0 C.3\n2 Q1 1.4 0 0 Qq\n", "1 1 2 1\n"),
       "Line \"2 Q1 1.4 0 0 Qq\" of molecule \"t\" in Tripos MOL2 format has an unknown atom type" + refused},
      {Record("t", 2, 1, "1 C1 0 0 0 C.5\n2 O1 1.4 0 0 O.3\n", "1 1 2 1\n"),
       "Line \"1 C1 0 0 0 C.5\" of molecule \"t\" in Tripos MOL2 format has an unknown atom type" + refused},
      // Five ring carbons typed aromatic, no charge given: no Kekule
      // structure, and no nitrogen to carry a hydrogen.
      {Record("t", 5, 5, "1 C1 0 0 0 C.ar\n2 C2 1 0 0 C.ar\n3 C3 2 0 0 C.ar\n4 C4 2 1 0 C.ar\n5 C5 1 1 0 C.ar\n",
              "1 1 2 ar\n2 2 3 ar\n3 3 4 ar\n4 4 5 ar\n5 5 1 ar\n"),
       "Molecule \"t\" in Tripos MOL2 format has aromatic bonds that no Kekule structure of its atom types fits; "
       "it is not read.\n"},
      {Record("t", 2, 1, "1 C1 nan 0 0 C.3\n2 O1 1.4 0 0 O.3\n", "1 1 2 1\n"),
       "Line \"1 C1 nan 0 0 C.3\" of molecule \"t\" in Tripos MOL2 format is not an atom number, name, three "
       "coordinates and a type" + refused},
      {head + "two one\n@<TRIPOS>ATOM\n" + co, "Line \"two one\" of molecule \"t\" in Tripos MOL2 format is not an "
                                               "atom count and a bond count" + refused},
      {head + "-5 -2\n@<TRIPOS>ATOM\n" + co, "Line \"-5 -2\" of molecule \"t\" in Tripos MOL2 format is not an atom "
                                             "count and a bond count" + refused},
      {Record("t", 3, 1, co, "1 1 2 1\n"),
       "Molecule \"t\" in Tripos MOL2 format ends after 2 of the 3 atoms its counts line gives; it is not read.\n"},
      {Record("t", 1, 0, co, ""),
       "Molecule \"t\" in Tripos MOL2 format has more atom lines than its counts line gives; it is not read.\n"},
      {Record("t", 2, 2, co, "1 1 2 1\n"),
       "Molecule \"t\" in Tripos MOL2 format ends after 1 of the 2 bonds its counts line gives; it is not read.\n"},
      {Record("t", 3, 1, co + "3 C2 2 0 0 C.3\n", "1 1 2 1\n2 2 3 1\n"),
       "Molecule \"t\" in Tripos MOL2 format has more bond lines than its counts line gives; it is not read.\n"},
      {head + "2 1\n@<TRIPOS>BOND\n1 1 2 1\n@<TRIPOS>ATOM\n" + co,
       "Molecule \"t\" in Tripos MOL2 format has its BOND section before its ATOM section; it is not read.\n"},
      {Record("t", 2, 1, co, "1 1 2 1\n") + "@<TRIPOS>ATOM\n" + co,
       "Molecule \"t\" in Tripos MOL2 format has a second ATOM section; it is not read.\n"},
  };
  const std::string next = Record("next", 1, 0, "1 C1 0 0 0 C.3\n", "");
  for (const auto& c : cases) {
    MessageCapture capture;
    const std::vector<ZQDefaultMol> mols = ReadAll(c.text + next, ZQFormatMOL2);
    ASSERT_EQ(mols.size(), 1u) << c.text;
    EXPECT_STREQ(mols[0].GetTitle(), "next");
    EXPECT_EQ(capture.Take(),
              "Warning: " + c.warning + "Warning: Error reading molecule \"t\" in Tripos MOL2 format.\n")
        << c.text;
  }
}

// Text before the first record is reported once and passed over as one
// unreadable record; blank and comment lines are none.
TEST(MOL2Reader, TextBeforeTheFirstRecord) {
  const std::string record = Record("one", 1, 0, "1 C1 0 0 0 C.3\n", "");
  MessageCapture capture;
  std::vector<ZQDefaultMol> mols = ReadAll("# made by hand\n\n" + record, ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(capture.Take(), "");
  mols = ReadAll("no MOL2\nat all\n" + record, ZQFormatMOL2);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_STREQ(mols[0].GetTitle(), "one");
  EXPECT_EQ(capture.Take(),
            "Warning: Text \"no MOL2\" in Tripos MOL2 format is no part of a molecule and is passed over.\n"
            "Warning: Error reading molecule 1 in Tripos MOL2 format.\n");
}

// A section line the format does not have (a misspelled MOLECULE line)
// ends the record in hand, and it and the lines up to the next record are
// reported as a record that is not read; so are atoms before any record.
TEST(MOL2Reader, LinesOfNoRecordAreReported) {
  const std::string misspelled = "@<TRIPOS>MOLECUL\nmeth\n1 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n"
                                 "@<TRIPOS>BOND\n";
  const std::string first = Record("first", 1, 0, "1 C1 0 0 0 C.3\n", "");
  const std::string last = Record("last", 1, 0, "1 N1 0 0 0 N.3\n", "");
  const std::string residue("@<TRIPOS>HEADTAIL\n0 0\n0 0\n@<TRIPOS>RESIDUECONNECT\n1 0 0 0 0 0 0\n");
  const std::string passed = " in Tripos MOL2 format opens no section the format has; it and the lines after it up "
                             "to the next molecule are passed over.\n";
  const struct {
    std::string text;
    std::vector<std::string> titles;
    std::string warnings;
  } cases[] = {
      {misspelled, {}, "Warning: Line \"@<TRIPOS>MOLECUL\"" + passed +
                           "Warning: Error reading molecule 1 in Tripos MOL2 format.\n"},
      {first + misspelled + last, {"first", "last"},
       "Warning: Line \"@<TRIPOS>MOLECUL\"" + passed + "Warning: Error reading molecule 2 in Tripos MOL2 format.\n"},
      {first + "@<TRIPOS>MOLECULX\n" + last, {"first", "last"},
       "Warning: Line \"@<TRIPOS>MOLECULX\"" + passed + "Warning: Error reading molecule 2 in Tripos MOL2 format.\n"},
      // The residue template sections that simulation packages add are
      // passed over.
      {first + residue + last, {"first", "last"}, ""},
      {"@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n" + last, {"last"},
       "Warning: Line \"@<TRIPOS>ATOM\" in Tripos MOL2 format opens a molecule's section before any molecule; it "
       "and the lines after it up to the next molecule are passed over.\nWarning: Error reading molecule 1 in "
       "Tripos MOL2 format.\n"},
  };
  for (const auto& c : cases) {
    MessageCapture capture;
    const std::vector<ZQDefaultMol> mols = ReadAll(c.text, ZQFormatMOL2);
    std::vector<std::string> titles;
    for (const ZQDefaultMol& mol : mols) titles.push_back(mol.GetTitle());
    EXPECT_EQ(titles, c.titles) << c.text;
    EXPECT_EQ(capture.Take(), c.warnings) << c.text;
  }
}

// Records written by this writer, cut at every byte: each molecule read is
// the whole record's, never what is left of a record cut short, and a cut
// record is reported. Among them salts without bonds, whose charges come
// after their atoms (a hydroxide cut before its charge reads as water), and
// aromatic bonds ("ar" cut to "a").
TEST(MOL2Reader, RecordsCutAnywhereAreReadWholeOrRefused) {
  for (unsigned format : {ZQFormatMOL2, ZQFormatMOL2H}) {
    std::string text;
    std::vector<std::string> whole;
    for (const char* smiles : {"C[NH3+]", "[Na+].[Cl-]", "[Na+].[OH-]", "c1ccccc1C(=O)[O-]"}) {
      ZQDefaultMol mol = vk_test_support::MolFromSmiles(smiles);
      mol.SetTitle(smiles);
      text += Write(mol, format);
      const std::vector<ZQDefaultMol> back = ReadAll(text, ZQFormatMOL2);
      ASSERT_EQ(back.size(), whole.size() + 1) << smiles;
      whole.push_back(Canonical(back.back()));
    }
    for (size_t cut = 1; cut < text.size(); ++cut) {
      MessageCapture capture;
      const std::vector<ZQDefaultMol> mols = ReadAll(text.substr(0, cut), ZQFormatMOL2);
      const std::string warnings = capture.Take();
      ASSERT_LE(mols.size(), whole.size());
      for (size_t i = 0; i < mols.size(); ++i) EXPECT_EQ(Canonical(mols[i]), whole[i]) << text.substr(0, cut);
      // Without a warning, every record begun was read.
      if (warnings.empty()) {
        size_t records = 0;
        for (size_t at = text.find("@<TRIPOS>MOLECULE"); at < cut; at = text.find("@<TRIPOS>MOLECULE", at + 1))
          ++records;
        EXPECT_EQ(mols.size(), records) << text.substr(0, cut);
      }
    }
  }
}

TEST(MOL2Writer, SmallMoleculeLines) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "CO"));
  mol.SetTitle("metha\nnol");
  ZQDefaultMol copy = mol;
  EXPECT_EQ(Write(copy, ZQFormatMOL2),
            "@<TRIPOS>MOLECULE\n"
            "metha nol\n"
            "    2     1     0     0     0\n"
            "SMALL\n"
            "NO_CHARGES\n"
            "\n"
            "@<TRIPOS>ATOM\n"
            "      1 C1          0.0000    0.0000    0.0000 C.3       1 <0>         0.0000\n"
            "      2 O1          0.0000    0.0000    0.0000 O.3       1 <0>         0.0000\n"
            "@<TRIPOS>BOND\n"
            "     1    1    2 1\n");
  copy = mol;
  const std::vector<std::string> lines = Lines(Write(copy, ZQFormatMOL2, 0x402f));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[2], "    2     1     1     0     0");
  EXPECT_EQ(lines[11], "@<TRIPOS>SUBSTRUCTURE");
  EXPECT_EQ(lines[12], "     1 <0>         1 GROUP 0 A     ****");

  // Format 8 writes the implicit hydrogens as atoms at their parents.
  copy = mol;
  const std::vector<std::string> h = Lines(Write(copy, ZQFormatMOL2H));
  ASSERT_EQ(h.size(), 19u);
  EXPECT_EQ(h[2], "    6     5     0     0     0");
  EXPECT_EQ(h[9], "      3 H           0.0000    0.0000    0.0000 H         1 <0>         0.0000");
  EXPECT_EQ(h[12], "      6 H           0.0000    0.0000    0.0000 H         1 <0>         0.0000");
  EXPECT_EQ(h[14], "     1    1    2 1");
  EXPECT_EQ(h[15], "     2    1    3 1");
  EXPECT_EQ(h[18], "     5    2    6 1");
  // Read back, the hydrogens are atoms of the same molecule.
  const std::vector<ZQDefaultMol> back = ReadAll(Write(copy, ZQFormatMOL2H), ZQFormatMOL2);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].AtomCount(), 6u);
  EXPECT_EQ(Canonical(back[0]), "CO");
}

// Heavy-atom elements in atom order and the bonds between heavy atoms as
// atom position pairs.
std::pair<std::vector<unsigned>, std::set<std::pair<unsigned, unsigned>>> Graph(const ZQMolBase& mol) {
  std::vector<unsigned> elements;
  std::map<const ZQAtomBase*, unsigned> position;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    position[&*a] = static_cast<unsigned>(elements.size());
    elements.push_back(a->GetAtomicNumber());
  }
  std::set<std::pair<unsigned, unsigned>> bonds;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetBeginAtom()->IsElementH() || b->GetEndAtom()->IsElementH()) continue;
    const unsigned x = position[b->GetBeginAtom()], y = position[b->GetEndAtom()];
    bonds.insert({std::min(x, y), std::max(x, y)});
  }
  elements.erase(std::remove(elements.begin(), elements.end(), 1u), elements.end());
  return {elements, bonds};
}

// Hydrogens written for a heavy-atom 3D molecule are placed at bond length
// from their heavy atoms, on the side away from its other neighbours:
// stacked on their heavy atoms, they would leave no configuration to read.
TEST(MOL2Writer, HydrogensOfA3DMoleculeArePlaced) {
  const std::string sd =
      "butan-2-ol\n     RDKit          3D\n\n"
      "  5  4  0  0  0  0  0  0  0  0999 V2000\n"
      "   -1.3939   -0.5571   -0.0696 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -0.5746    0.2918    0.8660 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -0.7342    1.6150    0.4798 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    0.8725   -0.1397    0.8450 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.4412   -0.0000   -0.5568 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  2  1  1  0\n  2  3  1  0\n  2  4  1  0\n  4  5  1  0\nM  END\n$$$$\n";
  std::vector<ZQDefaultMol> mols = ReadAll(sd, ZQFormatSDF);
  ASSERT_EQ(mols.size(), 1u);
  const std::vector<ZQDefaultMol> back = ReadAll(Write(mols[0], ZQFormatMOL2H), ZQFormatMOL2);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0].AtomCount(), 15u);
  unsigned hydrogens = 0;
  for (AtomIter a(back[0].IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetAtomicNumber() != 1) continue;
    ++hydrogens;
    ZQAtomBase* heavy = AtomIter(a->IterNbrs()).Target();
    double h[3], c[3], centroid[3] = {0, 0, 0};
    back[0].GetCoords(a.Target(), h);
    back[0].GetCoords(heavy, c);
    unsigned others = 0;
    for (AtomIter n(heavy->IterNbrs()); !n.AtEnd(); ++n) {
      if (n.Target() == a.Target()) continue;
      double p[3];
      back[0].GetCoords(n.Target(), p);
      for (int k = 0; k < 3; ++k) centroid[k] += p[k];
      ++others;
    }
    double length = 0, side = 0;
    for (int k = 0; k < 3; ++k) {
      length += (h[k] - c[k]) * (h[k] - c[k]);
      side += (h[k] - c[k]) * (centroid[k] / others - c[k]);
    }
    EXPECT_GT(std::sqrt(length), 0.9) << hydrogens;
    EXPECT_LT(std::sqrt(length), 1.2) << hydrogens;
    EXPECT_LT(side, 0.0) << hydrogens;
  }
  EXPECT_EQ(hydrogens, 10u);
}

// Formal charges are written as atom attributes, which readers take as the
// record's charges: types alone leave a nitro or carboxylate oxygen, or an
// ammonium nitrogen, for the reader to guess.
TEST(MOL2Writer, FormalChargesAreWrittenAsAtomAttributes) {
  const struct {
    const char* smiles;
    const char* attributes;  // the section, empty when there is none
  } cases[] = {
      {"C[N+](=O)[O-]", "@<TRIPOS>UNITY_ATOM_ATTR\n2 1\ncharge 1\n4 1\ncharge -1\n"},
      {"CC(=O)[O-]", "@<TRIPOS>UNITY_ATOM_ATTR\n4 1\ncharge -1\n"},
      {"C[NH3+]", "@<TRIPOS>UNITY_ATOM_ATTR\n2 1\ncharge 1\n"},
      {"CCO", ""},
      // A lone neutral atom is said to be neutral: one without a charge
      // reads as its ion.
      {"[Fe]", "@<TRIPOS>UNITY_ATOM_ATTR\n1 1\ncharge 0\n"},
      {"[Na].[Cu]", "@<TRIPOS>UNITY_ATOM_ATTR\n1 1\ncharge 0\n2 1\ncharge 0\n"},
      {"[Zn+2].[Cl-].[Cl-]", "@<TRIPOS>UNITY_ATOM_ATTR\n1 1\ncharge 2\n2 1\ncharge -1\n3 1\ncharge -1\n"},
  };
  for (const auto& c : cases) {
    ZQDefaultMol mol = vk_test_support::MolFromSmiles(c.smiles);
    const std::string text = Write(mol, ZQFormatMOL2);
    const size_t start = text.find("@<TRIPOS>UNITY_ATOM_ATTR");
    const size_t end = text.find("@<TRIPOS>BOND");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(start == std::string::npos ? std::string() : text.substr(start, end - start), c.attributes) << c.smiles;
    std::vector<ZQDefaultMol> back = ReadAll(text, ZQFormatMOL2);
    ASSERT_EQ(back.size(), 1u);
    ZQDefaultMol expected = vk_test_support::MolFromSmiles(c.smiles);
    EXPECT_EQ(HeavyAtomSmiles(back[0]), HeavyAtomSmiles(expected)) << c.smiles;
    int charge = 0;
    for (AtomIter a(back[0].IterAtoms()); !a.AtEnd(); ++a) charge += a->GetFormalCharge();
    int want = 0;
    for (AtomIter a(expected.IterAtoms()); !a.AtEnd(); ++a) want += a->GetFormalCharge();
    EXPECT_EQ(charge, want) << c.smiles;
  }
}

TEST(MOL2Writer, ResidueRunsOfProteins) {
  for (const char* file : {"other-formats/5dpv.pdb", "other-formats/5dt0.pdb", "other-formats/6c83.pdb"}) {
    std::vector<ZQDefaultMol> mols = ReadAll(ReadTestData(file), ZQFormatPDB);
    ASSERT_FALSE(mols.empty()) << file;
    ZQDefaultMol& mol = mols[0];
    // Runs of consecutive atoms in one residue, counted from the records.
    int runs = 0;
    const ZQResidue* last = nullptr;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      const ZQResidue& r = ZQResidueOfAtom(*a);
      if (!last || !ZQResiduesMatch(r, *last)) ++runs;
      last = &r;
    }
    ZQDefaultMol copy = mol;
    const std::string text = Write(copy, ZQFormatMOL2, 0x4007);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[3], "PROTEIN") << file;
    size_t at = text.find("@<TRIPOS>SUBSTRUCTURE\n");
    ASSERT_NE(at, std::string::npos) << file;
    const std::vector<std::string> subs = Lines(text.substr(at));
    EXPECT_EQ(static_cast<int>(subs.size()) - 1, runs) << file;
    int residues = 0, groups = 0;
    for (size_t i = 1; i < subs.size(); ++i) {
      residues += subs[i].find(" RESIDUE 1 ") != std::string::npos;
      groups += subs[i].find(" GROUP   0 ") != std::string::npos;
    }
    EXPECT_EQ(residues + groups, runs) << file;
    EXPECT_GT(residues, 0) << file;
    const std::vector<ZQDefaultMol> back = ReadAll(text, ZQFormatMOL2);
    ASSERT_EQ(back.size(), 1u) << file;
    EXPECT_EQ(Graph(back[0]), Graph(mol)) << file;
  }
}

}  // namespace

namespace {

// Canonical SMILES of every molecule of a file, and of the same molecules
// written as MOL2 in the given format and read back.
struct RoundTrip {
  size_t total = 0;
  std::vector<std::pair<std::string, std::string>> changed;
};

// Whether the molecule holds what Tripos types cannot carry: an element
// without a type of its own, a formal charge on an element other than C, N,
// O and S, formal charges that its valences do not imply (hypervalent or
// radical centres), or fewer hydrogens than its atoms' default valences give.
bool BeyondTriposTypes(const ZQMolBase& mol) {
  ZQDefaultMol copy;
  copy.CopyFrom(mol);
  ZQFormalChargesFromValence(copy);
  for (AtomIter a(mol.IterAtoms()), b(copy.IterAtoms()); !a.AtEnd(); ++a, ++b) {
    if (ZQTriposTypeCode(*a) == 0) return true;
    const unsigned z = a->GetAtomicNumber();
    if (a->GetFormalCharge() != 0 && z != 6 && z != 7 && z != 8 && z != 16) return true;
    if (a->GetFormalCharge() != b->GetFormalCharge()) return true;
    const unsigned h = b->GetImplicitHCount();
    ZQSetDefaultImplicitHCount(&*b);
    if (b->GetImplicitHCount() != h) return true;
  }
  return false;
}

RoundTrip MOL2RoundTrip(const std::string& data, unsigned inFormat, unsigned outFormat) {
  RoundTrip result;
  zqmolistream in;
  EXPECT_TRUE(in.openstring(data));
  EXPECT_TRUE(in.SetFormat(inFormat));
  ZQDefaultMol mol;
  while (ZQStreamReadMol(in, mol)) {
    ++result.total;
    const std::string before = Canonical(mol);
    const std::string text = Write(mol, outFormat);
    const std::vector<ZQDefaultMol> back = ReadAll(text, ZQFormatMOL2);
    const std::string after = back.size() == 1 ? Canonical(back[0]) : "<" + std::to_string(back.size()) + ">";
    if (before != after) result.changed.push_back({before, after});
    if (before != after) {
      EXPECT_TRUE(BeyondTriposTypes(mol)) << before << " -> " << after;
    }
  }
  return result;
}

// Every molecule that does not come back the same carries charges or
// hydrogens that Tripos types cannot hold.
TEST(MOL2RoundTrip, ChangesOnlyWhatTypesCannotCarry) {
  const std::pair<const char*, unsigned> runs[] = {
      {"misc-sdf.smi", ZQFormatMOL2H}, {"rdkit-misc.smi", ZQFormatMOL2}};
  for (const auto& [file, format] : runs) {
    const RoundTrip r = MOL2RoundTrip(ReadTestData(file), ZQFormatSmiles, format);
    EXPECT_LT(r.changed.size() * 20, r.total) << file;
  }
  const RoundTrip sd = MOL2RoundTrip(ReadTestData("sdf/rdkit-data/cdk2.sdf"), ZQFormatSDF, ZQFormatMOL2);
  EXPECT_EQ(sd.changed.size(), 0u);
}

// The rates over every bundled molecule (run by hand: it takes minutes).
TEST(MOL2RoundTrip, DISABLED_Measure) {
  const std::pair<const char*, unsigned> files[] = {
      {"rdkit-ligands.smi", ZQFormatSmiles}, {"misc-sdf.smi", ZQFormatSmiles}, {"nci5k.smi", ZQFormatSmiles},
      {"wehi10k.smi", ZQFormatSmiles}, {"rdkit-misc.smi", ZQFormatSmiles}, {"sdf/rdkit-data/bzr.sdf", ZQFormatSDF},
      {"sdf/rdkit-data/cdk2.sdf", ZQFormatSDF}, {"sdf/rdkit-data/egfr.sdf", ZQFormatSDF},
      {"sdf/rdkit-data/first_200.props.sdf", ZQFormatSDF}, {"sdf/r-cran-rcdk/kegg.sdf", ZQFormatSDF},
      {"sdf/r-cran-rcdk/dhfr00008.sdf", ZQFormatSDF}, {"sdf/r-cran-rcdk/alanine.sdf", ZQFormatSDF},
      {"sdf/chemtool/sample.sdf", ZQFormatSDF}};
  for (const auto& [file, inFormat] : files) {
    for (unsigned format : {ZQFormatMOL2, ZQFormatMOL2H}) {
      const RoundTrip r = MOL2RoundTrip(ReadTestData(file), inFormat, format);
      std::printf("%s format %u: %zu of %zu\n", file, format, r.total - r.changed.size(), r.total);
      for (size_t i = 0; i < r.changed.size() && i < 12; ++i)
        std::printf("  %s -> %s\n", r.changed[i].first.c_str(), r.changed[i].second.c_str());
    }
  }
}

}  // namespace
