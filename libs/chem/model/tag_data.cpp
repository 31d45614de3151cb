/*
 * Implements the pair sets. Each operation starts from SetsOf, which collects the ZQTagData values
 * stored under the set tag, in storage order. Lookups scan those sets first to last, and additions
 * go to the last set. Operations that changed or passed over several sets then call
 * ZQMergeTagDataSets, which rebuilds one set holding all pairs in order and replaces the old
 * entries; the pointers from SetsOf are no longer used after that call. The name overloads resolve
 * the set name to a tag and forward. The SD functions forward with the cached "SDTagData" tag.
 */
#include "chem/model/tag_data.h"

#include <vector>

#include "system/tag_registry.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

using SetEntry = ZQSystem::ZQBaseDataT<ZQTagData>;
using StringEntry = ZQSystem::ZQBaseDataT<std::string>;

// The function-local static registers the set name once, on first use, and then reuses the number.
int SDSetTag() {
  static const int tag = ZQSystem::ZQGetTag(ZQSDTagDataName());
  return tag;
}

// The sets stored on an object under the set tag, in storage order. Entries
// under the set tag that hold something else are not sets and are passed
// over.
std::vector<ZQTagData*> SetsOf(const ZQSystem::ZQBase& obj, int setTag) {
  std::vector<ZQTagData*> sets;
  // With nothing stored under the set tag, the answer is an empty list and no data iterator is
  // created.
  if (!obj.HasData(setTag)) return sets;
  const int setType = ZQSystem::ZQTypeIdOf<ZQTagData>();
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(obj.GetDataIter(setTag)); !e.AtEnd(); ++e)
    if (e->TypeId() == setType) sets.push_back(&static_cast<SetEntry*>(e.Target())->Value());
  return sets;
}

// The string of a pair entry; a pair whose entry holds another type gets
// the typed-data warning.
const std::string* PairValue(ZQSystem::ZQBaseData& entry) {
  if (!ZQSystem::ZQBaseImpl::IsType<std::string>(entry)) return nullptr;
  return &static_cast<StringEntry&>(entry).Value();
}

bool StoreNewSet(ZQSystem::ZQBase& obj, int setTag, const ZQTagData& set) {
  // Each caller reaches this only when no set is stored: after a delete, or when none existed.
  return obj.SetData(setTag, set);
}

}  // namespace

int ZQTagData::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQTagData>(); }

bool ZQTagData::IsA(int typeId) const {
  return typeId == TypeId() || ZQSystem::ZQBase::IsA(typeId);
}

bool ZQTagData::AddValue(ZQTagData& set, int tag, const std::string& value) {
  // AddData appends even when the tag is already in the set, so one key may hold several values.
  set.AddData(tag, value);
  return true;
}

ZQTagData* ZQLastTagDataSet(ZQSystem::ZQBase& obj, int setTag) {
  std::vector<ZQTagData*> sets = SetsOf(obj, setTag);
  return sets.empty() ? nullptr : sets.back();
}

bool ZQMergeTagDataSets(ZQSystem::ZQBase& obj, int setTag) {
  ZQTagData merged;
  // Pairs keep their set order and, within each set, their entry order.
  for (ZQTagData* set : SetsOf(obj, setTag)) merged.AppendData(*set);
  // If the old sets cannot be deleted, they stay in place, the merged copy is discarded and the
  // answer is false.
  if (!obj.DeleteData(setTag)) return false;
  return StoreNewSet(obj, setTag, merged);
}

bool ZQHasTagDataSets(const ZQSystem::ZQBase& obj, int setTag) {
  for (const ZQTagData* set : SetsOf(obj, setTag))
    if (set->HasAnyData()) return true;
  return false;
}

bool ZQHasTagDataKey(const ZQSystem::ZQBase& obj, const std::string& tag, int setTag) {
  const int pairTag = ZQSystem::ZQGetTag(tag);
  for (const ZQTagData* set : SetsOf(obj, setTag))
    if (set->HasData(pairTag)) return true;
  return false;
}

std::string ZQGetTagDataValue(const ZQSystem::ZQBase& obj, const std::string& tag, int setTag) {
  const int pairTag = ZQSystem::ZQGetTag(tag);
  for (const ZQTagData* set : SetsOf(obj, setTag))
    if (set->HasData(pairTag)) return *set->GetData<std::string>(pairTag);
  return std::string();
}

