#pragma once
// The case table of the second parent builder (tokens D to H), compiled
// from data/parent_d_to_h.md in the row format of the first builder's table.

#include <cstddef>

#include "iupac/parse/builders/parent_a_to_c_table.h"

namespace ZQIUPAC::parent_table::d_to_h {

std::size_t RowCount();
const ParentRowSpec& RowAt(std::size_t index);
// The row of a token code, or -1 ("DESYL" is built without a row).
int RowOf(unsigned token);
// The codes of the table, in row order.
std::size_t CodeCount();
unsigned CodeAt(std::size_t index);

}  // namespace ZQIUPAC::parent_table::d_to_h
