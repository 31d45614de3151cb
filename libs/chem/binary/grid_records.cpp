/*
 * Writes and reads the grid geometry record and the grid groups, and registers each grid class's
 * readers and writers with a handler. Each payload is built in a scratch stream first, so its size
 * can be written before it, after the tag. A group holds the generic data, then the geometry
 * record, then the data record's header and the raw values. Reading parses the geometry into a
 * ZQGridBaseFields and applies it to the grid only after the whole payload has been read, so a
 * record that is cut short leaves the grid unchanged.
 */
#include "chem/binary/grid_records.h"

#include <limits>
#include <string>

#include "chem/binary/record_dispatch.h"
#include "chem/binary/record_groups.h"
#include "chem/binary/scratch_streams.h"
#include "platform/memory_stream.h"

namespace ZQSystem {

using ROVeza::ZQBReturn;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

namespace {

// 3 single bytes (two marks and the flags), 12 for the dimensions, 12 for the midpoint and 4 for
// the spacing: 3 + 12 + 12 + 4 = 31.
constexpr uint32_t kFixedFieldBytes = 31;  // marks, flags, dimensions, midpoint, spacing

// Copies the value's 4 bytes in host order; the reader uses the marks to decide whether to swap
// them.
void Put32(zqostream& out, const void* value) { out.WriteBytes(value, 4); }

}  // namespace

bool ZQWriteGridBaseRecord(zqostream& out, const ZQGridBase& grid) {
  ROVeza::ZQBScratchOut collected;
  zqostream& p = collected.Stream();
  p.PutByte(ROVeza::ZQBIntByteOrderMark());
  p.PutByte(ROVeza::ZQBFloatByteOrderMark());
  unsigned char flags = 0;
  if (grid.IsXMidSet()) flags |= 0x01;
  if (grid.IsYMidSet()) flags |= 0x02;
  if (grid.IsZMidSet()) flags |= 0x04;
  if (grid.IsSpacingSet()) flags |= 0x08;
  if (grid.HasTitle()) flags |= 0x10;
  p.PutByte(flags);
  const uint32_t dims[3] = {grid.GetXDim(), grid.GetYDim(), grid.GetZDim()};
  for (const uint32_t& d : dims) Put32(p, &d);
  const float numbers[4] = {grid.GetXMid(), grid.GetYMid(), grid.GetZMid(), grid.GetSpacing()};
  for (const float& f : numbers) Put32(p, &f);
  const std::string title = grid.GetTitle();
  ROVeza::ZQBWriteDataLength(p, title.size());
  if (!title.empty()) p.WriteBytes(title.data(), static_cast<uint32_t>(title.size()));
  // The payload's size is known only now, so the tag and the 32-bit length are written after it
  // has been collected.
  const std::string payload = collected.Stream().GetString();
  if (payload.empty() || payload.size() > UINT32_MAX) return false;
  ROVeza::ZQBWriteTagName(out, "ZQGridBase");
  ROVeza::ZQBWriteDataLength32(out, static_cast<uint32_t>(payload.size()));
  out.WriteBytes(payload.data(), static_cast<uint32_t>(payload.size()));
  return true;
}

bool ZQBWriteGridGroup(zqostream& out, const ZQGridBase& grid, const char* groupTag, const char* dataTag,
                       const void* values, uint64_t valueBytes, ROVeza::ZQBinaryIOHandler& handler) {
  ROVeza::ZQBScratchOut first;
  // The generic data and the geometry share one scratch stream, so their combined size is known
  // before the group header is written.
  if (!ROVeza::ZQBWriteBaseRecord(first.Stream(), grid, handler)) return false;
  ZQWriteGridBaseRecord(first.Stream(), grid);
  const std::string a = first.Stream().GetString();
  if (a.empty()) return false;
  // A data record of size 0 could not be read back: a grid without values
  // has none.
  std::string b;
  if (valueBytes != 0) {
    if (valueBytes > UINT32_MAX || !values) return false;
    ROVeza::ZQBScratchOut head;
    ROVeza::ZQBWriteTagName(head.Stream(), dataTag);
    ROVeza::ZQBWriteDataLength32(head.Stream(), static_cast<uint32_t>(valueBytes));
    b = head.Stream().GetString();
  }
  // For example, a 2x2x2 float grid has 32 value bytes, which are added to the data header and the
  // generic-data and geometry bytes.
  const uint64_t groupSize = valueBytes + b.size() + a.size();
  if (groupSize > UINT32_MAX) return false;
  if (!ROVeza::ZQBWriteTagName(out, groupTag)) return false;
  ROVeza::ZQBWriteDataLength32(out, static_cast<uint32_t>(groupSize));
  out.WriteBytes(a.data(), static_cast<uint32_t>(a.size()));
  if (!b.empty()) {
    out.WriteBytes(b.data(), static_cast<uint32_t>(b.size()));
    out.WriteBytes(values, static_cast<uint32_t>(valueBytes));
  }
  return true;
}

// A memory stream with a block gives the bytes between its cursor and its window end. Any other
// stream gives the maximum, so the geometry reader's value check never refuses a grid read from
// it.
uint64_t ZQBRemainingPayload(zqistream& in) {
  if (auto* memory = dynamic_cast<ZQPlatform::zqisstream*>(&in); memory && memory->HasBlock())
    return static_cast<uint64_t>(memory->WindowEnd() - memory->Cursor());
  return std::numeric_limits<uint64_t>::max();
}

ZQBReturn ZQBReadGridBaseFields(zqistream& in, uint32_t sizeLow, ZQGridBaseFields& fields) {
  // The fixed fields and at least one byte of the title length.
  if (sizeLow < kFixedFieldBytes + 1) return ROVeza::ZQBIncorrectSize;
  unsigned char marks[3];
  if (in.ReadBytes(marks, 3) != 3) return ROVeza::ZQBIncorrectSize;
  // Marks other than the writer's 1 and '?' mean the record came from the other byte order, so
  // integers and floats are swapped as they are read.
  const bool swapInts = marks[0] != 1;
  const bool swapFloats = marks[1] != '?';
  fields.flags = marks[2];
  // The three dimensions take 12 bytes, as do the three midpoint coordinates.
  if (!ROVeza::ZQBReadBlock32(in, fields.dim, 12, swapInts)) return ROVeza::ZQBIncorrectSize;
  if (!ROVeza::ZQBReadBlock32(in, fields.mid, 12, swapFloats)) return ROVeza::ZQBIncorrectSize;
  if (!ROVeza::ZQBReadValue32(in, &fields.spacing, swapFloats)) return ROVeza::ZQBIncorrectSize;
  uint64_t length = 0;
  unsigned lengthBytes = 0;
  // Each byte adds 7 bits, lowest first, and a byte with the high bit set is the last one. For
  // example, 0x2C then 0x82 gives 44 + (2 << 7) = 300.
  for (bool last = false; !last;) {
    const int byte = in.GetByte();
    // Ten bytes carry 70 bits, which covers every 64-bit length, so an eleventh byte is refused.
    if (byte < 0 || lengthBytes == 10) return ROVeza::ZQBIncorrectSize;
    length |= static_cast<uint64_t>(byte & 0x7F) << (7 * lengthBytes++);
    last = (byte & 0x80) != 0;
  }
  const uint64_t consumed = kFixedFieldBytes + lengthBytes;
  // Guards the subtraction below against underflow when the length bytes run past the stated size.
  if (consumed > sizeLow) return ROVeza::ZQBIncorrectSize;
  uint64_t rest = sizeLow - consumed;
  // A title that would reach beyond the record is not applied; the rest of
  // the record is skipped so that the next record starts in its place.
  if (length != 0 && length <= rest) {
    fields.title.resize(static_cast<size_t>(length));
    if (in.ReadBytes(fields.title.data(), static_cast<uint32_t>(length)) != length) return ROVeza::ZQBIncorrectSize;
    fields.hasTitle = true;
    rest -= length;
  }
  if (rest != 0 && !in.SkipBytes(static_cast<int64_t>(rest))) return ROVeza::ZQBIncorrectSize;
  return ROVeza::ZQBSuccess;
}

void ZQApplyGridBaseFields(const ZQGridBaseFields& f, ZQGridBase& grid) {
  grid.SetDimensions(f.dim[0], f.dim[1], f.dim[2]);
  if (f.flags & 0x01) grid.SetXMid(f.mid[0]);
  if (f.flags & 0x02) grid.SetYMid(f.mid[1]);
  if (f.flags & 0x04) grid.SetZMid(f.mid[2]);
  if (f.flags & 0x08) grid.SetSpacing(f.spacing);
  // The title is applied only when the flag is set and a title was actually read.
  if ((f.flags & 0x10) && f.hasTitle) grid.SetTitle(f.title);
}

}  // namespace ZQSystem

