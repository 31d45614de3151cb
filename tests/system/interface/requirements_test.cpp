// Requirement texts: blocks, options and their conditions, messages, and the
// faults of the text itself.

#include "system/interface/requirements.h"

#include <gtest/gtest.h>

#include <string>

#include "interface_test_support.h"
#include "message_capture.h"

using namespace ZQSystem;

namespace {

// The expected message texts below are written for this level, and every check in the file passes
// it to HasRequired.
constexpr int kLevel = 3;  // printed without a prefix

// Four parameters. -in has the alias -i, -out is a plain string, -language has the default
// american and -n is an int. Only -language has a setting before Give adds values.
const char* const kDefinition =
    "!PARAMETER -in\n!ALIAS -i\n!TYPE string\n!END\n"
    "!PARAMETER -out\n!TYPE string\n!END\n"
    "!PARAMETER -language\n!TYPE string\n!DEFAULT american\n!END\n"
    "!PARAMETER -n\n!TYPE int\n!END\n";

// Holds the result of one HasRequired call together with every message it emitted while the
// capture was active.
struct Check {
  bool result;
  std::string messages;
};

// The capture is made before HasRequired runs so that all of its messages are collected. Take then
// returns them as one string.
Check Evaluate(ZQInterface& itf, const char* text) {
  MessageCapture capture;
  const bool result = HasRequired(itf, text, kLevel);
  return {result, capture.Take()};
}

// The name must belong to the definition, since the pointer from FindParameter is used directly.
// Load follows AddValue so that later checks see the parameter as set.
void Give(ZQInterface& itf, const char* name, const char* value) {
  ZQParameter* p = itf.FindParameter(name);
  p->AddValue(value);
  p->Load();
}

// One block with two options. The tests expect the block to hold when either option holds, and
// otherwise to print its message under the Missing requirements heading.
const char* const kInOrOut =
    "!REQUIREMENT\n"
    "!OPTION -in\n"
    "!OPTION -out\n"
    "!ERROR_MSG\n"
    "Give an input or an output.\n"
    "!END\n";

}  // namespace

TEST(Requirements, WorkedExample) {
  auto itf = Configured(kDefinition);
  const Check missing = Evaluate(*itf, kInOrOut);
  EXPECT_FALSE(missing.result);
  // The message layout is a heading line, then the block's message lines, then one blank line.
  EXPECT_EQ(missing.messages, "Missing requirements:\nGive an input or an output.\n\n");

  Give(*itf, "-in", "x");
  const Check met = Evaluate(*itf, kInOrOut);
  EXPECT_TRUE(met.result);
  EXPECT_EQ(met.messages, "");
}

TEST(Requirements, NullTextIsTheRequiredCheck) {
  auto itf = Configured("!PARAMETER -r\n!TYPE string\n!REQUIRED true\n!END\n");
  // With no text at all, the tests expect HasRequired to report each parameter marked required
  // that has no value.
  const Check c = Evaluate(*itf, nullptr);
  EXPECT_FALSE(c.result);
  EXPECT_EQ(c.messages, "Missing required parameter -r\n");
  Give(*itf, "-r", "v");
  EXPECT_TRUE(Evaluate(*itf, nullptr).result);
}

TEST(Requirements, Conditions) {
  auto itf = Configured(kDefinition);
  Give(*itf, "-n", "3");
  struct Case {
    const char* option;
    bool holds;
  };
  // Within one !OPTION line every condition must hold. For example, -n 3 -language holds because
  // both hold, while -n -in fails because -in has no value. A bare !OPTION holds, and words before
  // the first key are skipped.
  const Case cases[] = {
      {"!OPTION", true},
      {"!OPTION -language", true},        // a default is enough
      {"!OPTION !-language", false},
      {"!OPTION -LANGUAGE american", true},  // the default is the setting
      {"!OPTION -language french", false},
      {"!OPTION !-language french", true},
      {"!OPTION -I", false},
      {"!OPTION !-in", true},
      {"!OPTION -n 3 -language", true},
      {"!OPTION -n 4", false},
      {"!OPTION -n 3 !-n 4", true},
      {"!OPTION -n -in", false},
      {"!OPTION words that are ignored -n", true},
  };
  for (const Case& c : cases) {
    // Each case is wrapped in a full block with a one-line message, so a failing case prints
    // exactly that message.
    const std::string text = std::string("!REQUIREMENT\n") + c.option + "\n!ERROR_MSG\nnot met\n!END\n";
    const Check check = Evaluate(*itf, text.c_str());
    EXPECT_EQ(check.result, c.holds) << c.option;
    EXPECT_EQ(check.messages, c.holds ? "" : "Missing requirements:\nnot met\n\n") << c.option;
  }
}

TEST(Requirements, BlocksAndMessages) {
  auto itf = Configured(kDefinition);
  // The text mixes comment lines, a header with trailing words, message lines before and after an
  // option, a block with no option, and a last block with no !END.
  const Check c = Evaluate(*itf,
                           "# comment before\n"
                           "!REQUIREMENT rest ignored\n"
                           "!ERROR_MSG\n"
                           "   indented line\n"
                           "  \t \n"
                           "# not in the message\n"
                           "second line\n"
                           "!OPTION -out\n"
                           "!ERROR_MSG\n"
                           "third part\n"
                           "!END\n"
                           "!REQUIREMENT\n"
                           "!END\n"
                           "!REQUIREMENT\n"
                           "!OPTION -in\n"
                           "!ERROR_MSG\n"
                           "no end");
  EXPECT_FALSE(c.result);
  // Both !ERROR_MSG parts of the first block join into one message. A blank-looking line keeps
  // only its line end, and # lines are dropped. The block with no option fails with an empty
  // message, and the unterminated block is still checked.
  EXPECT_EQ(c.messages,
            "Missing requirements:\n   indented line\n\nsecond line\nthird part\n\n"
            "Missing requirements:\n\n"
            "Missing requirements:\nno end\n\n");
}

TEST(Requirements, FaultsOfTheText) {
  auto itf = Configured(kDefinition);
  {
    // A line outside any block only warns. The block after it is still evaluated, and its bare
    // !OPTION makes the result true.
    const Check c = Evaluate(*itf, "stray line\n!REQUIREMENT\n!OPTION\n!END\n");
    EXPECT_TRUE(c.result);
    EXPECT_EQ(c.messages, "Warning: HasRequired, Problem parsing requirement\n line stray line\n");
  }
  {
    // A one-character word ends the whole check, after earlier blocks.
    const Check c = Evaluate(*itf,
                             "!REQUIREMENT\n!OPTION -out\n!END\n"
                             "!REQUIREMENT\n!OPTION -in - \n!END\n"
                             "!REQUIREMENT\n!OPTION -out\n!END\n");
    // The first block fails and is reported. The one-character word then ends parsing with a
    // warning, so the third block prints nothing.
    EXPECT_FALSE(c.result);
    EXPECT_EQ(c.messages,
              "Missing requirements:\n\n"
              "Warning: HasRequired.  Problem parsing !OPTION\n line : !OPTION -in - \n");
  }
  {
    // An unknown key in a negated condition gives a warning, and the block counts as not met, with
    // no Missing requirements heading.
    const Check c = Evaluate(*itf, "!REQUIREMENT\n!OPTION !-nothing\n!END\n");
    EXPECT_FALSE(c.result);
    EXPECT_EQ(c.messages, "Warning: HasRequired.  Unknown key !-nothing in !OPTION\n line : !OPTION !-nothing\n");
  }
}
