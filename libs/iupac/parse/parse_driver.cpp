// The parse driver: the loop over the token stream with its states, the
// structural tokens (end, separators, blanks, hyphens, brackets, locant
// lists, stereo prefixes, position markers) and the dispatch of the word
// classes through the rows of parse_driver_rows.cpp.

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/driver_ring_parents.h"
#include "iupac/parse/fragment_copy.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_lexicon.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parent_words.h"
#include "iupac/parse/parse_driver_rows.h"
#include "iupac/parse/token_classes.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// Linear scan of the allowed states: true as soon as one matches, and false for an empty list.
bool InStates(std::int32_t state, std::initializer_list<std::int32_t> states) {
  for (std::int32_t s : states)
    if (s == state) return true;
  return false;
}

// Gives the closer that a scope opened by this token must later meet. Any opener other than a
// brace or bracket, the parenthesis included, maps to the closing parenthesis.
std::int32_t CloserOf(TokenCode opener) {
  switch (opener) {
    case Tok::OPEN_BRACE: return Tok::CLOSE_BRACE;
    case Tok::OPEN_BRACKET: return Tok::CLOSE_BRACKET;
    default: return Tok::CLOSE_PARENTHESIS;
  }
}

}  // namespace

namespace {

// The steps of the driver that need more than a few lines.
class Driver {
 public:
  // Holds references only, so the parser and its lexer must outlive the driver; RunDriver builds a
  // fresh one for each call.
  explicit Driver(NameParser& parser) : p(parser), lexer(parser.lexer) {}

  bool Run();

 private:
  // kContinue goes round the loop again, kFail makes Run return false, and kAccept makes it return
  // true.
  enum class Outcome { kContinue, kFail, kAccept };

  Outcome EndOfName();
  Outcome Blank();
  Outcome CloseScope();
  Outcome StereoPrefix();
  Outcome LocantList();
  Outcome RingParentAfterLocants(LocantCode locant);
  bool HydrogenLocants(LocantCode& locant, TokenCode until);
  // Passes on ShowPosition's result. The form `Error(), Outcome::kFail` discards that result where
  // an Outcome is needed.
  bool Error() { return lexer.ShowPosition(); }

