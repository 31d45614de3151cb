/*
 * Resolves the locants of a fragment under construction to atoms and bonds of the target molecule.
 * Plain numbers with no letter or primes are answered from the slot vector and all other codes
 * from the locant map. Bond lookups are built on that atom lookup.
 */
#include "iupac/parse/parse_fragment.h"

#include "chem/model/atom_base.h"
#include "iupac/locants.h"

namespace ZQIUPAC {

namespace {

// Letter and primes zero: the slot array may answer.
constexpr bool IsPlainNumber(LocantCode code) {
  return LocantKindOf(code) == kLocantKindPlain && (code & 0xffu) == 0;
}

}  // namespace

ParseFragment::ParseFragment(std::uint32_t slots) : atoms(slots, nullptr), atomCount(slots) {}

ROVeza::ZQAtomBase* ParseFragment::FindAtom(LocantCode code) const {
  if (IsPlainNumber(code)) {
    const unsigned number = LocantNumberOf(code);
    // Within 1..slot count the slot decides, even when it holds null; the map is not consulted.
    // Zero and larger numbers fall through to the map.
    if (number >= 1 && number <= atoms.size()) return atoms[number - 1];
  }
  const auto found = locants.find(code);
  return found == locants.end() ? nullptr : found->second;
}

bool ParseFragment::HasLocant(LocantCode code) const { return locants.count(code) != 0; }

void ParseFragment::SetLocant(LocantCode code, ROVeza::ZQAtomBase* atom) {
  if (atom == nullptr)
    locants.erase(code);
  else
    locants[code] = atom;
}

ROVeza::ZQBondBase* ParseFragment::FindLocantBond(LocantCode code, LocantCode second) const {
  ROVeza::ZQAtomBase* a = FindAtom(code);
  if (a == nullptr) return nullptr;
  if (second != 0) {
    ROVeza::ZQAtomBase* b = FindAtom(second);
    return b == nullptr ? nullptr : a->FindBond(b);
  }
  // The codes wrap like the unsigned fields they are; a code that leaves its
  // kind simply finds no atom.
  const LocantCode candidates[3] = {(code & ~0xf0u) + 0x100u, code + 0x10u, PlainLocant(1)};
  // Locant 5 tries atom 6, then 5 with the next letter, then atom 1. Locant 2 stops after its
  // first two candidates, so it never reaches atom 1.
  const int count = code == PlainLocant(2) ? 2 : 3;
  for (int i = 0; i < count; ++i) {
    ROVeza::ZQAtomBase* b = FindAtom(candidates[i]);
    if (b == nullptr) continue;
    if (ROVeza::ZQBondBase* bond = a->FindBond(b)) return bond;
  }
  return nullptr;
}

}  // namespace ZQIUPAC
