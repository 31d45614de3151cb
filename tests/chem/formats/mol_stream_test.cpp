/*
 * Tests the molecule input and output streams: opening by path, descriptor, string or standard
 * input; choosing format and flavor from the file name; reading SMILES, SDF and binary records
 * with their warnings and bad-record counts; a read-ahead queue that conformer gathering draws on;
 * and writing plain, gzip and binary output. The fixture swaps the SMILES text writer for
 * CountingWriter, so SMILES output reads "A<atoms>B<bonds>" and tests check what was written
 * without the notation writer. The fixture also gives every test a scratch directory that is
 * removed afterwards. MessageCapture collects the warnings so their exact text can be compared.
 */
#include "chem/formats/mol_stream.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream_ops.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/pdb_data.h"
#include "chem/formats/smiles_format.h"
#include "chem/formats/stereo_seam.h"
#include "chem/model/conf_test.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_reader.h"
#include "platform/file_stream.h"
#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"
#include "platform/standard_streams.h"
#include "system/interface/message_capture.h"
#include "system/message_text.h"

using namespace ROVeza;

namespace {

// A SMILES text writer double: "A<atoms>B<bonds>" and the options it got.
unsigned g_lastOptions = 0;
// Records the options it was passed and writes atom and bond counts, e.g. "CCO" gives "A3B2"; it
// never fails.
bool CountingWriter(std::string& text, const ZQMolBase& mol, unsigned options) {
  g_lastOptions = options;
  text = "A" + std::to_string(mol.AtomCount()) + "B" + std::to_string(mol.BondCount());
  return true;
}

class MolStreams : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX of the pattern in place, so m_dir takes the created name only
  // after the call.
  void SetUp() override {
    ZQSetSmilesTextWriter(&CountingWriter);
    char pattern[] = "/tmp/molstreams_testXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // Resets the SMILES writer so the next test starts without the double, then deletes the
    // scratch directory and whatever the test wrote there.
    ZQSetSmilesTextWriter(nullptr);
    std::system(("rm -rf " + m_dir).c_str());
  }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string m_dir;
};

// EXPECT rather than ASSERT lets the helper return a value while still reporting a SMILES that
// fails to parse; the title is set only when one is given.
ZQDefaultMol MolOf(const char* smiles, const char* title = nullptr) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles));
  if (title) mol.SetTitle(title);
  return mol;
}

// ---------------------------------------------------------------------------
// Opening

TEST_F(MolStreams, OpenChoosesStandardInputFileAndFormat) {
  {
    // Only an extension is given, so the stream keeps standard input and takes format 9 from
    // ".sdf".
    zqmolistream in(".sdf");
    EXPECT_EQ(in.GetFormat(), 9u);
    EXPECT_EQ(in.GetActiveStream(), &ZQPlatform::zqstdin);
  }
  {
    // "-" means standard input with the default format 1.
    zqmolistream in("-");
    EXPECT_EQ(in.GetFormat(), 1u);
    EXPECT_TRUE(in.IsValid());
  }
  {
    zqmolistream in;
    EXPECT_EQ(in.GetFormat(), 1u);
    EXPECT_TRUE(in.open(static_cast<const char*>(nullptr)));
  }
  WriteFile(Path("sdf"), "C\n");
  MessageCapture capture;
  // A file named "sdf" has no extension, so no format is found: format 0, an invalid stream and a
  // warning, even though the file exists.
  zqmolistream bare(Path("sdf"));
  EXPECT_EQ(bare.GetFormat(), 0u);
  EXPECT_FALSE(bare.IsValid());
  EXPECT_EQ(capture.Take(), "Warning: Unknown file format set in input stream.\n");
}

TEST_F(MolStreams, MissingFilesWarnAndAreNotValid) {
  MessageCapture capture;
  zqmolistream in("missing.smi");
  EXPECT_FALSE(in.IsValid());
  EXPECT_EQ(capture.Take(), "Warning: Unable to open \"missing.smi\" for reading molecules.\n");
  // Without an extension, the format warning comes before the open warning.
  zqmolistream bare("missing");
  EXPECT_FALSE(bare.IsValid());
  EXPECT_EQ(capture.Take(),
            "Warning: Unknown file format set in input stream.\n"
            "Warning: Unable to open \"missing\" for reading molecules.\n");
  {
    zqmolostream out(Path("no/such/dir/out.smi"));
    EXPECT_FALSE(out.IsValid());
    ZQDefaultMol mol = MolOf("C");
    // The failed open is the only warning; writing to an invalid stream adds no write error.
    out << mol;  // nowhere to go, and no write error on top of the open failure
  }
  EXPECT_EQ(capture.Take(), "Warning: Unable to open \"" + Path("no/such/dir/out.smi") +
                                "\" for writing molecules.\n");
}

