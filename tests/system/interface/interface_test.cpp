// The interface object: listings in sibling and recursive order, exact
// lookups, deletion, deep copy and assignment, the tree queries and the
// typed getters.

#include "system/interface/interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_test_support.h"
#include "message_capture.h"

using namespace ZQSystem;
using Names = std::vector<std::string>;

namespace {

// Every parameter in these tests is made here, with order 0 and type string unless the caller
// passes others, so sibling order among such parameters falls to the name alone.
ZQParameter* AddNamed(ZQInterface& itf, const std::string& name, int order = 0, const char* type = "string") {
  ZQParameter* p = itf.AddParameter(type);
  EXPECT_NE(p, nullptr);
  p->SetName(name);
  p->SetOrder(order);
  return p;
}

// The category is added unnamed, then named and ordered; the returned pointer refers into itf, so
// the tests use it only while itf lives.
ZQInterface* AddCategory(ZQInterface& itf, const std::string& name, int order = 0) {
  ZQInterface* c = itf.AddCategory();
  c->SetName(name);
  c->SetOrder(order);
  return c;
}

// Root (parameter r) with children added as B then A; A has children A2
// then A1. Each category holds a parameter named after it.
struct Tree {
  // Children are inserted B before A and A2 before A1, the reverse of sorted sibling order, so a
  // listing that keeps insertion order is visibly different from one that sorts.
  ZQInterface root;
  ZQInterface* b;
  ZQInterface* a;
  ZQInterface* a2;
  ZQInterface* a1;
  Tree() {
    root.SetName("root");
    AddNamed(root, "r");
    b = AddCategory(root, "B");
    a = AddCategory(root, "A");
    a2 = AddCategory(*a, "A2");
    a1 = AddCategory(*a, "A1");
    // Each category gets one parameter named p plus the category's name, e.g. pA2 inside A2, so a
    // recursive parameter listing shows which category each entry came from.
    for (ZQInterface* c : {b, a, a2, a1}) AddNamed(*c, "p" + c->GetName());
  }
};

}  // namespace

// Lookups of the empty name return null here, so an interface with an unnamed self or members does
// not match "".
TEST(Interface, NewInterfaceIsEmpty) {
  const ZQInterface itf;
  EXPECT_TRUE(NamesOf(itf.GetParameters(true)).empty());
  EXPECT_TRUE(NamesOf(itf.GetCategories(true)).empty());
  EXPECT_TRUE(TextsOf(itf.GetDetailLines()).empty());
  EXPECT_EQ(itf.FindParameter(""), nullptr);
  EXPECT_EQ(itf.FindParameter("-in"), nullptr);
  EXPECT_EQ(itf.FindCategory(""), nullptr);
  EXPECT_EQ(itf.GetParent(), nullptr);
  EXPECT_EQ(itf.GetOrder(), 0);
  EXPECT_EQ(itf.GetName(), "");
}

// GetParameters(false) sorts by order, then by name, while GetParameters(true) keeps insertion
// order: -b(2), -c(1), -a(1) sorts to order 1 first with -a before -c, then -b, but lists as -b,
// -c, -a.
TEST(Interface, SiblingOrderSortsByOrderThenNameStably) {
  ZQInterface itf;
  AddNamed(itf, "-b", 2);
  AddNamed(itf, "-c", 1);
  AddNamed(itf, "-a", 1);
  EXPECT_EQ(NamesOf(itf.GetParameters(false)), (Names{"-a", "-c", "-b"}));
  EXPECT_EQ(NamesOf(itf.GetParameters(true)), (Names{"-b", "-c", "-a"}));

  ZQInterface names;
  ZQParameter* first = AddNamed(names, "-ab");
  AddNamed(names, "-a");
  AddNamed(names, "-B");
  ZQParameter* second = AddNamed(names, "-ab");
  AddNamed(names, "-z", -1);
  // Names compare by byte: "-B" comes before "-a" because upper case sorts first, "-a" comes
  // before "-ab" as its prefix, and "-z" with order -1 leads all the order-0 entries.
  EXPECT_EQ(NamesOf(names.GetParameters(false)), (Names{"-z", "-B", "-a", "-ab", "-ab"}));
  ZQIterHolder<ZQParameter> sorted(names.GetParameters(false));
  // Skipping -z, -B and -a reaches index 3; the two -ab entries tie on order and name, and the
  // stable sort keeps them in insertion order.
  sorted += 3;
  EXPECT_EQ(&*sorted, first);
  ++sorted;
  EXPECT_EQ(&*sorted, second);
}

