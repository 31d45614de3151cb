/*
 * Tests two things: the binary handler that a molecule stream makes on first use and carries into
 * copies, and ZQStreamWriteMolDirect in binary, XYZ and other formats. ByteWriter writes one byte
 * per call, so the stream's output string shows which writers ran and in what order.
 * PlainMolStream is a bare stream base used only for its handler. The XYZ test swaps in a
 * recording writer and restores the installed one at the end.
 */
#include "chem/formats/binary_mol_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/binary/binary_io_handler.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/xyz_writer_seam.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol.h"
#include "platform/memory_stream.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;

namespace {

// Writes one fixed byte for every molecule of class M and returns a fixed result.
template <class M>
class ByteWriter : public ZQSystem::ZQWriteFxn<M> {
 public:
  ByteWriter(char byte, bool result) : m_byte(byte), m_result(result) {}
  const char* Tag() const override { return "test"; }
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<M>(); }
  ByteWriter* CreateCopy() const override { return new ByteWriter(*this); }
  // The byte is put before the result is returned, so a failing writer still leaves its mark. At
  // 487, the 'C' writer returns false and ZQWriteBinaryFailed is expected, yet the output is still
  // "MMC".
  bool Write(ZQPlatform::zqostream& out, const M&, ZQBinaryIOHandler&) const override {
    out.PutByte(static_cast<unsigned char>(m_byte));
    return m_result;
  }

 private:
  char m_byte;
  bool m_result;
};

// A molecule stream base with nothing of its own, to copy.
class PlainMolStream : public zqmolstreambase {
 public:
  // Opening always fails; the stream is never read or written. SetFormat only stores the format so
  // the base can be instantiated.
  bool open(const char*) override { return false; }
  bool SetFormat(unsigned format) override {
    m_format = format;
    return true;
  }
  bool SetFlavor(unsigned, int) override { return true; }
  void close() override {}
};

TEST(MolStreamBinaryHandler, MadeOnFirstUseAndCopiedWithTheStream) {
  PlainMolStream stream;
  ZQBinaryIOHandler& handler = stream.GetBinaryIOHandler();
  // A second call returns the same handler, so it is made once per stream and then kept.
  EXPECT_EQ(&stream.GetBinaryIOHandler(), &handler);
  // This is the process-wide reader count. At 473 it shows that an assignment brings over the
  // standard readers and nothing else.
  const size_t standard = handler.Readers().size();  // whatever the process registers
  handler.AddWriter(ByteWriter<ZQMolBase>('a', true));

  PlainMolStream copy(stream);
  ZQBinaryIOHandler& copied = copy.GetBinaryIOHandler();
  // The copy owns a separate handler, and its writers are separate objects. Adding to one handler
  // leaves the other's count unchanged, as 467 checks.
  EXPECT_NE(&copied, &handler);
  ASSERT_EQ(copied.Writers().size(), handler.Writers().size());
  EXPECT_NE(copied.Writers().back(), handler.Writers().back());
  copied.AddWriter(ByteWriter<ZQMolBase>('b', true));
  EXPECT_EQ(copied.Writers().size(), handler.Writers().size() + 1);

  PlainMolStream assigned;
  assigned.GetBinaryIOHandler();
  assigned = copy;
  EXPECT_EQ(assigned.GetBinaryIOHandler().Writers().size(), copied.Writers().size());
  EXPECT_EQ(assigned.GetBinaryIOHandler().Readers().size(), standard);
}

TEST(StreamWriteMolDirect, BinaryFormatWritesTheRecord) {
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatBinaryV2));
  // Clearing removes the standard writers, so only the two byte writers can match and the output
  // is exactly "MMC".
  out.GetBinaryIOHandler().Clear();  // without the standard set
  out.GetBinaryIOHandler().AddWriter(ByteWriter<ZQMolBase>('M', true));
  out.GetBinaryIOHandler().AddWriter(ByteWriter<ZQMCMolBase>('C', false));
  ZQGraphMol mol;
  ZQDefaultMCMol mc;
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol), ZQWriteSuccess);
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol.Mol()), ZQWriteSuccess);
  EXPECT_EQ(ZQStreamWriteMolDirect(out, static_cast<const ZQMCMolBase&>(mc)), ZQWriteBinaryFailed);
  EXPECT_EQ(out.GetString(), "MMC");
}

bool g_xyzFirst = false;
bool g_xyzSecond = false;
int g_xyzCalls = 0;
// Counts calls and keeps the flags of the last one; each of the three molecule forms must reach
// it.
bool RecordingXYZWriter(zqmolostream&, const ZQMolBase&, bool first, bool second) {
  ++g_xyzCalls;
  g_xyzFirst = first;
  g_xyzSecond = second;
  return false;
}

TEST(StreamWriteMolDirect, XYZFormatCallsTheXYZWriterWithBothFlags) {
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatXYZ));
  ZQGraphMol mol;
  ZQDefaultMCMol mc;
  const ZQXYZWriterFn installed = ZQGetXYZWriter();
  ZQSetXYZWriter(&RecordingXYZWriter);
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol), ZQWriteSuccess);
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol.Mol()), ZQWriteSuccess);
  EXPECT_EQ(ZQStreamWriteMolDirect(out, static_cast<const ZQMCMolBase&>(mc)), ZQWriteSuccess);
  // Removing the writer makes the next write warn and mark the output failed, even though the call
  // still returns ZQWriteSuccess.
  ZQSetXYZWriter(nullptr);
  EXPECT_EQ(g_xyzCalls, 3);
  EXPECT_TRUE(g_xyzFirst);
  EXPECT_TRUE(g_xyzSecond);

  // Without an XYZ writer the call is reported and the output marked failed.
  MessageCapture messages;
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol), ZQWriteSuccess);
  EXPECT_EQ(messages.Take(), "Warning: No writer for XYZ format is available.\n");
  EXPECT_TRUE(out.WriteFailed());
  // Restores the writer that was installed, so later tests in the process see it.
  ZQSetXYZWriter(installed);
}

TEST(StreamWriteMolDirect, OtherFormatsUseTheStreamWriters) {
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatSmiles));
  ZQGraphMol mol;
  mol->NewAtom(6);
  mol->SetTitle("one");
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol), ZQWriteSuccess);
  EXPECT_EQ(ZQStreamWriteMolDirect(out, mol.Mol()), ZQWriteSuccess);
  ZQDefaultMCMol mc;
  mc.CopyFrom(mol.Mol());
  EXPECT_EQ(ZQStreamWriteMolDirect(out, static_cast<const ZQMCMolBase&>(mc)), ZQWriteSuccess);
  // All three forms, the graph handle, its plain molecule and a multi-conformer copy, produce the
  // same SMILES line.
  EXPECT_EQ(out.GetString(), "[C] one\n[C] one\n[C] one\n");
}

}  // namespace
