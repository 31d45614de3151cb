#include "chem/formats/mol_thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/object_records.h"
#include "chem/formats/format_table.h"
#include "chem/formats/thread_header.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_writer.h"
#include "format_files_support.h"
#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"
#include "support/test_data.h"
#include "system/container.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using vk_test_support::MolFromSmiles;
using vk_test_support::PlaceAtomsApart;
using vk_test_support::ReadTestData;
using vk_test_support::TestDataPath;

namespace {

// Runs the threaded-stream tool (mutexed memory pool, a process of its own);
// its standard output, and its standard error in `errors`.
std::string RunTool(const std::string& args, std::string* errors = nullptr) {
  const std::string errPath = ::testing::TempDir() + "mol_thread_tool." + std::to_string(::getpid()) + ".err";
  const std::string command = std::string("'") + VK_TEST_TOOL_DIR + "/mol_thread_tool' " + args + " 2>'" + errPath + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  std::ifstream err(errPath);
  std::string text((std::istreambuf_iterator<char>(err)), {});
  std::remove(errPath.c_str());
  if (errors) *errors = text;
  return out;
}

// The plain stream's "<canonical SMILES> <title>" lines and its messages.
std::vector<std::string> PlainLines(const std::string& path, std::string* messages) {
  MessageCapture capture;
  zqmolistream in(path);
  std::vector<std::string> lines;
  ZQDefaultMol mol;
  std::string smiles;
  while (ZQStreamReadMol(in, mol)) {
    smiles.clear();
    ZQWriteCanonicalSmiles(smiles, mol);
    lines.push_back(smiles + " " + mol.GetTitle());
  }
  *messages = capture.Take();
  return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first lines of a test data file, in a file of their own (the threaded
// runs under the sanitizers stay short).
std::string HeadOf(const std::string& name, size_t count) {
  const std::string path = ::testing::TempDir() + "mol_thread_head." + std::to_string(::getpid()) + ".smi";
  std::istringstream in(ReadTestData(name));
  std::ofstream out(path);
  std::string line;
  for (size_t i = 0; i < count && std::getline(in, line); ++i) out << line << "\n";
  return path;
}

std::vector<std::string> SortedMessages(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A stream whose threads cannot be started.
class UnstartableInput : public zqmolithread {
 protected:
  bool LaunchThread(ZQPlatform::ZQThread&) override { return false; }
};
class UnstartableOutput : public zqmolothread {
 public:
  UnstartableOutput() { close(); }
 protected:
  bool LaunchThread(ZQPlatform::ZQThread&) override { return false; }
};

}  // namespace

TEST(RecordQueue, WakesReadersInBatchesAndOnClose) {
  ZQRecordQueue queue(4096);
  std::atomic<int> taken{0};
  std::thread reader([&] {
    while (std::string* record = queue.Pop()) {
      delete record;
      ++taken;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader waits on the empty queue
  // 2048 records never pass the mark: the waiting reader sleeps on.
  for (int i = 0; i < 2048; ++i) ASSERT_TRUE(queue.Push(new std::string("r")));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(taken.load(), 0);
  queue.Push(nullptr);  // closing wakes it, and it takes every record
  reader.join();
  EXPECT_EQ(taken.load(), 2048);
  EXPECT_TRUE(queue.IsClosed());
  std::string refused("late");
  EXPECT_FALSE(queue.Push(&refused));
  EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(RecordQueue, FirstInFirstOutAcrossTheRingAndCloseWakesAFullQueue) {
  ZQRecordQueue queue(4);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(queue.Push(new std::string(std::to_string(round * 3 + i))));
    EXPECT_EQ(*queue.Peek(), std::to_string(round * 3));
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<std::string> r(queue.Pop());
      EXPECT_EQ(*r, std::to_string(round * 3 + i));
    }
  }
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.Push(new std::string("x")));
  std::atomic<bool> refused{false};
  std::thread producer([&] {
    auto* record = new std::string("blocked");
    if (!queue.Push(record)) {
      delete record;
      refused = true;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  queue.Push(nullptr);
  producer.join();
  EXPECT_TRUE(refused.load());
  while (std::string* r = queue.Pop()) delete r;
}

TEST(MolThreadStreams, FormatsAndFlavorsAreChecked) {
  MessageCapture capture;
  zqmolithread in;
  EXPECT_FALSE(in.SetFormat(ZQFormatMolFormula));
  EXPECT_FALSE(in.SetFormat(ZQFormatTDT));
  for (unsigned f : {5u, 13u, 19u, 20u}) EXPECT_FALSE(in.SetFormat(f));
  EXPECT_TRUE(in.SetFormat(ZQFormatSDF));
  EXPECT_EQ(in.GetFormat(), ZQFormatSDF);
  EXPECT_FALSE(in.SetFlavor(30, 0));
  EXPECT_FALSE(in.SetFlavor(1, 0x4003));
  zqmolothread out;
  out.close();
  EXPECT_FALSE(out.SetFormat(99));
  EXPECT_FALSE(out.SetFlavor(ZQFormatTDT, 0));
  EXPECT_FALSE(out.SetFlavor(ZQFormatSDF, 7));
  EXPECT_EQ(capture.Take(),
            "Warning: Unknown file format set in input stream.\n"
            "Warning: Unknown file format set in input stream.\n"
            "Warning: Unsupported format (" + ZQFormatName(5) + ") for zqmolithread\n"
            "Warning: Unsupported format (" + ZQFormatName(13) + ") for zqmolithread\n"
            "Warning: Unsupported format (" + ZQFormatName(19) + ") for zqmolithread\n"
            "Warning: Unsupported format (" + ZQFormatName(20) + ") for zqmolithread\n"
            "Warning: Unknown file format (30) in set iflavor.\n"
            "Warning: Unknown flavor (16387) for format (1) in set iflavor.\n"
            "Warning: Unknown file format set in output stream.\n"
            "Warning: Unknown file format (Daylight TDT) in set oflavor.\n"
            "Warning: Unknown flavor (7) for format(MDL SDF) in set oflavor .\n");
}

TEST(MolThreadStreams, OpenFailuresLeaveTheStreamClosed) {
  MessageCapture capture;
  zqmolithread in("no/such/file.smi");
  EXPECT_FALSE(in.IsOpen());
  zqmolothread out("no/such/dir/out.smi");
  EXPECT_FALSE(out.IsOpen());
  ZQDefaultMol mol = MolFromSmiles("C");
  EXPECT_EQ(ZQThreadWriteMol(out, mol), 3u);
  EXPECT_FALSE(ZQThreadReadMol(in, mol));
  EXPECT_EQ(capture.Take(),
            "Warning: Unable to open \"no/such/file.smi\" for reading molecules.\n"
            "Warning: Unable to open \"no/such/dir/out.smi\" for writing molecules.\n");

  // A thread that cannot start leaves nothing to wait for.
  UnstartableInput unstartable;
  unstartable.SetFormat(ZQFormatSmiles);
  EXPECT_FALSE(unstartable.openstring("CCO\n"));
  EXPECT_FALSE(unstartable.IsOpen());
  EXPECT_FALSE(ZQThreadReadMol(unstartable, mol));
  UnstartableOutput unstartableOut;
  EXPECT_FALSE(unstartableOut.openstring());
  EXPECT_EQ(ZQThreadWriteMol(unstartableOut, mol), 3u);
  std::string text;
  EXPECT_EQ(unstartableOut.GetString(text), "");
}

TEST(MolThreadStreams, StringWithoutTokenizerReadsNothing) {
  MessageCapture capture;
  zqmolithread in;
  EXPECT_TRUE(in.openstring("CCO\n"));
  ZQDefaultMol mol;
  EXPECT_FALSE(ZQThreadReadMol(in, mol));
  EXPECT_EQ(capture.Take(), "Warning: Format (0) does not have a valid tokenizer\n");
}

TEST(MolThreadStreams, ReadsRecordsOnTheCallingThread) {
  MessageCapture capture;
  zqmolithread in;
  ASSERT_TRUE(in.SetFormat(ZQFormatSmiles));
  ASSERT_TRUE(in.openstring("# list\nCCO one\nnot-smiles two\nc1ccccc1 three\n"));
  ZQDefaultMol mol;
  std::vector<std::string> titles;
  while (ZQThreadReadMol(in, mol)) titles.push_back(mol.GetTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"one", "three"}));
  EXPECT_NE(capture.Take().find("Error reading molecule \"two\" in SMILES format."), std::string::npos);

  // Gzip input, and a second open on the same stream.
  ZQPlatform::zqosstream packed;
  {
    ZQPlatform::zqogzstream gz(&packed, false);
    const std::string text = "C methane\nN ammonia\n";
    gz.WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
    gz.Close();
  }
  ASSERT_TRUE(in.openstring(packed.GetString(), true));
  titles.clear();
  while (ZQThreadReadMol(in, mol)) titles.push_back(mol.GetTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"methane", "ammonia"}));
}

TEST(MolThreadStreams, WritesInQueueOrderAndGzipStringsAreWhole) {
  MessageCapture capture;
  zqmolothread out;
  ASSERT_TRUE(out.openstring(true));
  for (const char* smiles : {"CCO", "c1ccccc1", "N"}) {
    ZQDefaultMol mol = MolFromSmiles(smiles);
    EXPECT_EQ(ZQThreadWriteMol(out, mol), 0u);
  }
  std::string packed;
  out.GetString(packed);
  ZQDefaultMol mol = MolFromSmiles("C");
  EXPECT_EQ(ZQThreadWriteMol(out, mol), 3u);  // it takes nothing afterwards
  ZQPlatform::zqisstream source(packed);
  ZQPlatform::zqigzstream gz(&source, false);
  std::string text(256, '\0');
  text.resize(gz.ReadBytes(text.data(), 256));
  EXPECT_EQ(text, "CCO\nc1ccccc1\nN\n");

  // GetString on a stream not opened on a string: queued records reach the
  // file, the result is empty.
  const std::string path = ::testing::TempDir() + "mol_thread_out." + std::to_string(::getpid()) + ".smi";
  zqmolothread file(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(ZQThreadWriteMol(file, mol), 0u);
  std::string none = "x";
  EXPECT_EQ(file.GetString(none), "");
  file.close();
  std::ifstream written(path);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(written)), {}), "C\n");
  std::remove(path.c_str());

  // A molecule over the format's atom limit (result 12) queues nothing.
  zqmolothread pdb;
  ASSERT_TRUE(pdb.openstring());
  ASSERT_TRUE(pdb.SetFormat(ZQFormatPDB));
  ZQDefaultMol big;
  for (int i = 0; i < 100000; ++i) big.NewAtom(6);
  PlaceAtomsApart(big);
  EXPECT_EQ(ZQThreadWriteMol(pdb, big), 12u);
  std::string pdbText;
  EXPECT_EQ(pdb.GetString(pdbText), "");
  EXPECT_EQ(capture.Take(), "Warning: Molecule \"\" has too many atoms (100000) for PDB format.\n");
}

// Several threads read a real file: the same molecules as the plain stream
// (in file order with one thread) and the same records reported, by the
// reader and by the read loop.
static void ExpectThreadedReadingMatches(const std::string& path) {
  std::string plainMessages;
  const std::vector<std::string> plain = PlainLines(path, &plainMessages);
  std::vector<std::string> sorted = plain;
  std::sort(sorted.begin(), sorted.end());
  for (int threads : {1, 2, 4, 8}) {
    std::string errors;
    const std::vector<std::string> lines = SplitLines(RunTool("read '" + path + "' " + std::to_string(threads), &errors));
    EXPECT_EQ(lines, threads == 1 ? plain : sorted) << path << " " << threads;
    EXPECT_EQ(SortedMessages(errors), SortedMessages(plainMessages)) << path << " " << threads;
  }
  // Workers that free their own molecules and read to the end need no
  // mutexed pool: the default per-thread mode gives the same.
  std::string errors;
  EXPECT_EQ(SplitLines(RunTool("read '" + path + "' 4 per-thread", &errors)), sorted) << path;
  EXPECT_EQ(SortedMessages(errors), SortedMessages(plainMessages)) << path;
}

TEST(MolThreadStreams, ThreadedReadingOfSmiles) {
  const std::string wehi = HeadOf("wehi10k.smi", 400);
  ExpectThreadedReadingMatches(wehi);
  std::remove(wehi.c_str());
  ExpectThreadedReadingMatches(TestDataPath("rdkit-unreadable.smi"));
}

TEST(MolThreadStreams, ThreadedReadingOfSD) {
  ExpectThreadedReadingMatches(TestDataPath("sdf/rdkit-data/first_200.props.sdf"));
}

TEST(MolThreadStreams, StandardInputByDashOrExtension) {
  const std::string sdf = TestDataPath("sdf/chemtool/sample.sdf");
  std::string messages;
  const std::string smiles = HeadOf("rdkit-misc.smi", 100);
  EXPECT_EQ(SplitLines(RunTool("read - 1 < '" + smiles + "'")), PlainLines(smiles, &messages));
  std::remove(smiles.c_str());
  EXPECT_EQ(SplitLines(RunTool("read .sdf 1 < '" + sdf + "'")), PlainLines(sdf, &messages));
}

// The molecules of a file with their SD data, read by the plain stream or by
// the given number of threads (sorted for more than one).
// Their messages, sorted, go to `messages` when it is given.
std::vector<std::string> ToolLines(const std::string& path, const std::string& threads,
                                   std::vector<std::string>* messages = nullptr) {
  std::string errors;
  std::vector<std::string> lines = SplitLines(RunTool("read '" + path + "' " + threads + " data", &errors));
  if (threads != "plain" && threads != "1") std::sort(lines.begin(), lines.end());
  if (messages) *messages = SortedMessages(errors);
  return lines;
}

// Every reader with a record cutter: each molecule read through the threaded
// stream, by any number of threads, carries exactly what the plain stream
// gives it (atoms, bonds, title and SD data). The SD layouts are read as
// molfile, SD and RD files; the other formats are written here.
TEST(MolThreadStreams, EveryReaderGivesWhatThePlainReaderGives) {
  const std::string base = ::testing::TempDir() + "mol_thread_formats." + std::to_string(::getpid());
  std::vector<std::string> paths = {TestDataPath("other-formats/dioxin.mol2"),
                                    TestDataPath("other-formats/3m11_AKI.pdb")};
  std::vector<std::string> made;
  // A V3000 record first: refused with a warning, which comes once.
  const std::string layouts = ReadTestData("sdf/chemtool/v3000.mol") + "$$$$\n" + ReadTestData("threaded/sd-layouts.sdf");
  for (const char* ext : {".sdf", ".mol", ".rdf"}) {
    made.push_back(base + ext);
    std::ofstream(made.back()) << layouts;
  }
  std::vector<ZQDefaultMol> mols;
  for (const char* smiles : {"CCO ethanol", "c1ccccc1C(=O)[O-].[Na+] benzoate", "N[C@@H](C)C(=O)O alanine",
                             "C/C=C/Cl chloropropene", "[NH4+] ammonium"}) {
    mols.push_back(MolFromSmiles(smiles));
    PlaceAtomsApart(mols.back());
    ZQSetSDData(mols.back(), "id", std::to_string(mols.size()));
  }
  for (const char* ext : {".smi", ".ism", ".can", ".pdb", ".mol2", ".mol2h", ".xyz", ".zqb", ".mmod"}) {
    made.push_back(base + ext);
    zqmolostream out(made.back());
    ASSERT_TRUE(out.IsValid()) << ext;
    for (ZQDefaultMol& mol : mols) EXPECT_EQ(ZQStreamWriteMol(out, mol), 0u) << ext;
  }
  // XYZ records whose count lines give too few and too many atoms.
  made.push_back(base + "-counts.xyz");
  std::ofstream(made.back()) << "1\nwater\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n3\nshort\nC 0 0 0\nO 1.2 0 0\n"
                                "1\nneon\nNe 0 0 0\n\n2\ncarbon monoxide\nC 0 0 0\nO 1.13 0 0\n";
  // PDB records that lost their END or ENDMDL line: the record the reader
  // ends at the next molecule holds both.
  made.push_back(base + "-unclosed.pdb");
  {
    std::ofstream pdb(made.back());
    const char* atoms =
        "HETATM    1  C1  UNL     1       0.000   0.000   0.000  1.00  0.00           C  \n"
        "HETATM    2  O1  UNL     1       1.400   0.000   0.000  1.00  0.00           O  \n"
        "CONECT    1    2\n";
    pdb << "COMPND    first\n" << atoms << "COMPND    second\n" << atoms << "END\nMODEL        1\nCOMPND    third\n"
        << atoms << "MODEL        2\nCOMPND    fourth\n" << atoms << "ENDMDL\nEND\n";
  }
  paths.insert(paths.end(), made.begin(), made.end());

  MessageCapture capture;
  for (const std::string& path : paths) {
    std::vector<std::string> plainMessages, messages;
    const std::vector<std::string> plain = ToolLines(path, "plain", &plainMessages);
    EXPECT_FALSE(plain.empty()) << path;
    std::vector<std::string> sorted = plain;
    std::sort(sorted.begin(), sorted.end());
    for (const char* threads : {"1", "2", "3", "8"}) {
      EXPECT_EQ(ToolLines(path, threads, &messages), std::string(threads) == "1" ? plain : sorted)
          << path << " " << threads;
      EXPECT_EQ(messages, plainMessages) << path << " " << threads;
    }
  }
  // What the plain reader makes of the SD layouts: a record without "$$$$"
  // keeps its data, the next one starts with the line after it (a title
  // longer than a line is cut), a value ends before a line starting with '$'
  // (the "$$$$" text line ends its record), and the record after an
  // overstated table is passed over with it.
  std::vector<std::string> sdMessages;
  const std::vector<std::string> sd = ToolLines(made.front(), "plain", &sdMessages);
  EXPECT_EQ(sdMessages, (std::vector<std::string>{
                            "Warning: Error reading molecule \"overstated\" in MDL SDF format.",
                            "Warning: Molecule \"L-Alanine\" has a V3000 connection table, which is not read.",
                        }));
  const std::vector<std::string> expected = {
      "CCO ethanol <id>=1 <note>=two\\nlines",
      "N no separator <id>=2",
      "O after the missing separator " + std::string(51, 'x') + " <id>=3",
      "S gap <id>=4",
      "Cl bare",
      "Br bare then blank",
      "F shifted title <id>=6",
      "I value lines <table>=M  END",
      "CCO last <id>=10"};
  EXPECT_EQ(sd, expected);
  for (const std::string& path : made) std::remove(path.c_str());
}

// Four threads write the molecules; every record appears once and whole,
// also when the stream is destroyed with records still queued.
TEST(MolThreadStreams, ThreadedWritingKeepsEveryRecord) {
  const std::string input = HeadOf("wehi10k.smi", 500);
  std::string messages;
  std::vector<std::string> expected = PlainLines(input, &messages);
  std::sort(expected.begin(), expected.end());
  const std::string base = ::testing::TempDir() + "mol_thread_write." + std::to_string(::getpid());
  for (const char* ext : {".smi", ".sdf", ".sdf.gz"}) {
    const std::string path = base + ext;
    std::string errors;
    RunTool("write '" + path + "' 4 '" + input + "'", &errors);
    EXPECT_EQ(errors, "") << ext;
    if (std::string(ext) == ".sdf.gz") {
      EXPECT_EQ(std::system(("gzip -t '" + path + "'").c_str()), 0);
    }
    std::vector<std::string> lines = PlainLines(path, &messages);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected) << ext;
    EXPECT_EQ(messages, "") << ext;
    std::remove(path.c_str());
  }
  std::remove(input.c_str());
}

