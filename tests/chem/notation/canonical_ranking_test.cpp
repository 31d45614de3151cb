#include "chem/notation/canonical_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"

namespace {

using namespace ROVeza;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;
using Key = ZQSmilesWriteContext::Key;

void ReadPerceived(ZQMolBase& mol, const char* smiles) {
  ASSERT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 6, false);
}

std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> list;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) list.push_back(a.Target());
  return list;
}

std::vector<ZQAtomBase*> Nbrs(const ZQAtomBase* a) {
  std::vector<ZQAtomBase*> list;
  for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) list.push_back(n.Target());
  return list;
}

// Class ids of the atoms in molecule order after the ranking of the writer
// (hydrogens folded, options as given, ties kept).
std::vector<int> Classes(const char* smiles, unsigned options, Key first = Key::Atoms) {
  ZQDefaultMol mol;
  ReadPerceived(mol, smiles);
  ZQSmilesWriteContext ctx(mol, options);
  ctx.FoldHydrogens((options & 1) != 0, false, false);
  ctx.FillOrder(true);
  if (first == Key::AtomsWithIsotopes)
    ctx.RankAtomsWithIsotopes();
  else if (first == Key::Topology)
    ctx.RankAtomsByTopology();
  else
    ctx.ComputeCanonicalRanks(options);
  std::vector<int> ids;
  for (ZQAtomBase* a : Atoms(mol)) ids.push_back(ctx.atoms[a->GetIdx()].classId);
  return ids;
}

TEST(CanonicalRanking, AtomKeys) {
  // Methyl carbons tie, the middle carbon ranks after them.
  EXPECT_EQ(Classes("CCC", 0x40), (std::vector<int>{0, 2, 0}));
  // Isotopes split only with the isotope key.
  EXPECT_EQ(Classes("[13CH3]CC", 0x40), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(Classes("[13CH3]CC", 0x41), (std::vector<int>{1, 2, 0}));
  // More hydrogens first; negative charge before positive.
  EXPECT_EQ(Classes("[CH4].[CH3-].[CH3+]", 0x40), (std::vector<int>{0, 1, 2}));
  // Map numbers of dummy atoms are a key only with 0x4 (or options 0).
  EXPECT_EQ(Classes("[*:2]C.[*:1]C", 0x40), (std::vector<int>{0, 2, 0, 2}));
  EXPECT_EQ(Classes("[*:2]C.[*:1]C", 0x44), (std::vector<int>{1, 3, 0, 2}));
  EXPECT_EQ(Classes("[CH3:2]C.[CH3:1]C", 0x44), (std::vector<int>{0, 0, 0, 0}));
  // Values too large for the one-word key order as small ones do.
  EXPECT_EQ(Classes("[*:300]C.[*:299]C", 0x44), Classes("[*:2]C.[*:1]C", 0x44));
  EXPECT_EQ(Classes("[*:256]C.[*:2]C", 0x44), Classes("[*:2]C.[*:1]C", 0x44));
  EXPECT_EQ(Classes("[5000CH3]CC", 0x41), Classes("[13CH3]CC", 0x41));
  EXPECT_EQ(Classes("[CH3+17]C.[CH3-17]C", 0x40), Classes("[CH3+]C.[CH3-]C", 0x40));
  EXPECT_EQ(Classes("[CH3+17]C.[CH3-]C", 0x40), Classes("[CH3+]C.[CH3-]C", 0x40));
  // Written degree comes before ring membership; ring atoms of equal degree
  // rank before chain atoms.
  EXPECT_EQ(Classes("C1CC1C", 0x40)[3], 0);
  EXPECT_EQ(Classes("C1CC1CC", 0x40), (std::vector<int>{1, 1, 4, 3, 0}));
}

TEST(CanonicalRanking, NeighbourWeightsAndRingProfiles) {
  // The carbonyl oxygen (double bond) and the hydroxy oxygen differ by
  // hydrogens; the two ends of but-1-ene differ by the heavier bond.
  const std::vector<int> butene = Classes("C=CCC", 0x40);
  EXPECT_NE(butene[0], butene[3]);
  // Spiro and fused atoms of equal degree are told apart by ring profiles.
  const std::vector<int> rings = Classes("C1CCC2(CC1)CCC2", 0x40);
  EXPECT_NE(rings[0], rings[6]);
  // Topology ranking ignores hydrogens and charges.
  EXPECT_EQ(Classes("[O-]C(=O)CC(=O)O", 0, Key::Topology)[0], Classes("[O-]C(=O)CC(=O)O", 0, Key::Topology)[6]);
}

TEST(CanonicalRanking, StereoAmbiguity) {
  auto ranks = [](const char* smiles) {
    ZQDefaultMol mol;
    ReadPerceived(mol, smiles);
    ZQSmilesWriteContext ctx(mol, 0x59);
    ctx.FoldHydrogens(true, true, true);
    ctx.FillOrder(true);
    return ctx.ComputeCanonicalRanks(0x59);
  };
  EXPECT_TRUE(ranks("C/C=C/CC"));
  // E,E: two stereo double bonds join the same two classes; E,Z are told
  // apart by the bond stereo key.
  EXPECT_FALSE(ranks("C/C=C/C=C/C"));
  EXPECT_TRUE(ranks("C/C=C/C=C\\C"));
  EXPECT_TRUE(ranks("C[C@H](N)O"));
  // A centre with two neighbours of one class.
  EXPECT_FALSE(ranks("C[C@H](C)O"));
  // meso: the two centres are split by the atom stereo key.
  EXPECT_TRUE(ranks("C[C@H](O)[C@@H](C)O"));
}

TEST(CanonicalRanking, BreakTiesSplitsTheLastOfTheFirstClass) {
  ZQDefaultMol mol;
  ReadPerceived(mol, "CCC");
  ZQSmilesWriteContext ctx(mol, 0x40);
  ctx.FoldHydrogens(false, false, false);
  ctx.FillOrder(true);
  ctx.RankAtoms();
  ctx.BreakTies(Key::Neighbours);
  // Methyl 2 is the last member of the first class: it ranks after methyl 0.
  std::vector<int> ids;
  for (ZQAtomBase* a : Atoms(mol)) ids.push_back(ctx.atoms[a->GetIdx()].classId);
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 1}));
  for (std::uint32_t a : ctx.order) EXPECT_EQ(ctx.atoms[a].classSize, 1u);
}

