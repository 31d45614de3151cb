#include "iupac/translate/translator.h"

#include <cstring>

#include "iupac/translate/name_tokens.h"

namespace ZQIUPAC {

namespace {

// The longest rule of the table that matches at p and whose condition holds
// for the byte after its English text, or null. Rules with the same first
// byte are kept longest first, and two rules of one length never both apply,
// so the first that applies is the one to take.
const TranslatorRule* Match(const TranslatorTable& table, const unsigned char* p) {
  const TranslatorRule* rule = table.rules + table.first[*p];
  const TranslatorRule* const end = table.rules + table.first[*p + 1];
  for (; rule != end; ++rule) {
    // The English text holds no NUL, so the comparison stops at the end of
    // the name before reading past it.
    std::size_t i = 1;
    while (i < rule->english_length && p[i] == static_cast<unsigned char>(rule->english[i])) ++i;
    if (i < rule->english_length) continue;
    if (rule->then != TranslatorThen::kAny) {
      const bool listed = std::memchr(rule->then_bytes, p[i], rule->then_length) != nullptr;
      if (listed != (rule->then == TranslatorThen::kOneOf)) continue;
    }
    return rule;
  }
  return nullptr;
}

}  // namespace

std::string ApplyTranslator(const TranslatorTable& table, const char* name) {
  std::string result;
  result.reserve(std::strlen(name) + 16);
  // Start of the current component in the result: everything before it is
  // finished and front rules never reach into it.
  std::size_t component = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  while (*p) {
    if (*p == ';') {
      result += "; ";
      component = result.size();
      ++p;
      if (*p == ' ') ++p;  // only the one blank that "; " stands for
      continue;
    }
    // Stereodescriptors, locant letters, "$" codes and escapes are no words:
    // they are copied unless a rule takes the whole piece and more (a word
    // of the vocabulary such as "o-tolyl").
    const TranslatorRule* rule = Match(table, p);
    const std::size_t keep = UntranslatedLength(name, reinterpret_cast<const char*>(p));
    if (keep != 0 && (rule == nullptr || rule->english_length <= keep)) {
      result.append(reinterpret_cast<const char*>(p), keep);
      p += keep;
      continue;
    }
    if (rule != nullptr) {
      if (rule->front) {
        result.insert(component, rule->output, rule->output_length);
      } else {
        result.append(rule->output, rule->output_length);
      }
      p += rule->english_length;
      continue;
    }
    result.push_back(static_cast<char>(*p++));
  }
  return result;
}

}  // namespace ZQIUPAC
