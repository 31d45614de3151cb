/*
 * Copies parts of the parser's molecule inside that same molecule and merges parse fragments.
 * DuplicateSubstituent copies the atom it is given and has CopyComponent copy the connected piece
 * behind it. CopyComponent uses an iterative depth-first walk that fills two index maps, from
 * source index to copy. DuplicateSubstituent then reads those maps to repeat the stereo entries of
 * every copied atom and bond. AdoptFragment makes a new fragment current while keeping the old
 * one's slots, special atoms and locants where the new one lacks them.
 */
#include "iupac/parse/fragment_copy.h"

#include <array>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/name_parser.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// An index map that stays on the stack up to 1000 entries.
template <typename T>
class IndexMap {
 public:
  // All entries start null, which the copy walk reads as not yet reached; sizes up to 1000 use the
  // inline array, larger ones the vector.
  explicit IndexMap(std::size_t size) : m_size(size) {
    if (size <= m_local.size()) {
      m_local.fill(nullptr);
      m_data = m_local.data();
    } else {
      m_heap.assign(size, nullptr);
      m_data = m_heap.data();
    }
  }
  T** data() { return m_data; }
  std::size_t size() const { return m_size; }

 private:
  std::array<T*, 1000> m_local;
  std::vector<T*> m_heap;
  T** m_data;
  std::size_t m_size;
};

// One atom of the walk: its copy and the bond iterator where the walk stands;
// `through` is the bond by which the walk went down to the next frame.
struct CopyFrame {
  ZQAtomBase* copy;
  std::unique_ptr<ZQSystem::ZQIterBase<ZQBondBase>> bond;
  ZQBondBase* through = nullptr;
  ZQAtomBase* neighbour = nullptr;
};

void JoinCopy(ROVeza::ZQMolBase& mol, ZQBondBase** bonds, ZQAtomBase* copy, ZQBondBase* source,
              ZQAtomBase* neighbourCopy) {
  // The source bond's map entry, which was only a visited mark until now, becomes the copy; the
  // copy keeps the source bond's order and aromatic mark.
  ZQBondBase* made = mol.NewBond(copy, neighbourCopy, source->GetOrder());
  made->SetAromatic(source->IsAromatic());
  bonds[source->GetIdx()] = made;
}

}  // namespace

ZQAtomBase* CopyAtom(ROVeza::ZQMolBase& mol, const ZQAtomBase* atom) {
  ZQAtomBase* copy = mol.NewAtom(atom->GetAtomicNumber());
  copy->SetImplicitHCount(atom->GetImplicitHCount());
  copy->SetFormalCharge(atom->GetFormalCharge());
  copy->SetAromatic(atom->IsAromatic());
  copy->SetMass(atom->GetMass());
  copy->SetIntType(atom->GetIntType());
  return copy;
}

void CopyComponent(ROVeza::ZQMolBase& mol, ZQAtomBase** atoms, ZQBondBase** bonds, ZQAtomBase* source,
                   ZQAtomBase* copy) {
  // The recursion of a depth-first copy, with the frames on the heap: the
  // bond to a neighbour's copy is made when the walk comes back from it.
  std::vector<CopyFrame> stack;
  stack.push_back({copy, std::unique_ptr<ZQSystem::ZQIterBase<ZQBondBase>>(source->IterBonds())});
  while (!stack.empty()) {
    CopyFrame& frame = stack.back();
    // The child frame has been popped with its whole piece copied, so the bond recorded in through
    // is joined now, cleared, and the iterator advanced.
    if (frame.through != nullptr) {
      JoinCopy(mol, bonds, frame.copy, frame.through, atoms[frame.neighbour->GetIdx()]);
      frame.through = nullptr;
      ++*frame.bond;
    }
    if (!frame.bond->IsValid()) {
      stack.pop_back();
      continue;
    }
    ZQBondBase* bond = frame.bond->operator->();
    // A non-null entry means the bond was taken already from one of its ends, which also stops a
    // child from walking back up the bond that led down to it.
    if (bonds[bond->GetIdx()] != nullptr) {
      ++*frame.bond;
      continue;
    }
    // The source bond itself marks the bond as taken. JoinCopy later replaces the mark with the
    // copy, either at once for a ring closure or when the walk comes back.
    bonds[bond->GetIdx()] = bond;
    // The frame's atom is the end of the bond that is not the neighbour.
    ZQAtomBase* begin = bond->GetBeginAtom();
    ZQAtomBase* end = bond->GetEndAtom();
    ZQAtomBase* neighbour = atoms[begin->GetIdx()] == frame.copy ? end : begin;
    if (atoms[neighbour->GetIdx()] != nullptr) {
      JoinCopy(mol, bonds, frame.copy, bond, atoms[neighbour->GetIdx()]);
      ++*frame.bond;
      continue;
    }
    ZQAtomBase* neighbourCopy = CopyAtom(mol, neighbour);
    atoms[neighbour->GetIdx()] = neighbourCopy;
    frame.through = bond;
    frame.neighbour = neighbour;
    stack.push_back({neighbourCopy, std::unique_ptr<ZQSystem::ZQIterBase<ZQBondBase>>(neighbour->IterBonds())});
  }
}

