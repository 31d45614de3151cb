#include "chem/perceive/aromaticity.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/property_tags.h"
#include "chem/perceive/ring_perception.h"
#include "chem/perceive/perceive_support.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::Read;

struct Model {
  const char* name;
  const unsigned char* table;
};
const Model kModels[] = {{"Default", ZQAromaticModelDefault},
                         {"Alternate", ZQAromaticModelAlternate},
                         {"CarbonNitrogen", ZQAromaticModelCarbonNitrogen},
                         {"FiveSix", ZQAromaticModelFiveSixRing},
                         {"NOxide", ZQAromaticModelNOxide}};

// Aromatic marks of the atoms, 'a' or '-', after perception of the Kekulé
// form read from SMILES.
std::string Perceive(const std::string& smiles, const unsigned char* model, unsigned largest = 0,
                     bool repeat = false) {
  auto mol = Read(smiles);
  ZQClearAromaticMarks(*mol);
  ZQMarkAromaticAtomsAndBonds(*mol, model, true, largest, repeat);
  std::string marks;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol->IterAtoms()); !a.AtEnd(); ++a)
    marks += a->IsAromatic() ? 'a' : '-';
  return marks;
}

TEST(Aromaticity, ModelTablesWhole) {
  // class:                         0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15
  //                               16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 --
  const unsigned char alternate[32] = {3, 1, 1, 0, 1, 2, 1, 0, 1, 2, 1, 1, 2, 1, 2, 1,
                                       2, 1, 2, 1, 2, 1, 1, 2, 1, 3, 2, 1, 3, 3, 2, 0};
  const unsigned char def[32] = {3, 1, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 2, 1, 2, 1,
                                 2, 1, 2, 1, 2, 1, 0, 2, 1, 3, 2, 1, 2, 1, 2, 0};
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(ZQAromaticModelAlternate[i], alternate[i]) << i;
    EXPECT_EQ(ZQAromaticModelDefault[i], def[i]) << i;
    const bool cn = i == 1 || i == 8 || i == 13;
    EXPECT_EQ(ZQAromaticModelCarbonNitrogen[i], i == 31 ? 0 : cn ? 1 : 3) << i;
    const bool fs2 = i == 9 || i == 12 || i == 14 || i == 16;
    EXPECT_EQ(ZQAromaticModelFiveSixRing[i], i == 31 ? 0 : cn ? 1 : fs2 ? 2 : 3) << i;
    EXPECT_EQ(ZQAromaticModelNOxide[i], i == 31 ? 0 : (cn || i == 10) ? 1 : 3) << i;
  }
}

TEST(Aromaticity, AtomClasses) {
  const struct {
    const char* smiles;
    unsigned atom;
    unsigned cls;
  } cases[] = {
      {"C1=CC=CC=C1", 0, 1},       {"C=C1C=CC=C1", 1, 2},      {"O=C1C=CC=C1", 1, 3},
      {"[CH-]1C=CC=C1", 0, 5},     {"[C-]1=CC=CC=C1", 0, 4},   {"[CH+]1C=CC=CC=C1", 0, 7},
      {"[C+]1=CC=CC=C1", 0, 6},    {"N1=CC=CC=C1", 0, 8},      {"N1C=CC=C1", 0, 9},
      {"O=N1=CC=CC=C1", 1, 10},    {"[O-][N+]1=CC=CC=C1", 1, 13},
      {"O=[N+]1C=CC=C1", 1, 11},   {"[N-]1C=CC=C1", 0, 12},    {"O1C=CC=C1", 0, 14},
      {"[O+]1=CC=CC=C1", 0, 15},   {"S1C=CC=C1", 0, 16},       {"[S+]1=CC=CC=C1", 0, 17},
      {"O=S1C=CC=C1", 1, 18},      {"P1=CC=CC=C1", 0, 19},     {"P1C=CC=C1", 0, 20},
      {"O=P1=CC=CC=C1", 1, 21},    {"O=[P+]1C=CC=C1", 1, 22},  {"[P-]1C=CC=C1", 0, 23},
      {"C[P+]1=CC=CC=C1", 1, 24},  {"[Se]1C=CC=C1", 0, 26},    {"[Se+]1=CC=CC=C1", 0, 27},
      {"[Te]1C=CC=C1", 0, 28},     {"[Te+]1=CC=CC=C1", 0, 29}, {"C[As]1C=CC=C1", 1, 30},
      {"C1CCCCC1", 0, 0},          {"CC", 0, 0},               {"O=N1(=O)C=CC=C1", 1, 0},
  };
  for (const auto& c : cases) {
    auto mol = Read(c.smiles);
    EXPECT_EQ(ZQAromaticAtomClass(AtomAt(*mol, c.atom)), c.cls) << c.smiles;
  }
}

