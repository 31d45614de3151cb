#pragma once
// Query expressions: the trees of atom and bond tests that the atoms and
// bonds of a query molecule own. Every test answers in three-valued logic
// (false, true, unknown); a candidate is rejected only by false. Also the
// building of expressions from a molecule under option words, the parsing of
// option names and two small tree queries.

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/expression_seam.h"

namespace ROVeza {

class ZQQMolBase;
class ZQSubSearch;

// A three-valued answer: false 0, true 1, unknown 2.
struct ZQTriValue {
  unsigned char value;
};
inline constexpr ZQTriValue ZQTriFalse{0};
inline constexpr ZQTriValue ZQTriTrue{1};
inline constexpr ZQTriValue ZQTriUnknown{2};

inline constexpr bool operator==(ZQTriValue a, ZQTriValue b) { return a.value == b.value; }
inline constexpr bool operator!=(ZQTriValue a, ZQTriValue b) { return a.value != b.value; }
// The combinations; a value outside 0 to 2 combines to unknown.
ZQTriValue ZQTriAnd(ZQTriValue a, ZQTriValue b);
ZQTriValue ZQTriOr(ZQTriValue a, ZQTriValue b);
ZQTriValue ZQTriNot(ZQTriValue a);

// Kind codes of the expression classes.
enum ZQExprKind : unsigned {
  ZQKindAnd = 1,
  ZQKindOr = 2,
  ZQKindNot = 3,
  ZQKindConst = 4,
  ZQKindElement = 5,
  ZQKindAromElem = 6,
  ZQKindAromatic = 7,
  ZQKindMass = 8,
  ZQKindHCount = 9,
  ZQKindMinHCount = 10,
  ZQKindCharge = 11,
  ZQKindConnect = 12,
  ZQKindDegree = 13,
  ZQKindMinDegree = 14,
  ZQKindImplicit = 15,
  ZQKindRing = 16,
  ZQKindSize = 17,
  ZQKindRingBondCount = 18,
  ZQKindValence = 19,
  ZQKindHyb = 20,
  ZQKindRecurs = 21,
  ZQKindStereo = 22,
  ZQKindDefaultEdge = 23,
  ZQKindBondOrder = 24,
  ZQKindMetal = 25,
  ZQKindHalogen = 26,
  ZQKindIntType = 27,
  ZQKindStringType = 28,
  ZQKindSymClass = 29,
  ZQKindSaturation = 30,
  ZQKindAllowedElements = 31,
  ZQKindTerminalAtom = 32,
  ZQKindSingleAromBond = 33,
  ZQKindDoubleAromBond = 34,
};

// Base of the tests of this library: the three-valued answers. The plain
// (bool) tests of the model's interface accept whatever is not false.
class ZQQueryExpr : public ZQExprBase {
 public:
  virtual ZQTriValue IsEquivalent(const ZQBondBase* bond) const = 0;
  virtual ZQTriValue IsEquivalent(const ZQAtomBase* atom) const = 0;
  bool operator()(const ZQBondBase& bond) const override { return IsEquivalent(&bond) != ZQTriFalse; }
  bool operator()(const ZQAtomBase& atom) const override { return IsEquivalent(&atom) != ZQTriFalse; }
  unsigned GetKind() const { return Kind(); }
};

// The answer of any expression: a test of another library answers only true
// or false. A null expression answers unknown.
ZQTriValue ZQEvalExpr(const ZQExprBase* expr, const ZQAtomBase* atom);
ZQTriValue ZQEvalExpr(const ZQExprBase* expr, const ZQBondBase* bond);

// The expression as a test of this library, or null for a test of another
// library (answered through its plain test).
inline const ZQQueryExpr* ZQAsQueryExpr(const ZQExprBase* expr) { return dynamic_cast<const ZQQueryExpr*>(expr); }

// The answer through a pointer resolved once with ZQAsQueryExpr.
template <class T>
ZQTriValue ZQEvalResolved(const ZQQueryExpr* resolved, const ZQExprBase* expr, const T* item) {
  if (resolved != nullptr) return resolved->IsEquivalent(item);
  return ZQEvalExpr(expr, item);
}

// Nodes with two children (owned; both must not be null).
class ZQBinaryExpr : public ZQQueryExpr {
 public:
  ZQBinaryExpr(ZQExprBase* left, ZQExprBase* right)
      : m_left(left), m_right(right), m_qleft(ZQAsQueryExpr(left)), m_qright(ZQAsQueryExpr(right)) {}
  ~ZQBinaryExpr() override;
  ZQBinaryExpr(const ZQBinaryExpr&) = delete;
  ZQBinaryExpr& operator=(const ZQBinaryExpr&) = delete;
  const ZQExprBase* Left() const { return m_left; }
  const ZQExprBase* Right() const { return m_right; }

