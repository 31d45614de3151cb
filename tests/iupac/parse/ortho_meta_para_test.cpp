// The ortho, meta and para words: whole names whose prefix builds a
// retained benzene derivative, the refused combinations, the substituent
// words with and without multipliers, "DI" after a prefix, and the prefix
// taken as a locant before any other word.

#include <gtest/gtest.h>

#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/name_parser.h"
#include "name_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
namespace Tok = ZQIUPAC::Tok;

TEST(OrthoMetaPara, RetainedWordsAsParents) {
  name_test::ExpectStructures({
      {"o-TOLUIDINE", "Cc1ccccc1N"},
      {"M-TOLUIDINE", "Cc1cccc(N)c1"},
      {"P-TOLUIDINE", "Cc1ccc(N)cc1"},
      {"p-cresol", "Cc1ccc(O)cc1"},
      {"o-cresol", "Cc1ccccc1O"},
      {"ortho-xylene", "Cc1ccccc1C"},
      {"para-xylene", "Cc1ccc(C)cc1"},
      {"o-benzoquinone", "O=C1C=CC=CC1=O"},
      {"p-benzoquinone", "O=C1C=CC(=O)C=C1"},
      {"o-benzidine", "Nc1ccccc1-c1ccccc1N"},
      {"m-benzidine", "Nc1cccc(c1)-c1cccc(N)c1"},
      {"p-benzidine", "Nc1ccc(cc1)-c1ccc(N)cc1"},
      {"o-tolidine", "Cc1cc(ccc1N)-c1ccc(N)c(C)c1"},
      {"m-tolidine", "Cc1cc(N)ccc1-c1ccc(N)cc1C"},
      {"o-dianisidine", "COc1cc(ccc1N)-c1ccc(N)c(OC)c1"},
      {"m-cresidine", "COc1ccc(N)c(C)c1"},
      {"p-cresidine", "COc1ccc(C)cc1N"},
      {"o-semidine", "Nc1ccccc1Nc1ccccc1"},
      {"m-semidine", "Nc1cccc(Nc2ccccc2)c1"},
      {"p-tolyl", "*c1ccc(C)cc1"},
  });
}

// A locant before the marker places the substituent word: "4-p-tolyl" is
// not read as the element locant 4-P (phosphorus) followed by "TOLYL", and
// "DI-" may stand before any of the markers.
TEST(OrthoMetaPara, LocantBeforeTheMarker) {
  name_test::ExpectStructures({
      {"4-p-tolylpyridine", "Cc1ccc(cc1)-c1ccncc1"},
      {"2-methyl-4-p-tolylpyridine", "Cc1ccc(cc1)-c1ccnc(C)c1"},
      {"3-P-TOLYLPROPANOIC ACID", "Cc1ccc(CCC(=O)O)cc1"},
      {"4-o-tolylpyridine", "Cc1ccccc1-c1ccncc1"},
      {"4-m-tolylmorpholine", "Cc1cccc(c1)N1CCOCC1"},
      // After a multiplier: the lower-case ortho marker as well as P and M.
      {"1,3-di-o-tolylguanidine", "Cc1ccccc1NC(=N)Nc1ccccc1C"},
      {"1,2-di-p-tolylhydrazine", "Cc1ccc(NNc2ccc(C)cc2)cc1"},
      {"tetra-p-tolylmethane", "Cc1ccc(cc1)C(c1ccc(C)cc1)(c1ccc(C)cc1)c1ccc(C)cc1"},
  });
}

TEST(OrthoMetaPara, RefusedCombinations) {
  name_test::ExpectRefused({"m-benzoquinone", "p-tolidine", "m-dianisidine", "p-dianisidine", "o-cresidine"});
}

// The step run on the text after the prefix, in the given parser state.
struct Step : name_test::ParserRun {
  Step(const char* rest, std::int32_t state, std::uint32_t multiplier = 1) : ParserRun(rest) {
    parser.state = state;
    parser.scope->multiplier = multiplier;
  }
  bool Run(unsigned kind = ZQIUPAC::kLocantKindPara, unsigned index = 4) {
    const LocantCode prefix = MakeLocant(kind, 0);
    return Keep(parser.ParseOrthoMetaPara(
        prefix, kind == ZQIUPAC::kLocantKindOrtho ? MakeLocant(ZQIUPAC::kLocantKindO, 0) : prefix, index));
  }
  std::vector<ZQIUPAC::AttachmentRecord> Pending() const {
    std::vector<ZQIUPAC::AttachmentRecord> records;
    for (auto* r = parser.scope->pending; r != nullptr; r = r->next) records.push_back(*r);
    return records;
  }
};

