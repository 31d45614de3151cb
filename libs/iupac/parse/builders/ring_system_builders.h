#pragma once
// The named ring-system builders: one per ring system (a few build a small
// set of related systems chosen by an argument). Each creates the atoms and
// bonds of its ring system in the target molecule, in the system's
// numbering, gives every atom its locant, sets the hydrogens of the
// unsubstituted parent and returns a new fragment that the caller owns.
//
// A position argument is the indicated hydrogen: a plain number n names the
// atom numbered n, a complete lettered locant code (0x7F000310 for 3a) names
// a fusion atom, and the atom named gets one hydrogen more; 0, a position
// that names no atom and an unreduced plain-number code change nothing.
//
// Slot i of a fragment holds the atom numbered i+1; fusion atoms are in the
// locant map; the first and second special slots (nitrogenAtom,
// nitrogenAtom2) hold the atoms of the bare locants N and N'; primed atoms
// (the second ring of a metallocene, the phenyl of a flavan) are in the
// primed slots.
//
// Most builders are made at build time from the skeletons of
// data/ring_skeletons.md; the others are written out in
// ring_system_builders.cpp.

#include <cstdint>
#include <memory>

#include "iupac/parse/parse_fragment.h"

namespace ROVeza {
class ZQMolBase;
}

namespace ZQIUPAC {

// The builders made from the skeleton table.
#include "iupac/parse/ring_skeleton_builders.inc"

// Pyrimidine-2,4(1H,3H)-dione with the atoms x and y double-bonded to C2 and
// C4 (8 and 8 for uracil, 16 and 8 for 2-thiouracil); a sulfur is also found
// under S2 or S4.
std::unique_ptr<ParseFragment> BuildUracilSkeleton(ROVeza::ZQMolBase& mol, unsigned x, unsigned y);

// The tetrapyrrole macrocycles, built on the bilin skeleton: porphine
// (C20 closes the ring), corrin (C1-C19 bonded directly, slot 20 empty) and
// porphyrazine (porphine with N at 5, 10, 15 and 20).
std::unique_ptr<ParseFragment> BuildPorphine(ROVeza::ZQMolBase& mol, std::uint32_t position);
std::unique_ptr<ParseFragment> BuildCorrin(ROVeza::ZQMolBase& mol, std::uint32_t position);
std::unique_ptr<ParseFragment> BuildPorphyrazine(ROVeza::ZQMolBase& mol, std::uint32_t position);

// The beta-lactam skeletons with their exocyclic oxygen and the fixed
// configuration of the fusion carbon; the flag selects penem and ceph-3-em.
std::unique_ptr<ParseFragment> BuildPenam(ROVeza::ZQMolBase& mol, bool unsaturated);
std::unique_ptr<ParseFragment> BuildCepham(ROVeza::ZQMolBase& mol, bool unsaturated);

// Two cyclopentadienyl rings (the second primed) bonded to one metal atom.
std::unique_ptr<ParseFragment> BuildMetallocene(ROVeza::ZQMolBase& mol, unsigned metal);

// Chromane with a phenyl (primed, 1' to 6') on the atom in slot k: 1 flavan,
// 2 isoflavan, 3 neoflavan. The position goes to the tetralin builder.
std::unique_ptr<ParseFragment> BuildPhenylChromane(ROVeza::ZQMolBase& mol, std::uint32_t position, unsigned k);

// p-Cymene and p-menthane and their ring isomers: the isopropyl group on the
// ring atom numbered index + 1 (3: the 4-isomers). An index outside 0 to 5
// builds nothing and gives null.
std::unique_ptr<ParseFragment> BuildCymene(ROVeza::ZQMolBase& mol, unsigned index);
std::unique_ptr<ParseFragment> BuildMenthane(ROVeza::ZQMolBase& mol, unsigned index);

// Carvone: six ring slots; the oxygen and the four substituent carbons are
// reached through their bonds.
std::unique_ptr<ParseFragment> BuildCarvone(ROVeza::ZQMolBase& mol);

// [60]- and [70]fullerene in the numbering the flag chooses; with the
// hydrogenation flag every carbon has one hydrogen (the fullerane) and the
// position changes nothing.
std::unique_ptr<ParseFragment> BuildFullerene60(ROVeza::ZQMolBase& mol, std::uint32_t position, bool numbering,
                                                bool hydrogenated);
std::unique_ptr<ParseFragment> BuildFullerene70(ROVeza::ZQMolBase& mol, std::uint32_t position, bool numbering,
                                                bool hydrogenated);

// 1,3- and 1,2-oxazole with the chalcogen x (8, 16, 34 or 52) as atom 1.
std::unique_ptr<ParseFragment> BuildOxazoleAnalogue(ROVeza::ZQMolBase& mol, std::uint32_t position, unsigned x);
std::unique_ptr<ParseFragment> BuildIsoxazoleAnalogue(ROVeza::ZQMolBase& mol, std::uint32_t position, unsigned x);

// The skeletons of the table, for checks: builder name and source text.
struct RingSkeleton;
struct RingSkeletonInfo {
  const char* builder;
  const char* skeleton;
  bool takes_position;
};
std::size_t RingSkeletonCount();
RingSkeletonInfo RingSkeletonAt(std::size_t index);
// Builds the table's skeleton of that index, as its builder does.
std::unique_ptr<ParseFragment> BuildRingSkeletonAt(std::size_t index, ROVeza::ZQMolBase& mol, std::uint32_t position);

}  // namespace ZQIUPAC
