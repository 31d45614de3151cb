// Chain-stem words: "METH", "ETH", "PROP", "BUT", the numeral stems and
// their "CYCLO" forms with everything that follows them in the word:
// locants, the saturation ending and its multiple bonds, a characteristic
// group, a substituent ending or a charge ending. The word either waits as
// a substituent (state 3) or completes the parent (state 5).

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/chain_word_steps.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// Used by PlaceMultipleBond to decide whether the last queued locant can name a bond. It is true
// only for a plain locant with no letter and no primes, such as 3; 3a, 3', and a plain code whose
// number is 0 are all rejected.
bool IsPlainNumber(LocantCode code) {
  return LocantKindOf(code) == kLocantKindPlain && LocantLetterOf(code) == 0 && LocantPrimesOf(code) == 0 &&
         LocantNumberOf(code) != 0;
}

// Takes a 1-based slot number. It gives null for 0 and for any k past SlotCount, so callers never
// index outside atoms; a slot in range can still hold null.
ZQAtomBase* Slot(const ParseFragment& fragment, unsigned k) {
  return k >= 1 && k <= fragment.SlotCount() ? fragment.atoms[k - 1] : nullptr;
}

// A new oxygen with one hydrogen, bonded to the atom.
ZQAtomBase* NewHydroxyOn(NameParser& p, ZQAtomBase* atom) {
  // The hydrogen count is set on the oxygen before BondAtoms joins it to the atom; the oxygen is
  // returned so a suffix group can be built on it.
  ZQAtomBase* oxygen = p.molecule->NewAtom(8);
  oxygen->SetImplicitHCount(1);
  BondAtoms(*p.molecule, atom, oxygen, 1);
  return oxygen;
}

// "IUM", "IDE", "UIDE" or "YLIUM" on one atom.
bool ApplyChargeEnding(NameParser& p, ZQAtomBase* atom, TokenCode ending) {
  // The hydrogen count is read once, before any change. IDE and YLIUM lower it by one but never
  // below zero, so an atom with no hydrogens keeps 0. IUM and UIDE add one through
  // AddImplicitHydrogens, and its failure is passed back. Any token other than the first three is
  // handled as YLIUM.
  const unsigned h = atom->GetImplicitHCount();
  switch (ending) {
    case Tok::IUM:
      atom->SetFormalCharge(1);
      return p.AddImplicitHydrogens(atom, 1);
    case Tok::IDE:
      atom->SetFormalCharge(-1);
      atom->SetImplicitHCount(h > 0 ? h - 1 : 0);
      return true;
    case Tok::UIDE:
      atom->SetFormalCharge(-1);
      return p.AddImplicitHydrogens(atom, 1);
    default:  // YLIUM
      atom->SetFormalCharge(1);
      atom->SetImplicitHCount(h > 0 ? h - 1 : 0);
      return true;
  }
}

}  // namespace

// These are exactly the four endings that ApplyChargeEnding distinguishes.
bool IsChargeEnding(TokenCode token) {
  return token == Tok::IUM || token == Tok::IDE || token == Tok::UIDE || token == Tok::YLIUM;
}

// Without a hyphen ahead, nothing is consumed and locantsGiven is cleared. Otherwise the hyphen,
// the locant list and a closing hyphen are read, as in "-1,3-". A bad list or a missing closing
// hyphen returns false.
bool ReadOptionalLocants(NameParser& p, ChainWord& word) {
  if (p.lexer.PeekToken() != Tok::HYPHEN) {
    word.locantsGiven = false;
    return true;
  }
  p.lexer.NextToken();
  if (!p.ParseLocantList() || !p.lexer.ExpectToken(Tok::HYPHEN)) return false;
  word.locantsGiven = true;
  return true;
}

// A missing multiplier is not an error: present stays false and the result is true. DI and TRI set
// 2 and 3 directly. Any other multiplier stem goes through ParseMultiplier, where a count below 3
// is rejected. Only on that path is a following A swallowed.
bool ReadOptionalMultiplier(NameParser& p, bool& present) {
  present = false;
  const TokenCode next = p.lexer.PeekToken();
  if (next == Tok::DI) {
    p.lexer.NextToken();
    p.scope->multiplier = 2;
    present = true;
    return true;
  }
  if (next == Tok::TRI) {
    p.lexer.NextToken();
    p.scope->multiplier = 3;
    present = true;
    return true;
  }
  if (!IsMultiplierStem(next)) return true;
  const std::uint32_t count = p.ParseMultiplier();
  if (count < 3) return p.lexer.ShowPosition();
  p.scope->multiplier = count;
  if (p.lexer.PeekToken() == Tok::A) p.lexer.NextToken();
  present = true;
  return true;
}

