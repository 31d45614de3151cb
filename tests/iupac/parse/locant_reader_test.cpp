/*
 * Table-driven tests of the locant reader and of the parser's multiplier and euphonic-"A" helpers.
 * Each case builds a lexer or parser over a literal name, calls one reader, and checks both the
 * value it returns and the text still ahead of the cursor. Locant cases pin the packed code for
 * each written form, with 0 for a rejected read. Multiplier cases pin the count and the place
 * where reading stops.
 */
#include "iupac/parse/locant_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/graph_handles.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/name_parser.h"

namespace {

using ZQIUPAC::LocantCode;
using ZQIUPAC::NameLexer;
using ZQIUPAC::NameParser;

// hEnds goes straight to ParseLocant as its second argument, and the two "2H" rows show its
// effect. With it true the H stays at the cursor and the code is 0x7f000200. With it false the H
// is read into the code, giving 0x7f000280.
struct LocantCase {
  const char* text;
  bool hEnds;
  LocantCode expected;
  // A null rest skips the cursor check; the failing reads use this because their cursor position
  // is not pinned.
  const char* rest;  // the text left at the cursor
};

TEST(ParseLocant, WrittenForms) {
  const LocantCase cases[] = {
      {"4a", false, 0x7f000410, ""},
      {"1'", false, 0x7f000101, ""},
      {"2''", false, 0x7f000202, ""},
      {"N'", false, 0x03000001, ""},
      {"N2", false, 0x03000200, ""},
      {"N~2~", false, 0x03000200, ""},
      {"2-O,", false, 0x04000200, ","},
      {"2-oxo", false, 0x7f000200, "-OXO"},
      {"A", false, 0x0e000000, ""},
      {"2a", false, 0x7f000210, ""},
      {"2H", true, 0x7f000200, "H"},
      {"2H", false, 0x7f000280, ""},
      {"4bR,8aS", false, 0x7f000420, "R,8AS"},
      {"3-N'-", false, 0x03000301, "-"},
      {"3-P-METHYL", false, 0x05000300, "-METHYL"},
      // A "P" before a word that only follows a para marker is that marker,
      // not an element locant; an upper-case "O" stays the element.
      {"4-P-TOLYL", false, 0x7f000400, "-P-TOLYL"},
      {"6-O-ANISOYL", false, 0x04000600, "-ANISOYL"},
      {"1'a", false, 0x7f000101, "A"},
      {"C3", false, 0x02000300, ""},
      {"N~2", false, 0, nullptr},
      {"METHYL", false, 0, "METHYL"},
      // A number beyond the 16 bits of the locant's number field.
      {"70000", false, 0, nullptr},
      {"N~70000~", false, 0, nullptr},
  };
  // Each row gets a fresh lexer, so no cursor state carries over between rows; streaming the text
  // names the failing row.
  for (const LocantCase& c : cases) {
    NameLexer lexer(c.text);
    EXPECT_EQ(ZQIUPAC::ParseLocant(lexer, c.hEnds), c.expected) << c.text;
    if (c.rest != nullptr) {
      EXPECT_STREQ(lexer.GetCursor(), c.rest) << c.text;
    }
  }
}

// The cursor stops before a final "A" that a stem needs, so "TETRA" yields 4 with "A" still unread
// and "TETRAMETHYL" leaves "AMETHYL".
struct MultiplierCase {
  const char* text;
  unsigned expected;
  const char* rest;
};

TEST(ParseMultiplier, CountsAndCursor) {
  const MultiplierCase cases[] = {
      {"HENICOSA", 21, "A"},
      {"DOTRIACONTA", 32, "A"},
      {"TETRA", 4, "A"},
      {"TETRAMETHYL", 4, "AMETHYL"},
      {"DECAHEN", 10, "AHEN"},
      {"UNDECA", 11, "A"},
      {"DECAUNDECA", 10, "AUNDECA"},
      {"NONANONACONTANONACTA", 999, "A"},
      {"DI", 2, ""},
      {"MONO", 1, ""},
      {"TRIMETHYL", 3, "METHYL"},
      {"METHYL", 0, "METHYL"},
  };
  for (const MultiplierCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    // ParseMultiplier reads from the parser's own lexer, so the cursor check below uses
    // parser.lexer rather than a separate lexer.
    EXPECT_EQ(parser.ParseMultiplier(), c.expected) << c.text;
    EXPECT_STREQ(parser.lexer.GetCursor(), c.rest) << c.text;
  }
}

TEST(IsStandaloneA, EuphonicVowelOfAChainName) {
  const struct {
    const char* text;  // starting at the "A"
    bool standalone;
  } cases[] = {
      {"A-1,3-DIENE", false},
      {"ADIENE", false},
      {"ATRIENE", false},
      {"ATRIYNE", false},
      {"AMONOENE", false},
      {"ATRIOL", true},
      {"A ACID", true},
      // A hyphenated prefix after the hyphen: the multiplier of that prefix.
      {"A-TERT-BUTYL", true},
      {"A-P-TOLYL", true},
      {"A-o-TOLYL", true},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    NameParser parser(*mol, c.text);
    EXPECT_EQ(parser.IsStandaloneA(), c.standalone) << c.text;
    // IsStandaloneA only looks ahead: the cursor must still be at the text start afterwards, so a
    // check that consumes input fails here.
    EXPECT_EQ(parser.lexer.GetCursor(), parser.lexer.GetText()) << c.text;
  }
}

TEST(IsMultiplierStem, StemsOnly) {
  for (ZQIUPAC::TokenCode stem : {ZQIUPAC::Tok::HEN, ZQIUPAC::Tok::TRI, ZQIUPAC::Tok::UNDEC, ZQIUPAC::Tok::ICOS,
                                  ZQIUPAC::Tok::NONACT})
    EXPECT_TRUE(ZQIUPAC::IsMultiplierStem(stem));
  for (ZQIUPAC::TokenCode other : {ZQIUPAC::Tok::DI, ZQIUPAC::Tok::MONO, ZQIUPAC::Tok::METH, ZQIUPAC::Tok::A})
    EXPECT_FALSE(ZQIUPAC::IsMultiplierStem(other));
}

}  // namespace
