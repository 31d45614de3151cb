#pragma once
// The parent builder dispatch: the fragment of a token that names a parent
// structure (ring systems and their derivatives, trivial parents, element
// words used as parents, characteristic-group words, polyatomic ions).
//
// Four parent builders answer disjoint sets of tokens; the dispatch returns
// the fragment of the first that knows the token. A builder that does not
// know a token creates nothing. Tests install a replacement through
// SetParentFragmentBuilder.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A new fragment for the token, owned by the caller; null for a token that
// no parent builder knows.
std::unique_ptr<ParseFragment> BuildParentFragment(ROVeza::ZQMolBase& mol, TokenCode token);

// The four parent builders, by the first letter of their tokens' words.
// Each answers null, creating nothing, for a token it does not know.
std::unique_ptr<ParseFragment> BuildParentAToC(ROVeza::ZQMolBase& mol, TokenCode token);
std::unique_ptr<ParseFragment> BuildParentDToH(ROVeza::ZQMolBase& mol, TokenCode token);
std::unique_ptr<ParseFragment> BuildParentIToR(ROVeza::ZQMolBase& mol, TokenCode token);
std::unique_ptr<ParseFragment> BuildParentSToZ(ROVeza::ZQMolBase& mol, TokenCode token);

// Installs a replacement for BuildParentFragment (null restores the
// dispatch); returns the previous one.
using ParentFragmentBuilder = std::unique_ptr<ParseFragment> (*)(ROVeza::ZQMolBase& mol, TokenCode token);
ParentFragmentBuilder SetParentFragmentBuilder(ParentFragmentBuilder builder);

}  // namespace ZQIUPAC
