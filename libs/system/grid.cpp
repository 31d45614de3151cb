/*
 * Keeps a regular point grid's geometry consistent. Every setter checks its input, stores it, and
 * recomputes the corners and point count through UpdateAxis or UpdateAll. A change of dimensions
 * then also calls the virtual OnResize hook. Copies go through CopyGeometry, which rebuilds the
 * derived values rather than copying them.
 */
#include "system/grid.h"

namespace ZQSystem {

int ZQGridAbstractBase::TypeId() const { return ZQTypeIdOf<ZQGridAbstractBase>(); }

bool ZQGridAbstractBase::IsA(int id) const { return id == ZQTypeIdOf<ZQGridAbstractBase>() || ZQBase::IsA(id); }

bool ZQGridPointCountFits(uint32_t x, uint32_t y, uint32_t z) {
  // The product is formed in 64 bits. For example, 65536 × 65536 × 1 is 2^32, one above
  // UINT32_MAX, so those dimensions are refused.
  return uint64_t{x} * y * z <= UINT32_MAX && uint64_t{x} * y <= UINT32_MAX;
}

ZQGridBase::ZQGridBase() = default;

ZQGridBase::ZQGridBase(uint32_t xDim, uint32_t yDim, uint32_t zDim, float xMid, float yMid, float zMid,
                       float spacing, const std::string& title)
    : m_title(title),
      m_dim{xDim, yDim, zDim},
      m_mid{xMid, yMid, zMid},
      m_spacing(spacing),
      m_inverseSpacing(1.0f / spacing),
      m_midSet{true, true, true},
      m_spacingSet(true) {
  UpdateAll();
}

ZQGridBase::ZQGridBase(const ZQGridBase& other) : ZQGridAbstractBase(other) { CopyGeometry(other); }

ZQGridBase& ZQGridBase::operator=(const ZQGridBase& other) {
  if (this == &other) return *this;
  ZQBase::operator=(other);
  CopyGeometry(other);
  return *this;
}

// Only the inputs and their set flags are copied; min, max and size come from the final UpdateAll.
void ZQGridBase::CopyGeometry(const ZQGridBase& other) {
  m_title = other.m_title;
  for (int a = 0; a < 3; ++a) {
    m_dim[a] = other.m_dim[a];
    m_mid[a] = other.m_mid[a];
    m_midSet[a] = other.m_midSet[a];
  }
  m_spacing = other.m_spacing;
  m_inverseSpacing = other.m_inverseSpacing;
  m_spacingSet = other.m_spacingSet;
  UpdateAll();
}

void ZQGridBase::Clear() {
  m_title.clear();
  ZQBase::Clear();
  OnResize();
}

int ZQGridBase::TypeId() const { return ZQTypeIdOf<ZQGridBase>(); }

bool ZQGridBase::IsA(int id) const { return id == ZQTypeIdOf<ZQGridBase>() || ZQGridAbstractBase::IsA(id); }

bool ZQGridBase::GetDimensions(unsigned& x, unsigned& y, unsigned& z) const {
  x = m_dim[0];
  y = m_dim[1];
  z = m_dim[2];
  return true;
}

bool ZQGridBase::GetMidpoint(float& x, float& y, float& z) const {
  x = m_mid[0];
  y = m_mid[1];
  z = m_mid[2];
  return m_midSet[0] && m_midSet[1] && m_midSet[2];
}

void ZQGridBase::UpdateAxis(int axis) {
  // With the defaults (spacing 0.5, one point, midpoint 0), half is 0.25, giving max 0.25 and min
  // -0.25. Extended precision lasts until the cast to float.
  const long double half = static_cast<long double>(m_spacing) * m_dim[axis] * 0.5L;
  m_max[axis] = static_cast<float>(m_mid[axis] + half);
  m_min[axis] = static_cast<float>(m_mid[axis] - half);
  m_size = m_dim[0] * m_dim[1] * m_dim[2];
}

void ZQGridBase::UpdateAll() {
  for (int a = 0; a < 3; ++a) UpdateAxis(a);
}

bool ZQGridBase::SetSpacing(float spacing) {
  // The comparison is negated so that NaN, for which every comparison is false, is refused along
  // with zero and negatives.
  if (!(spacing > 0.0f)) return false;
  m_spacing = spacing;
  m_inverseSpacing = 1.0f / spacing;
  m_spacingSet = true;
  UpdateAll();
  return true;
}

bool ZQGridBase::SetMidpoint(float x, float y, float z) {
  // All three setters run before their results are combined, so every coordinate is stored even if
  // one setter fails.
  const bool okX = SetXMid(x);
  const bool okY = SetYMid(y);
  const bool okZ = SetZMid(z);
  return okX && okY && okZ;
}

bool ZQGridBase::SetMid(int axis, float v) {
  m_mid[axis] = v;
  m_midSet[axis] = true;
  UpdateAxis(axis);
  return true;
}

bool ZQGridBase::SetDimensions(uint32_t x, uint32_t y, uint32_t z) {
  if (x == 0 || y == 0 || z == 0 || !ZQGridPointCountFits(x, y, z)) return false;
  if (x == m_dim[0] && y == m_dim[1] && z == m_dim[2]) return true;
  m_dim[0] = x;
  m_dim[1] = y;
  m_dim[2] = z;
  UpdateAll();
  OnResize();
  return true;
}

bool ZQGridBase::SetDim(int axis, uint32_t v) {
  if (v == 0) return false;
  if (v == m_dim[axis]) return true;
  // The fit is checked on a copy holding the candidate value, so a refusal leaves m_dim unchanged.
  // For example, with 65536 × 1 × 1, setting y to 65536 is refused.
  uint32_t d[3] = {m_dim[0], m_dim[1], m_dim[2]};
  d[axis] = v;
  if (!ZQGridPointCountFits(d[0], d[1], d[2])) return false;
  m_dim[axis] = v;
  UpdateAxis(axis);
  OnResize();
  return true;
}

}  // namespace ZQSystem
