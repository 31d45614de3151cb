// Residue perception by template, side-chain and base programs included, on
// a real protein: the atoms of 6c83 (read once with the default input
// flavor, bonds from coordinates) are copied, their residue data cleared and
// perceived again per iteration; and on an RNA strand. Reports heavy atoms
// per second.
#include <benchmark/benchmark.h>

#include <string>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/residue_perception.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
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

// Copies the source, clears its residue data and perceives them again per
// iteration; reports heavy atoms per second.
void PerceiveCopies(benchmark::State& state, const ROVeza::ZQDefaultMol& source) {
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

void BM_PerceiveProteinResidues(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const ROVeza::ZQDefaultMol& source = Protein();
  if (!source.HasAtoms()) {
    state.SkipWithError("no PDB file found");
    return;
  }
  PerceiveCopies(state, source);
}
BENCHMARK(BM_PerceiveProteinResidues)->Unit(benchmark::kMillisecond);

// The same for a nucleic acid read from SMILES: an RNA strand of 200
// nucleotides cycling through A, C, G and U, so that the base program runs
// on every residue.
void BM_PerceiveNucleicResidues(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  static const char* const kBases[] = {"n1cnc2c(N)ncnc12", "N1C=CC(N)=NC1=O",
                                       "n1cnc2c1NC(N)=NC2=O", "N1C=CC(=O)NC1=O"};
  std::string smiles = "O";
  for (int i = 0; i < 200; ++i) {
    const std::string ring = std::to_string(10 + i % 2);
    smiles += "CC%" + ring + "OC(" + kBases[i % 4] + ")C(O)C%" + ring + "O";
    if (i + 1 < 200) smiles += "P(=O)(O)O";
  }
  ROVeza::ZQDefaultMol source;
  if (!ROVeza::ZQReadSmilesString(source, smiles)) {
    state.SkipWithError("strand not read");
    return;
  }
  PerceiveCopies(state, source);
}
BENCHMARK(BM_PerceiveNucleicResidues)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
