/*
 * Works out which single value of a property a query expression tree forces, and writes such
 * values into a query molecule's atoms and bonds. One recursive walk handles And, Or and Not for
 * every property, and a per-property leaf function decides which leaf kinds supply a value.
 * Aromaticity and bond order use a partial walk, where an Or with one forced branch and one silent
 * branch still writes the forced value but answers unknown.
 */
#include "chem/notation/implied_values.h"

#include "chem/model/query_mol.h"

namespace ROVeza {

namespace {

// Supplies the value of a leaf of the member's kinds; false for other kinds.
using LeafFn = bool (*)(const ZQExprBase* expr, int& value);

// The walk of one member. Trees are bounded in depth by their builders.
ZQTriValue Walk(const ZQExprBase* e, int& v, LeafFn leaf, bool partial) {
  // A missing tree answers false, so nothing is implied for it.
  if (e == nullptr) return ZQTriFalse;
  switch (e->Kind()) {
    case ZQKindAnd: {
      const auto* b = static_cast<const ZQBinaryExpr*>(e);
      // Both branches write the same v and Right goes first, so the Left value wins when both
      // supply one. With the element leaf, And(C, charge +1) gives unknown from the charge and
      // true with 6 from C, so the answer is true with 6.
      const ZQTriValue second = Walk(b->Right(), v, leaf, partial);
      const ZQTriValue first = Walk(b->Left(), v, leaf, partial);
      if (first == ZQTriFalse || second == ZQTriFalse) return ZQTriFalse;
      if (first == ZQTriTrue || second == ZQTriTrue) return ZQTriTrue;
      return ZQTriUnknown;
    }
    case ZQKindOr: {
      const auto* b = static_cast<const ZQBinaryExpr*>(e);
      // Separate copies let the branches be compared: Or(C, C) is true with 6, while Or(C, N) is
      // false because 6 differs from 7.
      int y = v;
      int x = v;
      const ZQTriValue second = Walk(b->Right(), y, leaf, partial);
      const ZQTriValue first = Walk(b->Left(), x, leaf, partial);
      if (first == ZQTriTrue && second == ZQTriTrue) {
        if (x != y) return ZQTriFalse;
        v = x;
        return ZQTriTrue;
      }
      if (first == ZQTriUnknown && second == ZQTriUnknown) return ZQTriUnknown;
      if (partial) {
        if (second == ZQTriTrue && first == ZQTriUnknown) {
          v = y;
          return ZQTriUnknown;
        }
        if (second == ZQTriUnknown && first == ZQTriTrue) {
          v = x;
          return ZQTriUnknown;
        }
      }
      // Outside a partial walk any other mix, including one true and one unknown branch, answers
      // false, as does any false branch.
      return ZQTriFalse;
    }
    // v is not restored, so a value written under the Not stays whatever the answer.
    case ZQKindNot:
      return ZQTriNot(Walk(static_cast<const ZQNotExpr*>(e)->Child(), v, leaf, partial));
    default:
      return leaf(e, v) ? ZQTriTrue : ZQTriUnknown;
  }
}

// A node whose kind tag matches but whose class does not is treated as silent rather than read.
template <class Leaf, unsigned K>
bool IntLeaf(const ZQExprBase* e, int& v) {
  if (e->Kind() != K) return false;
  const auto* leaf = dynamic_cast<const Leaf*>(e);
  if (leaf == nullptr) return false;
  v = leaf->Value();
  return true;
}

bool ElementLeaf(const ZQExprBase* e, int& v) {
  if (e->Kind() == ZQKindElement) return IntLeaf<ZQElementExpr, ZQKindElement>(e, v);
  if (e->Kind() == ZQKindAromElem) {
    if (const auto* leaf = dynamic_cast<const ZQAromElemExpr*>(e)) {
      v = static_cast<int>(leaf->Element());
      return true;
    }
  }
  return false;
}

bool AromaticLeaf(const ZQExprBase* e, int& v) {
  if (e->Kind() == ZQKindAromElem) {
    if (const auto* leaf = dynamic_cast<const ZQAromElemExpr*>(e)) {
      v = leaf->Aromatic() ? 1 : 0;
      return true;
    }
  }
  if (e->Kind() == ZQKindAromatic) {
    if (const auto* leaf = dynamic_cast<const ZQAromaticExpr*>(e)) {
      v = leaf->Value() != 0 ? 1 : 0;
      return true;
    }
  }
  return false;
}

}  // namespace

ZQTriValue ZQExprImpliedElement(const ZQExprBase* expr, int& value) { return Walk(expr, value, &ElementLeaf, false); }
// The bool travels as an int through the shared walk and is written back whatever the answer, so
// an unknown from a partial Or can still change it.
ZQTriValue ZQExprImpliedAromatic(const ZQExprBase* expr, bool& value) {
  int v = value ? 1 : 0;
  const ZQTriValue answer = Walk(expr, v, &AromaticLeaf, true);
  value = v != 0;
  return answer;
}
ZQTriValue ZQExprImpliedCharge(const ZQExprBase* expr, int& value) {
  return Walk(expr, value, &IntLeaf<ZQChargeExpr, ZQKindCharge>, false);
}
ZQTriValue ZQExprImpliedImplicitHCount(const ZQExprBase* expr, int& value) {
  return Walk(expr, value, &IntLeaf<ZQImplicitExpr, ZQKindImplicit>, false);
}
ZQTriValue ZQExprImpliedHCount(const ZQExprBase* expr, int& value) {
  return Walk(expr, value, &IntLeaf<ZQHCountExpr, ZQKindHCount>, false);
}
ZQTriValue ZQExprImpliedBondOrder(const ZQExprBase* expr, int& value) {
  return Walk(expr, value, &IntLeaf<ZQBondOrderExpr, ZQKindBondOrder>, true);
}
ZQTriValue ZQExprImpliedStereo(const ZQExprBase* expr, int& value) {
  return Walk(expr, value, &IntLeaf<ZQStereoExpr, ZQKindStereo>, false);
}

bool ZQIsDefaultEdgeExpr(const ZQExprBase* expr) { return expr != nullptr && expr->Kind() == ZQKindDefaultEdge; }

// Every property starts from 0 or false and is stored only on a true answer; H count and stereo
// are not applied here.
bool ZQApplyImpliedValues(ZQQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(mol.IterQAtoms()); !a.AtEnd(); ++a) {
    const ZQExprBase* e = a->GetExpr();
    int z = 0;
    if (ZQExprImpliedElement(e, z) == ZQTriTrue) a->SetAtomicNumber(static_cast<unsigned>(z));
    bool aromatic = false;
    if (ZQExprImpliedAromatic(e, aromatic) == ZQTriTrue) a->SetAromatic(aromatic);
    int charge = 0;
    if (ZQExprImpliedCharge(e, charge) == ZQTriTrue) a->SetFormalCharge(charge);
    int hydrogens = 0;
    if (ZQExprImpliedImplicitHCount(e, hydrogens) == ZQTriTrue) a->SetImplicitHCount(static_cast<unsigned>(hydrogens));
  }
  for (ZQSystem::ZQIterHolder<ZQQBondBase> b(mol.IterQBonds()); !b.AtEnd(); ++b) {
    const ZQExprBase* e = b->GetExpr();
    int order = 0;
    if (ZQExprImpliedBondOrder(e, order) == ZQTriTrue) b->SetOrder(static_cast<unsigned>(order));
    bool aromatic = false;
    if (ZQExprImpliedAromatic(e, aromatic) == ZQTriTrue) b->SetAromatic(aromatic);
  }
  return true;
}

}  // namespace ROVeza
