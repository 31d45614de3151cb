#pragma once
// Compact atoms and bonds: the small fixed records of the compact molecule
// (ZQMiniMol). An atom holds no container for its bonds; the bonds of an
// atom form a singly linked list threaded through the bond records by 16-bit
// bond indices, one link per bond end. A link is followed by indexing the
// owning molecule's bond storage, which is a vector of bond objects in
// pointer mode and a contiguous array of bond records in compressed mode.
// The frequent properties are packed into bytes and bits; the rare ones are
// generic data under the property tags.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/function.h"
#include "system/iterator.h"
#include "system/object_cache.h"

namespace ROVeza {

class ZQMiniMol;
class ZQMiniBond;

// The link value that ends a bond list (and marks an empty one).
inline constexpr std::uint16_t ZQMiniNoBond = 0xFFFF;

class ZQMiniAtom final : public ZQAtomBase {
 public:
  ZQ_POOLED_OBJECT(ZQMiniAtom)

  ZQMiniAtom() = default;
  // Generic data, owner, index, element, hydrogens, degree and packed byte;
  // the copy's bond list is empty (its degree is the source's until the
  // molecule that makes the copy resets it).
  ZQMiniAtom(const ZQMiniAtom& other);
  ZQMiniAtom& operator=(const ZQMiniAtom&) = delete;
  ~ZQMiniAtom() override = default;

  // Drops generic data and zeroes the packed fields; owner and index stay.
  void Clear() override;
  int TypeId() const override;
  bool IsA(int typeId) const override;
  ZQSystem::ZQBase* CreateCopy() const override { return new ZQMiniAtom(*this); }

  // Generic data and the packed fields of any atom (the charge keeps its
  // low 6 bits, the element its low 8); from another kind of atom also the
  // tagged properties through the setters. Index, owner and bonds stay.
  bool CopyFrom(const ZQAtomBase& source) override;
  bool PurgeDeletedBonds() override { return true; }
  // Bond lists follow the bonds' ends: these warn and do nothing.
  bool AddBond(ZQBondBase* bond) override;
  bool RemoveBond(ZQBondBase* bond) override;
  bool IsDeleted() const override { return m_owner == nullptr; }

  bool SetHybridization(unsigned code) override;
  bool SetAtomicNumber(unsigned number) override;
  bool SetMass(unsigned mass) override;
  // -31 to 31; anything else is refused (false).
  bool SetFormalCharge(int charge) override;
  bool SetPartialCharge(double charge) override;
  bool SetPartialCharge(float charge) override;
  bool SetIntType(int type) override;
  bool SetStringType(const char* type) override;
  bool SetStringType(const std::string& type) override;
  bool SetName(const char* name) override;
  bool SetName(const std::string& name) override;
  bool SetImplicitHCount(unsigned count) override;
  bool SetIdx(unsigned index) override {
    m_index = static_cast<std::uint16_t>(index);
    return true;
  }
  bool SetMapNumber(unsigned number) override;
  bool SetSymmetryClass(unsigned symmetryClass) override;
  bool SetAromatic(bool on) override { return SetPackedBit(kAromaticBit, on); }
  bool SetInRing(bool on) override { return SetPackedBit(kRingBit, on); }

  int GetFormalCharge() const override;
  double GetPartialCharge() const override;
  unsigned GetIdx() const override { return m_index; }
  unsigned GetMapNumber() const override;
  unsigned GetAtomicNumber() const override { return m_atomicNumber; }
  unsigned GetMass() const override;
  unsigned GetHybridization() const override;
  unsigned GetImplicitHCount() const override { return m_implicitHCount; }
  unsigned GetSymmetryClass() const override;
  int GetIntType() const override;
  const char* GetStringType() const override;
  ZQMolBase* OwnerMol() const override;
  const char* GetName() const override;
  unsigned GetExplicitValence() const override;
  unsigned GetDegree() const override { return m_degree; }
  bool IsAromatic() const override { return (m_packed & kAromaticBit) != 0; }
  bool IsInRing() const override { return (m_packed & kRingBit) != 0; }
  bool HasNeighbour(const ZQAtomBase* atom) const override;
  bool OrderBonds(const std::vector<ZQBondBase*>&) override { return false; }
  ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs() const override;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override;
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const override;

  // The compact molecule that owns the atom, or null.
  ZQMiniMol* Owner() const { return m_owner; }
  // Index of the first bond of the list, ZQMiniNoBond when empty.
  std::uint16_t FirstBond() const { return m_firstBond; }

 private:
  friend class ZQMiniBond;
  friend class ZQMiniMol;

