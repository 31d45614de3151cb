/*
 * Edits names in the internal 8-bit form between naming and encoding. TranslateNameInto dispatches
 * to a translator by language number, UppercaseFirstLetter and LowercaseName change case, two
 * decoders turn UTF-8 or KOI8-R text into the internal form, and UninvertCASName reorders inverted
 * names. Each public function takes a NUL-terminated string and returns a new std::string, leaving
 * its input untouched. The case functions share the escape helpers: IsEscapeShape ensures the six
 * bytes of an escape are present before CapitalEscapeEdit or LowerEscapeInPlace reads them, and
 * both change only one hex digit of an escape, so the text keeps its length. In main, translation
 * runs before capitalisation, and encoding comes last.
 */
#include "name_postprocess.h"

#include <cstring>
#include <string_view>

#include "iupac/stereodescriptor_list.h"
#include "iupac/translate/translators.h"
#include "name_encoders.h"

namespace ZQIUPAC {

namespace {

using Bytes = const unsigned char*;

// These compare ASCII ranges only, so no locale setting affects them and raw Latin-1 bytes never
// count as letters or digits.
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A byte that ends a one-letter locant or prefix ("o-", "N,N'").
bool IsLocantEnd(unsigned char c) { return c == '-' || c == ',' || c == '\''; }

// Compares strlen(text) bytes. strncmp stops at a NUL in p, so a test near the end of the name
// reads no further.
bool StartsWith(Bytes p, const char* text) {
  return std::strncmp(reinterpret_cast<const char*>(p), text, std::strlen(text)) == 0;
}

// Backslash, 'u' and four more non-NUL bytes.
bool IsEscapeShape(Bytes p) {
  // With p[2] to p[5] known to be non-NUL, p[6] is at worst the NUL, so CapitalEscapeEdit and
  // LowercaseName may read it. The four bytes need not be hex digits.
  return p[0] == '\\' && p[1] == 'u' && p[2] && p[3] && p[4] && p[5];
}

void AppendEscape(std::string& out, unsigned v) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(v >> shift) & 0xF]);
}

// The characters of KOI8-R from 0x80 to 0xFF.
const unsigned short kKoi8r[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// Kana and Han characters: letters of scripts that have no capitals.
bool IsCaselessLetter(int v) {
  return (v >= 0x3041 && v <= 0x30FF) || (v >= 0x3400 && v <= 0x4DBF) || (v >= 0x4E00 && v <= 0x9FFF);
}

// The escape edit that capitalises an escaped small letter: the offset of
// the digit to change (2..5 from the backslash) and its new value, or 0 when
// the escape is not a small letter it knows.
struct EscapeEdit {
  // An offset of zero means no edit. Offsets 4 and 5 are the third and fourth hex digits.
  int offset = 0;
  char digit = 0;
};

EscapeEdit CapitalEscapeEdit(Bytes p) {
  const unsigned char d1 = p[2], d2 = p[3], d3 = p[4], d4 = p[5], after = p[6];
  // Only escapes below 0x0100 and from 0x0100 to 0x04FF are known, and digits are compared in
  // lower case only, so an escape written with upper-case hex digits gets no edit.
  if (d1 != '0') return {};
  if (d2 == '0') {
    if (d3 == 'e') return {4, 'c'};
    if (d3 == 'f' && d4 != '7' && d4 != 'f') return {4, 'd'};
    return {};
  }
  if (d2 == '1') {
    if (d3 == '0' && d4 == '3') return {5, '2'};
    if (d3 == '0' && d4 == 'd') return {5, 'c'};
    if (d3 == '4' && d4 == '2') return {5, '1'};
    if (d3 == '6' && d4 == '3') return {5, '2'};
    if (d3 == '7' && d4 == '5') return {5, '4'};
    // The other small letters of Latin Extended-A that the translators write
    // (Polish and Slovak z with dot or caron, Hungarian double acute ...):
    // each capital is one code point below.
    if ((d3 == '0' && d4 == '7') || (d3 == '1' && d4 == '9') || (d3 == '4' && d4 == '4') ||
        (d3 == '5' && d4 == '1') || (d3 == '7' && d4 == '1'))
      return {5, static_cast<char>(d4 - 1)};
    // 0x017A gives 0x0179. The digit 'a' minus one is not '9' in ASCII, so this case is spelled
    // out.
    if (d3 == '7' && d4 == 'a') return {5, '9'};
    if (d3 == '7' && (d4 == 'c' || d4 == 'e')) return {5, static_cast<char>(d4 - 1)};
    return {};
  }
  if (d2 == '3') {
    // A Greek letter used as a locant ("\u03b1-") stays small.
    if (IsLocantEnd(after)) return {};
    if (d3 == 'b' && d4 != '0') return {4, '9'};
    if (d3 == 'c' && d4 < 'c') return {4, 'a'};
    return {};
  }
  if (d2 == '4') {
    if (d3 == '3') return {4, '1'};
    if (d3 == '4') return {4, '2'};
  }
  return {};
}

// Turns an escaped capital into its small letter by editing the escape's
// digits in place; other escapes stay as they are. A Cyrillic capital N that
// stands alone at a word start (before "'", ")", ",", "-", a digit or "~")
// is a locant and stays.
void LowerEscapeInPlace(char* e, bool word_start, unsigned char after) {
  // Reads the value from the escape's own digits in either case. An escape that does not parse
  // stays as it is.
  const int v = ParseHex4(e + 2);
  if (v < 0) return;
  static const char kHex[] = "0123456789abcdef";
  switch (v) {
    // For these capitals the small letter is the next code point, so the last digit becomes that
    // of v + 1: 0x0141 gives 0x0142 and 0x010C gives 0x010d.
    case 0x0102: case 0x0104: case 0x010C: case 0x0141: case 0x0143: case 0x0145: case 0x0147:
    case 0x0162: case 0x0164: case 0x0166: case 0x0174: case 0x0179: case 0x017B: case 0x017D:
      e[5] = kHex[(v + 1) & 0xF];
      return;
    default:
      break;
  }
  // The other ranges are lowered by rewriting the third digit: 0x00C9 gives 0x00e9, 0x0391 gives
  // 0x03b1, 0x0410 gives 0x0430 and 0x0420 gives 0x0440. 0x00D7 is excluded.
  if (v >= 0x00C0 && v <= 0x00CF) {
    e[4] = 'e';
  } else if (v >= 0x00D0 && v <= 0x00DE && v != 0x00D7) {
    e[4] = 'f';
  } else if (v >= 0x0391 && v <= 0x039F) {
    e[4] = 'b';
  } else if (v >= 0x03A0 && v <= 0x03AB) {
    e[4] = 'c';
  } else if (v >= 0x0410 && v <= 0x041F) {
    const bool locant = v == 0x041D && word_start &&
                        (after == '\'' || after == ')' || after == ',' || after == '-' || IsDigit(after) || after == '~');
    if (!locant) e[4] = '3';
  } else if (v >= 0x0420 && v <= 0x042F) {
    e[4] = '4';
  }
}

}  // namespace

