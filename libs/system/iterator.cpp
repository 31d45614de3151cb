#include "system/iterator.h"

#include <cstdlib>

#include "system/error_handler.h"

namespace ZQSystem {
namespace detail {

void ReportEmptyIterError() { ZQGlobalErrorHandler.Error("Dereferencing empty iterator"); }

void ReportEmptyDeref() {
  // An Error ends the process with the default settings. When errors are not
  // fatal there is still no element to refer to, so the process ends.
  ZQGlobalErrorHandler.Error("Dereferencing empty iterator");
  ZQGlobalErrorHandler.Fatal("Dereferencing empty iterator");
  std::abort();  // not reached: a fatal message ends the process
}

}  // namespace detail
}  // namespace ZQSystem
