/*
 * Implements the atom record behind the default atom class. Frequently read properties live in
 * fields, and the rarer ones go through the owner's generic data under property tags. Bond removal
 * is lazy: RemoveBond only counts, and the bond stays in the list until PurgeDeletedBonds erases
 * every bond whose IsDeleted is true. Until then, each query skips marked bonds through Counted.
 * Changing the atomic number, formal charge or implicit hydrogen count clears molecule flags so
 * the dependent perception is redone.
 */
#include "chem/model/atom_impl.h"

#include <algorithm>

#include "chem/model/mol_base.h"
#include "chem/model/neighbour_iter.h"
#include "chem/model/object_iter.h"
#include "chem/model/property_tags.h"
#include "chem/model/work_array.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// Hydrogen gets room for one bond and any other element for four, so either reserve fits the
// bond-list allocator's pooled slot.
unsigned BondRoomFor(const ZQAtomBase& atom) { return atom.IsElementH() ? 1u : 4u; }

}  // namespace

ZQAtomBaseImpl::ZQAtomBaseImpl(ZQAtomBase* owner, ZQMolBase* mol, unsigned index)
    : m_index(index), m_owner(owner), m_mol(mol) {
  // Reserving four up front gives the list its pooled slot at once rather than growing through it.
  m_bonds.reserve(4);
}

ZQAtomBaseImpl::ZQAtomBaseImpl(ZQAtomBase* owner, ZQMolBase* mol, const ZQAtomBase& source)
    : m_index(source.GetIdx()),
      m_mapNumber(source.GetMapNumber()),
      m_symmetryClass(source.GetSymmetryClass()),
      m_atomicNumber(source.GetAtomicNumber()),
      m_mass(source.GetMass()),
      m_implicitHCount(static_cast<std::uint8_t>(source.GetImplicitHCount())),
      m_hybridization(static_cast<std::uint8_t>(source.GetHybridization())),
      m_formalCharge(static_cast<std::int16_t>(source.GetFormalCharge())),
      m_aromatic(source.IsAromatic()),
      m_inRing(source.IsInRing()),
      m_owner(owner),
      m_mol(mol) {
  // Room depends on the source's element, since the source's bonds are not copied.
  m_bonds.reserve(BondRoomFor(source));
}

ZQAtomBaseImpl::ZQAtomBaseImpl(ZQAtomBase* owner, const ZQAtomBaseImpl& other)
    : m_index(other.m_index),
      m_mapNumber(other.m_mapNumber),
      m_symmetryClass(other.m_symmetryClass),
      m_atomicNumber(other.m_atomicNumber),
      m_mass(other.m_mass),
      m_implicitHCount(other.m_implicitHCount),
      m_hybridization(other.m_hybridization),
      m_formalCharge(other.m_formalCharge),
      m_aromatic(other.m_aromatic),
      m_inRing(other.m_inRing),
      m_owner(owner),
      m_mol(other.m_mol),
      m_bonds(other.m_bonds),
      m_removedBonds(other.m_removedBonds) {}

// Reads every value through the source's getters; the chiral mark is set through the owner's own
// setter.
void ZQAtomBaseImpl::CopyTypedPropertiesFrom(const ZQAtomBase& source) {
  SetPartialCharge(static_cast<float>(source.GetPartialCharge()));
  SetIntType(source.GetIntType());
  SetStringType(source.GetStringType());
  SetName(source.GetName());
  m_owner->SetChiral(source.IsChiral());
}

// An atom outside any molecule has no flags to clear, so this is then a no-op.
void ZQAtomBaseImpl::ClearMolFlags(unsigned mask) const {
  if (m_mol != nullptr) m_mol->SetFlags(mask, false);
}

void ZQAtomBaseImpl::Clear() {
  m_mapNumber = 0;
  m_symmetryClass = 0;
  m_atomicNumber = 0;
  m_mass = 0;
  m_implicitHCount = 0;
  m_hybridization = 0;
  m_formalCharge = 0;
  m_aromatic = false;
  m_inRing = false;
  m_removedBonds = 0;
  m_bonds.clear();
  // Qualified so that the call reaches the base Clear directly; a virtual call would land in the
  // atom class's override, which calls back into this method.
  m_owner->ZQSystem::ZQBase::Clear();
}