TEST_F(MolStreams, FormatAndFlavorSettersReport) {
  MessageCapture capture;
  zqmolistream in;
  // Formats 0 and 11 are refused for input and the format stays at its default of 1.
  EXPECT_FALSE(in.SetFormat(0));
  EXPECT_FALSE(in.SetFormat(11));
  EXPECT_EQ(in.GetFormat(), 1u);
  EXPECT_FALSE(in.SetFlavor(14, 0));
  // The refused flavor is printed in decimal: 0x4003 is 16387.
  EXPECT_FALSE(in.SetFlavor(1, 0x4003));
  EXPECT_TRUE(in.SetFlavor(9, 0x44000));
  EXPECT_EQ(in.GetFlavor(9), 0x44000);
  EXPECT_EQ(capture.Take(),
            "Warning: Unknown file format set in input stream.\n"
            "Warning: Unknown file format set in input stream.\n"
            "Warning: Unknown file format (14) in set iflavor.\n"
            "Warning: Unknown flavor (16387) for format (1) in set iflavor.\n");
  // Output warnings name formats by their text (format 6 is "Daylight TDT", 9 is "MDL SDF"), where
  // the input ones print numbers.
  zqmolostream out;
  EXPECT_FALSE(out.SetFormat(18));
  EXPECT_FALSE(out.SetFlavor(6, 0));
  EXPECT_FALSE(out.SetFlavor(9, 0x7));
  // The refused flavor 0x7 leaves the earlier flavor 0x17 in place.
  EXPECT_EQ(out.GetFlavor(9), 0x17);
  EXPECT_EQ(capture.Take(),
            "Warning: Unknown file format set in output stream.\n"
            "Warning: Unknown file format (Daylight TDT) in set oflavor.\n"
            "Warning: Unknown flavor (7) for format(MDL SDF) in set oflavor .\n");
  // Defaults of the table, set through the streams' own checks.
  EXPECT_EQ(in.GetFlavor(3), 0x4f86);
  EXPECT_EQ(in.GetFlavor(11), 0);
  EXPECT_EQ(out.GetFlavor(7), 0x407d);
  EXPECT_EQ(out.GetFlavor(5), 0);
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(MolStreams, SmilesLinesSkipCommentsAndBlankLines) {
  zqmolistream in;
  // A blank before "#a" still makes it a comment, and the tab before "C" is skipped so "C" is
  // read.
  ASSERT_TRUE(in.openstring(std::string("\n #a\n\tC\n#b\n \t\nCCO\n")));
  ZQDefaultMol mol;
  // Blanks before a SMILES (or a comment) are skipped.
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 1u);
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 3u);
  // At the end, the read returns false and leaves the molecule empty; blank and comment lines
  // never count as bad records.
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 0u);
  EXPECT_EQ(in.GetBadRecordCount(), 0u);
}

TEST_F(MolStreams, BadRecordIsReportedAndSkipped) {
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("CC one\nC1CC two\nc1ccccc1 three\n")));
  ZQDefaultMol mol;
  // The bad record "C1CC two" (an unclosed ring) is skipped inside the second read, which reports
  // it and returns the following molecule.
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_STREQ(mol.GetTitle(), "one");
  capture.Take();
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_STREQ(mol.GetTitle(), "three");
  const std::string messages = capture.Take();
  EXPECT_NE(messages.find("Problem parsing SMILES"), std::string::npos) << messages;
  EXPECT_NE(messages.find("Warning: Error reading molecule \"two\" in SMILES format.\n"), std::string::npos)
      << messages;
  EXPECT_EQ(in.GetBadRecordCount(), 1u);
  // Ring and aromaticity perception ran with the default model.
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagRings));
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagAromaticity));
  // At the end of the data, the read fails without adding any warning.
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(capture.Take(), "");
}

// Titles and lines go into warnings cut to 100 characters ("..." after a
// cut) and with every byte that is not text written as an escape; the caret
// of a SMILES error stays under the failing character of the part shown.
TEST_F(MolStreams, WarningsEchoAtMostAHundredCharactersOfInput) {
  MessageCapture capture;
  ZQDefaultMol mol;
  const std::string title(5000, 't');
  const std::string deep = std::string(500, 'C') + "X" + std::string(500, 'C');
  zqmolistream in;
  // All three lines are refused, so a single read reports them all and returns false at the end.
  ASSERT_TRUE(in.openstring("C1CC " + title + "\n" + deep + "\nC1CC bad\xFF\x01title\n"));
  // (The line with a control byte is refused; where it is shown, both the
  // control byte and the stray byte are escapes, and the caret is under the
  // control byte.)
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(capture.Take(),
            "Warning: Problem parsing SMILES:\nWarning: Unclosed ring.\n"
            "Warning: Error reading molecule \"" + std::string(100, 't') + "...\" in SMILES format.\n"
            "Warning: Problem parsing SMILES:\n"
            "Warning: ..." + std::string(66, 'C') + "X" + std::string(33, 'C') + "...\n"
            "Warning: " + std::string(3 + 66, ' ') + "^\n\n"
            "Warning: Error reading molecule 2 in SMILES format.\n"
            "Warning: Molecule \"bad\\xFFtitle\" in SMILES format has a control byte in a line and is not read:\n"
            "Warning: C1CC bad\\xFF\\x01title\n"
            "Warning: " + std::string(12, ' ') + "^\n");

  // 100 KB of random bytes read as SMILES: every message line is text, at
  // most a hundred characters of the input (each at most four bytes long as
  // an escape) besides the message's own words.
  std::string noise(100000, '\0');
  // The seed is fixed, so the noise and the messages it produces are the same on every run; each
  // byte is taken from the high bits of the state.
  uint32_t state = 12345;
  for (char& c : noise) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 23);
  }
  zqmolistream random;
  ASSERT_TRUE(random.openstring(noise));
  while (ZQStreamReadMol(random, mol)) {
  }
  std::istringstream lines(capture.Take());
  size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // 60 allows for the message's own words and 4 * 100 for a hundred input characters that are
    // all escapes; the 6 leaves room for a "..." at each end of a cut, as in the echo of the deep
    // line.
    EXPECT_LE(line.size(), 60 + 4 * 100 + 6) << line;
    EXPECT_EQ(ZQSystem::ZQMessageText(line, line.size()), line);
  }
  EXPECT_GT(count, 100u);
}

