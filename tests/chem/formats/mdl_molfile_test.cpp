#include "chem/formats/mdl_molfile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mdl_tags.h"
#include "chem/formats/mdl_valence.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/sd_file.h"
#include "chem/formats/stereo_seam.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/tag_data.h"
#include "chem/notation/chirality.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "platform/memory_stream.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"
#include "support/test_data.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

const std::string kDataDir = vk_test_support::TestDataPath("");

ZQAtomBase* AtomAt(const ZQMolBase& mol, unsigned n) {
  unsigned i = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (i++ == n) return &*a;
  return nullptr;
}

// An atom line with the given symbol and the fields from column 35 on.
std::string AtomLine(const char* symbol, const std::string& rest = "", double x = 0, double y = 0, double z = 0) {
  char head[64];
  std::snprintf(head, sizeof head, "%10.4f%10.4f%10.4f %-3s", x, y, z, symbol);
  return head + rest;
}

std::string Molfile(const std::vector<std::string>& atoms, const std::vector<std::string>& bonds,
                    const std::vector<std::string>& props = {}, const std::string& counts = "") {
  std::string text = "title\n  prog\n\n";
  char line[64];
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000", atoms.size(), bonds.size());
  text += (counts.empty() ? line : counts) + std::string("\n");
  for (const auto& a : atoms) text += a + "\n";
  for (const auto& b : bonds) text += b + "\n";
  for (const auto& p : props) text += p + "\n";
  text += "M  END\n";
  return text;
}

bool ReadText(const std::string& text, ZQMolBase& mol) {
  ZQPlatform::zqisstream in;
  in.OpenBuffer(text.data(), static_cast<uint32_t>(text.size()), true);
  return ZQReadMDLMol(in, mol);
}

std::string CanonicalIsomeric(ZQMolBase& mol) {
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  std::string text;
  ZQWriteCanonicalIsomericSmiles(text, mol);
  return text;
}

// ---------------------------------------------------------------------------
// Default valences

TEST(MDLValence, TableCases) {
  struct Case {
    unsigned v;
    int q;
    unsigned z;
    unsigned hydrogens;
  } cases[] = {
      {3, 0, 6, 1},  {5, 0, 6, 0},  {4, 0, 6, 0},  {3, 0, 7, 0},  {4, 0, 7, 1},  {0, 0, 16, 2}, {3, 0, 16, 1},
      {5, 0, 16, 1}, {6, 0, 16, 0}, {0, 1, 31, 0}, {0, 2, 32, 0}, {0, 3, 33, 0}, {0, 4, 34, 0}, {0, 5, 35, 0},
      {0, 0, 26, 0}, {0, 0, 0, 0},  {0, 0, 31, 3}, {0, 2, 50, 0}, {0, 4, 52, 0}, {0, 0, 1, 1},  {1, 0, 1, 0},
      {2, -1, 6, 1}, {0, 1, 7, 4},  {0, -1, 8, 1}, {0, 6, 7, 0},  {0, -4, 7, 0}, {4, 0, 17, 1}, {0, 0, 54, 0},
  };
  for (const Case& c : cases) {
    const unsigned d = ZQMDLDefaultValence(c.v, c.q, c.z);
    EXPECT_EQ(d > c.v ? d - c.v : 0, c.hydrogens) << "z=" << c.z << " q=" << c.q << " v=" << c.v;
  }
  // Ladders: 1/3/5/7 for chlorine gives 1,1,3,3,5,5,7 and 7 above.
  const unsigned ladder[] = {1, 1, 3, 3, 5, 5, 7, 7, 7};
  for (unsigned v = 0; v < 9; ++v) EXPECT_EQ(ZQMDLDefaultValence(v, 0, 17), ladder[v]);
}

TEST(MDLValence, IsTheInstalledHydrogenRule) {
  ZQDefaultMol mol;
  ZQAtomBase* n = mol.NewAtom(7u);
  for (int i = 0; i < 4; ++i) mol.NewBond(n, mol.NewAtom(6u), 1);
  EXPECT_EQ(ZQMDLValenceHydrogenCount(n), 1u);
  EXPECT_EQ(ZQMDLDefaultValenceHydrogens(n), 1u);
}

// ---------------------------------------------------------------------------
// Reader

TEST(MDLReader, FixedWidthIntegersAndTabs) {
  EXPECT_EQ(ZQMDLFixedInt("  3", 3), 3);
  EXPECT_EQ(ZQMDLFixedInt(" 1-", 3), -1);
  EXPECT_EQ(ZQMDLFixedInt("a1b2", 4), 12);
  EXPECT_EQ(ZQMDLFixedInt("   ", 3), 0);
  EXPECT_EQ(ZQMDLFixedInt("99999999999999", 14), 2147483647);
  std::string line = "1234567\tx\ty";
  ZQExpandMDLTabs(line);
  EXPECT_EQ(line, "1234567 x       y");
  line = std::string(100, 'a');
  ZQExpandMDLTabs(line);
  EXPECT_EQ(line.size(), 80u);
}

TEST(MDLReader, ChargeLineResetsOnce) {
  ZQDefaultMol mol;
  const std::string text = Molfile({AtomLine("C"), AtomLine("C"), AtomLine("C", " 0  5"), AtomLine("N", " 0  3")},
                                   {"  1  2  1  0", "  2  3  1  0", "  3  4  1  0"}, {"M  CHG  1   3   1"});
  ASSERT_TRUE(ReadText(text, mol));
  EXPECT_EQ(AtomAt(mol, 2)->GetFormalCharge(), 1);
  EXPECT_EQ(AtomAt(mol, 3)->GetFormalCharge(), 0);
  // No reset by a second CHG line: the first line's +1 stays.
  ZQDefaultMol second;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("C"), AtomLine("N", " 0  3")}, {"  1  2  1  0"},
                               {"M  CHG  1   1  -1", "M  CHG  1   1   2"}),
                       second));
  EXPECT_EQ(AtomAt(second, 0)->GetFormalCharge(), 2);
  EXPECT_EQ(AtomAt(second, 1)->GetFormalCharge(), 0);
  // Radical code 2 from the charge column costs one hydrogen, until a RAD
  // line resets it.
  ZQDefaultMol methyl;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("C", " 0  4")}, {}), methyl));
  EXPECT_EQ(AtomAt(methyl, 0)->GetImplicitHCount(), 3u);
  ZQDefaultMol reset;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("C", " 0  4"), AtomLine("C")}, {}, {"M  RAD  1   2   2"}), reset));
  EXPECT_EQ(AtomAt(reset, 0)->GetImplicitHCount(), 4u);
  EXPECT_EQ(AtomAt(reset, 1)->GetImplicitHCount(), 3u);
}

TEST(MDLReader, PropertyLinesStopAtTheEndOfTheLine) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("C"), AtomLine("C")}, {"  1  2  1  0"},
                               {"M  CHG 999999999   1   1", "M  ISO 99999999999999   2  13", "M  CHG  2   1"}),
                       mol));
  EXPECT_EQ(AtomAt(mol, 0)->GetFormalCharge(), 1);
  EXPECT_EQ(AtomAt(mol, 1)->GetMass(), 13u);
}

TEST(MDLReader, SymbolsNamesAndRGroups) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("R#"), AtomLine("*"), AtomLine("D"), AtomLine("Cl", " 2"),
                                AtomLine("Pol"), AtomLine("C")},
                               {"  1  6  1  0", "  2  6  1  0"}, {"M  RGP  1   1   2"}),
                       mol));
  EXPECT_EQ(AtomAt(mol, 0)->GetAtomicNumber(), 0u);
  EXPECT_EQ(AtomAt(mol, 0)->GetMapNumber(), 2u);
  EXPECT_EQ(AtomAt(mol, 1)->GetAtomicNumber(), 0u);
  EXPECT_STREQ(AtomAt(mol, 1)->GetName(), "*");
  EXPECT_EQ(AtomAt(mol, 2)->GetAtomicNumber(), 1u);
  EXPECT_EQ(AtomAt(mol, 2)->GetMass(), 2u);
  EXPECT_EQ(AtomAt(mol, 3)->GetAtomicNumber(), 17u);
  EXPECT_EQ(AtomAt(mol, 3)->GetMass(), 37u);
  EXPECT_STREQ(AtomAt(mol, 4)->GetName(), "Pol");
  EXPECT_EQ(AtomAt(mol, 5)->GetImplicitHCount(), 2u);
  // The format's other atom symbols read (its query atoms refuse a record
  // read as a molecule); a symbol it does not define refuses the record.
  for (const char* symbol : {"*", "LP", "R", "R1", "R12", "Mod"}) {
    ZQDefaultMol known;
    EXPECT_TRUE(ReadText(Molfile({AtomLine(symbol), AtomLine("C")}, {"  1  2  1  0"}), known)) << symbol;
  }
  for (const char* symbol : {"Xy", "Abc", "Xx", "R#1", "Rx", "?"}) {
    ZQDefaultMol unknown;
    EXPECT_FALSE(ReadText(Molfile({AtomLine(symbol), AtomLine("C")}, {"  1  2  1  0"}), unknown)) << symbol;
  }
}

TEST(MDLReader, HydrogenCountAndValenceFields) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("C", " 0  0  0  1"), AtomLine("N"), AtomLine("C"), AtomLine("C"),
                                AtomLine("C"), AtomLine("C", " 0  0  0  0  0 15"), AtomLine("O", " 0  0  0  0  0  3")},
                               {"  2  3  1  0", "  2  4  1  0", "  2  5  1  0", "  2  7  1  0"}),
                       mol));
  EXPECT_EQ(AtomAt(mol, 0)->GetImplicitHCount(), 1u);  // field 1: 0 H, then valence code 1
  EXPECT_EQ(AtomAt(mol, 1)->GetImplicitHCount(), 1u);  // four bonds: default valence 5
  EXPECT_EQ(AtomAt(mol, 5)->GetImplicitHCount(), 0u);  // valence 15: zero
  EXPECT_EQ(AtomAt(mol, 6)->GetImplicitHCount(), 2u);  // valence 3 with one bond
  EXPECT_EQ(AtomAt(mol, 2)->GetImplicitHCount(), 3u);
}

TEST(MDLReader, ChiralFlagColumnsAndHeader) {
  const std::string atoms = AtomLine("C") + "\n";
  ZQDefaultMol flagged, ten;
  ASSERT_TRUE(ReadText("t\n\n\n  1  0  0  0  1  0            999 V2000\n" + atoms + "M  END\n", flagged));
  EXPECT_TRUE(ZQHasMDLParity(flagged));
  ASSERT_TRUE(ReadText("t\n\n\n  1  0  0  0  1 10            999 V2000\n" + atoms + "M  END\n", ten));
  EXPECT_FALSE(ZQHasMDLParity(ten));

  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(" \t my title \t\n  MyProg\t01013D\ncomment line\n  1  0\n" + atoms + "M  END\n", mol));
  EXPECT_STREQ(mol.GetTitle(), "my title");
  EXPECT_EQ(mol.GetDimension(), 3);
  EXPECT_STREQ(ZQGetMolComment(mol), "comment line");
}

// A bond of an atom to itself and a second bond between two atoms are
// passed over; the rest of the record is read.
TEST(MDLReader, SelfAndRepeatedBondsArePassedOver) {
  ZQDefaultMol mol;
  ASSERT_TRUE(
      ReadText(Molfile({AtomLine("C"), AtomLine("C")}, {"  1  1  1  0", "  1  2  2  0", "  2  1  1  0"}), mol));
  EXPECT_EQ(mol.BondCount(), 1u);
  EXPECT_EQ(AtomAt(mol, 0)->GetImplicitHCount(), 2u);
}

