// The parse driver, the stereodescriptor-list reader and the small word
// steps (token classes, ion charges, acyl halides), through whole names and
// through the parser's operations.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/functional_builders.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_driver_rows.h"
#include "iupac/parse/prefix_words.h"
#include "iupac/parse/token_classes.h"
#include "system/interface/message_capture.h"
#include "support/run_tool.h"
#include "system/iterator.h"

namespace {

using ROVeza::ZQAtomBase;
using ZQIUPAC::NameParser;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::StereoPrefix;
namespace Tok = ZQIUPAC::Tok;

std::string Smiles(const ROVeza::ZQMolBase& mol) {
  std::string text;
  ROVeza::ZQWriteCanonicalIsomericSmiles(text, mol);
  return text;
}

// Flattens the current scope's stereo prefixes into (letter, site) pairs so the tables below can
// list them compactly. It also expects every entry's third field to be zero. A descriptor written
// without a locant, as in "E)-X", is expected with site 0.
std::vector<std::pair<std::int32_t, std::uint32_t>> Stereo(const NameParser& parser) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> entries;
  for (const StereoPrefix& entry : parser.scope->stereo) {
    EXPECT_EQ(entry.third, 0);
    entries.emplace_back(entry.letter, entry.site);
  }
  return entries;
}

// ---- stereodescriptor lists ----

TEST(ParseStereoList, ListsAndSigns) {
  // Each text starts just after the opening parenthesis, and a good list is expected to be read
  // through ")-" so the cursor ends on "X". Sign-only lists and the CIS word give no entries.
  // Starred relative forms keep only their letter, so "2S*,3R*" gives S at 2 and R at 3.
  const struct {
    const char* text;  // after the opening parenthesis
    std::vector<std::pair<std::int32_t, std::uint32_t>> entries;
    const char* rest;
  } cases[] = {
      {"2R,3S)-X", {{'R', PlainLocant(2)}, {'S', PlainLocant(3)}}, "X"},
      {"E)-X", {{'E', 0}}, "X"},
      {"2E,4Z)-X", {{'E', PlainLocant(2)}, {'Z', PlainLocant(4)}}, "X"},
      {"R*)-X", {{'R', 0}}, "X"},
      {"2S*,3R*)-X", {{'S', PlainLocant(2)}, {'R', PlainLocant(3)}}, "X"},
      {"+)-X", {}, "X"},
      {"-)-X", {}, "X"},
      {"\xC2\xB1)-X", {}, "X"},
      {"CIS)-X", {}, "X"},
      {"1E,3E,5E)-X", {{'E', PlainLocant(1)}, {'E', PlainLocant(3)}, {'E', PlainLocant(5)}}, "X"},
  };
  // A fresh molecule and parser per case keep scope state from leaking between rows. Because
  // consumed starts false, the next check shows that ParseStereoList set it.
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    bool consumed = false;
    EXPECT_TRUE(parser.ParseStereoList(consumed)) << c.text;
    EXPECT_TRUE(consumed) << c.text;
    EXPECT_EQ(Stereo(parser), c.entries) << c.text;
    EXPECT_STREQ(parser.lexer.GetCursor(), c.rest) << c.text;
  }
}

