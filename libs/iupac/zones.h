#pragma once
// Naming one connected part from its zones: the part's naming context is
// built, its characteristic groups perceived and its senior group kind
// found; every ring system is a zone (1..R) and every maximal acyclic run of
// carbon atoms another (R+1..Z). A functional-class kind names the part by
// class; otherwise one zone is chosen as the parent (principal groups,
// heteroatoms, rings, size, unsaturation, substituents) and named as a ring
// or a chain parent.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "iupac/style_preset.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Number of elements in the heteroatom seniority list F, Cl, Br, I, O, S,
// Se, Te, N, P, As, Sb, Bi, Si, Ge, Sn, Pb, B, Al, Ga, In, Tl.
inline constexpr unsigned kZoneHeteroElementCount = 22;

// The summary of one zone that the parent choice compares.
struct ZoneRecord {
  unsigned heteroatomWeight = 0;  // largest element weight (0 carbon only)
  unsigned principalGroups = 0;   // senior characteristic groups on the zone
  unsigned substituents = 0;      // bonds to atoms of another zone or none
  unsigned heteroatoms = 0;       // atoms other than carbon
  unsigned atoms = 0;
  unsigned hydrogens = 0;         // implicit hydrogens
  unsigned multipleBonds = 0;     // non-ring bonds of order 2, 3 or 4
  unsigned doubleBonds = 0;       // non-ring bonds of order 2
  unsigned bonds = 0;             // bonds with both ends in the zone
  std::uint8_t tieMark = 0;
  std::uint8_t ringMark = 0;      // 1 for ring-system zones
  // Atoms of each element of the heteroatom seniority list (see below).
  std::array<unsigned, kZoneHeteroElementCount> heteroCounts{};
};

// The part's name: by functional class, from the chosen parent zone, or
// "BLAH" when the part has no zone. The part's atom map numbers are
// overwritten with the atoms' indices. When withoutPrefixes is given, it is
// set when no substituent was named on the way, so that the name is a parent
// with its suffixes or class words and no substituent prefix.
std::string NamePartByZones(ROVeza::ZQMolBase& part, const StylePreset& style,
                            bool* withoutPrefixes = nullptr);

// The most senior (smallest non-zero) group kind over the atoms' final
// codes; 0 when none. Traces the kind's name at debug level 1.
int FindSeniorGroupKind(NamingContext& context);

// Numbers the carbon chain zones after the ring systems already in the
// zone array; returns the total number of zones.
unsigned AssignChainZones(NamingContext& context);

// Gives zone to every carbon atom still at zone 0 reachable from atom
// through such carbons (atom included when it qualifies).
void FillChainZone(ROVeza::ZQAtomBase* atom, std::vector<int>& zones, int zone);

// The parent zone among the context's two or more zones (the only zone, or
// 0, when there are fewer).
unsigned ChooseParentZone(NamingContext& context);

// +1 when zone p is the better parent, -1 when q is, 0 when equal.
int CompareZones(const NamingContext& context, const std::vector<ZoneRecord>& records, unsigned p,
                 unsigned q);

// The zone's atom count of each element of the heteroatom seniority list.
std::array<unsigned, kZoneHeteroElementCount> CountZoneHeteroatoms(const NamingContext& context,
                                                                   unsigned zone);

// Chooses among ring zones tied with best by their substituent prefixes;
// when the part has a senior group, only by configuration between rings
// alike in every prefix (best itself otherwise). The tie marks of the
// records are updated.
unsigned BreakRingZoneTie(NamingContext& context, std::vector<ZoneRecord>& records, unsigned best);

// Whether a locant 1 on this ring parent may be left out.
bool LocantOneImplied(const NameFragment& fragment);

// Sets mask[i] to 1 for every atom reachable from start through atoms whose
// byte is 0 (start included); a set byte stops the walk.
void MarkReachableAtoms(ROVeza::ZQAtomBase* start, std::uint8_t* mask);

}  // namespace ZQIUPAC