bool ZQAtomBaseImpl::CopyFrom(const ZQAtomBase& source) {
  // Assigning the base part first brings over the source's generic data; the field properties are
  // then overwritten one by one.
  static_cast<ZQSystem::ZQBase&>(*m_owner) = source;
  m_mapNumber = source.GetMapNumber();
  m_symmetryClass = source.GetSymmetryClass();
  // Only the low 8 bits of the atomic number come across a copy.
  m_atomicNumber = source.GetAtomicNumber() & 0xFFu;
  m_implicitHCount = static_cast<std::uint8_t>(source.GetImplicitHCount());
  m_hybridization = static_cast<std::uint8_t>(source.GetHybridization());
  m_formalCharge = static_cast<std::int16_t>(source.GetFormalCharge());
  m_aromatic = source.IsAromatic();
  m_inRing = source.IsInRing();
  m_mass = source.GetMass();
  // The bond list is emptied and the removal count reset, so after a copy the degree is 0; bonds
  // are never copied from the source.
  const unsigned room = BondRoomFor(source);
  m_bonds.clear();
  m_removedBonds = 0;
  m_bonds.reserve(room);
  // When both atoms are of one type, the typed properties already came with the generic data on
  // the first line.
  if (source.TypeId() != m_owner->TypeId()) CopyTypedPropertiesFrom(source);
  return true;
}

bool ZQAtomBaseImpl::PurgeDeletedBonds() {
  // With no removal counted, no bond can be marked, so the scan is skipped.
  if (m_removedBonds == 0) return true;
  // erase_if keeps the surviving bonds in their present order.
  std::erase_if(m_bonds, [](const ZQBondBase* bond) { return bond->IsDeleted(); });
  m_removedBonds = 0;
  return true;
}

bool ZQAtomBaseImpl::AddBond(ZQBondBase* bond) {
  m_bonds.push_back(bond);
  return true;
}

// The argument is ignored; the bond stays in the list and is skipped once it reports itself
// deleted. With 3 bonds and one removal, GetDegree gives 3 - 1 = 2.
bool ZQAtomBaseImpl::RemoveBond(ZQBondBase*) {
  ++m_removedBonds;
  return true;
}

bool ZQAtomBaseImpl::IsDeleted() const { return *m_owner->GetData<bool>(ZQTagDeleted); }

bool ZQAtomBaseImpl::SetHybridization(unsigned code) {
  m_hybridization = static_cast<std::uint8_t>(code);
  return true;
}

bool ZQAtomBaseImpl::SetAtomicNumber(unsigned number) {
  // Flags are cleared only when an element is replaced, not when the first one is set on a fresh
  // atom whose number is 0.
  if (m_atomicNumber != 0) {
    ClearMolFlags(ZQMolFlagAromaticity);
    ClearMolFlags(ZQMolFlagChirality);
  }
  m_atomicNumber = number;
  return true;
}

bool ZQAtomBaseImpl::SetMass(unsigned mass) {
  m_mass = mass;
  return true;
}

bool ZQAtomBaseImpl::SetFormalCharge(int charge) {
  ClearMolFlags(ZQMolFlagAromaticity);
  m_formalCharge = static_cast<std::int16_t>(charge);
  return true;
}

bool ZQAtomBaseImpl::SetImplicitHCount(unsigned count) {
  ClearMolFlags(ZQMolFlagAromaticity);
  m_implicitHCount = static_cast<std::uint8_t>(count);
  return true;
}

bool ZQAtomBaseImpl::SetPartialCharge(float charge) {
  m_owner->SetData(ZQTagPartialCharge, charge);
  return true;
}

bool ZQAtomBaseImpl::SetIntType(int type) {
  m_owner->SetData(ZQTagAtomIntType, type);
  return true;
}

bool ZQAtomBaseImpl::SetStringType(const std::string& type) {
  m_owner->SetData(ZQTagAtomStringType, type);
  return true;
}

bool ZQAtomBaseImpl::SetName(const std::string& name) {
  m_owner->SetData(ZQTagAtomName, name);
  return true;
}

double ZQAtomBaseImpl::GetPartialCharge() const {
  // Stored as float, so a double handed to the atom comes back at float precision.
  return *m_owner->GetData<float>(ZQTagPartialCharge);
}

