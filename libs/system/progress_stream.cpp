#include "system/progress_stream.h"

namespace ZQSystem {

using ZQPlatform::zqistream;
using ZQPlatform::zqiwrapperstream;

zqprogressstream::zqprogressstream(zqistream* source, bool ownsSource, ZQProgressTracer* tracer,
                                   bool ownsTracer)
    : zqiwrapperstream(source, ownsSource) {
  SetTracer(tracer, ownsTracer);
  m_wrappedSource = dynamic_cast<zqiwrapperstream*>(source);
  zqistream* data = m_wrappedSource != nullptr ? m_wrappedSource->GetSource() : source;
  if (data != nullptr)
    m_total = data->SizeKnown() ? static_cast<int64_t>(data->CachedSize()) : data->Size();
}

zqprogressstream::~zqprogressstream() {
  if (m_ownsTracer) delete m_tracer;
  m_tracer = nullptr;
}

bool zqprogressstream::Reposition(int64_t offset) {
  // Counted in steps of the window, consumed restarts at the new offset, so
  // reports stay between 0 and the total; a wrapped source reports its own
  // offset at the next refill anyway.
  const int64_t old = m_consumed;
  if (m_wrappedSource == nullptr) m_consumed = offset;
  if (!zqiwrapperstream::Reposition(offset)) {
    m_consumed = old;
    return false;
  }
  return true;
}

bool zqprogressstream::Fill() {
  if (!zqiwrapperstream::Fill()) return false;
  if (m_tracer != nullptr && m_consumed != 0)
    m_tracer->Progress(static_cast<int32_t>(m_consumed >> 8), static_cast<int32_t>(m_total >> 8));
  if (m_wrappedSource != nullptr) {
    zqistream* data = m_wrappedSource->GetSource();
    if (data != nullptr) m_consumed = data->Tell();
  } else {
    m_consumed += kBufferSize;
  }
  return true;
}

void zqprogressstream::SetTracer(ZQProgressTracer* tracer, bool owns) {
  if (m_ownsTracer && tracer != m_tracer) delete m_tracer;
  m_tracer = tracer;
  m_ownsTracer = owns;
}

}  // namespace ZQSystem
