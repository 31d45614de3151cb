#pragma once
// The query molecule: a default molecule graph whose atoms and bonds may each
// own one match expression and remember the atom or bond they were built or
// copied from. ZQQMolTmplt<ZQMolBaseImpl, ZQQAtom, ZQQBond> is the one query
// kind the factory makes.

#include <vector>

#include "chem/model/atom_impl.h"
#include "chem/model/bond_impl.h"
#include "chem/model/expression_seam.h"
#include "chem/model/mol_impl.h"
#include "system/function.h"
#include "system/iterator.h"
#include "system/object_cache.h"
#include "system/type_id.h"

namespace ROVeza {

class ZQQAtomBase;
class ZQQBondBase;

// The expression part of a query atom or bond. A stored expression is always
// a clone of the one given.
class ZQQBase {
 public:
  virtual ~ZQQBase() = default;
  // Replaces the held expression by a clone of the given one (the given one
  // may be the held one itself); true when the clone exists.
  virtual bool SetExpr(const ZQExprBase& expr) = 0;
  // The same; null deletes the held expression and answers false.
  virtual bool SetExpr(const ZQExprBase* expr) = 0;
  // The held expression, still owned by the atom or bond, or null.
  virtual ZQExprBase* GetExpr() const = 0;

 protected:
  ZQQBase() = default;
  ZQQBase(const ZQQBase&) = default;
  ZQQBase& operator=(const ZQQBase&) = default;
  // Stores a clone of expr in slot, deleting what slot held only after the
  // clone is made.
  static bool ReplaceExpr(ZQExprBase*& slot, const ZQExprBase* expr);
};

class ZQQAtomBase : public ZQAtomBase, public ZQQBase {
 public:
  bool IsA(int typeId) const override;
  virtual const ZQAtomBase* GetSourceAtom() const = 0;
  // IterNbrs and IterBonds seen as query atoms and bonds; the atom must
  // belong to a query molecule.
  virtual ZQSystem::ZQIterBase<ZQQAtomBase>* IterQNbrs(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  virtual ZQSystem::ZQIterBase<ZQQAtomBase>* IterQNbrs() const;
  virtual ZQSystem::ZQIterBase<ZQQBondBase>* IterQBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;
  virtual ZQSystem::ZQIterBase<ZQQBondBase>* IterQBonds() const;

 protected:
  ZQQAtomBase() = default;
  ZQQAtomBase(const ZQAtomBase& source) : ZQAtomBase(source) {}
  ZQQAtomBase(const ZQQAtomBase& other) : ZQAtomBase(other), ZQQBase(other) {}
};

class ZQQBondBase : public ZQBondBase, public ZQQBase {
 public:
  bool IsA(int typeId) const override;
  virtual const ZQBondBase* GetSourceBond() const = 0;

 protected:
  ZQQBondBase() = default;
  ZQQBondBase(const ZQQBondBase& other) : ZQBondBase(other), ZQQBase(other) {}
};

// Iterators that hand out the atoms (bonds) of a plain iterator as query
// atoms (bonds); they take over the plain iterator.
ZQSystem::ZQIterBase<ZQQAtomBase>* ZQAsQAtoms(ZQSystem::ZQIterBase<ZQAtomBase>* atoms);
ZQSystem::ZQIterBase<ZQQBondBase>* ZQAsQBonds(ZQSystem::ZQIterBase<ZQBondBase>* bonds);

// A query atom over an implementation record: the default atom's operations
// on the same record, plus the expression and the source atom.
template <class Impl>
class ZQQAtomTmplt final : public ZQAtomTmplt<Impl, ZQQAtomBase> {
  using Plain = ZQAtomTmplt<Impl, ZQQAtomBase>;

