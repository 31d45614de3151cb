/*
 * Lends each thread's memory streams out by nesting depth. A scratch object takes its thread's
 * next free stream and resets it, then on destruction resets it again and gives it back. A pool
 * therefore grows only to the deepest nesting seen.
 */
#include "chem/binary/scratch_streams.h"

#include <memory>
#include <vector>

namespace ROVeza {

namespace {

template <class S>
struct Pool {
  std::vector<std::unique_ptr<S>> streams;
  size_t used = 0;

  S* Take() {
    // The streams sit behind unique_ptr, so growing the vector never moves a stream that is
    // already lent out.
    if (used == streams.size()) streams.push_back(std::make_unique<S>());
    return streams[used++].get();
  }
  // Always frees the most recently taken slot, which is why scratch objects must end in reverse
  // order.
  void Give() { --used; }
};

thread_local Pool<ZQPlatform::zqisstream> t_inputs;
thread_local Pool<ZQPlatform::zqosstream> t_outputs;

}  // namespace

ZQBScratchIn::ZQBScratchIn() : m_stream(t_inputs.Take()) { m_stream->Close(); }

ZQBScratchIn::ZQBScratchIn(const void* data, uint32_t size) : ZQBScratchIn() { Open(data, size); }

ZQBScratchIn::~ZQBScratchIn() {
  m_stream->Close();
  t_inputs.Give();
}

void ZQBScratchIn::Open(const void* data, uint32_t size) {
  m_stream->Close();
  if (data && size > 0) m_stream->OpenBuffer(data, size, false);
}

ZQBScratchOut::ZQBScratchOut() : m_stream(t_outputs.Take()) { m_stream->Clear(); }

ZQBScratchOut::~ZQBScratchOut() {
  m_stream->Clear();
  t_outputs.Give();
}

}  // namespace ROVeza
