#pragma once
// The default graph molecule: ZQMolTmplt<ZQMolBaseImpl, ZQAtomTmplt<...>,
// ZQBondTmplt<...>>. The record ZQMolBaseImpl holds the atom and bond
// vectors (deleted objects stay until PurgeDeleted), the index counters,
// the coordinate array (3 floats per atom index), title, energy, dimension
// and flags word; the molecule class makes the atoms and bonds of its own
// kinds and forwards everything else to the record.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "chem/model/atom_impl.h"
#include "chem/model/bond_impl.h"
#include "chem/model/mol_base.h"
#include "system/type_id.h"

namespace ROVeza {

// Capacity of the coordinate array for n wanted atom entries: blocks of 32
// up to 160 (one block more at a multiple of 32), twice n beyond.
unsigned ZQCoordCapacity(unsigned n);

class ZQMolBaseImpl {
 public:
  explicit ZQMolBaseImpl(ZQMolBase* owner) : m_owner(owner) {}
  // An empty record for the owner, then a copy of the source molecule
  // (with or without coordinates).
  ZQMolBaseImpl(ZQMolBase* owner, const ZQMolBase& source, bool copyCoords);
  ZQMolBaseImpl(const ZQMolBaseImpl&) = delete;
  ZQMolBaseImpl& operator=(const ZQMolBaseImpl&) = delete;
  ~ZQMolBaseImpl();

  // Destroys atoms and bonds and resets every field (not the generic data).
  void Clear();
  // Replaces the contents, generic data included, by a copy of any other
  // molecule. Copying a molecule onto itself changes nothing.
  bool CopyFrom(const ZQMolBase& source, bool copyCoords);

  unsigned AtomCount() const { return static_cast<unsigned>(m_atoms.size()) - m_deletedAtoms; }
  unsigned BondCount() const { return static_cast<unsigned>(m_bonds.size()) - m_deletedBonds; }
  bool HasAtoms() const { return m_deletedAtoms != m_atoms.size(); }
  unsigned CountRotors() const;

  bool SetEnergy(float energy);
  double GetEnergy() const { return m_energy; }
  bool SetTitle(const std::string& title);
  bool SetTitle(const char* title);
  const char* GetTitle() const { return m_title.c_str(); }

  bool SetCoords(const float* coords);
  bool SetCoords(const double* coords);
  bool SetCoords(const ZQAtomBase* atom, const float* coords);
  bool SetCoords(const ZQAtomBase* atom, const double* coords);
  bool GetCoords(float* coords) const;
  bool GetCoords(double* coords) const;
  bool GetCoords(const ZQAtomBase* atom, float* coords) const;
  bool GetCoords(const ZQAtomBase* atom, double* coords) const;
  // Reallocates the coordinate array for n atom entries, zero-filled, the
  // old entries kept.
  void GrowCoords(unsigned n);
  unsigned CoordCapacity() const { return m_capacity; }

  unsigned AtomIdxLimit() const { return m_nextAtomIdx; }
  unsigned BondIdxLimit() const { return m_nextBondIdx; }
  // Hands out the next atom (bond) index.
  unsigned TakeAtomIdx() { return m_nextAtomIdx++; }
  unsigned TakeBondIdx() { return m_nextBondIdx++; }
  void AppendAtom(ZQAtomBase* atom) { m_atoms.push_back(atom); }
  void AppendBond(ZQBondBase* bond) { m_bonds.push_back(bond); }

  ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;
  bool DeleteAtom(ZQAtomBase* atom);
  bool DeleteBond(ZQBondBase* bond);
  bool PurgeDeleted();
  bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms);
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds);

  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const;

  bool SetDimension(int dimension) {
    m_dimension = dimension;
    return true;
  }
  int GetDimension() const { return m_dimension; }
  bool TestFlags(unsigned mask) const { return (m_flags & mask) != 0; }
  bool SetFlags(unsigned mask, bool on) {
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
    return true;
  }
  void ClearFlags() { m_flags = 0; }

  // The atom and bond lists in their present order, deleted objects
  // included until PurgeDeleted.
  const std::vector<ZQAtomBase*>& Atoms() const { return m_atoms; }
  const std::vector<ZQBondBase*>& Bonds() const { return m_bonds; }

 private:
  void DestroyObjects();

  ZQMolBase* m_owner;
  float m_energy = 0.0f;
  std::unique_ptr<float[]> m_coords;
  std::string m_title;
  unsigned m_deletedAtoms = 0;
  unsigned m_deletedBonds = 0;
  unsigned m_nextAtomIdx = 0;
  unsigned m_nextBondIdx = 0;
  int m_dimension = 0;
  unsigned m_flags = 0;
  unsigned m_capacity = 0;
  std::vector<ZQAtomBase*> m_atoms;
  std::vector<ZQBondBase*> m_bonds;
};

