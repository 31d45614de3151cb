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
    auto acid = Perceive({{6, -1.51f, 0, 0},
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

TEST(BondOrdersFromGeometryTest, HydroquinoneOrQuinoneByCOLength) {
  for (double co : {1.22, 1.37}) {
    std::vector<AtomSpec> atoms;
    std::vector<std::pair<unsigned, unsigned>> bonds;
    Ring(atoms, bonds, {6, 6, 6, 6, 6, 6}, 1.40);
    Exo(atoms, bonds, 0, 8, co);
    Exo(atoms, bonds, 3, 8, co);
    auto mol = Perceive(atoms, bonds);
    const bool quinone = co < 1.2845;
    EXPECT_EQ(BondAt(*mol, 6)->GetOrder(), quinone ? 2u : 1u) << co;
    EXPECT_EQ(BondAt(*mol, 7)->GetOrder(), quinone ? 2u : 1u);
    EXPECT_EQ(AtomAt(*mol, 1)->IsAromatic(), !quinone);
    if (quinone) {
      EXPECT_EQ(Orders(*mol), (Orders_{1, 2, 1, 1, 2, 1, 2, 2}));
    }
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
