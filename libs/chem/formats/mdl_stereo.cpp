/*
 * Converts between three forms of atom stereo: wedge and hash marks on bonds, stereo values on
 * atoms taken relative to an ordered neighbour list, and MDL atom parities. Reading and checking
 * wedges share one path: a centre's neighbours are put in clockwise order from their coordinates,
 * their wedge kinds are looked up in a pattern table, and the resulting code gives a stereo value
 * for that order (codes 3 and 4 only after a correction, with a warning). Drawing scores each bond
 * for how well it carries a wedge, picks a row from the drawing tables, and orients the row by the
 * stereo read in the same clockwise order. A wedge belongs to the atom its bond begins at, so
 * drawing and repair turn bonds to start at the centre. Parities live as per-atom data plus a
 * molecule flag, written from stereo, read back into stereo, and pruned off atoms that cannot be
 * centres by using symmetry classes.
 */
#include "chem/formats/mdl_stereo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chem/formats/mdl_tags.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/notation/chirality.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"
#include "system/tag_registry.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Pattern codes by the wedge kinds of the neighbours in clockwise order:
// 0 no stereo, 1 and 2 stereo, 3 and 4 the same as 1 and 2 but corrected,
// 5 invalid.
constexpr unsigned char kThree[27] = {
    0, 1, 2,  1, 1, 5,  2, 5, 2,   // k0 = 0
    1, 1, 5,  1, 1, 5,  5, 5, 5,   // k0 = 1
    2, 5, 2,  5, 5, 5,  2, 5, 2};  // k0 = 2

// Indexed as kind0*27 + kind1*9 + kind2*3 + kind3 over the clockwise neighbours, with the same
// codes as kThree; FourCode may lower a 3 or 4 to 1 or 2.
constexpr unsigned char kFour[81] = {
    0, 4, 3,  3, 5, 1,  4, 2, 5,   // 0 0 x
    4, 2, 5,  5, 4, 5,  2, 2, 5,   // 0 1 x
    3, 5, 1,  1, 5, 1,  5, 5, 3,   // 0 2 x
    3, 5, 1,  1, 3, 1,  5, 5, 5,   // 1 0 x
    5, 4, 5,  3, 5, 3,  5, 4, 5,   // 1 1 x
    1, 5, 1,  1, 3, 1,  5, 5, 3,   // 1 2 x
    4, 2, 5,  5, 5, 5,  2, 2, 4,   // 2 0 x
    2, 2, 5,  5, 4, 5,  2, 2, 4,   // 2 1 x
    5, 5, 3,  5, 5, 3,  4, 4, 5};  // 2 2 x

// A neighbour of a centre, with its coordinates and the wedge kind of its bond as seen from that
// centre (0 when no wedge starts at the centre).
struct Placed {
  ZQAtomBase* atom;
  float xyz[3];
  unsigned kind;
};

// A wedge counts only for the atom its bond begins at: a bond drawn from the neighbour gives 0, as
// does any wedge value other than 1 or 2.
unsigned WedgeKind(const ZQAtomBase* centre, const ZQAtomBase* neighbour) {
  const ZQBondBase* bond = centre->FindBond(neighbour);
  if (!bond || bond->GetBeginAtom() != centre) return 0;
  const unsigned value = *bond->GetData<unsigned int>(ZQTagWedgeStereo);
  return (value == 1 || value == 2) ? value : 0;
}

// The neighbours of centre, the first of its own order first, the others
// clockwise (y axis upwards): decreasing counterclockwise angle from the
// first.
void ClockwiseNeighbours(const ZQMolBase& mol, ZQAtomBase* centre, float* c, std::vector<Placed>& out) {
  out.clear();
  // c receives the centre's coordinates; every angle below is measured around it.
  mol.GetCoords(centre, c);
  for (AtomIter n(centre->IterNbrs()); !n.AtEnd(); ++n) {
    Placed p{&*n, {0, 0, 0}, 0};
    mol.GetCoords(p.atom, p.xyz);
    p.kind = WedgeKind(centre, p.atom);
    out.push_back(p);
  }
  // With fewer than two neighbours there is nothing to order.
  if (out.size() < 2) return;
  const double fx = out[0].xyz[0] - c[0];
  const double fy = out[0].xyz[1] - c[1];
  std::vector<std::pair<double, Placed>> rest;
  for (size_t i = 1; i < out.size(); ++i) {
    double angle = ZQPlaneAngle(out[0].xyz, c, out[i].xyz);
    // The sign of this cross product tells on which side of the first neighbour this one lies; a
    // negative (clockwise) side maps the angle to 2π minus it, giving a counterclockwise angle,
    // e.g. first along +x: a neighbour along +y gets π/2, one along −y gets 3π/2.
    const double cross = fx * (out[i].xyz[1] - c[1]) - fy * (out[i].xyz[0] - c[0]);
    if (cross < 0) angle = 2 * std::numbers::pi - angle;
    // A full turn is the first neighbour's own direction, so it is folded to 0.
    if (angle >= 2 * std::numbers::pi) angle = 0;
    rest.emplace_back(angle, out[i]);
  }
  // Descending counterclockwise angle is clockwise order: in the example the −y neighbour (3π/2)
  // follows the first, then the +y one (π/2). The stable sort keeps neighbour order on ties.
  std::stable_sort(rest.begin(), rest.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < rest.size(); ++i) out[i + 1] = rest[i].second;
}

