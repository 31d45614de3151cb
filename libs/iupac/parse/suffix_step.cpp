// The suffix step after a complete parent (a ring, an element hydride, a
// chain ending in "E"): optional locants and multiplier, one suffix word and
// the end of the name part. The step builds the characteristic groups and
// queues them as attachment records, changes the parent's atoms for the
// charge suffixes, or turns the whole parent into a pending substituent
// ("-YL", "-CARBONYL", "-CARBOXAMIDO").

#include <algorithm>
#include <iterator>
#include <memory>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/chain_word_steps.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "iupac/parse/suffix_groups.h"
#include "iupac/parse/token_classes.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// The neighbour of `atom` at position `index` in its neighbour order, or null.
ZQAtomBase* NeighbourAt(const ZQAtomBase* atom, unsigned index) {
  // Counts neighbours in the atom's own iteration order, so an index equal to or above the degree
  // runs off the end and gives null; for example, index 2 on an atom with two neighbours.
  unsigned i = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> nbr(atom->IterNbrs()); nbr; ++nbr, ++i) {
    if (i == index) return &*nbr;
  }
  return nullptr;
}

// Position of `target` among the neighbours of `atom`, or -1.
int NeighbourIndex(const ZQAtomBase* atom, const ZQAtomBase* target) {
  // Compares addresses, so only the very atom `target` matches, never another atom of the same
  // element, and the first position found is returned.
  int i = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> nbr(atom->IterNbrs()); nbr; ++nbr, ++i) {
    if (&*nbr == target) return i;
  }
  return -1;
}

// Two acid groups built by one builder are the same graph, so the link atom
// of the second copy sits where the first copy's does: one or two
// neighbour steps from its acid carbon. Returns that atom, or null when the
// first link atom is farther away or the copies differ.
ZQAtomBase* MatchingLinkAtom(const ZQAtomBase* carbon0, const ZQAtomBase* link0, const ZQAtomBase* carbon1) {
  // The result depends on carbon0 and carbon1 listing their neighbours in the same order, which
  // holds when one builder made both copies in the same way.
  if (carbon0 == nullptr || link0 == nullptr || carbon1 == nullptr) return nullptr;
  ZQAtomBase* found = nullptr;
  // Case one: the link atom is bonded to the acid carbon itself. The copy's link atom is then the
  // neighbour of carbon1 at that same index.
  const int direct = NeighbourIndex(carbon0, link0);
  if (direct >= 0) {
    found = NeighbourAt(carbon1, static_cast<unsigned>(direct));
  } else {
    // Case two: a neighbour of carbon0 at index i holds link0 at index `second`. The copy's middle
    // atom is carbon1's neighbour at index i, and its neighbour at index `second` is the answer.
    // The loop stops at the first such path.
    unsigned i = 0;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> nbr(carbon0->IterNbrs()); nbr && found == nullptr; ++nbr, ++i) {
      const int second = NeighbourIndex(&*nbr, link0);
      if (second < 0) continue;
      ZQAtomBase* middle = NeighbourAt(carbon1, i);
      // A middle atom of another element means the two copies are not laid out alike, so the whole
      // match gives up at once rather than trying a later neighbour.
      if (middle == nullptr || middle->GetAtomicNumber() != nbr->GetAtomicNumber()) return nullptr;
      found = NeighbourAt(middle, static_cast<unsigned>(second));
    }
  }
  // The atom found must also agree with link0 in element and degree. Finding link0 itself means
  // the path led back into the first copy, and that does not count as a match.
  if (found == nullptr || found->GetAtomicNumber() != link0->GetAtomicNumber() ||
      found->GetDegree() != link0->GetDegree() || found == link0) {
    return nullptr;
  }
  return found;
}

// Acid stems read with a class word ("SULFONIC ACID", "PHOSPHONIC ANION").
constexpr TokenCode kAcidStemWords[] = {
    Tok::ARSINIC, Tok::ARSINOSELENOUS, Tok::ARSINOTELLUROUS, Tok::ARSINOTHIOUS, Tok::ARSINOUS,
    Tok::ARSONAMIDIC, Tok::ARSONAMIDOUS, Tok::ARSONIC, Tok::ARSONOUS, Tok::AZINIC, Tok::AZINOSELENOUS,
    Tok::AZINOTELLUROUS, Tok::AZINOTHIOUS, Tok::AZINOUS, Tok::AZONIC, Tok::AZONOUS, Tok::BORINIC,
    Tok::BORINOSELENOIC, Tok::BORINOTELLUROIC, Tok::BORINOTHIOIC, Tok::BORONAMIDIC, Tok::BORONIC,
    Tok::CARBIMIDOPEROXOIC, Tok::CARBIMIDOSELENOIC, Tok::CARBIMIDOTELLUROIC, Tok::CARBIMIDOTHIOIC,
    Tok::CARBOHYDRAZONIC, Tok::CARBOHYDRAZONOPEROXOIC, Tok::CARBOHYDRAZONOSELENOIC,
    Tok::CARBOHYDRAZONOTELLUROIC, Tok::CARBOHYDRAZONOTHIOIC, Tok::CARBOHYDROXAMIC, Tok::CARBOHYDROXIMIC,
    Tok::CARBOPEROXOIC, Tok::CARBOXIMIDIC, Tok::CARBOXIMIDOPEROXOIC, Tok::CARBOXIMIDOSELENOIC,
    Tok::CARBOXIMIDOTELLUROIC, Tok::CARBOXIMIDOTHIOIC, Tok::PEROXYCARBOXYLIC, Tok::PHOSPHINIC,
    Tok::PHOSPHINOSELENOUS, Tok::PHOSPHINOTELLUROUS, Tok::PHOSPHINOTHIOUS, Tok::PHOSPHINOUS,
    Tok::PHOSPHONAMIDIC, Tok::PHOSPHONAMIDOUS, Tok::PHOSPHONIC, Tok::PHOSPHONOUS, Tok::SELENENIC,
    Tok::SELENINIC, Tok::SELENONIC, Tok::STIBINIC, Tok::STIBINOSELENOUS, Tok::STIBINOTELLUROUS,
    Tok::STIBINOTHIOUS, Tok::STIBINOUS, Tok::STIBONAMIDIC, Tok::STIBONAMIDOUS, Tok::STIBONIC, Tok::STIBONOUS,
    Tok::SULFENIC, Tok::SULFENOPEROXOIC, Tok::SULFINIC, Tok::SULFINIMIDIC, Tok::SULFINOHYDRAZONIC,
    Tok::SULFINOPEROXOIC, Tok::SULFONIC, Tok::SULFONIMIDIC, Tok::SULFONODIHYDRAZONIC, Tok::SULFONODIIMIDIC,
    Tok::SULFONOHYDRAZONIC, Tok::SULFONOPEROXOIC, Tok::TELLURENIC, Tok::TELLURINIC, Tok::TELLURONIC,
};

