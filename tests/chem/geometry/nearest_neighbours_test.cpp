#include "chem/geometry/nearest_neighbours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <ostream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using ZQSystem::ZQIterBase;
using ZQSystem::ZQIterHolder;

// (indexed atom index, query atom index or -1) and squared distance. The two
// indices are packed into one sort key, which keeps the comparisons of large
// sets cheap in unoptimised test builds.
struct Pair {
  Pair(int a, int b, double d) : key(Key(a, b)), d2(d) {}
  Pair(std::pair<int, int> ab, double d) : Pair(ab.first, ab.second, d) {}
  static std::uint64_t Key(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a + 1)) << 32) |
           static_cast<std::uint32_t>(b + 1);
  }
  int First() const { return static_cast<int>(key >> 32) - 1; }
  int Second() const { return static_cast<int>(key & 0xffffffffu) - 1; }
  bool operator==(const Pair& other) const { return key == other.key && d2 == other.d2; }
  std::uint64_t key;
  double d2;
};
using Pairs = std::vector<Pair>;

void PrintTo(const Pair& p, std::ostream* os) {
  *os << "(" << p.First() << ", " << p.Second() << ": " << p.d2 << ")";
}

bool KeyLess(const Pair& x, const Pair& y) { return x.key < y.key; }

const unsigned kMethods[] = {0, 1, 2, 3};

std::vector<float> Coords(const ZQMolBase& mol) {
  std::vector<float> xyz(3 * mol.AtomIdxLimit());
  mol.GetCoords(xyz.data());
  return xyz;
}

std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  return atoms;
}

// The squared distance as the search forms it: float coordinates,
// differences and sums in double, x then y then z.
double Squared(const float* p, const float* q) {
  const double dx = static_cast<double>(p[0]) - q[0];
  const double dy = static_cast<double>(p[1]) - q[1];
  const double dz = static_cast<double>(p[2]) - q[2];
  return dx * dx + dy * dy + dz * dz;
}

int Idx(const ZQAtomBase* atom) { return atom ? static_cast<int>(atom->GetIdx()) : -1; }

// Every record of the iterator (which is taken over), sorted; a self pair as
// (lower index, higher index). Each pair must come once.
Pairs Collect(ZQIterBase<ZQNbrs>* iter, bool self) {
  Pairs pairs;
  EXPECT_NE(iter, nullptr);
  for (ZQIterHolder<ZQNbrs> r(iter); !r.AtEnd(); ++r) {
    int a = Idx(r->indexedAtom), b = Idx(r->queryAtom);
    if (self) {
      EXPECT_NE(a, b);
      if (a > b) std::swap(a, b);
    }
    pairs.emplace_back(a, b, r->squaredDistance);
  }
  std::sort(pairs.begin(), pairs.end(), KeyLess);
  for (std::size_t i = 1; i < pairs.size(); ++i)
    if (pairs[i].key == pairs[i - 1].key) ADD_FAILURE() << "a pair reported twice";
  return pairs;
}

// The double loop over every pair of atoms.
Pairs BruteSelf(const std::vector<ZQAtomBase*>& atoms, const float* xyz, double maxDist) {
  Pairs pairs;
  for (std::size_t i = 0; i < atoms.size(); ++i)
    for (std::size_t j = i + 1; j < atoms.size(); ++j) {
      int a = Idx(atoms[i]), b = Idx(atoms[j]);
      const double d2 = Squared(xyz + 3 * a, xyz + 3 * b);
      if (a > b) std::swap(a, b);
      if (d2 < maxDist * maxDist) pairs.emplace_back(a, b, d2);
    }
  std::sort(pairs.begin(), pairs.end(), KeyLess);
  return pairs;
}

// Indexed atoms near one position (query index -1 for a point).
Pairs BruteQuery(const std::vector<ZQAtomBase*>& atoms, const float* xyz, const float* point,
                 int queryIdx, double maxDist) {
  Pairs pairs;
  for (const ZQAtomBase* a : atoms) {
    const double d2 = Squared(xyz + 3 * Idx(a), point);
    if (d2 < maxDist * maxDist) pairs.emplace_back(Idx(a), queryIdx, d2);
  }
  std::sort(pairs.begin(), pairs.end(), KeyLess);
  return pairs;
}

// Every atom's neighbours among the atoms of the same molecule: the self
// pairs both ways round and each atom with itself (unless its position is
// not a number).
Pairs BruteMolQuery(const std::vector<ZQAtomBase*>& atoms, const float* xyz, double maxDist,
                    const Pairs& self) {
  Pairs pairs;
  pairs.reserve(2 * self.size() + atoms.size());
  for (const Pair& p : self) {
    pairs.push_back(p);
    pairs.emplace_back(p.Second(), p.First(), p.d2);
  }
  for (const ZQAtomBase* a : atoms) {
    const float* p = xyz + 3 * Idx(a);
    if (Squared(p, p) < maxDist * maxDist) pairs.emplace_back(Idx(a), Idx(a), 0.0);
  }
  std::sort(pairs.begin(), pairs.end(), KeyLess);
  return pairs;
}

