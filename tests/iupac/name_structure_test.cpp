#include "iupac/name_structure.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/naming_presets.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Preset;

// The name of a molecule read from SMILES under a style.
std::string NameOf(const std::string& smiles, const StylePreset& style = Preset("default")) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
  return NameStructure(mol, &style);
}

TEST(NameStructureTest, EmptyMoleculeHasEmptyName) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_EQ(NameStructure(mol, &Preset("default")), "");
  EXPECT_EQ(NameStructure(mol, nullptr), "");
}

TEST(NameStructureTest, SingleAtomsAndSalts) {
  struct Case {
    const char* smiles;
    const char* style;
    const char* name;
  };
  const Case cases[] = {
      {"[Na+]", "default", "sodium(1+)"},
      {"[Na+]", "autonom", "sodium(1+) cation"},
      {"[Cl-]", "default", "chloride"},
      {"[Tc-]", "autonom", "technetium(1-) anion"},
      {"[Fe+2]", "default", "iron(2+)"},
      {"[Na+].[Na+].[O-]S(=O)(=O)[O-]", "default", "disodium sulfate"},
      {"[LiH]", "default", "lithium hydride"},
      {"[LiH+]", "default", "lithium(1+) monohydride"},
      {"[CaH2]", "default", "calcium dihydride"},
      {"[2H]", "default", "deuterium"},
      {"[13C]", "default", "carbon-13"},
      {"[NH4+]", "default", "ammonium"},
      {"[SiH5+]", "default", "silanium"},
      {"*", "default", "BLAH"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, Preset(c.style)), c.name) << c.smiles;
}

TEST(NameStructureTest, RepeatedPartsAreNamedOnce) {
  EXPECT_EQ(NameOf("CCO.CCO"), NameOf("CCO"));
  EXPECT_EQ(NameOf("[Na+].[Na+]"), "sodium(1+)");
}

TEST(NameStructureTest, CallersMoleculeIsUnchanged) {
  ROVeza::ZQDefaultMol mol;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(mol, "OCC([2H])C.[K+]"));
  std::string before;
  ASSERT_TRUE(ROVeza::ZQWriteSmilesString(before, mol, 0x21));
  const unsigned atoms = mol.AtomCount();
  NameStructure(mol, &Preset("default"));
  std::string after;
  ASSERT_TRUE(ROVeza::ZQWriteSmilesString(after, mol, 0x21));
  EXPECT_EQ(after, before);
  EXPECT_EQ(mol.AtomCount(), atoms);
}

TEST(ElementNameTest, TableIsotopesAndSystematicNames) {
  struct Case {
    unsigned z;
    unsigned mass;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, "BLAH"},          {1, 0, "hydrogen"},       {1, 1, "protium"},
      {1, 2, "deuterium"},     {1, 3, "tritium"},        {1, 4, "hydrogen"},
      {13, 0, "aluminum"},     {16, 0, "sulfur"},        {55, 0, "cesium"},
      {6, 13, "carbon-13"},    {110, 0, "darmstadtium"}, {111, 0, "roentgenium"},
      {112, 0, "ununbium"},    {113, 0, "ununtrium"},    {119, 0, "ununennium"},
      {190, 0, "unennilium"},  {120, 0, "unbinilium"},   {999, 0, "ennennennium"},
      {112, 285, "ununbium-285"}, {1000, 0, "BLAH"},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementNameOf(c.z, c.mass), c.name) << c.z << "/" << c.mass;
}

TEST(ElementNameTest, DigitRoots) {
  EXPECT_STREQ(ElementDigitRoot(2, 10), "b");
  EXPECT_STREQ(ElementDigitRoot(2, 1), "bi");
  EXPECT_STREQ(ElementDigitRoot(3, 10), "tr");
  EXPECT_STREQ(ElementDigitRoot(3, 0), "tri");
  EXPECT_STREQ(ElementDigitRoot(9, 0), "en");
  EXPECT_STREQ(ElementDigitRoot(9, 10), "enn");
  EXPECT_STREQ(ElementDigitRoot(10, 0), "BLAH");
}

}  // namespace
}  // namespace ZQIUPAC
