#include "name_encoders.h"

#include <cstdint>

namespace ZQIUPAC {

namespace {

// Lower-case digits, so every escape and numeric reference these encoders write uses a-f.
const char kHexDigits[] = "0123456789abcdef";

// Reads an escape ("\u" and four hexadecimal digits) at p; its value, or -1.
int EscapeValue(const unsigned char* p) {
  // The first two bytes are checked before ParseHex4 reads further, and ParseHex4 stops at the
  // first non-digit, the NUL included, so a short escape at the end of the text reads no further
  // than its NUL.
  if (p[0] != '\\' || p[1] != 'u') return -1;
  return ParseHex4(reinterpret_cast<const char*>(p) + 2);
}

void AppendHex(std::string& out, unsigned value, int digits) {
  // Writes the low 4*digits bits, most significant first: value 0xE9 with 2 digits gives "e9".
  // Bits above those are dropped.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

// "\u00" and the byte's two lower-case hexadecimal digits.
void AppendLatin1Escape(std::string& out, unsigned char byte) {
  out += "\\u00";
  AppendHex(out, byte, 2);
}

// Writes one to three bytes. Every caller passes a byte, a Greek code point or a four-digit
// escape, all below 0x10000, so three bytes are enough. Example: 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned v) {
  if (v < 0x80) {
    out.push_back(static_cast<char>(v));
  } else if (v < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (v >> 6)));
    out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (v >> 12)));
    out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
  }
}

