#pragma once
// What all ring naming shares about one ring system: the element orders of
// ring names, numbering and fusion, the replacement-prefix stems, the walk
// of a monocycle (RingPath) with its candidate numberings, the atom and ring
// predicates that decide Hantzsch-Widman eligibility, hydro positions and the
// numbering criteria, and the atom predicate that copies one component of a
// ring system.
//
// Atoms handed to the predicates are the part's own atoms (the ring copy no
// longer shows their chain bonds, charges and hydrogens); "chain bond" means
// a bond not in a ring, valence the bond orders plus implicit hydrogens,
// connectivity the bonds plus implicit hydrogens, degree the bonds.

#include <cstdint>
#include <string>

#include "chem/model/work_array.h"
#include "iupac/naming_context.h"
#include "iupac/style_preset.h"
#include "system/function.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// ---- Element orders (by atomic number) ----

// The element sequence of replacement nomenclature, least senior 1 (Ra) to
// most senior 90 (F); 0 for hydrogen, alkali metals, noble gases and every
// element outside it. Higher is more senior.
int ReplacementSeniority(unsigned element);
// 0 for carbon, otherwise ReplacementSeniority + 1: any other atom ranks
// above carbon.
int RingAtomSeniority(unsigned element);
// F 0, Cl 1, Br 2, I 3, O 4, S 5, Se 6, Te 7, N 8, P 9, As 10, Sb 11, Bi 12,
// Si 13, Ge 14, Sn 15, Pb 16, B 17, Al 18, Ga 19, In 20, Tl 21, other 22.
// Lower is more senior.
int HeteroatomSeniorityIndex(unsigned element);
// The same indexes 0..21, -1 for every other element.
int HeteroatomCountIndex(unsigned element);
// N 1, F 2, Cl 3, Br 4, I 5, O 6, S 7, Se 8, Te 9, P 10, As 11, Sb 12, Bi 13,
// Si 14, Ge 15, Sn 16, Pb 17, B 18, Al 19, Ga 20, In 21, Tl 22, C 23, other
// 0. Lower is more senior.
int FusionHeteroatomRank(unsigned element);
// The stem of a replacement prefix, to which the caller appends "a": "alum"
// (Al), "indig" (In), "antimon" (Sb, only under style flag 3), otherwise the
// element's name stem.
std::string ReplacementPrefixStem(unsigned element, const StylePreset& style);

// ---- A monocycle in walking order ----

// Bond i joins atom i and atom (i + 1) mod n. The atoms are the part's
// atoms, the bonds the ring copy's. The arrays are on the stack for small
// rings and on the heap for large ones.
struct RingPath {
  static constexpr std::size_t kStackAtoms = 64;

  explicit RingPath(unsigned n) : atoms(n, nullptr), bonds(n, nullptr), count(n) {}

  ROVeza::ZQWorkArray<ROVeza::ZQAtomBase*, kStackAtoms> atoms;
  ROVeza::ZQWorkArray<ROVeza::ZQBondBase*, kStackAtoms> bonds;
  // Set by the numbering when the ring needs no locants (IsUniformRing).
  std::uint8_t uniform = 0;
  unsigned count;
};

// Candidate numberings of a ring of n atoms: k >= 0 starts at atom k and
// runs forward, k < 0 starts at atom n + k and runs backward; the 2n
// candidates are 0..n-1 and -1..-n. The index of the atom at position j and
// of the bond at position j (joining positions j and j + 1) under k.
// Inline, as the numbering asks them for every position of every pair of
// candidates it compares; a position and candidate in range (j < n,
// -n <= k < n) take no division.
inline unsigned RingPathAtomIndex(unsigned n, int k, unsigned j) {
  const long long nn = n, kk = k, jj = j;
  if (jj < nn && kk < nn && kk >= -nn) {
    const long long i = kk >= 0 ? jj + kk : (jj == 0 ? 0 : nn - jj) + nn + kk;
    return static_cast<unsigned>(i >= nn ? i - nn : i);
  }
  if (n == 0) return 0;
  auto mod = [nn](long long x) { return ((x % nn) + nn) % nn; };
  return static_cast<unsigned>(kk >= 0 ? mod(jj + kk) : mod(mod(nn - jj) + nn + kk));
}
inline unsigned RingPathBondIndex(unsigned n, int k, unsigned j) {
  const long long nn = n, kk = k, jj = j;
  if (jj < nn && kk < nn && kk >= -nn) {
    const long long i = kk >= 0 ? jj + kk : nn - jj - 1 + nn + kk;
    return static_cast<unsigned>(i >= nn ? i - nn : i);
  }
  if (n == 0) return 0;
  auto mod = [nn](long long x) { return ((x % nn) + nn) % nn; };
  return static_cast<unsigned>(kk >= 0 ? mod(jj + kk) : mod(nn - jj - 1 + nn + kk));
}
// Rewrites the path's atom and bond arrays in the order of numbering k.
void RotateRingPath(RingPath& path, int k);