// Numbers 1 to 20 pick a translator. Any other number returns the name unchanged, as a new string.
// Numbers 1 and 2 differ only in whether "sulf" becomes "sulph".
std::string TranslateNameInto(const char* name, unsigned language) {
  switch (language) {
    case 1: return ApplyBritishSpelling(name, true);
    case 2: return ApplyBritishSpelling(name, false);
    case 3: return TranslateToChinese(name);
    case 4: return TranslateToDanish(name);
    case 5: return TranslateToDutch(name);
    case 6: return TranslateToFrench(name);
    case 7: return TranslateToGerman(name);
    case 8: return TranslateToGreek(name);
    case 9: return TranslateToHungarian(name);
    case 10: return TranslateToIrish(name);
    case 11: return TranslateToItalian(name);
    case 12: return TranslateToJapanese(name);
    case 13: return TranslateToPolish(name);
    case 14: return TranslateToPortuguese(name);
    case 15: return TranslateToRomanian(name);
    case 16: return TranslateToRussian(name);
    case 17: return TranslateToSlovak(name);
    case 18: return TranslateToSpanish(name);
    case 19: return TranslateToSwedish(name);
    case 20: return TranslateToWelsh(name);
    default: return name;
  }
}

std::string ApplyBritishSpelling(const char* name, bool sulph) {
  std::string out;
  out.reserve(std::strlen(name) + 8);
  auto p = reinterpret_cast<Bytes>(name);
  // Replaces matches anywhere, inside words too, scanning left to right so a replaced stretch is
  // never rescanned. A "sulf" followed by "an" stays, so "sulfonic" becomes "sulphonic" but
  // "sulfanyl" does not change.
  while (*p) {
    if (StartsWith(p, "aluminum")) {
      out += "aluminium";
      p += 8;
    } else if (StartsWith(p, "cesium")) {
      out += "caesium";
      p += 6;
    } else if (sulph && StartsWith(p, "sulf") && !(p[4] == 'a' && p[5] == 'n')) {
      out += "sulph";
      p += 4;
    } else {
      out.push_back(static_cast<char>(*p++));
    }
  }
  return out;
}

