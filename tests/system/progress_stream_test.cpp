/*
 * Checks zqprogressstream, which reads through another input stream and reports progress to a
 * ZQProgressTracer as it refills. Each test writes a 200000-byte file to a fresh temporary
 * directory. A recording tracer stores every (consumed, total) pair and can flag its own deletion,
 * which shows whether the stream deleted a tracer it was given to own. The tests cover owned and
 * borrowed sources and tracers, a wrapped source, seeking back and forth, and a missing source.
 */
#include "system/progress_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace {

using ZQPlatform::zqifstream;
using ZQPlatform::zqisstream;
using ZQPlatform::zqiwrapperstream;
using ZQSystem::zqprogressstream;
using ZQSystem::ZQProgressTracer;

using Reports = std::vector<std::pair<int32_t, int32_t>>;

class RecordingTracer : public ZQProgressTracer {
 public:
  explicit RecordingTracer(Reports& reports, bool* deleted = nullptr)
      : m_reports(reports), m_deleted(deleted) {}
  // Sets the caller's flag so a test can see that the stream deleted an owned tracer.
  ~RecordingTracer() override {
    if (m_deleted) *m_deleted = true;
  }
  void Progress(int32_t consumed, int32_t total) override {
    m_reports.emplace_back(consumed, total);
  }

 private:
  // Refers to the test's vector, which must outlive the tracer.
  Reports& m_reports;
  bool* m_deleted;
};

class ProgressStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/vk_progress_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_data.resize(200000);
    // Byte values 0 to 240 repeat, zero bytes included.
    for (size_t i = 0; i < m_data.size(); ++i) m_data[i] = static_cast<char>(i % 241);
    m_path = m_dir + "/data";
    // The temporary ofstream closes at the end of the statement, so the file is complete before
    // any test opens it.
    std::ofstream(m_path, std::ios::binary) << m_data;
  }
  void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

  std::string m_dir;
  std::string m_path;
  std::string m_data;
};

TEST_F(ProgressStreamTest, ReportsTheStateBeforeEachRefill) {
  Reports reports;
  bool tracerDeleted = false;
  {
    // Both the source and the tracer are handed over with true; the stream is expected to delete
    // both when it goes away.
    zqprogressstream in(new zqifstream(m_path), true, new RecordingTracer(reports, &tracerDeleted),
                        true);
    EXPECT_EQ(in.Total(), 200000);
    std::string got;
    in >> got;
    EXPECT_EQ(got, m_data);
  }
  // Three reports at 65536, 131072 and 196608 bytes read, in units of 256 bytes; the total 200000
  // / 256 truncates to 781.
  EXPECT_EQ(reports, (Reports{{256, 781}, {512, 781}, {768, 781}}));
  EXPECT_TRUE(tracerDeleted);
}

TEST_F(ProgressStreamTest, AWrappedSourceReportsItsOwnSourcesOffset) {
  Reports reports;
  RecordingTracer tracer(reports);
  zqifstream file(m_path);
  zqiwrapperstream inner(&file, false);
  // Nothing is owned here: file, wrapper and tracer all live on the stack.
  zqprogressstream in(&inner, false, &tracer, false);
  EXPECT_EQ(in.Total(), 200000);
  std::string got;
  in >> got;
  EXPECT_EQ(got, m_data);
  // Consumed follows the file's Tell: 65536, 131072, 196608 bytes read.
  EXPECT_EQ(reports, (Reports{{256, 781}, {512, 781}, {768, 781}}));
}

TEST_F(ProgressStreamTest, ReportsStayInRangeAfterReposition) {
  Reports reports;
  RecordingTracer tracer(reports);
  zqprogressstream in(new zqifstream(m_path), true, &tracer, false);
  ASSERT_EQ(in.GetByte(), 0);
  ASSERT_TRUE(in.Seek(150000));
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(m_data[150000]));
  ASSERT_TRUE(in.Seek(10));
  // Consumed follows the source's read offset, not the logical position 10; the offset is 10 +
  // 65536 = 65546.
  EXPECT_EQ(in.Consumed(), 10 + 65536);
  std::string rest;
  in >> rest;
  EXPECT_EQ(rest, m_data.substr(10));
  // A seek past the 200000-byte end fails.
  EXPECT_FALSE(in.Seek(500000));
  ASSERT_FALSE(reports.empty());
  // Even after the backward seek, every report stays within 0 and the total.
  for (auto [consumed, total] : reports) {
    EXPECT_GE(consumed, 0);
    EXPECT_LE(consumed, total);
  }
  // A tracer can be replaced; without one nothing is reported.
  in.SetTracer(nullptr, false);
  EXPECT_EQ(in.GetTracer(), nullptr);
}

TEST_F(ProgressStreamTest, NoSourceNoTotal) {
  Reports reports;
  // No source at all: Total is 0, the stream is at its end and GetByte returns -1.
  zqprogressstream in(nullptr, false, new RecordingTracer(reports), true);
  EXPECT_EQ(in.Total(), 0);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.GetByte(), -1);
  zqisstream memory(m_data);
  zqprogressstream overMemory(&memory, false, nullptr, false);
  EXPECT_EQ(overMemory.Total(), 200000);  // the cached size of the block
}

}  // namespace
