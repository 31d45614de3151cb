/*
 * Tests the name lexer from normalisation through tokenising. The constructor rewrites the given
 * name: it collapses runs of blanks and tabs, upper-cases letters except a lone position letter
 * before a hyphen (as in o-XYLENE), and drops an outer quote pair. NextToken, PeekToken,
 * ExpectToken, MatchWord and ScanAhead then read that text through one cursor. Helpers turn a text
 * into its list of token codes, or read one token and report the cursor offset, so most tests are
 * tables of expected numbers. Codes are compared as bare values; 0 marks an unrecognised read that
 * keeps the cursor, and 7 marks the end.
 */
#include "iupac/parse/name_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/interface/message_capture.h"

namespace {

using ZQIUPAC::NameLexer;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

// Where the cursor stands, as an offset into the normalised text.
std::size_t Offset(const NameLexer& lexer) { return static_cast<std::size_t>(lexer.GetCursor() - lexer.GetText()); }

// Every token up to and including the first 0 or 7.
std::vector<TokenCode> Tokens(const std::string& name) {
  // The lexer takes a C string, so name must outlive it; it does, as both live only inside this
  // call.
  NameLexer lexer(name.c_str());
  std::vector<TokenCode> codes;
  // The cap of 64 reads keeps a lexer that never reaches an end from hanging the test; the vector
  // then simply fails the comparison.
  for (int i = 0; i < 64; ++i) {
    codes.push_back(lexer.NextToken());
    // The stop code is pushed before the break, so every expected list ends in 0 or 7.
    if (codes.back() == Tok::UNRECOGNISED || codes.back() == Tok::END) break;
  }
  return codes;
}

// ---- normaliser ----

struct NormaliseCase {
  std::string given;
  std::string normalised;
};

TEST(NameLexerNormalise, BlanksCaseAndQuotes) {
  // Only a matching outer pair of straight or typographic quotes around the whole normalised text
  // is removed. A blank after the closing quote, a lone opening quote or a mismatched pair keeps
  // both quotes. Bytes above 127 pass through unchanged.
  const NormaliseCase cases[] = {
      {"2-methyl\t\tpropane  ", "2-METHYL PROPANE "},
      {" \t 2-methyl", "2-METHYL"},
      {"a\nb\rc", "A\nB\rC"},  // only blanks and tabs are blanks
      {"o-xylene", "o-XYLENE"},
      {"2-(o-tolyl)-o-cresol", "2-(o-TOLYL)-o-CRESOL"},
      {"1,o-x", "1,o-X"},  // a comma is not a letter
      {"xo-y", "XO-Y"},
      {"x,o-y", "X,o-Y"},
      {"bis-(2-x)", "BIS-(2-X)"},
      {"tris-x", "TRIS-X"},
      {"co-x", "CO-X"},
      {"s-butyl", "s-BUTYL"},
      {"sec s-x", "SEC s-X"},
      {"o", "O"},    // no hyphen follows
      {"\"ethanol\"", "ETHANOL"},
      {"'ethanol'", "ETHANOL"},
      {"\x93" "ethanol\x94", "ETHANOL"},
      {"\x91" "ethanol\x92", "ETHANOL"},
      {"\"\"\"x\"\"\"", "\"\"X\"\""},  // the outermost pair only
      {"\"\"", "\"\""},                   // two bytes keep their quotes
      {"\"ethanol", "\"ETHANOL"},          // an opening quote alone
      {"\"ethanol\" ", "\"ETHANOL\" "},    // a blank outside the pair
      {"\"ethanol'", "\"ETHANOL'"},        // mismatched
      {" \" ", "\" "},                     // normalises to one quote and a blank
      {"  \"", "\""},                      // three bytes, one quote: no pair
      {"\xce\xb1-x\xff", "\xce\xb1-X\xff"},
      {"", ""},
  };
  // Whatever the input, a fresh lexer starts with its cursor at the text start, number 0 and the
  // end not reached.
  for (const NormaliseCase& c : cases) {
    NameLexer lexer(c.given.c_str());
    EXPECT_EQ(std::string(lexer.GetText()), c.normalised) << "given \"" << c.given << "\"";
    EXPECT_EQ(lexer.GetCursor(), lexer.GetText());
    EXPECT_EQ(lexer.GetNumber(), 0);
    EXPECT_FALSE(lexer.EndReached());
  }
}

TEST(NameLexerNormalise, EmptyNameEndsAtOnce) {
  NameLexer lexer("");
  // Reaching END sets the end flag, and further calls keep returning END without moving the
  // cursor.
  EXPECT_EQ(lexer.NextToken(), Tok::END);
  EXPECT_TRUE(lexer.EndReached());
  EXPECT_EQ(lexer.NextToken(), Tok::END);
  EXPECT_EQ(Offset(lexer), 0u);
}

// ---- stream operations ----

TEST(NameLexerStream, PeekKeepsCursorButNotNumberOrEnd) {
  // PeekToken leaves the cursor in place but still stores the number (12) and, at the end, sets
  // the end flag, so a peek is not free of side effects.
  NameLexer lexer("12");
  EXPECT_EQ(lexer.PeekToken(), Tok::NUMBER);
  EXPECT_EQ(lexer.GetNumber(), 12);
  EXPECT_EQ(Offset(lexer), 0u);
  EXPECT_EQ(lexer.NextToken(), Tok::NUMBER);
  EXPECT_FALSE(lexer.EndReached());
  EXPECT_EQ(lexer.PeekToken(), Tok::END);
  EXPECT_TRUE(lexer.EndReached());
}

TEST(NameLexerStream, ExpectTokenReportsAndShowsPosition) {
  // MessageCapture collects the warnings so the exact text can be compared. Codes print as four
  // hex digits: SEPARATOR, 21, shows as 0015, and an open parenthesis, 10, shows as 000a.
  MessageCapture capture;
  NameLexer lexer("%");
  // On a mismatch ExpectToken returns false and leaves the cursor at the offending token, here
  // offset 0, and the caret points there.
  EXPECT_FALSE(lexer.ExpectToken(Tok::SEPARATOR));
  EXPECT_EQ(Offset(lexer), 0u);
  EXPECT_EQ(capture.Take(), "Warning: Expected token 0015 but found 0000!\n\nWarning: %\nWarning: ^\n");

  NameLexer lexer2("2-(CHLORO)ETHANE");
  EXPECT_TRUE(lexer2.ExpectToken(Tok::NUMBER));
  EXPECT_TRUE(lexer2.ExpectToken(Tok::HYPHEN));
  // After the number and hyphen the cursor stands on "(" at offset 2, so the caret is indented by
  // two blanks.
  EXPECT_FALSE(lexer2.ExpectToken(Tok::HYPHEN));
  EXPECT_EQ(Offset(lexer2), 2u);
  EXPECT_EQ(capture.Take(),
            "Warning: Expected token 0006 but found 000a!\n\nWarning: 2-(CHLORO)ETHANE\nWarning:   ^\n");
}

TEST(NameLexerStream, ShowPositionLimit) {
  MessageCapture capture;
  // The cursor is set past the last byte, so the caret line holds 2048 blanks. One more byte of
  // text suppresses the output entirely, and both calls return false.
  NameLexer at_limit(std::string(2048, 'X').c_str());
  at_limit.SetCursor(at_limit.GetText() + 2048);
  EXPECT_FALSE(at_limit.ShowPosition());
  EXPECT_EQ(capture.Take(), "Warning: " + std::string(2048, 'X') + "\nWarning: " + std::string(2048, ' ') + "^\n");

  NameLexer over(std::string(2049, 'X').c_str());
  EXPECT_FALSE(over.ShowPosition());
  EXPECT_EQ(capture.Take(), "");
}

TEST(NameLexerStream, MatchWord) {
  struct Case {
    const char* text;
    const char* word;
    int sign;              // of the result
    std::size_t cursor;    // after the call
  };
  // A match needs the word to end where the text's word ends: ";" or a blank after it still
  // matches, while "ETHANOLAMINE" compares greater. Only a match moves the cursor. A text that
  // runs out sorts first, and 0xE9 as a signed byte is negative, so "A\xe9" sorts before "AB".
  const Case cases[] = {
      {"ETHANOL;", "ETHANOL", 0, 7},
      {"ETHANOL", "ETHANOL", 0, 7},
      {"ETHANOL X", "ETHANOL", 0, 7},
      {"ETHANOLAMINE", "ETHANOL", 1, 0},
      {"ETHANE", "ETHANOL", -1, 0},
      {"ETH", "ETHANOL", -1, 0},       // the end sorts first
      {"ZINC", "ETHANOL", 1, 0},
      {"ACETIC ACID", "ACETIC ACID", 0, 11},
      {"ACETICACID", "ACETIC ACID", 1, 0},
      {"A\xe9", "AB", -1, 0},          // bytes compare as signed 8-bit values
  };
  for (const Case& c : cases) {
    NameLexer lexer(c.text);
    const int result = lexer.MatchWord(c.word);
    // (result > 0) - (result < 0) folds any magnitude to -1, 0 or 1, so only the sign is checked.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.text << " / " << c.word;
    EXPECT_EQ(Offset(lexer), c.cursor) << c.text << " / " << c.word;
  }
}

TEST(NameLexerStream, ScanAhead) {
  // ScanAhead searches forward without moving the cursor and also finds END. A separator stops the
  // search, so the parenthesis after ";" is not found. An unrecognised byte before the target also
  // makes it fail.
  NameLexer lexer("2-(CHLORO)ETHANE");
  EXPECT_TRUE(lexer.ScanAhead(Tok::OPEN_PARENTHESIS));
  EXPECT_EQ(Offset(lexer), 0u);
  EXPECT_TRUE(lexer.ScanAhead(Tok::END));
  NameLexer stopped("2;(CHLORO)ETHANE");
  EXPECT_FALSE(stopped.ScanAhead(Tok::OPEN_PARENTHESIS));
  EXPECT_TRUE(stopped.ScanAhead(Tok::SEPARATOR));
  EXPECT_EQ(Offset(stopped), 0u);
  NameLexer unknown("2-%(X)");
  EXPECT_FALSE(unknown.ScanAhead(Tok::OPEN_PARENTHESIS));
}

// ---- tokenizer ----

struct TokenCase {
  std::string text;
  std::vector<TokenCode> codes;
};

void ExpectTokens(const TokenCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(Tokens(cases[i].text), cases[i].codes) << "text \"" << cases[i].text << "\"";
  }
}