// An atom line whose coordinate is not a number, whose symbol is blank or
// in lower case, whose charge code or mass difference the format does not
// define; a bond line that names an atom the table does not have or gives a
// bond type or stereo code the format does not define; a charge, radical or
// isotope line with a damaged entry, an entry out of range or for an atom
// the table does not have: the record is refused with a warning that names
// it and the line, and the next record is read. What real files hold in
// those places reads.
TEST(MDLReader, DamagedAtomAndBondLinesRefuseTheRecord) {
  const std::string carbon = AtomLine("C", " 0  0  0  0  0  0  0  0  0  0  0  0");
  const auto record = [&](const std::string& title, const std::string& first, const std::string& bond,
                          const std::string& property = "") {
    return title + "\n  prog\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n" + first + "\n" +
           AtomLine("O", "", 1.4) + "\n" + bond + "\n" + (property.empty() ? "" : property + "\n") +
           "M  END\n> <id>\n" + title + "\n\n$$$$\n";
  };
  const std::string good = Molfile({AtomLine("N")}, {}) + "> <id>\ngood\n\n$$$$\n";
  const std::string tail = carbon.substr(10);
  const std::string coordinate = "has an atom coordinate that is not a number (atom line 1: \"";
  // The carbon line with its columns from the given one on replaced: a
  // number field that the fixed-width scan would read as another number.
  const auto withField = [&carbon](size_t column, const std::string& field) {
    return carbon.substr(0, column - 1) + field + carbon.substr(column - 1 + field.size());
  };
  const auto damaged = [](const char* columns, const std::string& kind, const std::string& line) {
    return std::string("has a damaged number in columns ") + columns + " (" + kind + " line 1: \"" + line + "\") and";
  };
  const auto other = [](const std::string& what, const std::string& place, const std::string& line) {
    return what + " (" + place + ": \"" + line + "\") and";
  };
  const std::vector<std::pair<std::string, std::string>> refused = {
      {" ;1  2  1  0", damaged("1-3", "bond", " ;1  2  1  0")},
      {"  1 2#  1  0", damaged("4-6", "bond", "  1 2#  1  0")},
      {"  1  2 1   0", damaged("7-9", "bond", "  1  2 1   0")},
      {"  1  2  1 x6", damaged("10-12", "bond", "  1  2  1 x6")},
      {"  1  2 -  0", damaged("7-9", "bond", "  1  2 -  0")},
      {withField(35, "#1"), damaged("35-36", "atom", withField(35, "#1"))},
      {withField(37, " ;3"), damaged("37-39", "atom", withField(37, " ;3"))},
      {withField(37, "1 3"), damaged("37-39", "atom", withField(37, "1 3"))},
      {withField(40, " -1"), damaged("40-42", "atom", withField(40, " -1"))},
      {withField(43, " 2o"), damaged("43-45", "atom", withField(43, " 2o"))},
      {withField(49, " 4 "), damaged("49-51", "atom", withField(49, " 4 "))},
      {withField(55, "  |"), damaged("55-57", "atom", withField(55, "  |"))},
      {withField(61, "+ 1"), damaged("61-63", "atom", withField(61, "+ 1"))},
      {"  1 99  2  0", "has a bond to atom 99, which it does not have (bond line 1: \"  1 99  2  0\"), and"},
      {"  0  1  1  0", "has a bond to atom 0, which it does not have (bond line 1: \"  0  1  1  0\"), and"},
      {"  1  3  1  0", "has a bond to atom 3, which it does not have (bond line 1: \"  1  3  1  0\"), and"},
      {"  2 -1  1  0", "has a bond to atom -1, which it does not have (bond line 1: \"  2 -1  1  0\"), and"},
      {"  1  2  9  0", "has a bond of undefined type 9 (bond line 1: \"  1  2  9  0\") and"},
      {"  1  2 10  0", "has a bond of undefined type 10 (bond line 1: \"  1  2 10  0\") and"},
      {"  1  2  0  0", "has a bond of undefined type 0 (bond line 1: \"  1  2  0  0\") and"},
      {"  1  2", "has a bond of undefined type 0 (bond line 1: \"  1  2\") and"},
      {"  abc.defg" + tail, coordinate + "  abc.defg" + tail + "\") and"},
      {"          " + tail, coordinate + "          " + tail + "\") and"},
      {"    1.2.30" + tail, coordinate + "    1.2.30" + tail + "\") and"},
      {"    1,5000" + tail, coordinate + "    1,5000" + tail + "\") and"},
      {"       nan" + tail, coordinate + "       nan" + tail + "\") and"},
      {"      -inf" + tail, coordinate + "      -inf" + tail + "\") and"},
      {"    1.0e  " + tail, coordinate + "    1.0e  " + tail + "\") and"},
      {"    0x1p3 " + tail, coordinate + "    0x1p3 " + tail + "\") and"},
      {"       -  " + tail, coordinate + "       -  " + tail + "\") and"},
      {carbon.substr(0, 20) + "    0.00x0" + carbon.substr(30), coordinate},
      {withField(37, "  8"), other("has a charge code of 8, not 0 to 7", "atom line 1", withField(37, "  8"))},
      {withField(37, " 99"), other("has a charge code of 99, not 0 to 7", "atom line 1", withField(37, " 99"))},
      {withField(37, " -3"), other("has a charge code of -3, not 0 to 7", "atom line 1", withField(37, " -3"))},
      {withField(35, " 5"), other("has a mass difference of 5, not -3 to 4", "atom line 1", withField(35, " 5"))},
      {withField(35, "-4"), other("has a mass difference of -4, not -3 to 4", "atom line 1", withField(35, "-4"))},
      {withField(32, "   "), other("has an atom without an element symbol", "atom line 1", withField(32, "   "))},
      {carbon.substr(0, 31), other("has an atom without an element symbol", "atom line 1", carbon.substr(0, 31))},
      {withField(32, "c  "), "has an atom of unknown element \"c\" and"},
      {withField(32, "cl "), "has an atom of unknown element \"cl\" and"},
      {"  1  2  1  2", other("has a bond stereo code of 2, not 0, 1, 3, 4 or 6", "bond line 1", "  1  2  1  2")},
      {"  1  2  2  5", other("has a bond stereo code of 5, not 0, 1, 3, 4 or 6", "bond line 1", "  1  2  2  5")},
      {"  1  2  1 99", other("has a bond stereo code of 99, not 0, 1, 3, 4 or 6", "bond line 1", "  1  2  1 99")}};
  // The ids of the records of an SD text that are read; bad counts the
  // records refused.
  const auto readIds = [](const std::string& text, size_t& bad) {
    zqmolistream in;
    EXPECT_TRUE(in.openstring(text));
    in.SetFormat(ZQFormatSDF);
    ZQDefaultMol mol;
    std::vector<std::string> ids;
    while (ZQStreamReadMol(in, mol)) ids.push_back(ZQGetSDValue(mol, "id"));
    bad = in.GetBadRecordCount();
    return ids;
  };
  for (const auto& [line, warning] : refused) {
    const bool atomLine = line.size() > 30;
    MessageCapture capture;
    size_t bad = 0;
    const std::vector<std::string> ids =
        readIds(record("bad", atomLine ? line : carbon, atomLine ? "  1  2  1  0" : line) + good, bad);
    EXPECT_EQ(ids, std::vector<std::string>{"good"}) << line;
    EXPECT_EQ(capture.Take().find("Warning: Molecule \"bad\" " + warning), 0u) << line;
    EXPECT_EQ(bad, 1u) << line;
  }
  // Bond lines without their stereo field, coordinates in any decimal
  // notation and with any alignment.
  const std::vector<std::pair<std::string, std::string>> read = {
      {carbon, "  2  1  2"},            {carbon, "  1  2  1  0  0  0  0"},
      {"1.5e+00   " + tail, "  1  2  1  0"}, {"       -.5" + tail, "  1  2  1  0"},
      {"        +3" + tail, "  1  2  1  0"}, {"    2.E-1 " + tail, "  1  2  1  0"},
      {"       12." + tail, "  1  2  1  0"}, {"-9999.9999" + tail, "  1  2  1  0"},
      {withField(35, "-1"), "  1  2  1  0"},      {withField(37, " -1"), "  1  2  1  0"},
      {withField(61, "999"), "  1  2  1  0"},     {carbon, "  1  2  2  3  0  0  0"},
      {withField(35, " 4"), "  1  2  1  4"},      {withField(35, "-3"), "  1  2  1  6"},
      {withField(37, "  7"), "  1  2  1  1"},     {withField(32, "Cl "), "  1  2  1  0"}};
  for (const auto& [atom, bond] : read) {
    MessageCapture capture;
    ZQDefaultMol mol;
    EXPECT_TRUE(ReadText(record("ok", atom, bond), mol)) << atom << "|" << bond;
    EXPECT_EQ(mol.BondCount(), 1u) << atom << "|" << bond;
    EXPECT_EQ(capture.Take(), "") << atom << "|" << bond;
  }
  // Property lines: each entry read whole and in its range.
  const std::vector<std::pair<std::string, std::string>> properties = {
      {"M  CHG  1   1  -x", "has an entry that is not a number"},
      {"M  CHG  1   1  9x", "has an entry that is not a number"},
      {"M  CHG  1  1x   1", "has an entry that is not a number"},
      {"M  CHG  x   1   1", "has an entry count that is not a number"},
      {"M  CHG  1   1  99", "has a charge of 99 out of range"},
      {"M  CHG  2   1   1   3  -1", "has an entry for atom 3, which it does not have"},
      {"M  CHG  1   0   1", "has an entry for atom 0, which it does not have"},
      {"M  CHG  1   1   1   2  -1", "has more entries than its count of 1"},
      {"M  RAD  1   2   7", "has a radical code of 7 out of range"},
      {"M  ISO  1   2   0", "has a mass of 0 out of range"},
      {"M  ISO  1   2   x", "has an entry that is not a number"}};
  for (const auto& [property, warning] : properties) {
    MessageCapture capture;
    size_t bad = 0;
    EXPECT_EQ(readIds(record("bad", carbon, "  1  2  1  0", property) + good, bad), std::vector<std::string>{"good"})
        << property;
    EXPECT_EQ(bad, 1u) << property;
    EXPECT_EQ(capture.Take(), "Warning: Molecule \"bad\" " + other(warning, "property line", property) +
                                  " is not read.\n")
        << property;
  }
  for (const std::string property : {"M  CHG  2   1  -1   2   1", "M  CHG  1   2 +15", "M  RAD  1   1   2",
                                     "M  ISO  1   2  17", "M  CHG  2   1  -1"}) {
    MessageCapture capture;
    ZQDefaultMol mol;
    EXPECT_TRUE(ReadText(record("ok", carbon, "  1  2  1  0", property), mol)) << property;
    EXPECT_EQ(capture.Take(), "") << property;
  }
  ZQDefaultMol placed;
  ASSERT_TRUE(ReadText(record("ok", "1.5e+00   " + tail.substr(0, 10) + "     -0.25" + tail.substr(20), "  1  2  1"),
                       placed));
  float xyz[3];
  placed.GetCoords(AtomAt(placed, 0), xyz);
  EXPECT_FLOAT_EQ(xyz[0], 1.5f);
  EXPECT_FLOAT_EQ(xyz[2], -0.25f);
}

TEST(MDLReader, AromaticBondsAreKekulised) {
  std::vector<std::string> atoms, bonds;
  for (int i = 0; i < 6; ++i) atoms.push_back(AtomLine("C", "", std::cos(i * 1.047), std::sin(i * 1.047)));
  for (int i = 0; i < 6; ++i) {
    char b[32];
    std::snprintf(b, sizeof b, "%3d%3d  4  0", i + 1, (i + 1) % 6 + 1);
    bonds.push_back(b);
  }
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(Molfile(atoms, bonds), mol));
  EXPECT_EQ(CanonicalIsomeric(mol), "c1ccccc1");
}

TEST(MDLReader, RecordBoundariesThroughTheStream) {
  const std::string a = Molfile({AtomLine("C")}, {});
  const std::string b = Molfile({AtomLine("N")}, {});
  // A blank line after "M  END" ends the record; the blank line is the next
  // title. A V3000 table gives no atoms and is passed over.
  const std::string v3000 =
      "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\n"
      "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 END ATOM\nM  V30 END CTAB\nM  END\n$$$$\n";
  const std::string text = a + "\n" + b.substr(6) + "$$$$\n" + v3000 + b;
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  std::vector<unsigned> elements;
  while (ZQStreamReadMol(in, mol)) elements.push_back(AtomAt(mol, 0)->GetAtomicNumber());
  EXPECT_EQ(elements, (std::vector<unsigned>{6, 7, 7}));
  // The V3000 record is not read, and says so once.
  EXPECT_EQ(capture.Take(),
            "Warning: Molecule \"v3\" has a V3000 connection table, which is not read.\n");
  EXPECT_EQ(in.GetBadRecordCount(), 1u);
}

