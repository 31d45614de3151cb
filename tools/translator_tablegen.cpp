// Compiles the rule tables of the name translators into C++.
//
//   translator_tablegen <output.inc> <language.md>...
//
// Each data file is Markdown that a reader can check against the language's
// word list. The generator reads these lines and ignores every other one:
//
//   translator <FunctionName>      the translator the file defines (required)
//   rules <n>                      optional: the number of rows of both tables
//   front rules <n>                optional: the number of front rules
//   ## Rules                       the rows below append their output
//   ## Front rules                 the rows below put their output in front of
//                                  the current component
//   | English | Then | Output |     a rule (the header row and the |---| row
//                                  are skipped)
//   any other heading              ends the rule tables: rows after it are
//                                  refused until "## Rules" or "## Front rules"
//
// In every cell "␣" is one blank, a Latin-1 letter written in UTF-8 becomes
// its single Latin-1 byte, and "\u" escapes stay as their six characters;
// blanks around a cell's text are not part of it, so an empty cell may hold
// one or several blanks. Then is empty (no condition), "end" (the next byte
// is NUL or ";"), a single byte, or "not" followed by a list such as
// "not end, ␣ or u". Two rules may share an English text only when their
// conditions exclude each other; the generator refuses anything else, so a
// transcription slip stops the build instead of changing names.
//
// Within each table the rows stand in byte order of their English texts, so
// that a reader can find a row and see that none is missing; the generator
// refuses a row out of that order.
//
// For each file the output holds the rules sorted by first byte, longest
// English text first, an index of the first rule of every byte, and the
// translator function over the shared engine (iupac/translate/translator.h).
// After the last file comes kGeneratedTranslators, the list of every
// translator of the output with its compiled rules, for checks over all
// tables.

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "table_text.h"

namespace {

struct Rule {
  std::string english;
  std::string output;
  int then_kind = 0;  // 0 any, 1 one of, 2 none of
  std::string then_bytes;
  bool front = false;
  int line = 0;
};

struct Language {
  std::string path;
  std::string function;
  std::vector<Rule> rules;
  long expected_rules = -1;
  long expected_front = -1;
};

using table_text::Fail;
using table_text::Trim;

// A cell's text as bytes: "␣" is a blank, UTF-8 letters of U+0080..U+00FF
// are single Latin-1 bytes; any other character outside ASCII is refused.
std::string CellBytes(const std::string& cell, const std::string& path, int line) {
  static const std::string kBlank = "\xE2\x90\xA3";
  std::string out;
  for (std::size_t i = 0; i < cell.size();) {
    const auto c = static_cast<unsigned char>(cell[i]);
    if (cell.compare(i, kBlank.size(), kBlank) == 0) {
      out.push_back(' ');
      i += kBlank.size();
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < cell.size() &&
               (static_cast<unsigned char>(cell[i + 1]) & 0xC0) == 0x80) {
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(cell[i + 1]) & 0x3F)));
      i += 2;
    } else {
      Fail(path, line, "character outside Latin-1 in \"" + cell + "\" (write it as a \\u escape)");
    }
  }
  return out;
}

// One item of a Then condition: "end" (NUL and ';') or a single byte.
std::string ThenItem(const std::string& item, const std::string& path, int line) {
  if (item == "end") return std::string("\0;", 2);
  std::string bytes = CellBytes(item, path, line);
  if (bytes.size() != 1) Fail(path, line, "Then item \"" + item + "\" is neither end nor a single byte");
  return bytes;
}

void ParseThen(const std::string& cell, Rule& rule, const std::string& path, int line) {
  if (cell.empty()) return;
  if (cell.rfind("not ", 0) == 0) {
    std::string list = cell.substr(4);
    const std::size_t last_or = list.rfind(" or ");
    if (last_or != std::string::npos) list.replace(last_or, 4, ", ");
    rule.then_kind = 2;
    std::size_t pos = 0;
    while (true) {
      const std::size_t comma = list.find(", ", pos);
      rule.then_bytes += ThenItem(list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos), path, line);
      if (comma == std::string::npos) break;
      pos = comma + 2;
    }
    return;
  }
  rule.then_kind = 1;
  rule.then_bytes = ThenItem(cell, path, line);
}

