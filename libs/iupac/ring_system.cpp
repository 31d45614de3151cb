/*
 * Implements the shared ring-system tables and predicates declared in the header. Element orders
 * are compile-time tables indexed by atomic number, built by ElementRanks and read through Lookup,
 * which treats any element at or beyond kElementLimit like an unlisted one. A monocycle is first
 * walked into a RingPath by TraceRingPath, then reordered by RotateRingPath for a chosen candidate
 * numbering; the predicates then read that path's atoms (the part's own) and bonds (the ring
 * copy's). HydroCandidate is a private first stage of IsHydroPosition.
 */
#include "iupac/ring_system.h"

#include <array>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/locants.h"
#include "iupac/numerical_terms.h"
#include "system/iterator.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Every element table below has this size, so atomic numbers 0..119 index directly.
constexpr unsigned kElementLimit = 120;

// A table by atomic number built from an element list: the element at list
// position i gets first + i, every other element fill.
template <std::size_t N>
constexpr std::array<int, kElementLimit> ElementRanks(const unsigned (&elements)[N], int first,
                                                      int fill) {
  // The value-initialised array is overwritten with fill at once, so unlisted elements never keep
  // 0 unless fill is 0.
  std::array<int, kElementLimit> ranks{};
  for (int& rank : ranks) rank = fill;
  // A repeated element would keep its last position; each list here holds distinct numbers.
  for (std::size_t i = 0; i < N; ++i) ranks[elements[i]] = first + static_cast<int>(i);
  return ranks;
}

// The replacement sequence by atomic number, least senior first: Ra Ba Sr
// Ca Mg Be, Lr down to Ac, Lu down to La, Y Sc, Hf Zr Ti, Ta Nb V, W Mo Cr,
// Re Tc Mn, Os Ru Fe, Ir Rh Co, Pt Pd Ni, Au Ag Cu, Hg Cd Zn, Tl In Ga Al B,
// Pb Sn Ge Si C, Bi Sb As P N, Po Te Se S O, At I Br Cl F.
constexpr unsigned kReplacementOrder[] = {
    88, 56, 38, 20, 12, 4,  103, 102, 101, 100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 71, 70,
    69, 68, 67, 66, 65, 64, 63,  62,  61,  60,  59, 58, 57, 39, 21, 72, 40, 22, 73, 41, 23, 74, 42,
    24, 75, 43, 25, 76, 44, 26,  77,  45,  27,  78, 46, 28, 79, 47, 29, 80, 48, 30, 81, 49, 31, 13,
    5,  82, 50, 32, 14, 6,  83,  51,  33,  15,  7,  84, 52, 34, 16, 8,  85, 53, 35, 17, 9};
// Guards the seniority range 1..90 stated in the header: adding or dropping an element changes the
// top rank.
static_assert(sizeof kReplacementOrder / sizeof kReplacementOrder[0] == 90);
constexpr auto kReplacementSeniority = ElementRanks(kReplacementOrder, 1, 0);

// F Cl Br I, O S Se Te, N P As Sb Bi, Si Ge Sn Pb, B Al Ga In Tl.
constexpr unsigned kHeteroatomOrder[] = {9,  17, 35, 53, 8,  16, 34, 52, 7,  15, 33,
                                         51, 83, 14, 32, 50, 82, 5,  13, 31, 49, 81};
// Fill 22 places every unlisted element after Tl (21), so it sorts as least senior.
constexpr auto kHeteroatomSeniority = ElementRanks(kHeteroatomOrder, 0, 22);
// Same positions as the seniority table, but fill -1, so callers can tell a countable heteroatom
// from any other element.
constexpr auto kHeteroatomCount = ElementRanks(kHeteroatomOrder, 0, -1);

// N, F Cl Br I, O S Se Te, P As Sb Bi, Si Ge Sn Pb, B Al Ga In Tl, C.
constexpr unsigned kFusionOrder[] = {7,  9,  17, 35, 53, 8, 16, 34, 52, 15, 33, 51,
                                     83, 14, 32, 50, 82, 5, 13, 31, 49, 81, 6};
// Fill 0 for unlisted elements, below N at 1; callers must treat 0 as "not ranked" rather than
// most senior.
constexpr auto kFusionRank = ElementRanks(kFusionOrder, 1, 0);

