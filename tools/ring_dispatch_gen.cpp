// Compiles the named ring-system dispatch into C++.
//
//   ring_dispatch_gen <ring_dispatch.md> <tokens.tsv> <rows.inc> <codes>
//
// The data file holds tables of rows
//
//   | Tokens | Builder | Arguments | Edits (or Steps) |
//
// (see the data file's header for the notation). The generator checks every
// row as it reads it and stops the build on the first fault: a code that is
// not a token, a word that is not a written form of its code, a code given
// twice, a builder name or argument it cannot read, an edit or step it
// cannot read, an atom referred to as "it" before one was created or by an
// element other than its own, and a total other than <codes> codes (514 for
// the dispatch).
//
// rows.inc holds one function per row, which calls the row's builder and
// then performs the row's edits and steps in order, and DispatchRow, one
// switch from token code to row function.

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

struct Element {
  const char* symbol;
  unsigned number;
  unsigned kind;  // locant kind of its element locants; 0: none
};

// Order does not matter for matching, since ElementAt keeps the longest symbol that matches: for
// "Se1" both "S" and "Se" match and "Se" is kept.
const Element kElements[] = {{"B", 5, 0x01},   {"C", 6, 0x02},   {"N", 7, 0x03},  {"O", 8, 0x04},
                             {"Si", 14, 0},    {"P", 15, 0x05},  {"S", 16, 0x06}, {"As", 33, 0x07},
                             {"Se", 34, 0x08}, {"Sb", 51, 0x09}, {"Te", 52, 0x0A}};

// The element whose symbol begins text at i (two-letter symbols first);
// advances i past it.
const Element* ElementAt(const std::string& text, std::size_t& i) {
  // Every entry is compared at i and the longest match wins; when nothing matches, found stays
  // null and i is left unchanged.
  const Element* found = nullptr;
  for (const Element& e : kElements) {
    const std::string symbol = e.symbol;
    if (text.compare(i, symbol.size(), symbol) == 0 && (found == nullptr || symbol.size() > std::string(found->symbol).size()))
      found = &e;
  }
  if (found != nullptr) i += std::string(found->symbol).size();
  return found;
}

// Reads decimal digits from i and leaves i after them. It returns 0 and leaves i unchanged when no
// digit is there, so callers test i rather than the value. Reading stops once the number reaches
// 100000, and a longer digit run leaves digits unread; callers that demand i reach the end then
// report the text.
unsigned NumberAt(const std::string& text, std::size_t& i) {
  unsigned number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 100000) number = number * 10 + (text[i++] - '0');
  return number;
}

// Eight hex digits with a u suffix, e.g. 0x03000100u, so the value stands as an unsigned literal
// in the generated code.
std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08Xu", value);
  return buffer;
}

// A locant-map entry as the tables write it: "N1", "S", "As'", "N''",
// "alpha", "beta", "o", "m'", "C5". 0 when unreadable.
unsigned MapEntry(const std::string& text) {
  // The primed named forms differ from their plain ones only in the low byte, the byte that holds
  // the prime count for element entries below.
  static const std::map<std::string, unsigned> kNamed = {
      {"alpha", 0x0E000000u}, {"beta", 0x0F000000u}, {"o", 0x0B000000u}, {"m", 0x0C000000u}, {"p", 0x0D000000u},
      {"o'", 0x0B000001u},    {"m'", 0x0C000001u},   {"p'", 0x0D000001u}};
  const auto named = kNamed.find(text);
  if (named != kNamed.end()) return named->second;
  // Otherwise an element with a nonzero kind, an optional number of at most 255 and at most three
  // primes, with nothing after. "N1" gives kind 0x03, number 1 and no primes, so 0x03000100; "S"
  // gives 0x06000000; "As'" gives 0x07000001. "Si1" gives 0 because Si has kind 0.
  std::size_t i = 0;
  const Element* element = ElementAt(text, i);
  if (element == nullptr || element->kind == 0) return 0;
  const unsigned number = NumberAt(text, i);
  unsigned primes = 0;
  while (i < text.size() && text[i] == '\'') ++primes, ++i;
  if (i != text.size() || number > 255 || primes > 3) return 0;
  return (element->kind << 24) | (number << 8) | primes;
}

// Collects the generated body of one row function while that row's steps are read. path and line
// go into every fault so that it names the row. created grows with each "new" step and is what
// "it", "#n" and bare element references are checked against.
struct Writer {
  const std::string& path;
  int line;
  std::ostringstream code;
  // Atoms the row created, by element, in creation order.
  std::vector<unsigned> created;

