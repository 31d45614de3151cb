/*
 * Turns SMILES and reaction SMILES text into atoms and bonds of a ZQMolBase, building each atom
 * and bond as soon as its token is read. ParseInto resets the parser's member state. ParseTokens
 * then walks the text one character at a time, keeping the previous atom, the branch stack, the
 * open ring and attachment bonds and any pending bond code or direction mark. EndChecks catches
 * what is left open, and Finish adds stubs, ring membership, aromatic flags, implicit hydrogens
 * and stereo. Bonds carry an integer type code: 1 to 4 for '-', '=', '#' and '$', 5 for ':' or
 * aromatic pairs. ZQReadSmilesString wraps the parser and then sets bond orders.
 */
#include "chem/notation/smiles_reader.h"

#include <cstring>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/ring_perception.h"
#include "chem/model/work_array.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "system/message_text.h"

namespace ROVeza {

namespace {

// Texts of this length or longer are reported without the excerpt and caret lines.
constexpr std::size_t kReportLimit = 2048;
constexpr std::size_t kStackEntries = 999;
// Field limits of bracket-atom numbers.
constexpr std::uint64_t kMaxHydrogens = 255;
// Charge magnitudes, whether written as digits or as repeated signs, may not exceed this.
constexpr std::uint64_t kMaxCharge = 32767;
// Isotopes, map numbers and R-group numbers must fit in 32 bits.
constexpr std::uint64_t kMaxUnsigned = 0xFFFFFFFFull;

// Plain ASCII range tests, so the result does not depend on the C locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }

// Reads decimal digits at p (at least one) up to `limit`; false when there
// is no digit or the number exceeds the limit (p then stands on the digit
// that overflowed). A number with a leading zero fails when `noLeadingZero`.
bool ReadNumber(const char*& p, std::uint64_t limit, bool noLeadingZero, std::uint64_t& value) {
  // Example with limit 255 and text "256": value becomes 2, then 25, then 256 > 255, so the call
  // fails with p on the '6'.
  if (!IsDigit(*p)) return false;
  if (noLeadingZero && *p == '0') return false;
  value = 0;
  // value never exceeds limit before the multiply, and every limit here fits in 32 bits, so value
  // * 10 + 9 cannot overflow 64 bits.
  while (IsDigit(*p)) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
    if (value > limit) return false;
    ++p;
  }
  return true;
}

// Atomic number of a two-letter symbol (first letter upper-cased); 0 when
// the letters form none.
unsigned TwoLetterElement(char first, char second) {
  // Upper-cases only the first letter, so "se" is looked up as "Se".
  const char text[3] = {static_cast<char>(first - (IsLower(first) ? 'a' - 'A' : 0)), second, '\0'};
  // A second letter that is not lower case never forms a two-letter symbol, so "CL" is read letter
  // by letter.
  if (!IsLower(second)) return 0;
  const unsigned z = ZQAtomicNumberFromSymbol(text);
  // Only real two-letter symbols, not "D" or "T" spellings.
  const char* symbol = ZQElementSymbolByNumber(z);
  return (z != 0 && symbol[1] != '\0') ? z : 0;
}

// One-letter element symbols (upper case; D and T are read before).
unsigned OneLetterElement(char c) {
  const char text[2] = {c, '\0'};
  return ZQAtomicNumberFromSymbol(text);
}

// Two-letter symbols whose small-letter form is aromatic.
bool AromaticTwoLetter(char first, char second) {
  // Only these lower-case pairs set the aromatic flag in brackets; "[cl]" still gives chlorine,
  // but not aromatic.
  static const char* const kForms[] = {"al", "as", "bi", "ga", "ge", "in", "pb",
                                       "po", "sb", "se", "si", "sn", "te", "tl"};
  for (const char* form : kForms)
    if (form[0] == first && form[1] == second) return true;
  return false;
}

bool AromaticOneLetter(char c) {
  // The same six letters that ParseTokens accepts as aromatic organic atoms, plus 'b'.
  return c == 'b' || c == 'c' || c == 'n' || c == 'o' || c == 'p' || c == 's';
}

}  // namespace

ZQSmilesParser::ZQSmilesParser(bool strict) : m_strict(strict) {}

ZQSmilesParser::~ZQSmilesParser() = default;

// Clears everything one parse leaves behind, so one parser can read several texts; all 100 ring
// slots are emptied.
void ZQSmilesParser::Reset() {
  m_branches.clear();
  m_attachments.clear();
  for (ZQBondBase*& ring : m_rings) ring = nullptr;
  m_ringCount = 0;
  m_atomStereo.clear();
  m_bondDirections.clear();
  m_bracketAtoms.clear();
  m_atoms.clear();
  m_bonds.clear();
  m_previous = nullptr;
  m_pendingCode = 0;
  m_pendingDirection = 0;
  m_role = 0;
  m_reaction = false;
}

// The cursor is left one past the offending character; ReportError steps back one so the caret
// lands on it.
bool ZQSmilesParser::Fail(const char* at) {
  m_cursor = at + 1;
  return false;
}

