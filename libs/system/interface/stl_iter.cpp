#include "system/interface/stl_iter.h"

#include <cstdlib>

#include "system/error_handler.h"

namespace ZQSystem {
namespace detail {

void ReportStaleIterator() {
  ZQGlobalErrorHandler.Fatal("Iterator used after its list changed");
  std::abort();  // not reached: a fatal message ends the process
}

}  // namespace detail
}  // namespace ZQSystem
