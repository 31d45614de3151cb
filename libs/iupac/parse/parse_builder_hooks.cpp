/*
 * Routes the building of substituent prefixes and suffix groups through two atomically swappable
 * function pointers. Each Build call loads its pointer and calls it when one is set; otherwise it
 * falls through to the library builder. Each Set call exchanges in the new pointer and returns the
 * old one, so a caller can put it back afterwards.
 */
#include "iupac/parse/parse_builder_hooks.h"

#include <atomic>

#include "iupac/parse/builders/functional_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace ZQIUPAC {

namespace {

std::atomic<PrefixGroupBuilder> g_prefixBuilder{nullptr};
std::atomic<SuffixGroupBuilder> g_suffixBuilder{nullptr};

}  // namespace

ROVeza::ZQAtomBase* BuildPrefixGroup(ROVeza::ZQMolBase& mol, TokenCode token) {
  if (PrefixGroupBuilder builder = g_prefixBuilder.load()) return builder(mol, token);
  return BuildSubstituentPrefix(mol, token);
}

ROVeza::ZQAtomBase* BuildSuffixGroup(ROVeza::ZQMolBase& mol, TokenCode token, ROVeza::ZQAtomBase* parent,
                                     ParseFragment* fragment) {
  if (SuffixGroupBuilder builder = g_suffixBuilder.load()) return builder(mol, token, parent, fragment);
  return AttachSuffixGroup(mol, token, parent, fragment);
}

PrefixGroupBuilder SetPrefixGroupBuilder(PrefixGroupBuilder builder) { return g_prefixBuilder.exchange(builder); }

SuffixGroupBuilder SetSuffixGroupBuilder(SuffixGroupBuilder builder) { return g_suffixBuilder.exchange(builder); }

}  // namespace ZQIUPAC
