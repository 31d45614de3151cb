/*
 * Finds the centre of a molecule's atoms: the coordinates are gathered into one packed x,y,z
 * buffer, and ZQPointCentroid averages them either plainly or with one mass weight per atom.
 */
#include "chem/perceive/center_of_mass.h"

#include "chem/geometry/rigid_motions.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/work_array.h"
#include "chem/perceive/element_table.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// Uses the isotope mass when a listed isotope is set, otherwise the element's average mass.
float AtomMass(const ZQAtomBase& atom) {
  const int number = static_cast<int>(atom.GetAtomicNumber());
  const int mass = static_cast<int>(atom.GetMass());
  if (number != 0 && mass != 0 && ZQIsotopeExists(number, mass))
    return static_cast<float>(ZQIsotopeMassLookup(number, mass));
  return static_cast<float>(ZQAverageMassByElement(atom.GetAtomicNumber()));
}

}  // namespace

void ZQMolCenterOfMass(const ZQMolBase& mol, float* out, bool useMass) {
  const unsigned n = mol.AtomCount();
  if (n == 0) return;
  ZQWorkArray<float, 3 * 1024> packed(3 * static_cast<std::size_t>(n));
  ZQGatherCoords(mol, packed.data());
  if (!useMass) {
    ZQPointCentroid(packed.data(), n, out, nullptr);
    return;
  }
  ZQWorkArray<float, 1024> weights(n);
  unsigned i = 0;
  // Weight i must pair with the i-th gathered point, so this walk has to keep the atom order of
  // the gather.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a, ++i)
    weights[i] = AtomMass(*a.Target());
  ZQPointCentroid(packed.data(), n, out, weights.data());
}

}  // namespace ROVeza