TEST_F(MolStreams, SmilesByteOrderMarkAndOverlongLines) {
  // A byte order mark starts only the data, not later lines; a SMILES text
  // longer than a line may hold is refused (it would be read cut, as another
  // molecule), while a long title is cut and its molecule kept.
  const std::string longSmiles(ZQSmilesLineCapacity + 10, 'C');
  const std::string longTitle(ZQSmilesLineCapacity, 't');
  const std::string fits = "C " + std::string(ZQSmilesLineCapacity - 2, 'u');
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring("\xEF\xBB\xBF" "CCO first\n" + longSmiles + " long\nCC " + longTitle + "\n" + fits +
                            "\n\xEF\xBB\xBF" "C last\n"));
  ZQDefaultMol mol;
  // The byte order mark at the start of the data is skipped, so "CCO first" reads as three atoms
  // with no warning.
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 3u);
  EXPECT_STREQ(mol.GetTitle(), "first");
  EXPECT_EQ(capture.Take(), "");
  // The over-long SMILES record is refused and counted, and the read goes on to "CC" with the long
  // title.
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 2u);
  const std::string cutTitle = mol.GetTitle();
  EXPECT_EQ(cutTitle.size(), 4091u);  // titles are cut by the molecule
  EXPECT_EQ(cutTitle.find_first_not_of('t'), std::string::npos);
  EXPECT_EQ(capture.Take(),
            "Warning: SMILES line longer than 32766 characters.\n"
            "Warning: Error reading molecule 2 in SMILES format.\n");
  // fits is "C " plus capacity − 2 letters, exactly the capacity, so it is read whole with its
  // title.
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 1u);
  EXPECT_EQ(std::string(mol.GetTitle()).substr(0, 3), "uuu");
  EXPECT_EQ(capture.Take(), "");
  // A byte order mark that is not at the start of the data is not skipped, so "C last" is a bad
  // record, the second one.
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  const std::string last = capture.Take();
  EXPECT_NE(last.find("Error reading molecule"), std::string::npos) << last;
  EXPECT_EQ(in.GetBadRecordCount(), 2u);
}

TEST_F(MolStreams, SmilesTextThatFillsTheLineBufferExactly) {
  // A SMILES text of exactly the buffer's capacity followed by a title is
  // whole in the buffer: the molecule is read and only the title is cut.
  const std::string smiles(ZQSmilesLineCapacity, 'C');
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(smiles + " title\n" + smiles + "C title\nO\n"));
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  // The buffer holds exactly ZQSmilesLineCapacity characters of SMILES, so every one becomes an
  // atom.
  EXPECT_EQ(mol.AtomCount(), ZQSmilesLineCapacity);
  EXPECT_EQ(capture.Take(), "");
  // One more 'C' overflows the buffer: that record is refused and the read moves on to "O".
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 1u);
  EXPECT_EQ(capture.Take(),
            "Warning: SMILES line longer than 32766 characters.\n"
            "Warning: Error reading molecule 2 in SMILES format.\n");
}

// Warnings name a record by its title, or by its number in the data when it
// has none; blank and comment lines are no records, and rewinding starts the
// count again.
TEST_F(MolStreams, RefusedRecordsAreNamedByTitleOrNumber) {
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("CC one\n\n# note\nC1CC\nXyz four\nCCC\n")));
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  // The records are "CC one" (1), "C1CC" (2), "Xyz four" (3) and "CCC" (4); the blank line and "#
  // note" are not counted, so the second molecule is record 4.
  EXPECT_EQ(in.GetRecordNumber(), 1u);
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(in.GetRecordNumber(), 4u);
  const std::string messages = capture.Take();
  EXPECT_NE(messages.find("Warning: Error reading molecule 2 in SMILES format.\n"), std::string::npos) << messages;
  EXPECT_NE(messages.find("Warning: Error reading molecule \"four\" in SMILES format.\n"), std::string::npos)
      << messages;
  // Rewinding returns to the first record and restarts the count at 1.
  ASSERT_TRUE(in.rewind());
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(in.GetRecordNumber(), 1u);

  const std::string counts = "  0  0  0     0  0  0  0  0  0999 V2000\n";
  const std::string atom = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";
  zqmolistream sd;
  // counts.substr(6) drops the leading atom and bond count fields so each record can supply its
  // own. The second record declares two atoms but lists one, and the third declares none, so only
  // the first record is read.
  ASSERT_TRUE(sd.openstring("t\n\n\n  1  0" + counts.substr(6) + atom + "M  END\n$$$$\n" +  //
                            "\n\n\n  2  0" + counts.substr(6) + atom + "M  END\n$$$$\n" +     //
                            "\n\n\n" + counts + "M  END\n$$$$\n"));
  ASSERT_TRUE(sd.SetFormat(ZQFormatSDF));
  capture.Take();
  ASSERT_TRUE(ZQStreamReadMol(sd, mol));
  EXPECT_FALSE(ZQStreamReadMol(sd, mol));
  EXPECT_EQ(capture.Take(),
            "Warning: Error reading molecule 2 in MDL SDF format.\n"
            "Warning: Molecule 3 in MDL SDF format has no atoms and is skipped.\n");
}

