// The ending of a ring parent name: locants, an added-hydrogen group, a
// multiplier, the final "E" and the suffix word or "-YL", after which the
// parent is handed to the suffix step or becomes a pending substituent.

#include <cstdlib>
#include <memory>

#include "chem/model/atom_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// Hook that TakeParentFragment forwards to when set; it starts null, and SetParentFragmentTaker
// changes it.
ParentFragmentTaker g_taker = nullptr;

// Tells whether the suffix position holds nothing more of this name part. ParseRingParentEnding
// applies a default (negative) indicated hydrogen only when this is true.
bool EndsNamePart(TokenCode token) {
  return token == Tok::END || token == Tok::SEPARATOR || token == Tok::BLANK;
}

// The suffix words a kind 3 or 4 parent takes without its final "E".
bool IsVowelSuffix(TokenCode token) {
  // When a kind 3 or 4 parent has no final "E" and the multiplier is 1, ParseRingParentEnding
  // rejects any word outside this list.
  switch (token) {
    case Tok::AMINE: case Tok::AMINE_OXIDE: case Tok::AMINIDE: case Tok::AMINIUM: case Tok::ID:
    case Tok::IDE: case Tok::IDYL: case Tok::IMINE: case Tok::IMINE_OXIDE: case Tok::IMINIDE:
    case Tok::IMINIUM: case Tok::IUM: case Tok::IUMYL: case Tok::OL: case Tok::OLATE: case Tok::ONE:
    case Tok::UID: case Tok::UIDE: case Tok::UIDYL: case Tok::YL: case Tok::YLIUM: case Tok::YLIUMYL:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns the hook it replaces, so that a caller can put it back; passing nullptr restores the
// built-in behaviour below.
ParentFragmentTaker SetParentFragmentTaker(ParentFragmentTaker taker) {
  const ParentFragmentTaker previous = g_taker;
  g_taker = taker;
  return previous;
}

// Hands over the parent that the cyclic-parent step built (kinds 1-4) with
// its indicated hydrogen, or builds the ring of a token code.
std::unique_ptr<ParseFragment> NameParser::TakeParentFragment(int kind, std::int32_t h) {
  // An installed hook handles every kind, including the token codes outside 1-4.
  if (g_taker != nullptr) return g_taker(*this, kind, h);
  const auto locant = static_cast<std::uint32_t>(h);
  // Outside 1-4 the kind is the token code of a named ring system, and h is passed on as an
  // unsigned locant.
  if (kind < 1 || kind > 4) return BuildNamedRingSystem(*molecule, static_cast<TokenCode>(kind), locant);
  // Moving out of assemblyFragment leaves the member null, so a second call for kinds 1-4 gets
  // null back.
  std::unique_ptr<ParseFragment> parent = std::move(assemblyFragment);
  // Locant 0 means no indicated hydrogen; the parent is returned as is, even when it is null.
  if (locant == 0 || parent == nullptr) return parent;
  // Kinds 1 and 3 take no indicated hydrogen, so a nonzero locant fails here and the moved parent
  // is destroyed.
  if (kind == 1 || kind == 3) return nullptr;
  ZQAtomBase* atom = SelectAttachmentAtom(locant, parent.get(), 1, nullptr, 1);
  if (atom == nullptr) return nullptr;
  // For example, "2H" (h = 2) gives one more implicit hydrogen to the atom that
  // SelectAttachmentAtom finds for locant 2.
  atom->SetImplicitHCount(atom->GetImplicitHCount() + 1);
  return parent;
}

bool NameParser::ParseRingParentEnding(int kind, std::int32_t h) {
  // A negative h is a default indicated-hydrogen locant, stored as its negation. It is kept only
  // in state 0 with no parent scope; otherwise it becomes 0, meaning none.
  if (h < 0 && (state != 0 || scope->parent != nullptr)) h = 0;
  bool finalE = false;
  if (lexer.PeekToken() == Tok::E) {
    if (kind != 3 && kind != 4) return lexer.ShowPosition();
    lexer.NextToken();
    finalE = true;
  }
  // Snapshot of the queued locant count taken before this ending reads its own locants.
  locantsBeforeSuffix = scope->locants.count;
  if (lexer.PeekToken() == Tok::HYPHEN) {
    lexer.NextToken();
    // Looks ahead: ParseLocant is tried and the cursor is restored, so ParseLocantList runs only
    // when a locant really follows the hyphen. Otherwise the hyphen may open an added-hydrogen
    // group such as "-(4H)-".
    const char* back = lexer.GetCursor();
    const bool locantFollows = ParseLocant(lexer, false) != 0;
    lexer.SetCursor(back);
    if (locantFollows && !ParseLocantList()) return false;
    // Added hydrogen "(2H)", "(3H,5H)" is read only for kinds 2 and 4. Every entry but the last is
    // added at once, and the last becomes h for TakeParentFragment. For example, "(3H,5H)" calls
    // AddHydrogenAt(3) and sets h = 5.
    if ((kind == 2 || kind == 4) && lexer.PeekToken() == Tok::OPEN_PARENTHESIS) {
      lexer.NextToken();
      LocantCode first = 0;
      LocantCode last = 0;
      for (;;) {
        const LocantCode locant = ParseLocant(lexer, true);
        if (locant == 0) return lexer.ShowPosition();
        if (!lexer.ExpectToken(Tok::H)) return false;
        if (first == 0) first = locant;
        if (last != 0) AddHydrogenAt(last);
        last = locant;
        if (lexer.PeekToken() != Tok::COMMA) break;
        lexer.NextToken();
      }
      if (!lexer.ExpectToken(Tok::CLOSE_PARENTHESIS)) return false;
      // A given hydrogen that differs from the group's first locant is kept by adding it here.
      // With h = 1 and "(4H)", hydrogen goes to 1 and h becomes 4. With h = 4 and "(4H)", nothing
      // is added. A negative h is simply replaced.
      if (h > 0 && static_cast<LocantCode>(h) != first) AddHydrogenAt(static_cast<LocantCode>(h));
      h = static_cast<std::int32_t>(last);
    }
    // Whenever a hyphen opened this part, a closing hyphen must follow the locants or the group.
    if (!lexer.ExpectToken(Tok::HYPHEN)) return false;
  }
  bool multiplied = false;
  const TokenCode next = lexer.PeekToken();
  if (next == Tok::DI || next == Tok::TRI || IsMultiplierStem(next)) {
    // Kinds 3 and 4 need the final "E" before a multiplier.
    if ((kind == 3 || kind == 4) && !finalE) return lexer.ShowPosition();
    std::uint32_t count = 0;
    if (next == Tok::DI || next == Tok::TRI) {
      lexer.NextToken();
      count = next == Tok::DI ? 2 : 3;
    } else {
      count = ParseMultiplier();
      // Stems are read through ParseMultiplier and must give at least 3, since "DI" and "TRI" are
      // handled just above; an optional "A" after the stem is skipped.
      if (count < 3) return lexer.ShowPosition();
      if (lexer.PeekToken() == Tok::A) lexer.NextToken();
    }
    scope->multiplier = count;
    multiplied = true;
  }
  const TokenCode word = lexer.PeekToken();
  if ((kind == 3 || kind == 4) && !finalE && scope->multiplier == 1 && !IsVowelSuffix(word))
    return lexer.ShowPosition();
  // The default hydrogen is applied only to a bare parent that ends the name part. For example, h
  // = -1 before END gives h = 1, while h = -1 before "YL" gives h = 0.
  const bool byDefault = h < 0 && EndsNamePart(word);
  if (h < 0) h = byDefault ? -h : 0;
  std::unique_ptr<ParseFragment> parent = TakeParentFragment(kind, h);
  if (parent == nullptr) return lexer.ShowPosition();
  // Along with a default hydrogen, one more implicit hydrogen goes to the atom at
  // secondDefaultHydrogen.
  if (byDefault && secondDefaultHydrogen != 0) {
    ZQAtomBase* atom = SelectAttachmentAtom(secondDefaultHydrogen, parent.get(), 1, nullptr, 1);
    if (atom == nullptr) return lexer.ShowPosition();
    atom->SetImplicitHCount(atom->GetImplicitHCount() + 1);
  }

  // Any other suffix word makes the parent the current fragment, allowed only in states 0, 1 and
  // 3, and control passes to ParseSuffixWord.
  if (word != Tok::YL) {
    if (state != 0 && state != 1 && state != 3) return lexer.ShowPosition();
    if (!AdoptFragment(std::move(parent))) return false;
    return ParseSuffixWord();
  }
  // A multiplier read in this ending cannot come before "YL". A scope->multiplier above 1 here was
  // set before this step.
  if (multiplied) return lexer.ShowPosition();
  // The last queued locant, when there is one, names the free valence and is removed from the
  // queue. Otherwise the first atom with hydrogens is used.
  std::uint32_t site = kPolicyFirstWithHydrogens;
  if (scope->locants.count > 0) {
    site = scope->locants.last->code;
    PopLastLocant();
  }
  lexer.NextToken();
  unsigned order = 1;
  // "YLIDENE" and "YLIDYNE" raise the attachment bond order to 2 or 3.
  if (lexer.PeekToken() == Tok::IDEN || lexer.PeekToken() == Tok::IDYN) {
    order = lexer.NextToken() == Tok::IDEN ? 2 : 3;
  }
  // True when the queue still holds at least one locant per copy.
  const bool take = scope->locants.count >= scope->multiplier;
  if (scope->multiplier <= 1) {
    // A single "-yl" parent becomes the fragment. The pending substituents are bonded to the
    // chosen atom, the list is cleared, and the atom becomes the new attachment.
    if (!AdoptFragment(std::move(parent))) return false;
    ZQAtomBase* atom = SelectAttachmentAtom(site, fragment.get(), 1, nullptr, 1);
    if (atom == nullptr) return lexer.ShowPosition();
    if (!AttachRecords(*molecule, fragment.get(), scope->pending, atom, order)) return false;
    ClearPending();
    AddAttachment(atom, take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
  } else {
    // With multiplier n, the parent is duplicated n-1 times from the chosen atom and the original
    // goes last. Multiplier 3 thus gives three attachments. The multiplier is then reset and the
    // fragment dropped.
    ZQAtomBase* atom = SelectAttachmentAtom(site, parent.get(), 1, nullptr, 1);
    if (atom == nullptr) return lexer.ShowPosition();
    for (std::uint32_t i = 1; i < scope->multiplier; ++i) {
      // The atom budget is checked before each copy is made.
      if (!CheckAtomBudget(0)) return false;
      AddAttachment(DuplicateSubstituent(atom), take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
    }
    AddAttachment(atom, take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
    scope->multiplier = 1;
    fragment.reset();
  }
  // State 3 is also one of the states the non-"YL" branch accepts.
  state = 3;
  return true;
}

}  // namespace ZQIUPAC
