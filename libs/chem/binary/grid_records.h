#pragma once
// Grids in the binary format. A single grid (ZQGrid<T>) is the group
// "ZQIntGrid" or "ZQFloatGrid", a multi-grid (several grids of one geometry
// in one value block) "ZQIntMultiGrid" or "ZQFloatMultiGrid". A group holds
// the grid's generic data (a "ZQBase" group, when there is any), its
// geometry (the "ZQGridBase" record) and its values (the data record: raw
// 32-bit words in the writer's byte order, left out when there are none).
//
// "ZQGridBase" payload: the integer mark, the float mark, a flags byte
// (0x01/0x02/0x04 x/y/z midpoint set, 0x08 spacing set, 0x10 title), the
// three dimensions and the midpoint and spacing as host-order 32-bit
// numbers, the title length (64-bit size encoding) and the title. Every
// field is written; a reader applies the dimensions and then only the
// flagged fields.
//
// Also here: the grids that own their values.

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record.h"
#include "chem/binary/record_groups.h"
#include "platform/stream.h"
#include "system/grid.h"

namespace ZQSystem {

// Writes the grid's "ZQGridBase" record; false only when nothing came out.
bool ZQWriteGridBaseRecord(ZQPlatform::zqostream& out, const ZQGridBase& grid);

// A grid owning its values, one per point, zero when the dimensions change.
template <class T>
class ZQGrid : public ZQFixedGrid<T> {
 public:
  ZQGrid() { OnResize(); }
  explicit ZQGrid(const ZQGridBase& geometry) : ZQFixedGrid<T>(geometry) { OnResize(); }
  ZQGrid(const ZQGrid& other) : ZQFixedGrid<T>(other) {
    OnResize();
    std::memcpy(m_block.get(), other.m_block.get(), sizeof(T) * this->GetSize());
  }
  ZQGrid& operator=(const ZQGrid& other) {
    if (this == &other) return *this;
    ZQGridBase::operator=(other);
    OnResize();
    std::memcpy(m_block.get(), other.m_block.get(), sizeof(T) * this->GetSize());
    return *this;
  }
  int TypeId() const override { return ZQTypeIdOf<ZQGrid<T>>(); }
  bool IsA(int id) const override { return id == ZQTypeIdOf<ZQGrid<T>>() || ZQFixedGrid<T>::IsA(id); }
  ZQGrid* CreateCopy() const override { return new ZQGrid(*this); }

 protected:
  void OnResize() override {
    m_block.reset(new T[this->GetSize()]());
    this->SetValuePointer(m_block.get());
  }

 private:
  std::unique_ptr<T[]> m_block;
};

// Several grids of one geometry in one block, grid after grid, with a view
// (ZQFixedRefGrid) into the block for each grid.
template <class T>
class ZQMultiGrid : public ZQGridBase {
 public:
  ZQMultiGrid() = default;
  ZQMultiGrid(const ZQMultiGrid& other) : ZQGridBase(other) { CopyValues(other); }
  ZQMultiGrid& operator=(const ZQMultiGrid& other) {
    if (this == &other) return *this;
    ZQGridBase::operator=(other);
    CopyValues(other);
    return *this;
  }
  int TypeId() const override { return ZQTypeIdOf<ZQMultiGrid<T>>(); }
  bool IsA(int id) const override { return id == ZQTypeIdOf<ZQMultiGrid<T>>() || ZQGridBase::IsA(id); }
  ZQMultiGrid* CreateCopy() const override { return new ZQMultiGrid(*this); }

  uint32_t GetNumGrids() const { return m_count; }
  T* GetValues() const { return m_block.get(); }
  // The view of grid i (valid until the number of grids changes).
  ZQFixedRefGrid<T>* GetGrid(uint32_t i) const { return i < m_views.size() ? m_views[i].get() : nullptr; }
  size_t GetNumViews() const { return m_views.size(); }

