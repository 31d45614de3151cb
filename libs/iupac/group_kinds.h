#pragma once
// Characteristic-group kinds (0..585, the smaller non-zero kind the more
// senior): the kind of a final perception code under a style, kind names,
// the member atoms of a group, the choice of functional-class naming and
// the test that keeps a terminal group carbon out of a chain parent.

#include <string>

#include "iupac/style_preset.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The kind of a final perception code (AtomRecord word 3) under the style;
// 0 for codes without a kind and for any value outside 0..1048.
int GroupKindOfAtomCode(int code, const StylePreset& style);

// The kind's name; "unknown" for kinds without one (417..423 and every
// number outside 0..585).
const char* GroupKindName(int kind);

// Whether an atom with this pass-1 code (AtomRecord word 4) belongs to a
// group of the kind as one of its non-central atoms.
bool IsGroupMemberCode(int kind, int pass1Code);

// Whether a part whose senior kind this is is named as a functional class
// rather than as a parent hydride with suffixes.
bool IsFunctionalClassKind(int kind, const StylePreset& style);

// Whether a carbon reached by the bond stays out of a chain parent when the
// part's senior kind is this.
bool IsCarbonKeptOutOfChain(const ROVeza::ZQAtomBase* carbon, const ROVeza::ZQBondBase* bond,
                            const StylePreset& style, int seniorKind);

}  // namespace ZQIUPAC
