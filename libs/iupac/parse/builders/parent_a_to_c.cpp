// The first parent builder: the retained parents whose words run up to C
// (acyclic parents, benzene derivatives, heterocyclic and terpene parents,
// one-carbon acids and amides, elements, hydrides, ions and inorganic acids).
//
// Every case is one row of the compiled table, run by RunParentCase: it
// takes its base (a chain, a ring, another parent, or a new fragment), makes
// its own atoms in creation order, bonds them, sets the final hydrogens and
// charges, and lays out slots, map entries and special slots. A token
// without a row builds nothing; a case whose base builder answers nothing
// returns nothing before making an atom of its own.

#include <cstdint>
#include <iterator>
#include <memory>

#include "chem/model/mol_base.h"
#include "iupac/parse/builders/parent_a_to_c_table.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_runner.h"

namespace ZQIUPAC {

namespace parent_table {
namespace {
#include "iupac/parse/parent_a_to_c_rows.inc"
}  // namespace

std::size_t ParentRowCount() { return std::size(kParentRows); }
const ParentRowSpec& ParentRowAt(std::size_t index) { return kParentRows[index]; }
int ParentRowOf(unsigned token) { return ParentRowOfToken(token); }
std::size_t ParentCodeCount() { return std::size(kParentCodes); }
unsigned ParentCodeAt(std::size_t index) { return kParentCodes[index]; }
const ParentAtomSpec* ParentAtoms() { return kParentAtoms; }
const ParentBondSpec* ParentBonds() { return kParentBonds; }
const std::int16_t* ParentSlots() { return kParentSlots; }
const ParentMapSpec* ParentMap() { return kParentMap; }
const ParentStereoSpec* ParentStereo() { return kParentStereo; }

}  // namespace parent_table

std::unique_ptr<ParseFragment> BuildParentAToC(ROVeza::ZQMolBase& mol, TokenCode token) {
  const int row = parent_table::ParentRowOf(token);
  if (row < 0) return nullptr;
  // The special slots of a case are exactly those its row names.
  return RunParentCase(mol, parent_table::ParentRowAt(static_cast<std::size_t>(row)),
                       {parent_table::ParentAtoms(), parent_table::ParentBonds(), parent_table::ParentSlots(),
                        parent_table::ParentMap(), parent_table::ParentStereo()},
                       UnnamedSpecials::kClear);
}

}  // namespace ZQIUPAC
