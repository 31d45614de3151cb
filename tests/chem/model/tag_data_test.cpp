// SD tag data: pairs in sets, the set/add/delete rules with their merges,
// copying, the snapshot and live iterators, and the core functions under
// another set tag.

#include "chem/model/tag_data.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/model/mol_impl.h"
#include "system/tag_registry.h"

namespace ROVeza {
namespace {

using Pairs = std::vector<ZQSDDataPair>;

// The tag id under which each SD set is stored as generic data on an object.
int SetTag() { return ZQSystem::ZQGetTag(ZQSDTagDataName()); }

// Counts the sets themselves, not the pairs inside them.
unsigned SetCount(const ZQSystem::ZQBase& obj) {
  unsigned n = 0;
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> it(obj.GetDataIter(SetTag())); !it.AtEnd();
       ++it)
    ++n;
  return n;
}

// Collects the pairs of every set, in set order.
Pairs AllPairs(const ZQSystem::ZQBase& obj) {
  Pairs out;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> it(ZQGetSDDataPairs(obj)); !it.AtEnd(); ++it)
    out.push_back(*it);
  return out;
}

// An object holding one set per list, in order (sets appended the way
// copies of generic data append them).
ZQTagData WithSets(std::initializer_list<Pairs> sets) {
  // Each list becomes one set appended as generic data, so the merge rules can be tried on several
  // sets.
  ZQTagData obj;
  for (const Pairs& pairs : sets) {
    ZQTagData one;
    for (const auto& [tag, value] : pairs) ZQAddSDData(one, tag, value);
    // Copying from an object without SD data still adds one empty set, so an empty list also
    // yields a set.
    if (pairs.empty()) ZQCopySDData(one, ZQTagData());
    obj.AppendData(one);
  }
  return obj;
}

TEST(SDData, SetOnAnObjectWithoutData) {
  ZQDefaultMol mol;
  EXPECT_FALSE(ZQHasSDData(mol));
  EXPECT_TRUE(ZQSetSDData(mol, "MW", "46.07"));
  EXPECT_EQ(SetCount(mol), 1u);
  EXPECT_TRUE(ZQHasSDData(mol));
  EXPECT_TRUE(ZQHasSDKey(mol, "MW"));
  // Keys are case-sensitive, and a missing key reads as an empty string.
  EXPECT_FALSE(ZQHasSDKey(mol, "mw"));
  EXPECT_EQ(ZQGetSDValue(mol, "MW"), "46.07");
  EXPECT_EQ(ZQGetSDValue(mol, "LogP"), "");
  EXPECT_TRUE(ZQSetSDData(mol, ZQSDDataPair("MW", "46.1")));
  EXPECT_EQ(AllPairs(mol), (Pairs{{"MW", "46.1"}}));
}

TEST(SDData, AddTwiceSetFirstDeleteBoth) {
  ZQTagData obj;
  EXPECT_TRUE(ZQAddSDData(obj, "ID", "a"));
  EXPECT_TRUE(ZQAddSDData(obj, ZQSDDataPair("ID", "b")));
  EXPECT_EQ(AllPairs(obj), (Pairs{{"ID", "a"}, {"ID", "b"}}));
  // Get returns the first pair with the key, and Set replaces only that first pair.
  EXPECT_EQ(ZQGetSDValue(obj, "ID"), "a");
  EXPECT_TRUE(ZQSetSDData(obj, "ID", "c"));
  EXPECT_EQ(AllPairs(obj), (Pairs{{"ID", "c"}, {"ID", "b"}}));
  // Delete removes every pair with the key but leaves the emptied set, so HasSDData is false while
  // one set remains.
  ZQDeleteSDKey(obj, "ID");
  EXPECT_TRUE(AllPairs(obj).empty());
  EXPECT_FALSE(ZQHasSDData(obj));
  EXPECT_EQ(SetCount(obj), 1u);  // the emptied set stays
  ZQClearSDData(obj);
  EXPECT_EQ(SetCount(obj), 0u);
}

