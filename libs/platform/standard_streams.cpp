#include "platform/standard_streams.h"

#include "platform/init_order.h"

namespace ZQPlatform {

// Holds the three stream objects without ever running their destructors:
// code that runs late at exit (destructors of statics, exit hooks) may still
// write to them, and a destroyed stream would be undefined to use.
struct StandardStreamStorage {
  union In {
    zqifstream stream;
    constexpr In() : stream(zqstream::ConstantInit{}, 0) {}
    ~In() {}
  };
  union Out {
    zqofstream stream;
    constexpr explicit Out(int fd) : stream(zqstream::ConstantInit{}, fd) {}
    ~Out() {}
  };
  In in;
  Out out{1};
  Out err{2};
  constexpr StandardStreamStorage() = default;
  ~StandardStreamStorage() {}
};

namespace {
constinit StandardStreamStorage g_standard;
}  // namespace

constinit zqifstream& zqstdin = g_standard.in.stream;
constinit zqofstream& zqstdout = g_standard.out.stream;
constinit zqofstream& zqstderr = g_standard.err.stream;

void ZQFlushStandardStreams() {
  zqstderr.Flush();
  zqstdout.Flush();
}

namespace {

// Functions of the destructor list run after every exit hook registered with
// atexit, including the destructors of static objects and of once-made
// singletons: this is the last chance to deliver text written during exit.
__attribute__((destructor(VK_INIT_STANDARD_STREAMS))) void FlushStandardStreamsAtExit() {
  ZQFlushStandardStreams();
}

}  // namespace

}  // namespace ZQPlatform
