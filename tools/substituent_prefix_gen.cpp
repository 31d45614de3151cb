// Compiles the substituent-prefix table into C++.
//
//   substituent_prefix_gen <substituent_prefixes.md> <tokens.tsv> <prefixes.inc>
//
// The data file holds two tables (see its header): the groups built from a
// skeleton, "| Tokens | Skeleton |", and the groups taken from a parent,
// "| Tokens | Builder | Parent token | Atom |". Every word is looked up among
// the written forms of tokens.tsv. The generator stops the build on the first
// fault: a word that is no form, words of one group that are different
// tokens, a token given twice, a placeholder element that a word leaves open
// or fills without the skeleton using it, an unreadable atom or bond, a label
// given twice, a bond to a missing atom or between atoms already bonded, not
// exactly one starred atom, and an atom with more hydrogens and bond orders
// than its element allows.
//
// prefixes.inc holds the atoms and bonds of every skeleton, the entries of
// all tokens in code order and an index from token code to entry.

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "table_text.h"

namespace {

using table_text::Fail;
using table_text::Trim;

constexpr unsigned kPlaceholder = 0xF0;  // X, Y, Z, W are 0xF0 to 0xF3

struct Atom {
  unsigned element = 0;
  unsigned hydrogens = 0;
  int charge = 0;
  unsigned mass = 0;
  unsigned locant = 0;
  std::string label;
  bool star = false;
};

struct Bond {
  unsigned begin, end, order;
  bool marked;
};

struct Skeleton {
  std::string text;
  std::vector<Atom> atoms;
  std::vector<Bond> bonds;
  unsigned star = 0;
  unsigned placeholders = 0;  // bit i: the skeleton uses placeholder i
};

struct Entry {
  unsigned code = 0;
  unsigned kind = 0;  // 0 skeleton, 1 parent dispatch, 2 ring-system dispatch
  unsigned row = 0;   // skeleton index, or the parent token
  unsigned elements[4] = {0, 0, 0, 0};
  unsigned atom = 0;  // slot number; 0 for the first special slot
  std::string words;
};

const std::map<std::string, unsigned>& Elements() {
  static const std::map<std::string, unsigned> kElements = {
      {"H", 1},   {"B", 5},   {"C", 6},   {"N", 7},   {"O", 8},   {"F", 9},   {"P", 15},  {"S", 16},  {"Cl", 17},
      {"As", 33}, {"Se", 34}, {"Br", 35}, {"Sb", 51}, {"Te", 52}, {"I", 53},  {"Bi", 83}, {"At", 85}};
  return kElements;
}

// The most bonds (hydrogens and bond orders) an atom of the element may
// carry before a positive charge; a slipped count exceeds it.
unsigned MaxValence(unsigned element) {
  switch (element) {
    case 1: return 1;
    case 5: return 3;
    case 6: return 4;
    case 8: return 2;
    case 7: case 15: case 33: case 51: case 83: return 5;
    case 16: case 34: case 52: return 6;
    default: return 7;  // the halogens
  }
}

// Maps each written form of tokens.tsv to its token code: column 0 is the code, column 1 a form
// and every later column a list of further forms split at '|'. When one form appears under two
// codes, std::map::emplace keeps the code read first.
class Forms {
 public:
  explicit Forms(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, 0, "cannot read");
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
      ++line_number;
      // Blank lines and lines starting with '#' are skipped, but line_number still counts them, so
      // Fail reports the file's own line.
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> columns;
      std::string column;
      std::istringstream fields(line);
      while (std::getline(fields, column, '\t')) columns.push_back(column);
      if (columns.size() < 2) Fail(path, line_number, "a token line needs a code and a form");
      const unsigned code = static_cast<unsigned>(std::stoul(columns[0]));
      Add(columns[1], code);
      for (std::size_t c = 2; c < columns.size(); ++c) {
        std::istringstream others(columns[c]);
        for (std::string form; std::getline(others, form, '|');) Add(form, code);
      }
    }
  }

  // The token of a word; a dot in the word stands for any one character and
  // must then match the forms of exactly one token.
  unsigned CodeOf(const std::string& word, const std::string& path, int line) const {
    // A word without dots must equal a form exactly, since the map lookup compares whole strings.
    if (word.find('.') == std::string::npos) {
      const auto found = codes_.find(word);
      if (found == codes_.end()) Fail(path, line, "\"" + word + "\" is no written form of a token");
      return found->second;
    }
    // Upper-case letters, digits and dots go into the regex as written, and a backslash goes
    // before every other character. So the word "CL." becomes the pattern CL. and matches any
    // three-character form starting with CL. regex_match requires the whole form to match.
    std::string pattern;
    for (char c : word) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
      if (!plain) pattern += '\\';
      pattern += c;
    }
    const std::regex rx(pattern);
    // Codes are collected in a set, so several forms of one token count as a single match. No
    // match at all, or two distinct codes, stops the build.
    std::set<unsigned> matches;
    for (const auto& [form, code] : codes_) {
      if (std::regex_match(form, rx)) matches.insert(code);
    }
    if (matches.size() != 1) Fail(path, line, "\"" + word + "\" does not match the forms of exactly one token");
    return *matches.begin();
  }

 private:
  // An empty form, such as one left by two adjacent '|', is skipped. So is a bracketed name
  // starting with '<', because neither is a written form.
  void Add(const std::string& form, unsigned code) {
    if (!form.empty() && form[0] != '<') codes_.emplace(form, code);
  }
  std::map<std::string, unsigned> codes_;
};

