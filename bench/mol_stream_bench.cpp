// Molecule streams end to end: the shared real SMILES repeated to 1,000,000
// molecules in a .smi.gz file, read through a molecule input stream (gzip,
// line reading, SMILES parsing, ring and aromaticity perception) and written
// as canonical SMILES through a molecule output stream into a .smi.gz file.
// Beside it, the same parsing, perception and writing on the same texts held
// in memory, without streams: the difference is the cost of the stream layer
// (gzip included). Reports molecules per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/smiles_format.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "platform/file_stream.h"
#include "platform/gzip_stream.h"
#include "system/error_handler.h"
#include "system/object_cache.h"

namespace {

constexpr std::size_t kMolecules = 1000000;

// SMILES lines with their titles, from the drug-like collections.
std::vector<std::string> LoadLines() {
  std::vector<std::string> lines;
  for (const char* name : {"wehi10k.smi", "nci5k.smi", "rdkit-misc.smi", "rdkit-ligands.smi"}) {
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = LoadLines();
  return lines;
}

// The input file, made once: the lines repeated to kMolecules, gzip-compressed
// or plain.
std::string MakeInput(bool gzip) {
  std::string p = "/tmp/vk_mol_stream_bench_" + std::to_string(getpid()) + (gzip ? ".smi.gz" : ".smi");
  ZQPlatform::zqofstream file(p);
  ZQPlatform::zqogzstream gz(&file, false);
  ZQPlatform::zqostream& out = gzip ? static_cast<ZQPlatform::zqostream&>(gz) : file;
  const std::vector<std::string>& lines = Lines();
  for (std::size_t i = 0; i < kMolecules && !lines.empty(); ++i) {
    const std::string& line = lines[i % lines.size()];
    out.WriteBytes(line.data(), static_cast<uint32_t>(line.size()));
    out.PutByte('\n');
  }
  gz.Close();
  file.Close();
  return p;
}

const std::string& InputPath(bool gzip) {
  static const std::string gzPath = MakeInput(true);
  static const std::string plainPath = MakeInput(false);
  return gzip ? gzPath : plainPath;
}

bool WriteSmiles(std::string& text, const ROVeza::ZQMolBase& mol, unsigned options) {
  return ROVeza::ZQWriteSmilesString(text, mol, options);
}

void Setup() {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQSetSmilesTextWriter(&WriteSmiles);
}

// Streams: .smi.gz in, canonical SMILES (.can flavor, titles kept) .smi.gz
// out; with the argument 0 the same on plain .smi files.
void StreamReadWrite(benchmark::State& state) {
  Setup();
  const bool gzip = state.range(0) != 0;
  const std::string in = InputPath(gzip);
  const std::string out =
      "/tmp/vk_mol_stream_bench_out_" + std::to_string(getpid()) + (gzip ? ".smi.gz" : ".smi");
  std::size_t molecules = 0;
  for (auto _ : state) {
    ROVeza::zqmolistream input(in);
    ROVeza::zqmolostream output(out);
    output.SetFlavor(1, 0x4064);  // canonical SMILES with map numbers and R labels
    ROVeza::ZQDefaultMol mol;
    while (ROVeza::ZQStreamReadMol(input, mol)) {
      ROVeza::ZQStreamWriteMol(output, mol);
      ++molecules;
    }
  }
  std::remove(out.c_str());
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
}

// The same work without streams: texts in memory, parse, perceive, write.
void ParseWriteAlone(benchmark::State& state) {
  Setup();
  const std::vector<std::string>& lines = Lines();
  std::size_t molecules = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    ROVeza::ZQDefaultMol mol;
    std::string text;
    for (std::size_t i = 0; i < kMolecules; ++i) {
      mol.Clear();
      if (!ROVeza::ZQReadSmilesString(mol, lines[i % lines.size()])) continue;
      ROVeza::ZQPerceiveRingMembership(mol);
      ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
      ROVeza::ZQWriteSmilesString(text, mol, 0x64);
      bytes += text.size();
      ++molecules;
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
}

BENCHMARK(ParseWriteAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(StreamReadWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ZQSystem::ZQSetMemPoolMode(8);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(InputPath(true).c_str());
  std::remove(InputPath(false).c_str());
  return 0;
}
