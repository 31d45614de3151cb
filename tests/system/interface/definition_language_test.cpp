// The interface definition language: the program's own definition, category
// and parameter blocks, detail texts, quoting on category lines, and every
// problem message.

#include "system/interface/definition_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_test_support.h"
#include "message_capture.h"
#include "platform/memory_stream.h"
#include "vokrani/interface_text.h"

using namespace ZQSystem;
using Names = std::vector<std::string>;

namespace {

// Configures a fresh interface with errors non-fatal; returns the result and
// the messages.
struct Outcome {
  // Holds what ZQConfigureFromText returned. Every failing case below gets false here, even though
  // the capture turns the errors into warnings.
  bool result;
  // Holds every message the capture collected during the call, as "Warning: ..." lines joined by
  // line feeds. It is empty when the text parsed quietly.
  std::string messages;
};

Outcome ConfigureText(ZQInterface& itf, const char* text) {
  // The capture must exist before the call starts, so that errors come out as captured warnings.
  // Without it the first error ends the process, as the death test near the end shows.
  MessageCapture capture;
  const bool result = ZQConfigureFromText(itf, text);
  return {result, capture.Take()};
}

}  // namespace

TEST(DefinitionLanguage, ProgramDefinition) {
  ZQInterface root;
  const Outcome outcome = ConfigureText(root, vokrani::kInterfaceText);
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(outcome.messages, "");

  // GetCategories(false) lists only the direct children of root, while GetCategories(true) walks
  // the whole tree. That is why I/O and Quorvane Features appear only in the second list.
  EXPECT_EQ(NamesOf(root.GetCategories(false)), Names{"vokrani"});
  EXPECT_EQ(NamesOf(root.GetCategories(true)), (Names{"vokrani", "I/O", "Quorvane Features"}));
  EXPECT_EQ(NamesOf(root.GetParameters(true)),
            (Names{"-in", "-out", "-dots", "-debug", "-konsole", "-nobanner", "-language", "-style", "-capitalize",
                   "-tag", "-delim", "-charset"}));
  EXPECT_EQ(root.FindCategory("I/O")->GetParent(), root.FindCategory("vokrani"));

  const ZQParameter* in = root.FindParameter("-in");
  ASSERT_NE(in, nullptr);
  // Looking up -i returns the very object found for -in. In the same way, -namestyle, -lang and
  // -encoding below reach -style, -language and -charset.
  EXPECT_EQ(root.FindParameter("-i"), in);
  EXPECT_EQ(in->GetTypeName(), "string");
  EXPECT_TRUE(in->IsRequired());
  // -in takes keyless slot 1 and -out takes slot 2, so words given without a key fill them in that
  // order.
  EXPECT_EQ(in->GetKeyless(), 1u);
  EXPECT_EQ(in->GetOrder(), 1);
  EXPECT_FALSE(in->IsList());
  // A brief comes back with one space appended after its last word.
  EXPECT_EQ(in->GetBrief(), "Input filename ");
  EXPECT_EQ(root.FindParameter("-o")->GetKeyless(), 2u);

  const ZQParameter* style = root.FindParameter("-namestyle");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetName(), "-style");
  EXPECT_EQ(style->GetDefault(0), "veltrane");
  const Names styles = TextsOf(style->GetLegalValues());
  ASSERT_EQ(styles.size(), 11u);
  EXPECT_EQ(styles[5], "casindex");
  EXPECT_EQ(TextsOf(root.FindParameter("-lang")->GetLegalValues()).size(), 46u);
  EXPECT_EQ(TextsOf(root.FindParameter("-encoding")->GetLegalValues()),
            (Names{"default", "ascii", "utf8", "html", "sjis", "eucjp", "konsole"}));
  EXPECT_EQ(root.FindParameter("-delim")->GetBrief(), "Append name to title using \"delim\" ");
  EXPECT_FALSE(root.FindParameter("-tag")->IsRequired());
  EXPECT_EQ(root.FindParameter("-charset")->GetOrder(), 7);
  // Both hidden parameters share visibility 2, order 0, an empty brief and a default at index 0.
  for (const char* hidden : {"-debug", "-konsole"}) {
    const ZQParameter* p = root.FindParameter(hidden);
    EXPECT_EQ(p->GetVisibility(), 2) << hidden;
    EXPECT_EQ(p->GetOrder(), 0) << hidden;
    EXPECT_EQ(p->GetBrief(), "") << hidden;
    EXPECT_TRUE(p->HasDefault(0)) << hidden;
  }
  EXPECT_TRUE(root.FindParameter("-dots")->HasDefault(0));
  EXPECT_EQ(root.FindParameter("-dots")->GetTypeName(), "bool");
}

