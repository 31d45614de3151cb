#pragma once
// The per-part substituent cache: every prefix name of a substituent (the
// atoms hanging on a parent atom P through its bond to S) is asked for
// through CacheFunctionalGroup. The answer is keyed by the substituent's
// canonical SMILES with "*" for P and stored both under the bond direction
// and under the key, so a substituent is named at most once per part. Names
// come from the FunGrpName dictionary or from the algorithmic substituent
// names. The key of a substituent too large for the dictionary is written
// only when another record of the cache may hold the same one, and two
// substituents of the same shape (substituent_shapes.h) are matched without
// their keys: the cost of a long molecule's substituents then grows with
// the molecule, not with the sum of their sizes. A key with stereo marks
// is matched by no other bond: the descriptors of its name depend on the
// atoms beyond the attachment as well. Substituents nest inside one another
// at most kLiveSubstituentNesting levels at a time: a deeper one is named
// from the top first (see NamingContext::deferredSubstituents), so the stack
// stays bounded however long a polymer is, and a name made while one inside
// it waited is never kept. A long name is held once, in its record, and
// the caller is given a reference to it (held_names.h), so the text a
// nested name holds and copies grows with its own words only.

#include "iupac/naming_core_seam.h"

namespace ZQIUPAC {

// CacheFunctionalGroup is declared in naming_core_seam.h:
//   void CacheFunctionalGroup(NamingContext&, ZQAtomBase* parent,
//                             ZQAtomBase* first, GroupName& out);

// The substituent-cache slot of the bond direction parent -> first: word 1
// of the bond's pair when parent is the bond's begin atom, word 0 otherwise;
// -1 when the atoms are not bonded.
int SubstituentSlotIndex(const NamingContext& context, const ROVeza::ZQAtomBase* parent,
                         const ROVeza::ZQAtomBase* first);

}  // namespace ZQIUPAC
