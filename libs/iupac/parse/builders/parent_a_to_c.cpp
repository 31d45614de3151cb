// The first parent builder: the retained parents whose words run up to C
// (acyclic parents, benzene derivatives, heterocyclic and terpene parents,
// one-carbon acids and amides, elements, hydrides, ions and inorganic acids).
//
// Every case is one row of the compiled table: it takes its base (a chain,
// a ring, another parent, or a new fragment), makes its own atoms in
// creation order, bonds them, sets the final hydrogens and charges, and lays
// out slots, map entries and special slots. A token without a row builds
// nothing; a case whose base builder answers nothing returns nothing before
// making an atom of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/parent_a_to_c_table.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"

namespace ZQIUPAC {

namespace parent_table {
namespace {
#include "iupac/parse/parent_a_to_c_rows.inc"
}  // namespace

std::size_t ParentRowCount() { return std::size(kParentRows); }
const ParentRowSpec& ParentRowAt(std::size_t index) { return kParentRows[index]; }
int ParentRowOf(unsigned token) { return ParentRowOfToken(token); }
std::size_t ParentCodeCount() { return std::size(kParentCodes); }
unsigned ParentCodeAt(std::size_t index) { return kParentCodes[index]; }
const ParentAtomSpec* ParentAtoms() { return kParentAtoms; }
const ParentBondSpec* ParentBonds() { return kParentBonds; }
const std::int16_t* ParentSlots() { return kParentSlots; }
const ParentMapSpec* ParentMap() { return kParentMap; }
const ParentStereoSpec* ParentStereo() { return kParentStereo; }

}  // namespace parent_table

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using namespace parent_table;

// The most atoms one case names (its base atoms that it changes and the
// atoms it makes).
constexpr std::size_t kMaxCaseAtoms = 48;

// A benzene ring whose atoms carry the primed locants 1' to 6', handed to
// the fragment's primed slots; the ring's own fragment (and its o, m and p
// entries) goes.
void AddPrimedBenzene(ZQMolBase& mol, ParseFragment& fragment) {
  std::unique_ptr<ParseFragment> second = BuildBenzeneRing(mol, 0);
  for (std::uint32_t i = 0; i < 6; ++i)
    second->atoms[i]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, i + 1) + 1));
  fragment.primedAtoms = std::move(second->atoms);
}