TEST(NameLexerTokenize, WholeTexts) {
  // A trailing "(9CI)" or "(8CI)", with or without a blank before it, is read together with the
  // end. Before other text it is ordinary tokens, as "(8CI)X" shows. " AND " between blanks reads
  // as one separator, 21, but not when a letter follows AND.
  const TokenCase cases[] = {
      {"", {7}},
      {"   ", {7}},
      {"(9CI)", {7}},
      {"ETHANOL (9CI)", {1015, 314, 1652, 7}},
      {"ETHANOL (8CI)", {1015, 314, 1652, 7}},
      {"ETHANOL(8CI)", {1015, 314, 1652, 7}},
      {"(8CI)X", {10, 11, 563, 0}},
      {"A AND   B", {247, 21, 448, 7}},
      {"A ANDB", {247, 22, 314, 913, 448, 7}},
      {"A AND", {247, 22, 314, 913, 7}},
      {"SODIUM SALT", {2138, 2015, 7}},
      {"SODIUM SALTPETRE", {2138, 2015, 1718, 992, 0}},
      {"A; B", {247, 21, 22, 448, 7}},
      {"1''''", {11, 16, 14, 7}},
      {"''''", {15, 7}},  // the enclosing pair goes first
      {"\"''", {16, 14, 7}},
      {"'\"", {16, 7}},
      {"''", {15, 7}},
      {"\"", {15, 7}},
      {",-{[()]}+*~.;", {5, 6, 8, 9, 10, 20, 19, 18, 12, 23, 24, 25, 21, 7}},
  };
  ExpectTokens(cases, std::size(cases));

  NameLexer lexer("A AND   X");
  lexer.NextToken();
  // The separator read takes " AND " with one trailing blank and stops at offset 6; the remaining
  // two blanks produce no token before B.
  EXPECT_EQ(lexer.NextToken(), Tok::SEPARATOR);
  EXPECT_EQ(Offset(lexer), 6u);
  NameLexer androstane("A ANDROSTANE");
  androstane.NextToken();
  // Here AND runs into a word, so only the single blank at offset 1 is read, as BLANK.
  EXPECT_EQ(androstane.NextToken(), Tok::BLANK);
  EXPECT_EQ(Offset(androstane), 2u);
  NameLexer ending("ETHANOL (9CI)");
  while (ending.NextToken() != Tok::END) {
  }
  EXPECT_TRUE(ending.EndReached());
  // The end read swallowed the whole "(9CI)", leaving the cursor on the terminating NUL.
  EXPECT_EQ(*ending.GetCursor(), '\0');
}

