/*
 * Turns one row of a compiled parent case table into a fragment. BaseOf builds the row's starting
 * fragment. RunParentCase then resolves the row's atoms (new atoms, or base atoms found by own
 * locant, slot or map entry) into a local array, bonds them, and sets their final element,
 * hydrogens and charge. Only after that does it rewrite the fragment's slots, add map entries,
 * fill special slots and set stereo centres. Bond, slot, map, special and stereo entries all index
 * that local array, so the atoms must be resolved before the old slots are replaced.
 */
#include "iupac/parse/builders/parent_case_runner.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using namespace parent_table;

// The most atoms one case names.
constexpr std::size_t kMaxCaseAtoms = 48;

// A benzene ring whose atoms carry 1' to 6', handed over as primed slots;
// its own fragment (with its o, m and p entries) goes.
void AddPrimedRing(ZQMolBase& mol, ParseFragment& fragment) {
  std::unique_ptr<ParseFragment> second = BuildBenzeneRing(mol, 0);
  // Atom i (0 to 5) takes the own locant code MakeLocant(kLocantKindPlain, i + 1) + 1, the value
  // WithOwnLocant compares against a row's key.
  for (std::uint32_t i = 0; i < 6; ++i)
    second->atoms[i]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, i + 1) + 1));
  // Only the atoms move into primedAtoms; the second fragment, with its o, m and p entries, is
  // released on return.
  fragment.primedAtoms = std::move(second->atoms);
}

std::unique_ptr<ParseFragment> BaseOf(ZQMolBase& mol, const ParentRowSpec& row) {
  const auto arg = static_cast<unsigned>(row.arg);
  switch (row.base) {
    // kNone and kPrimedBenzene start from an empty fragment with the row's slot count.
    case kNone: return std::make_unique<ParseFragment>(row.slot_count);
    case kChain: return BuildCarbonChain(mol, arg, row.flag != 0);
    case kCycloalkane: return BuildCycloalkane(mol, arg);
    case kBenzene: return BuildBenzeneRing(mol, 0);
    case kBenzenePair: {
      std::unique_ptr<ParseFragment> first = BuildBenzeneRing(mol, 0);
      AddPrimedRing(mol, *first);
      return first;
    }
    case kPrimedBenzene: {
      auto fragment = std::make_unique<ParseFragment>(row.slot_count);
      AddPrimedRing(mol, *fragment);
      return fragment;
    }
    case kRing: return BuildNamedRingSystem(mol, row.base_token, arg);
    case kNaphthalene: return BuildNaphthalene(mol, 0);
    case kTetralin: return BuildTetralin(mol, 0);
    case kChromene: return BuildChromene(mol, arg);
    case kBornane: return BuildBornane(mol);
    case kNorbornane: return BuildNorbornane(mol);
    case kCymene: return BuildCymene(mol, arg);
    case kCarvone: return BuildCarvone(mol);
    case kAtom: return BuildAtomFragment(mol, arg);
    case kParent: return BuildParentFragment(mol, row.base_token);
    case kIndole: return BuildIndole(mol, arg);
    case kMenthane: return BuildMenthane(mol, arg);
  }
  // A base value outside the enum gives null, and RunParentCase then returns null too.
  return nullptr;
}