std::string UppercaseFirstLetter(const char* name) {
  std::string out = name;
  auto* base = reinterpret_cast<unsigned char*>(out.data());
  std::size_t i = 0;
  // Walks past locants and prefixes to the first letter of the name proper, capitalises it in
  // place and returns at once. A name with no such letter reaches its NUL and comes back
  // unchanged.
  while (true) {
    unsigned char* p = base + i;
    const unsigned char c = *p;
    if (c == 0) return out;
    if (IsLower(c)) {
      // A small letter before '-', ',' or '\'' is a one-letter locant or prefix: "o-xylene" skips
      // "o-" and gives "o-Xylene". Likewise "tert-butanol" below gives "tert-Butanol".
      if (IsLocantEnd(p[1])) {
        i += 2;
        continue;
      }
      if (StartsWith(p, "as-")) {
        i += 3;
        continue;
      }
      if (StartsWith(p, "sec-")) {
        i += 4;
        continue;
      }
      if (StartsWith(p, "tert-")) {
        i += 5;
        continue;
      }
      *p = static_cast<unsigned char>(c - 'a' + 'A');
      return out;
    }
    if (IsDigit(c)) {
      // A digit and a small letter right after it form one locant, as in "4a", so that letter is
      // never capitalised.
      i += IsLower(p[1]) ? 2 : 1;
      continue;
    }
    // A stereodescriptor list keeps its letters as they are: "(s)" is not
    // "(S)".
    if (const std::size_t descriptors = StereodescriptorListLength(reinterpret_cast<const char*>(p))) {
      i += descriptors;
      continue;
    }
    if (c == '$') {
      // A translated "$"-code carries its letter as an escape: skip it whole.
      if (p[1] == '\\' && p[2] == 'u' && ParseHex4(reinterpret_cast<const char*>(p) + 3) >= 0) {
        i += 7;
        continue;
      }
      // A "$" code is two bytes, unless the "$" ends the text.
      i += p[1] ? 2 : 1;
      continue;
    }
    // An unnameable part ends the search and leaves the name as it is.
    if (StartsWith(p, "BLAH")) return out;
    if (c == '\\') {
      // A backslash that begins no full escape is skipped alone.
      if (!IsEscapeShape(p)) {
        ++i;
        continue;
      }
      const EscapeEdit edit = CapitalEscapeEdit(p);
      if (edit.offset != 0) {
        p[edit.offset] = static_cast<unsigned char>(edit.digit);
        return out;
      }
      // A kana or Han character begins the name proper in a script without
      // capitals: a Latin letter further on (a fusion letter, an untranslated
      // stem) is no first letter.
      if (IsCaselessLetter(ParseHex4(reinterpret_cast<const char*>(p) + 2))) return out;
      // Any other escape, such as a capital or a Greek locant, is passed over.
      i += 6;
      continue;
    }
    // Raw Latin-1 small letters sit 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is
    // passed over, and 0xFF lies outside the range.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
      *p = static_cast<unsigned char>(c - 0x20);
      return out;
    }
    ++i;
  }
}

std::string DecodeUtf8Name(const char* text) {
  std::string out;
  auto p = reinterpret_cast<Bytes>(text);
  auto continuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
  while (*p) {
    if (*p < 0x80) {
      out.push_back(static_cast<char>(*p++));
      continue;
    }
    unsigned v;
    if (*p >= 0xE0 && *p <= 0xEF && continuation(p[1]) && continuation(p[2])) {
      v = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      p += 3;
    } else if (*p >= 0xC0 && *p <= 0xDF && continuation(p[1])) {
      v = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      p += 2;
    } else {
      v = *p++;
    }
    // Five Greek letters return to their "$" codes. Every other non-ASCII value becomes an escape,
    // never a raw byte.
    switch (v) {
      case 0x03B1: out += "$a"; break;
      case 0x03B2: out += "$b"; break;
      case 0x03B3: out += "$g"; break;
      case 0x03B4: out += "$d"; break;
      case 0x03BB: out += "$l"; break;
      default: AppendEscape(out, v); break;
    }
  }
  return out;
}

std::string DecodeKoi8rName(const char* text) {
  std::string out;
  for (auto p = reinterpret_cast<Bytes>(text); *p; ++p) {
    if (*p < 0x80) {
      out.push_back(static_cast<char>(*p));
    } else {
      // Each byte above 0x7F becomes the escape of its KOI8-R character, looked up at byte - 0x80.
      AppendEscape(out, kKoi8r[*p - 0x80]);
    }
  }
  return out;
}

