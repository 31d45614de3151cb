#pragma once
// The word table of the name lexer as data: every written form with its code,
// and the principal form of every code. The lexer itself reads a trie made
// from the same file; this list is for checks and for tools that need the
// vocabulary (seeds, benchmarks).

#include <cstddef>
#include <span>

#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

struct TokenForm {
  const char* text;        // the bytes of the form, zero-terminated
  std::size_t length;
  TokenCode code;
  bool principal;          // the first form of its code
  bool context_rule;       // read only where a context rule allows it
};

// All written forms, in code order, each code's principal form first.
std::span<const TokenForm> TokenForms();

// The principal written form of a code, or its bracketed name ("<end>",
// "<none>" for a code that is never produced); null outside 0-2633.
const char* TokenPrincipal(int code);

}  // namespace ZQIUPAC
