#pragma once
// Byte streams over memory: zqisstream reads a block of memory (the caller's
// block in place, or a private copy); zqosstream collects everything written
// into a std::string.
#include <cstdint>
#include <string>

#include "platform/stream.h"

namespace ZQPlatform {

class zqisstream : public zqistream {
 public:
  // No block; at the end.
  zqisstream() = default;
  // OpenBuffer with the arguments.
  zqisstream(const void* data, uint32_t length, bool copy);
  // OpenString.
  explicit zqisstream(const std::string& text);
  // A copy of a stream that owns its block owns a copy of the block; a copy
  // of one that borrows its block borrows the same block. The read position
  // is kept.
  zqisstream(const zqisstream& other);
  zqisstream& operator=(const zqisstream& other);
  // Frees an owned block.
  ~zqisstream() override;

  // With a block: the offset of the next byte in it; without: 0.
  int64_t Tell() const override;

  // Lets the block go (the window must not keep pointing into it after the
  // reset of Close), drops the pushed-back line; true.
  bool DoClose() override;
  // Called when the block is about to be released.
  virtual void OnRelease();

  // Reads the block: with copy the bytes are copied into a block the stream
  // owns, else they are read in place and the caller keeps them alive and
  // unchanged. A null pointer or a length of 0 gives false and no block.
  bool OpenBuffer(const void* data, uint32_t length, bool copy);
  // OpenBuffer over the string's bytes, copied.
  bool OpenString(const std::string& text);
  // Back to the first byte of the block; false without a block.
  bool Rewind();
  // The whole block, whatever has been read; true.
  bool GetString(std::string& text) const;
  bool HasBlock() const { return m_hasBlock; }
  bool OwnsBlock() const { return m_ownsBlock; }

 private:
  void ReleaseBlock();
  void TakeBlock(const zqisstream& other);

  bool m_ownsBlock = false;
  // Without a block the window is the (empty) buffer inside the object, so
  // positioning arithmetic stays inside the object.
  bool m_hasBlock = false;
};

class zqosstream : public zqostream {
 public:
  // Empty text, window armed.
  zqosstream() = default;
  // The collected text starts as these bytes; Tell starts at 0 all the same.
  explicit zqosstream(const char* text);
  zqosstream(const void* data, uint32_t length);
  zqosstream(const zqosstream& other) = default;
  zqosstream& operator=(const zqosstream& other) = default;
  // Bytes still in the window are discarded.
  ~zqosstream() override;

  // Re-arms the window and returns false: a memory stream is not opened by name.
  bool DoOpen(const char* path) override;
  // Appends the window's bytes to the collected text; true.
  bool Flush() override;
  // Empties the collected text and frees its memory.
  virtual void ReleaseString();

  // Frees the text and puts the stream back in its new state.
  void Clear();
  bool SetString(const char* text);
  bool SetString(const void* data, uint32_t length);
  // Flush, then everything written so far.
  std::string GetString();

 private:
  std::string m_text;
};

}  // namespace ZQPlatform
