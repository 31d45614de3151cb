#pragma once
// The records in which the naming passes names around: a substituent as
// named (GroupName), the parent name that ring naming returns
// (NameFragment), and a name with its locant (LocantedName) as the chain
// comparison and the ring numbering sort them.

#include <cstdint>
#include <string>

#include "iupac/locant_code.h"

namespace ZQIUPAC {

// One substituent as named; copied member by member. The four flags steer
// how the prefix assembly prints the name.
struct GroupName {
  // Canonical SMILES of the substituent with "*" for the parent atom.
  std::string key;
  // The prefix name in the internal name form ("BLAH" inside it when nothing
  // could name the group).
  std::string name;
  // Several occurrences are counted with "di", "tri", ... (set) or with
  // "bis", "tris", ... (clear).
  std::uint8_t simpleMultiplier = 0;
  // Never enclosed on account of its locants or its position in the prefix
  // list (the "bare" prefix of the substituent cache).
  std::uint8_t noEnclosure = 0;
  // Enclosing marks are "(" and ")" (set) or "[" and "]" (clear).
  std::uint8_t parentheses = 0;
  // Always enclosed when multiplied.
  std::uint8_t encloseMultiplied = 0;
};

// The parent name of a ring system as ring naming returns it.
struct NameFragment {
  // The stem to which suffixes are attached ("pyridin", "benzene").
  std::string stem;
  // Completes the stem to the parent hydride's name ("e"; empty when the
  // stem is already complete).
  std::string ending;
  // Used by some styles; empty when none.
  std::string alternativeStem;
  // Flag 0: all positions are equivalent, so a lone suffix at locant 1 is
  // written without its locant.
  std::uint8_t allPositionsEquivalent = 0;
  // Flag 1: the parent's printed prefixes hold no enclosing marks (the plain
  // flag of the prefix assembly).
  std::uint8_t parentheses = 0;
  // Flags 2 and 3: copied into the GroupName of the unsubstituted ring used
  // as a prefix, as its simpleMultiplier and noEnclosure flags.
  std::uint8_t simpleMultiplier = 1;
  std::uint8_t bare = 1;
  // Flag 4: the parent name begins with a locant or an italic letter, so a
  // hyphen stands between the prefixes and the parent name.
  std::uint8_t locantFirst = 0;
};

// A name and its locant.
struct LocantedName {
  std::string name;
  LocantCode locant = 0;
};

// The smaller locant (unsigned) first; equal locants by the alphanumerical
// order of the names.
bool LocantNameLess(const LocantedName& x, const LocantedName& y);

}  // namespace ZQIUPAC
