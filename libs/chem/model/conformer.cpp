/*
 * A three-dimensional Cartesian conformer whose coordinates are floats, owned by a multi-conformer
 * parent. Coordinates sit in a flat array of three floats per atom index. The array's capacity
 * comes from the parent's atom index limit plus some slack, and it grows when the parent reports
 * new atoms. Questions about topology, flags and editing are passed on to the parent; with no
 * parent, counts are 0, iterators are empty and edits fail. A conformer copies from a plain
 * molecule by pairing atoms in list order, and from a conformer of the same parent by copying the
 * array directly.
 */
#include "chem/model/conformer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "chem/model/mc_mol.h"
#include "chem/model/mol_factory.h"
#include "system/error_handler.h"
#include "system/tag_registry.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

// Titles longer than this are cut to this many characters.
constexpr std::size_t kTitleLimit = 4091;

int ConfTitleTag() {
  static const int tag = ZQSystem::ZQGetTag("ZQConfTitle");
  return tag;
}

// The floats are value-initialised to zero. A byte count above 32 bits throws, so at most
// 357913941 entries of 12 bytes are allowed.
std::unique_ptr<float[]> NewZeroedCoords(unsigned capacity) {
  const std::uint64_t bytes = std::uint64_t{capacity} * 3u * sizeof(float);
  if (bytes > 0xFFFFFFFFull) throw std::bad_alloc();
  return std::make_unique<float[]>(std::size_t{capacity} * 3u);
}

[[noreturn]] void IncompatibleSize() {
  ZQSystem::ZQGlobalErrorHandler.Fatal(std::string("Incompatible conformer size"));
  // Fatal messages end the process; reaching this line means the handler
  // was told otherwise, and copying on would overrun an array.
  std::abort();
}

}  // namespace

// Below 64 atoms, 32 spare entries are added; from 64 up, half again is added. For example, 10
// gives 42, 63 gives 95, 64 gives 96 and 100 gives 150.
unsigned ZQConfCoordCapacity(unsigned n) { return n > 63 ? n + n / 2 : n + 32; }

// --- the record ------------------------------------------------------------

unsigned ZQConfCartImpl<float, 3>::Limit() const {
  // Without a parent the limit is 0, so Usable is 0 and no coordinates are read or written.
  return parent != nullptr ? parent->AtomIdxLimit() : 0u;
}

// The entries that both the parent knows and the array holds.
unsigned ZQConfCartImpl<float, 3>::Usable() const { return std::min(Limit(), capacity); }

// Replaces the array with a zeroed one, so any existing coordinates are lost.
void ZQConfCartImpl<float, 3>::Allocate() {
  capacity = ZQConfCoordCapacity(Limit());
  coords = NewZeroedCoords(capacity);
}

// Keeps the existing coordinates. For example, with capacity 42 and limit 43 it allocates 75
// entries, copies 42 of them and leaves the rest zero.
void ZQConfCartImpl<float, 3>::Grow() {
  const unsigned limit = Limit();
  if (limit <= capacity) return;
  const unsigned grown = ZQConfCoordCapacity(limit);
  std::unique_ptr<float[]> array = NewZeroedCoords(grown);
  if (coords) std::memcpy(array.get(), coords.get(), std::size_t{capacity} * 3u * sizeof(float));
  coords = std::move(array);
  capacity = grown;
}

// --- the abstract conformer --------------------------------------------------

bool ZQConfBaseT<float, 3>::IsA(int typeId) const {
  return typeId == ZQSystem::ZQTypeIdOf<ZQConfBaseT>() || ZQMolBase::IsA(typeId);
}

ZQSystem::ZQBase* ZQConfBaseT<float, 3>::CreateCopy() const { return DuplicateConf(); }

ZQMolBase* ZQConfBaseT<float, 3>::DuplicateMol() const { return ZQNewMolCopy(*this, 1); }

// --- the Cartesian conformer -------------------------------------------------

ZQCartConf::ZQConfTmplt(Parent* parent) {
  m_rec.parent = parent;
  m_rec.owner = this;
  m_rec.Allocate();
}

// coords must hold Limit() triples. The array always has room for them, because the capacity is at
// least the limit.
ZQCartConf::ZQConfTmplt(Parent* parent, const float* coords) : ZQConfTmplt(parent) {
  m_rec.dimension = 3;
  if (coords != nullptr)
    std::copy(coords, coords + std::size_t{m_rec.Limit()} * 3u, m_rec.coords.get());
}

