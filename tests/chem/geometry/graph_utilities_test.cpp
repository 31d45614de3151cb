/*
 * Tests the graph walks on molecules read from SMILES. It covers the atoms on either side of a
 * bond, with or without an atom predicate, and topological distances. It also covers shortest and
 * chain-only paths, keeping the largest fragment, and scrambling atom order without changing the
 * canonical isomeric SMILES. Helpers look atoms and bonds up by index and drain an atom iterator
 * into an index list, deleting it. A 100000-atom chain checks the walks at size, and a
 * parameterised case applies the same invariants to every molecule of two SMILES files.
 */
#include "chem/geometry/graph_utilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/ring_perception.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;

// Records a test failure but still returns the molecule when the SMILES does not parse.
std::unique_ptr<ZQDefaultMol> Read(const std::string& smiles) {
  auto mol = std::make_unique<ZQDefaultMol>();
  EXPECT_TRUE(ZQReadSmilesString(*mol, smiles)) << smiles;
  return mol;
}

// Linear scan for the atom whose index matches; nullptr when none does.
ZQAtomBase* Atom(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() == idx) return a.Target();
  return nullptr;
}

// Same linear scan over bonds.
ZQBondBase* Bond(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetIdx() == idx) return b.Target();
  return nullptr;
}

// The atom indices an iterator hands out, in its order (the iterator is
// taken over).
std::vector<unsigned> Indices(ZQSystem::ZQIterBase<ZQAtomBase>* iter) {
  std::vector<unsigned> out;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(iter); !a.AtEnd(); ++a) out.push_back(a->GetIdx());
  return out;
}

using V = std::vector<unsigned>;

// Atom predicate that matches oxygen. The tests below expect a side of a bond to count as
// predicate-free only when none of its atoms match.
class IsOxygen : public ZQAtomPredicate {
 public:
  bool operator()(const ZQAtomBase& atom) const override { return atom.IsElementO(); }
  IsOxygen* CreateCopy() const override { return new IsOxygen; }
};

TEST(GraphUtilitiesTest, SidesOfBonds) {
  auto butane = Read("CCCC");
  // Bond 1 of butane joins C1 and C2, so both sides hold two atoms, and the end side {2, 3} is
  // returned on this tie.
  EXPECT_EQ(Indices(ZQSmallerSideOfBond(Bond(*butane, 1))), (V{2, 3}));
  auto withH = Read("[H]CC");
  // Bond 0 joins the explicit H0 to C1, so the lone hydrogen is the smaller side.
  EXPECT_EQ(Indices(ZQSmallerSideOfBond(Bond(*withH, 0))), (V{0}));
  // Ring bond: every ring atom but a, with their substituents, not a's.
  auto ring = Read("C1(O)CCCCC1C");
  ZQPerceiveRingMembership(*ring);
  // Atom 0 carries the hydroxyl O1 and atom 7 is the methyl on ring atom 6, so only 0 and 1 are
  // left out.
  EXPECT_EQ(Indices(ZQAtomsBeyondBond(Atom(*ring, 0), Atom(*ring, 2))), (V{2, 3, 4, 5, 6, 7}));
  // Predicate-free sides of ethyl methyl ether's C-C bond: the end side
  // holds the oxygen, the begin side is the free one.
  auto ether = Read("CCOC");
  IsOxygen oxygen;
  EXPECT_EQ(Indices(ZQPredFreeSideOfBond(Bond(*ether, 0), oxygen)), (V{0}));
  EXPECT_EQ(Indices(ZQSmallerPredFreeSideOfBond(Bond(*ether, 0), oxygen)), (V{0}));
  auto both = Read("OCCO");
  // Bond 1 of OCCO is the C-C bond with oxygen on both sides, so neither form yields any atom.
  EXPECT_TRUE(Indices(ZQPredFreeSideOfBond(Bond(*both, 1), oxygen)).empty());
  EXPECT_TRUE(Indices(ZQSmallerPredFreeSideOfBond(Bond(*both, 1), oxygen)).empty());
  auto free = Read("CCCC");
  // Without oxygen, the predicate-free side of bond 0 is the end side {1, 2, 3}, while the smaller
  // form picks {0}.
  EXPECT_EQ(Indices(ZQPredFreeSideOfBond(Bond(*free, 0), oxygen)), (V{1, 2, 3}));
  EXPECT_EQ(Indices(ZQSmallerPredFreeSideOfBond(Bond(*free, 0), oxygen)), (V{0}));
  // Bond 1 splits two against two, and the smaller form again returns the end side.
  EXPECT_EQ(Indices(ZQSmallerPredFreeSideOfBond(Bond(*free, 1), oxygen)), (V{2, 3}));
}

