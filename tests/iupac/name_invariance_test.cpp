// One molecule, one name: every writing of a molecule (other atom orders,
// aromatic and Kekule forms) must get the same name, and where the
// numbering rules leave a choice between mirror-image or otherwise
// equivalent numberings, the name must make the choice from the structure:
// the prefix cited first in alphanumerical order gets the lower locant
// (also N2 against N4, N against N'), then Z before E, R before S and r
// before s get the lower locants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming_presets.h"

namespace {

struct InvarianceCase {
  const char* name;
  std::vector<const char*> writings;
};

// Writings made by RDKit (random atom orders, aromatic and Kekule).
const InvarianceCase kCases[] = {
    // Prefixes on the principal groups: the one cited first gets N2, N.
    {"6-chloro-N2-ethyl-N4-isopropyl-1,3,5-triazine-2,4-diamine",
     {"CCNc1nc(Cl)nc(NC(C)C)n1", "N(C1N=C(NC(C)C)N=C(N=1)Cl)CC", "CCNc1nc(nc(n1)NC(C)C)Cl",
      "N1=C(NCC)N=C(NC(C)C)N=C1Cl"}},
    {"N-ethyl-N'-methyl-oxamide",
     {"CCNC(=O)C(=O)NC", "CNC(=O)C(NCC)=O", "C(=O)(NC)C(=O)NCC", "O=C(C(NCC)=O)NC"}},
    {"N-ethyl-N'-methyl-propanediamide",
     {"CCNC(=O)CC(=O)NC", "C(C)NC(CC(=O)NC)=O", "O=C(NCC)CC(=O)NC", "O=C(CC(=O)NCC)NC"}},
    {"N-ethyl-N'-methyl-ethane-1,2-diamine", {"CCNCCNC", "C(C)NCCNC", "C(CNC)NCC", "CNCCNCC"}},
    // Double bonds: Z before E.
    {"(2Z,5E)-hepta-2,5-diene",
     {"C/C=C\\C/C=C/C", "C(=C\\C/C=C/C)\\C", "C(\\C)=C\\C/C=C/C", "C(\\C/C=C\\C)=C/C"}},
    {"(2Z,5E)-4-hydroxyhepta-2,5-dienedioic acid",
     {"OC(=O)/C=C/C(/C=C\\C(O)=O)O", "C(=C\\C(O)/C=C/C(O)=O)\\C(=O)O",
      "C(=C/C(=O)O)\\C(/C=C\\C(O)=O)O", "C(=C\\C(O)=O)\\C(/C=C/C(O)=O)O"}},
    // Meso and other symmetric compounds: R before S, r before s.
    {"(1R,2S)-1,2-dimethylcyclopentane",
     {"C[C@@H]1CCC[C@@H]1C", "C[C@H]1CCC[C@H]1C", "[C@@H]1(CCC[C@H]1C)C", "C1CC[C@@H](C)[C@H]1C"}},
    {"(1R,2S)-cyclohexane-1,2-diamine",
     {"N[C@@H]1CCCC[C@@H]1N", "C1CCC[C@H]([C@H]1N)N", "N[C@H]1CCCC[C@H]1N",
      "N[C@H]1[C@@H](N)CCCC1"}},
    {"(1R,2S)-1,2-diphenylethane-1,2-diol",
     {"O[C@@H](c1ccccc1)[C@H](O)c1ccccc1", "[C@H](c1ccccc1)(O)[C@H](c1ccccc1)O",
      "C1=CC=CC(=C1)[C@H]([C@H](C1=CC=CC=C1)O)O", "[C@H](O)(C1=CC=CC=C1)[C@H](O)C1C=CC=CC=1"}},
    {"(2R,3S)-2,3-bis(sulfanyl)butanedioic acid",
     {"OC(=O)[C@@H](S)[C@@H](S)C(=O)O", "[C@@H](S)([C@H](S)C(O)=O)C(O)=O",
      "S[C@H](C(O)=O)[C@H](C(=O)O)S", "C(=O)(O)[C@H]([C@@H](S)C(O)=O)S"}},
    {"(2R,3S)-butane-1,2,3,4-tetrol",
     {"OC[C@@H](O)[C@@H](O)CO", "C(O)[C@@H]([C@@H](CO)O)O", "OC[C@@H](O)[C@H](CO)O",
      "[C@H]([C@H](O)CO)(O)CO"}},
    {"(2R,6S)-2,6-dimethylmorpholine",
     {"C[C@@H]1CNC[C@H](C)O1", "N1C[C@H](C)O[C@@H](C1)C", "C[C@H]1CNC[C@@H](C)O1",
      "N1C[C@H](O[C@H](C1)C)C"}},
    {"[(3R,5S)-3,5-dimethyl-1-piperidyl]-phenyl-methanone",
     {"C[C@@H]1C[C@H](C)CN(C1)C(=O)c1ccccc1", "C1[C@H](C)CN(C(C2=CC=CC=C2)=O)C[C@@H]1C",
      "c1(ccccc1)C(N1C[C@H](C)C[C@H](C)C1)=O", "C(=O)(N1C[C@@H](C)C[C@@H](C)C1)C1=CC=CC=C1"}},
    {"[(1R,3s,5S)-8-methyl-8-azabicyclo[3.2.1]octan-3-yl] benzoate",
     {"CN1[C@@H]2CC[C@H]1C[C@@H](C2)OC(=O)c1ccccc1", "[C@H]12CC[C@H](C[C@@H](OC(=O)c3ccccc3)C1)N2C",
      "C1[C@@H]2CC[C@H](C[C@H]1OC(C1=CC=CC=C1)=O)N2C",
      "N1(C)[C@H]2C[C@H](C[C@@H]1CC2)OC(C1C=CC=CC=1)=O"}},
    {"[(1R,3r,5S)-8-methyl-8-azabicyclo[3.2.1]octan-3-yl] benzoate",
     {"CN1[C@@H]2CC[C@H]1C[C@H](C2)OC(=O)c1ccccc1",
      "O(C(=O)c1ccccc1)[C@H]1C[C@@H]2N([C@H](C1)CC2)C",
      "C1[C@H]2N([C@H](CC2)C[C@@H]1OC(=O)c1ccccc1)C",
      "[C@@H]12C[C@@H](OC(=O)C3=CC=CC=C3)C[C@H](N2C)CC1",
      "C1C[C@@H]2C[C@@H](C[C@H]1N2C)OC(=O)C1C=CC=CC=1"}},
    {"(1R,2r,3S,4R,5r,6S)-1,2,3,4,5,6-hexachlorocyclohexane",
     {"Cl[C@H]1[C@H](Cl)[C@@H](Cl)[C@@H](Cl)[C@H](Cl)[C@H]1Cl",
      "Cl[C@H]1[C@@H]([C@H](Cl)[C@H]([C@H](Cl)[C@@H]1Cl)Cl)Cl",
      "[C@H]1([C@@H](Cl)[C@@H](Cl)[C@@H]([C@H]([C@H]1Cl)Cl)Cl)Cl",
      "[C@H]1([C@@H]([C@H]([C@@H]([C@H](Cl)[C@H]1Cl)Cl)Cl)Cl)Cl",
      "Cl[C@H]1[C@H]([C@@H]([C@H]([C@H]([C@@H]1Cl)Cl)Cl)Cl)Cl",
      "[C@H]1([C@@H](Cl)[C@H](Cl)[C@@H]([C@@H](Cl)[C@@H]1Cl)Cl)Cl"}},
    {"(3R,3aR,6S,6aR)-2,3,3a,5,6,6a-hexahydrofuro[3,2-b]furan-3,6-diol",
     {"C1[C@H]([C@@H]2[C@H](O1)[C@H](CO2)O)O", "[C@@H]1(O)[C@@H]2[C@H](OC1)[C@H](O)CO2",
      "C1O[C@@H]2[C@@H](O)CO[C@@H]2[C@@H]1O", "O1C[C@H]([C@H]2OC[C@@H]([C@@H]12)O)O"}},
    {"N2-(3-fluorophenyl)-1,3,5-triazine-2,4-diamine",
     {"Nc1ncnc(Nc2cccc(F)c2)n1", "N(c1ncnc(n1)N)c1cccc(c1)F", "N1=C(NC2C=C(F)C=CC=2)N=CN=C1N",
      "C1C(=CC(=CC=1)NC1=NC(N)=NC=N1)F"}},
    {"N1,N1-diethyl-N4-p-tolyl-benzene-1,4-disulfonamide",
     {"CCN(CC)S(=O)(=O)c1ccc(S(=O)(=O)Nc2ccc(C)cc2)cc1",
      "C1C(S(=O)(=O)N(CC)CC)=CC=C(C=1)S(=O)(=O)NC1=CC=C(C)C=C1",
      "O=S(c1ccc(cc1)S(N(CC)CC)(=O)=O)(=O)Nc1ccc(C)cc1",
      "O=S(N(CC)CC)(=O)C1C=CC(S(=O)(NC2=CC=C(C=C2)C)=O)=CC=1",
      "C1C=C(C=CC=1NS(C1C=CC(=CC=1)S(N(CC)CC)(=O)=O)(=O)=O)C"}},
    // Halves alike but for their configurations: the parent and the order
    // of branches follow the configurations, not the atom order.
    {"(2R,3S,4S,5R)-2-[(2S,3S,4S,5R)-3,4-dihydroxy-5-(hydroxymethyl)tetrahydrofuran-2-yl]oxy-5-"
     "(hydroxymethyl)tetrahydrofuran-3,4-diol",
     {"OC[C@H]1O[C@@H](O[C@H]2O[C@H](CO)[C@@H](O)[C@@H]2O)[C@@H](O)[C@@H]1O",
      "[C@@H]1(O[C@H](O[C@H]2[C@H]([C@H](O)[C@@H](CO)O2)O)[C@H]([C@@H]1O)O)CO",
      "[C@H]1(O)[C@H](O)[C@@H](O[C@@H]2O[C@@H]([C@@H](O)[C@@H]2O)CO)O[C@@H]1CO",
      "O([C@@H]1[C@@H](O)[C@H](O)[C@@H](CO)O1)[C@H]1[C@@H](O)[C@H](O)[C@@H](CO)O1"}},
    {"(4Z)-5-methyl-4-[[[(1R,2S)-2-[[(Z)-(3-methyl-1-phenyl-5-sulfanylidene-pyrazol-4-ylidene)-"
     "phenyl-methyl]amino]cyclohexyl]amino]-phenyl-methylene]-2-phenyl-pyrazole-3-thione",
     {"CC1=NN(c2ccccc2)C(=S)/C1=C(\\N[C@H]1CCCC[C@H]1N/C(=C1\\C(=S)N(c2ccccc2)N=C1C)c1ccccc1)"
      "c1ccccc1",
      "C1C[C@@H](N/C(c2ccccc2)=C2\\C(N(N=C2C)c2ccccc2)=S)[C@@H](N/C(=C2\\C(N(N=C2C)c2ccccc2)=S)"
      "c2ccccc2)CC1",
      "C1(=S)N(N=C(/C1=C(\\C1C=CC=CC=1)N[C@H]1[C@H](CCCC1)N/C(C1=CC=CC=C1)=C1\\C(N(C2=CC=CC=C2)"
      "N=C1C)=S)C)C1=CC=CC=C1",
      "c1(ccccc1)N1N=C(/C(=C(\\c2ccccc2)N[C@@H]2CCCC[C@@H]2N/C(=C2\\C(=S)N(N=C2C)c2ccccc2)"
      "c2ccccc2)C1=S)C"}},
    // Candidate parents alike in every prefix: the one whose prefix cites
    // Z (then R) where the other cites E (S).
    {"trimethyl-[(2Z,4E)-6-(trimethylammonio)hexa-2,4-dienyl]ammonium",
     {"C[N+](C)(C/C=C/C=C\\C[N+](C)(C)C)C", "C(=C/C[N+](C)(C)C)\\C=C/C[N+](C)(C)C",
      "C[N+](C)(C/C=C\\C=C\\C[N+](C)(C)C)C"}},
    {"(1R,2S)-1-chloro-2-[(2Z,4E)-6-[(1S,2R)-2-chlorocyclohexyl]hexa-2,4-dienyl]cyclohexane",
     {"Cl[C@H]1[C@H](C/C=C/C=C\\C[C@@H]2CCCC[C@H]2Cl)CCCC1",
      "[C@H]1(CCCC[C@H]1C/C=C/C=C\\C[C@H]1[C@@H](CCCC1)Cl)Cl",
      "[C@@H]1(C/C=C\\C=C\\C[C@@H]2CCCC[C@H]2Cl)CCCC[C@H]1Cl",
      "C1C[C@H]([C@@H](CC1)C/C=C\\C=C\\C[C@@H]1CCCC[C@H]1Cl)Cl"}},
    {"(1R,2R)-1-methyl-2-[(1R,2S)-2-methylcyclohexoxy]cyclohexane",
     {"C[C@@H]1CCCC[C@H]1O[C@@H]1CCCC[C@@H]1C", "C[C@H]1[C@H](O[C@@H]2CCCC[C@@H]2C)CCCC1",
      "O([C@H]1[C@H](C)CCCC1)[C@H]1[C@H](CCCC1)C", "C1[C@@H](O[C@H]2[C@@H](C)CCCC2)[C@H](C)CCC1"}},
    // Halves that differ only in r and s, with a principal group on each:
    // the half with r is the parent, whichever half the atom order puts
    // first.
    {"(2r,5r)-5-[2-[[(2s,5s)-2-carboxy-2-methyl-1,3-dioxan-5-yl]oxycarbonylamino]"
     "ethylcarbamoyloxy]-2-methyl-1,3-dioxane-2-carboxylic acid",
     {"C[C@]1(C(=O)O)OC[C@@H](OC(=O)NCCNC(=O)O[C@H]2CO[C@](C)(C(=O)O)OC2)CO1",
      "OC([C@]1(OC[C@H](CO1)OC(NCCNC(=O)O[C@H]1CO[C@](OC1)(C)C(=O)O)=O)C)=O",
      "C1O[C@](C)(OC[C@H]1OC(NCCNC(=O)O[C@H]1CO[C@](C)(C(=O)O)OC1)=O)C(O)=O",
      "C1O[C@](C(O)=O)(OC[C@@H]1OC(=O)NCCNC(=O)O[C@H]1CO[C@](OC1)(C)C(O)=O)C",
      "O=C(O[C@H]1CO[C@@](OC1)(C)C(=O)O)NCCNC(O[C@H]1CO[C@](C)(C(O)=O)OC1)=O"}},
    {"(2r,5r)-5-[4-[[(2s,5s)-2-carboxy-2-methyl-1,3-dioxan-5-yl]oxycarbonyl]"
     "piperazine-1-carbonyl]oxy-2-methyl-1,3-dioxane-2-carboxylic acid",
     {"C[C@]1(C(=O)O)OC[C@@H](OC(=O)N2CCN(C(=O)O[C@H]3CO[C@](C)(C(=O)O)OC3)CC2)CO1",
      "C[C@]1(OC[C@H](OC(=O)N2CCN(C(O[C@H]3CO[C@](OC3)(C)C(=O)O)=O)CC2)CO1)C(=O)O",
      "O=C([C@]1(OC[C@H](CO1)OC(=O)N1CCN(C(=O)O[C@H]2CO[C@](C)(C(O)=O)OC2)CC1)C)O",
      "C1O[C@](C(O)=O)(OC[C@H]1OC(=O)N1CCN(CC1)C(=O)O[C@H]1CO[C@](C)(OC1)C(=O)O)C",
      "C1CN(CCN1C(O[C@H]1CO[C@@](C)(OC1)C(O)=O)=O)C(=O)O[C@H]1CO[C@](OC1)(C(O)=O)C"}},
    // Substituents alike but for configuration on a symmetric parent: the
    // one cited first (r, Z) takes the lower locant.
    {"N-[(1r,4r)-4-methylcyclohexyl]-N'-[(1s,4s)-4-methylcyclohexyl]butanediamide",
     {"C[C@H]1CC[C@H](NC(=O)CCC(=O)N[C@H]2CC[C@@H](C)CC2)CC1",
      "C1C[C@H](NC(CCC(=O)N[C@H]2CC[C@@H](C)CC2)=O)CC[C@H]1C"}},
    {"1-[(1r,4r)-4-methylcyclohexyl]-4-[(1s,4s)-4-methylcyclohexyl]benzene",
     {"C1([C@H]2CC[C@@H](C)CC2)=CC=C([C@H]2CC[C@H](C)CC2)C=C1",
      "C1C[C@H](C)CC[C@@H]1c1ccc([C@H]2CC[C@H](C)CC2)cc1"}},
    {"1-[(1r,4r)-4-methylcyclohexoxy]-3-[(1s,4s)-4-methylcyclohexoxy]propan-2-ol",
     {"C[C@H]1CC[C@H](OCC(O)CO[C@H]2CC[C@@H](C)CC2)CC1",
      "O([C@H]1CC[C@@H](C)CC1)CC(CO[C@H]1CC[C@H](C)CC1)O"}},
    {"1-[(Z)-but-2-enoxy]-3-[(E)-but-2-enoxy]propan-2-ol",
     {"C/C=C/COCC(O)COC/C=C\\C", "C(O)(COC/C=C\\C)COC/C=C/C"}},
    // Ester halves alike but for configuration, on chains and rings: the
    // one cited first (r, Z, R) takes the lower locant.
    {"O1-[(1r,4r)-4-aminocyclohexyl] O4-[(1s,4s)-4-aminocyclohexyl] butanedioate",
     {"N[C@H]1CC[C@H](OC(=O)CCC(=O)O[C@H]2CC[C@@H](N)CC2)CC1",
      "C1C[C@H](CC[C@H]1N)OC(=O)CCC(=O)O[C@H]1CC[C@@H](CC1)N",
      "[C@H]1(CC[C@H](OC(=O)CCC(O[C@H]2CC[C@H](N)CC2)=O)CC1)N"}},
    {"O1-[(Z)-but-2-enyl] O4-[(E)-but-2-enyl] butanedioate",
     {"C/C=C/COC(=O)CCC(=O)OC/C=C\\C", "O=C(CCC(OC/C=C\\C)=O)OC/C=C/C"}},
    {"O1-[(1R)-1-methylpropyl] O4-[(1S)-1-methylpropyl] benzene-1,4-dicarboxylate",
     {"C[C@@H](CC)OC(=O)c1ccc(C(=O)O[C@H](C)CC)cc1",
      "c1cc(C(O[C@H](CC)C)=O)ccc1C(O[C@H](C)CC)=O",
      "C(=O)(C1=CC=C(C=C1)C(O[C@@H](CC)C)=O)O[C@H](CC)C"}},
    {"O2-[(1R)-1-methylpropyl] O6-[(1S)-1-methylpropyl] naphthalene-2,6-dicarboxylate",
     {"C[C@@H](CC)OC(=O)c1ccc2cc(C(=O)O[C@H](C)CC)ccc2c1",
      "C1C(C(=O)O[C@@H](C)CC)=CC=C2C=C(C=CC2=1)C(O[C@@H](CC)C)=O"}},
    // Anions whose charge and double bonds may be drawn on either terminal
    // chalcogen of the centre: one name, the configuration kept.
    {"1-[(S)-methoxy(sulfido)phosphoryl]oxyethane",
     {"CCO[P@](=S)([O-])OC", "CCO[P@@](=O)([S-])OC", "[P@@]([S-])(OCC)(=O)OC"}},
    {"[(R)-sulfidosulfinyl]methane", {"C[S@](=O)[S-]", "C[S@@](=S)[O-]", "[O-][S@@](C)=S", "S=[S@](C)[O-]"}},
    {"[(S)-sulfidosulfinyl]methane", {"C[S@@](=O)[S-]", "C[S@](=S)[O-]"}},
    {"methyl(sulfido)phosphinate", {"CP(=O)([O-])[S-]", "CP(=S)([O-])[O-]", "[O-]P(C)([O-])=S"}},
    {"sulfidosulfonylmethane", {"CS(=O)(=O)[S-]", "CS(=O)(=S)[O-]", "O=S([O-])(C)=S"}},
    // Stereoisomers of a mixture: Z before E, R before S.
    {"(Z)-but-2-ene; (E)-but-2-ene", {"C/C=C/C.C/C=C\\C", "C/C=C\\C.C/C=C/C", "C(=C/C)\\C.C/C=C\\C"}},
    {"(2R)-butan-2-ol; (2S)-butan-2-ol",
     {"O[C@@H](C)CC.C([C@H](O)C)C", "C(C)[C@@H](O)C.C(C)[C@H](O)C", "CC[C@H](O)C.CC[C@@H](O)C"}},
};

TEST(NameInvarianceTest, EveryWritingGetsTheRuleBasedName) {
  for (const InvarianceCase& c : kCases)
    for (const char* smiles : c.writings) EXPECT_EQ(iupac_test::NameOf(smiles), c.name) << smiles;
}

}  // namespace
