/*
 * Implements the abstract multi-conformer molecule's type test and copies, and ZQMCMolCore, a
 * molecule built on two heap records made and dropped together: a graph record (atoms, bonds,
 * title, flags) and a conformer record (the conformer list, a stack of active conformers, a count
 * of conformers marked deleted and the next conformer index). Const queries read the records, or
 * shared empty ones while there are none; non-const access goes through Graph() or ConfRecord(),
 * which first unpack or create records. Coordinates, energy and dimension belong to the active
 * conformer; graph edits are passed on to each conformer. Most edits call Touch first.
 */
#include "chem/model/mc_mol.h"

#include <algorithm>
#include <memory>

#include "chem/model/mol_factory.h"
#include "chem/model/property_tags.h"
#include "chem/model/tag_data.h"
#include "chem/model/work_array.h"
#include "system/type_id.h"

namespace ROVeza {

using Conf = ZQMCMolBase::Conf;

// --- the abstract multi-conformer molecule -----------------------------------

bool ZQMCMolBaseT<float, 3>::IsA(int typeId) const {
  // A match on this abstract type's id, or whatever ZQMolBase::IsA accepts.
  return typeId == ZQSystem::ZQTypeIdOf<ZQMCMolBaseT>() || ZQMolBase::IsA(typeId);
}

// Goes through the virtual DuplicateMCMol, so the copy has the concrete kind of this molecule.
ZQSystem::ZQBase* ZQMCMolBaseT<float, 3>::CreateCopy() const { return DuplicateMCMol(); }

// Asks the factory for type 1, so the duplicate need not be of this molecule's kind.
ZQMolBase* ZQMCMolBaseT<float, 3>::DuplicateMol() const { return ZQNewMolCopy(*this, 1); }

// --- records -----------------------------------------------------------------

namespace {

// The records a molecule without records shows: no atoms, no conformer.
const ZQMolBaseImpl& EmptyGraph() {
  // Has no owner and is shared by every molecule without records, so const reads on such a
  // molecule see no atoms.
  static const ZQMolBaseImpl empty(nullptr);
  return empty;
}

const ZQMCMolImpl<float, 3>& EmptyConfRecord() {
  static const ZQMCMolImpl<float, 3> empty;
  return empty;
}

}  // namespace

ZQMCMolCore::ZQMCMolCore() { MakeRecords(); }

ZQMCMolCore::ZQMCMolCore(const ZQSystem::ZQBase& data) : ZQMCMolBaseT<float, 3>(data) { MakeRecords(); }

// Builds no records; the caller must either call MakeRecords or leave the molecule packed.
ZQMCMolCore::ZQMCMolCore(NoRecords, const ZQMCMolBaseT& other) : ZQMCMolBaseT<float, 3>(other) {}

ZQMCMolCore::~ZQMCMolCore() { DropRecords(); }

void ZQMCMolCore::MakeRecords() {
  // m_graph alone marks whether records exist, because both records are made and dropped together;
  // a second call changes nothing.
  if (m_graph != nullptr) return;
  m_mc = new ZQMCMolImpl<float, 3>;
  m_mc->owner = this;
  m_graph = new ZQMolBaseImpl(this);
}

void ZQMCMolCore::DropRecords() {
  if (m_graph == nullptr) return;
  // The graph is cleared before the conformers are freed. Both pointers are reset, so a later
  // MakeRecords rebuilds the records and HasRecords reports false.
  m_graph->Clear();
  for (Conf* c : m_mc->conformers) delete c;
  delete m_mc;
  delete m_graph;
  m_mc = nullptr;
  m_graph = nullptr;
}

const ZQMolBaseImpl& ZQMCMolCore::Graph() const { return m_graph ? *m_graph : EmptyGraph(); }

ZQMolBaseImpl& ZQMCMolCore::Graph() {
  if (m_graph == nullptr) {
    // If unpacking fails or builds nothing, MakeRecords still provides empty records, so the
    // returned reference is never to a missing graph.
    UnCompress();
    // Records to edit even where unpacking is not possible.
    MakeRecords();
  }
  return *m_graph;
}

const ZQMCMolImpl<float, 3>& ZQMCMolCore::ConfRecord() const { return m_mc ? *m_mc : EmptyConfRecord(); }

ZQMCMolImpl<float, 3>& ZQMCMolCore::ConfRecord() {
  // Called for its side effect: it ensures both records exist, so m_mc is set.
  Graph();
  return *m_mc;
}

// --- construction ------------------------------------------------------------

void ZQMCMolCore::AddEmptyActiveConf() { SetActiveConf(NewConf()); }

void ZQMCMolCore::BuildFrom(const ZQMolBase& source) {
  // The generic data come first, because the graph copy, made without coordinates, and the new
  // conformer are built after them. The coordinates live in the conformer.
  static_cast<ZQSystem::ZQBase&>(*this) = source;
  Graph().CopyFrom(source, false);
  Conf* conf = NewConf(source);
  SetActiveConf(conf);
  // The SD data belong to the conformer only.
  ZQClearSDData(*this);
  static_cast<ZQSystem::ZQBase&>(*conf) = source;
  conf->SetTitle(source.GetTitle());
}

void ZQMCMolCore::BuildFromMCMol(const ZQMCMolBaseT& source) {
  // The graph copy replaces the generic data with the source's as well.
  Graph().CopyFrom(source, false);
  CopyConfsFrom(source);
}

ZQDefaultMCMol::ZQMCMolTmplt() { AddEmptyActiveConf(); }

// Delegates to the base-type constructor, so a copy is built as from any multi-conformer molecule.
ZQDefaultMCMol::ZQMCMolTmplt(const ZQMCMolTmplt& other)
    : ZQMCMolTmplt(static_cast<const ZQMCMolBaseT<float, 3>&>(other)) {}

ZQDefaultMCMol::ZQMCMolTmplt(const ZQMCMolBaseT<float, 3>& other) : ZQMCMolCore(other) { BuildFromMCMol(other); }

ZQDefaultMCMol::ZQMCMolTmplt(const ZQMolBase& source) { BuildFrom(source); }

ZQDefaultMCMol::ZQMCMolTmplt(FromDataTag, const ZQSystem::ZQBase& data) : ZQMCMolCore(data) {
  AddEmptyActiveConf();
}

ZQDefaultMCMol* ZQDefaultMCMol::FromData(const ZQSystem::ZQBase& data) {
  return new ZQMCMolTmplt(FromDataTag{}, data);
}

ZQDefaultMCMol& ZQDefaultMCMol::operator=(const ZQMCMolTmplt& other) {
  // A self-assignment returns at once inside CopyFromMCMol.
  CopyFromMCMol(other);
  return *this;
}

int ZQDefaultMCMol::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQMCMolTmplt>(); }