TEST(DefinitionLanguage, EmptyAndCommentTextsConfigureNothing) {
  // None of these texts creates a category or produces a message: empty text, bare line feeds,
  // comment lines with leading spaces, and a lone # without a line end.
  for (const char* text : {"", "\n\n", "# comment\n   \n  # another\n", "#"}) {
    ZQInterface root;
    const Outcome outcome = ConfigureText(root, text);
    EXPECT_TRUE(outcome.result) << text;
    EXPECT_EQ(outcome.messages, "") << text;
    EXPECT_TRUE(NamesOf(root.GetCategories(true)).empty());
  }
  ZQInterface root;
  // A null text pointer also counts as success.
  EXPECT_TRUE(ZQConfigureFromText(root, static_cast<const char*>(nullptr)));
}

TEST(DefinitionLanguage, EndOfTextClosesOpenCategories) {
  ZQInterface root;
  // Neither category gets an !END. The end of the text closes inner and then outer, and inner
  // keeps the order 5 written after its name.
  const Outcome outcome = ConfigureText(root,
                                        "!CATEGORY outer\n"
                                        "!BRIEF  The   outer  category\n"
                                        "!CATEGORY inner 5\n"
                                        "!PARAMETER -x\n!TYPE int\n!DEFAULT 4\n!END\n");
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(outcome.messages, "");
  EXPECT_EQ(NamesOf(root.GetCategories(true)), (Names{"outer", "inner"}));
  // Worked example: "!BRIEF  The   outer  category" becomes "The outer category ". Runs of spaces
  // collapse to one, and a space is appended at the end.
  EXPECT_EQ(root.FindCategory("outer")->GetBrief(), "The outer category ");
  EXPECT_EQ(root.FindCategory("inner")->GetOrder(), 5);
  EXPECT_EQ(root.FindCategory("inner")->FindParameter("-x")->GetDefault(0), "4");
}

TEST(DefinitionLanguage, CategoryLevelErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A line that begins with ! but is no accepted keyword, or a keyword that lacks its name, gets
  // the probable-invalid-keyword warning. Examples are lowercase !end, a bare !CATEGORY and !ENDX.
  // The line is echoed as written, leading spaces included. A line without a leading ! gets the
  // unable-to-parse warning instead.
  const Case cases[] = {
      {"!end\n", "Warning: Probable invalid keyword in interface configuration file\n  line : !end\n"},
      {"  !CATEGORY\n", "Warning: Probable invalid keyword in interface configuration file\n  line :   !CATEGORY\n"},
      {"!PARAMETER\n", "Warning: Probable invalid keyword in interface configuration file\n  line : !PARAMETER\n"},
      {"!ENDX\n", "Warning: Probable invalid keyword in interface configuration file\n  line : !ENDX\n"},
      {"word here\n", "Warning: Configuring interface.  Unable to parse line\n  line : word here\n"},
  };
  for (const Case& c : cases) {
    ZQInterface root;
    const Outcome outcome = ConfigureText(root, c.text);
    // Each of these lines makes the whole configuration return false.
    EXPECT_FALSE(outcome.result) << c.text;
    EXPECT_EQ(outcome.messages, c.message);
  }
}

TEST(DefinitionLanguage, FailedSubcategoryIsReportedAndReadingGoesOn) {
  ZQInterface root;
  const Outcome outcome = ConfigureText(root,
                                        "!CATEGORY bad\n"
                                        "oops\n"
                                        "!PARAMETER -after\n!TYPE bool\n!END\n");
  // The bad line inside the category is reported twice: once for the line and once for the
  // subcategory. Even so, the overall result stays true.
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(outcome.messages,
            "Warning: Configuring interface.  Unable to parse line\n  line : oops\n"
            "Warning: Problem configuring subcategory\n");
  // The rest of the text was read at the root's level.
  EXPECT_EQ(NamesOf(root.GetParameters(false)), Names{"-after"});
}

