#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/stream_test_support.h"

namespace {

using VKTest::ChunkedInput;
using VKTest::RecordingOutput;
using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

std::ostream& OtherManipulator(std::ostream& out) { return out; }

std::vector<std::string> ReadAllLines(zqistream& in, uint32_t cap) {
  std::vector<std::string> lines;
  std::vector<char> buf(cap + 1, 'z');
  while (in.ReadLine(buf.data(), cap)) lines.emplace_back(buf.data());
  return lines;
}

TEST(ZQStreamTest, ReadLineEndsAtLfCrAndCrLfAlsoAcrossRefills) {
  struct Case {
    std::string data;
    size_t chunk;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"ab\r\ncd", 65536, {"ab", "cd"}},
      {"ab\r\ncd", 3, {"ab", "cd"}},  // CR ends the first window, LF starts the next
      {"a\rb\nc\r\rd\n", 65536, {"a", "b", "c", "", "d"}},
      {"\n\n", 1, {"", ""}},
      {"tab\there\x01\x7f\x80\xff!\n", 4, {"tab\there\x7f\x80\xff!"}},  // control bytes dropped
      {"last line without end", 5, {"last line without end"}},
      {"", 65536, {}},
  };
  for (const Case& c : cases) {
    ChunkedInput in(c.data, c.chunk);
    EXPECT_EQ(ReadAllLines(in, 100), c.lines) << c.data << " chunk " << c.chunk;
    EXPECT_TRUE(in.AtEnd());
  }
}

// A line that held a control byte other than tab, CR and LF is damaged: the
// line reader still returns its text, and keeps its bytes (control bytes
// and all, as far as the line was stored) as the first damaged line until
// it is taken. A SUB byte as the very last byte of the data is the
// end-of-file mark of old text files and no damage.
TEST(ZQStreamTest, ControlBytesDamageTheirLine) {
  struct Case {
    std::string data;
    size_t chunk;
    uint32_t cap;
    std::string line;     // what ReadLine returns
    std::string damaged;  // the first damaged line ("" for none)
  };
  const std::vector<Case> cases = {
      {"-0.269\x01"
       "3 1 2\n",
       65536, 100, "-0.2693 1 2",
       "-0.269\x01"
       "3 1 2"},
      {std::string("C \0 1\n", 6), 3, 100, "C  1", std::string("C \0 1", 5)},
      {"form\ffeed\vtab\n", 65536, 100, "formfeedtab", "form\ffeed\vtab"},
      {"\x1b[1m\n", 2, 100, "[1m", "\x1b[1m"},
      {"long\x02line", 65536, 5, "longl", "long\x02l"},  // as far as it was stored
      {"long line\x02\n", 65536, 5, "long ", ""},        // the rest is skipped unread
      {"tab\tdel\x7f high\xff\r\n", 65536, 100, "tab\tdel\x7f high\xff", ""},
      {"end\r\n\x1a", 65536, 100, "end", ""},
      {"end\x1a", 3, 100, "end", ""},
      {"end\x1a\n", 65536, 100, "end", "end\x1a"},  // not the last byte
  };
  for (const Case& c : cases) {
    ChunkedInput in(c.data, c.chunk);
    std::string line, damaged;
    ASSERT_TRUE(in.ReadLine(line, c.cap)) << c.data;
    while (in.ReadLine(damaged, 100)) EXPECT_EQ(damaged, "") << c.data;
    EXPECT_EQ(line, c.line);
    damaged = "none";
    EXPECT_EQ(in.TakeDamagedLine(&damaged), !c.damaged.empty()) << c.data;
    EXPECT_EQ(damaged, c.damaged.empty() ? "none" : c.damaged) << c.data;
    EXPECT_FALSE(in.TakeDamagedLine(nullptr));
  }
  // Only the first 16 control bytes of a line are kept.
  ChunkedInput many("a" + std::string(40, '\x01') + "b\n", 65536);
  std::string line;
  ASSERT_TRUE(many.ReadLine(line, 100));
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(std::string(many.LastLineBytes().begin(), many.LastLineBytes().end()),
            "a" + std::string(zqistream::kKeptControlBytes, '\x01') + "b");
}

