#include "chem/formats/record_tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chem/binary/record.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/sd_file.h"
#include "chem/model/mol_impl.h"
#include "format_files_support.h"
#include "platform/memory_stream.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/message_text.h"

using namespace ROVeza;
using vk_test_support::MolFromSmiles;
using vk_test_support::ReadTestData;
using vk_test_support::TestDataPath;
using vk_test_support::ReadFormat;
using vk_test_support::WriteFormat;

namespace {

// Every record the tokenizer of the format cuts from the text.
std::vector<std::string> Cut(const std::string& text, unsigned format, int flavor = -1) {
  std::unique_ptr<ZQTokenizerBase> tokenizer(
      ZQMakeTokenizer(format, flavor < 0 ? ZQDefaultInputFlavor(format) : flavor));
  EXPECT_NE(tokenizer, nullptr);
  std::vector<std::string> records;
  if (!tokenizer) return records;
  ZQPlatform::zqisstream in(text);
  while (std::unique_ptr<std::string> record{tokenizer->NextRecord(in)}) records.push_back(*record);
  return records;
}

// Each molecule as SD text, which holds its atoms, bonds, title and data.
// The record's second line, which holds the minute it was written, is left
// out: two writes either side of a minute boundary hold the same molecule.
std::vector<std::string> AsSD(const std::vector<ZQDefaultMol>& mols) {
  std::vector<std::string> texts;
  for (const auto& mol : mols) {
    std::string text = WriteFormat(mol, ZQFormatSDF);
    const size_t title = text.find('\n');
    const size_t program = title == std::string::npos ? title : text.find('\n', title + 1);
    if (program != std::string::npos) text.erase(title + 1, program - title);
    texts.push_back(text);
  }
  return texts;
}

// The molecules of every record read alone, in order.
std::vector<std::string> ReadRecordsAlone(const std::vector<std::string>& records, unsigned format,
                                          unsigned* bad) {
  std::vector<std::string> texts;
  *bad = 0;
  for (const auto& record : records) {
    unsigned recordBad = 0;
    for (auto& text : AsSD(ReadFormat(record, format, &recordBad))) texts.push_back(text);
    *bad += recordBad;
  }
  return texts;
}

std::string AtomLine(const char* symbol) {
  char line[64];
  std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0", 0.0, 0.0, 0.0, symbol);
  return line;
}

std::string Molfile(const char* title, const char* symbol) {
  return std::string(title) + "\n  prog\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine(symbol) +
         "\nM  END\n";
}

}  // namespace

TEST(RecordTokenizer, FactoryKnowsItsFormats) {
  MessageCapture capture;
  for (unsigned format = 0; format < 40; ++format) {
    const bool has = format == 1 || format == 2 || format == 3 || format == 4 || format == 7 || format == 8 ||
                     format == 9 || format == 10 || format == 12 || format == 15 || format == 16 || format == 18;
    EXPECT_EQ(ZQFormatHasTokenizer(format), has) << format;
    std::unique_ptr<ZQTokenizerBase> tokenizer(ZQMakeTokenizer(format, 0));
    EXPECT_EQ(tokenizer != nullptr, has) << format;
  }
  EXPECT_EQ(ZQFormatHasTokenizer(0xFFFFFFFFu), false);
  const std::string messages = capture.Take();
  EXPECT_NE(messages.find("Warning: Format (0) does not have a valid tokenizer\n"), std::string::npos);
  EXPECT_NE(messages.find("Warning: Format (20) does not have a valid tokenizer\n"), std::string::npos);
  EXPECT_EQ(messages.find("Format (9) "), std::string::npos);
}

TEST(RecordTokenizer, SmilesSkipsCommentsAndIndentedLines) {
  const std::string text = "# header\nCCO ethanol\r\n\n  C indented\n\tN tab\nc1ccccc1 benzene\n#x\nO";
  EXPECT_EQ(Cut(text, 1), (std::vector<std::string>{"CCO ethanol", "c1ccccc1 benzene", "O"}));
  // Real SMILES files with comment lines added give only the molecule lines.
  std::string file;
  {
    std::istringstream lines(ReadTestData("rdkit-misc.smi"));
    std::string line;
    for (int i = 0; i < 40 && std::getline(lines, line); ++i) file += line + "\n";
  }
  const std::vector<std::string> plain = Cut(file, 1);
  EXPECT_EQ(Cut("# one\n" + file + "\n# two\n \n", 1), plain);
  unsigned bad = 0, recordBad = 0;
  EXPECT_EQ(ReadRecordsAlone(plain, 1, &recordBad), AsSD(ReadFormat(file, 1, &bad)));
  EXPECT_EQ(recordBad, bad);
}

