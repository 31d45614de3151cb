/*
 * Checks the binary grid records of single grids and multi-grids. Grids are written through the
 * standard handler and read back either through the group readers or directly through the geometry
 * and data read functors. A grid group holds a "ZQGridBase" geometry record and, when there are
 * values, a data record. The geometry must be read first, since the data record's size is checked
 * against the dimensions it sets. Round trips are checked byte for byte by rewriting what was
 * read.
 */
#include "chem/binary/grid_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/record_dispatch.h"
#include "platform/memory_stream.h"
#include "standard_records_support.h"

using namespace ZQSystem;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using ROVeza::ZQBinaryIOHandler;

namespace {

// Writing and reading share the standard handler from the test support, so tags resolve the same
// way in both directions.
ZQBinaryIOHandler& Handler() { return binary_test::StandardHandler(); }

// Returns the bytes even when the write fails; the failure is only recorded by EXPECT_TRUE.
template <class G>
std::string Write(const G& grid) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ROVeza::ZQBWriteObjectRecord<G>(out, grid, Handler()));
  return out.GetString();
}

// Tag length byte 0x8A is 10 with the high bit set, and A0 is the size 32: three mark bytes, three
// dimensions of 1 as little-endian words, four floats, and the empty-title byte 0x80.
TEST(GridRecordsTest, DefaultGeometryRecord) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQWriteGridBaseRecord(out, ZQGridBase()));
  EXPECT_EQ(Hex(out.GetString()),
            "00 8A 5A 51 47 72 69 64 42 61 73 65 A0 "  // tag "ZQGridBase", size 32
            "01 3F 00 01 00 00 00 01 00 00 00 01 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F 80");
}

ZQGrid<int> SmallIntGrid() {
  // The eight values fill the 2 · 2 · 2 points; the last is the largest int, so any lost bit shows
  // up.
  ZQGrid<int> g(ZQGridBase(2, 2, 2, 1.0f, -2.0f, 0.5f, 0.5f, "abc"));
  const std::vector<int> v = {1, -2, 3, 4, 5, 6, 7, 0x7FFFFFFF};
  EXPECT_TRUE(g.SetData(v.data(), 8u));
  return g;
}

template <class G>
void ExpectSameGeometry(const G& a, const G& b) {
  EXPECT_EQ(a.GetXDim(), b.GetXDim());
  EXPECT_EQ(a.GetYDim(), b.GetYDim());
  EXPECT_EQ(a.GetZDim(), b.GetZDim());
  EXPECT_EQ(a.GetXMid(), b.GetXMid());
  EXPECT_EQ(a.GetYMid(), b.GetYMid());
  EXPECT_EQ(a.GetZMid(), b.GetZMid());
  EXPECT_EQ(a.GetSpacing(), b.GetSpacing());
  EXPECT_EQ(a.GetTitle(), b.GetTitle());
  EXPECT_EQ(a.IsXMidSet(), b.IsXMidSet());
  EXPECT_EQ(a.IsSpacingSet(), b.IsSpacingSet());
}

TEST(GridRecordsTest, IntGridRoundTrip) {
  const ZQGrid<int> g = SmallIntGrid();
  const std::string bytes = Write(g);
  // Group tag, size 13 + 35 + 16 + 32 = 96, then the geometry record of 35
  // payload bytes with every flag, then the data record of 32 bytes.
  EXPECT_EQ(bytes.substr(0, 11), Bytes("00 89") + "ZQIntGrid");
  EXPECT_EQ(Hex(bytes.substr(11, 1)), "E0");
  EXPECT_EQ(bytes.substr(12, 12), Bytes("00 8A") + "ZQGridBase");
  // A3 is 35 with the high bit set: 3 mark bytes, 28 bytes of numbers, the title length byte and
  // "abc".
  EXPECT_EQ(Hex(bytes.substr(24, 4)), "A3 01 3F 1F");
  EXPECT_EQ(bytes.substr(60, 15), Bytes("00 8D") + "ZQIntGridData");
  EXPECT_EQ(Hex(bytes.substr(75, 1)), "A0");
  // Values start at offset 76, right after the data size byte A0, and are 8 ints of 4 bytes.
  EXPECT_EQ(bytes.size(), 76u + 32u);

  ZQGrid<int> back;
  auto in = In(bytes);
  EXPECT_EQ(ROVeza::ZQBReadIntGridRecord(in, back, Handler()), ROVeza::ZQBSuccess);
  ExpectSameGeometry(back, g);
  EXPECT_EQ(std::vector<int>(back.GetValues(), back.GetValues() + 8), std::vector<int>(g.GetValues(), g.GetValues() + 8));
  EXPECT_EQ(Write(back), bytes);
}

