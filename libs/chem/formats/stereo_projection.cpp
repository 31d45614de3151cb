#include "chem/formats/stereo_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "chem/formats/mdl_stereo.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/chirality.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Directions tried, on the half sphere (a direction and its opposite give
// mirror drawings, which show the same).
constexpr int kDirections = 64;
constexpr double kGoldenAngle = 2.399963229728653;
// A drawing that shows every configuration with no margin below this ends
// the search.
constexpr double kClearMargin = 0.3;
// A centre of three neighbours counts as shown only with its neighbours
// this far (the sine of the angle) from one half of the plane.
constexpr double kHalfPlaneMargin = 0.1;

// The plane seen along one direction: x along u, y along v, the direction
// towards the viewer.
struct Frame {
  double u[3];
  double v[3];
};

void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The i-th direction: the z axis first (the drawing is then the x and y of
// the coordinates), then down the half sphere by the golden angle.
Frame FrameOf(int i) {
  const double z = 1.0 - static_cast<double>(i) / kDirections;
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  const double d[3] = {r * std::cos(i * kGoldenAngle), r * std::sin(i * kGoldenAngle), z};
  const bool alongY = std::fabs(d[1]) > 0.9;
  const double e[3] = {alongY ? 1.0 : 0.0, alongY ? 0.0 : 1.0, 0.0};
  Frame f;
  Cross(e, d, f.u);
  const double n = std::sqrt(f.u[0] * f.u[0] + f.u[1] * f.u[1] + f.u[2] * f.u[2]);
  for (double& c : f.u) c /= n;
  Cross(d, f.u, f.v);
  return f;
}

struct DoubleBond {
  ZQBondBase* bond;
  ZQAtomBase* ref[2];
  unsigned value;
};

// How a drawing shows the configurations: how many read back as they are,
// and the smallest margin (0 to 1) by which their neighbours stand apart.
struct Evaluation {
  unsigned shown = 0;
  double margin = 0;
  bool BetterThan(const Evaluation& other) const {
    return shown != other.shown ? shown > other.shown : margin > other.margin;
  }
};

// The drawing of one molecule: a copy with the configurations of its 3D
// coordinates, placed in 2D along each direction in turn.
class Projector {
 public:
  explicit Projector(ZQMolBase& draw) : m_draw(draw) {
    const unsigned limit = draw.AtomIdxLimit();
    m_xyz.assign(std::size_t{limit} * 3, 0.0);
    m_xy.assign(std::size_t{limit} * 2, 0.0);
    for (AtomIter a(draw.IterAtoms()); !a.AtEnd(); ++a) {
      if (a->GetIdx() >= limit) continue;
      draw.GetCoords(a.Target(), &m_xyz[std::size_t{a->GetIdx()} * 3]);
      m_atoms.push_back(a.Target());
    }
    for (ZQAtomBase* atom : m_atoms)
      if (atom->HasStereoSpecified(ZQTagAtomStereo)) {
        ++m_configurations;
        if (atom->GetDegree() == 3 || atom->GetDegree() == 4) m_centres.push_back(atom);
      }
    for (BondIter b(draw.IterBonds()); !b.AtEnd(); ++b) {
      if (!b->HasStereoSpecified(ZQTagBondStereo)) continue;
      ++m_configurations;
      DoubleBond d{b.Target(), {nullptr, nullptr}, 0};
      ZQAtomBase* ends[2] = {b->GetBeginAtom(), b->GetEndAtom()};
      for (int k = 0; k < 2; ++k)
        for (AtomIter n(ends[k]->IterNbrs()); !n.AtEnd() && !d.ref[k]; ++n)
          if (n.Target() != ends[1 - k]) d.ref[k] = n.Target();
      if (!d.ref[0] || !d.ref[1]) continue;
      d.value = b->GetStereo({d.ref[0], d.ref[1]}, ZQTagBondStereo);
      if (d.value != 0) m_doubles.push_back(d);
    }
    m_centreShown.assign(m_centres.size(), 0);
  }

  unsigned Configurations() const { return m_configurations; }
  const std::vector<double>& XY() const { return m_xy; }
  const std::vector<unsigned char>& CentreShown() const { return m_centreShown; }
  const std::vector<ZQAtomBase*>& Centres() const { return m_centres; }

  // The drawing along the frame: 2D coordinates and wedges.
  void Place(const Frame& f) {
    for (ZQAtomBase* atom : m_atoms) {
      const double* p = &m_xyz[std::size_t{atom->GetIdx()} * 3];
      double* q = &m_xy[std::size_t{atom->GetIdx()} * 2];
      q[0] = p[0] * f.u[0] + p[1] * f.u[1] + p[2] * f.u[2];
      q[1] = p[0] * f.v[0] + p[1] * f.v[1] + p[2] * f.v[2];
      const double flat[3] = {q[0], q[1], 0.0};
      m_draw.SetCoords(atom, flat);
    }
    // Wedge patterns that a reader would have to correct are redrawn as
    // ones that read as they stand, and a centre whose three neighbours lie
    // on one side gets its wedge on the middle one.
    ZQAssignWedgesFromAtomStereo(m_draw);
    ZQCorrectWedges(m_draw);
    for (ZQAtomBase* centre : m_centres) {
      ZQAtomBase* middle = nullptr;
      CentreMargin(centre, middle);
      if (middle) WedgeOnlyTo(centre, middle);
    }
  }

  // What the placed drawing shows; notes which centres read back.
  Evaluation Evaluate() {
    Evaluation e;
    e.margin = 1.0;
    for (size_t i = 0; i < m_centres.size(); ++i) {
      ZQAtomBase* atom = m_centres[i];
      ZQAtomBase* middle = nullptr;
      const double margin = CentreMargin(atom, middle);
      m_centreShown[i] = ReadsBack(atom) && margin >= kHalfPlaneMargin;
      e.shown += m_centreShown[i];
      e.margin = std::min(e.margin, margin);
    }
    for (const DoubleBond& d : m_doubles) {
      double margin = 1.0;
      const unsigned shown = DoubleBondShown(d, margin);
      e.shown += shown != 0 && shown == d.value;
      e.margin = std::min(e.margin, margin);
    }
    return e;
  }

 private:
  const double* P3(const ZQAtomBase* a) const { return &m_xyz[std::size_t{a->GetIdx()} * 3]; }
  const double* P2(const ZQAtomBase* a) const { return &m_xy[std::size_t{a->GetIdx()} * 2]; }

  // How much of the bond from a to b is left in the drawing (0 to 1).
  double Kept(const ZQAtomBase* a, const ZQAtomBase* b) const {
    const double* p = P3(a);
    const double* q = P3(b);
    const double full = std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
    if (full <= 0) return 0;
    return std::min(1.0, std::hypot(P2(b)[0] - P2(a)[0], P2(b)[1] - P2(a)[1]) / full);
  }

  // Whether the wedges at the centre read as its configuration.
  bool ReadsBack(ZQAtomBase* centre) {
    const unsigned shown = ZQAtomStereoShownByWedges(m_draw, centre, m_nbrs);
    return shown != 0 && shown == centre->GetStereo(m_nbrs, ZQTagAtomStereo);
  }

  // How clearly the neighbours of a centre stand apart (0 to 1): every bond
  // keeps its length and no two bonds point the same way; three neighbours
  // either surround the centre or lie all on one side of a line through it,
  // not on that line. In the last case the one between the two others is
  // the middle: a wedge elsewhere would leave the configuration open.
  double CentreMargin(ZQAtomBase* atom, ZQAtomBase*& middle) {
    double margin = 1.0;
    m_around.clear();
    const double* c = P2(atom);
    for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n) {
      margin = std::min(margin, Kept(atom, n.Target()));
      const double* p = P2(n.Target());
      m_around.emplace_back(std::atan2(p[1] - c[1], p[0] - c[0]), n.Target());
    }
    std::sort(m_around.begin(), m_around.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double smallest = 2 * std::numbers::pi, largest = 0;
    size_t widest = 0;
    for (size_t i = 0; i < m_around.size(); ++i) {
      const double gap = i + 1 < m_around.size() ? m_around[i + 1].first - m_around[i].first
                                                 : m_around[0].first + 2 * std::numbers::pi - m_around[i].first;
      smallest = std::min(smallest, gap);
      if (gap > largest) {
        largest = gap;
        widest = i;
      }
    }
    margin = std::min(margin, std::sin(std::min(smallest, std::numbers::pi / 2)));
    middle = nullptr;
    if (m_around.size() == 3) {
      margin = std::min(margin, std::sin(std::min(std::fabs(std::numbers::pi - largest), std::numbers::pi / 2)));
      if (largest > std::numbers::pi) middle = m_around[(widest + 2) % 3].second;
    }
    return margin;
  }

  // Redraws the wedges of a centre as one wedge or hash towards the given
  // neighbour, the kind that reads as the centre's configuration; none when
  // that bond cannot carry it (not single, or another centre's wedge).
  void WedgeOnlyTo(ZQAtomBase* centre, ZQAtomBase* neighbour) {
    for (BondIter b(centre->IterBonds()); !b.AtEnd(); ++b)
      if (b->GetBeginAtom() == centre) b->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
    ZQBondBase* bond = centre->FindBond(neighbour);
    if (!bond || bond->GetOrder() != 1) return;
    const unsigned there = *bond->GetData<unsigned int>(ZQTagWedgeStereo);
    if (there == 1 || there == 2) return;
    if (bond->GetBeginAtom() != centre) bond->SwapEnds();
    for (unsigned kind : {2u, 1u}) {
      bond->SetData<unsigned int>(ZQTagWedgeStereo, kind);
      if (ReadsBack(centre)) return;
    }
    bond->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
  }

  // The configuration the drawing shows for the references of a double
  // bond: 3 cis, 4 trans, 0 none (two substituents of one end on one side).
  // The margin: the smallest sine of the angle between the double bond and
  // a substituent, and the least that a bond keeps of its length.
  unsigned DoubleBondShown(const DoubleBond& d, double& margin) {
    ZQAtomBase* ends[2] = {d.bond->GetBeginAtom(), d.bond->GetEndAtom()};
    const double* p = P2(ends[0]);
    const double* q = P2(ends[1]);
    const double axis[2] = {q[0] - p[0], q[1] - p[1]};
    const double axisLength = std::hypot(axis[0], axis[1]);
    margin = std::min(margin, Kept(ends[0], ends[1]));
    int refSide[2] = {0, 0};
    bool consistent = true;
    for (int k = 0; k < 2; ++k) {
      const double* e = P2(ends[k]);
      int sides[2] = {0, 0};
      int count = 0;
      for (AtomIter n(ends[k]->IterNbrs()); !n.AtEnd(); ++n) {
        if (n.Target() == ends[1 - k]) continue;
        const double* s = P2(n.Target());
        const double w[2] = {s[0] - e[0], s[1] - e[1]};
        const double length = std::hypot(w[0], w[1]);
        const double cross = axis[0] * w[1] - axis[1] * w[0];
        const double sine = axisLength > 0 && length > 0 ? cross / (axisLength * length) : 0.0;
        margin = std::min({margin, std::fabs(sine), Kept(ends[k], n.Target())});
        const int side = sine > 0 ? 1 : sine < 0 ? -1 : 0;
        if (n.Target() == d.ref[k]) refSide[k] = side;
        if (count < 2) sides[count++] = side;
      }
      if (count == 2 && sides[0] == sides[1]) consistent = false;
    }
    if (!consistent || refSide[0] == 0 || refSide[1] == 0) return 0;
    return refSide[0] == refSide[1] ? ZQBondStereoCis : ZQBondStereoTrans;
  }

  ZQMolBase& m_draw;
  std::vector<double> m_xyz;
  std::vector<double> m_xy;
  std::vector<ZQAtomBase*> m_atoms;
  std::vector<ZQAtomBase*> m_centres;
  std::vector<DoubleBond> m_doubles;
  std::vector<unsigned char> m_centreShown;
  std::vector<ZQAtomBase*> m_nbrs;
  std::vector<std::pair<double, ZQAtomBase*>> m_around;
  unsigned m_configurations = 0;
};

}  // namespace

