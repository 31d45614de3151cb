#include "platform/thread_local.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ZQPlatform;

namespace {

TEST(ThreadLocalTest, EachThreadGetsItsOwnObject) {
  static ZQThreadLocal<int> slot;
  int* mine = slot.Get();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(slot.Get(), mine);
  *mine = 7;
  int* theirs = nullptr;
  int theirValue = -1;
  std::thread other([&] {
    theirs = slot.Get();
    theirValue = *theirs;  // value-initialised, not ours
    *theirs = 9;
    EXPECT_EQ(slot.Get(), theirs);
  });
  other.join();
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(theirValue, 0);
  EXPECT_EQ(*slot.Get(), 7);
}

// Destructors of raw slots record the order in which they run and what the
// slots read at that moment.
struct Log {
  std::mutex mutex;
  std::vector<std::string> events;
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(e);
  }
};
Log g_log;
unsigned g_first = ZQThreadLocalNoSlot;
unsigned g_second = ZQThreadLocalNoSlot;

std::string SlotsRead() {
  return std::string(ZQThreadLocalGetValue(g_first) ? "first set" : "first null") + "," +
         (ZQThreadLocalGetValue(g_second) ? "second set" : "second null");
}
void DestroyFirst(void* value) {
  g_log.Add("first:" + *static_cast<std::string*>(value) + ":" + SlotsRead());
  delete static_cast<std::string*>(value);
}
void DestroySecond(void* value) {
  g_log.Add("second:" + *static_cast<std::string*>(value) + ":" + SlotsRead());
  delete static_cast<std::string*>(value);
}

TEST(ThreadLocalTest, ThreadEndDestroysValuesInRegistrationOrder) {
  // Take a slot and give it back first, so that the second registration
  // reuses the lower key: key order then differs from registration order.
  unsigned spare = ZQThreadLocalNoSlot;
  ASSERT_TRUE(ZQThreadLocalAlloc(&spare, nullptr));
  ASSERT_TRUE(ZQThreadLocalAlloc(&g_first, &DestroyFirst));
  ASSERT_TRUE(ZQThreadLocalFree(spare));
  ASSERT_TRUE(ZQThreadLocalAlloc(&g_second, &DestroySecond));
  g_log.events.clear();

  std::thread worker([] {
    // Values stored in the opposite order of registration.
    ASSERT_TRUE(ZQThreadLocalSetValue(g_second, new std::string("s")));
    ASSERT_TRUE(ZQThreadLocalSetValue(g_first, new std::string("f")));
  });
  worker.join();
  EXPECT_EQ(g_log.events, (std::vector<std::string>{"first:f:first null,second set",
                                                     "second:s:first null,second null"}));

  // A thread that never stored a value has nothing destroyed.
  g_log.events.clear();
  std::thread idle([] {});
  idle.join();
  // A thread with one value has only that one destroyed.
  std::thread one([] { ZQThreadLocalSetValue(g_second, new std::string("only")); });
  one.join();
  EXPECT_EQ(g_log.events, (std::vector<std::string>{"second:only:first null,second null"}));

  EXPECT_TRUE(ZQThreadLocalFree(g_first));
  EXPECT_TRUE(ZQThreadLocalFree(g_second));
}

TEST(ThreadLocalTest, CleanupOnCallingThreadAndFreedSlotsLeaveTheRegistry) {
  ASSERT_TRUE(ZQThreadLocalAlloc(&g_first, &DestroyFirst));
  ASSERT_TRUE(ZQThreadLocalAlloc(&g_second, &DestroySecond));
  g_log.events.clear();
  ASSERT_TRUE(ZQThreadLocalSetValue(g_first, new std::string("m1")));
  ASSERT_TRUE(ZQThreadLocalSetValue(g_second, new std::string("m2")));
  EXPECT_EQ(ZQThreadLocalCleanup(), 0);
  EXPECT_EQ(g_log.events, (std::vector<std::string>{"first:m1:first null,second set",
                                                     "second:m2:first null,second null"}));
  // Nothing left to destroy: a second clean-up does nothing.
  ZQThreadLocalCleanup();
  EXPECT_EQ(g_log.events.size(), 2u);

  // A freed slot is out of the registry: its destructor no longer runs.
  ASSERT_TRUE(ZQThreadLocalFree(g_first));
  g_log.events.clear();
  std::thread worker([] { ZQThreadLocalSetValue(g_second, new std::string("w")); });
  worker.join();
  EXPECT_EQ(g_log.events.size(), 1u);
  EXPECT_TRUE(ZQThreadLocalFree(g_second));
}

TEST(ThreadLocalTest, SlotWithoutDestructorAndFreeingBadSlots) {
  unsigned plain = ZQThreadLocalNoSlot;
  ASSERT_TRUE(ZQThreadLocalAlloc(&plain, nullptr));
  ASSERT_NE(plain, ZQThreadLocalNoSlot);
  int local = 5;
  std::thread worker([&] {
    EXPECT_EQ(ZQThreadLocalGetValue(plain), nullptr);
    EXPECT_TRUE(ZQThreadLocalSetValue(plain, &local));  // not owned: nothing deletes it
    EXPECT_EQ(ZQThreadLocalGetValue(plain), &local);
  });
  worker.join();
  EXPECT_TRUE(ZQThreadLocalFree(plain));
  EXPECT_FALSE(ZQThreadLocalFree(ZQThreadLocalNoSlot));
  EXPECT_FALSE(ZQThreadLocalSetValue(ZQThreadLocalNoSlot, &local));
  EXPECT_EQ(ZQThreadLocalGetValue(ZQThreadLocalNoSlot), nullptr);
}

struct Counted {
  Counted() { ++made; }
  ~Counted() { ++destroyed; }
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> destroyed{0};
};

TEST(ThreadLocalTest, NoSlotLeftReportsAndGetGivesNull) {
  // Use up every key, then make a thread-local without a slot.
  std::vector<unsigned> taken;
  unsigned index;
  while (ZQThreadLocalAlloc(&index, nullptr)) taken.push_back(index);
  EXPECT_EQ(index, ZQThreadLocalNoSlot);
  Counted::made = 0;
  Counted::destroyed = 0;
  testing::internal::CaptureStderr();
  {
    ZQThreadLocal<Counted> slotless;
    EXPECT_EQ(slotless.Get(), nullptr);
  }
  std::string err = testing::internal::GetCapturedStderr();
  for (unsigned i : taken) ZQThreadLocalFree(i);
  EXPECT_EQ(err.rfind("Unable to initialize an ZQThreadLocal<>: ", 0), 0u) << err;
  EXPECT_NE(err.find("\nUnable to assign a value to ZQThreadLocal<>: "), std::string::npos) << err;
  EXPECT_NE(err.find("\nUnable to destroy an ZQThreadLocal<>: "), std::string::npos) << err;
  // The value made for the failed store was not leaked.
  EXPECT_EQ(Counted::made.load(), 1);
  EXPECT_EQ(Counted::destroyed.load(), 1);
}

TEST(ThreadLocalTest, TypedSlotDestroysEachThreadsValueAtThreadEnd) {
  static ZQThreadLocal<Counted> slot;
  Counted::made = 0;
  Counted::destroyed = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { slot.Get(); slot.Get(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Counted::made.load(), 4);
  EXPECT_EQ(Counted::destroyed.load(), 4);
}

}  // namespace
