/*
 * Tests ZQOnce, which creates an object behind a ZQOnceState and a pointer exactly once, even with
 * concurrent callers. CreateKeepAlive passes its extra arguments to the constructor, and
 * CreateKeepAliveWith uses a maker's return value. When construction throws, the state returns to
 * ZQOnceNotMade so that a later or waiting caller makes the object. The tests delete what they
 * get, and a separate tool checks the order of deletion at exit.
 */
#include "platform/once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sleep.h"
#include "support/run_tool.h"

using namespace ZQPlatform;

namespace {

// Atomic because all eight threads may construct; the test expects exactly 1.
std::atomic<int> g_slowConstructions{0};

struct Slow {
  Slow() {
    g_slowConstructions.fetch_add(1);
    ZQSleep(20);  // keeps the other callers waiting while it is made
  }
};

TEST(OnceTest, ConcurrentCallersGetOneObjectMadeOnce) {
  g_slowConstructions.store(0);
  ZQOnceState state{ZQOnceNotMade};
  Slow* slow = nullptr;
  auto get = [&] {
    ZQOnce<Slow>::CreateKeepAlive(&state, &slow);
    return slow;
  };
  std::atomic<bool> go{false};
  std::vector<Slow*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      seen[i] = get();
    });
  go.store(true);
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_slowConstructions.load(), 1);
  ASSERT_NE(seen[0], nullptr);
  for (Slow* p : seen) EXPECT_EQ(p, seen[0]);
  // A later call returns the same object without constructing again.
  EXPECT_EQ(get(), seen[0]);
  EXPECT_EQ(g_slowConstructions.load(), 1);
  delete slow;
}

TEST(OnceTest, LowLevelCreateFillsPointerOnceAndKeepsIt) {
  ZQOnceState state{ZQOnceNotMade};
  int* value = nullptr;
  // 41 goes to the constructor; the second call's 99 is ignored because the state is already
  // ZQOnceMade.
  ZQOnce<int>::CreateKeepAlive(&state, &value, 41);
  ASSERT_NE(value, nullptr);
  int* first = value;
  EXPECT_EQ(*first, 41);
  EXPECT_EQ(state.load(), ZQOnceMade);
  ZQOnce<int>::CreateKeepAlive(&state, &value, 99);
  EXPECT_EQ(value, first);
  EXPECT_EQ(*value, 41);
  delete value;
}

TEST(OnceTest, MakerFunctionRunsOnlyForTheFirstCaller) {
  ZQOnceState state{ZQOnceNotMade};
  std::string* text = nullptr;
  int calls = 0;
  auto make = [&] {
    ++calls;
    return std::string("made");
  };
  // The maker runs only for the first call, so calls stays at 1.
  ZQOnce<std::string>::CreateKeepAliveWith(&state, &text, make);
  std::string* first = text;
  ZQOnce<std::string>::CreateKeepAliveWith(&state, &text, make);
  EXPECT_EQ(text, first);
  EXPECT_EQ(*text, "made");
  EXPECT_EQ(calls, 1);
  delete text;
}

std::atomic<int> g_throwsLeft{0};
std::atomic<int> g_flakyMade{0};

struct Flaky {
  Flaky() {
    ZQSleep(20);
    // fetch_sub returns the old value: with g_throwsLeft at 1, the first construction sees 1 and
    // throws, the next sees 0 and succeeds, and later ones see negatives.
    if (g_throwsLeft.fetch_sub(1) > 0) throw std::runtime_error("cannot make");
    g_flakyMade.fetch_add(1);
  }
};

TEST(OnceTest, ThrowingConstructorLetsALaterCallerMakeTheObject) {
  ZQOnceState state{ZQOnceNotMade};
  Flaky* made = nullptr;
  g_throwsLeft.store(1);
  g_flakyMade.store(0);
  EXPECT_THROW(ZQOnce<Flaky>::CreateKeepAlive(&state, &made), std::runtime_error);
  // After the throw the state is back to ZQOnceNotMade and the pointer is still null.
  EXPECT_EQ(state.load(), ZQOnceNotMade);
  EXPECT_EQ(made, nullptr);
  // Not stuck in "being made": the next call makes it.
  ZQOnce<Flaky>::CreateKeepAlive(&state, &made);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(g_flakyMade.load(), 1);
  Flaky* first = made;
  ZQOnce<Flaky>::CreateKeepAlive(&state, &made);
  EXPECT_EQ(made, first);
  EXPECT_EQ(g_flakyMade.load(), 1);
  delete made;
}

TEST(OnceTest, WaiterTakesOverWhenTheMakerThrows) {
  ZQOnceState state{ZQOnceNotMade};
  Flaky* made = nullptr;
  g_throwsLeft.store(1);
  g_flakyMade.store(0);
  std::atomic<int> failures{0};
  std::vector<Flaky*> seen(4, nullptr);
  std::vector<std::thread> threads;
  // Four concurrent callers: only the one whose construction throws sees the exception, and the
  // others end up with the object one of them made.
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      try {
        ZQOnce<Flaky>::CreateKeepAlive(&state, &made);
        seen[i] = made;
      } catch (const std::runtime_error&) {
        failures.fetch_add(1);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 1);
  EXPECT_EQ(g_flakyMade.load(), 1);
  ASSERT_NE(made, nullptr);
  // A null entry belongs to the thread that caught the exception.
  for (Flaky* p : seen) EXPECT_TRUE(p == nullptr || p == made);
  delete made;
}

TEST(OnceTest, ExitDeletesLastMadeFirstAndClearsGetters) {
  auto result = vk_test_support::RunTool(vk_test_support::ToolPath("once_order_tool"));
  ASSERT_TRUE(result.started);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  // C and A share a kind, B has its own; K is kept alive.
  EXPECT_EQ(result.out, "made C B A [B cleared] [C cleared] ");
  EXPECT_EQ(result.err, "");
}

}  // namespace
