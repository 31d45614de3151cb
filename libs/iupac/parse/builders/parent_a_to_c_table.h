#pragma once
// The case table of the first parent builder (tokens up to C), compiled from
// data/parent_a_to_c.md: for each case the base it starts from, the atoms it
// changes or makes, its bonds, slots, locant-map entries, special slots and
// stereo centres, and the finished fragment as skeleton text for the checks.

#include <cstddef>
#include <cstdint>

namespace ZQIUPAC {

namespace parent_table {

enum ParentBase : std::uint8_t {
  kNone,            // a new fragment, every atom made by the case
  kChain,           // BuildCarbonChain (arg carbons, flag: Greek from the second)
  kCycloalkane,     // BuildCycloalkane (arg atoms)
  kBenzene,         // BuildBenzeneRing (0)
  kBenzenePair,     // benzene and a second, primed benzene ring
  kPrimedBenzene,   // a new fragment with a primed benzene ring
  kRing,            // BuildNamedRingSystem (token, arg)
  kNaphthalene,     // BuildNaphthalene (0)
  kTetralin,        // BuildTetralin (0)
  kChromene,        // BuildChromene (arg)
  kBornane,         // BuildBornane
  kNorbornane,      // BuildNorbornane
  kCymene,          // BuildCymene (arg)
  kCarvone,         // BuildCarvone
  kAtom,            // BuildAtomFragment (arg)
  kParent,          // BuildParentFragment (token)
  kIndole,          // BuildIndole (arg)
  kMenthane,        // BuildMenthane (arg)
};

// An atom of a case: source 0 is made by the case (key: its own locant code,
// 0 for none), 1 is the base atom whose own locant code is key, 2 the atom in
// base slot key, 3 the atom under the base's map entry key. hydrogens -1 and
// charge -128 leave the base atom's value.
struct ParentAtomSpec {
  std::uint8_t source;
  std::uint8_t element;
  std::int8_t hydrogens;
  std::int16_t charge;
  std::uint32_t key;
};

// Atoms by their index among the case's atoms.
struct ParentBondSpec {
  std::uint8_t a, b, order;
};

struct ParentMapSpec {
  std::uint32_t code;
  std::uint8_t atom;
};

// Tetrahedral centre: the centre, then three or four neighbours (-1 ends).
struct ParentStereoSpec {
  std::int8_t atoms[5];
  std::uint8_t value;
};

struct ParentRowSpec {
  ParentBase base;
  bool forward;  // the base's fragment is the result
  std::uint16_t base_token;
  std::int32_t arg;
  std::uint8_t flag;
  std::uint8_t cis[4];  // cis double bonds i=i+1 of a chain, 0 ends
  std::uint16_t first_atom, atom_count, new_atom_begin;
  std::uint16_t first_bond, bond_count;
  std::uint16_t first_slot, slot_count;
  std::uint16_t first_map, map_count;
  std::int8_t special[4];  // [N] [N'] [X] [X'] as case atom indices, -1 none
  std::uint16_t first_stereo, stereo_count;
  bool implied_omp;  // the first benzene ring's o, m, p entries are not written
  const char* skeleton;
};

std::size_t ParentRowCount();
const ParentRowSpec& ParentRowAt(std::size_t index);
// The row of a token code, or -1.
int ParentRowOf(unsigned token);
// The codes of the table, in row order.
std::size_t ParentCodeCount();
unsigned ParentCodeAt(std::size_t index);
// The shared arrays that the rows index.
const ParentAtomSpec* ParentAtoms();
const ParentBondSpec* ParentBonds();
const std::int16_t* ParentSlots();
const ParentMapSpec* ParentMap();
const ParentStereoSpec* ParentStereo();

}  // namespace parent_table

}  // namespace ZQIUPAC