// Every record of an SD file is either read or reported: none vanishes,
// however its lines are out of place, and the records around it are read.
TEST(MDLReader, MisplacedLinesAreReportedNotSwallowed) {
  const std::string ok1 = Molfile({AtomLine("C")}, {}) + "> <id>\n1\n\n$$$$\n";
  // The counts line understates the atoms: the third atom line stands where
  // the bond lines start.
  const std::string fewAtoms = "fewAtoms\n\n\n  2  2  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("O") + "\n" +
                               AtomLine("O") + "\n" + AtomLine("N") + "\n  1  2  1  0\n  2  3  1  0\nM  END\n$$$$\n";
  // It understates the bonds: the second bond line stands among the
  // property lines.
  const std::string fewBonds = "fewBonds\n\n\n  3  1  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("O") + "\n" +
                               AtomLine("O") + "\n" + AtomLine("N") +
                               "\n  1  2  1  0\n  2  3  1  0\nM  CHG  1   1  -1\nM  END\n> <id>\nx\n\n$$$$\n";
  // A blank line after "$$$$" shifts the header by a line: the line where
  // the counts line should be is the comment line. The header starts one
  // line later.
  const std::string shifted = "\nshifted\n  prog\ncomment line\n" + Molfile({AtomLine("S")}, {}).substr(14) + "$$$$\n";
  // Blank lines after "M  END" and then "$$$$": no record in between.
  const std::string ok2 = Molfile({AtomLine("N")}, {}) + "\n\n$$$$\n";
  // A record read without atoms.
  const std::string empty = "empty\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n> <id>\ne\n\n$$$$\n";
  const std::string ok3 = Molfile({AtomLine("F")}, {}) + "$$$$\n";
  // A record without "$$$$" after its data items, then a record with an
  // empty line between "M  END" and its data items.
  const std::string noEnd = Molfile({AtomLine("Cl")}, {}) + "> <id>\ncl\n\n";
  const std::string gap = Molfile({AtomLine("Br")}, {}) + "\n> <id>\nbr\n\n$$$$\n";
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(ok1 + fewAtoms + fewBonds + shifted + ok2 + empty + ok3 + noEnd + gap));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  std::vector<unsigned> elements;
  std::vector<std::string> ids, titles;
  while (ZQStreamReadMol(in, mol)) {
    elements.push_back(AtomAt(mol, 0)->GetAtomicNumber());
    ids.push_back(ZQGetSDValue(mol, "id"));
    titles.push_back(mol.GetTitle());
  }
  EXPECT_EQ(elements, (std::vector<unsigned>{6, 16, 7, 9, 17, 35}));
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "", "", "", "cl", "br"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"title", "shifted", "title", "title", "title", "title"}));
  EXPECT_EQ(capture.Take(),
            "Warning: Error reading molecule \"fewAtoms\" in MDL SDF format.\n"
            "Warning: Error reading molecule \"fewBonds\" in MDL SDF format.\n"
            "Warning: Molecule \"empty\" in MDL SDF format has no atoms and is skipped.\n");
  EXPECT_EQ(in.GetBadRecordCount(), 2u);
}

// A last record cut short by the end of the data is reported; blank lines
// at the end are no record.
TEST(MDLReader, RecordsCutShortByTheEndOfTheData) {
  const std::string good = Molfile({AtomLine("C")}, {}) + "$$$$\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cut\n  prog\n", "Warning: Error reading molecule \"cut\" in MDL SDF format.\n"},
      {"cut\n  prog\n\n  2  0  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("N") + "\n",
       "Warning: Error reading molecule \"cut\" in MDL SDF format.\n"},
      {"\n\n\n\n\n", ""},
      {"\n\n", ""}};
  for (const auto& [tail, messages] : cases) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(good + tail));
    in.SetFormat(ZQFormatSDF);
    ZQDefaultMol mol;
    size_t read = 0;
    while (ZQStreamReadMol(in, mol)) ++read;
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(capture.Take(), messages) << tail;
    EXPECT_EQ(in.GetBadRecordCount(), messages.empty() ? 0u : 1u);
  }
}

// Records as real writers lay them out are read whole and without a word:
// the guards against counts lines that understate their tables and against
// records without "$$$$" judge none of these lines.
TEST(MDLReader, ValidLayoutsAreReadWhole) {
  const std::string carbon = Molfile({AtomLine("C")}, {});
  const std::string nitrogen = Molfile({AtomLine("N")}, {}) + "> <id>\nn\n\n$$$$\n";
  const std::string twoAtoms = "two\n  prog\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("C") + "\n" +
                               AtomLine("O") + "\n  1  2  1  0\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Lines skipped by "S  SKP" that hold numbers.
      {"skp", twoAtoms + "S  SKP  2\n  1  2  3  4\n 12.345  6.78\nM  END\n> <id>\nskp\n\n$$$$\n"},
      // The text block of old files (two coordinates and a text line) right
      // after the bond block.
      {"stext", twoAtoms + "    1.2345    2.3456\nsome text\nM  END\n> <id>\nstext\n\n$$$$\n"},
      // More than one blank line between the items, before "$$$$" and
      // between "M  END" and the first item.
      {"blanks", carbon + "\n\n> <id>\nblanks\n\n\n> <b>\n2\n\n\n\n$$$$\n"},
      // Lines of blanks in those places (writers that pad every line).
      {"padded", carbon + "  \n> <id>  \npadded\n  \n> <b>\n2\n \n$$$$  \n"}};
  for (const auto& [id, record] : cases) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(record + nitrogen + " \n\t\n"));
    in.SetFormat(ZQFormatSDF);
    ZQDefaultMol mol;
    std::vector<std::string> read;
    while (ZQStreamReadMol(in, mol)) read.push_back(std::to_string(mol.AtomCount()) + ZQGetSDValue(mol, "id"));
    const std::string first = (id == "skp" || id == "stext" ? "2" : "1") + id;
    EXPECT_EQ(read, (std::vector<std::string>{first, "1n"})) << id;
    EXPECT_EQ(capture.Take(), "") << id;
    EXPECT_EQ(in.GetBadRecordCount(), 0u) << id;
  }
}

TEST(MDLReader, ByteOrderMarkBeforeTheFirstTitle) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText("\xEF\xBB\xBF" + Molfile({AtomLine("C")}, {}), mol));
  EXPECT_STREQ(mol.GetTitle(), "title");
  EXPECT_EQ(mol.AtomCount(), 1u);
}

TEST(MDLReader, OverstatedCountsLoseOnlyTheirRecord) {
  const std::string good1 = Molfile({AtomLine("C")}, {}) + "> <id>\n1\n\n$$$$\n";
  const std::string badAtoms = "bad\n\n\n  5  0  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("O") +
                               "\nM  END\n> <id>\n2\n\n$$$$\n";
  const std::string badBonds = "bad2\n\n\n  2  4  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("O") + "\n" +
                               AtomLine("O") + "\n  1  2  1  0\n$$$$\n";
  const std::string good2 = Molfile({AtomLine("N")}, {}) + "> <id>\n3\n\n$$$$\n";
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(good1 + badAtoms + badBonds + good2));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  std::vector<std::string> ids;
  while (ZQStreamReadMol(in, mol)) ids.push_back(ZQGetSDValue(mol, "id"));
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(in.GetBadRecordCount(), 2u);
  EXPECT_EQ(capture.Take(),
            "Warning: Error reading molecule \"bad\" in MDL SDF format.\n"
            "Warning: Error reading molecule \"bad2\" in MDL SDF format.\n");
}

// A counts line whose atom, bond or atom-list count is damaged (a count
// moved by a column) refuses its record with a warning that quotes it; an
// atom-list count that overstates the lines ends at the record's end. The
// next record is read.
TEST(MDLReader, DamagedCountsLineLosesOnlyItsRecord) {
  const auto acetic = [](const std::string& counts) {
    return "acetic acid\n  prog\n\n" + counts + "\n" + AtomLine("C") + "\n" + AtomLine("C", "", 1.5) + "\n" +
           AtomLine("O", "", 2.2, 1.2) + "\n" + AtomLine("O", "", 2.2, -1.2) +
           "\n  1  2  1  0\n  2  3  2  0\n  2  4  1  0\nM  END\n> <id>\nacetic\n\n$$$$\n";
  };
  std::vector<std::string> ring;
  std::vector<std::string> bonds;
  for (int i = 0; i < 6; ++i) {
    ring.push_back(AtomLine("C", "", std::cos(i * 1.047), std::sin(i * 1.047)));
    char b[32];
    std::snprintf(b, sizeof b, "%3d%3d  %d  0", i + 1, (i + 1) % 6 + 1, i % 2 + 1);
    bonds.push_back(b);
  }
  ring.push_back(AtomLine("O", "", 2, 0));
  bonds.push_back("  1  7  1  0");
  const std::string phenol = "phenol\n" + Molfile(ring, bonds).substr(6) + "> <id>\nphenol\n\n$$$$\n";
  const std::string tail = "  0  0  0  0  0  0  0999 V2000";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  4  3  0" + tail, ""},
      {"  4   3 0" + tail, "has a damaged number in columns 7-9 (counts line: \"  4   3 0" + tail + "\")"},
      {"  4 3   0" + tail, "has a damaged number in columns 4-6 (counts line: \"  4 3   0" + tail + "\")"},
      {" 4   3  0" + tail, "has a damaged number in columns 1-3 (counts line: \" 4   3  0" + tail + "\")"},
      {"  4  0 99" + tail, "Error reading"},
      {"  4  3  2" + tail, "Error reading"}};
  for (const auto& [counts, warning] : cases) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(acetic(counts) + phenol));
    in.SetFormat(ZQFormatSDF);
    ZQDefaultMol mol;
    std::vector<std::string> ids;
    while (ZQStreamReadMol(in, mol)) ids.push_back(ZQGetSDValue(mol, "id"));
    const std::string messages = capture.Take();
    if (warning.empty()) {
      EXPECT_EQ(ids, (std::vector<std::string>{"acetic", "phenol"})) << counts;
      EXPECT_EQ(messages, "") << counts;
    } else {
      EXPECT_EQ(ids, std::vector<std::string>{"phenol"}) << counts;
      EXPECT_NE(messages.find(warning), std::string::npos) << counts << "\n" << messages;
      EXPECT_EQ(in.GetBadRecordCount(), 1u) << counts;
    }
  }
}

TEST(MDLReader, AliasesAndStreamEnd) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(Molfile({AtomLine("C"), AtomLine("C")}, {"  1  2  1  0"}, {"A    2", "Me", "A    9", "x"}), mol));
  EXPECT_STREQ(ZQGetAtomComment(AtomAt(mol, 1)), "Me");
  ZQDefaultMol cut;
  EXPECT_FALSE(ReadText("t\n\n\n  3  0\n" + AtomLine("C") + "\n", cut));
  ZQDefaultMol shortCounts;
  EXPECT_FALSE(ReadText("t\n\n\n  1\n", shortCounts));
}

// ---------------------------------------------------------------------------
// The record-end mode

// The line a stream has put back, or "(none)".
std::string PutBackLine(ZQPlatform::zqistream& in) {
  if (!in.HasPushedBackLine()) return "(none)";
  std::string line;
  in.ReadLine(line, UINT32_MAX);
  in.PushBackLine(line);
  return "[" + line + "]";
}

// Reads the text record by record with the full reader and, on a stream of
// its own, with the record-end mode: after every record both stand at the
// same byte with the same line put back and give the same result, and the
// record-end mode says nothing. The number of records the full reader read.
size_t ExpectRecordEndsAgree(const std::string& text, const std::string& name) {
  ZQPlatform::zqisstream full(text), skip(text);
  ZQDefaultMol mol;
  size_t read = 0;
  for (size_t record = 0;; ++record) {
    const bool more = full.HasPushedBackLine() || full.PeekByte() >= 0;
    EXPECT_EQ(skip.HasPushedBackLine() || skip.PeekByte() >= 0, more) << name << " record " << record;
    // Every record takes at least one line.
    if (!more || record > text.size()) break;
    mol.Clear();
    bool fullResult = false, skipResult = false;
    {
      MessageCapture capture;
      fullResult = ZQReadMDLMol(full, mol);
      capture.Take();
      skipResult = ZQSkipMDLRecord(skip);
      EXPECT_EQ(capture.Take(), "") << name << " record " << record;
    }
    read += fullResult;
    EXPECT_EQ(skipResult, fullResult) << name << " record " << record;
    EXPECT_EQ(skip.Tell(), full.Tell()) << name << " record " << record;
    EXPECT_EQ(PutBackLine(skip), PutBackLine(full)) << name << " record " << record;
    if (::testing::Test::HasFailure()) break;
  }
  return read;
}

std::string WithLineEnds(const std::string& text, const char* end) {
  std::string out;
  for (char c : text) c == '\n' ? out += end : out += c;
  return out;
}

