#pragma once
// The toolkit's two locks: a one-word spin lock that backs off by sleeping,
// and a light non-recursive mutex (an atomic counter in front of a turn
// count that waiters sleep on, so that the uncontended case makes no system
// call).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ZQPlatform {

// One-word lock, 0 free and 1 held. A locker that finds it held sleeps 1 ms
// between attempts, so it suits short critical sections that are rarely
// contended (the pointer lists of once-made objects). Constant-initialised:
// usable from any static initialiser.
class ZQSpinLock {
 public:
  constexpr ZQSpinLock() noexcept = default;
  ZQSpinLock(const ZQSpinLock&) = delete;
  ZQSpinLock& operator=(const ZQSpinLock&) = delete;

  void Lock() noexcept;
  void Unlock() noexcept { m_word.exchange(0, std::memory_order_acq_rel); }

 private:
  std::atomic<std::int32_t> m_word{0};
};

// Benaphore: the count is -1 when the mutex is free, otherwise the number of
// threads holding or waiting for it, minus one. Lock and unlock cost one
// atomic add each; the turns are touched only when a second thread arrives
// while the mutex is held. Not recursive: a thread that locks it twice waits
// for itself.
//
// The turns are a counting semaphore of our own (a count under a mutex, with
// a condition variable): the standard library's std::counting_semaphore of
// the toolchains we build with can miss a release and leave a waiter asleep
// for good under heavy contention.
class ZQMutex {
 public:
  ZQMutex() noexcept : m_count(-1) {}
  ZQMutex(const ZQMutex&) = delete;
  ZQMutex& operator=(const ZQMutex&) = delete;

  void Lock() noexcept {
    if (m_count.fetch_add(1, std::memory_order_acq_rel) != -1) WaitForTurn();
  }
  void Unlock() noexcept {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) - 1 >= 0) GiveTurn();
  }

  // BasicLockable spelling, so the standard guards and condition_variable_any
  // can work with it.
  void lock() noexcept { Lock(); }
  void unlock() noexcept { Unlock(); }

 private:
  void WaitForTurn() noexcept;
  void GiveTurn() noexcept;

  std::atomic<std::int32_t> m_count;
  std::mutex m_turnLock;
  std::condition_variable m_turnGiven;
  std::int32_t m_turns = 0;  // turns given and not yet taken
};

// Scoped guard: locks in the constructor, unlocks in the destructor.
class ZQMutexLock {
 public:
  explicit ZQMutexLock(ZQMutex* mutex) noexcept : m_mutex(mutex) { m_mutex->Lock(); }
  explicit ZQMutexLock(ZQMutex& mutex) noexcept : ZQMutexLock(&mutex) {}
  ~ZQMutexLock() { m_mutex->Unlock(); }
  ZQMutexLock(const ZQMutexLock&) = delete;
  ZQMutexLock& operator=(const ZQMutexLock&) = delete;

 private:
  ZQMutex* m_mutex;
};

}  // namespace ZQPlatform