bool ZQDefaultMCMol::IsA(int typeId) const {
  return typeId == TypeId() || ZQMCMolBaseT<float, 3>::IsA(typeId);
}

// --- molecule operations -----------------------------------------------------

void ZQMCMolCore::Clear() {
  // Works on a packed molecule without unpacking it. It ends with one empty active conformer, so
  // GetActiveConf is not null afterwards.
  MakeRecords();
  m_graph->Clear();
  m_mc->active.clear();
  DeleteAllConfs();
  ClearGenericData();
  AddEmptyActiveConf();
  Touch();
}

bool ZQMCMolCore::CopyFrom(const ZQMolBase& source) {
  // Copying from itself is a no-op that reports success.
  if (&source == this) return true;
  // A conformer of this molecule describes the graph about to be replaced:
  // copy from a snapshot of it instead.
  if (const auto* conf = dynamic_cast<const Conf*>(&source);
      conf != nullptr && conf->GetMCMol() == this) {
    // The snapshot is owned here and freed when the recursive copy returns.
    std::unique_ptr<ZQMolBase> snapshot(ZQNewMolCopy(source, 1));
    return CopyFrom(*snapshot);
  }
  MakeRecords();
  m_mc->active.clear();
  DeleteAllConfs();
  m_graph->CopyFrom(source, false);
  // Cleared again after the graph copy, so the new conformer is the only one and gets index 0
  // whatever that copy left behind.
  DeleteAllConfs();
  Conf* conf = NewConf(source);
  SetActiveConf(conf);
  // The source's generic data and title go to the conformer, not to the molecule.
  static_cast<ZQSystem::ZQBase&>(*conf) = source;
  conf->SetTitle(source.GetTitle());
  Touch();
  return true;
}

bool ZQMCMolCore::CopyFromMCMol(const ZQMCMolBaseT& source) {
  if (&source == this) return true;
  MakeRecords();
  m_mc->active.clear();
  DeleteAllConfs();
  m_graph->CopyFrom(source, false);
  DeleteAllConfs();
  CopyConfsFrom(source);
  Touch();
  return true;
}