TEST(OrthoMetaPara, SubstituentCopiesAndTheirLocants) {
  // "DI-P-TOLYL": two copies, by policy while fewer than two locants wait.
  Step two("-TOLYL", 2, 2);
  ASSERT_TRUE(two.Run()) << two.messages;
  auto records = two.Pending();
  ASSERT_EQ(records.size(), 2u);
  for (const auto& r : records) EXPECT_EQ(r.site, 0u);
  EXPECT_EQ(two.parser.fragment, nullptr);
  EXPECT_EQ(two.parser.state, 3);
  EXPECT_EQ(two.parser.scope->multiplier, 1u);

  Step located("-TOLYL", 2, 2);
  located.parser.PushLocant(ZQIUPAC::PlainLocant(2));
  located.parser.PushLocant(ZQIUPAC::PlainLocant(5));
  ASSERT_TRUE(located.Run());
  records = located.Pending();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NE(records[0].site, 0u);
  EXPECT_NE(records[1].site, 0u);
  EXPECT_EQ(located.parser.scope->locants.count, 0u);

  // Aldehyde-derived: a double bond; "ANISYLIDENE" reads its ending.
  Step anisal("-ANISAL", 0);
  ASSERT_TRUE(anisal.Run());
  ASSERT_EQ(anisal.Pending().size(), 1u);
  EXPECT_EQ(anisal.Pending()[0].kind, 2);
  EXPECT_NE(anisal.parser.fragment, nullptr);
  Step anisylidene("-ANISYLIDENE", 0);
  ASSERT_TRUE(anisylidene.Run());
  EXPECT_EQ(anisylidene.Pending()[0].kind, 2);
  EXPECT_EQ(anisylidene.parser.lexer.PeekToken(), Tok::END);
  // The amino words attach through their nitrogen.
  Step toluidino("-TOLUIDINO", 0);
  ASSERT_TRUE(toluidino.Run());
  EXPECT_EQ(toluidino.Pending()[0].atom->GetAtomicNumber(), 7u);
}

TEST(OrthoMetaPara, DiQueuesThePrefixAndOne) {
  Step di("-DICHLOROBENZENE", 0);
  ASSERT_TRUE(di.Run(ZQIUPAC::kLocantKindOrtho, 2));
  EXPECT_EQ(di.parser.state, 2);
  EXPECT_EQ(di.parser.scope->multiplier, 2u);
  ASSERT_EQ(di.parser.scope->locants.count, 2u);
  EXPECT_EQ(di.parser.scope->locants.first->code, MakeLocant(ZQIUPAC::kLocantKindOrtho, 0));
  EXPECT_EQ(di.parser.scope->locants.last->code, ZQIUPAC::PlainLocant(1));
  EXPECT_EQ(di.parser.lexer.PeekToken(), Tok::CHLORO);
  Step late("-DICHLOROBENZENE", 5);
  EXPECT_FALSE(late.Run());
}

TEST(OrthoMetaPara, OtherWordsTakeTheFallbackLocant) {
  Step chloro("-CHLORO", 0);
  ASSERT_TRUE(chloro.Run(ZQIUPAC::kLocantKindOrtho, 2));
  EXPECT_EQ(chloro.parser.state, 1);
  ASSERT_EQ(chloro.parser.scope->locants.count, 1u);
  EXPECT_EQ(chloro.parser.scope->locants.first->code, MakeLocant(ZQIUPAC::kLocantKindO, 0));
  for (std::int32_t state : {2, 5}) {
    Step refused("-CHLORO", state);
    EXPECT_FALSE(refused.Run(ZQIUPAC::kLocantKindOrtho, 2)) << state;
    EXPECT_NE(refused.messages.find('^'), std::string::npos);
  }
}

TEST(OrthoMetaPara, BenzidineEntries) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "-BENZIDINE");
  ASSERT_TRUE(parser.ParseOrthoMetaPara(MakeLocant(ZQIUPAC::kLocantKindOrtho, 0),
                                        MakeLocant(ZQIUPAC::kLocantKindO, 0), 2));
  const auto& f = *parser.fragment;
  ASSERT_NE(f.nitrogenAtom, nullptr);
  ASSERT_NE(f.nitrogenAtom2, nullptr);
  EXPECT_EQ(f.FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 2)), f.nitrogenAtom);
  EXPECT_EQ(f.FindAtom(MakeLocant(ZQIUPAC::kLocantKindN, 2, 0, 1)), f.nitrogenAtom2);
  EXPECT_NE(f.nitrogenAtom->FindBond(f.atoms[1]), nullptr);
  EXPECT_NE(f.nitrogenAtom2->FindBond(f.primedAtoms[1]), nullptr);
  EXPECT_EQ(parser.state, 5);
}

TEST(OrthoMetaPara, SuffixFormsOfAnisAndTolu) {
  name_test::ExpectStructures({
      {"P-TOLUIC ACID", "Cc1ccc(cc1)C(=O)O"},
      {"p-toluamide", "Cc1ccc(cc1)C(N)=O"},
      {"p-anisaldehyde", "COc1ccc(C=O)cc1"},
      {"m-tolunitrile", "Cc1cccc(C#N)c1"},
  });
}

}  // namespace
