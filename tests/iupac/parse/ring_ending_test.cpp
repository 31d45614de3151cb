// The ending after a ring parent, with a stand-in for the cyclic-parent
// step that hands over a naphthalene of the given kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/builders/parent_builders.h"
#include "system/interface/message_capture.h"

namespace {

using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

std::int32_t g_seenH = 0;

std::unique_ptr<ParseFragment> Naphthalene(NameParser& parser, int, std::int32_t h) {
  g_seenH = h;
  return ZQIUPAC::BuildNamedRingSystem(*parser.molecule, Tok::NAPHTHALEN, 0);
}

// The groups of "-AMINE" and "-ONE", for the suffix step after the parent.
std::unique_ptr<ParseFragment> StandInParent(ROVeza::ZQMolBase& mol, ZQIUPAC::TokenCode token) {
  if (token != Tok::AMINE && token != Tok::ONE) return nullptr;
  ROVeza::ZQAtomBase* atom = mol.NewAtom(token == Tok::AMINE ? 7 : 8);
  atom->SetImplicitHCount(token == Tok::AMINE ? 3 : 2);
  auto fragment = std::make_unique<ParseFragment>(1);
  fragment->atoms[0] = atom;
  return fragment;
}

class RingEnding : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ZQIUPAC::SetParentFragmentTaker(Naphthalene);
    builder_ = ZQIUPAC::SetParentFragmentBuilder(StandInParent);
    g_seenH = 0;
  }
  void TearDown() override {
    ZQIUPAC::SetParentFragmentTaker(previous_);
    ZQIUPAC::SetParentFragmentBuilder(builder_);
  }

  // Reads the ending text after a parent of the kind.
  bool Read(const char* text, int kind, std::int32_t h = 0) {
    parser = std::make_unique<NameParser>(*mol, text);
    return parser->ParseRingParentEnding(kind, h);
  }
  ROVeza::ZQGraphMol mol;
  std::unique_ptr<NameParser> parser;

 private:
  ZQIUPAC::ParentFragmentTaker previous_ = nullptr;
  ZQIUPAC::ParentFragmentBuilder builder_ = nullptr;
};

TEST_F(RingEnding, AddedHydrogenGroup) {
  // "-1(2H)-ONE": 1 is queued for the ketone, 2 becomes the indicated
  // hydrogen handed to the parent step.
  ASSERT_TRUE(Read("-1(2H)-ONE", 4));
  EXPECT_EQ(g_seenH, static_cast<std::int32_t>(PlainLocant(2)));
  EXPECT_EQ(parser->state, 5);
  // The ketone took locant 1 and went to the parent's atom 1.
  EXPECT_EQ(parser->scope->locants.count, 0u);
  EXPECT_EQ(parser->fragment->atoms[0]->GetDegree(), 3u);
  // A default indicated hydrogen (negative) holds only at the end of the part.
  ASSERT_TRUE(Read("-2-YL", 2, -static_cast<std::int32_t>(PlainLocant(1))));
  EXPECT_EQ(g_seenH, 0);
}

TEST_F(RingEnding, YlRegistersTheAtomWithItsOrder) {
  ASSERT_TRUE(Read("-2-YL", 4));
  EXPECT_EQ(parser->state, 3);
  ASSERT_NE(parser->scope->pending, nullptr);
  EXPECT_EQ(parser->scope->pending->atom, parser->fragment->atoms[1]);
  EXPECT_EQ(parser->scope->pending->kind, 1);
  ASSERT_TRUE(Read("-2-YLIDENE", 4));
  EXPECT_EQ(parser->scope->pending->kind, 2);
}

TEST_F(RingEnding, FinalEAndVowelSuffixes) {
  ASSERT_TRUE(Read("E-2-AMINE", 4));
  ASSERT_TRUE(Read("-2-AMINE", 4));
  MessageCapture capture;
  EXPECT_FALSE(Read("-2-SULFONIC ACID", 4));  // a consonant-initial word needs the "E"
  EXPECT_NE(capture.Take().find('^'), std::string::npos);
  EXPECT_FALSE(Read("E-2-AMINE", 2));  // kinds 1 and 2 take no final "E"
  EXPECT_FALSE(Read("-1,2-DIYL", 4));  // no multiplier before "YL"
  EXPECT_FALSE(Read("-1(2H)-ONE", 3));  // kind 3 takes no added hydrogen
}

}  // namespace
