/*
 * Implements the compact atom and bond: frequent properties sit in packed bytes, rare ones in
 * tagged generic data. A bond enters each end atom's list by its index through SetBeginAtom and
 * SetEndAtom, and IterBonds walks that list through the owning molecule's bond storage in either
 * mode; neighbours, valence and neighbour tests are built on that iterator. Replacing an element,
 * or setting a charge, a hydrogen count or an existing bond's order, clears the owner's
 * aromaticity flag.
 */
#include "chem/model/mini_atom.h"

#include <utility>

#include "chem/model/mini_mol.h"
#include "chem/model/property_tags.h"
#include "system/error_handler.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

const char kNotImplemented[] = "%s method is not implemented yet!";

// Shared read of the four unsigned tagged properties: the value is taken by dereferencing what
// GetData returns for the tag.
unsigned StoredUnsigned(const ZQSystem::ZQBase& object, int tag) {
  return *object.GetData<unsigned int>(tag);
}

}  // namespace

// ---------------------------------------------------------------------------
// ZQMiniAtom

ZQMiniAtom::ZQMiniAtom(const ZQMiniAtom& other)
    : ZQAtomBase(other),
      m_owner(other.m_owner),
      m_index(other.m_index),
      m_atomicNumber(other.m_atomicNumber),
      m_implicitHCount(other.m_implicitHCount),
      m_degree(other.m_degree),
      m_packed(other.m_packed) {}

// With the head link reset and the degree zeroed, IterBonds of a cleared atom yields nothing.
void ZQMiniAtom::Clear() {
  ZQSystem::ZQBase::Clear();
  m_atomicNumber = 0;
  m_implicitHCount = 0;
  m_degree = 0;
  m_packed = 0;
  m_firstBond = ZQMiniNoBond;
}

int ZQMiniAtom::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQMiniAtom>(); }

bool ZQMiniAtom::IsA(int typeId) const { return typeId == TypeId() || ZQAtomBase::IsA(typeId); }

bool ZQMiniAtom::CopyFrom(const ZQAtomBase& source) {
  // Assigning the generic data first is what lets the early return below skip the tag-by-tag copy
  // for another compact atom.
  static_cast<ZQSystem::ZQBase&>(*this) = source;
  m_atomicNumber = static_cast<std::uint8_t>(source.GetAtomicNumber());
  m_implicitHCount = static_cast<std::uint8_t>(source.GetImplicitHCount());
  // The charge is written unchecked: outside -32..31 it wraps.
  m_packed = static_cast<std::uint8_t>(static_cast<unsigned>(source.GetFormalCharge()) & kChargeBits);
  // The charge line replaced the whole packed byte, so the aromatic and ring bits are set again
  // here; element, hydrogens and charge bypass their setters, so the owner's aromaticity flag is
  // left alone.
  SetAromatic(source.IsAromatic());
  SetInRing(source.IsInRing());
  // Another compact atom's tagged properties came with its generic data.
  if (source.TypeId() == TypeId()) return true;
  // Zero or empty values are skipped, so no tag is created for a property the source lacks.
  if (const unsigned v = source.GetMapNumber()) SetMapNumber(v);
  if (const unsigned v = source.GetSymmetryClass()) SetSymmetryClass(v);
  if (const unsigned v = source.GetHybridization()) SetHybridization(v);
  if (const unsigned v = source.GetMass()) SetMass(v);
  if (const double v = source.GetPartialCharge(); v != 0.0) SetPartialCharge(v);
  if (const int v = source.GetIntType()) SetIntType(v);
  if (const char* v = source.GetStringType(); v != nullptr && *v != '\0') SetStringType(v);
  if (const char* v = source.GetName(); v != nullptr && *v != '\0') SetName(v);
  if (source.IsChiral()) SetChiral(true);
  return true;
}

bool ZQMiniAtom::AddBond(ZQBondBase*) {
  ZQSystem::ZQGlobalErrorHandler.Warning(kNotImplemented, "ZQMiniAtom::AddBond");
  return true;
}

bool ZQMiniAtom::RemoveBond(ZQBondBase*) {
  ZQSystem::ZQGlobalErrorHandler.Warning(kNotImplemented, "ZQMiniAtom::RemoveBond");
  return true;
}

void ZQMiniAtom::ClearOwnerAromaticity() const {
  if (m_owner != nullptr) m_owner->SetFlags(ZQMolFlagAromaticity, false);
}

bool ZQMiniAtom::SetHybridization(unsigned code) { return SetData(ZQTagHybridization, code); }

// Aromaticity is cleared only when an element was already set: 0 to 6 keeps the owner flag, 6 to 7
// clears it. Only the low 8 bits are kept, so 300 is stored as 44.
bool ZQMiniAtom::SetAtomicNumber(unsigned number) {
  if (m_atomicNumber != 0) ClearOwnerAromaticity();
  m_atomicNumber = static_cast<std::uint8_t>(number);
  return true;
}

bool ZQMiniAtom::SetMass(unsigned mass) { return SetData(ZQTagMass, mass); }

