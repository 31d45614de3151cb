#include "platform/gzip_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/memory_stream.h"
#include "platform/standard_streams.h"

namespace ZQPlatform {

namespace {

// Every zlib call and every read of compressed input moves at most this much.
constexpr uint32_t kChunk = 16384;
// Room in front of the input chunk, so that the two bytes the header test
// reads can always be put back, also when a refill came between them.
constexpr uint32_t kPutBackRoom = 16;

// The fixed member header: deflate, no flags, no time, no extra flags, OS 11.
constexpr unsigned char kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x0B};

// Header flags.
constexpr int kFlagHeaderCrc = 0x02;
constexpr int kFlagExtra = 0x04;
constexpr int kFlagName = 0x08;
constexpr int kFlagComment = 0x10;
constexpr int kFlagReserved = 0xE0;

void Report(const char* prefix, const char* text) {
  if (text != nullptr && *text != '\0') {
    zqstderr << prefix << ": " << text << ZQEndLine;
  } else {
    zqstderr << prefix << ZQEndLine;
  }
}

}  // namespace

// The working record of either gzip stream.
struct ZQGzipState {
  z_stream zs{};
  // The last zlib result kept: 0 OK, 1 end of the data (Z_STREAM_END),
  // negative: the data or the sink failed and the stream is over.
  int error = Z_OK;
  // The source had no more bytes.
  bool inputEnded = false;
  // inflateInit2 / deflateInit2 succeeded and the matching End is due.
  bool streamOpen = false;
  // Input: the start of the source has been read and examined (a gzip
  // header, or data to pass through). Output: the header has been placed.
  bool headerDone = false;
  // Input: the data is not gzip and is passed through unchanged.
  bool transparent = false;
  // CRC-32 of the uncompressed bytes of the current member.
  uint32_t crc = 0;
  // Input: kPutBackRoom + kChunk bytes, compressed input from kPutBackRoom.
  // Output: kChunk bytes of compressed output.
  std::unique_ptr<unsigned char[]> block;

  unsigned char* InputChunk() const { return block.get() + kPutBackRoom; }
};

namespace {

ZQGzipState* NewState(uint32_t blockSize) {
  std::unique_ptr<ZQGzipState> state(new (std::nothrow) ZQGzipState);
  if (!state) return nullptr;
  state->block.reset(new (std::nothrow) unsigned char[blockSize]);
  if (!state->block) return nullptr;
  state->crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  return state.release();
}

}  // namespace

// ---------------------------------------------------------------------------
// Input

zqigzstream::zqigzstream() : m_state(NewState(kPutBackRoom + kChunk)) {}

zqigzstream::zqigzstream(zqistream* source, bool owns)
    : zqiwrapperstream(source, owns), m_state(NewState(kPutBackRoom + kChunk)) {}

zqigzstream::~zqigzstream() {
  EndDecompression();
  delete m_state;
  m_state = nullptr;
}

bool zqigzstream::HasError() const { return m_state != nullptr && m_state->error < 0; }

void zqigzstream::OnDetach() { EndDecompression(); }

bool zqigzstream::OnAttach(zqistream*) { return true; }

void zqigzstream::ReportFillError(const char* text) { Report("zqigzstream fill error", text); }

void zqigzstream::EndDecompression() {
  if (m_state == nullptr) return;
  // Any inflate state is ended, whatever the header test found, so data
  // passed through leaks nothing.
  if (m_state->streamOpen && inflateEnd(&m_state->zs) != Z_OK) {
    Report("zqigzstream clear error", m_state->zs.msg);
  }
  m_state->streamOpen = false;
  m_state->headerDone = false;
}