// Every SD and mol file of the test data, read by the full reader and by the
// record-end mode side by side, as they are and with CR LF or CR line ends.
TEST(MDLRecordEnd, AgreesWithTheFullReaderOnTheSDFiles) {
  std::vector<std::string> names = {"threaded/sd-layouts.sdf"};
  for (const char* name : {"chemtool/14263232.mol", "chemtool/amine.mol", "chemtool/sample.sdf",
                           "chemtool/v3000.mol", "r-cran-rcdk/alanine.sdf", "r-cran-rcdk/dhfr00008.sdf",
                           "r-cran-rcdk/formulatest.mol", "r-cran-rcdk/kegg.sdf", "rdkit-data/bzr.sdf",
                           "rdkit-data/bzr_q1.mol", "rdkit-data/cdk2.sdf", "rdkit-data/egfr.sdf",
                           "rdkit-data/first_200.props.sdf", "rdkit-data/CHEMBL2321810_scaffold.mol"})
    names.push_back(std::string("sdf/") + name);
  size_t records = 0;
  for (const std::string& name : names) {
    const std::string text = vk_test_support::ReadTestData(name);
    records += ExpectRecordEndsAgree(text, name);
    ExpectRecordEndsAgree(WithLineEnds(text, "\r\n"), name + " CR LF");
    ExpectRecordEndsAgree(WithLineEnds(text, "\r"), name + " CR");
  }
  // The files' records are read, not just passed over alike.
  EXPECT_EQ(records, 809u);
}

// A record refused for an atom symbol the format does not define ends in the
// record-end mode with the same result as in the reader; a known one reads.
TEST(MDLRecordEnd, AgreesOnUnknownAtomSymbols) {
  const struct {
    const char* symbol;
    size_t read;  // of the two records
  } cases[] = {{"Xx", 1}, {"Abc", 1}, {"?", 1}, {"R#", 2}, {"Pol", 2}, {"Q", 1}, {"Cl", 2}};
  for (const auto& c : cases) {
    const std::string text = Molfile({AtomLine(c.symbol), AtomLine("C")}, {"  1  2  1  0"}) + "$$$$\n" +
                             Molfile({AtomLine("C")}, {}) + "$$$$\n";
    EXPECT_EQ(ExpectRecordEndsAgree(text, c.symbol), c.read) << c.symbol;
  }
}

// A query (query bond types, query atoms, atom lists, query properties) or
// a polymer (its repeat unit and the other polymer groups) read as a
// molecule is refused with one warning that names the record and says why,
// and the next record is read; the record-end mode ends it alike. The query
// reader reads the same record as a query. What draws one molecule
// (attachment points, superatoms, multiple groups, counts that are off)
// reads.
TEST(MDLReader, QueriesAndPolymersAreRefusedAsMolecules) {
  const std::string c = AtomLine("C"), o = AtomLine("O", "", 1.4);
  const std::string chain = Molfile({c, c, o}, {"  1  2  1  0", "  2  3  1  0"});
  const auto with = [&](const std::vector<std::string>& props) {
    return Molfile({c, c, o}, {"  1  2  1  0", "  2  3  1  0"}, props);
  };
  const auto polymer = [](const char* type, const std::string& line) {
    return std::string("a polymer (") + type + " group: \"" + line + "\") and is not read: a polymer is not one molecule.";
  };
  const auto query = [](const std::string& what, const std::string& line) {
    return "a query (" + what + ": \"" + line + "\") and is not read: a query stands for many molecules, not one.";
  };
  const std::string als = "M  ALS   1  2 F N   O   ";
  const std::string sru = "M  STY  1   1 SRU";
  const std::vector<std::pair<std::string, std::string>> refused = {
      {Molfile({c, c, o}, {"  1  2  7  0", "  2  3  6  0"}), query("bond type 7, bond line 1", "  1  2  7  0")},
      {Molfile({c, c, o}, {"  1  2  1  0", "  2  3  5  0"}), query("bond type 5, bond line 2", "  2  3  5  0")},
      {Molfile({c, c, o}, {"  1  2  1  0", "  2  3  6  0"}), query("bond type 6, bond line 2", "  2  3  6  0")},
      {Molfile({c, c, o}, {"  1  2  8  0", "  2  3  1  0"}), query("bond type 8, bond line 1", "  1  2  8  0")},
      {Molfile({c, c, o}, {"  1  2  1  0  0  1", "  2  3  1  0"}),
       query("ring bond topology, bond line 1", "  1  2  1  0  0  1")},
      {Molfile({c, c, o}, {"  1  2  1  0  0  2", "  2  3  1  0"}),
       query("chain bond topology, bond line 1", "  1  2  1  0  0  2")},
      {Molfile({AtomLine("L"), c, o}, {"  1  2  1  0", "  2  3  1  0"}, {als}),
       query("query atom L, atom line 1", AtomLine("L"))},
      {with({als}), query("atom list", als)},
      {Molfile({c, c, o}, {"  1  2  1  0", "  2  3  1  0"}, {"  1 F    2   7   8"},
               "  3  2  1  0  0  0  0  0  0  0999 V2000"),
       query("atom list", "  1 F    2   7   8")},
      {Molfile({c, AtomLine("A"), o}, {"  1  2  1  0", "  2  3  1  0"}),
       query("query atom A, atom line 2", AtomLine("A"))},
      {Molfile({c, c, AtomLine("Q")}, {"  1  2  1  0", "  2  3  1  0"}),
       query("query atom Q, atom line 3", AtomLine("Q"))},
      {Molfile({c, c, AtomLine("X")}, {"  1  2  1  0", "  2  3  1  0"}),
       query("query atom X, atom line 3", AtomLine("X"))},
      {with({"M  RBC  1   2   2"}), query("ring bond count", "M  RBC  1   2   2")},
      {with({"M  SUB  2   1   0   2  -2"}), query("substitution count", "M  SUB  2   1   0   2  -2")},
      {with({"M  UNS  1   3   1"}), query("unsaturated atom", "M  UNS  1   3   1")},
      {with({"M  LIN  1   2   3   1   3"}), query("link atom", "M  LIN  1   2   3   1   3")},
      {with({sru, "M  SAL   1  1   2", "M  SBL   1  2   1   2", "M  SMT   1 n"}), polymer("SRU", sru)},
      {with({"M  STY  2   1 SUP   2 COP"}), polymer("COP", "M  STY  2   1 SUP   2 COP")}};
  const std::string good = Molfile({AtomLine("N")}, {}) + "> <id>\ngood\n\n$$$$\n";
  for (const auto& [record, why] : refused) {
    const std::string bad = "bad" + record.substr(5);
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(bad + "$$$$\n" + good));
    in.SetFormat(ZQFormatSDF);
    ZQDefaultMol mol;
    std::vector<std::string> ids;
    while (ZQStreamReadMol(in, mol)) ids.push_back(ZQGetSDValue(mol, "id"));
    EXPECT_EQ(ids, std::vector<std::string>{"good"}) << why;
    EXPECT_EQ(capture.Take(), "Warning: Molecule \"bad\" is " + why + "\n");
    EXPECT_EQ(in.GetBadRecordCount(), 1u) << why;
    EXPECT_EQ(ExpectRecordEndsAgree(bad + "$$$$\n" + good, why), 1u);
    // Read as a query, the record keeps what makes it one.
    zqmolistream queries;
    ASSERT_TRUE(queries.openstring(bad));
    queries.SetFormat(ZQFormatSDF);
    ZQDefaultMol q;
    EXPECT_TRUE(ZQReadMDLQueryMol(queries, q)) << why;
    EXPECT_EQ(q.AtomCount(), 3u) << why;
    EXPECT_EQ(capture.Take(), "") << why;
  }
  // A record without a title is named by its number.
  {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(good + "\n" + refused.front().first.substr(5) + "$$$$\n"));
    in.SetFormat(ZQFormatSDF);
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) {
    }
    EXPECT_EQ(capture.Take(), "Warning: Molecule 2 is " + refused.front().second + "\n");
  }
  const std::vector<std::string> read = {
      chain,
      Molfile({c, AtomLine("*"), o}, {"  1  2  1  0", "  2  3  1  0"}),
      Molfile({c, AtomLine("R#"), o}, {"  1  2  1  0", "  2  3  1  0"}, {"M  RGP  1   2   1"}),
      with({"M  STY  1   1 SUP", "M  SAL   1  2   2   3", "M  SMT   1 OH"}),
      with({"M  STY  1   1 MUL", "M  SAL   1  1   3", "M  SPA   1  1   3", "M  SMT   1 2"}),
      with({"M  STY  1   1 DAT", "M  SAL   1  1   3"}),
      with({"M  RBC  1   2   0", "M  SUB  1   2   0", "M  UNS  1   2   0"})};
  for (const std::string& record : read) {
    MessageCapture capture;
    ZQDefaultMol mol;
    EXPECT_TRUE(ReadText(record, mol)) << record;
    EXPECT_EQ(mol.AtomCount(), 3u) << record;
    EXPECT_EQ(capture.Take(), "") << record;
  }
}

// Damaged and unusual records, alone, before a good record and with CR LF
// line ends: the record-end mode ends each where the full reader does.
TEST(MDLRecordEnd, AgreesWithTheFullReaderOnDamagedRecords) {
  const std::string carbon = Molfile({AtomLine("C")}, {});
  const std::string good = Molfile({AtomLine("N")}, {}) + "> <id>\nn\n\n$$$$\n";
  const std::string twoAtoms = "two\n  prog\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("C") + "\n" +
                               AtomLine("O") + "\n";
  const std::string v3000 =
      "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\n"
      "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 END ATOM\nM  V30 END CTAB\nM  END\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated counts line", "t\n  prog\n\n  1\n" + AtomLine("C") + "\nM  END\n$$$$\n"},
      {"counts line cut by the end", "t\n  prog\n\n  1  0  0"},
      {"header only", "t\n  prog\n"},
      {"no counts line", "t\n  prog\n\nnot counts\n" + AtomLine("C") + "\nM  END\n$$$$\n"},
      {"tabs in the counts line", "t\n\n\n\t1\t0\n" + AtomLine("C") + "\nM  END\n$$$$\n"},
      {"missing M  END before data", twoAtoms + "  1  2  1  0\n> <id>\nx\n\n$$$$\n"},
      {"missing M  END before the next record", twoAtoms + "  1  2  1  0\n"},
      {"missing $$$$ after data", carbon + "> <id>\nc\n\n"},
      {"missing $$$$, a value at the end", carbon + "> <id>\nc"},
      {"data items without blank lines", carbon + "> <a>\n1\n> <b>\n2\n$$$$\n"},
      {"a value line of blanks", carbon + "> <a>\n1\n   \n> <b>\n \n2\n\n$$$$\n"},
      {"blank lines around the data", carbon + "\n\n> <a>\n1\n\n\n\n$$$$\n"},
      {"a blank line then a title", carbon + "\nnext\n"},
      {"an item without a tag", carbon + "> no tag\nv\n\n$$$$\n"},
      {"huge counts, short record", "huge\n\n\n999999  0  0  0  0  0  0  0  0999 V2000\n" + AtomLine("C") +
                                        "\nM  END\n> <id>\nx\n\n$$$$\n"},
      {"huge counts at the end", "huge\n\n\n999999999  0  0  0  0  0  0  0999 V2000\n" + AtomLine("C") + "\n"},
      {"overstated bonds", "bonds\n\n\n  1  9  0\n" + AtomLine("C") + "\n  1  1  1  0\n$$$$\n"},
      {"an atom line among the bonds", twoAtoms + AtomLine("N") + "\nM  END\n$$$$\n"},
      {"tabs hide a bond line's point", twoAtoms + "  1\t\t.5\nM  END\n$$$$\n"},
      {"a table line after the bonds", twoAtoms + "  1  2  1  0\n  2  1  1  0\nM  END\n$$$$\n"},
      {"atom lists", "lists\n\n\n  1  0  2\n" + AtomLine("C") + "\n  1 F    2   9  17\nM  END\n$$$$\n"},
      {"aliases and a group line", Molfile({AtomLine("C")}, {}, {"A    1", "Me", "G    1", "x"}) + "$$$$\n"},
      {"an alias cut by the end", twoAtoms + "  1  2  1  0\nA    1\n"},
      {"a long property line", Molfile({AtomLine("C")}, {}, {"M  CHG" + std::string(6000, ' ') + "1"}) + "$$$$\n"},
      {"a long title", std::string(200, 't') + "\n  prog\n\n" + Molfile({AtomLine("C")}, {}).substr(14)},
      {"a bond to an atom the table lacks", twoAtoms + "  1  9  1  0\nM  END\n$$$$\n"},
      {"an undefined bond type", twoAtoms + "  1  2  9  0\nM  END\n$$$$\n"},
      {"a coordinate that is not a number", "t\n\n\n  1  0\n  abc.defg" + AtomLine("C").substr(10) + "\nM  END\n$$$$\n"},
      {"a V3000 record", v3000 + "$$$$\n"},
      {"a V3000 record without $$$$", v3000},
      {"an RD file", "$RDFILE 1\n$DATM 01/01/20\n$MFMT $MIREG 1\n" + carbon + "$DTYPE x\n$DATUM 5\n$MFMT\n" + carbon},
      {"$MOL after M  END", carbon + "$MOL\n" + carbon},
      {"a byte-order mark", "\xEF\xBB\xBF" + carbon + "$$$$\n\xEF\xBB\xBF" + carbon},
      {"a shifted header", "\nshifted\n  prog\ncomment\n" + carbon.substr(14) + "$$$$\n"},
      {"separators only", "$$$$\n$$$$\n\n\n$$$$\n"},
      {"blank lines only", "\n\n \n\t\n"},
      {"NUL bytes", std::string("t\0x\n\n\n  1  0\n", 13) + AtomLine("C") + "\nM  END\n> <a>\n\0\n\n$$$$\n"},
      {"a damaged count", "t\n\n\n  1   0 1\n" + AtomLine("C") + "\n  1 F    2   9  17\nM  END\n$$$$\n"},
      {"an overstated atom-list count", "t\n\n\n  1  0 99\n" + AtomLine("C") + "\n  1 F    2   9  17\nM  END\n$$$$\n"},
      {"a damaged charge line", Molfile({AtomLine("C")}, {}, {"M  CHG  1   1  -x"}) + "$$$$\n"},
      {"a charge code out of range", Molfile({AtomLine("C", " 0  8")}, {}) + "$$$$\n"},
      {"a valence below the bond count",
       Molfile({AtomLine("C", " 0  0  0  0  0  1"), AtomLine("C"), AtomLine("O")}, {"  1  2  1  0", "  1  3  1  0"}) +
           "$$$$\n"},
  };
  for (const auto& [name, text] : cases) {
    ExpectRecordEndsAgree(text, name);
    ExpectRecordEndsAgree(text + good, std::string(name) + " + good");
    ExpectRecordEndsAgree(WithLineEnds(text + good, "\r\n"), std::string(name) + " CR LF");
  }
}

