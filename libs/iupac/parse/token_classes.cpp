/*
 * Classifies lexer token codes for the grammar rules (short chain stems, halide words, ring
 * "carbo" suffix forms, chalcogen acid stems and class words, hydride stems, oxime words) by
 * linear scans of small constant tables, and builds the few pieces that depend on them.
 * BuildChalcogenAcidCarbon adds a carbon bearing =X and -YH to a molecule from a table of element
 * pairs. The readers that take a NameLexer or NameParser save the cursor and put it back when the
 * expected sequence is not there, so a failed look-ahead consumes nothing.
 * NameParser::ParseIonCharge puts an optional mass number and a parenthesised charge on the first
 * atom of the current fragment through ParseChargeInParentheses. ParseAcylHalide reads one or two
 * halide words after an acyl word and passes them to BuildFunctionalFragment.
 */
#include "iupac/parse/token_classes.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstring>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/builders/functional_builders.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// A key with the token it maps to, for the linear lookups below; the first row whose key matches
// wins.
struct TokenPair {
  TokenCode key;
  TokenCode value;
};

// Each ring suffix with the form it takes after "CARBOXYLIC" on a ring. WEINREB_AMIDE maps to
// itself, so RingCarboForm returns it unchanged rather than 0.
constexpr TokenPair kRingCarboForms[] = {
    {Tok::ALDEHYDE, Tok::CARBALDEHYDE},
    {Tok::AMIDE, Tok::CARBOXAMIDE},
    {Tok::ANION, Tok::CARBOXYLATE},
    {Tok::HYDRAZIDE, Tok::CARBOHYDRAZIDE},
    {Tok::SELENOAMIDE, Tok::CARBOSELENOAMIDE},
    {Tok::SELENOHYDRAZIDE, Tok::CARBOSELENOHYDRAZIDE},
    {Tok::TELLUROAMIDE, Tok::CARBOTELLUROAMIDE},
    {Tok::TELLUROHYDRAZIDE, Tok::CARBOTELLUROHYDRAZIDE},
    {Tok::THIOAMIDE, Tok::CARBOTHIOAMIDE},
    {Tok::THIOHYDRAZIDE, Tok::CARBOTHIOHYDRAZIDE},
    {Tok::WEINREB_AMIDE, Tok::WEINREB_AMIDE},
};

// Column order of kAcidClassForms: a stem's position here selects the column.
constexpr TokenCode kAcidStems[] = {Tok::CARBOSELENOIC, Tok::CARBOTELLUROIC, Tok::CARBOTHIOIC,
                                    Tok::SULFENIC,      Tok::SULFINIC,       Tok::SULFONIC};
// Row order of kAcidClassForms: a class word's position here selects the row.
constexpr TokenCode kAcidClasses[] = {Tok::ALDEHYDE, Tok::AMIDE, Tok::ANION, Tok::HYDRAZIDE};
// Indexed [class word row][stem column]. Zeros mark pairs with no suffix token (the three
// sulfur-oxo acids have no aldehyde form), and ChalcogenAcidClassForm returns them as it returns
// an unknown pair. Example: SULFONIC is column 5 and AMIDE row 1, giving SULFONAMIDE.
constexpr TokenCode kAcidClassForms[4][6] = {
    {Tok::CARBOSELENOALDEHYDE, Tok::CARBOTELLUROALDEHYDE, Tok::CARBOTHIALDEHYDE, 0, 0, 0},
    {Tok::CARBOSELENOAMIDE, Tok::CARBOTELLUROAMIDE, Tok::CARBOTHIOAMIDE, Tok::SULFENAMIDE, Tok::SULFINAMIDE,
     Tok::SULFONAMIDE},
    {Tok::CARBOSELENOATE, Tok::CARBOTELLUROATE, Tok::CARBOTHIOATE, Tok::SULFENATE, Tok::SULFINATE,
     Tok::SULFONATE},
    {Tok::CARBOSELENOHYDRAZIDE, Tok::CARBOTELLUROHYDRAZIDE, Tok::CARBOTHIOHYDRAZIDE, Tok::SULFENOHYDRAZIDE,
     Tok::SULFINOHYDRAZIDE, Tok::SULFONOHYDRAZIDE},
};

