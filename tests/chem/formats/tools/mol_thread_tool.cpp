// Reads or writes molecules through the threaded streams with several
// threads, in the mutexed memory-pool mode (molecules cross threads).
//
//   mol_thread_tool read <path> <threads> [per-thread] [data]
//     prints "<canonical SMILES> <title>" per molecule: in reading order with
//     one thread, sorted with more. Threads "plain" reads with the plain
//     molecule stream instead. With "data" every SD data item follows as
//     " <tag>=value" (line feeds in the value as "\n"). With "per-thread" the
//     process keeps the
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
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_writer.h"
#include "system/iterator.h"
#include "system/object_cache.h"

using namespace ROVeza;

namespace {

// What the output shows of one molecule.
std::string Describe(const ZQMolBase& mol, bool data) {
  std::string line;
  ZQWriteCanonicalSmiles(line, mol);
  line += " ";
  line += mol.GetTitle();
  if (!data) return line;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p) {
    line += " <" + p->first + ">=";
    for (char c : p->second) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return line;
}

int ReadPlain(const char* path, bool data) {
  zqmolistream in(path);
  if (!in.IsValid()) return 2;
  ZQDefaultMol mol;
  while (ZQStreamReadMol(in, mol)) std::printf("%s\n", Describe(mol, data).c_str());
  return 0;
}

int Read(const char* path, unsigned threads, bool perThread, bool data) {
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
        while (ZQThreadReadMol(in, mol)) {
          std::string line = Describe(mol, data);
          std::lock_guard<std::mutex> guard(lock);
          lines.push_back(std::move(line));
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
  const bool read = argc >= 4 && std::strcmp(argv[1], "read") == 0;
  bool perThread = false;
  bool data = false;
  for (int i = 4; read && i < argc; ++i) {
    if (std::strcmp(argv[i], "per-thread") == 0) perThread = true;
    if (std::strcmp(argv[i], "data") == 0) data = true;
  }
  ZQSystem::ZQSetMemPoolMode(perThread ? ZQSystem::ZQMemPoolMode::Default
                                       : ZQSystem::ZQMemPoolMode::Mutexed | ZQSystem::ZQMemPoolMode::UnboundedCache);
  if (read && std::strcmp(argv[3], "plain") == 0) return ReadPlain(argv[2], data);
  if (read) return Read(argv[2], std::atoi(argv[3]), perThread, data);
  if (argc >= 5 && std::strcmp(argv[1], "write") == 0) return Write(argv[2], std::atoi(argv[3]), argv[4]);
  std::fprintf(stderr, "usage: mol_thread_tool read <path> <threads|plain> [per-thread] [data] | write <path> <threads> <input>\n");
  return 1;
}
