#pragma once
// Locant codes: construction, order and text. A LocantCode holds the kind in
// bits 24-31 (element letter, o/m/p, Greek letter or plain number), the
// number in bits 8-23 (0 none), a letter in bits 4-7 (0 none, 1..15 "a" to
// "o") and the prime count in bits 0-3 (1..4 printed, other values not).
// Codes are ordered as unsigned numbers, so every element, o/m/p and Greek
// locant sorts before every plain number.

#include <string>
#include <vector>

#include "iupac/locant_code.h"

namespace ZQIUPAC {

// Kinds of the top byte; other values are undefined and print "BLAH".
enum LocantKind : unsigned {
  kLocantKindC = 0x02,
  kLocantKindN = 0x03,
  kLocantKindO = 0x04,
  kLocantKindP = 0x05,
  kLocantKindS = 0x06,
  kLocantKindSe = 0x08,
  kLocantKindTe = 0x0a,
  kLocantKindOrtho = 0x0b,
  kLocantKindMeta = 0x0c,
  kLocantKindPara = 0x0d,
  kLocantKindAlpha = 0x0e,
  kLocantKindBeta = 0x0f,
  kLocantKindGamma = 0x10,
  kLocantKindDelta = 0x11,
  kLocantKindEpsilon = 0x12,
  kLocantKindPlain = 0x7f,
};

// The plain kind without a number: "no locant given", like 0.
inline constexpr LocantCode kLocantUnspecified = 0x7f000000u;

// A locant from its fields; number, letter and primes are cut to their
// field widths.
constexpr LocantCode MakeLocant(unsigned kind, unsigned number, unsigned letter = 0,
                                unsigned primes = 0) {
  return ((kind & 0xffu) << 24) | ((number & 0xffffu) << 8) | ((letter & 0xfu) << 4) |
         (primes & 0xfu);
}
// The plain numeric locant n (0x7f000000 + n * 256).
constexpr LocantCode PlainLocant(unsigned number) {
  return MakeLocant(kLocantKindPlain, number);
}

constexpr unsigned LocantKindOf(LocantCode code) { return code >> 24; }
constexpr unsigned LocantNumberOf(LocantCode code) { return (code >> 8) & 0xffffu; }
constexpr unsigned LocantLetterOf(LocantCode code) { return (code >> 4) & 0xfu; }
constexpr unsigned LocantPrimesOf(LocantCode code) { return code & 0xfu; }

// Whether the code stands for "no locant" (0 or the bare plain kind).
constexpr bool IsUnspecifiedLocant(LocantCode code) {
  return code == 0 || code == kLocantUnspecified;
}

// A growable list of locants.
using LocantList = std::vector<LocantCode>;

// True when a is below b as unsigned 32-bit numbers.
constexpr bool LocantCodeLess(LocantCode a, LocantCode b) { return a < b; }

// The locant's text in the internal name form: kind, number, primes, letter
// (N, N', 4a, 2'a, N2); "BLAH" for an undefined kind. The number-first form
// (number, letter, "-", kind, primes: 2-N) applies only to a code with a
// number and a kind text.
std::string FormatLocant(LocantCode code, bool numberFirst);

// Sorts the list ascending by LocantCodeLess.
void SortLocants(LocantList& list);

// Sorts the list, then joins the texts of its specified codes with "," and
// ends them with "-"; empty when no code is specified.
std::string FormatLocantList(LocantList& list, bool numberFirst);

}  // namespace ZQIUPAC