// High byte first: 0x8340 becomes 0x83 then 0x40.
void AppendTwoBytes(std::string& out, unsigned code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

// Escapes that the ASCII encoder folds to a plain letter.
struct EscapeFold {
  // An inclusive range of escape values and the ASCII letter every value in it folds to.
  std::uint16_t first;
  std::uint16_t last;
  char letter;
};

const EscapeFold kEscapeFolds[] = {
    {0x0100, 0x0100, 'A'}, {0x0102, 0x0102, 'A'}, {0x0104, 0x0104, 'A'},
    {0x0101, 0x0101, 'a'}, {0x0103, 0x0103, 'a'}, {0x0105, 0x0105, 'a'},
    {0x0106, 0x0106, 'C'}, {0x0108, 0x0108, 'C'}, {0x010A, 0x010A, 'C'}, {0x010C, 0x010C, 'C'},
    {0x0107, 0x0107, 'c'}, {0x0109, 0x0109, 'c'}, {0x010B, 0x010B, 'c'}, {0x010D, 0x010D, 'c'},
    {0x00C8, 0x00CB, 'E'}, {0x0118, 0x0118, 'E'},
    {0x00E8, 0x00EB, 'e'}, {0x0119, 0x0119, 'e'},
    {0x00EC, 0x00EF, 'i'},
    {0x0141, 0x0141, 'L'},
    {0x0142, 0x0142, 'l'},
    {0x0143, 0x0143, 'N'},
    {0x0144, 0x0144, 'n'},
    {0x00D2, 0x00D6, 'O'}, {0x00D8, 0x00D8, 'O'},
    {0x00F2, 0x00F6, 'o'}, {0x00F8, 0x00F8, 'o'},
    {0x015A, 0x015A, 'S'}, {0x015C, 0x015C, 'S'}, {0x015E, 0x015E, 'S'}, {0x0160, 0x0160, 'S'},
    {0x015B, 0x015B, 's'}, {0x015D, 0x015D, 's'}, {0x015F, 0x015F, 's'}, {0x0161, 0x0161, 's'},
    {0x0162, 0x0162, 'T'}, {0x0164, 0x0164, 'T'}, {0x0166, 0x0166, 'T'},
    {0x0163, 0x0163, 't'}, {0x0165, 0x0165, 't'}, {0x0167, 0x0167, 't'},
    {0x0174, 0x0174, 'W'},
    {0x0175, 0x0175, 'w'},
    {0x00DD, 0x00DD, 'Y'},
    {0x00FD, 0x00FD, 'y'}, {0x00FF, 0x00FF, 'y'},
    {0x0179, 0x0179, 'Z'}, {0x017B, 0x017B, 'Z'}, {0x017D, 0x017D, 'Z'},
    {0x017A, 0x017A, 'z'}, {0x017C, 0x017C, 'z'}, {0x017E, 0x017E, 'z'},
};

// A linear scan in which the first range holding v wins. It returns 0 for no fold, which lets the
// caller's if-initialiser fall through.
char FoldEscape(int v) {
  for (const EscapeFold& fold : kEscapeFolds) {
    if (v >= fold.first && v <= fold.last) return fold.letter;
  }
  return 0;
}

// Raw Latin-1 bytes that the ASCII encoder folds, indexed by byte - 0x80.
// The list differs from the escape list on purpose: 0xF8 is not folded here.
struct RawFoldTable {
  // Zero for every byte not set below, which EncodeNameAscii reads as no fold.
  char letter[128] = {};
  // constexpr, so kRawFolds is filled at compile time. Example: set(0xE8, 0xEB, 'e') writes
  // letter[0x68] to letter[0x6B].
  constexpr RawFoldTable() {
    auto set = [this](int first, int last, char c) {
      for (int b = first; b <= last; ++b) letter[b - 0x80] = c;
    };
    set(0xC0, 0xC5, 'A');
    set(0xC7, 0xC7, 'C');
    set(0xC8, 0xCB, 'E');
    set(0xCC, 0xCF, 'I');
    set(0xD1, 0xD1, 'N');
    set(0xD2, 0xD6, 'O');
    set(0xD8, 0xD8, 'O');
    set(0xD9, 0xDC, 'U');
    set(0xDD, 0xDD, 'Y');
    set(0xE0, 0xE5, 'a');
    set(0xE7, 0xE7, 'c');
    set(0xE8, 0xEB, 'e');
    set(0xEC, 0xEF, 'i');
    set(0xF1, 0xF1, 'n');
    set(0xF2, 0xF6, 'o');
    set(0xF9, 0xFC, 'u');
    set(0xFD, 0xFD, 'y');
    set(0xFF, 0xFF, 'y');
  }
};

constexpr RawFoldTable kRawFolds;

// Greek letter of a "$" code as a code point, 0 when the byte is no code.
unsigned GreekCodePoint(unsigned char code) {
  // Any other byte, including the NUL after a trailing "$", gives 0, and the caller then copies
  // the "$".
  switch (code) {
    case 'a': return 0x03B1;
    case 'b': return 0x03B2;
    case 'c':
    case 'g': return 0x03B3;
    case 'd': return 0x03B4;
    case 'e': return 0x03B5;
    case 'l': return 0x03BB;
    default: return 0;
  }
}

// Takes the same codes as GreekCodePoint and gives HTML named entities; nullptr for any other
// byte.
const char* GreekEntity(unsigned char code) {
  switch (code) {
    case 'a': return "&alpha;";
    case 'b': return "&beta;";
    case 'c':
    case 'g': return "&gamma;";
    case 'd': return "&delta;";
    case 'e': return "&epsilon;";
    case 'l': return "&lambda;";
    default: return nullptr;
  }
}

// The characters besides katakana that Japanese names carry as escapes, with
// their JIS X 0208 codes in Shift-JIS and EUC-JP, sorted by code point.
struct JisCode {
  std::uint16_t code_point;
  std::uint16_t shift_jis;
  std::uint16_t euc_jp;
};

const JisCode kJisCodes[] = {
    {0x03B2, 0x83C0, 0xA6C2}, {0x30FC, 0x815B, 0xA1BC}, {0x4E73, 0x93FB, 0xC6FD},
    {0x4E8C, 0x93F1, 0xC6F3}, {0x4E9C, 0x889F, 0xB0A1}, {0x5409, 0x8B67, 0xB5C8},
    {0x56DB, 0x8E6C, 0xBBCD}, {0x5869, 0x8996, 0xB1F6}, {0x5B89, 0x88C0, 0xB0C2},
    {0x5C3F, 0x9441, 0xC7A2}, {0x606F, 0x91A7, 0xC2A9}, {0x6B21, 0x8E9F, 0xBCA1},
    {0x6C34, 0x9085, 0xBFE5}, {0x6DB2, 0x8974, 0xB1D5}, {0x70AD, 0x9259, 0xC3BA},
    {0x767D, 0x9492, 0xC7F2}, {0x76AE, 0x94E7, 0xC8E9}, {0x77F3, 0x90CE, 0xC0D0},
    {0x785D, 0x8FC9, 0xBECB}, {0x786B, 0x97B0, 0xCEB2}, {0x7A92, 0x9282, 0xC3E2},
    {0x7C98, 0x9453, 0xC7B4}, {0x7D20, 0x9166, 0xC1C7}, {0x81ED, 0x8F4C, 0xBDAD},
    {0x8349, 0x9190, 0xC1F0}, {0x904E, 0x89DF, 0xB2E1}, {0x9152, 0x8EF0, 0xBCF2},
    {0x9162, 0x907C, 0xBFDD}, {0x916A, 0x978F, 0xCDEF}, {0x9178, 0x8E5F, 0xBBC0},
    {0x91D1, 0x8BE0, 0xB6E2}, {0x9244, 0x9353, 0xC5B4}, {0x925B, 0x8994, 0xB1F4},
    {0x9280, 0x8BE2, 0xB6E4}, {0x9285, 0x93BA, 0xC6BC}, {0x9999, 0x8D81, 0xB9E1},
    {0x9EC4, 0x89A9, 0xB2AB},
};

// Searches linearly by code point. The nullptr it returns for a missing entry becomes 0 in the
// Japanese lambdas.
const JisCode* FindJisCode(int v) {
  for (const JisCode& code : kJisCodes) {
    if (code.code_point == v) return &code;
  }
  return nullptr;
}

// The two Japanese encoders differ only in how a known escape maps to a code.
template <typename KnownCode>
std::string EncodeJapanese(const char* text, KnownCode known_code) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const int v = EscapeValue(p);
    if (v >= 0) {
      // known_code returns 0 for a code point it cannot map. The escape then falls through and is
      // copied byte by byte: its backslash on this turn and its other five bytes as plain ASCII on
      // later turns.
      const unsigned code = known_code(v);
      if (code != 0) {
        AppendTwoBytes(out, code);
        // Six bytes: backslash, 'u' and four digits.
        p += 6;
        continue;
      }
    }
    if (*p >= 0x80) {
      AppendLatin1Escape(out, *p);
    } else {
      out.push_back(static_cast<char>(*p));
    }
    ++p;
  }
  return out;
}

}  // namespace

