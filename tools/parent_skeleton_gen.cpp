// Compiles the case table of the first parent builder into C++.
//
//   parent_skeleton_gen <parent_a_to_c.md> <tokens.tsv> <rows.inc>
//
// The data file holds one table row per case:
//
//   | Tokens | Builds | Base | Skeleton |
//
// (see the data file's header for the notation). The generator checks every
// row as it reads it and stops the build on the first fault: a code whose
// word in tokens.tsv is not the spelling given, a code in two rows, a ring
// or parent word that is no token, an atom or bond that names an atom that
// does not exist, an atom of the base changed without a way to find it, a
// base atom joined to a new atom without its final hydrogen count, a new
// bond with the aromatic mark, an atom written twice with two states, an
// atom whose hydrogens and bonds exceed its element's valence, and a table
// whose code count is not the builder's (489 codes, 48 of them outside the
// builder's own stretch of the alphabet, 28 to 906).
//
// rows.inc holds the atoms, bonds, slots, map entries and stereo centres of
// every row, the row records with their skeleton text for the tests, and
// ParentRowOfToken, the switch from a token code to its row.

#include <algorithm>
#include <cstdint>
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

std::string g_path;
int g_line = 0;

[[noreturn]] void Bad(const std::string& message) { Fail(g_path, g_line, message); }

// --- locant codes, as the builders use them ---------------------------------

constexpr unsigned kPlain = 0x7f;

unsigned Make(unsigned kind, unsigned number, unsigned letter = 0, unsigned primes = 0) {
  return (kind << 24) | (number << 8) | (letter << 4) | primes;
}

const std::map<std::string, unsigned> kGreek = {
    {"alpha", 0x0e}, {"beta", 0x0f}, {"gamma", 0x10}, {"delta", 0x11}, {"epsilon", 0x12}};

const std::map<std::string, unsigned> kElementKinds = {{"B", 0x01}, {"C", 0x02}, {"N", 0x03}, {"O", 0x04},
                                                        {"P", 0x05}, {"S", 0x06}, {"As", 0x07}, {"Se", 0x08}, {"Te", 0x0a}};

// The elements 1 to 111 by symbol.
const std::map<std::string, unsigned> kElements = {
    {"H", 1}, {"He", 2}, {"Li", 3}, {"Be", 4}, {"B", 5}, {"C", 6}, {"N", 7}, {"O", 8}, {"F", 9}, {"Ne", 10},
    {"Na", 11}, {"Mg", 12}, {"Al", 13}, {"Si", 14}, {"P", 15}, {"S", 16}, {"Cl", 17}, {"Ar", 18}, {"K", 19}, {"Ca", 20},
    {"Sc", 21}, {"Ti", 22}, {"V", 23}, {"Cr", 24}, {"Mn", 25}, {"Fe", 26}, {"Co", 27}, {"Ni", 28}, {"Cu", 29}, {"Zn", 30},
    {"Ga", 31}, {"Ge", 32}, {"As", 33}, {"Se", 34}, {"Br", 35}, {"Kr", 36}, {"Rb", 37}, {"Sr", 38}, {"Y", 39}, {"Zr", 40},
    {"Nb", 41}, {"Mo", 42}, {"Tc", 43}, {"Ru", 44}, {"Rh", 45}, {"Pd", 46}, {"Ag", 47}, {"Cd", 48}, {"In", 49}, {"Sn", 50},
    {"Sb", 51}, {"Te", 52}, {"I", 53}, {"Xe", 54}, {"Cs", 55}, {"Ba", 56}, {"La", 57}, {"Ce", 58}, {"Pr", 59}, {"Nd", 60},
    {"Pm", 61}, {"Sm", 62}, {"Eu", 63}, {"Gd", 64}, {"Tb", 65}, {"Dy", 66}, {"Ho", 67}, {"Er", 68}, {"Tm", 69}, {"Yb", 70},
    {"Lu", 71}, {"Hf", 72}, {"Ta", 73}, {"W", 74}, {"Re", 75}, {"Os", 76}, {"Ir", 77}, {"Pt", 78}, {"Au", 79}, {"Hg", 80},
    {"Tl", 81}, {"Pb", 82}, {"Bi", 83}, {"Po", 84}, {"At", 85}, {"Rn", 86}, {"Fr", 87}, {"Ra", 88}, {"Ac", 89}, {"Th", 90},
    {"Pa", 91}, {"U", 92}, {"Np", 93}, {"Pu", 94}, {"Am", 95}, {"Cm", 96}, {"Bk", 97}, {"Cf", 98}, {"Es", 99}, {"Fm", 100},
    {"Md", 101}, {"No", 102}, {"Lr", 103}, {"Rf", 104}, {"Db", 105}, {"Sg", 106}, {"Bh", 107}, {"Hs", 108}, {"Mt", 109}, {"Ds", 110},
    {"Rg", 111}};

