// The driver's parent, class and ion words: functional-class names, salts
// and ions, element hydrides, amines, organometallics, ketone oximes and
// positional benzene derivatives, through ParseNameToStructure. Expected
// structures are SMILES written by hand.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chem/model/graph_handles.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_driver_rows.h"
#include "iupac/parse/token_table.h"
#include "system/interface/message_capture.h"
#include "name_test_support.h"

namespace {

using name_test::ExpectRefused;
using name_test::ExpectStructures;
using ZQIUPAC::DriverRow;
using ZQIUPAC::DriverRowOf;
using ZQIUPAC::NameParser;
namespace Tok = ZQIUPAC::Tok;

TEST(ParentWords, ClassTable) {
  // Codes in order, each row's word a form of its code (the generator checks
  // the forms), and the classes the driver dispatches on.
  for (std::size_t i = 1; i < ZQIUPAC::kDriverWordRowCount; ++i)
    EXPECT_LT(ZQIUPAC::kDriverWordRows[i - 1].code, ZQIUPAC::kDriverWordRows[i].code);
  EXPECT_EQ(ZQIUPAC::kDriverWordRowCount, 1116u);
  EXPECT_EQ(DriverRowOf(Tok::ACETYLENE), DriverRow::kTrivialParent);
  EXPECT_EQ(DriverRowOf(Tok::ACETONE), DriverRow::kKetoneParent);
  EXPECT_EQ(DriverRowOf(Tok::SULFURIC), DriverRow::kEsterAcid);
  EXPECT_EQ(DriverRowOf(Tok::CITRIC), DriverRow::kAcidWord);
  EXPECT_EQ(DriverRowOf(Tok::SILAN), DriverRow::kHydrideStem);
  EXPECT_EQ(DriverRowOf(Tok::ESTER), DriverRow::kCloser);
  EXPECT_EQ(DriverRowOf(Tok::THIOXIME), DriverRow::kCloser);
  EXPECT_EQ(DriverRowOf(Tok::ZINC), DriverRow::kMetal);
  // What is left without a class among the codes 6-2632: the suffix words,
  // punctuation, primes and the like, 834 codes once the driver's own ring
  // parents "ANTHRA" and "NAPHTH" have their rows.
  std::size_t classless = 0;
  for (int code = Tok::HYPHEN; code <= 2632; ++code)
    if (DriverRowOf(static_cast<ZQIUPAC::TokenCode>(code)) == DriverRow::kNone) ++classless;
  const std::size_t ringParentsWithoutRow =
      (DriverRowOf(Tok::ANTHRA) == DriverRow::kNone ? 1 : 0) + (DriverRowOf(Tok::NAPHTH) == DriverRow::kNone ? 1 : 0);
  EXPECT_EQ(classless, 834u + ringParentsWithoutRow);
}

TEST(ParentWords, FunctionalClassNames) {
  ExpectStructures({
      {"DIETHYL ETHER", "CCOCC"},
      {"ETHYL ETHER", "CCOCC"},
      {"ETHYL METHYL ETHER", "CCOC"},
      {"DIETHYL PEROXIDE", "CCOOCC"},
      {"ETHYL PEROXIDE", "CCOOCC"},
      {"ETHYL METHYL KETONE", "CCC(C)=O"},
      {"DIMETHYL SULFIDE", "CSC"},
      {"DIMETHYL SULFOXIDE", "CS(C)=O"},
      {"METHYL ALCOHOL", "CO"},
      {"ETHYL MERCAPTAN", "CCS"},
  });
  // "ETHER" needs one or two substituents before it, in the outermost
  // scope.
  ExpectRefused({"(ETHYL ETHER)", "TRIMETHYL ETHER"});
}

TEST(ParentWords, EstersThroughTheEsterScope) {
  ExpectStructures({
      {"ETHANOIC ACID ETHYL ESTER", "CCOC(C)=O"},
      {"BUTANEDIOIC ACID DIETHYL ESTER", "CCOC(=O)CCC(=O)OCC"},
      // A second "ESTER" reopens the scope for the second acid group.
      {"BUTANEDIOIC ACID ETHYL ESTER METHYL ESTER", "CCOC(=O)CCC(=O)OC"},
      {"BUTANEDIOIC ACID METHYL ESTER", "COC(=O)CCC(=O)O"},
      // The ester group's own prefixes go on it.
      {"ETHANOIC ACID 2-CHLOROETHYL ESTER", "CC(=O)OCCCl"},
      {"CYCLOHEXANECARBOXYLIC ACID METHYL ESTER", "COC(=O)C1CCCCC1"},
      {"SULFURIC ACID", "OS(O)(=O)=O"},
      {"SULFURIC ACID DIETHYL ESTER", "CCOS(=O)(=O)OCC"},
      {"METHYL TOSYLATE", "COS(=O)(=O)c1ccc(C)cc1"},
  });
  // "ESTER" closes only the scope it opened.
  ExpectRefused({"DIETHYL ESTER", "ACETONE ESTER"});
}

TEST(ParentWords, SaltsAndIons) {
  ExpectStructures({
      {"SODIUM CHLORIDE", "[Na+].[Cl-]"},
      {"SODIUM", "[Na]"},
      {"SODIUM ETHANOATE", "[Na+].CC(=O)[O-]"},
      {"CALCIUM DICHLORIDE", "[Ca+2].[Cl-].[Cl-]"},
      {"HYDROGEN CHLORIDE", "Cl"},
      {"AMMONIUM CHLORIDE", "[NH4+].[Cl-]"},
      {"TETRAMETHYLAMMONIUM", "C[N+](C)(C)C"},
      {"SODIUM TOSYLATE", "[Na+].Cc1ccc(S([O-])(=O)=O)cc1"},
      {"FERRIC CHLORIDE", "[Fe+3].[Cl-]"},
      {"IRON(III)", "[Fe+3]"},
      {"URANIUM-235", "[235U]"},
      {"SODIUM;SODIUM", "[Na].[Na]"},
      {"DISODIUM", "[Na].[Na]"},
  });
  // Hydrogen records neutralise anionic oxygens of the anion after them.
  ExpectStructures({
      {"SODIUM DIHYDROGEN PHOSPHATE", "[Na+].OP(O)(=O)[O-]"},
      {"DISODIUM HYDROGEN PHOSPHATE", "[Na+].[Na+].OP([O-])(=O)[O-]"},
      {"CUPRIC SULFATE", "[Cu+2].[O-]S([O-])(=O)=O"},
      {"SODIUM CHLORIDE HYDRATE", "[Na+].[Cl-].O"},
      {"SODIUM SULFIDE", "[Na+].[S-2]"},
  });
  // A metal after prefixes is an organometallic parent; an onium word
  // takes the substituents before it.
  ExpectStructures({
      {"DIETHYLZINC", "CC[Zn]CC"},
      {"TETRAETHYLLEAD", "CC[Pb](CC)(CC)CC"},
      {"TRIMETHYLAMINE OXIDE", "C[N+](C)(C)[O-]"},
      {"DIMETHYLAMMONIUMYLMETHANE", "C[NH+](C)C"},
  });
  // A metal word takes a blank, the end, a separator or a charge in
  // parentheses after it.
  ExpectRefused({"SODIUM-", "COPPER(II)-SULFATE"});
}

TEST(ParentWords, AnionAfterASubstituent) {
  // One substituent bonded by two bonds takes two copies of the anion;
  // the written multiplier counts them.
  ExpectStructures({
      {"ETHYLIDENE CHLORIDE", "CC(Cl)Cl"},
      {"ETHYLIDENE DICHLORIDE", "CC(Cl)Cl"},
      {"ETHYL CHLORIDE", "CCCl"},
  });
  // Separate ions would leave the substituent unbonded: refused.
  ExpectRefused({"ETHYL DICHLORIDE", "ETHYL DIHYDROCHLORIDE"});
}

TEST(ParentWords, AminesAndHydrides) {
  ExpectStructures({
      {"TRIETHYLAMINE", "CCN(CC)CC"},
      {"SILANE", "[SiH4]"},
      {"TRIMETHYLSILANE", "C[SiH](C)C"},
      {"DISILANE", "[SiH3][SiH3]"},
      {"PHOSPHINE", "P"},
      {"TRIPHENYLPHOSPHINE", "c1ccc(P(c2ccccc2)c2ccccc2)cc1"},
      {"BENZENAMINE", "Nc1ccccc1"},
  });
}

TEST(ParentWords, KetoneParentsAndOximes) {
  ExpectStructures({
      {"ACETONE OXIME", "CC(C)=NO"},
      {"ACETONE HYDRAZONE", "CC(C)=NN"},
      {"ACETONE THIOOXIME", "CC(C)=NS"},
      {"DIETHYL KETONE OXIME", "CCC(CC)=NO"},
  });
}

TEST(ParentWords, PositionalBenzeneDerivatives) {
  ExpectStructures({
      {"4-CRESOL", "Cc1ccc(O)cc1"},
      {"1,4-CRESOL", "Cc1ccc(O)cc1"},
      {"2-CRESOL", "Cc1ccccc1O"},
  });
  ExpectRefused({"5-CRESOL", "1,5-CRESOL"});
  // A word run on after the derivative fails without a second caret line.
  ROVeza::ZQGraphMol mol;
  MessageCapture capture;
  EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, "4-CRESOL-"));
  EXPECT_EQ(capture.Take().find('^'), std::string::npos);
}

