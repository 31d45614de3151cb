// Chain parent names: the stem with its unsaturation, the suffixes of
// attached groups and of group carbons in the chain (elision, locants,
// multiplying prefixes, two-ended forms, inner groups), the retained names
// and the presets' locant placement, checked on whole molecules; and the
// trimming of a chain that loses its end group carbons.

#include "iupac/chain_names.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "group_support.h"
#include "iupac/locant_shift.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "naming_presets.h"

namespace {

using ZQIUPAC::ChainCandidate;
using ZQIUPAC::LocantList;
using ZQIUPAC::MakeStylePreset;
using ZQIUPAC::PlainLocant;

using iupac_test::NameOf;

struct NameCase {
  const char* smiles;
  const char* preset;
  const char* name;
};

TEST(ChainNamesTest, AttachedGroupSuffixes) {
  const NameCase cases[] = {
      // One group on a two-atom chain has no locant; elision before a/i/o.
      {"CCO", "default", "ethanol"},
      {"CCN", "default", "ethanamine"},
      {"CC(O)C", "default", "propan-2-ol"},
      {"CCCO", "default", "propan-1-ol"},
      {"CC(S)C", "default", "propane-2-thiol"},
      {"CC(N)C", "default", "propan-2-amine"},
      {"CCCCC(O)C", "default", "hexan-2-ol"},
      // Several groups: locants and a multiplying prefix; none on one atom.
      {"OCCO", "default", "ethane-1,2-diol"},
      {"OCO", "default", "methanediol"},
      {"OCC(O)C(O)CO", "systematic", "butane-1,2,3,4-tetrol"},
      {"CC(=O)C(C)=O", "systematic", "butane-2,3-dione"},
      {"NCCCCN", "default", "butane-1,4-diamine"},
      {"CC(=O)C", "systematic", "propan-2-one"},
      // A two-word suffix multiplies its second word with the groups.
      {"CCC(C)=NO", "default", "butan-2-one oxime"},
      {"CC(=NO)C(C)=NO", "default", "butane-2,3-dione dioxime"},
      {"ClS(=O)(=O)CCS(Cl)(=O)=O", "default", "ethane-1,2-disulfonyl dichloride"},
      {"FS(=O)(=O)CCCS(F)(=O)=O", "cas", "propane-1,3-disulfonyl difluoride"},
      {"CCS(N)(=O)=O", "autonom", "ethanesulfonic acid amide"},
      {"NS(=O)(=O)CCS(N)(=O)=O", "autonom", "ethane-1,2-disulfonic acid diamide"},
      // Locant first under the CAS presets.
      {"CC(O)C", "cas", "2-propanol"},
      {"CC(S)C", "cas", "2-propanethiol"},
      {"CC(O)CC", "cas", "2-butanol"},
      {"CCO", "cas", "ethanol"},
      {"OCCO", "cas", "ethane-1,2-diol"},
      // Retained under the traditional preset.
      {"CC(=O)C", "traditional", "acetone"},
      {"CC(=O)C", "default", "acetone"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(ChainNamesTest, GroupCarbonSuffixes) {
  const NameCase cases[] = {
      {"CCCC(=O)O", "default", "butanoic acid"},
      {"OC(=O)CCC(=O)O", "systematic", "butanedioic acid"},
      {"CCCC#N", "default", "butanenitrile"},
      {"N#CCCCCC#N", "default", "hexanedinitrile"},
      {"CCCC=O", "default", "butanal"},
      {"CC=CC=O", "default", "but-2-enal"},
      {"CCCC(=O)Cl", "default", "butanoyl chloride"},
      {"ClC(=O)CCC(=O)Cl", "default", "butanedioyl dichloride"},
      {"CCC(=O)N", "systematic", "propanamide"},
      {"CCC=NO", "default", "propanal oxime"},
      {"ON=CCC=NO", "default", "propanedial dioxime"},
      {"ON=CC=NO", "default", "oxalaldehyde dioxime"},
      {"ON=CCC(C=NO)CC=NO", "default", "propane-1,2,3-tricarbaldehyde trioxime"},
      {"ClC(=O)CC(C(Cl)=O)CC(Cl)=O", "default", "propane-1,2,3-tricarbonyl trichloride"},
      {"NC(=O)CC(N)=O", "autonom", "propanedioic acid diamide"},
      {"NNC(=O)C(=O)NN", "autonom", "ethanedioic acid dihydrazide"},
      {"NC(=O)CC(C(N)=O)CC(N)=O", "autonom", "propane-1,2,3-tricarboxylic acid triamide"},
      {"[O-]C(=O)CC(C(=O)[O-])CC(=O)[O-]", "autonom",
       "propane-1,2,3-tricarboxylic acid trianion"},
      {"CCCCC(N)=O", "autonom", "pentanoic acid amide"},
      // An acid word with the atom of its hydrogen stays unmultiplied.
      {"SC(=O)CC(C(=O)S)CC(=O)S", "default", "propane-1,2,3-tricarbothioic S-acid"},
      {"OC(=S)CC(C(=S)O)CC(=S)O", "default", "propane-1,2,3-tricarbothioic O-acid"},
      {"OC(=[Se])CC(C(=[Se])O)CC(=[Se])O", "cas", "propane-1,2,3-tricarboselenoic O-acid"},
      // Retained diacid names: the halide builder writes the count itself,
      // the other retained words take it here.
      {"ClC(=O)C(Cl)=O", "default", "oxalyl dichloride"},
      {"BrC(=O)C(Br)=O", "iupac", "oxalyl dibromide"},
      {"[N-]=[N+]=NC(=O)C(=O)N=[N+]=[N-]", "default", "oxalyl diazide"},
      {"ClC(=O)CC(Cl)=O", "traditional", "malonyl dichloride"},
      {"ClC(=O)CCCCC(Cl)=O", "traditional", "adipoyl dichloride"},
      {"N=C(Cl)C(Cl)=N", "default", "oxalimidoyl dichloride"},
      {"ClC(=NN)CC(Cl)=NN", "traditional", "malonohydrazonoyl dichloride"},
      {"[O-]C(=O)C([O-])=O", "autonom", "oxalic acid dianion"},
      {"CCCC(=S)S", "default", "butanedithioic acid"},
      // Thioic O-acids keep their own kind under autonom: their group atoms
      // belong to the suffix and the group carbon ends the chain.
      {"CC(=S)O", "autonom", "thioacetic acid"},
      {"CCCCCC(=S)O", "autonom", "hexanethioic acid"},
      {"CCCCCC(=O)S", "autonom", "hexanethioic acid"},
      {"OC(=S)CCC(=S)O", "autonom", "butanebis(thioic O-acid)"},
      {"CCCC(=[Se])O", "autonom", "selenobutyric acid"},
      // Two-ended forms that are not "edi" + word.
      {"SC(=S)CCC(=S)S", "default", "butanebis(dithioic acid)"},
      // Inner groups: end carbons trimmed, renumbered.
      {"OC(=O)CC(C(=O)O)CC(=O)O", "default", "propane-1,2,3-tricarboxylic acid"},
      {"OC(=O)CC(C(=O)O)C", "systematic", "2-methylbutanedioic acid"},
      // Retained acid names only with flag 4 clear.
      {"CC(=O)O", "default", "acetic acid"},
      {"CC(=O)O", "systematic", "ethanoic acid"},
      {"OC=O", "systematic", "methanoic acid"},
      {"CC(=O)Cl", "default", "acetyl chloride"},
      {"CC(=O)Cl", "systematic", "ethanoyl chloride"},
      {"CCCCCCCCCCCCCCCCCC(=O)O", "traditional", "stearic acid"},
      {"CCCCCCCCCCCCCCCCCC(=O)O", "default", "octadecanoic acid"},
      {"OC(=O)CCCCC(=O)O", "traditional", "adipic acid"},
      {"OC(=O)CCCCC(=O)O", "systematic", "hexanedioic acid"},
      {"OC(=O)/C=C/C=C/C(=O)O", "traditional", "(2E,4E)-muconic acid"},
      // The decanoic stem "capr" keeps its own words, but one joined by "o"
      // would read "capro-" (hexanoic): those chains keep systematic names.
      {"CCCCCCCCCC(=O)O", "traditional", "capric acid"},
      {"CCCCCCCCCC=O", "traditional", "capraldehyde"},
      {"CCCCCCCCCC#N", "traditional", "decanenitrile"},
      {"CCCCCCCCCC(=O)NN", "traditional", "decanohydrazide"},
      {"CCCCCCCCC#N", "traditional", "pelargononitrile"},
      // The ester words after the stem may name a hexanoyl group.
      {"CCCCCCCCCC(=O)OC(=O)CCCCC", "traditional", "capric acid caproyl ester"},
      {"C=CC(=O)O", "systematic", "prop-2-enoic acid"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(ChainNamesTest, LoneGroupCarbonOutsideTheChain) {
  // C0 C1(C2) C3(=O4)O5 named on the chain C0-C1-C2, which carries the
  // carboxy carbon as its only, inner group.
  iupac_test::PerceivedPart part =
      iupac_test::Perceive("CC(C)C(=O)O", iupac_test::Preset("systematic"));
  ZQIUPAC::NamingContext& context = *part.context;
  context.seniorKind = part.SeniorKind();
  ChainCandidate chain;
  chain.Start(part.Atom(0));
  chain.atoms.push_back(part.Atom(1));
  chain.atoms.push_back(part.Atom(2));
  chain.length = 3;
  std::string name, lead;
  ZQIUPAC::PrefixList list;
  bool hyphen = false;
  ZQIUPAC::ChainMultiSuffixName(chain, context, name, list, lead, hyphen);
  EXPECT_EQ(name, "propane-2-carboxylic acid");
  EXPECT_NE(part.Record(3).mark, 0);
  EXPECT_EQ(chain.length, 3u);
}

TEST(ChainNamesTest, ChainWithoutItsGroupGetsThePlainName) {
  // C0 C1 O2 named on the chain C0 alone: no hydroxy group on it.
  iupac_test::PerceivedPart part = iupac_test::Perceive("CCO", iupac_test::Preset("default"));
  ZQIUPAC::NamingContext& context = *part.context;
  context.seniorKind = part.SeniorKind();
  ASSERT_NE(context.seniorKind, 0);
  ChainCandidate chain;
  chain.Start(part.Atom(0));
  std::string name, lead;
  ZQIUPAC::PrefixList list;
  bool hyphen = false;
  const std::uint8_t level = ZQIUPAC::NamingDebugLevel;
  ZQIUPAC::NamingDebugLevel = 1;
  testing::internal::CaptureStdout();
  ZQIUPAC::ChainSuffixName(chain, context, name, list, lead, hyphen);
  const std::string trace = testing::internal::GetCapturedStdout();
  ZQIUPAC::NamingDebugLevel = level;
  EXPECT_EQ(name, "methane");
  EXPECT_EQ(trace, "Error: Couldn't find suffix on parent!\n");
  EXPECT_EQ(context.seniorKind, 0);
}

TEST(ChainNamesTest, HydrocarbonStems) {
  const NameCase cases[] = {
      {"C=CC=C", "default", "buta-1,3-diene"},
      {"C=CCC#C", "default", "pent-1-en-4-yne"},
      {"C#CCCC#C", "default", "hexa-1,5-diyne"},
      {"CC=CC", "systematic", "but-2-ene"},
      {"CC=CC", "cas", "2-butene"},
      {"CC#CC", "cas", "2-butyne"},
      {"CCC(C)CC", "default", "3-methylpentane"},
      // Two-atom chains print no locant for their multiple bond.
      {"C=C", "systematic", "ethene"},
      {"C#C", "systematic", "ethyne"},
      {"C=C=C", "systematic", "propa-1,2-diene"},
      // Style flag 1 names the bare hydrocarbons.
      {"C=C", "default", "ethylene"},
      {"C#C", "default", "acetylene"},
      {"C=C=C", "default", "allene"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

ChainCandidate Unsaturated(unsigned length, std::initializer_list<unsigned> doubles,
                           std::initializer_list<unsigned> triples) {
  ChainCandidate c;
  c.length = length;
  for (unsigned p : doubles) c.doubleBondLocants.push_back(PlainLocant(p));
  for (unsigned p : triples) c.tripleBondLocants.push_back(PlainLocant(p));
  c.doubleBonds = static_cast<unsigned>(doubles.size());
  c.multipleBonds = c.doubleBonds + static_cast<unsigned>(triples.size());
  c.multipleBondLocants = c.doubleBondLocants;
  c.multipleBondLocants.insert(c.multipleBondLocants.end(), c.tripleBondLocants.begin(),
                               c.tripleBondLocants.end());
  return c;
}

TEST(ChainNamesTest, UnsaturationNames) {
  const struct {
    ChainCandidate chain;
    bool an;
    const char* text;
  } cases[] = {
      {Unsaturated(3, {}, {}), true, "propan"},
      {Unsaturated(3, {}, {}), false, "prop"},
      {Unsaturated(4, {2}, {}), true, "but-2-en"},
      {Unsaturated(4, {3, 1}, {}), true, "buta-1,3-dien"},
      {Unsaturated(6, {}, {1, 5}), true, "hexa-1,5-diyn"},
      {Unsaturated(5, {1}, {4}), true, "pent-1-en-4-yn"},
      {Unsaturated(7, {1, 3}, {5}), true, "hepta-1,3-dien-5-yn"},
      {Unsaturated(7, {1}, {3, 5}), true, "hept-1-en-3,5-diyn"},
      {Unsaturated(2, {1}, {}), true, "eth" "en"},
      {Unsaturated(1, {}, {}), true, "methan"},
  };
  const ZQIUPAC::StylePreset style{};
  for (const auto& c : cases) {
    std::string out;
    ZQIUPAC::ChainUnsaturationName(out, c.chain, c.an, style);
    EXPECT_EQ(out, c.text);
  }
}

TEST(ChainNamesTest, TrimmingRenumbersBondLocants) {
  ChainCandidate chain = Unsaturated(5, {2}, {4});
  ROVeza::ZQDefaultMol mol;
  for (int i = 0; i < 5; ++i) chain.atoms.push_back(mol.NewAtom(6));
  ROVeza::ZQAtomBase* second = chain.atoms[1];
  ROVeza::ZQAtomBase* fourth = chain.atoms[3];

  ZQIUPAC::TrimChainCandidate(chain, true, true);
  EXPECT_EQ(chain.length, 3u);
  ASSERT_EQ(chain.atoms.size(), 3u);
  EXPECT_EQ(chain.atoms.front(), second);
  EXPECT_EQ(chain.atoms.back(), fourth);
  EXPECT_EQ(chain.doubleBondLocants, LocantList{PlainLocant(1)});
  EXPECT_EQ(chain.tripleBondLocants, LocantList{PlainLocant(3)});
  EXPECT_EQ(chain.multipleBondLocants, (LocantList{PlainLocant(1), PlainLocant(3)}));

  // Dropping only the last atom keeps the numbering.
  ZQIUPAC::TrimChainCandidate(chain, false, true);
  EXPECT_EQ(chain.length, 2u);
  EXPECT_EQ(chain.doubleBondLocants, LocantList{PlainLocant(1)});
}

TEST(ChainNamesTest, ShiftLocantsDownKeepsKindLetterAndPrimes) {
  LocantList list{PlainLocant(2), PlainLocant(3),
                  ZQIUPAC::MakeLocant(ZQIUPAC::kLocantKindN, 4, 1, 2)};
  ZQIUPAC::ShiftLocantsDown(list);
  EXPECT_EQ(list, (LocantList{PlainLocant(1), PlainLocant(2),
                              ZQIUPAC::MakeLocant(ZQIUPAC::kLocantKindN, 3, 1, 2)}));
  LocantList empty;
  ZQIUPAC::ShiftLocantsDown(empty);
  EXPECT_TRUE(empty.empty());
  // A code without a number does not borrow from its kind.
  LocantList bare{ZQIUPAC::kLocantUnspecified};
  ZQIUPAC::ShiftLocantsDown(bare);
  EXPECT_EQ(bare.front(), ZQIUPAC::kLocantUnspecified);
}

}  // namespace
