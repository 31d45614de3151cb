#include "iupac/name_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "iupac/prefixes.h"

// The compiled tables: PartName, ComponentName and FunGrpName with their
// counts, generated from data/*.tsv.
#include "name_dictionary_tables.inc"

namespace ZQIUPAC {

std::uint8_t ZQIUPACDebugLevel = 0;

namespace {

// The index of the record that applies to key, or -1 when the key is absent
// or none of its records has a condition that holds.
template <typename Record>
int FindRecord(const Record* table, unsigned count, const char* key, const StylePreset& style) {
  unsigned lo = 0;
  unsigned hi = count;
  unsigned mid = 0;
  bool found = false;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    const int c = std::strcmp(key, table[mid].key);
    if (c == 0) {
      found = true;
      break;
    }
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (!found) return -1;
  unsigned first = mid;
  while (first > 0 && std::strcmp(table[first - 1].key, table[first].key) == 0) --first;
  unsigned last = mid;
  while (table[last + 1].key != nullptr && std::strcmp(table[last + 1].key, table[last].key) == 0)
    ++last;
  for (unsigned i = first; i <= last; ++i)
    if (StyleConditionHolds(table[i].condition, style)) return static_cast<int>(i);
  return -1;
}

bool LookupPart(const PartNameRecord* table, unsigned count, PartEntry& entry,
                const StylePreset& style) {
  const int i = FindRecord(table, count, entry.key.c_str(), style);
  if (i < 0) return false;
  entry.partClass = table[i].partClass;
  entry.name = table[i].name;
  return true;
}

}  // namespace

bool StyleConditionHolds(int condition, const StylePreset& style) {
  if (condition == 0) return true;
  if (condition > 0) return style.Flag(static_cast<unsigned>(condition));
  return !style.Flag(static_cast<unsigned>(-condition));
}

bool StyleConditionsCompatible(int first, int second) {
  if (first == 0) return false;
  if (first == second || first == -second) return false;
  if (first < 0 && second == 0) return false;
  if ((first == 2 || first == 13 || first == 15) && (second == 1 || second == 3)) return false;
  if (first == 1 && second == 3) return false;
  if (first == 4 && second != 0) return false;
  return true;
}

bool LookupPartName(PartEntry& entry, const StylePreset& style) {
  return LookupPart(PartName, PartNameCount, entry, style);
}

bool LookupComponentName(PartEntry& entry, const StylePreset& style) {
  return LookupPart(ComponentName, ComponentNameCount, entry, style);
}

bool LookupGroupPrefixName(const std::string& key, const StylePreset& style, GroupName& group) {
  const int i = FindRecord(FunGrpName, FunGrpNameCount, key.c_str(), style);
  if (i < 0) return false;
  const FunGrpNameRecord& record = FunGrpName[i];
  group.name = record.name;
  group.simpleMultiplier = record.flags[0];
  group.noEnclosure = record.flags[1];
  group.parentheses = record.flags[2];
  group.encloseMultiplied = record.flags[3];
  // Printed through the C library like every other naming trace, so that
  // the traces reach standard output in the order they are made.
  if (ZQIUPACDebugLevel != 0) std::printf("Functional Group Prefix: %s\n", group.name.c_str());
  return true;
}

std::size_t LongestGroupPrefixKey() {
  static const std::size_t longest = [] {
    std::size_t n = 0;
    for (unsigned i = 0; i < FunGrpNameCount; ++i) n = std::max(n, std::strlen(FunGrpName[i].key));
    return n;
  }();
  return longest;
}

bool PartEntryLess(const PartEntry& x, const PartEntry& y) {
  if (x.partClass != y.partClass) return x.partClass < y.partClass;
  return ComparePrefixNamesAlphanumerically(x.name, y.name) < 0;
}

}  // namespace ZQIUPAC