bool zqigzstream::StartDecompression() {
  if (m_state == nullptr) return false;
  EndDecompression();
  ZQGzipState& s = *m_state;
  z_stream& zs = s.zs;
  zs = z_stream{};
  zs.next_in = s.InputChunk();
  zs.avail_in = 0;
  zs.next_out = m_start;
  zs.avail_out = 0;
  s.error = Z_OK;
  s.inputEnded = false;
  s.transparent = false;
  s.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));

  zqistream* source = GetSource();
  if (source == nullptr || !source->IsGood()) return false;
  const uint32_t n = source->ReadBytes(s.InputChunk(), kChunk);
  if (n == 0) return false;
  zs.avail_in = n;
  s.headerDone = true;
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
    Report("zqigzstream init error", zs.msg);
    // The chunk is gone from the source: the stream cannot go on.
    s.error = Z_ERRNO;
    return false;
  }
  s.streamOpen = true;
  ReadHeader();
  return true;
}

int zqigzstream::NextInputByte() {
  if (m_state == nullptr || m_state->inputEnded) return -1;
  z_stream& zs = m_state->zs;
  if (zs.avail_in == 0) {
    zqistream* source = GetSource();
    const uint32_t n = (source != nullptr && source->IsGood())
                           ? source->ReadBytes(m_state->InputChunk(), kChunk)
                           : 0;
    if (n == 0) {
      m_state->inputEnded = true;
      return -1;
    }
    zs.next_in = m_state->InputChunk();
    zs.avail_in = n;
  }
  --zs.avail_in;
  return *zs.next_in++;
}

void zqigzstream::PutBackInput(const unsigned char* bytes, uint32_t n) {
  z_stream& zs = m_state->zs;
  // Either the bytes are still in front of next_in (the same values), or a
  // refill came between them and they go into the room before the chunk.
  zs.next_in -= n;
  std::memcpy(zs.next_in, bytes, n);
  zs.avail_in += n;
}

bool zqigzstream::ReadHeader() {
  ZQGzipState& s = *m_state;
  unsigned char magic[2];
  uint32_t got = 0;
  int c = NextInputByte();
  if (c != -1) {
    magic[got++] = static_cast<unsigned char>(c);
    if (c == 0x1F) {
      c = NextInputByte();
      if (c != -1) magic[got++] = static_cast<unsigned char>(c);
    }
  }
  if (got < 2 || magic[0] != 0x1F || magic[1] != 0x8B) {
    // Not gzip: what was read goes back and is passed through.
    if (got != 0) {
      PutBackInput(magic, got);
      s.transparent = true;
    }
    s.error = s.zs.avail_in != 0 ? Z_OK : Z_STREAM_END;
    return false;
  }
  const int method = NextInputByte();
  const int flags = NextInputByte();
  if (method != Z_DEFLATED || flags == -1 || (flags & kFlagReserved) != 0) {
    s.error = Z_DATA_ERROR;
    ReportFillError(s.inputEnded ? "unexpected end of data" : "invalid gzip header");
    return false;
  }
  for (int i = 0; i < 6; ++i) NextInputByte();  // time, extra flags, OS
  if ((flags & kFlagExtra) != 0) {
    const int lo = NextInputByte();
    const int hi = NextInputByte();
    uint32_t length = static_cast<uint32_t>(lo & 0xFF) | (static_cast<uint32_t>(hi & 0xFF) << 8);
    while (length-- != 0 && NextInputByte() != -1) {
    }
  }
  if ((flags & kFlagName) != 0) {
    while ((c = NextInputByte()) != 0 && c != -1) {
    }
  }
  if ((flags & kFlagComment) != 0) {
    while ((c = NextInputByte()) != 0 && c != -1) {
    }
  }
  if ((flags & kFlagHeaderCrc) != 0) {
    NextInputByte();
    NextInputByte();
  }
  if (s.inputEnded) {
    s.error = Z_DATA_ERROR;
    ReportFillError("unexpected end of data");
    return false;
  }
  s.error = Z_OK;
  return true;
}

bool zqigzstream::ReadTrailerWord(uint32_t& word) {
  word = 0;
  for (int i = 0; i < 4; ++i) {
    const int c = NextInputByte();
    if (c == -1) return false;
    word |= static_cast<uint32_t>(c) << (8 * i);
  }
  return true;
}