// Adopt makes the first copy active. The copy of the source's active conformer then replaces the
// top of the stack. Example: source A, B with B active gives A', B', and the stack ends as [B'].
void ZQMCMolCore::CopyConfsFrom(const ZQMCMolBaseT& source) {
  const Conf* sourceActive = source.GetActiveConf();
  for (ZQSystem::ZQIterHolder<Conf> c(source.GetConfs()); !c.AtEnd(); ++c) {
    Conf* copy = NewConf(*c);
    if (c.Target() == sourceActive) SetActiveConf(copy);
  }
}

// Kind 1 counts atoms, 2 bonds, 5 rotors and 3 live conformers; any other kind gives 0. Example: 4
// listed conformers with 1 marked deleted count as 3. A packed molecule counts 0 for every kind.
unsigned ZQMCMolCore::CountOf(unsigned kind) const {
  switch (kind) {
    case 1:
      return Graph().AtomCount();
    case 2:
      return Graph().BondCount();
    case 5:
      return Graph().CountRotors();
    case 3:
      return static_cast<unsigned>(ConfRecord().conformers.size()) - ConfRecord().deletedCount;
    default:
      return 0;
  }
}

// Narrowed to float and stored on the active conformer.
bool ZQMCMolCore::SetEnergy(double energy) { return SetEnergy(static_cast<float>(energy)); }

bool ZQMCMolCore::SetEnergy(float energy) {
  // Touch runs even when there is no active conformer and the call returns false.
  Touch();
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetEnergy(energy);
}

bool ZQMCMolCore::SetTitle(const std::string& title) {
  Touch();
  return Graph().SetTitle(title);
}

bool ZQMCMolCore::SetTitle(const char* title) {
  Touch();
  return Graph().SetTitle(title);
}

double ZQMCMolCore::GetEnergy() const {
  const Conf* active = GetActiveConf();
  return active != nullptr ? active->GetEnergy() : 0.0;
}

bool ZQMCMolCore::SetCoords(const double* coords) {
  Touch();
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(coords);
}

bool ZQMCMolCore::SetCoords(const float* coords) {
  Touch();
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(coords);
}

bool ZQMCMolCore::SetCoords(const ZQAtomBase* atom, const double* coords) {
  Touch();
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(atom, coords);
}

bool ZQMCMolCore::SetCoords(const ZQAtomBase* atom, const float* coords) {
  Touch();
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(atom, coords);
}

bool ZQMCMolCore::GetCoords(double* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(coords);
  // With no active conformer, the buffer is zero-filled for the whole index range and false is
  // returned, so the buffer must hold 3 × AtomIdxLimit values. Example: a limit of 5 gives 15
  // zeros. The count is computed in size_t.
  std::fill(coords, coords + std::size_t{AtomIdxLimit()} * 3u, 0.0);
  return false;
}

bool ZQMCMolCore::GetCoords(float* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(coords);
  std::fill(coords, coords + std::size_t{AtomIdxLimit()} * 3u, 0.0f);
  return false;
}

bool ZQMCMolCore::GetCoords(const ZQAtomBase* atom, double* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(atom, coords);
  // The per-atom form zero-fills just three values.
  std::fill(coords, coords + 3, 0.0);
  return false;
}

bool ZQMCMolCore::GetCoords(const ZQAtomBase* atom, float* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(atom, coords);
  std::fill(coords, coords + 3, 0.0f);
  return false;
}

bool ZQMCMolCore::SetDimension(int dimension) {
  Touch();
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetDimension(dimension);
}

int ZQMCMolCore::GetDimension() const {
  const Conf* active = GetActiveConf();
  return active != nullptr ? active->GetDimension() : 0;
}

bool ZQMCMolCore::SetFlags(unsigned mask, bool on) {
  Touch();
  return Graph().SetFlags(mask, on);
}

void ZQMCMolCore::ClearFlags() {
  Touch();
  Graph().ClearFlags();
}

const char* ZQMCMolCore::GetTitle() const {
  // The graph's own title wins. An empty one falls back to the active conformer's title when that
  // is set and not empty; otherwise the empty own title is returned.
  const char* own = Graph().GetTitle();
  if (*own != '\0') return own;
  if (const Conf* active = GetActiveConf(); active != nullptr && active->HasTitle()) {
    const char* title = active->GetTitle();
    if (*title != '\0') return title;
  }
  return own;
}

