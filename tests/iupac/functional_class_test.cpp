/*
 * Tests functional class naming: the class word for a kind under style presets, the orders of acid
 * and ester words, inorganic anion words, hypervalent hydride names, charge words with their
 * hydrido prefixes, and whole parts named by NameByFunctionalClass. Most tests perceive a SMILES
 * string into a PerceivedPart. They then point its context at a StylePreset, set seniorKind, call
 * the function and compare the text. The fixture installs CacheFunctionalGroup as the substituent
 * namer in SetUp and restores the earlier namer in TearDown, so the namer is only swapped for
 * those tests.
 */
#include "iupac/functional_class.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/atom_base.h"
#include "iupac/group_support.h"
#include "iupac/naming_core_seam.h"

namespace ZQIUPAC {
namespace {

using iupac_test::Perceive;
using iupac_test::PerceivedPart;

// The atom of the first heavy atom of the given element in the part.
ROVeza::ZQAtomBase* FirstOfElement(const PerceivedPart& part, unsigned element) {
  // Scans atomPointers in index order and skips null entries, so the result is the lowest-index
  // atom of that atomic number. It returns nullptr when none matches, which the callers stop on
  // with ASSERT_NE.
  for (ROVeza::ZQAtomBase* atom : part.context->atomPointers)
    if (atom != nullptr && atom->GetAtomicNumber() == element) return atom;
  return nullptr;
}

// Pairs of rows with the same kind show a style flag picking the alternative word: kind 562 gives
// "hydrazine" by default but "diazane" with flag 4, and kind 103 gives "azanium" but "ammonium"
// with flag 16.
TEST(FunctionalClassWordTest, WordsAndStyleAlternatives) {
  struct Case {
    int kind;
    StylePreset style;
    const char* word;
    bool hyphen;
  };
  // The hyphen field records whether the word must be joined to a preceding prefix by "-". For
  // kind 564, the default lambda form "$l^{5}-phosphane" sets it, flag 13 alone changes the
  // notation to "lambda*5*-", and flags 3 and 13 together give "phosphorane" with no hyphen, so
  // flag 3 wins over 13. Kinds 0, 2, 481 and 585 expect "BLAH".
  const Case cases[] = {
      {1, {}, "", false},
      {38, {}, "carbamate", false},
      {40, MakeStylePreset({3}), "thiocarbamate", false},
      {51, {}, "azinate", false},
      {103, {}, "azanium", false},
      {103, MakeStylePreset({16}), "ammonium", false},
      {115, MakeStylePreset({16}), "iodonium", false},
      {157, MakeStylePreset({3}), "thiocarbamic S-acid", false},
      {173, {}, "phosphonamidic acid", false},
      {249, {}, "borinotelluroic acid", false},
      {472, MakeStylePreset({3}), "tellurocarbamoyl iodide", false},
      {486, {}, "urea", false},
      {512, {}, "isotellurourea", false},
      {516, {}, "methanimidamide", false},
      {516, MakeStylePreset({1}), "formamidine", false},
      {562, {}, "hydrazine", false},
      {562, MakeStylePreset({4}), "diazane", false},
      {565, MakeStylePreset({2}), "phosphine", false},
      {570, MakeStylePreset({3}), "bismuthine", false},
      {565, MakeStylePreset({15}), "phosphane", false},
      {579, {}, "thallane", false},
      // 564, 566, 568: flag 3, then 15, then 2, then 13.
      {564, {}, "$l^{5}-phosphane", true},
      {564, MakeStylePreset({13}), "lambda*5*-phosphane", true},
      {564, MakeStylePreset({3, 13}), "phosphorane", false},
      {566, MakeStylePreset({15, 13}), "arsorane", false},
      {568, MakeStylePreset({2, 13}), "stiborane", false},
      {568, {}, "$l^{5}-stibane", true},
      // Kinds without a class word.
      {0, {}, "BLAH", false},
      {2, {}, "BLAH", false},
      {481, {}, "BLAH", false},
      {585, {}, "BLAH", false},
  };
  for (const Case& c : cases) {
    // The flag is reset for each row so a true value left by an earlier row cannot pass a row that
    // expects false.
    bool hyphen = false;
    EXPECT_EQ(FunctionalClassWord(c.style, c.kind, hyphen), c.word) << c.kind;
    EXPECT_EQ(hyphen, c.hyphen) << c.kind;
  }
}

TEST(FunctionalClassWordTest, AcidEsterWordOrders) {
  // Flag 10 inverts the order to "anion, alcohol", flag 5 switches to the "acid ... ester" form,
  // and both together put the comma after "acid".
  EXPECT_EQ(AcidEsterWords("sulfate", "sulfuric", "dimethyl", {}), "dimethyl sulfate");
  EXPECT_EQ(AcidEsterWords("sulfate", "sulfuric", "dimethyl", MakeStylePreset({10})),
            "sulfate, dimethyl");
  EXPECT_EQ(AcidEsterWords("sulfate", "sulfuric", "dimethyl", MakeStylePreset({5})),
            "sulfuric acid dimethyl ester");
  EXPECT_EQ(AcidEsterWords("sulfate", "sulfuric", "dimethyl", MakeStylePreset({5, 10})),
            "sulfuric acid, dimethyl ester");

  // AcidEsterWordsWithPrefixes reads the style through the context, so the context keeps a pointer
  // to this local and each later assignment to style changes what the next call sees.
  PerceivedPart part = Perceive("C");
  PrefixList empty;
  StylePreset style{};
  part.context->style = &style;
  EXPECT_EQ(AcidEsterWordsWithPrefixes("carbamic", "carbamate", "ethyl", empty, *part.context),
            "ethyl carbamate");
  style = MakeStylePreset({5});
  EXPECT_EQ(AcidEsterWordsWithPrefixes("carbamic", "carbamate", "ethyl", empty, *part.context),
            "carbamic acid ethyl ester");
  style = MakeStylePreset({5, 10});
  EXPECT_EQ(AcidEsterWordsWithPrefixes("carbamic", "carbamate", "ethyl", empty, *part.context),
            "carbamic acid, ethyl ester");
  PrefixList methyl;
  // A single methyl prefix on locant N, which the expected names show joined straight onto the
  // stem as "N-methylcarbamate".
  SubstituentPrefix prefix;
  prefix.locants = {MakeLocant(kLocantKindN, 0)};
  prefix.group.name = "methyl";
  prefix.group.simpleMultiplier = 1;
  prefix.group.noEnclosure = 1;
  prefix.group.parentheses = 1;
  methyl.prefixes.push_back(prefix);
  style = StylePreset{};
  // The list is copied again from methyl before every call, so each call receives the same
  // one-prefix list whatever the previous call did to its argument.
  PrefixList list = methyl;
  EXPECT_EQ(AcidEsterWordsWithPrefixes("carbamic", "carbamate", "ethyl", list, *part.context),
            "ethyl N-methylcarbamate");
  style = MakeStylePreset({5, 10});
  list = methyl;
  // In the inverted acid form the prefixes stand as their own comma-separated item between the
  // acid and the ester words; with flag 5 alone they attach to the acid stem.
  EXPECT_EQ(AcidEsterWordsWithPrefixes("carbamic", "carbamate", "ethyl", list, *part.context),
            "carbamic acid, N-methyl, ethyl ester");
  style = MakeStylePreset({5});
  list = methyl;
  EXPECT_EQ(AcidEsterWordsWithPrefixes("carbamic", "carbamate", "ethyl", list, *part.context),
            "N-methylcarbamic acid ethyl ester");
}

// InorganicAnionWord takes the kind from context.seniorKind and the style from context.style. Kind
// 314 reproduces the four word orders of AcidEsterWords, and kinds 1, 103 and 358 give an empty
// string.
TEST(FunctionalClassWordTest, InorganicAnionWords) {
  struct Case {
    int kind;
    StylePreset style;
    const char* name;
  };
  const Case cases[] = {
      {72, {}, "dimethyl sulfate"},
      {304, {}, "dimethyl dihydrogen phosphate"},
      {312, {}, "dimethyl silicate"},
      {312, MakeStylePreset({3}), "dimethyl orthosilicate"},
      {314, {}, "dimethyl sulfate"},
      {314, MakeStylePreset({10}), "sulfate, dimethyl"},
      {314, MakeStylePreset({5}), "sulfuric acid dimethyl ester"},
      {314, MakeStylePreset({5, 10}), "sulfuric acid, dimethyl ester"},
      {278, {}, "dimethyl carbonofluoridate"},
      {278, MakeStylePreset({3}), "dimethyl fluorocarbonate"},
      {281, MakeStylePreset({3, 5}), "iodocarbonic acid dimethyl ester"},
      {305, MakeStylePreset({5}), "phosphorous acid dimethyl ester"},
      {330, {}, "dimethyl perfluorate"},
      {333, MakeStylePreset({5}), "hypofluorous acid dimethyl ester"},
      {341, {}, "dimethyl thiohypochlorite"},
      {344, {}, "dimethyl perbromate"},
      {351, MakeStylePreset({5}), "periodic acid dimethyl ester"},
      {357, {}, "dimethyl tellurohypoiodite"},
      {284, {}, "dimethyl carbamothioate"},
      {289, MakeStylePreset({3}), "dimethyl tellurocarbamate"},
      {316, MakeStylePreset({5}), "sulfamic acid dimethyl ester"},
      {1, {}, ""},
      {103, {}, ""},
      {358, {}, ""},
  };
  PerceivedPart part = Perceive("C");
  for (const Case& c : cases) {
    // The pointer targets the case's own style in the const array, which outlives the call.
    part.context->style = &c.style;
    part.context->seniorKind = c.kind;
    PrefixList list;
    EXPECT_EQ(InorganicAnionWord("dimethyl", list, *part.context), c.name) << c.kind;
  }
}

TEST(FunctionalClassWordTest, HypervalentSulfurAndHalogens) {
  PerceivedPart part = Perceive("CS(C)(C)C");
  ROVeza::ZQAtomBase* sulfur = FirstOfElement(part, 16);
  ASSERT_NE(sulfur, nullptr);
  // Tetramethyl sulfur has valence 4, matching the 4 in the expected lambda names; the assert
  // stops the test if perception gave another valence.
  ASSERT_EQ(sulfur->GetValence(), 4u);
  bool hyphen = false;
  // With flag 3 the sulfur gets the name "sulfurane" without a hyphen. By default it gets the
  // hyphenated "$l^{4}-sulfane", and flag 13 gives the "lambda*4*" spelling.
  EXPECT_EQ(HydrideGroupName(580, sulfur, MakeStylePreset({3}), hyphen), "sulfurane");
  EXPECT_FALSE(hyphen);
  EXPECT_EQ(HydrideGroupName(580, sulfur, {}, hyphen), "$l^{4}-sulfane");
  EXPECT_TRUE(hyphen);
  hyphen = false;
  EXPECT_EQ(HydrideGroupName(580, sulfur, MakeStylePreset({13}), hyphen), "lambda*4*-sulfane");
  EXPECT_TRUE(hyphen);

  PerceivedPart iodine = Perceive("CI(C)C");
  ROVeza::ZQAtomBase* i = FirstOfElement(iodine, 53);
  ASSERT_NE(i, nullptr);
  hyphen = false;
  // Unlike sulfur, trivalent iodine keeps the lambda form even with flag 3.
  EXPECT_EQ(HydrideGroupName(584, i, MakeStylePreset({3}), hyphen), "$l^{3}-iodane");
  EXPECT_TRUE(hyphen);
  hyphen = false;
  // Kind 103 gives "ammonium" although the atom passed is iodine, so here the kind, not the
  // element, picks the word.
  EXPECT_EQ(HydrideGroupName(103, i, MakeStylePreset({16}), hyphen), "ammonium");
  EXPECT_FALSE(hyphen);
}

// Cations get the element name with "(n+)". Anions get the "-ate" name with "(n-)", and an isotope
// inserts its mass, as in "carbon-13(1-)". Hydrogens on a metal do not appear in the word; they
// become one hydrido prefix whose count is the hydrogen count: [ZnH2] gives count 2.
TEST(FunctionalClassWordTest, ChargeWords) {
  struct Case {
    const char* smiles;
    unsigned element;
    const char* name;
    unsigned hydrido;  // count of the added "hydrido" prefix, 0 none
  };
  const Case cases[] = {
      {"[Fe]", 26, "iron", 0},
      {"[Fe+2]", 26, "iron(2+)", 0},
      {"[Fe+3]", 26, "iron(3+)", 0},
      // An anionic centre takes its "-ate" name.
      {"[Cu-2]", 29, "cuprate(2-)", 0},
      {"F[Si-2](F)(F)(F)(F)F", 14, "silicate(2-)", 0},
      {"Cl[Pt-2](Cl)(Cl)Cl", 78, "platinate(2-)", 0},
      {"C[Co-](C)(C)C", 27, "cobaltate(1-)", 0},
      {"[13C-]", 6, "carbon-13(1-)", 0},
      {"[ZnH2]", 30, "zinc", 2},
      {"[CaH+]", 20, "calcium(1+)", 1},
      {"[NH4+]", 7, "azanium", 0},
  };
  for (const Case& c : cases) {
    PerceivedPart part = Perceive(c.smiles);
    ROVeza::ZQAtomBase* atom = FirstOfElement(part, c.element);
    ASSERT_NE(atom, nullptr) << c.smiles;
    PrefixList list;
    bool hyphen = false;
    EXPECT_EQ(ChargeWords(atom, list, {}, hyphen), c.name) << c.smiles;
    if (c.hydrido == 0) {
      // A centre without hydrido hydrogens, including [NH4+], must add no prefix at all.
      EXPECT_TRUE(list.prefixes.empty()) << c.smiles;
    } else {
      ASSERT_EQ(list.prefixes.size(), 1u) << c.smiles;
      const SubstituentPrefix& p = list.prefixes[0];
      EXPECT_EQ(p.group.name, "hydrido");
      EXPECT_EQ(p.count, c.hydrido);
      EXPECT_TRUE(p.locants.empty());
      EXPECT_EQ(p.group.simpleMultiplier, 1);
      EXPECT_EQ(p.group.noEnclosure, 1);
      EXPECT_EQ(p.group.parentheses, 1);
      EXPECT_EQ(p.group.encloseMultiplied, 0);
    }
  }
}

// Parts named with the substituent cache installed as the prefix namer, as
// the naming core installs it.
class NameByFunctionalClassTest : public ::testing::Test {
 protected:
  // SetSubstituentNamer returns the namer it replaces. Keeping that namer lets TearDown put it
  // back for later tests.
  void SetUp() override { previous_ = SetSubstituentNamer(&CacheFunctionalGroup); }
  void TearDown() override { SetSubstituentNamer(previous_); }