// Atoms made after a '>' carry the current reaction role; those before the first arrow get role 1
// only in Finish.
ZQAtomBase* ZQSmilesParser::NewAtom(unsigned atomicNumber, bool aromatic) {
  ZQAtomBase* atom = m_mol->NewAtom(atomicNumber);
  if (aromatic) atom->SetAromatic(true);
  if (m_role != 0) atom->SetReactionPart(m_role);
  m_atoms.push_back(atom);
  return atom;
}

// Bonds a new atom to the previous atom (or fills the open branch entries
// when there is none) and makes it the previous atom.
void ZQSmilesParser::BondToPrevious(ZQAtomBase* atom) {
  if (m_previous != nullptr) {
    int code = m_pendingCode;
    // With no explicit symbol, two aromatic atoms get code 5 and any other pair gets single (1).
    if (code == 0) code = (m_previous->IsAromatic() && atom->IsAromatic()) ? 5 : 1;
    ZQBondBase* bond = m_mol->NewBond(m_previous, atom, 0);
    bond->SetIntType(code);
    m_bonds.push_back(bond);
    m_pendingCode = 0;
    if (m_pendingDirection != 0) {
      m_bondDirections.push_back({bond, m_pendingDirection});
      m_pendingDirection = 0;
    }
  } else {
    // Fills branch entries pushed while there was no previous atom, as in the non-strict "(C)O":
    // the '(' pushes null, C fills it, and ')' returns to C.
    for (auto it = m_branches.rbegin(); it != m_branches.rend() && *it == nullptr; ++it) *it = atom;
  }
  m_previous = atom;
}

bool ZQSmilesParser::AddAtom(unsigned atomicNumber, bool aromatic) {
  BondToPrevious(NewAtom(atomicNumber, aromatic));
  return true;
}

bool ZQSmilesParser::BondSymbol(int code) {
  // A bond symbol needs an atom before it; strict mode also rejects two symbols in a row such as
  // "C-=C", while otherwise the last one wins.
  if (m_previous == nullptr) return Fail(m_cursor);
  if (m_strict && m_pendingCode != 0) return Fail(m_cursor);
  m_pendingCode = code;
  ++m_cursor;
  return true;
}

bool ZQSmilesParser::Direction(int direction) {
  if (m_previous == nullptr) return Fail(m_cursor);
  if (m_strict && m_pendingCode != 0) return Fail(m_cursor);
  m_pendingDirection = direction;
  ++m_cursor;
  // In non-strict mode a doubled backslash is read as one '\' mark.
  if (!m_strict && direction == 1 && *m_cursor == '\\') ++m_cursor;
  return true;
}

bool ZQSmilesParser::RingClosure(unsigned number, const char* at) {
  if (m_previous == nullptr) return Fail(at);
  // Ring numbers run 0 to 99: one digit, or '%' and two digits.
  ZQBondBase*& entry = m_rings[number];
  if (entry == nullptr) {
    // The first use of a number opens a bond with no end atom; its code may stay 0 until the
    // number closes.
    ZQBondBase* bond = m_mol->NewBond(m_previous, nullptr, 0);
    bond->SetIntType(m_pendingCode);
    m_bonds.push_back(bond);
    if (m_pendingDirection != 0) m_bondDirections.push_back({bond, m_pendingDirection});
    entry = bond;
    ++m_ringCount;
  } else {
    ZQBondBase* bond = entry;
    ZQAtomBase* begin = bond->GetBeginAtom();
    // Closing on the opening atom ("C11") or on an atom already bonded to it ("C1C1") fails.
    if (begin == m_previous || begin->HasNeighbour(m_previous)) return Fail(at);
    const int code = bond->GetIntType();
    // Codes given at both ends must agree: "C=1CC-1" fails, while "C=1CC1" keeps the double.
    if (code != 0 && m_pendingCode != 0 && m_pendingCode != code) return Fail(at);
    bond->SetEndAtom(m_previous);
    // With no code at either end the ring bond gets the same aromatic-or-single default as a chain
    // bond.
    if (code == 0) {
      int fresh = m_pendingCode;
      if (fresh == 0) fresh = (begin->IsAromatic() && m_previous->IsAromatic()) ? 5 : 1;
      bond->SetIntType(fresh);
    }
    // The bond runs from the opening atom to this one, so a mark written at the closing digit is
    // stored negated.
    if (m_pendingDirection != 0) m_bondDirections.push_back({bond, -m_pendingDirection});
    entry = nullptr;
    --m_ringCount;
  }
  m_pendingCode = 0;
  m_pendingDirection = 0;
  return true;
}