// A null attachment atom reports the position. The case taken is a one-carbon word with no queued
// locants and exactly one pending record that carries a site the following token does not accept.
// There the site is moved into the locant queue and cleared from the record, before the pending
// groups are attached to the atom with the given order. State 3 leaves the word waiting as a
// substituent.
bool CompleteChainSubstituent(NameParser& p, ChainWord& word, ZQAtomBase* attach, unsigned order, TokenCode last) {
  if (attach == nullptr) return p.lexer.ShowPosition();
  ParseScope& scope = *p.scope;
  if (word.n == 1 && scope.locants.count == 0 && scope.pending != nullptr && scope.pending->next == nullptr &&
      scope.pending->site != 0 && !SuffixAcceptsElementLocant(last, scope.pending->site)) {
    p.PushLocant(scope.pending->site);
    scope.pending->site = 0;
  }
  if (!p.AttachRecords(*p.molecule, p.fragment.get(), scope.pending, attach, order)) return false;
  p.ClearPending();
  p.AddAttachment(attach, scope.locants.count != 0, static_cast<std::int32_t>(order), 0);
  p.state = 3;
  return true;
}

// A scope that already has a parent cannot take a second one. The pending groups are attached to
// the current fragment before it is finished.
bool CompleteChainParent(NameParser& p, ChainWord& word) {
  if (p.scope->parent != nullptr) return p.lexer.ShowPosition();
  if (!p.AttachPending(*p.molecule, p.fragment.get())) return false;
  return FinishChainParent(p, word);
}

// savedCount is nonzero only when ParseChainStemWord bonded the chain to an entry atom. The slots
// of the fragment that was current then are written back over the first slots of the target,
// bounded by all three sizes. After ApplyScope, one queued locant picks the attachment atom. With
// none, slot 1 is used if present; two or more report the position.
bool FinishChainParent(NameParser& p, ChainWord& word) {
  ParseFragment* target = p.fragment.get();
  if (word.savedCount != 0 && target != nullptr) {
    for (std::uint32_t i = 0; i < word.savedCount && i < target->SlotCount() && i < word.saved.size(); ++i)
      target->atoms[i] = word.saved[i];
  }
  if (!p.ApplyScope(*p.molecule, target, nullptr, 1)) return false;
  const std::uint32_t queued = p.scope->locants.count;
  if (queued == 1) {
    ZQAtomBase* atom = SelectAttachmentAtom(p.scope->locants.first->code, target, 1, nullptr, 1);
    if (atom == nullptr) return p.lexer.ShowPosition();
    p.PopFirstLocant();
    p.AddAttachment(atom, false, 1, 0);
  } else if (queued == 0) {
    if (target != nullptr && Slot(*target, 1) != nullptr) p.AddAttachment(Slot(*target, 1), false, 1, 0);
  } else {
    return p.lexer.ShowPosition();
  }
  p.scope->multiplier = 1;
  p.state = 5;
  return true;
}

// Only states 0, 1 and 3 may complete a parent here; any other state reports the position.
bool ChainStateCheck(NameParser& p, ChainWord& word) {
  if (p.state != 0 && p.state != 1 && p.state != 3) return p.lexer.ShowPosition();
  return CompleteChainParent(p, word);
}

namespace {

// "YL", "YLIDENE", "YLIDYNE" after the stem or its ending.
bool ReadYlEnding(NameParser& p, ChainWord& word) {
  // Consumes YL, and IDEN or IDYN raise the bond order to 2 or 3. On a chain of three or more
  // carbons with given locants, the last queued locant picks the atom: "propan-2-ylidene" attaches
  // C2 with order 2. That locant is popped only if it found an atom; otherwise slot 1 is used.
  p.lexer.NextToken();
  unsigned order = 1;
  if (p.lexer.PeekToken() == Tok::IDEN) {
    p.lexer.NextToken();
    order = 2;
  } else if (p.lexer.PeekToken() == Tok::IDYN) {
    p.lexer.NextToken();
    order = 3;
  }
  ZQAtomBase* attach = nullptr;
  if (word.locantsGiven && word.n >= 3 && p.scope->locants.count != 0) {
    attach = SelectAttachmentAtom(p.scope->locants.last->code, p.fragment.get(), order, nullptr, 1);
    if (attach != nullptr) p.PopLastLocant();
  }
  if (attach == nullptr) attach = Slot(*p.fragment, 1);
  // The token after the ending is passed as the one checked for element locants in
  // CompleteChainSubstituent.
  return CompleteChainSubstituent(p, word, attach, order, p.lexer.PeekToken());
}

}  // namespace

