#pragma once
// Root mean square distance of paired points, plain or after the optimal
// rigid superposition of the second set onto the first (quaternion fit of a
// symmetric 4x4 matrix), with the rotation and translation that achieve it.
//
// Point arrays hold n x, y, z triples; the i-th point of A is paired with the
// i-th point of B. A superposition gives R (nine doubles, row-major, applied
// as p' = R.p) and t (three doubles) with A ~ R.B + t. The RMSD of nothing
// (n < 1) is -1.

namespace ROVeza {

// Sqrt(Sum |Ai - Bi|^2 / n); -1 when n < 1.
double ZQRootMeanSquare(const float* a, const float* b, int n);
double ZQRootMeanSquare(const double* a, const double* b, int n);

// RMSD after the best superposition of B onto A. When transform is given it
// receives R (nine doubles) then t (three doubles). n < 1 gives -1 and writes
// the identity and a zero translation. The float form centres each point in
// float before widening it.
double ZQSuperposeCoords(const float* a, const float* b, int n, double* transform);
double ZQSuperposeCoords(const double* a, const double* b, int n, double* transform);

// Without overlay the plain RMS (outputs untouched); with overlay the
// superposed RMSD, and R and t are copied into whichever of rotation (nine
// doubles) and translation (three doubles) is given.
double ZQCoordRMSD(const float* a, const float* b, int n, bool overlay, double* rotation,
                   double* translation);
double ZQCoordRMSD(const double* a, const double* b, int n, bool overlay, double* rotation,
                   double* translation);

// Adds one pair of centred points to the diagonal and upper triangle of the
// 4x4 fit matrix m (row-major).
void ZQAccumulateFitMatrix(const double* a, const double* b, double* m);

// Cyclic Jacobi diagonalisation of the symmetric 4x4 matrix m (its upper
// triangle is destroyed): the four eigenvalues go to eigenvalues, the
// eigenvector of the eigenvalue of smallest magnitude (the lower index on a
// tie) to eigenvector; returns that magnitude.
double ZQJacobiEigen4(double* eigenvalues, double* m, double* eigenvector);

// The rotation of the fit quaternion q = (q0, q1, q2, q3): angle -2 acos(q0)
// about (q1, q2, q3) / sqrt(1 - q0^2); the identity when that length is 0.
void ZQQuaternionToMatrix(const double* q, double* rotation);

}  // namespace ROVeza
