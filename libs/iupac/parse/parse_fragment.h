#pragma once
// A part of a name under construction (a parent chain or ring, a
// substituent, a group, an ion), handed between the grammar and the fragment
// builders. It owns no atoms: it indexes atoms of the target molecule by
// locant, plain in-range numbers through the slot array, everything else
// (letters, primes, Greek and element locants, numbers beyond the slots)
// through an ordered map.

#include <cstdint>
#include <map>
#include <vector>

#include "iupac/locant_code.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment {
 public:
  // n null slots, all searched (atomCount == n), no primed numbering.
  explicit ParseFragment(std::uint32_t slots);
  ParseFragment(const ParseFragment&) = delete;
  ParseFragment& operator=(const ParseFragment&) = delete;

  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(atoms.size()); }
  std::uint32_t PrimedCount() const { return static_cast<std::uint32_t>(primedAtoms.size()); }

  // The atom of the locant or null. A plain number 1..SlotCount() answers
  // from its slot (also when the slot is null); every other code, plain 0
  // and plain numbers beyond the slots included, from the map.
  ROVeza::ZQAtomBase* FindAtom(LocantCode code) const;
  // Whether the map holds the code; the slots are not consulted.
  bool HasLocant(LocantCode code) const;
  // Enters or replaces the map entry; a null atom removes it.
  void SetLocant(LocantCode code, ROVeza::ZQAtomBase* atom);
  // The bond that one or two locants name, or null. With second == 0 the
  // locant names the bond from its position onward: to number + 1 (letter
  // cleared), else to the next letter, else (unless the code is plain 2)
  // to atom 1, the ring-closing bond.
  ROVeza::ZQBondBase* FindLocantBond(LocantCode code, LocantCode second) const;

  // Slot i holds the atom of plain locant i+1; may hold nulls.
  std::vector<ROVeza::ZQAtomBase*> atoms;
  // Slot i holds the atom of locant (i+1)'; empty without primed numbering.
  std::vector<ROVeza::ZQAtomBase*> primedAtoms;
  // The leading slots that the attachment searches walk.
  std::uint32_t atomCount;
  ROVeza::ZQAtomBase* nitrogenAtom = nullptr;   // italic N
  ROVeza::ZQAtomBase* nitrogenAtom2 = nullptr;  // N'
  // The joining atom as a substituent or acid part (O), null: the first slot.
  ROVeza::ZQAtomBase* linkAtom = nullptr;
  ROVeza::ZQAtomBase* linkAtom2 = nullptr;  // the second one (O')
  // The link atoms of the third and later acid groups of one suffix
  // ("...tricarboxylic acid triethyl ester"), in the order of the groups.
  std::vector<ROVeza::ZQAtomBase*> moreLinkAtoms;
  // Preferred by the first-suitable-atom attachment policy.
  ROVeza::ZQAtomBase* preferredAtom = nullptr;
  std::map<LocantCode, ROVeza::ZQAtomBase*> locants;
};

}  // namespace ZQIUPAC