TEST_F(MolStreams, TextInABinaryFileGivesBadRecords) {
  WriteFile(Path("x.zqb"), "@<TRIPOS>MOLECULE\ntitle\n");
  MessageCapture capture;
  // The ".zqb" extension selects the binary format; the file opens, but its text cannot be read as
  // records.
  zqmolistream in(Path("x.zqb"));
  ASSERT_TRUE(in.IsValid());
  ZQDefaultMol mol;
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  const std::string bad =
      "Warning: data size corrupt in ZQBinary file\n"
      "Warning: Error reading from ZQBinary v2, return value was \"Read Length Failed\"\n";
  // The bytes after the first failure begin no record that reads whole:
  // one record refused, and the rest of the input said to be left unread
  // rather than read as more records out of step.
  EXPECT_EQ(capture.Take(), bad +
                                "Warning: ZQBinary v2 data from position 11 on hold no record that can be read; the "
                                "rest of the input is not read.\n"
                                "Warning: Error reading molecule 1 in ZQBinary v2 format.\n");
  EXPECT_EQ(in.GetBadRecordCount(), 1u);
}

TEST_F(MolStreams, ReadingWithoutAFormatIsFatal) {
  WriteFile(Path("plain"), "C\n");
  // The file opens, but its name gives no format, so reading exits the process with status 1
  // instead of returning false.
  EXPECT_EXIT(
      {
        zqmolistream in(Path("plain"));
        ZQDefaultMol mol;
        ZQStreamReadMol(in, mol);
      },
      ::testing::ExitedWithCode(1), "Fatal: Input molecule format not correctly defined.");
}

TEST_F(MolStreams, ReadAheadQueue) {
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("CCCC\n")));
  // A queued molecule is handed out before the stream's own data, and tell() reports the position
  // it was queued with (1234) until it is taken.
  in.PushMol(new ZQDefaultMol(MolOf("O", "queued")), 1234);
  EXPECT_EQ(in.tell(), 1234);
  EXPECT_TRUE(in.IsValid());
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_STREQ(mol.GetTitle(), "queued");
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagAromaticity));  // queued molecules are not perceived
  // With the queue empty, tell() is back to the string stream's own position, still at its start
  // because nothing has been read yet.
  EXPECT_EQ(in.tell(), 0);
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 4u);

  // seek and open delete what is queued (the sanitizer sees a leak otherwise).
  in.PushMol(new ZQDefaultMol(MolOf("N")), 7);
  EXPECT_TRUE(in.rewind());
  EXPECT_EQ(in.QueuedCount(), 0u);
  in.PushMol(new ZQDefaultMol(MolOf("N")), 7);
  // Reopening, like rewinding, empties the queue.
  in.open("-");
  EXPECT_EQ(in.QueuedCount(), 0u);
  in.PushMol(new ZQDefaultMol(MolOf("N")), 7);  // deleted by the destructor
}

TEST_F(MolStreams, CloseReplacesStandardInput) {
  zqmolistream in;
  EXPECT_EQ(in.GetActiveStream(), &ZQPlatform::zqstdin);
  // Closing leaves a stream other than standard input in place, and the molecule stream becomes
  // invalid.
  in.close();
  EXPECT_NE(in.GetActiveStream(), &ZQPlatform::zqstdin);
  EXPECT_FALSE(in.IsValid());
}

TEST_F(MolStreams, ExtractionOperatorAndIterator) {
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("C a\nCC b\nCCC c\n")));
  ZQGraphMol mol;
  std::vector<std::string> titles;
  while (in >> mol) titles.push_back(mol->GetTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"a", "b", "c"}));

  // openstring reopens the same stream with new data.
  ASSERT_TRUE(in.openstring(std::string("C a\nCC b\n")));
  ZQSystem::ZQIterHolder<ZQMolBase> it(ZQIterStreamMols(in));
  std::vector<unsigned> atoms;
  for (; !it.AtEnd(); ++it) atoms.push_back(it->AtomCount());
  EXPECT_EQ(atoms, (std::vector<unsigned>{1, 2}));

  ASSERT_TRUE(in.openstring(std::string("# nothing\n")));
  ZQSystem::ZQIterHolder<ZQMolBase> empty(ZQIterStreamMols(in));
  // Data holding only comments gives an iterator that is at its end from the start.
  EXPECT_TRUE(empty.AtEnd());
}

// A conformer test double: molecules with the same atom count are conformers.
class SameSizeTest : public ZQDefaultConfTest {
 public:
  // The conformer rule here is atom count alone, so "CO" and "OC" count as conformers of each
  // other.
  bool CompareMols(const ZQMolBase& reference, const ZQMolBase& candidate) const override {
    return reference.AtomCount() == candidate.AtomCount();
  }
  // The copy is a new SameSizeTest, so a copy of the test keeps the same rule.
  ZQConfTestBase* CreateCopy() const override { return new SameSizeTest; }
};

