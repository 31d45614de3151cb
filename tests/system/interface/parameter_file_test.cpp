// Parameter files: words and quotes, comments, values already set, lists,
// and every message.

#include "system/interface/parameter_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_test_support.h"
#include "message_capture.h"
#include "platform/memory_stream.h"

using namespace ZQSystem;
using Names = std::vector<std::string>;

namespace {

constexpr int kLevel = 3;  // printed without a prefix

// Four parameters: a free string, a string with an alias and two legal values, an int list limited
// to 1..5, and a bool.
const char* const kDefinition =
    "!PARAMETER -name\n!TYPE string\n!END\n"
    "!PARAMETER -mode\n!ALIAS -m\n!TYPE string\n!LEGAL_VALUE fast\n!LEGAL_VALUE slow\n!END\n"
    "!PARAMETER -count\n!TYPE int\n!LIST true\n!LEGAL_RANGE 1 5\n!END\n"
    "!PARAMETER -flag\n!TYPE bool\n!END\n";

struct Read {
  bool result;
  std::string messages;
};

// Reads contents as a parameter file into itf with errors non-fatal, and returns the reader's
// result together with everything it wrote. override defaults to false, so values that are already
// set are kept.
Read ReadFile(ZQInterface& itf, const std::string& contents, bool override = false) {
  ZQPlatform::zqisstream in(contents);
  MessageCapture capture;
  const bool result = ZQReadParameterFile(itf, in, override, kLevel);
  return {result, capture.Take()};
}

}  // namespace

TEST(ParameterFile, EmptyAndCommentFilesChangeNothing) {
  // Empty files, blank lines and lines whose first non-blank character is # are all skipped.
  // "#-name x" must not set -name even though it names a key.
  for (const char* contents : {"", "\n\n", "# only a comment\n   \t\n#-name x\n", "  #-name x y z"}) {
    auto itf = Configured(kDefinition);
    const Read r = ReadFile(*itf, contents);
    EXPECT_TRUE(r.result) << contents;
    EXPECT_EQ(r.messages, "");
    EXPECT_FALSE(itf->FindParameter("-name")->HasValue(0));
  }
}

TEST(ParameterFile, KeysValuesAndQuotes) {
  auto itf = Configured(kDefinition);
  // Keys match names and aliases regardless of case (-NAME, -M). A tab separates key and value,
  // the trailing carriage return is dropped, and the list parameter takes every word on its line.
  const Read r = ReadFile(*itf,
                          "-NAME \"a quoted value\"\r\n"
                          "  -M\tfast\n"
                          "-count 1 2 3\n"
                          "-flag Yes\n");
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.messages, "");
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-name")), Names{"a quoted value"});
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-mode")), Names{"fast"});
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-count")), (Names{"1", "2", "3"}));
  EXPECT_TRUE(itf->Get<bool>("-flag"));
}

TEST(ParameterFile, QuoteStripping) {
  struct Case {
    const char* line;
    const char* value;
  };
  // Quotes are removed only when the value both starts and ends with a quote character, of either
  // kind and not necessarily the same. An unclosed or lone quote, or one that does not start the
  // value, stays in the text.
  const Case cases[] = {
      {"-name 'single quoted'", "single quoted"},
      {"-name \"mixed kinds'", "mixed kinds"},
      {"-name \"unclosed rest of line", "\"unclosed rest of line"},
      {"-name \"\"", ""},
      {"-name \"", "\""},
      {"-name a\"b\"", "a\"b\""},
  };
  for (const Case& c : cases) {
    auto itf = Configured(kDefinition);
    const Read r = ReadFile(*itf, c.line);
    EXPECT_TRUE(r.result) << c.line;
    EXPECT_EQ(ValuesOf(*itf->FindParameter("-name")), Names{c.value}) << c.line;
  }
}

TEST(ParameterFile, ValuesAlreadySetStay) {
  auto itf = Configured(kDefinition);
  ZQParameter* name = itf->FindParameter("-name");
  name->SetValue("from_argv");
  name->Load();
  ZQParameter* count = itf->FindParameter("-count");
  count->SetValue("5");
  count->Load();
  // Without override, a parameter that already has a value is passed over silently. For an unset
  // key only its first line counts, so -mode keeps "fast".
  const Read r = ReadFile(*itf,
                          "-name from_file\n"
                          "-count 99 100\n"  // illegal, but passed over silently
                          "-mode fast\n"
                          "-mode slow\n");
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.messages, "");
  EXPECT_EQ(ValuesOf(*name), Names{"from_argv"});
  EXPECT_EQ(ValuesOf(*count), Names{"5"});
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-mode")), Names{"fast"});
}

TEST(ParameterFile, OverrideReplacesValues) {
  auto itf = Configured(kDefinition);
  ZQParameter* name = itf->FindParameter("-name");
  name->SetValue("old");
  name->Load();
  // With override, each line replaces the earlier values, so the second -count line leaves "2 3".
  const Read r = ReadFile(*itf, "-name new\n-count 1\n-count 2 3\n", true);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(ValuesOf(*name), Names{"new"});
  EXPECT_EQ(itf->Get<std::string>("-name"), "new");
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-count")), (Names{"2", "3"}));
}

TEST(ParameterFile, Messages) {
  auto itf = Configured(kDefinition);
  // Each problem line adds a message and makes the result false, but reading goes on. -name still
  // takes "value" despite the trailing text, and only the illegal 9 is dropped from -count.
  const Read r = ReadFile(*itf,
                          "name x\n"
                          "-unknown x\n"
                          "-mode\n"
                          "-name value #comment\n"
                          "-mode medium\n"
                          "-count 2 9 4\n");
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.messages,
            "Unknown parameter name in parameter file (begin comment lines with #)\n"
            "Unknown parameter -unknown in parameter file (begin comment lines with #)\n"
            "In parameter file key -mode is not followed by a value\n"
            "Problem in parameter file with key -name.  Key is followed by multiple values.\n"
            "medium is not a legal setting for parameter -mode (specified in parameter file)\n"
            "  Legal value : fast\n  Legal value : slow\n"
            "9 is not a legal setting for parameter -count (specified in parameter file)\n"
            "  Legal Range : 1 to 5\n");
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-name")), Names{"value"});
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-count")), (Names{"2", "4"}));
  EXPECT_FALSE(itf->FindParameter("-mode")->HasValue(0));
}

TEST(ParameterFile, SettingThatDoesNotLoad) {
  auto itf = Configured("!PARAMETER -f\n!TYPE file\n!END\n");
  const std::string missing = testing::TempDir() + "/no_such_dir_for_iface/data.txt";
  // The message quotes the key as written ("-F"). Other output may come before it, so only the end
  // of the text is compared, and the parameter is left unset.
  const Read r = ReadFile(*itf, "-F " + missing + "\n");
  EXPECT_FALSE(r.result);
  const std::string expected = "Unable to load parameter -F listed in parameter file, check that " + missing +
                               " is a valid setting\n";
  ASSERT_GE(r.messages.size(), expected.size());
  EXPECT_EQ(r.messages.substr(r.messages.size() - expected.size()), expected) << r.messages;
  EXPECT_FALSE(itf->FindParameter("-f")->HasValue(0));
}
