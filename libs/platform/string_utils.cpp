/*
 * Converts between text and integers, floating-point values and booleans, and provides case
 * conversion, blank trimming, splitting, joining and a two-wildcard matcher. Every integer parse
 * goes through ParseInteger, which returns an unsigned magnitude and a sign checked against a
 * per-call limit. The 32-bit wrappers turn that into a signed or unsigned value, and the narrower
 * parses call those wrappers and then check their own range. Every integer formatter goes through
 * FormatInteger. The split and join helpers are templates used for both vectors and lists of
 * strings.
 */
#include "platform/string_utils.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/warning_hook.h"

namespace ZQPlatform {

namespace {

// Indexed by digit value. FormatInteger only reaches the first base entries, so output letters are
// always lower case.
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

bool ValidBase(int base) { return base >= 2 && base <= 36; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Value of a digit character in any base up to 36, or -1.
int DigitValue(char c) {
  // Case-insensitive. Callers test ZQIsDigitInBase first, so the value they get here is always
  // below the base.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// The shared integer scan: blanks, optional sign, digits, blanks. The
// magnitude may not exceed positiveLimit, or negativeLimit after a '-'
// (a '-' is refused when allowMinus is false).
bool ParseInteger(const std::string& text, int base, bool allowMinus, uint64_t positiveLimit,
                  uint64_t negativeLimit, uint64_t& magnitude, bool& negative) {
  magnitude = 0;
  negative = false;
  // An invalid base fails with magnitude 0 and negative false, the same outputs as any other
  // failure.
  if (!ValidBase(base)) return false;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  // When allowMinus is false a '-' is not consumed, so the digit test below fails; for example
  // ZQStringToULong of "-5" is false.
  if (i < n && text[i] == '-' && allowMinus) {
    negative = true;
    ++i;
  } else if (i < n && text[i] == '+') {
    ++i;
  }
  // At least one digit is required, so "", "   " and " +" all fail.
  if (i == n || !ZQIsDigitInBase(text[i], base)) return false;
  // The negative limit may be one larger than the positive one, which lets "-2147483648" parse
  // while "2147483648" does not.
  const uint64_t limit = negative ? negativeLimit : positiveLimit;
  uint64_t value = 0;
  for (; i < n && ZQIsDigitInBase(text[i], base); ++i) {
    // The limits are below 2^33 and the base at most 36, so this cannot
    // overflow 64 bits before the comparison.
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(text[i]));
    // Example: for "2147483648" in base 10 with limit 2147483647, the value passes the limit at
    // the tenth digit and the parse fails.
    if (value > limit) return false;
  }
  // Only blanks may follow the digits, so "12 3" fails at the '3'.
  for (; i < n; ++i)
    if (!IsBlank(text[i])) return false;
  magnitude = value;
  return true;
}

// Writes the digits of the magnitude, most significant first, behind a '-'
// when negative; the digits are produced into a local buffer from its end
// and assigned once.
bool FormatInteger(uint64_t magnitude, bool negative, std::string& out, int base) {
  if (!ValidBase(base)) {
    out.clear();
    return false;
  }
  // 64 binary digits of the largest uint64_t plus a '-' fit in 72 bytes.
  char buffer[72];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  const uint64_t b = static_cast<uint64_t>(base);
  // The do-while emits one digit even for zero, giving "0". Example: 255 in base 16 gives 'f',
  // then 15 gives 'f', so the result is "ff".
  do {
    *--p = kDigits[magnitude % b];
    magnitude /= b;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  out.assign(p, end);
  return true;
}

template <class Container>
void SplitInto(Container& out, const std::string& text, const std::string& delimiters) {
  // Runs of delimiters are skipped, so "a,,b" with "," gives "a" and "b". Empty text gives no
  // tokens. Empty delimiters make the whole text one token.
  out.clear();
  size_t pos = 0;
  for (;;) {
    size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string::npos) return;
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      return;
    }
    out.push_back(text.substr(start, end - start));
    pos = end;
  }
}

template <class Container>
bool SplitQuotedInto(Container& out, const std::string& text, const std::string& delimiters,
                     const std::string& quotes) {
  out.clear();
  // Checked before the delimiters, so an empty text succeeds with no tokens even when the
  // delimiters are empty.
  if (text.empty()) return true;
  if (delimiters.empty()) return false;
  size_t pos = 0;
  for (;;) {
    size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string::npos) return true;
    size_t end;
    const char c = text[start];
    // A quote character that is the last byte of the text is treated as an ordinary token start.
    if (quotes.find(c) != std::string::npos && start + 1 < text.size()) {
      // Only the same character closes the quote, so a ' inside "..." does not end the token.
      // After the close the token runs on to the next delimiter, so "b c"x stays one token.
      size_t close = text.find(c, start + 1);
      if (close == std::string::npos) {
        out.push_back(text.substr(start));
        return true;
      }
      end = text.find_first_of(delimiters, close + 1);
    } else {
      end = text.find_first_of(delimiters, start);
    }
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      return true;
    }
    out.push_back(text.substr(start, end - start));
    pos = end;
  }
}

