/*
 * Implements the category tree behind ZQInterface. Each handle owns a ZQInterfaceImpl record
 * reached through ZQInterfaceAccess, and the walks here run over those records with explicit
 * stacks instead of recursion. Listings build caller-owned iterators over the record vectors,
 * sorted into sibling order by SortItfStuff and chained with Concat for the recursive forms.
 * Lookups scan those recursive listings for the first match. Copying goes through CopyTree,
 * destruction through DestroyContents, and typed reads through GetTyped, which checks existence,
 * setting and type before asking the parameter for its value.
 */
#include "system/interface/interface.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "system/error_handler.h"
#include "system/interface/interface_orderings.h"
#include "system/interface/parameter_factory.h"
#include "system/interface/sorted_iter.h"
#include "system/interface/stl_iter.h"

namespace ZQSystem {

// The record behind a handle, for the tree walks of this file.
struct ZQInterfaceAccess {
  // Every constructor shown allocates a record, so a handle always has one to reach.
  static ZQInterfaceImpl& Of(const ZQInterface& itf) { return *itf.m_impl; }
  // Only the record pointers move; the parent links inside the records are left for the caller to
  // repair, as operator= does.
  static void Swap(ZQInterface& a, ZQInterface& b) { std::swap(a.m_impl, b.m_impl); }
};

namespace {

using Access = ZQInterfaceAccess;

// Iterator guts over a vector of pointers, yielding the objects, constant
// when T is.
template <class T>
using PointerGuts = std::conditional_t<std::is_const_v<T>, ConstDerefIterGuts<std::vector<std::remove_const_t<T>*>>,
                                       DerefIterGuts<std::vector<std::remove_const_t<T>*>>>;

// The iterator is given the vector's address, not a copy, so the vector must outlive the iterator
// and stay unchanged while it is read.
template <class T>
ZQIterBase<T>* AsAdded(const std::vector<std::remove_const_t<T>*>& items) {
  return new ZQSTLIter<PointerGuts<T>>(&items);
}

// The items in sibling order: order number, then name; stable.
template <class T>
ZQIterBase<T>* InSiblingOrder(const std::vector<std::remove_const_t<T>*>& items) {
  // SetSource hands the sorter the unsorted iterator over the items as added. The predicate puts
  // order 1 before order 2, and among two items of order 0 puts "a" before "b".
  auto* sorted = new ZQSortedIter<T>(SortItfStuff<T>());
  sorted->SetSource(AsAdded<T>(items));
  return sorted;
}

// Sorts a copy of the pointers, so the record keeps the order added. stable_sort leaves children
// with equal order and name in that order.
std::vector<ZQInterface*> SortedChildren(const ZQInterface& itf) {
  std::vector<ZQInterface*> children = Access::Of(itf).categories;
  const SortItfStuff<ZQInterface> before;
  std::stable_sort(children.begin(), children.end(),
                   [&before](const ZQInterface* a, const ZQInterface* b) { return before(*a, *b); });
  return children;
}

// The categories whose child lists make up the recursive category list, in
// the order their lists appear: the receiver first, then a depth-first walk
// over the children in sibling order.
std::vector<const ZQInterface*> ListingNodes(const ZQInterface& root) {
  std::vector<const ZQInterface*> nodes;
  std::vector<const ZQInterface*> stack{&root};
  while (!stack.empty()) {
    const ZQInterface* node = stack.back();
    stack.pop_back();
    nodes.push_back(node);
    const std::vector<ZQInterface*> children = SortedChildren(*node);
    // Children are pushed in reverse so the first in sibling order is popped next. With children A
    // and B under the root, the nodes come out root, A, A's subtree, then B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nodes;
}

template <class I>
ZQIterBase<I>* RecursiveCategories(const ZQInterface& root) {
  ZQIterBase<I>* all = nullptr;
  for (const ZQInterface* node : ListingNodes(root)) {
    ZQIterBase<I>* part = AsAdded<I>(Access::Of(*node).categories);
    // Each node contributes its children as added, chained after the earlier parts. ListingNodes
    // always holds the root, so the result is never null.
    all = all == nullptr ? part : all->Concat(part);
  }
  return all;
}

template <class P>
ZQIterBase<P>* RecursiveParameters(const ZQInterface& root) {
  // The receiver's own parameters come first, as added and unsorted. Then, for each listed node,
  // every child's parameters follow in sibling order, so each category below the receiver
  // contributes exactly once.
  ZQIterBase<P>* all = AsAdded<P>(Access::Of(root).parameters);
  for (const ZQInterface* node : ListingNodes(root)) {
    for (const ZQInterface* category : Access::Of(*node).categories)
      all = all->Concat(InSiblingOrder<P>(Access::Of(*category).parameters));
  }
  return all;
}

// The comparison is exact and case significant, against the name first and then each alias.
bool IsNameOrAlias(const ZQParameter& parameter, const std::string& text) {
  if (parameter.GetName() == text) return true;
  ZQIterHolder<const std::string> aliases(parameter.GetAliases());
  for (; aliases.IsValid(); ++aliases)
    if (*aliases == text) return true;
  return false;
}

template <class P, class I>
P* FindParameterIn(I& itf, const std::string& name) {
  // The search runs over the recursive listing, so the receiver's own parameters are checked
  // before its descendants', and the first match wins when names repeat.
  ZQIterHolder<P> walk(itf.GetParameters(true));
  for (; walk.IsValid(); ++walk)
    if (IsNameOrAlias(*walk, name)) return &*walk;
  return nullptr;
}

template <class C, class I>
C* FindCategoryIn(I& itf, const std::string& name) {
  // Only names are matched, never aliases. The recursive category listing excludes the receiver,
  // so a category is never found as itself.
  ZQIterHolder<C> walk(itf.GetCategories(true));
  for (; walk.IsValid(); ++walk)
    if (walk->GetName() == name) return &*walk;
  return nullptr;
}

// Finds the item in one of the record lists of the subtree, depth first (a
// category's own list, then its children in the order added), removes it
// and deletes it.
template <class Item>
bool DeleteFromSubtree(ZQInterface& root, Item* item, std::vector<Item*> ZQInterfaceImpl::*list) {
  // The pointer-to-member picks which list of each record is searched, so one walk serves both
  // parameters and categories. Deleting a category runs its destructor, which takes its subtree
  // with it.
  std::vector<ZQInterface*> stack{&root};
  while (!stack.empty()) {
    ZQInterfaceImpl& impl = Access::Of(*stack.back());
    stack.pop_back();
    std::vector<Item*>& items = impl.*list;
    const auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) {
      items.erase(found);
      delete item;
      return true;
    }
    // Children are pushed in reverse so the first added is searched next, depth first.
    stack.insert(stack.end(), impl.categories.rbegin(), impl.categories.rend());
  }
  return false;
}

// Deletes the parameters and the whole category subtree of a record,
// without recursing along the depth of the tree.
void DestroyContents(ZQInterfaceImpl& impl) {
  for (ZQParameter* parameter : impl.parameters) delete parameter;
  impl.parameters.clear();
  std::vector<ZQInterface*> doomed;
  // The children are swapped out before any is deleted, so this record holds no categories during
  // the loop.
  doomed.swap(impl.categories);
  while (!doomed.empty()) {
    ZQInterface* category = doomed.back();
    doomed.pop_back();
    ZQInterfaceImpl& inner = Access::Of(*category);
    for (ZQParameter* parameter : inner.parameters) delete parameter;
    inner.parameters.clear();
    // The grandchildren move to the work list and the lists are cleared before delete. The
    // destructor then finds an empty record, so nothing is deleted twice or by recursion.
    doomed.insert(doomed.end(), inner.categories.begin(), inner.categories.end());
    inner.categories.clear();
    delete category;  // now without contents
  }
}

// Fills an empty handle with a copy of the source tree: names, briefs,
// detail lines and orders, clones of the parameters and copies of the
// categories, each copied child pointing at its copied parent.
void CopyTree(const ZQInterface& source, ZQInterface& target) {
  // Each work item pairs a source node with an allocated handle to fill. The target root's parent
  // is never touched, so a fresh copy stays a root.
  std::vector<std::pair<const ZQInterface*, ZQInterface*>> work{{&source, &target}};
  while (!work.empty()) {
    const auto [from, to] = work.back();
    work.pop_back();
    const ZQInterfaceImpl& src = Access::Of(*from);
    ZQInterfaceImpl& dst = Access::Of(*to);
    dst.name = src.name;
    dst.brief = src.brief;
    dst.detailLines = src.detailLines;
    dst.order = src.order;
    dst.parameters.reserve(src.parameters.size());
    // Clone gives the new record its own parameter objects, which it owns and deletes.
    for (const ZQParameter* parameter : src.parameters) dst.parameters.push_back(parameter->Clone());
    dst.categories.reserve(src.categories.size());
    for (const ZQInterface* child : src.categories) {
      // The child is allocated and linked here but filled only when its pair is popped, so the
      // walk needs no recursion.
      auto* copy = new ZQInterface();
      Access::Of(*copy).parent = to;
      dst.categories.push_back(copy);
      work.emplace_back(child, copy);
    }
  }
}

// Supplies, per value type, the type id a parameter must report and the value returned on any
// failure: false for bool, the empty text for strings.
template <class T>
struct TypedGetter;

template <>
struct TypedGetter<bool> {
  static int TypeId() { return ZQTypedParameterBoolTypeIdOnce(); }
  static bool Failed() { return false; }
};

template <>
struct TypedGetter<std::string> {
  static int TypeId() { return ZQTypedParameterStringTypeIdOnce(); }
  static std::string Failed() { return std::string(); }
};

template <class T>
T GetTyped(const ZQInterface& itf, const std::string& name, unsigned index) {
  // The checks run in this order: missing parameter, no setting at the index, wrong type, then a
  // failing Get. Each warns with the name and returns the fallback.
  const ZQParameter* parameter = itf.FindParameter(name);
  if (parameter == nullptr) {
    ZQGlobalErrorHandler.Warning("ZQInterface::Get, requesting value of non-existant parameter %s", name.c_str());
    return TypedGetter<T>::Failed();
  }
  // The setting Get reads: the value at the index, else the default there.
  if (!parameter->IsSet(index)) {
    ZQGlobalErrorHandler.Warning("ZQInterface::Get, requesting value of unset parameter %s", name.c_str());
    return TypedGetter<T>::Failed();
  }
  const auto* typed = dynamic_cast<const ZQTypedParameter<T>*>(parameter);
  // Both the reported type id and the dynamic type must match before the cast result is used.
  if (parameter->GetTypedTypeId() != TypedGetter<T>::TypeId() || typed == nullptr) {
    ZQGlobalErrorHandler.Warning("ZQInterface::Get, requested parameter %s is not of requested type", name.c_str());
    return TypedGetter<T>::Failed();
  }
  T value = TypedGetter<T>::Failed();
  if (!typed->Get(value, index)) {
    ZQGlobalErrorHandler.Warning("ZQInterface::Get, parameter %s is not set", name.c_str());
    return TypedGetter<T>::Failed();
  }
  return value;
}

}  // namespace

ZQParameter* ZQInterfaceImpl::AddParamter(const std::string& type_name) {
  // The result is appended only when it is non-null, so an unknown type name leaves the list
  // unchanged.
  ZQParameter* parameter = ZQGetParameterFactory().Create(type_name);
  if (parameter == nullptr) {
    ZQGlobalErrorHandler.Warning("ZQInterfaceImpl::AddParamter.  Unknown classid %s", type_name.c_str());
    return nullptr;
  }
  parameters.push_back(parameter);
  return parameter;
}

// Every handle made this way registers the types, including each category from AddCategory. The
// copy constructor does not.
ZQInterface::ZQInterface() : m_impl(new ZQInterfaceImpl) { ZQRegisterParameterTypes(ZQGetParameterFactory()); }

// Children made by CopyTree point at this handle, and the new record's parent starts null.
ZQInterface::ZQInterface(const ZQInterface& other) : m_impl(new ZQInterfaceImpl) { CopyTree(other, *this); }

ZQInterface& ZQInterface::operator=(const ZQInterface& other) {
  if (this == &other) return *this;
  // The copy is complete before the old contents go, so the source may be
  // one of this interface's own descendants.
  ZQInterface copy(other);
  // After the swap this handle holds the fresh copy, whose children still point at the local
  // handle. They are relinked to this before that handle is destroyed with the old contents.
  Access::Swap(*this, copy);
  m_impl->parent = nullptr;
  for (ZQInterface* child : m_impl->categories) Access::Of(*child).parent = this;
  return *this;  // the copy takes the old contents with it
}

ZQInterface::~ZQInterface() {
  // DestroyContents empties the record first, so no child destructor recurses; then the record
  // itself is freed.
  DestroyContents(*m_impl);
  delete m_impl;
}

bool ZQInterface::Clear() {
  DestroyContents(*m_impl);
  m_impl->name.clear();
  m_impl->brief.clear();
  m_impl->detailLines.clear();
  m_impl->order = 0;
  // Only the link is cut; a parent's list that holds this handle is not changed.
  m_impl->parent = nullptr;
  return true;
}

bool ZQInterface::SetName(const std::string& text) {
  m_impl->name = text;
  return true;
}

std::string ZQInterface::GetName() const { return m_impl->name; }

bool ZQInterface::SetBrief(const std::string& text) {
  m_impl->brief = text;
  return true;
}

std::string ZQInterface::GetBrief() const { return m_impl->brief; }

bool ZQInterface::AddDetailLine(const std::string& line) {
  m_impl->detailLines.push_back(line);
  return true;
}

ZQIterBase<const std::string>* ZQInterface::GetDetailLines() const {
  return new ZQSTLIter<ConstIterGuts<std::vector<std::string>>>(&m_impl->detailLines);
}

bool ZQInterface::SetOrder(int order) {
  m_impl->order = order;
  return true;
}

int ZQInterface::GetOrder() const { return m_impl->order; }

ZQInterface* ZQInterface::GetParent() { return m_impl->parent; }

const ZQInterface* ZQInterface::GetParent() const { return m_impl->parent; }

bool ZQInterface::SetParent(ZQInterface* parent) {
  m_impl->parent = parent;
  return true;
}

ZQParameter* ZQInterface::AddParameter(const std::string& type_name) { return m_impl->AddParamter(type_name); }

bool ZQInterface::DeleteParameter(ZQParameter* parameter) {
  // The search covers the whole subtree, not only this category's own parameters.
  return DeleteFromSubtree(*this, parameter, &ZQInterfaceImpl::parameters);
}

ZQParameter* ZQInterface::FindParameter(const std::string& name) { return FindParameterIn<ZQParameter>(*this, name); }

const ZQParameter* ZQInterface::FindParameter(const std::string& name) const {
  return FindParameterIn<const ZQParameter>(*this, name);
}

ZQIterBase<ZQParameter>* ZQInterface::GetParameters(bool recursive) {
  // The non-recursive form sorts. The recursive form keeps this category's own parameters as
  // added.
  if (!recursive) return InSiblingOrder<ZQParameter>(m_impl->parameters);
  return RecursiveParameters<ZQParameter>(*this);
}

ZQIterBase<const ZQParameter>* ZQInterface::GetParameters(bool recursive) const {
  if (!recursive) return InSiblingOrder<const ZQParameter>(m_impl->parameters);
  return RecursiveParameters<const ZQParameter>(*this);
}

ZQInterface* ZQInterface::AddCategory() {
  // The new category is owned by this record and deleted with it by DestroyContents or
  // DeleteCategory.
  auto* category = new ZQInterface();
  category->m_impl->parent = this;
  m_impl->categories.push_back(category);
  return category;
}

bool ZQInterface::DeleteCategory(ZQInterface* category) {
  return DeleteFromSubtree(*this, category, &ZQInterfaceImpl::categories);
}

ZQInterface* ZQInterface::FindCategory(const std::string& name) { return FindCategoryIn<ZQInterface>(*this, name); }

const ZQInterface* ZQInterface::FindCategory(const std::string& name) const {
  return FindCategoryIn<const ZQInterface>(*this, name);
}

ZQIterBase<ZQInterface>* ZQInterface::GetCategories(bool recursive) {
  if (!recursive) return InSiblingOrder<ZQInterface>(m_impl->categories);
  return RecursiveCategories<ZQInterface>(*this);
}

ZQIterBase<const ZQInterface>* ZQInterface::GetCategories(bool recursive) const {
  if (!recursive) return InSiblingOrder<const ZQInterface>(m_impl->categories);
  return RecursiveCategories<const ZQInterface>(*this);
}

template <>
bool ZQInterface::Get<bool>(const std::string& name, unsigned index) const {
  return GetTyped<bool>(*this, name, index);
}

template <>
std::string ZQInterface::Get<std::string>(const std::string& name, unsigned index) const {
  return GetTyped<std::string>(*this, name, index);
}

template <>
bool ZQInterface::Has<std::string>(const std::string& name, unsigned index) const {
  // Unlike Get, this neither warns nor casts: a found name, a setting at the index and the string
  // type id are enough.
  const ZQParameter* parameter = FindParameter(name);
  return parameter != nullptr && parameter->IsSet(index) &&
         parameter->GetTypedTypeId() == ZQTypedParameterStringTypeIdOnce();
}

bool ZQHasParametersUpTo(const ZQInterface& itf, unsigned level) {
  // An explicit stack, children in sibling order, and a stop at the first match. With the unsigned
  // compare, level 1 accepts simple and normal parameters, and level 0 accepts simple ones only.
  std::vector<const ZQInterface*> stack{&itf};
  while (!stack.empty()) {
    const ZQInterface* category = stack.back();
    stack.pop_back();
    ZQIterHolder<const ZQParameter> own(category->GetParameters(false));
    for (; own.IsValid(); ++own)
      if (static_cast<unsigned>(own->GetVisibility()) <= level) return true;
    const std::vector<ZQInterface*> children = SortedChildren(*category);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return false;
}

bool ZQHasSimpleParameters(const ZQInterface& itf) { return ZQHasParametersUpTo(itf, 0); }

}  // namespace ZQSystem