  // Bad is noreturn, so Fail must stop the generator.
  [[noreturn]] void Bad(const std::string& what) const { Fail(path, line, what); }

  // Emits one SetLocant call per comma-separated entry on the given variable ("a" or "it"). An
  // empty item also fails, because MapEntry returns 0 for empty text.
  void Entries(const std::string& inner, const std::string& atom) {
    std::istringstream list(inner);
    for (std::string entry; std::getline(list, entry, ',');) {
      const unsigned value = MapEntry(Trim(entry));
      if (value == 0) Bad("unknown locant-map entry \"" + entry + "\"");
      code << "  f->SetLocant(" << Hex(value) << ", " << atom << ");\n";
    }
  }

  // "N1H0*{N1}", "O1+", "Se1{Se,Se1}", "[N]=2", "[N']=3", "[N]=none".
  void AtomEdit(const std::string& word) {
    // Special-slot edits set f->nitrogenAtom or f->nitrogenAtom2 either to null or to the
    // fragment's atom numbered k. The quote at index 2 tells "[N']=" apart from "[N]=".
    if (word.rfind("[N]=", 0) == 0 || word.rfind("[N']=", 0) == 0) {
      const bool second = word[2] == '\'';
      const std::string value = word.substr(second ? 5 : 4);
      const char* slot = second ? "nitrogenAtom2" : "nitrogenAtom";
      if (value == "none") {
        code << "  f->" << slot << " = nullptr;\n";
        return;
      }
      std::size_t i = 0;
      const unsigned k = NumberAt(value, i);
      if (k == 0 || i != value.size()) Bad("unreadable special-slot edit \"" + word + "\"");
      code << "  f->" << slot << " = Numbered(*f, " << k << ");\n";
      return;
    }
    // Otherwise the word is element and number, then optional "Hn", "*", "+" and "{...}" in that
    // fixed order. For example, "O1+" emits Numbered(*f, 1), SetElement(*a, 8) and
    // SetFormalCharge(1). The element only has to exist; it need not be one with a locant kind.
    std::size_t i = 0;
    const Element* element = ElementAt(word, i);
    if (element == nullptr) Bad("unknown element in \"" + word + "\"");
    const unsigned k = NumberAt(word, i);
    if (k == 0 || k > 255) Bad("an atom edit without the atom's number: \"" + word + "\"");
    // a is reassigned for each edit word, so the calls that follow in the same word act on this
    // atom.
    code << "  a = Numbered(*f, " << k << ");\n  SetElement(*a, " << element->number << ");\n";
    if (i < word.size() && word[i] == 'H') {
      ++i;
      if (i >= word.size() || word[i] < '0' || word[i] > '4') Bad("bad hydrogen count in \"" + word + "\"");
      const unsigned h = static_cast<unsigned>(word[i++] - '0');
      // A star makes the count depend on the runtime position p. "N1H0*" emits SetImplicitHCount(p
      // == 1 ? 1 : 0), so the atom gains one hydrogen only when p equals its number.
      if (i < word.size() && word[i] == '*') {
        ++i;
        if (h > 1) Bad("a star on a count above 1 in \"" + word + "\"");
        code << "  a->SetImplicitHCount(p == " << k << " ? " << h + 1 << " : " << h << ");\n";
      } else {
        code << "  a->SetImplicitHCount(" << h << ");\n";
      }
    }
    if (i < word.size() && word[i] == '+') {
      ++i;
      code << "  a->SetFormalCharge(1);\n";
    }
    // The list ends at the first '}', and nothing may follow it.
    if (i < word.size() && word[i] == '{') {
      const std::size_t close = word.find('}', i);
      if (close == std::string::npos) Bad("unclosed locant list in \"" + word + "\"");
      Entries(word.substr(i + 1, close - i - 1), "a");
      i = close + 1;
    }
    // Any leftover character, such as a second '+', makes the whole word unreadable.
    if (i != word.size()) Bad("unreadable atom edit \"" + word + "\"");
  }

