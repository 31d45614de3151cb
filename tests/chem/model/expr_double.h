#pragma once
// A stand-in match expression for the query molecule tests: holds one
// number, counts the live instances so tests can see clones being made and
// freed.

#include "chem/model/expression_seam.h"

namespace ROVeza::test {

class FakeExpr final : public ZQExprBase {
 public:
  explicit FakeExpr(int value) : m_value(value) { ++Live(); }
  FakeExpr(const FakeExpr& other) : ZQExprBase(other), m_value(other.m_value) { ++Live(); }
  ~FakeExpr() override { --Live(); }

  bool operator()(const ZQBondBase&) const override { return true; }
  bool operator()(const ZQAtomBase&) const override { return true; }
  ZQExprBase* CreateCopy() const override { return new FakeExpr(*this); }
  unsigned Kind() const override { return 0; }

  int Value() const { return m_value; }
  static int& Live() {
    static int live = 0;
    return live;
  }

 private:
  int m_value;
};

// The value of a held expression, or -1 when there is none.
inline int ExprValue(const ZQExprBase* expr) {
  const auto* fake = dynamic_cast<const FakeExpr*>(expr);
  return fake != nullptr ? fake->Value() : -1;
}

}  // namespace ROVeza::test