std::string LowercaseName(const char* name) {
  std::string out;
  auto p = reinterpret_cast<Bytes>(name);
  auto lower = [](unsigned char c) { return static_cast<char>(c - 'A' + 'a'); };
  // Bytes after which a capital stands alone (a locant, an element symbol).
  auto keeps_capital = [](unsigned char c) {
    return c == '"' || c == '\'' || c == ')' || c == ',' || c == '-' || IsDigit(c) || c == '~';
  };
  // True at the start and after a digit, an apostrophe or any byte that is neither a letter nor an
  // escape. A capital in that position may stand alone and is judged by the byte after it.
  bool word_start = true;
  while (*p) {
    const unsigned char c = *p;
    // An unnameable part keeps its capitals.
    if (StartsWith(p, "BLAH")) {
      out += "BLAH";
      p += 4;
      continue;
    }
    if (IsUpper(c)) {
      // Inside a word, every capital is lowered.
      if (!word_start) {
        out.push_back(lower(c));
        ++p;
        continue;
      }
      if (c == 'N' && (p[1] == 'E' || p[1] == 'Z') && (p[2] == ')' || p[2] == ',' || p[2] == '-')) {
        out.append(reinterpret_cast<const char*>(p), 3);
        p += 3;
        continue;
      }
      if (StartsWith(p, "DL-")) {
        out += "DL-";
        p += 3;
        continue;
      }
      // For the two-letter symbols, the byte after both letters decides: "Cl-" keeps 'C', while
      // "Chloro" gives "chloro". "N-Methyl" gives "N-methyl": the '-' keeps the 'N' and starts a
      // new word, and the 'e' lowers the 'M'.
      const bool two_letter = StartsWith(p, "Br") || StartsWith(p, "Cl") || StartsWith(p, "Se") || StartsWith(p, "Te");
      const unsigned char decider = two_letter ? p[2] : p[1];
      out.push_back(keeps_capital(decider) ? static_cast<char>(c) : lower(c));
      ++p;
      word_start = false;
      continue;
    }
    if (IsLower(c)) {
      out.push_back(static_cast<char>(c));
      ++p;
      word_start = false;
      continue;
    }
    if (IsDigit(c) || c == '\'') {
      // A digit or apostrophe, a small letter and one of these capitals, as in "4aH", is copied
      // whole so its capital is not lowered.
      if (IsLower(p[1]) && (p[2] == 'E' || p[2] == 'H' || p[2] == 'R' || p[2] == 'S' || p[2] == 'Z')) {
        out.append(reinterpret_cast<const char*>(p), 3);
        p += 3;
        word_start = false;
      } else {
        out.push_back(static_cast<char>(c));
        ++p;
        word_start = true;
      }
      continue;
    }
    if (c == '\\') {
      out.push_back('\\');
      // The escape is copied first and then lowered in the copy. It is given the word position and
      // the byte after it, so that a lone Cyrillic N locant keeps its capital.
      if (IsEscapeShape(p)) {
        out.append(reinterpret_cast<const char*>(p) + 1, 5);
        LowerEscapeInPlace(out.data() + out.size() - 6, word_start, p[6]);
        p += 6;
      } else {
        ++p;
      }
      word_start = false;
      continue;
    }
    // Any other byte, such as a space or punctuation, starts a new word.
    out.push_back(static_cast<char>(c));
    ++p;
    word_start = true;
  }
  return out;
}

std::string UninvertCASName(const char* name) {
  const std::string_view text(name);
  // An empty result marks a name with no ';' and no ", ".
  if (text.find(';') == std::string_view::npos && text.find(", ") == std::string_view::npos) return {};
  std::string out;
  std::size_t start = 0;
  bool first_part = true;
  while (true) {
    const std::size_t semicolon = text.find(';', start);
    // Each part between semicolons is handled on its own, and the parts are joined again with ";
    // ". Spaces after a ';' are dropped.
    const std::string_view part = text.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start);
    if (!first_part) out += "; ";
    first_part = false;
    std::size_t comma = part.find(", ");
    if (comma == std::string_view::npos) {
      out += part;
    } else {
      // The text before the first ", " is the parent. Each later segment that ends in '-' is a
      // prefix set before the parent, in order; any other segment follows the parent after a
      // space. Example: "Ethanol, 2-chloro-, acetate" gives "2-chloro-Ethanol acetate".
      const std::string_view parent = part.substr(0, comma);
      std::string prefixes;
      std::string tail;
      std::size_t pos = comma;
      while (pos != std::string_view::npos) {
        pos += 2;
        while (pos < part.size() && part[pos] == ' ') ++pos;
        comma = part.find(", ", pos);
        const std::string_view segment = part.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        if (!segment.empty() && segment.back() == '-') {
          prefixes += segment;
        } else {
          tail += ' ';
          tail += segment;
        }
        pos = comma;
      }
      out += prefixes;
      out += parent;
      out += tail;
    }
    if (semicolon == std::string_view::npos) break;
    start = semicolon + 1;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return out;
}

}  // namespace ZQIUPAC
