#include "iupac/locants.h"

#include <algorithm>

namespace ZQIUPAC {

namespace {

// Text of each kind; null for an undefined kind.
const char* KindText(unsigned kind) {
  switch (kind) {
    case kLocantKindC: return "C";
    case kLocantKindN: return "N";
    case kLocantKindO: return "O";
    case kLocantKindP: return "P";
    case kLocantKindS: return "S";
    case kLocantKindSe: return "Se";
    case kLocantKindTe: return "Te";
    case kLocantKindOrtho: return "o";
    case kLocantKindMeta: return "m";
    case kLocantKindPara: return "p";
    case kLocantKindAlpha: return "$a";
    case kLocantKindBeta: return "$b";
    case kLocantKindGamma: return "$g";
    case kLocantKindDelta: return "$d";
    case kLocantKindEpsilon: return "$e";
    case kLocantKindPlain: return "";
    default: return nullptr;
  }
}

// One to four primes: two primes are one quotation mark.
const char* PrimeText(unsigned primes) {
  switch (primes) {
    case 1: return "'";
    case 2: return "\"";
    case 3: return "\"'";
    case 4: return "\"\"";
    default: return "";
  }
}

}  // namespace

std::string FormatLocant(LocantCode code, bool numberFirst) {
  const char* kind = KindText(LocantKindOf(code));
  if (kind == nullptr) return "BLAH";
  const unsigned number = LocantNumberOf(code);
  const unsigned letter = LocantLetterOf(code);
  const std::string numberText = number != 0 ? std::to_string(number) : std::string();
  const char* primes = PrimeText(LocantPrimesOf(code));

  if (numberFirst && number != 0 && *kind != '\0') {
    std::string text = numberText;
    if (letter != 0) text += static_cast<char>('a' + letter - 1);
    text += '-';
    text += kind;
    text += primes;
    return text;
  }
  // Built from the kind text rather than assigned to an empty string, which
  // GCC 12 with the sanitizers reports as a possible overlap (-Wrestrict).
  std::string text(kind);
  text += numberText;
  text += primes;
  if (letter != 0) text += static_cast<char>('a' + letter - 1);
  return text;
}

void SortLocants(LocantList& list) { std::sort(list.begin(), list.end(), LocantCodeLess); }

std::string FormatLocantList(LocantList& list, bool numberFirst) {
  SortLocants(list);
  std::string text;
  bool written = false;
  for (LocantCode code : list) {
    if (IsUnspecifiedLocant(code)) continue;
    if (written) text += ',';
    text += FormatLocant(code, numberFirst);
    written = true;
  }
  if (written) text += '-';
  return text;
}

}  // namespace ZQIUPAC
