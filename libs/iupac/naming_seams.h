#pragma once
// The naming steps that ring nomenclature and algorithmic substituent names
// will provide, with their final interfaces. Until those land they give the
// "BLAH" name that marks a part of a name nothing could build, never a
// made-up name.

#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// How often each step below has been asked since the counts were last
// cleared, so that a caller can tell which missing step a "BLAH" came from.
struct NamingSeamUse {
  unsigned long substituents = 0;  // NameSubstituentAlgorithmically
  unsigned long ringParents = 0;   // NameRingParent
  unsigned long ringSystems = 0;   // NameRingSystem
};
// The process-wide counts (naming runs on one thread).
NamingSeamUse& NamingSeamUseCounts();

// Names the substituent reached from parent through first from its zones,
// writing the name and all four flags of out; false when it could not be
// named. For now every group is "BLAH" with flags 1, 1, 1, 0.
bool NameSubstituentAlgorithmically(NamingContext& context, ROVeza::ZQAtomBase* parent,
                                    ROVeza::ZQAtomBase* first, GroupName& out);

// The name of a part whose parent zone is a ring system; "BLAH" for now.
std::string NameRingParent(NamingContext& context);

// Names the ring system of the zone into fragment and writes its atoms'
// locants; false when it cannot be named (always, for now: the fragment
// gets the stem "BLAH").
bool NameRingSystem(NamingContext& context, NameFragment& fragment, unsigned zone);

}  // namespace ZQIUPAC