// The listing is a snapshot: the iterator taken before -a was added still yields only -x.
TEST(Interface, ListingIsTakenAtTheCall) {
  ZQInterface itf;
  AddNamed(itf, "-x");
  ZQIterHolder<ZQParameter> before(itf.GetParameters(false));
  AddNamed(itf, "-a");
  Names seen;
  for (; before.IsValid(); ++before) seen.push_back(before->GetName());
  EXPECT_EQ(seen, Names{"-x"});
}

// In the recursive listing the categories come in insertion order, B and A, followed by A's
// children A2 and A1; the parameters come as root's own, then each category's in that same walk.
TEST(Interface, RecursiveOrders) {
  Tree t;
  EXPECT_EQ(NamesOf(t.root.GetCategories(false)), (Names{"A", "B"}));
  EXPECT_EQ(NamesOf(t.root.GetCategories(true)), (Names{"B", "A", "A2", "A1"}));
  EXPECT_EQ(NamesOf(t.root.GetParameters(true)), (Names{"r", "pB", "pA", "pA2", "pA1"}));
  const ZQInterface& constant = t.root;
  EXPECT_EQ(NamesOf(constant.GetCategories(true)), (Names{"B", "A", "A2", "A1"}));
  EXPECT_EQ(NamesOf(constant.GetParameters(true)), (Names{"r", "pB", "pA", "pA2", "pA1"}));

  // Inside a category its parameters are in sibling order.
  AddNamed(*t.a, "-z", -5);
  // The -z parameter with order -5 sorts ahead of pA, but only within A's group; it does not move
  // ahead of pB.
  EXPECT_EQ(NamesOf(t.root.GetParameters(true)), (Names{"r", "pB", "-z", "pA", "pA2", "pA1"}));
  // Sibling order of categories follows their order numbers.
  t.a1->SetOrder(3);
  t.b->SetOrder(1);
  // The recursive listing ignores the new order numbers and stays in insertion order, while the
  // sibling listings now put A (0) before B (1) and A2 (0) before A1 (3).
  EXPECT_EQ(NamesOf(t.root.GetCategories(true)), (Names{"B", "A", "A2", "A1"}));
  EXPECT_EQ(NamesOf(t.root.GetCategories(false)), (Names{"A", "B"}));
  EXPECT_EQ(NamesOf(t.a->GetCategories(false)), (Names{"A2", "A1"}));
}

TEST(Interface, RecursiveCategoryOrderVisitsChildrenInSiblingOrder) {
  // Children of the later-sorted sibling come after those of the earlier one.
  ZQInterface root;
  ZQInterface* z = AddCategory(root, "Z");
  ZQInterface* y = AddCategory(root, "Y");
  AddCategory(*z, "z1");
  AddCategory(*y, "y1");
  ZQInterface* y2 = AddCategory(*y, "y2");
  AddCategory(*y2, "y2a");
  // The walk lists a category's children in insertion order (Z, Y) and then descends into them in
  // sorted order (Y before Z), so y1, y2 and y2's child y2a all come before Z's child z1.
  EXPECT_EQ(NamesOf(root.GetCategories(true)), (Names{"Z", "Y", "y1", "y2", "y2a", "z1"}));
}

TEST(Interface, FindParameterIsExact) {
  ZQInterface itf;
  ZQInterface* io = AddCategory(itf, "I/O");
  ZQParameter* in = AddNamed(*io, "-in");
  in->AddAlias("-i");
  EXPECT_EQ(itf.FindParameter("-in"), in);
  EXPECT_EQ(itf.FindParameter("-i"), in);
  // Matching is exact: a case change, a missing dash, a trailing space, an extra character or a
  // bare prefix each miss.
  for (const char* miss : {"-IN", "in", "-", "-i ", "-inx", ""}) EXPECT_EQ(itf.FindParameter(miss), nullptr) << miss;

  // A parameter earlier in the walk wins, even by an alias.
  ZQParameter* root_param = AddNamed(itf, "-root");
  root_param->AddAlias("-x");
  ZQParameter* later = AddNamed(*io, "-x");
  // Root's own parameters are searched before any category's, so the alias -x on -root hides io's
  // parameter named -x; a search started at io reaches only io's parameter.
  EXPECT_EQ(itf.FindParameter("-x"), root_param);
  EXPECT_EQ(io->FindParameter("-x"), later);
  const ZQInterface& constant = itf;
  EXPECT_EQ(constant.FindParameter("-i"), in);
}

