#pragma once
// Memory streams for the payloads and collected groups of one record at a
// time. A stream carries its 64 KiB window inside the object, too much for
// the stack of readers and writers that nest, and too much to allocate for
// every record; each thread keeps one stream per nesting level and lends it
// out for the life of a scratch object. Scratch objects must end in the
// reverse order of their making, as scoped objects do.

#include <cstdint>

#include "platform/memory_stream.h"

namespace ROVeza {

// An input stream over a memory block (borrowed, not copied); at its end
// when the block is empty.
class ZQBScratchIn {
 public:
  ZQBScratchIn();
  ZQBScratchIn(const void* data, uint32_t size);
  ~ZQBScratchIn();
  ZQBScratchIn(const ZQBScratchIn&) = delete;
  ZQBScratchIn& operator=(const ZQBScratchIn&) = delete;

  // Reads the block from now on.
  void Open(const void* data, uint32_t size);
  ZQPlatform::zqisstream& Stream() { return *m_stream; }

 private:
  ZQPlatform::zqisstream* m_stream;
};

// An empty output stream collecting into memory.
class ZQBScratchOut {
 public:
  ZQBScratchOut();
  ~ZQBScratchOut();
  ZQBScratchOut(const ZQBScratchOut&) = delete;
  ZQBScratchOut& operator=(const ZQBScratchOut&) = delete;

  ZQPlatform::zqosstream& Stream() { return *m_stream; }

 private:
  ZQPlatform::zqosstream* m_stream;
};

}  // namespace ROVeza
