#pragma once
// The case table of the third parent builder (tokens I to R), compiled
// from data/parent_i_to_r.md in the row format of the first builder's table.

#include <cstddef>

#include "iupac/parse/builders/parent_a_to_c_table.h"

namespace ZQIUPAC::parent_table::i_to_r {

std::size_t RowCount();
const ParentRowSpec& RowAt(std::size_t index);
// The row of a token code, or -1.
int RowOf(unsigned token);
// The codes of the table, in row order.
std::size_t CodeCount();
unsigned CodeAt(std::size_t index);

}  // namespace ZQIUPAC::parent_table::i_to_r
