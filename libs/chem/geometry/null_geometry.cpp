/*
 * Decides whether all of a molecule's atoms sit at one point by comparing each atom with the
 * first, axis by axis, and reports dimension 0 when they do.
 */
#include "chem/geometry/null_geometry.h"

#include <cmath>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ROVeza {

bool ZQHasNullGeometry(const ZQMolBase& mol) {
  unsigned count = 0;
  float first[3] = {0, 0, 0};
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    float p[3] = {0, 0, 0};
    mol.GetCoords(a.Target(), p);
    if (count++ == 0) {
      for (int k = 0; k < 3; ++k) first[k] = p[k];
      continue;
    }
    // NaN compares false and so counts as apart: it is not a null point.
    for (int k = 0; k < 3; ++k)
      if (!(std::fabs(static_cast<double>(p[k]) - first[k]) <= kNullGeometryTolerance)) return false;
  }
  return count > 1;
}

int ZQGeometryDimension(const ZQMolBase& mol) {
  const int dimension = mol.GetDimension();
  // A dimension of 0 skips the atom scan entirely, and 0 is returned unchanged.
  return dimension != 0 && ZQHasNullGeometry(mol) ? 0 : dimension;
}

}  // namespace ROVeza
