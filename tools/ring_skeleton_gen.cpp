// Compiles the ring skeletons of the named ring-system builders into C++.
//
//   ring_skeleton_gen <ring_skeletons.md> <skeletons.inc> <declarations.inc>
//
// The data file holds one table row per builder:
//
//   | Ring system | Builder | Skeleton | Position | Fusion atoms |
//
// (see the data file's header for the notation). The generator checks every
// row as it reads it and stops the build on the first fault: an atom whose
// number is not its slot, a locant given twice, a bond to an atom that does
// not exist or between atoms already bonded, an unknown element or mark, a
// position of the except list that names no atom, and an atom whose
// hydrogens and ring bonds exceed its element's valence (carbon 4, nitrogen
// 3, oxygen and sulfur 2), which catches a slipped hydrogen count.
//
// skeletons.inc holds, for each row, its atoms in creation order (fusion
// atoms first, then the numbered atoms), its bonds, its except list, the
// RingSkeleton record and the builder function; then kRingSkeletons, every
// record with its builder's name and source text, for the tests.
// declarations.inc declares the builder functions.

#include <cstdio>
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

// One atom of a skeleton, written out later in this field order as a SkeletonAtom initializer.
struct Atom {
  unsigned element = 0;
  unsigned hydrogens = 0;
  int slot = -1;  // -1: a fusion atom without a slot
  // 1 for [N], 2 for [N'], 0 otherwise. code comes from LocantOf, extra holds at most two map
  // entries, and from_carbon is set by the "N4 made from C4" rule.
  unsigned special = 0;
  unsigned code = 0;
  std::vector<unsigned> extra;
  bool from_carbon = false;
};

// begin and end index row.atoms, so fusion atoms are counted first. marked is true for a ':' bond
// and false for '-'.
struct Bond {
  unsigned begin, end;
  bool marked;
};

// slots counts every word before '|', "_" included, so it is the highest plain locant. position
// means the builder takes a position argument, own_locant is false for "map only", and fixed holds
// the except list.
struct Row {
  int line = 0;
  std::string system, builder, skeleton;
  unsigned slots = 0;
  std::vector<Atom> atoms;  // creation order
  std::vector<Bond> bonds;
  bool position = false;
  bool own_locant = true;
  std::vector<unsigned> fixed;
};

// Cells of "| a | b |" where a cell may hold "\|" for a bar.
std::vector<std::string> Cells(const std::string& row, const std::string& path, int line) {
  // Starting at index 1 skips the leading bar. The final bar closes the last cell, so "| a | b |"
  // gives {"a", "b"}; "\|" stays inside a cell as '|'.
  if (row.size() < 2 || row.back() != '|') Fail(path, line, "table row does not end in |");
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

// A locant as written in a skeleton ("3", "3a", "12c") to its code; 0 when
// the text is no locant.
unsigned LocantOf(const std::string& text) {
  // Digits, then at most one letter from a to o. "3a" gives 0x7F000000 + (3 << 8) + (1 << 4) =
  // 0x7F000310, and "12" gives 0x7F000C00. The letter fills bits 4 to 7, hence the limit at o
  // (15). The number must be 1 to 255 to fit bits 8 to 15.
  std::size_t i = 0;
  unsigned number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i++] - '0');
  if (i == 0 || number == 0 || number > 255) return 0;
  unsigned letter = 0;
  if (i < text.size() && text[i] >= 'a' && text[i] <= 'o') letter = static_cast<unsigned>(text[i++] - 'a' + 1);
  if (i != text.size()) return 0;
  return 0x7F000000u + (number << 8) + (letter << 4);
}

// A map entry is one of the named ones, or C or N followed by a locant without a letter. "N3"
// gives LocantOf("3") = 0x7F000300, which is masked to 0x000300 and combined with kind 0x03 as
// 0x03000300; "N3a" gives 0.
unsigned MapEntry(const std::string& text) {
  static const std::map<std::string, unsigned> kNamed = {
      {"alpha", 0x0E000000u}, {"beta", 0x0F000000u}, {"o", 0x0B000000u}, {"m", 0x0C000000u}, {"p", 0x0D000000u}};
  const auto named = kNamed.find(text);
  if (named != kNamed.end()) return named->second;
  static const std::map<char, unsigned> kKinds = {{'C', 0x02u}, {'N', 0x03u}};
  if (text.size() < 2 || kKinds.count(text[0]) == 0) return 0;
  const unsigned plain = LocantOf(text.substr(1));
  if (plain == 0 || (plain & 0xF0u) != 0) return 0;
  return (kKinds.at(text[0]) << 24) | (plain & 0xFFFF00u);
}

// Every element but carbon and nitrogen gets 2; ParseAtom admits only O and S besides those.
unsigned Valence(unsigned element) {
  switch (element) {
    case 6: return 4;
    case 7: return 3;
    default: return 2;
  }
}