// These texts are accepted but reported as not consumed, with the cursor back at the start and no
// stereo entry added. Consumed starts true so the check shows it is cleared.
TEST(ParseStereoList, NotAListOrRefused) {
  for (const char* text : {"S-METHYL)X", "2-CHLOROETHYL)X", "METHYL)X"}) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, text);
    bool consumed = true;
    EXPECT_TRUE(parser.ParseStereoList(consumed)) << text;
    EXPECT_FALSE(consumed) << text;
    EXPECT_EQ(parser.lexer.GetCursor(), parser.lexer.GetText()) << text;
    EXPECT_TRUE(parser.scope->stereo.empty());
  }
  // A refused list prints the text and then a caret line, and the caret's offset after "Warning: "
  // marks where reading stopped. In "2R,3)-X" four spaces put it at index 4, the ")" after a
  // locant with no letter. In "2CIS)-X" one space puts it under the C.
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"2CIS)-X", "Warning: 2CIS)-X\nWarning:  ^\n"},
      {"E)X", "Warning: Expected token 0006 but found 07a4!\nWarning: E)X\nWarning:   ^\n"},
      {"2R,3)-X", "Warning: 2R,3)-X\nWarning:     ^\n"},
  };
  for (const auto& c : refused) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    MessageCapture capture;
    bool consumed = false;
    EXPECT_FALSE(parser.ParseStereoList(consumed)) << c.text;
    const std::string messages = capture.Take();
    // For "E)X" only the start of the first warning is compared, so the code reported after
    // "found" and the caret lines are not pinned here.
    if (std::string(c.text) == "E)X")
      EXPECT_EQ(messages.rfind("Warning: Expected token 0006 but found ", 0), 0u) << messages;
    else
      EXPECT_EQ(messages, c.message) << c.text;
  }
}

// ---- the driver on whole names ----

struct NameCase {
  const char* name;
  bool accepted;
  // The atom count is checked even for refused names: "WATER WATER" keeps the one atom built
  // before the refusal.
  unsigned atoms;
};

TEST(ParseDriver, WholeNames) {
  // The empty name is accepted with no atoms. ";" and " and " separate components, each adding its
  // atoms, and a trailing ";" still passes. Stereo prefixes on a one-atom name leave the count at
  // 1.
  const NameCase cases[] = {
      {"", true, 0},
      {"WATER", true, 1},
      {"WATER;AMMONIA", true, 2},
      {"water and ammonia", true, 2},
      {"(2R,3S)-WATER", true, 1},
      {"(E)-WATER", true, 1},
      {"CIS,TRANS-WATER", true, 1},
      {"rac-WATER", true, 1},
      {"2,3-", false, 0},
      {"WATER;", true, 1},
      {"2,3-;WATER", false, 0},
      {"(WATER", false, 0},
      {")", false, 0},
      {"WATER)", false, 0},
      {"*", false, 0},
      {"BIS", false, 0},
      {"PER-", false, 0},
      {"WATER WATER", false, 1},
  };
  // Each name gets its own molecule and capture. Accepted names must print nothing, while the
  // warnings of refused names are just held by the capture.
  for (const NameCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_EQ(ZQIUPAC::ParseNameToStructure(*mol, c.name), c.accepted) << c.name;
    EXPECT_EQ(mol->AtomCount(), c.atoms) << c.name;
    if (c.accepted) {
      EXPECT_EQ(capture.Take(), "") << c.name;
    }
  }
}

// "*" and "WATER)" put the caret at index 0 under an "Unexpected token" line. "WATER )" puts it at
// index 6, under the ")". "$L", "PARA" and "2,3-" put it one past the last character.
TEST(ParseDriver, RefusalsShowTheCaret) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"*", "Warning: Unexpected token 0017!\nWarning: *\nWarning: ^\n"},
      {"WATER )", "Warning: WATER )\nWarning:       ^\n"},
      {"WATER)", "Warning: Unexpected token 0000!\nWarning: WATER)\nWarning: ^\n"},
      {"2,3-", "Warning: 2,3-\nWarning:     ^\n"},
      {"(2CIS)-WATER", "Warning: (2CIS)-WATER\nWarning:   ^\n"},
      {"$L", "Warning: $L\nWarning:   ^\n"},  // no lambda value after the letter
      {"PARA", "Warning: PARA\nWarning:     ^\n"},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, c.name)) << c.name;
    EXPECT_EQ(capture.Take(), c.message) << c.name;
  }
}

