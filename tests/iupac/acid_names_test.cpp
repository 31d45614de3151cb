// Suffix words of the principal groups and retained acid names: the three
// word lookups with their style alternatives, the composed halide words,
// the retained stems by chain shape and style, and the retained whole names
// by senior kind.

#include "iupac/acid_names.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "chem/model/mol_impl.h"
#include "iupac/locants.h"
#include "iupac/naming_context.h"
#include "iupac/style_preset.h"

namespace {

using ZQIUPAC::AttachedSuffixWord;
using ZQIUPAC::ChainCandidate;
using ZQIUPAC::ChainSuffixWord;
using ZQIUPAC::DiacidSuffixWord;
using ZQIUPAC::MakeStylePreset;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::StylePreset;

// One row of the suffix-word table: a senior kind number, the style flags switched on, and the
// expected word from the attached, chain and two-ended (diacid) lookups. "BLAH" is what the first
// two lookups return for a kind with no such word, and an empty diacid string marks a kind with no
// two-ended form.
struct WordCase {
  int kind;
  std::initializer_list<unsigned> flags;
  const char* attached;
  const char* chain;
  const char* diacid;
};

// Paired rows show flags swapping words: flag 13 turns kind 4's "carboxylate" into "carboxylic
// acid anion" and kind 527's "carbohydrazide" into "carboxylic acid hydrazide", flag 5 turns kind
// 251's "carboxylate" into "carboxylic acid", and adding flag 3 to 13 shortens kind 527's chain
// word to "ohydrazide".
TEST(AcidNamesTest, SuffixWordsByKindAndStyle) {
  const WordCase cases[] = {
      {4, {}, "carboxylate", "oate", ""},
      {4, {13}, "carboxylic acid anion", "oic acid anion", ""},
      {6, {}, "carbothioate", "thioate", "ebis(thioate)"},
      {8, {13}, "carbotelluroic acid anion", "telluroic acid anion", "ebis(telluroate)"},
      {11, {}, "carboditelluroate", "ditelluroate", "ebis(ditelluroate)"},
      {16, {}, "carboximidotelluroate", "imidotelluroate", ""},
      {21, {}, "carbohydrazonotelluroate", "hydrazonotelluroate", ""},
      {22, {}, "sulfonate", "BLAH", ""},
      {36, {}, "tellurenate", "BLAH", ""},
      {82, {}, "tellurolate", "BLAH", ""},
      {100, {}, "carbonitrilium", "nitrilium", ""},
      {116, {}, "diazonium", "BLAH", ""},
      {117, {}, "carboxylic acid", "oic acid", ""},
      {120, {}, "carbothioic S-acid", "thioic S-acid", "ebis(thioic S-acid)"},
      {124, {13}, "carbotelluroic acid", "telluroic acid", "ebis(telluroic Te-acid)"},
      {137, {}, "carbohydrazonotelluroic acid", "hydrazonotelluroic acid", ""},
      {152, {}, "tellurenic acid", "BLAH", ""},
      {251, {}, "carboxylate", "oate", ""},
      {251, {5}, "carboxylic acid", "oic acid", ""},
      {254, {5}, "carbothioic acid", "thioic acid", "ebis(thioic acid)"},
      {258, {}, "carbotelluroate", "telluroate", "ebis(telluroate)"},
      {261, {5}, "carboditelluroic acid", "ditelluroic acid", "ebis(ditelluroic acid)"},
      {265, {}, "carboximidotelluroate", "imidotelluroate", ""},
      {266, {5}, "carbohydrazonic acid", "hydrazonic acid", ""},
      {275, {5}, "tellurenic acid", "BLAH", ""},
      {481, {}, "carboxamide", "amide", ""},
      {505, {13}, "carbotelluroic acid amide", "telluroic acid amide", ""},
      {514, {}, "carbohydroximic acid", "hydroximic acid", ""},
      {515, {1}, "carboxamidine", "amidine", ""},
      {521, {13}, "sulfinic acid amide", "BLAH", ""},
      {522, {13}, "sulfinothioamide", "BLAH", ""},
      {527, {}, "carbohydrazide", "hydrazide", ""},
      {527, {3, 13}, "carboxylic acid hydrazide", "ohydrazide", ""},
      {527, {13}, "carboxylic acid hydrazide", "oic acid hydrazide", ""},
      {533, {13}, "sulfenic acid hydrazide", "BLAH", ""},
      {535, {}, "carbonitrile oxide", "nitrile oxide", ""},
      {536, {2}, "carboxaldehyde", "al", ""},
      {539, {2}, "carbothioaldehyde", "thial", ""},
      {541, {2}, "carbotelluroaldehyde", "tellural", ""},
      {547, {}, "tellone", "BLAH", ""},
      {557, {}, "tellurol", "BLAH", ""},
      {561, {}, "imine", "BLAH", ""},
      // Halides and pseudohalides: 358 + 11 family + halide.
      {358, {}, "carbonyl fluoride", "oyl fluoride", "edioyl difluoride"},
      {359, {}, "carbonyl chloride", "oyl chloride", "edioyl dichloride"},
      {368, {}, "carbonyl isotellurocyanate", "oyl isotellurocyanate",
       "edioyl diisotellurocyanate"},
      {373, {}, "carbothioyl azide", "thioyl azide", "edithioyl diazide"},
      {417, {}, "carbohydrazonoyl azide", "hydrazonoyl azide", "edihydrazonoyl diazide"},
      {423, {}, "carbohydrazonoyl isotellurocyanate", "hydrazonoyl isotellurocyanate",
       "edihydrazonoyl diisotellurocyanate"},
      {424, {}, "sulfonyl fluoride", "BLAH", ""},
      {446, {}, "sulfenyl fluoride", "BLAH", ""},
      {456, {}, "sulfenyl isotellurocyanate", "BLAH", ""},
      // Kinds without words.
      {0, {}, "BLAH", "BLAH", ""},
      {37, {}, "BLAH", "BLAH", ""},
      {457, {}, "BLAH", "BLAH", ""},
      {586, {}, "BLAH", "BLAH", ""},
      {-1, {}, "BLAH", "BLAH", ""},
  };
  // Each row gets its own preset built from just its flags; SCOPED_TRACE tags any failure with the
  // kind number.
  for (const WordCase& c : cases) {
    const StylePreset style = MakeStylePreset(c.flags);
    SCOPED_TRACE(c.kind);
    EXPECT_STREQ(AttachedSuffixWord(style, c.kind), c.attached);
    EXPECT_STREQ(ChainSuffixWord(style, c.kind), c.chain);
    // DiacidSuffixWord takes the kind first and the style second, the reverse of the other two
    // lookups.
    EXPECT_STREQ(DiacidSuffixWord(c.kind, style), c.diacid);
  }
}

TEST(AcidNamesTest, WordsReadOnlyTheirOwnFlags) {
  // Every flag on but the one a row tests leaves the plain word.
  StylePreset all{};
  // Flags are numbered 1 to kFlagCount inclusive; with every flag on except 13, kind 4 keeps
  // "carboxylate" and kind 117 keeps "oic acid".
  for (unsigned k = 1; k <= StylePreset::kFlagCount; ++k) all.SetFlag(k, k != 13);
  EXPECT_STREQ(AttachedSuffixWord(all, 4), "carboxylate");
  EXPECT_STREQ(ChainSuffixWord(all, 117), "oic acid");
  // Kind 251 reads flag 5 (with it the table gives "oic acid"), so clearing only that flag brings
  // back "oate".
  all.SetFlag(5, false);
  EXPECT_STREQ(ChainSuffixWord(all, 251), "oate");
}

// A chain of length l with the given double- and triple-bond locants.
ChainCandidate Chain(unsigned length, std::initializer_list<unsigned> doubles = {},
                     std::initializer_list<unsigned> triples = {}, unsigned groups = 1) {
  // Each double and triple locant goes into its own list and into multipleBondLocants, doubles
  // first; counts come from the list sizes, and groups sets principalGroups, 1 by default.
  // Chain(6, {2, 4}, {}, 2) is six carbons with double bonds at 2 and 4 and two principal groups.
  ChainCandidate c;
  c.length = length;
  for (unsigned p : doubles) {
    c.doubleBondLocants.push_back(PlainLocant(p));
    c.multipleBondLocants.push_back(PlainLocant(p));
  }
  for (unsigned p : triples) {
    c.tripleBondLocants.push_back(PlainLocant(p));
    c.multipleBondLocants.push_back(PlainLocant(p));
  }
  c.doubleBonds = static_cast<unsigned>(doubles.size());
  c.multipleBonds = c.doubleBonds + static_cast<unsigned>(triples.size());
  c.principalGroups = groups;
  return c;
}

// RetainedAcidStem returns null where no retained stem applies; that becomes "(none)" so results
// compare as strings. last is passed through unchanged.
std::string Stem(const ChainCandidate& chain, std::initializer_list<unsigned> flags, bool last) {
  const char* stem = ZQIUPAC::RetainedAcidStem(chain, MakeStylePreset(flags), last);
  return stem == nullptr ? "(none)" : stem;
}

TEST(AcidNamesTest, RetainedStems) {
  // Under any style.
  EXPECT_EQ(Stem(Chain(1), {}, false), "form");
  EXPECT_EQ(Stem(Chain(2), {}, false), "acet");
  EXPECT_EQ(Stem(Chain(2, {}, {}, 2), {}, true), "oxal");
  // A two-carbon chain with a double bond at 1 has no retained stem, nor does a plain three-carbon
  // chain without flags.
  EXPECT_EQ(Stem(Chain(2, {1}), {}, false), "(none)");
  EXPECT_EQ(Stem(Chain(3), {}, false), "(none)");
  // Flags 13 and 15 know only propionic and butyric acid.
  EXPECT_EQ(Stem(Chain(3), {13}, false), "propion");
  EXPECT_EQ(Stem(Chain(4), {15}, false), "butyr");
  EXPECT_EQ(Stem(Chain(5), {13}, false), "(none)");
  // Flag 3: the whole monoacid list, with gaps.
  const struct {
    unsigned length;
    const char* stem;
  } mono[] = {{3, "propion"}, {5, "valer"},    {6, "(none)"},  {7, "enanth"},  {8, "capryl"},
              {9, "pelargon"}, {10, "capr"},   {11, "(none)"}, {12, "laur"},   {13, "(none)"},
              {14, "myrist"},  {16, "palmit"}, {18, "stear"},  {20, "arachid"}, {22, "behen"},
              {24, "lignocer"}, {26, "cerot"}, {28, "montan"}, {30, "meliss"}, {32, "laccer"},
              {33, "ceromeliss"}, {34, "gedd"}, {35, "ceroplast"}, {36, "(none)"}};
  // Flag 3 covers every listed length; 6, 11, 13 and 36 fall in gaps and give no stem.
  for (const auto& m : mono) EXPECT_EQ(Stem(Chain(m.length), {3}, false), m.stem) << m.length;
  // Two groups on a saturated chain are no monoacid.
  EXPECT_EQ(Stem(Chain(18, {}, {}, 2), {3}, false), "(none)");
  const struct {
    unsigned length;
    const char* stem;
  } di[] = {{3, "malon"}, {4, "succin"}, {5, "glutar"},  {6, "adip"},   {7, "pimel"},
            {8, "suber"}, {9, "azela"},  {10, "sebac"},  {11, "(none)"}, {13, "brassyl"},
            {16, "thaps"}, {21, "japan"}};
  // Diacid stems are asked for with two groups and last set, all under flag 3; length 11 has no
  // stem.
  for (const auto& d : di) EXPECT_EQ(Stem(Chain(d.length, {}, {}, 2), {3}, true), d.stem);
  // Without flag 3 even the adipic stem is withheld.
  EXPECT_EQ(Stem(Chain(6, {}, {}, 2), {}, true), "(none)");
  // Unsaturated stems.
  EXPECT_EQ(Stem(Chain(6, {2, 4}, {}, 2), {3}, true), "mucon");
  EXPECT_EQ(Stem(Chain(6, {2, 3}, {}, 2), {3}, true), "(none)");
  // Acrylic needs flag 15 here and the double bond at 2; at 1 it gives no stem even under flag 3.
  EXPECT_EQ(Stem(Chain(3, {2}), {15}, false), "acryl");
  EXPECT_EQ(Stem(Chain(3, {2}), {}, false), "(none)");
  EXPECT_EQ(Stem(Chain(3, {1}), {3}, false), "(none)");
  // Propiolic needs the triple bond at 2 and flag 3; flag 13 alone gives no stem.
  EXPECT_EQ(Stem(Chain(3, {}, {2}), {3}, false), "propiol");
  EXPECT_EQ(Stem(Chain(3, {}, {2}), {13}, false), "(none)");
}

// The join varies by stem: "acet" and "butyr" take "yl", "acryl" and "propiol" take "oyl". Passing
// true adds "di" to the halide, with "adip" taking "oyl" and "oxal" and "malon" taking "yl".
TEST(AcidNamesTest, RetainedAcidHalideNames) {
  using ZQIUPAC::RetainedAcidHalideName;
  EXPECT_EQ(RetainedAcidHalideName("acet", false, "chloride"), "acetyl chloride");
  EXPECT_EQ(RetainedAcidHalideName("butyr", false, "azide"), "butyryl azide");
  EXPECT_EQ(RetainedAcidHalideName("acryl", false, "chloride"), "acryloyl chloride");
  EXPECT_EQ(RetainedAcidHalideName("propiol", false, "bromide"), "propioloyl bromide");
  EXPECT_EQ(RetainedAcidHalideName("adip", true, "chloride"), "adipoyl dichloride");
  EXPECT_EQ(RetainedAcidHalideName("oxal", true, "chloride"), "oxalyl dichloride");
  EXPECT_EQ(RetainedAcidHalideName("malon", true, "bromide"), "malonyl dibromide");
}

// One row of retained whole names: the senior kind set on the context, the flags, the chain, the
// last flag, the text passed as the tail and the expected name, empty where no retained name
// applies.
struct RetainedCase {
  int kind;
  std::initializer_list<unsigned> flags;
  ChainCandidate chain;
  bool last;
  const char* tail;
  const char* name;
};

TEST(AcidNamesTest, RetainedChainAcidNames) {
  // One empty molecule backs every context; only the style and the senior kind change from row to
  // row.
  ROVeza::ZQDefaultMol mol;
  const RetainedCase cases[] = {
      {117, {}, Chain(1), false, "", "formic acid"},
      {117, {}, Chain(2), false, "", "acetic acid"},
      {117, {4}, Chain(3), false, "", ""},
      {117, {3}, Chain(18), false, "", "stearic acid"},
      {117, {3}, Chain(6, {}, {}, 2), true, "", "adipic acid"},
      {117, {3}, Chain(6, {2, 4}, {}, 2), true, "", "muconic acid"},
      {117, {}, Chain(2, {}, {}, 2), true, "", "oxalic acid"},
      {4, {}, Chain(2), false, "", "acetate"},
      {4, {13}, Chain(2), false, "", "acetic acid anion"},
      {5, {1}, Chain(2), false, "", "peroxyacetate"},
      {5, {}, Chain(2), false, "", ""},
      {6, {3}, Chain(2), false, "", "thioacetate"},
      {6, {13}, Chain(2), false, "", "thioacetic acid anion"},
      {6, {3}, Chain(2, {}, {}, 2), true, "", ""},
      {17, {3}, Chain(2), false, "", "acetohydrazonate"},
      {21, {3}, Chain(2), false, "", "acetohydrazonotelluroate"},
      {100, {}, Chain(2), false, "", "acetonitrilium"},
      {118, {3}, Chain(1), false, "", "performic acid"},
      {118, {3}, Chain(2), false, "", "peracetic acid"},
      {118, {1}, Chain(2), false, "", "peroxyacetic acid"},
      {118, {}, Chain(2), false, "", ""},
      {120, {13}, Chain(2), false, "", "thioacetic acid"},
      {122, {3}, Chain(2), false, "", "selenoacetic acid"},
      {123, {3}, Chain(2, {}, {}, 2), true, "", ""},
      {132, {3}, Chain(2), false, "", "telluroacetimidic acid"},
      {135, {3}, Chain(2), false, "", "acetohydrazonothioic acid"},
      {251, {}, Chain(2), false, "", "acetate"},
      {251, {5}, Chain(2), false, " methyl ester", "acetic acid methyl ester"},
      {252, {5, 3}, Chain(2), false, " methyl ester", "peracetic acid methyl ester"},
      {252, {5, 1}, Chain(3, {}, {}, 1), false, " ethyl ester", ""},
      {252, {1}, Chain(2), false, "", "peroxyacetate"},
      {262, {3, 5}, Chain(2), false, " methyl ester", "acetimidic acid methyl ester"},
      {262, {3}, Chain(2), false, "", "acetimidate"},
      {264, {3}, Chain(2), false, "", "selenoacetimidate"},
      {266, {3}, Chain(2), false, "", "acetohydrazonate"},
      {359, {}, Chain(2), false, "", "acetyl chloride"},
      {359, {3}, Chain(3, {}, {}, 2), true, "", "malonyl dichloride"},
      {359, {3}, Chain(6, {}, {}, 2), true, "", "adipoyl dichloride"},
      {358, {3}, Chain(3, {2}), false, "", "acryloyl fluoride"},
      {403, {1}, Chain(2), false, "", "acetimidoyl chloride"},
      {403, {}, Chain(2), false, "", ""},
      {416, {3}, Chain(2), false, "", "acetohydrazonoyl iodide"},
      {417, {3}, Chain(2), false, "", ""},
      {481, {}, Chain(2), false, "", "acetamide"},
      {481, {}, Chain(2, {}, {}, 2), true, "", "oxamide"},
      {489, {1}, Chain(2), false, "", "thioacetamide"},
      {497, {13}, Chain(2), false, "", "selenoacetamide"},
      {505, {1}, Chain(2), false, "", ""},
      {515, {1}, Chain(2), false, "", "acetamidine"},
      {527, {}, Chain(2), false, "", "acetohydrazide"},
      {527, {13}, Chain(2), false, "", "acetic acid hydrazide"},
      {527, {3}, Chain(3, {}, {}, 2), true, "", "malonohydrazide"},
      {527, {}, Chain(2, {}, {}, 2), true, "", ""},
      {529, {13}, Chain(2), false, "", "selenoacetic acid hydrazide"},
      {530, {3}, Chain(2), false, "", "telluroacetohydrazide"},
      {534, {}, Chain(2), false, "", "acetonitrile"},
      {534, {3}, Chain(3), false, "", "propionitrile"},
      {535, {13}, Chain(3), false, "", "propionitrile oxide"},
      {535, {}, Chain(2, {}, {}, 2), true, "", ""},
      {536, {}, Chain(1), false, "", "formaldehyde"},
      {536, {3}, Chain(3, {2}), false, "", "acrolein"},
      {536, {13}, Chain(3, {2}), false, "", "acrylaldehyde"},
      {536, {}, Chain(2, {}, {}, 2), true, "", "oxaldehyde"},
      {537, {3}, Chain(2), false, "", "acetaldoxime"},
      {537, {}, Chain(2), false, "", "acetaldehyde oxime"},
      {538, {}, Chain(2), false, "", "acetaldehyde hydrazone"},
      {540, {3}, Chain(2), false, "", "selenoacetaldehyde"},
      {541, {3}, Chain(2, {}, {}, 2), true, "", ""},
      {542, {3}, Chain(2), false, "", ""},
  };
  // Rows show flag 1 giving "peroxy" forms for kinds 5, 118 and 252 and flag 3 "per" forms for 118
  // and 252, with neither flag giving an empty name; a tail such as " methyl ester" follows the
  // name, and a chain with no retained stem gives an empty name even with a tail.
  for (const RetainedCase& c : cases) {
    const StylePreset style = MakeStylePreset(c.flags);
    ZQIUPAC::NamingContext context(mol, style);
    context.seniorKind = c.kind;
    SCOPED_TRACE(c.kind);
    // Last selects two-ended forms: Chain(2, {}, {}, 2) with last gives "oxalic acid", "oxamide"
    // or "oxaldehyde", while kinds such as 6, 123, 527 and 535 give an empty name for two-group
    // cases.
    EXPECT_EQ(ZQIUPAC::RetainedChainAcidName(context, c.chain, c.tail, c.last), c.name);
  }
}

}  // namespace