TEST(RecordTokenizer, SDRecordBoundaries) {
  const std::string withData = Molfile("a", "C") + "> <id>\n1\n\n$$$$\n";
  const std::string bare = Molfile("b", "N");
  // A record is the bytes the reader takes for it. Data items: the record
  // ends with its "$$$$" line; no data: the "$$$$" line the reader passes
  // over after "M  END" ends it; no separators: every "M  END" ends a record.
  EXPECT_EQ(Cut(withData + bare + "$$$$\n" + bare + bare, 9),
            (std::vector<std::string>{withData, bare + "$$$$\n", bare, bare}));
  // "$MFMT" and "$MOL" starts of RD files are passed over like "$$$$".
  EXPECT_EQ(Cut("$RDFILE 1\n$DATM x\n$MFMT\n" + bare + "$MFMT\n" + bare, 18),
            (std::vector<std::string>{"$RDFILE 1\n$DATM x\n$MFMT\n" + bare + "$MFMT\n", bare}));
  EXPECT_TRUE(Cut("", 9).empty());
  // A record without "$$$$" after its data ends before the next title line,
  // whatever the line ends; the line goes to the next record as the reader
  // reads it (an MDL line of at most 80 characters, the last one kept back;
  // a damaged line with its control bytes, for the record to be refused).
  const std::string crlf = "a\r\n  prog\r\n\r\n  1  0  0  0  0  0  0  0  0  0999 V2000\r\n" + AtomLine("C") +
                           "\r\nM  END\r\n> <id>\r\n1\r\n\r\n";
  const std::string longTitle = std::string(90, 't');
  EXPECT_EQ(Cut(crlf + longTitle + "\r" + bare.substr(2), 9),
            (std::vector<std::string>{crlf, std::string(79, 't') + "\n" + bare.substr(2)}));
  EXPECT_EQ(Cut(withData.substr(0, withData.size() - 5) + "\x01" + bare, 9),
            (std::vector<std::string>{withData.substr(0, withData.size() - 5), "\x01" + bare}));
  EXPECT_EQ(Cut(crlf + longTitle + "\x01\x02" + "\r" + bare.substr(2), 9),
            (std::vector<std::string>{crlf, std::string(79, 't') + "\n" + bare.substr(2)}));
  EXPECT_EQ(
      Cut(crlf + "t\x01\x02" + longTitle + "\r" + bare.substr(2), 9),
      (std::vector<std::string>{crlf, "t\x01\x02" + std::string(78, 't') + "\n" + bare.substr(2)}));
  // A byte-order mark stays in the title of a later record, as the plain
  // stream reads it.
  const std::string marked = bare + "\xEF\xBB\xBF" + bare;
  unsigned bad = 0, recordBad = 0;
  const std::vector<std::string> plain = AsSD(ReadFormat(marked, 9, &bad));
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].compare(0, 4, "\xEF\xBB\xBF" "b"), 0);
  EXPECT_EQ(ReadRecordsAlone(Cut(marked, 9), 9, &recordBad), plain);
  // Cutting reads the records but reports nothing: their readers do.
  MessageCapture capture;
  EXPECT_EQ(Cut(ReadTestData("sdf/chemtool/v3000.mol") + "$$$$\n" + bare, 9).size(), 2u);
  EXPECT_EQ(capture.Take(), "");
}