// One charge is placed per copy of the multiplier. If at least as many locants are queued as there
// are copies, each copy takes the last queued one. Otherwise every copy lands on slot 1, so an
// unlocated "diium" charges C1 twice. State 3 is set first, then CompleteChainParent finishes the
// parent and moves to state 5.
bool ReadChargeEnding(NameParser& p, ChainWord& word) {
  const TokenCode ending = p.lexer.NextToken();
  const std::uint32_t copies = p.scope->multiplier;
  const bool located = p.scope->locants.count >= copies;
  for (std::uint32_t i = 0; i < copies; ++i) {
    ZQAtomBase* atom = nullptr;
    if (located && p.scope->locants.last != nullptr) {
      atom = SelectAttachmentAtom(p.scope->locants.last->code, p.fragment.get(), 0, nullptr, 1);
      p.PopLastLocant();
    } else {
      atom = Slot(*p.fragment, 1);
    }
    if (atom == nullptr) return p.lexer.ShowPosition();
    if (!ApplyChargeEnding(p, atom, ending)) return false;
  }
  p.scope->multiplier = 1;
  p.ionic = true;
  p.state = 3;
  return CompleteChainParent(p, word);
}

bool ReadYlOrSubstituentEnding(NameParser& p, ChainWord& word) { return ReadYlEnding(p, word); }

namespace {

// With a multiplier of 2 or more, each copy becomes a separate skeleton carrying its own ending,
// recorded as its own attachment. located is computed once, for all copies. OYL and OL need an
// open chain.
bool MultipliedChainWord(NameParser& p, unsigned n, bool cyclic) {
  const std::uint32_t copies = p.scope->multiplier;
  if (p.lexer.PeekToken() == Tok::AN) p.lexer.NextToken();
  const bool located = p.scope->locants.count >= copies;
  const TokenCode ending = p.lexer.PeekToken();
  unsigned order = 1;
  unsigned position = 1;
  switch (ending) {
    case Tok::OYL:
    case Tok::OL:
      if (cyclic) return p.lexer.ShowPosition();
      p.lexer.NextToken();
      break;
    case Tok::OXY:
    case Tok::OXALYL:
      p.lexer.NextToken();
      break;
    case Tok::HYPHEN: {
      p.lexer.NextToken();
      // The first NextToken consumes the hyphen and the second must give a number. The number must
      // name a chain atom: for n = 3, "-4-yl" is rejected.
      if (p.lexer.NextToken() != Tok::NUMBER) return p.lexer.ShowPosition();
      const std::int32_t j = p.lexer.GetNumber();
      if (!p.lexer.ExpectToken(Tok::HYPHEN)) return false;
      if (p.lexer.PeekToken() != Tok::YL) return p.lexer.ShowPosition();
      if (j < 1 || static_cast<unsigned>(j) > n) return p.lexer.ShowPosition();
      position = static_cast<unsigned>(j);
      [[fallthrough]];
    }
    case Tok::YL:
      p.lexer.NextToken();
      if (p.lexer.PeekToken() == Tok::IDEN) {
        p.lexer.NextToken();
        order = 2;
      } else if (p.lexer.PeekToken() == Tok::IDYN) {
        p.lexer.NextToken();
        order = 3;
      }
      break;
    default:
      return p.lexer.ShowPosition();
  }
  // The budget is n atoms plus two more per copy. It is computed in 64 bits so that the product
  // cannot wrap.
  if (!p.CheckAtomBudget(static_cast<std::uint64_t>(copies) * (n + 2))) return false;
  for (std::uint32_t i = 0; i < copies; ++i) {
    std::unique_ptr<ParseFragment> skeleton =
        cyclic ? BuildCycloalkane(*p.molecule, n) : BuildCarbonChain(*p.molecule, n, false);
    if (skeleton == nullptr) return p.lexer.ShowPosition();
    ZQAtomBase* first = Slot(*skeleton, 1);
    ZQAtomBase* atom = nullptr;
    switch (ending) {
      case Tok::OYL: {
        // The hydrogen count is set before the double bond is made. The attachment stays on C1.
        ZQAtomBase* oxygen = p.molecule->NewAtom(8);
        oxygen->SetImplicitHCount(2);
        BondAtoms(*p.molecule, first, oxygen, 2);
        atom = first;
        break;
      }
      case Tok::OXY:
        atom = NewHydroxyOn(p, first);
        break;
      case Tok::OL:
        // OL puts a hydroxy on the last carbon and builds the suffix group on C1. OXALYL instead
        // builds its group on a hydroxy oxygen of C1.
        NewHydroxyOn(p, Slot(*skeleton, n));
        atom = BuildSuffixGroup(*p.molecule, Tok::OL, first, nullptr);
        break;
      case Tok::OXALYL:
        atom = BuildSuffixGroup(*p.molecule, Tok::OXALYL, NewHydroxyOn(p, first), nullptr);
        break;
      default:
        atom = Slot(*skeleton, position);
        break;
    }
    if (atom == nullptr) return p.lexer.ShowPosition();
    p.AddAttachment(atom, located, static_cast<std::int32_t>(order), 0);
  }
  if (p.fragment != nullptr) p.fragment->atomCount = 0;
  p.scope->multiplier = 1;
  p.state = 3;
  return true;
}

}  // namespace

