// The deferred attachments of a scope: records of substituents, hydrogen
// changes and charge fixes waiting for their parent, their lists (newest
// first), the locant queue, and the passes that apply a list to a fragment.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/fragment_copy.h"
#include "iupac/parse/name_parser.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

// The next pointer is read before each delete, so the walk never touches a freed node; a null list
// does nothing.
void FreeList(AttachmentRecord* record) {
  while (record != nullptr) {
    AttachmentRecord* next = record->next;
    delete record;
    record = next;
  }
}

// The stage in which a bond record is placed: locants and policies 4-8
// first, then the first or last atom with hydrogens, then the atom with most
// hydrogens; policy 3 is placed last, by the per-hydrogen pass.
int StageOf(std::uint32_t site) {
  // Locant codes and any policy not named here fall to stage 0. Stage 3 is never visited by the
  // staged bond loop in AttachRecords, which runs stages 0 to 2; it is handled only by that
  // method's final pass.
  switch (site) {
    case kPolicyFirstWithHydrogens:
    case kPolicyLastWithHydrogens: return 1;
    case kPolicyMostHydrogens: return 2;
    case kPolicyEveryHydrogen: return 3;
    default: return 0;
  }
}

// Decides whether a hydrogen record (kind 5) really adds a hydrogen. The free-valence policy
// always adds one, and elements other than C and N always take one. Carbon takes one only below
// valence 4, and nitrogen only below 3 when neutral or below 4 at +1; so a carbon at valence 4
// gets nothing.
bool TakesHydrogen(const ZQAtomBase* atom, std::uint32_t site) {
  if (site == kPolicyFreeValence) return true;
  const unsigned element = atom->GetAtomicNumber();
  const unsigned valence = atom->GetValence();
  const int charge = atom->GetFormalCharge();
  if (element == 6) return valence < 4;
  if (element == 7) return (charge == 0 && valence < 3) || (charge == 1 && valence < 4);
  return true;
}

}  // namespace

// The current fragment is released into the new scope, which leaves the parser's fragment empty,
// and the new scope becomes current with its parent as the old one. Committing first moves the old
// scope's pending records to its committed list before the switch.
ParseScope* NameParser::OpenScope(std::int32_t closer, bool commit) {
  if (commit) CommitPending();
  auto* opened = new ParseScope;
  opened->closer = closer;
  opened->parent = scope;
  opened->outerFragment = fragment.release();
  scope = opened;
  state = 0;
  return opened;
}

// The whole pending list is spliced in front of the committed one with its order kept, so
// committed stays newest first. Finding the pending tail costs a walk over the pending records.
void NameParser::CommitPending() {
  if (scope->pending == nullptr) return;
  AttachmentRecord* last = scope->pending;
  while (last->next != nullptr) last = last->next;
  last->next = scope->committed;
  scope->committed = scope->pending;
  scope->pending = nullptr;
}

// The mark is nulled when it points into the list being freed, so it never dangles.
void NameParser::ClearCommitted() {
  for (AttachmentRecord* record = scope->committed; record != nullptr; record = record->next)
    if (record == scope->mark) scope->mark = nullptr;
  FreeList(scope->committed);
  scope->committed = nullptr;
}

void NameParser::ClearPending() {
  FreeList(scope->pending);
  scope->pending = nullptr;
}

// Locants are appended at the tail; first, last and count are kept together.
void NameParser::PushLocant(LocantCode code) {
  auto* node = new LocantNode{nullptr, code};
  LocantQueue& queue = scope->locants;
  if (queue.last == nullptr)
    queue.first = node;
  else
    queue.last->next = node;
  queue.last = node;
  ++queue.count;
}

// An empty queue is left as it is, and last is reset when the final node goes so both ends agree.
void NameParser::PopFirstLocant() {
  LocantQueue& queue = scope->locants;
  LocantNode* node = queue.first;
  if (node == nullptr) return;
  queue.first = node->next;
  if (queue.first == nullptr) queue.last = nullptr;
  --queue.count;
  delete node;
}