void SetStereoOn(ZQAtomBase* atom, const std::vector<Placed>& order, unsigned value) {
  std::vector<ZQAtomBase*> nbrs;
  for (const Placed& p : order) nbrs.push_back(p.atom);
  // The value is stored relative to the neighbours in the given order, so callers pass the same
  // clockwise order the value was read in.
  atom->SetStereo(nbrs, ZQTagAtomStereo, value);
}

void WarnCorrected(const ZQMolBase& mol, const ZQAtomBase* atom) {
  const char* title = mol.GetTitle();
  // Atom numbers are reported counted from 1.
  ZQSystem::ZQGlobalErrorHandler.Warning("Stereochemistry corrected on atom number %d of %s",
                                         static_cast<int>(atom->GetIdx()) + 1, ZQSystem::ZQMessageText(title).c_str());
}

bool IsHydrogen(const ZQAtomBase* a) { return a->GetAtomicNumber() == 1; }

// The position of the only wedged neighbour, or -1 when there are none or
// several.
int SingleWedge(const std::vector<Placed>& order) {
  int only = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i)
    if (order[i].kind) {
      if (only >= 0) return -1;
      only = i;
    }
  return only;
}

// The pattern code of a four-connected centre whose neighbours stand in
// clockwise order; a single wedge between two neighbours that together span
// less than half a turn reads without correction.
unsigned FourCode(const std::vector<Placed>& order, const float* c) {
  unsigned code = kFour[order[0].kind * 27 + order[1].kind * 9 + order[2].kind * 3 + order[3].kind];
  // With exactly one wedge, alpha and beta are its angles to the next and previous neighbours
  // clockwise; when they add up to less than π a code 3 or 4 is taken as the plain 1 or 2, so no
  // correction is warned about.
  if (const int only = SingleWedge(order); only >= 0) {
    const double alpha = ZQPlaneAngle(order[only].xyz, c, order[(only + 1) % 4].xyz);
    const double beta = ZQPlaneAngle(order[only].xyz, c, order[(only + 3) % 4].xyz);
    if (alpha + beta < std::numbers::pi) {
      if (code == 3) code = 1;
      else if (code == 4) code = 2;
    }
  }
  return code;
}

ZQBondBase* BondOrDie(const ZQAtomBase* centre, const ZQAtomBase* neighbour) {
  ZQBondBase* bond = centre->FindBond(neighbour);
  // A missing bond between the two atoms is reported as fatal.
  if (!bond) ZQSystem::ZQGlobalErrorHandler.Fatal("bond not found");
  return bond;
}

unsigned RingBondCount(const ZQAtomBase* atom) {
  unsigned n = 0;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) n += b->IsInRing();
  return n;
}

// How well the bond from centre to neighbour carries a wedge drawn from
// centre: single bonds only; chain bonds before ring bonds, neighbours
// without stereo before those with it, then by the kind of neighbour.
unsigned WedgeScore(const ZQAtomBase* centre, const ZQAtomBase* neighbour) {
  const ZQBondBase* bond = BondOrDie(centre, neighbour);
  // Bonds of any order but single score 0, below every single bond.
  if (bond->GetOrder() != 1) return 0;
  const bool stereo = neighbour->HasStereoSpecified(ZQTagAtomStereo);
  unsigned score;
  // Bases: ring bond 192, or 128 when the neighbour already has stereo, +16 when the neighbour has
  // fewer than 3 ring bonds; chain bond 224 or 160, +16 when the neighbour is in no ring.
  if (bond->IsInRing()) {
    score = stereo ? 128 : 192;
    if (RingBondCount(neighbour) < 3) score += 16;
  } else {
    score = stereo ? 160 : 224;
    if (!neighbour->IsInRing()) score += 16;
  }
  const unsigned element = neighbour->GetAtomicNumber();
  // A nitrogen with a double bond to oxygen ranks just below other heteroatoms.
  const bool nitroso = element == 7 && ZQHasDoubleBondToOxygen(neighbour);
  // Terminal H +13, terminal C +9, other terminal atoms +11 (that nitrogen +10); inner C +5, other
  // inner atoms +1, that nitrogen +0. Example: a terminal H on a chain bond, no stereo, gives
  // 224+16+13 = 253; a ring carbon with two ring bonds, 192+16+5 = 213.
  if (neighbour->GetDegree() == 1) {
    if (element == 1) score += 13;
    else if (element == 6) score += 9;
    else score += nitroso ? 10 : 11;
  } else if (element == 6) {
    score += 5;
  } else if (!nitroso) {
    score += 1;
  }
  return score;
}

