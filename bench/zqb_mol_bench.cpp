// Molecule records of the binary format: the shared real SMILES, perceived
// once, written and read through memory streams, repeated to 100,000
// molecules per iteration. Reports molecules per second and the bytes of a
// molecule record; the SMILES reader with its perception runs on the same
// molecules in the same program as the yardstick for reading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_main.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"

namespace {

// This is the count per timed iteration; the loaded molecules are cycled by index modulo their
// count.
constexpr std::size_t kMolecules = 100000;

// Allocated on first use and never freed, so the registered record handlers stay available to
// every benchmark.
ROVeza::ZQBinaryIOHandler& Handler() {
  static ROVeza::ZQBinaryIOHandler* const handler = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    ROVeza::ZQRegisterMolRecordIO(*h);
    return h;
  }();
  return *handler;
}

const std::vector<std::string>& Smiles() {
  static const std::vector<std::string> smiles = vk_bench::LoadDrugLikeSmiles();
  return smiles;
}

// Clearing first lets one molecule object be reused. Ring membership is perceived before aromatic
// marking.
void ReadPerceived(ROVeza::ZQDefaultMol& mol, const std::string& smiles) {
  mol.Clear();
  ROVeza::ZQReadSmilesString(mol, smiles);
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
}

// The molecules as read from SMILES with perception, made once.
const std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>>& Molecules() {
  // Built once on first use, with one molecule pushed per SMILES in the same order. Smiles(),
  // Molecules() and Records() therefore line up index for index.
  static const auto molecules = [] {
    std::vector<std::unique_ptr<ROVeza::ZQDefaultMol>> mols;
    for (const std::string& s : Smiles()) {
      auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
      ReadPerceived(*mol, s);
      mols.push_back(std::move(mol));
    }
    return mols;
  }();
  return molecules;
}

// One molecule record per molecule, written once.
const std::vector<std::string>& Records() {
  // Each record is written into its own fresh memory stream, so no bytes of an earlier record come
  // before it.
  static const auto records = [] {
    std::vector<std::string> out;
    for (const auto& mol : Molecules()) {
      ZQPlatform::zqosstream s;
      ROVeza::ZQBWriteMolRecord(s, *mol, Handler());
      out.push_back(s.GetString());
    }
    return out;
  }();
  return records;
}

void SetRate(benchmark::State& state) {
  state.counters["molecules/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kMolecules), benchmark::Counter::kIsRate);
}

void BM_ZQBWriteMolRecord(benchmark::State& state) {
  // The level is set before Molecules() is first called, so it also applies while the molecules
  // are read.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const auto& mols = Molecules();
  if (mols.empty()) {
    state.SkipWithError("no SMILES found");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset each iteration, so bytes/molecule comes from the last iteration's 100,000 records
    // alone.
    bytes = 0;
    for (std::size_t i = 0; i < kMolecules; ++i) {
      // A new stream per molecule, so the stream's setup is part of each timed write.
      ZQPlatform::zqosstream out;
      ROVeza::ZQBWriteMolRecord(out, *mols[i % mols.size()], Handler());
      bytes += out.GetString().size();
    }
  }
  SetRate(state);
  // For example, 3,200,000 bytes over 100,000 molecules gives 32.
  state.counters["bytes/molecule"] = static_cast<double>(bytes) / kMolecules;
}

void BM_ZQBReadMolRecord(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  // The records are written on the first call, before the timed loop, so only reading is measured.
  const auto& records = Records();
  if (records.empty()) {
    state.SkipWithError("no SMILES found");
    return;
  }
  ROVeza::ZQDefaultMol mol;
  std::size_t atoms = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kMolecules; ++i) {
      const std::string& r = records[i % records.size()];
      mol.Clear();
      // A stream is built over this record's bytes for each read.
      ZQPlatform::zqisstream in(r.data(), static_cast<uint32_t>(r.size()), false);
      ROVeza::ZQBReadMolRecord(in, mol, Handler());
      atoms += mol.AtomCount();
    }
  }
  // Summing atom counts and keeping the total alive stops the reads from being optimized away.
  benchmark::DoNotOptimize(atoms);
  SetRate(state);
}

void BM_SmilesReadWithPerception(benchmark::State& state) {
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const auto& smiles = Smiles();
  if (smiles.empty()) {
    state.SkipWithError("no SMILES found");
    return;
  }
  ROVeza::ZQDefaultMol mol;
  std::size_t atoms = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kMolecules; ++i) {
      // This uses the same SMILES, order and perception that the records came from, so this rate
      // and the record-reading rate compare like for like.
      ReadPerceived(mol, smiles[i % smiles.size()]);
      atoms += mol.AtomCount();
    }
  }
  benchmark::DoNotOptimize(atoms);
  SetRate(state);
}

BENCHMARK(BM_ZQBWriteMolRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZQBReadMolRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmilesReadWithPerception)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