// The base atom whose own locant code is `code`, wherever the base keeps it:
// a slot, a primed slot, the locant map or a special slot.
ZQAtomBase* WithOwnLocant(const ParseFragment& fragment, std::uint32_t code) {
  const auto own = [code](const ZQAtomBase* atom) {
    return atom != nullptr && static_cast<std::uint32_t>(atom->GetIntType()) == code;
  };
  // The first match wins, searched in this order. When no place holds the code, the result is
  // null, and that case atom then takes no bond or setting.
  for (ZQAtomBase* atom : fragment.atoms) {
    if (own(atom)) return atom;
  }
  for (ZQAtomBase* atom : fragment.primedAtoms) {
    if (own(atom)) return atom;
  }
  for (const auto& entry : fragment.locants) {
    if (own(entry.second)) return entry.second;
  }
  for (ZQAtomBase* atom : {fragment.nitrogenAtom, fragment.nitrogenAtom2, fragment.linkAtom, fragment.linkAtom2}) {
    if (own(atom)) return atom;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<ParseFragment> RunParentCase(ZQMolBase& mol, const ParentRowSpec& row,
                                             const ParentCaseArrays& arrays, UnnamedSpecials unnamed) {
  std::unique_ptr<ParseFragment> fragment = BaseOf(mol, row);
  // A forward row returns the base fragment untouched, before any cis bond or case atom is
  // applied.
  if (fragment == nullptr || row.forward) return fragment;
  for (std::uint8_t position : row.cis) {
    if (position != 0) SetChainDoubleBond(*fragment, position, 3);
  }

  // The base atoms the row changes, found before the slots change, then the
  // row's own atoms in creation order.
  std::array<ZQAtomBase*, kMaxCaseAtoms> atoms{};
  const ParentAtomSpec* specs = arrays.atoms + row.first_atom;
  // Rows naming more than 48 atoms are cut to 48, and their later atom specs are ignored.
  const std::size_t count = row.atom_count < kMaxCaseAtoms ? row.atom_count : kMaxCaseAtoms;
  for (std::size_t i = 0; i < count; ++i) {
    const ParentAtomSpec& spec = specs[i];
    if (spec.source == 0) {
      atoms[i] = mol.NewAtom(spec.element);
      if (spec.key != 0) atoms[i]->SetIntType(static_cast<int>(spec.key));
    } else if (spec.source == 1) {
      atoms[i] = WithOwnLocant(*fragment, spec.key);
    } else if (spec.source == 3) {
      atoms[i] = fragment->FindAtom(spec.key);
    } else if (spec.key >= 1 && spec.key <= fragment->atoms.size()) {
      atoms[i] = fragment->atoms[spec.key - 1];
    }
  }
  const ParentBondSpec* bonds = arrays.bonds + row.first_bond;
  for (std::uint16_t i = 0; i < row.bond_count; ++i) {
    ZQAtomBase* a = atoms[bonds[i].a];
    ZQAtomBase* b = atoms[bonds[i].b];
    // Skipping pairs that are already bonded keeps a row from doubling a base bond; a null end
    // skips the bond.
    if (a != nullptr && b != nullptr && !a->HasNeighbour(b)) mol.NewBond(a, b, bonds[i].order);
  }
  // Final elements, hydrogens and charges, after every bond.
  for (std::size_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = atoms[i];
    if (atom == nullptr) continue;
    const ParentAtomSpec& spec = specs[i];
    // These run after every bond, so the row's values are the final ones.
    if (atom->GetAtomicNumber() != spec.element) atom->SetAtomicNumber(spec.element);
    if (spec.hydrogens >= 0) atom->SetImplicitHCount(static_cast<unsigned>(spec.hydrogens));
    if (spec.charge != -128) atom->SetFormalCharge(spec.charge);
  }

  // The base's slot list is discarded and rebuilt at the row's size, and a slot index of -1 leaves
  // its slot null. Source 2 atoms were read from the old slots above, before this point.
  fragment->atoms.assign(row.slot_count, nullptr);
  fragment->atomCount = row.slot_count;
  const std::int16_t* slots = arrays.slots + row.first_slot;
  for (std::uint16_t i = 0; i < row.slot_count; ++i) {
    if (slots[i] >= 0) fragment->atoms[i] = atoms[static_cast<std::size_t>(slots[i])];
  }
  const ParentMapSpec* map = arrays.map + row.first_map;
  // Map entries are added to whatever map the base already has.
  for (std::uint16_t i = 0; i < row.map_count; ++i) fragment->SetLocant(map[i].code, atoms[map[i].atom]);
  ZQAtomBase** specials[4] = {&fragment->nitrogenAtom, &fragment->nitrogenAtom2, &fragment->linkAtom,
                              &fragment->linkAtom2};
  // row.special[0..3] fill nitrogenAtom, nitrogenAtom2, linkAtom and linkAtom2 in that order. An
  // unnamed slot keeps the base's atom unless unnamed is kClear.
  for (int s = 0; s < 4; ++s) {
    if (row.special[s] >= 0) {
      *specials[s] = atoms[static_cast<std::size_t>(row.special[s])];
    } else if (unnamed == UnnamedSpecials::kClear) {
      *specials[s] = nullptr;
    }
  }

  const ParentStereoSpec* stereo = arrays.stereo + row.first_stereo;
  for (std::uint16_t i = 0; i < row.stereo_count; ++i) {
    std::vector<ZQAtomBase*> neighbours;
    // Neighbours are read from index 1 until a -1 is met or four have been taken.
    for (int k = 1; k < 5 && stereo[i].atoms[k] >= 0; ++k) neighbours.push_back(atoms[stereo[i].atoms[k]]);
    atoms[stereo[i].atoms[0]]->SetStereo(neighbours, ROVeza::ZQTagAtomStereo, stereo[i].value);
  }
  return fragment;
}

std::unique_ptr<ParseFragment> RunParentTokenCase(ZQMolBase& mol, const ParentCaseTable& table, TokenCode token,
                                                  UnnamedSpecials unnamed) {
  const int row = table.RowOf(token);
  if (row < 0) return nullptr;
  return RunParentCase(mol, table.RowAt(static_cast<std::size_t>(row)), table.arrays, unnamed);
}

}  // namespace ZQIUPAC
