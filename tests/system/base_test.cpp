#include "system/base.h"
#include "system/generic_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZQSystem {
namespace {

using systest::Thing;

// An entry that counts how many of its kind are alive and names itself by
// a number, so that copies can be told apart from originals.
class Marked : public ZQBaseData {
 public:
  Marked(int tag, int mark) : ZQBaseData(tag), mark_(mark) { ++live; }
  Marked(const Marked& o) : ZQBaseData(o), mark_(o.mark_) { ++live; }
  ~Marked() override { --live; }
  int TypeId() const override { return ZQTypeIdOf<Marked>(); }
  unsigned Size() const override { return 1; }
  Marked* CreateCopy() const override { return new Marked(*this); }
  int mark() const { return mark_; }
  static inline int live = 0;

 private:
  int mark_;
};

// (tag, mark) of every entry, in order.
std::vector<std::pair<int, int>> Entries(const ZQBase& obj) {
  std::vector<std::pair<int, int>> out;
  ZQIterHolder<ZQBaseData> it(obj.GetDataIter());
  for (; !it.AtEnd(); ++it) out.emplace_back(it->GetTag(), static_cast<const Marked&>(*it).mark());
  return out;
}
using Pairs = std::vector<std::pair<int, int>>;

class GenericData : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(Marked::live, 0); }
};

TEST_F(GenericData, NewObjectHasNoTableAndReadsMakeNone) {
  Thing t;
  const int counterBefore = *ZQTagCounter();
  EXPECT_FALSE(t.HasData(5));
  EXPECT_FALSE(t.HasAnyData());
  EXPECT_FALSE(t.DeleteData(5));
  EXPECT_FALSE(t.HasData("GenericData.never"));
  EXPECT_FALSE(t.DeleteData("GenericData.never"));
  EXPECT_EQ(*ZQTagCounter(), counterBefore);  // the names were not even resolved
  ZQIterHolder<ZQBaseData> all(t.GetDataIter()), byTag(t.GetDataIter(5));
  EXPECT_TRUE(all.AtEnd());
  EXPECT_TRUE(byTag.AtEnd());
  t.Clear();
  // Copies of an object without a table have none either.
  Thing copy(t);
  EXPECT_FALSE(copy.HasAnyData());
}

TEST_F(GenericData, AddKeepsDuplicatesSetReplacesTheFirstDeleteRemovesAll) {
  Thing t;
  const Marked a(5, 1), b(5, 2), c(7, 3), d(5, 4);
  EXPECT_TRUE(t.AddData(a));
  EXPECT_TRUE(t.AddData(c));
  EXPECT_TRUE(t.AddData(b));
  EXPECT_EQ(Entries(t), (Pairs{{5, 1}, {7, 3}, {5, 2}}));
  EXPECT_TRUE(t.SetData(d));
  EXPECT_EQ(Entries(t), (Pairs{{5, 4}, {7, 3}, {5, 2}}));
  EXPECT_TRUE(t.SetData(Marked(9, 5)));
  EXPECT_EQ(Entries(t), (Pairs{{5, 4}, {7, 3}, {5, 2}, {9, 5}}));
  EXPECT_TRUE(t.HasData(7));
  EXPECT_TRUE(t.DeleteData(5));
  EXPECT_EQ(Entries(t), (Pairs{{7, 3}, {9, 5}}));
  EXPECT_FALSE(t.DeleteData(5));
  EXPECT_EQ(Marked::live, 4 + 2);  // the caller's four and the object's two
}

TEST_F(GenericData, SetReplacesAnEntryOfAnotherType) {
  Thing t;
  t.AddData<int>(5, 3);
  EXPECT_TRUE(t.SetData(Marked(5, 1)));
  EXPECT_EQ(Entries(t), (Pairs{{5, 1}}));
}

TEST_F(GenericData, IteratorByTagVisitsMatchingEntriesOfTheLiveTable) {
  Thing t;
  t.AddData(Marked(5, 1));
  t.AddData(Marked(7, 2));
  t.AddData(Marked(5, 3));
  std::vector<int> marks;
  for (ZQIterHolder<ZQBaseData> it(t.GetDataIter(5)); !it.AtEnd(); ++it)
    marks.push_back(static_cast<Marked&>(*it).mark());
  EXPECT_EQ(marks, (std::vector<int>{1, 3}));

  ZQIterHolder<ZQBaseData> live(t.GetDataIter(9));
  EXPECT_TRUE(live.AtEnd());
  t.AddData(Marked(9, 4));
  live.ToFirst();
  EXPECT_FALSE(live.AtEnd());  // no snapshot: the new entry is found
}

TEST_F(GenericData, CopyAssignAndAppend) {
  Thing t;
  t.AddData(Marked(1, 1));
  t.AddData(Marked(2, 2));

  Thing copy(t);
  EXPECT_EQ(Entries(copy), Entries(t));

  Thing other;
  other.AddData(Marked(3, 3));
  other = t;
  EXPECT_EQ(Entries(other), (Pairs{{1, 1}, {2, 2}}));
  const Thing& self = other;
  other = self;  // self-assignment changes nothing
  EXPECT_EQ(Entries(other), (Pairs{{1, 1}, {2, 2}}));

  // Assigning an object without data empties the table and keeps it.
  Thing blank;
  other = blank;
  EXPECT_FALSE(other.HasAnyData());
  Thing fromEmptyTable(other);  // an empty table is copied as a table
  fromEmptyTable.AppendData(t);
  EXPECT_EQ(Entries(fromEmptyTable), Entries(t));

  t.AppendData(t);
  EXPECT_EQ(Entries(t), (Pairs{{1, 1}, {2, 2}, {1, 1}, {2, 2}}));
  blank.AppendData(t);
  EXPECT_EQ(Entries(blank), Entries(t));
  t.AppendData(Thing());
  EXPECT_EQ(Entries(t).size(), 4u);

  t.Clear();
  EXPECT_FALSE(t.HasAnyData());
}

TEST_F(GenericData, DestructionDeletesEveryEntryOnce) {
  {
    Thing t;
    for (int i = 0; i < 10; ++i) t.AddData(Marked(i % 3, i));
    std::unique_ptr<ZQBase> copy(t.CreateCopy());
    EXPECT_EQ(Marked::live, 20);
  }
  EXPECT_EQ(Marked::live, 0);  // checked again by the fixture and by LeakSanitizer
}

TEST(EqualTag, MatchesItsTag) {
  ZQEqualTag five(5);
  std::unique_ptr<ZQEqualTag> copy(five.CreateCopy());
  EXPECT_TRUE((*copy)(Marked(5, 0)));
  EXPECT_FALSE(five(Marked(6, 0)));
}

}  // namespace
}  // namespace ZQSystem
