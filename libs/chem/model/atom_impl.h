#pragma once
// The default atom: ZQAtomTmplt<ZQAtomBaseImpl>. The record ZQAtomBaseImpl
// keeps the frequently used properties in fields and the bond list; the
// rarer properties live in the atom's generic data under the property tags.
// Atoms take their storage from the object cache of their size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/object_cache.h"
#include "system/type_id.h"

namespace ROVeza {

// Storage of an atom's bond list: a list with room for up to 4 bonds (that
// of nearly every atom) takes one slot of the object cache of its size, a
// longer one the heap, so that making and dropping atoms costs no heap
// allocation. Like the atom itself, a list is released by the thread that
// made it.
template <class T>
class ZQBondListAllocator {
 public:
  using value_type = T;

  ZQBondListAllocator() = default;
  template <class U>
  ZQBondListAllocator(const ZQBondListAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n <= kPooled) return static_cast<T*>(ZQSystem::ZQPoolAlloc<kSlotBytes>());
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n <= kPooled)
      ZQSystem::ZQPoolFree<kSlotBytes>(p);
    else
      std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const ZQBondListAllocator&, const ZQBondListAllocator&) { return true; }

 private:
  static constexpr std::size_t kPooled = 4;
  static constexpr std::size_t kSlotBytes = kPooled * sizeof(T);
};

using ZQBondList = std::vector<ZQBondBase*, ZQBondListAllocator<ZQBondBase*>>;

class ZQAtomBaseImpl {
 public:
  // A fresh atom of a molecule: every property 0, room for 4 bonds.
  ZQAtomBaseImpl(ZQAtomBase* owner, ZQMolBase* mol, unsigned index);
  // An atom reading the field properties of any atom through its getters
  // (all 32 bits of the atomic number); the owner already holds a copy of
  // the source's generic data.
  ZQAtomBaseImpl(ZQAtomBase* owner, ZQMolBase* mol, const ZQAtomBase& source);
  // A copy of another record, bond list included, for a new owner.
  ZQAtomBaseImpl(ZQAtomBase* owner, const ZQAtomBaseImpl& other);
  ZQAtomBaseImpl(const ZQAtomBaseImpl&) = delete;
  ZQAtomBaseImpl& operator=(const ZQAtomBaseImpl&) = delete;

  // The properties that come with the generic data when both atoms are of
  // one type, read through the getters when they are not.
  void CopyTypedPropertiesFrom(const ZQAtomBase& source);

  void Clear();
  bool CopyFrom(const ZQAtomBase& source);
  bool PurgeDeletedBonds();
  bool AddBond(ZQBondBase* bond);
  bool RemoveBond(ZQBondBase* bond);
  bool IsDeleted() const;

  bool SetHybridization(unsigned code);
  bool SetAtomicNumber(unsigned number);
  bool SetMass(unsigned mass);
  bool SetFormalCharge(int charge);
  bool SetPartialCharge(float charge);
  bool SetIntType(int type);
  bool SetStringType(const std::string& type);
  bool SetName(const std::string& name);
  bool SetImplicitHCount(unsigned count);
  bool SetIdx(unsigned index) {
    m_index = index;
    return true;
  }
  bool SetMapNumber(unsigned number) {
    m_mapNumber = number;
    return true;
  }
  bool SetSymmetryClass(unsigned symmetryClass) {
    m_symmetryClass = symmetryClass;
    return true;
  }
  bool SetAromatic(bool on) {
    m_aromatic = on;
    return true;
  }
  bool SetInRing(bool on) {
    m_inRing = on;
    return true;
  }

  int GetFormalCharge() const { return m_formalCharge; }
  double GetPartialCharge() const;
  unsigned GetIdx() const { return m_index; }
  unsigned GetMapNumber() const { return m_mapNumber; }
  unsigned GetAtomicNumber() const { return m_atomicNumber; }
  unsigned GetMass() const { return m_mass; }
  unsigned GetHybridization() const { return m_hybridization; }
  unsigned GetImplicitHCount() const { return m_implicitHCount; }
  unsigned GetSymmetryClass() const { return m_symmetryClass; }
  int GetIntType() const;
  const char* GetStringType() const;
  const char* GetName() const;
  ZQMolBase* OwnerMol() const { return m_mol; }

