/*
 * Tests check typed entries kept by integer tag or by registered name. They cover setting in
 * place, refusing with a warning on a type clash, int and unsigned sharing entries, fixed defaults
 * when nothing is stored, and copied arrays and byte arrays. StderrOf captures standard error
 * around one call, so each test can compare the warning text exactly against kMismatch.
 */
#include "system/base_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/base.h"
#include "system/generic_object.h"

namespace ZQSystem {
namespace {

using systest::Thing;

constexpr char kMismatch[] = "Warning: data type mismatch found when using generic data\n";

// Runs f and returns what it wrote to standard error.
template <class F>
std::string StderrOf(F&& f) {
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

TEST(TypedData, SetCreatesThenOverwritesInPlace) {
  Thing t;
  EXPECT_TRUE(t.SetData(5, 1.5f));
  ZQIterHolder<ZQBaseData> it(t.GetDataIter(5));
  // The raw entry pointer is kept so the second SetData can be shown to reuse the entry rather
  // than replace it.
  const ZQBaseData* entry = it.Target();
  EXPECT_TRUE(t.SetData(5, 2.5f));
  EXPECT_EQ(*t.GetData<float>(5), 2.5f);
  it.ToFirst();
  EXPECT_EQ(it.Target(), entry);  // the same entry, changed in place
  EXPECT_EQ(entry->TypeId(), ZQTypeIdOf<float>());
  EXPECT_EQ(entry->Size(), 1u);

  EXPECT_TRUE(t.SetData(6, std::string("text")));
  EXPECT_EQ(*t.GetData<std::string>(6), "text");
  EXPECT_TRUE(t.SetData(7, true));
  EXPECT_TRUE(*t.GetData<bool>(7));
  EXPECT_TRUE(t.SetData(8, 2.25));
  EXPECT_EQ(*t.GetData<double>(8), 2.25);
}

TEST(TypedData, TypeMismatchWarnsAndRefuses) {
  Thing t;
  t.SetData(5, std::string("keep"));
  bool set = true;
  // A float set over a string entry is refused with the warning, not converted.
  EXPECT_EQ(StderrOf([&] { set = t.SetData(5, 1.0f); }), kMismatch);
  EXPECT_FALSE(set);
  EXPECT_EQ(*t.GetData<std::string>(5), "keep");
  const float* f = nullptr;
  EXPECT_EQ(StderrOf([&] { f = t.GetData<float>(5); }), kMismatch);
  // A wrong-type read returns a pointer to a zero default rather than null.
  EXPECT_EQ(*f, 0.0f);
  // An absent tag gives the default silently.
  EXPECT_EQ(StderrOf([&] { f = t.GetData<float>(99); }), "");
  EXPECT_EQ(*f, 0.0f);
}

TEST(TypedData, IntAndUnsignedShareEntries) {
  Thing t;
  t.SetData(1, 7u);
  t.SetData(2, -1);
  std::string err = StderrOf([&] {
    EXPECT_EQ(*t.GetData<int>(1), 7);
    // The int -1 read as unsigned gives its two's-complement bits, 0xFFFFFFFF, with no warning.
    EXPECT_EQ(*t.GetData<unsigned int>(2), 0xFFFFFFFFu);
    EXPECT_TRUE(t.SetData(1, -2));  // an int written over an unsigned entry
    EXPECT_TRUE(t.SetData(2, 5u));
  });
  EXPECT_EQ(err, "");
  // The int -2 written over entry 1 reads back as unsigned 0xFFFFFFFE, which is 2^32 minus 2.
  EXPECT_EQ(*t.GetData<unsigned int>(1), 0xFFFFFFFEu);
  EXPECT_EQ(*t.GetData<int>(2), 5);
}

TEST(TypedData, OnlyTheFirstEntryWithTheTagIsExamined) {
  Thing t;
  EXPECT_TRUE(t.AddData(3, 42));
  EXPECT_TRUE(t.AddData(3, std::string("second")));
  // AddData keeps both entries under tag 3, and reads look only at the first, so the string is
  // never reached.
  EXPECT_EQ(*t.GetData<int>(3), 42);
  const std::string* s = nullptr;
  EXPECT_EQ(StderrOf([&] { s = t.GetData<std::string>(3); }), kMismatch);
  EXPECT_EQ(*s, "");
}

TEST(TypedData, GettersWithoutATableReturnTheirFixedDefault) {
  Thing t;
  const bool* b1 = t.GetData<bool>(1);
  EXPECT_FALSE(*b1);
  // The default is one shared object per type, so two different tags give the same pointer.
  EXPECT_EQ(t.GetData<bool>(2), b1);
  EXPECT_FALSE(t.HasAnyData());
  EXPECT_EQ(*t.GetData<int>(1), 0);
  EXPECT_EQ(*t.GetData<double>(1), 0.0);
  EXPECT_EQ(*t.GetData<std::string>(1), "");
  EXPECT_EQ(*t.GetData<char*>(1), nullptr);

  const int before = *ZQTagCounter();
  const bool* byName = t.GetData<bool>("TypedData.unusedName");
  EXPECT_EQ(byName, b1);
  // Reading by an unknown name registers it as a new tag, raising the counter by one, yet creates
  // no table.
  EXPECT_EQ(*ZQTagCounter(), before + 1);  // the name was registered
  EXPECT_TRUE(ZQHasTag(std::string("TypedData.unusedName")));
  EXPECT_FALSE(t.HasAnyData());
}

TEST(TypedData, ByNameFormsUseTheRegisteredTag) {
  Thing t;
  EXPECT_TRUE(t.SetData("TypedData.flag", true));
  EXPECT_TRUE(t.SetData("TypedData.text", std::string("v")));
  EXPECT_TRUE(t.AddData("TypedData.count", 12));
  EXPECT_TRUE(t.AddData("TypedData.ratio", 0.5f));
  EXPECT_TRUE(*t.GetData<bool>(ZQGetTag("TypedData.flag")));
  EXPECT_EQ(*t.GetData<std::string>("TypedData.text"), "v");
  EXPECT_EQ(*t.GetData<int>("TypedData.count"), 12);
  EXPECT_EQ(*t.GetData<float>(ZQGetTag("TypedData.ratio")), 0.5f);
  EXPECT_TRUE(t.HasData("TypedData.count"));
  EXPECT_TRUE(t.DeleteData("TypedData.count"));
  EXPECT_FALSE(t.HasData("TypedData.count"));
}

TEST(TypedData, ArraysKeepTheirOwnCopy) {
  Thing t;
  int values[3] = {1, 2, 3};
  EXPECT_TRUE(t.AddData(4, values, 3));
  // Changing the caller's array after AddData leaves the stored copy at its old value of 1.
  values[0] = 100;
  ZQIterHolder<ZQBaseData> it(t.GetDataIter(4));
  auto* entry = dynamic_cast<ZQBaseDataTPtr<int*>*>(it.Target());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Size(), 3u);
  EXPECT_EQ(entry->GetArray()[0], 1);
  EXPECT_EQ(entry->TypeId(), ZQTypeIdOf<int*>());

  unsigned u[2] = {1, 2};
  t.AddData(5, u, 2);
  t.AddData(6, static_cast<const double*>(nullptr), 0);
  t.AddData("TypedData.vec", std::vector<unsigned int>{1, 2, 3, 4});
  t.AddData(7, std::vector<int>{1});
  ZQIterHolder<ZQBaseData> all(t.GetDataIter());
  std::vector<std::pair<unsigned, int>> sizesAndIds;
  for (; !all.AtEnd(); ++all) sizesAndIds.emplace_back(all->Size(), all->TypeId());
  // The five entries are tags 4, 5 and 6, the named vector, and tag 7, in the order they were
  // added.
  ASSERT_EQ(sizesAndIds.size(), 5u);
  EXPECT_EQ(sizesAndIds[1], std::make_pair(2u, ZQTypeIdOf<unsigned int*>()));
  EXPECT_EQ(sizesAndIds[2], std::make_pair(0u, ZQTypeIdOf<double*>()));
  // A vector entry counts as one item whatever its length, and its type id depends on its element
  // type.
  EXPECT_EQ(sizesAndIds[3], std::make_pair(1u, ZQTypeIdOf<std::vector<unsigned int>>()));
  EXPECT_NE(sizesAndIds[3].second, ZQTypeIdOf<std::vector<int>>());
  // Unlike scalar int and unsigned, the two array types have distinct ids.
  EXPECT_NE(sizesAndIds[1].second, ZQTypeIdOf<int*>());

  Thing copy(t);  // every kind of entry copies
  ZQIterHolder<ZQBaseData> copied(copy.GetDataIter(4));
  EXPECT_EQ(copied->Size(), 3u);
}

TEST(TypedData, ByteArraysAreSetInPlace) {
  Thing t;
  const char bytes[4] = {'a', 'b', 'c', 'd'};
  EXPECT_TRUE(t.SetData(9, bytes, 4));
  char* const* stored = t.GetData<char*>(9);
  ASSERT_NE(*stored, nullptr);
  EXPECT_EQ(std::string(*stored, 4), "abcd");
  // A second set with fewer bytes rewrites the same entry, and only its first two bytes are
  // checked.
  EXPECT_TRUE(t.SetData(9, bytes + 1, 2));
  EXPECT_EQ(t.GetData<char*>(9), stored);  // the same entry
  EXPECT_EQ(std::string(*stored, 2), "bc");
  // A null source with a nonzero length stores a null pointer and size 0.
  EXPECT_TRUE(t.SetData(9, nullptr, 5));
  EXPECT_EQ(*t.GetData<char*>(9), nullptr);
  ZQIterHolder<ZQBaseData> it(t.GetDataIter(9));
  EXPECT_EQ(it->Size(), 0u);
  Thing copy(t);
  EXPECT_TRUE(copy.DeleteData(9));

  t.SetData(10, 1);
  bool set = true;
  // A byte array set over an int entry is refused with the warning, and the int is kept.
  EXPECT_EQ(StderrOf([&] { set = t.SetData(10, bytes, 4); }), kMismatch);
  EXPECT_FALSE(set);
  EXPECT_EQ(*t.GetData<int>(10), 1);
  // A bare char* value carries the byte array's type id but is no array.
  char text[] = "x";
  t.AddData(ZQBaseDataT<char*>(11, text));
  EXPECT_EQ(*t.GetData<char*>(11), nullptr);
  EXPECT_FALSE(t.SetData(11, bytes, 4));
  EXPECT_TRUE(t.AddData("TypedData.bytes", bytes, 4));
  EXPECT_EQ(std::string(*t.GetData<char*>("TypedData.bytes"), 4), "abcd");
}

}  // namespace
}  // namespace ZQSystem
