#include "vokrani/name_postprocess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "iupac/translate/translators.h"

namespace {

using namespace ZQIUPAC;

struct Case {
  const char* input;
  const char* expected;
};

TEST(NamePostprocess, UppercaseFirstLetter) {
  const Case cases[] = {
      {"", ""},
      {"ethanol", "Ethanol"},
      {"N-methylaniline", "N-Methylaniline"},
      {"tert-butanol", "tert-Butanol"},
      {"sec-butylbenzene", "sec-Butylbenzene"},
      {"as-indacene", "as-Indacene"},
      {"2-chloroethanol", "2-Chloroethanol"},
      {"4aH-carbazole", "4aH-Carbazole"},
      {"(2R)-butan-2-ol", "(2R)-Butan-2-ol"},
      // A stereodescriptor list is skipped whole, a lone pseudo-asymmetric
      // letter too.
      {"(s)-2-chlorobutane", "(s)-2-Chlorobutane"},
      {"(r)-x", "(r)-X"},
      {"(1r,4r)-4-methylcyclohexan-1-ol", "(1r,4r)-4-Methylcyclohexan-1-ol"},
      {"(3aR,7aS)-3a,4,7,7a-tetrahydroindene", "(3aR,7aS)-3a,4,7,7a-Tetrahydroindene"},
      {"(s", "(S"},  // no list: the letter is the first one
      // Kana and Han letters have no capitals: a Latin letter after them is
      // not the first letter of the name.
      {"\\u30d5\\u30ed[3,2-b]furan", "\\u30d5\\u30ed[3,2-b]furan"},
      {"2-\\u7532\\u57fafuro", "2-\\u7532\\u57fafuro"},
      {"o-xylene", "o-Xylene"},
      {"N,N'-dimethylurea", "N,N'-Dimethylurea"},
      {"$a-methylstyrene", "$a-Methylstyrene"},
      {"$", "$"},
      {"BLAH", "BLAH"},
      {"BLAHoxy", "BLAHoxy"},
      {"2-BLAH-ethane", "2-BLAH-ethane"},
      {"\\x-ethane", "\\x-Ethane"},  // a backslash that starts no escape is skipped
      // Latin-1 small letters, but not the division sign or y-diaeresis.
      {"\xE9thanol", "\xC9thanol"},
      {"\xF7x", "\xF7X"},
      {"\xFF", "\xFF"},
      // Escaped small letters are capitalised by editing one digit.
      {"\\u00e9thanol", "\\u00c9thanol"},
      {"\\u00f8", "\\u00d8"},
      {"\\u00f7a", "\\u00f7A"},
      {"\\u0103", "\\u0102"},
      {"\\u010d", "\\u010c"},
      {"\\u0142", "\\u0141"},
      {"\\u0163", "\\u0162"},
      {"\\u0175", "\\u0174"},
      {"\\u0107", "\\u0106"},
      {"\\u0119", "\\u0118"},
      {"\\u0144", "\\u0143"},
      {"\\u0151", "\\u0150"},
      {"\\u0171", "\\u0170"},
      {"\\u017a", "\\u0179"},
      {"\\u017c", "\\u017b"},
      {"\\u017e", "\\u017d"},
      {"\\u0105x", "\\u0105X"},  // no capital edit known: the escape is skipped
      // A "$"-code whose letter is an escape is skipped whole.
      {"$\\u03bb^{5}-phosphane", "$\\u03bb^{5}-Phosphane"},
      {"$\\u03bbx", "$\\u03bbX"},
      {"$\\u03b", "$\\U03b"},  // not an escape: "$" and one byte are skipped
      {"\\u03b1-methyl", "\\u03b1-Methyl"},  // a Greek locant stays small
      {"\\u03b1methyl", "\\u0391methyl"},
      {"\\u03c9", "\\u03a9"},
      {"\\u03ccx", "\\u03ccX"},
      {"\\u0431", "\\u0411"},
      {"\\u0441", "\\u0421"},
  };
  for (const Case& c : cases) EXPECT_EQ(UppercaseFirstLetter(c.input), c.expected) << c.input;
}

// Translated names whose first letter is written as an escape.
TEST(NamePostprocess, UppercaseFirstLetterOfTranslatedNames) {
  EXPECT_EQ(UppercaseFirstLetter(TranslateToPolish("iron").c_str()), "\\u017belazo");
  EXPECT_EQ(UppercaseFirstLetter(TranslateToSlovak("iron").c_str()), "\\u017delezo");
  EXPECT_EQ(UppercaseFirstLetter(TranslateToGreek("$l^{5}-phosphane").c_str()),
            "$l^{5}-\\u03a6\\u03bf\\u03c3\\u03c6\\u03ac\\u03bd\\u03b9\\u03bf");
}

// In every language the capital goes to the first letter of the name
// proper: the stereodescriptors and locants before it (after a word that a
// front rule moved there, as in "acide (1s,4s)-...") come out of
// translation and capitalisation unchanged.
TEST(NamePostprocess, CapitalisationOfTranslatedNamesSparesDescriptorsAndLocants) {
  const struct {
    const char* english;
    const char* kept;  // the descriptors and locants, which stay as they are
  } names[] = {
      {"(1r,4r)-4-methylcyclohexan-1-ol", "(1r,4r)-4-"},
      {"(1s,4s)-4-aminocyclohexane-1-carboxylic acid", "(1s,4s)-4-"},
      {"(2E)-3-phenylprop-2-enoic acid", "(2E)-3-"},
      {"(3aR,7aS)-3a,4,7,7a-tetrahydro-2-benzofuran-1,3-dione", "(3aR,7aS)-3a,4,7,7a-"},
      {"3a,4,7,7a-tetrahydroindene", "3a,4,7,7a-"},
      {"(R)-N,N-dimethyl-1-phenylethanamine", "(R)-N,N-"},
  };
  for (unsigned language = 3; language <= 20; ++language) {
    for (const auto& name : names) {
      const std::string translated = TranslateNameInto(name.english, language);
      const std::string capitalised = UppercaseFirstLetter(translated.c_str());
      EXPECT_NE(capitalised.find(name.kept), std::string::npos)
          << "language " << language << ": " << name.english << " -> " << capitalised;
      // At most the one letter changes.
      std::size_t changed = 0;
      for (std::size_t i = 0; i < capitalised.size(); ++i) changed += capitalised[i] != translated[i];
      EXPECT_LE(changed, 1u) << "language " << language << ": " << capitalised;
    }
  }
}

TEST(NamePostprocess, BritishSpelling) {
  const Case with_sulph[] = {
      {"sulfanylsulfonic acid", "sulfanylsulphonic acid"},
      {"aluminum chloride", "aluminium chloride"},
      {"Aluminum", "Aluminum"},
      {"cesium", "caesium"},
      {"sulfa", "sulpha"},
      {"sulf", "sulph"},
      {"sulfan", "sulfan"},
  };
  for (const Case& c : with_sulph) EXPECT_EQ(ApplyBritishSpelling(c.input, true), c.expected) << c.input;
  EXPECT_EQ(ApplyBritishSpelling("cesium sulfate; aluminum", false), "caesium sulfate; aluminium");
}

TEST(NamePostprocess, TranslateNameIntoRoutes) {
  EXPECT_EQ(TranslateNameInto("aluminum sulfate", 0), "aluminum sulfate");
  EXPECT_EQ(TranslateNameInto("aluminum sulfate", 1), "aluminium sulphate");
  EXPECT_EQ(TranslateNameInto("aluminum sulfate", 2), "aluminium sulfate");
  EXPECT_EQ(TranslateNameInto("methane", 4), "methan");
  for (unsigned language : {21u, 1000u, 4294967295u}) {
    EXPECT_EQ(TranslateNameInto("acetic acid; water", language), "acetic acid; water") << language;
  }
}

// Every language from 3 to 20 reaches its own translator: the eighteen
// translations of one name are all different, so a swapped row shows.
TEST(NamePostprocess, TranslateNameIntoSelectsEveryTranslator) {
  const struct {
    unsigned language;
    std::string (*translator)(const char*);
    std::string expected;  // acetic acid, then "; ", then water
  } rows[] = {
      {3, TranslateToChinese, R"(\u918b\u9178; \u6c34)"},
      {4, TranslateToDanish, "eddikesyre; vand"},
      {5, TranslateToDutch, "azijnzuur; water"},
      {6, TranslateToFrench, "acide ac\xE9tique; eau"},
      {7, TranslateToGerman, "essigs\xE4ure; wasser"},
      {8, TranslateToGreek,
       R"(\u03b1\u03ba\u03b5\u03c4\u03b9\u03ba \u03b1\u03ba\u03b9\u03b4; \u03bd\u03b5\u03c1\u03cc)"},
      {9, TranslateToHungarian, "ecetsav; v\xEDz"},
      {10, TranslateToIrish, "searbh aiceatach; uisce"},
      {11, TranslateToItalian, "acido acetico; acqua"},
      {12, TranslateToJapanese, R"(\u9162\u9178; \u6c34)"},
      {13, TranslateToPolish, "kwas octowy; woda"},
      {14, TranslateToPortuguese, "acetic acid; \xE1gua"},
      {15, TranslateToRomanian, R"(acetic acid; ap\u0103)"},
      {16, TranslateToRussian,
       R"(\u0443\u043a\u0441\u0443\u0441\u043d\u0430\u044f \u043a\u0438\u0441\u043b\u043e\u0442\u0430; \u0432\u043e\u0434\u0430)"},
      {17, TranslateToSlovak, "kyselina octov\xE1; voda"},
      {18, TranslateToSpanish, "\xE1" "cido ac\xE9tico; agua"},
      {19, TranslateToSwedish, "\xE4ttiksyra; vatten"},
      {20, TranslateToWelsh, R"(asid asetig; d\u0175r)"},
  };
  std::set<std::string> seen;
  for (const auto& row : rows) {
    const std::string got = TranslateNameInto("acetic acid; water", row.language);
    EXPECT_EQ(got, row.expected) << row.language;
    EXPECT_EQ(got, row.translator("acetic acid; water")) << row.language;
    seen.insert(got);
  }
  EXPECT_EQ(seen.size(), 18u);
}

TEST(NamePostprocess, Decoders) {
  const Case utf8[] = {
      {"caf\xC3\xA9", "caf\\u00e9"},
      {"\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xBB", "$a$b$g$d$l"},
      {"\xCE\xB5", "\\u03b5"},
      {"\xE4\xBA\x9C", "\\u4e9c"},
      {"\xE9x", "\\u00e9x"},          // a lone Latin-1 byte is taken as itself
      {"\xE4\xBA", "\\u00e4\\u00ba"},  // a cut sequence byte by byte
  };
  for (const Case& c : utf8) EXPECT_EQ(DecodeUtf8Name(c.input), c.expected) << c.input;
  const Case koi8r[] = {
      {"abc", "abc"},
      {"\xC1\xE1", "\\u0430\\u0410"},
      {"\x80\xA3\xFF", "\\u2500\\u0451\\u042a"},
  };
  for (const Case& c : koi8r) EXPECT_EQ(DecodeKoi8rName(c.input), c.expected) << c.input;
}

TEST(NamePostprocess, LowercaseName) {
  const Case cases[] = {
      {"2-CHLOROETHANOL", "2-chloroethanol"},
      {"N-METHYLANILINE", "N-methylaniline"},
      {"(2R)-BUTAN-2-OL", "(2R)-butan-2-ol"},
      {"(E)-BUT-2-ENE", "(E)-but-2-ene"},
      {"4aH-CARBAZOLE", "4aH-carbazole"},
      {"DL-ALANINE", "DL-alanine"},
      {"NE)", "NE)"},
      {"Cl-BENZENE", "Cl-benzene"},
      {"BLAH", "BLAH"},
      {"\\u00c9THANOL", "\\u00e9thanol"},
      {"\\u0391", "\\u03b1"},
      {"\\u03a9", "\\u03c9"},
      {"\\u0141A", "\\u0142a"},
      {"\\u041d-", "\\u041d-"},  // a stand-alone Cyrillic N locant stays
      {"\\u041dA", "\\u043da"},
      {"\\u0420", "\\u0440"},
  };
  for (const Case& c : cases) EXPECT_EQ(LowercaseName(c.input), c.expected) << c.input;
}

TEST(NamePostprocess, UninvertCASName) {
  const Case cases[] = {
      {"benzene, 1-chloro-", "1-chloro-benzene"},
      {"acetic acid, ethyl ester", "acetic acid ethyl ester"},
      {"benzene, 1-chloro-, 2-nitro-", "1-chloro-2-nitro-benzene"},
      {"benzene, 1-chloro-;  water", "1-chloro-benzene; water"},
      {"a;b", "a; b"},
      {"benzene", ""},
      {"2,3-dichlorobutane", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UninvertCASName(c.input), c.expected) << c.input;
}

}  // namespace