bool ZQSmilesParser::AttachmentClosure() {
  const char* amp = m_cursor;
  if (m_previous == nullptr) return Fail(amp);
  const char* p = amp + 1;
  // Unlike ring digits, an attachment with no bond symbol defaults to single at once.
  int code = 1;
  int direction = 0;
  switch (*p) {
    case '-': code = 1; ++p; break;
    case '=': code = 2; ++p; break;
    case '#': code = 3; ++p; break;
    case '$': code = 4; ++p; break;
    case ':': code = 5; ++p; break;
    case '/': direction = -1; ++p; break;
    case '\\': direction = 1; ++p; break;
    default: break;
  }
  unsigned number;
  if (IsDigit(*p)) {
    number = static_cast<unsigned>(*p - '0');
    ++p;
  } else if (*p == '%' && IsDigit(p[1]) && IsDigit(p[2])) {
    number = static_cast<unsigned>((p[1] - '0') * 10 + (p[2] - '0'));
    p += 3;
  } else {
    return Fail(p);
  }
  for (auto it = m_attachments.begin(); it != m_attachments.end(); ++it) {
    if (it->number != number) continue;
    // The same number with a different bond symbol is an error at the number's last character.
    if (it->code != code) return Fail(p - 1);
    if (it->atom == m_previous || it->atom->HasNeighbour(m_previous)) return Fail(p - 1);
    ZQBondBase* bond = m_mol->NewBond(it->atom, m_previous, 0);
    bond->SetIntType(it->code);
    m_bonds.push_back(bond);
    // A mark at the closing '&' applies to the bond as written, unreversed.
    if (direction != 0) m_bondDirections.push_back({bond, direction});
    m_attachments.erase(it);
    m_cursor = p;
    return true;
  }
  // An unmatched number is remembered; if nothing closes it by the end, CloseAttachments bonds it
  // to a stub atom.
  m_attachments.push_back({m_previous, number, code, direction});
  m_cursor = p;
  return true;
}

bool ZQSmilesParser::ReactionArrow() {
  // An arrow may not follow a pending bond symbol or fall inside an open ring.
  if (m_pendingCode != 0 || m_ringCount != 0) return Fail(m_cursor);
  if (m_role == 3) return Fail(m_cursor);
  m_previous = nullptr;
  // Role 2 for atoms between the arrows and role 3 after the second; a third '>' fails above, and
  // EndChecks fails a text with only one.
  if (m_role == 0) {
    m_role = 2;
    m_reaction = true;
  } else {
    m_role = 3;
  }
  ++m_cursor;
  return true;
}

bool ZQSmilesParser::ParseBracketSymbol(const char*& p, unsigned& z, bool& aromatic,
                                        unsigned& isotope, std::string& name, unsigned& map) {
  const char c = *p;
  // An upper-case letter followed by two lower-case ones starts a name: the whole letter run is
  // kept, with atomic number 0.
  if (IsUpper(c) && IsLower(p[1]) && IsLower(p[2])) {
    const char* end = p;
    while (IsLetter(*end)) ++end;
    name.assign(p, end);
    p = end;
    z = 0;
    return true;
  }
  if (c == '#') {
    ++p;
    std::uint64_t value = 0;
    // "#n" gives atomic number n directly, at most 255.
    if (!ReadNumber(p, 255, false, value)) return false;
    z = static_cast<unsigned>(value);
    return true;
  }
  if (c == '*') {
    ++p;
    z = 0;
    return true;
  }
  // Non-strict "R" or "r" followed by digits is an atomic-number-0 atom whose number becomes the
  // map number.
  if ((c == 'R' || c == 'r') && IsDigit(p[1])) {
    if (m_strict) return false;
    ++p;
    std::uint64_t value = 0;
    if (!ReadNumber(p, kMaxUnsigned, false, value)) return false;
    map = static_cast<unsigned>(value);
    z = 0;
    return true;
  }
  if (!IsLetter(c)) return false;
  // Two-letter symbols are tried first, so "[Sc]" is scandium and not sulfur with an aromatic
  // carbon.
  if (const unsigned two = TwoLetterElement(c, p[1])) {
    z = two;
    aromatic = IsLower(c) && AromaticTwoLetter(c, p[1]);
    p += 2;
    return true;
  }
  const char upper = IsLower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
  // Deuterium and tritium spellings give hydrogen with mass 2 or 3 and replace any isotope written
  // before them.
  if (upper == 'D' || upper == 'T') {
    if (m_strict) return false;
    z = 1;
    isotope = upper == 'D' ? 2 : 3;
    ++p;
    return true;
  }
  z = OneLetterElement(upper);
  if (z == 0) return false;
  aromatic = IsLower(c) && AromaticOneLetter(c);
  ++p;
  return true;
}

