// "ZQMolCT": the molecular graph as a text of atom tokens (one per atom,
// no bonds between them) followed by a binary bond table whose position
// width grows with the number of atoms.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "chem/binary/mol_record_support.h"
#include "chem/binary/mol_records.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/element_table.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// These are the stereo class tags passed to HasStereoSpecified, GetStereo and SetStereo. kCis and
// kTrans are the cis-trans values carried by the bond flags.
constexpr unsigned kStereoTetrahedral = static_cast<unsigned>(ZQTagAtomStereo);
constexpr unsigned kStereoCisTrans = static_cast<unsigned>(ZQTagBondStereo);
constexpr unsigned kStereoAny = static_cast<unsigned>(ZQTagAnyStereo);
constexpr unsigned kCis = 3;
constexpr unsigned kTrans = 4;

// The order a reader gets back from a bond written with this order.
unsigned DecodedOrder(unsigned code) {
  // The low 4 bits of a bond entry hold the order code; the upper bits are flags (0x10 cis, 0x20
  // trans, 0x40 aromatic, 0x80 in ring). Codes 1, 2, 4 and 8 map to orders 1 to 4, and anything
  // else maps to 0.
  switch (code & 0x0F) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    default: return 0;
  }
}

// Whether the order bits of a bond entry are a code the writer makes: 0
// (a bond of no order), 1, 2, 4 or 8.
bool KnownOrderCode(unsigned code) {
  const unsigned bits = code & 0x0F;
  return bits == 0 || bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

// This inverts DecodedOrder for orders 1 to 4. Order 0, or any order above 4 such as 5, is written
// as code 0 and read back as order 0.
unsigned char OrderCode(unsigned order) {
  switch (order) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 0;
  }
}

// The reader's default valence of an atom made from a plain token.
unsigned DefaultValence(unsigned z, bool aromatic, unsigned s) {
  // `s` is the sum of decoded bond orders. A non-aromatic nitrogen with s = 4 gets 5, so one
  // implicit hydrogen; with s = 2 it gets 3, also one hydrogen. Aromatic nitrogen and phosphorus
  // get 0, so no hydrogen is added to them. Non-aromatic sulfur goes 2, 4, 6 as s passes 2 and 4.
  switch (z) {
    case 5: return 3;
    case 6: return 4;
    case 7:
    case 15: return aromatic ? 0 : (s > 3 ? 5 : 3);
    case 33: return s > 3 ? 5 : 3;
    case 8: return 2;
    case 9:
    case 17:
    case 35:
    case 53: return 1;
    case 16: return (aromatic || s <= 2) ? 2 : (s > 4 ? 6 : 4);
    default: return 0;
  }
}

// The writer's table: whether the plain token is chosen.
bool PlainTokenRow(unsigned z, bool aromatic, unsigned v, unsigned h) {
  // `v` is the valence and `h` the hydrogen count. A row passes an atom at the element's usual
  // valence, or at a higher one with few or no hydrogens. Carbon passes at v = 4, and at v = 5
  // only with h = 0. Elements not listed, other than 0 and 1, always take the bracket form.
  switch (z) {
    case 0: return h == 0;
    case 1: return true;
    case 5: return v == 3 || (v > 3 && h == 0);
    case 6: return v == 4 || (v > 4 && h == 0);
    case 7:
    case 15:
      return (v == 3 && !aromatic) || (v == 3 && aromatic && h == 0) || (v == 5 && h <= 1) || (v > 5 && h == 0);
    case 8: return v == 2 || (v > 2 && h == 0);
    case 9:
    case 17:
    case 35:
    case 53: return v == 1 || (v > 1 && h == 0);
    case 16: return v == 2 || ((v == 4 || v == 6) && h <= 1) || (v > 6 && h == 0);
    default: return false;
  }
}

// The plain tokens that a reader turns back into the same element and mark.
bool PlainTokenKeepsElement(unsigned z, bool aromatic) {
  // Among aromatic atoms, only these six elements may be written as a single lowercase letter.
  if (!aromatic) return true;
  return z == 5 || z == 6 || z == 7 || z == 8 || z == 15 || z == 16;
}