TEST(ParseDriver, StatesOfStructuralTokens) {
  // A locant list queues its locants and waits in state 1; "PER" queues
  // policy 3; "BIS(" opens a scope with the multiplier on the outer one.
  {
    ROVeza::ZQGraphMol mol;
    // Each text ends in "*" so Parse fails right after the structural tokens and the state they
    // left can be inspected. Here the CIS between the locants does not enter the list, which holds
    // only 2 and 3.
    NameParser parser(*mol, "2,CIS,3-*");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    EXPECT_EQ(parser.state, 1);
    ASSERT_EQ(parser.scope->locants.count, 2u);
    EXPECT_EQ(parser.scope->locants.first->code, PlainLocant(2));
    EXPECT_EQ(parser.scope->locants.last->code, PlainLocant(3));
  }
  {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "PER*");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    EXPECT_EQ(parser.state, 1);
    // The queued value is compared as a raw 3, not as a PlainLocant.
    EXPECT_EQ(parser.scope->locants.first->code, 3u);
  }
  {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, "BIS(*");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    // Asserting first stops the block before parent is dereferenced when no new scope was opened.
    ASSERT_NE(parser.scope->parent, nullptr);
    EXPECT_EQ(parser.scope->closer, Tok::CLOSE_PARENTHESIS);
    EXPECT_EQ(parser.scope->parent->multiplier, 2u);
  }
  {
    // A stereo prefix adds to the scope and keeps the state.
    ROVeza::ZQGraphMol mol;
    // TRANS is recorded as 'E' with site 0, beside 'Z'. Unlike a locant list, the stereo words
    // leave the state at 0.
    NameParser parser(*mol, "TRANS,Z-*");
    MessageCapture capture;
    EXPECT_FALSE(parser.Parse());
    EXPECT_EQ(Stereo(parser), (std::vector<std::pair<std::int32_t, std::uint32_t>>{{'E', 0}, {'Z', 0}}));
    EXPECT_EQ(parser.state, 0);
  }
}

TEST(ParseDriver, DispatchTable) {
  // DriverRowOf maps a token code to its dispatch row. COMMA, AMIDE and the raw code 2633 all fall
  // to kNone.
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::END), ZQIUPAC::DriverRow::kEnd);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::CIS), ZQIUPAC::DriverRow::kStereoPrefix);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::COMMA), ZQIUPAC::DriverRow::kNone);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(2633), ZQIUPAC::DriverRow::kNone);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::AMIDE), ZQIUPAC::DriverRow::kNone);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::SODIUM), ZQIUPAC::DriverRow::kMetal);
  EXPECT_EQ(ZQIUPAC::DriverRowOf(Tok::METH), ZQIUPAC::DriverRow::kPrefixWord);
  // The rows must be strictly ascending by code, which also rules out a code listed twice.
  for (std::size_t i = 1; i < ZQIUPAC::kDriverRowCount; ++i)
    EXPECT_LT(ZQIUPAC::kDriverRows[i - 1].code, ZQIUPAC::kDriverRows[i].code);
  // The classless count must equal what is left of all token codes once driver rows, prefix words
  // and driver word rows are subtracted.
  EXPECT_EQ(ZQIUPAC::ClasslessCodeCount(),
            ZQIUPAC::kTokenCodeCount - ZQIUPAC::kDriverRowCount - ZQIUPAC::PrefixWordCount() -
                ZQIUPAC::kDriverWordRowCount);
}