// Highest bond count (hydrogens and bond orders) of the elements that the
// cases join; a charge of +1 adds one (ammonium), -1 takes one away for
// the elements left of carbon's group and keeps it otherwise.
unsigned MaxValence(unsigned element, int charge) {
  unsigned v = 8;
  switch (element) {
    case 5: v = charge < 0 ? 4 : 3; break;
    case 6: v = 4; break;
    case 7: v = charge > 0 ? 4 : 5; break;  // the oxoacid and oxide forms N(=O)(OH)3, HC#N=O
    case 8: v = charge > 0 ? 3 : 2; break;
    case 16: case 34: case 52: v = 6; break;
    case 9: case 17: case 35: case 53: v = 7; break;  // the fluorine oxoacids F(=O)(=O)O
    case 33: case 83: v = charge > 0 ? 4 : 5; break;
    default: break;
  }
  return v;
}

// A locant as the map and the bond lists write it: "4a", "1'", "N2'", "O",
// "alpha", "o'", "K8", "As". Fails on anything else.
unsigned ParseLocant(const std::string& text) {
  std::size_t i = 0;
  auto primes = [&]() {
    unsigned n = 0;
    while (i < text.size() && text[i] == '\'') ++n, ++i;
    return n;
  };
  if (text == "K8") return 8;
  if (kGreek.count(text)) return kGreek.at(text) << 24;
  if (!text.empty() && (text[0] == 'o' || text[0] == 'm' || text[0] == 'p') &&
      (text.size() == 1 || text[1] == '\'')) {
    const unsigned kind = text[0] == 'o' ? 0x0b : text[0] == 'm' ? 0x0c : 0x0d;
    i = 1;
    const unsigned p = primes();
    if (i != text.size()) Bad("bad locant " + text);
    return Make(kind, 0, 0, p);
  }
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    unsigned number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i++] - '0');
    unsigned letter = 0;
    if (i < text.size() && text[i] >= 'a' && text[i] <= 'h') letter = text[i++] - 'a' + 1;
    const unsigned p = primes();
    if (i != text.size() || number == 0) Bad("bad locant " + text);
    return Make(kPlain, number, letter, p);
  }
  std::string symbol;
  while (i < text.size() && ((i == 0 && text[i] >= 'A' && text[i] <= 'Z') || (i > 0 && text[i] >= 'a' && text[i] <= 'z')))
    symbol += text[i++];
  if (!kElementKinds.count(symbol)) Bad("bad locant " + text);
  unsigned number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i++] - '0');
  const unsigned p = primes();
  if (i != text.size()) Bad("bad locant " + text);
  return Make(kElementKinds.at(symbol), number, 0, p);
}

// --- rows ---------------------------------------------------------------

enum BaseKind {
  kBaseNone, kBaseChain, kBaseCycloalkane, kBaseBenzene, kBaseBenzenePair, kBasePrimedBenzene, kBaseRing,
  kBaseNaphthalene, kBaseTetralin, kBaseChromene, kBaseBornane, kBaseNorbornane, kBaseCymene, kBaseCarvone,
  kBaseAtom, kBaseParent, kBaseIndole, kBaseMenthane
};

const std::map<std::string, BaseKind> kBaseWords = {
    {"none", kBaseNone},          {"chain", kBaseChain},         {"cycloalkane", kBaseCycloalkane},
    {"benzene", kBaseBenzene},    {"ring", kBaseRing},           {"naphthalene", kBaseNaphthalene},
    {"tetralin", kBaseTetralin},  {"chromene", kBaseChromene},   {"bornane", kBaseBornane},
    {"norbornane", kBaseNorbornane}, {"cymene", kBaseCymene},    {"carvone", kBaseCarvone},
    {"atom", kBaseAtom},          {"parent", kBaseParent},       {"indole", kBaseIndole},
    {"menthane", kBaseMenthane}};

const char* const kBaseEnum[] = {"kNone", "kChain", "kCycloalkane", "kBenzene", "kBenzenePair",
                                 "kPrimedBenzene", "kRing", "kNaphthalene", "kTetralin", "kChromene",
                                 "kBornane", "kNorbornane", "kCymene", "kCarvone", "kAtom", "kParent",
                                 "kIndole", "kMenthane"};

struct Atom {
  std::string text;  // as first written
  unsigned element = 0;
  int tag = 0;           // (k), 0 without
  unsigned own = 0;      // own locant code, 0 without
  int hydrogens = -1;    // -1: not written
  int charge = 0;
  bool charge_written = false;
  std::vector<unsigned> map;
  unsigned specials = 0;  // bits 0-3: [N] [N'] [X] [X']
  bool base = false;
  int base_slot = 0;      // (t)=s hint
  unsigned base_key = 0;  // (t)=L hint: the base's map entry L
  int listing = 0;        // first position in the skeleton
  int preceding_tag = 0;  // highest tag written before it in its part
  unsigned bond_sum = 0;
};