// The mononuclear hydride stems other than the four chalcogen ones; HydrideStemClass puts these in
// class 2.
constexpr TokenCode kHydrideStemsOther[] = {
    Tok::ALUMAN,     Tok::ARSAN,       Tok::ARSORAN,  Tok::ASTATAN,    Tok::AZAN,      Tok::BISMUTHAN,
    Tok::BORAN,      Tok::BROMAN,      Tok::CHLORAN,  Tok::FLUORAN,    Tok::GALLAN,    Tok::GERMAN,
    Tok::INDIGAN,    Tok::IODAN,       Tok::IODINAN,  Tok::PERIODINAN, Tok::PERSULFURAN, Tok::PHOSPHAN,
    Tok::PHOSPHORAN, Tok::PLUMBAN,     Tok::POLAN,    Tok::POLONAN,    Tok::SELENURAN, Tok::SILAN,
    Tok::STANNAN,    Tok::STIBAN,      Tok::STIBORAN, Tok::SULFURAN,   Tok::THALLAN,
};

// Linear membership test over any range of TokenCode, including plain arrays.
template <typename Range>
bool Contains(const Range& range, TokenCode token) {
  for (TokenCode item : range)
    if (item == token) return true;
  return false;
}

// The atoms of a CARBO chalcogen acid group: double-bonded and single-bonded
// element.
struct AcidAtoms {
  // The "CARBO" acid stem this row applies to.
  TokenCode stem;
  // The class word that must come with the stem; bare ACID has its own rows.
  TokenCode classWord;
  // Atomic number of the atom double-bonded to the carbon.
  unsigned doubled;
  // Atomic number of the atom single-bonded to the carbon, which gets one hydrogen.
  unsigned single;
};

// Rows looked up by stem and class word together. A mixed stem puts oxygen on the double bond for
// ACID and for its own element's class word, and swaps the elements for O_ACID. Example:
// CARBOTHIOIC with S_ACID gives =O and -SH (8, 16), with O_ACID =S and -OH (16, 8). The "O..."
// stems that AcidClassAgrees accepts have no rows here.
constexpr AcidAtoms kAcidCarbons[] = {
    {Tok::CARBODISELENOIC, Tok::ACID, 34, 34},   {Tok::CARBODISELENOIC, Tok::SE_ACID, 34, 34},
    {Tok::CARBODITELLUROIC, Tok::ACID, 52, 52},  {Tok::CARBODITELLUROIC, Tok::TE_ACID, 52, 52},
    {Tok::CARBODITHIOIC, Tok::ACID, 16, 16},     {Tok::CARBODITHIOIC, Tok::S_ACID, 16, 16},
    {Tok::CARBOSELENOIC, Tok::ACID, 8, 34},      {Tok::CARBOSELENOIC, Tok::SE_ACID, 8, 34},
    {Tok::CARBOSELENOIC, Tok::O_ACID, 34, 8},    {Tok::CARBOTELLUROIC, Tok::ACID, 8, 52},
    {Tok::CARBOTELLUROIC, Tok::TE_ACID, 8, 52},  {Tok::CARBOTELLUROIC, Tok::O_ACID, 52, 8},
    {Tok::CARBOTHIOIC, Tok::ACID, 8, 16},        {Tok::CARBOTHIOIC, Tok::S_ACID, 8, 16},
    {Tok::CARBOTHIOIC, Tok::O_ACID, 16, 8},
};

}  // namespace

// Only these four stems are mapped; 0 tells the caller the token is not one of them.
unsigned ChainStemLength(TokenCode token) {
  switch (token) {
    case Tok::METH: return 1;
    case Tok::ETH: return 2;
    case Tok::PROP: return 3;
    case Tok::BUT: return 4;
    default: return 0;
  }
}

