// The driver's prefix words: multiplying words and numeral stems, chain
// stems and "CYCLO", hydro and dehydro operations, and every class of
// substituent prefix. Each prefix builds its group at once and leaves an
// attachment record in the innermost scope for the parent that follows.

#include <algorithm>
#include <iterator>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/hydride_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "iupac/parse/prefix_words.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// One row of the included prefix table: a token and the class that Run switches on. The table must
// stay in ascending code order, because PrefixClassOf searches it by bisection.
struct PrefixRow {
  TokenCode code;
  PrefixClass prefixClass;
};

// In code order, from data/prefix_words.tsv.
constexpr PrefixRow kPrefixRows[] = {
#include "iupac/parse/prefix_words.inc"
};

// These stems can follow a hydrazono, imido, chalcogen or peroxy word to form a prefixed acid.
// IsAcidStemToken scans this list linearly, so its order does not matter.
constexpr TokenCode kAcidStems[] = {
    Tok::ACET,       Tok::ACRYL,      Tok::ANGEL,      Tok::ASCLEP,      Tok::ATROP,       Tok::BENZ,
    Tok::BUTYR,      Tok::CAPROLE,    Tok::CARBAM,     Tok::CARBAZ,      Tok::CETOLE,      Tok::CHRYSANTHEM,
    Tok::CHRYSANTHEMUM, Tok::CINCHONIN, Tok::CINNAM,   Tok::CROTON,      Tok::CUM,         Tok::CUMIN,
    Tok::DURYL,      Tok::ELAID,      Tok::ERUC,       Tok::FORM,        Tok::FUSAR,       Tok::GADOLE,
    Tok::GONDO,      Tok::HEMELLIT,   Tok::HYDROCINNAM, Tok::HYGR,       Tok::ISOBUTYR,    Tok::ISOCROTON,
    Tok::ISONICOTIN, Tok::ISOVALER,   Tok::LAUR,       Tok::LAUROLE,     Tok::LINDER,      Tok::MESIT,
    Tok::MESITO,     Tok::MESITYLEN,  Tok::METHACRYL,  Tok::MYRIST,      Tok::MYRISTOLE,   Tok::NERVON,
    Tok::NICOTIN,    Tok::OBTUSIL,    Tok::OLE,        Tok::PALMIT,      Tok::PALMITOLE,   Tok::PETROSELIN,
    Tok::PHYSETER,   Tok::PICOLIN,    Tok::PIVAL,      Tok::PREHNITYL,   Tok::PROPIOL,     Tok::PROPION,
    Tok::PYRAZIN,    Tok::PYRAZINO,   Tok::QUINALD,    Tok::QUINALDIN,   Tok::SORB,        Tok::STEAR,
    Tok::TRIGONELL,  Tok::TSUZU,      Tok::VACCEN,     Tok::VALER,
};

}  // namespace

// lower_bound finds the first row not below the token, and only an exact match yields a class. A
// token missing from the table, or one placed out of order, answers kNone, which Run reports as an
// error.
PrefixClass PrefixClassOf(TokenCode token) {
  const PrefixRow* end = std::end(kPrefixRows);
  const PrefixRow* row = std::lower_bound(std::begin(kPrefixRows), end, token,
                                          [](const PrefixRow& r, TokenCode code) { return r.code < code; });
  return row != end && row->code == token ? row->prefixClass : PrefixClass::kNone;
}

// These two expose the table to the driver-row builder, which marks every listed code kPrefixWord.
// PrefixWordAt does no bounds check, so its index must be below PrefixWordCount().
std::size_t PrefixWordCount() { return std::size(kPrefixRows); }
TokenCode PrefixWordAt(std::size_t index) { return kPrefixRows[index].code; }

bool IsAcidStemToken(TokenCode token) {
  return std::find(std::begin(kAcidStems), std::end(kAcidStems), token) != std::end(kAcidStems);
}

namespace {

// Handles one prefix word for the parser. Run switches on the word's class, and each handler
// builds groups in the parser's molecule, adds attachment records to the current scope and moves
// the parser state. A step lives for a single ParsePrefixWord call and holds only the parser, its
// lexer and the word.
class PrefixStep {
 public:
  PrefixStep(NameParser& parser, TokenCode token) : p(parser), lexer(parser.lexer), word(token) {}

  bool Run();

 private:
  std::uint32_t Multiplier() const { return p.scope->multiplier; }
  // Queued locants go to the new records only when there is at least one per copy. With two
  // locants queued and multiplier 2 they are taken; with one locant queued and multiplier 2 they
  // are not.
  bool TakeLocant() const { return p.scope->multiplier <= p.scope->locants.count; }
  // True when any locant is queued; the single-copy paths use it as the take flag of the record
  // they add.
  bool QueueFlag() const { return p.scope->locants.count >= 1; }
  // Reports the current lexer position and passes on ShowPosition's result.
  bool Error() { return lexer.ShowPosition(); }
  // Drops the current fragment, so a later word starts without one, and sets state 3.
  void Finish() {
    p.fragment.reset();
    p.state = 3;
  }
  // The word must end a part. The following token is only peeked, so END, BLANK or SEPARATOR is
  // left for the driver to consume. Any other token is an error; success sets state 5.
  bool Complete() {
    const TokenCode next = lexer.PeekToken();
    if (next != Tok::END && next != Tok::BLANK && next != Tok::SEPARATOR) return Error();
    p.state = 5;
    return true;
  }
  // A following "IDEN" or "IDYN" is read: 2 or 3; otherwise 1.
  unsigned Order() {
    const TokenCode next = lexer.PeekToken();
    if (next == Tok::IDEN || next == Tok::IDYN) {
      lexer.NextToken();
      return next == Tok::IDEN ? 2 : 3;
    }
    return 1;
  }

