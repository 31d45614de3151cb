#include "chem/perceive/bond_orders_from_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/perceive/ring_perception.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::BondAt;

constexpr double kPi = 3.14159265358979323846;

struct AtomSpec {
  unsigned z;
  float x, y, zc;
};

// A molecule from atoms with coordinates and single bonds (index pairs);
// rings perceived, then bond orders from geometry.
std::unique_ptr<ZQDefaultMol> Perceive(const std::vector<AtomSpec>& atoms,
                                       const std::vector<std::pair<unsigned, unsigned>>& bonds) {
  auto mol = std::make_unique<ZQDefaultMol>();
  for (const AtomSpec& a : atoms) {
    const float p[3] = {a.x, a.y, a.zc};
    mol->SetCoords(mol->NewAtom(a.z), p);
  }
  for (auto [i, j] : bonds) mol->NewBond(AtomAt(*mol, i), AtomAt(*mol, j), 1);
  mol->SetDimension(3);
  ZQPerceiveRingMembership(*mol);
  ZQBondOrdersFromGeometry(*mol);
  return mol;
}

std::vector<unsigned> Orders(const ZQMolBase& mol) {
  std::vector<unsigned> out;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    out.push_back(b->GetOrder());
  return out;
}

using Orders_ = std::vector<unsigned>;

