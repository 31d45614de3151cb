// Help requests: recognising them, the bare call, the menu, the parameter
// lists with their wrapping, the defaults, parameter detail and the HTML
// file; in process and end to end through the program's interface
// constructor (tools/help_tool.cpp, run as a child process).

#include "system/interface/help.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interface_test_support.h"
#include "support/run_tool.h"
#include "platform/memory_stream.h"
#include "vokrani/interface_text.h"

using namespace ZQSystem;

namespace {

// Sets or removes "COLUMNS" for the life of the object.
class ColumnsSetting {
 public:
  // Saves any current value first so the destructor can put it back, then sets the variable or
  // removes it for null. The change is to the process environment, so code run in this process
  // while the object lives reads the new value.
  explicit ColumnsSetting(const char* value) {
    if (const char* old = std::getenv("COLUMNS")) m_old = old;
    if (value != nullptr)
      setenv("COLUMNS", value, 1);
    else
      unsetenv("COLUMNS");
  }
  // An empty m_old means the variable was absent at construction, so it is removed again rather
  // than set to an empty string.
  ~ColumnsSetting() {
    if (m_old)
      setenv("COLUMNS", m_old->c_str(), 1);
    else
      unsetenv("COLUMNS");
  }
  // Copying is deleted because two copies would each restore the variable, and the later
  // destructor would undo the earlier one.
  ColumnsSetting(const ColumnsSetting&) = delete;
  ColumnsSetting& operator=(const ColumnsSetting&) = delete;

 private:
  // The value of "COLUMNS" before construction, or no value when it was unset.
  std::optional<std::string> m_old;
};

// The return value of ZQHandleHelpArguments together with the text it wrote to the help stream.
struct Answer {
  bool result;
  std::string help;
};

// ZQHandleHelpArguments with "prog" and the arguments, the help stream a
// string stream.
Answer Ask(const ZQInterface& itf, std::initializer_list<std::string> args, bool answerBareCall = true) {
  Args argv(args);
  ZQPlatform::zqosstream help;
  // answerBareCall is passed through unchanged; the tests leave it true except for the one case
  // that checks an empty command line is then not answered.
  const bool result = ZQHandleHelpArguments(itf, argv.argc(), argv.argv(), answerBareCall, help);
  return {result, help.GetString()};
}

// EXPECT_TRUE records a failed write but still returns the text, so the caller's comparison also
// runs and shows what was written.
std::string List(const ZQInterface& category, const std::string& indent, uint32_t level, uint32_t width) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQWriteParameterList(category, out, indent, level, width));
  return out.GetString();
}

// The program's parameter list at width 80 and beyond: the briefs without
// their trailing blank, an empty line after every list of parameters and
// after every list of categories.
const char* const kProgramList =
    "    vokrani\n"
    "      I/O\n"
    "        -in : Input filename\n"
    "        -out : Output filename\n"
    "        -dots : Use dots to show progress.\n"
    "\n"
    "      Quorvane Features\n"
    "        -nobanner : Suppress the program banner.\n"
    "        -language : Language for output names.\n"
    "        -style : Style of output names\n"
    "        -capitalize : Capitalize output names.\n"
    "        -tag : Set name as SD data with tag\n"
    "        -delim : Append name to title using \"delim\"\n"
    "        -charset : Choose charset/encoding for output names.\n"
    "\n"
    "\n"
    "\n";

// The same text answers "IN", "-I" and "in" in the tests below, so the lookup ignores case and
// also accepts an alias. The trailing blanks after the names and the brief are part of the
// expected output.
const char* const kInDetail =
    "\n"
    "Contents of parameter -in  \n"
    "    Aliases : -i  \n"
    "    Type : string\n"
    "    Allow list : false\n"
    "    Default : (parameter does not have a default)\n"
    "    Keyless : 1\n"
    "    Simple : true\n"
    "    Required : true\n"
    "    Brief : Input filename \n";

