// Choice and numbering of the principal chain: the candidate order (groups,
// length, unsaturation, locants, substituent names), prefixes with their
// locants and E/Z descriptors, the walks for substituent chains, and a
// chain long enough that a recursive walk would exhaust the call stack.

#include "iupac/chain_parent.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "group_support.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "iupac/prefixes.h"
#include "iupac/zones.h"
#include "naming_presets.h"

namespace {

using ZQIUPAC::ChainCandidate;
using ZQIUPAC::LocantList;
using ZQIUPAC::NamingContext;
using ZQIUPAC::PlainLocant;

// An acyclic part prepared as the zone step prepares it: groups perceived,
// chain zones numbered, senior kind found, zone 1 the parent.
iupac_test::PerceivedPart Prepare(const std::string& smiles, const char* preset = "default") {
  iupac_test::PerceivedPart part = iupac_test::Perceive(smiles, iupac_test::Preset(preset));
  NamingContext& context = *part.context;
  ZQIUPAC::SetSubstituentNamer(&ZQIUPAC::CacheFunctionalGroup);
  context.zoneCount = ZQIUPAC::AssignChainZones(context);
  context.seniorKind = ZQIUPAC::FindSeniorGroupKind(context);
  context.parentZone = 1;
  return part;
}

// The principal chain as the chain parent chooses it.
ChainCandidate BestParentChain(NamingContext& context) {
  ChainCandidate best, current;
  for (ROVeza::ZQAtomBase* atom : context.atomPointers) {
    if (atom == nullptr || context.zones[atom->GetIdx()] != static_cast<int>(context.parentZone))
      continue;
    if (!ZQIUPAC::IsChainEndAtom(atom, context, context.parentZone, context.seniorKind)) continue;
    current.Start(atom);
    ZQIUPAC::ChooseParentChain(current, best, atom, nullptr, context);
    EXPECT_EQ(current.length, 1u);
    EXPECT_TRUE(current.substituentLocants.empty() && current.principalGroupLocants.empty());
  }
  return best;
}

std::vector<unsigned> Indices(const ChainCandidate& chain) {
  std::vector<unsigned> out;
  for (const ROVeza::ZQAtomBase* atom : chain.atoms) out.push_back(atom->GetIdx());
  return out;
}

using iupac_test::NameOf;

TEST(ChainParentTest, ChainRunsFromTheEndNearerTheGroup) {
  // Atoms: C0 C1 C2 C3(O4) C5: the chain starts at C5.
  iupac_test::PerceivedPart part = Prepare("CCCC(O)C");
  ChainCandidate best = BestParentChain(*part.context);
  EXPECT_EQ(Indices(best), (std::vector<unsigned>{5, 3, 2, 1, 0}));
  EXPECT_EQ(best.principalGroups, 1u);
  EXPECT_EQ(best.principalGroupLocants, LocantList{PlainLocant(2)});
  EXPECT_EQ(ZQIUPAC::NameChainParent(*part.context), "pentan-2-ol");
}

TEST(ChainParentTest, GroupCarbonsEndTheChain) {
  iupac_test::PerceivedPart part = Prepare("OC(=O)CC(C)CC(=O)O", "systematic");
  ChainCandidate best = BestParentChain(*part.context);
  EXPECT_EQ(best.length, 5u);
  EXPECT_EQ(best.principalGroups, 2u);
  EXPECT_TRUE(best.firstIsGroup && best.lastIsGroup);
  EXPECT_EQ(best.substituentLocants, LocantList{PlainLocant(3)});
  EXPECT_EQ(ZQIUPAC::NameChainParent(*part.context), "3-methylpentanedioic acid");
}

TEST(ChainParentTest, CandidateOrder) {
  const struct {
    const char* smiles;
    const char* preset;
    const char* name;
  } cases[] = {
      // A chain that ends in the group carbon beats a longer one that
      // carries the group as a branch.
      {"OC(=O)C(CC)CC", "systematic", "2-ethylbutanoic acid"},
      // Length before unsaturation; under style flag 3 unsaturation first.
      {"C=CC(CCC)CCC", "default", "4-vinylheptane"},
      {"C=CC(CCC)CCC", "traditional", "3-propylhex-1-ene"},
      // Equal length: the unsaturated chain.
      {"CCC(CC)C=C", "default", "3-ethylpent-1-ene"},
      // Lower multiple-bond locants, then lower substituent locants.
      {"CC=CC(C)C", "systematic", "4-methylpent-2-ene"},
      {"CC(C)CC(C)(C)C", "systematic", "2,2,4-trimethylpentane"},
      // More substituents on a chain of equal length.
      {"CCC(C)C(CC)CC", "iupac", "3-ethyl-4-methylhexane"},
      // Everything numeric equal: the earlier name at the first difference.
      {"CC(Cl)CC(Br)C", "iupac", "2-bromo-4-chloropentane"},
      {"BrCCCCl", "iupac", "1-bromo-3-chloropropane"},
      // The same name first (methyl at 2 from either end): the next decides,
      // whichever end the drawing starts at.
      {"CC(C)C(Br)CCC(Cl)C(C)C", "iupac", "3-bromo-6-chloro-2,7-dimethyloctane"},
      {"CC(C)C(Cl)CCC(Br)C(C)C", "iupac", "3-bromo-6-chloro-2,7-dimethyloctane"},
      // Branched substituent chains from their free valence: the walk
      // leaves out branches that can only give worse chains, as the parent
      // walk does; ties on length go to the locants and names.
      {"c1ccccc1C(C)(C)C(C)(C)C(C)C", "iupac", "2,3,3,4-tetramethylpentan-2-ylbenzene"},
      {"c1ccccc1C(CC)C(CC)CC", "iupac", "4-ethylhexan-3-ylbenzene"},
      {"C1CCCCC1C(C=C)C(C)CC=C", "iupac", "4-methylhepta-1,6-dien-3-ylcyclohexane"},
      {"c1ccccc1C(C)C(Cl)C(Br)C", "iupac", "(4-bromo-3-chloropentan-2-yl)benzene"},
      {"c1ccccc1CC(CC(C)C)CC(C)C", "iupac", "[4-methyl-2-(2-methylpropyl)pentyl]benzene"},
      // Style flag 7 ends a list of several prefixes in "-".
      {"BrCCCCl", "default", "1-bromo-3-chloro-propane"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

// The chain parent leaves out continuations that can only lead to worse
// chains; its choice must be that of the walk over every path, also where
// many chains tie on length and the later criteria (unsaturation, group
// and substituent locants, substituent names) or the walking order decide.
TEST(ChainParentTest, PrincipalChainMatchesTheWalkOverEveryPath) {
  const char* const shapes[] = {
      "CC(C)(C)C(C)(C)C(C)(C)C(C)(C)C",             // combs: ends tie three ways
      "CCC(CC)(CC)C(CC)(CC)C(CC)(CC)CC",
      "CC(C)CC(C)CC(C)CC(C)CC(C)C",                 // methyl every third carbon
      "CC(C(C)C)CCC(C(C)C)CCC(C(C)C)C",             // isopropyl branches
      "CC(C)(C)CC(C(C)(C)C)CC(C)(C)C",              // tert-butyl branches
      "C(CC(CC)CC)(CC(CC)CC)CC(CC)CC",              // symmetric dendrimer
      "C(C(C(C)C)C(C)C)(C(C(C)C)C(C)C)C(C(C)C)C(C)C",
      "C=CC(CC)(CC)C(CC=C)(CC)CC",                  // length ties, unsaturation
      "C=CC(CCC)CCC",                               // flag 3: unsaturation first
      "CC(C#C)C(C=C)C(C)C",
      "CC(Cl)C(C)(CBr)C(C)CF",                      // substituent names decide
      "CC(C)C(C)C(CC)C(C)C(C)C",
      "OCC(CO)C(CO)C(CO)CO",                        // principal groups
      "OCC(C)C(C)(O)C(C)CO",
      "OC(=O)CC(CC(=O)O)(C(=O)O)CC(=O)O",           // four acid groups
      "OC(=O)C(C)C(C)(C)C(C)C(=O)O",                // group carbons at both ends
      "CC(C(=O)O)C(C(=O)O)(C(=O)O)C",               // groups passed, not taken
      "CCC(C(=O)O)CC(C(C=O)C=O)CC(C)C=O",
      "NCC(CN)C(CC)C(C)CN",
      "O=CCC(C=O)C(C)CC=O",
      "CC(=O)C(C)C(=O)C(C)C(C)=O",
  };
  for (const char* preset : {"default", "iupac", "cas", "systematic", "traditional"}) {
    for (const char* smiles : shapes) {
      iupac_test::PerceivedPart part = Prepare(smiles, preset);
      NamingContext& context = *part.context;
      const ChainCandidate whole = BestParentChain(context);
      ChainCandidate chosen, current;
      ZQIUPAC::ChoosePrincipalChain(current, chosen, context);
      SCOPED_TRACE(std::string(smiles) + " " + preset);
      EXPECT_EQ(Indices(chosen), Indices(whole));
      EXPECT_EQ(chosen.principalGroupLocants, whole.principalGroupLocants);
      EXPECT_EQ(chosen.multipleBondLocants, whole.multipleBondLocants);
      EXPECT_EQ(chosen.substituentLocants, whole.substituentLocants);
      EXPECT_EQ(chosen.firstIsGroup, whole.firstIsGroup);
      EXPECT_EQ(chosen.lastIsGroup, whole.lastIsGroup);
    }
  }
  // Of the three ends that tie at each side of a comb, the first in atom
  // order starts the chain: the methyl C0, then C1 ... C9 and the first
  // methyl of C9.
  iupac_test::PerceivedPart part = Prepare("CC(C)(C)C(C)(C)C(C)(C)C(C)(C)");
  ChainCandidate chosen, current;
  ZQIUPAC::ChoosePrincipalChain(current, chosen, *part.context);
  EXPECT_EQ(Indices(chosen), (std::vector<unsigned>{0, 1, 4, 7, 10, 11}));
}

TEST(ChainParentTest, PrefixLocantsAndStereo) {
  const struct {
    const char* smiles;
    const char* preset;
    const char* name;
  } cases[] = {
      // A lone substituent on a two-atom chain (no senior group) has no
      // locant; two of them keep theirs; a lone chain atom has none.
      {"CCCl", "default", "chloroethane"},
      {"ClCCCl", "default", "1,2-dichloroethane"},
      {"CC(Cl)Cl", "default", "1,1-dichloroethane"},
      {"ClC", "default", "chloromethane"},
      {"ClCCl", "default", "dichloromethane"},
      {"CCC(Cl)C(=O)OC", "default", "methyl 2-chlorobutanoate"},
      // One E/Z double bond: no locant; two: both.
      {"C/C=C/C", "default", "(E)-but-2-ene"},
      {"C/C=C\\C", "default", "(Z)-but-2-ene"},
      {"C/C=C/C=C/C", "default", "(2E,4E)-hexa-2,4-diene"},
      {"C/C=C\\CC/C=C/C", "default", "(2Z,6E)-octa-2,6-diene"},
      {"C/C=C/C", "systematic", "(E)-but-2-ene"},
      // An odd cumulated chain is one E/Z unit, cited at its first locant.
      {"Br/C=C=C=C/Cl", "default", "(E)-1-bromo-4-chloro-buta-1,2,3-triene"},
      {"Cl\\C=C=C=C\\Br", "default", "(E)-1-bromo-4-chloro-buta-1,2,3-triene"},
      {"Br/C=C=C=C\\Cl", "default", "(Z)-1-bromo-4-chloro-buta-1,2,3-triene"},
      {"C(/Br)=C=C=C/Cl", "default", "(Z)-1-bromo-4-chloro-buta-1,2,3-triene"},
      {"C/C=C=C=C=C=C/C", "default", "(E)-octa-2,3,4,5,6-pentaene"},
      {"C/C=C=C=C=C=C\\C", "default", "(Z)-octa-2,3,4,5,6-pentaene"},
      {"OC(=O)/C=C=C=C/C", "default", "(E)-hexa-2,3,4-trienoic acid"},
      {"CC(C)=C=C=C/Cl", "default", "1-chloro-4-methyl-penta-1,2,3-triene"},
      {"C/C=C=C/C", "default", "penta-2,3-diene"},
      {"Br/C=C=C=C/C=C\\C", "default", "(1E,5Z)-1-bromohepta-1,2,3,5-tetraene"},
      {"Br/C(F)=C=C=C/Cl", "default", "(E)-1-bromo-4-chloro-1-fluoro-buta-1,2,3-triene"},
      {"F/C(Br)=C=C=C/Cl", "default", "(Z)-1-bromo-4-chloro-1-fluoro-buta-1,2,3-triene"},
      {"C1CCCCC/C=C=C=C/CCCC1", "default", "(1E)-cyclotetradeca-1,2,3-triene"},
      {"C[C@H](O)CC", "default", "(2S)-butan-2-ol"},
      // Prefixes before a name that begins with a locant end in "-".
      {"CC=C(C)C", "cas", "2-methyl-2-butene"},
      // Inverted names.
      {"CCCl", "casindex", "ethane, chloro-"},
      {"CC(C)C", "casindex", "propane, 2-methyl-"},
      {"CC(O)C", "casindex", "2-propanol"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(ChainParentTest, ChainNumberingIsWrittenToTheAtomRecords) {
  iupac_test::PerceivedPart part = Prepare("CCCC(O)C");
  ZQIUPAC::NameChainParent(*part.context);
  const unsigned expected[] = {5, 4, 3, 2, 0, 1};  // by atom index; O4 has none
  for (unsigned idx = 0; idx < 6; ++idx)
    EXPECT_EQ(part.Record(idx).locant, expected[idx] == 0 ? 0u : PlainLocant(expected[idx]))
        << idx;
  // The hydroxy oxygen stays marked as a principal-group atom.
  EXPECT_NE(part.Record(4).mark, 0);
  EXPECT_EQ(part.Record(3).mark, 0);
}

TEST(ChainParentTest, SubstituentChainFromItsFreeValence) {
  // Cl0 C1 C2(C3) C4 C5: the substituent on Cl starts at C1.
  iupac_test::PerceivedPart part = Prepare("ClCC(C)CC");
  NamingContext& context = *part.context;
  ROVeza::ZQAtomBase* cl = part.Atom(0);
  ROVeza::ZQAtomBase* start = part.Atom(1);
  context.atoms[0].mark = 1;
  ChainCandidate current, best;
  current.Start(start);
  ZQIUPAC::ChooseSubstituentChain(current, best, start, start->FindBond(cl), context, 1);
  EXPECT_EQ(Indices(best), (std::vector<unsigned>{1, 2, 4, 5}));
  EXPECT_EQ(best.substituentLocants, LocantList{PlainLocant(2)});
  EXPECT_EQ(best.principalGroups, 0u);
  EXPECT_EQ(current.length, 1u);
  EXPECT_TRUE(current.substituentLocants.empty());
}

TEST(ChainParentTest, AttachedChainThroughTheAttachment) {
  // C0 C1(Cl2) C3 C4: the chain through C1 that carries the parent side.
  iupac_test::PerceivedPart part = Prepare("CC(Cl)CC");
  NamingContext& context = *part.context;
  context.atoms[2].mark = 1;
  ROVeza::ZQAtomBase* attachment = part.Atom(1);
  ASSERT_FALSE(ZQIUPAC::IsChainEndAtom(attachment, context, 1, 0));

  ChainCandidate best, current;
  // As the substituent naming does: every unmarked zone neighbour of the
  // attachment atom, a chain end directly, anything else through its ends.
  ROVeza::ZQAtomBase* first = part.Atom(0);
  ASSERT_TRUE(ZQIUPAC::IsChainEndAtom(first, context, 1, 0));
  current.Start(first);
  ZQIUPAC::ChooseAttachedChain(current, best, first, nullptr, context, 1);
  ZQIUPAC::FindAttachedChainStarts(best, part.Atom(3), attachment, context, 1);

  EXPECT_EQ(Indices(best), (std::vector<unsigned>{0, 1, 3, 4}));
  EXPECT_EQ(best.principalGroups, 1u);
  EXPECT_EQ(best.principalGroupLocants, LocantList{PlainLocant(2)});
  EXPECT_TRUE(best.substituentLocants.empty());

  // From the other end alone the attachment is at 3.
  ChainCandidate fromEnd;
  ZQIUPAC::FindAttachedChainStarts(fromEnd, part.Atom(3), attachment, context, 1);
  EXPECT_EQ(Indices(fromEnd), (std::vector<unsigned>{4, 3, 1, 0}));
  EXPECT_EQ(fromEnd.principalGroupLocants, LocantList{PlainLocant(3)});
}

// Runs work on a thread whose stack holds 256 KiB.
void RunOnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// A chain name cannot show a charged carbon or a free valence, so a chain
// holding one is not named (the name would be that of the neutral alkane),
// as a parent or as a substituent in any style, while charges on
// heteroatoms and lone carbon ions keep theirs.
TEST(ChainParentTest, ChargedOrRadicalChainCarbonsAreNotNamedAsTheAlkane) {
  const struct {
    const char* smiles;
    const char* name;
  } cases[] = {
      {"CC[CH2+]", "BLAH"},
      {"C[CH2-]", "BLAH"},
      {"CC[CH2]", "BLAH"},
      {"CC(C)[CH+]C", "BLAH"},
      {"OC(=O)C[CH2-]", "BLAH"},
      {"CC[CH2+].[Cl-]", "BLAH chloride"},
      {"CCC", "propane"},
      {"[CH3+]", "carbanylium"},
      {"CC([O-])=O.[Na+]", "sodium acetate"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(c.smiles, "default"), c.name) << c.smiles;

  const struct {
    const char* smiles;
    const char* style;
    const char* name;
  } substituents[] = {
      {"C=[C+]COc1ccccc1", "default", "BLAHoxybenzene"},
      {"C=[C+]COc1ccccc1", "iupac", "BLAHoxybenzene"},
      {"C=CCOc1ccccc1", "default", "allyloxybenzene"},
      {"c1ccccc1[CH+]c1ccccc1", "default", "BLAHbenzene"},
      {"[CH2]c1ccccc1", "iupac", "BLAHbenzene"},
      {"C=[C+]CN(C)C", "traditional", "BLAH(dimethyl)amine"},
      {"C=CCN(C)C", "traditional", "allyl(dimethyl)amine"},
      {"C[CH+]C=Nc1ccccc1", "traditional", "BLAH(phenyl)amine"},
      {"C=[C+]C=N", "traditional", "BLAHamine"},
  };
  for (const auto& c : substituents)
    EXPECT_EQ(NameOf(c.smiles, c.style), c.name) << c.smiles << " " << c.style;
}

// Builds HO-CH2-(CH2)n-2-CH3 through the model API, then chooses and names
// its parent chain on a thread with a small stack, which a walk that
// recursed once per chain atom would overflow.
void CheckLongAlkanol(unsigned carbons, const std::string& expected) {
  ROVeza::ZQDefaultMol mol;
  ROVeza::ZQAtomBase* oxygen = mol.NewAtom(8);
  oxygen->SetImplicitHCount(1);
  ROVeza::ZQAtomBase* previous = oxygen;
  for (unsigned i = 0; i < carbons; ++i) {
    ROVeza::ZQAtomBase* carbon = mol.NewAtom(6);
    carbon->SetImplicitHCount(i + 1 == carbons ? 3 : 2);
    mol.NewBond(previous, carbon, 1);
    previous = carbon;
  }
  const ZQIUPAC::StylePreset& style = iupac_test::Preset("default");
  NamingContext context(mol, style);
  context.BindAtoms();
  ZQIUPAC::PerceiveCharacteristicGroups(context);
  context.zoneCount = ZQIUPAC::AssignChainZones(context);
  context.seniorKind = ZQIUPAC::FindSeniorGroupKind(context);
  context.parentZone = 1;
  ASSERT_EQ(context.zoneCount, 1u);

  ChainCandidate best;
  std::string name;
  RunOnSmallStack([&] {
    best = BestParentChain(context);
    name = ZQIUPAC::NameChainParent(context);
  });
  EXPECT_EQ(best.length, carbons);
  ASSERT_FALSE(best.atoms.empty());
  EXPECT_EQ(best.atoms.front()->GetIdx(), 1u);
  EXPECT_EQ(best.principalGroupLocants, LocantList{PlainLocant(1)});
  EXPECT_EQ(name, expected);
}

// The numerical terms reach 9999; a longer chain has no name, rather than
// the name of a chain shortened to its last four digits.
TEST(ChainParentTest, LongestNamedChainAndTenThousandCarbons) {
  CheckLongAlkanol(9999, "nonanonacontanonactanonalian-1-ol");
  CheckLongAlkanol(10000, "BLAH");
  CheckLongAlkanol(12345, "BLAH");
}

}  // namespace
