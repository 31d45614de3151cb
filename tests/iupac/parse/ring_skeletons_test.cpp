// Von Baeyer, spiro and cycloalkane skeletons and their unsaturation
// endings, read through the parser's steps on the text of a name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "iupac/locants.h"
#include "iupac/parse/name_parser.h"
#include "name_test_support.h"

namespace {

using ZQIUPAC::NameParser;
using ZQIUPAC::PlainLocant;

// Atom and Order read the fragment built by the newest parser, so they only mean something after a
// Parser call and a skeleton step.
class Skeleton : public ::testing::Test {
 protected:
  NameParser& Parser(const char* text) {
    parser_ = std::make_unique<NameParser>(*mol, text);
    return *parser_;
  }
  ROVeza::ZQAtomBase* Atom(unsigned n) { return parser_->assemblyFragment->FindAtom(PlainLocant(n)); }
  // Returns 0 when no bond joins the two atoms, so a test can check a missing bond the same way it
  // checks a bond order.
  unsigned Order(unsigned a, unsigned b) {
    ROVeza::ZQBondBase* bond = Atom(a)->FindBond(Atom(b));
    return bond == nullptr ? 0 : bond->GetOrder();
  }
  NameParser& parser() { return *parser_; }
  ROVeza::ZQGraphMol mol;