  static constexpr std::uint8_t kChargeBits = 0x3F;
  static constexpr std::uint8_t kAromaticBit = 0x40;
  static constexpr std::uint8_t kRingBit = 0x80;

  bool SetPackedBit(std::uint8_t bit, bool on) {
    m_packed = static_cast<std::uint8_t>(on ? (m_packed | bit) : (m_packed & ~bit));
    return true;
  }
  // Clears the aromaticity bit of the owner's flags word (when owned).
  void ClearOwnerAromaticity() const;
  // Empties the bond list (link and degree).
  void ResetBondList() {
    m_firstBond = ZQMiniNoBond;
    m_degree = 0;
  }

  ZQMiniMol* m_owner = nullptr;
  std::uint16_t m_index = 0;
  std::uint16_t m_firstBond = ZQMiniNoBond;
  std::uint8_t m_atomicNumber = 0;
  std::uint8_t m_implicitHCount = 0;
  std::uint8_t m_degree = 0;
  // Bits 0-5 formal charge (6-bit two's complement), 6 aromatic, 7 ring.
  std::uint8_t m_packed = 0;
};

class ZQMiniBond final : public ZQBondBase {
 public:
  ZQ_POOLED_OBJECT(ZQMiniBond)

  ZQMiniBond() = default;
  // Generic data, index, type and order bytes; no ends, empty links.
  ZQMiniBond(const ZQMiniBond& other);
  ZQMiniBond& operator=(const ZQMiniBond&) = delete;
  ~ZQMiniBond() override = default;

  void Clear() override;
  int TypeId() const override;
  bool IsA(int typeId) const override;
  ZQSystem::ZQBase* CreateCopy() const override { return new ZQMiniBond(*this); }

  bool CopyFrom(const ZQBondBase& source) override;
  bool Compact() override { return true; }
  bool SetInRing(bool on) override;
  bool SetAromatic(bool on) override;
  // Enters the bond at the front of the atom's bond list. The bond's index
  // must be set first. Refused (false) for a null atom, an atom without a
  // molecule, an atom that is not a compact atom or whose molecule is not
  // that of the bond's other end, and when that end is already set; refused
  // with a warning when its link is still in use.
  bool SetBeginAtom(ZQAtomBase* atom) override;
  bool SetEndAtom(ZQAtomBase* atom) override;
  bool SetOrder(unsigned order) override;
  bool SetIntType(int type) override;
  bool SetStringType(const std::string& type) override;
  bool SetStringType(const char* type) override;
  bool SetIdx(unsigned index) override {
    m_index = static_cast<std::uint16_t>(index);
    return true;
  }
  unsigned GetIdx() const override { return m_index; }
  ZQAtomBase* GetBeginAtom() const override { return m_begin; }
  ZQAtomBase* GetEndAtom() const override { return m_end; }
  unsigned GetOrder() const override { return m_order & kLowBits; }
  int GetIntType() const override { return m_type & kLowBits; }
  const char* GetStringType() const override;
  ZQMolBase* OwnerMol() const override;
  ZQAtomBase* OtherEnd(const ZQAtomBase* atom) const override {
    if (atom == m_begin) return m_end;
    if (atom == m_end) return m_begin;
    return nullptr;
  }
  bool IsDeleted() const override { return m_begin == nullptr && m_end == nullptr; }
  bool IsInRing() const override { return (m_order & kMarkBit) != 0; }
  bool IsAromatic() const override { return (m_type & kMarkBit) != 0; }
  // Exchanges the ends together with their links: both lists stay whole.
  bool SwapEnds() override;

  // The link that continues the given end atom's bond list past this bond.
  std::uint16_t NextFor(const ZQMiniAtom* atom) const {
    return atom == m_begin ? m_nextInBegin : m_nextInEnd;
  }

 private:
  friend class ZQMiniMol;

  static constexpr std::uint8_t kLowBits = 0x7F;
  static constexpr std::uint8_t kMarkBit = 0x80;

  std::uint16_t& LinkFor(const ZQMiniAtom* atom) {
    return atom == m_begin ? m_nextInBegin : m_nextInEnd;
  }
  // Whether the atom may become an end of this bond (see SetBeginAtom).
  bool Accepts(const ZQAtomBase* atom, const ZQMiniAtom* otherEnd) const;
  // Puts the bond at the front of the atom's list through the given link.
  void EnterList(ZQMiniAtom& atom, std::uint16_t& link) {
    link = atom.m_firstBond;
    ++atom.m_degree;
    atom.m_firstBond = m_index;
  }
  // Drops both ends and empties both links (for relinking).
  void ResetEnds() {
    m_begin = m_end = nullptr;
    m_nextInBegin = m_nextInEnd = ZQMiniNoBond;
  }