// --- graph edits -------------------------------------------------------------

ZQAtomBase* ZQMCMolCore::NewAtom(unsigned atomicNumber) {
  ZQMolBaseImpl& graph = Graph();
  // Graph() has made both records, so m_mc below is set. Every listed conformer is told of the
  // atom, including those marked deleted.
  ZQDefaultAtom* atom = new ZQDefaultAtom(this, graph.TakeAtomIdx());
  atom->SetAtomicNumber(atomicNumber);
  graph.AppendAtom(atom);
  for (Conf* c : m_mc->conformers) c->NotifyAtomAdded(*atom);
  ClearFlags();
  return atom;
}

ZQAtomBase* ZQMCMolCore::NewAtom(const ZQAtomBase& source) {
  ZQMolBaseImpl& graph = Graph();
  ZQDefaultAtom* atom = new ZQDefaultAtom(this, source);
  atom->SetIdx(graph.TakeAtomIdx());
  double xyz[3] = {0.0, 0.0, 0.0};
  // Coordinates are read from the source's own molecule before the append, and stay at the origin
  // when the source has none. They are set on the active conformer only after the conformers have
  // made room for the atom.
  if (const ZQMolBase* owner = source.OwnerMol()) owner->GetCoords(&source, xyz);
  graph.AppendAtom(atom);
  for (Conf* c : m_mc->conformers) c->NotifyAtomCopied(source, *atom);
  SetCoords(atom, xyz);
  ClearFlags();
  return atom;
}

ZQBondBase* ZQMCMolCore::NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) {
  ZQMolBaseImpl& graph = Graph();
  ZQDefaultBond* bond = new ZQDefaultBond(this, graph.TakeBondIdx(), begin, end);
  bond->SetOrder(order);
  graph.AppendBond(bond);
  // A null end atom is allowed and just gets no bond entry.
  if (begin != nullptr) begin->AddBond(bond);
  if (end != nullptr) end->AddBond(bond);
  for (Conf* c : m_mc->conformers) c->NotifyBondAdded(*bond);
  ClearFlags();
  return bond;
}

bool ZQMCMolCore::DeleteAtom(ZQAtomBase* atom) {
  ClearFlags();
  // The conformers are told only after the graph deletion succeeds. The notify call comes before
  // the && in the loop, so every live conformer is notified even after one fails.
  if (!Graph().DeleteAtom(atom)) return false;
  bool all = true;
  for (Conf* c : m_mc->conformers)
    if (!c->IsDeleted()) all = c->NotifyAtomDeleted(*atom) && all;
  return all;
}

bool ZQMCMolCore::DeleteBond(ZQBondBase* bond) {
  ClearFlags();
  if (!Graph().DeleteBond(bond)) return false;
  bool all = true;
  for (Conf* c : m_mc->conformers)
    if (!c->IsDeleted()) all = c->NotifyBondDeleted(*bond) && all;
  return all;
}

bool ZQMCMolCore::PurgeDeleted() {
  Touch();
  ZQMolBaseImpl& graph = Graph();
  // Holds each remaining atom's index before the purge, so the conformers can move coordinates to
  // the new positions. Example: if atom 1 of 0..3 was deleted and IterAtoms yields 0, 2, 3, the
  // table is {0, 2, 3}.
  ZQWorkArray<unsigned, 1000> oldIndices(graph.AtomCount());
  std::size_t k = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(IterAtoms()); !a.AtEnd(); ++a)
    oldIndices[k++] = a->GetIdx();
  if (!graph.PurgeDeleted()) return false;
  // Deleted conformers are freed first, so only kept ones are remapped.
  PurgeConfs();
  bool all = true;
  for (Conf* c : m_mc->conformers) all = c->RemapCoords(oldIndices.data()) && all;
  return all;
}

bool ZQMCMolCore::OrderAtoms(const std::vector<ZQAtomBase*>& atoms) {
  Touch();
  return Graph().OrderAtoms(atoms);
}

bool ZQMCMolCore::OrderBonds(const std::vector<ZQBondBase*>& bonds) {
  Touch();
  return Graph().OrderBonds(bonds);
}

// --- conformers --------------------------------------------------------------

