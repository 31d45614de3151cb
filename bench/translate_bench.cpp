// Translating English names into other languages: the names of the first
// 2,000 molecules of wehi10k.smi and of nci5k.smi, made once at start-up
// under the default naming style, translated by each built translator;
// reports names and bytes per second. The plain reference scan of the tests
// runs beside each translator for contrast.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench_main.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "iupac/translate/translators.h"
#include "translate/reference_scanner.h"

namespace {

constexpr int kMoleculesPerFile = 2000;

// The program's default naming style: flags 1, 6, 7, 14 and 16.
constexpr ZQIUPAC::StylePreset kDefaultStyle{
    {19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}};

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (const char* file : {"wehi10k.smi", "nci5k.smi"}) {
      std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/" + file);
      std::string line;
      for (int read = 0; read < kMoleculesPerFile && std::getline(in, line); ++read) {
        const std::string smiles = line.substr(0, line.find_first_of(" \t\r"));
        ROVeza::ZQDefaultMol mol;
        if (smiles.empty() || !ROVeza::ZQReadSmilesString(mol, smiles) || mol.AtomCount() == 0) continue;
        made.push_back(ZQIUPAC::NameStructure(mol, &kDefaultStyle));
      }
    }
    return made;
  }();
  return names;
}

template <typename Translate>
void TranslateAll(benchmark::State& state, const Translate& translate) {
  const std::vector<std::string>& names = Names();
  if (names.empty()) {
    state.SkipWithError("no names: cannot read the real sets");
    return;
  }
  std::size_t bytes = 0, written = 0;
  for (const std::string& name : names) {
    bytes += name.size();
    written += translate(name.c_str()).size();
  }
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(translate(name.c_str()));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  // Output bytes per second: a Russian name is several times longer than its English one.
  state.counters["out_bytes_per_second"] =
      benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsIterationInvariantRate,
                         benchmark::Counter::kIs1024);
}

void BM_Translate(benchmark::State& state, const ZQIUPAC::TranslatorTableEntry* table) {
  TranslateAll(state, table->translate);
}

void BM_ReferenceScan(benchmark::State& state, const ZQIUPAC::TranslatorTableEntry* table) {
  TranslateAll(state, [table](const char* name) { return vk_test_support::ReferenceTranslate(*table, name); });
}

}  // namespace

int main(int argc, char** argv) {
  for (const ZQIUPAC::TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    const std::string language = std::string(table.function).substr(11);  // after "TranslateTo"
    benchmark::RegisterBenchmark(("BM_Translate/" + language).c_str(), BM_Translate, &table);
    benchmark::RegisterBenchmark(("BM_ReferenceScan/" + language).c_str(), BM_ReferenceScan, &table);
  }
  return vk_bench::RunInProgramPoolMode(argc, argv);
}
