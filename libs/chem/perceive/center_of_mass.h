#pragma once
// The centre of a molecule's atoms, optionally weighted by atomic masses.
// It lives beside the element table, whose masses it reads.

namespace ROVeza {

class ZQMolBase;

// The centroid of the atoms (float sums), weighted by mass when useMass:
// the isotope mass when the atomic number and mass number are both set and
// the isotope exists, otherwise the element's average weight. Atoms whose
// weights all come out 0 give the plain centroid. Nothing is written for a
// molecule without atoms.
void ZQMolCenterOfMass(const ZQMolBase& mol, float* out, bool useMass);

}  // namespace ROVeza
