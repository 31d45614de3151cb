// The acid-suffix step after a retained stem and the salt step after a
// cation: each run directly on a parser whose lexer stands after the stem
// (or before the anion), then finished as a whole parse would be.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"
#include "name_test_support.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace {

using ROVeza::ZQAtomBase;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

// A parse of `name` whose first token (the stem) has been read.
struct StemRun : name_test::ParserRun {
  explicit StemRun(const char* name, std::int32_t state = 0) : ParserRun(name) {
    parser.state = state;
    stem = parser.lexer.NextToken();
  }
  bool Suffix(TokenCode replacement = 0) { return Keep(parser.ParseAcidSuffix(stem, replacement)); }
  // The structure after the finishing steps of a parse.
  std::string Smiles() {
    ZQIUPAC::FinishParsedStructure(parser, ok);
    return name_test::Canonical(*mol);
  }
  unsigned PendingCount() const {
    unsigned n = 0;
    for (auto* r = parser.scope->pending; r != nullptr; r = r->next) ++n;
    return n;
  }

  TokenCode stem = 0;
};

unsigned Count(const ROVeza::ZQMolBase& mol, unsigned element, int charge) {
  unsigned n = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); a.IsValid(); ++a)
    n += a->GetAtomicNumber() == element && a->GetFormalCharge() == charge;
  return n;
}

TEST(AcidSuffix, BenzilAloneIsAParent) {
  StemRun run("BENZIL");
  ASSERT_EQ(run.stem, Tok::BENZIL);
  ASSERT_TRUE(run.Suffix()) << run.messages;
  EXPECT_EQ(run.parser.state, 5);
  EXPECT_EQ(run.Smiles(), name_test::CanonicalOfSmiles("O=C(C(=O)c1ccccc1)c1ccccc1"));
}

TEST(AcidSuffix, SubstituentStemsRegisterThroughPositionOne) {
  for (const char* name : {"SALICYL", "CAPRYL", "PIPERONYL", "HOMOPIPERONYL"}) {
    StemRun run(name);
    ROVeza::ZQGraphMol probe;
    if (!ZQIUPAC::BuildParentFragment(*probe, run.stem)) {
      // A parent builder that answers no fragment: the word fails there.
      EXPECT_FALSE(run.Suffix()) << name;
      EXPECT_NE(run.messages.find('^'), std::string::npos) << name;
      continue;
    }
    ASSERT_TRUE(run.Suffix()) << name << run.messages;
    EXPECT_EQ(run.parser.state, 3) << name;
    ASSERT_NE(run.parser.fragment, nullptr) << name;
    ASSERT_EQ(run.PendingCount(), 1u) << name;
    EXPECT_EQ(run.parser.scope->pending->atom, run.parser.fragment->atoms[0]) << name;
    EXPECT_EQ(run.parser.scope->pending->kind, 1) << name;
  }
  // Two copies with a multiplier; none stays current.
  StemRun two("CAPRYL");
  two.parser.scope->multiplier = 2;
  ASSERT_TRUE(two.Suffix());
  EXPECT_EQ(two.PendingCount(), 2u);
  EXPECT_EQ(two.parser.fragment, nullptr);
  EXPECT_EQ(two.parser.scope->multiplier, 1u);
  // "SALICYLAL": the bond order 2 read from the ending.
  StemRun al("SALICYLAL");
  ASSERT_TRUE(al.Suffix());
  EXPECT_EQ(al.parser.scope->pending->kind, 2);
  EXPECT_EQ(al.parser.lexer.PeekToken(), Tok::END);
}