int ParseHexDigit(int byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// The result lies in 0..0xFFFF when all four bytes are digits: "00e9" gives 0xE9.
int ParseHex4(const char* text) {
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = ParseHexDigit(static_cast<unsigned char>(text[i]));
    if (digit < 0) return -1;  // also stops at the NUL, before reading beyond it
    value = value * 16 + digit;
  }
  return value;
}

std::string EncodeNameAscii(const char* text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const int v = EscapeValue(p);
    if (v >= 0) {
      if (const char letter = FoldEscape(v)) {
        out.push_back(letter);
        p += 6;
        continue;
      }
    }
    if (*p >= 0x80) {
      if (const char letter = kRawFolds.letter[*p - 0x80]) {
        out.push_back(letter);
      } else {
        AppendLatin1Escape(out, *p);
      }
    } else {
      out.push_back(static_cast<char>(*p));
    }
    ++p;
  }
  return out;
}

std::string EncodeNameUtf8(const char* text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // A "$" with a known Greek code consumes two bytes. An unknown one keeps its "$", and the byte
    // after it is handled on the next turn.
    if (*p == '$') {
      if (const unsigned greek = GreekCodePoint(p[1])) {
        AppendUtf8(out, greek);
        p += 2;
      } else {
        out.push_back('$');
        ++p;
      }
      continue;
    }
    // A raw byte is Latin-1, whose byte value is its code point, so 0xE9 is written as 0xC3 0xA9.
    if (*p >= 0x80) {
      AppendUtf8(out, *p);
      ++p;
      continue;
    }
    // An escape of U+0000 or of a surrogate has no UTF-8 form (it would put a
    // NUL or an ill-formed sequence into the output), so it stays as text.
    const int v = EscapeValue(p);
    if (v > 0 && (v < 0xD800 || v > 0xDFFF)) {
      AppendUtf8(out, static_cast<unsigned>(v));
      p += 6;
      continue;
    }
    // A backslash that starts no convertible escape, and any other ASCII byte, is copied.
    out.push_back(static_cast<char>(*p));
    ++p;
  }
  return out;
}

