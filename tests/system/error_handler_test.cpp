/*
 * Tests the message handler: which messages each level writes at a given threshold, their exact
 * text and prefix, which per-level counters grow, and how settings, counts and the output
 * implementation survive a stream change, copying and assignment. Most tests send output to an
 * in-memory stream through Captured so the exact bytes can be compared. One test writes from four
 * threads at once to check that lines stay whole. Paths that end the process run in a separate
 * helper program, and its exit code and both output streams are compared. The last test checks
 * that a warning raised in the platform layer reaches the process-wide handler's counter.
 */
#include "system/error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory_stream.h"
#include "platform/standard_streams.h"
#include "platform/string_utils.h"
#include "support/run_tool.h"

using namespace ZQSystem;
using ZQPlatform::zqosstream;

namespace {

// A handler writing into memory, so that the exact bytes can be checked.
struct Captured {
  // out is declared before handler, so it is built before this body hands it to the handler and is
  // destroyed after the handler.
  Captured() { handler.SetOutputStream(out); }
  std::string Text() { return out.GetString(); }
  zqosstream out;
  ZQErrorHandler handler;
};

// A new handler treats errors as fatal, uses threshold 2, writes to standard error through the
// stream implementation, and starts with all nine counters (levels 0 to 8) at zero.
TEST(ErrorHandlerTest, DefaultsAndStandardError) {
  ZQErrorHandler h;
  EXPECT_TRUE(h.GetErrorsFatal());
  EXPECT_EQ(h.GetLevel(), 2u);
  for (unsigned level = 0; level <= 8; ++level) EXPECT_EQ(h.GetCount(level), 0u);
  // dynamic_cast yields null if the default implementation is some other kind, and ASSERT_NE then
  // stops the test before GetStream is called through it.
  auto* impl = dynamic_cast<ZQErrorHandlerStreamImpl*>(h.GetImpl());
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetStream(), &ZQPlatform::zqstderr);
  EXPECT_EQ(ZQErrorLevel::Debug, 1u);
  EXPECT_EQ(ZQErrorLevel::Halt, 8u);
}

// Messages that return: what is written and which counters grow.
struct ReturningCase {
  const char* name;
  unsigned threshold;
  bool errorsFatal;
  void (*send)(ZQErrorHandler&);
  const char* written;
  std::vector<unsigned> counted;  // levels whose counters grew by one
};

TEST(ErrorHandlerTest, ReturningMessages) {
  // Worked rows: at threshold 2 a Debug (level 1) is counted but not written, while at threshold 1
  // it appears with "Debug: ". Verbose and Info print with no prefix. A non-fatal Error prints as
  // a warning and counts under both 4 and 5. The std::string overloads print their text as given,
  // so "%d stays" is not formatted, and the text stops at the first NUL.
  const ReturningCase cases[] = {
      {"warning formatted", 2, true, [](ZQErrorHandler& h) { h.Warning("%d", 3); }, "Warning: 3\n", {4}},
      {"debug below threshold", 2, true, [](ZQErrorHandler& h) { h.Debug("d"); }, "", {1}},
      {"debug at threshold 1", 1, true, [](ZQErrorHandler& h) { h.Debug("d"); }, "Debug: d\n", {1}},
      {"verbose", 2, true, [](ZQErrorHandler& h) { h.Verbose("v %s", "w"); }, "v w\n", {2}},
      {"info empty", 2, true, [](ZQErrorHandler& h) { h.Info(std::string()); }, "\n", {3}},
      {"info empty formatted", 2, true, [](ZQErrorHandler& h) { h.Info("%s", ""); }, "\n", {3}},
      {"info string", 2, true, [](ZQErrorHandler& h) { h.Info(std::string("%d stays")); }, "%d stays\n", {3}},
      {"warning string", 2, true, [](ZQErrorHandler& h) { h.Warning(std::string("w")); }, "Warning: w\n", {4}},
      {"error not fatal", 2, false, [](ZQErrorHandler& h) { h.Error("x"); }, "Warning: x\n", {4, 5}},
      {"error not fatal, threshold 5", 5, false, [](ZQErrorHandler& h) { h.Error("x"); }, "", {4, 5}},
      {"error fatal, threshold 6", 6, true, [](ZQErrorHandler& h) { h.Error("x"); }, "", {5}},
      {"level 0 at threshold 0", 0, true, [](ZQErrorHandler& h) { h.Msg(0, "t"); },
       "Unknown Error Level(0): t\n", {0}},
      {"level 0 below threshold", 2, true, [](ZQErrorHandler& h) { h.Msg(0, "t"); }, "", {0}},
      {"msg with level 4", 2, true, [](ZQErrorHandler& h) { h.Msg(4, "%s-%s", "a", "b"); },
       "Warning: a-b\n", {4}},
      {"text cut at NUL", 2, true, [](ZQErrorHandler& h) { h.Info(std::string("a\0b", 3)); }, "a\n", {3}},
  };
  for (const ReturningCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Captured for each row keeps counters and text from leaking between rows.
    Captured cap;
    cap.handler.SetLevel(c.threshold);
    cap.handler.SetErrorsFatal(c.errorsFatal);
    c.send(cap.handler);
    EXPECT_EQ(cap.Text(), c.written);
    // Level 0's own counter is internal: GetCount(0) sums levels 1 to 8.
    unsigned sum = 0;
    // Levels 1 to 8 are checked one by one, then GetCount(0) must equal the number that grew. That
    // is 2 for the non-fatal error row (levels 4 and 5), and 0 for the level-0 rows even though
    // their message was counted under 0.
    for (unsigned level = 1; level <= 8; ++level) {
      bool grew = std::find(c.counted.begin(), c.counted.end(), level) != c.counted.end();
      EXPECT_EQ(cap.handler.GetCount(level), grew ? 1u : 0u) << "level " << level;
      sum += grew;
    }
    EXPECT_EQ(cap.handler.GetCount(0), sum);
  }
}