bool ZQSetTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       int setTag) {
  const int pairTag = ZQSystem::ZQGetTag(tag);
  const std::vector<ZQTagData*> sets = SetsOf(obj, setTag);
  // passed counts the sets scanned before the one holding the key, or all of them when none does.
  // Example with three sets: key in the third gives 2, so the sets are merged; key in the first or
  // second gives 0 or 1, so no merge; key absent gives 3, so the value goes to the last set and
  // then everything is merged.
  unsigned passed = 0;
  bool result;
  ZQTagData* found = nullptr;
  for (ZQTagData* set : sets) {
    if (set->HasData(pairTag)) {
      found = set;
      break;
    }
    ++passed;
  }
  if (found != nullptr) {
    result = found->SetData(pairTag, value);
    if (!result) result = found->SetData(pairTag, value);
  } else if (!sets.empty()) {
    // The key is in no set, so the value is added to the last set.
    result = sets.back()->SetData(pairTag, value);
  } else {
    ZQTagData set;
    ZQTagData::AddValue(set, pairTag, value);
    result = StoreNewSet(obj, setTag, set);
  }
  // The merge runs after the write, so the new value is carried into the merged set; the merge's
  // own result does not change the answer.
  if (passed > 1) ZQMergeTagDataSets(obj, setTag);
  return result;
}

bool ZQAddTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       int setTag) {
  const int pairTag = ZQSystem::ZQGetTag(tag);
  if (ZQTagData* last = ZQLastTagDataSet(obj, setTag))
    return ZQTagData::AddValue(*last, pairTag, value);
  ZQTagData set;
  ZQTagData::AddValue(set, pairTag, value);
  return StoreNewSet(obj, setTag, set);
}

void ZQDeleteTagDataKey(ZQSystem::ZQBase& obj, const std::string& tag, int setTag) {
  const int pairTag = ZQSystem::ZQGetTag(tag);
  const std::vector<ZQTagData*> sets = SetsOf(obj, setTag);
  // The key is removed from every set. With more than one set, the merge then leaves a single set,
  // so sets emptied by the removal do not remain.
  for (ZQTagData* set : sets) set->DeleteData(pairTag);
  if (sets.size() > 1) ZQMergeTagDataSets(obj, setTag);
}

bool ZQCopyTagData(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source, int setTag) {
  // Read every pair first, so that copying an object onto itself appends
  // each pair once.
  std::vector<std::pair<int, std::string>> pairs;
  bool result = true;
  // A pair whose entry is not a string makes the answer false, but the other pairs are still
  // copied.
  for (ZQTagData* set : SetsOf(source, setTag)) {
    for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(set->GetDataIter()); !e.AtEnd(); ++e) {
      if (const std::string* value = PairValue(*e))
        pairs.emplace_back(e->GetTag(), *value);
      else
        result = false;
    }
  }
  ZQTagData* last = ZQLastTagDataSet(target, setTag);
  if (last == nullptr) {
    // A target with no set first gets an empty one. It is then fetched again, because the stored
    // set is not the temporary passed in.
    if (!StoreNewSet(target, setTag, ZQTagData())) return false;
    last = ZQLastTagDataSet(target, setTag);
    if (last == nullptr) return false;
  }
  for (const auto& [pairTag, value] : pairs)
    result = ZQTagData::AddValue(*last, pairTag, value) && result;
  return result;
}

ZQSystem::ZQIterBase<ZQSDDataPair>* ZQGetTagDataPairs(const ZQSystem::ZQBase& obj, int setTag) {
  // Names are looked up from the registry by tag number now; later changes to the object do not
  // show in this snapshot.
  auto* pairs = new std::vector<ZQSDDataPair>();
  for (ZQTagData* set : SetsOf(obj, setTag)) {
    for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(set->GetDataIter()); !e.AtEnd(); ++e)
      if (const std::string* value = PairValue(*e))
        pairs->emplace_back(ZQSystem::ZQGetTagName(e->GetTag()), *value);
  }
  return new ZQSystem::ZQVectorCacheIter<ZQSDDataPair>(pairs, true);
}

ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQGetTagDataSets(const ZQSystem::ZQBase& obj,
                                                             int setTag) {
  const std::vector<ZQTagData*> sets = SetsOf(obj, setTag);
  // With no set, an empty iterator is returned instead of null, so the caller always gets one to
  // walk and delete.
  if (sets.empty()) return new ZQSystem::ZQEmptyIter<ZQSystem::ZQBaseData>();
  ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* walk =
      new ZQSystem::ZQConcatIter<ZQSystem::ZQBaseData>(
          sets[0]->GetDataIter(), new ZQSystem::ZQEmptyIter<ZQSystem::ZQBaseData>());
  for (std::size_t i = 1; i < sets.size(); ++i) walk = walk->Concat(sets[i]->GetDataIter());
  return walk;
}

