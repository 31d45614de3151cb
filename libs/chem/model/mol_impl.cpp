/*
 * Stores a molecule's atom and bond objects in owning vectors, with a flat float array of 3
 * coordinates per atom index. The array has spare capacity, and reads past that capacity give
 * zeros. Deleting only tags an object and counts it. Finding and iterating check the tag only
 * while a count is nonzero. PurgeDeleted frees the tagged objects, packs the coordinates and
 * renumbers indices to match positions. CopyFrom rebuilds everything from any ZQMolBase through
 * its interface in a fixed order: atoms, coordinates placed by each copy's index, bonds, then bond
 * ends and flags. m_nextAtomIdx bounds the atom indices that the coordinate calls cover.
 */
#include "chem/model/mol_impl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "chem/model/object_iter.h"
#include "chem/model/object_walk.h"
#include "chem/model/property_tags.h"
#include "chem/model/work_array.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// SetTitle keeps at most this many characters of a title.
constexpr std::size_t kTitleLimit = 4091;

// The coordinate array for n atom entries (3 floats each), zero-filled. A
// byte count that does not fit 32 bits is the standard out-of-memory failure.
std::unique_ptr<float[]> NewCoordArray(unsigned n) {
  // The product is taken in 64 bits so it cannot wrap. For example, n = 400,000,000 needs 4.8e9
  // bytes, which is over the limit and throws.
  const std::uint64_t bytes = std::uint64_t{n} * 3u * sizeof(float);
  if (bytes > 0xFFFFFFFFull) throw std::bad_alloc();
  return std::make_unique<float[]>(std::size_t{n} * 3u);
}

}  // namespace

unsigned ZQCoordCapacity(unsigned n) {
  // The result is always above n, so index n gets an entry. Examples: n = 10 gives 32, n = 31
  // gives 32, n = 32 gives 96 (an extra block on an exact multiple), n = 160 gives 224, and n =
  // 161 gives 322.
  if (n <= 160) return 32u * (n / 32u + 1u + (n % 32u == 0 ? 1u : 0u));
  return 2u * n;
}

ZQMolBaseImpl::ZQMolBaseImpl(ZQMolBase* owner, const ZQMolBase& source, bool copyCoords)
    : m_owner(owner) {
  CopyFrom(source, copyCoords);
}

// The vectors own every atom and bond, including ones only tagged as deleted. The coordinate array
// frees itself.
ZQMolBaseImpl::~ZQMolBaseImpl() { DestroyObjects(); }

void ZQMolBaseImpl::DestroyObjects() {
  for (ZQAtomBase* atom : m_atoms) delete atom;
  m_atoms.clear();
  for (ZQBondBase* bond : m_bonds) delete bond;
  m_bonds.clear();
}

void ZQMolBaseImpl::Clear() {
  DestroyObjects();
  // With capacity 0 and no array, coordinate reads give zeros until a setter grows a new array.
  m_coords.reset();
  m_energy = 0.0f;
  m_title.clear();
  m_deletedAtoms = 0;
  m_deletedBonds = 0;
  m_nextAtomIdx = 0;
  m_nextBondIdx = 0;
  m_dimension = 0;
  m_capacity = 0;
  m_flags = 0;
}

unsigned ZQMolBaseImpl::CountRotors() const {
  unsigned count = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(IterBonds()); !b.AtEnd(); ++b)
    if (b->IsRotor()) ++count;
  return count;
}

bool ZQMolBaseImpl::SetEnergy(float energy) {
  m_energy = energy;
  // The flag records that an energy was set. Clear resets it and CopyFrom replaces it with the
  // source's flags.
  m_flags |= ZQMolFlagEnergy;
  return true;
}

bool ZQMolBaseImpl::SetTitle(const std::string& title) {
  // A longer title is cut; for example, a 5000-character title keeps its first 4091 characters.
  m_title.assign(title, 0, std::min(title.size(), kTitleLimit));
  return true;
}

bool ZQMolBaseImpl::SetTitle(const char* title) {
  // A null title becomes the empty title.
  return SetTitle(std::string(title != nullptr ? title : ""));
}

