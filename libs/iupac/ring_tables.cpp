#include "iupac/ring_tables.h"

#include <cstdio>
#include <cstring>

#include "iupac/name_dictionary.h"

// The compiled tables with their counts, generated from data/ring_names.tsv.
#include "ring_name_tables.inc"

namespace ZQIUPAC {

const RingNameRecord* LookupRingTableName(const RingNameRecord* table, NameFragment& fragment,
                                          const char* key, const StylePreset& style,
                                          bool fusionComponentOnly) {
  // Printed through the C library like every other naming trace, so that
  // the traces reach standard output in the order they are made.
  if (ZQIUPACDebugLevel >= 1) std::printf("Ring System: %s\n", key);
  const RingNameRecord* found = nullptr;
  for (const RingNameRecord* record = table; record->key != nullptr; ++record) {
    if (std::strcmp(record->key, key) != 0) continue;
    if (ZQIUPACDebugLevel >= 1)
      std::printf("Ring Name: %s%s\n", record->name, record->ending ? record->ending : "");
    if (fusionComponentOnly && record->fusionComponentMark == 0) continue;
    if (!StyleConditionHolds(record->condition, style)) continue;
    found = record;
    break;
  }
  if (found == nullptr) return nullptr;

  const char* name = found->name;
  if (name[0] == '-' || name[0] == '+') {
    const std::uint8_t flag = name[0] == '-' ? 1 : 0;
    fragment.simpleMultiplier = flag;
    fragment.bare = flag;
    fragment.locantFirst = flag;
    ++name;
  } else {
    fragment.simpleMultiplier = 1;
    fragment.bare = 1;
    fragment.locantFirst = 0;
  }
  fragment.stem = name;
  fragment.ending = found->ending != nullptr ? found->ending : "";
  if (found->alternativeStem != nullptr && StyleConditionHolds(found->alternativeCondition, style))
    fragment.alternativeStem = found->alternativeStem;
  else
    fragment.alternativeStem.clear();
  return found;
}

const NumberingRecord* LookupNumberingTemplate(const char* key) {
  // Binary search over the records actually compiled, so that the search
  // never reads beyond the terminator however many records the table holds.
  unsigned lo = 0;
  unsigned hi = NumberingTableCount;
  while (lo < hi) {
    const unsigned mid = lo + (hi - lo) / 2;
    const int c = std::strcmp(key, NumberingTable[mid].key);
    if (c == 0) {
      if (NumberingTable[mid].templ == nullptr) return nullptr;
      unsigned first = mid;
      while (first > 0 && std::strcmp(NumberingTable[first - 1].key, key) == 0) --first;
      return &NumberingTable[first];
    }
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

}  // namespace ZQIUPAC