// Each double is narrowed to float.
ZQCartConf::ZQConfTmplt(Parent* parent, const double* coords) : ZQConfTmplt(parent) {
  m_rec.dimension = 3;
  if (coords == nullptr) return;
  float* out = m_rec.coords.get();
  for (std::size_t i = 0; i < std::size_t{m_rec.Limit()} * 3u; ++i)
    out[i] = static_cast<float>(coords[i]);
}

ZQCartConf::ZQConfTmplt(Parent* parent, const ZQMolBase& source) : ConfBase(), m_rec() {
  // The generic data is assigned before SetTitle, which stores the title in that data, so the
  // assignment cannot overwrite the title.
  static_cast<ZQSystem::ZQBase&>(*this) = source;
  m_rec.parent = parent;
  m_rec.owner = this;
  m_rec.Allocate();
  m_rec.energy = static_cast<float>(source.GetEnergy());
  m_rec.dimension = source.GetDimension();
  StepWalkFrom(source);
  SetTitle(source.GetTitle());
}

// The source's coordinates follow its parent; see CoordsFromConf.
ZQCartConf::ZQConfTmplt(Parent* parent, const ConfBase& source) : ConfBase(source) {
  m_rec.parent = parent;
  m_rec.owner = this;
  m_rec.Allocate();
  m_rec.energy = static_cast<float>(source.GetEnergy());
  m_rec.dimension = source.GetDimension();
  CoordsFromConf(source);
}

ZQCartConf::ZQConfTmplt(Parent* parent, const ConfBase& source, const ZQTransformChain& chain)
    : ZQConfTmplt(parent, source) {
  // The transform is applied after the coordinates have been copied from the source.
  Transform(chain);
}

ZQCartConf::ZQConfTmplt(Parent* parent, const ConfBase& source,
                        const std::vector<ZQTorsion>& torsions)
    : ZQConfTmplt(parent, source) {
  // The torsions are applied in order, and each one may move atoms that earlier ones placed.
  for (const ZQTorsion& t : torsions) SetTorsion(t.a, t.b, t.c, t.d, t.angle);
}

ZQCartConf::ZQConfTmplt(const ZQConfTmplt& other) : ConfBase(other) {
  m_rec.parent = other.m_rec.parent;
  m_rec.owner = this;
  m_rec.index = other.m_rec.index;
  m_rec.deleted = other.m_rec.deleted;
  m_rec.energy = other.m_rec.energy;
  m_rec.dimension = other.m_rec.dimension;
  m_rec.Allocate();
  // Copies only what both arrays hold. For example, if the parent's limit has grown to 50 and
  // other's capacity is 42, 42 entries are copied and the rest stay zero.
  const std::size_t n = std::min(m_rec.Usable(), other.m_rec.capacity);
  std::copy(other.m_rec.coords.get(), other.m_rec.coords.get() + n * 3u, m_rec.coords.get());
}

// Atoms are paired by list position, not by index, and the walk stops at the end of the shorter
// list. Each source position is written into the slot of the matching parent atom's index.
void ZQCartConf::StepWalkFrom(const ZQMolBase& source) {
  if (m_rec.parent == nullptr) return;
  ZQSystem::ZQIterHolder<ZQAtomBase> s(source.IterAtoms());
  ZQSystem::ZQIterHolder<ZQAtomBase> p(m_rec.parent->IterAtoms());
  for (; !s.AtEnd() && !p.AtEnd(); ++s, ++p) {
    float xyz[3];
    source.GetCoords(s.Target(), xyz);
    if (float* entry = Entry(p.Target())) std::copy(xyz, xyz + 3, entry);
  }
}

void ZQCartConf::CoordsFromConf(const ConfBase& source) {
  // A conformer of another parent can only be matched atom by atom.
  if (source.GetMCMol() != m_rec.parent) {
    StepWalkFrom(source);
    return;
  }
  const ZQCartConf* cart = dynamic_cast<const ZQCartConf*>(&source);
  // A source of the same parent that is not Cartesian is taken to hold all usable entries.
  const unsigned sourceCapacity = cart != nullptr ? cart->Capacity() : m_rec.Usable();
  // A free-standing copy may hold fewer entries than the parent now has.
  const std::size_t n = std::min(m_rec.Usable(), sourceCapacity);
  const float* from = source.CoordArray();
  if (from != nullptr && n != 0) std::copy(from, from + n * 3u, m_rec.coords.get());
}