// Amido words: the parent becomes a substituent through the group's nitrogen.
constexpr TokenCode kAmidoWords[] = {
    Tok::CARBOHYDRAZIDO, Tok::CARBOHYDRAZONAMIDO, Tok::CARBOHYDROXIMAMIDO, Tok::CARBOXAMIDO,
    Tok::SULFENAMIDO, Tok::SULFENOHYDRAZIDO, Tok::SULFINAMIDO, Tok::SULFINOHYDRAZIDO, Tok::SULFINOTHIOAMIDO,
    Tok::SULFONAMIDO, Tok::SULFONODITHIOAMIDO, Tok::SULFONOHYDRAZIDO, Tok::SULFONOTHIOAMIDO,
};

// Acyl words: an acyl halide with a halide word after them, else the parent
// becomes a substituent through the group.
constexpr TokenCode kAcylWords[] = {
    Tok::CARBOHYDRAZONOYL, Tok::CARBOHYDROXIMOYL, Tok::CARBONIMIDOYL, Tok::CARBONOHYDRAZONOYL,
    Tok::CARBONOHYDROXIMOYL, Tok::CARBONOIMIDOYL, Tok::CARBONOSELENOYL, Tok::CARBONOTELLUROYL,
    Tok::CARBONOTHIOYL, Tok::CARBONYL, Tok::CARBOSELENOYL, Tok::CARBOTELLUROYL, Tok::CARBOTHIOYL,
    Tok::CARBOXIMIDOYL, Tok::SELENENYL, Tok::SELENINYL, Tok::SELENOCARBONYL, Tok::SELENONYL, Tok::SULFENOYL,
    Tok::SULFENYL, Tok::SULFINOYL, Tok::SULFINYL, Tok::SULFONOYL, Tok::SULFONYL, Tok::SULFURYL,
    Tok::TELLURENYL, Tok::TELLURINYL, Tok::TELLUROCARBONYL, Tok::TELLURONYL, Tok::THIOCARBONYL, Tok::THIONYL,
};

// Group words built once per multiplier and queued.
constexpr TokenCode kGroupWords[] = {
    Tok::ALDOXIME, Tok::AMINE_OXIDE, Tok::CARBALDOXIME, Tok::CARBOHYDRAZIDE, Tok::CARBOHYDRAZONAMIDE,
    Tok::CARBOHYDROXIMAMIDE, Tok::CARBONITRILE, Tok::CARBONITRILE_OXIDE, Tok::CARBOSELENALDEHYDE,
    Tok::CARBOSELENOALDEHYDE, Tok::CARBOSELENOAMIDE, Tok::CARBOSELENOATE, Tok::CARBOSELENOHYDRAZIDE,
    Tok::CARBOTELLURALDEHYDE, Tok::CARBOTELLUROALDEHYDE, Tok::CARBOTELLUROAMIDE, Tok::CARBOTELLUROATE,
    Tok::CARBOTELLUROHYDRAZIDE, Tok::CARBOTHIALDEHYDE, Tok::CARBOTHIOALDEHYDE, Tok::CARBOTHIOAMIDE,
    Tok::CARBOTHIOATE, Tok::CARBOTHIOHYDRAZIDE, Tok::CARBOXALDOXIME, Tok::CARBOXAMIDE, Tok::CARBOXAMIDINE,
    Tok::CARBOXANILIDE, Tok::CARBOXIMIDAMIDE, Tok::CARBOXIMIDOHYDRAZIDE, Tok::SELENOCARBOXAMIDE,
    Tok::SULFENAMIDE, Tok::SULFENOHYDRAZIDE, Tok::SULFINAMIDE, Tok::SULFINOHYDRAZIDE, Tok::SULFINOTHIOAMIDE,
    Tok::SULFONAMIDE, Tok::SULFONODITHIOAMIDE, Tok::SULFONOHYDRAZIDE, Tok::SULFONOTHIOAMIDE,
    Tok::TELLUROCARBOXAMIDE, Tok::THIOCARBOXAMIDE,
};

// The words that may stand inside "BIS(...)", "TRIS(...)" or a bracket.
constexpr TokenCode kBracketWords[] = {
    Tok::DIAZONIUM, Tok::DISELENOPEROXOL, Tok::DITELLUROPEROXOL, Tok::DITHIOPEROXOL, Tok::OLATE,
    Tok::PEROXOLATE, Tok::SELENOLATE, Tok::TELLUROLATE, Tok::THIOLATE,
};

// A linear search over one of the small word tables; the array size is deduced, so each table
// needs no separate length.
template <std::size_t N>
bool Among(const TokenCode (&words)[N], TokenCode token) {
  return std::find(std::begin(words), std::end(words), token) != std::end(words);
}

// These are the tokens that close a name part. Callers only peek at them; EndOfPart leaves them
// for the driver to read.
bool EndsNamePart(TokenCode token) {
  return token == Tok::END || token == Tok::SEPARATOR || token == Tok::BLANK;
}

// Returns 0 for any token that is not an opener, so Word uses this both to test for a bracket and
// to learn which closing token it must later expect.
TokenCode CloserOf(TokenCode opener) {
  switch (opener) {
    case Tok::OPEN_BRACE: return Tok::CLOSE_BRACE;
    case Tok::OPEN_BRACKET: return Tok::CLOSE_BRACKET;
    case Tok::OPEN_PARENTHESIS: return Tok::CLOSE_PARENTHESIS;
    default: return 0;
  }
}

// Accepts only a locant of the plain kind with no letter and no primes, such as 4. A locant
// carrying a letter or prime marks fails, so it cannot choose an atom here.
bool IsPlainNumberLocant(LocantCode code) {
  return LocantKindOf(code) == kLocantKindPlain && LocantLetterOf(code) == 0 && LocantPrimesOf(code) == 0;
}