// A multiplier of 2 or more diverts to MultipliedChainWord before anything is built. With an entry
// atom, the last carbon (slot n) is bonded to it. The current fragment's slots are saved for
// FinishChainParent, and the pending records are committed before the new skeleton is adopted.
bool NameParser::ParseChainStemWord(unsigned n, bool cyclic, ZQAtomBase* entry) {
  if (scope->multiplier >= 2) return MultipliedChainWord(*this, n, cyclic);
  if (!CheckAtomBudget(n)) return false;
  std::unique_ptr<ParseFragment> skeleton =
      cyclic ? BuildCycloalkane(*molecule, n) : BuildCarbonChain(*molecule, n, false);
  if (skeleton == nullptr) return lexer.ShowPosition();
  ChainWord word;
  word.n = n;
  word.cyclic = cyclic;
  word.entry = entry;
  if (entry != nullptr) {
    BondAtoms(*molecule, Slot(*skeleton, n), entry, 1);
    if (fragment != nullptr) {
      word.savedCount = fragment->SlotCount();
      word.saved = fragment->atoms;
    }
    CommitPending();
  }
  if (!AdoptFragment(std::move(skeleton))) return false;

  switch (lexer.PeekToken()) {
    case Tok::HYPHEN:
      if (!ReadOptionalLocants(*this, word)) return false;
      break;
    // After A, a multiplier leads on to unsaturation, as in "buta-1,3-diene". Without one, only an
    // unlocated cyclic stem followed by SELENONE, TELLURONE or THIONE may go straight to the
    // suffix.
    case Tok::A: {
      lexer.NextToken();
      if (!ReadOptionalLocants(*this, word)) return false;
      bool present = false;
      if (!ReadOptionalMultiplier(*this, present)) return false;
      if (!present) {
        const TokenCode next = lexer.PeekToken();
        if (!cyclic || word.locantsGiven ||
            (next != Tok::SELENONE && next != Tok::TELLURONE && next != Tok::THIONE))
          return lexer.ShowPosition();
        return ParseChainSuffix(word);
      }
      break;
    }
    case Tok::ALDEHYDE:
      if (cyclic) return lexer.ShowPosition();
      return ParseChainSuffix(word);
    case Tok::AN: {
      lexer.NextToken();
      if (!ReadOptionalLocants(*this, word)) return false;
      bool present = false;
      if (!ReadOptionalMultiplier(*this, present)) return false;
      return ParseChainSuffix(word);
    }
    // Slot 1 becomes the nitrogen: IMIDE gives 1 H with charge 0, IMIDIDE 0 H with -1, IMIDIUM 2 H
    // with +1. Its two ring neighbours, slots n and 2, each get a double-bonded oxygen. For n = 5,
    // the oxygens sit on C5 and C2 around N1.
    case Tok::IMIDE:
    case Tok::IMIDIDE:
    case Tok::IMIDIUM: {
      if (!cyclic) return lexer.ShowPosition();
      const TokenCode ending = lexer.NextToken();
      ZQAtomBase* nitrogen = Slot(*fragment, 1);
      nitrogen->SetAtomicNumber(7);
      nitrogen->SetImplicitHCount(ending == Tok::IMIDE ? 1 : ending == Tok::IMIDIDE ? 0 : 2);
      nitrogen->SetFormalCharge(ending == Tok::IMIDE ? 0 : ending == Tok::IMIDIDE ? -1 : 1);
      fragment->nitrogenAtom = nitrogen;
      for (unsigned k : {n, 2u}) {
        ZQAtomBase* oxygen = molecule->NewAtom(8);
        oxygen->SetImplicitHCount(2);
        BondAtoms(*molecule, Slot(*fragment, k), oxygen, 2);
      }
      return ChainStateCheck(*this, word);
    }
    case Tok::ONE:
      if (!cyclic) return lexer.ShowPosition();
      return ParseChainSuffix(word);
    case Tok::ANONE:
    case Tok::ANONITRILE:
    case Tok::ANONITRILE_OXIDE:
    case Tok::ANONITRILIUM:
      return ParseChainSuffix(word);
    // The suffix group is built on a new hydroxy oxygen of C1, and that group's atom becomes the
    // attachment.
    case Tok::OXALYL: {
      lexer.NextToken();
      ZQAtomBase* oxygen = NewHydroxyOn(*this, Slot(*fragment, 1));
      return CompleteChainSubstituent(*this, word, BuildSuffixGroup(*molecule, Tok::OXALYL, oxygen, nullptr), 1,
                                      Tok::OXALYL);
    }
    // The new hydroxy oxygen itself is the attachment atom.
    case Tok::OXY: {
      lexer.NextToken();
      return CompleteChainSubstituent(*this, word, NewHydroxyOn(*this, Slot(*fragment, 1)), 1, Tok::OXY);
    }
    case Tok::YL:
      return ReadYlEnding(*this, word);
    default:
      break;
  }
  // Any other token is tried as an unsaturation ending with mark 0. Mark 0 fails unless EN, YN or
  // YL follows.
  return ParseUnsaturation(*this, word, 0);
}

