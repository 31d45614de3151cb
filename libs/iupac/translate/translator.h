#pragma once
// The engine shared by the translators of English names into other
// languages.
//
// A translator is a fixed table of byte-rewriting rules applied once from
// left to right, always taking the longest English text that matches at the
// current position and whose condition on the following byte holds. Bytes no
// rule takes are copied. Pieces of the name that are not words
// (name_tokens.h: stereodescriptors, locant letters, "$" codes, escapes) are
// copied whole unless a rule takes the whole piece and more. ";" separates components: it is
// written as "; " and one blank after it in the input is skipped. A front rule puts its output at
// the start of the current component instead of appending it. The tables are
// compiled from the data files in data/ by tools/translator_tablegen.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZQIUPAC {

// What the byte after a rule's English text must be.
enum class TranslatorThen : std::uint8_t {
  kAny,     // no condition
  kOneOf,   // one of the condition bytes
  kNoneOf,  // none of the condition bytes
};

struct TranslatorRule {
  const char* english;       // bytes matched and consumed (never NUL or ';')
  const char* output;        // bytes written
  const char* then_bytes;    // condition bytes; the end of a component is NUL and ';'
  std::uint8_t english_length;
  std::uint8_t output_length;
  std::uint8_t then_length;
  TranslatorThen then;
  bool front;                // output goes to the start of the component
};

// The rules of one language sorted by first byte, longest English text first
// within a first byte; first[b] .. first[b + 1] are the rules starting with b.
struct TranslatorTable {
  const TranslatorRule* rules;
  const std::uint16_t* first;  // 257 entries
};

// One compiled translator: its function's name, its rules in the order the
// table keeps them (by first byte, longest English text first), and the
// function.
struct TranslatorTableEntry {
  const char* function;
  const TranslatorRule* rules;
  std::size_t rule_count;
  std::string (*translate)(const char* name);
};

// The name rewritten by the table; an empty name gives an empty result.
std::string ApplyTranslator(const TranslatorTable& table, const char* name);

}  // namespace ZQIUPAC
