#pragma once
// The central group of a functional-class name (carbonyl dichloride,
// oxalyl chloride fluoride) with the atoms of its one or two prefix words
// bonded to its ends.
//
// Also the suffix groups on a parent atom (carbothioyl, sulfonimidoyl, azo,
// peroxy, ...), recorded for later locants.
//
// Tests install a replacement for BuildFunctionalFragment through
// SetFunctionalFragmentBuilder.

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Builds the group of `group` in the molecule with the atoms of `first` and
// `second` on its two ends (the same token twice for "DI..." or a single
// prefix word).
void BuildFunctionalFragment(ROVeza::ZQMolBase& mol, TokenCode group, TokenCode first, TokenCode second);

// Builds the suffix group of `group`, bonded to `parent` when it is given,
// recorded in `fragment` when it is given; returns the atom at which the
// parser continues.
ROVeza::ZQAtomBase* AttachSuffixGroup(ROVeza::ZQMolBase& mol, TokenCode group, ROVeza::ZQAtomBase* parent,
                                      ParseFragment* fragment);

// Installs a replacement (null restores the builder); returns the previous.
using FunctionalFragmentBuilder = void (*)(ROVeza::ZQMolBase& mol, TokenCode group, TokenCode first,
                                           TokenCode second);
FunctionalFragmentBuilder SetFunctionalFragmentBuilder(FunctionalFragmentBuilder builder);

}  // namespace ZQIUPAC