 protected:
  ZQExprBase* m_left;
  ZQExprBase* m_right;
  const ZQQueryExpr* m_qleft;
  const ZQQueryExpr* m_qright;
};

class ZQAndExpr final : public ZQBinaryExpr {
 public:
  using ZQBinaryExpr::ZQBinaryExpr;
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override;
  unsigned Kind() const override { return ZQKindAnd; }
};

class ZQOrExpr final : public ZQBinaryExpr {
 public:
  using ZQBinaryExpr::ZQBinaryExpr;
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override;
  unsigned Kind() const override { return ZQKindOr; }
};

class ZQNotExpr final : public ZQQueryExpr {
 public:
  explicit ZQNotExpr(ZQExprBase* child) : m_child(child), m_qchild(ZQAsQueryExpr(child)) {}
  ~ZQNotExpr() override;
  ZQNotExpr(const ZQNotExpr&) = delete;
  ZQNotExpr& operator=(const ZQNotExpr&) = delete;
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override;
  unsigned Kind() const override { return ZQKindNot; }
  const ZQExprBase* Child() const { return m_child; }

 private:
  ZQExprBase* m_child;
  const ZQQueryExpr* m_qchild;
};

// A leaf holding one integer; atom-only leaves answer false on bonds.
template <class Self, unsigned K>
class ZQIntLeafExpr : public ZQQueryExpr {
 public:
  explicit ZQIntLeafExpr(int value) : m_value(value) {}
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase*) const override { return ZQTriFalse; }
  ZQExprBase* CreateCopy() const override { return new Self(m_value); }
  unsigned Kind() const override { return K; }
  int Value() const { return m_value; }

 protected:
  int m_value;
};

#define ZQ_ATOM_LEAF(Name, K)                                        \
  class Name final : public ZQIntLeafExpr<Name, K> {                 \
   public:                                                           \
    using ZQIntLeafExpr::ZQIntLeafExpr;                              \
    using ZQIntLeafExpr::IsEquivalent;                               \
    ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override; \
  };
#define ZQ_ATOM_BOND_LEAF(Name, K)                                   \
  class Name final : public ZQIntLeafExpr<Name, K> {                 \
   public:                                                           \
    using ZQIntLeafExpr::ZQIntLeafExpr;                              \
    ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override; \
    ZQTriValue IsEquivalent(const ZQBondBase* bond) const override; \
  };

ZQ_ATOM_LEAF(ZQElementExpr, ZQKindElement)
ZQ_ATOM_BOND_LEAF(ZQAromaticExpr, ZQKindAromatic)
ZQ_ATOM_LEAF(ZQMassExpr, ZQKindMass)
ZQ_ATOM_LEAF(ZQHCountExpr, ZQKindHCount)
ZQ_ATOM_LEAF(ZQChargeExpr, ZQKindCharge)
ZQ_ATOM_LEAF(ZQConnectExpr, ZQKindConnect)
ZQ_ATOM_LEAF(ZQDegreeExpr, ZQKindDegree)
// Heavy neighbours; it shares the kind code of ZQDegreeExpr.
ZQ_ATOM_LEAF(ZQHvyDegreeExpr, ZQKindDegree)
ZQ_ATOM_LEAF(ZQMinDegreeExpr, ZQKindMinDegree)
ZQ_ATOM_LEAF(ZQImplicitExpr, ZQKindImplicit)
ZQ_ATOM_BOND_LEAF(ZQRingExpr, ZQKindRing)
ZQ_ATOM_LEAF(ZQSizeExpr, ZQKindSize)
ZQ_ATOM_LEAF(ZQRingBondCountExpr, ZQKindRingBondCount)
ZQ_ATOM_LEAF(ZQValenceExpr, ZQKindValence)
ZQ_ATOM_LEAF(ZQHybExpr, ZQKindHyb)
ZQ_ATOM_BOND_LEAF(ZQStereoExpr, ZQKindStereo)
ZQ_ATOM_BOND_LEAF(ZQBondOrderExpr, ZQKindBondOrder)
ZQ_ATOM_BOND_LEAF(ZQIntTypeExpr, ZQKindIntType)
ZQ_ATOM_BOND_LEAF(ZQSymClassExpr, ZQKindSymClass)

#undef ZQ_ATOM_LEAF
#undef ZQ_ATOM_BOND_LEAF

