#include "iupac/translate/name_tokens.h"

namespace ZQIUPAC {

namespace {

bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(unsigned char c) { return IsLower(c) || IsUpper(c); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsDescriptorLetter(unsigned char c) {
  return c == 'R' || c == 'S' || c == 'E' || c == 'Z' || c == 'r' || c == 's';
}

// Whether the bytes [p, end) are a locant as the naming core writes it in
// front of a descriptor: an optional kind (an element symbol, a "$" code, o,
// m or p), digits, primes and one letter, every part optional.
bool IsDescriptorLocant(const unsigned char* p, const unsigned char* end) {
  if (p < end && IsUpper(*p)) {
    ++p;
    if (p < end && *p == 'e') ++p;  // Se, Te
  } else if (p + 1 < end && *p == '$' && IsLetter(p[1])) {
    p += 2;
  } else if (p < end && (*p == 'o' || *p == 'm' || *p == 'p') && p + 1 < end && IsDigit(p[1])) {
    ++p;
  }
  while (p < end && IsDigit(*p)) ++p;
  while (p < end && (*p == '\'' || *p == '"')) ++p;
  if (p < end && IsLower(*p)) ++p;
  return p == end;
}

// The length of the run of lower-case letters at p when it is a locant or
// fusion letter: one letter, or two to five letters each following the one
// before in the alphabet; 0 otherwise.
std::size_t LocantLetterRun(const unsigned char* p) {
  std::size_t n = 1;
  while (IsLower(p[n])) {
    if (p[n] != p[n - 1] + 1 || n == 5) return 0;
    ++n;
  }
  return n;
}

}  // namespace

std::size_t StereodescriptorListLength(const char* text) {
  const auto* start = reinterpret_cast<const unsigned char*>(text);
  if (*start != '(') return 0;
  const unsigned char* item = start + 1;
  for (;;) {
    // An item is at most a kind of two bytes, four digits, four primes, a
    // letter and the descriptor.
    const unsigned char* end = item;
    while (*end != ',' && *end != ')' && *end != '\0' && end - item <= 12) ++end;
    if (end == item || (*end != ',' && *end != ')')) return 0;
    if (!IsDescriptorLetter(end[-1]) || !IsDescriptorLocant(item, end - 1)) return 0;
    if (*end == ')') return static_cast<std::size_t>(end + 1 - start);
    item = end + 1;
  }
}

std::size_t UntranslatedLength(const char* name, const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char c = *p;
  if (c == '\\') {
    return p[1] == 'u' && IsHex(p[2]) && IsHex(p[3]) && IsHex(p[4]) && IsHex(p[5]) ? 6 : 0;
  }
  if (c == '$') return p[1] != '\0' && p[1] != ';' ? 2 : 0;
  if (c == '(') return StereodescriptorListLength(text);
  if (!IsLetter(c)) return 0;
  if (text != name && IsLetter(static_cast<unsigned char>(text[-1]))) return 0;
  if (IsLower(c)) return LocantLetterRun(p);
  return IsLower(p[1]) && !IsLetter(p[2]) ? 2 : 0;
}

}  // namespace ZQIUPAC
