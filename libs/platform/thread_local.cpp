#include "platform/thread_local.h"

#include <cerrno>
#include <vector>

#include "platform/mutex.h"
#include "platform/once.h"

namespace ZQPlatform {
namespace {

struct RegistryEntry {
  unsigned index;
  ZQThreadLocalDestructor destructor;
};

void ThreadExitHook(void*);

// The (slot, destructor) pairs in registration order, their lock, and the one
// key whose destructor is each thread's exit hook. Threads may end while the
// process exits, so the registry is kept alive to the end of the process.
struct Registry {
  Registry() {
    if (pthread_key_create(&exitKey, &ThreadExitHook) != 0) {
      std::perror("Unable to register the thread-exit hook of ZQThreadLocal<>");
      hasExitKey = false;
    }
  }
  ZQMutex mutex;
  std::vector<RegistryEntry> entries;
  pthread_key_t exitKey{};
  bool hasExitKey = true;
};

Registry* TheRegistry() {
  static ZQOnceStatic<Registry, ZQOnceExit::KeepAlive> registry;
  return registry.Get();
}

// Runs once per ending thread that stored a value (pthread key destructors
// are not run for the main thread at exit). Slots have no destructors of
// their own, so their values are destroyed here alone, in registry order.
void ThreadExitHook(void*) { ZQThreadLocalCleanup(); }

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
  if (value) {
    Registry* registry = TheRegistry();
    if (registry->hasExitKey && pthread_getspecific(registry->exitKey) == nullptr)
      pthread_setspecific(registry->exitKey, registry);
  }
  int error = pthread_setspecific(static_cast<pthread_key_t>(index), value);
  if (error != 0) errno = error;
  return error == 0;
}

}  // namespace ZQPlatform
