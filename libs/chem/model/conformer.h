#pragma once
// Conformers: one set of atom coordinates with its own energy, dimension,
// title and generic data, for the graph of a multi-conformer molecule (the
// parent). A conformer is a complete ZQMolBase: graph questions and edits go
// to the parent, coordinates, energy, dimension and title are its own. The
// one concrete kind keeps Cartesian coordinates as floats.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/geometry_seam.h"
#include "chem/model/mol_base.h"

namespace ROVeza {

template <class T, int D>
class ZQMCMolBaseT;
template <class T, int D>
class ZQConfBaseT;
template <class T, int D>
class ZQConfCartImpl;
template <class T, int D, class Impl>
class ZQConfTmplt;

// Four atoms and a torsion angle a-b-c-d in radians.
struct ZQTorsion {
  ZQAtomBase* a = nullptr;
  ZQAtomBase* b = nullptr;
  ZQAtomBase* c = nullptr;
  ZQAtomBase* d = nullptr;
  double angle = 0.0;
};

// Atom entries a conformer's array holds for a parent with n atom indices:
// n + 32 below 64, n + n/2 from 64 on.
unsigned ZQConfCoordCapacity(unsigned n);

template <>
class ZQConfBaseT<float, 3> : public ZQMolBase {
 public:
  ~ZQConfBaseT() override = default;
  bool IsA(int typeId) const override;
  // DuplicateConf.
  ZQSystem::ZQBase* CreateCopy() const override;
  // A default molecule (factory type 1): the parent's graph with this
  // conformer's coordinates, energy, dimension and title.
  ZQMolBase* DuplicateMol() const override;

  // A free-standing copy, in no parent's list; the caller owns it.
  virtual ZQConfBaseT* DuplicateConf() const = 0;
  virtual bool CopyFromConf(const ZQConfBaseT& source) = 0;
  // The parent's notifications of graph edits.
  virtual bool NotifyAtomCopied(const ZQAtomBase& source, const ZQAtomBase& added) = 0;
  virtual void NotifyAtomAdded(const ZQAtomBase& added) = 0;
  virtual void NotifyBondAdded(const ZQBondBase& added) = 0;
  virtual bool NotifyAtomDeleted(const ZQAtomBase& atom) = 0;
  virtual bool NotifyBondDeleted(const ZQBondBase& bond) = 0;
  virtual void SetMCMol(ZQMCMolBaseT<float, 3>* parent) = 0;
  virtual ZQMCMolBaseT<float, 3>* GetMCMol() const = 0;
  virtual void SetIdx(unsigned index) = 0;
  virtual unsigned GetIdx() const = 0;
  // The live coordinate array, valid until the next growth or RemapCoords.
  virtual float* CoordArray() const = 0;
  virtual bool IsDeleted() const = 0;
  virtual void MarkDeleted() = 0;
  virtual double GetTorsion(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                            const ZQAtomBase* d) const = 0;
  // Also stores the angle in the record.
  virtual double GetTorsion(ZQTorsion& torsion) const = 0;
  virtual bool SetTorsion(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                          const ZQAtomBase* d, double angle) = 0;
  virtual bool SetTorsion(const ZQTorsion& torsion) = 0;
  // One process-wide empty sequence.
  virtual std::deque<int>& Reserved1() = 0;
  virtual void Transform(const ZQTransBase& transform) = 0;
  // Every transform of the chain in order, always in 3D.
  virtual void Transform(const ZQTransformChain& chain) = 0;
  // Whether the conformer has a title of its own.
  virtual bool HasTitle() const = 0;
  // After the parent's purge: entry k is the old index of the k-th atom of
  // the parent's atom walk.
  virtual bool RemapCoords(const unsigned* oldIndices) = 0;

 protected:
  ZQConfBaseT() = default;
  ZQConfBaseT(const ZQConfBaseT&) = default;
};

template <>
class ZQConfCartImpl<float, 3> {
 public:
  ZQMCMolBaseT<float, 3>* parent = nullptr;
  ZQConfBaseT<float, 3>* owner = nullptr;
  unsigned index = 0;
  std::unique_ptr<float[]> coords;
  unsigned capacity = 0;
  bool deleted = false;
  float energy = 0.0f;
  int dimension = 0;

  // A zeroed array by the capacity rule for the parent's present limit.
  void Allocate();
  // Grows the array when the parent's limit exceeds the capacity.
  void Grow();
  // The parent's atom index limit (0 without a parent).
  unsigned Limit() const;
  // Entries usable by whole-array operations: the limit, but never more
  // than the array holds.
  unsigned Usable() const;
};

template <>
class ZQConfTmplt<float, 3, ZQConfCartImpl<float, 3>> final : public ZQConfBaseT<float, 3> {
 public:
  using Parent = ZQMCMolBaseT<float, 3>;
  using ConfBase = ZQConfBaseT<float, 3>;

  // Empty: energy 0, dimension 0.
  explicit ZQConfTmplt(Parent* parent);
  // From 3 values per parent atom index; dimension 3.
  ZQConfTmplt(Parent* parent, const float* coords);
  ZQConfTmplt(Parent* parent, const double* coords);
  // From any molecule: generic data, energy, dimension, coordinates by the
  // step walk, title.
  ZQConfTmplt(Parent* parent, const ZQMolBase& source);
  // From a conformer: generic data, energy, dimension, coordinates.
  ZQConfTmplt(Parent* parent, const ConfBase& source);
  ZQConfTmplt(Parent* parent, const ConfBase& source, const ZQTransformChain& chain);
  ZQConfTmplt(Parent* parent, const ConfBase& source, const std::vector<ZQTorsion>& torsions);
  // The free-standing copy (DuplicateConf).
  ZQConfTmplt(const ZQConfTmplt& other);
  ZQConfTmplt& operator=(const ZQConfTmplt&) = delete;
  ~ZQConfTmplt() override = default;

