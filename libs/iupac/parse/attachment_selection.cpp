/*
 * Picks the atom of a parse fragment that an attachment lands on, using either a locant code or
 * one of the policy codes that SelectAttachmentAtom handles first. Each policy helper reads only
 * the first SearchedSlots entries of the slot array and skips empty slots. A Request carries how
 * many hydrogens the atom must give up, plus one reserved atom that must keep reservedCount
 * hydrogens of its own for another bond. In the hydrogen-based policies, an atom with formal
 * charge -1 may stand in when only one hydrogen is needed. DoubleBondAtom is the only helper that
 * changes the fragment.
 */
#include "iupac/parse/attachment_selection.h"

#include <cstdio>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_fragment.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// Hydrogens the chosen atom must lose, plus an atom that must keep reservedCount hydrogens beyond
// that. When reserved is null, no slot atom ever compares equal to it.
struct Request {
  unsigned needed;
  const ZQAtomBase* reserved;
  unsigned reservedCount;
};

// The reserved atom must cover both demands: with needed 1 and reservedCount 1 it needs at least 2
// implicit hydrogens. Any other atom needs only `needed`. When a single hydrogen is asked for, it
// may instead have none if its formal charge is -1. The reserved atom never gets that anion pass.
bool HasEnoughHydrogens(const ZQAtomBase* atom, const Request& request) {
  const unsigned hydrogens = atom->GetImplicitHCount();
  if (atom == request.reserved) return hydrogens >= request.needed + request.reservedCount;
  if (hydrogens >= request.needed) return true;
  return request.needed == 1 && atom->GetFormalCharge() == -1;
}

// Searches stop at the smaller of atomCount and SlotCount(), so slots past either bound are never
// read.
std::uint32_t SearchedSlots(const ParseFragment& fragment) {
  return fragment.atomCount < fragment.SlotCount() ? fragment.atomCount : fragment.SlotCount();
}

// Returns slot 0 even when it is null or lies past atomCount; the result is null only for an empty
// array.
ZQAtomBase* FirstSlotAtom(const ParseFragment& fragment) {
  return fragment.atoms.empty() ? nullptr : fragment.atoms[0];
}

// The fragment's preferredAtom is tried before the slots with the same test, so it wins even when
// an earlier slot would also fit. Otherwise the lowest fitting slot is returned.
ZQAtomBase* FirstWithHydrogens(const ParseFragment& fragment, const Request& request) {
  if (ZQAtomBase* preferred = fragment.preferredAtom) {
    const bool fits = preferred == request.reserved
                          ? preferred->GetImplicitHCount() >= request.needed + request.reservedCount
                          : HasEnoughHydrogens(preferred, request);
    if (fits) return preferred;
  }
  const std::uint32_t count = SearchedSlots(fragment);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom != nullptr && HasEnoughHydrogens(atom, request)) return atom;
  }
  return nullptr;
}

ZQAtomBase* LastWithHydrogens(const ParseFragment& fragment, const Request& request) {
  // Counts down from the last searched slot. The post-decrement test stops at zero and also
  // handles an empty range without unsigned wrap.
  for (std::uint32_t i = SearchedSlots(fragment); i-- > 0;) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom != nullptr && HasEnoughHydrogens(atom, request)) return atom;
  }
  return nullptr;
}

// Ignoring the reserved atom, this keeps the slot atom with strictly the most implicit hydrogens
// that still meets `needed`, so ties go to the lower slot.
ZQAtomBase* MostHydrogens(const ParseFragment& fragment, const Request& request) {
  const std::uint32_t count = SearchedSlots(fragment);
  ZQAtomBase* best = nullptr;
  unsigned bestCount = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom == nullptr || atom == request.reserved) continue;
    const unsigned hydrogens = atom->GetImplicitHCount();
    if (hydrogens >= request.needed && (best == nullptr || hydrogens > bestCount)) {
      best = atom;
      bestCount = hydrogens;
    }
  }
  if (request.reserved != nullptr) {
    // R wins when it still has more to give after its promised hydrogens.
    const long threshold =
        (best != nullptr ? static_cast<long>(bestCount) : static_cast<long>(request.needed) - 1) +
        static_cast<long>(request.reservedCount);
    // Example: best has 2 hydrogens and reservedCount is 1, so the threshold is 3 and a reserved
    // atom with 4 wins. With no best and needed 1, the threshold is 0 + 1, so the reserved atom
    // needs 2. The sum is computed as long, so needed - 1 is -1 rather than a wrapped unsigned
    // when needed is 0.
    if (static_cast<long>(request.reserved->GetImplicitHCount()) > threshold)
      return const_cast<ZQAtomBase*>(request.reserved);
  }
  // The anion fallback runs only after the reserved atom has had its chance, and only for a single
  // hydrogen.
  if (best == nullptr && request.needed == 1) {
    for (std::uint32_t i = 0; i < count; ++i) {
      ZQAtomBase* atom = fragment.atoms[i];
      if (atom != nullptr && atom != request.reserved && atom->GetFormalCharge() == -1) return atom;
    }
  }
  return best;
}