bool ZQSmilesParser::ParseBracketAtom() {
  const char* p = m_cursor + 1;
  unsigned isotope = 0;
  // A leading number is the isotope, stored as the atom's mass.
  if (IsDigit(*p)) {
    std::uint64_t value = 0;
    if (!ReadNumber(p, kMaxUnsigned, false, value)) return Fail(p);
    isotope = static_cast<unsigned>(value);
  }
  unsigned z = 0;
  bool aromatic = false;
  std::string name;
  unsigned map = 0;
  if (!ParseBracketSymbol(p, z, aromatic, isotope, name, map)) return Fail(p);

  ZQAtomBase* atom = NewAtom(z, aromatic);
  BondToPrevious(atom);
  if (isotope != 0) atom->SetMass(isotope);
  if (!name.empty()) atom->SetName(name);
  m_bracketAtoms.push_back(atom);

  // Each property may appear once; a second '@', 'H' or sign falls to the final branch and fails.
  bool seenChirality = false, seenH = false, seenCharge = false;
  std::uint64_t hydrogens = 0;
  const bool noLeadingZero = m_strict;
  while (*p != ']') {
    const char c = *p;
    std::uint64_t value = 0;
    if (c == '@' && !seenChirality) {
      seenChirality = true;
      unsigned run = 0;
      while (*p == '@') {
        ++run;
        ++p;
        // Runs of 31 or more '@' fail; runs of 3 to 30 are accepted but not recorded.
        if (run >= 31) return Fail(p - 1);
      }
      unsigned count = run;
      bool recorded = true;
      if (run == 1) {
        // A plain "@n" accepts numbers up to 30; a class name lowers the bound, e.g. "@TH3" fails
        // because TH allows 2.
        std::uint64_t largest = 30;
        static const struct {
          const char* text;
          unsigned largest;
        } kClasses[] = {{"TH", 2}, {"SP", 3}, {"OC", 30}, {"TB", 20}, {"AL", 2}};
        for (const auto& cls : kClasses) {
          if (p[0] == cls.text[0] && p[1] == cls.text[1]) {
            largest = cls.largest;
            // Only plain and TH marks are recorded; SP, OC, TB and AL are read and dropped.
            recorded = cls.text[0] == 'T' && cls.text[1] == 'H';
            p += 2;
            break;
          }
        }
        if (IsDigit(*p)) {
          if (!ReadNumber(p, largest, noLeadingZero, value)) return Fail(p);
          count = static_cast<unsigned>(value);
        }
      }
      // "@", "@1" and "@TH1" record B; "@@" and "@2" record A.
      if (recorded && (count == 1 || count == 2))
        m_atomStereo.push_back({atom, count == 1 ? ZQAtomStereoB : ZQAtomStereoA});
    } else if (c == 'H' && !seenH) {
      seenH = true;
      ++p;
      hydrogens = 1;
      // "H" alone means one hydrogen; in strict mode any number starting with 0, even "H0", fails.
      if (IsDigit(*p) && !ReadNumber(p, kMaxHydrogens, noLeadingZero, hydrogens)) return Fail(p);
    } else if ((c == '+' || c == '-') && !seenCharge) {
      seenCharge = true;
      ++p;
      std::uint64_t magnitude = 1;
      if (IsDigit(*p)) {
        if (!ReadNumber(p, kMaxCharge, noLeadingZero, magnitude)) return Fail(p);
      } else {
        // "++" or "--" count one per sign: "[O--]" gives -2.
        while (*p == c) {
          ++magnitude;
          ++p;
          if (magnitude > kMaxCharge) return Fail(p - 1);
        }
      }
      const int charge = static_cast<int>(magnitude);
      // "+0" is accepted and leaves the charge unset.
      if (charge != 0) atom->SetFormalCharge(c == '+' ? charge : -charge);
    } else if (c == ':') {
      ++p;
      if (!ReadNumber(p, kMaxUnsigned, noLeadingZero, value)) return Fail(p);
      // The map number must be the last item before ']'.
      if (*p != ']') return Fail(p);
      map = static_cast<unsigned>(value);
    } else {
      return Fail(p);
    }
  }
  if (map != 0) atom->SetMapNumber(map);
  // With a chirality mark the hydrogens become real atoms bonded by singles, so the stereo code
  // can count them as neighbours; otherwise they are only an implicit count.
  if (hydrogens != 0) {
    if (seenChirality) {
      for (std::uint64_t i = 0; i < hydrogens; ++i) {
        ZQAtomBase* h = NewAtom(1, false);
        ZQBondBase* bond = m_mol->NewBond(atom, h, 1);
        bond->SetIntType(1);
        m_bonds.push_back(bond);
      }
    } else {
      atom->SetImplicitHCount(static_cast<unsigned>(hydrogens));
    }
  }
  // Resumes after ']'; bracket atoms never receive implicit hydrogens in AssignImplicitHydrogens.
  m_cursor = p + 1;
  return true;
}

