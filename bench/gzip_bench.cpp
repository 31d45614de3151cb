// Compression and decompression speed of the gzip streams beside the system's
// gzip program and zlib's own gzip reader, on the same file in the same run.
//
// At start a file of 100 MB (VK_GZIP_BENCH_MB to change) is made from the
// SMILES files of the shared data folder, repeated, and compressed once with
// zqogzstream; every decompressor reads that member. Throughput is reported
// as bytes_per_second of uncompressed data (wall-clock time, since the gzip
// program runs as a child process). A summary line at the end gives the
// decompression time of zqigzstream relative to "gzip -dc" (goal: <= 1.2).

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/gzip_stream.h"

namespace {

using Clock = std::chrono::steady_clock;
using ZQPlatform::zqifstream;
using ZQPlatform::zqigzstream;
using ZQPlatform::zqofstream;
using ZQPlatform::zqogzstream;

struct Files {
  std::filesystem::path dir;
  std::string plain;       // the uncompressed data
  std::string compressed;  // one member made by zqogzstream
  int64_t bytes = 0;
};

Files g_files;
double g_zqDecompressSeconds = 0;
double g_gzipDecompressSeconds = 0;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Prepare() {
  const char* mb = std::getenv("VK_GZIP_BENCH_MB");
  const int64_t target = (mb != nullptr ? std::atoll(mb) : 100) * 1000 * 1000;
  std::string molecules;
  for (const auto& entry : std::filesystem::directory_iterator(VK_TEST_DATA_DIR)) {
    if (entry.path().extension() == ".smi") molecules += ReadFile(entry.path());
  }
  if (molecules.empty()) {
    std::fprintf(stderr, "no .smi files in %s\n", VK_TEST_DATA_DIR);
    return false;
  }
  g_files.dir =
      std::filesystem::temp_directory_path() / ("vk_gzip_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_files.dir);
  g_files.plain = (g_files.dir / "data.smi").string();
  g_files.compressed = (g_files.dir / "data.smi.gz").string();
  {
    std::ofstream out(g_files.plain, std::ios::binary);
    for (int64_t written = 0; written < target; written += static_cast<int64_t>(molecules.size())) {
      out.write(molecules.data(), static_cast<std::streamsize>(std::min<int64_t>(
                                      static_cast<int64_t>(molecules.size()), target - written)));
    }
  }
  g_files.bytes = static_cast<int64_t>(std::filesystem::file_size(g_files.plain));
  zqifstream in(g_files.plain.c_str());
  zqofstream out(g_files.compressed.c_str());
  zqogzstream gz(&out, false);
  gz << in;
  gz.Close();
  out.Close();
  return true;
}

void RunShell(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_Compress_zqogzstream(benchmark::State& state) {
  const std::string target = (g_files.dir / "zq.gz").string();
  for (auto _ : state) {
    zqifstream in(g_files.plain.c_str());
    zqofstream out(target.c_str());
    zqogzstream gz(&out, false);
    gz << in;
    gz.Close();
    out.Close();
  }
  state.SetBytesProcessed(state.iterations() * g_files.bytes);
}

void BM_Compress_gzip_c(benchmark::State& state) {
  for (auto _ : state)
    RunShell(state, "gzip -c '" + g_files.plain + "' > '" + (g_files.dir / "gz.gz").string() + "'");
  state.SetBytesProcessed(state.iterations() * g_files.bytes);
}

void BM_Decompress_zqigzstream(benchmark::State& state) {
  // Written to /dev/null through a file stream, as gzip -dc writes its output.
  const auto start = Clock::now();
  for (auto _ : state) {
    zqifstream in(g_files.compressed.c_str());
    zqigzstream gz(&in, false);
    zqofstream out("/dev/null");
    gz >> out;
    if (gz.Tell() != g_files.bytes || gz.HasError()) state.SkipWithError("wrong decompressed size");
  }
  g_zqDecompressSeconds = Seconds(start) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * g_files.bytes);
}

void BM_Decompress_gzip_dc(benchmark::State& state) {
  const auto start = Clock::now();
  for (auto _ : state) RunShell(state, "gzip -dc '" + g_files.compressed + "' > /dev/null");
  g_gzipDecompressSeconds = Seconds(start) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * g_files.bytes);
}

void BM_Decompress_zlib_gzread(benchmark::State& state) {
  std::vector<char> block(65536);
  for (auto _ : state) {
    gzFile file = gzopen(g_files.compressed.c_str(), "rb");
    int64_t total = 0;
    for (int n; (n = gzread(file, block.data(), static_cast<unsigned>(block.size()))) > 0;)
      total += n;
    gzclose(file);
    if (total != g_files.bytes) state.SkipWithError("wrong decompressed size");
  }
  state.SetBytesProcessed(state.iterations() * g_files.bytes);
}

BENCHMARK(BM_Compress_zqogzstream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Compress_gzip_c)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Decompress_zqigzstream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Decompress_gzip_dc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Decompress_zlib_gzread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!Prepare()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_zqDecompressSeconds > 0 && g_gzipDecompressSeconds > 0) {
    std::printf(
        "decompression of %.0f MB: zqigzstream %.1f MB/s, gzip -dc %.1f MB/s, time ratio %.2f "
        "(goal <= 1.2)\n",
        static_cast<double>(g_files.bytes) / 1e6,
        static_cast<double>(g_files.bytes) / 1e6 / g_zqDecompressSeconds,
        static_cast<double>(g_files.bytes) / 1e6 / g_gzipDecompressSeconds,
        g_zqDecompressSeconds / g_gzipDecompressSeconds);
  }
  std::filesystem::remove_all(g_files.dir);
  return 0;
}
