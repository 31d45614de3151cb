// LaTeX help of one parameter and the HTML help page of an interface.

#include "system/interface/latex_html_help.h"

#include <gtest/gtest.h>

#include <string>

#include "interface_test_support.h"
#include "message_capture.h"
#include "platform/memory_stream.h"
#include "vokrani/interface_text.h"

using namespace ZQSystem;

namespace {

// Writes one parameter's LaTeX help into a memory stream; the writer must return true.
std::string Latex(const ZQParameter& parameter) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQWriteLatexHelp(parameter, out));
  return out.GetString();
}

// Writes the help page into a memory stream; the program name and version feed the title and
// heading.
std::string Html(const ZQInterface& itf, const std::string& program, const std::string& version) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQWriteHtmlHelp(itf, out, program, version));
  return out.GetString();
}

// A top-level parameter and two nested categories; the briefs and detail
// lines name categories and parameters, once followed by a comma.
std::unique_ptr<ZQInterface> PageFixture() {
  // -secret has order 2 and -opt order 1, so -opt comes first; the word "-root," carries a comma,
  // so it does not match the parameter's name.
  auto itf = Configured(
      "!PARAMETER -root\n"
      "  !TYPE string\n"
      "  !BRIEF Plain text, see -opt\n"
      "!END\n"
      "!CATEGORY Opts 1\n"
      "  !BRIEF Options for -root,\n"
      "  !PARAMETER -secret 2\n"
      "    !TYPE bool\n"
      "    !DEFAULT false\n"
      "    !VISIBILITY hidden\n"
      "  !END\n"
      "  !PARAMETER -opt 1\n"
      "    !TYPE int\n"
      "    !LIST true\n"
      "    !DEFAULT 1\n"
      "    !DEFAULT 2\n"
      "    !DEFAULT 3\n"
      "    !LEGAL_VALUE 1\n"
      "    !LEGAL_RANGE 0 9\n"
      "    !ILLEGAL_VALUE 4\n"
      "    !ILLEGAL_RANGE 5 6\n"
      "    !REQUIRED true\n"
      "    !SIMPLE false\n"
      "    !BRIEF Number for -root\n"
      "  !END\n"
      "  !CATEGORY Inner\n"
      "    !PARAMETER -x\n"
      "      !TYPE bool\n"
      "    !END\n"
      "  !END\n"
      "!END\n");
  // The detail lines are added after configuring, so the words Inner and Opts can be checked for
  // links.
  itf->FindCategory("Opts")->AddDetailLine("Uses Inner");
  itf->FindParameter("-opt")->AddDetailLine("see Opts");
  return itf;
}

// The parameter list leaves out hidden -secret, sets simple parameters in bold and puts defaults
// in parentheses; sections then follow in walk order, and the title capitalizes prog to Prog.
const char* const kPage = R"(<html>
<head>
<title> Help for Prog</title>
</head>
<body>
<a name="top_of_file"></a><font size="6">
Help for Prog</font>
<hr>
<font size="5"><b><u>Parameter list</u></b></font> - Simple parameters are listed in boldface.  Defaults are listed in parenthesis.<br>
<blockquote>
<b><a href=#-root>-root</a></b> : Plain text, see <a href=#-opt>-opt</a> <br><br>
<br>
<u><a href=#Opts>Opts</a></u> : Options for -root, <br>
<blockquote>
<a href=#-opt>-opt</a> (1 2 3) : Number for <a href=#-root>-root</a> <br><br>
<br>
<u><a href=#Inner>Inner</a></u><br>
<blockquote>
<b><a href=#-x>-x</a></b> : No brief description available
<br>
<br>
</blockquote>
</blockquote>
</blockquote>
<a href=#top_of_file>Top</a> of page<br>
<hr>
<font size="4"><u>
Parameter : 
<a name="-root">-root</a></font></u><br>
<blockquote>
Type : string<br>
List allowed : false<br>
Simple : yes<br>
Required : no<br>
Brief : Plain text, see <a href=#-opt>-opt</a> <br>
<br><a href=#top_of_file>Top</a></blockquote>
<hr>
<font size="4"><u>
Category : 
<a name="Opts">Opts</a></font></u><br>
<blockquote>
Parameters : <a href=#-opt>-opt</a>   <br>
Child Categories : <a href=#Inner>Inner</a>   <br>
Parent Category : <a href=#top_of_file>Top level</a><br>
Brief : Options for -root, <br><u> Detailed description</u><br>
<blockquote>
Uses <a href=#Inner>Inner</a> <br>
</blockquote>
<br><a href=#top_of_file>Top</a></blockquote>
<hr>
<font size="4"><u>
Parameter : 
<a name="-opt">-opt</a></font></u><br>
<blockquote>
Type : int<br>
List allowed : true<br>
Category : <a href=#Opts>Opts</a><br>
Default : 1 2 3<br>
Simple : no<br>
Required : yes<br>
Legal Values : 1<br>
Legal Ranges : <br>
<blockquote>
0 to 9<br>
</blockquote>
Illegal Values : 4<br>
Illegal Ranges : <br>
<blockquote>
5 to 6<br>
</blockquote>
Brief : Number for <a href=#-root>-root</a> <br>
<u> Detailed description</u><br>
<blockquote>
see <a href=#Opts>Opts</a> <br>
</blockquote>
<br><a href=#top_of_file>Top</a></blockquote>
<hr>
<font size="4"><u>
Parameter : 
<a name="-secret">-secret</a></font></u><br>
<blockquote>
Type : bool<br>
List allowed : false<br>
Category : <a href=#Opts>Opts</a><br>
Default : false<br>
Parameter is hidden <br>
Required : no<br>
<br><a href=#top_of_file>Top</a></blockquote>
<hr>
<font size="4"><u>
Category : 
<a name="Inner">Inner</a></font></u><br>
<blockquote>
Parameters : <a href=#-x>-x</a>   <br>
Parent Category : <a href=#Opts>Opts</a><br>
<br><a href=#top_of_file>Top</a></blockquote>
<hr>
<font size="4"><u>
Parameter : 
<a name="-x">-x</a></font></u><br>
<blockquote>
Type : bool<br>
List allowed : false<br>
Category : <a href=#Inner>Inner</a><br>
Simple : yes<br>
Required : no<br>
<br><a href=#top_of_file>Top</a></blockquote>
</body>
</html>
)";

}  // namespace

