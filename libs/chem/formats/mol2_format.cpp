#include "chem/formats/mol2_format.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/format_text.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/tripos_types.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/residue.h"
#include "chem/perceive/aromatic_hydrogens.h"
#include "chem/perceive/charges.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/explicit_hydrogens.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/residue_seam.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr uint32_t kLineLimit = 80;
constexpr int kAromaticCode = 5;

// Tripos bond code of a bond type text; -1 for "nc" (no bond).
int BondCode(const char* text) {
  const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  const char b = a ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[1]))) : '\0';
  if (a == '2') return 2;
  if (a == '3') return 3;
  if (a == '4') return 4;
  if (a == 'a' && b == 'r') return kAromaticCode;
  if (a == 'd' && b == 'u') return 0;
  if (a == 'n' && b == 'c') return -1;
  return 1;
}

// The bond types a record may give: the Tripos ones, and "4", which this
// writer gives a quadruple bond. Any other text is damage (a line cut inside
// its type, a stray word) and refuses the record.
bool KnownBondType(const char* text) {
  static const char* const kTypes[] = {"1", "2", "3", "4", "am", "ar", "du", "un", "nc"};
  for (const char* type : kTypes) {
    size_t i = 0;
    while (type[i] && std::tolower(static_cast<unsigned char>(text[i])) == type[i]) ++i;
    if (!type[i] && !text[i]) return true;
  }
  return false;
}

// The element of a type text or atom name: its first character and its
// second unless that ends the symbol ('.', the end, and for names a digit).
unsigned ElementOf(const char* text, bool dropDigit) {
  char symbol[3] = {text[0], '\0', '\0'};
  if (text[0] && text[1] && text[1] != '.' && !(dropDigit && std::isdigit(static_cast<unsigned char>(text[1]))))
    symbol[1] = text[1];
  return symbol[0] ? ZQAtomicNumberFromSymbol(symbol) : 0;
}

// Whether the text (its first letter upper-cased, later letters in any
// case) is one of the words.
bool TypeIsOneOf(const char* text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (ZQTriposTypeNameMatches(text, word)) return true;
  return false;
}

// Tripos types that stand for no element (a dummy atom, a lone pair) or for
// any of several (the query types): the atom's element is its name's.
bool GenericType(const char* type) {
  return TypeIsOneOf(type, {"Du", "Du.C", "Lp", "Any", "Hal", "Het", "Hev"});
}

// An atom type a record may give: one of the Tripos table, the water and
// metal geometry types, or a bare element symbol (the type of an element
// without types of its own). `element` is the type's element.
bool KnownAtomType(const char* type, unsigned element) {
  if (element == 0) return false;
  if (ZQTriposTypeCodeFromText(type) != 0) return true;
  if (TypeIsOneOf(type, {"H.spc", "H.t3p", "O.spc", "O.t3p", "Co.oh", "Cr.oh", "Cr.th", "Ru.oh"})) return true;
  return std::strchr(type, '.') == nullptr;
}

// A bare "C" as a carbon's type: its Tripos types give its hybridisation,
// and so its hydrogens. (Writers give a bare O or N to an atom their types
// do not fit, a charged one such as an amine oxide's oxygen, which reads
// right without hydrogens.)
bool UnhybridisedType(const char* type, unsigned element) {
  return element == 6 && std::strchr(type, '.') == nullptr && ZQTriposTypeCodeFromText(type) == 0;
}

// The blank-separated fields of a line of at most kLineLimit bytes, cut in
// place in a buffer of its own.
class Fields {
 public:
  explicit Fields(const std::string& line) {
    const size_t n = line.size() < kLineLimit ? line.size() : kLineLimit;
    std::memcpy(m_text, line.data(), n);
    m_text[n] = '\0';
    char* p = m_text;
    while (m_count < kMaxFields) {
      while (*p == ' ' || *p == '\t') ++p;
      if (!*p) break;
      m_field[m_count++] = p;
      while (*p && *p != ' ' && *p != '\t') ++p;
      if (!*p) break;
      *p++ = '\0';
    }
  }
  size_t Count() const { return m_count; }
  const char* operator[](size_t i) const { return i < m_count ? m_field[i] : ""; }
  // Field i is a whole integer that fits an int.
  bool Int(size_t i, int& value) const {
    const char* text = (*this)[i];
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
  }
  // Field i is a whole number that a float holds.
  bool Float(size_t i, float& value) const {
    const char* text = (*this)[i];
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    value = static_cast<float>(v);
    return true;
  }

 private:
  static constexpr size_t kMaxFields = 12;
  char m_text[kLineLimit + 1];
  const char* m_field[kMaxFields] = {};
  size_t m_count = 0;
};

// The first line of a record, with or without "<TRIPOS>".
bool IsMoleculeLine(const std::string& line) {
  const char* section = line.c_str();
  if (*section++ != '@') return false;
  if (std::strncmp(section, "<TRIPOS>", 8) == 0) section += 8;
  return std::strncmp(section, "MOLECULE", 8) == 0;
}

// The record type indicators of the format (the word after "@<TRIPOS>"),
// and the residue template's head, tail and connections that simulation
// packages write after a record's substructures. A section line with
// another word is damage, a misspelled MOLECULE line among them: it is
// reported, not passed over as a section of no use.
bool IsKnownSection(const char* section) {
  static const char* const kSections[] = {
      "ALT_TYPE", "ANCHOR_ATOM", "ASSOCIATED_ANNOTATION", "ATOM", "BOND", "CENTER_OF_MASS", "CENTROID",
      "COMMENT", "CRYSIN", "DATA_FILE", "DICT", "EXTENSION_POINT", "FF_PBC", "FFCON_ANGLE", "FFCON_DIST",
      "FFCON_MULTI", "FFCON_RANGE", "FFCON_TORSION", "HEADTAIL", "LINE", "LSPLANE", "MOLECULE", "NORMAL",
      "QSAR_ALIGN_RULE", "RESIDUECONNECT", "RING_CLOSURE", "ROTATABLE_BOND", "SEARCH_DIST", "SEARCH_OPTIONS",
      "SET", "SUBSTRUCTURE", "U_FEAT", "UNITY_ATOM_ATTR", "UNITY_BOND_ATTR"};
  size_t n = 0;
  while (section[n] && section[n] != ' ' && section[n] != '\t' && section[n] != '\r') ++n;
  for (const char* known : kSections)
    if (std::strlen(known) == n && std::strncmp(section, known, n) == 0) return true;
  return false;
}

