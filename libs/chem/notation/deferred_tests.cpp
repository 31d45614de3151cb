/*
 * Evaluates the parts of a substructure match that can only be checked once a whole atom map
 * exists: atom and bond stereo, component groups and terminal atoms. atomMap and bondMap are
 * indexed by query atom or bond index and hold the target object, or null when it is unmapped.
 * Query expression trees are walked by EvalTree, a stack-based post-order evaluator over
 * three-valued logic. Its leaf callback handles stereo or terminal-atom leaves here and hands
 * every other leaf to ZQEvalExpr on the mapped target. The Check functions loop over the query
 * objects and stop at the first failing one.
 */
#include "chem/notation/deferred_tests.h"

#include <cmath>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/model/query_mol.h"
#include "chem/model/work_array.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQSystem::ZQIterHolder;

namespace {

// The kind is tested before the cast, so a node of any other kind comes back null and EvalTree
// treats it as a leaf.
const ZQBinaryExpr* AsBinary(const ZQExprBase* e) {
  return (e->Kind() == ZQKindAnd || e->Kind() == ZQKindOr) ? dynamic_cast<const ZQBinaryExpr*>(e) : nullptr;
}
const ZQNotExpr* AsNot(const ZQExprBase* e) {
  return e->Kind() == ZQKindNot ? dynamic_cast<const ZQNotExpr*>(e) : nullptr;
}
const ZQStereoExpr* AsStereo(const ZQExprBase* e) {
  return e->Kind() == ZQKindStereo ? dynamic_cast<const ZQStereoExpr*>(e) : nullptr;
}

ZQTriValue Combine(const ZQExprBase* e, ZQTriValue left, ZQTriValue right) {
  return e->Kind() == ZQKindAnd ? ZQTriAnd(left, right) : ZQTriOr(left, right);
}

// An unmapped query atom passes. A mapped one fails when its target stores no atom stereo;
// otherwise the target's stereo, read against the images of the query neighbours in query order,
// is compared with v.
ZQTriValue AtomStereoLeaf(int v, const ZQAtomBase* q, ZQAtomBase* const* atomMap) {
  ZQAtomBase* t = atomMap[q->GetIdx()];
  if (t == nullptr) return ZQTriTrue;
  if (!t->HasStereoSpecified(ZQTagAtomStereo)) return ZQTriFalse;
  std::vector<ZQAtomBase*> refs;
  bool incomplete = false;
  bool swap = false;
  for (ZQIterHolder<ZQAtomBase> n(q->IterNbrs()); !n.AtEnd(); ++n) {
    ZQAtomBase* image = atomMap[n->GetIdx()];
    if (image != nullptr) {
      refs.push_back(image);
    } else if (!incomplete) {
      incomplete = true;
      // Only the first unmapped neighbour counts. It flips the comparison when it sits at position
      // 0 or 2, because moving it from there to the end of four takes an odd number of swaps (3 or
      // 1).
      if (refs.size() == 0 || refs.size() == 2) swap = true;
    }
  }
  // With a neighbour unmapped and fewer than three images left, there is nothing to compare, so
  // the leaf passes.
  if (incomplete && refs.size() < 3) return ZQTriTrue;
  // Reached only when the query atom has exactly two neighbours, both mapped. A target hydrogen
  // outside them is put between the two, giving the three references GetStereo needs.
  if (refs.size() == 2) {
    for (ZQIterHolder<ZQAtomBase> n(t->IterNbrs()); !n.AtEnd(); ++n) {
      if (n->IsElementH() && n.Target() != refs[0] && n.Target() != refs[1]) {
        refs.insert(refs.begin() + 1, n.Target());
        break;
      }
    }
  }
  if (refs.size() < 3) return ZQTriTrue;
  const unsigned s = t->GetStereo(refs, ZQTagAtomStereo);
  const bool same = s == static_cast<unsigned>(v);
  return (same != swap) ? ZQTriTrue : ZQTriFalse;
}

// Reference atoms come from ZQStereoReference on each query end. A missing reference fails the
// leaf, while a reference that is unmapped passes it. c ends as 3 (cis), 4 (trans) or 0
// (undecided).
ZQTriValue BondStereoLeaf(int v, const ZQBondBase* k, ZQAtomBase* const* atomMap, ZQBondBase* const* bondMap) {
  ZQBondBase* tb = bondMap[k->GetIdx()];
  if (tb == nullptr) return ZQTriTrue;
  const ZQAtomBase* qb = k->GetBeginAtom();
  const ZQAtomBase* qe = k->GetEndAtom();
  const ZQAtomBase* q1 = ZQStereoReference(qb, qe);
  const ZQAtomBase* q2 = ZQStereoReference(qe, qb);
  if (q1 == nullptr || q2 == nullptr) return ZQTriFalse;
  ZQAtomBase* r1 = atomMap[q1->GetIdx()];
  ZQAtomBase* r2 = atomMap[q2->GetIdx()];
  if (r1 == nullptr || r2 == nullptr) return ZQTriTrue;
  unsigned c = 0;
  const ZQMolBase* mol = tb->OwnerMol();
  // Stored stereo wins. Without it, a molecule of dimension 0 or 1 is judged from ring topology
  // and any other from the torsion of its coordinates.
  if (tb->HasStereoSpecified(ZQTagAnyStereo)) {
    c = tb->GetStereo({r1, r2}, ZQTagBondStereo);
  } else if (mol == nullptr || mol->GetDimension() == 0 || mol->GetDimension() == 1) {
    c = ZQRingPathCisTrans(tb, r1, r2);
  } else {
    float p[4][3];
    mol->GetCoords(r1, p[0]);
    mol->GetCoords(tb->GetBeginAtom(), p[1]);
    mol->GetCoords(tb->GetEndAtom(), p[2]);
    mol->GetCoords(r2, p[3]);
    const double angle = ZQUnsignedTorsionOfPoints(p[0], p[1], p[2], p[3]);
    // Below 30 degrees is cis, above 150 is trans, and anything in between leaves c at 0.
    if (angle < 0.5235987755982989)
      c = 3;
    else if (angle > 2.617993877991495)
      c = 4;
  }
  // Besides an exact match, v 7 passes only on cis (3) and v 8 only on trans (4).
  if (c == static_cast<unsigned>(v)) return ZQTriTrue;
  if (v == 7) return c == 3 ? ZQTriTrue : ZQTriFalse;
  if (v == 8) return c == 4 ? ZQTriTrue : ZQTriFalse;
  return ZQTriFalse;
}

// Post-order evaluation of a tree without recursion: leaves through leaf(),
// And/Or combined, Not negated.
template <class Leaf>
ZQTriValue EvalTree(const ZQExprBase* root, Leaf leaf) {
  // The stage field tracks an And/Or node: 0 means no child has been pushed, 1 means the left
  // child is running, 2 means the right child is running. The left field keeps the left result
  // while the right child runs.
  struct Frame {
    const ZQExprBase* e;
    int stage;
    ZQTriValue left;
  };
  std::vector<Frame> stack;
  stack.push_back({root, 0, ZQTriUnknown});
  ZQTriValue result = ZQTriUnknown;
  while (!stack.empty()) {
    // This reference is only valid until the next push_back can reallocate the stack. That is why
    // each branch updates f before pushing and then continues.
    Frame& f = stack.back();
    if (const ZQBinaryExpr* b = AsBinary(f.e)) {
      if (f.stage == 0) {
        f.stage = 1;
        stack.push_back({b->Left(), 0, ZQTriUnknown});
        continue;
      }
      if (f.stage == 1) {
        f.left = result;
        f.stage = 2;
        stack.push_back({b->Right(), 0, ZQTriUnknown});
        continue;
      }
      result = Combine(f.e, f.left, result);
      stack.pop_back();
    } else if (const ZQNotExpr* n = AsNot(f.e)) {
      if (f.stage == 0) {
        f.stage = 1;
        stack.push_back({n->Child(), 0, ZQTriUnknown});
        continue;
      }
      result = ZQTriNot(result);
      stack.pop_back();
    } else {
      // The result field carries the value of the last finished subtree up to its parent frame.
      result = leaf(f.e);
      stack.pop_back();
    }
  }
  return result;
}

}  // namespace