TEST(GraphUtilitiesTest, DistancesAndPaths) {
  auto hexane = Read("CCCCCC");
  auto other = Read("CC");
  ZQAtomBase* a = Atom(*hexane, 0);
  ZQAtomBase* f = Atom(*hexane, 5);
  // Atoms in different molecules, or an atom with itself, give distance 0.
  EXPECT_EQ(ZQTopologicalDistance(a, Atom(*other, 0), 0), 0u);
  EXPECT_EQ(ZQTopologicalDistance(a, a, 0), 0u);
  // The third argument caps the search: 4 is below the true distance 5 and yields 0, while 0 lifts
  // the cap and 5 is just enough.
  EXPECT_EQ(ZQTopologicalDistance(a, f, 4), 0u);
  EXPECT_EQ(ZQTopologicalDistance(a, f, 0), 5u);
  EXPECT_EQ(ZQTopologicalDistance(a, f, 5), 5u);
  // A path from an atom to itself holds only that atom; other paths list both ends in walk order.
  EXPECT_EQ(Indices(ZQShortestPathAtoms(a, a)), (V{0}));
  EXPECT_EQ(Indices(ZQShortestPathAtoms(a, f)), (V{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Indices(ZQChainPathAtoms(a, f)), (V{0, 1, 2, 3, 4, 5}));
  auto split = Read("CC.CC");
  // Separate fragments give an empty path and distance 0.
  EXPECT_TRUE(Indices(ZQShortestPathAtoms(Atom(*split, 0), Atom(*split, 3))).empty());
  EXPECT_EQ(ZQTopologicalDistance(Atom(*split, 0), Atom(*split, 3), 0), 0u);
  auto ring = Read("CCC1CCC1CC");
  ZQPerceiveRingMembership(*ring);
  // In CCC1CCC1CC the ring is atoms 2 to 5. Chain paths use only bonds outside rings, so 2 to 4
  // and 0 to 7 are empty, while the shortest path from 0 to 7 crosses ring atoms 2 and 5.
  EXPECT_TRUE(Indices(ZQChainPathAtoms(Atom(*ring, 2), Atom(*ring, 4))).empty());
  EXPECT_TRUE(Indices(ZQChainPathAtoms(Atom(*ring, 0), Atom(*ring, 7))).empty());
  EXPECT_EQ(Indices(ZQShortestPathAtoms(Atom(*ring, 0), Atom(*ring, 7))), (V{0, 1, 2, 5, 6, 7}));
  EXPECT_EQ(Indices(ZQChainPathAtoms(Atom(*ring, 7), Atom(*ring, 5))), (V{7, 6, 5}));
  // A path copied keeps its atoms after the original is gone.
  ZQSystem::ZQIterBase<ZQAtomBase>* path = ZQShortestPathAtoms(a, f);
  ZQSystem::ZQIterBase<ZQAtomBase>* copy = path->CreateCopy();
  delete path;
  EXPECT_EQ(Indices(copy), (V{0, 1, 2, 3, 4, 5}));
}

TEST(GraphUtilitiesTest, LargestComponent) {
  auto salt = Read("C[N+](C)(C)CCCCCC.[Cl-]");
  // The cation C[N+](C)(C) plus six chain carbons holds ten atoms, so the chloride is dropped.
  EXPECT_TRUE(ZQKeepLargestComponent(*salt));
  EXPECT_EQ(salt->AtomCount(), 10u);
  auto tie = Read("CCO.OCC");
  EXPECT_TRUE(ZQKeepLargestComponent(*tie));
  // Two three-atom fragments tie, and atom 0 must still be a carbon, which fits keeping CCO rather
  // than OCC.
  EXPECT_EQ(tie->AtomCount(), 3u);
  EXPECT_TRUE(Atom(*tie, 0) != nullptr && Atom(*tie, 0)->IsElementC());
  auto whole = Read("CCO");
  // A molecule that is already a single fragment returns false, as does an empty one below.
  EXPECT_FALSE(ZQKeepLargestComponent(*whole));
  auto withH = Read("[H]C");
  EXPECT_TRUE(ZQKeepLargestComponent(*withH));
  EXPECT_EQ(withH->AtomCount(), 2u);
  ZQDefaultMol empty;
  EXPECT_FALSE(ZQKeepLargestComponent(empty));
}

TEST(GraphUtilitiesTest, ScrambleKeepsStereo) {
  // The cases cover a double-bond geometry, a tetrahedral centre, and both together. Five
  // scrambles in a row must each leave the canonical isomeric SMILES unchanged.
  for (const char* smiles : {"F/C=C/Cl", "N[C@@H](C)C(=O)O", "C[C@](F)(Cl)/C=C\\[C@H](O)C"}) {
    auto mol = Read(smiles);
    std::string before, after;
    ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(before, *mol));
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(ZQScrambleMolecule(*mol));
      ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(after, *mol));
      EXPECT_EQ(after, before) << smiles;
    }
  }
}