// The section a line opens, after "@" and "<TRIPOS>" when it has them; null
// for a line that opens none.
const char* SectionOf(const std::string& line, bool* tripos = nullptr) {
  if (line.empty() || line[0] != '@') return nullptr;
  const char* section = line.c_str() + 1;
  const bool marked = std::strncmp(section, "<TRIPOS>", 8) == 0;
  if (tripos) *tripos = marked;
  return marked ? section + 8 : section;
}

// A section that holds a molecule's atoms or bonds.
bool OpensRecordSection(const char* section) {
  for (const char* word : {"ATOM", "BOND", "UNITY_ATOM_ATTR", "UNITY_BOND_ATTR", "SUBSTRUCTURE"})
    if (std::strncmp(section, word, std::strlen(word)) == 0) return true;
  return false;
}

// A section line whose word is no record type indicator of the format.
bool IsUnknownSectionLine(const std::string& line) {
  const char* section = SectionOf(line);
  return section && !IsKnownSection(section);
}

// A first part of a record's first line, shorter than the whole.
bool IsCutMoleculeLine(const std::string& line) {
  constexpr std::string_view kHeader = "@<TRIPOS>MOLECULE";
  return !line.empty() && line.size() < kHeader.size() && kHeader.substr(0, line.size()) == line;
}

