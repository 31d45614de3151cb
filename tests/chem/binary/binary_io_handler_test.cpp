/*
 * Tests the binary I/O handler's registries of reader, writer and object-writer clones: insertion
 * order, duplicates, defaults, the tag-length limit, exact-match replacement, copies and Clear.
 * Each test builds its own handler from the support header's LogReader and FixedWriter, so no
 * registrations leak between tests. Type ids are read through ZQTypeIdOf at start-up and compared,
 * never written as literals. The process-wide initialiser list cannot be emptied, so its order is
 * checked by running a separate tool and reading its output.
 */
#include "chem/binary/binary_io_handler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "binary_test_support.h"
#include "platform/memory_stream.h"

using namespace ROVeza;
using binary_test::FixedWriter;
using binary_test::LogReader;
using binary_test::TestObject;
using ZQSystem::ZQBase;
using ZQSystem::ZQIterHolder;
using ZQSystem::ZQReadFxnBase;
using ZQSystem::ZQWriteFxnBase;

namespace {

// Tag and type id of every reader, in list order.
std::string Readers(const ZQBinaryIOHandlerBase& handler) {
  std::string out;
  // Each entry becomes "tag/typeid" plus a blank, so an empty list gives "" and whole lists
  // compare as one string.
  for (ZQIterHolder<ZQReadFxnBase> i(handler.GetReaders()); i.IsValid(); ++i)
    out += std::string(i->Tag()) + "/" + std::to_string(i->TypeId()) + " ";
  return out;
}

// Same format as Readers, over the plain writer list; object writers are not included.
std::string Writers(const ZQBinaryIOHandlerBase& handler) {
  std::string out;
  for (ZQIterHolder<ZQWriteFxnBase> i(handler.GetWriters()); i.IsValid(); ++i)
    out += std::string(i->Tag()) + "/" + std::to_string(i->TypeId()) + " ";
  return out;
}

// An object writer for int entries.
class IntObjectWriter : public ZQObjectWriteFxn {
 public:
  // The tag is a parameter so tests can register object writers with tags at and just past the
  // length limit.
  explicit IntObjectWriter(std::string tag = "IntObject") : m_tag(std::move(tag)) {}
  const char* Tag() const override { return m_tag.c_str(); }
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<int>(); }
  IntObjectWriter* CreateCopy() const override { return new IntObjectWriter(*this); }
  // Writes nothing and reports success; these tests only look at how the writer is registered and
  // copied.
  bool Write(ZQPlatform::zqostream&, const ZQSystem::ZQBaseData&, ZQBinaryIOHandler&) const override { return true; }

 private:
  std::string m_tag;
};

// Ids depend on the order in which types are first asked for during the run, so they are captured
// once here and only compared.
const int kBase = ZQSystem::ZQTypeIdOf<ZQBase>();
const int kObject = ZQSystem::ZQTypeIdOf<TestObject>();

// A fresh handler has empty lists and defaults with an empty tag and type id 0.
TEST(BinaryIOHandler, NewHandlerHasOnlyDefaults) {
  ZQBinaryIOHandler handler;
  EXPECT_EQ(Readers(handler), "");
  EXPECT_EQ(Writers(handler), "");
  EXPECT_FALSE(ZQIterHolder<ZQObjectWriteFxn>(handler.GetObjectWriters()).IsValid());
  ASSERT_NE(handler.GetDefaultReader(), nullptr);
  EXPECT_STREQ(handler.GetDefaultReader()->Tag(), "");
  EXPECT_EQ(handler.GetDefaultReader()->TypeId(), 0);
  ASSERT_NE(handler.GetDefaultWriter(), nullptr);
  EXPECT_STREQ(handler.GetDefaultWriter()->Tag(), "");
  EXPECT_EQ(handler.GetDefaultWriter()->TypeId(), 0);
  EXPECT_TRUE(handler.IsA(handler.TypeId()));
  EXPECT_TRUE(handler.IsA(kBase));
  // The handler is a ZQBase but not a TestObject, which pins down its IsA chain.
  EXPECT_FALSE(handler.IsA(kObject));

  // The default reader skips the payload; the default writer writes nothing.
  auto in = binary_test::In("abcde");
  auto* reader = dynamic_cast<ZQSystem::ZQDefaultReadFxn*>(handler.GetDefaultReader());
  ASSERT_NE(reader, nullptr);
  // With a low size of 3 the default reader skips "abc" of "abcde", leaving 'd' as the next byte.
  EXPECT_EQ(reader->Read(in, 3, 0, nullptr, nullptr), ZQBSuccess);
  EXPECT_EQ(in.GetByte(), 'd');
  ZQPlatform::zqosstream out;
  auto* writer = dynamic_cast<ZQSystem::ZQDefaultWriteFxn*>(handler.GetDefaultWriter());
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(writer->Write(out, handler));
  EXPECT_EQ(out.GetString(), "");
}

