#include "iupac/translate/name_tokens.h"

#include "iupac/stereodescriptor_list.h"

namespace ZQIUPAC {

namespace {

bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(unsigned char c) { return IsLower(c) || IsUpper(c); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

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
