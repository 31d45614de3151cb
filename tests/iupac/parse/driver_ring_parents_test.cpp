// The ring parents that the driver builds itself: anthraquinones,
// naphthalene with its endings and copies, and phenol.

#include "iupac/parse/driver_ring_parents.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_driver_rows.h"
#include "name_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using ZQIUPAC::NameParser;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

TEST(DriverRingParents, QuinonesNaphtholsAndPhenol) {
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::ANTHRA), ZQIUPAC::DriverRow::kAnthracene);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::NAPHTH), ZQIUPAC::DriverRow::kNaphthalene);
  name_test::ExpectStructures({
      {"1,4-NAPHTHOQUINONE", "O=C1C=CC(=O)c2ccccc12"},
      {"NAPHTHOQUINONE", "O=C1C=CC(=O)c2ccccc12"},
      {"1,2-NAPHTHOQUINONE", "O=C1C=Cc2ccccc2C1=O"},
      {"9,10-ANTHRAQUINONE", "O=C1c2ccccc2C(=O)c2ccccc12"},
      {"ANTHRAQUINONE", "O=C1c2ccccc2C(=O)c2ccccc12"},
      {"ANTHRA-9,10-QUINONE", "O=C1c2ccccc2C(=O)c2ccccc12"},
      {"1-NAPHTHOL", "Oc1cccc2ccccc12"},
      {"NAPHTH-2-OL", "Oc1ccc2ccccc2c1"},
      {"2-NAPHTHOLATE", "[O-]c1ccc2ccccc2c1"},
      {"2-NAPHTHYL", "*c1ccc2ccccc2c1"},
      {"1-NAPHTHYLOXY", "*Oc1cccc2ccccc12"},
      {"2-NAPHTHYLAMINO", "*Nc1ccc2ccccc2c1"},
      {"1-NAPHTHYLMETHYL", "*Cc1cccc2ccccc12"},
      {"PHENOL", "Oc1ccccc1"},
      {"PHENOLATE", "[O-]c1ccccc1"},
      {"4-METHYLPHENOL", "Cc1ccc(O)cc1"},
      {"2,4-DICHLOROPHENOL", "Oc1ccc(Cl)cc1Cl"},
  });
}

TEST(DriverRingParents, Refusals) {
  // Naphthol needs its locant; a quinone two; "ANTHRA" with locants takes
  // no other ending than the quinone ("ANTHRACENOL" is a ring name read by
  // the cyclic-parent step); the parents complete only outside brackets.
  name_test::ExpectRefused({"NAPHTHOL", "1,2,4-NAPHTHOQUINONE", "1-NAPHTHOQUINONE", "ANTHRA-9,10-DIOL", "ANTHRA-9-QUINONE",
                            "(PHENOL)", "NAPHTHX"});
}

TEST(DriverRingParents, CarbonSuffixesOnNaphthalene) {
  name_test::ExpectStructures({
      {"2-NAPHTHOIC ACID", "OC(=O)c1ccc2ccccc2c1"},
      {"1-NAPHTHALDEHYDE", "O=Cc1cccc2ccccc12"},
      {"1-NAPHTHAMIDE", "NC(=O)c1cccc2ccccc12"},
      {"2-NAPHTHONITRILE", "N#Cc1ccc2ccccc2c1"},
  });
}

// "2-DINAPHTH-1-YL": the take-locant flag is decided while both locants
// wait, so the first copy takes locant 2 and the second the policy.
TEST(DriverRingParents, NaphthylCopiesDecideTakeLocantFirst) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "NAPHTH-1-YL");
  parser.PushLocant(PlainLocant(2));
  parser.scope->multiplier = 2;
  parser.state = 2;
  MessageCapture capture;
  ASSERT_TRUE(ZQIUPAC::ParseNaphthaleneWord(parser)) << capture.Take();
  std::vector<std::uint32_t> sites;
  for (auto* r = parser.scope->pending; r != nullptr; r = r->next) sites.push_back(r->site);
  EXPECT_EQ(sites, (std::vector<std::uint32_t>{0, PlainLocant(2)}));  // newest first
  EXPECT_EQ(parser.scope->multiplier, 1u);
  EXPECT_EQ(parser.state, 3);
  EXPECT_EQ(mol->AtomCount(), 20u);
}

TEST(DriverRingParents, PhenolRegistersTheRingAtomAtItsLocant) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "PHENOL");
  parser.lexer.NextToken();
  parser.PushLocant(PlainLocant(3));
  parser.state = 1;
  ASSERT_TRUE(parser.ParsePhenolParent());
  ASSERT_NE(parser.scope->pending, nullptr);
  EXPECT_EQ(parser.scope->pending->atom, parser.fragment->atoms[2]);
  EXPECT_EQ(parser.scope->pending->site, ZQIUPAC::kPolicyLastWithHydrogens);
  EXPECT_EQ(parser.scope->locants.count, 0u);
  EXPECT_EQ(parser.state, 5);

  ROVeza::ZQGraphMol two;
  NameParser refused(*two, "PHENOL");
  refused.lexer.NextToken();
  refused.PushLocant(PlainLocant(3));
  refused.PushLocant(PlainLocant(4));
  refused.state = 1;
  MessageCapture capture;
  EXPECT_FALSE(refused.ParsePhenolParent());
  EXPECT_NE(capture.Take().find('^'), std::string::npos);
}

}  // namespace

namespace {

// With every word class in, 834 codes of 6-2632 have no row of the
// dispatch, among them the seven codes without a word.
TEST(DriverRingParents, ClasslessCodesOfTheFinishedDispatch) {
  unsigned classless = 0;
  for (unsigned code = Tok::HYPHEN; code <= 2632; ++code)
    classless += ZQIUPAC::DriverRowOf(static_cast<ZQIUPAC::TokenCode>(code)) == ZQIUPAC::DriverRow::kNone;
  EXPECT_EQ(classless, 834u);
  for (unsigned unused : {609u, 623u, 738u, 1017u, 1789u, 1958u, 2508u})
    EXPECT_EQ(ZQIUPAC::DriverRowOf(static_cast<ZQIUPAC::TokenCode>(unused)), ZQIUPAC::DriverRow::kNone) << unused;
}

}  // namespace