  ZQMiniAtom* m_begin = nullptr;
  ZQMiniAtom* m_end = nullptr;
  std::uint16_t m_index = 0;
  // Bits 0-6 integer bond type, bit 7 aromatic mark.
  std::uint8_t m_type = 0;
  // Bits 0-6 bond order, bit 7 ring mark.
  std::uint8_t m_order = 0;
  std::uint16_t m_nextInBegin = ZQMiniNoBond;
  std::uint16_t m_nextInEnd = ZQMiniNoBond;
};

// Walks one atom's bond list through the owning molecule's bond storage: a
// vector of records (R = ZQMiniBond) or of objects (R = ZQMiniBond*).
template <class R>
class ZQMiniAtomBondIter final : public ZQSystem::ZQIterBase<ZQBondBase> {
 public:
  ZQ_POOLED_OBJECT(ZQMiniAtomBondIter)

  ZQMiniAtomBondIter(const ZQMiniAtom* atom, const std::vector<R>* bonds, std::uint16_t current)
      : m_atom(atom), m_bonds(bonds), m_current(current) {}

  ZQMiniAtomBondIter* CreateCopy() const override { return new ZQMiniAtomBondIter(*this); }
  ZQMiniAtomBondIter& operator++() override {
    if (IsValid()) m_current = At(m_current)->NextFor(m_atom);
    return *this;
  }
  // The predecessor is found by walking the list from its start; from the
  // finished iterator this reaches the last bond.
  ZQMiniAtomBondIter& operator--() override {
    const std::uint16_t first = m_atom->FirstBond();
    if (m_current == first) {
      m_current = ZQMiniNoBond;
      return *this;
    }
    for (std::uint16_t link = first; link != ZQMiniNoBond;) {
      const std::uint16_t next = At(link)->NextFor(m_atom);
      if (next == m_current) {
        m_current = link;
        return *this;
      }
      link = next;
    }
    m_current = ZQMiniNoBond;
    return *this;
  }
  ZQMiniAtomBondIter& operator+=(int n) override {
    return n < 0 ? Backward(ZQSystem::detail::Magnitude(n)) : Forward(static_cast<unsigned>(n));
  }
  ZQMiniAtomBondIter& Forward(unsigned n) override {
    for (; n > 0 && IsValid(); --n) ++*this;
    return *this;
  }
  ZQMiniAtomBondIter& operator-=(int n) override {
    return n < 0 ? Forward(ZQSystem::detail::Magnitude(n)) : Backward(static_cast<unsigned>(n));
  }
  ZQMiniAtomBondIter& Backward(unsigned n) override {
    for (; n > 0 && IsValid(); --n) --*this;
    return *this;
  }
  ZQMiniAtomBondIter& ToFirst() override {
    m_current = m_atom->FirstBond();
    return *this;
  }
  ZQMiniAtomBondIter& ToLast() override {
    m_current = m_atom->FirstBond();
    while (m_current != ZQMiniNoBond) {
      const std::uint16_t next = At(m_current)->NextFor(m_atom);
      if (next == ZQMiniNoBond) break;
      m_current = next;
    }
    return *this;
  }
  ZQBondBase& operator*() const override { return ZQSystem::ZQIterDeref(operator->()); }
  ZQBondBase* operator->() const override { return IsValid() ? At(m_current) : nullptr; }
  bool IsValid() const override { return m_current != ZQMiniNoBond; }

 private:
  ZQMiniBond* At(std::uint16_t link) const {
    if constexpr (std::is_pointer_v<R>)
      return (*m_bonds)[link];
    else
      return const_cast<ZQMiniBond*>(&(*m_bonds)[link]);
  }

  const ZQMiniAtom* m_atom;
  const std::vector<R>* m_bonds;
  std::uint16_t m_current;
};

// Maps a bond to its other end as seen from the held atom.
class GetMiniAtomNbr final : public ZQSystem::ZQUnaryFunction<ZQBondBase*, ZQAtomBase*> {
 public:
  explicit GetMiniAtomNbr(const ZQMiniAtom* atom) : m_atom(atom) {}
  ZQAtomBase* operator()(ZQBondBase* const& bond) const override { return bond->OtherEnd(m_atom); }
  GetMiniAtomNbr* CreateCopy() const override { return new GetMiniAtomNbr(m_atom); }

 private:
  const ZQMiniAtom* m_atom;
};

}  // namespace ROVeza
