// Reports through the process-wide error handler as the first argument says,
// so that tests can check exit codes and the exact bytes on standard error
// and standard output, including text left unflushed in zqstdout when a
// fatal message ends the process.

#include <cstring>
#include <string>

#include "platform/standard_streams.h"
#include "system/error_handler.h"

using ZQPlatform::zqstdout;
using ZQSystem::ZQGlobalErrorHandler;

namespace {

// An ordinary static object: its constructor runs after the handler and the
// standard streams exist, and its destructor before they go away.
struct EarlyReporter {
  EarlyReporter() { ZQGlobalErrorHandler.Info("start-up"); }
};
EarlyReporter g_early;

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  // Left in zqstdout's buffer: must still arrive when the process ends.
  zqstdout << "pending";
  auto& h = ZQGlobalErrorHandler;
  if (mode == "warning") {
    h.Warning("%d", 3);
    zqstdout << " counts " << h.GetCount(4) << " " << h.GetCount(0);
    return 0;
  }
  if (mode == "fatal") h.Fatal("boom %s", "now");
  if (mode == "fatal-string") h.Fatal(std::string("as string"));
  if (mode == "error") h.Error("x");
  if (mode == "usage") h.Usage("tool [mode]");
  if (mode == "halt") h.Msg(8, "never shown");
  if (mode == "unknown") h.Msg(9, "nine");
  if (mode == "silent-fatal") {
    h.SetLevel(7);
    h.Fatal("not shown");
  }
  if (mode == "error-not-fatal") {
    h.SetErrorsFatal(false);
    h.Error("x");
    zqstdout << " returned " << h.GetCount(4) << " " << h.GetCount(5);
    return 0;
  }
  if (mode == "error-above-threshold") {
    h.SetLevel(6);
    h.Error("x");
    zqstdout << " returned " << h.GetCount(4) << " " << h.GetCount(5);
    return 0;
  }
  zqstdout << " fell through";
  return 2;
}
