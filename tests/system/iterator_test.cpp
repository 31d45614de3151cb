/*
 * Tests the iterator family over a fixture of six nodes valued 1 to 6. It covers position
 * iterators over vectors, arrays and deques, predicate filters, concatenations, holders that own
 * an iterator, value and cache iterators, the empty iterator, and a one-pass iterator that reads
 * molecules from a stream. Walk collects values from the current position to the end, so each test
 * first steers the position and then reads the rest. Death tests check which misuses end the
 * process with exit code 1.
 */
#include "system/iterator.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "system/error_handler.h"
#include "system/increment_iterator.h"

namespace ZQSystem {
namespace {

// The deleted flag is read through IsDeleted. The uncompressed-iterator test relies on it to skip
// records.
struct Node {
  int value = 0;
  bool deleted = false;
  bool IsDeleted() const { return deleted; }
};

// The values an iterator yields from its current position onwards.
template <class T>
std::vector<int> Walk(ZQIterBase<T>& it) {
  // Walk advances the iterator it is given, so afterwards that iterator is invalid and must be
  // repositioned before reuse.
  std::vector<int> out;
  for (; it.IsValid(); ++it) out.push_back(it->value);
  return out;
}

// AcceptAll passes every node. It shows that a null entry, not the predicate, ends the walk.
class AcceptAll : public ZQUnaryPredicate<Node> {
 public:
  bool operator()(const Node&) const override { return true; }
  AcceptAll* CreateCopy() const override { return new AcceptAll; }
};
class Even : public ZQUnaryPredicate<Node> {
 public:
  bool operator()(const Node& n) const override { return n.value % 2 == 0; }
  Even* CreateCopy() const override { return new Even; }
};
class Alive : public ZQUnaryPredicate<Node> {
 public:
  bool operator()(const Node& n) const override { return !n.deleted; }
  Alive* CreateCopy() const override { return new Alive; }
};

// Every test gets fresh nodes, because some tests change the deleted flags or shrink ptrs.
class Nodes : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; ++i) store.push_back(Node{i + 1});
    for (Node& n : store) ptrs.push_back(&n);  // values 1..6
  }
  // A deque keeps element addresses fixed as nodes are appended, so the pointers in ptrs stay
  // valid.
  std::deque<Node> store;
  std::vector<Node*> ptrs;
};

TEST_F(Nodes, VectorPtrIterWalksAndBoundsItsPosition) {
  const std::vector<Node*> empty;
  // An empty vector gives an invalid iterator even after ToLast, and Target returns null instead
  // of failing.
  ZQVectorPtrIter<Node> none(&empty);
  EXPECT_FALSE(none.IsValid());
  none.ToLast();
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.Target(), nullptr);

  ZQVectorPtrIter<Node> it(&ptrs);
  EXPECT_EQ(Walk(it), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  it.ToFirst();
  --it;  // from 0 the position wraps: invalid
  EXPECT_FALSE(it.IsValid());
  it.ToLast();
  EXPECT_EQ(it->value, 6);
  // From 6, -= 2 reaches 4, Backward(3) reaches 1 and += 4 reaches 5.
  it -= 2;
  EXPECT_EQ(it->value, 4);
  it.Backward(3);
  EXPECT_EQ((*it).value, 1);
  it += 4;
  // The copy keeps position 5 while the original moves on to 6.
  std::unique_ptr<ZQIterBase<Node>> copy(it.CreateCopy());
  ++it;
  EXPECT_EQ(it->value, 6);
  EXPECT_EQ((*copy)->value, 5);
  // The container is read afresh at every step.
  ptrs.pop_back();
  // With the last pointer removed, the original's position 6 lies past the end of the shorter
  // vector.
  EXPECT_FALSE(it.IsValid());
}

TEST_F(Nodes, PtrArrayIter) {
  // Only the first three pointers are visible, so ToLast stops at 3.
  ZQPtrArrayIter<Node> it(ptrs.data(), 3);
  EXPECT_EQ(Walk(it), (std::vector<int>{1, 2, 3}));
  it.ToLast();
  EXPECT_EQ(it->value, 3);
  // A null array is never valid, whatever count is given.
  ZQPtrArrayIter<Node> none(nullptr, 3);
  EXPECT_FALSE(none.IsValid());
}

