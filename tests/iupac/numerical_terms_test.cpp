/*
 * Checks the numeric parts of names: chain terms for a count, the simple, complex and elided
 * multiplying prefixes, element name stems by atomic number, and parent hydride names built from
 * element, valence, charge and a kind code. Each test calls the function under the
 * value-initialized preset and under presets that MakeStylePreset builds from one flag number,
 * then compares the strings with tables. Flags 2 and 3 give the older "eicos" spellings, and flags
 * 2, 3, 13 and 15 each change some hydride names.
 */
#include "iupac/numerical_terms.h"

#include <gtest/gtest.h>

namespace ZQIUPAC {
namespace {

const StylePreset kDefault{};
const StylePreset kFlag2 = MakeStylePreset({2});
const StylePreset kFlag3 = MakeStylePreset({3});
const StylePreset kFlag13 = MakeStylePreset({13});
const StylePreset kFlag15 = MakeStylePreset({15});

TEST(NumericalTerms, Terms) {
  // Each row has the term under kDefault and the one expected under both kFlag2 and kFlag3. The
  // two differ only where the last two digits are 20 or 21, as in 20, 121 and 1120.
  struct Case {
    unsigned n;
    const char* term;
    const char* older;  // with style flag 2 or 3
  };
  // Terms are built from the lowest digits up: 2345 is 5 "penta", 40 "tetraconta", 300
  // "tria"+"ct", 2000 "di"+"li". A units digit of one becomes "hen" before a higher group, as in
  // 21, 101 and 1001, while 11 is "undec" and 1 alone is "meth". 12000 gives the term for 2000,
  // and 10000 gives the empty term of 0.
  const Case cases[] = {
      {0, "", ""},
      {1, "meth", "meth"},
      {2, "eth", "eth"},
      {3, "prop", "prop"},
      {4, "but", "but"},
      {5, "pent", "pent"},
      {6, "hex", "hex"},
      {7, "hept", "hept"},
      {8, "oct", "oct"},
      {9, "non", "non"},
      {10, "dec", "dec"},
      {11, "undec", "undec"},
      {12, "dodec", "dodec"},
      {13, "tridec", "tridec"},
      {14, "tetradec", "tetradec"},
      {19, "nonadec", "nonadec"},
      {20, "icos", "eicos"},
      {21, "henicos", "heneicos"},
      {22, "docos", "docos"},
      {23, "tricos", "tricos"},
      {30, "triacont", "triacont"},
      {31, "hentriacont", "hentriacont"},
      {40, "tetracont", "tetracont"},
      {99, "nonanonacont", "nonanonacont"},
      {100, "hect", "hect"},
      {101, "henhect", "henhect"},
      {110, "decahect", "decahect"},
      {112, "dodecahect", "dodecahect"},
      {120, "icosahect", "eicosahect"},
      {121, "henicosahect", "heneicosahect"},
      {122, "docosahect", "docosahect"},
      {135, "pentatriacontahect", "pentatriacontahect"},
      {200, "dict", "dict"},
      {999, "nonanonacontanonact", "nonanonacontanonact"},
      {1000, "kili", "kili"},
      {1001, "henkili", "henkili"},
      {1120, "icosahectakili", "eicosahectakili"},
      {2345, "pentatetracontatriactadili", "pentatetracontatriactadili"},
      {9000, "nonali", "nonali"},
      // Digits above the thousands are ignored.
      {12000, "dili", "dili"},
      {10000, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericalTerm(c.n, kDefault), c.term) << c.n;
    EXPECT_EQ(NumericalTerm(c.n, kFlag2), c.older) << c.n;
    EXPECT_EQ(NumericalTerm(c.n, kFlag3), c.older) << c.n;
  }
}

TEST(NumericalTerms, MultiplyingPrefixes) {
  EXPECT_EQ(MultiplyingPrefix(1, kDefault), "mono");
  EXPECT_EQ(MultiplyingPrefix(2, kDefault), "di");
  EXPECT_EQ(MultiplyingPrefix(3, kDefault), "tri");
  EXPECT_EQ(MultiplyingPrefix(4, kDefault), "tetra");
  EXPECT_EQ(MultiplyingPrefix(5, kDefault), "penta");
  EXPECT_EQ(MultiplyingPrefix(11, kDefault), "undeca");
  EXPECT_EQ(MultiplyingPrefix(12, kDefault), "dodeca");
  EXPECT_EQ(MultiplyingPrefix(20, kDefault), "icosa");
  EXPECT_EQ(MultiplyingPrefix(20, kFlag2), "eicosa");

  // Two and three take "bis" and "tris". From four up the form is the simple prefix plus "kis", so
  // 11 gives "undeca" + "kis".
  EXPECT_EQ(ComplexMultiplyingPrefix(2, kDefault), "bis");
  EXPECT_EQ(ComplexMultiplyingPrefix(3, kDefault), "tris");
  EXPECT_EQ(ComplexMultiplyingPrefix(4, kDefault), "tetrakis");
  EXPECT_EQ(ComplexMultiplyingPrefix(5, kDefault), "pentakis");
  EXPECT_EQ(ComplexMultiplyingPrefix(10, kDefault), "decakis");
  EXPECT_EQ(ComplexMultiplyingPrefix(11, kDefault), "undecakis");

  // The elided form drops the simple prefix's final "a" when the next letter is "a" or "o", so 4
  // before "o" gives "tetr". It keeps the "a" before "t" or "i". Prefixes that do not end in "a",
  // such as "mono", "di" and "tri", stay whole.
  EXPECT_EQ(ElidedMultiplyingPrefix(1, 'o', kDefault), "mono");
  EXPECT_EQ(ElidedMultiplyingPrefix(2, 'o', kDefault), "di");
  EXPECT_EQ(ElidedMultiplyingPrefix(3, 'a', kDefault), "tri");
  EXPECT_EQ(ElidedMultiplyingPrefix(4, 'o', kDefault), "tetr");
  EXPECT_EQ(ElidedMultiplyingPrefix(4, 'a', kDefault), "tetr");
  EXPECT_EQ(ElidedMultiplyingPrefix(4, 't', kDefault), "tetra");
  EXPECT_EQ(ElidedMultiplyingPrefix(5, 'o', kDefault), "pent");
  EXPECT_EQ(ElidedMultiplyingPrefix(5, 't', kDefault), "penta");
  EXPECT_EQ(ElidedMultiplyingPrefix(6, 'a', kDefault), "hex");
  EXPECT_EQ(ElidedMultiplyingPrefix(20, 'o', kFlag3), "eicos");
  EXPECT_EQ(ElidedMultiplyingPrefix(20, 'i', kDefault), "icosa");
}

// Some stems come from Latin roots (26 "ferr", 29 "cupr", 79 "aur"). Zero to three, the listed
// noble gases and alkali metals, and every number above 103 give the empty string, up to
// 4000000000.
TEST(NumericalTerms, ElementNameStems) {
  const std::pair<unsigned, const char*> stems[] = {
      {4, "beryll"}, {6, "carb"},     {7, "az"},      {8, "ox"},       {26, "ferr"},
      {29, "cupr"},  {51, "stib"},    {53, "iod"},    {74, "tungst"},  {79, "aur"},
      {88, "rad"},   {103, "lawrenc"}, {102, "nobel"}, {59, "praseodym"}};
  for (const auto& [z, stem] : stems) EXPECT_EQ(ElementNameStem(z), stem) << z;
  for (unsigned z : {0u, 1u, 2u, 3u, 10u, 11u, 18u, 19u, 36u, 37u, 54u, 55u, 86u, 87u, 104u,
                     200u, 4000000000u})
    EXPECT_EQ(ElementNameStem(z), "") << z;
  // Every element from 4 to 103 except the noble gases and alkali metals has
  // a stem.
  unsigned count = 0;
  for (unsigned z = 0; z < 120; ++z) count += ElementNameStem(z).empty() ? 0 : 1;
  // From 4 to 103 there are 100 numbers. The ten excluded are the noble gases and alkali metals
  // from 10 and 11 to 86 and 87, which leaves 90, so no number from 104 to 119 may add a stem.
  EXPECT_EQ(count, 100u - 10u);
}

// In these rows, kind 0 names the parent hydride, kinds 1, 2 and 3 add "yl", "ylidene" and
// "ylidyne", and kind 4 gives no name. lambda is expected to be raised exactly when the name
// carries a lambda term, written "$l^{n}-" by default and "lambda*n*-" under flag 13.
TEST(NumericalTerms, ElementHydrideParentNames) {
  struct Case {
    unsigned z, v;
    int q;
    const StylePreset* style;
    unsigned kind;
    const char* name;
    bool lambda;
  };
  // Charge changes the ending: nitrogen at valence 4 with +1 is "azanium", at 2 with -1 "azanide",
  // and at 4 with -1 "azanuide". Flags 2, 3 and 15 replace the lambda name of pentavalent
  // phosphorus with "phosphorane". For tetravalent sulfur, though, only flag 3 gives "sulfurane";
  // flag 2 keeps the lambda name. Empty rows get no name: nitrogen +2, nitrogen at valence 5 with
  // +1, carbon at ±2, iron and hydrogen.
  const Case cases[] = {
      {15, 5, 0, &kDefault, 0, "$l^{5}-phosphane", true},
      {15, 5, 0, &kFlag2, 0, "phosphorane", false},
      {15, 5, 0, &kFlag3, 0, "phosphorane", false},
      {15, 5, 0, &kFlag15, 0, "phosphorane", false},
      {15, 5, 0, &kFlag13, 0, "lambda*5*-phosphane", true},
      {15, 3, 0, &kDefault, 0, "phosphane", false},
      {15, 3, 0, &kFlag2, 0, "phosphine", false},
      {15, 3, 0, &kFlag15, 0, "phosphane", false},
      {15, 4, 1, &kDefault, 0, "phosphanium", false},
      {15, 6, 1, &kFlag3, 0, "phosphoranium", false},
      {15, 6, -1, &kFlag15, 0, "phosphoranuide", false},
      {15, 3, 0, &kFlag2, 1, "phosphinyl", false},
      {33, 3, 0, &kDefault, 0, "arsane", false},
      {33, 3, 0, &kFlag3, 0, "arsine", false},
      {33, 5, 0, &kFlag15, 0, "arsorane", false},
      {51, 3, 0, &kFlag2, 0, "stibine", false},
      {51, 5, 0, &kDefault, 0, "$l^{5}-stibane", true},
      {7, 3, 0, &kDefault, 0, "azane", false},
      {7, 4, 1, &kDefault, 0, "azanium", false},
      {7, 2, -1, &kDefault, 0, "azanide", false},
      {7, 3, 2, &kDefault, 0, "", false},
      {7, 4, -1, &kDefault, 0, "azanuide", false},
      {7, 2, 1, &kDefault, 3, "azanyliumylidyne", false},
      {7, 5, 1, &kDefault, 0, "", false},
      {7, 3, 0, &kDefault, 1, "azanyl", false},
      {7, 3, 0, &kDefault, 2, "azanylidene", false},
      {7, 3, 0, &kDefault, 3, "azanylidyne", false},
      {7, 3, 0, &kDefault, 4, "", false},
      {8, 2, 0, &kDefault, 1, "oxidanyl", false},
      {8, 3, 1, &kDefault, 0, "oxidanium", false},
      {8, 1, -1, &kDefault, 2, "oxidanidylidene", false},
      {5, 3, 0, &kDefault, 2, "boranylidene", false},
      {6, 3, 1, &kDefault, 0, "carbanylium", false},
      {6, 5, -1, &kDefault, 1, "carbanuidyl", false},
      {16, 2, 0, &kDefault, 0, "sulfane", false},
      {16, 4, 0, &kDefault, 0, "$l^{4}-sulfane", true},
      {16, 4, 0, &kFlag2, 0, "$l^{4}-sulfane", true},
      {16, 4, 0, &kFlag3, 0, "sulfurane", false},
      {16, 6, 0, &kFlag3, 0, "persulfurane", false},
      {16, 5, 1, &kFlag3, 0, "sulfuranium", false},
      {34, 4, 0, &kFlag3, 0, "selenurane", false},
      {34, 4, 0, &kFlag15, 0, "$l^{4}-selane", true},
      {53, 5, 0, &kFlag3, 0, "periodinane", false},
      {53, 3, 0, &kFlag3, 0, "iodinane", false},
      {53, 3, 0, &kDefault, 0, "$l^{3}-iodane", true},
      {53, 1, 0, &kFlag3, 0, "iodane", false},
      {83, 3, 0, &kDefault, 0, "bismuthane", false},
      {83, 3, 0, &kFlag2, 0, "bismuthine", false},
      {85, 1, 0, &kDefault, 0, "astatane", false},
      {26, 2, 0, &kDefault, 0, "", false},
      {1, 1, 0, &kDefault, 0, "", false},
      {6, 4, 2, &kDefault, 0, "", false},
      {6, 4, -2, &kDefault, 0, "", false},
  };
  for (const Case& c : cases) {
    bool lambda = false;
    EXPECT_EQ(ElementHydrideParentName(c.z, c.v, c.q, *c.style, lambda, c.kind), c.name)
        << c.z << " v" << c.v << " q" << c.q << " kind " << c.kind;
    EXPECT_EQ(lambda, c.lambda) << c.z << " v" << c.v;
  }
  // The lambda flag is only ever set, never cleared.
  bool lambda = true;
  // Azane at valence 3 raises no lambda, so starting from true shows that the call leaves an
  // already set flag untouched.
  EXPECT_EQ(ElementHydrideParentName(7, 3, 0, kDefault, lambda, 0), "azane");
  EXPECT_TRUE(lambda);
}

}  // namespace
}  // namespace ZQIUPAC
