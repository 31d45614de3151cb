// The driver's parent, class and ion words. Most build the word's parent
// fragment, make it current, bond every waiting substituent of the scope to
// it and end the name part; the ion words build separate species of a salt,
// the class words ("ETHER", "KETONE", "PEROXIDE") join the substituents
// written before them, and "ESTER" and the oxime words close the scopes
// that an acid or a ketone opened.

#include "iupac/parse/parent_words.h"

#include <initializer_list>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/ion_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/fragment_copy.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "iupac/parse/suffix_groups.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

// The most atoms one ion or small species of a salt word makes
// ("HEXAFLUOROPHOSPHATE", "TETRAFLUOROBORATE" and the like stay below it).
constexpr std::uint64_t kIonAtoms = 16;

bool IsOximeClosingWord(TokenCode token) {
  return token == Tok::OXIME || token == Tok::HYDRAZONE || token == Tok::SELENOXIME ||
         token == Tok::TELLUROXIME || token == Tok::THIOXIME;
}

class WordStep {
 public:
  WordStep(NameParser& parser, TokenCode token) : p(parser), lexer(parser.lexer), mol(*parser.molecule), word(token) {}

  WordOutcome Run(DriverRow row);

 private:
  // Outcome helpers: a refusal shows the position.
  WordOutcome Error() {
    lexer.ShowPosition();
    return WordOutcome::kFail;
  }
  static WordOutcome Of(bool ok) { return ok ? WordOutcome::kContinue : WordOutcome::kFail; }
  bool InStates(std::initializer_list<std::int32_t> states) const {
    for (std::int32_t s : states)
      if (s == p.state) return true;
    return false;
  }
  bool Outermost() const { return p.scope->parent == nullptr; }
  // Substituents read and not yet bonded to a parent.
  bool RecordsWait() const { return p.scope->committed != nullptr || p.scope->pending != nullptr; }
  std::uint32_t Multiplier() const { return p.scope->multiplier; }
  bool TakeLocant() const { return p.scope->multiplier <= p.scope->locants.count; }
  bool Adopt(TokenCode token) { return p.AdoptParentRing(token); }
  bool Apply() { return p.ApplyScope(mol, p.fragment.get(), nullptr, 1); }
  WordOutcome Complete() { return Of(CompleteNamePart(p)); }
  WordOutcome EsterRule() { return Of(CompleteOrOpenEsterScope(p)); }
  // m ions of the word (m the multiplier), charged or neutral.
  bool Ions(TokenCode token, unsigned char ionic) {
    for (std::uint32_t i = 0; i < Multiplier(); ++i) {
      if (!p.CheckAtomBudget(kIonAtoms)) return false;
      BuildIonOrElement(mol, token, ionic);
    }
    p.scope->multiplier = 1;
    return true;
  }

  WordOutcome ParentWord();
  WordOutcome KetoneWord();
  WordOutcome AcidWord(bool ester);
  WordOutcome AteWord();
  WordOutcome Element();
  WordOutcome Amine();
  WordOutcome Cation();
  WordOutcome Onium();
  WordOutcome Positional();
  WordOutcome Benz();
  WordOutcome DiacidStem();
  WordOutcome Metal();
  WordOutcome ChargedMetal();
  WordOutcome MetalIcOus();
  WordOutcome SaltWord();
  WordOutcome Anion();
  WordOutcome Hydrogen();
  WordOutcome Chalcogenide();
  WordOutcome Peroxide();
  WordOutcome Ether();
  WordOutcome Closer();
  WordOutcome AfterSubstituents();
  bool DuplicateSingleRecord();

  NameParser& p;
  NameLexer& lexer;
  ZQMolBase& mol;
  TokenCode word;
};

// Trivial parents and functional-class words: consume, adopt, apply,
// complete.
WordOutcome WordStep::ParentWord() {
  lexer.NextToken();
  if (!Adopt(word) || !Apply()) return WordOutcome::kFail;
  return Complete();
}

// A carbonyl parent: an oxime word right after it converts the carbonyl;
// one further ahead opens a scope that the word closes.
WordOutcome WordStep::KetoneWord() {
  lexer.NextToken();
  if (!Adopt(word)) return WordOutcome::kFail;
  const char* before = lexer.GetCursor();
  if (lexer.NextToken() == Tok::BLANK && IsOximeClosingWord(lexer.PeekToken())) {
    const TokenCode oxime = lexer.NextToken();
    if (!ConvertToOxime(oxime, mol, *p.fragment)) return Error();
    if (!Apply()) return WordOutcome::kFail;
    return Complete();
  }
  lexer.SetCursor(before);
  if (const TokenCode ahead = OximeWordAhead(lexer); ahead != 0) {
    if (!Apply()) return WordOutcome::kFail;
    if (!ConvertToOxime(ahead, mol, *p.fragment)) return Error();
    p.OpenScope(ahead, true);
    return WordOutcome::kContinue;
  }
  if (!Apply()) return WordOutcome::kFail;
  return Complete();
}