bool ZQHasTagDataSets(const ZQSystem::ZQBase& obj, const std::string& setTagName) {
  // Each name overload resolves the set name through ZQGetTag, which registers the name when it is
  // new, then calls the numeric form.
  return ZQHasTagDataSets(obj, ZQSystem::ZQGetTag(setTagName));
}
bool ZQHasTagDataKey(const ZQSystem::ZQBase& obj, const std::string& tag,
                     const std::string& setTagName) {
  return ZQHasTagDataKey(obj, tag, ZQSystem::ZQGetTag(setTagName));
}
std::string ZQGetTagDataValue(const ZQSystem::ZQBase& obj, const std::string& tag,
                              const std::string& setTagName) {
  return ZQGetTagDataValue(obj, tag, ZQSystem::ZQGetTag(setTagName));
}
bool ZQSetTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       const std::string& setTagName) {
  return ZQSetTagDataValue(obj, tag, value, ZQSystem::ZQGetTag(setTagName));
}
bool ZQAddTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       const std::string& setTagName) {
  return ZQAddTagDataValue(obj, tag, value, ZQSystem::ZQGetTag(setTagName));
}
void ZQDeleteTagDataKey(ZQSystem::ZQBase& obj, const std::string& tag,
                        const std::string& setTagName) {
  ZQDeleteTagDataKey(obj, tag, ZQSystem::ZQGetTag(setTagName));
}
bool ZQCopyTagData(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source,
                   const std::string& setTagName) {
  return ZQCopyTagData(target, source, ZQSystem::ZQGetTag(setTagName));
}
ZQSystem::ZQIterBase<ZQSDDataPair>* ZQGetTagDataPairs(const ZQSystem::ZQBase& obj,
                                                      const std::string& setTagName) {
  return ZQGetTagDataPairs(obj, ZQSystem::ZQGetTag(setTagName));
}
ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQGetTagDataSets(const ZQSystem::ZQBase& obj,
                                                             const std::string& setTagName) {
  return ZQGetTagDataSets(obj, ZQSystem::ZQGetTag(setTagName));
}

// This name is resolved once by SDSetTag to give the SD set tag.
const char* ZQSDTagDataName() { return "SDTagData"; }

bool ZQHasSDData(const ZQSystem::ZQBase& obj) { return ZQHasTagDataSets(obj, SDSetTag()); }
bool ZQHasSDKey(const ZQSystem::ZQBase& obj, const std::string& tag) {
  return ZQHasTagDataKey(obj, tag, SDSetTag());
}
std::string ZQGetSDValue(const ZQSystem::ZQBase& obj, const std::string& tag) {
  return ZQGetTagDataValue(obj, tag, SDSetTag());
}
bool ZQSetSDData(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value) {
  return ZQSetTagDataValue(obj, tag, value, SDSetTag());
}
bool ZQSetSDData(ZQSystem::ZQBase& obj, const ZQSDDataPair& pair) {
  return ZQSetTagDataValue(obj, pair.first, pair.second, SDSetTag());
}
bool ZQAddSDData(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value) {
  return ZQAddTagDataValue(obj, tag, value, SDSetTag());
}
bool ZQAddSDData(ZQSystem::ZQBase& obj, const ZQSDDataPair& pair) {
  return ZQAddTagDataValue(obj, pair.first, pair.second, SDSetTag());
}
void ZQDeleteSDKey(ZQSystem::ZQBase& obj, const std::string& tag) {
  ZQDeleteTagDataKey(obj, tag, SDSetTag());
}
bool ZQCopySDData(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source) {
  return ZQCopyTagData(target, source, SDSetTag());
}
ZQSystem::ZQIterBase<ZQSDDataPair>* ZQGetSDDataPairs(const ZQSystem::ZQBase& obj) {
  return ZQGetTagDataPairs(obj, SDSetTag());
}
ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQGetSDDataSets(const ZQSystem::ZQBase& obj) {
  return ZQGetTagDataSets(obj, SDSetTag());
}
// One DeleteData call removes every SD set of the object.
void ZQClearSDData(ZQSystem::ZQBase& obj) { obj.DeleteData(SDSetTag()); }

}  // namespace ROVeza