bool IsHalideWord(TokenCode token) {
  // Function-local table of the halide and pseudohalide anion words, scanned by Contains.
  static constexpr TokenCode kHalides[] = {Tok::AZIDE,      Tok::BROMIDE,         Tok::CHLORIDE,
                                           Tok::CYANIDE,    Tok::FLUORIDE,        Tok::IODIDE,
                                           Tok::ISOCYANATE, Tok::ISOCYANIDE,      Tok::ISOSELENOCYANATE,
                                           Tok::ISOTELLUROCYANATE, Tok::ISOTHIOCYANATE};
  return Contains(kHalides, token);
}

// The first pair whose key is the suffix; 0 when the suffix has no entry.
TokenCode RingCarboForm(TokenCode suffix) {
  for (const TokenPair& pair : kRingCarboForms)
    if (pair.key == suffix) return pair.value;
  return 0;
}

// Finds the class word's row first and then the stem's column in it. The result is 0 when either
// is absent or when the cell itself is 0.
TokenCode ChalcogenAcidClassForm(TokenCode stem, TokenCode class_word) {
  for (int row = 0; row < 4; ++row) {
    if (kAcidClasses[row] != class_word) continue;
    for (int column = 0; column < 6; ++column)
      if (kAcidStems[column] == stem) return kAcidClassForms[row][column];
  }
  return 0;
}

// Bare ACID agrees with every stem, including stems the switch does not list. Each di-chalcogen
// stem takes only its own element's class word; each mono-chalcogen stem takes O_ACID or its own
// element's word. Example: CARBOTHIOIC with S_ACID agrees, with SE_ACID it does not.
bool AcidClassAgrees(TokenCode stem, TokenCode class_word) {
  if (class_word == Tok::ACID) return true;
  switch (stem) {
    case Tok::CARBODISELENOIC:
    case Tok::ODISELENOIC: return class_word == Tok::SE_ACID;
    case Tok::CARBODITELLUROIC:
    case Tok::ODITELLUROIC: return class_word == Tok::TE_ACID;
    case Tok::CARBODITHIOIC:
    case Tok::ODITHIOIC: return class_word == Tok::S_ACID;
    case Tok::CARBOSELENOIC:
    case Tok::OSELENOIC: return class_word == Tok::O_ACID || class_word == Tok::SE_ACID;
    case Tok::CARBOTELLUROIC:
    case Tok::OTELLUROIC: return class_word == Tok::O_ACID || class_word == Tok::TE_ACID;
    case Tok::CARBOTHIOIC:
    case Tok::OTHIOIC: return class_word == Tok::O_ACID || class_word == Tok::S_ACID;
    default: return false;
  }
}

// Uses the first row matching both stem and class word. It adds three new atoms to mol: the carbon
// with one implicit hydrogen, the double-bonded atom, and the single-bonded atom with one implicit
// hydrogen. It returns the carbon for the caller to attach. With no matching row, mol is left
// untouched and null is returned.
ZQAtomBase* BuildChalcogenAcidCarbon(ROVeza::ZQMolBase& mol, TokenCode stem, TokenCode class_word) {
  for (const AcidAtoms& row : kAcidCarbons) {
    if (row.stem != stem || row.classWord != class_word) continue;
    ZQAtomBase* carbon = mol.NewAtom(6);
    carbon->SetImplicitHCount(1);
    ZQAtomBase* doubled = mol.NewAtom(row.doubled);
    mol.NewBond(carbon, doubled, 2);
    ZQAtomBase* single = mol.NewAtom(row.single);
    single->SetImplicitHCount(1);
    mol.NewBond(carbon, single, 1);
    return carbon;
  }
  return nullptr;
}

namespace {

// In the order the look-ahead tries them.
constexpr TokenCode kOximeWords[] = {Tok::OXIME, Tok::HYDRAZONE, Tok::THIOXIME, Tok::SELENOXIME, Tok::TELLUROXIME};

}  // namespace

// Membership in kOximeWords, whose order matters only to OximeWordAhead.
bool IsOximeWord(TokenCode token) {
  return std::find(std::begin(kOximeWords), std::end(kOximeWords), token) != std::end(kOximeWords);
}

// The first word, in table order, for which ScanAhead reports true. OXIME is tried before THIOXIME
// and the other chalcogen forms.
TokenCode OximeWordAhead(NameLexer& lexer) {
  for (TokenCode word : kOximeWords)
    if (lexer.ScanAhead(word)) return word;
  return 0;
}