TEST(NameLexerTokenize, Greek) {
  // Each Greek spelling reads to one code: "$A", ".ALPHA.", UTF-8 bytes, the word, an HTML entity
  // or a \U escape. A known word after the hyphen changes the result: "$A-TOLYL" reads as the
  // single token 31, while "$A-X" gives 27, a hyphen and then 0. The six plus-minus spellings each
  // give 13.
  const TokenCase cases[] = {
      {"$A-TOLYL", {31, 7}},
      {".ALPHA.-TOLYL", {31, 7}},
      {"\xce\xb1-TOLYL", {31, 7}},
      {"ALPHA-TOLYL", {31, 7}},
      {"&#945;-COLLIDINE", {28, 7}},
      {"$A-X", {27, 6, 0}},
      {"$B-CARBOLIN", {33, 7}},
      {"\\U03B2-TETRALONE", {36, 7}},
      {"$G-COLLIDINE", {38, 7}},
      {"$C-TERPINENE", {39, 7}},
      {"GAMMA-COLLIDINE", {38, 7}},
      {"GAMMA", {37, 7}},
      {"&#947;", {37, 7}},
      {"&#948;", {40, 7}},
      {"&#949;", {41, 7}},
      {"$D-TOLYL", {40, 6, 2500, 7}},
      {"\xce\xbb", {42, 7}},
      {"&#955;", {0}},
      {"\xce\xb4", {0}},
      {"LAMBDA", {42, 7}},
      {"&PLUSMN;\xb1\xc2\xb1&#177;&#X0B1;\\U00B1", {13, 13, 13, 13, 13, 13, 7}},
      {"\xc2\xb2", {0}},
      {"\xcf", {0}},
      {"\xff", {0}},
  };
  ExpectTokens(cases, std::size(cases));
}

