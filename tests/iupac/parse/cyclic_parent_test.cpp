// The cyclic-parent step: parent kinds and default indicated hydrogens of
// the ring-name dispatch, the prefixed cycloalkane endings, and the hand-over
// of the parent to the ring ending.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"
#include "name_test_support.h"

namespace {

using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

// One ring name with the kind, default indicated hydrogen and leftover text that ParseCyclicParent
// must give for it.
struct KindCase {
  const char* name;
  int kind;
  // A nonzero position is stored negated in the out value, as the test computes it.
  unsigned defaultPosition;  // 0: none stored
  const char* rest;          // the text left at the cursor
};

TEST(CyclicParent, KindsDefaultsAndCursor) {
  // Kind 0 cases leave the cursor at the start of the name, so a rejected name, such as an
  // annulene of size 2 or 2000000000 or the misspelt cycloalkanes, consumes nothing.
  const KindCase cases[] = {
      {"CYCLOHEXANE", 0, 0, "CYCLOHEXANE"},
      {"SILACYCLOHEXANE", 3, 0, "E"},
      {"OXACYCLOHEXANONE", 1, 0, "ONE"},
      {"OXATHIOLANE", 1, 0, ""},
      {"OXAZOLE", 4, 0, "E"},
      {"OXIRANE", 3, 0, "E"},
      {"AZIRIDINE", 3, 0, "E"},
      {"AZIRINE", 2, 0, ""},
      {"[7]ANNULENE", 4, 1, "E"},
      {"[8]ANNULENE", 4, 0, "E"},
      {"[2]ANNULENE", 0, 0, "[2]ANNULENE"},
      {"[2000000000]ANNULENE", 0, 0, "[2000000000]ANNULENE"},
      {"QUINOLINE", 4, 0, "E"},
      {"CARBAZOLE", 4, 9, "E"},
      {"PYRAN", 2, 2, ""},
      {"DECALIN", 1, 0, ""},
      {"QUINOLINIC ACID", 0, 0, "QUINOLINIC ACID"},
      {"ANTHRANILIC ACID", 0, 0, "ANTHRANILIC ACID"},
      {"PHENOTHIAZINE", 4, 10, "E"},
      {"PURINE", 4, 7, "E"},
      {"BICYCLO[2.2.1]HEPTANE", 3, 0, "E"},
      {"2-OXABICYCLO[2.2.2]OCTANE", 3, 0, "E"},
      {"SPIRO[4.5]DECANE", 3, 0, "E"},
      {"1,4-DIOXANE", 1, 0, ""},
      {"BENZOXAZOLE", 2, 0, ""},
      {"CYCLOOCTENE", 0, 0, "CYCLOOCTENE"},
      {"OXACYCLOHENANE", 0, 0, "OXACYCLOHENANE"},
      {"OXACYCLODOANE", 0, 0, "OXACYCLODOANE"},
      {"2-METHYLPROPANE", 0, 0, "2-METHYLPROPANE"},
  };
  for (const KindCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.name);
    std::uint32_t value = 0;
    EXPECT_EQ(parser.ParseCyclicParent(value), c.kind) << c.name;
    // The default is held as the unsigned negation of the plain locant, so 0 still means none; for
    // CARBAZOLE this is 0u - PlainLocant(9).
    const std::uint32_t expected = c.defaultPosition == 0 ? 0 : 0u - PlainLocant(c.defaultPosition);
    EXPECT_EQ(value, expected) << c.name;
    EXPECT_STREQ(parser.lexer.GetCursor(), c.rest) << c.name;
    // Every accepted kind must leave its built parent in assemblyFragment for the later ending
    // step.
    if (c.kind != 0) {
      EXPECT_NE(parser.assemblyFragment, nullptr) << c.name;
    }
  }
}

TEST(CyclicParent, SilacyclohexaneReplacesAtomOne) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "SILACYCLOHEXANE");
  std::uint32_t value = 0;
  ASSERT_EQ(parser.ParseCyclicParent(value), 3);
  // The "SILA" prefix replaces position 1 of the ring with silicon carrying two hydrogens, as the
  // SMILES check confirms.
  ROVeza::ZQAtomBase* si = parser.assemblyFragment->FindAtom(PlainLocant(1));
  ASSERT_NE(si, nullptr);
  EXPECT_EQ(si->GetAtomicNumber(), 14u);
  EXPECT_EQ(si->GetImplicitHCount(), 2u);
  EXPECT_EQ(name_test::Canonical(*mol), name_test::CanonicalOfSmiles("C1CC[SiH2]CC1"));
}

TEST(CyclicParent, YliumSetsIonicAndSteroidBaseNeedsFusion) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "PYRYLIUM");
  std::uint32_t value = 0;
  // An ylium ending marks the whole parse as ionic.
  EXPECT_EQ(parser.ParseCyclicParent(value), 2);
  EXPECT_TRUE(parser.ionic);

  NameParser base(*mol, "CYCLOPENTA[A]PHENANTHRENE");
  // Without the fusion flag the steroid base is refused; with it the kind is 4 and the default
  // indicated hydrogen is position 15, stored negated.
  EXPECT_EQ(base.ParseRingSystemName(*mol, false, nullptr), 0);
  EXPECT_EQ(base.ParseRingSystemName(*mol, true, &value), 4);
  EXPECT_EQ(value, 0u - PlainLocant(15));
}

