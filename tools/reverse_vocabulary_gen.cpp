// Compiles the vocabularies of the reverse translators (names in other
// languages back into English) into byte tries.
//
//   reverse_vocabulary_gen <output.inc> <language.md>...
//
// Each data file is Markdown that a reader can check against the language's
// word list. The generator reads these lines and ignores every other one:
//
//   translator <FunctionName>    the translator the file defines (required)
//   vocabulary <ObjectName>      its compiled vocabulary (required)
//   entries <n>                  the number of entry rows (required)
//   keys <n>                     the number of distinct inputs (required)
//   characters outside Latin-1 are escapes
//                                such a character stands for its escape "\u"
//                                and four lower-case hexadecimal digits;
//                                without this line it is refused
//   byte groups                  "{...}" in an input is one byte of the set;
//                                without this line braces are literal
//   code point <c> <hex>         the character c has the code point hex and
//                                stands in at least one input (optional,
//                                any number), so that a character that looks
//                                right but is another one stops the build
//   ## Entries                   the rows below are entries
//   | Input | Condition | Output | Tail |
//                                an entry (the header row and the |---| row
//                                are skipped); any other heading ends the
//                                table, and rows after it are refused
//
// In every cell "␣" is one blank, a Latin-1 letter written in UTF-8 becomes
// its single byte, and "\u" escapes written out stay as their six characters
// in the case shown; blanks around a cell's text are not part of it. An
// input may end in a look-ahead "⟨x⟩": x is tested, not stepped over. An
// output of "∅" is empty. Condition is empty, "end" (the byte after the
// input is NUL or ";") or "not end"; Tail is empty or "tail" (the output goes
// to the deferred tail).
//
// The generator refuses inputs with NUL or ";", inputs that step over
// nothing, two entries with the same input and the same condition, and counts
// that differ from the "entries" and "keys" lines, so a transcription slip
// stops the build instead of changing names.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "table_text.h"

namespace {

const std::string kBlank = "\xE2\x90\xA3";      // ␣
const std::string kEmpty = "\xE2\x88\x85";      // ∅
const std::string kLookOpen = "\xE2\x9F\xA8";   // ⟨
const std::string kLookClose = "\xE2\x9F\xA9";  // ⟩
constexpr std::size_t kMaxLength = 255;
constexpr std::size_t kMaxExpansions = 4096;

struct Entry {
  std::vector<std::string> positions;  // each the set of bytes accepted there
  std::string key;                     // the input as bytes, groups in braces
  std::size_t consumed = 0;
  std::string output;
  int follow = 0;  // 0 Any, 1 EndOfComponent, 2 NotEndOfComponent
  bool deferred = false;
  int line = 0;
};

struct Language {
  std::string path;
  std::string function;
  std::string vocabulary;
  bool escapes = false;
  bool groups = false;
  long expected_entries = -1;
  long expected_keys = -1;
  std::vector<Entry> entries;
  std::size_t keys = 0;
};

struct CodePoint {
  std::string character;  // as written
  unsigned long code = 0;
  int line = 0;
};

struct Node {
  std::map<unsigned char, std::uint32_t> children;
  std::vector<std::uint16_t> terminals;
};

using table_text::Fail;
using table_text::Trim;

bool StartsWith(const std::string& text, std::size_t at, const std::string& prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// One character of a cell at text[i] as bytes; advances i. "␣" is a blank,
// U+0080..U+00FF one Latin-1 byte, any other character an escape when the
// language allows it.
std::string CharacterBytes(const std::string& text, std::size_t& i, const Language& language,
                           int line) {
  if (StartsWith(text, i, kBlank)) {
    i += kBlank.size();
    return " ";
  }
  const unsigned long code = table_text::DecodeUtf8(text, i, language.path, line);
  if (code <= 0xFF) return std::string(1, static_cast<char>(code));
  if (!language.escapes || code > 0xFFFF) {
    Fail(language.path, line,
         "character outside Latin-1 in \"" + text + "\" (write it as a \\u escape)");
  }
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04lx", code);
  return buffer;
}

std::string TextBytes(const std::string& text, const Language& language, int line) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) out += CharacterBytes(text, i, language, line);
  return out;
}

