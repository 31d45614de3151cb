// The compiled characteristic-group tables hold every entry of their data.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "iupac/group_tables.h"

namespace {

namespace tables = ZQIUPAC::group_tables;

// Distinct codes are gathered in a set so that a code with two lines counts once. The table size
// and Counts().pass1Entries still count both lines.
TEST(GroupTables, FirstPassTableHoldsCodes1To320) {
  std::set<int> codes;
  for (const ZQIUPAC::Pass1Entry& e : tables::Pass1Entries()) codes.insert(e.code);
  EXPECT_EQ(codes.size(), 320u);
  EXPECT_EQ(*codes.begin(), 1);
  EXPECT_EQ(*codes.rbegin(), 320);
  // Code 112 has two alternative lines.
  EXPECT_EQ(tables::Pass1Entries().size(), 321u);
  EXPECT_EQ(tables::Counts().pass1Entries, 321);
  // With the three codes that come from rules (321..323) that makes 323.
  EXPECT_EQ(codes.size() + 3, 323u);

  // Pass1EntriesOf(26) is empty even though every code from 1 to 320 has a line, so its argument
  // is not a code in that sense. The test only pins how many lines it returns for 6, 7 and 84, and
  // that 0, 26 and 1000 give none.
  EXPECT_EQ(tables::Pass1EntriesOf(6).size(), 9u);
  EXPECT_EQ(tables::Pass1EntriesOf(7).size(), 27u);
  EXPECT_EQ(tables::Pass1EntriesOf(84).size(), 12u);
  EXPECT_TRUE(tables::Pass1EntriesOf(0).empty());
  EXPECT_TRUE(tables::Pass1EntriesOf(26).empty());
  EXPECT_TRUE(tables::Pass1EntriesOf(1000).empty());
}

TEST(GroupTables, RefinementEntryCodesOfEveryPass) {
  // Each list is the exact sequence of codes that have a rule entry in that pass, in table order.
  const std::vector<int> pass2 = {
      5,   6,   7,   13,  14,  15,  17,  21,  22,  27,  28,  29,  30,  32,  33,  34,
      36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  54,  58,  61,  63,  64,  84,
      94,  95,  96,  102, 103, 106, 107, 108, 110, 123, 126, 128, 129, 130, 133, 136,
      138, 139, 169, 170, 177, 178, 182, 183, 197, 202, 204, 205, 208, 210, 211, 234,
      235, 242, 243, 247, 248, 262, 267, 269, 270, 273, 275, 276};
  const std::vector<int> pass3 = {15,  17,  27,  28,  46,  52,  115, 189, 254, 347, 353, 354,
                                  382, 383, 384, 407, 422, 452, 453, 484, 485, 516, 517, 548,
                                  549, 560, 562, 564, 566, 569, 570, 574, 578, 582, 585, 587,
                                  589, 591, 729, 741, 747, 748, 765, 771, 772};
  const std::vector<int> pass4 = {451, 483, 515, 547, 608};
  EXPECT_EQ(pass2.size(), 76u);
  EXPECT_EQ(pass3.size(), 45u);
  const std::vector<int>* lists[] = {&pass2, &pass3, &pass4};
  std::vector<int> seen[3];
  // An entry's pass, 2 to 4, less 2 indexes seen directly. This regroups entries by pass while
  // keeping table order, and comparing whole vectors then checks that order.
  for (const ZQIUPAC::GroupRuleEntry& e : tables::RuleEntries()) seen[e.pass - 2].push_back(e.code);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(seen[p], *lists[p]) << "pass " << p + 2;
    // The sweep over every code below kGroupCodeLimit checks the lookup both ways. RuleListOf must
    // give a non-negative list for each listed code and a negative value for every other code of
    // that pass.
    for (int code = 0; code < ZQIUPAC::kGroupCodeLimit; ++code) {
      const bool entry = std::set<int>(lists[p]->begin(), lists[p]->end()).count(code) != 0;
      EXPECT_EQ(tables::RuleListOf(p + 2, code) >= 0, entry) << "pass " << p + 2 << " " << code;
    }
  }
}