bool zqigzstream::FinishMember() {
  ZQGzipState& s = *m_state;
  uint32_t crc = 0;
  uint32_t length = 0;
  if (!ReadTrailerWord(crc)) {
    s.error = Z_DATA_ERROR;
    ReportFillError("unexpected end of data");
    return false;
  }
  if (crc != s.crc) {
    s.error = Z_DATA_ERROR;
    ReportFillError("CRC mismatch");
    return false;
  }
  // The length word is read past, not compared.
  if (!ReadTrailerWord(length)) {
    s.error = Z_DATA_ERROR;
    ReportFillError("unexpected end of data");
    return false;
  }
  // What follows: another member, data to pass through, or nothing.
  if (!ReadHeader() && s.error != Z_OK) return s.error == Z_STREAM_END;
  const uLong totalIn = s.zs.total_in;
  const uLong totalOut = s.zs.total_out;
  inflateReset(&s.zs);
  s.zs.total_in = totalIn;
  s.zs.total_out = totalOut;
  s.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  return true;
}

int64_t zqigzstream::Step() {
  if (m_state == nullptr) return -1;
  ZQGzipState& s = *m_state;
  z_stream& zs = s.zs;
  if (s.error < 0) return -1;
  if (s.error == Z_STREAM_END) return 0;
  // Nothing was started: the source was empty (or not good) at the start.
  if (!s.streamOpen && !s.transparent) return 0;
  unsigned char* out = m_start;
  for (;;) {
    if (zs.avail_in == 0 && !s.inputEnded) {
      zqistream* source = GetSource();
      zs.next_in = s.InputChunk();
      const uint32_t n =
          (source != nullptr && source->IsGood()) ? source->ReadBytes(s.InputChunk(), kChunk) : 0;
      if (n == 0) {
        s.inputEnded = true;
      } else {
        zs.avail_in = n;
      }
    }
    if (s.transparent) {
      const uint32_t n = std::min(zs.avail_in, kChunk);
      if (n != 0) std::memcpy(out, zs.next_in, n);
      zs.next_in += n;
      zs.avail_in -= n;
      zs.total_in += n;
      zs.total_out += n;
      return n;
    }
    zs.next_out = out;
    zs.avail_out = kChunk;
    const int ret = inflate(&zs, Z_NO_FLUSH);
    const uint32_t produced = kChunk - zs.avail_out;
    if (produced != 0) s.crc = static_cast<uint32_t>(crc32(s.crc, out, produced));
    if (ret == Z_STREAM_END) {
      // A failed trailer or following header still delivers this step's
      // bytes; the next step fails.
      if (!FinishMember()) return produced != 0 ? static_cast<int64_t>(produced) : -1;
      if (produced != 0 || s.error == Z_STREAM_END) return produced;
      continue;  // an empty member: go on with what follows it
    }
    if (ret == Z_OK) {
      if (produced != 0) return produced;
      continue;  // input used up without output yet: read on
    }
    if (ret == Z_BUF_ERROR && s.inputEnded) {
      s.error = Z_DATA_ERROR;
      ReportFillError("unexpected end of data");
    } else {
      s.error = ret < 0 ? ret : Z_DATA_ERROR;
      ReportFillError(zs.msg);
    }
    return produced != 0 ? static_cast<int64_t>(produced) : -1;
  }
}

bool zqigzstream::Fill() {
  if (GetSource() == nullptr || m_state == nullptr) {
    m_endFlag = true;
    return false;
  }
  if (!m_state->headerDone) StartDecompression();
  m_position += m_cursor - m_start;
  const int64_t n = Step();
  m_cursor = m_start;
  if (n <= 0) {
    m_end = m_start;
    m_endFlag = true;
    return false;
  }
  m_end = m_start + n;
  m_endFlag = false;
  return true;
}

bool zqigzstream::Restart() {
  zqistream* source = GetSource();
  if (source == nullptr || m_state == nullptr || !source->Seek(0)) return false;
  EndDecompression();
  StartDecompression();
  EmptyWindow();
  m_position = 0;
  m_endFlag = false;
  return true;
}