// The input cell as positions (byte sets) and its key; sets entry.consumed.
void ParseInput(const std::string& cell, Entry& entry, const Language& language) {
  const int line = entry.line;
  std::string text = cell;
  std::string lookahead;
  const std::size_t open = text.find(kLookOpen);
  if (open != std::string::npos) {
    if (text.size() < kLookClose.size() ||
        text.compare(text.size() - kLookClose.size(), kLookClose.size(), kLookClose) != 0) {
      Fail(language.path, line, "a look-ahead stands at the end of the input");
    }
    lookahead = text.substr(open + kLookOpen.size(),
                            text.size() - kLookClose.size() - open - kLookOpen.size());
    text.resize(open);
    if (lookahead.empty()) Fail(language.path, line, "empty look-ahead");
  }
  auto add = [&](const std::string& part, bool counted) {
    for (std::size_t i = 0; i < part.size();) {
      if (language.groups && part[i] == '{') {
        const std::size_t close = part.find('}', i);
        if (close == std::string::npos)
          Fail(language.path, line, "unclosed byte group in \"" + cell + "\"");
        const std::string bytes = TextBytes(part.substr(i + 1, close - i - 1), language, line);
        std::string set(bytes);
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        if (set.size() != bytes.size() || bytes.size() < 2 ||
            bytes.find('{') != std::string::npos) {
          Fail(language.path, line,
               "a byte group holds two or more different bytes: \"" + cell + "\"");
        }
        entry.positions.push_back(set);
        entry.key += "{" + bytes + "}";
        i = close + 1;
      } else {
        const std::string bytes = CharacterBytes(part, i, language, line);
        for (char b : bytes) entry.positions.emplace_back(1, b);
        entry.key += bytes;
      }
      if (counted) entry.consumed = entry.positions.size();
    }
  };
  add(text, true);
  add(lookahead, false);
  if (entry.consumed == 0) Fail(language.path, line, "the input steps over nothing");
  if (entry.positions.size() > kMaxLength || entry.key.size() > kMaxLength)
    Fail(language.path, line, "input too long");
  for (const std::string& set : entry.positions) {
    for (char b : set) {
      if (b == '\0' || b == ';')
        Fail(language.path, line, "NUL or ';' in the input \"" + cell + "\"");
    }
  }
}

