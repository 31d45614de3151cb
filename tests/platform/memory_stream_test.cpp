/*
 * Tests zqisstream, which reads a byte block that it either borrows (false) or copies, and
 * zqosstream, which collects written bytes into a string. The input tests check positioning, what
 * end of data returns, how copies and assignments share or duplicate the block, and how a stream
 * with no block fails. The output tests check starting text, embedded NUL bytes, and how the
 * stream behaves after Open, Close, Clear, SetString and ReleaseString.
 */
#include "platform/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZQPlatform::zqisstream;
using ZQPlatform::zqosstream;

// Byte i holds i as a char, so each byte shows its own offset modulo 256; for example,
// Block(100)[99] is 99.
std::string Block(size_t n) {
  std::string data(n, '\0');
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i);
  return data;
}

TEST(ZQIsStreamTest, BorrowedBlockIsTheWindow) {
  const std::string data = Block(100);
  // Passing false borrows the string's memory, so data must outlive in.
  zqisstream in(data.data(), 100, false);
  EXPECT_FALSE(in.OwnsBlock());
  EXPECT_EQ(in.Cursor(), reinterpret_cast<const unsigned char*>(data.data()));  // read in place
  EXPECT_EQ(in.Size(), 0);
  EXPECT_TRUE(in.SizeKnown());
  EXPECT_EQ(in.CachedSize(), 100u);
  ASSERT_TRUE(in.Seek(99));
  EXPECT_EQ(in.GetByte(), 99);
  // Seek accepts 0 to 99 for a 100-byte block and refuses 100, yet Tell reaches 100 once
  // everything has been read.
  EXPECT_FALSE(in.Seek(100));
  ASSERT_TRUE(in.Seek(0));
  char ten[10];
  ASSERT_EQ(in.ReadBytes(ten, 10), 10u);
  EXPECT_EQ(in.Tell(), 10);
  std::string whole;
  // GetString hands back the whole block and leaves the cursor at 10, so SkipBytes(90) lands
  // exactly on the end.
  ASSERT_TRUE(in.GetString(whole));
  EXPECT_EQ(whole, data);  // the whole block, whatever was read
  EXPECT_TRUE(in.SkipBytes(90));
  EXPECT_EQ(in.GetByte(), -1);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Tell(), 100);
  ASSERT_TRUE(in.Rewind());
  EXPECT_TRUE(in.IsGood());
  EXPECT_EQ(in.GetByte(), 0);
}

TEST(ZQIsStreamTest, CopiesIntoAnOutputStreamAndCloses) {
  const std::string data = Block(70000);
  zqisstream in(data);
  zqosstream out;
  in >> out;
  EXPECT_EQ(out.GetString(), data);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_TRUE(in.Rewind());
  // After Close, Tell reports 0 and Seek(0) and Rewind both fail, the same as a stream that never
  // had a block.
  in.Close();
  EXPECT_FALSE(in.HasBlock());
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Tell(), 0);
  EXPECT_FALSE(in.Seek(0));
  EXPECT_FALSE(in.Rewind());
}

