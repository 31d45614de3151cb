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
  return typeId == ZQSystem::ZQTypeIdOf<ZQMCMolBaseT>() || ZQMolBase::IsA(typeId);
}

ZQSystem::ZQBase* ZQMCMolBaseT<float, 3>::CreateCopy() const { return DuplicateMCMol(); }

ZQMolBase* ZQMCMolBaseT<float, 3>::DuplicateMol() const { return ZQNewMolCopy(*this, 1); }

// --- construction ------------------------------------------------------------

ZQDefaultMCMol::ZQMCMolTmplt() : m_graph(this) {
  m_mc.owner = this;
  SetActiveConf(NewConf());
}

ZQDefaultMCMol::ZQMCMolTmplt(const ZQMCMolTmplt& other)
    : ZQMCMolTmplt(static_cast<const ZQMCMolBaseT<float, 3>&>(other)) {}

ZQDefaultMCMol::ZQMCMolTmplt(const ZQMCMolBaseT<float, 3>& other)
    : ZQMCMolBaseT<float, 3>(other), m_graph(this) {
  m_mc.owner = this;
  m_graph.CopyFrom(other, false);
  CopyConfsFrom(other);
}

ZQDefaultMCMol::ZQMCMolTmplt(const ZQMolBase& source) : m_graph(this) {
  m_mc.owner = this;
  static_cast<ZQSystem::ZQBase&>(*this) = source;
  m_graph.CopyFrom(source, false);
  Conf* conf = NewConf(source);
  SetActiveConf(conf);
  // The SD data belong to the conformer only.
  ZQClearSDData(*this);
  static_cast<ZQSystem::ZQBase&>(*conf) = source;
  conf->SetTitle(source.GetTitle());
}

ZQDefaultMCMol::ZQMCMolTmplt(FromDataTag, const ZQSystem::ZQBase& data)
    : ZQMCMolBaseT<float, 3>(data), m_graph(this) {
  m_mc.owner = this;
  SetActiveConf(NewConf());
}

ZQDefaultMCMol* ZQDefaultMCMol::FromData(const ZQSystem::ZQBase& data) {
  return new ZQMCMolTmplt(FromDataTag{}, data);
}

ZQDefaultMCMol& ZQDefaultMCMol::operator=(const ZQMCMolTmplt& other) {
  CopyFromMCMol(other);
  return *this;
}

ZQDefaultMCMol::~ZQMCMolTmplt() {
  m_graph.Clear();
  DeleteAllConfs();
}

// --- molecule operations -----------------------------------------------------

void ZQDefaultMCMol::Clear() {
  m_graph.Clear();
  m_mc.active.clear();
  DeleteAllConfs();
  ClearGenericData();
  SetActiveConf(NewConf());
}

int ZQDefaultMCMol::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQMCMolTmplt>(); }

bool ZQDefaultMCMol::IsA(int typeId) const {
  return typeId == TypeId() || ZQMCMolBaseT<float, 3>::IsA(typeId);
}

bool ZQDefaultMCMol::CopyFrom(const ZQMolBase& source) {
  if (&source == this) return true;
  // A conformer of this molecule describes the graph about to be replaced:
  // copy from a snapshot of it instead.
  if (const auto* conf = dynamic_cast<const Conf*>(&source);
      conf != nullptr && conf->GetMCMol() == this) {
    std::unique_ptr<ZQMolBase> snapshot(ZQNewMolCopy(source, 1));
    return CopyFrom(*snapshot);
  }
  m_mc.active.clear();
  DeleteAllConfs();
  m_graph.CopyFrom(source, false);
  DeleteAllConfs();
  Conf* conf = NewConf(source);
  SetActiveConf(conf);
  static_cast<ZQSystem::ZQBase&>(*conf) = source;
  conf->SetTitle(source.GetTitle());
  return true;
}

bool ZQDefaultMCMol::CopyFromMCMol(const ZQMCMolBaseT& source) {
  if (&source == this) return true;
  m_mc.active.clear();
  DeleteAllConfs();
  m_graph.CopyFrom(source, false);
  DeleteAllConfs();
  CopyConfsFrom(source);
  return true;
}

void ZQDefaultMCMol::CopyConfsFrom(const ZQMCMolBaseT& source) {
  const Conf* sourceActive = source.GetActiveConf();
  for (ZQSystem::ZQIterHolder<Conf> c(source.GetConfs()); !c.AtEnd(); ++c) {
    Conf* copy = NewConf(*c);
    if (c.Target() == sourceActive) SetActiveConf(copy);
  }
}