// Walks over long chains run on explicit stacks.
TEST(GraphUtilitiesTest, HundredThousandAtomChain) {
  const unsigned n = 100000;
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> atoms(n);
  for (unsigned i = 0; i < n; ++i) {
    atoms[i] = mol.NewAtom(6u);
    if (i > 0) mol.NewBond(atoms[i - 1], atoms[i], 1);
  }
  ZQPerceiveRingMembership(mol);
  // Cutting between atoms n/2 - 1 and n/2 leaves n/2 atoms beyond the bond.
  EXPECT_EQ(Indices(ZQAtomsBeyondBond(atoms[n / 2 - 1], atoms[n / 2])).size(), n / 2);
  const V path = Indices(ZQChainPathAtoms(atoms[0], atoms[n - 1]));
  ASSERT_EQ(path.size(), n);
  EXPECT_EQ(path.back(), atoms[n - 1]->GetIdx());
  // Limit 0 lets the search run the full n - 1 bonds.
  EXPECT_EQ(ZQTopologicalDistance(atoms[0], atoms[n - 1], 0), n - 1);
}

// Every molecule of two real sets: sides of every chain bond cover the
// fragment once, path lengths agree with distances and the largest fragment
// is kept; apart, a scramble keeps the canonical isomeric SMILES.
struct RealSet {
  const char* file;
  bool scramble;  // the scramble part, else the graph part
  int half;       // 0 every line, 1 or 2 the odd or even lines
};

class GraphUtilitiesRealTest : public testing::TestWithParam<RealSet> {};

