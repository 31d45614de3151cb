// What the parser checks once a name's structure is whole: no atom with more
// bonds than its element takes at its charge, stereodescriptors only on
// stereocentres (one without a locant on the one stereocentre there is), and
// the customary indicated hydrogens of a ring parent whose name gives none.

#include "iupac/parse/name_test_support.h"

namespace {

using name_test::ExpectStructures;

// Each name is refused with the message of the check that failed.
void ExpectRefusedWith(const std::vector<const char*>& names, const std::string& message) {
  for (const char* name : names) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, name)) << name;
    EXPECT_NE(capture.Take().find(message), std::string::npos) << name;
  }
}

TEST(StructureChecks, AnAtomWithMoreBondsThanItsElementTakesRefusesTheName) {
  ExpectRefusedWith(
      {
          "2-methylpropane-2,2-diol",      // a carbon with five bonds
          "1,1,1-trichloroacetonitrile",   // six: three chlorines on the nitrile carbon
          "2,2-dichloropropan-2-ol",       // five
          "2-methylbutane-2,2-diamine",
          "1,1-dichloroethene-1-carbonitrile",
      },
      "Too many bonds at C atom");
}

TEST(StructureChecks, HypervalentAndChargedAtomsWithinTheirValencesAreKept) {
  ExpectStructures({
      {"(methylsulfonyl)methane", "CS(C)(=O)=O"},
      {"dimethyl sulfoxide", "CS(C)=O"},
      {"sulfuric acid", "OS(O)(=O)=O"},
      {"phosphoric acid", "OP(O)(O)=O"},
      {"triphenylphosphane oxide", "O=P(c1ccccc1)(c1ccccc1)c1ccccc1"},
      {"pentachloro-lambda5-phosphane", "ClP(Cl)(Cl)(Cl)Cl"},
      {"hexafluoro-lambda6-sulfane", "FS(F)(F)(F)(F)F"},
      {"trifluoro-lambda3-iodane", "FI(F)F"},
      {"nitrobenzene", "O=N(=O)c1ccccc1"},  // drawn with two N=O bonds
      {"tetramethylammonium", "C[N+](C)(C)C"},
      {"propionitrile oxide", "CCC#N=O"},
      {"sodium acetate", "CC(=O)[O-].[Na+]"},
  });
}

TEST(StructureChecks, ADescriptorWithoutALocantNamesTheOneStereocentre) {
  ExpectStructures({
      {"(R)-2-hydroxypropanoic acid", "C[C@@H](O)C(=O)O"},
      {"(S)-2-hydroxypropanoic acid", "C[C@H](O)C(=O)O"},
      {"(S)-1-phenylpropan-2-amine", "C[C@H](N)Cc1ccccc1"},
      {"(R)-2-ethoxybutane", "CC[C@@H](C)OCC"},
      {"(S)-2-amino-3-(4-nitrophenyl)propanoic acid", "N[C@@H](Cc1ccc(cc1)N(=O)=O)C(=O)O"},
      // The carboxyl carbons are no stereocentres: the mark goes on C2.
      {"(R)-2-hydroxybutanedioic acid", "O[C@H](CC(=O)O)C(=O)O"},
      // The one stereocentre of the part the descriptor is given for: the
      // ammonium nitrogen, though a substituent has another.
      {"(R)-ethyl-methyl-[(1R)-1-methylpropyl]-propyl-ammonium", "CCC[N@@+](C)(CC)[C@H](C)CC"},
      {"(R)-[(2R)-butan-2-yl]-ethyl-methyl-propylazanium", "CCC[N@@+](C)(CC)[C@H](C)CC"},
      {"(S)-ethyl-(2-hydroxyethyl)-methyl-propyl-ammonium", "CC[N@+](C)(CCO)CCC"},
      // With a locant the descriptor stays where the locant puts it.
      {"(2R)-2-hydroxypropanoic acid", "C[C@@H](O)C(=O)O"},
      {"(2R,3S)-3-chlorobutan-2-ol", "C[C@@H](O)[C@H](C)Cl"},
  });
}

TEST(StructureChecks, ADescriptorForNoStereocentreRefusesTheName) {
  ExpectRefusedWith(
      {
          "(R)-propan-2-ol",             // no stereocentre
          "(R)-3-chlorobutan-2-ol",      // two
          "(R)-butanedioic acid",
      },
      "Stereodescriptor without a locant where");
  ExpectRefusedWith({"(1R)-2-hydroxypropanoic acid", "(2S)-but-2-ene"}, "no stereocentre");
}

TEST(StructureChecks, RingParentsTakeTheirCustomaryIndicatedHydrogens) {
  // 21H,23H: the hydrogens on two opposite nitrogens. The parser's
  // aromaticity model leaves the two pyrrolenine rings drawn with their
  // double bonds; the standard InChI of this SMILES is that of
  // c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3.
  const char* porphyrin = "c1cc2cc3nc(cc4ccc([nH]4)cc5nc(cc1[nH]2)C=C5)C=C3";
  ExpectStructures({
      {"porphyrin", porphyrin},
      {"porphine", porphyrin},
      {"21H,23H-porphyrin", porphyrin},
      {"21H,23H-porphine", porphyrin},
  });
}

}  // namespace