bool zqigzstream::Reposition(int64_t offset) {
  if (GetSource() == nullptr || m_state == nullptr || offset < 0) return false;
  int64_t reached;
  if (offset < m_position) {
    if (!Restart()) return false;
    reached = 0;
  } else if (offset - m_position < m_end - m_start) {
    m_cursor = m_start + (offset - m_position);
    m_endFlag = false;
    return true;
  } else {
    reached = m_position + (m_end - m_start);
  }
  while (reached <= offset) {
    m_cursor = m_end;
    if (!Fill()) return false;
    reached += m_end - m_start;
  }
  m_cursor = m_end - (reached - offset);
  return true;
}

int64_t zqigzstream::Size() {
  if (GetSource() == nullptr || m_state == nullptr) return 0;
  if (!m_state->headerDone && !StartDecompression()) return 0;
  const int64_t here = Tell();
  int64_t total = m_position + (m_end - m_start);
  if (m_state->error == Z_OK) {
    // Counting consumes the rest of the data, so the source must be able to
    // go back to its start first; otherwise nothing is touched.
    if (!Restart()) return 0;
    total = 0;
    for (int64_t n; (n = Step()) > 0;) total += n;
    EmptyWindow();
    m_position = total;
    Seek(here);
  }
  m_cachedSize = static_cast<uint32_t>(total);
  m_sizeKnown = true;
  return m_cachedSize;
}

// ---------------------------------------------------------------------------
// Output

zqogzstream::zqogzstream() : m_state(NewState(kChunk)) {}

zqogzstream::zqogzstream(zqostream* sink, bool owns)
    : zqowrapperstream(sink, owns), m_state(NewState(kChunk)) {}

zqogzstream::~zqogzstream() {
  m_finishing = true;
  Flush();
  EndCompression(true);
  delete m_state;
  m_state = nullptr;
}

bool zqogzstream::Reposition(int64_t) { return false; }

int64_t zqogzstream::Size() { return Tell(); }

bool zqogzstream::OnAttach(zqostream*) { return true; }

void zqogzstream::OnDetach() {
  if (GetSink() == nullptr || m_state == nullptr) return;
  m_finishing = true;
  Flush();
  EndCompression(true);
  m_finishing = false;
}

bool zqogzstream::StartCompression() {
  ZQGzipState& s = *m_state;
  z_stream& zs = s.zs;
  zs = z_stream{};
  zs.next_in = m_start;
  zs.avail_in = 0;
  zs.next_out = s.block.get();
  zs.avail_out = kChunk;
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    Report("zqogzstream init error", zs.msg);
    s.error = Z_ERRNO;
    return false;
  }
  std::memcpy(zs.next_out, kGzipHeader, sizeof kGzipHeader);
  zs.next_out += sizeof kGzipHeader;
  zs.avail_out -= sizeof kGzipHeader;
  s.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  s.streamOpen = true;
  s.headerDone = true;
  return true;
}

bool zqogzstream::WritePending() {
  z_stream& zs = m_state->zs;
  const uint32_t pending = kChunk - zs.avail_out;
  if (pending != 0 && GetSink()->WriteBytes(m_state->block.get(), pending) != pending) return false;
  zs.next_out = m_state->block.get();
  zs.avail_out = kChunk;
  return true;
}

bool zqogzstream::CompressWindow(uint32_t n) {
  if (m_state == nullptr || !m_state->block || n == 0) return false;
  ZQGzipState& s = *m_state;
  z_stream& zs = s.zs;
  zs.next_in = m_start;
  zs.avail_in = n;
  while (zs.avail_in != 0) {
    if (zs.avail_out == 0 && !WritePending()) {
      s.error = Z_ERRNO;
      return false;
    }
    const int ret = deflate(&zs, Z_NO_FLUSH);
    if (ret != Z_OK) {
      Report("zqogzstream flush error", zs.msg);
      s.error = ret < 0 ? ret : Z_STREAM_ERROR;
      return false;
    }
  }
  s.crc = static_cast<uint32_t>(crc32(s.crc, m_start, n));
  return true;
}

