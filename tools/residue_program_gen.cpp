// Builds the matching programs of residue perception (the side-chain program
// anchored at CA and the base program anchored at C1') from the readable
// residue templates in libs/chem/formats/data/residue_programs.txt, and
// writes them as C++ tables that residue_programs.cpp includes.
//
// For every template the generator runs the walk the program interpreter
// runs: expand the current atom (every heavy neighbour except the atom it was
// reached from, and at the anchor every neighbour that already has an atom
// code), candidates ordered by atomic number, then heavy degree, then atom
// index, the first on top; pop the top candidate, which either closes a ring
// onto a matched atom, is the coded atom of a context bond, or is appended
// to the matched list and expanded in turn. Where two candidates of equal
// element and heavy degree meet, the atom index decides, so the walk is run
// for every consistent order of such pairs; each distinct operation sequence
// is one outcome with its own accepting instruction. The outcomes are merged
// into one instruction tree per program, sharing common prefixes.
//
// Usage: residue_program_gen <residue_programs.txt> <output.inc>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_path;

[[noreturn]] void Fail(int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", g_path.c_str(), line, what.c_str());
  std::exit(1);
}

int ElementNumber(const std::string& symbol) {
  static const std::map<std::string, int> kElements = {
      {"C", 6}, {"N", 7}, {"O", 8}, {"P", 15}, {"S", 16}, {"Se", 34}};
  const auto it = kElements.find(symbol);
  return it == kElements.end() ? 0 : it->second;
}

struct Atom {
  std::string name;
  int element = 0;
  int code = 0;
  bool context = false;  // coded before the program runs
  std::vector<int> nbrs;
};

struct Residue {
  std::string name;  // three characters
  int line = 0;
  std::vector<Atom> atoms;  // [0] anchor, then context atoms, then template atoms
};

struct ProgramDesc {
  std::string id;
  Atom anchor;
  std::vector<Atom> context;
  std::vector<std::string> fallbacks;
  int expected = -1;
  int line = 0;
  std::vector<Residue> residues;
};

// One step of a walk: expand (with the size of the expansion), element test,
// ring closure (position in the matched list), coded atom (its code), accept.
enum class Kind { Expand, Element, Closure, Coded, Accept };

struct Token {
  Kind kind;
  int value;
  bool operator==(const Token& o) const { return kind == o.kind && value == o.value; }
  bool operator<(const Token& o) const {
    return kind != o.kind ? kind < o.kind : value < o.value;
  }
};

struct Outcome {
  std::string residue;
  std::vector<Token> tokens;  // ends in Accept
  std::vector<int> codes;     // atom codes of the matched list, anchor first
  std::vector<std::string> names;
  int offset = 0;  // into the code text
};

// Thrown by the candidate order when two atoms of equal element and heavy
// degree meet whose relative order has not been chosen yet.
struct Undecided {
  int a, b;
};

// A partial order of atom positions (transitively closed).
using Order = std::vector<std::vector<char>>;

Order WithPair(Order order, int first, int second) {
  const std::size_t n = order.size();
  order[static_cast<std::size_t>(first)][static_cast<std::size_t>(second)] = 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (i != static_cast<std::size_t>(first) && !order[i][static_cast<std::size_t>(first)]) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (j != static_cast<std::size_t>(second) && !order[static_cast<std::size_t>(second)][j])
        continue;
      order[i][j] = 1;
    }
  }
  return order;
}

