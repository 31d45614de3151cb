// Naming beside canonicalising, on the same molecules: every drug-like
// SMILES of tests/data (wehi10k, nci5k, rdkit-misc, rdkit-ligands) read
// with ring and aromaticity perception as the molecule streams do, then
// either named under the default style or written as canonical isomeric
// SMILES. One iteration is one pass over all of them; each reports
// molecules per second, so that names/s over canonical/s is the ratio of
// the two costs on one core. The memory-pool mode is the command-line
// program's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_main.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/name_structure.h"
#include "system/error_handler.h"

namespace {

// The program's default naming style: flags 1, 6, 7, 14 and 16.
constexpr ZQIUPAC::StylePreset kDefaultStyle{
    {19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}};

const std::vector<std::string>& DrugLikeSmiles() {
  static const std::vector<std::string> smiles = vk_bench::LoadDrugLikeSmiles();
  return smiles;
}

// Reads every molecule, calls `use` on each one read, and counts them.
template <class Use>
void ReadEach(benchmark::State& state, Use use) {
  const std::vector<std::string>& smiles = DrugLikeSmiles();
  if (smiles.empty()) {
    state.SkipWithError("no drug-like SMILES found");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  std::size_t bytes = 0, molecules = 0;
  for (auto _ : state) {
    for (const std::string& s : smiles) {
      mol.Clear();
      if (!ROVeza::ZQReadSmilesString(mol, s) || mol.AtomCount() == 0) continue;
      ROVeza::ZQPerceiveRingMembership(mol);
      ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
      bytes += use(mol);
      ++molecules;
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["molecules"] = static_cast<double>(molecules / state.iterations());
  state.counters["per_s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
}

void BM_NameDrugLike(benchmark::State& state) {
  ReadEach(state, [](const ROVeza::ZQDefaultMol& mol) {
    return ZQIUPAC::NameStructure(mol, &kDefaultStyle).size();
  });
}

BENCHMARK(BM_NameDrugLike)->Unit(benchmark::kMillisecond);

void BM_CanonicaliseDrugLike(benchmark::State& state) {
  std::string text;
  ReadEach(state, [&text](const ROVeza::ZQDefaultMol& mol) {
    ROVeza::ZQWriteCanonicalIsomericSmiles(text, mol);
    return text.size();
  });
}

BENCHMARK(BM_CanonicaliseDrugLike)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