TEST(ErrorHandlerTest, ClearKeepsLevelZeroOutOfCountsAndSums) {
  Captured cap;
  cap.handler.SetLevel(0);
  cap.handler.Msg(0, "zero");
  cap.handler.Warning("w");
  cap.handler.Info("i");
  // Msg(0) at threshold 0 is written but left out of the sum, so the two come only from the
  // warning and the info.
  EXPECT_EQ(cap.handler.GetCount(0), 2u);
  cap.handler.Clear();
  for (unsigned level = 0; level <= 8; ++level) EXPECT_EQ(cap.handler.GetCount(level), 0u);
  // Levels without a counter are ignored, not stored out of range.
  cap.handler.GetImpl()->IncrementCount(9);
  cap.handler.GetImpl()->IncrementCount(0xFFFFFFFFu);
  // A level with no counter reads as 0, and the out-of-range increments left the sum at 0 too.
  EXPECT_EQ(cap.handler.GetCount(9), 0u);
  EXPECT_EQ(cap.handler.GetCount(0), 0u);
}

TEST(ErrorHandlerTest, LongFormattedTextIsCutToTheBuffer) {
  Captured cap;
  std::string longText(20000, 'y');
  cap.handler.Info("%s", longText.c_str());
  // 20000 characters go past the format buffer, so only kFormatBufferSize - 1 of them are written,
  // followed by the newline.
  EXPECT_EQ(cap.Text(), std::string(ZQErrorHandler::kFormatBufferSize - 1, 'y') + "\n");
  // The string form has no such limit.
  Captured whole;
  whole.handler.Info(longText);
  EXPECT_EQ(whole.Text(), longText + "\n");
}

// At threshold 4: Msg(0) counts under 0 only, Info counts under 3 but is not printed, the two
// warnings and the non-fatal error make level 4 read 3, and the error also counts under 5.
// GetCount(0) is therefore 1 + 3 + 1 = 5. Changing the stream keeps all of this, and only later
// output goes to the new stream.
TEST(ErrorHandlerTest, SetOutputStreamKeepsSettingsAndCounts) {
  zqosstream first, second;
  ZQErrorHandler h;
  h.SetOutputStream(first);
  h.SetErrorsFatal(false);
  h.SetLevel(4);
  h.SetImpl(h.GetImpl(), true);  // same implementation, same flag: nothing happens
  h.Msg(0, "level zero");        // below the threshold, counted under 0 only
  h.Warning("one");
  h.Warning("two");
  h.Info("hidden");
  h.Error("e");
  h.SetOutputStream(second);
  EXPECT_FALSE(h.GetErrorsFatal());
  EXPECT_EQ(h.GetLevel(), 4u);
  EXPECT_EQ(h.GetCount(3), 1u);
  EXPECT_EQ(h.GetCount(4), 3u);
  EXPECT_EQ(h.GetCount(5), 1u);
  EXPECT_EQ(h.GetCount(0), 5u);
  h.Warning("three");
  EXPECT_EQ(first.GetString(), "Warning: one\nWarning: two\nWarning: e\n");
  EXPECT_EQ(second.GetString(), "Warning: three\n");
}