struct Bond {
  int a, b;
  unsigned order;
  bool marked;
};

struct Row {
  int line = 0;
  std::vector<unsigned> codes;
  std::string skeleton;
  bool forward = false;
  BaseKind base = kBaseNone;
  unsigned base_token = 0;
  int arg = 0, flag = 0, tags = 0;
  std::vector<unsigned> cis;
  std::map<int, int> tag_slots;
  std::map<int, unsigned> tag_keys;
  std::vector<std::string> order;
  std::vector<std::vector<std::string>> stereo;  // centre, neighbours..., value
  std::vector<Atom> atoms;
  std::vector<int> slots, primed;  // atom indices, -1 empty
  std::vector<Bond> bonds;
  bool implied_omp = false;
};

// The word table: code to its forms.
std::map<std::string, unsigned> g_code_of_form;
std::map<unsigned, std::set<std::string>> g_forms_of_code;

void ReadTokens(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot read");
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> columns;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t tab = text.find('\t', pos);
      columns.push_back(text.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
      if (tab == std::string::npos) break;
      pos = tab + 1;
    }
    const unsigned code = static_cast<unsigned>(std::stoul(columns[0]));
    std::vector<std::string> forms{columns.size() > 1 ? columns[1] : ""};
    if (columns.size() > 2) {
      std::stringstream alternatives(columns[2]);
      std::string form;
      while (std::getline(alternatives, form, '|')) forms.push_back(form);
    }
    for (const std::string& form : forms) {
      if (form.empty()) continue;
      g_forms_of_code[code].insert(form);
      g_code_of_form.emplace(form, code);
    }
  }
}

// The Greek-letter notation of the tables, as the lexer reads it.
std::string Spelled(std::string word) {
  const std::pair<const char*, const char*> greek[] = {{"$A-", "ALPHA-"}, {"$B-", "BETA-"}, {"$C-", "GAMMA-"}};
  for (const auto& [from, to] : greek) {
    if (word.rfind(from, 0) == 0) word = to + word.substr(3);
  }
  return word;
}

unsigned CodeOfWord(const std::string& word) {
  const auto found = g_code_of_form.find(word);
  if (found == g_code_of_form.end()) Bad("no token has the form " + word);
  return found->second;
}

// The Tokens cell: `259 "ACETONE", 260 "ACETONYL"`; a spelling without a
// code shares the one before it.
std::vector<unsigned> ParseTokens(const std::string& cell) {
  std::vector<unsigned> codes;
  std::size_t i = 0;
  unsigned current = 0;
  while (i < cell.size()) {
    while (i < cell.size() && (cell[i] == ' ' || cell[i] == ',')) ++i;
    if (i == cell.size()) break;
    if (cell[i] >= '0' && cell[i] <= '9') {
      unsigned number = 0;
      while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') number = number * 10 + (cell[i++] - '0');
      current = number;
      codes.push_back(number);
      while (i < cell.size() && cell[i] == ' ') ++i;
    }
    if (i == cell.size() || cell[i] != '"') Bad("a token is written as code and \"WORD\"");
    const std::size_t close = cell.find('"', i + 1);
    if (close == std::string::npos || current == 0) Bad("bad token list");
    const std::string word = Spelled(cell.substr(i + 1, close - i - 1));
    if (!g_forms_of_code[current].count(word)) Bad("token " + std::to_string(current) + " is not spelled " + word);
    i = close + 1;
  }
  if (codes.empty()) Bad("a row without a token");
  return codes;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

int Number(const std::string& word) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) Bad("not a number: " + word);
  return std::stoi(word);
}

unsigned QuotedToken(const std::string& word) {
  if (word.size() < 3 || word.front() != '"' || word.back() != '"') Bad("a token word is quoted: " + word);
  return CodeOfWord(word.substr(1, word.size() - 2));
}

