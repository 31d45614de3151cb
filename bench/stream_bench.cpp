// Line reading and writing through the file streams, beside the standard
// library's std::getline on std::ifstream over the same 100 MB text file.
// The file is built at start-up in a temporary directory from repeated lines
// of a real SMILES file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_stream.h"

namespace {

// The input grows to at least this size, and the last whole copy of the source can carry it past
// the target by less than one copy.
constexpr size_t kTargetBytes = 100u * 1024u * 1024u;

struct BenchFiles {
  std::string dir;
  std::string input;
  std::string output;
  size_t bytes = 0;

  // mkdtemp replaces the X's with a unique name and creates the directory. If it fails the program
  // exits, since every benchmark reads the file made here.
  BenchFiles() {
    char pattern[] = "/tmp/vk_stream_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    dir = pattern;
    input = dir + "/lines.smi";
    output = dir + "/copy.smi";
    std::ifstream source(VK_TEST_DATA_DIR "/wehi10k.smi", std::ios::binary);
    std::stringstream text;
    text << source.rdbuf();
    std::string block = text.str();
    // If the data file is missing or empty, this single line is repeated instead, so the loop
    // below always advances.
    if (block.empty()) block = "CC(C)(C)c1ccc(NNC(=O)C2CCC2)cc1\tWEHI-0039854\n";
    std::ofstream out(input, std::ios::binary);
    while (bytes < kTargetBytes) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      bytes += block.size();
    }
  }
  // The files are removed first because rmdir deletes only an empty directory.
  ~BenchFiles() {
    std::remove(input.c_str());
    std::remove(output.c_str());
    rmdir(dir.c_str());
  }
};

// Built on the first call from any benchmark and destroyed at program exit, which deletes the
// files.
BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

// Every benchmark reports the input file's size per iteration. The write-back variants' rate
// therefore counts bytes read, not bytes read plus written.
void ReportBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Files().bytes));
}

// Lines into a caller's buffer (false) or into a std::string (true).
template <bool kIntoString>
void BM_ZQReadLine(benchmark::State& state) {
  // One byte larger than the 65536 limit given to ReadLine. Making it static keeps these 64 KB off
  // the stack.
  static char buffer[65537];
  std::string line;
  for (auto _ : state) {
    // Opened inside the loop, so every iteration reads the whole file from its start and the open
    // itself is timed.
    ZQPlatform::zqifstream in(Files().input);
    size_t lines = 0;
    if constexpr (kIntoString) {
      while (in.ReadLine(line, 65536)) ++lines;
    } else {
      while (in.ReadLine(buffer, 65536)) ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  ReportBytes(state);
}

void BM_StdGetline(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    std::ifstream in(Files().input, std::ios::binary);
    size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  ReportBytes(state);
}

void BM_ZQReadLineWriteBack(benchmark::State& state) {
  static char line[65537];
  for (auto _ : state) {
    ZQPlatform::zqifstream in(Files().input);
    ZQPlatform::zqofstream out(Files().output);
    while (in.ReadLine(line, 65536)) out << line << '\n';
    // Closing inside the loop keeps the final flush within the timed iteration.
    out.Close();
  }
  ReportBytes(state);
}

void BM_StdGetlineWriteBack(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    std::ifstream in(Files().input, std::ios::binary);
    // trunc empties the copy at each iteration, so the file never grows beyond one pass.
    std::ofstream out(Files().output, std::ios::binary | std::ios::trunc);
    while (std::getline(in, line)) out << line << '\n';
    out.close();
  }
  ReportBytes(state);
}

BENCHMARK_TEMPLATE(BM_ZQReadLine, false)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ZQReadLine, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZQReadLineWriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdGetlineWriteBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