bool ZQSmilesParser::ParseTokens() {
  while (true) {
    const char* at = m_cursor;
    const char c = *at;
    switch (c) {
      // Reading ends at the end of the text or the first space or tab; what follows becomes the
      // title.
      case '\0':
      case ' ':
      case '\t':
        return true;
      case 'B':
        // Outside strict mode "BR" and "CL" are read like "Br" and "Cl".
        if (at[1] == 'r' || (!m_strict && at[1] == 'R')) {
          m_cursor += 2;
          AddAtom(35, false);
        } else {
          ++m_cursor;
          AddAtom(5, false);
        }
        break;
      case 'C':
        if (at[1] == 'l' || (!m_strict && at[1] == 'L')) {
          m_cursor += 2;
          AddAtom(17, false);
        } else {
          ++m_cursor;
          AddAtom(6, false);
        }
        break;
      case 'N': ++m_cursor; AddAtom(7, false); break;
      case 'O': ++m_cursor; AddAtom(8, false); break;
      case 'P': ++m_cursor; AddAtom(15, false); break;
      case 'S': ++m_cursor; AddAtom(16, false); break;
      case 'F': ++m_cursor; AddAtom(9, false); break;
      case 'I': ++m_cursor; AddAtom(53, false); break;
      case 'b':
        // Strict mode rejects bare 'b'; otherwise "br" or "bR" is a non-aromatic bromine.
        if (m_strict) return Fail(at);
        if (at[1] == 'r' || at[1] == 'R') {
          m_cursor += 2;
          AddAtom(35, false);
        } else {
          ++m_cursor;
          AddAtom(5, true);
        }
        break;
      case 'c': ++m_cursor; AddAtom(6, true); break;
      case 'n': ++m_cursor; AddAtom(7, true); break;
      case 'o': ++m_cursor; AddAtom(8, true); break;
      case 'p': ++m_cursor; AddAtom(15, true); break;
      case 's': ++m_cursor; AddAtom(16, true); break;
      case '*': ++m_cursor; AddAtom(0, false); break;
      // Bare hydrogen letters are non-strict only; 'D' and 'T' give masses 2 and 3.
      case 'H': case 'h': case 'D': case 'd': case 'T': case 't': {
        if (m_strict) return Fail(at);
        ++m_cursor;
        ZQAtomBase* h = NewAtom(1, false);
        if (c == 'D' || c == 'd') h->SetMass(2);
        if (c == 'T' || c == 't') h->SetMass(3);
        BondToPrevious(h);
        break;
      }
      case '[':
        if (!ParseBracketAtom()) return false;
        break;
      case '%':
        // '%' needs exactly two digits: "%5" fails, "%05" is ring number 5.
        if (!IsDigit(at[1]) || !IsDigit(at[2])) return Fail(at);
        m_cursor += 3;
        if (!RingClosure(static_cast<unsigned>((at[1] - '0') * 10 + (at[2] - '0')), at))
          return false;
        break;
      case '-': if (!BondSymbol(1)) return false; break;
      case '=': if (!BondSymbol(2)) return false; break;
      case '#': if (!BondSymbol(3)) return false; break;
      case '$': if (!BondSymbol(4)) return false; break;
      case ':': if (!BondSymbol(5)) return false; break;
      case '/': if (!Direction(-1)) return false; break;
      case '\\': if (!Direction(1)) return false; break;
      case '&':
        if (m_strict) return Fail(at);
        if (!AttachmentClosure()) return false;
        break;
      case '(':
        // An open branch may not follow a pending bond symbol; strict mode also needs an atom
        // before it.
        if (m_pendingCode != 0 || (m_strict && m_previous == nullptr)) return Fail(at);
        m_branches.push_back(m_previous);
        ++m_cursor;
        break;
      case ')':
        if (m_pendingCode != 0 || (m_strict && m_previous == nullptr) || m_branches.empty())
          return Fail(at);
        // ')' makes the atom saved by the matching '(' the previous atom again.
        m_previous = m_branches.back();
        m_branches.pop_back();
        ++m_cursor;
        break;
      case '.':
        if (m_pendingCode != 0 || (m_strict && m_previous == nullptr)) return Fail(at);
        // A '.' ends the chain, so the next atom starts unbonded.
        m_previous = nullptr;
        ++m_cursor;
        break;
      case '>':
        if (!ReactionArrow()) return false;
        break;
      // Non-strict only: a brace pair around one of the listed characters is skipped with no
      // effect.
      case '{': {
        if (m_strict || at[1] == '\0' || std::strchr("ACENQRSTXZct", at[1]) == nullptr ||
            at[2] != '}')
          return Fail(at);
        m_cursor += 3;
        break;
      }
      default:
        if (IsDigit(c)) {
          ++m_cursor;
          if (!RingClosure(static_cast<unsigned>(c - '0'), at)) return false;
          break;
        }
        return Fail(at);
    }
  }
}

const char* ZQSmilesParser::EndChecks() {
  // Every open ring bond is finished on a new atomic-number-0 stub whose mass is the ring number
  // (none for ring 0); the parse is still reported as failed.
  if (m_ringCount != 0) {
    for (unsigned n = 0; n < 100; ++n) {
      ZQBondBase* bond = m_rings[n];
      if (bond == nullptr) continue;
      ZQAtomBase* stub = m_mol->NewAtom(0u);
      m_atoms.push_back(stub);
      if (n != 0) stub->SetMass(n);
      if (bond->GetIntType() == 0) bond->SetIntType(1);
      bond->SetEndAtom(stub);
      m_rings[n] = nullptr;
    }
    m_ringCount = 0;
    return "Unclosed ring.";
  }
  // In strict mode a text that does not end on an atom fails, e.g. "CC." or an empty text.
  if (m_strict && m_previous == nullptr) return "Strict mode without previous atom.";
  if (m_pendingCode != 0) return "Bond without end atom.";
  if (!m_branches.empty()) return "Unclosed branch.";
  if (m_reaction && m_role != 3) return "Incorrect reaction role.";
  return nullptr;
}