// Parses share nothing but constant tables: four threads give the molecules
// that one thread gives.
TEST(ParseDriver, ThreadsGiveTheSameMolecules) {
  // Refused names such as "*" and "2,3-" are mixed in so failure paths also run concurrently.
  const std::vector<std::string> names = {"WATER", "WATER;AMMONIA", "(2R,3S)-WATER", "*", "BENZENE", "2,3-",
                                          "ETHANOL AND WATER", "PYRIDINE"};
  // Each entry records the acceptance flag beside the SMILES, so whatever a refused name leaves in
  // the molecule is compared as well.
  auto parseAll = [&names](std::vector<std::string>& out) {
    for (const std::string& name : names) {
      ROVeza::ZQGraphMol mol;
      const bool accepted = ZQIUPAC::ParseNameToStructure(*mol, name.c_str());
      out.push_back(std::to_string(accepted) + " " + Smiles(*mol));
    }
  };
  // One capture spans the serial run and all four threads.
  MessageCapture capture;
  std::vector<std::string> single;
  parseAll(single);
  // Each thread writes only to its own result vector, so the test itself needs no locking.
  std::vector<std::vector<std::string>> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&parseAll, &result] { parseAll(result); });
  for (std::thread& thread : threads) thread.join();
  // Every thread's list must match the serial one entry for entry, in order.
  for (const auto& result : results) EXPECT_EQ(result, single);
}

// ---- token classes and small steps ----

TEST(TokenClasses, Tables) {
  EXPECT_EQ(ZQIUPAC::ChainStemLength(Tok::PROP), 3u);
  EXPECT_EQ(ZQIUPAC::ChainStemLength(Tok::PENT), 0u);
  EXPECT_TRUE(ZQIUPAC::IsHalideWord(Tok::ISOTELLUROCYANATE));
  EXPECT_FALSE(ZQIUPAC::IsHalideWord(Tok::CYANATE));
  // RingCarboForm answers 0 where a token has no such form and may answer the token itself, as for
  // WEINREB_AMIDE. ChalcogenAcidClassForm likewise answers 0 for a pairing it does not combine.
  EXPECT_EQ(ZQIUPAC::RingCarboForm(Tok::ANION), Tok::CARBOXYLATE);
  EXPECT_EQ(ZQIUPAC::RingCarboForm(Tok::WEINREB_AMIDE), Tok::WEINREB_AMIDE);
  EXPECT_EQ(ZQIUPAC::RingCarboForm(Tok::ACID), 0);
  EXPECT_EQ(ZQIUPAC::ChalcogenAcidClassForm(Tok::CARBOTHIOIC, Tok::ALDEHYDE), Tok::CARBOTHIALDEHYDE);
  EXPECT_EQ(ZQIUPAC::ChalcogenAcidClassForm(Tok::SULFONIC, Tok::HYDRAZIDE), Tok::SULFONOHYDRAZIDE);
  EXPECT_EQ(ZQIUPAC::ChalcogenAcidClassForm(Tok::SULFINIC, Tok::ALDEHYDE), 0);
  // AcidClassAgrees accepts a plain ACID after SULFONIC but refuses an S_ACID class word after it.
  EXPECT_TRUE(ZQIUPAC::AcidClassAgrees(Tok::SULFONIC, Tok::ACID));
  EXPECT_TRUE(ZQIUPAC::AcidClassAgrees(Tok::OTHIOIC, Tok::S_ACID));
  EXPECT_FALSE(ZQIUPAC::AcidClassAgrees(Tok::CARBODITHIOIC, Tok::O_ACID));
  EXPECT_FALSE(ZQIUPAC::AcidClassAgrees(Tok::SULFONIC, Tok::S_ACID));
  EXPECT_EQ(ZQIUPAC::HydrideStemClass(Tok::SULFAN), 1u);
  EXPECT_EQ(ZQIUPAC::HydrideStemClass(Tok::THALLAN), 2u);
  EXPECT_EQ(ZQIUPAC::HydrideStemClass(Tok::METH), 0u);
}