Language ReadLanguage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot open");
  Language language;
  language.path = path;
  std::vector<CodePoint> code_points;
  bool in_table = false;
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::string text = Trim(raw);
    auto number = [&](std::size_t skip) {
      char* end = nullptr;
      const long value = std::strtol(text.c_str() + skip, &end, 10);
      if (end == text.c_str() + skip || *end != '\0' || value < 0) Fail(path, line, "bad count");
      return value;
    };
    if (text.rfind("translator ", 0) == 0) {
      language.function = Trim(text.substr(11));
    } else if (text.rfind("vocabulary ", 0) == 0) {
      language.vocabulary = Trim(text.substr(11));
    } else if (text.rfind("entries ", 0) == 0) {
      language.expected_entries = number(8);
    } else if (text.rfind("keys ", 0) == 0) {
      language.expected_keys = number(5);
    } else if (text == "characters outside Latin-1 are escapes") {
      language.escapes = true;
    } else if (text == "byte groups") {
      language.groups = true;
    } else if (text.rfind("code point ", 0) == 0) {
      const std::string rest = text.substr(11);
      const std::size_t blank = rest.find(' ');
      char* end = nullptr;
      const unsigned long code =
          blank == std::string::npos ? 0 : std::strtoul(rest.c_str() + blank + 1, &end, 16);
      if (blank == std::string::npos || end == rest.c_str() + blank + 1 || *end != '\0')
        Fail(path, line, "a code point line is \"code point <character> <hex>\"");
      code_points.push_back(CodePoint{rest.substr(0, blank), code, line});
    } else if (text == "## Entries") {
      in_table = true;
    } else if (text.rfind("#", 0) == 0) {
      in_table = false;
    } else if (!text.empty() && text[0] == '|') {
      const std::vector<std::string> cells = table_text::RowCells(text, path, line);
      if (cells.size() != 4)
        Fail(path, line, "an entry row has four cells: Input, Condition, Output, Tail");
      if (cells[0] == "Input" && cells[1] == "Condition" && cells[2] == "Output" &&
          cells[3] == "Tail")
        continue;
      if (table_text::IsRuleRow(cells)) continue;
      if (!in_table) Fail(path, line, "entry row outside \"## Entries\"");
      Entry entry;
      entry.line = line;
      if (cells[0].empty()) Fail(path, line, "empty input");
      ParseInput(cells[0], entry, language);
      if (cells[1].empty()) {
        entry.follow = 0;
      } else if (cells[1] == "end") {
        entry.follow = 1;
      } else if (cells[1] == "not end") {
        entry.follow = 2;
      } else {
        Fail(path, line, "condition is empty, \"end\" or \"not end\"");
      }
      if (cells[2] != kEmpty) {
        if (cells[2].empty()) Fail(path, line, "empty output (write \xE2\x88\x85)");
        entry.output = TextBytes(cells[2], language, line);
      }
      if (entry.output.size() > kMaxLength || entry.output.find('\0') != std::string::npos) {
        Fail(path, line, "output too long or with NUL");
      }
      if (cells[3] == "tail") {
        entry.deferred = true;
      } else if (!cells[3].empty()) {
        Fail(path, line, "tail is empty or \"tail\"");
      }
      language.entries.push_back(entry);
    }
  }
  auto identifier = [](const std::string& text) {
    return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_') &&
           std::all_of(text.begin(), text.end(), [](char c) {
             return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
           });
  };
  if (!identifier(language.function)) Fail(path, line, "no valid \"translator <name>\" line");
  if (!identifier(language.vocabulary)) Fail(path, line, "no valid \"vocabulary <name>\" line");
  if (language.entries.empty() || language.entries.size() > 65535)
    Fail(path, line, "1 to 65535 entries");
  for (const CodePoint& point : code_points) {
    std::size_t i = 0;
    const unsigned long code = table_text::DecodeUtf8(point.character, i, path, point.line);
    if (i != point.character.size() || code != point.code) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%04lx", code);
      Fail(path, point.line,
           "\"" + point.character + "\" is U+" + buffer + ", not the code point given");
    }
    std::size_t at = 0;
    const std::string bytes = CharacterBytes(point.character, at, language, point.line);
    const bool used = std::any_of(language.entries.begin(), language.entries.end(),
                                  [&](const Entry& entry) {
                                    return entry.key.find(bytes) != std::string::npos;
                                  });
    if (!used) Fail(path, point.line, "\"" + point.character + "\" stands in no input");
  }
  std::set<std::pair<std::vector<std::string>, std::size_t>> keys;
  for (const Entry& entry : language.entries) keys.insert({entry.positions, entry.consumed});
  language.keys = keys.size();
  if (language.expected_entries != static_cast<long>(language.entries.size())) {
    Fail(path, line,
         "expected " + std::to_string(language.expected_entries) + " entries, found " +
             std::to_string(language.entries.size()));
  }
  if (language.expected_keys != static_cast<long>(language.keys)) {
    Fail(path, line,
         "expected " + std::to_string(language.expected_keys) + " keys, found " +
             std::to_string(language.keys));
  }
  return language;
}

std::vector<Node> BuildTrie(const Language& language) {
  std::vector<Node> nodes(1);
  for (std::size_t index = 0; index < language.entries.size(); ++index) {
    const Entry& entry = language.entries[index];
    // Every byte string the input accepts, one path each.
    std::vector<std::string> paths(1);
    for (const std::string& set : entry.positions) {
      std::vector<std::string> next;
      for (const std::string& path : paths) {
        for (char b : set) next.push_back(path + b);
      }
      paths.swap(next);
      if (paths.size() > kMaxExpansions)
        Fail(language.path, entry.line, "too many byte-group combinations");
    }
    for (const std::string& path : paths) {
      std::uint32_t node = 0;
      for (char b : path) {
        const auto byte = static_cast<unsigned char>(b);
        auto found = nodes[node].children.find(byte);
        if (found == nodes[node].children.end()) {
          nodes.push_back(Node{});
          found = nodes[node]
                      .children.emplace(byte, static_cast<std::uint32_t>(nodes.size() - 1))
                      .first;
        }
        node = found->second;
      }
      for (std::uint16_t other : nodes[node].terminals) {
        if (language.entries[other].follow == entry.follow) {
          Fail(language.path, entry.line,
               "same input and condition as line " + std::to_string(language.entries[other].line));
        }
      }
      nodes[node].terminals.push_back(static_cast<std::uint16_t>(index));
    }
  }
  // An entry with a condition goes before one without.
  for (Node& node : nodes) {
    std::stable_sort(node.terminals.begin(), node.terminals.end(),
                     [&](std::uint16_t a, std::uint16_t b) {
                       return (language.entries[a].follow != 0) > (language.entries[b].follow != 0);
                     });
  }
  return nodes;
}