TEST(LatexHelp, ProgramsInputParameter) {
  auto itf = Configured(vokrani::kInterfaceText);
  // With one alias the heading is the singular Alias, and a parameter without defaults reads No
  // default.
  EXPECT_EQ(Latex(*itf->FindParameter("-in")),
            "\n"
            "\\item[\\code{-in}] Input filename \n"
            "\n"
            "\\begin{description}\n"
            "\n"
            "\\item[\\code{Alias}] -i\n"
            "\n"
            "\\item[\\code{Type}] string\n"
            "\n"
            "\\item[\\code{Default}] No default\n"
            "\n"
            "\\end{description}\n"
            "\n"
            "\n");
}

TEST(LatexHelp, ListsAreJoinedInProse) {
  ZQInterface itf;
  ZQParameter* p = itf.AddParameter("int");
  p->SetName("-n");
  for (const char* alias : {"-a", "-b", "-c"}) p->AddAlias(alias);
  p->AddDefault("1");
  p->AddDefault("2");
  p->AddLegalValue("1");
  p->AddLegalValue("2");
  for (const char* value : {"7", "8", "9", "10"}) p->AddIllegalValue(value);
  p->AddLegalRange("0", "20");
  p->AddIllegalRange("11", "12");
  p->AddIllegalRange("13", "inf");
  p->AddDetailLine("A first line.");
  p->AddDetailLine("A second line.");
  ASSERT_TRUE(p->Load());
  // Three or more items join as "a, b and c" and two as "a and b", while each default gets its own
  // item.
  EXPECT_EQ(Latex(*p),
            "\n"
            "\\item[\\code{-n}] \n"
            "\n"
            "\\begin{description}\n"
            "\n"
            "\\item[\\code{Aliases}] -a, -b and -c\n"
            "\n"
            "\\item[\\code{Type}] int\n"
            "\n"
            "\\item[\\code{Default}] 1\n"
            "\n"
            "\\item[\\code{Default}] 2\n"
            "\n"
            "\\item[\\code{Legal Values}] 1 and 2\n"
            "\n"
            "\\item[\\code{Illegal Values}] 7, 8, 9 and 10\n"
            "\n"
            "\\item[\\code{LegalRange}] (0 to 20)\n"
            "\n"
            "\\item[\\code{IllegalRanges}] (11 to 12) and (13 to inf)\n"
            "\n"
            "\\end{description}\n"
            "\n"
            "A first line.\n"
            "A second line.\n"
            "\n");

  ZQParameter* single = itf.AddParameter("string");
  single->SetName("-s");
  single->AddIllegalValue("bad*");
  // A single illegal value takes the singular heading Illegal Value.
  EXPECT_NE(Latex(*single).find("\n\\item[\\code{Illegal Value}] bad*\n"), std::string::npos);
}