// The outside value passed by each wrapper equals that table's fill, so large atomic numbers
// behave like unlisted elements.
int Lookup(const std::array<int, kElementLimit>& table, unsigned element, int outside) {
  return element < kElementLimit ? table[element] : outside;
}

// Counts only non-ring bonds; implicit hydrogens are not bonds here and add nothing.
unsigned ChainBondCount(const ZQAtomBase& atom) {
  unsigned count = 0;
  ROVeza::ZQForEachBondOfAtom(&atom, [&count](const ZQBondBase* bond) {
    if (!bond->IsInRing()) ++count;
  });
  return count;
}

}  // namespace

int ReplacementSeniority(unsigned element) { return Lookup(kReplacementSeniority, element, 0); }

// The shift by one keeps carbon strictly lowest: even an element outside the replacement sequence
// gets 1, above carbon's 0.
int RingAtomSeniority(unsigned element) {
  return element == 6 ? 0 : ReplacementSeniority(element) + 1;
}

int HeteroatomSeniorityIndex(unsigned element) { return Lookup(kHeteroatomSeniority, element, 22); }

int HeteroatomCountIndex(unsigned element) { return Lookup(kHeteroatomCount, element, -1); }

int FusionHeteroatomRank(unsigned element) { return Lookup(kFusionRank, element, 0); }

// Al and In have fixed stems; Sb takes "antimon" only under style flag 3 and otherwise falls
// through to the general element stem.
std::string ReplacementPrefixStem(unsigned element, const StylePreset& style) {
  if (element == 13) return "alum";
  if (element == 49) return "indig";
  if (element == 51 && style.Flag(3)) return "antimon";
  return ElementNameStem(element);
}

// ---- RingPath ----

void RotateRingPath(RingPath& path, int k) {
  const unsigned n = path.count;
  // k 0 is the identity numbering, and an empty path has nothing to move.
  if (n == 0 || k == 0) return;
  // The reordered entries are gathered in scratch arrays first, because writing in place would
  // overwrite entries still to be read. Example n 4, k -1: atoms become 3, 2, 1, 0 and bonds 2, 1,
  // 0, 3, so bond j still joins new atoms j and j + 1.
  ROVeza::ZQWorkArray<ZQAtomBase*, RingPath::kStackAtoms> atoms(n, nullptr);
  ROVeza::ZQWorkArray<ZQBondBase*, RingPath::kStackAtoms> bonds(n, nullptr);
  for (unsigned j = 0; j < n; ++j) {
    atoms[j] = path.atoms[RingPathAtomIndex(n, k, j)];
    bonds[j] = path.bonds[RingPathBondIndex(n, k, j)];
  }
  for (unsigned j = 0; j < n; ++j) {
    path.atoms[j] = atoms[j];
    path.bonds[j] = bonds[j];
  }
}

void TraceRingPath(const ROVeza::ZQMolBase& ringCopy, const NamingContext& context,
                   RingPath& path) {
  ZQSystem::ZQIterHolder<ZQAtomBase> first(ringCopy.IterAtoms());
  // An empty ring copy leaves the path untouched.
  if (!first) return;
  const ZQAtomBase* start = first.Target();
  const ZQAtomBase* atom = start;
  const ZQBondBase* arrived = nullptr;
  for (unsigned i = 0; i < path.count; ++i) {
    const unsigned map = atom->GetMapNumber();
    // A copy atom whose map number lies outside atomPointers records a null atom rather than
    // failing.
    path.atoms[i] = map < context.atomPointers.size() ? context.atomPointers[map] : nullptr;
    ZQBondBase* next = nullptr;
    for (BondIter bond(atom->IterBonds()); bond; ++bond) {
      // In a single ring each atom has two ring bonds, so skipping the arrival bond picks the
      // onward one; at the start, with no arrival bond, the first ring bond decides the direction.
      if (bond.Target() != arrived && bond->IsInRing()) {
        next = bond.Target();
        break;
      }
    }
    // On a dead end, or an early return to the start below, the remaining entries stay null.
    if (next == nullptr) return;
    path.bonds[i] = next;
    atom = next->OtherEnd(atom);
    arrived = next;
    if (atom == start || atom == nullptr) return;
  }
}

// ---- Predicates ----