// The quoted words of one group ("CL,", "CL-") and, after them, the text in
// parentheses that gives the placeholder elements.
void SplitGroup(const std::string& group, std::vector<std::string>& words, std::string& elements,
                const std::string& path, int line) {
  // A group reads, for example, "CL,", "CL-" (X N): the two words CL, and CL-, then the element
  // text X N. Commas and blanks between the parts are skipped.
  std::size_t i = 0;
  while (i < group.size()) {
    const char c = group[i];
    // A quoted word runs to the next quote, so it may hold commas, blanks or parentheses but never
    // a quote.
    if (c == '"') {
      const std::size_t end = group.find('"', i + 1);
      if (end == std::string::npos) Fail(path, line, "unclosed quote in \"" + group + "\"");
      words.push_back(group.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '(') {
      const std::size_t end = group.find(')', i);
      // A second parenthesized list is refused once elements has been filled by the first.
      if (end == std::string::npos || !elements.empty()) Fail(path, line, "bad element list in " + group);
      elements = group.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (c == ',' || c == ' ') {
      ++i;
    } else {
      Fail(path, line, "unreadable token group \"" + group + "\"");
    }
  }
  if (words.empty()) Fail(path, line, "a token group without words");
}

// Groups separated by ";" outside quotes.
std::vector<std::string> Groups(const std::string& cell) {
  // The quote flag flips on every '"', so a ';' inside a quoted word stays in its group. A
  // trailing ';' yields an empty last group, which SplitGroup then refuses for having no words.
  std::vector<std::string> groups;
  std::string group;
  bool quoted = false;
  for (char c : cell) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      groups.push_back(Trim(group));
      group.clear();
    } else {
      group += c;
    }
  }
  groups.push_back(Trim(group));
  return groups;
}