enum Entry : unsigned { kSelf = 1, kQueries = 2, kBoth = 3 };

// Every method of the entry points asked for against the double loop.
void ExpectAllMethodsComplete(const ZQMolBase& mol, double maxDist, const std::string& what,
                              unsigned entries = kBoth) {
  const std::vector<float> xyz = Coords(mol);
  const std::vector<ZQAtomBase*> atoms = Atoms(mol);
  const Pairs self = BruteSelf(atoms, xyz.data(), maxDist);
  const Pairs query = entries & kQueries ? BruteMolQuery(atoms, xyz.data(), maxDist, self) : Pairs();
  for (unsigned method : kMethods) {
    if (entries & kSelf) {
      EXPECT_EQ(Collect(ZQGetSelfNbrs(mol, maxDist, method), true), self) << what << " method " << method;
    }
    if (!(entries & kQueries)) continue;
    const ZQNearestNbrs search(mol, maxDist, method);
    EXPECT_EQ(Collect(search.GetNbrs(mol), false), query) << what << " method " << method;
    // Single atoms and points: a few of them.
    for (std::size_t i = 0; i < atoms.size(); i += 1 + atoms.size() / 3) {
      const float* p = &xyz[3 * Idx(atoms[i])];
      EXPECT_EQ(Collect(search.GetNbrs(atoms[i]), false),
                BruteQuery(atoms, xyz.data(), p, Idx(atoms[i]), maxDist))
          << what << " method " << method;
      const float shifted[3] = {p[0] + 0.7f, p[1] - 1.1f, p[2] + 0.4f};
      EXPECT_EQ(Collect(search.GetNbrs(shifted[0], shifted[1], shifted[2]), false),
                BruteQuery(atoms, xyz.data(), shifted, -1, maxDist))
          << what << " method " << method;
    }
  }
}

ZQDefaultMol RandomMol(std::mt19937& rng, unsigned n, float extent) {
  std::uniform_real_distribution<float> u(-extent, extent);
  ZQDefaultMol mol;
  for (unsigned i = 0; i < n; ++i) {
    ZQAtomBase* a = mol.NewAtom(6);
    const float p[3] = {u(rng), u(rng), u(rng)};
    mol.SetCoords(a, p);
  }
  return mol;
}

ZQDefaultMol PointsMol(const std::vector<float>& xyz) {
  ZQDefaultMol mol;
  for (std::size_t i = 0; i < xyz.size(); i += 3) mol.SetCoords(mol.NewAtom(6), &xyz[i]);
  return mol;
}

TEST(NearestNbrsTest, EveryMethodAgreesAcrossTheSizeThresholds) {
  std::mt19937 rng(4113);
  // 12/13 and 100/101 atoms switch the automatic method.
  for (unsigned n : {1u, 2u, 12u, 13u, 100u, 101u, 400u}) {
    ZQDefaultMol mol = RandomMol(rng, n, 6.0f);
    ExpectAllMethodsComplete(mol, 2.5, "random " + std::to_string(n));
  }
  // A deleted atom takes no part.
  ZQDefaultMol mol = RandomMol(rng, 30, 3.0f);
  mol.DeleteAtom(Atoms(mol)[4]);
  ExpectAllMethodsComplete(mol, 2.0, "with a deleted atom");
}

TEST(NearestNbrsTest, StrictDistanceAndSelfPairs) {
  // Exactly at the distance is out; a step closer is in.
  ZQDefaultMol mol = PointsMol({0, 0, 0, 1.5f, 0, 0, 0, 0, -1.4999f});
  for (unsigned method : kMethods) {
    const double d2 = static_cast<double>(1.4999f) * static_cast<double>(1.4999f);
    EXPECT_EQ(Collect(ZQGetSelfNbrs(mol, 1.5, method), true), (Pairs{{{0, 2}, d2}})) << method;
    const ZQNearestNbrs search(mol, 1.5, method);
    // The atom itself at 0, and the close one.
    EXPECT_EQ(Collect(search.GetNbrs(Atoms(mol)[0]), false), (Pairs{{{0, 0}, 0.0}, {{2, 0}, d2}}))
        << method;
  }
}

TEST(NearestNbrsTest, CellsAroundZeroAndExtremeCoordinates) {
  // A grid straddling 0, where truncation toward zero doubles the cells.
  std::vector<float> grid;
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) grid.insert(grid.end(), {0.37f * i, -0.41f * j, 0.29f * (i - j)});
  ExpectAllMethodsComplete(PointsMol(grid), 0.6, "grid");
  // Coordinates far beyond any cell, infinities and NaN: no overflow, and the
  // two coincident far points still pair up.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> wild = {3e38f, 1e30f, -2e37f, 3e38f, 1e30f, -2e37f, -3e38f, 0, 0,
                             inf,   0,     0,      nan,   1,     1,      1,     nan, 1,
                             0,     0,     nan,    0.5f,  0,     0,      0.2f,  0.1f, 0};
  for (int k = 0; k < 120; ++k) wild.push_back(0.05f * k);  // enough atoms for the hash
  ExpectAllMethodsComplete(PointsMol(wild), 0.3, "wild");
  ExpectAllMethodsComplete(PointsMol(wild), 1e-30, "tiny distance");
}