void ParseBase(Row& row, const std::string& cell) {
  std::vector<std::string> words = Words(cell);
  std::size_t i = 0;
  if (i < words.size() && words[i] == "forward") row.forward = true, ++i;
  if (i == words.size()) Bad("empty base");
  if (words[i] == "primed") {
    if (i + 1 >= words.size() || words[i + 1] != "benzene") Bad("primed what?");
    row.base = kBasePrimedBenzene;
    i += 2;
  } else {
    const auto kind = kBaseWords.find(words[i]);
    if (kind == kBaseWords.end()) Bad("unknown base " + words[i]);
    row.base = kind->second;
    ++i;
  }
  auto next = [&]() -> const std::string& {
    if (i >= words.size()) Bad("base too short: " + cell);
    return words[i++];
  };
  switch (row.base) {
    case kBaseChain: row.arg = Number(next()); row.flag = Number(next()); break;
    case kBaseCycloalkane: case kBaseChromene: case kBaseCymene: case kBaseAtom: case kBaseIndole:
    case kBaseMenthane:
      row.arg = Number(next());
      break;
    case kBaseRing: row.base_token = QuotedToken(next()); row.arg = Number(next()); break;
    case kBaseParent: row.base_token = QuotedToken(next()); break;
    case kBaseBenzene:
      if (i < words.size() && words[i] == "benzene") row.base = kBaseBenzenePair, ++i;
      break;
    default: break;
  }
  while (i < words.size()) {
    const std::string& word = next();
    if (word == "cis") {
      while (i < words.size() && words[i].find_first_not_of("0123456789") == std::string::npos)
        row.cis.push_back(static_cast<unsigned>(Number(next())));
    } else if (word == "tags") {
      row.tags = Number(next());
    } else if (word == "order") {
      while (i < words.size()) row.order.push_back(next());
    } else if (word == "stereo") {
      while (i < words.size()) {
        // centre:n1,n2,n3[,n4]=value
        const std::string& item = next();
        const std::size_t colon = item.find(':'), equals = item.rfind('=');
        if (colon == std::string::npos || equals == std::string::npos || equals < colon) Bad("bad stereo " + item);
        std::vector<std::string> parts{item.substr(0, colon)};
        std::stringstream list(item.substr(colon + 1, equals - colon - 1));
        std::string ref;
        while (std::getline(list, ref, ',')) parts.push_back(ref);
        parts.push_back(item.substr(equals + 1));
        row.stereo.push_back(parts);
      }
    } else if (word.size() > 3 && word[0] == '(' && word.find(")=") != std::string::npos) {
      const std::size_t close = word.find(')');
      const std::string place = word.substr(close + 2);
      const int tag = Number(word.substr(1, close - 1));
      if (!place.empty() && place[0] >= '0' && place[0] <= '9') {
        row.tag_slots[tag] = Number(place);
      } else {
        const unsigned key = ParseLocant(place);
        if ((key >> 24) == kPlain) Bad("a base map hint names a plain locant: " + word);
        row.tag_keys[tag] = key;
      }
    } else {
      Bad("unknown base word " + word);
    }
  }
}

// The key that names an atom in a row: "t<k>" for a tag, "l<code>" for an
// own locant.
std::string KeyOf(int tag, unsigned own) {
  return tag != 0 ? "t" + std::to_string(tag) : "l" + std::to_string(own);
}

// The atom key of a reference in a bond, stereo or order list.
std::string RefKey(const std::string& ref) {
  if (ref.size() > 2 && ref.front() == '(' && ref.back() == ')') return KeyOf(Number(ref.substr(1, ref.size() - 2)), 0);
  return KeyOf(0, ParseLocant(ref));
}

Atom ParseAtom(const std::string& text) {
  Atom atom;
  atom.text = text;
  std::size_t i = 0;
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') Bad("bad atom " + text);
  std::string symbol(1, text[i++]);
  bool greek_next = false;
  for (const auto& [word, kind] : kGreek) greek_next = greek_next || text.compare(i, word.size(), word) == 0;
  if (!greek_next && i < text.size() && text[i] >= 'a' && text[i] <= 'z') symbol += text[i++];
  if (!kElements.count(symbol)) Bad("unknown element in " + text);
  atom.element = kElements.at(symbol);
  // Own locant: a tag, a number, a Greek letter or an element locant.
  if (i < text.size() && text[i] == '(') {
    const std::size_t close = text.find(')', i);
    if (close == std::string::npos) Bad("bad tag in " + text);
    atom.tag = Number(text.substr(i + 1, close - i - 1));
    i = close + 1;
  } else {
    std::size_t end = i;
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || (text[end] >= 'a' && text[end] <= 'h') ||
                                   text[end] == '\''))
        ++end;
    } else if (greek_next) {
      while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
    } else if (i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && text[i] != 'H') {
      ++end;
      while (end < text.size() && text[end] == '\'') ++end;
    }
    if (end > i) atom.own = ParseLocant(text.substr(i, end - i));
    i = end;
  }
  if (atom.tag == 0 && atom.own == 0) Bad("an atom has neither tag nor own locant: " + text);
  if (i < text.size() && text[i] == 'H') {
    std::size_t end = ++i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    atom.hydrogens = Number(text.substr(i, end - i));
    i = end;
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    atom.charge = text[i] == '+' ? 1 : -1;
    atom.charge_written = true;
    ++i;
  }
  while (i < text.size()) {
    const char open = text[i];
    const char closing = open == '{' ? '}' : open == '[' ? ']' : 0;
    const std::size_t close = closing ? text.find(closing, i) : std::string::npos;
    if (close == std::string::npos) Bad("bad marks in " + text);
    const std::string inside = text.substr(i + 1, close - i - 1);
    if (open == '{') {
      std::stringstream list(inside);
      std::string locant;
      while (std::getline(list, locant, ',')) atom.map.push_back(ParseLocant(locant));
    } else {
      const std::map<std::string, unsigned> specials = {{"N", 1}, {"N'", 2}, {"X", 4}, {"X'", 8}};
      if (!specials.count(inside)) Bad("unknown special slot in " + text);
      atom.specials |= specials.at(inside);
    }
    i = close + 1;
  }
  return atom;
}