// Gives the bond from centre to neighbour the wedge kind, drawn from centre.
void DrawWedge(ZQAtomBase* centre, ZQAtomBase* neighbour, unsigned kind) {
  ZQBondBase* bond = BondOrDie(centre, neighbour);
  bond->SetData<unsigned int>(ZQTagWedgeStereo, kind);
  // The bond is turned to begin at centre, where WedgeKind and the readers look for it.
  if (bond->GetBeginAtom() != centre) bond->SwapEnds();
}

// Maps 1 to 2 and anything else to 1; every caller here passes 1 or 2.
unsigned OtherKind(unsigned kind) { return kind == 1 ? 2 : 1; }

// Wedge rows of the drawings, by the neighbours in clockwise order (1 hash,
// 2 wedge for stereo value 3; exchanged for value 2).
constexpr unsigned char kDrawThree[][3] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0},
                                           {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
// MatchingRow picks the first row whose nonzero positions are exactly the candidate set, so
// earlier rows win for the same set.
constexpr unsigned char kDrawFour[][4] = {
    {0, 0, 1, 2}, {0, 2, 0, 2}, {0, 2, 1, 0}, {0, 2, 1, 2}, {1, 0, 0, 2}, {1, 0, 1, 0},
    {1, 0, 1, 2}, {1, 2, 0, 0}, {1, 2, 0, 2}, {1, 2, 1, 0}, {1, 2, 1, 2}, {0, 0, 0, 2},
    {0, 0, 1, 0}, {0, 2, 0, 0}, {0, 2, 2, 2}, {1, 0, 0, 0}, {1, 0, 1, 1}, {1, 1, 1, 0},
    {1, 1, 1, 2}, {1, 2, 1, 1}, {1, 2, 2, 2}, {2, 2, 0, 2}, {2, 2, 1, 2}};

// The first row whose drawn positions are exactly the candidates.
template <size_t N, size_t Rows>
const unsigned char* MatchingRow(const unsigned char (&rows)[Rows][N], const bool* candidate) {
  // Null when no row marks exactly the candidate positions; DrawCentre then draws nothing for that
  // centre.
  for (const auto& row : rows) {
    bool same = true;
    for (size_t i = 0; i < N && same; ++i) same = (row[i] != 0) == candidate[i];
    if (same) return row;
  }
  return nullptr;
}

// Draws the wedges of one stereo centre; true when it got any.
bool DrawCentre(ZQMolBase& mol, ZQAtomBase* centre, std::vector<Placed>& order) {
  float c[3];
  // order comes back clockwise, and the stereo is re-read relative to it below, so the row's kinds
  // and the stereo value refer to the same order.
  ClockwiseNeighbours(mol, centre, c, order);
  const size_t n = order.size();
  if (n != 3 && n != 4) return false;
  unsigned score[4];
  unsigned best = 0;
  for (size_t i = 0; i < n; ++i) {
    score[i] = WedgeScore(centre, order[i].atom);
    best = std::max(best, score[i]);
  }
  bool candidate[4] = {false, false, false, false};
  // Three neighbours: one wedge on the first best-scoring bond; kDrawThree has a row for each
  // single position, so a row is always found.
  if (n == 3) {
    for (size_t i = 0; i < n; ++i)
      if (score[i] == best) {
        candidate[i] = true;
        break;
      }
  } else {
    // Four neighbours: when more than two bonds share the best score, every bond scoring above 0
    // is a candidate, else only the best ones. Example: scores 253, 253, 213, 0 give candidates 0
    // and 1; scores 213, 213, 213, 0 give 0, 1 and 2.
    unsigned sharing = 0;
    for (size_t i = 0; i < n; ++i) sharing += score[i] == best;
    for (size_t i = 0; i < n; ++i) candidate[i] = sharing > 2 ? score[i] > 0 : score[i] == best;
  }
  const unsigned char* row = n == 3 ? MatchingRow(kDrawThree, candidate) : MatchingRow(kDrawFour, candidate);
  if (!row) return false;
  std::vector<ZQAtomBase*> nbrs;
  for (const Placed& p : order) nbrs.push_back(p.atom);
  const unsigned s = centre->GetStereo(nbrs, ZQTagAtomStereo);
  bool drawn = false;
  for (size_t i = 0; i < n; ++i) {
    if (!row[i]) continue;
    // For ZQAtomStereoB the row's kinds are drawn as they are; any other value gets each kind
    // exchanged.
    DrawWedge(centre, order[i].atom, s == ZQAtomStereoB ? row[i] : OtherKind(row[i]));
    drawn = true;
  }
  return drawn;
}

// A single wedge of the given kind at neighbour i stays, and a second one is
// drawn: on the opposite neighbour with the same kind when it suits at least
// as well as the two others, else with the other kind on the better of the
// two others (both when they suit equally).
void MoveWedgeToBestNeighbour(ZQAtomBase* centre, const std::vector<Placed>& order, int i, unsigned kind) {
  // p is opposite neighbour i, q the next one clockwise, r the previous one.
  ZQAtomBase* p = order[(i + 2) % 4].atom;
  ZQAtomBase* q = order[(i + 1) % 4].atom;
  ZQAtomBase* r = order[(i + 3) % 4].atom;
  const unsigned sp = WedgeScore(centre, p), sq = WedgeScore(centre, q), sr = WedgeScore(centre, r);
  if (sp >= sq && sp >= sr) {
    DrawWedge(centre, p, kind);
    return;
  }
  const unsigned other = OtherKind(kind);
  // When sq equals sr both lines run, so both neighbours get the other kind.
  if (sq >= sr) DrawWedge(centre, q, other);
  if (sr >= sq) DrawWedge(centre, r, other);
}

// Rewrites a four-neighbour pattern that reads back only with a correction
// (code 3 or 4) into one that reads the same stereo without it.
struct Repair {
  // pattern is matched exactly against the clockwise wedge kinds; position names the neighbour
  // whose bond changes and kind its new wedge value.
  unsigned char pattern[4];
  int position;
  unsigned char kind;  // 0 clears the bond
};
// Only the first matching entry is applied; a pattern not listed is left alone and
// RepairWedgePattern returns false.
constexpr Repair kRepairs[] = {
    {{0, 1, 1, 1}, 2, 0}, {{0, 2, 2, 2}, 2, 0}, {{1, 0, 1, 1}, 3, 0}, {{1, 1, 0, 1}, 0, 0},
    {{1, 1, 1, 0}, 1, 0}, {{1, 1, 1, 2}, 1, 2}, {{1, 1, 2, 1}, 0, 2}, {{1, 2, 1, 1}, 3, 2},
    {{1, 2, 2, 2}, 2, 1}, {{2, 0, 2, 2}, 3, 0}, {{2, 1, 1, 1}, 2, 2}, {{2, 1, 2, 2}, 3, 1},
    {{2, 2, 0, 2}, 0, 0}, {{2, 2, 1, 2}, 0, 1}, {{2, 2, 2, 0}, 1, 0}, {{2, 2, 2, 1}, 1, 1}};

bool RepairWedgePattern(ZQAtomBase* centre, const std::vector<Placed>& order) {
  // A lone wedge is kept and a second one added beside or opposite it.
  if (const int only = SingleWedge(order); only >= 0) {
    MoveWedgeToBestNeighbour(centre, order, only, order[only].kind);
    return true;
  }
  for (const Repair& r : kRepairs) {
    bool same = true;
    for (int i = 0; i < 4 && same; ++i) same = order[i].kind == r.pattern[i];
    if (!same) continue;
    ZQAtomBase* target = order[r.position].atom;
    // Kind 0 only zeroes the wedge value; the bond keeps its direction.
    if (r.kind == 0) BondOrDie(centre, target)->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
    else DrawWedge(centre, target, r.kind);
    return true;
  }
  return false;
}

unsigned WedgeValue(const ZQBondBase* bond) { return *bond->GetData<unsigned int>(ZQTagWedgeStereo); }

bool IsWedgeOrHash(const ZQBondBase* bond) {
  const unsigned v = WedgeValue(bond);
  return v == 1 || v == 2;
}

// Every wedge or hash at the atom starts at it.
bool WedgesAllStartAt(const ZQAtomBase* atom) {
  // Used to skip centres with a wedge pointing into them, which WedgeKind, and so FourCode, would
  // see as no wedge.
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b)
    if (IsWedgeOrHash(&*b) && b->GetBeginAtom() != atom) return false;
  return true;
}