TEST(NearestNbrsTest, NothingToSearch) {
  MessageCapture capture;
  const ZQDefaultMol empty;
  const ZQNearestNbrs none(empty, 4.5);
  EXPECT_EQ(capture.Take(), "Warning: No atoms in molecule passed to ZQNearestNbrs\n");
  ZQDefaultMol mol = PointsMol({0, 0, 0, 1, 0, 0});
  const ZQAtomBase* atom = Atoms(mol)[0];
  for (int query = 0; query < 3; ++query) {
    ZQIterHolder<ZQNbrs> iter(query == 0   ? none.GetNbrs(0, 0, 0)
                              : query == 1 ? none.GetNbrs(atom)
                                           : none.GetNbrs(mol));
    EXPECT_EQ(capture.Take(), "Warning: No ZQNbrs to return\n");
    ASSERT_NE(iter.Get(), nullptr);
    EXPECT_FALSE(iter.IsValid());
  }
  for (double bad : {0.0, -1.0, std::nan("")}) {
    const ZQNearestNbrs zero(mol, bad);
    EXPECT_EQ(capture.Take(), "Warning: maxdist passed to ZQNearestNbrs must be greater than 0.0\n");
    EXPECT_TRUE(Collect(ZQGetSelfNbrs(mol, bad, 0), true).empty());
  }
  EXPECT_TRUE(Collect(ZQGetSelfNbrs(PointsMol({0, 0, 0}), 4.5, 0), true).empty());
  EXPECT_EQ(capture.Take(), "");
}

TEST(NearestNbrsTest, CopiesOfResultsAndOtherForms) {
  ZQDefaultMol mol = PointsMol({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5});
  ZQIterHolder<ZQNbrs> pairs(ZQGetSelfNbrs(mol, 1.2, 1));
  ++pairs;
  ZQIterHolder<ZQNbrs> copy(pairs);  // same position, own records
  pairs.Reset();
  ASSERT_TRUE(copy.IsValid());
  EXPECT_EQ(Idx(copy->queryAtom), 2);
  ++copy;
  EXPECT_FALSE(copy.IsValid());
  // The double form and ZQGetNbrs of a second molecule.
  std::vector<double> xyz(3 * mol.AtomIdxLimit());
  mol.GetCoords(xyz.data());
  EXPECT_EQ(Collect(ZQGetSelfNbrs(mol, xyz.data(), 1.2, 2), true).size(), 2u);
  const ZQDefaultMol probe = PointsMol({5, 5, 4, 0.5f, 0.5f, 0});
  EXPECT_EQ(Collect(ZQGetNbrs(mol, probe, 1.2, 3), false),
            (Pairs{{{0, 1}, 0.5}, {{1, 1}, 0.5}, {{2, 1}, 0.5}, {{3, 0}, 1.0}}));
  // Later coordinate changes are not seen.
  const ZQNearestNbrs search(mol, 1.2, 1);
  const float far[3] = {50, 50, 50};
  mol.SetCoords(Atoms(mol)[1], far);
  EXPECT_EQ(Collect(search.GetNbrs(0, 0, 0), false).size(), 3u);
}

// The atom coordinates of the real ligands and of a protein; the self pairs
// and the queries in tests of their own.
class RealNbrsTest : public testing::TestWithParam<std::tuple<const char*, Entry>> {};

TEST_P(RealNbrsTest, EveryMethodMatchesTheDoubleLoopAt4_5) {
  const auto [file, entries] = GetParam();
  zqmolistream in;
  ASSERT_TRUE(in.open(vk_test_support::TestDataPath(file)));
  ZQDefaultMol mol;
  unsigned read = 0, atoms = 0;
  while (ZQStreamReadMol(in, mol)) {
    ++read;
    atoms += mol.AtomCount();
    ExpectAllMethodsComplete(mol, 4.5, std::string(file) + " " + std::to_string(read), entries);
    if (HasFailure()) break;
  }
  EXPECT_GT(read, 0u);
  EXPECT_GT(atoms, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Files, RealNbrsTest,
                         testing::Combine(testing::Values("sdf/rdkit-data/egfr.sdf",
                                                          "sdf/rdkit-data/cdk2.sdf",
                                                          "sdf/rdkit-data/bzr.sdf",
                                                          "other-formats/aurka_protein_2c6e.pdb"),
                                          testing::Values(kSelf, kQueries)));

}  // namespace
