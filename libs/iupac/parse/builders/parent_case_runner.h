#pragma once
// Runs one row of a parent builder's compiled case table (the tables of
// tools/parent_skeleton_gen.cpp): the base, the atoms the row changes or
// makes in creation order, their bonds, final hydrogens and charges, the
// slots, map entries, special slots and stereo centres.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "iupac/parse/builders/parent_a_to_c_table.h"
#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The shared arrays that a table's rows index.
struct ParentCaseArrays {
  const parent_table::ParentAtomSpec* atoms;
  const parent_table::ParentBondSpec* bonds;
  const std::int16_t* slots;
  const parent_table::ParentMapSpec* map;
  const parent_table::ParentStereoSpec* stereo;
};

// What becomes of a special slot of the base that the row does not name.
enum class UnnamedSpecials {
  kKeepBase,  // it keeps the base's atom
  kClear,     // it is emptied: the row's special slots are all there are
};

// The row's fragment, or null (creating nothing of its own) when its base
// builder answers nothing.
std::unique_ptr<ParseFragment> RunParentCase(ROVeza::ZQMolBase& mol, const parent_table::ParentRowSpec& row,
                                             const ParentCaseArrays& arrays,
                                             UnnamedSpecials unnamed = UnnamedSpecials::kKeepBase);

// A compiled case table: its rows, its token codes in row order, the row of
// a token code (-1 for none) and the arrays its rows index.
struct ParentCaseTable {
  std::span<const parent_table::ParentRowSpec> rows;
  std::span<const std::uint16_t> codes;
  int (*rowOf)(unsigned token);
  ParentCaseArrays arrays;

  std::size_t RowCount() const { return rows.size(); }
  const parent_table::ParentRowSpec& RowAt(std::size_t index) const { return rows[index]; }
  int RowOf(unsigned token) const { return rowOf(token); }
  std::size_t CodeCount() const { return codes.size(); }
  unsigned CodeAt(std::size_t index) const { return codes[index]; }
};

// The fragment of the token's row of the table, or null when the token has
// no row or the row's base builder answers nothing.
std::unique_ptr<ParseFragment> RunParentTokenCase(ROVeza::ZQMolBase& mol, const ParentCaseTable& table,
                                                  TokenCode token,
                                                  UnnamedSpecials unnamed = UnnamedSpecials::kKeepBase);

}  // namespace ZQIUPAC