  // Changes the number of grids, keeping the values of the grids that
  // remain (a larger block is zero-filled); false for 0 or a block that
  // cannot be had (2^32 bytes or more), with nothing changed.
  bool SetNumGrids(uint32_t n) {
    if (n == 0) return false;
    if (n == m_count) return true;
    const uint64_t p = GetSize();
    const uint64_t count = p * n;
    if (count * sizeof(T) > UINT32_MAX) return false;
    std::unique_ptr<T[]> block(new (std::nothrow) T[count]());
    if (!block) return false;
    const uint64_t keep = std::min<uint64_t>(count, p * m_count);
    if (keep) std::memcpy(block.get(), m_block.get(), sizeof(T) * keep);
    m_block = std::move(block);
    m_count = n;
    RebuildViews();
    return true;
  }

 protected:
  // The block follows the point count; a block that cannot be had leaves
  // no grids.
  void OnResize() override {
    const uint32_t n = m_count;
    m_count = 0;
    m_block.reset();
    m_views.clear();
    if (n) SetNumGrids(n);
  }

 private:
  void CopyValues(const ZQMultiGrid& other) {
    m_count = 0;
    m_block.reset();
    m_views.clear();
    if (other.m_count && SetNumGrids(other.m_count))
      std::memcpy(m_block.get(), other.m_block.get(), sizeof(T) * uint64_t{GetSize()} * m_count);
  }
  void RebuildViews() {
    m_views.clear();
    const ZQGridBase& geometry = *this;
    for (uint32_t i = 0; i < m_count; ++i)
      m_views.push_back(
          std::make_unique<ZQFixedRefGrid<T>>(geometry, m_block.get() + uint64_t{i} * GetSize()));
  }

  uint32_t m_count = 0;
  std::unique_ptr<T[]> m_block;
  std::vector<std::unique_ptr<ZQFixedRefGrid<T>>> m_views;
};

// A multi-grid written under the same tags as ZQMultiGrid<float>; read
// back as a ZQMultiGrid.
template <class T>
class ZQFixedMultiGrid : public ZQMultiGrid<T> {
 public:
  using ZQMultiGrid<T>::ZQMultiGrid;
  int TypeId() const override { return ZQTypeIdOf<ZQFixedMultiGrid<T>>(); }
  bool IsA(int id) const override { return id == ZQTypeIdOf<ZQFixedMultiGrid<T>>() || ZQMultiGrid<T>::IsA(id); }
  ZQFixedMultiGrid* CreateCopy() const override { return new ZQFixedMultiGrid(*this); }
};

// How a grid class presents its values to the records.
template <class G>
struct ZQGridValues;
template <class T>
struct ZQGridValues<ZQGrid<T>> {
  using Value = T;
  static constexpr bool kMulti = false;
  static uint64_t Count(const ZQGrid<T>& g) { return g.GetSize(); }
  static const T* Data(const ZQGrid<T>& g) { return g.GetValues(); }
};
template <class T>
struct ZQGridValues<ZQMultiGrid<T>> {
  using Value = T;
  static constexpr bool kMulti = true;
  static uint64_t Count(const ZQMultiGrid<T>& g) { return uint64_t{g.GetSize()} * g.GetNumGrids(); }
  static const T* Data(const ZQMultiGrid<T>& g) { return g.GetValues(); }
};
template <class T>
struct ZQGridValues<ZQFixedMultiGrid<T>> : ZQGridValues<ZQMultiGrid<T>> {};

// Writes the group of a grid or multi-grid G: its generic data, its
// "ZQGridBase" record and its values.
bool ZQBWriteGridGroup(ZQPlatform::zqostream& out, const ZQGridBase& grid, const char* groupTag,
                       const char* dataTag, const void* values, uint64_t valueBytes, ROVeza::ZQBinaryIOHandler& handler);

template <class G>
class ZQGridWriteFxn : public ZQWriteFxn<G> {
 public:
  // The tag texts are not copied and must outlive the object.
  ZQGridWriteFxn(const char* groupTag, const char* dataTag) : m_groupTag(groupTag), m_dataTag(dataTag) {}
  const char* Tag() const override { return m_groupTag; }
  int TypeId() const override { return ZQTypeIdOf<G>(); }
  ZQGridWriteFxn* CreateCopy() const override { return new ZQGridWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const G& grid, ROVeza::ZQBinaryIOHandler& handler) const override {
    using V = ZQGridValues<G>;
    return ZQBWriteGridGroup(out, grid, m_groupTag, m_dataTag, V::Data(grid),
                             V::Count(grid) * sizeof(typename V::Value), handler);
  }

