#include "platform/monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace ZQPlatform;

namespace {

using namespace std::chrono_literals;

void WaitUntil(const std::atomic<int>& value, int wanted) {
  while (value.load() != wanted) std::this_thread::sleep_for(1ms);
}

TEST(Monitor, SignalAndBroadcastWithoutWaitersDoNothing) {
  ZQMonitor m;
  m.Signal();
  m.Lock();
  m.Signal();
  m.Broadcast();
  m.Unlock();

  // An earlier signal is not kept for a later waiter.
  std::atomic<int> woken{0};
  std::atomic<int> waiting{0};
  std::thread t([&] {
    m.Lock();
    waiting = 1;
    m.Wait();
    woken = 1;
    m.Unlock();
  });
  WaitUntil(waiting, 1);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(woken.load(), 0);
  m.Lock();  // the waiter has released the mutex inside Wait
  m.Signal();
  m.Unlock();
  t.join();
  EXPECT_EQ(woken.load(), 1);
}

TEST(Monitor, SignalWakesOneWaiter) {
  ZQMonitor m;
  std::atomic<int> waiting{0}, woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&] {
      m.Lock();
      ++waiting;
      m.Wait();
      ++woken;
      m.Unlock();
    });
  WaitUntil(waiting, 2);
  m.Lock();  // both waiters are inside Wait once the mutex is free
  m.Unlock();
  m.Signal();  // without the mutex
  WaitUntil(woken, 1);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(woken.load(), 1);
  m.Lock();
  m.Signal();
  m.Unlock();
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(Monitor, BroadcastWakesAllWaitersEachHoldingTheMutex) {
  ZQMonitor m;
  std::atomic<int> waiting{0}, woken{0}, inside{0}, overlap{0};
  bool released = false;  // guarded by the monitor's mutex
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      m.Lock();
      ++waiting;
      while (!released) m.Wait();
      if (++inside > 1) ++overlap;
      std::this_thread::sleep_for(5ms);
      --inside;
      ++woken;
      m.Unlock();
    });
  WaitUntil(waiting, 3);
  m.Lock();
  released = true;
  m.Broadcast();
  // The waiters cannot run before the broadcaster lets the mutex go.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(woken.load(), 0);
  m.Unlock();
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_EQ(overlap.load(), 0);

  // Broadcast with nobody waiting afterwards still does not block.
  m.Lock();
  m.Broadcast();
  m.Unlock();
}

TEST(Monitor, HandsOverWorkBetweenThreads) {
  ZQMonitor m;
  int queue = 0;  // items ready, guarded by the monitor
  bool done = false;
  int consumed = 0;
  std::thread consumer([&] {
    m.Lock();
    for (;;) {
      while (queue == 0 && !done) m.Wait();
      if (queue == 0 && done) break;
      --queue;
      ++consumed;
      m.Signal();
    }
    m.Unlock();
  });
  for (int i = 0; i < 10000; ++i) {
    m.Lock();
    while (queue >= 4) m.Wait();
    ++queue;
    m.Signal();
    m.Unlock();
  }
  m.Lock();
  done = true;
  m.Broadcast();
  m.Unlock();
  consumer.join();
  EXPECT_EQ(consumed, 10000);
}

}  // namespace
