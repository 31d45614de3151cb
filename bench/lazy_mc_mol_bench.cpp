// Lazily unpacked multi-conformer molecules (factory type 4): the 3D ligands
// of the test data (EGFR, CDK2 and benzodiazepine receptor sets), each with
// ten conformers from random torsion turns, copied into lazily unpacked
// molecules. Per molecule and round:
// - Unpack, then pack unchanged: the record is read, and packing only drops
//   the records again.
// - Unpack, mark modified, pack: the record is read and written anew
//   (compressed).
// Reports molecules per second, the record's bytes per molecule and what a
// packed molecule costs in all (the molecule object and the bytes' own
// allocation).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "chem/binary/standard_records.h"
#include "chem/model/lazy_mc_mol.h"
#include "chem/model/mol_factory.h"
#include "ligand_conformers.h"

namespace {

std::vector<std::unique_ptr<ROVeza::ZQMCMolBase>> PackedLigands() {
  ROVeza::ZQInstallBinaryMolServices();
  std::vector<std::unique_ptr<ROVeza::ZQMCMolBase>> out;
  for (const auto& mc : vk_bench::LigandsWithTenConformers()) {
    out.emplace_back(ROVeza::ZQNewMCMolCopy2(*mc, ROVeza::ZQMCMolTypeLazy));
    if (!out.back()->Compress()) out.pop_back();
  }
  return out;
}

const ROVeza::ZQLazyMCMol& Lazy(const ROVeza::ZQMCMolBase& mol) {
  return static_cast<const ROVeza::ZQLazyMCMol&>(mol);
}

void Cycle(benchmark::State& state, bool rewrite) {
  const auto mols = PackedLigands();
  std::size_t molecules = 0;
  for (auto _ : state) {
    for (auto& mol : mols) {
      mol->UnCompress();
      if (rewrite) mol->SetDimension(mol->GetDimension());
      mol->Compress();
      ++molecules;
    }
  }
  const double n = static_cast<double>(mols.size());
  std::size_t recordBytes = 0;
  std::size_t capacity = 0;
  for (auto& mol : mols) {
    recordBytes += Lazy(*mol).Bytes().size();
    capacity += Lazy(*mol).Bytes().capacity();
  }
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
  state.counters["record bytes/mol"] = static_cast<double>(recordBytes) / n;
  state.counters["bytes/packed mol"] =
      (static_cast<double>(capacity) + n * static_cast<double>(sizeof(ROVeza::ZQLazyMCMol))) / n;
}

void UnpackAndDrop(benchmark::State& state) { Cycle(state, false); }
void UnpackAndRewrite(benchmark::State& state) { Cycle(state, true); }

BENCHMARK(UnpackAndDrop)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(UnpackAndRewrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