// The list is singly linked, so removing the tail means walking to the node before it. A single
// node resets the whole queue to its default value.
void NameParser::PopLastLocant() {
  LocantQueue& queue = scope->locants;
  if (queue.first == nullptr) return;
  if (queue.first == queue.last) {
    delete queue.first;
    queue = LocantQueue{};
    return;
  }
  LocantNode* before = queue.first;
  while (before->next != queue.last) before = before->next;
  delete queue.last;
  before->next = nullptr;
  queue.last = before;
  --queue.count;
}

// A bond record takes the newest locant (the tail), while hydrogen records take the oldest (the
// head).
void NameParser::AddAttachment(ZQAtomBase* atom, bool take_locant, std::int32_t kind, std::uint32_t site) {
  // An empty queue keeps the given site: a caller that decided the flag
  // before removing a locant of its own may meet one.
  if (take_locant && scope->locants.last != nullptr) {
    site = scope->locants.last->code;
    PopLastLocant();
  }
  // A null atom is reported and replaced by a new atom of element 0, so the record always has an
  // atom to bond.
  if (atom == nullptr) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Fatal internal error!");
    atom = molecule->NewAtom(0);
  }
  // Prepending keeps pending newest first.
  scope->pending = new AttachmentRecord{scope->pending, atom, site, kind};
}

// A hydrogen record has a null atom and kind 5. Its site is the oldest locant, or the free-valence
// policy when none is asked for or queued.
void NameParser::AddHydro(bool take_locant) {
  std::uint32_t site = kPolicyFreeValence;
  if (take_locant && scope->locants.first != nullptr) {
    site = scope->locants.first->code;
    PopFirstLocant();
  }
  scope->pending = new AttachmentRecord{scope->pending, nullptr, site, 5};
}

// Adds a hydrogen record at a given site without using the locant queue.
void NameParser::AddHydrogenAt(std::uint32_t site) {
  scope->pending = new AttachmentRecord{scope->pending, nullptr, site, 5};
}

// A dehydro record (kind 6) defaults to the bare-CH policy.
void NameParser::AddDehydro(bool take_locant) {
  std::uint32_t site = kPolicyBareCH;
  if (take_locant && scope->locants.first != nullptr) {
    site = scope->locants.first->code;
    PopFirstLocant();
  }
  scope->pending = new AttachmentRecord{scope->pending, nullptr, site, 6};
}

// Commits pending records first, so the count covers both lists; this changes the scope as a side
// effect.
std::uint32_t NameParser::CountCommitted() {
  CommitPending();
  std::uint32_t count = 0;
  for (const AttachmentRecord* record = scope->committed; record != nullptr; record = record->next) ++count;
  return count;
}

// The sum is done in 64 bits so a large request cannot wrap. On failure it warns and returns
// whatever lexer.ShowPosition gives.
bool NameParser::CheckAtomBudget(std::uint64_t adding) {
  if (static_cast<std::uint64_t>(molecule->AtomIdxLimit()) + adding <= kParseAtomBudget) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning("Structure too large: more than %u atoms!",
                                         static_cast<unsigned>(kParseAtomBudget));
  return lexer.ShowPosition();
}

// The implicit hydrogen count is capped at 255; for example, 254 plus 2 is refused and the atom is
// left unchanged.
bool NameParser::AddImplicitHydrogens(ZQAtomBase* atom, unsigned count) {
  const unsigned total = atom->GetImplicitHCount() + count;
  if (total > 255) return lexer.ShowPosition();
  atom->SetImplicitHCount(total);
  return true;
}

namespace {

// An O locant names its atom by the locant alone, without a look at its
// hydrogens. An oxygen that already has two bonds, no hydrogen and no
// negative charge has no bond to give: another group there would make it
// hypervalent (two ester groups written at one O locant).
bool OxygenLocantIsFull(std::uint32_t site, const ZQAtomBase* atom) {
  // Sites up to kPolicyDoubleBondAtom are policies, not locants, so only a true O locant is
  // checked. For example, a neutral ether oxygen with degree 2 and no hydrogen counts as full.
  if (site <= kPolicyDoubleBondAtom || LocantKindOf(site) != kLocantKindO) return false;
  return atom->GetAtomicNumber() == 8 && atom->GetImplicitHCount() == 0 && atom->GetFormalCharge() >= 0 &&
         atom->GetDegree() >= 2;
}

}  // namespace

