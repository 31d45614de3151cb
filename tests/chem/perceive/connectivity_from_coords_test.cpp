#include "chem/perceive/connectivity_from_coords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/residue_seam.h"

namespace {

using namespace ROVeza;

using Point = std::array<float, 3>;

ZQAtomBase* Add(ZQMolBase& mol, unsigned z, Point p) {
  ZQAtomBase* a = mol.NewAtom(z);
  mol.SetCoords(a, p.data());
  return a;
}

ZQAtomBase* AddIn(ZQMolBase& mol, unsigned z, Point p, const char* residue, int number,
                  char altLoc = ' ', int segment = 0) {
  ZQAtomBase* a = Add(mol, z, p);
  ZQResidue r;
  r.name = residue;
  r.residueNumber = number;
  r.alternateLocation = altLoc;
  r.fragmentNumber = segment;
  EXPECT_TRUE(a->SetData(ZQTagResidue, r));
  return a;
}

// The bonds as sorted pairs of atom indices.
std::vector<std::pair<unsigned, unsigned>> BondSet(const ZQMolBase& mol) {
  std::vector<std::pair<unsigned, unsigned>> out;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    unsigned i = b->GetBeginIdx(), j = b->GetEndIdx();
    out.emplace_back(std::min(i, j), std::max(i, j));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ConnectivityTest, DistanceLimits) {
  struct Case {
    unsigned z1, z2;
    float distance;
    bool bonded;
  } cases[] = {
      {6, 6, 1.54f, true},  {6, 6, 1.80f, true},  {6, 6, 1.85f, false}, {6, 6, 0.39f, false},
      {6, 1, 1.09f, true},  {2, 2, 1.0f, false},  {18, 6, 1.5f, false}, {0, 6, 1.2f, false},
  };
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    Add(mol, c.z1, {0, 0, 0});
    Add(mol, c.z2, {0, c.distance, 0});
    ZQBondsFromCoordinates(mol, true);
    EXPECT_EQ(mol.BondCount(), c.bonded ? 1u : 0u) << c.z1 << "-" << c.z2 << " " << c.distance;
    if (c.bonded) {
      ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds());
      EXPECT_EQ(b->GetOrder(), 1u);
    }
  }
}

// Carbons on a grid of spacing 1.5 A around the origin (slightly jittered):
// bonded to their grid neighbours only (diagonals are 2.1 A apart).
void Grid(ZQMolBase& mol, int nx, int ny, int nz) {
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k) {
        const float jitter = 0.03f * static_cast<float>((i * 7 + j * 3 + k * 5) % 5 - 2);
        Add(mol, 6, {-3.0f + 1.5f * i + jitter, -2.9f + 1.5f * j, -4.4f + 1.5f * k - jitter});
      }
}

unsigned GridBonds(int nx, int ny, int nz) {
  return 3 * nx * ny * nz - (ny * nz + nx * nz + nx * ny);
}

TEST(ConnectivityTest, EveryPairMethodFindsTheSameBonds) {
  // 12 atoms (all pairs), 12 plus a distant atom (sweep), 100 atoms
  // (sweep), 100 plus a distant atom (hash).
  struct Case {
    int nx, ny, nz;
  } cases[] = {{3, 2, 2}, {5, 5, 4}};
  for (const Case& c : cases) {
    ZQDefaultMol plain, extra;
    Grid(plain, c.nx, c.ny, c.nz);
    Grid(extra, c.nx, c.ny, c.nz);
    Add(extra, 6, {50, 50, 50});
    ZQBondsFromCoordinates(plain, true);
    ZQBondsFromCoordinates(extra, true);
    EXPECT_EQ(plain.BondCount(), GridBonds(c.nx, c.ny, c.nz));
    EXPECT_EQ(BondSet(plain), BondSet(extra));
  }
}

