// The names of the real molecules of tests/data, pinned byte for byte: a
// change to the naming's speed must not change a single name. Every line of
// the six SMILES files is read as the name_sweep tool reads it and named
// under the default style. CI names every tenth line (offset so that the
// lines differ from those of the name round trip) and compares the names
// with data/name_sweep/<file>.txt; VK_FULL_NAME_SWEEP=1 names every line and
// compares the count and a 64-bit FNV-1a digest of the whole output with
// data/name_sweep/digests.txt, and writes that output beside the test
// program (name_sweep_<file>.txt) for a diff with an earlier run.
// VK_WRITE_NAME_SWEEP=1 rewrites the pinned files from the current names
// (with VK_FULL_NAME_SWEEP the digests too).

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "naming_presets.h"
#include "support/test_data.h"
#include "system/error_handler.h"

namespace {

constexpr unsigned kSweepStride = 10;
constexpr unsigned kSweepOffset = 3;  // the round trip pins lines 1, 51, 101, ...

struct SweepOutput {
  std::string text;    // "file:line<TAB>name" per named line
  unsigned lines = 0;  // lines named
};

// The sweep of one file: every line when full, else the pinned ones.
SweepOutput SweepFile(const std::string& file, bool full) {
  SweepOutput out;
  std::ifstream source(vk_test_support::TestDataPath(file), std::ios::binary);
  EXPECT_TRUE(source.good()) << "cannot read test data " << file;
  const ZQIUPAC::StylePreset& style = iupac_test::Preset("default");
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ROVeza::ZQDefaultMol mol;
  unsigned number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (!full && number % kSweepStride != kSweepOffset) continue;
    const std::string smiles = line.substr(0, line.find_first_of(" \t\r"));
    mol.Clear();
    if (smiles.empty() || !ROVeza::ZQReadSmilesString(mol, smiles) || mol.AtomCount() == 0) continue;
    out.text += file + ":" + std::to_string(number) + "\t" + ZQIUPAC::NameStructure(mol, &style) + "\n";
    ++out.lines;
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  return out;
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string PinnedPath(const std::string& name) {
  return std::string(VK_SOURCE_DIR) + "/tests/iupac/data/name_sweep/" + name;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "file<TAB>lines<TAB>digest" lines of the full sweep, by file.
std::map<std::string, std::string> ReadDigests() {
  std::map<std::string, std::string> digests;
  std::istringstream in(ReadWhole(PinnedPath("digests.txt")));
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) digests[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return digests;
}

std::string DigestLine(const SweepOutput& out) {
  char text[48];
  std::snprintf(text, sizeof text, "%u\t%016" PRIx64, out.lines, Fnv1a(out.text));
  return text;
}

// Compares the names line by line and shows the first few that differ
// (a whole file in one message would hide them).
void ExpectSameLines(const std::string& actual, const std::string& expected, const std::string& file) {
  std::istringstream a(actual), e(expected);
  std::string la, le;
  unsigned line = 0, shown = 0;
  for (;;) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreE = static_cast<bool>(std::getline(e, le));
    if (!moreA && !moreE) break;
    ++line;
    if (moreA && moreE && la == le) continue;
    if (!moreA) la = "(none)";
    if (!moreE) le = "(none)";
    ADD_FAILURE() << file << ", line " << line << " of the pinned names:\n  named:  " << la << "\n  pinned: " << le;
    if (++shown == 5) break;
  }
}

class NameSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(NameSweep, NamesAreUnchanged) {
  const std::string file = std::string(GetParam()) + ".smi";
  const bool write = std::getenv("VK_WRITE_NAME_SWEEP") != nullptr;
  if (std::getenv("VK_FULL_NAME_SWEEP") != nullptr) {
    const SweepOutput out = SweepFile(file, true);
    std::ofstream(std::string("name_sweep_") + GetParam() + ".txt", std::ios::binary) << out.text;
    std::map<std::string, std::string> digests = ReadDigests();
    if (write) {
      digests[file] = DigestLine(out);
      std::ofstream pinned(PinnedPath("digests.txt"), std::ios::binary);
      for (const auto& [name, digest] : digests) pinned << name << '\t' << digest << '\n';
    }
    EXPECT_EQ(DigestLine(out), digests[file]) << "names of " << file << " changed (lines named, digest)";
    return;
  }
  const SweepOutput out = SweepFile(file, false);
  const std::string path = PinnedPath(std::string(GetParam()) + ".txt");
  if (write) std::ofstream(path, std::ios::binary) << out.text;
  EXPECT_GT(out.lines, 0u);
  ExpectSameLines(out.text, ReadWhole(path), file);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, NameSweep,
                         ::testing::Values("wehi10k", "nci5k", "rdkit-misc", "rdkit-ligands", "misc-sdf",
                                           "rdkit-unreadable"));

}  // namespace
