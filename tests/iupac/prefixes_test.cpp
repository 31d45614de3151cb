#include "iupac/prefixes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/bond_base.h"
#include "chem/model/mol_copy.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/bond_walk.h"

namespace ZQIUPAC {
namespace {

using ROVeza::ZQAtomBase;

const StylePreset kDefault = MakeStylePreset({7});  // a hyphen after two or more prefixes
const StylePreset kPlainStyle{};

// A record with flags written as four digits: simpleMultiplier,
// noEnclosure, parentheses, encloseMultiplied.
SubstituentPrefix Record(const std::string& name, const char* flags,
                         std::vector<unsigned> plainLocants = {}) {
  SubstituentPrefix p;
  p.group.name = name;
  p.group.simpleMultiplier = flags[0] == '1';
  p.group.noEnclosure = flags[1] == '1';
  p.group.parentheses = flags[2] == '1';
  p.group.encloseMultiplied = flags[3] == '1';
  for (unsigned n : plainLocants) p.locants.push_back(n == 0 ? 0 : PlainLocant(n));
  p.count = static_cast<std::uint32_t>(p.locants.size());
  return p;
}

// A record counted n times without locants.
SubstituentPrefix Unlocated(const std::string& name, const char* flags, unsigned n) {
  return Record(name, flags, std::vector<unsigned>(n, 0));
}

struct Context {
  ROVeza::ZQDefaultMol mol;
  StylePreset style;
  std::unique_ptr<NamingContext> context;
  std::vector<ZQAtomBase*> atoms;

