#include "iupac/parse/name_lexer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "system/error_handler.h"

namespace ZQIUPAC {
namespace {

// One node of the trie of written forms: its branches are the edges
// first_edge .. first_edge + edge_count - 1, sorted by byte. `code` is the
// token a form ending here gives (0 for none); when `context` is set that
// code needs its context rule, and `alt` is read instead where the rule
// fails (0 for none).
struct TrieNode {
  std::uint32_t first_edge;
  std::uint16_t code;
  std::uint16_t alt;
  std::uint8_t edge_count;
  std::uint8_t context;
};

#include "iupac/parse/token_trie.inc"

// No written form is longer; a walk down the trie passes at most this many
// nodes that end a form.
constexpr int kMaxFormLength = 31;

constexpr std::int32_t kNumberLimit = 2147483647;

// What the first byte of a token selects. Bytes from 0 to 0xCE go through the
// table; every byte above is unrecognised.
enum class Rule : unsigned char {
  kNone,        // unrecognised
  kEnd,         // the terminating zero
  kBlank,       // blanks, " AND ", " SALT", the (8CI)/(9CI) endings
  kParen,       // the (8CI)/(9CI) endings, then the "(" words
  kZero,        // "0", always a token of its own
  kDigitWord,   // "1"-"5": the words beginning with a locant, else a number
  kDigit,       // "6"-"9": a number
  kLetter,      // A B C D E F H I M N O P S T: the letter word readers
  kLowerS,      // "s-BUTOXY", "s-BUTYL", else the reader of S
  kWord,        // the words of the table beginning with the byte
};

constexpr int kDispatchSize = 0xCF;

constexpr std::array<Rule, kDispatchSize> MakeDispatch() {
  std::array<Rule, kDispatchSize> table{};
  for (int b = 0; b < kDispatchSize; ++b) table[b] = kTrieFirstByte[b] != 0 ? Rule::kWord : Rule::kNone;
  table[0] = Rule::kEnd;
  table[' '] = Rule::kBlank;
  table['('] = Rule::kParen;
  table['0'] = Rule::kZero;
  for (int b = '1'; b <= '5'; ++b) table[b] = Rule::kDigitWord;
  for (int b = '6'; b <= '9'; ++b) table[b] = Rule::kDigit;
  for (const char* letter = "ABCDEFHIMNOPST"; *letter != '\0'; ++letter) {
    table[static_cast<unsigned char>(*letter)] = Rule::kLetter;
  }
  table['s'] = Rule::kLowerS;
  return table;
}

constexpr std::array<Rule, kDispatchSize> kDispatch = MakeDispatch();

// True when the text at `p` begins with `word`; stops at the first differing
// byte, so it never reads past the text's terminating zero.
bool StartsWith(const char* p, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (*p != *word) return false;
  }
  return true;
}

// "(8CI)" or "(9CI)" as the very end of the text.
bool IsIndexEnding(const char* p) {
  return p[0] == '(' && (p[1] == '8' || p[1] == '9') && p[2] == 'C' && p[3] == 'I' && p[4] == ')' &&
         p[5] == '\0';
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The branch of `node` for `byte`, or 0.
unsigned Branch(unsigned node, unsigned char byte) {
  const TrieNode& n = kTrieNodes[node];
  const unsigned char* bytes = kTrieEdgeBytes + n.first_edge;
  for (unsigned i = 0; i < n.edge_count; ++i) {
    if (bytes[i] == byte) return kTrieEdgeTargets[n.first_edge + i];
    if (bytes[i] > byte) break;
  }
  return 0;
}

}  // namespace

NameLexer::NameLexer(const char* name) {
  const std::size_t length = std::strlen(name);
  m_text = std::make_unique<char[]>(length + 1);
  char* out = m_text.get();
  std::size_t written = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ' ' || c == '\t') {
      while (i + 1 < length && (name[i + 1] == ' ' || name[i + 1] == '\t')) ++i;
      if (written > 0) out[written++] = ' ';
      continue;
    }
    // The ortho marker o- and the marker s- stay lower case where they begin
    // the name or follow a byte that is not a letter.
    if ((c == 'o' || c == 's') && i + 1 < length && name[i + 1] == '-' &&
        (i == 0 || !IsAsciiLetter(static_cast<unsigned char>(name[i - 1])))) {
      out[written++] = static_cast<char>(c);
      continue;
    }
    out[written++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  out[written] = '\0';
  // One pair of enclosing quotes goes; a lone quote is no pair.
  if (length >= 3 && written >= 2) {
    const unsigned char first = static_cast<unsigned char>(out[0]);
    const unsigned char last = static_cast<unsigned char>(out[written - 1]);
    if ((first == '"' && last == '"') || (first == '\'' && last == '\'') || (first == 0x93 && last == 0x94) ||
        (first == 0x91 && last == 0x92)) {
      std::memmove(out, out + 1, written - 2);
      out[written - 2] = '\0';
    }
  }
  m_cursor = out;
}

NameLexer::~NameLexer() = default;

TokenCode NameLexer::NextToken() {
  const unsigned char first = static_cast<unsigned char>(*m_cursor);
  if (first >= kDispatchSize) return Tok::UNRECOGNISED;
  switch (kDispatch[first]) {
    case Rule::kNone:
      return Tok::UNRECOGNISED;
    case Rule::kEnd:
      m_end = true;
      return Tok::END;
    case Rule::kBlank:
      return ReadBlank();
    case Rule::kParen:
      if (IsIndexEnding(m_cursor)) {
        m_cursor += 5;
        m_end = true;
        return Tok::END;
      }
      return ReadWord(m_cursor);
    case Rule::kZero:
      ++m_cursor;
      m_number = 0;
      return Tok::ZERO;
    case Rule::kDigitWord: {
      const TokenCode code = ReadWord(m_cursor);
      return code != Tok::UNRECOGNISED ? code : ReadNumber();
    }
    case Rule::kDigit:
      return ReadNumber();
    case Rule::kLetter:
      ++m_cursor;
      return ReadLetterWord(first);
    case Rule::kLowerS: {
      const TokenCode code = ReadWord(m_cursor);
      if (code != Tok::UNRECOGNISED) return code;
      // Any other s reads as an S.
      ++m_cursor;
      return ReadLetterWord('S');
    }
    case Rule::kWord:
      return ReadWord(m_cursor);
  }
  return Tok::UNRECOGNISED;
}

TokenCode NameLexer::ReadBlank() {
  const char* p = m_cursor;
  while (*p == ' ') ++p;
  if (*p == '\0') {
    m_cursor = p;
    m_end = true;
    return Tok::END;
  }
  if (IsIndexEnding(p)) {
    m_cursor = p + 5;
    m_end = true;
    return Tok::END;
  }
  if (StartsWith(p, "AND ")) {
    p += 4;
    while (*p == ' ') ++p;
    m_cursor = p;
    return Tok::SEPARATOR;
  }
  if (StartsWith(p, "SALT")) {
    m_cursor = p + 4;
    return Tok::SALT;
  }
  m_cursor = p;
  return Tok::BLANK;
}

TokenCode NameLexer::ReadNumber() {
  // Ten digits and more would overflow the 32-bit value; it stays at the
  // largest value instead of wrapping into a plausible locant.
  const char* p = m_cursor;
  std::int64_t value = *p - '0';
  for (++p; *p >= '0' && *p <= '9'; ++p) {
    if (value < kNumberLimit) value = std::min<std::int64_t>(value * 10 + (*p - '0'), kNumberLimit);
  }
  m_number = static_cast<std::int32_t>(value);
  m_cursor = p;
  return Tok::NUMBER;
}

TokenCode NameLexer::ReadLetterWord(unsigned char letter) {
  const char* start = m_cursor - 1;
  TokenCode code = MatchFrom(kTrieFirstByte[letter], m_cursor, start);
  if (code == Tok::ALPHA) return ReadAlphaCompound();
  if (code == Tok::BETA) return ReadBetaCompound();
  return code;
}

TokenCode NameLexer::ReadWord(const char* start) {
  const unsigned node = kTrieFirstByte[static_cast<unsigned char>(*start)];
  if (node == 0) return Tok::UNRECOGNISED;
  const TokenCode code = MatchFrom(node, start + 1, start);
  switch (code) {
    case Tok::ALPHA:
      return ReadAlphaCompound();
    case Tok::BETA:
      return ReadBetaCompound();
    case Tok::GAMMA:
      return ReadGammaCompound();
    default:
      return code;
  }
}

// The longest written form from `start` (whose first byte led to `node`; `p`
// is the byte after it) that its context rule allows. Where none is, 0 with
// the cursor on `start`.
TokenCode NameLexer::MatchFrom(unsigned node, const char* p, const char* start) {
  struct Candidate {
    const char* end;
    unsigned node;
  };
  Candidate candidates[kMaxFormLength];
  int count = 0;
  while (node != 0) {
    if (kTrieNodes[node].code != 0) candidates[count++] = {p, node};
    node = Branch(node, static_cast<unsigned char>(*p));
    ++p;
  }
  while (count > 0) {
    const Candidate& candidate = candidates[--count];
    const TrieNode& n = kTrieNodes[candidate.node];
    if (n.context == 0 || ContextAllows(n.code, candidate.end, start)) {
      m_cursor = candidate.end;
      return n.code;
    }
    if (n.alt != 0) {
      m_cursor = candidate.end;
      return n.alt;
    }
  }
  m_cursor = start;
  return Tok::UNRECOGNISED;
}

// The context rules: whether a form of `code` that begins at `start` is read
// where the text after it is `after`. Where it is not, the next shorter form
// is tried.
bool NameLexer::ContextAllows(TokenCode code, const char* after, const char* start) {
  switch (code) {
    case Tok::AL:
    case Tok::AN: {
      // "AL" only where nothing can be read from the L on; "AN" only where
      // the N stands alone. Otherwise the A is a word of its own ("A" then
      // "LUTIDIN", "A" then "NITRAMINE").
      const char* saved = m_cursor;
      m_cursor = start + 1;
      const TokenCode next = NextToken();
      m_cursor = saved;
      return code == Tok::AL ? next == Tok::UNRECOGNISED : next == Tok::N;
    }
    case Tok::BUT:
    case Tok::DEC:
    case Tok::HEPT:
    case Tok::HEX:
    case Tok::NON:
    case Tok::OCT:
    case Tok::PENT:
    case Tok::PROP:
      return HasAlkaneEnding(after);
    case Tok::BUTYR:
      return StartsWith(after, "ATE");
    case Tok::ATE:
    case Tok::AZOBENZENE:
    case Tok::GERMANIUM:
      return *after == '\0' || *after == ' ' || *after == ';';
    case Tok::SELENOL:
    case Tok::TELLUROL:
      return *after == '\0' || *after == ' ';
    case Tok::PHENYLIC:
      return *after == ' ';
    case Tok::MESITO:
    case Tok::PYRAZINO:
      return StartsWith(after, "IC");
    case Tok::BENZO:
      return *after == '-' || *after == '[' || *after == 'Q' || StartsWith(after, "CYCLO");
    case Tok::NAPHTHO:
      return *after == '[';
    case Tok::ANISAL:
    case Tok::VANILLAL:
    case Tok::VERATRAL:
      return !StartsWith(after, "DEHYD") && !StartsWith(after, "DOXIM");
    case Tok::BENZAL:
      return *after != 'D';
    case Tok::NAPHTHAL:
      return !StartsWith(after, "DEHYDE");
    case Tok::ETH:
      return !StartsWith(after, "IO") && !StartsWith(after, "IA");
    case Tok::ETHYLENIMINO:
    case Tok::PIPERIDINO:
    case Tok::PYRROLIDINO:
      return !StartsWith(after, "NE") && *after != 'L';
    case Tok::OXALO:
      return !StartsWith(after, "HYDRAZ") && !StartsWith(after, "NITRIL") && !StartsWith(after, "YL");
    case Tok::OXONIO:
      return !StartsWith(after, "BIUM");
    case Tok::PHTHALAN:
      return !StartsWith(after, "IL");
    case Tok::TRIS:
      if (*after == 'E' || *after == 'I' || *after == 'O') return false;
      if (StartsWith(after, "TIBAN") || StartsWith(after, "TYRYL")) return false;
      return *after != 'U' || StartsWith(after, "ULFIDE") || StartsWith(after, "ULPHIDE");
    default:
      return true;
  }
}

bool NameLexer::HasAlkaneEnding(const char* p) {
  if (StartsWith(p, "ANE")) return true;
  if (StartsWith(p, "ANYL ")) {
    p += 5;
  } else if (StartsWith(p, "YL ")) {
    p += 3;
  } else {
    return false;
  }
  static constexpr const char* kClassWords[] = {"ACETATE", "BROMIDE", "CHLORIDE", "ESTER",    "ETHER",
                                                "FLUORIDE", "FORMATE", "IODIDE",  "MERCAPTAN"};
  for (const char* word : kClassWords) {
    if (StartsWith(p, word)) return true;
  }
  return false;
}

TokenCode NameLexer::ReadCompound(TokenCode letter, const char* const* words, const TokenCode* codes, int count) {
  if (*m_cursor != '-') return letter;
  for (int i = 0; i < count; ++i) {
    if (StartsWith(m_cursor, words[i])) {
      m_cursor += std::strlen(words[i]);
      return codes[i];
    }
  }
  return letter;
}

TokenCode NameLexer::ReadAlphaCompound() {
  static constexpr const char* kWords[] = {"-COLLIDINE", "-TERPINENE", "-TETRALONE", "-TOLYL"};
  static constexpr TokenCode kCodes[] = {Tok::ALPHA_COLLIDINE, Tok::ALPHA_TERPINENE, Tok::ALPHA_TETRALONE,
                                         Tok::ALPHA_TOLYL};
  return ReadCompound(Tok::ALPHA, kWords, kCodes, 4);
}

TokenCode NameLexer::ReadBetaCompound() {
  static constexpr const char* kWords[] = {"-CARBOLIN", "-COLLIDINE", "-TERPINENE", "-TETRALONE"};
  static constexpr TokenCode kCodes[] = {Tok::BETA_CARBOLIN, Tok::BETA_COLLIDINE, Tok::BETA_TERPINENE,
                                         Tok::BETA_TETRALONE};
  return ReadCompound(Tok::BETA, kWords, kCodes, 4);
}

TokenCode NameLexer::ReadGammaCompound() {
  static constexpr const char* kWords[] = {"-COLLIDINE", "-TERPINENE"};
  static constexpr TokenCode kCodes[] = {Tok::L2_4_6_COLLIDINE, Tok::GAMMA_TERPINENE};
  return ReadCompound(Tok::GAMMA, kWords, kCodes, 2);
}

TokenCode NameLexer::PeekToken() {
  const char* saved = m_cursor;
  const TokenCode code = NextToken();
  m_cursor = saved;
  return code;
}

bool NameLexer::ExpectToken(TokenCode expected) {
  const char* saved = m_cursor;
  const TokenCode found = NextToken();
  if (found == expected) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning("Expected token %04x but found %04x!\n", static_cast<unsigned>(expected),
                                         static_cast<unsigned>(found));
  m_cursor = saved;
  ShowPosition();
  return false;
}

bool NameLexer::ScanAhead(TokenCode code) {
  const char* saved = m_cursor;
  for (;;) {
    const TokenCode found = NextToken();
    if (found == code) {
      m_cursor = saved;
      return true;
    }
    if (found == Tok::UNRECOGNISED || found == Tok::END || found == Tok::SEPARATOR) {
      m_cursor = saved;
      return false;
    }
  }
}

int NameLexer::MatchWord(const char* word) {
  const char* text = m_cursor;
  for (; *word != '\0'; ++word) {
    if (*text != *word) return static_cast<signed char>(*text) - static_cast<signed char>(*word);
    ++text;
    if (*word == ' ') {
      while (*text == ' ') ++text;
    }
  }
  if (*text == '\0' || *text == ' ' || *text == ';') {
    m_cursor = text;
    return 0;
  }
  return 1;
}

bool NameLexer::ShowPosition() const {
  constexpr std::size_t kLimit = 2048;
  const char* text = m_text.get();
  if (std::strlen(text) > kLimit) return false;
  char caret[kLimit + 1];
  const std::size_t offset = static_cast<std::size_t>(m_cursor - text);
  std::memset(caret, ' ', offset);
  caret[offset] = '\0';
  ZQSystem::ZQGlobalErrorHandler.Warning("%s", text);
  ZQSystem::ZQGlobalErrorHandler.Warning("%s^", caret);
  return false;
}

}  // namespace ZQIUPAC
