#include "system/object_cache.h"

#include <cstdlib>

#include "system/error_handler.h"

namespace ZQSystem {
namespace {

// Set once at the start of a program, before other threads exist.
unsigned gMemPoolMode = ZQMemPoolMode::Default;
bool gMemPoolModeSet = false;

}  // namespace

void ZQSetMemPoolMode(unsigned mode) {
  if (gMemPoolModeSet)
    ZQGlobalErrorHandler.Fatal("ZQSetMemPoolMode called twice! Should only be called once per program");
  gMemPoolMode = mode;
  gMemPoolModeSet = true;
}

unsigned ZQGetMemPoolMode() { return gMemPoolMode; }

namespace detail {

void ReportUnrecognizedPoolMode(unsigned mode) {
  ZQGlobalErrorHandler.Fatal("Unrecognized ZQMemPoolMode (%u)", mode);
  std::exit(1);  // not reached: a fatal message ends the process
}

}  // namespace detail
}  // namespace ZQSystem
