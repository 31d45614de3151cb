/*
 * zqisstream reads a memory block through the base stream's window, which spans the whole block,
 * so reading moves m_cursor and Tell is its offset from m_start. Without a block the window points
 * at the object's own buffer, so positioning stays inside the object. Owned blocks are freed by
 * ReleaseBlock and the destructor; copies and assignments go through TakeBlock. zqosstream gathers
 * written bytes in the window until Flush appends them to m_text and moves the cursor back to the
 * window's start.
 */
#include "platform/memory_stream.h"

#include <cstring>

namespace ZQPlatform {

// --------------------------------------------------------------- zqisstream

zqisstream::zqisstream(const void* data, uint32_t length, bool copy) {
  OpenBuffer(data, length, copy);
}

zqisstream::zqisstream(const std::string& text) { OpenString(text); }

zqisstream::zqisstream(const zqisstream& other) : zqistream(other) {
  // The base copy pointed the window at this object's buffer; the block
  // itself is taken over here.
  m_ownsBlock = false;
  m_hasBlock = false;
  m_start = m_buffer;
  TakeBlock(other);
}

zqisstream& zqisstream::operator=(const zqisstream& other) {
  if (this == &other) return *this;
  zqistream::operator=(other);
  TakeBlock(other);
  return *this;
}

void zqisstream::TakeBlock(const zqisstream& other) {
  if (!other.m_hasBlock) {
    ReleaseBlock();
    m_start = m_buffer;
    EmptyWindow();
    return;
  }
  // Offsets are taken as distances from the block start, so they carry over to the new block: a
  // cursor 10 bytes into a 40-byte block is 10 bytes into the copy.
  const ptrdiff_t cursor = other.m_cursor - other.m_start;
  const ptrdiff_t end = other.m_end - other.m_start;
  // Copying exactly when the other stream owns its block gives each owner its own bytes to free,
  // while borrowed blocks stay shared.
  if (OpenBuffer(other.m_start, other.m_cachedSize, other.m_ownsBlock)) {
    m_cursor = m_start + cursor;
    m_end = m_start + end;
  }
  m_endFlag = other.m_endFlag;
  m_lastCount = other.m_lastCount;
}

zqisstream::~zqisstream() {
  if (m_ownsBlock && m_start != m_buffer) delete[] m_start;
}

int64_t zqisstream::Tell() const {
  if (m_hasBlock) return m_cursor - m_start;
  // After ReleaseBlock the size is 0 and the window is empty, so this gives 0.
  return static_cast<int64_t>(m_cachedSize) - (m_end - m_cursor);
}

bool zqisstream::DoClose() {
  ReleaseBlock();
  return zqistream::DoClose();
}

void zqisstream::OnRelease() {}

void zqisstream::ReleaseBlock() {
  OnRelease();
  // A start equal to m_buffer means no allocated block, so only an owned, allocated block is
  // deleted.
  if (m_ownsBlock && m_start != m_buffer) delete[] m_start;
  m_start = m_buffer;
  m_ownsBlock = false;
  m_hasBlock = false;
  m_position = 0;
  m_cachedSize = 0;
  m_sizeKnown = false;
  m_cursor = m_end = m_buffer;
  m_endFlag = true;
}

bool zqisstream::OpenBuffer(const void* data, uint32_t length, bool copy) {
  // The block may be this stream's own block (a stream assigned to a copy
  // of itself): take the bytes before letting the old block go.
  unsigned char* block = nullptr;
  if (data != nullptr && length != 0 && copy) {
    block = new unsigned char[length];
    std::memcpy(block, data, length);
  }
  ReleaseBlock();
  // The old block is already released, so a rejected buffer leaves the stream without a block and
  // at the end.
  if (data == nullptr || length == 0) return false;
  if (copy) {
    m_start = block;
    m_ownsBlock = true;
  } else {
    // Read only: an input stream never writes into its window.
    m_start = static_cast<unsigned char*>(const_cast<void*>(data));
  }
  m_hasBlock = true;
  m_cursor = m_start;
  m_end = m_start + length;
  m_cachedSize = length;
  m_sizeKnown = true;
  return true;
}

bool zqisstream::OpenString(const std::string& text) {
  return OpenBuffer(text.data(), static_cast<uint32_t>(text.size()), true);
}

bool zqisstream::Rewind() {
  if (!m_hasBlock) return false;
  m_cursor = m_start;
  // The window again covers the whole block: for a 40-byte block, cursor at 0 and end at 40.
  m_end = m_start + m_cachedSize;
  return true;
}

bool zqisstream::GetString(std::string& text) const {
  text.clear();
  if (m_hasBlock) text.assign(reinterpret_cast<const char*>(m_start), m_cachedSize);
  return true;
}

// --------------------------------------------------------------- zqosstream

zqosstream::zqosstream(const char* text) {
  if (text != nullptr) m_text = text;
}

zqosstream::zqosstream(const void* data, uint32_t length) {
  if (data != nullptr) m_text.assign(static_cast<const char*>(data), length);
}

zqosstream::~zqosstream() = default;

bool zqosstream::DoOpen(const char*) {
  ArmWindow();
  m_endFlag = false;
  return false;
}

bool zqosstream::Flush() {
  // With 5 bytes pending, 5 are appended and the position grows by 5; text given to the
  // constructor is not counted.
  const size_t n = static_cast<size_t>(m_cursor - m_start);
  m_text.append(reinterpret_cast<const char*>(m_start), n);
  m_position += static_cast<int64_t>(n);
  m_cursor = m_start;
  return true;
}

void zqosstream::ReleaseString() { std::string().swap(m_text); }

void zqosstream::Clear() {
  // Swapping with a temporary frees the string's memory, which clear would keep.
  std::string().swap(m_text);
  m_position = 0;
  m_cachedSize = 0;
  m_sizeKnown = false;
  m_start = m_buffer;
  ArmWindow();
  m_endFlag = false;
}

bool zqosstream::SetString(const char* text) {
  Clear();
  if (text != nullptr) m_text = text;
  return true;
}

bool zqosstream::SetString(const void* data, uint32_t length) {
  Clear();
  if (data != nullptr) m_text.assign(static_cast<const char*>(data), length);
  return true;
}

std::string zqosstream::GetString() {
  Flush();
  return m_text;
}

}  // namespace ZQPlatform