TEST(CyclicParent, EnAndYnAfterPrefixedCycloalkane) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "SILACYCLOHEXENE");
  std::uint32_t value = 0;
  ASSERT_EQ(parser.ParseCyclicParent(value), 3);
  // The "EN" ending after a prefixed cycloalkane makes the 1-2 bond double and leaves the final
  // "E" at the cursor.
  ROVeza::ZQBondBase* bond = parser.assemblyFragment->FindLocantBond(PlainLocant(1), PlainLocant(2));
  ASSERT_NE(bond, nullptr);
  EXPECT_EQ(bond->GetOrder(), 2u);
  EXPECT_STREQ(parser.lexer.GetCursor(), "E");

  NameParser thione(*mol, "OXACYCLOHEXATHIONE");
  // A thione ending is not consumed, so "THIONE" is left for the suffix parser.
  EXPECT_EQ(thione.ParseCyclicParent(value), 1);
  EXPECT_STREQ(thione.lexer.GetCursor(), "THIONE");
}

TEST(CyclicParent, TakeParentFragment) {
  ROVeza::ZQGraphMol mol;
  NameParser parser(*mol, "");
  // A held six-ring lets TakeParentFragment act on the parent; each call below refills it.
  parser.assemblyFragment = ZQIUPAC::BuildCycloalkane(*mol, 6);
  ROVeza::ZQAtomBase* three = parser.assemblyFragment->FindAtom(PlainLocant(3));
  // With kind 4 and locant 3, the fragment is handed over and atom 3 gains a hydrogen, from 2 to
  // 3, and the parser's pointer is cleared.
  std::unique_ptr<ParseFragment> taken = parser.TakeParentFragment(4, static_cast<std::int32_t>(PlainLocant(3)));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(three->GetImplicitHCount(), 3u);
  EXPECT_EQ(parser.assemblyFragment, nullptr);

  parser.assemblyFragment = ZQIUPAC::BuildCycloalkane(*mol, 6);
  // Locant 9 lies outside the six ring, so nothing is returned, yet the held fragment is still
  // dropped.
  EXPECT_EQ(parser.TakeParentFragment(4, static_cast<std::int32_t>(PlainLocant(9))), nullptr);
  EXPECT_EQ(parser.assemblyFragment, nullptr);

  parser.assemblyFragment = ZQIUPAC::BuildCycloalkane(*mol, 6);
  ParseFragment* held = parser.assemblyFragment.get();
  // Kind 1 with no locant hands back the very fragment that was held.
  EXPECT_EQ(parser.TakeParentFragment(1, 0).get(), held);

  parser.assemblyFragment = ZQIUPAC::BuildCycloalkane(*mol, 6);
  // Kind 3 with a locant returns null and clears the held fragment.
  EXPECT_EQ(parser.TakeParentFragment(3, static_cast<std::int32_t>(PlainLocant(2))), nullptr);
  EXPECT_EQ(parser.assemblyFragment, nullptr);

  // With nothing held, a ring token builds its own parent: pyridine with six slots.
  std::unique_ptr<ParseFragment> pyridine = parser.TakeParentFragment(Tok::PYRIDIN, 0);
  ASSERT_NE(pyridine, nullptr);
  EXPECT_EQ(pyridine->SlotCount(), 6u);
}

TEST(CyclicParent, AcidSuffixTokens) {
  unsigned count = 0;
  // Every token code is scanned, so the count catches any token that gains or loses the
  // acid-suffix flag.
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code)
    count += ZQIUPAC::IsAcidSuffixToken(static_cast<ZQIUPAC::TokenCode>(code)) ? 1 : 0;
  EXPECT_EQ(count, 41u);
  EXPECT_TRUE(ZQIUPAC::IsAcidSuffixToken(Tok::IC));
  EXPECT_TRUE(ZQIUPAC::IsAcidSuffixToken(Tok::ONITRILE_OXIDE));
  EXPECT_FALSE(ZQIUPAC::IsAcidSuffixToken(Tok::ONE));
}

TEST(CyclicParent, WholeNames) {
  name_test::ExpectStructures({
      {"QUINOLINE", "c1ccc2ncccc2c1"},
      {"[7]ANNULENE", "C1=CC=CCC=C1"},
      {"2H-PYRAN", "C1C=CC=CO1"},
      {"4H-PYRAN", "C1C=COC=C1"},
      {"SILACYCLOHEXANE", "C1CC[SiH2]CC1"},
      {"2-CHLOROPYRIDINE", "Clc1ccccn1"},
      {"NAPHTHALEN-2-YL", "c1ccc2cc(*)ccc2c1"},
      {"CARBAZOLE", "c1ccc2c(c1)[nH]c1ccccc12"},
  });
}

}  // namespace
