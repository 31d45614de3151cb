/*
 * Implements the out-of-line parts of the query atom, bond and molecule interfaces. ReplaceExpr is
 * the one place where a held expression is swapped for a clone. The IsA overrides add each query
 * type ahead of its base type's check. The iterator helpers wrap the plain atom and bond walks so
 * their elements come out as query atoms and bonds. BuildExpressions does no work itself: it calls
 * a process-wide function set through ZQSetBuildExpressionsFn, and answers false until one is set.
 */
#include "chem/model/query_mol.h"

#include <atomic>

#include "chem/model/mol_factory.h"

namespace ROVeza {

namespace {

// Holds the hook that BuildExpressions calls; null until ZQSetBuildExpressionsFn installs a
// function. It is atomic because it may be set on one thread and read on another.
std::atomic<ZQBuildExpressionsFn> g_buildExpressions{nullptr};

using AtomCast = ZQSystem::Cast<ZQAtomBase*, ZQQAtomBase*>;
using BondCast = ZQSystem::Cast<ZQBondBase*, ZQQBondBase*>;

}  // namespace

bool ZQQBase::ReplaceExpr(ZQExprBase*& slot, const ZQExprBase* expr) {
  // The clone is made first: expr may be the held expression itself.
  ZQExprBase* copy = expr != nullptr ? expr->CreateCopy() : nullptr;
  // When expr is null, the old expression is still deleted and the slot is left empty.
  delete slot;
  slot = copy;
  return copy != nullptr;
}

ZQSystem::ZQIterBase<ZQQAtomBase>* ZQAsQAtoms(ZQSystem::ZQIterBase<ZQAtomBase>* atoms) {
  // The Cast adapter turns each atom pointer of the wrapped walk into a query atom pointer, so the
  // walk must come from a query molecule.
  return new ZQSystem::ZQDerefPtrIter<AtomCast>(AtomCast(), atoms);
}

ZQSystem::ZQIterBase<ZQQBondBase>* ZQAsQBonds(ZQSystem::ZQIterBase<ZQBondBase>* bonds) {
  return new ZQSystem::ZQDerefPtrIter<BondCast>(BondCast(), bonds);
}

bool ZQQAtomBase::IsA(int typeId) const {
  // The query type id is checked first, then the plain atom chain, so a query atom also answers
  // true for every type a plain atom does.
  return typeId == ZQSystem::ZQTypeIdOf<ZQQAtomBase>() || ZQAtomBase::IsA(typeId);
}

ZQSystem::ZQIterBase<ZQQAtomBase>* ZQQAtomBase::IterQNbrs(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  return ZQAsQAtoms(IterNbrs(pred));
}

ZQSystem::ZQIterBase<ZQQAtomBase>* ZQQAtomBase::IterQNbrs() const { return ZQAsQAtoms(IterNbrs()); }

ZQSystem::ZQIterBase<ZQQBondBase>* ZQQAtomBase::IterQBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return ZQAsQBonds(IterBonds(pred));
}

ZQSystem::ZQIterBase<ZQQBondBase>* ZQQAtomBase::IterQBonds() const {
  return ZQAsQBonds(IterBonds());
}

bool ZQQBondBase::IsA(int typeId) const {
  return typeId == ZQSystem::ZQTypeIdOf<ZQQBondBase>() || ZQBondBase::IsA(typeId);
}

bool ZQQMolBase::IsA(int typeId) const {
  return typeId == ZQSystem::ZQTypeIdOf<ZQQMolBase>() || ZQMolBase::IsA(typeId);
}

// Generic copies go through DuplicateQMol, so they keep expressions, while DuplicateMol below
// drops them.
ZQSystem::ZQBase* ZQQMolBase::CreateCopy() const { return DuplicateQMol(); }

ZQMolBase* ZQQMolBase::DuplicateMol() const { return ZQNewMolCopy(*this, 1); }

bool ZQQMolBase::Reserved1(unsigned) { return false; }

bool ZQQMolBase::BuildExpressions(unsigned atomOptions, unsigned bondOptions) {
  const ZQBuildExpressionsFn fn = g_buildExpressions.load(std::memory_order_acquire);
  // With no hook installed, this answers false without touching the molecule.
  return fn != nullptr && fn(*this, atomOptions, bondOptions);
}

ZQSystem::ZQIterBase<ZQQAtomBase>* ZQQMolBase::IterQAtoms(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  return ZQAsQAtoms(IterAtoms(pred));
}

ZQSystem::ZQIterBase<ZQQAtomBase>* ZQQMolBase::IterQAtoms() const {
  return ZQAsQAtoms(IterAtoms());
}

ZQSystem::ZQIterBase<ZQQBondBase>* ZQQMolBase::IterQBonds(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return ZQAsQBonds(IterBonds(pred));
}

ZQSystem::ZQIterBase<ZQQBondBase>* ZQQMolBase::IterQBonds() const {
  return ZQAsQBonds(IterBonds());
}

void ZQSetBuildExpressionsFn(ZQBuildExpressionsFn fn) {
  // The release store pairs with the acquire load in BuildExpressions, so a reader that sees the
  // new pointer also sees what was written before it was set.
  g_buildExpressions.store(fn, std::memory_order_release);
}

}  // namespace ROVeza
