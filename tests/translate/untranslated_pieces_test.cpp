// The pieces of a name that are not words (stereodescriptors, locant and
// fusion letters, element symbols as locants, "$" codes, escapes) come out of
// every translator as they went in, while the words around them are still
// translated.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "iupac/translate/name_tokens.h"
#include "iupac/translate/translators.h"

namespace {

using ZQIUPAC::StereodescriptorListLength;
using ZQIUPAC::UntranslatedLength;

struct Pieces {
  const char* english;
  std::vector<const char*> kept;  // in the order they stand in the name
};

const Pieces kNames[] = {
    {"2-[(1r,4r)-4-methylcyclohexyl]acetic acid", {"[(1r,4r)-4-"}},
    {"(1s,4s)-4-tert-butylcyclohexan-1-ol", {"(1s,4s)-4-"}},
    {"(2E)-but-2-enoic acid", {"(2E)-", "-2-"}},
    {"(2Z,4E)-hexa-2,4-dienal", {"(2Z,4E)-", "-2,4-"}},
    {"(E)-N'-hydroxybenzimidamide", {"(E)-N'-"}},
    {"(R)-butan-2-ol", {"(R)-"}},
    {"(1R,3r,5S)-8-methyl-8-azabicyclo[3.2.1]octan-3-ol", {"(1R,3r,5S)-8-", "-8-", "[3.2.1]"}},
    {"(3aR,7aS)-3a,4,7,7a-tetrahydro-2-benzofuran-1,3-dione", {"(3aR,7aS)-3a,4,7,7a-", "-2-", "-1,3-"}},
    {"1,2,3,3a-tetrahydropentalene", {"1,2,3,3a-"}},
    {"(4aR,8aS)-decahydronaphthalene", {"(4aR,8aS)-"}},
    {"4a,8a-dimethylnaphthalene", {"4a,8a-"}},
    {"furo[3,2-b]pyridine", {"[3,2-b]"}},
    {"dibenzo[b,d]furan", {"[b,d]"}},
    {"naphtho[1,8-cd]pyran", {"[1,8-cd]"}},
    {"pyrido[1,2-a:3,4-a']diindole", {"[1,2-a:3,4-a']"}},
    {"N,N-dimethylformamide", {"N,N-"}},
    {"O-ethyl S-methyl carbonodithioate", {"O-", "S-"}},
    {"Se-methyl benzeneselenoate", {"Se-"}},
    {"2-methyl-N1-phenylbenzene-1,4-diamine", {"2-", "-N1-", "-1,4-"}},
    {"o-xylene", {"o-"}},
    {"$a-methylstyrene", {"$a-"}},
    {"1$l^{5}-phosphinine", {"1$l^{5}-"}},
    // Indicated and added hydrogen: after a locant, a locant letter, a locant
    // set, in parentheses, and before a fusion prefix.
    {"2H-tetrazole", {"2H-"}},
    {"4aH-carbazole", {"4aH-"}},
    {"1H,3H-benzo[de]isochromene", {"1H,3H-", "[de]"}},
    {"3,4-dihydro-2H-pyran", {"3,4-", "-2H-"}},
    {"quinolin-2(1H)-one", {"-2(1H)-"}},
    {"2,3,4,4a-tetrahydro-1H-xanthene", {"2,3,4,4a-", "-1H-"}},
    {"6H-cyclopenta[a]naphthalene", {"6H-", "[a]"}},
    {"1',3'-dihydro-2'H-spiro[cyclohexane-1,2'-indene]", {"1',3'-", "-2'H-", "[", "-1,2'-"}},
};

TEST(UntranslatedPieces, SurviveEveryTranslator) {
  for (const ZQIUPAC::TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    for (const Pieces& name : kNames) {
      const std::string got = table.translate(name.english);
      std::size_t from = 0;
      for (const char* piece : name.kept) {
        const std::size_t at = got.find(piece, from);
        EXPECT_NE(at, std::string::npos) << table.function << ": \"" << piece << "\" of " << name.english
                                         << " lost in " << got;
        if (at != std::string::npos) from = at + std::strlen(piece);
      }
    }
  }
}

// The letters of words are still rewritten where the language does so.
TEST(UntranslatedPieces, WordsBesideThemAreStillTranslated) {
  EXPECT_EQ(ZQIUPAC::TranslateToGreek("3a-methane"), "3a-\\u03bc\\u03b5\\u03b8\\u03ac\\u03bd\\u03b9\\u03bf");
  EXPECT_EQ(ZQIUPAC::TranslateToRussian("(1r,4r)-4-methyl"), "(1r,4r)-4-\\u043c\\u0435\\u0442\\u0438\\u043b");
  EXPECT_EQ(ZQIUPAC::TranslateToFrench("(2E)-ethene"), "(2E)-\xe9th\xe8ne");
  // The H of an indicated hydrogen stays Latin; the letters of the words
  // around it, the h of "hydro" included, are transliterated.
  EXPECT_EQ(ZQIUPAC::TranslateToRussian("2(1H)-hydro"), "2(1H)-\\u0433\\u0438\\u0434\\u0440\\u043e");
  EXPECT_EQ(ZQIUPAC::TranslateToGreek("4aH-methane"),
            "4aH-\\u03bc\\u03b5\\u03b8\\u03ac\\u03bd\\u03b9\\u03bf");
}

TEST(UntranslatedPieces, StereodescriptorLists) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"(R)-x", 3},          {"(1r,4r)-x", 7},   {"(3aR,7aS)", 9},  {"(2Z,4E)", 7},
      {"(N'Z)", 5},          {"(SeR)", 5},       {"(1'R,2\"S)", 9}, {"($aS)", 5},
      {"(1H)", 0},           {"(2H)-one", 0},    {"(methyl)", 0},   {"(R", 0},
      {"(R,)", 0},           {"()", 0},          {"(,R)", 0},       {"(1R", 0},
      {"(1aaR)", 0},         {"(x)", 0},         {"R)", 0},         {"(1234567890123R)", 0},
      {"(e,4S)-x", 6},       {"(2z)", 4},
      // A "$" code takes a letter: a list never reaches over a "; " between parts.
      {"($;r)", 0},          {"($;r) b", 0},     {"($1R)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StereodescriptorListLength(c.text), c.length) << c.text;
}

TEST(UntranslatedPieces, LocantLettersNeedANonLetterBefore) {
  const struct {
    const char* name;
    std::size_t offset;
    std::size_t length;
  } cases[] = {
      {"3a-x", 1, 1},     // locant letter after its number
      {"3aR", 1, 1},      // before a descriptor
      {"[2,3-b]", 5, 1},  // fusion letter
      {"[1,8-cde]", 5, 3},
      {"[1,8-cdf]", 5, 0},  // not consecutive: a word
      {"[1-abcdef]", 3, 0},  // longer than any run of fusion letters
      {"o-xylene", 0, 1},
      {"o-xylene", 2, 0},  // a word
      {"ab", 1, 0},        // inside a word
      {"Se-methyl", 0, 2},
      {"Sea", 0, 0},
      {"2-ene", 2, 0},
      {"2-yl", 2, 0},
      {"$a", 0, 2},
      {"$", 0, 0},
      {"$;", 0, 0},
      {"\\u03b1x", 0, 6},
      {"\\u03bx", 0, 0},
      {"x;a", 2, 1},  // a component starts after ";"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UntranslatedLength(c.name, c.name + c.offset), c.length) << c.name << " at " << c.offset;
  }
}

}  // namespace