// The plain stream's PDB output for the molecules of the input, taken in the
// order of the titles given.
std::string PlainPDB(const std::string& input, const std::vector<std::string>& titles) {
  std::vector<ZQDefaultMol> mols;
  {
    zqmolistream in(input);
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) mols.push_back(mol);
  }
  zqmolostream out;
  out.SetFormat(ZQFormatPDB);
  out.openstring();
  for (const std::string& title : titles) {
    auto mol = std::find_if(mols.begin(), mols.end(), [&](const ZQDefaultMol& m) { return title == m.GetTitle(); });
    EXPECT_NE(mol, mols.end()) << title;
    if (mol != mols.end()) {
      EXPECT_EQ(ZQStreamWriteMol(out, *mol), 0u) << title;
    }
  }
  return out.GetString();
}

// Threads writing PDB give the plain writer's output for the molecules in
// the order they were queued, byte for byte: one molecule alone with its own
// model lines and END, several each in a MODEL block (their own model lines
// left out) with one END for the file.
TEST(MolThreadStreams, ThreadedPDBOutputIsThePlainWritersOutput) {
  const std::string base = ::testing::TempDir() + "mol_thread_pdb." + std::to_string(::getpid());
  const std::string several = TestDataPath("sdf/rdkit-data/cdk2.sdf");
  const std::string one = base + ".sdf";
  {
    const std::string text = ReadTestData("sdf/rdkit-data/cdk2.sdf");
    std::ofstream(one) << text.substr(0, text.find("$$$$\n") + 5);
  }
  const std::string path = base + ".pdb";
  for (const std::string& input : {one, several, TestDataPath("multi/two-models.pdb")}) {
    for (const char* threads : {"1", "4"}) {
      std::string errors;
      RunTool("write '" + path + "' " + threads + " '" + input + "'", &errors);
      EXPECT_EQ(errors, "") << input << " " << threads;
      std::ifstream file(path);
      const std::string written((std::istreambuf_iterator<char>(file)), {});
      // The molecules in the order the threads queued them.
      std::vector<std::string> titles;
      for (const std::string& line : SplitLines(written))
        if (line.rfind("COMPND    ", 0) == 0) titles.push_back(line.substr(10));
      const std::string plain = PlainPDB(input, titles);
      EXPECT_EQ(written, plain) << input << " " << threads;
      const size_t models = input == one ? 0 : input == several ? 47 : 2;
      EXPECT_EQ(titles.size(), std::max<size_t>(models, 1)) << input << " " << threads;
      size_t modelLines = 0, endLines = 0;
      for (const std::string& line : SplitLines(written)) {
        modelLines += line.rfind("MODEL ", 0) == 0;
        endLines += line == "END";
      }
      EXPECT_EQ(modelLines, models) << input << " " << threads;
      EXPECT_EQ(endLines, 1u) << input << " " << threads;
    }
  }
  std::remove(path.c_str());
  std::remove(one.c_str());

  // A change of format ends the held output where the plain stream ends it.
  MessageCapture capture;
  ZQDefaultMol a = MolFromSmiles("CCO a"), b = MolFromSmiles("CN b"), c = MolFromSmiles("O c");
  PlaceAtomsApart(a);
  zqmolostream plain;
  plain.openstring();
  zqmolothread threaded;
  ASSERT_TRUE(threaded.openstring());
  std::string text;
  for (const auto& [format, mol] : std::vector<std::pair<unsigned, ZQDefaultMol*>>{
           {ZQFormatPDB, &a}, {ZQFormatSmiles, &b}, {ZQFormatPDB, &c}, {ZQFormatPDB, &a}}) {
    plain.SetFormat(format);
    threaded.SetFormat(format);
    EXPECT_EQ(ZQStreamWriteMol(plain, *mol), 0u);
    EXPECT_EQ(ZQThreadWriteMol(threaded, *mol), 0u);
  }
  const std::string expected = plain.GetString();
  EXPECT_EQ(threaded.GetString(text), expected);
  // The first molecule alone with its END, the SMILES line, then two models.
  std::vector<std::string> closing;
  for (const std::string& line : SplitLines(expected))
    if (line == "END" || line.rfind("MODEL ", 0) == 0 || line.rfind("CN", 0) == 0) closing.push_back(line);
  EXPECT_EQ(closing, (std::vector<std::string>{"END", "CN b", "MODEL        1", "MODEL        2", "END"}));
  EXPECT_EQ(capture.Take(), "");
}

