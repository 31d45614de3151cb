#pragma once
// The compact molecule: the molecule graph (atoms, bonds, their properties
// and generic data), a title and the flags word, and nothing else: no
// coordinates, energy or dimension, and no reordering. Its atoms and bonds
// are ZQMiniAtom and ZQMiniBond, whose bond lists run through 16-bit bond
// indices, so a compact molecule holds at most 65536 atoms and 65535 bonds.
//
// Two storage modes:
// - pointer mode (every new molecule): vectors of atom and bond objects from
//   the object caches; atoms and bonds can be added and deleted, and deleted
//   objects stay in the vectors until PurgeDeleted.
// - compressed mode (Compress, flag bit ZQMiniMolFlagCompressed): the same
//   records by value in two contiguous arrays, nothing deleted. Adding or
//   deleting atoms and bonds is refused with a warning; the property setters
//   of atoms and bonds keep working. UnCompress goes back.
//
// Operations for data the molecule does not hold warn "... is not available
// in ZQMiniMol!" and answer false, null or 0; reordering warns that it is
// not implemented.

#include <cstdint>
#include <string>
#include <vector>

#include "chem/model/mini_atom.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "system/object_cache.h"

namespace ROVeza {

// Most atoms and bonds a compact molecule can index.
inline constexpr unsigned ZQMiniMolMaxAtoms = 65536;
inline constexpr unsigned ZQMiniMolMaxBonds = 65535;

class ZQMiniMol final : public ZQMolBase {
 public:
  ZQ_POOLED_OBJECT(ZQMiniMol)

  ZQMiniMol() = default;
  // A copy of any molecule (CopyFrom), in pointer mode. A source beyond the
  // 16-bit limits gives a warning and an empty molecule.
  explicit ZQMiniMol(const ZQMolBase& source);
  // Generic data, flags and title of the source; a compressed source is
  // copied record by record and the copy stays compressed.
  ZQMiniMol(const ZQMiniMol& other);
  ZQMiniMol& operator=(const ZQMolBase& source);
  ZQMiniMol& operator=(const ZQMiniMol& other);
  ~ZQMiniMol() override;

  // Releases every atom and bond; flags 0 (pointer mode), title "", no
  // generic data.
  void Clear() override;
  int TypeId() const override;
  bool IsA(int typeId) const override;
  ZQSystem::ZQBase* CreateCopy() const override { return DuplicateMol(); }

  ZQMolBase* DuplicateMol() const override { return new ZQMiniMol(*this); }
  // Replaces everything by a copy of the source: live atoms and bonds
  // renumbered in the source's iteration order, generic data, title, flags
  // and stereo. False (molecule unchanged) when the source has more atoms
  // or bonds than a compact molecule can index.
  bool CopyFrom(const ZQMolBase& source) override;
  // Into compressed mode: deleted atoms and bonds, and bonds lacking an end,
  // are dropped; the rest are renumbered in order, and every bond list then
  // runs from the highest bond index down.
  bool Compress() override;
  // Back into pointer mode with the same indices and list order.
  bool UnCompress() override;
  unsigned AtomCount() const override;
  unsigned BondCount() const override;
  unsigned CountOf(unsigned kind) const override;
  bool HasAtoms() const override;
  bool SetEnergy(double energy) override;
  bool SetEnergy(float energy) override;
  bool SetTitle(const std::string& title) override;
  bool SetTitle(const char* title) override;
  bool SetCoords(const double* coords) override;
  bool SetCoords(const float* coords) override;
  bool SetCoords(const ZQAtomBase* atom, const double* coords) override;
  bool SetCoords(const ZQAtomBase* atom, const float* coords) override;
  double GetEnergy() const override;
  unsigned AtomIdxLimit() const override;
  unsigned BondIdxLimit() const override;
  const char* GetTitle() const override { return m_title.c_str(); }
  ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override;
  // The first bond of the molecule's walk that joins the two atoms.
  ZQBondBase* FindBond(const ZQAtomBase* first, const ZQAtomBase* second) const override;
  ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override;
  bool GetCoords(double* coords) const override;
  bool GetCoords(float* coords) const override;
  bool GetCoords(const ZQAtomBase* atom, double* coords) const override;
  bool GetCoords(const ZQAtomBase* atom, float* coords) const override;
  ZQAtomBase* NewAtom(const ZQAtomBase& source) override;
  ZQAtomBase* NewAtom(unsigned atomicNumber) override;
  // Either end may be missing, not both; atoms of other molecules give null.
  ZQBondBase* NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) override;
  // Deletes the atom's bonds, then marks the atom (no owner).
  bool DeleteAtom(ZQAtomBase* atom) override;
  // Unlinks the bond from both lists and marks it (no ends).
  bool DeleteBond(ZQBondBase* bond) override;
  bool IsBondDeleted(const ZQBondBase* bond) const override;
  bool IsAtomDeleted(const ZQAtomBase* atom) const override;
  bool PurgeDeleted() override;
  bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms) override;
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds) override;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const override;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const override;
  bool SetDimension(int dimension) override;
  int GetDimension() const override;
  bool TestFlags(unsigned mask) const override { return (m_flags & mask) != 0; }
  // The compressed bit follows the storage and is not changed here.
  bool SetFlags(unsigned mask, bool on) override;
  // Clears every bit but the compressed bit.
  void ClearFlags() override { m_flags &= ZQMiniMolFlagCompressed; }

  bool IsCompressed() const { return (m_flags & ZQMiniMolFlagCompressed) != 0; }

 private:
  friend class ZQMiniAtom;

  using AtomPtrs = std::vector<ZQMiniAtom*>;
  using BondPtrs = std::vector<ZQMiniBond*>;
  using AtomRecords = std::vector<ZQMiniAtom>;
  using BondRecords = std::vector<ZQMiniBond>;

  // The storage as the present mode holds it (null when there is none).
  AtomPtrs* AtomObjects() const { return static_cast<AtomPtrs*>(m_atoms); }
  BondPtrs* BondObjects() const { return static_cast<BondPtrs*>(m_bonds); }
  AtomRecords* AtomArray() const { return static_cast<AtomRecords*>(m_atoms); }
  BondRecords* BondArray() const { return static_cast<BondRecords*>(m_bonds); }
  // Number of entries in the atom (bond) storage, deleted ones included.
  std::size_t AtomEntries() const;
  std::size_t BondEntries() const;

  // Destroys every atom and bond and both containers; flags unchanged.
  void ReleaseStorage();
  // Copies the records of a compressed source (flags and title taken).
  void CompressedCopyFrom(const ZQMiniMol& source);
  // The copy constructor's work after the generic data.
  void CopyMini(const ZQMiniMol& source);
  // A new atom without owner appended to the atom vector, or null after a
  // warning (compressed mode: the refusal naming the operation; full).
  ZQMiniAtom* AppendAtom(const char* refusal);
  // Removes the bond from the atom's list; i is the bond's index and next
  // the link that followed it in that list.
  void Unlink(ZQMiniAtom& atom, std::uint16_t i, std::uint16_t next);
  ZQMiniBond* BondAt(std::uint16_t i) const;
  void NotAvailable(const char* what) const;
  void Refused(const char* what) const;

  // Pointer mode: AtomPtrs / BondPtrs; compressed mode: AtomRecords /
  // BondRecords.
  void* m_atoms = nullptr;
  void* m_bonds = nullptr;
  std::uint32_t m_flags = 0;
  std::string m_title;
};

}  // namespace ROVeza
