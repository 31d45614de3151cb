// The interface written back as definition text: parameter and category
// blocks, their order, quoting, and reading the text back.

#include "system/interface/interface_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "interface_test_support.h"
#include "platform/memory_stream.h"
#include "vokrani/interface_text.h"

using namespace ZQSystem;

namespace {

// Writes the definition into a memory stream; the write must report success.
std::string Definition(const ZQInterface& itf) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQWriteInterfaceDefinition(itf, out));
  return out.GetString();
}

// Each search starts one past the previous hit, so matches may overlap: Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

}  // namespace

TEST(InterfaceWriter, CategoryWithOneParameter) {
  auto itf = Configured(
      "!CATEGORY Input 0\n"
      "  !BRIEF Files\n"
      "  !PARAMETER -in 1\n"
      "    !TYPE string\n"
      "    !ALIAS -i\n"
      "    !REQUIRED true\n"
      "    !KEYLESS 1\n"
      "    !BRIEF Input file\n"
      "  !END\n"
      "!END\n");
  // The category header quotes the name and puts two spaces before the order, a brief ends with a
  // space, LIST and SIMPLE rows are written though the input gave none, and the nested parameter
  // is not indented.
  EXPECT_EQ(Definition(*itf),
            "\n"
            "!CATEGORY \"Input\"  0\n"
            "  !BRIEF Files \n"
            "!PARAMETER -in 1\n"
            "  !TYPE string\n"
            "  !LIST false\n"
            "  !ALIAS -i\n"
            "  !REQUIRED true\n"
            "  !SIMPLE true\n"
            "  !KEYLESS 1\n"
            "  !BRIEF Input file \n"
            "!END\n"
            "!END\n"
            "\n");
}

// The rows come in a fixed order whatever the setter order: type, list, aliases, defaults,
// required, simple, legal and illegal values, ranges, element, command, brief and detail.
TEST(InterfaceWriter, EveryParameterRowInOrder) {
  ZQInterface itf;
  ZQParameter* p = itf.AddParameter("int");
  ASSERT_NE(p, nullptr);
  p->SetName("-n");
  p->SetOrder(-3);
  p->SetList(true);
  p->AddAlias("-a1");
  p->AddAlias("-a2");
  p->AddDefault("1");
  p->AddDefault("2");
  p->AddDefault("3");
  // A visibility of 1 gives SIMPLE false and no VISIBILITY row.
  p->SetVisibility(1);
  p->AddLegalValue("1");
  p->AddLegalValue("2");
  p->AddIllegalValue("9");
  p->AddLegalRange("0", "10");
  p->AddIllegalRange("5", "6");
  p->AddIllegalRange("7", "inf");
  p->SetElement("elem");
  p->SetCommand("cmd");
  p->SetBrief("Some number");
  p->AddDetailLine("first");
  p->AddDetailLine("  second");
  ASSERT_TRUE(p->Load());
  // Detail lines are indented four spaces beyond their own, so "  second" is written with six.
  EXPECT_EQ(Definition(itf),
            "!PARAMETER -n -3\n"
            "  !TYPE int\n"
            "  !LIST true\n"
            "  !ALIAS -a1\n"
            "  !ALIAS -a2\n"
            "  !DEFAULT 1\n"
            "  !DEFAULT 2\n"
            "  !DEFAULT 3\n"
            "  !REQUIRED false\n"
            "  !SIMPLE false\n"
            "  !LEGAL_VALUE 1\n"
            "  !LEGAL_VALUE 2\n"
            "  !ILLEGAL_VALUE 9\n"
            "  !LEGAL_RANGE 0 10\n"
            "  !ILLEGAL_RANGE 5 6\n"
            "  !ILLEGAL_RANGE 7 inf\n"
            "  !ELEMENT elem\n"
            "  !COMMAND cmd\n"
            "  !BRIEF Some number\n"
            "  !DETAIL\n"
            "    first\n"
            "      second\n"
            "!END\n");
}

// Visibility decides the rows: 0 gives SIMPLE true, 2 gives VISIBILITY hidden without SIMPLE, and
// 7 gives neither; the blocks come as -a(0), -z(0), -b(1).
TEST(InterfaceWriter, VisibilityQuotingAndSiblingOrder) {
  ZQInterface itf;
  struct Row {
    const char* name;
    int order;
    int visibility;
  };
  // Added out of order: blocks come by order number, then name.
  for (const Row row : {Row{"-z", 0, 2}, Row{"-b", 1, 7}, Row{"-a", 0, 0}}) {
    ZQParameter* p = itf.AddParameter("string");
    p->SetName(row.name);
    p->SetOrder(row.order);
    p->SetVisibility(row.visibility);
  }
  ZQParameter* b = itf.FindParameter("-b");
  // Defaults containing a space or a tab are quoted, and the tab is written raw inside the quotes.
  b->AddDefault("two words");
  b->AddDefault("tab\there");
  // A keyless value of 0 writes no KEYLESS row, unlike the value 1 in the first test.
  b->SetKeyless(0);
  ASSERT_TRUE(b->Load());
  EXPECT_EQ(Definition(itf),
            "!PARAMETER -a 0\n"
            "  !TYPE string\n"
            "  !LIST false\n"
            "  !REQUIRED false\n"
            "  !SIMPLE true\n"
            "!END\n"
            "!PARAMETER -z 0\n"
            "  !TYPE string\n"
            "  !LIST false\n"
            "  !REQUIRED false\n"
            "  !VISIBILITY hidden\n"
            "!END\n"
            "!PARAMETER -b 1\n"
            "  !TYPE string\n"
            "  !LIST false\n"
            "  !DEFAULT \"two words\"\n"
            "  !DEFAULT \"tab\there\"\n"
            "  !REQUIRED false\n"
            "!END\n");
}