// The menu repeats the program name as the interface was given it: "prog" in process and "vk", the
// argv[0] of the child process, end to end.
std::string Menu(const std::string& program) {
  return "Help functions:\n"
         "  " + program + " --help simple      : Get a list of simple parameters\n"
         "  " + program + " --help all         : Get a complete list of parameters\n"
         "  " + program + " --help defaults    : List the defaults for all parameters\n"
         "  " + program + " --help <parameter> : Get detailed help on a parameter\n"
         "  " + program + " --help html        : Create an html help file for this program\n"
         "\n";
}

// A parameter list fixture: a simple, a normal and a hidden parameter at the
// top, a category holding only a hidden parameter, and a category with a
// brief holding a normal parameter.
const char* const kListFixture =
    "!PARAMETER -s 1\n  !TYPE bool\n  !BRIEF Simple one\n!END\n"
    "!PARAMETER -n 2\n  !TYPE bool\n  !SIMPLE false\n  !BRIEF Normal one\n!END\n"
    "!PARAMETER -h 3\n  !TYPE bool\n  !VISIBILITY hidden\n  !REQUIRED true\n!END\n"
    "!CATEGORY Quiet 1\n"
    "  !PARAMETER -q\n    !TYPE bool\n    !VISIBILITY hidden\n  !END\n"
    "!END\n"
    "!CATEGORY Loud 2\n"
    "  !BRIEF A brief that is never wrapped however narrow the list\n"
    "  !PARAMETER -l\n    !TYPE bool\n    !SIMPLE false\n  !END\n"
    "!END\n";

}  // namespace

// None of these command lines is a help request: each call must return false and write nothing.
TEST(HelpRequest, WhatIsAndIsNotAHelpRequest) {
  ColumnsSetting columns("80");
  auto itf = Configured(vokrani::kInterfaceText);
  {
    ZQPlatform::zqosstream help;
    // An argument count of zero with a null argv is not treated as a bare call, even with
    // answerBareCall set.
    EXPECT_FALSE(ZQHandleHelpArguments(*itf, 0, nullptr, true, help));
    EXPECT_EQ(help.GetString(), "");
  }
  struct Case {
    std::initializer_list<std::string> args;
    bool answerBareCall;
  };
  // The cases show that the flag is case-sensitive ("--HELP"), that "--itf" and "--latex" are not
  // answered here, that only "all" may take one more word, that four words are too many, and that
  // "--help" counts only as the first argument.
  for (const Case& c : {Case{{}, false},
                        Case{{"-in", "x"}, true},
                        Case{{"--HELP"}, true},
                        Case{{"--itf", "x"}, true},
                        Case{{"--latex"}, true},
                        Case{{"--latex", "in", "x"}, true},
                        Case{{"--help", "foo", "5"}, true},
                        Case{{"--help", "defaults", "5"}, true},
                        Case{{"--help", "all", "5", "6"}, true},
                        Case{{"-in", "--help"}, true}}) {
    const Answer answer = Ask(*itf, c.args, c.answerBareCall);
    EXPECT_FALSE(answer.result) << c.args.size() << " arguments, first " << (c.args.size() ? *c.args.begin() : "");
    EXPECT_EQ(answer.help, "");
  }
}

TEST(HelpRequest, BareCall) {
  auto itf = Configured(vokrani::kInterfaceText);
  // An empty argument list with answerBareCall true is a bare call: the function returns true and
  // lists the required parameters.
  const Answer answer = Ask(*itf, {});
  EXPECT_TRUE(answer.result);
  EXPECT_EQ(answer.help,
            "No argument specified on the command line\n"
            "Required parameters:\n"
            "    -in : Input filename \n"
            "For more help type:\n"
            "  prog --help\n");

  // Nothing required: no "Required parameters:" line. A hidden required
  // parameter without brief is listed by its name alone.
  const ZQInterface empty;
  // A default-built interface has no parameters, so the answer goes straight from the first line
  // to the hint.
  EXPECT_EQ(Ask(empty, {}).help, "No argument specified on the command line\nFor more help type:\n  prog --help\n");
  // In the fixture only the hidden "-h" is required; it has no brief, so it is listed without " :
  // ".
  auto listed = Configured(kListFixture);
  EXPECT_EQ(Ask(*listed, {}).help,
            "No argument specified on the command line\nRequired parameters:\n    -h\nFor more help type:\n"
            "  prog --help\n");
}