// "<word> ACID", with or without an ester scope after it.
WordOutcome WordStep::AcidWord(bool ester) {
  lexer.NextToken();
  if (!lexer.ExpectToken(Tok::BLANK) || !lexer.ExpectToken(Tok::ACID)) return WordOutcome::kFail;
  if (!Adopt(word) || !Apply()) return WordOutcome::kFail;
  return ester ? EsterRule() : Complete();
}

// An ester or salt word: its link atom takes the ester group written before
// it, or else becomes the anion.
WordOutcome WordStep::AteWord() {
  lexer.NextToken();
  if (!Adopt(word)) return WordOutcome::kFail;
  ParseFragment& f = *p.fragment;
  ZQAtomBase* o = f.linkAtom;
  if (!p.AttachPending(mol, &f)) return WordOutcome::kFail;
  if (o != nullptr && o->GetDegree() == 1 && !p.AttachOneRecord(mol, &f, o, 0)) {
    o->SetImplicitHCount(0);
    o->SetFormalCharge(-1);
    const LocantCode plainO = MakeLocant(kLocantKindO, 0);
    if (!f.HasLocant(plainO)) f.SetLocant(plainO, o);
    p.ionic = true;
  }
  if (!Apply()) return WordOutcome::kFail;
  return Complete();
}

// An element: its atom takes every waiting substituent, then a mass number
// or a charge may follow.
WordOutcome WordStep::Element() {
  if (!Adopt(word) || !p.AttachAllToFirstAtom(mol, p.fragment.get())) return WordOutcome::kFail;
  lexer.NextToken();
  if (!p.ParseIonCharge()) return WordOutcome::kFail;
  return Complete();
}

// "AMINE" after a parent keeps the parent's first slot and prefers the
// nitrogen; the suffix step follows.
WordOutcome WordStep::Amine() {
  if (word != Tok::AMINE) p.ionic = true;
  lexer.NextToken();
  ZQAtomBase* first = p.fragment != nullptr && !p.fragment->atoms.empty() ? p.fragment->atoms[0] : nullptr;
  if (!Adopt(word)) return WordOutcome::kFail;
  if (first != nullptr) {
    p.fragment->preferredAtom = p.fragment->atoms[0];
    p.fragment->atoms[0] = first;
  }
  return Of(p.ParseSuffixPart());
}

WordOutcome WordStep::Cation() {
  lexer.NextToken();
  if (!Adopt(word) || !p.ParseSuffixPart()) return WordOutcome::kFail;
  p.ionic = true;
  return WordOutcome::kContinue;
}

// "AMMONIUM" and the other onium words: an "-YL" form is a substituent,
// otherwise the cation takes the waiting substituents.
WordOutcome WordStep::Onium() {
  lexer.NextToken();
  if (lexer.PeekToken() == Tok::YL) {
    lexer.NextToken();
    unsigned order = 1;
    if (const TokenCode next = lexer.PeekToken(); next == Tok::IDEN || next == Tok::IDYN) {
      lexer.NextToken();
      order = next == Tok::IDEN ? 2 : 3;
    }
    const auto kind = static_cast<std::int32_t>(order);
    const std::uint32_t copies = Multiplier();
    if (copies != 1) {
      const bool take = TakeLocant();
      for (std::uint32_t i = 0; i < copies; ++i) {
        if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
        std::unique_ptr<ParseFragment> built = BuildParentFragment(mol, word);
        if (built == nullptr || built->atoms.empty() || built->atoms[0] == nullptr) return Error();
        p.AddAttachment(built->atoms[0], take, kind, kPolicyFirstWithHydrogens);
      }
      p.scope->multiplier = 1;
      p.fragment.reset();
      p.state = 3;
      return WordOutcome::kContinue;
    }
    if (!Adopt(word)) return WordOutcome::kFail;
    ZQAtomBase* first = p.fragment->atoms.empty() ? nullptr : p.fragment->atoms[0];
    if (first == nullptr) return Error();
    for (AttachmentRecord* record = p.scope->pending; record != nullptr; record = record->next) {
      if (record->atom != nullptr) BondAtoms(mol, record->atom, first, static_cast<unsigned>(record->kind));
      if (record->site > kPolicyMostHydrogens) p.PushLocant(record->site);
    }
    p.ClearPending();
    p.AddAttachment(first, p.scope->locants.count >= 1, kind, kPolicyFirstWithHydrogens);
    p.state = 3;
    return WordOutcome::kContinue;
  }
  if (!InStates({0, 3, 5}) || !Outermost()) return Error();
  if (!Adopt(word) || !Apply()) return WordOutcome::kFail;
  p.ionic = true;
  switch (lexer.PeekToken()) {
    case Tok::BLANK:
      if (p.state != 0) p.state = 5;
      return WordOutcome::kContinue;
    case Tok::END:
    case Tok::SEPARATOR:
      p.state = 5;
      return WordOutcome::kContinue;
    case Tok::OLATE:
      return Of(p.ParseSuffixWord());
    default:
      return Error();
  }
}