// Elements 1 to 103 by their spelling: [first letter][second letter or 0].
struct SymbolTable {
  // Column 0 holds one-letter symbols and columns 1 to 26 the second letter. "C" is [2][0] = 6 and
  // "Cl" is [2][12] = 17. Symbols outside these ranges are left out, and unfilled slots stay 0,
  // meaning no element.
  std::array<std::array<unsigned char, 27>, 26> number{};
  SymbolTable() {
    for (unsigned z = 1; z <= 103; ++z) {
      const char* s = ZQElementSymbolByNumber(z);
      const int first = s[0] - 'A';
      const int second = s[1] == '\0' ? 0 : s[1] - 'a' + 1;
      if (first >= 0 && first < 26 && second >= 0 && second < 27)
        number[static_cast<size_t>(first)][static_cast<size_t>(second)] = static_cast<unsigned char>(z);
    }
  }
};

const SymbolTable& Symbols() {
  // The table is built once, on first use, and the function-local static makes that construction
  // thread-safe.
  static const SymbolTable table;
  return table;
}

// A decimal run of at most `limit`; false when it has no digit or exceeds it.
bool TakeNumber(const char*& p, uint64_t limit, uint64_t& value) {
  // On success `p` rests on the first non-digit. The check after each digit keeps `value` at or
  // below `limit` (at most 2^32 − 1 here), so the next multiply cannot overflow 64 bits. "300"
  // with limit 255 fails at the third digit; on failure `p` may already be past some digits.
  if (*p < '0' || *p > '9') return false;
  value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > limit) return false;
    ++p;
  }
  return true;
}

void Grow(std::vector<unsigned char>& v, size_t n) {
  // Grows with zeros and never shrinks, so earlier entries keep their values.
  if (v.size() < n) v.resize(n, 0);
}

}  // namespace

void ZQMolCTAtomToken(const ZQAtomBase& atom, std::string& out, unsigned stereo, unsigned options) {
  // `stereo` is 0 for none, 2 for "@@", and any other value for "@". The token is appended to
  // `out`.
  const unsigned z = atom.GetAtomicNumber();
  const unsigned map = (options & ZQCTTokenMaps) ? atom.GetMapNumber() : 0;
  // With the R-group option, an atom of element 0 that carries a map number becomes "[R<map>]",
  // and every other property is ignored.
  if (z == 0 && atom.GetMapNumber() != 0 && (options & ZQCTTokenRGroups)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "[R%u]", atom.GetMapNumber());
    out += buf;
    return;
  }
  const unsigned mass = (options & ZQCTTokenIsotopes) ? atom.GetMass() : 0;
  const int charge = atom.GetFormalCharge();
  // With the no-lowercase option, aromatic atoms are written in uppercase, but the plain-form
  // table still uses the atom's own aromatic mark.
  const bool aromatic = atom.IsAromatic() && !(options & ZQCTTokenNoLowerCase);
  const char* symbol = ZQElementSymbolByNumber(z);
  // An element without a symbol is written as "*".
  if (symbol[0] == '\0') symbol = "*";
  const char first = aromatic ? static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[0]))) : symbol[0];
  const unsigned implicitH = atom.GetImplicitHCount();

  if (mass == 0 && charge == 0 && stereo == 0 && map == 0 &&
      PlainTokenRow(z, atom.IsAromatic(), atom.GetValence(), atom.GetHCount()) &&
      PlainTokenKeepsElement(z, aromatic)) {
    // The plain form only when the reader's default rule restores the
    // implicit hydrogens; otherwise they would be lost.
    unsigned s = 0;
    // Orders go through the same encode and decode as the bond table. An order the table cannot
    // carry therefore counts 0 here, just as it will in the reader's sums.
    for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) s += DecodedOrder(OrderCode(b->GetOrder()));
    const unsigned d = DefaultValence(z, atom.IsAromatic(), s);
    // A carbon with two single bonds and two implicit hydrogens gives s = 2 and d = 4, which
    // match, so "C" is written. With one implicit hydrogen the mismatch falls through to "[CH]".
    if ((s < d ? d - s : 0) == implicitH) {
      out.push_back(first);
      // Aromatic plain tokens are single letters, since PlainTokenKeepsElement admits only
      // one-letter elements.
      if (!aromatic && symbol[1] != '\0') out += symbol + 1;
      return;
    }
  }

  // Bracket fields go in the order mass, symbol, stereo, hydrogens, charge, map. The parser
  // requires the map last, just before ']'.
  char buf[24];
  out.push_back('[');
  if (mass != 0) {
    std::snprintf(buf, sizeof buf, "%u", mass);
    out += buf;
  }
  out.push_back(first);
  out += symbol + 1;
  if (stereo != 0) out += stereo == 2 ? "@@" : "@";
  if (implicitH != 0) {
    out.push_back('H');
    if (implicitH > 1) {
      std::snprintf(buf, sizeof buf, "%u", implicitH);
      out += buf;
    }
  }
  if (charge != 0) {
    out.push_back(charge > 0 ? '+' : '-');
    // The magnitude is taken as a long so that the most negative int can be negated.
    const long magnitude = charge > 0 ? static_cast<long>(charge) : -static_cast<long>(charge);
    if (magnitude > 1) {
      std::snprintf(buf, sizeof buf, "%ld", magnitude);
      out += buf;
    }
  }
  if (map != 0) {
    std::snprintf(buf, sizeof buf, ":%u", map);
    out += buf;
  }
  out.push_back(']');
}