// Runs the interpreter's walk over a template under the given order of tied
// atoms; throws Undecided when the order does not settle a comparison.
Outcome Walk(const Residue& r, const Order& order) {
  const std::size_t n = r.atoms.size();
  std::vector<int> degree(n);
  for (std::size_t i = 0; i < n; ++i) degree[i] = static_cast<int>(r.atoms[i].nbrs.size());
  struct Candidate {
    int atom, from;
  };
  std::vector<Candidate> stack;
  std::vector<int> matched{0};
  std::vector<int> position(n, -1);
  position[0] = 0;
  Outcome out;
  out.residue = r.name;
  int current = 0, from = 0;
  auto expand = [&] {
    std::vector<int> block;
    for (int nb : r.atoms[static_cast<std::size_t>(current)].nbrs) {
      if (nb == from) continue;
      if (current == 0 && r.atoms[static_cast<std::size_t>(nb)].context) continue;
      block.push_back(nb);
    }
    std::sort(block.begin(), block.end(), [&](int x, int y) {
      const Atom& ax = r.atoms[static_cast<std::size_t>(x)];
      const Atom& ay = r.atoms[static_cast<std::size_t>(y)];
      if (ax.element != ay.element) return ax.element < ay.element;
      if (degree[static_cast<std::size_t>(x)] != degree[static_cast<std::size_t>(y)])
        return degree[static_cast<std::size_t>(x)] < degree[static_cast<std::size_t>(y)];
      if (x == y) return false;
      if (order[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) return true;
      if (order[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) return false;
      throw Undecided{x, y};
    });
    for (auto it = block.rbegin(); it != block.rend(); ++it) stack.push_back({*it, current});
    out.tokens.push_back({Kind::Expand, static_cast<int>(block.size())});
  };
  expand();
  while (!stack.empty()) {
    const Candidate top = stack.back();
    stack.pop_back();
    const Atom& a = r.atoms[static_cast<std::size_t>(top.atom)];
    current = top.atom;
    from = top.from;
    if (position[static_cast<std::size_t>(top.atom)] >= 0) {
      out.tokens.push_back({Kind::Closure, position[static_cast<std::size_t>(top.atom)]});
    } else if (a.context) {
      out.tokens.push_back({Kind::Coded, a.code});
    } else {
      position[static_cast<std::size_t>(top.atom)] = static_cast<int>(matched.size());
      matched.push_back(top.atom);
      out.tokens.push_back({Kind::Element, a.element});
      expand();
    }
  }
  out.tokens.push_back({Kind::Accept, 0});
  for (int m : matched) {
    out.codes.push_back(r.atoms[static_cast<std::size_t>(m)].code);
    out.names.push_back(r.atoms[static_cast<std::size_t>(m)].name);
  }
  return out;
}

// Every distinct walk of a template: orders of tied atoms are chosen as the
// walk meets them, the template's own atom order first, so the first walk
// found for an operation sequence is the one closest to that order.
std::vector<Outcome> Walks(const Residue& r) {
  const std::size_t n = r.atoms.size();
  std::vector<Order> work{Order(n, std::vector<char>(n, 0))};
  std::vector<Outcome> found;
  while (!work.empty()) {
    Order order = std::move(work.back());
    work.pop_back();
    try {
      Outcome o = Walk(r, order);
      const bool known = std::any_of(found.begin(), found.end(),
                                     [&](const Outcome& f) { return f.tokens == o.tokens; });
      if (!known) found.push_back(std::move(o));
    } catch (const Undecided& u) {
      const int lo = std::min(u.a, u.b), hi = std::max(u.a, u.b);
      work.push_back(WithPair(order, hi, lo));  // explored second
      work.push_back(WithPair(order, lo, hi));  // the template's order first
    }
  }
  return found;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<ProgramDesc> Parse(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(0, "cannot read the file");
  std::vector<ProgramDesc> programs;
  std::string text;
  int line = 0;
  auto atomByName = [&](Residue& r, const std::string& name) {
    for (std::size_t i = 0; i < r.atoms.size(); ++i)
      if (r.atoms[i].name == name) return static_cast<int>(i);
    return -1;
  };
  auto parseAtom = [&](const std::vector<std::string>& w, std::size_t first, Atom& a) {
    if (w.size() < first + 3) Fail(line, "an atom needs a name, an element and an atom code");
    a.name = w[first];
    a.element = ElementNumber(w[first + 1]);
    if (a.element == 0) Fail(line, "unknown element " + w[first + 1]);
    a.code = std::atoi(w[first + 2].c_str());
    if (a.code <= 0 || a.code > 255) Fail(line, "atom code out of range");
  };
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    const std::vector<std::string> w = Words(text);
    if (w.empty()) continue;
    if (w[0] == "program") {
      ProgramDesc p;
      p.line = line;
      if (w.size() != 5) Fail(line, "program <identifier> <anchor> <element> <code>");
      p.id = w[1];
      parseAtom(w, 2, p.anchor);
      programs.push_back(p);
      continue;
    }
    if (programs.empty()) Fail(line, "no program line before this");
    ProgramDesc& p = programs.back();
    if (w[0] == "context") {
      if (!p.residues.empty()) Fail(line, "context lines come before the templates");
      Atom a;
      parseAtom(w, 1, a);
      a.context = true;
      p.context.push_back(a);
    } else if (w[0] == "fallback") {
      p.fallbacks.insert(p.fallbacks.end(), w.begin() + 1, w.end());
    } else if (w[0] == "outcomes") {
      if (w.size() != 2) Fail(line, "outcomes <n>");
      p.expected = std::atoi(w[1].c_str());
    } else if (w[0] == "residue") {
      const std::size_t open = text.find('"'), close = text.rfind('"');
      if (open == std::string::npos || close != open + 4) Fail(line, "residue \"<three characters>\"");
      Residue r;
      r.name = text.substr(open + 1, 3);
      r.line = line;
      for (const ProgramDesc& q : programs)
        for (const Residue& o : q.residues)
          if (o.name == r.name) Fail(line, "residue " + r.name + " given twice");
      r.atoms.push_back(p.anchor);
      for (const Atom& c : p.context) {
        r.atoms.push_back(c);
        r.atoms[0].nbrs.push_back(static_cast<int>(r.atoms.size() - 1));
        r.atoms.back().nbrs.push_back(0);
      }
      p.residues.push_back(r);
    } else {
      if (p.residues.empty()) Fail(line, "atom line outside a residue");
      Residue& r = p.residues.back();
      Atom a;
      parseAtom(w, 0, a);
      if (atomByName(r, a.name) >= 0) Fail(line, "atom " + a.name + " given twice");
      const int self = static_cast<int>(r.atoms.size());
      r.atoms.push_back(a);
      for (std::size_t i = 3; i < w.size(); ++i) {
        const int other = atomByName(r, w[i]);
        if (other < 0 || other == self) Fail(line, "bond to unknown atom " + w[i]);
        auto& mine = r.atoms[static_cast<std::size_t>(self)].nbrs;
        if (std::find(mine.begin(), mine.end(), other) != mine.end()) Fail(line, "bond given twice");
        mine.push_back(other);
        r.atoms[static_cast<std::size_t>(other)].nbrs.push_back(self);
      }
    }
  }
  for (ProgramDesc& p : programs) {
    for (const Residue& r : p.residues) {
      // Every template atom must be reachable from the anchor.
      std::vector<char> seen(r.atoms.size(), 0);
      std::vector<int> stack{0};
      seen[0] = 1;
      while (!stack.empty()) {
        const int a = stack.back();
        stack.pop_back();
        for (int nb : r.atoms[static_cast<std::size_t>(a)].nbrs)
          if (!seen[static_cast<std::size_t>(nb)]) {
            seen[static_cast<std::size_t>(nb)] = 1;
            stack.push_back(nb);
          }
      }
      for (std::size_t i = 0; i < r.atoms.size(); ++i)
        if (!seen[i]) Fail(r.line, "atom " + r.atoms[i].name + " is not bonded to the residue");
    }
    for (const std::string& f : p.fallbacks) {
      bool found = false;
      for (const Residue& r : p.residues)
        found = found || Words(r.name) == std::vector<std::string>{f};
      if (!found) Fail(p.line, "fallback " + f + " has no template");
    }
  }
  return programs;
}

struct Instruction {
  int op, arg, onTrue, onFalse;
  std::string residue;  // accept only
  std::string comment;
};

// The prefix tree of the outcomes' token sequences.
struct Node {
  std::vector<std::pair<Token, int>> children;  // in order of first appearance
  int outcome = -1;                             // accept node
  int start = -1;                               // first instruction
};

class Builder {
 public:
  Builder(const ProgramDesc& desc, std::vector<Outcome>& outcomes)
      : m_desc(desc), m_outcomes(outcomes) {}

  std::vector<Instruction> Build() {
    m_nodes.assign(1, Node{});
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) Insert(static_cast<int>(i));
    // Breadth-first numbering: every continuation points further on.
    std::deque<int> queue{0};
    std::vector<int> order;
    int next = 0;
    while (!queue.empty()) {
      const int n = queue.front();
      queue.pop_front();
      m_nodes[static_cast<std::size_t>(n)].start = next;
      next += Size(n);
      order.push_back(n);
      for (const auto& [token, child] : m_nodes[static_cast<std::size_t>(n)].children)
        queue.push_back(child);
    }
    m_program.assign(static_cast<std::size_t>(next), Instruction{});
    for (int n : order) Emit(n);
    return m_program;
  }

 private:
  void Insert(int outcome) {
    int node = 0;
    for (const Token& t : m_outcomes[static_cast<std::size_t>(outcome)].tokens) {
      if (t.kind == Kind::Accept) {
        if (!m_nodes[static_cast<std::size_t>(node)].children.empty() ||
            m_nodes[static_cast<std::size_t>(node)].outcome >= 0)
          Fail(m_desc.line, "two outcomes end on one walk (" +
                                m_outcomes[static_cast<std::size_t>(outcome)].residue + ")");
        m_nodes[static_cast<std::size_t>(node)].outcome = outcome;
        return;
      }
      if (m_nodes[static_cast<std::size_t>(node)].outcome >= 0)
        Fail(m_desc.line, "a walk continues past an accepted outcome");
      int child = -1;
      for (const auto& [token, c] : m_nodes[static_cast<std::size_t>(node)].children)
        if (token == t) child = c;
      if (child < 0) {
        child = static_cast<int>(m_nodes.size());
        m_nodes[static_cast<std::size_t>(node)].children.push_back({t, child});
        m_nodes.push_back(Node{});
      }
      node = child;
    }
  }

  bool Expands(int n) const {
    const auto& ch = m_nodes[static_cast<std::size_t>(n)].children;
    return !ch.empty() && ch.front().first.kind == Kind::Expand;
  }

  // A count of 0 that leads straight to a fallback template is tested first.
  bool ZeroFirst(int n) const {
    for (const auto& [token, child] : m_nodes[static_cast<std::size_t>(n)].children) {
      if (token.kind != Kind::Expand || token.value != 0) continue;
      const int o = m_nodes[static_cast<std::size_t>(child)].outcome;
      if (o < 0) return false;
      const std::vector<std::string> name = Words(m_outcomes[static_cast<std::size_t>(o)].residue);
      for (const std::string& f : m_desc.fallbacks)
        if (name == std::vector<std::string>{f}) return true;
    }
    return false;
  }

  // The tests of a node in the order they are made, each with the child it
  // leads to (-1 for a guard that leads to no continuation).
  std::vector<std::pair<Token, int>> Tests(int n) const {
    const Node& node = m_nodes[static_cast<std::size_t>(n)];
    std::vector<std::pair<Token, int>> tests = node.children;
    if (Expands(n)) {
      for (const auto& t : tests)
        if (t.first.kind != Kind::Expand) Fail(m_desc.line, "an expansion meets another step");
      std::stable_sort(tests.begin(), tests.end(),
                       [](const auto& x, const auto& y) { return x.first.value < y.first.value; });
      if (!ZeroFirst(n) && !tests.empty() && tests.front().first.value == 0) {
        // Count 0 is tested after count 1, so that a single candidate left
        // on its own never saves an alternative here; where no template
        // has one further atom, a guard sends that case to the saved
        // alternative.
        const std::pair<Token, int> zero = tests.front();
        tests.erase(tests.begin());
        if (tests.empty() || tests.front().first.value != 1)
          tests.insert(tests.begin(), {Token{Kind::Expand, 1}, -1});
        tests.insert(tests.begin() + 1, zero);
      }
    } else {
      // Coded atoms and ring closures before elements: an atom that closes
      // a ring must not be taken for a new atom of its element.
      std::stable_sort(tests.begin(), tests.end(), [](const auto& x, const auto& y) {
        auto rank = [](Kind k) { return k == Kind::Coded ? 0 : k == Kind::Closure ? 1 : 2; };
        return rank(x.first.kind) < rank(y.first.kind);
      });
      for (const auto& t : tests)
        if (t.first.kind == Kind::Expand || t.first.kind == Kind::Accept)
          Fail(m_desc.line, "a candidate test meets another step");
    }
    return tests;
  }

  int Size(int n) const {
    if (m_nodes[static_cast<std::size_t>(n)].outcome >= 0) return 1;
    return static_cast<int>(Tests(n).size()) + (Expands(n) ? 1 : 0);
  }

  void Emit(int n) {
    const Node& node = m_nodes[static_cast<std::size_t>(n)];
    int at = node.start;
    if (node.outcome >= 0) {
      const Outcome& o = m_outcomes[static_cast<std::size_t>(node.outcome)];
      m_program[static_cast<std::size_t>(at)] = {6, 0, static_cast<int>(o.codes.size()), o.offset,
                                                 o.residue, ""};
      std::string names;
      for (const std::string& s : o.names) names += " " + s;
      m_program[static_cast<std::size_t>(at)].comment = names.substr(1);
      return;
    }
    const std::vector<std::pair<Token, int>> tests = Tests(n);
    if (Expands(n)) {
      m_program[static_cast<std::size_t>(at)] = {1, 0, at + 1, 0, "", ""};
      ++at;
    }
    for (std::size_t i = 0; i < tests.size(); ++i, ++at) {
      const auto& [token, child] = tests[i];
      const int onTrue = child < 0 ? -1 : m_nodes[static_cast<std::size_t>(child)].start;
      const int onFalse = i + 1 < tests.size() ? at + 1 : -1;
      int op = 0;
      switch (token.kind) {
        case Kind::Expand: op = 2; break;
        case Kind::Element: op = 3; break;
        case Kind::Closure: op = 4; break;
        case Kind::Coded: op = 5; break;
        case Kind::Accept: Fail(m_desc.line, "misplaced accept");
      }
      m_program[static_cast<std::size_t>(at)] = {op, token.value, onTrue, onFalse, "", ""};
    }
  }

  const ProgramDesc& m_desc;
  std::vector<Outcome>& m_outcomes;
  std::vector<Node> m_nodes;
  std::vector<Instruction> m_program;
};

// Lays the outcomes' code lists into one text: a list already in the text is
// reused, one whose start continues the text's end overlaps it.
std::string CodeText(std::vector<Outcome>& outcomes) {
  std::string text;
  for (Outcome& o : outcomes) {
    std::string codes;
    for (int c : o.codes) codes.push_back(static_cast<char>(c));
    const std::size_t found = text.find(codes);
    if (found != std::string::npos) {
      o.offset = static_cast<int>(found);
      continue;
    }
    std::size_t overlap = std::min(codes.size(), text.size());
    while (overlap > 0 && text.compare(text.size() - overlap, overlap, codes, 0, overlap) != 0)
      --overlap;
    o.offset = static_cast<int>(text.size() - overlap);
    text += codes.substr(overlap);
  }
  return text;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: residue_program_gen <residue_programs.txt> <output.inc>\n");
    return 2;
  }
  g_path = argv[1];
  const std::vector<ProgramDesc> programs = Parse(g_path);
  std::ostringstream out;
  out << "// Generated by residue_program_gen from residue_programs.txt; do not edit.\n\n";
  for (const ProgramDesc& p : programs) {
    std::vector<Outcome> outcomes;
    for (const Residue& r : p.residues)
      for (Outcome& o : Walks(r)) outcomes.push_back(std::move(o));
    if (p.expected >= 0 && static_cast<int>(outcomes.size()) != p.expected)
      Fail(p.line, "program " + p.id + " has " + std::to_string(outcomes.size()) +
                       " outcomes, not " + std::to_string(p.expected));
    const std::string codes = CodeText(outcomes);
    Builder builder(p, outcomes);
    const std::vector<Instruction> program = builder.Build();
    out << "// " << p.id << " program: " << program.size() << " instructions, "
        << outcomes.size() << " outcomes.\n";
    out << "constexpr ZQResidueInstruction k" << p.id << "Instructions[] = {\n";
    for (std::size_t i = 0; i < program.size(); ++i) {
      const Instruction& ins = program[i];
      out << "    /* " << i << " */ {" << ins.op << ", ";
      if (ins.op == 6)
        out << "ZQResidueProgramName(" << Quoted(ins.residue) << ")";
      else
        out << ins.arg;
      out << ", " << ins.onTrue << ", " << ins.onFalse << "},";
      if (!ins.comment.empty()) out << "  // " << ins.comment;
      out << "\n";
    }
    out << "};\n";
    out << "constexpr char k" << p.id << "Codes[] = {";
    for (std::size_t i = 0; i < codes.size(); ++i)
      out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(static_cast<unsigned char>(codes[i]))
          << ",";
    out << "\n};\n\n";
  }
  std::ofstream file(argv[2]);
  file << out.str();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