ZQAtomBase* FirstFreeValence(const ParseFragment& fragment) {
  const std::uint32_t count = SearchedSlots(fragment);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom != nullptr && HasFreeValence(atom)) return atom;
    // For slot index i this also tries the atom under the plain locant i+1 with letter 1 (slot 3,
    // then 3a). Lettered atoms that hold no slot are therefore still reached, in slot order.
    ZQAtomBase* fusion = fragment.FindAtom(MakeLocant(kLocantKindPlain, i + 1, 1));
    if (fusion != nullptr && HasFreeValence(fusion)) return fusion;
  }
  return nullptr;
}

ZQAtomBase* FirstBareCH(const ParseFragment& fragment, const Request& request) {
  const std::uint32_t count = SearchedSlots(fragment);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    // A carbon with exactly one implicit hydrogen and explicit valence 2; the first such slot atom
    // other than the reserved one is returned.
    if (atom != nullptr && atom != request.reserved && atom->GetAtomicNumber() == 6 &&
        atom->GetImplicitHCount() == 1 && atom->GetExplicitValence() == 2)
      return atom;
  }
  return nullptr;
}

ZQAtomBase* FirstAnion(const ParseFragment& fragment, const Request& request) {
  const std::uint32_t count = SearchedSlots(fragment);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom != nullptr && atom != request.reserved && atom->GetFormalCharge() == -1) return atom;
  }
  return nullptr;
}

ZQAtomBase* DoubleBondAtom(ParseFragment& fragment) {
  // Named key 8 is answered first when present. Moving key 8 onto key 9's atom means a second
  // request for this policy returns key 9's atom instead of repeating the first. Key 9 itself is
  // left in place.
  if (fragment.HasLocant(8)) {
    ZQAtomBase* atom = fragment.FindAtom(8);
    if (fragment.HasLocant(9)) fragment.SetLocant(8, fragment.FindAtom(9));
    return atom;
  }
  const std::uint32_t count = SearchedSlots(fragment);
  ZQAtomBase* previous = nullptr;
  // Otherwise, the first double bond between consecutive non-null slot atoms gives its lower-slot
  // atom. An empty slot between two atoms does not break the pair, because previous only advances
  // on a non-null atom.
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom == nullptr) continue;
    if (previous != nullptr) {
      const ROVeza::ZQBondBase* bond = previous->FindBond(atom);
      if (bond != nullptr && bond->GetOrder() == 2) return previous;
    }
    previous = atom;
  }
  // Last resort: any slot atom with a double bond, even one to an atom outside the slots.
  for (std::uint32_t i = 0; i < count; ++i) {
    ZQAtomBase* atom = fragment.atoms[i];
    if (atom != nullptr && ROVeza::ZQHasDoubleBond(atom)) return atom;
  }
  return nullptr;
}

ZQAtomBase* SlotAtom(const std::vector<ZQAtomBase*>& slots, unsigned number) {
  // number is 1-based; 0 or anything past the end gives null.
  return number >= 1 && number <= slots.size() ? slots[number - 1] : nullptr;
}

// A locant O/O' or P/P' falls back to ortho or para; ortho to O.
ZQAtomBase* ElementOrPosition(const ParseFragment& fragment, LocantCode code, unsigned fallback_kind) {
  if (fragment.HasLocant(code)) return fragment.FindAtom(code);
  // Example: O' with no atom under O' is looked up as ortho with one prime.
  return fragment.FindAtom(MakeLocant(fallback_kind, 0, 0, LocantPrimesOf(code)));
}

}  // namespace

// Example: 6 and 17 lie inside the ranges and give false; 1, 11 and 26 give true.
bool IsOutsideBoronToHalogenGroups(unsigned n) {
  const bool inGroups = (n >= 5 && n <= 9) || (n >= 13 && n <= 17) || (n >= 31 && n <= 35) ||
                        (n >= 49 && n <= 53) || (n >= 81 && n <= 85);
  return !inGroups;
}