bool ZQMiniAtom::SetFormalCharge(int charge) {
  // The range test comes first, so a refused charge leaves both the packed byte and the owner's
  // flags untouched.
  if (charge < -31 || charge > 31) return false;
  ClearOwnerAromaticity();
  // The mask keeps the aromatic and ring bits; -2 becomes 0x3E (62) in the low 6 bits.
  m_packed = static_cast<std::uint8_t>((m_packed & ~kChargeBits) | (static_cast<unsigned>(charge) & kChargeBits));
  return true;
}

bool ZQMiniAtom::SetPartialCharge(double charge) { return SetPartialCharge(static_cast<float>(charge)); }

bool ZQMiniAtom::SetPartialCharge(float charge) { return SetData(ZQTagPartialCharge, charge); }

bool ZQMiniAtom::SetIntType(int type) { return SetData(ZQTagAtomIntType, type); }

bool ZQMiniAtom::SetStringType(const char* type) { return SetStringType(std::string(type ? type : "")); }

bool ZQMiniAtom::SetStringType(const std::string& type) { return SetData(ZQTagAtomStringType, type); }

bool ZQMiniAtom::SetName(const char* name) { return SetName(std::string(name ? name : "")); }

bool ZQMiniAtom::SetName(const std::string& name) { return SetData(ZQTagAtomName, name); }

// Clears the owner's aromaticity on every call; the count keeps only its low 8 bits.
bool ZQMiniAtom::SetImplicitHCount(unsigned count) {
  ClearOwnerAromaticity();
  m_implicitHCount = static_cast<std::uint8_t>(count);
  return true;
}

bool ZQMiniAtom::SetMapNumber(unsigned number) { return SetData(ZQTagMapNumber, number); }

bool ZQMiniAtom::SetSymmetryClass(unsigned symmetryClass) {
  return SetData(ZQTagSymmetryClass, symmetryClass);
}

int ZQMiniAtom::GetFormalCharge() const {
  const int bits = m_packed & kChargeBits;
  // Bit 5 is the sign: stored 62 gives 62 - 64 = -2, while stored 31 stays 31.
  return (bits & 0x20) != 0 ? bits - 64 : bits;
}

double ZQMiniAtom::GetPartialCharge() const { return *GetData<float>(ZQTagPartialCharge); }

unsigned ZQMiniAtom::GetMapNumber() const { return StoredUnsigned(*this, ZQTagMapNumber); }

unsigned ZQMiniAtom::GetMass() const { return StoredUnsigned(*this, ZQTagMass); }

unsigned ZQMiniAtom::GetHybridization() const { return StoredUnsigned(*this, ZQTagHybridization); }

unsigned ZQMiniAtom::GetSymmetryClass() const { return StoredUnsigned(*this, ZQTagSymmetryClass); }

int ZQMiniAtom::GetIntType() const { return *GetData<int>(ZQTagAtomIntType); }

const char* ZQMiniAtom::GetStringType() const { return GetData<std::string>(ZQTagAtomStringType)->c_str(); }

ZQMolBase* ZQMiniAtom::OwnerMol() const { return m_owner; }

const char* ZQMiniAtom::GetName() const { return GetData<std::string>(ZQTagAtomName)->c_str(); }

// Sums GetOrder over the bond list: one double and two single bonds give 4.
unsigned ZQMiniAtom::GetExplicitValence() const {
  unsigned sum = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(IterBonds()); !b.AtEnd(); ++b) sum += b->GetOrder();
  return sum;
}