// A line that no reader takes as data: blank, or a "#" comment.
bool IsBlankOrComment(const std::string& line) {
  for (char c : line) {
    if (c == '#') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// One record. Its atom and bond lines must be what the counts line
// announces, no more and no fewer, and each must read whole: a record cut
// short by the end of the data, or with a line that cannot be read, is
// refused with a warning naming it, and the lines up to the next record are
// passed over. Text before the first record is no record: it is reported
// and passed over.
class MOL2Parser {
 public:
  // `stated`, when given, gets every atom that a charge attribute gives its
  // charge, zero included. With `hydrogensGiven`, the record's hydrogens are
  // all atoms, whether it has any or not.
  MOL2Parser(zqmolistream& in, ZQMolBase& mol, std::vector<ZQAtomBase*>* stated = nullptr,
             bool hydrogensGiven = true)
      : m_in(in), m_mol(mol), m_stated(stated), m_hydrogensGiven(hydrogensGiven) {}

  bool Parse() {
    m_stream = m_in.GetActiveStream();
    if (!m_stream) return false;
    for (;;) {
      if (!Next()) return AtDataEnd();
      if (m_lineOpen && IsCutMoleculeLine(m_line)) {
        // The data end inside what may be the next record's first line:
        // the record in hand ends here, and that line is no record.
        if (m_seen) {
          m_stream->PushBackLine(m_line);
          return Whole(true);
        }
        NoteOtherText();
        continue;
      }
      if (m_line[0] == '@') {
        if (m_attributesLeft > 0) return RefuseAttributes();
        m_counter = 0;
        m_inAttributes = false;
        m_extraLines = nullptr;
        bool tripos = false;
        const char* section = SectionOf(m_line, &tripos);
        if (IsMoleculeLine(m_line)) {
          // The next record: the one in hand ends here.
          if (m_seen) {
            if (!Whole(false)) return false;
            m_stream->PushBackLine("@<TRIPOS>MOLECULE");
            return true;
          }
          if (m_otherText) return PassOver();
          if (!Molecule()) return false;
        } else if (!m_seen) {
          // Sections before the first record are passed over with their
          // lines, unless they hold atoms or bonds, which no record has;
          // other text there is no part of any record.
          m_sectionBeforeRecord = tripos && IsKnownSection(section) && !OpensRecordSection(section);
          if (!m_sectionBeforeRecord) NoteOtherText();
        } else if (!IsKnownSection(section)) {
          // A section the format does not have (a misspelled MOLECULE
          // line): the record in hand ends here, and the lines from it up
          // to the next record are reported and passed over. When the data
          // end inside it, it may be the first part of any section line.
          if (!Whole(m_lineOpen)) return false;
          m_stream->PushBackLine(m_line);
          return true;
        } else if (std::strncmp(section, "UNITY_ATOM_ATTR", 15) == 0) {
          m_inAttributes = m_atomsRead;
          m_attributesLeft = 0;
          m_atomsClosed = false;
        } else if (std::strncmp(section, "ATOM", 4) == 0) {
          if (m_atomSection) return Refuse("has a second ATOM section");
          m_atomSection = true;
          if (!Atoms()) return false;
        } else if (std::strncmp(section, "BOND", 4) == 0) {
          if (m_bondSection) return Refuse("has a second BOND section");
          m_bondSection = true;
          if (!Bonds()) return false;
        } else {
          // A section that holds nothing of the atoms: after them, it
          // ends their data.
          m_atomsClosed = m_atomsRead;
        }
      } else if (!m_seen) {
        if (!m_sectionBeforeRecord) NoteOtherText();
      } else if (m_extraLines) {
        if (!IsBlankOrComment(m_line)) return Refuse(m_extraLines);
        // So does a blank line after the atoms (not one among their
        // attributes, which reopen them).
        m_atomsClosed = m_atomsClosed || m_atomsRead;
      } else if (m_inAttributes) {
        if (!IsBlankOrComment(m_line) && !AttributeLine()) return false;
      } else if (m_counter != 0 && ++m_counter == 5) {
        ZQSetMolComment(m_mol, m_line);
        m_counter = 0;
      }
    }
  }

 private:
  bool Next() {
    const int64_t start = m_stream->Tell();
    if (!m_stream->ReadLine(m_line, kLineLimit)) return false;
    // The data ended inside the line (also a line put back, which was the
    // last one read): it may be any first part of a line.
    m_lineOpen = m_stream->AtEnd();
    ZQStripByteOrderMark(m_line, start);
    return true;
  }

  std::string Label() const { return ZQRecordBeingReadLabel(m_in, m_mol); }

  // Passes over the rest of the record: up to the next MOLECULE line, which
  // is left for the next read, or the end of the data.
  bool SkipRecord() {
    do {
      if (IsMoleculeLine(m_line)) return PassOver();
      if (IsUnknownSectionLine(m_line)) {
        // Reported by the next read, with the lines that follow it.
        m_stream->PushBackLine(m_line);
        return false;
      }
    } while (Next());
    return false;
  }

  // The record is refused for what it has (or lacks).
  bool Refuse(const char* what) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Molecule %s in %s format %s; it is not read.", Label().c_str(),
                                           ZQFormatName(m_in.GetFormat()).c_str(), what);
    return SkipRecord();
  }

  // The record is refused for the line in hand, or for the line given.
  bool RefuseLine(const char* what) { return RefuseLine(what, m_line); }
  bool RefuseLine(const char* what, const std::string& line) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Line \"%s\" of molecule %s in %s format %s; the molecule is not read.",
                                           ZQSystem::ZQMessageText(line).c_str(), Label().c_str(),
                                           ZQFormatName(m_in.GetFormat()).c_str(), what);
    return SkipRecord();
  }

  // The section or the data ended before every attribute line that the
  // atom's line of the UNITY_ATOM_ATTR section announced.
  bool RefuseAttributes() {
    const std::string header = m_attributeHeader;
    m_attributesLeft = 0;
    return RefuseLine("announces more attribute lines than follow it", header);
  }

  // The record ended (at the data end or at the next record's first line)
  // after `read` of the `count` atoms or bonds its counts line gives.
  bool RefuseShort(const char* what, int read, int count) {
    char text[96];
    std::snprintf(text, sizeof text, "ends after %d of the %d %s its counts line gives", read, count, what);
    return Refuse(text);
  }

  // Text before the first record. It is said once, and passed over as one
  // unreadable record up to the first MOLECULE line.
  void NoteOtherText() {
    if (m_otherText || IsBlankOrComment(m_line)) return;
    m_otherText = true;
    m_in.NoteRecordText();
    if (m_line[0] == '@') {
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Line \"%s\" in %s format opens %s; it and the lines after it up to the next molecule are passed over.",
          ZQSystem::ZQMessageText(m_line).c_str(), ZQFormatName(m_in.GetFormat()).c_str(),
          IsUnknownSectionLine(m_line) ? "no section the format has" : "a molecule's section before any molecule");
      return;
    }
    ZQSystem::ZQGlobalErrorHandler.Warning("Text \"%s\" in %s format is no part of a molecule and is passed over.",
                                           ZQSystem::ZQMessageText(m_line).c_str(),
                                           ZQFormatName(m_in.GetFormat()).c_str());
  }

  // Leaves the MOLECULE line in hand for the next read; false.
  bool PassOver() {
    m_stream->PushBackLine("@<TRIPOS>MOLECULE");
    return false;
  }

  // The end of the data: the record in hand must be whole, and so must
  // have come to its BOND section (written also for a molecule without
  // bonds, after the atoms and their attributes), or, when it has no bonds,
  // past the end of its atoms' data (writers that leave out an empty BOND
  // section); else the data may end where the atom attributes were to
  // follow.
  bool AtDataEnd() {
    if (!m_seen) return false;
    if (m_attributesLeft > 0) return RefuseAttributes();
    return Whole(true);
  }

  // The record ends: every atom and bond its counts line gives was read.
  bool Whole(bool dataEnd) {
    if (m_atomCount > 0 && !m_atomSection) return RefuseShort("atoms", 0, m_atomCount);
    if (m_bondCount > 0 && !m_bondSection) return RefuseShort("bonds", 0, m_bondCount);
    if (dataEnd && !m_bondSection && !(m_bondCount == 0 && m_atomsClosed))
      return Refuse("is cut short before its BOND section");
    return true;
  }

  bool Molecule() {
    m_seen = true;
    m_in.NoteRecordText();
    if (!Next()) return Refuse("is cut short in its header");
    std::vector<char> title(m_line.begin(), m_line.end());
    title.push_back('\0');
    const char* trimmed = ZQTrimBlanks(title.data());
    if (*trimmed && std::strcmp(trimmed, "*****") != 0) m_mol.SetTitle(trimmed);
    if (!Next()) return Refuse("is cut short in its header");
    // The atom count, and the bond count unless the line ends before it.
    const Fields counts(m_line);
    if (counts.Count() == 0 || !counts.Int(0, m_atomCount) || m_atomCount < 0 ||
        (counts.Count() > 1 && (!counts.Int(1, m_bondCount) || m_bondCount < 0)))
      return RefuseLine("is not an atom count and a bond count");
    m_counter = 1;
    return true;
  }

  // The next line of an ATOM or BOND block, blank and comment lines passed
  // over; false at the end of the data or at a section line, where the
  // block ended early.
  bool NextInBlock() {
    do {
      if (!Next()) return false;
    } while (IsBlankOrComment(m_line));
    return m_line[0] != '@';
  }

  // The atoms are kept in line order and grow with the lines read, so the
  // counts line reserves nothing.
  bool Atoms() {
    m_atoms.clear();
    // The first line whose type leaves the atom's hydrogens open, and
    // whether any atom is a hydrogen.
    std::string unhybridised;
    bool hydrogen = false;
    for (int i = 0; i < m_atomCount; ++i) {
      if (!NextInBlock()) return RefuseShort("atoms", i, m_atomCount);
      // serial, name, x, y, z, type, and optionally the substructure number
      // and name and the partial charge.
      const Fields f(m_line);
      int serial = 0;
      float xyz[3] = {0, 0, 0};
      float charge = 0;
      if (f.Count() < 6 || !f.Int(0, serial) || !f.Float(2, xyz[0]) || !f.Float(3, xyz[1]) || !f.Float(4, xyz[2]))
        return RefuseLine("is not an atom number, name, three coordinates and a type");
      if (f.Count() > 8) f.Float(8, charge);
      const char* name = f[1];
      const char* type = f[5];
      const bool generic = GenericType(type);
      unsigned element = generic ? 0 : ElementOf(type, false);
      if (!generic && !KnownAtomType(type, element)) return RefuseLine("has an unknown atom type");
      if (element == 0) element = ElementOf(name, true);
      if (unhybridised.empty() && !generic && UnhybridisedType(type, element)) unhybridised = m_line;
      hydrogen = hydrogen || element == 1;
      ZQAtomBase* atom = m_mol.NewAtom(element);
      atom->SetName(name);
      atom->SetStringType(type);
      atom->SetPartialCharge(charge);
      m_mol.SetCoords(atom, xyz);
      if (element == 1) {
        if (type[0] == 'D' || type[0] == 'd') atom->SetMass(2);
        if (type[0] == 'T' || type[0] == 't') atom->SetMass(3);
      }
      m_atoms.push_back(atom);
    }
    // Without hydrogen atoms, each atom's hydrogens come from its type.
    if (!m_hydrogensGiven && !hydrogen && !unhybridised.empty())
      return RefuseLine("has an atom type without the hybridisation that gives the atom's hydrogens, in a molecule "
                        "without hydrogen atoms",
                        unhybridised);
    m_atomsRead = true;
    m_extraLines = "has more atom lines than its counts line gives";
    return true;
  }

  bool Bonds() {
    if (m_bondCount > 0 && !m_atomsRead) return Refuse("has its BOND section before its ATOM section");
    const int count = static_cast<int>(m_atoms.size());
    for (int i = 0; i < m_bondCount; ++i) {
      if (!NextInBlock()) return RefuseShort("bonds", i, m_bondCount);
      // serial, origin, target, type, and optionally status bits. A line
      // without its type was cut, or has two fields run together.
      const Fields f(m_line);
      int serial = 0, origin = 0, target = 0;
      if (f.Count() < 4 || !f.Int(0, serial) || !f.Int(1, origin) || !f.Int(2, target))
        return RefuseLine("is not a bond number, two atom numbers and a bond type");
      const char* type = f[3];
      if (origin < 1 || origin > count || target < 1 || target > count)
        return RefuseLine("names an atom that the molecule does not have");
      if (origin == target) return RefuseLine("bonds an atom to itself");
      if (!KnownBondType(type)) return RefuseLine("has an unknown bond type");
      ZQAtomBase* begin = m_atoms[static_cast<size_t>(origin - 1)];
      ZQAtomBase* end = m_atoms[static_cast<size_t>(target - 1)];
      const int code = BondCode(type);
      if (code < 0 || begin->FindBond(end)) continue;
      ZQBondBase* bond = m_mol.NewBond(begin, end, 0);
      bond->SetIntType(code);
      bond->SetStringType(type);
    }
    m_extraLines = "has more bond lines than its counts line gives";
    return true;
  }

  // A line of the UNITY_ATOM_ATTR section: an atom (by its position in the
  // ATOM block, as bonds name atoms) and its number of attribute lines, or
  // one of those lines, a name and a value. The "charge" attribute is the
  // atom's formal charge. A line that does not read whole, an atom the
  // record lacks or a charge no atom carries refuses the record.
  bool AttributeLine() {
    const Fields f(m_line);
    if (m_attributesLeft <= 0) {
      m_attributeHeader = m_line;
      if (f.Count() != 2 || !f.Int(0, m_attributeAtom) || !f.Int(1, m_attributesLeft) || m_attributesLeft < 0) {
        m_attributesLeft = 0;
        return RefuseLine("is not an atom number and a count of attribute lines");
      }
      if (m_attributeAtom < 1 || m_attributeAtom > static_cast<int>(m_atoms.size())) {
        m_attributesLeft = 0;
        return RefuseLine("names an atom that the molecule does not have");
      }
      return true;
    }
    --m_attributesLeft;
    if (std::strcmp(f[0], "charge") != 0) return true;
    int charge = 0;
    if (f.Count() != 2 || !f.Int(1, charge) || charge < -kChargeLimit || charge > kChargeLimit) {
      m_attributesLeft = 0;
      return RefuseLine("is not a charge from -15 to 15");
    }
    ZQAtomBase* atom = m_atoms[static_cast<size_t>(m_attributeAtom - 1)];
    atom->SetFormalCharge(charge);
    if (m_stated) m_stated->push_back(atom);
    return true;
  }

  // The largest charge an atom may be given.
  static constexpr int kChargeLimit = 15;

  zqmolistream& m_in;
  ZQMolBase& m_mol;
  std::vector<ZQAtomBase*>* m_stated;
  const bool m_hydrogensGiven;
  ZQPlatform::zqistream* m_stream = nullptr;
  std::string m_line;
  bool m_lineOpen = false;
  bool m_seen = false;
  bool m_otherText = false;
  bool m_sectionBeforeRecord = false;
  bool m_atomSection = false;
  bool m_bondSection = false;
  bool m_atomsRead = false;
  // A blank line or a section other than their attributes followed the
  // atoms: their data ended there.
  bool m_atomsClosed = false;
  bool m_inAttributes = false;
  // After a whole ATOM or BOND block, what a further data line in it means.
  const char* m_extraLines = nullptr;
  int m_attributeAtom = 0;
  int m_attributesLeft = 0;
  std::string m_attributeHeader;
  int m_counter = 0;
  int m_atomCount = 0;
  int m_bondCount = 0;
  std::vector<ZQAtomBase*> m_atoms;
};