 private:
  std::unique_ptr<NameParser> parser_;
};

TEST_F(Skeleton, VonBaeyerNumbering) {
  NameParser& p = Parser("BICYCLO[2.2.1]HEPTANE");
  ASSERT_TRUE(p.ParseVonBaeyerSkeleton());
  // i % 6 + 1 walks the main ring and closes it at 6 to 1. Bridgeheads 1 and 4 are joined by the
  // two-atom bridges 2–3 and 5–6.
  for (unsigned i = 1; i <= 6; ++i) EXPECT_EQ(Order(i, i % 6 + 1), 1u) << i;
  EXPECT_EQ(Order(7, 1), 1u);
  EXPECT_EQ(Order(7, 4), 1u);
  // Bridgeheads 1 and 4 have three ring bonds, so each keeps one hydrogen. Every other atom has
  // two ring bonds and keeps two hydrogens.
  for (unsigned i = 1; i <= 7; ++i) EXPECT_EQ(Atom(i)->GetImplicitHCount(), i == 1 || i == 4 ? 1u : 2u) << i;
  EXPECT_EQ(name_test::Canonical(*mol), name_test::CanonicalOfSmiles("C1CC2CCC1C2"));

  // The zero-atom bridge joins bridgeheads 1 and 6 directly, and the main ring closes from 10 to
  // 1.
  Parser("BICYCLO[4.4.0]DECANE").ParseVonBaeyerSkeleton();
  EXPECT_EQ(Order(1, 6), 1u);
  EXPECT_EQ(Order(1, 10), 1u);
  EXPECT_EQ(Order(6, 7), 1u);
}

TEST_F(Skeleton, DescriptorsAndStems) {
  const struct {
    const char* text;
    bool spiro;
    bool ok;
  } cases[] = {
      {"BICYCLO[1.1.0]BUTANE", false, true},   {"BICYCLO[1.1.0]TETRANE", false, false},
      {"BICYCLO[2.2.1]HEXANE", false, false},  {"BICYCLO[0.2.2]HEXANE", false, false},
      {"BICYCLO[2.2.0]HEXANE", false, true},   {"BICYCLO[2,2,2]OCTANE", false, true},
      {"BICYCLO[2147483647.2147483647.1]PENTANE", false, false},
      {"SPIRO[4.5]DECANE", true, true},        {"SPIRO[1.5]OCTANE", true, false},
      {"SPIRO[4]PENTANE", true, false},        {"SPIRO[2.2]PENTANE", true, true},
      {"SPIRO[4.4.4]TRIDECANE", true, true},
  };
  // For von Baeyer names, the bridge lengths plus the two bridgeheads must equal the stem's size.
  // [1.1.0] gives 1+1+0+2=4 for BUTANE, while [2.2.1] gives 7 against HEXANE's 6. For spiro names,
  // [4.5] gives 4+5+1=10 for DECANE, while [1.5] gives 7 against OCTANE's 8.
  for (const auto& c : cases) {
    NameParser& p = Parser(c.text);
    EXPECT_EQ(c.spiro ? p.ParseSpiroSkeleton() : p.ParseVonBaeyerSkeleton(), c.ok) << c.text;
  }
}

// The smaller ring is numbered first (1–4), then the spiro atom 5, then 6–10. So atom 5 bonds to
// 1, 4, 6 and 10 and keeps no hydrogen.
TEST_F(Skeleton, SpiroNumbering) {
  ASSERT_TRUE(Parser("SPIRO[4.5]DECANE").ParseSpiroSkeleton());
  EXPECT_EQ(Atom(5)->GetImplicitHCount(), 0u);
  for (unsigned n : {1u, 4u, 6u, 10u}) EXPECT_EQ(Order(5, n), 1u) << n;
  EXPECT_EQ(Atom(5)->GetDegree(), 4u);
  EXPECT_EQ(name_test::Canonical(*mol), name_test::CanonicalOfSmiles("C1CCC2(C1)CCCCC2"));
}

TEST_F(Skeleton, CycloalkaneSizes) {
  EXPECT_TRUE(Parser("CYCLOPROPANE").ParseCycloalkaneSkeleton());
  EXPECT_TRUE(Parser("CYCLOHEXANE").ParseCycloalkaneSkeleton());
  EXPECT_EQ(Atom(6)->GetImplicitHCount(), 2u);
  EXPECT_FALSE(Parser("CYCLOHENANE").ParseCycloalkaneSkeleton());
  EXPECT_FALSE(Parser("CYCLODOANE").ParseCycloalkaneSkeleton());
}

// rest is the text the ending step leaves unread, such as the final "E". A null smiles means the
// whole name is left out of the structure check.
struct EndingCase {
  const char* text;  // descriptor, stem and ending
  bool ok;
  const char* rest;  // the text left when ok
  const char* smiles;  // the whole name, when it parses
};

TEST_F(Skeleton, UnsaturationEndings) {
  const EndingCase cases[] = {
      {"BICYCLO[2.2.2]OCT-2-ENE", true, "E", "C1CC2C=CC1CC2"},
      {"BICYCLO[4.4.0]DEC-1(6)-ENE", true, "E", "C1CCC2=C(C1)CCCC2"},
      {"BICYCLO[2.2.2]OCTA-2,5-DIENE", true, "E", "C1CC2C=CC1C=C2"},
      {"BICYCLO[2.2.2]OCT-2,5-DIENE", false, "", nullptr},
      {"BICYCLO[2.2.2]OCTA-2-ENE", false, "", nullptr},
      {"SPIRO[4.5]DECA-1,3,6,8-TETRAENE", true, "E", "C1=CC2(C=C1)C=CC=CC2"},
      {"SPIRO[4.5]DECA-1,3,6-TRIAENE", false, "", nullptr},
      {"SPIRO[4.5]DECA-1,3-DIEN-7-YNE", true, "E", nullptr},
      {"BICYCLO[2.2.2]OCT-2-EN-2-OL", true, "-2-OL", "OC1=CC2CCC1CC2"},
      {"BICYCLO[2.2.2]OCT-2-EN-5-YL", true, "-5-YL", nullptr},
      {"BICYCLO[2.2.2]OCT-2,2-DIENE", false, "", nullptr},
      {"BICYCLO[2.2.2]OCTANE", true, "E", "C1CC2CCC1CC2"},
      {"BICYCLO[2.2.2]OCTAN-2-YL", true, "-2-YL", nullptr},
      {"BICYCLO[2.2.2]OCT-9-ENE", false, "", nullptr},
  };
  for (const EndingCase& c : cases) {
    NameParser& p = Parser(c.text);
    // If the von Baeyer step fails, a fresh parser tries the spiro step, so parser() below reads
    // whichever parser ran last.
    ASSERT_TRUE(p.ParseVonBaeyerSkeleton() || Parser(c.text).ParseSpiroSkeleton()) << c.text;
    // OCT-2,5-DIENE fails because a multiplied ending needs "OCTA". OCTA-2-ENE fails because a
    // single ending does not take the "A". 2,2-DIENE repeats a locant, and 9-ENE names an atom
    // that an eight-atom skeleton lacks.
    EXPECT_EQ(parser().ParseUnsaturationEnding(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_STREQ(parser().lexer.GetCursor(), c.rest) << c.text;
    }
  }
  std::vector<name_test::NameCase> whole;
  for (const EndingCase& c : cases)
    if (c.smiles != nullptr) whole.push_back({c.text, c.smiles});
  name_test::ExpectStructures(whole);
}

TEST_F(Skeleton, SpiroDienYneHasBothGroups) {
  NameParser& p = Parser("SPIRO[4.5]DECA-1,3-DIEN-7-YNE");
  ASSERT_TRUE(p.ParseSpiroSkeleton());
  ASSERT_TRUE(p.ParseUnsaturationEnding());
  EXPECT_EQ(Order(1, 2), 2u);
  EXPECT_EQ(Order(3, 4), 2u);
  // Atom 7 has a triple bond to 8 and a single bond to 6. That uses all four of its bonds, so it
  // keeps no hydrogen.
  EXPECT_EQ(Order(7, 8), 3u);
  EXPECT_EQ(Atom(7)->GetImplicitHCount(), 0u);
}

TEST(SkeletonNames, ReplacementPrefixedSkeletons) {
  // Each replacement prefix puts its heteroatom at its locant in the skeleton, for example
  // nitrogen at bridge atom 7 of bicyclo[2.2.1]heptane.
  name_test::ExpectStructures({
      {"2-OXABICYCLO[2.2.2]OCTANE", "C1CC2CCC1OC2"},
      {"7-AZABICYCLO[2.2.1]HEPTANE", "C1CC2CCC1N2"},
      {"1,4-DIAZABICYCLO[2.2.2]OCTANE", "C1CN2CCN1CC2"},
      {"6-OXASPIRO[4.5]DECANE", "C1CCC2(C1)CCCCO2"},
      {"BICYCLO[1.1.0]BUTANE", "C1C2CC12"},
  });
}

}  // namespace