// "4-CRESOL", "1,4-XYLENE": the queued locant gives the ring position of
// the derivative's second group.
WordOutcome WordStep::Positional() {
  LocantQueue& queue = p.scope->locants;
  if (queue.count == 2 && queue.first->code == PlainLocant(1)) p.PopFirstLocant();
  if (queue.count != 1) return Error();
  const LocantCode locant = queue.first->code;
  unsigned position = 0;
  switch (LocantKindOf(locant)) {
    case kLocantKindOrtho:
    case kLocantKindO:
    case kLocantKindAlpha:
      position = 2;
      break;
    case kLocantKindMeta:
    case kLocantKindBeta:
      position = 3;
      break;
    case kLocantKindPara:
    case kLocantKindP:
    case kLocantKindGamma:
      position = 4;
      break;
    case kLocantKindPlain:
      if (LocantLetterOf(locant) == 0 && LocantPrimesOf(locant) == 0) position = LocantNumberOf(locant);
      break;
    default:
      break;
  }
  if (LocantKindOf(locant) != kLocantKindPlain && LocantNumberOf(locant) != 0) position = 0;
  if (position < 2 || position > 4) return Error();
  p.PopFirstLocant();
  lexer.NextToken();
  if (!p.AdoptFragment(BuildRingDerivative(mol, word, position)) || !Apply()) return WordOutcome::kFail;
  const TokenCode next = lexer.PeekToken();
  if (next != Tok::END && next != Tok::BLANK && next != Tok::SEPARATOR) return WordOutcome::kFail;
  p.state = 5;
  return WordOutcome::kContinue;
}

// "BENZENAMINE" and its ions, or the retained acid stem "BENZ".
WordOutcome WordStep::Benz() {
  lexer.NextToken();
  if (lexer.PeekToken() != Tok::EN) return Of(p.ParseAcidSuffix(Tok::BENZ, 0));
  if (!InStates({0, 3}) || !Outermost()) return Error();
  lexer.NextToken();
  const TokenCode amine = lexer.PeekToken();
  if (amine != Tok::AMINE && amine != Tok::AMINE_OXIDE && amine != Tok::AMINIDE && amine != Tok::AMINIUM)
    return Error();
  lexer.NextToken();
  std::unique_ptr<ParseFragment> ring = BuildBenzeneRing(mol, 0);
  ZQAtomBase* group = BuildPrefixGroup(mol, amine);
  if (group == nullptr) return Error();
  BondAtoms(mol, ring->atoms[0], group, 1);
  ring->nitrogenAtom = group;
  if (!p.AdoptFragment(std::move(ring)) || !Apply()) return WordOutcome::kFail;
  return Complete();
}

