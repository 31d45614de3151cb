// Parenthesised stereodescriptor lists before a name or a part of it:
// "(2R,3S)-", "(E)-", "(2E,4Z)-", "(R*)-", "(+)-", "(CIS)-".

#include "iupac/locants.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

namespace {

// Only after one of these tokens is ParseLocant tried, so a bare descriptor such as "E" is not
// taken as a locant.
bool IsLocantStarter(TokenCode token) {
  switch (token) {
    case Tok::NUMBER:
    case Tok::ALPHA:
    case Tok::BETA:
    case Tok::GAMMA:
    case Tok::DELTA:
    case Tok::EPSILON:
    case Tok::C:
    case Tok::N:
    case Tok::P: return true;
    default: return false;
  }
}

// "2E" reads as the locant 2 with the letter e: a plain number, letter 5,
// no primes.
bool IsLocantWithLetterE(LocantCode code) {
  return LocantKindOf(code) == kLocantKindPlain && LocantLetterOf(code) == 5 && LocantPrimesOf(code) == 0;
}

// Clears the letter bits (0xf0), turning a locant read as "2E" back into plain 2.
LocantCode WithoutLetter(LocantCode code) { return code & ~0xf0u; }

}  // namespace

// consumed reports whether a list was read. When notAList is returned, the cursor goes back to
// start and the result is true with consumed false, so the caller can read the text some other
// way.
bool NameParser::ParseStereoList(bool& consumed) {
  const char* start = lexer.GetCursor();
  consumed = true;
  // Each descriptor is stored with its letter and locant; locant 0 stands for descriptors such as
  // "(E)" that have none.
  auto add = [this](std::int32_t letter, LocantCode site) { scope->stereo.push_back({letter, site, 0}); };
  auto notAList = [&]() {
    lexer.SetCursor(start);
    consumed = false;
    return true;
  };

  TokenCode token = lexer.PeekToken();
  // Rotation signs "(-)", "(+)" and "(±)" record nothing, but ")-" must follow.
  if (token == Tok::HYPHEN || token == Tok::PLUS || token == Tok::PLUS_MINUS) {
    lexer.NextToken();
    return lexer.ExpectToken(Tok::CLOSE_PARENTHESIS) && lexer.ExpectToken(Tok::HYPHEN);
  }

  LocantCode locant = 0;
  if (IsLocantStarter(token)) {
    locant = ParseLocant(lexer, false);
    // When the locant fails, the cursor is restored so that the token can be read again as a
    // descriptor.
    if (locant == 0) lexer.SetCursor(start);
  }
  token = lexer.PeekToken();
  switch (token) {
    case Tok::CIS:
    case Tok::TRANS:
      // "CIS" and "TRANS" take no locant and record nothing.
      if (locant != 0) return lexer.ShowPosition();
      lexer.NextToken();
      break;
    case Tok::E:
    case Tok::Z:
      lexer.NextToken();
      add(token == Tok::E ? 'E' : 'Z', locant);
      break;
    case Tok::R:
      lexer.NextToken();
      if (lexer.PeekToken() == Tok::ASTERISK) lexer.NextToken();
      add('R', locant);
      break;
    case Tok::S: {
      lexer.NextToken();
      const TokenCode next = lexer.PeekToken();
      // An "S" followed directly by a hyphen, with no locant, is left unread rather than taken as
      // a descriptor.
      if (next == Tok::HYPHEN && locant == 0) return notAList();
      if (next == Tok::ASTERISK) lexer.NextToken();
      add('S', locant);
      break;
    }
    default:
      // The lexer reads "2E" as the locant 2 with letter e, so it stands for the descriptor E at
      // 2. Any other unknown first entry means the text is not a list.
      if (!IsLocantWithLetterE(locant)) return notAList();
      add('E', WithoutLetter(locant));
      break;
  }

  // Later entries follow the same rules, but a failure is now an error rather than a fallback, and
  // "S" gets no hyphen check.
  while (lexer.PeekToken() == Tok::COMMA) {
    lexer.NextToken();
    LocantCode site = 0;
    if (IsLocantStarter(lexer.PeekToken())) {
      site = ParseLocant(lexer, false);
      if (site == 0) return lexer.ShowPosition();
    }
    token = lexer.PeekToken();
    switch (token) {
      case Tok::CIS:
      case Tok::TRANS:
        if (site != 0) return lexer.ShowPosition();
        lexer.NextToken();
        break;
      case Tok::E:
      case Tok::Z:
        lexer.NextToken();
        add(token == Tok::E ? 'E' : 'Z', site);
        break;
      case Tok::R:
      case Tok::S:
        lexer.NextToken();
        if (lexer.PeekToken() == Tok::ASTERISK) lexer.NextToken();
        add(token == Tok::R ? 'R' : 'S', site);
        break;
      default:
        if (!IsLocantWithLetterE(site)) return lexer.ShowPosition();
        add('E', WithoutLetter(site));
        break;
    }
  }
  return lexer.ExpectToken(Tok::CLOSE_PARENTHESIS) && lexer.ExpectToken(Tok::HYPHEN);
}

}  // namespace ZQIUPAC