ZQTriValue ZQEvalAtomStereoExpr(const ZQExprBase* expr, const ZQAtomBase* query, ZQAtomBase* const* atomMap) {
  if (expr == nullptr) return ZQTriUnknown;
  return EvalTree(expr, [&](const ZQExprBase* e) {
    if (const ZQStereoExpr* s = AsStereo(e)) return AtomStereoLeaf(s->Value(), query, atomMap);
    ZQAtomBase* image = atomMap[query->GetIdx()];
    return image != nullptr ? ZQEvalExpr(e, image) : ZQTriUnknown;
  });
}

// Every mapped stereo atom must give exactly True; Unknown fails here too. ZQCheckCisTrans, by
// contrast, rejects only on False.
bool ZQCheckAtomStereo(const std::vector<ZQAtomBase*>& stereoAtoms, ZQAtomBase* const* atomMap) {
  for (const ZQAtomBase* q : stereoAtoms) {
    if (atomMap[q->GetIdx()] == nullptr) continue;
    const auto* qq = dynamic_cast<const ZQQBase*>(q);
    if (qq == nullptr) continue;
    if (ZQEvalAtomStereoExpr(qq->GetExpr(), q, atomMap) != ZQTriTrue) return false;
  }
  return true;
}

ZQTriValue ZQEvalBondStereoExpr(const ZQExprBase* expr, const ZQBondBase* query, ZQAtomBase* const* atomMap,
                                ZQBondBase* const* bondMap) {
  if (expr == nullptr) return ZQTriUnknown;
  return EvalTree(expr, [&](const ZQExprBase* e) {
    if (const ZQStereoExpr* s = AsStereo(e)) return BondStereoLeaf(s->Value(), query, atomMap, bondMap);
    ZQBondBase* image = bondMap[query->GetIdx()];
    return image != nullptr ? ZQEvalExpr(e, image) : ZQTriUnknown;
  });
}