// One atom word such as "C3aH1{N3}[N']"; the element and locant come first.
Atom ParseAtom(const std::string& word, const std::string& path, int line) {
  // Only the one-letter elements C, N, O and S. The locant runs over digits and the letters a to
  // o, and LocantOf must read it.
  static const std::map<char, unsigned> kElements = {{'C', 6}, {'N', 7}, {'O', 8}, {'S', 16}};
  Atom atom;
  if (word.empty() || kElements.count(word[0]) == 0) Fail(path, line, "unknown element in \"" + word + "\"");
  atom.element = kElements.at(word[0]);
  std::size_t i = 1;
  std::size_t start = i;
  while (i < word.size() && ((word[i] >= '0' && word[i] <= '9') || (word[i] >= 'a' && word[i] <= 'o'))) ++i;
  atom.code = LocantOf(word.substr(start, i - start));
  if (atom.code == 0) Fail(path, line, "no locant in \"" + word + "\"");
  if (i < word.size() && word[i] == 'H') {
    ++i;
    if (i >= word.size() || word[i] < '0' || word[i] > '4') Fail(path, line, "bad hydrogen count in \"" + word + "\"");
    atom.hydrogens = static_cast<unsigned>(word[i++] - '0');
  }
  // After the hydrogens only marks may follow: {map entry}, [N] or [N'], in any order, and a later
  // special overwrites an earlier one. An H after a mark fails as an unreadable mark.
  while (i < word.size()) {
    const char open = word[i];
    const char close = open == '{' ? '}' : open == '[' ? ']' : 0;
    const std::size_t end = close ? word.find(close, i) : std::string::npos;
    if (end == std::string::npos) Fail(path, line, "unreadable mark in \"" + word + "\"");
    const std::string inner = word.substr(i + 1, end - i - 1);
    if (open == '{') {
      const unsigned entry = MapEntry(inner);
      if (entry == 0) Fail(path, line, "unknown locant-map entry {" + inner + "}");
      atom.extra.push_back(entry);
    } else if (inner == "N") {
      atom.special = 1;
    } else if (inner == "N'") {
      atom.special = 2;
    } else {
      Fail(path, line, "unknown special slot [" + inner + "]");
    }
    i = end + 1;
  }
  // Two entries match the two map fields that are written out for each atom.
  if (atom.extra.size() > 2) Fail(path, line, "more than two map entries on one atom");
  return atom;
}

// The skeleton reads "numbered atoms | fusion atoms ; bonds"; the fusion part may be left out, but
// the ';' may not.
void ParseSkeleton(Row& row, const std::string& path) {
  const int line = row.line;
  const std::size_t semicolon = row.skeleton.find(';');
  if (semicolon == std::string::npos) Fail(path, line, "no bond list");
  std::string atoms_text = row.skeleton.substr(0, semicolon);
  const std::size_t bar = atoms_text.find('|');
  const std::string fusion_text = bar == std::string::npos ? "" : atoms_text.substr(bar + 1);
  if (bar != std::string::npos) atoms_text = atoms_text.substr(0, bar);

  std::vector<Atom> numbered, fusion;
  std::istringstream slots(atoms_text);
  // Each word takes the next slot, and "_" leaves it empty. An atom's locant must equal its slot
  // without a letter, so the third word is "_" or an atom numbered 3. slot is stored counted from
  // 0.
  for (std::string word; slots >> word;) {
    ++row.slots;
    if (word == "_") continue;
    Atom atom = ParseAtom(word, path, line);
    if ((atom.code & 0xF0u) != 0 || ((atom.code >> 8) & 0xFFu) != row.slots)
      Fail(path, line, "atom \"" + word + "\" is not numbered as its slot " + std::to_string(row.slots));
    atom.slot = static_cast<int>(row.slots) - 1;
    numbered.push_back(atom);
  }
  std::istringstream fused(fusion_text);
  for (std::string word; fused >> word;) {
    Atom atom = ParseAtom(word, path, line);
    // Fusion atoms need a lettered locant such as 3a, keep slot -1, and may not take a special
    // slot.
    if ((atom.code & 0xF0u) == 0) Fail(path, line, "fusion atom \"" + word + "\" has no letter");
    if (atom.special != 0) Fail(path, line, "a fusion atom in a special slot");
    fusion.push_back(atom);
  }
  // Fusion atoms come first, so bond indices and the generated atom array count them before the
  // numbered atoms.
  row.atoms = fusion;
  row.atoms.insert(row.atoms.end(), numbered.begin(), numbered.end());
  if (row.atoms.size() > 64) Fail(path, line, "more than 64 atoms");

  // Maps each locant code to its position in row.atoms; a code given twice fails.
  std::map<unsigned, unsigned> index;
  for (unsigned i = 0; i < row.atoms.size(); ++i) {
    if (!index.emplace(row.atoms[i].code, i).second) Fail(path, line, "a locant given twice");
  }
  std::set<std::pair<unsigned, unsigned>> bonded;
  std::vector<unsigned> degree(row.atoms.size(), 0);
  std::istringstream bonds(row.skeleton.substr(semicolon + 1));
  for (std::string word; bonds >> word;) {
    // A bond word is two locants joined by ':' or '-', e.g. "3a:4". An unreadable locant gives 0,
    // which no atom carries (ParseAtom refuses 0), so it fails as a missing atom; so does a bond
    // from an atom to itself.
    const std::size_t op = word.find_first_of(":-");
    if (op == std::string::npos) Fail(path, line, "unreadable bond \"" + word + "\"");
    const auto a = index.find(LocantOf(word.substr(0, op)));
    const auto b = index.find(LocantOf(word.substr(op + 1)));
    if (a == index.end() || b == index.end() || a->second == b->second)
      Fail(path, line, "bond \"" + word + "\" to an atom that does not exist");
    // The sorted pair makes "1-2" and "2:1" the same bond for the duplicate check.
    const auto key = std::minmax(a->second, b->second);
    if (!bonded.insert(key).second) Fail(path, line, "bond \"" + word + "\" made twice");
    row.bonds.push_back({a->second, b->second, word[op] == ':'});
    ++degree[a->second];
    ++degree[b->second];
  }
  // Each bond counts once for both of its atoms, whatever its mark. A carbon with H2 and three
  // ring bonds totals 5, more than 4, and fails.
  for (unsigned i = 0; i < row.atoms.size(); ++i) {
    if (row.atoms[i].hydrogens + degree[i] > Valence(row.atoms[i].element))
      Fail(path, line, "an atom with more hydrogens and bonds than its valence");
  }
}