float* ZQCartConf::Entry(const ZQAtomBase* atom) const {
  // The entry is bounded by capacity, not by the parent's limit.
  if (atom == nullptr || atom->GetIdx() >= m_rec.capacity) return nullptr;
  return m_rec.coords.get() + std::size_t{atom->GetIdx()} * 3u;
}

// Only the coordinates, energy and dimension are reset; the generic data, including the title,
// stays.
void ZQCartConf::Clear() {
  std::fill(m_rec.coords.get(), m_rec.coords.get() + std::size_t{m_rec.Usable()} * 3u, 0.0f);
  m_rec.energy = 0.0f;
  m_rec.dimension = 0;
}

int ZQCartConf::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQConfTmplt>(); }

bool ZQCartConf::IsA(int typeId) const { return typeId == TypeId() || ConfBase::IsA(typeId); }

bool ZQCartConf::CopyFrom(const ZQMolBase& source) {
  if (&source == this) return true;
  // A different atom index limit is fatal, because the source's indices address this array.
  if (m_rec.Limit() != source.AtomIdxLimit()) IncompatibleSize();
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(source.IterAtoms()); !a.AtEnd(); ++a) {
    float xyz[3];
    source.GetCoords(a.Target(), xyz);
    if (float* entry = Entry(a.Target())) std::copy(xyz, xyz + 3, entry);
  }
  m_rec.energy = static_cast<float>(source.GetEnergy());
  m_rec.dimension = source.GetDimension();
  return true;
}

bool ZQCartConf::CopyFromConf(const ConfBase& source) {
  if (&source == this) return true;
  const Parent* sourceParent = source.GetMCMol();
  // A source without a parent counts as limit 0.
  const unsigned sourceLimit = sourceParent != nullptr ? sourceParent->AtomIdxLimit() : 0u;
  if (m_rec.Limit() != sourceLimit) IncompatibleSize();
  CoordsFromConf(source);
  m_rec.energy = static_cast<float>(source.GetEnergy());
  m_rec.dimension = source.GetDimension();
  return true;
}

unsigned ZQCartConf::AtomCount() const {
  return m_rec.parent != nullptr ? m_rec.parent->AtomCount() : 0u;
}

unsigned ZQCartConf::BondCount() const {
  return m_rec.parent != nullptr ? m_rec.parent->BondCount() : 0u;
}

unsigned ZQCartConf::CountOf(unsigned kind) const {
  return m_rec.parent != nullptr ? m_rec.parent->CountOf(kind) : 0u;
}

bool ZQCartConf::SetEnergy(double energy) { return SetEnergy(static_cast<float>(energy)); }

bool ZQCartConf::SetEnergy(float energy) {
  m_rec.energy = energy;
  return true;
}

bool ZQCartConf::SetTitle(const std::string& title) {
  // An empty title deletes the stored one, so GetTitle falls back to the parent.
  if (title.empty()) {
    DeleteData(ConfTitleTag());
    return true;
  }
  return SetData<std::string>(ConfTitleTag(), title.substr(0, kTitleLimit));
}

bool ZQCartConf::SetTitle(const char* title) {
  // Null is treated as an empty title.
  return SetTitle(std::string(title != nullptr ? title : ""));
}

bool ZQCartConf::HasTitle() const { return HasData(ConfTitleTag()); }

const char* ZQCartConf::GetTitle() const {
  if (HasTitle()) return GetData<std::string>(ConfTitleTag())->c_str();
  if (m_rec.parent == nullptr) return "";
  // The parent answers for its active conformer; this one is made active for
  // the question and the previous front restored after it.
  m_rec.parent->PushActiveConf(const_cast<ZQConfTmplt*>(this));
  const char* title = m_rec.parent->GetTitle();
  m_rec.parent->PopActiveConf();
  return title;
}

bool ZQCartConf::SetCoords(const double* coords) {
  float* out = m_rec.coords.get();
  // coords must hold Usable() triples.
  for (std::size_t i = 0; i < std::size_t{m_rec.Usable()} * 3u; ++i)
    out[i] = static_cast<float>(coords[i]);
  return true;
}

bool ZQCartConf::SetCoords(const float* coords) {
  std::copy(coords, coords + std::size_t{m_rec.Usable()} * 3u, m_rec.coords.get());
  return true;
}

bool ZQCartConf::SetCoords(const ZQAtomBase* atom, const double* coords) {
  float* entry = Entry(atom);
  if (entry == nullptr) return false;
  for (int i = 0; i < 3; ++i) entry[i] = static_cast<float>(coords[i]);
  return true;
}