bool zqogzstream::Flush() {
  if (GetSink() == nullptr || m_state == nullptr) return false;
  // After a failed step the member is broken: nothing more is compressed.
  if (m_state->error != Z_OK) return false;
  if (!m_state->headerDone && !StartCompression()) return false;
  if (!m_state->streamOpen) return false;
  // Explicit flushes keep a partly filled window: compressed data moves only
  // in full windows or when the member is finished.
  if (m_cursor != m_end && !m_finishing) return true;
  const auto n = static_cast<uint32_t>(m_cursor - m_start);
  m_position += n;
  if (!CompressWindow(n)) {
    m_cursor = m_end;
    m_endFlag = true;
    return false;
  }
  m_cursor = m_start;
  return true;
}

void zqogzstream::EndCompression(bool withSink) {
  if (m_state == nullptr || !m_state->streamOpen) return;
  ZQGzipState& s = *m_state;
  z_stream& zs = s.zs;
  zqostream* sink = GetSink();
  if (withSink && sink != nullptr && s.error == Z_OK) {
    zs.avail_in = 0;
    bool written = true;
    bool done = false;
    for (;;) {
      const uint32_t pending = kChunk - zs.avail_out;
      if (!WritePending()) {
        s.error = Z_ERRNO;
        written = false;
        break;
      }
      if (done) break;
      int ret = deflate(&zs, Z_FINISH);
      if (pending == 0 && ret == Z_BUF_ERROR) ret = Z_OK;
      done = zs.avail_out != 0 || ret == Z_STREAM_END;
      if (ret != Z_OK && ret != Z_STREAM_END) break;
    }
    if (written) {
      const auto length = static_cast<uint32_t>(zs.total_in);
      for (int i = 0; i < 4; ++i) sink->PutByte(static_cast<unsigned char>(s.crc >> (8 * i)));
      for (int i = 0; i < 4; ++i) sink->PutByte(static_cast<unsigned char>(length >> (8 * i)));
    }
  }
  if (deflateEnd(&zs) != Z_OK) Report("zqogzstream clear error", zs.msg);
  s.streamOpen = false;
}

// ---------------------------------------------------------------------------
// Block functions

namespace {

bool IsGzipCodec(const char* codec) { return codec != nullptr && std::strcmp(codec, "gz") == 0; }

}  // namespace

bool ZQCompressBuffer(std::string& out, const void* data, uint32_t length, const char* codec) {
  out.clear();
  if (!IsGzipCodec(codec)) return false;
  // The two streams are over 64 KiB each: they live on the heap, not on the
  // caller's (possibly small) thread stack.
  auto memory = std::make_unique<zqosstream>();
  auto gzip = std::make_unique<zqogzstream>(memory.get(), false);
  if (data != nullptr && length != 0 && gzip->WriteBytes(data, length) != length) return false;
  gzip->Detach();
  out = memory->GetString();
  // A whole member is at least the header, an empty block and the trailer.
  if (out.size() < 20) {
    out.clear();
    return false;
  }
  return true;
}

bool ZQCompressBuffer(std::string& out, const std::string& in, const char* codec) {
  return ZQCompressBuffer(out, in.data(), static_cast<uint32_t>(in.size()), codec);
}

bool ZQUncompressBuffer(std::string& out, const void* data, uint32_t length, const char* codec) {
  if (!IsGzipCodec(codec)) {
    out.clear();
    return false;
  }
  const size_t before = out.size();
  auto memory = std::make_unique<zqisstream>(data, length, false);
  auto gzip = std::make_unique<zqigzstream>(memory.get(), false);
  constexpr uint32_t kBlock = 2048;
  char block[kBlock];
  for (;;) {
    const uint32_t n = gzip->ReadBytes(block, kBlock);
    out.append(block, n);
    if (n < kBlock) break;
  }
  if (gzip->HasError()) {
    out.resize(before);
    return false;
  }
  return true;
}

bool ZQUncompressBuffer(std::string& out, const std::string& in, const char* codec) {
  return ZQUncompressBuffer(out, in.data(), static_cast<uint32_t>(in.size()), codec);
}

}  // namespace ZQPlatform
