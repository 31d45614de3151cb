#pragma once
// An input wrapper that reports how far its source has been read.
#include <cstdint>

#include "platform/wrapper_stream.h"

namespace ZQSystem {

// Receives progress reports: how much of the data has been read and the size
// to report against, both in units of 256 bytes.
class ZQProgressTracer {
 public:
  virtual ~ZQProgressTracer() = default;
  virtual void Progress(int32_t consumed, int32_t total) = 0;
};

class zqprogressstream : public ZQPlatform::zqiwrapperstream {
 public:
  // Wraps source (deleted with the stream when ownsSource is set) and reports
  // to tracer (deleted with the stream when ownsTracer is set). The total is
  // the size of the stream that holds the actual data: the source's own
  // source when the source is itself a wrapper (a gzip stream reports how far
  // its compressed data has been read), else the source.
  zqprogressstream(ZQPlatform::zqistream* source, bool ownsSource, ZQProgressTracer* tracer,
                   bool ownsTracer);
  // Deletes an owned tracer, then lets the source go as the wrapper does.
  ~zqprogressstream() override;

  // Repositions as the wrapper does; the next report tells the new place.
  bool Reposition(int64_t offset) override;
  // Refills as the wrapper does, then reports the state before this refill
  // (nothing while nothing had been read).
  bool Fill() override;

  // Deletes the current tracer when owned, then keeps the new one.
  void SetTracer(ZQProgressTracer* tracer, bool owns);
  ZQProgressTracer* GetTracer() const { return m_tracer; }
  int64_t Consumed() const { return m_consumed; }
  int64_t Total() const { return m_total; }

 private:
  int64_t m_consumed = 0;
  int64_t m_total = 0;
  ZQProgressTracer* m_tracer = nullptr;
  bool m_ownsTracer = false;
  ZQPlatform::zqiwrapperstream* m_wrappedSource = nullptr;
};

}  // namespace ZQSystem
