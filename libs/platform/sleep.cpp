/*
 * Sleeps with nanosleep, split into seconds and nanoseconds and resumed after signals; zero only
 * yields.
 */
#include "platform/sleep.h"

#include <cerrno>
#include <sched.h>
#include <time.h>

namespace ZQPlatform {

void ZQSleep(unsigned milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec request;
  request.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  // For example, 1500 ms gives 1 s and 500000000 ns.
  request.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
  timespec remaining;
  while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

}  // namespace ZQPlatform