TEST_F(Nodes, PredVectorPtrIterStopsAtNullAndRetestsThePredicate) {
  std::vector<Node*> withNull = {ptrs[0], nullptr, ptrs[1]};
  // The walk ends at the null entry, although the accepting predicate would pass the element after
  // it.
  ZQPredVectorPtrIter<AcceptAll> all(AcceptAll(), &withNull);
  EXPECT_EQ(Walk(all), (std::vector<int>{1}));

  ZQPredVectorPtrIter<Even> even(Even(), &ptrs);
  // Construction moves straight to the first accepted element, skipping 1.
  EXPECT_EQ(even->value, 2);
  EXPECT_EQ(Walk(even), (std::vector<int>{2, 4, 6}));
  even.ToLast();
  EXPECT_EQ(even->value, 6);
  // From 6, -2 steps back over two accepted elements to 2, and -= -1 then steps forward to 4.
  even += -2;  // a negative count moves back here
  EXPECT_EQ(even->value, 2);
  even -= -1;
  EXPECT_EQ(even->value, 4);
  --even;
  --even;
  // Two steps back from 4 pass 2 and leave the start, so the iterator is invalid.
  EXPECT_FALSE(even.IsValid());
  even.ToFirst();
  EXPECT_EQ(even->value, 2);
  // The copy moves on its own; the original stays at 2.
  std::unique_ptr<ZQIterBase<Node>> copy(even.CreateCopy());
  ++*copy;
  EXPECT_EQ((*copy)->value, 4);
  EXPECT_EQ(even->value, 2);

  ZQPredVectorPtrIter<Alive> alive(Alive(), &ptrs);
  EXPECT_TRUE(alive.IsValid());
  ptrs[0]->deleted = true;
  EXPECT_FALSE(alive.IsValid());  // validity asks the predicate again
}

TEST_F(Nodes, ConcatIterJoinsParts) {
  const std::vector<Node*> empty;
  std::vector<Node*> xy = {ptrs[0], ptrs[1]};
  // The empty first part is skipped at once, so the first element is 1, taken from the second
  // part.
  ZQConcatIter<Node> cat(new ZQVectorPtrIter<Node>(&empty), new ZQVectorPtrIter<Node>(&xy));
  ASSERT_TRUE(cat.IsValid());
  EXPECT_EQ(cat->value, 1);
  ++cat;
  ++cat;
  EXPECT_FALSE(cat.IsValid());
  cat.ToLast();
  EXPECT_EQ(cat->value, 2);
  cat.ToFirst();
  EXPECT_EQ(cat->value, 1);
  cat += -1;  // a negative count moves forward here
  EXPECT_EQ(cat->value, 2);

  // Back from the first element of a part to the last of an earlier one.
  std::vector<Node*> ab = {ptrs[2], ptrs[3]};
  // Concat on a concatenation appends in place and returns the same object. The empty part still
  // counts, giving four parts.
  ZQIterBase<Node>* grown = cat.Concat(new ZQVectorPtrIter<Node>(&empty));
  EXPECT_EQ(grown, &cat);
  cat.Concat(new ZQVectorPtrIter<Node>(&ab));
  EXPECT_EQ(cat.PartCount(), 4u);
  cat.ToFirst();
  EXPECT_EQ(Walk(cat), (std::vector<int>{1, 2, 3, 4}));
  cat.ToLast();
  --cat;
  EXPECT_EQ(cat->value, 3);
  // From 3, the first element of ab, the step back crosses the empty third part and lands on 2,
  // the last element of xy.
  --cat;
  EXPECT_EQ(cat->value, 2);
  cat -= 1;
  EXPECT_EQ(cat->value, 1);
  // Before 1 there is only the empty first part, so the iterator leaves the start.
  --cat;
  EXPECT_FALSE(cat.IsValid());

  // The copy is repositioned on its own: Forward(3) from 1 crosses the empty part to reach 4,
  // while the original stays invalid.
  std::unique_ptr<ZQIterBase<Node>> copy(cat.CreateCopy());
  copy->ToFirst();
  copy->Forward(3);
  EXPECT_EQ((*copy)->value, 4);
  EXPECT_FALSE(cat.IsValid());
}

