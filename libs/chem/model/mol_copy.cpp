#include "chem/model/mol_copy.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/cumulated_stereo.h"
#include "chem/model/graph_handles.h"
#include "chem/model/object_walk.h"
#include "chem/model/property_tags.h"
#include "chem/model/work_array.h"

namespace ROVeza {

namespace {

// Maps and coordinate buffers stay on the stack up to about 4 KB.
constexpr std::size_t kSmallMap = 1022;
constexpr std::size_t kSmallCoords = 1020;

// A map by atom or bond index, all null when handed out. A map of the
// caller's is cleared whole; otherwise the thread's own map is lent, whose
// entries are all null between uses, so that a small subset of a large
// molecule costs in proportion to the subset: it clears only the entries it
// set. A copy inside a copy, finding the thread's map in use, gets a map of
// its own.
template <class T>
class SubsetMap {
 public:
  SubsetMap() = default;
  SubsetMap(const SubsetMap&) = delete;
  SubsetMap& operator=(const SubsetMap&) = delete;
  ~SubsetMap() {
    // Left early: the entries set are not known, so all are cleared.
    if (m_slot != nullptr) {
      std::fill(m_data, m_data + m_size, nullptr);
      m_slot->inUse = false;
    }
  }

  T** Use(T** callerMap, std::size_t n) {
    if (callerMap != nullptr) {
      std::fill(callerMap, callerMap + n, nullptr);
      return callerMap;
    }
    Slot& slot = ThreadSlot();
    if (slot.inUse || n == 0) {
      m_own.assign(n, nullptr);
      return m_own.data();
    }
    slot.inUse = true;
    if (slot.map.size() < n) slot.map.resize(n, nullptr);
    m_slot = &slot;
    m_data = slot.map.data();
    m_size = n;
    return m_data;
  }

  // Hands the thread's map back clear: the entries of the items the walk
  // lists, or all of them when others may have been set.
  template <class Walk>
  void Restore(Walk& walk, bool whole) {
    if (m_slot == nullptr) return;
    if (whole)
      std::fill(m_data, m_data + m_size, nullptr);
    else
      for (walk.ToFirst(); !walk.AtEnd(); ++walk) m_data[walk->GetIdx()] = nullptr;
    m_slot->inUse = false;
    m_slot = nullptr;
  }

 private:
  struct Slot {
    std::vector<T*> map;
    bool inUse = false;
  };
  static Slot& ThreadSlot() {
    thread_local Slot slot;
    return slot;
  }
  Slot* m_slot = nullptr;
  std::vector<T*> m_own;
  T** m_data = nullptr;
  std::size_t m_size = 0;
};

using AtomIter = ZQSystem::ZQIterBase<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterBase<ZQBondBase>;
using Conf = ZQMCMolBase::Conf;

// The atoms and bonds a subset copies, in the order it copies them.
struct Selection {
  std::vector<ZQAtomBase*> atoms;
  std::vector<ZQBondBase*> bonds;
};

Selection SelectByAtoms(const ZQMolBase& source,
                        const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred) {
  Selection sel;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(source.IterAtoms()); !a.AtEnd(); ++a)
    if (atomPred(*a)) sel.atoms.push_back(a.Target());
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(source.IterBonds()); !b.AtEnd(); ++b) {
    const ZQAtomBase* begin = b->GetBeginAtom();
    const ZQAtomBase* end = b->GetEndAtom();
    if (begin != nullptr && end != nullptr && atomPred(*begin) && atomPred(*end))
      sel.bonds.push_back(b.Target());
  }
  return sel;
}

Selection SelectByAtomsAndBonds(const ZQMolBase& source,
                                const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                                const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred) {
  Selection sel;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(source.IterAtoms()); !a.AtEnd(); ++a)
    if (atomPred(*a)) sel.atoms.push_back(a.Target());
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(source.IterBonds()); !b.AtEnd(); ++b)
    if (bondPred(*b)) sel.bonds.push_back(b.Target());
  return sel;
}

