/*
 * Checks the object caches in two ways. Each memory-pool mode and each fatal misuse runs in its
 * own child process through the pool_mode_probe tool, because the mode may be set only once per
 * program. The cache cores are built directly in this process and checked slot by slot. A passing
 * child exits with 0, prints exactly "OK\n" and writes nothing to standard error; the fatal cases
 * must exit with 1.
 */
#include "system/object_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/run_tool.h"

namespace ZQSystem {
namespace {

// Runs the probe tool with the scenario name as its only argument; the result carries the child's
// exit code and its captured standard output and standard error.
vk_test_support::ToolResult ProbePool(const char* scenario) {
  return vk_test_support::RunTool(vk_test_support::ToolPath("pool_mode_probe"), {scenario});
}

// Each mode in a process of its own: the mode is set once per program and a
// size's cache keeps the kind it was made with.
class PoolMode : public ::testing::TestWithParam<const char*> {};

TEST_P(PoolMode, BehavesAsItsKind) {
  const auto r = ProbePool(GetParam());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "OK\n");
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, PoolMode,
                         ::testing::Values("mode4", "mode5", "mode6", "mode8", "mode9", "mode10", "mode16",
                                           "default", "late"));

// Fatal scenarios must exit with 1, leave standard output empty and write exactly the fatal
// message to standard error.
TEST(PoolModeFatal, SecondSetAndUnknownModes) {
  struct Case {
    const char* scenario;
    const char* output;
  } cases[] = {
      {"twice", "Fatal: ZQSetMemPoolMode called twice! Should only be called once per program\n"},
      {"mode3", "Fatal: Unrecognized ZQMemPoolMode (3)\n"},
      {"mode0", "Fatal: Unrecognized ZQMemPoolMode (0)\n"},
  };
  for (const Case& c : cases) {
    const auto r = ProbePool(c.scenario);
    EXPECT_EQ(r.exitCode, 1) << c.scenario;
    EXPECT_EQ(r.err, c.output) << c.scenario;
    EXPECT_EQ(r.out, "") << c.scenario;
  }
}

// The cores on their own, outside the process-wide caches.
TEST(CacheCore, ThreadsSlotsBelowTheLastHighestFirst) {
  // Slot size 24 with 64 slots per arena; only 63 slots start on the free list.
  auto cache = std::make_unique<ZQUnboundedCache<24, 64, ZQNotVirtualCache>>();
  EXPECT_EQ(cache->FreeCount(), 63u);
  void* first = cache->Allocate();
  void* second = cache->Allocate();
  // Slots are handed out from the highest linked slot down, so the second pointer lies one 24-byte
  // slot below the first.
  EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 24);
  cache->Free(first);
  // A freed slot is the next one handed out.
  EXPECT_EQ(cache->Allocate(), first);
  std::vector<void*> rest;
  for (int i = 0; i < 61; ++i) rest.push_back(cache->Allocate());
  // first holds slot 62 and the 63rd allocation reaches slot 0, so they lie 62 * 24 = 1488 bytes
  // apart.
  EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(rest.back()), 62 * 24);  // slot 0
  EXPECT_EQ(cache->ExtraArenaCount(), 0u);
  // With all 63 linked slots taken, the next allocation adds an extra arena instead of using slot
  // 63.
  void* more = cache->Allocate();
  EXPECT_EQ(cache->ExtraArenaCount(), 1u);
  EXPECT_FALSE(cache->InArena(more));
  // Slot 63 lies in the arena but was never handed out.
  EXPECT_TRUE(cache->InArena(static_cast<char*>(rest.back()) + 63 * 24));
  EXPECT_FALSE(cache->InArena(static_cast<char*>(rest.back()) + 64 * 24));
}

TEST(CacheCore, SlotsAreAtLeastAPointerWide) {
  ZQBoundedCache<4, 64, ZQNotVirtualCache> small;
  void* a = small.Allocate();
  void* b = small.Allocate();
  // A requested size of 4 still gives slots spaced one pointer apart.
  EXPECT_EQ(static_cast<char*>(a) - static_cast<char*>(b), static_cast<long>(sizeof(void*)));
  small.Free(b);
  small.Free(a);
  EXPECT_EQ(small.FreeCount(), 63u);
}

}  // namespace
}  // namespace ZQSystem
