// Reading SMILES with the naming's perception and writing canonical SMILES:
// the shared drug-like molecules repeated to 100,000 molecules per
// iteration; reports molecules per second. Variants: canonical isomeric
// (0x7d) and the naming key (0x59) read and written, and the write alone.
// The memory-pool mode is the command-line program's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "bench_data.h"
#include "system/error_handler.h"
#include "system/object_cache.h"
#include "bench_main.h"

namespace {

// Each timed iteration handles this many molecules, cycling through the loaded SMILES by index
// modulo their count; with 1,000 strings, each one would be handled 100 times per iteration.
constexpr std::size_t kMolecules = 100000;

using vk_bench::LoadDrugLikeSmiles;

// Both benchmarks use this perception, rings before aromaticity, so the writer always gets
// molecules prepared the same way.
void Perceive(ROVeza::ZQMolBase& mol) {
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
}

// Options goes unchanged to ZQWriteSmilesString, so the registered instances differ only in their
// writer flags.
template <unsigned Options>
void ReadAndWrite(benchmark::State& state) {
  // Loaded on the first call of each instantiation and kept for the rest of the run.
  static const std::vector<std::string> smiles = LoadDrugLikeSmiles();
  if (smiles.empty()) {
    state.SkipWithError("no SMILES found");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  // text is reused for every write, and its size after each write is summed into bytes.
  // DoNotOptimize keeps that total alive so the writes cannot be dropped.
  std::string text;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kMolecules; ++i) {
      // Clearing before each read keeps atoms of the previous molecule out of this one.
      mol.Clear();
      ROVeza::ZQReadSmilesString(mol, smiles[i % smiles.size()]);
      Perceive(mol);
      ROVeza::ZQWriteSmilesString(text, mol, Options);
      bytes += text.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kMolecules),
                                                     benchmark::Counter::kIsRate);
}

// Only writing is timed here, because reading and perception happen once before the loop. The gap
// to the 0x7d read-and-write rate is therefore the cost of reading and perceiving.
void WriteOnly(benchmark::State& state) {
  static const std::vector<std::string> smiles = LoadDrugLikeSmiles();
  if (smiles.empty()) {
    state.SkipWithError("no SMILES found");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> mols;
  for (const std::string& s : smiles) {
    auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
    ROVeza::ZQReadSmilesString(*mol, s);
    Perceive(*mol);
    mols.push_back(std::move(mol));
  }
  std::string text;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kMolecules; ++i) {
      ROVeza::ZQWriteSmilesString(text, *mols[i % mols.size()], 0x7d);
      bytes += text.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kMolecules),
                                                     benchmark::Counter::kIsRate);
}

void BM_ReadWriteCanonicalIsomeric(benchmark::State& state) { ReadAndWrite<0x7d>(state); }
void BM_ReadWriteNamingKey(benchmark::State& state) { ReadAndWrite<0x59>(state); }
void BM_WriteCanonicalIsomeric(benchmark::State& state) { WriteOnly(state); }

BENCHMARK(BM_ReadWriteCanonicalIsomeric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriteNamingKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCanonicalIsomeric)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
