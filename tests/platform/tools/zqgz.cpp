// zqgz: compresses or decompresses a file through the gzip streams.
//
//   zqgz c in out         compress in into one gzip member
//   zqgz d in out         decompress in (members, or data passed through)
//   zqgz probe N in out   decompress: copy N bytes, then write
//                         "size <Size()> seek <Seek(0)>" to standard error
//                         and copy the rest from where the stream then is
//
// "-" names standard input or output. The exit code is 0 on success, 1 when
// a file cannot be opened or the data was corrupt, 2 for a bad command line.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/file_stream.h"
#include "platform/gzip_stream.h"
#include "platform/standard_streams.h"

using namespace ZQPlatform;

namespace {

// Opens the input: standard input for "-", else the file.
zqistream* OpenInput(const char* path, std::unique_ptr<zqifstream>& file) {
  if (std::strcmp(path, "-") == 0) return &zqstdin;
  file = std::make_unique<zqifstream>(path);
  return file->IsGood() ? file.get() : nullptr;
}

zqostream* OpenOutput(const char* path, std::unique_ptr<zqofstream>& file) {
  if (std::strcmp(path, "-") == 0) return &zqstdout;
  file = std::make_unique<zqofstream>(path);
  return file->IsGood() ? file.get() : nullptr;
}

bool Copy(zqistream& in, zqostream& out, uint64_t limit) {
  static unsigned char block[65536];
  while (limit != 0) {
    const auto want = static_cast<uint32_t>(limit < sizeof block ? limit : sizeof block);
    const uint32_t n = in.ReadBytes(block, want);
    if (n == 0) break;
    if (out.WriteBytes(block, n) != n) return false;
    limit -= n;
  }
  return true;
}

int Usage() {
  zqstderr << "usage: zqgz c|d in out | zqgz probe N in out" << ZQEndLine;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const char* mode = argv[1];
  uint64_t probeAt = 0;
  int arg = 2;
  if (std::strcmp(mode, "probe") == 0) {
    if (argc != 5) return Usage();
    probeAt = std::strtoull(argv[2], nullptr, 10);
    arg = 3;
  } else if (argc != 4 || (std::strcmp(mode, "c") != 0 && std::strcmp(mode, "d") != 0)) {
    return Usage();
  }
  std::unique_ptr<zqifstream> inFile;
  std::unique_ptr<zqofstream> outFile;
  zqistream* in = OpenInput(argv[arg], inFile);
  if (in == nullptr) {
    zqstderr << "zqgz: cannot open " << argv[arg] << ZQEndLine;
    return 1;
  }
  zqostream* out = OpenOutput(argv[arg + 1], outFile);
  if (out == nullptr) {
    zqstderr << "zqgz: cannot create " << argv[arg + 1] << ZQEndLine;
    return 1;
  }

  bool ok = true;
  if (std::strcmp(mode, "c") == 0) {
    auto gz = std::make_unique<zqogzstream>(out, false);
    ok = Copy(*in, *gz, UINT64_MAX);
    gz->Close();
  } else {
    auto gz = std::make_unique<zqigzstream>(in, false);
    if (probeAt != 0) {
      ok = Copy(*gz, *out, probeAt);
      const int64_t size = gz->Size();
      const bool seek = gz->Seek(0);
      zqstderr << "size " << static_cast<long>(size) << " seek " << (seek ? 1 : 0) << ZQEndLine;
    }
    ok = Copy(*gz, *out, UINT64_MAX) && ok;
    ok = ok && !gz->HasError();
  }
  ok = out->Flush() && ok;
  if (outFile) outFile->Close();
  return ok ? 0 : 1;
}
