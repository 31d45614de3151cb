#pragma once
// The working record of naming one connected part of a molecule: one
// AtomRecord per atom index (saved map number, locant, mark and the
// characteristic-group codes), the substituent slots per bond, the zone
// array and the part's zone counts, parent zone and senior group kind.

#include <cstdint>
#include <vector>

#include "iupac/locant_code.h"
#include "iupac/name_records.h"
#include "iupac/style_preset.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Per atom index; the fields are 32-bit words 0 to 6 in this order (the mark
// is a byte in word 2).
struct AtomRecord {
  // The atom's map number before naming replaced it by the atom's index; an
  // atom of atomic number 0 with a non-zero saved map number is no
  // characteristic group.
  std::uint32_t savedMapNumber = 0;
  // The atom's locant in the parent currently being numbered.
  LocantCode locant = 0;
  // Set on atoms of the parent chain or of a principal group, and on the
  // parent-side atom of a substituent while it is being named.
  std::uint8_t mark = 0;
  // Final characteristic-group code (0..1048).
  std::int32_t finalCode = 0;
  // Codes of the perception passes 1 to 3.
  std::int32_t pass1Code = 0;
  std::int32_t pass2Code = 0;
  std::int32_t pass3Code = 0;
};

struct NamingContext {
  // Sizes every array by the part's atom and bond index limits: records
  // zero-filled, substituent slots -1, atom pointers null, zones 0.
  NamingContext(ROVeza::ZQMolBase& part, const StylePreset& style);

  // Saves every atom's map number in its record, stores the atom pointer
  // and sets the atom's map number to its own index, so that copies of the
  // part carry each atom's index in the part as map number.
  void BindAtoms();

  ROVeza::ZQMolBase* mol;
  std::vector<AtomRecord> atoms;
  // Two entries per bond index: the substituent-cache index of the
  // substituent on the bond's begin-atom side, then on its end-atom side
  // (-1 empty).
  std::vector<std::int32_t> substituentSlots;
  std::vector<ROVeza::ZQAtomBase*> atomPointers;
  // The part's substituent cache: named substituents in order of insertion,
  // only ever appended to while the context lives, so indices stay valid.
  std::vector<GroupName> substituentCache;
  const StylePreset* style;
  // Zone number by atom index: 1..R ring systems, R+1..Z carbon chains, 0
  // no zone.
  std::vector<int> zones;
  unsigned atomIdxLimit;
  unsigned bondIdxLimit;
  unsigned ringSystemCount = 0;
  unsigned zoneCount = 0;
  unsigned parentZone = 0;
  // Senior characteristic-group kind (0 none).
  int seniorKind = 0;
  // Substituent requests being answered inside one another now (each level
  // of a nested substituent adds one), and the most seen in this part.
  unsigned substituentDepth = 0;
  unsigned deepestSubstituent = 0;
};

// Substituents nested deeper than this are not named ("BLAH"): each level
// costs several stack frames of the naming routines, about 6 KiB in the
// sanitizer build, and the limit keeps the deepest nesting within 4 MiB.
inline constexpr unsigned kSubstituentNestingLimit = 400;
// Nor are substituents of more atoms than this inside another substituent:
// the canonical key of every level of a long polymer would cost the cube
// of its length in all.
inline constexpr unsigned kLargestNestedSubstituent = 1000;

}  // namespace ZQIUPAC
