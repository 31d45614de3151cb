#include "chem/perceive/charges.h"

#include <gtest/gtest.h>

#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;

// A centre of one element bonded by single bonds to neighbours of the given
// elements; no implicit hydrogens anywhere.
struct Star {
  ZQDefaultMol mol;
  ZQAtomBase* centre;
  Star(unsigned z, std::vector<unsigned> nbrs, unsigned order = 1) {
    centre = mol.NewAtom(z);
    for (unsigned n : nbrs) mol.NewBond(centre, mol.NewAtom(n), order);
  }
};

TEST(ChargesTest, FormalChargesFromValence) {
  struct Case {
    unsigned z;
    std::vector<unsigned> nbrs;
    unsigned order;
    int charge;
  } cases[] = {
      {1, {}, 1, 1},           {1, {6, 6}, 1, 1},      {1, {6}, 1, 0},
      {11, {}, 1, 1},          {4, {}, 1, 2},          {4, {6, 6, 6}, 1, -1},
      {5, {6, 6, 6, 6}, 1, -1},
      {6, {6, 6, 1}, 1, -1},   {6, {7, 6, 6}, 1, 1},   {6, {8}, 3, -1},
      {7, {6, 6, 6, 6}, 1, 1}, {7, {6, 6}, 1, -1},     {15, {6, 6, 6, 6}, 1, 1},
      {7, {8, 8}, 2, 1},       // valence 4 through two double bonds
      {8, {6}, 1, -1},         {8, {6, 6, 6}, 1, 1},   {8, {6, 6}, 1, 0},
      {9, {}, 1, -1},          {17, {}, 1, -1},        {17, {8, 8, 8, 8}, 1, 3},
      {12, {}, 1, 2},          {13, {}, 1, 3},         {13, {6, 6, 6, 6}, 1, -1},
      {16, {6}, 1, -1},        {16, {26, 26, 26}, 1, 0}, {16, {6, 6, 6}, 1, 1},
      {16, {6, 6, 6, 6}, 1, 2}, {16, {6, 26, 26}, 1, 1}, {27, {}, 1, 0},
  };
  for (const Case& c : cases) {
    Star s(c.z, c.nbrs, c.order);
    ZQFormalChargeFromValence(s.centre);
    EXPECT_EQ(s.centre->GetFormalCharge(), c.charge) << c.z << " " << c.nbrs.size();
  }
  // A lone sulfur (valence 0) fits no row of its element.
  Star lone(16, {});
  ZQFormalChargeFromValence(lone.centre);
  EXPECT_EQ(lone.centre->GetFormalCharge(), 0);
  // Valence 3 without neighbours: "every neighbour is iron" holds vacuously.
  Star sh3(16, {});
  sh3.centre->SetImplicitHCount(3);
  ZQFormalChargeFromValence(sh3.centre);
  EXPECT_EQ(sh3.centre->GetFormalCharge(), 0);
  // An atom already charged keeps its charge.
  Star charged(8, {6});
  charged.centre->SetFormalCharge(2);
  ZQFormalChargeFromValence(charged.centre);
  EXPECT_EQ(charged.centre->GetFormalCharge(), 2);
  // A nitro nitrogen with two double bonds and a single bond: valence 5.
  Star nitro(7, {8, 8}, 2);
  nitro.mol.NewBond(nitro.centre, nitro.mol.NewAtom(6), 1);
  ZQFormalChargeFromValence(nitro.centre);
  EXPECT_EQ(nitro.centre->GetFormalCharge(), 0);
}

TEST(ChargesTest, PerchlorateAndCarbonMonoxide) {
  Star perchlorate(17, {8, 8, 8, 8});
  ZQFormalChargesFromValence(perchlorate.mol);
  EXPECT_EQ(AtomAt(perchlorate.mol, 0)->GetFormalCharge(), 3);
  for (unsigned i = 1; i <= 4; ++i) EXPECT_EQ(AtomAt(perchlorate.mol, i)->GetFormalCharge(), -1);
  EXPECT_EQ(ZQTotalCharge(perchlorate.mol), -1);
  Star co(6, {8}, 3);
  ZQFormalChargesFromValence(co.mol);
  EXPECT_EQ(AtomAt(co.mol, 0)->GetFormalCharge(), -1);
  EXPECT_EQ(AtomAt(co.mol, 1)->GetFormalCharge(), 1);
}

