#include "chem/perceive/bond_orders_from_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/mol_graph.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/residue_seam.h"
#include "chem/model/work_array.h"

namespace ROVeza {

namespace {

// Work arrays up to this many entries live on the stack, larger ones on the
// heap (a protein has tens of thousands of atoms).
constexpr std::size_t kStackEntries = 1024;

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kLinearAngle = 155.0;  // degrees: a two-connected atom above it is linear
constexpr double kFlatFive = 0.6544984687;  // 37.5 degrees of summed torsion
constexpr double kFlatSix = 1.25663706;     // 72 degrees
constexpr double kQuinoneCO = 1.65;         // (1.2845 A)^2
constexpr double kAzoNN = 1.7;              // (1.304 A)^2
constexpr double kNitrileCN = 1.8225;       // (1.35 A)^2, below any C-N single bond
constexpr double kLongestBond = 2.4025;     // (1.55 A)^2, no C-N bond is longer
constexpr double kSingleCC = 1.96;          // (1.40 A)^2, no C-C multiple bond is longer
// A double bond holds its four neighbours in one plane: every torsion across
// it lies this close to cis or trans (unrelaxed coordinates stay within
// about 15 degrees).
constexpr double kPlanarTorsion = 0.4363323;  // 25 degrees
// Of the way from a single bond's length to a double bond's, the least a
// bond outside an aromatic ring must have gone to be taken as double.
constexpr double kLeastDoubleShortening = 0.6;
// The same for a bond that a group rule (carbonyl, amidine, oxime) makes
// double: only a bond as long as a single one is refused.
constexpr double kLeastGroupShortening = 0.4;

// Ring-atom types and their electron counts (type 9 is never given).
constexpr int kNoType = -1;
constexpr int kElectrons[11] = {2, 1, 1, 0, 1, 1, 2, 2, 1, 1, 1};

bool IsChalcogen(unsigned z) { return z == 8 || z == 16 || z == 34 || z == 52; }

// Extra bond orders over one set of bonds such that every atom on them gets
// exactly the number it needs (a double bond gives one, a triple bond two).
// Bonds are decided in the caller's order, each trying its values in the
// caller's order of preference; what follows from a choice is done at once
// (an atom whose need is met makes its other bonds single, an atom whose
// undecided bonds can only just hold its need fills them). The backtracking
// runs on explicit stacks within a budget of steps.
class NeutralSearch {
 public:
  NeutralSearch(const ZQMolGraph& g, const signed char* need, unsigned atomLimit, unsigned bondLimit)
      : m_g(g), m_need(need), m_rest(atomLimit, 0), m_value(bondLimit, kFree), m_inSet(bondLimit, 0) {}

  // The bonds in deciding order and three values (0 to 2) per bond in order
  // of preference; true when an assignment was found within the budget.
  bool Run(const std::vector<std::uint32_t>& order, const std::vector<unsigned char>& values) {
    if (m_budget < 0) return false;
    m_trail.clear();
    for (std::uint32_t b : order) {
      m_inSet[b] = 1;
      m_value[b] = kFree;
      for (std::uint32_t a : {m_g.BeginIdx(b), m_g.EndIdx(b)}) m_rest[a] = m_need[a];
    }
    bool ok = true;
    for (std::uint32_t b : order)
      ok = ok && Settle(m_g.BeginIdx(b)) && Settle(m_g.EndIdx(b));
    ok = ok && Search(order, values);
    for (std::uint32_t b : order) m_inSet[b] = 0;
    return ok && m_budget >= 0;
  }

  // A bond's extra order after a successful run.
  unsigned Extra(unsigned b) const { return static_cast<unsigned>(m_value[b]); }

 private:
  static constexpr signed char kFree = -1;
  // Steps for the whole molecule: the sets searched after it runs out keep
  // the result of the geometric steps.
  static constexpr long kBudget = 1000000;

  void Set(signed char* slot, int value) {
    m_trail.push_back({slot, *slot});
    *slot = static_cast<signed char>(value);
  }
  void Undo(std::size_t mark) {
    while (m_trail.size() > mark) {
      *m_trail.back().first = m_trail.back().second;
      m_trail.pop_back();
    }
  }
  bool Free(std::uint32_t b) const { return m_inSet[b] && m_value[b] == kFree; }

  void Assign(std::uint32_t b, std::uint32_t x, std::uint32_t y, int value) {
    Set(&m_value[b], value);
    if (value == 0) return;
    Set(&m_rest[x], m_rest[x] - value);
    Set(&m_rest[y], m_rest[y] - value);
  }

  bool Settle(std::uint32_t start) {
    m_work.clear();
    m_work.push_back(start);
    while (!m_work.empty()) {
      if (--m_budget < 0) return false;
      const std::uint32_t x = m_work.back();
      m_work.pop_back();
      int count = 0, room = 0;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(x); e != m_g.EdgesEnd(x); ++e) {
        if (!Free(e->bond)) continue;
        ++count;
        room += std::min(2, static_cast<int>(m_rest[e->nbr]));
      }
      const int rest = m_rest[x];
      if (count == 0 || (rest > 0 && room > rest && count > 1)) {
        if (count == 0 && rest > 0) return false;
        continue;
      }
      if (room < rest) return false;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(x); e != m_g.EdgesEnd(x); ++e) {
        if (!Free(e->bond)) continue;
        const int value = rest == 0 ? 0 : count == 1 ? rest : std::min(2, static_cast<int>(m_rest[e->nbr]));
        Assign(e->bond, x, e->nbr, value);
        m_work.push_back(e->nbr);
      }
    }
    return true;
  }

  bool Try(std::uint32_t b, int value) {
    const std::uint32_t p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
    if (value > m_rest[p] || value > m_rest[q]) return false;
    Assign(b, p, q, value);
    return Settle(p) && Settle(q);
  }

  bool Search(const std::vector<std::uint32_t>& order, const std::vector<unsigned char>& values) {
    struct Frame {
      std::size_t pos;
      std::size_t trail;
      unsigned tried;
    };
    std::vector<Frame> frames;
    std::size_t pos = 0;
    while (true) {
      while (pos < order.size() && !Free(order[pos])) ++pos;
      if (pos == order.size()) return true;
      frames.push_back({pos, m_trail.size(), 0});
      bool placed = false;
      while (!frames.empty() && !placed) {
        Frame& f = frames.back();
        while (f.tried < 3 && !placed) {
          Undo(f.trail);
          placed = Try(order[f.pos], values[3 * f.pos + f.tried++]);
          if (m_budget < 0) return false;
        }
        if (placed) {
          pos = f.pos + 1;
        } else {
          Undo(f.trail);
          frames.pop_back();
        }
      }
      if (!placed) return false;
    }
  }

  const ZQMolGraph& m_g;
  const signed char* m_need;
  ZQWorkArray<signed char, kStackEntries> m_rest;
  ZQWorkArray<signed char, kStackEntries> m_value;
  ZQWorkArray<unsigned char, kStackEntries> m_inSet;
  std::vector<std::pair<signed char*, signed char>> m_trail;
  std::vector<std::uint32_t> m_work;
  long m_budget = kBudget;
};

