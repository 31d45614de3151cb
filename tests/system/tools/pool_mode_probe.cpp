// One memory-pool mode per process: the object caches can be made only
// once, so each scenario runs in a child process of its own.
//   pool_mode_probe <scenario>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "probe_check.h"
#include "system/object_cache.h"
#include "system/progress_dots.h"

using namespace ZQSystem;

namespace {

constexpr std::size_t kSize = 48;

// A pooled class of 48 bytes and a derived class of another size, which
// does not pool itself.
struct Pooled {
  ZQ_POOLED_OBJECT(Pooled)
  virtual ~Pooled() = default;
  char payload[kSize - sizeof(void*)];
};
static_assert(sizeof(Pooled) == kSize);
struct Bigger : Pooled {
  char more[16];
};

template <class Cache>
Cache* CacheAs() {
  return dynamic_cast<Cache*>(ZQPoolCache<kSize>());
}

// 63 allocations come from the first arena's slots 62 down to 0.
template <class Core>
std::vector<void*> TakeArena(const Core& core) {
  std::vector<void*> p;
  for (int i = 0; i < 63; ++i) p.push_back(ZQPoolAlloc<kSize>());
  for (int i = 0; i < 63; ++i) PROBE_CHECK(core.InArena(p[i]));
  for (int i = 1; i < 63; ++i)
    PROBE_CHECK(static_cast<char*>(p[i - 1]) - static_cast<char*>(p[i]) == static_cast<long>(kSize));
  PROBE_CHECK(core.FreeCount() == 0);
  return p;
}

void FreeAll(const std::vector<void*>& p) {
  for (void* q : p) ZQPoolFree<kSize>(q);
}

void Unbounded() {
  ZQSetMemPoolMode(ZQMemPoolMode::SingleThreaded | ZQMemPoolMode::UnboundedCache);
  auto* cache = CacheAs<ZQUnboundedCache<kSize, 64, ZQVirtualCache>>();
  PROBE_CHECK(cache != nullptr);
  if (!cache) return;
  PROBE_CHECK(cache->FreeCount() == 63);  // slot 63 is never linked
  std::vector<void*> p = TakeArena(*cache);
  PROBE_CHECK(cache->ExtraArenaCount() == 0);
  void* extra = ZQPoolAlloc<kSize>();
  PROBE_CHECK(cache->ExtraArenaCount() == 1);
  PROBE_CHECK(!cache->InArena(extra));
  PROBE_CHECK(cache->FreeCount() == 62);
  // Last in, first out.
  ZQPoolFree<kSize>(p[10]);
  ZQPoolFree<kSize>(p[20]);
  PROBE_CHECK(ZQPoolAlloc<kSize>() == p[20]);
  PROBE_CHECK(ZQPoolAlloc<kSize>() == p[10]);
  // Objects of the pooled class take the cache's next slot; a derived class
  // of another size goes to the heap.
  ZQPoolFree<kSize>(p[5]);
  Pooled* obj = new Pooled;
  PROBE_CHECK(static_cast<void*>(obj) == p[5]);
  const std::size_t freeBefore = cache->FreeCount();
  Pooled* big = new Bigger;
  PROBE_CHECK(cache->FreeCount() == freeBefore);
  delete big;
  PROBE_CHECK(cache->FreeCount() == freeBefore);
  delete obj;
  PROBE_CHECK(ZQPoolAlloc<kSize>() == p[5]);
  // Many more objects: whole arenas are added as needed.
  std::vector<void*> many;
  for (int i = 0; i < 1000; ++i) many.push_back(ZQPoolAlloc<kSize>());
  // 62 slots are left in the second arena; the other 938 need 15 arenas more.
  PROBE_CHECK(cache->ExtraArenaCount() == 16);
  FreeAll(many);
  FreeAll(p);
  ZQPoolFree<kSize>(extra);
  // A second size has its own cache of the same kind.
  PROBE_CHECK(dynamic_cast<ZQUnboundedCache<64, 64, ZQVirtualCache>*>(ZQPoolCache<64>()) != nullptr);
}

void Bounded() {
  ZQSetMemPoolMode(ZQMemPoolMode::SingleThreaded | ZQMemPoolMode::BoundedCache);
  auto* cache = CacheAs<ZQBoundedCache<kSize, 64, ZQVirtualCache>>();
  PROBE_CHECK(cache != nullptr);
  if (!cache) return;
  std::vector<void*> p = TakeArena(*cache);
  void* heap = ZQPoolAlloc<kSize>();  // arena used up: from the heap
  PROBE_CHECK(!cache->InArena(heap));
  ZQPoolFree<kSize>(heap);            // back to the heap, not onto the list
  PROBE_CHECK(cache->FreeCount() == 0);
  ZQPoolFree<kSize>(p[3]);
  PROBE_CHECK(cache->FreeCount() == 1);
  PROBE_CHECK(ZQPoolAlloc<kSize>() == p[3]);
  FreeAll(p);
  PROBE_CHECK(cache->FreeCount() == 63);
}

// Several threads allocating and releasing at once.
void Hammer(int threads) {
  std::vector<std::thread> pool;
  std::atomic<int> failures{0};
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&failures, t] {
      std::vector<unsigned char*> mine;
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 100; ++i) {
          auto* q = static_cast<unsigned char*>(ZQPoolAlloc<kSize>());
          std::memset(q, t + 1, kSize);
          mine.push_back(q);
        }
        for (unsigned char* q : mine)
          for (std::size_t k = 0; k < kSize; ++k)
            if (q[k] != t + 1) ++failures;
        for (unsigned char* q : mine) ZQPoolFree<kSize>(q);
        mine.clear();
      }
    });
  }
  for (auto& th : pool) th.join();
  PROBE_CHECK(failures.load() == 0);
}

