/*
 * Checks that ZQProgressDots writes a dot to standard error for every perDot items and ends each
 * line with a running count. The line count advances by perLine for each finished line. Total
 * prints the sum on a new line, and a zero for either setting silences Update while items are
 * still counted. It also runs the pool_mode_probe tool for the deprecated thread-safe switch and
 * compares its warnings and fatal messages byte for byte.
 */
#include "system/progress_dots.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/standard_streams.h"
#include "support/run_tool.h"

namespace ZQSystem {
namespace {

// Flushing zqstderr before reading the capture makes text still held in its buffer part of the
// result.
template <class F>
std::string StderrOf(F&& f) {
  ::testing::internal::CaptureStderr();
  f();
  ZQPlatform::zqstderr.Flush();
  return ::testing::internal::GetCapturedStderr();
}

TEST(ProgressDots, ADotPerStepAndACountPerLine) {
  // 10000 items per line and 200 per dot, so a full line has 10000 / 200 = 50 dots.
  ZQProgressDots dots(10000, 200, "molecules");
  EXPECT_EQ(StderrOf([&] {
              // 199 items stay below one dot's worth, so nothing is written; the 200th item gives
              // the first dot.
              for (int i = 0; i < 199; ++i) dots.Update(1);
            }),
            "");
  EXPECT_EQ(StderrOf([&] { dots.Update(1); }), ".");
  EXPECT_EQ(StderrOf([&] {
              // Items 201 to 10000 add 49 dots, the line's 50th included, and the line closes with
              // the count 10000.
              for (int i = 200; i < 10000; ++i) dots.Update(1);
            }),
            std::string(49, '.') + " 10000 molecules processed.\n");
  // A single call with many items writes every dot and line end they reach.
  EXPECT_EQ(StderrOf([&] { dots.Update(10000); }), std::string(50, '.') + " 20000 molecules processed.\n");
  // 1000 items give 1000 / 200 = 5 dots and leave the line open.
  EXPECT_EQ(StderrOf([&] { dots.Update(1000); }), ".....");
  // Total starts a new line first, then prints the sum 10000 + 10000 + 1000 = 21000.
  EXPECT_EQ(StderrOf([&] { dots.Total(); }), "\nTotal: 21000 molecules processed.\n");
}

TEST(ProgressDots, LineTotalAddsItemsPerLine) {
  ZQProgressDots dots(250, 200, "items");
  // The line ends after the second dot and shows 250, not 400.
  EXPECT_EQ(StderrOf([&] { dots.Update(400); }), ".. 250 items processed.\n");
  // After 800 items in all, the second line shows 500, which is two lines of 250.
  EXPECT_EQ(StderrOf([&] { dots.Update(400); }), ".. 500 items processed.\n");
}

TEST(ProgressDots, TotalAndDisabledObjects) {
  ZQProgressDots fresh(10000, 200, "molecules");
  EXPECT_EQ(StderrOf([&] { fresh.Total(); }), "\nTotal: 0 molecules processed.\n");
  // A zero in either setting writes nothing, yet GetTotal and Total still count every item.
  for (auto [perLine, perDot] : {std::pair{0u, 200u}, std::pair{10000u, 0u}}) {
    ZQProgressDots off(perLine, perDot, "records");
    EXPECT_EQ(StderrOf([&] { off.Update(5000); }), "");
    EXPECT_EQ(off.GetTotal(), 5000u);
    EXPECT_EQ(StderrOf([&] { off.Total(); }), "\nTotal: 5000 records processed.\n");
  }
}

vk_test_support::ToolResult ProbePool(const char* scenario) {
  return vk_test_support::RunTool(vk_test_support::ToolPath("pool_mode_probe"), {scenario});
}

// The thread-safe switch sets the memory-pool mode: one process each.
TEST(ThreadSafeSwitch, TrueAfterTheModeWasSetIsFatal) {
  // Setting mode 8 and then calling the switch counts as a second setting, so the warnings are
  // followed by the fatal message.
  const auto r = ProbePool("threadsafe-after-set");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "Warning: ZQSetThreadSafe(true) is deprecated as of ROVeza 1.7.0\n"
            "Warning: Use ZQSetMemPoolMode(ZQMemPoolMode::Default) instead\n"
            "Fatal: ZQSetMemPoolMode called twice! Should only be called once per program\n");
}

TEST(ThreadSafeSwitch, FalseSelectsModeEightAndCountsAsSet) {
  // false selects mode 8 and reports the switch as off. The probe then sets mode 4, which is
  // fatal, so the exit code is 1 even though "switch 0" was already flushed.
  const auto r = ProbePool("threadsafe-false");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "switch 0\n");
  EXPECT_EQ(r.err,
            "Warning: ZQSetThreadSafe(false) is deprecated as of ROVeza 1.7.0\n"
            "Warning: Use ZQSetMemPoolMode(ZQMemPoolMode::SingleThreaded|ZQMemPoolMode::UnboundedCache) instead\n"
            "Warning: ZQGetThreadSafe() is deprecated as of ROVeza 1.7.0\n"
            "Warning: Use ZQGetMemPoolMode() instead\n"
            "Fatal: ZQSetMemPoolMode called twice! Should only be called once per program\n");
}

TEST(ThreadSafeSwitch, TrueSelectsTheDefaultMode) {
  // true selects mode 10, the default mode, and the probe passes after the two deprecation
  // warnings.
  const auto r = ProbePool("threadsafe-true");
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "OK\n");
  EXPECT_EQ(r.err,
            "Warning: ZQSetThreadSafe(true) is deprecated as of ROVeza 1.7.0\n"
            "Warning: Use ZQSetMemPoolMode(ZQMemPoolMode::Default) instead\n");
}

}  // namespace
}  // namespace ZQSystem
