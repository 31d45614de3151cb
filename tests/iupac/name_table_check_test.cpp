// The self-check of the naming tables: the compiled tables pass it, its
// parts report what they must on faulty records, and the lexicon check of
// the name parser runs through its hook.

#include "iupac/name_table_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "iupac/name_dictionary.h"
#include "iupac/ring_tables.h"

namespace {

// Stands in for the name parser's lexicon check and shows where it ran.
void RecordingLexiconCheck() { std::printf("lexicon-check-ran\n"); }

// Swaps in the recording hook and captures both streams, so the exact stdout check below also pins
// where the hook runs: its line falls after the Parts count and before the Tokens count. The
// previous hook is put back before the checks run.
TEST(NameTableCheck, CompiledTablesPass) {
  const ZQIUPAC::NameLexiconCheck previous = ZQIUPAC::SetNameLexiconCheck(&RecordingLexiconCheck);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ZQIUPAC::SelfCheckNameTables();
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  ZQIUPAC::SetNameLexiconCheck(previous);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out.find("Warning:"), std::string::npos) << out;
  // The counts that can change are built from the live values, so this string pins only the order
  // and format of the report. The three checks after it pin the numbers themselves.
  const std::string counts = "1048 Atom types\n585 Principal suffixes\n" +
                             std::to_string(ZQIUPAC::FunGrpNameCount) +
                             " Functional group prefixes\n" +
                             std::to_string(ZQIUPAC::NumberingTableCount) +
                             " Ring numbering templates\n" +
                             std::to_string(ZQIUPAC::PartNameCount) + " Parts\n";
  EXPECT_EQ(out, counts + "lexicon-check-ran\n2633 Tokens\n");
  EXPECT_EQ(ZQIUPAC::FunGrpNameCount, 1059u);
  EXPECT_EQ(ZQIUPAC::PartNameCount, 1589u);
  EXPECT_NE(out.find("\n261 Ring numbering templates\n"), std::string::npos) << out;
}

// With no hook installed, nothing is printed between the Parts line and the Tokens line.
TEST(NameTableCheck, WithoutLexiconCheckTheTokensFollowTheChecks) {
  const ZQIUPAC::NameLexiconCheck previous = ZQIUPAC::SetNameLexiconCheck(nullptr);
  testing::internal::CaptureStdout();
  ZQIUPAC::SelfCheckNameTables();
  const std::string out = testing::internal::GetCapturedStdout();
  ZQIUPAC::SetNameLexiconCheck(previous);
  EXPECT_NE(out.find(" Parts\n2633 Tokens\n"), std::string::npos) << out;
}

TEST(NameTableCheck, KeyOrder) {
  testing::internal::CaptureStdout();
  // Keys are compared as plain strings. "*1**2*1**2" precedes "*1*1" because '*' sorts before '1'
  // at the fourth character. The equal pair "*1*1", "*1*1" passes without a warning. Only "*1*1"
  // before "*1**1" is out of order, so exactly one warning is printed.
  ZQIUPAC::SelfCheckKeyOrder("NumberingTable", {"*1**1", "*1**2*1**2", "*1*1", "*1*1", "*1**1"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: NumberingTable *1*1 > *1**1\n");
}

TEST(NameTableCheck, StyleConditionPairs) {
  struct Case {
    int first;
    int second;
    bool warns;
  };
  // Each pair shares the key "CC", so the outcome depends on the two numbers and their order: 0
  // then 3 warns, but 3 then 0 does not.
  const Case cases[] = {{0, 3, true}, {3, 0, false}, {4, 1, true},
                        {2, 1, true}, {1, 13, false}, {-2, 0, true}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    ZQIUPAC::SelfCheckStyleConditions("PartName", {{"CC", c.first, 0}, {"CC", c.second, 0}},
                                      false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, c.warns ? "Warning: PartName style issue CC\n" : "")
        << c.first << " " << c.second;
  }
  // Different keys are never compared.
  testing::internal::CaptureStdout();
  ZQIUPAC::SelfCheckStyleConditions("PartName", {{"CC", 0, 0}, {"CCC", 3, 0}}, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Ring tables: only when the first record carries the fusion mark or the
  // second does not.
  struct RingCase {
    std::uint8_t firstMark;
    std::uint8_t secondMark;
    bool warns;
  };
  const RingCase rings[] = {{0, 0, true}, {1, 0, true}, {1, 1, true}, {0, 1, false}};
  for (const RingCase& r : rings) {
    testing::internal::CaptureStdout();
    // These records carry the same 0 then 3 values that warned for PartName. With the ring flag
    // set, the fusion marks decide instead, so the case {0, 1} passes.
    ZQIUPAC::SelfCheckStyleConditions("ComplexParentName",
                                      {{"C1CC1", 0, r.firstMark}, {"C1CC1", 3, r.secondMark}},
                                      true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              r.warns ? "Warning: ComplexParentName style issue C1CC1\n" : "");
  }
}

TEST(NameTableCheck, KeysAndTemplates) {
  testing::internal::CaptureStderr();
  // A valid key prints nothing. Findings go to stderr. A key that differs from its canonical form
  // is reported with that form, here "CCO".
  ZQIUPAC::SelfCheckTableKey("SimpleRingName", "c1ccccc1");
  ZQIUPAC::SelfCheckTableKey("SimpleRingName", "C1CC(C1");
  ZQIUPAC::SelfCheckTableKey("PartName", "OCC");
  // An unreadable key is skipped silently by the template check.
  ZQIUPAC::SelfCheckNumberingTemplate("C1CC(C1", "[1*]1[2*][3*]1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "SimpleRingName: C1CC(C1 unparseable!\nPartName: OCC != CCO\n");

  struct Case {
    const char* templ;
    const char* finding;
  };
  // Each template is checked against the three-atom ring key "*1**1", so its indices must be 1 to
  // 3 without repeats and its atom and bond counts must match. The open chain has two bonds
  // against the ring's three. Each template yields a single finding: with two atoms at index 5,
  // only the invalid index is reported, not the duplicate.
  const Case cases[] = {
      {"[1*]1[2*][3*]1", ""},
      {"[1*]1[2*][2*]1", "Numbering: Duplicate index 2 for *1**1\n"},
      {"[1*]1[2*][4*]1", "Numbering: Invalid index 4 for *1**1\n"},
      {"[1*]1[5*][5*]1", "Numbering: Invalid index 5 for *1**1\n"},
      {"[1*]1[2*][3*][4*]1", "Numbering: *1**1 atom count mismatch!\n"},
      {"[1*][2*][3*]", "Numbering: *1**1 bond count mismatch!\n"},
      {"[1*]1[2*](", "Numbering: *1**1's template unparseable!\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    ZQIUPAC::SelfCheckNumberingTemplate("*1**1", c.templ);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.finding) << c.templ;
  }
}

}  // namespace
