// The ring parents that the driver builds itself: anthracene and its
// quinone, naphthalene with its endings, and phenol.

#include "iupac/parse/driver_ring_parents.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

bool IsOneOf(TokenCode token, std::initializer_list<TokenCode> words) {
  return std::find(words.begin(), words.end(), token) != words.end();
}

// The suffixes built on a new carbon on the naphthalene ring.
bool IsCarbonSuffix(TokenCode token) {
  return IsOneOf(token, {Tok::AMIDE, Tok::AMIDINE, Tok::ANILIDE, Tok::ATE, Tok::IMIDAMIDE, Tok::IMIDATE,
                         Tok::IMIDOHYDRAZIDE, Tok::OANILIDE, Tok::OATE, Tok::OHYDRAZIDE, Tok::OHYDRAZONATE,
                         Tok::OHYDRAZONOPEROXOATE, Tok::OHYDRAZONOSELENOATE, Tok::OHYDRAZONOTELLUROATE,
                         Tok::OHYDRAZONOTHIOATE, Tok::OHYDROXAMATE, Tok::OHYDROXIMATE, Tok::ONITRILE,
                         Tok::ONITRILE_OXIDE, Tok::OPHENONE, Tok::OSELENOHYDRAZIDE, Tok::OTELLUROHYDRAZIDE,
                         Tok::OTHIOHYDRAZIDE, Tok::AMIDIUM, Tok::ONITRILIUM});
}

// Wraps one ring word of the name: it holds references to the parser, its lexer and its molecule,
// and owns none of them. Each public method reads the word at the cursor, builds or extends the
// parser's fragment, and leaves p.state at 1 (locants read), 3 (substituent built) or 5 (parent
// complete).
class RingParentStep {
 public:
  explicit RingParentStep(NameParser& parser) : p(parser), lexer(parser.lexer), mol(*parser.molecule) {}

  bool Anthracene();
  bool Naphthalene();
  bool Phenol();

