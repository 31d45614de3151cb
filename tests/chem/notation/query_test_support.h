/*
 * Test helpers turn SMILES into a perceived molecule and turn a query expression tree into fixed
 * text, so tests can compare parser output as plain strings. ReadPerceived clears the molecule,
 * reads it, then runs ring membership and aromaticity marking. Describe walks the tree
 * recursively, picks a format from each node's dynamic type, and falls back to the node's kind
 * when no cast matches.
 */
#pragma once
// Shared helpers of the query tests: molecules from SMILES with the
// perception the molecule streams run, and expression trees as text.

#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"

namespace querytest {

inline bool ReadPerceived(ROVeza::ZQMolBase& mol, const std::string& smiles) {
  // The reader adds to whatever the molecule already holds, so clearing first lets one molecule be
  // reused across reads.
  mol.Clear();
  // On a failed read neither perception step runs, and the partial molecule is left as it is.
  if (!ROVeza::ZQReadSmilesString(mol, smiles)) return false;
  ROVeza::ZQPerceiveRingMembership(mol);
  // Aromaticity is marked only after ring membership has been set, the same order the
  // real-molecule test uses.
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
  return true;
}

// "(a and b)", "(a or b)", "(not a)", leaves as "name value".
inline std::string Describe(const ROVeza::ZQExprBase* e) {
  using namespace ROVeza;
  // A null child prints as "null", so a tree with a missing branch still gives comparable text.
  if (e == nullptr) return "null";
  // Only the And kind prints "and"; every other binary kind prints "or". For "[C,N;H1]" this
  // yields "((aliph 6 or aliph 7) and hcount 1)".
  if (const auto* b = dynamic_cast<const ZQBinaryExpr*>(e))
    return "(" + Describe(b->Left()) + (e->Kind() == ZQKindAnd ? " and " : " or ") + Describe(b->Right()) + ")";
  if (const auto* n = dynamic_cast<const ZQNotExpr*>(e)) return "(not " + Describe(n->Child()) + ")";
  // Aromatic-element leaves print "arom" or "aliph" and the atomic number, so "[se]" gives "arom
  // 34" and "[Se]" gives "aliph 34".
  if (const auto* a = dynamic_cast<const ZQAromElemExpr*>(e))
    return std::string(a->Aromatic() ? "arom " : "aliph ") + std::to_string(a->Element());
  auto v = [&](const char* name, int value) { return std::string(name) + " " + std::to_string(value); };
  if (const auto* x = dynamic_cast<const ZQElementExpr*>(e)) return v("element", x->Value());
  if (const auto* x = dynamic_cast<const ZQAromaticExpr*>(e)) return v("aromatic", x->Value());
  if (const auto* x = dynamic_cast<const ZQRingExpr*>(e)) return v("ring", x->Value());
  if (const auto* x = dynamic_cast<const ZQBondOrderExpr*>(e)) return v("order", x->Value());
  if (const auto* x = dynamic_cast<const ZQHCountExpr*>(e)) return v("hcount", x->Value());
  if (const auto* x = dynamic_cast<const ZQChargeExpr*>(e)) return v("charge", x->Value());
  if (const auto* x = dynamic_cast<const ZQMassExpr*>(e)) return v("mass", x->Value());
  if (const auto* x = dynamic_cast<const ZQStereoExpr*>(e)) return v("stereo", x->Value());
  if (const auto* x = dynamic_cast<const ZQRingBondCountExpr*>(e)) return v("ringbonds", x->Value());
  if (const auto* x = dynamic_cast<const ZQSizeExpr*>(e)) return v("size", x->Value());
  if (const auto* x = dynamic_cast<const ZQDegreeExpr*>(e)) return v("degree", x->Value());
  if (const auto* x = dynamic_cast<const ZQConnectExpr*>(e)) return v("connect", x->Value());
  if (const auto* x = dynamic_cast<const ZQValenceExpr*>(e)) return v("valence", x->Value());
  if (const auto* x = dynamic_cast<const ZQHvyDegreeExpr*>(e)) return v("hvydegree", x->Value());
  if (const auto* x = dynamic_cast<const ZQImplicitExpr*>(e)) return v("implicit", x->Value());
  if (const auto* x = dynamic_cast<const ZQHybExpr*>(e)) return v("hyb", x->Value());
  // Nodes that matched no cast above are told apart by kind alone; any other kind prints "kind "
  // followed by its number.
  switch (e->Kind()) {
    case ZQKindConst: return "any";
    case ZQKindDefaultEdge: return "default";
    case ZQKindRecurs: return "recursive";
    case ZQKindHalogen: return "halogen";
    case ZQKindMetal: return "metal";
    default: return "kind " + std::to_string(e->Kind());
  }
}

}  // namespace querytest
