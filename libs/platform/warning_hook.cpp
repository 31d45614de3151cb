#include "platform/warning_hook.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>

#include <unistd.h>

namespace ZQPlatform {

namespace {

// Writes the whole line with as few writes as possible, so that lines of
// concurrent warnings do not interleave.
void DefaultWarning(const char* text) {
  std::string line = "Warning: ";
  line += text ? text : "";
  line += '\n';
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(2, p, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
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
