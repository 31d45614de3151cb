/*
 * Tests the predicate and function objects. ZQAnd asks its second part only when the first
 * accepts, and its copies keep their own parts. ZQHasIdx matches a single index, NotDeleted
 * rejects deleted items, and Cast turns a base pointer into a derived one. Item supplies only the
 * GetIdx and IsDeleted members these predicates call, and Counting records how often it is asked.
 */
#include "system/function.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZQSystem {
namespace {

struct Item {
  unsigned idx = 0;
  bool deleted = false;
  unsigned GetIdx() const { return idx; }
  bool IsDeleted() const { return deleted; }
};
struct DerivedItem : Item {};

// Counts its calls through a counter it shares with its copies.
class Counting : public ZQUnaryPredicate<Item> {
 public:
  Counting(bool answer, int* calls) : answer_(answer), calls_(calls) {}
  // The counter can be incremented inside a const operator because only the pointer member is
  // const, not the int it points to.
  bool operator()(const Item&) const override {
    ++*calls_;
    return answer_;
  }
  // Copies keep the same calls_ pointer, so calls made through a copy held inside ZQAnd still
  // reach the test's int.
  Counting* CreateCopy() const override { return new Counting(*this); }

 private:
  bool answer_;
  int* calls_;
};

TEST(ZQAnd, SecondIsAskedOnlyWhenTheFirstAccepts) {
  int firstCalls = 0, secondCalls = 0;
  const Item x;
  {
    ZQAnd<Item> both(Counting(false, &firstCalls), Counting(true, &secondCalls));
    EXPECT_FALSE(both(x));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
  }
  ZQAnd<Item> accept(Counting(true, &firstCalls), Counting(true, &secondCalls));
  EXPECT_TRUE(accept(x));
  EXPECT_EQ(secondCalls, 1);
  ZQAnd<Item> reject(Counting(true, &firstCalls), Counting(false, &secondCalls));
  EXPECT_FALSE(reject(x));
}

TEST(ZQAnd, CopyOutlivesTheOriginals) {
  std::unique_ptr<ZQUnaryPredicate<Item>> copy;
  {
    ZQHasIdx<Item> five(5);
    NotDeleted<Item> alive;
    ZQAnd<Item> both(alive, five);
    // both and its parts are destroyed at the end of this block, so the later checks pass only if
    // the copy holds parts of its own.
    copy.reset(both.CreateCopy());
  }
  Item a{5, false}, b{5, true}, c{4, false};
  EXPECT_TRUE((*copy)(a));
  EXPECT_FALSE((*copy)(b));
  EXPECT_FALSE((*copy)(c));
}

TEST(Predicates, HasIdxNotDeletedAndCast) {
  ZQHasIdx<Item> five(5);
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(five(Item{i, false}), i == 5) << i;
  std::unique_ptr<ZQUnaryPredicate<Item>> fiveCopy(five.CreateCopy());
  EXPECT_TRUE((*fiveCopy)(Item{5, false}));

  Item item{1, false};
  NotDeleted<Item> alive;
  EXPECT_TRUE(alive(item));
  item.deleted = true;
  EXPECT_FALSE(alive(item));

  DerivedItem d;
  Item* base = &d;
  Cast<Item*, DerivedItem*> cast;
  EXPECT_EQ(cast(base), &d);
  std::unique_ptr<ZQUnaryFunction<Item*, DerivedItem*>> castCopy(cast.CreateCopy());
  EXPECT_EQ((*castCopy)(base), &d);
}

}  // namespace
}  // namespace ZQSystem
