// Iterators and orderings of the interface layer: the container iterator
// with its fixed count and end behaviour, the sorted iterator, holder
// sorting and the two orderings.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/interface/interface_orderings.h"
#include "system/interface/numeric_parameters.h"
#include "system/interface/sorted_iter.h"
#include "system/interface/stl_iter.h"
#include "system/interface/string_parameter.h"

using namespace ZQSystem;

namespace {

using TextIter = ZQSTLIter<ConstIterGuts<std::vector<std::string>>>;

// Parameters owned by a test, with the pointer vector an interface keeps.
struct Params {
  // owned keeps the parameters alive for the test; list holds raw pointers to them, in the order
  // they were added.
  std::vector<std::unique_ptr<ZQStringParameter>> owned;
  std::vector<ZQParameter*> list;

  // keyless defaults to 0 and brief to empty, so tests give only what they compare.
  ZQParameter& Add(const std::string& name, int order, unsigned keyless = 0,
                   const std::string& brief = "") {
    owned.push_back(std::make_unique<ZQStringParameter>());
    ZQParameter& p = *owned.back();
    p.SetName(name);
    p.SetOrder(order);
    p.SetKeyless(keyless);
    p.SetBrief(brief);
    list.push_back(&p);
    return p;
  }
  ZQIterBase<ZQParameter>* Iter() const {
    // Returns a new heap iterator that turns each stored pointer into a parameter reference. The
    // caller takes ownership, either through a unique_ptr, a holder or SetSource.
    return new ZQSTLIter<DerefIterGuts<std::vector<ZQParameter*>>>(&list);
  }
};

template <class T>
std::vector<std::string> Briefs(ZQIterBase<T>& iter) {
  std::vector<std::string> out;
  for (; iter.IsValid(); ++iter) out.push_back(iter->GetBrief());
  return out;
}

template <class T>
std::vector<std::string> Names(ZQIterBase<T>& iter) {
  std::vector<std::string> out;
  for (; iter.IsValid(); ++iter) out.push_back(iter->GetName());
  return out;
}

}  // namespace

// An empty container and a null container both give an iterator that is never valid, whatever it
// is moved to.
TEST(STLIter, EmptyContainer) {
  std::vector<std::string> empty;
  TextIter iter(&empty);
  EXPECT_FALSE(iter.IsValid());
  EXPECT_FALSE(iter.ToFirst().IsValid());
  EXPECT_FALSE(iter.ToLast().IsValid());
  TextIter none(nullptr);
  EXPECT_FALSE(none.IsValid());
}

TEST(STLIter, SteppingPastEitherEndKeepsThePosition) {
  std::vector<std::string> texts = {"a", "b", "c"};
  TextIter iter(&texts);
  EXPECT_EQ(*iter, "a");
  ++iter;
  ++iter;
  EXPECT_EQ(*iter, "c");
  ++iter;
  EXPECT_FALSE(iter.IsValid());
  EXPECT_EQ(*iter, "c");  // still on the last element
  ++iter;
  // Two steps past the end need two steps back: after the second ++ a single -- still leaves it
  // invalid. The position stays on "c" throughout.
  --iter;
  EXPECT_FALSE(iter.IsValid());
  --iter;
  ASSERT_TRUE(iter.IsValid());
  EXPECT_EQ(*iter, "c");

  iter.ToFirst();
  --iter;
  EXPECT_FALSE(iter.IsValid());
  EXPECT_EQ(*iter, "a");
  ++iter;
  ASSERT_TRUE(iter.IsValid());
  EXPECT_EQ(*iter, "a");

  // Counted moves are single steps.
  iter += 5;
  EXPECT_FALSE(iter.IsValid());
  EXPECT_EQ(*iter, "c");
  // From "a", += 5 goes to "b", to "c" and three steps past it. Backward(4) retraces those three
  // and one more, landing on index 1.
  iter.Backward(4);
  EXPECT_EQ(iter.Index(), 1u);
  EXPECT_EQ(*iter, "b");
  // Subtracting a negative count moves forward.
  iter -= -1;
  EXPECT_EQ(*iter, "c");
  // From "c", three steps back pass "b" and "a" and go one before the start, where dereferencing
  // still gives "a".
  iter.Backward(3);
  EXPECT_FALSE(iter.IsValid());
  EXPECT_EQ(*iter, "a");
  iter.Forward(2);
  EXPECT_EQ(*iter, "b");
  iter.ToLast();
  EXPECT_EQ(*iter, "c");

  // The copy keeps its own position: moving the original afterwards leaves the copy on "c".
  std::unique_ptr<ZQIterBase<const std::string>> copy(iter.CreateCopy());
  --iter;
  EXPECT_EQ(**copy, "c");
}

