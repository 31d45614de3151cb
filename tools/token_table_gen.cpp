// Turns the word table of the name lexer (libs/iupac/parse/data/tokens.tsv)
// into C++ that the parse library compiles, so nothing is read at run time:
//
//   <codes.inc>  one named constant per token code, for the grammar, the
//                fragment builders and the tests;
//   <trie.inc>   the byte trie of every written form, which the tokenizer
//                and the letter word readers walk;
//   <forms.inc>  every written form with its code and the principal form of
//                every code, for the data checks of the tests.
//
// Usage: token_table_gen <tokens.tsv> <codes.inc> <trie.inc> <forms.inc>
//
// Constant names come from the principal form by one rule: letters are
// upper-cased, every run of bytes other than A-Z and 0-9 becomes one "_",
// leading and trailing "_" are dropped, and a name that would begin with a
// digit gets the prefix "L" (for locant): "ETH" is ETH, "[1,2]BENZISOTHIAZOL"
// is L1_2_BENZISOTHIAZOL, "F," is F. A code without a word of its own takes
// its bracketed name the same way: "<open brace>" is OPEN_BRACE. The codes
// named "<none>" get no constant.
//
// The file is checked as it is read, and a fault stops the build with the
// file and line: codes 0-2633 each once and in order, four columns, forms not
// empty, at most 31 bytes and without control bytes, context-rule forms among
// the forms of their code, constant names unique, and no written form given
// to two codes, except one form that is read under a context rule for one code
// and otherwise for another (NAPHTH and NAPTH).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kCodeCount = 2634;
constexpr std::size_t kMaxFormLength = 31;

std::string g_file;
int g_line = 0;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", g_file.c_str(), g_line, what.c_str());
  std::exit(1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a form as written in the file ("\xCE" is one byte).
std::string DecodeForm(const std::string& written) {
  std::string bytes;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\\' && i + 3 < written.size() && written[i + 1] == 'x') {
      const int high = HexDigit(written[i + 2]);
      const int low = HexDigit(written[i + 3]);
      if (high < 0 || low < 0) Fail("bad \\x escape in \"" + written + "\"");
      const int value = high * 16 + low;
      if (value < 0x80) Fail("\\x escape below 0x80 in \"" + written + "\"");
      bytes.push_back(static_cast<char>(value));
      i += 3;
      continue;
    }
    bytes.push_back(written[i]);
  }
  if (bytes.empty()) Fail("empty written form");
  if (bytes.size() > kMaxFormLength) Fail("written form longer than 31 bytes: \"" + written + "\"");
  for (unsigned char c : bytes) {
    if (c < 0x20 || c == 0x7f) Fail("control byte in written form \"" + written + "\"");
  }
  if (bytes.front() == ' ' || bytes.back() == ' ' || bytes.find("  ") != std::string::npos) {
    Fail("a written form begins or ends with a blank or holds two: \"" + written + "\"");
  }
  return bytes;
}

std::string ConstantName(const std::string& principal) {
  std::string text = principal;
  if (text.size() > 2 && text.front() == '<' && text.back() == '>') text = text.substr(1, text.size() - 2);
  std::string name;
  bool pending_separator = false;
  for (char raw : text) {
    char c = raw;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) {
      pending_separator = !name.empty();
      continue;
    }
    if (pending_separator) name.push_back('_');
    pending_separator = false;
    name.push_back(c);
  }
  if (name.empty()) Fail("no constant name can be made from \"" + principal + "\"");
  if (name[0] >= '0' && name[0] <= '9') name.insert(name.begin(), 'L');
  return name;
}

std::string CString(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x80) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

struct Row {
  int code = 0;
  std::string principal;   // as written; "<name>" for codes without a word
  bool has_word = false;   // principal is a written form
  std::vector<std::string> forms;  // decoded bytes, principal first
  std::vector<bool> context;       // per form: read under a context rule
  int line = 0;
};

struct Node {
  std::map<unsigned char, int> children;
  int code = 0;
  bool context = false;
  int alt = 0;
};