TEST(DefinitionLanguage, QuotedCategoryNames) {
  struct Case {
    const char* line;
    const char* name;
    int order;
    const char* message;
  };
  // Only a single word may follow a quoted name, and it is the order. Two words, an unclosed
  // quote, or quotes inside an unquoted name give warnings but still produce a category. A
  // non-numeric order such as x silently becomes 0, and a name with stray quotes keeps them
  // verbatim.
  const Case cases[] = {
      {"!CATEGORY \"Two Words\"", "Two Words", 0, ""},
      {"!CATEGORY \"Two Words\" 12", "Two Words", 12, ""},
      {"!CATEGORY \"Two Words\"  ", "Two Words", 0, ""},
      {"!CATEGORY \"Two Words\" 1 2", "Two Words", 0,
       "Warning: Error parsing line\n!CATEGORY \"Two Words\" 1 2\na single word does not follow the quoted category "
       "name\n"},
      {"!CATEGORY \"Open name", "Open name", 0,
       "Warning: Error parsing line\n!CATEGORY \"Open name\nInvalid number of double quotes\n"},
      {"!CATEGORY plain -3", "plain", -3, ""},
      {"!CATEGORY plain x", "plain", 0, ""},
      {"!CATEGORY a\"b\"c\"d\" 4", "a\"b\"c\"d\"", 4,
       "Warning: Error parsing line\n!CATEGORY a\"b\"c\"d\" 4\nInvalid number of double quotes\n"
       "Warning: Error parsing line\n!CATEGORY a\"b\"c\"d\" 4\ntoo many quotes\n"},
  };
  for (const Case& c : cases) {
    ZQInterface root;
    const Outcome outcome = ConfigureText(root, (std::string(c.line) + "\n!END\n").c_str());
    // Warnings on the category line never turn the result false.
    EXPECT_TRUE(outcome.result) << c.line;
    EXPECT_EQ(NamesOf(root.GetCategories(false)), Names{c.name}) << c.line;
    ZQIterHolder<ZQInterface> child(root.GetCategories(false));
    ASSERT_TRUE(child.IsValid());
    EXPECT_EQ(child->GetOrder(), c.order) << c.line;
    EXPECT_EQ(outcome.messages, c.message);
  }
}

TEST(DefinitionLanguage, RepeatedCategoryIsReopened) {
  ZQInterface root;
  const Outcome outcome = ConfigureText(root,
                                        "!CATEGORY Same 3\n"
                                        "!PARAMETER -a\n!TYPE string\n!END\n"
                                        "!END\n"
                                        "!CATEGORY Same\n"
                                        "!PARAMETER -b\n!TYPE string\n!END\n"
                                        "!END\n");
  EXPECT_TRUE(outcome.result);
  // The second "!CATEGORY Same" reopens the first instead of adding a sibling. So only one
  // category exists, and it holds both -a and -b.
  EXPECT_EQ(NamesOf(root.GetCategories(true)), Names{"Same"});
  ZQInterface* same = root.FindCategory("Same");
  // The reopening line carries no order, so the 3 from the first line is replaced by 0.
  EXPECT_EQ(same->GetOrder(), 0);
  EXPECT_EQ(NamesOf(same->GetParameters(false)), (Names{"-a", "-b"}));

  // Configuring the same text again adds every parameter again.
  EXPECT_TRUE(ConfigureText(root, "!PARAMETER -a\n!TYPE bool\n!END\n!PARAMETER -a\n!TYPE bool\n!END\n").result);
  EXPECT_EQ(NamesOf(root.GetParameters(false)), (Names{"-a", "-a"}));
}

TEST(DefinitionLanguage, CategoryDetailText) {
  ZQInterface root;
  // The words after !DETAIL on its own line are dropped. The lines that follow are kept verbatim
  // until the next keyword line, which is then read normally; this includes indented lines, empty
  // lines and lines starting with #.
  const Outcome outcome = ConfigureText(root,
                                        "!CATEGORY c\n"
                                        "!DETAIL ignored words\n"
                                        "   indented line\n"
                                        "\n"
                                        "# kept as text\n"
                                        "!BRIEF after detail\n"
                                        "!END\n");
  EXPECT_TRUE(outcome.result);
  const ZQInterface* c = root.FindCategory("c");
  // Unlike parameter detail text, category detail text keeps its indentation.
  EXPECT_EQ(TextsOf(c->GetDetailLines()), (Names{"   indented line", "", "# kept as text"}));
  EXPECT_EQ(c->GetBrief(), "after detail ");
}

TEST(DefinitionLanguage, KeywordEndingCategoryDetailAtTextEndIsUnused) {
  ZQInterface root;
  // No line feed after the last line: the stream is exhausted when the held
  // line would be taken.
  const Outcome outcome = ConfigureText(root, "!DETAIL\nsome text\n!BRIEF never set");
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(root.GetBrief(), "");
  EXPECT_EQ(TextsOf(root.GetDetailLines()), Names{"some text"});
}