// ---------------------------------------------------------------------------
// SD data, RD and RXN

TEST(SDFile, DataItems) {
  const std::string text = Molfile({AtomLine("C")}, {}) +
                           "> <multi>\nline1\nline2\nline3\n> no tag here\nvalue\n\n>  <name> (12)\nmethane\n\n"
                           "> <empty>\n\n$$$$\n";
  ZQPlatform::zqisstream in;
  in.OpenBuffer(text.data(), static_cast<uint32_t>(text.size()), true);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadMDLMol(in, mol, "multi"));
  EXPECT_EQ(ZQGetSDValue(mol, "multi"), "line1\nline2\nline3");
  EXPECT_EQ(ZQGetSDValue(mol, "name"), "methane");
  EXPECT_TRUE(ZQHasSDKey(mol, "empty"));
  EXPECT_FALSE(ZQHasSDKey(mol, "no tag here"));
  EXPECT_STREQ(mol.GetTitle(), "line3");
  // Without a title tag no item changes the title.
  ZQDefaultMol plain;
  ASSERT_TRUE(ReadText(text, plain));
  EXPECT_STREQ(plain.GetTitle(), "title");
  // The data may end right after a value line (the last record without an
  // empty line or "$$$$"): the item is kept, with every line of its value.
  ZQDefaultMol open;
  EXPECT_TRUE(ReadText(Molfile({AtomLine("C")}, {}) + "> <a>\nvalue\n> <b>\nfirst\nsecond", open));
  EXPECT_EQ(ZQGetSDValue(open, "a"), "value");
  EXPECT_EQ(ZQGetSDValue(open, "b"), "first\nsecond");
  // Lines with trailing blanks: the line of blanks after a value ends the
  // item as an empty line does; the value keeps its own blanks.
  ZQDefaultMol blanks;
  EXPECT_TRUE(ReadText(Molfile({AtomLine("C")}, {}) + "> <a>  \nfirst  \nsecond \n  \n> <b>  \n7\n \t\n$$$$  \n",
                       blanks));
  EXPECT_EQ(ZQGetSDValue(blanks, "a"), "first  \nsecond ");
  EXPECT_EQ(ZQGetSDValue(blanks, "b"), "7");
  // Value lines longer than a property line are kept whole.
  const std::string longValue(20000, 'K');
  ZQDefaultMol longLines;
  EXPECT_TRUE(ReadText(Molfile({AtomLine("C")}, {}) + "> <long>\n" + longValue + "\n" + longValue + "\n\n$$$$\n",
                       longLines));
  EXPECT_TRUE(ZQGetSDValue(longLines, "long") == longValue + "\n" + longValue);
}

// A value is kept up to 16 MiB, line feeds included, however many lines it
// has: the rest is passed over with a warning, and the items and records
// after it are read.
TEST(SDFile, ValuesAreBoundedAsAWhole) {
  const size_t limit = size_t{1} << 24;
  const std::string mebibyte(size_t{1} << 20, 'v');
  std::string text = Molfile({AtomLine("C")}, {}) + "> <big>\n";
  for (int i = 0; i < 18; ++i) text += mebibyte + "\n";
  text += "\n> <id>\nafter\n\n$$$$\n" + Molfile({AtomLine("N")}, {}) + "$$$$\n";
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  const std::string big = ZQGetSDValue(mol, "big");
  EXPECT_LE(big.size(), limit);
  EXPECT_GE(big.size(), limit - mebibyte.size() - 1);
  EXPECT_EQ(big.find_first_not_of("v\n"), std::string::npos);
  EXPECT_EQ(ZQGetSDValue(mol, "id"), "after");
  EXPECT_EQ(capture.Take(), "Warning: SD data item <big> of \"title\" is cut at 16777216 bytes.\n");
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(AtomAt(mol, 0)->GetAtomicNumber(), 7u);
  EXPECT_EQ(in.GetBadRecordCount(), 0u);
}

TEST(SDFile, RDFileRecords) {
  const std::string text = "$RDFILE 1\n$DATM 01/01/20\n$MFMT $MIREG 1\n" + Molfile({AtomLine("C")}, {}) +
                           "$DTYPE x\n$DATUM 5\n$MFMT $MIREG 2\n" + Molfile({AtomLine("N")}, {});
  zqmolistream in;
  ASSERT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatRDF);
  ZQDefaultMol mol;
  std::vector<unsigned> elements;
  while (ZQStreamReadMol(in, mol)) elements.push_back(AtomAt(mol, 0)->GetAtomicNumber());
  EXPECT_EQ(elements, (std::vector<unsigned>{6, 7}));
}

std::string Component(const char* symbol) {
  return "$MOL\nname\n  -prog-0101010101  2D\n\n" + Molfile({AtomLine(symbol), AtomLine("C")}, {"  1  2  1  0"}).substr(14);
}

TEST(SDFile, RXNFiles) {
  const std::string text = "$RXN\nreaction\n  prog\ncomment\n  2  1\n" + Component("O") + Component("N") +
                           Component("S");
  zqmolistream in;
  ASSERT_TRUE(in.openstring(text));
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadRXNFile(in, mol, nullptr, false));
  EXPECT_EQ(mol.AtomCount(), 6u);
  EXPECT_TRUE(mol.IsReaction());
  EXPECT_STREQ(mol.GetTitle(), "");
  const unsigned parts[] = {1, 1, 1, 1, 3, 3};
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(AtomAt(mol, i)->GetReactionPart(), parts[i]) << i;
  EXPECT_EQ(mol.GetDimension(), 2);

  MessageCapture capture;
  zqmolistream other;
  ASSERT_TRUE(other.openstring(std::string("$MOL\n")));
  ZQDefaultMol none;
  EXPECT_FALSE(ZQReadRXNFile(other, none, nullptr, false));
  EXPECT_EQ(capture.Take(), "Warning: file does not appear to be RXN format\n");
}

// ---------------------------------------------------------------------------
// Writer

std::string Written(ZQMolBase& mol, unsigned flags) {
  ZQPlatform::zqosstream out;
  ZQWriteMDLMol(out, mol, flags);
  return out.GetString();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MDLWriter, EmptyMoleculeAndHeader) {
  ZQDefaultMol mol;
  mol.SetTitle("two\nlines");
  const auto lines = Lines(Written(mol, 0x7));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "two lines");
  // "  -ROVeza-" then month, day, year, hour and minute, then 2D or 3D.
  ASSERT_EQ(lines[1].size(), 22u);
  EXPECT_EQ(lines[1].substr(0, 10), "  -ROVeza-");
  for (size_t i = 10; i < 20; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[1][i]))) << lines[1];
  EXPECT_EQ(lines[1].substr(20), "2D");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "  0  0  0     0  0  0  0  0  0999 V2000");
  EXPECT_EQ(lines[4], "M  END");
  const auto v3 = Lines(Written(mol, 8));
  ASSERT_EQ(v3.size(), 5u);
  EXPECT_EQ(v3[3], "  0  0  0     0  0            999 V3000");
}

// The title line holds at most 80 bytes; a UTF-8 title is never cut inside
// a character, any other title is cut at byte 80.
TEST(MDLWriter, TitleCutAt80BytesAndBeforeAUtf8Character) {
  const std::string ascii79(79, 'a');
  const struct {
    std::string title;
    std::string line;
  } cases[] = {
      {ascii79 + "\xC3\xA9", ascii79},                          // "é" would end at byte 81
      {ascii79 + "b\xC3\xA9", ascii79 + "b"},                   // the character after byte 80
      {ascii79 + "bc", ascii79 + "b"},                            // 81 ASCII bytes
      {ascii79 + "\xC3\xA9x", ascii79},
      {std::string(78, 'a') + "\xE3\x83\xA1", std::string(78, 'a')},  // three bytes from 79
      {ascii79 + "\xC3", ascii79 + "\xC3"},                       // not UTF-8: byte 80 kept
      {ascii79 + "\xA9\xA9", ascii79 + "\xA9"},                   // not UTF-8 either
      {std::string(80, 'a'), std::string(80, 'a')},
  };
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    mol.SetTitle(c.title.c_str());
    EXPECT_EQ(Lines(Written(mol, 0x7))[0], c.line) << c.title.size() << " bytes";
  }
}

TEST(MDLWriter, EthanolLines) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "CCO"));
  const auto lines = Lines(Written(mol, 0x7));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "  3  2  0     0  0  0  0  0  0999 V2000");
  EXPECT_EQ(lines[4], "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0");
  EXPECT_EQ(lines[4].size(), 69u);
  EXPECT_EQ(lines[7], "  1  2  1  0  0  0  0");
  EXPECT_EQ(lines[9], "M  END");
}

