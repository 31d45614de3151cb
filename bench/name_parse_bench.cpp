// Parsing names into molecules: the systematic and default-style names of
// the round trip of the name parser's tests (the acyclic molecules of
// tests/data, read from their ledger), parsed one after another, each into
// a fresh molecule with the whole post-processing, repeated to 100,000
// names. Reported as names per second, and the share of names accepted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "iupac/parse/name_parser.h"
#include "system/error_handler.h"
#include "bench_main.h"

namespace {

// The names of the ledgers in a folder of the parser's test data: the
// column after the first `skip` tab-separated ones.
std::vector<std::string> LoadNames(const char* ledger = "round_trip", unsigned skip = 1) {
  std::vector<std::string> names;
  const std::filesystem::path folder = std::filesystem::path(VK_TEST_DATA_DIR).parent_path() / "iupac/parse/data" / ledger;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::size_t start = line.find('\t');
      for (unsigned i = 1; i < skip && start != std::string::npos; ++i) start = line.find('\t', start + 1);
      const std::size_t end = start == std::string::npos ? start : line.find('\t', start + 1);
      if (start != std::string::npos && end != std::string::npos) names.push_back(line.substr(start + 1, end - start - 1));
    }
  }
  return names;
}

void ParseNames(benchmark::State& state, const std::vector<std::string>& names) {
  if (names.empty()) {
    state.SkipWithError("no names");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::int64_t parsed = 0;
  std::int64_t accepted = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < 100000; ++i) {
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
  static const std::vector<std::string> names = LoadNames();
  ParseNames(state, names);
}
BENCHMARK(BM_ParseRoundTripNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The names of every molecule (rings included) of the pinned lines of the
// six SMILES files under the default, systematic and traditional styles.
void BM_ParseStyleRoundTripNames(benchmark::State& state) {
  static const std::vector<std::string> names = LoadNames("name_round_trip", 2);
  ParseNames(state, names);
}
BENCHMARK(BM_ParseStyleRoundTripNames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
