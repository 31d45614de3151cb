/*
 * Tests the buffered descriptor streams zqifstream and zqofstream and the standard-stream objects.
 * Input streams read one window at a time through Fill, so the tests count refills and check Size,
 * Seek and Tell across windows, along with the open, close and descriptor-ownership states. Output
 * streams hold writes in a buffer until Flush, Close or destruction, and keep an end flag set
 * after a failed write until the next open. The last group runs a helper tool in a child shell to
 * check what the standard streams deliver when a program returns or exits.
 */
#include "platform/file_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/standard_streams.h"

namespace {

using ZQPlatform::zqifstream;
using ZQPlatform::zqofstream;

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk_file_stream_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  // Removes the whole temporary directory through the shell, quoted against splitting.
  void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  std::string WriteFile(const std::string& name, const std::string& data) const {
    std::ofstream(Path(name), std::ios::binary) << data;
    return Path(name);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // i*31 alone repeats every 256 bytes; the i/251 term shifts later runs, so byte 256 is 1 rather
  // than 0, and a read from the wrong place shows up.
  static std::string Pattern(size_t n) {
    std::string data(n, '\0');
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i * 31 + i / 251);
    return data;
  }

  std::string m_dir;
};

// Counts the refills of a file stream.
class CountingInputFile : public zqifstream {
 public:
  using zqifstream::zqifstream;
  // Counts each call before the real refill, so tests can see how many windows were read.
  bool Fill() override {
    ++fills;
    return zqifstream::Fill();
  }
  int fills = 0;
};

TEST_F(FileStreamTest, ReadsAFileInBlocksOverTwoRefills) {
  const std::string data = Pattern(70000);
  CountingInputFile in(WriteFile("f", data).c_str());
  ASSERT_TRUE(in.IsGood());
  std::string got;
  char block[1000];
  uint32_t n;
  while ((n = in.ReadBytes(block, sizeof block)) == sizeof block) got.append(block, n);
  // The loop stops at the first short read; 70000 is a multiple of 1000, so that read returns 0.
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(got, data);
  EXPECT_EQ(in.fills, 3);  // two windows, then the refill that finds the end
  EXPECT_EQ(in.Tell(), 70000);
  EXPECT_TRUE(in.AtEnd());
  // The size is still found at the end of the data, and the end stays.
  EXPECT_EQ(in.Size(), 70000);
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(FileStreamTest, SizeLeavesThePlaceUnchanged) {
  const std::string data = Pattern(100000);
  zqifstream in(WriteFile("f", data));
  EXPECT_EQ(in.Size(), 100000);  // before the first refill
  EXPECT_EQ(in.Tell(), 0);
  char ten[10];
  ASSERT_EQ(in.ReadBytes(ten, 10), 10u);
  EXPECT_EQ(in.Size(), 100000);
  EXPECT_TRUE(in.SizeKnown());
  EXPECT_EQ(in.CachedSize(), 100000u);
  EXPECT_EQ(in.Tell(), 10);
  // Byte 10 is next after reading ten, which shows that Size did not move the read position.
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(data[10]));
  // Across the second window as well.
  ASSERT_TRUE(in.SkipBytes(70000));
  EXPECT_EQ(in.Size(), 100000);
  // GetByte consumed byte 10, so the position was 11 before the skip: 11 + 70000 = 70011.
  EXPECT_EQ(in.Tell(), 70011);
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(data[70011]));
}

TEST_F(FileStreamTest, SeekRepositionsTheDescriptor) {
  const std::string data = Pattern(150000);
  zqifstream in(WriteFile("f", data));
  ASSERT_TRUE(in.Seek(140000));
  EXPECT_EQ(in.Tell(), 140000);
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(data[140000]));
  ASSERT_TRUE(in.Seek(5));
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(data[5]));
  EXPECT_FALSE(in.Seek(150000));  // exactly the end: no data to refill
  EXPECT_TRUE(in.AtEnd());
  ASSERT_TRUE(in.Seek(0));  // a failed refill is not final
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(data[0]));
}