// The u-table of a retained diacid stem.
WordOutcome WordStep::DiacidStem() {
  lexer.NextToken();
  const TokenCode stem = word;
  TokenCode u = lexer.PeekToken();
  auto among = [u](std::initializer_list<TokenCode> words) {
    for (TokenCode w : words)
      if (w == u) return true;
    return false;
  };
  auto build = [&](TokenCode suffix, TokenCode third) { return p.AdoptFragment(p.BuildDiacidStem(stem, suffix, third)); };
  const bool parentStates = InStates({0, 3}) && Outermost();
  if (u == Tok::ALDEHYDE) {
    if (!parentStates) return Error();
    lexer.NextToken();
    const char* before = lexer.GetCursor();
    if (lexer.NextToken() == Tok::BLANK && IsOximeClosingWord(lexer.PeekToken()))
      u = lexer.NextToken();
    else
      lexer.SetCursor(before);
    if (!build(u, 0) || !Apply()) return WordOutcome::kFail;
    return Complete();
  }
  if (among({Tok::ALDEHYDIC, Tok::AMIC, Tok::ANILIC, Tok::IMIDIC, Tok::IMIDOPEROXOIC, Tok::IMIDOSELENOIC,
             Tok::IMIDOTELLUROIC, Tok::IMIDOTHIOIC, Tok::OHYDRAZONIC, Tok::OHYDRAZONOPEROXOIC,
             Tok::OHYDRAZONOSELENOIC, Tok::OHYDRAZONOTELLUROIC, Tok::OHYDRAZONOTHIOIC, Tok::OHYDROXAMIC,
             Tok::OHYDROXIMIC})) {
    if (!parentStates) return Error();
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK) || !lexer.ExpectToken(Tok::ACID)) return WordOutcome::kFail;
    if (!build(u, 0) || !Apply()) return WordOutcome::kFail;
    return Complete();
  }
  if (among({Tok::AMIDE, Tok::AMIDINE, Tok::ANIL, Tok::IMIDAMIDE, Tok::IMIDE, Tok::IMIDIDE, Tok::IMIDIUM,
             Tok::IMIDOHYDRAZIDE, Tok::ONITRILE, Tok::AMIDIUM, Tok::ONITRILIUM})) {
    if (!parentStates) return Error();
    if (u == Tok::AMIDIUM || u == Tok::ONITRILIUM) p.ionic = true;
    lexer.NextToken();
    if (!build(u, 0) || !Apply()) return WordOutcome::kFail;
    return Complete();
  }
  if (u == Tok::IC) {
    if (!parentStates) return Error();
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK)) return WordOutcome::kFail;
    auto isClassNoun = [](TokenCode t) {
      return t == Tok::ANHYDRIDE || t == Tok::ALDEHYDE || t == Tok::AMIDE || t == Tok::HYDRAZIDE ||
             t == Tok::MONOAMIDE;
    };
    const TokenCode next = lexer.PeekToken();
    if (isClassNoun(next)) {
      u = lexer.NextToken();
    } else if (next == Tok::ACID) {
      u = lexer.NextToken();
      const char* before = lexer.GetCursor();
      if (lexer.NextToken() == Tok::BLANK && isClassNoun(lexer.PeekToken()))
        u = lexer.NextToken();
      else
        lexer.SetCursor(before);
    } else {
      return Error();
    }
    if (!build(u, 0) || !Apply()) return WordOutcome::kFail;
    return u == Tok::ACID ? EsterRule() : Complete();
  }
  if (u == Tok::AMOYL || u == Tok::IMIDO) {
    lexer.NextToken();
    const std::uint32_t copies = Multiplier();
    if (copies == 1) {
      if (!build(u, 0) || !p.AttachPending(mol, p.fragment.get())) return WordOutcome::kFail;
      if (p.fragment->atoms.empty() || p.fragment->atoms[0] == nullptr) return Error();
      p.AddAttachment(p.fragment->atoms[0], p.scope->locants.count >= 1, 1, kPolicyFirstWithHydrogens);
    } else {
      const bool take = TakeLocant();
      for (std::uint32_t i = 0; i < copies; ++i) {
        if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
        std::unique_ptr<ParseFragment> built = p.BuildDiacidStem(stem, u, 0);
        if (built == nullptr || built->atoms.empty()) return Error();
        p.AddAttachment(built->atoms[0], take, 1, kPolicyFirstWithHydrogens);
      }
      p.scope->multiplier = 1;
      p.fragment.reset();
    }
    p.state = 3;
    return WordOutcome::kContinue;
  }
  if (among({Tok::ATE, Tok::IMIDATE, Tok::OHYDRAZONATE, Tok::OHYDRAZONOPEROXOATE, Tok::OHYDRAZONOSELENOATE,
             Tok::OHYDRAZONOTELLUROATE, Tok::OHYDRAZONOTHIOATE, Tok::OHYDROXAMATE, Tok::OHYDROXIMATE})) {
    if (!Outermost()) return Error();
    if (InStates({0, 3, 5})) {
      if (!build(u, 0) || !Apply()) return WordOutcome::kFail;
    } else if (p.state == 2) {
      for (std::uint32_t i = 0; i < Multiplier(); ++i) {
        if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
        if (p.BuildDiacidStem(stem, u, 0) == nullptr) return Error();
      }
      p.scope->multiplier = 1;
    } else {
      return Error();
    }
    lexer.NextToken();
    return Complete();
  }
  if (among({Tok::HYDRAZONOYL, Tok::IMIDOYL, Tok::OHYDRAZONOYL, Tok::OYL, Tok::YL})) {
    if (!parentStates) return Error();
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK)) return WordOutcome::kFail;
    if (lexer.PeekToken() == Tok::DI) lexer.NextToken();
    const TokenCode halide = lexer.PeekToken();
    if (!IsHalideWord(halide)) return Error();
    lexer.NextToken();
    if (!build(halide, u) || !Apply()) return WordOutcome::kFail;
    return Complete();
  }
  if (stem != Tok::CAMPHOR || !parentStates) return Error();
  if (!Adopt(Tok::CAMPHOR) || !Apply()) return WordOutcome::kFail;
  return Complete();
}

