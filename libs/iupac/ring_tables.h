#pragma once
// The SMILES-keyed ring-name tables and the fused-skeleton numbering table.
//
// SimpleRingName is keyed by the prepared monocycle itself, SimpleParentName
// by its saturated skeleton; ComplexRingName and ComplexParentName do the
// same for polycycles. Records with equal keys are adjacent and ordered by
// priority: the first record whose condition holds is used. NumberingTable
// is keyed by the bare skeleton ("*" atoms, single bonds) and holds one
// sequence template per permitted orientation.
//
// The tables are compiled from data/ring_names.tsv by the dictionary
// generator; each ends with a record whose key is null.

#include <cstdint>

#include "iupac/name_records.h"
#include "iupac/style_preset.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

struct RingNameRecord {
  const char* key;  // null ends the table
  // The stem, optionally preceded by one mark: '-' (the name begins with a
  // locant or italic letter) or '+'; the mark is not part of the stem.
  const char* name;
  const char* ending;           // null: the stem is complete ("furan")
  const char* alternativeStem;  // null: none
  std::int16_t condition;       // style condition: 0 always, +k flag k set, -k clear
  std::int16_t alternativeCondition;
  std::uint8_t fusionComponentMark;  // the name may be a fusion component
  // Numbering template (labels as isotopes); null in the monocycle tables.
  const char* templ;
};

extern const RingNameRecord SimpleRingName[];
extern const unsigned SimpleRingNameCount;  // records before the terminator
extern const RingNameRecord SimpleParentName[];
extern const unsigned SimpleParentNameCount;
extern const RingNameRecord ComplexRingName[];
extern const unsigned ComplexRingNameCount;
extern const RingNameRecord ComplexParentName[];
extern const unsigned ComplexParentNameCount;

// Walks table for the first record of key whose condition holds (only
// records with the fusion-component mark when fusionComponentOnly) and fills
// fragment from it: stem, ending, alternative stem (when its own condition
// holds) and flag bytes 3, 4, 5 (simpleMultiplier, bare, locantFirst) from
// the mark. Returns the record, or null with fragment untouched. Traces the
// key and every record of it at debug level 1.
const RingNameRecord* LookupRingTableName(const RingNameRecord* table, NameFragment& fragment,
                                          const char* key, const StylePreset& style,
                                          bool fusionComponentOnly);

// Whether a look-up in table (one of the four ring-name tables) of a key
// of ring may find a record: some key of the table has the summary of
// ring's atoms (see KeyAtomSummary), or the traces, which print every key
// looked up, are on. Where it may not, the key need not be written.
bool RingLookupMayFind(const RingNameRecord* table, const ROVeza::ZQMolBase& ring);

struct NumberingRecord {
  const char* key;      // bare-skeleton key; null ends the table
  std::int32_t fusion;  // 1 named by fusion rules, 0 left to von Baeyer names
  const char* templ;    // sequence labels 1..n on "*" atoms
};

extern const NumberingRecord NumberingTable[];
extern const unsigned NumberingTableCount;

// The first record of key's run, or null when the key is absent or its
// record carries no template.
const NumberingRecord* LookupNumberingTemplate(const char* key);

}  // namespace ZQIUPAC