  // The atom of a bond step: "it", the element of the atom created last, or
  // element and number of a numbered atom.
  std::string Ref(const std::string& text) {
    // A reference without digits resolves to the runtime variable it. A bare element such as "Se"
    // is accepted only when it equals the element of the atom created last in this row.
    if (text == "it" || (text.find_first_of("0123456789") == std::string::npos)) {
      if (created.empty()) Bad("\"" + text + "\" before any atom was created");
      if (text != "it") {
        std::size_t i = 0;
        const Element* element = ElementAt(text, i);
        if (element == nullptr || i != text.size() || element->number != created.back())
          Bad("\"" + text + "\" is not the atom created last");
      }
      return "it";
    }
    // Otherwise element and number: "N3" becomes Numbered(*f, 3). The element is required but is
    // not compared with the atom's element.
    std::size_t i = 0;
    if (ElementAt(text, i) == nullptr) Bad("unknown atom \"" + text + "\"");
    const unsigned k = NumberAt(text, i);
    if (k == 0 || i != text.size()) Bad("unknown atom \"" + text + "\"");
    return "Numbered(*f, " + std::to_string(k) + ")";
  }

  void Step(const std::string& step) {
    // Handles "new X" and "new X as L". The atom of element X is made through NewRowAtom with map
    // entry L, or 0 when there is no "as" part. It is stored in it and in made at its creation
    // index, which lets later "#n" steps reach it. Any further word is refused.
    if (step.rfind("new ", 0) == 0) {
      std::istringstream words(step.substr(4));
      std::string symbol, as, locant;
      words >> symbol >> as >> locant;
      std::size_t i = 0;
      const Element* element = ElementAt(symbol, i);
      if (element == nullptr || i != symbol.size()) Bad("unknown element in \"" + step + "\"");
      unsigned value = 0;
      if (!as.empty()) {
        value = MapEntry(locant);
        if (as != "as" || value == 0) Bad("unreadable step \"" + step + "\"");
      }
      std::string rest;
      if (words >> rest) Bad("unreadable step \"" + step + "\"");
      created.push_back(element->number);
      code << "  it = NewRowAtom(mol, " << element->number << ", " << Hex(value) << ");\n";
      code << "  made[" << created.size() - 1 << "] = it;\n";
      return;
    }
    // Handles "bond A-B (n)" and "plain bond A-B (n)" with n from 1 to 3; the size check demands
    // that " (n)" end the step exactly. The plain form emits mol.NewBond, the other BondAtoms.
    const bool plain = step.rfind("plain bond ", 0) == 0;
    if (plain || step.rfind("bond ", 0) == 0) {
      const std::string rest = step.substr(plain ? 11 : 5);
      const std::size_t dash = rest.find('-');
      const std::size_t open = rest.find(" (");
      if (dash == std::string::npos || open == std::string::npos || open < dash || rest.back() != ')' ||
          rest.size() != open + 4 || rest[open + 2] < '1' || rest[open + 2] > '3')
        Bad("unreadable bond step \"" + step + "\"");
      const std::string a = Ref(rest.substr(0, dash));
      const std::string b = Ref(rest.substr(dash + 1, open - dash - 1));
      // The references are compared as generated text, so "it-it", the same number twice, or "it"
      // with the element of the last atom are all refused.
      if (a == b) Bad("a bond from an atom to itself: \"" + step + "\"");
      if (plain)
        code << "  mol.NewBond(" << a << ", " << b << ", " << rest[open + 2] << ");\n";
      else
        code << "  BondAtoms(mol, " << a << ", " << b << ", " << rest[open + 2] << ");\n";
      return;
    }
    // Handles "Hn on it": exactly eight characters with one digit from 0 to 4, applied to the atom
    // created last.
    if (step.size() == 8 && step[0] == 'H' && step.compare(2, 6, " on it") == 0) {
      if (created.empty() || step[1] < '0' || step[1] > '4') Bad("unreadable step \"" + step + "\"");
      code << "  it->SetImplicitHCount(" << step[1] << ");\n";
      return;
    }
    // Handles "{entries} on it": map entries for the atom created last. The closing brace must be
    // followed by exactly " on it".
    if (step[0] == '{') {
      const std::size_t close = step.find('}');
      if (created.empty() || close == std::string::npos || step.substr(close) != "} on it")
        Bad("unreadable step \"" + step + "\"");
      Entries(step.substr(1, close - 1), "it");
      return;
    }
    if (step == "[N] := it" || step == "[N'] := it") {
      if (created.empty()) Bad("\"it\" before any atom was created");
      code << "  f->" << (step[2] == '\'' ? "nitrogenAtom2" : "nitrogenAtom") << " = it;\n";
      return;
    }
    // Handles "slot k := v", which stores into entry k-1 of f->atoms one of three atoms: it, the
    // n-th created atom ("#n", counted from 1 and checked against created), or the atom currently
    // numbered m ("slot m").
    if (step.rfind("slot ", 0) == 0) {
      std::size_t i = 5;
      const unsigned k = NumberAt(step, i);
      const std::string value = step.compare(i, 4, " := ") == 0 ? step.substr(i + 4) : "";
      if (k == 0 || value.empty()) Bad("unreadable step \"" + step + "\"");
      std::string atom;
      if (value == "it") {
        if (created.empty()) Bad("\"it\" before any atom was created");
        atom = "it";
      } else if (value[0] == '#') {
        std::size_t j = 1;
        const unsigned n = NumberAt(value, j);
        if (n == 0 || n > created.size() || j != value.size()) Bad("no atom " + value + " in \"" + step + "\"");
        atom = "made[" + std::to_string(n - 1) + "]";
      } else if (value.rfind("slot ", 0) == 0) {
        std::size_t j = 5;
        const unsigned from = NumberAt(value, j);
        if (from == 0 || j != value.size()) Bad("unreadable step \"" + step + "\"");
        atom = "Numbered(*f, " + std::to_string(from) + ")";
      } else {
        Bad("unreadable step \"" + step + "\"");
      }
      code << "  f->atoms.at(" << k - 1 << ") = " << atom << ";\n";
      return;
    }
    // Any other step is a space-separated list of atom edits.
    std::istringstream words(step);
    for (std::string word; words >> word;) AtomEdit(word);
  }
};