// A line put back goes with its damage: it is no longer the damaged line of
// what was read, and is damaged again when it is read again.
TEST(ZQStreamTest, PushedBackLinesKeepTheirDamage) {
  ChunkedInput in(std::string("one\ntw\x01o\nthree\n"), 65536);
  std::string line, damaged;
  ASSERT_TRUE(in.ReadLine(line, 100));
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_TRUE(in.LastLineDamaged());
  in.PushBackLine(line);
  EXPECT_FALSE(in.TakeDamagedLine(nullptr));
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "two");
  EXPECT_TRUE(in.LastLineDamaged());
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_FALSE(in.LastLineDamaged());
  // A whole line put back after it leaves the damage where it was.
  in.PushBackLine(line);
  ASSERT_TRUE(in.TakeDamagedLine(&damaged));
  EXPECT_EQ(damaged, "tw\x01o");
  ASSERT_TRUE(in.ReadLine(line, 2));
  EXPECT_EQ(line, "t");
  EXPECT_FALSE(in.TakeDamagedLine(nullptr));
}

TEST(ZQStreamTest, ReadLineCutsLongLinesAndSkipsTheirRest) {
  for (size_t chunk : {size_t{2}, size_t{65536}}) {
    ChunkedInput in("abcdef\nxy\nabc\r\nz", chunk);
    EXPECT_EQ(ReadAllLines(in, 3), (std::vector<std::string>{"abc", "xy", "abc", "z"})) << chunk;
  }
  // The NUL goes right after the cap bytes: the buffer needs cap + 1 bytes.
  ChunkedInput in("abcdef", 65536);
  char buf[5] = {'x', 'x', 'x', 'x', 'x'};
  ASSERT_TRUE(in.ReadLine(buf, 3));
  EXPECT_EQ(std::string(buf, 5), std::string("abc\0x", 5));
  // Capacity 0 reads nothing and leaves the data.
  ChunkedInput zero("abc\n", 65536);
  EXPECT_FALSE(zero.ReadLine(buf, 0));
  std::string line;
  EXPECT_TRUE(zero.ReadLine(line, 10));
  EXPECT_EQ(line, "abc");
}

TEST(ZQStreamTest, PushedBackLineIsACopyReturnedFirst) {
  ChunkedInput in("next\n", 65536);
  {
    std::string temporary = "0123456789";
    in.PushBackLine(temporary.c_str());
    temporary.assign("overwritten");
  }
  char buf[6];
  ASSERT_TRUE(in.ReadLine(buf, 5));
  EXPECT_STREQ(buf, "0123");  // at most cap - 1 characters
  EXPECT_FALSE(in.HasPushedBackLine());
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "next");
  // An empty pushed-back line is a line too.
  in.PushBackLine("");
  ASSERT_TRUE(in.ReadLine(buf, 5));
  EXPECT_STREQ(buf, "");
  // A pushed-back line is returned even at the end of the data.
  in.PushBackLine(std::string("again"));
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "again");
  EXPECT_FALSE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "");
}

TEST(ZQStreamTest, StringReadLineKeepsAtMostCapBytes) {
  ChunkedInput in(std::string(70000, 'q') + "\nok", 4096);
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, 65536));
  EXPECT_EQ(line, std::string(65536, 'q'));
  ASSERT_TRUE(in.ReadLine(line, 65536));
  EXPECT_EQ(line, "ok");
}

TEST(ZQStreamTest, ReadWordStopsAtOneWhiteSpaceByte) {
  ChunkedInput in(
      "ab  cd\x01\x02"
      "e\tf\ng",
      3);
  std::vector<std::string> words;
  std::string word;
  while (in.ReadWord(word, 100)) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"ab", "", "cde", "f", "g"}));
  EXPECT_EQ(word, "");

  // A cut word skips the rest of its line.
  ChunkedInput cut("abcdef ghi\njk", 65536);
  char buf[4];
  ASSERT_TRUE(cut.ReadWord(buf, 3));
  EXPECT_STREQ(buf, "abc");
  ASSERT_TRUE(cut.ReadWord(buf, 3));
  EXPECT_STREQ(buf, "jk");
  EXPECT_FALSE(cut.ReadWord(buf, 3));
  EXPECT_STREQ(buf, "");
}

