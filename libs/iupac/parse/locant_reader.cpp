#include "iupac/parse/locant_reader.h"

#include <cstdint>

#include "iupac/locants.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

namespace {

constexpr std::int32_t kLargestLocantNumber = 0xffff;

unsigned ElementKind(TokenCode token) {
  switch (token) {
    case Tok::N: return kLocantKindN;
    case Tok::O: return kLocantKindO;
    case Tok::P: return kLocantKindP;
    case Tok::S: return kLocantKindS;
    case Tok::SE: return kLocantKindSe;
    case Tok::TE: return kLocantKindTe;
    default: return 0;
  }
}

// The kind of a locant that starts with a letter; 0 for other tokens.
unsigned LetterKind(TokenCode token) {
  switch (token) {
    case Tok::ALPHA:
    case Tok::A: return kLocantKindAlpha;
    case Tok::BETA:
    case Tok::B: return kLocantKindBeta;
    case Tok::GAMMA: return kLocantKindGamma;
    case Tok::DELTA: return kLocantKindDelta;
    case Tok::EPSILON: return kLocantKindEpsilon;
    case Tok::C: return kLocantKindC;
    case Tok::M: return kLocantKindMeta;
    default: return ElementKind(token);
  }
}

unsigned LetterValue(TokenCode token) {
  switch (token) {
    case Tok::A: return 1;
    case Tok::B: return 2;
    case Tok::C: return 3;
    case Tok::D: return 4;
    case Tok::E: return 5;
    default: return 0;
  }
}

unsigned PrimeValue(TokenCode token) {
  switch (token) {
    case Tok::PRIME: return 1;
    case Tok::DOUBLE_PRIME: return 2;
    case Tok::TRIPLE_PRIME: return 3;
    default: return 0;
  }
}

struct Reading {
  unsigned kind = 0;
  std::int32_t number = 0;
  unsigned letter = 0;
  unsigned primes = 0;
};

// Whether the "P" just read, with the "-" at the cursor, is the para marker
// of a word that only follows such a marker: the normaliser writes the
// marker "p" in upper case, so "4-P-TOLYLPYRIDINE" is 4-(p-tolyl)pyridine.
// (An upper-case "O" stays the element locant, as in "6-O-ANISOYL": the
// normaliser keeps the ortho marker "o" in lower case.) The cursor is left
// where it was.
bool ParaMarkerFollows(NameLexer& lexer, unsigned kind, unsigned primes) {
  if (primes != 0 || kind != kLocantKindP) return false;
  const char* hyphen = lexer.GetCursor();
  lexer.NextToken();
  const bool marker = IsOrthoMetaParaWord(lexer.PeekToken());
  lexer.SetCursor(hyphen);
  return marker;
}

// After a number: "-" and an element letter make the element form, with one
// or two primes after the letter, when "," or "-" follows. Otherwise the
// cursor stays before the "-".
void ReadElementForm(NameLexer& lexer, Reading& reading) {
  const char* before = lexer.GetCursor();
  if (lexer.PeekToken() != Tok::HYPHEN) return;
  lexer.NextToken();
  const unsigned kind = ElementKind(lexer.NextToken());
  if (kind != 0) {
    unsigned primes = 0;
    const TokenCode next = lexer.PeekToken();
    if (next == Tok::PRIME || next == Tok::DOUBLE_PRIME) {
      lexer.NextToken();
      primes = PrimeValue(next);
    }
    const TokenCode follow = lexer.PeekToken();
    if (follow == Tok::COMMA || (follow == Tok::HYPHEN && !ParaMarkerFollows(lexer, kind, primes))) {
      reading.kind = kind;
      reading.primes += primes;
      return;
    }
  }
  lexer.SetCursor(before);
}

// A "~" number "~" group; false when it is incomplete.
bool ReadTildeNumber(NameLexer& lexer, std::int32_t& number) {
  lexer.NextToken();
  if (lexer.NextToken() != Tok::NUMBER) return false;
  number = lexer.GetNumber();
  return lexer.NextToken() == Tok::TILDE;
}

LocantCode Encode(const Reading& reading) {
  if (reading.number < 0 || reading.number > kLargestLocantNumber) return 0;
  return MakeLocant(reading.kind, static_cast<unsigned>(reading.number), reading.letter, reading.primes);
}

}  // namespace

