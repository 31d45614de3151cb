/*
 * Tests ZQThread through a subclass whose Run records that it ran and returns argument * 2 + 1.
 * Start runs Run on a new thread with the argument, Join waits for it and returns the result, and
 * GetArgument and GetResult read the stored values, both 0 before any start. A Join with no thread
 * to wait for writes a line to standard error and returns the stored result. Destruction is
 * checked when never started, after a join, and after the thread finished without a join.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace ZQPlatform;

namespace {

class TimesTwoPlusOne : public ZQThread {
 public:
  int32_t Run(int32_t argument) override {
    ran = true;
    // Worked values: Start(3) gives 7, Start(10) gives 21, Start(1) gives 3.
    return argument * 2 + 1;
  }
  std::atomic<bool> ran{false};
};

TEST(Thread, JoinGivesTheResultOfRun) {
  TimesTwoPlusOne t;
  EXPECT_EQ(t.GetArgument(), 0);
  EXPECT_EQ(t.GetResult(), 0);
  EXPECT_NE(t.Start(3), ZQThreadHandle{0});
  EXPECT_EQ(t.Join(), 7);
  EXPECT_EQ(t.GetArgument(), 3);
  EXPECT_EQ(t.GetResult(), 7);
  // The object can be started again after a join.
  t.Start(10);
  EXPECT_EQ(t.Join(), 21);
}

TEST(Thread, JoinWithoutThreadReportsAndReturnsTheResult) {
  TimesTwoPlusOne t;
  // With no thread started, the failing Join returns this stored 5.
  t.SetResult(5);
  testing::internal::CaptureStderr();
  EXPECT_EQ(t.Join(), 5);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("Could not wait for the ZQThread: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');

  t.Start(1);
  EXPECT_EQ(t.Join(), 3);
  testing::internal::CaptureStderr();
  // After a successful join there is nothing left to wait for, so the stored 3 comes back along
  // with the error line.
  EXPECT_EQ(t.Join(), 3);  // joined already
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not wait for the ZQThread"), std::string::npos);
  // Building an object alone never calls Run.
  EXPECT_FALSE(TimesTwoPlusOne().ran);
}

TEST(Thread, DestroyingInAnyStateIsHarmless) {
  { TimesTwoPlusOne never; }
  {
    TimesTwoPlusOne joined;
    joined.Start(1);
    joined.Join();
  }
  {
    // Finished but never joined: the destructor neither waits nor ends the
    // process, and releases the thread's resources.
    TimesTwoPlusOne finished;
    finished.Start(2);
    while (!finished.ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // ran is set before Run returns, so this extra wait lets the thread end before the object is
    // destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  SUCCEED();
}

}  // namespace
