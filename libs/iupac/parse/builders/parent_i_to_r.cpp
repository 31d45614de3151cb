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
#include "iupac/parse/builders/parent_case_tables.h"

namespace ZQIUPAC {

namespace parent_table::i_to_r {
namespace {
#include "iupac/parse/parent_i_to_r_rows.inc"
}  // namespace
}  // namespace parent_table::i_to_r

const ParentCaseTable& parent_table::IToR() {
  namespace rows = i_to_r;
  static constexpr ParentCaseTable kTable{rows::kParentRows, rows::kParentCodes, rows::ParentRowOfToken,
                                          {rows::kParentAtoms, rows::kParentBonds, rows::kParentSlots,
                                           rows::kParentMap, rows::kParentStereo}};
  return kTable;
}

std::unique_ptr<ParseFragment> BuildParentIToR(ROVeza::ZQMolBase& mol, TokenCode token) {
  std::unique_ptr<ParseFragment> fragment = RunParentTokenCase(mol, parent_table::IToR(), token);
  if (fragment != nullptr && token == Tok::PROTIUM) fragment->atoms[0]->SetMass(1);
  return fragment;
}

}  // namespace ZQIUPAC
