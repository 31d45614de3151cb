// Reads or writes molecules through the threaded streams with several
// threads, in the mutexed memory-pool mode (molecules cross threads).
//
//   mol_thread_tool read <path> <threads> [per-thread]
//     prints "<canonical SMILES> <title>" per molecule: in reading order with
//     one thread, sorted with more. With "per-thread" the process keeps the
//     default per-thread memory-pool mode, where each worker frees what it
//     made: a molecule is made on the main thread first, so the object
//     caches' per-thread cores are destroyed before the workers' parse
//     streams when the workers end.
//   mol_thread_tool write <output path> <threads> <SMILES input>
//     the threads write the molecules of the input between them; the stream
//     is destroyed while records may still be queued.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_thread.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_writer.h"
#include "system/object_cache.h"

using namespace ROVeza;

namespace {

int Read(const char* path, unsigned threads, bool perThread) {
  std::vector<std::string> lines;
  std::mutex lock;
  if (perThread) {
    zqmolistream first;
    first.openstring("c1ccccc1C(=O)[O-].[Na+] first\n");
    ZQDefaultMol mol;
    std::string smiles;
    if (ZQStreamReadMol(first, mol)) ZQWriteCanonicalSmiles(smiles, mol);
  }
  {
    zqmolithread in(std::strcmp(path, "-") == 0 ? nullptr : path);
    if (!in.IsOpen()) return 2;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        ZQDefaultMol mol;
        std::string smiles;
        while (ZQThreadReadMol(in, mol)) {
          smiles.clear();
          ZQWriteCanonicalSmiles(smiles, mol);
          std::lock_guard<std::mutex> guard(lock);
          lines.push_back(smiles + " " + mol.GetTitle());
        }
      });
    }
    // The workers end (and free their parse streams) before the stream goes.
    for (auto& w : workers) w.join();
  }
  if (threads > 1) std::sort(lines.begin(), lines.end());
  for (const auto& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

int Write(const char* path, unsigned threads, const char* input) {
  std::vector<ZQDefaultMol> mols;
  {
    zqmolistream in(input);
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) mols.push_back(mol);
  }
  zqmolothread out(path);
  if (!out.IsOpen()) return 2;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (size_t i = t; i < mols.size(); i += threads)
        if (ZQThreadWriteMol(out, mols[i]) != 0) std::fprintf(stderr, "write %zu failed\n", i);
    });
  }
  for (auto& w : workers) w.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool perThread = argc >= 5 && std::strcmp(argv[1], "read") == 0 && std::strcmp(argv[4], "per-thread") == 0;
  ZQSystem::ZQSetMemPoolMode(perThread ? ZQSystem::ZQMemPoolMode::Default
                                       : ZQSystem::ZQMemPoolMode::Mutexed | ZQSystem::ZQMemPoolMode::UnboundedCache);
  if (argc >= 4 && std::strcmp(argv[1], "read") == 0) return Read(argv[2], std::atoi(argv[3]), perThread);
  if (argc >= 5 && std::strcmp(argv[1], "write") == 0) return Write(argv[2], std::atoi(argv[3]), argv[4]);
  std::fprintf(stderr, "usage: mol_thread_tool read <path> <threads> [per-thread] | write <path> <threads> <input>\n");
  return 1;
}