TEST(MDLWriter, CoordinatesChargesIsotopesRadicals) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "[12CH4].[13CH4].[C+4].[CH3]"));
  const float far[3] = {123456.0f, -12345.0f, 1.5f};
  mol.SetCoords(AtomAt(mol, 0), far);
  const auto lines = Lines(Written(mol, 0));
  EXPECT_EQ(lines[4].substr(0, 30), "99999.9999-9999.9999    1.5000");
  EXPECT_EQ(lines[4].substr(34, 2), " 0");  // carbon-12: written as ISO
  EXPECT_EQ(lines[5].substr(34, 2), " 1");
  EXPECT_EQ(lines[6].substr(36, 3), "  0");  // +4 in a CHG line
  EXPECT_EQ(lines[7].substr(36, 3), "  4");  // methyl radical
  const std::string text = Written(mol, 0);
  EXPECT_NE(text.find("M  CHG  1   3   4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("M  RAD  1   4   2\n"), std::string::npos);
  EXPECT_NE(text.find("M  ISO  2   1  12   2  13\n"), std::string::npos);

  ZQDefaultMol nine;
  ASSERT_TRUE(ZQReadSmilesString(nine, "[NH4+].[NH4+].[NH4+].[NH4+].[NH4+].[NH4+].[NH4+].[NH4+].[NH4+]"));
  const std::string charged = Written(nine, 1);
  EXPECT_NE(charged.find("M  CHG  8   1   1   2   1   3   1   4   1   5   1   6   1   7   1   8   1\nM  CHG  1   9   1\n"),
            std::string::npos)
      << charged;

  // Two bonds, no hydrogens: valence field 2 in V2000, RAD=1 and VAL=2 in V3000.
  ZQDefaultMol carbene;
  ASSERT_TRUE(ZQReadSmilesString(carbene, "C[C]C"));
  EXPECT_EQ(Lines(Written(carbene, 0))[5].substr(48, 3), "  2");
  const std::string v3 = Written(carbene, 8);
  EXPECT_NE(v3.find("M  V30 2 C 0 0 0 0 RAD=1 VAL=2\n"), std::string::npos) << v3;
}

TEST(MDLWriter, BondOrderOfAtomNumbers) {
  ZQDefaultMol mol;
  for (int i = 0; i < 5; ++i) mol.NewAtom(6u);
  ZQBondBase* plain = mol.NewBond(AtomAt(mol, 4), AtomAt(mol, 1), 1);
  ZQBondBase* wedge = mol.NewBond(AtomAt(mol, 4), AtomAt(mol, 0), 1);
  ASSERT_TRUE(plain && wedge);
  wedge->SetData<unsigned int>(ZQTagWedgeStereo, 2u);
  const auto lines = Lines(Written(mol, 0));
  EXPECT_EQ(lines[9], "  2  5  1  0  0  0  0");
  EXPECT_EQ(lines[10], "  5  1  1  1  0  0  0");
}

// The V2000 counts line and atom numbers have three digits: a molecule of
// more than 999 atoms or bonds is written as V3000 whatever the flags, and
// the dispatch neither warns nor reports a limit.
TEST(MDLWriter, MoleculesTooLargeForV2000AreWrittenAsV3000) {
  const struct {
    int atoms;
    int extraBonds;  // ring closures on top of the chain's atoms - 1 bonds
    bool v3000;
  } cases[] = {{999, 0, false}, {999, 1, false}, {999, 2, true}, {1000, 0, true}};
  for (const auto& c : cases) {
    ZQDefaultMol mol;
    mol.SetTitle("chain");
    std::vector<ZQAtomBase*> atoms;
    for (int i = 0; i < c.atoms; ++i) atoms.push_back(mol.NewAtom(6u));
    for (size_t i = 1; i < atoms.size(); ++i) mol.NewBond(atoms[i - 1], atoms[i], 1);
    for (size_t i = 0; i < static_cast<size_t>(c.extraBonds); ++i) mol.NewBond(atoms[i], atoms[i + 5], 1);
    const int bonds = c.atoms - 1 + c.extraBonds;
    const std::string label = std::to_string(c.atoms) + " atoms, " + std::to_string(bonds) + " bonds";
    const auto lines = Lines(Written(mol, 0x7));
    ASSERT_GT(lines.size(), 5u) << label;
    if (!c.v3000) {
      EXPECT_EQ(lines[3].substr(0, 6), std::to_string(c.atoms) + std::to_string(bonds)) << label;
      EXPECT_EQ(lines[3].substr(34), "V2000") << label;
      continue;
    }
    EXPECT_EQ(lines[3], "  0  0  0     0  0            999 V3000") << label;
    EXPECT_EQ(lines[5], "M  V30 COUNTS " + std::to_string(c.atoms) + " " + std::to_string(bonds) + " 0 0 0") << label;
    EXPECT_EQ(lines[6 + c.atoms + 1], "M  V30 END ATOM") << label;
    EXPECT_EQ(lines[6 + c.atoms + 3], "M  V30 1 1 1 2") << label;
    EXPECT_EQ(lines[6 + c.atoms + 3 + bonds - 1], "M  V30 " + std::to_string(bonds) + " 1 " +
                                                       std::to_string(c.extraBonds ? 2 : c.atoms - 1) + " " +
                                                       std::to_string(c.extraBonds ? 7 : c.atoms))
        << label;
    EXPECT_EQ(lines.back(), "M  END") << label;

    MessageCapture capture;
    zqmolostream out;
    ASSERT_TRUE(out.openstring());
    ASSERT_TRUE(out.SetFormat(ZQFormatSDF));
    EXPECT_EQ(ZQStreamWriteMol(out, mol), ZQWriteSuccess) << label;
    const std::string sd = out.GetString();
    EXPECT_EQ(capture.Take(), "") << label;
    EXPECT_NE(sd.find("999 V3000\n"), std::string::npos) << label;
    EXPECT_EQ(sd.substr(sd.size() - 5), "$$$$\n") << label;
  }
}

TEST(MDLWriter, RoundTripThroughSDStreams) {
  const std::string text = vk_test_support::ReadTestData("sdf/rdkit-data/first_200.props.sdf");
  ASSERT_FALSE(text.empty());
  zqmolistream in;
  ASSERT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatSDF);
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  out.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  std::vector<std::string> first;
  while (ZQStreamReadMol(in, mol)) {
    first.push_back(CanonicalIsomeric(mol));
    std::string data;
    for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p)
      data += p->first + "=" + p->second + ";";
    first.back() += " " + data;
    ZQStreamWriteMol(out, mol);
  }
  ASSERT_EQ(first.size(), 200u);
  zqmolistream again;
  ASSERT_TRUE(again.openstring(out.GetString()));
  again.SetFormat(ZQFormatSDF);
  size_t i = 0;
  while (ZQStreamReadMol(again, mol)) {
    std::string data;
    for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p)
      data += p->first + "=" + p->second + ";";
    ASSERT_LT(i, first.size());
    EXPECT_EQ(CanonicalIsomeric(mol) + " " + data, first[i]) << i;
    ++i;
  }
  EXPECT_EQ(i, 200u);
}

TEST(MDLWriter, DataValuesThatWouldEndAnItem) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C"));
  ZQAddSDData(mol, "odd\rtag\n", "a\n\n$$$$\n>b");
  std::string text;
  ZQWriteSDData(text, mol);
  EXPECT_EQ(text, "> <odd tag >\na\n \n $$$$\n >b\n\n$$$$\n");
}

// Values written by the SD writer read back line for line, with the next
// record intact: a line that would end the item keeps its leading blank.
TEST(MDLWriter, DataValuesReadBackLineForLine) {
  const std::vector<std::pair<std::string, std::string>> values = {
      {"a\n\nb", "a\n \nb"},     {"x\n \ny", "x\n \ny"},  {"last\n", "last\n "}, {"\n\nz", "\n \nz"},
      {"$$$$\n>b\n$c", " $$$$\n >b\n $c"}, {"  ", "  "}, {"one", "one"}};
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  out.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C"));
  for (size_t i = 0; i < values.size(); ++i) ZQAddSDData(mol, "v" + std::to_string(i), values[i].first);
  ZQStreamWriteMol(out, mol);
  ZQDefaultMol second;
  ASSERT_TRUE(ZQReadSmilesString(second, "N"));
  ZQAddSDData(second, "id", "second");
  ZQStreamWriteMol(out, second);

  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(out.GetString()));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol read;
  ASSERT_TRUE(ZQStreamReadMol(in, read));
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(ZQGetSDValue(read, "v" + std::to_string(i)), values[i].second) << i;
  ASSERT_TRUE(ZQStreamReadMol(in, read));
  EXPECT_EQ(ZQGetSDValue(read, "id"), "second");
  EXPECT_FALSE(ZQStreamReadMol(in, read));
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(in.GetBadRecordCount(), 0u);
}

// ---------------------------------------------------------------------------
// Parity and wedges

TEST(MDLStereo, ParityOrdersHydrogensLast) {
  // Centre 1 with neighbours of indices 5, 2 and the hydrogen 0.
  ZQDefaultMol mol;
  ZQAtomBase* atoms[6];
  for (int i = 0; i < 6; ++i) atoms[i] = mol.NewAtom(i == 0 ? 1u : 6u);
  mol.NewBond(atoms[1], atoms[5], 1);
  mol.NewBond(atoms[1], atoms[2], 1);
  mol.NewBond(atoms[1], atoms[0], 1);
  atoms[1]->SetData<unsigned int>(ZQMDLAtomParityTag(), 1u);
  ZQAtomStereoFromMDLParity(mol);
  EXPECT_EQ(atoms[1]->GetStereo({atoms[2], atoms[5], atoms[0]}, ZQTagAtomStereo), ZQAtomStereoA);
  EXPECT_EQ(atoms[1]->GetStereo({atoms[5], atoms[2], atoms[0]}, ZQTagAtomStereo), ZQAtomStereoB);
}

TEST(MDLStereo, ChiralAtomWithoutStereoWritesThree) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "CC(O)CC"));
  ZQPerceiveRingMembership(mol);
  ZQSetMDLParityFromStereo(mol);
  EXPECT_EQ(ZQGetMDLAtomParity(AtomAt(mol, 1)), 3u);
  EXPECT_EQ(ZQGetMDLAtomParity(AtomAt(mol, 0)), 0u);
  EXPECT_TRUE(ZQHasMDLParity(mol));
  ZQClearMDLParity(mol);
  EXPECT_FALSE(mol.HasData(ZQMDLParityTag()));
  EXPECT_EQ(ZQGetMDLAtomParity(AtomAt(mol, 1)), 0u);
}

TEST(MDLStereo, ParityRoundTripKeepsTheConfiguration) {
  for (const char* smiles : {"C[C@H](O)CC", "C[C@@H](O)CC", "F[C@](Cl)(Br)I", "N[C@@H](C)C(=O)O"}) {
    ZQDefaultMol mol, back;
    ASSERT_TRUE(ZQReadSmilesString(mol, smiles));
    const std::string expected = CanonicalIsomeric(mol);
    zqmolostream out;
    ASSERT_TRUE(out.openstring());
    out.SetFormat(ZQFormatMDLMol);
    ZQStreamWriteMol(out, mol);
    ASSERT_TRUE(ReadText(out.GetString(), back));
    EXPECT_EQ(CanonicalIsomeric(back), expected) << smiles << "\n" << out.GetString();
  }
}

// Stereo from coordinates as the program takes it for every 3D molecule.
void StereoFrom3D(ZQMolBase& mol) {
  ZQMarkChiralAtomsAndBonds(mol);
  ZQSetBondStereoFromCoordinates(mol, nullptr);
  ZQSetAtomStereoFromCoordinates(mol);
}

ZQBondBase* DoubleBond(const ZQMolBase& mol) {
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2) return &*b;
  return nullptr;
}

// A 3D record whose double bond is marked "either" (bond stereo 3) gets no
// configuration from its coordinates, neither on reading nor when the
// stereo of the whole molecule is taken from them; written again, the
// record keeps the mark. Without the mark the same coordinates give trans.
TEST(MDLStereo, EitherDoubleBondsTakeNoConfigurationFromCoordinates) {
  // Pent-2-ene drawn trans, slightly out of plane.
  const std::vector<std::string> atoms = {AtomLine("C", "", -1.9, 0.6, 0.1), AtomLine("C", "", -0.67, 0),
                                          AtomLine("C", "", 0.67, 0), AtomLine("C", "", 1.9, -0.6, -0.1),
                                          AtomLine("C", "", 3.1, 0, 0.2)};
  for (const char* stereo : {"0", "3"}) {
    const bool either = stereo[0] == '3';
    std::string text = Molfile(atoms, {"  1  2  1  0", "  2  3  2  " + std::string(stereo), "  3  4  1  0",
                                       "  4  5  1  0"});
    text.replace(text.find("  prog"), 6, "     RDKit          3D");
    ZQDefaultMol mol;
    ASSERT_TRUE(ReadText(text, mol)) << stereo;
    ASSERT_EQ(ZQGeometryDimension(mol), 3);
    EXPECT_EQ(DoubleBond(mol)->HasStereoSpecified(ZQTagBondStereo), !either) << stereo;
    StereoFrom3D(mol);
    EXPECT_EQ(DoubleBond(mol)->HasStereoSpecified(ZQTagBondStereo), !either) << stereo;
    EXPECT_EQ(CanonicalIsomeric(mol).find('/') == std::string::npos, either) << stereo;

    zqmolostream out;
    ASSERT_TRUE(out.openstring());
    out.SetFormat(ZQFormatSDF);
    ZQStreamWriteMol(out, mol);
    const std::string written = out.GetString();
    EXPECT_NE(written.find(either ? "  2  3  2  3  0  0  0\n" : "  2  3  2  0  0  0  0\n"), std::string::npos)
        << written;
    ZQDefaultMol back;
    ASSERT_TRUE(ReadText(written, back));
    StereoFrom3D(back);
    EXPECT_EQ(DoubleBond(back)->HasStereoSpecified(ZQTagBondStereo), !either) << written;
  }
}