TEST(HtmlHelp, WholePage) {
  auto itf = PageFixture();
  MessageCapture capture;
  EXPECT_EQ(Html(*itf, "prog", ""), kPage);
  EXPECT_EQ(capture.Take(), "");
}

TEST(HtmlHelp, TitleFromProgramNameAndVersion) {
  const ZQInterface itf;
  const std::string tail =
      "</font>\n<hr>\n"
      "<font size=\"5\"><b><u>Parameter list</u></b></font> - Simple parameters are listed in boldface.  Defaults "
      "are listed in parenthesis.<br>\n"
      "<blockquote>\n<br>\n</blockquote>\n<a href=#top_of_file>Top</a> of page<br>\n</body>\n</html>\n";
  // With an empty program name the title and heading text are dropped entirely, the version with
  // them.
  EXPECT_EQ(Html(itf, "", "9"),
            "<html>\n<head>\n</head>\n<body>\n<a name=\"top_of_file\"></a><font size=\"6\">\n" + tail);
  // A program name starting with "." is left as it is, while "abc/def" becomes "Abc/def" because
  // only the first character changes.
  EXPECT_EQ(Html(itf, "./rel/prog", "2.1"),
            "<html>\n<head>\n<title> Help for ./rel/prog version 2.1\n</title>\n</head>\n<body>\n"
            "<a name=\"top_of_file\"></a><font size=\"6\">\nHelp for ./rel/prog version 2.1\n" +
                tail);
  EXPECT_NE(Html(itf, "abc/def", "").find("<title> Help for Abc/def</title>\n"), std::string::npos);
}

TEST(HtmlHelp, SharedNamesAreWarnedAboutAndWrittenAllTheSame) {
  // Two categories named Same, each with a parameter -p, and a parameter
  // named Same as well.
  auto itf = std::make_unique<ZQInterface>();
  for (int i = 0; i < 2; ++i) {
    ZQInterface* category = itf->AddCategory();
    category->SetName("Same");
    category->AddParameter("bool")->SetName("-p");
  }
  itf->AddParameter("bool")->SetName("Same");
  MessageCapture capture;
  const std::string page = Html(*itf, "prog", "");
  // The shared names produce one category-link warning and two parameter-link warnings, yet each
  // of the two categories and the parameter still gets its own anchor named Same.
  EXPECT_EQ(capture.Take(),
            "Warning: Problem with interface auto-links in html file\n"
            "Warning: Problem with parameter auto-links in html file\n"
            "Warning: Problem with parameter auto-links in html file\n");
  size_t anchors = 0;
  for (size_t at = page.find("<a name=\"Same\">"); at != std::string::npos; at = page.find("<a name=\"Same\">", at + 1))
    ++anchors;
  EXPECT_EQ(anchors, 3u);
}

TEST(HtmlHelp, AutoLinkedWordsAndText) {
  const ZQHtmlLinkNames names{"-in", "I/O"};
  ZQPlatform::zqosstream out;
  ZQWriteAutoLinkedText(names, " Read\t-in, from\n-in  I/O ", out);
  // Whitespace runs collapse to single spaces, the leading space is dropped, "-in," stays plain
  // because of the comma, and the text ends with "<br>", even when it is empty.
  EXPECT_EQ(out.GetString(), "Read -in, from <a href=#-in>-in</a> <a href=#I/O>I/O</a> <br>");
  ZQPlatform::zqosstream empty;
  ZQWriteAutoLinkedText(names, "", empty);
  EXPECT_EQ(empty.GetString(), "<br>");
  ZQPlatform::zqosstream word;
  ZQWriteAutoLinkedWord(names, "-IN", word);
  ZQWriteHtmlAnchor("a b", word);
  // Word lookup is case sensitive, so "-IN" is not linked; an anchor repeats its name, space kept,
  // as both attribute and text.
  EXPECT_EQ(word.GetString(), "-IN<a name=\"a b\">a b</a>");
}

TEST(HtmlHelp, DeepCategoriesNeedNoCallStack) {
  constexpr size_t kDepth = 20000;
  std::string text;
  // Categories c0 to c19999 are each nested in the previous one, and every name is distinct.
  for (size_t i = 0; i < kDepth; ++i) text += "!CATEGORY c" + std::to_string(i) + "\n";
  auto itf = Configured(text.c_str());
  const std::string page = Html(*itf, "p", "");
  size_t sections = 0;
  for (size_t at = page.find("Category : \n"); at != std::string::npos; at = page.find("Category : \n", at + 1))
    ++sections;
  EXPECT_EQ(sections, kDepth);
  // The innermost category, c19999, names c19998 as its parent.
  EXPECT_NE(page.find("Parent Category : <a href=#c19998>c19998</a><br>\n"), std::string::npos);
}
