// Compiles a phrase vocabulary (keys and their English outputs) into the node
// array and output texts of a phrase trie (libs/iupac/translate/phrase_trie.h).
//
//   phrase_trie_gen <output.inc> <vocabulary.md>
//
// The data file is Markdown. The generator reads these lines and ignores
// every other one:
//
//   trie <Name>        the arrays <Name>Nodes and <Name>Outputs (required)
//   keys <n>           the number of entry rows (required)
//   end tests <n>      the number of keys ending in "∎" (required)
//   nodes <n>          the number of trie nodes (required)
//   ## Entries         the rows below are entries
//   | Key | Output |   an entry (the header row and the |---| row are
//                      skipped); any other heading ends the table
//
// In a key every character outside Latin-1 stands for its escape "\u" and
// four lower-case hexadecimal digits, a Latin-1 letter written in UTF-8 for
// its single byte, and "∎" at the very end for an end test. In an output "␣"
// is one blank and other characters follow the same rules.
//
// The nodes are laid out in depth-first preorder with the siblings of a level
// in byte order, and the outputs are numbered from 1 in the order of their
// first use along the array, one text for each distinct output. The generator
// refuses keys with NUL, ';' or '$', two entries with one key and counts that
// differ from the lines above, naming the offending keys, so a transcription
// slip stops the build instead of changing names.

#include <cstdint>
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

using table_text::Fail;
using table_text::Trim;

const std::string kBlank = "\xE2\x90\xA3";    // ␣
const std::string kEndTest = "\xE2\x88\x8E";  // ∎
constexpr unsigned kEndTestByte = '$';
constexpr std::size_t kMaxNodes = 65535;

struct Entry {
  std::string key;  // bytes, without the end test
  bool end_test = false;
  std::string output;
  std::string source;  // the key as written
  int line = 0;
};

struct Vocabulary {
  std::string path;
  std::string name;
  long keys = -1;
  long end_tests = -1;
  long nodes = -1;
  std::vector<Entry> entries;
};

// The bytes of a cell: "␣" a blank, U+0080..U+00FF one byte, any other
// character outside ASCII its escape with lower-case digits.
std::string CellBytes(const std::string& text, const std::string& path, int line) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, kBlank.size(), kBlank) == 0) {
      out.push_back(' ');
      i += kBlank.size();
      continue;
    }
    const unsigned long code = table_text::DecodeUtf8(text, i, path, line);
    if (code > 0xFFFF) Fail(path, line, "character beyond U+FFFF in \"" + text + "\"");
    if (code <= 0xFF) {
      out.push_back(static_cast<char>(code));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04lx", code);
      out += buffer;
    }
  }
  return out;
}

Vocabulary Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot open");
  Vocabulary vocabulary;
  vocabulary.path = path;
  bool in_table = false;
  int line = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++line;
    const std::string text = Trim(raw);
    auto number = [&](std::size_t skip) { return table_text::CountAfter(text, skip, path, line); };
    if (text.rfind("trie ", 0) == 0) {
      vocabulary.name = Trim(text.substr(5));
    } else if (text.rfind("keys ", 0) == 0) {
      vocabulary.keys = number(5);
    } else if (text.rfind("end tests ", 0) == 0) {
      vocabulary.end_tests = number(10);
    } else if (text.rfind("nodes ", 0) == 0) {
      vocabulary.nodes = number(6);
    } else if (text == "## Entries") {
      in_table = true;
    } else if (text.rfind("#", 0) == 0) {
      in_table = false;
    } else if (!text.empty() && text[0] == '|') {
      const std::vector<std::string> cells = table_text::RowCells(text, path, line);
      if (cells.size() != 2) Fail(path, line, "an entry row has two cells: Key, Output");
      if (cells[0] == "Key" && cells[1] == "Output") continue;
      if (table_text::IsRuleRow(cells)) continue;
      if (!in_table) Fail(path, line, "entry row outside \"## Entries\"");
      Entry entry;
      entry.line = line;
      entry.source = cells[0];
      std::string key = cells[0];
      if (key.size() >= kEndTest.size() &&
          key.compare(key.size() - kEndTest.size(), kEndTest.size(), kEndTest) == 0) {
        entry.end_test = true;
        key.resize(key.size() - kEndTest.size());
      }
      entry.key = CellBytes(key, path, line);
      if (entry.key.empty()) Fail(path, line, "empty key");
      if (entry.key.find_first_of(std::string("\0;$", 3)) != std::string::npos)
        Fail(path, line, "NUL, ';' or '$' in the key \"" + entry.source + "\"");
      entry.output = CellBytes(cells[1], path, line);
      if (entry.output.empty() || entry.output.find('\0') != std::string::npos)
        Fail(path, line, "empty output or NUL in it for \"" + entry.source + "\"");
      vocabulary.entries.push_back(entry);
    }
  }
  if (vocabulary.name.empty()) Fail(path, line, "no \"trie <Name>\" line");
  if (vocabulary.keys < 0 || vocabulary.end_tests < 0 || vocabulary.nodes < 0)
    Fail(path, line, "the \"keys\", \"end tests\" and \"nodes\" lines are required");
  return vocabulary;
}

