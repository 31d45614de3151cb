/*
 * Checks hybridization perception, per atom and for the whole molecule. The table cases perceive
 * rings and aromaticity first, then compare ZQAtomHybridization's code for one atom of a small
 * SMILES, covering charged, hypervalent, conjugated and bare atoms. The marking test shows that
 * ZQMarkHybridization perceives aromaticity itself. It also shows that once the hybridization flag
 * is set, ZQMarkHybridization leaves stored codes alone.
 */
#include "chem/perceive/hybridization.h"

#include <gtest/gtest.h>

#include "chem/model/property_tags.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::Read;

// The nitrogen cases differ by context: aniline's NH2 gives 3, but diphenylamine's NH and the
// amide N give 2.
TEST(HybridizationTest, CodesByElementChargeAndBonds) {
  struct Case {
    const char* smiles;
    unsigned atom;
    unsigned code;
  } cases[] = {
      {"C", 0, 3},           {"C=C", 0, 2},          {"C#C", 0, 1},
      {"C=C=C", 1, 1},       {"CC=O", 2, 2},         {"COC", 1, 3},
      {"CO", 1, 3},          {"O", 0, 3},            {"CC#N", 2, 1},
      {"CC=NC", 2, 2},       {"CN(C)C", 1, 3},       {"NC=O", 0, 2},
      {"Nc1ccccc1", 0, 3},   {"c1ccccc1Nc1ccccc1", 6, 2},
      {"c1ccncc1", 3, 2},    {"[H]", 0, 0},          {"F", 0, 0},
      {"[Cl-]", 0, 0},       {"[Na+]", 0, 0},        {"FCl(F)F", 1, 4},
      {"FI(F)(F)(F)(F)(F)F", 1, 3},  // seven bonds: connectivity 4 or more
      {"[CH3-]", 0, 3},      {"[CH2-]C", 0, 3},      {"C[CH2+]", 1, 2},
      {"C[O+](C)C", 1, 3},   {"C[S+](C)C", 1, 3},    {"CS(=O)(=O)C", 1, 3},
      {"CS(=O)C", 1, 3},     {"C=S", 1, 2},          {"[BH3-]C", 0, 3},
      {"B(C)(C)C", 0, 2},    {"C[N-]C", 1, 3},       {"C[N-]C=O", 1, 2},
      {"CC(=O)NC", 3, 2},    {"C=CN(C)C", 2, 3},     {"C[N+](=O)[O-]", 1, 2},
      {"[I-](Cl)Cl", 0, 4},  {"[ClH2+]", 0, 3},      {"[Fe]", 0, 0},
  };
  for (const auto& c : cases) {
    auto mol = Read(c.smiles);
    ZQPerceiveRingMembership(*mol);
    // Aromaticity must be marked before the query, since ring atoms such as pyridine's nitrogen
    // are expected to give 2.
    ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, true, 0, false);
    EXPECT_EQ(ZQAtomHybridization(AtomAt(*mol, c.atom)), c.code) << c.smiles;
  }
}

TEST(HybridizationTest, MarkingPerceivesAromaticityFirstAndOnce) {
  auto mol = Read("c1ccccc1CC");
  ZQPerceiveRingMembership(*mol);
  // The aromaticity flag is not yet set, so the aromatic result below comes from
  // ZQMarkHybridization.
  ASSERT_FALSE(mol->TestFlags(ZQMolFlagAromaticity));
  EXPECT_TRUE(ZQMarkHybridization(*mol));
  EXPECT_TRUE(mol->TestFlags(ZQMolFlagHybridization));
  EXPECT_TRUE(AtomAt(*mol, 0)->IsAromatic());
  EXPECT_EQ(AtomAt(*mol, 0)->GetHybridization(), 2u);
  EXPECT_EQ(AtomAt(*mol, 7)->GetHybridization(), 3u);
  // A hand-set value survives the second call, which shows the flag makes marking run only once.
  AtomAt(*mol, 7)->SetHybridization(1);
  ZQMarkHybridization(*mol);  // flag set: nothing changes
  EXPECT_EQ(AtomAt(*mol, 7)->GetHybridization(), 1u);
}

}  // namespace