TEST(DefinitionLanguage, ParameterBlockKeywords) {
  ZQInterface root;
  // The block uses every parameter keyword once or more, with leading spaces and a comment line.
  // It also puts trailing words after !END; none of this draws a message.
  const Outcome outcome = ConfigureText(root,
                                        "!PARAMETER -n 4\n"
                                        "  # a comment\n"
                                        "  !TYPE int\n"
                                        "  !TYPE string\n"
                                        "  !ALIAS -num\n"
                                        "  !ALIAS -N\n"
                                        "  !DEFAULT 7\n"
                                        "  !REQUIRED yes\n"
                                        "  !SIMPLE true\n"
                                        "  !KEYLESS 3\n"
                                        "  !LEGAL_RANGE 1 10\n"
                                        "  !ILLEGAL_VALUE 5\n"
                                        "  !ILLEGAL_RANGE 8 9\n"
                                        "   !ELEMENT  two  words  \n"
                                        "  !COMMAND run it\n"
                                        "  !BRIEF A  number\n"
                                        "!END trailing words\n"
                                        "!PARAMETER -s\n"
                                        "  !TYPE string\n"
                                        "  !LEGAL_VALUE a*\n"
                                        "  !VISIBILITY HiDdEn\n"
                                        "!END\n");
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(outcome.messages, "");
  const ZQParameter* n = root.FindParameter("-n");
  ASSERT_NE(n, nullptr);
  // The first !TYPE decides the type; the later !TYPE string leaves it int.
  EXPECT_EQ(n->GetTypeName(), "int");
  // A number written after the parameter name on the !PARAMETER line becomes its order.
  EXPECT_EQ(n->GetOrder(), 4);
  EXPECT_EQ(TextsOf(n->GetAliases()), (Names{"-num", "-N"}));
  EXPECT_EQ(n->GetDefault(0), "7");
  EXPECT_TRUE(n->HasDefault(0));
  EXPECT_TRUE(n->IsRequired());
  // Without !VISIBILITY a parameter has visibility 0. For -s below, HiDdEn is matched regardless
  // of case and gives 2.
  EXPECT_EQ(n->GetVisibility(), 0);
  EXPECT_EQ(n->GetKeyless(), 3u);
  // Worked check against the legal range 1..10, with value 5 and range 8..9 excluded: 3 passes, 5
  // and 8 are excluded, and 11 lies outside the range.
  EXPECT_TRUE(n->IsLegal("3"));
  EXPECT_FALSE(n->IsLegal("5"));
  EXPECT_FALSE(n->IsLegal("8"));
  EXPECT_FALSE(n->IsLegal("11"));
  // !ELEMENT trims only the ends and keeps the inner double space, whereas !BRIEF collapses runs
  // of spaces.
  EXPECT_EQ(n->GetElement(), "two  words");
  EXPECT_EQ(n->GetCommand(), "run it");
  EXPECT_EQ(n->GetBrief(), "A number ");
  const ZQParameter* s = root.FindParameter("-s");
  EXPECT_EQ(s->GetVisibility(), 2);
  // The legal value a* acts as a pattern, so abc matches and b does not.
  EXPECT_TRUE(s->IsLegal("abc"));
  EXPECT_FALSE(s->IsLegal("b"));
}

TEST(DefinitionLanguage, ListFlagIsReadBeforeDefaults) {
  ZQInterface root;
  const Outcome outcome = ConfigureText(root,
                                        "!PARAMETER -l\n"
                                        "!DEFAULT one\n"
                                        "!DEFAULT two\n"
                                        "!TYPE string\n"
                                        "!LIST false\n"
                                        "!LIST true\n"
                                        "!END\n");
  EXPECT_TRUE(outcome.result);
  const ZQParameter* l = root.FindParameter("-l");
  // The last !LIST wins. The two defaults written before !TYPE and !LIST are both kept as list
  // entries, so the type and the list flag take effect regardless of where they stand in the
  // block.
  EXPECT_TRUE(l->IsList());
  EXPECT_EQ(TextsOf(l->GetDefaults()), (Names{"one", "two"}));
  EXPECT_TRUE(l->HasDefault(1));
}

