#pragma once
// The naming steps that polycycle nomenclature will provide, with their
// final interfaces, and the entry of the algorithmic substituent names.
// Until the polycycle steps land they give the "BLAH" name that marks a
// part of a name nothing could build (or report that they could not name),
// never a made-up name.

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
  unsigned long complexRings = 0;     // NameComplexRing
  unsigned long orthoFusedPairs = 0;  // NameOrthoFusedPair
  unsigned long tricyclicFusions = 0; // NameTricyclicFusion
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

// Names a prepared ring system of more than one ring into fragment and
// numbers it; for now the stem is "BLAH" and the result false.
bool NameComplexRing(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring);

// Names a polycycle of two ortho-fused components by fusion rules; false
// (not named) for now.
bool NameOrthoFusedPair(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring);

// Names a polycycle of three ortho-fused monocycles by fusion rules; false
// (not named) for now.
bool NameTricyclicFusion(NamingContext& context, NameFragment& fragment, ROVeza::ZQMolBase& ring);

}  // namespace ZQIUPAC