 private:
  const char* m_groupTag;
  const char* m_dataTag;
};

// The multi-grid writer: the same group, the whole block as values.
template <class G>
class ZQMultiGridWriteFxn final : public ZQGridWriteFxn<G> {
 public:
  using ZQGridWriteFxn<G>::ZQGridWriteFxn;
  ZQMultiGridWriteFxn* CreateCopy() const override { return new ZQMultiGridWriteFxn(*this); }
};

// Reads a grid group: its nested records, dispatched as G.
template <class G>
class ZQGridReadFxn final : public ZQGroupReadFxn<G, G> {
 public:
  using ZQGroupReadFxn<G, G>::ZQGroupReadFxn;
  ZQGridReadFxn* CreateCopy() const override { return new ZQGridReadFxn(*this); }
};

// The geometry fields of a "ZQGridBase" payload as read.
struct ZQGridBaseFields {
  uint32_t dim[3] = {0, 0, 0};
  float mid[3] = {0, 0, 0};
  float spacing = 0;
  int flags = 0;
  bool hasTitle = false;
  std::string title;
};

// Reads a "ZQGridBase" payload of sizeLow bytes (consuming all of it): 0,
// or 4 when a field is cut short.
ROVeza::ZQBReturn ZQBReadGridBaseFields(ZQPlatform::zqistream& in, uint32_t sizeLow, ZQGridBaseFields& fields);
// Applies the dimensions and then the flagged fields.
void ZQApplyGridBaseFields(const ZQGridBaseFields& fields, ZQGridBase& grid);
// The bytes left in the memory stream that holds a group's payload; the
// maximum for other streams.
uint64_t ZQBRemainingPayload(ZQPlatform::zqistream& in);

template <class G>
class ZQGridBaseReadFxn final : public ZQReadFxn<G> {
 public:
  const char* Tag() const override { return "ZQGridBase"; }
  int TypeId() const override { return ZQTypeIdOf<G>(); }
  ZQGridBaseReadFxn* CreateCopy() const override { return new ZQGridBaseReadFxn(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, G& grid, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler&) const override {
    if (sizeHigh != 0) return ROVeza::ZQBIncorrectSize;
    ZQGridBaseFields fields;
    if (const ROVeza::ZQBReturn r = ZQBReadGridBaseFields(in, sizeLow, fields); r != ROVeza::ZQBSuccess) return r;
    // A single grid allocates its values when its dimensions are applied;
    // its data record follows in the same payload, so values that could
    // not fit there are refused before anything is allocated.
    if constexpr (!ZQGridValues<G>::kMulti) {
      const uint64_t points = uint64_t{fields.dim[0]} * fields.dim[1] * fields.dim[2];
      if (points * sizeof(typename ZQGridValues<G>::Value) > ZQBRemainingPayload(in)) return ROVeza::ZQBIncorrectSize;
    }
    ZQApplyGridBaseFields(fields, grid);
    return ROVeza::ZQBSuccess;
  }
};

// Reads a grid's values straight into its block.
template <class T>
class ZQGridDataReadFxn final : public ZQReadFxn<ZQGrid<T>> {
 public:
  explicit ZQGridDataReadFxn(const char* tag) : m_tag(tag) {}
  const char* Tag() const override { return m_tag; }
  int TypeId() const override { return ZQTypeIdOf<ZQGrid<T>>(); }
  ZQGridDataReadFxn* CreateCopy() const override { return new ZQGridDataReadFxn(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ZQGrid<T>& grid, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler&) const override {
    if (uint64_t{sizeLow} > uint64_t{grid.GetSize()} * sizeof(T)) return ROVeza::ZQBIncorrectSize;
    const uint32_t got = in.ReadBytes(grid.GetValues(), sizeLow);
    return got == sizeLow && sizeHigh == 0 ? ROVeza::ZQBSuccess : ROVeza::ZQBIncorrectSize;
  }

 private:
  const char* m_tag;
};

// Sets the number of grids from the record's size and reads the block.
template <class T>
class ZQMultiGridDataReadFxn final : public ZQReadFxn<ZQMultiGrid<T>> {
 public:
  explicit ZQMultiGridDataReadFxn(const char* tag) : m_tag(tag) {}
  const char* Tag() const override { return m_tag; }
  int TypeId() const override { return ZQTypeIdOf<ZQMultiGrid<T>>(); }
  ZQMultiGridDataReadFxn* CreateCopy() const override { return new ZQMultiGridDataReadFxn(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ZQMultiGrid<T>& grid, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler&) const override {
    const uint64_t gridBytes = uint64_t{grid.GetSize()} * sizeof(T);
    if (gridBytes == 0 || sizeLow % gridBytes != 0) return ROVeza::ZQBIncorrectSize;
    const auto n = static_cast<uint32_t>(sizeLow / gridBytes);
    if (n == 0 || !grid.SetNumGrids(n)) return ROVeza::ZQBIncorrectSize;
    const uint32_t got = in.ReadBytes(grid.GetValues(), sizeLow);
    return got == sizeLow && sizeHigh == 0 ? ROVeza::ZQBSuccess : ROVeza::ZQBIncorrectSize;
  }

 private:
  const char* m_tag;
};

}  // namespace ZQSystem

namespace ROVeza {

// One record read as each grid class.
ZQBReturn ZQBReadIntGridRecord(ZQPlatform::zqistream& in, ZQSystem::ZQGrid<int>& grid, ZQBinaryIOHandler& handler);
ZQBReturn ZQBReadIntMultiGridRecord(ZQPlatform::zqistream& in, ZQSystem::ZQMultiGrid<int>& grid,
                                    ZQBinaryIOHandler& handler);
ZQBReturn ZQBReadFloatGridRecord(ZQPlatform::zqistream& in, ZQSystem::ZQGrid<float>& grid,
                                 ZQBinaryIOHandler& handler);
ZQBReturn ZQBReadFloatMultiGridRecord(ZQPlatform::zqistream& in, ZQSystem::ZQMultiGrid<float>& grid,
                                      ZQBinaryIOHandler& handler);

// The four readers of one grid class (group, data, geometry, generic
// data), and the writer of one grid class, as the standard set registers
// them.
void ZQAddIntGridReaders(ZQBinaryIOHandler& handler);
void ZQAddIntMultiGridReaders(ZQBinaryIOHandler& handler);
void ZQAddFloatGridReaders(ZQBinaryIOHandler& handler);
void ZQAddFloatMultiGridReaders(ZQBinaryIOHandler& handler);
void ZQAddIntGridWriter(ZQBinaryIOHandler& handler);
void ZQAddIntMultiGridWriter(ZQBinaryIOHandler& handler);
void ZQAddFloatGridWriter(ZQBinaryIOHandler& handler);
void ZQAddFloatMultiGridWriter(ZQBinaryIOHandler& handler);
void ZQAddFixedFloatMultiGridWriter(ZQBinaryIOHandler& handler);

// Registers the grid writers and readers in the order of the standard set:
// the int grid and multi-grid writers, the readers of the int grid (group,
// data, geometry, generic data) and of the int multi-grid, then the same
// for float with the fixed float multi-grid writer after the multi-grid
// writer. True.
bool ZQRegisterGridRecordIO(ZQBinaryIOHandler& handler);

}  // namespace ROVeza