TEST_F(FileStreamTest, OpenAndCloseStates) {
  zqifstream in;
  // A default stream has no descriptor and reads as ended.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Descriptor(), -1);
  EXPECT_FALSE(in.Open(Path("missing").c_str()));
  EXPECT_FALSE(in.IsGood());
  EXPECT_FALSE(in.Open(m_dir.c_str()));  // a directory is not a readable file
  EXPECT_FALSE(in.IsGood());
  EXPECT_EQ(in.Descriptor(), -1);
  // The cast selects the const char* overload of Open with a null pointer, which must fail.
  EXPECT_FALSE(in.Open(static_cast<const char*>(nullptr)));
  EXPECT_EQ(in.Size(), 0);
  EXPECT_FALSE(in.Reposition(0));

  ASSERT_TRUE(in.Open(WriteFile("empty", "")));
  EXPECT_TRUE(in.IsGood());
  std::string line;
  // An empty file opens, but it yields no line.
  EXPECT_FALSE(in.ReadLine(line, 100));
  EXPECT_TRUE(in.AtEnd());

  ASSERT_TRUE(in.Open(WriteFile("lines", "one\r\ntwo")));
  in.PushBackLine("pushed");
  ASSERT_TRUE(in.Open(Path("lines")));  // reopening drops the pushed-back line
  ASSERT_TRUE(in.ReadLine(line, 100));
  // The carriage return before the line feed is removed.
  EXPECT_EQ(line, "one");
  in.Close();
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Descriptor(), -1);
  EXPECT_FALSE(in.ReadLine(line, 100));
}

TEST_F(FileStreamTest, OpenDescriptorOwnsDescriptorsAboveTwo) {
  const std::string path = WriteFile("f", "abc");
  int fd = ::open(path.c_str(), O_RDONLY);
  // The test name says descriptors 0 to 2 are not owned, so the test needs a higher one to see the
  // stream close it.
  ASSERT_GT(fd, 2);
  {
    zqifstream in;
    ASSERT_TRUE(in.OpenDescriptor(fd, true));
    EXPECT_EQ(in.GetByte(), 'a');
  }
  // F_GETFD fails on a closed descriptor, so -1 shows that the stream's destructor closed it.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // closed with the stream
  zqifstream none;
  EXPECT_FALSE(none.OpenDescriptor(-1, true));
  EXPECT_TRUE(none.AtEnd());
}

TEST_F(FileStreamTest, StandardInputCannotBeClosedOrRepositioned) {
  using ZQPlatform::zqstdin;
  EXPECT_EQ(zqstdin.Descriptor(), 0);
  EXPECT_TRUE(zqstdin.IsGood());  // good before anything was read
  // Close and Open are ignored for standard input: the descriptor stays 0 and the stream stays
  // good.
  zqstdin.Close();
  EXPECT_EQ(zqstdin.Descriptor(), 0);
  EXPECT_TRUE(zqstdin.IsGood());
  EXPECT_FALSE(zqstdin.Open(Path("anything").c_str()));
  EXPECT_EQ(zqstdin.Descriptor(), 0);
  // A stream that cannot be positioned reports size 0.
  EXPECT_EQ(zqstdin.Size(), 0);
  EXPECT_FALSE(zqstdin.Reposition(0));
  EXPECT_EQ(ZQPlatform::zqstdout.Descriptor(), 1);
  EXPECT_EQ(ZQPlatform::zqstderr.Descriptor(), 2);
}

TEST_F(FileStreamTest, WritesCreateTruncateAndAppend) {
  const std::string path = Path("out");
  const std::string big = Pattern(150000);
  {
    zqofstream out(path);
    ASSERT_TRUE(out.IsGood());
    out.WriteBytes(big.data(), static_cast<uint32_t>(big.size()));
    // Tell counts the bytes written so far; Size and Reposition are not supported on output and
    // give 0 and false.
    EXPECT_EQ(out.Tell(), 150000);
    EXPECT_EQ(out.Size(), 0);
    EXPECT_FALSE(out.Reposition(0));
  }  // the destructor flushes
  EXPECT_EQ(ReadFile(path), big);
  {
    zqofstream out;
    ASSERT_TRUE(out.Open(path));  // truncates
    // ZQEndLine writes one line feed, so "first" plus the line feed make Tell 6.
    out << "first" << ZQPlatform::ZQEndLine;
    EXPECT_EQ(out.Tell(), 6);
    out.Close();
    EXPECT_TRUE(out.AtEnd());
    // A write after Close is dropped, as the file contents checked below show.
    out << "dropped";
  }
  EXPECT_EQ(ReadFile(path), "first\n");
  {
    zqofstream out;
    ASSERT_TRUE(out.OpenAppend(path));
    out << "second\n";
  }
  EXPECT_EQ(ReadFile(path), "first\nsecond\n");
  // OpenAppend neither arms nor reopens a closed stream: nothing is written.
  {
    // Opening by name truncates the file, so it is already empty before the lost write.
    zqofstream out(path);
    out.Close();
    // OpenAppend returns true here, yet the later write reaches nothing.
    ASSERT_TRUE(out.OpenAppend(path));
    out << "lost";
  }
  EXPECT_EQ(ReadFile(path), "");
  zqofstream bad;
  EXPECT_FALSE(bad.Open(Path("no/such/dir")));
  EXPECT_TRUE(bad.AtEnd());
  EXPECT_FALSE(bad.OpenAppend(Path("no/such/dir")));
}