// FindCategory never matches the interface it is called on, only the interfaces below it.
TEST(Interface, FindCategorySearchesDescendantsOnly) {
  ZQInterface root;
  root.SetName("same");
  EXPECT_EQ(root.FindCategory("same"), nullptr);
  ZQInterface* outer = AddCategory(root, "outer");
  ZQInterface* grandchild = AddCategory(*outer, "same");
  // The grandchild is found while no direct child bears the name; once a child named same exists,
  // that child wins.
  EXPECT_EQ(root.FindCategory("same"), grandchild);
  ZQInterface* child = AddCategory(root, "same");
  EXPECT_EQ(root.FindCategory("same"), child);  // a direct child comes first
  EXPECT_EQ(root.FindCategory("SAME"), nullptr);
  EXPECT_EQ(outer->FindCategory("outer"), nullptr);
  EXPECT_EQ(child->GetParent(), &root);
}

TEST(Interface, DeleteParameterAndCategory) {
  Tree t;
  ZQInterface other;
  ZQParameter* foreign = AddNamed(other, "pA1");
  // A parameter outside the subtree yields false, and its own interface keeps it.
  EXPECT_FALSE(t.root.DeleteParameter(foreign));
  EXPECT_EQ(NamesOf(other.GetParameters(true)), Names{"pA1"});

  ZQParameter* deep = t.root.FindParameter("pA1");
  ASSERT_NE(deep, nullptr);
  EXPECT_TRUE(t.root.DeleteParameter(deep));
  EXPECT_EQ(NamesOf(t.root.GetParameters(true)), (Names{"r", "pB", "pA", "pA2"}));
  // DeleteParameter finds its target at any depth below the caller, but never above it.
  EXPECT_FALSE(t.a2->DeleteParameter(t.root.FindParameter("r")));  // not below A2

  // A2 is a child of A, not of B, so B refuses to delete it.
  EXPECT_FALSE(t.b->DeleteCategory(t.a2));
  EXPECT_FALSE(t.root.DeleteCategory(&other));
  EXPECT_TRUE(t.root.DeleteCategory(t.a));  // with A2 and A1
  EXPECT_EQ(NamesOf(t.root.GetCategories(true)), Names{"B"});
  // Deleting A also removed its parameter pA and pA2 from the nested A2.
  EXPECT_EQ(NamesOf(t.root.GetParameters(true)), (Names{"r", "pB"}));
}

// Clear returns true and resets the name, brief, detail lines, children and parent link; root's
// recursive listing then holds only r and pB, so A's parameters are gone from the tree.
TEST(Interface, ClearEmptiesAndDetaches) {
  Tree t;
  t.a->SetBrief("brief");
  t.a->AddDetailLine("line");
  EXPECT_TRUE(t.a->Clear());
  EXPECT_EQ(t.a->GetParent(), nullptr);
  EXPECT_EQ(t.a->GetName(), "");
  EXPECT_EQ(t.a->GetBrief(), "");
  EXPECT_TRUE(TextsOf(t.a->GetDetailLines()).empty());
  EXPECT_TRUE(NamesOf(t.a->GetCategories(true)).empty());
  EXPECT_EQ(NamesOf(t.root.GetParameters(true)), (Names{"r", "pB"}));
}

