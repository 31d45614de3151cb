/*
 * Adapts one stream to another through this stream's own window. The input wrapper refills its
 * window from a source with ReadBytes, and the output wrapper collects bytes in its window and
 * hands them to a sink with WriteBytes. Attach and Detach are the only places that take or release
 * the inner stream. Detach deletes the inner stream when it is owned, resets position, size and
 * window, and sets the end flag. OnAttach and OnDetach let derived streams accept or refuse a new
 * inner stream and do their own work before it is let go.
 */
#include "platform/wrapper_stream.h"

namespace ZQPlatform {

// -------------------------------------------------------- zqiwrapperstream

zqiwrapperstream::zqiwrapperstream(zqistream* source, bool owns) { Attach(source, owns); }

// Called from the destructor, Detach reaches only this class's OnDetach; a derived override has
// already been destroyed by then.
zqiwrapperstream::~zqiwrapperstream() { Detach(); }

bool zqiwrapperstream::Reposition(int64_t offset) {
  // When the seek fails, the window, position and end flag are left exactly as they were.
  if (m_source == nullptr || !m_source->Seek(offset)) return false;
  EmptyWindow();
  m_position = offset;
  m_endFlag = false;
  return Fill();
}

int64_t zqiwrapperstream::Size() {
  if (m_source == nullptr) return 0;
  // A cached size is preferred so that asking for the size does not make the source work it out
  // again.
  if (m_source->SizeKnown()) return m_source->CachedSize();
  return m_source->Size();
}

bool zqiwrapperstream::DoClose() {
  Detach();
  return true;
}

bool zqiwrapperstream::Fill() {
  if (m_source == nullptr) return false;
  // Reads at most kBufferSize bytes into the start of the window; NewWindow decides from the byte
  // count whether the stream has reached its end.
  uint32_t n = m_source->ReadBytes(m_start, kBufferSize);
  return NewWindow(n);
}

void zqiwrapperstream::OnDetach() {}

bool zqiwrapperstream::OnAttach(zqistream*) { return true; }

bool zqiwrapperstream::Attach(zqistream* source, bool owns) {
  // Re-attaching the current source ignores the owns argument, so ownership cannot be changed this
  // way.
  if (source == m_source) return !m_endFlag;
  Detach();
  m_source = source;
  m_ownsSource = owns;
  // A source that is null or not good keeps the end flag that Detach set, so the stream stays at
  // its end.
  if (source != nullptr && source->IsGood()) m_endFlag = !OnAttach(source);
  return !m_endFlag;
}

void zqiwrapperstream::Detach() {
  OnDetach();
  // OnDetach has already run, so a derived stream can still use the source there before it is
  // deleted.
  if (m_ownsSource) delete m_source;
  m_source = nullptr;
  m_ownsSource = false;
  m_position = 0;
  m_cachedSize = 0;
  m_sizeKnown = false;
  EmptyWindow();
  m_endFlag = true;
}

// -------------------------------------------------------- zqowrapperstream

zqowrapperstream::zqowrapperstream(zqostream* sink, bool owns) { Attach(sink, owns); }

zqowrapperstream::~zqowrapperstream() { Detach(); }

bool zqowrapperstream::Reposition(int64_t offset) {
  if (m_sink == nullptr) return false;
  // The buffered bytes must reach the sink at the old position before it moves; otherwise they
  // would land after the new offset.
  Flush();
  if (!m_sink->Seek(offset)) return false;
  m_position = offset;
  return true;
}

int64_t zqowrapperstream::Size() {
  if (m_sink == nullptr) return 0;
  if (m_sink->SizeKnown()) return m_sink->CachedSize();
  return m_sink->Size();
}

void zqowrapperstream::DoClose() { Detach(); }

bool zqowrapperstream::Flush() {
  if (m_sink == nullptr) return false;
  // The window holds cursor minus start bytes. For example, 100 buffered bytes starting at
  // position 0 are written, the position becomes 100 and the cursor returns to the start.
  auto n = static_cast<uint32_t>(m_cursor - m_start);
  m_sink->WriteBytes(m_start, n);
  m_sink->Flush();
  m_position += n;
  m_cursor = m_start;
  return true;
}

void zqowrapperstream::OnDetach() {}

bool zqowrapperstream::OnAttach(zqostream*) { return true; }

bool zqowrapperstream::Attach(zqostream* sink, bool owns) {
  if (sink == m_sink) return !m_endFlag;
  Detach();
  m_sink = sink;
  m_ownsSink = owns;
  if (sink != nullptr && sink->IsGood()) {
    // The window is armed before OnAttach, so a derived stream can already write into it from
    // there.
    ArmWindow();
    m_endFlag = !OnAttach(sink);
  }
  return !m_endFlag;
}

void zqowrapperstream::Detach() {
  OnDetach();
  // Only the sink is flushed; bytes still in this window are dropped unless Flush or Close ran
  // first.
  if (m_sink != nullptr) {
    m_sink->Flush();
    if (m_ownsSink) delete m_sink;
  }
  m_sink = nullptr;
  m_ownsSink = false;
  m_position = 0;
  m_cachedSize = 0;
  m_sizeKnown = false;
  EmptyWindow();
  m_endFlag = true;
}

}  // namespace ZQPlatform
