#pragma once
// A mutex with a condition (wait, wake one, wake all) for the hand-over of
// work between threads.
//
// Wait and Broadcast are called holding the monitor's mutex (Lock); Signal
// may be called with or without it. Wait returns only when woken by Signal
// or Broadcast (never spuriously), holding the mutex again. Signal wakes the
// longest-waiting thread; Signal and Broadcast without waiters do nothing.

#include <memory>

namespace ZQPlatform {

class ZQMonitor {
 public:
  ZQMonitor();
  ~ZQMonitor();

  ZQMonitor(const ZQMonitor&) = delete;
  ZQMonitor& operator=(const ZQMonitor&) = delete;

  void Lock();
  void Unlock();
  void Wait();
  void Signal();
  void Broadcast();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ZQPlatform
