#include "iupac/parse/builders/functional_builders.h"

#include <atomic>

namespace ZQIUPAC {

namespace {

std::atomic<FunctionalFragmentBuilder> g_replacement{nullptr};

}  // namespace

void BuildFunctionalFragment(ROVeza::ZQMolBase& mol, TokenCode group, TokenCode first, TokenCode second) {
  if (FunctionalFragmentBuilder replacement = g_replacement.load()) replacement(mol, group, first, second);
}

ROVeza::ZQAtomBase* AttachSuffixGroup(ROVeza::ZQMolBase&, TokenCode, ROVeza::ZQAtomBase*, ParseFragment*) {
  return nullptr;
}

FunctionalFragmentBuilder SetFunctionalFragmentBuilder(FunctionalFragmentBuilder builder) {
  return g_replacement.exchange(builder);
}

}  // namespace ZQIUPAC