// `cursor` points just past '[' and is moved past ']' only on success; on failure it stays put and
// no atom is made. `bracket` and `stereo` are indexed by atom index and grown to cover the new
// atom.
bool ZQMolCTParseBracketAtom(const char*& cursor, ZQMolBase& mol, std::vector<unsigned char>& bracket,
                             std::vector<unsigned char>& stereo) {
  const char* p = cursor;
  uint64_t mass = 0;
  // A leading number is the mass, up to 2^32 − 1.
  if (*p >= '0' && *p <= '9' && !TakeNumber(p, 0xFFFFFFFFu, mass)) return false;

  unsigned z = 0;
  uint64_t map = 0;
  bool aromatic = false;
  if (*p == '*') {
    ++p;
  } else if (*p == '#') {
    ++p;
    uint64_t n = 0;
    if (!TakeNumber(p, 255, n)) return false;
    z = static_cast<unsigned>(n);
  } else if ((*p == 'R' || *p == 'r') && p[1] >= '1' && p[1] <= '9') {
    ++p;
    if (!TakeNumber(p, 0xFFFFFFFFu, map)) return false;
  } else if ((*p == 'D' || *p == 'd') && p[1] != 'y') {
    ++p;
    z = 1;
    mass = 2;
  } else {
    const char c = *p;
    const bool lower = c >= 'a' && c <= 'z';
    if (!lower && !(c >= 'A' && c <= 'Z')) return false;
    // The two-letter spelling is tried first, so "Cl" is chlorine, not carbon followed by "l". A
    // lowercase first letter is accepted for any element but marks the atom aromatic only for as,
    // se, te, c, n, o, p and s. "cl" therefore gives non-aromatic chlorine.
    const size_t first = static_cast<size_t>((lower ? c - 'a' : c - 'A'));
    const auto& row = Symbols().number[first];
    const char next = p[1];
    if (next >= 'a' && next <= 'z' && row[static_cast<size_t>(next - 'a' + 1)] != 0) {
      z = row[static_cast<size_t>(next - 'a' + 1)];
      aromatic = lower && ((c == 'a' && next == 's') || (c == 's' && next == 'e') || (c == 't' && next == 'e'));
      p += 2;
    } else if (row[0] != 0) {
      z = row[0];
      aromatic = lower && (c == 'c' || c == 'n' || c == 'o' || c == 'p' || c == 's');
      p += 1;
    } else {
      return false;
    }
  }

  unsigned stereoValue = 0;
  uint64_t hcount = 0;
  long charge = 0;
  bool seenStereo = false, seenH = false, seenCharge = false, seenMap = false;
  // Stereo, hydrogens, charge and map may each appear once, in any order. The text's ending zero
  // byte, like any other character, fails the parse, so an unclosed bracket never reads past the
  // text.
  while (*p != ']') {
    if (*p == '@') {
      if (seenStereo) return false;
      seenStereo = true;
      ++p;
      // "@" gives 3 and "@@" gives 2, the values the writer maps back to the same spellings.
      stereoValue = 3;
      if (*p == '@') {
        ++p;
        stereoValue = 2;
      }
    } else if (*p == 'H') {
      if (seenH) return false;
      seenH = true;
      ++p;
      hcount = 1;
      if (*p >= '0' && *p <= '9' && !TakeNumber(p, 255, hcount)) return false;
    } else if (*p == '+' || *p == '-') {
      if (seenCharge) return false;
      seenCharge = true;
      const char sign = *p++;
      uint64_t magnitude = 1;
      if (*p >= '0' && *p <= '9') {
        // The limits keep the charge within 16-bit range, +32767 to −32768. Repeated signs count
        // up instead, so "+++" is +3.
        if (!TakeNumber(p, sign == '+' ? 32767 : 32768, magnitude)) return false;
      } else {
        while (*p == sign) {
          if (++magnitude > (sign == '+' ? 32767u : 32768u)) return false;
          ++p;
        }
      }
      charge = sign == '+' ? static_cast<long>(magnitude) : -static_cast<long>(magnitude);
    } else if (*p == ':') {
      if (seenMap) return false;
      seenMap = true;
      ++p;
      // The map must be the last field, directly followed by ']'.
      if (!TakeNumber(p, 0xFFFFFFFFu, map) || *p != ']') return false;
    } else {
      return false;
    }
  }
  ++p;

  ZQAtomBase* atom = mol.NewAtom(z);
  if (atom == nullptr) return false;
  if (charge != 0) atom->SetFormalCharge(static_cast<int>(charge));
  if (aromatic) atom->SetAromatic(true);
  if (mass != 0) atom->SetMass(static_cast<unsigned>(mass));
  if (map != 0) atom->SetMapNumber(static_cast<unsigned>(map));
  // Only non-default values are set. A bracket atom without "H" gets no implicit hydrogens, and
  // its bracket flag keeps the default rule from adding any later.
  if (hcount != 0) atom->SetImplicitHCount(static_cast<unsigned>(hcount));
  const size_t idx = atom->GetIdx();
  Grow(bracket, idx + 1);
  Grow(stereo, idx + 1);
  bracket[idx] = 1;
  stereo[idx] = static_cast<unsigned char>(stereoValue);
  cursor = p;
  return true;
}