// Molecules written to one molfile output are set apart by "$$$$" on both
// streams, and a single molecule stays a plain molfile.
TEST(MolThreadStreams, MolfileRecordsAreSeparatedAsOnThePlainStream) {
  MessageCapture capture;
  std::vector<ZQDefaultMol> mols;
  for (const char* smiles : {"CCO a", "CN b", "O c"}) {
    mols.push_back(MolFromSmiles(smiles));
    PlaceAtomsApart(mols.back());
  }
  for (size_t count : {size_t{1}, size_t{3}}) {
    zqmolostream plain;
    plain.openstring();
    plain.SetFormat(ZQFormatMDLMol);
    zqmolothread threaded;
    ASSERT_TRUE(threaded.openstring());
    threaded.SetFormat(ZQFormatMDLMol);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(ZQStreamWriteMol(plain, mols[i]), 0u);
      EXPECT_EQ(ZQThreadWriteMol(threaded, mols[i]), 0u);
    }
    const std::string expected = plain.GetString();
    std::string text;
    EXPECT_EQ(threaded.GetString(text), expected);
    std::vector<std::string> marks;
    for (const std::string& line : SplitLines(expected))
      if (line == "$$$$" || line == "M  END") marks.push_back(line);
    const std::vector<std::string> one{"M  END"};
    const std::vector<std::string> three{"M  END", "$$$$", "M  END", "$$$$", "M  END"};
    EXPECT_EQ(marks, count == 1 ? one : three);
  }
  EXPECT_EQ(capture.Take(), "");
}