TEST(BinaryIOHandler, RegistersClonesInOrderAndAsDefault) {
  ZQBinaryIOHandler handler;
  {
    // The handler stores a clone: this temporary is destroyed before the lists are read, yet its
    // entry stays.
    LogReader<ZQBase> temporary("A", nullptr);
    EXPECT_TRUE(handler.AddReader(temporary));
  }
  EXPECT_TRUE(handler.AddReader(LogReader<ZQBase>("A", nullptr)));  // duplicates stay
  EXPECT_TRUE(handler.AddReader(LogReader<TestObject>("B", nullptr)));
  EXPECT_TRUE(handler.AddWriter(FixedWriter<ZQBase>("W", "")));
  EXPECT_TRUE(handler.AddObjectWriter(IntObjectWriter()));
  const std::string a = "A/" + std::to_string(kBase);
  // Expected "A/<ZQBase id> " twice, then "B/<TestObject id> ".
  EXPECT_EQ(Readers(handler), a + " " + a + " B/" + std::to_string(kObject) + " ");
  EXPECT_EQ(Writers(handler), "W/" + std::to_string(kBase) + " ");

  // Passing true makes the clone the default instead of appending it; the reader list after this
  // is unchanged.
  EXPECT_TRUE(handler.AddReader(LogReader<ZQBase>("D", nullptr), true));
  EXPECT_TRUE(handler.AddWriter(FixedWriter<ZQBase>("DW", ""), true));
  EXPECT_STREQ(handler.GetDefaultReader()->Tag(), "D");
  EXPECT_STREQ(handler.GetDefaultWriter()->Tag(), "DW");
  EXPECT_EQ(Readers(handler), a + " " + a + " B/" + std::to_string(kObject) + " ");

  // Tags of 1023 bytes are the longest that register.
  const std::string longest(1023, 't');
  // Each of the three registries accepts a 1023-byte tag.
  EXPECT_TRUE(handler.AddReader(LogReader<ZQBase>(longest, nullptr)));
  EXPECT_TRUE(handler.AddWriter(FixedWriter<ZQBase>(longest, "")));
  EXPECT_TRUE(handler.AddObjectWriter(IntObjectWriter(longest)));
}

// Each registration runs in a child of its own, so every fatal exit is checked separately; the
// object writer reports the same message as the plain writer.
TEST(BinaryIOHandlerDeathTest, TagsOf1024BytesAreFatal) {
  const std::string tooLong(1024, 't');
  EXPECT_EXIT(
      {
        ZQBinaryIOHandler handler;
        handler.AddReader(LogReader<ZQBase>(tooLong, nullptr));
      },
      testing::ExitedWithCode(1), "Fatal: Attempt to register reader function which has a tag length of > 1024 bytes");
  EXPECT_EXIT(
      {
        ZQBinaryIOHandler handler;
        handler.AddWriter(FixedWriter<ZQBase>(tooLong, ""));
      },
      testing::ExitedWithCode(1), "Fatal: Attempt to register writer function which has a tag length of > 1024 bytes");
  EXPECT_EXIT(
      {
        ZQBinaryIOHandler handler;
        handler.AddObjectWriter(IntObjectWriter(tooLong));
      },
      testing::ExitedWithCode(1), "Fatal: Attempt to register writer function which has a tag length of > 1024 bytes");
}

TEST(BinaryIOHandler, ReplaceMatchesTagAndTypeExactly) {
  std::string log;
  ZQBinaryIOHandler handler;
  handler.AddReader(LogReader<ZQBase>("T", &log));
  handler.AddReader(LogReader<TestObject>("T", &log));
  handler.AddReader(LogReader<TestObject>("U", &log));
  // Only the TestObject reader tagged "T" matches both tag and type; the ZQBase "T" and TestObject
  // "U" entries stay, so the list keeps 3 entries.
  EXPECT_TRUE(handler.ReplaceReader(LogReader<TestObject>("T", nullptr, ZQBCheckFailed)));
  const auto& readers = handler.Readers();
  ASSERT_EQ(readers.size(), 3u);
  TestObject object;
  auto in = binary_test::In("x");
  // The first (ZQBase) reader is untouched; the second now returns 2.
  EXPECT_EQ(dynamic_cast<ZQSystem::ZQReadFxn<TestObject>*>(readers[1])->Read(in, object, 0, 0, handler), ZQBCheckFailed);
  EXPECT_NE(dynamic_cast<LogReader<ZQBase>*>(readers[0]), nullptr);
  EXPECT_STREQ(readers[2]->Tag(), "U");
  // No entry has tag "V", so nothing is replaced and nothing is appended.
  EXPECT_FALSE(handler.ReplaceReader(LogReader<TestObject>("V", nullptr)));
  EXPECT_EQ(handler.Readers().size(), 3u);

  handler.AddWriter(FixedWriter<ZQBase>("W", "1"));
  // The tag matches but the type id does not, so the ZQBase writer stays.
  EXPECT_FALSE(handler.ReplaceWriter(FixedWriter<TestObject>("W", "2")));
  EXPECT_TRUE(handler.ReplaceWriter(FixedWriter<ZQBase>("W", "3")));
  ZQPlatform::zqosstream out;
  TestObject source;
  // "3" in the output proves the ZQBase writer was swapped for the new one rather than kept.
  dynamic_cast<ZQSystem::ZQWriteFxn<ZQBase>*>(handler.Writers()[0])->Write(out, source, handler);
  EXPECT_EQ(out.GetString(), "3");
  // The defaults are never replaced this way.
  EXPECT_FALSE(handler.ReplaceReader(ZQSystem::ZQDefaultReader()));
}