TEST(DefinitionLanguage, ParameterDetailTextLosesCommonIndentation) {
  ZQInterface root;
  const Outcome outcome = ConfigureText(root,
                                        "!PARAMETER -d\n"
                                        "!TYPE bool\n"
                                        "!DETAIL ignored\n"
                                        "      first\n"
                                        "\n"
                                        "        second !word\n"
                                        "      # third\n"
                                        "    \n"
                                        "!BRIEF short\n"
                                        "!END\n");
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(outcome.messages, "");
  const ZQParameter* d = root.FindParameter("-d");
  // Trace: the lines with text start with 6, 8 and 6 spaces, so six spaces are removed from each,
  // and "second !word" keeps two. The whitespace-only line of four spaces is neither measured nor
  // cut. The !word inside a line is not a keyword.
  EXPECT_EQ(TextsOf(d->GetDetailLines()), (Names{"first", "", "  second !word", "# third", "    "}));
  EXPECT_EQ(d->GetBrief(), "short ");

  // Empty lines only: nothing is removed. Tabs are no indentation.
  ZQInterface other;
  EXPECT_TRUE(ConfigureText(other, "!PARAMETER -e\n!TYPE bool\n!DETAIL\n\n  \n!END\n"
                                   "!PARAMETER -t\n!TYPE bool\n!DETAIL\n\t  x\n   y\n!END\n")
                  .result);
  // With only empty and blank lines there is no text line to measure, so both lines stay as
  // written.
  EXPECT_EQ(TextsOf(other.FindParameter("-e")->GetDetailLines()), (Names{"", "  "}));
  // The tab ends the first line's indentation at zero characters. The common indentation is
  // therefore 0, and neither line changes.
  EXPECT_EQ(TextsOf(other.FindParameter("-t")->GetDetailLines()), (Names{"\t  x", "   y"}));
}

TEST(DefinitionLanguage, BlockLinesThatNoKeywordTakes) {
  ZQInterface root;
  const Outcome outcome = ConfigureText(root,
                                        "!PARAMETER -p\n"
                                        "!TYPE int\n"
                                        "!DEFAULT seven\n"
                                        "!ALIAS -a -b\n"
                                        "!DEFAULT \"two words\"\n"
                                        "!ELEMENT\n"
                                        "!VISIBILITY Secret\n"
                                        "!REQUIRED maybe\n"
                                        "!UNKNOWN x\n"
                                        "!END\n");
  EXPECT_TRUE(outcome.result);
  const char* prefix = "Warning: Problem parsing interface configuration file or parameter -p\n  line : ";
  // Each rejected line is echoed after the same prefix that names -p. The exception is the unknown
  // !VISIBILITY word, which gets its own message in lowercase. None of them ends the block or
  // makes the result false.
  EXPECT_EQ(outcome.messages, std::string(prefix) + "!DEFAULT seven\n" + prefix + "!ALIAS -a -b\n" + prefix +
                                  "!DEFAULT \"two words\"\n" + prefix + "!ELEMENT\n" +
                                  "Warning: Unknown keyword, secret, passed to !VISIBILITY\n" + prefix +
                                  "!REQUIRED maybe\n" + prefix + "!UNKNOWN x\n");
  // The rejected lines leave -p with no default, no alias and required unset.
  const ZQParameter* p = root.FindParameter("-p");
  EXPECT_FALSE(p->HasDefault(0));
  EXPECT_TRUE(TextsOf(p->GetAliases()).empty());
  EXPECT_FALSE(p->IsRequired());
}

TEST(DefinitionLanguage, ParameterBlockFailures) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The cases are as follows. !ENDING does not close the block, so the text runs out. !LIST
  // accepts only true or false. A block without !TYPE fails. An unknown type name draws messages
  // from the factory and from the parameter adder before the type warning.
  const Case cases[] = {
      {"!PARAMETER -u\n!TYPE string\n!ENDING\n",
       "Warning: Configure.  !PARAMETER -u is unterminated (by !END)\n"},
      {"!PARAMETER -l\n!TYPE string\n!LIST perhaps\n!END\n",
       "Warning: configuring parameter -l : !LIST must be followed by true or false\n"},
      {"!PARAMETER -t\n!END\n", "Warning: Unknown or unspecified type for parameter -t\n"},
      {"!PARAMETER -t\n!TYPE unsigned_int\n!END\n",
       "Warning: ZQSimpleFactory.  Unknown classid unsigned_int\n"
       "Warning: ZQInterfaceImpl::AddParamter.  Unknown classid unsigned_int\n"
       "Warning: Unknown or unspecified type for parameter -t\n"},
  };
  for (const Case& c : cases) {
    ZQInterface root;
    const Outcome outcome = ConfigureText(root, c.text);
    // Each failure makes the result false and adds no parameter anywhere in the tree.
    EXPECT_FALSE(outcome.result) << c.text;
    EXPECT_EQ(outcome.messages, c.message);
    EXPECT_TRUE(NamesOf(root.GetParameters(true)).empty()) << c.text;
  }
}

