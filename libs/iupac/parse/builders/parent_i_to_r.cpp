// The third parent builder: the retained parents whose words run from I to
// R. Its element words, hydrides and their ions, oxoacids of iodine,
// nitrogen, phosphorus, the halogens and manganese with their anions, the
// isocyanates and isoureas, the peroxy acids, the small organic parents and
// the units built on ring, chain and prefix builders (the retained benzene,
// naphthalene, quinoline, indole and benzodioxole derivatives, the long
// alkyl chains, the sulfonyl units with their acids and anions) are rows of
// the compiled table data/parent_i_to_r.md, run by RunParentCase;
// "PROTIUM" then gets its mass, which the notation does not hold.

#include <cstdint>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_runner.h"
#include "iupac/parse/builders/parent_i_to_r_table.h"

namespace ZQIUPAC {

namespace parent_table::i_to_r {
namespace {
#include "iupac/parse/parent_i_to_r_rows.inc"
}  // namespace

std::size_t RowCount() { return std::size(kParentRows); }
const ParentRowSpec& RowAt(std::size_t index) { return kParentRows[index]; }
int RowOf(unsigned token) { return ParentRowOfToken(token); }
std::size_t CodeCount() { return std::size(kParentCodes); }
unsigned CodeAt(std::size_t index) { return kParentCodes[index]; }

}  // namespace parent_table::i_to_r

std::unique_ptr<ParseFragment> BuildParentIToR(ROVeza::ZQMolBase& mol, TokenCode token) {
  namespace table = parent_table::i_to_r;
  const int r = table::RowOf(token);
  if (r < 0) return nullptr;
  std::unique_ptr<ParseFragment> fragment =
      RunParentCase(mol, table::RowAt(static_cast<std::size_t>(r)),
                    {table::kParentAtoms, table::kParentBonds, table::kParentSlots, table::kParentMap,
                     table::kParentStereo});
  if (fragment != nullptr && token == Tok::PROTIUM) fragment->atoms[0]->SetMass(1);
  return fragment;
}

}  // namespace ZQIUPAC
