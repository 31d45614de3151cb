#pragma once
// Once-initialisation of process-wide objects.
//
// A once-made static is a state word (0 not made, 1 being made, 2 made) and
// an object pointer, both zero before any code runs. The first caller makes
// the object; callers arriving meanwhile sleep 1 ms between looks until it is
// made. Every access costs one atomic compare-exchange and no lock.
//
// Objects made by `Create` are deleted at exit, the last made first, across
// all kinds: each one registers its own exit handler right after it is made.
// When deleted, the pointer is cleared, so a getter reached by exit-time code
// after that gives null rather than a deleted object. Objects that code
// running at exit or in ending threads may still need (caches, registries,
// their locks) are made with `CreateKeepAlive` and never deleted.
//
// A constructor that throws leaves the state "not made", so the exception
// reaches the caller and a later call tries again.
//
// Typical getter:
//   ZQMutex* RegistryLock() {
//     static ZQOnceStatic<ZQMutex, ZQOnceExit::KeepAlive> lock;
//     return lock.Get();
//   }

#include <atomic>
#include <cstdint>
#include <deque>
#include <utility>

#include "platform/mutex.h"

namespace ZQPlatform {

// Values of a once-made state word.
inline constexpr std::int32_t ZQOnceNotMade = 0;
inline constexpr std::int32_t ZQOnceMaking = 1;
inline constexpr std::int32_t ZQOnceMade = 2;

using ZQOnceState = std::atomic<std::int32_t>;

namespace once_detail {
// Elects the maker of a once-made object: true when the caller must make it,
// false when it is already made (waits while another caller makes it).
bool Begin(ZQOnceState* state);
// Publishes the made object (state 2).
void Finish(ZQOnceState* state) noexcept;
// Gives the state back after a failed making (state 0), waking the waiters.
void Abandon(ZQOnceState* state) noexcept;
// The C library's assertion handler for the invariants below.
[[noreturn]] void AssertFailed(const char* condition, const char* file, unsigned line,
                               const char* function);
// Registers an exit handler; on failure writes `message` with perror.
bool RegisterExitHandler(void (*handler)(), const char* message);
}  // namespace once_detail

#define ZQ_ONCE_CHECK(condition) \
  ((condition) ? void(0)         \
               : ::ZQPlatform::once_detail::AssertFailed(#condition, __FILE__, __LINE__, __func__))

template <typename T>
class ZQOnce {
 public:
  // One made object of this kind and the pointer to clear when it is deleted.
  struct Entry {
    T* object;
    T** where;
  };

  // Makes `*obj = new T(args...)` once; deleted at exit, last made first.
  template <typename... Args>
  static void Create(ZQOnceState* state, T** obj, Args&&... args) {
    Make(state, obj, true, [&] { return new T(std::forward<Args>(args)...); });
  }
  // As Create, but the object lives until the process ends.
  template <typename... Args>
  static void CreateKeepAlive(ZQOnceState* state, T** obj, Args&&... args) {
    Make(state, obj, false, [&] { return new T(std::forward<Args>(args)...); });
  }
  // Makes `*obj = new T(make())` once; `make` runs only in the maker.
  template <typename Maker>
  static void CreateWith(ZQOnceState* state, T** obj, Maker&& make) {
    Make(state, obj, true, [&] { return new T(make()); });
  }
  template <typename Maker>
  static void CreateKeepAliveWith(ZQOnceState* state, T** obj, Maker&& make) {
    Make(state, obj, false, [&] { return new T(make()); });
  }

  // Appends a newly made object to this kind's pointer list and registers
  // one DestroyLast exit handler for it. `where` is cleared on deletion.
  static void RegisterDestructor(T* object, T** where) {
    MakePointerList(&s_listState, &s_ptrs);
    LockPointerList();
    try {
      s_ptrs->push_back(Entry{object, where});
    } catch (...) {
      UnlockPointerList();
      throw;
    }
    UnlockPointerList();
    if (!once_detail::RegisterExitHandler(&DestroyLast, "Unable to register destructor in ZQOnce")) {
      // Without a handler of its own the object must leave the list, or the
      // handlers of the others would delete the wrong one; it stays alive.
      LockPointerList();
      for (auto it = s_ptrs->end(); it != s_ptrs->begin();) {
        --it;
        if (it->object == object) {
          s_ptrs->erase(it);
          break;
        }
      }
      UnlockPointerList();
    }
  }

  static void MakePointerList(ZQOnceState* state, std::deque<Entry>** ptrs) {
    if (!once_detail::Begin(state)) return;
    ZQ_ONCE_CHECK(*ptrs == nullptr);
    try {
      *ptrs = new std::deque<Entry>();
    } catch (...) {
      once_detail::Abandon(state);
      throw;
    }
    once_detail::RegisterExitHandler(&FreePointerList, "Unable to register ptrs destructor in ZQOnce");
    once_detail::Finish(state);
  }

  // Exit handler: deletes the newest object of this kind.
  static void DestroyLast() {
    LockPointerList();
    ZQ_ONCE_CHECK(!s_ptrs->empty());
    Entry entry = s_ptrs->back();
    s_ptrs->pop_back();
    UnlockPointerList();
    *entry.where = nullptr;
    delete entry.object;
  }

  // Exit handler, registered before the first object's: frees the empty list.
  static void FreePointerList() {
    ZQ_ONCE_CHECK(s_ptrs->empty());
    delete s_ptrs;
    s_ptrs = nullptr;
    s_listState.store(ZQOnceNotMade, std::memory_order_release);
  }

  static void LockPointerList() noexcept { s_lock.Lock(); }
  static void UnlockPointerList() noexcept { s_lock.Unlock(); }

 private:
  template <typename New>
  static void Make(ZQOnceState* state, T** obj, bool destroyAtExit, New&& make) {
    if (!once_detail::Begin(state)) return;
    ZQ_ONCE_CHECK(*obj == nullptr);
    T* object = nullptr;
    try {
      object = make();
      *obj = object;
      if (destroyAtExit) RegisterDestructor(object, obj);
    } catch (...) {
      *obj = nullptr;
      delete object;
      once_detail::Abandon(state);
      throw;
    }
    once_detail::Finish(state);
  }

  inline static ZQOnceState s_listState{ZQOnceNotMade};
  inline static std::deque<Entry>* s_ptrs = nullptr;
  inline static ZQSpinLock s_lock;
};

// What happens to a once-made object at exit.
enum class ZQOnceExit { Destroy, KeepAlive };

// A once-made static with its state word and pointer in one object. Constant
// initialised and trivially destructible, so it can be a namespace-scope or
// function-local static without start-up or exit order concerns.
template <typename T, ZQOnceExit Exit = ZQOnceExit::Destroy>
class ZQOnceStatic {
 public:
  constexpr ZQOnceStatic() noexcept = default;
  ZQOnceStatic(const ZQOnceStatic&) = delete;
  ZQOnceStatic& operator=(const ZQOnceStatic&) = delete;

  // The object, made with `new T(args...)` on the first call.
  template <typename... Args>
  T* Get(Args&&... args) {
    if constexpr (Exit == ZQOnceExit::Destroy)
      ZQOnce<T>::Create(&m_state, &m_object, std::forward<Args>(args)...);
    else
      ZQOnce<T>::CreateKeepAlive(&m_state, &m_object, std::forward<Args>(args)...);
    return m_object;
  }
  // The object, made with `new T(make())` on the first call.
  template <typename Maker>
  T* GetWith(Maker&& make) {
    if constexpr (Exit == ZQOnceExit::Destroy)
      ZQOnce<T>::CreateWith(&m_state, &m_object, std::forward<Maker>(make));
    else
      ZQOnce<T>::CreateKeepAliveWith(&m_state, &m_object, std::forward<Maker>(make));
    return m_object;
  }

 private:
  ZQOnceState m_state{ZQOnceNotMade};
  T* m_object = nullptr;
};

}  // namespace ZQPlatform

#undef ZQ_ONCE_CHECK