TEST(Aromaticity, RingsUnderEachModel) {
  const struct {
    const char* smiles;
    const char* expected[5];  // Default, Alternate, CarbonNitrogen, FiveSix, NOxide
  } cases[] = {
      {"C1=CC=CC=C1", {"aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa"}},
      {"N1C=CC=C1", {"aaaaa", "aaaaa", "-----", "aaaaa", "-----"}},
      {"O1C=CC=C1", {"aaaaa", "aaaaa", "-----", "aaaaa", "-----"}},
      {"S1C=CC=C1", {"aaaaa", "aaaaa", "-----", "aaaaa", "-----"}},
      {"[Te]1C=CC=C1", {"aaaaa", "-----", "-----", "-----", "-----"}},
      {"O=C1NC=CC=C1", {"-aaaaaa", "-aaaaaa", "-------", "-------", "-------"}},
      {"O=C1C=CC(=O)C=C1", {"--------", "--------", "--------", "--------", "--------"}},
      {"[CH-]1C=CC=C1", {"aaaaa", "aaaaa", "-----", "-----", "-----"}},
      {"N1=CC=CC=C1", {"aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa", "aaaaaa"}},
      {"C1CC=CC=C1", {"------", "------", "------", "------", "------"}},
  };
  for (const auto& c : cases)
    for (int m = 0; m < 5; ++m)
      EXPECT_EQ(Perceive(c.smiles, kModels[m].table), c.expected[m])
          << c.smiles << " " << kModels[m].name;
}

TEST(Aromaticity, LargestRingSize) {
  // Tropylium: aromatic only when rings of seven atoms are searched.
  EXPECT_EQ(Perceive("[CH+]1C=CC=CC=C1", ZQAromaticModelDefault, 0), "aaaaaaa");
  EXPECT_EQ(Perceive("[CH+]1C=CC=CC=C1", ZQAromaticModelDefault, 7), "aaaaaaa");
  EXPECT_EQ(Perceive("[CH+]1C=CC=CC=C1", ZQAromaticModelDefault, 6), "-------");
  // Naphthalene is found ring by ring with a largest ring of 6.
  EXPECT_EQ(Perceive("C1=CC=C2C=CC=CC2=C1", ZQAromaticModelDefault, 6), "aaaaaaaaaa");
  // Azulene: the 5- and 7-rings are 6 and 6 electrons only along the
  // ten-atom perimeter... each ring alone sums to 4n+2 only when the fused
  // bond's electrons count once, so it needs the extension search.
  EXPECT_EQ(Perceive("C1=CC2=CC=CC=CC2=C1", ZQAromaticModelDefault, 0), "aaaaaaaaaa");
}

TEST(Aromaticity, PruningAndExclusion) {
  // An sp3 ring atom excludes every ring through it.
  EXPECT_EQ(Perceive("C1=CC=CCC=C1", ZQAromaticModelDefault), "-------");
  // Fused to benzene, the excluded ring leaves the benzene aromatic.
  EXPECT_EQ(Perceive("C1=CC=C2CCCC2=C1", ZQAromaticModelDefault), "aaaa---aa");
}

