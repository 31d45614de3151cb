/*
 * Builds annotations entirely out of generic data entries on ZQBase. Every field is reached by
 * name: the name is turned into a tag, and typed values are stored under that tag. Scalars go
 * through SetData, which replaces an existing value, while points and coordinate lists go through
 * AddData. Children are full annotation copies stored under decimal names, with a separate
 * "children" counter. The kind builders each construct the base annotation and then store the
 * geometry of their kind under short names.
 */
#include "system/annotation.h"

#include <algorithm>
#include <vector>

#include "platform/string_utils.h"
#include "system/type_id.h"

namespace ZQSystem {

namespace {

// Each name maps to its integer tag through ZQGetTag, so the same name always reaches the same
// entry.
int Tag(const char* name) { return ZQGetTag(name); }

void SetFloat(ZQBase& o, const char* name, float v) { o.SetData<float>(Tag(name), v); }
void SetInt(ZQBase& o, const char* name, int v) { o.SetData<int>(Tag(name), v); }
void SetUnsigned(ZQBase& o, const char* name, unsigned v) { o.SetData<unsigned int>(Tag(name), v); }
// A null point is skipped entirely, so the entry is missing rather than empty.
void AddPoint(ZQBase& o, const char* name, const float* p) {
  if (p) o.AddData<float>(name, p, 3);
}
// Nothing is stored when the pointer is null or n is zero. Otherwise 3 * n floats are stored; for
// example, n = 4 stores 12 floats.
void AddCoords(ZQBase& o, const char* name, const float* c, unsigned n) {
  if (c && n) o.AddData<float>(name, c, 3 * n);
}

// Counts every generic entry of every tag, including "type", "title", "color" and the children.
unsigned EntryCount(const ZQBase& object) {
  unsigned n = 0;
  for (ZQIterHolder<ZQBaseData> it(object.GetDataIter()); it.IsValid(); ++it) ++n;
  return n;
}

}  // namespace

ZQAnnotation::ZQAnnotation(int kind, const char* title) {
  SetType(kind);
  SetTitle(title);
  // A default-constructed colour is stored, so every annotation made through this constructor has
  // a "color" entry.
  SetColor(ZQColor());
}

int ZQAnnotation::TypeId() const { return ZQTypeIdOf<ZQAnnotation>(); }

bool ZQAnnotation::IsA(int id) const { return id == ZQTypeIdOf<ZQAnnotation>() || ZQBase::IsA(id); }

int ZQAnnotation::GetType() const { return *GetData<int>("type"); }
void ZQAnnotation::SetType(int kind) { SetInt(*this, "type", kind); }
int ZQAnnotation::GetRender() const { return *GetData<int>("render"); }
void ZQAnnotation::SetRender(int render) { SetInt(*this, "render", render); }

const char* ZQAnnotation::GetTitle() const { return GetData<std::string>("title")->c_str(); }

void ZQAnnotation::SetTitle(const char* title) {
  if (!title) {
    DeleteData("title");
    return;
  }
  SetData<std::string>("title", title);
}

ZQColor ZQAnnotation::GetColor() const {
  ZQColor color;
  // Without a "color" entry the default colour is returned unchanged.
  if (!HasData("color")) return color;
  // The colour is held as a byte array under a char* type, and this reads the pointer to those
  // bytes.
  const char* const* bytes = GetData<char*>("color");
  ZQIterHolder<ZQBaseData> entry(GetDataIter(Tag("color")));
  // Reads the colour only when the bytes exist and the entry holds at least ZQColorSize bytes;
  // otherwise the default colour is kept.
  if (bytes && *bytes && entry.IsValid() && entry->Size() >= ZQColorSize()) {
    const auto* b = reinterpret_cast<const unsigned char*>(*bytes);
    // The first four bytes are taken in red, green, blue, alpha order.
    color.SetRGBA(b[0], b[1], b[2], b[3]);
  }
  return color;
}

void ZQAnnotation::SetColor(const ZQColor& color) {
  // Stores ZQColorSize bytes as one byte-array entry under "color", in place of any earlier
  // colour.
  SetData(Tag("color"), reinterpret_cast<const char*>(color.GetBytes()), ZQColorSize());
}

int ZQAnnotation::GetChildCount() const { return *GetData<int>("children"); }

void ZQAnnotation::AddChild(const ZQAnnotation& child) {
  // A negative count is treated as zero. For example, with a count of 2 the child is stored under
  // "2" and the count becomes 3.
  const int n = std::max(0, GetChildCount());
  SetData<ZQAnnotation>(ZQPlatform::ZQIntToString(n, 10).c_str(), child);
  SetInt(*this, "children", n + 1);
}

ZQIterBase<ZQAnnotation>* ZQAnnotation::GetChildren() const {
  std::vector<ZQAnnotation> children;
  const int count = GetChildCount();
  // Caps the walk at the number of entries held, so a count larger than the stored data cannot
  // make the loop run on. For example, a count of 2 with 6 entries walks "0" and "1".
  const unsigned n = count > 0 ? std::min(static_cast<unsigned>(count), EntryCount(*this)) : 0u;
  for (unsigned i = 0; i < n; ++i)
    children.push_back(*GetData<ZQAnnotation>(ZQPlatform::ZQIntToString(static_cast<int>(i), 10).c_str()));
  // The iterator owns its own vector of copies, so later changes to this annotation do not affect
  // it.
  return new ZQCacheIter<ZQAnnotation>(std::move(children));
}

ZQAnnotation ZQMakeAnnotationKind1(const char* title, const float* a, float r, const float* hemi) {
  ZQAnnotation x(1, title);
  AddPoint(x, "a", a);
  SetFloat(x, "r", r);
  AddPoint(x, "hemi", hemi);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind2(const char* title, const float* c, float a, float b, float c3, const float* d1,
                                   const float* d2, const float* d3) {
  ZQAnnotation x(2, title);
  AddPoint(x, "c", c);
  SetFloat(x, "a", a);
  SetFloat(x, "b", b);
  // The third parameter shares the centre's name; the store is refused
  // (type mismatch) and the centre stays under "c".
  SetFloat(x, "c", c3);
  AddPoint(x, "d1", d1);
  AddPoint(x, "d2", d2);
  AddPoint(x, "d3", d3);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind3(const char* title, const float* a, const float* e) {
  ZQAnnotation x(3, title);
  AddPoint(x, "a", a);
  AddPoint(x, "e", e);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind4(const char* title, const float* a, const float* b, float r1, float r2) {
  ZQAnnotation x(4, title);
  AddPoint(x, "a", a);
  AddPoint(x, "b", b);
  SetFloat(x, "r1", r1);
  SetFloat(x, "r2", r2);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind5(const char* title, const float* a, const float* b, float p, float r1, float r2,
                                   float r3) {
  ZQAnnotation x(5, title);
  AddPoint(x, "a", a);
  AddPoint(x, "b", b);
  SetFloat(x, "p", p);
  SetFloat(x, "r1", r1);
  SetFloat(x, "r2", r2);
  SetFloat(x, "r3", r3);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind6(const char* title, const float* a, const float* b) {
  ZQAnnotation x(6, title);
  AddPoint(x, "a", a);
  AddPoint(x, "b", b);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind8(const char* title, const float* c, unsigned n, unsigned sr) {
  ZQAnnotation x(8, title);
  AddCoords(x, "c", c, n);
  // "n" is stored even when no coordinates were stored because the pointer was null or n was zero.
  SetUnsigned(x, "n", n);
  SetUnsigned(x, "sr", sr);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind9(const char* title, const float* c, unsigned n, unsigned sr, int sgr, int xr, float w,
                                   float t, int st, int s) {
  ZQAnnotation x(9, title);
  AddCoords(x, "c", c, n);
  SetUnsigned(x, "n", n);
  SetUnsigned(x, "sr", sr);
  SetInt(x, "sgr", sgr);
  SetInt(x, "xr", xr);
  SetFloat(x, "w", w);
  SetFloat(x, "t", t);
  SetInt(x, "st", st);
  SetInt(x, "s", s);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind10(const char* title, const float* a, float r1, float r2, const float* d) {
  ZQAnnotation x(10, title);
  AddPoint(x, "a", a);
  SetFloat(x, "r1", r1);
  SetFloat(x, "r2", r2);
  AddPoint(x, "d", d);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind11(const char* title, const float* a, const std::string& t) {
  ZQAnnotation x(11, title);
  AddPoint(x, "a", a);
  x.SetData<std::string>("t", t);
  // Kind 11 always starts with "f" false, "s" 1.0 and "z" 1.5; only the point and the text come
  // from the caller.
  x.SetData<bool>("f", false);
  SetFloat(x, "s", 1.0f);
  SetFloat(x, "z", 1.5f);
  return x;
}

ZQAnnotation ZQMakeAnnotationKind12(const char* title, const float* a, const char* t) {
  ZQAnnotation x(12, title);
  AddPoint(x, "a", a);
  // The entry is appended, not set, so a "t" entry that already exists is kept alongside the new
  // one.
  x.AddData(ZQBaseDataT<const char*>(Tag("t"), t));
  return x;
}

}  // namespace ZQSystem
