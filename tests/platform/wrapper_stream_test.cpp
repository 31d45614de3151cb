/*
 * Tests zqiwrapperstream and zqowrapperstream, which read from a source or write to a sink through
 * a window of their own and may own and delete it. Input tests cover reading, seeking and size
 * through the source, and what Attach does with the same, an exhausted or a refused source. Output
 * tests cover Close writing the window, destruction dropping unwritten data, large writes going
 * out in 65536-byte blocks, and a missing or closed sink.
 */
#include "platform/wrapper_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_stream.h"
#include "platform/stream_test_support.h"

namespace {

using VKTest::ChunkedInput;
using VKTest::RecordingOutput;
using ZQPlatform::zqisstream;
using ZQPlatform::zqiwrapperstream;
using ZQPlatform::zqowrapperstream;

std::string Data(size_t n) {
  std::string data(n, '\0');
  // Since 65536 = 253 * 259 + 9, bytes at the same offset in successive 65536-byte windows differ,
  // so a misplaced window shows up in the comparison.
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i % 253);
  return data;
}

// Sets a flag when deleted.
class TrackedInput : public ChunkedInput {
 public:
  TrackedInput(std::string data, bool& deleted)
      : ChunkedInput(std::move(data), 1000), m_deleted(deleted) {}
  ~TrackedInput() override { m_deleted = true; }

 private:
  // Refers to the test's local flag, which must outlive the object.
  bool& m_deleted;
};

class TrackedOutput : public RecordingOutput {
 public:
  explicit TrackedOutput(bool& deleted) : m_deleted(deleted) {}
  ~TrackedOutput() override { m_deleted = true; }

 private:
  bool& m_deleted;
};

// Refuses every source.
class PickyWrapper : public zqiwrapperstream {
 public:
  bool OnAttach(zqistream*) override { return false; }
};

TEST(ZQIWrapperStreamTest, ReadsTheSourceThroughItsOwnWindow) {
  const std::string data = Data(150000);
  zqisstream source(data.data(), 150000, false);
  zqiwrapperstream in(&source, false);
  EXPECT_TRUE(in.IsGood());
  EXPECT_EQ(in.Size(), 150000);  // the source's cached size
  std::string got;
  in >> got;
  EXPECT_EQ(got, data);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Tell(), 150000);

  ASSERT_TRUE(in.Seek(70000));
  EXPECT_EQ(in.GetByte(), static_cast<unsigned char>(data[70000]));
  // Only offsets below the size are accepted; 150000 is the end itself.
  EXPECT_FALSE(in.Seek(150000));
  EXPECT_FALSE(in.Seek(200000));

  // Default-constructed: no source at all.
  zqiwrapperstream empty;
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(empty.Size(), 0);
  EXPECT_FALSE(empty.Seek(0));
  EXPECT_FALSE(empty.Fill());
}

TEST(ZQIWrapperStreamTest, AttachDetachAndOwnership) {
  bool deleted = false;
  auto* owned = new TrackedInput("line\n", deleted);
  zqiwrapperstream in(owned, true);
  EXPECT_TRUE(in.OwnsSource());
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "line");
  // Attaching the current source again changes nothing, even at its end.
  EXPECT_FALSE(in.ReadLine(line, 100));
  // Attaching the current source fails and keeps the earlier ownership, although false is passed.
  EXPECT_FALSE(in.Attach(owned, false));
  EXPECT_TRUE(in.OwnsSource());
  EXPECT_FALSE(deleted);

  // An exhausted source leaves the wrapper at the end at once.
  zqisstream exhausted("x");
  exhausted.GetByte();
  exhausted.GetByte();
  // Fails, yet the previous source is still detached first.
  EXPECT_FALSE(in.Attach(&exhausted, false));
  EXPECT_TRUE(deleted);  // the owned source went with the detach
  EXPECT_TRUE(in.AtEnd());

  zqisstream fresh("abc");
  PickyWrapper picky;
  // OnAttach returning false makes Attach fail and leaves the wrapper at its end.
  EXPECT_FALSE(picky.Attach(&fresh, false));
  EXPECT_TRUE(picky.AtEnd());

  in.Attach(&fresh, false);
  in.Close();
  EXPECT_EQ(in.GetSource(), nullptr);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(fresh.GetByte(), 'a');  // a borrowed source is left alone
}

TEST(ZQOWrapperStreamTest, CloseWritesTheWindowAndDestructionDropsIt) {
  RecordingOutput sink;
  {
    zqowrapperstream out(&sink, false);
    out << "kept";
    out.Close();
    EXPECT_TRUE(out.AtEnd());
  }
  EXPECT_EQ(sink.data, "kept");
  EXPECT_EQ(sink.flushes, 2);  // the wrapper's flush and the detach
  {
    zqowrapperstream out(&sink, false);
    out << "dropped";
  }
  // Destroyed without Close, so the buffered "dropped" never reaches the sink.
  EXPECT_EQ(sink.data, "kept");

  const std::string big = Data(200000);
  zqowrapperstream out(&sink, false);
  EXPECT_EQ(out.WriteBytes(big.data(), 200000), 200000u);
  // Each full 65536-byte window is written as it fills: 3 windows are 196608 bytes, and the other
  // 3392 wait in the window until the flush.
  EXPECT_EQ(sink.data.size(), 4u + 3u * 65536u);
  out << ZQPlatform::ZQFlushStream;
  EXPECT_EQ(sink.data, "kept" + big);
  // Tell counts only what went through this wrapper, not the sink's earlier "kept".
  EXPECT_EQ(out.Tell(), 200000);
}

TEST(ZQOWrapperStreamTest, SinkOwnershipAndMissingSink) {
  bool deleted = false;
  auto* owned = new TrackedOutput(deleted);
  {
    zqowrapperstream out(owned, true);
    // Unlike the input side, attaching the same sink reports success.
    EXPECT_TRUE(out.Attach(owned, false));  // the same sink: nothing changes
    EXPECT_TRUE(out.OwnsSink());
  }
  EXPECT_TRUE(deleted);

  zqowrapperstream none;
  EXPECT_TRUE(none.IsGood());
  EXPECT_FALSE(none.Flush());
  EXPECT_FALSE(none.Seek(70000));
  EXPECT_EQ(none.Size(), 0);
  const std::string big = Data(70000);
  // With no sink, only the first window fills: 65536 of 70000 bytes are accepted.
  EXPECT_EQ(none.WriteBytes(big.data(), 70000), 65536u);  // the full window cannot be emptied

  RecordingOutput closed;
  closed.Close();
  zqowrapperstream onClosed(&closed, false);
  EXPECT_TRUE(onClosed.AtEnd());
  onClosed << "x";
  // On a closed sink, the write is not counted.
  EXPECT_EQ(onClosed.Tell(), 0);
}

}  // namespace