// The target atoms and bonds of the match and the molecule owning them;
// null when the match gives no usable molecule.
const ZQMolBase* SelectByMatch(const ZQMatchBase& match, Selection& sel) {
  if (match.AtomPairCount() == 0) return nullptr;
  ZQSystem::ZQIterHolder<ZQMatchPair<ZQAtomBase>> first(match.AtomPairs());
  if (first.AtEnd() || first->second == nullptr) return nullptr;
  const ZQMolBase* owner = first->second->OwnerMol();
  if (owner == nullptr || !owner->HasAtoms()) return nullptr;
  // Targets of another molecule have no place in maps indexed by the
  // owner's indices.
  for (ZQSystem::ZQIterHolder<ZQMatchPair<ZQAtomBase>> p(match.AtomPairs()); !p.AtEnd(); ++p)
    if (p->second != nullptr && p->second->OwnerMol() == owner) sel.atoms.push_back(p->second);
  for (ZQSystem::ZQIterHolder<ZQMatchPair<ZQBondBase>> p(match.BondPairs()); !p.AtEnd(); ++p)
    if (p->second != nullptr && p->second->OwnerMol() == owner) sel.bonds.push_back(p->second);
  return owner;
}

// What the kind-specific steps after the core need: the molecule the core
// copied from, the selection in its terms and maps indexed by its indices.
struct SubsetView {
  const ZQMolBase& source;
  const Selection& sel;
  ZQAtomBase** atomMap;
  ZQBondBase** bondMap;
  const unsigned* reverseMap;
};

// Runs the core on a selection of source, then post(view). When the
// destination is the source itself, works on a copy of the source of the
// same kind and hands the caller maps indexed by the original indices.
template <class Post>
bool RunSubset(ZQMolBase& dest, const ZQMolBase& source, Selection sel, bool adjustHCount,
               bool attachAtoms, ZQAtomBase** callerAtomMap, ZQBondBase** callerBondMap,
               bool wantReverse, Post post) {
  std::unique_ptr<ZQMolBase> copy;
  const ZQMolBase* from = &source;
  const unsigned originalAtomLimit = source.AtomIdxLimit();
  const unsigned originalBondLimit = source.BondIdxLimit();
  std::vector<unsigned> originalAtomIdx, originalBondIdx;  // by index in the copy
  if (&dest == &source) {
    copy.reset(static_cast<ZQMolBase*>(source.CreateCopy()));
    from = copy.get();
    // The copy lists the same atoms and bonds in the same order; pair them
    // by position.
    std::vector<ZQAtomBase*> atomInCopy(originalAtomLimit, nullptr);
    originalAtomIdx.assign(from->AtomIdxLimit(), 0);
    ZQSystem::ZQIterHolder<ZQAtomBase> oa(source.IterAtoms()), ca(from->IterAtoms());
    for (; !oa.AtEnd() && !ca.AtEnd(); ++oa, ++ca) {
      atomInCopy[oa->GetIdx()] = ca.Target();
      originalAtomIdx[ca->GetIdx()] = oa->GetIdx();
    }
    std::vector<ZQBondBase*> bondInCopy(originalBondLimit, nullptr);
    originalBondIdx.assign(from->BondIdxLimit(), 0);
    ZQSystem::ZQIterHolder<ZQBondBase> ob(source.IterBonds()), cb(from->IterBonds());
    for (; !ob.AtEnd() && !cb.AtEnd(); ++ob, ++cb) {
      bondInCopy[ob->GetIdx()] = cb.Target();
      originalBondIdx[cb->GetIdx()] = ob->GetIdx();
    }
    Selection translated;
    for (ZQAtomBase* a : sel.atoms)
      if (a->GetIdx() < originalAtomLimit && atomInCopy[a->GetIdx()] != nullptr)
        translated.atoms.push_back(atomInCopy[a->GetIdx()]);
    for (ZQBondBase* b : sel.bonds)
      if (b->GetIdx() < originalBondLimit && bondInCopy[b->GetIdx()] != nullptr)
        translated.bonds.push_back(bondInCopy[b->GetIdx()]);
    sel = std::move(translated);
  }

  const unsigned atomLimit = from->AtomIdxLimit();
  const unsigned bondLimit = from->BondIdxLimit();
  ZQWorkArray<ZQAtomBase*, kSmallMap> atomMap(atomLimit);
  ZQWorkArray<ZQBondBase*, kSmallMap> bondMap(bondLimit);
  ZQWorkArray<unsigned, kSmallMap> reverseMap(wantReverse ? atomLimit : 0u);
  ZQSubsetMolCore(dest, *from,
                  new ZQSystem::ZQPtrArrayIter<ZQAtomBase>(sel.atoms.data(),
                                                           static_cast<unsigned>(sel.atoms.size())),
                  new ZQSystem::ZQPtrArrayIter<ZQBondBase>(sel.bonds.data(),
                                                           static_cast<unsigned>(sel.bonds.size())),
                  adjustHCount, attachAtoms, atomMap.data(), bondMap.data(),
                  wantReverse ? reverseMap.data() : nullptr);
  post(SubsetView{*from, sel, atomMap.data(), bondMap.data(), reverseMap.data()});

  if (callerAtomMap != nullptr) {
    if (!copy) {
      std::copy(atomMap.data(), atomMap.data() + atomLimit, callerAtomMap);
    } else {
      std::fill(callerAtomMap, callerAtomMap + originalAtomLimit, nullptr);
      for (unsigned i = 0; i < atomLimit; ++i) callerAtomMap[originalAtomIdx[i]] = atomMap[i];
    }
  }
  if (callerBondMap != nullptr) {
    if (!copy) {
      std::copy(bondMap.data(), bondMap.data() + bondLimit, callerBondMap);
    } else {
      std::fill(callerBondMap, callerBondMap + originalBondLimit, nullptr);
      for (unsigned i = 0; i < bondLimit; ++i) callerBondMap[originalBondIdx[i]] = bondMap[i];
    }
  }
  return true;
}

