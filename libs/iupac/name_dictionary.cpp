/*
 * Looks names up in the compiled SMILES-keyed tables and tells cheaply when a key cannot be in
 * them. FindRecord binary-searches a table, widens the hit to its run of equal keys and returns
 * the first record whose style condition holds; the part, component and group-prefix look-ups copy
 * that record into the caller's entry or GroupName. The atom summaries of every key of a table are
 * built once, on first use, into a sorted set, so a structure whose summary is absent needs no key
 * written. PartEntryLess orders parts for writing.
 */
#include "iupac/name_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chem/perceive/element_table.h"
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
  // Half-open search over [lo, hi); a hit leaves mid on some record of the run of equal keys, not
  // necessarily its first.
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
  // Walks back to the first record of the run, since the condition order within the run decides
  // which record applies.
  unsigned first = mid;
  while (first > 0 && std::strcmp(table[first - 1].key, table[first].key) == 0) --first;
  unsigned last = mid;
  // The forward walk stops at the terminator, whose key is null; count excludes it, so table[last
  // + 1] always exists.
  while (table[last + 1].key != nullptr && std::strcmp(table[last + 1].key, table[last].key) == 0)
    ++last;
  // For a run with conditions +2 then 0, the first record is taken when style flag 2 is set, else
  // the second.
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

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The atomic number of the bracket atom that begins after "[" at text,
// which is left after its symbol: isotope digits, then "*", "#" with the
// number, or a symbol of one or two letters (its first letter lowered when
// aromatic).
unsigned BracketAtomNumber(const char*& text) {
  while (IsDigit(*text)) ++text;
  // "*" yields 0, which KeyAtomSummary::Add ignores like hydrogen.
  if (*text == '*') {
    ++text;
    return 0;
  }
  // "[#6]" yields 6.
  if (*text == '#') {
    unsigned z = 0;
    for (++text; IsDigit(*text); ++text) z = z * 10 + static_cast<unsigned>(*text - '0');
    return z;
  }
  char symbol[3] = {*text, '\0', '\0'};
  if (*text != '\0') ++text;
  // A following lower-case letter is taken as the second letter of the symbol, as in "[Na+]".
  if (IsLower(*text)) symbol[1] = *text++;
  return ROVeza::ZQAtomicNumberFromSymbol(symbol);
}

}  // namespace

KeyAtomSummary SummariseKeyAtoms(const char* key) {
  KeyAtomSummary summary;
  for (const char* p = key; *p != '\0';) {
    const char c = *p++;
    if (c == '[') {
      summary.Add(BracketAtomNumber(p));
      // Skips the rest of the bracket atom, charge and hydrogen count included, through its "]".
      while (*p != '\0' && *p++ != ']') {
      }
      continue;
    }
    if (c == '%') {
      // A two-digit ring closure number.
      for (int k = 0; k < 2 && IsDigit(*p); ++k) ++p;
      continue;
    }
    // Outside brackets only "Cl" and "Br" are two-letter symbols; a lone "C" or "B" falls through
    // to the single-letter case.
    if ((c == 'C' && *p == 'l') || (c == 'B' && *p == 'r')) {
      summary.Add(c == 'C' ? 17u : 35u);
      ++p;
      continue;
    }
    // Digits, bond marks and parentheses are not letters and add nothing.
    if ((c >= 'A' && c <= 'Z') || IsLower(c)) {
      const char symbol[2] = {c, '\0'};
      summary.Add(ROVeza::ZQAtomicNumberFromSymbol(symbol));
    }
  }
  return summary;
}

void KeySummarySet::Add(const KeyAtomSummary& summary) {
  // Only the low 32 bits of the sum are packed; Holds rejects the same summaries, so the two stay
  // consistent.
  if (summary.elements >> 32 != 0) return;  // no key is that long
  // Count in the high half, sum in the low half: "c1ccccc1" packs as 6 << 32 | 36.
  packed_.push_back(static_cast<std::uint64_t>(summary.heavy) << 32 | summary.elements);
}

void KeySummarySet::Seal() {
  // Sorted and without duplicates so Holds can binary-search.
  std::sort(packed_.begin(), packed_.end());
  packed_.erase(std::unique(packed_.begin(), packed_.end()), packed_.end());
}

bool KeySummarySet::Holds(const KeyAtomSummary& summary) const {
  if (summary.elements >> 32 != 0) return false;
  return std::binary_search(packed_.begin(), packed_.end(),
                            static_cast<std::uint64_t>(summary.heavy) << 32 | summary.elements);
}

bool GroupPrefixKeyMayMatch(const KeyAtomSummary& summary) {
  // Built once on the first call; a function-local static is initialised thread-safely.
  static const KeySummarySet keys(FunGrpNameCount, [](unsigned i) { return FunGrpName[i].key; });
  return keys.Holds(summary);
}

bool PartKeyMayMatch(const KeyAtomSummary& summary) {
  static const KeySummarySet keys(PartNameCount + ComponentNameCount, [](unsigned i) {
    return i < PartNameCount ? PartName[i].key : ComponentName[i - PartNameCount].key;
  });
  return keys.Holds(summary);
}

bool StyleConditionHolds(int condition, const StylePreset& style) {
  if (condition == 0) return true;
  // Condition -3 holds only when flag 3 is clear.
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
  // Scanned once; later calls return the stored length.
  static const std::size_t longest = [] {
    std::size_t n = 0;
    for (unsigned i = 0; i < FunGrpNameCount; ++i) n = std::max(n, std::strlen(FunGrpName[i].key));
    return n;
  }();
  return longest;
}

bool PartEntryLess(const PartEntry& x, const PartEntry& y) {
  // Cations (0) come before neutral parts, anions and adducts.
  if (x.partClass != y.partClass) return x.partClass < y.partClass;
  if (const int c = ComparePrefixNamesAlphanumerically(x.name, y.name)) return c < 0;
  return CompareStereoDescriptorLetters(x.name, y.name) < 0;
}

}  // namespace ZQIUPAC