TEST_F(MolStreams, ConformerCacheAndMultiConformerReading) {
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("CC x\n")));
  ASSERT_TRUE(in.SetConfTest(SameSizeTest()));
  ZQDefaultMCMol mc;
  mc.Clear();
  // With nothing queued there is nothing to gather.
  EXPECT_FALSE(ZQCheckConfCache(in, mc));  // empty queue

  ZQDefaultMol first = MolOf("CO", "first");
  ZQDefaultMol second = MolOf("OC", "second");
  in.PushMol(new ZQDefaultMol(first), 10);
  in.PushMol(new ZQDefaultMol(second), 10);
  in.PushMol(new ZQDefaultMol(MolOf("CCC", "third")), 20);
  // The two queued two-atom molecules become two conformers of mc; the three-atom one stays
  // queued, and tell() moves on to its position (20).
  ASSERT_TRUE(ZQCheckConfCache(in, mc));
  EXPECT_EQ(mc.NumConfs(), 2u);
  EXPECT_EQ(mc.AtomCount(), 2u);
  EXPECT_EQ(in.QueuedCount(), 1u);
  EXPECT_EQ(in.tell(), 20);

  {
    MessageCapture capture;
    // The cache check requires a molecule emptied just before; mc already holds conformers, so it
    // refuses and warns.
    EXPECT_FALSE(ZQCheckConfCache(in, mc));  // not freshly emptied
    EXPECT_EQ(capture.Take(), "Warning: Unexpected conformer already in molecule at check cache\n");
  }
  // One record per molecule in SMILES: the queued head first, then a line.
  ASSERT_TRUE(ZQStreamReadMCMol(in, mc));
  EXPECT_EQ(mc.AtomCount(), 3u);
  ASSERT_TRUE(ZQStreamReadMCMol(in, mc));
  EXPECT_EQ(mc.AtomCount(), 2u);
  EXPECT_STREQ(mc.GetTitle(), "x");
  EXPECT_FALSE(ZQStreamReadMCMol(in, mc));
}

TEST_F(MolStreams, GatheringTakesQueuedConformersFirst) {
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("\n")));
  // Format 9 gathers conformers, but its reader is never reached here, because the molecules are
  // taken from the queue.
  ASSERT_TRUE(in.SetFormat(9));  // a gathering format (its reader is not built)
  ASSERT_TRUE(in.SetConfTest(SameSizeTest()));
  in.PushMol(new ZQDefaultMol(MolOf("CO", "a")), 5);
  in.PushMol(new ZQDefaultMol(MolOf("OC", "a")), 5);
  in.PushMol(new ZQDefaultMol(MolOf("CCC", "b")), 9);
  ZQDefaultMCMol mc;
  // The two same-size molecules queued at position 5 form one molecule with two conformers, and
  // tell() then reports the next queued position, 9.
  ASSERT_TRUE(ZQStreamReadMCMol(in, mc));
  EXPECT_EQ(mc.NumConfs(), 2u);
  EXPECT_EQ(in.tell(), 9);
  ASSERT_TRUE(ZQStreamReadMCMol(in, mc));  // the queued head, then the reader stops
  EXPECT_EQ(mc.NumConfs(), 1u);
  EXPECT_EQ(mc.AtomCount(), 3u);
  // When the queue is empty and the data holds nothing readable, the read fails and leaves mc
  // without atoms.
  EXPECT_FALSE(ZQStreamReadMCMol(in, mc));
  EXPECT_EQ(mc.AtomCount(), 0u);
}

TEST_F(MolStreams, GatheredConformersHandTheirPdbPairsToTheMolecule) {
  ZQDefaultMCMol mc;
  ZQDefaultMol mol = MolOf("CC");
  ASSERT_TRUE(ZQAddToMCMol(mc, mol));
  ASSERT_TRUE(ZQAddToMCMol(mc, mol));
  ASSERT_EQ(mc.NumConfs(), 2u);
  int n = 0;
  for (ZQSystem::ZQIterHolder<ZQMCMolBase::Conf> c(mc.GetConfs()); !c.AtEnd(); ++c)
    ZQMolAppendPDBPair(*c, "REMARK", "conf" + std::to_string(n++));
  // Gathering moves the pairs onto the molecule in conformer order and leaves none on the
  // conformers.
  ZQGatherConfPDBPairs(mc);
  EXPECT_EQ(ZQMolPDBPairValue(mc, "REMARK"), "conf0");
  std::vector<std::string> values;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQMolPDBPairList(mc)); !p.AtEnd(); ++p) values.push_back(p->second);
  EXPECT_EQ(values, (std::vector<std::string>{"conf0", "conf1"}));
  for (ZQSystem::ZQIterHolder<ZQMCMolBase::Conf> c(mc.GetConfs()); !c.AtEnd(); ++c)
    EXPECT_FALSE(ZQMolHasAnyPDBPair(*c));
}

TEST_F(MolStreams, TextInABinaryStreamEndsMultiConformerReading) {
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(std::string("C\n")));
  ZQDefaultMCMol mc;
  ASSERT_TRUE(in.SetFormat(ZQFormatBinaryV2));
  // "C\n" read as binary fails, and the failure leaves mc empty.
  EXPECT_FALSE(ZQStreamReadMCMol(in, mc));
  EXPECT_FALSE(mc.HasAtoms());
  // A second read also fails instead of resuming partway through the data.
  EXPECT_FALSE(ZQStreamReadMCMol(in, mc));
}

