// The light-weight switch parser: interfaces it refuses, grouped switches,
// positional arguments and their problems.

#include "system/interface/switch_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_test_support.h"
#include "message_capture.h"

using namespace ZQSystem;
using Names = std::vector<std::string>;

namespace {

constexpr int kLevel = 3;  // printed without a prefix

// Builds a bool parameter definition. The default extra text gives the false default that
// ParseCommandLineLW demands of switches, and passing other text lets a case break that rule.
std::string Switch(const std::string& name, const std::string& extra = "!DEFAULT false\n") {
  return "!PARAMETER " + name + "\n!TYPE bool\n" + extra + "!END\n";
}

// Builds a keyless string parameter that takes the number-th positional argument. Any extra text
// is placed just before !END.
std::string Keyless(const std::string& name, int number, const std::string& extra = "") {
  return "!PARAMETER " + name + "\n!TYPE string\n!KEYLESS " + std::to_string(number) + "\n" + extra + "!END\n";
}

// Switches -a, -b (alias -x) and -c, two keyless string parameters.
const std::string kWorkedExample = Switch("-a") + Switch("-b", "!ALIAS -x\n!DEFAULT false\n") + Switch("-c") +
                                   Keyless("-first", 1) + Keyless("-second", 2);

// Holds the result of one ParseCommandLineLW call and every message it emitted while captured.
struct Parse {
  bool result;
  std::string messages;
};

// argv stays alive for the whole call because the pointers passed to the parser come from it. The
// capture must exist before the parse so its messages are collected.
Parse ParseLW(ZQInterface& itf, std::initializer_list<std::string> args) {
  Args argv(args);
  MessageCapture capture;
  const bool result = ParseCommandLineLW(itf, argv.argc(), argv.argv(), nullptr, kLevel);
  return {result, capture.Take()};
}

}  // namespace

TEST(SwitchParser, WorkedExample) {
  auto itf = Configured(kWorkedExample.c_str());
  // -bc sets -b and -c as one group, and -x sets -b again through its alias. f1 and f2 then fill
  // the keyless parameters in the order of their numbers.
  const Parse p = ParseLW(*itf, {"-bc", "-x", "f1", "f2"});
  EXPECT_TRUE(p.result);
  EXPECT_EQ(p.messages, "");
  EXPECT_FALSE(itf->Get<bool>("-a"));
  EXPECT_TRUE(itf->Get<bool>("-b"));
  EXPECT_TRUE(itf->Get<bool>("-c"));
  // Setting -b twice still leaves the single value true.
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-b")), Names{"true"});
  EXPECT_EQ(itf->Get<std::string>("-first"), "f1");
  EXPECT_EQ(itf->Get<std::string>("-second"), "f2");
}

TEST(SwitchParser, NoArgumentsIsTheRequiredCheck) {
  auto itf = Configured((kWorkedExample + Keyless("-third", 3, "!REQUIRED true\n")).c_str());
  // An empty command line still runs the required check, so the unfilled keyless -third is
  // reported.
  const Parse p = ParseLW(*itf, {});
  EXPECT_FALSE(p.result);
  EXPECT_EQ(p.messages, "Missing required parameter -third\n");
}

TEST(SwitchParser, RefusedInterfaces) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Each case breaks one rule of the light-weight parser: every keyed parameter must be a bool,
  // default to false, and have a dash plus one character as its key and as each alias.
  const Case cases[] = {
      {"!PARAMETER -s\n!TYPE string\n!END\n",
       "Warning: ParseCommandLineLW : \n All non-keyless parameter keys must be booleans (-s is not)\n"},
      {Switch("-n", ""),
       "Warning: ParseCommandLineLW : bool parameters must have a default value of false (-n does not have a "
       "default value)\n"},
      {Switch("-t", "!DEFAULT true\n"),
       "Warning: ParseCommandLineLW : bool parameters must have a default value of false (-t does has a default "
       "value of true)\n"},
      {Switch("-abc"),
       "Warning: ParseCommandLineLW : \n non-keyless bool parameters must have a - followed by a single character "
       "as a key (-abc does not)\n"},
      {Switch("-a", "!ALIAS -all\n!DEFAULT false\n"),
       "Warning: ParseCommandLineLW : \n non-keyless bool parameters must have a - followed by a single character "
       "as a key (an alias of -a, -all, does not)\n"},
      {Switch("xy"),
       "Warning: ParseCommandLineLW : \n non-keyless bool parameters must have a - followed by a single character "
       "as a key (xy does not)\n"},
  };
  for (const Case& c : cases) {
    auto itf = Configured(c.text.c_str());
    // -z is no known switch, yet only the refusal is expected, so the interface is refused before
    // the argument is read.
    const Parse p = ParseLW(*itf, {"-z"});
    EXPECT_FALSE(p.result) << c.text;
    EXPECT_EQ(p.messages, c.message);
  }
}

