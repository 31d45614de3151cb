#pragma once
// Ring systems of the dispatch built from two fragments: the flavylium ions
// (2-phenylchromenylium and its chalcogen analogues) and the assemblies of
// two benzene rings (biphenyl, benzidine, benzophenone, stilbene, tolan).

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// 2-Phenylchromenylium with `element` (8, 16, 34 or 52) as the charged atom
// 1 without hydrogens; the phenyl's atoms are the primed slots 1' to 6', 1'
// bonded to C2. Never null.
std::unique_ptr<ParseFragment> BuildFlavylium(ROVeza::ZQMolBase& mol, unsigned element);

// Two benzene rings A and B joined as the token names them: directly
// (BIPHENYL, BENZIDINE with an amino group on 4 and 4'), through a carbonyl
// (BENZOPHENONE), through CH=CH (STILBENE; alpha and beta, key 8 on alpha)
// or through C#C (TOLAN, which returns B with alpha on the alkyne carbon
// bonded to B1 and keeps no locant for A). Except for TOLAN, ring B is the
// primed slots 1' to 6' of the result, which is ring A. Null for any other
// token, with nothing created.
std::unique_ptr<ParseFragment> BuildBenzeneAssembly(ROVeza::ZQMolBase& mol, TokenCode token);

}  // namespace ZQIUPAC