// What the wedges starting at a centre show: the pattern code (0 none, 1
// and 2 stereo, 3 and 4 stereo only after a correction, 5 invalid) and the
// stereo value relative to the neighbours in the order left in order.
struct WedgeReading {
  unsigned code = 0;
  unsigned value = 0;
};

WedgeReading ReadThree(const ZQMolBase& mol, ZQAtomBase* atom, std::vector<Placed>& order) {
  WedgeReading r;
  // An atom with atomic number below 9 and any multiple bond gives code 0 and is not read; from 9
  // upward, as for S or P, double bonds do not stop the reading.
  if (atom->GetAtomicNumber() < 9)
    for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b)
      if (b->GetOrder() > 1) return r;
  float c[3];
  ClockwiseNeighbours(mol, atom, c, order);
  if (order.size() != 3) return r;
  // Indexed as kind0*9 + kind1*3 + kind2 over the clockwise order.
  const unsigned code = kThree[order[0].kind * 9 + order[1].kind * 3 + order[2].kind];
  if (code == 0 || code == 5) {
    r.code = code;
    return r;
  }
  // With one wedge, the sense depends on where the wedged bond lies against the two plain ones.
  int wedged = 0;
  for (const Placed& p : order) wedged += p.kind != 0;
  bool flip = false;
  if (wedged == 1) {
    float u[2] = {0, 0}, v[2] = {0, 0}, w[2] = {0, 0};
    bool haveU = false;
    for (const Placed& p : order) {
      float d[2] = {p.xyz[0] - c[0], p.xyz[1] - c[1]};
      ZQPlaneNormalize(d);
      // The first plain neighbour goes to u, the second to v, the wedged one to w.
      float* target = p.kind ? w : (haveU ? v : u);
      if (!p.kind) haveU = true;
      target[0] = d[0];
      target[1] = d[1];
    }
    const double sx = u[0] + v[0], sy = u[1] + v[1];
    // Flip when the wedged direction lies nearer the bisector s of u and v than u does. Example
    // with unit vectors u (1,0), v (0,1): s (1,1), u·s = 1; w (0.71,0.71) gives 1.41 > 1, a flip;
    // w (−0.71,−0.71) gives −1.41, none.
    flip = (w[0] * sx + w[1] * sy) > (u[0] * sx + u[1] * sy);
  }
  r.code = code;
  // Codes 1 and 3 read ZQAtomStereoB, 2 and 4 ZQAtomStereoA; a flip exchanges the two.
  if (code == 1 || code == 3) r.value = flip ? ZQAtomStereoA : ZQAtomStereoB;
  else r.value = flip ? ZQAtomStereoB : ZQAtomStereoA;
  return r;
}

