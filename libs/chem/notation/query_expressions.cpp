/*
 * Evaluates and builds the atom and bond tests of query molecules in three-valued logic, where an
 * answer outside false, true and unknown combines to unknown. Option names are parsed into bit
 * words, and ZQBuildQueryExpressions turns those words into one test tree per query atom and bond,
 * in which each wanted property becomes a leaf joined to the others by And nodes. And and Or nodes
 * answer through child pointers resolved once at construction and stop at the first deciding
 * child. The builder is handed to the model through ZQSetBuildExpressionsFn, both at static
 * initialization and again on ZQInstallExpressionBuilder. The tree queries walk And, Or and Not
 * nodes with an explicit stack instead of recursion.
 */
#include "chem/notation/query_expressions.h"

#include <cstring>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/property_tags.h"
#include "chem/model/query_mol.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQSystem::ZQIterHolder;

ZQTriValue ZQTriAnd(ZQTriValue a, ZQTriValue b) {
  // The range check comes first, so And(false, value 5) gives unknown rather than false.
  if (a.value > 2 || b.value > 2) return ZQTriUnknown;
  if (a == ZQTriFalse || b == ZQTriFalse) return ZQTriFalse;
  if (a == ZQTriTrue && b == ZQTriTrue) return ZQTriTrue;
  return ZQTriUnknown;
}

ZQTriValue ZQTriOr(ZQTriValue a, ZQTriValue b) {
  // As in ZQTriAnd, an out-of-range operand wins over a true one: Or(true, value 7) gives unknown.
  if (a.value > 2 || b.value > 2) return ZQTriUnknown;
  if (a == ZQTriTrue || b == ZQTriTrue) return ZQTriTrue;
  if (a == ZQTriFalse && b == ZQTriFalse) return ZQTriFalse;
  return ZQTriUnknown;
}

ZQTriValue ZQTriNot(ZQTriValue a) {
  if (a == ZQTriFalse) return ZQTriTrue;
  if (a == ZQTriTrue) return ZQTriFalse;
  return ZQTriUnknown;
}

ZQTriValue ZQEvalExpr(const ZQExprBase* expr, const ZQAtomBase* atom) {
  if (expr == nullptr) return ZQTriUnknown;
  // Tests of this library keep their unknown answer; any other test is reduced to the true or
  // false of its bool operator.
  if (const auto* q = dynamic_cast<const ZQQueryExpr*>(expr)) return q->IsEquivalent(atom);
  return (*expr)(*atom) ? ZQTriTrue : ZQTriFalse;
}

ZQTriValue ZQEvalExpr(const ZQExprBase* expr, const ZQBondBase* bond) {
  if (expr == nullptr) return ZQTriUnknown;
  if (const auto* q = dynamic_cast<const ZQQueryExpr*>(expr)) return q->IsEquivalent(bond);
  return (*expr)(*bond) ? ZQTriTrue : ZQTriFalse;
}

namespace {

ZQTriValue Tri(bool on) { return on ? ZQTriTrue : ZQTriFalse; }

}  // namespace

ZQBinaryExpr::~ZQBinaryExpr() {
  delete m_left;
  delete m_right;
}

ZQTriValue ZQAndExpr::IsEquivalent(const ZQBondBase* bond) const {
  // If the left child says false, the right child is never evaluated, so the cheaper test placed
  // on the left (the builders join in order) saves work.
  const ZQTriValue left = ZQEvalResolved(m_qleft, m_left, bond);
  if (left == ZQTriFalse) return ZQTriFalse;
  return ZQTriAnd(left, ZQEvalResolved(m_qright, m_right, bond));
}
ZQTriValue ZQAndExpr::IsEquivalent(const ZQAtomBase* atom) const {
  const ZQTriValue left = ZQEvalResolved(m_qleft, m_left, atom);
  if (left == ZQTriFalse) return ZQTriFalse;
  return ZQTriAnd(left, ZQEvalResolved(m_qright, m_right, atom));
}
ZQExprBase* ZQAndExpr::CreateCopy() const { return new ZQAndExpr(m_left->CreateCopy(), m_right->CreateCopy()); }