TEST(TokenClasses, ChalcogenAcidCarbon) {
  const struct {
    ZQIUPAC::TokenCode classWord;
    const char* smiles;
  } cases[] = {{Tok::S_ACID, "C(=O)S"}, {Tok::ACID, "C(=O)S"}, {Tok::O_ACID, "C(=S)O"}};
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    // With CARBOTHIOIC, S_ACID and plain ACID both put sulfur on the single bond, while O_ACID
    // puts it on the double bond. The carbon itself keeps one implicit hydrogen.
    ZQAtomBase* carbon = ZQIUPAC::BuildChalcogenAcidCarbon(*mol, Tok::CARBOTHIOIC, c.classWord);
    ASSERT_NE(carbon, nullptr);
    EXPECT_EQ(carbon->GetImplicitHCount(), 1u);
    ROVeza::ZQGraphMol expected;
    // The expected SMILES is read and written again canonically so both sides go through the same
    // writer.
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(*expected, c.smiles));
    EXPECT_EQ(Smiles(*mol), Smiles(*expected));
  }
}

TEST(TokenClasses, OximeWordAhead) {
  // With both THIOOXIME and OXIME ahead, OXIME is answered, and with only THIOOXIME, THIOXIME. The
  // word after a ";" is not seen, giving 0.
  ZQIUPAC::NameLexer both("ACETONE THIOOXIME OXIME");
  EXPECT_EQ(ZQIUPAC::OximeWordAhead(both), Tok::OXIME);
  ZQIUPAC::NameLexer thio("ACETONE THIOOXIME");
  EXPECT_EQ(ZQIUPAC::OximeWordAhead(thio), Tok::THIOXIME);
  ZQIUPAC::NameLexer none("ACETONE;OXIME");
  EXPECT_EQ(ZQIUPAC::OximeWordAhead(none), 0);
}

TEST(SmallSteps, IonCharge) {
  // "(2)" reads as +2 and "(-)" as -1. A trailing " CATION" is consumed but " OXIDE" is left.
  // "-235" sets the mass rather than the charge, and "-OXIDE" is left unread. "(3+" is refused yet
  // still leaves charge 3 on the atom. A null rest skips the cursor check.
  const struct {
    const char* text;  // after the element word
    bool accepted;
    int charge;
    unsigned mass;
    const char* rest;
  } cases[] = {
      {"(III)", true, 3, 0, ""},        {"(3+)", true, 3, 0, ""},   {"(+3)", true, 3, 0, ""},
      {"(1-)", true, -1, 0, ""},        {"(-)", true, -1, 0, ""},   {"(2)", true, 2, 0, ""},
      {"(VIII) CATION", true, 8, 0, ""}, {"(II) OXIDE", true, 2, 0, " OXIDE"},
      {"-235", true, 0, 235, ""},       {"-OXIDE", true, 0, 0, "-OXIDE"},
      {"(IX)", false, 0, 0, nullptr},   {"(40000+)", false, 0, 0, nullptr},
      {"(3+", false, 3, 0, nullptr},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    // ParseIonCharge works on the current fragment, so a one-slot fragment whose slot 0 holds an
    // iron atom gives it a target to charge.
    parser.fragment = std::make_unique<ZQIUPAC::ParseFragment>(1);
    ZQAtomBase* iron = mol->NewAtom(26);
    parser.fragment->atoms[0] = iron;
    MessageCapture capture;
    EXPECT_EQ(parser.ParseIonCharge(), c.accepted) << c.text;
    EXPECT_EQ(iron->GetFormalCharge(), c.charge) << c.text;
    EXPECT_EQ(iron->GetMass(), c.mass) << c.text;
    if (c.rest != nullptr) {
      EXPECT_STREQ(parser.lexer.GetCursor(), c.rest) << c.text;
    }
    if (!c.accepted) {
      // Every refusal must print a caret line.
      EXPECT_NE(capture.Take().find('^'), std::string::npos) << c.text;
    }
  }
}

// The recording hook captures nothing and appends to this static list. Since the list outlives
// each case, the loop clears it first.
std::vector<std::vector<ZQIUPAC::TokenCode>>& FunctionalCalls() {
  static std::vector<std::vector<ZQIUPAC::TokenCode>> calls;
  return calls;
}

