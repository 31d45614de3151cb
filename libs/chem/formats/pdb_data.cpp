/*
 * Stores PDB header records as tag-value text pairs under one registered generic-data tag, and an
 * atom's six ANISOU integers as an int-array entry under tag 67. Each pair function looks up the
 * registered tag number and passes it to a shared tag-data helper, so the functions differ only in
 * which helper they call. Both ANISOU functions inspect the first entry under tag 67 and refuse,
 * with a warning, when that entry holds data of another type.
 */
#include "chem/formats/pdb_data.h"

#include "system/base.h"
#include "system/base_data.h"
#include "system/error_handler.h"
#include "system/tag_registry.h"
#include "system/type_id.h"

namespace ROVeza {

using ZQSystem::ZQBase;
using ZQSystem::ZQBaseData;
using AnisouEntry = ZQSystem::ZQBaseDataTPtr<int*>;

namespace {

// The first entry under tag 67, or null.
const ZQBaseData* FirstAnisouEntry(const ZQBase& obj) {
  // Only the first entry under the tag is examined. Any later entries sharing tag 67 are not
  // checked here.
  ZQSystem::ZQIterHolder<ZQBaseData> it(obj.GetDataIter(ZQAnisouTag));
  return it.AtEnd() ? nullptr : &*it;
}

// Compares the type identity only. The array length is checked separately by ZQGetAtomAnisou.
bool IsAnisouEntry(const ZQBaseData& entry) { return entry.TypeId() == ZQSystem::ZQTypeIdOf<int*>(); }

void ReportMismatch() {
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string("data type mismatch found when using generic data"));
}

}  // namespace

const char* ZQPDBTagDataName() { return "PDBTagData"; }

int ZQPDBTagDataTag() {
  // A function-local static is initialised on the first call only, so the registry lookup runs
  // once. The language makes that initialisation thread-safe.
  static const int tag = ZQSystem::ZQGetTag(ZQPDBTagDataName());
  return tag;
}

bool ZQMolHasAnyPDBPair(const ZQBase& obj) { return ZQHasTagDataSets(obj, ZQPDBTagDataTag()); }

bool ZQMolHasPDBPair(const ZQBase& obj, const std::string& tag) {
  return ZQHasTagDataKey(obj, tag, ZQPDBTagDataTag());
}

std::string ZQMolPDBPairValue(const ZQBase& obj, const std::string& tag) {
  return ZQGetTagDataValue(obj, tag, ZQPDBTagDataTag());
}

bool ZQMolReplacePDBPair(ZQBase& obj, const std::string& tag, const std::string& value) {
  return ZQSetTagDataValue(obj, tag, value, ZQPDBTagDataTag());
}

// Forwards the pair's first member as the tag and its second as the value.
bool ZQMolReplacePDBPair(ZQBase& obj, const ZQSDDataPair& pair) {
  return ZQMolReplacePDBPair(obj, pair.first, pair.second);
}

bool ZQMolAppendPDBPair(ZQBase& obj, const std::string& tag, const std::string& value) {
  return ZQAddTagDataValue(obj, tag, value, ZQPDBTagDataTag());
}

// Forwards the pair's first member as the tag and its second as the value.
bool ZQMolAppendPDBPair(ZQBase& obj, const ZQSDDataPair& pair) {
  return ZQMolAppendPDBPair(obj, pair.first, pair.second);
}

void ZQMolRemovePDBPair(ZQBase& obj, const std::string& tag) {
  ZQDeleteTagDataKey(obj, tag, ZQPDBTagDataTag());
}

bool ZQMolCopyPDBPairs(ZQBase& target, const ZQBase& source) {
  return ZQCopyTagData(target, source, ZQPDBTagDataTag());
}

void ZQMolClearPDBPairs(ZQBase& obj) { obj.DeleteData(ZQPDBTagDataTag()); }

ZQSystem::ZQIterBase<ZQSDDataPair>* ZQMolPDBPairList(const ZQBase& obj) {
  return ZQGetTagDataPairs(obj, ZQPDBTagDataTag());
}

ZQSystem::ZQIterBase<ZQBaseData>* ZQMolPDBPairs(const ZQBase& obj) {
  return ZQGetTagDataSets(obj, ZQPDBTagDataTag());
}

bool ZQSetAtomAnisou(ZQBase& obj, const int values[6]) {
  // With no entry under tag 67 the write goes ahead. Only an existing entry of another type stops
  // it, so foreign data under that tag is not replaced.
  if (const ZQBaseData* entry = FirstAnisouEntry(obj)) {
    if (!IsAnisouEntry(*entry)) {
      ReportMismatch();
      return false;
    }
  }
  // Stores a six-element int array under tag 67 and passes on whatever SetData reports.
  return obj.SetData(AnisouEntry(ZQAnisouTag, values, 6));
}

bool ZQGetAtomAnisou(const ZQBase& obj, int values[6]) {
  const ZQBaseData* entry = FirstAnisouEntry(obj);
  if (!entry) return false;
  if (!IsAnisouEntry(*entry)) {
    ReportMismatch();
    return false;
  }
  // The downcast relies on IsAnisouEntry having just confirmed the int-array type.
  const auto& array = static_cast<const AnisouEntry&>(*entry);
  // A stored array of any other length, or one with no storage, reads as absent. The caller's
  // values stay untouched.
  if (array.Size() != 6 || !array.GetArray()) return false;
  for (int i = 0; i < 6; ++i) values[i] = array.GetArray()[i];
  return true;
}

}  // namespace ROVeza