// Callers grow only when n is at least m_capacity. ZQCoordCapacity(n) is above n, so the new array
// is larger than the old one and the copy of m_capacity entries fits. Entries past the old ones
// stay zero.
void ZQMolBaseImpl::GrowCoords(unsigned n) {
  const unsigned capacity = ZQCoordCapacity(n);
  std::unique_ptr<float[]> grown = NewCoordArray(capacity);
  if (m_coords)
    std::memcpy(grown.get(), m_coords.get(), std::size_t{m_capacity} * 3u * sizeof(float));
  m_coords = std::move(grown);
  m_capacity = capacity;
}

bool ZQMolBaseImpl::SetCoords(const float* coords) {
  // The input must hold 3 floats for every index below the limit. The array grows first whenever
  // the limit has reached the capacity.
  if (m_nextAtomIdx >= m_capacity) GrowCoords(m_nextAtomIdx);
  std::copy(coords, coords + std::size_t{m_nextAtomIdx} * 3u, m_coords.get());
  return true;
}

bool ZQMolBaseImpl::SetCoords(const double* coords) {
  if (m_nextAtomIdx >= m_capacity) GrowCoords(m_nextAtomIdx);
  float* out = m_coords.get();
  for (std::size_t i = 0; i < std::size_t{m_nextAtomIdx} * 3u; ++i)
    out[i] = static_cast<float>(coords[i]);
  return true;
}

bool ZQMolBaseImpl::SetCoords(const ZQAtomBase* atom, const float* coords) {
  if (atom == nullptr) return false;
  const unsigned idx = atom->GetIdx();
  // Only atoms below the index limit have an entry; anything else would
  // write past the array.
  if (idx >= m_nextAtomIdx) return false;
  // An atom below the limit but past the capacity grows the array to cover the whole limit, not
  // just this atom.
  if (idx >= m_capacity) GrowCoords(m_nextAtomIdx);
  std::copy(coords, coords + 3, m_coords.get() + std::size_t{idx} * 3u);
  return true;
}

bool ZQMolBaseImpl::SetCoords(const ZQAtomBase* atom, const double* coords) {
  const float xyz[3] = {static_cast<float>(coords[0]), static_cast<float>(coords[1]),
                        static_cast<float>(coords[2])};
  return SetCoords(atom, xyz);
}

bool ZQMolBaseImpl::GetCoords(float* coords) const {
  // The caller's buffer needs 3 floats per index below the limit. Entries never stored read as
  // zero: with a limit of 40 and capacity 32, 96 floats are copied and 24 zeros follow. With no
  // array, stored is 0, so the pointer is never read.
  const std::size_t n = m_nextAtomIdx;
  const std::size_t stored = std::min<std::size_t>(n, m_capacity);
  if (stored != 0) std::copy(m_coords.get(), m_coords.get() + stored * 3u, coords);
  std::fill(coords + stored * 3u, coords + n * 3u, 0.0f);
  return true;
}

bool ZQMolBaseImpl::GetCoords(double* coords) const {
  const std::size_t n = m_nextAtomIdx;
  const std::size_t stored = std::min<std::size_t>(n, m_capacity);
  // Only indices below stored are read, so a missing array is never indexed.
  for (std::size_t i = 0; i < stored * 3u; ++i) coords[i] = m_coords[i];
  std::fill(coords + stored * 3u, coords + n * 3u, 0.0);
  return true;
}

bool ZQMolBaseImpl::GetCoords(const ZQAtomBase* atom, float* coords) const {
  // A null atom, or one with no stored entry (capacity is 0 when there is no array), gives the
  // origin.
  if (atom != nullptr && atom->GetIdx() < m_capacity) {
    const float* entry = m_coords.get() + std::size_t{atom->GetIdx()} * 3u;
    std::copy(entry, entry + 3, coords);
  } else {
    std::fill(coords, coords + 3, 0.0f);
  }
  return true;
}

bool ZQMolBaseImpl::GetCoords(const ZQAtomBase* atom, double* coords) const {
  float xyz[3];
  GetCoords(atom, xyz);
  std::copy(xyz, xyz + 3, coords);
  return true;
}