void ParseSkeleton(Row& row, std::string text) {
  if (text.size() < 2 || text.front() != '`' || text.back() != '`') Bad("the skeleton is in backticks");
  text = text.substr(1, text.size() - 2);
  for (std::size_t at; (at = text.find("\\|")) != std::string::npos;) text.replace(at, 2, "|");
  row.skeleton = text;
  const std::size_t semicolon = text.find(';');
  const std::vector<std::string> atom_words = Words(text.substr(0, semicolon));
  std::vector<std::string> bond_words;
  if (semicolon != std::string::npos) bond_words = Words(text.substr(semicolon + 1));
  std::map<std::string, int> index_of;
  int part = 0;  // 0 slots, 1 primed, 2 outside
  int listing = 0;
  int max_tag[2] = {0, 0};  // the highest tag so far in the slots and outside them
  for (const std::string& word : atom_words) {
    if (word == "||") {
      if (part != 0) Bad("|| after the primed atoms");
      part = 1;
      continue;
    }
    if (word == "|") {
      part = 2;
      continue;
    }
    int index = -1;
    if (word != "_") {
      Atom atom = ParseAtom(word);
      const std::string key = KeyOf(atom.tag, atom.own);
      const auto found = index_of.find(key);
      if (found != index_of.end()) {
        if (row.atoms[found->second].text != word) Bad("atom written twice with two states: " + word);
        if (part == 2) Bad("atom outside the slots written twice: " + word);
        index = found->second;
      } else {
        atom.listing = listing++;
        atom.preceding_tag = max_tag[part == 2];
        max_tag[part == 2] = std::max(max_tag[part == 2], atom.tag);
        index = static_cast<int>(row.atoms.size());
        index_of[key] = index;
        row.atoms.push_back(atom);
      }
    } else if (part != 0) {
      Bad("an empty slot outside the slots");
    }
    if (part == 0) row.slots.push_back(index);
    if (part == 1) row.primed.push_back(index);
  }
  if (row.slots.empty()) Bad("a fragment without slots");
  auto atom_of = [&](const std::string& ref) {
    const auto found = index_of.find(RefKey(ref));
    if (found == index_of.end()) Bad("reference to an atom not in the skeleton: " + ref);
    return found->second;
  };
  for (const std::string& word : bond_words) {
    if (word == "ring") {
      for (int k = 1; k <= 6; ++k) row.bonds.push_back({atom_of(std::to_string(k)), atom_of(std::to_string(k % 6 + 1)), 1, true});
      row.implied_omp = true;
      continue;
    }
    const std::size_t at = word.find_first_of("-=#:", 1);
    if (at == std::string::npos) Bad("bad bond " + word);
    const char kind = word[at];
    Bond bond{atom_of(word.substr(0, at)), atom_of(word.substr(at + 1)), kind == '=' ? 2u : kind == '#' ? 3u : 1u,
              kind == ':'};
    if (bond.a == bond.b) Bad("a bond from an atom to itself: " + word);
    for (const Bond& other : row.bonds) {
      if ((other.a == bond.a && other.b == bond.b) || (other.a == bond.b && other.b == bond.a))
        Bad("two bonds between the same atoms: " + word);
    }
    row.bonds.push_back(bond);
  }
  for (const auto& stereo : row.stereo) {
    for (std::size_t k = 0; k + 1 < stereo.size(); ++k) atom_of(stereo[k]);
  }
  for (const std::string& ref : row.order) atom_of(ref);
}