  NameParser& p;
  NameLexer& lexer;
};

// Handles one token step per pass until a step fails or accepts. Each pass checks the atom budget,
// lets a cyclic parent go first, then dispatches on the row of the peeked token. The state guards
// are checked before anything is consumed.
bool Driver::Run() {
  // The states set in this file are 0 (start of a part), 1 (after a locant list or "per"), 2
  // (after bis/tris with no bracket), 3 (after a closed scope or indicated hydrogen) and 5 (a
  // complete part).
  p.state = 0;
  for (;;) {
    // With an extra of zero, this checks only the atoms already built.
    if (!p.CheckAtomBudget(0)) return false;
    // The lexicon is tried only at the start of a top-level name part. A hit goes straight to
    // state 5, so only an end, a blank or a separator may follow.
    if (p.state == 0 && p.scope->parent == nullptr && LookupNameLexicon(lexer, *p.molecule)) p.state = 5;
    std::uint32_t value = 0;
    // A cyclic parent is tried before the token row. Kind 0 means none was found; otherwise its
    // value becomes the ring ending's second argument.
    if (const int kind = p.ParseCyclicParent(value); kind != 0) {
      if (!p.ParseRingParentEnding(kind, static_cast<std::int32_t>(value))) return false;
      continue;
    }
    const TokenCode token = lexer.PeekToken();
    const DriverRow row = DriverRowOf(token);
    Outcome outcome = Outcome::kContinue;
    switch (row) {
      case DriverRow::kNone:
        ZQSystem::ZQGlobalErrorHandler.Warning("Unexpected token %04x!", static_cast<unsigned>(token));
        return Error();
      case DriverRow::kEnd:
        outcome = EndOfName();
        break;
      case DriverRow::kSeparator:
        // A separator is allowed only between complete top-level parts; Reset then starts the next
        // part afresh.
        if (!InStates(p.state, {0, 5}) || p.scope->parent != nullptr) return Error();
        lexer.NextToken();
        p.Reset();
        break;
      case DriverRow::kBlank:
        if (!InStates(p.state, {0, 3, 5})) return Error();
        outcome = Blank();
        break;
      case DriverRow::kHyphen:
        // After a multiplier (state 2), the hyphen must lead to a marker. After prefixes (state
        // 3), it commits the pending records. In any other state it is an error.
        if (p.state == 2) {
          lexer.NextToken();
          if (!IsMarkerAfterMultiplierHyphen(lexer.PeekToken())) return Error();
        } else if (p.state == 3) {
          lexer.NextToken();
          p.CommitPending();
        } else {
          return Error();
        }
        break;
      case DriverRow::kOpenBracket:
        if (!InStates(p.state, {0, 1, 2, 3})) return Error();
        p.OpenScope(CloserOf(token), false);
        lexer.NextToken();
        break;
      case DriverRow::kOpenParenthesis: {
        if (!InStates(p.state, {0, 1, 2, 3})) return Error();
        lexer.NextToken();
        // In states 0 and 3, the parenthesis may start a stereo list. If ParseStereoList consumed
        // it, no scope opens.
        if (p.state == 0 || p.state == 3) {
          bool consumed = false;
          if (!p.ParseStereoList(consumed)) return false;
          if (consumed) break;
        }
        p.OpenScope(Tok::CLOSE_PARENTHESIS, false);
        break;
      }
      case DriverRow::kClose:
        // A closer is valid only after prefixes, inside an open scope, and when it matches that
        // scope's own closer.
        if (p.state != 3 || p.scope->parent == nullptr || token != p.scope->closer) return Error();
        outcome = CloseScope();
        break;
      case DriverRow::kRelative:
        if (!InStates(p.state, {0, 3})) return Error();
        lexer.NextToken();
        // ExpectToken reports its own failure, so false is returned without calling Error.
        if (!lexer.ExpectToken(Tok::HYPHEN)) return false;
        break;
      case DriverRow::kStereoPrefix:
        if (!InStates(p.state, {0, 3})) return Error();
        outcome = StereoPrefix();
        break;
      case DriverRow::kLambda:
        outcome = p.ParseLambdaHydride() ? Outcome::kContinue : Outcome::kFail;
        break;
      case DriverRow::kLocantStart:
        if (!InStates(p.state, {0, 1, 3, 5})) return Error();
        outcome = LocantList();
        break;
      case DriverRow::kPositionMarker: {
        // A lone m, o or p counts as a position marker only when a hyphen follows it. Otherwise
        // the cursor is restored, and the same text is read again as a locant list.
        const char* before = lexer.GetCursor();
        lexer.NextToken();
        if (lexer.PeekToken() == Tok::HYPHEN) {
          bool read = false;
          // The o and p markers pass the O and P locant kinds as the second argument, while m
          // repeats the meta kind; the spelled-out words below repeat their own kind.
          if (token == Tok::M)
            read = p.ParseOrthoMetaPara(MakeLocant(kLocantKindMeta, 0), MakeLocant(kLocantKindMeta, 0), 3);
          else if (token == Tok::O)
            read = p.ParseOrthoMetaPara(MakeLocant(kLocantKindOrtho, 0), MakeLocant(kLocantKindO, 0), 2);
          else
            read = p.ParseOrthoMetaPara(MakeLocant(kLocantKindPara, 0), MakeLocant(kLocantKindP, 0), 4);
          if (!read) return false;
          break;
        }
        lexer.SetCursor(before);
        if (!InStates(p.state, {0, 1, 3, 5})) return Error();
        outcome = LocantList();
        break;
      }
      case DriverRow::kPositionWord:
        lexer.NextToken();
        if (token == Tok::META)
          outcome = p.ParseOrthoMetaPara(MakeLocant(kLocantKindMeta, 0), MakeLocant(kLocantKindMeta, 0), 3)
                        ? Outcome::kContinue : Outcome::kFail;
        else if (token == Tok::ORTHO)
          outcome = p.ParseOrthoMetaPara(MakeLocant(kLocantKindOrtho, 0), MakeLocant(kLocantKindOrtho, 0), 2)
                        ? Outcome::kContinue : Outcome::kFail;
        else
          outcome = p.ParseOrthoMetaPara(MakeLocant(kLocantKindPara, 0), MakeLocant(kLocantKindPara, 0), 4)
                        ? Outcome::kContinue : Outcome::kFail;
        break;
      case DriverRow::kPer:
        if (!InStates(p.state, {0, 3})) return Error();
        lexer.NextToken();
        // "per" queues a locant that covers every hydrogen, and then acts as if a locant list had
        // been read.
        p.PushLocant(kPolicyEveryHydrogen);
        p.state = 1;
        break;
      case DriverRow::kBisTris: {
        if (!InStates(p.state, {0, 1, 3})) return Error();
        lexer.NextToken();
        if (lexer.PeekToken() == Tok::HYPHEN) lexer.NextToken();
        // The multiplier goes on the current scope. An opener right after it starts an inner scope
        // whose close makes that many copies; otherwise state 2 waits for the hyphen.
        p.scope->multiplier = token == Tok::BIS ? 2 : 3;
        const TokenCode next = lexer.PeekToken();
        if (next == Tok::OPEN_BRACE || next == Tok::OPEN_BRACKET || next == Tok::OPEN_PARENTHESIS) {
          lexer.NextToken();
          p.OpenScope(CloserOf(next), false);
        } else {
          p.state = 2;
        }
        break;
      }
      case DriverRow::kAnthracene:
        if (!ParseAnthraceneWord(p)) return false;
        break;
      case DriverRow::kNaphthalene:
        if (!ParseNaphthaleneWord(p)) return false;
        break;
      case DriverRow::kPrefixWord:
        if (!p.ParsePrefixWord(token)) return false;
        break;
      default:
        // Every other row is a completing word; kAccept from it ends the parse at once.
        switch (ParseDriverWord(p, token, row)) {
          case WordOutcome::kContinue: break;
          case WordOutcome::kFail: return false;
          case WordOutcome::kAccept: return true;
        }
        break;
    }
    if (outcome == Outcome::kFail) return false;
    if (outcome == Outcome::kAccept) return true;
  }
}

// Accepts only at top level: at once in states 0 or 5, or in state 3 when the prefixes form a
// substituent group.
Driver::Outcome Driver::EndOfName() {
  if (p.scope->parent != nullptr) return Error(), Outcome::kFail;
  if (p.state == 0 || p.state == 5) return Outcome::kAccept;
  if (p.state != 3) return Error(), Outcome::kFail;
  // Prefixes without a parent: the name is a substituent group, with an
  // atom of atomic number 0 at each free valence.
  p.CommitPending();
  ParseScope& scope = *p.scope;
  if (scope.committed == nullptr) return Error(), Outcome::kFail;
  // With a pending fragment, only the first record may exist. Its atom is applied to the fragment,
  // and any record still committed afterwards fails.
  if (p.fragment != nullptr) {
    AttachmentRecord* first = scope.committed;
    if (first->atom == nullptr) return Error(), Outcome::kFail;
    scope.committed = first->next;
    // The mark must not be left pointing at the record that is about to be freed.
    if (scope.mark == first) scope.mark = first->next;
    // Taking ownership here frees the unlinked record on every return below.
    std::unique_ptr<AttachmentRecord> owned(first);
    if (!p.ApplyScope(*p.molecule, p.fragment.get(), first->atom, static_cast<std::uint32_t>(first->kind)))
      return Outcome::kFail;
    if (scope.committed != nullptr) return Error(), Outcome::kFail;
    BondAtoms(*p.molecule, first->atom, p.molecule->NewAtom(0), static_cast<unsigned>(first->kind));
    return Outcome::kAccept;
  }
  // Without a fragment, every record that has an atom gets a placeholder bonded to it. Acceptance
  // still needs exactly one record with an atom; for example, two records fail even though both
  // were bonded.
  unsigned records = 0;
  bool withAtom = false;
  for (AttachmentRecord* record = scope.committed; record != nullptr; record = record->next) {
    ++records;
    if (record->atom == nullptr) continue;
    withAtom = true;
    BondAtoms(*p.molecule, record->atom, p.molecule->NewAtom(0), static_cast<unsigned>(record->kind));
  }
  if (records == 1 && withAtom) return Outcome::kAccept;
  return Error(), Outcome::kFail;
}

Driver::Outcome Driver::Blank() {
  // Pending records are committed before the blank is consumed, so the mark set below includes
  // them.
  p.CommitPending();
  lexer.NextToken();
  const TokenCode next = lexer.PeekToken();
  if (p.state == 5) {
    p.ClearCommitted();
  } else if (p.state == 3 && p.fragment != nullptr && next != p.scope->closer) {
    if (!p.FinishSubstituent(*p.molecule, p.fragment.get())) return Outcome::kFail;
    p.fragment.reset();
  }
  p.scope->mark = p.scope->committed;
  return Outcome::kContinue;
}

Driver::Outcome Driver::CloseScope() {
  p.CommitPending();
  ParseScope* inner = p.scope;
  ParseScope* outer = inner->parent;
  unsigned records = 0;
  // Counting stops at two, because only "two or more" matters below.
  for (AttachmentRecord* record = inner->committed; record != nullptr && records < 2; record = record->next)
    ++records;
  const bool emptyFragment = p.fragment == nullptr || p.fragment->atomCount == 0;
  // A bracket is transparent when it built no fragment atoms, holds two or more records, and
  // neither it nor the enclosing scope has locants or a multiplier above 1.
  if (emptyFragment && records >= 2 && inner->locants.count == 0 && outer->multiplier == 1 &&
      outer->locants.count == 0) {
    // A transparent bracket: its records join the enclosing scope.
    AttachmentRecord* detached = inner->committed;
    inner->committed = nullptr;
    inner->mark = nullptr;
    p.PopScope();
    // The inner list is spliced in front of the outer committed list with its order kept. For
    // example, inner A→B and outer C give A→B→C.
    AttachmentRecord* last = detached;
    while (last->next != nullptr) last = last->next;
    last->next = p.scope->committed;
    p.scope->committed = detached;
  } else {
    // Otherwise the first record becomes the substituent. Its atom seeds a one-atom fragment when
    // none was built, the scope is applied, and then the enclosing scope's multiplier gives the
    // number of copies.
    AttachmentRecord* first = inner->committed;
    if (first == nullptr || first->atom == nullptr) return Error(), Outcome::kFail;
    inner->committed = first->next;
    if (inner->mark == first) inner->mark = first->next;
    std::unique_ptr<AttachmentRecord> owned(first);
    if (p.fragment == nullptr) {
      p.fragment = std::make_unique<ParseFragment>(1);
      p.fragment->atoms[0] = first->atom;
    }
    if (!p.ApplyScope(*p.molecule, p.fragment.get(), first->atom, static_cast<std::uint32_t>(first->kind)))
      return Outcome::kFail;
    p.PopScope();
    const std::uint32_t copies = p.scope->multiplier;
    // This is true only when the enclosing scope queued at least one locant per copy. For example,
    // bis with locants 2,3 gives 2 ≤ 2, so true; bis with a single locant gives false.
    const bool takeLocant = copies <= p.scope->locants.count;
    // The budget is asked for the extra copies only. For example, tris over a 4-atom piece asks
    // for 2 × 4 = 8 more.
    if (copies > 1 && !p.CheckAtomBudget((copies - 1) * ConnectedPieceSize(*p.molecule, first->atom)))
      return Outcome::kFail;
    // Duplicates are added first and the original atom last, all with the same kind, hydrogen
    // policy and locant choice.
    for (std::uint32_t i = 1; i < copies; ++i)
      p.AddAttachment(p.DuplicateSubstituent(first->atom), takeLocant, first->kind, kPolicyFirstWithHydrogens);
    p.AddAttachment(first->atom, takeLocant, first->kind, kPolicyFirstWithHydrogens);
    // The multiplier is reset so that it does not apply again to the next group in this scope.
    p.scope->multiplier = 1;
    p.fragment.reset();
  }
  lexer.NextToken();
  // When a number follows the closer, pending records are committed before it is read.
  if (lexer.PeekToken() == Tok::NUMBER) p.CommitPending();
  p.state = 3;
  return Outcome::kContinue;
}

Driver::Outcome Driver::StereoPrefix() {
  // E and trans give 'E'; every other word, cis and Z included, gives 'Z'.
  auto letterOf = [](TokenCode word) -> std::int32_t {
    return word == Tok::E || word == Tok::TRANS ? 'E' : 'Z';
  };
  // The first word was chosen by its row. Each word after a comma must be cis, E, trans or Z, and
  // the list must end in a hyphen.
  const TokenCode word = lexer.NextToken();
  p.scope->stereo.push_back({letterOf(word), 0, 0});
  while (lexer.PeekToken() == Tok::COMMA) {
    lexer.NextToken();
    const TokenCode next = lexer.PeekToken();
    if (next != Tok::CIS && next != Tok::E && next != Tok::TRANS && next != Tok::Z)
      return Error(), Outcome::kFail;
    lexer.NextToken();
    p.scope->stereo.push_back({letterOf(next), 0, 0});
  }
  if (lexer.PeekToken() != Tok::HYPHEN) return Error(), Outcome::kFail;
  lexer.NextToken();
  return Outcome::kContinue;
}

Driver::Outcome Driver::RingParentAfterLocants(LocantCode locant) {
  std::uint32_t value = 0;
  const int kind = p.ParseCyclicParent(value);
  // Only cyclic parents of kind 2 or 4 are taken here, and the added-hydrogen locant becomes the
  // ring ending's value.
  if (kind != 2 && kind != 4) return Error(), Outcome::kFail;
  return p.ParseRingParentEnding(kind, static_cast<std::int32_t>(locant)) ? Outcome::kContinue : Outcome::kFail;
}

// Stops with `until` still ahead, unconsumed. For example, "2H,3H-" entered with locant 2 adds
// hydrogen at 2 and leaves locant 3 to the caller.
bool Driver::HydrogenLocants(LocantCode& locant, TokenCode until) {
  // Each further ", locant H" adds a hydrogen record at the locant before
  // it; the last locant is left for the caller.
  while (lexer.PeekToken() != until) {
    if (lexer.NextToken() != Tok::COMMA) return Error();
    const LocantCode next = ParseLocant(lexer, true);
    if (next == 0) return Error();
    p.AddHydrogenAt(locant);
    if (!lexer.ExpectToken(Tok::H)) return false;
    locant = next;
  }
  return true;
}

// Reads a locant, then decides by what follows it: H means indicated hydrogen, '(' after a list
// means added hydrogen, and otherwise a hyphen ends a plain list and sets state 1.
Driver::Outcome Driver::LocantList() {
  LocantCode locant = ParseLocant(lexer, true);
  // A result of 0 means no locant could be read.
  if (locant == 0) return Error(), Outcome::kFail;

  if (lexer.PeekToken() == Tok::H) {
    // Indicated hydrogen: "2H-", "2H,3H-".
    lexer.NextToken();
    if (!HydrogenLocants(locant, Tok::HYPHEN)) return Outcome::kFail;
    // HydrogenLocants returns true only with the hyphen ahead, so the hyphen is skipped here
    // unchecked.
    lexer.NextToken();
    std::uint32_t value = 0;
    int kind = p.ParseCyclicParent(value);
    // With no ring parent yet but a number ahead, a further locant list is queued. It must end in
    // a hyphen, followed by no ring parent or by one of kind 2 or 4.
    if (kind == 0 && lexer.PeekToken() == Tok::NUMBER) {
      for (;;) {
        const LocantCode queued = ParseLocant(lexer, false);
        if (queued == 0) return Error(), Outcome::kFail;
        p.PushLocant(queued);
        if (lexer.PeekToken() != Tok::COMMA) break;
        lexer.NextToken();
      }
      if (!lexer.ExpectToken(Tok::HYPHEN)) return Outcome::kFail;
      kind = p.ParseCyclicParent(value);
      if (kind != 0 && kind != 2 && kind != 4) return Error(), Outcome::kFail;
    }
    // A ring parent receives the last indicated-hydrogen locant as its ending value.
    if (kind != 0) return p.ParseRingParentEnding(kind, static_cast<std::int32_t>(locant)) ? Outcome::kContinue : Outcome::kFail;
    // With no ring parent, the last locant becomes a hydrogen record, which is allowed only in
    // states 0 or 3. Any fragment is dropped and prefixes resume in state 3.
    if (p.state != 0 && p.state != 3) return Error(), Outcome::kFail;
    p.AddHydrogenAt(locant);
    p.fragment.reset();
    p.state = 3;
    return Outcome::kContinue;
  }

  p.PushLocant(locant);
  while (lexer.PeekToken() == Tok::COMMA) {
    lexer.NextToken();
    const TokenCode next = lexer.PeekToken();
    // A cis or trans inside the list is skipped and does not queue a locant.
    if (next == Tok::CIS || next == Tok::TRANS) {
      lexer.NextToken();
      continue;
    }
    const LocantCode queued = ParseLocant(lexer, false);
    if (queued == 0) return Error(), Outcome::kFail;
    p.PushLocant(queued);
  }
  if (lexer.PeekToken() != Tok::OPEN_PARENTHESIS) {
    if (!lexer.ExpectToken(Tok::HYPHEN)) return Outcome::kFail;
    p.state = 1;
    return Outcome::kContinue;
  }
  // Added hydrogen: "1(2H)-".
  lexer.NextToken();
  locant = ParseLocant(lexer, true);
  if (locant == 0) return Error(), Outcome::kFail;
  if (!lexer.ExpectToken(Tok::H)) return Outcome::kFail;
  if (!HydrogenLocants(locant, Tok::CLOSE_PARENTHESIS)) return Outcome::kFail;
  lexer.NextToken();
  if (!lexer.ExpectToken(Tok::HYPHEN)) return Outcome::kFail;
  return RingParentAfterLocants(locant);
}

}  // namespace

// Each call builds a fresh Driver, whose Run starts again from state 0.
bool NameParser::RunDriver() { return Driver(*this).Run(); }

}  // namespace ZQIUPAC