  // The kind check is an EXPECT, not an ASSERT, so the name is still produced and compared when
  // SeniorKind disagrees with the row.
  static std::string Name(const char* smiles, const StylePreset& style, int expectedKind) {
    PerceivedPart part = Perceive(smiles, style);
    part.context->seniorKind = part.SeniorKind();
    EXPECT_EQ(part.context->seniorKind, expectedKind) << smiles;
    return NameByFunctionalClass(*part.context);
  }

 private:
  SubstituentNamer previous_ = nullptr;
};

TEST_F(NameByFunctionalClassTest, PartsFromSmiles) {
  struct Case {
    const char* smiles;
    StylePreset style;
    int kind;
    const char* name;
  };
  // Inverted onium names keep the trailing "-" after the prefixes, as in "azanium, tetramethyl-".
  const Case cases[] = {
      // Inorganic esters: the alcohol parts as words, then the anion word.
      {"COS(=O)(=O)OC", {}, 314, "dimethyl sulfate"},
      {"COS(=O)(=O)OC", MakeStylePreset({10}), 314, "sulfate, dimethyl"},
      {"COS(=O)(=O)OC", MakeStylePreset({5}), 314, "sulfuric acid dimethyl ester"},
      {"COS(=O)(=O)OC", MakeStylePreset({5, 10}), 314, "sulfuric acid, dimethyl ester"},
      {"COP(=O)(OC)OC", {}, 302, "trimethyl phosphate"},
      {"COC(=O)Cl", {}, 279, "methyl carbonochloridate"},
      {"COC(=O)Cl", MakeStylePreset({3}), 279, "methyl chlorocarbonate"},
      // Carbamic and sulfamic esters: the bridge's piece as text, N prefixes.
      {"CCOC(=O)N", {}, 282, "ethyl carbamate"},
      {"CNS(=O)(=O)OC", {}, 316, "methyl N-methylsulfamate"},
      {"NC(=O)SC", {}, 285, "S-methyl carbamothioate"},
      {"NC(=O)SCC", {}, 285, "S-ethyl carbamothioate"},
      {"NC(=O)SCCC", {}, 285, "S-propyl carbamothioate"},
      {"NC(=O)SCCl", {}, 285, "S-(chloromethyl) carbamothioate"},
      {"NC(=O)SCCl", MakeStylePreset({3, 5}), 285, "thiocarbamic acid S-(chloromethyl) ester"},
      // Onium ions and hydrides: prefixes, then the class word.
      {"C[N+](C)(C)C", {}, 103, "tetramethylazanium"},
      {"C[N+](C)(C)C", MakeStylePreset({16}), 103, "tetramethylammonium"},
      {"C[N+](C)(C)C", MakeStylePreset({10}), 103, "azanium, tetramethyl-"},
      {"CC[SiH](C)C", {}, 571, "ethyl(dimethyl)silane"},
      {"CP(C)C", {}, 565, "trimethylphosphane"},
      {"CP(C)C", MakeStylePreset({3}), 565, "trimethylphosphine"},
      {"CP(C)(C)(C)C", {}, 564, "pentamethyl-$l^{5}-phosphane"},
      {"CP(C)(C)(C)C", MakeStylePreset({3}), 564, "pentamethylphosphorane"},
      {"CS(C)(C)C", {}, 580, "tetramethyl-$l^{4}-sulfane"},
      {"CS(C)(C)C", MakeStylePreset({13}), 580, "tetramethyl-lambda*4*-sulfane"},
      {"CS(C)(C)C", MakeStylePreset({3}), 580, "tetramethylsulfurane"},
      // Acid halides, ureas, guanidine, hydrazine, hydroxylamine, diazene.
      {"CN(C)C(=O)Cl", {}, 458, "N,N-dimethylcarbamoyl chloride"},
      {"CNC(=O)NCC", {}, 485, "1-ethyl-3-methylurea"},
      {"CNC(=N)NC", {}, 517, "1,3-dimethylguanidine"},
      {"CNN", {}, 562, "methylhydrazine"},
      {"CON", {}, 550, "O-methylhydroxylamine"},
      {"CN=NC", {}, 563, "dimethyldiazene"},
      // Metals.
      {"[Fe+2]", {}, 2, "iron(2+)"},
      {"[Fe]", {}, 3, "iron"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.smiles, c.style, c.kind), c.name) << c.smiles;
}

TEST_F(NameByFunctionalClassTest, PreferredCandidateAndFirstOnTies) {
  // Four methyls beat one ethyl and three methyls, in either atom order.
  EXPECT_EQ(Name("CC[N+](C)(C)C.C[N+](C)(C)C", {}, 103), "tetramethylazanium");
  EXPECT_EQ(Name("C[N+](C)(C)C.CC[N+](C)(C)C", {}, 103), "tetramethylazanium");

  // Equal lists: the first central atom stays and is left marked.
  PerceivedPart part = Perceive("C[N+](C)(C)C.C[N+](C)(C)C");
  part.context->seniorKind = 103;
  EXPECT_EQ(NameByFunctionalClass(*part.context), "tetramethylazanium");
  EXPECT_EQ(part.Record(1).mark, 1);
  EXPECT_EQ(part.Record(6).mark, 0);
}

// A substituent namer whose names end in a digit.
void NameEndingInDigit(NamingContext&, ROVeza::ZQAtomBase*, ROVeza::ZQAtomBase*, GroupName& out) {
  out = GroupName{};
  out.name = "x2";
  out.key = "*x2";
  out.simpleMultiplier = 1;
  out.noEnclosure = 1;
  out.parentheses = 1;
}

TEST_F(NameByFunctionalClassTest, HyphenBeforeTheClassWord) {
  // A lambda class word takes one "-", also after a block of prefixes.
  EXPECT_EQ(Name("CS(C)(CC)C", MakeStylePreset({7}), 580), "ethyl(trimethyl)-$l^{4}-sulfane");
  // Inverted: the class word, ", " and the prefixes ending in "-".
  EXPECT_EQ(Name("CC[SiH](C)C", MakeStylePreset({10}), 571), "silane, ethyl(dimethyl)-");
  // Prefixes ending in a digit are followed by "-".
  const SubstituentNamer previous = SetSubstituentNamer(&NameEndingInDigit);
  EXPECT_EQ(Name("C[N+](C)(C)C", {}, 103), "tetrax2-azanium");
  SetSubstituentNamer(previous);
}

TEST_F(NameByFunctionalClassTest, NoAtomOfTheSeniorKindIsBlah) {
  // Dimethyl sulfate has no centre of kind 103, and kind 0 has no class word, so both give "BLAH"
  // and must leave every atom record unmarked.
  PerceivedPart part = Perceive("COS(=O)(=O)OC");
  part.context->seniorKind = 103;
  EXPECT_EQ(NameByFunctionalClass(*part.context), "BLAH");
  part.context->seniorKind = 0;
  EXPECT_EQ(NameByFunctionalClass(*part.context), "BLAH");
  for (const AtomRecord& record : part.context->atoms) EXPECT_EQ(record.mark, 0);
}

}  // namespace
}  // namespace ZQIUPAC
