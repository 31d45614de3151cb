/*
 * Each tag accessor below caches its registry number in a function-local static, so the name is
 * looked up once and later calls only return the stored number. The file also holds the neighbour
 * ordering used by the MDL parity code, and two (x, y) helpers for wedge geometry that ignore z.
 */
#include "chem/formats/mdl_tags.h"

#include <cmath>
#include <numbers>

#include "chem/model/atom_base.h"
#include "system/tag_registry.h"

namespace ROVeza {

// The static is initialised on the first call only, so ZQGetTag runs once per name.
#define VK_MDL_TAG(function, name)                       \
  int function() {                                       \
    static const int tag = ZQSystem::ZQGetTag(name);     \
    return tag;                                          \
  }

VK_MDL_TAG(ZQMDLQueryAtomSetTag, "MDLQueryAtomSet")
VK_MDL_TAG(ZQMDLQueryAtomChargeTag, "MDLQueryAtomCharge")
VK_MDL_TAG(ZQMDLQueryAtomNrRingBondsTag, "MDLQueryAtomNrRingBonds")
VK_MDL_TAG(ZQMDLQueryAtomNrSubstitutionsTag, "MDLQueryAtomNrSubstitutions")
VK_MDL_TAG(ZQMDLQueryAtomUnsaturatedTag, "MDLQueryAtomUnsaturated")
VK_MDL_TAG(ZQMDLAtomParityTag, "MDLAtomParity")
VK_MDL_TAG(ZQMDLQueryAtomTypeTag, "MDLQueryAtomType")
VK_MDL_TAG(ZQMDLQueryAtomHCountTag, "MDLQueryAtomHCount")
VK_MDL_TAG(ZQMDLQueryAtomStereoCareTag, "MDLQueryAtomStereoCare")
VK_MDL_TAG(ZQMDLQueryBondTypeTag, "MDLQueryBondType")
VK_MDL_TAG(ZQMDLQueryBondTopologyTag, "MDLQueryBondTopology")

#undef VK_MDL_TAG

bool ZQMDLParityNeighbourOrder(const ZQAtomBase* a, const ZQAtomBase* b, const unsigned* ranks) {
  const bool aH = a->GetAtomicNumber() == 1;
  const bool bH = b->GetAtomicNumber() == 1;
  // Only one of the two is a hydrogen: the other one comes first, which puts hydrogens last.
  if (aH != bH) return !aH;
  // ranks must have an entry for every atom index the caller compares.
  return ranks[a->GetIdx()] < ranks[b->GetIdx()];
}

double ZQPlaneAngle(const float* p1, const float* centre, const float* p2) {
  const double ux = static_cast<double>(p1[0]) - centre[0];
  const double uy = static_cast<double>(p1[1]) - centre[1];
  const double vx = static_cast<double>(p2[0]) - centre[0];
  const double vy = static_cast<double>(p2[1]) - centre[1];
  const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
  // A zero-length direction has no angle; 0 is returned instead of dividing by zero.
  if (lengths == 0.0) return 0.0;
  const double c = (ux * vx + uy * vy) / lengths;
  // Rounding can push the cosine just past ±1, where acos would give NaN; opposite directions such
  // as (1,0) and (-1,0) give exactly pi.
  if (c >= 1.0) return 0.0;
  if (c <= -1.0) return std::numbers::pi;
  return std::acos(c);
}

void ZQPlaneNormalize(float* vector) {
  const double length = std::sqrt(static_cast<double>(vector[0]) * vector[0] +
                                  static_cast<double>(vector[1]) * vector[1]);
  // A zero vector cannot be scaled to length 1 and is left as it is.
  if (length == 0.0) return;
  vector[0] = static_cast<float>(vector[0] / length);
  vector[1] = static_cast<float>(vector[1] / length);
}

}  // namespace ROVeza
