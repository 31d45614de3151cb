#include "platform/once.h"

// The assertion handler is declared only without NDEBUG; the checks here
// must stay in release builds.
#undef NDEBUG
#include <assert.h>

#include "platform/sleep.h"

namespace ZQPlatform::once_detail {

bool Begin(ZQOnceState* state) {
  for (;;) {
    std::int32_t prev = ZQOnceNotMade;
    if (state->compare_exchange_strong(prev, ZQOnceMaking, std::memory_order_acq_rel,
                                       std::memory_order_acquire))
      return true;
    if (prev == ZQOnceMade) return false;
    if (1 != prev) AssertFailed("1 == prev", __FILE__, __LINE__, __func__);
    ZQSleep(1);
  }
}

void Finish(ZQOnceState* state) noexcept { state->exchange(ZQOnceMade, std::memory_order_acq_rel); }

void Abandon(ZQOnceState* state) noexcept {
  state->exchange(ZQOnceNotMade, std::memory_order_acq_rel);
}

void AssertFailed(const char* condition, const char* file, unsigned line, const char* function) {
  // The C library's handler names the condition, file and line and aborts;
  // it is called directly so that the check stays in release builds too.
  __assert_fail(condition, file, line, function);
}

bool RegisterExitHandler(void (*handler)(), const char* message) {
  if (std::atexit(handler) == 0) return true;
  std::perror(message);
  return false;
}

}  // namespace ZQPlatform::once_detail
