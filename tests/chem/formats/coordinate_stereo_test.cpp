// Molecules without coordinates written in the formats that keep
// configurations only in coordinates (MOL2, MacroModel, CDX): the writer
// says which configurations are lost, and the reader takes none from atoms
// that all sit at one point.

#include "chem/formats/coordinate_stereo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_writer.h"
#include "format_files_support.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using vk_test_support::MolFromSmiles;
using vk_test_support::ReadFormat;
using vk_test_support::WriteFormat;

namespace {

TEST(NoCoordinates, WritersSayWhatIsLostAndReadersInventNoConfiguration) {
  const struct {
    const char* smiles;
    const char* lost;     // null: nothing lost
    const char* readBack;  // canonical isomeric SMILES read back
  } cases[] = {
      {"C[C@H](O)CC", "R/S", "CCC(C)O"},
      {"C/C=C/CC", "E/Z", "CCC=CC"},
      {"N[C@@H](C)/C=C\\C", "R/S, E/Z", "CC=CC(C)N"},
      {"C1CC=CC1", nullptr, "C1CC=CC1"},  // a ring double bond has no E/Z to lose
      {"OCC", nullptr, "CCO"},
  };
  for (unsigned format : {unsigned(ZQFormatMOL2), unsigned(ZQFormatMacroModel), unsigned(ZQFormatCDX)}) {
    for (const auto& c : cases) {
      ZQDefaultMol mol = MolFromSmiles(c.smiles);
      mol.SetTitle("m1");
      MessageCapture capture;
      const std::string bytes = WriteFormat(mol, format);
      const std::string expected =
          c.lost ? "Warning: Molecule \"m1\" has no coordinates: its configurations (" + std::string(c.lost) +
                       ") are lost in " + ZQFormatName(format) + " format.\n"
                 : std::string();
      EXPECT_EQ(capture.Take(), expected) << format << " " << c.smiles;
      unsigned bad = 0;
      std::vector<ZQDefaultMol> back = ReadFormat(bytes, format, &bad);
      ASSERT_EQ(back.size(), 1u) << format << " " << c.smiles;
      EXPECT_EQ(bad, 0u);
      EXPECT_EQ(back[0].GetDimension(), 0) << format << " " << c.smiles;
      std::string smiles;
      ZQWriteCanonicalIsomericSmiles(smiles, back[0]);
      EXPECT_EQ(smiles, c.readBack) << format << " " << c.smiles;
    }
  }
}

}  // namespace