class BondOrderPerception {
 public:
  explicit BondOrderPerception(ZQMolBase& mol)
      : m_mol(mol),
        m_g(mol),
        m_limit(m_g.AtomLimit()),
        m_class(m_limit),
        m_open(m_limit),
        m_onPath(m_limit),
        m_keep(m_limit),
        m_given(m_limit),
        m_pos(3 * static_cast<std::size_t>(m_limit)) {
    for (unsigned a : m_g.AtomOrder()) {
      m_mol.GetCoords(m_g.Atom(a), &m_pos[3 * a]);
      const int charge = A(a)->GetFormalCharge();
      m_given[a] = static_cast<signed char>(std::clamp(charge, -2, 2));
    }
  }

  void Run() {
    ZQClearAromaticMarks(m_mol);
    GeometryClasses();
    PromoteFlatRings();
    TrigonalByShortBond();
    ProteinBackbone();
    ElementRules();
    ClassesAgainstNeighbours();
    AromaticRings();
    ExocyclicDoubleBonds();
    KekuleForm();
    TerminalDoubleBonds();
    RemainingMultipleBonds();
    if (ZQHydrogensGivenAsAtoms(m_mol)) NeutralWhereHydrogensGiven();
  }

 private:
  // --- atoms and bonds -------------------------------------------------
  ZQAtomBase* A(unsigned a) const { return m_g.Atom(a); }
  ZQBondBase* B(unsigned b) const { return m_g.Bond(b); }
  unsigned Z(unsigned a) const { return A(a)->GetAtomicNumber(); }
  unsigned Degree(unsigned a) const { return m_g.Degree(a); }
  // Neighbours other than hydrogen: what a ring atom's place in the ring
  // depends on, whether or not the file gives its hydrogens.
  unsigned HeavyDegree(unsigned a) const {
    unsigned n = 0;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) n += Z(e->nbr) != 1;
    return n;
  }
  bool Terminal(unsigned a) const { return Degree(a) == 1; }
  unsigned Other(unsigned b, unsigned a) const {
    return m_g.BeginIdx(b) == a ? m_g.EndIdx(b) : m_g.BeginIdx(b);
  }
  unsigned Order(unsigned b) const { return B(b)->GetOrder(); }
  void SetOrder(unsigned b, unsigned order) { B(b)->SetOrder(order); }
  bool BondInRing(unsigned b) const { return B(b)->IsInRing(); }
  bool AtomInRing(unsigned a) const { return A(a)->IsInRing(); }
  bool HasMultiple(unsigned a) const { return ZQHasMultipleBond(A(a)); }
  const float* P(unsigned a) const { return &m_pos[3 * a]; }
  double Sq(unsigned a, unsigned b) const { return ZQSquaredDistanceOfPoints(P(a), P(b)); }
  double BondSq(unsigned b) const { return Sq(m_g.BeginIdx(b), m_g.EndIdx(b)); }
  // Of two bonds of atom a, whether b2 is strictly shorter than b1.
  bool Shorter(unsigned a, unsigned b2, unsigned b1) const {
    return Sq(a, Other(b2, a)) < Sq(a, Other(b1, a));
  }

  // --- length tests ----------------------------------------------------
  bool NitrosoNitrogen(unsigned n) const {
    if (Degree(n) == 1) return true;
    if (Degree(n) != 2) return false;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(n); e != m_g.EdgesEnd(n); ++e) {
      const unsigned y = e->nbr;
      if (Z(y) == 8) continue;
      if (Z(y) != 6) return false;
      for (const ZQGraphEdge* f = m_g.EdgesBegin(y); f != m_g.EdgesEnd(y); ++f) {
        if (f->nbr == n) continue;
        const unsigned z = Z(f->nbr);
        if (z != 6 && z != 1) return false;
      }
    }
    return true;
  }

  bool DoubleLength(unsigned b) const {
    const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
    unsigned lo = p, hi = q;
    if (Z(lo) > Z(hi)) lo = q, hi = p;
    const double d = Sq(p, q);
    switch (Z(lo) * 100 + Z(hi)) {
      case 606: return d < 1.9044;
      case 607: return d < 1.7424;  // an imine C=N (1.26-1.32 A), not an amide or enamine C-N
      case 608: return d < 1.6384;
      case 616: return d < 2.89;
      case 707: return d < 1.7424;
      case 708: return d < 1.7161 && NitrosoNitrogen(lo);
      case 808: return d < 1.69;
      case 1516: return d < 4.0;
      default: return false;
    }
  }

  bool TripleLength(unsigned b) const {
    const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
    const double d = Sq(p, q);
    const unsigned zp = Z(p), zq = Z(q);
    if (zp == 6 && zq == 6) return d < (m_class[p] == 1 && m_class[q] == 1 ? 2.1025 : 1.5625);
    if ((zp == 6 && zq == 7) || (zp == 7 && zq == 6)) return d < 1.4884;
    return false;
  }

  // Whether the geometry allows bond b to be double: short enough, and
  // every pair of neighbours across it in one plane with the bond.
  bool DoubleGeometry(unsigned b) const {
    if (ExtraOrderByLength(b) < kLeastDoubleShortening) return false;
    const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
    for (const ZQGraphEdge* e = m_g.EdgesBegin(p); e != m_g.EdgesEnd(p); ++e) {
      if (e->nbr == q) continue;
      for (const ZQGraphEdge* f = m_g.EdgesBegin(q); f != m_g.EdgesEnd(q); ++f) {
        if (f->nbr == p) continue;
        const double t = ZQUnsignedTorsionOfPoints(P(e->nbr), P(p), P(q), P(f->nbr));
        if (std::min(t, std::numbers::pi - t) > kPlanarTorsion) return false;
      }
    }
    return true;
  }

  // --- step 2: geometry classes and flat rings ---------------------------
  void GeometryClasses() {
    for (unsigned a : m_g.AtomOrder()) {
      const unsigned deg = Degree(a);
      if (deg < 2) {
        m_class[a] = 0;
        continue;
      }
      double sum = 0.0;
      unsigned pairs = 0;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e)
        for (const ZQGraphEdge* f = e + 1; f != m_g.EdgesEnd(a); ++f, ++pairs)
          sum += ZQAngleOfPoints(P(e->nbr), P(a), P(f->nbr));
      const double mean = sum / pairs * kRadToDeg;
      if (deg == 2 && mean > kLinearAngle)
        m_class[a] = 1;
      else
        m_class[a] = mean > 115.0 ? 2 : 3;
    }
  }

  // Depth-first search of rings of 5 or 6 atoms through ring bonds, the
  // path at most 6 atoms long (so the depth is bounded). The extends test
  // says whether a neighbour may join the path; one that may not is passed
  // over and the path end's other bonds are still tried.
  template <class Extends, class Found>
  void SearchRings(unsigned start, Extends extends, Found found) {
    m_onPath.Fill(0);
    m_pathLen = 1;
    m_path[0] = start;
    m_onPath[start] = 1;
    Walk(start, extends, found);
    m_onPath[start] = 0;
  }

  template <class Extends, class Found>
  void Walk(unsigned end, Extends& extends, Found& found) {
    const unsigned start = m_path[0];
    for (const ZQGraphEdge* e = m_g.EdgesBegin(end); e != m_g.EdgesEnd(end); ++e) {
      if (!BondInRing(e->bond)) continue;
      if (e->nbr == start) {
        if (m_pathLen >= 5) {
          m_bondPath[m_pathLen - 1] = e->bond;
          found();
        }
        continue;
      }
      if (m_pathLen == 6 || m_onPath[e->nbr]) continue;
      if (!extends(e->nbr)) continue;
      m_bondPath[m_pathLen - 1] = e->bond;
      m_path[m_pathLen++] = e->nbr;
      m_onPath[e->nbr] = 1;
      Walk(e->nbr, extends, found);
      m_onPath[e->nbr] = 0;
      --m_pathLen;
    }
  }

  // Degrees count heavy neighbours: a ring CH2 given with its hydrogens must
  // not end the search where the same ring without them passes. An atom that
  // cannot lie in a flat ring (a tetrahedral carbon with three heavy
  // neighbours, as where a saturated ring is fused next to an imidazole) is
  // passed over, so the flat ring beside it is still found.
  void PromoteFlatRings() {
    for (unsigned s : m_g.AtomOrder()) {
      if (m_class[s] != 3 || !AtomInRing(s) || HeavyDegree(s) != 2) continue;
      SearchRings(
          s,
          [&](unsigned n) {
            const unsigned cls = m_class[n], deg = HeavyDegree(n);
            return (cls == 2 && deg <= 3) || (cls == 3 && deg <= 2);
          },
          [&]() {
            const unsigned n = m_pathLen;
            double sum = 0.0;
            for (unsigned i = 0; i < n; ++i)
              sum += ZQUnsignedTorsionOfPoints(P(m_path[i]), P(m_path[(i + 1) % n]),
                                               P(m_path[(i + 2) % n]), P(m_path[(i + 3) % n]));
            if ((n == 5 && sum < kFlatFive) || (n == 6 && sum < kFlatSix))
              for (unsigned i = 0; i < n; ++i) m_class[m_path[i]] = 2;
          });
    }
  }

  // A carbon or nitrogen with two neighbours bent below the trigonal angle
  // (the imine nitrogen of a puckered five-membered ring, a strained fused
  // imidazole, a nitroso nitrogen) is trigonal when one of its bonds is as
  // short as a double bond: no single bond between these atoms is.
  void TrigonalByShortBond() {
    for (unsigned a : m_g.AtomOrder()) {
      if (m_class[a] != 3 || Degree(a) != 2 || (Z(a) != 6 && Z(a) != 7)) continue;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
        if (!DoubleLength(e->bond)) continue;
        m_class[a] = 2;
        break;
      }
    }
  }

  // --- step 3 ------------------------------------------------------------
  void ProteinBackbone() {
    for (unsigned a : m_g.AtomOrder()) {
      const ZQAtomBase* atom = A(a);
      if (m_class[a] != 2 || !ZQAtomCarriesResidue(atom)) continue;
      if (ZQResidueOneLetterCode(ZQResidueCodeOfAtom(atom)) == 0) continue;
      const unsigned code = ZQPDBAtomNameCode(atom);
      if (code == 1 || code == 2) m_class[a] = 3;
    }
  }

  // --- step 4: element rules ----------------------------------------------
  unsigned OpenUnlessTetrahedral(unsigned a) const { return m_class[a] != 3 ? 1 : 0; }

  void ElementRules() {
    for (unsigned a : m_g.AtomOrder()) {
      const unsigned deg = Degree(a);
      unsigned open = 0;
      switch (Z(a)) {
        case 6:
          if (deg == 1) {
            open = 1;
          } else if (deg == 2) {
            const bool handled = LinearCarbon(a) || CarbonGroup(a);
            open = handled ? 0 : OpenUnlessTetrahedral(a);
          } else if (deg == 3) {
            open = CarbonGroup(a) ? 0 : OpenUnlessTetrahedral(a);
          }
          break;
        case 7:
          if (deg == 1) {
            open = 1;
          } else if (deg == 2) {
            if (TwoBondNitrogen(a))
              open = 0;
            else if (!ZQHasDoubleBond(A(a)) && !Nitro(a))
              open = OpenUnlessTetrahedral(a);
          } else if (deg == 3) {
            open = Nitro(a) ? 0 : OpenUnlessTetrahedral(a);
          }
          break;
        case 8:
          open = deg == 1 ? 1 : 0;
          break;
        case 5:
        case 34:
          open = OpenUnlessTetrahedral(a);
          break;
        case 15:
          if (TerminalChalcogen(a) && A(a)->GetValence() == 3) A(a)->SetImplicitHCount(2);
          break;
        case 16:
          Sulfur(a, deg, open);
          break;
        case 33:
          TerminalChalcogen(a);
          break;
        case 17:
        case 35:
        case 53: {
          bool first = true;
          for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
            if (Z(e->nbr) != 8 || !Terminal(e->nbr)) continue;
            if (!first) SetOrder(e->bond, 2);
            first = false;
          }
          break;
        }
        default:
          break;
      }
      m_open[a] = static_cast<unsigned char>(open);
    }
  }

  void Sulfur(unsigned a, unsigned deg, unsigned& open) {
    if (deg == 1) {
      open = TerminalChalcogen(a) ? 0 : 1;
    } else if (deg == 2) {
      const ZQGraphEdge* e = m_g.EdgesBegin(a);
      if (!AtomInRing(a) && Z(e[0].nbr) == 8 && Terminal(e[0].nbr) && Z(e[1].nbr) == 8 &&
          Terminal(e[1].nbr)) {
        SetOrder(e[0].bond, 2);
        SetOrder(e[1].bond, 2);
      }
    } else if (deg == 3) {
      TerminalChalcogen(a);
    } else if (deg == 4) {
      unsigned made = 0, terminalN = 0;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
        if (Z(e->nbr) == 7 && Terminal(e->nbr)) ++terminalN;
        if (made < 2 && Z(e->nbr) == 8 && Terminal(e->nbr)) {
          SetOrder(e->bond, 2);
          ++made;
        }
      }
      if (made == 0 && terminalN >= 2) {
        for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a) && made < 2; ++e) {
          if (Z(e->nbr) == 7 && Terminal(e->nbr)) {
            SetOrder(e->bond, 2);
            ++made;
          }
        }
      }
    }
  }

  // The shortest bond to a terminal O, S, Se or Te becomes double.
  bool TerminalChalcogen(unsigned a) {
    unsigned best = ZQMolGraph::kNone;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
      if (!Terminal(e->nbr) || !IsChalcogen(Z(e->nbr))) continue;
      if (best == ZQMolGraph::kNone || Shorter(a, e->bond, best)) best = e->bond;
    }
    if (best == ZQMolGraph::kNone) return false;
    SetOrder(best, 2);
    return true;
  }

  bool LinearCarbon(unsigned a) {
    if (HasMultiple(a)) return true;
    if (m_class[a] != 1 || AtomInRing(a)) return false;
    const ZQGraphEdge* e = m_g.EdgesBegin(a);
    const unsigned b1 = e[0].bond, b2 = e[1].bond, n1 = e[0].nbr, n2 = e[1].nbr;
    if ((!Terminal(n1) || !Terminal(n2)) && Z(n1) == 6 && Z(n2) == 6) {
      // An allene centre between two carbons, one of them perhaps a
      // terminal CH2: both bonds as short as double bonds and neither
      // as short as a triple one (beside a triple bond the other bond of a
      // linear carbon is single). Both neighbours are done with: each has
      // its double bond.
      if (!DoubleLength(b1) || !DoubleLength(b2) || BondSq(b1) < 1.5625 || BondSq(b2) < 1.5625)
        return false;
      SetOrder(b1, 2);
      SetOrder(b2, 2);
      m_open[n1] = m_open[n2] = 0;
      return true;
    }
    if (!Terminal(n1) || !Terminal(n2)) {
      // A nitrile: a linear carbon between a terminal nitrogen and one
      // other atom, the C-N bond shorter than a single bond, or the other
      // bond as long as a single bond (a linear carbon has a triple bond or
      // two double bonds; an ynamine's C-N beside its C#C stays single).
      // Coordinates that were never relaxed draw it up to 1.48 A long.
      const bool cn1 = Terminal(n1) && Z(n1) == 7, cn2 = Terminal(n2) && Z(n2) == 7;
      if (cn1 == cn2) return false;
      const unsigned cn = cn1 ? b1 : b2, other = cn1 ? b2 : b1;
      const double length = BondSq(cn);
      if (!(length < kNitrileCN || (length < kLongestBond && BondSq(other) >= kSingleCC))) return false;
      SetOrder(cn, 3);
      return true;
    }
    const unsigned z1 = Z(n1), z2 = Z(n2);
    const bool cos2 = z2 == 6 || z2 == 8 || z2 == 16;
    if (z1 == 7 && cos2 && z2 != 7) {
      SetOrder(b1, 3);
    } else if ((z1 == 6 || z1 == 8 || z1 == 16) && z2 == 7) {
      SetOrder(b2, 3);
    } else if (z1 == 7 && z2 == 7) {
      SetOrder(Shorter(a, b2, b1) ? b2 : b1, 3);
    } else if (z1 == 8 && z2 == 8) {
      SetOrder(b1, 2);
      SetOrder(b2, 2);
    } else if (z1 == 6 && z2 == 6) {
      if (BondSq(b1) < 1.5625) {
        SetOrder(b1, 3);
      } else if (BondSq(b2) < 1.5625) {
        SetOrder(b2, 3);
      } else {
        SetOrder(b1, 2);
        SetOrder(b2, 2);
      }
    } else {
      return false;
    }
    return true;
  }

  // Whether a group rule may make bond b double: not as long as a single
  // bond (a CH(OH) or CH(NH) carbon of a hemiaminal or aminal has none).
  bool GroupDoubleLength(unsigned b) const { return ExtraOrderByLength(b) >= kLeastGroupShortening; }

  bool CarbonGroup(unsigned a) {
    if (HasMultiple(a)) return true;
    // A carbon whose three neighbours make a pyramid is saturated.
    if (Degree(a) == 3 && m_class[a] == 3) return false;
    const bool ring = AtomInRing(a);
    const bool ringNotTrigonal = ring && m_class[a] != 2;
    // Carbonyl, then thiocarbonyl: the first terminal chalcogen is the
    // candidate; a later terminal one takes over when its bond is shorter.
    for (unsigned target : {8u, 16u}) {
      unsigned partners = 0, candidate = ZQMolGraph::kNone;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
        const unsigned z = Z(e->nbr);
        if (z == 7) {
          if (target == 16 || !ringNotTrigonal) ++partners;
        } else if (target == 8 && z == 16) {
          ++partners;
        } else if (z == target) {
          if (candidate == ZQMolGraph::kNone && Terminal(e->nbr)) {
            candidate = e->bond;
            continue;
          }
          if (target == 8 && ringNotTrigonal) continue;
          ++partners;
          if (Terminal(e->nbr) && Shorter(a, e->bond, candidate)) candidate = e->bond;
        }
      }
      if (partners > 0 && candidate != ZQMolGraph::kNone && GroupDoubleLength(candidate)) {
        SetOrder(candidate, 2);
        return true;
      }
    }
    if (ring) return false;
    // Amidine.
    {
      unsigned partners = 0, candidate = ZQMolGraph::kNone, candAtom = 0;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
        if (Z(e->nbr) != 7) continue;
        if (candidate == ZQMolGraph::kNone) {
          candidate = e->bond, candAtom = e->nbr;
          continue;
        }
        ++partners;
        const bool t = Terminal(e->nbr), ct = Terminal(candAtom);
        if ((t && !ct) || (t == ct && Shorter(a, e->bond, candidate)))
          candidate = e->bond, candAtom = e->nbr;
      }
      if (partners > 0) {
        if (!GroupDoubleLength(candidate)) return false;
        SetOrder(candidate, 2);
        return true;
      }
    }
    // Oxime.
    unsigned oximeBond = ZQMolGraph::kNone;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
      const unsigned z = Z(e->nbr);
      if (z == 6 || z == 1) continue;
      if (z != 7 || oximeBond != ZQMolGraph::kNone || !OximeNitrogen(e->nbr, a)) return false;
      oximeBond = e->bond;
    }
    if (oximeBond == ZQMolGraph::kNone || !GroupDoubleLength(oximeBond)) return false;
    SetOrder(oximeBond, 2);
    return true;
  }

  bool OximeNitrogen(unsigned n, unsigned carbon) const {
    if (AtomInRing(n) || Degree(n) != 2) return false;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(n); e != m_g.EdgesEnd(n); ++e)
      if (e->nbr != carbon && !(Z(e->nbr) == 8 && Degree(e->nbr) <= 2)) return false;
    return true;
  }

  bool TwoBondNitrogen(unsigned a) {
    const ZQGraphEdge* e = m_g.EdgesBegin(a);
    const unsigned n1 = e[0].nbr, n2 = e[1].nbr;
    if (Z(n1) == 7 && Z(n2) == 7) {
      // Azide: =N+=N- towards the terminal nitrogen.
      const unsigned end = Terminal(n1) ? n1 : Terminal(n2) ? n2 : ZQMolGraph::kNone;
      if (end == ZQMolGraph::kNone) return false;
      A(a)->SetFormalCharge(1);
      A(end)->SetFormalCharge(-1);
      m_keep[a] = m_keep[end] = 1;
      SetOrder(e[0].bond, 2);
      SetOrder(e[1].bond, 2);
      return true;
    }
    if (HasMultiple(a)) return false;
    for (int k = 0; k < 2; ++k) {
      const unsigned n = e[k].nbr, b = e[k].bond;
      if (Z(n) == 7 && !BondInRing(b) && Degree(n) == 2 && !ZQHasDoubleBond(A(n)) &&
          BondSq(b) < kAzoNN) {
        SetOrder(b, 2);
        return true;
      }
    }
    return false;
  }

  bool Nitro(unsigned a) {
    if (HasMultiple(a)) return true;
    unsigned found[2], count = 0;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a) && count < 2; ++e)
      if (Z(e->nbr) == 8 && Terminal(e->nbr)) found[count++] = e->bond;
    if (count < 2) return false;
    SetOrder(found[0], 2);
    SetOrder(found[1], 2);
    m_keep[a] = 1;
    return true;
  }

  // --- step 5 ------------------------------------------------------------
  void ClassesAgainstNeighbours() {
    for (unsigned a : m_g.AtomOrder()) {
      if (!m_open[a]) continue;
      if (m_class[a] == 1) {
        bool partner = false;
        for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e)
          partner = partner || (m_open[e->nbr] && m_class[e->nbr] <= 1);
        if (partner) continue;
        m_class[a] = 2;
      }
      if (m_class[a] != 2) continue;
      bool stop = false;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a) && !stop; ++e) {
        const unsigned n = e->nbr;
        stop = m_open[n] ? (m_class[n] == 2 || m_class[n] == 0)
                         : (m_class[n] == 2 && Z(a) == 7);
      }
      if (!stop) {
        m_open[a] = 0;
        m_class[a] = 3;
      }
    }
  }

  // --- step 6: aromatic rings -----------------------------------------------
  int RingAtomType(unsigned a) const {
    const ZQAtomBase* atom = A(a);
    const int charge = atom->GetFormalCharge();
    const unsigned implicitH = atom->GetImplicitHCount();
    if (charge < -1 || charge > 1 || implicitH > 1) return kNoType;
    unsigned s = implicitH, d = 0, zs = 0, zd = 0, nbrS = 0;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
      const unsigned order = Order(e->bond);
      if (order > 2) return kNoType;
      const bool ring = BondInRing(e->bond);
      if (order == 2) {
        ++d;
        if (!ring) zd = Z(e->nbr);
      } else {
        ++s;
        if (!ring) zs = Z(e->nbr), nbrS = e->nbr;
      }
    }
    if (s + d > 3 || s == 0) return kNoType;
    const unsigned z = Z(a);
    const bool chalcogenS = zs == 8 || zs == 16 || zs == 34;
    if (z == 6) {
      if (charge != 0) return kNoType;
      if (s == 3) {
        if (zs == 6) return 8;
        if (chalcogenS && Terminal(nbrS)) return 2;
        return 1;
      }
      if (s == 2 && d == 1) return zd == 8 || zd == 16 || zd == 34 ? 3 : 1;
      if ((s == 1 && d == 1) || (s == 2 && d == 0)) return 1;
      return kNoType;
    }
    if (z == 7) {
      if (charge == 1) return 4;
      if (charge != 0) return kNoType;
      if (s == 1) return 4;
      if (s == 2 && d == 1) return zd == 8 ? 10 : 4;
      if (s == 2 && d == 0) return 5;
      if (s == 3) return zs == 8 && Terminal(nbrS) ? 7 : 6;
      return kNoType;
    }
    if ((z == 8 || z == 16 || z == 34 || z == 52) && charge == 0 && s == 2 && d == 0) return 0;
    return kNoType;
  }

  unsigned FirstNonRingBond(unsigned a) const {
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e)
      if (!BondInRing(e->bond)) return e->bond;
    return ZQMolGraph::kNone;
  }

  void MakeExocyclicDouble(unsigned a) {
    const unsigned b = FirstNonRingBond(a);
    if (b != ZQMolGraph::kNone) SetOrder(b, 2);
  }

  // A ring nitrogen whose three bonds are all ring bonds: the bridgehead of
  // a fused azole (pyrazolo[1,5-a]pyrimidine, imidazo[2,1-b]thiazole).
  bool FusionNitrogen(unsigned k) const {
    const unsigned a = m_path[k];
    if (Z(a) != 7 || Degree(a) != 3) return false;
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e)
      if (!BondInRing(e->bond)) return false;
    return true;
  }

  // Whether the fusion nitrogen at path position k already lies in an
  // aromatic ring that shares with this ring the bond to a one-electron
  // neighbour. The two rings together then count the nitrogen's pair once:
  // an odd count here and a 4n+2 count there make a 4n+2 fused system.
  bool SharedWithAromaticRing(unsigned k, const int* type) const {
    const unsigned n = m_pathLen;
    if (!FusionNitrogen(k) || !A(m_path[k])->IsAromatic()) return false;
    for (unsigned j : {(k + 1) % n, (k + n - 1) % n}) {
      const unsigned b = m_bondPath[j == (k + 1) % n ? k : j];
      if (kElectrons[type[j]] == 1 && A(m_path[j])->IsAromatic() && B(b)->IsAromatic())
        return true;
    }
    return false;
  }

  bool ExocyclicDoubleToChainCarbon(unsigned a) const {
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
      const unsigned x = e->nbr;
      if (BondInRing(e->bond) || Z(x) != 6 || AtomInRing(x)) continue;
      if (m_open[x] && m_class[x] == 2 && DoubleLength(e->bond)) return true;
    }
    return false;
  }

  // A six-membered carbon ring of six one-electron atoms in which exactly
  // two carbons, ortho or para to each other, carry a terminal O, S or Se as
  // short as a double bond (below 1.2845 A) is a quinone, not a diol: both
  // atoms are closed, both bonds become double, and the ring counts four
  // electrons. Longer C-O bonds leave the aromatic phenol ring.
  void QuinoneRing(int* type, int& e) {
    unsigned at[2] = {}, count = 0;
    for (unsigned i = 0; i < 6; ++i) {
      if (type[i] != 1 && type[i] != 2 && type[i] != 8) return;
      if (type[i] != 2 || !(BondSq(FirstNonRingBond(m_path[i])) < kQuinoneCO)) continue;
      if (count == 2) return;
      at[count++] = i;
    }
    const unsigned apart = at[1] - at[0];
    if (count != 2 || apart == 2 || apart == 4) return;
    for (unsigned i : at) {
      m_open[m_path[i]] = 0;
      SetOrder(FirstNonRingBond(m_path[i]), 2);
      type[i] = 3;
    }
    e = 4;
  }

  void ProcessRing() {
    const unsigned n = m_pathLen;
    int type[6];
    for (unsigned i = 0; i < n; ++i) {
      type[i] = RingAtomType(m_path[i]);
      if (type[i] == kNoType) return;
    }
    // A ring carbon with a double bond out of the ring to a trigonal chain
    // carbon (the arylidene of an imidazolone or oxazolone) makes the ring a
    // conjugated, not an aromatic, one: the exocyclic bond is left to the
    // exocyclic step.
    for (unsigned i = 0; i < n; ++i)
      if (type[i] == 8 && ExocyclicDoubleToChainCarbon(m_path[i])) return;
    auto prev = [&](unsigned i) { return m_path[(i + n - 1) % n]; };
    auto next = [&](unsigned i) { return m_path[(i + 1) % n]; };
    for (unsigned i = 0; i < n; ++i) {
      const unsigned a = m_path[i];
      if (m_open[prev(i)] || m_open[next(i)]) continue;
      if (type[i] == 2) {
        m_open[a] = 0;
        MakeExocyclicDouble(a);
        type[i] = 3;
      } else if (type[i] == 5) {
        m_open[a] = 0;
        A(a)->SetImplicitHCount(1);
        type[i] = 6;
      } else if (type[i] == 7) {
        m_open[a] = 0;
        type[i] = 6;
      }
    }
    int e = 0, t = 0;
    for (unsigned i = 0; i < n; ++i) e += kElectrons[type[i]], t += type[i];
    if (n == 5 && e == 4 && t == 15) {
      static const int kPattern[5] = {5, 3, 5, 1, 1};
      for (unsigned p = 0; p < 5; ++p) {
        bool fits = true;
        for (unsigned k = 0; k < 5 && fits; ++k) fits = type[(p + k) % 5] == kPattern[k];
        const unsigned f = m_path[p], g = m_path[(p + 2) % 5];
        if (!fits || !m_open[f] || !m_open[g]) continue;
        for (unsigned x : {f, g}) {
          m_open[x] = 0;
          A(x)->SetImplicitHCount(1);
        }
        type[p] = type[(p + 2) % 5] = 6;
        e = 6;
        break;
      }
    }
    if (n == 6 && e == 6) QuinoneRing(type, e);
    auto firstOfType = [&](int wanted, auto&& extra) -> int {
      for (unsigned i = 0; i < n; ++i)
        if (type[i] == wanted && extra(i)) return static_cast<int>(i);
      return -1;
    };
    auto any = [](unsigned) { return true; };
    int i;
    if (e % 4 == 3 && (i = firstOfType(7, any)) >= 0) {
      MakeExocyclicDouble(m_path[i]);
      type[i] = 10, e -= 1;
    }
    if (e % 4 == 1 && (i = firstOfType(5, [&](unsigned k) {
                         return type[(k + 1) % n] == 3 || type[(k + n - 1) % n] == 3;
                       })) >= 0) {
      m_open[m_path[i]] = 0;
      A(m_path[i])->SetImplicitHCount(1);
      type[i] = 6, e += 1;
    }
    if (e % 4 == 1 && (i = firstOfType(5, any)) >= 0) {
      m_open[m_path[i]] = 0;
      A(m_path[i])->SetImplicitHCount(1);
      type[i] = 6, e += 1;
    }
    if (e % 4 == 3 && (i = firstOfType(2, any)) >= 0) {
      m_open[m_path[i]] = 0;
      MakeExocyclicDouble(m_path[i]);
      type[i] = 3, e -= 1;
    }
    if (e % 4 == 3 && firstOfType(6, [&](unsigned k) { return FusionNitrogen(k); }) >= 0) {
      // The ring shares a three-connected nitrogen with a neighbouring ring.
      // Its lone pair belongs to the fused system once: judged after that
      // ring, or as a whole once it is aromatic.
      if (!m_lastPass) {
        m_deferred = true;
        return;
      }
      if (firstOfType(6, [&](unsigned k) { return SharedWithAromaticRing(k, type); }) >= 0)
        e -= 1;
    }
    if (e % 4 == 3 &&
        (i = firstOfType(6, [&](unsigned k) { return !A(m_path[k])->IsAromatic(); })) >= 0) {
      A(m_path[i])->SetFormalCharge(1);
      type[i] = 4, e -= 1;
    }
    if (e % 4 == 3 && (i = firstOfType(8, any)) >= 0) {
      A(m_path[i])->SetFormalCharge(1);
      type[i] = 3, e -= 1;
    }
    if (e % 4 != 2) return;
    for (unsigned k = 0; k < n; ++k) {
      if (type[k] == 0 || type[k] == 3 || type[k] == 6) m_open[m_path[k]] = 0;
      A(m_path[k])->SetAromatic(true);
      B(m_bondPath[k])->SetAromatic(true);
    }
  }

  // A ring of odd count around a fusion nitrogen waits for the rings beside
  // it: a second pass judges it when any waited.
  void AromaticRings() {
    m_deferred = false;
    for (bool last : {false, true}) {
      if (last && !m_deferred) break;
      m_lastPass = last;
      for (unsigned s : m_g.AtomOrder()) {
        if (!m_open[s] || m_class[s] != 2 || !AtomInRing(s) || A(s)->IsAromatic()) continue;
        SearchRings(
            s, [&](unsigned n) { return m_class[n] == 2; },
            [&]() { ProcessRing(); });
      }
    }
  }

  // --- steps 7 to 10 ----------------------------------------------------------
  void ExocyclicDoubleBonds() {
    for (unsigned b : m_g.BondOrder()) {
      const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
      if (p == ZQMolGraph::kNone || q == ZQMolGraph::kNone || !m_open[p] || !m_open[q]) continue;
      auto ringSide = [&](unsigned x) {
        return m_class[x] == 2 && AtomInRing(x) && !A(x)->IsAromatic();
      };
      auto chainSide = [&](unsigned x) {
        return (m_class[x] == 2 || m_class[x] == 0) && !AtomInRing(x);
      };
      if (((ringSide(p) && chainSide(q)) || (ringSide(q) && chainSide(p))) && DoubleLength(b)) {
        SetOrder(b, 2);
        m_open[p] = m_open[q] = 0;
      }
    }
  }

  void KekuleForm() {
    const unsigned bondLimit = m_g.BondLimit();
    ZQWorkArray<ZQBondBase*, kStackEntries> decisions(bondLimit, nullptr);
    ZQWorkArray<std::int32_t, kStackEntries> bondStates(bondLimit, 1);
    ZQWorkArray<unsigned char, kStackEntries> orders(bondLimit, 0);
    ZQWorkArray<std::int32_t, kStackEntries> atomStates(m_limit, 1);
    auto isFree = [&](unsigned a) {
      if (!m_open[a] || (m_class[a] != 2 && m_class[a] != 0)) return false;
      return !(Z(a) == 7 && Degree(a) == 3 && AtomInRing(a) && !A(a)->IsAromatic());
    };
    bool any = false;
    for (unsigned b : m_g.BondOrder()) {
      const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
      orders[b] = static_cast<unsigned char>(Order(b));
      if (p == ZQMolGraph::kNone || q == ZQMolGraph::kNone || !BondInRing(b) || !isFree(p) ||
          !isFree(q))
        continue;
      // Outside aromatic rings a double bond must fit the geometry: a
      // saturated ring whose atoms merely look trigonal keeps its single bonds.
      if (!B(b)->IsAromatic() && !DoubleGeometry(b)) continue;
      decisions[b] = B(b);
      bondStates[b] = 0;
      orders[b] = 1;
      atomStates[p] = atomStates[q] = 0;
      any = true;
    }
    if (!any) return;
    // The search's result is not needed: a partial assignment is kept too.
    ZQKekuleSearchComponents(decisions.data(), atomStates.data(), m_limit, bondStates.data(),
                             bondLimit, orders.data());
    for (unsigned b : m_g.BondOrder()) {
      if (decisions[b] == nullptr) continue;
      SetOrder(b, orders[b]);
      m_open[m_g.BeginIdx(b)] = m_open[m_g.EndIdx(b)] = 0;
    }
  }

  void TerminalDoubleBonds() {
    for (unsigned a : m_g.AtomOrder()) {
      if (!m_open[a] || m_class[a] != 2) continue;
      for (unsigned z : {8u, 16u, 7u}) {
        bool made = false;
        for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
          const unsigned n = e->nbr;
          if (!m_open[n] || m_class[n] != 0 || Z(n) != z || !DoubleLength(e->bond)) continue;
          SetOrder(e->bond, 2);
          m_open[n] = 0;
          made = true;
          break;
        }
        if (made) {
          m_open[a] = 0;
          break;
        }
      }
    }
  }

  void RemainingMultipleBonds() {
    for (unsigned b : m_g.BondOrder()) {
      const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
      if (p == ZQMolGraph::kNone || q == ZQMolGraph::kNone || !m_open[p] || !m_open[q]) continue;
      const unsigned cp = m_class[p], cq = m_class[q];
      if ((cp == 0 || cp == 2) && (cq == 0 || cq == 2) && DoubleLength(b)) {
        SetOrder(b, 2);
        m_open[p] = m_open[q] = 0;
      }
      if (cp <= 1 && cq <= 1 && TripleLength(b)) {
        SetOrder(b, 3);
        m_open[p] = m_open[q] = 0;
      }
    }
  }

  // --- a neutral assignment where the hydrogens are given -----------------
  // With every hydrogen given as an atom, each carbon, nitrogen, oxygen,
  // sulfur, selenium and phosphorus knows how many extra bond orders it
  // needs to be neutral: its neutral valence less its neighbours. Where the
  // steps above leave such an atom off its neutral valence or charged, the
  // set of atoms that still need extra orders joined to it is assigned anew
  // so that each gets exactly what it needs, the bond lengths choosing
  // between the assignments. An atom that came with a charge needs the
  // valence of that charge (a pyridine N-oxide's N+ and O- given keep their
  // Kekule form). Where no assignment exists, a set with a cumulated
  // 1,3-dipole or a diazonium group takes its charged form (C=N+=N-,
  // C#N+-O-, C#N+-C-, N+#N) if that one fits; otherwise the steps' result
  // stands (a pyridinium, a carboxylate, an N-oxide need their charges).

  static constexpr signed char kNotNeutral = -1;
  static constexpr signed char kOverfilled = -2;

  bool HasTerminalOxygen(unsigned a) const {
    for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e)
      if (Z(e->nbr) == 8 && Terminal(e->nbr)) return true;
    return false;
  }

  // Sulfur and selenium are divalent, but beside a terminal oxygen (N=S=O,
  // C=S=O) or with three neighbours (a sulfoxide, a sulfilimine) they are
  // S(IV), and with four to six (a sulfone, a sulfoximine) S(VI); a
  // phosphorus with more than three neighbours is P(V) (a phosphoryl, an
  // iminophosphorane). Those take their extra orders as double bonds
  // without charges, as they are written.
  unsigned NeutralValence(unsigned a) const {
    const unsigned deg = Degree(a);
    if (const int q = m_given[a]; q != 0) {
      if (q < -1 || q > 1) return 0;
      switch (Z(a)) {
        case 6: return 3;
        case 7:
        case 15: return static_cast<unsigned>(3 + q);
        case 8:
        case 16:
        case 34: return static_cast<unsigned>(2 + q);
        default: return 0;
      }
    }
    switch (Z(a)) {
      case 6: return 4;
      case 7: return 3;
      case 8: return 2;
      case 15: return deg <= 3 ? 3 : deg <= 5 ? 5 : 0;
      case 16:
      case 34:
        if (deg <= 2) return HasTerminalOxygen(a) ? 4 : 2;
        return deg == 3 ? 4 : deg <= 6 ? 6 : 0;
      default: return 0;
    }
  }

  // A linear two-connected nitrogen: the centre of a cumulated 1,3-dipole
  // (diazo, azide, nitrile oxide, isocyanide) when its other end is a
  // terminal atom.
  bool LinearNitrogen(unsigned a) const {
    if (Z(a) != 7 || Degree(a) != 2) return false;
    const ZQGraphEdge* e = m_g.EdgesBegin(a);
    return ZQAngleOfPoints(P(e[0].nbr), P(a), P(e[1].nbr)) * kRadToDeg > kLinearAngle;
  }

  // How many extra bond orders a bond of this length holds: 0 at a single
  // bond's length, 1 at a double bond's, 2 at a triple bond's, in between
  // by linear steps; from covalent-radius lengths for pairs not listed.
  double ExtraOrderByLength(unsigned b) const {
    const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
    unsigned lo = Z(p), hi = Z(q);
    if (lo > hi) std::swap(lo, hi);
    double one = 0, two = 0, three = 0;
    switch (lo * 100 + hi) {
      case 606: one = 1.54, two = 1.34, three = 1.20; break;
      case 607: one = 1.47, two = 1.28, three = 1.16; break;
      case 608: one = 1.43, two = 1.21, three = 1.13; break;
      case 616: one = 1.82, two = 1.61, three = 1.50; break;
      case 634: one = 1.95, two = 1.75, three = 1.62; break;
      case 707: one = 1.45, two = 1.25, three = 1.10; break;
      case 708: one = 1.40, two = 1.21, three = 1.06; break;
      case 716: one = 1.68, two = 1.54, three = 1.44; break;
      case 808: one = 1.48, two = 1.21, three = 1.08; break;
      case 615: one = 1.84, two = 1.67, three = 1.54; break;
      case 715: one = 1.70, two = 1.57, three = 1.49; break;
      case 815: one = 1.62, two = 1.48, three = 1.40; break;
      case 816: one = 1.60, two = 1.45, three = 1.35; break;
      default: one = 1.50, two = 1.30, three = 1.17; break;
    }
    const double d = std::sqrt(BondSq(b));
    if (d >= one) return 0.0;
    if (d >= two) return (one - d) / (one - two);
    return std::min(2.0, 1.0 + (two - d) / (two - three));
  }

  void NeutralWhereHydrogensGiven() {
    const unsigned bondLimit = m_g.BondLimit();
    // Extra orders each atom needs, kNotNeutral for atoms left alone and
    // kOverfilled where its bonds to those already give more than its need.
    ZQWorkArray<signed char, kStackEntries> need(m_limit, kNotNeutral);
    for (unsigned a : m_g.AtomOrder()) {
      const unsigned valence = NeutralValence(a);
      if (valence != 0 && !m_keep[a] && Degree(a) <= valence)
        need[a] = static_cast<signed char>(valence - Degree(a));
    }
    ZQWorkArray<unsigned char, kStackEntries> defect(m_limit, 0);
    bool anyDefect = false;
    for (unsigned a : m_g.AtomOrder()) {
      if (need[a] < 0) continue;
      int rest = need[a];
      unsigned valence = 0;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
        valence += Order(e->bond);
        if (need[e->nbr] == kNotNeutral) rest -= static_cast<int>(Order(e->bond)) - 1;
      }
      const bool off = valence != NeutralValence(a) || A(a)->GetFormalCharge() != m_given[a];
      need[a] = rest < 0 ? kOverfilled : static_cast<signed char>(rest);
      if (off && rest >= 0) defect[a] = 1, anyDefect = true;
    }
    if (!anyDefect) return;
    // An atom that needs nothing has only single bonds to the others: when it
    // is off, the neighbours that lose its extra orders are searched again.
    for (unsigned a : m_g.AtomOrder()) {
      if (!defect[a] || need[a] != 0) continue;
      for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e)
        if (need[e->nbr] > 0) defect[e->nbr] = 1;
    }
    // Sets of atoms that need extra orders, joined by bonds between two such
    // atoms (a union-find over atom indices with path halving).
    ZQWorkArray<std::uint32_t, kStackEntries> root(m_limit, ZQMolGraph::kNone);
    auto find = [&](std::uint32_t a) {
      while (root[a] != a) a = root[a] = root[root[a]];
      return a;
    };
    for (unsigned a : m_g.AtomOrder())
      if (need[a] > 0) root[a] = a;
    for (unsigned b : m_g.BondOrder()) {
      const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
      if (p == ZQMolGraph::kNone || q == ZQMolGraph::kNone || need[p] <= 0 || need[q] <= 0) continue;
      const std::uint32_t rp = find(p), rq = find(q);
      if (rp != rq) root[rp] = rq;
    }
    ZQWorkArray<unsigned char, kStackEntries> searched(m_limit, 0);
    // Each extra order takes one from each of its atoms: a set whose needs
    // add up to an odd number has no assignment without a charge.
    ZQWorkArray<unsigned char, kStackEntries> odd(m_limit, 0);
    for (unsigned a : m_g.AtomOrder()) {
      if (need[a] <= 0) continue;
      const std::uint32_t r = find(a);
      if (defect[a]) searched[r] = 1;
      odd[r] ^= static_cast<unsigned char>(need[a] & 1);
    }
    // The bonds of every searched set, set by set.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bonds;
    for (unsigned b : m_g.BondOrder()) {
      const unsigned p = m_g.BeginIdx(b), q = m_g.EndIdx(b);
      if (p == ZQMolGraph::kNone || q == ZQMolGraph::kNone || need[p] <= 0 || need[q] <= 0) continue;
      const std::uint32_t r = find(p);
      if (searched[r]) bonds.push_back({r, b});
    }
    std::stable_sort(bonds.begin(), bonds.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    NeutralSearch search(m_g, need.data(), m_limit, bondLimit);
    std::vector<std::pair<double, std::uint32_t>> judged;
    std::vector<std::uint32_t> set;
    std::vector<unsigned char> values;
    bool changed = false;
    for (std::size_t i = 0; i < bonds.size();) {
      std::size_t j = i;
      while (j < bonds.size() && bonds[j].first == bonds[i].first) ++j;
      // Bonds by their length-judged extra order, largest first; each tries
      // the values nearest that judgement first.
      judged.clear();
      for (std::size_t k = i; k < j; ++k)
        judged.push_back({ExtraOrderByLength(bonds[k].second), bonds[k].second});
      std::stable_sort(judged.begin(), judged.end(),
                       [](const auto& x, const auto& y) { return x.first > y.first; });
      set.clear();
      values.clear();
      for (const auto& [extra, b] : judged) {
        set.push_back(b);
        unsigned char v[3] = {0, 1, 2};
        std::stable_sort(v, v + 3, [extra = extra](unsigned char x, unsigned char y) {
          return std::fabs(x - extra) < std::fabs(y - extra);
        });
        values.insert(values.end(), v, v + 3);
      }
      const bool even = !odd[bonds[i].first];
      if (even && search.Run(set, values)) {
        ApplyNeutral(set, search, need.data(), defect.data());
        changed = true;
      } else if (ChargedForm(set, values, even, search, need.data(), defect.data())) {
        changed = true;
      }
      i = j;
    }
    // A set with no bonds at all (an atom that needs an extra order and has
    // no partner) has no neutral assignment and stays as it is.
    if (changed) ZQClearAromaticMarks(m_mol);
  }

  // The charged form of a set with no neutral one, from its linear
  // two-connected nitrogens with a terminal carbon, nitrogen, oxygen or
  // sulfur beside them in the set: in a set whose needs add up to an even
  // number each such nitrogen takes one extra order more (N+) and its end
  // one less (its anion), as in C=N+=N-, C#N+-O-, C#N+-C-; in one whose
  // needs add up to an odd number a single such nitrogen with a terminal
  // nitrogen takes one more alone (the N+#N of a diazonium ion).
  bool ChargedForm(const std::vector<std::uint32_t>& set, const std::vector<unsigned char>& values, bool even,
                   NeutralSearch& search, signed char* need, const unsigned char* defect) {
    m_dipoles.clear();
    for (std::uint32_t b : set) {
      for (const auto& [n, end] : {std::pair{m_g.BeginIdx(b), m_g.EndIdx(b)},
                                   std::pair{m_g.EndIdx(b), m_g.BeginIdx(b)}}) {
        const unsigned z = Z(end);
        if (!Terminal(end) || (z != 6 && z != 7 && z != 8 && z != 16) || !LinearNitrogen(n)) continue;
        if (std::none_of(m_dipoles.begin(), m_dipoles.end(), [n = n](const auto& d) { return d.first == n; }))
          m_dipoles.push_back({n, end});
      }
    }
    if (m_dipoles.empty()) return false;
    // An onium: its end keeps its need and stays neutral.
    if (!even && (m_dipoles.size() != 1 || Z(m_dipoles[0].second) != 7)) return false;
    const int endShift = even ? 1 : 0;
    for (const auto& [n, end] : m_dipoles) ++need[n], need[end] = static_cast<signed char>(need[end] - endShift);
    const bool found = search.Run(set, values);
    if (found) ApplyNeutral(set, search, need, defect);
    for (const auto& [n, end] : m_dipoles) --need[n], need[end] = static_cast<signed char>(need[end] + endShift);
    if (!found) return false;
    for (const auto& [n, end] : m_dipoles) {
      A(n)->SetFormalCharge(1);
      A(end)->SetFormalCharge(-endShift);
    }
    return true;
  }

  void ApplyNeutral(const std::vector<std::uint32_t>& set, const NeutralSearch& search,
                    const signed char* need, const unsigned char* defect) {
    for (std::uint32_t b : set) {
      SetOrder(b, 1u + search.Extra(b));
      for (unsigned a : {m_g.BeginIdx(b), m_g.EndIdx(b)}) {
        A(a)->SetFormalCharge(m_given[a]);
        A(a)->SetImplicitHCount(0);
        // The neighbours that need nothing keep single bonds to the set.
        for (const ZQGraphEdge* e = m_g.EdgesBegin(a); e != m_g.EdgesEnd(a); ++e) {
          if (need[e->nbr] != 0 || !defect[e->nbr]) continue;
          SetOrder(e->bond, 1);
          A(e->nbr)->SetFormalCharge(m_given[e->nbr]);
          A(e->nbr)->SetImplicitHCount(0);
        }
      }
    }
  }

  ZQMolBase& m_mol;
  ZQMolGraph m_g;
  unsigned m_limit;
  ZQWorkArray<unsigned char, kStackEntries> m_class;
  ZQWorkArray<unsigned char, kStackEntries> m_open;
  ZQWorkArray<unsigned char, kStackEntries> m_onPath;
  // Atoms whose charge came from a group rule (azide, nitro): the neutral
  // assignment leaves them and their bonds alone.
  ZQWorkArray<unsigned char, kStackEntries> m_keep;
  // The charge each atom came with.
  ZQWorkArray<signed char, kStackEntries> m_given;
  ZQWorkArray<float, 3 * kStackEntries> m_pos;
  // The centre and the charged end of each 1,3-dipole of a set.
  std::vector<std::pair<unsigned, unsigned>> m_dipoles;
  unsigned m_path[6] = {};
  unsigned m_bondPath[6] = {};
  unsigned m_pathLen = 0;
  bool m_lastPass = true;
  bool m_deferred = false;
};

}  // namespace

void ZQBondOrdersFromGeometry(ZQMolBase& mol) {
  // Atoms all at one point have no geometry to read orders from.
  if (!mol.HasAtoms() || ZQHasNullGeometry(mol)) return;
  BondOrderPerception(mol).Run();
}

}  // namespace ROVeza
