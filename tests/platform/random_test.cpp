/*
 * Tests ZQRandom. Constructing with false gives the same starting sequence as SetSeed(0), and
 * equal seeds give equal non-negative sequences. NextDouble divides Next by 2^31, so its values
 * lie in [0, 1). ReseedFromTime seeds from the current time and returns that seed.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace ZQPlatform;

namespace {

TEST(Random, FixedSeedGivesTheKnownSequence) {
  ZQRandom r(false);
  EXPECT_EQ(r.Next(), 1012484);
  EXPECT_EQ(r.Next(), 1716955679);
  EXPECT_EQ(r.Next(), 1792309082);
  ZQRandom d(false);
  // 2147483648 is 2^31, the divisor NextDouble applies to Next's value.
  EXPECT_EQ(d.NextDouble(), 1012484 / 2147483648.0);
  EXPECT_EQ(d.NextDouble(), 1716955679 / 2147483648.0);
}

TEST(Random, SeedDeterminesTheSequence) {
  ZQRandom a(true), b(false);
  a.SetSeed(12345);
  b.SetSeed(12345);
  for (int i = 0; i < 100; ++i) {
    const int x = a.Next();
    ASSERT_EQ(x, b.Next());
    ASSERT_GE(x, 0);
  }
  a.SetSeed(0);
  EXPECT_EQ(a.Next(), 1012484);
  for (int i = 0; i < 10000; ++i) {
    const double v = a.NextDouble();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST(Random, ReseedFromTimeUsesTheClock) {
  ZQRandom a(false), b(false);
  const time_t before = time(nullptr);
  const time_t t = a.ReseedFromTime();
  EXPECT_GE(t, before);
  EXPECT_LE(t, time(nullptr));
  // Seeding b with the returned time reproduces a's next value.
  b.SetSeed(static_cast<uint32_t>(t));
  EXPECT_EQ(a.Next(), b.Next());
}

}  // namespace