// A binary record cut short at the end of the data is reported and counted,
// read as a molecule and as a multi-conformer molecule.
TEST_F(MolStreams, ABinaryRecordCutShortAtTheEndIsReported) {
  ZQDefaultMCMol written;
  written.CopyFrom(MolOf("c1ccccc1CCO", "phenethyl alcohol"));
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatBinaryV2));
  ZQStreamWriteMCMol(out, written);
  const std::string bytes = out.GetString();
  ASSERT_GT(bytes.size(), 20u);
  // Half of the record's bytes make a record cut short at the end of the data; the ASSERT above
  // ensures there are enough bytes to cut.
  const std::string cut = bytes.substr(0, bytes.size() / 2);
  const struct {
    bool (*read)(zqmolistream&);
    std::string warnings;
  } reads[] = {
      {[](zqmolistream& in) {
         ZQDefaultMol mol;
         return ZQStreamReadMol(in, mol);
       },
       "Warning: Error reading from ZQBinary v2, return value was \"Incorrect Size\"\n"
       "Warning: Error reading molecule 1 in ZQBinary v2 format.\n"},
      {[](zqmolistream& in) {
         ZQDefaultMCMol mc;
         return ZQStreamReadMCMol(in, mc);
       },
       "Warning: Error reading multi-conformer mol \"\" from ZQBinary v2.\n"
       "Return value was \"Incorrect Size\"\n"},
  };
  // Each kind of read gets its own stream and capture, so its warnings and its single bad record
  // are checked in isolation.
  for (const auto& r : reads) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(cut));
    ASSERT_TRUE(in.SetFormat(ZQFormatBinaryV2));
    EXPECT_FALSE(r.read(in));
    EXPECT_EQ(capture.Take(), r.warnings);
    EXPECT_EQ(in.GetBadRecordCount(), 1u);
  }
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(MolStreams, SmilesLinesWithAndWithoutTitle) {
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ZQDefaultMol plain = MolOf("CCO");
  // A return of 0 goes with success here; nonzero returns in the tests below come with warnings.
  EXPECT_EQ(ZQStreamWriteMol(out, plain), 0u);
  ZQDefaultMol titled = MolOf("CC", "t");
  out << titled;
  ZQDefaultMol broken = MolOf("C", "a\rb\nc\td");
  out << broken;
  // The title is separated from the SMILES by one space; its carriage return and line feed become
  // spaces, while the tab is kept.
  EXPECT_EQ(out.GetString(), "A3B2\nA2B1 t\nA1B0 a b c\td\n");
  EXPECT_EQ(g_lastOptions, 0x24u);  // the default flavor 0x4024 & 0x7ff
  // Writing perceived rings and aromaticity on the molecule itself.
  EXPECT_TRUE(titled.TestFlags(ZQMolFlagAromaticity));
}

// Stereo-from-coordinates doubles that record the order of the calls.
std::string g_stereoCalls;
// These doubles append their names to g_stereoCalls, so each case can check which stereo steps ran
// and in what order.
bool ChiralDouble(ZQMolBase&) {
  g_stereoCalls += "chiral ";
  return true;
}
bool BondDouble(ZQMolBase&, const unsigned char* mask) {
  g_stereoCalls += mask ? "bond(mask) " : "bond ";
  return true;
}
bool AtomDouble(ZQMolBase&) {
  g_stereoCalls += "atom ";
  return true;
}

TEST_F(MolStreams, StereoFromCoordinatesForThreeDimensionalSmiles) {
  ZQStereoFromCoordsServices doubles;
  doubles.markChiral = &ChiralDouble;
  doubles.bondStereo = &BondDouble;
  doubles.atomStereo = &AtomDouble;
  ZQSetStereoFromCoordsServices(doubles);
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ZQDefaultMol mol = MolOf("CC(N)O");
  const float place[4][3] = {{0, 0, 0}, {1.5f, 0, 0}, {2, 1.4f, 0}, {2, -0.7f, 1.2f}};
  unsigned k = 0;
  // The four atoms get distinct 3D positions so the molecule has real coordinates when a 3D case
  // writes it.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd() && k < 4; ++a) mol.SetCoords(a.Target(), place[k++]);
  struct Case {
    unsigned format;
    int flavor;
    int dimension;
    const char* calls;
  };
  // Stereo perception from coordinates runs only for a 3D molecule whose flavor has bit 0x8 or bit
  // 0x10, either one alone being enough; 0x4024 has neither bit, and a 2D molecule never triggers
  // it. The bond step is always called without a mask.
  const Case cases[] = {
      {7, 0x407d, 3, "chiral bond atom "},  // the isomeric default has both bits
      {1, 0x4008, 3, "chiral bond atom "},  {1, 0x4010, 3, "chiral bond atom "},
      {1, 0x4024, 3, ""},                   {7, 0x407d, 2, ""},
  };
  for (const Case& c : cases) {
    g_stereoCalls.clear();
    ASSERT_TRUE(out.SetFormat(c.format));
    ASSERT_TRUE(out.SetFlavor(c.format, c.flavor));
    mol.SetDimension(c.dimension);
    ZQStreamWriteMol(out, mol);
    EXPECT_EQ(g_stereoCalls, c.calls) << c.format << " " << std::hex << c.flavor;
  }
  // Restores the real services so later tests are not affected by the doubles.
  ZQResetStereoFromCoordsServices();
}

