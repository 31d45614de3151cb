#pragma once
// A small pseudo-random generator with one 32-bit state word, seeded from the
// clock or fixed; its sequence is fully determined by the seed.

#include <cstdint>
#include <ctime>

namespace ZQPlatform {

class ZQRandom {
 public:
  // Seed from the low 32 bits of the current time, or 0.
  explicit ZQRandom(bool seedFromClock);

  void SetSeed(uint32_t seed) { seed_ = seed; }
  // Seed = the low 32 bits of the current time; returns that time.
  time_t ReseedFromTime();

  // Next value, 0 to 2147483647.
  int Next();
  // Next() times 2^-31, in [0, 1).
  double NextDouble();

 private:
  uint32_t seed_;
};

}  // namespace ZQPlatform