struct Node {
  std::map<unsigned char, std::size_t> children;  // byte order is sibling order
  int entry = -1;                                 // the key that ends here
  unsigned char byte = 0;                         // the byte this node matches
};

struct Trie {
  std::vector<std::uint16_t> character, output, child, sibling;
  std::vector<std::string> outputs;
};

Trie Build(const Vocabulary& vocabulary) {
  const std::string& path = vocabulary.path;
  std::vector<Node> tree(1);  // tree[0] is an unlabelled root over level one
  long end_tests = 0;
  std::string duplicates;
  for (std::size_t e = 0; e < vocabulary.entries.size(); ++e) {
    const Entry& entry = vocabulary.entries[e];
    std::string bytes = entry.key;
    if (entry.end_test) {
      bytes.push_back(static_cast<char>(kEndTestByte));
      ++end_tests;
    }
    std::size_t at = 0;
    for (char b : bytes) {
      const auto byte = static_cast<unsigned char>(b);
      auto found = tree[at].children.find(byte);
      if (found == tree[at].children.end()) {
        tree.push_back(Node{});
        tree.back().byte = byte;
        found = tree[at].children.emplace(byte, tree.size() - 1).first;
      }
      at = found->second;
    }
    if (tree[at].entry >= 0) {
      duplicates += " \"" + entry.source + "\" (lines " +
                    std::to_string(vocabulary.entries[tree[at].entry].line) + " and " +
                    std::to_string(entry.line) + ")";
    }
    tree[at].entry = static_cast<int>(e);
  }
  if (!duplicates.empty()) Fail(path, 0, "keys given twice:" + duplicates);
  if (static_cast<long>(vocabulary.entries.size()) != vocabulary.keys) {
    Fail(path, 0,
         "expected " + std::to_string(vocabulary.keys) + " keys, found " +
             std::to_string(vocabulary.entries.size()));
  }
  if (end_tests != vocabulary.end_tests) {
    std::string list;
    for (const Entry& entry : vocabulary.entries)
      if (entry.end_test) list += " \"" + entry.source + "\"";
    Fail(path, 0,
         "expected " + std::to_string(vocabulary.end_tests) + " end tests, found " +
             std::to_string(end_tests) + ":" + list);
  }
  const std::size_t count = tree.size() - 1;
  if (static_cast<long>(count) != vocabulary.nodes) {
    // A mistyped key changes the count. Latin-1 characters are the likely
    // slip (one node where an escape takes six), so the keys holding them
    // are named.
    std::string list;
    for (const Entry& entry : vocabulary.entries) {
      for (char c : entry.key) {
        if (static_cast<unsigned char>(c) >= 0x80) {
          list += " \"" + entry.source + "\"";
          break;
        }
      }
    }
    Fail(path, 0,
         "expected " + std::to_string(vocabulary.nodes) + " nodes, built " + std::to_string(count) +
             (list.empty() ? "" : "; keys with Latin-1 bytes:" + list));
  }
  if (count > kMaxNodes) Fail(path, 0, "too many nodes for 16-bit indices");

  // Preorder with an explicit stack: a node, its children (in byte order) and
  // their subtrees, then its next sibling.
  Trie trie;
  trie.character.resize(count);
  trie.output.resize(count);
  trie.child.resize(count);
  trie.sibling.resize(count);
  std::map<std::string, std::uint16_t> numbers;
  struct Level {
    std::vector<std::size_t> nodes;  // tree indices of a sibling chain
    std::size_t next = 0;
    std::size_t previous = 0;  // array index of the last placed sibling
  };
  std::vector<Level> stack;
  auto open = [&](std::size_t tree_node) {
    Level level;
    for (const auto& [byte, c] : tree[tree_node].children) level.nodes.push_back(c);
    stack.push_back(level);
  };
  open(0);
  std::size_t placed = 0;
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.nodes.size()) {
      stack.pop_back();
      continue;
    }
    const std::size_t tree_node = level.nodes[level.next];
    const std::size_t index = placed++;
    if (level.next > 0) {
      trie.sibling[level.previous] = static_cast<std::uint16_t>(index);
    } else if (stack.size() > 1) {
      // The first of a child level: its parent is the node placed just
      // before it.
      trie.child[index - 1] = static_cast<std::uint16_t>(index);
    }
    level.previous = index;
    ++level.next;
    const Node& node = tree[tree_node];
    trie.character[index] = node.byte;
    if (node.entry >= 0) {
      const std::string& text = vocabulary.entries[node.entry].output;
      auto found = numbers.find(text);
      if (found == numbers.end()) {
        trie.outputs.push_back(text);
        found = numbers.emplace(text, static_cast<std::uint16_t>(trie.outputs.size())).first;
      }
      trie.output[index] = found->second;
    }
    if (!node.children.empty()) open(tree_node);
  }
  return trie;
}

}  // namespace

