/*
 * Implements a compact molecule whose atoms and bonds live in one of two storage modes, chosen by
 * the compressed bit of m_flags. In pointer mode, m_atoms and m_bonds hold vectors of separately
 * allocated ZQMiniAtom and ZQMiniBond objects, and editing is allowed. In compressed mode, they
 * hold contiguous record vectors and editing is refused. Bonds are threaded into per-atom lists
 * through 16-bit bond indices, so each atom's and bond's index is kept equal to its position in
 * the storage. CopyFrom builds pointer mode from any ZQMolBase, Compress and UnCompress convert in
 * place, and deleting in pointer mode only marks entries until PurgeDeleted removes and renumbers
 * them.
 */
#include "chem/model/mini_mol.h"

#include <algorithm>
#include <type_traits>

#include "chem/model/cumulated_stereo.h"
#include "chem/model/rotor.h"
#include "chem/model/work_array.h"
#include "system/error_handler.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

// Index maps of CopyFrom and Compress stay on the stack up to this size.
constexpr std::size_t kStackMap = 1022;
// Pointer-mode vectors grow by this many entries at a time.
constexpr std::size_t kGrowth = 64;

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Reserves kGrowth more slots only when the vector is full, so pointer-mode storage grows
// linearly: at size and capacity 64 the next append reserves 128.
template <class T>
void GrowIfFull(std::vector<T*>& v) {
  if (v.size() == v.capacity()) v.reserve(v.size() + kGrowth);
}

// The map entry of an atom given by index, null outside the map.
template <class Map>
ZQMiniAtom* Mapped(const Map& map, const ZQAtomBase* atom) {
  // Keys are indices of the molecule the map was built from, not positions in this one.
  if (atom == nullptr || atom->GetIdx() >= map.size()) return nullptr;
  return map[atom->GetIdx()];
}

// The entry of the atom storage at the atom's index; null for no atom (a
// bond record whose end was cleared through its own Clear) or an index
// outside the storage.
template <class Storage>
ZQMiniAtom* RecordAt(Storage& atoms, const ZQMiniAtom* atom) {
  // Relies on an atom's index being its position, which holds because both callers copy atoms one
  // for one in order.
  if (atom == nullptr || atom->GetIdx() >= atoms.size()) return nullptr;
  if constexpr (std::is_pointer_v<typename Storage::value_type>)
    return atoms[atom->GetIdx()];
  else
    return &atoms[atom->GetIdx()];
}

void WarnAtomLimit() {
  ZQSystem::ZQGlobalErrorHandler.Warning("ZQMiniMol cannot hold more than %u atoms", ZQMiniMolMaxAtoms);
}

