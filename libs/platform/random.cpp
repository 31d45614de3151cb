#include "platform/random.h"

namespace ZQPlatform {

namespace {

// One step of the linear congruential generator, modulo 2^32.
inline uint32_t Step(uint32_t x) { return x * 1103515245u + 12345u; }

}  // namespace

ZQRandom::ZQRandom(bool seedFromClock)
    : seed_(seedFromClock ? static_cast<uint32_t>(static_cast<uint64_t>(time(nullptr))) : 0u) {}

time_t ZQRandom::ReseedFromTime() {
  const time_t now = time(nullptr);
  seed_ = static_cast<uint32_t>(static_cast<uint64_t>(now));
  return now;
}

// Three generator steps give 11 + 10 + 10 bits of the upper halves.
int ZQRandom::Next() {
  uint32_t x = Step(seed_);
  uint32_t r = (x >> 16) % 2048;
  x = Step(x);
  r = (r << 10) ^ ((x >> 16) % 1024);
  x = Step(x);
  r = (r << 10) ^ ((x >> 16) % 1024);
  seed_ = x;
  return static_cast<int>(r);
}

double ZQRandom::NextDouble() { return Next() * (1.0 / 2147483648.0); }

}  // namespace ZQPlatform
