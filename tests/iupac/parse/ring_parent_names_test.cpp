// Whole names with ring parents: named ring systems with their indicated
// hydrogen, suffixes, substituents and ring ions, through
// ParseNameToStructure.

#include <gtest/gtest.h>

#include "iupac/parse/parse_driver_rows.h"
#include "name_test_support.h"

namespace {

namespace Tok = ZQIUPAC::Tok;

// Each pair is a name and the SMILES it must give. 4H-PYRAN and 2H-PYRAN differ only in which
// carbon keeps two hydrogens, so the indicated hydrogen has to choose the saturated ring atom.
TEST(RingParentNames, WithSuffixesAndSubstituents) {
  name_test::ExpectStructures({
      {"BENZENESULFONIC ACID", "OS(=O)(=O)c1ccccc1"},
      {"BENZENE-1,3-DISULFONIC ACID", "OS(=O)(=O)c1cccc(c1)S(=O)(=O)O"},
      {"NAPHTHALEN-2-YL", "c1ccc2cc(*)ccc2c1"},
      {"2-CHLOROPYRIDINE", "Clc1ccccn1"},
      {"4H-PYRAN", "C1C=COC=C1"},
      {"2H-PYRAN", "C1C=CC=CO1"},
      {"PYRIDINE 1-OXIDE", "[O-][n+]1ccccc1"},
      {"PYRIDIN-1-IUM", "c1cc[nH+]cc1"},
      {"1-METHYLPYRIDIN-1-IUM", "C[n+]1ccccc1"},
      {"BENZO[B]THIOPHENE-2-CARBOXYLIC ACID", "OC(=O)c1cc2ccccc2s1"},
      {"9H-CARBAZOL-9-YL", "*n1c2ccccc2c2ccccc12"},
      {"QUINOLIN-2(1H)-ONE", "O=c1ccc2ccccc2[nH]1"},
      {"2H-CHROMENE", "C1C=Cc2ccccc2O1"},
      {"BICYCLO[2.2.1]HEPTAN-2-ONE", "O=C1CC2CCC1C2"},
      {"SPIRO[4.5]DECAN-6-OL", "OC1CCCCC12CCCC2"},
      {"1,3-DIOXOLAN-2-YL", "*C1OCCO1"},
      {"4-METHYLMORPHOLINE", "CN1CCOCC1"},
      {"FURO[3,2-B]PYRIDIN-2-YL", "*c1cc2ncccc2o1"},
  });
}

TEST(RingParentNames, QuinolineOxide) {
  // The ring nitrogen takes a double-bonded oxygen.
  name_test::ExpectStructures({{"QUINOLINE 1-OXIDE", "O=n1cccc2ccccc12"}});
}

// Each name must be refused: pyridine has no locant 9, indicated hydrogen comes after the stem, a
// seven-atom skeleton has no atom 9, and the fusion descriptor repeats locant 2.
TEST(RingParentNames, Refused) {
  name_test::ExpectRefused({
      "1H-PYRIDINE-9-YL",
      "DECALIN-2H",
      "BICYCLO[2.2.1]HEPT-9-ENE",
      "FURO[2,2-B]PYRIDINE",
  });
}

}  // namespace