void NoPostStep(const SubsetView&) {}

// Conformers of a multi-conformer subset: images of the source's second and
// later conformers are added, the first one's coordinates go to the
// destination's conformer 0, and the image of the active one is active.
void CopyConformers(ZQMCMolBase& dest, const SubsetView& view) {
  const auto& source = static_cast<const ZQMCMolBase&>(view.source);
  const unsigned sourceLimit = source.AtomIdxLimit();
  const unsigned destLimit = dest.AtomIdxLimit();
  const std::size_t selected = view.sel.atoms.size();
  ZQWorkArray<float, kSmallCoords> sourceCoords(std::size_t{sourceLimit} * 3u);
  ZQWorkArray<float, kSmallCoords> destCoords(std::size_t{destLimit} * 3u);
  // Destination atoms 0 .. selected - 1 are the images of the selection;
  // attachment atoms after them keep zero coordinates.
  auto fill = [&](const Conf& conf) {
    conf.GetCoords(sourceCoords.data());
    for (std::size_t i = 0; i < selected; ++i)
      std::copy(&sourceCoords[std::size_t{view.reverseMap[i]} * 3u],
                &sourceCoords[std::size_t{view.reverseMap[i]} * 3u] + 3, &destCoords[i * 3u]);
  };

  Conf* sourceActive = source.GetActiveConf();
  const Conf* first = nullptr;
  for (ZQSystem::ZQIterHolder<Conf> c(source.GetConfs()); !c.AtEnd(); ++c) {
    if (first == nullptr) {
      first = c.Target();
      continue;
    }
    fill(*c);
    Conf* image = dest.NewConf(destCoords.data());
    static_cast<ZQSystem::ZQBase&>(*image) = *c;
    image->SetTitle(std::string(c->GetTitle()));
    if (image->IsReaction() != c->IsReaction()) image->MarkReaction(c->IsReaction());
    image->SetDimension(c->GetDimension());
    if (c.Target() == sourceActive) dest.SetActiveConf(image);
  }
  if (first == nullptr) return;
  fill(*first);
  if (Conf* zero = dest.GetConf(ZQSystem::ZQHasIdx<Conf>(0))) zero->SetCoords(destCoords.data());
}