  explicit Context(const StylePreset& s, const std::string& smiles = "C") : style(s) {
    EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
    context = std::make_unique<NamingContext>(mol, style);
    context->BindAtoms();
    ROVeza::ZQForEachAtomOfMol(mol, [this](ZQAtomBase* a) { atoms.push_back(a); });
  }
};

std::string Assemble(std::vector<SubstituentPrefix> records, const StylePreset& style,
                     bool* plainOut = nullptr, bool inverted = false) {
  Context c(style);
  PrefixList list;
  list.prefixes = std::move(records);
  bool plain = true;
  std::string text = AssemblePrefixString(list, *c.context, plain, inverted);
  if (plainOut != nullptr) *plainOut = plain;
  return text;
}

TEST(PrefixAssembly, TwoPrefixForm) {
  bool plain = true;
  EXPECT_EQ(Assemble({Unlocated("methyl", "1110", 1), Unlocated("ethyl", "1110", 1)}, kDefault,
                     &plain),
            "ethyl(methyl)");
  EXPECT_FALSE(plain);
  EXPECT_EQ(Assemble({Unlocated("methyl", "1110", 1), Unlocated("chloro", "1110", 2)}, kDefault),
            "dichloro(methyl)");
  // Style flag 13: the ordinary form and its own trailing hyphen.
  EXPECT_EQ(Assemble({Unlocated("ethyl", "1110", 1), Unlocated("methyl", "1110", 1)},
                     MakeStylePreset({13})),
            "ethyl-methyl-");
  // Complex multipliers end in "-" in the two-prefix form.
  EXPECT_EQ(Assemble({Unlocated("decyl", "1110", 3), Unlocated("ethyl", "1110", 1)}, kDefault),
            "tris-decyl(ethyl)");
  // Not for brackets, a multiplied record that must be enclosed, the
  // inverted form, or specified locants.
  EXPECT_EQ(Assemble({Unlocated("ethyl", "1100", 1), Unlocated("methyl", "1110", 1)}, kDefault),
            "ethyl-methyl-");
  EXPECT_EQ(Assemble({Unlocated("ethyl", "1111", 2), Unlocated("methyl", "1110", 1)}, kDefault),
            "di(ethyl)-methyl-");
  EXPECT_EQ(Assemble({Unlocated("ethyl", "1111", 1), Unlocated("methyl", "1110", 1)}, kDefault),
            "ethyl(methyl)");
  EXPECT_EQ(Assemble({Unlocated("ethyl", "1110", 1), Unlocated("methyl", "1110", 1)}, kDefault,
                     nullptr, true),
            "ethyl-, methyl-");
  EXPECT_EQ(Assemble({Record("ethyl", "1110", {2}), Unlocated("methyl", "1110", 1)}, kDefault),
            "2-ethyl-methyl-");
}

TEST(PrefixAssembly, MultipliersAndEnclosure) {
  const StylePreset flag13 = MakeStylePreset({13});
  struct Case {
    std::vector<SubstituentPrefix> records;
    const StylePreset* style;
    const char* text;
    bool plain;
  };
  const Case cases[] = {
      {{Unlocated("decyl", "1100", 3)}, &kDefault, "tris-decyl", true},
      {{Unlocated("methyl", "1100", 3)}, &kDefault, "trimethyl", true},
      {{Unlocated("phenyl", "1110", 5)}, &kDefault, "pentakis-phenyl", true},
      {{Unlocated("phenyl", "1110", 4)}, &kDefault, "tetraphenyl", true},
      {{Unlocated("decyl", "1100", 2)}, &kDefault, "didecyl", true},
      // An italic prefix keeps its hyphen apart from the multiplier.
      {{Record("tert-butyl", "1110", {2, 6})}, &kDefault, "2,6-di-tert-butyl", true},
      {{Unlocated("sec-butyl", "1110", 3)}, &kDefault, "tri-sec-butyl", true},
      {{Unlocated("p-tolyl", "1110", 3)}, &kDefault, "tri-p-tolyl", true},
      {{Record("o-anisyl", "1110", {1, 2})}, &kDefault, "1,2-di-o-anisyl", true},
      {{Unlocated("aci-nitro", "1110", 2)}, &kDefault, "di-aci-nitro", true},
      {{Unlocated("N-methylamino", "1110", 2)}, &kDefault, "di-N-methylamino", true},
      // A name that merely begins with such letters is no italic prefix.
      {{Unlocated("propyl", "1110", 2)}, &kDefault, "dipropyl", true},
      {{Unlocated("methoxy", "1110", 2)}, &kDefault, "dimethoxy", true},
      {{Unlocated("decylidene", "1100", 3)}, &kDefault, "tris-decylidene", true},
      {{Record("chloro", "1110", {2}), Record("methyl", "1110", {3, 1})},
       &kDefault,
       "2-chloro-1,3-dimethyl-",
       true},
      {{Record("chloro", "1110", {2}), Record("methyl", "1110", {3, 1})},
       &kPlainStyle,
       "2-chloro-1,3-dimethyl",
       true},
      {{Record("chloro", "1110", {2}), Record("methyl", "1110", {3, 1}),
        Record("trifluoromethyl", "0011", {4})},
       &kDefault,
       "2-chloro-1,3-dimethyl-4-(trifluoromethyl)",
       false},
      // No locant and first: bare; not first: enclosed.
      {{Unlocated("trifluoromethyl", "0011", 1)}, &kDefault, "trifluoromethyl", true},
      {{Record("chloro", "1110", {2}), Unlocated("trifluoromethyl", "0010", 1)},
       &kDefault,
       "2-chloro-(trifluoromethyl)",
       false},
      {{Record("trifluoromethyl", "0000", {2})}, &kDefault, "2-[trifluoromethyl]", false},
      // Multiplied and always enclosed.
      {{Unlocated("trifluoromethyl", "0011", 2)}, &kDefault, "bis(trifluoromethyl)", false},
      {{Record("trifluoromethyl", "0011", {2, 4})}, &kDefault, "2,4-bis(trifluoromethyl)", false},
      // Names ending in a mark: never enclosed again, no "-" after the
      // multiplier.
      {{Record("(phenylmethyl)", "0011", {1, 2})}, &kDefault, "1,2-bis(phenylmethyl)", true},
      {{Record("chloro", "1110", {1}), Record("(phenylmethyl)", "0011", {2})},
       &kDefault,
       "1-chloro-2-(phenylmethyl)",
       true},
      // A complex multiplier on a bare name gets "-".
      {{Record("decyl", "0110", {1, 2})}, &kDefault, "1,2-bis-decyl", true},
      // Flag 7 needs two records; flag 13 always ends in "-".
      {{Record("chloro", "1110", {2})}, &kDefault, "2-chloro", true},
      {{Record("chloro", "1110", {2})}, &flag13, "2-chloro-", true},
      {{Record("chloro", "1110", {2}), Record("(phenylmethyl)", "0011", {1})},
       &flag13,
       "2-chloro-1-(phenylmethyl)-",
       true},
      // Under flag 13 a prefix that may be enclosed is enclosed also first
      // and without locants; one that may not stays bare.
      {{Unlocated("carbamoyl-methyl", "0010", 1)}, &flag13, "(carbamoyl-methyl)-", false},
      {{Unlocated("methyl", "1110", 1)}, &flag13, "methyl-", true},
  };
  for (const Case& c : cases) {
    bool plain = true;
    const std::string text = Assemble(c.records, *c.style, &plain);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(plain, c.plain) << c.text;
  }
}

TEST(PrefixAssembly, SwitchToComplexMultiplierStays) {
  Context c(kDefault);
  PrefixList list;
  list.prefixes = {Unlocated("decyl", "1100", 3)};
  bool plain = true;
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "tris-decyl");
  EXPECT_EQ(list.prefixes[0].group.simpleMultiplier, 0);