TEST_F(MolStreams, DefaultSmilesWriterIsTheNotationWriter) {
  // Without the double, the notation writer writes the SMILES: the "OCC" input comes out as "CCO".
  ZQSetSmilesTextWriter(nullptr);
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(10));
  ZQDefaultMol mol = MolOf("OCC", "ethanol");
  out << mol;
  EXPECT_EQ(out.GetString(), "CCO ethanol\n");
}

TEST_F(MolStreams, ConstantFormWritesACopy) {
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "c1ccccc1"));
  mol.ClearFlags();
  const ZQMolBase& constant = mol;
  // Writing the const form works on a copy, so the flags cleared above stay cleared on mol, unlike
  // the titled molecule in the earlier test.
  ZQStreamWriteMol(out, constant);
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagAromaticity));
  EXPECT_EQ(out.GetString(), "A6B6\n");
}

TEST_F(MolStreams, EveryLineIsFlushed) {
  const std::string path = Path("out.smi");
  zqmolostream out(path);
  ASSERT_TRUE(out.IsValid());
  ZQDefaultMol mol = MolOf("CC", "one");
  out << mol;
  // Reading the file while the stream is still open already shows the line, so each molecule's
  // output reaches the file right away.
  EXPECT_EQ(ReadFile(path), "A2B1 one\n");
  out << mol;
  EXPECT_EQ(ReadFile(path), "A2B1 one\nA2B1 one\n");
}

TEST_F(MolStreams, AtomLimits) {
  ZQDefaultMol big;
  big.SetTitle("big");
  for (int i = 0; i < 1000; ++i) big.NewAtom(6);
  MessageCapture capture;
  // SDF and MDL records of this size are written as V3000: no limit.
  EXPECT_EQ(ZQCheckAtomLimit(9, big), 0u);
  EXPECT_EQ(ZQCheckAtomLimit(2, big), 0u);
  EXPECT_EQ(ZQCheckAtomLimit(3, big), 0u);
  EXPECT_EQ(ZQCheckAtomLimit(1, big), 0u);
  EXPECT_EQ(capture.Take(), "");
  for (int i = 1000; i < 100000; ++i) big.NewAtom(6);
  // 100000 atoms exceed the PDB limit: the check returns nonzero and names the molecule and its
  // atom count.
  EXPECT_EQ(ZQCheckAtomLimit(3, big), 12u);
  EXPECT_EQ(capture.Take(), "Warning: Molecule \"big\" has too many atoms (100000) for PDB format.\n");
}

TEST_F(MolStreams, WritingAnUndefinedFormatIsFatal) {
  for (unsigned format : {18u, 5u}) {
    EXPECT_EXIT(
        {
          // SetFormat refuses unwritable formats: a derived stream sets it.
          ZQDefaultMol mol = MolOf("C");
          struct Forced : zqmolostream {
            // m_format is set directly to get round SetFormat, which would refuse formats 18 and
            // 5.
            explicit Forced(unsigned f) { m_format = f; }
          } forced(format);
          forced.openstring();
          ZQStreamWriteMol(forced, mol);
        },
        ::testing::ExitedWithCode(1), "Fatal: Output molecule format not correctly defined.");
  }
}

TEST_F(MolStreams, MultiConformerWriting) {
  ZQDefaultMCMol mc;
  ZQDefaultMol mol = MolOf("CCO", "m");
  ASSERT_TRUE(ZQAddToMCMol(mc, mol));
  ASSERT_TRUE(ZQAddToMCMol(mc, mol));
  ASSERT_TRUE(ZQAddToMCMol(mc, mol));
  ASSERT_EQ(mc.NumConfs(), 3u);
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  EXPECT_EQ(ZQStreamWriteMCMol(out, mc), 0u);  // SMILES: one line for all conformers
  EXPECT_EQ(out.GetString(), "A3B2 m\n");

  struct Forced : zqmolostream {
    explicit Forced(unsigned f) { m_format = f; }
  } binaryV1(5);
  binaryV1.openstring();
  MessageCapture capture;
  // Format 5 cannot be written: the call returns nonzero and warns once.
  EXPECT_EQ(ZQStreamWriteMCMol(binaryV1, mc), 14u);
  EXPECT_EQ(capture.Take(), "Warning: Format ZQBinary v1 was not writable\n");
}

TEST_F(MolStreams, BinaryFormatWritesOneRecordPerMolecule) {
  MessageCapture capture;
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatBinaryV2));
  ZQDefaultMol mol = MolOf("C", "methane");
  EXPECT_EQ(ZQStreamWriteMol(out, mol), 0u);
  // The mutable and const forms write the same kind of record, so two records are read back and
  // then the data ends.
  EXPECT_EQ(ZQStreamWriteMol(out, static_cast<const ZQMolBase&>(mol)), 0u);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_FALSE(out.WriteFailed());
  zqmolistream in;
  ASSERT_TRUE(in.openstring(out.GetString()));
  ASSERT_TRUE(in.SetFormat(ZQFormatBinaryV2));
  for (int i = 0; i < 2; ++i) {
    ZQDefaultMol back;
    ASSERT_TRUE(ZQStreamReadMol(in, back)) << i;
    EXPECT_STREQ(back.GetTitle(), "methane");
    EXPECT_EQ(back.AtomCount(), 1u);
  }
  ZQDefaultMol none;
  EXPECT_FALSE(ZQStreamReadMol(in, none));
}

