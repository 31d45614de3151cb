#pragma once
// Characteristic-group perception: every atom of a part gets a perception
// code (0..1048) for its local environment, refined three times by the codes
// of its neighbours. The codes go to the AtomRecords of the part's naming
// context: word 4 the first-pass code, words 5 and 6 the second- and
// third-pass codes, word 3 the final code.

#include <cstdint>
#include <span>

namespace ROVeza {
class ZQAtomBase;
}

namespace ZQIUPAC {

struct NamingContext;

// Fills the group codes of every AtomRecord of the context. The context's
// atoms must be bound (NamingContext::BindAtoms): a dummy atom is looked up
// through its map number, which must be its index, and its saved map number
// decides whether it is an attachment point.
void PerceiveCharacteristicGroups(NamingContext& context);

// What the refinement rules see of one atom's neighbours in the word being
// refined: n(k), the number of neighbours of code k, for every code (at
// least kGroupCodeLimit entries), the codes of the neighbours across the
// atom's first double and first triple bond (-1 when there is none) and
// whether the atom has a double bond to carbon.
struct GroupNeighbourView {
  std::span<const std::uint8_t> counts;
  int doublePartnerCode = -1;
  int triplePartnerCode = -1;
  bool doubleBondToCarbon = false;
};

// The code that the rule list of a refinement pass (2, 3 or 4) gives an
// atom of this code with these neighbours; the code itself when it is not
// an entry code of the pass or when no rule decides.
int RefineGroupCode(int pass, int code, const GroupNeighbourView& view);

// Whether one of the atom's bonds has order 2 and carbon at its other end.
bool HasDoubleBondToCarbon(const ROVeza::ZQAtomBase* atom);

}  // namespace ZQIUPAC
