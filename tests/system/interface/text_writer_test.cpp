// The text writer: deferred line ends with indentation at the time the text
// arrives, the two indentation widths, rules, and unbalanced indentation.

#include "system/interface/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "message_capture.h"
#include "platform/memory_stream.h"

using namespace ZQSystem;

namespace {

// A text writer on a string stream.
struct Written {
  ZQPlatform::zqosstream out;
  ZQTextWriter writer;
  Written() { writer.SetStream(out); }
  std::string Text() { return out.GetString(); }
};

}  // namespace

TEST(TextWriter, StartsOnStandardOutputAtLevelZero) {
  ZQTextWriter writer;
  EXPECT_EQ(&writer.GetStream(), &ZQPlatform::zqstdout);
  EXPECT_EQ(writer.GetIndentLevel(), 0u);
  EXPECT_EQ(writer.GetPendingNewLines(), 0u);
}

TEST(TextWriter, PendingLineEndsTakeTheIndentationOfTheirText) {
  {
    // BeginIndent writes its two blanks at once; the empty line between the
    // two pending line ends carries the indentation too.
    Written w;
    w.writer.BeginIndent();
    w.writer.NewLine();
    w.writer.NewLine();
    w.writer.WriteText("x");
    EXPECT_EQ(w.Text(), "  \n    \n    x");
  }
  {
    // A line ended before a level changes gets the level of its text.
    Written w;
    w.writer.WriteText("a");
    w.writer.NewLine();
    w.writer.BeginIndent();
    w.writer.BeginIndent();
    w.writer.WriteText("b");
    w.writer.NewLine();
    w.writer.EndIndent();
    w.writer.WriteText("c");
    w.writer.WriteText("d");
    EXPECT_EQ(w.Text(), "a    \n        b\n    cd");
  }
  {
    // After a finished line, BeginIndent's two blanks begin the next line.
    Written w;
    w.writer.WriteLine("head");
    w.writer.BeginBlock();
    w.writer.WriteText("first");
    w.writer.NewLine();
    w.writer.WriteText("second");
    w.writer.NewLine();
    EXPECT_TRUE(w.writer.EndBlock());
    w.writer.Flush();
    EXPECT_EQ(w.Text(), "head\n  first\n    second\n");
  }
}

TEST(TextWriter, WriteLineIgnoresPendingLineEndsAndFlushWritesThemBare) {
  Written w;
  w.writer.BeginIndent();
  w.writer.WriteText("a");
  w.writer.NewLine();
  w.writer.WriteLine("b");
  EXPECT_EQ(w.writer.GetPendingNewLines(), 1u);
  w.writer.NewLine();
  EXPECT_TRUE(w.writer.Flush());
  EXPECT_EQ(w.writer.GetPendingNewLines(), 0u);
  w.writer.Flush();
  EXPECT_EQ(w.Text(), "  ab\n\n\n");
}

TEST(TextWriter, HeadingsAndReservedOperations) {
  Written w;
  w.writer.NewLine();
  w.writer.WriteHeading("h");
  w.writer.NewLine();
  w.writer.WriteSubheading("s");
  EXPECT_TRUE(w.writer.Reserved1());
  EXPECT_TRUE(w.writer.Reserved2());
  EXPECT_TRUE(w.writer.Reserved3());
  EXPECT_TRUE(w.writer.Reserved4());
  EXPECT_EQ(w.Text(), "\nh\ns");
}

TEST(TextWriter, RuleIsEightyColumnsLessTwoPerLevel) {
  struct Case {
    unsigned levels;
    size_t hyphens;
  };
  for (const Case c : {Case{0, 80}, Case{1, 78}, Case{2, 76}, Case{39, 2}, Case{40, 0}, Case{41, 0}, Case{5000, 0}}) {
    Written w;
    for (unsigned i = 0; i < c.levels; ++i) w.writer.BeginIndent();
    const std::string indent(2 * static_cast<size_t>(c.levels), ' ');
    EXPECT_TRUE(w.writer.WriteRule());
    EXPECT_EQ(w.writer.GetPendingNewLines(), 1u);
    EXPECT_EQ(w.Text(), indent + std::string(c.hyphens, '-')) << "level " << c.levels;
  }
}

TEST(TextWriter, TooManyEndIndentsWarnsAndKeepsLevelZero) {
  MessageCapture capture;
  Written w;
  w.writer.BeginIndent();
  EXPECT_TRUE(w.writer.EndIndent());
  EXPECT_EQ(capture.Take(), "");
  EXPECT_FALSE(w.writer.EndIndent());
  EXPECT_EQ(capture.Take(), "Warning: Too Many EndIndents\n");
  EXPECT_FALSE(w.writer.EndBlock());
  EXPECT_EQ(capture.Take(), "Warning: Too Many EndIndents\n");
  EXPECT_EQ(w.writer.GetIndentLevel(), 0u);
  w.writer.NewLine();
  w.writer.WriteText("x");
  EXPECT_EQ(w.Text(), "  \nx");
}

TEST(TextWriter, DestructionWritesNothing) {
  ZQPlatform::zqosstream out;
  {
    ZQTextWriter writer;
    writer.SetStream(out);
    writer.WriteText("a");
    writer.NewLine();
  }
  EXPECT_EQ(out.GetString(), "a");
}