ZQTriValue ZQOrExpr::IsEquivalent(const ZQBondBase* bond) const {
  const ZQTriValue left = ZQEvalResolved(m_qleft, m_left, bond);
  // Only true short-circuits; a left unknown still needs the right answer, since Or(unknown, true)
  // is true.
  if (left == ZQTriTrue) return ZQTriTrue;
  return ZQTriOr(left, ZQEvalResolved(m_qright, m_right, bond));
}
ZQTriValue ZQOrExpr::IsEquivalent(const ZQAtomBase* atom) const {
  const ZQTriValue left = ZQEvalResolved(m_qleft, m_left, atom);
  if (left == ZQTriTrue) return ZQTriTrue;
  return ZQTriOr(left, ZQEvalResolved(m_qright, m_right, atom));
}
ZQExprBase* ZQOrExpr::CreateCopy() const { return new ZQOrExpr(m_left->CreateCopy(), m_right->CreateCopy()); }

ZQNotExpr::~ZQNotExpr() { delete m_child; }
ZQTriValue ZQNotExpr::IsEquivalent(const ZQBondBase* bond) const {
  return ZQTriNot(ZQEvalResolved(m_qchild, m_child, bond));
}
ZQTriValue ZQNotExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return ZQTriNot(ZQEvalResolved(m_qchild, m_child, atom));
}
ZQExprBase* ZQNotExpr::CreateCopy() const { return new ZQNotExpr(m_child->CreateCopy()); }