unsigned TypeCode(const ZQAtomBase& atom) {
  const char* type = atom.GetStringType();
  return ZQTriposTypeCodeFromText(type ? type : "");
}

// Terminal aromatic bonds: the centre's aromatic bonds become n double bonds
// and the rest single, n by the centre's element.
void RecodeTerminalAromaticBonds(ZQMolBase& mol) {
  std::vector<ZQBondBase*> bonds;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(&*b);
  for (ZQBondBase* bond : bonds) {
    if (bond->GetIntType() != kAromaticCode) continue;
    ZQAtomBase* centre = nullptr;
    if (bond->GetBeginAtom()->GetConnectivity() == 1)
      centre = bond->GetEndAtom();
    else if (bond->GetEndAtom()->GetConnectivity() == 1)
      centre = bond->GetBeginAtom();
    if (!centre) continue;
    int n;
    switch (centre->GetAtomicNumber()) {
      case 6: n = TypeCode(*centre) == ZQTriposCcat ? 0 : 1; break;
      case 7: case 16: n = 2; break;
      case 15: n = 1; break;
      case 17: n = 3; break;
      default: continue;
    }
    for (BondIter b(centre->IterBonds()); !b.AtEnd(); ++b) {
      if (b->GetIntType() != kAromaticCode) continue;
      b->SetIntType(n > 0 ? 2 : 1);
      --n;
    }
  }
}

struct BondCodes {
  unsigned count = 0;
  int sum = 0;
  bool allAromatic = true;
};

BondCodes CodesOf(const ZQAtomBase& atom) {
  BondCodes codes;
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) {
    ++codes.count;
    codes.sum += b->GetIntType();
    codes.allAromatic = codes.allAromatic && b->GetIntType() == kAromaticCode;
  }
  return codes;
}

