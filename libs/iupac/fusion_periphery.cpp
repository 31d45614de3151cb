/*
 * Classifies ring bonds with breadth-first searches that skip blocked bonds, then walks the
 * periphery along the bonds classified peripheral. KindOf blocks a bond and then the shortest
 * other path between its ends, which is the smallest ring through it, and searches once more. Walk
 * calls KindOf for every bond it weighs. The search marks, queue and blocked list are members
 * reused by each call.
 */
#include "iupac/fusion_periphery.h"

#include <algorithm>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/bond_walk.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

bool FusionPeriphery::IsBlocked(const ZQBondBase* bond) const {
  return std::find(blocked_.begin(), blocked_.end(), bond) != blocked_.end();
}

bool FusionPeriphery::ShortestPath(const ZQAtomBase* a, const ZQAtomBase* b, std::vector<const ZQBondBase*>* path) {
  // Marks carry their search number, so old marks need no clearing. On wrap-around all marks are
  // zeroed and numbering restarts at 1, since 0 means unreached.
  if (++search_ == 0) {
    std::fill(reachedIn_.begin(), reachedIn_.end(), 0u);
    search_ = 1;
  }
  auto reach = [this](const ZQAtomBase* atom, const ZQBondBase* through) {
    const unsigned index = atom->GetIdx();
    // New slots hold 0, which matches no search.
    if (index >= reachedIn_.size()) {
      reachedIn_.resize(index + 1, 0u);
      reachedBy_.resize(index + 1, nullptr);
    }
    if (reachedIn_[index] == search_) return false;
    reachedIn_[index] = search_;
    reachedBy_[index] = through;
    return true;
  };
  queue_.clear();
  queue_.push_back(a);
  reach(a, nullptr);
  bool found = false;
  for (std::size_t head = 0; head < queue_.size() && !found; ++head) {
    const ZQAtomBase* x = queue_[head];
    ROVeza::ZQForEachBondOfAtom(x, [&](ZQBondBase* bond) {
      if (found || IsBlocked(bond)) return;
      const ZQAtomBase* y = bond->OtherEnd(x);
      if (y == nullptr || !reach(y, bond)) return;
      if (y == b) {
        found = true;
        return;
      }
      queue_.push_back(y);
    });
  }
  if (!found || path == nullptr) return found;
  path->clear();
  // Following reachedBy_ back from b lists the path's bonds from b toward a.
  for (const ZQAtomBase* atom = b; atom != a;) {
    const ZQBondBase* bond = reachedBy_[atom->GetIdx()];
    path->push_back(bond);
    atom = bond->OtherEnd(atom);
  }
  return true;
}

FusionPeriphery::Side FusionPeriphery::KindOf(const ZQBondBase* bond) {
  const ZQAtomBase* a = bond->GetBeginAtom();
  const ZQAtomBase* b = bond->GetEndAtom();
  // In naphthalene the shared bond's ends stay joined through the second ring (kFusion), while an
  // outer bond's ends have no way out once their ring is blocked (kPeripheral).
  blocked_.assign(1, bond);
  std::vector<const ZQBondBase*> ring;
  Side side = Side::kNotInRing;
  if (ShortestPath(a, b, &ring)) {
    blocked_.insert(blocked_.end(), ring.begin(), ring.end());
    side = ShortestPath(a, b, nullptr) ? Side::kFusion : Side::kPeripheral;
  }
  blocked_.clear();
  return side;
}

bool FusionPeriphery::Walk(const ZQAtomBase* one, const ZQAtomBase* next, std::vector<ZQAtomBase*>& order) {
  order.clear();
  const ZQBondBase* first = one->FindBond(next);
  if (first == nullptr || KindOf(first) != Side::kPeripheral) return false;
  order.push_back(first->OtherEnd(next));
  order.push_back(first->OtherEnd(one));
  for (;;) {
    const ZQAtomBase* previous = order[order.size() - 2];
    const ZQAtomBase* here = order.back();
    ZQAtomBase* onward = nullptr;
    unsigned ways = 0;
    ROVeza::ZQForEachBondOfAtom(here, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(here);
      if (other == previous || KindOf(bond) != Side::kPeripheral) return;
      onward = other;
      ++ways;
    });
    // No way on, or several ways on (an atom with more than two peripheral bonds), fails the walk.
    if (ways != 1) break;
    if (onward == order.front()) return true;
    if (std::find(order.begin(), order.end(), onward) != order.end()) break;
    order.push_back(onward);
  }
  order.clear();
  return false;
}

}  // namespace ZQIUPAC
