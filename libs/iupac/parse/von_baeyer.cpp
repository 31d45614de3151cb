// Carbon skeletons named by their descriptors: von Baeyer bicycles
// ("BICYCLO[2.2.1]HEPT..."), monospiro systems ("SPIRO[4.5]DEC...") and the
// cycloalkanes that carry replacement prefixes, numbered by their rules, and
// the unsaturation endings that follow them ("AN", "-2-EN", "A-1,3-DIEN").

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// Skeletons beyond the largest multiplying prefix cannot be named.
constexpr std::uint64_t kLargestSkeleton = 999;

// A number token (its value, 64-bit so that sums of large numbers cannot
// wrap), or "0" when `zero_allowed`; false for any other token.
bool ReadCount(NameLexer& lexer, std::uint64_t& value, bool zero_allowed) {
  const TokenCode token = lexer.NextToken();
  // Negative values are rejected so that the cast to an unsigned 64-bit value cannot wrap.
  if (token == Tok::NUMBER && lexer.GetNumber() >= 0) {
    value = static_cast<std::uint64_t>(lexer.GetNumber());
    return true;
  }
  // ZERO is a token of its own, separate from NUMBER; only callers that allow a zero count accept
  // it.
  if (token == Tok::ZERO && zero_allowed) {
    value = 0;
    return true;
  }
  return false;
}

// The value of the number token just read as a plain locant; false when it
// does not fit the locant's 16-bit number.
bool NumberLocant(const NameLexer& lexer, LocantCode& locant) {
  const std::int32_t n = lexer.GetNumber();
  // Locant 0 is rejected along with anything above 0xffff.
  if (n <= 0 || n > 0xffff) return false;
  locant = PlainLocant(static_cast<unsigned>(n));
  return true;
}

// Both "." and "," are accepted between the counts of a bracket descriptor.
bool IsBracketSeparator(TokenCode token) { return token == Tok::FULL_STOP || token == Tok::COMMA; }

// The atom's integer type stores its plain locant. It is stored in slot number - 1 of the
// fragment, so number must lie between 1 and the fragment size.
ZQAtomBase* NewSkeletonCarbon(ROVeza::ZQMolBase& mol, ParseFragment& fragment, unsigned number, unsigned h) {
  ZQAtomBase* atom = mol.NewAtom(6);
  atom->SetIntType(static_cast<int>(PlainLocant(number)));
  atom->SetImplicitHCount(h);
  fragment.atoms[number - 1] = atom;
  return atom;
}

}  // namespace

// PROP and BUT give 3 and 4 directly, and other sizes come from a multiplier stem. The result is
// 0, with nothing consumed, for any other token.
unsigned ReadRingSizeStem(NameParser& parser) {
  const TokenCode stem = parser.lexer.PeekToken();
  if (stem == Tok::PROP || stem == Tok::BUT) {
    parser.lexer.NextToken();
    return stem == Tok::PROP ? 3 : 4;
  }
  return IsMultiplierStem(stem) ? parser.ParseMultiplier() : 0;
}

