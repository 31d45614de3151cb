// Parsing names into molecules: the systematic and default-style names of
// the round trip of the name parser's tests (the acyclic molecules of
// tests/data, read from their ledger), parsed one after another, each into
// a fresh molecule with the whole post-processing, repeated to 100,000
// names; and ring names (the ring round trip's and fusion names), repeated
// to 10,000. Reported as names per second, and the share of names accepted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"
#include "system/error_handler.h"
#include "bench_main.h"

namespace {

// The names of a ledger folder of the round trip: column `column` (from 0)
// of every line of its files, in file order.
std::vector<std::string> LoadLedgerNames(const char* folder, unsigned column) {
  std::vector<std::string> names;
  const std::filesystem::path path = std::filesystem::path(VK_TEST_DATA_DIR).parent_path() / "iupac/parse/data" / folder;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::size_t start = 0;
      for (unsigned i = 0; i < column && start != std::string::npos; ++i) {
        start = line.find('\t', start);
        if (start != std::string::npos) ++start;
      }
      const std::size_t end = start == std::string::npos ? start : line.find('\t', start);
      if (end != std::string::npos) names.push_back(line.substr(start, end - start));
    }
  }
  return names;
}

// Parses `count` names, going round the list, each into a fresh molecule.
void ParseRepeated(benchmark::State& state, const std::vector<std::string>& names, std::size_t count) {
  if (names.empty()) {
    state.SkipWithError("no names");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::int64_t parsed = 0;
  std::int64_t accepted = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      ROVeza::ZQDefaultMol mol;
      accepted += ZQIUPAC::ParseNameToStructure(mol, names[i % names.size()].c_str()) ? 1 : 0;
      ++parsed;
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  state.counters["names/s"] = benchmark::Counter(static_cast<double>(parsed), benchmark::Counter::kIsRate);
  state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(parsed);
  state.counters["distinct names"] = static_cast<double>(names.size());
}

void BM_ParseRoundTripNames(benchmark::State& state) {
  static const std::vector<std::string> names = LoadLedgerNames("round_trip", 1);
  ParseRepeated(state, names, 100000);
}
BENCHMARK(BM_ParseRoundTripNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The names of every molecule (rings included) of the pinned lines of the
// six SMILES files under the default, systematic and traditional styles.
void BM_ParseStyleRoundTripNames(benchmark::State& state) {
  static const std::vector<std::string> names = LoadLedgerNames("name_round_trip", 2);
  ParseRepeated(state, names, 100000);
}
BENCHMARK(BM_ParseStyleRoundTripNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ring parents: named ring systems, replacement-prefixed, von Baeyer and
// spiro skeletons, Hantzsch-Widman names and two-component fusion names,
// with their suffixes and substituents.
const char* const kRingExamples[] = {
    "QUINOLINE", "9H-CARBAZOL-9-YL", "2H-PYRAN", "4H-PYRAN", "SILACYCLOHEXANE", "2-OXABICYCLO[2.2.2]OCTANE",
    "BICYCLO[2.2.1]HEPTAN-2-ONE", "SPIRO[4.5]DECANE", "BICYCLO[2.2.2]OCT-2-ENE", "[7]ANNULENE",
    "1,4-DIOXANE", "1,3,5-TRIAZINE", "BENZOXAZOLE", "1,3-BENZODIOXOLE", "3,1-BENZOXAZINE", "OXEPANE",
    "2-CHLOROPYRIDINE", "NAPHTHALEN-2-YL", "BENZENESULFONIC ACID", "4-METHYLMORPHOLINE",
};
// Fusion names, each numbered from the templates of its skeleton.
const char* const kFusionNames[] = {
    "BENZO[B]THIOPHENE", "FURO[3,2-B]PYRIDINE", "THIENO[2,3-B]FURAN", "BENZO[8]ANNULENE",
    "PYRIDO[2,3-B]-1,5-NAPHTHYRIDINE", "OXAZOLO[4,5-B]PYRIDINE", "1H-PYRROLO[2,3-B]PYRIDINE",
    "NAPHTHO[2,3-B]FURAN", "PYRROLO[1,2-A]PYRIDINE", "BENZO[B]THIOPHENE-2-CARBOXYLIC ACID",
};

// The ring names of the round trip (its ring ledger) and the examples above.
std::vector<std::string> LoadRingNames() {
  std::vector<std::string> names = LoadLedgerNames("ring_round_trip", 1);
  for (const char* name : kRingExamples) names.emplace_back(name);
  for (const char* name : kFusionNames) names.emplace_back(name);
  return names;
}

void BM_ParseRingNames(benchmark::State& state) {
  static const std::vector<std::string> names = LoadRingNames();
  ParseRepeated(state, names, 10000);
}
BENCHMARK(BM_ParseRingNames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseFusionNames(benchmark::State& state) {
  static const std::vector<std::string> names(std::begin(kFusionNames), std::end(kFusionNames));
  ParseRepeated(state, names, 10000);
}
BENCHMARK(BM_ParseFusionNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The numbering step alone on the fused systems of the fusion names (their
// finished structures with every atom unnumbered), for its share of the
// time above.
void BM_NumberFusedSystems(benchmark::State& state) {
  std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> systems;
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  for (const char* name : kFusionNames) {
    if (std::strchr(name, ' ') != nullptr) continue;  // a suffix group is no ring atom
    auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
    ZQIUPAC::ParseNameToStructure(*mol, name);
    systems.push_back(std::move(mol));
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  std::int64_t numbered = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < 10000; ++i) {
      ZQIUPAC::ApplyNumberingTemplate(*systems[i % systems.size()]);
      ++numbered;
    }
  }
  state.counters["systems/s"] = benchmark::Counter(static_cast<double>(numbered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NumberFusedSystems)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