std::string EncodeNameHtml(const char* text) {
  std::string out;
  bool superscript = false;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // Markup characters become entities first, so a name's own '<' or '&' does not read as markup.
    switch (*p) {
      case '"': out += "&quot;"; ++p; continue;
      case '&': out += "&amp;"; ++p; continue;
      case '<': out += "&lt;"; ++p; continue;
      case '>': out += "&gt;"; ++p; continue;
      case '$':
        if (const char* entity = GreekEntity(p[1])) {
          out += entity;
          p += 2;
        } else {
          out.push_back('$');
          ++p;
        }
        continue;
      case '^':
        if (p[1] == '{') {
          // One level only: a nested "^{" opens nothing new.
          out += "<sup>";
          superscript = true;
          p += 2;
          continue;
        }
        break;
      case '}':
        // A '}' closes a superscript only while one is open; otherwise it is copied as text.
        if (superscript) {
          out += "</sup>";
          superscript = false;
          ++p;
          continue;
        }
        break;
      default:
        break;
    }
    if (*p >= 0x80) {
      out += "&#x";
      AppendHex(out, *p, 2);
      out.push_back(';');
      ++p;
      continue;
    }
    const int v = EscapeValue(p);
    if (v >= 0) {
      out += "&#x";
      AppendHex(out, static_cast<unsigned>(v), 4);
      out.push_back(';');
      p += 6;
      continue;
    }
    out.push_back(static_cast<char>(*p));
    ++p;
  }
  return out;
}

std::string EncodeNameShiftJis(const char* text) {
  return EncodeJapanese(text, [](int v) -> unsigned {
    // Worked range: 0x30A1 + 0x529F = 0x8340 and 0x30DF gives 0x837E. 0x30E0 continues at 0x8380.
    if (v >= 0x30A1 && v <= 0x30DF) return static_cast<unsigned>(v) + 0x529F;
    // Shift-JIS leaves out the second byte 0x7F, so the rest of the
    // katakana block sits one code higher.
    if (v >= 0x30E0 && v <= 0x30F6) return static_cast<unsigned>(v) + 0x52A0;
    const JisCode* code = FindJisCode(v);
    return code ? code->shift_jis : 0;
  });
}

std::string EncodeNameEucJp(const char* text) {
  return EncodeJapanese(text, [](int v) -> unsigned {
    // One offset covers the whole range: 0x30A1 + 0x7500 = 0xA5A1 and 0x30F6 gives 0xA5F6.
    if (v >= 0x30A1 && v <= 0x30F6) return static_cast<unsigned>(v) + 0x7500;
    const JisCode* code = FindJisCode(v);
    return code ? code->euc_jp : 0;
  });
}

}  // namespace ZQIUPAC
