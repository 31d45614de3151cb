// Multi-conformer records of the binary format: the 3D ligands of the test
// data (EGFR, CDK2 and benzodiazepine receptor sets), each with ten
// conformers from random torsion turns, written and read through memory
// streams, plain ("ZQMCMolBase") and compressed ("zZQMCMolBase"), repeated
// to 10,000 molecules per iteration. Reports molecules per second and
// megabytes per second of uncompressed group payload. zlib's own deflate and
// inflate of the same payloads, at the level the records use, run in the
// same program as the yardstick of the compressed form.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "ligand_conformers.h"
#include "chem/binary/molecule_record_set.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"

namespace {

constexpr std::size_t kMolecules = 10000;

ROVeza::ZQBinaryIOHandler& Handler(bool compress) {
  static ROVeza::ZQBinaryIOHandler* const plain = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    ROVeza::ZQRegisterMoleculeRecordSet(*h, false);
    return h;
  }();
  static ROVeza::ZQBinaryIOHandler* const packed = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    ROVeza::ZQRegisterMoleculeRecordSet(*h, true);
    return h;
  }();
  return compress ? *packed : *plain;
}

const std::vector<std::unique_ptr<ROVeza::ZQMCMolBase>>& Ligands() {
  static const auto ligands = vk_bench::LigandsWithTenConformers();
  return ligands;
}

std::string Write(const ROVeza::ZQMCMolBase& mol, bool compress) {
  ZQPlatform::zqosstream out;
  ROVeza::ZQBWriteMCMolRecord(out, mol, Handler(compress));
  return out.GetString();
}

// Each ligand's record, plain and compressed, written once; the plain
// group's payload size.
struct Written {
  std::vector<std::string> plain, packed;
  std::vector<std::size_t> payload;
};

const Written& Records() {
  static const Written written = [] {
    Written w;
    for (const auto& mol : Ligands()) {
      w.plain.push_back(Write(*mol, false));
      w.packed.push_back(Write(*mol, true));
      // Tag byte and a size of at most five bytes lead the group.
      const std::string& r = w.plain.back();
      std::size_t head = 1;
      while (head < r.size() && !(static_cast<unsigned char>(r[head]) & 0x80)) ++head;
      w.payload.push_back(r.size() - head - 1);
    }
    return w;
  }();
  return written;
}

void SetRates(benchmark::State& state, std::size_t payloadBytes) {
  state.counters["molecules/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMolecules), benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * payloadBytes) / 1e6,
                                              benchmark::Counter::kIsRate);
}

std::size_t PayloadPerIteration() {
  const Written& w = Records();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < kMolecules; ++i) bytes += w.payload[i % w.payload.size()];
  return bytes;
}

void BM_WriteMCMol(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  const auto& mols = Ligands();
  if (mols.empty()) {
    state.SkipWithError("no ligands found");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state)
    for (std::size_t i = 0; i < kMolecules; ++i) bytes += Write(*mols[i % mols.size()], compress).size();
  benchmark::DoNotOptimize(bytes);
  SetRates(state, PayloadPerIteration());
}

void BM_ReadMCMol(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  const Written& w = Records();
  const auto& records = compress ? w.packed : w.plain;
  if (records.empty()) {
    state.SkipWithError("no ligands found");
    return;
  }
  ROVeza::ZQDefaultMCMol mol;
  std::size_t confs = 0;
  for (auto _ : state)
    for (std::size_t i = 0; i < kMolecules; ++i) {
      const std::string& r = records[i % records.size()];
      mol.Clear();
      ZQPlatform::zqisstream in(r.data(), static_cast<uint32_t>(r.size()), false);
      ROVeza::ZQBReadMCMolRecord(in, mol, Handler(compress));
      confs += mol.NumConfs();
    }
  benchmark::DoNotOptimize(confs);
  SetRates(state, PayloadPerIteration());
}

// zlib alone on the same payloads: one gzip member each, at the default
// level, and back.
void BM_ZlibDeflate(benchmark::State& state) {
  const Written& w = Records();
  std::vector<std::string> payloads;
  for (std::size_t i = 0; i < w.plain.size(); ++i) payloads.push_back(w.plain[i].substr(w.plain[i].size() - w.payload[i]));
  if (payloads.empty()) {
    state.SkipWithError("no ligands found");
    return;
  }
  std::string out;
  for (auto _ : state)
    for (std::size_t i = 0; i < kMolecules; ++i) {
      const std::string& p = payloads[i % payloads.size()];
      z_stream z{};
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
      out.resize(deflateBound(&z, p.size()));
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.data()));
      z.avail_in = static_cast<uInt>(p.size());
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, Z_FINISH);
      deflateEnd(&z);
      benchmark::DoNotOptimize(z.total_out);
    }
  SetRates(state, PayloadPerIteration());
}

void BM_ZlibInflate(benchmark::State& state) {
  const Written& w = Records();
  std::vector<std::string> members;
  for (const std::string& r : w.packed) {
    std::size_t head = 1;
    while (head < r.size() && !(static_cast<unsigned char>(r[head]) & 0x80)) ++head;
    members.push_back(r.substr(head + 1));
  }
  if (members.empty()) {
    state.SkipWithError("no ligands found");
    return;
  }
  std::string out(1 << 20, '\0');
  for (auto _ : state)
    for (std::size_t i = 0; i < kMolecules; ++i) {
      const std::string& m = members[i % members.size()];
      z_stream z{};
      inflateInit2(&z, 16 + MAX_WBITS);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m.data()));
      z.avail_in = static_cast<uInt>(m.size());
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      inflate(&z, Z_FINISH);
      inflateEnd(&z);
      benchmark::DoNotOptimize(z.total_out);
    }
  SetRates(state, PayloadPerIteration());
}

BENCHMARK(BM_WriteMCMol)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMCMol)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
