#include "platform/thread_local.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

#include "platform/mutex.h"
#include "platform/once.h"

namespace ZQPlatform {
namespace {

struct RegistryEntry {
  unsigned index;
  ZQThreadLocalDestructor destructor;
};

// The (slot, destructor) pairs in registration order and their lock. Threads
// may end while the process exits, so the registry is kept alive to the end
// of the process.
struct Registry {
  ZQMutex mutex;
  std::vector<RegistryEntry> entries;
};

Registry* TheRegistry() {
  static ZQOnceStatic<Registry, ZQOnceExit::KeepAlive> registry;
  return registry.Get();
}

bool IsMainThread() { return gettid() == getpid(); }

// One exit hook per thread, armed when the thread first stores a value. The
// slots have no destructors of their own: their values are destroyed here
// alone, in registration order. It runs among the thread's C++ thread-local
// destructors, while every slot still holds its value (the pthread key
// destructor phase that follows clears the slots in key order). The main
// thread's values are left to the end of the process.
struct ThreadExitHook {
  bool armed = false;
  ~ThreadExitHook() {
    if (armed && !IsMainThread()) ZQThreadLocalCleanup();
  }
};

thread_local ThreadExitHook t_exitHook;

}  // namespace

bool ZQThreadLocalAlloc(unsigned* index, ZQThreadLocalDestructor destructor) {
  pthread_key_t key;
  int error = pthread_key_create(&key, nullptr);
  if (error != 0) {
    *index = ZQThreadLocalNoSlot;
    errno = error;
    return false;
  }
  *index = static_cast<unsigned>(key);
  if (destructor) {
    Registry* registry = TheRegistry();
    ZQMutexLock lock(registry->mutex);
    registry->entries.push_back(RegistryEntry{*index, destructor});
  }
  return true;
}

bool ZQThreadLocalFree(unsigned index) {
  Registry* registry = TheRegistry();
  ZQMutexLock lock(registry->mutex);
  auto& entries = registry->entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->index == index) {
      entries.erase(it);
      break;
    }
  }
  if (index == ZQThreadLocalNoSlot) {
    errno = EINVAL;
    return false;
  }
  int error = pthread_key_delete(static_cast<pthread_key_t>(index));
  if (error != 0) errno = error;
  return error == 0;
}

int ZQThreadLocalCleanup() {
  Registry* registry = TheRegistry();
  ZQMutexLock lock(registry->mutex);
  for (const RegistryEntry& entry : registry->entries) {
    auto key = static_cast<pthread_key_t>(entry.index);
    if (void* value = pthread_getspecific(key)) {
      pthread_setspecific(key, nullptr);
      entry.destructor(value);
    }
  }
  return 0;
}

bool ZQThreadLocalSetValue(unsigned index, void* value) {
  if (index == ZQThreadLocalNoSlot) {
    errno = EINVAL;
    return false;
  }
  if (value && !t_exitHook.armed) t_exitHook.armed = true;
  int error = pthread_setspecific(static_cast<pthread_key_t>(index), value);
  if (error != 0) errno = error;
  return error == 0;
}

}  // namespace ZQPlatform