ZQAtomBase* ZQMolBaseImpl::FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  for (ZQAtomBase* atom : m_atoms) {
    // Tags are checked only while deletions are pending. After a purge, every object in the vector
    // is live.
    if (m_deletedAtoms != 0 && atom->IsDeleted()) continue;
    if (pred(*atom)) return atom;
  }
  return nullptr;
}

ZQBondBase* ZQMolBaseImpl::FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  for (ZQBondBase* bond : m_bonds) {
    if (m_deletedBonds != 0 && bond->IsDeleted()) continue;
    if (pred(*bond)) return bond;
  }
  return nullptr;
}

bool ZQMolBaseImpl::DeleteBond(ZQBondBase* bond) {
  // Only live bonds of this molecule are deleted. The ends stop listing the bond, but the object
  // stays in m_bonds until PurgeDeleted frees it.
  if (bond == nullptr || bond->OwnerMol() != m_owner || bond->IsDeleted()) return false;
  if (ZQAtomBase* begin = bond->GetBeginAtom()) begin->RemoveBond(bond);
  if (ZQAtomBase* end = bond->GetEndAtom()) end->RemoveBond(bond);
  bond->SetData(ZQTagDeleted, true);
  ++m_deletedBonds;
  return true;
}

bool ZQMolBaseImpl::DeleteAtom(ZQAtomBase* atom) {
  if (atom == nullptr || atom->OwnerMol() != m_owner || atom->IsDeleted()) return false;
  // The atom's bonds are deleted first, so no live bond keeps a deleted end.
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b)
    DeleteBond(b.Target());
  atom->SetData(ZQTagDeleted, true);
  ++m_deletedAtoms;
  return true;
}

bool ZQMolBaseImpl::PurgeDeleted() {
  // Surviving atoms purge their deleted bonds here, before those bond objects are freed further
  // down.
  if (m_deletedBonds != 0)
    for (ZQAtomBase* atom : m_atoms)
      if (m_deletedAtoms == 0 || !atom->IsDeleted()) atom->PurgeDeletedBonds();

  bool renumberAtoms = m_deletedAtoms != 0;
  // Positions that differ from indices also force renumbering, as left by OrderAtoms, which
  // reorders without renumbering.
  for (std::size_t i = 0; !renumberAtoms && i < m_atoms.size(); ++i)
    renumberAtoms = m_atoms[i]->GetIdx() != i;
  if (renumberAtoms) {
    const unsigned kept = static_cast<unsigned>(m_atoms.size()) - m_deletedAtoms;
    if (m_coords) {
      // Old coordinates are read by old index before any SetIdx below changes the indices. Each
      // live atom's entry is packed in vector order, which becomes its new index. Example: for
      // indices 0, 1, 2 with 1 deleted, atom 2's entry moves to slot 1 and the atom gets index 1.
      ZQWorkArray<float, 3000> old(std::size_t{m_nextAtomIdx} * 3u);
      GetCoords(old.data());
      std::unique_ptr<float[]> coords = NewCoordArray(kept);
      std::size_t entry = 0;
      for (ZQAtomBase* atom : m_atoms) {
        if (atom->IsDeleted()) continue;
        std::copy(&old[std::size_t{atom->GetIdx()} * 3u],
                  &old[std::size_t{atom->GetIdx()} * 3u] + 3, coords.get() + entry * 3u);
        ++entry;
      }
      m_coords = std::move(coords);
      // Capacity is now exactly the atom count, with no spare, so the next whole-array SetCoords
      // grows the array.
      m_capacity = kept;
    }
    std::vector<ZQAtomBase*> atoms;
    atoms.reserve(kept);
    for (ZQAtomBase* atom : m_atoms) {
      if (atom->IsDeleted()) {
        delete atom;
        continue;
      }
      atom->SetIdx(static_cast<unsigned>(atoms.size()));
      atoms.push_back(atom);
    }
    m_atoms.swap(atoms);
    // The index limit drops to the number of live atoms, which now have indices 0 to kept-1.
    m_nextAtomIdx = kept;
    m_deletedAtoms = 0;
  }

  // Bonds are renumbered in the same way. They have no coordinates to move.
  bool renumberBonds = m_deletedBonds != 0;
  for (std::size_t i = 0; !renumberBonds && i < m_bonds.size(); ++i)
    renumberBonds = m_bonds[i]->GetIdx() != i;
  if (renumberBonds) {
    std::vector<ZQBondBase*> bonds;
    bonds.reserve(m_bonds.size() - m_deletedBonds);
    for (ZQBondBase* bond : m_bonds) {
      if (bond->IsDeleted()) {
        delete bond;
        continue;
      }
      bond->SetIdx(static_cast<unsigned>(bonds.size()));
      bonds.push_back(bond);
    }
    m_bonds.swap(bonds);
    m_nextBondIdx = static_cast<unsigned>(m_bonds.size());
    m_deletedBonds = 0;
  }
  return true;
}

