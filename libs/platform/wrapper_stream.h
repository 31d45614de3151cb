#pragma once
// Streams that read from or write to another stream through their own
// window: the bases of the gzip and progress streams.
#include "platform/stream.h"

namespace ZQPlatform {

class zqiwrapperstream : public zqistream {
 public:
  // No source; at the end.
  zqiwrapperstream() = default;
  // Attach with the source; owns: the source is deleted when let go.
  zqiwrapperstream(zqistream* source, bool owns);
  // A wrapper owns or borrows its source: copying it would share or delete
  // the source twice.
  zqiwrapperstream(const zqiwrapperstream&) = delete;
  zqiwrapperstream& operator=(const zqiwrapperstream&) = delete;
  // Detach.
  ~zqiwrapperstream() override;

  // Seeks the source to the offset and refills from there.
  bool Reposition(int64_t offset) override;
  // The source's cached size when known, else its Size; 0 without a source.
  int64_t Size() override;
  // Detach; true.
  bool DoClose() override;
  // Reads the next window from the source.
  bool Fill() override;

  // Called before the source is let go.
  virtual void OnDetach();
  // Called with a new source that still has data; false refuses it (the
  // stream then stays at its end).
  virtual bool OnAttach(zqistream* source);

  // Attaching the current source again changes nothing. Otherwise detaches
  // and takes the new source; the stream is good when the source is good and
  // OnAttach accepts it. Returns the negation of the end flag.
  bool Attach(zqistream* source, bool owns);
  // Lets the source go (deleting it when owned) and leaves the stream at its end.
  void Detach();

  zqistream* GetSource() const { return m_source; }
  bool OwnsSource() const { return m_ownsSource; }

 private:
  zqistream* m_source = nullptr;
  bool m_ownsSource = false;
};

class zqowrapperstream : public zqostream {
 public:
  // Window armed, end flag clear; then Attach with the sink.
  explicit zqowrapperstream(zqostream* sink = nullptr, bool owns = false);
  zqowrapperstream(const zqowrapperstream&) = delete;
  zqowrapperstream& operator=(const zqowrapperstream&) = delete;
  // Detach. Bytes still in the window are not written: Close writes them.
  ~zqowrapperstream() override;

  // Flush, then the sink's Seek; the position follows when that succeeds.
  bool Reposition(int64_t offset) override;
  int64_t Size() override;
  // Detach.
  void DoClose() override;
  // Writes the window to the sink and flushes the sink; true whenever there
  // is a sink (the sink's results are not looked at).
  bool Flush() override;

  virtual void OnDetach();
  virtual bool OnAttach(zqostream* sink);

  // As zqiwrapperstream::Attach; a good new sink arms the window.
  bool Attach(zqostream* sink, bool owns);
  // Flushes the sink (not this window), deletes it when owned and leaves the
  // stream closed.
  void Detach();

  zqostream* GetSink() const { return m_sink; }
  bool OwnsSink() const { return m_ownsSink; }

 private:
  zqostream* m_sink = nullptr;
  bool m_ownsSink = false;
};

}  // namespace ZQPlatform