// Only these nine codes pass: the o, m and p markers and the hyphenated sec and tert prefixes.
bool IsMarkerAfterMultiplierHyphen(TokenCode token) {
  return token == Tok::P || token == Tok::M || token == Tok::O || token == Tok::ORTHO || token == Tok::SEC_BUTOXY ||
         token == Tok::SEC_BUTYL || token == Tok::TERT_AMYL || token == Tok::TERT_BUTOXY || token == Tok::TERT_BUTYL;
}

// Needs a blank followed by either an oxime word, or (for a count of two or more) a multiplier
// equal to count, an optional "A" and then an oxime word. Example: count 2 with " DIOXIME" reads
// DI as 2 and then OXIME. The cursor is restored whenever neither shape matches.
TokenCode ReadOximeWordAfterBlank(NameParser& parser, std::uint32_t count) {
  NameLexer& lexer = parser.lexer;
  const char* back = lexer.GetCursor();
  if (lexer.NextToken() == Tok::BLANK) {
    if (IsOximeWord(lexer.PeekToken())) return lexer.NextToken();
    // ParseMultiplier consumes the prefix even when its value differs from count; the restore
    // below undoes that.
    if (count >= 2 && parser.ParseMultiplier() == count) {
      // The multiplier's own vowel ("TETRAOXIME") stays after it.
      if (lexer.PeekToken() == Tok::A) lexer.NextToken();
      // The word after the multiplier must itself be an oxime word; otherwise everything read is
      // given back.
      if (const TokenCode word = lexer.NextToken(); IsOximeWord(word)) return word;
    }
  }
  lexer.SetCursor(back);
  return 0;
}

// Class 1 for the four chalcogen hydride stems listed here, class 2 for kHydrideStemsOther, 0 for
// any other token.
unsigned HydrideStemClass(TokenCode token) {
  switch (token) {
    case Tok::OXIDAN:
    case Tok::SELAN:
    case Tok::SULFAN:
    case Tok::TELLAN: return 1;
    default: return Contains(kHydrideStemsOther, token) ? 2 : 0;
  }
}

namespace {

// The oxidation states written as Roman numerals, longest first so that
// "III" is not read as "I".
int ReadRomanNumeral(const char* text, std::size_t& length) {
  static constexpr struct {
    const char* text;
    int value;
  } kNumerals[] = {{"VIII", 8}, {"III", 3}, {"VII", 7}, {"II", 2}, {"IV", 4}, {"VI", 6}, {"I", 1}, {"V", 5}};
  for (const auto& numeral : kNumerals) {
    const std::size_t n = std::strlen(numeral.text);
    // A numeral matches only when ")" follows it directly, so "IV)" can match only the IV entry.
    // The length excludes the ")" so the caller can still read it as CLOSE_PARENTHESIS. A return
    // of 0 means no numeral.
    if (std::strncmp(text, numeral.text, n) == 0 && text[n] == ')') {
      length = n;
      return numeral.value;
    }
  }
  return 0;
}

}  // namespace

// Works on the first atom of the current fragment; with no fragment, or an empty one, it returns
// whatever ShowPosition returns. A hyphen and a number, such as "-14", set that atom's mass to 14.
// A hyphen without a number is given back and ends the method with no charge read.
bool NameParser::ParseIonCharge() {
  ZQAtomBase* atom = fragment != nullptr && !fragment->atoms.empty() ? fragment->atoms[0] : nullptr;
  if (atom == nullptr) return lexer.ShowPosition();
  if (lexer.PeekToken() == Tok::HYPHEN) {
    const char* before = lexer.GetCursor();
    lexer.NextToken();
    if (lexer.PeekToken() == Tok::NUMBER) {
      lexer.NextToken();
      atom->SetMass(static_cast<unsigned>(lexer.GetNumber()));
    } else {
      lexer.SetCursor(before);
      return true;
    }
  }
  if (lexer.PeekToken() != Tok::OPEN_PARENTHESIS) return true;
  // The charge starts as the atom's own, so a parse that fails before assigning it writes the same
  // value back.
  int charge = atom->GetFormalCharge();
  const bool read = ParseChargeInParentheses(charge);
  atom->SetFormalCharge(charge);
  return read;
}