bool AllBondsSingle(const RingPath& path) {
  // Every bond entry must be filled; a path cut short by TraceRingPath holds null bonds.
  for (unsigned i = 0; i < path.count; ++i)
    if (path.bonds[i]->GetOrder() != 1) return false;
  return true;
}

unsigned RingBondCount(const ZQAtomBase& atom) {
  unsigned count = 0;
  ROVeza::ZQForEachBondOfAtom(&atom, [&count](const ZQBondBase* bond) {
    if (bond->IsInRing()) ++count;
  });
  return count;
}

unsigned RingBondOrderSum(const ZQAtomBase& atom) {
  unsigned sum = 0;
  ROVeza::ZQForEachBondOfAtom(&atom, [&sum](const ZQBondBase* bond) {
    if (bond->IsInRing()) sum += bond->GetOrder();
  });
  return sum;
}

// Example: a plain ring atom with one substituent gives 1; a fusion atom (three ring bonds, no
// chain bond) gives 1; a spiro atom (four ring bonds) gives 2.
unsigned SubstituentBondCount(const ZQAtomBase& atom) {
  const unsigned ring = RingBondCount(atom);
  return ChainBondCount(atom) + (ring >= 3 ? ring - 2 : 0);
}

unsigned AttachmentWeight(const NamingContext& context, const ZQAtomBase& atom) {
  const unsigned idx = atom.GetIdx();
  // A marked atom is weighted by its own locant and its neighbours are not inspected; locant 1
  // counts double.
  if (idx < context.atoms.size() && context.atoms[idx].mark != 0)
    return context.atoms[idx].locant == PlainLocant(1) ? 2 : 1;
  unsigned count = 0;
  ROVeza::ZQForEachBondOfAtom(&atom, [&](const ZQBondBase* bond) {
    if (bond->IsInRing()) return;
    const ZQAtomBase* other = bond->OtherEnd(&atom);
    if (other == nullptr) return;
    const unsigned o = other->GetIdx();
    if (o < context.atoms.size() && context.atoms[o].mark != 0) ++count;
  });
  return count;
}

bool HasStandardBonding(const ZQAtomBase& atom) {
  const unsigned z = atom.GetAtomicNumber();
  // Excludes H, He, Li and Be, and every element past Bi.
  if (z < 5 || z > 83) return false;
  const int q = atom.GetFormalCharge();
  const unsigned v = atom.GetValence();
  switch (z) {
    case 5:   // B
    case 7:   // N
    case 13:  // Al
    case 15:  // P
    case 31:  // Ga
    case 33:  // As
    case 49:  // In
    case 51:  // Sb
    case 81:  // Tl
    case 83:  // Bi
      return (q == 0 && v == 3) || (q == 1 && v == 4);
    case 6:   // C
    case 14:  // Si
    case 32:  // Ge
    case 50:  // Sn
    case 82:  // Pb
      return (q == 0 && v == 4) || (q == 1 && v == 5);
    case 8:   // O
    case 34:  // Se
    case 52:  // Te
      return (q == 0 && v == 2) || (q == 1 && v == 3);
    case 9:   // F
    case 17:  // Cl
    case 35:  // Br
    case 53:  // I
      return q == 0 && v == 1;
    case 16:  // S
      // For sulfur the valence alone decides the charge: 2 neutral, 3 cationic. Valence 4 or 6
      // needs no hydrogens and ring-bond order sum 2, so the extra bonding lies on chain bonds, as
      // in an exocyclic S=O.
      if (v == 2) return q == 0;
      if (v == 3) return q == 1;
      if (v == 4 || v == 6)
        return q == 0 && atom.GetImplicitHCount() == 0 && RingBondOrderSum(atom) == 2;
      return false;
    case 80:  // Hg
      return q == 0 && v == 2;
    default:
      return false;
  }
}

bool NeedsLambda(const ZQAtomBase& atom) {
  // Only uncharged atoms are tested; carbon and unlisted elements reach the default and never need
  // a lambda.
  if (atom.GetFormalCharge() != 0) return false;
  unsigned standard = 0;
  switch (atom.GetAtomicNumber()) {
    case 9:
    case 17:
    case 35:
    case 53:
      standard = 1;
      break;
    case 8:
    case 16:
    case 34:
    case 52:
      standard = 2;
      break;
    case 5:
    case 7:
    case 13:
    case 15:
    case 31:
    case 33:
    case 49:
    case 51:
    case 81:
    case 83:
      standard = 3;
      break;
    case 14:
    case 32:
    case 50:
    case 82:
      standard = 4;
      break;
    default:
      return false;
  }
  // Chain bonds are not counted. Example: a sulfur with one ring double and one ring single bond
  // sums to 3, above its standard 2.
  return RingBondOrderSum(atom) > standard;
}