// An owning handler gives each copy or assignee a separate implementation with the same threshold,
// counts and stream. A handler whose implementation was installed with ownership false shares that
// one object with its copies and assignees.
TEST(ErrorHandlerTest, CopiesOwnOrShareTheImplementation) {
  zqosstream out;
  ZQErrorHandler owner;
  owner.SetOutputStream(out);
  owner.SetLevel(3);
  owner.Warning("w");

  ZQErrorHandler copy(owner);  // owned: a copy with the same settings and stream
  EXPECT_NE(copy.GetImpl(), owner.GetImpl());
  EXPECT_EQ(copy.GetLevel(), 3u);
  EXPECT_EQ(copy.GetCount(4), 1u);
  copy.Info("from copy");
  // The copy's Info was counted only in the copy, so the two handlers keep separate counters.
  EXPECT_EQ(owner.GetCount(3), 0u);

  // borrowed is declared before the handlers that use it, so it is destroyed after them.
  ZQErrorHandlerStreamImpl borrowed(out);
  ZQErrorHandler sharer;
  sharer.SetImpl(&borrowed, false);
  ZQErrorHandler shared(sharer);  // borrowed: the same object
  EXPECT_EQ(shared.GetImpl(), &borrowed);
  shared.Warning("s");
  // The warning sent through shared was counted in borrowed itself, so it is the same object.
  EXPECT_EQ(borrowed.GetCount(4), 1u);

  ZQErrorHandler assigned;
  assigned = sharer;
  EXPECT_EQ(assigned.GetImpl(), &borrowed);
  assigned = owner;
  // Assigning from the owning handler replaces the borrowed pointer with a new implementation
  // copied from owner's.
  EXPECT_NE(assigned.GetImpl(), owner.GetImpl());
  EXPECT_EQ(assigned.GetLevel(), 3u);
  ZQErrorHandler& self = assigned;
  // Assigning the handler to itself keeps its level 3.
  assigned = self;
  EXPECT_EQ(assigned.GetLevel(), 3u);

  // Installing the borrowed implementation again as owned must not delete it.
  sharer.SetImpl(&borrowed, true);
  // Ownership is switched off again before sharer goes out of scope, because borrowed is a stack
  // object.
  sharer.SetImpl(&borrowed, false);
  EXPECT_EQ(sharer.GetImpl(), &borrowed);
  // All three handlers wrote to the one memory stream, in call order.
  EXPECT_EQ(out.GetString(), "Warning: w\nfrom copy\nWarning: s\n");
}

// Four threads send 200 warnings each, 800 in all. The text is split at newlines, and every line
// must start with the warning prefix followed by "thread ", which fails if two messages mix within
// a line.
TEST(ErrorHandlerTest, ConcurrentMessagesAreWholeLines) {
  Captured cap;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) cap.handler.Warning("thread %d message %d", t, i);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(cap.handler.GetCount(4), 800u);
  std::string text = cap.Text();
  size_t lines = 0, pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last fragment with no newline would be a partial message.
    ASSERT_NE(end, std::string::npos);
    // compare returns 0 only when the 16 characters at pos equal the expected prefix; a shorter
    // remainder also gives a nonzero result.
    EXPECT_EQ(text.compare(pos, 16, "Warning: thread "), 0) << text.substr(pos, end - pos);
    ++lines;
    pos = end + 1;
  }
  EXPECT_EQ(lines, 800u);
}

// Paths that end the process, run in a helper program.
struct ExitCase {
  const char* mode;
  int exitCode;
  const char* err;
  const char* out;
};

// The standard-output column starts with "pending" in every row, including the rows that exit with
// 1, so output written before a fatal path still reaches the pipe. Halt and silent-fatal end with
// nothing printed after start-up, and level 9 prints as an unknown level.
TEST(ErrorHandlerTest, ProcessEndsAndStreamsAreFlushed) {
  const ExitCase cases[] = {
      // GetCount(0) includes the start-up Info.
      {"warning", 0, "start-up\nWarning: 3\n", "pending counts 1 2"},
      {"fatal", 1, "start-up\nFatal: boom now\n", "pending"},
      {"fatal-string", 1, "start-up\nFatal: as string\n", "pending"},
      {"error", 1, "start-up\nFatal: x\n", "pending"},
      {"usage", 1, "start-up\nUsage: tool [mode]\n", "pending"},
      {"halt", 1, "start-up\n", "pending"},
      {"unknown", 1, "start-up\nUnknown Error Level(9): nine\n", "pending"},
      {"silent-fatal", 1, "start-up\n", "pending"},
      {"error-not-fatal", 0, "start-up\nWarning: x\n", "pending returned 1 1"},
      {"error-above-threshold", 0, "start-up\n", "pending returned 0 1"},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.mode);
    auto result = vk_test_support::RunTool(vk_test_support::ToolPath("error_handler_tool"), {c.mode});
    ASSERT_TRUE(result.started);
    // When the helper was killed by a signal, the failure message shows the signal number.
    EXPECT_TRUE(result.exited) << "signal " << result.signal;
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
  }
}

}  // namespace

// Platform-layer warnings (which cannot include this layer's headers) reach
// the process-wide handler, so its counters and threshold apply to them.
TEST(ErrorHandlerPlatformWarnings, ReachTheGlobalHandler) {
  // The global handler is shared by the whole test process, so the test saves its count and
  // threshold, restores the threshold, and compares only the change.
  const unsigned before = ZQSystem::ZQGlobalErrorHandler.GetCount(4);
  const unsigned level = ZQSystem::ZQGlobalErrorHandler.GetLevel();
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);  // counted, not printed
  // The pattern has more than two '*', so the match fails and one level-4 warning is counted; at
  // threshold 5 it is not printed.
  EXPECT_FALSE(ZQPlatform::ZQStringMatch("abc", "*a*b*c*"));
  ZQSystem::ZQGlobalErrorHandler.SetLevel(level);
  EXPECT_EQ(ZQSystem::ZQGlobalErrorHandler.GetCount(4), before + 1);
}