std::unique_ptr<ParseFragment> BuildBase(ZQMolBase& mol, const ParentRowSpec& row) {
  const auto arg = static_cast<unsigned>(row.arg);
  switch (row.base) {
    case kNone: return std::make_unique<ParseFragment>(row.slot_count);
    case kChain: return BuildCarbonChain(mol, arg, row.flag != 0);
    case kCycloalkane: return BuildCycloalkane(mol, arg);
    case kBenzene: return BuildBenzeneRing(mol, 0);
    case kBenzenePair: {
      std::unique_ptr<ParseFragment> first = BuildBenzeneRing(mol, 0);
      AddPrimedBenzene(mol, *first);
      return first;
    }
    case kPrimedBenzene: {
      auto fragment = std::make_unique<ParseFragment>(row.slot_count);
      AddPrimedBenzene(mol, *fragment);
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
  }
  return nullptr;
}

// The base atom whose own locant code is `code`: in the slots, the primed
// slots or the locant map. Null when the base keeps it elsewhere.
ZQAtomBase* FindOwnLocant(const ParseFragment& fragment, std::uint32_t code) {
  const auto own = [code](const ZQAtomBase* atom) {
    return atom != nullptr && static_cast<std::uint32_t>(atom->GetIntType()) == code;
  };
  for (ZQAtomBase* atom : fragment.atoms) {
    if (own(atom)) return atom;
  }
  for (ZQAtomBase* atom : fragment.primedAtoms) {
    if (own(atom)) return atom;
  }
  for (const auto& entry : fragment.locants) {
    if (own(entry.second)) return entry.second;
  }
  return nullptr;
}

std::unique_ptr<ParseFragment> BuildCase(ZQMolBase& mol, const ParentRowSpec& row) {
  std::unique_ptr<ParseFragment> fragment = BuildBase(mol, row);
  if (fragment == nullptr || row.forward) return fragment;
  for (std::uint8_t position : row.cis) {
    if (position != 0) SetChainDoubleBond(*fragment, position, 3);
  }

  // The case's atoms: the base atoms it changes, found before the slots
  // change, then its own atoms in creation order.
  std::array<ZQAtomBase*, kMaxCaseAtoms> atoms{};
  const ParentAtomSpec* specs = ParentAtoms() + row.first_atom;
  for (std::uint16_t i = 0; i < row.atom_count && i < kMaxCaseAtoms; ++i) {
    const ParentAtomSpec& spec = specs[i];
    if (spec.source == 0) {
      atoms[i] = mol.NewAtom(spec.element);
      if (spec.key != 0) atoms[i]->SetIntType(static_cast<int>(spec.key));
    } else if (spec.source == 1) {
      atoms[i] = FindOwnLocant(*fragment, spec.key);
    } else if (spec.key >= 1 && spec.key <= fragment->atoms.size()) {
      atoms[i] = fragment->atoms[spec.key - 1];
    }
  }
  const ParentBondSpec* bonds = ParentBonds() + row.first_bond;
  for (std::uint16_t i = 0; i < row.bond_count; ++i) {
    ZQAtomBase* a = atoms[bonds[i].a];
    ZQAtomBase* b = atoms[bonds[i].b];
    if (a != nullptr && b != nullptr && !a->HasNeighbour(b)) mol.NewBond(a, b, bonds[i].order);
  }
  // Final elements, hydrogens and charges, after every bond.
  for (std::uint16_t i = 0; i < row.atom_count && i < kMaxCaseAtoms; ++i) {
    ZQAtomBase* atom = atoms[i];
    if (atom == nullptr) continue;
    const ParentAtomSpec& spec = specs[i];
    if (atom->GetAtomicNumber() != spec.element) atom->SetAtomicNumber(spec.element);
    if (spec.hydrogens >= 0) atom->SetImplicitHCount(static_cast<unsigned>(spec.hydrogens));
    if (spec.charge != -128) atom->SetFormalCharge(spec.charge);
  }

  fragment->atoms.assign(row.slot_count, nullptr);
  fragment->atomCount = row.slot_count;
  const std::int16_t* slots = ParentSlots() + row.first_slot;
  for (std::uint16_t i = 0; i < row.slot_count; ++i) {
    if (slots[i] >= 0) fragment->atoms[i] = atoms[static_cast<std::size_t>(slots[i])];
  }
  const ParentMapSpec* map = ParentMap() + row.first_map;
  for (std::uint16_t i = 0; i < row.map_count; ++i) fragment->SetLocant(map[i].code, atoms[map[i].atom]);
  ZQAtomBase** specials[4] = {&fragment->nitrogenAtom, &fragment->nitrogenAtom2, &fragment->linkAtom,
                              &fragment->linkAtom2};
  for (int s = 0; s < 4; ++s) *specials[s] = row.special[s] < 0 ? nullptr : atoms[static_cast<std::size_t>(row.special[s])];

  const ParentStereoSpec* stereo = ParentStereo() + row.first_stereo;
  for (std::uint16_t i = 0; i < row.stereo_count; ++i) {
    std::vector<ZQAtomBase*> neighbours;
    for (int k = 1; k < 5 && stereo[i].atoms[k] >= 0; ++k) neighbours.push_back(atoms[stereo[i].atoms[k]]);
    atoms[stereo[i].atoms[0]]->SetStereo(neighbours, ROVeza::ZQTagAtomStereo, stereo[i].value);
  }
  return fragment;
}

}  // namespace

std::unique_ptr<ParseFragment> BuildParentAToC(ZQMolBase& mol, TokenCode token) {
  const int row = parent_table::ParentRowOf(token);
  if (row < 0) return nullptr;
  return BuildCase(mol, parent_table::ParentRowAt(static_cast<std::size_t>(row)));
}

}  // namespace ZQIUPAC
