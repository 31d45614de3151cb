#include "iupac/name_structure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/naming_presets.h"
#include "support/run_tool.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Preset;

// The name of a molecule read from SMILES under a style.
using iupac_test::NameOf;

TEST(NameStructureTest, EmptyMoleculeHasEmptyName) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_EQ(NameStructure(mol, &Preset("default")), "");
  EXPECT_EQ(NameStructure(mol, nullptr), "");
}

TEST(NameStructureTest, SingleAtomsAndSalts) {
  struct Case {
    const char* smiles;
    const char* style;
    const char* name;
  };
  const Case cases[] = {
      {"[Na+]", "default", "sodium(1+)"},
      {"[Na+]", "autonom", "sodium(1+) cation"},
      {"[Cl-]", "default", "chloride"},
      {"[Tc-]", "autonom", "technetium(1-) anion"},
      {"[Fe+2]", "default", "iron(2+)"},
      {"[Na+].[Na+].[O-]S(=O)(=O)[O-]", "default", "disodium sulfate"},
      {"[LiH]", "default", "lithium hydride"},
      {"[LiH+]", "default", "lithium(1+) monohydride"},
      {"[CaH2]", "default", "calcium dihydride"},
      {"[2H]", "default", "deuterium"},
      {"[13C]", "default", "carbon-13"},
      {"[13CH4]", "default", "carbon-13 tetrahydride"},
      {"[15NH4+]", "default", "nitrogen-15(1+) tetrahydride"},
      {"[2HH]", "default", "deuterium monohydride"},
      {"[NH4+]", "default", "ammonium"},
      {"[SiH5+]", "default", "silanium"},
      {"*", "default", "BLAH"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, Preset(c.style)), c.name) << c.smiles;
}

TEST(NameStructureTest, RepeatedPartsAreNamedOnce) {
  EXPECT_EQ(NameOf("CCO.CCO"), NameOf("CCO"));
  EXPECT_EQ(NameOf("[Na+].[Na+]"), "sodium(1+)");
  // Parts of the same heavy atoms are told apart by their structures, also
  // where no dictionary record has parts of their atoms.
  EXPECT_EQ(NameOf("CCO.COC"), "ethanol; methoxymethane");
  const std::string large = "CCCCCCCCCCCCCCCCCCCCO";
  EXPECT_EQ(NameOf(large + "." + large), NameOf(large));
  EXPECT_EQ(NameOf(large + ".CCCCCCCCCCCCCCCCCCC(C)O"), "icosan-1-ol; icosan-2-ol");
}

TEST(NameStructureTest, CumuleneConfigurationThroughCopiesAndFoldedHydrogens) {
  // A part copied out of the molecule, and a chain end whose plain
  // hydrogen atom is folded away, keep the configuration of an odd
  // cumulene, held on the chain's middle bond.
  const std::pair<const char*, const char*> cases[] = {
      {"[H]/C([2H])=C=C=C/Cl", "(Z)-1-chloro-4-deuterio-buta-1,2,3-triene"},
      {"[2H]/C([H])=C=C=C/Cl", "(E)-1-chloro-4-deuterio-buta-1,2,3-triene"},
      {"Br/C(F)=C=C=C/Cl.O", "(E)-1-bromo-4-chloro-1-fluoro-buta-1,2,3-triene hydrate"},
      {"F/C(Br)=C=C=C/Cl.Cl", "(Z)-1-bromo-4-chloro-1-fluoro-buta-1,2,3-triene hydrochloride"},
      {"OC(=O)/C=C=C=C/C(=O)[O-].[Na+]", "sodium (E)-6-hydroxy-6-oxo-hexa-2,3,4-trienoate"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles, "default"), name) << smiles;
}