TEST(SmallSteps, AcylHalide) {
  // A recording builder replaces the real one, and the previous one is kept so it can be restored
  // at the end for later tests.
  auto previous = ZQIUPAC::SetFunctionalFragmentBuilder(
      [](ROVeza::ZQMolBase&, ZQIUPAC::TokenCode group, ZQIUPAC::TokenCode first, ZQIUPAC::TokenCode second) {
        FunctionalCalls().push_back({group, first, second});
      });
  // A lone CHLORIDE is passed on twice, just as DICHLORIDE is. Mixed halides keep their written
  // order. An OXIME after a halide is left unread. OXIME without a halide, or a hyphen after
  // CARBONYL, reads nothing, leaves the cursor at the start and calls no builder.
  const struct {
    const char* text;
    bool read;
    ZQIUPAC::TokenCode first, second;
    const char* rest;
  } cases[] = {
      {"CARBONYL DICHLORIDE", true, Tok::CHLORIDE, Tok::CHLORIDE, ""},
      {"CARBONYL CHLORIDE", true, Tok::CHLORIDE, Tok::CHLORIDE, ""},
      {"CARBONYL BROMIDE CHLORIDE", true, Tok::BROMIDE, Tok::CHLORIDE, ""},
      {"CARBONYL CHLORIDE OXIME", true, Tok::CHLORIDE, Tok::CHLORIDE, " OXIME"},
      {"CARBONYL DIOXIME", false, 0, 0, "CARBONYL DIOXIME"},
      {"CARBONYL OXIME", false, 0, 0, "CARBONYL OXIME"},
      {"CARBONYL-CHLORIDE", false, 0, 0, "CARBONYL-CHLORIDE"},
  };
  for (const auto& c : cases) {
    FunctionalCalls().clear();
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    // The group token given here reaches the builder as its first argument.
    EXPECT_EQ(parser.ParseAcylHalide(Tok::CARBONYL), c.read) << c.text;
    EXPECT_STREQ(parser.lexer.GetCursor(), c.rest) << c.text;
    if (c.read) {
      EXPECT_EQ(FunctionalCalls(),
                (std::vector<std::vector<ZQIUPAC::TokenCode>>{{Tok::CARBONYL, c.first, c.second}}))
          << c.text;
    } else {
      EXPECT_TRUE(FunctionalCalls().empty()) << c.text;
    }
  }
  ZQIUPAC::SetFunctionalFragmentBuilder(previous);
}

}  // namespace

namespace {

// The developer tool prints the result, the canonical SMILES and the name of
// each line.
TEST(Name2Smiles, PrintsResultSmilesAndName) {
  // Named by process: runs from other build trees may share the directory.
  const std::string input = testing::TempDir() + "name2smiles_input." + std::to_string(::getpid()) + ".txt";
  {
    // The file is closed before the tool runs so all three lines are on disk.
    std::FILE* file = std::fopen(input.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("WATER\nWATER AND AMMONIA\n*\n", file);
    std::fclose(file);
  }
  const vk_test_support::ToolResult result =
      vk_test_support::RunTool(std::string(VK_TEST_TOOL_DIR) + "/name2smiles", {input});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  // Each output line is the result, the SMILES and the name, separated by tabs. A refused name has
  // an empty SMILES field, two components are joined by ".", and warnings go to standard error.
  EXPECT_EQ(result.out, "ok\tO\tWATER\nok\tN.O\tWATER AND AMMONIA\nfail\t\t*\n");
  EXPECT_NE(result.err.find("Unexpected token 0017!"), std::string::npos);
  const vk_test_support::ToolResult missing =
      vk_test_support::RunTool(std::string(VK_TEST_TOOL_DIR) + "/name2smiles", {input + ".absent"});
  // A missing input file makes the tool exit with status 2.
  EXPECT_EQ(missing.exitCode, 2);
  std::remove(input.c_str());
}

}  // namespace
