#pragma once
// Implied values of query expressions: which single value of a property an
// expression tree forces. Each walk answers true (the value written is
// forced), false (no single value, or contradictory ones) or unknown (the
// tree says nothing about the property); the value is written only where a
// leaf supplies one, so the caller's initial value survives otherwise.

#include "chem/notation/query_expressions.h"

namespace ROVeza {

class ZQQMolBase;

ZQTriValue ZQExprImpliedElement(const ZQExprBase* expr, int& value);
ZQTriValue ZQExprImpliedAromatic(const ZQExprBase* expr, bool& value);
ZQTriValue ZQExprImpliedCharge(const ZQExprBase* expr, int& value);
ZQTriValue ZQExprImpliedImplicitHCount(const ZQExprBase* expr, int& value);
ZQTriValue ZQExprImpliedHCount(const ZQExprBase* expr, int& value);
ZQTriValue ZQExprImpliedBondOrder(const ZQExprBase* expr, int& value);
ZQTriValue ZQExprImpliedStereo(const ZQExprBase* expr, int& value);

// Whether the expression is a default edge (single or aromatic).
bool ZQIsDefaultEdgeExpr(const ZQExprBase* expr);

// Writes the implied values into the atoms and bonds of the query; true.
bool ZQApplyImpliedValues(ZQQMolBase& mol);

}  // namespace ROVeza