// A molecule class over an implementation record, making atoms of class
// Atom and bonds of class Bond. Base is ZQMolBase or an interface derived
// from it (the query molecule's).
template <class Impl, class Atom, class Bond, class Base = ZQMolBase>
class ZQMolTmplt : public Base {
 public:
  ZQMolTmplt() : m_impl(this) {}
  ZQMolTmplt(const ZQMolTmplt& other) : Base(other), m_impl(this) {
    // A record that keeps a packed form copies that form as it is.
    if constexpr (requires(Impl& a, const Impl& b) { a.Duplicate(b); })
      m_impl.Duplicate(other.m_impl);
    else
      m_impl.CopyFrom(other, true);
  }
  explicit ZQMolTmplt(const ZQMolBase& other) : Base(other), m_impl(this) {
    m_impl.CopyFrom(other, true);
  }
  ZQMolTmplt& operator=(const ZQMolTmplt& other) {
    m_impl.CopyFrom(other, true);
    return *this;
  }
  ~ZQMolTmplt() override = default;

  void Clear() override {
    m_impl.Clear();
    ZQSystem::ZQBase::Clear();
  }
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQMolTmplt>(); }
  bool IsA(int typeId) const override { return typeId == TypeId() || Base::IsA(typeId); }

  // Over an abstract Base the derived class makes its own copies.
  ZQMolBase* DuplicateMol() const override {
    if constexpr (std::is_abstract_v<ZQMolTmplt>)
      return nullptr;
    else
      return new ZQMolTmplt(*this);
  }
  using Base::CopyFrom;  // keep the base's other forms (the query molecule's) visible
  bool CopyFrom(const ZQMolBase& source) override { return m_impl.CopyFrom(source, true); }
  bool Compress() override {
    if constexpr (requires(Impl& a) { a.Compress(); })
      return m_impl.Compress();
    else
      return false;
  }
  bool UnCompress() override {
    if constexpr (requires(Impl& a) { a.UnCompress(); })
      return m_impl.UnCompress();
    else
      return false;
  }
  unsigned AtomCount() const override { return m_impl.AtomCount(); }
  unsigned BondCount() const override { return m_impl.BondCount(); }
  unsigned CountOf(unsigned kind) const override {
    switch (kind) {
      case 1:
        return m_impl.AtomCount();
      case 2:
        return m_impl.BondCount();
      case 5:
        return m_impl.CountRotors();
      default:
        return 0;
    }
  }
  bool HasAtoms() const override { return m_impl.HasAtoms(); }
  bool SetEnergy(double energy) override { return m_impl.SetEnergy(static_cast<float>(energy)); }
  bool SetEnergy(float energy) override { return m_impl.SetEnergy(energy); }
  bool SetTitle(const std::string& title) override { return m_impl.SetTitle(title); }
  bool SetTitle(const char* title) override { return m_impl.SetTitle(title); }
  bool SetCoords(const double* coords) override { return m_impl.SetCoords(coords); }
  bool SetCoords(const float* coords) override { return m_impl.SetCoords(coords); }
  bool SetCoords(const ZQAtomBase* atom, const double* coords) override {
    return m_impl.SetCoords(atom, coords);
  }
  bool SetCoords(const ZQAtomBase* atom, const float* coords) override {
    return m_impl.SetCoords(atom, coords);
  }
  double GetEnergy() const override { return m_impl.GetEnergy(); }
  unsigned AtomIdxLimit() const override { return m_impl.AtomIdxLimit(); }
  unsigned BondIdxLimit() const override { return m_impl.BondIdxLimit(); }
  const char* GetTitle() const override { return m_impl.GetTitle(); }
  ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override {
    return m_impl.FindAtom(pred);
  }
  using Base::FindBond;
  ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override {
    return m_impl.FindBond(pred);
  }
  bool GetCoords(double* coords) const override { return m_impl.GetCoords(coords); }
  bool GetCoords(float* coords) const override { return m_impl.GetCoords(coords); }
  bool GetCoords(const ZQAtomBase* atom, double* coords) const override {
    return m_impl.GetCoords(atom, coords);
  }
  bool GetCoords(const ZQAtomBase* atom, float* coords) const override {
    return m_impl.GetCoords(atom, coords);
  }

  ZQAtomBase* NewAtom(unsigned atomicNumber) override {
    Atom* atom = new Atom(this, m_impl.TakeAtomIdx());
    atom->SetAtomicNumber(atomicNumber);
    m_impl.AppendAtom(atom);
    ClearFlags();
    return atom;
  }
  ZQAtomBase* NewAtom(const ZQAtomBase& source) override {
    Atom* atom = new Atom(this, source);
    atom->SetIdx(m_impl.TakeAtomIdx());
    m_impl.AppendAtom(atom);
    ClearFlags();
    if (const ZQMolBase* sourceMol = source.OwnerMol()) {
      float xyz[3];
      sourceMol->GetCoords(&source, xyz);
      SetCoords(atom, xyz);
    }
    return atom;
  }
  ZQBondBase* NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) override {
    Bond* bond = new Bond(this, m_impl.TakeBondIdx(), begin, end);
    bond->SetOrder(order);
    m_impl.AppendBond(bond);
    if (begin != nullptr) begin->AddBond(bond);
    if (end != nullptr) end->AddBond(bond);
    ClearFlags();
    return bond;
  }
  bool DeleteAtom(ZQAtomBase* atom) override {
    ClearFlags();
    return m_impl.DeleteAtom(atom);
  }
  bool DeleteBond(ZQBondBase* bond) override {
    ClearFlags();
    return m_impl.DeleteBond(bond);
  }
  bool IsBondDeleted(const ZQBondBase* bond) const override { return bond->IsDeleted(); }
  bool IsAtomDeleted(const ZQAtomBase* atom) const override { return atom->IsDeleted(); }
  bool PurgeDeleted() override { return m_impl.PurgeDeleted(); }
  bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms) override {
    return m_impl.OrderAtoms(atoms);
  }
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds) override {
    return m_impl.OrderBonds(bonds);
  }
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override {
    return m_impl.IterAtoms(pred);
  }
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const override { return m_impl.IterAtoms(); }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override {
    return m_impl.IterBonds(pred);
  }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const override { return m_impl.IterBonds(); }
  bool SetDimension(int dimension) override { return m_impl.SetDimension(dimension); }
  int GetDimension() const override { return m_impl.GetDimension(); }
  bool TestFlags(unsigned mask) const override { return m_impl.TestFlags(mask); }
  bool SetFlags(unsigned mask, bool on) override { return m_impl.SetFlags(mask, on); }
  void ClearFlags() override { m_impl.ClearFlags(); }

  const Impl& Record() const { return m_impl; }

 private:
  Impl m_impl;
};

using ZQDefaultAtom = ZQAtomTmplt<ZQAtomBaseImpl>;
using ZQDefaultBond = ZQBondTmplt<ZQBondBaseImpl>;
using ZQDefaultMol = ZQMolTmplt<ZQMolBaseImpl, ZQDefaultAtom, ZQDefaultBond>;

}  // namespace ROVeza
