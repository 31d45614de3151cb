#pragma once
// Renumbering of locant lists when a chain loses its first atom.

#include "iupac/locants.h"

namespace ZQIUPAC {

// Lowers the number (bits 8 to 23) of every locant of the list by one; the
// kind, letter and primes stay.
void ShiftLocantsDown(LocantList& list);

}  // namespace ZQIUPAC
