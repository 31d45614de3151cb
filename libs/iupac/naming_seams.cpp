#include "iupac/naming_seams.h"

namespace ZQIUPAC {

NamingSeamUse& NamingSeamUseCounts() {
  static NamingSeamUse counts;
  return counts;
}

bool NameSubstituentAlgorithmically(NamingContext&, ROVeza::ZQAtomBase*, ROVeza::ZQAtomBase*,
                                    GroupName& out) {
  ++NamingSeamUseCounts().substituents;
  out.name = "BLAH";
  out.simpleMultiplier = 1;
  out.noEnclosure = 1;
  out.parentheses = 1;
  out.encloseMultiplied = 0;
  return false;
}

std::string NameRingParent(NamingContext&) {
  ++NamingSeamUseCounts().ringParents;
  return "BLAH";
}

bool NameRingSystem(NamingContext&, NameFragment& fragment, unsigned) {
  ++NamingSeamUseCounts().ringSystems;
  fragment.stem = "BLAH";
  fragment.ending.clear();
  fragment.alternativeStem.clear();
  return false;
}

}  // namespace ZQIUPAC