TEST_F(MolStreams, GzipFileOutput) {
  const std::string path = Path("out.smi.gz");
  {
    zqmolostream out(path);
    // ".gz" selects compression and ".smi" the format, here format 1.
    ASSERT_TRUE(out.IsValid());
    EXPECT_EQ(out.GetFormat(), 1u);
    ZQDefaultMol a = MolOf("CC", "a");
    ZQDefaultMol b = MolOf("CCC", "b");
    // The braces close the stream before the file is read, so all compressed output is written out
    // by then.
    out << a << b;
  }
  const std::string bytes = ReadFile(path);
  const std::string header("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x0b", 10);
  ASSERT_GE(bytes.size(), header.size());
  // The file must start with these exact ten bytes.
  EXPECT_EQ(bytes.substr(0, 10), header);
  // The file is decompressed by an outside gzip process, so the check does not depend on the
  // library's own reader.
  FILE* pipe = popen(("gzip -dc " + path).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(text, "A2B1 a\nA3B2 b\n");
}

// Opened with a descriptor, the stream writes there, in the format and
// with the gzip layer of the path, which itself is left alone.
TEST_F(MolStreams, OpenWithADescriptorTakesFormatAndGzipFromThePath) {
  const std::string other = Path("other");
  const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  {
    zqmolostream out;
    // The path supplies only the format and the gzip layer; output goes to the descriptor, and no
    // file is created at the path.
    ASSERT_TRUE(out.open(Path("named.smi.gz").c_str(), fd));
    ZQDefaultMol a = MolOf("CC", "a");
    out << a;
  }
  EXPECT_FALSE(std::ifstream(Path("named.smi.gz")).good());
  std::string text;
  ASSERT_TRUE(ZQPlatform::ZQUncompressBuffer(text, ReadFile(other), "gz"));
  EXPECT_EQ(text, "A2B1 a\n");
}

TEST_F(MolStreams, GzipStringOutputIsACompleteMember) {
  zqmolostream out;
  ASSERT_TRUE(out.openstring(true));
  ZQDefaultMol mol = MolOf("CCO", "x");
  out << mol;
  const std::string gz = out.GetString();
  std::string text;
  // While the stream is still open, its string already decompresses as a complete member.
  ASSERT_TRUE(ZQPlatform::ZQUncompressBuffer(text, gz, "gz"));
  EXPECT_EQ(text, "A3B2 x\n");
  // Without openstring the contents still come back, with a warning.
  MessageCapture capture;
  zqmolostream plain;
  EXPECT_EQ(plain.GetString(), "");
  EXPECT_EQ(capture.Take(), "Warning: Called zqmolostream::GetString without zqmolostream::openstring.\n");
}

TEST_F(MolStreams, FailedWritesAreReported) {
  // Writes to /dev/full fail, which makes the write error appear; without it the test is skipped.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  MessageCapture capture;
  {
    auto* file = new ZQPlatform::zqofstream("/dev/full");
    zqmolostream out(file, true);
    ZQDefaultMol mol = MolOf("CC", "x");
    out << mol;
    out << mol;
  }
  // Two writes fail, but the error is reported only once.
  EXPECT_EQ(capture.Take(), "Warning: Error writing molecules to output stream\n");
}

// ---------------------------------------------------------------------------
// The real SMILES files, plain and gzip-compressed: every line is a molecule
// or a bad record, in order, with its title.

std::vector<std::string> Titles(const std::string& path) {
  // A title is whatever follows the first space or tab; a line with neither has an empty title.
  std::ifstream in(path);
  std::vector<std::string> titles;
  std::string line;
  while (std::getline(in, line)) {
    const size_t cut = line.find_first_of(" \t");
    titles.push_back(cut == std::string::npos ? "" : line.substr(cut + 1));
  }
  return titles;
}

TEST_F(MolStreams, RealSmilesFilesPlainAndGzip) {
  // The error level is raised for the run and set back to 2 at the end.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  for (const char* name : {"nci5k.smi", "rdkit-misc.smi", "rdkit-unreadable.smi", "misc-sdf.smi"}) {
    const std::string source = std::string(VK_TEST_DATA_DIR) + "/" + name;
    const std::vector<std::string> titles = Titles(source);
    ASSERT_FALSE(titles.empty()) << name;
    std::string gz;
    ASSERT_TRUE(ZQPlatform::ZQCompressBuffer(gz, ReadFile(source), "gz"));
    const std::string gzPath = Path(std::string(name) + ".gz");
    WriteFile(gzPath, gz);
    for (const std::string& path : {source, gzPath}) {
      zqmolistream in(path);
      ASSERT_TRUE(in.IsValid()) << path;
      ZQDefaultMol mol;
      size_t read = 0;
      size_t misplaced = 0;
      while (ZQStreamReadMol(in, mol)) {
        // The molecule comes from the line after those read and those skipped.
        const size_t line = read + in.GetBadRecordCount();
        if (line >= titles.size() || titles[line] != mol.GetTitle()) ++misplaced;
        ++read;
      }
      EXPECT_EQ(misplaced, 0u) << path;
      // Every line of the file is accounted for, either as a molecule or as a bad record.
      EXPECT_EQ(read + in.GetBadRecordCount(), titles.size()) << path;
      // That file is mostly unreadable by design, so only the others must read more than nine
      // lines in ten.
      if (std::string(name) != "rdkit-unreadable.smi") {
        EXPECT_GT(read, titles.size() * 9 / 10) << path;
      }
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
}

}  // namespace
