#pragma once
// The atom and bond tests that only MDL query drawings need: a lower bound
// on the hydrogen count, saturation, a set of allowed elements, and the
// single and double bonds of reaction products that must be aromatic.

#include <bitset>
#include <vector>

#include "chem/notation/query_expressions.h"

namespace ROVeza {

// Element bits of an allowed-element set: atomic numbers 0 to 111.
inline constexpr unsigned ZQMDLElementBits = 112;
using ZQMDLElementSet = std::bitset<ZQMDLElementBits>;

// The atomic numbers of the set, ascending.
std::vector<unsigned> ZQMDLElementList(const ZQMDLElementSet& set);

// At least n hydrogens, explicit and implicit together.
class ZQMinHCountExpr final : public ZQQueryExpr {
 public:
  explicit ZQMinHCountExpr(int n) : m_value(n) {}
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQMinHCountExpr(m_value); }
  unsigned Kind() const override { return ZQKindMinHCount; }
  int Value() const { return m_value; }

 private:
  int m_value;
};

// Saturated: no bond of order 2 or 3; unsaturated: at least one.
class ZQSaturationExpr final : public ZQQueryExpr {
 public:
  explicit ZQSaturationExpr(bool saturated) : m_saturated(saturated) {}
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQSaturationExpr(m_saturated); }
  unsigned Kind() const override { return ZQKindSaturation; }
  bool Saturated() const { return m_saturated; }

 private:
  bool m_saturated;
};

// The atom's element is one of the set (atomic numbers 0 to 111; any other
// number is not).
class ZQAllowedElementsExpr final : public ZQQueryExpr {
 public:
  explicit ZQAllowedElementsExpr(const std::vector<unsigned>& elements);
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQAllowedElementsExpr(*this); }
  unsigned Kind() const override { return ZQKindAllowedElements; }
  bool Allows(unsigned atomicNumber) const {
    return atomicNumber < ZQMDLElementBits && m_allowed.test(atomicNumber);
  }

 private:
  ZQAllowedElementsExpr(const ZQAllowedElementsExpr&) = default;
  std::bitset<256> m_allowed;
};

// A bond of a reaction product drawn single (double) that may be aromatic:
// the bond test is the bond's aromatic mark.
class ZQSingleAromBondExpr final : public ZQQueryExpr {
 public:
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase*) const override { return ZQTriFalse; }
  ZQExprBase* CreateCopy() const override { return new ZQSingleAromBondExpr; }
  unsigned Kind() const override { return ZQKindSingleAromBond; }
};
class ZQDoubleAromBondExpr final : public ZQQueryExpr {
 public:
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase*) const override { return ZQTriFalse; }
  ZQExprBase* CreateCopy() const override { return new ZQDoubleAromBondExpr; }
  unsigned Kind() const override { return ZQKindDoubleAromBond; }
};

}  // namespace ROVeza