bool ZQSmilesParser::ParseInto(ZQMolBase& mol, const char* text) {
  // The first parse uses the state set up by the constructor; later ones reset it first.
  if (!m_fresh) Reset();
  m_fresh = false;
  m_mol = &mol;
  if (text == nullptr) text = "";
  m_start = text;
  m_cursor = text;
  const bool parsed = ParseTokens();
  // EndChecks runs even after a token error so that open ring bonds get stubs.
  const char* message = EndChecks();
  if (parsed) {
    // Text after the first blank, with blanks skipped, becomes the molecule's title.
    const char* title = m_cursor;
    while (*title == ' ' || *title == '\t') ++title;
    if (*title != '\0') mol.SetTitle(title);
  }
  if (parsed && message == nullptr) {
    Finish(true);
    return true;
  }
  Finish(false);
  // Finish still runs on failure, so the partial molecule is perceived. After a token error only
  // the generic header is given, even if EndChecks also found a problem.
  return ReportError(parsed ? message : nullptr);
}

bool ZQSmilesParser::ReportError(const char* message) {
  ZQSystem::ZQErrorHandler& handler = ZQSystem::ZQGlobalErrorHandler;
  handler.Warning("Problem parsing SMILES:");
  if (message != nullptr) handler.Warning("%s", message);
  const char* text = m_start != nullptr ? m_start : "";
  if (std::strlen(text) < kReportLimit) {
    // The caret stands under the character at which reading stopped, in the
    // part of the text around it that the message shows.
    const std::size_t consumed = static_cast<std::size_t>(m_cursor - text);
    // Example: in "C?C" reading fails at '?' (offset 1), the cursor is left at 2, and the excerpt
    // is placed around offset 1 so the caret falls under '?'.
    const ZQSystem::ZQMessageExcerpt shown = ZQSystem::ZQMessageTextAround(text, consumed > 0 ? consumed - 1 : 0);
    handler.Warning("%s", shown.text.c_str());
    const std::string blanks(shown.column, ' ');
    handler.Warning("%s^\n", blanks.c_str());
  }
  return false;
}

// Each unmatched attachment number is bonded to a new atomic-number-0 stub that carries the number
// as its map number (none for 0).
void ZQSmilesParser::CloseAttachments() {
  for (const Attachment& open : m_attachments) {
    ZQAtomBase* stub = m_mol->NewAtom(0u);
    m_atoms.push_back(stub);
    if (open.number != 0) stub->SetMapNumber(open.number);
    ZQBondBase* bond = m_mol->NewBond(open.atom, stub, 0);
    bond->SetIntType(open.code);
    m_bonds.push_back(bond);
  }
  m_attachments.clear();
}

void ZQSmilesParser::Finish(bool ok) {
  // Stubs must exist before ring perception and the hydrogen count so both see the final bonds.
  CloseAttachments();
  if (m_reaction) {
    m_mol->MarkReaction(true);
    for (ZQAtomBase* atom : m_atoms) {
      // Atoms are kept in creation order, so the leading role-0 atoms are the reactants; the first
      // atom with a role ends the run.
      if (atom->GetReactionPart() != 0) break;
      atom->SetReactionPart(1);
    }
  }
  ZQPerceiveRingMembership(*m_mol);
  for (ZQBondBase* bond : m_bonds)
    if (bond->GetIntType() == 5 && bond->IsInRing()) bond->SetAromatic(true);
  AssignImplicitHydrogens();
  ApplyAtomStereo();
  // The stereo warning is only added to a parse that otherwise succeeded.
  if (!ApplyBondStereo() && ok) {
    ZQSystem::ZQErrorHandler& handler = ZQSystem::ZQGlobalErrorHandler;
    handler.Warning("Problem parsing SMILES:");
    handler.Warning("Inconsistent cis/trans bond stereo.");
    if (std::strlen(m_start) < kReportLimit) handler.Warning("%s", ZQSystem::ZQMessageText(m_start).c_str());
  }
}