WedgeReading ReadFour(const ZQMolBase& mol, ZQAtomBase* atom, std::vector<Placed>& order) {
  WedgeReading r;
  float c[3];
  ClockwiseNeighbours(mol, atom, c, order);
  if (order.size() != 4) return r;
  r.code = FourCode(order, c);
  // Codes 0 and 5 leave value 0.
  if (r.code == 1 || r.code == 3) r.value = ZQAtomStereoB;
  else if (r.code == 2 || r.code == 4) r.value = ZQAtomStereoA;
  return r;
}

}  // namespace

const char* ZQMDLParityTagName() { return "MDLParity"; }

int ZQMDLParityTag() {
  // Looked up on the first call only; later calls reuse the number.
  static const int tag = ZQSystem::ZQGetTag(ZQMDLParityTagName());
  return tag;
}

const char* ZQMDLAtomParityTagName() { return "MDLAtomParity"; }

void ZQAtomStereoFromMDLParity(ZQMolBase& mol) {
  const int tag = ZQMDLAtomParityTag();
  std::vector<ZQAtomBase*> nbrs;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned parity = *a->GetData<unsigned int>(tag);
    // Only parities 1 and 2 become stereo, and only on atoms with 3 or 4 neighbours; 0 and 3 are
    // skipped.
    if (parity != 1 && parity != 2) continue;
    nbrs.clear();
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) nbrs.push_back(&*n);
    if (nbrs.size() != 3 && nbrs.size() != 4) continue;
    // Non-hydrogens come first and hydrogens last, each part by atom index; parity 1 gives
    // ZQAtomStereoA on that order, 2 ZQAtomStereoB.
    std::stable_sort(nbrs.begin(), nbrs.end(), [](const ZQAtomBase* x, const ZQAtomBase* y) {
      if (IsHydrogen(x) != IsHydrogen(y)) return !IsHydrogen(x);
      return x->GetIdx() < y->GetIdx();
    });
    a->SetStereo(nbrs, ZQTagAtomStereo, parity == 1 ? ZQAtomStereoA : ZQAtomStereoB);
  }
}