// Whether every atom of the parent is alike: a ring of one element, nothing
// on it yet, every atom with the same hydrogens and charge and the ring's
// bonds all of one kind or alternating (benzene). A locant cannot choose an
// atom of such a parent, so a locant written before it ("4-BENZENESULFONYL
// BENZOIC ACID") places the whole substituent, not the group on the ring.
bool AllPositionsAlike(const ParseFragment* f) {
  // The parent needs at least three slots, every slot filled by one atom and no primed positions;
  // anything else counts as distinguishable.
  if (f == nullptr || f->SlotCount() < 3 || f->atomCount != f->SlotCount() || f->PrimedCount() != 0) return false;
  const std::uint32_t n = f->SlotCount();
  const ZQAtomBase* first = f->atoms[0];
  if (first == nullptr) return false;
  unsigned orders[2] = {0, 0};
  for (std::uint32_t i = 0; i < n; ++i) {
    const ZQAtomBase* atom = f->atoms[i];
    // Degree 2 means each atom has only its two ring neighbours, so nothing has been attached to
    // the ring yet.
    if (atom == nullptr || atom->GetDegree() != 2 || atom->GetAtomicNumber() != first->GetAtomicNumber() ||
        atom->GetImplicitHCount() != first->GetImplicitHCount() ||
        atom->GetFormalCharge() != first->GetFormalCharge() || atom->IsAromatic() != first->IsAromatic()) {
      return false;
    }
    // Slot i must be bonded to slot i+1, wrapping from the last slot to slot 0. The slots
    // therefore have to run round the ring in order.
    const ROVeza::ZQBondBase* bond = atom->FindBond(f->atoms[(i + 1) % n]);
    if (bond == nullptr) return false;
    // An aromatic bond is counted as 4 so that it can never equal a plain order of 1 to 3.
    const unsigned order = bond->IsAromatic() ? 4 : bond->GetOrder();
    // An even ring tracks two orders by the parity of i, so the Kekulé form of benzene passes:
    // even bonds are order 2 and odd bonds order 1. An odd ring cannot alternate all the way
    // round, so all of its bonds share orders[0].
    unsigned& expected = orders[n % 2 == 0 ? i % 2 : 0];
    // The first bond of each parity sets the order that every later bond of that parity must
    // repeat.
    if (expected == 0) expected = order;
    if (expected != order) return false;
  }
  return true;
}

// kFail ends the parse. kDone means the suffix part is finished or handed on to another scope.
// kAgain tells ParseSuffixWord to read another locant and multiplier head and then another word.
enum class Outcome { kFail, kDone, kAgain };

// A fresh step is made for each suffix part, so `closer` starts at 0 for every part.
class SuffixStep {
 public:
  explicit SuffixStep(NameParser& parser) : p(parser), lexer(parser.lexer) {}

  // One suffix word; kAgain when a further suffix part follows ("AMINE",
  // charge endings).
  Outcome Word();

 private:
  // Reports the lexer position before failing. Paths that return kFail directly do so after a
  // parser call that itself returned false.
  Outcome Fail() {
    lexer.ShowPosition();
    return Outcome::kFail;
  }
  static Outcome From(bool ok) { return ok ? Outcome::kDone : Outcome::kFail; }
  std::uint32_t Multiplier() const { return p.scope->multiplier; }
  // Whether the queued locants give one per unit. For example, "1,3-" with multiplier 2 covers,
  // but "1-" with multiplier 2 does not; the groups are then queued without taking locants.
  bool QueueCovers() const { return p.scope->locants.count >= p.scope->multiplier; }
  // Returns 0 on an empty queue. Callers that pass the result on guard it with QueueCovers or a
  // count check first.
  LocantCode LastQueued() const { return p.scope->locants.last != nullptr ? p.scope->locants.last->code : 0; }
  ParseFragment* F() { return p.fragment.get(); }

  bool Anchor(bool policyZero, ZQAtomBase*& atom);
  bool EndOfPart();
  bool AttachAcidGroups(TokenCode word);
  bool AttachChalcogenAcidGroups(TokenCode word);
  bool FinishAt(ZQAtomBase* atom);
  bool FinishThroughPending(ZQAtomBase* atom);
  unsigned Order();
  bool ReadBlank();
  bool ChargeChange(TokenCode word, ZQAtomBase* atom);
  TokenCode DirectOximeWord(TokenCode word);
  TokenCode WordAfterAcid(TokenCode stem);
  Outcome AcidCarbons(TokenCode stem, TokenCode classWord);

  Outcome AcidStem(TokenCode stem);
  Outcome ChainStem(TokenCode stem);
  Outcome Aldehyde(TokenCode word);
  Outcome DichalcogenAcid(TokenCode stem);
  Outcome Amido(TokenCode word);
  Outcome Acyl(TokenCode word);
  Outcome ChalcogenAcid(TokenCode stem);
  Outcome Carboxylic();
  Outcome ChalcogenGroups(TokenCode word);
  Outcome Charge(TokenCode word);
  Outcome ChargedSubstituent(TokenCode word);
  Outcome Ketone();
  Outcome Quinone();
  Outcome Yl();
  Outcome AnythingElse();

  NameParser& p;
  NameLexer& lexer;
  // Nonzero only after Word has read an opening bracket; EndOfPart then requires the matching
  // closing token before the end of the part.
  TokenCode closer = 0;
};

// The anchor atom of a group that needs one atom of the parent: the atom of
// the last queued locant, which must be a plain number and leaves the queue,
// else the first slot (or policy 0). A locant written before a parent whose
// atoms are all alike stays queued for the whole substituent. False only for
// a locant of another form.
bool SuffixStep::Anchor(bool policyZero, ZQAtomBase*& atom) {
  // Cleared first, so a caller always sees null when no atom could be chosen; for example, when
  // the fragment is missing or empty.
  atom = nullptr;
  // ReadSuffixPartHead recorded the count before this part's own locants. A larger count now means
  // a locant was written between the parent and the suffix.
  const bool writtenAfterParent = p.scope->locants.count > p.locantsBeforeSuffix;
  // A locant before an all-alike parent is skipped here; it stays in the queue for the substituent
  // as a whole, as the function comment describes.
  if (p.scope->locants.count > 0 && (writtenAfterParent || !AllPositionsAlike(F()))) {
    const LocantCode last = LastQueued();
    // ShowPosition's result is returned as this function's failure, which is the only false exit.
    if (!IsPlainNumberLocant(last)) return lexer.ShowPosition();
    atom = SelectAttachmentAtom(last, F(), 1, nullptr, 1);
    // The locant is used up by the anchor, so it must not also place the finished substituent.
    p.PopLastLocant();
    return true;
  }
  // With no locant to use, policyZero asks for the first atom with hydrogens; otherwise slot 0 is
  // taken as it stands.
  if (policyZero)
    atom = SelectAttachmentAtom(kPolicyFirstWithHydrogens, F(), 1, nullptr, 1);
  else if (F() != nullptr && !F()->atoms.empty())
    atom = F()->atoms[0];
  return true;
}

bool SuffixStep::EndOfPart() {
  // Queued attachments are applied to the fragment before the bracket and end checks, so a failure
  // in either check happens after the groups are already joined.
  if (!p.ApplyScope(*p.molecule, F(), nullptr, 1)) return false;
  if (closer != 0 && !lexer.ExpectToken(closer)) return false;
  // Only peeks at the token, so the end token itself is left for the driver to read.
  if (!EndsNamePart(lexer.PeekToken())) return lexer.ShowPosition();
  // Resets the multiplier so that a later part is not multiplied by this part's multiplier.
  p.scope->multiplier = 1;
  p.state = 5;
  return true;
}