TEST(SwitchParser, ParameterFilesAreReportedButNotRefused) {
  // A keyless parameter file gets a warning, but the parse goes on and succeeds.
  auto itf = Configured((Switch("-a") + "!PARAMETER -p\n!TYPE param_file\n!KEYLESS 1\n!END\n").c_str());
  const Parse p = ParseLW(*itf, {"-a"});
  EXPECT_TRUE(p.result);
  EXPECT_EQ(p.messages, "Warning: ParseCommandLineLW : does not support parameter files (-p)\n");
}

TEST(SwitchParser, SwitchProblems) {
  {
    auto itf = Configured(kWorkedExample.c_str());
    // A lone dash is rejected, and the -a after it stays false, so nothing after the invalid
    // argument is applied.
    const Parse p = ParseLW(*itf, {"-", "-a"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, " - is not a valid command line arg\n");
    EXPECT_FALSE(itf->Get<bool>("-a"));
  }
  {
    auto itf = Configured(kWorkedExample.c_str());
    // Unknown letters of a group and unknown switches are reported, but the parse continues: known
    // letters are set and one still fills -first. -FIRST is matched to the keyless -first despite
    // its case, and is refused.
    const Parse p = ParseLW(*itf, {"-azC", "-q", "-FIRST", "one"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "Unknow switch -z (specified as part of group -azC)\n"
              "Unknow switch -q\n"
              "-FIRST is a keyless parameter, do not specify it with a key\n");
    EXPECT_TRUE(itf->Get<bool>("-a"));  // known switches of the group are still set
    EXPECT_TRUE(itf->Get<bool>("-c"));
    EXPECT_EQ(itf->Get<std::string>("-first"), "one");
  }
  {
    // A keyless parameter named by a dash and one character.
    auto itf = Configured((Switch("-a") + Keyless("-k", 1)).c_str());
    // A group holding the letter of a keyless parameter is refused, and the message names the
    // whole group.
    const Parse p = ParseLW(*itf, {"-ak", "x"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "-ak is a keyless parameter, do not specify it with a key\n");
  }
}

TEST(SwitchParser, PositionalArguments) {
  {
    // After the first positional argument a leading dash means nothing.
    auto itf = Configured(kWorkedExample.c_str());
    // Once one fills -first, every later argument is positional, so -b becomes the value of
    // -second and the switch stays false.
    const Parse p = ParseLW(*itf, {"-a", "one", "-b"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(itf->Get<std::string>("-second"), "-b");
    EXPECT_FALSE(itf->Get<bool>("-b"));
  }
  {
    auto itf = Configured(kWorkedExample.c_str());
    // Three positional arguments meet only two keyless parameters.
    const Parse p = ParseLW(*itf, {"1", "2", "3"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Too many arguments on the command line\n");
  }
  {
    auto itf = Configured((Keyless("-first", 1, "!LEGAL_VALUE f*\n") +
                           "!PARAMETER -rest\n!TYPE int\n!LIST true\n!KEYLESS 2\n!END\n")
                              .c_str());
    // A rejected argument still uses up its position: bad fails the f* pattern of -first, yet 1
    // goes to -rest. -rest is a list and takes every later argument, so x is refused as an int
    // while 3 is kept.
    const Parse p = ParseLW(*itf, {"bad", "1", "x", "3"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Invalid command line argument bad\nInvalid command line argument x\n");
    EXPECT_EQ(ValuesOf(*itf->FindParameter("-rest")), (Names{"1", "3"}));
  }
}
