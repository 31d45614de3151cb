// Naming acyclic molecules (the molecules of the shared real sets that have
// no ring atom) and molecules whose ring systems are all single rings (those
// of wehi10k.smi with at least one ring), each set read once with ring and
// aromaticity perception as the molecule streams do, then named under the
// default style, repeated to 100,000 names per iteration; reports names per
// second. Then long branched chains, one molecule at a time. The
// memory-pool mode is the command-line program's (single-threaded,
// unbounded caches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_main.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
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

// Whether the molecule has a ring and every ring system is one ring (as
// many ring bonds as ring atoms in each ring system).
bool OnlyMonocycles(const ROVeza::ZQMolBase& mol) {
  std::vector<int> systems(mol.AtomIdxLimit(), 0);
  const int count = ROVeza::ZQLabelRingSystems(mol, systems.data());
  if (count <= 0) return false;
  std::vector<int> atoms(static_cast<std::size_t>(count) + 1, 0), bonds(atoms.size(), 0);
  ROVeza::ZQForEachAtomOfMol(mol, [&](ROVeza::ZQAtomBase* atom) {
    ++atoms[static_cast<std::size_t>(systems[atom->GetIdx()])];
  });
  ROVeza::ZQForEachBondOfMol(mol, [&](ROVeza::ZQBondBase* bond) {
    const int a = systems[bond->GetBeginAtom()->GetIdx()];
    if (a != 0 && a == systems[bond->GetEndAtom()->GetIdx()] && bond->IsInRing())
      ++bonds[static_cast<std::size_t>(a)];
  });
  for (int z = 1; z <= count; ++z)
    if (atoms[static_cast<std::size_t>(z)] != bonds[static_cast<std::size_t>(z)]) return false;
  return true;
}

// The molecules of wehi10k.smi whose ring systems are all single rings, or
// (polycycles) that hold at least one ring system of several rings.
std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> LoadRingMolecules(bool polycycles) {
  std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules;
  std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/wehi10k.smi");
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t cut = line.find_first_of(" \t\r");
    if (cut != std::string::npos) line.resize(cut);
    auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
    if (line.empty() || !ROVeza::ZQReadSmilesString(*mol, line) || mol->AtomCount() == 0) continue;
    ROVeza::ZQPerceiveRingMembership(*mol);
    if (OnlyMonocycles(*mol) == polycycles) continue;
    ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
    molecules.push_back(std::move(mol));
  }
  return molecules;
}

void NameRepeatedly(benchmark::State& state,
                    const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>>& molecules) {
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

void BM_NameAcyclicMolecules(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  static const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules =
      LoadAcyclicMolecules();
  if (molecules.empty()) {
    state.SkipWithError("no acyclic molecules found");
    return;
  }
  NameRepeatedly(state, molecules);
}

BENCHMARK(BM_NameAcyclicMolecules)->Unit(benchmark::kMillisecond);

void BM_NameMonocycleMolecules(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  static const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules =
      LoadRingMolecules(false);
  if (molecules.empty()) {
    state.SkipWithError("no molecules with single rings only found");
    return;
  }
  NameRepeatedly(state, molecules);
}

BENCHMARK(BM_NameMonocycleMolecules)->Unit(benchmark::kMillisecond);

void BM_NamePolycycleMolecules(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  static const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules =
      LoadRingMolecules(true);
  if (molecules.empty()) {
    state.SkipWithError("no molecules with polycyclic ring systems found");
    return;
  }
  NameRepeatedly(state, molecules);
}

BENCHMARK(BM_NamePolycycleMolecules)->Unit(benchmark::kMillisecond);

// Every molecule of wehi10k.smi, ring substituents and polycycles included.
void BM_NameWehiMolecules(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  static const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> molecules = [] {
    std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> all;
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/wehi10k.smi");
    std::string line;
    while (std::getline(in, line)) {
      line.resize(std::min(line.size(), line.find_first_of(" \t\r")));
      auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
      if (!line.empty() && ROVeza::ZQReadSmilesString(*mol, line) && mol->AtomCount() != 0)
        all.push_back(std::move(mol));
    }
    return all;
  }();
  if (molecules.empty()) {
    state.SkipWithError("wehi10k.smi not read");
    return;
  }
  NameRepeatedly(state, molecules);
}

BENCHMARK(BM_NameWehiMolecules)->Unit(benchmark::kMillisecond);

// Long branched chains, each one molecule named once per iteration under
// the default style: a comb of n C(C)(C) units after one carbon (three
// chain ends tie at each side of it), and a chain of n carbons with an
// isopropyl group on every fifth. Reports atoms named per second; the ratio
// of the times from one size to the next shows how the cost grows.
std::string CombSmiles(std::size_t units) {
  std::string smiles = "C";
  for (std::size_t i = 0; i < units; ++i) smiles += "C(C)(C)";
  return smiles;
}

std::string IsopropylChainSmiles(std::size_t carbons) {
  std::string smiles;
  for (std::size_t i = 1; i <= carbons; ++i) smiles += i % 5 == 0 ? "C(C(C)C)" : "C";
  return smiles;
}

void NameBranchedChain(benchmark::State& state, const std::string& smiles) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  if (!ROVeza::ZQReadSmilesString(mol, smiles)) {
    state.SkipWithError("chain not read");
    return;
  }
  ROVeza::ZQPerceiveRingMembership(mol);
  std::size_t bytes = 0;
  for (auto _ : state) bytes += ZQIUPAC::NameStructure(mol, &kDefaultStyle).size();
  benchmark::DoNotOptimize(bytes);
  state.counters["atoms"] = static_cast<double>(mol.AtomCount());
  state.counters["atoms/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * mol.AtomCount()), benchmark::Counter::kIsRate);
}

void BM_NameCombChain(benchmark::State& state) {
  NameBranchedChain(state, CombSmiles(static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(BM_NameCombChain)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_NameIsopropylChain(benchmark::State& state) {
  NameBranchedChain(state, IsopropylChainSmiles(static_cast<std::size_t>(state.range(0))));
}

BENCHMARK(BM_NameIsopropylChain)
    ->Arg(375)
    ->Arg(750)
    ->Arg(1500)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