// A metal before an anion word (a cation), at the end (the neutral metal),
// after prefixes (an organometallic parent) or after a completed acid (its
// salt).
WordOutcome WordStep::Metal() {
  const bool noCommitted = p.scope->committed == nullptr;
  if (InStates({0, 2}) && noCommitted && Outermost()) {
    lexer.NextToken();
    switch (lexer.PeekToken()) {
      case Tok::BLANK:
        if (!Ions(word, 1)) return WordOutcome::kFail;
        lexer.NextToken();
        p.ionic = true;
        p.state = 0;
        return WordOutcome::kContinue;
      case Tok::END:
      case Tok::SEPARATOR: {
        for (std::uint32_t i = 0; i < Multiplier(); ++i) {
          if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
          if (BuildParentFragment(mol, word) == nullptr) return Error();
        }
        if (lexer.PeekToken() == Tok::END) return WordOutcome::kAccept;
        lexer.NextToken();
        p.scope->multiplier = 1;
        p.state = 0;
        return WordOutcome::kContinue;
      }
      case Tok::OPEN_PARENTHESIS:
        return ChargedMetal();
      default:
        return Error();
    }
  }
  if (p.state == 3 && Outermost()) {
    if (!Adopt(word)) return WordOutcome::kFail;
    if (!p.AttachAllToFirstAtom(mol, p.fragment.get())) return Error();
    lexer.NextToken();
    if (!p.ParseIonCharge()) return WordOutcome::kFail;
    return Complete();
  }
  if (p.state == 5 && noCommitted && Outermost()) {
    lexer.NextToken();
    if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
    BuildIonOrElement(mol, word, 1);
    if (lexer.PeekToken() == Tok::SALT) lexer.NextToken();
    if (lexer.PeekToken() != Tok::END) return Error();
    p.ionic = true;
    return WordOutcome::kContinue;
  }
  return Error();
}

// A metal with its charge or oxidation state in parentheses ("COPPER(II)
// SULFATE", "COPPER(1+) CHLORIDE"): m cations of that charge, then the anion
// word after a blank, another part after a separator, or the end.
WordOutcome WordStep::ChargedMetal() {
  int charge = 0;
  if (!p.ParseChargeInParentheses(charge)) return WordOutcome::kFail;
  const TokenCode next = lexer.PeekToken();
  if (next != Tok::BLANK && next != Tok::END && next != Tok::SEPARATOR) return Error();
  for (std::uint32_t i = 0; i < Multiplier(); ++i) {
    if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
    const std::unique_ptr<ParseFragment> metal = BuildParentFragment(mol, word);
    if (metal == nullptr || metal->atoms.empty() || metal->atoms[0] == nullptr) return Error();
    metal->atoms[0]->SetFormalCharge(charge);
  }
  p.scope->multiplier = 1;
  if (charge != 0) p.ionic = true;
  if (next == Tok::END) return WordOutcome::kAccept;
  lexer.NextToken();
  p.state = 0;
  return WordOutcome::kContinue;
}

WordOutcome WordStep::MetalIcOus() {
  if (!InStates({0, 2}) || p.scope->committed != nullptr || !Outermost()) return Error();
  lexer.NextToken();
  if (!Ions(word, 1)) return WordOutcome::kFail;
  p.ionic = true;
  p.state = 0;
  return WordOutcome::kContinue;
}

WordOutcome WordStep::SaltWord() {
  if (!InStates({0, 2, 5}) || RecordsWait()) return Error();
  lexer.NextToken();
  if (!Ions(word, 1)) return WordOutcome::kFail;
  return Complete();
}

// Whether the scope's committed list is one substituent of bond order 2 or
// more without a locant: "METHYLENE DICHLORIDE" then names the anion atoms
// bonded to it.
bool SingleMultipleBondRecord(const NameParser& p) {
  const AttachmentRecord* record = p.scope->committed;
  return record != nullptr && record->next == nullptr && record->atom != nullptr &&
         record->site == kPolicyFirstWithHydrogens && record->kind >= 2 && p.scope->locants.count == 0;
}