// Names that once read as another compound or as two compounds under one
// name, under the default, iupac and cas styles (nullptr: not compared, the
// part is not named yet in that style). Counts of repeated parts show in every
// class: glued "di" before adducts, bare monatomic ions and organic ions,
// "bis(...)" wherever "di" would name a condensed or catenated species or the
// name is not one plain word. A lone cationic atom of a balanced salt is
// worded as a counter-ion. Pseudo-asymmetric centres get r/s, C=N bonds E/Z,
// italic prefixes keep their hyphen after a multiplier, anionic metal centres
// their "-ate" names, and simple molecules their names in every style.
TEST(NameStructureTest, NamesThatReadAsAnotherCompound) {
  struct Case {
    const char* smiles;
    const char* byDefault;
    const char* iupac;
    const char* cas;
  };
  const Case cases[] = {
      {"[SH-].[SH-].S=[Mo]=S", "bis(sulfanylidene)molybdenum; bis(sulfanide)",
       "bis(sulfanylidene)molybdenum; bis(sulfanide)",
       "bis(sulfanylidene)molybdenum; bis(sulfanide)"},
      {"CC#N.CC#N.[Cu+]", "cuprous bis(acetonitrile)", "bis(acetonitrile); copper(1+)",
       "bis(acetonitrile); copper(1+)"},
      {"C=C(C)C#CC.[Li].[Li]", "bis(lithium); 2-methylpent-1-en-3-yne",
       "bis(lithium); 2-methylpent-1-en-3-yne", "bis(lithium); 2-methylpent-1-en-3-yne"},
      {"CCCC(=O)[O-].CCCC(=O)[O-].[Ca+2]", "calcium dibutanoate", "calcium dibutanoate",
       "calcium dibutanoate"},
      {"[O-]S(=O)(=O)[O-].[Tl+].[Tl+]", "dithallium sulfate", "dithallium sulfate",
       "dithallium sulfate"},
      {"[O-]C([O-])=O.[O-]C([O-])=O.[O-]C([O-])=O.[La+3].[La+3]", "dilanthanum tris(carbonate)",
       "dilanthanum tris(carbonate)", "dilanthanum tris(carbonate)"},
      {"[O-]S(=O)(=O)[O-].[O-]S(=O)(=O)[O-].[K+].[Al+3]", "aluminum potassium bis(sulfate)",
       "aluminum potassium bis(sulfate)", "aluminum potassium bis(sulfate)"},
      {"[O-]P(=O)([O-])[O-].[O-]P(=O)([O-])[O-].[Ca+2].[Ca+2].[Ca+2]",
       "tricalcium bis(phosphate)", "tricalcium bis(phosphate)", "tricalcium bis(phosphate)"},
      {"OS(=O)(=O)[O-].OS(=O)(=O)[O-].[Ca+2]", "calcium bis(hydrogen sulfate)",
       "calcium bis(hydrogen sulfate)", "calcium bis(hydrogen sulfate)"},
      // "diammonium" reads one way; "diazanium" would be the hydrazinium ion.
      {"[NH4+].[NH4+].[O-]S(=O)(=O)[O-]", "diammonium sulfate", "bis(azanium) sulfate",
       "diammonium sulfate"},
      {"[PH4+].[PH4+].[O-]S(=O)(=O)[O-]", "diphosphonium sulfate", "bis(phosphanium) sulfate",
       "diphosphonium sulfate"},
      {"[OH-].[OH-].[Ca+2]", "calcium dihydroxide", "calcium dihydroxide",
       "calcium dihydroxide"},
      // A glued count before a name with substituent prefixes multiplies the
      // prefix: "dimethylammonium" is (CH3)2NH2+.
      {"C[NH3+].C[NH3+].[O-]S(=O)(=O)[O-]", "bis(methylammonium) sulfate",
       "bis(methylazanium) sulfate", "bis(methylammonium) sulfate"},
      {"CC[NH3+].CC[NH3+].[O-]S(=O)(=O)[O-]", "bis(ethylammonium) sulfate",
       "bis(ethylazanium) sulfate", "bis(ethylammonium) sulfate"},
      {"C[NH2+]C.C[NH2+]C.[O-]S(=O)(=O)[O-]", "bis(dimethylammonium) sulfate",
       "bis(dimethylazanium) sulfate", "bis(dimethylammonium) sulfate"},
      {"c1ccc(cc1)[NH3+].c1ccc(cc1)[NH3+].[O-]S(=O)(=O)[O-]", "bis(phenylammonium) sulfate",
       "bis(phenylazanium) sulfate", "bis(phenylammonium) sulfate"},
      {"C[N+](C)(C)C.C[N+](C)(C)C.[O-]S(=O)(=O)[O-]", "bis(tetramethylammonium) sulfate",
       "bis(tetramethylazanium) sulfate", "bis(tetramethylammonium) sulfate"},
      {"C[S+](C)C.C[S+](C)C.[O-]S(=O)(=O)[O-]", "bis(trimethylsulfonium) sulfate",
       "bis(trimethylsulfanium) sulfate", "bis(trimethylsulfonium) sulfate"},
      {"ClCC(=O)[O-].ClCC(=O)[O-].[Ca+2]", "calcium bis(2-chloroacetate)",
       "calcium bis(2-chloroacetate)", "calcium bis(2-chloroacetate)"},
      // "diglycolate" is oxydiacetate, "dilactate" lactoyllactate: the
      // retained names of hydroxy acids are enclosed.
      {"OCC(=O)[O-].OCC(=O)[O-].[Ca+2]", "calcium bis(glycolate)",
       "calcium bis(2-hydroxyacetate)", "calcium bis(2-hydroxyacetate)"},
      {"CC(O)C(=O)[O-].CC(O)C(=O)[O-].[Ca+2]", "calcium bis(lactate)",
       "calcium bis(2-hydroxypropanoate)", "calcium bis(2-hydroxypropanoate)"},
      {"O=C[S-].O=C[S-].[Ca+2]", "calcium bis(methanethioate)", "calcium bis(methanethioate)",
       "calcium bis(methanethioate)"},
      // Organic ions named without prefixes and bare atoms keep "di".
      {"CC(=O)[O-].CC(=O)[O-].[Mg+2]", "magnesium diacetate", "magnesium diacetate",
       "magnesium diacetate"},
      {"O=C([O-])c1ccccc1.O=C([O-])c1ccccc1.[Ca+2]", "calcium dibenzoate", "calcium dibenzoate",
       "calcium dibenzoate"},
      {"CS(=O)(=O)[O-].CS(=O)(=O)[O-].[Ca+2]", "calcium dimethanesulfonate",
       "calcium dimethanesulfonate", "calcium dimethanesulfonate"},
      {"[O-]S(=O)(=O)[O-].[Na+].[Na+]", "disodium sulfate", "disodium sulfate",
       "disodium sulfate"},
      {"[Cl-].[Cl-].[Ca+2]", "calcium dichloride", "calcium dichloride", "calcium dichloride"},
      {"[Na+].[Na+].F[Si-2](F)(F)(F)(F)F", "disodium hexafluorosilicate(2-)",
       "disodium hexafluorosilicate(2-)", "disodium hexafluorosilicate(2-)"},
      // Unchanged: monatomic ions and adducts keep the glued prefix; a lone
      // cationic atom met once, or in a structure whose charges do not
      // balance, keeps its charge (and encloses it when counted).
      {"[Cl-].[Cl-].[Fe+2]", "ferrous dichloride", "iron(2+) dichloride",
       "iron(2+) dichloride"},
      {"Cl.Cl.CCN", "ethanamine dihydrochloride", "ethanamine dihydrochloride",
       "ethanamine dihydrochloride"},
      {"O.O.[Na+].[Cl-]", "sodium chloride dihydrate", "sodium chloride dihydrate",
       "sodium chloride dihydrate"},
      {"[Tl+].CC#N", "acetonitrile; thallium(1+)", "acetonitrile; thallium(1+)",
       "acetonitrile; thallium(1+)"},
      {"[Tl+].[Tl+].[Cl-]", "bis[thallium(1+)] chloride", "bis[thallium(1+)] chloride",
       "bis[thallium(1+)] chloride"},
      // A neutral part beside ions of both signs stands first, set apart:
      // between them it would read as an acid chloride or an ester.
      {"CC(=O)O.[Na+].[Cl-]", "acetic acid; sodium chloride", "acetic acid; sodium chloride",
       "acetic acid; sodium chloride"},
      {"CCO.[Ag+].[O-]Cl(=O)(=O)=O", "ethanol; silver perchlorate", "ethanol; silver perchlorate",
       "ethanol; silver perchlorate"},
      {"CC(=O)O.CCO.O.[Na+].[Cl-]", "acetic acid; ethanol; sodium chloride hydrate",
       "acetic acid; ethanol; sodium chloride hydrate",
       "acetic acid; ethanol; sodium chloride hydrate"},
      // An ion named from its structure is no neutral part: it keeps its
      // place between the ions.
      {"[Fe+3].[Cl-].[Cl-].OC(=O)CCc1ccc[n-]1",
       "ferric 3-pyrrol-1-id-2-ylpropanoic acid dichloride",
       "iron(3+); 3-pyrrol-1-id-2-ylpropanoic acid; dichloride",
       "iron(3+); 3-(2-pyrrol-1-idyl)propanoic acid; dichloride"},
      {"[Tl+].[Tl+].[O-]S(=O)(=O)[O-].CCO", "ethanol; dithallium sulfate",
       "ethanol; dithallium sulfate", "ethanol; dithallium sulfate"},
      {"CC(=O)[O-].[Na+]", "sodium acetate", "sodium acetate", "sodium acetate"},
      {"C[NH3+].[Cl-]", "methylammonium chloride", "methylazanium chloride",
       "methylammonium chloride"},
      // Pseudo-asymmetric centres.
      {"C[C@@H](O)[C@@H](O)[C@H](C)O", "(2R,3s,4S)-pentane-2,3,4-triol",
       "(2R,3s,4S)-pentane-2,3,4-triol", "(2R,3s,4S)-pentane-2,3,4-triol"},
      {"C[C@@H](O)[C@H](O)[C@H](C)O", "(2R,3r,4S)-pentane-2,3,4-triol",
       "(2R,3r,4S)-pentane-2,3,4-triol", "(2R,3r,4S)-pentane-2,3,4-triol"},
      {"C[C@@H](O)[C@@H](O)[C@@H](C)O", "(2R,4R)-pentane-2,3,4-triol",
       "(2R,4R)-pentane-2,3,4-triol", "(2R,4R)-pentane-2,3,4-triol"},
      // C=N+ configuration inside an iminium prefix, with or without a
      // substituent on the nitrogen.
      {"C/C=[NH+]/CCCC[N+](C)(C)C", "4-[(E)-ethylideneammonio]butyl-trimethyl-ammonium",
       "4-[(E)-ethylideneazaniumyl]butyl-trimethylazanium",
       "4-[(E)-ethylideneammonio]butyl-trimethylammonium"},
      {"C/C=[NH+]\\CCCC[N+](C)(C)C", "4-[(Z)-ethylideneammonio]butyl-trimethyl-ammonium",
       "4-[(Z)-ethylideneazaniumyl]butyl-trimethylazanium",
       "4-[(Z)-ethylideneammonio]butyl-trimethylammonium"},
      {"C/C=[N+](C)/CCCC[N+](C)(C)C",
       "4-[(E)-ethylidene(methyl)ammonio]butyl-trimethyl-ammonium",
       "4-[(E)-ethylidene(methyl)azaniumyl]butyl-trimethylazanium",
       "4-[(E)-ethylidene(methyl)ammonio]butyl-trimethylammonium"},
      // C=N configuration of ketone oximes, hydrazones and imines.
      {"C/C(CC)=N/O", "(2Z)-butan-2-one oxime", nullptr, "(2Z)-2-butanone oxime"},
      {"C/C(CC)=N\\O", "(2E)-butan-2-one oxime", nullptr, "(2E)-2-butanone oxime"},
      {"C/C(=N/O)/C(/C)=N/O", "(2Z,3E)-butane-2,3-dione dioxime", nullptr,
       "(2Z,3E)-butane-2,3-dione dioxime"},
      {"C/C(CC)=N/N", "(2Z)-butan-2-one hydrazone", nullptr, "(2Z)-2-butanone hydrazone"},
      {"CC/C=N/C", "(1E)-N-methylpropan-1-imine", "(1E)-N-methylpropan-1-imine",
       "(1E)-N-methyl-1-propanimine"},
      {"CC(C)=NO", "propan-2-one oxime", nullptr, "2-propanone oxime"},
      // Italic prefixes.
      {"Cc1ccc(OP(=O)(Oc2ccc(C)cc2)Oc2ccc(C)cc2)cc1", "tri-p-tolyl phosphate", nullptr, nullptr},
      {"CCC(C)OCC(O)CC(C)(C)C", "1-sec-butoxy-4,4-dimethyl-pentan-2-ol", nullptr, nullptr},
      // Anionic metal centres.
      {"F[Si-2](F)(F)(F)(F)F", "hexafluorosilicate(2-)", "hexafluorosilicate(2-)",
       "hexafluorosilicate(2-)"},
      {"Cl[Pt-2](Cl)(Cl)Cl", "tetrachloroplatinate(2-)", "tetrachloroplatinate(2-)",
       "tetrachloroplatinate(2-)"},
      // Simple molecules.
      {"[H][H]", "molecular hydrogen", "molecular hydrogen", "molecular hydrogen"},
      {"II", "molecular iodine", "molecular iodine", "molecular iodine"},
      {"N#N", "molecular nitrogen", "molecular nitrogen", "molecular nitrogen"},
      {"O=O", "molecular oxygen", "molecular oxygen", "molecular oxygen"},
      {"[N]=O", "nitric oxide", "nitric oxide", "nitric oxide"},
      {"BrBr", "molecular bromine", "molecular bromine", "molecular bromine"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOf(c.smiles, "default"), c.byDefault) << c.smiles;
    if (c.iupac != nullptr) {
      EXPECT_EQ(NameOf(c.smiles, "iupac"), c.iupac) << c.smiles;
    }
    if (c.cas != nullptr) {
      EXPECT_EQ(NameOf(c.smiles, "cas"), c.cas) << c.smiles;
    }
  }
  // The traditional names of the same salts.
  const std::pair<const char*, const char*> traditional[] = {
      {"OCC(=O)[O-].OCC(=O)[O-].[Ca+2]", "calcium bis(glycolate)"},
      {"O=C[S-].O=C[S-].[Ca+2]", "calcium bis(thioformate)"},
      {"ClCC(=O)[O-].ClCC(=O)[O-].[Ca+2]", "calcium bis(2-chloroacetate)"},
      {"[SH-].[SH-].[Ca+2]", "calcium bis(bisulfide)"},
      {"C[NH3+].C[NH3+].[O-]S(=O)(=O)[O-]", "bis(methylammonium) sulfate"},
      {"[NH4+].[NH4+].[O-]S(=O)(=O)[O-]", "diammonium sulfate"},
      {"CS(=O)(=O)[O-].CS(=O)(=O)[O-].[Ca+2]", "calcium dimesylate"},
  };
  for (const auto& [smiles, name] : traditional)
    EXPECT_EQ(NameOf(smiles, "traditional"), name) << smiles;
  // The neutral phosphate group is no longer taken for the anion's prefix.
  for (const char* preset : {"default", "iupac", "cas"})
    EXPECT_EQ(NameOf("OC(=O)COP(=O)(O)O", preset).find("phosphato"), std::string::npos);
}

