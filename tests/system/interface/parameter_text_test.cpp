// Parameter detail ("--help <parameter>"), the default settings ("--help
// defaults") and the current settings of an interface.

#include "system/interface/parameter_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface_test_support.h"
#include "platform/memory_stream.h"
#include "vokrani/interface_text.h"

using namespace ZQSystem;

namespace {

// Writes the detail text for a parameter into a memory stream and returns it. When result is
// given, it receives the writer's return value.
std::string Help(const ZQParameter* parameter, bool* result = nullptr) {
  ZQPlatform::zqosstream out;
  const bool ok = ZQWriteParameterHelp(parameter, out);
  if (result != nullptr) *result = ok;
  return out.GetString();
}

// A parameter of the type in its own interface, configured by `setup` and
// loaded.
template <class Setup>
std::string HelpOf(const char* type, Setup&& setup) {
  ZQInterface itf;
  ZQParameter* parameter = itf.AddParameter(type);
  EXPECT_NE(parameter, nullptr);
  // setup runs before Load, so the help reflects loaded settings. The interface owns the parameter
  // and outlives the Help call.
  setup(*parameter);
  EXPECT_TRUE(parameter->Load());
  return Help(parameter);
}

// Top-level parameter, a visible category with a nested category, and a
// category whose parameters are all hidden.
const char* const kSettingsFixture =
    "!PARAMETER -top\n"
    "  !TYPE int\n"
    "  !DEFAULT 3\n"
    "!END\n"
    "!CATEGORY Shown 1\n"
    "  !BRIEF Visible things\n"
    "  !PARAMETER -none\n"
    "    !TYPE string\n"
    "  !END\n"
    "  !PARAMETER -name\n"
    "    !TYPE string\n"
    "    !LIST true\n"
    "    !DEFAULT a\n"
    "    !DEFAULT b\n"
    "  !END\n"
    "  !CATEGORY Inner\n"
    "    !PARAMETER -nod\n"
    "      !TYPE string\n"
    "    !END\n"
    "    !PARAMETER -deep\n"
    "      !TYPE bool\n"
    "      !DEFAULT true\n"
    "    !END\n"
    "  !END\n"
    "!END\n"
    "!CATEGORY Secret 2\n"
    "  !PARAMETER -hid2\n"
    "    !TYPE bool\n"
    "    !DEFAULT false\n"
    "    !VISIBILITY hidden\n"
    "  !END\n"
    "  !PARAMETER -hid\n"
    "    !TYPE bool\n"
    "    !VISIBILITY hidden\n"
    "  !END\n"
    "!END\n";

// The fixture with "-none" set to a value holding a blank and the hidden
// "-hid" set.
std::unique_ptr<ZQInterface> SettingsFixture() {
  auto itf = Configured(kSettingsFixture);
  ZQParameter* none = itf->FindParameter("-none");
  ZQParameter* hid = itf->FindParameter("-hid");
  // "x y" holds a blank, so the settings writer must quote it. -hid is the only parameter set in
  // the hidden category.
  EXPECT_TRUE(none->SetValue("x y") && none->Load());
  EXPECT_TRUE(hid->SetValue("yes") && hid->Load());
  return itf;
}

std::string Settings(const ZQInterface& itf, bool includeUnset) {
  ZQPlatform::zqosstream out;
  // With includeUnset false, parameters that were not set are left out of the output.
  EXPECT_TRUE(ZQWriteInterfaceSettings(itf, out, includeUnset));
  return out.GetString();
}

std::string Defaults(const ZQInterface& itf) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQWriteDefaultSettings(itf, out));
  return out.GetString();
}

}  // namespace

TEST(ParameterText, DetailOfProgramParameters) {
  auto itf = Configured(vokrani::kInterfaceText);
  bool result = false;
  // Each field is a line indented four spaces. Aliases are each followed by two blanks, and legal
  // values are joined by single blanks on one line.
  EXPECT_EQ(Help(itf->FindParameter("-style"), &result),
            "\n"
            "Contents of parameter -style  \n"
            "    Aliases : -namestyle  \n"
            "    Type : string\n"
            "    Allow list : false\n"
            "    Default : veltrane\n"
            "    Simple : true\n"
            "    Required : false\n"
            "    Legal values : veltrane iupac cas traditional systematic casindex casidx autonom iupac79 iupac93 "
            "acdname\n"
            "    Brief : Style of output names \n");
  EXPECT_TRUE(result);
  // This hidden parameter shows "Hidden flag" where -style shows its Simple line. Having no
  // aliases, it has no Aliases line, and the missing brief prints a placeholder.
  EXPECT_EQ(Help(itf->FindParameter("-debug")),
            "\n"
            "Contents of parameter -debug  \n"
            "    Type : bool\n"
            "    Allow list : false\n"
            "    Default : false\n"
            "    Hidden flag\n"
            "    Required : false\n"
            "    Brief : (No brief description)\n");
}