TEST(ZQStreamTest, NumberExtractionFollowsDecimalConversion) {
  ChunkedInput in("42 7", 65536);
  int a = -1, b = -1;
  in >> a >> b;
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, 7);

  ChunkedInput spaced(" 42", 65536);
  spaced >> a >> b;
  EXPECT_EQ(a, 0);  // the word before the blank is empty
  EXPECT_EQ(b, 42);

  ChunkedInput mixed("12abc abc -2147483648 2147483648 3000000000 70000 -2 1.5e300 1e999 -0.25", 7);
  long l = -1;
  short s = -1;
  unsigned long ul = 1;
  unsigned short us = 0;
  double d = -1, huge = -1, q = 0;
  float f = 0;
  mixed >> a >> b >> l;
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(l, -2147483648L);
  mixed >> l >> ul >> us >> s >> d >> huge >> f;
  EXPECT_EQ(l, 0);    // out of the 32-bit range
  EXPECT_EQ(ul, 0u);  // unsigned values are read as signed 32-bit ones
  EXPECT_EQ(us, 70000 & 0xffff);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(d, 1.5e300);
  EXPECT_EQ(huge, 0.0);  // range error
  EXPECT_EQ(f, -0.25f);
  mixed >> q;  // no word left
  EXPECT_EQ(q, 0.0);
}

TEST(ZQStreamTest, ByteBoolAndStringExtraction) {
  ChunkedInput in("x10", 1);
  char c = 0;
  bool t = false, f = true, end = true;
  in >> c >> t >> f;
  EXPECT_EQ(c, 'x');
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  unsigned char u = 0;
  in >> u >> end;
  EXPECT_EQ(u, 255);
  EXPECT_FALSE(end);
  EXPECT_TRUE(in.EndFlag());
  EXPECT_TRUE(in.AtEnd());

  ChunkedInput binary(std::string("abc\0def", 7), 2);
  std::string all = "pre-";
  binary >> all;
  EXPECT_EQ(all, std::string("pre-abc\0def", 11));
}

TEST(ZQStreamTest, BlockReadsAndSkips) {
  std::string data(200, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i);
  ChunkedInput in(data, 64);
  unsigned char buf[150];
  EXPECT_EQ(in.ReadBytes(buf, 0), 0u);
  EXPECT_EQ(in.ReadBytes(buf, 150), 150u);
  EXPECT_EQ(in.LastCount(), 150u);
  EXPECT_EQ(std::memcmp(buf, data.data(), 150), 0);
  EXPECT_EQ(in.Tell(), 150);
  EXPECT_TRUE(in.SkipBytes(0));
  EXPECT_FALSE(in.SkipBytes(-1));
  EXPECT_TRUE(in.SkipBytes(10));
  EXPECT_EQ(in.GetByte(), 160);
  EXPECT_EQ(in.ReadBytes(buf, 150), 39u);
  EXPECT_EQ(in.LastCount(), 39u);
  EXPECT_EQ(in.ReadBytes(buf, 1), 0u);
  EXPECT_EQ(in.Tell(), 200);
  EXPECT_FALSE(in.SkipBytes(1));

  ChunkedInput past("abcdef", 4);
  EXPECT_FALSE(past.SkipBytes(7));
  ChunkedInput exact("abcd", 4);
  EXPECT_EQ(exact.PeekByte(), 'a');
  EXPECT_TRUE(exact.SkipBytes(4));  // exactly to the end of the window: no refill
  EXPECT_EQ(exact.fills, 1);
}

TEST(ZQStreamTest, SeekMovesInsideTheWindowAndRepositionsOutside) {
  ChunkedInput in("0123456789", 4);
  EXPECT_EQ(in.GetByte(), '0');
  ASSERT_TRUE(in.Seek(3));
  EXPECT_EQ(in.repositions, 0);
  EXPECT_EQ(in.GetByte(), '3');
  ASSERT_TRUE(in.Seek(4));  // exactly the end of the window
  EXPECT_EQ(in.repositions, 1);
  EXPECT_EQ(in.Tell(), 4);
  EXPECT_EQ(in.GetByte(), '4');
  ASSERT_TRUE(in.Seek(1));
  EXPECT_EQ(in.repositions, 2);
  EXPECT_EQ(in.GetByte(), '1');
  EXPECT_FALSE(in.Seek(11));

  zqistream plain;
  EXPECT_FALSE(plain.Seek(0));
  EXPECT_TRUE(plain.AtEnd());
  EXPECT_FALSE(plain.Open("anything"));
}