// One acid group per unit. Several groups keep every link atom, so that
// "... dicarboxylic acid dimethyl ester" puts one ester group on each.
bool SuffixStep::AttachAcidGroups(TokenCode word) {
  // The old head of the pending list marks where the records added by this call end, since new
  // records are pushed in front of it.
  const AttachmentRecord* before = p.scope->pending;
  const std::uint32_t units = Multiplier();
  if (!p.AttachFragmentPerMultiplier(word, 1)) return false;
  ParseFragment* f = F();
  // Extra link atoms are sought only when more than one group was made and the fragment has
  // exactly one link atom so far.
  if (units < 2 || f == nullptr || f->linkAtom == nullptr || f->linkAtom2 != nullptr) return true;
  // The new records stand in front of the old ones, the last group first.
  std::vector<ZQAtomBase*> carbons;
  const AttachmentRecord* record = p.scope->pending;
  // Collects the acid carbon of each new record, stopping at the old head. Any mismatch in the
  // count below leaves the single link atom as it was.
  for (std::uint32_t i = 0; i < units && record != nullptr && record != before; ++i, record = record->next) {
    carbons.push_back(record->atom);
  }
  // If the builder queued something other than one record per unit, the carbons cannot be paired
  // with their groups, so nothing more is done.
  if (carbons.size() != units || record != before) return true;
  // After reversing, carbons[0] is the first group built. It is the carbon that f->linkAtom is
  // matched from.
  std::reverse(carbons.begin(), carbons.end());
  std::vector<ZQAtomBase*> links;
  for (std::uint32_t i = 1; i < units; ++i) {
    ZQAtomBase* link = MatchingLinkAtom(carbons[0], f->linkAtom, carbons[i]);
    // A single unmatched copy leaves linkAtom2 and moreLinkAtoms untouched, so no partial list is
    // ever stored.
    if (link == nullptr) return true;
    links.push_back(link);
  }
  // With three units, linkAtom2 gets the second group's link atom and moreLinkAtoms holds the
  // third group's.
  f->linkAtom2 = links[0];
  f->moreLinkAtoms.assign(links.begin() + 1, links.end());
  return true;
}

// A chalcogen acid group on a ring ("CARBOTHIOATE", "CARBOTHIOIC ACID")
// leaves open which chalcogen is double-bonded, as on a chain: each acid
// carbon gets the resonance mark, so that an ester group on the
// double-bonded chalcogen ("S-METHYL BENZENECARBOTHIOATE") moves the double
// bond onto the other one.
bool SuffixStep::AttachChalcogenAcidGroups(TokenCode word) {
  const AttachmentRecord* before = p.scope->pending;
  if (!p.AttachFragmentPerMultiplier(word, 1)) return false;
  for (const AttachmentRecord* r = p.scope->pending; r != nullptr && r != before; r = r->next) {
    // Only carbon record atoms are marked, so a record whose atom is another element is left as it
    // is.
    if (r->atom != nullptr && r->atom->GetAtomicNumber() == 6) r->atom->SetAromatic(true);
  }
  return true;
}

// IDEN gives a double and IDYN a triple bond to the anchor, and the token is consumed. With
// neither token nothing is read and the bond is single.
unsigned SuffixStep::Order() {
  const TokenCode next = lexer.PeekToken();
  if (next == Tok::IDEN || next == Tok::IDYN) {
    lexer.NextToken();
    return next == Tok::IDEN ? 2 : 3;
  }
  return 1;
}

