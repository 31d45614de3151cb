/*
 * Implements the message sink in three layers: the base keeps the fatal flag, the threshold and
 * the per-level counters in relaxed atomics, the stream implementation writes, counts and exits,
 * and ZQErrorHandler puts a mutex around calls into its implementation. A formatted message goes
 * VMsg (mute check, formatting into a stack buffer), then Deliver (lock), then the
 * implementation's Msg. The handler either owns its implementation, which it then copies on copy
 * and deletes when it replaces it or is destroyed, or borrows it and shares the pointer. A static
 * flag hooks platform warnings into the global handler while statics are built.
 */
#include "system/error_handler.h"

#include <cstdio>
#include <cstdlib>

#include "platform/init_order.h"
#include "platform/warning_hook.h"
#include "platform/standard_streams.h"
#include "platform/stream.h"
#include "system/muted_messages.h"

namespace ZQSystem {

using ZQPlatform::ZQEndLine;
using ZQPlatform::ZQMutexLock;
using ZQPlatform::zqostream;

// ---- ZQErrorHandlerImplBase ------------------------------------------------

ZQErrorHandlerImplBase::ZQErrorHandlerImplBase(const ZQErrorHandlerImplBase& other)
    : m_errorsFatal(other.m_errorsFatal.load(std::memory_order_relaxed)),
      m_level(other.m_level.load(std::memory_order_relaxed)) {
  // Copies all nine counters, level 0 included, unlike the settings constructor below.
  for (unsigned i = 0; i < kCountedLevels; ++i)
    m_counts[i].store(other.m_counts[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
}

ZQErrorHandlerImplBase::~ZQErrorHandlerImplBase() = default;

void ZQErrorHandlerImplBase::SetErrorsFatal(bool fatal) {
  m_errorsFatal.store(fatal, std::memory_order_relaxed);
}

bool ZQErrorHandlerImplBase::GetErrorsFatal() const {
  return m_errorsFatal.load(std::memory_order_relaxed);
}

void ZQErrorHandlerImplBase::SetLevel(unsigned threshold) {
  m_level.store(threshold, std::memory_order_relaxed);
}

unsigned ZQErrorHandlerImplBase::GetLevel() const { return m_level.load(std::memory_order_relaxed); }

void ZQErrorHandlerImplBase::IncrementCount(unsigned level) {
  if (level < kCountedLevels) m_counts[level].fetch_add(1, std::memory_order_relaxed);
}

void ZQErrorHandlerImplBase::ClearCounts() {
  // Counter 0 is left as it is; GetCount never reads it, because level 0 answers the sum.
  for (unsigned level = 1; level < kCountedLevels; ++level)
    m_counts[level].store(0, std::memory_order_relaxed);
}

unsigned ZQErrorHandlerImplBase::GetCount(unsigned level) const {
  if (level >= kCountedLevels) return 0;
  if (level != 0) return m_counts[level].load(std::memory_order_relaxed);
  // With 2 warnings and 1 error counted, GetCount(0) is 3; a level of 9 or more gives 0.
  unsigned sum = 0;
  for (unsigned i = 1; i < kCountedLevels; ++i) sum += m_counts[i].load(std::memory_order_relaxed);
  return sum;
}

// ---- ZQErrorHandlerStreamImpl ----------------------------------------------

ZQErrorHandlerStreamImpl::ZQErrorHandlerStreamImpl() : m_stream(&ZQPlatform::zqstderr) {}

ZQErrorHandlerStreamImpl::ZQErrorHandlerStreamImpl(zqostream& stream) : m_stream(&stream) {}

ZQErrorHandlerStreamImpl::ZQErrorHandlerStreamImpl(zqostream& stream,
                                                   const ZQErrorHandlerImplBase& settings)
    : m_stream(&stream) {
  // Reads through the virtual getters, so any implementation can supply the settings.
  m_errorsFatal.store(settings.GetErrorsFatal(), std::memory_order_relaxed);
  m_level.store(settings.GetLevel(), std::memory_order_relaxed);
  for (unsigned level = 1; level < kCountedLevels; ++level)
    m_counts[level].store(settings.GetCount(level), std::memory_order_relaxed);
}

ZQErrorHandlerStreamImpl::~ZQErrorHandlerStreamImpl() = default;

void ZQErrorHandlerStreamImpl::Msg(unsigned level, const std::string& text) {
  // The threshold gates only the output; counting and the exit below run for every level. At the
  // default threshold 2 a Debug message is counted but not written.
  if (level >= GetLevel()) {
    zqostream& out = *m_stream;
    switch (level) {
      case ZQErrorLevel::Debug:
        out << "Debug: " << text << ZQEndLine;
        break;
      case ZQErrorLevel::Verbose:
      case ZQErrorLevel::Info:
        out << text << ZQEndLine;
        break;
      case ZQErrorLevel::Warning:
        out << "Warning: " << text << ZQEndLine;
        break;
      case ZQErrorLevel::Error:
        // Handed on directly: the caller already holds the handler's lock.
        Msg(GetErrorsFatal() ? ZQErrorLevel::Fatal : ZQErrorLevel::Warning, text);
        break;
      case ZQErrorLevel::Fatal:
        out << "Fatal: " << text << ZQEndLine;
        break;
      case ZQErrorLevel::Usage:
        out << "Usage: " << text << ZQEndLine;
        break;
      case ZQErrorLevel::Halt:
        break;
      default:
        out << "Unknown Error Level(" << level << "): " << text << ZQEndLine;
        break;
    }
  }
  IncrementCount(level);
  // exit (not _exit): the exit handlers flush the standard streams.
  if (level >= ZQErrorLevel::Fatal) std::exit(1);
}

ZQErrorHandlerImplBase* ZQErrorHandlerStreamImpl::CreateCopy() const {
  return new ZQErrorHandlerStreamImpl(*this);
}

// ---- ZQErrorHandler ----------------------------------------------------------

ZQErrorHandler::ZQErrorHandler() : m_impl(new ZQErrorHandlerStreamImpl()), m_owns(true) {}

// A borrowed implementation is shared, so both handlers then write through the same object under
// different locks.
ZQErrorHandler::ZQErrorHandler(const ZQErrorHandler& other)
    : m_impl(other.m_owns ? other.m_impl->CreateCopy() : other.m_impl), m_owns(other.m_owns) {}

ZQErrorHandler& ZQErrorHandler::operator=(const ZQErrorHandler& other) {
  if (this == &other) return *this;
  ZQMutexLock lock(m_mutex);
  // Copy first, so that a failing copy leaves this handler as it was.
  ZQErrorHandlerImplBase* impl = other.m_owns ? other.m_impl->CreateCopy() : other.m_impl;
  // The inequality keeps an implementation alive when the other handler borrows the very object
  // this one owns.
  if (m_owns && m_impl != impl) delete m_impl;
  m_impl = impl;
  m_owns = other.m_owns;
  return *this;
}

ZQErrorHandler::~ZQErrorHandler() {
  if (m_owns) delete m_impl;
}

void ZQErrorHandler::SetImpl(ZQErrorHandlerImplBase* impl, bool owns) {
  // Skips the lock when nothing changes; the same pointer with only the ownership flipped just
  // updates the flag.
  if (impl == m_impl && owns == m_owns) return;
  ZQMutexLock lock(m_mutex);
  if (m_owns && m_impl != impl) delete m_impl;
  m_impl = impl;
  m_owns = owns;
}

// The new implementation is built from the current one before SetImpl deletes it, so the settings
// are taken while the old object still exists.
void ZQErrorHandler::SetOutputStream(zqostream& stream) {
  // The settings are read without the lock, as the other forwarding calls do.
  SetImpl(new ZQErrorHandlerStreamImpl(stream, *m_impl), true);
}

void ZQErrorHandler::Deliver(unsigned level, const char* text) {
  // The copy is made before locking, keeping the allocation outside the critical section.
  std::string message(text);
  ZQMutexLock lock(m_mutex);
  m_impl->Msg(level, message);
}

void ZQErrorHandler::VMsg(unsigned level, const char* format, va_list args) {
  // Checking the mute first spares the formatting work.
  if (ZQMessageMutedOnThisThread(level)) return;
  // Formatted before the lock is taken; a failed formatting gives "".
  char buffer[kFormatBufferSize];
  buffer[0] = '\0';
  // vsnprintf cuts long texts and ends them with a NUL: a 9000-byte result keeps its first 8191
  // bytes.
  if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = '\0';
  Deliver(level, buffer);
}

void ZQErrorHandler::Msg(unsigned level, const std::string& text) {
  if (ZQMessageMutedOnThisThread(level)) return;
  ZQMutexLock lock(m_mutex);
  m_impl->Msg(level, text);
}

void ZQErrorHandler::Msg(unsigned level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The list is read once by VMsg and ended here by the function that started it.
  VMsg(level, format, args);
  va_end(args);
}

#define ZQ_ERROR_HANDLER_LEVEL(Name)                            \
  void ZQErrorHandler::Name(const std::string& text) {          \
    Msg(ZQErrorLevel::Name, text);                              \
  }                                                             \
  void ZQErrorHandler::Name(const char* format, ...) {          \
    va_list args;                                               \
    va_start(args, format);                                     \
    VMsg(ZQErrorLevel::Name, format, args);                     \
    va_end(args);                                               \
  }

// Each line gives a level both a std::string and a printf-style form; Halt has neither and is
// reached through Msg.
ZQ_ERROR_HANDLER_LEVEL(Debug)
ZQ_ERROR_HANDLER_LEVEL(Verbose)
ZQ_ERROR_HANDLER_LEVEL(Info)
ZQ_ERROR_HANDLER_LEVEL(Warning)
ZQ_ERROR_HANDLER_LEVEL(Error)
ZQ_ERROR_HANDLER_LEVEL(Fatal)
ZQ_ERROR_HANDLER_LEVEL(Usage)

#undef ZQ_ERROR_HANDLER_LEVEL

// Built in the start-up order after the host byte-order flag and before the
// tag registry and the standard streams; it only stores zqstderr's address,
// which is bound before any code runs.
ZQErrorHandler ZQGlobalErrorHandler __attribute__((init_priority(VK_INIT_ERROR_HANDLER)));

namespace {

// Warnings of the platform layer go through the process-wide handler as soon
// as it is linked in, so thresholds and counters apply to them too.
void ForwardPlatformWarning(const char* text) {
  // A null pointer becomes an empty message rather than being passed to std::string.
  ZQGlobalErrorHandler.Warning(std::string(text ? text : ""));
}

// The comma expression runs the registration while statics are built; the bool exists only to
// carry it. It is an ordinary static, built after the prioritized global handler.
const bool kPlatformWarningsForwarded =
    (ZQPlatform::ZQSetWarningFunction(&ForwardPlatformWarning), true);

}  // namespace

}  // namespace ZQSystem
