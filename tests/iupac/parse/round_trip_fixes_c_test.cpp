// Names the namer prints that once read back as another compound or were
// refused: a locant before a parent whose atoms are all alike, the nitrile
// oxide of a trivial nitrile, a prefix at locant 1 of an imidate anion, and
// metal cations with their charge in parentheses; and the names of mixtures
// with a neutral part set apart or an ion named from its structure between
// the counter-ions, ring atoms with their lambda and iminium prefixes with
// their configuration read back.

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

TEST(RoundTripFixesC, NitrileOxideOfATrivialNitrileIsOnItsNitrogen) {
  // The parser draws a nitrile oxide with a neutral N=O, as for
  // "CARBONITRILE OXIDE"; the oxygen belongs on the nitrogen, not on the
  // nitrile carbon.
  ExpectStructures({
      {"propionitrile oxide", "CCC#N=O"},
      {"3-hydroxypropionitrile oxide", "OCCC#N=O"},
      {"2-furonitrile oxide", "O=N#Cc1ccco1"},
      {"3-furonitrile oxide", "O=N#Cc1ccoc1"},
      {"propanenitrile oxide", "CCC#N=O"},
      {"3-chloropropionitrile", "ClCCC#N"},
  });
}

TEST(RoundTripFixesC, PrefixAtLocantOneOfAnImidateAnionStaysOnItsCarbon) {
  // The anion oxygen takes the carbon's slot; a prefix at locant 1 that a
  // hyphen committed before the next prefix still goes to the carbon.
  ExpectStructures({
      {"1-benzoxy-N-methylformimidate", "CN=C([O-])OCc1ccccc1"},
      {"1-methoxy-N-phenylformimidate", "COC(=Nc1ccccc1)[O-]"},
      {"N-phenyl-1-methoxyformimidate", "COC(=Nc1ccccc1)[O-]"},
      {"1-benzoxy-N-(dimethylsulfonio)formimidate", "C[S+](C)N=C([O-])OCc1ccccc1"},
      {"1-methoxyformimidate", "COC(=N)[O-]"},
      // The ester group of a separate word still goes to the oxygen.
      {"methyl N-phenylformimidate", "COC=Nc1ccccc1"},
  });
}

TEST(RoundTripFixesC, MetalWithItsChargeInParenthesesIsTheCation) {
  ExpectStructures({
      {"copper(II) sulfate", "[Cu+2].[O-]S([O-])(=O)=O"},
      {"copper(1+) chloride", "[Cu+].[Cl-]"},
      {"zinc(2+) dichloride", "[Zn+2].[Cl-].[Cl-]"},
      {"disodium(1+) sulfate", "[Na+].[Na+].[O-]S([O-])(=O)=O"},
      {"copper(II)", "[Cu+2]"},
      {"copper(II) sulfate; water", "[Cu+2].[O-]S([O-])(=O)=O.O"},
      // Without a charge the word keeps its own cation and neutral forms.
      {"copper sulfate", "[Cu+2].[O-]S([O-])(=O)=O"},
      {"copper", "[Cu]"},
  });
  ExpectRefused({"copper(IX) sulfate", "copper(II sulfate", "copper(II)sulfate"});
}

TEST(RoundTripFixesC, NamesThatNoLongerReadAsAnotherCompound) {
  ExpectStructures({
      {"acetic acid; sodium chloride", "CC(=O)O.[Na+].[Cl-]"},
      {"ethanol; silver perchlorate", "CCO.[Ag+].[O-]Cl(=O)(=O)=O"},
      {"acetic acid; ethanol; sodium chloride hydrate", "CC(=O)O.CCO.O.[Na+].[Cl-]"},
      {"3-pyrrol-1-id-2-ylpropanoic acid; ferric dichloride",
       "[Fe+3].[Cl-].[Cl-].OC(=O)CCc1ccc[n-]1"},
      // An ion named from its structure stands between the counter-ions.
      {"ferric 3-pyrrol-1-id-2-ylpropanoic acid dichloride",
       "[Fe+3].[Cl-].[Cl-].OC(=O)CCc1ccc[n-]1"},
      {"ferric oxalate chloride", "[Fe+3].[Cl-].[O-]C(=O)C(=O)[O-]"},
      {"acetic acid; ferric oxalate chloride", "CC(=O)O.[Fe+3].[Cl-].[O-]C(=O)C(=O)[O-]"},
      {"1-methyl-1$l^{4}-thiacyclopentene", "CS1=CCCC1"},
      {"1-methyl-1lambda*4*-thiacyclopentene", "CS1=CCCC1"},
      {"1-methyl-1$l^{4}-selenacyclopenta-1,3-diene", "C[Se]1=CC=CC1"},
      {"8-methyl-8$l^{4}-thiabicyclo[4.3.0]nona-1,3,5,7-tetraene", "CS1=Cc2ccccc2C1"},
      {"1-oxacyclotridec-3-ene", "C1=CCOCCCCCCCCC1"},
      {"4-[(E)-ethylideneammonio]butyl-trimethyl-ammonium", "C/C=[NH+]/CCCC[N+](C)(C)C"},
      {"4-[(Z)-ethylideneammonio]butyl-trimethyl-ammonium", "C/C=[NH+]\\CCCC[N+](C)(C)C"},
  });
}

}  // namespace