// The list is applied in four passes: hydrogen changes first, so later atom choices see the new
// counts, then bonds by stage, then charge fixes (kind 7), then the one every-hydrogen record. The
// reserved atom and count go to each selection.
bool NameParser::AttachRecords(ZQMolBase& mol, ParseFragment* target, AttachmentRecord* list, ZQAtomBase* reserved,
                               std::uint32_t reserved_count) {
  if (target == nullptr) return lexer.ShowPosition();

  for (AttachmentRecord* record = list; record != nullptr; record = record->next) {
    if (record->kind != 5 && record->kind != 6) continue;
    ZQAtomBase* atom = SelectAttachmentAtom(record->site, target, 0, reserved, reserved_count);
    if (atom == nullptr) return lexer.ShowPosition();
    if (record->kind == 6) {
      // Dehydro removes one hydrogen if there is any, and drops any stereo on the atom, since that
      // stereo no longer fits.
      if (atom->GetImplicitHCount() > 0) atom->SetImplicitHCount(atom->GetImplicitHCount() - 1);
      if (atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
        atom->SetStereo(std::vector<ZQAtomBase*>{}, ROVeza::ZQTagAtomStereo, 0);
    } else if (TakesHydrogen(atom, record->site) && !AddImplicitHydrogens(atom, 1)) {
      return false;
    }
  }

  for (int stage = 0; stage <= 2; ++stage) {
    for (AttachmentRecord* record = list; record != nullptr; record = record->next) {
      if (record->atom == nullptr || StageOf(record->site) != stage) continue;
      // For bond records the kind is the bond order, and it is also passed to the selection so the
      // chosen atom can take it.
      const unsigned order = static_cast<unsigned>(record->kind);
      ZQAtomBase* atom = SelectAttachmentAtom(record->site, target, order, reserved, reserved_count);
      if (atom == nullptr || OxygenLocantIsFull(record->site, atom)) return lexer.ShowPosition();
      BondAtoms(mol, record->atom, atom, order);
    }
  }

  for (AttachmentRecord* record = list; record != nullptr; record = record->next) {
    if (record->kind != 7) continue;
    // Each charge fix takes the atom chosen by the anion policy and makes it neutral with one
    // hydrogen.
    ZQAtomBase* atom = SelectAttachmentAtom(kPolicyAnion, target, 0, reserved, reserved_count);
    if (atom == nullptr) return lexer.ShowPosition();
    atom->SetImplicitHCount(1);
    atom->SetFormalCharge(0);
  }

  // Only one every-hydrogen record is allowed per list; a second one fails.
  AttachmentRecord* everyHydrogen = nullptr;
  for (AttachmentRecord* record = list; record != nullptr; record = record->next) {
    if (record->atom == nullptr || record->site != kPolicyEveryHydrogen) continue;
    if (everyHydrogen != nullptr) return lexer.ShowPosition();
    everyHydrogen = record;
  }
  if (everyHydrogen == nullptr) return true;

  // Each atom gives one site for every order hydrogens it has; atoms are skipped when null, when
  // repeated next to themselves, or, at index 0, when another atom is preferred. Every site except
  // the last gets a copy, and the original goes to the last site. For example, with order 1 and
  // atoms A (2 H) and B (1 H), A gets two copies and B the original.
  const unsigned order = static_cast<unsigned>(everyHydrogen->kind);
  const std::uint64_t pieceSize = ConnectedPieceSize(mol, everyHydrogen->atom);
  const std::uint32_t count = std::min<std::uint32_t>(target->atomCount, target->SlotCount());
  ZQAtomBase* place = nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = target->atoms[i];
    if (atom == nullptr || (i > 0 && atom == target->atoms[i - 1])) continue;
    if (i == 0 && target->preferredAtom != nullptr && atom != target->preferredAtom) continue;
    long hydrogens = atom->GetImplicitHCount();
    // The hydrogens kept for the reserved atom's own bond are not handed out, and the count is
    // clamped at zero.
    if (atom == reserved) hydrogens = std::max(0L, hydrogens - static_cast<long>(reserved_count));
    while (order > 0 && hydrogens >= static_cast<long>(order)) {
      if (place != nullptr) {
        // Each copy adds a piece of the substituent's size, so the budget is checked before every
        // copy.
        if (!CheckAtomBudget(pieceSize)) return false;
        BondAtoms(mol, place, DuplicateSubstituent(everyHydrogen->atom), order);
      }
      place = atom;
      hydrogens -= order;
    }
  }
  BondAtoms(mol, place, everyHydrogen->atom, order);
  return true;
}

