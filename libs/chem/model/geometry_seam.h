#pragma once
// What conformers use of coordinate geometry: transforms applied to float
// coordinate arrays, an owning chain of transforms, and the torsion
// operations, which the geometry library installs (ZQSetConfTorsionFns).

#include <deque>

#include "system/iterator.h"

namespace ROVeza {

class ZQAtomBase;
template <class T, int D>
class ZQConfBaseT;

// An abstract rigid transform of coordinates, applied in place to arrays of
// x, y, z points. The four transforms (quaternion, Euler angles, matrix,
// translation) are in the geometry library.
class ZQTransBase {
 public:
  // n points.
  virtual void Transform(float* coords, unsigned n) const = 0;
  virtual void Transform(double* coords, unsigned n) const = 0;
  // x and y of n x, y, z points; z untouched.
  virtual void Transform2D(float* coords, unsigned n) const = 0;
  virtual ~ZQTransBase() = default;
  // A new transform of the same class and value; the caller owns it.
  virtual ZQTransBase* CreateCopy() const = 0;
  // A new transform undoing this one, or null when there is none (a zero
  // quaternion, a singular matrix); the caller owns it.
  virtual ZQTransBase* Inverse() const = 0;
  // The transform as p' = M.p + t, M row-major.
  virtual void GetMatrix(double* m, double* t) const = 0;
  virtual void GetMatrix(double* m, float* t) const = 0;
  virtual void GetMatrix(float* m, double* t) const = 0;
  virtual void GetMatrix(float* m, float* t) const = 0;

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
  // Appends a copy of each of the other chain's transforms, in order.
  void Append(const ZQTransformChain& other);
  // Appends to out the inverse of each transform from the last to the first,
  // so that out undoes this chain; false at the first transform without an
  // inverse (the inverses appended so far stay).
  bool Invert(ZQTransformChain& out) const;
  // Deletes every transform and empties the chain.
  void Clear();
  unsigned Size() const { return static_cast<unsigned>(m_transforms.size()); }
  // A new iterator over the transforms in order; the caller owns it.
  ZQSystem::ZQIterBase<ZQTransBase>* Transforms() const;

 private:
  std::deque<ZQTransBase*> m_transforms;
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
