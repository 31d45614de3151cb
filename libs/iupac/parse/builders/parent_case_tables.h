#pragma once
// The case tables of the second (tokens D to H) and third (tokens I to R)
// parent builders, compiled from data/parent_d_to_h.md and
// data/parent_i_to_r.md in the row format of the first builder's table.

#include "iupac/parse/builders/parent_case_runner.h"

namespace ZQIUPAC::parent_table {

// The second builder's table; "DESYL" is built without a row.
const ParentCaseTable& DToH();
// The third builder's table.
const ParentCaseTable& IToR();

}  // namespace ZQIUPAC::parent_table