TEST(STLIter, CountIsFixedAtCreation) {
  std::vector<std::string> texts = {"a", "b"};
  texts.reserve(2);
  TextIter iter(&texts);
  texts.push_back("later");  // may reallocate: the iterator reads by index
  std::vector<std::string> seen;
  for (iter.ToFirst(); iter.IsValid(); ++iter) seen.push_back(*iter);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  iter.ToLast();
  EXPECT_EQ(*iter, "b");

  // A container that shrank is never read outside its elements.
  texts.resize(1);
  // After the container shrank to one element, stepping and ToLast both stay within the one
  // element that remains.
  iter.ToFirst();
  ++iter;
  EXPECT_FALSE(iter.IsValid());
  iter.ToLast();
  EXPECT_EQ(*iter, "a");
  texts.clear();
  EXPECT_FALSE(iter.ToFirst().IsValid());
  // Dereferencing once the container is empty ends the process with exit code 1.
  EXPECT_EXIT(*iter, testing::ExitedWithCode(1), "Dereferencing empty iterator");
}

TEST(STLIter, ChangeCounterStopsStaleIterators) {
  std::vector<std::string> texts = {"a", "b"};
  std::uint32_t changes = 4;
  // The iterator records the counter's value 4 at creation; a copy watches the same counter and
  // keeps that recorded value.
  TextIter iter(&texts, &changes);
  EXPECT_TRUE(iter.IsValid());
  std::unique_ptr<ZQIterBase<const std::string>> copy(iter.CreateCopy());
  changes = 5;
  EXPECT_EXIT(iter.IsValid(), testing::ExitedWithCode(1),
              "Fatal: Iterator used after its list changed");
  // The copy fails as well, because it was made before the counter changed.
  EXPECT_EXIT(**copy, testing::ExitedWithCode(1), "Fatal: Iterator used after its list changed");
  // A new iterator records the current value 5, so it keeps working.
  TextIter fresh(&texts, &changes);
  EXPECT_EQ(*++fresh, "b");
}

TEST(SortedIter, ChangeCounterStopsStaleItems) {
  Params params;
  params.Add("-b", 0);
  params.Add("-a", 0);
  std::uint32_t changes = 0;
  ZQSortedIter<ZQParameter> sorted(SortItfStuff<ZQParameter>{});
  // The counter must be watched before SetSource, which collects the items and records the
  // counter's value.
  sorted.WatchChanges(&changes);
  sorted.SetSource(params.Iter());
  EXPECT_EQ(sorted->GetName(), "-a");
  ++changes;
  EXPECT_EXIT(sorted.IsValid(), testing::ExitedWithCode(1), "Iterator used after its list changed");
  sorted.SetSource(params.Iter());  // collected afresh
  EXPECT_EQ(sorted->GetName(), "-a");
}

TEST(STLIter, ConcatenatesWithTheFrameworkIterator) {
  std::vector<std::string> first = {"a"};
  std::vector<std::string> second = {"b", "c"};
  // The concatenated iterator visits the first container and then the second; the holder owns it.
  ZQIterHolder<const std::string> both((new TextIter(&first))->Concat(new TextIter(&second)));
  std::vector<std::string> seen;
  for (; both.IsValid(); ++both) seen.push_back(*both);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SortedIter, OrdersByOrderThenNameStably) {
  Params params;
  params.Add("-c", 3, 0, "three");
  params.Add("-a", 1, 0, "one");
  params.Add("-b", 2, 0, "two");
  params.Add("-x", 2, 0, "first x");
  params.Add("-x", 2, 0, "second x");
  params.Add("-B", 2, 0, "capital");
  ZQSortedIter<ZQParameter> sorted(SortItfStuff<ZQParameter>{});
  EXPECT_FALSE(sorted.IsValid());
  sorted.SetSource(params.Iter());
  // Ordered by order number, then by name: "-B" sorts before "-b", so names compare
  // case-sensitively with capitals first. The two "-x" items tie and keep their source order.
  EXPECT_EQ(Briefs(sorted),
            (std::vector<std::string>{"one", "capital", "two", "first x", "second x", "three"}));

  // Without a criterion: source order.
  ZQSortedIter<ZQParameter> plain(params.Iter());
  // A sorted iterator built without a criterion keeps the source order, duplicates included.
  EXPECT_EQ(Names(plain), (std::vector<std::string>{"-c", "-a", "-b", "-x", "-x", "-B"}));
}