TEST(NameLexerTokenize, Numbers) {
  NameLexer lexer("123");
  EXPECT_EQ(lexer.NextToken(), Tok::NUMBER);
  EXPECT_EQ(lexer.GetNumber(), 123);
  NameLexer zero("0");
  // Zero is its own token, so "007" reads as two ZEROs and then NUMBER 7, not as one number.
  EXPECT_EQ(zero.NextToken(), Tok::ZERO);
  EXPECT_EQ(zero.GetNumber(), 0);
  NameLexer leading("007");
  EXPECT_EQ(leading.NextToken(), Tok::ZERO);
  EXPECT_EQ(leading.NextToken(), Tok::ZERO);
  EXPECT_EQ(leading.NextToken(), Tok::NUMBER);
  EXPECT_EQ(leading.GetNumber(), 7);
  // A number of ten or more digits stays at the largest 32-bit value rather
  // than wrapping into a plausible locant.
  for (const char* text : {"99999999999", "4294967298", "2147483648", "99999999999999999999999999"}) {
    NameLexer big(text);
    EXPECT_EQ(big.NextToken(), Tok::NUMBER) << text;
    EXPECT_EQ(big.GetNumber(), 2147483647) << text;
    EXPECT_EQ(*big.GetCursor(), '\0') << text;
  }
  NameLexer exact("2147483647");
  exact.NextToken();
  EXPECT_EQ(exact.GetNumber(), 2147483647);
  const TokenCase cases[] = {
      {"2H", {11, 1125, 7}},
      {"2-METHYL", {11, 6, 1506, 2622, 7}},
      {"9,10", {11, 5, 11, 7}},
      {"05", {26, 11, 7}},
  };
  ExpectTokens(cases, std::size(cases));
}

TEST(NameLexerTokenize, SingleLetters) {
  const TokenCase cases[] = {
      {"R", {1990, 7}},
      {"Z", {2629, 7}},
      {"o-", {1666, 6, 7}},
      {"G", {0}},
      {"X", {0}},
      {"XYZ", {0}},
      {"#C!#H!#M!#N!#O!#P!", {563, 1125, 1457, 1532, 1611, 1718, 7}},
      {"#TERT!-BUTYL", {2371, 7}},
      {"#X!", {0}},
  };
  ExpectTokens(cases, std::size(cases));
  // An unrecognised single letter, an unknown #…! group or a backslash escape returns 0 without
  // moving the cursor.
  for (const char* text : {"G", "X", "XYZ", "#X!", "\\Q"}) {
    NameLexer lexer(text);
    EXPECT_EQ(lexer.NextToken(), Tok::UNRECOGNISED);
    EXPECT_EQ(Offset(lexer), 0u) << text;
  }
}

