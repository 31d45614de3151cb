#include "platform/byte_order.h"

#include <algorithm>
#include <cstring>

#include "platform/standard_streams.h"
#include "platform/stream.h"

namespace ZQPlatform {

constinit const bool ZQHostIsLittleEndian = std::endian::native == std::endian::little;

namespace {

// Bytes moved through the stack per stream call by the stream forms.
constexpr uint32_t kBlockBytes = 4096;

// Element sizes other than 1, 2, 4 and 8 are copied unchanged, and said so.
void CheckSize(uint32_t size) {
  if (size != 1 && size != 2 && size != 4 && size != 8) {
    zqstderr << "Error: undefined block size - " << size << ZQEndLine;
  }
}

// Calls step(offset, n) over `bytes` bytes in pieces whose length a 32-bit
// stream count holds, until a step returns false.
template <class Step>
void InPieces(uint64_t bytes, Step step) {
  for (uint64_t done = 0; done < bytes;) {
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(bytes - done, 0x80000000u));
    if (!step(done, n)) return;
    done += n;
  }
}

// Copies `count` elements of N bytes from `src` to `dst`, reversing the
// bytes of each (the compiler turns this into byte-swap instructions).
// `src` and `dst` may be the same buffer but must not overlap otherwise.
template <size_t N>
void SwapEach(unsigned char* dst, const unsigned char* src, size_t count) {
  for (size_t i = 0; i < count; ++i, src += N, dst += N) {
    unsigned char element[N];
    std::memcpy(element, src, N);
    for (size_t b = 0; b < N; ++b) dst[b] = element[N - 1 - b];
  }
}

void SwapCopy(unsigned char* dst, const unsigned char* src, uint32_t size, size_t count) {
  switch (size) {
    case 2:
      SwapEach<2>(dst, src, count);
      break;
    case 4:
      SwapEach<4>(dst, src, count);
      break;
    case 8:
      SwapEach<8>(dst, src, count);
      break;
    default:
      break;
  }
}

// Whether elements of this size are reversed on this host (false: copied).
bool Swaps(uint32_t size) {
  if constexpr (ZQHostIsBigEndian()) {
    return false;
  } else {
    return size == 2 || size == 4 || size == 8;
  }
}

// The shared buffer conversion: big-endian form and host form differ by the
// same byte reversal in both directions.
uint32_t Convert(void* dst, const void* src, uint32_t size, uint32_t count) {
  if (dst == nullptr || src == nullptr || size == 0) return 0;
  const size_t bytes = static_cast<size_t>(size) * count;
  if (Swaps(size)) {
    SwapCopy(static_cast<unsigned char*>(dst), static_cast<const unsigned char*>(src), size, count);
  } else {
    CheckSize(size);
    if (bytes != 0 && dst != src) std::memmove(dst, src, bytes);
  }
  return static_cast<uint32_t>(bytes);
}

}  // namespace

uint32_t ZQPackBigEndian(void* dst, const void* src, uint32_t size, uint32_t count) {
  return Convert(dst, src, size, count);
}

uint32_t ZQUnpackBigEndian(const void* src, void* dst, uint32_t size, uint32_t count) {
  return Convert(dst, src, size, count);
}

uint32_t ZQWriteBigEndian(zqostream& out, const void* src, uint32_t size, uint32_t count) {
  if (src == nullptr || size == 0) return 0;
  const uint64_t bytes = static_cast<uint64_t>(size) * count;
  const auto* from = static_cast<const unsigned char*>(src);
  if (!Swaps(size)) {
    CheckSize(size);
    InPieces(bytes, [&](uint64_t done, uint32_t n) { return out.WriteBytes(from + done, n) == n; });
    return static_cast<uint32_t>(bytes);
  }
  // Reversed copies of whole elements go through the stack in blocks.
  unsigned char block[kBlockBytes];
  const uint32_t perBlock = kBlockBytes / size;
  for (uint32_t left = count; left != 0;) {
    const uint32_t n = std::min(left, perBlock);
    SwapCopy(block, from, size, n);
    out.WriteBytes(block, n * size);
    from += static_cast<size_t>(n) * size;
    left -= n;
  }
  return static_cast<uint32_t>(bytes);
}

uint32_t ZQReadBigEndian(zqistream& in, void* dst, uint32_t size, uint32_t count) {
  if (dst == nullptr || size == 0) return 0;
  const uint64_t bytes = static_cast<uint64_t>(size) * count;
  auto* to = static_cast<unsigned char*>(dst);
  if (!Swaps(size)) {
    CheckSize(size);
    InPieces(bytes, [&](uint64_t done, uint32_t n) { return in.ReadBytes(to + done, n) == n; });
    return static_cast<uint32_t>(bytes);
  }
  // Elements are read into the stack and reversed into place; an element
  // that the data ends inside is not stored, so the destination keeps its
  // old bytes from there on.
  unsigned char block[kBlockBytes];
  const uint32_t perBlock = kBlockBytes / size;
  for (uint32_t left = count; left != 0;) {
    const uint32_t n = std::min(left, perBlock);
    const uint32_t got = in.ReadBytes(block, n * size);
    const uint32_t whole = got / size;
    SwapCopy(to, block, size, whole);
    if (whole != n) break;
    to += static_cast<size_t>(n) * size;
    left -= n;
  }
  return static_cast<uint32_t>(bytes);
}

uint32_t ZQPackString(void* dst, const std::string& text) {
  if (dst == nullptr) return 0;
  const auto length = static_cast<uint32_t>(text.size());
  auto* to = static_cast<unsigned char*>(dst);
  ZQPackBigEndian(to, &length, 4, 1);
  if (length != 0) std::memcpy(to + 4, text.data(), length);
  return length + 4;
}

uint32_t ZQUnpackString(const void* src, std::string& text) {
  if (src == nullptr) {
    text.clear();
    return 0;
  }
  const auto* from = static_cast<const unsigned char*>(src);
  uint32_t length = 0;
  ZQUnpackBigEndian(from, &length, 4, 1);
  text.assign(reinterpret_cast<const char*>(from + 4), length);
  return length + 4;
}

uint32_t ZQUnpackString(const void* src, std::string& text, uint32_t available) {
  text.clear();
  if (src == nullptr || available < 4) return 0;
  const auto* from = static_cast<const unsigned char*>(src);
  uint32_t length = 0;
  ZQUnpackBigEndian(from, &length, 4, 1);
  if (length > available - 4) return 0;
  text.assign(reinterpret_cast<const char*>(from + 4), length);
  return length + 4;
}

uint32_t ZQWriteString(zqostream& out, const std::string& text) {
  const auto length = static_cast<uint32_t>(text.size());
  ZQWriteBigEndian(out, &length, 4, 1);
  if (length != 0) ZQWriteBigEndian(out, text.data(), 1, length);
  return length + 4;
}

uint32_t ZQReadString(zqistream& in, std::string& text) {
  text.clear();
  unsigned char word[4];
  if (in.ReadBytes(word, 4) != 4) return 0;
  uint32_t length = 0;
  ZQUnpackBigEndian(word, &length, 4, 1);
  // Grows with the data actually read, never by the length word alone.
  char block[kBlockBytes];
  for (uint32_t left = length; left != 0;) {
    const uint32_t n = std::min(left, kBlockBytes);
    const uint32_t got = in.ReadBytes(reinterpret_cast<unsigned char*>(block), n);
    text.append(block, got);
    if (got != n) {
      text.clear();
      text.shrink_to_fit();
      return 0;
    }
    left -= n;
  }
  return length + 4;
}

}  // namespace ZQPlatform