TEST(CanonicalRanking, SymmetryClasses) {
  ZQDefaultMol propane;
  ReadPerceived(propane, "[H]C([H])([H])CC");
  EXPECT_TRUE(ZQAssignSymmetryClasses(propane, false, false));
  std::vector<unsigned> classes;
  for (ZQAtomBase* a : Atoms(propane))
    if (a->GetAtomicNumber() != 1) classes.push_back(a->GetSymmetryClass());
  EXPECT_EQ(classes, (std::vector<unsigned>{1, 3, 1}));
  ZQDefaultMol empty;
  EXPECT_FALSE(ZQAssignSymmetryClasses(empty, false, false));
  ZQDefaultMol iso;
  ReadPerceived(iso, "[13CH3]CC");
  ZQAssignSymmetryClasses(iso, false, false);
  EXPECT_NE(Atoms(iso)[0]->GetSymmetryClass(), Atoms(iso)[2]->GetSymmetryClass());
  ZQAssignSymmetryClasses(iso, false, true);
  EXPECT_EQ(Atoms(iso)[0]->GetSymmetryClass(), Atoms(iso)[2]->GetSymmetryClass());
}

// Rings the neighbour refinement cannot tell apart: symmetric strings and
// chains of rings, whose ring profiles are equal by symmetry, and molecules
// whose atoms look alike bond by bond but sit in rings of other sizes. The
// canonical SMILES must not depend on the order the atoms were read in, and
// atoms of rings of different sizes must end in different classes.
TEST(CanonicalRanking, RingProfilesUnderSymmetry) {
  const char* inputs[] = {
      "C1CC1C1CC1C1CC1C1CC1C1CC1",        "C1OC1C1OC1C1OC1C1OC1",
      "c1ccc(cc1)c1ccc(cc1)c1ccccc1",     "C1CC12CC2C1CC12CC2",
      "C1CC1C(C1CC1C1CC1)C1CC1C1CC1",     "C1CCCCC1.C1CC1.C1CC1",
      "C1CC2CC1C2.C1CCC1C1CC1",           "C1CC1C1CCC1C1CC1",
      "C1CC1CC1CC1CC1CC1",                "C12C3C1C23.C1CC1C1CC1",
  };
  for (const char* smiles : inputs) {
    ZQDefaultMol mol;
    ReadPerceived(mol, smiles);
    std::string expected;
    ASSERT_TRUE(ZQWriteSmilesString(expected, mol, 0x40)) << smiles;
    std::vector<ZQAtomBase*> atoms = Atoms(mol);
    // Reversed, then rotated by a third: each a new atom order.
    for (int turn = 0; turn < 2; ++turn) {
      if (turn == 0)
        std::reverse(atoms.begin(), atoms.end());
      else
        std::rotate(atoms.begin(), atoms.begin() + static_cast<std::ptrdiff_t>(atoms.size() / 3), atoms.end());
      mol.OrderAtoms(atoms);
      std::string text;
      ASSERT_TRUE(ZQWriteSmilesString(text, mol, 0x40)) << smiles;
      EXPECT_EQ(text, expected) << smiles << " turn " << turn;
    }
  }
  // Six-ring and three-ring atoms: alike to every neighbour key.
  const std::vector<int> ids = Classes("C1CCCCC1.C1CC1.C1CC1", 0x40);
  EXPECT_EQ(ids[0], ids[5]);
  EXPECT_EQ(ids[6], ids[11]);
  EXPECT_NE(ids[0], ids[6]);
  // Rings of five, seven, seven and six atoms: the class of all their atoms
  // reversed pairs atoms of rings of different sizes, no symmetry, so the
  // profiles must still be compared: the two seven-rings share one class,
  // the six-ring has another, and the rings are written smallest first.
  const char* rings = "C1CCCC1.C1CCCCCC1.C1CCCCCC1.C1CCCCC1";
  const std::vector<int> sizes = Classes(rings, 0x40);
  EXPECT_EQ(sizes[5], sizes[12]);
  EXPECT_NE(sizes[5], sizes[19]);
  ZQDefaultMol mol;
  ReadPerceived(mol, rings);
  std::string text;
  ASSERT_TRUE(ZQWriteSmilesString(text, mol, 0x40));
  EXPECT_EQ(text, "C1CCCC1.C1CCCCC1.C1CCCCCC1.C1CCCCCC1");
  // The two ends of a string of cyclopropanes share their classes.
  const std::vector<int> string = Classes("C1CC1C1CC1C1CC1C1CC1", 0x40);
  EXPECT_EQ(string[0], string[11]);
  EXPECT_EQ(string[2], string[9]);
}

