// Subsets as the naming code makes them: the parent chain of a 30-atom
// branched molecule with implicit hydrogens for the cut bonds, and every
// branch as a substituent with a numbered attachment atom; reports
// molecules per second. The memory-pool mode is the command-line program's.
#include <benchmark/benchmark.h>

#include "chem/model/mol_copy.h"
#include "chem/model/mol_impl.h"
#include "system/object_cache.h"
#include "bench_main.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQDefaultMol;
using ROVeza::ZQMolBase;

constexpr unsigned kChain = 20;
constexpr unsigned kBranches = 10;

// 20 chain carbons (indices 0-19), then a branch on every second chain atom.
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

class IdxBelow : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  explicit IdxBelow(unsigned limit) : m_limit(limit) {}
  bool operator()(const ZQAtomBase& a) const override { return a.GetIdx() < m_limit; }
  IdxBelow* CreateCopy() const override { return new IdxBelow(*this); }

 private:
  unsigned m_limit;
};

class IdxIs : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  explicit IdxIs(unsigned idx) : m_idx(idx) {}
  bool operator()(const ZQAtomBase& a) const override { return a.GetIdx() == m_idx; }
  IdxIs* CreateCopy() const override { return new IdxIs(*this); }

 private:
  unsigned m_idx;
};

void BM_ChainWithHydrogens(benchmark::State& state) {
  ZQDefaultMol mol;
  BuildBranchedChain(mol);
  ZQDefaultMol part;
  for (auto _ : state) {
    ROVeza::ZQSubsetMol(part, mol, IdxBelow(kChain), true, false);
    benchmark::DoNotOptimize(part.AtomCount());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("molecules");
}
BENCHMARK(BM_ChainWithHydrogens);

void BM_EveryBranchAsSubstituent(benchmark::State& state) {
  ZQDefaultMol mol;
  BuildBranchedChain(mol);
  ZQDefaultMol substituent;
  for (auto _ : state) {
    for (unsigned b = 0; b < kBranches; ++b) {
      ROVeza::ZQSubsetMol(substituent, mol, IdxIs(kChain + b), false, true);
      benchmark::DoNotOptimize(substituent.AtomCount());
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("molecules");
}
BENCHMARK(BM_EveryBranchAsSubstituent);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