TEST(NameStructureTest, IonsNamedFromTheirStructureKeepTheirPlaceInSalts) {
  // A part named from its structure stands between the cations and the
  // anions of the counter-ion words, joined with blanks, whatever its
  // charge; only a part of no net charge beside ions of both signs is set
  // apart first, and two parts named from their structure are joined with
  // "; ". Set apart, an ion read as a neutral compound beside another salt.
  const std::pair<const char*, const char*> cases[] = {
      {"[Fe+3].[Cl-].[O-]C(=O)C(=O)[O-]", "ferric oxalate chloride"},
      {"[Zn+2].[Cl-].CCCCCCCC(=O)[O-]", "zinc octanoate chloride"},
      {"[Na+].[Na+].[Cl-].CCCC(=O)[O-]", "disodium butanoate chloride"},
      // Hemin: the porphyrin part is a diide.
      {"CC1=C(C2=CC3=C(C(=C([N-]3)C=C4C(=C(C(=N4)C=C5C(=C(C(=N5)C=C1[N-]2)C)C=C)C)C=C)C)CCC(=O)O)"
       "CCC(=O)O.[Fe+3].[Cl-]",
       "ferric 3-[18-(2-carboxyethyl)-3,7,12,17-tetramethyl-8,13-divinyl-porphyrin-21,24-diid-2-"
       "yl]propanoic acid chloride"},
      {"C[N+](C)(C)CCO.[Mg+2].OC1=CC=CC=C1C([O-])=O.OC1=CC=CC=C1C([O-])=O."
       "OC1=CC=CC=C1C([O-])=O",
       "magnesium 2-hydroxyethyl(trimethyl)ammonium tris(salicylate)"},
      {"[Fe+3].[Fe+3].[S-2].[S-2].[SH+]=C1[NH2+]c2ccccc2S1.[SH+]=C1[NH2+]c2ccccc2S1",
       "diferric bis(3H-1,3-benzothiazol-3-ium-2-ylidenesulfonium) disulfide"},
      // Two parts named from their structure.
      {"C[NH3+].OC(=O)C(=O)[O-]", "2-hydroxy-2-oxo-acetate; methylammonium"},
      // Parts of no net charge, a zwitterion among them, are set apart; the
      // ions after them keep their joins.
      {"CC(=O)O.[Na+].[Cl-]", "acetic acid; sodium chloride"},
      {"CCO.[Ag+].[O-]Cl(=O)(=O)=O", "ethanol; silver perchlorate"},
      {"[NH3+]CC(=O)[O-].[Na+].[Cl-]", "2-azaniumylacetate; sodium chloride"},
      {"CC(=O)O.[Fe+3].[Cl-].[O-]C(=O)C(=O)[O-]", "acetic acid; ferric oxalate chloride"},
      {"CC(=O)O.C[NH3+].[Na+].[Cl-].OC(=O)C(=O)[O-]",
       "acetic acid; sodium; 2-hydroxy-2-oxo-acetate; methylammonium; chloride"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles, "default"), name) << smiles;
}

