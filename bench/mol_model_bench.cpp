// The molecule model under the load of reading and naming: building and
// destroying 30-atom branched chains, walking the neighbours of every atom,
// and both together; each reports molecules per second. The memory-pool mode
// is the command-line program's (single-threaded, unbounded caches).
#include <benchmark/benchmark.h>

#include "chem/model/mol_impl.h"
#include "system/object_cache.h"
#include "bench_main.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQDefaultMol;
using ROVeza::ZQMolBase;

constexpr int kMolecules = 1000000;
constexpr unsigned kChain = 20;
constexpr unsigned kBranches = 10;

// A chain of 20 carbons with a branch (C, O or N) on every second chain
// atom: 30 atoms, 29 bonds.
void BuildBranchedChain(ZQMolBase& mol) {
  ZQAtomBase* chain[kChain];
  for (unsigned i = 0; i < kChain; ++i) {
    chain[i] = mol.NewAtom(6);
    if (i != 0) mol.NewBond(chain[i - 1], chain[i], 1);
  }
  static const unsigned kBranchElements[3] = {6, 8, 7};
  for (unsigned b = 0; b < kBranches; ++b) {
    ZQAtomBase* branch = mol.NewAtom(kBranchElements[b % 3]);
    mol.NewBond(chain[2 * b + 1], branch, b % 4 == 3 ? 2 : 1);
  }
}

// Visits every neighbour of every atom through the iterators; returns the
// sum of the neighbours' indices so the walk cannot be optimised away.
unsigned WalkNeighbours(const ZQMolBase& mol) {
  unsigned sum = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); !atom.AtEnd(); ++atom)
    for (ZQSystem::ZQIterHolder<ZQAtomBase> nbr(atom->IterNbrs()); !nbr.AtEnd(); ++nbr)
      sum += nbr->GetIdx();
  return sum;
}

void BM_BuildAndDestroy(benchmark::State& state) {
  for (auto _ : state) {
    ZQDefaultMol mol;
    BuildBranchedChain(mol);
    benchmark::DoNotOptimize(mol.AtomCount());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("molecules");
}
BENCHMARK(BM_BuildAndDestroy)->Iterations(kMolecules)->Unit(benchmark::kMillisecond);

void BM_WalkAllNeighbours(benchmark::State& state) {
  ZQDefaultMol mol;
  BuildBranchedChain(mol);
  for (auto _ : state) benchmark::DoNotOptimize(WalkNeighbours(mol));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("molecules");
}
BENCHMARK(BM_WalkAllNeighbours)->Iterations(kMolecules)->Unit(benchmark::kMillisecond);

void BM_BuildWalkDestroy(benchmark::State& state) {
  for (auto _ : state) {
    ZQDefaultMol mol;
    BuildBranchedChain(mol);
    benchmark::DoNotOptimize(WalkNeighbours(mol));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("molecules");
}
BENCHMARK(BM_BuildWalkDestroy)->Iterations(kMolecules)->Unit(benchmark::kMillisecond);

// The program's pattern: one molecule cleared and refilled for every record.
void BM_ClearRefillWalk(benchmark::State& state) {
  ZQDefaultMol mol;
  for (auto _ : state) {
    mol.Clear();
    BuildBranchedChain(mol);
    benchmark::DoNotOptimize(WalkNeighbours(mol));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("molecules");
}
BENCHMARK(BM_ClearRefillWalk)->Iterations(kMolecules)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
