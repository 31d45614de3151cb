/*
 * Returns the single process-wide counts, created on first call.
 */
#include "iupac/naming_seams.h"

#include "chem/model/mol_base.h"

namespace ZQIUPAC {

NamingSeamUse& NamingSeamUseCounts() {
  static NamingSeamUse counts;
  return counts;
}

}  // namespace ZQIUPAC