TEST(NameStructureTest, AlikeStereoSubstituentsOnOtherAtoms) {
  // Substituents drawn alike can have other descriptors: a centre's ranking
  // may reach beyond the attachment. The 1-isopropoxyethoxy centre outranks
  // its isopropoxy side through an aryl carbon, not through a CH2; the
  // anomeric carbon of a glucosyl group is S on the CH2 of a fructoside and
  // R on a CH of the butanoic acid, drawn the same way.
  const std::pair<const char*, const char*> cases[] = {
      {"OC(=O)c1ccc(O[C@@H](C)OC(C)C)cc1CO[C@@H](C)OC(C)C",
       "4-[(1S)-1-isopropoxyethoxy]-2-[[(1R)-1-isopropoxyethoxy]methyl]benzoic acid"},
      {"OC(=O)CCC(O[C@]3(CO[C@H]4O[C@H](CO)[C@H](O)[C@H](O)[C@H]4O)O[C@H](CO)[C@@H](O)[C@@H]3O)"
       "O[C@H]2O[C@H](CO)[C@H](O)[C@H](O)[C@H]2O",
       "4-[(2S,3S,4S,5R)-3,4-dihydroxy-5-(hydroxymethyl)-2-[[(2S,3R,4S,5R,6R)-3,4,5-trihydroxy-"
       "6-(hydroxymethyl)tetrahydropyran-2-yl]oxymethyl]tetrahydrofuran-2-yl]oxy-4-[(2R,3R,4S,"
       "5R,6R)-3,4,5-trihydroxy-6-(hydroxymethyl)tetrahydropyran-2-yl]oxy-butanoic acid"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles, "default"), name) << smiles;
}

