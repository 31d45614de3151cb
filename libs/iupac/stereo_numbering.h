#pragma once
// The last criterion of every numbering choice: of numberings that all the
// structural criteria leave tied (the two ends of a meso chain, the mirror
// walks of a cis-disubstituted ring), the one that gives the lower locants
// to the stereodescriptor Z (before E), then to R (before S), then to r
// (before s). The descriptors are those of the structure, so the choice no
// longer rests on the order in which the atoms happen to come.

#include <vector>

#include "iupac/locants.h"
#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The locants that one numbering gives to the descriptors it cites, by
// descriptor: Z double bonds, R centres, r centres.
struct StereoLocants {
  LocantList z;
  LocantList r;
  LocantList pseudoR;

  // Enters the descriptor of the atom (when the name cites one: stereo
  // specified) at locant.
  void AddAtom(NamingContext& context, const ROVeza::ZQAtomBase* atom, LocantCode locant);
  // Enters the descriptor of the double bond (stereo specified) at locant.
  void AddBond(NamingContext& context, const ROVeza::ZQBondBase* bond, LocantCode locant);
  // Sorts every list ascending.
  void Sort();
};

// -1 when a's locants are preferred, 1 when b's, 0 when equal: the Z
// locants, then the R locants, then the r locants (CompareLocantSets).
int CompareStereoLocants(const StereoLocants& a, const StereoLocants& b);

// Whether names cite stereodescriptors at all (style flag 6); without them
// the criterion decides nothing that the name shows.
bool NamesCiteStereo(const NamingContext& context);

// The CIP descriptor of the atom or bond, as CIPAtomDescriptor and
// CIPBondDescriptor give it, found once per part and kept in the context.
char CachedAtomDescriptor(NamingContext& context, const ROVeza::ZQAtomBase* atom);
char CachedBondDescriptor(NamingContext& context, const ROVeza::ZQBondBase* bond);

}  // namespace ZQIUPAC
