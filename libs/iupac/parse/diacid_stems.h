#pragma once
// The skeletons of the retained diacid stems ("SUCCIN", "MALON", "PHTHAL"
// ...) with their two acid carbons, before the groups of the suffix word are
// built on them.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A number or position of 0 means none.
struct DiacidSkeleton {
  std::unique_ptr<ParseFragment> fragment;  // null: not a diacid stem
  ROVeza::ZQAtomBase* a = nullptr;          // the first acid carbon
  ROVeza::ZQAtomBase* b = nullptr;          // the second
  unsigned na = 0, nb = 0;  // the numbers of the groups' element locants
  unsigned pa = 0, pb = 0;  // the positions that take the anionic atoms
};

// Builds the stem's skeleton in the molecule; a stem outside the table
// builds nothing and gives a null fragment.
DiacidSkeleton BuildDiacidSkeleton(ROVeza::ZQMolBase& mol, TokenCode stem);

}  // namespace ZQIUPAC