void ZQClearParitiesOffStereocentres(ZQMolBase& mol) {
  const int tag = ZQMDLAtomParityTag();
  std::vector<ZQAtomBase*> candidates;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (*a->GetData<unsigned int>(tag) != 0) candidates.push_back(&*a);
  if (candidates.empty()) return;
  // Symmetry classes find the alike neighbours below; this work is skipped when no atom carries a
  // parity.
  ZQAssignSymmetryClasses(mol, false, false);
  const size_t size = static_cast<size_t>(mol.AtomIdxLimit()) + 1;
  // 0 no parity or cleared; 1 a parity that stays while 2 kept; 2 a centre
  // with alike neighbours, kept while each alike group's branch holds a
  // parity that stays.
  std::vector<unsigned char> state(size, 0);
  const auto plainHydrogen = [](const ZQAtomBase* x) {
    return x->GetAtomicNumber() == 1 && x->GetMass() == 0 && x->GetFormalCharge() == 0;
  };
  for (ZQAtomBase* a : candidates) {
    // Hydrogens and atoms with fewer than three connections stay at state 0 and lose their parity.
    if (a->GetAtomicNumber() == 1 || a->GetConnectivity() < 3) continue;
    // Implicit hydrogens plus explicit ones with no mass set and no charge; two or more keep the
    // atom at state 0.
    unsigned hydrogens = a->GetImplicitHCount();
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) hydrogens += plainHydrogen(&*n);
    if (hydrogens < 2) state[a->GetIdx()] = 1;
  }
  // The alike groups of the centres, each with the atoms of parity state 1
  // or 2 in the branch beyond one of its neighbours (the centre not
  // entered): group g of centre[g] needs one of members[start[g]..start[g+1])
  // to stay.
  std::vector<ZQAtomBase*> groupCentre;
  std::vector<size_t> groupStart;
  std::vector<ZQAtomBase*> members;
  std::vector<unsigned> seen(size, 0);
  unsigned stamp = 0;
  std::vector<ZQAtomBase*> queue;
  std::vector<ZQAtomBase*> nbrs;
  for (ZQAtomBase* a : candidates) {
    if (state[a->GetIdx()] != 1) continue;
    nbrs.clear();
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n)
      if (!plainHydrogen(&*n)) nbrs.push_back(&*n);
    // Neighbour i opens a group only when another neighbour shares its symmetry class and none
    // before it does, so each class of alike neighbours yields one group, searched beyond its
    // first member.
    for (size_t i = 0; i < nbrs.size(); ++i) {
      bool first = true, alike = false;
      for (size_t j = 0; j < nbrs.size(); ++j) {
        if (j == i || nbrs[j]->GetSymmetryClass() != nbrs[i]->GetSymmetryClass()) continue;
        if (j < i) first = false;
        alike = true;
      }
      if (!alike || !first) continue;
      state[a->GetIdx()] = 2;
      groupCentre.push_back(a);
      groupStart.push_back(members.size());
      // A new stamp per group marks visits without clearing seen; marking the centre keeps the
      // search out of it, though in a ring it can come round to the other neighbours.
      ++stamp;
      seen[a->GetIdx()] = stamp;
      seen[nbrs[i]->GetIdx()] = stamp;
      queue.assign(1, nbrs[i]);
      for (size_t at = 0; at < queue.size(); ++at) {
        ZQAtomBase* x = queue[at];
        // Every atom of state 1 or 2 reached is a member; state only goes from 1 to 2 in this
        // loop, so membership does not depend on which centre is handled first.
        if (state[x->GetIdx()] != 0) members.push_back(x);
        for (AtomIter n(x->IterNbrs()); !n.AtEnd(); ++n) {
          if (seen[n->GetIdx()] == stamp) continue;
          seen[n->GetIdx()] = stamp;
          queue.push_back(&*n);
        }
      }
    }
  }
  // Closing offset, so groupStart[g + 1] is valid for the last group as well.
  groupStart.push_back(members.size());
  // A group whose branch holds no parity that stays clears its centre; a
  // cleared parity may leave other groups without one in turn. Each member
  // entry is counted down at most once.
  const size_t groups = groupCentre.size();
  std::vector<size_t> alive(groups);
  // The groups each atom is a member of: groupsOf[firstOf[x]..firstOf[x+1]).
  std::vector<size_t> firstOf(size + 1, 0), groupsOf(members.size());
  // Counting sort: firstOf[x + 1] counts atom x's member entries, then prefix sums make firstOf[x]
  // the start of x's groups. Example: entries for atoms 3, 5, 3 give atom 3 slots 0–1 and atom 5
  // slot 2.
  for (const ZQAtomBase* m : members) ++firstOf[m->GetIdx() + 1];
  for (size_t x = 0; x < size; ++x) firstOf[x + 1] += firstOf[x];
  std::vector<size_t> fill(firstOf.begin(), firstOf.end() - 1);
  std::vector<ZQAtomBase*> cleared;
  for (size_t g = 0; g < groups; ++g) {
    alive[g] = groupStart[g + 1] - groupStart[g];
    for (size_t k = groupStart[g]; k < groupStart[g + 1]; ++k) groupsOf[fill[members[k]->GetIdx()]++] = g;
    // A group with no members at all clears its centre at once.
    if (alive[g] == 0 && state[groupCentre[g]->GetIdx()] != 0) {
      state[groupCentre[g]->GetIdx()] = 0;
      cleared.push_back(groupCentre[g]);
    }
  }
  // Worklist: each cleared centre lowers the live count of every group it is a member of; a count
  // reaching 0 clears that group's centre, queued once because its state is checked first.
  for (size_t at = 0; at < cleared.size(); ++at) {
    const size_t x = cleared[at]->GetIdx();
    for (size_t k = firstOf[x]; k < firstOf[x + 1]; ++k) {
      const size_t g = groupsOf[k];
      if (--alive[g] == 0 && state[groupCentre[g]->GetIdx()] != 0) {
        state[groupCentre[g]->GetIdx()] = 0;
        cleared.push_back(groupCentre[g]);
      }
    }
  }
  // State 0 covers atoms never accepted and atoms cleared; states 1 and 2 keep their parity.
  for (ZQAtomBase* a : candidates)
    if (state[a->GetIdx()] == 0) a->SetData<unsigned int>(tag, 0u);
}

