#include "iupac/substituent_shapes.h"

#include <gtest/gtest.h>

#include <string>

#include "iupac/ring_support.h"

namespace ZQIUPAC {
namespace {

using iupac_test::PerceivedPart;
using iupac_test::PrepareRingPart;

std::uint32_t Shape(PerceivedPart& part, unsigned parent, unsigned first) {
  return SubstituentShape(*part.context, part.Atom(parent), part.Atom(first));
}

TEST(SubstituentShapesTest, AlikeSubstituentsShareAShapeHoweverWritten) {
  // Atom 1 carries two 3-methylcyclobutyl groups, written from different
  // ends of the ring, and a methyl.
  PerceivedPart part = PrepareRingPart("CC(C1CC(C)C1)C1CC(C1)C");
  const std::uint32_t a = Shape(part, 1, 2);
  EXPECT_NE(a, 0u);
  EXPECT_EQ(Shape(part, 1, 7), a);
  EXPECT_NE(Shape(part, 1, 0), a);
  EXPECT_NE(Shape(part, 1, 0), 0u);
}

TEST(SubstituentShapesTest, DifferentSubstituentsHaveDifferentShapes) {
  struct Case {
    const char* smiles;
    unsigned parent, first, other;
  };
  const Case cases[] = {
      {"CC(C1CC(C)C1)C1C(C)CC1", 1, 2, 7},  // 3- and 2-methylcyclobutyl
      {"CC(CCO)CC[18OH]", 1, 2, 5},         // an isotope
      {"CC(CC[NH3+])CCN", 1, 2, 5},         // a charge
      {"CC(C=CC)CCC", 1, 2, 5},             // a double bond
      {"CC(c1ccccc1)C1=CC=CCC1", 1, 2, 8},  // aromatic and not
      {"CC(C1CC1)C1CCC1", 1, 2, 5},         // ring sizes
  };
  for (const Case& c : cases) {
    PerceivedPart part = PrepareRingPart(c.smiles);
    const std::uint32_t a = Shape(part, c.parent, c.first);
    const std::uint32_t b = Shape(part, c.parent, c.other);
    EXPECT_NE(a, 0u) << c.smiles;
    EXPECT_NE(b, 0u) << c.smiles;
    EXPECT_NE(a, b) << c.smiles;
  }
}

TEST(SubstituentShapesTest, WhatShapesDoNotDescribeHasNoShape) {
  struct Case {
    std::string smiles;
    unsigned parent, first;
  };
  const Case cases[] = {
      {"CC(C[C@H](F)Cl)C", 1, 2},                     // a stereocentre
      {"CC(/C=C/C)C", 1, 2},                          // a stereo double bond
      {"CC(C[H])C", 1, 2},                            // a hydrogen atom
      {"CC(C*)C", 1, 2},                              // a "*" atom
      {"C1CCC1", 0, 1},                               // a ring bond
      {"CC1" + std::string(70, 'C') + "C1", 0, 1},    // a ring of 72 atoms
      {"CC(C1CC2CC1C2)C", 1, 2},                      // two rings in one system
  };
  for (const Case& c : cases) {
    PerceivedPart part = PrepareRingPart(c.smiles);
    EXPECT_EQ(Shape(part, c.parent, c.first), 0u) << c.smiles;
  }
}

}  // namespace
}  // namespace ZQIUPAC