// Leaves without a value.
class ZQConstExpr final : public ZQQueryExpr {
 public:
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriTrue; }
  ZQTriValue IsEquivalent(const ZQAtomBase*) const override { return ZQTriTrue; }
  ZQExprBase* CreateCopy() const override { return new ZQConstExpr; }
  unsigned Kind() const override { return ZQKindConst; }
};

class ZQDefaultEdgeExpr final : public ZQQueryExpr {
 public:
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase*) const override { return ZQTriFalse; }
  ZQExprBase* CreateCopy() const override { return new ZQDefaultEdgeExpr; }
  unsigned Kind() const override { return ZQKindDefaultEdge; }
};

class ZQMetalExpr final : public ZQQueryExpr {
 public:
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQMetalExpr; }
  unsigned Kind() const override { return ZQKindMetal; }
};

class ZQHalogenExpr final : public ZQQueryExpr {
 public:
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQHalogenExpr; }
  unsigned Kind() const override { return ZQKindHalogen; }
};

// Element and aromatic mark together.
class ZQAromElemExpr final : public ZQQueryExpr {
 public:
  ZQAromElemExpr(bool aromatic, unsigned atomicNumber) : m_aromatic(aromatic), m_element(atomicNumber) {}
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQAromElemExpr(m_aromatic, m_element); }
  unsigned Kind() const override { return ZQKindAromElem; }
  bool Aromatic() const { return m_aromatic; }
  unsigned Element() const { return m_element; }

 private:
  bool m_aromatic;
  unsigned m_element;
};

class ZQStringTypeExpr final : public ZQQueryExpr {
 public:
  explicit ZQStringTypeExpr(const std::string& text) : m_text(text) {}
  ZQTriValue IsEquivalent(const ZQBondBase* bond) const override;
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override { return new ZQStringTypeExpr(m_text); }
  unsigned Kind() const override { return ZQKindStringType; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

// A recursive pattern: the atom test asks whether the owned search maps with
// its first atom on the atom. Answers only true or false. The search is
// never changed after construction, so copies of the expression share it
// (copying nested recursive patterns stays linear in their size).
class ZQRecursExpr final : public ZQQueryExpr {
 public:
  explicit ZQRecursExpr(const ZQSubSearch& search);
  explicit ZQRecursExpr(std::shared_ptr<const ZQSubSearch> search) : m_search(std::move(search)) {}
  ~ZQRecursExpr() override;
  ZQRecursExpr(const ZQRecursExpr&) = delete;
  ZQRecursExpr& operator=(const ZQRecursExpr&) = delete;
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase* atom) const override;
  ZQExprBase* CreateCopy() const override;
  unsigned Kind() const override { return ZQKindRecurs; }
  const ZQSubSearch& Search() const { return *m_search; }

 private:
  std::shared_ptr<const ZQSubSearch> m_search;
};

// The terminal-atom test of the MDL query reader: on its own it answers
// unknown for atoms and false for bonds; the search decides it once a match
// is complete, by claiming an unmatched neighbour of one of the allowed
// elements (atomic numbers below 256).
class ZQTerminalAtomExpr final : public ZQQueryExpr {
 public:
  explicit ZQTerminalAtomExpr(const std::vector<unsigned>& elements);
  ZQTriValue IsEquivalent(const ZQBondBase*) const override { return ZQTriFalse; }
  ZQTriValue IsEquivalent(const ZQAtomBase*) const override { return ZQTriUnknown; }
  ZQExprBase* CreateCopy() const override { return new ZQTerminalAtomExpr(*this); }
  unsigned Kind() const override { return ZQKindTerminalAtom; }
  bool Allows(unsigned atomicNumber) const { return atomicNumber < 256 && m_allowed.test(atomicNumber); }