// Builds atoms from the token text until a zero byte, tab or space. Characters that start no known
// token are skipped without error, so only a bracket atom that fails can make this return false.
bool ZQMolCTParseAtoms(const char* text, ZQMolBase& mol, std::vector<unsigned char>& bracket,
                       std::vector<unsigned char>& stereo) {
  const char* p = text;
  for (;;) {
    const char c = *p;
    if (c == '\0' || c == '\t' || c == ' ') break;
    if (c == '[') {
      ++p;
      if (!ZQMolCTParseBracketAtom(p, mol, bracket, stereo)) return false;
      continue;
    }
    unsigned z = 0;
    unsigned mass = 0;
    bool aromatic = false;
    bool known = true;
    ++p;
    switch (c) {
      case '*': z = 0; break;
      case 'B':
      case 'b':
        z = 5;
        // "B" or "b" followed by "r" or "R" is bromine. A lowercase "b" otherwise gives boron
        // without the aromatic mark.
        if (*p == 'r' || *p == 'R') {
          z = 35;
          ++p;
        }
        break;
      case 'C':
        z = 6;
        if (*p == 'l' || *p == 'L') {
          z = 17;
          ++p;
        }
        break;
      case 'N': z = 7; break;
      case 'O': z = 8; break;
      case 'P': z = 15; break;
      case 'S': z = 16; break;
      case 'F': z = 9; break;
      case 'I': z = 53; break;
      case 'H': z = 1; break;
      case 'D': z = 1; mass = 2; break;
      case 'T': z = 1; mass = 3; break;
      case 'c': z = 6; aromatic = true; break;
      case 'n': z = 7; aromatic = true; break;
      case 'o': z = 8; aromatic = true; break;
      case 'p': z = 15; aromatic = true; break;
      case 's': z = 16; aromatic = true; break;
      default: known = false; break;
    }
    if (!known) continue;
    ZQAtomBase* atom = mol.NewAtom(z);
    if (atom == nullptr) return false;
    if (mass != 0) atom->SetMass(mass);
    if (aromatic) atom->SetAromatic(true);
    const size_t idx = atom->GetIdx();
    // Plain atoms get 0 entries (no bracket, no stereo), so the default hydrogen rule applies to
    // them.
    Grow(bracket, idx + 1);
    Grow(stereo, idx + 1);
  }
  return true;
}

