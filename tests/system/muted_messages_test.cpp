#include "system/muted_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/memory_stream.h"
#include "system/error_handler.h"

using namespace ZQSystem;

// While muted, the thread's messages below Error are neither written nor
// counted; errors still are, and so are other threads' messages. Muting
// nests and ends with the last object.
TEST(MutedMessages, DropOnlyThisThreadsMessagesBelowErrors) {
  ZQPlatform::zqosstream out;
  ZQErrorHandler handler;
  handler.SetOutputStream(out);
  handler.SetErrorsFatal(false);
  handler.SetLevel(1);
  {
    ZQMutedMessages muted;
    handler.Warning("%s", "formatted");
    handler.Warning(std::string("text"));
    handler.Info("info");
    handler.Debug("debug");
    {
      ZQMutedMessages again;
      handler.Verbose("verbose");
    }
    handler.Warning("still muted");
    handler.Error("an error");
    std::thread other([&handler] { handler.Warning("from another thread"); });
    other.join();
  }
  handler.Warning("after");
  EXPECT_EQ(out.GetString(), "Warning: an error\nWarning: from another thread\nWarning: after\n");
  // The error, handed on as a warning, counts at both levels.
  EXPECT_EQ(handler.GetCount(ZQErrorLevel::Warning), 3u);
  EXPECT_EQ(handler.GetCount(ZQErrorLevel::Error), 1u);
  EXPECT_EQ(handler.GetCount(0), 4u);
}
