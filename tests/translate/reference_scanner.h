#pragma once
// A plain scan over a translator's compiled rows, kept as simple as possible
// so that the generated translators can be compared with it: at each byte it
// looks at every row, in whatever order the table keeps them, and takes the
// longest English text that matches and whose condition on the next byte
// holds. Pieces that are not words (UntranslatedLength) are copied unless
// that row takes the whole piece and more, as in the engine. Used by the tests, the fuzz target and the benchmark.

#include <cstddef>
#include <cstring>
#include <string>

#include "iupac/translate/name_tokens.h"
#include "iupac/translate/translator.h"

namespace vk_test_support {

// Whether the row's English text stands at p and its condition holds for the
// byte after it. The text holds no NUL, so the comparison stops at the end of
// the name.
inline bool ReferenceRuleApplies(const ZQIUPAC::TranslatorRule& rule, const unsigned char* p) {
  for (std::size_t i = 0; i < rule.english_length; ++i) {
    if (p[i] != static_cast<unsigned char>(rule.english[i])) return false;
  }
  const unsigned char next = p[rule.english_length];
  bool listed = false;
  for (std::size_t i = 0; i < rule.then_length; ++i) {
    if (static_cast<unsigned char>(rule.then_bytes[i]) == next) listed = true;
  }
  switch (rule.then) {
    case ZQIUPAC::TranslatorThen::kAny: return true;
    case ZQIUPAC::TranslatorThen::kOneOf: return listed;
    case ZQIUPAC::TranslatorThen::kNoneOf: return !listed;
  }
  return false;
}

inline std::string ReferenceTranslate(const ZQIUPAC::TranslatorRule* rules, std::size_t count, const char* name) {
  std::string finished;  // the completed components with their "; "
  std::string current;   // the component the rules write to
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  while (*p != 0) {
    if (*p == ';') {
      finished += current;
      finished += "; ";
      current.clear();
      ++p;
      if (*p == ' ') ++p;
      continue;
    }
    const ZQIUPAC::TranslatorRule* best = nullptr;
    for (std::size_t r = 0; r < count; ++r) {
      if (ReferenceRuleApplies(rules[r], p) && (best == nullptr || rules[r].english_length > best->english_length)) {
        best = &rules[r];
      }
    }
    const std::size_t keep = ZQIUPAC::UntranslatedLength(name, reinterpret_cast<const char*>(p));
    if (keep != 0 && (best == nullptr || best->english_length <= keep)) {
      current.append(reinterpret_cast<const char*>(p), keep);
      p += keep;
      continue;
    }
    if (best == nullptr) {
      current.push_back(static_cast<char>(*p++));
      continue;
    }
    const std::string output(best->output, best->output_length);
    if (best->front) {
      current.insert(0, output);
    } else {
      current += output;
    }
    p += best->english_length;
  }
  return finished + current;
}

inline std::string ReferenceTranslate(const ZQIUPAC::TranslatorTableEntry& table, const char* name) {
  return ReferenceTranslate(table.rules, table.rule_count, name);
}

// The component split: for a name a;b where a holds no ";", the translation
// is T(a) + "; " + T(b'), b' being b without one leading blank. Returns true
// when the name has no ";" or the split holds.
template <typename Translate>
bool ComponentSplitHolds(const Translate& translate, const std::string& name) {
  const std::size_t semicolon = name.find(';');
  if (semicolon == std::string::npos) return true;
  const std::string a = name.substr(0, semicolon);
  std::string b = name.substr(semicolon + 1);
  if (!b.empty() && b[0] == ' ') b.erase(0, 1);
  return translate(name.c_str()) == translate(a.c_str()) + "; " + translate(b.c_str());
}

}  // namespace vk_test_support