// Bracket atoms are skipped because their hydrogen count came from the token. For the rest, the
// implicit count is DefaultValence minus the bond-order sum, set only when positive. A plain "N"
// with sum 4 gets one hydrogen; one with sum 5 is left alone.
void ZQMolCTSetDefaultHCounts(ZQMolBase& mol, const std::vector<unsigned>& orderSums,
                              const std::vector<unsigned char>& bracket) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned idx = a->GetIdx();
    if (idx < bracket.size() && bracket[idx] != 0) continue;
    const unsigned s = idx < orderSums.size() ? orderSums[idx] : 0;
    const unsigned d = DefaultValence(a->GetAtomicNumber(), a->IsAromatic(), s);
    if (s < d) a->SetImplicitHCount(d - s);
  }
}

// Atoms flagged in `stereo` that have at least three neighbours get tetrahedral stereo, referred
// to their neighbours sorted by index. In a molecule built from an empty one, indices follow the
// writer's positions, so this is the same order the writer sorted by.
void ZQMolCTSetAtomStereo(ZQMolBase& mol, const std::vector<unsigned char>& stereo) {
  std::vector<ZQAtomBase*> nbrs;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned idx = a->GetIdx();
    if (idx >= stereo.size() || stereo[idx] == 0) continue;
    nbrs.clear();
    for (BondIter b(a->IterBonds()); !b.AtEnd(); ++b)
      if (ZQAtomBase* n = b->OtherEnd(a.Target())) nbrs.push_back(n);
    if (nbrs.size() < 3) continue;
    std::sort(nbrs.begin(), nbrs.end(),
              [](const ZQAtomBase* x, const ZQAtomBase* y) { return x->GetIdx() < y->GetIdx(); });
    a->SetStereo(nbrs, kStereoTetrahedral, stereo[idx]);
  }
}

namespace {

// The neighbour of `end` other than `other` that comes first by the key.
template <class Key>
ZQAtomBase* LowestNeighbour(const ZQAtomBase& end, const ZQAtomBase* other, Key key) {
  ZQAtomBase* best = nullptr;
  for (BondIter b(end.IterBonds()); !b.AtEnd(); ++b) {
    ZQAtomBase* n = b->OtherEnd(&end);
    if (n == nullptr || n == other) continue;
    if (best == nullptr || key(n) < key(best)) best = n;
  }
  return best;
}

}  // namespace

// `stereo` is indexed by bond index and holds kCis or kTrans. ZQDoubleBondStereoEnds gives the
// outer ends of the bond, or of the cumulated chain around it. Each end's reference is its
// lowest-index other neighbour, mirroring the writer's choice by position.
void ZQMolCTSetBondStereo(ZQMolBase& mol, const std::vector<unsigned char>& stereo) {
  const auto byIndex = [](const ZQAtomBase* a) { return a->GetIdx(); };
  std::vector<ZQAtomBase*> refs(2);
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const unsigned idx = b->GetIdx();
    if (idx >= stereo.size() || stereo[idx] == 0) continue;
    const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*b);
    if (ends.begin == nullptr || ends.end == nullptr) continue;
    refs[0] = LowestNeighbour(*ends.begin, ends.beginInner, byIndex);
    refs[1] = LowestNeighbour(*ends.end, ends.endInner, byIndex);
    // A flagged bond whose end has no other neighbour gets no stereo.
    if (refs[0] == nullptr || refs[1] == nullptr) continue;
    b->SetStereo(refs, kStereoCisTrans, stereo[idx]);
  }
}