std::bitset<256> Allowed(const Rule& rule) {
  std::bitset<256> set;
  for (char c : rule.then_bytes) set.set(static_cast<unsigned char>(c));
  if (rule.then_kind == 0) set.set();
  if (rule.then_kind == 2) set.flip();
  return set;
}

bool IsIdentifier(const std::string& text) {
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

Language ReadLanguage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot open");
  Language language;
  language.path = path;
  int section = 0;  // 0 none yet, 1 rules, 2 front rules
  std::string last_english[3];  // English text of the last row of each table
  int last_line[3] = {0, 0, 0};
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::string text = Trim(raw);
    if (text.rfind("translator ", 0) == 0) {
      language.function = Trim(text.substr(11));
      if (!IsIdentifier(language.function)) Fail(path, line, "bad translator name");
    } else if (text.rfind("front rules ", 0) == 0) {
      language.expected_front = std::strtol(text.c_str() + 12, nullptr, 10);
    } else if (text.rfind("rules ", 0) == 0) {
      language.expected_rules = std::strtol(text.c_str() + 6, nullptr, 10);
    } else if (text == "## Rules") {
      section = 1;
    } else if (text == "## Front rules") {
      section = 2;
    } else if (text.rfind("#", 0) == 0) {
      section = 0;  // any other heading ends the rule tables
    } else if (!text.empty() && text[0] == '|') {
      const std::vector<std::string> cells = table_text::RowCells(text, path, line);
      if (cells.size() != 3) Fail(path, line, "a rule row has three cells: English, Then, Output");
      if (cells[0] == "English" && cells[1] == "Then" && cells[2] == "Output") continue;
      if (table_text::IsRuleRow(cells)) continue;
      if (section == 0) Fail(path, line, "rule row outside \"## Rules\" and \"## Front rules\"");
      Rule rule;
      rule.line = line;
      rule.front = section == 2;
      rule.english = CellBytes(cells[0], path, line);
      rule.output = CellBytes(cells[2], path, line);
      ParseThen(cells[1], rule, path, line);
      if (rule.english.empty() || rule.english.size() > 22) Fail(path, line, "English text must have 1 to 22 bytes");
      for (char c : rule.english) {
        if (c < 0x20 || c > 0x7E || c == ';') Fail(path, line, "English text must be printable ASCII without ';'");
      }
      if (rule.output.empty() || rule.output.size() > 255) Fail(path, line, "output must have 1 to 255 bytes");
      if (rule.output.find('\0') != std::string::npos) Fail(path, line, "NUL in output");
      // std::string compares as unsigned bytes, which is the byte order.
      if (last_line[section] != 0 && rule.english < last_english[section]) {
        Fail(path, line, "\"" + cells[0] + "\" is out of byte order (after \"" + last_english[section] +
                             "\", line " + std::to_string(last_line[section]) + ")");
      }
      language.rules.push_back(rule);
      last_english[section] = rule.english;
      last_line[section] = line;
    }
  }
  if (language.function.empty()) Fail(path, line, "no \"translator <name>\" line");
  const long fronts = std::count_if(language.rules.begin(), language.rules.end(), [](const Rule& r) { return r.front; });
  if (language.expected_rules >= 0 && language.expected_rules != static_cast<long>(language.rules.size())) {
    Fail(path, line, "expected " + std::to_string(language.expected_rules) + " rules, found " +
                         std::to_string(language.rules.size()));
  }
  if (language.expected_front >= 0 && language.expected_front != fronts) {
    Fail(path, line, "expected " + std::to_string(language.expected_front) + " front rules, found " +
                         std::to_string(fronts));
  }
  // Rules that share an English text must never both apply.
  std::map<std::string, std::vector<const Rule*>> by_text;
  for (const Rule& rule : language.rules) by_text[rule.english].push_back(&rule);
  for (const auto& [english, rules] : by_text) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
      for (std::size_t j = i + 1; j < rules.size(); ++j) {
        if ((Allowed(*rules[i]) & Allowed(*rules[j])).any()) {
          Fail(path, rules[j]->line, "rules for \"" + english + "\" can both apply (line " +
                                         std::to_string(rules[i]->line) + ")");
        }
      }
    }
  }
  std::sort(language.rules.begin(), language.rules.end(), [](const Rule& a, const Rule& b) {
    if (a.english[0] != b.english[0]) return static_cast<unsigned char>(a.english[0]) < static_cast<unsigned char>(b.english[0]);
    if (a.english.size() != b.english.size()) return a.english.size() > b.english.size();
    return a.english < b.english;
  });
  return language;
}

