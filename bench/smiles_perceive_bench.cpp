// Reading SMILES with ring and aromaticity perception, as the molecule
// streams do for every record: the shared real SMILES, repeated to 100,000
// molecules per iteration; reports molecules per second. The memory-pool
// mode is the command-line program's (single-threaded, unbounded caches).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "bench_data.h"
#include "system/error_handler.h"
#include "system/object_cache.h"
#include "bench_main.h"

namespace {

constexpr std::size_t kMolecules = 100000;

using vk_bench::LoadDrugLikeSmiles;

template <bool Perceive>
void ReadSmiles(benchmark::State& state) {
  static const std::vector<std::string> smiles = LoadDrugLikeSmiles();
  if (smiles.empty()) {
    state.SkipWithError("no SMILES found");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  std::size_t atoms = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kMolecules; ++i) {
      mol.Clear();
      ROVeza::ZQReadSmilesString(mol, smiles[i % smiles.size()]);
      if (Perceive) {
        ROVeza::ZQPerceiveRingMembership(mol);
        ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
      }
      atoms += mol.AtomCount();
    }
  }
  benchmark::DoNotOptimize(atoms);
  state.counters["molecules/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kMolecules), benchmark::Counter::kIsRate);
}

void BM_ReadSmiles(benchmark::State& state) { ReadSmiles<false>(state); }
void BM_ReadSmilesRingsAromaticity(benchmark::State& state) { ReadSmiles<true>(state); }

BENCHMARK(BM_ReadSmiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmilesRingsAromaticity)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
