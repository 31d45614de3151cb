/*
 * Turns 3D coordinates into single bonds, then removes implausible ones. ZQBondsFromCoordinates
 * builds one Record for each atom that has a positive covalent radius, leaving out bondless atoms
 * of residues whose file lists their own internal bonds. It hands the records to one of three pair
 * finders, chosen by how many there are, and each finder calls PairFinder::Test, which applies the
 * distance and residue rules and creates the bond. Once every pair has been tried, RepairResidues,
 * PruneHydrogensAndHalogens and PruneIronSulfur run in that order, each deleting bonds from the
 * molecule as the step before left it.
 */
#include "chem/perceive/connectivity_from_coords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/residue_seam.h"
#include "platform/merge_sort.h"

namespace ROVeza {

namespace {

// Squared distances are compared throughout, so each length limit here is stored as its square;
// kReach also caps the per-axis partial sums in Test.
constexpr float kReach = 19.63f;     // (4.43 A)^2: no pair beyond can bond
constexpr float kTooClose = 0.16f;   // (0.4 A)^2
constexpr float kRadiusSlack = 0.45f;
constexpr float kSweepReach = 2.44f; // largest radius 1.99 + slack
// A cell edge of 4.43 A equals the reach, so any pair within reach lies in the same or an adjacent
// cell on each axis; SpatialHash's 27-cell search relies on this.
constexpr double kCellScale = 0.22573363431151244;  // 1 / 4.43
// A power of two, so BucketOf can take the low bits of a key with a mask instead of a modulo.
constexpr int kBuckets = 1024;

// One entry per atom taking part in pair finding; key and next are used only by SpatialHash, where
// next links the records of one bucket and -1 ends the chain.
struct Record {
  ZQAtomBase* atom;
  float x, y, z;
  float radius;
  std::int64_t key;
  int next;
  // The atom had bonds before the call: its file listed them.
  bool listed;
  // The atom is an ATOM record of a standard amino-acid residue.
  bool standard;
};

// A residue counts as standard when it is not a HETATM record and its name code has a nonzero
// one-letter code.
bool InStandardResidue(const ZQAtomBase& atom) {
  if (!ZQAtomCarriesResidue(&atom)) return false;
  const ZQResidue& r = ZQResidueOfAtom(atom);
  return !r.hetAtom && ZQResidueOneLetterCode(ZQResidueNameCode(r)) != 0;
}

// The order of residue identities that ZQResiduesMatch compares.
bool ResidueLess(const ZQResidue& a, const ZQResidue& b) {
  if (a.modelNumber != b.modelNumber) return a.modelNumber < b.modelNumber;
  if (a.chain != b.chain) return a.chain < b.chain;
  if (a.fragmentNumber != b.fragmentNumber) return a.fragmentNumber < b.fragmentNumber;
  if (a.residueNumber != b.residueNumber) return a.residueNumber < b.residueNumber;
  if (a.insertionCode != b.insertionCode) return a.insertionCode < b.insertionCode;
  return a.name < b.name;
}

// The residues, other than standard ones, whose file lists a bond between
// two of their own atoms: their file gives their bonds, so an atom of
// theirs that it lists none for (a counter-ion beside a salt's other ion)
// has none.
class ListedResidues {
 public:
  // Built before any distance bond exists, so only bonds already in the molecule count. A residue
  // is pushed once per internal bond; sorting with ResidueLess puts matching residues next to each
  // other, so std::unique keeps one of each and Holds can binary search.
  explicit ListedResidues(const ZQMolBase& mol) {
    ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
      const ZQAtomBase& p = *b->GetBeginAtom();
      if (!ZQAtomCarriesResidue(&p) || InStandardResidue(p)) return;
      const ZQResidue& r = ZQResidueOfAtom(p);
      if (ZQResiduesMatch(r, ZQResidueOfAtom(*b->GetEndAtom()))) m_residues.push_back(r);
    });
    std::sort(m_residues.begin(), m_residues.end(), ResidueLess);
    m_residues.erase(std::unique(m_residues.begin(), m_residues.end(), ZQResiduesMatch), m_residues.end());
  }
  // lower_bound gives the first stored residue not ordered before r; it holds r only when it also
  // matches.
  bool Holds(const ZQAtomBase& atom) const {
    if (m_residues.empty() || !ZQAtomCarriesResidue(&atom)) return false;
    const ZQResidue& r = ZQResidueOfAtom(atom);
    const auto it = std::lower_bound(m_residues.begin(), m_residues.end(), r, ResidueLess);
    return it != m_residues.end() && ZQResiduesMatch(*it, r);
  }