 private:
  ZQTerminalAtomExpr(const ZQTerminalAtomExpr&) = default;
  std::bitset<256> m_allowed;
};

// Atom option bits.
inline constexpr unsigned ZQAtomOptMass = 0x1;
inline constexpr unsigned ZQAtomOptHCount = 0x2;
inline constexpr unsigned ZQAtomOptImplicitHCount = 0x4;
inline constexpr unsigned ZQAtomOptFormalCharge = 0x8;
inline constexpr unsigned ZQAtomOptStrictFormalCharge = 0x10;
inline constexpr unsigned ZQAtomOptDegree = 0x20;
inline constexpr unsigned ZQAtomOptExplicitDegree = 0x40;
inline constexpr unsigned ZQAtomOptValence = 0x80;
inline constexpr unsigned ZQAtomOptHybridization = 0x100;
inline constexpr unsigned ZQAtomOptAtomicNumber = 0x200;
inline constexpr unsigned ZQAtomOptEqMetal = 0x400;
inline constexpr unsigned ZQAtomOptEqHalogen = 0x800;
inline constexpr unsigned ZQAtomOptEqON = 0x1000;
inline constexpr unsigned ZQAtomOptEqONS = 0x2000;
inline constexpr unsigned ZQAtomOptEqPS = 0x4000;
inline constexpr unsigned ZQAtomOptEqAromatic = 0x8000;
inline constexpr unsigned ZQAtomOptEqCHalogen = 0x10000;
inline constexpr unsigned ZQAtomOptEqCAliphaticONS = 0x20000;
inline constexpr unsigned ZQAtomOptEqCPSAcidRoot = 0x40000;
inline constexpr unsigned ZQAtomOptEqKetoneSulfoneRoot = 0x80000;
inline constexpr unsigned ZQAtomOptAromaticity = 0x1000000;
inline constexpr unsigned ZQAtomOptRingMember = 0x2000000;
inline constexpr unsigned ZQAtomOptChiral = 0x4000000;
inline constexpr unsigned ZQAtomOptIntType = 0x8000000;
inline constexpr unsigned ZQAtomOptStringType = 0x10000000;
inline constexpr unsigned ZQAtomOptHvyDegree = 0x20000000;
inline constexpr unsigned ZQAtomOptSymmetryClass = 0x40000000;
inline constexpr unsigned ZQAtomOptDefault = 0x1000208;
inline constexpr unsigned ZQAtomOptExact = 0x7000233;
inline constexpr unsigned ZQAtomOptAutomorph = 0x23000200;
// Bond option bits.
inline constexpr unsigned ZQBondOptBondOrder = 0x100000;
inline constexpr unsigned ZQBondOptEqSingleDouble = 0x200000;
inline constexpr unsigned ZQBondOptEqDoubleTriple = 0x400000;
inline constexpr unsigned ZQBondOptEqNotAromatic = 0x800000;
inline constexpr unsigned ZQBondOptAromaticity = 0x1000000;
inline constexpr unsigned ZQBondOptRingMember = 0x2000000;
inline constexpr unsigned ZQBondOptChiral = 0x4000000;
inline constexpr unsigned ZQBondOptIntType = 0x8000000;
inline constexpr unsigned ZQBondOptStringType = 0x10000000;
inline constexpr unsigned ZQBondOptSymmetryClass = 0x40000000;
inline constexpr unsigned ZQBondOptDefault = 0x1100000;
inline constexpr unsigned ZQBondOptExact = 0x7100000;
inline constexpr unsigned ZQBondOptAutomorph = 0x1000000;

// One named option of a table.
struct ZQExprOption {
  const char* name;
  unsigned bits;
};

// The '|'-separated names of the text or-ed together; unknown names are
// warned about ("%s is not a valid %s expression primitive!") and ignored.
unsigned ZQParseExprOptions(const char* text, const ZQExprOption* table, unsigned count, const char* kind);
// 0 for "AnyAtom" ("AnyBond"), else the names of the atom (bond) table.
unsigned ZQParseAtomExprOptions(const char* text);
unsigned ZQParseBondExprOptions(const char* text);

// Gives every atom and bond of the query molecule an expression built from
// the option words; always true. ZQQMolBase::BuildExpressions reaches it once
// the builder is installed (done by this library before any search is made).
bool ZQBuildQueryExpressions(ZQQMolBase& mol, unsigned atomOptions, unsigned bondOptions);
void ZQInstallExpressionBuilder();

// Whether the tree holds a stereo test with a non-zero value (through And, Or
// and Not), a terminal-atom test, or a cis/trans test (value 3, 4, 7 or 8).
bool ZQExprHasStereo(const ZQExprBase* expr);
bool ZQExprHasTerminalAtom(const ZQExprBase* expr);
bool ZQExprHasCisTrans(const ZQExprBase* expr);

// The reference atom of one end of a double bond for cis/trans values: the
// first neighbour of the atom other than its partner, in bond-list order, a
// hydrogen passed over when another neighbour follows; null when none.
ZQAtomBase* ZQStereoReference(const ZQAtomBase* atom, const ZQAtomBase* partner);

// The number of nodes on the longest path from the root to a leaf (1 for a
// leaf, 0 for null); computed without recursion.
unsigned ZQExprDepth(const ZQExprBase* expr);

}  // namespace ROVeza