void MutexedBounded() {
  ZQSetMemPoolMode(ZQMemPoolMode::Mutexed | ZQMemPoolMode::BoundedCache);
  auto* cache = CacheAs<ZQMutexedBoundedCache<kSize, 64>>();
  PROBE_CHECK(cache != nullptr);
  if (!cache) return;
  std::vector<void*> p = TakeArena(cache->Core());
  void* heap = ZQPoolAlloc<kSize>();
  PROBE_CHECK(!cache->Core().InArena(heap));
  ZQPoolFree<kSize>(heap);
  PROBE_CHECK(cache->Core().FreeCount() == 0);
  FreeAll(p);
  Hammer(6);
  PROBE_CHECK(cache->Core().FreeCount() == 63);
}

void MutexedUnbounded() {
  ZQSetMemPoolMode(ZQMemPoolMode::Mutexed | ZQMemPoolMode::UnboundedCache);
  using Cache = ZQMutexedCache<ZQUnboundedCache<kSize, 64, ZQNotVirtualCache>, ZQVirtualCache>;
  auto* cache = CacheAs<Cache>();
  PROBE_CHECK(cache != nullptr);
  if (!cache) return;
  std::vector<void*> p = TakeArena(cache->Core());
  void* extra = ZQPoolAlloc<kSize>();
  PROBE_CHECK(cache->Core().ExtraArenaCount() == 1);
  ZQPoolFree<kSize>(extra);
  FreeAll(p);
  Hammer(6);
}