unsigned ZQDefaultMCMol::CountOf(unsigned kind) const {
  switch (kind) {
    case 1:
      return m_graph.AtomCount();
    case 2:
      return m_graph.BondCount();
    case 5:
      return m_graph.CountRotors();
    case 3:
      return static_cast<unsigned>(m_mc.conformers.size()) - m_mc.deletedCount;
    default:
      return 0;
  }
}

bool ZQDefaultMCMol::SetEnergy(double energy) { return SetEnergy(static_cast<float>(energy)); }

bool ZQDefaultMCMol::SetEnergy(float energy) {
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetEnergy(energy);
}

double ZQDefaultMCMol::GetEnergy() const {
  const Conf* active = GetActiveConf();
  return active != nullptr ? active->GetEnergy() : 0.0;
}

bool ZQDefaultMCMol::SetCoords(const double* coords) {
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(coords);
}

bool ZQDefaultMCMol::SetCoords(const float* coords) {
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(coords);
}

bool ZQDefaultMCMol::SetCoords(const ZQAtomBase* atom, const double* coords) {
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(atom, coords);
}

bool ZQDefaultMCMol::SetCoords(const ZQAtomBase* atom, const float* coords) {
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetCoords(atom, coords);
}

bool ZQDefaultMCMol::GetCoords(double* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(coords);
  std::fill(coords, coords + std::size_t{AtomIdxLimit()} * 3u, 0.0);
  return false;
}

bool ZQDefaultMCMol::GetCoords(float* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(coords);
  std::fill(coords, coords + std::size_t{AtomIdxLimit()} * 3u, 0.0f);
  return false;
}

bool ZQDefaultMCMol::GetCoords(const ZQAtomBase* atom, double* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(atom, coords);
  std::fill(coords, coords + 3, 0.0);
  return false;
}

bool ZQDefaultMCMol::GetCoords(const ZQAtomBase* atom, float* coords) const {
  const Conf* active = GetActiveConf();
  if (active != nullptr) return active->GetCoords(atom, coords);
  std::fill(coords, coords + 3, 0.0f);
  return false;
}

bool ZQDefaultMCMol::SetDimension(int dimension) {
  Conf* active = GetActiveConf();
  return active != nullptr && active->SetDimension(dimension);
}

int ZQDefaultMCMol::GetDimension() const {
  const Conf* active = GetActiveConf();
  return active != nullptr ? active->GetDimension() : 0;
}

const char* ZQDefaultMCMol::GetTitle() const {
  const char* own = m_graph.GetTitle();
  if (*own != '\0') return own;
  if (const Conf* active = GetActiveConf(); active != nullptr && active->HasTitle()) {
    const char* title = active->GetTitle();
    if (*title != '\0') return title;
  }
  return own;
}

// --- graph edits -------------------------------------------------------------

ZQAtomBase* ZQDefaultMCMol::NewAtom(unsigned atomicNumber) {
  ZQDefaultAtom* atom = new ZQDefaultAtom(this, m_graph.TakeAtomIdx());
  atom->SetAtomicNumber(atomicNumber);
  m_graph.AppendAtom(atom);
  for (Conf* c : m_mc.conformers) c->NotifyAtomAdded(*atom);
  ClearFlags();
  return atom;
}

ZQAtomBase* ZQDefaultMCMol::NewAtom(const ZQAtomBase& source) {
  ZQDefaultAtom* atom = new ZQDefaultAtom(this, source);
  atom->SetIdx(m_graph.TakeAtomIdx());
  double xyz[3] = {0.0, 0.0, 0.0};
  if (const ZQMolBase* owner = source.OwnerMol()) owner->GetCoords(&source, xyz);
  m_graph.AppendAtom(atom);
  for (Conf* c : m_mc.conformers) c->NotifyAtomCopied(source, *atom);
  SetCoords(atom, xyz);
  ClearFlags();
  return atom;
}

ZQBondBase* ZQDefaultMCMol::NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) {
  ZQDefaultBond* bond = new ZQDefaultBond(this, m_graph.TakeBondIdx(), begin, end);
  bond->SetOrder(order);
  m_graph.AppendBond(bond);
  if (begin != nullptr) begin->AddBond(bond);
  if (end != nullptr) end->AddBond(bond);
  for (Conf* c : m_mc.conformers) c->NotifyBondAdded(*bond);
  ClearFlags();
  return bond;
}