// Which atoms the base makes, and the checks that tie the skeleton to it.
void Settle(Row& row) {
  const auto in_base = [&](const Atom& atom) -> bool {
    if (atom.tag != 0) return atom.tag <= row.tags;
    // Another parent's atoms with a locant of their own (an amino nitrogen
    // under N) are its own; the rows on a parent make only tagged atoms.
    if (row.base == kBaseParent) return true;
    if ((atom.own >> 24) != kPlain) return false;
    const unsigned number = (atom.own >> 8) & 0xffff, letter = (atom.own >> 4) & 0xf, primes = atom.own & 0xf;
    switch (row.base) {
      case kBaseNone: case kBaseAtom: return false;
      case kBaseChain: case kBaseCycloalkane:
        return letter == 0 && primes == 0 && number >= 1 && static_cast<int>(number) <= row.arg;
      case kBaseBenzene: return letter == 0 && primes == 0 && number <= 6;
      case kBaseBenzenePair: return letter == 0 && primes <= 1 && number <= 6;
      case kBasePrimedBenzene: return letter == 0 && primes == 1 && number <= 6;
      default: return true;
    }
  };
  for (Atom& atom : row.atoms) atom.base = in_base(atom);
  for (const Bond& bond : row.bonds) {
    Atom& a = row.atoms[bond.a];
    Atom& b = row.atoms[bond.b];
    a.bond_sum += bond.order;
    b.bond_sum += bond.order;
    if (a.base && b.base) continue;
    if (bond.marked) Bad("a new bond with the aromatic mark");
    for (const Atom* end : {&a, &b}) {
      if (end->base && end->hydrogens < 0) Bad("a base atom joined to a new atom needs its final hydrogens: " + end->text);
    }
  }
  for (Atom& atom : row.atoms) {
    // A base atom without a locant of its own is found through the slot
    // that the row names for it; one without is left as the base made it.
    // (A join to a new atom needs its final hydrogens, checked above.)
    if (!atom.base || atom.tag == 0 || row.forward) continue;
    const auto hint = row.tag_slots.find(atom.tag);
    const auto key = row.tag_keys.find(atom.tag);
    if (hint != row.tag_slots.end()) {
      atom.base_slot = hint->second;
    } else if (key != row.tag_keys.end()) {
      atom.base_key = key->second;
    } else if (atom.hydrogens >= 0 || atom.charge_written || !atom.map.empty() || atom.specials != 0) {
      Bad("a base atom without its place in the base is changed: " + atom.text);
    }
  }
  for (const auto& [tag, slot] : row.tag_slots) {
    if (tag > row.tags || slot < 1 || row.tag_keys.count(tag)) Bad("a base slot hint outside the base");
  }
  for (const auto& [tag, key] : row.tag_keys) {
    if (tag > row.tags) Bad("a base map hint outside the base");
  }
  // Valence: hydrogens and bond orders (marked bonds count one) against the
  // element's highest valence.
  for (const Atom& atom : row.atoms) {
    const unsigned used = static_cast<unsigned>(std::max(atom.hydrogens, 0)) + atom.bond_sum;
    if (used > MaxValence(atom.element, atom.charge)) Bad("valence exceeded at " + atom.text);
  }
  if (!row.primed.empty() && row.primed.size() != 6) Bad("a second ring has six atoms");
  for (std::size_t k = 0; k < row.primed.size(); ++k) {
    if (row.primed[k] < 0 || row.atoms[row.primed[k]].own != Make(kPlain, static_cast<unsigned>(k + 1), 0, 1))
      Bad("primed slot " + std::to_string(k + 1) + " holds another atom");
  }
  // A named ring system may bring primed slots of its own (the phenyl of a
  // flavan), which the row keeps.
  const bool two_rings = row.base == kBaseBenzenePair || row.base == kBasePrimedBenzene;
  const bool may_bring = row.base == kBaseRing || row.base == kBaseParent;
  if (!row.forward && !may_bring && two_rings != !row.primed.empty())
    Bad("primed atoms without a second ring, or the reverse");
  if (may_bring) {
    for (int index : row.primed) {
      if (!row.atoms[index].base) Bad("a primed slot holds an atom the base does not make");
    }
  }
}

