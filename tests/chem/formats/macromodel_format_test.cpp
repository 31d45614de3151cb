// MacroModel records: fixed-column reading and writing, the atom types, and
// round trips of real molecules through the format 16 rows of the dispatch.

#include "chem/formats/macromodel_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "format_files_support.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

using namespace ROVeza;
using vk_test_support::AtomsOf;
using vk_test_support::BondsOf;
using vk_test_support::MolFromSmiles;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

std::vector<ZQDefaultMol> ReadMmd(const std::string& bytes, unsigned* bad = nullptr) {
  return vk_test_support::ReadFormat(bytes, ZQFormatMacroModel, bad);
}

std::string WriteMmd(const ZQMolBase& mol) { return vk_test_support::WriteFormat(mol, ZQFormatMacroModel); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

// Canonical SMILES without stereo: atom order and names change on the way,
// since residue perception renames and reorders molecules without residue
// data.
std::string Canonical(const ZQMolBase& mol) {
  std::string text;
  ZQWriteCanonicalSmiles(text, mol);
  return text;
}

// An atom line: type, connections (neighbour, order character), then the
// coordinate columns.
std::string AtomLine(int type, const std::vector<std::pair<int, char>>& connections, bool coordinates = true) {
  char field[16];
  std::string line;
  std::snprintf(field, sizeof field, " %3d", type);
  line += field;
  for (const auto& c : connections) {
    std::snprintf(field, sizeof field, " %5d %c", c.first, c.second);
    line += field;
  }
  if (coordinates) {
    for (size_t i = connections.size(); i < 6; ++i) line += "     0 0";
    line += "    1.000000    2.000000   -3.500000";
  }
  return line + "\n";
}

// ---------------------------------------------------------------------------
// Reading

TEST(MacroModelReader, AtomsBondsCoordinatesAndTitle) {
  const std::string text = "     3  ethanol record  \n" + AtomLine(6, {{2, '1'}}) + AtomLine(5, {{1, '1'}, {3, '1'}}) +
                           AtomLine(17, {{2, '1'}});
  const std::vector<ZQDefaultMol> mols = ReadMmd(text);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_STREQ(mols[0].GetTitle(), "ethanol record");
  std::string smiles;
  ZQWriteCanonicalSmiles(smiles, mols[0]);
  EXPECT_EQ(smiles, "CCO");
  const std::vector<ZQAtomBase*> atoms = AtomsOf(mols[0]);
  EXPECT_EQ(atoms[0]->GetIntType(), 6);
  double xyz[3];
  mols[0].GetCoords(atoms[2], xyz);
  EXPECT_DOUBLE_EQ(xyz[0], 1.0);
  EXPECT_DOUBLE_EQ(xyz[1], 2.0);
  EXPECT_DOUBLE_EQ(xyz[2], -3.5);
  // Every atom of the fixture sits at one point: written from a molecule
  // without coordinates, so the record has none either.
  EXPECT_EQ(mols[0].GetDimension(), 0);
}

TEST(MacroModelReader, TypesGiveElementHydrogensAndCharge) {
  struct Case {
    int type;
    unsigned z, h;
    int charge;
  } cases[] = {{6, 6, 3, 0},   {10, 6, 0, -1}, {19, 8, 2, 0},  {35, 7, 3, 1},  {39, 7, 0, -1}, {48, 1, 0, 0},
               {50, 16, 1, 0}, {100, 16, 0, 1}, {102, 17, 0, -1}, {73, 25, 0, 2}, {78, 25, 0, 7}, {86, 29, 0, 2},
               {91, 42, 0, 6}};
  for (const Case& c : cases) {
    const std::vector<ZQDefaultMol> mols = ReadMmd("     1  t\n" + AtomLine(c.type, {}));
    ASSERT_EQ(mols.size(), 1u) << c.type;
    const ZQAtomBase* atom = AtomsOf(mols[0])[0];
    EXPECT_EQ(atom->GetAtomicNumber(), c.z) << c.type;
    EXPECT_EQ(atom->GetImplicitHCount(), c.h) << c.type;
    EXPECT_EQ(atom->GetFormalCharge(), c.charge) << c.type;
    EXPECT_EQ(atom->GetIntType(), c.type);
  }
}

TEST(MacroModelReader, ConnectionFieldsAndOrderCharacters) {
  // A blank order is a single bond, "0" in a field of no neighbour none;
  // bonds to lower numbers are left to the other atom's line, and a pair
  // named twice keeps its first order.
  const std::string text = "     5  t\n" + AtomLine(3, {{2, ' '}, {0, '0'}, {4, '1'}}) +
                           AtomLine(2, {{1, '2'}, {3, '2'}, {3, '1'}}) + AtomLine(3, {{1, '1'}}) +
                           AtomLine(3, {{0, '0'}, {5, '3'}}) + AtomLine(1, {});
  const std::vector<ZQDefaultMol> mols = ReadMmd(text);
  ASSERT_EQ(mols.size(), 1u);
  const std::vector<ZQAtomBase*> a = AtomsOf(mols[0]);
  ASSERT_EQ(mols[0].BondCount(), 4u);
  ASSERT_NE(a[0]->FindBond(a[1]), nullptr);
  EXPECT_EQ(a[0]->FindBond(a[1])->GetOrder(), 1u);
  EXPECT_EQ(a[0]->FindBond(a[2]), nullptr);
  EXPECT_EQ(a[0]->FindBond(a[3])->GetOrder(), 1u);
  EXPECT_EQ(a[1]->FindBond(a[2])->GetOrder(), 2u);
  EXPECT_EQ(a[3]->FindBond(a[4])->GetOrder(), 3u);
}

// A record that cannot be read whole is refused with a warning that names
// it and its line, and the record after it is still read. Lines that are no
// header are one refused record up to the next header.
TEST(MacroModelReader, DamagedRecordsAreRefused) {
  const std::string next = "     1  next\n" + AtomLine(16, {});
  const std::string two = AtomLine(3, {{2, '1'}}) + AtomLine(3, {{1, '1'}});
  const std::string line = AtomLine(3, {{2, '1'}});
  std::string garbledCoordinate = line;
  garbledCoordinate.replace(64, 12, "    abc.defg");
  std::string nul = line;
  nul[40] = '\0';
  // The reader's own warning comes before "Error reading molecule", or
  // before the molecule stream's own for a line with a control byte.
  struct Case {
    std::string text;
    const char* warning;
    const char* refusal = "Error reading molecule";
  } cases[] = {
      {"     2  t\n" + AtomLine(13, {}) + AtomLine(6, {}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" has the unknown atom type 13.\n"},
      {"     2  t\n" + AtomLine(6, {}) + AtomLine(0, {}),
       "Warning: Atom line 2 of Macromodel molecule \"t\" has the unknown atom type 0.\n"},
      {"     2  t\n" + AtomLine(3, {{99, '1'}}) + AtomLine(3, {}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" has a bond to atom 99, which it does not "
       "hold.\n"},
      {"     2  t\n" + line.substr(0, 70) + "\n" + AtomLine(3, {{1, '1'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" is cut short.\n"},
      {"     2  t\n" + line + AtomLine(3, {{1, '1'}}, false),
       "Warning: Atom line 2 of Macromodel molecule \"t\" is cut short.\n"},
      {"     2  t\n" + garbledCoordinate + AtomLine(3, {{1, '1'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" does not parse.\n"},
      {"     2  t\n" + AtomLine(3, {{2, 'x'}}) + AtomLine(3, {{1, '1'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" does not parse.\n"},
      {"     2  t\n" + nul + AtomLine(3, {{1, '1'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" does not parse.\n", "has a control byte"},
      {"     3  t\n" + two,
       "Warning: Macromodel molecule \"t\" is cut short: 2 of its 3 atom lines were read.\n"},
      // Bond orders other than blank, 1, 2 and 3 (and 0 where there is no
      // neighbour), and a bond of an atom to itself.
      {"     2  t\n" + AtomLine(3, {{2, '0'}}) + AtomLine(3, {{1, '0'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" has a bond of order 0, which the format "
       "does not define.\n"},
      {"     2  t\n" + AtomLine(3, {{2, '1'}}) + AtomLine(3, {{1, '5'}}),
       "Warning: Atom line 2 of Macromodel molecule \"t\" has a bond of order 5, which the format "
       "does not define.\n"},
      {"     2  t\n" + AtomLine(3, {{0, '0'}, {2, '9'}}) + AtomLine(3, {{1, '1'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" has a bond of order 9, which the format "
       "does not define.\n"},
      {"     2  t\n" + AtomLine(3, {{2, '1'}, {1, '1'}}) + AtomLine(3, {{1, '1'}}),
       "Warning: Atom line 1 of Macromodel molecule \"t\" has a bond to itself.\n"},
      // A doubled atom line: the last atom line is one more than the header
      // gives, and is taken with its record.
      {"     2  t\n" + two + AtomLine(3, {{1, '1'}}),
       "Warning: Macromodel molecule \"t\" has more atom lines than its header gives (2): \"   3   "
       "  1 1"},
      {"    -1  t\n" + two, ""},
      {"     2x t\n" + two, ""},
      {std::string("random\x01\xff bytes\n") + "more\n" + two, "", "has a control byte"},
  };
  for (const Case& c : cases) {
    MessageCapture capture;
    unsigned bad = 0;
    const std::vector<ZQDefaultMol> mols = ReadMmd(c.text + next, &bad);
    ASSERT_EQ(mols.size(), 1u) << c.text;
    EXPECT_STREQ(mols[0].GetTitle(), "next");
    EXPECT_EQ(bad, 1u) << c.text;
    const std::string messages = capture.Take();
    EXPECT_EQ(messages.rfind(c.warning, 0), 0u) << messages;
    EXPECT_NE(messages.find(c.refusal), std::string::npos) << messages;
  }
}

// Any atom line of a real file doubled: the warning names the record that
// holds it, and the next record is read.
TEST(MacroModelReader, DoubledAtomLinesRefuseTheirOwnRecord) {
  const std::string file = vk_test_support::ReadTestData("obabel-3d/ethanol-pyridine.mmd");
  const std::vector<ZQDefaultMol> whole = ReadMmd(file);
  ASSERT_EQ(whole.size(), 2u);
  const std::string first = whole[0].GetTitle(), second = whole[1].GetTitle();
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 22u);
  for (size_t doubled = 1; doubled <= 9; ++doubled) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
      text += lines[i] + "\n" + (i == doubled ? lines[i] + "\n" : "");
    MessageCapture capture;
    unsigned bad = 0;
    const std::vector<ZQDefaultMol> mols = ReadMmd(text, &bad);
    ASSERT_EQ(mols.size(), 1u) << doubled;
    EXPECT_EQ(mols[0].GetTitle(), second);
    EXPECT_EQ(bad, 1u);
    const std::string messages = capture.Take();
    EXPECT_NE(messages.find("Macromodel molecule \"" + first + "\""), std::string::npos)
        << messages;
    EXPECT_NE(messages.find("Error reading molecule \"" + first + "\""), std::string::npos)
        << messages;
  }
}

TEST(MacroModelReader, CountsAndShortLines) {
  const std::string two = AtomLine(3, {{2, '1'}}) + AtomLine(3, {{1, '1'}});
  struct Case {
    std::string text;
    size_t molecules;
    unsigned atoms;
    unsigned bad;
  } cases[] = {
      {"     0  to the end\n" + two, 1, 2, 0},
      {"     0  to a short line\n" + two + "  \n" + "     1  next\n" + AtomLine(16, {}), 2, 2, 0},
      {"    -1  none\n" + two, 0, 0, 1},
      {"     0  to the next header\n" + two + "     1  next\n" + AtomLine(16, {}), 2, 2, 0},
      {"\n  \n     2  blank lines around\n" + two + "\n\n", 1, 2, 0},
      {"     3  short\n" + two, 0, 0, 1},
      {"     2  cut\n" + AtomLine(3, {}) + " 3\n", 0, 0, 1},
      {"    2\n" + two, 0, 0, 1},  // a header of 5 characters
      {"\xEF\xBB\xBF     2  marked\n" + two, 1, 2, 0},
  };
  for (const Case& c : cases) {
    MessageCapture capture;
    unsigned bad = 0;
    const std::vector<ZQDefaultMol> mols = ReadMmd(c.text, &bad);
    EXPECT_EQ(mols.size(), c.molecules) << c.text;
    if (!mols.empty()) {
      EXPECT_EQ(mols[0].AtomCount(), c.atoms) << c.text;
    }
    EXPECT_EQ(bad, c.bad) << c.text;
  }
}

// The end of an atom line: it must reach the coordinates, and may end after
// them, after the residue columns, after either charge or anywhere in the
// names that follow; blanks after the coordinates hold no field. A line
// whose text stops inside any other field is refused.
TEST(MacroModelReader, WhereAnAtomLineMayEnd) {
  ZQDefaultMol mol = MolFromSmiles("CO");
  ZQSetMacroModelIntTypes(mol);
  AtomsOf(mol)[0]->SetPartialCharge(-0.125);
  const std::vector<std::string> lines = Lines(WriteMmd(mol));
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(lines[1].size(), 128u);
  // Columns 88-92, 100 and 109 are the leading blanks of the residue
  // number and of the two charges.
  for (size_t length = 80; length <= 128; ++length) {
    const bool whole = (length >= 88 && length <= 93) || length == 100 || length == 101 || length == 109 ||
                       length == 110 || length >= 118;
    MessageCapture capture;
    const std::vector<ZQDefaultMol> mols = ReadMmd(lines[0] + "\n" + lines[1].substr(0, length) + "\n" + lines[2] + "\n");
    ASSERT_EQ(mols.size(), whole ? 1u : 0u) << length;
    if (whole) {
      EXPECT_EQ(Canonical(mols[0]), "CO") << length;
      EXPECT_EQ(AtomsOf(mols[0])[0]->GetPartialCharge(), length >= 109 ? -0.125 : 0.0) << length;
    }
  }
  // Blanks after the coordinates, however far they reach, hold no charge.
  for (size_t length : {95, 109, 117}) {
    const std::string padded = lines[1].substr(0, 88) + std::string(length - 88, ' ');
    const std::vector<ZQDefaultMol> mols = ReadMmd(lines[0] + "\n" + padded + "\n" + lines[2] + "\n");
    ASSERT_EQ(mols.size(), 1u) << length;
    EXPECT_EQ(AtomsOf(mols[0])[0]->GetPartialCharge(), 0.0) << length;
  }
}

// Another toolkit's records: the charge once, then one blank, so that every
// atom line ends a column into the copy of the charge; each record is read
// whole with its charges.
TEST(MacroModelReader, RecordsWhoseLinesEndInBlanksAfterTheCharge) {
  MessageCapture capture;
  unsigned bad = 0;
  const std::vector<ZQDefaultMol> mols =
      ReadMmd(vk_test_support::ReadTestData("obabel-3d/ethanol-pyridine.mmd"), &bad);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(bad, 0u);
  ASSERT_EQ(mols.size(), 2u);
  EXPECT_EQ(Canonical(mols[0]), "CCO");
  EXPECT_EQ(mols[0].AtomCount(), 9u);
  EXPECT_FLOAT_EQ(AtomsOf(mols[0])[2]->GetPartialCharge(), -0.39528f);
  EXPECT_EQ(Canonical(mols[1]), "c1ccncc1");
  EXPECT_EQ(mols[1].AtomCount(), 11u);
  EXPECT_EQ(mols[1].GetDimension(), 3);
}

// ---------------------------------------------------------------------------
// Writing

TEST(MacroModelWriter, ColumnsOfAMoleculeWithoutResidueData) {
  ZQDefaultMol mol = MolFromSmiles("C[Cl]");
  mol.SetTitle("chloro\nmethane");
  const std::vector<ZQAtomBase*> a = AtomsOf(mol);
  const double c[3] = {12345.678, -1234.5678, 1.5};
  mol.SetCoords(a[0], c);
  a[1]->SetPartialCharge(-0.25);
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ZQSetMacroModelIntTypes(mol);
  ZQWriteMacroModelMol(out, mol);
  const std::vector<std::string> lines = Lines(out.GetString());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "     2  chloro methane");
  EXPECT_EQ(lines[1],
            "   6     2 1     0 0     0 0     0 0     0 0     0 0 9999.999999 -999.999999    1.500000"
            "     1XA   0  0.00000  0.00000 MOL   C  ");
  EXPECT_EQ(lines[2],
            "  57     1 1     0 0     0 0     0 0     0 0     0 0    0.000000    0.000000    0.000000"
            "     1XA   0 -0.25000 -0.25000 MOL  CL  ");
}

TEST(MacroModelWriter, ResidueColumnsAndTheSixthBond) {
  ZQDefaultMol mol = MolFromSmiles("[S](C)(C)(C)(C)(C)C");
  ZQResidue residue;
  residue.name = "GLY";
  residue.residueNumber = 42;
  residue.chain = 'B';
  ZQAtomBase* sulfur = AtomsOf(mol)[0];
  ZQStoreAtomResidue(*sulfur, residue);
  sulfur->SetName("SG1234");
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ZQSetMacroModelIntTypes(mol);
  EXPECT_TRUE(ZQWriteMacroModelMol(out, mol));
  const std::vector<std::string> lines = Lines(out.GetString());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1].substr(0, 52), "  49     2 1     3 1     4 1     5 1     6 1     7 1");
  EXPECT_EQ(lines[1].substr(88), "    42GB   0  0.00000  0.00000 GLY  SG12");
  EXPECT_EQ(lines[7].substr(4, 8), "     1 1");
}

// A molecule the record cannot carry is not written, and the warning names
// it (its title cut to 100 characters) and the atom: an element without a
// type, hydrogens or a charge that no type of the element carries, more
// than six bonds. A metal ion has a type of its own.
TEST(MacroModelWriter, MoleculesTheTypesCannotCarryAreRefused) {
  struct Case {
    const char* smiles;
    const char* atom;
  } cases[] = {
      {"C[As](C)C", "an atom (As) that no Macromodel atom type carries"},
      {"C[Se]C", "an atom (Se) that no Macromodel atom type carries"},
      {"[Na]Cl", "an atom (Na) that no Macromodel atom type carries"},
      {"C", "an atom (C with 4 hydrogens) that no Macromodel atom type carries"},
      {"[NH4+]", "an atom (N with 4 hydrogens and charge +1) that no Macromodel atom type carries"},
      {"[O-2]", "an atom (O with charge -2) that no Macromodel atom type carries"},
      {"CN=[N+]=[N-]", "an atom (N with charge +1) that no Macromodel atom type carries"},
      {"[S](C)(C)(C)(C)(C)(C)C", "an atom (S) with 7 bonds, more than Macromodel format holds"},
  };
  const std::string longTitle(150, 't');
  for (const Case& c : cases) {
    ZQDefaultMol mol = MolFromSmiles(c.smiles);
    mol.SetTitle(longTitle);
    MessageCapture capture;
    EXPECT_EQ(WriteMmd(mol), "") << c.smiles;
    EXPECT_EQ(capture.Take(), "Warning: Molecule \"" + longTitle.substr(0, 100) + "...\" has " + c.atom +
                                  (std::string(c.atom).find("bonds") != std::string::npos ? "," : "") +
                                  " and is not written.\n")
        << c.smiles;
  }
  // Ions the types do carry (anilinium as methylammonium) read back as written.
  for (const char* smiles : {"[Na+].[Cl-]", "[Zn+2].[Cl-].[Cl-]", "[Fe+3]", "[NH3+]c1ccccc1", "C[NH3+]"}) {
    ZQDefaultMol mol = MolFromSmiles(smiles);
    MessageCapture capture;
    const std::vector<ZQDefaultMol> back = ReadMmd(WriteMmd(mol));
    ASSERT_EQ(back.size(), 1u) << smiles;
    EXPECT_EQ(Canonical(back[0]), Canonical(mol)) << smiles;
    EXPECT_EQ(capture.Take(), "");
  }
}

TEST(MacroModelTypes, ChosenFromElementBondsHydrogensAndCharge) {
  struct Case {
    const char* smiles;
    unsigned type;  // of the first atom
  } cases[] = {
      {"C", 14},      {"CC", 6},       {"C(C)C", 5},    {"C(C)(C)C", 4},   {"C(C)(C)(C)C", 3}, {"C(=C)C", 7},
      {"C=C", 8},     {"C(=C)(C)C", 2}, {"C#C", 9},      {"C(#C)C", 1},     {"[CH3+]", 11},     {"[CH3-]", 10},
      {"O=C", 15},    {"OC", 17},      {"O(C)C", 16},   {"O", 19},         {"[O-]C", 18},      {"[OH+](C)C", 21},
      {"[OH+]=C", 20}, {"[O+](C)(C)C", 21}, {"N#C", 24},  {"N(=C)=C", 26},   {"N=C", 29},        {"NC=C", 30},
      {"NC", 28},     {"N(C)C", 27},   {"N(C)(C)C", 26}, {"[NH3+]C", 35},   {"[NH+](C)(C)C", 33}, {"[N-]=C", 39},
      {"[NH+]=C", 36}, {"[NH3+]c1ccccc1", 35}, {"[NH3+]C=C", 35}, {"n1ccccc1", 25}, {"S", 52},     {"SC", 50},        {"S(C)C", 49},      {"S=C", 101},
      {"[S-]C", 51},  {"[SH+](C)C", 100}, {"[Cl-]", 102}, {"ClC", 57},     {"[Cl+]", 0},       {"B(C)(C)C", 54},
      {"[B-](C)(C)(C)C", 55}, {"F", 56}, {"[SiH4]", 60}, {"P", 53},         {"Br", 58},         {"I", 59},
      {"[Na+]", 66},  {"[Na]", 0},     {"[Zn+2]", 87},  {"[Fe+3]", 80},   {"[Mn+7]", 78},     {"[H][H]", 41},  {"[H]N", 43},    {"[H]O", 42},      {"[H][NH3+]", 44},  {"[H][O-]", 45},
      {"[H]", 48},
  };
  for (const Case& c : cases) {
    ZQDefaultMol mol = MolFromSmiles(c.smiles);
    EXPECT_EQ(ZQMacroModelType(AtomsOf(mol)[0]), c.type) << c.smiles;
  }
  ZQDefaultMol methane = MolFromSmiles("C");
  EXPECT_TRUE(ZQSetMacroModelIntTypes(methane));
  ZQDefaultMol arsane = MolFromSmiles("C[As](C)C");
  EXPECT_FALSE(ZQSetMacroModelIntTypes(arsane));
  EXPECT_TRUE(ZQSetMacroModelTypeNames(methane));
  EXPECT_STREQ(AtomsOf(methane)[0]->GetStringType(), "C0");
  AtomsOf(methane)[0]->SetIntType(103);
  ZQSetMacroModelTypeNamesFromIntTypes(methane);
  EXPECT_STREQ(AtomsOf(methane)[0]->GetStringType(), "00");
  EXPECT_STREQ(ZQMacroModelTypeName(102), "Cm");
  EXPECT_STREQ(ZQMacroModelTypeName(13), "00");
  EXPECT_STREQ(ZQMacroModelTypeName(63), "Lp");
  EXPECT_EQ(ZQMacroModelTypeElement(52), 16u);
  EXPECT_EQ(ZQMacroModelTypeElement(78), 25u);
  EXPECT_EQ(ZQMacroModelTypeElement(61), 0u);
  EXPECT_EQ(ZQMacroModelTypeElement(88), 42u);
}

// ---------------------------------------------------------------------------
// Round trips

// Writes every molecule of the files with the default flavor and reads it
// back: each one comes back as it went, or is refused on writing with a
// warning; returns the refused ones. With parts above 1, only the records
// whose number leaves the remainder part are taken.
std::vector<std::string> RoundTrip(const std::vector<const char*>& files, unsigned& molecules, unsigned part = 0,
                                   unsigned parts = 1) {
  std::vector<std::string> refused;
  for (const char* file : files) {
    MessageCapture capture;
    zqmolistream in(vk_test_support::TestDataPath(file));
    EXPECT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    for (unsigned record = 1; ZQStreamReadMol(in, mol); ++record) {
      if (record % parts != part) continue;
      const std::string label = std::string(file) + ":" + std::to_string(record);
      EXPECT_EQ(mol.GetDimension(), 3) << label;
      capture.Take();
      const std::string written = WriteMmd(mol);
      if (written.empty()) {
        EXPECT_NE(capture.Take().find("is not written"), std::string::npos) << label;
        refused.push_back(label);
        continue;
      }
      const std::vector<ZQDefaultMol> back = ReadMmd(written);
      if (back.size() != 1) {
        ADD_FAILURE() << label;
        continue;
      }
      ++molecules;
      EXPECT_EQ(back[0].AtomCount(), mol.AtomCount()) << label;
      EXPECT_EQ(Canonical(back[0]), Canonical(mol)) << label;
    }
  }
  return refused;
}

// The residue perception of the writer makes these the slowest round trips:
// the 3D SD files are taken in three tests.
class MacroModelEGFR : public ::testing::TestWithParam<unsigned> {};

TEST_P(MacroModelEGFR, MoleculesKeepGraphHydrogensAndCharges) {
  unsigned molecules = 0;
  const std::vector<std::string> refused = RoundTrip({"sdf/rdkit-data/egfr.sdf"}, molecules, GetParam(), 2);
  EXPECT_EQ(molecules, GetParam() == 0 ? 182u : 183u);
  EXPECT_EQ(refused, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Halves, MacroModelEGFR, ::testing::Values(0u, 1u));

TEST(MacroModelRoundTrip, SDMoleculesKeepGraphHydrogensAndCharges) {
  unsigned molecules = 0;
  const std::vector<std::string> refused = RoundTrip(
      {"sdf/r-cran-rcdk/dhfr00008.sdf", "sdf/rdkit-data/bzr.sdf", "sdf/rdkit-data/cdk2.sdf"}, molecules);
  EXPECT_EQ(molecules, 210u);
  // The one molecule whose charges no type carries: an azide.
  EXPECT_EQ(refused, std::vector<std::string>{"sdf/rdkit-data/bzr.sdf:84"});
}

TEST(MacroModelRoundTrip, PDBMoleculesKeepGraphHydrogensAndCharges) {
  unsigned molecules = 0;
  const std::vector<std::string> refused = RoundTrip(
      {"other-formats/1C9_renamed.pdb", "other-formats/3m11_AKI.pdb", "other-formats/4i23_1C9.pdb",
       "other-formats/4uzh_JVE.pdb", "other-formats/1d4i_BEG.pdb", "other-formats/3w2c_N15.pdb",
       "other-formats/ACP_renamed.pdb", "other-formats/bcarotin.pdb", "other-formats/G-host.pdb",
       "other-formats/docked_2c6e_AKI_pH74_netcharge1.pdb", "other-formats/5dpv.pdb"},
      molecules);
  EXPECT_EQ(molecules, 11u);
  EXPECT_EQ(refused, std::vector<std::string>{});
}

}  // namespace
