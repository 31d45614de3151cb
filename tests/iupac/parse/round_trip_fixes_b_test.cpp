// Names the namer prints that once read back as another compound: prefix
// groups that bonded through an earlier prefix's link atom or answered its
// locants, and the diazenyl group's locant.

#include "iupac/parse/name_test_support.h"

namespace {

using name_test::ExpectRefused;
using name_test::ExpectStructures;

TEST(RoundTripFixesB, PrefixGroupBondsThroughItsOwnAtom) {
  // The sulfonyl of mesyl and esyl is their link atom; the group named after
  // them (anilino, piperazino) must still bond through its own nitrogen.
  ExpectStructures({
      {"N-mesylanilino", "*N(c1ccccc1)S(C)(=O)=O"},
      {"2-(N-mesylanilino)acetamide", "NC(=O)CN(c1ccccc1)S(C)(=O)=O"},
      {"1-(N-esylanilino)propane", "CCCN(c1ccccc1)S(=O)(=O)CC"},
      {"2-(4-mesylpiperazino)benzonitrile", "N#Cc1ccccc1N1CCN(CC1)S(C)(=O)=O"},
      {"2-(5-chloro-N-mesyl-2-methyl-anilino)-N-methyl-acetamide", "CNC(=O)CN(c1cc(Cl)ccc1C)S(C)(=O)=O"},
      {"4-mesyl-1-phenyl-2-tosyl-butan-1-one", "CS(=O)(=O)CCC(C(=O)c1ccccc1)S(=O)(=O)c1ccc(C)cc1"},
      // Ring-built groups after ring-built groups keep working.
      {"1-[4-(2-pyridyl)piperazino]propane", "CCCN1CCN(CC1)c1ccccn1"},
      {"1-(N-tosylanilino)propane", "CCCN(c1ccccc1)S(=O)(=O)c1ccc(C)cc1"},
  });
}

TEST(RoundTripFixesB, DiazenylLocantBelongsToTheWholeGroup) {
  // Diazenyl takes its prefix on the far nitrogen; the locant before the
  // prefix places the whole phenyldiazenyl group.
  ExpectStructures({
      {"4-phenyldiazenylaniline", "Nc1ccc(cc1)N=Nc1ccccc1"},
      {"4-phenyldiazenylbenzenesulfonic acid", "OS(=O)(=O)c1ccc(cc1)N=Nc1ccccc1"},
      {"3-phenyldiazenylpyridine-2,6-diamine", "Nc1ccc(N=Nc2ccccc2)c(N)n1"},
      {"N-phenyldiazenylaniline", "c1ccccc1NN=Nc1ccccc1"},
      {"1-phenyldiazenylnaphthalen-2-ol", "Oc1ccc2ccccc2c1N=Nc1ccccc1"},
      {"2-phenyldiazenylnaphthalene", "c1ccc2cc(ccc2c1)N=Nc1ccccc1"},
      {"N-phenyl-2-phenyldiazenyl-2-(phenylhydrazinylidene)ethanamide",
       "O=C(Nc1ccccc1)C(=NNc1ccccc1)N=Nc1ccccc1"},
      // A locant on the prefix inside the group's brackets stays redundant.
      {"4-(2-phenyldiazenyl)phenol", "Oc1ccc(cc1)N=Nc1ccccc1"},
      {"4-[(4-methylphenyl)diazenyl]phenol", "Oc1ccc(cc1)N=Nc1ccc(C)cc1"},
  });
}

TEST(RoundTripFixesB, RingGroupsStillRefuseLocantsTheyLack) {
  // Anilino has no position 7: the locant is not passed on to the parent.
  ExpectRefused({"1-(7-chloroanilino)propane"});
}

}  // namespace
