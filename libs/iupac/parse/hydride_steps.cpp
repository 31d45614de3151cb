// Element hydride parents named by an element stem ("SILAN", "PHOSPHAN",
// "SULFAN", ...) with their ending, and the same with a lambda value
// ("λ5-PHOSPHANE"). Both hand the rest of the word to the suffix step.

#include <cctype>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/hydride_builders.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// Inclusive at both ends: InStates(3, 0, 3) is true.
bool InStates(std::int32_t state, std::int32_t low, std::int32_t high) { return state >= low && state <= high; }

// Endings left unread here for ParseSuffixWord, which reads them as the word's suffix.
bool IsGroupEnding(TokenCode token) {
  switch (token) {
    case Tok::AMINE:
    case Tok::AMINIUM:
    case Tok::IMINE:
    case Tok::IMINIUM:
    case Tok::OL:
    case Tok::OLATE:
    case Tok::ONE:
      return true;
    default:
      return false;
  }
}

// After these, the name is marked ionic, but only once ParseSuffixPart has succeeded.
bool IsChargeEnding(TokenCode token) {
  return token == Tok::IDE || token == Tok::IUM || token == Tok::UIDE || token == Tok::YLIUM;
}

// Every one of these except YL marks the name ionic.
bool IsSubstituentEnding(TokenCode token) {
  return token == Tok::YL || token == Tok::IDYL || token == Tok::IUMYL || token == Tok::UIDYL ||
         token == Tok::YLIUMYL;
}

// "IDEN" gives bond order 2, "IDYN" 3 (consumed); otherwise 1.
unsigned ReadOrder(NameLexer& lexer) {
  const TokenCode next = lexer.PeekToken();
  if (next == Tok::IDEN || next == Tok::IDYN) {
    lexer.NextToken();
    return next == Tok::IDEN ? 2 : 3;
  }
  return 1;
}

// Bonds every pending record, in list order, straight to the atom with its
// kind as the order; a site that names a position (a locant or a policy
// above 2) goes back to the end of the locant queue for the next word.
void BondPendingTo(NameParser& p, ZQAtomBase* atom) {
  for (AttachmentRecord* record = p.scope->pending; record != nullptr; record = record->next) {
    if (record->atom != nullptr) BondAtoms(*p.molecule, record->atom, atom, static_cast<unsigned>(record->kind));
    if (record->site > kPolicyMostHydrogens) p.PushLocant(record->site);
  }
  // Clearing waits until the walk ends, since the loop follows each record's next link.
  p.ClearPending();
}

// The lambda value after the lambda token: "^{n}", "*n*", "~n~", "^n" or a
// bare digit n from 1 to 9, then "-"; the cursor moves past the "-". 0 when
// the text does not fit.
unsigned ReadLambdaValue(NameLexer& lexer) {
  const char* p = lexer.GetCursor();
  auto digit = [](char c) { return c >= '1' && c <= '9'; };
  unsigned n = 0;
  if (p[0] == '^' && p[1] == '{' && digit(p[2]) && p[3] == '}') {
    n = static_cast<unsigned>(p[2] - '0');
    p += 4;
  } else if ((p[0] == '*' || p[0] == '~') && digit(p[1]) && p[2] == p[0]) {
    n = static_cast<unsigned>(p[1] - '0');
    p += 3;
  } else if (p[0] == '^' && digit(p[1])) {
    n = static_cast<unsigned>(p[1] - '0');
    p += 2;
  } else if (digit(p[0])) {
    n = static_cast<unsigned>(p[0] - '0');
    p += 1;
  }
  // On a mismatch the cursor is not moved, so a caller's ShowPosition points just after the lambda
  // token.
  if (n == 0 || *p != '-') return 0;
  lexer.SetCursor(p + 1);
  return n;
}

}  // namespace

