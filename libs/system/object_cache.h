#pragma once
// Fixed-size object caches. Small objects that the toolkit makes and drops in
// great numbers (atoms, bonds, iterators, generic-data tables and entries)
// take their storage from one process-wide cache per object size instead of
// the general heap. The kind of cache is chosen by the memory-pool mode when
// a size's cache is first needed; the mode is set once per program, before
// the first pooled object is made. Caches and their arenas are never
// destroyed, so objects released during exit still find their cache.
//
// A pooled class declares ZQ_POOLED_OBJECT(Class) in its body; its storage
// then comes from the cache keyed by sizeof(Class). A derived class of
// another size that does not declare its own falls back to the heap.
//
// Concurrency by mode: 4 and 8 take no lock (objects of a size are made and
// released by one thread at a time); 5 and 9 guard each cache with a mutex;
// 6 and 10 give each thread a core of its own: there an object must be
// released by the thread that made it, before that thread ends. When a
// thread's core cannot be stored, that thread's objects come from the heap.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/mutex.h"
#include "platform/thread_local.h"

namespace ZQSystem {

// Named values of the memory-pool mode word.
struct ZQMemPoolMode {
  static constexpr unsigned SingleThreaded = 0;
  static constexpr unsigned Mutexed = 1;
  static constexpr unsigned ThreadLocal = 2;
  static constexpr unsigned BoundedCache = 4;
  static constexpr unsigned UnboundedCache = 8;
  static constexpr unsigned SystemAlloc = 16;
  static constexpr unsigned Default = ThreadLocal | UnboundedCache;
};

// Sets the mode; a second call (even with the same value) is fatal. The value
// is checked when a cache is made.
void ZQSetMemPoolMode(unsigned mode);
unsigned ZQGetMemPoolMode();

// Abstract cache of objects of one size.
class ZQVirtualCache {
 public:
  virtual void* Allocate() = 0;
  virtual void Free(void* p) = 0;
  virtual ~ZQVirtualCache() = default;
};

// Base of the bare cache cores that the mutexed and per-thread caches embed.
class ZQNotVirtualCache {};

// The storage and free list shared by the bounded and unbounded cores: a
// first arena of M slots inside the object, the free-list head (a free slot
// holds the link to the next one in its first bytes) and the extra arenas.
template <std::size_t N, std::size_t M>
class ZQCacheCore {
 public:
  static_assert(M >= 2, "an arena needs at least two slots");
  // A slot is wide enough for the link of a free slot.
  static constexpr std::size_t kSlot = std::max(N, sizeof(void*));
  static constexpr std::size_t kArenaBytes = M * kSlot;

  ZQCacheCore() { Thread(arena_); }
  ~ZQCacheCore() {
    for (void* a : extra_) ::operator delete(a);
  }
  ZQCacheCore(const ZQCacheCore&) = delete;
  ZQCacheCore& operator=(const ZQCacheCore&) = delete;

  // Whether p lies in the first arena (the last slot included).
  bool InArena(const void* p) const {
    auto a = reinterpret_cast<std::uintptr_t>(arena_);
    auto q = reinterpret_cast<std::uintptr_t>(p);
    return q >= a && q - a < kArenaBytes;
  }
  std::size_t ExtraArenaCount() const { return extra_.size(); }
  // Number of slots on the free list (walks the list).
  std::size_t FreeCount() const {
    std::size_t n = 0;
    for (void* p = head_; p; p = Next(p)) ++n;
    return n;
  }

  // List operations; Pop requires a non-empty list.
  void* Pop() {
    void* p = head_;
    head_ = Next(p);
    return p;
  }
  void Push(void* p) {
    std::memcpy(p, &head_, sizeof(void*));
    head_ = p;
  }
  bool Empty() const { return head_ == nullptr; }
  // Takes a new arena of M slots from the heap and threads it.
  void AddArena() {
    // The slot in the list first, so a failed arena allocation leaks nothing.
    extra_.push_back(nullptr);
    extra_.back() = ::operator new(kArenaBytes);
    Thread(static_cast<unsigned char*>(extra_.back()));
  }

 private:
  static void* Next(void* p) {
    void* n;
    std::memcpy(&n, p, sizeof(void*));
    return n;
  }
  // Links slots 0 .. M-2 (the last slot is never linked) in front of the
  // current list, so the list runs from slot M-2 down to slot 0 and the
  // arena is handed out from its highest linked slot downwards.
  void Thread(unsigned char* arena) {
    for (std::size_t i = 0; i + 1 < M; ++i) Push(arena + i * kSlot);
  }

  alignas(std::max_align_t) unsigned char arena_[kArenaBytes];
  void* head_ = nullptr;
  std::vector<void*> extra_;
};

// One arena; when it is used up, further objects come from the heap and
// return there.
template <std::size_t N, std::size_t M, class Base>
class ZQBoundedCache final : public Base, public ZQCacheCore<N, M> {
 public:
  void* Allocate() {
    if (!this->Empty()) return this->Pop();
    return ::operator new(N);
  }
  void Free(void* p) {
    if (this->InArena(p))
      this->Push(p);
    else
      ::operator delete(p);
  }
};

// Arenas of M objects added on demand; every object goes back on the list.
template <std::size_t N, std::size_t M, class Base>
class ZQUnboundedCache final : public Base, public ZQCacheCore<N, M> {
 public:
  void* Allocate() {
    if (this->Empty()) [[unlikely]]
      this->AddArena();
    return this->Pop();
  }
  void Free(void* p) { this->Push(p); }
};

// Every object from the general heap.
template <std::size_t N>
class ZQSystemAlloc final : public ZQVirtualCache {
 public:
  void* Allocate() override { return ::operator new(N); }
  void Free(void* p) override { ::operator delete(p); }
};

// A bounded core guarded by a mutex; the heap fallback and the range test
// of a release run outside the lock.
template <std::size_t N, std::size_t M>
class ZQMutexedBoundedCache final : public ZQVirtualCache {
 public:
  void* Allocate() override {
    {
      ZQPlatform::ZQMutexLock guard(lock_);
      if (!core_.Empty()) return core_.Pop();
    }
    return ::operator new(N);
  }
  void Free(void* p) override {
    if (core_.InArena(p)) {
      ZQPlatform::ZQMutexLock guard(lock_);
      core_.Push(p);
    } else {
      ::operator delete(p);
    }
  }
  const ZQBoundedCache<N, M, ZQNotVirtualCache>& Core() const { return core_; }

