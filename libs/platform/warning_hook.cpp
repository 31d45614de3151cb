#include "platform/warning_hook.h"

#include <atomic>
#include <mutex>

#include "platform/standard_streams.h"

namespace ZQPlatform {

namespace {

// Writes the line to the process's standard error stream and flushes it,
// as the error handler does with its warnings.
void DefaultWarning(const char* text) {
  static std::mutex lock;  // the standard streams take no lock of their own
  std::lock_guard<std::mutex> guard(lock);
  zqstderr << "Warning: " << text << ZQEndLine;
}

std::atomic<ZQWarningFunction>& Installed() {
  static std::atomic<ZQWarningFunction> installed{&DefaultWarning};
  return installed;
}

}  // namespace

ZQWarningFunction ZQSetWarningFunction(ZQWarningFunction function) {
  ZQWarningFunction previous = Installed().exchange(function ? function : &DefaultWarning);
  return previous == &DefaultWarning ? nullptr : previous;
}

void ZQPlatformWarning(const char* text) { Installed().load()(text ? text : ""); }

}  // namespace ZQPlatform
