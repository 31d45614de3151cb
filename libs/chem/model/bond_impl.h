#pragma once
// The default bond: ZQBondTmplt<ZQBondBaseImpl>. The record keeps index,
// type, order, ends and the aromatic and ring marks in fields; the type
// text, chiral and deleted marks and double-bond stereo live in the bond's
// generic data. Bonds take their storage from the object cache of their
// size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/object_cache.h"
#include "system/type_id.h"

namespace ROVeza {

class ZQBondBaseImpl {
 public:
  // A new bond of a molecule: type, order and marks 0; either end may be
  // null.
  ZQBondBaseImpl(ZQBondBase* owner, ZQMolBase* mol, unsigned index, ZQAtomBase* begin,
                 ZQAtomBase* end);
  // Properties of any bond read through its getters, the rest as passed.
  // For a source of another bond type the caller adds the type text and the
  // chiral mark with CopyTypedPropertiesFrom once the owner is built.
  ZQBondBaseImpl(const ZQBondBase& source, ZQAtomBase* begin, ZQAtomBase* end, ZQBondBase* owner,
                 ZQMolBase* mol);
  // A copy of another record for a new owner.
  ZQBondBaseImpl(ZQBondBase* owner, const ZQBondBaseImpl& other);
  ZQBondBaseImpl(const ZQBondBaseImpl&) = delete;
  ZQBondBaseImpl& operator=(const ZQBondBaseImpl&) = delete;

  // The type text and the chiral mark, read through the getters (for a
  // source of another bond type, whose generic data says nothing here).
  void CopyTypedPropertiesFrom(const ZQBondBase& source);

  void Clear();
  bool CopyFrom(const ZQBondBase& source);
  bool SetAromatic(bool on) {
    m_aromatic = on;
    return true;
  }
  bool SetInRing(bool on) {
    m_inRing = on;
    return true;
  }
  bool SetBeginAtom(ZQAtomBase* atom);
  bool SetEndAtom(ZQAtomBase* atom);
  bool SetOrder(unsigned order);
  bool SetIntType(int type) {
    m_intType = type;
    return true;
  }
  bool SetStringType(const std::string& type);
  bool SetIdx(unsigned index) {
    m_index = index;
    return true;
  }
  unsigned GetIdx() const { return m_index; }
  ZQAtomBase* GetBeginAtom() const { return m_begin; }
  ZQAtomBase* GetEndAtom() const { return m_end; }
  unsigned GetOrder() const { return m_order; }
  int GetIntType() const { return m_intType; }
  const char* GetStringType() const;
  ZQMolBase* OwnerMol() const { return m_mol; }
  ZQAtomBase* OtherEnd(const ZQAtomBase* atom) const {
    if (atom == m_begin) return m_end;
    if (atom == m_end) return m_begin;
    return nullptr;
  }
  bool IsDeleted() const;
  bool IsInRing() const { return m_inRing; }
  bool IsAromatic() const { return m_aromatic; }
  bool SwapEnds() {
    ZQAtomBase* begin = m_begin;
    m_begin = m_end;
    m_end = begin;
    return true;
  }

 private:
  bool CanTake(const ZQAtomBase* atom, const ZQAtomBase* slot) const;

  std::uint32_t m_index;
  std::int32_t m_intType = 0;
  std::uint32_t m_order = 0;
  ZQBondBase* m_owner;
  ZQMolBase* m_mol;
  ZQAtomBase* m_begin;
  ZQAtomBase* m_end;
  bool m_aromatic = false;
  bool m_inRing = false;
};

// A bond class over an implementation record.
// Base is ZQBondBase or an interface derived from it (the query bond's).
// The field getters are final, so a caller that knows the class reads the
// field without a virtual call.
template <class Impl, class Base = ZQBondBase>
class ZQBondTmplt : public Base {
 public:
  ZQBondTmplt(ZQMolBase* mol, unsigned index, ZQAtomBase* begin, ZQAtomBase* end)
      : m_impl(this, mol, index, begin, end) {}
  ZQBondTmplt(const ZQBondTmplt& other) : Base(other), m_impl(this, other.m_impl) {}
  ZQBondTmplt& operator=(const ZQBondTmplt&) = delete;
  ~ZQBondTmplt() override = default;

  ZQ_POOLED_OBJECT(ZQBondTmplt)

  void Clear() override { m_impl.Clear(); }
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQBondTmplt>(); }
  bool IsA(int typeId) const override { return typeId == TypeId() || Base::IsA(typeId); }
  // Over an abstract Base the derived class makes its own copies.
  ZQSystem::ZQBase* CreateCopy() const override {
    if constexpr (std::is_abstract_v<ZQBondTmplt>)
      return nullptr;
    else
      return new ZQBondTmplt(*this);
  }

  bool CopyFrom(const ZQBondBase& source) override { return m_impl.CopyFrom(source); }
  bool Compact() override { return true; }
  bool SetInRing(bool on) override { return m_impl.SetInRing(on); }
  bool SetAromatic(bool on) override { return m_impl.SetAromatic(on); }
  bool SetBeginAtom(ZQAtomBase* atom) override { return m_impl.SetBeginAtom(atom); }
  bool SetEndAtom(ZQAtomBase* atom) override { return m_impl.SetEndAtom(atom); }
  bool SetOrder(unsigned order) override { return m_impl.SetOrder(order); }
  bool SetIntType(int type) override { return m_impl.SetIntType(type); }
  bool SetStringType(const std::string& type) override { return m_impl.SetStringType(type); }
  // A null text stores "".
  bool SetStringType(const char* type) override { return m_impl.SetStringType(type ? type : ""); }
  bool SetIdx(unsigned index) override { return m_impl.SetIdx(index); }
  unsigned GetIdx() const final { return m_impl.GetIdx(); }
  ZQAtomBase* GetBeginAtom() const final { return m_impl.GetBeginAtom(); }
  ZQAtomBase* GetEndAtom() const final { return m_impl.GetEndAtom(); }
  unsigned GetOrder() const final { return m_impl.GetOrder(); }
  int GetIntType() const override { return m_impl.GetIntType(); }
  const char* GetStringType() const override { return m_impl.GetStringType(); }
  ZQMolBase* OwnerMol() const final { return m_impl.OwnerMol(); }
  ZQAtomBase* OtherEnd(const ZQAtomBase* atom) const final { return m_impl.OtherEnd(atom); }
  bool IsDeleted() const override { return m_impl.IsDeleted(); }
  bool IsInRing() const final { return m_impl.IsInRing(); }
  bool IsAromatic() const final { return m_impl.IsAromatic(); }
  bool SwapEnds() override { return m_impl.SwapEnds(); }

 private:
  Impl m_impl;
};

}  // namespace ROVeza
