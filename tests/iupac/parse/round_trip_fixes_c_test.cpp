// Names the namer prints that once read back as another compound: a locant
// before a parent whose atoms are all alike, the nitrile oxide of a trivial
// nitrile, a prefix at locant 1 of an imidate anion, and metal cations with
// their charge in parentheses.

#include "iupac/parse/name_test_support.h"

namespace {

using name_test::ExpectRefused;
using name_test::ExpectStructures;

TEST(RoundTripFixesC, LocantBeforeAParentOfAlikeAtomsPlacesTheWholeGroup) {
  // Every atom of benzene or cyclohexane is alike, so the locant before
  // "BENZENESULFONYL" is the position of the whole group on the next parent.
  ExpectStructures({
      {"4-benzenesulfonylbenzoic acid", "OC(=O)c1ccc(cc1)S(=O)(=O)c1ccccc1"},
      {"3-benzenesulfonylbenzoic acid", "OC(=O)c1cccc(c1)S(=O)(=O)c1ccccc1"},
      {"2-benzenesulfonylethylsulfonylbenzene", "O=S(=O)(CCS(=O)(=O)c1ccccc1)c1ccccc1"},
      {"3-benzenesulfonyl-2-iodanyl-propanenitrile", "N#CC(I)CS(=O)(=O)c1ccccc1"},
      {"3-benzenesulfinyl-N-methylprop-2-enamide", "CNC(=O)C=CS(=O)c1ccccc1"},
      {"4-benzenesulfonylbutane-1-sulfonic acid", "OS(=O)(=O)CCCCS(=O)(=O)c1ccccc1"},
      {"4-cyclohexanecarbonylbenzoic acid", "OC(=O)c1ccc(cc1)C(=O)C1CCCCC1"},
      {"1-benzenesulfonyl-4-methylpiperazine", "CN1CCN(CC1)S(=O)(=O)c1ccccc1"},
      // A parent whose atoms differ still takes the locant for its own group.
      {"2-naphthalenylbenzene", "c1ccc(cc1)c1ccc2ccccc2c1"},
      {"1-naphthalenesulfonyl chloride", "ClS(=O)(=O)c1cccc2ccccc12"},
      {"2-pyridinecarbonyl chloride", "ClC(=O)c1ccccn1"},
      // Prefixes on the ring take their locants as before.
      {"4-methylbenzenesulfonyl chloride", "Cc1ccc(cc1)S(Cl)(=O)=O"},
      {"4-(benzenesulfonyl)benzoic acid", "OC(=O)c1ccc(cc1)S(=O)(=O)c1ccccc1"},
  });
}

}  // namespace
