/*
 * Parses SMARTS and SMIRKS text into a query molecule. SmartsParser walks the text once with a
 * cursor, turning organic and bracketed atoms, bond expressions, branches, ring-closure digits,
 * component groups and reaction arrows into query atoms and bonds that carry expression trees.
 * Atom expressions come from a recursive-descent chain (';' lowest, then ',', then '&' or
 * adjacency, then '!'), and bond expressions from a parallel chain; recursive '$(...)' patterns
 * and '$name' vector bindings plug in whole subtrees. Leading atom stereo is rewritten as each
 * atom is made, and once the walk ends, double-bond direction marks become stereo tests.
 * ZQVectorBindingList owns labelled atom expressions for the reader, and the public functions wrap
 * the reader, check SMIRKS map numbers and expand '$name' macros in text.
 */
#include "chem/notation/smarts_reader.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/property_tags.h"
#include "chem/model/query_mol.h"
#include "chem/notation/implied_values.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/element_table.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "system/message_text.h"

namespace ROVeza {

using ZQSystem::ZQIterHolder;

namespace {

using Expr = std::unique_ptr<ZQExprBase>;

// Nesting of recursive patterns $(...) per thread: each level parses a new
// pattern inside the parse of its parent.
thread_local unsigned tRecursionDepth = 0;
// At or above this depth, Recursive reports an error instead of building the nested search.
constexpr unsigned kMaxRecursionDepth = 64;
// Operators and negations in one atom or bond expression: evaluation, copy
// and deletion of a tree recurse per node.
constexpr unsigned kMaxExprNodes = 1000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Atomic number of a two-letter element symbol (exact case), 0 when none.
unsigned TwoLetterElement(char first, char second) {
  // Built once on the first call as a 26 by 26 grid indexed by an upper-case first letter and a
  // lower-case second letter. A cell is filled for each atomic number 1 to 111 whose symbol has
  // exactly that shape; for example "Cl" sits at 2*26+11 = 63. Unfilled cells stay 0, which
  // callers read as no element.
  static const std::array<unsigned short, 26 * 26> table = [] {
    std::array<unsigned short, 26 * 26> t{};
    for (unsigned z = 1; z <= 111; ++z) {
      const char* s = ZQElementSymbolByNumber(z);
      if (s != nullptr && std::strlen(s) == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'a' && s[1] <= 'z')
        t[static_cast<unsigned>(s[0] - 'A') * 26 + static_cast<unsigned>(s[1] - 'a')] = static_cast<unsigned short>(z);
    }
    return t;
  }();
  // Characters outside A-Z or a-z would index outside the grid, so they answer 0 before the
  // lookup.
  if (first < 'A' || first > 'Z' || second < 'a' || second > 'z') return 0;
  return table[static_cast<unsigned>(first - 'A') * 26 + static_cast<unsigned>(second - 'a')];
}

// Any other letter gives 0, which ParseAtomPrimitive treats as a character that starts no
// primitive.
unsigned OneLetterElement(char c) {
  switch (c) {
    case 'B': return 5;
    case 'C': return 6;
    case 'N': return 7;
    case 'O': return 8;
    case 'F': return 9;
    case 'P': return 15;
    case 'S': return 16;
    case 'K': return 19;
    case 'V': return 23;
    case 'Y': return 39;
    case 'I': return 53;
    case 'W': return 74;
    case 'U': return 92;
    default: return 0;
  }
}

// Only the one-letter bracket path consults this: a listed element gets ZQAromElemExpr(false, z),
// while the others get a plain element test.
bool IsAliphaticOrganic(unsigned z) { return z == 6 || z == 7 || z == 8 || z == 15 || z == 16 || z == 33 || z == 34 || z == 52; }

// Whether a stereo test sits in the tree through And nodes only.
bool HasThroughAnd(const ZQExprBase* e, unsigned kind, bool hydrogenOne) {
  // Iterative walk with an explicit stack that opens only And nodes, so a test under Or or Not is
  // not found. With hydrogenOne set, an H-count leaf counts only when its value is 1 or -1 (a bare
  // H); "[C@H2]" has no qualifying leaf.
  std::vector<const ZQExprBase*> stack{e};
  while (!stack.empty()) {
    const ZQExprBase* x = stack.back();
    stack.pop_back();
    if (x->Kind() == ZQKindAnd) {
      const auto* b = static_cast<const ZQBinaryExpr*>(x);
      stack.push_back(b->Left());
      stack.push_back(b->Right());
    } else if (x->Kind() == kind) {
      if (!hydrogenOne) return true;
      const auto* h = dynamic_cast<const ZQHCountExpr*>(x);
      if (h != nullptr && (h->Value() == 1 || h->Value() == -1)) return true;
    }
  }
  return false;
}

// A copy with every stereo test reached through And nodes inverted.
ZQExprBase* InvertedCopy(const ZQExprBase* e) {
  // Recurses through And nodes only: a stereo leaf holding 2 becomes 3 and any other value becomes
  // 2. Every other node, including whole Or and Not subtrees, is copied unchanged, so stereo
  // beneath them keeps its value.
  if (e->Kind() == ZQKindAnd) {
    const auto* b = static_cast<const ZQBinaryExpr*>(e);
    return new ZQAndExpr(InvertedCopy(b->Left()), InvertedCopy(b->Right()));
  }
  if (const auto* s = dynamic_cast<const ZQStereoExpr*>(e)) return new ZQStereoExpr(s->Value() == 2 ? 3 : 2);
  return e->CreateCopy();
}

bool IsMassOrCharge(const ZQExprBase* e) { return e->Kind() == ZQKindMass || e->Kind() == ZQKindCharge; }
// ParseAtomPrimitive stores -1 when 'H' has no digits after it.
bool IsBareH(const ZQExprBase* e) {
  const auto* h = dynamic_cast<const ZQHCountExpr*>(e);
  return h != nullptr && h->Value() == -1;
}

// Parse walks from the cursor, which the constructor sets to the text start; no member is reset
// between calls.
class SmartsParser {
 public:
  SmartsParser(ZQQMolBase& mol, const char* text, const ZQVectorBindingList* bindings)
      : m_mol(mol), m_start(text), m_cur(text), m_bindings(bindings) {}

  bool Parse();

 private:
  // NotConsumed leaves the cursor untouched so the caller can end the expression there.
  // FailReported means a message is already out, and FailSilent means the caller must not print
  // one.
  enum class Prim { Ok, NotConsumed, FailReported, FailSilent };

  bool Fail() {
    ReportError();
    return false;
  }
  void ReportError() const;
  bool MakeAtom(Expr expr, unsigned map);
  bool BracketAtom();
  bool OrganicAtom();
  Expr ParseAtomExpr(bool& silent);
  Expr ParseAtomOr(bool& silent);
  Expr ParseAtomAnd(bool& silent);
  Expr ParseAtomNot(bool& silent, Prim& status);
  Prim ParseAtomPrimitive(Expr& out);
  Expr ParseBondExpr();
  Expr ParseBondOr(bool& ok);
  Expr ParseBondAnd(bool& ok);
  Expr ParseBondNot(bool& ok, bool& consumed);
  bool ParseBondPrimitive(Expr& out);
  bool RingClosure();
  bool Recursive(Expr& out);
  bool ReadNumber(int& value);
  ZQExprBase* Count(ZQExprBase* e) {
    ++m_nodes;
    return e;
  }
  void AdjustHydrogen(Expr& e);
  void AdjustLeadingStereo(Expr& e);
  void ApplyBondStereo();