// The run header of a binary file passes through both threaded streams:
// written first, read from the first queued record, appended to the history
// of a header that holds data; other records stay for the readers.
TEST(MolThreadStreams, BinaryRunHeaderRecords) {
  MessageCapture capture;
  ZQSystem::ZQHeader header;
  header.SetProgram("maker");
  zqmolothread out;
  out.close();
  out.SetFormat(ZQFormatBinaryV2);
  EXPECT_FALSE(ZQWriteThreadHeader(out, header));
  EXPECT_EQ(capture.Take(), "Warning: Cannot write headers to a closed zqmolothread.\n");
  ASSERT_TRUE(out.openstring());
  ZQRegisterContainerRecordIO(out.GetBinaryIOHandler());
  ASSERT_TRUE(ZQWriteThreadHeader(out, header));
  header.SetProgram("second");
  ASSERT_TRUE(ZQWriteThreadHeader(out, header));
  std::string bytes;
  out.GetString(bytes);

  zqmolithread in;
  ASSERT_TRUE(in.SetFormat(ZQFormatBinaryV2));
  ZQRegisterContainerRecordIO(in.GetBinaryIOHandler());
  ASSERT_TRUE(in.openstring(bytes));
  ZQSystem::ZQHeader read;
  ASSERT_TRUE(ZQReadThreadStreamHeader(in, read));
  EXPECT_EQ(read.GetProgram(), "maker");
  // The header holds data: the next one joins its history.
  ASSERT_TRUE(ZQReadThreadHeaderInto(in, read));
  EXPECT_EQ(read.GetProgram(), "maker");
  EXPECT_EQ(read.GetHistoryCount(), 1);
  ZQSystem::ZQHeader none;
  EXPECT_FALSE(ZQBReadObjectOrHeaderAhead(in, none));  // no record left
  EXPECT_EQ(capture.Take(), "");

  // A SMILES stream has no header; its first record stays.
  zqmolithread smiles;
  smiles.SetFormat(ZQFormatSmiles);
  ASSERT_TRUE(smiles.openstring("C one\n"));
  EXPECT_FALSE(ZQReadThreadStreamHeader(smiles, none));
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQThreadReadMol(smiles, mol));
}