// Walks the ring copy (a single ring of path.count atoms) from its first
// atom, always along the first ring bond that is not the one it came by,
// recording the part's atom (through the copy atom's map number) and the
// copy's bond, until it is back at the start.
void TraceRingPath(const ROVeza::ZQMolBase& ringCopy, const NamingContext& context, RingPath& path);

// ---- Atom and ring predicates ----

// Every bond of the path has order 1.
bool AllBondsSingle(const RingPath& path);
// Number of the atom's ring bonds, and the sum of their orders.
unsigned RingBondCount(const ROVeza::ZQAtomBase& atom);
unsigned RingBondOrderSum(const ROVeza::ZQAtomBase& atom);
// Chain bonds plus, for r >= 3 ring bonds, r - 2: the locant-bearing
// attachments of a ring position (a fusion or bridgehead position counts
// once more for each ring bond beyond two).
unsigned SubstituentBondCount(const ROVeza::ZQAtomBase& atom);
// For a marked atom 2 when its locant is the plain locant 1, else 1;
// otherwise the number of its chain bonds whose other end is marked (the
// free valences of a substituent ring).
unsigned AttachmentWeight(const NamingContext& context, const ROVeza::ZQAtomBase& atom);
// The atom has the standard valence of its element for its charge (0 or
// +1; sulfur also 4 or 6 in a ring with ring-bond order sum 2).
bool HasStandardBonding(const ROVeza::ZQAtomBase& atom);
// An uncharged heteroatom of a ring-name element (F to Tl) whose ring bonds
// alone exceed the standard bonding number of its element ("CS1=CCCC1": a
// sulfur with a ring double bond and a substituent; a spiro sulfur). A name
// of a listed ring or skeleton, with its hydro prefixes, implies the
// standard bonding of each ring atom, so such an atom needs a lambda locant,
// which the replacement and von Baeyer names give.
bool NeedsLambda(const ROVeza::ZQAtomBase& atom);
// Some atom of the part that an atom of the ring system copy stands for
// (through its map number) needs a lambda locant.
bool HasLambdaAtom(const NamingContext& context, const ROVeza::ZQMolBase& ring);
// The atom may stand in a Hantzsch-Widman or replacement name.
bool IsReplaceableRingAtom(const ROVeza::ZQAtomBase& atom, const StylePreset& style);
// At most 10 atoms, bonds of order 1 or 2 with no two consecutive doubles,
// every atom replaceable.
bool IsHantzschWidmanRing(const StylePreset& style, const RingPath& path);
// Applied to a path in its chosen numbering: one element, at most the first
// atom substituted (once), and a bond pattern that repeats, so the ring
// needs no locants.
bool IsUniformRing(const RingPath& path);
// O, S, Se, Te, Po never; C unless it has a chain double bond; others yes.
bool CanTakeRingDoubleBond(const ROVeza::ZQAtomBase& atom);
// The atom is a position at which a hydro prefix or indicated hydrogen may
// stand (it bears hydrogen that a ring double bond could replace, and one
// of its ring neighbours can take a double bond), under the style flags 13
// and 15.
bool IsHydroPosition(const StylePreset& style, const ROVeza::ZQAtomBase& atom);

// ---- Component predicate ----

// Holds for an atom whose entry of the mask (indexed by atom index) has the
// bit set. The mask is shared, not owned. Atoms beyond the mask fail.
class BitPred : public ZQSystem::ZQUnaryPredicate<ROVeza::ZQAtomBase> {
 public:
  BitPred(const unsigned* mask, int count, unsigned bit) : mask_(mask), count_(count), bit_(bit) {}
  bool operator()(const ROVeza::ZQAtomBase& atom) const override;
  BitPred* CreateCopy() const override { return new BitPred(mask_, count_, bit_); }

 private:
  const unsigned* mask_;
  int count_;
  unsigned bit_;
};

}  // namespace ZQIUPAC