bool IsMetalLikeAtom(const ZQAtomBase* atom) {
  return atom != nullptr && IsOutsideBoronToHalogenGroups(atom->GetAtomicNumber());
}

// Any other element, and any carbon or nitrogen outside these exact valence and charge pairs,
// gives false.
bool HasFreeValence(const ZQAtomBase* atom) {
  if (atom == nullptr) return false;
  const unsigned valence = atom->GetValence();
  const int charge = atom->GetFormalCharge();
  switch (atom->GetAtomicNumber()) {
    case 6: return valence == 3;
    case 7: return (charge == 0 && valence == 2) || (charge == 1 && valence == 3);
    default: return false;
  }
}

ZQAtomBase* SelectAttachmentAtom(std::uint32_t site, ParseFragment* fragment, unsigned needed,
                                 const ZQAtomBase* reserved, unsigned reserved_count) {
  if (fragment == nullptr) return nullptr;
  const Request request{needed, reserved, reserved_count};
  // For the hydrogen and free-valence policies, a slot-0 atom outside the boron-to-halogen groups
  // is returned at once, with no hydrogen or valence test.
  if (site == kPolicyFirstWithHydrogens || site == kPolicyLastWithHydrogens || site == kPolicyMostHydrogens ||
      site == kPolicyFreeValence) {
    ZQAtomBase* first = FirstSlotAtom(*fragment);
    if (IsMetalLikeAtom(first)) return first;
  }
  // Policy codes are matched before any locant decoding, so a site equal to one of them is never
  // read as a locant.
  switch (site) {
    case kPolicyFirstWithHydrogens: return FirstWithHydrogens(*fragment, request);
    case kPolicyLastWithHydrogens: return LastWithHydrogens(*fragment, request);
    case kPolicyMostHydrogens: return MostHydrogens(*fragment, request);
    case kPolicyFreeValence: return FirstFreeValence(*fragment);
    case kPolicyBareCH: return FirstBareCH(*fragment, request);
    case kPolicyAnion: return FirstAnion(*fragment, request);
    case kPolicyStereoAtom:
      // The stereo policy uses its own code as a fragment key and falls back to slot 0.
      return fragment->HasLocant(kPolicyStereoAtom) ? fragment->FindAtom(kPolicyStereoAtom)
                                                    : FirstSlotAtom(*fragment);
    case kPolicyDoubleBondAtom: return DoubleBondAtom(*fragment);
    default: break;
  }
  const unsigned kind = LocantKindOf(site);
  const unsigned number = LocantNumberOf(site);
  const unsigned letter = LocantLetterOf(site);
  const unsigned primes = LocantPrimesOf(site);
  // A bare N maps to the fragment's recorded nitrogens: N to nitrogenAtom, N' to nitrogenAtom2.
  // Two or more primes fall through to the key lookup.
  if (kind == kLocantKindN && number == 0 && letter == 0) {
    if (primes == 0) return fragment->nitrogenAtom;
    if (primes == 1) return fragment->nitrogenAtom2;
  }
  if (number == 0 && letter == 0) {
    if (kind == kLocantKindO && primes <= 1) return ElementOrPosition(*fragment, site, kLocantKindOrtho);
    if (kind == kLocantKindP && primes <= 1) return ElementOrPosition(*fragment, site, kLocantKindPara);
    if (kind == kLocantKindOrtho && primes == 0) return ElementOrPosition(*fragment, site, kLocantKindO);
  }
  // Plain numbers without a letter index the slot arrays directly and return even when the slot is
  // null: 4 is atoms[3], and 4' is primedAtoms[3]. Lettered forms such as 3a, and double-primed
  // numbers, go to the key lookup below.
  if (kind == kLocantKindPlain && letter == 0) {
    if (primes == 0) return SlotAtom(fragment->atoms, number);
    if (primes == 1) return SlotAtom(fragment->primedAtoms, number);
  }
  ZQAtomBase* atom = fragment->FindAtom(site);
  // The lookup result is returned even when null; the message is printed only at a nonzero debug
  // level.
  if (atom == nullptr && NamingDebugLevel != 0) std::fprintf(stderr, "Unable to find locant %08x\n", site);
  return atom;
}

}  // namespace ZQIUPAC