void WarnBondLimit() {
  ZQSystem::ZQGlobalErrorHandler.Warning("ZQMiniMol cannot hold more than %u bonds", ZQMiniMolMaxBonds);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and storage

ZQMiniMol::ZQMiniMol(const ZQMolBase& source) {
  // CopyFrom's result is ignored; a source over the atom or bond limit leaves the molecule without
  // atoms, with only the warning.
  CopyFrom(source);
  m_flags &= ~ZQMiniMolFlagCompressed;
}

// Copies the base part first; CopyMini then keeps the other's storage mode, so a compressed
// molecule copies as compressed.
ZQMiniMol::ZQMiniMol(const ZQMiniMol& other) : ZQMolBase(other) { CopyMini(other); }

ZQMiniMol& ZQMiniMol::operator=(const ZQMolBase& source) {
  // The guard matters because Clear would release the source's own storage before CopyFrom reads
  // it.
  if (&source == this) return *this;
  Clear();
  CopyFrom(source);
  m_flags &= ~ZQMiniMolFlagCompressed;
  return *this;
}

ZQMiniMol& ZQMiniMol::operator=(const ZQMiniMol& other) {
  if (&other == this) return *this;
  Clear();
  // Only the ZQBase part is assigned here; title, flags and storage come from CopyMini.
  static_cast<ZQSystem::ZQBase&>(*this) = other;
  CopyMini(other);
  return *this;
}

void ZQMiniMol::CopyMini(const ZQMiniMol& source) {
  m_flags = source.m_flags;
  m_title = source.m_title;
  // The source's bit picks the path; CopyFrom rebuilds m_flags from the source's bits, so the bit
  // is cleared again after it.
  if (source.IsCompressed()) {
    CompressedCopyFrom(source);
  } else {
    CopyFrom(source);
    m_flags &= ~ZQMiniMolFlagCompressed;
  }
}

ZQMiniMol::~ZQMiniMol() { ReleaseStorage(); }

void ZQMiniMol::ReleaseStorage() {
  // The compressed bit tells which vector types m_atoms and m_bonds hold, so storage must be
  // released before the bit changes, as Compress and UnCompress do.
  if (IsCompressed()) {
    delete AtomArray();
    delete BondArray();
  } else {
    if (AtomPtrs* atoms = AtomObjects()) {
      // Deleted-marked entries are still separate allocations and are freed here too.
      for (ZQMiniAtom* a : *atoms) delete a;
      delete atoms;
    }
    if (BondPtrs* bonds = BondObjects()) {
      for (ZQMiniBond* b : *bonds) delete b;
      delete bonds;
    }
  }
  m_atoms = nullptr;
  m_bonds = nullptr;
}

// Counts storage entries, so deleted-marked atoms in pointer mode are included, unlike AtomCount.
std::size_t ZQMiniMol::AtomEntries() const {
  if (m_atoms == nullptr) return 0;
  return IsCompressed() ? AtomArray()->size() : AtomObjects()->size();
}

std::size_t ZQMiniMol::BondEntries() const {
  if (m_bonds == nullptr) return 0;
  return IsCompressed() ? BondArray()->size() : BondObjects()->size();
}

ZQMiniBond* ZQMiniMol::BondAt(std::uint16_t i) const {
  // No range check: i must be below BondEntries(); in compressed mode the result points into the
  // record vector.
  return IsCompressed() ? &(*BondArray())[i] : (*BondObjects())[i];
}

void ZQMiniMol::Clear() {
  ReleaseStorage();
  // Zeroing m_flags also drops the compressed bit, leaving an empty pointer-mode molecule.
  m_flags = 0;
  m_title.clear();
  ZQSystem::ZQBase::Clear();
}

int ZQMiniMol::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQMiniMol>(); }

// Matches this type's id first, then defers to the ZQMolBase chain.
bool ZQMiniMol::IsA(int typeId) const { return typeId == TypeId() || ZQMolBase::IsA(typeId); }

void ZQMiniMol::NotAvailable(const char* what) const {
  // For data this class never holds; Refused is for edits blocked only by compressed mode.
  ZQSystem::ZQGlobalErrorHandler.Warning("%s method is not available in ZQMiniMol!", what);
}

void ZQMiniMol::Refused(const char* what) const {
  ZQSystem::ZQGlobalErrorHandler.Warning("%s method is not allowed in compressed mode!", what);
}

// ---------------------------------------------------------------------------
// Copies

void ZQMiniMol::CompressedCopyFrom(const ZQMiniMol& source) {
  // No existing storage is released here; operator= reaches this only after Clear.
  m_flags = source.m_flags;
  m_title = source.m_title;
  // Both arrays get their full size before any bond is linked: a record
  // that moved would leave its bonds pointing at its old address.
  if (const AtomRecords* from = source.AtomArray()) {
    auto* atoms = new AtomRecords;
    atoms->reserve(from->size());
    for (const ZQMiniAtom& a : *from) {
      ZQMiniAtom& copy = atoms->emplace_back(a);
      // The record is copied whole, owner and bond list included; the owner moves to this and the
      // list is emptied so the bond loop below rebuilds it.
      copy.m_owner = this;
      copy.ResetBondList();
    }
    m_atoms = atoms;
  }
  if (const BondRecords* from = source.BondArray()) {
    auto* bonds = new BondRecords;
    bonds->reserve(from->size());
    AtomRecords& atoms = *AtomArray();
    for (const ZQMiniBond& b : *from) {
      ZQMiniBond& copy = bonds->emplace_back(b);
      // b.m_begin points into the source's records, and its index picks the same position here: a
      // bond between source records 3 and 7 links records 3 and 7 of the copy.
      copy.SetBeginAtom(RecordAt(atoms, b.m_begin));
      copy.SetEndAtom(RecordAt(atoms, b.m_end));
    }
    m_bonds = bonds;
  }
}