 private:
  bool Error() { return lexer.ShowPosition(); }
  // True only when the current scope has no parent, that is, when the word is not nested inside a
  // bracketed or prefix scope.
  bool Outermost() const { return p.scope->parent == nullptr; }
  bool InStates(std::initializer_list<std::int32_t> states) const {
    return std::find(states.begin(), states.end(), p.state) != states.end();
  }
  bool Apply() { return p.ApplyScope(mol, p.fragment.get(), nullptr, 1); }
  // A ring parent must end its word: only END, SEPARATOR or BLANK may follow. Anything else fails
  // through Error without setting state 5.
  bool Complete() {
    const TokenCode next = lexer.PeekToken();
    if (next != Tok::END && next != Tok::SEPARATOR && next != Tok::BLANK) return Error();
    p.state = 5;
    return true;
  }
  bool ApplyAndComplete() { return Apply() && Complete(); }
  // A new atom bonded to `to`, which gives up the hydrogen of the bond; the
  // new atom gets its hydrogens and charge afterwards, so a charged end stays
  // charged.
  ZQAtomBase* NewOn(ZQAtomBase* to, unsigned element, unsigned hydrogens, int charge = 0) {
    ZQAtomBase* atom = mol.NewAtom(element);
    AdjustForNewBond(*to, 1);
    mol.NewBond(to, atom, 1);
    atom->SetImplicitHCount(hydrogens);
    if (charge != 0) atom->SetFormalCharge(charge);
    return atom;
  }
  // "-2-" after the ring word: one locant (two for anthracene, with a comma).
  bool HyphenLocants(unsigned count) {
    // With no hyphen there are no locants; the state is left as it was and the step still
    // succeeds. Locants are only accepted from states 0 to 3.
    if (lexer.PeekToken() != Tok::HYPHEN) return true;
    if (!InStates({0, 1, 2, 3})) return Error();
    lexer.NextToken();
    for (unsigned i = 0; i < count; ++i) {
      if (i > 0 && !lexer.ExpectToken(Tok::COMMA)) return false;
      const LocantCode locant = ParseLocant(lexer, false);
      // ParseLocant gives 0 when no locant can be read, which fails the step.
      if (locant == 0) return Error();
      p.PushLocant(locant);
    }
    if (!lexer.ExpectToken(Tok::HYPHEN)) return false;
    // State 1 records that locants were queued by this word, which Naphthalene requires before any
    // suffix and Quinone uses to check the count.
    p.state = 1;
    return true;
  }
  // The two oxygens of a quinone at the two queued locants (`a` and `b`
  // when none is queued); the word at the cursor is read.
  bool Quinone(unsigned a, unsigned b) {
    // Explicit locants must be exactly two. In states 0 and 3 the defaults a and b are queued
    // instead, for example 9 and 10 for anthracene or 1 and 4 for naphthalene.
    if (p.state == 1) {
      if (p.scope->locants.count != 2) return Error();
    } else if (p.state == 0 || p.state == 3) {
      p.PushLocant(PlainLocant(a));
      p.PushLocant(PlainLocant(b));
    } else {
      return Error();
    }
    // Two oxygens, each with two implicit hydrogens, are attached with order 2. The third
    // AddAttachment argument is the same order argument that NaphthylSubstituent fills from
    // ReadSubstituentOrder.
    for (int i = 0; i < 2; ++i) {
      ZQAtomBase* oxygen = mol.NewAtom(8);
      oxygen->SetImplicitHCount(2);
      p.AddAttachment(oxygen, true, 2, 0);
    }
    if (!Outermost()) return Error();
    lexer.NextToken();
    return ApplyAndComplete();
  }
  // The ring atom at the last queued locant, whose locant is then removed.
  ZQAtomBase* TakeRingAtom(LocantCode* locant = nullptr) {
    // An empty queue gives null, and every caller turns that into an error.
    if (p.scope->locants.count == 0) return nullptr;
    const LocantCode last = p.scope->locants.last->code;
    // The locant is popped only when an atom is found, so a failed lookup leaves the queue as it
    // was.
    ZQAtomBase* atom = SelectAttachmentAtom(last, p.fragment.get(), 1, nullptr, 1);
    if (atom == nullptr) return nullptr;
    if (locant != nullptr) *locant = last;
    p.PopLastLocant();
    return atom;
  }
  // A suffix group on a new carbon bonded to the ring atom; the result
  // becomes the current fragment.
  bool CarbonSuffix(ZQAtomBase* ring, TokenCode suffix, unsigned number) {
    ZQAtomBase* carbon = NewOn(ring, 6, 3);
    // AttachParentSuffix takes over the fragment and returns the new one; a null result means the
    // suffix could not be built.
    p.fragment = p.AttachParentSuffix(std::move(p.fragment), carbon, suffix, false, 0, number);
    return p.fragment != nullptr;
  }
  bool NaphthylSubstituent();

  NameParser& p;
  NameLexer& lexer;
  ROVeza::ZQMolBase& mol;
};

// Builds the ring, reads optional "-9,10-" style locants, and then requires the QUINONE word; no
// other anthracene ending is accepted here.
bool RingParentStep::Anthracene() {
  lexer.NextToken();
  if (!p.AdoptFragment(BuildNamedRingSystem(mol, Tok::ANTHRACEN, 0))) return false;
  if (!HyphenLocants(2)) return false;
  if (lexer.PeekToken() != Tok::QUINONE) return Error();
  return Quinone(9, 10);
}