// "none" leaves position false, "indicated" sets it, and "indicated except ..." sets it and fills
// fixed; any other text fails.
void ParsePosition(Row& row, const std::string& text, const std::string& path) {
  if (text == "none") return;
  row.position = true;
  if (text == "indicated") return;
  const std::string prefix = "indicated except ";
  if (text.compare(0, prefix.size(), prefix) != 0) Fail(path, row.line, "unknown position \"" + text + "\"");
  std::istringstream words(text.substr(prefix.size()));
  for (std::string word; words >> word;) {
    const unsigned code = LocantOf(word);
    bool found = false;
    for (const Atom& atom : row.atoms) found = found || atom.code == code;
    // An empty slot (bilin's 20) may be listed too.
    if ((code & 0xF0u) == 0 && ((code >> 8) & 0xFFu) >= 1 && ((code >> 8) & 0xFFu) <= row.slots) found = true;
    if (!found) Fail(path, row.line, "except position " + word + " names no atom or slot");
    // A plain number is passed as the number, a lettered locant as its code.
    row.fixed.push_back((code & 0xF0u) == 0 ? (code >> 8) & 0xFFu : code);
  }
}

// The first comma part must be "own locant" or "map only". Every further part must be exactly "N4
// made from C4". That rule flags the nitrogen in slot index 3, which is locant 4, and fails when
// that slot holds no nitrogen.
void ParseFusion(Row& row, const std::string& text, const std::string& path) {
  std::istringstream parts(text);
  std::string first;
  std::getline(parts, first, ',');
  first = Trim(first);
  if (first == "map only") {
    row.own_locant = false;
  } else if (first != "own locant") {
    Fail(path, row.line, "unknown fusion-atom rule \"" + first + "\"");
  }
  for (std::string part; std::getline(parts, part, ',');) {
    part = Trim(part);
    const std::string prefix = "N4 made from C4";
    if (part != prefix) Fail(path, row.line, "unknown rule \"" + part + "\"");
    bool found = false;
    for (Atom& atom : row.atoms) {
      if (atom.slot == 3 && atom.element == 7) {
        atom.from_carbon = true;
        found = true;
      }
    }
    if (!found) Fail(path, row.line, "no nitrogen 4 to make from a carbon");
  }
}

std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08Xu", value);
  return buffer;
}

