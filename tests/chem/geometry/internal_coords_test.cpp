/*
 * Tests the internal-coordinate code. A writer rewrites a sequence of Cartesian points in place as
 * distance, angle and torsion against the points before them, and a reader rebuilds Cartesian
 * points from those values. It also tests single-point placing and measuring and inferring a
 * molecule's dimension from its coordinates. Writer and reader each carry a ZQInternalCoordState
 * across calls, so points must be fed in sequence order. The rebuilt points are compared by
 * pairwise distances and torsions rather than by position.
 */
#include "chem/geometry/internal_coords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <limits>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mol_impl.h"

namespace {

using namespace ROVeza;

constexpr double kPi = 3.14159265358979323846;

TEST(InternalCoordsTest, WriterThenReaderRebuildsASequence) {
  const float pts[6][3] = {{1.0f, 2.0f, 3.0f},   {2.4f, 2.1f, 2.9f},  {2.9f, 3.3f, 3.5f},
                           {4.3f, 3.1f, 4.2f},   {4.5f, 1.8f, 4.9f},  {3.9f, 0.7f, 4.0f}};
  float work[6][3];
  ZQInternalCoordState writer;
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 3; ++k) work[i][k] = pts[i][k];
    ZQInternalCoordWriter(writer, work[i]);
  }
  EXPECT_EQ(writer.state, 3);  // 0 1 2 3 4 5 -> 3
  // Each point is stored as [distance, angle, torsion] against the points before it, and the slots
  // a point cannot yet have are 0. The second point keeps only a distance, the third adds an
  // angle, and a torsion appears from the fourth on.
  EXPECT_FLOAT_EQ(work[0][0], 0.0f);
  EXPECT_FLOAT_EQ(work[1][0], static_cast<float>(ZQDistanceOfPoints(pts[1], pts[0])));
  EXPECT_FLOAT_EQ(work[1][1], 0.0f);
  EXPECT_FLOAT_EQ(work[2][1], static_cast<float>(ZQAngleOfPoints(pts[2], pts[1], pts[0])));
  EXPECT_FLOAT_EQ(work[2][2], 0.0f);
  EXPECT_FLOAT_EQ(work[3][2],
                  static_cast<float>(ZQSignedTorsionOfPoints(pts[3], pts[2], pts[1], pts[0])));
  EXPECT_FLOAT_EQ(work[5][2],
                  static_cast<float>(ZQSignedTorsionOfPoints(pts[5], pts[4], pts[3], pts[2])));

  // A fresh state starts the reader at the first point, which rebuilds with x 0; the second
  // rebuilds with y 0 and a positive x.
  ZQInternalCoordState reader;
  for (auto& p : work) ZQInternalCoordReader(reader, p);
  EXPECT_FLOAT_EQ(work[0][0], 0.0f);
  EXPECT_FLOAT_EQ(work[1][1], 0.0f);
  EXPECT_GT(work[1][0], 0.0f);
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j)
      EXPECT_NEAR(ZQDistanceOfPoints(work[i], work[j]), ZQDistanceOfPoints(pts[i], pts[j]), 1e-4)
          << i << "-" << j;
  for (int i = 0; i + 3 < 6; ++i)
    EXPECT_NEAR(ZQSignedTorsionOfPoints(work[i], work[i + 1], work[i + 2], work[i + 3]),
                ZQSignedTorsionOfPoints(pts[i], pts[i + 1], pts[i + 2], pts[i + 3]), 1e-4);
}

TEST(InternalCoordsTest, PlacingInvertsMeasuring) {
  // Reference axes in general position, along z (relabelled axes), short
  // along x, and a torsion reference on the axis line.
  const float cases[][3][3] = {
      {{0.3f, -0.2f, 0.1f}, {1.5f, 0.4f, -0.3f}, {1.9f, 1.6f, 0.2f}},
      {{0, 0, 0}, {0, 0, 1.5f}, {1, 0.5f, 2}},
      {{0, 0, 0}, {0.05f, 0, 0}, {0.05f, 1, 0}},
  };
  for (const auto& c : cases) {
    for (double theta : {0.4, 1.9, 2.8}) {
      for (double phi : {-2.5, -0.7, 0.0, 1.1, 3.0}) {
        // Distance 1.3 with angles up to 2.8 and torsions of both signs. Placing and then
        // measuring against the same three references must return the inputs within 1e-4.
        const float ic[3] = {1.3f, static_cast<float>(theta), static_cast<float>(phi)};
        float placed[3], back[3];
        ZQPlaceFromInternalCoords(c[0], c[1], c[2], ic, placed);
        // The output must be finite even for the short and the axis-aligned reference sets.
        for (float v : placed) ASSERT_TRUE(std::isfinite(v));
        ZQInternalCoordsOfPoint(c[0], c[1], c[2], placed, back);
        EXPECT_NEAR(back[0], ic[0], 1e-4);
        EXPECT_NEAR(back[1], ic[1], 1e-4);
        EXPECT_NEAR(back[2], ic[2], 1e-4) << theta << " " << phi;
      }
    }
  }
}