bool RingParentStep::Naphthalene() {
  lexer.NextToken();
  if (!p.AdoptFragment(BuildNamedRingSystem(mol, Tok::NAPHTH, 0))) return false;
  if (!HyphenLocants(1)) return false;
  TokenCode w = lexer.PeekToken();
  if (w == Tok::OQUINONE) return Quinone(1, 4);
  if (w == Tok::YL) return NaphthylSubstituent();

  // Words split into substituent forms (amino, oxy, oyl), which leave the word open for more, and
  // parent endings, which close it.
  const bool substituent = IsOneOf(w, {Tok::AMINO, Tok::OXY, Tok::OYL});
  const bool parent = IsOneOf(w, {Tok::OL, Tok::OLATE, Tok::AMINE, Tok::AMINE_OXIDE, Tok::AMINIDE, Tok::AMINIUM,
                                  Tok::ALDEHYDE, Tok::OIC}) ||
                      IsCarbonSuffix(w);
  if (!substituent && !parent) return Error();
  // Both kinds need an explicit locant (state 1); parent endings are also limited to the outermost
  // scope.
  if (p.state != 1 || (parent && !Outermost())) return Error();
  LocantCode locant = 0;
  ZQAtomBase* ring = TakeRingAtom(&locant);
  if (ring == nullptr) return Error();
  lexer.NextToken();

  if (substituent) {
    ZQAtomBase* atom = nullptr;
    // AMINO gives a nitrogen with two hydrogens and OXY an oxygen with one. OYL gives a carbon
    // with one hydrogen and a double-bonded oxygen.
    if (w == Tok::AMINO) {
      atom = NewOn(ring, 7, 2);
    } else if (w == Tok::OXY) {
      atom = NewOn(ring, 8, 1);
    } else {
      atom = NewOn(ring, 6, 1);
      ZQAtomBase* oxygen = mol.NewAtom(8);
      mol.NewBond(atom, oxygen, 2);
    }
    // Pending prefix records are attached to the fragment before the new atom is registered. The
    // take flag is true when at least one locant is still queued.
    if (!p.AttachPending(mol, p.fragment.get())) return false;
    p.AddAttachment(atom, p.scope->locants.count >= 1, 1, 0);
    p.state = 3;
    return true;
  }
  if (w == Tok::OL || w == Tok::OLATE) {
    // OL gives a neutral oxygen with one hydrogen; OLATE gives one with no hydrogens and a charge
    // of -1.
    NewOn(ring, 8, w == Tok::OL ? 1 : 0, w == Tok::OL ? 0 : -1);
    return ApplyAndComplete();
  }
  if (IsOneOf(w, {Tok::AMINE, Tok::AMINE_OXIDE, Tok::AMINIDE, Tok::AMINIUM})) {
    // The charged endings mark the parse as ionic.
    if (w == Tok::AMINIDE || w == Tok::AMINIUM) p.ionic = true;
    ZQAtomBase* group = BuildPrefixGroup(mol, w);
    if (group == nullptr) return Error();
    BondAtoms(mol, ring, group, 1);
    p.fragment->nitrogenAtom = group;
    return ApplyAndComplete();
  }
  if (w == Tok::ALDEHYDE) {
    // A following oxime-type word (for example "... ALDEHYDE OXIME") is consumed and replaces w.
    // Otherwise the cursor returns to before the blank, so that Complete still sees BLANK.
    if (lexer.PeekToken() == Tok::BLANK) {
      const char* blank = lexer.GetCursor();
      lexer.NextToken();
      const TokenCode oxime = lexer.PeekToken();
      if (IsOneOf(oxime, {Tok::OXIME, Tok::HYDRAZONE, Tok::SELENOXIME, Tok::TELLUROXIME, Tok::THIOXIME})) {
        lexer.NextToken();
        w = oxime;
      } else {
        lexer.SetCursor(blank);
      }
    }
    if (!CarbonSuffix(ring, w, 0)) return Error();
    return ApplyAndComplete();
  }
  if (w == Tok::OIC) {
    // OIC must be followed by a blank and a functional class word, such as ACID. A zero word
    // fails.
    if (!lexer.ExpectToken(Tok::BLANK)) return false;
    const TokenCode word = p.ParseFunctionalClassWord();
    if (word == 0) return false;
    if (!CarbonSuffix(ring, word, 0)) return Error();
    if (!Apply()) return false;
    // When an ester word lies ahead, an ester scope is opened and the step returns without
    // Complete, so parsing continues into the ester.
    if (word == Tok::ACID && lexer.ScanAhead(Tok::ESTER)) {
      p.OpenScope(Tok::ESTER, true);
      return true;
    }
    return Complete();
  }
  // The other carbon suffixes: "1-NAPHTHAMIDE", "2-NAPHTHONITRILE".
  if (w == Tok::AMIDIUM || w == Tok::ONITRILIUM) p.ionic = true;
  // The suffix number is kept only for a bare numeric locant. For example "2-" gives 2, while a
  // locant with a letter or a prime gives 0.
  const unsigned number = LocantKindOf(locant) == kLocantKindPlain && LocantLetterOf(locant) == 0 &&
                                  LocantPrimesOf(locant) == 0
                              ? LocantNumberOf(locant)
                              : 0;
  if (!CarbonSuffix(ring, w, number)) return Error();
  return ApplyAndComplete();
}