// In explicit-hydrogen mode an "N.ar" atom with three connections (a
// pyrrole or indole N-H, an N-methyl of caffeine, a ring-fusion nitrogen) is
// left neutral and returned in `threeConnected`: its hydrogens are given, so
// only the ring system can tell a pyridinium nitrogen from a pyrrole one.
void ChargesFromTypes(ZQMolBase& mol, bool explicitH, std::vector<ZQAtomBase*>& threeConnected) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase& atom = *a;
    const BondCodes codes = CodesOf(atom);
    const unsigned connectivity = atom.GetConnectivity();
    switch (TypeCode(atom)) {
      case ZQTriposC1: case ZQTriposC2: case ZQTriposC3: case ZQTriposCar:
        if (explicitH && codes.count == 3 && codes.sum == 3) atom.SetFormalCharge(-1);
        break;
      case ZQTriposCcat:
        if (!(codes.count == 3 && codes.sum == 4)) atom.SetFormalCharge(1);
        break;
      case ZQTriposNar:
        // With three bonds and no hydrogen atoms, the aromatic system
        // decides between a pyrrole-type and a pyridinium nitrogen.
        if (connectivity == 3) {
          if (explicitH) threeConnected.push_back(&atom);
        } else if (connectivity > 3) {
          atom.SetFormalCharge(1);
        }
        break;
      case ZQTriposNpl3:
        if (connectivity == 2) {
          if (explicitH && codes.allAromatic) atom.SetFormalCharge(-1);
        } else if ((connectivity == 3 && codes.sum != 5) || connectivity >= 4) {
          if (atom.GetPartialCharge() >= 1.0) atom.SetFormalCharge(1);
        }
        break;
      default:
        break;
    }
  }
}

bool HasHydrogenNeighbour(const ZQAtomBase& atom) {
  for (AtomIter n(atom.IterNbrs()); !n.AtEnd(); ++n)
    if (n->GetAtomicNumber() == 1) return true;
  return false;
}

// Kekulé bond orders for a record read with its hydrogens, where the
// three-connected aromatic nitrogens were left neutral. When no assignment
// exists that way, each set of atoms joined by aromatic bonds in which an odd
// number of atoms needs a double bond (a pyridinium ring with its nitrogen
// neutral) gets a positive charge on one of its three-connected nitrogens,
// one without a hydrogen first, and the orders are assigned again.
void KekuliseWithGivenHydrogens(ZQMolBase& mol, const std::vector<ZQAtomBase*>& threeConnected) {
  if (ZQAssignKekuleBondOrders(mol) || threeConnected.empty()) return;
  const unsigned limit = mol.AtomIdxLimit();
  std::vector<ZQAtomBase*> atoms(limit, nullptr);
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() < limit) atoms[a->GetIdx()] = &*a;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetIntType() == kAromaticCode) b->SetOrder(1);
  // Component labels over aromatic-coded bonds, by an explicit work stack.
  constexpr unsigned kUnseen = ~0u;
  std::vector<unsigned> component(limit, kUnseen);
  std::vector<unsigned> needers;
  std::vector<unsigned> stack;
  for (unsigned start = 0; start < limit; ++start) {
    if (!atoms[start] || component[start] != kUnseen) continue;
    const unsigned label = static_cast<unsigned>(needers.size());
    needers.push_back(0);
    component[start] = label;
    stack.assign(1, start);
    while (!stack.empty()) {
      const ZQAtomBase& atom = *atoms[stack.back()];
      stack.pop_back();
      bool aromatic = false;
      for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) {
        if (b->GetIntType() != kAromaticCode) continue;
        aromatic = true;
        const unsigned other = b->OtherEnd(&atom)->GetIdx();
        if (other >= limit || component[other] != kUnseen) continue;
        component[other] = label;
        stack.push_back(other);
      }
      const unsigned v = atom.GetValence();
      const unsigned target = ZQKekuleTargetValence(atom.GetAtomicNumber(), atom.GetFormalCharge(), v);
      if (aromatic && target != 0 && v < target) ++needers[label];
    }
  }
  for (bool withHydrogen : {false, true}) {
    for (ZQAtomBase* n : threeConnected) {
      const unsigned label = n->GetIdx() < limit ? component[n->GetIdx()] : kUnseen;
      if (label == kUnseen || needers[label] % 2 == 0 || HasHydrogenNeighbour(*n) != withHydrogen) continue;
      n->SetFormalCharge(1);
      ++needers[label];
    }
  }
  // Also when nothing was charged: the orders were reset above, and the
  // partial assignment is kept as without hydrogens.
  ZQAssignKekuleBondOrders(mol);
}

// The first single aromatic-coded bond of the carbon to an atom that passes.
template <class Test>
ZQBondBase* FirstAromaticSingleTo(const ZQAtomBase& carbon, Test test) {
  for (BondIter b(carbon.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 1 && b->GetIntType() == kAromaticCode && test(*b->OtherEnd(&carbon))) return &*b;
  return nullptr;
}

// Charges that the types left on the wrong atom of amidinium and pyrylium-
// like groups move over a double bond.
void MoveCharges(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase& c = *a;
    if (c.GetAtomicNumber() != 6 || c.GetValence() != 3 || c.GetFormalCharge() != 1 || c.GetConnectivity() == 1)
      continue;
    ZQBondBase* bond = FirstAromaticSingleTo(c, [](const ZQAtomBase& n) {
      return n.GetAtomicNumber() == 7 && n.GetValence() == 3 && n.GetFormalCharge() == 0 && n.GetHCount() == 2;
    });
    if (!bond) continue;
    c.SetFormalCharge(0);
    bond->OtherEnd(&c)->SetFormalCharge(1);
    bond->SetOrder(2);
  }
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase& c = *a;
    if (c.GetAtomicNumber() != 6 || c.GetValence() != 3 || c.GetFormalCharge() != 0 || c.GetConnectivity() == 1)
      continue;
    ZQBondBase* bond = FirstAromaticSingleTo(c, [](const ZQAtomBase& x) {
      const unsigned z = x.GetAtomicNumber();
      return (z == 8 || z == 16) && x.GetValence() == 2 && x.GetFormalCharge() == 0;
    });
    if (!bond) continue;
    bond->OtherEnd(&c)->SetFormalCharge(1);
    bond->SetOrder(2);
  }
}

// ---------------------------------------------------------------------------
// Records without hydrogen atoms

