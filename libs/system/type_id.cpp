/*
 * Maps type names to ids under one lock; a name seen for the first time is inserted with a
 * placeholder 0 and then given the next counter value.
 */
#include "system/type_id.h"

#include <map>
#include <string>

#include "platform/mutex.h"

namespace ZQSystem {
namespace {

struct TypeRegistry {
  ZQPlatform::ZQMutex lock;
  std::map<std::string, int> ids;
  int last = 0;  // the last id issued; ids start at 1
};

TypeRegistry& Registry() {
  // Allocated on the heap and never deleted, so it stays usable during static destruction.
  static TypeRegistry* registry = new TypeRegistry;
  return *registry;
}

}  // namespace

int ZQGetTypeId(const char* name) {
  std::string key(name ? name : "");
  TypeRegistry& reg = Registry();
  ZQPlatform::ZQMutexLock guard(reg.lock);
  auto [it, inserted] = reg.ids.try_emplace(std::move(key), 0);
  if (inserted) it->second = ++reg.last;
  return it->second;
}

}  // namespace ZQSystem
