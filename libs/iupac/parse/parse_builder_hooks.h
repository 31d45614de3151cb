#pragma once
// The parser reaches the substituent-prefix and suffix-group builders
// through these two calls, so that tests of the grammar can put small
// stand-ins in their place. Without a replacement they call
// BuildSubstituentPrefix and AttachSuffixGroup.

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment;

ROVeza::ZQAtomBase* BuildPrefixGroup(ROVeza::ZQMolBase& mol, TokenCode token);
ROVeza::ZQAtomBase* BuildSuffixGroup(ROVeza::ZQMolBase& mol, TokenCode token, ROVeza::ZQAtomBase* parent,
                                     ParseFragment* fragment);

// Install a replacement (null restores the builder); each returns the
// previous one.
using PrefixGroupBuilder = ROVeza::ZQAtomBase* (*)(ROVeza::ZQMolBase& mol, TokenCode token);
using SuffixGroupBuilder = ROVeza::ZQAtomBase* (*)(ROVeza::ZQMolBase& mol, TokenCode token,
                                                   ROVeza::ZQAtomBase* parent, ParseFragment* fragment);
PrefixGroupBuilder SetPrefixGroupBuilder(PrefixGroupBuilder builder);
SuffixGroupBuilder SetSuffixGroupBuilder(SuffixGroupBuilder builder);

}  // namespace ZQIUPAC
