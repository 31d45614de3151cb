#include "chem/perceive/kekule.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/perceive/mol_graph.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::BondAt;

// Orders of all bonds, in bond order, as digits.
std::string Orders(const ZQMolBase& mol) {
  std::string orders;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    orders += static_cast<char>('0' + b->GetOrder());
  return orders;
}

// Reads with aromatic orders kept, then assigns.
bool Assign(ZQDefaultMol& mol, const std::string& smiles) {
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles, true)) << smiles;
  return ZQAssignKekuleBondOrders(mol);
}

TEST(Kekule, Assignments) {
  const struct {
    const char* smiles;
    bool result;
    const char* orders;
  } cases[] = {
      // Bond 0 is the ring opening of c1: it gets the double bond.
      {"c1ccccc1", true, "212121"},
      {"c1cc[nH]c1", true, "21211"},
      {"c1ccncc1", true, "212121"},
      {"c1cccc1", false, nullptr},
      {"CC=O", true, "12"},
      {"c1ccc2ccccc2c1", true, nullptr},
      {"[c+2]1ccccc1", false, nullptr},
      {"[I]1:c:c:c:c:c:1", true, "212121"},
  };
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    EXPECT_EQ(Assign(mol, c.smiles), c.result) << c.smiles;
    if (c.orders != nullptr) {
      EXPECT_EQ(Orders(mol), c.orders) << c.smiles;
    }
  }
}

TEST(Kekule, PyrroleNitrogenBondsSingle) {
  ZQDefaultMol mol;
  ASSERT_TRUE(Assign(mol, "[nH]1cccc1"));
  ZQAtomBase* n = AtomAt(mol, 0);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(n->IterBonds()); !b.AtEnd(); ++b)
    EXPECT_EQ(b->GetOrder(), 1u);
  EXPECT_EQ(Orders(mol), "11212");
}

TEST(Kekule, ChargedCarbonIsSatisfied) {
  ZQDefaultMol mol;
  Assign(mol, "[c+2]1ccccc1");
  ZQAtomBase* c = AtomAt(mol, 0);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(c->IterBonds()); !b.AtEnd(); ++b)
    EXPECT_EQ(b->GetOrder(), 1u);
}

TEST(Kekule, IodineNeedsDoubleBondLikeBoron) {
  ZQDefaultMol mol;
  // Neutral iodine with one aromatic bond (valence 1 + 1 H = 2) has target 3.
  EXPECT_TRUE(Assign(mol, "[IH]:c"));
  EXPECT_EQ(BondAt(mol, 0)->GetOrder(), 2u);
}

TEST(Kekule, NoAromaticBondsResetsOrders) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C=CC#N", true));
  BondAt(mol, 0)->SetOrder(7);
  EXPECT_TRUE(ZQAssignKekuleBondOrders(mol));
  EXPECT_EQ(Orders(mol), "213");
}

TEST(Kekule, WholeListFailureKeepsResultFalse) {
  // Benzene is decided, the five-ring cannot be: the component search on
  // what is left does not turn the result into true.
  ZQDefaultMol mol;
  EXPECT_FALSE(Assign(mol, "c1ccccc1.c1cccc1"));
  const std::string benzene = Orders(mol).substr(0, 6);
  EXPECT_TRUE(benzene == "121212" || benzene == "212121") << benzene;
}

TEST(Kekule, LargeMoleculesUseComponents) {
  std::string smiles;
  for (int i = 0; i < 50; ++i) smiles += "c1ccccc1.";
  smiles += "C";
  ZQDefaultMol mol;
  EXPECT_TRUE(Assign(mol, smiles));
  EXPECT_GE(mol.AtomIdxLimit(), 256u);
  EXPECT_EQ(Orders(mol).substr(0, 12), "212121212121");
  ZQDefaultMol bad;
  EXPECT_FALSE(Assign(bad, smiles + ".c1cccc1"));
}

// The exponential whole-list case ends within the step budget as a failure.
TEST(Kekule, StepBudget) {
  std::string smiles;
  for (int i = 0; i < 40; ++i) smiles += "c1ccccc1.";
  smiles += "c1cccc1";
  ZQDefaultMol mol;
  EXPECT_FALSE(Assign(mol, smiles));
}

TEST(Kekule, LargeAromaticRing) {
  const unsigned n = 100000;
  ZQDefaultMol mol;
  EXPECT_TRUE(Assign(mol, "c1" + std::string(n - 2, 'c') + "c1"));
  unsigned doubles = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    doubles += b->GetOrder() == 2 ? 1 : 0;
  EXPECT_EQ(doubles, n / 2);
}

TEST(Kekule, ComponentSearchOnCallerArrays) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "c1ccccc1", true));
  ZQBondBase* list[6];
  std::int32_t atomStates[6] = {};
  std::int32_t bondStates[6] = {};
  unsigned char orders[6] = {1, 1, 1, 1, 1, 1};
  for (unsigned i = 0; i < 6; ++i) list[i] = BondAt(mol, i);
  EXPECT_TRUE(ZQKekuleSearchComponents(list, atomStates, 6, bondStates, 6, orders));
  EXPECT_EQ(std::string(orders, orders + 6), std::string("\2\1\2\1\2\1", 6));
  // The molecule itself is not changed.
  EXPECT_EQ(Orders(mol), "555555");
}

}  // namespace
