/*
 * The slow paths of both locks: the spin lock's sleeping retry, and the turns that ZQMutex's
 * Unlock hands to a Lock that found the mutex held.
 */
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

void ZQMutex::WaitForTurn() noexcept {
  std::unique_lock<std::mutex> lock(m_turnLock);
  // The predicate keeps a spurious wake-up from taking a turn that was never given.
  m_turnGiven.wait(lock, [this] { return m_turns > 0; });
  --m_turns;
}

void ZQMutex::GiveTurn() noexcept {
  {
    std::lock_guard<std::mutex> lock(m_turnLock);
    ++m_turns;
  }
  m_turnGiven.notify_one();
}

}  // namespace ZQPlatform