TEST(SortedIter, EndsCopiesAndConcat) {
  Params params;
  params.Add("-c", 3);
  params.Add("-a", 1);
  params.Add("-b", 2);
  ZQSortedIter<ZQParameter> sorted(SortItfStuff<ZQParameter>{});
  sorted.SetSource(params.Iter());
  sorted.Forward(2);
  EXPECT_EQ(sorted->GetName(), "-c");
  std::unique_ptr<ZQIterBase<ZQParameter>> copy(sorted.CreateCopy());
  EXPECT_EQ((*copy)->GetName(), "-a");  // a copy starts at its first item

  ++sorted;
  EXPECT_FALSE(sorted.IsValid());
  --sorted;
  EXPECT_EQ(sorted->GetName(), "-c");
  sorted.ToFirst();
  --sorted;
  EXPECT_FALSE(sorted.IsValid());
  ++sorted;
  EXPECT_EQ(sorted->GetName(), "-a");
  sorted.ToLast();
  EXPECT_EQ(sorted->GetName(), "-c");

  // Concat extends the source without collecting: the new item shows only
  // in a copy (or after SetSource).
  Params more;
  more.Add("-0", 0);
  // Concat returns the iterator itself. The count stays 3, because the added item is not collected
  // until a copy or a new SetSource.
  EXPECT_EQ(sorted.Concat(more.Iter()), &sorted);
  EXPECT_EQ(sorted.Count(), 3u);
  std::unique_ptr<ZQIterBase<ZQParameter>> extended(sorted.CreateCopy());
  // The copy collects from the extended source, and "-0" with order 0 sorts first.
  EXPECT_EQ(Names(*extended), (std::vector<std::string>{"-0", "-a", "-b", "-c"}));

  ZQSortedIter<ZQParameter> empty(SortItfStuff<ZQParameter>{});
  empty.ToLast();
  EXPECT_FALSE(empty.IsValid());
}

TEST(SortedIter, ConstantParameters) {
  Params params;
  params.Add("-b", 0);
  params.Add("-a", 0);
  std::vector<const ZQParameter*> list(params.list.begin(), params.list.end());
  ZQSortedIter<const ZQParameter> sorted(SortItfStuff<const ZQParameter>{});
  // The constant variant reads a vector of pointers to constant parameters and sorts them the same
  // way.
  sorted.SetSource(new ZQSTLIter<ConstDerefIterGuts<std::vector<const ZQParameter*>>>(&list));
  EXPECT_EQ(Names(sorted), (std::vector<std::string>{"-a", "-b"}));
}

TEST(SortIterHolder, WrapsOnceAndTakesTheLastPredicate) {
  Params params;
  params.Add("-two", 0, 2, "k2");
  params.Add("-zero", 9, 0, "k0");
  params.Add("-one", 5, 1, "k1");
  ZQIterHolder<ZQParameter> holder(params.Iter());
  // KeylessSort orders by keyless number: 0, 1, 2, ignoring the order numbers 9, 5 and 0.
  ZQSortIterHolder(holder, KeylessSort{});
  ZQIterBase<ZQParameter>* wrapped = holder.Get();
  EXPECT_EQ(Names(*wrapped), (std::vector<std::string>{"-zero", "-one", "-two"}));
  // A second call reuses the same wrapper (the pointer is unchanged) and takes only the new
  // predicate, which orders by order number: 0, 5, 9.
  ZQSortIterHolder(holder, SortItfStuff<ZQParameter>{});
  EXPECT_EQ(holder.Get(), wrapped);
  EXPECT_EQ(Names(*holder.Get()), (std::vector<std::string>{"-two", "-one", "-zero"}));

  ZQIterHolder<ZQParameter> empty;
  // An empty holder stays empty instead of getting a wrapper.
  ZQSortIterHolder(empty, KeylessSort{});
  EXPECT_EQ(empty.Get(), nullptr);
}

TEST(StableSortPointers, LongListsKeepTiesInOrder) {
  // Above the 1022 items of stack space, with many ties.
  for (unsigned n : {0u, 1u, 2u, 3u, 1022u, 1023u, 5000u}) {
    SCOPED_TRACE(n);
    std::vector<std::pair<int, unsigned>> values(n);
    // The key (i*7919)%13 takes 13 values, so long lists have many ties; for example i=1 gives 2.
    // The index i is kept to check that ties stay in their input order.
    for (unsigned i = 0; i < n; ++i) values[i] = {static_cast<int>((i * 7919u) % 13u), i};
    std::vector<std::pair<int, unsigned>*> items;
    for (auto& v : values) items.push_back(&v);
    unsigned calls = 0;
    // The predicate gets the later item first and returns true when it must move before the
    // earlier one. The strict less-than keeps equal keys where they are.
    ZQStableSortPointers(items, [&](auto* later, auto* earlier) {
      ++calls;
      return later->first < earlier->first;
    });
    for (unsigned i = 1; i < n; ++i) {
      ASSERT_LE(items[i - 1]->first, items[i]->first);
      if (items[i - 1]->first == items[i]->first) {
        ASSERT_LT(items[i - 1]->second, items[i]->second);
      }
    }
    // Lists of zero or one item are sorted without a single comparison.
    if (n < 2) {
      EXPECT_EQ(calls, 0u);
    }
  }
}