TEST(SDData, SetMergesOnlyWhenItPassedMoreThanOneSet) {
  ZQTagData second = WithSets({{{"A", "1"}}, {{"T", "2"}}});
  // T is found in the second set after passing only one set, so no merge happens and both sets
  // remain.
  EXPECT_TRUE(ZQSetSDData(second, "T", "x"));
  EXPECT_EQ(SetCount(second), 2u);
  EXPECT_EQ(AllPairs(second), (Pairs{{"A", "1"}, {"T", "x"}}));

  ZQTagData third = WithSets({{{"A", "1"}}, {{"B", "2"}}, {{"T", "3"}, {"C", "4"}}});
  // Two sets were passed before T was found, so all three sets merge into one with pair order
  // kept.
  EXPECT_TRUE(ZQSetSDData(third, "T", "y"));
  EXPECT_EQ(SetCount(third), 1u);
  EXPECT_EQ(AllPairs(third), (Pairs{{"A", "1"}, {"B", "2"}, {"T", "y"}, {"C", "4"}}));

  ZQTagData without = WithSets({{{"A", "1"}}, {{"B", "2"}}});
  // An absent key walks past both sets, which triggers the merge, and the new pair goes at the
  // end.
  EXPECT_TRUE(ZQSetSDData(without, "N", "new"));
  EXPECT_EQ(SetCount(without), 1u);
  EXPECT_EQ(AllPairs(without), (Pairs{{"A", "1"}, {"B", "2"}, {"N", "new"}}));

  // The merged set goes after the object's other generic data.
  ZQTagData mixed = WithSets({{{"A", "1"}}, {{"B", "2"}}});
  mixed.SetData(7, 1.5);
  ZQSetSDData(mixed, "N", "v");
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> entries(mixed.GetDataIter());
  ASSERT_FALSE(entries.AtEnd());
  EXPECT_EQ(entries->GetTag(), 7);
  ++entries;
  EXPECT_EQ(entries->GetTag(), SetTag());
}

TEST(SDData, AddGoesToTheLastSetAndDeleteMerges) {
  // Add appends to the last set without merging. Delete then merges the two sets into one while
  // removing both K pairs.
  ZQTagData obj = WithSets({{{"A", "1"}, {"K", "k1"}}, {{"K", "k2"}}});
  EXPECT_TRUE(ZQAddSDData(obj, "A", "2"));
  EXPECT_EQ(SetCount(obj), 2u);
  EXPECT_EQ(AllPairs(obj), (Pairs{{"A", "1"}, {"K", "k1"}, {"K", "k2"}, {"A", "2"}}));
  EXPECT_EQ(ZQGetSDValue(obj, "K"), "k1");
  ZQDeleteSDKey(obj, "K");
  EXPECT_EQ(SetCount(obj), 1u);
  EXPECT_EQ(AllPairs(obj), (Pairs{{"A", "1"}, {"A", "2"}}));
}

TEST(SDData, ReadsRegisterTagNames) {
  ZQTagData obj;
  const std::string name = "NeverSeenBeforeInThisRun";
  // Looking up an unknown key registers its name in the tag registry. These checks only mean
  // something if the names are new to this run.
  EXPECT_FALSE(ZQSystem::ZQHasTag(name));
  EXPECT_FALSE(ZQHasSDKey(obj, name));
  EXPECT_TRUE(ZQSystem::ZQHasTag(name));
  EXPECT_EQ(ZQGetSDValue(obj, "AnotherUnseenName"), "");
  EXPECT_TRUE(ZQSystem::ZQHasTag(std::string("AnotherUnseenName")));
}

TEST(SDData, Copy) {
  ZQTagData empty;
  ZQTagData target;
  // Copying from an object with no SD data still leaves one empty set on the target.
  EXPECT_TRUE(ZQCopySDData(target, empty));
  EXPECT_EQ(SetCount(target), 1u);
  EXPECT_FALSE(ZQHasSDData(target));

  ZQTagData source = WithSets({{{"A", "1"}}, {{"B", "2"}}});
  ZQTagData into = WithSets({{{"X", "0"}}, {{"Y", "0"}}});
  EXPECT_TRUE(ZQCopySDData(into, source));
  // No new sets are added: the source pairs land after the target's own pairs.
  EXPECT_EQ(SetCount(into), 2u);
  EXPECT_EQ(AllPairs(into), (Pairs{{"X", "0"}, {"Y", "0"}, {"A", "1"}, {"B", "2"}}));

  // Copying onto itself appends each pair once.
  EXPECT_TRUE(ZQCopySDData(source, source));
  EXPECT_EQ(AllPairs(source), (Pairs{{"A", "1"}, {"B", "2"}, {"A", "1"}, {"B", "2"}}));
}