  unsigned GetValence() const { return m_implicitHCount + GetExplicitValence(); }
  unsigned GetConnectivity() const { return GetDegree() + m_implicitHCount; }
  unsigned GetExplicitValence() const;
  unsigned GetDegree() const { return static_cast<unsigned>(m_bonds.size()) - m_removedBonds; }
  unsigned GetExplicitHCount() const;
  bool IsElementH() const { return m_atomicNumber == 1; }
  bool IsAromatic() const { return m_aromatic; }
  bool IsInRing() const { return m_inRing; }
  bool HasNeighbour(const ZQAtomBase* atom) const;
  ZQBondBase* FindBond(const ZQAtomBase* neighbour) const;
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds);

  ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs() const;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const;

  // The bond list in its present order, bonds marked deleted included until
  // PurgeDeletedBonds.
  const ZQBondList& Bonds() const { return m_bonds; }
  unsigned RemovedBonds() const { return m_removedBonds; }

 private:
  bool Counted(const ZQBondBase* bond) const;
  void ClearMolFlags(unsigned mask) const;

  std::uint32_t m_index = 0;
  std::uint32_t m_mapNumber = 0;
  std::uint32_t m_symmetryClass = 0;
  std::uint32_t m_atomicNumber = 0;
  std::uint32_t m_mass = 0;
  std::uint8_t m_implicitHCount = 0;
  std::uint8_t m_hybridization = 0;
  std::int16_t m_formalCharge = 0;
  bool m_aromatic = false;
  bool m_inRing = false;
  ZQAtomBase* m_owner;
  ZQMolBase* m_mol;
  ZQBondList m_bonds;
  std::uint32_t m_removedBonds = 0;
};

// An atom class over an implementation record; every operation that the
// record implements is forwarded to it. Base is ZQAtomBase or an interface
// derived from it (the query atom's). The field getters are final, so a
// caller that knows the class reads the field without a virtual call.
template <class Impl, class Base = ZQAtomBase>
class ZQAtomTmplt : public Base {
 public:
  ZQAtomTmplt(ZQMolBase* mol, unsigned index) : m_impl(this, mol, index) {}
  // A copy of any atom (generic data and properties) for a molecule.
  ZQAtomTmplt(ZQMolBase* mol, const ZQAtomBase& source)
      : Base(source), m_impl(this, mol, source) {
    if (source.TypeId() != TypeId()) m_impl.CopyTypedPropertiesFrom(source);
  }
  ZQAtomTmplt(const ZQAtomTmplt& other) : Base(other), m_impl(this, other.m_impl) {}
  ZQAtomTmplt& operator=(const ZQAtomTmplt&) = delete;
  ~ZQAtomTmplt() override = default;

  ZQ_POOLED_OBJECT(ZQAtomTmplt)