// The committed record's atom bonded by single bonds to `kind` new
// fragments of the word.
bool BondWordCopies(NameParser& p, TokenCode word) {
  AttachmentRecord* record = p.scope->committed;
  for (std::int32_t i = 0; i < record->kind; ++i) {
    if (!p.CheckAtomBudget(kIonAtoms) || !p.AdoptParentRing(word)) return false;
    ZQAtomBase* first = p.fragment->atoms.empty() ? nullptr : p.fragment->atoms[0];
    BondAtoms(*p.molecule, record->atom, first, 1);
  }
  p.ClearCommitted();
  return true;
}

WordOutcome WordStep::Anion() {
  if (!Outermost()) return Error();
  if (InStates({0, 2, 5}) && RecordsWait()) {
    // Substituents wait for a parent ("ETHYLIDENE DICHLORIDE"): a separate
    // ion would leave them unbonded. A multiplier that counts the bonds of
    // the one substituent names that many copies of the word on it.
    p.CommitPending();
    if (p.state != 2 || !SingleMultipleBondRecord(p) ||
        static_cast<std::uint32_t>(p.scope->committed->kind) != Multiplier())
      return Error();
    lexer.NextToken();
    p.scope->multiplier = 1;
    if (!BondWordCopies(p, word)) return WordOutcome::kFail;
    return Complete();
  }
  if (InStates({0, 2, 5})) {
    lexer.NextToken();
    for (std::uint32_t i = 0; i < Multiplier(); ++i)
      if (!p.CheckAtomBudget(kIonAtoms) || !Adopt(word)) return WordOutcome::kFail;
    p.scope->multiplier = 1;
    p.ionic = true;
    return Complete();
  }
  if (p.state != 3) return Error();
  return AfterSubstituents();
}

// An anion or chalcogenide word after substituents: one multiply bonded
// substituent without locant takes that many copies of the word ("METHYLENE
// DICHLORIDE"); otherwise the word is the parent of the substituents.
WordOutcome WordStep::AfterSubstituents() {
  p.CommitPending();
  lexer.NextToken();
  if (SingleMultipleBondRecord(p)) {
    if (!BondWordCopies(p, word)) return WordOutcome::kFail;
    return Complete();
  }
  if (!Adopt(word) || !Apply()) return WordOutcome::kFail;
  return Complete();
}

WordOutcome WordStep::Hydrogen() {
  if (!Outermost()) return Error();
  lexer.NextToken();
  auto alone = [this]() {
    if (!Adopt(Tok::HYDROGEN) || !p.AttachAllToFirstAtom(mol, p.fragment.get())) return WordOutcome::kFail;
    const TokenCode next = lexer.PeekToken();
    if (next != Tok::END && next != Tok::SEPARATOR) return Error();
    p.state = 5;
    return WordOutcome::kContinue;
  };
  if (lexer.PeekToken() != Tok::BLANK) {
    if (!InStates({0, 3})) return Error();
    return alone();
  }
  lexer.NextToken();
  const TokenCode next = lexer.PeekToken();
  if (InStates({0, 5}) && IsAnionToken(next, false)) {
    if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
    BuildIonOrElement(mol, next, 0);
    lexer.NextToken();
    return Complete();
  }
  if (InStates({2, 3})) {
    // Each record turns an anionic atom of the parent into a neutral one
    // with a hydrogen; no atom is made, so none is asked of the budget.
    for (std::uint32_t i = 0; i < Multiplier(); ++i)
      p.scope->pending = new AttachmentRecord{p.scope->pending, nullptr, kPolicyAnion, 7};
    p.scope->multiplier = 1;
    p.state = 3;
    return WordOutcome::kContinue;
  }
  if (p.state == 0) return alone();
  return Error();
}

// "PYRIDINE 1-OXIDE", "DIMETHYL SULFIDE", "SODIUM OXIDE".
WordOutcome WordStep::Chalcogenide() {
  const bool withFragment = p.fragment != nullptr;
  if (InStates({1, 2, 5}) && withFragment) {
    lexer.NextToken();
    ParseFragment& f = *p.fragment;
    const std::uint32_t copies = Multiplier();
    const bool take = TakeLocant();
    for (std::uint32_t i = 0; i < copies; ++i) {
      if (!p.CheckAtomBudget(kIonAtoms)) return WordOutcome::kFail;
      ZQAtomBase* atom = nullptr;
      if (take) {
        atom = SelectAttachmentAtom(p.scope->locants.last->code, &f, 0, nullptr, 0);
        p.PopLastLocant();
      } else if (f.nitrogenAtom != nullptr) {
        atom = i == 1 && f.nitrogenAtom2 != nullptr ? f.nitrogenAtom2 : f.nitrogenAtom;
      } else if (!f.atoms.empty()) {
        atom = f.atoms[0];
      }
      if (atom == nullptr) return Error();
      std::unique_ptr<ParseFragment> oxide = BuildParentFragment(mol, word);
      if (oxide == nullptr || oxide->atoms.empty()) return Error();
      BondAtoms(mol, oxide->atoms[0], atom, 2);
    }
    p.scope->multiplier = 1;
    return Complete();
  }
  if (p.state == 3) return AfterSubstituents();
  if (p.state == 0) {
    lexer.NextToken();
    if (!Ions(word, 1)) return WordOutcome::kFail;
    return Complete();
  }
  return Error();
}