TEST(HelpRequest, MenuListsAndDetail) {
  ColumnsSetting columns("80");
  auto itf = Configured(vokrani::kInterfaceText);
  struct Case {
    std::initializer_list<std::string> args;
    std::string help;
  };
  // In the shown cases "all" and "simple" give the same list for this program. A width argument
  // changes the heading from "Complete parameter list" to "Parameter list", but "Simple parameter
  // list" keeps its heading. The menu words are case-sensitive ("Simple" is looked up as a
  // parameter), unlike parameter names.
  const std::string list = kProgramList;
  for (const Case& c : {
           Case{{"--help"}, Menu("prog")},
           Case{{"--help", "all"}, "Complete parameter list\n" + list},
           Case{{"--help", "all", "120"}, "Parameter list\n" + list},
           Case{{"--help", "simple"}, "Simple parameter list\n" + list},
           Case{{"--help", "simple", "80"}, "Simple parameter list\n" + list},
           Case{{"--help", "IN"}, kInDetail},
           Case{{"--help", "-I"}, kInDetail},
           Case{{"--help", "in"}, kInDetail},
           Case{{"--help", "foo"}, "Unable to find help for 'foo'\n"},
           Case{{"--help", "Simple"}, "Unable to find help for 'Simple'\n"},
       }) {
    const Answer answer = Ask(*itf, c.args);
    EXPECT_TRUE(answer.result) << *(c.args.begin() + 1);
    EXPECT_EQ(answer.help, c.help);
  }
  // "hidden" and "poweruser" give the same list, which also holds the hidden "-debug" and
  // "-konsole"; having no brief, they appear by name alone.
  for (const char* word : {"hidden", "poweruser"}) {
    const Answer answer = Ask(*itf, {"--help", word});
    EXPECT_EQ(answer.help.rfind("Power user parameter list\n    vokrani\n", 0), 0u);
    EXPECT_NE(answer.help.find("\n        -debug\n        -konsole\n        -nobanner : "), std::string::npos);
  }
  // The defaults listing starts with a heading and then each category as a "#" line, with the
  // trailing blanks shown.
  EXPECT_EQ(Ask(*itf, {"--help", "defaults"}).help.rfind("#Default settings\n  \n    #vokrani   \n", 0), 0u);
}