TEST(Aromaticity, StoredModelAndClear) {
  auto mol = Read("C1=CC=CN1");
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, true, 0, false);
  EXPECT_TRUE(mol->TestFlags(ZQMolFlagAromaticity));
  EXPECT_EQ(*mol->GetData<const unsigned char*>(ZQTagAromaticModel), ZQAromaticModelDefault);
  EXPECT_TRUE(AtomAt(*mol, 4)->IsAromatic());
  // The same model again does nothing, even over hand-changed marks.
  AtomAt(*mol, 0)->SetAromatic(false);
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, true, 0, false);
  EXPECT_FALSE(AtomAt(*mol, 0)->IsAromatic());
  // Another model recomputes.
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelCarbonNitrogen, true, 0, false);
  EXPECT_FALSE(AtomAt(*mol, 4)->IsAromatic());
  // Chirality depends on the marks.
  mol->SetFlags(ZQMolFlagChirality, true);
  ZQClearAromaticMarks(*mol);
  EXPECT_EQ(*mol->GetData<const unsigned char*>(ZQTagAromaticModel), nullptr);
  EXPECT_TRUE(mol->TestFlags(ZQMolFlagAromaticity));
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelCarbonNitrogen, true, 0, false);
  EXPECT_FALSE(mol->TestFlags(ZQMolFlagChirality));
  EXPECT_FALSE(AtomAt(*mol, 0)->IsAromatic());
  ZQClearAromaticMarks(*mol);
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, true, 0, false);
  EXPECT_TRUE(AtomAt(*mol, 0)->IsAromatic());
}

TEST(Aromaticity, AddOnlyMarksAndEmptyMolecule) {
  auto mol = Read("C1CCCCC1");
  AtomAt(*mol, 0)->SetAromatic(true);
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, false, 0, false);
  EXPECT_TRUE(AtomAt(*mol, 0)->IsAromatic());
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelAlternate, true, 0, false);
  EXPECT_FALSE(AtomAt(*mol, 0)->IsAromatic());

  ZQDefaultMol empty;
  ZQMarkAromaticAtomsAndBonds(empty, ZQAromaticModelDefault, true, 0, false);
  EXPECT_TRUE(empty.TestFlags(ZQMolFlagAromaticity));
  EXPECT_EQ(*empty.GetData<const unsigned char*>(ZQTagAromaticModel), ZQAromaticModelDefault);
}

TEST(Aromaticity, RepeatDropsAtomsWithOutsideDoubleBonds) {
  // With the five/six model's repeat test the fused system settles.
  EXPECT_EQ(Perceive("c1ccc2[nH]ccc2c1", ZQAromaticModelFiveSixRing, 6, true), "aaaaaaaaa");
}

// A long aromatic ring and a pathological ladder finish.
TEST(Aromaticity, LargeAndPathologicalInputs) {
  const unsigned n = 100002;  // 4n + 2 electrons
  auto ring = Read("c1" + std::string(n - 2, 'c') + "c1");
  ZQMarkAromaticAtomsAndBonds(*ring, ZQAromaticModelDefault, true, 0, false);
  EXPECT_TRUE(AtomAt(*ring, 5)->IsAromatic());

  std::string ladder = "C1";
  for (int i = 0; i < 30; ++i) ladder += "[CH+]2[CH+][CH+]2";
  ladder += "C1";
  ZQDefaultMol mol;
  ZQReadSmilesString(mol, ladder);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  SUCCEED();
}

}  // namespace

namespace {

using namespace ROVeza;

// A ladder of 2n cationic ring carbons (no pi electrons each): no cycle
// sums to 4n + 2, and the number of simple paths grows exponentially.
std::string CationLadder(int n) {
  std::string top, bottom;
  for (int i = 0; i < n; ++i) {
    const bool end = i == 0 || i == n - 1;
    const std::string atom = end ? "[CH+]" : "[C+]";
    const std::string ring = i < n - 1 ? "%" + std::to_string(10 + i) : "";
    top += atom + ring;
    bottom = atom + ring + bottom;
  }
  // The last rung is the bond between the two halves of the path.
  return top + bottom;
}

TEST(Aromaticity, ExtensionSearchBudget) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, CationLadder(40) + " ladder"));
  MessageCapture capture;
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  EXPECT_EQ(capture.Take(),
            "Warning: Aromaticity search limit reached for molecule \"ladder\"; the remaining "
            "rings are taken as not aromatic.\n");
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    EXPECT_FALSE(a->IsAromatic());
  // Below the budget nothing is reported.
  ZQDefaultMol small;
  ASSERT_TRUE(ZQReadSmilesString(small, CationLadder(4)));
  ZQMarkAromaticAtomsAndBonds(small, ZQAromaticModelDefault, true, 0, false);
  EXPECT_EQ(capture.Take(), "");
}

}  // namespace
