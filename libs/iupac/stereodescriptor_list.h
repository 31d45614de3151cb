#pragma once
// Parenthesised stereodescriptor lists as names cite them: "(R)", "(2E)",
// "(1r,4r)", "(3aR,7aS)", "(N'Z)". The alphanumerical order of prefix names
// passes over them whole, the translators copy them as they stand, and
// capitalisation never takes one of their letters.

#include <cstddef>

namespace ZQIUPAC {

// The length of the parenthesised stereodescriptor list that starts at p, or
// 0 when p does not start one. Each item of the list is a descriptor letter
// (R, S, E, Z, r, s, e or z) after an optional locant: an element symbol, a "$"
// code or o, m or p, then digits, primes and one locant letter, each
// optional ("(R)", "(2E)", "(1r,4r)", "(3aR,7aS)", "(N'Z)").
inline std::size_t StereodescriptorListLength(const char* p);

// The same for the list that starts at pos of text, any text read by
// text[i], which gives '\0' at and after its end.
template <class Text>
std::size_t StereodescriptorListLengthAt(Text& text, std::size_t pos);

}  // namespace ZQIUPAC

// ---- implementation of the template ----

namespace ZQIUPAC {

namespace stereodescriptor_list_detail {

inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsDescriptorLetter(char c) {
  return c == 'R' || c == 'S' || c == 'E' || c == 'Z' || c == 'r' || c == 's' || c == 'e' ||
         c == 'z';
}

// Whether the characters [p, end) of text are a locant as the naming core
// writes it in front of a descriptor: an optional kind (an element symbol, a
// "$" code, o, m or p), digits, primes and one letter, every part optional.
template <class Text>
bool IsDescriptorLocant(Text& text, std::size_t p, std::size_t end) {
  if (p < end && IsUpper(text[p])) {
    ++p;
    if (p < end && text[p] == 'e') ++p;  // Se, Te
  } else if (p + 1 < end && text[p] == '$' && (IsLower(text[p + 1]) || IsUpper(text[p + 1]))) {
    p += 2;
  } else if (p + 1 < end && (text[p] == 'o' || text[p] == 'm' || text[p] == 'p') &&
             IsDigit(text[p + 1])) {
    ++p;
  }
  while (p < end && IsDigit(text[p])) ++p;
  while (p < end && (text[p] == '\'' || text[p] == '"')) ++p;
  if (p < end && IsLower(text[p])) ++p;
  return p == end;
}

}  // namespace stereodescriptor_list_detail

template <class Text>
std::size_t StereodescriptorListLengthAt(Text& text, std::size_t pos) {
  if (text[pos] != '(') return 0;
  std::size_t item = pos + 1;
  for (;;) {
    // An item is at most a kind of two bytes, four digits, four primes, a
    // letter and the descriptor.
    std::size_t end = item;
    for (char c; (c = text[end]) != ',' && c != ')' && c != '\0' && end - item <= 12;) ++end;
    if (end == item || (text[end] != ',' && text[end] != ')')) return 0;
    if (!stereodescriptor_list_detail::IsDescriptorLetter(text[end - 1]) ||
        !stereodescriptor_list_detail::IsDescriptorLocant(text, item, end - 1))
      return 0;
    if (text[end] == ')') return end + 1 - pos;
    item = end + 1;
  }
}

inline std::size_t StereodescriptorListLength(const char* p) {
  // The name is read in place: its NUL ends every scan.
  struct Bytes {
    const char* text;
    char operator[](std::size_t i) const { return text[i]; }
  } bytes{p};
  return StereodescriptorListLengthAt(bytes, 0);
}

}  // namespace ZQIUPAC
