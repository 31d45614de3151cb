#pragma once
// The abstract molecule: atoms and bonds with indices handed out from two
// counters, deletion marks until PurgeDeleted, per-index coordinates, a
// title, an energy, a dimension and the flags word of perceived properties.

#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/base.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

class ZQMolBase : public ZQSystem::ZQBase {
 public:
  ZQMolBase() = default;
  ZQMolBase(const ZQMolBase&) = default;
  // CopyFrom of the argument; assigning a molecule to itself changes nothing.
  ZQMolBase& operator=(const ZQMolBase& other);
  ~ZQMolBase() override = default;

  // Empties the molecule: atoms, bonds, coordinates, title, energy, counters,
  // dimension, flags and generic data.
  void Clear() override = 0;
  int TypeId() const override = 0;
  bool IsA(int typeId) const override;
  // DuplicateMol.
  ZQSystem::ZQBase* CreateCopy() const override;

  virtual ZQMolBase* DuplicateMol() const = 0;
  virtual bool CopyFrom(const ZQMolBase& source) = 0;
  virtual bool Compress();
  virtual bool UnCompress();
  virtual unsigned AtomCount() const = 0;
  virtual unsigned BondCount() const = 0;
  // 1 atoms, 2 bonds, 3 conformers, 5 rotatable bonds; 0 for kinds the
  // molecule does not have.
  virtual unsigned CountOf(unsigned kind) const = 0;
  virtual bool HasAtoms() const;
  virtual bool SetEnergy(double energy) = 0;
  virtual bool SetEnergy(float energy) = 0;
  virtual bool SetTitle(const std::string& title) = 0;
  virtual bool SetTitle(const char* title) = 0;
  // All coordinates: 3 values per atom index, AtomIdxLimit entries.
  virtual bool SetCoords(const double* coords) = 0;
  virtual bool SetCoords(const float* coords) = 0;
  // One atom's 3 coordinates.
  virtual bool SetCoords(const ZQAtomBase* atom, const double* coords) = 0;
  virtual bool SetCoords(const ZQAtomBase* atom, const float* coords) = 0;
  virtual double GetEnergy() const = 0;
  virtual unsigned AtomIdxLimit() const = 0;
  virtual unsigned BondIdxLimit() const = 0;
  // Never null.
  virtual const char* GetTitle() const;
  virtual ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const = 0;
  // The bond between two atoms, found through the first atom's bonds.
  virtual ZQBondBase* FindBond(const ZQAtomBase* first, const ZQAtomBase* second) const;
  virtual ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const = 0;
  virtual bool GetCoords(double* coords) const = 0;
  virtual bool GetCoords(float* coords) const = 0;
  virtual bool GetCoords(const ZQAtomBase* atom, double* coords) const = 0;
  virtual bool GetCoords(const ZQAtomBase* atom, float* coords) const = 0;
  // A new atom copying the properties, generic data and coordinates of any
  // atom of any molecule.
  virtual ZQAtomBase* NewAtom(const ZQAtomBase& source) = 0;
  virtual ZQAtomBase* NewAtom(unsigned atomicNumber) = 0;
  virtual ZQBondBase* NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) = 0;
  // Marks the atom and its bonds deleted.
  virtual bool DeleteAtom(ZQAtomBase* atom) = 0;
  virtual bool DeleteBond(ZQBondBase* bond) = 0;
  virtual bool IsBondDeleted(const ZQBondBase* bond) const = 0;
  virtual bool IsAtomDeleted(const ZQAtomBase* atom) const = 0;
  // Destroys the marked objects and renumbers the survivors.
  virtual bool PurgeDeleted() = 0;
  // Reorders the atom (bond) list: the listed objects first, in list order.
  virtual bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms) = 0;
  virtual bool OrderBonds(const std::vector<ZQBondBase*>& bonds) = 0;
  virtual bool MarkReaction(bool on);
  virtual bool IsReaction() const;
  virtual ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const = 0;
  virtual ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const = 0;
  virtual ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const = 0;
  virtual ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const = 0;
  virtual bool SetDimension(int dimension) = 0;
  virtual int GetDimension() const = 0;
  // True when any bit of the mask is set.
  virtual bool TestFlags(unsigned mask) const = 0;
  // Sets (on) or clears (off) the bits of the mask.
  virtual bool SetFlags(unsigned mask, bool on) = 0;
  virtual void ClearFlags() = 0;

  // The first atom (bond), not deleted, that the predicate accepts, or null.
  ZQAtomBase* FirstAtomWhere(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  ZQBondBase* FirstBondWhere(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;
  // A new iterator over the atoms (bonds), not deleted, that the predicate
  // accepts; the caller owns it.
  ZQSystem::ZQIterBase<ZQAtomBase>* AtomsWhere(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  ZQSystem::ZQIterBase<ZQBondBase>* BondsWhere(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;

 protected:
  // Drops the generic data only (for molecules whose Clear keeps the rest
  // elsewhere).
  void ClearGenericData();
};

}  // namespace ROVeza