bool ZQMiniMol::CopyFrom(const ZQMolBase& source) {
  if (&source == this) return true;
  // 16-bit indices and links: refuse what they cannot address before
  // anything is changed.
  if (source.AtomCount() > ZQMiniMolMaxAtoms) {
    WarnAtomLimit();
    return false;
  }
  if (source.BondCount() > ZQMiniMolMaxBonds) {
    WarnBondLimit();
    return false;
  }
  // Old storage goes only after both limit checks pass; an empty source then returns with no
  // storage at all.
  ReleaseStorage();
  static_cast<ZQSystem::ZQBase&>(*this) = source;
  m_title = source.GetTitle();
  const unsigned atomCount = source.AtomCount();
  if (atomCount == 0) return true;

  // The storage is installed in pointer mode before any atom is made.
  m_flags &= ~ZQMiniMolFlagCompressed;
  auto* atoms = new AtomPtrs;
  auto* bonds = new BondPtrs;
  m_atoms = atoms;
  m_bonds = bonds;
  atoms->reserve(atomCount);
  // Maps are keyed by source indices, which may have gaps, while copies get dense indices in
  // visiting order: a source atom with index 5 visited third becomes atom 2 here, and atomMap[5]
  // points to it.
  ZQWorkArray<ZQMiniAtom*, kStackMap> atomMap(source.AtomIdxLimit(), nullptr);
  ZQWorkArray<ZQMiniBond*, kStackMap> bondMap(source.BondIdxLimit(), nullptr);

  for (AtomIter a(source.IterAtoms()); !a.AtEnd(); ++a) {
    auto* atom = new ZQMiniAtom;
    atom->CopyFrom(*a);
    atom->m_owner = this;
    atom->SetIdx(static_cast<unsigned>(atoms->size()));
    atoms->push_back(atom);
    // An index at or past the source's limit stays out of the map; bonds and stereo referring to
    // it then get a null end or are skipped.
    if (a->GetIdx() < atomMap.size()) atomMap[a->GetIdx()] = atom;
  }
  if (const unsigned bondCount = source.BondCount()) {
    bonds->reserve(bondCount);
    for (BondIter b(source.IterBonds()); !b.AtEnd(); ++b) {
      auto* bond = new ZQMiniBond;
      bond->CopyFrom(*b);
      bond->SetIdx(static_cast<unsigned>(bonds->size()));
      bonds->push_back(bond);
      // Linking comes after push_back with the index already set; an end not found in the map is
      // passed as null.
      bond->SetBeginAtom(Mapped(atomMap, b->GetBeginAtom()));
      bond->SetEndAtom(Mapped(atomMap, b->GetEndAtom()));
      if (b->GetIdx() < bondMap.size()) bondMap[b->GetIdx()] = bond;
    }
  }

  m_flags = 0;
  // The source can be any ZQMolBase, so its flags are read bit by bit through TestFlags; a
  // compressed ZQMiniMol source sets the compressed bit, hence the clear after.
  for (unsigned bit = 0; bit < 32; ++bit)
    if (source.TestFlags(1u << bit)) m_flags |= 1u << bit;
  m_flags &= ~ZQMiniMolFlagCompressed;

  // Stereo is stored relative to each atom's own neighbour order, which the
  // copy does not share: it is read in the source's terms and set again.
  std::vector<ZQAtomBase*> refs, mapped;
  for (AtomIter a(source.IterAtoms()); !a.AtEnd(); ++a) {
    if (!a->HasStereoSpecified(ZQTagAnyStereo)) continue;
    refs.clear();
    mapped.clear();
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) {
      refs.push_back(n.Target());
      // refs and mapped are filled in the same order, so a value read relative to refs means the
      // same relative to mapped, position by position.
      mapped.push_back(Mapped(atomMap, n.Target()));
    }
    const unsigned value = a->GetStereo(refs, ZQTagAtomStereo);
    if (ZQMiniAtom* copy = Mapped(atomMap, a.Target())) copy->SetStereo(mapped, ZQTagAtomStereo, value);
  }
  for (BondIter b(source.IterBonds()); !b.AtEnd(); ++b) {
    if (!b->HasStereoSpecified(ZQTagAnyStereo)) continue;
    ZQAtomBase* beginRef = nullptr;
    ZQAtomBase* endRef = nullptr;
    // A bond whose reference atoms cannot be found loses its stereo with a warning; the copy goes
    // on.
    if (!ZQDoubleBondStereoReferences(*b, beginRef, endRef)) {
      ZQSystem::ZQGlobalErrorHandler.Warning(std::string("failed to set bond stereochem in ZQMiniMol"));
      continue;
    }
    refs.assign({beginRef, endRef});
    const unsigned value = b->GetStereo(refs, ZQTagBondStereo);
    // A bond outside the map keeps no stereo.
    ZQMiniBond* copy = b->GetIdx() < bondMap.size() ? bondMap[b->GetIdx()] : nullptr;
    if (copy != nullptr)
      copy->SetStereo({Mapped(atomMap, beginRef), Mapped(atomMap, endRef)}, ZQTagBondStereo, value);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Storage modes

bool ZQMiniMol::Compress() {
  // An empty molecule becomes compressed with no arrays; every reader treats null storage as
  // empty.
  if (AtomCount() == 0) {
    ReleaseStorage();
    m_flags |= ZQMiniMolFlagCompressed;
    return true;
  }
  if (IsCompressed()) return true;

  const AtomPtrs& oldAtoms = *AtomObjects();
  // Keyed by old position, which equals old index; ownerless atoms get no record, so the rest
  // close up: old atoms 0, 1, 3, 4 with 2 deleted become records 0 to 3, and map[3] points to
  // record 2.
  ZQWorkArray<ZQMiniAtom*, kStackMap> map(oldAtoms.size(), nullptr);
  // Full capacity first: records must not move once bonds point at them.
  auto* atoms = new AtomRecords;
  atoms->reserve(oldAtoms.size());
  for (const ZQMiniAtom* a : oldAtoms) {
    if (a->m_owner == nullptr) continue;
    ZQMiniAtom& record = atoms->emplace_back(*a);
    record.SetIdx(static_cast<unsigned>(atoms->size() - 1));
    // The copied record still names old bond indices in its list, so the list is emptied and
    // rebuilt as bonds are linked below.
    record.ResetBondList();
    if (a->GetIdx() < map.size()) map[a->GetIdx()] = &record;
  }
  BondRecords* bonds = nullptr;
  // With no bonds m_bonds stays null, which the compressed readers accept.
  if (BondCount() != 0) {
    const BondPtrs& oldBonds = *BondObjects();
    bonds = new BondRecords;
    bonds->reserve(oldBonds.size());
    for (const ZQMiniBond* b : oldBonds) {
      // Deleted bonds (ends cleared) and bonds with one end missing get no record.
      if (b->m_begin == nullptr || b->m_end == nullptr) continue;
      ZQMiniBond& record = bonds->emplace_back(*b);
      record.SetIdx(static_cast<unsigned>(bonds->size() - 1));
      record.SetBeginAtom(Mapped(map, b->m_begin));
      record.SetEndAtom(Mapped(map, b->m_end));
    }
  }
  // Freed while the bit still says pointer mode, so ReleaseStorage deletes the right types; the
  // new records hold no pointers into the old objects.
  ReleaseStorage();
  m_atoms = atoms;
  m_bonds = bonds;
  m_flags |= ZQMiniMolFlagCompressed;
  return true;
}

bool ZQMiniMol::UnCompress() {
  if (!IsCompressed()) return true;
  // Records keep their indices, which already equal their positions, so nothing is renumbered.
  const std::size_t atomCount = AtomEntries();
  const std::size_t bondCount = BondEntries();
  auto* atoms = new AtomPtrs;
  auto* bonds = new BondPtrs;
  atoms->reserve(atomCount);
  bonds->reserve(bondCount);
  // With no atom records, empty vectors rather than null are installed.
  if (const AtomRecords* records = AtomArray()) {
    for (const ZQMiniAtom& r : *records) {
      auto* atom = new ZQMiniAtom(r);
      atom->ResetBondList();
      atoms->push_back(atom);
    }
  }
  // Linking in ascending order, each bond at the front of its atoms' lists,
  // rebuilds the lists in the order they had.
  if (const BondRecords* records = BondArray()) {
    for (const ZQMiniBond& r : *records) {
      auto* bond = new ZQMiniBond(r);
      // RecordAt on the pointer vector returns the new object at the old record's index.
      bond->SetBeginAtom(RecordAt(*atoms, r.m_begin));
      bond->SetEndAtom(RecordAt(*atoms, r.m_end));
      bonds->push_back(bond);
    }
  }
  // Released before the bit is cleared so the record vectors are freed as records.
  ReleaseStorage();
  m_flags &= ~ZQMiniMolFlagCompressed;
  m_atoms = atoms;
  m_bonds = bonds;
  return true;
}

// ---------------------------------------------------------------------------
// Counts and data the molecule does not hold

unsigned ZQMiniMol::AtomCount() const {
  if (m_atoms == nullptr) return 0;
  // Compressed records hold no deleted entries, so their number is the count; pointer mode counts
  // only atoms that still have an owner.
  if (IsCompressed()) return static_cast<unsigned>(AtomArray()->size());
  const AtomPtrs& atoms = *AtomObjects();
  return static_cast<unsigned>(
      std::count_if(atoms.begin(), atoms.end(), [](const ZQMiniAtom* a) { return a->m_owner != nullptr; }));
}

unsigned ZQMiniMol::BondCount() const {
  if (m_bonds == nullptr) return 0;
  // In pointer mode, bonds reporting IsDeleted are left out.
  if (IsCompressed()) return static_cast<unsigned>(BondArray()->size());
  const BondPtrs& bonds = *BondObjects();
  return static_cast<unsigned>(
      std::count_if(bonds.begin(), bonds.end(), [](const ZQMiniBond* b) { return !b->IsDeleted(); }));
}

unsigned ZQMiniMol::CountOf(unsigned kind) const {
  switch (kind) {
    case ZQCountKindAtoms:
      return AtomCount();
    case ZQCountKindBonds:
      return BondCount();
    case ZQCountKindRotors: {
      unsigned n = 0;
      // Counted by walking the bonds that the ZQIsRotor(false) predicate accepts.
      for (BondIter b(IterBonds(ZQIsRotor(false))); !b.AtEnd(); ++b) ++n;
      return n;
    }
    default:
      // Unknown kinds give 0 without a warning.
      return 0;
  }
}

bool ZQMiniMol::HasAtoms() const { return AtomCount() != 0; }

bool ZQMiniMol::SetEnergy(double) {
  NotAvailable("ZQMiniMol::SetEnergy(double)");
  return false;
}

bool ZQMiniMol::SetEnergy(float) {
  NotAvailable("ZQMiniMol::SetEnergy(float)");
  return false;
}

bool ZQMiniMol::SetTitle(const std::string& title) {
  m_title = title;
  return true;
}

bool ZQMiniMol::SetTitle(const char* title) {
  // A null title becomes empty.
  m_title = title != nullptr ? title : "";
  return true;
}

bool ZQMiniMol::SetCoords(const double*) {
  NotAvailable("ZQMiniMol::SetCoords(const double*)");
  return false;
}

bool ZQMiniMol::SetCoords(const float*) {
  NotAvailable("ZQMiniMol::SetCoords(const float*)");
  return false;
}

bool ZQMiniMol::SetCoords(const ZQAtomBase*, const double*) {
  NotAvailable("ZQMiniMol::SetCoords(const ZQAtomBase*, const double*)");
  return false;
}

bool ZQMiniMol::SetCoords(const ZQAtomBase*, const float*) {
  NotAvailable("ZQMiniMol::SetCoords(const ZQAtomBase*, const float*)");
  return false;
}

double ZQMiniMol::GetEnergy() const {
  NotAvailable("ZQMiniMol::GetEnergy()");
  return 0.0;
}

// Each stored atom's index is its storage position, so every index, deleted-marked atoms included,
// is below this limit; CopyFrom sizes its maps by it.
unsigned ZQMiniMol::AtomIdxLimit() const { return static_cast<unsigned>(AtomEntries()); }

unsigned ZQMiniMol::BondIdxLimit() const { return static_cast<unsigned>(BondEntries()); }

bool ZQMiniMol::GetCoords(double*) const {
  NotAvailable("ZQMiniMol::GetCoords(double*)");
  return false;
}

bool ZQMiniMol::GetCoords(float*) const {
  NotAvailable("ZQMiniMol::GetCoords(float*)");
  return false;
}

bool ZQMiniMol::GetCoords(const ZQAtomBase*, double*) const {
  NotAvailable("ZQMiniMol::GetCoords(const ZQAtomBase*,double*)");
  return false;
}

bool ZQMiniMol::GetCoords(const ZQAtomBase*, float*) const {
  NotAvailable(" ZQMiniMol::GetCoords(const ZQAtomBase*,float*");
  return false;
}

bool ZQMiniMol::SetDimension(int) {
  NotAvailable("ZQMiniMol::SetDimension()");
  return false;
}

int ZQMiniMol::GetDimension() const {
  NotAvailable("ZQMiniMol::GetDimension()");
  return 0;
}

bool ZQMiniMol::OrderAtoms(const std::vector<ZQAtomBase*>&) {
  ZQSystem::ZQGlobalErrorHandler.Warning("%s method is not implemented yet!", "ZQMiniMol::OrderAtoms()");
  return false;
}

bool ZQMiniMol::OrderBonds(const std::vector<ZQBondBase*>&) {
  ZQSystem::ZQGlobalErrorHandler.Warning("%s method is not implemented yet!", "ZQMiniMol::OrderBonds()");
  return false;
}

bool ZQMiniMol::SetFlags(unsigned mask, bool on) {
  // The compressed bit says how the storage is held; only Compress and
  // UnCompress may change it.
  mask &= ~ZQMiniMolFlagCompressed;
  if (on)
    m_flags |= mask;
  else
    m_flags &= ~mask;
  return true;
}

// ---------------------------------------------------------------------------
// Searches and walks

ZQAtomBase* ZQMiniMol::FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  AtomIter a(IterAtoms(pred));
  // First atom the predicate accepts, or null.
  return a.AtEnd() ? nullptr : a.Target();
}

