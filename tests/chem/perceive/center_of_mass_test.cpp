/*
 * Checks ZQMolCenterOfMass on molecules whose atoms lie on the x axis, so the first output
 * coordinate alone shows how each atom was weighted: by its isotope mass, its element's average
 * mass, or equally.
 */
#include "chem/perceive/center_of_mass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/model/mol_impl.h"

namespace {

using namespace ROVeza;

ZQAtomBase* AtomAt(ZQMolBase& mol, unsigned number, unsigned mass, float x) {
  ZQAtomBase* atom = mol.NewAtom(number);
  atom->SetMass(mass);
  const float p[3] = {x, 0, 0};
  mol.SetCoords(atom, p);
  return atom;
}

TEST(CenterOfMassTest, IsotopeMassesPullTowardsTheHeavierAtom) {
  ZQDefaultMol mol;
  AtomAt(mol, 6, 13, 0);
  AtomAt(mol, 6, 12, 1);
  float out[3];
  ZQMolCenterOfMass(mol, out, true);
  EXPECT_LT(out[0], 0.5f);
  // The mass-13 carbon sits at 0 and the mass-12 one at 1, so x = 12·1/(12 + 13.0033548) ≈ 0.48.
  EXPECT_NEAR(out[0], 12.0 / (12.0 + 13.0033548), 1e-5);
  ZQMolCenterOfMass(mol, out, false);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
}

TEST(CenterOfMassTest, MasslessAtomsAndEmptyMolecules) {
  ZQDefaultMol mol;
  float out[3] = {7, 7, 7};
  ZQMolCenterOfMass(mol, out, true);
  // An empty molecule leaves the output array untouched.
  EXPECT_EQ(out[0], 7.0f);
  // Atoms of atomic number 0 weigh nothing: the plain centroid, not NaN.
  AtomAt(mol, 0, 0, 0);
  AtomAt(mol, 0, 0, 3);
  ZQMolCenterOfMass(mol, out, true);
  EXPECT_FLOAT_EQ(out[0], 1.5f);
  // Without a known isotope the average weight is used.
  ZQDefaultMol other;
  AtomAt(other, 8, 99, 0);
  AtomAt(other, 8, 0, 2);
  ZQMolCenterOfMass(other, out, true);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

}  // namespace