TEST(CanonicalRanking, SortingKeepsStereoAndIsCanonical) {
  const char* inputs[] = {"O[C@@H](N)C/C=C/C", "C/C=C/C[C@H](O)N", "N[C@H](O)C/C=C/C"};
  std::string firstAtoms;
  for (const char* smiles : inputs) {
    ZQDefaultMol mol;
    ReadPerceived(mol, smiles);
    std::string before;
    ZQWriteSmilesString(before, mol, 0x59);
    // Stereo values of every centre and double bond for fixed neighbour and
    // reference lists.
    struct AtomValue {
      ZQAtomBase* atom;
      std::vector<ZQAtomBase*> nbrs;
      unsigned value;
    };
    std::vector<AtomValue> values;
    for (ZQAtomBase* a : Atoms(mol))
      if (a->HasStereoSpecified(ZQTagAtomStereo)) values.push_back({a, Nbrs(a), a->GetStereo(Nbrs(a), ZQTagAtomStereo)});
    ZQBondBase* dbl = nullptr;
    for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
      if (b->GetOrder() == 2) dbl = b.Target();
    ASSERT_NE(dbl, nullptr);
    ZQAtomBase* r1 = nullptr;
    ZQAtomBase* r2 = nullptr;
    for (ZQAtomBase* n : Nbrs(dbl->GetBeginAtom()))
      if (n != dbl->GetEndAtom()) r1 = n;
    for (ZQAtomBase* n : Nbrs(dbl->GetEndAtom()))
      if (n != dbl->GetBeginAtom()) r2 = n;
    const unsigned bondValue = dbl->GetStereo({r1, r2}, ZQTagBondStereo);
    ASSERT_NE(bondValue, 0u);

    ZQSortAtomsCanonically(mol);
    ZQSortBondsCanonically(mol);
    for (const AtomValue& v : values) EXPECT_EQ(v.atom->GetStereo(v.nbrs, ZQTagAtomStereo), v.value) << smiles;
    EXPECT_EQ(dbl->GetStereo({r1, r2}, ZQTagBondStereo), bondValue) << smiles;
    std::string after;
    ZQWriteSmilesString(after, mol, 0x59);
    EXPECT_EQ(after, before) << smiles;
    // The canonical atom order is the same for every input order.
    std::string order;
    for (ZQAtomBase* a : Atoms(mol)) order += std::to_string(a->GetAtomicNumber()) + " ";
    if (firstAtoms.empty()) firstAtoms = order;
    EXPECT_EQ(order, firstAtoms) << smiles;
    // Bonds follow the atom order.
    unsigned last = 0;
    for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
      unsigned lo = 0, hi = 0, pos = 0;
      for (ZQAtomBase* a : Atoms(mol)) {
        ++pos;
        if (a == b->GetBeginAtom() || a == b->GetEndAtom()) (lo == 0 ? lo : hi) = pos;
      }
      EXPECT_GE(lo * 1000 + hi, last);
      last = lo * 1000 + hi;
    }
    // So does each atom's bond list.
    std::map<const ZQAtomBase*, unsigned> place;
    for (ZQAtomBase* a : Atoms(mol)) place.emplace(a, static_cast<unsigned>(place.size()));
    for (ZQAtomBase* a : Atoms(mol)) {
      const std::vector<ZQAtomBase*> nbrs = Nbrs(a);
      for (std::size_t i = 1; i < nbrs.size(); ++i) EXPECT_LT(place[nbrs[i - 1]], place[nbrs[i]]) << smiles;
    }
  }
  ZQDefaultMol one;
  ReadPerceived(one, "C");
  ZQSortAtomsCanonically(one);
  ZQSortBondsCanonically(one);
  EXPECT_EQ(one.AtomCount(), 1u);
}