// Makes a C string literal by escaping '"' and '\\'; every other character passes unchanged.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// Reads and checks every row first and writes both outputs only afterwards.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ring_skeleton_gen <ring_skeletons.md> <skeletons.inc> <declarations.inc>\n");
    return 2;
  }
  const std::string path = argv[1];
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot read");
  std::vector<Row> rows;
  std::set<std::string> builders;
  bool in_table = false;
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    // Nothing here ends a table, so once the header is seen, every later line starting with '|'
    // that is not a separator is read as a row.
    if (line.rfind("| Ring system |", 0) == 0) {
      in_table = true;
      continue;
    }
    if (!in_table || line.rfind("|", 0) != 0 || line.rfind("|---", 0) == 0) continue;
    const std::vector<std::string> cells = Cells(line, path, line_number);
    if (cells.size() != 5) Fail(path, line_number, "a row needs five cells");
    Row row;
    row.line = line_number;
    row.system = cells[0];
    row.builder = cells[1];
    // Names must start with "Build" and be unique. Each name becomes a function, and the name
    // without "Build" prefixes the generated array names.
    if (row.builder.rfind("Build", 0) != 0 || !builders.insert(row.builder).second)
      Fail(path, line_number, "builder name missing or given twice");
    // The backquotes around the skeleton are required and then stripped.
    if (cells[2].size() < 2 || cells[2].front() != '`' || cells[2].back() != '`')
      Fail(path, line_number, "the skeleton stands in backquotes");
    row.skeleton = cells[2].substr(1, cells[2].size() - 2);
    // ParsePosition and ParseFusion search row.atoms, so ParseSkeleton must run first.
    ParseSkeleton(row, path);
    ParsePosition(row, cells[3], path);
    ParseFusion(row, cells[4], path);
    rows.push_back(row);
  }
  // A file without rows fails rather than producing empty outputs.
  if (rows.empty()) Fail(path, line_number, "no rows");

  std::ofstream out(argv[2]);
  std::ofstream decl(argv[3]);
  out << "// Generated from " << path.substr(path.find_last_of('/') + 1) << " by ring_skeleton_gen.\n\n";
  decl << "// Generated from " << path.substr(path.find_last_of('/') + 1) << " by ring_skeleton_gen.\n\n";
  for (const Row& row : rows) {
    // BuildX gives the arrays kXAtoms and kXBonds, the optional kXFixed, and the record
    // kXSkeleton.
    const std::string name = row.builder.substr(5);
    out << "// " << row.system << "\nconst SkeletonAtom k" << name << "Atoms[] = {\n";
    for (const Atom& a : row.atoms) {
      // Missing map entries are written as 0.
      out << "    {" << a.element << ", " << a.hydrogens << ", " << a.slot << ", " << a.special << ", " << Hex(a.code)
          << ", {" << Hex(a.extra.size() > 0 ? a.extra[0] : 0) << ", " << Hex(a.extra.size() > 1 ? a.extra[1] : 0)
          << "}, " << (a.from_carbon ? "true" : "false") << "},\n";
    }
    out << "};\nconst SkeletonBond k" << name << "Bonds[] = {\n   ";
    for (const Bond& b : row.bonds) out << " {" << b.begin << ", " << b.end << ", " << (b.marked ? "true" : "false") << "},";
    out << "\n};\n";
    // The Fixed array exists only for rows with an except list; other records get nullptr and a
    // count of 0.
    if (!row.fixed.empty()) {
      out << "const std::uint32_t k" << name << "Fixed[] = {";
      for (unsigned f : row.fixed) out << Hex(f) << ", ";
      out << "};\n";
    }
    out << "const RingSkeleton k" << name << "Skeleton = {" << Quoted(row.builder) << ", " << Quoted(row.skeleton)
        << ", " << row.slots << ", k" << name << "Atoms, " << row.atoms.size() << ", k" << name << "Bonds, "
        << row.bonds.size() << ", " << (row.position ? "true" : "false") << ", " << (row.own_locant ? "true" : "false")
        << ", " << (row.fixed.empty() ? "nullptr" : "k" + name + "Fixed") << ", " << row.fixed.size() << "};\n";
    // Rows with a position rule get a builder that takes position, and the others pass 0 to
    // BuildFromSkeleton. declarations.inc receives the same signature.
    if (row.position) {
      out << "std::unique_ptr<ParseFragment> " << row.builder
          << "(ROVeza::ZQMolBase& mol, std::uint32_t position) {\n  return BuildFromSkeleton(mol, k" << name
          << "Skeleton, position);\n}\n\n";
      decl << "std::unique_ptr<ParseFragment> " << row.builder << "(ROVeza::ZQMolBase& mol, std::uint32_t position);\n";
    } else {
      out << "std::unique_ptr<ParseFragment> " << row.builder << "(ROVeza::ZQMolBase& mol) {\n  return BuildFromSkeleton(mol, k"
          << name << "Skeleton, 0);\n}\n\n";
      decl << "std::unique_ptr<ParseFragment> " << row.builder << "(ROVeza::ZQMolBase& mol);\n";
    }
  }
  // Holds every record in table order.
  out << "const RingSkeleton* const kRingSkeletonList[] = {\n";
  for (const Row& row : rows) out << "    &k" << row.builder.substr(5) << "Skeleton,\n";
  out << "};\n";
  // The exit status is 1 when either output stream failed.
  return out && decl ? 0 : 1;
}