template <class Container>
std::string JoinFrom(const Container& items, const std::string& separator) {
  size_t total = 0;
  // Reserves exactly the final length: each element plus one separator.
  for (const std::string& s : items) total += s.size() + separator.size();
  std::string result;
  result.reserve(total);
  // Example: {"a","b"} joined with "," gives "a,b,". An empty container gives "".
  for (const std::string& s : items) {
    result += s;
    result += separator;
  }
  return result;
}

}  // namespace

bool ZQIsDigitInBase(char c, int base) {
  if (!ValidBase(base)) return false;
  const unsigned char u = static_cast<unsigned char>(c);
  // Rejecting bytes above 127 first keeps a signed char's negative values out of the range tests
  // below.
  if (u > 127) return false;
  // For bases up to 10 letters are never digits, and in base 8 '8' and '9' are refused.
  if (base <= 10) return c >= '0' && c < '0' + base;
  if (c >= '0' && c <= '9') return true;
  // Example: base 16 accepts 'a' up to 'f' (six letters, 'a' + 6 excluded).
  if (c >= 'a' && c < 'a' + base - 10) return true;
  return c >= 'A' && c < 'A' + base - 10;
}

bool ZQStringToLong(const std::string& text, int64_t& out, int base) {
  out = 0;
  uint64_t magnitude;
  bool negative;
  // The negation happens in int64_t, so the magnitude 2147483648 yields -2147483648 without
  // overflow.
  if (!ParseInteger(text, base, true, 2147483647u, 2147483648u, magnitude, negative)) return false;
  out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

bool ZQStringToULong(const std::string& text, uint64_t& out, int base) {
  out = 0;
  uint64_t magnitude;
  bool negative;
  // Passing false for allowMinus refuses any leading '-'.
  if (!ParseInteger(text, base, false, 4294967295u, 4294967295u, magnitude, negative)) return false;
  out = magnitude;
  return true;
}

bool ZQStringToInt(const std::string& text, int32_t& out, int base) {
  int64_t value;
  // On failure ZQStringToLong leaves value at 0, so out becomes 0. On success the Long limits
  // match int32_t, so the cast keeps the value.
  const bool ok = ZQStringToLong(text, value, base);
  out = static_cast<int32_t>(value);
  return ok;
}

bool ZQStringToUInt(const std::string& text, uint32_t& out, int base) {
  uint64_t value;
  const bool ok = ZQStringToULong(text, value, base);
  out = static_cast<uint32_t>(value);
  return ok;
}

bool ZQStringToShort(const std::string& text, int16_t& out, int base) {
  int64_t value;
  out = 0;
  // Example: "40000" parses as a Long but exceeds 32767, so the parse fails and out stays 0.
  if (!ZQStringToLong(text, value, base) || value < -32768 || value > 32767) return false;
  out = static_cast<int16_t>(value);
  return true;
}

bool ZQStringToUShort(const std::string& text, uint16_t& out, int base) {
  uint64_t value;
  out = 0;
  if (!ZQStringToULong(text, value, base) || value > 65535) return false;
  out = static_cast<uint16_t>(value);
  return true;
}

bool ZQStringToDouble(const std::string& text, double& out) {
  out = 0.0;
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* stop = nullptr;
  // strtod also skips leading whitespace and accepts forms such as "inf", "nan" and hexadecimal.
  // When nothing converts, stop equals begin and the loop below requires the whole text to be
  // blanks.
  const double value = strtod(begin, &stop);
  // strtod stops at an embedded null byte; the check below then sees that
  // byte, which is not a blank, and refuses the text.
  for (size_t i = static_cast<size_t>(stop - begin); i < text.size(); ++i)
    if (!IsBlank(text[i])) return false;
  out = value;
  return true;
}

bool ZQStringToFloat(const std::string& text, float& out) {
  double value;
  // On failure value is 0.0, so out becomes 0.0f.
  const bool ok = ZQStringToDouble(text, value);
  out = static_cast<float>(value);
  return ok;
}

bool ZQStringToBool(const std::string& text, bool& out) {
  if (text.empty()) return false;
  // "0" and "1" must match exactly. No blank trimming happens anywhere here, so " yes" fails and
  // out is left unchanged.
  if (text == "0") {
    out = false;
    return true;
  }
  if (text == "1") {
    out = true;
    return true;
  }
  static const struct {
    const char* word;
    bool value;
  } kWords[] = {{"yes", true}, {"no", false}, {"true", true}, {"false", false}, {"on", true},
                {"off", false}, {"y", true},   {"n", false},  {"t", true},     {"f", false}};
  // ZQToLower folds only ASCII letters, so "YES" and "Off" match.
  const std::string lower = ZQToLower(text);
  for (const auto& entry : kWords) {
    if (lower == entry.word) {
      out = entry.value;
      return true;
    }
  }
  return false;
}

bool ZQInt64ToString(int64_t value, std::string& out, int base) {
  // The magnitude of the most negative value is 2^63, taken as unsigned.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return FormatInteger(magnitude, value < 0, out, base);
}

bool ZQUInt64ToString(uint64_t value, std::string& out, int base) { return FormatInteger(value, false, out, base); }

std::string ZQIntToString(int value, int base) {
  std::string out;
  // The result is ignored, so an invalid base yields an empty string.
  ZQInt64ToString(value, out, base);
  return out;
}

bool ZQDoubleToString(double value, std::string& out, char conversion, int precision) {
  if (precision > 99) precision = 99;
  // A negative precision given through '*' counts as no precision at all.
  // The longest result, "%.99f" of the largest double, is about 410 bytes.
  char buffer[512];
  int n;
  switch (conversion) {
    case 'e': n = snprintf(buffer, sizeof buffer, "%.*e", precision, value); break;
    case 'E': n = snprintf(buffer, sizeof buffer, "%.*E", precision, value); break;
    case 'f': n = snprintf(buffer, sizeof buffer, "%.*f", precision, value); break;
    case 'F': n = snprintf(buffer, sizeof buffer, "%.*F", precision, value); break;
    case 'g': n = snprintf(buffer, sizeof buffer, "%.*g", precision, value); break;
    case 'G': n = snprintf(buffer, sizeof buffer, "%.*G", precision, value); break;
    case 'a': n = snprintf(buffer, sizeof buffer, "%.*a", precision, value); break;
    case 'A': n = snprintf(buffer, sizeof buffer, "%.*A", precision, value); break;
    default:
      out.clear();
      return false;
  }
  if (n < 0) {
    out.clear();
    return false;
  }
  // snprintf returns the length it would have written. When that is 512 or more, only the 511
  // bytes actually stored are kept.
  out.assign(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
  return true;
}

std::string ZQBoolToString(bool value) { return value ? "true" : "false"; }

std::string ZQToLower(const std::string& text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string ZQToUpper(const std::string& text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string ZQTrim(const std::string& text) {
  // Trims spaces and tabs only. Text made only of blanks gives an empty string.
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::string ZQCollapseBlanks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  // The blank is deferred until a non-blank follows, so a leading run becomes one blank and a
  // trailing run vanishes: " a  b " gives " a b".
  bool pending = false;
  for (char c : text) {
    if (IsBlank(c)) {
      pending = true;
      continue;
    }
    if (pending) result += ' ';
    pending = false;
    result += c;
  }
  return result;
}

std::string ZQTrimCString(const char* text) {
  std::string result = ZQTrimLeftCString(text);
  // The right-hand trim drops spaces only. Example: "\t a \t" becomes "a \t", because the tab is
  // the last non-space.
  size_t end = result.find_last_not_of(' ');
  result.resize(end == std::string::npos ? 0 : end + 1);
  return result;
}

std::string ZQTrimLeftCString(const char* text) {
  if (!text) return std::string();
  while (*text && isspace(static_cast<unsigned char>(*text))) ++text;
  return std::string(text);
}

bool ZQSplitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters) {
  SplitInto(out, text, delimiters);
  return true;
}

bool ZQSplitStringList(std::list<std::string>& out, const std::string& text, const std::string& delimiters) {
  SplitInto(out, text, delimiters);
  return true;
}

bool ZQSplitStringQuoted(std::vector<std::string>& out, const std::string& text, const std::string& delimiters,
                         const std::string& quotes) {
  return SplitQuotedInto(out, text, delimiters, quotes);
}

bool ZQSplitStringQuotedList(std::list<std::string>& out, const std::string& text, const std::string& delimiters,
                             const std::string& quotes) {
  return SplitQuotedInto(out, text, delimiters, quotes);
}

std::string ZQJoinStrings(const std::vector<std::string>& items, const std::string& separator) {
  return JoinFrom(items, separator);
}

std::string ZQJoinStringList(const std::list<std::string>& items, const std::string& separator) {
  return JoinFrom(items, separator);
}

bool ZQStringMatch(const std::string& text, const std::string& pattern) {
  // Equality first: a pattern without '*' matches only identical text, and an empty pattern
  // matches only an empty text.
  if (text == pattern) return true;
  if (pattern.empty()) return false;
  const size_t first = pattern.find('*');
  if (first == std::string::npos) return false;
  const size_t last = pattern.rfind('*');

  const std::string prefix = pattern.substr(0, first);
  // When the text is shorter than the prefix, the comparison covers the shorter part and fails.
  if (first > 0 && text.compare(0, prefix.size(), prefix) != 0) return false;

  std::string suffix;
  if (last + 1 != pattern.size()) {
    suffix = pattern.substr(last + 1);
    // The last occurrence of the suffix must end exactly at the end of the text.
    const size_t at = text.rfind(suffix);
    if (at == std::string::npos || at + suffix.size() != text.size()) return false;
  }

  // With one '*' the prefix and suffix tests above are all that is needed.
  if (first == last) return true;
  size_t stars = 0;
  for (char c : pattern)
    if (c == '*') ++stars;
  if (stars > 2) {
    ZQPlatformWarning("ZQStringMatch doesn't support more than two wildcards, *'s, in a pattern");
    return false;
  }
  // Adjacent stars, "a**b", leave an empty middle and behave like one '*'.
  if (last == first + 1) return true;
  // The middle is at least one character, so the text needs room beyond the prefix and suffix.
  if (text.size() <= prefix.size() + suffix.size()) return false;
  const std::string middle = pattern.substr(first + 1, last - first - 1);
  const size_t span = text.size() - prefix.size() - suffix.size();
  // Example: pattern "a*x*z" against "abxcz" gives prefix "a", suffix "z" and span "bxc", which
  // contains "x", so it matches.
  return text.substr(prefix.size(), span).find(middle) != std::string::npos;
}

}  // namespace ZQPlatform
