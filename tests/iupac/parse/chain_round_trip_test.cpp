// Round trip of the naming and the name parser on the real molecules of
// tests/data: every acyclic molecule (and every molecule with rings, of a
// slice of the files) is named under the systematic and the default style,
// each name (when it has no "BLAH") is parsed back, and the two structures
// are compared by canonical isomeric SMILES after reading both through the
// same SMILES reader. The outcome per molecule is pinned in a ledger in
// data/round_trip/ (data/ring_round_trip/ for the rings), one file per
// slice of records; a change from it fails, and VK_WRITE_ROUND_TRIP_LEDGER
// rewrites it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/name_structure.h"
#include "iupac/naming_presets.h"
#include "iupac/parse/name_parser.h"
#include "support/test_data.h"
#include "system/error_handler.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace {

using ROVeza::ZQDefaultMol;
using ROVeza::ZQMolBase;

bool IsAcyclic(const ZQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> atom(mol.IterAtoms()); atom; ++atom)
    if (atom->IsInRing()) return false;
  return true;
}

// A nitro-type nitrogen drawn with two double bonds to oxygen (as the
// parser builds "NITRO") is the same compound as the charge-separated
// drawing that the readers make: both are brought to the latter.
void ChargeSeparateNitroGroups(ZQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> atom(mol.IterAtoms()); atom; ++atom) {
    if (atom->GetAtomicNumber() != 7 || atom->GetFormalCharge() != 0 || atom->GetValence() != 5) continue;
    for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(atom->IterBonds()); bond; ++bond) {
      ROVeza::ZQAtomBase* oxygen = bond->GetBeginAtom() == atom.Target() ? bond->GetEndAtom() : bond->GetBeginAtom();
      if (bond->GetOrder() != 2 || oxygen->GetAtomicNumber() != 8 || oxygen->GetDegree() != 1) continue;
      bond->SetOrder(1);
      oxygen->SetFormalCharge(-1);
      atom->SetFormalCharge(1);
      break;
    }
  }
}

// The molecule written as isomeric SMILES, read back and written
// canonically: both sides pass the same reader and its perception.
std::string Canonical(const ZQMolBase& mol, bool stereo) {
  std::string text;
  ROVeza::ZQWriteSmilesString(text, mol, 0x19);
  ZQDefaultMol reread;
  ROVeza::ZQReadSmilesString(reread, text);
  ChargeSeparateNitroGroups(reread);
  std::string canonical;
  if (stereo)
    ROVeza::ZQWriteCanonicalIsomericSmiles(canonical, reread);
  else
    ROVeza::ZQWriteCanonicalSmiles(canonical, reread);
  return canonical;
}

// Where a refused parse stopped: the unexpected token, or the name around
// the caret ("^" marks the caret).
std::string FailureCause(const std::string& messages) {
  const std::size_t unexpected = messages.find("Unexpected token ");
  if (unexpected != std::string::npos) return messages.substr(unexpected, 21);
  if (messages.find("Structure too large") != std::string::npos) return "atom budget";
  const std::size_t caret = messages.rfind('^');
  if (caret == std::string::npos) return "no position";
  const std::size_t caretLine = messages.rfind("Warning: ", caret);
  const std::size_t nameLine = caretLine == 0 ? std::string::npos : messages.rfind("Warning: ", caretLine - 1);
  if (nameLine == std::string::npos) return "no position";
  const std::string text = messages.substr(nameLine + 9, caretLine - nameLine - 10);
  const std::size_t column = std::min(caret - caretLine - 9, text.size());
  const std::size_t from = column > 16 ? column - 16 : 0;
  return "refused at \"" + text.substr(from, column - from) + "^" + text.substr(column, 16) + "\"";
}

// The stereo marks of a SMILES: "@" signs and bond directions.
std::size_t StereoMarks(const std::string& smiles) {
  return static_cast<std::size_t>(std::count_if(smiles.begin(), smiles.end(),
                                                [](char c) { return c == '@' || c == '/' || c == '\\'; }));
}

