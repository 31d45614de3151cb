#pragma once
// The process-wide message sink.
//
// Every message the system reports to a user goes through
// ZQGlobalErrorHandler: the front end formats the text, takes its lock and
// hands text and level to an exchangeable implementation. The stream
// implementation writes prefix, text and a line feed to an output stream
// (standard error by default), counts messages per level, suppresses those
// below a threshold and ends the process (exit code 1) for levels 6 and up.
//
// Levels: 1 Debug "Debug: ", 2 Verbose and 3 Info without prefix, 4 Warning
// "Warning: ", 5 Error (handed on as Fatal while errors are fatal, else as
// Warning), 6 Fatal "Fatal: ", 7 Usage "Usage: ", 8 Halt (writes nothing);
// 0 and 9 or more "Unknown Error Level(<n>): ". Levels 6 and up end the
// process even when below the threshold. Nothing running at exit may report
// through the handler: a fatal message ends the process with the lock held.
//
// Outside text (titles, file names, values) goes in as a "%s" argument or
// through the std::string forms, never as the format.

#include <atomic>
#include <cstdarg>
#include <string>

#include "platform/mutex.h"

namespace ZQPlatform {
class zqostream;
}

namespace ZQSystem {

namespace ZQErrorLevel {
enum : unsigned {
  Debug = 1,
  Verbose = 2,
  Info = 3,
  Warning = 4,
  Error = 5,
  Fatal = 6,
  Usage = 7,
  Halt = 8,
};
}  // namespace ZQErrorLevel

// Settings and counters shared by every implementation. The counters exist
// for levels 0 to 8; other levels are neither counted nor reported.
class ZQErrorHandlerImplBase {
 public:
  static constexpr unsigned kCountedLevels = 9;

  ZQErrorHandlerImplBase() = default;
  virtual ~ZQErrorHandlerImplBase();

  virtual void SetErrorsFatal(bool fatal);
  virtual bool GetErrorsFatal() const;
  virtual void SetLevel(unsigned threshold);
  virtual unsigned GetLevel() const;
  virtual void IncrementCount(unsigned level);
  // Clears the counters of levels 1 to 8 (not level 0).
  virtual void ClearCounts();
  // Level 0: the sum of levels 1 to 8; 1 to 8: that level's count.
  virtual unsigned GetCount(unsigned level) const;
  // Delivers one message.
  virtual void Msg(unsigned level, const std::string& text) = 0;
  // A heap copy with the same settings and counters.
  virtual ZQErrorHandlerImplBase* CreateCopy() const = 0;

 protected:
  ZQErrorHandlerImplBase(const ZQErrorHandlerImplBase& other);
  ZQErrorHandlerImplBase& operator=(const ZQErrorHandlerImplBase&) = delete;

  // Read and changed without the handler's lock, hence atomic (relaxed).
  std::atomic<bool> m_errorsFatal{true};
  std::atomic<unsigned> m_level{2};
  std::atomic<unsigned> m_counts[kCountedLevels] = {};
};

// Writes messages to a borrowed output stream (never closed or owned).
class ZQErrorHandlerStreamImpl : public ZQErrorHandlerImplBase {
 public:
  // On zqstderr; errors fatal, threshold 2, counters 0.
  ZQErrorHandlerStreamImpl();
  explicit ZQErrorHandlerStreamImpl(ZQPlatform::zqostream& stream);
  // On `stream`, carrying over `settings`' flag, threshold and counters of
  // levels 1 to 8 (the level-0 counter starts at 0).
  ZQErrorHandlerStreamImpl(ZQPlatform::zqostream& stream, const ZQErrorHandlerImplBase& settings);
  ~ZQErrorHandlerStreamImpl() override;

  void Msg(unsigned level, const std::string& text) override;
  ZQErrorHandlerImplBase* CreateCopy() const override;

  ZQPlatform::zqostream* GetStream() const { return m_stream; }

 private:
  ZQErrorHandlerStreamImpl(const ZQErrorHandlerStreamImpl& other) = default;

  ZQPlatform::zqostream* m_stream;
};

class ZQErrorHandler {
 public:
  // A stream implementation on zqstderr, owned.
  ZQErrorHandler();
  // A new lock; an owned implementation is copied, a borrowed one shared.
  ZQErrorHandler(const ZQErrorHandler& other);
  ZQErrorHandler& operator=(const ZQErrorHandler& other);
  ~ZQErrorHandler();

  // Installs an implementation; the old one is deleted when it was owned
  // (never when it is the one installed again).
  void SetImpl(ZQErrorHandlerImplBase* impl, bool owns);
  ZQErrorHandlerImplBase* GetImpl() const { return m_impl; }
  // Writes to `stream` from now on, keeping the flag, the threshold and the
  // counters of levels 1 to 8.
  void SetOutputStream(ZQPlatform::zqostream& stream);

  void SetErrorsFatal(bool fatal) { m_impl->SetErrorsFatal(fatal); }
  bool GetErrorsFatal() const { return m_impl->GetErrorsFatal(); }
  void SetLevel(unsigned threshold) { m_impl->SetLevel(threshold); }
  unsigned GetLevel() const { return m_impl->GetLevel(); }
  void Clear() { m_impl->ClearCounts(); }
  unsigned GetCount(unsigned level) const { return m_impl->GetCount(level); }

  void Debug(const std::string& text);
  void Debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Verbose(const std::string& text);
  void Verbose(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Info(const std::string& text);
  void Info(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Warning(const std::string& text);
  void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Returns only while errors are not fatal or the threshold is above 5.
  void Error(const std::string& text);
  void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // End the process with exit code 1.
  void Fatal(const std::string& text);
  void Fatal(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Usage(const std::string& text);
  void Usage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Msg(unsigned level, const std::string& text);
  void Msg(unsigned level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // The formatted form for callers with their own variable arguments.
  void VMsg(unsigned level, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

  // Longest formatted text, in bytes including the terminating NUL; longer
  // texts are cut to one byte less.
  static constexpr unsigned kFormatBufferSize = 8192;

 private:
  void Deliver(unsigned level, const char* text);

  ZQErrorHandlerImplBase* m_impl;
  ZQPlatform::ZQMutex m_mutex;
  bool m_owns;
};

// The process-wide handler, built before every other static object except
// the host byte-order flag, and destroyed after them.
extern ZQErrorHandler ZQGlobalErrorHandler;

}  // namespace ZQSystem