TEST(HelpRequest, WidthFromColumnsAndFromTheArgument) {
  // One parameter nested two categories deep: three "!END" lines close the parameter and the two
  // categories, and the list ends with one empty line for each of the three lists.
  auto itf = Configured(
      "!CATEGORY a\n!CATEGORY b\n"
      "!PARAMETER -dots\n  !TYPE bool\n  !BRIEF Use dots to show progress.\n!END\n"
      "!END\n!END\n");
  // At width 30 the prefix "        -dots : " is 16 characters and "Use dots to" brings the line
  // to 27; adding " show" would make 32, so the rest wraps under the brief's start at column 16.
  const std::string at30 =
      "Complete parameter list\n"
      "    a\n"
      "      b\n"
      "        -dots : Use dots to\n"
      "                show progress.\n"
      "\n\n\n";
  // Width 0: the brief starts on its own line, and every word takes a line of its own at the same
  // continuation indent.
  const std::string at0 =
      "Complete parameter list\n"
      "    a\n"
      "      b\n"
      "        -dots :\n"
      "                Use\n"
      "                dots\n"
      "                to\n"
      "                show\n"
      "                progress.\n"
      "\n\n\n";
  // With no "COLUMNS" the 42-character line fits without wrapping.
  const std::string wide =
      "Complete parameter list\n    a\n      b\n        -dots : Use dots to show progress.\n\n\n\n";
  {
    ColumnsSetting columns("30");
    EXPECT_EQ(Ask(*itf, {"--help", "all"}).help, at30);
    // A width argument overrides "COLUMNS". substr(23) drops "Complete parameter list", which is
    // 23 characters, so only the heading differs.
    EXPECT_EQ(Ask(*itf, {"--help", "all", "80"}).help, "Parameter list" + wide.substr(23));
  }
  {
    ColumnsSetting columns("29");
    // The second line "                show progress." is exactly 30 characters: it fits at 30 but
    // not at 29, so the wrapping changes.
    EXPECT_NE(Ask(*itf, {"--help", "all"}).help, at30);
  }
  {
    ColumnsSetting columns("x");
    // A "COLUMNS" value that is not a number gives width 0.
    EXPECT_EQ(Ask(*itf, {"--help", "all"}).help, at0);
    // A width argument that is a number wins over an unreadable "COLUMNS".
    EXPECT_EQ(Ask(*itf, {"--help", "all", "30"}).help, "Parameter list" + at30.substr(23));
  }
  {
    ColumnsSetting columns(nullptr);
    EXPECT_EQ(Ask(*itf, {"--help", "all"}).help, wide);
    // A width argument that is not a number gives width 0 even without "COLUMNS".
    EXPECT_EQ(Ask(*itf, {"--help", "all", "thirty"}).help, "Parameter list" + at0.substr(23));
  }
}

// Level 0 lists only simple parameters; level 1 adds normal ones and categories; level 2 adds
// hidden ones. A category appears only when it has a parameter visible at that level, which is why
// "Quiet" first shows at level 2. Category contents are indented two more than the category.
TEST(ParameterList, LevelsCategoriesAndBriefs) {
  auto itf = Configured(kListFixture);
  EXPECT_EQ(List(*itf, "  ", 0, 80), "  -s : Simple one\n\n");
  EXPECT_EQ(List(*itf, "  ", 1, 80),
            "  -s : Simple one\n"
            "  -n : Normal one\n"
            "\n"
            "  Loud : A brief that is never wrapped however narrow the list \n"
            "    -l\n"
            "\n"
            "\n");
  // At width 10 with no indent, the brief continues under column 5, the length of "-s : ". The
  // category brief stays on one line with its trailing blank.
  EXPECT_EQ(List(*itf, "", 2, 10),
            "-s :\n"
            "     Simple\n"
            "     one\n"
            "-n :\n"
            "     Normal\n"
            "     one\n"
            "-h\n"
            "\n"
            "Quiet\n"
            "  -q\n"
            "\n"
            "Loud : A brief that is never wrapped however narrow the list \n"
            "  -l\n"
            "\n"
            "\n");
  ZQPlatform::zqosstream out;
  // The call without an indent string gives the same text as level 0 with an empty indent.
  EXPECT_TRUE(ZQWriteParameterList(*itf, out, 0, 80));
  EXPECT_EQ(out.GetString(), "-s : Simple one\n\n");
}

TEST(ParameterList, LongWordsRunPastTheWidth) {
  ZQInterface itf;
  ZQParameter* p = itf.AddParameter("bool");
  p->SetName("-w");
  p->SetBrief("Averyveryverylongword x");
  // Width 12 leaves 7 columns after the 5-character "-w : ". The 21-letter word is never split, so
  // it takes a line of its own and runs past the width.
  EXPECT_EQ(List(itf, "", 0, 12), "-w :\n     Averyveryverylongword\n     x\n\n");
  // The column is compared as an unsigned number: the widest width never
  // breaks.
  EXPECT_EQ(List(itf, "", 0, 0xffffffffu), "-w : Averyveryverylongword x\n\n");
}

// --- End to end: the interface constructor in a child process. ---

