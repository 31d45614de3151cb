// Residue perception by template on a real protein: the atoms of 6c83 (read
// once with the default input flavor, bonds from coordinates) are copied,
// their residue data cleared and perceived again per iteration; reports
// heavy atoms per second.
#include <benchmark/benchmark.h>

#include <string>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/residue_perception.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "bench_main.h"

namespace {

const ROVeza::ZQDefaultMol& Protein() {
  static const ROVeza::ZQDefaultMol* mol = [] {
    auto* m = new ROVeza::ZQDefaultMol;
    ROVeza::zqmolistream in(std::string(VK_TEST_DATA_DIR) + "/other-formats/6c83.pdb");
    if (!ROVeza::ZQStreamReadMol(in, *m)) m->Clear();
    return m;
  }();
  return *mol;
}

void BM_PerceiveProteinResidues(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const ROVeza::ZQDefaultMol& source = Protein();
  if (!source.HasAtoms()) {
    state.SkipWithError("no PDB file found");
    return;
  }
  std::size_t heavy = 0;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> a(source.IterAtoms()); !a.AtEnd(); ++a)
    heavy += a->GetAtomicNumber() != 1;
  for (auto _ : state) {
    ROVeza::ZQDefaultMol mol;
    mol.CopyFrom(source);
    ROVeza::ZQClearResidueData(mol);
    ROVeza::ZQAssignResiduesByTemplate(mol, 255);
    benchmark::DoNotOptimize(mol.AtomCount());
  }
  state.counters["heavy_atoms/s"] =
      benchmark::Counter(static_cast<double>(heavy), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["heavy_atoms"] = static_cast<double>(heavy);
}
BENCHMARK(BM_PerceiveProteinResidues)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
