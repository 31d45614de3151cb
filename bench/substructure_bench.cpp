// Substructure search over the WEHI molecules: prepared queries for a
// six-membered ring and for a carboxylic acid, read and perceived once,
// matched (all matches) against all 10,000 molecules per iteration; reports
// molecules per second. Preparation of a pattern is measured apart.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"

namespace {

// Parsed and perceived once, on the first call. Lines that are empty after the cut or fail to read
// are skipped, so the set can hold fewer molecules than the file has lines.
const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>>& Molecules() {
  static const auto molecules = [] {
    std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> out;
    ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/wehi10k.smi");
    std::string line;
    while (std::getline(in, line)) {
      // The SMILES ends at the first space, tab or carriage return, which drops the name and a
      // CRLF ending: "CCO\tethanol" becomes "CCO".
      const std::size_t cut = line.find_first_of(" \t\r");
      if (cut != std::string::npos) line.resize(cut);
      auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
      if (line.empty() || !ROVeza::ZQReadSmilesString(*mol, line)) continue;
      ROVeza::ZQPerceiveRingMembership(*mol);
      ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
      out.push_back(std::move(mol));
    }
    return out;
  }();
  return molecules;
}

void Search(benchmark::State& state, const char* smarts, bool single) {
  const auto& molecules = Molecules();
  if (molecules.empty()) {
    state.SkipWithError("no molecules found");
    return;
  }
  // The query is built before the loop, so its preparation stays out of these timings.
  ROVeza::ZQSubSearch search(smarts);
  std::size_t found = 0;
  for (auto _ : state) {
    for (const auto& mol : molecules) {
      // With single set, found counts molecules that have at least one hit. Otherwise it counts
      // every match the iterator yields, and a null iterator adds nothing.
      if (single) {
        found += search.SingleMatch(*mol) ? 1 : 0;
      } else {
        std::unique_ptr<ZQSystem::ZQIterBase<ROVeza::ZQMatchBase>> it(search.Match(*mol, false));
        if (it)
          for (; it->IsValid(); ++*it) ++found;
      }
    }
  }
  benchmark::DoNotOptimize(found);
  // The rate uses the molecules that actually loaded, not a fixed 10,000.
  state.counters["molecules/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * molecules.size()), benchmark::Counter::kIsRate);
}

void SixRing(benchmark::State& state) { Search(state, "*1*****1", false); }
void CarboxylicAcid(benchmark::State& state) { Search(state, "[CX3](=O)[OX2H1]", false); }
void SixRingSingle(benchmark::State& state) { Search(state, "*1*****1", true); }

// Each iteration builds and discards the query, so only its construction is timed.
void PrepareRecursive(benchmark::State& state) {
  for (auto _ : state) {
    ROVeza::ZQSubSearch search("[$([CX3](=O)[OX2H1]),$([CX3](=O)[OX1-])]~[#6;R]");
    // Passing the validity result to DoNotOptimize stops the construction from being optimized
    // away.
    benchmark::DoNotOptimize(search.IsValid());
  }
}

}  // namespace

BENCHMARK(SixRing)->Unit(benchmark::kMillisecond);
BENCHMARK(CarboxylicAcid)->Unit(benchmark::kMillisecond);
BENCHMARK(SixRingSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepareRecursive);
BENCHMARK_MAIN();