namespace {

// Each atom index is first mapped to its position in iteration order, so indices 0, 2 and 5 become
// positions 0, 1 and 2. Bonds and stereo are stored by position so that the reader, whose indices
// start from 0, can rebuild them.
bool WriteCT(ZQPlatform::zqostream& out, const char* tag, const ZQMolBase& mol) {
  if (!mol.HasAtoms()) return true;
  std::vector<uint32_t> position(mol.AtomIdxLimit(), 0);
  uint32_t n = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) position[a->GetIdx()] = n++;
  const auto byPosition = [&position](const ZQAtomBase* a) { return position[a->GetIdx()]; };

  std::string text;
  text.reserve(static_cast<size_t>(n) * 2);
  std::vector<ZQAtomBase*> nbrs;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    unsigned u = 0;
    // Tetrahedral stereo is queried only when some stereo is set and at least three neighbours
    // exist. The neighbours are sorted by position to match the reader's sort by index.
    if (a->HasStereoSpecified(kStereoAny)) {
      nbrs.clear();
      for (BondIter b(a->IterBonds()); !b.AtEnd(); ++b)
        if (ZQAtomBase* nb = b->OtherEnd(a.Target())) nbrs.push_back(nb);
      if (nbrs.size() >= 3) {
        std::sort(nbrs.begin(), nbrs.end(),
                  [&](const ZQAtomBase* x, const ZQAtomBase* y) { return byPosition(x) < byPosition(y); });
        u = a->GetStereo(nbrs, kStereoTetrahedral);
      }
    }
    ZQMolCTAtomToken(*a, text, u, ZQCTTokenOptions);
  }

  // Each atom position takes 1, 2 or 4 bytes, depending on the atom count; 300 atoms give 2-byte
  // positions and 5-byte entries. The reader recomputes the width from the atoms its text
  // produced, so both counts must agree.
  const unsigned width = n < 256 ? 1 : (n < 65536 ? 2 : 4);
  const uint32_t bonds = mol.BondCount();
  std::string payload;
  payload.reserve(text.size() + 12 + static_cast<size_t>(bonds) * (2 * width + 1));
  // Layout: text length, text, bond count, a mark before the entries when positions take 4 bytes,
  // the entries, and a mark after them when positions take 2 bytes. 1-byte positions have no mark.
  ZQBAppendLength(payload, text.size());
  payload += text;
  ZQBAppendLength(payload, bonds);
  if (width == 4) payload.push_back(static_cast<char>(ZQBIntByteOrderMark()));
  std::vector<ZQAtomBase*> refs(2);
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    ZQAtomBase* begin = b->GetBeginAtom();
    ZQAtomBase* end = b->GetEndAtom();
    for (const ZQAtomBase* a : {begin, end}) {
      const uint32_t pos = a != nullptr ? position[a->GetIdx()] : 0;
      if (width == 1) payload.push_back(static_cast<char>(pos));
      else if (width == 2) ZQBAppendValue(payload, static_cast<uint16_t>(pos));
      else ZQBAppendValue(payload, pos);
    }
    // Flags: the low 4 bits are the order code, 0x40 aromatic, 0x80 in ring, and 0x10 or 0x20 for
    // cis or trans.
    unsigned char flags = OrderCode(b->GetOrder());
    if (b->IsAromatic()) flags |= 0x40;
    if (b->IsInRing()) flags |= 0x80;
    if (begin != nullptr && end != nullptr && b->HasStereoSpecified(kStereoAny)) {
      // Referred to the ends of the bond, or of the cumulated chain whose
      // middle bond it is.
      const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*b);
      // The references are the lowest-position other neighbours at each end, the same rule the
      // reader applies by index.
      refs[0] = LowestNeighbour(*ends.begin, ends.beginInner, byPosition);
      refs[1] = LowestNeighbour(*ends.end, ends.endInner, byPosition);
      if (refs[0] != nullptr && refs[1] != nullptr) {
        const unsigned v = b->GetStereo(refs, kStereoCisTrans);
        // Stereo values other than kCis and kTrans leave both bits clear, so the reader sets no
        // stereo on this bond.
        if (v == kCis) flags |= 0x10;
        else if (v == kTrans) flags |= 0x20;
      }
    }
    payload.push_back(static_cast<char>(flags));
  }
  // The reader finds this mark bonds × 5 bytes after the bond count.
  if (width == 2) payload.push_back(static_cast<char>(ZQBShortByteOrderMark()));
  ZQBWriteCollectedRecord(out, tag, payload);
  return true;
}