// With one committed substituent, a copy of it is added: "ETHYL ETHER" is
// "DIETHYL ETHER". False (position shown) for another count or a record
// that is not a single bond.
bool WordStep::DuplicateSingleRecord() {
  const std::uint32_t count = p.CountCommitted();
  if (count == 2) return true;
  if (count != 1) return lexer.ShowPosition();
  AttachmentRecord* record = p.scope->committed;
  if (record->kind != 1 || record->atom == nullptr) return lexer.ShowPosition();
  if (!p.CheckAtomBudget(ConnectedPieceSize(mol, record->atom))) return false;
  p.AddAttachment(p.DuplicateSubstituent(record->atom), false, 1, kPolicyFirstWithHydrogens);
  return true;
}

WordOutcome WordStep::Peroxide() {
  if (!Outermost()) return Error();
  if (p.ionic && InStates({0, 2, 5})) {
    lexer.NextToken();
    if (!Ions(word, 1)) return WordOutcome::kFail;
    return Complete();
  }
  if (p.state != 3) return Error();
  lexer.NextToken();
  if (!DuplicateSingleRecord()) return WordOutcome::kFail;
  if (!Adopt(word) || !Apply()) return WordOutcome::kFail;
  return Complete();
}

WordOutcome WordStep::Ether() {
  if (p.state != 3 || !Outermost()) return Error();
  if (!DuplicateSingleRecord()) return WordOutcome::kFail;
  lexer.NextToken();
  if (!Adopt(word) || !Apply()) return WordOutcome::kFail;
  return Complete();
}

// True when the records from `second` on are ester groups, one for each
// link atom of `acid` after its first.
template <class IsGroup>
bool EsterGroupsMatch(const AttachmentRecord* second, const ParseFragment* acid, const IsGroup& group) {
  if (acid->linkAtom == nullptr || acid->linkAtom2 == nullptr || !group(second)) return false;
  const AttachmentRecord* record = second->next;
  for (const ZQAtomBase* link : acid->moreLinkAtoms) {
    if (link == nullptr || !group(record)) return false;
    record = record->next;
  }
  return record == nullptr;
}

// "ESTER" or an oxime word closing the scope that an acid or a ketone
// opened: the substituents read inside it become the ester groups on the
// acid's link atoms, or substituents of the saved parent.
WordOutcome WordStep::Closer() {
  ParseScope& scope = *p.scope;
  if (p.state != 3 || word != scope.closer || scope.parent == nullptr) return Error();
  p.CommitPending();
  AttachmentRecord* r = scope.committed;
  ParseFragment* o = scope.outerFragment;
  if (r == nullptr || o == nullptr) return Error();
  auto plain = [](const AttachmentRecord* record) {
    return record != nullptr && record->atom != nullptr && record->kind == 1 &&
           record->site == kPolicyFirstWithHydrogens;
  };
  // A multiplied simple prefix ("DICETYL") makes its copies with the
  // most-hydrogens policy; that policy chooses a parent atom, and an ester
  // group bonds to the link atom instead, so such copies are ester groups too.
  auto group = [&plain](const AttachmentRecord* record) {
    return plain(record) || (record != nullptr && record->atom != nullptr && record->kind == 1 &&
                             record->site == kPolicyMostHydrogens);
  };
  AttachmentRecord* r2 = r->next;
  // An ester group needs the acid's link atom; without one it would be lost.
  if (plain(r) && o->linkAtom == nullptr && (scope.multiplier == 1 || o->linkAtom2 != nullptr)) return Error();
  if (plain(r) && r2 == nullptr && scope.multiplier == 1) {
    BondAtoms(mol, r->atom, o->linkAtom, 1);
  } else if (group(r) && EsterGroupsMatch(r->next, o, group)) {
    // One ester group on each acid group: the diester, or three and more
    // groups of a multiplied acid suffix.
    BondAtoms(mol, r->atom, o->linkAtom, 1);
    BondAtoms(mol, r2->atom, o->linkAtom2, 1);
    AttachmentRecord* further = r2->next;
    for (ZQAtomBase* link : o->moreLinkAtoms) {
      BondAtoms(mol, further->atom, link, 1);
      further = further->next;
    }
  } else if (scope.multiplier == 1 && plain(r)) {
    scope.committed = r->next;
    if (scope.mark == r) scope.mark = r->next;
    std::unique_ptr<AttachmentRecord> owned(r);
    if (p.fragment == nullptr) {
      p.fragment = std::make_unique<ParseFragment>(1);
      p.fragment->atoms[0] = r->atom;
    }
    if (!p.ApplyScope(mol, p.fragment.get(), r->atom, 1)) return WordOutcome::kFail;
    BondAtoms(mol, r->atom, o->linkAtom, 1);
  } else {
    p.fragment.reset(o);
    scope.outerFragment = nullptr;
    if (!p.ApplyScope(mol, p.fragment.get(), nullptr, 1)) return WordOutcome::kFail;
  }
  if (scope.outerFragment != nullptr) {
    p.fragment.reset(o);
    scope.outerFragment = nullptr;
  }
  p.PopScope();
  lexer.NextToken();
  if (lexer.ScanAhead(word)) {
    p.fragment->linkAtom = p.fragment->linkAtom2;
    p.OpenScope(word, true);
    return WordOutcome::kContinue;
  }
  return Complete();
}

