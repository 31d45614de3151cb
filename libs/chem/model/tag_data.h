#pragma once
// Named text values carried by any data object: pairs of a tag name and a
// string value, kept in sets (ZQTagData) that are stored on the object as
// generic data under one set tag. The SD functions use the set tag
// "SDTagData"; the core functions take the set tag as a number or a name so
// that other pair kinds (PDB header pairs) share them.

#include <string>
#include <utility>

#include "chem/model/value_traits.h"
#include "system/base.h"
#include "system/iterator.h"

namespace ROVeza {

// A tag name and its value.
using ZQSDDataPair = std::pair<std::string, std::string>;

// One set of pairs: each pair is a std::string entry of the set's generic
// data, under the tag number of the pair's name. Entries keep insertion
// order; a tag may occur more than once.
class ZQTagData : public ZQSystem::ZQBase {
 public:
  ZQTagData() = default;
  ZQTagData(const ZQTagData&) = default;
  ZQTagData& operator=(const ZQTagData&) = default;
  ~ZQTagData() override = default;

  int TypeId() const override;
  bool IsA(int typeId) const override;
  ZQSystem::ZQBase* CreateCopy() const override { return new ZQTagData(*this); }

  // Appends the pair (tag, value) to the set; true.
  static bool AddValue(ZQTagData& set, int tag, const std::string& value);
};

}  // namespace ROVeza

// A set is stored on and read from an object by tag like the built-in value
// types.
template <>
struct ZQSystem::ZQGenericValueTraits<ROVeza::ZQTagData> : ROVeza::ZQByTagValueTraits {};

namespace ROVeza {

// The set of the object's last entry under the set tag, or null.
ZQTagData* ZQLastTagDataSet(ZQSystem::ZQBase& obj, int setTag);
// Replaces all sets of the object by one set holding every pair in order.
bool ZQMergeTagDataSets(ZQSystem::ZQBase& obj, int setTag);

// Core functions, by set tag number and by set tag name. Every pair tag
// name is resolved (and registered when new) through the tag registry, also
// by the functions that only read.
bool ZQHasTagDataSets(const ZQSystem::ZQBase& obj, int setTag);
bool ZQHasTagDataSets(const ZQSystem::ZQBase& obj, const std::string& setTagName);
bool ZQHasTagDataKey(const ZQSystem::ZQBase& obj, const std::string& tag, int setTag);
bool ZQHasTagDataKey(const ZQSystem::ZQBase& obj, const std::string& tag,
                     const std::string& setTagName);
std::string ZQGetTagDataValue(const ZQSystem::ZQBase& obj, const std::string& tag, int setTag);
std::string ZQGetTagDataValue(const ZQSystem::ZQBase& obj, const std::string& tag,
                              const std::string& setTagName);
bool ZQSetTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       int setTag);
bool ZQSetTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       const std::string& setTagName);
bool ZQAddTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       int setTag);
bool ZQAddTagDataValue(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value,
                       const std::string& setTagName);
void ZQDeleteTagDataKey(ZQSystem::ZQBase& obj, const std::string& tag, int setTag);
void ZQDeleteTagDataKey(ZQSystem::ZQBase& obj, const std::string& tag,
                        const std::string& setTagName);
bool ZQCopyTagData(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source, int setTag);
bool ZQCopyTagData(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source,
                   const std::string& setTagName);
// A snapshot of every pair, set by set; the caller owns the iterator.
ZQSystem::ZQIterBase<ZQSDDataPair>* ZQGetTagDataPairs(const ZQSystem::ZQBase& obj, int setTag);
ZQSystem::ZQIterBase<ZQSDDataPair>* ZQGetTagDataPairs(const ZQSystem::ZQBase& obj,
                                                      const std::string& setTagName);
// A live walk over the pair entries of every set; the caller owns it.
ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQGetTagDataSets(const ZQSystem::ZQBase& obj,
                                                             int setTag);
ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQGetTagDataSets(const ZQSystem::ZQBase& obj,
                                                             const std::string& setTagName);

// SD data: the core functions with the set tag "SDTagData".
const char* ZQSDTagDataName();
bool ZQHasSDData(const ZQSystem::ZQBase& obj);
bool ZQHasSDKey(const ZQSystem::ZQBase& obj, const std::string& tag);
// Value of the first pair with the tag in the first set that has one; "".
std::string ZQGetSDValue(const ZQSystem::ZQBase& obj, const std::string& tag);
bool ZQSetSDData(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value);
bool ZQSetSDData(ZQSystem::ZQBase& obj, const ZQSDDataPair& pair);
bool ZQAddSDData(ZQSystem::ZQBase& obj, const std::string& tag, const std::string& value);
bool ZQAddSDData(ZQSystem::ZQBase& obj, const ZQSDDataPair& pair);
void ZQDeleteSDKey(ZQSystem::ZQBase& obj, const std::string& tag);
// Appends copies of all the source's pairs to the target's last set.
bool ZQCopySDData(ZQSystem::ZQBase& target, const ZQSystem::ZQBase& source);
ZQSystem::ZQIterBase<ZQSDDataPair>* ZQGetSDDataPairs(const ZQSystem::ZQBase& obj);
ZQSystem::ZQIterBase<ZQSystem::ZQBaseData>* ZQGetSDDataSets(const ZQSystem::ZQBase& obj);
void ZQClearSDData(ZQSystem::ZQBase& obj);

}  // namespace ROVeza
