#pragma once
// Small streams for tests of the byte streams and of code built on them.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/stream.h"

namespace VKTest {

// Input stream over a string that hands out its data in windows of a chosen
// size, to put line ends and words across refills.
class ChunkedInput : public ZQPlatform::zqistream {
 public:
  ChunkedInput(std::string data, size_t chunk) : m_data(std::move(data)), m_chunk(chunk) {
    m_endFlag = false;
  }
  bool Fill() override {
    ++fills;
    size_t n = std::min({m_chunk, m_data.size() - m_next, size_t{kBufferSize}});
    std::memcpy(m_start, m_data.data() + m_next, n);
    m_next += n;
    return NewWindow(n);
  }
  bool Reposition(int64_t offset) override {
    ++repositions;
    if (offset < 0 || static_cast<size_t>(offset) > m_data.size()) return false;
    m_next = static_cast<size_t>(offset);
    EmptyWindow();
    m_position = offset;
    m_endFlag = false;
    return Fill();
  }
  int fills = 0;
  int repositions = 0;

 private:
  std::string m_data;
  size_t m_chunk;
  size_t m_next = 0;
};

// Output stream that keeps what is flushed and counts the flushes.
class RecordingOutput : public ZQPlatform::zqostream {
 public:
  bool Flush() override {
    ++flushes;
    data.append(reinterpret_cast<const char*>(m_start), static_cast<size_t>(m_cursor - m_start));
    return ZQPlatform::zqostream::Flush();
  }
  std::string Everything() {
    Flush();
    return data;
  }
  std::string data;
  int flushes = 0;
};

}  // namespace VKTest