ZQBondBase* ZQMiniMol::FindBond(const ZQAtomBase* first, const ZQAtomBase* second) const {
  if (first == nullptr || second == nullptr) return nullptr;
  // Linear scan; asking OtherEnd from first matches a bond stored in either direction.
  for (BondIter b(IterBonds()); !b.AtEnd(); ++b)
    if (b->OtherEnd(first) == second) return b.Target();
  return nullptr;
}

ZQBondBase* ZQMiniMol::FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  BondIter b(IterBonds(pred));
  return b.AtEnd() ? nullptr : b.Target();
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMiniMol::IterAtoms() const {
  // Null storage gives an empty iterator; otherwise the iterator type follows the storage mode.
  if (m_atoms == nullptr) return new ZQSystem::ZQEmptyIter<ZQAtomBase>;
  if (IsCompressed()) return new ZQSystem::ZQCompressedIter<ZQAtomBase, ZQMiniAtom>(AtomArray());
  return new ZQSystem::ZQUnCompressedIter<ZQAtomBase, ZQMiniAtom>(AtomObjects());
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMiniMol::IterAtoms(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  // Filters the plain iterator, so the mode choice stays in one place.
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQAtomBase>>(pred, IterAtoms());
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMiniMol::IterBonds() const {
  if (m_bonds == nullptr) return new ZQSystem::ZQEmptyIter<ZQBondBase>;
  if (IsCompressed()) return new ZQSystem::ZQCompressedIter<ZQBondBase, ZQMiniBond>(BondArray());
  return new ZQSystem::ZQUnCompressedIter<ZQBondBase, ZQMiniBond>(BondObjects());
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMiniMol::IterBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQBondBase>>(pred, IterBonds());
}

// ---------------------------------------------------------------------------
// Editing (pointer mode)

ZQMiniAtom* ZQMiniMol::AppendAtom(const char* refusal) {
  if (IsCompressed()) {
    // refusal names the caller in the compressed-mode warning.
    Refused(refusal);
    return nullptr;
  }
  // The limit counts entries, so deleted-marked atoms use up room until PurgeDeleted.
  if (AtomEntries() >= ZQMiniMolMaxAtoms) {
    WarnAtomLimit();
    return nullptr;
  }
  if (m_atoms == nullptr) m_atoms = new AtomPtrs;
  AtomPtrs& atoms = *AtomObjects();
  GrowIfFull(atoms);
  // No owner is set here; callers set it, and an owner is what AtomCount counts as live.
  auto* atom = new ZQMiniAtom;
  atom->SetIdx(static_cast<unsigned>(atoms.size()));
  atoms.push_back(atom);
  return atom;
}

ZQAtomBase* ZQMiniMol::NewAtom(unsigned atomicNumber) {
  ZQMiniAtom* atom = AppendAtom("ZQMiniMol::NewAtom(unsigned int)");
  if (atom != nullptr) {
    atom->m_owner = this;
    atom->SetAtomicNumber(atomicNumber);  // from 0: no flag is cleared
  }
  return atom;
}

ZQAtomBase* ZQMiniMol::NewAtom(const ZQAtomBase& source) {
  ZQMiniAtom* atom = AppendAtom("ZQMiniMol::NewAtom(const ZQAtomBase&)");
  if (atom != nullptr) {
    atom->CopyFrom(source);  // leaves the index
    atom->m_owner = this;
  }
  return atom;
}

ZQBondBase* ZQMiniMol::NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) {
  if (IsCompressed()) {
    Refused("ZQMiniMol::NewBond()");
    return nullptr;
  }
  // Atoms of another molecule are refused without a warning.
  if (begin != nullptr && begin->OwnerMol() != this) return nullptr;
  if (end != nullptr && end->OwnerMol() != this) return nullptr;
  // One null end is accepted; Compress and PurgeDeleted drop such a bond.
  if (begin == nullptr && end == nullptr) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        std::string("ZQMiniMol::NewBond can not be created with NULL ZQAtomBase pointer"));
    return nullptr;
  }
  if (BondEntries() >= ZQMiniMolMaxBonds) {
    WarnBondLimit();
    return nullptr;
  }
  if (m_bonds == nullptr) m_bonds = new BondPtrs;
  BondPtrs& bonds = *BondObjects();
  GrowIfFull(bonds);
  auto* bond = new ZQMiniBond;
  bond->SetIdx(static_cast<unsigned>(bonds.size()));
  if (begin != nullptr) bond->SetBeginAtom(begin);
  if (end != nullptr) bond->SetEndAtom(end);
  // Order 0 keeps the new bond's default order.
  if (order != 0) bond->SetOrder(order);
  bonds.push_back(bond);
  return bond;
}

