#pragma once
// What conformers use of coordinate geometry: transforms applied to float
// coordinate arrays, an owning chain of transforms, and the torsion
// operations, which the geometry library installs (ZQSetConfTorsionFns).

#include <vector>

#include "system/iterator.h"

namespace ROVeza {

class ZQAtomBase;
template <class T, int D>
class ZQConfBaseT;

// An abstract coordinate transform, applied in place.
class ZQTransBase {
 public:
  virtual ~ZQTransBase() = default;
  // n points of x, y, z.
  virtual void Apply3D(float* coords, unsigned n) const = 0;
  virtual ZQTransBase* CreateCopy() const = 0;
  // n points of x, y.
  virtual void Apply2D(float* coords, unsigned n) const = 0;

 protected:
  ZQTransBase() = default;
  ZQTransBase(const ZQTransBase&) = default;
  ZQTransBase& operator=(const ZQTransBase&) = default;
};

// An ordered sequence of transforms that owns them.
class ZQTransformChain {
 public:
  ZQTransformChain() = default;
  ZQTransformChain(const ZQTransformChain& other);
  ZQTransformChain& operator=(const ZQTransformChain& other);
  ~ZQTransformChain() { Clear(); }

  // Keeps a copy of the transform at the end of the chain.
  void Add(const ZQTransBase& transform);
  // Takes over a transform made by the caller.
  void Adopt(ZQTransBase* transform);
  // Deletes every transform and empties the chain.
  void Clear();
  unsigned Size() const { return static_cast<unsigned>(m_transforms.size()); }
  // A new iterator over the transforms in order; the caller owns it.
  ZQSystem::ZQIterBase<ZQTransBase>* Transforms() const;

 private:
  std::vector<ZQTransBase*> m_transforms;
};

// For each transform of the chain in order: dimension 3 applies its 3D
// operation to the n points of the array, 2 its 2D operation, any other
// dimension nothing.
void ZQApplyTransformChain(const ZQTransformChain& chain, float* coords, unsigned n, int dimension);

// The torsion services of the geometry library.
using ZQConfTorsionFn = double (*)(const ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a,
                                   const ZQAtomBase* b, const ZQAtomBase* c, const ZQAtomBase* d);
using ZQConfSetTorsionFn = bool (*)(ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a,
                                    const ZQAtomBase* b, const ZQAtomBase* c, const ZQAtomBase* d,
                                    double angle);
void ZQSetConfTorsionFns(ZQConfTorsionFn torsion, ZQConfSetTorsionFn setTorsion);

// The signed torsion a-b-c-d in radians from the conformer's coordinates; 0
// while no geometry library is installed.
double ZQConfTorsionOfAtoms(const ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a,
                            const ZQAtomBase* b, const ZQAtomBase* c, const ZQAtomBase* d);
// Rotates c's side of the bond b-c so that the torsion becomes the angle;
// false, nothing changed, when refused or while no geometry library is
// installed.
bool ZQConfSetTorsion(ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                      const ZQAtomBase* c, const ZQAtomBase* d, double angle);

}  // namespace ROVeza
