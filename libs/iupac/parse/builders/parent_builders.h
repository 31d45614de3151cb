#pragma once
// The parent builder dispatch: the fragment of a token that names a parent
// structure (ring systems and their derivatives, trivial parents, element
// words used as parents, characteristic-group words, polyatomic ions).
//
// The four parent builders behind it are not built yet: the dispatch builds
// nothing and answers no fragment, which the parser refuses. Tests install a
// replacement through SetParentFragmentBuilder.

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

// Installs a replacement for BuildParentFragment (null restores the
// dispatch); returns the previous one.
using ParentFragmentBuilder = std::unique_ptr<ParseFragment> (*)(ROVeza::ZQMolBase& mol, TokenCode token);
ParentFragmentBuilder SetParentFragmentBuilder(ParentFragmentBuilder builder);

}  // namespace ZQIUPAC