bool ZQAtomStereoFromWedges(ZQMolBase& mol) {
  // Wedges on atoms all at one point have no direction to read.
  if (ZQHasNullGeometry(mol)) return false;
  std::vector<ZQAtomBase*> centres;
  // A centre is the begin atom of any bond carrying wedge data, whatever its value; an atom listed
  // more than once is read again unless its stereo was set.
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->HasData(ZQTagWedgeStereo)) centres.push_back(b->GetBeginAtom());
  for (ZQAtomBase* atom : centres) {
    // Atoms that already carry stereo keep it.
    if (!atom || atom->HasStereoSpecified(ZQTagAtomStereo)) continue;
    const unsigned degree = atom->GetDegree();
    if (degree == 3) ZQAtomStereoFromWedges3(mol, atom);
    else if (degree == 4) ZQAtomStereoFromWedges4(mol, atom);
  }
  // True whenever the geometry is usable, even when no stereo was set.
  return true;
}

void ZQAtomStereoFromWedges3(ZQMolBase& mol, ZQAtomBase* atom) {
  if (!atom || atom->GetDegree() != 3) return;
  std::vector<Placed> order;
  const WedgeReading r = ReadThree(mol, atom, order);
  // Codes 0 and 5 set nothing; 3 and 4 are used but warned about.
  if (r.code == 0 || r.code == 5) return;
  if (r.code == 3 || r.code == 4) WarnCorrected(mol, atom);
  SetStereoOn(atom, order, r.value);
}

void ZQAtomStereoFromWedges4(ZQMolBase& mol, ZQAtomBase* atom) {
  if (!atom || atom->GetDegree() != 4) return;
  std::vector<Placed> order;
  const WedgeReading r = ReadFour(mol, atom, order);
  if (r.code == 0 || r.code == 5) return;
  if (r.code == 3 || r.code == 4) WarnCorrected(mol, atom);
  SetStereoOn(atom, order, r.value);
}

unsigned ZQAtomStereoShownByWedges(const ZQMolBase& mol, ZQAtomBase* atom, std::vector<ZQAtomBase*>& nbrs) {
  nbrs.clear();
  if (!atom) return 0;
  std::vector<Placed> order;
  const unsigned degree = atom->GetDegree();
  WedgeReading r;
  if (degree == 3) r = ReadThree(mol, atom, order);
  else if (degree == 4) r = ReadFour(mol, atom, order);
  // Only readings needing no correction count; corrected or invalid ones give 0 with nbrs left
  // empty, otherwise nbrs is in clockwise order.
  if (r.code != 1 && r.code != 2) return 0;
  for (const Placed& p : order) nbrs.push_back(p.atom);
  return r.value;
}

void ZQSetMDLParityFromStereo(ZQMolBase& mol) {
  // Runs before IsChiral is asked below.
  ZQMarkChiralAtomsAndBonds(mol);
  // position[idx] is the atom's 1-based place in iteration order, passed to
  // ZQMDLParityNeighbourOrder to order the neighbours.
  std::vector<unsigned> position(mol.AtomIdxLimit() + 1, 0);
  unsigned next = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() < position.size()) position[a->GetIdx()] = ++next;
  const int tag = ZQMDLAtomParityTag();
  bool any = false;
  std::vector<ZQAtomBase*> nbrs;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    // A chiral atom starts at 3; stereo reading A or B on 3 or more neighbours makes it 1 or 2;
    // any other atom gets 0.
    unsigned p = a->IsChiral() ? 3 : 0;
    if (a->HasStereoSpecified(ZQTagAtomStereo)) {
      nbrs.clear();
      for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) nbrs.push_back(&*n);
      if (nbrs.size() >= 3) {
        std::stable_sort(nbrs.begin(), nbrs.end(), [&](const ZQAtomBase* x, const ZQAtomBase* y) {
          return ZQMDLParityNeighbourOrder(x, y, position.data());
        });
        const unsigned s = a->GetStereo(nbrs, ZQTagAtomStereo);
        if (s == ZQAtomStereoA) p = 1;
        else if (s == ZQAtomStereoB) p = 2;
      }
    }
    // Every atom gets a value, 0 included, and the molecule flag records whether any is nonzero.
    a->SetData<unsigned int>(tag, p);
    any = any || p != 0;
  }
  mol.SetData<bool>(ZQMDLParityTag(), any);
}