 private:
  ZQPlatform::ZQMutex lock_;
  ZQBoundedCache<N, M, ZQNotVirtualCache> core_;
};

// Any core guarded by a mutex held throughout each operation.
template <class C, class Base>
class ZQMutexedCache final : public Base {
 public:
  void* Allocate() {
    ZQPlatform::ZQMutexLock guard(lock_);
    return core_.Allocate();
  }
  void Free(void* p) {
    ZQPlatform::ZQMutexLock guard(lock_);
    core_.Free(p);
  }
  const C& Core() const { return core_; }

 private:
  ZQPlatform::ZQMutex lock_;
  C core_;
};

// One core per thread, made on the thread's first use. Objects must be
// released by the thread that made them. When a thread's core cannot be
// stored, that thread allocates from and releases to the heap.
template <class C, class Base>
class ZQThreadLocalCache final : public Base {
 public:
  void* Allocate() {
    C* core = cores_.Get();
    if (!core) [[unlikely]]
      return ::operator new(C::kSlot);
    return core->Allocate();
  }
  void Free(void* p) {
    C* core = cores_.Get();
    if (!core) [[unlikely]] {
      ::operator delete(p);
      return;
    }
    core->Free(p);
  }
  // The calling thread's core (made when it has none).
  C* ThisThreadCore() { return cores_.Get(); }

 private:
  ZQPlatform::ZQThreadLocal<C> cores_;
};

namespace detail {
// The cache of each object size, null until the size's first allocation.
template <std::size_t N>
inline std::atomic<ZQVirtualCache*> gPoolCache{nullptr};

[[noreturn]] void ReportUnrecognizedPoolMode(unsigned mode);
}  // namespace detail

// Making a size's cache; constructed once per size, then kept (deleting it
// does not touch the cache, which lives until the process ends).
template <std::size_t N>
class ZQPoolInit {
 public:
  ZQPoolInit() {
    ZQVirtualCache* cache = nullptr;
    switch (const unsigned mode = ZQGetMemPoolMode()) {
      case 4: cache = new ZQBoundedCache<N, 64, ZQVirtualCache>; break;
      case 5: cache = new ZQMutexedBoundedCache<N, 64>; break;
      case 6: cache = new ZQThreadLocalCache<ZQBoundedCache<N, 64, ZQNotVirtualCache>, ZQVirtualCache>; break;
      case 8: cache = new ZQUnboundedCache<N, 64, ZQVirtualCache>; break;
      case 9: cache = new ZQMutexedCache<ZQUnboundedCache<N, 64, ZQNotVirtualCache>, ZQVirtualCache>; break;
      case 10: cache = new ZQThreadLocalCache<ZQUnboundedCache<N, 64, ZQNotVirtualCache>, ZQVirtualCache>; break;
      case 16: cache = new ZQSystemAlloc<N>; break;
      default: detail::ReportUnrecognizedPoolMode(mode);
    }
    detail::gPoolCache<N>.store(cache, std::memory_order_release);
  }
};

namespace detail {
template <std::size_t N>
[[gnu::noinline]] ZQVirtualCache* MakePoolCache() {
  static ZQPoolInit<N> init;  // thread-safe once-initialisation
  return gPoolCache<N>.load(std::memory_order_acquire);
}
}  // namespace detail

// The cache of size N, made when it does not exist yet.
template <std::size_t N>
inline ZQVirtualCache* ZQPoolCache() {
  ZQVirtualCache* cache = detail::gPoolCache<N>.load(std::memory_order_acquire);
  if (!cache) [[unlikely]]
    cache = detail::MakePoolCache<N>();
  return cache;
}

// Storage for one N-byte object from the size's cache.
template <std::size_t N>
inline void* ZQPoolAlloc() {
  return ZQPoolCache<N>()->Allocate();
}

// Gives storage made by ZQPoolAlloc<N> back (the cache exists by then).
template <std::size_t N>
inline void ZQPoolFree(void* p) {
  if (p) detail::gPoolCache<N>.load(std::memory_order_acquire)->Free(p);
}

// Class-level allocation of a pooled class of size N: objects of exactly N
// bytes use the cache, any other size (a derived class that does not pool
// itself) the heap.
template <std::size_t N>
inline void* ZQPoolNew(std::size_t size) {
  return size == N ? ZQPoolAlloc<N>() : ::operator new(size);
}
template <std::size_t N>
inline void ZQPoolDelete(void* p, std::size_t size) noexcept {
  if (size == N)
    ZQPoolFree<N>(p);
  else
    ::operator delete(p);
}

}  // namespace ZQSystem

#define ZQ_POOLED_OBJECT(Class)                                                                           \
  static void* operator new(std::size_t size) { return ::ZQSystem::ZQPoolNew<sizeof(Class)>(size); }     \
  static void operator delete(void* p, std::size_t size) noexcept {                                       \
    ::ZQSystem::ZQPoolDelete<sizeof(Class)>(p, size);                                                     \
  }
