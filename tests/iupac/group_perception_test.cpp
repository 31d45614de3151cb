// Characteristic-group perception over small parts read from SMILES: the
// first-pass codes, the refinement passes and the words they fill.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "group_support.h"
#include "iupac/group_tables.h"
#include "system/error_handler.h"
#include "support/test_data.h"

namespace {

using iupac_test::Perceive;
using ZQIUPAC::AtomRecord;

// Expected words 3 to 6 of one atom.
struct Words {
  unsigned atom;
  int final;
  int pass1;
  int pass2;
  int pass3;
};

struct WordsCase {
  const char* smiles;
  std::vector<Words> atoms;
};

void ExpectWords(const WordsCase& c) {
  const auto part = Perceive(c.smiles);
  for (const Words& w : c.atoms) {
    const AtomRecord& r = part.Record(w.atom);
    EXPECT_EQ(r.finalCode, w.final) << c.smiles << " atom " << w.atom << " word 3";
    EXPECT_EQ(r.pass1Code, w.pass1) << c.smiles << " atom " << w.atom << " word 4";
    EXPECT_EQ(r.pass2Code, w.pass2) << c.smiles << " atom " << w.atom << " word 5";
    EXPECT_EQ(r.pass3Code, w.pass3) << c.smiles << " atom " << w.atom << " word 6";
  }
}

TEST(GroupPerception, CodesOfEveryPassGoToTheirWords) {
  const WordsCase cases[] = {
      // Isocyanate: the carbon is refined in pass 2, nitrogen and oxygen in
      // pass 3 by the carbon's pass-2 code.
      {"O=C=NC", {{0, 1017, 46, 46, 1017}, {1, 343, 13, 343, 343}, {2, 1016, 28, 28, 1016},
                  {3, 11, 11, 11, 11}}},
      // Azide: the terminal and central nitrogens recognise each other in
      // pass 2; the inner nitrogen sees the central one's pass-2 code.
      {"CN=[N+]=[N-]", {{1, 961, 27, 27, 961}, {2, 639, 32, 639, 639}, {3, 617, 22, 617, 617}}},
      // Counts are exact: two hydroxy groups on boron make a boronic acid,
      // three match no rule.
      {"CB(O)O", {{1, 334, 7, 334, 334}, {2, 47, 47, 47, 47}}},
      {"B(O)(O)O", {{0, 7, 7, 7, 7}}},
      // Carboxylic acid, alcohol, guanidine.
      {"CC(=O)O", {{1, 403, 17, 403, 403}, {2, 46, 46, 46, 46}, {3, 48, 48, 48, 48}}},
      {"CCO", {{2, 48, 48, 48, 48}}},
      {"NC(N)=N", {{1, 609, 17, 609, 609}, {3, 20, 20, 20, 20}}},
      // Ring atoms get 0 and keep it; their carbonyl oxygen still gets 46.
      {"O=C1CCCCC1", {{0, 46, 46, 46, 46}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}},
      // Ketone oxime: the nitrogen is refined by its hydroxy neighbour.
      {"CC(C)=NO", {{3, 623, 28, 623, 623}, {4, 47, 47, 47, 47}}},
      // Thio-, seleno- and telluro- carbamic O-acids: each its own codes.
      {"CNC(=S)O", {{2, 467, 17, 467, 467}}},
      {"CNC(=[Se])O", {{2, 499, 17, 499, 499}}},
      {"CNC(=[Te])O", {{2, 531, 17, 531, 531}, {3, 254, 254, 254, 254}}},
  };
  for (const WordsCase& c : cases) ExpectWords(c);
}

TEST(GroupPerception, AtomsOutsideEveryListGetTheDefaultCodes) {
  struct Case {
    const char* smiles;
    unsigned atom;
    int code;
  };
  const Case cases[] = {
      {"[Na]", 0, 322},         // no list: neutral
      {"[Fe+2]", 0, 321},       // no list: charged
      {"C[B](C)(C)C", 1, 322},  // boron matching none of its entries
      {"CC(C)(C)C", 1, 0},      // carbon matching none of its entries
      {"[ClH3]", 0, 0},         // halogen of valence 3 without bonds
      {"C[SH2]C", 1, 131},      // sulfur of valence 4 with two bonds
      {"[H]C", 0, 1},           // a hydrogen atom
      {"[H]OC", 1, 54},         // an explicit hydrogen counts as a bond
      {"OC", 0, 48},
      {"CP(C)(C)(C)C", 1, 111},
  };
  for (const Case& c : cases) {
    const auto part = Perceive(c.smiles);
    EXPECT_EQ(part.Record(c.atom).pass1Code, c.code) << c.smiles;
    EXPECT_EQ(part.Record(c.atom).finalCode, c.code) << c.smiles;
  }
}

TEST(GroupPerception, DummyAtomIsAPrefixOnlyWithoutAnEntryMapNumber) {
  const auto plain = Perceive("*C");
  EXPECT_EQ(plain.Record(0).pass1Code, 323);
  EXPECT_EQ(plain.Record(0).finalCode, 323);

  const auto mapped = Perceive("C[*:3]");
  EXPECT_EQ(mapped.Record(1).savedMapNumber, 3u);
  EXPECT_EQ(mapped.Record(1).pass1Code, 0);
  // Binding left every atom's index as its map number.
  EXPECT_EQ(mapped.Atom(0)->GetMapNumber(), 0u);
  EXPECT_EQ(mapped.Atom(1)->GetMapNumber(), 1u);

  // A charged dummy atom is still a prefix: charge is not looked at.
  EXPECT_EQ(Perceive("C[*-]").Record(1).pass1Code, 323);
  // In a ring a dummy atom is nothing.
  EXPECT_EQ(Perceive("C1CC*1").Record(3).pass1Code, 0);
}

TEST(GroupPerception, HasDoubleBondToCarbon) {
  const auto part = Perceive("C=NN=O");
  EXPECT_TRUE(ZQIUPAC::HasDoubleBondToCarbon(part.Atom(1)));
  EXPECT_FALSE(ZQIUPAC::HasDoubleBondToCarbon(part.Atom(2)));
  EXPECT_FALSE(ZQIUPAC::HasDoubleBondToCarbon(part.Atom(3)));
}

// The rule lists evaluated on neighbour counts given directly.
class RefineTest : public ::testing::Test {
 protected:
  void SetCount(int code, std::uint8_t n) { m_counts[code] = n; }
  int Refine(int pass, int code) const {
    ZQIUPAC::GroupNeighbourView view;
    view.counts = m_counts;
    view.doublePartnerCode = doublePartner;
    view.triplePartnerCode = triplePartner;
    view.doubleBondToCarbon = doubleBondToCarbon;
    return ZQIUPAC::RefineGroupCode(pass, code, view);
  }

