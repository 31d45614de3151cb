// One molecule, one ring name: fusion descriptors and the double-bond
// locants of von Baeyer names come from the structure alone. Each case is
// one molecule in several writings (atom orders, aromatic and Kekulé forms,
// written by an independent toolkit), which earlier gave two names by the
// order of the atoms or by where the double bonds were drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming_presets.h"

namespace {

using iupac_test::NameOf;

struct Writings {
  const char* name;
  std::vector<const char*> smiles;
};

void ExpectOneName(const std::vector<Writings>& cases) {
  for (const Writings& c : cases)
    for (const char* smiles : c.smiles) EXPECT_EQ(NameOf(smiles), c.name) << smiles;
}

// A base that reads alike both ways (1,3-benzodioxole, [1,5]benzodiazepine)
// takes the side with the lowest letter; a prefix with several numberings
// (naphthalene, isobenzofuran) the lowest locants, then cited lowest in the
// direction of the base's letters.
TEST(FusionInvariance, DescriptorsTakeLowestLettersThenLowestNumbers) {
  ExpectOneName({
      {"8-methoxy-6-nitro-naphtho[1,2-e][1,3]benzodioxole-5-carboxylic acid",
       {"C1=C2OCOC2=C2C(=C1C(=O)O)C(=CC1C(=CC=CC=12)OC)[N+](=O)[O-]",
        "[O-][N+](=O)c1c2c(cc3OCOc3c2c2cccc(c2c1)OC)C(O)=O",
        "c12cc([N+](=O)[O-])c3c(c2cccc1OC)c1c(OCO1)cc3C(=O)O",
        "C1(OC)C2C=C([N+](=O)[O-])C3C(=C4OCOC4=CC=3C(O)=O)C=2C=CC=1",
        "COc1c2c(ccc1)c1c3c(cc(C(O)=O)c1c(c2)[N+](=O)[O-])OCO3"}},
      {"naphtho[2,1-e][1,3]benzodioxole",
       {"C1=CC=C2C3=C(C=CC2=C1)C1=C(OCO1)C=C3", "C12=CC=CC=C1C=CC1C3OCOC=3C=CC=12",
        "c1ccc2c(c1)ccc1c2ccc2c1OCO2", "c12ccc3c(ccc4c3OCO4)c1cccc2"}},
      {"6-phenyl-6H-furo[3,4-e][1,3]benzodioxol-8-one",
       {"C1(C2C=CC=CC=2)C2=CC=C3C(=C2C(=O)O1)OCO3", "c12c(ccc3OCOc32)C(c2ccccc2)OC1=O",
        "c12c(ccc3C(c4ccccc4)OC(=O)c23)OCO1", "C1(C=CC=CC=1)C1OC(=O)C2=C3OCOC3=CC=C12"}},
      {"6H-furo[3,4-e][1,3]benzodioxol-8-one",
       {"O=C1c2c(ccc3c2OCO3)CO1", "C12C(=C3C(OCC3=CC=2)=O)OCO1", "c12c(OCO1)ccc1c2C(=O)OC1",
        "C1OC2=C3C(=CC=C2O1)COC3=O"}},
      {"6,11-dihydropyrido[2,3-b][1,5]benzodiazepin-5-one",
       {"c12c(cccc2)NC(c2c(nccc2)N1)=O", "c1c2Nc3c(cccn3)C(=O)Nc2ccc1",
        "C1=CC=C2C(=O)NC3=CC=CC=C3NC2=N1", "C1C=C2C(NC3C(NC2=NC=1)=CC=CC=3)=O",
        "n1cccc2C(Nc3ccccc3Nc12)=O"}},
      {"(5R,5aR,8aR,9S)-9-hydroxy-5-(3,4,5-trimethoxyphenyl)-5a,8,8a,9-tetrahydro-5H-"
       "isobenzofuro[5,6-f][1,3]benzodioxol-6-one",
       {"C1OC([C@H]2[C@H]1[C@@H](c1c(cc3c(c1)OCO3)[C@H]2c1cc(c(c(OC)c1)OC)OC)O)=O",
        "O(C1=C(OC)C=C([C@H]2[C@@H]3[C@@H]([C@H](O)C4C2=CC2=C(OCO2)C=4)COC3=O)C=C1OC)C",
        "C1(OC)C(=C(C=C([C@H]2[C@@H]3[C@@H]([C@@H](C4=CC5OCOC=5C=C24)O)COC3=O)C=1)OC)OC",
        "c1c2OCOc2cc2c1[C@H]([C@H]1COC([C@@H]1[C@@H]2c1cc(OC)c(OC)c(OC)c1)=O)O"}},
      // Named polycyclic bases that read alike both ways: quinoxaline, indene.
      {"9-bromo-6-methyl-indolo[2,3-b]quinoxaline",
       {"c1ccc2nc3n(C)c4ccc(Br)cc4c3nc2c1", "N1=C2C(=NC3C1=CC=CC=3)N(C)C1=CC=C(Br)C=C21",
        "c12c(ccc(Br)c1)n(C)c1nc3ccccc3nc21", "C12C(C3=NC4C(=CC=CC=4)N=C3N1C)=CC(=CC=2)Br"}},
      {"2,2,4a-trimethyl-1,2a,3,4,6,7-hexahydrocyclobuta[c]indene-5,8-dione",
       {"CC1(C)CC23C(=O)CCC(=O)C2(C)CCC13", "C1(C)(C)CC23C(CCC(=O)C2(CCC31)C)=O",
        "C12C(C)(C)CC13C(CCC(C3(C)CC2)=O)=O", "C1(=O)C23C(C(C)(C)C3)CCC2(C)C(=O)CC1"}},
      {"9b-methyl-4bH-indeno[2,1-a]indene-5,10-dione",
       {"CC12C(=O)c3ccccc3C1C(=O)c1ccccc12", "c1cccc2C(C3c4ccccc4C(=O)C3(C)c12)=O",
        "c12ccccc1C1C(c3c(cccc3)C1=O)(C2=O)C", "C1C=CC=C2C(=O)C3(C)C(C(C4C3=CC=CC=4)=O)C=12"}},
      // Two splits give bases alike in seniority (isoquinoline either way):
      // the lower letter decides.
      {"5,6,13,13a-tetrahydroisoquinolino[3,2-a]isoquinolin-8-one",
       {"O=C1c2ccccc2CC2N1CCc1ccccc12", "C1C=CC=C2CCN3C(CC4C(C3=O)=CC=CC=4)C2=1",
        "c1cccc2c1C(N1C(c3c(CC1)cccc3)C2)=O", "c1c2CC3N(CCc4c3cccc4)C(c2ccc1)=O",
        "C1=C2C(C3N(CC2)C(=O)C2=CC=CC=C2C3)=CC=C1"}},
  });
}

// A benzo prefix cites no locants, so they cannot choose between two bases
// alike in seniority: the one whose heteroatom locants, cited in prefix
// order, are lowest ([1,6,3], oxygen at 1) is the base in every atom order.
TEST(FusionInvariance, UncitedBenzoLocantsDoNotChooseTheBase) {
  ExpectOneName({
      {"6,7,8,9,9a,12-hexahydro-5aH-benzo[d][1,6,3]benzoxathiazocin-11-one",
       {"O=C1Nc2ccccc2SC2CCCCC2O1", "C1CCCC2C1Sc1ccccc1NC(O2)=O",
        "c1c2c(ccc1)NC(OC1C(CCCC1)S2)=O", "C1CC2OC(=O)Nc3c(cccc3)SC2CC1",
        "C1(OC2C(SC3=CC=CC=C3N1)CCCC2)=O"}},
  });
}

// The double bonds of a mancude ring in a von Baeyer name go where they get
// the lowest locants (1(13) before 1(17), 1,3,5 before 1(6),2,4), wherever
// the input drew them.
TEST(FusionInvariance, VonBaeyerDoubleBondsDoNotFollowTheKekuleForm) {
  ExpectOneName({
      {"(6E)-14-chloro-15,17-dihydroxy-3-oxabicyclo[11.4.0]heptadeca-1(13),6,14,16-tetraene-"
       "2,11-dione",
       {"O=C1CCC/C=C/CCOC(=O)c2c(O)cc(O)c(Cl)c2C1",
        "Clc1c2c(C(OCC/C=C/CCCC(C2)=O)=O)c(O)cc1O",
        "C1OC(=O)c2c(O)cc(c(c2CC(CCC/C=C/C1)=O)Cl)O",
        "C1C/C=C/CCCC(CC2C(C(O1)=O)=C(C=C(O)C=2Cl)O)=O",
        "C1/C=C/CCCC(CC2=C(Cl)C(O)=CC(=C2C(=O)OC1)O)=O",
        "C1(=CC(=C2C(CC(CCC/C=C/CCOC2=O)=O)=C1Cl)O)O"}},
      {"bicyclo[4.2.0]octa-1,3,5-triene",
       {"C1c2ccccc2C1", "c1ccc2CCc2c1", "C12CCC2=CC=CC=1", "C1C=C2CCC2=CC=1",
        "C1=C2CCC2=CC=C1"}},
  });
}

}  // namespace
