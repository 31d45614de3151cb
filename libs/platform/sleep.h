#pragma once
// Sleeping the calling thread for a number of milliseconds.

namespace ZQPlatform {

// Suspends the calling thread for at least `milliseconds` ms (0 yields the
// rest of the time slice). Interrupted sleeps are resumed for the remainder.
void ZQSleep(unsigned milliseconds);

}  // namespace ZQPlatform
