#include "iupac/naming_seams.h"

namespace ZQIUPAC {

bool NameSubstituentAlgorithmically(NamingContext&, ROVeza::ZQAtomBase*, ROVeza::ZQAtomBase*,
                                    GroupName& out) {
  out.name = "BLAH";
  out.simpleMultiplier = 1;
  out.noEnclosure = 1;
  out.parentheses = 1;
  out.encloseMultiplied = 0;
  return false;
}

std::string NameRingParent(NamingContext&) { return "BLAH"; }

bool NameRingSystem(NamingContext&, NameFragment& fragment, unsigned) {
  fragment.stem = "BLAH";
  fragment.ending.clear();
  fragment.alternativeStem.clear();
  return false;
}

}  // namespace ZQIUPAC
