#pragma once
// Names of ring systems of more than one ring: the dispatch between the
// polycycle tables, spiro names ("spiro[4.5]decane",
// "dispiro[4.2.4^{8}.2^{5}]tetradecane", "spiro[cyclopentane-1,1'-indane]",
// "1,1'-spirobi[indane]"), von Baeyer names ("bicyclo[2.2.1]hept-2-ene",
// "1-azabicyclo[2.2.2]octane") and the fusion names of fusion_names.h.
// Every route writes the LocantCodes of the ring atoms as it names.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "iupac/locants.h"
#include "iupac/name_records.h"
#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Names a prepared ring system of more than one ring into fragment and
// numbers it: retained names of the polycycle and of its saturated
// skeleton, bicycles (spiro, fused, von Baeyer), spiro systems, fusion names
// from NumberingTable. A polycycle no route names gets the stem "BLAH" and
// false.
bool NameComplexRing(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring);

// A walk along a bridge: from bridgehead through first to target, always
// leaving an atom by its first bond other than the one it was entered by.
// atoms holds both ends, bonds every bond walked.
struct BridgeWalk {
  const ROVeza::ZQAtomBase* bridgehead;
  const ROVeza::ZQAtomBase* target;
  std::vector<ROVeza::ZQAtomBase*> atoms;
  std::vector<ROVeza::ZQBondBase*> bonds;
};
// Walks the bridge and returns the last bond walked (null when the walk
// does not reach the target).
ROVeza::ZQBondBase* WalkBridge(BridgeWalk& walk, ROVeza::ZQBondBase* first);

// Spiro systems: a ring system with an atom whose removal splits it.
// Handled (true) when there is a spiro atom; result then tells whether the
// name is complete.
bool NameSpiroSystem(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring,
                     bool& result);
// A bicycle of two rings sharing the atom spiro.
bool NameSimpleSpiro(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring,
                     ROVeza::ZQAtomBase* spiro);
// A bicycle bridged between the non-adjacent bridgeheads h1 and h2.
bool NameVonBaeyerBicycle(NamingContext& context, NameFragment& fragment,
                          ROVeza::ZQMolBase& ring, ROVeza::ZQAtomBase* h1,
                          ROVeza::ZQAtomBase* h2);

// The number of parts the ring system falls into without atom; marks (one
// byte per atom index, size entries) receive the branch numbers 1, 2, ...
// in the order of the atom's neighbours, 0 for the atom itself.
unsigned CountBranches(const ROVeza::ZQAtomBase* atom, std::uint8_t* marks, unsigned size);

// The unsaturation ending of a von Baeyer or spiro stem from the locants of
// its multiple bonds: "an", "-2-en", "a-2,5-dien", "-1(6),2-dien" ...
std::string SkeletonUnsaturationEnding(const ROVeza::ZQMolBase& ring,
                                       const NamingContext& context);
// The locants of bond pairs: the first end, and the second in parentheses
// when it is not the first's next number ("1(6),2-").
std::string BondLocantList(std::vector<std::pair<LocantCode, LocantCode>> pairs);

// The step budget of the spiro numbering search of a ring system of the
// given number of atoms.
unsigned long SpiroSearchBudget(unsigned atoms);

}  // namespace ZQIUPAC