// Gives non-bracket atoms of common elements implicit hydrogens from a per-element target valence;
// other elements get none.
void ZQSmilesParser::AssignImplicitHydrogens() {
  const unsigned limit = m_mol->AtomIdxLimit();
  ZQWorkArray<unsigned char, kStackEntries> bracket(limit);
  for (const ZQAtomBase* atom : m_bracketAtoms) bracket[atom->GetIdx()] = 1;
  for (ZQAtomBase* atom : m_atoms) {
    if (bracket[atom->GetIdx()] != 0) continue;
    unsigned v = 0;
    unsigned degree = 0;
    ZQForEachBondOfAtom(atom, [&](const ZQBondBase* b) {
      const int code = b->GetIntType();
      // v is twice the sum of bond orders, with an aromatic bond counting 1.5: benzene's carbon
      // has v = 6.
      v += code == 5 ? 3u : 2u * static_cast<unsigned>(code < 0 ? 0 : code);
      ++degree;
    });
    // Atoms whose v is 12 or more (e.g. the sulfur of "CS(=O)(=O)C") are left untouched.
    if (v >= 12) continue;
    unsigned n = v / 2;
    unsigned t = 0;
    const bool aromatic = atom->IsAromatic();
    switch (atom->GetAtomicNumber()) {
      case 6:
        t = 4;
        if (aromatic) {
          // For aromatic carbon, n is the used valence rounded up: benzene's carbon, v = 6, keeps
          // n = 3 and gets 1 hydrogen; toluene's ring carbon, v = 8, n = 4, gets none.
          if (v == 0) n = 1;
          else if (v == 2 || v == 3) n = 2;
          else if (v == 4) n = degree == 1 ? 2 : 3;
          else if (v == 5) n = 3;
        }
        break;
      case 7:
      case 15:
      case 33:
        if (aromatic) {
          // Aromatic N, P and As: pyridine's nitrogen (v = 6) gets none, while pyrrole's written
          // "[nH]" is a bracket atom and is skipped anyway.
          if (v == 1 || v > 4) continue;
          t = v == 4 ? 3 : 2;
        } else {
          // Non-aromatic N, P and As take the valence of 3 or, past it, 5: "N" alone gets 3
          // hydrogens.
          t = n <= 3 ? 3 : 5;
        }
        break;
      case 5:
        t = 3;
        break;
      case 8:
        if (aromatic) continue;
        t = 2;
        break;
      case 9:
      case 17:
      case 35:
      case 53:
        t = 1;
        break;
      case 16:
      case 34:
      case 52:
        if (aromatic) continue;
        // Sulfur group targets go 2, 4 or 6 by used valence: DMSO's sulfur has v = 8, n = 4,
        // target 4, no hydrogens.
        t = n <= 2 ? 2 : n <= 4 ? 4 : 6;
        break;
      default:
        continue;
    }
    // An atom already at or above its target gets no implicit count.
    if (n < t) atom->SetImplicitHCount(t - n);
  }
}

// Each recorded mark is stored against the atom's neighbours in iteration order; atoms with fewer
// than 3 or more than 4 neighbours keep no mark.
void ZQSmilesParser::ApplyAtomStereo() {
  std::vector<ZQAtomBase*> neighbours;
  for (const AtomStereo& mark : m_atomStereo) {
    neighbours.clear();
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(mark.atom->IterNbrs()); !n.AtEnd(); ++n)
      neighbours.push_back(n.Target());
    if (neighbours.size() == 3 || neighbours.size() == 4)
      mark.atom->SetStereo(neighbours, ZQTagAtomStereo, mark.value);
  }
}

namespace {

// The reference neighbour by which a double bond stores its stereo at one
// end: the first neighbour other than the other end that is not a
// hydrogen, else the first other neighbour.
const ZQAtomBase* StereoReference(const ZQAtomBase* end, const ZQAtomBase* otherEnd) {
  const ZQAtomBase* fallback = nullptr;
  const ZQAtomBase* found = nullptr;
  ZQForEachBondOfAtom(end, [&](const ZQBondBase* b) {
    const ZQAtomBase* nbr = b->OtherEnd(end);
    // Only the first heavy neighbour counts; a hydrogen is used only when no heavy neighbour
    // exists.
    if (found != nullptr || nbr == nullptr || nbr == otherEnd) return;
    if (nbr->GetAtomicNumber() != 1)
      found = nbr;
    else if (fallback == nullptr)
      fallback = nbr;
  });
  return found != nullptr ? found : fallback;
}

// A neighbour carrying a '/' or '\' mark and that mark's sign as seen from the double bond.
struct MarkedNeighbour {
  const ZQAtomBase* atom;
  int sign;
};

}  // namespace

