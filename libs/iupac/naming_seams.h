#pragma once
// The counts of the places where a name gets "BLAH", so that a caller can
// tell which step a "BLAH" came from, and the entry of the algorithmic
// substituent names.

#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// How often each step below has been asked since the counts were last
// cleared, so that a caller can tell which missing step a "BLAH" came from.
struct NamingSeamUse {
  // Substituents NameSubstituentAlgorithmically could not name ("BLAH").
  unsigned long substituents = 0;
  // Polycycles that no route names ("BLAH", "spiro[BLAH]"), with the
  // saturated-skeleton key of the latest one.
  unsigned long complexRings = 0;
  std::string lastUnnamedPolycycle;
  // Fusion names whose descriptors are not computed ("[BLAH]").
  unsigned long orthoFusedPairs = 0;
  unsigned long tricyclicFusions = 0;
  // Not a seam: ring systems with an atom no ring name expresses (a free
  // valence, or a replacement prefix that cannot be formed): "BLAH" in the
  // stem.
  unsigned long inexpressibleRings = 0;
};
// The process-wide counts (naming runs on one thread).
NamingSeamUse& NamingSeamUseCounts();

// Names the substituent reached from parent through first from its zones,
// writing the name and all four flags of out; false when it could not be
// named (substituent_names.cpp).
bool NameSubstituentAlgorithmically(NamingContext& context, ROVeza::ZQAtomBase* parent,
                                    ROVeza::ZQAtomBase* first, GroupName& out);

}  // namespace ZQIUPAC
