#include "system/tag_registry.h"

#include <map>

#include "platform/init_order.h"
#include "platform/mutex.h"

namespace ZQSystem {
namespace {

// Built during static start-up, before any other translation unit's static
// initialisers (see init_order.h), so a tag resolved from start-up code of
// another file finds the maps constructed. The order of these definitions is
// the construction order: both maps, the lock, then the preset entry.
std::map<std::string, int> gNameToTag __attribute__((init_priority(VK_INIT_TAG_REGISTRY)));
std::map<int, std::string> gTagToName __attribute__((init_priority(VK_INIT_TAG_REGISTRY)));
ZQPlatform::ZQMutex gTagLock __attribute__((init_priority(VK_INIT_TAG_REGISTRY)));
int gTagCounter = 1024;  // constant-initialised, valid before any constructor runs

constexpr int kBondStereoTag = 55;

struct PresetTags {
  PresetTags() { ZQRegisterBondStereoTag(); }
};
PresetTags gPresetTags __attribute__((init_priority(VK_INIT_TAG_REGISTRY)));

const char kNoName[] = "";

int LookUpOrRegister(const std::string& name) {
  ZQPlatform::ZQMutexLock guard(gTagLock);
  auto it = gNameToTag.find(name);
  if (it != gNameToTag.end()) return it->second;
  const int tag = gTagCounter++;
  gNameToTag.emplace(name, tag);
  gTagToName.emplace(tag, name);
  return tag;
}

}  // namespace

int ZQGetTag(const char* name) { return LookUpOrRegister(std::string(name ? name : "")); }

int ZQGetTag(const std::string& name) { return LookUpOrRegister(name); }

const char* ZQGetTagName(int tag) {
  ZQPlatform::ZQMutexLock guard(gTagLock);
  auto it = gTagToName.find(tag);
  return it == gTagToName.end() ? kNoName : it->second.c_str();
}

bool ZQHasTag(int tag) {
  ZQPlatform::ZQMutexLock guard(gTagLock);
  return gTagToName.count(tag) != 0;
}

bool ZQHasTag(const std::string& name) {
  ZQPlatform::ZQMutexLock guard(gTagLock);
  return gNameToTag.count(name) != 0;
}

void ZQRegisterBondStereoTag() {
  // Made during static start-up; the lock costs nothing then and keeps a
  // later call from another thread safe.
  ZQPlatform::ZQMutexLock guard(gTagLock);
  gNameToTag.emplace("ZQBondStereo", kBondStereoTag);
  gTagToName.emplace(kBondStereoTag, "ZQBondStereo");
}

int* ZQTagCounter() { return &gTagCounter; }

}  // namespace ZQSystem