int ZQAtomBaseImpl::GetIntType() const { return *m_owner->GetData<int>(ZQTagAtomIntType); }

const char* ZQAtomBaseImpl::GetStringType() const {
  return m_owner->GetData<std::string>(ZQTagAtomStringType)->c_str();
}

const char* ZQAtomBaseImpl::GetName() const {
  return m_owner->GetData<std::string>(ZQTagAtomName)->c_str();
}

bool ZQAtomBaseImpl::Counted(const ZQBondBase* bond) const {
  // With no removal pending, IsDeleted is never called; otherwise a marked bond is left out.
  return m_removedBonds == 0 || !bond->IsDeleted();
}

unsigned ZQAtomBaseImpl::GetExplicitValence() const {
  unsigned sum = 0;
  for (const ZQBondBase* bond : m_bonds)
    if (Counted(bond)) sum += bond->GetOrder();
  return sum;
}

unsigned ZQAtomBaseImpl::GetExplicitHCount() const {
  unsigned count = 0;
  for (const ZQBondBase* bond : m_bonds) {
    if (!Counted(bond)) continue;
    const ZQAtomBase* other = bond->OtherEnd(m_owner);
    // OtherEnd is null when this atom is neither end; only neighbours with atomic number 1 count.
    if (other != nullptr && other->GetAtomicNumber() == 1) ++count;
  }
  return count;
}

bool ZQAtomBaseImpl::HasNeighbour(const ZQAtomBase* atom) const {
  for (const ZQBondBase* bond : m_bonds)
    if (Counted(bond) && bond->OtherEnd(m_owner) == atom) return true;
  return false;
}

ZQBondBase* ZQAtomBaseImpl::FindBond(const ZQAtomBase* neighbour) const {
  for (ZQBondBase* bond : m_bonds)
    if (Counted(bond) && bond->OtherEnd(m_owner) == neighbour) return bond;
  return nullptr;
}

// Moves the given bonds to the front in the given order, and the rest keep their relative order:
// [a,b,c,d] with [c,a] becomes [c,a,b,d]. Returns false, leaving the list untouched, if a given
// bond is missing. Because each position matches only once, a duplicate needs a second copy in the
// list, which also stops more entries being given than the list holds.
bool ZQAtomBaseImpl::OrderBonds(const std::vector<ZQBondBase*>& bonds) {
  const std::size_t size = m_bonds.size();
  ZQWorkArray<bool, 64> marks(size);
  // The new order is built on the stack (for up to 16 bonds) and copied
  // over the list, which keeps its storage.
  ZQWorkArray<ZQBondBase*, 16> order(size);
  std::size_t placed = 0;
  for (ZQBondBase* wanted : bonds) {
    std::size_t pos = 0;
    while (pos < size && (marks[pos] || m_bonds[pos] != wanted)) ++pos;
    if (pos == size) return false;
    marks[pos] = true;
    order[placed++] = wanted;
  }
  // Unplaced bonds follow, marked-deleted ones included.
  for (std::size_t pos = 0; pos < size; ++pos)
    if (!marks[pos]) order[placed++] = m_bonds[pos];
  // Written back only after every given bond was found, so a failure changes nothing.
  std::copy(order.data(), order.data() + size, m_bonds.begin());
  return true;
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQAtomBaseImpl::IterBonds() const {
  // The flag tells the iterator whether marked bonds may be present and must be skipped.
  return ZQIterObjects(&m_bonds, m_removedBonds != 0);
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQAtomBaseImpl::IterBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return ZQIterObjects(&m_bonds, m_removedBonds != 0, pred);
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQAtomBaseImpl::IterNbrs() const {
  const ZQGetNbrAtom toNeighbour(m_owner);
  // With no removal pending, neighbours are read straight off the vector; otherwise the bond
  // iterator supplies the filtering.
  if (m_removedBonds == 0) return new ZQDerefVectorPtrIter<ZQGetNbrAtom, ZQBondList>(toNeighbour, &m_bonds);
  return new ZQSystem::ZQDerefPtrIter<ZQGetNbrAtom>(toNeighbour, IterBonds());
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQAtomBaseImpl::IterNbrs(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  // The predicate filters the neighbour iterator, which already skips deleted bonds.
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQAtomBase>>(pred, IterNbrs());
}

}  // namespace ROVeza