TEST(NameStructureTest, CentresWithTiedBranchesAndPhosphorusAndSulfurCentres) {
  // Ring atoms whose ring branches tie are named r/s like the chain
  // pseudo-asymmetric centres, and a centre between two alike centres R/S
  // by the centres further out; a stereogenic phosphorus or sulfur keeps its
  // R/S in a prefix, a lambda name and a sulfinamide; the tautomeric
  // phosphate centre stays without one.
  const std::pair<const char*, const char*> cases[] = {
      {"N[C@H]1CC[C@H](C(=O)O)CC1", "(1r,4r)-4-aminocyclohexanecarboxylic acid"},
      {"N[C@H]1CC[C@@H](C(=O)O)CC1", "(1s,4s)-4-aminocyclohexanecarboxylic acid"},
      {"C1CC[C@H]2CCCC[C@@H]2C1", "(4ar,8ar)-decalin"},
      {"CN1[C@@H]2CC[C@H]1C[C@@H](O)C2", "(1R,3r,5S)-8-methyl-8-azabicyclo[3.2.1]octan-3-ol"},
      {"CN1[C@@H]2CC[C@H]1C[C@H](O)C2", "(1R,3s,5S)-8-methyl-8-azabicyclo[3.2.1]octan-3-ol"},
      {"O=C1N[C@@H]2NC(=O)N[C@@H]2N1",
       "(3as,6as)-1,3,3a,4,6,6a-hexahydroimidazo[4,5-d]imidazole-2,5-dione"},
      // The descriptors of a prefix take no part in its alphanumerical
      // place: it sorts under its first letter after them.
      {"CN(C)C(=O)N[C@H]1CC[C@H](CCN2CCN(c3cccc(Cl)c3Cl)CC2)CC1",
       "3-[(1r,4r)-4-[2-[4-(2,3-dichlorophenyl)piperazin-1-yl]ethyl]cyclohexyl]-1,1-dimethyl-urea"},
      {"CC[C@H](COc1ccccc1)O[P@@](C)(=O)Cl",
       "[(2R)-2-[(R)-chloro(methyl)phosphoryl]oxybutoxy]benzene"},
      {"CC(C)OC(=O)[C@H](C)N[P@](=O)(OC)Oc1ccccc1",
       "isopropyl (2S)-2-[[(S)-methoxy(phenoxy)phosphoryl]amino]propanoate"},
      {"C[S@](=O)(=N)c1ccccc1", "(R)-imino-methyl-oxo-phenyl-$l^{6}-sulfane"},
      {"CC[P@](=S)(OC)CCC", "(R)-ethyl-methoxy-propyl-sulfanylidene-$l^{5}-phosphane"},
      {"OC[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)[C@@H](O)CO",
       "(2R,3R,4R,5R,6S)-heptane-1,2,3,4,5,6,7-heptol"},
      {"CC(C)(C)[S@](=O)N", "(S)-2-methylpropane-2-sulfinamide"},
      {"C[C@H](O)CO[P@](=O)(O)OC", "[(2S)-2-hydroxypropyl] methyl hydrogen phosphate"},
      // Sulfinic esters keep the sulfur's descriptor, without locant.
      {"C[S@](=O)OCC", "ethyl (R)-methanesulfinate"},
      {"C[S@@](=O)OCC", "ethyl (S)-methanesulfinate"},
      {"CC[C@H](C)[S@](=O)OC", "methyl (R,2S)-butane-2-sulfinate"},
      {"c1ccccc1[S@](=O)OC[C@@H](C)O", "[(2R)-2-hydroxypropyl] (R)-benzenesulfinate"},
      // Adamantane bridgeheads: three ring branches that tie on
      // constitution, ordered by the bridgeheads further round. The
      // second, fourth, sixth and last writing set bridgeheads the way no
      // cage can: they name the molecule the rings force, as the
      // molecule's consistent writing beside each does.
      {"N[C@]12C[C@H]3C[C@H](C[C@H](C3)C1)C2", "(3s,5s,7s)-adamantan-1-amine"},
      {"N[C@@]12C[C@@H]3C[C@H](C[C@@H](C3)C1)C2", "(3s,5s,7s)-adamantan-1-amine"},
      {"C[C@]12C[C@@H]3C[C@](C)(C1)C[C@@](N)(C3)C2", "(1r,3R,5S,7r)-3,5-dimethyladamantan-1-amine"},
      {"N[C@H]1[C@@H]2C[C@H]3C[C@H](C2)C[C@H]1C3", "(1R,3S,5r,7r)-adamantan-2-amine"},
      {"N[C@H]1[C@H]2C[C@@H]3C[C@H](C2)C[C@H]1C3", "(1R,3S,5r,7r)-adamantan-2-amine"},
      {"C[C@]12C[C@H]3C[C@@H](C1)C[C@](O)(C3)C2", "(1s,3s,5R,7S)-3-methyladamantan-1-ol"},
      {"C[C@]12C[C@@H]3C[C@H](C1)C[C@@](O)(C3)C2", "(1s,3s,5R,7S)-3-methyladamantan-1-ol"},
      {"COc1ccc(-c2ccc3cc(C(=O)O)ccc3c2)cc1[C@]12C[C@H]3C[C@@H](C[C@@H](C3)C1)C2",
       "6-[3-[(3s,5s,7s)-1-adamantyl]-4-methoxy-phenyl]naphthalene-2-carboxylic acid"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles, "default"), name) << smiles;
}