// Accepts three forms. A sign with an optional number, where "(+)" means +1 and "(-2)" means -2. A
// number with an optional sign after it, where "(3-)" means -3 and a bare "(2)" means +2. A Roman
// numeral, where "(III)" means +3. A blank followed by CATION or ANION after the ")" is consumed;
// any other word after the blank is left unread.
bool NameParser::ParseChargeInParentheses(int& value) {
  if (!lexer.ExpectToken(Tok::OPEN_PARENTHESIS)) return false;
  long charge = 0;
  const TokenCode sign = lexer.PeekToken();
  if (sign == Tok::PLUS || sign == Tok::HYPHEN) {
    lexer.NextToken();
    long magnitude = 1;
    if (lexer.PeekToken() == Tok::NUMBER) {
      lexer.NextToken();
      magnitude = lexer.GetNumber();
    }
    charge = sign == Tok::PLUS ? magnitude : -magnitude;
  } else if (sign == Tok::NUMBER) {
    lexer.NextToken();
    charge = lexer.GetNumber();
    const TokenCode after = lexer.PeekToken();
    if (after == Tok::HYPHEN || after == Tok::PLUS) {
      lexer.NextToken();
      if (after == Tok::HYPHEN) charge = -charge;
    }
  } else {
    std::size_t length = 0;
    // The numeral is read from the raw characters at the cursor, not as tokens, and the cursor is
    // then moved past it by hand.
    charge = ReadRomanNumeral(lexer.GetCursor(), length);
    if (charge == 0) return lexer.ShowPosition();
    lexer.SetCursor(lexer.GetCursor() + length);
  }
  // The formal charge is a signed 16-bit value.
  if (charge < INT16_MIN || charge > INT16_MAX) return lexer.ShowPosition();
  value = static_cast<int>(charge);
  if (!lexer.ExpectToken(Tok::CLOSE_PARENTHESIS)) return false;
  // The blank is read only when CATION or ANION follows it; otherwise the cursor goes back to
  // before the blank.
  if (lexer.PeekToken() == Tok::BLANK) {
    const char* before = lexer.GetCursor();
    lexer.NextToken();
    const TokenCode word = lexer.PeekToken();
    if (word == Tok::CATION || word == Tok::ANION)
      lexer.NextToken();
    else
      lexer.SetCursor(before);
  }
  return true;
}

// Skips one token and then needs a blank. Three shapes are accepted: "DI" with a halide word,
// giving the same halide twice; a single halide word, also passed twice; or a halide, a blank and
// a second halide, for a mixed pair. When none of these is present, the cursor goes back to where
// it started and nothing is built.
bool NameParser::ParseAcylHalide(TokenCode acyl) {
  const char* start = lexer.GetCursor();
  lexer.NextToken();
  if (lexer.NextToken() != Tok::BLANK) {
    lexer.SetCursor(start);
    return false;
  }
  const TokenCode next = lexer.PeekToken();
  if (next == Tok::DI) {
    lexer.NextToken();
    const TokenCode halide = lexer.PeekToken();
    if (!IsHalideWord(halide)) {
      lexer.SetCursor(start);
      return false;
    }
    lexer.NextToken();
    BuildFunctionalFragment(*molecule, acyl, halide, halide);
    return true;
  }
  if (!IsHalideWord(next)) {
    lexer.SetCursor(start);
    return false;
  }
  lexer.NextToken();
  TokenCode second = next;
  // Saved so that a blank not followed by a second halide word is left unread.
  const char* afterFirst = lexer.GetCursor();
  if (lexer.NextToken() == Tok::BLANK && IsHalideWord(lexer.PeekToken()))
    second = lexer.NextToken();
  else
    lexer.SetCursor(afterFirst);
  BuildFunctionalFragment(*molecule, acyl, next, second);
  return true;
}

}  // namespace ZQIUPAC