WordOutcome WordStep::Run(DriverRow row) {
  switch (row) {
    case DriverRow::kTrivialParent:
      if (!InStates({0, 3}) || !Outermost()) return Error();
      return ParentWord();
    case DriverRow::kFunctionalClass:
      if (p.state != 3 || !Outermost()) return Error();
      return ParentWord();
    case DriverRow::kKetoneParent:
      if (!InStates({0, 3}) || !Outermost()) return Error();
      return KetoneWord();
    case DriverRow::kKetoneClass:
      if (p.state != 3 || !Outermost()) return Error();
      return KetoneWord();
    case DriverRow::kAcidWord:
    case DriverRow::kEsterAcid:
      if (!InStates({0, 3}) || !Outermost()) return Error();
      return AcidWord(row == DriverRow::kEsterAcid);
    case DriverRow::kAteWord:
      if (!InStates({0, 3, 5}) || !Outermost()) return Error();
      return AteWord();
    case DriverRow::kElement:
      if (!InStates({0, 3}) || !Outermost()) return Error();
      return Element();
    case DriverRow::kAmine:
      if (!InStates({0, 1, 3})) return Error();
      return Amine();
    case DriverRow::kHydrideParent:
      if (!InStates({0, 1, 3})) return Error();
      lexer.NextToken();
      if (!Adopt(word)) return WordOutcome::kFail;
      return Of(p.ParseSuffixPart());
    case DriverRow::kCation:
      if (!InStates({0, 3, 5}) || !Outermost()) return Error();
      return Cation();
    case DriverRow::kOnium:
      return Onium();
    case DriverRow::kHydrideStem:
      return Of(p.ParseElementHydride(Multiplier(), 1));
    case DriverRow::kPositional:
      if (p.state != 1 || !Outermost()) return Error();
      return Positional();
    case DriverRow::kAcidStem:
      lexer.NextToken();
      return Of(p.ParseAcidSuffix(word, 0));
    case DriverRow::kBenz:
      return Benz();
    case DriverRow::kDiacidStem:
      return DiacidStem();
    case DriverRow::kMetal:
      return Metal();
    case DriverRow::kMetalIcOus:
      return MetalIcOus();
    case DriverRow::kSaltWord:
      return SaltWord();
    case DriverRow::kAnion:
      return Anion();
    case DriverRow::kHydrogen:
      return Hydrogen();
    case DriverRow::kChalcogenide:
      return Chalcogenide();
    case DriverRow::kPeroxide:
      return Peroxide();
    case DriverRow::kEther:
      return Ether();
    case DriverRow::kCloser:
      return Closer();
    default:
      return Error();
  }
}

}  // namespace

bool CompleteNamePart(NameParser& parser) {
  const TokenCode next = parser.lexer.PeekToken();
  if (next != Tok::END && next != Tok::BLANK && next != Tok::SEPARATOR) return parser.lexer.ShowPosition();
  parser.state = 5;
  return true;
}

bool CompleteOrOpenEsterScope(NameParser& parser) {
  if (!parser.lexer.ScanAhead(Tok::ESTER)) return CompleteNamePart(parser);
  parser.OpenScope(Tok::ESTER, true);
  return true;
}

WordOutcome ParseDriverWord(NameParser& parser, TokenCode token, DriverRow row) {
  return WordStep(parser, token).Run(row);
}

}  // namespace ZQIUPAC