// Pending records are freed only on success; after a failure they stay in place.
bool NameParser::AttachPending(ZQMolBase& mol, ParseFragment* target) {
  if (!AttachRecords(mol, target, scope->pending, nullptr, 1)) return false;
  ClearPending();
  return true;
}

// After the committed records are attached and freed, only E/Z and R/S prefixes are placed. An R/S
// with no site, where the target has no stereo-atom locant, is kept for later with every non-null
// target atom. The rest get a default site and go to bond stereo when E/Z finds a double bond, and
// to atom stereo otherwise. A prefix whose atom cannot be found is dropped.
bool NameParser::ApplyScope(ZQMolBase& mol, ParseFragment* target, ZQAtomBase* reserved,
                            std::uint32_t reserved_count) {
  CommitPending();
  if (!AttachRecords(mol, target, scope->committed, reserved, reserved_count)) return false;
  ClearCommitted();
  for (const StereoPrefix& entry : scope->stereo) {
    const bool geometric = entry.letter == 'E' || entry.letter == 'Z';
    const bool central = entry.letter == 'R' || entry.letter == 'S';
    if (!geometric && !central) continue;
    std::uint32_t site = entry.site;
    if (site == 0 && central && (target == nullptr || !target->HasLocant(kPolicyStereoAtom))) {
      // Which atom is the stereocentre shows only in the whole structure.
      UnplacedStereo unplaced{entry.letter, {}};
      if (target != nullptr) {
        const std::uint32_t slots = std::min<std::uint32_t>(target->atomCount, target->SlotCount());
        for (std::uint32_t i = 0; i < slots; ++i)
          if (target->atoms[i] != nullptr) unplaced.part.push_back(target->atoms[i]);
      }
      unplacedStereo.push_back(std::move(unplaced));
      continue;
    }
    if (site == 0) site = geometric ? kPolicyDoubleBondAtom : kPolicyStereoAtom;
    ZQAtomBase* atom = SelectAttachmentAtom(site, target, 1, nullptr, 1);
    if (atom == nullptr) continue;
    if (geometric) {
      if (ROVeza::ZQBondBase* bond = ROVeza::ZQFirstDoubleBond(atom)) {
        bondStereo.emplace_back(entry.letter, bond);
        continue;
      }
    }
    atomStereo.emplace_back(entry.letter, atom);
  }
  return true;
}

// Cuts the prefix records out from between the head and the mark and attaches them to the target.
// The head's atom is reserved and its kind (its bond order) is the reserved count, so its own bond
// keeps enough hydrogens. The head is then relinked to the mark, and the prefixes are freed
// whatever the result.
bool NameParser::FinishSubstituent(ZQMolBase& mol, ParseFragment* target) {
  CommitPending();
  AttachmentRecord* head = scope->committed;
  if (head == nullptr || head == scope->mark) return true;
  // The newest record is the substituent's own bond to its parent; the
  // records between it and the mark are its prefixes.
  AttachmentRecord* prefixes = head->next;
  AttachmentRecord* older = scope->mark;
  // Nothing lies between the head and the mark, so there is nothing to attach.
  if (prefixes == older) {
    prefixes = nullptr;
  } else if (older != nullptr) {
    AttachmentRecord* last = prefixes;
    while (last != nullptr && last->next != older) last = last->next;
    if (last != nullptr)
      last->next = nullptr;
    else
      older = nullptr;  // a mark outside the list cuts nothing
  }
  head->next = older;
  const bool attached = AttachRecords(mol, target, prefixes, head->atom, static_cast<std::uint32_t>(head->kind));
  FreeList(prefixes);
  return attached;
}