 private:
  std::vector<ZQResidue> m_residues;
};

// Residues with these name codes are never bonded to another residue by distance; within one
// residue they bond normally.
bool IsIonOrSolvent(const ZQResidue& r) {
  switch (ZQResidueNameCode(r)) {
    case 100: case 101: case 109: case 113: case 114: case 115: case 119: case 121: case 123:
      return true;
    default:
      return false;
  }
}

// Names shorter than three characters are padded with zero bytes, so they match no prefix; longer
// names are judged by their first three characters only.
bool NameStartsWithUnbondable(const ZQResidue& r) {
  static const char* const kPrefixes[] = {" OH", "ACY", "AZI", "HEX", "OCT", "PER", "TRD", "UND"};
  char head[3] = {0, 0, 0};
  std::memcpy(head, r.name.data(), std::min<std::size_t>(3, r.name.size()));
  for (const char* p : kPrefixes)
    if (std::memcmp(head, p, 3) == 0) return true;
  return false;
}

class PairFinder {
 public:
  PairFinder(ZQMolBase& mol, bool altLoc) : m_mol(mol), m_altLoc(altLoc) {}

  // Bonds the pair when it passes; the first record's atom begins the bond.
  void Test(const Record& a, const Record& b) {
    // Every comparison is written so that a NaN coordinate rejects the pair.
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The squared distance is built one axis at a time, so a pair far apart on x or y is rejected
    // early; for example dx = 5 gives 25 > 19.63, and y and z are never looked at.
    float d2 = dx * dx;
    if (!(d2 <= kReach)) return;
    d2 += dy * dy;
    if (!(d2 <= kReach)) return;
    d2 += dz * dz;
    if (!(d2 <= kReach) || d2 < kTooClose) return;
    // With radii of 0.7 and 0.7 the limit is 1.85 A, so the pair bonds up to a squared distance of
    // 3.4225.
    const float limit = a.radius + b.radius + kRadiusSlack;
    if (d2 > limit * limit) return;
    // Two atoms whose bonds the file lists (as PDB CONECT records do) are
    // bonded as listed; a contact between them is no bond. Bonds between
    // atoms of standard residues are not listed in such files, whatever
    // else the atoms bond to: those go by distance.
    if (a.listed && b.listed && !(a.standard && b.standard)) return;
    // A pair already bonded, by the file or by an earlier Test, is not bonded again.
    if (a.atom->HasNeighbour(b.atom)) return;
    const ZQResidue& ra = ZQResidueOfAtom(*a.atom);
    const ZQResidue& rb = ZQResidueOfAtom(*b.atom);
    // Atoms of different fragments are never bonded, even when their residues otherwise match.
    if (ra.fragmentNumber != rb.fragmentNumber) return;
    // Within one residue only the alternate-location check can refuse the pair, and a blank
    // location bonds to every location.
    if (ZQResiduesMatch(ra, rb)) {
      if (m_altLoc && ra.alternateLocation != ' ' && rb.alternateLocation != ' ' &&
          ra.alternateLocation != rb.alternateLocation)
        return;
    } else {
      // Across residues, no bond forms to a metal, to an ion or solvent residue, or to a residue
      // with one of the listed name prefixes.
      if (a.atom->IsMetalElement() || b.atom->IsMetalElement()) return;
      if (IsIonOrSolvent(ra) || IsIonOrSolvent(rb)) return;
      if (NameStartsWithUnbondable(ra) || NameStartsWithUnbondable(rb)) return;
    }
    m_mol.NewBond(a.atom, b.atom, 1);
  }

