#pragma once
// Choosing the atom of a fragment that a substituent, a hydrogen change or a
// charge fix goes to: by the locant the name gives, or, without one, by an
// attachment policy (AttachmentPolicy in name_parser.h).

#include <cstdint>

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment;

// False for boron to fluorine, aluminium to chlorine, gallium to bromine,
// indium to iodine and thallium to astatine; true for every other number.
bool IsOutsideBoronToHalogenGroups(unsigned atomic_number);
// The test above on an atom; false for no atom.
bool IsMetalLikeAtom(const ROVeza::ZQAtomBase* atom);
// A carbon of valence 3, a neutral nitrogen of valence 2 or a nitrogen of
// charge +1 and valence 3 (implicit hydrogens included).
bool HasFreeValence(const ROVeza::ZQAtomBase* atom);

// The atom for `site` (a policy 0-8 or a LocantCode) that can give up
// `needed` hydrogens, `reserved` keeping `reserved_count` of its own for
// another bond. Null when none fits or no fragment is given. Policy 8 moves
// the fragment's key 8 onto key 9's atom when it answers from the keys.
ROVeza::ZQAtomBase* SelectAttachmentAtom(std::uint32_t site, ParseFragment* fragment, unsigned needed,
                                         const ROVeza::ZQAtomBase* reserved, unsigned reserved_count);

}  // namespace ZQIUPAC
