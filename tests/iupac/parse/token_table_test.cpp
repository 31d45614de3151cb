#include "iupac/parse/token_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "iupac/parse/name_lexer.h"

namespace {

using ZQIUPAC::kTokenCodeCount;
using ZQIUPAC::NameLexer;
using ZQIUPAC::TokenForm;
using ZQIUPAC::TokenForms;
using ZQIUPAC::TokenPrincipal;
namespace Tok = ZQIUPAC::Tok;

const std::set<int> kHoles = {609, 623, 738, 1017, 1789, 1958, 2508};
const std::set<int> kNeverProduced = {1, 2, 3, 4, 17};

// A code counts as a hole if it is in either set.
bool IsHole(int code) { return kHoles.count(code) != 0 || kNeverProduced.count(code) != 0; }

TEST(TokenTable, CodesAndHoles) {
  EXPECT_EQ(kTokenCodeCount, 2634);
  // TokenPrincipal returns null one past the last code.
  EXPECT_EQ(TokenPrincipal(kTokenCodeCount), nullptr);
  EXPECT_EQ(Tok::ZIRCONOCEN, 2633);
  std::string wrong;
  for (int code = 0; code < kTokenCodeCount; ++code) {
    ASSERT_NE(TokenPrincipal(code), nullptr);
    if ((std::strcmp(TokenPrincipal(code), "<none>") == 0) != IsHole(code)) wrong += " " + std::to_string(code);
  }
  EXPECT_EQ(wrong, "") << "codes marked <none> wrongly";
  std::string given;
  for (const TokenForm& form : TokenForms()) {
    if (IsHole(form.code)) given += " " + std::to_string(form.code);
  }
  EXPECT_EQ(given, "") << "forms given to codes that are never produced";
}

TEST(TokenTable, LetterBlocksBeginWhereTheTableSays) {
  const std::pair<int, const char*> kFirst[] = {
      {247, "A"},      {448, "B"},       {563, "C"},      {913, "D"},           {992, "E"},     {1028, "F,"},
      {1084, "GADOLE"}, {1125, "H"},     {1244, "I,"},    {1423, "JAPAN"},      {1426, "KETENE"}, {1435, "LACCER"},
      {1457, "M"},     {1532, "N"},      {1611, "O"},     {1718, "P"},          {1974, "QUINALD"}, {1990, "R"},
      {2009, "S"},     {2272, "TANTALUM"}, {2552, "UID"}, {2591, "VACCEN"},     {2609, "WEINREB AMIDE"},
      {2611, "XANTHEN"}, {2622, "YL"},   {2629, "Z"}};
  for (std::size_t i = 0; i < std::size(kFirst); ++i) {
    EXPECT_STREQ(TokenPrincipal(kFirst[i].first), kFirst[i].second) << "code " << kFirst[i].first;
    // A block runs up to the next block's first code, or to kTokenCodeCount for the last block.
    const int end = i + 1 < std::size(kFirst) ? kFirst[i + 1].first : kTokenCodeCount;
    std::string outside;
    for (int code = kFirst[i].first; code < end; ++code) {
      // Only the first byte is compared, so a code in the F, block just has to start with F.
      if (!IsHole(code) && TokenPrincipal(code)[0] != kFirst[i].second[0]) outside += " " + std::to_string(code);
    }
    EXPECT_EQ(outside, "") << "codes outside the block of " << kFirst[i].second[0];
  }
}

TEST(TokenTable, WordsFollowByteOrderExceptWhereListed) {
  // (code before, code) pairs where a word stands out of alphabetical order.
  const std::set<std::pair<int, int>> kExceptions = {{353, 354},   {425, 426},   {728, 729},   {780, 781},
                                                     {1077, 1078}, {1104, 1105}, {1324, 1325}, {1361, 1362},
                                                     {1548, 1549}, {1802, 1803}, {2372, 2373}};
  std::string faults;
  // A previous value of 0 means no earlier word has been seen; the scan starts at 247, the first
  // code of the A block.
  int previous = 0;
  for (int code = 247; code < kTokenCodeCount; ++code) {
    if (IsHole(code)) continue;
    // strcmp orders by byte value, so digits, hyphens and blanks sort by their bytes, not
    // alphabetically.
    if (previous != 0 && std::strcmp(TokenPrincipal(previous), TokenPrincipal(code)) > 0 &&
        kExceptions.count({previous, code}) == 0) {
      faults += " " + std::to_string(previous) + ">" + std::to_string(code);
    }
    previous = code;
  }
  EXPECT_EQ(faults, "") << "principal forms out of order";
}

TEST(TokenTable, FormsAreUniqueAndBounded) {
  std::map<std::string, std::vector<int>> codes;
  std::size_t longest = 0;
  std::string longest_form;
  std::size_t longest_letter = 0;
  std::string longest_letter_form;
  for (const TokenForm& form : TokenForms()) {
    const std::string text(form.text, form.length);
    // The stored length must equal the C-string length, so no form holds an embedded zero byte.
    ASSERT_EQ(std::strlen(form.text), form.length);
    codes[text].push_back(form.code);
    if (form.length > longest) {
      longest = form.length;
      longest_form = text;
    }
    // Tracks the longest form among those starting with one of the listed letters.
    if (std::strchr("ABCDEFHIMNOPST", text[0]) != nullptr && form.length > longest_letter) {
      longest_letter = form.length;
      longest_letter_form = text;
    }
  }
  std::string shared;
  for (const auto& [text, list] : codes) {
    // NAPHTH and NAPTH are the only texts allowed to give two codes, and only the pair 1533 and
    // 1540.
    if (list.size() > 1 && !((text == "NAPHTH" || text == "NAPTH") && list == std::vector<int>{1533, 1540})) {
      shared += " " + text;
      for (int code : list) shared += ":" + std::to_string(code);
    }
  }
  EXPECT_EQ(shared, "") << "written forms that give two codes";
  EXPECT_EQ(longest, 31u);
  EXPECT_EQ(longest_form, "(C\\{70}-D\\{5H(6)})[5,6]FULLERAN");
  EXPECT_EQ(longest_letter, 28u);
  EXPECT_EQ(longest_letter_form, "CARBONOISOTELLUROCYANATIDOYL");
  // Several other places of the grammar spell these words this way.
  for (const auto& [text, code] : std::vector<std::pair<std::string, int>>{
           {"IPROP", 1377}, {"THIAMORPHOLINO", 2450}, {"1,1'-BIPHENYL", 507}, {"#TERT!-AMYL", 2369}}) {
    // codes[text] inserts an empty list for a missing text, and that empty list then fails the
    // comparison.
    EXPECT_EQ(codes[text], std::vector<int>{code}) << text;
  }
}

// What a form needs behind it to be read as itself, where a blank is not
// enough: the context its rule asks for.
std::string ContextFor(const TokenForm& form) {
  // A form with no context rule needs only a blank behind it.
  if (!form.context_rule) return " ";
  switch (form.code) {
    case Tok::BUT: case Tok::DEC: case Tok::HEPT: case Tok::HEX:
    case Tok::NON: case Tok::OCT: case Tok::PENT: case Tok::PROP:
      return "ANE";
    case Tok::BUTYR:
      return "ATE";
    case Tok::MESITO: case Tok::PYRAZINO:
      return "IC";
    case Tok::BENZO:
      return "-";
    case Tok::NAPHTHO:
      return "[";
    default:
      return " ";
  }
}

// Every written form of the table, read on its own through NextToken, gives
// its code with the cursor right behind it.
TEST(TokenTable, EveryFormReadsAsItsCode) {
  std::string faults;
  int read = 0;
  for (const TokenForm& form : TokenForms()) {
    std::string text(form.text, form.length);
    std::size_t expected_cursor = form.length;
    if (text == "o") {
      text = "o-";  // the normaliser keeps the o only before a hyphen
    } else {
      // Forms with a context rule get the text their rule expects, for example ANE behind PROP.
      text += ContextFor(form);
    }
    NameLexer lexer(text.c_str());
    // The lexer must keep the form's bytes unchanged at the front, so the cursor offset is
    // measured against the same text.
    ASSERT_EQ(std::string(lexer.GetText()).substr(0, form.length), std::string(form.text, form.length));
    const int code = lexer.NextToken();
    const std::size_t cursor = static_cast<std::size_t>(lexer.GetCursor() - lexer.GetText());
    if (code != form.code || cursor != expected_cursor) {
      faults += " \"" + std::string(form.text) + "\"->" + std::to_string(code) + "@" + std::to_string(cursor);
    }
    ++read;
  }
  EXPECT_EQ(faults, "");
  EXPECT_GT(read, 3000);
}

// The context forms outside their context read as another word.
TEST(TokenTable, ContextFormsFallBackOutsideTheirContext) {
  std::string faults;
  for (const TokenForm& form : TokenForms()) {
    // Forms whose context is only a blank are skipped. An X behind the others breaks their
    // context, so the lexer must give a different code.
    if (!form.context_rule || ContextFor(form) == " ") continue;
    const std::string text = std::string(form.text) + "X";
    NameLexer lexer(text.c_str());
    const int code = lexer.NextToken();
    if (code == form.code) {
      faults += " " + std::string(form.text);
    }
  }
  EXPECT_EQ(faults, "");
}

}  // namespace