 private:
  ZQMolBase& m_mol;
  bool m_altLoc;
};

// Tests each unordered pair once, with i < j; used for 2 to 12 records.
void AllPairs(Record* r, unsigned m, PairFinder& f) {
  for (unsigned i = 0; i < m; ++i)
    for (unsigned j = i + 1; j < m; ++j) f.Test(r[i], r[j]);
}

// Reorders the records by z in place. A partner of r[i] within its bond limit is at most
// r[i].radius + r[j].radius + 0.45 away in z, and kSweepReach covers r[j].radius + 0.45 for radii
// up to 1.99, so stopping once r[j].z passes reach misses no bond.
void ZSortedSweep(Record* r, unsigned m, PairFinder& f) {
  ZQPlatform::ZQMergeSort(r, m, sizeof(Record), [](const void* p, const void* q) {
    const float a = static_cast<const Record*>(p)->z, b = static_cast<const Record*>(q)->z;
    return a < b ? -1 : a > b ? 1 : 0;
  });
  for (unsigned i = 0; i < m; ++i) {
    const float reach = r[i].z + r[i].radius + kSweepReach;
    for (unsigned j = i + 1; j < m && r[j].z <= reach; ++j) f.Test(r[i], r[j]);
  }
}

// The cell number of one coordinate, truncated toward zero. Unbounded input
// (huge values, infinities, NaN) saturates so the key arithmetic cannot
// overflow; ordinary coordinates give the plain truncated quotient.
std::int64_t CellOf(float coordinate) {
  // t == t fails only for NaN, which goes to cell 0; clamping to one billion keeps 239 times a
  // cell, plus the neighbour offsets, far inside 64-bit range.
  const double t = static_cast<double>(coordinate) * kCellScale;
  if (!(t == t)) return 0;
  constexpr double kLimit = 1e9;
  if (t > kLimit) return static_cast<std::int64_t>(kLimit);
  if (t < -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(t);
}

// Neighbouring cells differ in key by 239, 137 or 13 per axis step, and SpatialHash adds these
// back to find them. Distinct cells can share a key; that only gives Test extra pairs, which it
// rejects by distance.
std::int64_t KeyOf(const Record& r) {
  return 239 * CellOf(r.x) + 137 * CellOf(r.y) + 13 * CellOf(r.z);
}

// Negative keys are cast to unsigned so the mask still gives 0 to 1023; key -1 has all low bits
// set and lands in bucket 1023.
int BucketOf(std::int64_t key) { return static_cast<int>(static_cast<std::uint64_t>(key) & (kBuckets - 1)); }

// Each record searches the 27 cells around its own before it is inserted, so it is tested only
// against earlier records. head holds the newest record of each bucket, and older records chain
// back through next.
void SpatialHash(Record* r, unsigned m, PairFinder& f) {
  int head[kBuckets];
  std::fill(head, head + kBuckets, -1);
  for (unsigned i = 0; i < m; ++i) {
    const std::int64_t k = KeyOf(r[i]);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const std::int64_t nk = k + 239 * dx + 137 * dy + 13 * dz;
          for (int j = head[BucketOf(nk)]; j >= 0; j = r[j].next)
            if (r[j].key == nk) f.Test(r[i], r[j]);
        }
    r[i].key = k;
    const int bucket = BucketOf(k);
    r[i].next = head[bucket];
    head[bucket] = static_cast<int>(i);
  }
}

// The largest degree accepted before RepairResidues steps in: 1 for hydrogen, fluorine and
// bromine, 3 for boron and iodine, 2 for oxygen, 4 for every other element.
unsigned BondLimit(unsigned z) {
  switch (z) {
    case 1: case 9: case 35: return 1;
    case 5: case 53: return 3;
    case 8: return 2;
    default: return 4;
  }
}

