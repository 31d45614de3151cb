#include "platform/thread.h"

#include <cerrno>
#include <cstdio>
#include <type_traits>

namespace ZQPlatform {

static_assert(std::is_integral_v<pthread_t> || std::is_pointer_v<pthread_t>,
              "thread handles are passed on as integers");

ZQThread::~ZQThread() {
  // Never waits; releases the system's record of the thread once it ends.
  if (joinable_) pthread_detach(thread_);
}

void* ZQThread::StartRoutine(void* self) {
  ZQThread* thread = static_cast<ZQThread*>(self);
  thread->result_ = thread->Run(thread->argument_);
  return nullptr;
}

ZQThreadHandle ZQThread::Start(int32_t argument) {
  argument_ = argument;
  // A previous thread that was never joined keeps running on its own.
  if (joinable_) {
    pthread_detach(thread_);
    joinable_ = false;
  }
  pthread_t thread;
  const int rc = pthread_create(&thread, nullptr, &ZQThread::StartRoutine, this);
  if (rc != 0) {
    errno = rc;
    perror("Can not start ZQThread");
    return 0;
  }
  thread_ = thread;
  joinable_ = true;
  return (ZQThreadHandle)thread;
}

int32_t ZQThread::Join() {
  int rc = ESRCH;
  if (joinable_) {
    rc = pthread_join(thread_, nullptr);
    if (rc == 0) joinable_ = false;
  }
  if (rc != 0) {
    errno = rc;
    perror("Could not wait for the ZQThread");
  }
  return result_;
}

}  // namespace ZQPlatform