// Every SD and mol file, and the SD layouts that a record cutter can get
// wrong: each record read alone gives the molecules and data of the plain
// stream reading the whole file, in the same order.
TEST(RecordTokenizer, RealSDFilesCutIntoRecords) {
  size_t files = 0;
  std::vector<std::filesystem::path> paths = {TestDataPath("threaded/sd-layouts.sdf")};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TestDataPath("sdf")))
    if (entry.is_regular_file()) paths.push_back(entry.path());
  for (const auto& path : paths) {
    const std::string name = path.filename().string();
    if (name == "egfr.sdf") continue;  // the same writer as the other data sets, four times their size
    ++files;
    const std::string text = ReadTestData(std::filesystem::relative(path, TestDataPath("")).string());
    MessageCapture capture;
    unsigned bad = 0, recordBad = 0;
    const std::vector<std::string> whole = AsSD(ReadFormat(text, ZQFormatSDF, &bad));
    const std::string wholeMessages = capture.Take();
    const std::vector<std::string> records = Cut(text, ZQFormatSDF);
    EXPECT_EQ(ReadRecordsAlone(records, ZQFormatSDF, &recordBad), whole) << name;
    EXPECT_EQ(recordBad, bad) << name;
    EXPECT_GE(records.size(), whole.size()) << name;
    (void)wholeMessages;
  }
  EXPECT_GE(files, 10u);
}

// The damaged layouts that the plain SD reader mends: read record by record
// (as threads do) every molecule the plain stream reads is still read, or
// the record is reported; none vanishes without a message.
TEST(RecordTokenizer, DamagedSDLayoutsLoseNoRecordSilently) {
  const std::string ok1 = Molfile("ok1", "C") + "> <id>\n1\n\n$$$$\n";
  const std::string fewAtoms = "fewAtoms\n\n\n  2  2  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("O") + "\n" +
                               AtomLine("O") + "\n" + AtomLine("N") + "\n  1  2  1  0\n  2  3  1  0\nM  END\n$$$$\n";
  const std::string fewBonds = "fewBonds\n\n\n  3  1  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("O") + "\n" +
                               AtomLine("O") + "\n" + AtomLine("N") +
                               "\n  1  2  1  0\n  2  3  1  0\nM  CHG  1   1  -1\nM  END\n> <id>\nx\n\n$$$$\n";
  const std::string shifted = "\nshifted\n  prog\ncomment line\n" + Molfile("", "S").substr(1) + "$$$$\n";
  const std::string blanksBeforeEnd = Molfile("ok2", "N") + "\n\n$$$$\n";
  const std::string ok3 = Molfile("ok3", "F") + "$$$$\n";
  const std::string noEnd = Molfile("noEnd", "Cl") + "> <id>\ncl\n\n";
  const std::string gap = Molfile("gap", "Br") + "\n> <id>\nbr\n\n$$$$\n";
  const std::string text = ok1 + fewAtoms + fewBonds + shifted + blanksBeforeEnd + ok3 + noEnd + gap;

  MessageCapture capture;
  unsigned bad = 0;
  std::vector<std::string> plainTitles;
  for (const auto& mol : ReadFormat(text, ZQFormatSDF, &bad)) plainTitles.push_back(mol.GetTitle());
  const std::string plainMessages = capture.Take();
  EXPECT_EQ(plainTitles, (std::vector<std::string>{"ok1", "ok2", "ok3", "noEnd", "gap"}));
  EXPECT_EQ(bad, 3u);

  std::vector<std::string> titles;
  unsigned recordBad = 0;
  for (const auto& record : Cut(text, ZQFormatSDF)) {
    unsigned b = 0;
    for (const auto& mol : ReadFormat(record, ZQFormatSDF, &b)) titles.push_back(mol.GetTitle());
    recordBad += b;
  }
  const std::string recordMessages = capture.Take();
  // The same molecules, the same records refused and the same messages:
  // "noEnd" without its "$$$$" ends before the title line of "gap", and the
  // blank line and the data item of "gap" stay in its record.
  EXPECT_EQ(titles, plainTitles);
  EXPECT_EQ(recordBad, bad);
  EXPECT_EQ(recordMessages, plainMessages);
}

