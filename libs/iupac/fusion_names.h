#pragma once
// Fusion names of ring systems that no ring-name table holds: a base
// component with a prefix component attached ("furo[3,2-b]pyridine",
// "cyclopenta[b]pyridine"), benzo-fused heterorings named from their
// Hantzsch-Widman stems ("1,4-benzodioxine") and tricycles of three
// monocycles, whose descriptors are not computed ("dipyrido[BLAH,BLAH]...").
// The base component is chosen by the seniority of fusion components.

#include <cstdint>
#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A record of the fusion seniority tables: a skeleton key and its value.
struct FusionSeniorityRecord {
  const char* key;
  std::int32_t value;
};
// Ring sizes (digits, larger rings first) by bare-skeleton key.
extern const FusionSeniorityRecord RingSizesTable[];
extern const unsigned RingSizesTableCount;
// 1..3 by bare-skeleton key of tricycles and tetracycles, higher senior.
extern const FusionSeniorityRecord FusionPriority1[];
extern const unsigned FusionPriority1Count;
// Heteroatom locants (digits) by saturated-skeleton key, lower senior.
extern const FusionSeniorityRecord FusionPriority2[];
extern const unsigned FusionPriority2Count;

// The value of key in a table sorted by key (byte order), 0 when absent.
int LookupFusionSeniority(const FusionSeniorityRecord* table, unsigned count,
                          const std::string& key);

// 1 when x is the more senior base component, -1 when y is, 0 when equal:
// nitrogen first, then more rings, larger rings, more heteroatoms, more
// kinds of heteroatom, then the skeleton tables.
int CompareFusionComponents(const ROVeza::ZQMolBase& x, const ROVeza::ZQMolBase& y);

// A bicycle whose bridgeheads h1, h2 are joined by fusion: benzo fusion,
// then fusion by NumberingTable, then a von Baeyer name.
bool NameFusedBicycle(ROVeza::ZQBondBase* fusion, ROVeza::ZQMolBase& ring, NamingContext& context,
                      NameFragment& fragment, ROVeza::ZQAtomBase* h1, ROVeza::ZQAtomBase* h2);

// A benzene ring fused to a Hantzsch-Widman ring at the bond h1-h2; as a
// fusion component when component is set (no hydro prefixes or ion
// endings).
bool FindBenzoFusion(ROVeza::ZQAtomBase* h1, NamingContext& context, NameFragment& fragment,
                     ROVeza::ZQMolBase& ring, ROVeza::ZQAtomBase* h2, ROVeza::ZQBondBase* fusion,
                     bool component);

// A polycycle of two ortho-fused components; on failure every LocantCode of
// the ring is cleared.
bool NameOrthoFusedPair(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring);

// A polycycle of three ortho-fused monocycles.
bool NameTricyclicFusion(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring);

// Names a fusion component in mode 1 (prefix) or 2 (base).
bool NameFusionComponent(NamingContext& context, NameFragment& fragment,
                         ROVeza::ZQMolBase& component, int mode);

// The stem of a prefix component and its connector ("fur" and 'o',
// "cyclopenta" and 'a' ...).
std::string FusionPrefixStem(const NameFragment& component, char& connector,
                             const NamingContext& context);
// The text of a base component; elision is set when the prefix's connector
// is dropped before it.
std::string FusionBaseName(const NameFragment& component, bool& elision,
                           const NamingContext& context);

// The letter of the base's peripheral side between the part atoms of
// indexes i1 and i2, the sides lettered around the periphery from the side
// of atoms 1 and 2 (FusionPeriphery); reversed when the side runs from i2 to
// i1. False when the side is not found.
bool FusionBondLetter(const ROVeza::ZQMolBase& base, const NamingContext& context, unsigned i1,
                      unsigned i2, char& letter, bool& reversed);

}  // namespace ZQIUPAC
