#pragma once
// The entry of ring nomenclature and the names of single rings. A ring-system
// zone of a part is copied, its ions neutralised and its rings and
// aromaticity perceived, then named: a monocycle from the ring-name tables,
// as a cycloalkane or annulene, by Hantzsch-Widman rules, or as a
// cycloalkane with replacement prefixes; a polycycle by the polycycle
// routes. Hydro prefixes with indicated hydrogen, ion endings and skeletal
// replacement prefixes are built here for every ring route.
//
// The result is a NameFragment: stem, ending, alternative stem and flags
// (allPositionsEquivalent: a lone suffix at locant 1 goes without locant;
// simpleMultiplier and bare: copied into the GroupName of an unsubstituted
// ring used as a prefix; locantFirst: the name begins with locants). Every
// ring atom meanwhile gets its LocantCode in its AtomRecord.

#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "iupac/ring_system.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Names the ring system of zone into fragment and writes the locants of its
// atoms; false when some part of it cannot be named ("BLAH" in the stem).
bool NameRingSystem(NamingContext& context, NameFragment& fragment, unsigned zone);

// Names a prepared ring molecule: as a monocycle when it has as many bonds
// as atoms, else as a polycycle.
bool NameRingSystemOfMolecule(NamingContext& context, NameFragment& fragment,
                              ROVeza::ZQMolBase& ring);

// Names a prepared monocycle; mode is a RingNamingMode. In the fusion modes
// no hydro prefixes or ion endings are written and only fusion-component
// records are used; false there when the ring has no component name.
bool NameSimpleRing(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring,
                    int mode);

// The cycloalkane, cycloalkene or cycloalkyne stem of the numbered path.
void CycloalkaneName(NamingContext& context, NameFragment& fragment, const RingPath& path);

// The Hantzsch-Widman stem of the numbered path; benzo for a benzo-fused
// name, component for a fusion component.
void HantzschWidmanName(NamingContext& context, NameFragment& fragment, const RingPath& path,
                        bool benzo, bool component);

// Puts "dehydro", "hydro" and indicated hydrogen in front of the stem, from
// the numbered ring copy.
void HydroPrefixes(NamingContext& context, NameFragment& fragment, const ROVeza::ZQMolBase& ring);

// Appends the ion endings ("ium", "ylium", "id", "uid") of the charged ring
// atoms; parentTable is false after an exact match of the ring itself in
// SimpleRingName.
void RingIonSuffix(const ROVeza::ZQMolBase& ring, NamingContext& context, NameFragment& fragment,
                   bool parentTable);

// The replacement prefixes ("oxa", "1-oxa-4-aza", "1-azonia") of the
// heteroatoms of a ring named on its carbon skeleton; lone asks for a lone
// prefix without locant. False, with the text "BLAH", when an atom cannot be
// expressed.
bool SkeletalReplacementPrefixes(const ROVeza::ZQMolBase& ring, NamingContext& context,
                                 std::string& text, bool lone);

}  // namespace ZQIUPAC