  // The word's group becomes the current fragment on its own. The fragment
  // it replaces is an earlier prefix's group, already registered through its
  // attachment record: merging it in would let that group's link atom stand
  // for this one ("N-mesylanilino" attaching through the sulfur) and its
  // slots answer this group's locants ("4-phenyldiazenyl" bonding the phenyl
  // to its own C4).
  bool AdoptOwnGroup() {
    p.fragment.reset();
    return p.AdoptParentRing(word);
  }
  // Diazenyl has one place for a prefix, the nitrogen away from its link, so
  // a locant read before that prefix can only be the whole group's:
  // "4-phenyldiazenylaniline" is 4-(phenyldiazenyl)aniline, as a prefix
  // bonded straight to a nitrogen gives its locant back. The prefix takes
  // the group's first atom with hydrogens and its locant goes back to the
  // queue. Ring groups keep their locants for themselves.
  void ReturnSitesToQueue() {
    if (word != Tok::DIAZENYL && word != Tok::DIAZ_1_ENYL) return;
    for (AttachmentRecord* record = p.scope->pending; record != nullptr; record = record->next) {
      const std::uint32_t site = record->site;
      if (record->atom == nullptr || site <= kPolicyDoubleBondAtom) continue;
      record->site = kPolicyFirstWithHydrogens;
      p.PushLocant(site);
    }
  }
  bool Multiplying(unsigned count);
  bool Numeral();
  bool Cyclo();
  bool Hydro();
  bool Dehydro();
  bool Simple(std::int32_t kind, std::uint32_t site);
  bool PrefixCopies(std::int32_t kind, std::uint32_t site, bool take);
  bool FragmentCopies(std::int32_t kind, bool link);
  bool SimpleClass();
  bool RingBuilt(std::int32_t kind, bool link);
  bool Direct(std::int32_t kind);
  bool MultipliedFragments(std::int32_t kind, bool link);
  void BondPendingTo(ZQAtomBase* atom, bool keep_italic_n);
  bool Carbamoyl();
  bool Divalent();
  bool Amino();
  bool Methylene();
  bool RingStem();
  bool IsoNeo();
  bool Bridge();
  bool Linking(bool chalcogen);
  bool Sulfonyl();
  bool Phen();