  void Clear() override { m_impl.Clear(); }
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQAtomTmplt>(); }
  bool IsA(int typeId) const override { return typeId == TypeId() || Base::IsA(typeId); }
  // Over an abstract Base the derived class makes its own copies.
  ZQSystem::ZQBase* CreateCopy() const override {
    if constexpr (std::is_abstract_v<ZQAtomTmplt>)
      return nullptr;
    else
      return new ZQAtomTmplt(*this);
  }

  bool CopyFrom(const ZQAtomBase& source) override { return m_impl.CopyFrom(source); }
  bool PurgeDeletedBonds() override { return m_impl.PurgeDeletedBonds(); }
  bool AddBond(ZQBondBase* bond) override { return m_impl.AddBond(bond); }
  bool RemoveBond(ZQBondBase* bond) override { return m_impl.RemoveBond(bond); }
  bool IsDeleted() const override { return m_impl.IsDeleted(); }

  bool SetHybridization(unsigned code) override { return m_impl.SetHybridization(code); }
  bool SetAtomicNumber(unsigned number) override { return m_impl.SetAtomicNumber(number); }
  bool SetMass(unsigned mass) override { return m_impl.SetMass(mass); }
  bool SetFormalCharge(int charge) override { return m_impl.SetFormalCharge(charge); }
  bool SetPartialCharge(double charge) override {
    return m_impl.SetPartialCharge(static_cast<float>(charge));
  }
  bool SetPartialCharge(float charge) override { return m_impl.SetPartialCharge(charge); }
  bool SetIntType(int type) override { return m_impl.SetIntType(type); }
  // A null text stores "".
  bool SetStringType(const char* type) override { return m_impl.SetStringType(type ? type : ""); }
  bool SetStringType(const std::string& type) override { return m_impl.SetStringType(type); }
  bool SetName(const char* name) override { return m_impl.SetName(name ? name : ""); }
  bool SetName(const std::string& name) override { return m_impl.SetName(name); }
  bool SetImplicitHCount(unsigned count) override { return m_impl.SetImplicitHCount(count); }
  bool SetIdx(unsigned index) override { return m_impl.SetIdx(index); }
  bool SetMapNumber(unsigned number) override { return m_impl.SetMapNumber(number); }
  bool SetSymmetryClass(unsigned symmetryClass) override {
    return m_impl.SetSymmetryClass(symmetryClass);
  }
  bool SetAromatic(bool on) override { return m_impl.SetAromatic(on); }
  bool SetInRing(bool on) override { return m_impl.SetInRing(on); }

  int GetFormalCharge() const final { return m_impl.GetFormalCharge(); }
  double GetPartialCharge() const override { return m_impl.GetPartialCharge(); }
  unsigned GetIdx() const final { return m_impl.GetIdx(); }
  unsigned GetMapNumber() const final { return m_impl.GetMapNumber(); }
  unsigned GetAtomicNumber() const final { return m_impl.GetAtomicNumber(); }
  unsigned GetMass() const final { return m_impl.GetMass(); }
  unsigned GetHybridization() const final { return m_impl.GetHybridization(); }
  unsigned GetImplicitHCount() const final { return m_impl.GetImplicitHCount(); }
  unsigned GetSymmetryClass() const final { return m_impl.GetSymmetryClass(); }
  int GetIntType() const override { return m_impl.GetIntType(); }
  const char* GetStringType() const override { return m_impl.GetStringType(); }
  ZQMolBase* OwnerMol() const final { return m_impl.OwnerMol(); }
  const char* GetName() const override { return m_impl.GetName(); }

  unsigned GetValence() const override { return m_impl.GetValence(); }
  unsigned GetConnectivity() const override { return m_impl.GetConnectivity(); }
  unsigned GetExplicitValence() const override { return m_impl.GetExplicitValence(); }
  unsigned GetDegree() const final { return m_impl.GetDegree(); }
  unsigned GetExplicitHCount() const override { return m_impl.GetExplicitHCount(); }
  bool IsElementH() const final { return m_impl.IsElementH(); }
  bool IsAromatic() const final { return m_impl.IsAromatic(); }
  bool IsInRing() const final { return m_impl.IsInRing(); }
  bool HasNeighbour(const ZQAtomBase* atom) const override { return m_impl.HasNeighbour(atom); }
  // The base's search over the bond list, without an iterator object.
  ZQBondBase* FindBond(const ZQAtomBase* neighbour) const override {
    return m_impl.FindBond(neighbour);
  }
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds) override {
    return m_impl.OrderBonds(bonds);
  }

  ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override {
    return m_impl.IterNbrs(pred);
  }
  ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs() const override { return m_impl.IterNbrs(); }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override {
    return m_impl.IterBonds(pred);
  }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const override { return m_impl.IterBonds(); }

  const Impl& Record() const { return m_impl; }

 private:
  Impl m_impl;
};

}  // namespace ROVeza