  ZQQMolBase& m_mol;
  const char* m_start;
  const char* m_cur;
  const ZQVectorBindingList* m_bindings;
  // The atom that the next atom or ring-closure bond attaches to; it is null at the start, after
  // '.' and after each '>'.
  ZQAtomBase* m_prev = nullptr;
  // Stack of branch-point atoms, pushed at '(' and restored at ')'.
  std::vector<ZQAtomBase*> m_branches;
  // A ring-closure digit waiting for its partner. expr holds the bond expression written before
  // the opening digit, or a default edge.
  struct OpenClosure {
    ZQAtomBase* atom;
    Expr expr;
    unsigned number;
    unsigned slot;  // position in the opening atom's bond list
  };
  std::vector<OpenClosure> m_open;
  // Bond expression read since the last atom, consumed by the next atom or ring closure; only one
  // may be pending.
  Expr m_pendingBond;
  // Reaction part given to new atoms: 0 before any '>', 2 after the first and 3 after the second.
  unsigned m_role = 0;
  bool m_reaction = false;
  // Group number of atoms inside a top-level '( ... )'; m_nextGroup numbers groups from 1 in order
  // of appearance.
  unsigned m_group = 0;
  unsigned m_nextGroup = 1;
  // Counts operators and negations of the expression being parsed. It is reset for each bracket
  // atom and each bond expression and checked against kMaxExprNodes.
  unsigned m_nodes = 0;
  // Every atom created, in creation order; Parse uses it to label the leading reactant atoms.
  std::vector<ZQAtomBase*> m_atoms;
};

// Prints three warnings: a fixed message, an excerpt of the text around the cursor, and a line
// padded to the excerpt's column so the '^' points at the failing position.
void SmartsParser::ReportError() const {
  auto& h = ZQSystem::ZQGlobalErrorHandler;
  h.Warning("%s", "Unable to parse SMARTS");
  const ZQSystem::ZQMessageExcerpt shown =
      ZQSystem::ZQMessageTextAround(m_start, static_cast<std::size_t>(m_cur - m_start));
  h.Warning("%s", shown.text.c_str());
  std::string blanks(shown.column, ' ');
  h.Warning("%s^", blanks.c_str());
}

// Leaves the cursor after the whole digit run and returns false without moving when no digit is
// present. Digits stop adding once the value reaches 100000000, so "123456789012" gives 123456789
// while the whole run is still consumed.
bool SmartsParser::ReadNumber(int& value) {
  if (!IsDigit(*m_cur)) return false;
  long v = 0;
  while (IsDigit(*m_cur)) {
    if (v < 100000000) v = v * 10 + (*m_cur - '0');
    ++m_cur;
  }
  value = static_cast<int>(v);
  return true;
}

// Links the new atom to m_prev with the pending bond expression, or with a default edge when none
// was written. A null expression or a failed atom or bond creation returns false without a report.
bool SmartsParser::MakeAtom(Expr expr, unsigned map) {
  if (expr == nullptr) return false;
  ZQAtomBase* atom = m_mol.NewAtom(0u);
  if (atom == nullptr) return false;
  m_atoms.push_back(atom);
  // Only an atom with no previous atom, meaning the first one after the start, a '.' or a '>', has
  // its leading stereo rewritten.
  if (!m_prev) AdjustLeadingStereo(expr);
  if (auto* q = dynamic_cast<ZQQBase*>(atom)) q->SetExpr(expr.get());
  if (map != 0) atom->SetMapNumber(map);
  if (m_role != 0) atom->SetReactionPart(m_role);
  // Atoms inside one top-level '( ... )' share a group number stored as atom data.
  if (m_group != 0) atom->SetData<unsigned>(ZQTagComponentGroup, m_group);
  if (m_prev != nullptr) {
    ZQBondBase* bond = m_mol.NewBond(m_prev, atom, 0);
    if (bond == nullptr) return false;
    Expr bondExpr = m_pendingBond ? std::move(m_pendingBond) : Expr(new ZQDefaultEdgeExpr);
    if (auto* q = dynamic_cast<ZQQBase*>(bond)) q->SetExpr(bondExpr.get());
  }
  m_pendingBond.reset();
  m_prev = atom;
  return true;
}

// Stops at the end of the text or at the first space or tab. Each case except bond expressions
// leaves the cursor on its last character, so the increment at the bottom moves past it.
bool SmartsParser::Parse() {
  while (*m_cur != '\0' && *m_cur != ' ' && *m_cur != '\t') {
    const char c = *m_cur;
    switch (c) {
      case '!': case '#': case '$': case '-': case '/': case ':': case '=': case '@': case '\\': case '~': {
        // "=C" fails here, and so does "C=(-C)", because '=' is still pending when '-' arrives.
        if (m_prev == nullptr || m_pendingBond) return Fail();
        Expr e = ParseBondExpr();
        if (!e) return false;
        m_pendingBond = std::move(e);
        continue;  // the bond expression leaves the cursor on the next character
      }
      case '[':
        ++m_cur;
        if (!BracketAtom()) return false;
        break;
      case '%': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        if (!RingClosure()) return false;
        break;
      case '(':
        // '(' after an atom opens a branch. With no previous atom it opens a component group
        // instead, and groups cannot nest.
        if (m_prev != nullptr) {
          m_branches.push_back(m_prev);
        } else {
          if (m_group != 0) return Fail();
          m_group = m_nextGroup++;
        }
        break;
      case ')':
        if (!m_branches.empty()) {
          m_prev = m_branches.back();
          m_branches.pop_back();
        } else {
          // A ')' with no open branch closes the component group and fails when no group is open.
          if (m_group == 0) return Fail();
          m_group = 0;
        }
        break;
      case '.':
        if (!m_branches.empty() || m_pendingBond) return Fail();
        m_prev = nullptr;
        break;
      case '>':
        // An arrow may not cut through open branches, ring closures or a component group. The
        // first '>' sets role 2 and turns on reaction mode, the second sets role 3, and a third
        // returns false. In "CC>>CO" no atom gets role 2, and CO gets 3.
        if (!m_branches.empty() || !m_open.empty() || m_group != 0) return Fail();
        m_prev = nullptr;
        if (m_role == 0) {
          m_role = 2;
          m_reaction = true;
        } else if (m_role == 2) {
          m_role = 3;
        } else {
          return false;
        }
        break;
      default:
        if (!OrganicAtom()) return false;
        break;
    }
    ++m_cur;
  }
  // A reaction needs both arrows, so "CC>CO" fails here while still in role 2.
  if (!m_branches.empty() || !m_open.empty() || (m_reaction && m_role != 3)) return Fail();
  m_pendingBond.reset();
  const char* rest = m_cur;
  while (*rest == ' ' || *rest == '\t') ++rest;
  // Text after the whitespace becomes the title; if nothing follows, the whole input is used.
  m_mol.SetTitle(*rest != '\0' ? rest : m_start);
  if (m_mol.BondCount() != 0) ApplyBondStereo();
  if (m_reaction) {
    m_mol.MarkReaction(true);
    // Atoms made before the first '>' still have role 0. Because m_atoms is in creation order, the
    // leading run up to the first atom with a role gets role 1.
    for (ZQAtomBase* a : m_atoms) {
      if (a->GetReactionPart() != 0) break;
      a->SetReactionPart(1);
    }
  }
  return true;
}

// Handles atoms outside brackets. "Br" and "Cl" move the cursor onto their second letter and the
// loop steps past it. C, N, O, P and S get ZQAromElemExpr(false, z), lower-case letters
// ZQAromElemExpr(true, z), and B, F, I, Br and Cl a plain element test. Any other character is a
// reported syntax error.
bool SmartsParser::OrganicAtom() {
  const char c = *m_cur;
  const char next = m_cur[1];
  Expr e;
  switch (c) {
    case '*': e.reset(new ZQConstExpr); break;
    case 'A': e.reset(new ZQAromaticExpr(0)); break;
    case 'a': e.reset(new ZQAromaticExpr(1)); break;
    case 'B':
      if (next == 'r') {
        ++m_cur;
        e.reset(new ZQElementExpr(35));
      } else {
        e.reset(new ZQElementExpr(5));
      }
      break;
    case 'C':
      if (next == 'l') {
        ++m_cur;
        e.reset(new ZQElementExpr(17));
      } else {
        e.reset(new ZQAromElemExpr(false, 6));
      }
      break;
    case 'N': e.reset(new ZQAromElemExpr(false, 7)); break;
    case 'O': e.reset(new ZQAromElemExpr(false, 8)); break;
    case 'P': e.reset(new ZQAromElemExpr(false, 15)); break;
    case 'S': e.reset(new ZQAromElemExpr(false, 16)); break;
    case 'F': e.reset(new ZQElementExpr(9)); break;
    case 'I': e.reset(new ZQElementExpr(53)); break;
    case 'c': e.reset(new ZQAromElemExpr(true, 6)); break;
    case 'n': e.reset(new ZQAromElemExpr(true, 7)); break;
    case 'o': e.reset(new ZQAromElemExpr(true, 8)); break;
    case 'p': e.reset(new ZQAromElemExpr(true, 15)); break;
    case 's': e.reset(new ZQAromElemExpr(true, 16)); break;
    default: return Fail();
  }
  return MakeAtom(std::move(e), 0);
}

// Entered with the cursor just past '['. The expression stops at ':' or ']', and an optional map
// number may follow: "[CH3:5]" gives map 5. The cursor is left on ']'.
bool SmartsParser::BracketAtom() {
  m_nodes = 0;
  bool silent = false;
  Expr e = ParseAtomExpr(silent);
  // Primitives that failed have already reported or must stay quiet. Only other failures print
  // here, such as an empty "[]" or a node count over the limit.
  if (!e) {
    if (!silent) ReportError();
    return false;
  }
  // Runs before the map is read, so "[H]" or "[2H+]" turns its bare H into a hydrogen element
  // test.
  AdjustHydrogen(e);
  unsigned map = 0;
  if (*m_cur == ':') {
    ++m_cur;
    int value = 0;
    if (!ReadNumber(value)) return Fail();
    // A zero map only warns, and the atom keeps no map number.
    if (value == 0)
      ZQSystem::ZQGlobalErrorHandler.Warning("%s", "invalid map index '0' used");
    else
      map = static_cast<unsigned>(value);
  }
  if (*m_cur != ']') return Fail();
  return MakeAtom(std::move(e), map);  // the loop steps over ']'
}

// ';' level. silent is set when a failure was already reported or must not
// be reported.
Expr SmartsParser::ParseAtomExpr(bool& silent) {
  // Lowest precedence: "[C,N;H1]" becomes And(Or(C, N), H1). Trees grow left-nested, so "a;b;c" is
  // And(And(a, b), c).
  Expr left = ParseAtomOr(silent);
  if (!left) return nullptr;
  while (*m_cur == ';') {
    ++m_cur;
    Expr right = ParseAtomOr(silent);
    if (!right) return nullptr;
    if (++m_nodes > kMaxExprNodes) return nullptr;
    left.reset(new ZQAndExpr(left.release(), right.release()));
  }
  return left;
}

Expr SmartsParser::ParseAtomOr(bool& silent) {
  // Each side of ',' is a whole '&' or adjacency chain.
  Expr left = ParseAtomAnd(silent);
  if (!left) return nullptr;
  while (*m_cur == ',') {
    ++m_cur;
    Expr right = ParseAtomAnd(silent);
    if (!right) return nullptr;
    if (++m_nodes > kMaxExprNodes) return nullptr;
    left.reset(new ZQOrExpr(left.release(), right.release()));
  }
  return left;
}

Expr SmartsParser::ParseAtomAnd(bool& silent) {
  // '&' and plain adjacency both build And nodes, so "[CH1]" and "[C&H1]" give the same tree.
  Prim status = Prim::Ok;
  Expr left = ParseAtomNot(silent, status);
  if (!left) {
    if (status == Prim::FailReported || status == Prim::FailSilent) silent = true;
    return nullptr;
  }
  for (;;) {
    const char c = *m_cur;
    // ':' ends the chain because a map number follows it, while ',' and ';' belong to the callers.
    if (c == ']' || c == '\0' || c == ',' || c == ':' || c == ';') break;
    const char* before = m_cur;
    if (c == '&') ++m_cur;
    Expr right = ParseAtomNot(silent, status);
    if (!right) {
      // A character that starts no primitive ends the chain, and the callers decide what it is. In
      // "[C=O]" the '=' ends it here, and BracketAtom then fails because the cursor is not on ']'.
      if (status == Prim::NotConsumed) {
        // The expression built so far ends here.
        m_cur = c == '&' ? m_cur : before;
        break;
      }
      if (status == Prim::FailReported || status == Prim::FailSilent) silent = true;
      return nullptr;
    }
    if (++m_nodes > kMaxExprNodes) return nullptr;
    left.reset(new ZQAndExpr(left.release(), right.release()));
  }
  return left;
}

// Wraps the primitive once for each leading '!', so "!!C" is Not(Not(C)), and each mark counts as
// a node. If '!' marks are followed by nothing usable, the result becomes a reported failure,
// because the marks were already consumed.
Expr SmartsParser::ParseAtomNot(bool& silent, Prim& status) {
  unsigned negations = 0;
  while (*m_cur == '!') {
    ++m_cur;
    ++negations;
  }
  Expr e;
  status = ParseAtomPrimitive(e);
  if (status != Prim::Ok) {
    if (negations != 0 && status == Prim::NotConsumed) {
      status = Prim::FailReported;
      ReportError();
    }
    if (status == Prim::FailReported) silent = true;
    return nullptr;
  }
  m_nodes += negations;
  if (m_nodes > kMaxExprNodes) return nullptr;
  for (unsigned i = 0; i < negations; ++i) e.reset(new ZQNotExpr(e.release()));
  return e;
}

// Upper-case letters first try a two-letter element symbol, greedily, so "[Hg]" is one element
// rather than an H count followed by g. Next come the letter primitives A, D, X, H and R, and then
// one-letter elements.
SmartsParser::Prim SmartsParser::ParseAtomPrimitive(Expr& out) {
  const char c = *m_cur;
  const char next = c != '\0' ? m_cur[1] : '\0';
  int n = 0;
  auto failHere = [&]() {
    ReportError();
    return Prim::FailReported;
  };
  // Element symbols first: two letters greedily.
  if (c >= 'A' && c <= 'Z') {
    const unsigned two = TwoLetterElement(c, next);
    if (two != 0) {
      m_cur += 2;
      // These three also have lower-case aromatic forms below ("as", "se", "te"), so their
      // upper-case form gets ZQAromElemExpr(false, z).
      if (two == 33 || two == 34 || two == 52)
        out.reset(new ZQAromElemExpr(false, two));
      else
        out.reset(new ZQElementExpr(static_cast<int>(two)));
      return Prim::Ok;
    }
    switch (c) {
      case 'A': ++m_cur; out.reset(new ZQAromaticExpr(0)); return Prim::Ok;
      case 'D':
        ++m_cur;
        // D and X need a number, so "[D]" is a reported error.
        if (!ReadNumber(n)) return failHere();
        out.reset(new ZQDegreeExpr(n));
        return Prim::Ok;
      case 'X':
        ++m_cur;
        if (!ReadNumber(n)) return failHere();
        out.reset(new ZQConnectExpr(n));
        return Prim::Ok;
      case 'H':
        ++m_cur;
        // With no digits, H stores -1, the bare-H marker that AdjustHydrogen and the
        // leading-stereo rewrite look for; "[CH2]" stores 2.
        out.reset(new ZQHCountExpr(ReadNumber(n) ? n : -1));
        return Prim::Ok;
      // R alone gives ZQRingExpr(1) and R with a number gives ZQRingBondCountExpr, so 'R' and 'x'
      // parse alike.
      case 'R':
        ++m_cur;
        if (ReadNumber(n))
          out.reset(new ZQRingBondCountExpr(n));
        else
          out.reset(new ZQRingExpr(1));
        return Prim::Ok;
      default:
        break;
    }
    const unsigned one = OneLetterElement(c);
    // Letters such as a lone 'E' or 'Z' start no primitive and leave the cursor untouched.
    if (one == 0) return Prim::NotConsumed;
    ++m_cur;
    if (IsAliphaticOrganic(one))
      out.reset(new ZQAromElemExpr(false, one));
    else
      out.reset(new ZQElementExpr(static_cast<int>(one)));
    return Prim::Ok;
  }
  switch (c) {
    case '#':
      ++m_cur;
      if (!ReadNumber(n)) return failHere();
      out.reset(new ZQElementExpr(n));
      return Prim::Ok;
    case '*': ++m_cur; out.reset(new ZQConstExpr); return Prim::Ok;
    case '+': case '-': {
      ++m_cur;
      // "+2" and "++" both give +2, and "-" alone gives -1. A repeated run counts at most 100000
      // signs and cannot mix '+' with '-'.
      const int sign = c == '+' ? 1 : -1;
      if (ReadNumber(n)) {
        out.reset(new ZQChargeExpr(sign * n));
        return Prim::Ok;
      }
      int run = 1;
      while (*m_cur == c) {
        ++m_cur;
        if (run < 100000) ++run;
      }
      out.reset(new ZQChargeExpr(sign * run));
      return Prim::Ok;
    }
    case '@':
      ++m_cur;
      // "@@" stores 2 and a single '@' stores 3; AdjustLeadingStereo may swap them later.
      if (*m_cur == '@') {
        ++m_cur;
        out.reset(new ZQStereoExpr(2));
      } else {
        out.reset(new ZQStereoExpr(3));
      }
      return Prim::Ok;
    case '^':
      ++m_cur;
      // Without a number, '^' means 1, as 'h' does below.
      out.reset(new ZQHybExpr(ReadNumber(n) ? n : 1));
      return Prim::Ok;
    case 'a':
      // "as" gives the aromatic test for element 33, while a lone 'a' gives ZQAromaticExpr(1).
      if (next == 's') {
        m_cur += 2;
        out.reset(new ZQAromElemExpr(true, 33));
        return Prim::Ok;
      }
      ++m_cur;
      out.reset(new ZQAromaticExpr(1));
      return Prim::Ok;
    case 'h':
      ++m_cur;
      out.reset(new ZQImplicitExpr(ReadNumber(n) ? n : 1));
      return Prim::Ok;
    case 'x':
      ++m_cur;
      if (ReadNumber(n))
        out.reset(new ZQRingBondCountExpr(n));
      else
        out.reset(new ZQRingExpr(1));
      return Prim::Ok;
    case 'r':
      ++m_cur;
      if (ReadNumber(n))
        out.reset(n == 0 ? static_cast<ZQExprBase*>(new ZQRingExpr(0)) : new ZQSizeExpr(n));
      else
        out.reset(new ZQRingExpr(1));
      return Prim::Ok;
    case 'v':
      ++m_cur;
      if (!ReadNumber(n)) return Prim::FailSilent;
      out.reset(new ZQValenceExpr(n));
      return Prim::Ok;
    case 'c': ++m_cur; out.reset(new ZQAromElemExpr(true, 6)); return Prim::Ok;
    case 'n': ++m_cur; out.reset(new ZQAromElemExpr(true, 7)); return Prim::Ok;
    case 'o': ++m_cur; out.reset(new ZQAromElemExpr(true, 8)); return Prim::Ok;
    case 'p': ++m_cur; out.reset(new ZQAromElemExpr(true, 15)); return Prim::Ok;
    case 's':
      // "se" and "si" are read as two-letter aromatic symbols before a lone 's' is tried.
      if (next == 'e' || next == 'i') {
        m_cur += 2;
        out.reset(new ZQAromElemExpr(true, next == 'e' ? 34 : 14));
        return Prim::Ok;
      }
      ++m_cur;
      out.reset(new ZQAromElemExpr(true, 16));
      return Prim::Ok;
    case 't':
      // A 't' counts only as part of "te"; otherwise the cursor stays put.
      if (next != 'e') return Prim::NotConsumed;
      m_cur += 2;
      out.reset(new ZQAromElemExpr(true, 52));
      return Prim::Ok;
    case '$':
      // "$(" opens a recursive pattern. Otherwise the text after '$' is matched against the
      // binding labels and a copy of the bound expression is used. With no bindings or no matching
      // label, it is a reported error.
      if (next == '(') return Recursive(out) ? Prim::Ok : Prim::FailSilent;
      {
        ++m_cur;
        std::size_t length = 0;
        const ZQExprBase* bound = m_bindings != nullptr ? m_bindings->Find(m_cur, length) : nullptr;
        if (bound == nullptr) return failHere();
        m_cur += length;
        out.reset(bound->CreateCopy());
        return Prim::Ok;
      }
    default:
      if (IsDigit(c)) {
        // A leading number is a mass: "[13C]" gives 13 and "[13?C]" stores -13. ReadNumber cannot
        // fail here because a digit was seen.
        ReadNumber(n);
        if (*m_cur == '?') {
          ++m_cur;
          out.reset(new ZQMassExpr(-n));
        } else {
          out.reset(new ZQMassExpr(n));
        }
        return Prim::Ok;
      }
      return Prim::NotConsumed;
  }
}

// "$(" pattern ")": reports its own problems; false after a report.
bool SmartsParser::Recursive(Expr& out) {
  // Skips "$(" and scans for the matching ')' while counting nested parentheses, so "$(C(C)C)"
  // takes "C(C)C" as the inner text. Unbalanced or empty inner text is reported.
  m_cur += 2;
  const char* begin = m_cur;
  int depth = 1;
  while (*m_cur != '\0') {
    if (*m_cur == '(') ++depth;
    if (*m_cur == ')' && --depth == 0) break;
    ++m_cur;
  }
  if (*m_cur != ')' || m_cur == begin) {
    ReportError();
    return false;
  }
  if (tRecursionDepth >= kMaxRecursionDepth) {
    ReportError();
    return false;
  }
  const std::string inner(begin, m_cur);
  ++m_cur;
  // The thread-local depth is raised only while the nested search is built, so any recursive
  // pattern read during that construction on this thread counts one level deeper.
  ++tRecursionDepth;
  auto search = std::make_shared<const ZQSubSearch>(inner.c_str(), 0);
  --tRecursionDepth;
  if (!search->IsValid()) return false;
  out.reset(new ZQRecursExpr(std::move(search)));
  return true;
}

// Called by Parse with the cursor on a bond character, and leaves the cursor on the first
// character after the expression. Failures are reported within this chain, so Parse only returns
// false. Precedence mirrors atoms: ';' lowest, then ',', then '&' or adjacency.
Expr SmartsParser::ParseBondExpr() {
  m_nodes = 0;
  bool ok = true;
  Expr left = ParseBondOr(ok);
  if (!ok) return nullptr;
  // left is null only when nothing was read, and that case is reported after the loop.
  while (left && *m_cur == ';') {
    ++m_cur;
    Expr right = ParseBondOr(ok);
    if (!ok || !right) {
      ReportError();
      return nullptr;
    }
    if (++m_nodes > kMaxExprNodes) return Fail(), nullptr;
    left.reset(new ZQAndExpr(left.release(), right.release()));
  }
  if (!left) ReportError();
  return left;
}

Expr SmartsParser::ParseBondOr(bool& ok) {
  Expr left = ParseBondAnd(ok);
  // A null left with ok still true means no bond primitive stood here.
  if (!ok || !left) return left;
  while (*m_cur == ',') {
    ++m_cur;
    Expr right = ParseBondAnd(ok);
    if (!ok) return nullptr;
    if (!right) {
      ReportError();
      ok = false;
      return nullptr;
    }
    if (++m_nodes > kMaxExprNodes) {
      ReportError();
      ok = false;
      return nullptr;
    }
    left.reset(new ZQOrExpr(left.release(), right.release()));
  }
  return left;
}

Expr SmartsParser::ParseBondAnd(bool& ok) {
  bool consumed = false;
  Expr left = ParseBondNot(ok, consumed);
  if (!ok || !left) return left;
  for (;;) {
    const char c = *m_cur;
    // Adjacent primitives are joined by And, so "=@" gives And of the two primitive trees. The
    // chain ends at the first character that is not a primitive, which is usually the next atom.
    if (c == ',' || c == ';' || c == '\0') break;
    const char* before = m_cur;
    if (c == '&') ++m_cur;
    Expr right = ParseBondNot(ok, consumed);
    if (!ok) return nullptr;
    if (!right) {
      m_cur = before;
      // An '&' must be followed by a primitive: "-&C" is an error, while "-C" simply ends at 'C'.
      if (c == '&') {
        ReportError();
        ok = false;
        return nullptr;
      }
      break;
    }
    if (++m_nodes > kMaxExprNodes) {
      ReportError();
      ok = false;
      return nullptr;
    }
    left.reset(new ZQAndExpr(left.release(), right.release()));
  }
  return left;
}

Expr SmartsParser::ParseBondNot(bool& ok, bool& consumed) {
  unsigned negations = 0;
  // Without '!' the cursor returns to start so the caller sees an untouched character. After '!'
  // marks, a missing primitive is a reported error.
  const char* start = m_cur;
  while (*m_cur == '!') {
    ++m_cur;
    ++negations;
  }
  Expr e;
  if (!ParseBondPrimitive(e)) {
    if (negations != 0) {
      ReportError();
      ok = false;
    }
    m_cur = negations != 0 ? m_cur : start;
    return nullptr;
  }
  consumed = true;
  m_nodes += negations;
  if (m_nodes > kMaxExprNodes) {
    ReportError();
    ok = false;
    return nullptr;
  }
  for (unsigned i = 0; i < negations; ++i) e.reset(new ZQNotExpr(e.release()));
  return e;
}

// '-' and '=' And their order test with ZQAromaticExpr(0), while '#' and '$' give an order test
// alone. '/' stores 2 and '\' stores 1, or 6 and 5 when '?' follows. A doubled backslash counts as
// one.
bool SmartsParser::ParseBondPrimitive(Expr& out) {
  switch (*m_cur) {
    case '-':
      out.reset(new ZQAndExpr(new ZQBondOrderExpr(1), new ZQAromaticExpr(0)));
      break;
    case '=':
      out.reset(new ZQAndExpr(new ZQBondOrderExpr(2), new ZQAromaticExpr(0)));
      break;
    case '#': out.reset(new ZQBondOrderExpr(3)); break;
    case '$': out.reset(new ZQBondOrderExpr(4)); break;
    case ':': out.reset(new ZQAromaticExpr(1)); break;
    case '~': out.reset(new ZQConstExpr); break;
    case '@': out.reset(new ZQRingExpr(1)); break;
    case '/':
      if (m_cur[1] == '?') {
        ++m_cur;
        out.reset(new ZQStereoExpr(6));
      } else {
        out.reset(new ZQStereoExpr(2));
      }
      break;
    case '\\':
      if (m_cur[1] == '\\') ++m_cur;
      if (m_cur[1] == '?') {
        ++m_cur;
        out.reset(new ZQStereoExpr(5));
      } else {
        out.reset(new ZQStereoExpr(1));
      }
      break;
    default:
      return false;
  }
  // Unlike atom tokens in Parse, the cursor ends one past the primitive.
  ++m_cur;
  return true;
}

// Reads a digit, or '%' with exactly two digits ("%12" is 12), and leaves the cursor on the last
// digit. The first use of a number opens a closure at m_prev; the second bonds the two atoms and
// frees the number for reuse.
bool SmartsParser::RingClosure() {
  if (m_prev == nullptr) return Fail();
  unsigned number;
  if (*m_cur == '%') {
    if (!IsDigit(m_cur[1]) || !IsDigit(m_cur[2])) return Fail();
    number = static_cast<unsigned>((m_cur[1] - '0') * 10 + (m_cur[2] - '0'));
    m_cur += 2;
  } else {
    number = static_cast<unsigned>(*m_cur - '0');
  }
  for (std::size_t i = 0; i < m_open.size(); ++i) {
    if (m_open[i].number != number) continue;
    OpenClosure open = std::move(m_open[i]);
    m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(i));
    // A closure onto its own atom, or onto an atom already bonded to it,
    // would make a loop or a second bond between the same atoms.
    if (open.atom == m_prev || open.atom->FindBond(m_prev) != nullptr) return Fail();
    ZQBondBase* bond = m_mol.NewBond(open.atom, m_prev, 0);
    if (bond == nullptr) return Fail();
    // A bond written at the closing digit wins over one written at the opening. "C=1CC1" and
    // "C1CC=1" both give '=', while "C=1CC-1" uses '-'.
    Expr expr = m_pendingBond ? std::move(m_pendingBond) : std::move(open.expr);
    if (auto* q = dynamic_cast<ZQQBase*>(bond)) q->SetExpr(expr.get());
    // The bond takes the opening atom's bond-list position of the digit.
    std::vector<ZQBondBase*> order;
    // In "CC1CCC1" the opening atom had one bond when the digit was read, so slot is 1. At closing
    // its other bonds are [to first C, to next C], and the closure is inserted to give [to first
    // C, closure, to next C]. If no bond was added after the digit, nothing is reordered.
    for (ZQIterHolder<ZQBondBase> b(open.atom->IterBonds()); !b.AtEnd(); ++b)
      if (b.Target() != bond) order.push_back(b.Target());
    if (open.slot < order.size()) {
      order.insert(order.begin() + open.slot, bond);
      open.atom->OrderBonds(order);
    }
    m_pendingBond.reset();
    return true;
  }
  Expr expr = m_pendingBond ? std::move(m_pendingBond) : Expr(new ZQDefaultEdgeExpr);
  // The slot is the opening atom's degree, meaning how many bonds it had when the digit was read.
  m_open.push_back({m_prev, std::move(expr), number, m_prev->GetDegree()});
  m_pendingBond.reset();
  return true;
}

// Changes a bare H into element 1 only in small shapes: alone, or And-ed with a mass, a charge or
// both in the left-nested orders ParseAtomAnd builds. "[H]" becomes element 1. "[2H+]", parsed as
// And(And(mass, H), charge), becomes And(And(mass, element 1), charge). "[CH]" stays an H count.
void SmartsParser::AdjustHydrogen(Expr& e) {
  const ZQExprBase* root = e.get();
  auto isAnd = [](const ZQExprBase* x) { return x->Kind() == ZQKindAnd; };
  auto leftOf = [](const ZQExprBase* x) { return static_cast<const ZQBinaryExpr*>(x)->Left(); };
  auto rightOf = [](const ZQExprBase* x) { return static_cast<const ZQBinaryExpr*>(x)->Right(); };
  // The bare H leaf to replace, by shape.
  const ZQExprBase* hLeaf = nullptr;
  if (IsBareH(root)) {
    hLeaf = root;
  } else if (isAnd(root)) {
    const ZQExprBase* l = leftOf(root);
    const ZQExprBase* r = rightOf(root);
    if (IsBareH(l) && IsMassOrCharge(r)) hLeaf = l;
    else if (IsMassOrCharge(l) && IsBareH(r)) hLeaf = r;
    else if (isAnd(l) && IsMassOrCharge(r)) {
      const ZQExprBase* ll = leftOf(l);
      const ZQExprBase* lr = rightOf(l);
      if (IsBareH(ll) && IsMassOrCharge(lr)) hLeaf = ll;
      else if (IsMassOrCharge(ll) && IsBareH(lr)) hLeaf = lr;
    } else if (isAnd(l) && IsBareH(r)) {
      const ZQExprBase* ll = leftOf(l);
      const ZQExprBase* lr = rightOf(l);
      if ((ll->Kind() == ZQKindMass && lr->Kind() == ZQKindCharge) ||
          (ll->Kind() == ZQKindCharge && lr->Kind() == ZQKindMass))
        hLeaf = r;
    }
  }
  if (hLeaf == nullptr) return;
  if (hLeaf == root) {
    e.reset(new ZQElementExpr(1));
    return;
  }
  // Rebuild the small tree with the leaf replaced.
  std::vector<const ZQExprBase*> dummy;
  // Copies the tree node by node with a new element-1 leaf in place of the found H; resetting e
  // frees the old tree.
  struct Rebuild {
    const ZQExprBase* target;
    ZQExprBase* operator()(const ZQExprBase* x) const {
      if (x == target) return new ZQElementExpr(1);
      if (x->Kind() == ZQKindAnd) {
        const auto* b = static_cast<const ZQBinaryExpr*>(x);
        return new ZQAndExpr((*this)(b->Left()), (*this)(b->Right()));
      }
      return x->CreateCopy();
    }
  };
  e.reset(Rebuild{hLeaf}(root));
}

// In "[C@H]", parsed as And(stereo 3, bare H), the right side holds an H count of one, so the left
// becomes stereo 2. Only the first matching And node changes.
void SmartsParser::AdjustLeadingStereo(Expr& e) {
  // Walk: And nodes left side first, Or nodes right side first, Not nodes
  // their child; the first And node with stereo on one side and an H count
  // of one on the other gets the stereo of that side inverted.
  std::vector<ZQExprBase*> stack{e.get()};
  while (!stack.empty()) {
    ZQExprBase* x = stack.back();
    stack.pop_back();
    if (x->Kind() == ZQKindAnd) {
      auto* b = static_cast<ZQAndExpr*>(x);
      const ZQExprBase* l = b->Left();
      const ZQExprBase* r = b->Right();
      const bool leftStereo = HasThroughAnd(l, ZQKindStereo, false);
      const bool rightStereo = HasThroughAnd(r, ZQKindStereo, false);
      const bool leftH = HasThroughAnd(l, ZQKindHCount, true);
      const bool rightH = HasThroughAnd(r, ZQKindHCount, true);
      const ZQExprBase* side = nullptr;
      if (leftStereo && rightH) side = l;
      else if (rightStereo && leftH) side = r;
      if (side != nullptr) {
        // Replace the stereo side inside the tree.
        ZQExprBase* replaced = InvertedCopy(side);
        ZQExprBase* newLeft = side == l ? replaced : l->CreateCopy();
        ZQExprBase* newRight = side == r ? replaced : r->CreateCopy();
        auto* node = new ZQAndExpr(newLeft, newRight);
        if (x == e.get()) {
          e.reset(node);
        } else {
          // Rebuild the path from the root to x.
          struct Swap {
            const ZQExprBase* target;
            ZQExprBase* node;
            ZQExprBase* operator()(const ZQExprBase* y) const {
              if (y == target) return node->CreateCopy();
              if (const auto* bb = dynamic_cast<const ZQBinaryExpr*>(y)) {
                if (y->Kind() == ZQKindAnd) return new ZQAndExpr((*this)(bb->Left()), (*this)(bb->Right()));
                return new ZQOrExpr((*this)(bb->Left()), (*this)(bb->Right()));
              }
              if (const auto* nn = dynamic_cast<const ZQNotExpr*>(y)) return new ZQNotExpr((*this)(nn->Child()));
              return y->CreateCopy();
            }
          };
          // Copies the whole tree with x replaced by a copy of node, and then frees node itself.
          ZQExprBase* rebuilt = Swap{x, node}(e.get());
          delete node;
          e.reset(rebuilt);
        }
        return;
      }
      // Right is pushed first so that the left side is examined first.
      stack.push_back(const_cast<ZQExprBase*>(r));
      stack.push_back(const_cast<ZQExprBase*>(l));
    } else if (x->Kind() == ZQKindOr) {
      auto* b = static_cast<ZQOrExpr*>(x);
      stack.push_back(const_cast<ZQExprBase*>(b->Left()));
      stack.push_back(const_cast<ZQExprBase*>(b->Right()));
    } else if (x->Kind() == ZQKindNot) {
      stack.push_back(const_cast<ZQExprBase*>(static_cast<ZQNotExpr*>(x)->Child()));
    }
  }
}

// The direction mark of a bond expression: along the chain of And left
// children, each right child first, then the last node.
int BondDirection(const ZQExprBase* e) {
  // "-/" parses as And(And(order 1, aromatic 0), stereo 2), so the root's right child gives 2. "-"
  // alone gives 0.
  while (e != nullptr) {
    if (e->Kind() == ZQKindAnd) {
      const auto* b = static_cast<const ZQBinaryExpr*>(e);
      if (const auto* s = dynamic_cast<const ZQStereoExpr*>(b->Right())) return s->Value();
      e = b->Left();
      continue;
    }
    if (const auto* s = dynamic_cast<const ZQStereoExpr*>(e)) return s->Value();
    return 0;
  }
  return 0;
}

const ZQExprBase* ExprOfBond(const ZQBondBase* b) {
  const auto* q = dynamic_cast<const ZQQBase*>(b);
  return q != nullptr ? q->GetExpr() : nullptr;
}

// Turns direction marks on neighbouring bonds into a stereo test on each double bond. A bond
// qualifies when its expression implies order 2 and both ends have a reference atom. Each marked
// bond at one end is then paired with each marked bond at the other end.
void SmartsParser::ApplyBondStereo() {
  const unsigned limit = m_mol.BondIdxLimit();
  std::vector<int> direction(limit, 0);
  std::vector<int> value(limit, 0);  // 0 unset, 3/4, -1 contradictory
  std::vector<unsigned char> orUnspecified(limit, 0);
  std::vector<ZQBondBase*> bonds;
  bool anyDirection = false;
  for (ZQIterHolder<ZQBondBase> b(m_mol.IterBonds()); !b.AtEnd(); ++b) {
    bonds.push_back(b.Target());
    direction[b->GetIdx()] = BondDirection(ExprOfBond(b.Target()));
    anyDirection = anyDirection || direction[b->GetIdx()] != 0;
  }
  if (!anyDirection) return;
  for (ZQBondBase* b : bonds) {
    int order = 0;
    if (ZQExprImpliedBondOrder(ExprOfBond(b), order) != ZQTriTrue || order != 2) continue;
    ZQAtomBase* A = b->GetBeginAtom();
    ZQAtomBase* B = b->GetEndAtom();
    ZQAtomBase* r1 = ZQStereoReference(A, B);
    ZQAtomBase* r2 = ZQStereoReference(B, A);
    if (r1 == nullptr || r2 == nullptr) continue;
    for (ZQIterHolder<ZQBondBase> u(A->IterBonds()); !u.AtEnd(); ++u) {
      if (u.Target() == b) continue;
      const int du = direction[u->GetIdx()];
      if (du == 0) continue;
      for (ZQIterHolder<ZQBondBase> w(B->IterBonds()); !w.AtEnd(); ++w) {
        if (w.Target() == b) continue;
        const int dw = direction[w->GetIdx()];
        if (dw == 0) continue;
        // Values 5 and 6 fold to 1 and 2 for the comparison, but flag the bond so its result is
        // raised by 4 at the end.
        int p = du == 5 ? 1 : du == 6 ? 2 : du;
        int q = dw == 5 ? 1 : dw == 6 ? 2 : dw;
        if (du == 5 || du == 6 || dw == 5 || dw == 6) orUnspecified[b->GetIdx()] = 1;
        // A mark belongs to the bond's written direction, so it is flipped (1 and 2 swap) when u
        // does not end at A or w does not begin at B.
        if (u->GetEndAtom() != A) p = 3 - p;
        if (w->GetBeginAtom() != B) q = 3 - q;
        // Equal marks give 4 and differing marks give 3, swapped when exactly one neighbour is its
        // end's reference atom. In "F/C=C/F", u ends at A and w begins at B with both marks 2, so
        // v is 4 when both F atoms are the references.
        int v = p == q ? 4 : 3;
        const bool s1 = u->OtherEnd(A) == r1;
        const bool s2 = w->OtherEnd(B) == r2;
        if (s1 != s2) v = 7 - v;
        int& stored = value[b->GetIdx()];
        // Pairs that disagree mark the bond as contradictory with -1.
        if (stored == 0 || stored == v)
          stored = v;
        else
          stored = -1;
      }
    }
  }
  for (ZQBondBase* b : bonds) {
    const int v = value[b->GetIdx()];
    if (v == 0) continue;
    auto* q = dynamic_cast<ZQQBase*>(b);
    if (q == nullptr) continue;
    // A contradictory bond has its whole expression replaced by Not(Const).
    if (v < 0) {
      ZQNotExpr never(new ZQConstExpr);
      q->SetExpr(never);
      continue;
    }
    // Other bonds keep their old expression And-ed with the stereo value: 3 or 4, or 7 or 8 when a
    // '?' mark took part.
    const int stored = orUnspecified[b->GetIdx()] ? v + 4 : v;
    const ZQExprBase* old = q->GetExpr();
    ZQAndExpr combined(old != nullptr ? old->CreateCopy() : new ZQConstExpr, new ZQStereoExpr(stored));
    q->SetExpr(combined);
  }
}

// Null or empty text succeeds and adds nothing to mol.
bool ReadPattern(ZQQMolBase& mol, const char* text, const ZQVectorBindingList* bindings) {
  if (text == nullptr || *text == '\0') return true;
  SmartsParser parser(mol, text, bindings);
  return parser.Parse();
}

}  // namespace

