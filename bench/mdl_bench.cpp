// Reading SD files through a molecule stream, as the program does for every
// record: the real SD file of 200 drug-like molecules with data items,
// repeated to 100,000 records per iteration; reports records per second.
// The memory-pool mode is the command-line program's (single-threaded,
// unbounded caches).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "system/error_handler.h"
#include "system/object_cache.h"
#include "bench_main.h"

namespace {

constexpr std::size_t kRecords = 100000;
constexpr std::size_t kFileRecords = 200;

// The file's text repeated until it holds kRecords records.
const std::string& RepeatedSDText() {
  static const std::string text = [] {
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/sdf/rdkit-data/first_200.props.sdf",
                     std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    std::string once = file.str();
    std::string all;
    if (once.empty()) return all;
    all.reserve(once.size() * (kRecords / kFileRecords));
    for (std::size_t i = 0; i < kRecords / kFileRecords; ++i) all += once;
    return all;
  }();
  return text;
}

void BM_ReadSDFile(benchmark::State& state) {
  const std::string& text = RepeatedSDText();
  if (text.empty()) {
    state.SkipWithError("no SD file found");
    return;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  std::size_t records = 0, atoms = 0;
  for (auto _ : state) {
    ROVeza::zqmolistream in;
    in.openstring(text);
    in.SetFormat(ROVeza::ZQFormatSDF);
    while (ROVeza::ZQStreamReadMol(in, mol)) {
      ++records;
      atoms += mol.AtomCount();
    }
  }
  benchmark::DoNotOptimize(atoms);
  if (records != state.iterations() * kRecords) state.SkipWithError("records were lost");
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReadSDFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