TEST_F(Nodes, ConcatOfAnotherKindMakesANewConcatenation) {
  std::vector<Node*> a = {ptrs[0]}, b = {ptrs[1]};
  ZQIterBase<Node>* first = new ZQVectorPtrIter<Node>(&a);
  // Concat on a plain vector iterator returns a new ZQConcatIter holding both iterators, not the
  // first iterator itself.
  std::unique_ptr<ZQIterBase<Node>> joined(first->Concat(new ZQVectorPtrIter<Node>(&b)));
  EXPECT_NE(joined.get(), first);
  EXPECT_NE(dynamic_cast<ZQConcatIter<Node>*>(joined.get()), nullptr);
  EXPECT_EQ(Walk(*joined), (std::vector<int>{1, 2}));
}

TEST_F(Nodes, PredIterCountsAcceptedElements) {
  // Counts given to Forward and Backward are counts of accepted elements, not of positions in the
  // wrapped vector.
  ZQPredIter<Even> it(Even(), new ZQVectorPtrIter<Node>(&ptrs));
  EXPECT_EQ(it->value, 2);
  it.Forward(0);
  EXPECT_EQ(it->value, 2);
  // From 2, Forward(2) passes 4 and reaches 6, and Backward(1) returns to 4.
  it.Forward(2);
  EXPECT_EQ(it->value, 6);
  it.Backward(1);
  EXPECT_EQ(it->value, 4);
  it.ToFirst();
  it += -2;  // a negative count moves forward here
  EXPECT_EQ(it->value, 6);
  it.ToFirst();
  it.Forward(3);  // only two accepted elements follow
  EXPECT_FALSE(it.IsValid());
  it.ToLast();
  EXPECT_EQ(it->value, 6);
  it.ToFirst();
  EXPECT_EQ(Walk(it), (std::vector<int>{2, 4, 6}));

  // With no inner iterator, the filter is never valid, and ++ and ToFirst are accepted without
  // effect.
  ZQPredIter<Even> none(Even(), nullptr);
  EXPECT_FALSE(none.IsValid());
  ++none;
  none.ToFirst();
  EXPECT_FALSE(none.IsValid());
}

TEST_F(Nodes, HolderOwnsAndCopiesIndependently) {
  // Built from a predicate and an inner iterator, the holder filters like ZQPredIter and starts at
  // 2.
  ZQIterHolder<Node> a(Even(), new ZQVectorPtrIter<Node>(&ptrs));
  ZQIterHolder<Node> b;
  EXPECT_TRUE(b.AtEnd());
  // Assignment copies the held iterator, so moving b leaves a at 2.
  b = a;
  ++b;
  EXPECT_EQ(a->value, 2);
  EXPECT_EQ(b->value, 4);
  {
    // A copy-constructed holder moves independently as well, and its destruction leaves b at 4.
    ZQIterHolder<Node> c(b);
    ++c;
    EXPECT_EQ(c->value, 6);
  }
  EXPECT_EQ(b->value, 4);
  const ZQIterHolder<Node>& self = b;
  b = self;  // self-assignment changes nothing
  EXPECT_EQ(b->value, 4);
  // Reset replaces the held iterator, and Second stays null because no wrapper is recorded.
  b.Reset(new ZQEmptyIter<Node>);
  EXPECT_TRUE(b.AtEnd());
  EXPECT_EQ(b.Second(), nullptr);
}

TEST_F(Nodes, HolderSecondWordFollowsAWrapper) {
  ZQIterHolder<Node> h(new ZQVectorPtrIter<Node>(&ptrs));
  EXPECT_EQ(h.Second(), nullptr);
  // Wrap the held iterator: the wrapper takes it over.
  ZQIterBase<Node>* inner = h.Release();
  EXPECT_EQ(h.Get(), nullptr);
  auto* wrapper = new ZQPredIter<Even>(Even(), inner);
  // HoldWrapper records the wrapper both as the held iterator and in the second word.
  h.HoldWrapper(wrapper);
  EXPECT_EQ(h.Get(), wrapper);
  EXPECT_EQ(h.Second(), wrapper);
  EXPECT_EQ(h->value, 2);
  // A copy of such a holder records its own copy in its second word.
  ZQIterHolder<Node> copy;
  // The assigned holder holds a copy of the wrapper, and its second word names that copy, not the
  // source's wrapper. Assigning a plain holder clears the second word again.
  copy = h;
  EXPECT_NE(copy.Get(), wrapper);
  EXPECT_EQ(copy.Second(), copy.Get());
  ZQIterHolder<Node> plain(new ZQEmptyIter<Node>);
  copy = plain;
  EXPECT_EQ(copy.Second(), nullptr);
}

