#include "iupac/parse/builders/parent_builders.h"

#include <atomic>

namespace ZQIUPAC {

namespace {

std::atomic<ParentFragmentBuilder> g_replacement{nullptr};

}  // namespace

std::unique_ptr<ParseFragment> BuildParentFragment(ROVeza::ZQMolBase& mol, TokenCode token) {
  if (ParentFragmentBuilder replacement = g_replacement.load()) return replacement(mol, token);
  return nullptr;
}

ParentFragmentBuilder SetParentFragmentBuilder(ParentFragmentBuilder builder) {
  return g_replacement.exchange(builder);
}

}  // namespace ZQIUPAC