bool HasLambdaAtom(const NamingContext& context, const ROVeza::ZQMolBase& ring) {
  bool found = false;
  // The walk visits every atom even after a match; found only latches true. Map numbers outside
  // atomPointers are skipped.
  ROVeza::ZQForEachAtomOfMol(ring, [&](const ZQAtomBase* atom) {
    const unsigned idx = atom->GetMapNumber();
    const ZQAtomBase* part =
        idx < context.atomPointers.size() ? context.atomPointers[idx] : nullptr;
    if (!found && part != nullptr && NeedsLambda(*part)) found = true;
  });
  return found;
}

bool IsReplaceableRingAtom(const ZQAtomBase& atom, const StylePreset& style) {
  switch (atom.GetAtomicNumber()) {
    case 6:
      return HasStandardBonding(atom);
    case 5:
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
    case 17:
    case 33:
    case 34:
    case 35:
    case 51:
    case 52:
    case 53:
    case 82:
    case 83:
      break;
    case 13:
    case 31:
    case 32:
    case 49:
    case 50:
    case 81:
      // Under style flag 3, Al, Ga, Ge, In, Sn and Tl are refused outright; Hg is accepted only
      // under style flag 1.
      if (style.Flag(3)) return false;
      break;
    case 80:
      if (!style.Flag(1)) return false;
      break;
    default:
      return false;
  }
  // Besides standard bonding, a neutral atom with ring-bond order sum 2 (two single ring bonds)
  // qualifies whatever its chain bonds and hydrogens.
  return HasStandardBonding(atom) || (RingBondOrderSum(atom) == 2 && atom.GetFormalCharge() == 0);
}

bool IsHantzschWidmanRing(const StylePreset& style, const RingPath& path) {
  const unsigned n = path.count;
  // Eleven or more ring atoms rule the name out before any bond is read.
  if (n >= 11) return false;
  for (unsigned i = 0; i < n; ++i) {
    const unsigned order = path.bonds[i]->GetOrder();
    if (order != 1 && order != 2) return false;
    // The modulo also pairs the last bond with bond 0, so cumulated double bonds across the path's
    // start are rejected too.
    if (order == 2 && path.bonds[(i + 1) % n]->GetOrder() == 2) return false;
  }
  for (unsigned i = 0; i < n; ++i)
    if (!IsReplaceableRingAtom(*path.atoms[i], style)) return false;
  return true;
}

bool IsUniformRing(const RingPath& path) {
  const unsigned n = path.count;
  if (n == 0) return false;
  // Only the first atom may carry one substituent; every later atom must be unsubstituted and of
  // the first atom's element.
  const unsigned firstCount = SubstituentBondCount(*path.atoms[0]);
  if (firstCount > 1) return false;
  const unsigned element = path.atoms[0]->GetAtomicNumber();
  for (unsigned i = 1; i < n; ++i) {
    if (SubstituentBondCount(*path.atoms[i]) != 0) return false;
    if (path.atoms[i]->GetAtomicNumber() != element) return false;
  }
  // With an unsubstituted first atom and single bonds after it, bond 0 may have any order.
  // Example: cyclohexene numbered across its double bond, orders 2, 1, 1, 1, 1, 1.
  if (firstCount == 0) {
    bool restSingle = true;
    for (unsigned i = 1; i < n; ++i)
      if (path.bonds[i]->GetOrder() != 1) restSingle = false;
    if (restSingle) return true;
  }
  const unsigned order0 = path.bonds[0]->GetOrder();
  // An odd ring cannot alternate, so all its bonds must match bond 0.
  if (n % 2 == 1) {
    for (unsigned i = 1; i < n; ++i)
      if (path.bonds[i]->GetOrder() != order0) return false;
    return true;
  }
  // An even ring may alternate two orders. Example: Kekulé benzene 2, 1, 2, 1, 2, 1 passes; 2, 1,
  // 1, 2, 1, 1 fails.
  const unsigned order1 = n > 1 ? path.bonds[1]->GetOrder() : order0;
  for (unsigned i = 0; i < n; ++i)
    if (path.bonds[i]->GetOrder() != (i % 2 == 0 ? order0 : order1)) return false;
  return true;
}

