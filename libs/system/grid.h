#pragma once
// Regular three-dimensional grids of points. ZQGridBase is the geometry:
// the number of points along x, y and z, the midpoint, the spacing between
// points and a title, with the corners and the point count derived from
// them by every setter (half-extent = spacing * dimension / 2, in extended
// precision, stored as float). ZQFixedGrid<T> adds a pointer to one value
// per point that the grid does not own; ZQFixedRefGrid<T> is the same,
// used as a view into a block owned by someone else. The grids that own
// their values live with the binary record format.

#include <cstdint>
#include <string>

#include "system/base.h"
#include "system/error_handler.h"
#include "system/type_id.h"

namespace ZQSystem {

class ZQGridAbstractBase : public ZQBase {
 public:
  int TypeId() const override;
  bool IsA(int id) const override;
};

class ZQGridBase : public ZQGridAbstractBase {
 public:
  // One point at the origin, spacing 0.5, no flag set.
  ZQGridBase();
  // Every flag set.
  ZQGridBase(uint32_t xDim, uint32_t yDim, uint32_t zDim, float xMid, float yMid, float zMid, float spacing,
             const std::string& title);
  ZQGridBase(const ZQGridBase& other);
  ZQGridBase& operator=(const ZQGridBase& other);
  ~ZQGridBase() override = default;

  // Empties the title and the generic data; the geometry stays.
  void Clear() override;
  int TypeId() const override;
  bool IsA(int id) const override;
  ZQGridBase* CreateCopy() const override { return new ZQGridBase(*this); }

  virtual std::string GetTitle() const { return m_title; }
  virtual bool SetTitle(const std::string& title) {
    m_title = title;
    return true;
  }
  virtual bool HasTitle() const { return !m_title.empty(); }
  virtual float GetSpacing() const { return m_spacing; }
  virtual bool IsSpacingSet() const { return m_spacingSet; }
  virtual uint32_t GetSize() const { return m_size; }
  virtual bool GetDimensions(unsigned& x, unsigned& y, unsigned& z) const;
  virtual uint32_t GetXDim() const { return m_dim[0]; }
  virtual uint32_t GetYDim() const { return m_dim[1]; }
  virtual uint32_t GetZDim() const { return m_dim[2]; }
  // True only when all three coordinates were set.
  virtual bool GetMidpoint(float& x, float& y, float& z) const;
  virtual float GetXMid() const { return m_mid[0]; }
  virtual float GetYMid() const { return m_mid[1]; }
  virtual float GetZMid() const { return m_mid[2]; }
  virtual bool IsXMidSet() const { return m_midSet[0]; }
  virtual bool IsYMidSet() const { return m_midSet[1]; }
  virtual bool IsZMidSet() const { return m_midSet[2]; }
  // The corners.
  float GetXMin() const { return m_min[0]; }
  float GetYMin() const { return m_min[1]; }
  float GetZMin() const { return m_min[2]; }
  float GetXMax() const { return m_max[0]; }
  float GetYMax() const { return m_max[1]; }
  float GetZMax() const { return m_max[2]; }

  // False for a spacing of 0 or less (nothing changes).
  virtual bool SetSpacing(float spacing);
  virtual bool SetMidpoint(float x, float y, float z);
  virtual bool SetXMid(float v) { return SetMid(0, v); }
  virtual bool SetYMid(float v) { return SetMid(1, v); }
  virtual bool SetZMid(float v) { return SetMid(2, v); }
  // False for a zero dimension, or for dimensions whose point count does
  // not fit 32 bits (nothing changes); true without change (and without
  // OnResize) for the current dimensions.
  virtual bool SetDimensions(uint32_t x, uint32_t y, uint32_t z);
  virtual bool SetXDim(uint32_t v) { return SetDim(0, v); }
  virtual bool SetYDim(uint32_t v) { return SetDim(1, v); }
  virtual bool SetZDim(uint32_t v) { return SetDim(2, v); }

 protected:
  // Called after the dimensions changed.
  virtual void OnResize() {}

 private:
  bool SetMid(int axis, float v);
  bool SetDim(int axis, uint32_t v);
  void UpdateAxis(int axis);
  void UpdateAll();
  void CopyGeometry(const ZQGridBase& other);

  std::string m_title;
  uint32_t m_dim[3] = {1, 1, 1};
  float m_mid[3] = {0, 0, 0};
  float m_spacing = 0.5f;
  float m_inverseSpacing = 2.0f;
  bool m_midSet[3] = {false, false, false};
  bool m_spacingSet = false;
  float m_max[3] = {0.25f, 0.25f, 0.25f};
  float m_min[3] = {-0.25f, -0.25f, -0.25f};
  uint32_t m_size = 1;
};

// Whether x * y * z points fit a 32-bit count.
bool ZQGridPointCountFits(uint32_t x, uint32_t y, uint32_t z);

template <class T>
class ZQFixedGrid : public ZQGridBase {
 public:
  ZQFixedGrid() = default;
  // The geometry and generic data of the grid, and values not owned.
  explicit ZQFixedGrid(const ZQGridBase& geometry, T* values = nullptr) : ZQGridBase(geometry), m_values(values) {}
  ZQFixedGrid(const ZQFixedGrid& other) = default;
  ZQFixedGrid& operator=(const ZQFixedGrid& other) = default;

  int TypeId() const override { return ZQTypeIdOf<ZQFixedGrid<T>>(); }
  bool IsA(int id) const override { return id == ZQTypeIdOf<ZQFixedGrid<T>>() || ZQGridBase::IsA(id); }
  // Shares the values.
  ZQFixedGrid* CreateCopy() const override { return new ZQFixedGrid(*this); }

  using ZQBase::SetData;
  T* GetValues() const { return m_values; }
  void SetValuePointer(T* values) { m_values = values; }

  // Copies count values (which must equal the point count) into the array
  // the grid points at.
  virtual bool SetData(const T* values, uint32_t count) {
    if (count != GetSize()) {
      ZQGlobalErrorHandler.Warning("Attempting to set grid data with wrong size array");
      return false;
    }
    if (!values || !m_values) {
      ZQGlobalErrorHandler.Warning("Attempting to set grid data with zero pointer");
      return false;
    }
    for (uint32_t i = 0; i < count; ++i) m_values[i] = values[i];
    return true;
  }

 private:
  T* m_values = nullptr;
};

template <class T>
class ZQFixedRefGrid : public ZQFixedGrid<T> {
 public:
  using ZQFixedGrid<T>::ZQFixedGrid;
  // Its copy is a plain ZQFixedGrid on the same values.
  ZQFixedGrid<T>* CreateCopy() const override { return new ZQFixedGrid<T>(*this); }
};

}  // namespace ZQSystem