// An amine nitrogen, protonated or not, inverts: a parity that a 3D record
// gives it leaves it without a configuration once the stereo is taken from
// the coordinates, as every other 3D format leaves it. A carbon centre's
// parity gives way to its coordinates as before.
// Records of a writer that gives every sp3 atom a parity (the hydrogens
// drawn): the parities of atoms that are no stereocentre (sulfur of sulfuric
// acid, CH2 and CH3 groups) are dropped; a stereocentre, the pseudo-
// asymmetric centre of pentane-2,3,4-triol and the ring cis/trans centres of
// 1,4-dimethylcyclohexane keep theirs.
TEST(MDLStereo, ParitiesOfAtomsThatAreNoStereocentreAreDropped) {
  zqmolistream in;
  ASSERT_TRUE(in.openstring(vk_test_support::ReadTestData("sdf/jmol/every-sp3-parity.sdf")));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  std::map<std::string, std::string> kept;
  while (ZQStreamReadMol(in, mol)) {
    std::string centres;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      const bool stereo = a->HasStereoSpecified(ZQTagAtomStereo);
      EXPECT_EQ(ZQGetMDLAtomParity(&*a) != 0, stereo) << mol.GetTitle() << " atom " << a->GetIdx() + 1;
      if (stereo) centres += std::string(ZQElementSymbolByNumber(a->GetAtomicNumber())) + std::to_string(a->GetHCount()) + " ";
    }
    kept[mol.GetTitle()] = centres;
  }
  EXPECT_EQ(kept, (std::map<std::string, std::string>{{"sulfuric-acid.ethanol", ""},
                                                      {"pentane-2,3,4-triol", "C1 C1 C1 "},
                                                      {"1,4-dimethylcyclohexane", "C1 C1 "},
                                                      {"alanine", "C1 "}}));
}

// A wavy bond at an atom of a double bond (as written from either end)
// leaves the double bond without a configuration, as stereo 3 on it does;
// without it the drawing gives one.
TEST(MDLStereo, WavyBondAtADoubleBondLeavesItUnknown) {
  const std::string text = vk_test_support::ReadTestData("sdf/cdk/aromatic-and-wavy.sdf");
  const std::string record = text.substr(text.find("$$$$\n") + 5);
  const auto smiles = [](const std::string& molfile) {
    ZQDefaultMol mol;
    EXPECT_TRUE(ReadText(molfile, mol));
    return CanonicalIsomeric(mol);
  };
  const auto replaced = [&record](const char* from, const char* to) {
    std::string r = record;
    const size_t at = r.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? r : r.replace(at, std::strlen(from), to);
  };
  EXPECT_EQ(smiles(record), "C(=CC(=O)O)C(=O)O");
  EXPECT_EQ(smiles(replaced("  2  4  1  4", "  4  2  1  4")), "C(=CC(=O)O)C(=O)O");
  const std::string drawn = smiles(replaced("  2  4  1  4", "  2  4  1  0"));
  EXPECT_NE(drawn.find('/'), std::string::npos) << drawn;
  // The carbonyl beside the wavy bond has no configuration to lose and is
  // not marked.
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadText(record, mol));
  std::vector<std::string> either;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2 && *b->GetData<unsigned int>(ZQTagWedgeStereo) == ZQWedgeStereoEither)
      either.push_back(std::to_string(b->GetBeginAtom()->GetIdx() + 1) + "=" +
                       std::to_string(b->GetEndAtom()->GetIdx() + 1));
  EXPECT_EQ(either, std::vector<std::string>{"4=5"});
  // A wavy bond drawn from a stereocentre to an atom of a double bond
  // leaves the centre unknown and the double bond as drawn:
  // (3E)-pent-3-en-2-ol of unknown C2.
  const std::string centre = Molfile({AtomLine("C", "", -2.2689, 0.9563), AtomLine("C", "", -1.0893, 0.0297),
                                      AtomLine("O", "", -1.3020, -1.4551), AtomLine("C", "", 0.3029, 0.5880),
                                      AtomLine("C", "", 1.4825, -0.3386), AtomLine("C", "", 2.8748, 0.2197)},
                                     {"  1  2  1  0", "  2  3  1  0", "  2  4  1  4", "  4  5  2  0", "  5  6  1  0"});
  EXPECT_EQ(smiles(centre), "C/C=C/C(C)O");
}

// A valence field below the atom's bond count (a writer that puts the
// hydrogen count there) refuses the record rather than read radicals; the
// next record is read.
TEST(MDLReader, ValenceFieldBelowTheBondCountRefusesTheRecord) {
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(in.openstring(vk_test_support::ReadTestData("sdf/cdk/aromatic-and-wavy.sdf")));
  in.SetFormat(ZQFormatSDF);
  ZQDefaultMol mol;
  std::vector<std::string> titles;
  while (ZQStreamReadMol(in, mol)) titles.push_back(mol.GetTitle());
  EXPECT_EQ(titles, std::vector<std::string>{"buten"});
  EXPECT_EQ(capture.Take(),
            "Warning: Molecule \"phenol\" has valence 1 in the valence field of atom 1, which has 2 bonds, and is "
            "not read.\n");
  // Valence 15 is valence zero.
  ZQDefaultMol zero;
  EXPECT_FALSE(ReadText(Molfile({AtomLine("C", " 0  0  0  0  0 15"), AtomLine("C")}, {"  1  2  1  0"}), zero));
  ZQDefaultMol ok;
  EXPECT_TRUE(ReadText(Molfile({AtomLine("C", " 0  0  0  0  0  2"), AtomLine("C")}, {"  1  2  1  0"}), ok));
}

TEST(MDLStereo, AmineParitiesOf3DRecordsGiveNoConfiguration) {
  // Ethyl(methyl)(butan-2-yl)ammonium, heavy atoms, embedded by RDKit with
  // its parities.
  const std::string ammonium =
      "amine\n     RDKit          3D\n\n  8  7  0  0  0  0  0  0  0  0999 V2000\n"
      "   -0.8345   -1.4833    0.4569 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -0.8838   -0.1705   -0.1430 N   0  0  1  0  0  4  0  0  0  0  0  0\n"
      "   -1.3367    0.8537    0.7557 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -2.8199    1.0732    0.7157 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    0.4536    0.1796   -0.5812 C   0  0  2  0  0  0  0  0  0  0  0  0\n"
      "    0.8783   -0.5843   -1.7933 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.4577   -0.0211    0.5378 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    2.8327    0.3564    0.0326 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  2  1  1  0\n  2  3  1  0\n  3  4  1  0\n  2  5  1  0\n  5  6  1  0\n  5  7  1  0\n  7  8  1  0\n"
      "M  CHG  1   2   1\nM  END\n";
  // The same nitrogen without its proton: a tertiary amine.
  std::string amine = ammonium;
  amine.replace(amine.find("N   0  0  1  0  0  4"), 20, "N   0  0  1  0  0  0");
  amine.erase(amine.find("M  CHG"), 18);
  for (const std::string& text : {ammonium, amine}) {
    ZQDefaultMol mol;
    ASSERT_TRUE(ReadText(text, mol)) << text;
    ZQAtomBase* n = AtomAt(mol, 1);
    ZQAtomBase* c = AtomAt(mol, 4);
    ASSERT_EQ(n->GetAtomicNumber(), 7u);
    StereoFrom3D(mol);
    EXPECT_FALSE(n->HasStereoSpecified(ZQTagAtomStereo)) << text;
    EXPECT_TRUE(c->HasStereoSpecified(ZQTagAtomStereo)) << text;
  }
}

// A centre at the origin with four neighbours; the wedge goes to neighbour w.
std::string WedgeCentre(const double (*xy)[2], int wedgeTo, int stereo) {
  std::vector<std::string> atoms = {AtomLine("C")}, bonds;
  const char* symbols[] = {"F", "Cl", "Br", "I"};
  for (int i = 0; i < 4; ++i) {
    atoms.push_back(AtomLine(symbols[i], "", xy[i][0], xy[i][1]));
    char b[32];
    std::snprintf(b, sizeof b, "  1%3d  1  %d", i + 2, i == wedgeTo ? stereo : 0);
    bonds.push_back(b);
  }
  return Molfile(atoms, bonds);
}

TEST(MDLStereo, WedgesGiveStereoAndCorrections) {
  const double cross[4][2] = {{1, 0}, {0.5, 0.8}, {-1, 0}, {0.5, -0.8}};
  MessageCapture capture;
  ZQDefaultMol wedge, hash;
  ASSERT_TRUE(ReadText(WedgeCentre(cross, 0, 1), wedge));
  ASSERT_TRUE(ReadText(WedgeCentre(cross, 0, 6), hash));
  const std::string a = CanonicalIsomeric(wedge), b = CanonicalIsomeric(hash);
  EXPECT_NE(a.find('@'), std::string::npos) << a;
  EXPECT_NE(b.find('@'), std::string::npos) << b;
  EXPECT_NE(a, b);
  // A wedge between two neighbours that are close together: the angles to
  // its neighbours add up to more than half a turn.
  const double squeezed[4][2] = {{1, 0}, {0.9, 0.3}, {-1, 0}, {0.9, -0.3}};
  ZQDefaultMol corrected;
  ASSERT_TRUE(ReadText(WedgeCentre(squeezed, 2, 1), corrected));
  EXPECT_EQ(capture.Take(), "Warning: Stereochemistry corrected on atom number 1 of title\n");
  EXPECT_TRUE(AtomAt(corrected, 0)->HasStereoSpecified(ZQTagAtomStereo));
  // A wedge whose narrow end is at the neighbour does not count.
  ZQDefaultMol reversed;
  std::string text = WedgeCentre(cross, 0, 1);
  text.replace(text.find("  1  2  1  1"), 12, "  2  1  1  1");
  ASSERT_TRUE(ReadText(text, reversed));
  EXPECT_FALSE(AtomAt(reversed, 0)->HasStereoSpecified(ZQTagAtomStereo));
}

TEST(MDLStereo, ThreeNeighboursWithDoubleBonds) {
  const std::string sulfoxide = Molfile({AtomLine("S"), AtomLine("O", "", 0, 1), AtomLine("C", "", 1, -0.5),
                                         AtomLine("C", "", -1, -0.5), AtomLine("C", "", 2, 0)},
                                        {"  1  2  2  0", "  1  3  1  1", "  1  4  1  0", "  3  5  1  0"});
  ZQDefaultMol s;
  ASSERT_TRUE(ReadText(sulfoxide, s));
  EXPECT_TRUE(AtomAt(s, 0)->HasStereoSpecified(ZQTagAtomStereo));
  std::string carbon = sulfoxide;
  carbon.replace(carbon.find(AtomLine("S")), AtomLine("S").size(), AtomLine("C"));
  ZQDefaultMol c;
  ASSERT_TRUE(ReadText(carbon, c));
  EXPECT_FALSE(AtomAt(c, 0)->HasStereoSpecified(ZQTagAtomStereo));
}

// Every atom's configuration is drawn as wedges and read back from them.
// Real 3D ligands seen flat from above: the drawing follows the x-y
// positions, so every four-connected centre must come back with its
// configuration. (A three-connected centre whose neighbours all lie on one
// side of it reads a single wedge flipped, which the drawing does not
// foresee; those are left out of the comparison.)
TEST(MDLStereo, AssignedWedgesReadBackTheStereo) {
  size_t centres = 0, molecules = 0;
  std::vector<std::string> differences;
  MessageCapture capture;
  for (const char* file : {"rdkit-data/cdk2.sdf", "rdkit-data/egfr.sdf"}) {
    zqmolistream in(kDataDir + "sdf/" + file);
    ASSERT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) {
      ZQPerceiveRingMembership(mol);
      ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
      ZQStereoFromCoordinates(mol);
      mol.SetDimension(2);
      const bool drawn = ZQAssignWedgesFromAtomStereo(mol);
      std::vector<ZQAtomBase*> threeConnected;
      for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
        if (a->GetDegree() == 3 && a->HasStereoSpecified(ZQTagAtomStereo)) threeConnected.push_back(&*a);
      const std::string withThree = CanonicalIsomeric(mol);
      for (ZQAtomBase* a : threeConnected) a->SetStereo({}, ZQTagAtomStereo, 0);
      const std::string before = CanonicalIsomeric(mol);
      std::vector<ZQAtomBase*> nbrs;
      for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
        if (!a->HasStereoSpecified(ZQTagAtomStereo)) continue;
        ++centres;
        nbrs.clear();
        for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) nbrs.push_back(&*n);
        a->SetStereo(nbrs, ZQTagAtomStereo, 0);
      }
      EXPECT_EQ(drawn, withThree.find('@') != std::string::npos) << withThree;
      ZQAtomStereoFromWedges(mol);
      for (ZQAtomBase* a : threeConnected) a->SetStereo({}, ZQTagAtomStereo, 0);
      const std::string after = CanonicalIsomeric(mol);
      if (after != before) differences.push_back(before + " drawn back as " + after);
      ++molecules;
    }
  }
  EXPECT_GT(molecules, 400u);
  EXPECT_GT(centres, 300u);
  EXPECT_TRUE(differences.empty()) << differences.size() << " differ, first: " << differences.front();
}