TEST(NameStructureTest, DeuteriumCentresKeepTheirConfiguration) {
  // The bracket hydrogen is folded and the deuterium stays: the same
  // enantiomer, whichever of the two is written first.
  const std::pair<const char*, const char*> cases[] = {
      {"CC[C@@H]([2H])CO", "(2R)-2-deuteriobutan-1-ol"},
      {"CC[C@H]([2H])CO", "(2S)-2-deuteriobutan-1-ol"},
      {"[2H][C@@H](CC)CO", "(2S)-2-deuteriobutan-1-ol"},
      {"OCC[C@H]([2H])C([2H])([2H])CC", "(3R)-3,4,4-trideuteriohexan-1-ol"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles, "default"), name) << smiles;
}

TEST(NameStructureTest, PlainHydrogensFoldIsotopicHydrogensStay) {
  EXPECT_EQ(NameOf("[H]OCC([H])([H])[H]"), "ethanol");
  // Deuterium stays an atom and is named as a substituent of its part.
  EXPECT_NE(NameOf("[2H]OCC"), NameOf("OCC"));
  EXPECT_NE(NameOf("[2H]OCC").find("ethan"), std::string::npos);
}

TEST(NameStructureTest, CallersMoleculeIsUnchanged) {
  ROVeza::ZQDefaultMol mol;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(mol, "OCC([2H])C.[K+]"));
  std::string before;
  ASSERT_TRUE(ROVeza::ZQWriteSmilesString(before, mol, 0x21));
  const unsigned atoms = mol.AtomCount();
  NameStructure(mol, &Preset("default"));
  std::string after;
  ASSERT_TRUE(ROVeza::ZQWriteSmilesString(after, mol, 0x21));
  EXPECT_EQ(after, before);
  EXPECT_EQ(mol.AtomCount(), atoms);
}

// Real acyclic compounds with their systematic names under the styles that
// differ; dictionary names come first where the part is listed.
TEST(NameStructureTest, AcyclicCompounds) {
  struct Case {
    const char* smiles;
    const char* style;
    const char* name;
  };
  const Case cases[] = {
      // Alcohols, thiols, amines.
      {"CCO", "default", "ethanol"},
      {"CC(O)C", "default", "propan-2-ol"},
      {"CCCO", "default", "propan-1-ol"},
      {"CC(S)C", "default", "propane-2-thiol"},
      {"CCN", "default", "ethanamine"},
      {"CC(N)C", "default", "propan-2-amine"},
      {"OCCO", "default", "ethane-1,2-diol"},
      {"OCO", "default", "methanediol"},
      {"NCCCCN", "default", "butane-1,4-diamine"},
      {"CNCC", "default", "N-methylethanamine"},
      {"CN(C)C", "default", "N,N-dimethylmethanamine"},
      // Unsaturated and branched chains.
      {"C=CC=C", "default", "buta-1,3-diene"},
      {"C=CCC#C", "default", "pent-1-en-4-yne"},
      {"CC(C)CC(C)C", "default", "2,4-dimethylpentane"},
      {"CCC(C)CCO", "default", "3-methylpentan-1-ol"},
      {"C/C=C/C", "default", "(E)-but-2-ene"},
      {"C[C@H](O)CC", "default", "(2S)-butan-2-ol"},
      // Acids, nitriles, aldehydes, ketones, esters, halides.
      {"CCCC(=O)O", "default", "butanoic acid"},
      {"OC(=O)CCC(=O)O", "systematic", "butanedioic acid"},
      {"CCCC#N", "default", "butanenitrile"},
      {"N#CCCCCC#N", "default", "hexanedinitrile"},
      {"CCCC=O", "default", "butanal"},
      {"OC(=O)CC(C(=O)O)CC(=O)O", "default", "propane-1,2,3-tricarboxylic acid"},
      {"CC(O)CC(=O)O", "default", "3-hydroxybutanoic acid"},
      {"OCCCC(=O)CC", "default", "6-hydroxyhexan-3-one"},
      {"CCCl", "default", "chloroethane"},
      {"ClCCCl", "default", "1,2-dichloroethane"},
      {"BrCC(Br)CO", "default", "2,3-dibromopropan-1-ol"},
      {"CCCC(=O)OC", "default", "methyl butanoate"},
      {"CCC(=O)Cl", "default", "propanoyl chloride"},
      {"NC(=O)CC", "default", "propanamide"},
      {"CC(=O)O", "default", "acetic acid"},
      {"CC(=O)O", "systematic", "ethanoic acid"},
      // Other styles.
      {"CC(O)C", "cas", "2-propanol"},
      {"CCCC(=O)OC", "cas", "butanoic acid methyl ester"},
      {"CCC(Cl)C(=O)OC", "casindex", "butanoic acid, 2-chloro-, methyl ester"},
      {"CCCl", "casindex", "ethane, chloro-"},
      {"CC(=O)C", "traditional", "acetone"},
      {"CCCCCCCCCCCCCCCCCC(=O)O", "traditional", "stearic acid"},
      {"OC(=O)CCCCC(=O)O", "traditional", "adipic acid"},
      // Salts and mixtures.
      {"CC(=O)[O-].[Na+]", "default", "sodium acetate"},
      {"CCCC(=O)[O-].[K+]", "default", "potassium butanoate"},
      {"[Na+].[Na+].[O-]C(=O)CCCC(=O)[O-]", "default", "disodium pentanedioate"},
      {"CCN.Cl", "default", "ethanamine hydrochloride"},
      {"CCO.O", "default", "ethanol hydrate"},
      {"CCO.CCN", "default", "ethanamine; ethanol"},
      {"CCO.CCO.[Na+].[Cl-]", "default", "bis(ethanol); sodium chloride"},
      {"CC(=O)[O-].CC(=O)[O-].[Ca+2]", "default", "calcium diacetate"},
      // A labelled heavy atom has no expression in these names, so its part
      // gets none rather than the name of the unlabelled compound; isotopic
      // hydrogens stay atoms and are left to substituent naming.
      {"O[14CH2]CCl", "default", "BLAH"},
      {"CC(C)C(O)=[17O]", "default", "BLAH"},
      {"CCCC[15NH]C=O", "default", "BLAH"},
      {"C[35SH](=O)=O", "default", "BLAH"},
      {"C[15NH3+]", "default", "BLAH"},
      {"CC(=O)[18O-].[Na+]", "default", "sodium BLAH"},
      // The number of an attachment atom ("[1*]") labels it, not an isotope.
      {"[1*]CCO", "default", "2-hydroxyethyl"},
      {"[2*]CC(=O)O", "default", "carboxymethyl"},
      // A reaction is named as the mixture of its parts.
      {"CCO>>CC=O", "default", "acetaldehyde; ethanol"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, Preset(c.style)), c.name) << c.smiles << " " << c.style;
}