bool ZQCheckCisTrans(const std::vector<ZQBondBase*>& stereoBonds, ZQAtomBase* const* atomMap,
                     ZQBondBase* const* bondMap) {
  for (const ZQBondBase* k : stereoBonds) {
    const auto* qk = dynamic_cast<const ZQQBase*>(k);
    if (qk == nullptr) continue;
    if (ZQEvalBondStereoExpr(qk->GetExpr(), k, atomMap, bondMap) == ZQTriFalse) return false;
  }
  return true;
}

// Searches depth-first for the shortest path of ring bonds between the two ends of the bond, not
// using the bond itself. It returns cis (3) when both or neither of the reference atoms lie on
// that path, trans (4) when only one does, and 0 when there is no path or an atom is outside
// rings.
unsigned ZQRingPathCisTrans(const ZQBondBase* bond, const ZQAtomBase* r1, const ZQAtomBase* r2) {
  if (!bond->IsInRing() || !r1->IsInRing() || !r2->IsInRing()) return 0;
  const ZQMolBase* mol = bond->OwnerMol();
  if (mol == nullptr) return 0;
  constexpr unsigned kMaxAtoms = 7;
  std::vector<unsigned char> visited(mol->BondIdxLimit(), 0);
  visited[bond->GetIdx()] = 1;
  const ZQAtomBase* start = bond->GetBeginAtom();
  const ZQAtomBase* goal = bond->GetEndAtom();
  // Depth-first search with an explicit stack of bond lists, bounded by 7
  // path atoms; the first of the shortest paths found is kept.
  struct Frame {
    const ZQAtomBase* atom;
    std::vector<ZQBondBase*> bonds;
    std::size_t next;
    ZQBondBase* via;
  };
  std::vector<const ZQAtomBase*> best;
  std::vector<Frame> path;
  auto push = [&](const ZQAtomBase* atom, ZQBondBase* via) {
    Frame f{atom, {}, 0, via};
    for (ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b) f.bonds.push_back(b.Target());
    path.push_back(std::move(f));
  };
  push(start, nullptr);
  while (!path.empty()) {
    Frame& f = path.back();
    // Paths stay at most 7 atoms long until one is found. After that, only paths strictly shorter
    // than the best can continue: with a best of 6 atoms, a path is cut at 5.
    const std::size_t limit = best.empty() ? kMaxAtoms : best.size() - 1;
    if (f.next >= f.bonds.size() || path.size() >= limit) {
      // The bond is released on backtracking, so other branches may walk through it.
      if (f.via != nullptr) visited[f.via->GetIdx()] = 0;
      path.pop_back();
      continue;
    }
    ZQBondBase* b = f.bonds[f.next++];
    if (!b->IsInRing() || visited[b->GetIdx()]) continue;
    const ZQAtomBase* y = b->OtherEnd(f.atom);
    if (y == goal) {
      if (best.empty() || path.size() + 1 < best.size()) {
        best.clear();
        for (const Frame& p : path) best.push_back(p.atom);
        best.push_back(goal);
      }
      continue;
    }
    bool onPath = false;
    for (const Frame& p : path) onPath = onPath || p.atom == y;
    if (onPath) continue;
    visited[b->GetIdx()] = 1;
    push(y, b);
  }
  if (best.empty()) return 0;
  bool on1 = false;
  bool on2 = false;
  for (const ZQAtomBase* a : best) {
    on1 = on1 || a == r1;
    on2 = on2 || a == r2;
  }
  return on1 == on2 ? 3u : 4u;
}