// Consumes the stem and peeks its ending, which picks one of four paths. A group ending builds a
// chain of scope->multiplier atoms, while "E", charge and substituent endings build `length`
// atoms. Group and "E" endings need state 0 to 3, and charge endings need 0, 1, 3 or 5. Any
// failure returns false, through ShowPosition when the position is reported.
bool NameParser::ParseElementHydride(unsigned copies, unsigned length) {
  const TokenCode stem = lexer.NextToken();
  const TokenCode ending = lexer.PeekToken();
  if (IsGroupEnding(ending)) {
    if (!InStates(state, 0, 3)) return lexer.ShowPosition();
    if (!CheckAtomBudget(scope->multiplier)) return false;
    if (!AdoptFragment(BuildElementChain(*molecule, stem, ending, scope->multiplier, 0))) return false;
    scope->multiplier = 1;
    return ParseSuffixWord();
  }
  if (ending == Tok::E) {
    if (!InStates(state, 0, 3)) return lexer.ShowPosition();
    // "E" is consumed here, unlike the group endings above, so ParseSuffixPart starts after it.
    lexer.NextToken();
    if (!CheckAtomBudget(length)) return false;
    if (!AdoptFragment(BuildElementChain(*molecule, stem, Tok::E, length, 0))) return false;
    scope->multiplier = 1;
    return ParseSuffixPart();
  }
  if (IsChargeEnding(ending)) {
    if (!InStates(state, 0, 1) && state != 3 && state != 5) return lexer.ShowPosition();
    lexer.NextToken();
    if (!CheckAtomBudget(length)) return false;
    if (!AdoptFragment(BuildElementChain(*molecule, stem, ending, length, 0))) return false;
    scope->multiplier = 1;
    if (!ParseSuffixPart()) return false;
    ionic = true;
    return true;
  }
  // Any other ending stops the parse with the position shown, since ShowPosition returns false.
  if (!IsSubstituentEnding(ending)) return lexer.ShowPosition();
  if (ending != Tok::YL) ionic = true;
  lexer.NextToken();
  // Read after the ending is consumed: a stem with "YL" followed by "IDEN" gives order 2.
  const unsigned order = ReadOrder(lexer);
  if (copies == 1) {
    if (!CheckAtomBudget(length)) return false;
    if (!AdoptFragment(BuildElementChain(*molecule, stem, ending, length, 0))) return false;
    ZQAtomBase* first = fragment->atoms[0];
    ZQAtomBase* last = fragment->atoms[length - 1];
    // A one-atom chain, or a stem of class 1, takes every pending record on its last atom. A
    // longer chain takes them on its first atom through AttachRecords and keeps the last as the
    // preferred atom. Either way the first atom becomes the new attachment for the next word.
    if (length == 1 || HydrideStemClass(stem) == 1) {
      BondPendingTo(*this, last);
    } else {
      fragment->preferredAtom = last;
      if (!AttachRecords(*molecule, fragment.get(), scope->pending, first, order)) return false;
      ClearPending();
    }
    AddAttachment(first, scope->locants.count > 0, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
  } else {
    // Locants are taken only when at least one is queued for each copy.
    const bool take = scope->locants.count >= scope->multiplier;
    // The total is checked first as a 64-bit product, so copies times length cannot wrap, and then
    // again before each chain is built.
    if (!CheckAtomBudget(std::uint64_t{copies} * length)) return false;
    for (unsigned i = 0; i < copies; ++i) {
      if (!CheckAtomBudget(length)) return false;
      // Copies are not adopted as the current fragment; only each chain's first atom is recorded
      // as an attachment, and the current fragment is reset after the loop.
      std::unique_ptr<ParseFragment> chain = BuildElementChain(*molecule, stem, ending, length, 0);
      AddAttachment(chain->atoms[0], take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
    }
    fragment.reset();
  }
  scope->multiplier = 1;
  // State 3 marks that a substituent word has just been read.
  state = 3;
  return true;
}

// Consumes the lambda token and its value, then needs a stem with a nonzero HydrideStemClass. The
// result is always a single atom carrying that valence, and only with multiplier 1.
bool NameParser::ParseLambdaHydride() {
  lexer.NextToken();
  const unsigned valence = ReadLambdaValue(lexer);
  if (valence == 0) return lexer.ShowPosition();
  const TokenCode stem = lexer.PeekToken();
  if (HydrideStemClass(stem) == 0) return lexer.ShowPosition();
  lexer.NextToken();
  const TokenCode ending = lexer.PeekToken();
  if (IsGroupEnding(ending) || ending == Tok::E) {
    if (scope->multiplier != 1 || !InStates(state, 0, 3)) return lexer.ShowPosition();
    if (ending == Tok::E) lexer.NextToken();
    std::unique_ptr<ParseFragment> hydride = BuildElementChain(*molecule, stem, ending, 1, valence);
    // The atom is saved before `hydride` is moved into AdoptFragment, after which the local
    // pointer no longer holds it.
    if (hydride != nullptr && hydride->atoms[0] != nullptr) givenBondingAtoms.push_back(hydride->atoms[0]);
    if (!AdoptFragment(std::move(hydride))) return false;
    scope->multiplier = 1;
    // After a consumed "E" the suffix part follows; a group ending is still unread for
    // ParseSuffixWord.
    return ending == Tok::E ? ParseSuffixPart() : ParseSuffixWord();
  }
  // Of the substituent endings, only the plain YL is accepted with a lambda value.
  if (ending != Tok::YL || scope->multiplier != 1) return lexer.ShowPosition();
  lexer.NextToken();
  const unsigned order = ReadOrder(lexer);
  if (!AdoptFragment(BuildElementChain(*molecule, stem, Tok::YL, 1, valence))) return false;
  ZQAtomBase* atom = fragment->atoms[0];
  givenBondingAtoms.push_back(atom);
  // Pending records bond to the single atom, which then becomes the attachment for the next word.
  BondPendingTo(*this, atom);
  AddAttachment(atom, scope->locants.count > 0, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
  scope->multiplier = 1;
  state = 3;
  return true;
}

}  // namespace ZQIUPAC
