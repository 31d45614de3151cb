/*
 * Tests grid geometry and the fixed grid that writes its values into an outside array. Each axis
 * spans its dimension times the spacing, centred on its midpoint, and ExpectCorners checks the six
 * resulting extents. CountingGrid counts calls to the OnResize hook, so the tests can tell a real
 * dimension change from a repeated one. ZQFixedGrid is checked for refusing a wrong size or a null
 * pointer, for copies that use the same array, and for ZQFixedRefGrid views whose copies report
 * the plain fixed-grid type.
 */
#include "system/grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "system/interface/message_capture.h"

using ZQSystem::ZQFixedGrid;
using ZQSystem::ZQGridBase;

namespace {

// Counts the calls of the resize hook.
class CountingGrid : public ZQGridBase {
 public:
  int resizes = 0;

 protected:
  void OnResize() override { ++resizes; }
};

void ExpectCorners(const ZQGridBase& g, float xmin, float xmax, float ymin, float ymax, float zmin, float zmax) {
  EXPECT_FLOAT_EQ(g.GetXMin(), xmin);
  EXPECT_FLOAT_EQ(g.GetXMax(), xmax);
  EXPECT_FLOAT_EQ(g.GetYMin(), ymin);
  EXPECT_FLOAT_EQ(g.GetYMax(), ymax);
  EXPECT_FLOAT_EQ(g.GetZMin(), zmin);
  EXPECT_FLOAT_EQ(g.GetZMax(), zmax);
}

TEST(GridTest, DefaultGeometry) {
  const ZQGridBase g;
  EXPECT_EQ(g.GetSize(), 1u);
  EXPECT_EQ(g.GetSpacing(), 0.5f);
  // One point at spacing 0.5 spans 1 × 0.5, that is ±0.25 around midpoint 0 on each axis.
  ExpectCorners(g, -0.25f, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f);
  EXPECT_FALSE(g.IsSpacingSet() || g.IsXMidSet() || g.IsYMidSet() || g.IsZMidSet() || g.HasTitle());
  float x, y, z;
  EXPECT_FALSE(g.GetMidpoint(x, y, z));
  EXPECT_TRUE(g.IsA(ZQSystem::ZQTypeIdOf<ZQSystem::ZQGridAbstractBase>()));
  EXPECT_TRUE(g.IsA(ZQSystem::ZQTypeIdOf<ZQSystem::ZQBase>()));
}

TEST(GridTest, Setters) {
  CountingGrid g;
  // Zero and negative spacings are refused, and the spacing stays unset at the default 0.5.
  EXPECT_FALSE(g.SetSpacing(0.0f));
  EXPECT_FALSE(g.SetSpacing(-1.0f));
  EXPECT_FALSE(g.IsSpacingSet());
  EXPECT_EQ(g.GetSpacing(), 0.5f);

  EXPECT_FALSE(g.SetDimensions(10, 0, 1));
  EXPECT_TRUE(g.SetDimensions(10, 1, 1));
  EXPECT_EQ(g.resizes, 1);
  // Setting the same dimensions again succeeds without calling OnResize.
  EXPECT_TRUE(g.SetDimensions(10, 1, 1));
  EXPECT_EQ(g.resizes, 1);
  EXPECT_TRUE(g.SetSpacing(2.0f));
  // Ten points at spacing 2 span 20, giving -10 to 10 on x; y and z, with one point each, span ±1.
  ExpectCorners(g, -10.0f, 10.0f, -1.0f, 1.0f, -1.0f, 1.0f);
  EXPECT_EQ(g.GetSize(), 10u);

  // Point counts beyond 32 bits are refused, on one axis too.
  EXPECT_FALSE(g.SetDimensions(65536, 65536, 1));
  // With x already 10, a y of 2^30 gives 10 × 2^30 points, which is past 32 bits. Size and resize
  // count stay as they were.
  EXPECT_FALSE(g.SetYDim(1u << 30));
  EXPECT_EQ(g.GetSize(), 10u);
  EXPECT_EQ(g.resizes, 1);

  CountingGrid d;
  EXPECT_TRUE(d.SetXDim(4));
  // A zero dimension is refused on a single axis as well.
  EXPECT_FALSE(d.SetZDim(0));
  EXPECT_EQ(d.GetSize(), 4u);
  ExpectCorners(d, -1.0f, 1.0f, -0.25f, 0.25f, -0.25f, 0.25f);
  EXPECT_TRUE(d.SetMidpoint(1, 2, 3));
  float x, y, z;
  EXPECT_TRUE(d.GetMidpoint(x, y, z));

  ZQGridBase assigned;
  assigned = d;
  EXPECT_EQ(assigned.GetXMid(), 1.0f);
  EXPECT_EQ(assigned.GetZMid(), 3.0f);
  // Assignment copies dimensions, spacing and midpoint. With 4 points at 0.5, x spans 2 around 1,
  // so 0 to 2; y and z span 0.5 around 2 and 3.
  ExpectCorners(assigned, 0.0f, 2.0f, 1.75f, 2.25f, 2.75f, 3.25f);
  EXPECT_EQ(assigned.GetSize(), 4u);
}

TEST(GridTest, FullConstructorAndClear) {
  ZQGridBase g(2, 3, 4, 1.0f, 0.0f, -1.0f, 0.25f, "box");
  EXPECT_TRUE(g.IsSpacingSet() && g.IsXMidSet() && g.IsYMidSet() && g.IsZMidSet());
  EXPECT_EQ(g.GetSize(), 24u);
  g.AddData<int>("k", 3);
  // Clear removes the title and attached data but keeps the geometry: 2 × 3 × 4 = 24 points,
  // spacing 0.25 and x midpoint 1.
  g.Clear();
  EXPECT_EQ(g.GetTitle(), "");
  EXPECT_FALSE(g.HasAnyData());
  EXPECT_EQ(g.GetSize(), 24u);
  EXPECT_EQ(g.GetSpacing(), 0.25f);
  EXPECT_EQ(g.GetXMid(), 1.0f);
}

TEST(GridTest, FixedGridValues) {
  std::vector<int> values(8, 0);
  // values must outlive the grid, which stores into values.data(). A 2 × 2 × 2 grid needs exactly
  // 8 entries.
  ZQFixedGrid<int> g(ZQGridBase(2, 2, 2, 0, 0, 0, 1.0f, ""), values.data());
  const std::vector<int> eight = {1, 2, 3, 4, 5, 6, 7, 8};
  MessageCapture capture;
  // Seven elements against eight points is refused with a warning, and so is a null pointer.
  EXPECT_FALSE(g.SetData(eight.data(), 7));
  EXPECT_EQ(capture.Take(), "Warning: Attempting to set grid data with wrong size array\n");
  EXPECT_FALSE(g.SetData(static_cast<const int*>(nullptr), 8u));
  EXPECT_EQ(capture.Take(), "Warning: Attempting to set grid data with zero pointer\n");
  EXPECT_TRUE(g.SetData(eight.data(), 8));
  EXPECT_EQ(values, eight);

  // Copies share the values; a view's copy is a plain fixed grid.
  std::unique_ptr<ZQFixedGrid<int>> copy(g.CreateCopy());
  EXPECT_EQ(copy->GetValues(), values.data());
  // The view starts 4 entries into the same array, so its copy's first value is eight[4], which is
  // 5.
  ZQSystem::ZQFixedRefGrid<int> view(g, values.data() + 4);
  std::unique_ptr<ZQFixedGrid<int>> viewCopy(view.CreateCopy());
  EXPECT_EQ(viewCopy->TypeId(), ZQSystem::ZQTypeIdOf<ZQFixedGrid<int>>());
  EXPECT_EQ(view.TypeId(), ZQSystem::ZQTypeIdOf<ZQFixedGrid<int>>());
  EXPECT_EQ(viewCopy->GetValues()[0], 5);
  EXPECT_TRUE(view.IsA(ZQSystem::ZQTypeIdOf<ZQGridBase>()));
}

}  // namespace