// One token read from the start of a text: its code and where the cursor
// stands afterwards.
struct WordCase {
  const char* text;
  TokenCode code;
  std::size_t cursor;
};

// The offset shows how far one token reaches into the text, which is what the word tables pin
// down.
void ExpectWords(const WordCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    NameLexer lexer(cases[i].text);
    EXPECT_EQ(lexer.NextToken(), cases[i].code) << cases[i].text;
    EXPECT_EQ(Offset(lexer), cases[i].cursor) << cases[i].text;
  }
}

TEST(NameLexerTokenize, WordBoundaries) {
  // One token can span a bracketed or parenthesised prefix: "[1,2]BENZISOXAZOL" is one token of 17
  // bytes, but "[1,2]X" reads only the "[". "GERMANIUMYL" reads six bytes as 1091, while
  // "GERMANIUM" reads all nine as 1092. "WEINREB" alone is refused with the cursor kept.
  const WordCase cases[] = {
      {"GERMANIUMYL", 1091, 6},
      {"GERMANIUM", 1092, 9},
      {"GERMANIUM ACETATE", 1092, 9},
      {"GERMANIUM;X", 1092, 9},
      {"[1,2]BENZISOXAZOL", 47, 17},
      {"GANDOLINIUM", 1085, 11},
      {"1-BENZOFURO", 63, 11},
      {"[1,2]X", 9, 1},
      {"(C60-IH)[5,6]FULLEREN", 236, 21},
      {"(C\\{70}-D\\{5H(6)})[5,6]FULLERAN", 241, 31},
      {"(C60-IH)[5,6]FULLERENE", 236, 21},
      {"(C60-IH)X", 10, 1},
      {"s-BUTYL", 2030, 7},
      {"s-BUTOXY", 2029, 8},
      {"s-TRIAZINE", 2012, 9},
      {"sX", 2009, 1},
      {"WEINREB AMIDE", 2609, 13},
      {"WEINREB", 0, 0},
      {"2,4,6-COLLIDINE", 38, 15},
      {"[R-(R*,S*)]", 44, 11},
      {"2(1H)-PYRIDONE", 93, 14},
  };
  ExpectWords(cases, std::size(cases));
}