// Expressions of a query subset: every copied atom and every bond with both
// ends copied gets a clone of its source's expression.
void CopyExpressions(const SubsetView& view) {
  const unsigned atomLimit = view.source.AtomIdxLimit();
  ZQWorkArray<bool, kSmallMap * 4> selected(atomLimit);
  for (const ZQAtomBase* a : view.sel.atoms) {
    selected[a->GetIdx()] = true;
    const ZQExprBase* expr = static_cast<const ZQQAtomBase*>(a)->GetExpr();
    ZQAtomBase* image = view.atomMap[a->GetIdx()];
    if (expr != nullptr && image != nullptr) static_cast<ZQQAtomBase*>(image)->SetExpr(expr);
  }
  for (const ZQBondBase* b : view.sel.bonds) {
    ZQBondBase* image = view.bondMap[b->GetIdx()];
    if (image == nullptr || !selected[b->GetBeginIdx()] || !selected[b->GetEndIdx()]) continue;
    const ZQExprBase* expr = static_cast<const ZQQBondBase*>(b)->GetExpr();
    if (expr != nullptr) static_cast<ZQQBondBase*>(image)->SetExpr(expr);
  }
}

// The treatment of one copied end x of a cut bond; true when it counts.
bool TreatCutEnd(ZQMolBase& dest, const ZQBondBase& bond, const ZQAtomBase& end, ZQAtomBase* image,
                 bool adjustHCount, unsigned counter, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  if (image->GetAtomicNumber() == 0) return false;
  if (adjustHCount) {
    image->SetImplicitHCount(bond.GetOrder() + image->GetImplicitHCount());
    return true;
  }
  ZQAtomBase* attachment = dest.NewAtom(0u);
  attachment->SetMapNumber(counter);
  if (const ZQAtomBase* other = bond.OtherEnd(&end))
    if (atomMap[other->GetIdx()] == nullptr) atomMap[other->GetIdx()] = attachment;
  bondMap[bond.GetIdx()] = dest.NewBond(image, attachment, bond.GetOrder());
  return true;
}

}  // namespace

