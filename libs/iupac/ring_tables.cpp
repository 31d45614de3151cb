#include "iupac/ring_tables.h"

#include <cstdio>
#include <cstring>

#include "chem/model/atom_base.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/name_dictionary.h"

// The compiled tables with their counts, generated from data/ring_names.tsv.
#include "ring_name_tables.inc"

namespace ZQIUPAC {

namespace {

// The number of records of one of the four ring-name tables; 0 for any
// other table.
unsigned RingTableCount(const RingNameRecord* table) {
  if (table == SimpleRingName) return SimpleRingNameCount;
  if (table == SimpleParentName) return SimpleParentNameCount;
  if (table == ComplexRingName) return ComplexRingNameCount;
  if (table == ComplexParentName) return ComplexParentNameCount;
  return 0;
}

// The first record of key in table, or the terminator. The compiled tables
// are sorted by key and searched by halves; any other is walked.
const RingNameRecord* FirstRecordOfKey(const RingNameRecord* table, const char* key) {
  const unsigned count = RingTableCount(table);
  if (count == 0) {
    while (table->key != nullptr && std::strcmp(table->key, key) != 0) ++table;
    return table;
  }
  unsigned lo = 0, hi = count;
  while (lo < hi) {
    const unsigned mid = lo + (hi - lo) / 2;
    if (std::strcmp(table[mid].key, key) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < count && std::strcmp(table[lo].key, key) == 0 ? table + lo : table + count;
}

}  // namespace

const RingNameRecord* LookupRingTableName(const RingNameRecord* table, NameFragment& fragment,
                                          const char* key, const StylePreset& style,
                                          bool fusionComponentOnly) {
  // Printed through the C library like every other naming trace, so that
  // the traces reach standard output in the order they are made.
  if (ZQIUPACDebugLevel >= 1) std::printf("Ring System: %s\n", key);
  const RingNameRecord* found = nullptr;
  // Records of one key stand together.
  for (const RingNameRecord* record = FirstRecordOfKey(table, key);
       record->key != nullptr && std::strcmp(record->key, key) == 0; ++record) {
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

bool RingLookupMayFind(const RingNameRecord* table, const ROVeza::ZQMolBase& ring) {
  if (ZQIUPACDebugLevel >= 1) return true;
  const auto keysOf = [](const RingNameRecord* records, unsigned count) {
    return KeySummarySet(count, [records](unsigned i) { return records[i].key; });
  };
  static const KeySummarySet simpleRing = keysOf(SimpleRingName, SimpleRingNameCount);
  static const KeySummarySet simpleParent = keysOf(SimpleParentName, SimpleParentNameCount);
  static const KeySummarySet complexRing = keysOf(ComplexRingName, ComplexRingNameCount);
  static const KeySummarySet complexParent = keysOf(ComplexParentName, ComplexParentNameCount);
  const KeySummarySet* keys = table == SimpleRingName      ? &simpleRing
                              : table == SimpleParentName  ? &simpleParent
                              : table == ComplexRingName   ? &complexRing
                              : table == ComplexParentName ? &complexParent
                                                           : nullptr;
  if (keys == nullptr) return true;
  KeyAtomSummary summary;
  ROVeza::ZQForEachAtomOfMol(ring, [&summary](ROVeza::ZQAtomBase* atom) {
    summary.Add(atom->GetAtomicNumber());
  });
  return keys->Holds(summary);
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