// A C++ string literal of the bytes: printable ASCII as it stands, every other
// byte as a hexadecimal escape, split where a following hex digit would
// otherwise extend the escape.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  bool after_hex = false;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
      after_hex = true;
      continue;
    }
    if (after_hex && std::isxdigit(c)) out += "\" \"";
    after_hex = false;
    if (c == '"' || c == '\\') out.push_back('\\');
    if (c == '?') {
      out += "\\?";  // keeps trigraph-like sequences inert
      continue;
    }
    out.push_back(static_cast<char>(c));
  }
  out += "\"";
  return out;
}

void WriteLanguage(std::ostream& out, const Language& language) {
  const std::string& f = language.function;
  out << "// " << f << ": " << language.rules.size() << " rules from " << language.path << "\n";
  out << "std::string " << f << "(const char* name);\n\n";
  out << "namespace {\n\n";
  out << "const TranslatorRule k" << f << "Rules[] = {\n";
  for (const Rule& rule : language.rules) {
    static const char* const kThen[] = {"TranslatorThen::kAny", "TranslatorThen::kOneOf", "TranslatorThen::kNoneOf"};
    out << "    {" << Literal(rule.english) << ", " << Literal(rule.output) << ", " << Literal(rule.then_bytes) << ", "
        << rule.english.size() << ", " << rule.output.size() << ", " << rule.then_bytes.size() << ", "
        << kThen[rule.then_kind] << ", " << (rule.front ? "true" : "false") << "},\n";
  }
  out << "};\n\n";
  out << "const std::uint16_t k" << f << "First[257] = {";
  std::size_t index = 0;
  for (int byte = 0; byte <= 256; ++byte) {
    while (index < language.rules.size() && static_cast<unsigned char>(language.rules[index].english[0]) < byte) ++index;
    out << (byte % 16 == 0 ? "\n    " : " ") << index << ",";
  }
  out << "\n};\n\n";
  out << "}  // namespace\n\n";
  out << "std::string " << f << "(const char* name) {\n";
  out << "  static constexpr TranslatorTable kTable{k" << f << "Rules, k" << f << "First};\n";
  out << "  return ApplyTranslator(kTable, name);\n";
  out << "}\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output.inc> <language.md>...\n", argv[0]);
    return 2;
  }
  std::vector<Language> languages;
  for (int i = 2; i < argc; ++i) languages.push_back(ReadLanguage(argv[i]));
  std::ostringstream out;
  out << "// Generated by translator_tablegen from the translator data files; do not edit.\n\n";
  out << "namespace ZQIUPAC {\n\n";
  for (const Language& language : languages) WriteLanguage(out, language);
  out << "namespace {\n\n";
  out << "// Every translator above with its compiled rules.\n";
  out << "[[maybe_unused]] const TranslatorTableEntry kGeneratedTranslators[] = {\n";
  for (const Language& language : languages) {
    const std::string& f = language.function;
    out << "    {\"" << f << "\", k" << f << "Rules, " << language.rules.size() << ", " << f << "},\n";
  }
  out << "};\n\n";
  out << "}  // namespace\n\n";
  out << "}  // namespace ZQIUPAC\n";
  const std::string text = out.str();
  std::ofstream file(argv[1], std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