bool ZQMolBaseImpl::OrderAtoms(const std::vector<ZQAtomBase*>& atoms) {
  if (atoms.empty() || m_atoms.empty()) return true;
  // Atoms are looked up by index, and an atom counts only if the table holds that same pointer.
  // Each table slot is emptied once used, so a repeated or foreign atom in the list is ignored.
  // Example: for [A0, B1, C2] and the list [C, A, C], the result is [C, A, B].
  ZQWorkArray<ZQAtomBase*, 999> table(m_nextAtomIdx);
  for (ZQAtomBase* atom : m_atoms)
    if (atom->GetIdx() < m_nextAtomIdx) table[atom->GetIdx()] = atom;
  std::vector<ZQAtomBase*> order;
  order.reserve(m_atoms.size());
  for (ZQAtomBase* atom : atoms) {
    if (atom == nullptr) continue;
    const unsigned idx = atom->GetIdx();
    if (idx < m_nextAtomIdx && table[idx] == atom) {
      table[idx] = nullptr;
      order.push_back(atom);
    }
  }
  for (ZQAtomBase* atom : m_atoms)
    if (atom->GetIdx() < m_nextAtomIdx && table[atom->GetIdx()] == atom) order.push_back(atom);
  // Indices are left as they were, so positions and indices now differ until PurgeDeleted
  // renumbers them.
  m_atoms.swap(order);
  return true;
}

bool ZQMolBaseImpl::OrderBonds(const std::vector<ZQBondBase*>& bonds) {
  const std::size_t size = m_bonds.size();
  ZQWorkArray<bool, 1000> marks(size);
  // Each bond's position, found through its index, so that ordering costs
  // no search per bond.
  std::size_t limit = 0;
  for (const ZQBondBase* bond : m_bonds) limit = std::max<std::size_t>(limit, bond->GetIdx() + std::size_t{1});
  ZQWorkArray<std::size_t, 1000> position(limit);
  // The stored value is position + 1, so 0 means no bond has that index.
  for (std::size_t pos = 0; pos < size; ++pos) position[m_bonds[pos]->GetIdx()] = pos + 1;
  std::vector<ZQBondBase*> order;
  order.reserve(size);
  for (ZQBondBase* wanted : bonds) {
    if (wanted == nullptr) continue;
    const std::size_t idx = wanted->GetIdx();
    // An index out of range or with no entry gives size, which sends the bond to the scan below.
    std::size_t pos = idx < limit && position[idx] != 0 ? position[idx] - 1 : size;
    if (pos == size || m_bonds[pos] != wanted) {
      // Two bonds with one index (not expected): look the bond up.
      pos = 0;
      while (pos < size && (marks[pos] || m_bonds[pos] != wanted)) ++pos;
    }
    // A bond not in this molecule, or one already placed by an earlier copy in the list, is
    // skipped.
    if (pos == size || marks[pos]) continue;
    marks[pos] = true;
    order.push_back(wanted);
  }
  for (std::size_t pos = 0; pos < size; ++pos)
    if (!marks[pos]) order.push_back(m_bonds[pos]);
  // Unlike OrderAtoms, bonds are renumbered by their new position here. For bonds [b0, b1, b2] and
  // the list [b2], the result is b2, b0, b1 with indices 0, 1, 2.
  for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetIdx(static_cast<unsigned>(i));
  m_bonds.swap(order);
  return true;
}