std::uint64_t ConnectedPieceSize(ROVeza::ZQMolBase& mol, ZQAtomBase* atom) {
  // The count includes the atom itself, so a lone atom gives 1; marking atoms when they are pushed
  // keeps any atom from being counted twice.
  std::vector<bool> seen(mol.AtomIdxLimit(), false);
  std::vector<ZQAtomBase*> stack{atom};
  seen[atom->GetIdx()] = true;
  std::uint64_t count = 0;
  while (!stack.empty()) {
    ZQAtomBase* current = stack.back();
    stack.pop_back();
    ++count;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> nbr(current->IterNbrs()); nbr; ++nbr) {
      if (seen[nbr->GetIdx()]) continue;
      seen[nbr->GetIdx()] = true;
      stack.push_back(&*nbr);
    }
  }
  return count;
}

ZQAtomBase* NameParser::DuplicateSubstituent(ZQAtomBase* atom) {
  if (atom == nullptr) return nullptr;
  IndexMap<ZQAtomBase> atoms(molecule->AtomIdxLimit());
  IndexMap<ZQBondBase> bonds(molecule->BondIdxLimit());
  ZQAtomBase* copy = CopyAtom(*molecule, atom);
  atoms.data()[atom->GetIdx()] = copy;
  CopyComponent(*molecule, atoms.data(), bonds.data(), atom, copy);

  // Only the entries present before the copy are scanned, so the twins appended here are not read
  // again. The range check keeps each lookup inside maps that were sized before the copy.
  const std::size_t oldAtomEntries = atomStereo.size();
  for (std::size_t i = 0; i < oldAtomEntries; ++i) {
    const unsigned index = atomStereo[i].second->GetIdx();
    if (index < atoms.size() && atoms.data()[index] != nullptr)
      atomStereo.emplace_back(atomStereo[i].first, atoms.data()[index]);
  }
  const std::size_t oldBondEntries = bondStereo.size();
  for (std::size_t i = 0; i < oldBondEntries; ++i) {
    const unsigned index = bondStereo[i].second->GetIdx();
    if (index < bonds.size() && bonds.data()[index] != nullptr)
      bondStereo.emplace_back(bondStereo[i].first, bonds.data()[index]);
  }
  return copy;
}

bool NameParser::AdoptFragment(std::unique_ptr<ParseFragment> incoming) {
  if (incoming == nullptr) return lexer.ShowPosition();
  if (fragment != nullptr) {
    ParseFragment& old = *fragment;
    // The adopted fragment keeps the longer slot array. With 6 old slots and 4 new, new slots 0 to
    // 3 overwrite the old ones and old slots 4 and 5 stay. The swap then hands that 6-slot array
    // to the new fragment.
    if (old.SlotCount() > incoming->SlotCount()) {
      for (std::uint32_t i = 0; i < incoming->SlotCount(); ++i) old.atoms[i] = incoming->atoms[i];
      incoming->atoms.swap(old.atoms);
    }
    if (old.PrimedCount() > incoming->PrimedCount()) {
      for (std::uint32_t i = 0; i < incoming->PrimedCount(); ++i) old.primedAtoms[i] = incoming->primedAtoms[i];
      incoming->primedAtoms.swap(old.primedAtoms);
    }
    // Nitrogen and link atoms fall back to the old fragment's where the new one has none, and the
    // old fragment's locant entries are carried over.
    if (incoming->nitrogenAtom == nullptr) incoming->nitrogenAtom = old.nitrogenAtom;
    if (incoming->nitrogenAtom2 == nullptr) incoming->nitrogenAtom2 = old.nitrogenAtom2;
    if (incoming->linkAtom == nullptr) incoming->linkAtom = old.linkAtom;
    if (incoming->linkAtom2 == nullptr) incoming->linkAtom2 = old.linkAtom2;
    for (const auto& [code, atom] : old.locants) incoming->locants.emplace(code, atom);
  }
  fragment = std::move(incoming);
  return true;
}

bool NameParser::AdoptParentRing(TokenCode token) {
  return AdoptFragment(BuildParentFragment(*molecule, token));
}

}  // namespace ZQIUPAC