// A sulfur with four single bonds (CS(O)(O)O with a trimethylammonio group
// on its carbon): with the hydrogens given as atoms it stays neutral, four
// being a neutral valence of sulfur; the heavy atoms alone keep the
// per-atom rule's +2. The quaternary nitrogen is +1 either way.
TEST(ChargesTest, TetravalentSulfurWithItsHydrogensStaysNeutral) {
  for (bool hydrogens : {true, false}) {
    Star s(16, {6, 8, 8, 8});
    ZQAtomBase* amine = s.mol.NewAtom(7);
    s.mol.NewBond(AtomAt(s.mol, 1), amine, 1);
    for (int k = 0; k < 3; ++k) s.mol.NewBond(amine, s.mol.NewAtom(6), 1);
    if (hydrogens)
      for (unsigned i : {1u, 1u, 2u, 3u, 4u}) s.mol.NewBond(AtomAt(s.mol, i), s.mol.NewAtom(1), 1);
    ZQFormalChargesFromValenceAndHydrogens(s.mol);
    EXPECT_EQ(s.centre->GetFormalCharge(), hydrogens ? 0 : 2) << hydrogens;
    EXPECT_EQ(amine->GetFormalCharge(), 1) << hydrogens;
  }
}

TEST(ChargesTest, FreeMetalsTakeTheirTruncatedPartialCharge) {
  struct Case {
    unsigned z;
    float partial;
    int charge;
  } cases[] = {
      {26, 3.0f, 3}, {26, 2.7f, 2}, {26, 0.0f, 2}, {26, 3.9f, 3},
      {29, 2.0f, 2}, {29, 1.0f, 1}, {47, 2.5f, 2}, {80, 0.0f, 1},
      {27, 2.0f, 2}, {27, 0.6f, 0}, {27, -1.9f, -1}, {0, 1.0f, 1},
  };
  for (const Case& c : cases) {
    Star s(c.z, {});
    if (c.partial != 0.0f) s.centre->SetPartialCharge(c.partial);
    ZQFormalChargeFromValence(s.centre);
    EXPECT_EQ(s.centre->GetFormalCharge(), c.charge) << c.z << " " << c.partial;
  }
}

TEST(ChargesTest, TotalAndPartialCharges) {
  struct Case {
    std::vector<float> partials;
    int total;
  } cases[] = {
      {{0.5f, 0.5f, -0.4f}, 1}, {{-0.5f}, -1}, {{0.4f}, 0}, {{0.5f}, 1}, {{-1.6f, 0.1f}, -2},
  };
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    for (float q : c.partials) mol.NewAtom(6)->SetPartialCharge(q);
    EXPECT_EQ(ZQTotalCharge(mol), c.total);
  }
  ZQDefaultMol mol;
  EXPECT_EQ(ZQTotalCharge(mol), 0);
  EXPECT_FALSE(ZQAnyPartialCharge(mol));
  mol.NewAtom(7)->SetFormalCharge(1);
  mol.NewAtom(8)->SetFormalCharge(-1);
  mol.NewAtom(8)->SetFormalCharge(-1);
  EXPECT_EQ(ZQTotalCharge(mol), -1);
  ZQPartialChargesFromFormal(mol);
  EXPECT_TRUE(ZQAnyPartialCharge(mol));
  EXPECT_EQ(ZQTotalCharge(mol), -1);
  EXPECT_FLOAT_EQ(static_cast<float>(AtomAt(mol, 1)->GetPartialCharge()), -1.0f);
  ZQClearPartialCharges(mol);
  EXPECT_FALSE(ZQAnyPartialCharge(mol));
  ZQDefaultMol neutral;
  neutral.NewAtom(6);
  ZQPartialChargesFromFormal(neutral);
  EXPECT_FALSE(ZQAnyPartialCharge(neutral));
}

}  // namespace