std::vector<ZQBondBase*> BondsOf(const ZQAtomBase* atom) {
  std::vector<ZQBondBase*> bonds;
  ZQForEachBondOfAtom(atom, [&](ZQBondBase* b) { bonds.push_back(b); });
  return bonds;
}

std::vector<ZQBondBase*> BondsOfMol(const ZQMolBase& mol) {
  std::vector<ZQBondBase*> bonds;
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) { bonds.push_back(b); });
  return bonds;
}

// Bonds between residues that meet at an over-connected atom go.
void RepairResidues(ZQMolBase& mol) {
  // Atoms are copied first because bonds are deleted during the walk. Each over-connected atom
  // collects the distinct residues of its neighbours other than its own. Then every bond between
  // its own residue and each of those residues is deleted, not only the bonds at this atom.
  std::vector<ZQAtomBase*> atoms;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) { atoms.push_back(a); });
  std::vector<ZQResidue> foreign;
  for (ZQAtomBase* atom : atoms) {
    if (mol.IsAtomDeleted(atom) || atom->GetDegree() <= BondLimit(atom->GetAtomicNumber())) continue;
    const ZQResidue own = ZQResidueOfAtom(*atom);
    foreign.clear();
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n) {
      const ZQResidue& r = ZQResidueOfAtom(*n);
      if (ZQResiduesMatch(r, own)) continue;
      bool seen = false;
      for (const ZQResidue& f : foreign) seen = seen || ZQResiduesMatch(f, r);
      if (!seen) foreign.push_back(r);
    }
    for (const ZQResidue& other : foreign) {
      // The bond list is read anew for each foreign residue, so bonds deleted for an earlier one
      // are not visited again.
      for (ZQBondBase* b : BondsOfMol(mol)) {
        const ZQResidue& rb = ZQResidueOfAtom(*b->GetBeginAtom());
        const ZQResidue& re = ZQResidueOfAtom(*b->GetEndAtom());
        if ((ZQResiduesMatch(rb, own) && ZQResiduesMatch(re, other)) ||
            (ZQResiduesMatch(rb, other) && ZQResiduesMatch(re, own)))
          mol.DeleteBond(b);
      }
    }
  }
}

double SquaredLength(const ZQMolBase& mol, const ZQBondBase* b) {
  return ZQSquaredDistance(mol, b->GetBeginAtom(), b->GetEndAtom());
}

void PruneHydrogensAndHalogens(ZQMolBase& mol) {
  // Only atoms with two or more bonds are reduced. A hydrogen or fluorine keeps one bond,
  // preferring a partner other than hydrogen and then the shorter bond. Chlorine, bromine and
  // iodine keep every bond within 1.4 times their shortest squared length.
  std::vector<ZQAtomBase*> atoms;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) { atoms.push_back(a); });
  for (ZQAtomBase* atom : atoms) {
    if (atom->GetDegree() < 2) continue;
    const unsigned z = atom->GetAtomicNumber();
    const std::vector<ZQBondBase*> bonds = BondsOf(atom);
    if (z == 1 || z == 9) {
      ZQBondBase* keep = bonds[0];
      bool keepToH = keep->OtherEnd(atom)->GetAtomicNumber() == 1;
      double keepLen = SquaredLength(mol, keep);
      for (std::size_t i = 1; i < bonds.size(); ++i) {
        ZQBondBase* b = bonds[i];
        const bool toH = b->OtherEnd(atom)->GetAtomicNumber() == 1;
        const double len = SquaredLength(mol, b);
        // Whichever of keep and b loses is deleted at once, so after the loop only keep remains; a
        // bond to hydrogen gives way to any bond to another element, whatever its length.
        if ((keepToH && !toH) || (keepToH == toH && len < keepLen)) {
          mol.DeleteBond(keep);
          keep = b, keepToH = toH, keepLen = len;
        } else {
          mol.DeleteBond(b);
        }
      }
    } else if (z == 17 || z == 35 || z == 53) {
      double shortest = SquaredLength(mol, bonds[0]);
      for (ZQBondBase* b : bonds) shortest = std::min(shortest, SquaredLength(mol, b));
      for (ZQBondBase* b : bonds)
        if (SquaredLength(mol, b) > 1.4 * shortest) mol.DeleteBond(b);
    }
  }
}

