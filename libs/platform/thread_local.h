#pragma once
// Thread-local slots: every thread gets its own lazily made value.
//
// A slot is a pthread key. Slots with a destructor are entered in a
// process-wide registry; when a thread ends, one exit hook of that thread
// runs ZQThreadLocalCleanup, which destroys the thread's values in the order
// the slots were registered. The main thread's values are left to the end of
// the process (no clean-up runs for it at exit).

#include <pthread.h>

#include <cstdio>

namespace ZQPlatform {

// Slot index meaning "no slot".
inline constexpr unsigned ZQThreadLocalNoSlot = 0xFFFFFFFFu;

using ZQThreadLocalDestructor = void (*)(void*);

// Takes a slot and stores its index in *index (ZQThreadLocalNoSlot and false
// when none is left). With a destructor, registers (slot, destructor).
bool ZQThreadLocalAlloc(unsigned* index, ZQThreadLocalDestructor destructor);
// Removes the slot's first registry entry (if any) and frees the slot;
// returns whether the slot could be freed.
bool ZQThreadLocalFree(unsigned index);
// Destroys the calling thread's values of all registered slots, in
// registration order, setting each slot to null before its destructor runs.
// Holds the registry lock throughout: a destructor must not take or free a
// slot. Returns 0.
int ZQThreadLocalCleanup();

// The calling thread's value in a slot (null when none, or no slot).
inline void* ZQThreadLocalGetValue(unsigned index) noexcept {
  if (index == ZQThreadLocalNoSlot) return nullptr;
  return pthread_getspecific(static_cast<pthread_key_t>(index));
}
// Stores the calling thread's value in a slot; a non-null value also arms the
// thread's exit hook. False when the slot is invalid or the store failed.
bool ZQThreadLocalSetValue(unsigned index, void* value);

// One lazily default-constructed T per thread.
template <typename T>
class ZQThreadLocal {
 public:
  ZQThreadLocal() {
    if (!ZQThreadLocalAlloc(&m_index, &Destroy)) std::perror("Unable to initialize an ZQThreadLocal<>");
  }
  ~ZQThreadLocal() {
    if (!ZQThreadLocalFree(m_index)) std::perror("Unable to destroy an ZQThreadLocal<>");
  }
  ZQThreadLocal(const ZQThreadLocal&) = delete;
  ZQThreadLocal& operator=(const ZQThreadLocal&) = delete;

  // The calling thread's value, made on its first call; null when it could
  // not be stored.
  T* Get() {
    if (void* value = ZQThreadLocalGetValue(m_index)) return static_cast<T*>(value);
    return MakeValue();
  }

 private:
  static void Destroy(void* value) { delete static_cast<T*>(value); }

  T* MakeValue() {
    T* value = new T();
    if (!ZQThreadLocalSetValue(m_index, value)) {
      std::perror("Unable to assign a value to ZQThreadLocal<>");
      delete value;
      return nullptr;
    }
    return value;
  }

  unsigned m_index = ZQThreadLocalNoSlot;
};

}  // namespace ZQPlatform