bool ZQMiniMol::DeleteAtom(ZQAtomBase* atom) {
  if (IsCompressed()) {
    Refused("ZQMiniMol::DeleteAtom()");
    return false;
  }
  if (atom == nullptr || atom->OwnerMol() != this || m_atoms == nullptr) return false;
  const AtomPtrs& atoms = *AtomObjects();
  const auto found = std::find(atoms.begin(), atoms.end(), atom);
  if (found == atoms.end()) return false;
  ZQMiniAtom* mini = *found;
  // From the last bond of the list back to the first; the step back is
  // taken before each deletion, while the list still holds the bond.
  ZQSystem::ZQIterBase<ZQBondBase>* it = mini->IterBonds();
  it->ToLast();
  while (it->IsValid()) {
    // The copy is stepped back before DeleteBond unlinks the current bond, so the walk keeps a
    // valid position.
    ZQSystem::ZQIterBase<ZQBondBase>* previous = it->CreateCopy();
    --*previous;
    DeleteBond(it->Target());
    delete it;
    it = previous;
  }
  delete it;
  // The atom stays in storage, marked deleted, until PurgeDeleted; its index is not reused
  // meanwhile.
  mini->m_owner = nullptr;
  mini->m_firstBond = ZQMiniNoBond;
  return true;
}