TEST(RecordTokenizer, PDBRecords) {
  const std::string models = "MODEL 1\nATOM\nTER\nENDMDL\nMODEL 2\nATOM\nENDMDL\nEND\n";
  EXPECT_EQ(Cut(models, 3), (std::vector<std::string>{"MODEL 1\nATOM\nTER\nENDMDL\n", "MODEL 2\nATOM\nENDMDL\n",
                                                       "END\n"}));
  // Only "ENDM" lines (flavor 0x4), only "TER" lines (0x1), no cutting (0).
  EXPECT_EQ(Cut(models, 3, 0x4), (std::vector<std::string>{"MODEL 1\nATOM\nTER\nENDMDL\n",
                                                            "MODEL 2\nATOM\nENDMDL\n", "END\n"}));
  EXPECT_EQ(Cut("A\nTER\nB\nTERX\nTER 5\nEND\n", 3, 0x1),
            (std::vector<std::string>{"A\nTER\n", "B\nTERX\nTER 5\n", "END\n"}));
  EXPECT_EQ(Cut(models, 3, 0).size(), 1u);

  for (const auto& entry : std::filesystem::directory_iterator(TestDataPath("other-formats"))) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".pdb") continue;
    const std::vector<std::string> records = Cut(ReadTestData("other-formats/" + name), 3);
    if (name == "1d4i_BEG.pdb") {
      // The empty line after END is a record that holds no molecule.
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[1], "\n");
      MessageCapture capture;
      unsigned bad = 0;
      EXPECT_TRUE(ReadFormat(records[1], 3, &bad).empty());
      EXPECT_EQ(bad, 0u);
      EXPECT_EQ(capture.Take(), "");
    } else {
      EXPECT_EQ(records.size(), 1u) << name;
    }
  }
}

TEST(RecordTokenizer, MOL2Records) {
  const std::string one = ReadTestData("other-formats/dioxin.mol2");
  ASSERT_EQ(Cut(one, 4).size(), 1u);
  const std::vector<std::string> three = Cut(one + one + one, 4);
  ASSERT_EQ(three.size(), 3u);
  unsigned bad = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      EXPECT_EQ(three[i].rfind("@<TRIPOS>MOLECULE\n", 0), 0u);
    }
    EXPECT_EQ(AsSD(ReadFormat(three[i], 4, &bad)), AsSD(ReadFormat(one, 4)));
  }
  EXPECT_EQ(bad, 0u);
  // The rest of the line that starts the next molecule is dropped.
  EXPECT_EQ(Cut("@<TRIPOS>MOLECULE\na\n@<TRIPOS>MOLECULE extra\nb\n", 4),
            (std::vector<std::string>{"@<TRIPOS>MOLECULE\na\n", "@<TRIPOS>MOLECULE\nb\n"}));
}

TEST(RecordTokenizer, XYZRecords) {
  EXPECT_EQ(Cut("3\nwater\nO 0 0 0\nH 1 0 0\nH 0 1 0\n  1\n\nC 0 0 0\nnot a count\n1\n\nN 0 0 0\n", 12),
            (std::vector<std::string>{"3\nwater\nO 0 0 0\nH 1 0 0\nH 0 1 0\n", "  1\n\nC 0 0 0\n"}));
  // The last record may stop early at the end of the data.
  EXPECT_EQ(Cut("2\nc\nC 0 0 0", 12), (std::vector<std::string>{"2\nc\nC 0 0 0\n"}));
  // Records are cut where the reader stops: atom lines after the last atom
  // (a count line too small) stay with their record, and a count line
  // among the atoms (one too large) starts the next record.
  EXPECT_EQ(Cut("1\nsmall\nC 0 0 0\nO 1.2 0 0\n\nN 2 0 0\n3\nlarge\nC 0 0 0\n1\nok\nC 0 0 0\n\n", 12),
            (std::vector<std::string>{"1\nsmall\nC 0 0 0\nO 1.2 0 0\n\nN 2 0 0\n", "3\nlarge\nC 0 0 0\n",
                                      "1\nok\nC 0 0 0\n\n"}));
  std::string file;
  std::vector<std::string> written;
  for (const char* smiles : {"CCO", "c1ccccc1", "[NH4+]", "O=C=O"}) {
    // XYZ records are written only for molecules with coordinates.
    ZQDefaultMol mol = MolFromSmiles(smiles);
    float xyz[3] = {0, 0, 0};
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a, xyz[0] += 1.5f)
      mol.SetCoords(&*a, xyz);
    written.push_back(WriteFormat(mol, ZQFormatXYZ));
    file += written.back();
  }
  EXPECT_EQ(Cut(file, ZQFormatXYZ), written);
}