struct Base {
  int value = 0;
  virtual ~Base() = default;
};
struct Derived : Base {};

TEST(DerefPtrIter, MapsEachElement) {
  std::deque<Derived> store(3);
  std::vector<Base*> v;
  for (int i = 0; i < 3; ++i) {
    store[i].value = 10 + i;
    v.push_back(&store[i]);
  }
  // Cast turns each Base pointer from the inner iterator into a Derived pointer, so the outer
  // iterator yields Derived elements.
  ZQDerefPtrIter<Cast<Base*, Derived*>> it(Cast<Base*, Derived*>(), new ZQVectorPtrIter<Base>(&v));
  Derived* first = it.Target();
  EXPECT_EQ(first, &store[0]);
  it.ToLast();
  EXPECT_EQ(it->value, 12);
  it -= 1;
  EXPECT_EQ((*it).value, 11);
  std::unique_ptr<ZQIterBase<Derived>> copy(it.CreateCopy());
  ++it;
  ++it;
  EXPECT_FALSE(it.IsValid());
  // The copy made at 11 is unaffected by the original running off the end.
  EXPECT_EQ((*copy)->value, 11);
}

TEST(ValueIterators, CacheVectorOwnedDequeAndCompressedKinds) {
  std::vector<Node> values = {Node{1}, Node{2}, Node{3}};
  // Elements are walked in place, so Target is an address inside values.
  ZQVectorIter<Node> vi(&values);
  EXPECT_EQ(Walk(vi), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(vi.ToFirst().Target(), &values[0]);

  ZQCacheIter<Node> cache(values);
  values[0].value = 99;  // the cache holds copies
  EXPECT_EQ(Walk(cache), (std::vector<int>{1, 2, 3}));

  auto* owned = new std::vector<Node>(values);
  // The copy was made while values[0] was 99; the change to 7 made through owned is seen only by
  // vc.
  ZQVectorCacheIter<Node> vc(owned, true);
  std::unique_ptr<ZQIterBase<Node>> vcCopy(vc.CreateCopy());
  (*owned)[0].value = 7;
  EXPECT_EQ((*vcCopy)->value, 99);  // the copy has its own values
  EXPECT_EQ(vc->value, 7);

  // The copy points at distinct nodes that carry the same values.
  ZQVectorOwnedPtrIter<Node> op(std::vector<Node*>{new Node{4}, new Node{5}});
  std::unique_ptr<ZQIterBase<Node>> opCopy(op.CreateCopy());
  EXPECT_NE(opCopy->Target(), op.Target());
  EXPECT_EQ(Walk(*opCopy), (std::vector<int>{4, 5}));

  std::deque<Node> dstore = {Node{8}, Node{9}};
  std::deque<Node*> d = {&dstore[0], &dstore[1]};
  ZQDequePtrIter<Node> di(&d);
  EXPECT_EQ(Walk(di), (std::vector<int>{8, 9}));

  // ToLast reaches the last element in place.
  ZQCompressedIter<Node, Node> ci(&values);
  ci.ToLast();
  EXPECT_EQ(ci.Target(), &values[2]);

  std::vector<Node> recs = {Node{1}, Node{2, true}, Node{3}, Node{4, true}};
  // Records 2 and 4 are deleted, and the entry after the null one points back at the first record.
  std::vector<Node*> rp = {&recs[0], &recs[1], &recs[2], &recs[3], nullptr, &recs[0]};
  ZQUnCompressedIter<Node, Node> ui(&rp);
  EXPECT_EQ(Walk(ui), (std::vector<int>{1, 3}));  // deleted skipped, null ends
  ui.ToLast();
  EXPECT_EQ(ui->value, 1);  // the entry after the null one
  rp.pop_back();
  rp.pop_back();
  // With the last two entries gone, ToLast skips the deleted 4 and lands on 3.
  ui.ToLast();
  EXPECT_EQ(ui->value, 3);
}

TEST(ValueIterators, PlainValues) {
  std::vector<float> f = {1.5f, 2.5f};
  // With const float as the element type, dereferencing yields the stored value directly.
  ZQVectorIter<const float> fi(&f);
  EXPECT_EQ(*fi, 1.5f);
  fi.ToLast();
  EXPECT_EQ(*fi, 2.5f);
  // AtEnd turns true once 3 and 4 have been read.
  ZQIterHolder<const int> ints(new ZQVectorCacheIter<const int>(new std::vector<int>{3, 4}, true));
  std::vector<int> seen;
  for (; !ints.AtEnd(); ++ints) seen.push_back(*ints);
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(EmptyIter, WalksNothing) {
  ZQEmptyIter<Node> it;
  EXPECT_FALSE(it.IsValid());
  // Moves of any kind leave the empty iterator invalid without any message.
  ++it;
  it += 5;
  it.ToLast();
  EXPECT_FALSE(it.IsValid());
  std::unique_ptr<ZQIterBase<Node>> copy(it.CreateCopy());
  EXPECT_FALSE(copy->IsValid());
}

TEST(EmptyIterDeathTest, DereferenceIsAnError) {
  // The threadsafe style runs each death statement in a fresh process, so the error-handler
  // setting changed inside one does not reach the tests after it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ZQEmptyIter<Node> it;
  EXPECT_EXIT((void)*it, ::testing::ExitedWithCode(1), "Fatal: Dereferencing empty iterator");
  EXPECT_EXIT((void)it.Target(), ::testing::ExitedWithCode(1), "Fatal: Dereferencing empty iterator");
  // With errors not fatal, -> yields no element; * has none to refer to and
  // still ends the process.
  EXPECT_EXIT(
      {
        ZQGlobalErrorHandler.SetErrorsFatal(false);
        (void)*it;
      },
      ::testing::ExitedWithCode(1), "Warning: Dereferencing empty iterator\nFatal: Dereferencing empty iterator");
}

TEST(EmptyIter, MemberAccessWithErrorsNotFatalYieldsNull) {
  ZQEmptyIter<Node> it;
  // The error setting is global, so it is restored to fatal before the checks run, whatever they
  // find.
  ZQGlobalErrorHandler.SetErrorsFatal(false);
  ::testing::internal::CaptureStderr();
  Node* target = it.Target();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ZQGlobalErrorHandler.SetErrorsFatal(true);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(err, "Warning: Dereferencing empty iterator\n");
}

// A stand-in for the molecule-stream layer: a stream of fake molecules.
struct FakeMol {
  int atoms = 0;
  std::string title;
};
struct FakeStream {
  std::deque<FakeMol> records;
  unsigned format = 1;
  bool bufferHasBytes = false;
  bool atEnd = false;
  // State reports format, bufferHasBytes, atEnd and queued; reads counts every call to Read.
  unsigned queued = 0;
  int reads = 0;
};
// Supplies the stream and molecule types, the prototype and the static functions that
// ZQIncrementPtrIter is instantiated with.
struct NextFake {
  using Stream = FakeStream;
  using Molecule = FakeMol;
  using Element = FakeMol;

  FakeStream* stream;
  FakeMol prototype;

  Stream* GetStream() const { return stream; }
  const Molecule& GetPrototype() const { return prototype; }
  // Read clears the molecule and takes the next record, if any. It marks the stream at end once no
  // records remain, and succeeds only for a molecule with atoms, so an exhausted stream yields an
  // empty molecule and false.
  static bool Read(Stream& s, Molecule& m) {
    ++s.reads;
    m = FakeMol{};
    if (!s.records.empty()) {
      m = s.records.front();
      s.records.pop_front();
    }
    s.atEnd = s.records.empty();
    return m.atoms > 0;
  }
  static bool HasAtoms(const Molecule& m) { return m.atoms > 0; }
  static ZQMolStreamState State(const Stream& s) { return {s.format, s.bufferHasBytes, s.atEnd, s.queued}; }
};

TEST(IncrementPtrIter, ReadsOneMoleculePerStep) {
  FakeStream s;
  s.records = {FakeMol{3, "a"}, FakeMol{5, "b"}};
  NextFake next{&s, FakeMol{0, "prototype"}};
  ZQIncrementPtrIter<NextFake> it(next);
  ASSERT_TRUE(it.IsValid());
  // Construction reads the first molecule at once.
  EXPECT_EQ(s.reads, 1);
  FakeMol* first = it.Target();
  EXPECT_EQ(first->title, "a");
  ++it;
  EXPECT_EQ(it.Target(), first);  // the same embedded molecule, refilled
  EXPECT_EQ(it->title, "b");
  it += 0;
  it -= 0;
  // += 0 and -= 0 read nothing, so there are still only two reads.
  EXPECT_EQ(s.reads, 2);
  ++it;
  EXPECT_FALSE(it.IsValid());
  // Once the records are exhausted, Target is null.
  EXPECT_EQ(it.Target(), nullptr);
  EXPECT_EQ(next.prototype.title, "prototype");

  std::unique_ptr<ZQIterBase<FakeMol>> joined(
      (new ZQIncrementPtrIter<NextFake>(next))->Concat(new ZQEmptyIter<FakeMol>));
  EXPECT_NE(dynamic_cast<ZQConcatIter<FakeMol>*>(joined.get()), nullptr);
}

TEST(IncrementPtrIter, EmptyAndUnfinishedStreams) {
  FakeStream s;
  NextFake next{&s, FakeMol{}};
  ZQIncrementPtrIter<NextFake> empty(next);
  // With no records, the first read fails and the stream is at end, so the iterator is invalid.
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.Target(), nullptr);

  // No molecule read, but the stream says more may follow.
  FakeStream more;
  // The first record has no atoms, so the first read gives no molecule. One record is left, so
  // atEnd is false.
  more.records = {FakeMol{0, "unreadable"}, FakeMol{2, "next"}};
  NextFake moreNext{&more, FakeMol{}};
  ZQIncrementPtrIter<NextFake> pending(moreNext);
  EXPECT_EQ(pending.Target(), nullptr);
  EXPECT_TRUE(pending.IsValid());  // not at end
  more.atEnd = true;
  // Once the stream is at end, validity follows the stream state: a queued count makes the
  // iterator valid again, until the format is cleared.
  EXPECT_FALSE(pending.IsValid());
  more.queued = 1;
  EXPECT_TRUE(pending.IsValid());
  more.format = 0;  // a stream without a format has nothing more
  EXPECT_FALSE(pending.IsValid());

  NextFake noStream{nullptr, FakeMol{}};
  ZQIncrementPtrIter<NextFake> none(noStream);
  // Without a stream the iterator is never valid.
  EXPECT_FALSE(none.IsValid());
}

TEST(IncrementPtrIterDeathTest, RefusesEveryOtherMove) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakeStream s;
  s.records = {FakeMol{1, "a"}, FakeMol{1, "b"}};
  NextFake next{&s, FakeMol{}};
  ZQIncrementPtrIter<NextFake> it(next);
  const auto code = ::testing::ExitedWithCode(1);
  // Every move other than a forward step, and any copy, ends the process with exit code 1.
  EXPECT_EXIT(--it, code, "Fatal: Can't decrement an increment iterator.");
  EXPECT_EXIT(it.Backward(1), code, "Fatal: Can't decrement an increment iterator.");
  // += -1 is a backward move and is refused like --.
  EXPECT_EXIT(it += -1, code, "Fatal: Can't decrement an increment iterator.");
  EXPECT_EXIT(it -= 1, code, "Fatal: Can't decrement an increment iterator.");
  EXPECT_EXIT(it.ToFirst(), code, "Fatal: Rewind increment iterator not implemented.");
  EXPECT_EXIT(it.ToLast(), code, "Fatal: Forward to end terminates increment iterator.");
  EXPECT_EXIT(delete it.CreateCopy(), code, "Fatal: Can't copy an increment iterator.");
}

}  // namespace
}  // namespace ZQSystem
