#include "iupac/naming_seams.h"

#include "chem/model/mol_base.h"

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

}  // namespace ZQIUPAC