TEST(RecordTokenizer, MacroModelRecords) {
  std::string atoms;
  for (int i = 0; i < 9; ++i) atoms += "   6 0 0 0 0 0 0 0 0 0 0 0 0  0.0 0.0 0.0\n";
  // Ten atoms announced, nine present: the record cut short is handed on,
  // for its reader to refuse.
  EXPECT_EQ(Cut("    10 title\n" + atoms, 16),
            (std::vector<std::string>{"    10 title\n" + atoms}));
  // No count: lines up to a short one, which is kept without its line end.
  EXPECT_EQ(Cut("x\nline one\nline two\nab\nnext\n", 16),
            (std::vector<std::string>{"x\nline one\nline two\nab", "next\n"}));
  std::string file;
  std::vector<std::string> written;
  for (const char* smiles : {"CCO", "c1ccccc1", "CC(=O)[O-]"}) {
    written.push_back(WriteFormat(MolFromSmiles(smiles), ZQFormatMacroModel));
    file += written.back();
  }
  EXPECT_EQ(Cut(file, ZQFormatMacroModel), written);
}

// A control byte (other than tab, CR and LF) in a line of a text format
// damages the line: its record is refused with a warning that names it and
// shows the line, and the whole records around it are read (a reader that
// reads a record's first line to end the record before puts it back with
// its damage). Each record read alone, as the tokenizer cuts it, gives the
// same.
TEST(RecordTokenizer, ControlBytesRefuseTheirRecordInEveryTextFormat) {
  ZQDefaultMol damagedMol = MolFromSmiles("CC(C)O"), wholeMol = MolFromSmiles("CCO");
  vk_test_support::PlaceAtomsApart(damagedMol);
  vk_test_support::PlaceAtomsApart(wholeMol);
  damagedMol.SetTitle("damaged");
  wholeMol.SetTitle("whole");
  struct Case {
    unsigned format;
    std::string damaged, whole;
    const char* marker;  // the control byte goes after it
    std::string byte;
  } cases[] = {
      {ZQFormatSmiles, "CC(C)O damaged\n", "CCO whole\n", "CC", "\x01"},
      {ZQFormatSmiles, "CC(C)O damaged\n", "CCO whole\n", "dam", std::string(1, '\0')},
      {ZQFormatSDF, WriteFormat(damagedMol, ZQFormatSDF), WriteFormat(wholeMol, ZQFormatSDF),
       "V2000\n   ", "\x1F"},
      {ZQFormatSDF, WriteFormat(damagedMol, ZQFormatSDF), WriteFormat(wholeMol, ZQFormatSDF), "dam",
       "\x0C"},
      {ZQFormatPDB, WriteFormat(damagedMol, ZQFormatPDB), WriteFormat(wholeMol, ZQFormatPDB),
       "HETATM    2", "\x0B"},
      {ZQFormatMOL2, WriteFormat(damagedMol, ZQFormatMOL2), WriteFormat(wholeMol, ZQFormatMOL2),
       "\n      2 C2          1", std::string(1, '\0')},
      {ZQFormatXYZ, WriteFormat(damagedMol, ZQFormatXYZ), WriteFormat(wholeMol, ZQFormatXYZ),
       "\nC      1", "\x01"},
      {ZQFormatMacroModel, WriteFormat(damagedMol, ZQFormatMacroModel),
       WriteFormat(wholeMol, ZQFormatMacroModel), "\n   4     1 1     3", "\x1B"},
      {ZQFormatFASTA, ">1 damaged\nAG\n", ">2 whole\nG\n", "dam", "\x08"},
      // The first line of a record.
      {ZQFormatXYZ, WriteFormat(damagedMol, ZQFormatXYZ), WriteFormat(wholeMol, ZQFormatXYZ), "",
       "\x01"},
      {ZQFormatMOL2, WriteFormat(damagedMol, ZQFormatMOL2), WriteFormat(wholeMol, ZQFormatMOL2),
       "@<TRIPOS>MOLE", "\x01"},
      {ZQFormatMacroModel, WriteFormat(damagedMol, ZQFormatMacroModel),
       WriteFormat(wholeMol, ZQFormatMacroModel), "", "\x0E"},
  };
  for (Case& c : cases) {
    const size_t at = c.damaged.find(c.marker);
    ASSERT_NE(at, std::string::npos) << c.format << " " << c.marker << "\n" << c.damaged;
    c.damaged.insert(at + std::strlen(c.marker), c.byte);
    const std::string text = c.whole + c.damaged + c.whole;
    MessageCapture capture;
    unsigned bad = 0;
    const std::vector<std::string> plain = AsSD(ReadFormat(text, c.format, &bad));
    EXPECT_EQ(plain, AsSD(ReadFormat(c.whole + c.whole, c.format))) << c.format << " " << c.marker;
    EXPECT_EQ(bad, 1u) << c.format << " " << c.marker;
    const std::string messages = capture.Take();
    EXPECT_NE(messages.find("Warning: Molecule \"damaged\" in " + ZQFormatName(c.format) +
                            " format has a control byte in a line and is not read:\n"),
              std::string::npos)
        << c.format << " " << c.marker << "\n"
        << messages;
    EXPECT_NE(messages.find(ZQSystem::ZQMessageText(c.byte)), std::string::npos) << messages;
    if (!ZQFormatHasTokenizer(c.format)) continue;
    unsigned recordBad = 0;
    EXPECT_EQ(ReadRecordsAlone(Cut(text, c.format), c.format, &recordBad), plain)
        << c.format << " " << c.marker;
    EXPECT_EQ(recordBad, 1u) << c.format << " " << c.marker;
    EXPECT_EQ(capture.Take(), messages) << c.format << " " << c.marker;
  }
  // A SMILES comment line, indented or not, is no record and may hold one.
  const std::string comments = "# a\x01 comment\n  #\x02 indented\nCCO whole\n";
  MessageCapture capture;
  unsigned bad = 0, recordBad = 0;
  const std::vector<std::string> plain = AsSD(ReadFormat(comments, ZQFormatSmiles, &bad));
  EXPECT_EQ(plain.size(), 1u);
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(ReadRecordsAlone(Cut(comments, ZQFormatSmiles), ZQFormatSmiles, &recordBad), plain);
  EXPECT_EQ(recordBad, 0u);
  EXPECT_EQ(capture.Take(), "");
}