// True when some neighbour of a with atomic number z is also bonded to b.
bool HaveCommonNeighbour(const ZQAtomBase* a, const ZQAtomBase* b, unsigned z) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a->IterNbrs()); !n.AtEnd(); ++n)
    if (n->GetAtomicNumber() == z && b->HasNeighbour(n.Target())) return true;
  return false;
}

void PruneIronSulfur(ZQMolBase& mol) {
  // Deletes an S-S bond whose ends share an iron neighbour and an Fe-Fe bond whose ends share a
  // sulfur neighbour. An S-Fe bond goes only when the sulfur has more than three bonds and the
  // bond is longer than 3.78 A (squared 14.2884).
  for (ZQBondBase* b : BondsOfMol(mol)) {
    if (mol.IsBondDeleted(b)) continue;
    const ZQAtomBase* p = b->GetBeginAtom();
    const ZQAtomBase* q = b->GetEndAtom();
    const unsigned zp = p->GetAtomicNumber(), zq = q->GetAtomicNumber();
    if (zp == 16 && zq == 16) {
      if (HaveCommonNeighbour(p, q, 26)) mol.DeleteBond(b);
    } else if (zp == 26 && zq == 26) {
      if (HaveCommonNeighbour(p, q, 16)) mol.DeleteBond(b);
    } else if ((zp == 16 && zq == 26) || (zp == 26 && zq == 16)) {
      const ZQAtomBase* s = zp == 16 ? p : q;
      if (s->GetDegree() > 3 && SquaredLength(mol, b) > 14.2884) mol.DeleteBond(b);
    }
  }
}

}  // namespace

// The listed flag comes from bonds present before any pair is tested, which is why every record is
// built before a finder runs.
void ZQBondsFromCoordinates(ZQMolBase& mol, bool alternateLocationCheck) {
  // Atoms all at one point are no geometry: every pair would fit.
  if (mol.AtomCount() == 0 || ZQHasNullGeometry(mol)) return;
  // If allocation fails, the molecule gets no bonds from distance.
  std::unique_ptr<Record[]> records(new (std::nothrow) Record[mol.AtomCount()]);
  if (!records) return;
  unsigned m = 0;
  const ListedResidues listedResidues(mol);
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    const double radius = ZQCovalentRadiusByElement(a->GetAtomicNumber());
    // Elements without a covalent radius get 0 and take no part; the m bound keeps each write
    // inside the AtomCount entries.
    if (!(radius > 0.0) || m >= mol.AtomCount()) return;
    const bool listed = a->GetDegree() > 0;
    // A bondless atom of a residue whose file lists internal bonds stays without bonds.
    if (!listed && listedResidues.Holds(*a)) return;
    float p[3] = {0, 0, 0};
    mol.GetCoords(a, p);
    records[m++] = {a,  p[0], p[1], p[2], static_cast<float>(radius), 0, -1, listed,
                    listed && InStandardResidue(*a)};
  });
  PairFinder finder(mol, alternateLocationCheck);
  // 101 or more records use the spatial hash, 13 to 100 the z sweep and 2 to 12 all pairs; fewer
  // than two leave nothing to pair.
  if (m >= 101)
    SpatialHash(records.get(), m, finder);
  else if (m >= 13)
    ZSortedSweep(records.get(), m, finder);
  else if (m >= 2)
    AllPairs(records.get(), m, finder);
  // The records are released before the pruning steps, which read only the molecule.
  records.reset();
  RepairResidues(mol);
  PruneHydrogensAndHalogens(mol);
  PruneIronSulfur(mol);
}

}  // namespace ROVeza
