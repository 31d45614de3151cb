// Compact molecules against default molecules of the same structures: the
// real molecules of the test data (the SMILES of wehi10k, nci5k and
// rdkit-misc, and every SD file), repeated to 100,000 molecules, copied into
// default molecules, and copied into compact molecules and compressed. Both
// report molecules per second, and the heap bytes their copies hold per
// molecule, per atom and per bond (the whole molecule's bytes divided by its
// atom or its bond count), measured in the same run. The memory-pool mode is
// the command-line program's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_main.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mini_mol.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"

namespace {

using ROVeza::ZQDefaultMol;
using ROVeza::ZQMiniMol;
using ROVeza::ZQMolBase;

// Heap bytes in use (usable sizes), kept by the operators below.
std::atomic<long long> g_heapBytes{0};

constexpr std::size_t kMolecules = 100000;

// The real set, read once: default molecules in file order.
const std::vector<std::unique_ptr<ZQMolBase>>& RealSet() {
  static const auto* set = [] {
    auto* mols = new std::vector<std::unique_ptr<ZQMolBase>>;
    const std::string dir = VK_TEST_DATA_DIR;
    for (const char* name : {"wehi10k.smi", "nci5k.smi", "rdkit-misc.smi"}) {
      std::ifstream in(dir + "/" + name);
      std::string line;
      while (std::getline(in, line)) {
        auto mol = std::make_unique<ZQDefaultMol>();
        if (ROVeza::ZQReadSmilesString(*mol, line)) mols->push_back(std::move(mol));
      }
    }
    for (const char* name :
         {"sdf/chemtool/14263232.mol", "sdf/chemtool/amine.mol", "sdf/chemtool/sample.sdf",
          "sdf/r-cran-rcdk/alanine.sdf", "sdf/r-cran-rcdk/dhfr00008.sdf", "sdf/r-cran-rcdk/formulatest.mol",
          "sdf/r-cran-rcdk/kegg.sdf", "sdf/rdkit-data/CHEMBL2321810_scaffold.mol", "sdf/rdkit-data/bzr.sdf",
          "sdf/rdkit-data/bzr_q1.mol", "sdf/rdkit-data/cdk2.sdf", "sdf/rdkit-data/egfr.sdf",
          "sdf/rdkit-data/first_200.props.sdf"}) {
      ROVeza::zqmolistream in;
      if (!in.open(dir + "/" + name)) continue;
      for (;;) {
        auto mol = std::make_unique<ZQDefaultMol>();
        if (!ROVeza::ZQStreamReadMol(in, *mol)) break;
        mols->push_back(std::move(mol));
      }
    }
    return mols;
  }();
  return *set;
}

// Makes kMolecules copies of the real set, repeated, and keeps them while
// measuring their heap bytes; releases them outside the timing.
template <class MakeCopy>
void CopyRealSet(benchmark::State& state, MakeCopy makeCopy) {
  const auto& set = RealSet();
  if (set.empty()) {
    state.SkipWithError("no real molecules found");
    return;
  }
  double atoms = 0, bonds = 0;
  for (std::size_t i = 0; i < kMolecules; ++i) {
    atoms += set[i % set.size()]->AtomCount();
    bonds += set[i % set.size()]->BondCount();
  }
  std::vector<std::unique_ptr<ZQMolBase>> copies;
  copies.reserve(kMolecules);
  // Measured on the first pass: later passes reuse the object caches'
  // arenas that the first one filled.
  long long held = -1;
  for (auto _ : state) {
    const long long before = g_heapBytes.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < kMolecules; ++i) copies.push_back(makeCopy(*set[i % set.size()]));
    if (held < 0) held = g_heapBytes.load(std::memory_order_relaxed) - before;
    state.PauseTiming();
    copies.clear();
    state.ResumeTiming();
  }
  state.counters["mol/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMolecules), benchmark::Counter::kIsRate);
  const double bytes = static_cast<double>(held);
  state.counters["B/mol"] = bytes / static_cast<double>(kMolecules);
  state.counters["B/atom"] = bytes / atoms;
  state.counters["B/bond"] = bytes / bonds;
}

void BM_DefaultCopies(benchmark::State& state) {
  CopyRealSet(state, [](const ZQMolBase& source) -> std::unique_ptr<ZQMolBase> {
    return std::make_unique<ZQDefaultMol>(source);
  });
}
BENCHMARK(BM_DefaultCopies)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CompactCopiesCompressed(benchmark::State& state) {
  CopyRealSet(state, [](const ZQMolBase& source) -> std::unique_ptr<ZQMolBase> {
    auto mol = std::make_unique<ZQMiniMol>(source);
    mol->Compress();
    return mol;
  });
}
BENCHMARK(BM_CompactCopiesCompressed)->Iterations(5)->Unit(benchmark::kMillisecond);

// Pointer mode only, to show what compression saves.
void BM_CompactCopies(benchmark::State& state) {
  CopyRealSet(state, [](const ZQMolBase& source) -> std::unique_ptr<ZQMolBase> {
    return std::make_unique<ZQMiniMol>(source);
  });
}
BENCHMARK(BM_CompactCopies)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

// Keeps the count of heap bytes in use. Out of line so the compiler sees
// matching new and delete calls.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    g_heapBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  g_heapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