ZQMolBase& ZQMolBase::operator=(const ZQMolBase& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void ZQCopyMolData(ZQMolBase& dest, const ZQMolBase& source) {
  if (&dest == &source) return;
  static_cast<ZQSystem::ZQBase&>(dest) = source;
  dest.SetTitle(std::string(source.GetTitle()));
  if (dest.IsReaction() != source.IsReaction()) dest.MarkReaction(source.IsReaction());
  dest.SetDimension(source.GetDimension());
}

namespace {

// The subset core. The cut bonds are cutBonds, in that order, when given,
// and otherwise found by a walk over all the source's bonds; with a list,
// the maps lent by the thread are handed back clear entry by entry, so the
// work grows with the subset alone.
bool SubsetCore(ZQMolBase& dest, const ZQMolBase& source, AtomIter* atoms, BondIter* bonds,
                const std::vector<ZQBondBase*>* cutBonds, bool adjustHCount, bool attachAtoms,
                ZQAtomBase** atomMap, ZQBondBase** bondMap, unsigned* reverseMap) {
  ZQSystem::ZQIterHolder<ZQAtomBase> atomWalk(atoms);
  ZQSystem::ZQIterHolder<ZQBondBase> bondWalk(bonds);
  const unsigned atomLimit = source.AtomIdxLimit();
  const unsigned bondLimit = source.BondIdxLimit();

  // 1. Empty destination with the source's molecule-level data.
  dest.Clear();
  ZQCopyMolData(dest, source);

  // 2. Atoms, in iterator order.
  SubsetMap<ZQAtomBase> ownAtomMap;
  atomMap = ownAtomMap.Use(atomMap, atomLimit);
  for (atomWalk.ToFirst(); !atomWalk.AtEnd(); ++atomWalk)
    atomMap[atomWalk->GetIdx()] = dest.NewAtom(*atomWalk);

  // 3. Bonds with both ends copied, still without ends.
  SubsetMap<ZQBondBase> ownBondMap;
  bondMap = ownBondMap.Use(bondMap, bondLimit);
  for (bondWalk.ToFirst(); !bondWalk.AtEnd(); ++bondWalk) {
    const ZQAtomBase* begin = bondWalk->GetBeginAtom();
    const ZQAtomBase* end = bondWalk->GetEndAtom();
    if (begin == nullptr || end == nullptr || atomMap[begin->GetIdx()] == nullptr ||
        atomMap[end->GetIdx()] == nullptr)
      continue;
    ZQBondBase* image = dest.NewBond(nullptr, nullptr, 0);
    bondMap[bondWalk->GetIdx()] = image;
    image->CopyFrom(*bondWalk);
  }

  // 4. Ends, in each source atom's bond order.
  for (atomWalk.ToFirst(); !atomWalk.AtEnd(); ++atomWalk)
    ZQConnectBondImages(*atomWalk, atomMap[atomWalk->GetIdx()], bondMap, bondLimit);

  // 5. Coordinates.
  {
    const unsigned destLimit = dest.AtomIdxLimit();
    ZQWorkArray<float, kSmallCoords> to(std::size_t{destLimit} * 3u);
    for (atomWalk.ToFirst(); !atomWalk.AtEnd(); ++atomWalk) {
      const std::size_t d = std::size_t{atomMap[atomWalk->GetIdx()]->GetIdx()} * 3u;
      source.GetCoords(atomWalk.Target(), &to[d]);
    }
    if (destLimit != 0) dest.SetCoords(to.data());
  }

  // 6, 7. Cut bonds: implicit hydrogens or numbered attachment atoms.
  if (adjustHCount || attachAtoms) {
    unsigned counter = 1;
    auto treatCut = [&](const ZQBondBase& b) {
      if (bondMap[b.GetIdx()] != nullptr) return;
      const ZQAtomBase* ends[2] = {b.GetBeginAtom(), b.GetEndAtom()};
      for (const ZQAtomBase* end : ends) {
        if (end == nullptr) continue;
        ZQAtomBase* image = atomMap[end->GetIdx()];
        if (image != nullptr &&
            TreatCutEnd(dest, b, *end, image, adjustHCount, counter, atomMap, bondMap))
          ++counter;
      }
    };
    if (cutBonds != nullptr)
      for (const ZQBondBase* b : *cutBonds) treatCut(*b);
    else
      for (ZQSystem::ZQIterHolder<ZQBondBase> b(source.IterBonds()); !b.AtEnd(); ++b) treatCut(*b);
  }

  // 8. Tetrahedral stereo for the copied neighbours.
  std::vector<ZQAtomBase*> sourceNbrs, imageNbrs;
  for (atomWalk.ToFirst(); !atomWalk.AtEnd(); ++atomWalk) {
    const ZQAtomBase* atom = atomWalk.Target();
    if (!atom->HasStereoSpecified(ZQTagAnyStereo)) continue;
    ZQAtomBase* image = atomMap[atom->GetIdx()];
    sourceNbrs.clear();
    imageNbrs.clear();
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n) {
      if (ZQAtomBase* nImage = atomMap[n->GetIdx()]) {
        sourceNbrs.push_back(n.Target());
        imageNbrs.push_back(nImage);
      }
    }
    const unsigned value =
        sourceNbrs.size() < 3 ? 0u : atom->GetStereo(sourceNbrs, ZQTagAtomStereo);
    if (value == 0)
      image->DeleteData(ZQTagAtomStereo);
    else
      image->SetStereo(imageNbrs, ZQTagAtomStereo, value);
  }

  // 9. Double-bond stereo for one copied reference at each end.
  for (bondWalk.ToFirst(); !bondWalk.AtEnd(); ++bondWalk) {
    const ZQBondBase* bond = bondWalk.Target();
    ZQBondBase* image = bondMap[bond->GetIdx()];
    if (image == nullptr || !bond->HasStereoSpecified(ZQTagAnyStereo)) continue;
    // The references are neighbours of the bond's ends, or of the end
    // atoms of the cumulated chain whose middle bond it is.
    const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*bond);
    auto firstCopiedNbr = [&](const ZQAtomBase* atom, const ZQAtomBase* other) -> ZQAtomBase* {
      if (atom == nullptr) return nullptr;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n)
        if (n.Target() != other && atomMap[n->GetIdx()] != nullptr) return n.Target();
      return nullptr;
    };
    ZQAtomBase* beginRef = firstCopiedNbr(ends.begin, ends.beginInner);
    ZQAtomBase* endRef = firstCopiedNbr(ends.end, ends.endInner);
    const unsigned value = beginRef != nullptr && endRef != nullptr
                               ? bond->GetStereo({beginRef, endRef}, ZQTagBondStereo)
                               : 0u;
    if (value == 0)
      image->DeleteData(ZQTagBondStereo);
    else
      image->SetStereo({atomMap[beginRef->GetIdx()], atomMap[endRef->GetIdx()]}, ZQTagBondStereo,
                       value);
  }

  // 10. Reverse map.
  if (reverseMap != nullptr)
    for (atomWalk.ToFirst(); !atomWalk.AtEnd(); ++atomWalk)
      reverseMap[atomMap[atomWalk->GetIdx()]->GetIdx()] = atomWalk->GetIdx();

  // 11.
  dest.ClearFlags();
  // Cut bonds may have added entries outside the subset: those of a list
  // are known, the others are not.
  if (cutBonds != nullptr && (adjustHCount || attachAtoms)) {
    for (const ZQBondBase* b : *cutBonds) {
      bondMap[b->GetIdx()] = nullptr;
      if (const ZQAtomBase* begin = b->GetBeginAtom()) atomMap[begin->GetIdx()] = nullptr;
      if (const ZQAtomBase* end = b->GetEndAtom()) atomMap[end->GetIdx()] = nullptr;
    }
  }
  const bool whole = cutBonds == nullptr && (adjustHCount || attachAtoms);
  ownAtomMap.Restore(atomWalk, whole);
  ownBondMap.Restore(bondWalk, whole);
  return true;
}

}  // namespace

