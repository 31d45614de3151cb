// Molfiles whose rings are drawn with aromatic bonds (type 4): the
// hydrogens a file leaves out go to the atoms that carry them in a Kekulé
// structure, never to a ring carbon; a record no Kekulé structure fits is
// refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "platform/memory_stream.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;

namespace {

std::string Canonical(ZQMolBase& mol) {
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  std::string text;
  ZQWriteCanonicalIsomericSmiles(text, mol);
  return text;
}

std::string CanonicalOfSmiles(const std::string& smiles) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
  return Canonical(mol);
}

// The records of an SD text, as canonical SMILES (refused records give
// none), with the warnings they gave.
std::vector<std::string> ReadAll(const std::string& text, std::string& warnings) {
  MessageCapture capture;
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatSDF);
  std::vector<std::string> read;
  ZQDefaultMol mol;
  while (ZQStreamReadMol(in, mol)) read.push_back(Canonical(mol));
  warnings = capture.Take();
  return read;
}

// A pyrazine-2,3-dione ring drawn with aromatic bonds by a program that
// writes no hydrogen: its nitrogens carry the hydrogens.
const char* const kDione =
    "O=c1[nH]cc[nH]c1=O\n     RDKit          2D\n\n"
    "  8  8  0  0  0  0  0  0  0  0999 V2000\n"
    "    1.9486   -1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    0.6495   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -0.6495   -1.5000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -1.9486   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -1.9486    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -0.6495    1.5000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    0.6495    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.9486    1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  2  0\n  2  3  4  0\n  3  4  4  0\n  4  5  4  0\n"
    "  5  6  4  0\n  6  7  4  0\n  7  8  2  0\n  7  2  4  0\n"
    "M  END\n$$$$\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Each record of the RDKit file is the molecule its title gives as SMILES;
// where the file cannot tell tautomers apart (an [nH] of pyrazole,
// imidazole, triazole, tetrazole, purine, indazole), the title lists each.
TEST(MDLAromaticBonds, RDKitFilesReadAsTheirSource) {
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.open(vk_test_support::TestDataPath("sdf/rdkit-aromatic/nh-aromatics.sdf")));
  ZQDefaultMol mol;
  unsigned records = 0;
  while (ZQStreamReadMol(in, mol)) {
    ++records;
    std::istringstream titles(mol.GetTitle());
    std::vector<std::string> expected;
    for (std::string smiles; titles >> smiles;) expected.push_back(CanonicalOfSmiles(smiles));
    const std::string got = Canonical(mol);
    EXPECT_NE(std::find(expected.begin(), expected.end(), got), expected.end()) << mol.GetTitle() << " read as " << got;
  }
  EXPECT_EQ(records, 34u);
  EXPECT_EQ(capture.Take(), "");
}

// Hydrogens the file gives, as atoms or as hydrogen counts, are read as
// given; only a file without any is completed.
TEST(MDLAromaticBonds, DrawnHydrogensAreKept) {
  const std::string none = kDione;
  // Hydrogen count 1 (no hydrogen) on both nitrogens.
  const std::string counted =
      Replace(Replace(none, " N   0  0  0  0  0  0  0  0  0  0  0  0\n   -1.9486",
                      " N   0  0  0  1  0  0  0  0  0  0  0  0\n   -1.9486"),
              " N   0  0  0  0  0  0  0  0  0  0  0  0\n    0.6495    0.7500",
              " N   0  0  0  1  0  0  0  0  0  0  0  0\n    0.6495    0.7500");
  // Hydrogen atoms on the two CH carbons, none on the nitrogens.
  const std::string atoms = Replace(
      Replace(Replace(none, "  8  8  0", " 10 10  0"), "  1  2  2  0",
              "   -3.0000   -1.3000    0.0000 H   0  0\n   -3.0000    1.3000    0.0000 H   0  0\n  1  2  2  0"),
      "M  END", "  4  9  1  0\n  5 10  1  0\nM  END");
  std::string warnings;
  EXPECT_EQ(ReadAll(none + counted + atoms, warnings),
            (std::vector<std::string>{CanonicalOfSmiles("O=c1[nH]cc[nH]c1=O"), CanonicalOfSmiles("O=C1N=CC=NC1=O"),
                                      CanonicalOfSmiles("O=C1N=C([H])C([H])=NC1=O")}));
  EXPECT_EQ(warnings, "");
}

// Aromatic bonds that no Kekulé structure fits, whatever atoms carry the
// hydrogens, and an aromatic bond outside any ring, refuse their record;
// the next record is read.
TEST(MDLAromaticBonds, RecordsNoKekuleStructureFitsAreRefused) {
  const auto ring = [](const char* title, const std::vector<const char*>& symbols) {
    std::string text = std::string(title) + "\n\n\n";
    char line[128];
    const size_t n = symbols.size();
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", n, n);
    text += line;
    for (size_t i = 0; i < n; ++i) {
      std::snprintf(line, sizeof line, "%10.4f%10.4f    0.0000 %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                    static_cast<double>(i), static_cast<double>(i % 2), symbols[i]);
      text += line;
    }
    for (size_t i = 0; i < n; ++i) {
      std::snprintf(line, sizeof line, "%3zu%3zu  4  0\n", i + 1, (i + 1) % n + 1);
      text += line;
    }
    return text + "M  END\n$$$$\n";
  };
  const std::string chain =
      "chain\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  4  0\nM  END\n$$$$\n";
  const std::string pyridine = ring("pyridine", {"C", "C", "C", "N", "C", "C"});
  const struct {
    std::string record;
    std::string warning;
  } cases[] = {
      {ring("c5", {"C", "C", "C", "C", "C"}), "Molecule \"c5\" has aromatic bonds (type 4) that no Kekule"},
      {ring("c7", {"C", "C", "C", "C", "C", "C", "C"}), "Molecule \"c7\" has aromatic bonds (type 4) that no Kekule"},
      // Five carbons and a sulfur: one carbon is left without its double
      // bond.
      {ring("s6", {"C", "C", "S", "C", "C", "C"}), "Molecule \"s6\" has aromatic bonds (type 4) that no Kekule"},
      {chain, "Molecule \"chain\" has an aromatic bond (type 4) outside a ring, between atoms 1 and 2, and is not read."},
  };
  for (const auto& c : cases) {
    std::string warnings;
    EXPECT_EQ(ReadAll(c.record + pyridine, warnings), std::vector<std::string>{CanonicalOfSmiles("c1ccncc1")}) << c.record;
    EXPECT_EQ(warnings.find("Warning: " + c.warning), 0u) << warnings;
  }
}

}  // namespace
