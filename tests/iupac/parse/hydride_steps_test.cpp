// Element hydride parents and lambda names through the whole parser.
// Expected structures are SMILES written by hand.

#include <gtest/gtest.h>

#include <string>

#include "chem/model/graph_handles.h"
#include "iupac/parse/name_parser.h"
#include "name_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using name_test::ExpectRefused;
using name_test::ExpectStructures;

TEST(ElementHydrides, ChainsAndEndings) {
  ExpectStructures({
      {"DISILANE", "[SiH3][SiH3]"},
      {"TRISILANE", "[SiH3][SiH2][SiH3]"},
      {"TRISILANYL", "*[SiH2][SiH2][SiH3]"},
      // A chalcogen chain bonds the waiting methyl straight to its last atom.
      {"METHYLDISULFANYL", "CSS*"},
      {"DISULFANE", "SS"},
  });
}

TEST(ElementHydrides, PendingPrefixesPreferTheLastAtom) {
  // The first silicon is kept for the substituent bond, so the methyl goes
  // to the preferred third atom.
  ExpectStructures({{"METHYLTRISILANYL", "*[SiH2][SiH2][SiH2]C"}});
}

TEST(ElementHydrides, LocantBeforeTheEndingIsRefused) {
  // No locant is read between the stem and its ending: the "-" is refused.
  ROVeza::ZQGraphMol mol;
  MessageCapture capture;
  EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, "TRISILAN-1-YL"));
  const std::string messages = capture.Take();
  const std::size_t caret = messages.rfind('^');
  ASSERT_NE(caret, std::string::npos);
  EXPECT_EQ(caret - messages.rfind("Warning: ", caret) - 9, std::string("TRISILAN").size());
}

TEST(LambdaHydrides, EveryWrittenFormOfTheValue) {
  ExpectStructures({
      {"$L^{5}-PHOSPHANE", "[PH5]"},
      {"$L*5*-PHOSPHANE", "[PH5]"},
      {"$L~5~-PHOSPHANE", "[PH5]"},
      {"$L^5-PHOSPHANE", "[PH5]"},
      {"$L5-PHOSPHANE", "[PH5]"},
      {"$L4-SULFANE", "[SH4]"},
      {"$L5-PHOSPHANYL", "*[PH4]"},
      // The driver goes on after the lambda word.
      {"$L5-PHOSPHANYLMETHANE", "C[PH4]"},
  });
  ExpectRefused({"$L0-PHOSPHANE", "$L12-PHOSPHANE", "$L5PHOSPHANE", "$L^{5-PHOSPHANE", "$L5-METHANE"});
}

}  // namespace