TEST(ParameterText, DetailWithSubListsAndQuotedDefaults) {
  const std::string text = HelpOf("string", [](ZQParameter& p) {
    p.SetName("-list");
    p.AddAlias("-l");
    p.AddAlias("-ls");
    p.SetList(true);
    p.AddDefault("a");
    p.AddDefault("b c");
    p.SetKeyless(2);
    p.SetVisibility(1);
    p.SetRequired(true);
    p.AddLegalValue("x");
    p.AddLegalValue("y");
    p.AddLegalValue("z");
    p.AddIllegalValue("q");
    p.SetBrief("A list.");
    p.AddDetailLine("one");
    p.AddDetailLine("two");
  });
  // A list default is written one entry per line, with the entry holding a blank quoted. Keyless
  // appears because it is nonzero, visibility 1 prints "Simple : false", and the detail lines
  // follow the brief.
  EXPECT_EQ(text,
            "\n"
            "Contents of parameter -list  \n"
            "    Aliases : -l  -ls  \n"
            "    Type : string\n"
            "    Allow list : true\n"
            "    Default is a list :  \n"
            "        a\n"
            "        \"b c\"\n"
            "    Keyless : 2\n"
            "    Simple : false\n"
            "    Required : true\n"
            "    Legal values : x y z\n"
            "    Illegal values : q\n"
            "    Brief : A list.\n"
            "    Detail  \n"
            "        one\n"
            "        two\n");
}

TEST(ParameterText, DetailWithRangesAndAnUnknownVisibility) {
  const std::string text = HelpOf("int", [](ZQParameter& p) {
    p.SetName("-n");
    p.AddLegalRange("1", "10");
    p.AddIllegalRange("4", "5");
    p.AddIllegalRange("7", "8");
    p.SetVisibility(5);
  });
  // Visibility 5 has no name here, so its line holds only the indent. Ranges are listed one per
  // line as "low to high", and the missing default prints a placeholder.
  EXPECT_EQ(text,
            "\n"
            "Contents of parameter -n  \n"
            "    Type : int\n"
            "    Allow list : false\n"
            "    Default : (parameter does not have a default)\n"
            "    \n"
            "    Required : false\n"
            "    Legal ranges :  \n"
            "        1 to 10\n"
            "    Illegal ranges :  \n"
            "        4 to 5\n"
            "        7 to 8\n"
            "    Brief : (No brief description)\n");
}

TEST(ParameterText, NullParameterWritesOnlyTheEmptyLine) {
  bool result = true;
  // For null, only the leading newline is written and the result is false; the detail writer also
  // returns false for null.
  EXPECT_EQ(Help(nullptr, &result), "\n");
  EXPECT_FALSE(result);
  ZQTextWriter writer;
  EXPECT_FALSE(ZQWriteParameterDetail(nullptr, writer));
}

TEST(ParameterText, DefaultSettingsOfTheProgram) {
  auto itf = Configured(vokrani::kInterfaceText);
  // Each category level adds four blanks of indent. A parameter with no default is written
  // commented out with a note, while the others are written as key and default.
  EXPECT_EQ(Defaults(*itf),
            "#Default settings\n"
            "  \n"
            "    #vokrani   \n"
            "        \n"
            "        #I/O   \n"
            "            #-in : (no default setting)\n"
            "            #-out : (no default setting)\n"
            "            -dots false\n"
            "        \n"
            "        #Quorvane Features   \n"
            "            -nobanner false\n"
            "            -language american\n"
            "            -style veltrane\n"
            "            -capitalize false\n"
            "            #-tag : (no default setting)\n"
            "            #-delim : (no default setting)\n"
            "            -charset default\n");
}

TEST(ParameterText, DefaultSettingsLeaveHiddenCategoriesOut) {
  auto itf = SettingsFixture();
  // The Secret category holds only hidden parameters and is left out, even -hid2, which has a
  // default. Within a category parameters appear in name order: -name comes before -none, and
  // -deep before -nod, although each was defined after the other.
  EXPECT_EQ(Defaults(*itf),
            "#Default settings\n"
            "  -top 3\n"
            "    \n"
            "    #Shown Visible things   \n"
            "        -name a b\n"
            "        #-none : (no default setting)\n"
            "        \n"
            "        #Inner   \n"
            "            -deep true\n"
            "            #-nod : (no default setting)\n");
}

TEST(ParameterText, CurrentSettings) {
  auto itf = SettingsFixture();
  // Parameters at their default are commented out with that default, and one unset with no default
  // says so. A set value is written live, quoted when it holds a blank. The hidden -hid appears
  // because it is set, while the unset hidden -hid2 does not.
  EXPECT_EQ(Settings(*itf, true),
            "#Interface settings\n"
            "#-top  3\n"
            "\n"
            "#Shown : Visible things   \n"
            "    #-name  a b\n"
            "    -none  \"x y\"\n"
            "    \n"
            "    #Inner :   \n"
            "        #-deep  true\n"
            "        #-nod (Not set, no default)\n"
            "\n"
            "#Secret :   \n"
            "    -hid  true\n");
  // Without unset parameters, only the set ones remain under their category headers. Inner, with
  // none set, is dropped.
  EXPECT_EQ(Settings(*itf, false),
            "#Interface settings\n"
            "\n"
            "#Shown : Visible things   \n"
            "    -none  \"x y\"\n"
            "\n"
            "#Secret :   \n"
            "    -hid  true\n");
  const ZQInterface empty;
  // An empty interface writes only the header line.
  EXPECT_EQ(Settings(empty, true), "#Interface settings\n");
}