bool ZQSubsetMolCore(ZQMolBase& dest, const ZQMolBase& source, AtomIter* atoms, BondIter* bonds,
                     bool adjustHCount, bool attachAtoms, ZQAtomBase** atomMap,
                     ZQBondBase** bondMap, unsigned* reverseMap) {
  return SubsetCore(dest, source, atoms, bonds, nullptr, adjustHCount, attachAtoms, atomMap,
                    bondMap, reverseMap);
}

bool ZQSubsetMolOfLists(ZQMolBase& dest, const ZQMolBase& source,
                        const std::vector<ZQAtomBase*>& atoms,
                        const std::vector<ZQBondBase*>& bonds,
                        const std::vector<ZQBondBase*>& cutBonds, bool adjustHCount,
                        bool attachAtoms) {
  // The iterators only read the lists.
  return SubsetCore(dest, source,
                    new ZQSystem::ZQPtrArrayIter<ZQAtomBase>(
                        const_cast<ZQAtomBase**>(atoms.data()), static_cast<unsigned>(atoms.size())),
                    new ZQSystem::ZQPtrArrayIter<ZQBondBase>(
                        const_cast<ZQBondBase**>(bonds.data()), static_cast<unsigned>(bonds.size())),
                    &cutBonds, adjustHCount, attachAtoms, nullptr, nullptr, nullptr);
}