TEST(BinaryIOHandler, CopiesAreIndependent) {
  ZQBinaryIOHandler source;
  source.AddReader(LogReader<ZQBase>("R", nullptr));
  source.AddWriter(FixedWriter<ZQBase>("W", ""));
  source.AddWriter(FixedWriter<ZQBase>("DW", ""), true);
  source.AddObjectWriter(IntObjectWriter());

  ZQBinaryIOHandler copy(source);
  // Copying through the base interface is checked next to the copy constructor, CreateCopy and
  // assignment over a handler that already had a reader.
  ZQBinaryIOHandler viaInterface(static_cast<const ZQBinaryIOHandlerBase&>(source));
  std::unique_ptr<ZQBinaryIOHandler> clone(source.CreateCopy());
  ZQBinaryIOHandler assigned;
  assigned.AddReader(LogReader<ZQBase>("old", nullptr));
  assigned = source;
  for (ZQBinaryIOHandler* h : {&copy, &viaInterface, clone.get(), &assigned}) {
    EXPECT_EQ(Readers(*h), Readers(source));
    EXPECT_EQ(Writers(*h), Writers(source));
    EXPECT_STREQ(h->GetDefaultWriter()->Tag(), "DW");
    // Different pointers: every copy holds its own clones, not the source's entries.
    EXPECT_NE(h->Readers()[0], source.Readers()[0]);
    ASSERT_EQ(h->ObjectWriters().size(), 1u);
    EXPECT_NE(h->ObjectWriters()[0], source.ObjectWriters()[0]);
    // Adding to and clearing each copy must leave the source as checked after the loop.
    h->AddReader(LogReader<ZQBase>("more", nullptr));
    h->Clear();
  }
  EXPECT_EQ(Readers(source), "R/" + std::to_string(kBase) + " ");
  EXPECT_EQ(source.ObjectWriters().size(), 1u);
  assigned = source;
  const ZQBinaryIOHandler& same = assigned;
  assigned = same;  // self-assignment keeps everything
  EXPECT_EQ(Readers(assigned), Readers(source));
}

TEST(BinaryIOHandler, ClearEmptiesListsAndRenewsDefaults) {
  ZQBinaryIOHandler handler;
  handler.AddReader(LogReader<ZQBase>("R", nullptr));
  handler.AddReader(LogReader<ZQBase>("DR", nullptr), true);
  handler.AddWriter(FixedWriter<ZQBase>("W", ""));
  handler.AddObjectWriter(IntObjectWriter());
  handler.Clear();
  EXPECT_FALSE(ZQIterHolder<ZQReadFxnBase>(handler.GetReaders()).IsValid());
  EXPECT_FALSE(ZQIterHolder<ZQWriteFxnBase>(handler.GetWriters()).IsValid());
  EXPECT_FALSE(ZQIterHolder<ZQObjectWriteFxn>(handler.GetObjectWriters()).IsValid());
  // After Clear the defaults are new ZQDefaultReader and ZQDefaultWriter objects, not the "DR"
  // reader that was the default before.
  EXPECT_STREQ(handler.GetDefaultReader()->Tag(), "");
  EXPECT_NE(dynamic_cast<ZQSystem::ZQDefaultReader*>(handler.GetDefaultReader()), nullptr);
  EXPECT_NE(dynamic_cast<ZQSystem::ZQDefaultWriter*>(handler.GetDefaultWriter()), nullptr);
}

TEST(BinaryIOHandler, InitialisersRunFirstAddedFirst) {
  // The process-wide list is never emptied, so it is filled in a process
  // of its own.
  const std::string command = std::string("'") + VK_TEST_TOOL_DIR + "/binary_handler_initialisers'";
  // The tool path is quoted for the shell, so a directory with blanks still runs.
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  // pclose returning 0 means the tool exited with status 0.
  EXPECT_EQ(pclose(pipe), 0);
  // The standard record set heads the list; the tool's own follow it.
  EXPECT_EQ(output.rfind("ZQMolBase ZQMolTitle ZQMolCT ", 0), 0u) << output;
  // The tool prints its own records after the standard set; their order shows first-added
  // initialisers run first.
  const std::string own = " ZQBaseZQAnnotation first-a first-b second counted 3000\n";
  ASSERT_GE(output.size(), own.size());
  EXPECT_EQ(output.substr(output.size() - own.size()), own) << output;
}

}  // namespace