TEST(DefinitionLanguage, RestOfLineAndQuoting) {
  std::string out = "unchanged";
  // ZQRestOfLine drops the leading spaces and the first word, then trims what remains. When
  // nothing remains it returns false and leaves out untouched.
  EXPECT_FALSE(ZQRestOfLine(out, ""));
  EXPECT_FALSE(ZQRestOfLine(out, "   "));
  EXPECT_FALSE(ZQRestOfLine(out, "!ELEMENT"));
  EXPECT_FALSE(ZQRestOfLine(out, "  !ELEMENT    "));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(ZQRestOfLine(out, "   !ELEMENT  two words  "));
  EXPECT_EQ(out, "two words");
  // Only spaces separate words, so "!COMMAND\ta" is the first word and b is the rest.
  EXPECT_TRUE(ZQRestOfLine(out, "!COMMAND\ta b"));  // tabs are ordinary characters
  EXPECT_EQ(out, "b");

  EXPECT_EQ(ZQQuoteIfBlank("word"), "word");
  // Quotes are added when the text contains a space or a tab. Empty text comes back empty, without
  // quotes.
  EXPECT_EQ(ZQQuoteIfBlank("two words"), "\"two words\"");
  EXPECT_EQ(ZQQuoteIfBlank("tab\there"), "\"tab\there\"");
  EXPECT_EQ(ZQQuoteIfBlank(""), "");
}

TEST(DefinitionLanguage, ReadsFromAnyStreamLineByLine) {
  // CR LF and CR line ends; a line past the length limit is cut.
  const std::string text = "!PARAMETER -x\r\n!TYPE string\r!BRIEF " + std::string(70000, 'b') + "\n!END\n";
  ZQPlatform::zqisstream in(text);
  ZQInterface root;
  MessageCapture capture;
  // Configure reads any zqisstream line by line. CR LF and a bare CR each end a line just as LF
  // does.
  EXPECT_TRUE(Configure(root, in));
  EXPECT_EQ(capture.Take(), "");
  // Worked size: 65536 - 7 + 1 = 65530. That is the cut line, minus the 7 characters of "!BRIEF ",
  // plus the trailing space every brief gets.
  EXPECT_EQ(root.FindParameter("-x")->GetBrief().size(), 65536u - 7 + 1);
}

TEST(DefinitionLanguageDeath, FirstErrorEndsTheProcess) {
  // With no MessageCapture the first error is fatal. The process exits with code 1 and the message
  // starts with "Fatal:" instead of "Warning:".
  EXPECT_EXIT(
      {
        ZQInterface root;
        ZQConfigureFromText(root, "!bogus\n");
      },
      testing::ExitedWithCode(1), "Fatal: Probable invalid keyword");
}

TEST(DefinitionLanguage, DeepNestingNeedsNoCallStack) {
  constexpr int kDepth = 20000;
  std::string text;
  // This builds 20000 nested !CATEGORY lines with no !END. The end of text closes every level, and
  // the parameter lands in the innermost one.
  for (int i = 0; i < kDepth; ++i) text += "!CATEGORY c" + std::to_string(i) + "\n";
  text += "!PARAMETER -deep\n!TYPE bool\n!END\n";
  auto root = std::make_unique<ZQInterface>();
  const Outcome outcome = ConfigureText(*root, text.c_str());
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(NamesOf(root->GetCategories(true)).size(), static_cast<size_t>(kDepth));
  // The copy must stand on its own, because root is destroyed before the copy is searched.
  // Parsing, copying, finding and deleting each reach through all 20000 levels, and the parent
  // chain survives in the copy.
  ZQInterface copy(*root);
  root.reset();
  ZQParameter* deep = copy.FindParameter("-deep");
  ASSERT_NE(deep, nullptr);
  EXPECT_TRUE(ZQHasParametersUpTo(copy, 0));
  EXPECT_TRUE(copy.DeleteParameter(deep));
  EXPECT_EQ(copy.FindCategory("c" + std::to_string(kDepth - 1))->GetParent()->GetName(),
            "c" + std::to_string(kDepth - 2));
}