template <class U>
U TakeSwapped(const unsigned char*& p, bool swap) {
  U v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  if (swap) {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    std::reverse(b, b + sizeof v);
    std::memcpy(&v, b, sizeof v);
  }
  return v;
}

ZQBReturn ReadCT(const unsigned char* p, const unsigned char* end, ZQMolBase& mol) {
  uint64_t textLength = 0;
  // The text length must be non-zero and fit in the payload. The text is copied into a std::string
  // so that the parser gets a terminating zero byte.
  if (!ZQBTakeLength(p, end, textLength) || textLength == 0 || textLength > static_cast<uint64_t>(end - p))
    return ZQBIncorrectSize;
  const std::string text(reinterpret_cast<const char*>(p), static_cast<size_t>(textLength));
  p += textLength;

  std::vector<unsigned char> bracket;
  std::vector<unsigned char> atomStereo;
  // A bracket atom that does not parse would drop its atom and shift every
  // later position; the record is refused instead.
  const bool parsed = ZQMolCTParseAtoms(text.c_str(), mol, bracket, atomStereo);
  // `n` counts the atoms the text actually produced, including those made before a failed bracket,
  // and sets the position width below.
  const uint32_t n = mol.AtomCount();
  std::vector<ZQAtomBase*> atoms;
  atoms.reserve(n);
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  std::vector<unsigned> sums(n, 0);
  std::vector<unsigned char> bondStereo;
  // Both flag lists are sized to cover every atom index from 0 to n − 1.
  bracket.resize(n, 0);
  atomStereo.resize(n, 0);

  ZQBReturn result = parsed ? ZQBSuccess : ZQBIncorrectSize;
  bool anyBondStereo = false;
  uint64_t bonds = 0;
  // A failed text parse skips the bond table, but the hydrogen and stereo passes at the end still
  // run over the atoms made.
  if (result == ZQBSuccess && !ZQBTakeLength(p, end, bonds)) result = ZQBIncorrectSize;
  if (result == ZQBSuccess) {
    const unsigned width = n < 256 ? 1 : (n < 65536 ? 2 : 4);
    bool swap = false;
    if (width == 4) {
      // A 4-byte table must start with its mark. A missing mark returns at once and skips the
      // final passes.
      if (p >= end) return ZQBIncorrectSize;
      swap = ZQBIntNeedsSwap(*p++);
    } else if (width == 2) {
      // A 2-byte table's mark sits right after bonds × 5 entry bytes. When that offset falls
      // outside the payload, no swap is assumed and the trailing check below refuses the record.
      const uint64_t tableBytes = bonds * 5;
      if (tableBytes < static_cast<uint64_t>(end - p)) swap = ZQBShortNeedsSwap(p[tableBytes]);
    }
    const uint64_t entry = 2 * width + 1;
    // The count is checked against the bytes there before anything grows.
    if (bonds > static_cast<uint64_t>(end - p) / entry) result = ZQBIncorrectSize;
    // The division avoids overflowing bonds × entry. The entries that fit are still read after a
    // short count: with 1-byte positions, 10 bytes left and a count of 4, three bonds are made and
    // the result stays ZQBIncorrectSize.
    const uint64_t readable = std::min<uint64_t>(bonds, static_cast<uint64_t>(end - p) / entry);
    bondStereo.reserve(static_cast<size_t>(readable));
    for (uint64_t i = 0; i < readable; ++i) {
      uint32_t from, to;
      if (width == 1) {
        from = p[0];
        to = p[1];
        p += 2;
      } else if (width == 2) {
        from = TakeSwapped<uint16_t>(p, swap);
        to = TakeSwapped<uint16_t>(p, swap);
      } else {
        from = TakeSwapped<uint32_t>(p, swap);
        to = TakeSwapped<uint32_t>(p, swap);
      }
      const unsigned char flags = *p++;
      // A bond to an atom the table lacks, an atom bonded to itself or an
      // order no writer makes is damage, not a bond to guess at.
      if (from >= n || to >= n || from == to || !KnownOrderCode(flags)) {
        result = ZQBIncorrectSize;
        break;
      }
      const unsigned order = DecodedOrder(flags);
      // The sums feed the default hydrogen rule and use the same decoded orders the writer
      // counted.
      sums[from] += order;
      sums[to] += order;
      ZQBondBase* bond = mol.NewBond(atoms[from], atoms[to], order);
      if (bond == nullptr) {
        result = ZQBIncorrectSize;
        break;
      }
      // When both bits are set, trans wins.
      const unsigned char bs = (flags & 0x20) ? kTrans : ((flags & 0x10) ? kCis : 0);
      if (bs != 0) {
        anyBondStereo = true;
        // Bond stereo is indexed by the new bond's index and grown as needed.
        Grow(bondStereo, bond->GetIdx() + 1);
        bondStereo[bond->GetIdx()] = bs;
      }
      if (flags & 0x40) bond->SetAromatic(true);
      if (flags & 0x80) {
        // A ring bond also marks both of its atoms as in a ring.
        bond->SetInRing(true);
        if (!atoms[from]->IsInRing()) atoms[from]->SetInRing(true);
        if (!atoms[to]->IsInRing()) atoms[to]->SetInRing(true);
      }
    }
    // The table fills the record: bytes left after it (a bond count that
    // falls short of the entries there) would drop bonds without a word.
    // A two-byte table ends with its byte-order mark.
    const uint64_t trailing = width == 2 ? 1 : 0;
    if (result == ZQBSuccess && static_cast<uint64_t>(end - p) != trailing) result = ZQBIncorrectSize;
  }
  // These passes run whatever the result, over the atoms and bonds made so far. The bond stereo
  // pass is skipped when no entry was flagged.
  ZQMolCTSetDefaultHCounts(mol, sums, bracket);
  ZQMolCTSetAtomStereo(mol, atomStereo);
  if (anyBondStereo) ZQMolCTSetBondStereo(mol, bondStereo);
  return result;
}

}  // namespace

}  // namespace ROVeza

namespace ZQSystem {

bool ZQMolCTWriteFxn::Write(ZQPlatform::zqostream& out, const ROVeza::ZQMolBase& mol,
                            ROVeza::ZQBinaryIOHandler&) const {
  // A molecule without atoms writes no record.
  return ROVeza::WriteCT(out, Tag(), mol);
}

ROVeza::ZQBReturn ZQMolCTReadFxn::Read(ZQPlatform::zqistream& in, ROVeza::ZQMolBase& mol, uint32_t sizeLow,
                                       uint32_t sizeHigh, ROVeza::ZQBinaryIOHandler&) const {
  // A record of size zero leaves the molecule unchanged.
  if (sizeLow == 0 && sizeHigh == 0) return ROVeza::ZQBSuccess;
  ROVeza::ZQBPayloadBytes payload;
  if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
  // Positions and indices agree only in a molecule without atoms, so a
  // second table in one group is refused.
  if (mol.HasAtoms()) return ROVeza::ZQBIncorrectSize;
  // The whole payload is in memory, so ReadCT works on a byte range bounded by its end.
  return ROVeza::ReadCT(payload.Data(), payload.End(), mol);
}

}  // namespace ZQSystem