// What naming the molecule prints at the debug level.
std::string TraceOf(const std::string& smiles, unsigned level) {
  const std::uint8_t saved = NamingDebugLevel;
  NamingDebugLevel = static_cast<std::uint8_t>(level);
  testing::internal::CaptureStdout();
  NameOf(smiles);
  std::fflush(stdout);
  std::string text = testing::internal::GetCapturedStdout();
  NamingDebugLevel = saved;
  return text;
}

TEST(NameStructureTest, DebugTraces) {
  EXPECT_EQ(TraceOf("CCCCO", 0), "");
  EXPECT_EQ(TraceOf("CCCCO", 1),
            "Part: CCCCO\nSenior characteristic group ... alcohol\n1 Zones\n0 Ring Systems\n"
            "Parent zone = 1\n");
  // A one-atom part prints only its part line; a dictionary part nothing.
  EXPECT_EQ(TraceOf("[Na+]", 1), "Part: [Na+]\n");
  EXPECT_EQ(TraceOf("CC(=O)O", 1), "");
  // Two zones: one line per zone before the choice.
  EXPECT_EQ(TraceOf("CCCOC=CC", 1),
            "Part: CCCOC=CC\nSenior characteristic group ... none\n2 Zones\n0 Ring Systems\n"
            "zone #1: ring=N suffix=0 atoms=3 hetero=0 hcount=7 subst=1\n"
            "zone #2: ring=N suffix=0 atoms=3 hetero=0 hcount=5 subst=1\n"
            "Parent zone = 2\nFunctional Group: *OCCC\nFunctional Group Prefix: propoxy\n");
  // Level 2 adds the cache: the first methyl is a miss, the second a hit.
  const std::string cache = TraceOf("CC(C)CC(C)C", 2);
  EXPECT_EQ(cache.rfind("Part: CC(C)CC(C)C\nSenior characteristic group ... none\n", 0), 0u)
      << cache;
  const std::size_t miss = cache.find("Cache Miss: 0 *C methyl\n");
  EXPECT_NE(miss, std::string::npos) << cache;
  EXPECT_EQ(cache.find("Cache Miss", miss + 1), std::string::npos) << cache;
  EXPECT_NE(cache.find("Cache Hit: 0 *C methyl\n"), std::string::npos) << cache;
  EXPECT_EQ(TraceOf("CC(C)CC(C)C", 1).find("Cache"), std::string::npos);
}

TEST(NameStructureTest, VeryLongChainNeedsNoDeepStack) {
  // 9,999 carbons (the longest chain with a numerical term) with an OH at
  // one end: every walk over the chain is as deep as the chain is long.
  ROVeza::ZQDefaultMol mol;
  ROVeza::ZQAtomBase* previous = nullptr;
  constexpr unsigned kLength = 9999;
  for (unsigned i = 0; i < kLength; ++i) {
    ROVeza::ZQAtomBase* atom = mol.NewAtom(6);
    atom->SetImplicitHCount(i == 0 ? 3 : 2);
    if (previous != nullptr) mol.NewBond(previous, atom, 1);
    previous = atom;
  }
  ROVeza::ZQAtomBase* oxygen = mol.NewAtom(8);
  oxygen->SetImplicitHCount(1);
  mol.NewBond(previous, oxygen, 1);
  const std::string name = NameStructure(mol, &Preset("default"));
  EXPECT_EQ(name, "nonanonacontanonactanonalian-1-ol");
}

