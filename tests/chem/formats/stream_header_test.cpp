#include "chem/formats/stream_header.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/binary/mol_record.h"
#include "chem/binary/object_records.h"
#include "chem/formats/mol_stream.h"
#include "platform/memory_stream.h"
#include "system/container.h"

using ROVeza::zqmolistream;
using ZQSystem::ZQHeader;

namespace {

void Register(ROVeza::ZQBinaryIOHandler& handler) {
  ROVeza::ZQRegisterMolRecordIO(handler);
  ROVeza::ZQRegisterContainerRecordIO(handler);
}

// A header record for a program, followed by the given bytes.
std::string File(const std::string& program, const std::string& after) {
  ROVeza::ZQBinaryIOHandler handler;
  Register(handler);
  ZQHeader h;
  h.SetProgram(program);
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ROVeza::ZQBWriteHeaderRecord(out, h, handler));
  return out.GetString() + after;
}

// A binary molecule stream over the bytes, with the records registered.
void Open(zqmolistream& in, const std::string& bytes, unsigned format = 15) {
  ASSERT_TRUE(in.openstring(bytes));
  in.SetFormat(format);
  Register(in.GetBinaryIOHandler());
}

TEST(StreamHeaderTest, ReadsTheLeadingHeader) {
  zqmolistream in;
  Open(in, File("maker", "tail"));
  ZQHeader h;
  EXPECT_TRUE(ROVeza::ZQBReadObjectOrHeader(in, h));
  EXPECT_EQ(h.GetProgram(), "maker");
  // The stream stands after the header.
  std::string rest(4, '\0');
  EXPECT_EQ(in.GetActiveStream()->ReadBytes(rest.data(), 4), 4u);
  EXPECT_EQ(rest, "tail");
}

TEST(StreamHeaderTest, AHeaderWithDataGainsHistory) {
  zqmolistream in;
  Open(in, File("maker", ""));
  ZQHeader h;
  h.SetProgram("mine");
  EXPECT_TRUE(ROVeza::ZQBReadObjectOrHeader(in, h));
  EXPECT_EQ(h.GetProgram(), "mine");
  EXPECT_EQ(h.GetHistoryCount(), 1);
  EXPECT_EQ(h.GetData<ZQHeader>("0")->GetProgram(), "maker");

  // Any data object: the history is added the same way.
  zqmolistream again;
  Open(again, File("maker", ""));
  ZQSystem::ZQContainer box;
  box.SetData<std::string>("program", "box");
  EXPECT_TRUE(ROVeza::ZQBReadObjectOrHeader(again, box));
  EXPECT_EQ(*box.GetData<int>("history"), 1);
  EXPECT_EQ(box.GetData<ZQHeader>("0")->GetProgram(), "maker");
}

TEST(StreamHeaderTest, NoHeader) {
  ZQHeader h;
  zqmolistream smiles;
  Open(smiles, File("maker", ""), 1);
  EXPECT_FALSE(ROVeza::ZQBReadObjectOrHeader(smiles, h));
  // A file that starts with something else is left untouched.
  zqmolistream other;
  const std::string bytes = std::string("\0\x85Other\x81x", 9);
  Open(other, bytes);
  EXPECT_FALSE(ROVeza::ZQBReadObjectOrHeader(other, h));
  EXPECT_EQ(other.GetActiveStream()->Tell(), 0);
  EXPECT_FALSE(h.HasAnyData());
  // Only at the start of the stream.
  zqmolistream twice;
  Open(twice, File("a", ""));
  EXPECT_TRUE(ROVeza::ZQBReadObjectOrHeader(twice, h));
  ZQHeader second;
  EXPECT_FALSE(ROVeza::ZQBReadObjectOrHeader(twice, second));
}

}  // namespace