bool CanTakeRingDoubleBond(const ZQAtomBase& atom) {
  switch (atom.GetAtomicNumber()) {
    case 8:
    case 16:
    case 34:
    case 52:
    case 84:
      return false;
    case 6:
      // A carbon with a non-ring double bond, such as a ring C=O, is refused.
      for (BondIter bond(atom.IterBonds()); bond; ++bond)
        if (!bond->IsInRing() && bond->GetOrder() == 2) return false;
      return true;
    default:
      return true;
  }
}

namespace {

// The part of IsHydroPosition that looks at the atom alone: 1 a candidate
// (a hydro position when a ring neighbour can take a double bond), 2 a hydro
// position outright, 0 neither.
int HydroCandidate(const StylePreset& style, const ZQAtomBase& atom) {
  const int q = atom.GetFormalCharge();
  const unsigned c = atom.GetConnectivity();
  const unsigned d = atom.GetDegree();
  const bool style13 = style.Flag(13);
  const bool style15 = style.Flag(15);
  switch (atom.GetAtomicNumber()) {
    case 5:
    case 13:
    case 15:
    case 31:
    case 33:
    case 49:
    case 51:
    case 81:
    // Trivalent elements: the target connectivity is 3 neutral or 4 cationic. Since connectivity
    // counts implicit hydrogens and degree does not, degree below the target means the atom
    // carries hydrogen.
    case 83: {
      unsigned t = 0;
      if (q == 0)
        t = 3;
      else if (q == 1)
        t = 4;
      else
        return 0;
      return c == t && d != t ? 1 : 0;
    }
    case 6:
    case 14:
    case 32:
    case 50:
    case 82:
      if (q == 0) {
        if (c == 4 && d < 4) return 1;
        // A fully substituted neutral carbon is a hydro position outright only under style flag 15
        // and with exactly three ring bonds; connectivity 3 under that flag needs ring-bond order
        // sum 2.
        if (c == 4 && d == 4) return style15 && RingBondCount(atom) == 3 ? 2 : 0;
        if (c == 3 && style15) return RingBondOrderSum(atom) == 2 ? 2 : 0;
        return 0;
      }
      // A charged carbon of degree 3 yields 0; any other degree is only a candidate.
      if (q == 1 || q == -1) return d == 3 ? 0 : 1;
      return 0;
    case 7:
      // N+ with connectivity 4 qualifies if it bears hydrogen; style flag 13 or 15 admits it even
      // when fully substituted.
      if (q == 1) return c == 4 && (d != 4 || style13 || style15) ? 1 : 0;
      // Neutral N with connectivity 3 is considered only when its valence is not 5.
      if (q == 0 && c == 3 && atom.GetValence() != 5) {
        if (d != 3) return 1;
        // Flag 13 is tested before flag 15: under it a hydrogen-free nitrogen is merely a
        // candidate, while flag 15 alone makes it a hydro position outright.
        if (style13) return RingBondCount(atom) != 3 ? 1 : 0;
        if (style15) return RingBondCount(atom) != 3 ? 2 : 0;
        return 0;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool IsHydroPosition(const StylePreset& style, const ZQAtomBase& atom) {
  const int kind = HydroCandidate(style, atom);
  // Kinds 0 and 2 are final; only kind 1 depends on the ring neighbours.
  if (kind != 1) return kind == 2;
  for (BondIter bond(atom.IterBonds()); bond; ++bond) {
    if (!bond->IsInRing()) continue;
    const ZQAtomBase* other = bond->OtherEnd(&atom);
    // Non-ring neighbours are ignored, and one capable ring neighbour is enough.
    if (other != nullptr && CanTakeRingDoubleBond(*other)) return true;
  }
  return false;
}

// ---- BitPred ----

bool BitPred::operator()(const ZQAtomBase& atom) const {
  const unsigned idx = atom.GetIdx();
  // A null mask, a non-positive count or an index at or past count all give false rather than
  // reading the mask.
  if (mask_ == nullptr || count_ <= 0 || idx >= static_cast<unsigned>(count_)) return false;
  return (mask_[idx] & bit_) != 0;
}

}  // namespace ZQIUPAC