// One table row: its source line, the codes that dispatch to it, the Tokens cell text copied into
// the generated comment, and the finished function text.
struct Row {
  int line;
  std::vector<unsigned> codes;
  std::string words;
  std::string function;
};

}  // namespace

// Reads the token forms, then every dispatch row, building each function in memory. rows.inc is
// opened only after all rows and the code total have passed.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: ring_dispatch_gen <ring_dispatch.md> <tokens.tsv> <rows.inc> <codes>\n");
    return 2;
  }
  // strtoul gives 0 for unreadable text, which then fails the total check unless the tables hold
  // no codes.
  const unsigned long expected_codes = std::strtoul(argv[4], nullptr, 10);
  const std::string path = argv[1];
  const std::string tokens_path = argv[2];

  // The written forms of every code.
  std::map<unsigned, std::set<std::string>> forms;
  std::map<unsigned, std::string> principal;
  {
    std::ifstream in(tokens_path);
    if (!in) Fail(tokens_path, 0, "cannot read");
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
      ++line_number;
      // A line holds a code, a tab, the principal form, and optional further cells of forms
      // separated by '|'. Blank lines and '#' lines are skipped. A later line for the same code
      // replaces its principal and adds to its forms.
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cells;
      std::istringstream fields(line);
      for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
      if (cells.size() < 2) Fail(tokens_path, line_number, "a line needs a code and a form");
      const unsigned code = static_cast<unsigned>(std::stoul(cells[0]));
      principal[code] = cells[1];
      forms[code].insert(cells[1]);
      for (std::size_t c = 2; c < cells.size(); ++c) {
        std::istringstream list(cells[c]);
        for (std::string form; std::getline(list, form, '|');) forms[code].insert(form);
      }
    }
  }

  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot read");
  std::vector<Row> rows;
  std::set<unsigned> seen;
  bool in_table = false;
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    // Only tables whose header begins "| Tokens |" are read. Any line not starting with '|' ends
    // the table, and separator lines are skipped.
    if (line.rfind("| Tokens |", 0) == 0) {
      in_table = true;
      continue;
    }
    if (line.rfind("|", 0) != 0) {
      in_table = false;
      continue;
    }
    if (!in_table || line.rfind("|---", 0) == 0) continue;
    const std::vector<std::string> cells = table_text::RowCells(line, path, line_number);
    if (cells.size() != 4) Fail(path, line_number, "a row needs four cells");
    Row row;
    row.line = line_number;
    row.words = cells[0];
    // The Tokens cell is a ", "-separated list of items of the form "code form", e.g. "12 x" is
    // accepted only when x is among the written forms of 12.
    for (std::size_t pos = 0; pos <= cells[0].size();) {
      std::size_t end = cells[0].find(", ", pos);
      if (end == std::string::npos) end = cells[0].size();
      const std::string item = cells[0].substr(pos, end - pos);
      pos = end + 2;
      std::size_t i = 0;
      const unsigned code = NumberAt(item, i);
      // i == 0 means the item does not begin with a digit.
      if (i == 0 || forms.count(code) == 0) Fail(path, line_number, "\"" + item + "\" is no token code");
      if (i == item.size()) {
        if (principal[code] != "<none>") Fail(path, line_number, "code " + std::to_string(code) + " without its word");
      } else if (item[i] != ' ' || forms[code].count(item.substr(i + 1)) == 0) {
        Fail(path, line_number, "\"" + item.substr(i) + "\" is not a form of code " + std::to_string(code));
      }
      // seen spans every table, so each code may stand in only one row of the whole file.
      if (!seen.insert(code).second) Fail(path, line_number, "code " + std::to_string(code) + " given twice");
      row.codes.push_back(code);
    }

    const std::string& builder = cells[1];
    // The builder cell becomes a function name, so it must start with "Build" and hold only
    // letters and digits.
    if (builder.rfind("Build", 0) != 0 || builder.find_first_not_of(
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
                                              std::string::npos)
      Fail(path, line_number, "no builder name \"" + builder + "\"");
    std::string call = builder + "(mol";
    // Arguments follow mol verbatim; each is p, token or a plain decimal number, and "none" leaves
    // mol alone.
    if (cells[2] != "none") {
      std::istringstream args(cells[2]);
      for (std::string arg; std::getline(args, arg, ',');) {
        arg = Trim(arg);
        std::size_t i = 0;
        NumberAt(arg, i);
        if (arg != "p" && arg != "token" && (i == 0 || i != arg.size()))
          Fail(path, line_number, "unreadable argument \"" + arg + "\"");
        call += ", " + arg;
      }
    }
    call += ")";

    // A fresh Writer for each row, so created atoms and "it" never carry over from one row to the
    // next.
    Writer writer{path, line_number, {}, {}};
    std::istringstream steps(cells[3]);
    // Steps are separated by ';' and run in order. A doubled or trailing ';' gives an empty step,
    // which fails.
    for (std::string step; std::getline(steps, step, ';');) {
      step = Trim(step);
      if (step.empty()) Fail(path, line_number, "an empty step");
      writer.Step(step);
    }
    std::ostringstream function;
    // Functions are named by their index in rows, the same index the switch uses below. token and
    // p are marked maybe_unused because only some rows read them.
    function << "// " << row.words << "\n"
             << "std::unique_ptr<ParseFragment> Row" << rows.size()
             << "(ROVeza::ZQMolBase& mol, [[maybe_unused]] TokenCode token, [[maybe_unused]] std::uint32_t p) {\n"
             << "  std::unique_ptr<ParseFragment> f = " << call << ";\n";
    const std::string body = writer.code.str();
    // A row without steps returns the builder's result directly. Otherwise a null fragment is
    // returned before any edit dereferences f.
    if (!body.empty()) {
      function << "  if (f == nullptr) return f;\n"
               << "  [[maybe_unused]] ROVeza::ZQAtomBase* a = nullptr;\n"
               << "  [[maybe_unused]] ROVeza::ZQAtomBase* it = nullptr;\n";
      // made is declared only when the row created atoms and is sized to their count, because an
      // array of length zero is not valid C++.
      if (!writer.created.empty()) function << "  [[maybe_unused]] ROVeza::ZQAtomBase* made[" << writer.created.size() << "] = {};\n";
      function << body;
    }
    function << "  return f;\n}\n\n";
    row.function = function.str();
    rows.push_back(row);
  }
  if (seen.size() != expected_codes)
    Fail(path, line_number, "the tables hold " + std::to_string(seen.size()) + " codes, not " +
                                std::to_string(expected_codes));

  std::ofstream out(argv[3]);
  // Only the file name after the last '/' goes into the header. With no '/', find_last_of gives
  // npos, and npos + 1 wraps to 0, so the whole path is kept.
  out << "// Generated from " << path.substr(path.find_last_of('/') + 1) << " by ring_dispatch_gen.\n\n";
  for (const Row& row : rows) out << row.function;
  out << "std::unique_ptr<ParseFragment> DispatchRow(ROVeza::ZQMolBase& mol, TokenCode token, std::uint32_t p) {\n"
      << "  switch (token) {\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A row's codes become stacked case labels that fall through to one call. Codes given twice
    // were refused above, so no label repeats.
    for (unsigned code : rows[r].codes) out << "    case " << code << ":\n";
    out << "      return Row" << r << "(mol, token, p);\n";
  }
  // An unknown token yields nullptr. The exit status is 1 when writing failed.
  out << "    default:\n      return nullptr;\n  }\n}\n";
  return out ? 0 : 1;
}
