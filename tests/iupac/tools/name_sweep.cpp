// Names every molecule of SMILES files ("SMILES<TAB>ID" lines) under one
// naming style and reports how many names were built and how many hold
// "BLAH", by the step that gave it. With --names every input line is echoed
// with its name and the cause of a "BLAH" in it. Exit code 0 after a complete run, 2 on a usage error.
//
//   name_sweep [--names] [--style NAME] FILE...

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/name_structure.h"
#include "../naming_presets.h"
#include "iupac/naming_seams.h"
#include "system/error_handler.h"

namespace {

struct Tally {
  unsigned long lines = 0;
  unsigned long unreadable = 0;
  unsigned long named = 0;
  unsigned long blah = 0;
  unsigned long complexRing = 0;   // a polycycle: its naming step is still missing
  unsigned long fusion = 0;        // a fusion name (ortho-fused pair, tricycle) is missing
  unsigned long inexpressible = 0; // a monocycle atom no replacement prefix expresses
  unsigned long substituent = 0;   // an algorithmic substituent name is missing
  unsigned long dummyAtom = 0;    // the molecule holds an atom of atomic number 0
  unsigned long other = 0;        // a route of the built naming steps
};

bool HasDummyAtom(const ROVeza::ZQMolBase& mol) {
  bool found = false;
  ROVeza::ZQForEachAtomOfMol(mol, [&found](ROVeza::ZQAtomBase* atom) {
    if (atom->GetAtomicNumber() == 0) found = true;
  });
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  bool echo = false;
  const char* styleName = "default";
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--names") == 0) {
      echo = true;
    } else if (std::strcmp(argv[i], "--style") == 0 && i + 1 < argc) {
      styleName = argv[++i];
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: name_sweep [--names] [--style NAME] FILE...\n");
    return 2;
  }
  ZQIUPAC::StylePreset style;
  try {
    style = iupac_test::Preset(styleName);
  } catch (const std::exception&) {
    std::fprintf(stderr, "unknown style %s\n", styleName);
    return 2;
  }
  // Unreadable records are counted here, not reported.
  ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
  ZQSystem::ZQGlobalErrorHandler.SetLevel(7);

  Tally tally;
  ROVeza::ZQDefaultMol mol;
  for (const char* path : files) {
    std::ifstream in(path);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", path);
      return 2;
    }
    std::string line;
    while (std::getline(in, line)) {
      ++tally.lines;
      const std::string smiles = line.substr(0, line.find_first_of(" \t"));
      mol.Clear();
      if (smiles.empty() || !ROVeza::ZQReadSmilesString(mol, smiles) || mol.AtomCount() == 0) {
        ++tally.unreadable;
        continue;
      }
      const ZQIUPAC::NamingSeamUse before = ZQIUPAC::NamingSeamUseCounts();
      const std::string name = ZQIUPAC::NameStructure(mol, &style);
      const ZQIUPAC::NamingSeamUse& after = ZQIUPAC::NamingSeamUseCounts();
      ++tally.named;
      std::string cause;
      if (name.find("BLAH") != std::string::npos) {
        ++tally.blah;
        if (after.complexRings != before.complexRings) {
          ++tally.complexRing;
          // The saturated skeleton of the unnamed polycycle, for the list of
          // skeletons still to name.
          cause = "complex-ring\t" + after.lastUnnamedPolycycle;
        } else if (after.orthoFusedPairs != before.orthoFusedPairs ||
                   after.tricyclicFusions != before.tricyclicFusions) {
          ++tally.fusion;
          cause = "fusion";
        } else if (after.inexpressibleRings != before.inexpressibleRings) {
          ++tally.inexpressible;
          cause = "inexpressible-ring";
        } else if (after.substituents != before.substituents) {
          ++tally.substituent;
          cause = "substituent";
        } else if (HasDummyAtom(mol)) {
          ++tally.dummyAtom;
          cause = "dummy-atom";
        } else {
          ++tally.other;
          cause = "other";
        }
      }
      if (echo) std::printf("%s\t%s\t%s\n", smiles.c_str(), name.c_str(), cause.c_str());
    }
  }
  std::printf(
      "lines %lu unreadable %lu named %lu blah %lu complex-ring %lu fusion %lu "
      "inexpressible-ring %lu substituent %lu dummy-atom %lu other %lu\n",
      tally.lines, tally.unreadable, tally.named, tally.blah, tally.complexRing, tally.fusion,
      tally.inexpressible, tally.substituent, tally.dummyAtom, tally.other);
  return 0;
}
