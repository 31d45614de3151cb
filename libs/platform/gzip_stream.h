#pragma once
// Gzip streams (RFC 1952) over zlib's raw deflate, and the block functions
// built on them.
//
// zqigzstream reads gzip data from its source and delivers the decompressed
// bytes. Members that follow one another are read as one stream; data that
// does not begin with a gzip header, and bytes after the last member that
// are not gzip, are delivered unchanged. Corrupt data, a CRC mismatch and
// data that ends inside a member end the stream after the bytes already
// decompressed, with a line on zqstderr:
//   "zqigzstream fill error: " + zlib's message, "CRC mismatch",
//   "unexpected end of data" or "invalid gzip header".
// Backward Seek and Size decompress again from the beginning of the source,
// so they need a source that can Seek to 0; over one that cannot (standard
// input) they fail and leave the stream where it was.
//
// zqogzstream compresses what is written to it into one gzip member on its
// sink: the header 1F 8B 08 00 00 00 00 00 00 0B, raw deflate data, the
// CRC-32 and the length of the uncompressed data, little-endian. Compressed
// data reaches the sink only when the window holds 65536 bytes or when the
// member is finished (Close, Detach or destruction); explicit flushes such
// as ZQEndLine keep the bytes in the window. After the member is finished,
// later flushes fail.

#include <cstdint>
#include <string>

#include "platform/wrapper_stream.h"

namespace ZQPlatform {

struct ZQGzipState;

class zqigzstream : public zqiwrapperstream {
 public:
  zqigzstream();
  zqigzstream(zqistream* source, bool owns);
  ~zqigzstream() override;
  zqigzstream(const zqigzstream&) = delete;
  zqigzstream& operator=(const zqigzstream&) = delete;

  // Moves to an offset of the decompressed data; a move backwards starts
  // again at the beginning of the source. False at or past the end.
  bool Reposition(int64_t offset) override;
  // The size of the decompressed data (low 32 bits), found by decompressing
  // to the end; the read position is kept. 0 when it cannot be found.
  int64_t Size() override;
  bool Fill() override;

  // Whether the data ended because it was corrupt or incomplete (a data
  // error, a CRC mismatch, a bad header or input ending inside a member),
  // rather than at the end of a member or of data passed through.
  bool HasError() const;

  // Ends decompression before the source is let go.
  void OnDetach() override;
  bool OnAttach(zqistream* source) override;

 private:
  // Reads the first chunk of the source and examines it: a gzip header
  // starts decompression, anything else is passed through. False when the
  // source had nothing to examine.
  bool StartDecompression();
  // Ends the inflate state, if any; the next refill starts again.
  void EndDecompression();
  // Back to the beginning of the source; false (nothing changed) when the
  // source cannot Seek to 0.
  bool Restart();
  // Decompresses (or passes through) into the window: the number of bytes
  // produced, at least 1 while data remains; 0 at the end; -1 on failure.
  int64_t Step();
  // After the end of a member's deflate data: checks the trailer and reads
  // what follows. False when the data turned out corrupt or incomplete.
  bool FinishMember();
  // One byte of compressed input (0-255), or -1 when the source has no more.
  int NextInputByte();
  void PutBackInput(const unsigned char* bytes, uint32_t n);
  bool ReadHeader();
  bool ReadTrailerWord(uint32_t& word);
  void ReportFillError(const char* text);

  ZQGzipState* m_state = nullptr;
};

class zqogzstream : public zqowrapperstream {
 public:
  zqogzstream();
  zqogzstream(zqostream* sink, bool owns);
  ~zqogzstream() override;
  zqogzstream(const zqogzstream&) = delete;
  zqogzstream& operator=(const zqogzstream&) = delete;

  // An output gzip stream cannot be positioned.
  bool Reposition(int64_t offset) override;
  // The number of uncompressed bytes written so far.
  int64_t Size() override;
  bool Flush() override;

  // Finishes the member (the rest of the window, the end of the deflate
  // data and the trailer) before the sink is let go.
  void OnDetach() override;
  bool OnAttach(zqostream* sink) override;

 private:
  bool StartCompression();
  bool CompressWindow(uint32_t n);
  // Writes the end of the deflate data and the trailer to the sink.
  void EndCompression(bool withSink);
  bool WritePending();

  ZQGzipState* m_state = nullptr;
  bool m_finishing = false;
};

// Compresses the bytes into one gzip member in `out` for the codec "gz";
// any other codec (or none) empties `out` and gives false.
bool ZQCompressBuffer(std::string& out, const void* data, uint32_t length, const char* codec);
bool ZQCompressBuffer(std::string& out, const std::string& in, const char* codec);

// Decompresses gzip data for the codec "gz", appending the bytes to `out`
// (callers pass an empty string). Data that is not gzip is appended as it
// is. Corrupt data, a CRC mismatch or a member that is cut short gives
// false, with `out` as it was before the call. Any other codec (or none)
// empties `out` and gives false.
bool ZQUncompressBuffer(std::string& out, const void* data, uint32_t length, const char* codec);
bool ZQUncompressBuffer(std::string& out, const std::string& in, const char* codec);

}  // namespace ZQPlatform