// What parsing the name gives back: "equal", "different" with the two
// structures, or "failed" with where the parse stopped.
std::string RoundTripOutcome(const std::string& name, const ZQMolBase& mol) {
  ZQDefaultMol parsed;
  std::string messages;
  bool accepted = false;
  {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
    MessageCapture capture;
    accepted = ZQIUPAC::ParseNameToStructure(parsed, name.c_str());
    messages = capture.Take();
    ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  }
  if (!accepted) return "failed\t" + FailureCause(messages);
  const std::string parsedKey = Canonical(parsed, true);
  const std::string key = Canonical(mol, true);
  if (parsedKey == key) return "equal\t";
  if (Canonical(parsed, false) == Canonical(mol, false)) {
    // Fewer stereo marks read back: the name leaves stereo out; as many or
    // more: the name gives another stereoisomer.
    if (StereoMarks(parsedKey) < StereoMarks(key)) return "different\tstereo the name does not give: " + key;
    return "different\tanother stereoisomer: " + parsedKey + " for " + key;
  }
  return "different\t" + parsedKey + " for " + key;
}

// The ledger line of one name of the molecule.
std::string LedgerLineOfName(const std::string& key, const std::string& name, const ZQMolBase& mol) {
  return key + "\t" + name + "\t" + RoundTripOutcome(name, mol) + "\n";
}

// The ledger lines of the molecule: its systematic name and, when it is
// another name, its name under the default style (key suffix "/default");
// nothing for a molecule of the other kind (acyclic or with rings, as
// `rings` asks) or a name with no parse to try.
std::string LedgerLine(const std::string& key, const ZQMolBase& mol, bool rings) {
  if (mol.AtomCount() == 0 || IsAcyclic(mol) == rings) return "";
  auto parseable = [](const std::string& name) { return !name.empty() && name.find("BLAH") == std::string::npos; };
  const std::string systematic = ZQIUPAC::NameStructure(mol, &iupac_test::Preset("systematic"));
  const std::string usual = ZQIUPAC::NameStructure(mol, &iupac_test::Preset("default"));
  std::string lines;
  if (parseable(systematic)) lines += LedgerLineOfName(key, systematic, mol);
  if (parseable(usual) && usual != systematic) lines += LedgerLineOfName(key + "/default", usual, mol);
  return lines;
}

// The ledger lines of the molecules read from a molecule input stream;
// each key is the file and the record number, counted from `first`.
std::string LedgerOfStream(ROVeza::zqmolistream& in, const std::string& file, unsigned first, bool rings) {
  std::string ledger;
  ZQDefaultMol mol;
  unsigned record = first;
  while (ROVeza::ZQStreamReadMol(in, mol)) ledger += LedgerLine(file + ":" + std::to_string(record++), mol, rings);
  return ledger;
}

// The ledger of the lines `first` to `last` (0: to the end) of a SMILES
// file, read as a molecule stream over those lines alone, so that a slice
// costs only its own lines; records count lines.
std::string LedgerOfSmilesLines(const std::string& file, unsigned first, unsigned last, bool rings) {
  std::ifstream source(vk_test_support::TestDataPath(file), std::ios::binary);
  EXPECT_TRUE(source.good()) << file;
  std::string lines;
  unsigned number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (number >= first && (last == 0 || number <= last)) lines += line + "\n";
  }
  ROVeza::zqmolistream in;
  EXPECT_TRUE(in.openstring(lines) && in.SetFormat(1)) << file;
  return LedgerOfStream(in, file, first, rings);
}

// The ledger of whole files, records counted per file.
std::string LedgerOfFiles(const std::vector<std::string>& files, bool rings) {
  std::string ledger;
  for (const std::string& file : files) {
    ROVeza::zqmolistream in;
    EXPECT_TRUE(in.open(vk_test_support::TestDataPath(file))) << file;
    ledger += LedgerOfStream(in, file, 1, rings);
  }
  return ledger;
}

