#pragma once
// The working record of naming one connected part of a molecule: one
// AtomRecord per atom index (saved map number, locant, mark and the
// characteristic-group codes), the substituent slots per bond, the zone
// array and the part's zone counts, parent zone and senior group kind.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "iupac/locant_code.h"
#include "iupac/name_records.h"
#include "iupac/style_preset.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

struct ChainBoundTables;

// Per atom index; the fields are 32-bit words 0 to 6 in this order (the mark
// is a byte in word 2).
struct AtomRecord {
  // The atom's map number before naming replaced it by the atom's index; an
  // atom of atomic number 0 with a non-zero saved map number is no
  // characteristic group.
  std::uint32_t savedMapNumber = 0;
  // The atom's locant in the parent currently being numbered.
  LocantCode locant = 0;
  // Set on atoms of the parent chain or of a principal group, and on the
  // parent-side atom of a substituent while it is being named.
  std::uint8_t mark = 0;
  // Final characteristic-group code (0..1048).
  std::int32_t finalCode = 0;
  // Codes of the perception passes 1 to 3.
  std::int32_t pass1Code = 0;
  std::int32_t pass2Code = 0;
  std::int32_t pass3Code = 0;
};

// What the substituent cache knows of the keys of its records. Writing the
// key of a large substituent costs more than naming it, so the key is
// written only when it can decide something: a dictionary record or another
// record of the cache could share it. A key is a function of the
// substituent's atoms, and so is a summary of them (heavy atoms and their
// atomic numbers): records with different summaries never share a key.
struct SubstituentKeyIndex {
  // A record named from the atoms on first's side of the bond to parent.
  struct Named {
    int record;
    ROVeza::ZQAtomBase* parent;
    ROVeza::ZQAtomBase* first;
    bool written;  // its key is written (else the record's key is empty)
  };
  // Every non-empty key held by a record, with the first record holding it.
  std::unordered_map<std::string, int> firstWithKey;
  // The records named from their atoms, by summary, in the cache's order.
  std::unordered_map<std::uint64_t, std::vector<Named>> bySummary;
  // The longest key that a namer set in place of the written one.
  std::size_t longestReplacedKey = 0;
};

// The atoms of the substituent on one bond direction, summed up once per
// part (see substituent_cache.cpp): all of them, the heavy ones (neither
// hydrogen nor "*") and the sum of the heavy ones' atomic numbers.
struct SubstituentTotals {
  std::uint32_t atoms = 0;
  std::uint32_t heavy = 0;
  std::uint64_t elements = 0;
  std::uint8_t state = 0;  // 0 not yet summed, 1 summed, 2 to be counted by a walk, 3 summing
};

struct NamingContext {
  // Sizes every array by the part's atom and bond index limits: records
  // zero-filled, substituent slots -1, atom pointers null, zones 0.
  NamingContext(ROVeza::ZQMolBase& part, const StylePreset& style);

  // Saves every atom's map number in its record, stores the atom pointer
  // and sets the atom's map number to its own index, so that copies of the
  // part carry each atom's index in the part as map number.
  void BindAtoms();

  // Lists the atoms and bonds of every zone (the zone array must be final),
  // so that work on one zone need not walk the part.
  void IndexZones();
  // The zone's atoms, and the bonds with at least one end in the zone, each
  // in the part's own order; the lists are made on first use when
  // IndexZones was not called.
  std::pair<ROVeza::ZQAtomBase* const*, ROVeza::ZQAtomBase* const*> AtomsOfZone(unsigned zone);
  std::pair<ROVeza::ZQBondBase* const*, ROVeza::ZQBondBase* const*> BondsOfZone(unsigned zone);
  // Whether the zone holds an atom with a charge or with a valence other
  // than four: a carbocation, carbanion, radical or carbene, of which a
  // chain name says nothing ("CC[CH2+]" is not "propane", "C=[C+]C-" not
  // "allyl"). Found once per zone.
  bool ZoneHasIonOrFreeValence(unsigned zone);

  ROVeza::ZQMolBase* mol;
  std::vector<AtomRecord> atoms;
  // Two entries per bond index: the substituent-cache index of the
  // substituent on the bond's begin-atom side, then on its end-atom side
  // (-1 empty).
  std::vector<std::int32_t> substituentSlots;
  std::vector<ROVeza::ZQAtomBase*> atomPointers;
  // The part's substituent cache: named substituents in order of insertion,
  // only ever appended to while the context lives, so indices stay valid.
  std::vector<GroupName> substituentCache;
  SubstituentKeyIndex substituentKeys;
  // By bond direction, as the substituent slots.
  std::vector<SubstituentTotals> substituentTotals;
  // Substituent shapes (see substituent_shapes.h) by bond direction, as
  // the substituent slots (0 not yet known), and the numbers given to the
  // descriptions of shapes.
  std::vector<std::uint32_t> substituentShapes;
  std::unordered_map<std::string, std::uint32_t> shapeNumbers;
  const StylePreset* style;
  // Zone number by atom index: 1..R ring systems, R+1..Z carbon chains, 0
  // no zone.
  std::vector<int> zones;
  // Filled by IndexZones: offsets by zone number (0 to the largest, one
  // past it) into the lists.
  std::vector<unsigned> zoneAtomStart;
  std::vector<unsigned> zoneBondStart;
  std::vector<ROVeza::ZQAtomBase*> zoneAtoms;
  std::vector<ROVeza::ZQBondBase*> zoneBonds;
  // By zone number: 0 not yet looked at, 1 no such atom, 2 one at least.
  std::vector<std::uint8_t> zoneIons;
  unsigned atomIdxLimit;
  unsigned bondIdxLimit;
  unsigned ringSystemCount = 0;
  unsigned zoneCount = 0;
  unsigned parentZone = 0;
  // Senior characteristic-group kind (0 none).
  int seniorKind = 0;
  // Substituent requests being answered inside one another now (each level
  // of a nested substituent adds one), and the most seen in this part.
  unsigned substituentDepth = 0;
  unsigned deepestSubstituent = 0;
  // A request that would nest deeper than kLiveSubstituentNesting is not
  // answered inside the others: it waits here (see substituent_cache.cpp)
  // with its nesting in the whole substituent, and is named later from the
  // top, where substituentBase holds that nesting.
  struct DeferredSubstituent {
    ROVeza::ZQAtomBase* parent;
    ROVeza::ZQAtomBase* first;
    unsigned nesting;
  };
  std::vector<DeferredSubstituent> deferredSubstituents;
  unsigned substituentBase = 0;
  // How many requests were ever deferred: a level during which it grows was
  // named with a placeholder somewhere inside, and its name is not kept. An
  // attempt from the top defers every request it has not named once it
  // deferred one (the count then differs from its value at the start).
  unsigned long substituentDeferrals = 0;
  unsigned long deferralsBeforeAttempt = 0;
  // CIP descriptors by atom and by bond index, found on first use (0 not
  // yet found); see stereo_numbering.h.
  std::vector<char> atomDescriptors;
  std::vector<char> bondDescriptors;
  // Tables of the chain walks (chain_parent.cpp) not in use, kept for the
  // part's next walks.
  std::vector<std::shared_ptr<ChainBoundTables>> chainBoundTables;
};

// Substituents nest inside one another at most this many levels at a time:
// each level costs several stack frames of the naming routines, about 6 KiB
// in the sanitizer build, so the naming of any molecule stays within about
// 200 KiB of stack. A deeper substituent is named from the top and then
// found in the cache, so each level of a long polymer is named at most
// twice.
inline constexpr unsigned kLiveSubstituentNesting = 32;

}  // namespace ZQIUPAC