bool ZQCartConf::SetCoords(const ZQAtomBase* atom, const float* coords) {
  float* entry = Entry(atom);
  if (entry == nullptr) return false;
  std::copy(coords, coords + 3, entry);
  return true;
}

bool ZQCartConf::GetCoords(double* coords) const {
  const std::size_t usable = std::size_t{m_rec.Usable()} * 3u;
  // The caller's buffer must hold Limit() triples. Entries beyond the array are returned as zero.
  for (std::size_t i = 0; i < usable; ++i) coords[i] = m_rec.coords[i];
  std::fill(coords + usable, coords + std::size_t{m_rec.Limit()} * 3u, 0.0);
  return true;
}

bool ZQCartConf::GetCoords(float* coords) const {
  const std::size_t usable = std::size_t{m_rec.Usable()} * 3u;
  std::copy(m_rec.coords.get(), m_rec.coords.get() + usable, coords);
  std::fill(coords + usable, coords + std::size_t{m_rec.Limit()} * 3u, 0.0f);
  return true;
}

bool ZQCartConf::GetCoords(const ZQAtomBase* atom, double* coords) const {
  float xyz[3];
  // An atom without an entry yields zeros and false.
  const bool held = GetCoords(atom, xyz);
  std::copy(xyz, xyz + 3, coords);
  return held;
}

bool ZQCartConf::GetCoords(const ZQAtomBase* atom, float* coords) const {
  const float* entry = Entry(atom);
  if (entry == nullptr) {
    std::fill(coords, coords + 3, 0.0f);
    return false;
  }
  std::copy(entry, entry + 3, coords);
  return true;
}

unsigned ZQCartConf::BondIdxLimit() const {
  return m_rec.parent != nullptr ? m_rec.parent->BondIdxLimit() : 0u;
}

ZQAtomBase* ZQCartConf::FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  return m_rec.parent != nullptr ? m_rec.parent->FindAtom(pred) : nullptr;
}

ZQBondBase* ZQCartConf::FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return m_rec.parent != nullptr ? m_rec.parent->FindBond(pred) : nullptr;
}

ZQAtomBase* ZQCartConf::NewAtom(const ZQAtomBase& source) {
  return m_rec.parent != nullptr ? m_rec.parent->NewAtom(source) : nullptr;
}

ZQAtomBase* ZQCartConf::NewAtom(unsigned atomicNumber) {
  return m_rec.parent != nullptr ? m_rec.parent->NewAtom(atomicNumber) : nullptr;
}

ZQBondBase* ZQCartConf::NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) {
  return m_rec.parent != nullptr ? m_rec.parent->NewBond(begin, end, order) : nullptr;
}

bool ZQCartConf::DeleteAtom(ZQAtomBase* atom) {
  return m_rec.parent != nullptr && m_rec.parent->DeleteAtom(atom);
}

bool ZQCartConf::DeleteBond(ZQBondBase* bond) {
  return m_rec.parent != nullptr && m_rec.parent->DeleteBond(bond);
}

bool ZQCartConf::IsBondDeleted(const ZQBondBase* bond) const {
  return m_rec.parent != nullptr && m_rec.parent->IsBondDeleted(bond);
}

bool ZQCartConf::IsAtomDeleted(const ZQAtomBase* atom) const {
  return m_rec.parent != nullptr && m_rec.parent->IsAtomDeleted(atom);
}

bool ZQCartConf::PurgeDeleted() { return m_rec.parent != nullptr && m_rec.parent->PurgeDeleted(); }

bool ZQCartConf::OrderAtoms(const std::vector<ZQAtomBase*>& atoms) {
  return m_rec.parent != nullptr && m_rec.parent->OrderAtoms(atoms);
}

bool ZQCartConf::OrderBonds(const std::vector<ZQBondBase*>& bonds) {
  return m_rec.parent != nullptr && m_rec.parent->OrderBonds(bonds);
}

bool ZQCartConf::MarkReaction(bool on) {
  return m_rec.parent != nullptr && m_rec.parent->MarkReaction(on);
}

