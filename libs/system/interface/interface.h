#pragma once
// The interface object: a program's command-line interface as a tree of
// categories. Every node is a ZQInterface, a small handle with value
// semantics that owns one implementation record; a category holds typed
// parameters and further categories, each owned by it.
//
// Listings. A category's own parameters and own children are listed in
// sibling order (order number, then name byte-wise; stable). The recursive
// listings walk the whole subtree:
//   GetCategories(true): the own children as added, then, for each own child
//     in sibling order, that child's recursive list;
//   GetParameters(true): the own parameters as added, then the parameters of
//     every category of GetCategories(true), each category's in sibling
//     order.
// Lookups (FindParameter, FindCategory) match names and aliases exactly
// (case significant, no prefixes) and return the first match of the
// recursive walk.
//
// Every listing returns a new iterator that the caller owns (keep it in a
// ZQIterHolder); release it before the interface changes shape.
//
// No operation recurses along the depth of the tree: a nested definition
// text cannot exhaust the stack through copies, deletion or listings.

#include <string>
#include <vector>

#include "system/interface/parameter.h"
#include "system/iterator.h"

namespace ZQSystem {

class ZQInterface;

// The record a ZQInterface owns. Parameters and child categories are owned.
struct ZQInterfaceImpl {
  std::vector<ZQParameter*> parameters;
  std::vector<ZQInterface*> categories;
  ZQInterface* parent = nullptr;  // not owned; null for a root
  std::string name;
  std::string brief;
  std::vector<std::string> detailLines;
  int order = 0;

  // A new parameter of the registered type name, appended; null (after the
  // factory's warning and one of its own) when no such type is registered.
  ZQParameter* AddParamter(const std::string& type_name);
};

class ZQInterface {
 public:
  // Empty; registers the parameter types with the process-wide factory.
  ZQInterface();
  // Configures from the definition text (a text that does not configure is
  // fatal), passes the command line to the help step (a help request it
  // answers ends the process with exit code 0) and parses it at message
  // level 5; returns only with a sound command line (exit code 1 otherwise).
  ZQInterface(const char* definition, int argc, char** argv);
  // Deep copy: parent null, every parameter cloned, every category copied.
  ZQInterface(const ZQInterface& other);
  // Deep assignment by copy and swap, so that assigning one of the target's
  // own descendants is safe. Self-assignment does nothing. The target's
  // parent becomes null; its children point at the target.
  ZQInterface& operator=(const ZQInterface& other);
  ~ZQInterface();

  // Deletes every parameter and category, empties name, brief and detail
  // lines, order 0, parent null; true.
  bool Clear();

  bool SetName(const std::string& text);
  std::string GetName() const;
  bool SetBrief(const std::string& text);
  std::string GetBrief() const;
  bool AddDetailLine(const std::string& line);
  ZQIterBase<const std::string>* GetDetailLines() const;
  bool SetOrder(int order);
  int GetOrder() const;
  ZQInterface* GetParent();
  const ZQInterface* GetParent() const;
  // Only the link changes.
  bool SetParent(ZQInterface* parent);

  // A new parameter of the type name owned by this category; null when the
  // type is unknown (two warnings, nothing changes).
  ZQParameter* AddParameter(const std::string& type_name);
  // Deletes the parameter when it is in this subtree (own parameters first,
  // then the children in the order added, depth first).
  bool DeleteParameter(ZQParameter* parameter);
  ZQParameter* FindParameter(const std::string& name);
  const ZQParameter* FindParameter(const std::string& name) const;
  ZQIterBase<ZQParameter>* GetParameters(bool recursive);
  ZQIterBase<const ZQParameter>* GetParameters(bool recursive) const;

  // A new empty child category, appended, whose parent is this handle.
  ZQInterface* AddCategory();
  // Destroys the category with its subtree when it is in this subtree.
  bool DeleteCategory(ZQInterface* category);
  // Searches the descendants (never the receiver itself).
  ZQInterface* FindCategory(const std::string& name);
  const ZQInterface* FindCategory(const std::string& name) const;
  ZQIterBase<ZQInterface>* GetCategories(bool recursive);
  ZQIterBase<const ZQInterface>* GetCategories(bool recursive) const;

  // Typed settings by parameter name or alias (FindParameter) at a value
  // index: the value there, else the default there. Get warns and returns
  // false or the empty text when the parameter does not exist, has no
  // setting at the index or is of another type. Has tells silently whether a
  // string parameter has a setting at the index.
  template <class T>
  T Get(const std::string& name, unsigned index = 0) const;
  template <class T>
  bool Has(const std::string& name, unsigned index = 0) const;

 private:
  friend struct ZQInterfaceAccess;
  ZQInterfaceImpl* m_impl;
};

template <>
bool ZQInterface::Get<bool>(const std::string& name, unsigned index) const;
template <>
std::string ZQInterface::Get<std::string>(const std::string& name, unsigned index) const;
template <>
bool ZQInterface::Has<std::string>(const std::string& name, unsigned index) const;

// Whether a parameter whose visibility (0 simple, 1 normal, 2 hidden) is at
// most the level lies anywhere in the subtree.
bool ZQHasParametersUpTo(const ZQInterface& itf, unsigned level);
// ZQHasParametersUpTo with level 0.
bool ZQHasSimpleParameters(const ZQInterface& itf);

}  // namespace ZQSystem