  SubstituentPrefix p = Unlocated("decyl", "1100", 2);
  SwitchToComplexMultiplier(p);
  EXPECT_EQ(p.group.simpleMultiplier, 1);
  p = Unlocated("phenyl", "1100", 4);
  SwitchToComplexMultiplier(p);
  EXPECT_EQ(p.group.simpleMultiplier, 1);
  p = Unlocated("phenylmethyl", "1100", 6);
  SwitchToComplexMultiplier(p);
  EXPECT_EQ(p.group.simpleMultiplier, 1);
}

TEST(PrefixAssembly, StereoBlock) {
  Context c(kDefault);
  PrefixList list;
  list.stereo = {{PlainLocant(3), kStereoE}, {PlainLocant(1), kStereoR}, {PlainLocant(2), kStereoS}};
  bool plain = true;
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "(1R,2S,3E)-");
  EXPECT_FALSE(plain);

  list.stereo = {{MakeLocant(kLocantKindPlain, 4, 1), kStereoZ}, {PlainLocant(2), 99},
                 {kLocantUnspecified, kStereoE}};
  list.prefixes = {Record("chloro", "1110", {2}), Record("methyl", "1110", {3, 1})};
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false),
            "(E,2BLAH,4aZ)-2-chloro-1,3-dimethyl-");

  // The first prefix after the block still counts as the first: bare.
  list.stereo = {{PlainLocant(1), kStereoR}};
  list.prefixes = {Unlocated("trifluoromethyl", "0011", 1)};
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "(1R)-trifluoromethyl");
  // The two-prefix form keeps the block in front.
  list.prefixes = {Unlocated("methyl", "1110", 1), Unlocated("ethyl", "1110", 1)};
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "(1R)-ethyl(methyl)");
}

TEST(PrefixAssembly, NumberFirstAndInvertedForms) {
  Context c(MakeStylePreset({7, 18}));
  PrefixList list;
  list.prefixes = {Record("methyl", "1110", {}), Record("ethyl", "1110", {})};
  list.prefixes[0].locants = {MakeLocant(kLocantKindN, 2), PlainLocant(4)};
  list.prefixes[0].count = 2;
  list.prefixes[1].locants = {MakeLocant(kLocantKindN, 0)};
  list.prefixes[1].count = 1;
  bool plain = true;
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "N-ethyl-2-N,4-dimethyl-");
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, true), "N-ethyl-, 2-N,4-dimethyl-");
}