namespace {

using ToolRun = vk_test_support::ToolResult;

// Runs the help tool with argv[0] `program` and the arguments in the
// directory `dir`, with "COLUMNS" set to `columns` (removed for null) and no
// other environment.
ToolRun RunHelpTool(const std::string& program, const std::vector<std::string>& args, const char* columns,
                    const std::string& dir) {
  // The child's environment is replaced, so "COLUMNS" is the only variable it sees, or it sees
  // none when columns is null.
  vk_test_support::ToolOptions options;
  options.argv0 = program;
  options.workDir = dir;
  options.replaceEnv = true;
  if (columns != nullptr) options.env.push_back(std::string("COLUMNS=") + columns);
  return vk_test_support::RunTool(vk_test_support::ToolPath("help_tool"), args, options);
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged, so the HTML can be compared exactly, line ends
  // included.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class HelpTool : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing "XXXXXX" in place, so the pattern string becomes the
    // directory's name.
    std::string pattern = testing::TempDir() + "/help_tool_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // Only files registered through File are deleted. rmdir removes only an empty directory, so
    // any other file a test creates would leave it behind.
    for (const std::string& file : m_files) std::remove((m_dir + "/" + file).c_str());
    rmdir(m_dir.c_str());
  }
  // The program name "vk" is what the menu, the bare-call hint and the HTML file name show. Unless
  // a test says otherwise, "COLUMNS" is 80.
  ToolRun Help(std::vector<std::string> args, const char* columns = "80") {
    return RunHelpTool("vk", args, columns, m_dir);
  }
  // A file of the temporary directory, removed after the test.
  std::string File(const std::string& name) {
    m_files.push_back(name);
    return m_dir + "/" + name;
  }

  std::string m_dir;
  std::vector<std::string> m_files;
};

}  // namespace

TEST_F(HelpTool, BareCallMenuAndLists) {
  struct Case {
    std::vector<std::string> args;
    const char* columns;
    std::string err;
  };
  const std::string list = kProgramList;
  for (const Case& c : {
           Case{{},
                nullptr,
                "No argument specified on the command line\n"
                "Required parameters:\n"
                "    -in : Input filename \n"
                "For more help type:\n"
                "  vk --help\n"},
           Case{{"--help"}, "80", Menu("vk")},
           Case{{"--help", "all"}, "80", "Complete parameter list\n" + list},
           Case{{"--help", "all"}, nullptr, "Complete parameter list\n" + list},
           Case{{"--help", "all", "120"}, "10", "Parameter list\n" + list},
           Case{{"--help", "IN"}, "80", kInDetail},
           Case{{"--help", "foo"}, "80", "Unable to find help for 'foo'\n"},
       }) {
    const ToolRun run = Help(c.args, c.columns);
    // The error output is streamed with a failing exit code to show why the tool failed.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    // Every help answer goes to standard error; standard output stays empty.
    EXPECT_EQ(run.out, "");
  }
  const ToolRun narrow = Help({"--help", "simple"}, "30");
  EXPECT_NE(narrow.err.find("\n        -dots : Use dots to\n                show progress.\n"), std::string::npos);
  const ToolRun zero = Help({"--help", "simple"}, "x");
  // "COLUMNS" "x" gives width 0, so each word of the brief of "-in" sits under column 14, the
  // length of "        -in : ".
  EXPECT_NE(zero.err.find("\n        -in :\n              Input\n              filename\n"), std::string::npos);
  const ToolRun defaults = Help({"--help", "defaults"});
  EXPECT_EQ(defaults.exitCode, 0);
  EXPECT_EQ(defaults.err.rfind("#Default settings\n  \n    #vokrani   \n        \n        #I/O   \n", 0), 0u);
  EXPECT_EQ(defaults.out, "");
}