bool ZQDefaultMCMol::DeleteAtom(ZQAtomBase* atom) {
  ClearFlags();
  if (!m_graph.DeleteAtom(atom)) return false;
  bool all = true;
  for (Conf* c : m_mc.conformers)
    if (!c->IsDeleted()) all = c->NotifyAtomDeleted(*atom) && all;
  return all;
}

bool ZQDefaultMCMol::DeleteBond(ZQBondBase* bond) {
  ClearFlags();
  if (!m_graph.DeleteBond(bond)) return false;
  bool all = true;
  for (Conf* c : m_mc.conformers)
    if (!c->IsDeleted()) all = c->NotifyBondDeleted(*bond) && all;
  return all;
}

bool ZQDefaultMCMol::PurgeDeleted() {
  ZQWorkArray<unsigned, 1000> oldIndices(m_graph.AtomCount());
  std::size_t k = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(IterAtoms()); !a.AtEnd(); ++a)
    oldIndices[k++] = a->GetIdx();
  if (!m_graph.PurgeDeleted()) return false;
  PurgeConfs();
  bool all = true;
  for (Conf* c : m_mc.conformers) all = c->RemapCoords(oldIndices.data()) && all;
  return all;
}

// --- conformers --------------------------------------------------------------

Conf* ZQDefaultMCMol::Adopt(Conf* conf) {
  conf->SetIdx(m_mc.nextIndex++);
  m_mc.conformers.push_back(conf);
  if (m_mc.conformers.size() == 1) SetActiveConf(conf);
  return conf;
}

Conf* ZQDefaultMCMol::NewConf(const Conf& source, const ZQTransformChain& chain) {
  return Adopt(new ZQCartConf(this, source, chain));
}

Conf* ZQDefaultMCMol::NewConf(const Conf& source, const std::vector<ZQTorsion>& torsions) {
  return Adopt(new ZQCartConf(this, source, torsions));
}

Conf* ZQDefaultMCMol::NewConf(const Conf& source) { return Adopt(new ZQCartConf(this, source)); }

Conf* ZQDefaultMCMol::NewConf(const ZQMolBase& source) {
  return Adopt(new ZQCartConf(this, source));
}

Conf* ZQDefaultMCMol::NewConf(const double* coords) { return Adopt(new ZQCartConf(this, coords)); }

Conf* ZQDefaultMCMol::NewConf(const float* coords) { return Adopt(new ZQCartConf(this, coords)); }

Conf* ZQDefaultMCMol::NewConf() { return Adopt(new ZQCartConf(this)); }

bool ZQDefaultMCMol::SetActiveConf(Conf* conf) {
  if (!m_mc.active.empty()) m_mc.active.pop_front();
  m_mc.active.push_front(conf);
  return true;
}

Conf* ZQDefaultMCMol::GetActiveConf() const {
  if (!m_mc.active.empty()) return m_mc.active.front();
  Conf* first = GetConf(NotDeletedConf<float, 3>());
  if (first != nullptr) m_mc.active.push_front(first);
  return first;
}

bool ZQDefaultMCMol::PushActiveConf(Conf* conf) {
  m_mc.active.push_front(conf);
  return true;
}

Conf* ZQDefaultMCMol::PopActiveConf() {
  if (!m_mc.active.empty()) m_mc.active.pop_front();
  return GetActiveConf();
}

void ZQDefaultMCMol::DropFromStack(const Conf* conf) const { std::erase(m_mc.active, conf); }

bool ZQDefaultMCMol::IsListed(const Conf* conf) const {
  return conf != nullptr &&
         std::find(m_mc.conformers.begin(), m_mc.conformers.end(), conf) != m_mc.conformers.end();
}

bool ZQDefaultMCMol::ReplaceConf(Conf* oldConf, Conf* newConf) {
  if (oldConf == newConf) return IsListed(oldConf);
  if (newConf == nullptr || !IsListed(oldConf) || IsListed(newConf)) return false;
  if (oldConf->IsDeleted()) --m_mc.deletedCount;
  if (newConf->IsDeleted()) ++m_mc.deletedCount;
  newConf->SetMCMol(this);
  newConf->SetIdx(oldConf->GetIdx());
  std::replace(m_mc.conformers.begin(), m_mc.conformers.end(), oldConf, newConf);
  std::replace(m_mc.active.begin(), m_mc.active.end(), oldConf, newConf);
  delete oldConf;
  return true;
}