TEST(Interface, CopyIsDeepAndIndependent) {
  // The source is held by a unique_ptr so it can be destroyed at reset while the copy is still
  // being checked.
  auto source = std::make_unique<Tree>();
  source->a->SetBrief("about A");
  source->a->AddDetailLine("  detail");
  source->a->SetOrder(4);
  source->a2->FindParameter("pA2")->SetDefault("value");

  ZQInterface copy(source->root);
  EXPECT_EQ(copy.GetParent(), nullptr);
  EXPECT_EQ(copy.GetName(), "root");
  EXPECT_EQ(NamesOf(copy.GetCategories(true)), (Names{"B", "A", "A2", "A1"}));
  EXPECT_EQ(NamesOf(copy.GetParameters(true)), (Names{"r", "pB", "pA", "pA2", "pA1"}));
  ZQInterface* a = copy.FindCategory("A");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, source->a);
  // The copied children point at the copy, not at the source's root, and the nested A2 points at
  // the copied A.
  EXPECT_EQ(a->GetParent(), &copy);
  EXPECT_EQ(a->GetBrief(), "about A");
  EXPECT_EQ(a->GetOrder(), 4);
  EXPECT_EQ(TextsOf(a->GetDetailLines()), Names{"  detail"});
  ZQInterface* a2 = copy.FindCategory("A2");
  EXPECT_EQ(a2->GetParent(), a);
  ZQParameter* p = copy.FindParameter("pA2");
  EXPECT_NE(p, source->root.FindParameter("pA2"));

  // After the source is destroyed, the copied parameter still reports its default and the whole
  // listing, so the copy shares none of the source's objects.
  source.reset();
  EXPECT_EQ(p->GetDefault(0), "value");
  EXPECT_EQ(NamesOf(copy.GetParameters(true)), (Names{"r", "pB", "pA", "pA2", "pA1"}));
}

TEST(Interface, AssignmentReplacesContents) {
  Tree t;
  ZQInterface target;
  ZQInterface* old_child = AddCategory(target, "old");
  AddNamed(*old_child, "-old");
  ZQInterface* holder = AddCategory(target, "holder");
  (void)holder;

  // The target's old categories "old" and "holder" and the parameter -old are dropped; each new
  // top-level child is parented to the target.
  target = t.root;
  EXPECT_EQ(target.GetName(), "root");
  EXPECT_EQ(NamesOf(target.GetCategories(true)), (Names{"B", "A", "A2", "A1"}));
  EXPECT_EQ(target.FindParameter("-old"), nullptr);
  for (ZQInterface* child : {target.FindCategory("A"), target.FindCategory("B")}) EXPECT_EQ(child->GetParent(), &target);

  // Self-assignment changes nothing.
  ZQParameter* r = target.FindParameter("r");
  ZQInterface& same = target;
  // Self-assignment keeps even the same parameter object, which is seen by its address not
  // changing.
  target = same;
  EXPECT_EQ(target.FindParameter("r"), r);
  EXPECT_EQ(NamesOf(target.GetParameters(true)), (Names{"r", "pB", "pA", "pA2", "pA1"}));

  // A child assigned from elsewhere loses its parent link.
  t.a2->SetName("A2");
  *t.a2 = *t.b;
  // The copy takes its name from B, and the parent link is cleared even though A2 is still inside
  // A's tree.
  EXPECT_EQ(t.a2->GetParent(), nullptr);
  EXPECT_EQ(t.a2->GetName(), "B");
}

// The expected result needs A's contents read before root's old contents, which include A itself,
// are released; A's name, brief, children and parameters end up on root.
TEST(Interface, AssigningOwnDescendantCopiesItFirst) {
  Tree t;
  t.a->SetBrief("about A");
  t.root = *t.a;  // the source lives inside the target's old contents
  EXPECT_EQ(t.root.GetName(), "A");
  EXPECT_EQ(t.root.GetBrief(), "about A");
  EXPECT_EQ(t.root.GetParent(), nullptr);
  EXPECT_EQ(NamesOf(t.root.GetCategories(true)), (Names{"A2", "A1"}));
  EXPECT_EQ(NamesOf(t.root.GetParameters(true)), (Names{"pA", "pA2", "pA1"}));
  for (ZQInterface* child : {t.root.FindCategory("A1"), t.root.FindCategory("A2")}) {
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), &t.root);
  }
}

