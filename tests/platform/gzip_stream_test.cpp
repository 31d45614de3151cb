/*
 * Tests the gzip streams and the whole-buffer helpers. zqogzstream compresses what is written to
 * it into a single gzip member in an output sink, finished on Detach, Close or destruction.
 * zqigzstream reads from an input source, inflating consecutive members as one stream and passing
 * on unchanged any data that is not gzip. Helpers build members by hand from raw deflate data,
 * zlib's crc32 and little-endian lengths, while PipeSource and FailingSink act as an input that
 * cannot be positioned and an output that fails. The interop fixture checks the members against
 * the system gzip program through the zqgz tool.
 */
#include "platform/gzip_stream.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "support/test_data.h"

namespace {

using ZQPlatform::zqigzstream;
using ZQPlatform::zqisstream;
using ZQPlatform::zqistream;
using ZQPlatform::zqogzstream;
using ZQPlatform::zqosstream;
using ZQPlatform::zqostream;

// Text that compresses well, with stretches of random bytes, so the
// compressed form spans several 16384-byte chunks and 65536-byte windows.
std::string TestData(size_t size, unsigned seed = 7) {
  // A fixed seed makes each size and seed give the same data on every run.
  std::mt19937 rng(seed);
  std::string data;
  data.reserve(size);
  static const char* const kWords[] = {"CC(=O)O", "c1ccccc1", "N#C", "OCC", "[Na+]", "Cl", "\n"};
  while (data.size() < size) {
    // About one step in eight appends up to 64 random bytes, which resist compression; the other
    // steps append a short word.
    if (rng() % 8 == 0) {
      for (int i = 0; i < 64 && data.size() < size; ++i) data.push_back(static_cast<char>(rng()));
    } else {
      data += kWords[rng() % 7];
    }
  }
  // The last word can overshoot the size, so the result is cut to the exact size.
  data.resize(size);
  return data;
}

std::string Gzip(const std::string& data) {
  std::string out;
  // The check is made inside the helper, so a failed compression fails the calling test.
  EXPECT_TRUE(ZQPlatform::ZQCompressBuffer(out, data, "gz"));
  return out;
}

// Reads everything a gzip stream over the bytes delivers.
std::string ReadAll(zqistream& in) {
  std::string out;
  char block[5000];
  for (uint32_t n; (n = in.ReadBytes(block, sizeof block)) != 0;) out.append(block, n);
  return out;
}

std::string Gunzip(const std::string& bytes, bool* error = nullptr) {
  // Reads the bytes through a memory source; if error is given, it receives HasError once
  // everything has been read.
  zqisstream source(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
  zqigzstream gz(&source, false);
  std::string out = ReadAll(gz);
  if (error != nullptr) *error = gz.HasError();
  return out;
}

// The raw deflate data of a member made by our own writer.
std::string RawDeflate(const std::string& data) {
  std::string member = Gzip(data);
  // Our writer's header carries no optional fields, so the deflate data lies between the ten-byte
  // header and the eight-byte trailer: a 30-byte member gives bytes 10 to 21.
  return member.substr(10, member.size() - 18);
}

std::string LittleEndian32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

std::string Trailer(const std::string& data) {
  const auto crc = static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  // The CRC-32 of the data, then its length modulo 2^32, both little-endian.
  return LittleEndian32(crc) + LittleEndian32(static_cast<uint32_t>(data.size()));
}

// An input source over a string that cannot be positioned, as standard
// input: windows of 65536 bytes, Reposition false.
class PipeSource : public zqistream {
 public:
  // The end flag starts clear, so the stream counts as open until Fill finds no more data.
  explicit PipeSource(std::string data) : m_data(std::move(data)) { m_endFlag = false; }
  bool Fill() override {
    // Adds the bytes consumed from the previous window to the position, which Tell depends on.
    m_position += m_cursor - m_start;
    const size_t n = std::min<size_t>(kBufferSize, m_data.size() - m_next);
    std::memcpy(m_start, m_data.data() + m_next, n);
    m_next += n;
    m_cursor = m_start;
    m_end = m_start + n;
    m_endFlag = n == 0;
    return n != 0;
  }

 private:
  std::string m_data;
  size_t m_next = 0;
};

// An output sink whose writes fail after a number of bytes.
class FailingSink : public zqostream {
 public:
  explicit FailingSink(size_t limit) : m_limit(limit) {}
  bool Flush() override {
    const size_t n = static_cast<size_t>(m_cursor - m_start);
    // Bytes still allowed are the limit minus what was received, never below zero: with a limit of
    // 1000, 900 received and 300 pending, take is 100.
    const size_t take = std::min(n, m_limit - std::min(m_limit, received.size()));
    received.append(reinterpret_cast<const char*>(m_start), take);
    // The position advances by everything flushed, dropped bytes included.
    m_position += n;
    m_cursor = m_start;
    if (take < n) m_endFlag = true;
    // Once set, the end flag makes every later flush fail.
    return !m_endFlag;
  }
  std::string received;

 private:
  size_t m_limit;
};

TEST(GzipOutput, EmptyMemberIsTwentyBytes) {
  zqosstream sink;
  zqogzstream gz(&sink, false);
  // Detach finishes the member with no data written.
  gz.Detach();
  // A ten-byte header, two bytes of deflate data for no input, and an eight-byte trailer whose CRC
  // and length are both zero: 20 bytes.
  const std::string expected("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x0b\x03\x00\0\0\0\0\0\0\0\0",
                             20);
  EXPECT_EQ(sink.GetString(), expected);
  EXPECT_EQ(Gunzip(expected), "");
}

TEST(GzipOutput, ExplicitFlushKeepsTheWindowUntilTheMemberIsFinished) {
  zqosstream sink;
  zqogzstream gz(&sink, false);
  gz.WriteBytes("0123456789", 10);
  gz << ZQPlatform::ZQEndLine;
  EXPECT_TRUE(gz.IsGood());
  // The 11 bytes stay in the compressor, and nothing reaches the sink until Detach.
  EXPECT_EQ(sink.GetString(), "");
  // Size counts the uncompressed bytes accepted.
  EXPECT_EQ(gz.Size(), 11);
  gz.Detach();
  EXPECT_EQ(Gunzip(sink.GetString()), "0123456789\n");
}

TEST(GzipOutput, FullWindowsReachTheSinkAndDestructionFinishesTheMember) {
  const std::string data = TestData(200000);
  zqosstream sink;
  {
    zqogzstream gz(&sink, false);
    EXPECT_EQ(gz.WriteBytes(data.data(), static_cast<uint32_t>(data.size())), data.size());
    // Three full windows have been compressed; some of it reached the sink.
    EXPECT_FALSE(sink.GetString().empty());
    EXPECT_EQ(gz.Tell(), static_cast<int64_t>(data.size()));
    EXPECT_FALSE(gz.Reposition(0));
  }
  const std::string member = sink.GetString();
  // Each member we write starts with the same ten header bytes and ends with the CRC and length of
  // the input.
  EXPECT_EQ(member.substr(0, 10), std::string("\x1f\x8b\x08\0\0\0\0\0\0\x0b", 10));
  EXPECT_EQ(member.substr(member.size() - 8), Trailer(data));
  EXPECT_EQ(Gunzip(member), data);
}

TEST(GzipOutput, CloseFinishesTheMemberAndLaterFlushesFail) {
  zqosstream first, second;
  zqogzstream gz(&first, false);
  gz << "abc";
  gz.Close();
  EXPECT_EQ(Gunzip(first.GetString()), "abc");
  // One member per stream: a new sink gets nothing more.
  gz.Attach(&second, false);
  gz << "def";
  EXPECT_FALSE(gz.Flush());
}

TEST(GzipOutput, FailingSinkStopsCompressing) {
  FailingSink sink(1000);
  testing::internal::CaptureStderr();
  {
    zqogzstream gz(&sink, false);
    const std::string data = TestData(300000);
    // 300000 bytes of mixed data compress to more than the sink's 1000-byte limit, so the write
    // stops short.
    EXPECT_LT(gz.WriteBytes(data.data(), static_cast<uint32_t>(data.size())), data.size());
    EXPECT_FALSE(gz.IsGood());
    EXPECT_FALSE(gz.Flush());
  }
  EXPECT_EQ(sink.received.size(), 1000u);
  // zlib is told that the member was abandoned with output pending.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("zqogzstream clear error", 0), 0u);
}

TEST(GzipBlocks, RoundTripAndUnknownCodecs) {
  // The sizes include no data at all and a single byte.
  for (size_t size : {size_t{0}, size_t{1}, size_t{2048}, size_t{4096}, size_t{100000}}) {
    const std::string data = TestData(size, static_cast<unsigned>(size));
    std::string packed;
    ASSERT_TRUE(ZQPlatform::ZQCompressBuffer(packed, data, "gz"));
    std::string unpacked;
    ASSERT_TRUE(ZQPlatform::ZQUncompressBuffer(unpacked, packed, "gz"));
    EXPECT_EQ(unpacked, data) << size;
  }
  // Codec names must match exactly, so "GZ" fails like an empty or null name, and each failure
  // also clears the output.
  for (const char* codec : {"zip", "", "GZ", static_cast<const char*>(nullptr)}) {
    std::string out = "old";
    EXPECT_FALSE(ZQPlatform::ZQCompressBuffer(out, "abc", codec));
    EXPECT_EQ(out, "");
    out = "old";
    EXPECT_FALSE(ZQPlatform::ZQUncompressBuffer(out, Gzip("abc"), codec));
    EXPECT_EQ(out, "");
  }
}

TEST(GzipBlocks, CorruptOrIncompleteDataFails) {
  const std::string data = TestData(50000);
  const std::string member = Gzip(data);
  std::string crcAltered = member;
  // Flips a bit in the first CRC byte.
  crcAltered[crcAltered.size() - 8] ^= 1;
  std::string deflateAltered = member;
  // Alters a byte inside the deflate data.
  deflateAltered[20] ^= 0x55;
  // The truncations cut into the length field, into the deflate data and into the header; every
  // case must give an empty output, not a partial one.
  const std::string cases[] = {crcAltered, deflateAltered, member.substr(0, member.size() - 3),
                               member.substr(0, member.size() / 2), member.substr(0, 5)};
  for (const std::string& bad : cases) {
    testing::internal::CaptureStderr();
    std::string out;
    EXPECT_FALSE(ZQPlatform::ZQUncompressBuffer(out, bad, "gz"));
    EXPECT_EQ(out, "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("zqigzstream fill error"),
              std::string::npos);
  }
}

TEST(GzipInput, ConcatenatedMembersReadAsOneStream) {
  const std::string a = TestData(70000, 1);
  const std::string b = TestData(30000, 2);
  EXPECT_EQ(Gunzip(Gzip(a) + Gzip(b)), a + b);
  // An empty member in between does not end the data.
  EXPECT_EQ(Gunzip(Gzip(a) + Gzip("") + Gzip(b)), a + b);
  EXPECT_EQ(Gunzip(Gzip("") + Gzip(b)), b);
}

TEST(GzipInput, DataThatIsNotGzipPassesThrough) {
  const std::string a = TestData(40000, 3);
  bool error = true;
  const std::string cases[] = {
      "", "x", "\x1f", "\x1f\x8a rest", a,
      // A member that is part of other data at a chunk boundary stays as it is.
      a.substr(0, 16384) + Gzip("inner")};
  for (const std::string& plain : cases) {
    // Each plain input comes back unchanged and without an error, including a lone first magic
    // byte and a wrong second byte.
    EXPECT_EQ(Gunzip(plain, &error), plain);
    EXPECT_FALSE(error);
  }
  // Bytes after the last member that are not gzip follow its data.
  for (const std::string& tail :
       {std::string("trailing text"), std::string("\x1f"), std::string(10, '\0'), a}) {
    EXPECT_EQ(Gunzip(Gzip(a) + tail, &error), a + tail);
    EXPECT_FALSE(error);
  }
}

TEST(GzipInput, BytesAfterAMemberSplitByARefillPassThrough) {
  // A member of one stored block, 16383 bytes long in all: the two bytes
  // after it are read from two different 16384-byte chunks of input.
  const std::string data = TestData(16360, 14);
  // A final stored block: one header byte, a two-byte length and its complement, then the bytes as
  // they are, so the member is 10 + 5 + 16360 + 8 = 16383 bytes.
  const std::string stored = std::string("\x01", 1) +
                             LittleEndian32(0xFFFF0000u | 16360).substr(0, 2) +
                             LittleEndian32(~16360u).substr(0, 2) + data;
  const std::string member =
      std::string("\x1f\x8b\x08\0\0\0\0\0\0\x0b", 10) + stored + Trailer(data);
  ASSERT_EQ(member.size(), 16383u);
  // The first tail byte ends the first 16384-byte chunk and the rest arrives with the next refill;
  // a first magic byte followed by something else, a lone one, and plain bytes must all pass
  // through.
  for (const std::string& tail : {std::string("\x1f"
                                              "Z and more"),
                                  std::string("\x1f"), std::string("AB")}) {
    bool error = true;
    EXPECT_EQ(Gunzip(member + tail, &error), data + tail);
    EXPECT_FALSE(error);
  }
}

TEST(GzipInput, AlteredCrcDeliversTheDataThenEnds) {
  const std::string a = TestData(100000, 4);
  std::string member = Gzip(a);
  // Member size minus 6 falls inside the four CRC bytes.
  member[member.size() - 6] ^= 0x10;
  testing::internal::CaptureStderr();
  bool error = false;
  // All the data is delivered, then reading ends: the member after the bad CRC is never read.
  EXPECT_EQ(Gunzip(member + Gzip("next"), &error), a);
  EXPECT_TRUE(error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zqigzstream fill error: CRC mismatch\n");
}

TEST(GzipInput, DataEndingInsideAMemberIsReported) {
  const std::string a = TestData(100000, 5);
  const std::string member = Gzip(a);
  // Cut points: inside the deflate data, just before the trailer, inside the trailer, and two
  // bytes after the header.
  for (size_t keep : {member.size() / 2, member.size() - 8, member.size() - 2, size_t{12}}) {
    testing::internal::CaptureStderr();
    bool error = false;
    const std::string got = Gunzip(member.substr(0, keep), &error);
    EXPECT_TRUE(error);
    // Whatever is delivered is a prefix of the data.
    EXPECT_EQ(got, a.substr(0, got.size()));
    if (keep >= member.size() - 8) {
      // With all the deflate data present, the whole input is delivered before the missing trailer
      // is reported.
      EXPECT_EQ(got, a);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zqigzstream fill error: unexpected end of data\n");
  }
}

TEST(GzipInput, CorruptDeflateDataIsReportedWithZlibsMessage) {
  // Block type 3 is invalid.
  const std::string bad = std::string("\x1f\x8b\x08\0\0\0\0\0\0\x0b", 10) + "\x07\x00\x00\x00";
  testing::internal::CaptureStderr();
  bool error = false;
  EXPECT_EQ(Gunzip(bad, &error), "");
  EXPECT_TRUE(error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zqigzstream fill error: invalid block type\n");
}

TEST(GzipInput, HeaderFieldsAreSkipped) {
  const std::string data = TestData(5000, 6);
  const std::string body = RawDeflate(data) + Trailer(data);
  // The header sets the name flag, and a zero-terminated name follows it.
  const std::string name = std::string("\x1f\x8b\x08\x08\0\0\0\0\0\x03", 10) + "mols.smi" + '\0';
  EXPECT_EQ(Gunzip(name + body), data);
  // Extra field, name, comment and header CRC together.
  const std::string all = std::string("\x1f\x8b\x08\x1e\0\0\0\0\0\x03", 10) +
                          std::string("\x03\0xyz", 5) + "n" + '\0' + "a comment" + '\0' +
                          "\x12\x34";
  EXPECT_EQ(Gunzip(all + body), data);
}

TEST(GzipInput, ReservedFlagOrWrongMethodGivesNoData) {
  const std::string data = "payload";
  const std::string body = RawDeflate(data) + Trailer(data);
  // One header sets a reserved flag bit and the other names a method other than deflate; both are
  // rejected before any data.
  for (const char* header : {"\x1f\x8b\x08\x20\0\0\0\0\0\x0b", "\x1f\x8b\x07\x00\0\0\0\0\0\x0b"}) {
    testing::internal::CaptureStderr();
    bool error = false;
    EXPECT_EQ(Gunzip(std::string(header, 10) + body, &error), "");
    EXPECT_TRUE(error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zqigzstream fill error: invalid gzip header\n");
  }
}

TEST(GzipInput, EveryRefillDeliversDataWhileDataRemains) {
  // 30000 empty stored blocks (150000 bytes that inflate to nothing) before
  // the data: whole chunks of input produce no output.
  std::string deflate;
  // Each empty stored block is 5 bytes: a non-final header byte, length 0 and its complement
  // 0xffff.
  for (int i = 0; i < 30000; ++i) deflate += std::string("\x00\x00\x00\xff\xff", 5);
  const std::string data = "the data after the empty blocks";
  deflate += '\x01';
  // The text is 31 bytes, so the length fits in one byte and the high bytes of the length and its
  // complement are 0 and 0xff.
  deflate += static_cast<char>(data.size());
  deflate += '\0';
  deflate += static_cast<char>(~data.size());
  deflate += '\xff';
  deflate += data;
  const std::string member =
      std::string("\x1f\x8b\x08\0\0\0\0\0\0\x0b", 10) + deflate + Trailer(data);
  bool error = true;
  // 150000 bytes span more than nine 16384-byte chunks that inflate to nothing, so the reader has
  // to keep refilling rather than treat an empty result as the end.
  EXPECT_EQ(Gunzip(member, &error), data);
  EXPECT_FALSE(error);
}

TEST(GzipInput, SeekAndSize) {
  const std::string a = TestData(300000, 8);
  const std::string member = Gzip(a);
  zqisstream source(member.data(), static_cast<uint32_t>(member.size()), false);
  zqigzstream gz(&source, false);
  char buf[100];
  ASSERT_EQ(gz.ReadBytes(buf, 100), 100u);
  // Size gives the uncompressed length of 300000 and leaves the position at 100.
  EXPECT_EQ(gz.Size(), static_cast<int64_t>(a.size()));
  EXPECT_EQ(gz.Tell(), 100);
  EXPECT_EQ(gz.GetByte(), static_cast<unsigned char>(a[100]));

  // Far forward, then backwards: the same bytes as the first reading.
  ASSERT_TRUE(gz.Seek(250000));
  ASSERT_EQ(gz.ReadBytes(buf, 100), 100u);
  EXPECT_EQ(std::string(buf, 100), a.substr(250000, 100));
  ASSERT_TRUE(gz.Seek(12345));
  EXPECT_EQ(gz.Tell(), 12345);
  ASSERT_EQ(gz.ReadBytes(buf, 100), 100u);
  EXPECT_EQ(std::string(buf, 100), a.substr(12345, 100));
  EXPECT_EQ(ReadAll(gz), a.substr(12445));

  EXPECT_TRUE(gz.Seek(static_cast<int64_t>(a.size()) - 1));
  EXPECT_EQ(gz.GetByte(), static_cast<unsigned char>(a.back()));
  // The exact end and a negative offset are out of range, while Seek(0) still works afterwards.
  EXPECT_FALSE(gz.Seek(static_cast<int64_t>(a.size())));
  EXPECT_FALSE(gz.Seek(-1));
  EXPECT_TRUE(gz.Seek(0));
  EXPECT_EQ(ReadAll(gz), a);
}

TEST(GzipInput, SeekAndSizeOfDataPassedThrough) {
  const std::string a = TestData(100000, 9);
  zqisstream source(a.data(), static_cast<uint32_t>(a.size()), false);
  zqigzstream gz(&source, false);
  char buf[40000];
  ASSERT_EQ(gz.ReadBytes(buf, sizeof buf), sizeof buf);
  EXPECT_EQ(gz.Size(), static_cast<int64_t>(a.size()));
  ASSERT_TRUE(gz.Seek(10));
  EXPECT_EQ(ReadAll(gz), a.substr(10));
}

TEST(GzipInput, SourceThatCannotSeekKeepsItsPlace) {
  const std::string a = TestData(400000, 10);
  PipeSource source(Gzip(a));
  zqigzstream gz(&source, false);
  std::string got(200000, '\0');
  ASSERT_EQ(gz.ReadBytes(got.data(), 200000), 200000u);
  // The source cannot be repositioned, so Size gives 0 and Seek fails without moving the position.
  EXPECT_EQ(gz.Size(), 0);
  EXPECT_FALSE(gz.Seek(0));
  EXPECT_EQ(gz.Tell(), 200000);
  got += ReadAll(gz);
  EXPECT_EQ(got, a);
  EXPECT_FALSE(gz.HasError());
}

TEST(GzipInput, DetachAndAttachStartAgain) {
  const std::string a = "first", b = "second";
  const std::string ga = Gzip(a), gb = Gzip(b);
  zqigzstream gz(new zqisstream(ga), true);
  EXPECT_EQ(gz.GetByte(), 'f');
  // Attaching a new source drops the rest of the first one and starts at the beginning of the
  // second.
  gz.Attach(new zqisstream(gb), true);
  EXPECT_EQ(ReadAll(gz), b);
  gz.Detach();
  EXPECT_FALSE(gz.IsGood());
  EXPECT_EQ(gz.GetByte(), -1);
  // Data passed through, detached before its end.
  gz.Attach(new zqisstream(std::string(70000, 'p')), true);
  EXPECT_EQ(gz.GetByte(), 'p');
  // A failure belongs to its source, not to the next one.
  testing::internal::CaptureStderr();
  // A header with a reserved flag bit fails at once.
  gz.Attach(new zqisstream(std::string("\x1f\x8b\x08\x20\0\0\0\0\0\0data", 14)), true);
  EXPECT_EQ(gz.GetByte(), -1);
  EXPECT_TRUE(gz.HasError());
  testing::internal::GetCapturedStderr();
  // An empty source yields nothing, yet it clears the error left by the previous source.
  gz.Attach(new zqisstream(), true);
  EXPECT_EQ(gz.GetByte(), -1);
  EXPECT_FALSE(gz.HasError());
}

// Interoperation with the system's gzip program through the zqgz tool.
class GzipInterop : public testing::Test {
 protected:
  void SetUp() override {
    // Tests are skipped rather than failed when no gzip program is installed.
    if (std::system("gzip --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gzip program";
    // The process id keeps the directories of concurrent test runs apart.
    m_dir = std::filesystem::temp_directory_path() / ("zqgz_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
  }
  std::string Path(const char* name) const { return (m_dir / name).string(); }
  static void Write(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Tool() { return std::string(VK_TEST_TOOL_DIR) + "/zqgz"; }
  // Real molecules, repeated to a few windows.
  static std::string Molecules() {
    std::string text = vk_test_support::ReadTestData("nci5k.smi");
    // The doubling loop below needs non-empty text, so missing test data is returned empty at
    // once; otherwise the text doubles until it is at least 600000 bytes.
    if (text.empty()) return text;
    while (text.size() < 600000) text += text;
    return text;
  }
  std::filesystem::path m_dir;
};

TEST_F(GzipInterop, OurMembersDecompressWithGzip) {
  const std::string data = Molecules();
  Write(Path("a"), data);
  ASSERT_EQ(Run(Tool() + " c " + Path("a") + " " + Path("a.gz")), 0);
  ASSERT_EQ(Run("gzip -dc " + Path("a.gz") + " > " + Path("a.out")), 0);
  EXPECT_EQ(Read(Path("a.out")), data);
  Write(Path("e"), "");
  ASSERT_EQ(Run(Tool() + " c " + Path("e") + " " + Path("e.gz")), 0);
  ASSERT_EQ(Run("gzip -dc " + Path("e.gz") + " > " + Path("e.out")), 0);
  // Our empty member has the 20 bytes checked above, and gzip accepts it.
  EXPECT_EQ(Read(Path("e.gz")).size(), 20u);
  EXPECT_EQ(Read(Path("e.out")), "");
}

TEST_F(GzipInterop, GzipFilesReadBack) {
  const std::string a = Molecules();
  const std::string b = TestData(300000, 11);
  Write(Path("a"), a);
  Write(Path("b"), b);
  ASSERT_EQ(Run("gzip -c " + Path("a") + " > " + Path("a.gz")), 0);
  ASSERT_EQ(Run("gzip -9 -c " + Path("b") + " > " + Path("b.gz")), 0);
  ASSERT_EQ(Run(Tool() + " d " + Path("a.gz") + " " + Path("a.out")), 0);
  EXPECT_EQ(Read(Path("a.out")), a);
  // gzip stores the file name in the header.
  ASSERT_EQ(Run("gzip -k -f " + Path("b")), 0);
  ASSERT_EQ(Run(Tool() + " d " + Path("b.gz") + " " + Path("b.out")), 0);
  EXPECT_EQ(Read(Path("b.out")), b);
  // cat a.gz b.gz, then something that is not gzip.
  ASSERT_EQ(
      Run("cat " + Path("a.gz") + " " + Path("b.gz") + " " + Path("b") + " > " + Path("ab.gz")), 0);
  ASSERT_EQ(Run(Tool() + " d " + Path("ab.gz") + " " + Path("ab.out")), 0);
  // Two members read as one stream, and the plain b after them passes through, giving a + b + b.
  EXPECT_EQ(Read(Path("ab.out")), a + b + b);
  // A file that is not gzip passes through unchanged.
  ASSERT_EQ(Run(Tool() + " d " + Path("b") + " " + Path("plain.out")), 0);
  EXPECT_EQ(Read(Path("plain.out")), b);
}

TEST_F(GzipInterop, StandardInputCannotSeekBack) {
  const std::string a = TestData(500000, 12);
  Write(Path("a"), a);
  ASSERT_EQ(Run("gzip -1 -c " + Path("a") + " > " + Path("a.gz")), 0);
  // From a file: Size and Seek(0) work, and the rest is read from the start.
  ASSERT_EQ(
      Run(Tool() + " probe 200000 " + Path("a.gz") + " " + Path("f.out") + " 2>" + Path("f.err")),
      0);
  // probe reads 200000 bytes, reports Size and the result of Seek(0) on standard error, then
  // copies whatever follows from the position the stream is then at.
  EXPECT_EQ(Read(Path("f.err")), "size 500000 seek 1\n");
  EXPECT_EQ(Read(Path("f.out")), a.substr(0, 200000) + a);
  // From standard input: both fail and the data goes on where it was.
  ASSERT_EQ(Run("cat " + Path("a.gz") + " | " + Tool() + " probe 200000 - " + Path("p.out") +
                " 2>" + Path("p.err")),
            0);
  // The compressed input arrives through a pipe, which cannot be repositioned, so after the first
  // 200000 bytes the copy carries on to the end.
  EXPECT_EQ(Read(Path("p.err")), "size 0 seek 0\n");
  EXPECT_EQ(Read(Path("p.out")), a);
}

TEST_F(GzipInterop, CorruptFileFailsTheTool) {
  std::string member = Gzip(TestData(1000, 13));
  // Member size minus 7 falls inside the CRC, so the data inflates, the check fails and the tool
  // exits with 1.
  member[member.size() - 7] ^= 1;
  Write(Path("bad.gz"), member);
  EXPECT_EQ(Run(Tool() + " d " + Path("bad.gz") + " " + Path("bad.out") + " 2>" + Path("bad.err")),
            1);
  EXPECT_EQ(Read(Path("bad.err")), "zqigzstream fill error: CRC mismatch\n");
}

}  // namespace