TEST(PrefixAssembly, SeparateWords) {
  Context c(kDefault);
  PrefixList list;
  list.prefixes = {Unlocated("methyl", "1110", 1), Unlocated("ethyl", "1110", 1)};
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context), "ethyl methyl");
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context, "-"), "ethyl- methyl-");
  // Position does not enclose; locants do; encloseMultiplied is not asked
  // for simple multipliers.
  list.prefixes = {Unlocated("trifluoromethyl", "0011", 1), Unlocated("chloro", "1110", 1)};
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context), "chloro trifluoromethyl");
  list.prefixes = {Record("trifluoromethyl", "0011", {2})};
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context), "2-(trifluoromethyl)");
  list.prefixes = {Unlocated("methoxy", "1011", 2)};
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context), "dimethoxy");
  list.prefixes = {Unlocated("trifluoromethyl", "0011", 2)};
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context), "bis(trifluoromethyl)");
  list.prefixes = {Unlocated("methyl", "1110", 3)};
  list.stereo = {{PlainLocant(1), kStereoR}};
  EXPECT_EQ(AssembleSeparatePrefixWords(list, *c.context), "trimethyl");
}

TEST(PrefixOrder, AlphanumericalNames) {
  EXPECT_EQ(ComparePrefixLetters("tert-butyl", "butyl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("4-tert-butylphenyl", "chloro"), 0);
  // "sec-" is italic too: sec-butyl sorts under b, and "sec" within a word
  // still counts.
  EXPECT_LT(ComparePrefixNamesAlphanumerically("sec-butyl", "methyl"), 0);
  EXPECT_EQ(ComparePrefixLetters("di-sec-butyl", "dibutyl"), 0);
  EXPECT_GT(ComparePrefixLetters("trisec-butyl", "tributyl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("N-methyl", "propyl"), 0);
  EXPECT_GT(ComparePrefixNamesAlphanumerically("N-methyl", "ethyl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("chloro", "2-chloroethyl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("1-methylpropyl", "2-methylpropyl"), 0);
  EXPECT_EQ(ComparePrefixNamesAlphanumerically("10-methylpropyl", "2-methylpropyl"), 8);
  EXPECT_EQ(ComparePrefixNamesAlphanumerically("methyl", "methyl"), 0);
  EXPECT_EQ(ComparePrefixNamesAlphanumerically("", ""), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("", "a"), 0);
  EXPECT_GT(ComparePrefixNamesAlphanumerically("a", ""), 0);
  // Capitals, the "$" of Greek letters, primes and brackets are skipped.
  EXPECT_EQ(ComparePrefixLetters("(2$a-Hydroxy)", "aydroxy"), 0);
  // A "t" followed by "ert-" is skipped wherever it stands.
  EXPECT_EQ(ComparePrefixLetters("acetert-yl", "aceyl"), 0);
  // Number stage: digit runs in order, a missing run first.
  EXPECT_LT(ComparePrefixNumbers("chloro", "2-chloro"), 0);
  EXPECT_GT(ComparePrefixNumbers("2-chloro", "chloro"), 0);
  EXPECT_EQ(ComparePrefixNumbers("1,2-x", "1,2-y"), 0);
  EXPECT_LT(ComparePrefixNumbers("1,2-x", "1,3-x"), 0);
  EXPECT_LT(ComparePrefixNumbers("1-x", "1,1-x"), 0);
  // Runs too long for a number still compare.
  EXPECT_LT(ComparePrefixNumbers("12345678901234567890", "12345678901234567891"), 0);
  EXPECT_GT(ComparePrefixNumbers("123456789012345678901", "12345678901234567891"), 0);
  EXPECT_EQ(ComparePrefixNumbers("007", "7"), 0);

  const std::string a = "methyl", b = "2-methyl", c = "ethyl";
  EXPECT_EQ(CompareNameLists({&a}, {&a}), 0);
  EXPECT_LT(CompareNameLists({&a}, {&a, &c}), 0);
  EXPECT_GT(CompareNameLists({&a, &c}, {&a}), 0);
  EXPECT_LT(CompareNameLists({&a}, {&b}), 0);
  EXPECT_GT(CompareNameLists({&a}, {&c}), 0);
}

TEST(PrefixOrder, LocantSetsAndLocantedNames) {
  const LocantList l12 = {PlainLocant(1), PlainLocant(2)};
  const LocantList l124 = {PlainLocant(1), PlainLocant(2), PlainLocant(4)};
  const LocantList l13 = {PlainLocant(1), PlainLocant(3)};
  EXPECT_EQ(CompareLocantSets(l12, l124), -1);
  EXPECT_EQ(CompareLocantSets(l124, l12), 1);
  EXPECT_EQ(CompareLocantSets(l13, l124), 1);
  EXPECT_EQ(CompareLocantSets(l13, l13), 0);
  EXPECT_EQ(CompareLocantSets({}, {}), 0);
  EXPECT_EQ(CompareLocantSets({MakeLocant(kLocantKindN, 0)}, {PlainLocant(1)}), -1);

  std::vector<LocantedName> names = {{"methyl", PlainLocant(2)},
                                     {"ethyl", PlainLocant(2)},
                                     {"tert-butyl", PlainLocant(2)},
                                     {"chloro", PlainLocant(1)},
                                     {"oxo", MakeLocant(kLocantKindN, 0)}};
  std::sort(names.begin(), names.end(), LocantNameLess);
  std::vector<std::string> order;
  for (const LocantedName& n : names) order.push_back(n.name);
  EXPECT_EQ(order, (std::vector<std::string>{"oxo", "chloro", "tert-butyl", "ethyl", "methyl"}));
}

TEST(PrefixOrder, CandidateComparisons) {
  auto list = [](std::vector<SubstituentPrefix> records) {
    PrefixList l;
    l.prefixes = std::move(records);
    return l;
  };
  PrefixList a = list({Record("methyl", "1110", {1, 2})});
  PrefixList b = list({Record("methyl", "1110", {1}), Record("ethyl", "1110", {2})});
  // Equal totals: sorted by name, ethyl before methyl, so b's first record
  // (ethyl, count 1) meets a's (methyl, count 2): a is preferred.
  EXPECT_EQ(CompareParentCandidatesByPrefixes(a, b), 1);
  EXPECT_EQ(CompareParentCandidatesByPrefixes(b, a), -1);
  // More prefixes in total win.
  PrefixList c = list({Record("methyl", "1110", {1, 2, 3})});
  EXPECT_EQ(CompareParentCandidatesByPrefixes(a, c), -1);
  // Lower locants win, then the name that sorts first.
  PrefixList d = list({Record("methyl", "1110", {1, 3})});
  PrefixList e = list({Record("methyl", "1110", {2, 1})});
  EXPECT_EQ(CompareSubstituentPrefixLists(d, e), -1);
  EXPECT_EQ(CompareSubstituentPrefixLists(e, d), 1);
  PrefixList f = list({Record("ethyl", "1110", {1})});
  PrefixList g = list({Record("methyl", "1110", {1})});
  EXPECT_EQ(CompareSubstituentPrefixLists(f, g), 1);
  EXPECT_EQ(CompareSubstituentPrefixLists(g, g), 0);
  // The list with more records is preferred when the other runs out.
  PrefixList h = list({Record("ethyl", "1110", {1}), Record("methyl", "1110", {2})});
  EXPECT_EQ(CompareSubstituentPrefixLists(f, h), -1);
  EXPECT_EQ(CompareSubstituentPrefixLists(h, f), 1);
  EXPECT_TRUE(HasNoSpecifiedLocants(Unlocated("x", "1110", 2)));
  EXPECT_FALSE(HasNoSpecifiedLocants(Record("x", "1110", {1})));
}

// A stereodescriptor list is no part of a prefix's letters: the prefix sorts
// under its first letter after the list, and names alike but for their
// descriptors go Z before E, R before S, r before s.
TEST(PrefixOrder, StereodescriptorListsAreNotAlphabetised) {
  EXPECT_EQ(ComparePrefixLetters("[(1r,4r)-4-methylcyclohexyl]", "4-methylcyclohexyl"), 0);
  EXPECT_EQ(ComparePrefixLetters("[(3aS,7aR)-octahydroinden-1-yl]", "octahydroinden-1-yl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("[(1r,4r)-4-methylcyclohexyl]", "propyl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("bromo", "[(3aR,7aS)-hexahydro-1H-inden-1-yl]"), 0);
  // Parentheses that hold no descriptors keep their letters.
  EXPECT_GT(ComparePrefixNamesAlphanumerically("(propyl)amino", "methyl"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("[(1r,4r)-4-methylcyclohexyl]",
                                               "[(1s,4s)-4-methylcyclohexyl]"),
            0);
  EXPECT_GT(ComparePrefixNamesAlphanumerically("[(2S)-butan-2-yl]", "[(2R)-butan-2-yl]"), 0);
  EXPECT_LT(ComparePrefixNamesAlphanumerically("[(Z)-but-2-enyl]", "[(E)-but-2-enyl]"), 0);
}

// Candidates alike in every prefix: the one citing r (R, Z) at the lower
// locants is the parent, one that cites it beating one that does not; a
// structural difference is no matter of configuration.
TEST(PrefixOrder, CandidatesAlikeButForConfiguration) {
  auto candidate = [](const char* prefix, std::vector<StereoDescriptor> stereo) {
    PrefixList l;
    l.prefixes = {Record("methyl", "1110", {2}), Record(prefix, "0010", {5})};
    l.stereo = std::move(stereo);
    return l;
  };
  PrefixList r = candidate("[(2s,5s)-2-carboxy-5-yl]oxy",
                           {{PlainLocant(2), kStereoPseudoR}, {PlainLocant(5), kStereoPseudoR}});
  PrefixList s = candidate("[(2r,5r)-2-carboxy-5-yl]oxy",
                           {{PlainLocant(2), kStereoPseudoS}, {PlainLocant(5), kStereoPseudoS}});
  EXPECT_EQ(CompareParentCandidatesByPrefixes(r, s), 1);
  EXPECT_EQ(CompareParentCandidatesByPrefixes(s, r), -1);
  EXPECT_EQ(CompareParentCandidatesByConfiguration(r, s), 1);
  EXPECT_EQ(CompareParentCandidatesByConfiguration(s, r), -1);
  PrefixList r5 = candidate("[(2s,5s)-2-carboxy-5-yl]oxy", {{PlainLocant(5), kStereoPseudoR}});
  EXPECT_EQ(CompareParentCandidatesByConfiguration(r, r5), 1);
  PrefixList other = candidate("[(2s,5s)-2-carboxy-5-yl]thio", {});
  EXPECT_NE(CompareParentCandidatesByPrefixes(r, other), 0);
  EXPECT_EQ(CompareParentCandidatesByConfiguration(r, other), 0);
  EXPECT_EQ(CompareParentCandidatesByConfiguration(other, r), 0);
}

// Test double of the substituent cache: names the substituent by the first
// atom's element and records the parent's mark during the call.
std::vector<int> g_marksSeen;
void NameByElement(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                   GroupName& out) {
  g_marksSeen.push_back(context.atoms[parent->GetIdx()].mark);
  static const std::map<unsigned, std::pair<const char*, const char*>> names = {
      {6, {"*C", "methyl"}}, {17, {"*Cl", "chloro"}}, {8, {"*O", "hydroxy"}}};
  const auto it = names.find(first->GetAtomicNumber());
  out.key = it != names.end() ? it->second.first : "*?";
  out.name = it != names.end() ? it->second.second : "BLAH";
  out.simpleMultiplier = 1;
  out.noEnclosure = 1;
  out.parentheses = first->GetAtomicNumber() == 17 ? 0 : 1;
  out.encloseMultiplied = 0;
}

class SubstituentPrefixes : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetSubstituentNamer(NameByElement);
    g_marksSeen.clear();
  }
  void TearDown() override { SetSubstituentNamer(previous_); }
  SubstituentNamer previous_ = nullptr;
};

TEST_F(SubstituentPrefixes, AddAndMerge) {
  // 2-methyl-1-chloro... on a parent chain C1-C2(C)-C3(Cl)(C).
  Context c(kDefault, "CC(C)C(Cl)C");
  PrefixList list;
  c.context->atoms[2].mark = 5;
  EXPECT_TRUE(AddSubstituentPrefix(list, c.atoms[1], c.atoms[2], *c.context, PlainLocant(2)));
  EXPECT_FALSE(AddSubstituentPrefix(list, c.atoms[3], c.atoms[4], *c.context, PlainLocant(3)));
  EXPECT_TRUE(AddSubstituentPrefix(list, c.atoms[3], c.atoms[5], *c.context, PlainLocant(3)));
  ASSERT_EQ(list.prefixes.size(), 2u);
  EXPECT_EQ(list.prefixes[0].group.name, "methyl");
  EXPECT_EQ(list.prefixes[0].count, 2u);
  EXPECT_EQ(list.prefixes[0].locants, (LocantList{PlainLocant(2), PlainLocant(3)}));
  EXPECT_EQ(list.prefixes[1].group.key, "*Cl");
  // The parent was marked during each call and restored after.
  EXPECT_EQ(g_marksSeen, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(c.context->atoms[1].mark, 0);
  EXPECT_EQ(c.context->atoms[3].mark, 0);
  EXPECT_EQ(c.context->atoms[2].mark, 5);
  bool plain = true;
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "3-chloro-2,3-dimethyl-");
}

TEST_F(SubstituentPrefixes, NeighboursOfAnAtom) {
  Context c(kDefault, "CC(Cl)(O)C");
  // The chain atoms 0 and 4 belong to the parent.
  c.context->atoms[0].mark = 1;
  c.context->atoms[4].mark = 1;
  PrefixList list;
  bool plain = true;
  EXPECT_EQ(AddSubstituentPrefixesOfAtomTracked(list, c.atoms[1], *c.context, PlainLocant(2),
                                                plain),
            2u);
  EXPECT_FALSE(plain);  // chloro went into a record without parentheses
  EXPECT_EQ(c.context->atoms[1].mark, 0);
  EXPECT_EQ(g_marksSeen, (std::vector<int>{1, 1}));
  EXPECT_EQ(AddSubstituentPrefixesOfAtom(list, c.atoms[1], *c.context, PlainLocant(2)), 2u);
  ASSERT_EQ(list.prefixes.size(), 2u);
  EXPECT_EQ(list.prefixes[0].group.name, "chloro");
  EXPECT_EQ(list.prefixes[0].count, 2u);
  plain = true;
  c.context->atoms[1].mark = 1;
  EXPECT_EQ(AddSubstituentPrefixesOfAtomTracked(list, c.atoms[0], *c.context, PlainLocant(1),
                                                plain),
            0u);
  EXPECT_TRUE(plain);
}

TEST_F(SubstituentPrefixes, DoubleBondDescriptorUnderStereoStyle) {
  // Parent C1, substituent ethylidene across a trans double bond.
  for (bool stereo : {false, true}) {
    Context c(stereo ? MakeStylePreset({6, 7}) : kDefault, "CC(Cl)=CC");
    // Make the double bond stereo: Cl trans to the far methyl.
    ROVeza::ZQBondBase* bond = c.atoms[1]->FindBond(c.atoms[3]);
    ASSERT_TRUE(bond->SetStereo({c.atoms[2], c.atoms[4]}, ROVeza::ZQTagBondStereo, 4));
    PrefixList list;
    AddSubstituentPrefix(list, c.atoms[1], c.atoms[3], *c.context, 0);
    AddSubstituentPrefix(list, c.atoms[1], c.atoms[3], *c.context, PlainLocant(1));
    if (!stereo) {
      EXPECT_TRUE(list.stereo.empty());
      continue;
    }
    ASSERT_EQ(list.stereo.size(), 2u);
    EXPECT_EQ(list.stereo[0].locant, kLocantUnspecified);
    EXPECT_EQ(list.stereo[0].descriptor, kStereoE);
    EXPECT_EQ(list.stereo[1].locant, PlainLocant(1));
  }
}

TEST_F(SubstituentPrefixes, CIPDescriptorsOfAtomsAndBonds) {
  // The reader keeps the bracket hydrogen as atom 2.
  Context c(kDefault, "F[C@H](Cl)/C=C/Br");
  PrefixList list;
  EXPECT_TRUE(AddAtomCIPDescriptor(list, c.atoms[1], *c.context, PlainLocant(1)));
  EXPECT_FALSE(AddAtomCIPDescriptor(list, c.atoms[4], *c.context, PlainLocant(2)));
  EXPECT_TRUE(AddBondCIPDescriptor(list, c.atoms[4]->FindBond(c.atoms[5]), *c.context,
                                   PlainLocant(2)));
  EXPECT_FALSE(AddBondCIPDescriptor(list, c.atoms[1]->FindBond(c.atoms[4]), *c.context,
                                    PlainLocant(3)));
  bool plain = true;
  EXPECT_EQ(AssemblePrefixString(list, *c.context, plain, false), "(1R,2E)-");
}

TEST_F(SubstituentPrefixes, WithoutANamerTheNameIsBlah) {
  SetSubstituentNamer(nullptr);
  Context c(kDefault, "CC");
  PrefixList list;
  EXPECT_FALSE(AddSubstituentPrefix(list, c.atoms[0], c.atoms[1], *c.context, PlainLocant(1)));
  EXPECT_EQ(list.prefixes.at(0).group.name, "BLAH");
}

TEST(AtomPredicates, SubsetAndPart) {
  Context c(kDefault, "CCO.N");
  const std::uint8_t mask[4] = {0, 1, 1, 0};
  SubsetMapPred subset(mask);
  EXPECT_FALSE(subset(*c.atoms[0]));
  EXPECT_TRUE(subset(*c.atoms[1]));
  std::unique_ptr<SubsetMapPred> subsetCopy(subset.CreateCopy());
  EXPECT_TRUE((*subsetCopy)(*c.atoms[2]));

  ROVeza::ZQDefaultMol copy;
  ASSERT_TRUE(ROVeza::ZQSubsetMol(copy, c.mol, subset));
  EXPECT_EQ(copy.AtomCount(), 2u);

  std::vector<std::uint32_t> parts = {1, 1, 1, 2};
  ZQPartPredT<ZQAtomBase> part(parts.data(), 4);
  parts[3] = 1;  // the predicate holds its own copy
  EXPECT_EQ(part.GetPart(), 0u);
  EXPECT_FALSE(part(*c.atoms[0]));
  part.SetPart(2);
  EXPECT_TRUE(part(*c.atoms[3]));
  EXPECT_FALSE(part(*c.atoms[2]));
  std::unique_ptr<ZQPartPredT<ZQAtomBase>> partCopy(part.CreateCopy());
  EXPECT_TRUE((*partCopy)(*c.atoms[3]));
  part.SetPart(1);
  EXPECT_TRUE((*partCopy)(*c.atoms[3]));
  ROVeza::ZQDefaultMol first;
  ASSERT_TRUE(ROVeza::ZQSubsetMol(first, c.mol, part));
  EXPECT_EQ(first.AtomCount(), 3u);
  // Atoms beyond the array are in no part.
  ZQPartPredT<ZQAtomBase> shortPred(parts.data(), 2);
  shortPred.SetPart(1);
  EXPECT_FALSE(shortPred(*c.atoms[3]));
}

}  // namespace
}  // namespace ZQIUPAC