// ZQHasParametersUpTo is true when a parameter in the subtree has a visibility at or below the
// level, and ZQHasSimpleParameters matches level 0: -n at 1 makes root pass level 1, while c,
// which holds only -h at 2, fails level 1 and passes level 2.
TEST(Interface, HasParametersUpTo) {
  ZQInterface root;
  ZQInterface* c = AddCategory(root, "c");
  ZQInterface* deep = AddCategory(*AddCategory(*c, "d"), "e");
  AddNamed(root, "-n")->SetVisibility(1);
  AddNamed(*c, "-h")->SetVisibility(2);
  EXPECT_FALSE(ZQHasSimpleParameters(root));
  EXPECT_TRUE(ZQHasParametersUpTo(root, 1));
  EXPECT_FALSE(ZQHasParametersUpTo(*c, 1));
  EXPECT_TRUE(ZQHasParametersUpTo(*c, 2));
  AddNamed(*deep, "-s")->SetVisibility(0);
  // -s sits three levels down, under c, d and e, so the search reaches grandchildren and below.
  EXPECT_TRUE(ZQHasSimpleParameters(root));
  EXPECT_TRUE(ZQHasSimpleParameters(*c));
  // Visibilities compare as unsigned numbers: -1 is above every level.
  ZQInterface odd;
  AddNamed(odd, "-o")->SetVisibility(-1);
  EXPECT_FALSE(ZQHasParametersUpTo(odd, 2));
}

// An unknown type writes one warning from the factory and one from the interface, returns null,
// and adds nothing.
TEST(Interface, UnknownParameterTypeWarnsTwice) {
  MessageCapture capture;
  ZQInterface itf;
  EXPECT_EQ(itf.AddParameter("unsigned_int"), nullptr);
  EXPECT_EQ(capture.Take(),
            "Warning: ZQSimpleFactory.  Unknown classid unsigned_int\n"
            "Warning: ZQInterfaceImpl::AddParamter.  Unknown classid unsigned_int\n");
  EXPECT_TRUE(NamesOf(itf.GetParameters(true)).empty());
  // Each of the seven listed type names creates a parameter and writes no warning.
  for (const char* type : {"file", "param_file", "string", "double", "float", "bool", "int"})
    EXPECT_NE(itf.AddParameter(type), nullptr) << type;
  EXPECT_EQ(capture.Take(), "");
}

TEST(Interface, TypedGetters) {
  MessageCapture capture;
  ZQInterface itf;
  ZQParameter* flag = AddNamed(itf, "-flag", 0, "bool");
  flag->AddAlias("-f");
  flag->SetDefault("false");
  // LoadDefault turns the default "false" into the current value, which the alias -f then reads.
  flag->LoadDefault();
  ZQParameter* text = AddNamed(itf, "-text");
  ZQParameter* number = AddNamed(itf, "-n", 0, "int");
  number->SetValue("3");
  number->Load();

  EXPECT_FALSE(itf.Get<bool>("-f"));
  // "yes" is added and loaded, and it then reads as true.
  flag->AddValue("yes");
  flag->Load();
  EXPECT_TRUE(itf.Get<bool>("-flag"));
  EXPECT_FALSE(itf.Has<std::string>("-text"));
  text->SetValue("hello");
  text->Load();
  EXPECT_TRUE(itf.Has<std::string>("-text"));
  // Index 1 is past the single value "hello", and -n fails because it is an int and not a string.
  EXPECT_FALSE(itf.Has<std::string>("-text", 1));
  EXPECT_FALSE(itf.Has<std::string>("-n"));
  EXPECT_EQ(itf.Get<std::string>("-text"), "hello");
  EXPECT_EQ(capture.Take(), "");

  // Each failed Get returns the empty value of its type, "" or false, and writes one warning, so
  // four failures give four lines in call order.
  EXPECT_EQ(itf.Get<std::string>("-none"), "");
  EXPECT_EQ(itf.Get<std::string>("-text", 1), "");
  EXPECT_EQ(itf.Get<std::string>("-flag"), "");
  EXPECT_FALSE(itf.Get<bool>("-n"));
  EXPECT_EQ(capture.Take(),
            "Warning: ZQInterface::Get, requesting value of non-existant parameter -none\n"
            "Warning: ZQInterface::Get, requesting value of unset parameter -text\n"
            "Warning: ZQInterface::Get, requested parameter -flag is not of requested type\n"
            "Warning: ZQInterface::Get, requested parameter -n is not of requested type\n");
}
