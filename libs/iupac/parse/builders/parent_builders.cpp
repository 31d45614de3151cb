/*
 * Routes a token to the four parent builders in a fixed order and returns the first fragment any
 * of them gives, unless a replacement function has been installed.
 */
#include "iupac/parse/builders/parent_builders.h"

#include <atomic>

namespace ZQIUPAC {

namespace {

std::atomic<ParentFragmentBuilder> g_replacement{nullptr};

}  // namespace

std::unique_ptr<ParseFragment> BuildParentFragment(ROVeza::ZQMolBase& mol, TokenCode token) {
  // An installed replacement answers every token, and the four builders are then never asked.
  if (ParentFragmentBuilder replacement = g_replacement.load()) return replacement(mol, token);
  if (auto fragment = BuildParentAToC(mol, token)) return fragment;
  if (auto fragment = BuildParentDToH(mol, token)) return fragment;
  if (auto fragment = BuildParentIToR(mol, token)) return fragment;
  return BuildParentSToZ(mol, token);
}

ParentFragmentBuilder SetParentFragmentBuilder(ParentFragmentBuilder builder) {
  return g_replacement.exchange(builder);
}

}  // namespace ZQIUPAC
