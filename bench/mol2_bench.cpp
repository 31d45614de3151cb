// MOL2 writing and reading through molecule streams: the 10,000 molecules
// of wehi10k.smi, repeated to 100,000 records per iteration, written as
// MOL2 with the default flavor (types, bond types and names set before each
// record), then the written text read back; reports molecules per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/mol_impl.h"
#include "system/error_handler.h"
#include "bench_main.h"

namespace {

constexpr std::size_t kRecords = 100000;

// The molecules of the SMILES file, read once.
const std::vector<ROVeza::ZQDefaultMol>& Molecules() {
  static const std::vector<ROVeza::ZQDefaultMol> mols = [] {
    std::vector<ROVeza::ZQDefaultMol> all;
    ROVeza::zqmolistream in(std::string(VK_TEST_DATA_DIR) + "/wehi10k.smi");
    ROVeza::ZQDefaultMol mol;
    while (ROVeza::ZQStreamReadMol(in, mol)) all.push_back(mol);
    return all;
  }();
  return mols;
}

// Writes kRecords molecules as MOL2 to `out`, each from a copy of its
// SMILES molecule (writing sets types and names on the molecule).
void WriteRecords(ROVeza::zqmolostream& out, const std::vector<ROVeza::ZQDefaultMol>& mols) {
  out.SetFormat(ROVeza::ZQFormatMOL2);
  ROVeza::ZQDefaultMol mol;
  for (std::size_t i = 0; i < kRecords; ++i) {
    mol = mols[i % mols.size()];
    ROVeza::ZQStreamWriteMol(out, mol);
  }
}

// The MOL2 text of kRecords molecules.
std::string WriteRecords(const std::vector<ROVeza::ZQDefaultMol>& mols) {
  ROVeza::zqmolostream out;
  out.openstring();
  WriteRecords(out, mols);
  return out.GetString();
}

void BM_WriteMOL2(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const std::vector<ROVeza::ZQDefaultMol>& mols = Molecules();
  if (mols.empty()) {
    state.SkipWithError("no SMILES file found");
    return;
  }
  // Written to a file, as the program writes, so that the growth of one
  // in-memory text of hundreds of megabytes is not what is timed.
  std::size_t records = 0;
  for (auto _ : state) {
    ROVeza::zqmolostream out;
    if (!out.open("/dev/null")) {
      state.SkipWithError("cannot open /dev/null");
      return;
    }
    WriteRecords(out, mols);
    records += kRecords;
  }
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_ReadMOL2(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const std::vector<ROVeza::ZQDefaultMol>& mols = Molecules();
  if (mols.empty()) {
    state.SkipWithError("no SMILES file found");
    return;
  }
  const std::string text = WriteRecords(mols);
  ROVeza::ZQDefaultMol mol;
  std::size_t records = 0, atoms = 0;
  for (auto _ : state) {
    ROVeza::zqmolistream in;
    in.openstring(text);
    in.SetFormat(ROVeza::ZQFormatMOL2);
    while (ROVeza::ZQStreamReadMol(in, mol)) {
      ++records;
      atoms += mol.AtomCount();
    }
  }
  benchmark::DoNotOptimize(atoms);
  if (records != state.iterations() * kRecords) state.SkipWithError("records were lost");
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WriteMOL2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadMOL2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