TEST(ParentWords, StatesOfTheRowsAreChecked) {
  // A trivial parent inside a bracket, a class word without substituents,
  // a positional word without a locant, an anion in a locant state.
  ExpectRefused({"(UREA)", "KETONE", "CRESOL", "2-CHLORIDE"});
}

TEST(ParentWords, AcidStemRows) {
  ExpectStructures({
      {"ACETIC ACID ETHYL ESTER", "CCOC(C)=O"},
      {"BENZOIC ACID", "OC(=O)c1ccccc1"},
      {"MALONIC ACID DIETHYL ESTER", "CCOC(=O)CC(=O)OCC"},
      {"SUCCINIC ANHYDRIDE", "O=C1CCC(=O)O1"},
  });
}

TEST(ParentWords, PrefixedAcidStems) {
  // The suffix after a prefixed stem must be one its prefix allows.
  ExpectRefused({"IMIDOBUTYRONE", "THIOBUTYRONE", "HYDRAZONOBUTYRONE"});
  ExpectStructures({
      {"PEROXYACETIC ACID", "CC(=O)OO"},
      {"PEROXYACETIC ACID ETHYL ESTER", "CCOOC(C)=O"},
      {"THIOACETIC S-ACID", "CC(=O)S"},
      {"THIOACETIC O-ACID", "CC(=S)O"},
      {"THIOACETALDEHYDE", "CC=S"},
      {"THIOACETIC ACID AMIDE", "CC(N)=S"},
  });
}

}  // namespace
