#include "platform/clock.h"

#include <ctime>

namespace ZQPlatform {

int64_t ZQPerformanceCounter() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int ZQGetTimeOfDay(ZQTimeVal* tv) {
  if (!tv) return 0;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The low 32 bits of the seconds count, as the record holds 32 bits.
  tv->seconds = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec)));
  tv->microseconds = static_cast<int32_t>(ts.tv_nsec / 1000);
  return 0;
}

std::string ZQGetDateString() {
  time_t now = time(nullptr);
  tm local{};
  // 26 bytes is the documented size for asctime_r: 24 characters, the line
  // feed and the terminating null. Years beyond four digits do not fit; the
  // text is then empty rather than overflowing the buffer.
  char buffer[64] = {};
  if (!localtime_r(&now, &local) || local.tm_year + 1900 > 9999 || local.tm_year + 1900 < 1000) return std::string();
  if (!asctime_r(&local, buffer)) return std::string();
  return std::string(buffer);
}

bool ZQGetLocalCalendarTime(ZQCalendarTime& out) {
  const time_t now = time(nullptr);
  tm local{};
  if (!localtime_r(&now, &local)) return false;
  out.day = local.tm_mday;
  out.month = local.tm_mon;
  out.year = local.tm_year;
  out.hour = local.tm_hour;
  out.minutes = local.tm_min;
  out.seconds = local.tm_sec;
  return true;
}

}  // namespace ZQPlatform