TEST(RecordTokenizer, BinaryRecordsAreCopiedWhole) {
  auto record = [](const char* name, const std::string& data) {
    ZQPlatform::zqosstream out;
    ZQBWriteTagName(out, name);
    ZQBWriteDataLength(out, data.size());
    out.WriteBytes(data.data(), static_cast<uint32_t>(data.size()));
    return out.GetString();
  };
  const std::string a = record("custom", "payload"), b = record("another", std::string(70000, 'x'));
  MessageCapture capture;
  EXPECT_EQ(Cut(a + b, 15), (std::vector<std::string>{a, b}));
  EXPECT_EQ(capture.Take(), "");

  // A length of 0 ends the reading.
  std::string zero = record("custom", "x");
  zero[zero.size() - 2] = static_cast<char>(0x80);
  EXPECT_EQ(Cut(a + zero.substr(0, zero.size() - 1) + a, 15), (std::vector<std::string>{a}));
  EXPECT_EQ(capture.Take(), "Warning: ZQBReadDataLength failed in ZQZQBTokenizer\n");

  // A length of 2^32 cannot be held.
  ZQPlatform::zqosstream huge;
  ZQBWriteTagName(huge, "custom");
  ZQBWriteDataLength(huge, uint64_t{1} << 32);
  EXPECT_TRUE(Cut(huge.GetString() + "data", 15).empty());
  EXPECT_EQ(capture.Take(), "Warning: ZQBReadDataLength failed in ZQZQBTokenizer\n");

  // A record cut short: no memory for the length claimed, and a warning.
  ZQPlatform::zqosstream cut;
  ZQBWriteTagName(cut, "custom");
  ZQBWriteDataLength(cut, 0xF0000000u);
  EXPECT_TRUE(Cut(cut.GetString() + "only these bytes", 15).empty());
  EXPECT_EQ(capture.Take(), "Warning: Failed to read the required number of bytes\n");
}