  void Clear() override;
  int TypeId() const override;
  bool IsA(int typeId) const override;
  bool CopyFrom(const ZQMolBase& source) override;
  bool Compress() override { return false; }
  bool UnCompress() override { return false; }
  unsigned AtomCount() const override;
  unsigned BondCount() const override;
  unsigned CountOf(unsigned kind) const override;
  bool HasAtoms() const override { return m_rec.coords != nullptr; }
  bool SetEnergy(double energy) override;
  bool SetEnergy(float energy) override;
  bool SetTitle(const std::string& title) override;
  bool SetTitle(const char* title) override;
  bool SetCoords(const double* coords) override;
  bool SetCoords(const float* coords) override;
  bool SetCoords(const ZQAtomBase* atom, const double* coords) override;
  bool SetCoords(const ZQAtomBase* atom, const float* coords) override;
  double GetEnergy() const override { return m_rec.energy; }
  unsigned AtomIdxLimit() const override { return m_rec.Limit(); }
  unsigned BondIdxLimit() const override;
  const char* GetTitle() const override;
  ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override;
  using ZQMolBase::FindBond;
  ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override;
  bool GetCoords(double* coords) const override;
  bool GetCoords(float* coords) const override;
  bool GetCoords(const ZQAtomBase* atom, double* coords) const override;
  bool GetCoords(const ZQAtomBase* atom, float* coords) const override;
  ZQAtomBase* NewAtom(const ZQAtomBase& source) override;
  ZQAtomBase* NewAtom(unsigned atomicNumber) override;
  ZQBondBase* NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) override;
  bool DeleteAtom(ZQAtomBase* atom) override;
  bool DeleteBond(ZQBondBase* bond) override;
  bool IsBondDeleted(const ZQBondBase* bond) const override;
  bool IsAtomDeleted(const ZQAtomBase* atom) const override;
  bool PurgeDeleted() override;
  bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms) override;
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds) override;
  bool MarkReaction(bool on) override;
  bool IsReaction() const override;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const override;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const override;
  bool SetDimension(int dimension) override;
  int GetDimension() const override { return m_rec.dimension; }
  bool TestFlags(unsigned mask) const override;
  bool SetFlags(unsigned mask, bool on) override;
  void ClearFlags() override;

  ConfBase* DuplicateConf() const override { return new ZQConfTmplt(*this); }
  bool CopyFromConf(const ConfBase& source) override;
  bool NotifyAtomCopied(const ZQAtomBase& source, const ZQAtomBase& added) override;
  void NotifyAtomAdded(const ZQAtomBase& added) override;
  void NotifyBondAdded(const ZQBondBase&) override {}
  bool NotifyAtomDeleted(const ZQAtomBase&) override { return true; }
  bool NotifyBondDeleted(const ZQBondBase&) override { return true; }
  void SetMCMol(Parent* parent) override { m_rec.parent = parent; }
  Parent* GetMCMol() const override { return m_rec.parent; }
  void SetIdx(unsigned index) override { m_rec.index = index; }
  unsigned GetIdx() const override { return m_rec.index; }
  float* CoordArray() const override { return m_rec.coords.get(); }
  bool IsDeleted() const override { return m_rec.deleted; }
  void MarkDeleted() override { m_rec.deleted = true; }
  double GetTorsion(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                    const ZQAtomBase* d) const override;
  double GetTorsion(ZQTorsion& torsion) const override;
  bool SetTorsion(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                  const ZQAtomBase* d, double angle) override;
  bool SetTorsion(const ZQTorsion& torsion) override;
  std::deque<int>& Reserved1() override;
  void Transform(const ZQTransBase& transform) override;
  void Transform(const ZQTransformChain& chain) override;
  bool HasTitle() const override;
  bool RemapCoords(const unsigned* oldIndices) override;

  // Atom entries the coordinate array holds.
  unsigned Capacity() const { return m_rec.capacity; }

 private:
  // Coordinates from any molecule, pairing atoms by position in the two
  // atom walks.
  void StepWalkFrom(const ZQMolBase& source);
  // Coordinates from a conformer: one block for the same parent, else the
  // step walk.
  void CoordsFromConf(const ConfBase& source);
  // The index's entry, or null when the array does not hold it.
  float* Entry(const ZQAtomBase* atom) const;

  ZQConfCartImpl<float, 3> m_rec;
};

using ZQConfBase = ZQConfBaseT<float, 3>;
using ZQCartConf = ZQConfTmplt<float, 3, ZQConfCartImpl<float, 3>>;

// True for a conformer that is not marked deleted.
template <class T, int D>
class NotDeletedConf : public ZQSystem::ZQUnaryPredicate<ZQConfBaseT<T, D>> {
 public:
  bool operator()(const ZQConfBaseT<T, D>& conf) const override { return !conf.IsDeleted(); }
  NotDeletedConf* CreateCopy() const override { return new NotDeletedConf(*this); }
};

}  // namespace ROVeza
