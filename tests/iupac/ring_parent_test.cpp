// Ring parents with suffixes and prefixes: real monocyclic compounds under
// six naming styles (none of them a whole-part dictionary entry, so every
// name is built here), the N-oxide form, E/Z descriptors of ring double
// bonds by ring size, and the choice between ring zones tied on every
// count.

#include "iupac/ring_parent.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/name_dictionary.h"
#include "iupac/name_structure.h"
#include "naming_presets.h"
#include "ring_support.h"

namespace {

using iupac_test::NameOf;
using iupac_test::Preset;

// Whether the whole molecule is a PartName record that applies under the
// style (its name would then not come from the ring naming).
bool InPartName(const std::string& smiles, const ZQIUPAC::StylePreset& style) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  ZQIUPAC::PartEntry entry;
  ZQIUPAC::WriteNamingKey(entry.key, mol, style);
  return ZQIUPAC::LookupPartName(entry, style);
}

TEST(RingParentTest, RealMonocyclicCompoundsUnderSixStyles) {
  struct Case {
    const char* smiles;
    const char* names[6];  // default, iupac, cas, casindex, traditional, autonom
  };
  const char* const presets[6] = {"default", "iupac", "cas", "casindex", "traditional", "autonom"};
  const Case cases[] = {
      {"OC(=O)c1ccccn1",
       {"pyridine-2-carboxylic acid", "pyridine-2-carboxylic acid", "2-pyridinecarboxylic acid",
        "2-pyridinecarboxylic acid", "picolinic acid", "pyridine-2-carboxylic acid"}},
      {"Oc1ccccn1",
       {"pyridin-2-ol", "pyridin-2-ol", "2-pyridinol", "2-pyridinol", "pyridin-2-ol",
        "pyridin-2-ol"}},
      {"OC1CCCCC1",
       {"cyclohexanol", "cyclohexanol", "cyclohexanol", "cyclohexanol", "cyclohexanol",
        "cyclohexanol"}},
      {"OC(=O)c1ccccc1C(=O)O",
       {"phthalic acid", "phthalic acid", "phthalic acid", "phthalic acid", "phthalic acid",
        "phthalic acid"}},
      {"OC(=O)C1CCCCC1C(=O)O",
       {"cyclohexane-1,2-dicarboxylic acid", "cyclohexane-1,2-dicarboxylic acid",
        "cyclohexane-1,2-dicarboxylic acid", "cyclohexane-1,2-dicarboxylic acid",
        "cyclohexane-1,2-dicarboxylic acid", "cyclohexane-1,2-dicarboxylic acid"}},
      {"OC(=O)c1ccccc1Cl",
       {"2-chlorobenzoic acid", "2-chlorobenzoic acid", "2-chlorobenzoic acid",
        "benzoic acid, 2-chloro-", "2-chlorobenzoic acid", "2-chloro-benzoic acid"}},
      // The N-oxide drawn with N=O (kind 585).
      {"O=N1=CC=CC=C1",
       {"pyridine 1-oxide", "pyridine 1-oxide", "pyridine 1-oxide", "pyridine 1-oxide",
        "pyridine 1-oxide", "pyridine 1-oxide"}},
      {"CC1CCCCC1=O",
       {"2-methylcyclohexanone", "2-methylcyclohexan-1-one", "2-methyl-1-cyclohexanone",
        "1-cyclohexanone, 2-methyl-", "2-methylcyclohexanone", "2-methyl-cyclohexan-1-one"}},
      {"O=Cc1cccs1",
       {"thiophene-2-carbaldehyde", "thiophene-2-carbaldehyde", "2-thiophenecarboxaldehyde",
        "2-thiophenecarboxaldehyde", "thiophene-2-carbaldehyde", "thiophene-2-carbaldehyde"}},
      {"OC(=O)c1ccc(cc1)N(=O)=O",
       {"4-nitrobenzoic acid", "4-nitrobenzoic acid", "4-nitrobenzoic acid",
        "benzoic acid, 4-nitro-", "4-nitrobenzoic acid", "4-nitro-benzoic acid"}},
      {"CCOC(=O)C1CCNCC1",
       {"ethyl piperidine-4-carboxylate", "ethyl piperidine-4-carboxylate",
        "4-piperidinecarboxylic acid ethyl ester", "4-piperidinecarboxylic acid, ethyl ester",
        "isonipecotic acid ethyl ester", "piperidine-4-carboxylic acid ethyl ester"}},
      {"NC(=O)c1ccco1",
       {"furan-2-carboxamide", "furan-2-carboxamide", "2-furancarboxamide", "2-furancarboxamide",
        "2-furamide", "furan-2-carboxylic acid amide"}},
      {"Oc1cc(O)cc(O)c1",
       {"benzene-1,3,5-triol", "benzene-1,3,5-triol", "benzene-1,3,5-triol",
        "benzene-1,3,5-triol", "phloroglucinol", "benzene-1,3,5-triol"}},
      {"OC1CCC(CC1)C(=O)O",
       {"4-hydroxycyclohexanecarboxylic acid", "4-hydroxycyclohexane-1-carboxylic acid",
        "4-hydroxy-1-cyclohexanecarboxylic acid", "1-cyclohexanecarboxylic acid, 4-hydroxy-",
        "4-hydroxycyclohexanecarboxylic acid", "4-hydroxy-cyclohexane-1-carboxylic acid"}},
      {"O=C1C=CC(=O)C=C1",
       {"1,4-benzoquinone", "cyclohexa-2,5-diene-1,4-dione",
        "cyclohexa-2,5-diene-1,4-dione", "cyclohexa-2,5-diene-1,4-dione", "p-benzoquinone",
        "[1,4]benzoquinone"}},
      {"CN1CCOCC1",
       {"4-methylmorpholine", "4-methylmorpholine", "4-methylmorpholine", "morpholine, 4-methyl-",
        "4-methylmorpholine", "4-methyl-morpholine"}},
      {"CC1(C)OCCO1",
       {"2,2-dimethyl-1,3-dioxolane", "2,2-dimethyl-1,3-dioxolane", "2,2-dimethyl-1,3-dioxolane",
        "1,3-dioxolane, 2,2-dimethyl-", "2,2-dimethyl-1,3-dioxolane",
        "2,2-dimethyl-[1,3]dioxolane"}},
  };
  for (const Case& c : cases) {
    for (int p = 0; p < 6; ++p) {
      const ZQIUPAC::StylePreset& style = Preset(presets[p]);
      EXPECT_FALSE(InPartName(c.smiles, style)) << c.smiles << " is a " << presets[p]
                                                << " PartName record";
      EXPECT_EQ(NameOf(c.smiles, style), c.names[p]) << c.smiles << " " << presets[p];
    }
  }
}

