#include "iupac/locant_shift.h"

namespace ZQIUPAC {

void ShiftLocantsDown(LocantList& list) {
  // The number field sits in bits 8 to 23; subtracting inside the field
  // keeps the other fields. A number of 0 stays 0 rather than borrowing
  // from the kind byte.
  for (LocantCode& code : list) {
    const unsigned number = LocantNumberOf(code);
    if (number == 0) continue;
    code = (code & ~(0xffffu << 8)) | ((number - 1) << 8);
  }
}

}  // namespace ZQIUPAC