// Reads "BI CYCLO [a.b.c]" and then a stem whose count must equal a + b + c + 2. Only c may be
// zero. Example: "BICYCLO[2.2.1]HEPT" gives 2 + 2 + 1 + 2 = 7, and the multiplier must read 7.
bool NameParser::ParseVonBaeyerSkeleton() {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::uint64_t c = 0;
  if (lexer.NextToken() != Tok::BI || lexer.NextToken() != Tok::CYCLO ||
      lexer.NextToken() != Tok::OPEN_BRACKET || !ReadCount(lexer, a, false) ||
      !IsBracketSeparator(lexer.NextToken()) || !ReadCount(lexer, b, false) ||
      !IsBracketSeparator(lexer.NextToken()) || !ReadCount(lexer, c, true) ||
      lexer.NextToken() != Tok::CLOSE_BRACKET || a == 0 || b == 0)
    return false;
  // The two bridgeheads come on top of the three bridge counts; the 64-bit sum is checked against
  // kLargestSkeleton before narrowing.
  const std::uint64_t total = a + b + c + 2;
  if (total > kLargestSkeleton) return false;
  const auto n = static_cast<unsigned>(total);
  // A total of four, bicyclo[1.1.0], takes the BUT stem rather than a multiplier.
  if (n == 4) {
    if (lexer.NextToken() != Tok::BUT) return false;
  } else if (!IsMultiplierStem(lexer.PeekToken()) || ParseMultiplier() != n) {
    return false;
  }
  const auto ua = static_cast<unsigned>(a);
  const auto ub = static_cast<unsigned>(b);
  // Any earlier assembly fragment is dropped before new atoms go into the molecule.
  assemblyFragment.reset();
  auto fragment = std::make_unique<ParseFragment>(n);
  // Numbers 1 to n form a chain in which bridgeheads 1 and a + 2 get one hydrogen and the rest
  // two. The chain breaks only before atom a + b + 3, where the third bridge starts. Example
  // [2.2.1]: chain 1-2-3-4-5-6, with atom 7 not bonded to 6.
  for (unsigned i = 1; i <= n; ++i) {
    const bool bridgehead = i == 1 || i == ua + 2;
    ZQAtomBase* atom = NewSkeletonCarbon(*molecule, *fragment, i, bridgehead ? 1 : 2);
    if (i != 1 && i != ua + ub + 3) molecule->NewBond(fragment->atoms[i - 2], atom, 1);
  }
  ZQAtomBase* const first = fragment->atoms[0];
  // Closes the second bridge by bonding atom a + b + 2 back to atom 1; in the [2.2.1] example this
  // is 6-1.
  molecule->NewBond(first, fragment->atoms[ua + ub + 1], 1);
  // A non-empty third bridge (atoms a + b + 3 to n) hangs between atom 1 and atom a + 2, so in
  // [2.2.1] atom 7 bonds to 1 and 4. With c = 0 the two bridgeheads are bonded directly; in
  // [1.1.0] that bond is 1-3.
  if (c > 0) {
    molecule->NewBond(first, fragment->atoms[ua + ub + 2], 1);
    molecule->NewBond(fragment->atoms[ua + 1], fragment->atoms[n - 1], 1);
  } else {
    molecule->NewBond(first, fragment->atoms[ua + 1], 1);
  }
  assemblyFragment = std::move(fragment);
  return true;
}

// Each count must be at least 2, and at least two counts are needed. Every bridge closes on the
// one spiro atom, so the size is the sum of the counts plus 1. Example "SPIRO[4.5]DEC": atoms 1-4,
// spiro atom 5 with no hydrogen, then atoms 6-10. The ends of each bridge are bonded to atom 5.
bool NameParser::ParseSpiroSkeleton() {
  if (lexer.NextToken() != Tok::SPIRO || lexer.NextToken() != Tok::OPEN_BRACKET) return false;
  std::vector<unsigned> bridges;
  std::uint64_t total = 1;
  for (;;) {
    std::uint64_t x = 0;
    if (!ReadCount(lexer, x, false) || x < 2) return false;
    total += x;
    if (total > kLargestSkeleton) return false;
    bridges.push_back(static_cast<unsigned>(x));
    const TokenCode next = lexer.NextToken();
    if (next == Tok::CLOSE_BRACKET) break;
    if (!IsBracketSeparator(next)) return false;
  }
  if (bridges.size() < 2) return false;
  const auto n = static_cast<unsigned>(total);
  if (!IsMultiplierStem(lexer.PeekToken()) || ParseMultiplier() != n) return false;
  assemblyFragment.reset();
  auto fragment = std::make_unique<ParseFragment>(n);
  unsigned number = 0;
  ZQAtomBase* spiro = nullptr;
  for (unsigned length : bridges) {
    ZQAtomBase* firstOfBridge = nullptr;
    ZQAtomBase* previous = nullptr;
    for (unsigned i = 0; i < length; ++i) {
      ZQAtomBase* atom = NewSkeletonCarbon(*molecule, *fragment, ++number, 2);
      if (previous != nullptr) molecule->NewBond(previous, atom, 1);
      if (firstOfBridge == nullptr) firstOfBridge = atom;
      previous = atom;
    }
    if (spiro == nullptr) spiro = NewSkeletonCarbon(*molecule, *fragment, ++number, 0);
    molecule->NewBond(spiro, firstOfBridge, 1);
    molecule->NewBond(spiro, previous, 1);
  }
  assemblyFragment = std::move(fragment);
  return true;
}

// Only CYCLO and a ring-size stem of at least 3 are accepted; BuildCycloalkane provides the
// fragment.
bool NameParser::ParseCycloalkaneSkeleton() {
  if (lexer.NextToken() != Tok::CYCLO) return false;
  // One or two atoms make no ring.
  const unsigned size = ReadRingSizeStem(*this);
  if (size < 3) return false;
  assemblyFragment.reset();
  assemblyFragment = BuildCycloalkane(*molecule, size);
  return assemblyFragment != nullptr;
}