TEST(InternalCoordsTest, DegeneratePlacements) {
  const float p1[3] = {1, 1, 1}, near[3] = {1.005f, 1, 1}, p3[3] = {0, 5, 0};
  const float ic[3] = {2, 1, 1};
  float out[3];
  // References closer than 0.01: the first reference.
  ZQPlaceFromInternalCoords(p1, near, p3, ic, out);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  // Angle 0 or pi: on the line through the references.
  const float p2[3] = {3, 1, 1};
  const float straight[3] = {2, static_cast<float>(kPi), 0.5f};
  ZQPlaceFromInternalCoords(p1, p2, p3, straight, out);
  // p1 to p2 points along +x, so angle pi at distance 2 from p1 lands at x = 1 - 2 = -1, with y
  // unchanged.
  EXPECT_NEAR(out[0], -1.0f, 1e-5);
  EXPECT_NEAR(out[1], 1.0f, 1e-5);
  // A torsion reference on the axis line: still at distance r and angle theta.
  const float onLine[3] = {5, 1, 1};
  // p1, p2 and onLine are collinear, so no torsion plane exists and only distance and angle are
  // checked.
  ZQPlaceFromInternalCoords(p1, p2, onLine, ic, out);
  EXPECT_NEAR(ZQDistanceOfPoints(out, p1), 2.0, 1e-5);
  EXPECT_NEAR(ZQAngleOfPoints(out, p1, p2), 1.0, 1e-5);
  // Fewer references: the prefix forms.
  ZQPlaceFromInternalCoords(nullptr, nullptr, nullptr, ic, out);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  // With only p1, the point lies 2 along +x from p1, at x 3, with y unchanged at 1.
  ZQPlaceFromInternalCoords(p1, nullptr, nullptr, ic, out);
  EXPECT_FLOAT_EQ(out[0], 3.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  // With p2 missing, the measured point (3,1,1) is 2 from p1, and the angle slot is 0.
  ZQInternalCoordsOfPoint(p1, nullptr, p3, p2, out);
  EXPECT_FLOAT_EQ(out[0], 2.0f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  // An unknown state leaves point and state alone.
  ZQInternalCoordState s;
  s.state = 7;
  float pt[3] = {1, 2, 3};
  ZQInternalCoordWriter(s, pt);
  ZQInternalCoordReader(s, pt);
  EXPECT_EQ(s.state, 7);
  EXPECT_FLOAT_EQ(pt[2], 3.0f);
}

TEST(InternalCoordsTest, DimensionFromCoordinates) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<std::array<float, 3>> points;
    int dimension;
  };
  const Case cases[] = {
      {{{0, 0, 0}}, 0},
      {{{0, 0, 1.5f}}, 1},
      {{{1, 0, 0}, {-2, 0, 0}}, 1},
      {{{1, 0, 0}, {0, 2, 0}, {3, 3, 0}}, 2},
      {{{0, 1, 0}, {0, 0, 2}}, 2},
      {{{1, 0, 0}, {0, 1e-30f, 0}, {0, 0, -4}}, 3},
      {{{nan, 0, 0}}, 1},
  };
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    for (const auto& p : c.points) mol.SetCoords(mol.NewAtom(6), p.data());
    // The dimension is set to 9 first, so each case shows ZQDimensionFromCoordinates overwriting
    // it.
    mol.SetDimension(9);
    ZQDimensionFromCoordinates(mol);
    // In every case the expected value equals the number of axes on which some coordinate is
    // nonzero. This holds for the 1e-30 y value and for the NaN x value, which counts once.
    EXPECT_EQ(mol.GetDimension(), c.dimension) << c.points.size();
  }
  ZQDefaultMol empty;
  ZQDimensionFromCoordinates(empty);
  // A molecule with no atoms gets dimension 0.
  EXPECT_EQ(empty.GetDimension(), 0);
}

}  // namespace