// Atoms that have bonds when the call starts had them listed by their file:
// two such atoms within bonding distance stay unbonded, while an atom
// without listed bonds still bonds to them. The same with every pair
// method (4 atoms, and with distant grids of 12 and 100 atoms beside).
TEST(ConnectivityTest, AtomsWithListedBondsGetNoBondsBetweenThem) {
  for (int grid : {0, 12, 100}) {
    ZQDefaultMol mol;
    ZQAtomBase* a = Add(mol, 6, {0, 0, 0});
    ZQAtomBase* b = Add(mol, 6, {1.5f, 0, 0});
    ZQAtomBase* c = Add(mol, 6, {1.5f, 1.2f, 0});  // 1.2 A from b
    ZQAtomBase* d = Add(mol, 6, {3.0f, 1.2f, 0});
    ZQAtomBase* loose = Add(mol, 6, {0, 1.5f, 0});  // 1.5 A from a, 2.12 A from b
    mol.NewBond(a, b, 1);
    mol.NewBond(c, d, 1);
    if (grid == 12) Grid(mol, 3, 2, 2);
    if (grid == 100) Grid(mol, 5, 5, 4);
    if (grid) {  // the grid moved far away from the five atoms
      for (ZQSystem::ZQIterHolder<ZQAtomBase> g(mol.IterAtoms()); !g.AtEnd(); ++g) {
        if (g->GetIdx() < 5) continue;
        float p[3];
        mol.GetCoords(g.Target(), p);
        p[0] += 40.0f;
        mol.SetCoords(g.Target(), p);
      }
    }
    ZQBondsFromCoordinates(mol, true);
    EXPECT_FALSE(b->HasNeighbour(c)) << grid;
    EXPECT_TRUE(a->HasNeighbour(loose)) << grid;
    EXPECT_TRUE(c->HasNeighbour(loose)) << grid;  // 1.5 A
    EXPECT_EQ(loose->GetDegree(), 2u) << grid;
    if (grid) EXPECT_EQ(mol.BondCount(), 4u + GridBonds(grid == 12 ? 3 : 5, grid == 12 ? 2 : 5, grid == 12 ? 2 : 4));
  }
}

// A residue whose file lists bonds between its own atoms has its bonds
// listed: an atom of it without one (a salt's counter-ion) gets no bond by
// distance, to its own residue or another. An atom of a residue whose file
// lists no bond inside it, or of a standard amino acid (whose inner bonds
// such files leave out), still bonds by distance.
TEST(ConnectivityTest, AtomsOfAListedResidueWithoutListedBondsStayUnbonded) {
  // The residue codes of the formats layer, as far as this test needs them.
  ZQResidueServices services;
  services.residueNameCode = [](const char* name, size_t length) {
    return length >= 3 && std::string(name, 3) == "ALA" ? 1u : 0u;
  };
  services.oneLetterCode = [](unsigned code) { return code == 1 ? 'A' : '\0'; };
  ZQSetResidueServices(services);
  ZQDefaultMol mol;
  ZQAtomBase* c = AddIn(mol, 6, {0, 0, 0}, "LIG", 1);
  ZQAtomBase* o = AddIn(mol, 8, {1.25f, 0, 0}, "LIG", 1);
  ZQAtomBase* ion = AddIn(mol, 11, {2.0f, 1.2f, 0}, "LIG", 1);   // 1.41 A from o
  ZQAtomBase* other = AddIn(mol, 6, {-1.5f, 0, 0}, "LIG", 2);    // no bond listed inside LIG 2
  ZQAtomBase* ca = AddIn(mol, 6, {0, 10, 0}, "ALA", 3);
  ZQAtomBase* cb = AddIn(mol, 6, {1.53f, 10, 0}, "ALA", 3);
  ZQAtomBase* n = AddIn(mol, 7, {-1.45f, 10, 0}, "ALA", 3);
  mol.NewBond(c, o, 1);
  mol.NewBond(ca, cb, 1);
  ZQBondsFromCoordinates(mol, true);
  EXPECT_EQ(ion->GetDegree(), 0u);
  EXPECT_TRUE(other->HasNeighbour(c));
  EXPECT_TRUE(n->HasNeighbour(ca));
  EXPECT_EQ(mol.BondCount(), 4u);
  ZQSetResidueServices(ZQResidueServices{});
}

TEST(ConnectivityTest, UnboundedCoordinatesNeverBond) {
  ZQDefaultMol mol;
  Grid(mol, 5, 5, 4);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ZQAtomBase* huge = Add(mol, 6, {1e30f, -1e30f, 3e38f});
  ZQAtomBase* huge2 = Add(mol, 6, {1e30f, -1e30f, 3e38f});
  ZQAtomBase* infinite = Add(mol, 6, {inf, 0, -inf});
  ZQAtomBase* notANumber = Add(mol, 6, {nan, 0.0f, 0.0f});
  ZQBondsFromCoordinates(mol, true);
  EXPECT_EQ(mol.BondCount(), GridBonds(5, 5, 4));
  EXPECT_EQ(huge->GetDegree(), 0u);  // coinciding: closer than 0.4 A
  EXPECT_EQ(huge2->GetDegree(), 0u);
  EXPECT_EQ(infinite->GetDegree(), 0u);
  EXPECT_EQ(notANumber->GetDegree(), 0u);
  // The same few atoms with the all-pairs method.
  ZQDefaultMol few;
  Add(few, 6, {0, 0, 0});
  Add(few, 6, {nan, 0, 0});
  Add(few, 6, {0, nan, 1.0f});
  ZQBondsFromCoordinates(few, true);
  EXPECT_EQ(few.BondCount(), 0u);
}