TEST(MDLStereo, AssignedWedgesPreferChainBondsToHydrogens) {
  MessageCapture capture;
  // A ring carbon of oxolane with a chain methyl and an explicit hydrogen: the terminal
  // hydrogen outscores the methyl, the ring bonds carry nothing.
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "O1CC[C@@]([H])(C)C1"));
  const double xy[7][2] = {{1, 1}, {0, 1.5}, {-1, 1}, {-1, 0}, {-1.8, -0.5}, {-0.5, -1}, {0, -0.5}};
  float c[3] = {0, 0, 0};
  int i = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, ++i) {
    c[0] = static_cast<float>(xy[i][0]);
    c[1] = static_cast<float>(xy[i][1]);
    mol.SetCoords(&*a, c);
  }
  mol.SetDimension(2);
  const std::string before = CanonicalIsomeric(mol);
  ASSERT_NE(before.find('@'), std::string::npos) << before;
  ASSERT_TRUE(ZQAssignWedgesFromAtomStereo(mol));
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const unsigned kind = *b->GetData<unsigned int>(ZQTagWedgeStereo);
    const bool toHydrogen = b->GetEndAtom()->GetAtomicNumber() == 1;
    EXPECT_EQ(kind != 0, toHydrogen) << b->GetBeginAtom()->GetIdx() << "-" << b->GetEndAtom()->GetIdx();
    if (kind) {
      EXPECT_EQ(b->GetBeginAtom(), AtomAt(mol, 3));
    }
  }
  AtomAt(mol, 3)->SetStereo({}, ZQTagAtomStereo, 0);
  ZQAtomStereoFromWedges(mol);
  EXPECT_EQ(CanonicalIsomeric(mol), before);
}

TEST(MDLStereo, BadWedgesAreFoundAndCorrected) {
  const double cross[4][2] = {{1, 0}, {0.5, 0.8}, {-1, 0}, {0.5, -0.8}};
  ZQDefaultMol good;
  ASSERT_TRUE(ReadText(WedgeCentre(cross, 0, 1), good));
  const std::string expected = CanonicalIsomeric(good);
  EXPECT_FALSE(ZQHasBadWedges(good));
  EXPECT_FALSE(ZQCorrectWedges(good));

  // The same wedge drawn from the terminal fluorine: bad, and moved to the
  // centre with its kind exchanged, which keeps the configuration.
  std::string text = WedgeCentre(cross, 0, 1);
  text.replace(text.find("  1  2  1  1"), 12, "  2  1  1  6");
  ZQDefaultMol fromEnd;
  ASSERT_TRUE(ReadText(text, fromEnd));
  EXPECT_TRUE(ZQHasBadWedges(fromEnd));
  ASSERT_TRUE(ZQCorrectWedges(fromEnd));
  EXPECT_FALSE(ZQHasBadWedges(fromEnd));
  ZQAtomStereoFromWedges(fromEnd);
  EXPECT_EQ(CanonicalIsomeric(fromEnd), expected);

  // A single wedge that reads only with a correction gets a second wedge;
  // the rewritten drawing reads the same stereo without a warning.
  const double squeezed[4][2] = {{1, 0}, {0.9, 0.3}, {-1, 0}, {0.9, -0.3}};
  MessageCapture capture;
  ZQDefaultMol corrected;
  ASSERT_TRUE(ReadText(WedgeCentre(squeezed, 2, 1), corrected));
  const std::string stereo = CanonicalIsomeric(corrected);
  EXPECT_FALSE(capture.Take().empty());
  EXPECT_TRUE(ZQHasBadWedges(corrected));
  ASSERT_TRUE(ZQCorrectWedges(corrected));
  EXPECT_FALSE(ZQHasBadWedges(corrected));
  AtomAt(corrected, 0)->SetStereo({}, ZQTagAtomStereo, 0);
  ZQAtomStereoFromWedges(corrected);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(CanonicalIsomeric(corrected), stereo);

  // Three wedges of one kind around a centre: one is cleared.
  std::string three = WedgeCentre(cross, 0, 1);
  for (const char* bond : {"  1  3  1  0", "  1  4  1  0"})
    three.replace(three.find(bond), 12, std::string(bond, 11) + "1");
  ZQDefaultMol triple;
  ASSERT_TRUE(ReadText(three, triple));
  ZQCorrectWedges(triple);
  unsigned wedges = 0;
  for (BondIter b(triple.IterBonds()); !b.AtEnd(); ++b) wedges += *b->GetData<unsigned int>(ZQTagWedgeStereo) != 0;
  EXPECT_LT(wedges, 3u);
  EXPECT_FALSE(ZQHasBadWedges(triple));
}

// ---------------------------------------------------------------------------
// Real files

// The reference SMILES give no configuration to neutral nitrogen; this
// project's chirality perception treats pyramidal amines in 3D records as
// stereo centres. Both sides drop nitrogen stereo before comparing.
std::string ComparableSmiles(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetAtomicNumber() == 7 && a->GetFormalCharge() == 0) a->SetStereo({}, ZQTagAtomStereo, 0);
  return CanonicalIsomeric(mol);
}

// Reference SMILES by file, then by record: the label after the file name
// is the record's title, or its number in the file.
std::map<std::string, std::map<std::string, std::string>> ExpectedSmiles() {
  std::map<std::string, std::map<std::string, std::string>> expected;
  for (const char* file : {"misc-sdf.smi", "rdkit-ligands.smi"}) {
    std::ifstream in(kDataDir + file);
    if (!in) ADD_FAILURE() << "cannot read " << kDataDir + file;
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string key = line.substr(tab + 1);
      const size_t colon = key.find(':');
      expected[key.substr(0, colon)].emplace(colon == std::string::npos ? "1" : key.substr(colon + 1),
                                             line.substr(0, tab));
    }
  }
  return expected;
}

TEST(MDLRealFiles, EveryFileReadsAndAgreesWithItsSmiles) {
  const auto expected = ExpectedSmiles();
  // Every file with the number of its records: each one is read, except the
  // V3000 record, which is reported.
  const std::vector<std::pair<std::string, size_t>> files = {
      {"chemtool/14263232.mol", 1},   {"chemtool/amine.mol", 1},
      {"chemtool/sample.sdf", 3},     {"chemtool/v3000.mol", 1},
      {"r-cran-rcdk/alanine.sdf", 6}, {"r-cran-rcdk/dhfr00008.sdf", 1},
      {"r-cran-rcdk/formulatest.mol", 1}, {"r-cran-rcdk/kegg.sdf", 10},
      {"rdkit-data/CHEMBL2321810_scaffold.mol", 1}, {"rdkit-data/bzr.sdf", 163},
      {"rdkit-data/bzr_q1.mol", 1},   {"rdkit-data/cdk2.sdf", 47},
      {"rdkit-data/egfr.sdf", 365},   {"rdkit-data/first_200.props.sdf", 200}};
  size_t compared = 0;
  std::vector<std::string> differences;
  MessageCapture capture;
  for (const auto& [file, records] : files) {
    zqmolistream in(kDataDir + "sdf/" + file);
    ASSERT_TRUE(in.IsValid()) << file;
    std::string base = file.substr(file.find('/') + 1);
    std::string key = base.substr(0, base.rfind('.'));
    if (base.size() > 4 && base.substr(base.size() - 4) == ".mol") key = base;
    const auto it = expected.find(key);
    ZQDefaultMol mol;
    size_t n = 0;
    while (ZQStreamReadMol(in, mol)) {
      // Stereo of 3D records without parities is in their coordinates.
      if (mol.GetDimension() >= 3 && !ZQHasMDLParity(mol)) {
        ZQPerceiveRingMembership(mol);
        ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
        ZQStereoFromCoordinates(mol);
      }
      const std::string got = ComparableSmiles(mol);
      const std::string* reference = nullptr;
      if (it != expected.end()) {
        const char* title = mol.GetTitle();
        auto byTitle = it->second.find(title ? title : "");
        if (byTitle == it->second.end()) byTitle = it->second.find(std::to_string(n + 1));
        if (byTitle != it->second.end()) reference = &byTitle->second;
      }
      if (reference) {
        ZQDefaultMol ref;
        ASSERT_TRUE(ZQReadSmilesString(ref, *reference));
        const std::string want = ComparableSmiles(ref);
        ++compared;
        if (got != want) differences.push_back(file + ":" + std::to_string(n + 1) + " " + got + " vs " + want);
      }
      ++n;
    }
    const size_t bad = file == "chemtool/v3000.mol" ? 1 : 0;
    EXPECT_EQ(in.GetBadRecordCount(), bad) << file;
    EXPECT_EQ(n, records - bad) << file;
  }
  EXPECT_GT(compared, 790u);
  // Expected exceptions, by record:
  // - R# atoms with RGP lines become atomic number 0 with map numbers, the
  //   reference has isotope labels;
  // - an explicit hydrogen atom on an imine nitrogen stays an atom;
  // - 3D records whose stereo from coordinates differs from the reference:
  //   ring cis/trans (1,4-cyclohexane) is not perceived, a ring carbon next to
  //   a pyramidal nitrogen is taken as a centre, protonated ring nitrogens get
  //   a configuration.
  const std::set<std::string> exceptions = {
      "rdkit-data/CHEMBL2321810_scaffold.mol:1", "rdkit-data/cdk2.sdf:27",
      "rdkit-data/cdk2.sdf:37",    "rdkit-data/cdk2.sdf:45",                  "rdkit-data/egfr.sdf:17",
      "rdkit-data/egfr.sdf:57",    "rdkit-data/egfr.sdf:195",                 "rdkit-data/egfr.sdf:321",
      "rdkit-data/egfr.sdf:345",   "rdkit-data/egfr.sdf:347",                 "rdkit-data/egfr.sdf:349",
      "rdkit-data/egfr.sdf:357",   "rdkit-data/egfr.sdf:360",                 "rdkit-data/egfr.sdf:361"};
  for (const auto& d : differences) EXPECT_TRUE(exceptions.count(d.substr(0, d.find(' ')))) << d;
}

}  // namespace

namespace {

TEST(MDLDispatch, SDRecordEndsAndDataItems) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C"));
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  out.SetFormat(ZQFormatSDF);
  EXPECT_EQ(ZQStreamWriteMol(out, mol), 0u);
  ZQAddSDData(mol, "empty", "");
  ZQAddSDData(mol, "two", "a\nb");
  EXPECT_EQ(ZQStreamWriteMol(out, mol), 0u);
  const std::string text = out.GetString();
  const size_t first = text.find("M  END\n$$$$\n");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find("M  END\n", first + 1)), "M  END\n> <empty>\n\n> <two>\na\nb\n\n$$$$\n");
  // Format 2 writes no data items and no "$$$$".
  zqmolostream mdl;
  ASSERT_TRUE(mdl.openstring());
  mdl.SetFormat(ZQFormatMDLMol);
  ZQStreamWriteMol(mdl, mol);
  const std::string single = mdl.GetString();
  EXPECT_EQ(single.substr(single.size() - 7), "M  END\n");
}

TEST(MDLDispatch, ParityFlavorBits) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C[C@H](O)CC"));
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  out.SetFormat(ZQFormatMDLMol);
  ZQStreamWriteMol(out, mol);
  EXPECT_TRUE(ZQHasMDLParity(mol));
  EXPECT_NE(out.GetString().find("  6  5  0     1  0  0  0  0  0999 V2000"), std::string::npos) << out.GetString();
  // Without 0x10 and with 0x20 the parities are dropped.
  out.SetFlavor(ZQFormatMDLMol, 0x27);
  ASSERT_TRUE(out.openstring());
  ZQStreamWriteMol(out, mol);
  EXPECT_FALSE(mol.HasData(ZQMDLParityTag()));
  EXPECT_NE(out.GetString().find("  6  5  0     0  0  0  0  0  0999 V2000"), std::string::npos) << out.GetString();
}

TEST(MDLDispatch, GzipSDFileReads) {
  char dir[] = "/tmp/mdl_gz_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/x.sdf.gz";
  ASSERT_EQ(std::system(("gzip -c " + kDataDir + "sdf/r-cran-rcdk/kegg.sdf > " + path).c_str()), 0);
  zqmolistream in(path);
  ASSERT_TRUE(in.IsValid());
  ZQDefaultMol mol;
  int n = 0;
  while (ZQStreamReadMol(in, mol)) ++n;
  EXPECT_EQ(n, 10);
  std::system(("rm -rf " + std::string(dir)).c_str());
}

}  // namespace