// Removes bond i from atom's singly linked bond list by pointing whichever link named i at next
// instead.
void ZQMiniMol::Unlink(ZQMiniAtom& atom, std::uint16_t i, std::uint16_t next) {
  if (atom.m_firstBond == i) {
    atom.m_firstBond = next;
    return;
  }
  std::uint16_t link = atom.m_firstBond;
  // DeleteBond lowers m_degree before calling this, and the bound still reaches the last entry:
  // for a list a, b, c with c removed, degree 2 checks the successors of a and b, and b's is c.
  for (unsigned steps = 0; steps < atom.m_degree && link != ZQMiniNoBond; ++steps) {
    // LinkFor gives the next-link field on atom's side of that bond.
    std::uint16_t& successor = BondAt(link)->LinkFor(&atom);
    if (successor == i) {
      successor = next;
      return;
    }
    link = successor;
  }
}

bool ZQMiniMol::DeleteBond(ZQBondBase* bond) {
  if (IsCompressed()) {
    Refused("ZQMiniMol::DeleteBond()");
    return false;
  }
  // Bonds with a missing end, already-deleted ones included, are refused, so no bond is unlinked
  // twice.
  if (bond == nullptr || bond->OwnerMol() != this || bond->GetBeginAtom() == nullptr ||
      bond->GetEndAtom() == nullptr || m_bonds == nullptr)
    return false;
  const BondPtrs& bonds = *BondObjects();
  const auto found = std::find(bonds.begin(), bonds.end(), bond);
  if (found == bonds.end()) return false;
  ZQMiniBond& b = **found;
  // The bond's position is its index in the lists; the bond limit keeps it within 16 bits.
  const auto i = static_cast<std::uint16_t>(found - bonds.begin());
  --b.m_begin->m_degree;
  --b.m_end->m_degree;
  Unlink(*b.m_begin, i, b.m_nextInBegin);
  Unlink(*b.m_end, i, b.m_nextInEnd);
  // The links stay as they were; the order byte goes.
  b.m_begin = nullptr;
  b.m_end = nullptr;
  b.m_order = 0;
  return true;
}