ZQTriValue ZQElementExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetAtomicNumber() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQAromElemExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetAtomicNumber() == m_element && atom->IsAromatic() == m_aromatic);
}
ZQTriValue ZQAromaticExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->IsAromatic() == (m_value != 0));
}
ZQTriValue ZQAromaticExpr::IsEquivalent(const ZQBondBase* bond) const {
  return Tri(bond->IsAromatic() == (m_value != 0));
}
ZQTriValue ZQMassExpr::IsEquivalent(const ZQAtomBase* atom) const {
  const unsigned mass = atom->GetMass();
  // A non-negative value asks for that exact mass.
  if (m_value >= 0) return Tri(mass == static_cast<unsigned>(m_value));
  // A negative value also accepts mass 0: with value -13, unsigned wraparound turns 0u -
  // static_cast<unsigned>(-13) into 13, so masses 0 and 13 pass.
  return Tri(mass == 0 || mass == 0u - static_cast<unsigned>(m_value));
}
ZQTriValue ZQHCountExpr::IsEquivalent(const ZQAtomBase* atom) const {
  // A negative value stands for exactly one hydrogen.
  const unsigned wanted = m_value < 0 ? 1u : static_cast<unsigned>(m_value);
  return Tri(atom->GetHCount() == wanted);
}
ZQTriValue ZQChargeExpr::IsEquivalent(const ZQAtomBase* atom) const { return Tri(atom->GetFormalCharge() == m_value); }
ZQTriValue ZQConnectExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetConnectivity() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQDegreeExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetDegree() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQHvyDegreeExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetHvyDegree() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQMinDegreeExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetDegree() >= static_cast<unsigned>(m_value));
}
ZQTriValue ZQImplicitExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetImplicitHCount() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQRingExpr::IsEquivalent(const ZQAtomBase* atom) const { return Tri(atom->IsInRing() == (m_value != 0)); }
ZQTriValue ZQRingExpr::IsEquivalent(const ZQBondBase* bond) const { return Tri(bond->IsInRing() == (m_value != 0)); }
ZQTriValue ZQSizeExpr::IsEquivalent(const ZQAtomBase* atom) const {
  // Value 0 asks for an acyclic atom and -1 for any ring atom; 1 and 2 can never be smallest-ring
  // sizes, so they always fail. Otherwise, with value 6, an atom whose smallest ring through it
  // has 5 atoms fails even if it also sits in a 6-ring.
  if (m_value == 0) return Tri(!atom->IsInRing());
  if (m_value == -1) return Tri(atom->IsInRing());
  if (m_value == 1 || m_value == 2) return ZQTriFalse;
  return Tri(ZQMinRingThroughAtom(atom) == static_cast<unsigned>(m_value));
}
ZQTriValue ZQRingBondCountExpr::IsEquivalent(const ZQAtomBase* atom) const {
  unsigned count = 0;
  for (ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b)
    if (b->IsInRing()) ++count;
  return Tri(count == static_cast<unsigned>(m_value));
}
ZQTriValue ZQValenceExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetValence() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQHybExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetHybridization() == static_cast<unsigned>(m_value));
}
// Stereo leaves never decide on their own: unknown is not false, so the bool interface accepts
// them.
ZQTriValue ZQStereoExpr::IsEquivalent(const ZQAtomBase*) const { return ZQTriUnknown; }
ZQTriValue ZQStereoExpr::IsEquivalent(const ZQBondBase*) const { return ZQTriUnknown; }
ZQTriValue ZQDefaultEdgeExpr::IsEquivalent(const ZQBondBase* bond) const {
  // Accepts a single bond or an aromatic bond of any stored order.
  return Tri(bond->GetOrder() == 1 || bond->IsAromatic());
}
ZQTriValue ZQBondOrderExpr::IsEquivalent(const ZQAtomBase*) const { return ZQTriFalse; }
ZQTriValue ZQBondOrderExpr::IsEquivalent(const ZQBondBase* bond) const {
  return Tri(bond->GetOrder() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQMetalExpr::IsEquivalent(const ZQAtomBase* atom) const {
  const unsigned z = atom->GetAtomicNumber();
  // Atomic numbers 0 to 2, 5 to 10, 14 to 18, 33 to 36, 52 to 54, 85 and 86 count as non-metals
  // and everything else as metal; for example z = 26 falls in no range and passes.
  const bool nonMetal = z <= 2 || (z >= 5 && z <= 10) || (z >= 14 && z <= 18) || (z >= 33 && z <= 36) ||
                        (z >= 52 && z <= 54) || z == 85 || z == 86;
  return Tri(!nonMetal);
}
ZQTriValue ZQHalogenExpr::IsEquivalent(const ZQAtomBase* atom) const {
  const unsigned z = atom->GetAtomicNumber();
  return Tri(z == 9 || z == 17 || z == 35 || z == 53 || z == 85);
}
ZQTriValue ZQIntTypeExpr::IsEquivalent(const ZQAtomBase* atom) const { return Tri(atom->GetIntType() == m_value); }
ZQTriValue ZQIntTypeExpr::IsEquivalent(const ZQBondBase* bond) const { return Tri(bond->GetIntType() == m_value); }
ZQTriValue ZQStringTypeExpr::IsEquivalent(const ZQAtomBase* atom) const {
  const char* type = atom->GetStringType();
  // A missing type compares as the empty string, so a test built with "" matches atoms that have
  // no string type.
  return Tri(m_text == (type != nullptr ? type : ""));
}
ZQTriValue ZQStringTypeExpr::IsEquivalent(const ZQBondBase* bond) const {
  const char* type = bond->GetStringType();
  return Tri(m_text == (type != nullptr ? type : ""));
}
ZQTriValue ZQSymClassExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(atom->GetSymmetryClass() == static_cast<unsigned>(m_value));
}
ZQTriValue ZQSymClassExpr::IsEquivalent(const ZQBondBase*) const {
  // A symmetry-class test has no meaning on bonds; it warns and rejects.
  ZQSystem::ZQGlobalErrorHandler.Warning("%s", "ZQSymClassExpr::IsEquivalent(const ZQBondBase*) called");
  return ZQTriFalse;
}

// The search is copied once into shared ownership; later copies of the expression only share that
// pointer.
ZQRecursExpr::ZQRecursExpr(const ZQSubSearch& search) : m_search(std::make_shared<const ZQSubSearch>(search)) {}
ZQRecursExpr::~ZQRecursExpr() = default;
ZQTriValue ZQRecursExpr::IsEquivalent(const ZQAtomBase* atom) const { return Tri(m_search->AtomMatch(atom)); }
ZQExprBase* ZQRecursExpr::CreateCopy() const { return new ZQRecursExpr(m_search); }

ZQTerminalAtomExpr::ZQTerminalAtomExpr(const std::vector<unsigned>& elements) {
  // Atomic numbers of 256 and above are dropped without a warning, matching the size of the
  // bitset.
  for (unsigned z : elements)
    if (z < 256) m_allowed.set(z);
}

// ---- option names ----

namespace {

// Names map to the same bit values as the ZQAtomOpt constants. Compound names are unions:
// DefaultAtoms 0x1000208 is Aromaticity, AtomicNumber and FormalCharge; AutomorphAtoms 0x23000200
// is HvyDegree, RingMember, Aromaticity and AtomicNumber.
constexpr ZQExprOption kAtomOptions[] = {
    {"Mass", 0x1},
    {"HCount", 0x2},
    {"ImplicitHCount", 0x4},
    {"FormalCharge", 0x8},
    {"StrictFormalCharge", 0x10},
    {"Degree", 0x20},
    {"ExplicitDegree", 0x40},
    {"HvyDegree", 0x20000000},
    {"Valence", 0x80},
    {"Hybridization", 0x100},
    {"AtomicNumber", 0x200},
    {"EqMetal", 0x400},
    {"EqHalogen", 0x800},
    {"EqON", 0x1000},
    {"EqONS", 0x2000},
    {"EqPS", 0x4000},
    {"EqAromatic", 0x8000},
    {"EqCHalogen", 0x10000},
    {"EqCAliphaticONS", 0x20000},
    {"EqCPSAcidRoot", 0x40000},
    {"EqKetoneSulfoneRoot", 0x80000},
    {"Aromaticity", 0x1000000},
    {"RingMember", 0x2000000},
    {"Chiral", 0x4000000},
    {"IntType", 0x8000000},
    {"StringType", 0x10000000},
    {"SymmetryClass", 0x40000000},
    {"DefaultAtoms", 0x1000208},
    {"ExactAtoms", 0x7000233},
    {"AutomorphAtoms", 0x23000200},
};

// Bit values match the ZQBondOpt constants, and Aromaticity, RingMember, Chiral, IntType,
// StringType and SymmetryClass share their bits with the atom table. DefaultBonds is Aromaticity
// plus BondOrder.
constexpr ZQExprOption kBondOptions[] = {
    {"BondOrder", 0x100000},     {"EqSingleDouble", 0x200000}, {"EqDoubleTriple", 0x400000},
    {"EqNotAromatic", 0x800000}, {"Aromaticity", 0x1000000},   {"RingMember", 0x2000000},
    {"Chiral", 0x4000000},       {"IntType", 0x8000000},       {"StringType", 0x10000000},
    {"SymmetryClass", 0x40000000}, {"DefaultBonds", 0x1100000}, {"ExactBonds", 0x7100000},
    {"AutomorphBonds", 0x1000000},
};

}  // namespace

// A linear scan over the table for each piece, with the first equal name winning; an empty or null
// text gives 0.
unsigned ZQParseExprOptions(const char* text, const ZQExprOption* table, unsigned count, const char* kind) {
  if (text == nullptr) return 0;
  unsigned result = 0;
  const std::string all(text);
  std::size_t start = 0;
  // The <= lets the last piece, which has no bar after it, be read. For "Mass|HCount" the pieces
  // "Mass" and "HCount" give 0x1 | 0x2 = 0x3.
  while (start <= all.size()) {
    std::size_t bar = all.find('|', start);
    if (bar == std::string::npos) bar = all.size();
    // Empty pieces, as in "A||B" or from a trailing bar, are skipped with no warning.
    if (bar > start) {
      const std::string piece = all.substr(start, bar - start);
      bool found = false;
      for (unsigned i = 0; i < count; ++i) {
        if (piece == table[i].name) {
          result |= table[i].bits;
          found = true;
          break;
        }
      }
      if (!found)
        ZQSystem::ZQGlobalErrorHandler.Warning("%s is not a valid %s expression primitive!",
                                               ZQSystem::ZQMessageText(piece).c_str(), kind);
    }
    // After the last piece bar equals the size, so start passes it and the loop ends.
    start = bar + 1;
  }
  return result;
}

unsigned ZQParseAtomExprOptions(const char* text) {
  // "AnyAtom" is checked only as the whole text; inside a list it is an unknown name and gets the
  // warning.
  if (text != nullptr && std::strcmp(text, "AnyAtom") == 0) return 0;
  return ZQParseExprOptions(text, kAtomOptions, sizeof(kAtomOptions) / sizeof(kAtomOptions[0]), "atom");
}

unsigned ZQParseBondExprOptions(const char* text) {
  if (text != nullptr && std::strcmp(text, "AnyBond") == 0) return 0;
  return ZQParseExprOptions(text, kBondOptions, sizeof(kBondOptions) / sizeof(kBondOptions[0]), "bond");
}

// ---- building expressions from a molecule ----

namespace {

// Appends a part: the result is (built and part), or the part alone.
void Join(ZQExprBase*& built, ZQExprBase* part) { built = built == nullptr ? part : new ZQAndExpr(built, part); }

ZQExprBase* Elem(unsigned z) { return new ZQElementExpr(static_cast<int>(z)); }
ZQExprBase* Or(ZQExprBase* a, ZQExprBase* b) { return new ZQOrExpr(a, b); }
// Builds a left-leaning Or chain in list order: {6, 15, 16} gives Or(Or(6, 15), 16). An empty list
// would give null.
ZQExprBase* Elems(std::initializer_list<unsigned> zs) {
  ZQExprBase* e = nullptr;
  for (unsigned z : zs) e = e == nullptr ? Elem(z) : Or(e, Elem(z));
  return e;
}

struct NeighbourCounts {
  unsigned carbons = 0;
  unsigned terminalO = 0;  // oxygen neighbours of connectivity 1
  unsigned acidO = 0;      // oxygen neighbours with one heavy neighbour
};

// Counts over all neighbours: an oxygen can count as both terminal (connectivity 1) and acid (one
// heavy neighbour), e.g. a carbonyl oxygen.
NeighbourCounts CountNeighbours(const ZQAtomBase* atom) {
  NeighbourCounts n;
  for (ZQIterHolder<ZQAtomBase> a(atom->IterNbrs()); !a.AtEnd(); ++a) {
    const unsigned z = a->GetAtomicNumber();
    if (z == 6) ++n.carbons;
    if (z == 8) {
      if (a->GetConnectivity() == 1) ++n.terminalO;
      if (a->GetHvyDegree() == 1) ++n.acidO;
    }
  }
  return n;
}

// The halogen and metal classes come before any element case. Neighbour counts are only taken for
// C, P and S, the only elements whose root flags are used.
ZQExprBase* ElementPart(const ZQAtomBase* atom, unsigned opts) {
  const unsigned z = atom->GetAtomicNumber();
  if (atom->IsHalogenElement() && (opts & ZQAtomOptEqHalogen)) return new ZQHalogenExpr;
  if (atom->IsMetalElement() && (opts & ZQAtomOptEqMetal)) return new ZQMetalExpr;
  const NeighbourCounts n = (z == 6 || z == 15 || z == 16) ? CountNeighbours(atom) : NeighbourCounts{};
  // A carbon with exactly two carbon neighbours and one terminal oxygen counts as a ketone root; a
  // sulfur with two carbons and two terminal oxygens counts as a sulfone root.
  const bool ketoneRoot = z == 6 && n.carbons == 2 && n.terminalO == 1;
  const bool sulfoneRoot = z == 16 && n.carbons == 2 && n.terminalO == 2;
  // Carbon needs at least two acid oxygens and P or S at least three, so a carboxyl carbon (two O)
  // qualifies while a sulfinic-type S with two does not.
  const bool acidRoot = (z == 6 && n.acidO >= 2) || ((z == 15 || z == 16) && n.acidO >= 3);
  switch (z) {
    case 6:
      // Within each element the first option that applies wins, so a ketone-root carbon under both
      // EqKetoneSulfoneRoot and EqCHalogen gets only {C, S}.
      if ((opts & ZQAtomOptEqKetoneSulfoneRoot) && ketoneRoot) return Elems({6, 16});
      if ((opts & ZQAtomOptEqCPSAcidRoot) && acidRoot) return Elems({6, 15, 16});
      if ((opts & ZQAtomOptEqCAliphaticONS) && !atom->IsAromatic()) return Elems({6, 8, 7, 16});
      if (opts & ZQAtomOptEqCHalogen) return Or(Elem(6), new ZQHalogenExpr);
      return Elem(6);
    case 8:
      if (opts & ZQAtomOptEqONS) return Elems({8, 7, 16});
      if (opts & ZQAtomOptEqON) return Elems({8, 7});
      return Elem(8);
    case 7:
      if (opts & ZQAtomOptEqONS) return Elems({7, 8, 16});
      if (opts & ZQAtomOptEqON) return Elems({7, 8});
      return Elem(7);
    // Sulfur starts from one base set and then widens it: with EqPS, EqKetoneSulfoneRoot on a
    // sulfone root and EqONS it accepts S, P, C, N and O.
    case 16: {
      ZQExprBase* e;
      if ((opts & ZQAtomOptEqCPSAcidRoot) && acidRoot)
        e = Elems({16, 6, 15});
      else if (opts & ZQAtomOptEqPS)
        e = Elems({16, 15});
      else
        e = Elem(16);
      if ((opts & ZQAtomOptEqKetoneSulfoneRoot) && sulfoneRoot) e = Or(e, Elem(6));
      if (opts & ZQAtomOptEqONS) e = Or(Or(e, Elem(7)), Elem(8));
      return e;
    }
    case 15:
      if ((opts & ZQAtomOptEqCPSAcidRoot) && acidRoot) return Or(Elem(15), Elems({6, 16}));
      if (opts & ZQAtomOptEqPS) return Elems({15, 16});
      return Elem(15);
    default:
      // Atomic number 0 gives a test that accepts every atom.
      if (z == 0) return new ZQConstExpr;
      return Elem(z);
  }
}

// Tests are joined in the order listed, which fixes the left-to-right order in which the And chain
// evaluates them. An atom with no selected test gets a constant true.
ZQExprBase* BuildAtomExpr(const ZQAtomBase* atom, unsigned opts) {
  ZQExprBase* built = nullptr;
  if (opts & ZQAtomOptAtomicNumber) {
    const bool skip = (atom->IsAromatic() && (opts & ZQAtomOptEqAromatic)) ||
                      (!atom->IsAromatic() && (opts & ZQBondOptEqNotAromatic));
    if (!skip) Join(built, ElementPart(atom, opts));
  }
  if (opts & ZQAtomOptAromaticity) Join(built, new ZQAromaticExpr(atom->IsAromatic() ? 1 : 0));
  // Mass, plain formal charge and hybridization are only tested when the atom's value is non-zero,
  // so an uncharged query atom under FormalCharge accepts any charge. StrictFormalCharge always
  // tests, including charge 0.
  if ((opts & ZQAtomOptMass) && atom->GetMass() != 0) Join(built, new ZQMassExpr(static_cast<int>(atom->GetMass())));
  if (opts & ZQAtomOptHCount) Join(built, new ZQHCountExpr(static_cast<int>(atom->GetHCount())));
  if (opts & ZQAtomOptImplicitHCount) Join(built, new ZQImplicitExpr(static_cast<int>(atom->GetImplicitHCount())));
  if ((opts & ZQAtomOptFormalCharge) && atom->GetFormalCharge() != 0)
    Join(built, new ZQChargeExpr(atom->GetFormalCharge()));
  if (opts & ZQAtomOptStrictFormalCharge) Join(built, new ZQChargeExpr(atom->GetFormalCharge()));
  if (opts & ZQAtomOptDegree) Join(built, new ZQConnectExpr(static_cast<int>(atom->GetConnectivity())));
  if (opts & ZQAtomOptExplicitDegree) Join(built, new ZQDegreeExpr(static_cast<int>(atom->GetDegree())));
  if (opts & ZQAtomOptHvyDegree) Join(built, new ZQHvyDegreeExpr(static_cast<int>(atom->GetHvyDegree())));
  if (opts & ZQAtomOptRingMember) Join(built, new ZQRingExpr(atom->IsInRing() ? 1 : 0));
  if (opts & ZQAtomOptValence) Join(built, new ZQValenceExpr(static_cast<int>(atom->GetValence())));
  if ((opts & ZQAtomOptHybridization) && atom->GetHybridization() != 0)
    Join(built, new ZQHybExpr(static_cast<int>(atom->GetHybridization())));
  if (opts & ZQAtomOptIntType) Join(built, new ZQIntTypeExpr(atom->GetIntType()));
  if (opts & ZQAtomOptSymmetryClass) Join(built, new ZQSymClassExpr(static_cast<int>(atom->GetSymmetryClass())));
  if (opts & ZQAtomOptStringType) {
    const char* type = atom->GetStringType();
    Join(built, new ZQStringTypeExpr(type != nullptr ? type : ""));
  }
  // The stereo value is read against the neighbours in their iteration order; a value of 0 adds no
  // test.
  if ((opts & ZQAtomOptChiral) && atom->HasStereoSpecified(ZQTagAtomStereo)) {
    std::vector<ZQAtomBase*> nbrs;
    for (ZQIterHolder<ZQAtomBase> a(atom->IterNbrs()); !a.AtEnd(); ++a) nbrs.push_back(a.Target());
    const unsigned value = atom->GetStereo(nbrs, ZQTagAtomStereo);
    if (value != 0) Join(built, new ZQStereoExpr(static_cast<int>(value)));
  }
  return built != nullptr ? built : new ZQConstExpr;
}

ZQExprBase* BuildBondExpr(const ZQBondBase* bond, unsigned opts) {
  ZQExprBase* built = nullptr;
  // Bond tests follow the same rule: joined in order, constant true when none applies.
  if (opts & ZQBondOptAromaticity) Join(built, new ZQAromaticExpr(bond->IsAromatic() ? 1 : 0));
  if (opts & ZQBondOptRingMember) {
    // A ring bond gets Ring(1); a chain bond gets Not(Ring(1)).
    if (bond->IsInRing())
      Join(built, new ZQRingExpr(1));
    else
      Join(built, new ZQNotExpr(new ZQRingExpr(1)));
  }
  // An aromatic bond under Aromaticity gets no order test, so its stored alternating orders cannot
  // reject a match.
  if ((opts & ZQBondOptBondOrder) && !(bond->IsAromatic() && (opts & ZQBondOptAromaticity))) {
    const unsigned order = bond->GetOrder();
    // A single or double bond with EqSingleDouble accepts order 1 or 2. A bond of order 3 with
    // only EqSingleDouble falls through to the exact order, unless EqNotAromatic is set, which
    // leaves it with no order test at all.
    if ((opts & ZQBondOptEqSingleDouble) && (order == 1 || order == 2))
      Join(built, new ZQOrExpr(new ZQBondOrderExpr(1), new ZQBondOrderExpr(2)));
    else if ((opts & ZQBondOptEqDoubleTriple) && (order == 2 || order == 3))
      Join(built, new ZQOrExpr(new ZQBondOrderExpr(2), new ZQBondOrderExpr(3)));
    else if (!(opts & ZQBondOptEqNotAromatic))
      Join(built, new ZQBondOrderExpr(static_cast<int>(order)));
  }
  if (opts & ZQBondOptIntType) Join(built, new ZQIntTypeExpr(bond->GetIntType()));
  if (opts & ZQBondOptStringType) Join(built, new ZQStringTypeExpr(bond->GetStringType()));
  if ((opts & ZQBondOptChiral) && bond->HasStereoSpecified(ZQTagBondStereo)) {
    // Each end's reference atom is taken away from the other end; without both references no
    // cis/trans value can be read, so no test is added.
    ZQAtomBase* r1 = ZQStereoReference(bond->GetBeginAtom(), bond->GetEndAtom());
    ZQAtomBase* r2 = ZQStereoReference(bond->GetEndAtom(), bond->GetBeginAtom());
    if (r1 != nullptr && r2 != nullptr) {
      const unsigned value = bond->GetStereo({r1, r2}, ZQTagBondStereo);
      if (value != 0) Join(built, new ZQStereoExpr(static_cast<int>(value)));
    }
  }
  return built != nullptr ? built : new ZQConstExpr;
}

bool BuildFn(ZQQMolBase& mol, unsigned atomOptions, unsigned bondOptions) {
  return ZQBuildQueryExpressions(mol, atomOptions, bondOptions);
}

// The comma expression registers the builder during static initialization and gives the flag a
// value.
const bool kBuilderInstalled = (ZQSetBuildExpressionsFn(&BuildFn), true);

// The node as an And or Or node, or null. The kind is asked first: it is a
// virtual call, where a cast searches the class hierarchy, and most nodes
// are leaves.
const ZQBinaryExpr* AsBinary(const ZQExprBase* e) {
  // For example an element leaf returns at the kind check without any cast.
  const unsigned k = e->Kind();
  return k == ZQKindAnd || k == ZQKindOr ? dynamic_cast<const ZQBinaryExpr*>(e) : nullptr;
}

const ZQNotExpr* AsNot(const ZQExprBase* e) {
  return e->Kind() == ZQKindNot ? dynamic_cast<const ZQNotExpr*>(e) : nullptr;
}

const ZQStereoExpr* AsStereo(const ZQExprBase* e) {
  return e->Kind() == ZQKindStereo ? dynamic_cast<const ZQStereoExpr*>(e) : nullptr;
}

// Walks the tree through And, Or and Not nodes without recursion; true when
// the test holds for a node reached. The tests never walk a tree of their
// own, so one work stack per thread serves every call (the naming asks this
// of every atom of every ring template it matches).
template <class Test>
bool AnyNode(const ZQExprBase* expr, Test test) {
  // Cleared at entry because an early return leaves entries behind. A test that called AnyNode
  // itself would clear the stack of the outer walk.
  thread_local std::vector<const ZQExprBase*> stack;
  stack.clear();
  if (expr != nullptr) stack.push_back(expr);
  while (!stack.empty()) {
    const ZQExprBase* e = stack.back();
    stack.pop_back();
    if (test(e)) return true;
    if (const auto* b = AsBinary(e)) {
      // Right is pushed before left so left is popped first, giving a left-to-right preorder
      // visit.
      stack.push_back(b->Right());
      stack.push_back(b->Left());
    } else if (const auto* n = AsNot(e)) {
      stack.push_back(n->Child());
    }
  }
  return false;
}

}  // namespace

// Returns the first non-hydrogen neighbour other than the partner, or failing that the first one.
// With neighbours (partner, H, Cl) it returns Cl; with (partner, H) it returns H; with only the
// partner it returns null.
ZQAtomBase* ZQStereoReference(const ZQAtomBase* atom, const ZQAtomBase* partner) {
  ZQAtomBase* first = nullptr;
  for (ZQIterHolder<ZQAtomBase> a(atom->IterNbrs()); !a.AtEnd(); ++a) {
    if (a.Target() == partner) continue;
    if (first == nullptr) {
      first = a.Target();
      if (first->GetAtomicNumber() != 1) return first;
    } else if (a->GetAtomicNumber() != 1) {
      return a.Target();
    }
  }
  return first;
}

// The static registration in this unit may not have run yet when another unit's initializer calls
// this. Setting the same pointer again makes the call work either way, and repeating it changes
// nothing.
void ZQInstallExpressionBuilder() {
  (void)kBuilderInstalled;
  ZQSetBuildExpressionsFn(&BuildFn);
}

bool ZQBuildQueryExpressions(ZQQMolBase& mol, unsigned atomOptions, unsigned bondOptions) {
  // Every query atom and bond is overwritten, whatever expression it held before.
  for (ZQIterHolder<ZQQAtomBase> a(mol.IterQAtoms()); !a.AtEnd(); ++a) {
    ZQExprBase* e = BuildAtomExpr(a.Target(), atomOptions);
    a->SetExpr(e);
    // The tree is freed as soon as SetExpr returns, so nothing may keep the pointer e.
    delete e;
  }
  for (ZQIterHolder<ZQQBondBase> b(mol.IterQBonds()); !b.AtEnd(); ++b) {
    ZQExprBase* e = BuildBondExpr(b.Target(), bondOptions);
    b->SetExpr(e);
    delete e;
  }
  return true;
}

bool ZQExprHasStereo(const ZQExprBase* expr) {
  // A stereo leaf with value 0 does not count.
  return AnyNode(expr, [](const ZQExprBase* e) {
    const auto* s = AsStereo(e);
    return s != nullptr && s->Value() != 0;
  });
}

bool ZQExprHasTerminalAtom(const ZQExprBase* expr) {
  // The kind code alone identifies the terminal-atom test, so no cast is needed.
  return AnyNode(expr, [](const ZQExprBase* e) { return e->Kind() == ZQKindTerminalAtom; });
}

bool ZQExprHasCisTrans(const ZQExprBase* expr) {
  return AnyNode(expr, [](const ZQExprBase* e) {
    const auto* s = AsStereo(e);
    if (s == nullptr) return false;
    const int v = s->Value();
    return v == 3 || v == 4 || v == 7 || v == 8;
  });
}

unsigned ZQExprDepth(const ZQExprBase* expr) {
  unsigned deepest = 0;
  // Each entry pairs a node with its depth. Unlike AnyNode, the stack is local, so a call inside
  // an AnyNode test leaves that walk alone.
  std::vector<std::pair<const ZQExprBase*, unsigned>> stack;
  if (expr != nullptr) stack.emplace_back(expr, 1u);
  while (!stack.empty()) {
    auto [e, d] = stack.back();
    stack.pop_back();
    // For And(Element, Not(Ring)) the root is at depth 1, Element and Not at 2 and Ring at 3, so
    // the result is 3.
    if (d > deepest) deepest = d;
    if (const auto* b = AsBinary(e)) {
      stack.emplace_back(b->Right(), d + 1);
      stack.emplace_back(b->Left(), d + 1);
    } else if (const auto* n = AsNot(e)) {
      stack.emplace_back(n->Child(), d + 1);
    }
  }
  return deepest;
}

}  // namespace ROVeza
