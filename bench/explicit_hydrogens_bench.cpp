// Explicit hydrogens with placement on the 3D ligands of the SD sets (egfr,
// cdk2, bzr), their hydrogens folded first: 100,000 molecules per run,
// reported as molecules per second. The copy-only run beside it measures
// what copying the molecules costs, to be subtracted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/explicit_hydrogens.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"

namespace {

constexpr int kMolecules = 100000;

const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>>& Ligands() {
  static const auto ligands = [] {
    std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> list;
    for (const char* name : {"egfr.sdf", "cdk2.sdf", "bzr.sdf"}) {
      ROVeza::zqmolistream in;
      if (!in.open(std::string(VK_TEST_DATA_DIR) + "/sdf/rdkit-data/" + name)) continue;
      auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
      while (ROVeza::ZQStreamReadMol(in, *mol)) {
        ROVeza::ZQFoldExplicitHydrogens(*mol, false, false, false);
        ROVeza::ZQPerceiveRingMembership(*mol);
        list.push_back(std::move(mol));
        mol = std::make_unique<ROVeza::ZQDefaultMol>();
      }
    }
    return list;
  }();
  return ligands;
}

void Run(benchmark::State& state, bool add) {
  const auto& ligands = Ligands();
  if (ligands.empty()) {
    state.SkipWithError("no ligands read");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kMolecules; ++i) {
      ROVeza::ZQDefaultMol mol(*ligands[static_cast<std::size_t>(i) % ligands.size()]);
      if (add) benchmark::DoNotOptimize(ROVeza::ZQAddExplicitHydrogens(mol, false, true));
      benchmark::DoNotOptimize(mol.AtomCount());
    }
  }
  state.SetItemsProcessed(state.iterations() * kMolecules);
}

void BM_AddExplicitHydrogensPlaced(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_AddExplicitHydrogensPlaced)->Unit(benchmark::kMillisecond);

void BM_CopyLigandsOnly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_CopyLigandsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
