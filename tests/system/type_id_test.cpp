#include "system/type_id.h"

#include <gtest/gtest.h>

#include "system/base.h"
#include "support/run_tool.h"

namespace ZQSystem {
namespace {

TEST(TypeId, FreshProcessNumbersFromOneAndIsGapFreeUnderThreads) {
  const auto r = vk_test_support::RunTool(vk_test_support::ToolPath("type_id_probe"));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "OK\n");
}

TEST(TypeId, SameTypeSameIdDistinctTypesDistinctIds) {
  struct LocalA {};
  struct LocalB {};
  const int a = ZQTypeIdOf<LocalA>();
  EXPECT_GT(a, 0);
  EXPECT_EQ(ZQTypeIdOf<LocalA>(), a);
  EXPECT_EQ(ZQGetTypeId(typeid(LocalA).name()), a);
  EXPECT_NE(ZQTypeIdOf<LocalB>(), a);
  EXPECT_EQ(ZQTypeIdOf<unsigned int>(), ZQTypeIdOf<int>());
  EXPECT_EQ(ZQTypeIdOf<const unsigned int>(), ZQTypeIdOf<int>());
  EXPECT_NE(ZQTypeIdOf<unsigned int*>(), ZQTypeIdOf<int*>());
}

// A small class line: Animal (abstract interface) <- Dog <- Puppy, and a
// sibling Cat. Each tests its own id and then asks its direct base.
class Animal : public ZQBase {
 public:
  bool IsA(int id) const override { return id == ZQTypeIdOf<Animal>() || ZQBase::IsA(id); }
};
class Dog : public Animal {
 public:
  int TypeId() const override { return ZQTypeIdOf<Dog>(); }
  bool IsA(int id) const override { return id == ZQTypeIdOf<Dog>() || Animal::IsA(id); }
  ZQBase* CreateCopy() const override { return new Dog(*this); }
};
class Puppy : public Dog {  // no TypeId of its own: answers Dog's
 public:
  bool IsA(int id) const override { return id == ZQTypeIdOf<Puppy>() || Dog::IsA(id); }
  ZQBase* CreateCopy() const override { return new Puppy(*this); }
};
class Cat : public Animal {
 public:
  int TypeId() const override { return ZQTypeIdOf<Cat>(); }
  bool IsA(int id) const override { return id == ZQTypeIdOf<Cat>() || Animal::IsA(id); }
  ZQBase* CreateCopy() const override { return new Cat(*this); }
};

TEST(TypeId, IsAFollowsTheInheritanceLine) {
  Puppy puppy;
  const ZQBase& p = puppy;
  for (int id : {ZQTypeIdOf<Puppy>(), ZQTypeIdOf<Dog>(), ZQTypeIdOf<Animal>(), ZQTypeIdOf<ZQBase>()})
    EXPECT_TRUE(p.IsA(id)) << id;
  EXPECT_FALSE(p.IsA(ZQTypeIdOf<Cat>()));
  EXPECT_FALSE(p.IsA(0));
  EXPECT_EQ(p.TypeId(), ZQTypeIdOf<Dog>());

  Cat cat;
  EXPECT_TRUE(cat.IsA(ZQTypeIdOf<Animal>()));  // the interface answers without a TypeId of its own
  EXPECT_FALSE(cat.IsA(ZQTypeIdOf<Dog>()));
}

}  // namespace
}  // namespace ZQSystem
