// Naming acyclic molecules: the molecules of the shared real sets that have
// no ring atom, read once with ring and aromaticity perception as the
// molecule streams do, then named under the default style, repeated to
// 100,000 names per iteration; reports names per second. The memory-pool
// mode is the command-line program's (single-threaded, unbounded caches).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_main.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/name_structure.h"
#include "system/error_handler.h"

namespace {

constexpr std::size_t kNames = 100000;

// The program's default naming style: flags 1, 6, 7, 14 and 16.
constexpr ZQIUPAC::StylePreset kDefaultStyle{
    {19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}};

std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> LoadAcyclicMolecules() {
  std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules;
  for (const std::string& smiles : vk_bench::LoadDrugLikeSmiles()) {
    auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
    if (!ROVeza::ZQReadSmilesString(*mol, smiles) || mol->AtomCount() == 0) continue;
    ROVeza::ZQPerceiveRingMembership(*mol);
    bool ring = false;
    ROVeza::ZQForEachAtomOfMol(*mol, [&ring](ROVeza::ZQAtomBase* atom) {
      if (atom->IsInRing()) ring = true;
    });
    if (ring) continue;
    ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
    molecules.push_back(std::move(mol));
  }
  return molecules;
}

void BM_NameAcyclicMolecules(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  static const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules =
      LoadAcyclicMolecules();
  if (molecules.empty()) {
    state.SkipWithError("no acyclic molecules found");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kNames; ++i)
      bytes += ZQIUPAC::NameStructure(*molecules[i % molecules.size()], &kDefaultStyle).size();
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["molecules"] = static_cast<double>(molecules.size());
  state.counters["names/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kNames),
                                                 benchmark::Counter::kIsRate);
}

BENCHMARK(BM_NameAcyclicMolecules)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