bool ZQProjectStereo(const ZQMolBase& mol, ZQStereoProjection& out) {
  out = ZQStereoProjection();
  if (ZQGeometryDimension(mol) != 3) return false;
  ZQDefaultMol draw;
  draw.CopyFrom(mol);
  // The configurations of the coordinates, made afresh.
  draw.SetFlags(ZQMolFlagChirality, false);
  for (AtomIter a(draw.IterAtoms()); !a.AtEnd(); ++a) a->SetStereo({}, ZQTagAtomStereo, 0);
  for (BondIter b(draw.IterBonds()); !b.AtEnd(); ++b) b->SetStereo({}, ZQTagBondStereo, 0);
  ZQSetAtomStereoFromCoordinates(draw);
  ZQSetBondStereoFromCoordinates(draw, nullptr);
  Projector projector(draw);
  if (projector.Configurations() == 0) return false;
  draw.SetDimension(2);

  int best = -1;
  Evaluation bestEvaluation;
  for (int i = 0; i < kDirections; ++i) {
    projector.Place(FrameOf(i));
    const Evaluation e = projector.Evaluate();
    if (best < 0 || e.BetterThan(bestEvaluation)) {
      best = i;
      bestEvaluation = e;
    }
    if (e.shown == projector.Configurations() && e.margin >= kClearMargin) break;
  }
  projector.Place(FrameOf(best));
  projector.Evaluate();
  // A centre that the drawing shows wrong, or not at all, loses its wedges:
  // a reader then finds no configuration there rather than another one.
  for (size_t i = 0; i < projector.Centres().size(); ++i) {
    if (projector.CentreShown()[i]) continue;
    ZQAtomBase* centre = projector.Centres()[i];
    for (BondIter b(centre->IterBonds()); !b.AtEnd(); ++b)
      if (b->GetBeginAtom() == centre) b->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
  }

  // The drawing, by the atom and bond indices of the molecule: the copy
  // holds its atoms and bonds in the molecule's order.
  out.configurations = projector.Configurations();
  out.shown = bestEvaluation.shown;
  out.xy.assign(std::size_t{mol.AtomIdxLimit()} * 2, 0.0);
  out.wedge.assign(mol.BondIdxLimit(), 0);
  out.fromEnd.assign(mol.BondIdxLimit(), 0);
  std::vector<unsigned> atomOf(draw.AtomIdxLimit(), 0);
  AtomIter d(draw.IterAtoms());
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd() && !d.AtEnd(); ++a, ++d) {
    if (a->GetIdx() >= mol.AtomIdxLimit() || d->GetIdx() >= draw.AtomIdxLimit()) continue;
    atomOf[d->GetIdx()] = a->GetIdx();
    for (int k = 0; k < 2; ++k)
      out.xy[std::size_t{a->GetIdx()} * 2 + k] = projector.XY()[std::size_t{d->GetIdx()} * 2 + k];
  }
  BondIter db(draw.IterBonds());
  for (BondIter b(mol.IterBonds()); !b.AtEnd() && !db.AtEnd(); ++b, ++db) {
    if (b->GetIdx() >= mol.BondIdxLimit()) continue;
    const unsigned wedge = *db->GetData<unsigned int>(ZQTagWedgeStereo);
    if (wedge != 1 && wedge != 2) continue;
    out.wedge[b->GetIdx()] = static_cast<unsigned char>(wedge);
    out.fromEnd[b->GetIdx()] = atomOf[db->GetBeginAtom()->GetIdx()] != b->GetBeginAtom()->GetIdx();
  }
  return true;
}

}  // namespace ROVeza
