// Threaded reading: wehi10k.smi repeated to 1,000,000 molecules, read
// through a zqmolithread by 1, 2 and 4 worker threads that each parse and
// write canonical SMILES, against the plain stream doing the same on one
// thread. The SD variants read first_200.props.sdf (NCI compounds with many
// data items) repeated to 100,000 records, and egfr.sdf (larger ligands with
// hydrogens and coordinates) repeated to 10,950: the reader thread cuts the
// records with the MDL reader's record-end mode, which reads the lines but
// builds no molecule, and the workers parse them.
//
// Each worker makes and frees its molecule itself and reads to the end, so
// the default per-thread memory-pool mode is enough, and that is what a
// worker loop like this one should use. "--pool=mutexed" measures the
// mutexed mode instead, which a process needs when molecules are handed from
// thread to thread: there every atom and bond of every worker is allocated
// and freed under one lock per object size, and the workers queue on it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_thread.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_writer.h"
#include "system/error_handler.h"
#include "system/object_cache.h"

namespace {

constexpr size_t kMolecules = 1000000;

constexpr size_t kSDCopies = 500;
constexpr size_t kLargeSDCopies = 30;

const std::string& Input() {
  static const std::string text = [] {
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/wehi10k.smi");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    std::string all;
    for (size_t i = 0; !lines.empty() && i < kMolecules; ++i) all += lines[i % lines.size()] + "\n";
    return all;
  }();
  return text;
}

// The SD file of the test data repeated.
std::string Repeated(const char* name, size_t copies) {
  std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/sdf/rdkit-data/" + name);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string all;
  for (size_t i = 0; i < copies; ++i) all += file;
  return all;
}

const std::string& SDInput() {
  static const std::string text = Repeated("first_200.props.sdf", kSDCopies);
  return text;
}

const std::string& LargeSDInput() {
  static const std::string text = Repeated("egfr.sdf", kLargeSDCopies);
  return text;
}

// The input argument: 0 SMILES, 1 the SD file with many data items, 2 the
// SD file of larger molecules.
unsigned FormatOf(int64_t choice) { return choice == 0 ? ROVeza::ZQFormatSmiles : ROVeza::ZQFormatSDF; }
const std::string& InputOf(int64_t choice) {
  return choice == 0 ? Input() : choice == 1 ? SDInput() : LargeSDInput();
}

void BM_PlainStream(benchmark::State& state) {
  const std::string& text = InputOf(state.range(0));
  size_t molecules = 0;
  for (auto _ : state) {
    ROVeza::zqmolistream in;
    in.SetFormat(FormatOf(state.range(0)));
    in.openstring(text);
    ROVeza::ZQDefaultMol mol;
    std::string smiles;
    while (ROVeza::ZQStreamReadMol(in, mol)) {
      smiles.clear();
      ROVeza::ZQWriteCanonicalSmiles(smiles, mol);
      ++molecules;
    }
  }
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
}

void BM_ThreadedStream(benchmark::State& state) {
  const std::string& text = InputOf(state.range(1));
  const int workers = static_cast<int>(state.range(0));
  size_t molecules = 0;
  for (auto _ : state) {
    ROVeza::zqmolithread in;
    in.SetFormat(FormatOf(state.range(1)));
    in.openstring(text);
    std::vector<size_t> counts(workers, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
      threads.emplace_back([&in, &counts, w] {
        ROVeza::ZQDefaultMol mol;
        std::string smiles;
        while (ROVeza::ZQThreadReadMol(in, mol)) {
          smiles.clear();
          ROVeza::ZQWriteCanonicalSmiles(smiles, mol);
          ++counts[w];
        }
      });
    }
    for (auto& t : threads) t.join();
    for (size_t c : counts) molecules += c;
  }
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlainStream)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ThreadedStream)
    ->ArgsProduct({{1, 2, 4}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  unsigned mode = ZQSystem::ZQMemPoolMode::Default;
  // Our own option goes before Google Benchmark sees the arguments.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pool=mutexed") == 0)
      mode = ZQSystem::ZQMemPoolMode::Mutexed | ZQSystem::ZQMemPoolMode::UnboundedCache;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  ZQSystem::ZQSetMemPoolMode(mode);
  ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("memory-pool mode", std::to_string(mode));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