  int doublePartner = -1;
  int triplePartner = -1;
  bool doubleBondToCarbon = false;

 private:
  std::array<std::uint8_t, ZQIUPAC::kGroupCodeLimit> m_counts{};
};

TEST_F(RefineTest, FirstRuleThatHoldsDecides) {
  SetCount(47, 1);
  SetCount(116, 1);
  EXPECT_EQ(Refine(2, 5), 324);
}

TEST_F(RefineTest, BracketedListWithoutElseLeavesTheCode) {
  SetCount(45, 1);
  SetCount(49, 1);
  EXPECT_EQ(Refine(2, 30), 30);
  SetCount(49, 0);
  EXPECT_EQ(Refine(2, 30), 638);
}

TEST_F(RefineTest, NestedTestsAndHasDoubleBondToCarbon) {
  SetCount(49, 1);
  EXPECT_EQ(Refine(2, 34), 34);
  doubleBondToCarbon = true;
  EXPECT_EQ(Refine(2, 34), 658);
  SetCount(45, 1);  // the outer test n(45)=0 fails now
  EXPECT_EQ(Refine(2, 34), 34);
}

TEST_F(RefineTest, DoubleBondPartnerAndSumOfCounts) {
  doublePartner = 20;
  SetCount(20, 1);
  SetCount(21, 2);
  EXPECT_EQ(Refine(2, 17), 609);
  SetCount(21, 1);
  SetCount(50, 1);
  EXPECT_EQ(Refine(2, 17), 592);
  SetCount(50, 0);
  EXPECT_EQ(Refine(2, 17), 608);  // else of the inner list
}

TEST_F(RefineTest, TelluriumAcidBranchGivesTelluriumCodes) {
  doublePartner = 254;
  SetCount(48, 1);
  SetCount(29, 1);
  EXPECT_EQ(Refine(2, 17), 531);
  SetCount(29, 0);
  SetCount(38, 1);
  EXPECT_EQ(Refine(2, 17), 532);
  SetCount(38, 0);
  SetCount(27, 1);
  EXPECT_EQ(Refine(2, 17), 533);
  SetCount(27, 0);
  EXPECT_EQ(Refine(2, 17), 534);
}

TEST_F(RefineTest, TripleBondPartnerWithElse) {
  triplePartner = 18;
  EXPECT_EQ(Refine(2, 14), 351);
  SetCount(28, 1);
  EXPECT_EQ(Refine(2, 14), 355);
  triplePartner = 36;
  EXPECT_EQ(Refine(2, 14), 354);
  triplePartner = -1;
  EXPECT_EQ(Refine(2, 14), 14);
}

TEST_F(RefineTest, PassesAndEntryCodes) {
  SetCount(763, 1);
  EXPECT_EQ(Refine(3, 52), 45);
  EXPECT_EQ(Refine(2, 52), 52);  // not an entry code of pass 2
  SetCount(47, 3);
  EXPECT_EQ(Refine(2, 7), 7);  // n(47)=3 matches none of the tests
  SetCount(47, 2);
  EXPECT_EQ(Refine(2, 7), 334);
  SetCount(1016, 1);
  EXPECT_EQ(Refine(4, 608), 1045);
  EXPECT_EQ(Refine(4, 609), 609);
  EXPECT_EQ(Refine(5, 608), 608);
  EXPECT_EQ(Refine(2, -1), -1);
  EXPECT_EQ(Refine(2, 5000), 5000);
}

TEST(GroupPerception, TooFewCountsLeaveTheCode) {
  std::array<std::uint8_t, 10> counts{};
  ZQIUPAC::GroupNeighbourView view;
  view.counts = counts;
  EXPECT_EQ(ZQIUPAC::RefineGroupCode(2, 5, view), 5);
}

// Codes every atom of a part gets must be in range, and each pass changes
// only the codes of its entry atoms.
void ExpectCodesInRange(const iupac_test::PerceivedPart& part, const std::string& smiles) {
  for (const AtomRecord& r : part.context->atoms) {
    ASSERT_GE(r.finalCode, 0) << smiles;
    ASSERT_LT(r.finalCode, ZQIUPAC::kGroupCodeLimit) << smiles;
    ASSERT_GE(r.pass1Code, 0) << smiles;
    ASSERT_LE(r.pass1Code, 323) << smiles;
    if (r.pass2Code != r.pass1Code) {
      ASSERT_GE(ZQIUPAC::group_tables::RuleListOf(2, r.pass1Code), 0) << smiles;
    }
    if (r.pass3Code != r.pass2Code) {
      ASSERT_GE(ZQIUPAC::group_tables::RuleListOf(3, r.pass2Code), 0) << smiles;
    }
    if (r.finalCode != r.pass3Code) {
      ASSERT_GE(ZQIUPAC::group_tables::RuleListOf(4, r.pass3Code), 0) << smiles;
    }
  }
}

TEST(GroupPerception, RealMoleculesGetCodesInRange) {
  const std::string path = vk_test_support::TestDataPath("nci5k.smi");
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "cannot read " << path;
  // Records the reader rejects are skipped without their warnings.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::string line;
  int perceived = 0;
  int withGroups = 0;
  while (std::getline(in, line)) {
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    iupac_test::PerceivedPart part;
    if (!iupac_test::TryPerceive(part, smiles)) continue;
    ExpectCodesInRange(part, smiles);
    ++perceived;
    if (part.SeniorKind() != 0) ++withGroups;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  EXPECT_GT(perceived, 4000);
  EXPECT_GT(withGroups, perceived / 2);
}

TEST(GroupPerception, SmallPartsGetCodesInRange) {
  const char* smiles[] = {"OC(=O)CC(N)C(=O)O", "CC(=O)Nc1ccccc1", "O=S(=O)(O)CCN",
                          "CCOP(=O)(OCC)OCC", "N#CC(C)(C)N=NC(C)(C)C#N", "ClC(=O)C(Cl)(Cl)Cl",
                          "C[N+](C)(C)CC([O-])=O", "CC(=NO)C", "O=[N+]([O-])CC", "CS(=O)C"};
  for (const char* s : smiles) ExpectCodesInRange(Perceive(s), s);
}

}  // namespace