// "AN" ends a saturated skeleton. A hyphen, number, hyphen and "YL" belong to a substituent
// suffix, so nothing is consumed and true is returned. An optional "A" (a = 1) then demands a
// multiplied ending such as "A-1,3-DIEN", and its absence (a = 0) forbids one. Each locant can
// carry a second locant in parentheses. Every complete group sets a = 2 and records the cursor.
bool NameParser::ParseUnsaturationEnding() {
  if (lexer.PeekToken() == Tok::AN) {
    lexer.NextToken();
    return true;
  }
  const char* const start = lexer.GetCursor();
  if (lexer.PeekToken() == Tok::HYPHEN) {
    lexer.NextToken();
    const bool substituent = lexer.NextToken() == Tok::NUMBER && lexer.NextToken() == Tok::HYPHEN &&
                             lexer.NextToken() == Tok::YL;
    lexer.SetCursor(start);
    if (substituent) return true;
  }
  int a = 0;
  if (lexer.PeekToken() == Tok::A) {
    lexer.NextToken();
    a = 1;
  }
  const char* complete = nullptr;
  std::vector<std::pair<LocantCode, LocantCode>> pairs;
  if (lexer.NextToken() == Tok::HYPHEN) {
    for (;;) {
      pairs.clear();
      bool listed = true;
      for (;;) {
        LocantCode first = 0;
        if (lexer.NextToken() != Tok::NUMBER || !NumberLocant(lexer, first)) {
          listed = false;
          break;
        }
        LocantCode second = 0;
        if (lexer.PeekToken() == Tok::OPEN_PARENTHESIS) {
          lexer.NextToken();
          if (lexer.NextToken() != Tok::NUMBER || !NumberLocant(lexer, second)) {
            listed = false;
            break;
          }
          if (lexer.NextToken() != Tok::CLOSE_PARENTHESIS) {
            listed = false;
            break;
          }
        }
        pairs.emplace_back(first, second);
        if (lexer.PeekToken() != Tok::COMMA) break;
        lexer.NextToken();
      }
      // A broken locant list or a missing hyphen ends the loop; groups already completed are kept.
      if (!listed || lexer.NextToken() != Tok::HYPHEN) break;
      const std::size_t k = pairs.size();
      const TokenCode word = lexer.PeekToken();
      TokenCode t = 0;
      if (word == Tok::DI) {
        // A multiplied ending without the leading "A" rejects the whole ending, not just this
        // group.
        if (a == 0) return false;
        if (k != 2) break;
        lexer.NextToken();
        t = lexer.NextToken();
      } else if (IsMultiplierStem(word)) {
        if (a == 0) return false;
        // The multiplier must equal the number of locants. An "A" after it is skipped except for
        // three locants, where it ends the loop.
        if (k < 3 || ParseMultiplier() != k) break;
        t = lexer.NextToken();
        if (t == Tok::A) {
          if (k == 3) break;
          t = lexer.NextToken();
        }
      } else {
        // A single unsaturation after a leading "A" rejects the ending.
        if (a == 1) return false;
        if (k != 1) break;
        t = lexer.NextToken();
      }
      if (t != Tok::EN && t != Tok::YN) break;
      // Each locant pair must name an existing single bond of the skeleton. Example "A-1,3-DIEN":
      // pairs (1, 0) and (3, 0) with DI and k = 2 make both of those bonds double.
      for (const auto& [first, second] : pairs) {
        ROVeza::ZQBondBase* bond = assemblyFragment->FindLocantBond(first, second);
        if (bond == nullptr || bond->GetOrder() != 1) return false;
        SetBondOrderAdjustingHydrogens(bond, t == Tok::EN ? 2 : 3);
      }
      complete = lexer.GetCursor();
      a = 2;
      // Another hyphen starts a further group, as in "-1-EN-3-YN"; the rule on the leading "A" no
      // longer applies once a = 2.
      if (lexer.NextToken() != Tok::HYPHEN) break;
    }
  }
  // Without a complete group the ending fails. Otherwise the cursor returns to the end of the last
  // complete group, giving back any trailing hyphen or partial group.
  if (a != 2) return false;
  lexer.SetCursor(complete);
  return true;
}

}  // namespace ZQIUPAC
