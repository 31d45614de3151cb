// Names that the naming side prints and that once read back as another
// compound: each case is the printed name and the structure it denotes.

#include <gtest/gtest.h>

#include "iupac/parse/name_test_support.h"

namespace {

using name_test::ExpectStructures;

// An ester word after a multiplied acid suffix puts one ester group on each
// acid group, whatever builds the acid groups and however the alkyl words
// are multiplied.
TEST(RoundTripFixesA, MultipliedAcidGroupsEachTakeOneEsterGroup) {
  ExpectStructures({
      {"benzene-1,4-dicarboxylic acid dimethyl ester", "COC(=O)c1ccc(C(=O)OC)cc1"},
      {"benzene-1,2-dicarboxylic acid bis(2-methoxyethyl) ester", "COCCOC(=O)c1ccccc1C(=O)OCCOC"},
      {"bicyclo[2.2.2]octane-2,3-dicarboxylic acid diethyl ester", "CCOC(=O)C1C2CCC(CC2)C1C(=O)OCC"},
      {"benzene-1,2-dicarboperoxoic acid dibutyl ester", "CCCCOOC(=O)c1ccccc1C(=O)OOCCCC"},
      {"3-phenyloxirane-2,2-dicarboximidic acid dimethyl ester", "COC(=N)C1(C(=N)OC)OC1c1ccccc1"},
      {"piperazine-1,4-dicarboximidothioic acid dimethyl ester", "CSC(=N)N1CCN(C(=N)SC)CC1"},
      {"propane-1,2,3-tricarboxylic acid triethyl ester", "CCOC(=O)CC(CC(=O)OCC)C(=O)OCC"},
      {"2-phenylpropane-1,1,3-tricarboxylic acid triethyl ester", "CCOC(=O)CC(c1ccccc1)C(C(=O)OCC)C(=O)OCC"},
      {"benzene-1,2,4,5-tetracarboxylic acid tetramethyl ester",
       "COC(=O)c1cc(C(=O)OC)c(C(=O)OC)cc1C(=O)OC"},
      // Multiplied simple prefixes ("DICETYL", "TRIISOAMYL").
      {"malonic acid dicetyl ester", "CCCCCCCCCCCCCCCCOC(=O)CC(=O)OCCCCCCCCCCCCCCCC"},
      {"2,3-dihydroxysuccinic acid diisoamyl ester", "CC(C)CCOC(=O)C(O)C(O)C(=O)OCCC(C)C"},
      {"propane-1,2,3-tricarboxylic acid triisoamyl ester",
       "CC(C)CCOC(=O)CC(CC(=O)OCCC(C)C)C(=O)OCCC(C)C"},
      // One acid group keeps the single ester.
      {"benzenecarboxylic acid ethyl ester", "CCOC(=O)c1ccccc1"},
      {"malonic acid diethyl ester", "CCOC(=O)CC(=O)OCC"},
  });
}

// A retained acyl stem numbered from its ring nitrogen keeps locant 1 on the
// nitrogen; the acyl carbon still joins the group.
TEST(RoundTripFixesA, RingAcylStemKeepsLocantOneOnTheRingNitrogen) {
  ExpectStructures({
      {"1-benzoylisonipecotoyl chloride", "O=C(Cl)C1CCN(CC1)C(=O)c1ccccc1"},
      {"2-[(1-benzoylisonipecotoyl)amino]acetic acid ethyl ester", "CCOC(=O)CNC(=O)C1CCN(CC1)C(=O)c1ccccc1"},
      {"4-[(1-methylnipecotoyl)amino]benzoic acid", "CN1CCCC(C1)C(=O)Nc1ccc(cc1)C(=O)O"},
      {"1-(1-acetylnipecotoyl)nipecotic acid", "CC(=O)N1CCCC(C1)C(=O)N1CCCC(C1)C(=O)O"},
      {"isonipecotoyl chloride", "O=C(Cl)C1CCNCC1"},
      {"acetyl chloride", "CC(Cl)=O"},
  });
}

// An acid whose name leaves open which chalcogen is double-bonded takes an
// S-ester group on the sulfur and keeps C=O; without the ester it stays as
// built.
TEST(RoundTripFixesA, SEstersOfThioAcidsKeepTheCarbonylOxygen) {
  ExpectStructures({
      {"thioacetic acid S-methyl ester", "CSC(C)=O"},
      {"thiobenzoic acid S-(benzoylthio) ester", "O=C(SSC(=O)c1ccccc1)c1ccccc1"},
      {"N-phenylthiocarbamic acid S-cyclohexyl ester", "O=C(Nc1ccccc1)SC1CCCCC1"},
      {"S-methyl benzenecarbothioate", "CSC(=O)c1ccccc1"},
      {"S-benzoylsulfanyl benzenecarbothioate", "O=C(SSC(=O)c1ccccc1)c1ccccc1"},
      {"S-methyl cyclohexanecarbothioate", "CSC(=O)C1CCCCC1"},
      {"thiobenzoic acid", "OC(=S)c1ccccc1"},
      {"benzenecarbothioate", "[O-]C(=S)c1ccccc1"},
      {"S-methyl ethanethioate", "CSC(C)=O"},
  });
}

// "PIPERONYL" and "HOMOPIPERONYL" name the benzodioxolylmethyl and -ethyl
// groups: their amine and amino forms carry no carbonyl oxygen.
TEST(RoundTripFixesA, PiperonylAmineIsNoAmide) {
  ExpectStructures({
      {"piperonylamine", "NCc1ccc2OCOc2c1"},
      {"N-methylpiperonylamine", "CNCc1ccc2OCOc2c1"},
      {"homopiperonylamine", "NCCc1ccc2OCOc2c1"},
      {"2-(piperonylamino)ethanol", "OCCNCc1ccc2OCOc2c1"},
      {"N-piperonylacetamide", "CC(=O)NCc1ccc2OCOc2c1"},
      {"piperonyl chloride", "ClCc1ccc2OCOc2c1"},
  });
}

}  // namespace