// Ranks the molecule as the canonical writer does (hydrogens folded) and
// checks the classes it leaves: each a stretch of the order array whose
// members carry the position of its head as class id, the head its size and
// the others 0, and the members of each class in the molecule's atom order,
// the order that decides among tied atoms.
void ExpectWellFormedClasses(const ZQSmilesWriteContext& ctx, const ZQMolBase& mol, const std::string& what) {
  std::map<std::uint32_t, std::size_t> listed;
  for (ZQAtomBase* a : Atoms(mol)) listed.emplace(a->GetIdx(), listed.size());
  const std::vector<std::uint32_t>& order = ctx.order;
  std::size_t p = 0;
  while (p < order.size()) {
    const std::uint32_t size = ctx.atoms[order[p]].classSize;
    ASSERT_GE(size, 1u) << what << " position " << p;
    ASSERT_LE(p + size, order.size()) << what;
    for (std::size_t i = p; i < p + size; ++i) {
      EXPECT_EQ(ctx.atoms[order[i]].classId, static_cast<int>(p)) << what << " position " << i;
      if (i > p) {
        EXPECT_EQ(ctx.atoms[order[i]].classSize, 0u) << what << " position " << i;
        EXPECT_LT(listed[order[i - 1]], listed[order[i]]) << what << " position " << i;
      }
    }
    p += size;
  }
}

std::vector<ZQAtomBase*> Shuffled(const ZQMolBase& mol, unsigned seed) {
  std::vector<ZQAtomBase*> atoms = Atoms(mol);
  std::mt19937 random(seed);
  std::shuffle(atoms.begin(), atoms.end(), random);
  return atoms;
}