namespace {

// The layout rules, checked again on the array as written: a child at the
// next index, siblings later in the array, distinct characters per level,
// childless '$' nodes with outputs, and outputs numbered by first use.
void CheckLayout(const Trie& trie, const std::string& path) {
  const std::size_t count = trie.character.size();
  std::size_t highest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (trie.child[i] != 0 && trie.child[i] != i + 1) Fail(path, 0, "child not at next index");
    if (trie.sibling[i] != 0 && trie.sibling[i] <= i) Fail(path, 0, "sibling before its node");
    if (trie.character[i] == kEndTestByte && (trie.child[i] != 0 || trie.output[i] == 0))
      Fail(path, 0, "an end test with a child or without output");
    if (trie.character[i] == 0 || trie.character[i] == ';') Fail(path, 0, "NUL or ';' node");
    if (trie.output[i] > highest + 1) Fail(path, 0, "outputs not numbered by first use");
    if (trie.output[i] > highest) highest = trie.output[i];
  }
  if (highest != trie.outputs.size()) Fail(path, 0, "an output text is never used");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output.inc> <vocabulary.md>\n", argv[0]);
    return 2;
  }
  const Vocabulary vocabulary = Read(argv[2]);
  const Trie trie = Build(vocabulary);
  CheckLayout(trie, vocabulary.path);
  const std::string& name = vocabulary.name;
  std::ostringstream out;
  out << "// Generated by phrase_trie_gen from " << vocabulary.path << "; do not edit.\n";
  out << "// " << vocabulary.entries.size() << " keys, " << vocabulary.end_tests << " end tests, "
      << trie.character.size() << " nodes, " << trie.outputs.size() << " output texts.\n\n";
  out << "namespace ZQIUPAC {\n\n";
  out << "const PhraseTrieNode " << name << "Nodes[] = {\n";
  for (std::size_t i = 0; i < trie.character.size(); ++i) {
    out << "    {" << trie.character[i] << ", " << trie.output[i] << ", " << trie.child[i] << ", "
        << trie.sibling[i] << "},\n";
  }
  out << "};\n";
  out << "const std::size_t " << name << "NodeCount = " << trie.character.size() << ";\n\n";
  out << "const char* const " << name << "Outputs[] = {\n";
  for (const std::string& text : trie.outputs)
    out << "    " << table_text::CppLiteral(text) << ",\n";
  out << "};\n";
  out << "const std::size_t " << name << "OutputCount = " << trie.outputs.size() << ";\n\n";
  out << "}  // namespace ZQIUPAC\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
