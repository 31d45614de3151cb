#pragma once
// The skeletons of the retained acid stems ("ACET", "OLE", "BENZ",
// "NICOTIN" ...): the carbon chain or ring system with its fixed groups,
// numbering, Greek and element locants and double-bond geometry, plus the
// acid carbon (a CH3, CH4 for "FORM") that the suffix step turns into the
// characteristic group.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

struct AcidStemSkeleton {
  std::unique_ptr<ParseFragment> fragment;  // null: the stem is not a retained acid stem
  ROVeza::ZQAtomBase* acidCarbon = nullptr;
  // The acid carbon is position 1 of a carbon chain: the suffix step may
  // give positions 2 to 6 their Greek locants.
  bool inChain = false;
  // The number of the element locants of the group (N^3 of nicotinamide).
  unsigned locantNumber = 1;
};

// Builds the skeleton of the stem in the molecule. With "ACET" and the
// suffix "IC" or "ACID", position 1 and the preferred atom become the methyl
// carbon, so that an unlocanted prefix lands there. A stem outside the
// tables builds nothing and gives a null fragment.
AcidStemSkeleton BuildAcidStemSkeleton(ROVeza::ZQMolBase& mol, TokenCode stem, TokenCode suffix);

// Makes the bond between positions k and k+1 double (both ends CH) with the
// cis (3) or trans (4) mark against position k-1 and position k+2, or, at
// the end of the slots, the first other neighbour of position k+1. No bond
// between the two positions: nothing changes. Needs 2 <= k < SlotCount().
void SetChainDoubleBond(unsigned k, ParseFragment& fragment, bool cis);

// The number of retained one-group acid stems, for checks.
unsigned AcidStemCount();
// The stem codes of the tables in code order, for checks.
TokenCode AcidStemAt(unsigned index);

}  // namespace ZQIUPAC