template <class Core>
void PerThread(unsigned mode) {
  ZQSetMemPoolMode(mode);
  using Cache = ZQThreadLocalCache<Core, ZQVirtualCache>;
  auto* cache = CacheAs<Cache>();
  PROBE_CHECK(cache != nullptr);
  if (!cache) return;
  // Each thread walks its own core's arena from the top.
  Core* mainCore = cache->ThisThreadCore();
  std::vector<void*> p = TakeArena(*mainCore);
  Core* otherCore = nullptr;
  bool otherOk = true;
  std::thread other([&] {
    otherCore = cache->ThisThreadCore();
    void* a = ZQPoolAlloc<kSize>();
    void* b = ZQPoolAlloc<kSize>();
    otherOk = otherCore->InArena(a) && otherCore->InArena(b) &&
              static_cast<char*>(a) - static_cast<char*>(b) == static_cast<long>(kSize);
    ZQPoolFree<kSize>(b);
    ZQPoolFree<kSize>(a);
  });
  other.join();
  PROBE_CHECK(otherOk);
  PROBE_CHECK(otherCore != nullptr && otherCore != mainCore);
  PROBE_CHECK(mainCore->FreeCount() == 0);
  FreeAll(p);
  PROBE_CHECK(mainCore->FreeCount() == 63);
  Hammer(6);
}

void SystemAlloc() {
  ZQSetMemPoolMode(ZQMemPoolMode::SystemAlloc);
  PROBE_CHECK(CacheAs<ZQSystemAlloc<kSize>>() != nullptr);
  std::vector<void*> p;
  for (int i = 0; i < 100; ++i) p.push_back(ZQPoolAlloc<kSize>());
  FreeAll(p);
}

void DefaultMode() {
  PROBE_CHECK(ZQGetMemPoolMode() == 10);
  using Cache = ZQThreadLocalCache<ZQUnboundedCache<kSize, 64, ZQNotVirtualCache>, ZQVirtualCache>;
  PROBE_CHECK(CacheAs<Cache>() != nullptr);
}

// A mode set after a size's cache exists affects only later sizes.
void LateMode() {
  void* early = ZQPoolAlloc<kSize>();
  ZQSetMemPoolMode(ZQMemPoolMode::SingleThreaded | ZQMemPoolMode::UnboundedCache);
  using Early = ZQThreadLocalCache<ZQUnboundedCache<kSize, 64, ZQNotVirtualCache>, ZQVirtualCache>;
  PROBE_CHECK(CacheAs<Early>() != nullptr);
  PROBE_CHECK(dynamic_cast<ZQUnboundedCache<64, 64, ZQVirtualCache>*>(ZQPoolCache<64>()) != nullptr);
  ZQPoolFree<kSize>(early);
}

void ThreadSafeFalse() {
  ZQSetThreadSafe(false);
  PROBE_CHECK(ZQGetMemPoolMode() == 8);
  std::printf("switch %d\n", ZQGetThreadSafe() ? 1 : 0);
  std::fflush(stdout);
  ZQSetMemPoolMode(4);  // the switch counted as setting the mode: fatal
}

}  // namespace

int main(int argc, char** argv) {
  const std::string s = argc > 1 ? argv[1] : "";
  if (s == "mode8") Unbounded();
  else if (s == "mode4") Bounded();
  else if (s == "mode5") MutexedBounded();
  else if (s == "mode9") MutexedUnbounded();
  else if (s == "mode6") PerThread<ZQBoundedCache<kSize, 64, ZQNotVirtualCache>>(6);
  else if (s == "mode10") PerThread<ZQUnboundedCache<kSize, 64, ZQNotVirtualCache>>(10);
  else if (s == "mode16") SystemAlloc();
  else if (s == "default") DefaultMode();
  else if (s == "late") LateMode();
  else if (s == "twice") {
    ZQSetMemPoolMode(8);
    ZQSetMemPoolMode(8);
  } else if (s == "mode3") {
    ZQSetMemPoolMode(3);
    ZQPoolAlloc<kSize>();
  } else if (s == "mode0") {
    ZQSetMemPoolMode(0);
    ZQPoolAlloc<kSize>();
  } else if (s == "threadsafe-after-set") {
    ZQSetMemPoolMode(8);
    ZQSetThreadSafe(true);
  } else if (s == "threadsafe-false") ThreadSafeFalse();
  else if (s == "threadsafe-true") {
    ZQSetThreadSafe(true);
    PROBE_CHECK(ZQGetMemPoolMode() == 10);
  } else {
    std::printf("unknown scenario\n");
    return 2;
  }
  return probe::Finish();
}