TEST(AcidSuffix, SalicylAfterASubstituentTakesItsGroup) {
  StemRun run("SALICYL", 3);
  ZQAtomBase* oxygen = run.mol->NewAtom(8);
  oxygen->SetImplicitHCount(1);
  run.parser.AddAttachment(oxygen, false, 1, 0);
  run.parser.CommitPending();
  ASSERT_TRUE(run.Suffix()) << run.messages;
  ASSERT_EQ(run.PendingCount(), 1u);
  EXPECT_NE(run.parser.scope->pending->atom, oxygen);
  // A record of another kind fails.
  StemRun bad("SALICYL", 3);
  bad.parser.AddAttachment(bad.mol->NewAtom(8), false, 2, 0);
  EXPECT_FALSE(bad.Suffix());
  EXPECT_NE(bad.messages.find('^'), std::string::npos);
}

TEST(AcidSuffix, RefusalsShowThePosition) {
  // No suffix word with a replacement word; a stem that is no substituent;
  // an -ate word inside brackets; a thio S-acid after a replacement word.
  StemRun replaced("ACET");
  EXPECT_FALSE(replaced.Suffix(Tok::THIO));
  StemRun plain("ACET");
  EXPECT_FALSE(plain.Suffix());
  StemRun bracket("ACETATE");
  bracket.parser.OpenScope(Tok::CLOSE_PARENTHESIS, false);
  EXPECT_FALSE(bracket.Suffix());
  StemRun thio("ACETOTHIOIC S-ACID");
  EXPECT_FALSE(thio.Suffix(Tok::THIO));
  StemRun state("ACETATE", 1);
  EXPECT_FALSE(state.Suffix());
  for (StemRun* run : {&replaced, &plain, &bracket, &thio, &state})
    EXPECT_NE(run->messages.find('^'), std::string::npos) << run->parser.lexer.GetText();
}

TEST(AcidSuffix, AcidsAmidesAndEsters) {
  const struct {
    const char* name;
    const char* smiles;
  } cases[] = {
      {"ACETIC ACID", "CC(=O)O"},        {"ACETALDEHYDE OXIME", "CC=NO"},
      {"ACETYL CHLORIDE", "CC(Cl)=O"},   {"NIACIN", "OC(=O)c1cccnc1"},
      {"ACETAMIDE", "CC(N)=O"},          {"ACETOTHIOIC S-ACID", "CC(=O)S"},
      {"PROPIONALDEHYDE", "CCC=O"},      {"BENZONITRILE", "N#Cc1ccccc1"},
  };
  for (const auto& c : cases) {
    StemRun run(c.name);
    ASSERT_TRUE(run.Suffix()) << c.name << run.messages;
    EXPECT_EQ(run.parser.state, 5) << c.name;
    EXPECT_EQ(run.Smiles(), name_test::CanonicalOfSmiles(c.smiles)) << c.name;
  }
  StemRun ester("ACETIC ACID ETHYL ESTER");
  ASSERT_TRUE(ester.Suffix()) << ester.messages;
  EXPECT_EQ(ester.parser.scope->closer, Tok::ESTER);
  EXPECT_NE(ester.parser.scope->parent, nullptr);
  StemRun oxime("ACETALDEHYDE O-METHYLOXIME");
  ASSERT_TRUE(oxime.Suffix()) << oxime.messages;
  EXPECT_EQ(oxime.parser.scope->closer, Tok::OXIME);
}

TEST(AcidSuffix, SubstituentFormsAndCopies) {
  StemRun acetyl("ACETYL");
  ASSERT_TRUE(acetyl.Suffix());
  EXPECT_EQ(acetyl.parser.state, 3);
  EXPECT_EQ(acetyl.PendingCount(), 1u);
  StemRun diacetamido("ACETAMIDO");
  diacetamido.parser.scope->multiplier = 2;
  ASSERT_TRUE(diacetamido.Suffix());
  EXPECT_EQ(diacetamido.PendingCount(), 2u);
  EXPECT_EQ(diacetamido.parser.fragment, nullptr);
  // In state 2 the anion is built once per multiplier.
  StemRun diacetate("ACETATE", 2);
  diacetate.parser.scope->multiplier = 2;
  ASSERT_TRUE(diacetate.Suffix()) << diacetate.messages;
  EXPECT_EQ(Count(*diacetate.mol, 8, -1), 2u);
}

