// Naming a molecule whose substituents nest as deep as it is long: the
// polyether "CC" + "OCC" x n + "O", 2-[2-[2-(...)ethoxy]ethoxy]ethanol,
// whose n substituents nest one inside the next. Each nested name is held
// once and the name written out once, so the time and the memory grow with
// n; the sizes double, so the growth from one size to the next shows how
// the cost scales. The SMILES is read once per size with the string reader
// (the longer sizes are past a SMILES file's line limit) and named under the
// default style. Counters: the units, the length of the name, and
// peak_rss_MB, the peak resident memory of the process so far (the sizes
// run from the smallest up, so it is the largest size's peak as long as the
// peaks grow).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "bench_main.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "system/error_handler.h"

namespace {

// The program's default naming style: flags 1, 6, 7, 14 and 16.
constexpr ZQIUPAC::StylePreset kDefaultStyle{
    {19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}};

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Polyether(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::string smiles = "CC";
  for (int64_t i = 0; i < state.range(0); ++i) smiles += "OCC";
  smiles += "O";
  ROVeza::ZQDefaultMol mol;
  if (!ROVeza::ZQReadSmilesString(mol, smiles)) {
    state.SkipWithError("the SMILES was not read");
    return;
  }
  std::size_t length = 0;
  for (auto _ : state) {
    const std::string name = ZQIUPAC::NameStructure(mol, &kDefaultStyle);
    length = name.size();
    benchmark::DoNotOptimize(name.data());
  }
  state.counters["units"] = static_cast<double>(state.range(0));
  state.counters["name_bytes"] = static_cast<double>(length);
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_Polyether)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