bool ZQSubsetMol(ZQMolBase& dest, const ZQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred, bool adjustHCount,
                 bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  return RunSubset(dest, source, SelectByAtoms(source, atomPred), adjustHCount, attachAtoms,
                   atomMap, bondMap, false, NoPostStep);
}

bool ZQSubsetMol(ZQMolBase& dest, const ZQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                 const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred, bool adjustHCount,
                 bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  return RunSubset(dest, source, SelectByAtomsAndBonds(source, atomPred, bondPred), adjustHCount,
                   attachAtoms, atomMap, bondMap, false, NoPostStep);
}

bool ZQSubsetMol(ZQMolBase& dest, const ZQMatchBase& match, bool adjustHCount, bool attachAtoms,
                 ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  Selection sel;
  const ZQMolBase* source = SelectByMatch(match, sel);
  if (source == nullptr) return false;
  return RunSubset(dest, *source, std::move(sel), adjustHCount, attachAtoms, atomMap, bondMap,
                   false, NoPostStep);
}

bool ZQSubsetMol(ZQMCMolBase& dest, const ZQMCMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred, bool adjustHCount,
                 bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  return RunSubset(dest, source, SelectByAtoms(source, atomPred), adjustHCount, attachAtoms,
                   atomMap, bondMap, true,
                   [&dest](const SubsetView& view) { CopyConformers(dest, view); });
}

bool ZQSubsetMol(ZQMCMolBase& dest, const ZQMCMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                 const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred, bool adjustHCount,
                 bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  return RunSubset(dest, source, SelectByAtomsAndBonds(source, atomPred, bondPred), adjustHCount,
                   attachAtoms, atomMap, bondMap, true,
                   [&dest](const SubsetView& view) { CopyConformers(dest, view); });
}

bool ZQSubsetMol(ZQMCMolBase& dest, const ZQMCMolBase& source, const ZQMatchBase& match,
                 bool adjustHCount, bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  Selection sel;
  // The match must lie in the source: the maps are indexed by its atoms.
  if (SelectByMatch(match, sel) != &source) return false;
  return RunSubset(dest, source, std::move(sel), adjustHCount, attachAtoms, atomMap, bondMap, true,
                   [&dest](const SubsetView& view) { CopyConformers(dest, view); });
}

bool ZQSubsetMol(ZQQMolBase& dest, const ZQQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred, bool adjustHCount,
                 bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  return RunSubset(dest, source, SelectByAtoms(source, atomPred), adjustHCount, attachAtoms,
                   atomMap, bondMap, false, CopyExpressions);
}

bool ZQSubsetMol(ZQQMolBase& dest, const ZQQMolBase& source,
                 const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& atomPred,
                 const ZQSystem::ZQUnaryPredicate<ZQBondBase>& bondPred, bool adjustHCount,
                 bool attachAtoms, ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  return RunSubset(dest, source, SelectByAtomsAndBonds(source, atomPred, bondPred), adjustHCount,
                   attachAtoms, atomMap, bondMap, false, CopyExpressions);
}