TEST_F(FileStreamTest, ShortWriteLeavesTheEndFlagSet) {
  // Every write to /dev/full fails for lack of space, so each flush is short.
  zqofstream out("/dev/full");
  ASSERT_TRUE(out.IsGood());
  out << "x";
  EXPECT_FALSE(out.Flush());
  EXPECT_TRUE(out.EndFlag());
  // Tell counts the byte put into the buffer even though it never reached the device.
  EXPECT_EQ(out.Tell(), 1);
  out << "y";
  EXPECT_FALSE(out.Flush());  // still failing, and the flag stays
  EXPECT_TRUE(out.EndFlag());
  ASSERT_TRUE(out.Open(Path("fresh")));  // reopening clears it
  out << "z";
  EXPECT_TRUE(out.Flush());
}

TEST_F(FileStreamTest, OpenDescriptorFlushesPendingBytesFirst) {
  const std::string first = Path("first");
  const std::string second = Path("second");
  zqofstream out(first);
  out << "pending";
  int fd = ::open(second.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GT(fd, 2);
  // Switching descriptors first flushes "pending" to the old file; passing true makes Close close
  // fd as well.
  ASSERT_TRUE(out.OpenDescriptor(fd, true));
  out << "more";
  out.Close();
  EXPECT_EQ(ReadFile(first), "pending");
  EXPECT_EQ(ReadFile(second), "more");
  EXPECT_FALSE(out.OpenDescriptor(-1, false));
  EXPECT_TRUE(out.AtEnd());
}

// ------------------------------------------------ standard streams at exit

struct ToolRun {
  // Set to -1 when the shell did not exit normally.
  int status = -1;
  std::string out;
  std::string err;
};

class StandardStreamExitTest : public FileStreamTest {
 protected:
  // Runs the helper tool in a shell with standard input from a file and both outputs captured in
  // files; early puts VK_EARLY_TEXT=1 into the tool's environment.
  ToolRun Run(const std::string& mode, const std::string& input = "", bool early = false) {
    const std::string in = WriteFile("stdin", input);
    const std::string cmd = std::string(early ? "VK_EARLY_TEXT=1 " : "") + "'" + VK_TEST_TOOL_DIR +
                            "/std_stream_exit_tool' " + mode + " < '" + in + "' > '" +
                            Path("stdout") + "' 2> '" + Path("stderr") + "'";
    ToolRun run;
    int rc = std::system(cmd.c_str());
    // Only a normal exit yields a status to compare.
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = ReadFile(Path("stdout"));
    run.err = ReadFile(Path("stderr"));
    return run;
  }
};

TEST_F(StandardStreamExitTest, EndLineWritesOneLineFeed) {
  ToolRun run = Run("endline");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "x\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(StandardStreamExitTest, UnflushedBytesArriveAfterReturnAndExit) {
  struct Case {
    const char* mode;
    int status;
  };
  // return ends with status 0 and exit1 with status 1, and both must still deliver the buffered
  // text.
  for (Case c : {Case{"return", 0}, Case{"exit1", 1}}) {
    ToolRun run = Run(c.mode, "", true);
    EXPECT_EQ(run.status, c.status) << c.mode;
    // Written before main by a constructor that runs ahead of every other
    // initialiser, in main, and at exit by a destructor and an exit hook.
    EXPECT_EQ(run.out, "early|start|main|hook|static\n") << c.mode;
    EXPECT_EQ(run.err, "err-early|err-main") << c.mode;
  }
}

TEST_F(StandardStreamExitTest, StandardInputReadsLinesAndStaysOpen) {
  // The CRLF line, the bare LF line and a last line with no line feed each give one line, which
  // the tool prints in brackets.
  ToolRun run = Run("cat", "a\r\nb\nlast");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "[a][b][last]\n");
}

}  // namespace
