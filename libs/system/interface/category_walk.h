#pragma once
// Walks over a category tree for the help writers, without recursion, so
// that a deeply nested definition cannot exhaust the call stack.

#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

#include "system/interface/interface.h"
#include "system/iterator.h"

namespace ZQSystem {

// Visits the root and, depth first, the categories below it in sibling
// order (order number, then name), as a recursive writer would:
//   enter(category, depth) before the category's children,
//   leave(category, depth, number of children visited) after them.
// The root has depth 0. Only the children for which keep(child) holds are
// visited (with their subtrees); keep is asked before the parent's first
// child is entered.
template <class Keep, class Enter, class Leave>
void ZQWalkCategoryTree(const ZQInterface& root, Keep&& keep, Enter&& enter, Leave&& leave) {
  struct Frame {
    const ZQInterface* category;
    std::vector<const ZQInterface*> children;
    std::size_t next;
    unsigned depth;
  };
  std::vector<Frame> stack;
  auto open = [&](const ZQInterface& category, unsigned depth) {
    enter(category, depth);
    Frame frame{&category, {}, 0, depth};
    ZQIterHolder<const ZQInterface> children(category.GetCategories(false));
    for (; children.IsValid(); ++children)
      if (keep(*children)) frame.children.push_back(&*children);
    stack.push_back(std::move(frame));
  };
  open(root, 0);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.children.size()) {
      const ZQInterface* child = top.children[top.next++];
      open(*child, top.depth + 1);  // may move the frames: top is not used again
      continue;
    }
    leave(*top.category, top.depth, top.children.size());
    stack.pop_back();
  }
}

// The categories of the tree (root included) that hold, themselves or in a
// category below them, a parameter for which holds(parameter) is true. One
// pass over the tree, whatever its depth.
template <class Holds>
std::unordered_set<const ZQInterface*> ZQCategoriesHolding(const ZQInterface& root, Holds&& holds) {
  std::unordered_set<const ZQInterface*> marked;
  auto all = [](const ZQInterface&) { return true; };
  auto enter = [&](const ZQInterface& category, unsigned) {
    bool found = false;
    ZQIterHolder<const ZQParameter> own(category.GetParameters(false));
    for (; own.IsValid() && !found; ++own) found = holds(*own);
    if (!found) return;
    // Mark the category and its ancestors up to the root; an ancestor that is
    // marked already has its own ancestors marked too.
    for (const ZQInterface* node = &category; node != nullptr; node = node->GetParent()) {
      if (!marked.insert(node).second || node == &root) break;
    }
  };
  ZQWalkCategoryTree(root, all, enter, [](const ZQInterface&, unsigned, std::size_t) {});
  return marked;
}

}  // namespace ZQSystem