// ---- vector bindings ----

ZQVectorBindingList::ZQVectorBindingList(const ZQVectorBindingList& other) {
  // Each expression is cloned so the two lists own separate trees.
  for (const auto& [label, expr] : other.m_bindings) m_bindings.emplace_back(label, expr->CreateCopy());
}

ZQVectorBindingList& ZQVectorBindingList::operator=(const ZQVectorBindingList& other) {
  if (this != &other) {
    // The copy is built before Clear, so if copying throws, this list is unchanged. After the
    // swap, the copy holds only the emptied old vector.
    ZQVectorBindingList copy(other);
    Clear();
    m_bindings.swap(copy.m_bindings);
  }
  return *this;
}

ZQVectorBindingList::~ZQVectorBindingList() { Clear(); }

// The list owns every stored expression and deletes it here.
void ZQVectorBindingList::Clear() {
  for (auto& binding : m_bindings) delete binding.second;
  m_bindings.clear();
}

// The text is parsed with this list as its bindings, so a new binding may use labels added
// earlier. The single atom's expression is kept. A null label, a parse failure, empty text or any
// atom count other than one returns false.
bool ZQVectorBindingList::AddBinding(const char* label, const char* smarts) {
  if (label == nullptr) return false;
  ZQDefaultQMol temporary;
  if (!ReadPattern(temporary, smarts, this) || temporary.AtomCount() != 1) return false;
  ZQIterHolder<ZQQAtomBase> atom(temporary.IterQAtoms());
  if (atom.AtEnd() || atom->GetExpr() == nullptr) return false;
  return AddExpr(label, *atom->GetExpr());
}