TEST(NameStructureTest, SweepOverRealMolecules) {
  // Every molecule of three real sets is named without a crash, a leak (the
  // helper runs under the sanitizers) or a hang; "BLAH" names come only
  // from the steps that are still missing or from parts without a zone, and
  // no cause may give more of them than it did when the fused skeletons
  // were numbered and the polycycle content landed.
  const std::string data = VK_TEST_DATA_DIR;
  const vk_test_support::ToolResult result = vk_test_support::RunTool(
      std::string(VK_TEST_TOOL_DIR) + "/name_sweep",
      {data + "/misc-sdf.smi", data + "/rdkit-unreadable.smi", data + "/rdkit-ligands.smi"});
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  unsigned long lines = 0, unreadable = 0, named = 0, blah = 0, complexRing = 0, fusion = 0,
                inexpressible = 0, substituent = 0, dummy = 0, other = 0;
  ASSERT_EQ(std::sscanf(result.out.c_str(),
                        "lines %lu unreadable %lu named %lu blah %lu complex-ring %lu fusion %lu "
                        "inexpressible-ring %lu substituent %lu dummy-atom %lu other %lu",
                        &lines, &unreadable, &named, &blah, &complexRing, &fusion, &inexpressible,
                        &substituent, &dummy, &other),
            10)
      << result.out;
  EXPECT_EQ(lines, 225u + 131u + 575u);
  EXPECT_EQ(lines, unreadable + named);
  EXPECT_EQ(blah, complexRing + fusion + inexpressible + substituent + dummy + other);
  EXPECT_GT(named, 800u);
  // Ring substituents are named by rules and polycycles by the spiro, von
  // Baeyer and fusion routes; what still holds "BLAH" comes mostly from
  // polycycles whose skeleton no table lists yet. The substituent step
  // leaves unnamed only dummy atoms with isotopes and atoms without a
  // hydride name; the triiodide is a part no rule names. Three-component
  // fusion names keep "[BLAH]" descriptors, which are not computed.
  EXPECT_LE(blah, 49u) << result.out;
  EXPECT_LE(complexRing, 38u) << result.out;
  EXPECT_LE(fusion, 6u) << result.out;
  EXPECT_LE(inexpressible, 0u) << result.out;
  EXPECT_LE(substituent, 4u) << result.out;
  EXPECT_LE(dummy, 0u) << result.out;
  EXPECT_LE(other, 1u) << result.out;
}

TEST(ElementNameTest, TableIsotopesAndSystematicNames) {
  struct Case {
    unsigned z;
    unsigned mass;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, "BLAH"},          {1, 0, "hydrogen"},       {1, 1, "protium"},
      {1, 2, "deuterium"},     {1, 3, "tritium"},        {1, 4, "hydrogen"},
      {13, 0, "aluminum"},     {16, 0, "sulfur"},        {55, 0, "cesium"},
      {6, 13, "carbon-13"},    {110, 0, "darmstadtium"}, {111, 0, "roentgenium"},
      {112, 0, "ununbium"},    {113, 0, "ununtrium"},    {119, 0, "ununennium"},
      {190, 0, "unennilium"},  {120, 0, "unbinilium"},   {999, 0, "ennennennium"},
      {112, 285, "ununbium-285"}, {1000, 0, "BLAH"},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementNameOf(c.z, c.mass), c.name) << c.z << "/" << c.mass;
}

// n copies of unit in a row.
std::string Repeat(const std::string& unit, unsigned n) {
  std::string text;
  for (unsigned i = 0; i < n; ++i) text += unit;
  return text;
}

// The substituent of n + 1 rings nested in one another, each ring unit
// bearing the next at locant: "2-[2-(inner)unit]unit" for n = 1.
std::string Nested(const std::string& locant, unsigned n, const std::string& inner,
                   const std::string& unit) {
  return Repeat(locant + "[", n) + locant + "(" + inner + ")" + unit + Repeat("]" + unit, n);
}

TEST(NameStructureTest, LongStringsOfRings) {
  // Every ring but the two at the ends ties as a parent; the substituents
  // on either side of each are most of the molecule, and the alike ones
  // (mirror images) share one name.
  EXPECT_EQ(NameOf(Repeat("C1CC1", 20)),
            "1-cyclopropyl-2-[" + Nested("2-", 15, "2-cyclopropylcyclopropyl", "cyclopropyl") +
                "]cyclopropane");
  EXPECT_EQ(NameOf(Repeat("C1OC1", 20)),
            "2-(oxiran-2-yl)-3-[" + Nested("3-", 16, "oxiran-2-yl", "oxiran-2-yl") + "]oxirane");
  // Over a thousand atoms and hundreds of levels deep, every level is named
  // as in the short string.
  EXPECT_EQ(NameOf(Repeat("C1CC1", 340)),
            "1-cyclopropyl-2-[" + Nested("2-", 335, "2-cyclopropylcyclopropyl", "cyclopropyl") +
                "]cyclopropane");
}

TEST(ElementNameTest, DigitRoots) {
  EXPECT_STREQ(ElementDigitRoot(2, 10), "b");
  EXPECT_STREQ(ElementDigitRoot(2, 1), "bi");
  EXPECT_STREQ(ElementDigitRoot(3, 10), "tr");
  EXPECT_STREQ(ElementDigitRoot(3, 0), "tri");
  EXPECT_STREQ(ElementDigitRoot(9, 0), "en");
  EXPECT_STREQ(ElementDigitRoot(9, 10), "enn");
  EXPECT_STREQ(ElementDigitRoot(10, 0), "BLAH");
}

}  // namespace
}  // namespace ZQIUPAC