// The words of an atom list, where "(mass 2)" is part of its atom.
std::vector<std::string> AtomWords(const std::string& text) {
  // Blanks split words only at parenthesis depth 0, so H1(mass 2) stays one word. Runs of blanks
  // produce no empty words.
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ' ' && depth == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// An atom word is an element symbol or a placeholder letter, then a label, then the suffixes '*',
// H with a digit, '+' or '-', and "(mass n)". For example, C(a)*H2 gives element 6, label "(a)", a
// star and two hydrogens.
Atom ParseAtom(const std::string& word, const std::string& path, int line) {
  Atom atom;
  std::size_t i = 0;
  if (word.empty()) Fail(path, line, "empty atom");
  static const std::string kNames = "XYZW";
  if (kNames.find(word[0]) != std::string::npos) {
    atom.element = kPlaceholder + static_cast<unsigned>(kNames.find(word[0]));
    i = 1;
  } else {
    const auto& elements = Elements();
    // Two-letter symbols are tried first, so Cl reads as chlorine. Ca is not in the table, so it
    // reads as carbon with the letter label "a".
    if (word.size() >= 2 && elements.count(word.substr(0, 2)) != 0) {
      atom.element = elements.at(word.substr(0, 2));
      i = 2;
    } else if (elements.count(word.substr(0, 1)) != 0) {
      atom.element = elements.at(word.substr(0, 1));
      i = 1;
    } else {
      Fail(path, line, "unknown element in \"" + word + "\"");
    }
  }
  // The label: "(a)", a number (the atom's plain locant) or bare letters.
  if (i < word.size() && word[i] == '(') {
    const std::size_t end = word.find(')', i);
    if (end == std::string::npos) Fail(path, line, "unclosed label in \"" + word + "\"");
    // The parenthesized label keeps its parentheses, so "(a)" and "a" are different labels, and a
    // bond must name an atom the same way.
    atom.label = word.substr(i, end - i + 1);
    i = end + 1;
  } else if (i < word.size() && word[i] >= '0' && word[i] <= '9') {
    unsigned number = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') number = number * 10 + (word[i++] - '0');
    if (number == 0 || number > 255) Fail(path, line, "bad locant in \"" + word + "\"");
    atom.label = std::to_string(number);
    // Label n also sets locant to 0x7F000000 plus n shifted left by eight bits, so label 3 gives
    // 0x7F000300. Letter and parenthesized labels leave locant at 0.
    atom.locant = 0x7F000000u + (number << 8);
  } else {
    while (i < word.size() && word[i] >= 'a' && word[i] <= 'z') atom.label += word[i++];
  }
  // A word with no label, such as C*, is refused, since bonds can refer to atoms only by their
  // labels.
  if (atom.label.empty()) Fail(path, line, "no label in \"" + word + "\"");
  while (i < word.size()) {
    const char c = word[i];
    if (c == '*') {
      if (atom.star) Fail(path, line, "two stars in \"" + word + "\"");
      atom.star = true;
      ++i;
    } else if (c == 'H') {
      ++i;
      // The hydrogen count is a single digit from 0 to 4; an H with no digit after it fails.
      if (i >= word.size() || word[i] < '0' || word[i] > '4') Fail(path, line, "bad hydrogen count in \"" + word + "\"");
      atom.hydrogens = static_cast<unsigned>(word[i++] - '0');
    } else if (c == '+' || c == '-') {
      if (atom.charge != 0) Fail(path, line, "two charges in \"" + word + "\"");
      atom.charge = c == '+' ? 1 : -1;
      ++i;
    } else if (word.compare(i, 6, "(mass ") == 0) {
      const std::size_t end = word.find(')', i);
      // The count must be a single digit from 1 to 3, so the ')' has to fall exactly seven
      // characters after the '(': in "(mass 2)" it is at offset 7.
      if (end == std::string::npos || end != i + 7 || word[i + 6] < '1' || word[i + 6] > '3')
        Fail(path, line, "bad mass in \"" + word + "\"");
      atom.mass = static_cast<unsigned>(word[i + 6] - '0');
      i = end + 1;
    } else {
      Fail(path, line, "unreadable atom \"" + word + "\"");
    }
  }
  if (atom.mass != 0 && atom.element != 1) Fail(path, line, "a mass on an atom other than hydrogen");
  return atom;
}

// The cell reads `atoms; bonds`, with atom words before the first ';' and bond words after it. For
// example, `C1*H3 O2; 1-2` gives atoms 0 and 1 and one single bond between them. That leaves
// carbon with a load of 1 plus 3 hydrogens (4 of 4) and oxygen with a load of 1 (of 2).
Skeleton ParseSkeleton(const std::string& cell, const std::string& path, int line) {
  if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`') Fail(path, line, "the skeleton stands in backquotes");
  Skeleton skeleton;
  skeleton.text = cell.substr(1, cell.size() - 2);
  const std::size_t semicolon = skeleton.text.find(';');
  // With no ';', substr(0, npos) takes the whole text, and the skeleton has no bonds.
  const std::string atoms_text = skeleton.text.substr(0, semicolon);
  std::map<std::string, unsigned> index;
  unsigned stars = 0;
  for (const std::string& word : AtomWords(atoms_text)) {
    Atom atom = ParseAtom(word, path, line);
    // index maps each label to the atom's position in atoms. Bonds are written with these
    // positions, which count from the skeleton's own first atom.
    if (!index.emplace(atom.label, static_cast<unsigned>(skeleton.atoms.size())).second)
      Fail(path, line, "label " + atom.label + " given twice");
    if (atom.star) {
      ++stars;
      skeleton.star = static_cast<unsigned>(skeleton.atoms.size());
    }
    if (atom.element >= kPlaceholder) skeleton.placeholders |= 1u << (atom.element - kPlaceholder);
    skeleton.atoms.push_back(atom);
  }
  if (stars != 1) Fail(path, line, "a skeleton needs exactly one starred atom");
  if (skeleton.atoms.size() > 32) Fail(path, line, "more than 32 atoms");  // kMaxPrefixAtoms
  // Pairs are stored smaller index first, so 1-2 and 2=1 count as the same bond. load sums bond
  // orders per atom for the valence check.
  std::set<std::pair<unsigned, unsigned>> bonded;
  std::vector<unsigned> load(skeleton.atoms.size(), 0);
  if (semicolon != std::string::npos) {
    std::istringstream bonds(skeleton.text.substr(semicolon + 1));
    for (std::string word; bonds >> word;) {
      // When a bond begins with a parenthesized label, the operator search starts at its ')', so a
      // '-' inside that label is not taken for the bond. If op is 0, the bond has no first label.
      const std::size_t op = word.find_first_of(":-=#", word[0] == '(' ? word.find(')') : 0);
      if (op == std::string::npos || op == 0) Fail(path, line, "unreadable bond \"" + word + "\"");
      const auto a = index.find(word.substr(0, op));
      const auto b = index.find(word.substr(op + 1));
      // A bond from an atom to itself, such as 1-1, is refused with the same message.
      if (a == index.end() || b == index.end() || a->second == b->second)
        Fail(path, line, "bond \"" + word + "\" to an atom that does not exist");
      if (!bonded.insert(std::minmax(a->second, b->second)).second) Fail(path, line, "bond \"" + word + "\" made twice");
      const char kind = word[op];
      // A ':' bond counts as order 1 in the load and is written with marked set.
      const unsigned order = kind == '=' ? 2 : kind == '#' ? 3 : 1;
      skeleton.bonds.push_back({a->second, b->second, order, kind == ':'});
      load[a->second] += order;
      load[b->second] += order;
    }
  }
  if (skeleton.bonds.size() > 32) Fail(path, line, "more than 32 bonds");
  // A positive charge allows one bond more. O+ with H1 and a double bond reaches 1 + 2 = 3 against
  // 2 + 1 and passes; a negative charge gives no allowance.
  for (unsigned i = 0; i < skeleton.atoms.size(); ++i) {
    const Atom& atom = skeleton.atoms[i];
    if (atom.element >= kPlaceholder) continue;  // checked per word
    if (atom.hydrogens + load[i] > MaxValence(atom.element) + (atom.charge > 0 ? 1 : 0))
      Fail(path, line, "atom " + atom.label + " with more hydrogens and bonds than its element carries");
  }
  return skeleton;
}

// "X N, Y O" into the four placeholder elements.
void ParseElements(const std::string& text, const Skeleton& skeleton, unsigned (&elements)[4], const std::string& path,
                   int line) {
  // given collects one bit per placeholder letter named, and it must equal the skeleton's mask
  // exactly. A group naming Y for a skeleton that uses only X fails, and so does one leaving X
  // out. Empty text gives no parts, so a skeleton without placeholders needs no list.
  unsigned given = 0;
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    part = Trim(part);
    static const std::string kNames = "XYZW";
    const std::size_t p = part.empty() ? std::string::npos : kNames.find(part[0]);
    if (p == std::string::npos || part.size() < 3 || part[1] != ' ' || Elements().count(part.substr(2)) == 0)
      Fail(path, line, "bad element \"" + part + "\"");
    if (given & (1u << p)) Fail(path, line, "element " + part.substr(0, 1) + " given twice");
    given |= 1u << p;
    elements[p] = Elements().at(part.substr(2));
  }
  if (given != skeleton.placeholders) Fail(path, line, "the elements given are not those the skeleton uses");
}

// Writes 0x, eight upper-case hex digits and a 'u' suffix, such as 0x7F000300u: 11 characters plus
// the terminator.
std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08Xu", value);
  return buffer;
}

}  // namespace

// Reads tokens.tsv into Forms, then the data file line by line. A header line selects the skeleton
// table (1) or the parent table (2), and each following row becomes a model entry that is copied
// once for each of its token groups. Because entries is a map keyed by code, the output lists
// entries in code order.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: substituent_prefix_gen <substituent_prefixes.md> <tokens.tsv> <prefixes.inc>\n");
    return 2;
  }
  const std::string path = argv[1];
  const Forms forms(argv[2]);
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot read");

  std::vector<Skeleton> skeletons;
  std::map<unsigned, Entry> entries;
  int table = 0;
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    // Lines before the first header, and lines not starting with '|', are skipped. A header
    // applies to every row after it until the next header.
    if (line.rfind("| Tokens | Skeleton |", 0) == 0) {
      table = 1;
      continue;
    }
    if (line.rfind("| Tokens | Builder |", 0) == 0) {
      table = 2;
      continue;
    }
    if (table == 0 || line.rfind("|", 0) != 0) continue;
    const std::vector<std::string> cells = table_text::RowCells(line, path, line_number);
    // The dash row under each header is skipped; the header lines themselves never reach this
    // point.
    if (table_text::IsRuleRow(cells)) continue;

    // model holds what every group of the row shares. For a skeleton row that is the index the
    // skeleton takes once pushed at the end of the row; for a parent row it is the builder kind
    // and the attachment atom.
    Skeleton skeleton;
    Entry model;
    if (table == 1) {
      if (cells.size() != 2) Fail(path, line_number, "a skeleton row needs two cells");
      skeleton = ParseSkeleton(cells[1], path, line_number);
      model.row = static_cast<unsigned>(skeletons.size());
    } else {
      if (cells.size() != 4) Fail(path, line_number, "a parent row needs four cells");
      if (cells[1] == "parent") {
        model.kind = 1;
      } else if (cells[1] == "ring") {
        model.kind = 2;
      } else {
        Fail(path, line_number, "unknown builder \"" + cells[1] + "\"");
      }
      // "N" maps to 0 and "slot k" to k for a single digit from 1 to 9, so "slot 10" is refused.
      if (cells[3] == "N") {
        model.atom = 0;
      } else if (cells[3].rfind("slot ", 0) == 0 && cells[3].size() == 6 && cells[3][5] >= '1' && cells[3][5] <= '9') {
        model.atom = static_cast<unsigned>(cells[3][5] - '0');
      } else {
        Fail(path, line_number, "unknown attachment atom \"" + cells[3] + "\"");
      }
    }
    for (const std::string& group : Groups(cells[0])) {
      std::vector<std::string> words;
      std::string elements;
      SplitGroup(group, words, elements, path, line_number);
      // Each group starts from the model and takes the code of its first word, and every other
      // word must give the same code. So CL, and CL- share a group only if both are forms of one
      // token.
      Entry entry = model;
      entry.code = forms.CodeOf(words[0], path, line_number);
      for (const std::string& word : words) {
        if (forms.CodeOf(word, path, line_number) != entry.code)
          Fail(path, line_number, "the words of \"" + group + "\" are not one token");
        entry.words += (entry.words.empty() ? "" : " ") + word;
      }
      if (table == 1) {
        // Elements are checked against this row's skeleton, so the groups of one skeleton row may
        // bind its placeholders to different elements.
        ParseElements(elements, skeleton, entry.elements, path, line_number);
      } else {
        if (!elements.empty()) Fail(path, line_number, "elements on a parent row");
        // "same" makes the token its own parent. A quoted parent word is looked up like a group
        // word, dots included, and the size check refuses a pair of quotes with nothing inside.
        if (cells[2] == "same") {
          entry.row = entry.code;
        } else if (cells[2].size() > 2 && cells[2].front() == '"' && cells[2].back() == '"') {
          entry.row = forms.CodeOf(cells[2].substr(1, cells[2].size() - 2), path, line_number);
        } else {
          Fail(path, line_number, "unreadable parent token \"" + cells[2] + "\"");
        }
      }
      if (!entries.emplace(entry.code, entry).second)
        Fail(path, line_number, "token " + std::to_string(entry.code) + " (" + words[0] + ") given twice");
    }
    // The skeleton is pushed only after all its groups, so the model.row taken earlier equals its
    // position here.
    if (table == 1) skeletons.push_back(skeleton);
  }
  if (skeletons.empty() || entries.empty()) Fail(path, line_number, "no rows");

  std::ofstream out(argv[3]);
  // Only the file name after the last '/' goes into the header. With no '/', npos + 1 wraps to 0
  // and the whole path is kept.
  out << "// Generated from " << path.substr(path.find_last_of('/') + 1) << " by substituent_prefix_gen.\n\n";
  out << "const PrefixAtom kPrefixAtoms[] = {\n";
  // first_atom and first_bond record where each skeleton starts in the flat atom and bond arrays.
  // Skeletons of 3 and 2 atoms start at 0 and 3.
  std::vector<unsigned> first_atom, first_bond;
  unsigned atom_total = 0;
  for (const Skeleton& s : skeletons) {
    first_atom.push_back(atom_total);
    out << "    // " << s.text << "\n";
    // Each atom is written as element, hydrogens, charge, mass and locant. Placeholders appear as
    // their raw values 240 to 243, and labels and stars are dropped, since the star survives as an
    // index in kPrefixSkeletons.
    for (const Atom& a : s.atoms) {
      out << "    {" << a.element << ", " << a.hydrogens << ", " << a.charge << ", " << a.mass << ", " << Hex(a.locant)
          << "},\n";
    }
    atom_total += static_cast<unsigned>(s.atoms.size());
  }
  out << "};\n\nconst PrefixBond kPrefixBonds[] = {\n";
  unsigned bond_total = 0;
  for (const Skeleton& s : skeletons) {
    first_bond.push_back(bond_total);
    // A skeleton without bonds still records its offset, equal to the next one's, but writes no
    // line.
    if (s.bonds.empty()) continue;
    out << "   ";
    for (const Bond& b : s.bonds)
      out << " {" << b.begin << ", " << b.end << ", " << b.order << ", " << (b.marked ? "true" : "false") << "},";
    out << "\n";
    bond_total += static_cast<unsigned>(s.bonds.size());
  }
  out << "};\n\nconst PrefixSkeleton kPrefixSkeletons[] = {\n";
  for (std::size_t i = 0; i < skeletons.size(); ++i) {
    out << "    {" << first_atom[i] << ", " << skeletons[i].atoms.size() << ", " << first_bond[i] << ", "
        << skeletons[i].bonds.size() << ", " << skeletons[i].star << "},\n";
  }
  out << "};\n\nconst PrefixEntry kPrefixEntries[] = {\n";
  for (const auto& [code, e] : entries) {
    out << "    {" << code << ", " << e.kind << ", " << e.row << ", {" << e.elements[0] << ", " << e.elements[1] << ", "
        << e.elements[2] << ", " << e.elements[3] << "}, " << e.atom << "},  // " << e.words << "\n";
  }
  out << "};\n\n// The entry of every token code, -1 for none.\nconst std::int16_t kPrefixIndex[] = {";
  const unsigned highest = entries.rbegin()->first;
  // index has one slot per code up to the highest, with -1 where a code has no entry. position
  // counts entries in the same map order that kPrefixEntries was written in, so entries for codes
  // 4 and 9 give index[4] = 0, index[9] = 1 and -1 elsewhere.
  std::vector<int> index(highest + 1, -1);
  int position = 0;
  for (const auto& entry : entries) index[entry.first] = position++;
  // Values are written 20 to a line, each followed by a comma.
  for (unsigned code = 0; code <= highest; ++code) out << (code % 20 == 0 ? "\n   " : "") << ' ' << index[code] << ',';
  out << "\n};\n";
  // The stream state reflects both a failed open and failed writes, so either case exits with 1
  // and no Fail message.
  return out ? 0 : 1;
}