// Labels are unique: a repeat warns and returns false, and the first binding stays.
bool ZQVectorBindingList::AddExpr(const char* label, const ZQExprBase& expr) {
  for (const auto& binding : m_bindings) {
    if (binding.first == label) {
      ZQSystem::ZQGlobalErrorHandler.Warning("attempt to redefine vector binding label %s",
                                             ZQSystem::ZQMessageText(label).c_str());
      return false;
    }
  }
  m_bindings.emplace_back(label, expr.CreateCopy());
  return true;
}

// Returns the first binding, in insertion order, whose label is a prefix of text, and sets length
// to that label's size. The first match wins rather than the longest: with "ab" added before
// "abc", text "abcd" matches "ab". Empty labels never match.
const ZQExprBase* ZQVectorBindingList::Find(const char* text, std::size_t& length) const {
  for (const auto& [label, expr] : m_bindings) {
    if (!label.empty() && std::strncmp(text, label.c_str(), label.size()) == 0) {
      length = label.size();
      return expr;
    }
  }
  return nullptr;
}

// ---- entry points ----

bool ZQReadSmartsPattern(ZQQMolBase& mol, const char* text, unsigned) { return ReadPattern(mol, text, nullptr); }

bool ZQReadSmartsPatternWithBindings(ZQQMolBase& mol, const char* text, const ZQVectorBindingList& bindings,
                                     unsigned) {
  return ReadPattern(mol, text, &bindings);
}

