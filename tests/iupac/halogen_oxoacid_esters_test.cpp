// Esters of the halogen oxoacids and of their thio, seleno and telluro
// analogues: the alcohol part is named from the chalcogen bridge, for every
// halogen alike.

#include <gtest/gtest.h>

#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "iupac/naming_presets.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Preset;

using iupac_test::NameOf;

// Each halogen runs through the same seven forms. Three, two, one and no oxo groups on the halogen
// give per…ate, …ate, …ite and hypo…ite, and S, Se and Te bridges put thio, seleno or telluro
// before the hypo name.
TEST(HalogenOxoacidEsterNamesTest, EveryHalogenAndForm) {
  struct Case {
    const char* smiles;
    const char* name;
  };
  // The isopropyl and methyl rows show that the alcohol part is named apart from the acid part,
  // whatever the halogen.
  const Case cases[] = {
      {"CCOF(=O)(=O)=O", "ethyl perfluorate"},
      {"CCOF(=O)=O", "ethyl fluorate"},
      {"CCOF=O", "ethyl fluorite"},
      {"CCOF", "ethyl hypofluorite"},
      {"CCSF", "ethyl thiohypofluorite"},
      {"CC[Se]F", "ethyl selenohypofluorite"},
      {"CC[Te]F", "ethyl tellurohypofluorite"},
      {"CCOCl(=O)(=O)=O", "ethyl perchlorate"},
      {"CCOCl(=O)=O", "ethyl chlorate"},
      {"CCOCl=O", "ethyl chlorite"},
      {"CCOCl", "ethyl hypochlorite"},
      {"CCSCl", "ethyl thiohypochlorite"},
      {"CC[Se]Cl", "ethyl selenohypochlorite"},
      {"CC[Te]Cl", "ethyl tellurohypochlorite"},
      {"CCOBr(=O)(=O)=O", "ethyl perbromate"},
      {"CCOBr(=O)=O", "ethyl bromate"},
      {"CCOBr=O", "ethyl bromite"},
      {"CC(C)OBr", "isopropyl hypobromite"},
      {"CCSBr", "ethyl thiohypobromite"},
      {"CC[Se]Br", "ethyl selenohypobromite"},
      {"CC[Te]Br", "ethyl tellurohypobromite"},
      {"CCOI(=O)(=O)=O", "ethyl periodate"},
      {"COI(=O)=O", "methyl iodate"},
      {"CCOI=O", "ethyl iodite"},
      {"CCOI", "ethyl hypoiodite"},
      {"CC(C)OI", "isopropyl hypoiodite"},
      {"CCSI", "ethyl thiohypoiodite"},
      {"CC[Se]I", "ethyl selenohypoiodite"},
      {"CC[Te]I", "ethyl tellurohypoiodite"},
  };
  // Every case uses the default preset, and the SMILES is streamed on failure so the failing row
  // can be told apart.
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, "default"), c.name) << c.smiles;
}

// Under cas the acid name comes first and the ester words follow. casindex puts a comma between
// them.
TEST(HalogenOxoacidEsterNamesTest, AcidAndInvertedWordOrders) {
  struct Case {
    const char* smiles;
    const char* style;
    const char* name;
  };
  const Case cases[] = {
      {"CCOI", "cas", "hypoiodous acid ethyl ester"},
      {"CCOI(=O)(=O)=O", "casindex", "periodic acid, ethyl ester"},
      {"CCOI=O", "casindex", "iodous acid, ethyl ester"},
      {"CCOCl", "cas", "hypochlorous acid ethyl ester"},
  };
  // Each row carries its own style, so one loop covers both word orders.
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, c.style), c.name) << c.smiles;
}

}  // namespace
}  // namespace ZQIUPAC