  NameParser& p;
  NameLexer& lexer;
  TokenCode word;
};

// On entry the word has only been peeked. Most cases consume it before calling their handler,
// while Numeral, Hydro, Dehydro and SimpleClass read it themselves. The flag early marks states 0,
// 1 and 3.
bool PrefixStep::Run() {
  const std::int32_t state = p.state;
  const bool early = state == 0 || state == 1 || state == 3;
  switch (PrefixClassOf(word)) {
    case PrefixClass::kNone:
      return Error();
    case PrefixClass::kMultiplyDi:
      if (!early && state != 5) return Error();
      lexer.NextToken();
      return Multiplying(2);
    case PrefixClass::kMono:
      // After a completed part (state 5), a mono word counts one salt anion. In states 0 and 1 it
      // only sets the multiplier to 1 and the state to 2; in any other state it is an error.
      if (state == 5) {
        lexer.NextToken();
        return p.ParseSaltAnion(1, false);
      }
      if (state != 0 && state != 1) return Error();
      lexer.NextToken();
      p.scope->multiplier = 1;
      p.state = 2;
      return true;
    case PrefixClass::kHalf:
    case PrefixClass::kSesqui:
      if (state != 5) return Error();
      lexer.NextToken();
      // Half reads as a count of 1 and sesqui as 3. Both pass true as the second ParseSaltAnion
      // argument, which the mono and multiplying paths pass as false.
      return p.ParseSaltAnion(PrefixClassOf(word) == PrefixClass::kHalf ? 1 : 3, true);
    case PrefixClass::kNumeral:
      return Numeral();
    case PrefixClass::kChainStem:
      lexer.NextToken();
      return p.ParseChainStemWord(ChainStemLength(word), false, nullptr);
    case PrefixClass::kCyclo:
      lexer.NextToken();
      return Cyclo();
    case PrefixClass::kHydro:
      return Hydro();
    case PrefixClass::kDehydro:
      return Dehydro();
    case PrefixClass::kSimple:
      return SimpleClass();
    case PrefixClass::kRingLink:
      lexer.NextToken();
      return RingBuilt(1, true);
    case PrefixClass::kYlOrder: {
      lexer.NextToken();
      const unsigned order = Order();
      return RingBuilt(static_cast<std::int32_t>(order), false);
    }
    case PrefixClass::kYlidene:
      lexer.NextToken();
      return RingBuilt(2, false);
    case PrefixClass::kElementYl: {
      lexer.NextToken();
      const unsigned order = Order();
      return Direct(static_cast<std::int32_t>(order));
    }
    case PrefixClass::kOnio:
    case PrefixClass::kYlideneOnio:
    case PrefixClass::kNitrilio: {
      lexer.NextToken();
      const PrefixClass onio = PrefixClassOf(word);
      p.ionic = true;
      return Direct(onio == PrefixClass::kOnio ? 1 : onio == PrefixClass::kYlideneOnio ? 2 : 3);
    }
    case PrefixClass::kCarbamoyl:
      lexer.NextToken();
      return Carbamoyl();
    case PrefixClass::kDivalent:
      lexer.NextToken();
      return Divalent();
    case PrefixClass::kDoubleBonded:
    case PrefixClass::kTripleBonded:
      lexer.NextToken();
      if (!Simple(PrefixClassOf(word) == PrefixClass::kDoubleBonded ? 2 : 3, kPolicyFirstWithHydrogens))
        return false;
      Finish();
      return true;
    case PrefixClass::kAmino:
      lexer.NextToken();
      return Amino();
    case PrefixClass::kMethylene:
      lexer.NextToken();
      return Methylene();
    case PrefixClass::kRingStem:
      if (state > 3) return Error();
      lexer.NextToken();
      return RingStem();
    case PrefixClass::kIsoNeo:
      lexer.NextToken();
      return IsoNeo();
    case PrefixClass::kHydrazonoImido:
      lexer.NextToken();
      // Before an acid stem the word forms a prefixed acid. Otherwise IMIDO is rejected and the
      // other words build a group bonded with order 2.
      if (IsAcidStemToken(lexer.PeekToken())) {
        bool givenBack = false;
        return p.ParsePrefixedAcidStem(word, givenBack);
      }
      if (word == Tok::IMIDO) return Error();
      return RingBuilt(2, false);
    case PrefixClass::kBridge:
      lexer.NextToken();
      return Bridge();
    case PrefixClass::kLinking:
      lexer.NextToken();
      return Linking(false);
    case PrefixClass::kAcylLinking:
      // Only in state 0 may the word be tried as an acyl halide, and if ParseAcylHalide accepts it
      // the part must end there. In any other state, or when it is refused, the word is consumed
      // as a linking prefix.
      if (state == 0 && p.ParseAcylHalide(word)) return Complete();
      lexer.NextToken();
      return Linking(false);
    case PrefixClass::kSulfonyl:
      if (state == 0 && p.ParseAcylHalide(word)) return Complete();
      lexer.NextToken();
      return Sulfonyl();
    case PrefixClass::kChalcogen:
      lexer.NextToken();
      if (IsAcidStemToken(lexer.PeekToken())) {
        bool givenBack = false;
        return p.ParsePrefixedAcidStem(word, givenBack);
      }
      return Linking(true);
    case PrefixClass::kPeroxy:
      lexer.NextToken();
      if (IsAcidStemToken(lexer.PeekToken())) {
        bool givenBack = false;
        // When givenBack comes back set, the peroxy word is handled as a linking prefix instead.
        // Otherwise the prefixed acid stands as parsed.
        if (!p.ParsePrefixedAcidStem(word, givenBack)) return false;
        if (!givenBack) return true;
      }
      return Linking(false);
    case PrefixClass::kPhen:
      lexer.NextToken();
      return Phen();
  }
  // Reached only for a class value that the switch does not list.
  return Error();
}

// "DI" and a numeral of 3 read as a count of the following prefix.
bool PrefixStep::Multiplying(unsigned count) {
  // In state 5 the count goes to a salt anion, except before OXIDE, where it is kept as the
  // multiplier. In other states it becomes the scope multiplier with state 2.
  if (p.state == 5) {
    if (lexer.PeekToken() == Tok::OXIDE) {
      p.scope->multiplier = count;
    } else if (!p.ParseSaltAnion(count, false)) {
      return false;
    }
  } else {
    p.scope->multiplier = count;
    p.state = 2;
  }
  // A hydride stem right after takes the count itself: DI gives ParseElementHydride(1, 2).
  if (HydrideStemClass(lexer.PeekToken()) != 0) return p.ParseElementHydride(1, count);
  return true;
}

bool PrefixStep::Numeral() {
  const std::int32_t state = p.state;
  // ParseMultiplier reads the numeral itself. Counts below 3 are errors, and 3 behaves like DI.
  const std::uint32_t n = p.ParseMultiplier();
  if (n < 3) return Error();
  const bool early = state == 0 || state == 1 || state == 3;
  if (n == 3) {
    if (!early && state != 5) return Error();
    return Multiplying(3);
  }
  // A larger count followed by a standalone A is a multiplying word: in the early states it
  // becomes the multiplier, and in state 5 it counts a salt anion. Without the A, a count of 4 is
  // rejected and any other count names a chain of that length, so 6 gives ParseChainStemWord(6,
  // false, nullptr).
  if (lexer.PeekToken() == Tok::A && p.IsStandaloneA()) {
    if (early) {
      lexer.NextToken();
      // After the A, a KIS is consumed together with an optional hyphen and the count still
      // becomes the multiplier. A hydride stem there takes the count directly instead.
      if (lexer.PeekToken() == Tok::KIS) {
        lexer.NextToken();
        if (lexer.PeekToken() == Tok::HYPHEN) lexer.NextToken();
      } else if (HydrideStemClass(lexer.PeekToken()) != 0) {
        return p.ParseElementHydride(1, n);
      }
      p.scope->multiplier = n;
      p.state = 2;
      return true;
    }
    if (state == 5) {
      lexer.NextToken();
      return p.ParseSaltAnion(n, false);
    }
    return Error();
  }
  if (n == 4) return Error();
  return p.ParseChainStemWord(n, false, nullptr);
}

bool PrefixStep::Cyclo() {
  const TokenCode next = lexer.PeekToken();
  // PROP and BUT give rings of 3 and 4. Any other size must come from a multiplier stem of at
  // least 5, so a stem that reads as 3 or 4 here is an error.
  if (next == Tok::PROP || next == Tok::BUT) {
    lexer.NextToken();
    return p.ParseChainStemWord(next == Tok::PROP ? 3 : 4, true, nullptr);
  }
  if (!IsMultiplierStem(next)) return Error();
  const std::uint32_t n = p.ParseMultiplier();
  if (n < 5) return Error();
  return p.ParseChainStemWord(n, true, nullptr);
}

bool PrefixStep::Hydro() {
  lexer.NextToken();
  // Adds one hydro per copy, with all taking locants or none: multiplier 2 with two locants queued
  // calls AddHydro(true) twice. The multiplier is then reset and the fragment dropped. A following
  // hyphen is swallowed only for the word HYDRO itself.
  const std::uint32_t copies = Multiplier();
  const bool take = TakeLocant();
  for (std::uint32_t i = 0; i < copies; ++i) p.AddHydro(take);
  p.scope->multiplier = 1;
  Finish();
  if (word == Tok::HYDRO && lexer.PeekToken() == Tok::HYPHEN) lexer.NextToken();
  return true;
}

bool PrefixStep::Dehydro() {
  lexer.NextToken();
  std::uint32_t copies = Multiplier();
  bool take = TakeLocant();
  // With at least two queued locants per copy, each copy becomes two calls and all of them take
  // locants. Multiplier 1 with two locants queued gives two AddDehydro(true) calls, and multiplier
  // 2 with four gives four. A following hyphen is swallowed for every dehydro word.
  if (p.scope->locants.count >= 2 * copies) {
    copies *= 2;
    take = true;
  }
  for (std::uint32_t i = 0; i < copies; ++i) p.AddDehydro(take);
  p.scope->multiplier = 1;
  Finish();
  if (lexer.PeekToken() == Tok::HYPHEN) lexer.NextToken();
  return true;
}

// m copies of the word's group, each a record of kind `kind`.
bool PrefixStep::Simple(std::int32_t kind, std::uint32_t site) { return PrefixCopies(kind, site, TakeLocant()); }

bool PrefixStep::PrefixCopies(std::int32_t kind, std::uint32_t site, bool take) {
  const std::uint32_t copies = Multiplier();
  // The budget is checked once for all copies and again before each build. Each copy is a separate
  // group whose attachment atom goes into its own record. The current fragment is kept, and the
  // callers that must drop it call Finish afterwards.
  if (!p.CheckAtomBudget(copies)) return false;
  for (std::uint32_t i = 0; i < copies; ++i) {
    if (!p.CheckAtomBudget(0)) return false;
    ZQAtomBase* atom = BuildPrefixGroup(*p.molecule, word);
    if (atom == nullptr) return Error();
    p.AddAttachment(atom, take, kind, site);
  }
  p.scope->multiplier = 1;
  p.state = 3;
  return true;
}

bool PrefixStep::SimpleClass() {
  lexer.NextToken();
  const std::uint32_t copies = Multiplier();
  bool take = TakeLocant();
  // Before METH the prefix is part of a compound substituent. If any of the first copies queued
  // locants is a plain number, the locants are left for the compound.
  if (take && lexer.PeekToken() == Tok::METH) {
    // Plain-number locants then belong to the compound substituent.
    std::uint32_t seen = 0;
    for (LocantNode* node = p.scope->locants.first; node != nullptr && seen < copies; node = node->next, ++seen)
      if (LocantKindOf(node->code) == kLocantKindPlain) take = false;
  }
  // Two or more copies attach by the most-hydrogens policy, and one copy by the
  // first-with-hydrogens policy.
  return PrefixCopies(1, copies >= 2 ? kPolicyMostHydrogens : kPolicyFirstWithHydrogens, take);
}

// Returns the link atom when link is asked for and set, otherwise slot 0, which may itself be
// null. It is also null when the fragment has no slots; callers treat null as an error.
ZQAtomBase* AttachmentAtomOf(const ParseFragment& fragment, bool link) {
  if (link && fragment.linkAtom != nullptr) return fragment.linkAtom;
  return fragment.atoms.empty() ? nullptr : fragment.atoms[0];
}

bool PrefixStep::FragmentCopies(std::int32_t kind, bool link) {
  const std::uint32_t copies = Multiplier();
  const bool take = TakeLocant();
  if (!p.CheckAtomBudget(copies)) return false;
  for (std::uint32_t i = 0; i < copies; ++i) {
    if (!p.CheckAtomBudget(0)) return false;
    // Each copy is built as a whole parent fragment. Only its attachment atom is kept in a record,
    // and the fragment object is freed at the end of the iteration while its atoms stay in the
    // molecule. The current fragment and the state are not changed.
    std::unique_ptr<ParseFragment> built = BuildParentFragment(*p.molecule, word);
    ZQAtomBase* atom = built != nullptr ? AttachmentAtomOf(*built, link) : nullptr;
    if (atom == nullptr) return Error();
    p.AddAttachment(atom, take, kind, kPolicyFirstWithHydrogens);
  }
  p.scope->multiplier = 1;
  return true;
}

bool PrefixStep::MultipliedFragments(std::int32_t kind, bool link) {
  if (!FragmentCopies(kind, link)) return false;
  Finish();
  return true;
}

bool PrefixStep::RingBuilt(std::int32_t kind, bool link) {
  if (Multiplier() != 1) return MultipliedFragments(kind, link);
  // A single group becomes the current fragment and takes the pending records, the prefixes read
  // before it, at positions AttachRecords chooses, bonded with order kind. Its own record then
  // waits for the next word. Sites go back to the queue before AttachRecords, so diazenyl records
  // are placed by the hydrogen policy and not by their locants.
  if (!AdoptOwnGroup()) return false;
  ZQAtomBase* atom = AttachmentAtomOf(*p.fragment, link);
  if (atom == nullptr) return Error();
  ReturnSitesToQueue();
  if (!p.AttachRecords(*p.molecule, p.fragment.get(), p.scope->pending, atom, static_cast<std::uint32_t>(kind)))
    return false;
  p.ClearPending();
  p.AddAttachment(atom, QueueFlag(), kind, kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

// Every pending record bonded straight to the atom, newest first; a site
// that no bond used goes back to the locant queue.
void PrefixStep::BondPendingTo(ZQAtomBase* atom, bool keep_italic_n) {
  // The list is detached first and every node is freed here, so no pending records remain in the
  // scope. Policy sites are dropped because they are not locants, and keep_italic_n also drops the
  // site value 0x03000000. Every other site returns to the queue for the next word.
  AttachmentRecord* record = p.scope->pending;
  p.scope->pending = nullptr;
  while (record != nullptr) {
    AttachmentRecord* next = record->next;
    if (record->atom != nullptr) BondAtoms(*p.molecule, record->atom, atom, static_cast<unsigned>(record->kind));
    const std::uint32_t site = record->site;
    const bool policy = site == kPolicyFirstWithHydrogens || site == kPolicyLastWithHydrogens ||
                        site == kPolicyMostHydrogens || (keep_italic_n && site == 0x03000000u);
    if (!policy) p.PushLocant(site);
    delete record;
    record = next;
  }
}

bool PrefixStep::Direct(std::int32_t kind) {
  if (Multiplier() != 1) return MultipliedFragments(kind, false);
  // Works like RingBuilt, but the pending records bond straight to the group's first slot atom,
  // not at chosen positions, and the link atom is never used.
  if (!AdoptOwnGroup()) return false;
  ZQAtomBase* atom = AttachmentAtomOf(*p.fragment, false);
  if (atom == nullptr) return Error();
  BondPendingTo(atom, false);
  p.AddAttachment(atom, QueueFlag(), kind, kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

bool PrefixStep::Carbamoyl() {
  if (Multiplier() != 1) {
    if (!Simple(1, kPolicyFirstWithHydrogens)) return false;
    Finish();
    return true;
  }
  // Prefixes read before carbamoyl bond to its nitrogen, while the group attaches to what follows
  // through its first slot atom. With a multiplier the groups are built plainly and nothing is
  // bonded to them.
  if (!p.AdoptParentRing(word)) return false;
  ZQAtomBase* nitrogen = p.fragment->nitrogenAtom;
  ZQAtomBase* first = AttachmentAtomOf(*p.fragment, false);
  if (nitrogen == nullptr || first == nullptr) return Error();
  BondPendingTo(nitrogen, true);
  p.AddAttachment(first, QueueFlag(), 1, kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

bool PrefixStep::Divalent() {
  AttachmentRecord* pending = p.scope->pending;
  // In state 3, a lone pending record of kind 1 is extended and not joined. The group is built
  // onto that record's atom, and the record then holds the new atom with kind 2. Any other case
  // makes the word a plain prefix of kind 2.
  if (p.state == 3 && pending != nullptr && pending->next == nullptr) {
    if (pending->kind != 1) return Error();
    ZQAtomBase* atom = BuildSuffixGroup(*p.molecule, word, pending->atom, nullptr);
    if (atom == nullptr) return Error();
    pending->atom = atom;
    pending->kind = 2;
    return true;
  }
  return Simple(2, kPolicyFirstWithHydrogens);
}

bool PrefixStep::Amino() {
  if (Multiplier() != 1) {
    if (!Simple(1, kPolicyFirstWithHydrogens)) return false;
    Finish();
    return true;
  }
  ZQAtomBase* nitrogen = nullptr;
  // With no current fragment, the amino group becomes the fragment. With one, a new nitrogen with
  // three implicit hydrogens is added and set as the fragment's preferred and nitrogen atom. When
  // the newest pending record has kind 2, that nitrogen is also entered under locant code 8. In
  // both cases the pending records bond to the nitrogen, and a kind-1 record for it follows.
  if (p.fragment == nullptr) {
    if (!p.AdoptParentRing(word)) return false;
    nitrogen = p.fragment->nitrogenAtom;
    if (nitrogen == nullptr) return Error();
  } else {
    nitrogen = p.molecule->NewAtom(7);
    nitrogen->SetIntType(0x03000000);
    nitrogen->SetImplicitHCount(3);
    p.fragment->preferredAtom = nitrogen;
    p.fragment->nitrogenAtom = nitrogen;
    if (p.scope->pending != nullptr && p.scope->pending->kind == 2) p.fragment->SetLocant(8, nitrogen);
  }
  BondPendingTo(nitrogen, false);
  p.AddAttachment(nitrogen, QueueFlag(), 1, kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

bool PrefixStep::Methylene() {
  if (Multiplier() != 1) return MultipliedFragments(2, false);
  AttachmentRecord* pending = p.scope->pending;
  // A lone pending record with an atom gets a carbon inserted: its atom bonds to the new carbon
  // with the record's kind, and the record then holds the carbon with kind 2. Any other pending
  // shape builds the word as a ring group of order 2.
  if (pending == nullptr || pending->next != nullptr || pending->atom == nullptr) return RingBuilt(2, false);
  ZQAtomBase* carbon = nullptr;
  if (p.fragment == nullptr) {
    if (!p.AdoptParentRing(word)) return false;
    carbon = AttachmentAtomOf(*p.fragment, false);
    if (carbon == nullptr) return Error();
  } else {
    carbon = p.molecule->NewAtom(6);
    carbon->SetImplicitHCount(4);
    p.fragment->preferredAtom = carbon;
  }
  BondAtoms(*p.molecule, pending->atom, carbon, static_cast<unsigned>(pending->kind));
  pending->atom = carbon;
  pending->kind = 2;
  p.state = 3;
  return true;
}

bool PrefixStep::RingStem() {
  static constexpr TokenCode kFirstAtOne[] = {Tok::ISOBENZOFUR, Tok::L2_BENZOFUR, Tok::L2_BENZOTHIEN, Tok::ANTHR,
                                              Tok::ISOQUINOL,   Tok::PHENANTHR,   Tok::PIPERID};
  // Stems in kFirstAtOne attach at locant 1 by default, and all others at 2. An inner locant
  // between hyphens before YL is queued first.
  LocantCode locant =
      PlainLocant(std::find(std::begin(kFirstAtOne), std::end(kFirstAtOne), word) != std::end(kFirstAtOne) ? 1 : 2);
  if (lexer.PeekToken() == Tok::HYPHEN) {
    lexer.NextToken();
    const LocantCode inside = ParseLocant(lexer, false);
    if (inside == 0) return Error();
    p.PushLocant(inside);
    if (!lexer.ExpectToken(Tok::HYPHEN)) return false;
  }
  if (!lexer.ExpectToken(Tok::YL)) return false;
  // If the newest queued locant is a plain nonzero number with no letter or primes, or an alpha or
  // beta locant after PYRID, it is popped and used as the attachment locant. With 3 queued, PYRID
  // then YL attaches at locant 3, and the popped locant no longer counts toward TakeLocant.
  if (p.scope->locants.last != nullptr) {
    const LocantCode last = p.scope->locants.last->code;
    const unsigned kind = LocantKindOf(last);
    const bool plain = kind == kLocantKindPlain && LocantLetterOf(last) == 0 && LocantPrimesOf(last) == 0 &&
                       LocantNumberOf(last) != 0;
    if (plain || (word == Tok::PYRID && (kind == kLocantKindAlpha || kind == kLocantKindBeta))) {
      locant = last;
      p.PopLastLocant();
    }
  }
  const unsigned order = Order();
  const std::uint32_t copies = Multiplier();
  // Every copy uses the same attachment locant. Each ring is built and its atom selected
  // separately, and the records take locants only when enough remain queued.
  if (copies != 1) {
    const bool take = TakeLocant();
    if (!p.CheckAtomBudget(copies)) return false;
    for (std::uint32_t i = 0; i < copies; ++i) {
      if (!p.CheckAtomBudget(0)) return false;
      std::unique_ptr<ParseFragment> ring = BuildNamedRingSystem(*p.molecule, word, 0);
      ZQAtomBase* atom = ring != nullptr ? SelectAttachmentAtom(locant, ring.get(), 1, nullptr, 1) : nullptr;
      if (atom == nullptr) return Error();
      p.AddAttachment(atom, take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
    }
    p.scope->multiplier = 1;
    Finish();
    return true;
  }
  if (!p.AdoptFragment(BuildNamedRingSystem(*p.molecule, word, 0))) return false;
  ZQAtomBase* atom = SelectAttachmentAtom(locant, p.fragment.get(), 1, nullptr, 1);
  if (atom == nullptr) return Error();
  if (!p.AttachRecords(*p.molecule, p.fragment.get(), p.scope->pending, atom, order)) return false;
  p.ClearPending();
  p.AddAttachment(atom, TakeLocant(), static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

// Adds a new oxygen with one implicit hydrogen, single-bonded to on. The oxy and oxalyl forms in
// IsoNeo and Phen attach through this oxygen or through an oxalyl group built on it.
ZQAtomBase* NewHydroxy(ROVeza::ZQMolBase& mol, ZQAtomBase* on) {
  ZQAtomBase* oxygen = mol.NewAtom(8);
  oxygen->SetImplicitHCount(1);
  BondAtoms(mol, on, oxygen, 1);
  return oxygen;
}

bool PrefixStep::IsoNeo() {
  const TokenCode next = lexer.PeekToken();
  // Followed by AN, the word names a whole parent, allowed only in state 0 or 3 with no parent in
  // the scope. E ends it, OL adds a hydroxy group and OLATE an oxido group on its first atom, and
  // the scope is applied before the part must end. Otherwise the word is a substituent ending in
  // OXY, OXALYL or YL.
  if (next == Tok::AN) {
    if ((p.state != 0 && p.state != 3) || p.scope->parent != nullptr) return Error();
    lexer.NextToken();
    if (!p.AdoptParentRing(word)) return false;
    ZQAtomBase* first = AttachmentAtomOf(*p.fragment, false);
    if (first == nullptr) return Error();
    const TokenCode ending = lexer.PeekToken();
    if (ending == Tok::E) {
      lexer.NextToken();
    } else if (ending == Tok::OL || ending == Tok::OLATE) {
      lexer.NextToken();
      ZQAtomBase* group = BuildPrefixGroup(*p.molecule, ending == Tok::OL ? Tok::HYDROXY : Tok::OXIDO);
      if (group == nullptr) return Error();
      BondAtoms(*p.molecule, group, first, 1);
    } else {
      return Error();
    }
    if (!p.ApplyScope(*p.molecule, p.fragment.get(), nullptr, 1)) return false;
    return Complete();
  }
  if (next != Tok::OXY && next != Tok::OXALYL && next != Tok::YL) return Error();
  lexer.NextToken();
  unsigned order = 1;
  if (next == Tok::YL) {
    // ISOPROP followed by IDYN is rejected. Other YL words may read IDEN or IDYN for orders 2 and
    // 3.
    if (word == Tok::ISOPROP && lexer.PeekToken() == Tok::IDYN) return Error();
    order = Order();
  }
  const std::uint32_t copies = Multiplier();
  const bool take = TakeLocant();
  // YL attaches through the first slot atom, OXY through a new hydroxy oxygen on it, and OXALYL
  // through an oxalyl group built on that oxygen.
  auto attachmentOf = [&](ParseFragment& built) -> ZQAtomBase* {
    ZQAtomBase* first = AttachmentAtomOf(built, false);
    if (first == nullptr || next == Tok::YL) return first;
    ZQAtomBase* oxygen = NewHydroxy(*p.molecule, first);
    return next == Tok::OXY ? oxygen : BuildSuffixGroup(*p.molecule, Tok::OXALYL, oxygen, nullptr);
  };
  if (copies != 1) {
    if (!p.CheckAtomBudget(copies)) return false;
    for (std::uint32_t i = 0; i < copies; ++i) {
      if (!p.CheckAtomBudget(0)) return false;
      std::unique_ptr<ParseFragment> built = BuildParentFragment(*p.molecule, word);
      ZQAtomBase* atom = built != nullptr ? attachmentOf(*built) : nullptr;
      if (atom == nullptr) return Error();
      p.AddAttachment(atom, take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
    }
    p.scope->multiplier = 1;
    Finish();
    return true;
  }
  if (!p.AdoptParentRing(word)) return false;
  ZQAtomBase* atom = attachmentOf(*p.fragment);
  if (atom == nullptr) return Error();
  p.AddAttachment(atom, take, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

bool PrefixStep::Bridge() {
  const std::uint32_t copies = Multiplier();
  // Each copy needs two queued locants and two atoms of budget, and both ends of the bridge get a
  // kind-1 record that takes a locant. Multiplier 2 with only three locants queued is an error.
  if (p.scope->locants.count < 2 * copies) return Error();
  if (!p.CheckAtomBudget(2ull * copies)) return false;
  for (std::uint32_t i = 0; i < copies; ++i) {
    ZQAtomBase* first = nullptr;
    ZQAtomBase* second = nullptr;
    BuildHydrideFragment(*p.molecule, word, &first, &second);
    if (first == nullptr || second == nullptr) return Error();
    p.AddAttachment(first, true, 1, kPolicyFirstWithHydrogens);
    p.AddAttachment(second, true, 1, kPolicyFirstWithHydrogens);
  }
  p.scope->multiplier = 1;
  Finish();
  return true;
}

// The word joins the waiting substituent to what follows: its group is
// built on the substituent and the record attaches through the group.
bool PrefixStep::Linking(bool chalcogen) {
  if (p.state != 3) return Error();
  ParseScope& scope = *p.scope;
  // For a chalcogen word, kind-5 records become kind 1 before the checks, so they pass the kind-1
  // test below.
  if (chalcogen) {
    for (AttachmentRecord* record = scope.pending; record != nullptr; record = record->next)
      if (record->kind == 5) record->kind = 1;
  }
  // With nothing pending, a single committed record of kind 1 is moved back to pending, and the
  // scope mark is cleared if it pointed at that record. Any other committed shape is an error.
  if (scope.pending == nullptr) {
    AttachmentRecord* only = scope.committed;
    if (only == nullptr || only->next != nullptr) return Error();
    if (chalcogen && only->kind == 5) only->kind = 1;
    if (only->kind != 1) return Error();
    scope.committed = nullptr;
    if (scope.mark == only) scope.mark = nullptr;
    scope.pending = only;
  }
  // All records are checked before any group is built, so a wrong kind fails without building
  // anything.
  for (AttachmentRecord* record = scope.pending; record != nullptr; record = record->next)
    if (record->kind != 1) return Error();
  for (AttachmentRecord* record = scope.pending; record != nullptr; record = record->next) {
    // Chalcogen groups are built without the current fragment; other linking words receive it.
    ZQAtomBase* atom = BuildSuffixGroup(*p.molecule, word, record->atom, chalcogen ? nullptr : p.fragment.get());
    if (atom == nullptr) return Error();
    record->atom = atom;
  }
  return true;
}

bool PrefixStep::Sulfonyl() {
  AttachmentRecord* pending = p.scope->pending;
  // In state 3, a lone pending record of kind 1 gets the group built onto its atom and keeps kind
  // 1. Otherwise a whole fragment is built per copy with kind 2 and state 3. The current fragment
  // is kept, unlike in MultipliedFragments.
  if (p.state == 3 && pending != nullptr && pending->next == nullptr) {
    if (pending->kind != 1) return Error();
    ZQAtomBase* atom = BuildSuffixGroup(*p.molecule, word, pending->atom, p.fragment.get());
    if (atom == nullptr) return Error();
    pending->atom = atom;
    return true;
  }
  if (!FragmentCopies(2, false)) return false;
  p.state = 3;
  return true;
}

bool PrefixStep::Phen() {
  const TokenCode next = lexer.PeekToken();
  // Before OL or OLATE the word goes to ParsePhenolParent with that ending still unread. Otherwise
  // one benzene ring is built per copy: YL attaches through ring atom 0, and OXY and OXALYL
  // through groups added on it.
  if (next == Tok::OL || next == Tok::OLATE) return p.ParsePhenolParent();
  if (next != Tok::OXY && next != Tok::OXALYL && next != Tok::YL) return Error();
  lexer.NextToken();
  const std::uint32_t copies = Multiplier();
  const bool take = TakeLocant();
  auto attachmentOf = [&](ZQAtomBase* first) -> ZQAtomBase* {
    if (next == Tok::YL) return first;
    ZQAtomBase* oxygen = NewHydroxy(*p.molecule, first);
    return next == Tok::OXY ? oxygen : BuildSuffixGroup(*p.molecule, Tok::OXALYL, oxygen, nullptr);
  };
  if (copies >= 2) {
    // A budget of seven atoms per copy is checked once, before the loop.
    if (!p.CheckAtomBudget(7ull * copies)) return false;
    for (std::uint32_t i = 0; i < copies; ++i) {
      std::unique_ptr<ParseFragment> ring = BuildBenzeneRing(*p.molecule, 0);
      ZQAtomBase* atom = ring != nullptr ? attachmentOf(ring->atoms[0]) : nullptr;
      if (atom == nullptr) return Error();
      p.AddAttachment(atom, take, 1, kPolicyFirstWithHydrogens);
    }
    p.scope->multiplier = 1;
    Finish();
    return true;
  }
  if (!p.AdoptFragment(BuildBenzeneRing(*p.molecule, 0))) return false;
  ZQAtomBase* first = p.fragment->atoms[0];
  // For YL, AttachRecords places the pending records on the ring. For the oxygen forms,
  // AttachPending places them on the ring fragment, and the new record carries the oxygen-side
  // atom.
  if (next == Tok::YL) {
    if (!p.AttachRecords(*p.molecule, p.fragment.get(), p.scope->pending, first, 1)) return false;
    p.ClearPending();
    p.AddAttachment(first, take, 1, kPolicyFirstWithHydrogens);
  } else {
    ZQAtomBase* atom = attachmentOf(first);
    if (atom == nullptr) return Error();
    if (!p.AttachPending(*p.molecule, p.fragment.get())) return false;
    p.AddAttachment(atom, QueueFlag(), 1, kPolicyFirstWithHydrogens);
  }
  p.state = 3;
  return true;
}

}  // namespace

// Each prefix word gets a fresh step, and the handler's result is returned as is.
bool NameParser::ParsePrefixWord(TokenCode token) { return PrefixStep(*this, token).Run(); }

}  // namespace ZQIUPAC
