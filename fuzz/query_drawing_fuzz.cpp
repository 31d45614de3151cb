// Fuzzes MDL query drawings: any bytes are read record by record as query
// molfiles and once as a query RXN file, each under an option word taken
// from the input, and every query molecule built is searched in a few fixed
// molecules. The reading loop must end and nothing may crash.
//
// As with SMARTS patterns, matching many disconnected parts is an
// exact-cover problem, exponential in any subgraph matcher; the search
// therefore only runs queries of at most two parts and twelve atoms. The
// reader and the builder see every input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_expression_builder.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "chem/model/query_mol.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"

namespace {

const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>>& Targets() {
  static const auto* targets = [] {
    auto* list = new std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>>;
    const char* smiles = "OC(=O)c1ccc(cc1)[C@H](N)C/C=C/CCl.[Na+]\n"
                         "Cn1cnc2c1c(=O)n(C)c(=O)n2C\n"
                         "C1CC2CCC1C2c1ccncc1[nH]1cccc1\n"
                         "F/C=C\\[C@@H](Br)C#N\n";
    ROVeza::zqmolistream in;
    in.openstring(smiles);
    in.SetFormat(ROVeza::ZQFormatSmiles);
    for (;;) {
      auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
      if (!ROVeza::ZQStreamReadMol(in, *mol)) break;
      list->push_back(std::move(mol));
    }
    return list;
  }();
  return *targets;
}

void Search(const ROVeza::ZQQMolBase& query) {
  if (query.AtomCount() == 0 || query.AtomCount() > 12) return;
  std::vector<int> labels(query.AtomIdxLimit() + 1, 0);
  if (ROVeza::ZQLabelConnectedComponents(query, labels.data()) > 2) return;
  const ROVeza::ZQSubSearch search(query);
  if (!search.IsValid()) return;
  for (const auto& target : Targets()) search.SingleMatch(*target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size == 0 || size > (1u << 20)) return 0;
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  // The option word: the low four bits of the last byte.
  const unsigned options = data[size - 1] & 0xfu;

  ROVeza::zqmolistream in;
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  in.SetFormat(ROVeza::ZQFormatSDF);
  // Every record takes at least a title and a counts line, so the loop ends
  // long before this bound unless a record is read twice.
  for (size_t record = 0; record <= lines; ++record) {
    ZQPlatform::zqistream* stream = in.GetActiveStream();
    if (stream == nullptr || stream->PeekByte() < 0) break;
    ROVeza::ZQDefaultQMol query;
    if (ROVeza::ZQReadMDLQuery(in, query, options)) Search(query);
    if (record == lines) __builtin_trap();
  }

  ROVeza::zqmolistream rxn;
  if (!rxn.openstring(data, static_cast<uint32_t>(size))) return 0;
  ROVeza::ZQDefaultQMol reaction;
  if (ROVeza::ZQReadRXNQuery(rxn, reaction, options)) Search(reaction);
  return 0;
}