std::vector<Row> ReadTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  g_file = path;
  g_line = 0;
  if (!in) Fail("cannot open");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    ++g_line;
    if (!line.empty() && line.back() == '\r') Fail("carriage return at the end of the line");
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> columns = Split(line, '\t');
    if (columns.size() != 4) Fail("expected 4 tab-separated columns");
    Row row;
    row.line = g_line;
    char* end = nullptr;
    const long code = std::strtol(columns[0].c_str(), &end, 10);
    if (columns[0].empty() || *end != '\0') Fail("bad token code \"" + columns[0] + "\"");
    if (code != static_cast<long>(rows.size())) {
      Fail("token code " + columns[0] + " out of order; expected " + std::to_string(rows.size()));
    }
    row.code = static_cast<int>(code);
    row.principal = columns[1];
    if (row.principal.empty()) Fail("empty principal form");
    row.has_word = row.principal.front() != '<';
    if (!row.has_word && row.principal.back() != '>') Fail("unclosed name \"" + row.principal + "\"");
    if (row.principal == "<none>" && (!columns[2].empty() || !columns[3].empty())) {
      Fail("a code without a word has written forms");
    }
    std::vector<std::string> written;
    if (row.has_word) written.push_back(row.principal);
    if (!columns[2].empty()) {
      for (const std::string& form : Split(columns[2], '|')) written.push_back(form);
    }
    std::set<std::string> seen;
    for (const std::string& form : written) {
      row.forms.push_back(DecodeForm(form));
      if (!seen.insert(form).second) Fail("written form \"" + form + "\" given twice");
      row.context.push_back(false);
    }
    if (!columns[3].empty()) {
      for (const std::string& form : Split(columns[3], '|')) {
        bool found = false;
        for (std::size_t i = 0; i < written.size(); ++i) {
          if (written[i] == form) {
            if (row.context[i]) Fail("context form \"" + form + "\" listed twice");
            row.context[i] = true;
            found = true;
          }
        }
        if (!found) Fail("context form \"" + form + "\" is not a form of its code");
      }
    }
    rows.push_back(std::move(row));
  }
  ++g_line;
  if (rows.size() != kCodeCount) {
    Fail("expected " + std::to_string(kCodeCount) + " token codes, found " + std::to_string(rows.size()));
  }
  return rows;
}

// One trie over every written form; a form read under a context rule for one
// code and unconditionally for another keeps both at its node.
std::vector<Node> BuildTrie(const std::vector<Row>& rows) {
  std::vector<Node> nodes(1);
  std::map<std::string, std::pair<int, int>> owner;  // form -> code, line
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.forms.size(); ++i) {
      const std::string& form = row.forms[i];
      g_line = row.line;
      int at = 0;
      for (unsigned char c : form) {
        auto found = nodes[at].children.find(c);
        if (found == nodes[at].children.end()) {
          nodes.push_back(Node());
          const int created = static_cast<int>(nodes.size()) - 1;
          nodes[at].children[c] = created;
          at = created;
        } else {
          at = found->second;
        }
      }
      Node& node = nodes[at];
      if (node.code == 0) {
        node.code = row.code;
        node.context = row.context[i];
      } else if (node.alt == 0 && node.context != row.context[i]) {
        // The conditional code is tried first, the other when the rule fails.
        if (row.context[i]) {
          node.alt = node.code;
          node.code = row.code;
          node.context = true;
        } else {
          node.alt = row.code;
        }
      } else {
        Fail("written form \"" + form + "\" gives codes " + std::to_string(node.code) + " and " +
             std::to_string(row.code) + " (first at line " + std::to_string(owner[form].second) + ")");
      }
      owner[form] = {row.code, row.line};
    }
  }
  return nodes;
}