// The creation order of the atoms that the case makes: by tag, an atom
// without a tag after the tags written before it in its part (the slots, or
// the atoms outside them, which are listed in creation order), ties in
// listing order; or the row's explicit order.
std::vector<int> NewAtomOrder(const Row& row) {
  std::vector<int> order;
  for (std::size_t i = 0; i < row.atoms.size(); ++i) {
    if (!row.atoms[i].base) order.push_back(static_cast<int>(i));
  }
  if (!row.order.empty()) {
    std::vector<int> given;
    for (const std::string& ref : row.order) {
      for (int i : order) {
        if (KeyOf(row.atoms[i].tag, row.atoms[i].own) == RefKey(ref)) given.push_back(i);
      }
    }
    if (given.size() != order.size()) Bad("the order list names every new atom once");
    return given;
  }
  const auto key = [&](int i) {
    const Atom& atom = row.atoms[i];
    return std::make_pair(atom.tag != 0 ? atom.tag : atom.preceding_tag, atom.listing);
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  return order;
}

std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08xu", value);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 8) {
    std::fprintf(stderr,
                 "usage: parent_skeleton_gen <table.md> <tokens.tsv> <rows.inc> [<codes> <outside> <first> <last>]\n");
    return 2;
  }
  // The builder's code count, how many of them lie outside its own stretch
  // of the alphabet, and that stretch (the first builder's by default).
  unsigned want_codes = 489, want_outside = 48, first_code = 28, last_code = 906;
  if (argc == 8) {
    want_codes = static_cast<unsigned>(std::stoul(argv[4]));
    want_outside = static_cast<unsigned>(std::stoul(argv[5]));
    first_code = static_cast<unsigned>(std::stoul(argv[6]));
    last_code = static_cast<unsigned>(std::stoul(argv[7]));
  }
  g_path = argv[1];
  ReadTokens(argv[2]);
  std::ifstream in(argv[1]);
  if (!in) Fail(g_path, 0, "cannot read");
  std::vector<Row> rows;
  std::string text;
  bool in_table = false;
  while (std::getline(in, text)) {
    ++g_line;
    text = Trim(text);
    if (text.empty() || text[0] != '|') {
      in_table = false;
      continue;
    }
    // Cells split at "|" that is not escaped.
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|') {
        cell += "\\|";
        ++i;
      } else if (text[i] == '|') {
        cells.push_back(Trim(cell));
        cell.clear();
      } else {
        cell += text[i];
      }
    }
    if (!in_table) {
      if (cells.size() != 4 || cells[0] != "Tokens" || cells[3] != "Skeleton") Bad("unexpected table header");
      in_table = true;
      continue;
    }
    if (table_text::IsRuleRow(cells)) continue;
    if (cells.size() != 4) Bad("a row has four cells");
    Row row;
    row.line = g_line;
    row.codes = ParseTokens(cells[0]);
    ParseBase(row, cells[2]);
    ParseSkeleton(row, cells[3]);
    Settle(row);
    rows.push_back(std::move(row));
  }
  // The code count of the builder.
  std::set<unsigned> codes;
  unsigned outside = 0;
  for (const Row& row : rows) {
    g_line = row.line;
    for (unsigned code : row.codes) {
      if (!codes.insert(code).second) Bad("code " + std::to_string(code) + " in two rows");
      if (code < first_code || code > last_code) ++outside;
    }
  }
  g_line = 0;
  if (codes.size() != want_codes || outside != want_outside)
    Bad("the table holds " + std::to_string(codes.size()) + " codes, " + std::to_string(outside) + " outside " +
        std::to_string(first_code) + "-" + std::to_string(last_code) + "; the builder knows " +
        std::to_string(want_codes) + ", " + std::to_string(want_outside) + " outside");

  std::ostringstream atoms, bonds, slots, maps, stereo, records, swtch;
  unsigned atom_count = 0, bond_count = 0, slot_count = 0, map_count = 0, stereo_count = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    g_line = row.line;
    // Row atoms: base atoms first (those the case touches), then the new
    // atoms in creation order.
    std::vector<int> local(row.atoms.size(), -1);
    std::vector<int> emitted;
    for (std::size_t i = 0; i < row.atoms.size(); ++i) {
      const Atom& atom = row.atoms[i];
      if (!atom.base || row.forward) continue;
      if (atom.tag != 0 && atom.base_slot == 0 && atom.base_key == 0) continue;  // left as the base made it
      local[i] = static_cast<int>(emitted.size());
      emitted.push_back(static_cast<int>(i));
    }
    const std::size_t new_begin = emitted.size();
    if (!row.forward) {
      for (int i : NewAtomOrder(row)) {
        local[i] = static_cast<int>(emitted.size());
        emitted.push_back(i);
      }
    }
    if (emitted.size() > 48) Bad("a case names more than 48 atoms");
    const unsigned first_atom = atom_count, first_bond = bond_count, first_slot = slot_count, first_map = map_count,
                   first_stereo = stereo_count;
    unsigned specials[4] = {0, 0, 0, 0};
    int special_atom[4] = {-1, -1, -1, -1};
    for (std::size_t e = 0; e < emitted.size(); ++e) {
      const Atom& atom = row.atoms[emitted[e]];
      const unsigned source = e >= new_begin ? 0 : atom.tag == 0 ? 1 : atom.base_key != 0 ? 3 : 2;
      const unsigned key = source == 2 ? static_cast<unsigned>(atom.base_slot) : source == 3 ? atom.base_key : atom.own;
      atoms << "    {" << source << ", " << atom.element << ", " << atom.hydrogens << ", "
            << (atom.charge_written || source == 0 ? atom.charge : -128) << ", " << Hex(key) << "},\n";
      ++atom_count;
      for (unsigned code : atom.map) {
        maps << "    {" << Hex(code) << ", " << e << "},\n";
        ++map_count;
      }
      for (int s = 0; s < 4; ++s) {
        if (atom.specials & (1u << s)) {
          ++specials[s];
          special_atom[s] = static_cast<int>(e);
        }
      }
    }
    for (int s = 0; s < 4; ++s) {
      if (specials[s] > 1) Bad("two atoms in one special slot");
    }
    if (!row.forward) {
      for (const Bond& bond : row.bonds) {
        if (row.atoms[bond.a].base && row.atoms[bond.b].base) continue;
        if (local[bond.a] < 0 || local[bond.b] < 0) Bad("a new bond to a base atom that cannot be found");
        bonds << "    {" << local[bond.a] << ", " << local[bond.b] << ", " << bond.order << "},\n";
        ++bond_count;
      }
      for (int index : row.slots) {
        if (index >= 0 && local[index] < 0) {
          // A base tag kept in its own slot: find it where the base has it.
          Bad("a slot holds a base atom that cannot be found: " + row.atoms[index].text);
        }
        slots << "    " << (index < 0 ? -1 : local[index]) << ",\n";
        ++slot_count;
      }
      for (const auto& centre : row.stereo) {
        stereo << "    {{";
        for (std::size_t k = 0; k + 1 < centre.size(); ++k) {
          int found = -1;
          for (std::size_t i = 0; i < row.atoms.size(); ++i) {
            if (KeyOf(row.atoms[i].tag, row.atoms[i].own) == RefKey(centre[k])) found = local[i];
          }
          if (found < 0) Bad("a stereo atom that cannot be found: " + centre[k]);
          stereo << (k ? ", " : "") << found;
        }
        for (std::size_t k = centre.size() - 1; k < 5; ++k) stereo << ", -1";
        stereo << "}, " << Number(centre.back()) << "},\n";
        ++stereo_count;
      }
    }
    std::string cis = "{";
    for (std::size_t k = 0; k < 4; ++k) cis += (k ? ", " : "") + std::to_string(k < row.cis.size() ? row.cis[k] : 0);
    cis += "}";
    records << "    {" << kBaseEnum[row.base] << ", " << (row.forward ? "true" : "false") << ", " << row.base_token
            << ", " << row.arg << ", " << row.flag << ", " << cis << ", " << first_atom << ", "
            << (atom_count - first_atom) << ", " << new_begin << ", " << first_bond << ", " << (bond_count - first_bond)
            << ", " << first_slot << ", " << (slot_count - first_slot) << ", " << first_map << ", "
            << (map_count - first_map) << ", {" << special_atom[0] << ", " << special_atom[1] << ", " << special_atom[2]
            << ", " << special_atom[3] << "}, " << first_stereo << ", " << (stereo_count - first_stereo) << ", "
            << (row.implied_omp ? "true" : "false") << ", " << table_text::CppLiteral(row.skeleton) << "},\n";
    for (unsigned code : row.codes) swtch << "    case " << code << ":\n";
    swtch << "      return " << r << ";\n";
  }

  std::ofstream out(argv[3]);
  out << "// Generated by parent_skeleton_gen from " << g_path << "; do not edit.\n\n";
  out << "inline constexpr ParentAtomSpec kParentAtoms[] = {\n" << atoms.str() << "};\n\n";
  out << "inline constexpr ParentBondSpec kParentBonds[] = {\n" << bonds.str() << "};\n\n";
  out << "inline constexpr std::int16_t kParentSlots[] = {\n" << slots.str() << "};\n\n";
  out << "inline constexpr ParentMapSpec kParentMap[] = {\n" << maps.str() << "};\n\n";
  out << "inline constexpr ParentStereoSpec kParentStereo[] = {\n"
      << (stereo_count ? stereo.str() : "    {{-1, -1, -1, -1, -1}, 0},\n") << "};\n\n";
  out << "inline constexpr ParentRowSpec kParentRows[] = {\n" << records.str() << "};\n\n";
  out << "// The row of a token code, -1 for a code that is no case of the builder.\n";
  out << "inline int ParentRowOfToken(unsigned token) {\n  switch (token) {\n" << swtch.str()
      << "    default:\n      return -1;\n  }\n}\n";
  out << "\n// Every code of the table, in row order.\ninline constexpr std::uint16_t kParentCodes[] = {";
  unsigned k = 0;
  for (const Row& row : rows) {
    for (unsigned code : row.codes) out << (k++ % 16 ? " " : "\n    ") << code << ",";
  }
  out << "\n};\n";
  if (!out) Fail(argv[3], 0, "cannot write");
  return 0;
}