Conf* ZQDefaultMCMol::GetConf(const ConfPredicate& pred) const {
  ZQSystem::ZQIterHolder<Conf> it(GetConfs(pred));
  return it.AtEnd() ? nullptr : it.Target();
}

void ZQDefaultMCMol::DeleteAllConfs() {
  for (Conf* c : m_mc.conformers) delete c;
  m_mc.active.clear();
  m_mc.conformers.clear();
  m_mc.deletedCount = 0;
  m_mc.nextIndex = 0;
}

bool ZQDefaultMCMol::DeleteConf(Conf* conf) {
  if (!IsListed(conf)) return false;
  auto entry = std::find(m_mc.active.begin(), m_mc.active.end(), conf);
  if (entry != m_mc.active.end()) m_mc.active.erase(entry);
  if (!conf->IsDeleted()) {
    ++m_mc.deletedCount;
    conf->MarkDeleted();
  }
  return true;
}

bool ZQDefaultMCMol::PurgeConfs() {
  if (m_mc.deletedCount != 0) {
    std::vector<Conf*> kept;
    kept.reserve(m_mc.conformers.size() - m_mc.deletedCount);
    for (Conf* c : m_mc.conformers) {
      if (c->IsDeleted()) {
        // A conformer pushed more than once keeps further entries after
        // DeleteConf took its first one: none may outlive it.
        DropFromStack(c);
        delete c;
      } else {
        kept.push_back(c);
      }
    }
    m_mc.conformers.swap(kept);
    m_mc.deletedCount = 0;
  }
  m_mc.nextIndex = 0;
  for (Conf* c : m_mc.conformers) c->SetIdx(m_mc.nextIndex++);
  return true;
}

bool ZQDefaultMCMol::OrderConfs(const std::vector<Conf*>& order) {
  const unsigned limit = m_mc.nextIndex;
  // Slot per conformer index holding the listed conformer until it is
  // placed, so that entries that are not listed (or repeated) are ignored.
  ZQWorkArray<Conf*, 1000> table(limit);
  for (Conf* c : m_mc.conformers)
    if (c->GetIdx() < limit) table[c->GetIdx()] = c;
  std::vector<Conf*> placed;
  placed.reserve(m_mc.conformers.size());
  for (Conf* c : order) {
    if (c == nullptr || c->GetIdx() >= limit || table[c->GetIdx()] != c) continue;
    table[c->GetIdx()] = nullptr;
    placed.push_back(c);
  }
  for (Conf* c : m_mc.conformers)
    if (c->GetIdx() < limit && table[c->GetIdx()] == c) placed.push_back(c);
  // Conformers whose index lies outside the table (or shares one) are kept
  // rather than lost.
  for (Conf* c : m_mc.conformers)
    if (std::find(placed.begin(), placed.end(), c) == placed.end()) placed.push_back(c);
  m_mc.conformers.swap(placed);
  return true;
}

ZQSystem::ZQIterBase<Conf>* ZQDefaultMCMol::GetConfs(const ConfPredicate& pred) const {
  using PredIter = ZQSystem::ZQPredVectorPtrIter<ConfPredicate>;
  if (m_mc.deletedCount == 0) return new PredIter(pred, &m_mc.conformers);
  return new PredIter(ZQSystem::ZQAnd<Conf>(NotDeletedConf<float, 3>(), pred), &m_mc.conformers);
}

ZQSystem::ZQIterBase<Conf>* ZQDefaultMCMol::GetConfs() const {
  if (m_mc.deletedCount == 0) return new ZQSystem::ZQVectorPtrIter<Conf>(&m_mc.conformers);
  return new ZQSystem::ZQPredVectorPtrIter<ConfPredicate>(NotDeletedConf<float, 3>(),
                                                          &m_mc.conformers);
}

void ZQDefaultMCMol::ResetMol() {
  m_graph.Clear();
  ClearGenericData();
}

void ZQDefaultMCMol::ResetConfs() {
  m_mc.active.clear();
  DeleteAllConfs();
  SetActiveConf(NewConf());
}

}  // namespace ROVeza