void WriteCodes(const std::string& path, const std::vector<Row>& rows) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) Fail("cannot write " + path);
  std::fprintf(out, "// Generated by tools/token_table_gen.cpp from tokens.tsv. Do not edit.\n");
  std::map<std::string, int> names;
  for (const Row& row : rows) {
    if (row.principal == "<none>") continue;
    g_line = row.line;
    const std::string name = ConstantName(row.principal);
    if (!names.emplace(name, row.code).second) {
      Fail("constant name " + name + " of code " + std::to_string(row.code) + " is already code " +
           std::to_string(names[name]));
    }
    std::fprintf(out, "inline constexpr TokenCode %s = %d;\n", name.c_str(), row.code);
  }
  std::fclose(out);
}

void WriteTrie(const std::string& path, const std::vector<Node>& nodes) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) Fail("cannot write " + path);
  if (nodes.size() > 65535) Fail("trie too large for 16-bit node numbers");
  std::fprintf(out, "// Generated by tools/token_table_gen.cpp from tokens.tsv. Do not edit.\n");
  std::vector<int> edge_bytes;
  std::vector<int> edge_targets;
  std::vector<int> first_edge(nodes.size());
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    first_edge[n] = static_cast<int>(edge_bytes.size());
    if (nodes[n].children.size() > 255) Fail("a trie node with more than 255 branches");
    for (const auto& [byte, target] : nodes[n].children) {
      edge_bytes.push_back(byte);
      edge_targets.push_back(target);
    }
  }
  std::fprintf(out, "constexpr int kTrieNodeCount = %zu;\n", nodes.size());
  std::fprintf(out, "constexpr TrieNode kTrieNodes[] = {\n");
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    std::fprintf(out, "    {%d, %d, %d, %zu, %d},\n", first_edge[n], nodes[n].code, nodes[n].alt,
                 nodes[n].children.size(), nodes[n].context ? 1 : 0);
  }
  std::fprintf(out, "};\nconstexpr unsigned char kTrieEdgeBytes[] = {");
  for (std::size_t e = 0; e < edge_bytes.size(); ++e) {
    std::fprintf(out, "%s%d,", e % 24 == 0 ? "\n    " : "", edge_bytes[e]);
  }
  std::fprintf(out, "\n};\nconstexpr std::uint16_t kTrieEdgeTargets[] = {");
  for (std::size_t e = 0; e < edge_targets.size(); ++e) {
    std::fprintf(out, "%s%d,", e % 16 == 0 ? "\n    " : "", edge_targets[e]);
  }
  std::fprintf(out, "\n};\n// The node reached by the first byte of a token, 0 for none.\n");
  std::fprintf(out, "constexpr std::uint16_t kTrieFirstByte[256] = {");
  for (int b = 0; b < 256; ++b) {
    auto found = nodes[0].children.find(static_cast<unsigned char>(b));
    std::fprintf(out, "%s%d,", b % 16 == 0 ? "\n    " : "", found == nodes[0].children.end() ? 0 : found->second);
  }
  std::fprintf(out, "\n};\n");
  std::fclose(out);
}

void WriteForms(const std::string& path, const std::vector<Row>& rows) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) Fail("cannot write " + path);
  std::fprintf(out, "// Generated by tools/token_table_gen.cpp from tokens.tsv. Do not edit.\n");
  std::fprintf(out, "constexpr TokenForm kTokenForms[] = {\n");
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.forms.size(); ++i) {
      std::fprintf(out, "    {%s, %zu, %d, %s, %s},\n", CString(row.forms[i]).c_str(), row.forms[i].size(), row.code,
                   i == 0 && row.has_word ? "true" : "false", row.context[i] ? "true" : "false");
    }
  }
  std::fprintf(out, "};\nconstexpr const char* kTokenPrincipals[%d] = {\n", kCodeCount);
  for (const Row& row : rows) std::fprintf(out, "    %s,\n", CString(row.principal).c_str());
  std::fprintf(out, "};\n");
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: token_table_gen <tokens.tsv> <codes.inc> <trie.inc> <forms.inc>\n");
    return 2;
  }
  const std::vector<Row> rows = ReadTable(argv[1]);
  const std::vector<Node> nodes = BuildTrie(rows);
  WriteCodes(argv[2], rows);
  WriteTrie(argv[3], nodes);
  WriteForms(argv[4], rows);
  return 0;
}
