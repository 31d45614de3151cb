// Reading PDB files through a molecule stream: the real protein file 6c83
// repeated to 1,000,000 atom lines, read with the reader alone (flavor
// 0x4016: header records kept, no perception) and with the default input
// flavor 0x4f86 (bonds and bond orders from coordinates, hydrogens,
// charges, rings, aromaticity); reports atom lines per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"
#include "bench_main.h"

namespace {

constexpr std::size_t kAtomLines = 1000000;

struct Repeated {
  std::string text;
  std::size_t atomLines = 0;
};

// The file repeated until it holds at least kAtomLines atom lines.
const Repeated& RepeatedPDBText() {
  static const Repeated repeated = [] {
    Repeated r;
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/other-formats/6c83.pdb", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    const std::string once = file.str();
    std::size_t perCopy = 0;
    for (std::size_t p = 0; p < once.size();) {
      if (once.compare(p, 4, "ATOM") == 0 || once.compare(p, 6, "HETATM") == 0) ++perCopy;
      const std::size_t nl = once.find('\n', p);
      if (nl == std::string::npos) break;
      p = nl + 1;
    }
    if (perCopy == 0) return r;
    const std::size_t copies = (kAtomLines + perCopy - 1) / perCopy;
    r.text.reserve(once.size() * copies);
    for (std::size_t i = 0; i < copies; ++i) r.text += once;
    r.atomLines = perCopy * copies;
    return r;
  }();
  return repeated;
}

void ReadAll(benchmark::State& state, int flavor) {
  const Repeated& data = RepeatedPDBText();
  if (data.text.empty()) {
    state.SkipWithError("no PDB file found");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  std::size_t atoms = 0;
  for (auto _ : state) {
    // The text is read in place, not copied.
    ZQPlatform::zqisstream text(data.text.data(), static_cast<uint32_t>(data.text.size()), false);
    ROVeza::zqmolistream in(&text, false);
    in.SetFormat(ROVeza::ZQFormatPDB);
    in.SetFlavor(ROVeza::ZQFormatPDB, flavor);
    while (ROVeza::ZQStreamReadMol(in, mol)) atoms += mol.AtomCount();
  }
  benchmark::DoNotOptimize(atoms);
  state.counters["atom lines/s"] = benchmark::Counter(
      static_cast<double>(data.atomLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadPDBReaderOnly(benchmark::State& state) { ReadAll(state, 0x4016); }
void BM_ReadPDBDefaultFlavor(benchmark::State& state) { ReadAll(state, 0x4f86); }

BENCHMARK(BM_ReadPDBReaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPDBDefaultFlavor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
