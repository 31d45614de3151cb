#pragma once
// The program's ten naming styles as StylePreset values (flags 1 to 19 in
// bytes 1 to 19), and the name of a molecule under one of them, for naming
// tests that compare whole names under a style.

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "iupac/style_preset.h"

namespace iupac_test {

struct NamedPreset {
  const char* name;
  ZQIUPAC::StylePreset style;
};

inline const NamedPreset kNamingPresets[] = {
    {"default", {{19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}}},
    {"traditional", {{19, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}}},
    {"systematic", {{19, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
    {"iupac", {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}}},
    {"cas", {{19, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}}},
    {"casindex", {{19, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}}},
    {"autonom", {{19, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}}},
    {"iupac79", {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0}}},
    {"iupac93", {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}}},
    {"acdname", {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}}},
};

// The preset of that name; an unknown name is a fault of the test.
inline const ZQIUPAC::StylePreset& Preset(const char* name) {
  for (const NamedPreset& preset : kNamingPresets)
    if (std::strcmp(preset.name, name) == 0) return preset.style;
  throw std::invalid_argument(std::string("no naming style ") + name);
}

// The name of the molecule written as SMILES, under the style.
inline std::string NameOf(const std::string& smiles, const ZQIUPAC::StylePreset& style) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
  return ZQIUPAC::NameStructure(mol, &style);
}

inline std::string NameOf(const std::string& smiles, const char* preset = "default") {
  return NameOf(smiles, Preset(preset));
}

}  // namespace iupac_test
