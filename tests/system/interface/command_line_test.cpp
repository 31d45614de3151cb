// Command-line parsing: keys, bool and list values, keyless assignment,
// "--unset", the keyless-order and required checks, case-blind lookup, and
// the program's interface constructor.

#include "system/interface/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "interface_test_support.h"
#include "message_capture.h"
#include "vokrani/interface_text.h"

using namespace ZQSystem;
using Names = std::vector<std::string>;

namespace {

// Messages at the caller's level are sent at level 3, which the handler
// prints without a prefix; errors (level 5, not fatal here) come out as
// warnings.
constexpr int kLevel = 3;

// Outcome of one parse together with everything the handler printed during it.
struct Parse {
  bool result;
  std::string messages;
};

// Builds argv from the list and parses with no requirement text at the given level. capture is
// created before the parse, so it collects all of the parse's messages.
Parse ParseWith(ZQInterface& itf, std::initializer_list<std::string> args, int level = kLevel) {
  Args argv(args);
  MessageCapture capture;
  const bool result = ZQParseArguments(itf, argv.argc(), argv.argv(), nullptr, level);
  return {result, capture.Take()};
}

// Dereferences FindParameter's result, so name must be a parameter of itf.
std::string Value(const ZQInterface& itf, const char* name) { return itf.FindParameter(name)->GetValue(0); }

// A new interface built from the program's interface text, so values from one case never carry
// into the next.
std::unique_ptr<ZQInterface> Program() { return Configured(vokrani::kInterfaceText); }

// Definition text of one parameter block.
std::string Block(const std::string& name, const std::string& type, const std::string& extra = "") {
  // Block("-n", "int") gives the lines "!PARAMETER -n", "!TYPE int" and "!END"; any extra lines go
  // before "!END".
  return "!PARAMETER " + name + "\n!TYPE " + type + "\n" + extra + "!END\n";
}

// Named after the process too: test processes may run side by side.
std::string TempFile(const std::string& name, const std::string& contents) {
  const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the path is returned. Binary mode writes newlines exactly as given.
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

}  // namespace

// With the program's interface: "-dots" takes no value when the next argument is not a bool
// spelling, so "a.smi" and "b.smi" fill the keyless -in and -out in order. With -out given by key,
// the single bare argument goes to -in. Keys and aliases match case-blindly. A bare argument
// placed before a key is reported as unknown.
TEST(CommandLine, ProgramWorkedExamples) {
  {
    auto itf = Program();
    const Parse p = ParseWith(*itf, {"-dots", "a.smi", "b.smi"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(p.messages, "");
    EXPECT_TRUE(itf->Get<bool>("-dots"));
    EXPECT_EQ(Value(*itf, "-in"), "a.smi");
    EXPECT_EQ(Value(*itf, "-out"), "b.smi");
  }
  {
    auto itf = Program();
    const Parse p = ParseWith(*itf, {"-out", "o.smi", "i.smi"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(Value(*itf, "-in"), "i.smi");
    EXPECT_EQ(Value(*itf, "-out"), "o.smi");
  }
  {
    auto itf = Program();
    const Parse p = ParseWith(*itf, {"-IN", "x.smi", "-Lang", "french", "-NameStyle", "cas"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(Value(*itf, "-in"), "x.smi");
    EXPECT_EQ(Value(*itf, "-language"), "french");
    EXPECT_EQ(Value(*itf, "-style"), "cas");
    EXPECT_FALSE(itf->FindParameter("-out")->HasValue(0));
  }
  {
    auto itf = Program();
    const Parse p = ParseWith(*itf, {"a.smi", "-out", "b.smi"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Unknown parameter, a.smi, on command line\n");
  }
}

// "a" and "b" wait as pending arguments, and both later keys, "-dots" and "-out", report them, so
// each message appears twice. The final keyless check then fails because -out was given by key.
TEST(CommandLine, PendingArgumentsAreReportedAtEveryLaterKey) {
  auto itf = Program();
  const Parse p = ParseWith(*itf, {"a", "b", "-dots", "-out", "o"});
  EXPECT_FALSE(p.result);
  EXPECT_EQ(p.messages,
            "Unknown parameter, a, on command line\nUnknown parameter, b, on command line\n"
            "Unknown parameter, a, on command line\nUnknown parameter, b, on command line\n"
            "Unknown argument a on command line.  There are too many arguments to be keyless (one or more keyless "
            "parameters are explicitly specified)\n");
  // The pending arguments still took part in the keyless assignment.
  EXPECT_EQ(Value(*itf, "-in"), "a");
}

// A bool key takes the next argument as its value if that argument is a bool spelling ("false",
// "No"); otherwise the key reads true and the argument is left pending. The value stored through
// "-capitalize" is read back as "-capitalise".
TEST(CommandLine, BoolKeys) {
  {
    auto itf = Program();
    EXPECT_TRUE(ParseWith(*itf, {"-in", "x", "-dots", "false", "-capitalize", "No"}).result);
    EXPECT_EQ(ValuesOf(*itf->FindParameter("-dots")), Names{"false"});
    EXPECT_FALSE(itf->Get<bool>("-capitalise"));
  }
  {
    auto itf = Program();
    EXPECT_TRUE(ParseWith(*itf, {"-dots", "file.smi"}).result);  // not a bool spelling: pending
    EXPECT_TRUE(itf->Get<bool>("-dots"));
    EXPECT_EQ(Value(*itf, "-in"), "file.smi");
  }
  {
    auto itf = Program();
    EXPECT_TRUE(ParseWith(*itf, {"-in", "x", "-nobanner"}).result);
    EXPECT_TRUE(itf->Get<bool>("-nobanner"));
  }
}

// Level 1 hides ordinary messages, yet a repeated key is an error and prints as a warning while
// errors are not fatal. The parse still succeeds, both values are kept, and GetValue(0) returns
// the first.
TEST(CommandLine, KeyGivenTwiceIsAnErrorAtEveryLevel) {
  auto itf = Program();
  const Parse p = ParseWith(*itf, {"-in", "x", "-i", "y", "-dots", "-dots"}, 1);
  EXPECT_TRUE(p.result);  // the parse does not fail for it
  EXPECT_EQ(p.messages,
            "Warning: -in is specified twice on the command line\n"
            "Warning: -dots is specified twice on the command line\n");
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-in")), (Names{"x", "y"}));
  EXPECT_EQ(Value(*itf, "-in"), "x");
  EXPECT_EQ(ValuesOf(*itf->FindParameter("-dots")), (Names{"true", "true"}));

  // A second parse of the same interface finds every value already there.
  const Parse again = ParseWith(*itf, {"-out", "o"});
  EXPECT_TRUE(again.result);
  const Parse third = ParseWith(*itf, {"-out", "o"});
  EXPECT_EQ(third.messages, "Warning: -out is specified twice on the command line\n");
}

TEST(CommandLine, ValueProblems) {
  {
    auto itf = Program();
    // A key that needs a value but comes last fails the parse.
    const Parse p = ParseWith(*itf, {"-in", "x", "-style"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Parameter -style on the command line is not followed by a value\n");
  }
  {
    auto itf = Program();
    // The illegal value is not stored, the message lists the legal values and uses the key as
    // typed, and scanning continues, so "-dots" is still set.
    const Parse p = ParseWith(*itf, {"-in", "x", "-ENCODING", "latin1", "-dots"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "latin1 is not a legal setting for parameter -ENCODING (specified on command line)\n"
              "  Legal value : default\n  Legal value : ascii\n  Legal value : utf8\n  Legal value : html\n"
              "  Legal value : sjis\n  Legal value : eucjp\n  Legal value : konsole\n");
    EXPECT_FALSE(itf->FindParameter("-charset")->HasValue(0));
    EXPECT_TRUE(itf->Get<bool>("-dots"));  // the scan went on after the value
  }
  {
    // The value after a key is taken whatever it looks like.
    auto itf = Program();
    // -tag takes "-in" as its text, and "x" is then left over for the keyless -in.
    EXPECT_TRUE(ParseWith(*itf, {"-tag", "-in", "x"}).result);
    EXPECT_EQ(Value(*itf, "-tag"), "-in");
    EXPECT_EQ(Value(*itf, "-in"), "x");
  }
  {
    ZQInterface itf;
    // 3 lies inside the legal range 1 to 5 but is an illegal value, so it is refused. The message
    // lists every range and value given for the parameter.
    ASSERT_TRUE(ZQConfigureFromText(itf, Block("-n", "int", "!LEGAL_RANGE 1 5\n!ILLEGAL_VALUE 3\n!ILLEGAL_RANGE 7 8\n").c_str()));
    const Parse p = ParseWith(itf, {"-n", "3"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "3 is not a legal setting for parameter -n (specified on command line)\n"
              "  Legal Range : 1 to 5\n  Illegal value : 3\n  Illegal Range : 7 to 8\n");
  }
  {
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, Block("-s", "string").c_str()));
    const Parse p = ParseWith(itf, {"-s"});
    EXPECT_EQ(p.messages, "Parameter -s on the command line is not followed by a value\n");
  }
}

TEST(CommandLine, ListKeys) {
  const std::string text = Block("-l", "int", "!LIST true\n!LEGAL_RANGE 1 9\n") + Block("-k", "bool");
  {
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, text.c_str()));
    // The list takes 1, 2 and 3 and stops at the key -k.
    EXPECT_TRUE(ParseWith(itf, {"-l", "1", "2", "3", "-k"}).result);
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-l")), (Names{"1", "2", "3"}));
    EXPECT_TRUE(itf.Get<bool>("-k"));
  }
  {
    // An illegal argument ends the list quietly and is examined by itself.
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, text.c_str()));
    // 20 is past 9, so it ends the list without a message. 20 and 3 are left over, and with no
    // keyless parameter each is reported on its own.
    const Parse p = ParseWith(itf, {"-l", "1", "2", "20", "3"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Unknown argument on command line 20\nUnknown argument on command line 3\n");
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-l")), (Names{"1", "2"}));
  }
  {
    // A list key given again adds to its values without complaint.
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, text.c_str()));
    // "-L" finds "-l" case-blindly, and the second run of values is added after the first.
    const Parse p = ParseWith(itf, {"-l", "4", "-L", "5", "6"});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(p.messages, "");
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-l")), (Names{"4", "5", "6"}));
  }
}

TEST(CommandLine, ListAfterAFailureIsLeftUnloaded) {
  // Once the parse has failed a list takes no further values, is not loaded,
  // and the arguments after its key are examined again by themselves.
  ZQInterface itf;
  ASSERT_TRUE(ZQConfigureFromText(itf, Block("-l", "int", "!LIST true\n").c_str()));
  // Key -l reports the pending "stray" and the parse fails. The list then takes nothing, so 1 and
  // 2 are left over with "stray" and each is reported at the end.
  const Parse p = ParseWith(itf, {"stray", "-l", "1", "2"});
  EXPECT_FALSE(p.result);
  EXPECT_EQ(p.messages,
            "Unknown parameter, stray, on command line\n"
            "Unknown argument on command line stray\nUnknown argument on command line 1\n"
            "Unknown argument on command line 2\n");
  EXPECT_FALSE(itf.FindParameter("-l")->HasValue(0));
}

TEST(CommandLine, LoadFailureReportsTheValuesJoined) {
  ZQInterface itf;
  ASSERT_TRUE(ZQConfigureFromText(itf, Block("-f", "file", "!LIST true\n").c_str()));
  const std::string missing = testing::TempDir() + "/no_such_dir_for_iface/";
  // The directory does not exist, so loading the file fails. The message joins the two values with
  // no separator, and find is used because other messages may come with it.
  const Parse p = ParseWith(itf, {"-f", missing + "1", missing + "2"});
  EXPECT_FALSE(p.result);
  EXPECT_NE(p.messages.find("Problem loading parameter -f with setting " + missing + "1" + missing + "2\n"),
            std::string::npos)
      << p.messages;
}

TEST(CommandLine, Unset) {
  {
    auto itf = Program();
    // "--unset-out" clears -out even though "-out y" comes later on the line.
    const Parse p = ParseWith(*itf, {"--unset-out", "-in", "x", "-out", "y"});
    EXPECT_TRUE(p.result);
    EXPECT_FALSE(itf->FindParameter("-out")->HasValue(0));
  }
  {
    // The default stays; a required parameter that loses its value is missing.
    auto itf = Program();
    // "--unset-LANG" matches case-blindly and "--unset-i" uses an alias. -language falls back to
    // its default, and -in, which is required, is reported missing.
    const Parse p = ParseWith(*itf, {"-in", "x", "-lang", "german", "--unset-LANG", "--unset-i"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Missing required parameter -in\n");
    EXPECT_EQ(itf->Get<std::string>("-language"), "american");
  }
  // Each element is copied into odd, so the loop owns its string.
  for (const std::string odd : {"--unset", "--unsetx"}) {
    // An ordinary argument, offered to the keyless "-in", which takes no
    // argument written like an option.
    auto itf = Program();
    const Parse p = ParseWith(*itf, {odd});
    EXPECT_FALSE(p.result) << odd;
    EXPECT_EQ(p.messages, "Unknown parameter, " + odd + ", on command line\n");
  }
}

TEST(CommandLine, KeylessAssignment) {
  {
    // With "-in" given by its key the one argument goes to "-out".
    auto itf = Program();
    // Only -out is still free, so it takes the one bare argument.
    EXPECT_TRUE(ParseWith(*itf, {"-in", "x", "y"}).result);
    EXPECT_EQ(Value(*itf, "-out"), "y");
  }
  {
    auto itf = Program();
    // Three bare arguments for two keyless slots: a and b still fill -in and -out, and the parse
    // fails.
    const Parse p = ParseWith(*itf, {"a", "b", "c"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "Unknown argument a on command line (too many arguments to be keyless)\n"
              "Unknown argument a on command line.  There are too many arguments to be keyless (one or more "
              "keyless parameters are explicitly specified)\n");
    EXPECT_EQ(Value(*itf, "-in"), "a");
    EXPECT_EQ(Value(*itf, "-out"), "b");
  }
  {
    auto itf = Program();
    // Both keyless parameters were given by key, so z has no slot.
    const Parse p = ParseWith(*itf, {"-in", "x", "-out", "y", "z"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "Unknown argument z on command line.  There are too many arguments to be keyless (one or more "
              "keyless parameters are explicitly specified)\n");
  }
  {
    ZQInterface itf;
    // With no keyless parameter, each bare argument is reported separately.
    ASSERT_TRUE(ZQConfigureFromText(itf, Block("-k", "bool").c_str()));
    const Parse p = ParseWith(itf, {"x", "y"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages, "Unknown argument on command line x\nUnknown argument on command line y\n");
  }
  {
    // A keyless list takes every remaining argument; refused ones are named.
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(
        itf, (Block("-first", "string", "!KEYLESS 1\n") + Block("-rest", "int", "!KEYLESS 2\n!LIST true\n")).c_str()));
    // "a" goes to -first. The keyless list takes the integers 1 and 2, and x is reported as
    // illegal for it.
    const Parse p = ParseWith(itf, {"a", "1", "x", "2"});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "x is not a legal setting for the keyless parameter -rest specified on the command line\n"
              "Unknown argument a on command line.  There are too many arguments to be keyless (one or more "
              "keyless parameters are explicitly specified)\n");
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-rest")), (Names{"1", "2"}));
  }
}

// A keyless argument written like an option is never taken as a file name
// or text: it is an unknown parameter. "-" (a standard stream) stays a
// value, and so does a negative number for a numeric keyless parameter.
TEST(CommandLine, DashArgumentsAreNoKeylessText) {
  const struct {
    std::initializer_list<std::string> args;
    const char* messages;
    const char* in;
    const char* out;
  } cases[] = {
      {{"x.smi", "--help"}, "Unknown parameter, --help, on command line\n", "x.smi", ""},
      {{"-h"}, "Unknown parameter, -h, on command line\n", "", ""},
      {{"-x", "-dots"}, "Unknown parameter, -x, on command line\n", "", ""},
      {{"x.smi", "-"}, "", "x.smi", "-"},
      {{"-", ".sdf"}, "", "-", ".sdf"},
      {{"-out", "-y.smi", "x.smi"}, "", "x.smi", "-y.smi"},
  };
  // A row expects the parse to succeed exactly when it lists no messages; an unset -in or -out is
  // compared as empty text.
  for (const auto& c : cases) {
    auto itf = Program();
    const Parse p = ParseWith(*itf, c.args);
    EXPECT_EQ(p.result, *c.messages == '\0') << c.messages;
    EXPECT_EQ(p.messages, c.messages);
    const ZQParameter& in = *itf->FindParameter("-in");
    const ZQParameter& out = *itf->FindParameter("-out");
    EXPECT_EQ(in.HasValue(0) ? in.GetValue(0) : "", c.in) << c.messages;
    EXPECT_EQ(out.HasValue(0) ? out.GetValue(0) : "", c.out) << c.messages;
  }
  ZQInterface itf;
  ASSERT_TRUE(ZQConfigureFromText(itf, Block("-n", "int", "!KEYLESS 1\n").c_str()));
  // "-5" starts with '-', yet it is accepted as the value of a numeric keyless parameter.
  EXPECT_TRUE(ParseWith(itf, {"-5"}).result);
  EXPECT_EQ(Value(itf, "-n"), "-5");
}

TEST(CommandLine, KeylessOrderErrors) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Keyless positions must run 1, 2, ... with no gaps or repeats, and a keyless list must come
  // last. Each row has two keyless parameters, and both are still collected into the vector while
  // the problem is reported.
  const Case cases[] = {
      {Block("-a", "string", "!KEYLESS 1\n") + Block("-b", "string", "!KEYLESS 3\n"),
       "Warning: Missing keyless parameter 2, have keyless parameter 1 (-a) and 3 (-b)\n"},
      {Block("-a", "string", "!KEYLESS 3\n") + Block("-b", "string", "!KEYLESS 2\n"),
       "Warning: Missing keyless parameter 1, have keyless parameter 2 (-b)\n"},
      {Block("-a", "string", "!KEYLESS 1\n") + Block("-b", "string", "!KEYLESS 1\n"),
       "Warning: Missing keyless parameter 2, have keyless parameter 1 (-a) and 1 (-b)\n"},
      {Block("-a", "string", "!KEYLESS 1\n!LIST true\n") + Block("-b", "string", "!KEYLESS 2\n"),
       "Warning: If a keyless parameter is also a list type parameter it must be the last keyless entry.\n"
       "Parameter -a is violating this rule (-b is after it)\n"},
  };
  for (const Case& c : cases) {
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, c.text.c_str()));
    std::vector<ZQParameter*> keyless;
    MessageCapture capture;
    EXPECT_FALSE(ZQCheckKeylessOrder(itf, keyless));
    EXPECT_EQ(capture.Take(), c.message);
    EXPECT_EQ(keyless.size(), 2u);
    // The parse fails for it even at a silent level.
    Args args({});
    EXPECT_FALSE(ZQParseArguments(itf, args.argc(), args.argv(), nullptr, 1));
  }

  auto itf = Program();
  // The vector starts with one null entry, and afterwards holds exactly -in and -out in position
  // order, so its old contents are replaced rather than added to.
  std::vector<ZQParameter*> keyless{nullptr};
  EXPECT_TRUE(ZQCheckKeylessOrder(*itf, keyless));
  ASSERT_EQ(keyless.size(), 2u);
  EXPECT_EQ(keyless[0]->GetName(), "-in");
  EXPECT_EQ(keyless[1]->GetName(), "-out");
}

TEST(CommandLine, RequiredParameters) {
  ZQInterface itf;
  ASSERT_TRUE(ZQConfigureFromText(
      itf, (Block("-a", "string", "!REQUIRED true\n") + Block("-b", "string", "!REQUIRED true\n!DEFAULT d\n") +
            Block("-c", "int", "!REQUIRED true\n"))
               .c_str()));
  MessageCapture capture;
  // -b is required but has a default, so only -a and -c are reported.
  EXPECT_FALSE(ZQCheckRequiredParameters(itf, kLevel));
  EXPECT_EQ(capture.Take(), "Missing required parameter -a\nMissing required parameter -c\n");
  const Parse p = ParseWith(itf, {"-a", "x", "-c", "4"});
  EXPECT_TRUE(p.result);
  EXPECT_TRUE(ZQCheckRequiredParameters(itf, kLevel));

  // A sound parse ends with the requirement text.
  Args args({});
  MessageCapture requirement_capture;
  // The requirement text is checked after an otherwise sound parse. Here it is not met, so the
  // parse fails and its error message is printed under "Missing requirements:".
  EXPECT_FALSE(ZQParseArguments(itf, args.argc(), args.argv(), "!REQUIREMENT\n!OPTION !-a\n!ERROR_MSG\nno -a\n",
                                kLevel));
  EXPECT_EQ(requirement_capture.Take(), "Missing requirements:\nno -a\n\n");
}

TEST(CommandLine, FindParameterNoCaseFoldsOnlyAsciiLetters) {
  ZQInterface itf;
  ASSERT_TRUE(ZQConfigureFromText(itf, (Block("-Mixed", "string", "!ALIAS -ALT\n") +
                                        Block("-\xC9t\xC9", "string") + Block("-mixed", "bool"))
                                           .c_str()));
  const ZQParameter* mixed = itf.FindParameter("-Mixed");
  // Only A-Z and a-z fold. "-mixed" finds "-Mixed", which comes before the bool "-mixed" in the
  // walk. Aliases are searched too, and the leading '-' must be given.
  EXPECT_EQ(ZQFindParameterNoCase(itf, "-mixed"), mixed);  // the first in the walk wins
  EXPECT_EQ(ZQFindParameterNoCase(itf, "-MIXED"), mixed);
  EXPECT_EQ(ZQFindParameterNoCase(itf, "-alt"), mixed);
  EXPECT_EQ(ZQFindParameterNoCase(itf, "mixed"), nullptr);
  // Bytes above 127 are compared exactly: the upper-case form of the other byte does not match.
  EXPECT_EQ(ZQFindParameterNoCase(itf, "-\xC9T\xC9"), itf.FindParameter("-\xC9t\xC9"));
  EXPECT_EQ(ZQFindParameterNoCase(itf, "-\xE9t\xE9"), nullptr);
  const ZQInterface& constant = itf;
  EXPECT_EQ(ZQFindParameterNoCase(constant, "-ALT"), mixed);
}

// Parameter files are read after the whole command line, so the argv value of -a is kept over the
// file's. In the file, keys match case-blindly ("-B"), quotes keep "two words" as one value, "#"
// starts a comment line, and a list key takes the rest of its line.
TEST(CommandLine, ParameterFilesAreReadAfterTheCommandLine) {
  const std::string text = Block("-p", "param_file") + Block("-a", "string") + Block("-b", "string") +
                           Block("-c", "int", "!LIST true\n");
  const std::string file = TempFile("iface_params.txt",
                                    "# settings\n"
                                    "-a from_file\n"
                                    "-B \"two words\"\n"
                                    "-c 1 2 3\n");
  {
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, text.c_str()));
    const Parse p = ParseWith(itf, {"-a", "from_argv", "-p", file});
    EXPECT_TRUE(p.result);
    EXPECT_EQ(p.messages, "");
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-a")), Names{"from_argv"});
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-b")), Names{"two words"});
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-c")), (Names{"1", "2", "3"}));
  }
  {
    // "--unset" also clears what a parameter file set.
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, text.c_str()));
    // "--unset-b" clears -b even though the file sets it after the command line is read; -a now
    // comes from the file.
    EXPECT_TRUE(ParseWith(itf, {"--unset-b", "-p", file}).result);
    EXPECT_FALSE(itf.FindParameter("-b")->HasValue(0));
    EXPECT_EQ(ValuesOf(*itf.FindParameter("-a")), Names{"from_file"});
  }
  {
    const std::string bad = TempFile("iface_bad_params.txt", "-zzz 1\n");
    ZQInterface itf;
    ASSERT_TRUE(ZQConfigureFromText(itf, text.c_str()));
    // An unknown key in the file fails the parse with two messages, one for the key and one for
    // the file.
    const Parse p = ParseWith(itf, {"-p", bad});
    EXPECT_FALSE(p.result);
    EXPECT_EQ(p.messages,
              "Unknown parameter -zzz in parameter file (begin comment lines with #)\nProblem parsing parameter file\n");
    std::remove(bad.c_str());
  }
  std::remove(file.c_str());
}

TEST(CommandLine, KeylessParameterFile) {
  const std::string file = TempFile("iface_keyless_params.txt", "-a set\n");
  ZQInterface itf;
  ASSERT_TRUE(ZQConfigureFromText(itf, (Block("-p", "param_file", "!KEYLESS 1\n") + Block("-a", "string")).c_str()));
  // The bare argument fills the keyless parameter-file parameter, and the file is then read as if
  // it had been given by key.
  EXPECT_TRUE(ParseWith(itf, {file}).result);
  EXPECT_EQ(Value(itf, "-a"), "set");
  std::remove(file.c_str());
}

TEST(CommandLine, ConstructorParsesTheCommandLine) {
  Args args({"-i", "in.smi", "-charset", "utf8"});
  // The constructor configures from the text and parses argv. "-i" and "-charset" reach -in and
  // -encoding, and -style keeps its default.
  const ZQInterface itf(vokrani::kInterfaceText, args.argc(), args.argv());
  EXPECT_EQ(itf.Get<std::string>("-in"), "in.smi");
  EXPECT_EQ(itf.Get<std::string>("-encoding"), "utf8");
  EXPECT_EQ(itf.Get<std::string>("-style"), "veltrane");
}

TEST(CommandLineDeath, ConstructorEndsTheProcessOnABadCommandLine) {
  // EXPECT_EXIT runs the block in a child process. A bad command line or bad interface text makes
  // the constructor end it with code 1 and a "Fatal:" message, matched against its standard error.
  EXPECT_EXIT(
      {
        Args args({"a.smi", "-out", "b.smi"});
        ZQInterface itf(vokrani::kInterfaceText, args.argc(), args.argv());
      },
      testing::ExitedWithCode(1), "Fatal: Unknown parameter, a.smi, on command line");
  EXPECT_EXIT(
      {
        Args args({"-in", "x"});
        ZQInterface itf("!CATEGORY\n", args.argc(), args.argv());
      },
      testing::ExitedWithCode(1), "Fatal: Probable invalid keyword");
}

TEST(CommandLineDeath, SilentParseStillEndsOnAKeyGivenTwice) {
  // Level 1 hides ordinary output, but with errors fatal a key given twice still ends the process.
  EXPECT_EXIT(
      {
        auto itf = Program();
        Args args({"-in", "x", "-in", "y"});
        ZQParseArguments(*itf, args.argc(), args.argv(), nullptr, 1);
      },
      testing::ExitedWithCode(1), "Fatal: -in is specified twice on the command line");
}

TEST(CommandLineDeath, ConfigurationFailureIsFatalWhenErrorsAreNot) {
  // SetErrorsFatal runs only in the child, so the test process's global handler is untouched. A
  // configuration failure still ends the child with its own fatal message.
  EXPECT_EXIT(
      {
        ZQGlobalErrorHandler.SetErrorsFatal(false);
        Args args({"-in", "x"});
        ZQInterface itf("!CATEGORY\n", args.argc(), args.argv());
      },
      testing::ExitedWithCode(1), "Fatal: Problem configuring ZQInterface!");
}
