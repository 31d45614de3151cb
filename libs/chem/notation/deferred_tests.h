#pragma once
// The tests of a substructure match that need more than one atom or bond:
// tetrahedral stereo (images of the neighbours), cis/trans stereo (images of
// a neighbour on each side), component-level grouping (target components)
// and terminal-atom claims. The matcher calls them at fixed points; the maps
// are indexed by query atom and bond index.

#include <utility>
#include <vector>

#include "chem/notation/query_expressions.h"

namespace ROVeza {

class ZQMolBase;

// (query atom index, group number) for each grouped query atom.
using ZQComponentGroups = std::vector<std::pair<unsigned, unsigned>>;

ZQTriValue ZQEvalAtomStereoExpr(const ZQExprBase* expr, const ZQAtomBase* query, ZQAtomBase* const* atomMap);
// True when every mapped atom of the list evaluates to true.
bool ZQCheckAtomStereo(const std::vector<ZQAtomBase*>& stereoAtoms, ZQAtomBase* const* atomMap);

ZQTriValue ZQEvalBondStereoExpr(const ZQExprBase* expr, const ZQBondBase* query, ZQAtomBase* const* atomMap,
                                ZQBondBase* const* bondMap);
// True when no bond of the list evaluates to false.
bool ZQCheckCisTrans(const std::vector<ZQBondBase*>& stereoBonds, ZQAtomBase* const* atomMap,
                     ZQBondBase* const* bondMap);

// 3 (cis) or 4 (trans) of the references about a ring double bond from the
// shortest ring path of at most 7 atoms between its ends; 0 when undecided.
unsigned ZQRingPathCisTrans(const ZQBondBase* bond, const ZQAtomBase* r1, const ZQAtomBase* r2);

bool ZQCheckComponentGroups(const ZQAtomBase* target, unsigned queryAtomIdx, const ZQComponentGroups& groups,
                            ZQAtomBase* const* atomMap, const int* labels);

// claimed holds one flag per target atom index and grows as needed.
ZQTriValue ZQEvalTerminalExpr(const ZQExprBase* expr, const ZQAtomBase* query, ZQAtomBase* const* atomMap,
                              std::vector<bool>& claimed);
bool ZQCheckTerminalAtoms(const std::vector<ZQAtomBase*>& terminalAtoms, ZQAtomBase* const* atomMap,
                          const ZQMolBase& query);

}  // namespace ROVeza
