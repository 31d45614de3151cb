#pragma once
// The four rigid transforms of coordinates: a rotation by a quaternion, by
// Euler angles or by a 3x3 matrix, and a translation. Conventions are those
// of the rigid motions (row-major p' = M.p, quaternions (w, x, y, z), Euler
// angles Rz(e3).Rx(e2).Rz(e1)). Chains of them are ZQTransformChain.

#include "chem/model/geometry_seam.h"

namespace ROVeza {

// Rotation by a quaternion (w, x, y, z); a non-unit quaternion rotates like
// its normalised form. It has no 2D form: Transform2D is an error.
class ZQQuaternion final : public ZQTransBase {
 public:
  ZQQuaternion() = default;
  explicit ZQQuaternion(const double* q) { Set(q); }
  explicit ZQQuaternion(const float* q) { Set(q); }
  // (cos(angle/2), sin(angle/2) axis), the axis used as given.
  ZQQuaternion(const double* axis, double angle);
  ZQQuaternion(const float* axis, float angle);

  void Set(const double* q);
  void Set(const float* q);
  void Get(double* q) const;
  void Get(float* q) const;

  void Transform(float* coords, unsigned n) const override;
  void Transform(double* coords, unsigned n) const override;
  void Transform2D(float* coords, unsigned n) const override;
  ZQTransBase* CreateCopy() const override { return new ZQQuaternion(*this); }
  // The conjugate over the squared norm; null for the zero quaternion.
  ZQTransBase* Inverse() const override;
  void GetMatrix(double* m, double* t) const override;
  void GetMatrix(double* m, float* t) const override;
  void GetMatrix(float* m, double* t) const override;
  void GetMatrix(float* m, float* t) const override;

 private:
  double m_q[4] = {1.0, 0.0, 0.0, 0.0};
};

// Rotation by Euler angles (e1, e2, e3); in 2D by e1 alone.
class ZQEuler final : public ZQTransBase {
 public:
  ZQEuler() = default;
  explicit ZQEuler(const double* e) { Set(e); }
  explicit ZQEuler(const float* e) { Set(e); }
  ZQEuler(double e1, double e2, double e3) : m_e{e1, e2, e3} {}
  ZQEuler(float e1, float e2, float e3) : m_e{e1, e2, e3} {}

  void Set(const double* e);
  void Set(const float* e);
  void Get(double* e) const;
  void Get(float* e) const;

  void Transform(float* coords, unsigned n) const override;
  void Transform(double* coords, unsigned n) const override;
  void Transform2D(float* coords, unsigned n) const override;
  ZQTransBase* CreateCopy() const override { return new ZQEuler(*this); }
  // (-e3, -e2, -e1).
  ZQTransBase* Inverse() const override;
  void GetMatrix(double* m, double* t) const override;
  void GetMatrix(double* m, float* t) const override;
  void GetMatrix(float* m, double* t) const override;
  void GetMatrix(float* m, float* t) const override;

 private:
  double m_e[3] = {0.0, 0.0, 0.0};
};

// A 3x3 matrix, row-major; in 2D its upper-left 2x2 block.
class ZQRotMatrix final : public ZQTransBase {
 public:
  ZQRotMatrix() = default;
  explicit ZQRotMatrix(const double* m) { Set(m); }
  explicit ZQRotMatrix(const float* m) { Set(m); }

  void Set(const double* m);
  void Set(const float* m);
  void Get(double* m) const;
  void Get(float* m) const;

  void Transform(float* coords, unsigned n) const override;
  void Transform(double* coords, unsigned n) const override;
  void Transform2D(float* coords, unsigned n) const override;
  ZQTransBase* CreateCopy() const override { return new ZQRotMatrix(*this); }
  // The general inverse (adjugate over determinant); null when singular.
  ZQTransBase* Inverse() const override;
  void GetMatrix(double* m, double* t) const override;
  void GetMatrix(double* m, float* t) const override;
  void GetMatrix(float* m, double* t) const override;
  void GetMatrix(float* m, float* t) const override;

 private:
  double m_m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// A translation by a float vector.
class ZQTranslation final : public ZQTransBase {
 public:
  ZQTranslation() = default;
  explicit ZQTranslation(const double* v) { Set(v); }
  explicit ZQTranslation(const float* v) { Set(v); }
  ZQTranslation(double x, double y, double z)
      : m_v{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} {}
  ZQTranslation(float x, float y, float z) : m_v{x, y, z} {}

  void Set(const double* v);
  void Set(const float* v);
  void Get(double* v) const;
  void Get(float* v) const;
  // Adds the other translation's vector to this one.
  ZQTranslation& operator+=(const ZQTranslation& other);

  void Transform(float* coords, unsigned n) const override;
  void Transform(double* coords, unsigned n) const override;
  void Transform2D(float* coords, unsigned n) const override;
  ZQTransBase* CreateCopy() const override { return new ZQTranslation(*this); }
  // (-x, -y, -z).
  ZQTransBase* Inverse() const override;
  void GetMatrix(double* m, double* t) const override;
  void GetMatrix(double* m, float* t) const override;
  void GetMatrix(float* m, double* t) const override;
  void GetMatrix(float* m, float* t) const override;

 private:
  float m_v[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace ROVeza