 public:
  // A new atom of a molecule by index: no expression, no source.
  ZQQAtomTmplt(ZQMolBase* mol, unsigned index) : Plain(mol, index) {}
  // A copy of any atom's generic data and properties; the source is that
  // atom; never its expression.
  ZQQAtomTmplt(ZQMolBase* mol, const ZQAtomBase& source) : Plain(mol, source), m_source(&source) {}
  ZQQAtomTmplt(const ZQQAtomTmplt& other)
      : Plain(other),
        m_expr(other.m_expr != nullptr ? other.m_expr->CreateCopy() : nullptr),
        m_source(other.m_source) {}
  ZQQAtomTmplt& operator=(const ZQQAtomTmplt&) = delete;
  ~ZQQAtomTmplt() override { delete m_expr; }

  ZQ_POOLED_OBJECT(ZQQAtomTmplt)

  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQQAtomTmplt>(); }
  ZQSystem::ZQBase* CreateCopy() const override { return new ZQQAtomTmplt(*this); }
  // The source becomes the given atom; the expression does not change.
  bool CopyFrom(const ZQAtomBase& source) override {
    m_source = &source;
    return Plain::CopyFrom(source);
  }

  bool SetExpr(const ZQExprBase& expr) override { return ZQQBase::ReplaceExpr(m_expr, &expr); }
  bool SetExpr(const ZQExprBase* expr) override { return ZQQBase::ReplaceExpr(m_expr, expr); }
  ZQExprBase* GetExpr() const override { return m_expr; }
  const ZQAtomBase* GetSourceAtom() const override { return m_source; }

 private:
  ZQExprBase* m_expr = nullptr;
  const ZQAtomBase* m_source = nullptr;
};

// A query bond over an implementation record.
template <class Impl>
class ZQQBondTmplt final : public ZQBondTmplt<Impl, ZQQBondBase> {
  using Plain = ZQBondTmplt<Impl, ZQQBondBase>;

 public:
  // A new bond: type and order 0, no marks, no expression, no source.
  ZQQBondTmplt(ZQMolBase* mol, unsigned index, ZQAtomBase* begin, ZQAtomBase* end)
      : Plain(mol, index, begin, end) {}
  ZQQBondTmplt(const ZQQBondTmplt& other)
      : Plain(other),
        m_expr(other.m_expr != nullptr ? other.m_expr->CreateCopy() : nullptr),
        m_source(other.m_source) {}
  ZQQBondTmplt& operator=(const ZQQBondTmplt&) = delete;
  ~ZQQBondTmplt() override { delete m_expr; }

  ZQ_POOLED_OBJECT(ZQQBondTmplt)

  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQQBondTmplt>(); }
  ZQSystem::ZQBase* CreateCopy() const override { return new ZQQBondTmplt(*this); }
  // The source becomes the given bond; the expression does not change.
  bool CopyFrom(const ZQBondBase& source) override {
    m_source = &source;
    return Plain::CopyFrom(source);
  }

  bool SetExpr(const ZQExprBase& expr) override { return ZQQBase::ReplaceExpr(m_expr, &expr); }
  bool SetExpr(const ZQExprBase* expr) override { return ZQQBase::ReplaceExpr(m_expr, expr); }
  ZQExprBase* GetExpr() const override { return m_expr; }
  const ZQBondBase* GetSourceBond() const override { return m_source; }

 private:
  ZQExprBase* m_expr = nullptr;
  const ZQBondBase* m_source = nullptr;
};

// The query molecule interface.
class ZQQMolBase : public ZQMolBase {
 public:
  bool IsA(int typeId) const override;
  // DuplicateQMol.
  ZQSystem::ZQBase* CreateCopy() const override;
  // A default graph molecule (factory type 1): no expressions.
  ZQMolBase* DuplicateMol() const override;
  using ZQMolBase::CopyFrom;