// Each EN or YN group places one bond per multiplier copy and sets mark 3. An "ene" followed by E,
// then a hyphen and a number, keeps the E and sets mark 4. Otherwise the cursor is rewound to
// before the E. The loop repeats for further groups and ends on YL, or on the suffix chosen by the
// last mark.
bool ParseUnsaturation(NameParser& p, ChainWord& word, int mark) {
  for (;;) {
    const TokenCode next = p.lexer.PeekToken();
    if (next == Tok::EN || next == Tok::YN) {
      const unsigned order = next == Tok::EN ? 2 : 3;
      const unsigned start = p.UnsaturationStartIndex(word.n);
      const std::uint32_t copies = p.scope->multiplier;
      for (std::uint32_t i = 0; i < copies; ++i)
        if (!p.PlaceMultipleBond(p.fragment.get(), order, start)) return false;
      p.scope->multiplier = 1;
      p.lexer.NextToken();
      mark = 3;
      if (order == 2 && p.lexer.PeekToken() == Tok::E) {
        const char* before = p.lexer.GetCursor();
        p.lexer.NextToken();
        const char* afterE = p.lexer.GetCursor();
        bool keep = false;
        if (p.lexer.NextToken() == Tok::HYPHEN && p.lexer.NextToken() == Tok::NUMBER) keep = true;
        // When E is kept, the cursor stops just after it, so ReadOptionalLocants reads the hyphen
        // and number again.
        p.lexer.SetCursor(keep ? afterE : before);
        if (keep) mark = 4;
      }
      if (!ReadOptionalLocants(p, word)) return false;
      bool present = false;
      if (!ReadOptionalMultiplier(p, present)) return false;
      p.state = 3;
      continue;
    }
    if (next == Tok::YL) return ReadYlEnding(p, word);
    if (mark == 3) return p.ParseChainSuffix(word);
    if (mark == 4) return p.ParseSuffixAfterFinalE(word);
    return p.lexer.ShowPosition();
  }
}

