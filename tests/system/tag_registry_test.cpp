/*
 * Checks the tag registry, which maps names to numbers and back. A child process checks numbering
 * from a fresh start. In this process, new names get numbers of at least 1024, a built-in name
 * keeps its fixed number, and concurrent lookups agree.
 */
#include "system/tag_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/run_tool.h"

namespace ZQSystem {
namespace {

TEST(TagRegistry, FreshProcessNumbering) {
  // Runs separately so that tags registered by the tests here cannot shift the numbers it checks.
  const auto r = vk_test_support::RunTool(vk_test_support::ToolPath("tag_registry_probe"));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "OK\n");
}

TEST(TagRegistry, ResolvesNamesBothWays) {
  const int t = ZQGetTag("TagRegistryTest.one");
  EXPECT_GE(t, 1024);
  EXPECT_EQ(ZQGetTag(std::string("TagRegistryTest.one")), t);
  EXPECT_STREQ(ZQGetTagName(t), "TagRegistryTest.one");
  EXPECT_TRUE(ZQHasTag(t));
  // Names are case-sensitive, so a different case gives a different tag.
  EXPECT_NE(ZQGetTag("TagRegistryTest.ONE"), t);
  EXPECT_EQ(ZQGetTag("ZQBondStereo"), 55);
  EXPECT_STREQ(ZQGetTagName(55), "ZQBondStereo");
  // An unknown number yields an empty name.
  EXPECT_STREQ(ZQGetTagName(-7), "");
  EXPECT_FALSE(ZQHasTag(std::string("TagRegistryTest.never")));
}

TEST(TagRegistry, RacedNamesGetOneNumber) {
  // Eight threads request the same 100 names at once. Every thread must get the same list, and
  // exactly 100 distinct numbers must exist, so no name was numbered twice.
  constexpr int kThreads = 8, kNames = 100;
  std::vector<std::vector<int>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &got] {
      for (int i = 0; i < kNames; ++i) got[t].push_back(ZQGetTag("TagRegistryTest.race" + std::to_string(i)));
    });
  for (auto& th : threads) th.join();
  std::set<int> distinct;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(got[t], got[0]);
    distinct.insert(got[t].begin(), got[t].end());
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kNames));
}

}  // namespace
}  // namespace ZQSystem