TEST(NameLexerReaders, WordReaders) {
  // The chosen code often depends on what follows. "SELENOL" at the end or before a blank reads
  // seven bytes as 2085, but before ";" or "X" reads six bytes as 2050. Rows with 0 and offset 0
  // are refused outright, and a comma or hyphen after "I", "F" or "PH" is read with the word.
  const WordCase cases[] = {
      // malonic forms and broken-off words
      {"MAL", 1459, 3},
      {"MALEIN", 1461, 6},
      {"MALEI", 1460, 4},
      {"CARBONIODIDOYL", 675, 14},
      {"CARBONIODIDOY", 657, 6},
      {"CARBONOISOTELLUROCYANATIDOYL", 736, 28},
      {"EUROPOCENE", 1027, 9},
      // bare letters and fallbacks
      {"M", 1457, 1},
      {"MX", 1457, 1},
      {"TX", 0, 0},
      {"T", 0, 0},
      {"FX", 0, 0},
      {"ISOX", 0, 0},
      {"ISOVALEX", 0, 0},
      {"QX", 0, 0},
      {"HX", 1125, 1},
      // AL and AN
      {"ALUTIDINE", 247, 1},
      {"ALX", 277, 2},
      {"AL", 277, 2},
      {"ALANINE", 278, 7},
      {"ANITRATE", 247, 1},
      {"ANX", 314, 2},
      {"ANONE", 334, 5},
      {"ANONITRILE", 335, 10},
      {"ANONITRILE OXIDE", 336, 16},
      {"ATE", 413, 3},
      {"ATEX", 247, 1},
      // n- forms
      {"N-BUTANE", 560, 5},
      {"N-BUTYL CHLORIDE", 560, 5},
      {"N-BUTANYL ETHER", 560, 5},
      {"N-BUTYL", 1532, 1},
      {"N-BUTYL AMINE", 1532, 1},
      {"N-BUTYRATE", 562, 7},
      {"N-BUTYRYL", 1532, 1},
      {"N-PROPANE", 1922, 6},
      {"N-NONANE", 1594, 5},
      {"NATRIUM", 2138, 7},
      // ortho forms
      {"O-ACID", 1612, 6},
      {"o-ACID", 1612, 6},
      {"O-METHYL", 1611, 1},
      {"o-DIOXINE", 1613, 9},
      {"o-VERATRAL", 1670, 10},
      {"o-VERATRUM", 1669, 8},
      {"ORTHOSILICATE", 1667, 13},
      // end conditions
      {"GERMANIUMX", 1091, 6},
      {"SELENOL", 2085, 7},
      {"SELENOL X", 2085, 7},
      {"SELENOL;", 2050, 6},
      {"SELENOLATE", 2086, 10},
      {"SELENOLX", 2050, 6},
      {"TELLUROLX", 2301, 7},
      {"PHENYLIC ACID", 1809, 8},
      {"PHENYLIC", 1776, 4},
      {"AZOBENZENE", 434, 10},
      {"AZOBENZENEX", 433, 3},
      // naphtho forms
      {"NAPHTHO[2,3-B]FURAN", 1540, 7},
      {"NAPHTH[", 1540, 6},
      {"NAPTHO[", 1540, 6},
      {"NAPHTHOL", 1533, 6},
      {"NAPTHOL", 1533, 5},
      {"NAPHTHALDEHYDE", 1533, 6},
      {"NAPTHALDEHYDE", 1535, 7},
      {"NAPHTHALX", 1535, 8},
      // benzo forms
      {"BENZO-", 466, 5},
      {"BENZO[", 466, 5},
      {"BENZOQUINONE", 478, 12},
      {"BENZOQX", 466, 5},
      {"BENZOCYCLOHEPTENE", 466, 5},
      {"BENZOX", 453, 4},
      {"BENZALDEHYDE", 453, 4},
      {"BENZALX", 454, 6},
      {"BENZO-1,4-QUINONE", 52, 17},
      // other context rules
      {"MESITOIC", 1496, 6},
      {"MESITOX", 1495, 5},
      {"PYRAZINOIC", 1947, 8},
      {"ANISALDEHYDE", 326, 4},
      {"ANISALDOXIME", 326, 4},
      {"ANISALX", 327, 6},
      {"VANILLALDEHYDE", 2598, 6},
      {"VERATRALDOXIME", 2602, 6},
      {"VERATRALX", 2603, 8},
      {"ETHIOX", 992, 1},
      {"ETHIA", 992, 1},
      {"ETHYL", 1015, 3},
      {"PIPERIDINONE", 1889, 9},
      {"PIPERIDINOL", 1889, 9},
      {"PIPERIDINOX", 1890, 10},
      {"ETHYLENIMINOL", 1022, 11},
      {"PYRROLIDINONE", 1967, 10},
      {"OXALOHYDRAZIDE", 1687, 4},
      {"OXALOYL", 1687, 4},
      {"OXALONITRILE", 1687, 4},
      {"OXALOX", 1694, 5},
      {"OXONIOBIUM", 1711, 3},
      {"OXONIOX", 1712, 6},
      // phthal forms
      {"PHTHALANIL", 1866, 6},
      {"PHTHALAN", 1867, 8},
      {"PTHALAN", 1867, 7},
      {"PTHALANIL", 1866, 5},
      {"PHTHALIDYL", 1870, 10},
      {"PTHIOCOL", 1871, 8},
      {"PHX", 1718, 1},
      {"PYRIMIDONE", 212, 10},
      // sulfur forms
      {"SULPHONAMIDE", 2234, 12},
      {"SULFONAMIDE", 2234, 11},
      {"SULPHX", 2009, 1},
      {"SOCCERBALLEN", 239, 12},
      {"SELENOISOUREA", 1391, 13},
      {"TELLUROISOUREA", 1400, 14},
      {"THIOISOUREA", 1409, 11},
      // tris forms
      {"TRISULFIDE", 2526, 10},
      {"TRISULPHIDE", 2526, 11},
      {"TRIS(", 2525, 4},
      {"TRIS", 2525, 4},
      {"TRISO", 2506, 3},
      {"TRISE", 2506, 3},
      {"TRISTIBANE", 2506, 3},
      {"TRISTYRYL", 2506, 3},
      {"TRISUX", 2506, 3},
      // separators read with the word
      {"I,3", 1244, 2},
      {"I-3", 1244, 2},
      {"I-BUTYL", 1338, 5},
      {"I-PROPYL", 1377, 6},
      {"IPROPYL", 1377, 5},
      {"F-", 1028, 2},
      {"F,", 1028, 2},
      {"PH,", 1775, 3},
      {"PH-", 1775, 3},
      // the words of other blocks
      {"ISOUREIDO", 83, 9},
      {"EKA-RHENIUM", 522, 11},
      {"EKARHENIUM", 522, 10},
      {"EICOSANE", 1246, 5},
      {"DELTA", 40, 5},
      {"EPSILON", 41, 7},
      {"KALIUM", 1912, 6},
      {"WOLFRAM", 2548, 7},
      {"T-BUTYL", 2371, 7},
      {"SEC-BUTYL", 2030, 9},
      {"BETA-CARBOLINE", 33, 13},
      {"BETAX", 32, 4},
      {"ALPHAX", 27, 5},
      // fullerenes
      {"BUCKMINSTERFULLERANE", 237, 19},
      {"C60-FULLEREN", 239, 12},
      {"C70 FULLERAN", 243, 12},
      {"C\\{60} FULLEREN", 239, 15},
      {"FULLERENE-C70", 246, 13},
      {"FULLERENE 60", 240, 12},
      {"FULLERENE", 239, 8},
      {"FOOTBALLEN", 239, 10},
      {"BUCKYBALL", 240, 9},
      {"C60X", 563, 1},
  };
  ExpectWords(cases, std::size(cases));
}

