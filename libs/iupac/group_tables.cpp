/*
 * Builds two indexes over the included tables at compile time: each element's slice of the
 * first-pass entries, and each refinement pass's rule list by code. The other accessors hand out
 * the tables; KindOfCode, MemberCodesOf and KindNameOf check no ranges.
 */
#include "iupac/group_tables.h"

#include <array>

namespace ZQIUPAC {

namespace {

#include "group_tables.inc"

constexpr unsigned kElementLimit = 128;

struct ElementRanges {
  std::array<std::uint16_t, kElementLimit> first{};
  std::array<std::uint16_t, kElementLimit> count{};
};

// The first-pass entries are grouped by element; find each group once.
constexpr ElementRanges MakeElementRanges() {
  // Only a first index and a count are kept per element, so one element's entries must be
  // contiguous and every element must be below kElementLimit.
  ElementRanges ranges;
  for (std::size_t i = 0; i < std::size(kPass1Entries); ++i) {
    const unsigned z = kPass1Entries[i].element;
    if (ranges.count[z] == 0) ranges.first[z] = static_cast<std::uint16_t>(i);
    ++ranges.count[z];
  }
  return ranges;
}

constexpr ElementRanges kElementRanges = MakeElementRanges();

// Rule list + 1 of each entry code, per refinement pass (0: not an entry).
using EntryIndex = std::array<std::array<std::uint16_t, kGroupCodeLimit>, 3>;

constexpr EntryIndex MakeEntryIndex() {
  EntryIndex index{};
  // Lists are stored plus one so that a zero means no entry: an entry of pass 3, code 200, list 0
  // is stored as 1, and RuleListOf(3, 200) gives 0. A later entry for the same pass and code
  // replaces an earlier one.
  for (const GroupRuleEntry& e : kRuleEntries)
    index[e.pass - 2][e.code] = static_cast<std::uint16_t>(e.list + 1);
  return index;
}

constexpr EntryIndex kEntryIndex = MakeEntryIndex();

}  // namespace

namespace group_tables {

std::span<const Pass1Entry> Pass1Entries() { return kPass1Entries; }

std::span<const Pass1Entry> Pass1EntriesOf(unsigned atomicNumber) {
  if (atomicNumber >= kElementLimit || kElementRanges.count[atomicNumber] == 0) return {};
  return std::span<const Pass1Entry>(kPass1Entries)
      .subspan(kElementRanges.first[atomicNumber], kElementRanges.count[atomicNumber]);
}

std::span<const GroupRuleEntry> RuleEntries() { return kRuleEntries; }
std::span<const GroupRuleList> RuleLists() { return kRuleLists; }
std::span<const GroupRule> Rules() { return kRules; }
std::span<const std::uint16_t> RuleOperands() { return kRuleOperands; }

int RuleListOf(int pass, int code) {
  if (pass < 2 || pass > 4 || code < 0 || code >= kGroupCodeLimit) return -1;
  return static_cast<int>(kEntryIndex[pass - 2][code]) - 1;
}

const GroupKindEntry& KindOfCode(int code) { return kKindOfCode[code]; }

std::span<const std::uint16_t> MemberCodesOf(int kind) {
  // Kind k's codes run from kMemberStart[k] up to kMemberStart[k + 1], so kMemberStart needs an
  // entry past the last kind looked up.
  return std::span<const std::uint16_t>(kMemberCodes)
      .subspan(kMemberStart[kind], kMemberStart[kind + 1] - kMemberStart[kind]);
}

const char* KindNameOf(int kind) { return kKindNames[kind]; }

GroupTableCounts Counts() {
  return {static_cast<int>(std::size(kPass1Entries)), kKindListEntries, kKindListedCodes,
          kKindStyleRows, kMemberRows, kNamedKinds};
}

}  // namespace group_tables

}  // namespace ZQIUPAC