TEST(RingParentTest, TwoWordSuffixesCountEveryGroupOnTheSecondWord) {
  // "dione oxime" would name a single oxime.
  for (const char* preset : {"default", "cas", "traditional"}) {
    EXPECT_EQ(NameOf("ON=C1CCCCC1=NO", preset), "cyclohexane-1,2-dione dioxime") << preset;
    const std::string name = NameOf("ON=Cc1cccc(C=NO)c1", preset);
    EXPECT_TRUE(name.ends_with("aldehyde dioxime")) << preset << " " << name;
  }
}

TEST(RingParentTest, TraditionalQuinonesCountPairsOfOxoGroups) {
  // Two oxo groups on a fully conjugated ring make one quinone, named
  // without a multiplying prefix; four make a diquinone. A ring that an sp3
  // atom or an NH interrupts carries a dione, whatever the count.
  const std::pair<const char*, const char*> cases[] = {
      {"O=C1C(=O)c2ccccc2-c2ccccc12", "phenanthrene-9,10-quinone"},
      {"O=C1C=CC(=O)C2=C1C=CC(=O)C2=O", "naphthalene-1,2,5,8-diquinone"},
      {"O=C1C=CC(=O)c2ncccc21", "quinoline-5,8-quinone"},
      {"O=C1C2=C(CCCC2)C(=O)c2ccccc21", "1,2,3,4-tetrahydroanthracene-9,10-quinone"},
      {"O=C1CCC(=O)CC1", "cyclohexane-1,4-dione"},
      {"O=C1CCCC(=O)C1", "cyclohexane-1,3-dione"},
      {"CN1C(=O)C=CC1=O", "1-methyl-3-pyrroline-2,5-dione"},
      {"CC(C)Cn1cc(I)c(=O)n(CC(C)C)c1=O", "5-iodo-1,3-diisobutyl-pyrimidine-2,4-dione"},
      {"O=c1[nH]c2ccccc2c(=O)n1C", "3-methyl-1H-quinazoline-2,4-dione"},
      {"O=C1CC(=O)c2ccccc21", "indane-1,3-dione"},
      {"O=C1C=CC(=O)C1", "cyclopent-4-ene-1,3-dione"},
      {"O=C1CC(=O)CC(=O)C1", "cyclohexane-1,3,5-trione"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(NameOf(smiles, "traditional"), name) << smiles;
}

TEST(RingParentTest, RingDoubleBondDescriptorsFromEightAtoms) {
  struct Case {
    const char* smiles;
    const char* name;
  };
  const Case cases[] = {
      {"C1C/C=C\\CC/C=C\\1", "(1Z,5Z)-cycloocta-1,5-diene"},
      {"CC1=CCCCCC/C=C/1", "(3E)-2-methylcyclonona-1,3-diene"},
      {"CC1=CC/C=C\\CC1", "1-methylcyclohepta-1,4-diene"},
      {"C1C/C=C\\CCC1", "cycloheptene"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.smiles, "default"), c.name) << c.smiles;
}

// The ring atom bonded to the atom of the element, in the part's order.
unsigned RingAtomNextTo(const iupac_test::PerceivedPart& part, unsigned element) {
  for (unsigned i = 0; i < part.mol->AtomCount(); ++i) {
    if (part.Atom(i)->GetAtomicNumber() != element) continue;
    for (unsigned j = 0; j < part.mol->AtomCount(); ++j)
      if (part.Atom(j)->IsInRing() && part.Atom(j)->FindBond(part.Atom(i)) != nullptr) return j;
  }
  return ~0u;
}

TEST(RingParentTest, TiedRingZonesAreToldApartByPrefixes) {
  // Two benzene rings with the same counts and one prefix each besides the
  // other ring: the same ring is the parent whichever is written first.
  bool brominatedParent[2] = {false, false};
  const char* const smiles[2] = {"Clc1ccc(Cc2ccc(Br)cc2)cc1", "Brc1ccc(Cc2ccc(Cl)cc2)cc1"};
  for (int k = 0; k < 2; ++k) {
    iupac_test::PerceivedPart part = iupac_test::PrepareRingPart(smiles[k]);
    ZQIUPAC::NamingContext& context = *part.context;
    const unsigned parent = ZQIUPAC::ChooseParentZone(context);
    brominatedParent[k] =
        context.zones[RingAtomNextTo(part, 35)] == static_cast<int>(parent);
  }
  EXPECT_EQ(brominatedParent[0], brominatedParent[1]);
}

}  // namespace
