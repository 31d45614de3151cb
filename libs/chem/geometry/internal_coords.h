#pragma once
// Internal coordinates (distance r, bond angle theta and torsion phi, in
// radians, relative to earlier points) and their conversion to and from
// Cartesian points, one point at a time or incrementally along a sequence;
// and the coordinate dimension of a molecule found from its coordinates.

namespace ROVeza {

class ZQMolBase;

// The state of one incremental converter. Start a sequence with state 0; the
// three slots always hold Cartesian positions of earlier points and rotate
// from the fourth point on (states 3 -> 4 -> 5 -> 3).
struct ZQInternalCoordState {
  int state = 0;
  float a[3] = {0, 0, 0};
  float b[3] = {0, 0, 0};
  float c[3] = {0, 0, 0};
};

// out = (r, theta, phi) of the point relative to the references p1
// (distance), p2 (angle at p1) and p3 (torsion point-p1-p2-p3). The
// references are a prefix: p2 is read only with p1, p3 only with p1 and p2;
// missing parts are 0.
void ZQInternalCoordsOfPoint(const float* p1, const float* p2, const float* p3,
                             const float* point, float* out);
// The inverse: the Cartesian point whose internal coordinates relative to
// the same references are ic. Without references out = ic.
void ZQPlaceFromInternalCoords(const float* p1, const float* p2, const float* p3,
                               const float* ic, float* out);

// Replaces the point by its internal coordinates relative to the previous
// points of the sequence and advances the state (any state outside 0..5
// leaves both unchanged).
void ZQInternalCoordWriter(ZQInternalCoordState& state, float* point);
// Replaces internal coordinates by the Cartesian point and advances the
// state; rebuilds a written sequence up to a rigid motion (the first point
// at the origin, the second on +x).
void ZQInternalCoordReader(ZQInternalCoordState& state, float* point);

// Sets the molecule's dimension to the number of axes on which some atom has
// a coordinate other than 0 (NaN counts as other than 0).
void ZQDimensionFromCoordinates(ZQMolBase& mol);

}  // namespace ROVeza
