#include "platform/zqonce.h"

#include <gtest/gtest.h>

#include <string>

// The chief header alone is enough to use the layer: a memory stream
// written and read back, and a string conversion.
TEST(PlatformChiefHeader, IsSelfContained) {
  ZQPlatform::zqosstream out;
  out << 42 << ' ' << "x";
  out.Flush();
  ZQPlatform::zqisstream in;
  const std::string text = out.GetString();
  ASSERT_TRUE(in.OpenBuffer(text.data(), static_cast<uint32_t>(text.size()), false));
  int value = 0;
  in >> value;
  EXPECT_EQ(value, 42);
  int32_t parsed = 0;
  EXPECT_TRUE(ZQPlatform::ZQStringToInt("17", parsed));
  EXPECT_EQ(parsed, 17);
}
