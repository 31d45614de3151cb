#include "iupac/naming_seams.h"

#include "chem/model/mol_base.h"

namespace ZQIUPAC {

NamingSeamUse& NamingSeamUseCounts() {
  static NamingSeamUse counts;
  return counts;
}

bool NameComplexRing(NamingContext&, NameFragment& fragment, ROVeza::ZQMolBase&) {
  ++NamingSeamUseCounts().complexRings;
  fragment.stem = "BLAH";
  return false;
}

bool NameOrthoFusedPair(NamingContext&, NameFragment&, ROVeza::ZQMolBase&) {
  ++NamingSeamUseCounts().orthoFusedPairs;
  return false;
}

bool NameTricyclicFusion(NamingContext&, NameFragment&, ROVeza::ZQMolBase&) {
  ++NamingSeamUseCounts().tricyclicFusions;
  return false;
}

}  // namespace ZQIUPAC