// Turns '/' and '\' marks into cis/trans values on double bonds; false when two mark pairs on one
// bond disagree.
bool ZQSmilesParser::ApplyBondStereo() {
  if (m_bondDirections.empty()) return true;
  const unsigned limit = m_mol->BondIdxLimit();
  // Per-bond mark signs, indexed by bond index, 0 for unmarked bonds.
  ZQWorkArray<signed char, kStackEntries> direction(limit);
  for (const BondDirection& mark : m_bondDirections)
    direction[mark.bond->GetIdx()] = static_cast<signed char>(mark.direction);
  bool consistent = true;
  std::vector<MarkedNeighbour> atA;
  std::vector<MarkedNeighbour> atB;
  std::vector<ZQAtomBase*> references(2);
  ZQForEachBondOfMol(*m_mol, [&](ZQBondBase* bond) {
    if (bond->GetIntType() != 2) return;
    // The atoms whose neighbours carry the marks: the bond's ends, or the
    // end atoms of the odd cumulated chain whose middle bond it is.
    const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*bond);
    ZQAtomBase* a = ends.begin;
    ZQAtomBase* b = ends.end;
    if (a == nullptr || b == nullptr) return;
    // The marked neighbours of each end with their signs: a mark is read
    // towards the begin atom and away from the end atom.
    atA.clear();
    atB.clear();
    ZQForEachBondOfAtom(a, [&](const ZQBondBase* u) {
      const ZQAtomBase* x = u->OtherEnd(a);
      if (x == ends.beginInner || u->GetIdx() >= limit || direction[u->GetIdx()] == 0) return;
      // Example "F/C=C/F": the first bond ends at a, giving sign -1; the last begins at b, giving
      // -1; equal signs mean trans, and "F/C=C\F" gives cis.
      if (x != nullptr) atA.push_back({x, u->GetEndAtom() == a ? direction[u->GetIdx()] : -direction[u->GetIdx()]});
    });
    // Without a marked neighbour on both ends the bond keeps whatever stereo it already has.
    if (atA.empty()) return;
    ZQForEachBondOfAtom(b, [&](const ZQBondBase* w) {
      const ZQAtomBase* y = w->OtherEnd(b);
      if (y == ends.endInner || w->GetIdx() >= limit || direction[w->GetIdx()] == 0) return;
      if (y != nullptr) atB.push_back({y, w->GetBeginAtom() == b ? direction[w->GetIdx()] : -direction[w->GetIdx()]});
    });
    if (atB.empty()) return;
    // Every pair sets the value for its references, the last pair winning;
    // a pair that contradicts the value held at that moment is a
    // disagreement. The value is tracked relative to the bond's own
    // reference neighbours, exactly as the bond stores it, and stored once.
    const ZQAtomBase* refA = StereoReference(a, ends.beginInner);
    const ZQAtomBase* refB = StereoReference(b, ends.endInner);
    references[0] = const_cast<ZQAtomBase*>(refA);
    references[1] = const_cast<ZQAtomBase*>(refB);
    // Starts from the value already stored for these references, so a pair contradicting it also
    // counts as a disagreement.
    unsigned held = bond->GetStereo(references, ZQTagBondStereo);
    for (const MarkedNeighbour& x : atA)
      for (const MarkedNeighbour& y : atB) {
        unsigned value = x.sign == y.sign ? ZQBondStereoTrans : ZQBondStereoCis;
        // When exactly one of the marked neighbours is not its end's reference, the relation is
        // inverted to hold for the references.
        if ((x.atom != refA) != (y.atom != refB))
          value = value == ZQBondStereoTrans ? ZQBondStereoCis : ZQBondStereoTrans;
        if (held != 0 && held != value) consistent = false;
        held = value;
      }
    bond->SetStereo(references, ZQTagBondStereo, held);
  });
  return consistent;
}

// On success the bonds get orders either copied from their codes or from Kekulé assignment;
// failures warn and return false but leave the atoms and bonds in the molecule.
bool ZQReadSmilesString(ZQMolBase& mol, const char* text, bool keepAromaticOrders, bool strict) {
  ZQSmilesParser parser(strict);
  if (text == nullptr) text = "";
  if (!parser.ParseInto(mol, text)) {
    // Bond orders are still assigned after a failed parse so the partial molecule has them.
    ZQAssignKekuleBondOrders(mol);
    return false;
  }
  if (keepAromaticOrders) {
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
      b->SetOrder(static_cast<unsigned>(b->GetIntType()));
    return true;
  }
  // A Kekulé failure is reported with the whole text and returns false.
  if (!ZQAssignKekuleBondOrders(mol)) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Unable to Kekulize SMILES:");
    ZQSystem::ZQGlobalErrorHandler.Warning("%s\n", ZQSystem::ZQMessageText(text).c_str());
    return false;
  }
  return true;
}

bool ZQReadSmilesString(ZQMolBase& mol, const std::string& text, bool keepAromaticOrders,
                        bool strict) {
  return ZQReadSmilesString(mol, text.c_str(), keepAromaticOrders, strict);
}

// Counts atoms by a quick scan without building anything; any unexpected character, an
// unterminated bracket or the letters J, Q, v, w, x, z (either case) inside brackets make it
// return 0, the same as an empty text.
unsigned ZQSmilesAtomCount(const char* text) {
  if (text == nullptr) return 0;
  unsigned count = 0;
  const char* p = text;
  while (*p != '\0' && *p != ' ' && *p != '\t') {
    const char c = *p;
    if (c == '[') {
      ++p;
      // The terminating NUL is not an allowed character, so a bracket with no ']' returns 0 rather
      // than reading past the end.
      while (*p != ']') {
        const char d = *p;
        const bool allowed = d == '#' || d == '*' || d == '+' || d == '-' || d == ':' ||
                             d == '@' || IsDigit(d) ||
                             (IsLetter(d) && std::strchr("JQjqvwxz", d) == nullptr);
        if (!allowed) return 0;
        ++p;
      }
      ++count;
      ++p;
      continue;
    }
    // Example: "C[NH3+]" counts 2 and "c1ccccc1 benzene" counts 6, stopping at the space; "Br" and
    // "Cl" count once.
    if (std::strchr("*BCFHINOPSbcnops", c) != nullptr) {
      ++count;
      if ((c == 'B' && p[1] == 'r') || (c == 'C' && p[1] == 'l')) ++p;
    } else if (std::strchr("#$%&()-./:=>\\", c) == nullptr && !IsDigit(c)) {
      return 0;
    }
    ++p;
  }
  return count;
}

unsigned ZQSmilesAtomCount(const std::string& text) { return ZQSmilesAtomCount(text.c_str()); }

}  // namespace ROVeza