bool ZQAppendMolCore(ZQMolBase& dest, const ZQMolBase& source, const char* separator,
                     ZQAtomBase** atomMap, ZQBondBase** bondMap) {
  const unsigned atomLimit = source.AtomIdxLimit();
  const unsigned bondLimit = source.BondIdxLimit();
  std::vector<ZQAtomBase*> ownAtomMap(atomMap != nullptr ? 0u : atomLimit, nullptr);
  std::vector<ZQBondBase*> ownBondMap(bondMap != nullptr ? 0u : bondLimit, nullptr);
  if (atomMap == nullptr) atomMap = ownAtomMap.data();
  if (bondMap == nullptr) bondMap = ownBondMap.data();
  std::fill(atomMap, atomMap + atomLimit, nullptr);
  std::fill(bondMap, bondMap + bondLimit, nullptr);

  dest.AppendData(source);
  dest.SetEnergy(dest.GetEnergy() + source.GetEnergy());
  if (separator != nullptr) {
    std::string title = dest.GetTitle();
    title += separator;
    title += source.GetTitle();
    dest.SetTitle(title);
  }
  unsigned kept = 0;
  for (unsigned bit = 0; bit < 32; ++bit)
    if (dest.TestFlags(1u << bit) && source.TestFlags(1u << bit)) kept |= 1u << bit;
  dest.ClearFlags();

  // Collected first, so that appending a molecule to itself copies only
  // what it held before.
  std::vector<ZQAtomBase*> atoms;
  std::vector<ZQBondBase*> bonds;
  atoms.reserve(source.AtomCount());
  bonds.reserve(source.BondCount());
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(source.IterAtoms()); !a.AtEnd(); ++a)
    atoms.push_back(a.Target());
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(source.IterBonds()); !b.AtEnd(); ++b)
    bonds.push_back(b.Target());

  for (const ZQAtomBase* a : atoms) {
    ZQAtomBase* image = dest.NewAtom(a->GetAtomicNumber());
    image->CopyFrom(*a);
    atomMap[a->GetIdx()] = image;
  }
  for (const ZQAtomBase* a : atoms) {
    float xyz[3];
    source.GetCoords(a, xyz);
    dest.SetCoords(atomMap[a->GetIdx()], xyz);
  }
  for (const ZQBondBase* b : bonds) {
    ZQBondBase* image = dest.NewBond(nullptr, nullptr, 0);
    bondMap[b->GetIdx()] = image;
    image->CopyFrom(*b);
  }
  for (const ZQAtomBase* a : atoms) ZQConnectBondImages(*a, atomMap[a->GetIdx()], bondMap, bondLimit);
  dest.SetFlags(kept, true);
  return true;
}

bool ZQAppendMol(ZQMolBase& dest, const ZQMolBase& source, ZQAtomBase** atomMap,
                 ZQBondBase** bondMap) {
  return ZQAppendMolCore(dest, source, "_", atomMap, bondMap);
}

ZQMolBase& operator+=(ZQMolBase& dest, const ZQMolBase& source) {
  ZQAppendMolCore(dest, source, "_", nullptr, nullptr);
  return dest;
}

void ZQAppendQMol(ZQQMolBase& dest, const ZQQMolBase& source) {
  const unsigned atomLimit = source.AtomIdxLimit();
  const unsigned bondLimit = source.BondIdxLimit();
  std::vector<ZQAtomBase*> atomMap(atomLimit, nullptr);
  std::vector<ZQBondBase*> bondMap(bondLimit, nullptr);
  ZQAppendMolCore(dest, source, "_", atomMap.data(), bondMap.data());
  // Limits taken before the append: a query appended to itself has new
  // atoms and bonds beyond them, which are images, not sources.
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(source.IterQAtoms()); !a.AtEnd(); ++a) {
    if (a->GetIdx() >= atomLimit || atomMap[a->GetIdx()] == nullptr) continue;
    if (const ZQExprBase* expr = a->GetExpr())
      static_cast<ZQQAtomBase*>(atomMap[a->GetIdx()])->SetExpr(expr);
  }
  for (ZQSystem::ZQIterHolder<ZQQBondBase> b(source.IterQBonds()); !b.AtEnd(); ++b) {
    if (b->GetIdx() >= bondLimit || bondMap[b->GetIdx()] == nullptr) continue;
    if (const ZQExprBase* expr = b->GetExpr())
      static_cast<ZQQBondBase*>(bondMap[b->GetIdx()])->SetExpr(expr);
  }
}

ZQQMol& operator+=(ZQQMol& dest, const ZQQMol& source) {
  ZQAppendQMol(*dest, *source);
  return dest;
}

ZQQMol& operator+=(ZQQMol& dest, const ZQQMolBase& source) {
  ZQAppendQMol(*dest, source);
  return dest;
}

}  // namespace ROVeza
