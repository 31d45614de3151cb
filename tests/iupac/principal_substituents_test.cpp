// Substituents of principal groups and ester words: element locants of the
// two schemes (plain N and N' or numbered N locants), the nitrogen that
// carries them for each group family, the ester atom and its locant by
// ester kind, and the placement of the ester words by style flags 5 and 10.

#include "iupac/principal_substituents.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "group_support.h"
#include "iupac/name_structure.h"
#include "iupac/style_preset.h"
#include "naming_presets.h"

namespace {

using iupac_test::NameOf;

struct NameCase {
  const char* smiles;
  const char* preset;
  const char* name;
};

TEST(PrincipalSubstituentsTest, NitrogenPrefixes) {
  const NameCase cases[] = {
      // One amine group: plain N.
      {"CCNC", "default", "N-methylethanamine"},
      {"CCNC", "casindex", "ethanamine, N-methyl-"},
      {"CCN(C)C", "iupac", "N,N-dimethylethanamine"},
      // Groups at both chain ends: N and N' (scheme A).
      {"CNCCNC", "default", "N,N'-dimethylethane-1,2-diamine"},
      {"CNC(=O)CCC(=O)NC", "default", "N,N'-dimethylbutanediamide"},
      // Other multi-group chains: numbered N locants.
      {"CNCC(NC)C", "default", "N1,N2-dimethylpropane-1,2-diamine"},
      {"CNCC(NC)CNC", "default", "N1,N2,N3-trimethylpropane-1,2,3-triamine"},
      // Amides, imines, amidines, hydrazides.
      {"CCCC(=O)NC", "default", "N-methylbutanamide"},
      {"CCC(=O)N(C)C", "default", "N,N-dimethylpropanamide"},
      {"CCC=NC", "default", "N-methylpropan-1-imine"},
      {"CCC(=NC)NC", "systematic", "N,N'-dimethylpropanimidamide"},
      {"CCC(=NC)OC", "default", "methyl N-methylpropanimidate"},
      // Hydrazides (scheme B): the nitrogen on the carbonyl is N, the next
      // N'; at both chain ends every locant is numbered.
      {"CCC(=O)N(C)N", "default", "N-methylpropanehydrazide"},
      {"CCCC(=O)NN(C)C", "default", "N',N'-dimethylbutanehydrazide"},
      {"CNNC(=O)CCC(=O)NNC", "default", "N1',N4'-dimethylbutanedihydrazide"},
      // Groups on inner chain atoms are numbered by the trimmed chain.
      {"CNC(=O)CC(C(=O)NC)CC(=O)N", "default", "N1,N2-dimethylpropane-1,2,3-tricarboxamide"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;

  // Style flag 3 (without the functional-class amines of flag 8): two
  // groups get N and N' by locant order.
  const ZQIUPAC::StylePreset flag3 = ZQIUPAC::MakeStylePreset({3});
  EXPECT_EQ(NameOf("CNCC(NC)C", flag3), "N,N'-dimethylpropane-1,2-diamine");
}

TEST(PrincipalSubstituentsTest, GroupDoubleBondStereo) {
  const NameCase cases[] = {
      {"CC/C=N/O", "default", "(1E)-propanal oxime"},
      {"CC/C=N\\O", "default", "(1Z)-propanal oxime"},
      {"CC/C(=N/C)OC", "default", "methyl (1Z)-N-methylpropanimidate"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
  // Without style flag 6 no descriptor is cited.
  EXPECT_EQ(NameOf("CC/C=N/O", ZQIUPAC::MakeStylePreset({1})), "propanal oxime");
}

TEST(PrincipalSubstituentsTest, EsterWords) {
  const NameCase cases[] = {
      {"CCCC(=O)OC", "default", "methyl butanoate"},
      {"CCCC(=O)OC", "cas", "butanoic acid methyl ester"},
      {"CCCC(=O)OC", "casindex", "butanoic acid, methyl ester"},
      {"CCC(Cl)C(=O)OC", "casindex", "butanoic acid, 2-chloro-, methyl ester"},
      {"CCC(Cl)C(=O)OC", "cas", "2-chlorobutanoic acid methyl ester"},
      {"CC(=O)OCC", "default", "ethyl acetate"},
      {"CC(=O)OCC", "systematic", "ethyl ethanoate"},
      {"CC(=O)OCC", "cas", "acetic acid ethyl ester"},
      {"CCOC(=O)C(=O)OCC", "traditional", "oxalic acid diethyl ester"},
      // Two equal alkyl groups lose their locants; different ones keep them.
      {"COC(=O)CCC(=O)OC", "default", "dimethyl butanedioate"},
      {"COC(=O)CC(C(=O)OC)CC(=O)OC", "default", "trimethyl propane-1,2,3-tricarboxylate"},
      {"COC(=O)C(C(=O)OC)C(=O)OC", "default", "trimethyl methanetricarboxylate"},
      // A thioester keeps its element locant with a single alkyl group.
      {"CCCC(=O)SC", "default", "S-methyl butanethioate"},
      {"CCCC(=S)OC", "default", "O-methyl butanethioate"},
      {"CCCC(=O)[Se]C", "default", "Se-methyl butaneselenoate"},
      {"CCCC(=O)SC", "cas", "butanethioic acid S-methyl ester"},
      {"CCCC(=O)OOC", "default", "methyl butaneperoxoate"},
      {"CCCS(=O)(=O)OC", "default", "methyl propane-1-sulfonate"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(PrincipalSubstituentsTest, KindTables) {
  const int withPrefixes[] = {12, 21, 24, 25, 28, 97, 100, 128, 137, 140, 141, 144, 262, 266,
                              402, 416, 481, 489, 497, 505, 515, 518, 523, 527, 533, 537, 538,
                              560, 561};
  const int without[] = {0, 11, 22, 23, 26, 27, 29, 96, 101, 127, 138, 139, 142, 143, 145, 261,
                         267, 401, 417, 480, 482, 514, 516, 517, 524, 534, 536, 539, 559, 562};
  for (int kind : withPrefixes) EXPECT_TRUE(ZQIUPAC::HasGroupAtomPrefixes(kind)) << kind;
  for (int kind : without) EXPECT_FALSE(ZQIUPAC::HasGroupAtomPrefixes(kind)) << kind;

  bool drop = false;
  EXPECT_STREQ(ZQIUPAC::EsterWord(251, drop), " ester");
  EXPECT_TRUE(drop);
  EXPECT_STREQ(ZQIUPAC::EsterWord(253, drop), " ester");
  EXPECT_FALSE(drop);
  EXPECT_STREQ(ZQIUPAC::EsterWord(258, drop), " ester");
  EXPECT_FALSE(drop);
  EXPECT_STREQ(ZQIUPAC::EsterWord(259, drop), " ester");
  EXPECT_TRUE(drop);
  EXPECT_STREQ(ZQIUPAC::EsterWord(275, drop), " ester");
  EXPECT_EQ(ZQIUPAC::EsterWord(250, drop), nullptr);
  EXPECT_EQ(ZQIUPAC::EsterWord(276, drop), nullptr);
}

TEST(PrincipalSubstituentsTest, NeighbourFinders) {
  // C0 C1(=O2) N3 C4, and a ring nitrogen on C5 of the second part.
  iupac_test::PerceivedPart part = iupac_test::Perceive("CC(=O)NC.C1CCCN1");
  ROVeza::ZQAtomBase* carbonyl = part.Atom(1);
  EXPECT_EQ(ZQIUPAC::FirstChainNitrogen(carbonyl), part.Atom(3));
  EXPECT_EQ(ZQIUPAC::FirstChainNitrogen(part.Atom(0)), nullptr);
  // Ring nitrogens are not chain nitrogens.
  EXPECT_EQ(ZQIUPAC::FirstChainNitrogen(part.Atom(8)), nullptr);
  const int oxygenCode = part.Record(2).pass1Code;
  EXPECT_EQ(ZQIUPAC::FindNeighbourByCode(carbonyl, *part.context, oxygenCode), part.Atom(2));
  EXPECT_EQ(ZQIUPAC::FindNeighbourByCode(part.Atom(4), *part.context, oxygenCode), nullptr);
}

}  // namespace
