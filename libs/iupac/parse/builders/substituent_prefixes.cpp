#include "iupac/parse/builders/substituent_prefixes.h"

#include <cstdint>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/parse_fragment.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

// An atom of a group's skeleton; elements 0xF0 to 0xF3 are the placeholders
// X, Y, Z and W that the token fills.
struct PrefixAtom {
  std::uint8_t element;
  std::uint8_t hydrogens;
  std::int8_t charge;
  std::uint8_t mass;
  std::uint32_t locant;  // the plain locant of a ring or chain atom, else 0
};

struct PrefixBond {
  std::uint8_t begin;
  std::uint8_t end;
  std::uint8_t order;
  bool marked;
};

struct PrefixSkeleton {
  std::uint16_t first_atom;
  std::uint8_t atom_count;
  std::uint16_t first_bond;
  std::uint8_t bond_count;
  std::uint8_t star;  // the attachment atom, by creation index
};

enum PrefixKind : std::uint8_t { kFromSkeleton = 0, kFromParent = 1, kFromRingSystem = 2 };

struct PrefixEntry {
  std::uint16_t code;
  std::uint8_t kind;
  std::uint16_t row;  // the skeleton, or the token of the parent to build
  std::uint8_t elements[4];
  std::uint8_t atom;  // the parent's slot number; 0 its first special slot
};

constexpr unsigned kMaxPrefixAtoms = 32;

#include "iupac/parse/substituent_prefixes.inc"

constexpr unsigned kIndexedCodes = sizeof kPrefixIndex / sizeof kPrefixIndex[0];

// The atoms in creation order with their counts, charges, masses and codes,
// then the bonds; the counts are those of the finished group, so the joins
// inside it (a nitro group on a ring) are plain bonds here.
ZQAtomBase* BuildFromSkeleton(ZQMolBase& mol, const PrefixEntry& entry) {
  const PrefixSkeleton& skeleton = kPrefixSkeletons[entry.row];
  ZQAtomBase* made[kMaxPrefixAtoms];
  for (unsigned i = 0; i < skeleton.atom_count; ++i) {
    const PrefixAtom& atom = kPrefixAtoms[skeleton.first_atom + i];
    const unsigned element = atom.element >= 0xF0 ? entry.elements[atom.element - 0xF0] : atom.element;
    ZQAtomBase* created = mol.NewAtom(element);
    if (atom.locant != 0) created->SetIntType(static_cast<int>(atom.locant));
    if (atom.hydrogens != 0) created->SetImplicitHCount(atom.hydrogens);
    if (atom.charge != 0) created->SetFormalCharge(atom.charge);
    if (atom.mass != 0) created->SetMass(atom.mass);
    made[i] = created;
  }
  for (unsigned i = 0; i < skeleton.bond_count; ++i) {
    const PrefixBond& bond = kPrefixBonds[skeleton.first_bond + i];
    ROVeza::ZQBondBase* created = mol.NewBond(made[bond.begin], made[bond.end], bond.order);
    if (bond.marked) created->SetAromatic(true);
  }
  return made[skeleton.star];
}

// The atom of the parent's slot or special slot; null when the parent
// builder gives no fragment (it then created nothing) or the slot is empty.
ZQAtomBase* TakeFromParent(const std::unique_ptr<ParseFragment>& parent, unsigned atom) {
  if (parent == nullptr) return nullptr;
  if (atom == 0) return parent->nitrogenAtom;
  return atom <= parent->atoms.size() ? parent->atoms[atom - 1] : nullptr;
}

}  // namespace

ZQAtomBase* BuildSubstituentPrefix(ZQMolBase& mol, TokenCode token) {
  if (token >= kIndexedCodes || kPrefixIndex[token] < 0) return nullptr;
  const PrefixEntry& entry = kPrefixEntries[kPrefixIndex[token]];
  switch (entry.kind) {
    case kFromParent:
      return TakeFromParent(BuildParentFragment(mol, entry.row), entry.atom);
    case kFromRingSystem:
      return TakeFromParent(BuildNamedRingSystem(mol, entry.row, 0), entry.atom);
    default:
      return BuildFromSkeleton(mol, entry);
  }
}

}  // namespace ZQIUPAC