// Long chains are split a few atoms at a time from their ends inward; in a
// shuffled atom order the atoms that leave the large class stand anywhere in
// it. The classes must still pair the atoms at equal distance from the two
// ends, and no others, and keep each class in atom order. The methyls of a
// chain of quaternary carbons end in classes of four; the propyls on a ring
// of six atoms and on thirty rings of three are told apart only once the
// ring profiles split the rings, the last step of the ranking, and only a
// few atoms leave each large class of propyl carbons.
TEST(CanonicalRanking, LongChainsInAnyAtomOrder) {
  std::string methyls = "C";
  for (int i = 0; i < 60; ++i) methyls += "C(C)(C)";
  const std::string six = "C1(CCC)C(CCC)C(CCC)C(CCC)C(CCC)C1CCC", three = "C1(CCC)C(CCC)C1CCC";
  std::string onRings = six;
  for (int i = 0; i < 30; ++i) onRings += "." + three;
  const std::string chains[] = {std::string(301, 'C'), std::string(300, 'C'), "O" + std::string(250, 'C') + "O",
                                methyls + "C", onRings};
  for (const std::string& smiles : chains) {
    const bool plainChain = smiles.find_first_of("(1") == std::string::npos;
    for (unsigned seed = 0; seed < 3; ++seed) {
      ZQDefaultMol mol;
      ReadPerceived(mol, smiles.c_str());
      // Atom index -> place along the chain, read before the shuffle.
      std::map<std::uint32_t, std::size_t> place;
      for (ZQAtomBase* a : Atoms(mol)) place.emplace(a->GetIdx(), place.size());
      if (seed != 0) mol.OrderAtoms(Shuffled(mol, seed));
      ZQSmilesWriteContext ctx(mol, 0x40);
      ctx.FoldHydrogens(false, false, false);
      ctx.FillOrder(true);
      ctx.ComputeCanonicalRanks(0x40);
      const std::string what = smiles.substr(0, 3) + " length " + std::to_string(smiles.size()) + " seed " +
                               std::to_string(seed);
      ExpectWellFormedClasses(ctx, mol, what);
      if (plainChain) {
        const std::size_t n = smiles.size();
        std::map<int, std::vector<std::size_t>> members;
        for (ZQAtomBase* a : Atoms(mol)) members[ctx.atoms[a->GetIdx()].classId].push_back(place[a->GetIdx()]);
        EXPECT_EQ(members.size(), (n + 1) / 2) << what;
        for (auto& [id, places] : members) {
          std::sort(places.begin(), places.end());
          EXPECT_EQ(places.front(), n - 1 - places.back()) << what << " class " << id;
        }
      }
      ctx.BreakTies(Key::Neighbours);
      ExpectWellFormedClasses(ctx, mol, what + " ties broken");
      for (std::uint32_t a : ctx.order) EXPECT_EQ(ctx.atoms[a].classSize, 1u) << what;
    }
  }
}

// The canonical SMILES of large molecules whose refinement takes many small
// steps (chains, strings of rings, branched chains, a large ring, a polyene)
// does not depend on the order the atoms were read in.
TEST(CanonicalRanking, LargeMoleculesCanonicalInAnyAtomOrder) {
  std::string ringString, branched, ether, sixRings;
  for (int i = 0; i < 60; ++i) ringString += "C1CC1";
  for (int i = 0; i < 80; ++i) branched += i % 3 == 1 ? "C(C)" : "C";
  for (int i = 0; i < 100; ++i) ether += "CCO";
  for (int i = 0; i < 30; ++i) sixRings += "C1CCC(CC1)";
  const std::string inputs[] = {
      std::string(400, 'C'), ringString, branched, ether, sixRings + "C",
      "C1" + std::string(300, 'C') + "C1", "C" + [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += "=CC";
        return s;
      }() + "=C",
  };
  for (const std::string& smiles : inputs) {
    ZQDefaultMol mol;
    ReadPerceived(mol, smiles.c_str());
    std::string expected;
    ASSERT_TRUE(ZQWriteSmilesString(expected, mol, 0x40)) << smiles;
    for (unsigned seed = 1; seed <= 3; ++seed) {
      mol.OrderAtoms(Shuffled(mol, seed));
      std::string text;
      ASSERT_TRUE(ZQWriteSmilesString(text, mol, 0x40)) << smiles;
      EXPECT_EQ(text, expected) << smiles.substr(0, 40) << " seed " << seed;
    }
  }
}

}  // namespace