TEST(ZQIsStreamTest, EmptyOrNullBlocksAreRefused) {
  zqisstream in;
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Tell(), 0);
  EXPECT_FALSE(in.Rewind());
  EXPECT_FALSE(in.Seek(0));
  const char byte = 'x';
  // A zero length is refused even with a valid pointer, and a null pointer is refused even with a
  // length of 5.
  EXPECT_FALSE(in.OpenBuffer(&byte, 0, false));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.OpenBuffer(nullptr, 5, true));
  EXPECT_FALSE(in.HasBlock());
  std::string text = "old";
  // On a stream with no block, GetString succeeds and empties its target, so "old" is overwritten.
  EXPECT_TRUE(in.GetString(text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(in.OpenString(""));
  ASSERT_TRUE(in.OpenString("a b\n"));
  EXPECT_TRUE(in.OwnsBlock());
  std::string word;
  ASSERT_TRUE(in.ReadWord(word, 10));
  EXPECT_EQ(word, "a");
}

TEST(ZQIsStreamTest, CopiesBorrowOrCopyAsTheOriginalDoes) {
  const std::string data = "0123456789";
  zqisstream borrowed(data.data(), 10, false);
  borrowed.SkipBytes(3);
  // A copy of a borrowing stream points at the same memory and keeps position 3.
  zqisstream borrowedCopy(borrowed);
  EXPECT_EQ(borrowedCopy.Cursor(), borrowed.Cursor());  // the same memory
  EXPECT_EQ(borrowedCopy.Tell(), 3);

  zqisstream owned(data);
  owned.SkipBytes(4);
  // A copy of an owning stream gets its own bytes at the same position, so the two streams advance
  // independently and both read '4'.
  zqisstream ownedCopy(owned);
  EXPECT_TRUE(ownedCopy.OwnsBlock());
  EXPECT_NE(ownedCopy.Cursor(), owned.Cursor());
  EXPECT_EQ(ownedCopy.Tell(), 4);
  EXPECT_EQ(ownedCopy.GetByte(), '4');
  EXPECT_EQ(owned.GetByte(), '4');

  zqisstream assigned("other text");
  // Assignment takes over the source's ownership and position: the borrowed stream at 3 gives '3',
  // and owned, now at 5 after its GetByte, gives '5'.
  assigned = borrowed;
  EXPECT_FALSE(assigned.OwnsBlock());
  EXPECT_EQ(assigned.GetByte(), '3');
  assigned = owned;
  EXPECT_TRUE(assigned.OwnsBlock());
  EXPECT_EQ(assigned.GetByte(), '5');
  zqisstream& self = assigned;
  // Self-assignment keeps the block and position, so the next byte is '6'.
  assigned = self;
  EXPECT_EQ(assigned.GetByte(), '6');
  zqisstream none;
  assigned = none;
  EXPECT_FALSE(assigned.HasBlock());
  EXPECT_TRUE(assigned.AtEnd());
}

TEST(ZQOsStreamTest, CollectsTextAfterItsStartingText) {
  // GetString includes the starting text, but Tell counts only bytes written after it: 2 for "cd",
  // then 200002 after 200000 more.
  zqosstream out("ab");
  out << "cd";
  EXPECT_EQ(out.GetString(), "abcd");
  EXPECT_EQ(out.Tell(), 2);
  const std::string big = Block(200000);
  out.WriteBytes(big.data(), 200000);
  EXPECT_EQ(out.Tell(), 200002);
  EXPECT_EQ(out.GetString(), "abcd" + big);

  // The length form keeps the embedded NUL, and << writes the integer 5 as the character '5'.
  zqosstream fromBytes("x\0y", 3);
  fromBytes << 5;
  EXPECT_EQ(fromBytes.GetString(), std::string("x\0y5", 4));
}

TEST(ZQOsStreamTest, OpenFailsAndTheStreamStaysWritable) {
  zqosstream out;
  out << "before";
  // Open fails on this stream but leaves it good and still collecting.
  EXPECT_FALSE(out.Open("name"));
  EXPECT_TRUE(out.IsGood());
  out << "after";
  EXPECT_EQ(out.GetString(), "beforeafter");
  out.Close();
  EXPECT_TRUE(out.AtEnd());
  out << "dropped";
  EXPECT_EQ(out.GetString(), "beforeafter");
}

TEST(ZQOsStreamTest, ClearSetStringReleaseAndCopies) {
  zqosstream out;
  out << "one";
  zqosstream copy(out);
  copy << "two";
  EXPECT_EQ(copy.GetString(), "onetwo");
  EXPECT_EQ(out.GetString(), "one");
  zqosstream assigned;
  assigned = copy;
  EXPECT_EQ(assigned.GetString(), "onetwo");

  out.Close();
  out.Clear();
  EXPECT_TRUE(out.IsGood());
  EXPECT_EQ(out.Tell(), 0);
  EXPECT_EQ(out.GetString(), "");
  // SetString makes "text" the starting text, so after writing "!" Tell is 1.
  EXPECT_TRUE(out.SetString("text"));
  out << "!";
  EXPECT_EQ(out.GetString(), "text!");
  EXPECT_EQ(out.Tell(), 1);
  out.ReleaseString();
  EXPECT_EQ(out.GetString(), "");
  EXPECT_TRUE(out.SetString("bytes\0more", 10));
  EXPECT_EQ(out.GetString(), std::string("bytes\0more", 10));
}

}  // namespace
