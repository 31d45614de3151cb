#pragma once
// Helpers of the name-parsing tests: canonical SMILES of built molecules and
// of hand-written SMILES, and table checks of names that parse or are
// refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/parse/name_parser.h"
#include "system/interface/message_capture.h"

namespace name_test {

inline std::string Canonical(const ROVeza::ZQMolBase& mol) {
  std::string text;
  ROVeza::ZQWriteCanonicalIsomericSmiles(text, mol);
  return text;
}

inline std::string CanonicalOfSmiles(const char* smiles) {
  ROVeza::ZQGraphMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, smiles)) << smiles;
  return Canonical(*mol);
}

struct NameCase {
  const char* name;
  const char* smiles;
};

// Parses each name and compares the structure with the SMILES; no message
// may be printed for an accepted name.
inline void ExpectStructures(const std::vector<NameCase>& cases) {
  for (const NameCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_TRUE(ZQIUPAC::ParseNameToStructure(*mol, c.name)) << c.name << "\n" << capture.Take();
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles(c.smiles)) << c.name;
    EXPECT_EQ(capture.Take(), "") << c.name;
  }
}

// Each name is refused with the caret shown.
inline void ExpectRefused(const std::vector<const char*>& names) {
  for (const char* name : names) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, name)) << name;
    EXPECT_NE(capture.Take().find('^'), std::string::npos) << name;
  }
}

}  // namespace name_test