TEST(ZQStreamTest, FormattedInsertion) {
  RecordingOutput out;
  out << true << false << ' ' << 1.5 << ' ' << static_cast<short>(-2) << ' ' << 1.5f << ' '
      << static_cast<unsigned short>(65535) << ' ' << 4000000000u << ' ' << -7 << ' '
      << -9000000000L << ' ' << 18446744073709551615UL << ' ' << static_cast<signed char>('s')
      << static_cast<unsigned char>(0xe9);
  EXPECT_EQ(out.Everything(),
            "10 1.500000 -2 1.500000 65535 4000000000 -7 -9000000000 18446744073709551615 s\xe9");

  // The whole text of a very large double is written.
  RecordingOutput big;
  big << 1e300;
  std::string text = big.Everything();
  EXPECT_EQ(text.size(), 301u + 7u);
  EXPECT_EQ(text.substr(0, 2), "10");
  EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

TEST(ZQStreamTest, TextInsertionStopsAtNul) {
  RecordingOutput out;
  const char* none = nullptr;
  const unsigned char utext[] = {'u', 0};
  out << std::string("a\0b", 3) << none << "|" << utext << std::string("xyz");
  EXPECT_EQ(out.Everything(), "a|uxyz");
}

TEST(ZQStreamTest, ManipulatorsWriteAndFlush) {
  RecordingOutput out;
  out << "a" << ZQPlatform::ZQEndLine;
  EXPECT_EQ(out.flushes, 1);
  EXPECT_EQ(out.data, "a\n");
  out << "b" << ZQPlatform::ZQEndString << ZQPlatform::ZQFlushStream;
  EXPECT_EQ(out.flushes, 2);
  EXPECT_EQ(out.data, std::string("a\nb\0", 4));
  out << "c" << std::endl << "d" << std::ends << std::flush;
  EXPECT_EQ(out.flushes, 4);
  EXPECT_EQ(out.data, std::string("a\nb\0c\nd\0", 8));
  out << "e" << OtherManipulator;  // any other function behaves as std::endl
  EXPECT_EQ(out.flushes, 5);
  EXPECT_EQ(out.data.substr(8), "e\n");
}

TEST(ZQStreamTest, WriteBytesFlushesWheneverTheWindowIsFull) {
  RecordingOutput out;
  std::string data(200000, 'w');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  EXPECT_EQ(out.WriteBytes(data.data(), 200000), 200000u);
  EXPECT_EQ(out.flushes, 3);
  EXPECT_EQ(out.data.size(), 3u * 65536u);
  EXPECT_EQ(out.LastCount(), 200000u);
  EXPECT_EQ(out.Tell(), 200000);
  EXPECT_EQ(out.Everything(), data);
  EXPECT_EQ(out.WriteBytes(nullptr, 5), 0u);
  EXPECT_EQ(out.LastCount(), 0u);
}

TEST(ZQStreamTest, PlainOutputCountsAndClosedOutputDrops) {
  zqostream sink;
  sink << "hello" << 12345;
  EXPECT_TRUE(sink.IsGood());
  std::string big(100000, 'b');
  EXPECT_EQ(sink.WriteBytes(big.data(), 100000), 100000u);
  EXPECT_EQ(sink.Tell(), 100010);
  sink.Close();
  EXPECT_TRUE(sink.AtEnd());
  EXPECT_EQ(sink.WriteBytes("x", 1), 0u);
  sink << "dropped";
  EXPECT_EQ(sink.Tell(), 0);
  EXPECT_FALSE(sink.Open("name"));
  EXPECT_TRUE(sink.AtEnd());
}

TEST(ZQStreamTest, CopyingBetweenStreams) {
  std::string data(10000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  ChunkedInput in(data, 999);
  RecordingOutput out;
  in >> out;
  EXPECT_EQ(out.Everything(), data);

  ChunkedInput in2(data, 65536);
  in2.SkipBytes(100);
  RecordingOutput out2;
  out2 << in2;
  EXPECT_EQ(out2.Everything(), data.substr(100));
}

TEST(ZQStreamTest, CopiesHaveTheirOwnWindow) {
  ChunkedInput in("line one\nline two\n", 65536);
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, 100));
  in.PushBackLine("pushed");
  zqistream copy(in);  // the plain copy has no data source of its own
  EXPECT_EQ(copy.Tell(), in.Tell());
  EXPECT_NE(copy.Cursor(), in.Cursor());
  ASSERT_TRUE(copy.ReadLine(line, 100));
  EXPECT_EQ(line, "pushed");
  ASSERT_TRUE(copy.ReadLine(line, 100));
  EXPECT_EQ(line, "line two");
  // The original is unaffected.
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "pushed");
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "line two");

  RecordingOutput out;
  out << "pending";
  zqostream outCopy(out);
  EXPECT_EQ(outCopy.Tell(), 7);
  zqostream assigned;
  assigned = outCopy;
  assigned << "!";
  EXPECT_EQ(assigned.Tell(), 8);
  EXPECT_EQ(out.Everything(), "pending");
}

}  // namespace