TEST(BondOrdersFromGeometryTest, LinearAndTerminalGroups) {
  // Carbon dioxide.
  auto co2 = Perceive({{8, -1.16f, 0, 0}, {6, 0, 0, 0}, {8, 1.16f, 0, 0}}, {{0, 1}, {1, 2}});
  EXPECT_EQ(Orders(*co2), (Orders_{2, 2}));
  // Acetonitrile without hydrogens: the linear-carbon rule.
  auto mecn = Perceive({{6, 0, 0, 0}, {6, 1.46f, 0, 0}, {7, 2.62f, 0, 0}}, {{0, 1}, {1, 2}});
  EXPECT_EQ(Orders(*mecn), (Orders_{1, 3}));
  // A linear carbon between a terminal nitrogen and a chain carbon 1.46 A
  // away is a nitrile however long unrelaxed embedded coordinates draw its
  // C-N bond (1.28 and 1.47 A seen); beside a C#C bond (1.20 A) it is an
  // ynamine (a propynamine, all four atoms on a line), whose C-N bond of
  // 1.36 A stays single.
  const struct {
    float firstX, firstY, other, cn;
    Orders_ orders;
  } linear[] = {{-0.51f, 1.44f, 1.46f, 1.28f, {1, 1, 3}},
                {-0.51f, 1.44f, 1.46f, 1.47f, {1, 1, 3}},
                {-1.46f, 0, 1.20f, 1.36f, {1, 3, 1}}};
  for (const auto& c : linear) {
    auto mol = Perceive({{6, c.firstX, c.firstY, 0}, {6, 0, 0, 0}, {6, c.other, 0, 0}, {7, c.other + c.cn, 0, 0}},
                        {{0, 1}, {1, 2}, {2, 3}});
    EXPECT_EQ(Orders(*mol), c.orders) << c.other << " " << c.cn;
  }
  // An allene centre between two trigonal chain carbons, heavy atoms only:
  // both 1.31 A bonds are double.
  auto allene = Perceive({{6, -2.06f, 1.30f, 0},
                          {6, -1.31f, 0, 0},
                          {6, 0, 0, 0},
                          {6, 1.31f, 0, 0},
                          {6, 2.06f, 0, 1.30f}},
                         {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  EXPECT_EQ(Orders(*allene), (Orders_{1, 2, 2, 1}));
  // The same with a terminal CH2: its bond too is double.
  auto terminalAllene =
      Perceive({{6, -1.31f, 0, 0}, {6, 0, 0, 0}, {6, 1.31f, 0, 0}, {6, 2.06f, 0, 1.30f}},
               {{0, 1}, {1, 2}, {2, 3}});
  EXPECT_EQ(Orders(*terminalAllene), (Orders_{2, 2, 1}));
  // A linear carbon between two terminal nitrogens: triple on the shorter side.
  auto ncn = Perceive({{7, -1.30f, 0, 0}, {6, 0, 0, 0}, {7, 1.17f, 0, 0}}, {{0, 1}, {1, 2}});
  EXPECT_EQ(Orders(*ncn), (Orders_{1, 3}));
  // An isolated C2 at 1.20 A: double, then triple.
  auto c2 = Perceive({{6, 0, 0, 0}, {6, 1.20f, 0, 0}}, {{0, 1}});
  EXPECT_EQ(Orders(*c2), (Orders_{3}));
  auto cc = Perceive({{6, 0, 0, 0}, {6, 1.54f, 0, 0}}, {{0, 1}});
  EXPECT_EQ(Orders(*cc), (Orders_{1}));
}

// Tetrahedral hydrogens around a carbon at p whose fourth bond points along
// -x (three hydrogens) or the given count of them.
void AddMethylHydrogens(std::vector<AtomSpec>& atoms, std::vector<std::pair<unsigned, unsigned>>& bonds,
                        unsigned carbon, float cx, float dirX) {
  for (int k = 0; k < 3; ++k) {
    const double phi = 2 * kPi * k / 3;
    atoms.push_back({1, cx + dirX * 0.36f, static_cast<float>(1.03 * std::cos(phi)),
                     static_cast<float>(1.03 * std::sin(phi))});
    bonds.push_back({carbon, static_cast<unsigned>(atoms.size() - 1)});
  }
}

TEST(BondOrdersFromGeometryTest, HydrogenatedChains) {
  // Acetonitrile with hydrogens: triple in the last step.
  std::vector<AtomSpec> atoms = {{6, 0, 0, 0}, {6, 1.46f, 0, 0}, {7, 2.62f, 0, 0}};
  std::vector<std::pair<unsigned, unsigned>> bonds = {{0, 1}, {1, 2}};
  AddMethylHydrogens(atoms, bonds, 0, 0, -1);
  auto mecn = Perceive(atoms, bonds);
  EXPECT_EQ(BondAt(*mecn, 1)->GetOrder(), 3u);
  EXPECT_EQ(BondAt(*mecn, 0)->GetOrder(), 1u);
  // Ethyne, ethene and ethane with hydrogens.
  auto ethyne = Perceive({{6, 0, 0, 0}, {6, 1.20f, 0, 0}, {1, -1.06f, 0, 0}, {1, 2.26f, 0, 0}},
                         {{0, 1}, {0, 2}, {1, 3}});
  EXPECT_EQ(Orders(*ethyne), (Orders_{3, 1, 1}));
  auto ethene = Perceive({{6, 0, 0, 0},
                          {6, 1.33f, 0, 0},
                          {1, -0.54f, 0.93f, 0},
                          {1, -0.54f, -0.93f, 0},
                          {1, 1.87f, 0.93f, 0},
                          {1, 1.87f, -0.93f, 0}},
                         {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}});
  EXPECT_EQ(Orders(*ethene), (Orders_{2, 1, 1, 1, 1}));
  atoms = {{6, 0, 0, 0}, {6, 1.54f, 0, 0}};
  bonds = {{0, 1}};
  AddMethylHydrogens(atoms, bonds, 0, 0, -1);
  AddMethylHydrogens(atoms, bonds, 1, 1.54f, 1);
  auto ethane = Perceive(atoms, bonds);
  for (unsigned o : Orders(*ethane)) EXPECT_EQ(o, 1u);
}

TEST(BondOrdersFromGeometryTest, NitroAzideAndSulfonyl) {
  // Nitromethane: two N=O and no charges.
  auto nitro = Perceive({{6, 0, 0, 0}, {7, 1.49f, 0, 0}, {8, 2.10f, 1.06f, 0}, {8, 2.10f, -1.06f, 0}},
                        {{0, 1}, {1, 2}, {1, 3}});
  EXPECT_EQ(Orders(*nitro), (Orders_{1, 2, 2}));
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(AtomAt(*nitro, i)->GetFormalCharge(), 0);
  // Methyl azide: C-N=N+=N-.
  auto azide = Perceive({{6, 0, 0, 0}, {7, 1.47f, 0, 0}, {7, 2.10f, 1.05f, 0}, {7, 2.70f, 2.05f, 0}},
                        {{0, 1}, {1, 2}, {2, 3}});
  EXPECT_EQ(Orders(*azide), (Orders_{1, 2, 2}));
  EXPECT_EQ(AtomAt(*azide, 1)->GetFormalCharge(), 0);
  EXPECT_EQ(AtomAt(*azide, 2)->GetFormalCharge(), 1);
  EXPECT_EQ(AtomAt(*azide, 3)->GetFormalCharge(), -1);
  // Dimethyl sulfone: two S=O.
  auto sulfone = Perceive({{16, 0, 0, 0},
                           {8, 0.85f, 1.05f, 0.3f},
                           {8, 0.85f, -1.05f, 0.3f},
                           {6, -1.0f, 0, 1.4f},
                           {6, -1.0f, 0, -1.4f}},
                          {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
  EXPECT_EQ(Orders(*sulfone), (Orders_{2, 2, 1, 1}));
  // Perchlorate: three Cl=O and one single bond (the first met).
  auto perchlorate = Perceive({{17, 0, 0, 0},
                               {8, 0.83f, 0.83f, 0.83f},
                               {8, -0.83f, -0.83f, 0.83f},
                               {8, 0.83f, -0.83f, -0.83f},
                               {8, -0.83f, 0.83f, -0.83f}},
                              {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
  EXPECT_EQ(Orders(*perchlorate), (Orders_{1, 2, 2, 2}));
  // Phosphate: one P=O, to the nearest terminal oxygen.
  auto phosphate = Perceive({{15, 0, 0, 0},
                             {8, 0.90f, 0.90f, 0.90f},
                             {8, -0.86f, -0.86f, 0.86f},
                             {8, 0.90f, -0.90f, -0.90f},
                             {8, -0.90f, 0.90f, -0.90f}},
                            {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
  EXPECT_EQ(Orders(*phosphate), (Orders_{1, 2, 1, 1}));
}

TEST(BondOrdersFromGeometryTest, CarboxylateTakesItsDoubleBondOnTheShorterSide) {
  struct Case {
    float first, second;
    Orders_ orders;
  } cases[] = {
      {1.31f, 1.22f, {1, 1, 2}},
      {1.22f, 1.31f, {1, 2, 1}},
      {1.26f, 1.26f, {1, 2, 1}},  // equal: the first in bond-list order
  };
  for (const Case& c : cases) {
    const double a = 120 * kPi / 180;
    auto acid = Perceive({{6, 1.51f, 0, 0},
                          {6, 0, 0, 0},
                          {8, static_cast<float>(c.first * std::cos(a)), static_cast<float>(c.first * std::sin(a)), 0},
                          {8, static_cast<float>(c.second * std::cos(a)), static_cast<float>(-c.second * std::sin(a)), 0}},
                         {{0, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(Orders(*acid), c.orders) << c.first << " " << c.second;
  }
}

// A regular planar ring of n atoms with the given bond length; returns the
// atoms and ring bonds (i, i+1).
void Ring(std::vector<AtomSpec>& atoms, std::vector<std::pair<unsigned, unsigned>>& bonds,
          const std::vector<unsigned>& elements, double bond) {
  const unsigned n = static_cast<unsigned>(elements.size());
  const double radius = bond / (2 * std::sin(kPi / n));
  const unsigned first = static_cast<unsigned>(atoms.size());
  for (unsigned i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    atoms.push_back({elements[i], static_cast<float>(radius * std::cos(t)),
                     static_cast<float>(radius * std::sin(t)), 0});
    bonds.push_back({first + i, first + (i + 1) % n});
  }
}

// An exocyclic atom on ring atom i, pointing outward at the given distance.
void Exo(std::vector<AtomSpec>& atoms, std::vector<std::pair<unsigned, unsigned>>& bonds,
         unsigned ringAtom, unsigned z, double distance) {
  const AtomSpec& r = atoms[ringAtom];
  const double len = std::sqrt(r.x * r.x + r.y * r.y);
  atoms.push_back({z, static_cast<float>(r.x + distance * r.x / len),
                   static_cast<float>(r.y + distance * r.y / len), 0});
  bonds.push_back({ringAtom, static_cast<unsigned>(atoms.size() - 1)});
}

TEST(BondOrdersFromGeometryTest, BenzeneIsAromaticThenKekule) {
  std::vector<AtomSpec> atoms;
  std::vector<std::pair<unsigned, unsigned>> bonds;
  Ring(atoms, bonds, {6, 6, 6, 6, 6, 6}, 1.39);
  auto benzene = Perceive(atoms, bonds);
  unsigned doubles = 0;
  const Orders_ o = Orders(*benzene);
  for (unsigned i = 0; i < 6; ++i) {
    EXPECT_TRUE(BondAt(*benzene, i)->IsAromatic());
    EXPECT_TRUE(AtomAt(*benzene, i)->IsAromatic());
    EXPECT_NE(o[i], o[(i + 1) % 6]);  // alternating
    doubles += o[i] == 2;
  }
  EXPECT_EQ(doubles, 3u);
}

TEST(BondOrdersFromGeometryTest, FiveMemberedRings) {
  // Pyrrole without its hydrogen: the nitrogen gets one implicit hydrogen.
  std::vector<AtomSpec> atoms;
  std::vector<std::pair<unsigned, unsigned>> bonds;
  Ring(atoms, bonds, {7, 6, 6, 6, 6}, 1.39);
  auto pyrrole = Perceive(atoms, bonds);
  EXPECT_EQ(AtomAt(*pyrrole, 0)->GetImplicitHCount(), 1u);
  EXPECT_EQ(Orders(*pyrrole), (Orders_{1, 2, 1, 2, 1}));
  for (unsigned i = 0; i < 5; ++i) EXPECT_TRUE(AtomAt(*pyrrole, i)->IsAromatic());
  // Furan: aromatic, C=C on both sides of the oxygen.
  atoms.clear();
  bonds.clear();
  Ring(atoms, bonds, {8, 6, 6, 6, 6}, 1.38);
  auto furan = Perceive(atoms, bonds);
  EXPECT_EQ(Orders(*furan), (Orders_{1, 2, 1, 2, 1}));
  EXPECT_TRUE(AtomAt(*furan, 0)->IsAromatic());
  // Imidazole without hydrogens: the first type-5 nitrogen of the walk.
  atoms.clear();
  bonds.clear();
  Ring(atoms, bonds, {7, 6, 7, 6, 6}, 1.36);
  auto imidazole = Perceive(atoms, bonds);
  EXPECT_EQ(AtomAt(*imidazole, 0)->GetImplicitHCount(), 1u);
  EXPECT_EQ(AtomAt(*imidazole, 2)->GetImplicitHCount(), 0u);
  EXPECT_TRUE(AtomAt(*imidazole, 2)->IsAromatic());
}

// An imidazole fused to a saturated five-membered ring whose atom next to
// the imidazole is a tetrahedral carbon with three heavy neighbours (a
// methyl out of the plane), its bond listed first at the fusion carbon: the
// flat-ring search passes over it and still finds the imidazole.
TEST(BondOrdersFromGeometryTest, FlatRingBesideATetrahedralBranchPoint) {
  std::vector<AtomSpec> atoms;
  std::vector<std::pair<unsigned, unsigned>> ring;
  Ring(atoms, ring, {7, 6, 7, 6, 6}, 1.38);  // flat; atoms 3 and 4 at (-0.95, -0.69), (0.36, -1.12)
  // The saturated ring 4-5-6-7-3 (1.50 and 1.53 A bonds, atom 6 out of the
  // plane) and a methyl on atom 5, perpendicular to the plane.
  atoms.insert(atoms.end(), {{6, 0.363f, -2.616f, 0}, {6, -1.004f, -3.089f, 0.5f}, {6, -1.831f, -1.904f, 0},
                             {6, 0.363f, -2.616f, 1.53f}});
  std::vector<std::pair<unsigned, unsigned>> bonds = {{4, 5}};
  bonds.insert(bonds.end(), ring.begin(), ring.end());
  bonds.insert(bonds.end(), {{5, 6}, {6, 7}, {7, 3}, {5, 8}});
  auto mol = Perceive(atoms, bonds);
  for (unsigned i = 0; i < 5; ++i) EXPECT_TRUE(AtomAt(*mol, i)->IsAromatic()) << i;
  for (unsigned i = 5; i < 9; ++i) EXPECT_FALSE(AtomAt(*mol, i)->IsAromatic()) << i;
  unsigned doubles = 0;
  for (unsigned o : Orders(*mol)) doubles += o == 2;
  EXPECT_EQ(doubles, 2u);
}

// An imine C=N outside a ring becomes double by its length; an amide-length
// C-N stays single. Heavy atoms only: C-C=N-C in a plane, and a ring carbon
// with an exocyclic =N-C.
TEST(BondOrdersFromGeometryTest, ImineDoubleBondByLength) {
  const double a = 120 * kPi / 180;
  for (double cn : {1.27, 1.36}) {
    auto chain = Perceive({{6, -1.50f, 0, 0},
                           {6, 0, 0, 0},
                           {7, static_cast<float>(-cn * std::cos(a)), static_cast<float>(cn * std::sin(a)), 0},
                           {6, static_cast<float>(-cn * std::cos(a) + 1.46), static_cast<float>(cn * std::sin(a)), 0}},
                          {{0, 1}, {1, 2}, {2, 3}});
    EXPECT_EQ(Orders(*chain), (Orders_{1, cn < 1.32 ? 2u : 1u, 1})) << cn;
  }
  // A chair of six carbons (1.53 A, 110 degrees: tetrahedral) whose carbon
  // 0 is trigonal with an exocyclic =N-C, as in a cyclic amidine or imine.
  const double h = 0.25, r = std::sqrt(1.53 * 1.53 - 4 * h * h);
  const double norm = std::sqrt(r * r + 16 * h * h);
  const double d[3] = {r / norm, 0, 4 * h / norm}, e[3] = {-4 * h / norm, 0, r / norm};
  for (double cn : {1.27, 1.36}) {
    std::vector<AtomSpec> atoms;
    std::vector<std::pair<unsigned, unsigned>> bonds;
    for (unsigned i = 0; i < 6; ++i) {
      const double t = kPi * i / 3;
      atoms.push_back({6, static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t)),
                       static_cast<float>(i % 2 ? -h : h)});
      bonds.push_back({i, (i + 1) % 6});
    }
    double n[3], c[3];
    for (int k = 0; k < 3; ++k) {
      n[k] = (k == 0 ? r : k == 2 ? h : 0) + cn * d[k];
      c[k] = n[k] + 1.46 * (0.5 * d[k] + std::sqrt(0.75) * e[k]);
    }
    atoms.push_back({7, static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])});
    atoms.push_back({6, static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])});
    bonds.insert(bonds.end(), {{0, 6}, {6, 7}});
    auto mol = Perceive(atoms, bonds);
    EXPECT_EQ(Orders(*mol), (Orders_{1, 1, 1, 1, 1, 1, cn < 1.32 ? 2u : 1u, 1})) << cn;
  }
}

// A two-coordinate nitrogen bent below the trigonal angle (113 degrees) is
// trigonal when its bond is as short as a double bond: 2-methyl-2-
// nitrosopropane gets N=O at 1.21 A; at 1.40 A the N-O stays single.
TEST(BondOrdersFromGeometryTest, BentNitrogenWithADoubleLengthBond) {
  const double bend = (180 - 113) * kPi / 180;
  for (double no : {1.21, 1.40}) {
    auto mol = Perceive({{6, 0, 0, 0},
                         {7, 1.49f, 0, 0},
                         {8, static_cast<float>(1.49 + no * std::cos(bend)), static_cast<float>(no * std::sin(bend)), 0},
                         {6, -0.51f, 1.44f, 0},
                         {6, -0.51f, -0.72f, 1.25f},
                         {6, -0.51f, -0.72f, -1.25f}},
                        {{0, 1}, {1, 2}, {0, 3}, {0, 4}, {0, 5}});
    EXPECT_EQ(BondAt(*mol, 1)->GetOrder(), no < 1.31 ? 2u : 1u) << no;
    EXPECT_EQ(BondAt(*mol, 0)->GetOrder(), 1u) << no;
  }
}

// Methylcyanamide, CH3-NH-C#N, its N-C-N bent to 150 degrees (a trigonal
// carbon by angle): the ten steps make the amidine-like C=N double towards
// the terminal nitrogen. With the hydrogens given, the N-H nitrogen needs
// no extra order and the carbon and terminal nitrogen two each: the only
// neutral assignment is the triple bond. Without them the steps' C=N stays.
TEST(BondOrdersFromGeometryTest, HydrogensGivenDecideANeutralAssignment) {
  for (bool hydrogens : {true, false}) {
    std::vector<AtomSpec> atoms = {
        {6, -1.46f, 0, 0}, {7, 0, 0, 0}, {6, 0.675f, 1.169f, 0}, {7, 1.680f, 1.749f, 0}};
    std::vector<std::pair<unsigned, unsigned>> bonds = {{0, 1}, {1, 2}, {2, 3}};
    if (hydrogens) {
      atoms.push_back({1, 0.505f, -0.875f, 0});
      bonds.push_back({1, 4});
      AddMethylHydrogens(atoms, bonds, 0, -1.46f, -1);
    }
    auto mol = Perceive(atoms, bonds);
    EXPECT_EQ(BondAt(*mol, 0)->GetOrder(), 1u) << hydrogens;
    EXPECT_EQ(BondAt(*mol, 1)->GetOrder(), 1u) << hydrogens;
    EXPECT_EQ(BondAt(*mol, 2)->GetOrder(), hydrogens ? 3u : 2u) << hydrogens;
  }
}

// Acetate with its methyl hydrogens: no neutral assignment exists (two
// terminal oxygens, one carbon between them), so the steps' C=O on the
// shorter bond stands and the other oxygen is left for its charge.
TEST(BondOrdersFromGeometryTest, NoNeutralAssignmentKeepsTheStepsResult) {
  const double a = 120 * kPi / 180;
  std::vector<AtomSpec> atoms = {{6, 1.51f, 0, 0},
                                 {6, 0, 0, 0},
                                 {8, static_cast<float>(1.27 * std::cos(a)), static_cast<float>(1.27 * std::sin(a)), 0},
                                 {8, static_cast<float>(1.24 * std::cos(a)), static_cast<float>(-1.24 * std::sin(a)), 0}};
  std::vector<std::pair<unsigned, unsigned>> bonds = {{0, 1}, {1, 2}, {1, 3}};
  AddMethylHydrogens(atoms, bonds, 0, 1.51f, 1);
  auto acetate = Perceive(atoms, bonds);
  EXPECT_EQ(BondAt(*acetate, 1)->GetOrder(), 1u);
  EXPECT_EQ(BondAt(*acetate, 2)->GetOrder(), 2u);
}

// A benzene ring with two terminal oxygens (bonds 6 and 7) and maybe a
// methyl (bond 8), heavy atoms only: with both C-O bonds as short as C=O an
// ortho or para pair is a quinone, substituted or not; with long C-O bonds,
// or a meta pair, the ring stays an aromatic diol.
TEST(BondOrdersFromGeometryTest, HydroquinoneOrQuinoneByCOLength) {
  const struct {
    unsigned first, second;
    int methyl;
    double co;
    Orders_ quinone;  // empty: an aromatic ring with single C-O bonds
  } cases[] = {{0, 3, -1, 1.22, {1, 2, 1, 1, 2, 1, 2, 2}},
               {0, 3, -1, 1.37, {}},
               {0, 3, 1, 1.22, {1, 2, 1, 1, 2, 1, 2, 2, 1}},
               {0, 1, 3, 1.22, {1, 1, 2, 1, 2, 1, 2, 2, 1}},
               {0, 1, -1, 1.37, {}},
               {0, 2, -1, 1.22, {}}};
  for (const auto& c : cases) {
    std::vector<AtomSpec> atoms;
    std::vector<std::pair<unsigned, unsigned>> bonds;
    Ring(atoms, bonds, {6, 6, 6, 6, 6, 6}, 1.40);
    Exo(atoms, bonds, c.first, 8, c.co);
    Exo(atoms, bonds, c.second, 8, c.co);
    if (c.methyl >= 0) Exo(atoms, bonds, static_cast<unsigned>(c.methyl), 6, 1.50);
    auto mol = Perceive(atoms, bonds);
    const std::string label =
        std::to_string(c.first) + "," + std::to_string(c.second) + " at " + std::to_string(c.co);
    if (!c.quinone.empty()) {
      EXPECT_EQ(Orders(*mol), c.quinone) << label;
      EXPECT_FALSE(AtomAt(*mol, 4)->IsAromatic()) << label;
    } else {
      EXPECT_EQ(BondAt(*mol, 6)->GetOrder(), 1u) << label;
      EXPECT_EQ(BondAt(*mol, 7)->GetOrder(), 1u) << label;
      EXPECT_TRUE(AtomAt(*mol, 4)->IsAromatic()) << label;
    }
  }
}

// A carbon with a terminal oxygen, a terminal nitrogen and a methyl, heavy
// atoms only: planar with a 1.23 A C-O it is an amide's carbonyl; a pyramid
// (the CH of a hemiaminal) or a C-O as long as a single bond keeps every
// bond single, however the group rule would read it.
TEST(BondOrdersFromGeometryTest, GroupRulesNeedTheirGeometry) {
  const struct {
    bool planar;
    double co;
    unsigned order;
  } cases[] = {{true, 1.23, 2}, {false, 1.42, 1}, {false, 1.23, 1}, {true, 1.42, 1}};
  for (const auto& c : cases) {
    // Unit directions: three at 120 degrees in a plane, or three corners of
    // a tetrahedron.
    const double tilt = c.planar ? 0 : 19.47 * kPi / 180;
    std::vector<AtomSpec> atoms = {{6, 0, 0, 0}};
    const unsigned z[3] = {8, 7, 6};
    const double length[3] = {c.co, 1.36, 1.50};
    for (int k = 0; k < 3; ++k) {
      const double phi = 2 * kPi * k / 3;
      atoms.push_back({z[k], static_cast<float>(length[k] * std::cos(tilt) * std::cos(phi)),
                       static_cast<float>(length[k] * std::cos(tilt) * std::sin(phi)),
                       static_cast<float>(-length[k] * std::sin(tilt))});
    }
    auto mol = Perceive(atoms, {{0, 1}, {0, 2}, {0, 3}});
    EXPECT_EQ(Orders(*mol), (Orders_{c.order, 1, 1})) << c.planar << " " << c.co;
  }
}

TEST(BondOrdersFromGeometryTest, EmptyAndLargeMolecules) {
  ZQDefaultMol empty;
  ZQBondOrdersFromGeometry(empty);
  // Many benzene rings side by side: the work arrays leave the stack.
  std::vector<AtomSpec> atoms;
  std::vector<std::pair<unsigned, unsigned>> bonds;
  for (int r = 0; r < 300; ++r) {
    const unsigned first = static_cast<unsigned>(atoms.size());
    Ring(atoms, bonds, {6, 6, 6, 6, 6, 6}, 1.39);
    for (unsigned i = first; i < atoms.size(); ++i) atoms[i].zc = 10.0f * r;
  }
  auto mol = Perceive(atoms, bonds);
  unsigned doubles = 0;
  for (unsigned o : Orders(*mol)) doubles += o == 2;
  EXPECT_EQ(doubles, 900u);
}

}  // namespace