// Warns for every pair of atoms that share a nonzero map number on the same reaction side, so
// three atoms mapped 1 give three warnings, and fails if any pair exists. Then each default-edge
// bond touching an atom whose expression implies non-aromatic gets ZQBondOrderExpr(1).
bool ZQCheckSmirksMaps(ZQQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  bool ok = true;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const unsigned map = atoms[i]->GetMapNumber();
    if (map == 0) continue;
    for (std::size_t j = i + 1; j < atoms.size(); ++j) {
      if (atoms[j]->GetMapNumber() == map && atoms[j]->GetReactionPart() == atoms[i]->GetReactionPart()) {
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Invalids SMIRKS: map index '%d' used multiple times on same side of reaction", static_cast<int>(map));
        ok = false;
      }
    }
  }
  if (!ok) return false;
  auto aliphatic = [](const ZQAtomBase* a) {
    const auto* q = dynamic_cast<const ZQQBase*>(a);
    bool aromatic = false;
    return q != nullptr && ZQExprImpliedAromatic(q->GetExpr(), aromatic) == ZQTriTrue && !aromatic;
  };
  for (ZQIterHolder<ZQQBondBase> b(mol.IterQBonds()); !b.AtEnd(); ++b) {
    if (!ZQIsDefaultEdgeExpr(b->GetExpr())) continue;
    if (aliphatic(b->GetBeginAtom()) || aliphatic(b->GetEndAtom())) {
      ZQBondOrderExpr single(1);
      b->SetExpr(single);
    }
  }
  return true;
}

