#pragma once
// MDL query drawings as query molecules: a molfile or RXN file read in query
// mode keeps its query features (atom lists, "A" and "Q" atoms, query bond
// types, ring-bond and substitution counts, unsaturation, hydrogen counts,
// topology, stereo care) as generic data on its atoms and bonds; the builder
// turns each atom and bond into a query atom or bond with a match
// expression, which the substructure search then matches.

#include <vector>

#include "chem/formats/mdl_match_expressions.h"

namespace ROVeza {

class ZQAtomBase;
class ZQExprBase;
class ZQMolBase;
class ZQQBondBase;
class ZQQMolBase;
class zqmolistream;

// Option bits of the builder.
inline constexpr unsigned ZQMDLQuerySuppressH = 0x1;    // leave hydrogens out, count them instead
inline constexpr unsigned ZQMDLQueryNotAromatic = 0x2;  // bonds that cannot be aromatic must not be
inline constexpr unsigned ZQMDLQueryChainBonds =
    0x4;  // undrawn topology: chain bonds stay chain bonds
inline constexpr unsigned ZQMDLQueryAromaticAtoms =
    0x8;  // aromatic atom terms, stereo, product H, components

// Appends to query one query atom per kept atom of mol and one query bond per
// kept bond, with their expressions; the query's title becomes mol's. Always
// true. mol's in-ring marks must be perceived.
bool ZQBuildMDLQueryExpressions(ZQQMolBase& query, const ZQMolBase& mol, unsigned options);

// One molfile record (one RXN file) read in query mode into a scratch
// molecule, then built into the query molecule (pass it empty); false when
// the read fails.
bool ZQReadMDLQuery(zqmolistream& in, ZQQMolBase& query, unsigned options);
bool ZQReadRXNQuery(zqmolistream& in, ZQQMolBase& query, unsigned options);

// The elements each atom may be, by atom index: a list atom its list (or,
// for an exclusion list, every other atomic number from 0 to 111), "A" all
// but hydrogen, "Q" all but hydrogen and carbon, any other atom its own.
void ZQBuildAllowedElementSets(const ZQMolBase& mol, std::vector<ZQMDLElementSet>& sets);

// The atom's hydrogen terms added to expr (which the result replaces; expr
// itself when nothing is added). With suppress, hydrogens left out of the
// query are counted through the neighbours' allowed-element sets.
ZQExprBase* ZQAddMDLHydrogenTerms(const ZQAtomBase* atom, ZQExprBase* expr, bool suppress,
                                  const std::vector<ZQMDLElementSet>& sets);

// For value 1 or 2 (a bond direction), the bond's expression becomes
// And(its expression, Stereo(value)) and the answer is true; any other value
// changes nothing.
bool ZQAndBondStereoTerm(ZQQBondBase* bond, int value);

}  // namespace ROVeza
