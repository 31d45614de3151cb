#pragma once
// ZQAnnotation: a typed, titled, coloured note that can be attached to data
// objects and nested. It has no fields of its own: the kind ("type"), the
// title, the colour (four bytes under "color"), "render", the geometry of
// its kind and its children ("children" = count, the children under "0",
// "1", ...) are all generic data, so copying and storing it are ZQBase's.

#include <string>

#include "system/base.h"
#include "system/color.h"
#include "system/iterator.h"
#include "system/object_value_traits.h"

namespace ZQSystem {

class ZQAnnotation : public ZQBase {
 public:
  ZQAnnotation() = default;
  // "type" = kind, the title (none for a null pointer), the colour white.
  ZQAnnotation(int kind, const char* title);
  ZQAnnotation(const ZQAnnotation& other) = default;
  ZQAnnotation& operator=(const ZQAnnotation& other) = default;

  int TypeId() const override;
  bool IsA(int id) const override;
  ZQAnnotation* CreateCopy() const override { return new ZQAnnotation(*this); }

  int GetType() const;
  void SetType(int kind);
  int GetRender() const;
  void SetRender(int render);
  // The title, or an empty text; valid until the title changes.
  const char* GetTitle() const;
  // A copy of the text; a null pointer removes the title.
  void SetTitle(const char* title);
  // White when no colour is stored.
  ZQColor GetColor() const;
  void SetColor(const ZQColor& color);

  // Stores a copy under the next number and counts it.
  void AddChild(const ZQAnnotation& child);
  // A new iterator (owned by the caller) over copies of the children in
  // order; a missing child is an empty annotation. Only as many numbers
  // are walked as the annotation holds generic-data entries.
  ZQIterBase<ZQAnnotation>* GetChildren() const;
  int GetChildCount() const;
};

// The kinds (a point is three floats; coordinates are 3 * n floats).
ZQAnnotation ZQMakeAnnotationKind1(const char* title, const float* a, float r, const float* hemi);
ZQAnnotation ZQMakeAnnotationKind2(const char* title, const float* c, float a, float b, float c3, const float* d1,
                                   const float* d2, const float* d3);
ZQAnnotation ZQMakeAnnotationKind3(const char* title, const float* a, const float* e);
ZQAnnotation ZQMakeAnnotationKind4(const char* title, const float* a, const float* b, float r1, float r2);
ZQAnnotation ZQMakeAnnotationKind5(const char* title, const float* a, const float* b, float p, float r1, float r2,
                                   float r3);
ZQAnnotation ZQMakeAnnotationKind6(const char* title, const float* a, const float* b);
ZQAnnotation ZQMakeAnnotationKind8(const char* title, const float* c, unsigned n, unsigned sr);
ZQAnnotation ZQMakeAnnotationKind9(const char* title, const float* c, unsigned n, unsigned sr, int sgr, int xr, float w,
                                   float t, int st, int s);
ZQAnnotation ZQMakeAnnotationKind10(const char* title, const float* a, float r1, float r2, const float* d);
ZQAnnotation ZQMakeAnnotationKind11(const char* title, const float* a, const std::string& t);
// The text is stored as a pointer, not copied: it must outlive the
// annotation and its copies.
ZQAnnotation ZQMakeAnnotationKind12(const char* title, const float* a, const char* t);

}  // namespace ZQSystem

template <>
struct ZQSystem::ZQGenericValueTraits<ZQSystem::ZQAnnotation> : ZQSystem::ZQObjectValueTraits {};
