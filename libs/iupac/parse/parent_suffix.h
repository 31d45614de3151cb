#pragma once
// The replacement atoms of the groups that NameParser::AttachParentSuffix
// builds on one atom of a retained or trivial parent: the single-bonded
// -OH, -SH, -SeH, -TeH of an acid and the double-bonded =O, =S, =Se, =Te,
// =NH or =N-NH2 of an acid or amide, chosen by a replacement word ("THIO",
// "IMIDO", "OTHIOIC" ...).

#include <cstdint>

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment;

// A new chalcogen single-bonded to `atom` with 1 hydrogen: selenium for
// "SELENO" and "OSELENOIC", tellurium for "TELLURO" and "OTELLUROIC",
// sulfur for "THIO" and "OTHIOIC", oxygen for anything else (0 included).
// Its own locant is the element locant (O, S, Se, Te), entered in the
// fragment too, and with c not 0 also the numbered one (O2, S2 ...).
ROVeza::ZQAtomBase* AddSingleBondedChalcogen(TokenCode replacement, ROVeza::ZQMolBase& mol, ParseFragment& fragment,
                                             ROVeza::ZQAtomBase* atom, unsigned c);

// The double-bonded atom of the replacement on `atom`: "HYDRAZONO" =N-NH2,
// "IMIDO" =NH (null returned for both); "SELENO"/"OSELENOIC" =Se,
// "TELLURO"/"OTELLUROIC" =Te, "THIO"/"OTHIOIC" =S, each with its element
// locant (and the numbered one with c) and returned; anything else a plain
// =O without locant (null returned). The nitrogen named by the two nitrogen
// forms (the NH, or the NH2 of the hydrazono group) is N and the nitrogen
// atom for kind 0, N' and the second nitrogen atom for kind 1, N'' in the
// fragment's map for kind 2 (with c also N2, N2', N2''); other kinds name
// nothing.
ROVeza::ZQAtomBase* AddDoubleBondedGroupAtom(TokenCode replacement, ROVeza::ZQMolBase& mol, ParseFragment& fragment,
                                             ROVeza::ZQAtomBase* atom, unsigned c, int kind);

// The 1-based slot of the atom in the fragment's slots, 0 when absent.
std::uint32_t FragmentSlotOfAtom(const ParseFragment& fragment, const ROVeza::ZQAtomBase* atom);

}  // namespace ZQIUPAC