// What an atom on aromatic bonds may take in a record without hydrogen
// atoms: exactly one double bond, none, or either. An atom of the last kinds
// has a form the types prefer (a ring nitrogen with two bonds takes a double
// bond; one with three, or a ring oxygen or sulfur, takes none) and another
// that costs a hydrogen (pyrrole's N-H) or a charge (a pyridinium nitrogen).
ZQAromaticRole RoleOf(const ZQAtomBase& atom, bool chargesGiven) {
  unsigned aromatic = 0, valence = 0;
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) {
    const int code = b->GetIntType();
    if (code == kAromaticCode) {
      ++aromatic;
      ++valence;
    } else if (code > 1) {
      return ZQAromaticRole::kNoDouble;  // a double bond of its own (a ring C=O)
    } else {
      valence += static_cast<unsigned>(code);
    }
  }
  if (aromatic == 0) return ZQAromaticRole::kByElement;
  const int q = atom.GetFormalCharge();
  const unsigned degree = atom.GetDegree();
  const unsigned z = atom.GetAtomicNumber();
  switch (TypeCode(atom)) {
    case ZQTriposNar:
      if (chargesGiven) {
        if (q > 0) return ZQAromaticRole::kOneDouble;
        return q == 0 && degree == 2 ? ZQAromaticRole::kDoubleOrHydrogen : ZQAromaticRole::kNoDouble;
      }
      if (degree == 2) return ZQAromaticRole::kDoubleOrHydrogen;
      if (degree == 3) return ZQAromaticRole::kSingleOrCation;
      break;
    case ZQTriposNpl3:
      if (chargesGiven || degree != 3) return q > 0 ? ZQAromaticRole::kOneDouble : ZQAromaticRole::kNoDouble;
      return ZQAromaticRole::kSingleOrCation;
    case ZQTriposO2: case ZQTriposO3: case ZQTriposS2: case ZQTriposS3:
      if (chargesGiven || degree != 2) return q > 0 ? ZQAromaticRole::kOneDouble : ZQAromaticRole::kNoDouble;
      return ZQAromaticRole::kSingleOrCation;
    default:
      // A charged carbon carries the hydrogen its types leave (a
      // cyclopentadienide CH); the valence without hydrogens cannot say.
      if (z == 6 && q != 0) return ZQAromaticRole::kNoDouble;
      break;
  }
  const unsigned target = ZQKekuleTargetValence(z, q, valence);
  return target != 0 && valence < target ? ZQAromaticRole::kOneDouble : ZQAromaticRole::kNoDouble;
}

// Double bonds for the aromatic bonds of a record without hydrogen atoms,
// by the aromatic hydrogen placement with each atom's role from its type:
// a pyrrole-type nitrogen takes its hydrogen where the ring needs it, and a
// pyridinium-type atom its charge only where no Kekule structure exists
// without it. False when some system has none.
bool HeavyAtomKekule(ZQMolBase& mol, bool chargesGiven) {
  bool aromatic = false;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const int code = b->GetIntType();
    b->SetOrder(code == kAromaticCode ? 1u : static_cast<unsigned>(code));
    aromatic = aromatic || code == kAromaticCode;
  }
  if (!aromatic) return true;
  std::vector<ZQAromaticRole> roles(mol.AtomIdxLimit(), ZQAromaticRole::kByElement);
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() < roles.size()) roles[a->GetIdx()] = RoleOf(*a, chargesGiven);
  ZQAromaticPlacement how;
  how.roles = &roles;
  how.bondsOutsideRings = true;
  how.setOrders = true;
  return ZQPlaceAromaticHydrogens(mol, nullptr, how) == ZQAromaticHydrogens::kPlaced;
}

// ---------------------------------------------------------------------------
// Writing

// Walks the residue runs of a molecule in atom order: the substructure
// number of the run in hand and the group number of runs without residue
// data.
class RunWalker {
 public:
  // Advances to the atom; true when it starts a new run.
  bool Step(const ZQAtomBase& atom) {
    const ZQResidue& residue = ZQResidueOfAtom(atom);
    if (m_last && ZQResiduesMatch(residue, *m_last)) return false;
    m_last = &residue;
    ++m_substructure;
    if (!atom.HasData(ZQTagResidue)) ++m_group;
    return true;
  }
  int Substructure() const { return m_substructure; }
  int Group() const { return m_group; }

 private:
  const ZQResidue* m_last = nullptr;
  int m_substructure = 0;
  int m_group = -1;
};

void AppendSubstructureFields(std::string& text, const ZQAtomBase& atom, const RunWalker& runs) {
  if (atom.HasData(ZQTagResidue)) {
    const ZQResidue& residue = ZQResidueOfAtom(atom);
    const char* standard = ZQMOL2ResidueName(residue);
    ZQAppendFormat(text, " %5d %s%-4d", runs.Substructure(),
                   standard ? standard : ZQSingleLineText(residue.name.c_str()).c_str(), residue.residueNumber);
  } else {
    ZQAppendFormat(text, " %5d <%d>    ", runs.Substructure(), runs.Group());
  }
}

}  // namespace

char* ZQTrimBlanks(char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
  return text;
}

bool ZQParseMOL2Record(zqmolistream& in, ZQMolBase& mol) { return MOL2Parser(in, mol).Parse(); }

namespace {

// In a record read with its hydrogens, a sulfur with four single bonds is a
// neutral sulfurane, as sulfur's valence of four allows: the valence rule's
// +2 stays only where two negative neighbours ask for it (a sulfone or
// sulfonate drawn with single bonds to its oxygens).
void NeutralSulfuranes(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase& s = *a;
    if (s.GetAtomicNumber() != 16 || s.GetFormalCharge() != 2 || s.GetValence() != 4 || s.GetDegree() != 4)
      continue;
    unsigned negative = 0;
    for (AtomIter n(s.IterNbrs()); !n.AtEnd(); ++n) negative += n->GetFormalCharge() < 0;
    if (negative < 2) s.SetFormalCharge(0);
  }
}

// A terminal atom of the element on a bond of the order to a neighbour
// that passes the test is the anion of that neighbour's cation: in a record
// without hydrogen atoms or charges given, it carries no hydrogen.
template <class Test>
void TerminalAnionsOf(ZQMolBase& mol, unsigned element, unsigned order, Test test) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase& end = *a;
    if (end.GetAtomicNumber() != element || end.GetDegree() != 1 || end.GetFormalCharge() != 0) continue;
    BondIter bond(end.IterBonds());
    const ZQAtomBase& other = *bond->OtherEnd(&end);
    if (bond->GetOrder() == order && other.GetFormalCharge() == 0 && test(other)) end.SetFormalCharge(-1);
  }
}

