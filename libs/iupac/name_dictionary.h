#pragma once
// The three SMILES-keyed name dictionaries of the naming: PartName (names of
// whole connected parts), ComponentName (counter-ions and adducts of a
// structure with several parts) and FunGrpName (prefix names of
// substituents). Each record carries a style condition: 0 always, +k needs
// style flag k set, -k needs it clear. Records are sorted by key in byte
// order; within a run of equal keys the first record whose condition holds
// is taken, so conditional records stand before the unconditional one.
//
// The tables are compiled into the library from the data files in data/ by
// tools/name_dictionary_gen.cpp; every table ends with a record whose key is
// null.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "iupac/name_records.h"
#include "iupac/style_preset.h"

namespace ZQIUPAC {

// Part classes, in the order in which a name of several parts is written.
enum PartClass : int { kPartCation = 0, kPartNeutral = 1, kPartAnion = 2, kPartAdduct = 3 };

// A record of PartName and ComponentName.
struct PartNameRecord {
  std::int16_t partClass;  // a PartClass (only ComponentName uses kPartAdduct)
  std::int16_t condition;  // style condition
  const char* key;         // canonical SMILES of the whole part; null ends the table
  const char* name;
};

// A record of FunGrpName.
struct FunGrpNameRecord {
  // simpleMultiplier, noEnclosure, parentheses, encloseMultiplied (see
  // GroupName), each 0 or 1.
  std::uint8_t flags[4];
  std::int32_t condition;  // style condition
  const char* key;         // canonical SMILES with "*" for the parent atom; null ends the table
  const char* name;        // the prefix, enclosed where the name itself needs marks
};

extern const PartNameRecord PartName[];
extern const unsigned PartNameCount;  // records before the terminator
extern const PartNameRecord ComponentName[];
extern const unsigned ComponentNameCount;
extern const FunGrpNameRecord FunGrpName[];
extern const unsigned FunGrpNameCount;

// The process-wide naming debug level: 0 quiet, 1 and above print traces on
// standard output.
extern std::uint8_t ZQIUPACDebugLevel;

// One distinct connected part of a structure as the naming core keeps it.
// Copying is member-wise.
struct PartEntry {
  std::string key;   // canonical SMILES of the part
  std::string name;
  int count = 0;     // number of identical parts
  int partClass = kPartNeutral;
  // Set when the part is an ion whose count may be written with a glued
  // "di", "tri" as far as its atoms go (a bare atom, an onium ion, or an
  // organic ion that has no heteroatom outside its charged groups); the
  // naming core also asks withoutPrefixes and the name itself.
  bool simpleMultiplier = false;
  // Set when the name holds no substituent prefix: it comes from a
  // dictionary record, is a one-atom name, or is a parent with its suffixes.
  bool withoutPrefixes = false;
  // For a part of one bare cationic atom ("[Tl+]"), its element name
  // ("thallium"): the word for it as a counter-ion; empty for other parts.
  std::string cationWord{};
  // The sum of the formal charges of the part's atoms.
  int charge = 0;
};

// True when the style condition holds under style.
bool StyleConditionHolds(int condition, const StylePreset& style);

// False when a record with condition first standing directly before a record
// of the same key with condition second is a fault of the table: a first
// condition 0 (the unconditional record must end its run), equal or opposite
// conditions, a negative one before 0, 2, 13 or 15 before 1 or 3, 1 before
// 3, and 4 before anything but 0.
bool StyleConditionsCompatible(int first, int second);

// Looks the entry's key up in PartName. When a record applies its class and
// name replace the entry's and the result is true; otherwise the entry is
// left untouched.
bool LookupPartName(PartEntry& entry, const StylePreset& style);
// The same on ComponentName.
bool LookupComponentName(PartEntry& entry, const StylePreset& style);
// Looks a substituent key up in FunGrpName. When a record applies, the name
// and the four flags of group are replaced by the record's (and traced when
// ZQIUPACDebugLevel is not 0); otherwise group is left untouched.
bool LookupGroupPrefixName(const std::string& key, const StylePreset& style, GroupName& group);
// The length of the longest key in FunGrpName: a longer key has no record.
std::size_t LongestGroupPrefixKey();

// The heavy atoms of a structure or of its key (atoms other than hydrogen
// and "*"): how many, and the sum of their atomic numbers. Equal keys have
// equal summaries, so a structure whose summary no key of a table has needs
// no key to be written for a look-up in that table.
struct KeyAtomSummary {
  std::uint32_t heavy = 0;
  std::uint64_t elements = 0;
  void Add(unsigned atomicNumber) {
    if (atomicNumber <= 1) return;
    ++heavy;
    elements += atomicNumber;
  }
  bool operator==(const KeyAtomSummary&) const = default;
};
// The summary of the atoms written in a key (canonical SMILES as the
// naming writes it: bracket atoms, the organic subset, aromatic lower case).
KeyAtomSummary SummariseKeyAtoms(const char* key);

// The summaries of the keys of a table, for telling that a structure's key
// cannot be among them.
class KeySummarySet {
 public:
  // Builds the set from count keys, key(i) giving the i-th.
  template <typename KeyOf>
  KeySummarySet(unsigned count, KeyOf key) {
    for (unsigned i = 0; i < count; ++i) Add(SummariseKeyAtoms(key(i)));
    Seal();
  }
  bool Holds(const KeyAtomSummary& summary) const;

 private:
  void Add(const KeyAtomSummary& summary);
  void Seal();
  std::vector<std::uint64_t> packed_;  // heavy << 32 | elements, sorted
};
// Whether some key of FunGrpName has the summary.
bool GroupPrefixKeyMayMatch(const KeyAtomSummary& summary);
// Whether some key of PartName or ComponentName has the summary.
bool PartKeyMayMatch(const KeyAtomSummary& summary);

// True when x has the smaller class, or the same class and a name that comes
// first alphanumerically; of names alike but for their configurations (the
// stereoisomers of a mixture) the one citing Z, R or r first.
bool PartEntryLess(const PartEntry& x, const PartEntry& y);

}  // namespace ZQIUPAC