namespace ROVeza {

using namespace ZQSystem;

// Each function reads one record as one grid class, through the handler's readers registered for
// that class.
ZQBReturn ZQBReadIntGridRecord(ZQPlatform::zqistream& in, ZQGrid<int>& grid, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQGrid<int>>(in, grid, handler);
}
ZQBReturn ZQBReadIntMultiGridRecord(ZQPlatform::zqistream& in, ZQMultiGrid<int>& grid, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQMultiGrid<int>>(in, grid, handler);
}
ZQBReturn ZQBReadFloatGridRecord(ZQPlatform::zqistream& in, ZQGrid<float>& grid, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQGrid<float>>(in, grid, handler);
}
ZQBReturn ZQBReadFloatMultiGridRecord(ZQPlatform::zqistream& in, ZQMultiGrid<float>& grid,
                                      ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQMultiGrid<float>>(in, grid, handler);
}

namespace {

// The readers of one grid class: group, data, geometry, generic data.
template <class G, class DataReader>
void AddGridReaders(ZQBinaryIOHandler& handler, const char* groupTag, const char* dataTag) {
  // The group reader dispatches the group's nested records as G to the data, geometry and "ZQBase"
  // generic-data readers added after it.
  handler.AddReader(ZQGridReadFxn<G>(groupTag));
  handler.AddReader(DataReader(dataTag));
  handler.AddReader(ZQGridBaseReadFxn<G>());
  handler.AddReader(ZQGroupReadFxn<G, ZQBase>("ZQBase"));
}

}  // namespace

void ZQAddIntGridReaders(ZQBinaryIOHandler& handler) {
  AddGridReaders<ZQGrid<int>, ZQGridDataReadFxn<int>>(handler, "ZQIntGrid", "ZQIntGridData");
}

void ZQAddIntMultiGridReaders(ZQBinaryIOHandler& handler) {
  AddGridReaders<ZQMultiGrid<int>, ZQMultiGridDataReadFxn<int>>(handler, "ZQIntMultiGrid", "ZQIntMultiGridData");
}

void ZQAddFloatGridReaders(ZQBinaryIOHandler& handler) {
  AddGridReaders<ZQGrid<float>, ZQGridDataReadFxn<float>>(handler, "ZQFloatGrid", "ZQFloatGridData");
}

void ZQAddFloatMultiGridReaders(ZQBinaryIOHandler& handler) {
  AddGridReaders<ZQMultiGrid<float>, ZQMultiGridDataReadFxn<float>>(handler, "ZQFloatMultiGrid",
                                                                    "ZQFloatMultiGridData");
}

void ZQAddIntGridWriter(ZQBinaryIOHandler& handler) {
  handler.AddWriter(ZQGridWriteFxn<ZQGrid<int>>("ZQIntGrid", "ZQIntGridData"));
}

void ZQAddIntMultiGridWriter(ZQBinaryIOHandler& handler) {
  handler.AddWriter(ZQMultiGridWriteFxn<ZQMultiGrid<int>>("ZQIntMultiGrid", "ZQIntMultiGridData"));
}

void ZQAddFloatGridWriter(ZQBinaryIOHandler& handler) {
  handler.AddWriter(ZQGridWriteFxn<ZQGrid<float>>("ZQFloatGrid", "ZQFloatGridData"));
}

void ZQAddFloatMultiGridWriter(ZQBinaryIOHandler& handler) {
  handler.AddWriter(ZQMultiGridWriteFxn<ZQMultiGrid<float>>("ZQFloatMultiGrid", "ZQFloatMultiGridData"));
}

// Uses the float multi-grid's tags, so a fixed multi-grid is read back through the
// ZQMultiGrid<float> readers.
void ZQAddFixedFloatMultiGridWriter(ZQBinaryIOHandler& handler) {
  handler.AddWriter(ZQMultiGridWriteFxn<ZQFixedMultiGrid<float>>("ZQFloatMultiGrid", "ZQFloatMultiGridData"));
}

// Writers come before readers for each value type, int before float, and the result is always
// true.
bool ZQRegisterGridRecordIO(ZQBinaryIOHandler& handler) {
  ZQAddIntGridWriter(handler);
  ZQAddIntMultiGridWriter(handler);
  ZQAddIntGridReaders(handler);
  ZQAddIntMultiGridReaders(handler);
  ZQAddFloatGridWriter(handler);
  ZQAddFloatMultiGridWriter(handler);
  ZQAddFixedFloatMultiGridWriter(handler);
  ZQAddFloatGridReaders(handler);
  ZQAddFloatMultiGridReaders(handler);
  return true;
}

}  // namespace ROVeza
