// Fuzzes the SMARTS and SMIRKS reader and the search built from a pattern:
// the pattern is read into a query molecule, a search made from it is
// matched against a small fixed target. The first byte chooses SMIRKS, the
// search, or macro expansion first.
//
// Matching a pattern made of many disconnected parts is an exact-cover
// problem (placing, say, eight wildcard pieces on an 18-atom target without
// overlap), exponential by nature in any subgraph matcher. The search modes
// therefore only run patterns of at most two parts and twelve atoms; the
// reader itself sees every input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/query_mol.h"
#include "chem/notation/smarts_reader.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"

namespace {

const ROVeza::ZQMolBase& Target() {
  static ROVeza::ZQDefaultMol* mol = [] {
    auto* m = new ROVeza::ZQDefaultMol;
    ROVeza::ZQReadSmilesString(*m, "OC(=O)c1ccc(cc1)[C@H](N)C/C=C/CCl.[Na+]");
    ROVeza::ZQPerceiveRingMembership(*m);
    ROVeza::ZQMarkAromaticAtomsAndBonds(*m, ROVeza::ZQAromaticModelDefault, true, 0, false);
    return m;
  }();
  return *mol;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  if (size == 0 || size > 4096) return 0;
  const unsigned mode = data[0] & 3;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode == 3) ROVeza::ZQSubstituteSmartsMacros(text, {{"acid", "C(=O)[OH]"}, {"x", "$acid"}});
  ROVeza::ZQDefaultQMol query;
  if (mode == 1) {
    ROVeza::ZQReadSmirksPattern(query, text.c_str());
    return 0;
  }
  ROVeza::ZQReadSmartsPattern(query, text.c_str());
  if ((mode == 2 || mode == 3) && query.AtomCount() <= 12) {
    std::vector<int> labels(query.AtomIdxLimit() + 1u, 0);
    if (ROVeza::ZQLabelConnectedComponents(query, labels.data()) > 2) return 0;
    ROVeza::ZQSubSearch search(text.c_str());
    search.SetMatchLimit(64);
    std::unique_ptr<ZQSystem::ZQIterBase<ROVeza::ZQMatchBase>> matches(search.Match(Target(), false));
    search.SingleMatch(Target());
    for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> a(Target().IterAtoms()); !a.AtEnd(); ++a)
      search.AtomMatch(a.Target());
    ROVeza::ZQSubSearch copy(search);
    copy.SingleMatch(Target());
  }
  return 0;
}
