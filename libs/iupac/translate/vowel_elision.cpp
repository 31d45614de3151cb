#include "iupac/translate/vowel_elision.h"

#include <cstring>

namespace ZQIUPAC {

namespace {

bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Whether the text at l begins with the word. The comparison stops at the
// first difference, so it never reads past the NUL that ends the text.
bool BeginsWith(const char* l, const char* word) {
  for (; *word != '\0'; ++l, ++word) {
    if (*l != *word) return false;
  }
  return true;
}

// "e?": whether the "e" is written before the text at l.
bool KeepE(const char* l) {
  switch (*l) {
    case 'e':
    case 'i':
    case 'y':
      return false;
    case 'a':
      return BeginsWith(l, "acet");
    case 'o':
      return BeginsWith(l, "oct");
    case 'u':
      return BeginsWith(l, "undec");
    case 'd':
      return !BeginsWith(l, "diyn");
    case 'p':
      return !BeginsWith(l, "pentayn");
    case 't':
      return !BeginsWith(l, "triyn") && !BeginsWith(l, "tetrayn");
    default:
      return true;
  }
}

// "a?": whether the "a" is written before the text at l.
bool KeepA(const char* l) {
  switch (*l) {
    case 'a':
    case 'e':
    case 'i':
    case 'y':
      return false;
    case 'o':
      return BeginsWith(l, "oct");
    case 'u':
      return BeginsWith(l, "undec");
    default:
      return true;
  }
}

// "an?": the letters written before the text at l. l[1] is read only when l
// holds a letter, so it is at most the terminating NUL.
const char* AnEnding(const char* l) {
  switch (*l) {
    case 'a':
    case 'e':
      return l[1] == 'n' ? "" : "an";
    case 'i':
      return "an";
    case 'o':
      if (BeginsWith(l, "oct")) return "ane";
      if (BeginsWith(l, "oxy")) return "";
      return "an";
    case 'y':
      return l[1] == 'n' || l[1] == 'l' ? "" : "an";
    case 'd':
      return BeginsWith(l, "dien") || BeginsWith(l, "diyn") ? "a" : "ane";
    case 't':
      return BeginsWith(l, "trien") || BeginsWith(l, "triyn") || BeginsWith(l, "tetraen") ||
                     BeginsWith(l, "tetrayn")
                 ? "a"
                 : "ane";
    case 'p':
      return BeginsWith(l, "pentaen") || BeginsWith(l, "pentayn") ? "a" : "ane";
    default:
      return "ane";
  }
}

}  // namespace

const char* SkipLocantPrefix(const char* p) {
  for (;;) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\0' || IsLower(c) || c == ' ' || c == '\'' || c == ')' || c == ';' || c == ']')
      return p;
    ++p;
    if (c >= '0' && c <= '9') {
      if (IsLower(static_cast<unsigned char>(*p)) || *p == ')') {
        ++p;
      } else if (p[0] == 'H' && p[1] == ')') {
        p += 2;
      }
    }
  }
}

std::string ResolveVowelElision(const char* text) {
  std::string out;
  out.reserve(std::strlen(text));
  const char* p = text;
  if (*p == ' ') ++p;
  while (*p != '\0') {
    const char c = *p;
    if (c == 'e' && p[1] == '?') {
      p += 2;
      if (KeepE(SkipLocantPrefix(p))) out.push_back('e');
    } else if (c == 'a' && p[1] == '?') {
      p += 2;
      if (KeepA(SkipLocantPrefix(p))) out.push_back('a');
    } else if (c == 'a' && p[1] == 'n' && p[2] == '?') {
      p += 3;
      out += AnEnding(SkipLocantPrefix(p));
    } else if (c == ';') {
      out += "; ";
      ++p;
      while (*p == ' ') ++p;
    } else if (c == ' ') {
      while (*p == ' ') ++p;
      if (*p != '\0' && *p != ';') out.push_back(' ');
    } else {
      out.push_back(c);
      ++p;
    }
  }
  return out;
}

}  // namespace ZQIUPAC