bool ZQMolBaseImpl::CopyFrom(const ZQMolBase& source, bool copyCoords) {
  // Copying onto itself would clear the molecule before reading it, so it returns unchanged.
  if (&source == m_owner) return true;
  const unsigned atomLimit = source.AtomIdxLimit();
  const unsigned bondLimit = source.BondIdxLimit();
  Clear();
  // The generic data comes through the base-class assignment; the other molecule data follows from
  // the interface getters.
  static_cast<ZQSystem::ZQBase&>(*m_owner) = source;
  m_dimension = source.GetDimension();
  m_energy = static_cast<float>(source.GetEnergy());
  m_title = source.GetTitle();
  m_atoms.reserve(source.AtomCount());
  m_bonds.reserve(source.BondCount());

  // Maps each source index to its copy. The coordinate and bond steps below find copies through
  // this table.
  ZQWorkArray<ZQAtomBase*, 1000> atomCopies(atomLimit);
  ZQForEachAtomOfMol(source, [&](const ZQAtomBase* a) {
    ZQAtomBase* copy = m_owner->NewAtom(a->GetAtomicNumber());
    copy->CopyFrom(*a);
    if (a->GetIdx() < atomLimit) atomCopies[a->GetIdx()] = copy;
  });

  if (copyCoords && atomLimit != 0) {
    ZQWorkArray<float, 3000> buffer(std::size_t{atomLimit} * 3u);
    // A source that cannot report its coordinates gives the origin for every copy.
    if (!source.GetCoords(buffer.data()))
      std::fill(buffer.data(), buffer.data() + std::size_t{atomLimit} * 3u, 0.0f);
    // A fresh array is made when the capacity does not cover the new atom limit. Otherwise the
    // array is zeroed, so an atom with no source entry reads the origin.
    if (m_nextAtomIdx >= m_capacity) {
      m_capacity = ZQCoordCapacity(m_nextAtomIdx);
      m_coords = NewCoordArray(m_capacity);
    } else {
      std::fill(m_coords.get(), m_coords.get() + std::size_t{m_capacity} * 3u, 0.0f);
    }
    for (unsigned idx = 0; idx < atomLimit; ++idx) {
      const ZQAtomBase* copy = atomCopies[idx];
      if (copy == nullptr) continue;
      // Each entry moves from the source atom's index to its copy's own index, which may differ.
      std::copy(&buffer[std::size_t{idx} * 3u], &buffer[std::size_t{idx} * 3u] + 3,
                m_coords.get() + std::size_t{copy->GetIdx()} * 3u);
    }
  }

  ZQWorkArray<ZQBondBase*, 1000> bondCopies(bondLimit);
  ZQForEachBondOfMol(source, [&](const ZQBondBase* b) {
    // Bonds are made without ends and then take the source bond's data. Their ends are linked in
    // the next step.
    ZQBondBase* copy = m_owner->NewBond(nullptr, nullptr, 0);
    if (b->GetIdx() < bondLimit) bondCopies[b->GetIdx()] = copy;
    copy->CopyFrom(*b);
  });

  // Ends are set by walking each source atom's bonds, so that every copied
  // atom lists its bonds in the order of its source atom.
  ZQForEachAtomOfMol(source, [&](const ZQAtomBase* a) {
    const unsigned aIdx = a->GetIdx();
    ZQAtomBase* atomCopy = aIdx < atomLimit ? atomCopies[aIdx] : nullptr;
    if (atomCopy != nullptr) ZQConnectBondImages(*a, atomCopy, bondCopies.data(), bondLimit);
  });

  // The flags are rebuilt only from the source's 32 bits, whatever they held before.
  m_flags = 0;
  for (unsigned bit = 0; bit < 32; ++bit)
    if (source.TestFlags(1u << bit)) m_flags |= 1u << bit;
  return true;
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMolBaseImpl::IterAtoms() const {
  // The iterator filters out tagged objects only while some deletions are pending.
  return ZQIterObjects(&m_atoms, m_deletedAtoms != 0);
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMolBaseImpl::IterAtoms(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  return ZQIterObjects(&m_atoms, m_deletedAtoms != 0, pred);
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMolBaseImpl::IterBonds() const {
  return ZQIterObjects(&m_bonds, m_deletedBonds != 0);
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMolBaseImpl::IterBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return ZQIterObjects(&m_bonds, m_deletedBonds != 0, pred);
}

}  // namespace ROVeza