void WriteLanguage(std::ostream& out, const Language& language) {
  static const char* const kFollow[] = {"FollowCondition::Any", "FollowCondition::EndOfComponent",
                                        "FollowCondition::NotEndOfComponent"};
  const std::vector<Node> nodes = BuildTrie(language);
  const std::string& f = language.function;
  out << "// " << f << ": " << language.entries.size() << " entries, " << language.keys << " keys, "
      << nodes.size() << " trie nodes, from " << language.path << "\n";
  out << "std::string " << f << "(const char* name);\n";
  out << "extern const ReverseVocabulary " << language.vocabulary << ";\n\n";
  out << "namespace {\n\n";
  out << "const ReverseVocabularyEntry k" << f << "Entries[] = {\n";
  for (const Entry& entry : language.entries) {
    out << "    {" << table_text::CppLiteral(entry.key) << ", " << table_text::CppLiteral(entry.output) << ", "
        << entry.key.size() << ", " << entry.consumed << ", " << entry.output.size() << ", "
        << kFollow[entry.follow] << ", " << (entry.deferred ? "true" : "false") << "},\n";
  }
  out << "};\n\n";
  std::vector<unsigned> edge_bytes;
  std::vector<std::uint32_t> edge_children;
  std::vector<std::uint16_t> terminals;
  out << "const ReverseTrieNode k" << f << "Nodes[] = {\n";
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const Node& node = nodes[n];
    // The root's children are the table below, not edges.
    const std::size_t edges = n == 0 ? 0 : node.children.size();
    out << "    {" << edge_bytes.size() << ", " << edges << ", " << terminals.size() << ", "
        << node.terminals.size() << "},\n";
    if (n != 0) {
      for (const auto& [byte, child] : node.children) {
        edge_bytes.push_back(byte);
        edge_children.push_back(child);
      }
    }
    terminals.insert(terminals.end(), node.terminals.begin(), node.terminals.end());
    if (terminals.size() > 65535) Fail(language.path, 0, "too many trie terminals");
  }
  out << "};\n\n";
  auto write_array = [&out](const char* type, const std::string& name, const auto& values) {
    out << "const " << type << " " << name << "[] = {";
    std::size_t i = 0;
    for (const auto& value : values)
      out << (i++ % 16 == 0 ? "\n    " : " ") << static_cast<unsigned long>(value) << ",";
    if (values.empty()) out << "0";  // no zero-length arrays
    out << "\n};\n\n";
  };
  write_array("unsigned char", "k" + f + "EdgeBytes", edge_bytes);
  write_array("std::uint32_t", "k" + f + "EdgeChildren", edge_children);
  write_array("std::uint16_t", "k" + f + "Terminals", terminals);
  std::vector<std::uint32_t> root(256, 0);
  for (const auto& [byte, child] : nodes[0].children) root[byte] = child;
  write_array("std::uint32_t", "k" + f + "Root", root);
  out << "}  // namespace\n\n";
  out << "const ReverseVocabulary " << language.vocabulary << "{k" << f << "Entries, "
      << language.entries.size() << ", " << language.keys << ", k" << f << "Nodes, k" << f
      << "EdgeBytes, k" << f << "EdgeChildren, k" << f << "Terminals, k" << f << "Root};\n\n";
  out << "std::string " << f << "(const char* name) { return ApplyReverseVocabulary("
      << language.vocabulary << ", name); }\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output.inc> <language.md>...\n", argv[0]);
    return 2;
  }
  std::ostringstream out;
  out << "// Generated by reverse_vocabulary_gen from the reverse vocabulary data files; do not "
         "edit.\n\n";
  out << "namespace ZQIUPAC {\n\n";
  for (int i = 2; i < argc; ++i) WriteLanguage(out, ReadLanguage(argv[i]));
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