bool ZQMiniMol::IsBondDeleted(const ZQBondBase* bond) const {
  // Compressed storage keeps no deleted entries, so the answer there is false, as it is for a
  // pointer not in storage.
  if (IsCompressed() || m_bonds == nullptr) return false;
  const BondPtrs& bonds = *BondObjects();
  const auto found = std::find(bonds.begin(), bonds.end(), bond);
  return found != bonds.end() && (*found)->IsDeleted();
}

bool ZQMiniMol::IsAtomDeleted(const ZQAtomBase* atom) const {
  if (IsCompressed() || m_atoms == nullptr) return false;
  const AtomPtrs& atoms = *AtomObjects();
  const auto found = std::find(atoms.begin(), atoms.end(), atom);
  return found != atoms.end() && (*found)->m_owner == nullptr;
}

bool ZQMiniMol::PurgeDeleted() {
  // Compressed mode keeps no deleted entries, so there is nothing to purge.
  if (IsCompressed() || m_atoms == nullptr) return true;
  AtomPtrs& atoms = *AtomObjects();
  bool droppedBonds = false;
  if (BondPtrs* bonds = BondObjects()) {
    // A bond lacking either end goes too, not only one lacking both.
    const auto complete = [](const ZQMiniBond* b) { return b->m_begin != nullptr && b->m_end != nullptr; };
    // A bond with one missing end counts as incomplete here and is deleted.
    if (!std::all_of(bonds->begin(), bonds->end(), complete)) {
      BondPtrs kept;
      kept.reserve(bonds->size());
      for (ZQMiniBond* b : *bonds) {
        if (complete(b)) {
          // Survivors are renumbered densely in their old order.
          b->SetIdx(static_cast<unsigned>(kept.size()));
          kept.push_back(b);
        } else {
          delete b;
        }
      }
      bonds->swap(kept);
      droppedBonds = true;
    }
  }
  // AtomCount counts only owned atoms, so a difference from the entry count means some atom was
  // deleted.
  if (AtomCount() != atoms.size()) {
    AtomPtrs kept;
    kept.reserve(atoms.size());
    for (ZQMiniAtom* a : atoms) {
      if (a->m_owner != nullptr) {
        a->SetIdx(static_cast<unsigned>(kept.size()));
        kept.push_back(a);
      } else {
        delete a;
      }
    }
    atoms.swap(kept);
  }
  if (droppedBonds) {
    // Bond indices changed, so every list, which links by bond index, is rebuilt in ascending
    // order. When only atoms were dropped, the lists stay valid, since deleted atoms have no bonds
    // left and bond indices are unchanged.
    for (ZQMiniAtom* a : atoms) a->ResetBondList();
    for (ZQMiniBond* b : *BondObjects()) {
      ZQMiniAtom* begin = b->m_begin;
      ZQMiniAtom* end = b->m_end;
      // The ends are saved, cleared and set again, so each bond is threaded into the emptied lists
      // under its new index.
      b->ResetEnds();
      b->SetBeginAtom(begin);
      b->SetEndAtom(end);
    }
  }
  return true;
}

}  // namespace ROVeza
