/*
 * Builds and indexes the per-part naming state. The constructor sizes every array from the part's
 * index limits, and BindAtoms links each atom to its record by index. IndexZones packs flat
 * per-zone atom and bond lists that AtomsOfZone and BondsOfZone return as pointer ranges. Those
 * lists are built on the first query if IndexZones was not called, and are never rebuilt, so later
 * edits of zones do not reach them.
 */
#include "iupac/naming_context.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"

namespace ZQIUPAC {

NamingContext::NamingContext(ROVeza::ZQMolBase& part, const StylePreset& presetStyle)
    : mol(&part),
      atoms(part.AtomIdxLimit()),
      substituentSlots(2 * static_cast<std::size_t>(part.BondIdxLimit()), -1),
      atomPointers(part.AtomIdxLimit(), nullptr),
      style(&presetStyle),
      zones(part.AtomIdxLimit(), 0),
      atomIdxLimit(part.AtomIdxLimit()),
      bondIdxLimit(part.BondIdxLimit()) {}

void NamingContext::BindAtoms() {
  ROVeza::ZQForEachAtomOfMol(*mol, [this](ROVeza::ZQAtomBase* atom) {
    const unsigned idx = atom->GetIdx();
    // Atoms at or past the index limit taken at construction are skipped, so they keep their own
    // map numbers.
    if (idx >= atomIdxLimit) return;
    atoms[idx].savedMapNumber = atom->GetMapNumber();
    atomPointers[idx] = atom;
    atom->SetMapNumber(idx);
  });
}

void NamingContext::IndexZones() {
  int largest = 0;
  for (int z : zones) largest = z > largest ? z : largest;
  // One list per zone number from 0 to the largest; zoneOf folds negative or out-of-range entries
  // into zone 0.
  const unsigned count = static_cast<unsigned>(largest) + 1;
  auto zoneOf = [this](const ROVeza::ZQAtomBase* atom) -> unsigned {
    const unsigned idx = atom->GetIdx();
    const int z = idx < zones.size() ? zones[idx] : 0;
    return z > 0 ? static_cast<unsigned>(z) : 0;
  };
  // Counted first, then placed: two walks, no list per zone.
  zoneAtomStart.assign(count + 1, 0);
  zoneBondStart.assign(count + 1, 0);
  // Each zone's count goes to index zone+1 so that the prefix sums below turn counts into start
  // offsets. For example, zones 0,1,1,2 on four atoms give counts 0,1,2,1 and offsets 0,1,3,4, so
  // zone 1 owns slots 1 and 2.
  ROVeza::ZQForEachAtomOfMol(*mol, [&](ROVeza::ZQAtomBase* atom) { ++zoneAtomStart[zoneOf(atom) + 1]; });
  ROVeza::ZQForEachBondOfMol(*mol, [&](ROVeza::ZQBondBase* bond) {
    const unsigned b = zoneOf(bond->GetBeginAtom());
    const unsigned e = zoneOf(bond->GetEndAtom());
    ++zoneBondStart[b + 1];
    // A bond joining two zones is listed in both, and a bond inside one zone only once.
    if (e != b) ++zoneBondStart[e + 1];
  });
  for (unsigned z = 0; z < count; ++z) {
    zoneAtomStart[z + 1] += zoneAtomStart[z];
    zoneBondStart[z + 1] += zoneBondStart[z];
  }
  zoneAtoms.assign(zoneAtomStart[count], nullptr);
  zoneBonds.assign(zoneBondStart[count], nullptr);
  // Write cursors start at each zone's offset and advance as items are placed, which keeps the
  // part's order within a zone.
  std::vector<unsigned> atomNext(zoneAtomStart.begin(), zoneAtomStart.end() - 1);
  std::vector<unsigned> bondNext(zoneBondStart.begin(), zoneBondStart.end() - 1);
  ROVeza::ZQForEachAtomOfMol(*mol, [&](ROVeza::ZQAtomBase* atom) {
    zoneAtoms[atomNext[zoneOf(atom)]++] = atom;
  });
  ROVeza::ZQForEachBondOfMol(*mol, [&](ROVeza::ZQBondBase* bond) {
    const unsigned b = zoneOf(bond->GetBeginAtom());
    const unsigned e = zoneOf(bond->GetEndAtom());
    zoneBonds[bondNext[b]++] = bond;
    if (e != b) zoneBonds[bondNext[e]++] = bond;
  });
}

std::pair<ROVeza::ZQAtomBase* const*, ROVeza::ZQAtomBase* const*> NamingContext::AtomsOfZone(
    unsigned zone) {
  if (zoneAtomStart.empty()) IndexZones();
  // A zone past the largest indexed one yields an empty null range.
  if (zone + 1 >= zoneAtomStart.size()) return {nullptr, nullptr};
  const auto* base = zoneAtoms.data();
  return {base + zoneAtomStart[zone], base + zoneAtomStart[zone + 1]};
}

std::pair<ROVeza::ZQBondBase* const*, ROVeza::ZQBondBase* const*> NamingContext::BondsOfZone(
    unsigned zone) {
  if (zoneBondStart.empty()) IndexZones();
  if (zone + 1 >= zoneBondStart.size()) return {nullptr, nullptr};
  const auto* base = zoneBonds.data();
  return {base + zoneBondStart[zone], base + zoneBondStart[zone + 1]};
}

bool NamingContext::ZoneHasIonOrFreeValence(unsigned zone) {
  if (zone >= zoneIons.size()) zoneIons.resize(static_cast<std::size_t>(zone) + 1, 0);
  // The value 0 means not yet scanned. The scan stops at the first match, and a zone with no atoms
  // caches 1.
  if (zoneIons[zone] == 0) {
    const auto [first, end] = AtomsOfZone(zone);
    bool found = false;
    for (auto* it = first; it != end && !found; ++it)
      found = (*it)->GetFormalCharge() != 0 || (*it)->GetValence() != 4;
    zoneIons[zone] = found ? 2 : 1;
  }
  return zoneIons[zone] == 2;
}

}  // namespace ZQIUPAC
