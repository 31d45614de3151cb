// Decompresses arbitrary bytes through zqigzstream over a memory stream,
// then reads them again after Seek(0), checks that both readings and Size
// agree, and runs the block function on the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"

namespace {

std::string ReadAll(ZQPlatform::zqistream& in) {
  std::string out;
  char block[3000];
  for (uint32_t n; (n = in.ReadBytes(block, sizeof block)) != 0;) out.append(block, n);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  ZQPlatform::zqisstream source(data, static_cast<uint32_t>(size), false);
  ZQPlatform::zqigzstream gz(&source, false);
  const std::string first = ReadAll(gz);
  if (gz.Seek(0)) {
    const std::string again = ReadAll(gz);
    if (again != first) std::abort();
    if (static_cast<uint64_t>(gz.Size()) != (first.size() & 0xFFFFFFFFu)) std::abort();
  } else if (!first.empty()) {
    std::abort();  // a memory source can always go back
  }
  std::string block;
  const bool ok = ZQPlatform::ZQUncompressBuffer(block, data, static_cast<uint32_t>(size), "gz");
  if (block != (ok ? first : std::string())) std::abort();
  return 0;
}
