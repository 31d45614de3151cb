#pragma once
// The word layer under name construction: numerical terms ("meth",
// "dodec", "icos"), the three families of multiplying prefixes ("di",
// "bis", "tetr"), element stems ("ferr", "az") and the parent hydride names
// of single elements ("azane", "oxidanium", "$l^{5}-phosphane"). Pure
// functions of their arguments and of the style flags.

#include <string>

#include "iupac/style_preset.h"

namespace ZQIUPAC {

// The numerical term of n: fixed terms up to 11 (and 20, 21), every other
// count composed from its digits, units first; digits above the thousands
// are ignored; 0 gives "". Style flags 2 and 3 choose "eicos"/"heneicos".
std::string NumericalTerm(unsigned n, const StylePreset& style);

// "mono", "di", "tri", "tetra", else the numerical term followed by "a".
std::string MultiplyingPrefix(unsigned n, const StylePreset& style);

// "bis", "tris", "tetrakis", else the numerical term followed by "akis".
std::string ComplexMultiplyingPrefix(unsigned n, const StylePreset& style);

// The multiplying prefix before a word that begins with the letter next:
// the final "a" of 4 and above is dropped before "a" and "o" ("tetr",
// "pent"); 1 to 3 are "mono", "di", "tri".
std::string ElidedMultiplyingPrefix(unsigned n, char next, const StylePreset& style);

// The element's stem for derived names ("ferr", "cupr", "az"); empty for an
// element without one.
std::string ElementNameStem(unsigned atomicNumber);

// Endings of ElementHydrideParentName.
enum HydrideSuffixKind : unsigned {
  kHydrideParent = 0,    // the hydride itself ("azane")
  kHydrideYl = 1,        // "azanyl"
  kHydrideYlidene = 2,   // "azanylidene"
  kHydrideYlidyne = 3,   // "azanylidyne"
};

// The mononuclear parent hydride of the element with bonding number
// bondingNumber and charge charge, with the ending of suffix kind 0..3.
// A neutral hydride with a non-standard bonding number gets the lambda
// prefix and sets lambdaUsed (which is left alone otherwise). Empty when the
// element, charge and bonding number have no such name.
std::string ElementHydrideParentName(unsigned atomicNumber, unsigned bondingNumber, int charge,
                                     const StylePreset& style, bool& lambdaUsed,
                                     unsigned suffixKind);

}  // namespace ZQIUPAC
