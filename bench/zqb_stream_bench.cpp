// Binary files through the molecule streams, and lazily unpacked molecules.
//
// ReadZqb and ReadSmiles read the shared real SMILES repeated to 100,000
// molecules, once from a ".zqb" file and once from the ".smi" file they were
// written from (SMILES parsing with ring and aromaticity perception; the
// binary records carry the perceived molecule and need none). Reports
// molecules per second.
//
// PackUnpack copies the molecules into lazily unpacked molecules, packs
// them, and unpacks and packs each one again; reports molecules per second
// and the bytes each packed molecule holds (its record, and in all with the
// molecule object and string around it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_main.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/lazy_mol.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/smiles_reader.h"
#include "platform/file_stream.h"
#include "system/error_handler.h"

namespace {

constexpr std::size_t kMolecules = 100000;

// The ".smi" file of the repeated SMILES and the ".zqb" file written from it
// through the streams, made once.
struct Files {
  std::string smi;
  std::string zqb;
  std::size_t molecules = 0;
};

const Files& InputFiles() {
  static const Files files = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
    Files f;
    const std::string stem = "/tmp/vk_zqb_stream_bench_" + std::to_string(getpid());
    f.smi = stem + ".smi";
    f.zqb = stem + ".zqb";
    const std::vector<std::string> smiles = vk_bench::LoadDrugLikeSmiles();
    {
      ZQPlatform::zqofstream out(f.smi);
      for (std::size_t i = 0; i < kMolecules && !smiles.empty(); ++i) {
        const std::string& s = smiles[i % smiles.size()];
        out.WriteBytes(s.data(), static_cast<uint32_t>(s.size()));
        out.PutByte('\n');
      }
      out.Close();
    }
    ROVeza::zqmolistream in(f.smi);
    ROVeza::zqmolostream out(f.zqb);
    ROVeza::ZQDefaultMol mol;
    while (ROVeza::ZQStreamReadMol(in, mol)) {
      ROVeza::ZQStreamWriteMol(out, mol);
      ++f.molecules;
    }
    out.close();
    return f;
  }();
  return files;
}

void ReadFile(benchmark::State& state, const std::string& path) {
  std::size_t molecules = 0;
  for (auto _ : state) {
    ROVeza::zqmolistream in(path);
    ROVeza::ZQDefaultMol mol;
    while (ROVeza::ZQStreamReadMol(in, mol)) ++molecules;
  }
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
}

void ReadZqb(benchmark::State& state) { ReadFile(state, InputFiles().zqb); }
void ReadSmiles(benchmark::State& state) { ReadFile(state, InputFiles().smi); }

void PackUnpack(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const std::vector<std::string> smiles = vk_bench::LoadDrugLikeSmiles();
  std::vector<std::unique_ptr<ROVeza::ZQMolBase>> mols;
  for (std::size_t i = 0; i < 20000 && i < smiles.size(); ++i) {
    ROVeza::ZQDefaultMol mol;
    if (!ROVeza::ZQReadSmilesString(mol, smiles[i])) continue;
    mols.emplace_back(ROVeza::ZQNewMolCopy(mol, ROVeza::ZQMolTypeLazy));
  }
  std::size_t molecules = 0;
  std::size_t recordBytes = 0;
  for (auto _ : state) {
    recordBytes = 0;
    for (auto& mol : mols) {
      mol->Compress();
      mol->UnCompress();
      mol->Compress();
      recordBytes += static_cast<ROVeza::ZQLazyMol&>(*mol).Record().Bytes().size();
      ++molecules;
    }
  }
  const double n = static_cast<double>(mols.size());
  state.counters["molecules/s"] = benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsRate);
  state.counters["record bytes/mol"] = static_cast<double>(recordBytes) / n;
  // What a packed molecule holds beyond its record: the molecule object
  // with its empty generic-data part, and the string's own allocation slack.
  std::size_t capacity = 0;
  for (auto& mol : mols) capacity += static_cast<ROVeza::ZQLazyMol&>(*mol).Record().Bytes().capacity();
  state.counters["bytes/packed mol"] =
      (static_cast<double>(capacity) + n * static_cast<double>(sizeof(ROVeza::ZQLazyMol))) / n;
}

BENCHMARK(ReadSmiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ReadZqb)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PackUnpack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int result = vk_bench::RunInProgramPoolMode(argc, argv);
  std::remove(InputFiles().smi.c_str());
  std::remove(InputFiles().zqb.c_str());
  return result;
}
