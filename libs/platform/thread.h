#pragma once
// The toolkit's thread: derived classes supply Run, Start runs it on a new
// operating-system thread, Join waits for it and hands back its result.
//
// A thread object must outlive its thread. The destructor never waits: a
// thread that was started and never joined is detached, so destroying a
// joined, never-started or finished-but-unjoined object is harmless.

#include <cstdint>

#include <pthread.h>

namespace ZQPlatform {

// The handle of a started thread; 0 when the thread could not be started.
using ZQThreadHandle = uintptr_t;

class ZQThread {
 public:
  ZQThread() = default;
  virtual ~ZQThread();

  ZQThread(const ZQThread&) = delete;
  ZQThread& operator=(const ZQThread&) = delete;

  // Runs on the new thread; its result is stored and returned by Join.
  virtual int32_t Run(int32_t argument) = 0;

  // Stores the argument and starts the thread. On failure writes
  // "Can not start ZQThread: <reason>" to standard error and returns 0; Run
  // is then never called.
  ZQThreadHandle Start(int32_t argument);

  // Waits for the started thread and returns the result field. When there
  // is no thread to wait for, or the wait fails, writes "Could not wait for
  // the ZQThread: <reason>" to standard error and still returns the result.
  int32_t Join();

  int32_t GetArgument() const { return argument_; }
  void SetArgument(int32_t value) { argument_ = value; }
  int32_t GetResult() const { return result_; }
  void SetResult(int32_t value) { result_ = value; }

 private:
  static void* StartRoutine(void* self);

  pthread_t thread_{};
  bool joinable_ = false;  // started and neither joined nor detached
  int32_t argument_ = 0;
  int32_t result_ = 0;
};

}  // namespace ZQPlatform
