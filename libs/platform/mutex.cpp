#include "platform/mutex.h"

#include "platform/sleep.h"

namespace ZQPlatform {

void ZQSpinLock::Lock() noexcept {
  for (;;) {
    std::int32_t expected = 0;
    if (m_word.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return;
    ZQSleep(1);
  }
}

}  // namespace ZQPlatform