Conf* ZQMCMolCore::Adopt(Conf* conf) {
  // Takes ownership of conf. Indices grow from nextIndex and are reused only after PurgeConfs or
  // DeleteAllConfs reset it. The first listed conformer becomes active.
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  conf->SetIdx(mc.nextIndex++);
  mc.conformers.push_back(conf);
  if (mc.conformers.size() == 1) SetActiveConf(conf);
  return conf;
}

Conf* ZQMCMolCore::NewConf(const Conf& source, const ZQTransformChain& chain) {
  // Ensures the records exist before the conformer is built against this molecule.
  ConfRecord();
  return Adopt(new ZQCartConf(this, source, chain));
}

Conf* ZQMCMolCore::NewConf(const Conf& source, const std::vector<ZQTorsion>& torsions) {
  ConfRecord();
  return Adopt(new ZQCartConf(this, source, torsions));
}

Conf* ZQMCMolCore::NewConf(const Conf& source) {
  ConfRecord();
  return Adopt(new ZQCartConf(this, source));
}

Conf* ZQMCMolCore::NewConf(const ZQMolBase& source) {
  ConfRecord();
  return Adopt(new ZQCartConf(this, source));
}

Conf* ZQMCMolCore::NewConf(const double* coords) {
  ConfRecord();
  return Adopt(new ZQCartConf(this, coords));
}

Conf* ZQMCMolCore::NewConf(const float* coords) {
  ConfRecord();
  return Adopt(new ZQCartConf(this, coords));
}

Conf* ZQMCMolCore::NewConf() {
  ConfRecord();
  return Adopt(new ZQCartConf(this));
}

bool ZQMCMolCore::SetActiveConf(Conf* conf) {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  // Replaces the top entry rather than pushing. Example: [A, B] becomes [C, B].
  if (!mc.active.empty()) mc.active.pop_front();
  mc.active.push_front(conf);
  return true;
}

Conf* ZQMCMolCore::GetActiveConf() const {
  if (m_mc == nullptr) return nullptr;
  // With an empty stack, the first live conformer is pushed lazily; this is possible in a const
  // method because m_mc is a pointer. Null when no conformer is live.
  if (!m_mc->active.empty()) return m_mc->active.front();
  Conf* first = GetConf(NotDeletedConf<float, 3>());
  if (first != nullptr) m_mc->active.push_front(first);
  return first;
}

bool ZQMCMolCore::PushActiveConf(Conf* conf) {
  Touch();
  ConfRecord().active.push_front(conf);
  return true;
}

Conf* ZQMCMolCore::PopActiveConf() {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  if (!mc.active.empty()) mc.active.pop_front();
  // The new top, or the first live conformer when the stack has become empty.
  return GetActiveConf();
}

// Removes every entry for conf, not just the first.
void ZQMCMolCore::DropFromStack(const Conf* conf) { std::erase(ConfRecord().active, conf); }

bool ZQMCMolCore::IsListed(const Conf* conf) const {
  const std::vector<Conf*>& confs = ConfRecord().conformers;
  return conf != nullptr && std::find(confs.begin(), confs.end(), conf) != confs.end();
}

bool ZQMCMolCore::ReplaceConf(Conf* oldConf, Conf* newConf) {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  // Replacing a conformer by itself succeeds only if it is listed. Otherwise newConf must be
  // non-null and not yet listed, and oldConf must be listed.
  if (oldConf == newConf) return IsListed(oldConf);
  if (newConf == nullptr || !IsListed(oldConf) || IsListed(newConf)) return false;
  // The deleted count follows the flags of both conformers. newConf takes oldConf's index and its
  // places in the list and the stack, and oldConf is freed.
  if (oldConf->IsDeleted()) --mc.deletedCount;
  if (newConf->IsDeleted()) ++mc.deletedCount;
  newConf->SetMCMol(this);
  newConf->SetIdx(oldConf->GetIdx());
  std::replace(mc.conformers.begin(), mc.conformers.end(), oldConf, newConf);
  std::replace(mc.active.begin(), mc.active.end(), oldConf, newConf);
  delete oldConf;
  return true;
}

Conf* ZQMCMolCore::GetConf(const ConfPredicate& pred) const {
  ZQSystem::ZQIterHolder<Conf> it(GetConfs(pred));
  return it.AtEnd() ? nullptr : it.Target();
}

void ZQMCMolCore::DeleteAllConfs() {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  for (Conf* c : mc.conformers) delete c;
  mc.active.clear();
  mc.conformers.clear();
  mc.deletedCount = 0;
  mc.nextIndex = 0;
}