bool ZQAssignWedgesFromAtomStereo(ZQMolBase& mol) {
  // Ring membership feeds the IsInRing tests in WedgeScore.
  ZQPerceiveRingMembership(mol);
  // All wedge values are zeroed first, so a centre with no drawable pattern ends with none.
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) b->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
  std::vector<ZQAtomBase*> centres;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->HasStereoSpecified(ZQTagAtomStereo) && (a->GetDegree() == 3 || a->GetDegree() == 4))
      centres.push_back(&*a);
  bool any = false;
  std::vector<Placed> order;
  // A later centre may redraw a bond an earlier one used; WedgeScore ranks bonds to stereo
  // neighbours lower.
  for (ZQAtomBase* centre : centres) any = DrawCentre(mol, centre, order) || any;
  return any;
}

bool ZQHasBadWedges(ZQMolBase& mol) {
  // Only 2D drawings are checked.
  if (mol.GetDimension() != 2) return false;
  std::vector<bool> seen(mol.AtomIdxLimit() + 1, false);
  std::vector<Placed> order;
  float c[3];
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (!IsWedgeOrHash(&*b)) continue;
    ZQAtomBase* centre = b->GetBeginAtom();
    // Each begin atom of a wedge is checked once.
    if (!centre || centre->GetIdx() >= seen.size() || seen[centre->GetIdx()]) continue;
    seen[centre->GetIdx()] = true;
    // A wedge starting at a terminal atom is bad; four-connected centres are bad for codes 3 to 5;
    // three-connected ones are not checked.
    if (centre->GetDegree() == 1) return true;
    if (centre->GetDegree() != 4) continue;
    ClockwiseNeighbours(mol, centre, c, order);
    const unsigned code = FourCode(order, c);
    if (code >= 3 && code <= 5) return true;
  }
  return false;
}

bool ZQCorrectWedges(ZQMolBase& mol) {
  ZQPerceiveRingMembership(mol);
  bool changed = false;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    // First pass: wedges that start at a terminal atom.
    if (!IsWedgeOrHash(&*b) || b->GetBeginAtom()->GetDegree() != 1) continue;
    const unsigned other = b->GetEndAtom()->GetDegree();
    // When the other end has 3 or 4 neighbours the bond is turned to start there with its kind
    // exchanged; else the wedge is removed.
    if (other == 3 || other == 4) {
      b->SetData<unsigned int>(ZQTagWedgeStereo, OtherKind(WedgeValue(&*b)));
      b->SwapEnds();
    } else {
      b->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
    }
    changed = true;
  }
  std::vector<ZQAtomBase*> centres;
  std::vector<bool> seen(mol.AtomIdxLimit() + 1, false);
  // Second pass: the distinct begin atoms of the wedges that remain.
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (!IsWedgeOrHash(&*b)) continue;
    ZQAtomBase* centre = b->GetBeginAtom();
    if (centre->GetIdx() >= seen.size() || seen[centre->GetIdx()]) continue;
    seen[centre->GetIdx()] = true;
    centres.push_back(centre);
  }
  std::vector<Placed> order;
  float c[3];
  for (ZQAtomBase* centre : centres) {
    // Only four-connected centres whose wedges all start at them are repaired, and only for codes
    // 3 and 4; code 5 is left as is.
    if (centre->GetDegree() != 4 || !WedgesAllStartAt(centre)) continue;
    ClockwiseNeighbours(mol, centre, c, order);
    const unsigned code = FourCode(order, c);
    if ((code == 3 || code == 4) && RepairWedgePattern(centre, order)) changed = true;
  }
  return changed;
}

bool ZQHasMDLParity(const ZQMolBase& mol) { return *mol.GetData<bool>(ZQMDLParityTag()); }

void ZQClearMDLParity(ZQMolBase& mol) {
  // Nothing is done when the molecule has no parity flag data, even if atoms carry parity values.
  if (!mol.HasData(ZQMDLParityTag())) return;
  const int tag = ZQMDLAtomParityTag();
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) a->DeleteData(tag);
  mol.DeleteData(ZQMDLParityTag());
}

void ZQSetMDLAtomParity(ZQAtomBase* atom, unsigned value) {
  if (!atom) return;
  // Setting any atom parity marks the owning molecule as having parities.
  if (ZQMolBase* mol = atom->OwnerMol()) mol->SetData<bool>(ZQMDLParityTag(), true);
  atom->SetData<unsigned int>(ZQMDLAtomParityTag(), value);
}

unsigned ZQGetMDLAtomParity(const ZQAtomBase* atom) {
  // A null atom reads as 0.
  return atom ? *atom->GetData<unsigned int>(ZQMDLAtomParityTag()) : 0;
}

}  // namespace ROVeza