// Whether the atom is a nitrogen with two bonds, both double: the middle
// nitrogen of an azide or diazo group, which no neutral form has.
bool NitrogenOfTwoDoubleBonds(const ZQAtomBase& n) {
  if (n.GetAtomicNumber() != 7 || n.GetDegree() != 2) return false;
  for (BondIter b(n.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() != 2) return false;
  return true;
}

// The anions that types without charges leave as OH or NH: a terminal
// oxygen on a single bond to a nitrogen with four bonds (a nitro group
// typed N.pl3 with two O.2, an N-oxide), and a terminal nitrogen on a
// double bond to a nitrogen with two double bonds (an azide or diazo group
// typed N.pl3=N.pl3).
void AnionsOfTypedCations(ZQMolBase& mol) {
  TerminalAnionsOf(mol, 8, 1, [](const ZQAtomBase& n) {
    return n.GetAtomicNumber() == 7 && n.GetExplicitValence() >= 4;
  });
  TerminalAnionsOf(mol, 7, 2, NitrogenOfTwoDoubleBonds);
}

bool AnyFormalCharge(const ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetFormalCharge() != 0) return true;
  return false;
}

}  // namespace

bool ZQReadMOL2Mol(zqmolistream& in, ZQMolBase& mol, bool explicitHydrogens) {
  std::vector<ZQAtomBase*> stated;
  if (!MOL2Parser(in, mol, &stated, explicitHydrogens).Parse()) return false;
  bool explicitH = explicitHydrogens;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd() && !explicitH; ++a) explicitH = a->GetAtomicNumber() == 1;
  // Formal charges given by the record (its atom attributes) are its
  // charges: none are derived from types or valences beside them.
  const bool chargesGiven = AnyFormalCharge(mol);
  RecodeTerminalAromaticBonds(mol);
  std::vector<ZQAtomBase*> threeConnected;
  if (!chargesGiven) ChargesFromTypes(mol, explicitH, threeConnected);
  if (explicitH) {
    KekuliseWithGivenHydrogens(mol, threeConnected);
  } else {
    if (!HeavyAtomKekule(mol, chargesGiven)) {
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s in %s format has aromatic bonds that no Kekule structure of its atom types fits; it is "
          "not read.",
          ZQRecordBeingReadLabel(in, mol).c_str(), ZQFormatName(in.GetFormat()).c_str());
      return false;
    }
    if (!chargesGiven) AnionsOfTypedCations(mol);
    // Each atom's hydrogens from its type and bonds. Without charges given,
    // a carboxylate-type oxygen is the anion's: its single bond is no OH.
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      const int h = !chargesGiven && TypeCode(*a) == ZQTriposOco2 ? 0 : ZQTriposImplicitHCount(*a);
      if (h > 0) a->SetImplicitHCount(static_cast<unsigned>(h));
    }
  }
  if (!chargesGiven) {
    if (explicitH) MoveCharges(mol);
    // An atom whose charge the record states keeps it, also when it is
    // zero: a lone neutral metal atom is no ion.
    std::vector<unsigned char> kept(mol.AtomIdxLimit(), 0);
    for (const ZQAtomBase* atom : stated)
      if (atom->GetIdx() < kept.size()) kept[atom->GetIdx()] = 1;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
      if (a->GetIdx() >= kept.size() || !kept[a->GetIdx()]) ZQFormalChargeFromValence(a.Target());
    NeutralSulfuranes(mol);
  }
  // Atoms all at one point were written from a molecule without
  // coordinates: there is no geometry to take anything from.
  mol.SetDimension(ZQHasNullGeometry(mol) ? 0 : 3);
  return true;
}

int ZQCountResidueRuns(const ZQMolBase& mol) {
  RunWalker runs;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) runs.Step(*a);
  return runs.Substructure();
}

const char* ZQMOL2ResidueName(const ZQResidue& residue) {
  switch (ZQResidueNameCode(residue)) {
    case 1: return "ALA";
    case 2: return "ARG";
    case 3: return "ASN";
    case 4: return "ASP";
    case 5: case 25: case 26: return "CYS";
    case 6: return "GLN";
    case 7: return "GLU";
    case 8: return "GLY";
    case 9: case 29: case 30: case 31: return "HIS";
    case 10: return "ILE";
    case 11: return "LEU";
    case 12: return "LYS";
    case 13: return "MET";
    case 14: return "PHE";
    case 15: return "PRO";
    case 16: return "SER";
    case 17: return "THR";
    case 18: return "TRP";
    case 19: return "TYR";
    case 20: return "VAL";
    case 113: return "HOH";
    default: return nullptr;
  }
}

bool ZQMOL2HydrogensDisagree(const ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetAtomicNumber() == 1) return true;
    if (static_cast<int>(a->GetImplicitHCount()) != ZQTriposImplicitHCount(*a)) return true;
  }
  return false;
}

void ZQWriteMOL2Atoms(std::string& text, const ZQMolBase& mol, std::vector<int>& serials, bool addHydrogens,
                      const std::vector<float>* hydrogenPositions) {
  text += "@<TRIPOS>ATOM\n";
  serials.assign(mol.AtomIdxLimit(), 0);
  int serial = 0;
  RunWalker runs;
  float xyz[3];
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const ZQAtomBase& atom = *a;
    serials[atom.GetIdx()] = ++serial;
    runs.Step(atom);
    mol.GetCoords(&atom, xyz);
    ZQAppendFormat(text, "  %5d %-8s %9.4f %9.4f %9.4f %-5s", serial, ZQSingleLineText(atom.GetName()).c_str(),
                   static_cast<double>(xyz[0]), static_cast<double>(xyz[1]), static_cast<double>(xyz[2]),
                   ZQSingleLineText(atom.GetStringType()).c_str());
    AppendSubstructureFields(text, atom, runs);
    ZQAppendFormat(text, " %10.4f\n", atom.GetPartialCharge());
  }
  if (!addHydrogens) return;
  RunWalker again;
  size_t placed = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const ZQAtomBase& atom = *a;
    again.Step(atom);
    mol.GetCoords(&atom, xyz);
    for (unsigned h = atom.GetImplicitHCount(); h > 0; --h) {
      if (hydrogenPositions && placed + 3 <= hydrogenPositions->size()) {
        for (int k = 0; k < 3; ++k) xyz[k] = (*hydrogenPositions)[placed++];
      }
      ZQAppendFormat(text, "  %5d H        %9.4f %9.4f %9.4f H    ", ++serial, static_cast<double>(xyz[0]),
                     static_cast<double>(xyz[1]), static_cast<double>(xyz[2]));
      AppendSubstructureFields(text, atom, again);
      text += "     0.0000\n";
    }
  }
}