bool ZQMCMolCore::DeleteConf(Conf* conf) {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  // Only marks the conformer, and removes only its first stack entry. It stays listed and
  // allocated until PurgeConfs. Deleting it twice counts it once.
  if (!IsListed(conf)) return false;
  auto entry = std::find(mc.active.begin(), mc.active.end(), conf);
  if (entry != mc.active.end()) mc.active.erase(entry);
  if (!conf->IsDeleted()) {
    ++mc.deletedCount;
    conf->MarkDeleted();
  }
  return true;
}

bool ZQMCMolCore::PurgeConfs() {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  if (mc.deletedCount != 0) {
    std::vector<Conf*> kept;
    kept.reserve(mc.conformers.size() - mc.deletedCount);
    for (Conf* c : mc.conformers) {
      if (c->IsDeleted()) {
        // A conformer pushed more than once keeps further entries after
        // DeleteConf took its first one: none may outlive it.
        DropFromStack(c);
        delete c;
      } else {
        kept.push_back(c);
      }
    }
    mc.conformers.swap(kept);
    mc.deletedCount = 0;
  }
  // Kept conformers are renumbered from 0. Example: indices 0, 1, 2 with 1 deleted become 0, 1.
  mc.nextIndex = 0;
  for (Conf* c : mc.conformers) c->SetIdx(mc.nextIndex++);
  return true;
}

bool ZQMCMolCore::OrderConfs(const std::vector<Conf*>& order) {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  const unsigned limit = mc.nextIndex;
  // Slot per conformer index holding the listed conformer until it is
  // placed, so that entries that are not listed (or repeated) are ignored.
  ZQWorkArray<Conf*, 1000> table(limit);
  for (Conf* c : mc.conformers)
    if (c->GetIdx() < limit) table[c->GetIdx()] = c;
  std::vector<Conf*> placed;
  placed.reserve(mc.conformers.size());
  for (Conf* c : order) {
    // A conformer is placed only while its slot still holds it, so repeats and foreign entries are
    // skipped. Example: listed A0, B1, C2 with order {C, C, X} gives C, A, B.
    if (c == nullptr || c->GetIdx() >= limit || table[c->GetIdx()] != c) continue;
    table[c->GetIdx()] = nullptr;
    placed.push_back(c);
  }
  for (Conf* c : mc.conformers)
    if (c->GetIdx() < limit && table[c->GetIdx()] == c) placed.push_back(c);
  // Conformers whose index lies outside the table (or shares one) are kept
  // rather than lost.
  for (Conf* c : mc.conformers)
    if (std::find(placed.begin(), placed.end(), c) == placed.end()) placed.push_back(c);
  mc.conformers.swap(placed);
  return true;
}

ZQSystem::ZQIterBase<Conf>* ZQMCMolCore::GetConfs(const ConfPredicate& pred) const {
  using PredIter = ZQSystem::ZQPredVectorPtrIter<ConfPredicate>;
  const ZQMCMolImpl<float, 3>& mc = ConfRecord();
  // Deleted conformers are filtered only when some exist. Each call returns a new iterator.
  if (mc.deletedCount == 0) return new PredIter(pred, &mc.conformers);
  return new PredIter(ZQSystem::ZQAnd<Conf>(NotDeletedConf<float, 3>(), pred), &mc.conformers);
}

ZQSystem::ZQIterBase<Conf>* ZQMCMolCore::GetConfs() const {
  const ZQMCMolImpl<float, 3>& mc = ConfRecord();
  if (mc.deletedCount == 0) return new ZQSystem::ZQVectorPtrIter<Conf>(&mc.conformers);
  return new ZQSystem::ZQPredVectorPtrIter<ConfPredicate>(NotDeletedConf<float, 3>(), &mc.conformers);
}

void ZQMCMolCore::ResetMol() {
  Touch();
  // Keeps the conformers; only the graph and the generic data are emptied.
  Graph().Clear();
  ClearGenericData();
}

void ZQMCMolCore::ResetData() {
  Touch();
  ClearGenericData();
}

void ZQMCMolCore::ResetConfs() {
  ZQMCMolImpl<float, 3>& mc = ConfRecord();
  Touch();
  mc.active.clear();
  DeleteAllConfs();
  // Leaves one empty active conformer, as Clear does.
  AddEmptyActiveConf();
}

}  // namespace ROVeza