  // A new query molecule with the expressions; the caller owns it.
  virtual ZQQMolBase* DuplicateQMol() const = 0;
  // The molecule with coordinates, then clones of all expressions; false
  // when either part fails or the copy has no atoms.
  virtual bool CopyFrom(const ZQQMolBase& source) = 0;
  // Unused slot: answers false.
  virtual bool Reserved1(unsigned value);
  // Gives every atom and bond a new expression built from the option bits.
  virtual bool BuildExpressions(unsigned atomOptions, unsigned bondOptions);
  virtual ZQSystem::ZQIterBase<ZQQAtomBase>* IterQAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const;
  virtual ZQSystem::ZQIterBase<ZQQAtomBase>* IterQAtoms() const;
  virtual ZQSystem::ZQIterBase<ZQQBondBase>* IterQBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const;
  virtual ZQSystem::ZQIterBase<ZQQBondBase>* IterQBonds() const;

 protected:
  ZQQMolBase() = default;
  ZQQMolBase(const ZQQMolBase&) = default;
  explicit ZQQMolBase(const ZQMolBase& source) : ZQMolBase(source) {}
};

// Builds the expressions of a query molecule from option bits; installed by
// the expression library. Without it BuildExpressions answers false.
using ZQBuildExpressionsFn = bool (*)(ZQQMolBase& mol, unsigned atomOptions, unsigned bondOptions);
void ZQSetBuildExpressionsFn(ZQBuildExpressionsFn fn);

// A query molecule class over a molecule record: the default molecule's
// operations making query atoms and bonds, plus the expression copies.
template <class Impl, class Atom, class Bond>
class ZQQMolTmplt final : public ZQMolTmplt<Impl, Atom, Bond, ZQQMolBase> {
  using Plain = ZQMolTmplt<Impl, Atom, Bond, ZQQMolBase>;

 public:
  ZQQMolTmplt() = default;
  // Generic data and the molecule with coordinates; no expressions.
  explicit ZQQMolTmplt(const ZQMolBase& source) : Plain(source) {}
  // The same, then clones of the source's expressions.
  explicit ZQQMolTmplt(const ZQQMolBase& source) : Plain(source) { CopyExprs(source); }
  ZQQMolTmplt(const ZQQMolTmplt& other) : ZQQMolTmplt(static_cast<const ZQQMolBase&>(other)) {}
  ZQQMolTmplt& operator=(const ZQQMolTmplt& other) {
    CopyFrom(static_cast<const ZQQMolBase&>(other));
    return *this;
  }
  ~ZQQMolTmplt() override = default;

  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQQMolTmplt>(); }
  ZQMolBase* DuplicateMol() const override { return ZQQMolBase::DuplicateMol(); }
  ZQQMolBase* DuplicateQMol() const override { return new ZQQMolTmplt(*this); }
  using Plain::CopyFrom;
  bool CopyFrom(const ZQQMolBase& source) override {
    if (&source == this) return this->HasAtoms();
    const bool copied = Plain::CopyFrom(static_cast<const ZQMolBase&>(source));
    return CopyExprs(source) && copied;
  }
  // Clones the source's expressions onto the atoms and bonds at the same
  // positions of the two walks; true when this molecule has atoms.
  bool CopyExprs(const ZQQMolBase& source) {
    for (ZQSystem::ZQIterHolder<ZQQAtomBase> s(source.IterQAtoms()), d(this->IterQAtoms());
         !s.AtEnd() && !d.AtEnd(); ++s, ++d)
      if (s->GetExpr() != nullptr) d->SetExpr(s->GetExpr());
    for (ZQSystem::ZQIterHolder<ZQQBondBase> s(source.IterQBonds()), d(this->IterQBonds());
         !s.AtEnd() && !d.AtEnd(); ++s, ++d)
      if (s->GetExpr() != nullptr) d->SetExpr(s->GetExpr());
    return this->HasAtoms();
  }
};

using ZQDefaultQAtom = ZQQAtomTmplt<ZQAtomBaseImpl>;
using ZQDefaultQBond = ZQQBondTmplt<ZQBondBaseImpl>;
using ZQDefaultQMol = ZQQMolTmplt<ZQMolBaseImpl, ZQDefaultQAtom, ZQDefaultQBond>;

}  // namespace ROVeza