TEST(GridRecordsTest, GenericDataAndUnsetFields) {
  ZQGrid<float> g;
  // Midpoints and spacing are never set here, so their marks go out clear.
  EXPECT_TRUE(g.SetDimensions(3, 1, 1));
  g.AddData<int>("level", 7);
  const float v[3] = {0.5f, -1.0f, 2.25f};
  g.SetData(v, 3u);
  const std::string bytes = Write(g);
  ZQGrid<float> back;
  back.SetXMid(9.0f);  // the record's zero midpoint is not applied: its flag is clear
  auto in = In(bytes);
  EXPECT_EQ(ROVeza::ZQBReadFloatGridRecord(in, back, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(back.GetXMid(), 9.0f);
  EXPECT_FALSE(back.IsYMidSet());
  EXPECT_FALSE(back.IsSpacingSet());
  EXPECT_EQ(*back.GetData<int>("level"), 7);
  EXPECT_EQ(back.GetValues()[2], 2.25f);
  EXPECT_EQ(back.GetSize(), 3u);
}

// A "ZQGridBase" payload with the given marks and dimension/number bytes.
std::string GeometryPayload(const std::string& marks, const std::string& numbers, const std::string& title) {
  // The length byte is 0x80 ORed with the title length, like the size bytes; "ttl" gives 0x83.
  return marks + numbers + std::string(1, static_cast<char>(0x80 | title.size())) + title;
}

TEST(GridRecordsTest, ForeignByteOrder) {
  // Big-endian dimensions 2, 1, 1 and floats 1.0 (x), 0, 0, spacing 2.0.
  const std::string numbers = Bytes("00 00 00 02 00 00 00 01 00 00 00 01 3F 80 00 00 00 00 00 00 00 00 00 00 40 00 00 00");
  const std::string payload = GeometryPayload(Bytes("02 21 09"), numbers, "");
  ZQGrid<int> g;
  // Eight 0x01 bytes follow for the data record: 2 · 1 · 1 ints of 4 bytes each.
  auto in = In(payload + std::string(8, '\1'));
  const ZQGridBaseReadFxn<ZQGrid<int>> reader;
  // The size passed is the payload length, 3 + 28 + 1 = 32 bytes.
  EXPECT_EQ(reader.Read(in, g, static_cast<uint32_t>(payload.size()), 0, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(g.GetXDim(), 2u);
  EXPECT_EQ(g.GetXMid(), 1.0f);
  EXPECT_EQ(g.GetSpacing(), 2.0f);
  // The values are taken as they are.
  const ZQGridDataReadFxn<int> data("ZQIntGridData");
  EXPECT_EQ(data.Read(in, g, 8, 0, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(g.GetValues()[0], 0x01010101);
}

TEST(GridRecordsTest, GeometryRecordFaults) {
  const std::string numbers = Bytes("02 00 00 00 02 00 00 00 02 00 00 00") + std::string(16, '\0');
  const ZQGridBaseReadFxn<ZQGrid<int>> reader;
  const ZQGridBaseReadFxn<ZQMultiGrid<int>> multiReader;
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t size;
    ROVeza::ZQBReturn result;
    const char* title;
  };
  // 35 geometry bytes with the title "ttl", then 32 zero bytes for the 8 int values.
  const std::string full = GeometryPayload(Bytes("01 3F 10"), numbers, "ttl") + std::string(32, '\0');
  std::string longTitle = GeometryPayload(Bytes("01 3F 10"), numbers, "") + "abcd";
  // Offset 31 is the title length byte, after 3 marks and 28 number bytes; 0x89 claims 9 bytes
  // where only 4 remain in the record.
  longTitle[31] = static_cast<char>(0x89);  // title of 9 bytes in a record of 36
  // The reader fails on a stream shorter than the record, on a record shorter than its fixed
  // fields, and when the 32 value bytes are not all in the stream after the record; a title
  // running past the record end is dropped rather than failing the read.
  const Case cases[] = {
      {"whole", full, 35, ROVeza::ZQBSuccess, "ttl"},
      {"cut short", full.substr(0, 20), 35, ROVeza::ZQBIncorrectSize, ""},
      {"title beyond the record", longTitle + std::string(32, '\0'), 36, ROVeza::ZQBSuccess, ""},
      {"values cannot follow", full.substr(0, 35 + 31), 35, ROVeza::ZQBIncorrectSize, ""},
      {"record too small", full, 20, ROVeza::ZQBIncorrectSize, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQGrid<int> g;
    auto in = In(c.bytes);
    EXPECT_EQ(reader.Read(in, g, c.size, 0, Handler()), c.result);
    EXPECT_EQ(g.GetTitle(), c.title);
    // A failed read leaves the grid at its default single point.
    EXPECT_EQ(g.GetSize(), c.result == ROVeza::ZQBSuccess ? 8u : 1u);
    if (c.result == ROVeza::ZQBSuccess) {
      EXPECT_EQ(in.Tell(), c.size);  // the whole record, no more
    }
  }
  // A multi-grid allocates nothing for its dimensions while it has no grids.
  ZQMultiGrid<int> m;
  auto in = In(full.substr(0, 35));
  // Only the 35 payload bytes are present, yet this read succeeds, unlike the single grid's
  // "values cannot follow" case.
  EXPECT_EQ(multiReader.Read(in, m, 35, 0, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(m.GetSize(), 8u);
}

ZQMultiGrid<float> ThreeGrids() {
  ZQMultiGrid<float> m;
  // Three grids of 10 points hold 30 values back to back: value i is point i % 10 of grid i / 10.
  m.SetDimensions(10, 1, 1);
  EXPECT_TRUE(m.SetNumGrids(3));
  for (uint32_t i = 0; i < 30; ++i) m.GetValues()[i] = static_cast<float>(i);
  return m;
}

TEST(GridRecordsTest, MultiGrids) {
  ZQMultiGrid<float> m = ThreeGrids();
  EXPECT_EQ(m.GetNumViews(), 3u);
  EXPECT_EQ(m.GetGrid(2)->GetValues()[0], 20.0f);
  const std::string bytes = Write(m);
  EXPECT_NE(bytes.find(std::string("ZQFloatMultiGridData") + Bytes("F8")), std::string::npos);  // 120 bytes
  ZQMultiGrid<float> back;
  auto in = In(bytes);
  EXPECT_EQ(ROVeza::ZQBReadFloatMultiGridRecord(in, back, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(back.GetNumGrids(), 3u);
  EXPECT_EQ(back.GetGrid(1)->GetValues()[9], 19.0f);
  EXPECT_EQ(Write(back), bytes);

  // Data records of whole grids only.
  const ZQMultiGridDataReadFxn<float> data("ZQFloatMultiGridData");
  // The first read is told 80 bytes, which is two whole grids of 40 bytes, and shrinks the
  // multi-grid from three grids to two.
  const std::string eighty(84, '\0');
  auto in80 = In(eighty);
  EXPECT_EQ(data.Read(in80, back, 80, 0, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(back.GetNumGrids(), 2u);
  EXPECT_EQ(back.GetNumViews(), 2u);
  auto in84 = In(eighty);
  // 84 is not a multiple of 40, so no whole number of grids fits the record.
  EXPECT_EQ(data.Read(in84, back, 84, 0, Handler()), ROVeza::ZQBIncorrectSize);

  // Fewer and more grids keep the values that remain.
  ZQMultiGrid<float> r = ThreeGrids();
  EXPECT_FALSE(r.SetNumGrids(0));
  EXPECT_TRUE(r.SetNumGrids(1));
  // Growing from one grid to two keeps values 0 to 9 and zero-fills the new grid.
  EXPECT_TRUE(r.SetNumGrids(2));
  EXPECT_EQ(r.GetValues()[9], 9.0f);
  EXPECT_EQ(r.GetValues()[10], 0.0f);
  EXPECT_FALSE(r.SetNumGrids(0x20000000));  // 2^32 bytes or more

  // The fixed multi-grid is written under the same tags.
  ZQFixedMultiGrid<float> fixed;
  fixed.SetDimensions(10, 1, 1);
  fixed.SetNumGrids(3);
  for (uint32_t i = 0; i < 30; ++i) fixed.GetValues()[i] = static_cast<float>(i);
  // The fixed multi-grid has the same dimensions, grid count and values as ThreeGrids, and so
  // produces the same bytes.
  EXPECT_EQ(Write(fixed), bytes);
}

TEST(GridRecordsTest, GridsWithoutValues) {
  // No grids: no data record, and the group reads back.
  ZQMultiGrid<int> empty;
  empty.SetDimensions(4, 4, 4);
  const std::string bytes = Write(empty);
  EXPECT_EQ(bytes.find("ZQIntMultiGridData"), std::string::npos);
  ZQMultiGrid<int> back;
  auto in = In(bytes);
  EXPECT_EQ(ROVeza::ZQBReadIntMultiGridRecord(in, back, Handler()), ROVeza::ZQBSuccess);
  EXPECT_EQ(back.GetSize(), 64u);
  EXPECT_EQ(back.GetNumGrids(), 0u);

  // A data record before the geometry meets one point and is refused.
  ZQGrid<int> g;
  const ZQGridDataReadFxn<int> data("ZQIntGridData");
  auto in8 = In(std::string(8, '\0'));
  // The default grid has one point of 4 bytes, so 8 bytes of ints cannot be taken.
  EXPECT_EQ(data.Read(in8, g, 8, 0, Handler()), ROVeza::ZQBIncorrectSize);
}

}  // namespace