bool SuffixStep::FinishAt(ZQAtomBase* atom) {
  const unsigned order = Order();
  // Order is read before anything is joined, so an IDEN or IDYN after the suffix also sets the
  // bond order for the pending records.
  if (!p.AttachRecords(*p.molecule, F(), p.scope->pending, atom, order)) return false;
  p.ClearPending();
  // The anchor itself is queued as the attachment point of the new substituent, and it takes a
  // locant only when any locants remain queued.
  p.AddAttachment(atom, p.scope->locants.count > 0, static_cast<std::int32_t>(order), kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

// Unlike FinishAt, pending records go onto the fragment as a whole, and the substituent always
// joins its parent through `atom` by a single bond.
bool SuffixStep::FinishThroughPending(ZQAtomBase* atom) {
  if (!p.AttachPending(*p.molecule, F())) return false;
  p.AddAttachment(atom, p.scope->locants.count > 0, 1, kPolicyFirstWithHydrogens);
  p.state = 3;
  return true;
}

bool SuffixStep::ReadBlank() { return lexer.ExpectToken(Tok::BLANK); }

// A blank and an oxime word right after the word replace it.
TokenCode SuffixStep::DirectOximeWord(TokenCode word) {
  // ReadOximeWordAfterBlank is given the multiplier and returns 0 when no oxime word follows; the
  // original word is then kept.
  const TokenCode oxime = ReadOximeWordAfterBlank(p, Multiplier());
  return oxime != 0 ? oxime : word;
}

// The hydrogen and charge change of a charge ending at one atom.
bool SuffixStep::ChargeChange(TokenCode word, ZQAtomBase* atom) {
  // The hydrogen count and charge are read before any change, so every case adjusts from the
  // atom's starting values.
  const unsigned h = atom->GetImplicitHCount();
  const int q = atom->GetFormalCharge();
  switch (word) {
    // Removes a hydrogen and lowers the charge. For example, an atom with 3 hydrogens and charge 0
    // ends with 2 hydrogens and charge -1. With no hydrogens, only the charge changes.
    case Tok::ID:
    case Tok::IDE:
    case Tok::IDYL:
      if (h > 0) atom->SetImplicitHCount(h - 1);
      atom->SetFormalCharge(q - 1);
      return true;
    // Adds a hydrogen and lowers the charge. For example, 3 hydrogens and charge 0 become 4
    // hydrogens and charge -1.
    case Tok::UID:
    case Tok::UIDE:
    case Tok::UIDYL:
      atom->SetFormalCharge(q - 1);
      return p.AddImplicitHydrogens(atom, 1);
    // Removes a hydrogen if there is one and raises the charge by one.
    case Tok::YLIUM:
    case Tok::YLIUMYL:
      if (h > 0) atom->SetImplicitHCount(h - 1);
      atom->SetFormalCharge(q + 1);
      return true;
    // Raises the charge and adds one hydrogen.
    case Tok::IUMYL:
      atom->SetFormalCharge(q + 1);
      return p.AddImplicitHydrogens(atom, 1);
    case Tok::IUM: {
      const unsigned element = atom->GetAtomicNumber();
      const unsigned degree = atom->GetDegree();
      atom->SetFormalCharge(q + 1);
      // Nitrogen or phosphorus with three neighbours and an aromatic bond takes the positive
      // charge without gaining a hydrogen.
      if ((element == 7 || element == 15) && degree == 3 && HasAromaticBond(atom)) return true;
      // Oxygen, sulfur, selenium or tellurium with three neighbours also gains no hydrogen. Every
      // other atom gets one more.
      if ((element == 8 || element == 16 || element == 34 || element == 52) && degree == 3) return true;
      return p.AddImplicitHydrogens(atom, 1);
    }
    default:
      // Any other word is not a charge ending, so the step reports the position and fails.
      return lexer.ShowPosition();
  }
}

Outcome SuffixStep::Word() {
  TokenCode word = lexer.PeekToken();
  // BIS or TRIS is accepted only when no multiplier has been read yet, and an opening bracket must
  // follow, which the next block consumes.
  if (word == Tok::BIS || word == Tok::TRIS) {
    if (Multiplier() != 1) return Fail();
    lexer.NextToken();
    p.scope->multiplier = word == Tok::BIS ? 2 : 3;
    if (CloserOf(lexer.PeekToken()) == 0) return Fail();
    word = lexer.PeekToken();
  }
  // A bracket, whether or not BIS or TRIS came before it, may hold only the words in
  // kBracketWords. The opener is consumed and its closer kept for EndOfPart.
  if (CloserOf(word) != 0) {
    lexer.NextToken();
    closer = CloserOf(word);
    word = lexer.PeekToken();
    if (!Among(kBracketWords, word)) return Fail();
  }

  // No suffix word at all: the part ends at once, applying whatever is queued.
  if (EndsNamePart(word)) return From(EndOfPart());
  switch (word) {
    case Tok::AMINIDE:
    case Tok::AMINIUM:
      p.ionic = true;
      [[fallthrough]];
    // The amine words return kAgain, because a further suffix part may follow them.
    case Tok::AMINE:
    case Tok::AMINYL:
      lexer.NextToken();
      return p.AttachFragmentPerMultiplier(word, 1) ? Outcome::kAgain : Outcome::kFail;
    // A chain stem here starts a chain attached to the parent, and that chain gets its own suffix.
    case Tok::METH:
    case Tok::ETH:
    case Tok::PROP:
    case Tok::BUT:
      return ChainStem(word);
    case Tok::CARBALDEHYDE:
    case Tok::CARBOXALDEHYDE:
      return Aldehyde(word);
    case Tok::CARBODISELENOIC:
    case Tok::CARBODITELLUROIC:
    case Tok::CARBODITHIOIC:
      return DichalcogenAcid(word);
    // Single charged groups: one per unit, and the part must then end.
    case Tok::CARBONITRILIUM:
    case Tok::CARBOXAMIDIUM:
      p.ionic = true;
      lexer.NextToken();
      return From(p.AttachFragmentPerMultiplier(word, 1) && EndOfPart());
    case Tok::CARBOSELENOIC:
    case Tok::CARBOTELLUROIC:
    case Tok::CARBOTHIOIC:
      return ChalcogenAcid(word);
    case Tok::CARBOXYLIC:
      return Carboxylic();
    // The charged chalcogen groups only set the ionic flag, then share the builder path of the
    // neutral words below.
    case Tok::DIAZONIUM:
    case Tok::OLATE:
    case Tok::PEROXOLATE:
    case Tok::SELENOLATE:
    case Tok::TELLUROLATE:
    case Tok::THIOLATE:
      p.ionic = true;
      [[fallthrough]];
    case Tok::DISELENOPEROXOL:
    case Tok::DITELLUROPEROXOL:
    case Tok::DITHIOPEROXOL:
    case Tok::OL:
    case Tok::PEROXOL:
    case Tok::SELENOL:
    case Tok::TELLUROL:
    case Tok::THIOL:
      return ChalcogenGroups(word);
    case Tok::ID:
    case Tok::IDE:
    case Tok::IUM:
    case Tok::UID:
    case Tok::UIDE:
    case Tok::YLIUM:
      return Charge(word);
    case Tok::IDYL:
    case Tok::IUMYL:
    case Tok::UIDYL:
    case Tok::YLIUMYL:
      return ChargedSubstituent(word);
    // These groups are queued with bond order 2, so they are double-bonded to the parent atom.
    case Tok::IMINIDE:
    case Tok::IMINIUM:
      p.ionic = true;
      [[fallthrough]];
    case Tok::IMINE:
    case Tok::IMINE_OXIDE:
    case Tok::IMINYL:
    case Tok::SELONE:
    case Tok::TELLONE:
    case Tok::THIONE:
      lexer.NextToken();
      return From(p.AttachFragmentPerMultiplier(word, 2) && EndOfPart());
    case Tok::ONE:
      return Ketone();
    case Tok::QUINONE:
      return Quinone();
    case Tok::YL:
      return Yl();
    default:
      break;
  }
  // The tables are tested only after the switch, so no word handled above ever reaches them.
  if (Among(kAcidStemWords, word)) return AcidStem(word);
  if (IsAteGroupWord(word)) {
    lexer.NextToken();
    return From(p.BuildAteGroups(word) && EndOfPart());
  }
  if (Among(kAmidoWords, word)) return Amido(word);
  if (Among(kAcylWords, word)) return Acyl(word);
  // These three words are also listed in kGroupWords. Testing them first gives their acid carbons
  // the resonance mark.
  if (word == Tok::CARBOTHIOATE || word == Tok::CARBOSELENOATE || word == Tok::CARBOTELLUROATE) {
    lexer.NextToken();
    return From(AttachChalcogenAcidGroups(word) && EndOfPart());
  }
  if (Among(kGroupWords, word)) {
    lexer.NextToken();
    return From(p.AttachFragmentPerMultiplier(word, 1) && EndOfPart());
  }
  // Leaves the word unread; AnythingElse either turns the parent into a substituent or fails.
  return AnythingElse();
}

// After "ACID": a blank and a class word that combines with the stem give
// the combined word (consumed); otherwise the stem, the cursor after "ACID".
TokenCode SuffixStep::WordAfterAcid(TokenCode stem) {
  // Consumes the token after "ACID". If no combined form is found, the cursor goes back to just
  // after "ACID", so a blank is not lost.
  const char* back = lexer.GetCursor();
  if (lexer.NextToken() == Tok::BLANK) {
    const TokenCode combined = ChalcogenAcidClassForm(stem, lexer.PeekToken());
    if (combined != 0) {
      lexer.NextToken();
      return combined;
    }
  }
  lexer.SetCursor(back);
  return stem;
}

// A class word that agrees with a "CARBO" chalcogen acid stem: one acid
// carbon per unit, queued.
Outcome SuffixStep::AcidCarbons(TokenCode stem, TokenCode classWord) {
  // The class word must agree with the stem; otherwise the step fails before anything is consumed.
  if (!AcidClassAgrees(stem, classWord)) return Fail();
  lexer.NextToken();
  const bool take = QueueCovers();
  const std::uint32_t units = Multiplier();
  // The budget is checked once for all units at three atoms each, so multiplier 2 asks for 6. The
  // 64-bit product cannot overflow. Each unit is then checked again before it is built.
  if (!p.CheckAtomBudget(std::uint64_t{units} * 3)) return Outcome::kFail;
  for (std::uint32_t i = 0; i < units; ++i) {
    if (!p.CheckAtomBudget(3)) return Outcome::kFail;
    // The carbon is built apart from the parent and queued. EndOfPart's ApplyScope later joins it
    // to the parent.
    ZQAtomBase* carbon = BuildChalcogenAcidCarbon(*p.molecule, stem, classWord);
    if (carbon == nullptr) return Fail();
    p.AddAttachment(carbon, take, 1, kPolicyFirstWithHydrogens);
  }
  return From(EndOfPart());
}

Outcome SuffixStep::AcidStem(TokenCode stem) {
  lexer.NextToken();
  if (!ReadBlank()) return Outcome::kFail;
  const TokenCode classWord = lexer.PeekToken();
  TokenCode word = stem;
  // These class words fold into one combined word; a stem with no such form fails here.
  if (classWord == Tok::ANION || classWord == Tok::AMIDE || classWord == Tok::HYDRAZIDE) {
    word = ChalcogenAcidClassForm(stem, classWord);
    if (word == 0) return Fail();
    lexer.NextToken();
  } else if (classWord == Tok::ACID) {
    lexer.NextToken();
    word = WordAfterAcid(stem);
  } else {
    return Fail();
  }
  if (!AttachAcidGroups(word)) return Outcome::kFail;
  // Only a plain "ACID" outside a bracket may be followed by an ester. The ester is read in its
  // own scope, so EndOfPart is not called.
  if (classWord == Tok::ACID && closer == 0 && lexer.ScanAhead(Tok::ESTER)) {
    // An ester scope is opened only from a scope with no parent, so ester scopes are never nested.
    if (p.scope->parent != nullptr) return Fail();
    if (!p.ApplyScope(*p.molecule, F(), nullptr, 1)) return Outcome::kFail;
    p.OpenScope(Tok::ESTER, true);
    return Outcome::kDone;
  }
  return From(EndOfPart());
}

Outcome SuffixStep::ChainStem(TokenCode stem) {
  // A chain stem forms a single substituent, so a multiplier greater than one fails.
  if (Multiplier() != 1) return Fail();
  ZQAtomBase* anchor = nullptr;
  if (!Anchor(false, anchor)) return Outcome::kFail;
  if (anchor == nullptr) return Fail();
  // A chain stem comes back to this step for its own suffix; the nesting is
  // bounded so that no name can exhaust the stack.
  if (p.suffixStemDepth >= NameParser::kSuffixStemDepthLimit) return Fail();
  lexer.NextToken();
  p.state = 3;
  // The depth is raised around the nested parse and lowered again whether or not it succeeds, so a
  // failed parse does not leave the counter raised.
  ++p.suffixStemDepth;
  const bool ok = p.ParseChainStemWord(ChainStemLength(stem), false, anchor);
  --p.suffixStemDepth;
  return From(ok);
}

Outcome SuffixStep::Aldehyde(TokenCode word) {
  lexer.NextToken();
  // An oxime word directly after the blank replaces the aldehyde word, so an oxime group is built
  // in its place.
  word = DirectOximeWord(word);
  const bool aldehyde = word == Tok::CARBALDEHYDE || word == Tok::CARBOXALDEHYDE;
  // With a single unit and still a plain aldehyde, an oxime word further on makes one oxime group,
  // and its own scope reads the rest of the name.
  const TokenCode ahead = Multiplier() == 1 && aldehyde ? OximeWordAhead(lexer) : 0;
  const bool take = QueueCovers();
  if (ahead != 0) {
    std::unique_ptr<ParseFragment> group = BuildAldehydeOrOximeGroup(*p.molecule, ahead);
    // With no covering locants, 0 is passed; otherwise the last queued locant goes to the group
    // for unit 0.
    TransferElementLocants(take ? LastQueued() : 0, *group, F(), 0);
    // The group's first atom, its carbon, is the atom queued for joining to the parent.
    p.AddAttachment(group->atoms[0], take, 1, kPolicyFirstWithHydrogens);
    if (!p.ApplyScope(*p.molecule, F(), nullptr, 1)) return Outcome::kFail;
    // The parent's scope is applied first, so the oxime scope begins with the parent already
    // holding its aldehyde group.
    p.OpenScope(ahead, true);
    return Outcome::kDone;
  }
  const std::uint32_t units = Multiplier();
  if (!p.CheckAtomBudget(std::uint64_t{units} * 3)) return Outcome::kFail;
  for (std::uint32_t i = 0; i < units; ++i) {
    if (!p.CheckAtomBudget(3)) return Outcome::kFail;
    std::unique_ptr<ParseFragment> group = BuildAldehydeOrOximeGroup(*p.molecule, word);
    // Each unit passes its own index i, so each group receives the element locant meant for that
    // unit.
    TransferElementLocants(take ? LastQueued() : 0, *group, F(), i);
    p.AddAttachment(group->atoms[0], take, 1, kPolicyFirstWithHydrogens);
  }
  return From(EndOfPart());
}

Outcome SuffixStep::DichalcogenAcid(TokenCode stem) {
  lexer.NextToken();
  if (!ReadBlank()) return Outcome::kFail;
  const TokenCode classWord = lexer.PeekToken();
  // The class word is not checked here; AcidCarbons fails when it does not agree with the stem.
  return AcidCarbons(stem, classWord);
}

Outcome SuffixStep::Amido(TokenCode word) {
  // An amido group turns the whole parent into one substituent, so only a single unit is allowed.
  if (Multiplier() != 1) return Fail();
  lexer.NextToken();
  ZQAtomBase* anchor = nullptr;
  if (!Anchor(false, anchor)) return Outcome::kFail;
  if (anchor == nullptr) return Fail();
  std::unique_ptr<ParseFragment> group = BuildParentFragment(*p.molecule, word);
  if (group == nullptr || group->atoms.empty() || group->atoms[0] == nullptr) return Fail();
  // The parent anchor is bonded to the group's first atom, its acid atom. The parent then hangs
  // from the group, and the group's nitrogen carries it onward.
  BondAtoms(*p.molecule, anchor, group->atoms[0], 1);
  // A group with two nitrogens attaches through the second one, and the parent fragment keeps
  // both.
  ZQAtomBase* attach = group->nitrogenAtom;
  if (group->nitrogenAtom2 != nullptr) {
    F()->nitrogenAtom2 = group->nitrogenAtom2;
    attach = group->nitrogenAtom2;
  }
  // The nitrogen is copied onto the parent fragment, so that a later charge ending with no locant
  // can find it through F()->nitrogenAtom.
  F()->nitrogenAtom = group->nitrogenAtom;
  if (attach == nullptr) return Fail();
  return From(FinishThroughPending(attach));
}

Outcome SuffixStep::Acyl(TokenCode word) {
  lexer.NextToken();
  // The cursor is saved right after the acyl word, so the look-ahead for a halide can be undone.
  const char* back = lexer.GetCursor();
  if (lexer.NextToken() == Tok::BLANK) {
    const TokenCode next = lexer.PeekToken();
    // A "DI" or "TRI" before the halide is skipped only when it matches the multiplier; for
    // example, multiplier 2 with "DICHLORIDE".
    if ((next == Tok::DI && Multiplier() == 2) || (next == Tok::TRI && Multiplier() == 3)) lexer.NextToken();
    const TokenCode halide = lexer.PeekToken();
    if (IsHalideWord(halide)) {
      lexer.NextToken();
      const bool take = QueueCovers();
      const std::uint32_t units = Multiplier();
      if (!p.CheckAtomBudget(units)) return Outcome::kFail;
      for (std::uint32_t i = 0; i < units; ++i) {
        if (!p.CheckAtomBudget(0)) return Outcome::kFail;
        std::unique_ptr<ParseFragment> group = BuildParentFragment(*p.molecule, word);
        if (group == nullptr || group->atoms.empty() || group->atoms[0] == nullptr) return Fail();
        TransferElementLocants(take ? LastQueued() : 0, *group, F(), i);
        // The halide atom comes from the prefix builder and is bonded to the acyl group's first
        // atom before that atom is queued.
        ZQAtomBase* x = BuildPrefixGroup(*p.molecule, halide);
        if (x == nullptr) return Fail();
        BondAtoms(*p.molecule, group->atoms[0], x, 1);
        p.AddAttachment(group->atoms[0], take, 1, kPolicyFirstWithHydrogens);
      }
      return From(EndOfPart());
    }
  }
  // No halide follows: the lexer goes back to just after the acyl word, and the parent becomes an
  // acyl substituent at one anchor atom.
  lexer.SetCursor(back);
  if (Multiplier() != 1) return Fail();
  ZQAtomBase* anchor = nullptr;
  if (!Anchor(false, anchor)) return Outcome::kFail;
  if (anchor == nullptr) return Fail();
  // BuildSuffixGroup puts the group on the anchor and returns the atom through which the new
  // substituent attaches.
  ZQAtomBase* attach = BuildSuffixGroup(*p.molecule, word, anchor, F());
  if (attach == nullptr) return Fail();
  return From(FinishThroughPending(attach));
}

Outcome SuffixStep::ChalcogenAcid(TokenCode stem) {
  lexer.NextToken();
  if (!ReadBlank()) return Outcome::kFail;
  const TokenCode classWord = lexer.PeekToken();
  // These class words fold into one combined word. Only ANION takes the resonance mark; the others
  // are queued plainly.
  if (classWord == Tok::ANION || classWord == Tok::AMIDE || classWord == Tok::ALDEHYDE ||
      classWord == Tok::HYDRAZIDE) {
    lexer.NextToken();
    const TokenCode word = ChalcogenAcidClassForm(stem, classWord);
    if (word != 0) {
      const bool attached = classWord == Tok::ANION ? AttachChalcogenAcidGroups(word)
                                                    : p.AttachFragmentPerMultiplier(word, 1);
      if (!attached) return Outcome::kFail;
    }
    return From(EndOfPart());
  }
  if (classWord == Tok::ACID) {
    lexer.NextToken();
    const TokenCode word = WordAfterAcid(stem);
    return From(AttachChalcogenAcidGroups(word) && EndOfPart());
  }
  // Any other word goes to AcidCarbons, which fails unless it agrees with the stem.
  return AcidCarbons(stem, classWord);
}

Outcome SuffixStep::Carboxylic() {
  lexer.NextToken();
  if (!ReadBlank()) return Outcome::kFail;
  TokenCode word = Tok::CARBOXYLIC;
  const TokenCode classWord = lexer.PeekToken();
  if (classWord == Tok::ACID) {
    lexer.NextToken();
    const char* back = lexer.GetCursor();
    TokenCode carbo = 0;
    // After "ACID", a blank and a word with a ring form replace CARBOXYLIC. Otherwise the cursor
    // goes back to just after "ACID".
    if (lexer.NextToken() == Tok::BLANK) carbo = RingCarboForm(lexer.PeekToken());
    if (carbo != 0) {
      lexer.NextToken();
      word = carbo;
    } else {
      lexer.SetCursor(back);
    }
  } else {
    // Without "ACID", the class word itself must have a ring form, or the step fails.
    word = RingCarboForm(classWord);
    if (word == 0) return Fail();
    lexer.NextToken();
  }
  if (!AttachAcidGroups(word)) return Outcome::kFail;
  // Only the plain CARBOXYLIC word can open an ester scope, and that scope reads the rest of the
  // name.
  if (word == Tok::CARBOXYLIC && lexer.ScanAhead(Tok::ESTER)) {
    if (!p.ApplyScope(*p.molecule, F(), nullptr, 1)) return Outcome::kFail;
    p.OpenScope(Tok::ESTER, true);
    return Outcome::kDone;
  }
  return From(EndOfPart());
}

Outcome SuffixStep::ChalcogenGroups(TokenCode word) {
  lexer.NextToken();
  const bool take = QueueCovers();
  const std::uint32_t units = Multiplier();
  // Two atoms per unit are budgeted for all units, and then again for each unit, as in
  // AcidCarbons.
  if (!p.CheckAtomBudget(std::uint64_t{units} * 2)) return Outcome::kFail;
  for (std::uint32_t i = 0; i < units; ++i) {
    if (!p.CheckAtomBudget(2)) return Outcome::kFail;
    // Each unit builds a free-standing group, which is queued for ApplyScope to join to the
    // parent.
    ZQAtomBase* group = BuildPrefixGroup(*p.molecule, word);
    if (group == nullptr) return Fail();
    p.AddAttachment(group, take, 1, kPolicyFirstWithHydrogens);
  }
  return From(EndOfPart());
}

Outcome SuffixStep::Charge(TokenCode word) {
  lexer.NextToken();
  const std::uint32_t units = Multiplier();
  // With one locant per unit, each locant picks an atom and is popped, so the last locant is used
  // first; "1,4-DIIUM" charges atom 4 and then atom 1.
  const bool byLocant = p.scope->locants.count >= units;
  for (std::uint32_t i = 0; i < units; ++i) {
    if (!p.CheckAtomBudget(0)) return Outcome::kFail;
    ZQAtomBase* atom = nullptr;
    if (!byLocant) {
      // With too few locants, the first unit charges the fragment's nitrogen and the second its
      // second nitrogen if it has one. Further units fall back to slot 0.
      atom = F() != nullptr ? F()->nitrogenAtom : nullptr;
      if (i == 1 && F() != nullptr && F()->nitrogenAtom2 != nullptr) atom = F()->nitrogenAtom2;
      if (atom == nullptr && F() != nullptr && !F()->atoms.empty()) atom = F()->atoms[0];
    } else {
      atom = SelectAttachmentAtom(LastQueued(), F(), 0, nullptr, 1);
      p.PopLastLocant();
    }
    if (atom == nullptr) return Fail();
    if (!ChargeChange(word, atom)) return Outcome::kFail;
  }
  // The multiplier is spent, and kAgain lets another suffix part follow the charge ending.
  p.scope->multiplier = 1;
  p.ionic = true;
  return Outcome::kAgain;
}

Outcome SuffixStep::ChargedSubstituent(TokenCode word) {
  if (Multiplier() != 1) return Fail();
  ZQAtomBase* anchor = nullptr;
  if (!Anchor(true, anchor)) return Outcome::kFail;
  if (anchor == nullptr) return Fail();
  lexer.NextToken();
  // On a parent with a nitrogen set, the charge goes to that nitrogen, while the substituent still
  // attaches at the anchor.
  ZQAtomBase* charged = F()->nitrogenAtom != nullptr ? F()->nitrogenAtom : anchor;
  if (!ChargeChange(word, charged)) return Outcome::kFail;
  // FinishAt reads an optional IDEN or IDYN, so the word may be followed by a double or triple
  // bond ending.
  return From(FinishAt(anchor));
}

Outcome SuffixStep::Ketone() {
  lexer.NextToken();
  // An oxime word directly after the blank replaces "ONE", so an oxime group is built in its
  // place.
  const TokenCode word = DirectOximeWord(Tok::ONE);
  const TokenCode ahead = Multiplier() == 1 && word == Tok::ONE ? OximeWordAhead(lexer) : 0;
  if (ahead != 0) {
    const bool take = QueueCovers();
    std::unique_ptr<ParseFragment> group = BuildParentFragment(*p.molecule, ahead);
    if (group == nullptr || group->atoms.empty() || group->atoms[0] == nullptr) return Fail();
    TransferElementLocants(take ? LastQueued() : 0, *group, F(), 0);
    // The oxime group's first atom is queued with order 2, so it is double-bonded to the parent
    // atom.
    p.AddAttachment(group->atoms[0], take, 2, kPolicyFirstWithHydrogens);
    if (!p.ApplyScope(*p.molecule, F(), nullptr, 1)) return Outcome::kFail;
    p.OpenScope(ahead, true);
    return Outcome::kDone;
  }
  // Plain ketones, or the oxime word that replaced them, are built one per unit and double-bonded
  // to the parent.
  return From(p.AttachFragmentPerMultiplier(word, 2) && EndOfPart());
}

Outcome SuffixStep::Quinone() {
  lexer.NextToken();
  const std::uint32_t units = Multiplier();
  // A quinone takes locants only with two per unit, one for each oxygen; for example, "1,4-" for a
  // single unit.
  const bool take = p.scope->locants.count >= 2 * std::uint64_t{units};
  if (!p.CheckAtomBudget(std::uint64_t{units} * 2)) return Outcome::kFail;
  for (std::uint32_t i = 0; i < units; ++i) {
    if (!p.CheckAtomBudget(2)) return Outcome::kFail;
    for (int k = 0; k < 2; ++k) {
      // Each oxygen is made with no hydrogens and queued with order 2, so each becomes a carbonyl
      // oxygen on the parent.
      ZQAtomBase* oxygen = p.molecule->NewAtom(8);
      oxygen->SetImplicitHCount(0);
      p.AddAttachment(oxygen, take, 2, kPolicyFirstWithHydrogens);
    }
  }
  return From(EndOfPart());
}

Outcome SuffixStep::Yl() {
  if (Multiplier() != 1) return Fail();
  ZQAtomBase* anchor = nullptr;
  // policyZero: without a locant, the parent attaches through its first atom with hydrogens.
  if (!Anchor(true, anchor)) return Outcome::kFail;
  if (anchor == nullptr) return Fail();
  lexer.NextToken();
  // FinishAt reads an optional IDEN or IDYN, so "YLIDENE" and "YLIDYNE" give double and triple
  // bonds.
  return From(FinishAt(anchor));
}

// Any other word: with a plain-number locant queued, the parent becomes a
// substituent at that atom and the word is read by the driver.
Outcome SuffixStep::AnythingElse() {
  // Needs exactly one unit and at least one queued locant; any other word with no locant fails
  // here.
  if (Multiplier() != 1 || p.scope->locants.count == 0) return Fail();
  const LocantCode last = LastQueued();
  if (!IsPlainNumberLocant(last)) return Fail();
  ZQAtomBase* atom = SelectAttachmentAtom(last, F(), 1, nullptr, 1);
  if (atom == nullptr) return Fail();
  // The locant is popped after the atom is chosen, so it places the substituent and is not reused.
  p.PopLastLocant();
  if (!p.ApplyScope(*p.molecule, F(), nullptr, 1)) return Outcome::kFail;
  // Queued with take false, because the locant that chose this atom is already used up. The driver
  // then reads the unconsumed word.
  p.AddAttachment(atom, false, 1, kPolicyFirstWithHydrogens);
  p.state = 3;
  return Outcome::kDone;
}

// Locants and a multiplier before a suffix word.
bool ReadSuffixPartHead(NameParser& p) {
  // Records the locant count before this part's own locants, which Anchor uses to tell apart
  // locants written before and after the parent.
  p.locantsBeforeSuffix = p.scope->locants.count;
  if (p.lexer.PeekToken() == Tok::HYPHEN) {
    p.lexer.NextToken();
    // Locants here must be written between hyphens, as in "-1,3-"; a missing closing hyphen fails.
    if (!p.ParseLocantList() || !p.lexer.ExpectToken(Tok::HYPHEN)) return false;
  }
  bool present = false;
  // `present` is not used after this call; only whether a multiplier, if one is there, was read
  // without error matters.
  return ReadOptionalMultiplier(p, present);
}

}  // namespace

bool NameParser::ParseSuffixPart() { return ReadSuffixPartHead(*this) && ParseSuffixWord(); }

// "AMINE"-type words and charge endings are followed by a further suffix
// part; the parts are read in a loop rather than by nesting calls, so a long
// run of them cannot exhaust the stack.
bool NameParser::ParseSuffixWord() {
  // Each pass makes a new SuffixStep, so its bracket closer never carries over into the next
  // suffix part.
  for (;;) {
    SuffixStep step(*this);
    switch (step.Word()) {
      case Outcome::kFail: return false;
      case Outcome::kDone: return true;
      case Outcome::kAgain:
        // kAgain: the next part's locants and multiplier are read before the loop reads its word.
        if (!ReadSuffixPartHead(*this)) return false;
        break;
    }
  }
}

}  // namespace ZQIUPAC
