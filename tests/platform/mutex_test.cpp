#include "platform/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/sleep.h"

using namespace ZQPlatform;

namespace {

// Runs `work` on a thread and reports whether it finished within a generous
// bound (a deadlock check, not a speed check).
bool FinishesOnAThread(std::function<void()> work) {
  auto done = std::async(std::launch::async, std::move(work));
  return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

TEST(MutexTest, SecondLockerWaitsUntilUnlock) {
  ZQMutex mutex;
  // Many uncontended rounds first: a stray semaphore release here would let
  // the contended locker below through while the mutex is held.
  for (int i = 0; i < 1000; ++i) {
    ZQMutexLock lock(mutex);
  }
  mutex.Lock();
  std::atomic<bool> entered{false};
  std::thread second([&] {
    ZQMutexLock lock(mutex);
    entered.store(true);
  });
  ZQSleep(50);
  EXPECT_FALSE(entered.load());
  mutex.Unlock();
  second.join();
  EXPECT_TRUE(entered.load());
  // Free again: one more uncontended round neither blocks nor lets two in.
  EXPECT_TRUE(FinishesOnAThread([&] {
    mutex.Lock();
    mutex.Unlock();
  }));
}

TEST(MutexTest, ExcludesUnderHeavyContention) {
  ZQMutex mutex;
  long counter = 0;  // deliberately not atomic
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        ZQMutexLock lock(&mutex);
        counter = counter + 1;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 8 * 20000);
  EXPECT_TRUE(FinishesOnAThread([&] { ZQMutexLock lock(mutex); }));
}

TEST(MutexTest, WorksWithStandardGuards) {
  ZQMutex mutex;
  {
    std::lock_guard<ZQMutex> guard(mutex);
  }
  EXPECT_TRUE(FinishesOnAThread([&] { std::lock_guard<ZQMutex> guard(mutex); }));
}

TEST(SpinLockTest, ExcludesAndReleases) {
  static ZQSpinLock spin;  // constant-initialised
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        spin.Lock();
        counter = counter + 1;
        spin.Unlock();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 4 * 300);
}

TEST(SpinLockTest, WaiterGetsInAfterUnlock) {
  ZQSpinLock spin;
  spin.Lock();
  std::atomic<bool> entered{false};
  std::thread second([&] {
    spin.Lock();
    entered.store(true);
    spin.Unlock();
  });
  ZQSleep(20);
  EXPECT_FALSE(entered.load());
  spin.Unlock();
  second.join();
  EXPECT_TRUE(entered.load());
}

}  // namespace