TEST(ConnectivityTest, ResiduesSegmentsAndAlternateLocations) {
  ZQDefaultMol mol;
  // A peptide bond between two residues of one segment.
  AddIn(mol, 6, {0, 0, 0}, "ALA", 1);
  AddIn(mol, 7, {1.33f, 0, 0}, "GLY", 2);
  // Water and sulfate next to a residue, a metal of another residue, a
  // residue of another segment.
  AddIn(mol, 8, {0, 5, 0}, "LYS", 3);
  AddIn(mol, 8, {1.4f, 5, 0}, "HOH", 4);
  AddIn(mol, 6, {0, 10, 0}, "LYS", 5);
  AddIn(mol, 16, {1.6f, 10, 0}, "SO4", 6);
  AddIn(mol, 7, {0, 15, 0}, "HIS", 7);
  AddIn(mol, 30, {1.9f, 15, 0}, " ZN", 8);
  AddIn(mol, 6, {0, 20, 0}, "ALA", 9, ' ', 0);
  AddIn(mol, 6, {1.5f, 20, 0}, "ALA", 10, ' ', 1);
  // Alternate locations within one residue.
  AddIn(mol, 6, {0, 25, 0}, "SER", 11, 'A');
  AddIn(mol, 8, {1.4f, 25, 0}, "SER", 11, 'B');
  AddIn(mol, 6, {0, 30, 0}, "SER", 12, 'A');
  AddIn(mol, 8, {1.4f, 30, 0}, "SER", 12, ' ');
  ZQBondsFromCoordinates(mol, true);
  const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 1}, {12, 13}};
  EXPECT_EQ(BondSet(mol), expected);
  // Without the check, A and B bond.
  ZQDefaultMol alt;
  AddIn(alt, 6, {0, 0, 0}, "SER", 11, 'A');
  AddIn(alt, 8, {1.4f, 0, 0}, "SER", 11, 'B');
  ZQBondsFromCoordinates(alt, false);
  EXPECT_EQ(alt.BondCount(), 1u);
}

TEST(ConnectivityTest, OverConnectedAtomCutsItsResidueFromTheOthers) {
  ZQDefaultMol mol;
  // An oxygen of residue 1 within reach of atoms of residues 2 and 3.
  AddIn(mol, 8, {0, 0, 0}, "SER", 1);
  AddIn(mol, 6, {1.4f, 0, 0}, "SER", 1);
  AddIn(mol, 6, {-1.0f, 1.0f, 0}, "THR", 2);
  AddIn(mol, 6, {-1.0f, -1.0f, 0}, "VAL", 3);
  // Another atom of residue 1 bonded to residue 2 elsewhere.
  AddIn(mol, 6, {-1.0f, 2.4f, 0}, "SER", 1);
  ZQBondsFromCoordinates(mol, true);
  const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 1}};
  EXPECT_EQ(BondSet(mol), expected);
}

TEST(ConnectivityTest, HydrogenAndHalogenPruning) {
  ZQDefaultMol mol;
  // A hydrogen between two carbons keeps the nearer one.
  Add(mol, 6, {0, 0, 0});
  Add(mol, 1, {1.0f, 0, 0});
  Add(mol, 6, {2.15f, 0, 0});
  // A hydrogen bonded to a hydrogen and a carbon keeps the carbon, even
  // when the hydrogen is nearer.
  Add(mol, 6, {0, 10, 0});
  Add(mol, 1, {1.1f, 10, 0});
  Add(mol, 1, {1.8f, 10.3f, 0});
  // A chlorine keeps bonds up to 1.4 times its shortest squared length.
  Add(mol, 17, {0, 20, 0});
  Add(mol, 6, {1.75f, 20, 0});
  Add(mol, 6, {-2.2f, 20, 0});
  ZQBondsFromCoordinates(mol, true);
  const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 1}, {3, 4}, {6, 7}};
  EXPECT_EQ(BondSet(mol), expected);
}

TEST(ConnectivityTest, IronSulfurClusters) {
  ZQDefaultMol mol;
  // Two sulfurs bridged by iron: the S-S contact goes, S-Fe bonds stay.
  Add(mol, 16, {0, 0, 0});
  Add(mol, 16, {2.05f, 0, 0});
  Add(mol, 26, {1.0f, 1.6f, 0});
  ZQBondsFromCoordinates(mol, true);
  const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 2}, {1, 2}};
  EXPECT_EQ(BondSet(mol), expected);
  // A sulfur with three irons keeps all three bonds.
  ZQDefaultMol three;
  Add(three, 16, {0, 0, 0});
  Add(three, 26, {2.2f, 0, 0});
  Add(three, 26, {-1.1f, 1.9f, 0});
  Add(three, 26, {-1.1f, -1.9f, 0});
  ZQBondsFromCoordinates(three, true);
  EXPECT_EQ(three.BondCount(), 3u);
}

}  // namespace