// Needs the mark inside the committed list. Among the mark and older records it picks the oldest
// whose site is a general policy up to kPolicyMostHydrogens or equals key. It bonds that record's
// atom, if any, to the given atom, then unlinks and frees the record.
bool NameParser::AttachOneRecord(ZQMolBase& mol, ParseFragment* target, ZQAtomBase* atom, std::uint32_t key) {
  if (target == nullptr || scope->mark == nullptr) return false;
  // The mark must still be in the committed list.
  AttachmentRecord* before = nullptr;
  AttachmentRecord* cursor = scope->committed;
  while (cursor != nullptr && cursor != scope->mark) {
    before = cursor;
    cursor = cursor->next;
  }
  if (cursor == nullptr) return false;
  AttachmentRecord* chosen = nullptr;
  AttachmentRecord* chosenBefore = nullptr;
  // before still holds the mark's predecessor from the search above, so the chosen record's
  // predecessor is always known.
  for (AttachmentRecord* record = scope->mark; record != nullptr; before = record, record = record->next) {
    if (record->site <= kPolicyMostHydrogens || record->site == key) {
      chosen = record;
      chosenBefore = before;
    }
  }
  if (chosen == nullptr) return false;
  if (chosen->atom != nullptr) BondAtoms(mol, chosen->atom, atom, static_cast<unsigned>(chosen->kind));
  // The mark moves past the chosen record rather than pointing at freed memory.
  if (chosen == scope->mark) scope->mark = chosen->next;
  if (chosenBefore == nullptr)
    scope->committed = chosen->next;
  else
    chosenBefore->next = chosen->next;
  delete chosen;
  return true;
}

// Only records newer than the mark are looked at. A record is bonded and removed when it has an
// atom, a site equal to locant, a kind from 1 to 3, and the atom has at least that many implicit
// hydrogens; all other records stay.
void NameParser::AttachCommittedAt(ZQMolBase& mol, std::uint32_t locant, ZQAtomBase* atom) {
  AttachmentRecord* before = nullptr;
  AttachmentRecord* record = scope->committed;
  while (record != nullptr && record != scope->mark) {
    AttachmentRecord* next = record->next;
    const unsigned order = record->kind >= 1 && record->kind <= 3 ? static_cast<unsigned>(record->kind) : 0;
    if (record->atom != nullptr && record->site == locant && order != 0 && atom->GetImplicitHCount() >= order) {
      BondAtoms(mol, record->atom, atom, order);
      if (before == nullptr)
        scope->committed = next;
      else
        before->next = next;
      delete record;
    } else {
      before = record;
    }
    record = next;
  }
}

// Every committed record goes to atoms[0] regardless of its site. Bond records are bonded with
// their kind as order, hydrogen records are counted, and other kinds are ignored. The committed
// list is cleared on both success and failure.
bool NameParser::AttachAllToFirstAtom(ZQMolBase& mol, ParseFragment* target) {
  if (target == nullptr) return false;
  CommitPending();
  ZQAtomBase* first = target->atoms.empty() ? nullptr : target->atoms[0];
  unsigned hydrogens = 0;
  for (AttachmentRecord* record = scope->committed; record != nullptr; record = record->next) {
    if (record->atom != nullptr)
      BondAtoms(mol, record->atom, first, static_cast<unsigned>(record->kind));
    else if (record->kind == 5)
      ++hydrogens;
  }
  if (hydrogens > 0 && first != nullptr) {
    if (hydrogens > 255) {
      ClearCommitted();
      return lexer.ShowPosition();
    }
    // The count replaces the atom's current implicit hydrogens rather than adding to them.
    first->SetImplicitHCount(hydrogens);
  }
  ClearCommitted();
  return true;
}

}  // namespace ZQIUPAC