TEST(SDData, SnapshotPairsAndLiveSets) {
  ZQTagData obj = WithSets({{{"A", "1"}}, {{"B", "2"}}});
  // The pair iterator is a snapshot taken now, while the set iterator stays live.
  ZQSystem::ZQIterHolder<ZQSDDataPair> snapshot(ZQGetSDDataPairs(obj));
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> live(ZQGetSDDataSets(obj));
  ZQAddSDData(obj, "C", "3");
  // Copied before any advance, so it starts at the first pair.
  ZQSystem::ZQIterHolder<ZQSDDataPair> copy(snapshot);
  unsigned snapshotCount = 0;
  for (; !snapshot.AtEnd(); ++snapshot) ++snapshotCount;
  EXPECT_EQ(snapshotCount, 2u);
  EXPECT_EQ(copy->first, "A");
  std::vector<std::string> liveNames;
  // The live iterator yields one entry per pair, named by its key, and it reaches C even though C
  // was added after the iterator was made.
  for (; !live.AtEnd(); ++live) liveNames.push_back(ZQSystem::ZQGetTagName(live->GetTag()));
  EXPECT_EQ(liveNames, (std::vector<std::string>{"A", "B", "C"}));

  ZQTagData none;
  EXPECT_TRUE(ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData>(ZQGetSDDataSets(none)).AtEnd());
  EXPECT_TRUE(ZQSystem::ZQIterHolder<ZQSDDataPair>(ZQGetSDDataPairs(none)).AtEnd());
}

TEST(SDData, TypeMismatchUnderAPairTag) {
  ZQTagData obj;
  ZQSetSDData(obj, "N", "1");
  ZQTagData* set = ZQLastTagDataSet(obj, SetTag());
  ASSERT_NE(set, nullptr);
  // Stores an int under a key inside the SD set, where string values are expected.
  set->AddData(ZQSystem::ZQGetTag("Bad"), 5);
  ::testing::internal::CaptureStderr();
  // Set and Get on that key fail and write a message to stderr, while other keys keep working.
  EXPECT_FALSE(ZQSetSDData(obj, "Bad", "x"));
  EXPECT_EQ(ZQGetSDValue(obj, "Bad"), "");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("data type mismatch found when using generic data"), std::string::npos);
  EXPECT_EQ(ZQGetSDValue(obj, "N"), "1");
}

TEST(TagDataCore, OtherSetTagsAreSeparate) {
  ZQTagData obj;
  ZQSetSDData(obj, "K", "sd");
  // The same key under another set tag name is kept in a separate store.
  EXPECT_TRUE(ZQSetTagDataValue(obj, "K", "pdb", std::string("PDBTagData")));
  EXPECT_EQ(ZQGetTagDataValue(obj, "K", std::string("PDBTagData")), "pdb");
  EXPECT_EQ(ZQGetSDValue(obj, "K"), "sd");
  EXPECT_TRUE(ZQHasTagDataKey(obj, "K", std::string("PDBTagData")));
  EXPECT_TRUE(ZQHasTagDataSets(obj, std::string("PDBTagData")));
  // After its only key is deleted, the other tag reports no sets, and the SD data is left
  // untouched.
  ZQDeleteTagDataKey(obj, "K", std::string("PDBTagData"));
  EXPECT_FALSE(ZQHasTagDataSets(obj, std::string("PDBTagData")));
  EXPECT_TRUE(ZQHasSDData(obj));
  EXPECT_TRUE(obj.IsA(ZQSystem::ZQTypeIdOf<ZQTagData>()));
  EXPECT_TRUE(obj.IsA(ZQSystem::ZQTypeIdOf<ZQSystem::ZQBase>()));
  EXPECT_FALSE(obj.IsA(ZQSystem::ZQTypeIdOf<ZQMolBase>()));
}

}  // namespace
}  // namespace ROVeza