// Fails when queryAtomIdx has no group. Otherwise every mapped query atom of the same group must
// have the same label as target, and every mapped query atom of another group must have a
// different label.
bool ZQCheckComponentGroups(const ZQAtomBase* target, unsigned queryAtomIdx, const ZQComponentGroups& groups,
                            ZQAtomBase* const* atomMap, const int* labels) {
  const std::pair<unsigned, unsigned>* own = nullptr;
  for (const auto& g : groups)
    if (g.first == queryAtomIdx) {
      own = &g;
      break;
    }
  if (own == nullptr) return false;
  const unsigned group = own->second;
  const int label = labels[target->GetIdx()];
  for (const auto& [idx, h] : groups) {
    const ZQAtomBase* image = atomMap[idx];
    if (image == nullptr) continue;
    const bool same = labels[image->GetIdx()] == label;
    if (h == group && !same) return false;
    if (h != group && same) return false;
  }
  return true;
}

ZQTriValue ZQEvalTerminalExpr(const ZQExprBase* expr, const ZQAtomBase* query, ZQAtomBase* const* atomMap,
                              std::vector<bool>& claimed) {
  if (expr == nullptr) return ZQTriUnknown;
  return EvalTree(expr, [&](const ZQExprBase* e) {
    ZQAtomBase* t = atomMap[query->GetIdx()];
    // A terminal leaf claims the first unclaimed neighbour of the target whose element it allows,
    // and yields Unknown so that it never decides And/Or by itself. It is False when no neighbour
    // is free.
    if (e->Kind() == ZQKindTerminalAtom) {
      const auto* term = dynamic_cast<const ZQTerminalAtomExpr*>(e);
      if (term == nullptr || t == nullptr) return ZQTriUnknown;
      for (ZQIterHolder<ZQBondBase> b(t->IterBonds()); !b.AtEnd(); ++b) {
        const ZQAtomBase* y = b->OtherEnd(t);
        const unsigned idx = y->GetIdx();
        // An index past the end of the vector counts as unclaimed.
        if (idx < claimed.size() && claimed[idx]) continue;
        if (term->Allows(y->GetAtomicNumber())) {
          if (idx >= claimed.size()) claimed.resize(idx + 1, false);
          claimed[idx] = true;
          return ZQTriUnknown;
        }
      }
      return ZQTriFalse;
    }
    return t != nullptr ? ZQEvalExpr(e, t) : ZQTriUnknown;
  });
}

bool ZQCheckTerminalAtoms(const std::vector<ZQAtomBase*>& terminalAtoms, ZQAtomBase* const* atomMap,
                          const ZQMolBase& query) {
  // Every mapped target atom is claimed first, so terminal leaves can only take atoms outside the
  // match. The claims are shared across the loop, so earlier terminal atoms take neighbours before
  // later ones.
  std::vector<bool> claimed;
  for (ZQIterHolder<ZQAtomBase> a(query.IterAtoms()); !a.AtEnd(); ++a) {
    const ZQAtomBase* image = atomMap[a->GetIdx()];
    if (image == nullptr) continue;
    if (image->GetIdx() >= claimed.size()) claimed.resize(image->GetIdx() + 1, false);
    claimed[image->GetIdx()] = true;
  }
  for (const ZQAtomBase* q : terminalAtoms) {
    const auto* qq = dynamic_cast<const ZQQBase*>(q);
    if (qq == nullptr) continue;
    if (ZQEvalTerminalExpr(qq->GetExpr(), q, atomMap, claimed) == ZQTriFalse) return false;
  }
  return true;
}

}  // namespace ROVeza
