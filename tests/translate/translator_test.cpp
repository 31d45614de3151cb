#include "iupac/translate/translator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "iupac/translate/translators.h"
#include "support/generator_run.h"

// The fixture translator, compiled from data/fixture.md by the generator.
#include "translator_fixture.inc"

namespace {

using ZQIUPAC::TranslateToPortuguese;
using ZQIUPAC::TranslateWithFixture;

struct Case {
  const char* input;
  const char* expected;
};

TEST(TranslatorEngine, ComponentSeparatorsBlanksAndCopiedBytes) {
  const Case cases[] = {
      {"", ""},
      {"a;b", "a; b"},
      {"a; b", "a; b"},
      {"a;  b", "a;  b"},  // only one blank after ";" is skipped
      {"a;", "a; "},
      {";;", "; ; "},
      // Bytes no rule takes come out unchanged and in place.
      {"2-methylpropan-1-ol", "2-m\xE9thylpropan-1-ol"},
      {"(1R)-[3]^{13}C\\u00e9$a,BLAH", "(1R)-[3]^{13}C\\u00e9$a,BLAH"},
      {"\xF0\xFF\x01", "\xF0\xFF\x01"},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateWithFixture(c.input), c.expected) << c.input;
}

TEST(TranslatorEngine, LongestMatchAndThenConditions) {
  const Case cases[] = {
      {"xab", "Y"},  // the longer rule wins
      {"xac", "xc"},
      {"qq", "\\u03b2"},  // escapes are written as their six characters
      // Then tests the following byte and does not consume it.
      {"zz", "Z2"},
      {"zz;zz", "Z2; Z2"},
      {"zz b", "Z3 b"},
      {"zzx", "Z1x"},
      {"zzu", "zzu"},  // excluded by every zz rule: copied
      {"carbon", "carbone"},
      {"carbon dioxide", "carbon dioxide"},
      {"tin;tin", "\xE9tain; \xE9tain"},
      // A Latin-1 byte before a hexadecimal digit stays two bytes.
      {"urea", "ur\xE9" "e"},
      // A rule beginning with a blank never applies right after ";".
      {"di ketone", "dic\xE9tone"},
      {"ethyl acetate", "\xE9thyleacetate"},
      {"x; ketone", "x; ketone"},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateWithFixture(c.input), c.expected) << c.input;
}

TEST(TranslatorEngine, FrontRulesStayWithinTheirComponent) {
  const Case cases[] = {
      {"benzoic acid", "acide benzo\xEFque"},
      // Not at the end of a component: the blank is copied, acid rewritten in place.
      {"benzoic acid anhydride", "benzo\xEFque acide anhydride"},
      {"acid", "acide"},
      {"acetic acid; water", "acide ac\xE9tique; eau"},
      {"water; acetic acid", "eau; acide ac\xE9tique"},
      {"acetic acid; benzoic acid", "acide ac\xE9tique; acide benzo\xEFque"},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateWithFixture(c.input), c.expected) << c.input;
}

TEST(PortugueseTranslator, WorkedExamples) {
  const Case cases[] = {
      {"methane", "metano"},
      {"ethane", "etano"},
      {"methyl", "metil"},
      {"cyclohexane", "cicloexano"},
      {"benzene", "benzeno"},
      {"chlorobenzene", "chlorobenzeno"},
      {"water", "\xE1gua"},
      {"thiophene", "tiophene"},
      {"ethanol", "etanol"},
      {"anethole", "anotole"},
      {"", ""},
      {"BLAH", "BLAH"},
      {"2-chloro-1$l^{5}-propan-1-ol", "2-chloro-1$l^{5}-propan-1-ol"},
      {"ethyl acetate;water", "etil acetate; \xE1gua"},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateToPortuguese(c.input), c.expected) << c.input;
  EXPECT_EQ(TranslateToPortuguese("water"), std::string("\xE1\x67\x75\x61", 4));
}

// The generator refuses data files whose rules would translate wrongly or
// ambiguously, so a transcription slip stops the build.
class TablegenTest : public testing::Test {
 protected:
  int Run(const std::string& body) {
    return vk_test_support::RunGenerator(
        body,
        [](const std::string& data, const std::string& output) {
          return std::string(VK_TRANSLATOR_TABLEGEN) + " " + output + " " + data;
        },
        generated_);
  }
  std::string generated_;
};

TEST_F(TablegenTest, AcceptsAWellFormedTable) {
  EXPECT_EQ(Run("translator T\nrules 2\nfront rules 1\n## Rules\n| English | Then | Output |\n|---|---|---|\n"
                "| ab | not end, \xE2\x90\xA3 or u | \xC3\xA9\xE2\x90\xA3 |\n## Front rules\n| \xE2\x90\xA3x | end | y |\n"),
            0);
  // Latin-1 letters become single bytes, blanks are blanks, and "end" is NUL and ';'.
  EXPECT_NE(generated_.find("{\"ab\", \"\\xE9 \", \"\\x00; u\", 2, 2, 4, TranslatorThen::kNoneOf, false}"),
            std::string::npos)
      << generated_;
  EXPECT_NE(generated_.find("{\" x\", \"y\", \"\\x00;\", 2, 1, 2, TranslatorThen::kOneOf, true}"), std::string::npos)
      << generated_;
  // The list of compiled translators names the function, its rules and their count.
  EXPECT_NE(generated_.find("{\"T\", kTRules, 2, T},"), std::string::npos) << generated_;
  // A rule whose English text is dashes is a rule, not the row under the header.
  EXPECT_EQ(Run("translator T\nrules 2\n## Rules\n| English | Then | Output |\n|:--|---|--:|\n| - | | x |\n"
                "| -- | | y |\n"),
            0);
  EXPECT_NE(generated_.find("{\"-\", \"x\", \"\", 1, 1, 0, TranslatorThen::kAny, false}"), std::string::npos)
      << generated_;
}

TEST_F(TablegenTest, RefusesBadTables) {
  const std::string head = "translator T\n## Rules\n";
  const char* const bad_rows[] = {
      "| ab | | x |\n| ab | end | y |\n",          // both apply at the end of a component
      "| ab | not end | x |\n| ab | q | y |\n",    // both apply before q
      "| \xCE\xB2 | | x |\n",                       // not Latin-1
      "| a;b | | x |\n",                            // ';' is the component separator
      "| ab | | |\n",                               // empty output
      "| abcdefghijklmnopqrstuvw | | x |\n",        // longer than 22 bytes
      "| ab | xy | z |\n",                          // a condition that is no single byte
      "| ab | x |\n",                               // two cells
      "| b | | x |\n| a | | y |\n",                // rows out of byte order
      "| ab | | x |\n| a\xE2\x90\xA3 | | y |\n",   // the blank sorts before letters
  };
  for (const char* rows : bad_rows) EXPECT_NE(Run(head + rows), 0) << rows;
  EXPECT_NE(Run("| ab | | x |\n"), 0);                                  // no translator line, no section
  EXPECT_NE(Run("translator T\nrules 2\n## Rules\n| ab | | x |\n"), 0);  // count differs
  EXPECT_NE(Run("translator T\n## Rules\n| ab | | x |\n## Notes\n| cd | | y |\n"), 0);  // row outside the tables
  EXPECT_EQ(Run("translator T\n## Rules\n| ab | | x |\n## Notes\nprose\n"), 0);
  // Each table has its own order; rows sharing a text may stand side by side.
  EXPECT_EQ(Run("translator T\n## Rules\n| a\xE2\x90\xA3 | | x |\n| ab | end | y |\n| ab | not end | z |\n"
                "## Front rules\n| \xE2\x90\xA3" "a | end | w\xE2\x90\xA3 |\n"),
            0);
  EXPECT_NE(Run("translator T\n## Front rules\n| \xE2\x90\xA3" "b | end | x\xE2\x90\xA3 |\n"
                "| \xE2\x90\xA3" "a | end | y\xE2\x90\xA3 |\n"),
            0);
}

}  // namespace