bool ZQMiniAtom::HasNeighbour(const ZQAtomBase* atom) const {
  // For a bond between this atom and X, OtherEnd(X) is this atom, which is how X is recognised as
  // a neighbour.
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(IterBonds()); !b.AtEnd(); ++b)
    if (b->OtherEnd(atom) == this) return true;
  return false;
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMiniAtom::IterNbrs() const {
  // Maps each bond of the list to its other end, so neighbours come in bond-list order, most
  // recently entered bond first.
  return new ZQSystem::ZQDerefPtrIter<GetMiniAtomNbr>(GetMiniAtomNbr(this), IterBonds());
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMiniAtom::IterNbrs(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQAtomBase>>(pred, IterNbrs());
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMiniAtom::IterBonds() const {
  // A bond list is only reachable through the molecule that holds the bonds.
  if (m_degree == 0 || m_owner == nullptr || m_owner->m_bonds == nullptr)
    return new ZQSystem::ZQEmptyIter<ZQBondBase>;
  // Compressed storage is a vector of bond records, otherwise a vector of bond object pointers;
  // the iterator's template argument picks how a link indexes it.
  if (m_owner->IsCompressed())
    return new ZQMiniAtomBondIter<ZQMiniBond>(this, m_owner->BondArray(), m_firstBond);
  return new ZQMiniAtomBondIter<ZQMiniBond*>(this, m_owner->BondObjects(), m_firstBond);
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMiniAtom::IterBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQBondBase>>(pred, IterBonds());
}

// ---------------------------------------------------------------------------
// ZQMiniBond

ZQMiniBond::ZQMiniBond(const ZQMiniBond& other)
    : ZQBondBase(other), m_index(other.m_index), m_type(other.m_type), m_order(other.m_order) {}

void ZQMiniBond::Clear() {
  ZQSystem::ZQBase::Clear();
  m_index = 0;
  m_type = 0;
  m_order = 0;
  ResetEnds();
}

int ZQMiniBond::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQMiniBond>(); }

bool ZQMiniBond::IsA(int typeId) const { return typeId == TypeId() || ZQBondBase::IsA(typeId); }

bool ZQMiniBond::CopyFrom(const ZQBondBase& source) {
  static_cast<ZQSystem::ZQBase&>(*this) = source;
  // Bit 7 carries the aromatic mark and the low 7 bits the integer type: aromatic with type 5
  // gives 0x85. Ends, index and links stay as they were.
  m_type = static_cast<std::uint8_t>((source.IsAromatic() ? kMarkBit : 0) |
                                     (static_cast<unsigned>(source.GetIntType()) & kLowBits));
  // Same layout with the ring mark: a ring bond of order 2 gives 0x82.
  m_order = static_cast<std::uint8_t>((source.IsInRing() ? kMarkBit : 0) | (source.GetOrder() & kLowBits));
  if (source.TypeId() == TypeId()) return true;
  if (const char* v = source.GetStringType(); v != nullptr && *v != '\0') SetStringType(v);
  if (source.IsChiral()) SetChiral(true);
  return true;
}

bool ZQMiniBond::SetInRing(bool on) {
  m_order = static_cast<std::uint8_t>(on ? (m_order | kMarkBit) : (m_order & kLowBits));
  return true;
}

bool ZQMiniBond::SetAromatic(bool on) {
  m_type = static_cast<std::uint8_t>(on ? (m_type | kMarkBit) : (m_type & kLowBits));
  return true;
}

// A list link names a bond index in the storage of the atom's molecule, so
// only a compact atom can be an end, and both ends must share one molecule:
// otherwise following the list would index another molecule's storage.
bool ZQMiniBond::Accepts(const ZQAtomBase* atom, const ZQMiniAtom* otherEnd) const {
  if (atom == nullptr || atom->OwnerMol() == nullptr) return false;
  if (!atom->IsA(ZQSystem::ZQTypeIdOf<ZQMiniAtom>())) return false;
  return otherEnd == nullptr || otherEnd->m_owner == static_cast<const ZQMiniAtom*>(atom)->m_owner;
}

bool ZQMiniBond::SetBeginAtom(ZQAtomBase* atom) {
  // An end already set is refused silently; a link not yet emptied by ResetEnds is refused with a
  // warning.
  if (m_begin != nullptr || !Accepts(atom, m_end)) return false;
  if (m_nextInBegin != ZQMiniNoBond) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Bond already has valid begin atom"));
    return false;
  }
  m_begin = static_cast<ZQMiniAtom*>(atom);
  // EnterList pushes onto the front: with the atom's list starting at bond 3 and this bond's index
  // 7, the link becomes 3, the head 7, and the degree grows by one.
  EnterList(*m_begin, m_nextInBegin);
  return true;
}

bool ZQMiniBond::SetEndAtom(ZQAtomBase* atom) {
  if (m_end != nullptr || !Accepts(atom, m_begin)) return false;
  if (m_nextInEnd != ZQMiniNoBond) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Bond already has valid end atom"));
    return false;
  }
  m_end = static_cast<ZQMiniAtom*>(atom);
  EnterList(*m_end, m_nextInEnd);
  return true;
}

bool ZQMiniBond::SetOrder(unsigned order) {
  // The test covers the whole byte, so a ring mark alone also clears aromaticity; the first order
  // on a fresh bond does not.
  if (m_order != 0)
    if (ZQMolBase* mol = OwnerMol()) mol->SetFlags(ZQMolFlagAromaticity, false);
  // The ring mark is kept and the order cut to 7 bits: 130 is stored as order 2.
  m_order = static_cast<std::uint8_t>((m_order & kMarkBit) | (order & kLowBits));
  return true;
}

bool ZQMiniBond::SetIntType(int type) {
  m_type = static_cast<std::uint8_t>((m_type & kMarkBit) | (static_cast<unsigned>(type) & kLowBits));
  return true;
}

bool ZQMiniBond::SetStringType(const std::string& type) { return SetData(ZQTagBondStringType, type); }

bool ZQMiniBond::SetStringType(const char* type) { return SetStringType(std::string(type ? type : "")); }

const char* ZQMiniBond::GetStringType() const { return GetData<std::string>(ZQTagBondStringType)->c_str(); }

ZQMolBase* ZQMiniBond::OwnerMol() const {
  // Asks the begin atom, else the end atom; a bond with no ends has no molecule.
  if (m_begin != nullptr) return m_begin->OwnerMol();
  if (m_end != nullptr) return m_end->OwnerMol();
  return nullptr;
}

bool ZQMiniBond::SwapEnds() {
  // Each link travels with its atom, so NextFor still gives each atom its own continuation;
  // swapping the ends alone would make each atom follow the other's list.
  std::swap(m_begin, m_end);
  std::swap(m_nextInBegin, m_nextInEnd);
  return true;
}

}  // namespace ROVeza