TEST(NameLexerReaders, AlkaneEnding) {
  // HasAlkaneEnding is static and judges the string it is given. "ANE" counts even with more
  // letters after it. "YL" counts only when a blank and a further word follow, and not for "YL
  // ALCOHOL". "YL" alone, "YLCHLORIDE" and "AN" do not count.
  EXPECT_TRUE(NameLexer::HasAlkaneEnding("ANE"));
  EXPECT_TRUE(NameLexer::HasAlkaneEnding("ANEDIOL"));
  EXPECT_TRUE(NameLexer::HasAlkaneEnding("YL MERCAPTAN"));
  EXPECT_TRUE(NameLexer::HasAlkaneEnding("ANYL FORMATE"));
  EXPECT_FALSE(NameLexer::HasAlkaneEnding("YL"));
  EXPECT_FALSE(NameLexer::HasAlkaneEnding("YL ALCOHOL"));
  EXPECT_FALSE(NameLexer::HasAlkaneEnding("YLCHLORIDE"));
  EXPECT_FALSE(NameLexer::HasAlkaneEnding("AN"));
}

// Every read moves the cursor, or returns 0 (cursor kept) or 7 (at the end).
TEST(NameLexerTokenize, EveryTokenMovesOrStops) {
  for (const char* text : {"2-(4-CHLOROPHENYL)-N,N-DIMETHYLETHANAMINE HYDROCHLORIDE",
                           "(2R,3S)-2,3-DIBROMOBUTANE; WATER", "$A-D-GLUCOPYRANOSE", "1H-INDOL-3-YL ACETATE"}) {
    NameLexer lexer(text);
    // The 200-read cap keeps a stalled lexer from looping forever; the end check after the loop
    // then fails.
    for (int i = 0; i < 200; ++i) {
      const char* before = lexer.GetCursor();
      const TokenCode code = lexer.NextToken();
      if (code == Tok::UNRECOGNISED) {
        EXPECT_EQ(lexer.GetCursor(), before) << text;
        // Stepping one byte past an unrecognised character lets the scan continue, because the
        // lexer itself keeps the cursor there.
        lexer.SetCursor(before + 1);
        continue;
      }
      if (code == Tok::END) break;
      // Every token other than 0 and 7 must advance the cursor, which is what keeps the parser's
      // loops finite.
      EXPECT_GT(lexer.GetCursor(), before) << text;
    }
    EXPECT_TRUE(lexer.EndReached()) << text;
  }
}

}  // namespace
