/*
 * Tests check colours: the #rrggbb and #rrggbbaa text forms and how bad text is reported,
 * conversion from and to fractional channels, packing into one 32-bit number, and the byte form
 * written to streams and buffers and read back. ExpectRGBA compares all four channels at once, and
 * MessageCapture turns warnings into comparable text.
 */
#include "system/color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_stream.h"
#include "system/interface/message_capture.h"

using ZQSystem::ZQColor;

namespace {

void ExpectRGBA(const ZQColor& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.GetRed(), r);
  EXPECT_EQ(c.GetGreen(), g);
  EXPECT_EQ(c.GetBlue(), b);
  EXPECT_EQ(c.GetAlpha(), a);
}

TEST(ColorTest, TextForms) {
  const ZQColor white;
  ExpectRGBA(white, 255, 255, 255, 255);
  // Text without alpha has six hex digits; passing true adds the alpha pair.
  EXPECT_EQ(ZQColor(255, 0, 0).GetText(), "#ff0000");
  EXPECT_EQ(ZQColor(255, 0, 0).GetText(true), "#ff0000ff");
  EXPECT_EQ(ZQColor(1, 2, 3, 4).GetText(true), "#01020304");

  ZQColor c(1, 2, 3, 4);
  ExpectRGBA(c.SetText("#FF8000"), 255, 128, 0, 255);
  ExpectRGBA(c.SetText(std::string("#ff800080")), 255, 128, 0, 128);

  MessageCapture capture;  // errors are not fatal while capturing
  ZQColor bad(1, 2, 3, 4);
  bad.SetText("ff8000");
  EXPECT_EQ(capture.Take(), "Warning: ZQColor::SetText(const std::string &text) - Invalid paramater 'ff8000'\n");
  // Text without the leading # leaves all four channels unchanged, and so does text with a wrong
  // digit count.
  ExpectRGBA(bad, 1, 2, 3, 4);
  bad.SetText("#12345");
  EXPECT_NE(capture.Take(), "");
  ExpectRGBA(bad, 1, 2, 3, 4);
  // A pair that is no number: red, green and blue become 255.
  bad.SetText("#zz0000");
  EXPECT_EQ(capture.Take(), "Warning: ZQColor::SetText(const std::string &text) - Invalid paramater '#zz0000'\n");
  ExpectRGBA(bad, 255, 255, 255, 255);
  bad.SetText("#000000zz");
  ExpectRGBA(bad, 255, 255, 255, 0);
  capture.Take();
  bad.SetText("");
  EXPECT_EQ(capture.Take(), "Warning: ZQColor::SetText(const std::string &text) - Empty paramater\n");
}

TEST(ColorTest, EmptyTextIsFatalByDefault) {
  // With no capture active, the empty-text error ends the process with exit code 1.
  EXPECT_EXIT(ZQColor().SetText(""), testing::ExitedWithCode(1),
              "Fatal: ZQColor::SetText\\(const std::string &text\\) - Empty paramater");
}

TEST(ColorTest, FloatsAndPacking) {
  // Each channel is the fraction times 255, cut to an integer: 0.5 gives 127.5, kept as 127, and
  // 0.999 gives 254.745, kept as 254.
  ExpectRGBA(ZQSystem::ZQColorFromDouble(0.5, 1.0, 0.0), 127, 255, 0, 255);
  ExpectRGBA(ZQSystem::ZQColorFromDouble(0.999, 0.0, 0.0, 0.0), 254, 0, 0, 0);
  ExpectRGBA(ZQSystem::ZQColorFromDouble(2.0, 0.0, 0.0), 254, 0, 0, 255);  // 510 kept to 8 bits
  ZQColor c(9, 9, 9, 9);
  ZQSystem::ZQSetColor(c, 0.0, 0.0, 1.0);
  // ZQSetColor changes only red, green and blue; alpha keeps its 9.
  ExpectRGBA(c, 0, 0, 255, 9);
  float r, g, b, a;
  ZQSystem::ZQGetColor(ZQColor(255, 0, 255, 0), r, g, b, a);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(a, 0.0f);
  double rd, gd, bd;
  ZQSystem::ZQGetColor(ZQColor(255, 51, 0), rd, gd, bd);
  EXPECT_DOUBLE_EQ(rd, 1.0);
  EXPECT_DOUBLE_EQ(gd, 0.2);

  // Red sits in the lowest byte: 1 + 2*256 + 3*65536 + 4*16777216 = 67305985.
  EXPECT_EQ(ZQColor(1, 2, 3, 4).GetPacked(), 67305985u);
  EXPECT_EQ(ZQSystem::ZQPackRGBA(1, 2, 3, 4), 67305985u);
  ExpectRGBA(ZQColor(67305985u), 1, 2, 3, 4);
  unsigned char out[4];
  ZQSystem::ZQUnpackRGBA(67305985u, out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[3], 4);
}

TEST(ColorTest, ByteLists) {
  ZQPlatform::zqosstream out;
  EXPECT_EQ(ZQSystem::ZQWriteColor(out, ZQColor(1, 2, 3, 4)), 8u);
  const std::string bytes = out.GetString();
  // The stream form is a four-byte count, here 4 with its most significant byte first, followed by
  // the four channel bytes, 8 bytes in all.
  EXPECT_EQ(bytes, std::string("\0\0\0\4\1\2\3\4", 8));
  unsigned char packed[8];
  EXPECT_EQ(ZQSystem::ZQPackColor(packed, ZQColor(1, 2, 3, 4)), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(packed), 8), bytes);

  ZQColor c;
  EXPECT_EQ(ZQSystem::ZQUnpackColor(bytes.data(), c), 8u);
  ExpectRGBA(c, 1, 2, 3, 4);
  ZQPlatform::zqisstream in;
  in.OpenBuffer(bytes.data(), 8, false);
  ZQColor d;
  EXPECT_EQ(ZQSystem::ZQReadColor(in, d), 8u);
  EXPECT_EQ(d, c);

  MessageCapture capture;
  const std::string three("\0\0\0\3\7\7\7", 7);
  ZQColor kept(5, 6, 7, 8);
  EXPECT_EQ(ZQSystem::ZQUnpackColor(three.data(), kept, 7), 7u);
  EXPECT_EQ(capture.Take(), "Warning: Bad ZQColor in read.\n");
  // A count of 3 instead of 4 is refused with a warning, yet all 7 bytes are reported as read and
  // the colour is kept.
  ExpectRGBA(kept, 5, 6, 7, 8);

  // A count the data do not back: only the bytes there are read.
  const std::string huge("\xff\xff\xff\xff\1\2", 6);
  std::vector<unsigned char> v;
  EXPECT_EQ(ZQSystem::ZQUnpackByteVector(huge.data(), v, 6), 6u);
  // All 6 bytes are consumed, the count and the 2 data bytes that follow it.
  EXPECT_EQ(v, (std::vector<unsigned char>{1, 2}));
  ZQPlatform::zqisstream hin;
  hin.OpenBuffer(huge.data(), 6, false);
  EXPECT_EQ(ZQSystem::ZQReadColor(hin, kept), 6u);
  EXPECT_EQ(capture.Take(), "Warning: Bad ZQColor in read.\n");
  ExpectRGBA(kept, 5, 6, 7, 8);
  ZQPlatform::zqosstream vout;
  // An empty vector writes only its four zero count bytes.
  EXPECT_EQ(ZQSystem::ZQWriteByteVector(vout, {}), 4u);
  EXPECT_EQ(vout.GetString(), std::string(4, '\0'));
}

}  // namespace
