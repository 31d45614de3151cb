// The whole program as a user runs it: `vokrani -nobanner -in big.smi` over
// the drug-like molecules of the shared data repeated to 100,000 molecules,
// names written to a file through standard output, and the same run writing
// the molecules, titled with their names, as SMILES with `-out` (the molecule
// stream ends every record with a flush, a write per molecule). Reports
// names per second of wall time, start-up included.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_data.h"

extern char** environ;

namespace {

constexpr std::size_t kMolecules = 100000;

// A folder holding big.smi, made once and removed at exit.
class BigInput {
 public:
  BigInput() {
    char pattern[] = "/tmp/vokrani_bench_XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    const std::vector<std::string> smiles = vk_bench::LoadDrugLikeSmiles();
    if (smiles.empty()) return;
    std::ofstream out(Input());
    for (std::size_t i = 0; i < kMolecules; ++i) out << smiles[i % smiles.size()] << " m" << i << '\n';
    ready_ = static_cast<bool>(out);
  }
  ~BigInput() {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool Ready() const { return ready_; }
  std::string Input() const { return dir_ + "/big.smi"; }
  std::string Output() const { return dir_ + "/names.txt"; }
  std::string OutputSmiles() const { return dir_ + "/named.smi"; }

 private:
  std::string dir_;
  bool ready_ = false;
};

// Runs the program with standard output on the file and the extra
// arguments before the input; its exit code, or -1.
int RunProgram(const std::string& input, const std::string& output, const std::vector<std::string>& extra) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = VK_VOKRANI_PROGRAM;
  std::vector<std::string> texts{program, "-nobanner"};
  texts.insert(texts.end(), extra.begin(), extra.end());
  texts.push_back("-in");
  texts.push_back(input);
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::size_t CountLines(const std::string& path) {
  std::ifstream in(path);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

const BigInput& Big() {
  static const BigInput big;
  return big;
}

// Runs the program over big.smi; "names" counts the lines of the file that
// receives the names (standard output, or the -out file when one is given).
void RunOverBigInput(benchmark::State& state, const std::vector<std::string>& extra, bool toOutFile) {
  const BigInput& big = Big();
  if (!big.Ready()) {
    state.SkipWithError("the shared SMILES sets could not be read");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = RunProgram(big.Input(), big.Output(), extra);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (code != 0) {
      state.SkipWithError("vokrani did not end with exit code 0");
      return;
    }
    state.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
  }
  const std::size_t names = CountLines(toOutFile ? extra.back() : big.Output());
  state.counters["names"] = static_cast<double>(names);
  state.counters["names/s"] = static_cast<double>(names) * static_cast<double>(state.iterations()) / seconds;
}

void BM_ProgramNamesFile(benchmark::State& state) { RunOverBigInput(state, {}, false); }
BENCHMARK(BM_ProgramNamesFile)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_ProgramWritesSmiles(benchmark::State& state) {
  RunOverBigInput(state, {"-out", Big().OutputSmiles()}, true);
}
BENCHMARK(BM_ProgramWritesSmiles)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