// The salt step on `name`, after a cation built by `cation` (a SMILES).
struct SaltRun : name_test::ParserRun {
  SaltRun(const char* name, const char* cation) : ParserRun(name) {
    if (cation != nullptr) ROVeza::ZQReadSmilesString(*mol, cation);
    parser.state = 5;
  }
  bool Anion(unsigned count, bool doubling) { return Keep(parser.ParseSaltAnion(count, doubling)); }
};

TEST(SaltAnion, CountsDoublingAndSaltWord) {
  SaltRun calcium("CHLORIDE", "[Ca+2]");
  ASSERT_TRUE(calcium.Anion(2, false)) << calcium.messages;
  EXPECT_EQ(Count(*calcium.mol, 17, -1), 2u);
  // Doubling copies only what was there: two components become four.
  SaltRun doubled("CHLORIDE SALT", "[Na+].[Cl-]");
  ASSERT_TRUE(doubled.Anion(1, true)) << doubled.messages;
  EXPECT_EQ(Count(*doubled.mol, 11, 1), 2u);
  EXPECT_EQ(Count(*doubled.mol, 17, -1), 3u);
  EXPECT_EQ(doubled.parser.lexer.PeekToken(), Tok::END);
  // The hydro forms count here; a diacid anion is built whole.
  SaltRun hydro("HYDROCHLORIDE", nullptr);
  EXPECT_TRUE(hydro.Anion(1, false)) << hydro.messages;
  EXPECT_TRUE(ZQIUPAC::IsAnionToken(Tok::HYDROCHLORIDE, true));
  EXPECT_FALSE(ZQIUPAC::IsAnionToken(Tok::HYDROCHLORIDE, false));
  SaltRun succinate("SUCCINATE", "[Na+].[Na+]");
  ASSERT_TRUE(succinate.Anion(1, false)) << succinate.messages;
  EXPECT_EQ(Count(*succinate.mol, 8, -1), 2u);
}

// Through the driver: a multiplying word before the anion after a complete
// part; "HEMI" doubles what was built first.
TEST(SaltAnion, WholeNames) {
  name_test::ExpectStructures({
      {"ETHANE DICHLORIDE", "CC.[Cl-].[Cl-]"},
      {"ETHANE HEMICHLORIDE", "CC.CC.[Cl-]"},
      {"ETHANE MONOCHLORIDE SALT", "CC.[Cl-]"},
  });
}

TEST(SaltAnion, Refusals) {
  // "CAPRYL" builds acids but is no salt stem; a diacid needs an -ate word.
  for (const char* name : {"CAPRYLATE", "SUCCINIC", "ETHYL"}) {
    SaltRun run(name, "[Na+]");
    EXPECT_FALSE(run.Anion(1, false)) << name;
    EXPECT_NE(run.messages.find('^'), std::string::npos) << name;
  }
}

TEST(SaltAnion, DoublingStopsAtTheAtomBudget) {
  SaltRun run("CHLORIDE", nullptr);
  for (unsigned i = 0; i < 60000; ++i) run.mol->NewAtom(6);
  EXPECT_FALSE(run.Anion(1, true));
  EXPECT_NE(run.messages.find("Structure too large: more than 100000 atoms!"), std::string::npos);
  EXPECT_EQ(run.mol->AtomCount(), 60000u);
}

TEST(SaltAnion, OneGroupAcidAnions) {
  SaltRun run("PROPIONATE", "[Na+]");
  ASSERT_TRUE(run.Anion(1, false)) << run.messages;
  ZQIUPAC::FinishParsedStructure(run.parser, true);
  EXPECT_EQ(name_test::Canonical(*run.mol), name_test::CanonicalOfSmiles("[Na+].CCC(=O)[O-]"));
}

}  // namespace