bool ZQReadSmirksPattern(ZQQMolBase& mol, const char* text) {
  // Empty text adds nothing, so the map check is not run.
  if (text == nullptr || *text == '\0') return true;
  return ReadPattern(mol, text, nullptr) && ZQCheckSmirksMaps(mol);
}

bool ZQReadSmirksPatternWithBindings(ZQQMolBase& mol, const char* text, const ZQVectorBindingList& bindings) {
  if (text == nullptr || *text == '\0') return true;
  return ReadPattern(mol, text, &bindings) && ZQCheckSmirksMaps(mol);
}

// Expands each "$name" whose name (letters, digits, underscore) matches a macro, replacing the
// name with the value in parentheses and keeping the '$'. "$amine" thus becomes "$(value)", a
// recursive pattern. Scanning restarts at 0 after each substitution so macros inside values also
// expand; the new "$(" has an empty name and is skipped.
bool ZQSubstituteSmartsMacros(std::string& text, const std::vector<std::pair<std::string, std::string>>& macros) {
  const bool hadDollar = text.find('$') != std::string::npos;
  constexpr unsigned kMaxSubstitutions = 1000;
  constexpr std::size_t kMaxText = 1u << 20;
  unsigned substitutions = 0;
  std::size_t pos = 0;
  while ((pos = text.find('$', pos)) != std::string::npos) {
    std::size_t end = pos + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    const std::string name = text.substr(pos + 1, end - pos - 1);
    const std::string* value = nullptr;
    if (!name.empty())
      for (const auto& macro : macros)
        if (macro.first == name) {
          value = &macro.second;
          break;
        }
    if (value == nullptr) {
      // An unknown or empty name is passed over and the scan continues after it.
      pos = end;
      continue;
    }
    // Self-referring macros would expand forever. After 1000 substitutions, or when the text would
    // pass 1 MiB, expansion stops with a warning and keeps what has been expanded so far.
    if (substitutions >= kMaxSubstitutions || text.size() + value->size() + 2 > kMaxText) {
      ZQSystem::ZQGlobalErrorHandler.Warning("%s", "SMARTS macro expansion stopped: the macros refer to themselves");
      break;
    }
    text.replace(pos + 1, name.size(), "(" + *value + ")");
    ++substitutions;
    pos = 0;
  }
  // Reports whether the input contained any '$', not whether a substitution took place.
  return hadDollar;
}

}  // namespace ROVeza