TEST(InterfaceWriter, CategoryDetailAndNestingAfterParameters) {
  auto itf = Configured(
      "!CATEGORY \"Outer Things\" 2\n"
      "  !DETAIL\n"
      "  line one\n"
      "  !CATEGORY Inner -1\n"
      "  !END\n"
      "!END\n"
      "!CATEGORY First 1\n"
      "!END\n"
      "!PARAMETER -p\n"
      "  !TYPE bool\n"
      "!END\n");
  const ZQInterface* outer = itf->FindCategory("Outer Things");
  ASSERT_NE(outer, nullptr);
  // The stored detail line is read back rather than spelled out, so the expectation holds whatever
  // leading spaces the definition reader keeps.
  const std::string detail = TextsOf(outer->GetDetailLines()).at(0);
  // The level's parameters come before its categories, which sort First(1) before Outer Things(2);
  // Inner follows the detail inside its parent.
  EXPECT_EQ(Definition(*itf),
            "!PARAMETER -p 0\n"
            "  !TYPE bool\n"
            "  !LIST false\n"
            "  !REQUIRED false\n"
            "  !SIMPLE true\n"
            "!END\n"
            "\n"
            "!CATEGORY \"First\"  1\n"
            "!END\n"
            "\n"
            "\n"
            "!CATEGORY \"Outer Things\"  2\n"
            "!DETAIL\n"
            "    " + detail + "\n"
            "\n"
            "!CATEGORY \"Inner\"  -1\n"
            "!END\n"
            "\n"
            "!END\n"
            "\n");
  // The given category's own name and settings are not written.
  EXPECT_EQ(Definition(*outer), "\n!CATEGORY \"Inner\"  -1\n!END\n\n");
}

TEST(InterfaceWriter, ProgramDefinition) {
  auto itf = Configured(vokrani::kInterfaceText);
  const std::string text = Definition(*itf);
  // rfind with start 0 can only match at position 0, so this checks that the text begins with the
  // given prefix.
  EXPECT_EQ(text.rfind("\n!CATEGORY \"vokrani\"  0\n\n!CATEGORY \"I/O\"  0\n!PARAMETER -in 1\n", 0), 0u);
  EXPECT_NE(text.find("!CATEGORY \"Quorvane Features\"  0\n"
                      "!PARAMETER -debug 0\n"
                      "  !TYPE bool\n"
                      "  !LIST false\n"
                      "  !DEFAULT false\n"
                      "  !REQUIRED false\n"
                      "  !VISIBILITY hidden\n"
                      "!END\n"),
            std::string::npos);
  EXPECT_NE(text.find("!PARAMETER -style 2\n"
                      "  !TYPE string\n"
                      "  !LIST false\n"
                      "  !ALIAS -namestyle\n"
                      "  !DEFAULT veltrane\n"
                      "  !REQUIRED false\n"
                      "  !SIMPLE true\n"
                      "  !LEGAL_VALUE veltrane\n"),
            std::string::npos);
  // Of the 12 parameter blocks, 10 carry SIMPLE true and 2 carry VISIBILITY hidden.
  EXPECT_EQ(Count(text, "!PARAMETER "), 12u);
  EXPECT_EQ(Count(text, "  !SIMPLE true\n"), 10u);
  EXPECT_EQ(Count(text, "  !VISIBILITY hidden\n"), 2u);
  const std::string end = "  !LEGAL_VALUE konsole\n  !BRIEF Choose charset/encoding for output names. \n!END\n!END\n\n!END\n\n";
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);

  // Read back, the text declares the same interface: written again, it is
  // the same text.
  auto again = Configured(text.c_str());
  EXPECT_EQ(Definition(*again), text);
}

TEST(InterfaceWriter, DeepCategoriesNeedNoCallStack) {
  constexpr size_t kDepth = 20000;
  std::string text;
  // No category is closed, yet the text configures; the parameter then sits in the innermost of
  // the 20000 categories.
  for (size_t i = 0; i < kDepth; ++i) text += "!CATEGORY c\n";
  text += "!PARAMETER -deep\n!TYPE bool\n!END\n";
  auto itf = Configured(text.c_str());
  const std::string written = Definition(*itf);
  EXPECT_EQ(Count(written, "!CATEGORY \"c\"  0\n"), kDepth);
  // Every level is written with its header and its closing !END followed by a blank line, and the
  // parameter follows the innermost header directly.
  EXPECT_EQ(Count(written, "!END\n\n"), kDepth);
  EXPECT_NE(written.find("  0\n!PARAMETER -deep 0\n"), std::string::npos);
}