TEST_F(HelpTool, DefinitionAndLatexGoToStandardOutput) {
  const ToolRun itf = Help({"--itf"});
  EXPECT_EQ(itf.exitCode, 0);
  EXPECT_EQ(itf.err, "");
  // The definition begins with the interface marker and the nested categories, each parameter
  // giving its type, list flag, alias, required, simple, keyless and brief lines.
  EXPECT_EQ(itf.out.rfind("#BeginInterface#\n\n!CATEGORY \"vokrani\"  0\n\n!CATEGORY \"I/O\"  0\n"
                          "!PARAMETER -in 1\n  !TYPE string\n  !LIST false\n  !ALIAS -i\n  !REQUIRED true\n"
                          "  !SIMPLE true\n  !KEYLESS 1\n  !BRIEF Input filename \n!END\n",
                          0),
            0u);
  // The closing "!END" lines of the last parameter and the categories that hold it, then the end
  // marker.
  const std::string end = "!END\n!END\n\n!END\n\n#EndInterface#\n";
  ASSERT_GT(itf.out.size(), end.size());
  EXPECT_EQ(itf.out.substr(itf.out.size() - end.size()), end);

  const ToolRun latex = Help({"--latex", "in"});
  EXPECT_EQ(latex.exitCode, 0);
  EXPECT_EQ(latex.err, "");
  EXPECT_EQ(latex.out,
            "\n\\item[\\code{-in}] Input filename \n\n\\begin{description}\n\n\\item[\\code{Alias}] -i\n\n"
            "\\item[\\code{Type}] string\n\n\\item[\\code{Default}] No default\n\n\\end{description}\n\n\n");
  // The LaTeX lookup is case-sensitive, and a word that names no parameter
  // gets no answer at all.
  for (const char* word : {"IN", "zz"}) {
    const ToolRun none = Help({"--latex", word});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
  }
  // The word "-lang" yields the "-language" entry.
  EXPECT_NE(Help({"--latex", "-lang"}).out.find("\\item[\\code{-language}] "), std::string::npos);
}

TEST_F(HelpTool, HtmlFileNamedAfterTheProgramAsInvoked) {
  const std::string page = File("vk_help.html");
  {
    // A 100000-byte file already stands in the way. The check of the file's end below shows that
    // it was replaced, not written over in part.
    std::ofstream old(page);
    old << std::string(100000, 'x');
  }
  const ToolRun run = Help({"--help", "html"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "Creating 'vk_help.html'\n");
  EXPECT_EQ(run.out, "");
  const std::string text = ReadFile(page);
  // The title starts the program name with a capital: "vk" becomes "Vk".
  EXPECT_EQ(text.rfind("<html>\n<head>\n<title> Help for Vk</title>\n</head>\n<body>\n", 0), 0u);
  EXPECT_NE(text.find("<a name=\"-konsole\">-konsole</a></font></u><br>\n<blockquote>\nType : bool<br>\n"),
            std::string::npos);
  const std::string end = "<br><a href=#top_of_file>Top</a></blockquote>\n</body>\n</html>\n";
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);

  // A directory in the program name stays part of the file name.
  const ToolRun missing = RunHelpTool("nodir/vk", {"--help", "html"}, "80", m_dir);
  EXPECT_EQ(missing.exitCode, 0);
  EXPECT_EQ(missing.err, "Unable to create file 'nodir/vk_help.html'\n");
}

TEST_F(HelpTool, CommandLinesThatAreNoHelpRequest) {
  // "--help foo 5" is no help request, so the interface parses it as ordinary arguments and fails
  // with exit code 1.
  const ToolRun wrong = Help({"--help", "foo", "5"});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(wrong.err, "Fatal: Unknown argument --help on command line (too many arguments to be keyless)\n");
  EXPECT_EQ(wrong.out, "");

  // An ordinary command line: "a.smi" is taken as the keyless "-in", "-lang uk" sets "-language",
  // and the settings are printed to standard output.
  const ToolRun parsed = Help({"-lang", "uk", "a.smi"});
  EXPECT_EQ(parsed.exitCode, 0);
  EXPECT_EQ(parsed.err, "");
  EXPECT_EQ(parsed.out,
            "#Interface settings\n\n#vokrani :   \n    \n    #I/O :   \n        -in  a.smi\n"
            "    \n    #Quorvane Features :   \n        -language  uk\n");
}
