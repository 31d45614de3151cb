// File and parameter-file parameters: loading named files into held
// streams, the empty-name rules of values and defaults, unopenable files,
// copies handed out at position 0, HasSetting over names, and the binary
// form.

#include "system/interface/file_parameter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "message_capture.h"

using namespace ZQSystem;
using ZQPlatform::zqisstream;

namespace {

// Gives each test its own temporary directory, named after the process id and the test name. The
// directory is removed after the test together with everything written into it.
class FileParameterTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("vk_file_param_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Writes in binary mode, so bytes such as CR LF reach the file unchanged, and returns the full
  // path.
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = (m_dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path;
  }
  // Returns a path inside the test directory that no test creates.
  std::string Missing() const { return (m_dir / "missing.txt").string(); }

  // Returns the stream's whole block without reading it, so the stream's position is untouched.
  static std::string Contents(const zqisstream& stream) {
    std::string text;
    stream.GetString(text);
    return text;
  }
  // Reads in 7-byte pieces until ReadBytes returns 0, so reads that cross piece edges are
  // exercised. It leaves the stream at its end.
  static std::string ReadAll(zqisstream& stream) {
    std::string text;
    char buffer[7];
    for (uint32_t n; (n = stream.ReadBytes(buffer, sizeof buffer)) != 0;) text.append(buffer, n);
    return text;
  }

  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(FileParameterTest, NamesAreLoadedIntoStreams) {
  const std::string a = Write("a.txt", "alpha");
  const std::string b = Write("b.txt", "beta\r\nline");
  ZQFileParameter p;
  EXPECT_TRUE(p.SetValue(a));
  EXPECT_TRUE(p.AddValue(""));
  EXPECT_TRUE(p.AddValue(b));
  // Setting names alone leaves IsSet false; only a load turns names into streams.
  EXPECT_FALSE(p.IsSet(0));  // names are no values until loaded
  EXPECT_TRUE(p.LoadValue());
  // The empty value name is skipped. The streams are a and b, so index 1 holds b's bytes and there
  // is no index 2.
  EXPECT_TRUE(p.HasValue(1));
  EXPECT_FALSE(p.HasValue(2));
  zqisstream s;
  ASSERT_TRUE(p.GetTypedValue(s, 1));
  EXPECT_EQ(ReadAll(s), "beta\r\nline");  // bytes as stored, no line-end change

  // The same names as defaults stop at the empty one.
  EXPECT_TRUE(p.SetDefault(a));
  p.AddDefault("");
  p.AddDefault(b);
  EXPECT_TRUE(p.LoadDefault());
  EXPECT_TRUE(p.HasDefault(0));
  EXPECT_FALSE(p.HasDefault(1));

  // HasSetting compares names only, as many from the first as there are
  // streams: a and the empty name here, not b.
  EXPECT_TRUE(p.HasSetting(a));
  EXPECT_TRUE(p.HasSetting(""));
  EXPECT_FALSE(p.HasSetting(b));
  // After ClearValues, GetValue(0) is empty and HasSetting falls back to the default names. Those
  // are compared over one stream only, so the empty second name no longer matches.
  p.ClearValues();
  EXPECT_FALSE(p.HasValue(0));
  EXPECT_EQ(p.GetValue(0), "");
  EXPECT_TRUE(p.HasSetting(a));  // now the default names
  EXPECT_FALSE(p.HasSetting(""));
}

TEST_F(FileParameterTest, MissingFileIsReported) {
  MessageCapture messages;
  const std::string a = Write("a", "1");
  const std::string b = Write("b", "22");
  ZQFileParameter p;
  p.SetName("-f");
  // Setting a name that does not exist succeeds. The failure appears only at load, with a warning
  // naming the path and the parameter.
  EXPECT_TRUE(p.SetValue(Missing()));
  EXPECT_FALSE(p.IsSet(0));
  EXPECT_FALSE(p.Load());
  EXPECT_EQ(messages.Take(),
            "Warning: Unable to open file " + Missing() + " specified by parameter -f\n");

  // Streams loaded before the missing name stay; a directory cannot be
  // opened as a file either.
  p.SetValue(a);
  p.AddValue(b);
  p.AddValue(m_dir.string());
  p.AddValue(a);
  // Loading stops at the directory. a and b stay loaded as streams 0 and 1, and the final a is
  // never read.
  EXPECT_FALSE(p.LoadValue());
  EXPECT_EQ(messages.Take(),
            "Warning: Unable to open file " + m_dir.string() + " specified by parameter -f\n");
  EXPECT_TRUE(p.HasValue(1));
  EXPECT_FALSE(p.HasValue(2));

  p.ClearValues();
  p.SetDefault(Missing());
  // A missing default also fails the load and leaves nothing set.
  EXPECT_FALSE(p.LoadDefault());
  EXPECT_FALSE(p.IsSet(0));
  messages.Take();
}

TEST_F(FileParameterTest, MissingFileIsFatalByDefault) {
  ZQFileParameter p;
  p.SetName("-f");
  p.SetValue(Missing());
  // Without a MessageCapture, the same failure exits the process with code 1.
  EXPECT_EXIT(p.Load(), testing::ExitedWithCode(1),
              "Fatal: Unable to open file .*missing.txt specified by parameter -f");
}

TEST_F(FileParameterTest, EveryLoadReadsTheDefaultsAgain) {
  const std::string d = Write("d", "one");
  ZQFileParameter p;
  p.SetDefault(d);
  ASSERT_TRUE(p.Load());
  // The file is rewritten between the two loads, and the second Load yields the new bytes.
  Write("d", "two!");
  ASSERT_TRUE(p.Load());
  zqisstream s;
  ASSERT_TRUE(p.Get(s, 0));
  EXPECT_EQ(ReadAll(s), "two!");
}

TEST_F(FileParameterTest, EmptyAndCompressedFilesAreHeldAsStored) {
  const std::string empty = Write("empty", "");
  const std::string gz = Write("x.gz", std::string("\x1f\x8b\x08\x00\0\0\0\0\0\x0b", 10));
  ZQFileParameter p;
  p.SetValue(empty);
  p.AddValue(gz);
  ASSERT_TRUE(p.LoadValue());
  ASSERT_TRUE(p.HasValue(0));
  zqisstream s;
  ASSERT_TRUE(p.GetTypedValue(s, 0));
  // An empty file still yields a stream at index 0, and that stream reports not good from the
  // start.
  EXPECT_FALSE(s.IsGood());
  ASSERT_TRUE(p.GetTypedValue(s, 1));
  // The ten bytes come back exactly as written, with nothing decoded.
  EXPECT_EQ(ReadAll(s), std::string("\x1f\x8b\x08\x00\0\0\0\0\0\x0b", 10));
}

TEST_F(FileParameterTest, ShortReadKeepsTheSizeAndZeroFills) {
  // Files of this kind report a size (a page) larger than what they hold.
  const char* path = "/sys/kernel/mm/transparent_hugepage/enabled";
  std::error_code error;
  // Skips when the file is missing or reports 100 bytes or fewer.
  if (std::filesystem::file_size(path, error) <= 100 || error)
    GTEST_SKIP() << "no short-reading file";
  MessageCapture messages;
  ZQFileParameter p;
  p.SetValue(path);
  p.SetDefault(path);
  EXPECT_TRUE(p.Load());
  // The short read is warned about for both the value and the default, yet Load still succeeds.
  EXPECT_EQ(messages.Take(),
            "Warning: ZQFileParameter::LoadValue, i != size\nWarning: "
            "ZQFileParameter::LoadDefault, i != size\n");
  zqisstream s;
  ASSERT_TRUE(p.GetTypedValue(s, 0));
  const std::string block = Contents(s);
  // The block keeps the reported size and the unread tail is zero bytes, so the last byte is zero.
  EXPECT_EQ(block.size(), std::filesystem::file_size(path));
  EXPECT_EQ(block.back(), '\0');
}

TEST_F(FileParameterTest, TypedValuesAreIndependentCopiesAtTheStart) {
  const std::string a = Write("a", "abc");
  ZQFileParameter p;
  p.SetValue(a);
  p.Load();
  zqisstream first;
  ASSERT_TRUE(p.GetTypedValue(first, 0));
  EXPECT_EQ(ReadAll(first), "abc");
  // After being read to its end this copy is no longer good. The next copy starts again at
  // position 0.
  EXPECT_FALSE(first.IsGood());
  zqisstream second;
  ASSERT_TRUE(p.GetTypedValue(second, 0));
  EXPECT_EQ(second.Tell(), 0);
  EXPECT_EQ(ReadAll(second), "abc");
  zqisstream untouched;
  EXPECT_FALSE(p.GetTypedValue(untouched, 1));
  // Asking for an index that does not exist fails and leaves the target stream without a block.
  EXPECT_FALSE(untouched.HasBlock());

  // Iterators give constant access to the held streams without moving them.
  ZQIterHolder<const zqisstream> settings(p.GetTypedSettings());
  ASSERT_TRUE(settings.IsValid());
  EXPECT_EQ(Contents(*settings), "abc");
  EXPECT_EQ(settings->Tell(), 0);
}

TEST_F(FileParameterTest, TypedSettersHoldPrivateCopies) {
  ZQFileParameter p;
  p.SetValue("name.txt");
  {
    std::string bytes = "borrowed";
    zqisstream borrowed(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    EXPECT_TRUE(p.AddTypedValue(borrowed));
    // Overwriting the buffer after AddTypedValue does not reach the held stream, which still reads
    // borrowed.
    bytes.assign(bytes.size(), 'x');
  }
  EXPECT_EQ(p.GetValue(0), "name.txt");  // Add leaves the texts alone
  zqisstream s;
  ASSERT_TRUE(p.GetTypedValue(s, 0));
  EXPECT_EQ(ReadAll(s), "borrowed");

  zqisstream other(std::string("other"));
  EXPECT_TRUE(p.SetTypedValue(other));
  EXPECT_EQ(p.GetValue(0), "");  // Set clears texts and streams first
  EXPECT_FALSE(p.HasValue(1));
  EXPECT_TRUE(p.SetTypedDefault(other));
  EXPECT_TRUE(p.IsLegalValue(other));

  // The clone keeps its own stream and default after the original's values are cleared.
  std::unique_ptr<ZQParameter> clone(p.Clone());
  p.ClearValues();
  auto* copy = dynamic_cast<ZQFileParameter*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->GetTypedValue(s, 0));
  EXPECT_EQ(ReadAll(s), "other");
  EXPECT_TRUE(copy->HasDefault(0));
}

TEST_F(FileParameterTest, LegalityIsAPatternTestOnTheName) {
  ZQParamFileParameter p;
  p.AddLegalValue("*.itf");
  p.AddIllegalValue("tmp*");
  EXPECT_TRUE(p.AddLegalRange("a", "b"));  // stored, never consulted
  EXPECT_TRUE(p.IsLegal("settings.itf"));
  // The illegal pattern wins over the legal one: tmp.itf matches both and is rejected.
  // settings.txt fails the legal pattern.
  EXPECT_FALSE(p.IsLegal("tmp.itf"));
  EXPECT_FALSE(p.IsLegal("settings.txt"));
  std::unique_ptr<ZQParameter> clone(p.Clone());
  EXPECT_EQ(clone->GetTypeName(), "param_file");
}

TEST_F(FileParameterTest, BinaryForm) {
  const std::string a = Write("a", "hi");
  ZQFileParameter p;
  p.SetValue(a);
  p.Load();
  // Worked layout of the 14 bytes: a 4-byte big-endian value count of 1, a 4-byte length of 2, the
  // two bytes hi, then a 4-byte default count of 0.
  EXPECT_EQ(p.BinarySize(), 14);
  std::vector<unsigned char> bytes(14);
  EXPECT_EQ(p.WriteBinary(bytes.data(), 14), 14);
  EXPECT_EQ(bytes, (std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 'h', 'i', 0, 0, 0, 0}));
  // A buffer one byte too short gets nothing written, and the call returns 0.
  EXPECT_EQ(p.WriteBinary(bytes.data(), 13), 0);

  ZQFileParameter q;
  q.SetValue("kept name");
  // Reading sets streams only. The value name "kept name" stays, and the absent defaults stay
  // absent.
  EXPECT_EQ(q.ReadBinary(bytes.data(), 14), 14);
  EXPECT_EQ(q.GetValue(0), "kept name");
  zqisstream s;
  ASSERT_TRUE(q.GetTypedValue(s, 0));
  EXPECT_EQ(ReadAll(s), "hi");
  EXPECT_FALSE(q.HasDefault(0));

  // Buffers that end inside a list leave that list as it was.
  for (unsigned length = 0; length < 14; ++length) {
    SCOPED_TRACE(length);
    ZQFileParameter r;
    r.AddTypedValue(zqisstream(std::string("old")));
    r.AddTypedDefault(zqisstream(std::string("old")));
    const int consumed = r.ReadBinary(bytes.data(), length);
    // Below 10 bytes the value list is incomplete, so nothing is read and old stays. From 10 to 13
    // bytes the value list (4 + 4 + 2 bytes) is read, but the incomplete default list leaves the
    // old default in place.
    EXPECT_EQ(consumed, length < 10 ? 0 : 10);
    ASSERT_TRUE(r.GetTypedValue(s, 0));
    EXPECT_EQ(ReadAll(s), length < 10 ? "old" : "hi");
    EXPECT_TRUE(r.HasDefault(0));
  }
  const unsigned char impossible[] = {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  ZQFileParameter r;
  // A value count far larger than the bytes that follow is rejected, with 0 bytes consumed.
  EXPECT_EQ(r.ReadBinary(impossible, sizeof impossible), 0);
}