bool RingParentStep::NaphthylSubstituent() {
  if (!InStates({0, 1, 3})) return Error();
  const std::uint32_t m = p.scope->multiplier;
  // Decided before the ring atom's locant leaves the queue.
  const bool take = m <= p.scope->locants.count;
  ZQAtomBase* atom = nullptr;
  LocantCode locant = PlainLocant(1);
  // Without locants, the fragment's first atom is used and each copy is looked up at plain locant
  // 1.
  if (p.scope->locants.count == 0) {
    atom = p.fragment->atoms.empty() ? nullptr : p.fragment->atoms[0];
  } else {
    atom = TakeRingAtom(&locant);
  }
  if (atom == nullptr) return Error();
  lexer.NextToken();
  const std::int32_t order = ReadSubstituentOrder(lexer);
  // A single naphthyl attaches the scope's pending records to the chosen atom with the read order
  // and then clears them.
  if (m < 2) {
    if (!p.AttachRecords(mol, p.fragment.get(), p.scope->pending, atom, static_cast<std::uint32_t>(order)))
      return false;
    p.ClearPending();
    p.AddAttachment(atom, take, order, 0);
    p.state = 3;
    return true;
  }
  // "DINAPHTHYL": the first copy is the current ring, the others new ones.
  p.AddAttachment(atom, take, order, 0);
  std::uint64_t size = 1;
  // Each new copy is checked against the atom budget using the size of the previous copy. The
  // first check uses 1, and later sizes come from the growth of AtomIdxLimit, with a minimum of 1.
  for (std::uint32_t i = 1; i < m; ++i) {
    if (!p.CheckAtomBudget(size)) return false;
    const unsigned before = mol.AtomIdxLimit();
    std::unique_ptr<ParseFragment> copy = BuildNamedRingSystem(mol, Tok::NAPHTH, 0);
    // Every copy is attached at the same locant as the first ring.
    ZQAtomBase* copy_atom = copy ? SelectAttachmentAtom(locant, copy.get(), 1, nullptr, 1) : nullptr;
    if (copy_atom == nullptr) return Error();
    size = std::max<std::uint64_t>(1, mol.AtomIdxLimit() - before);
    p.AddAttachment(copy_atom, take, order, 0);
  }
  // The multiplier is reset to 1 because the copies have already used it up.
  p.scope->multiplier = 1;
  p.state = 3;
  return true;
}

bool RingParentStep::Phenol() {
  if (!InStates({0, 1, 3}) || !Outermost()) return Error();
  // The ending token is consumed here. Any token other than OL or OLATE gets one hydrogen and no
  // charge.
  const TokenCode ending = lexer.NextToken();
  if (!p.AdoptParentRing(Tok::BENZENE)) return false;
  ZQAtomBase* first = p.fragment->atoms[0];
  ZQAtomBase* oxygen = mol.NewAtom(8);
  // The bond takes one hydrogen of each end; the olate keeps its charge.
  oxygen->SetImplicitHCount(ending == Tok::OL ? 2 : 1);
  if (ending == Tok::OLATE) oxygen->SetFormalCharge(-1);
  BondAtoms(mol, first, oxygen, 1);
  if (!Apply()) return false;
  // At most one locant is allowed. When one is present it selects the attachment atom and is
  // removed from the queue; otherwise the oxygen-bearing first atom is used.
  if (p.scope->locants.count > 1) return Error();
  ZQAtomBase* registered = first;
  if (p.scope->locants.count == 1) {
    registered = SelectAttachmentAtom(p.scope->locants.first->code, p.fragment.get(), 1, nullptr, 1);
    if (registered == nullptr) return Error();
    p.PopFirstLocant();
  }
  p.AddAttachment(registered, false, 1, kPolicyLastWithHydrogens);
  p.state = 5;
  return true;
}

}  // namespace

// IDEN gives order 2 and IDYN order 3; any other token gives 1 and is not consumed. For example,
// "NAPHTHYLIDENE" reads as 2.
std::int32_t ReadSubstituentOrder(NameLexer& lexer) {
  const TokenCode next = lexer.PeekToken();
  if (next != Tok::IDEN && next != Tok::IDYN) return 1;
  lexer.NextToken();
  return next == Tok::IDEN ? 2 : 3;
}

// Each call builds a fresh step object, so no state is kept between words except what lives in the
// parser.
bool ParseAnthraceneWord(NameParser& parser) { return RingParentStep(parser).Anthracene(); }

bool ParseNaphthaleneWord(NameParser& parser) { return RingParentStep(parser).Naphthalene(); }

bool NameParser::ParsePhenolParent() { return RingParentStep(*this).Phenol(); }

}  // namespace ZQIUPAC