LocantCode ParseLocant(NameLexer& lexer, bool h_ends) {
  const char* start = lexer.GetCursor();
  Reading reading;
  bool numbered = false;
  const TokenCode first = lexer.PeekToken();
  if (first == Tok::NUMBER) {
    lexer.NextToken();
    reading.kind = kLocantKindPlain;
    reading.number = lexer.GetNumber();
    numbered = true;
    if (reading.number > kLargestLocantNumber) {
      lexer.SetCursor(start);
      return 0;
    }
    if (lexer.PeekToken() == Tok::HYPHEN) {
      ReadElementForm(lexer, reading);
      return Encode(reading);
    }
  } else if (const unsigned kind = LetterKind(first); kind != 0) {
    lexer.NextToken();
    reading.kind = kind;
    const TokenCode next = lexer.PeekToken();
    if (next == Tok::NUMBER) {
      lexer.NextToken();
      reading.number = lexer.GetNumber();
      numbered = true;
    } else if (next == Tok::TILDE) {
      if (!ReadTildeNumber(lexer, reading.number)) return 0;
      numbered = true;
    }
    if (reading.number > kLargestLocantNumber) return 0;
  } else {
    return 0;
  }

  // At most one suffix: primes, or after a number a letter.
  const char* beforeSuffix = lexer.GetCursor();
  const TokenCode suffix = lexer.PeekToken();
  if (const unsigned primes = PrimeValue(suffix); primes != 0) {
    lexer.NextToken();
    reading.primes += primes;
  } else if (numbered && LetterValue(suffix) != 0) {
    lexer.NextToken();
    reading.letter = LetterValue(suffix);
  } else if (numbered && suffix == Tok::H && !h_ends) {
    lexer.NextToken();
    reading.letter = 8;
  } else if (numbered && suffix == Tok::BR) {
    // "4bR,": the letter b, and the R is read next as a descriptor.
    lexer.SetCursor(beforeSuffix + 1);
    reading.letter = 2;
  } else {
    return Encode(reading);
  }

  if (numbered) {
    ReadElementForm(lexer, reading);
  } else {
    const TokenCode next = lexer.PeekToken();
    if (next == Tok::NUMBER) {
      lexer.NextToken();
      reading.number = lexer.GetNumber();
    } else if (next == Tok::TILDE) {
      if (!ReadTildeNumber(lexer, reading.number)) return 0;
    }
  }
  return Encode(reading);
}

namespace {

struct Stem {
  TokenCode token;
  std::uint16_t value;
  std::uint16_t nextLimit;
  bool needsA;
};

constexpr Stem kStems[] = {
    {Tok::HEN, 1, 10, false},        {Tok::DO, 2, 10, false},          {Tok::TRI, 3, 10, false},
    {Tok::TETR, 4, 10, true},        {Tok::PENT, 5, 10, true},         {Tok::HEX, 6, 10, true},
    {Tok::HEPT, 7, 10, true},        {Tok::OCT, 8, 10, true},          {Tok::NON, 9, 10, true},
    {Tok::DEC, 10, 100, true},       {Tok::UNDEC, 11, 100, true},      {Tok::COS, 20, 100, true},
    {Tok::ICOS, 20, 100, true},      {Tok::TRIACONT, 30, 100, true},   {Tok::TETRACONT, 40, 100, true},
    {Tok::PENTACONT, 50, 100, true}, {Tok::HEXACONT, 60, 100, true},   {Tok::HEPTACONT, 70, 100, true},
    {Tok::OCTACONT, 80, 100, true},  {Tok::NONACONT, 90, 100, true},   {Tok::HECT, 100, 1000, true},
    {Tok::DICT, 200, 1000, true},    {Tok::TRICT, 300, 1000, true},    {Tok::TETRACT, 400, 1000, true},
    {Tok::PENTACT, 500, 1000, true}, {Tok::HEXACT, 600, 1000, true},   {Tok::HEPTACT, 700, 1000, true},
    {Tok::OCTACT, 800, 1000, true},  {Tok::NONACT, 900, 1000, true},
};

const Stem* FindStem(TokenCode token) {
  for (const Stem& stem : kStems)
    if (stem.token == token) return &stem;
  return nullptr;
}

}  // namespace

bool IsMultiplierStem(TokenCode token) { return FindStem(token) != nullptr; }

std::uint32_t NameParser::ParseMultiplier() {
  const char* start = lexer.GetCursor();
  const TokenCode first = lexer.NextToken();
  if (first == Tok::MONO) return 1;
  if (first == Tok::DI) return 2;
  lexer.SetCursor(start);

  std::uint32_t sum = 0;
  unsigned limit = 1;
  const char* accepted = start;
  for (bool isFirst = true;; isFirst = false) {
    const Stem* stem = FindStem(lexer.NextToken());
    if (stem == nullptr || stem->value < limit || (stem->token == Tok::UNDEC && !isFirst)) break;
    sum += stem->value;
    limit = stem->nextLimit;
    accepted = lexer.GetCursor();
    if (stem->needsA && lexer.NextToken() != Tok::A) break;
  }
  lexer.SetCursor(accepted);
  return sum;
}

bool NameParser::IsStandaloneA() {
  const char* start = lexer.GetCursor();
  lexer.NextToken();
  bool standalone = true;
  const TokenCode next = lexer.PeekToken();
  if (next == Tok::HYPHEN) {
    // "TETRA-TERT-BUTYL", "TETRA-P-TOLYL": the A ends the multiplier; a
    // locant after the hyphen ("PENTA-1,3-DIENE") makes it a chain stem's.
    lexer.NextToken();
    standalone = IsMarkerAfterMultiplierHyphen(lexer.PeekToken());
  } else if (next == Tok::MONO || next == Tok::DI) {
    standalone = false;
  } else if (IsMultiplierStem(next)) {
    ParseMultiplier();
    const TokenCode after = lexer.PeekToken();
    standalone = after != Tok::EN && after != Tok::YN;
  }
  lexer.SetCursor(start);
  return standalone;
}

}  // namespace ZQIUPAC
