// Close pairs of a protein's atoms at 4.5 A with each search method
// (0 automatic, 1 all-by-all, 2 z-sorted, 3 spatial hash); atoms per second.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_main.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/nearest_neighbours.h"
#include "chem/model/mol_impl.h"

namespace {

// Read once, on the first call, and shared by every run and every method; BM_SelfNbrs treats a
// molecule with no atoms as a failed read.
const ROVeza::ZQDefaultMol& Protein() {
  static ROVeza::ZQDefaultMol mol = [] {
    ROVeza::ZQDefaultMol m;
    ROVeza::zqmolistream in;
    in.open(std::string(VK_TEST_DATA_DIR) + "/other-formats/aurka_protein_2c6e.pdb");
    ROVeza::ZQStreamReadMol(in, m);
    return m;
  }();
  return mol;
}

void BM_SelfNbrs(benchmark::State& state) {
  const ROVeza::ZQDefaultMol& mol = Protein();
  if (mol.AtomCount() == 0) {
    state.SkipWithError("cannot read the protein");
    return;
  }
  // The search method comes from the registered argument, 0 to 3, so each method searches the same
  // protein at the same 4.5 cutoff.
  const unsigned method = static_cast<unsigned>(state.range(0));
  std::size_t pairs = 0;
  // The pairs count builds up over every iteration, so the counter below divides by the iteration
  // count to give the pairs of one search.
  for (auto _ : state) {
    ZQSystem::ZQIterHolder<ROVeza::ZQNbrs> it(ROVeza::ZQGetSelfNbrs(mol, 4.5, method));
    for (; !it.AtEnd(); ++it) ++pairs;
  }
  benchmark::DoNotOptimize(pairs);
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
  // The whole protein counts once per iteration as a rate; for example, 5,000 atoms over 20
  // iterations in 1 s give 100,000 atoms/s.
  state.counters["atoms/s"] = benchmark::Counter(
      static_cast<double>(mol.AtomCount()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfNbrs)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
