/*
 * Writes progress dots to standard error and keeps the deprecated thread-safe switch, which
 * forwards to the memory-pool mode.
 */
#include "system/progress_dots.h"

#include "platform/standard_streams.h"
#include "system/error_handler.h"
#include "system/object_cache.h"

namespace ZQSystem {
namespace {
// Read only by ZQGetThreadSafe; stays true until ZQSetThreadSafe stores false.
bool gThreadSafe = true;
}  // namespace

ZQProgressDots::ZQProgressDots(unsigned itemsPerLine, unsigned itemsPerDot, const char* name)
    : itemsPerLine_(itemsPerLine),
      itemsPerDot_(itemsPerDot),
      name_(name ? name : ""),
      disabled_(itemsPerLine == 0 || itemsPerDot == 0) {}

void ZQProgressDots::Update(unsigned n) {
  // Counted before the disabled check so that Total still reports every item.
  total_ += n;
  if (disabled_) return;
  pending_ += n;
  ZQPlatform::zqofstream& err = ZQPlatform::zqstderr;
  // One call can complete several dots: with itemsPerDot 10, pending 3 and n 25, pending becomes
  // 28, two dots are written and 8 remain.
  while (pending_ >= itemsPerDot_) {
    pending_ -= itemsPerDot_;
    err << '.';
    err.Flush();
    lineCount_ += itemsPerDot_;
    if (lineCount_ >= itemsPerLine_) {
      // The line shows whole lines of items, not the items its dots covered.
      lineTotal_ += itemsPerLine_;
      // The reset drops any overshoot: with 20 items per dot and 50 per line, the third dot
      // reaches 60, and the extra 10 are not carried into the next line.
      lineCount_ = 0;
      err << ' ' << lineTotal_ << ' ' << name_ << " processed." << ZQPlatform::ZQEndLine;
    }
  }
}

void ZQProgressDots::Total() {
  ZQPlatform::zqstderr << "\nTotal: " << total_ << ' ' << name_ << " processed." << ZQPlatform::ZQEndLine;
}

void ZQSetThreadSafe(bool flag) {
  gThreadSafe = flag;
  ZQGlobalErrorHandler.Warning("ZQSetThreadSafe(%s) is deprecated as of ROVeza 1.7.0", flag ? "true" : "false");
  if (flag) {
    ZQGlobalErrorHandler.Warning("Use ZQSetMemPoolMode(ZQMemPoolMode::Default) instead");
    // ZQSetMemPoolMode is fatal on a second call, so this works only while the mode has not yet
    // been set.
    ZQSetMemPoolMode(ZQMemPoolMode::Default);
  } else {
    ZQGlobalErrorHandler.Warning(
        "Use ZQSetMemPoolMode(ZQMemPoolMode::SingleThreaded|ZQMemPoolMode::UnboundedCache) instead");
    ZQSetMemPoolMode(ZQMemPoolMode::SingleThreaded | ZQMemPoolMode::UnboundedCache);
  }
}

bool ZQGetThreadSafe() {
  ZQGlobalErrorHandler.Warning("ZQGetThreadSafe() is deprecated as of ROVeza 1.7.0");
  ZQGlobalErrorHandler.Warning("Use ZQGetMemPoolMode() instead");
  return gThreadSafe;
}

}  // namespace ZQSystem