// Looks past the EN or YN at the next token and restores the cursor afterwards. It returns the
// 0-based slot where PlaceMultipleBond starts its search. Acid-like suffixes start at 1 when n >
// 2; ketone-like ones start at 2 for n ≥ 4 and at 1 for n = 3. For n = 4 with ONE, the search
// begins at the C3–C4 bond; for n ≤ 2, both give 0.
unsigned NameParser::UnsaturationStartIndex(unsigned n) {
  const char* start = lexer.GetCursor();
  lexer.NextToken();
  const TokenCode next = lexer.NextToken();
  const unsigned acidLike = n > 2 ? 1 : 0;
  const unsigned ketoneLike = n >= 4 ? 2 : n == 3 ? 1 : 0;
  unsigned index = 0;
  switch (next) {
    case Tok::AL:
    case Tok::IMINE:
    case Tok::OATE:
    case Tok::OIC:
    case Tok::ONITRILE:
    case Tok::ONITRILE_OXIDE:
    case Tok::SELENAL:
    case Tok::TELLURAL:
    case Tok::THIAL:
      index = acidLike;
      break;
    case Tok::ONE:
    case Tok::SELONE:
    case Tok::TELLONE:
    case Tok::THIONE:
      index = ketoneLike;
      break;
    case Tok::E:
      switch (lexer.NextToken()) {
        case Tok::DI: {
          const TokenCode after = lexer.NextToken();
          if (after == Tok::AL || after == Tok::OATE || after == Tok::OIC) index = acidLike;
          break;
        }
        case Tok::DIOATE:
        case Tok::DIOIC:
        case Tok::DISELENOATE:
        case Tok::DISELENOIC:
        case Tok::DITELLUROATE:
        case Tok::DITELLUROIC:
        case Tok::DITHIOATE:
        case Tok::DITHIOIC:
        case Tok::SELENOATE:
        case Tok::SELENOIC:
        case Tok::TELLUROATE:
        case Tok::TELLUROIC:
        case Tok::THIOATE:
        case Tok::THIOIC:
          index = acidLike;
          break;
        case Tok::SELONE:
        case Tok::TELLONE:
        case Tok::THIONE:
          index = ketoneLike;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  lexer.SetCursor(start);
  return index;
}

// A plain-number last locant that names a bond selects it; that bond must be single, and the
// locant is then popped. Otherwise consecutive slots are scanned from start, the last pairing with
// slot 0. The first single bond whose two atoms both have at least two hydrogens is taken: in
// propane that is C1–C2. A pair with no bond stops the search with an error.
bool NameParser::PlaceMultipleBond(ParseFragment* target, unsigned order, unsigned start) {
  if (target == nullptr) return lexer.ShowPosition();
  ZQBondBase* bond = nullptr;
  if (scope->locants.last != nullptr && IsPlainNumber(scope->locants.last->code)) {
    bond = target->FindLocantBond(scope->locants.last->code, 0);
    if (bond != nullptr) {
      if (bond->GetOrder() != 1) return lexer.ShowPosition();
      PopLastLocant();
    }
  }
  if (bond == nullptr) {
    const std::uint32_t count = target->SlotCount();
    for (std::uint32_t i = start; i < count && bond == nullptr; ++i) {
      ZQAtomBase* a = target->atoms[i];
      ZQAtomBase* b = i + 1 < count ? target->atoms[i + 1] : target->atoms[0];
      ZQBondBase* candidate = a != nullptr && b != nullptr ? a->FindBond(b) : nullptr;
      if (candidate == nullptr) return lexer.ShowPosition();
      if (candidate->GetOrder() == 1 && a->GetImplicitHCount() >= 2 && b->GetImplicitHCount() >= 2)
        bond = candidate;
    }
    if (bond == nullptr) return lexer.ShowPosition();
  }
  SetBondOrderAdjustingHydrogens(bond, order);
  // The begin atom of the newest double bond is stored under code 8. The atom stored there before
  // moves to 9, so the latest two are kept.
  if (order == 2) {
    if (target->HasLocant(8)) target->SetLocant(9, target->FindAtom(8));
    target->SetLocant(8, bond->GetBeginAtom());
  }
  return true;
}

// True only when the locant equals one of the three fixed codes held in n, n1 and o, according to
// the list of each token. Every other token accepts none.
bool SuffixAcceptsElementLocant(TokenCode token, LocantCode locant) {
  const bool n = locant == 0x03000000u;
  const bool n1 = locant == 0x03000001u;
  const bool o = locant == 0x04000000u;
  switch (token) {
    case Tok::AMIDO:
    case Tok::HYDRAZONOYL:
    case Tok::OHYDRAZONOYL:
    case Tok::IMIDOYL:
    case Tok::SELENOAMIDO:
    case Tok::TELLUROAMIDO:
    case Tok::THIOAMIDO:
      return n;
    case Tok::HYDROXIMAMIDO:
      return n || o;
    case Tok::HYDROXIMOYL:
      return o;
    case Tok::IMIDAMIDO:
    case Tok::HYDRAZIDO:
    case Tok::HYDRAZONAMIDO:
      return n || n1;
    default:
      return false;
  }
}

}  // namespace ZQIUPAC
