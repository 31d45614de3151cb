#include "platform/monitor.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ZQPlatform {

// The monitor's mutex is what callers lock. The waiter bookkeeping has a
// guard of its own (as Signal may come without the monitor's mutex held):
// every waiter draws a ticket in arrival order, and a waiter returns once
// its ticket is below the release mark. Signal raises the mark by one when
// someone waits, Broadcast raises it to the next ticket; so no wake-up is
// lost between releasing the mutex and sleeping, none is stolen by a later
// waiter, and none happens without a Signal or Broadcast.
struct ZQMonitor::Impl {
  std::mutex mutex;
  std::mutex guard;
  std::condition_variable wake;
  uint64_t nextTicket = 0;
  uint64_t released = 0;
};

ZQMonitor::ZQMonitor() : impl_(std::make_unique<Impl>()) {}

ZQMonitor::~ZQMonitor() = default;

void ZQMonitor::Lock() { impl_->mutex.lock(); }

void ZQMonitor::Unlock() { impl_->mutex.unlock(); }

void ZQMonitor::Wait() {
  Impl& m = *impl_;
  {
    std::unique_lock<std::mutex> guard(m.guard);
    const uint64_t ticket = m.nextTicket++;
    // The guard is held from here until the sleep starts, so a Signal given
    // after the mutex is released cannot slip in before it.
    m.mutex.unlock();
    m.wake.wait(guard, [&] { return ticket < m.released; });
  }
  m.mutex.lock();
}

void ZQMonitor::Signal() {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> guard(m.guard);
  if (m.released < m.nextTicket) {
    ++m.released;
    m.wake.notify_all();
  }
}

void ZQMonitor::Broadcast() {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> guard(m.guard);
  if (m.released < m.nextTicket) {
    m.released = m.nextTicket;
    m.wake.notify_all();
  }
}

}  // namespace ZQPlatform