bool ZQCartConf::IsReaction() const {
  return m_rec.parent != nullptr && m_rec.parent->IsReaction();
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQCartConf::IterAtoms(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  // An empty iterator is returned instead of null, so callers can always iterate.
  if (m_rec.parent == nullptr) return new ZQSystem::ZQEmptyIter<ZQAtomBase>;
  return m_rec.parent->IterAtoms(pred);
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQCartConf::IterAtoms() const {
  if (m_rec.parent == nullptr) return new ZQSystem::ZQEmptyIter<ZQAtomBase>;
  return m_rec.parent->IterAtoms();
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQCartConf::IterBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  if (m_rec.parent == nullptr) return new ZQSystem::ZQEmptyIter<ZQBondBase>;
  return m_rec.parent->IterBonds(pred);
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQCartConf::IterBonds() const {
  if (m_rec.parent == nullptr) return new ZQSystem::ZQEmptyIter<ZQBondBase>;
  return m_rec.parent->IterBonds();
}

bool ZQCartConf::SetDimension(int dimension) {
  m_rec.dimension = dimension;
  return true;
}

bool ZQCartConf::TestFlags(unsigned mask) const {
  return m_rec.parent != nullptr && m_rec.parent->TestFlags(mask);
}

bool ZQCartConf::SetFlags(unsigned mask, bool on) {
  return m_rec.parent != nullptr && m_rec.parent->SetFlags(mask, on);
}

void ZQCartConf::ClearFlags() {
  if (m_rec.parent != nullptr) m_rec.parent->ClearFlags();
}

bool ZQCartConf::NotifyAtomCopied(const ZQAtomBase& source, const ZQAtomBase& added) {
  // The array grows first so the new atom's index fits. A source atom without an owner molecule is
  // placed at the origin.
  m_rec.Grow();
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  if (const ZQMolBase* owner = source.OwnerMol()) owner->GetCoords(&source, xyz);
  if (float* entry = Entry(&added)) std::copy(xyz, xyz + 3, entry);
  return true;
}

void ZQCartConf::NotifyAtomAdded(const ZQAtomBase&) { m_rec.Grow(); }

double ZQCartConf::GetTorsion(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                              const ZQAtomBase* d) const {
  return ZQConfTorsionOfAtoms(*this, a, b, c, d);
}

double ZQCartConf::GetTorsion(ZQTorsion& torsion) const {
  torsion.angle = GetTorsion(torsion.a, torsion.b, torsion.c, torsion.d);
  return torsion.angle;
}

bool ZQCartConf::SetTorsion(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                            const ZQAtomBase* d, double angle) {
  return ZQConfSetTorsion(*this, a, b, c, d, angle);
}

bool ZQCartConf::SetTorsion(const ZQTorsion& torsion) {
  return SetTorsion(torsion.a, torsion.b, torsion.c, torsion.d, torsion.angle);
}

// A single static sequence shared by every conformer.
std::deque<int>& ZQCartConf::Reserved1() {
  static std::deque<int> sequence;
  return sequence;
}

void ZQCartConf::Transform(const ZQTransBase& transform) {
  // Only the usable entries are transformed.
  transform.Transform(m_rec.coords.get(), m_rec.Usable());
}

void ZQCartConf::Transform(const ZQTransformChain& chain) {
  ZQApplyTransformChain(chain, m_rec.coords.get(), m_rec.Usable(), 3);
}

// oldIndices[k] is the previous index of the k-th atom in the parent's current list. For example,
// oldIndices[0] = 5 moves slot 5 into the first atom's new slot.
bool ZQCartConf::RemapCoords(const unsigned* oldIndices) {
  const unsigned limit = m_rec.Limit();
  std::unique_ptr<float[]> remapped = NewZeroedCoords(limit);
  std::size_t k = 0;
  if (m_rec.parent != nullptr && oldIndices != nullptr) {
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(m_rec.parent->IterAtoms()); !a.AtEnd(); ++a, ++k) {
      const unsigned oldIdx = oldIndices[k];
      const unsigned newIdx = a->GetIdx();
      // Out-of-range pairs are skipped, so their slots stay zero. With no parent or no table,
      // every slot is zero.
      if (oldIdx >= m_rec.capacity || newIdx >= limit) continue;
      std::copy(m_rec.coords.get() + std::size_t{oldIdx} * 3u,
                m_rec.coords.get() + std::size_t{oldIdx} * 3u + 3,
                remapped.get() + std::size_t{newIdx} * 3u);
    }
  }
  m_rec.coords = std::move(remapped);
  // The capacity now equals the limit exactly, so the next atom added makes Grow reallocate.
  m_rec.capacity = limit;
  return true;
}

}  // namespace ROVeza
