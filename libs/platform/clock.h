#pragma once
// Clock services: a high-resolution counter, the wall-clock time in seconds
// and microseconds, and the current local date as text.

#include <cstdint>
#include <string>

namespace ZQPlatform {

// Wall-clock time since 1970-01-01 00:00:00 UTC.
struct ZQTimeVal {
  int32_t seconds;       // whole seconds (the low 32 bits of the count)
  int32_t microseconds;  // 0 to 999999
};

// A monotonic count for measuring intervals. On this platform the count is
// in nanoseconds; only differences between two readings are meaningful.
int64_t ZQPerformanceCounter();

// Fills *tv with the current system time; a null pointer is accepted and
// nothing is written. Returns 0, always.
int ZQGetTimeOfDay(ZQTimeVal* tv);

// The current local date and time in the C library's fixed form of 24
// characters (for example "Thu Dec 10 22:34:28 2026") followed by a line
// feed: 25 characters in all.
std::string ZQGetDateString();

// Calendar fields of a moment in local time, as the C library gives them:
// day of month 1-31, month 0-11, years since 1900, hour 0-23, minutes
// 0-59, seconds 0-60.
struct ZQCalendarTime {
  int day = 1;
  int month = 0;
  int year = 70;
  int hour = 0;
  int minutes = 0;
  int seconds = 0;
};

// The current local time; false (fields left as they were) when the
// system cannot convert it.
bool ZQGetLocalCalendarTime(ZQCalendarTime& out);

}  // namespace ZQPlatform
