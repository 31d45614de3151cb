// Type ids in a fresh process: numbering from 1 in order of first use, the
// shared id of int and unsigned int, and gap-free ids under concurrent
// registration.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "probe_check.h"
#include "system/type_id.h"

namespace {
struct First {};
struct Second {};
}  // namespace

int main() {
  using ZQSystem::ZQTypeIdOf;
  PROBE_CHECK(ZQTypeIdOf<First>() == 1);
  PROBE_CHECK(ZQTypeIdOf<Second>() == 2);
  PROBE_CHECK(ZQTypeIdOf<First>() == 1);
  PROBE_CHECK(ZQSystem::ZQGetTypeId(typeid(Second).name()) == 2);
  // unsigned int asked first still shares the id that int then reports.
  const int u = ZQTypeIdOf<unsigned int>();
  PROBE_CHECK(u == 3);
  PROBE_CHECK(ZQTypeIdOf<int>() == u);
  PROBE_CHECK(ZQTypeIdOf<unsigned int*>() != ZQTypeIdOf<int*>());
  PROBE_CHECK(ZQTypeIdOf<std::vector<unsigned int>>() != ZQTypeIdOf<std::vector<int>>());
  const int before = ZQSystem::ZQGetTypeId("probe-counter");

  // Eight threads register 200 new names each, some of them shared.
  constexpr int kThreads = 8, kNames = 200;
  std::vector<std::vector<int>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &ids] {
      for (int i = 0; i < kNames; ++i) {
        // Even names are private to the thread, odd names raced by all.
        std::string name = i % 2 ? "shared-" + std::to_string(i) : "t" + std::to_string(t) + "-" + std::to_string(i);
        ids[t].push_back(ZQSystem::ZQGetTypeId(name.c_str()));
      }
    });
  }
  for (auto& th : threads) th.join();
  std::vector<int> all;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 1; i < kNames; i += 2) PROBE_CHECK(ids[t][i] == ids[0][i]);  // a raced name has one id
    for (int i = 0; i < kNames; ++i) all.push_back(ids[t][i]);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  const int distinct = kThreads * kNames / 2 + kNames / 2;
  PROBE_CHECK(static_cast<int>(all.size()) == distinct);
  PROBE_CHECK(all.front() == before + 1);
  PROBE_CHECK(all.back() == before + distinct);  // no gaps
  return probe::Finish();
}