TEST_P(GraphUtilitiesRealTest, EveryMolecule) {
  {
    const char* file = GetParam().file;
    const bool scramble = GetParam().scramble;
    std::istringstream lines(vk_test_support::ReadTestData(file));
    std::string line;
    unsigned read = 0, number = 0;
    const int half = GetParam().half;
    while (std::getline(lines, line)) {
      if (half != 0 && static_cast<int>(++number % 2) != half % 2) continue;
      // The SMILES is the text before the first tab or space. Blank and unparsable lines are
      // skipped without being counted in read.
      const std::string smiles = line.substr(0, line.find_first_of("\t "));
      ZQDefaultMol mol;
      if (smiles.empty() || !ZQReadSmilesString(mol, smiles)) continue;
      ++read;
      if (scramble) {
        std::string before, after;
        ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(before, mol));
        ZQScrambleMolecule(mol);
        ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(after, mol));
        EXPECT_EQ(after, before) << smiles;
        continue;
      }
      ZQPerceiveRingMembership(mol);
      // Fragment labels by flooding, and the heavy atoms of each.
      std::vector<unsigned> comp(mol.AtomIdxLimit(), 0);
      std::vector<unsigned> heavy(1, 0);
      for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
        if (comp[a->GetIdx()] != 0) continue;
        std::vector<unsigned char> marks(mol.AtomIdxLimit(), 0);
        // The start atom is marked before ZQMarkReachableAtoms flags what it reaches, and every
        // flagged atom then gets the newest label.
        marks[a->GetIdx()] = 1;
        ZQMarkReachableAtoms(a.Target(), marks.data());
        heavy.push_back(0);
        for (ZQSystem::ZQIterHolder<ZQAtomBase> m(mol.IterAtoms()); !m.AtEnd(); ++m)
          if (marks[m->GetIdx()] != 0) {
            comp[m->GetIdx()] = static_cast<unsigned>(heavy.size() - 1);
            if (!m->IsElementH()) ++heavy.back();
          }
      }
      for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
        // Ring bonds are skipped because both sides of a ring bond share ring atoms, as the ring
        // case above shows.
        if (b->IsInRing()) continue;
        const V one = Indices(ZQAtomsBeyondBond(b->GetBeginAtom(), b->GetEndAtom()));
        const V two = Indices(ZQAtomsBeyondBond(b->GetEndAtom(), b->GetBeginAtom()));
        std::vector<int> seen(mol.AtomIdxLimit(), 0);
        for (unsigned i : one) ++seen[i];
        for (unsigned i : two) ++seen[i];
        // For a chain bond the two sides together must hold each atom of the bond's fragment
        // exactly once and no atom of any other fragment.
        const unsigned id = comp[b->GetBeginAtom()->GetIdx()];
        bool once = true;
        for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
          once = once && seen[a->GetIdx()] == (comp[a->GetIdx()] == id ? 1 : 0);
        EXPECT_TRUE(once) << smiles;
      }
      ZQAtomBase* first = Atom(mol, 0);
      // Pairs of the first atom with every fourth atom and the last one keep
      // the test cheap under the sanitizers.
      for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
        // The last atom is picked by index + 1 == AtomCount.
        if (a->GetIdx() % 4 != 0 && a->GetIdx() + 1 != mol.AtomCount()) continue;
        const unsigned d = ZQTopologicalDistance(first, a.Target(), 0);
        const V path = Indices(ZQShortestPathAtoms(first, a.Target()));
        if (a.Target() == first) {
          if (path.size() != 1u) ADD_FAILURE() << smiles;
          continue;
        }
        const bool together = comp[a->GetIdx()] == comp[first->GetIdx()];
        // In the same fragment the distance is nonzero and the path has d + 1 atoms; across
        // fragments both the distance and the path length are zero.
        if ((d != 0) != together || path.size() != (together ? d + 1 : 0u))
          ADD_FAILURE() << smiles << " atom " << a->GetIdx();
      }
      // The kept fragment is the first with the most heavy atoms.
      unsigned best = 1;
      // heavy[0] is the placeholder, so the scan starts at fragment 1, and the strict > keeps the
      // earlier of tied fragments.
      for (unsigned i = 2; i < heavy.size(); ++i)
        if (heavy[i] > heavy[best]) best = i;
      std::vector<unsigned> kept;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
        kept.push_back(a->GetIdx());
      ZQKeepLargestComponent(mol);
      unsigned heavyLeft = 0;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
        if (!a->IsElementH()) ++heavyLeft;
      // Only heavy atoms are compared, so hydrogens that stay with the kept fragment do not affect
      // the check.
      EXPECT_EQ(heavyLeft, heavy[best]) << smiles;
    }
    // More than 2000 parsed molecules are required, so a missing or mostly unreadable file fails.
    EXPECT_GT(read, 2000u) << file;
  }
}

// The wehi10k graph part is split into odd and even halves across two instances, while its
// scramble part and both nci5k parts read every line.
INSTANTIATE_TEST_SUITE_P(Sets, GraphUtilitiesRealTest,
                         testing::Values(RealSet{"wehi10k.smi", false, 1},
                                         RealSet{"wehi10k.smi", false, 2},
                                         RealSet{"wehi10k.smi", true, 0},
                                         RealSet{"nci5k.smi", false, 0},
                                         RealSet{"nci5k.smi", true, 0}));

}  // namespace