void ZQWriteMOL2ChargeAttributes(std::string& text, const ZQMolBase& mol, const std::vector<int>& serials) {
  bool any = false;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    // A neutral atom without bonds or hydrogens is said to be neutral:
    // readers take a lone metal or halogen atom of no stated charge for its
    // ion.
    if (a->GetFormalCharge() == 0 && (a->GetValence() != 0 || a->GetAtomicNumber() == 0)) continue;
    if (!any) text += "@<TRIPOS>UNITY_ATOM_ATTR\n";
    any = true;
    ZQAppendFormat(text, "%d 1\ncharge %d\n", serials[a->GetIdx()], a->GetFormalCharge());
  }
}

void ZQWriteMOL2Bonds(std::string& text, const ZQMolBase& mol, const std::vector<int>& serials,
                      bool addHydrogens) {
  text += "@<TRIPOS>BOND\n";
  int serial = 0;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const int first = serials[b->GetBeginAtom()->GetIdx()];
    const int second = serials[b->GetEndAtom()->GetIdx()];
    ZQAppendFormat(text, "  %4d %4d %4d ", ++serial, first < second ? first : second,
                   first < second ? second : first);
    text += ZQSingleLineText(b->GetStringType());
    text += '\n';
  }
  if (!addHydrogens) return;
  int hydrogen = static_cast<int>(mol.AtomCount());
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    for (unsigned h = a->GetImplicitHCount(); h > 0; --h)
      ZQAppendFormat(text, "  %4d %4d %4d 1\n", ++serial, serials[a->GetIdx()], ++hydrogen);
}

void ZQWriteMOL2Substructures(std::string& text, const ZQMolBase& mol) {
  text += "@<TRIPOS>SUBSTRUCTURE\n";
  RunWalker runs;
  int serial = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ++serial;
    if (!runs.Step(*a)) continue;
    const ZQAtomBase& atom = *a;
    if (!atom.HasData(ZQTagResidue)) {
      ZQAppendFormat(text, " %5d <%d>     %5d GROUP 0 A     ****\n", runs.Substructure(), runs.Group(), serial);
      continue;
    }
    const ZQResidue& residue = ZQResidueOfAtom(atom);
    const char chain = residue.chain == ' ' || residue.chain == '\0' ? 'A' : residue.chain;
    if (const char* standard = ZQMOL2ResidueName(residue)) {
      ZQAppendFormat(text, " %5d %s%-4d %5d RESIDUE 1 %c     %s\n", runs.Substructure(), standard,
                     residue.residueNumber, serial, chain, standard);
    } else {
      ZQAppendFormat(text, " %5d %s%-4d %5d GROUP   0 %c     ****\n", runs.Substructure(),
                     ZQSingleLineText(residue.name.c_str()).c_str(), residue.residueNumber, serial,
                     chain == '\r' || chain == '\n' ? ' ' : chain);
    }
  }
}

namespace {

// Positions for the implicit hydrogens of a molecule with 3D coordinates,
// three numbers per hydrogen in atom order, placed from bond lengths and
// angles; empty for a molecule without such coordinates. Hydrogens stacked
// on their heavy atoms would be read as a geometry in which no
// configuration can be seen.
std::vector<float> PlacedHydrogenPositions(const ZQMolBase& mol) {
  std::vector<float> positions;
  if (mol.GetDimension() != 3 || ZQHasNullGeometry(mol)) return positions;
  ZQDefaultMol copy(mol);
  std::vector<std::pair<uint32_t, uint32_t>> made;  // index range of each atom's new hydrogens
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(copy.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  for (ZQAtomBase* atom : atoms) {
    const uint32_t first = copy.AtomIdxLimit();
    ZQMakeAtomHydrogensExplicit(copy, atom);
    made.emplace_back(first, copy.AtomIdxLimit());
  }
  ZQPlaceHydrogens(copy);
  std::vector<const ZQAtomBase*> byIndex(copy.AtomIdxLimit(), nullptr);
  for (AtomIter a(copy.IterAtoms()); !a.AtEnd(); ++a) byIndex[a->GetIdx()] = a.Target();
  for (const auto& [first, end] : made)
    for (uint32_t i = first; i < end; ++i) {
      float xyz[3] = {0, 0, 0};
      if (byIndex[i]) copy.GetCoords(byIndex[i], xyz);
      positions.insert(positions.end(), xyz, xyz + 3);
    }
  return positions;
}

}  // namespace

void ZQWriteMOL2Mol(zqmolostream& out, ZQMolBase& mol, bool explicitHydrogens, bool keepSingleSubstructure) {
  ZQWarnStereoLostWithoutCoordinates(mol, out.GetFormat());
  ZQWarnOpenDoubleBondsTakeCoordinates(mol, out.GetFormat());
  int runs = ZQCountResidueRuns(mol);
  if (!keepSingleSubstructure && runs == 1) runs = 0;
  int hydrogens = 0;
  if (explicitHydrogens || ZQMOL2HydrogensDisagree(mol))
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) hydrogens += static_cast<int>(a->GetImplicitHCount());
  bool charges = false;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd() && !charges; ++a) charges = a->GetPartialCharge() != 0.0;

  std::string text = "@<TRIPOS>MOLECULE\n";
  const std::string title = ZQSingleLineText(mol.GetTitle());
  text += title.empty() ? "*****" : title;
  text += '\n';
  ZQAppendFormat(text, "%5d %5d %5d     0     0\n", static_cast<int>(mol.AtomCount()) + hydrogens,
                 static_cast<int>(mol.BondCount()) + hydrogens, runs);
  text += runs > 1 ? "PROTEIN\n" : "SMALL\n";
  text += charges ? "USER_CHARGES\n" : "NO_CHARGES\n";
  text += '\n';
  const std::string comment = ZQSingleLineText(ZQGetMolComment(mol));
  if (!comment.empty()) text += comment + '\n';
  std::vector<int> serials;
  const std::vector<float> placed = hydrogens > 0 ? PlacedHydrogenPositions(mol) : std::vector<float>();
  ZQWriteMOL2Atoms(text, mol, serials, hydrogens > 0, placed.empty() ? nullptr : &placed);
  ZQWriteMOL2ChargeAttributes(text, mol, serials);
  ZQWriteMOL2Bonds(text, mol, serials, hydrogens > 0);
  if (runs != 0) ZQWriteMOL2Substructures(text, mol);
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) {
    *stream << text;
    out.Flush();
  }
}

}  // namespace ROVeza
