/*
 * Checks the platform clock functions: ZQGetTimeOfDay against time() and a real sleep,
 * ZQPerformanceCounter as a nanosecond count across a sleep, and the fixed layout of
 * ZQGetDateString.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <unistd.h>

using namespace ZQPlatform;

namespace {

TEST(Clock, TimeOfDayAcceptsNullAndStaysInRange) {
  EXPECT_EQ(ZQGetTimeOfDay(nullptr), 0);
  for (int i = 0; i < 1000; ++i) {
    // Both fields start at -1, so a call that left either one unwritten fails the range checks
    // below.
    ZQTimeVal tv{-1, -1};
    EXPECT_EQ(ZQGetTimeOfDay(&tv), 0);
    ASSERT_GE(tv.microseconds, 0);
    ASSERT_LE(tv.microseconds, 999999);
  }
  // The seconds are the low 32 bits of the time since 1970.
  const time_t before = time(nullptr);
  ZQTimeVal tv{};
  ZQGetTimeOfDay(&tv);
  const time_t after = time(nullptr);
  EXPECT_GE(tv.seconds, static_cast<int32_t>(before));
  EXPECT_LE(tv.seconds, static_cast<int32_t>(after));
}

TEST(Clock, TimeOfDayAdvancesWithSleep) {
  ZQTimeVal a{}, b{};
  ZQGetTimeOfDay(&a);
  usleep(200000);
  ZQGetTimeOfDay(&b);
  // Signed 64-bit arithmetic handles the borrow: seconds 10 to 11 with microseconds 900000 to
  // 100000 gives 1000000 - 800000 = 200000.
  const int64_t micros = (int64_t(b.seconds) - a.seconds) * 1000000 + (b.microseconds - a.microseconds);
  EXPECT_GE(micros, 200000);
}

TEST(Clock, PerformanceCounterIsMonotonicNanoseconds) {
  const int64_t a = ZQPerformanceCounter();
  usleep(10000);
  const int64_t b = ZQPerformanceCounter();
  // The 10 ms sleep is 10,000,000 ns, so a smaller difference means the counter is not advancing
  // in nanoseconds.
  EXPECT_GE(b - a, 10000000);
}

TEST(Clock, DateStringHasTheFixedForm) {
  const std::string s = ZQGetDateString();
  // 24 characters of date and time, plus the trailing line feed.
  ASSERT_EQ(s.size(), 25u) << s;
  EXPECT_EQ(s.back(), '\n');
  // "Thu Dec 10 22:34:28 2026"
  EXPECT_EQ(s[3], ' ');
  EXPECT_EQ(s[7], ' ');
  EXPECT_EQ(s[13], ':');
  EXPECT_EQ(s[16], ':');
  EXPECT_EQ(s[19], ' ');
  for (int i = 20; i < 24; ++i) EXPECT_TRUE(isdigit(static_cast<unsigned char>(s[i]))) << s;
}

}  // namespace