// The files of a folder of tests/data (and its subfolders) with one of
// the extensions, in byte order of their paths.
std::vector<std::string> FilesOf(const std::string& folder, const std::vector<std::string>& extensions) {
  std::vector<std::string> files;
  const std::filesystem::path root = vk_test_support::TestDataPath(folder);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
      files.push_back(std::filesystem::relative(entry.path(), vk_test_support::TestDataPath("")).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A slice of the lines of a SMILES file (or a whole folder of other
// files), small enough for a test of a few seconds under the sanitizers.
struct Slice {
  // a .smi file without extension, "sdf" for every SD and mol file, or
  // "other-formats" for its PDB and MOL2 files
  const char* source;
  unsigned first;
  unsigned last;  // 0: to the end; whole folders take 1 and 0
};

void PrintTo(const Slice& slice, std::ostream* out) {
  *out << slice.source << " from line " << slice.first;
  if (slice.last != 0) *out << " to " << slice.last;
}

// The ledger of a slice, compared with (or, under
// VK_WRITE_ROUND_TRIP_LEDGER, written to) its file in `folder`.
void CheckSliceLedger(const Slice& slice, bool rings, const char* folder) {
  const std::string source = slice.source;
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::string ledger;
  if (source == "sdf")
    ledger = LedgerOfFiles(FilesOf("sdf", {".sdf", ".mol"}), rings);
  else if (source == "other-formats")
    ledger = LedgerOfFiles(FilesOf("other-formats", {".pdb", ".mol2"}), rings);
  else
    ledger = LedgerOfSmilesLines(source + ".smi", slice.first, slice.last, rings);
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  const std::string path = std::string(VK_SOURCE_DIR) + "/tests/iupac/parse/data/" + folder + "/" + source + "_" +
                           std::to_string(slice.first) + ".txt";
  if (std::getenv("VK_WRITE_ROUND_TRIP_LEDGER") != nullptr) {
    std::ofstream out(path);
    out << ledger;
  }
  std::ifstream pinned(path);
  const std::string expected((std::istreambuf_iterator<char>(pinned)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ledger, expected);
}

class ChainRoundTrip : public ::testing::TestWithParam<Slice> {};

TEST_P(ChainRoundTrip, AgreesWithTheLedger) { CheckSliceLedger(GetParam(), false, "round_trip"); }

INSTANTIATE_TEST_SUITE_P(DataFiles, ChainRoundTrip,
                         ::testing::Values(Slice{"wehi10k", 1, 5000}, Slice{"wehi10k", 5001, 0}, Slice{"nci5k", 1, 2500}, Slice{"nci5k", 2501, 0},
                                           Slice{"rdkit-misc", 1, 0}, Slice{"rdkit-ligands", 1, 0},
                                           Slice{"misc-sdf", 1, 0}, Slice{"sdf", 1, 0},
                                           Slice{"other-formats", 1, 0}));

// Molecules with rings, of slices of the files.
class RingRoundTrip : public ::testing::TestWithParam<Slice> {};

TEST_P(RingRoundTrip, AgreesWithTheLedger) { CheckSliceLedger(GetParam(), true, "ring_round_trip"); }

INSTANTIATE_TEST_SUITE_P(DataFiles, RingRoundTrip,
                         ::testing::Values(Slice{"nci5k", 1, 400}, Slice{"wehi10k", 1, 300},
                                           Slice{"rdkit-misc", 1, 300}, Slice{"misc-sdf", 1, 0}));


// The whole-name round trip: every readable line of the six SMILES files,
// named under the default, systematic and traditional styles; each name
// without "BLAH" is parsed back and compared. CI reads every 50th line (the
// ledger of data/name_round_trip/ pins those); VK_FULL_NAME_ROUND_TRIP=1
// reads every line and prints the counts of all of them.
constexpr unsigned kNameRoundTripStride = 50;
constexpr const char* kNameRoundTripPresets[] = {"default", "systematic", "traditional"};

struct RoundTripTally {
  unsigned readable = 0;
  unsigned named = 0;  // a name without "BLAH"
  unsigned equal = 0;
  unsigned different = 0;
  unsigned failed = 0;
  std::map<std::string, unsigned> causes;
};

// The kind of failure for the counts: the unexpected token, or "refused"
// for a caret shown elsewhere.
std::string CauseKind(const std::string& outcome) {
  const std::string cause = outcome.substr(outcome.find('\t') + 1);
  return cause.rfind("refused at", 0) == 0 ? "refused" : cause;
}

std::string Percent(unsigned part, unsigned whole) {
  if (whole == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * part / whole);
  return text;
}

class NameRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(NameRoundTrip, AgreesWithTheLedger) {
  const std::string file = std::string(GetParam()) + ".smi";
  const bool full = std::getenv("VK_FULL_NAME_ROUND_TRIP") != nullptr;
  std::ifstream source(vk_test_support::TestDataPath(file), std::ios::binary);
  ASSERT_TRUE(source.good()) << file;
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::map<std::string, RoundTripTally> tallies;
  std::string ledger;
  unsigned number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    const bool pinned = number % kNameRoundTripStride == 1;
    if (!pinned && !full) continue;
    // Each line alone through a molecule stream, with its perception.
    ROVeza::zqmolistream in;
    ZQDefaultMol mol;
    if (!in.openstring(line + "\n") || !in.SetFormat(1) || !ROVeza::ZQStreamReadMol(in, mol)) continue;
    for (const char* preset : kNameRoundTripPresets) {
      RoundTripTally& tally = tallies[preset];
      ++tally.readable;
      const std::string name = ZQIUPAC::NameStructure(mol, &iupac_test::Preset(preset));
      if (name.empty() || name.find("BLAH") != std::string::npos) continue;
      ++tally.named;
      const std::string outcome = RoundTripOutcome(name, mol);
      if (outcome.rfind("equal", 0) == 0) {
        ++tally.equal;
      } else if (outcome.rfind("different", 0) == 0) {
        ++tally.different;
        // Every structure read back as another one is worth a look.
        if (full) std::printf("%s:%u\t%s\t%s\t%s\n", file.c_str(), number, preset, name.c_str(), outcome.c_str());
      } else {
        ++tally.failed;
        ++tally.causes[CauseKind(outcome)];
      }
      if (pinned) ledger += file + ":" + std::to_string(number) + "\t" + preset + "\t" + name + "\t" + outcome + "\n";
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  for (const char* preset : kNameRoundTripPresets) {
    const RoundTripTally& t = tallies[preset];
    std::printf("name round trip %s %s%s: %u readable, %u named without BLAH, %u equal (%s of named, %s of readable), "
                "%u different, %u failed\n",
                file.c_str(), preset, full ? "" : " (every 50th line)", t.readable, t.named, t.equal,
                Percent(t.equal, t.named).c_str(), Percent(t.equal, t.readable).c_str(), t.different, t.failed);
    std::vector<std::pair<unsigned, std::string>> causes;
    for (const auto& [cause, count] : t.causes) causes.emplace_back(count, cause);
    std::sort(causes.rbegin(), causes.rend());
    for (std::size_t i = 0; i < causes.size() && i < 5; ++i)
      std::printf("    %u failed: %s\n", causes[i].first, causes[i].second.c_str());
  }
  const std::string path =
      std::string(VK_SOURCE_DIR) + "/tests/iupac/parse/data/name_round_trip/" + GetParam() + ".txt";
  if (std::getenv("VK_WRITE_ROUND_TRIP_LEDGER") != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    out << ledger;
  }
  std::ifstream pinnedLedger(path);
  const std::string expected((std::istreambuf_iterator<char>(pinnedLedger)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ledger, expected);
}

INSTANTIATE_TEST_SUITE_P(SmilesFiles, NameRoundTrip,
                         ::testing::Values("wehi10k", "nci5k", "rdkit-misc", "rdkit-ligands", "misc-sdf",
                                           "rdkit-unreadable"));

}  // namespace