TEST(GroupTables, RuleResultsLieInTheirPassRanges) {
  // Which pass a list belongs to: walk from every entry into its sub-lists.
  const auto lists = tables::RuleLists();
  const auto rules = tables::Rules();
  // passOf starts at 0 for every list. A list still at 0 after the walk is reached by no entry,
  // which the loop below asserts against.
  std::vector<int> passOf(lists.size(), 0);
  std::vector<int> work;
  for (const ZQIUPAC::GroupRuleEntry& e : tables::RuleEntries()) {
    work.push_back(e.list);
    // This is a depth-first walk with an explicit stack. A rule with a negative result leads into
    // its subList instead of yielding a code, so sub-lists take the pass of the entry they were
    // reached from.
    while (!work.empty()) {
      const int l = work.back();
      work.pop_back();
      passOf[l] = e.pass;
      for (unsigned i = 0; i < lists[l].ruleCount; ++i)
        if (rules[lists[l].firstRule + i].result < 0)
          work.push_back(rules[lists[l].firstRule + i].subList);
    }
  }
  std::set<int> produced;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    ASSERT_NE(passOf[l], 0) << "list " << l << " is reached from no entry";
    std::vector<int> results;
    // A negative elseCode means the list has no fallback result; otherwise it is checked like the
    // rules' own results.
    if (lists[l].elseCode >= 0) results.push_back(lists[l].elseCode);
    for (unsigned i = 0; i < lists[l].ruleCount; ++i)
      if (rules[lists[l].firstRule + i].result >= 0)
        results.push_back(rules[lists[l].firstRule + i].result);
    for (int r : results) {
      produced.insert(r);
      // Any pass other than 2 or 3 falls to the last branch. Code 45 is the only pass-3 result
      // allowed outside 935..1023.
      if (passOf[l] == 2) {
        EXPECT_TRUE(r >= 324 && r <= 934) << r;
      } else if (passOf[l] == 3) {
        EXPECT_TRUE((r >= 935 && r <= 1023) || r == 45) << r;
      } else {
        EXPECT_TRUE(r >= 1024 && r <= 1048) << r;
      }
    }
  }
  // produced gathers results of all passes. These codes must come from no rule or else-code at
  // all, while 531, 532 and 533 must each come from at least one.
  for (int never : {1002, 1006, 1007, 1008, 1009, 1011, 1012, 1013, 1014})
    EXPECT_EQ(produced.count(never), 0u) << never;
  for (int code : {531, 532, 533}) EXPECT_EQ(produced.count(code), 1u) << code;
}

TEST(GroupTables, KindTablesAsTranscribed) {
  const ZQIUPAC::GroupTableCounts counts = tables::Counts();
  EXPECT_EQ(counts.kindListEntries, 674);
  EXPECT_EQ(counts.kindListedCodes, 908);
  // 17 style rows less the one of the O-acid carbons 470, 502 and 534, which
  // keep their O-acid kinds under every style.
  EXPECT_EQ(counts.kindStyleRows, 16);
  EXPECT_EQ(counts.memberRows, 146);
  // 586 kinds, of which 417..423 have no name.
  EXPECT_EQ(counts.namedKinds, 586 - 7);
  // Sweeping every kind checks both directions: exactly 417..423 lack a name, which matches
  // namedKinds of 579.
  for (int k = 0; k < ZQIUPAC::kGroupKindLimit; ++k)
    EXPECT_EQ(tables::KindNameOf(k) == nullptr, k >= 417 && k <= 423) << k;

  int styled = 0;
  // A code counts as styled when KindOfCode gives it any flag bit; the total must equal the codes
  // listed in the 16 style rows.
  for (int code = 0; code < ZQIUPAC::kGroupCodeLimit; ++code)
    if (tables::KindOfCode(code).flagMask != 0) ++styled;
  // 4+4+1+1+1+3+4+3+3+3+2+12+2+1+1+25 codes in the style rows.
  EXPECT_EQ(styled, 70);

  int members = 0;
  for (int k = 0; k < ZQIUPAC::kGroupKindLimit; ++k)
    if (!tables::MemberCodesOf(k).empty()) ++members;
  // Only a lower bound is kept on kinds with members, plus two kinds pinned as having none.
  EXPECT_GT(members, 300);
  EXPECT_TRUE(tables::MemberCodesOf(3).empty());
  EXPECT_TRUE(tables::MemberCodesOf(585).empty());
}

}  // namespace
