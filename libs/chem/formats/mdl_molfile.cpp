#include "chem/formats/mdl_molfile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mdl_tags.h"
#include "chem/formats/mdl_valence.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/sd_file.h"
#include "chem/formats/stereo_seam.h"
#include "chem/geometry/internal_coords.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/notation/chirality.h"
#include "chem/perceive/aromatic_hydrogens.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/ring_perception.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr uint32_t kShortLine = 80;
constexpr uint32_t kPropertyLine = 4096;

// One line of a connection table; columns past its end read as blanks.
struct Line {
  std::string text;
  std::string scratch;

  bool Read(ZQPlatform::zqistream& in, uint32_t cap) { return in.ReadLine(text, cap); }
  size_t Length() const { return text.size(); }
  char At(size_t column) const { return column >= 1 && column <= text.size() ? text[column - 1] : ' '; }
  int Int(size_t column, size_t width) const {
    char field[16];
    width = std::min(width, sizeof field);
    for (size_t i = 0; i < width; ++i) field[i] = At(column + i);
    return ZQMDLFixedInt(field, width);
  }
  bool StartsWith(const char* prefix) const { return text.compare(0, std::strlen(prefix), prefix) == 0; }
  void ExpandTabs() {
    if (text.find('\t') == std::string::npos) {
      if (text.size() > kShortLine) text.resize(kShortLine);
      return;
    }
    scratch.clear();
    for (char c : text) {
      if (c == '\t') {
        do scratch += ' ';
        while (scratch.size() % 8 != 0);
      } else {
        scratch += c;
      }
      if (scratch.size() >= kShortLine) break;
    }
    if (scratch.size() > kShortLine) scratch.resize(kShortLine);
    text.swap(scratch);
  }
};

// What the atom line and the property lines tell about one atom of the table.
struct ReadRecord {
  ZQAtomBase* atom = nullptr;
  unsigned char valence = 0;
  unsigned char radical = 0;
  unsigned char rgroup = 0;
};

// A line of the table that the record is refused for: a coordinate that is
// not a number, a number field holding anything but an integer, a bond to an
// atom the table does not have, a bond type the format does not define, or
// (kOther, told by what) a field whose value the format does not define
// there or an atom line without a symbol, an atom or bond line (number from
// 1) or a property line (number 0).
struct LineFault {
  enum Kind { kNone, kCoordinate, kAtomField, kBondField, kBondAtom, kBondType, kValence, kOther } kind = kNone;
  int number = 0;  // of the line in its block, from 1
  int value = 0;   // the atom number, the bond type, the valence, or the first column of a field
  int width = 0;   // of the field; kValence: the atom's bond count
  std::string text;
  std::string what;   // kOther: what is wrong, as the warning says it
  const char* block = "";  // kOther: "atom", "bond" or "" for a property line

  void Note(Kind k, int lineNumber, int v, const std::string& line, int fieldWidth = 0) {
    if (kind != kNone) return;
    kind = k;
    number = lineNumber;
    value = v;
    width = fieldWidth;
    text = line;
  }
  void NoteOther(const char* lineBlock, int lineNumber, std::string problem, const std::string& line) {
    if (kind != kNone) return;
    Note(kOther, lineNumber, 0, line);
    block = lineBlock;
    what = std::move(problem);
  }
};

// The first feature of a table that only a query or a polymer has: a query
// bond type, atom or property, an atom list, a polymer group. A query
// stands for many molecules and a polymer for none: read as a molecule, the
// record is refused for it; the query readers read it.
struct NotOneMolecule {
  bool polymer = false;
  std::string what;  // the feature, with its line where it has a number
  std::string text;  // the line

  bool Noted() const { return !what.empty(); }
  void Note(bool isPolymer, std::string feature, const std::string& line) {
    if (Noted()) return;
    polymer = isPolymer;
    what = std::move(feature);
    text = line;
  }
};

struct TableState {
  // The atom count of the counts line.
  int atomCount = 0;
  // The valence field of each atom (0 blank, 15 valence zero), and the
  // atom pairs of the bond lines, (lower, higher) number: kept once some
  // atom line gives a valence, in both reading modes.
  std::vector<unsigned char> valenceFields;
  std::vector<std::pair<int, int>> bondPairs;
  std::vector<ReadRecord> records;
  std::vector<unsigned char> bondMask;
  bool parity = false;
  // Some atom line gives a parity (1, 2 or 3).
  bool parityRead = false;
  bool wedge = false;
  // A wavy bond (stereo 4) among the single bonds.
  bool wavy = false;
  bool aromatic = false;
  // Hydrogens drawn as atoms or given in hydrogen-count fields.
  bool hydrogensDrawn = false;
  bool reaction = false;
  bool chargesReset = false;
  bool massesReset = false;
  // A line of the atom or bond block turned up where it cannot stand: the
  // counts line understated the table.
  bool misplacedTableLine = false;
  // The first atom symbol that is neither an element nor one of the
  // format's other atom symbols; the record is refused for it.
  std::string unknownSymbol;
  // The first atom or bond line whose values are not what the format allows
  // there; the record is refused for it.
  LineFault fault;
  NotOneMolecule notOne;
  // The record-end mode's buffers for the data values it passes over.
  std::string skippedValue;
  std::string skippedLine;
};

// Token integer of the "M  " property lines, read from pos onwards; false at
// the end of the line (pos then stays at the end).
bool NextToken(const std::string& text, size_t& pos, int& value) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  if (pos >= text.size()) {
    value = 0;
    return false;
  }
  const size_t start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
  value = ZQMDLFixedInt(text.data() + start, pos - start);
  return true;
}

// The next word of a property line from pos onwards read whole as an
// integer: a sign, digits and nothing else (a value too large for an int
// reads as the largest one). False at the end of the line (pos then stays
// at the end); whole tells whether the word was such a number.
bool NextWholeToken(const std::string& text, size_t& pos, int& value, bool& whole) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  value = 0;
  whole = false;
  if (pos >= text.size()) return false;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
  size_t i = start;
  if (text[i] == '-' || text[i] == '+') ++i;
  whole = i < pos;
  for (size_t k = i; k < pos; ++k) whole = whole && text[k] >= '0' && text[k] <= '9';
  if (whole) value = ZQMDLFixedInt(text.data() + start, pos - start);
  return true;
}

// A coordinate field of an atom line: a decimal number (sign, digits with
// or without a decimal point, an exponent), blanks around it and nothing
// else. False for any other field, a blank one included; value is then 0.
bool ReadCoordinate(const Line& line, size_t column, double* value) {
  char field[11];
  for (size_t i = 0; i < 10; ++i) field[i] = line.At(column + i);
  field[10] = '\0';
  if (value) *value = 0.0;
  const auto digits = [&field](size_t& i) {
    const size_t start = i;
    while (field[i] >= '0' && field[i] <= '9') ++i;
    return i - start;
  };
  size_t i = 0;
  while (field[i] == ' ') ++i;
  if (field[i] == '-' || field[i] == '+') ++i;
  size_t mantissa = digits(i);
  if (field[i] == '.') mantissa += digits(++i);
  if (mantissa == 0) return false;
  if (field[i] == 'e' || field[i] == 'E') {
    ++i;
    if (field[i] == '-' || field[i] == '+') ++i;
    if (digits(i) == 0) return false;
  }
  while (field[i] == ' ') ++i;
  if (field[i] != '\0') return false;
  if (value) *value = std::strtod(field, nullptr);
  return true;
}

// The three coordinates of an atom line; false, with the fault noted, when
// one is not a number.
bool ReadCoordinates(const Line& line, int lineNumber, TableState& state, float* xyz) {
  for (size_t k = 0; k < 3; ++k) {
    double value = 0.0;
    if (!ReadCoordinate(line, 1 + 10 * k, xyz ? &value : nullptr)) {
      state.fault.Note(LineFault::kCoordinate, lineNumber, 0, line.text);
      return false;
    }
    if (xyz) xyz[k] = static_cast<float>(value);
  }
  return true;
}

// A number field of an atom or bond line as the format writes it: blanks,
// then digits up to the field's last column, with a minus sign before them
// where the field may be negative; a field of blanks reads as 0. Anything
// else (another byte, a blank between or after the digits) is damage that
// the fixed-width scan, which skips such bytes, would read as another
// number.
bool IsNumberField(const Line& line, size_t column, size_t width, bool sign) {
  size_t i = 0;
  while (i < width && line.At(column + i) == ' ') ++i;
  if (i == width) return true;
  if (sign && line.At(column + i) == '-') ++i;
  if (i == width) return false;
  for (; i < width; ++i)
    if (line.At(column + i) < '0' || line.At(column + i) > '9') return false;
  return true;
}

// A number field the reader uses; false, with the fault noted, when it is
// damaged.
bool CheckNumberField(const Line& line, int lineNumber, TableState& state, LineFault::Kind kind, size_t column,
                      size_t width, bool sign) {
  if (IsNumberField(line, column, width, sign)) return true;
  state.fault.Note(kind, lineNumber, static_cast<int>(column), line.text, static_cast<int>(width));
  return false;
}

// The number fields of an atom line that the reader uses, each under the
// line length at which it is read: mass difference and charge (which may be
// negative), parity, hydrogen count, stereo care (queries), valence,
// reaction component type and map number. A damaged one is noted as the
// record's fault.
void CheckAtomLine(const Line& line, int lineNumber, TableState& state, bool query) {
  struct Field {
    size_t column, width, minLength;
    bool sign, queryOnly;
  };
  static constexpr Field kFields[] = {{35, 2, 0, true, false},  {37, 3, 0, true, false},  {40, 3, 42, false, false},
                                      {43, 3, 45, false, false}, {46, 3, 48, false, true}, {49, 3, 51, false, false},
                                      {55, 3, 57, false, false}, {61, 3, 63, false, false}};
  for (const Field& f : kFields)
    if (line.Length() >= f.minLength && (query || !f.queryOnly) &&
        !CheckNumberField(line, lineNumber, state, LineFault::kAtomField, f.column, f.width, f.sign))
      return;
  // The mass difference is -3 to +4; the charge code 0 to 7, or -1 for +5.
  // Another value read as none would give another compound.
  const int difference = line.Int(35, 2);
  if (difference < -3 || difference > 4)
    state.fault.NoteOther("atom", lineNumber, "a mass difference of " + std::to_string(difference) + ", not -3 to 4",
                          line.text);
  const int charge = line.Int(37, 3);
  if (charge < -1 || charge > 7)
    state.fault.NoteOther("atom", lineNumber, "a charge code of " + std::to_string(charge) + ", not 0 to 7",
                          line.text);
}

// The valence field of an atom line, kept when it gives a valence.
void NoteValenceField(const Line& line, int lineNumber, TableState& state) {
  if (line.Length() < 51) return;
  const int valence = line.Int(49, 3);
  if (valence < 1 || valence > 15) return;
  if (state.valenceFields.empty()) state.valenceFields.assign(static_cast<size_t>(state.atomCount), 0);
  state.valenceFields[static_cast<size_t>(lineNumber - 1)] = static_cast<unsigned char>(valence);
}

// A valence field below the atom's bond count (15 is valence zero; a bond
// of an atom to itself and a second bond between two atoms are no bonds) is
// no valence the atom can have: writers that put the hydrogen count there
// damage the line, and the atom would be read as a radical. The first such
// atom is noted as the record's fault.
void CheckValenceFields(TableState& state) {
  if (state.valenceFields.empty()) return;
  std::sort(state.bondPairs.begin(), state.bondPairs.end());
  state.bondPairs.erase(std::unique(state.bondPairs.begin(), state.bondPairs.end()), state.bondPairs.end());
  std::vector<int> bonds(state.valenceFields.size(), 0);
  for (const auto& [first, second] : state.bondPairs) {
    ++bonds[static_cast<size_t>(first - 1)];
    ++bonds[static_cast<size_t>(second - 1)];
  }
  for (size_t i = 0; i < bonds.size(); ++i) {
    const int field = state.valenceFields[i];
    const int valence = field == 15 ? 0 : field;
    if (field == 0 || valence >= bonds[i]) continue;
    state.fault.Note(LineFault::kValence, static_cast<int>(i + 1), valence, std::string(), bonds[i]);
    return;
  }
}

// The bond types of the format: 1 to 3 single to triple, 4 aromatic, 5 to 8
// the query types (single or double, single or aromatic, double or
// aromatic, any). A line whose atom numbers, type, stereo or (in a query)
// topology field is damaged, that names an atom outside the table, or
// outside a query gives another type, is noted as the record's fault; false
// then. (A query's expressions judge its bond types themselves.) Atom
// numbers and type may carry a sign: such values are refused for their
// range.
bool CheckBondLine(const Line& line, int lineNumber, TableState& state, int atomCount, bool query) {
  for (const size_t column : {1, 4, 7})
    if (!CheckNumberField(line, lineNumber, state, LineFault::kBondField, column, 3, true)) return false;
  if (!CheckNumberField(line, lineNumber, state, LineFault::kBondField, 10, 3, false)) return false;
  if (query && !CheckNumberField(line, lineNumber, state, LineFault::kBondField, 16, 3, false)) return false;
  for (const int number : {line.Int(1, 3), line.Int(4, 3)})
    if (number < 1 || number > atomCount) {
      state.fault.Note(LineFault::kBondAtom, lineNumber, number, line.text);
      return false;
    }
  const int type = line.Int(7, 3);
  if (!query && (type < 1 || type > 8)) {
    state.fault.Note(LineFault::kBondType, lineNumber, type, line.text);
    return false;
  }
  // Stereo 0 none, 1 wedge, 3 either (a double bond), 4 wavy, 6 hash.
  const int stereo = line.Int(10, 3);
  if (stereo != 0 && stereo != 1 && stereo != 3 && stereo != 4 && stereo != 6) {
    state.fault.NoteOther("bond", lineNumber, "a bond stereo code of " + std::to_string(stereo) + ", not 0, 1, 3, 4 or 6",
                          line.text);
    return false;
  }
  if (!query) {
    // Types 5 to 8 and a ring or chain topology are what a query asks of a
    // bond.
    const int topology = line.Int(16, 3);
    if (type >= 5)
      state.notOne.Note(false, "bond type " + std::to_string(type) + ", bond line " + std::to_string(lineNumber),
                        line.text);
    else if (topology == 1 || topology == 2)
      state.notOne.Note(false,
                        std::string(topology == 1 ? "ring" : "chain") + " bond topology, bond line " +
                            std::to_string(lineNumber),
                        line.text);
  }
  return true;
}

// How a warning names a record: by its title in quotes or, without one, by
// its number in the data where that is known.
std::string RecordLabel(const ZQMolBase& mol, unsigned number) {
  const char* title = mol.GetTitle();
  if ((title && *title) || number == 0) return '"' + ZQSystem::ZQMessageText(title ? title : "") + '"';
  return std::to_string(number);
}

// The warning that refuses a record for its fault.
void WarnLineFault(const std::string& title, const LineFault& fault) {
  const std::string text = ZQSystem::ZQMessageText(fault.text);
  switch (fault.kind) {
    case LineFault::kCoordinate:
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s has an atom coordinate that is not a number (atom line %d: \"%s\") and is not read.",
          title.c_str(), fault.number, text.c_str());
      break;
    case LineFault::kAtomField:
    case LineFault::kBondField:
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s has a damaged number in columns %d-%d (%s line %d: \"%s\") and is not read.",
          title.c_str(), fault.value, fault.value + fault.width - 1,
          fault.kind == LineFault::kAtomField ? "atom" : "bond", fault.number, text.c_str());
      break;
    case LineFault::kBondAtom:
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s has a bond to atom %d, which it does not have (bond line %d: \"%s\"), and is not read.",
          title.c_str(), fault.value, fault.number, text.c_str());
      break;
    case LineFault::kBondType:
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s has a bond of undefined type %d (bond line %d: \"%s\") and is not read.", title.c_str(),
          fault.value, fault.number, text.c_str());
      break;
    case LineFault::kValence:
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s has valence %d in the valence field of atom %d, which has %d bonds, and is not read.",
          title.c_str(), fault.value, fault.number, fault.width);
      break;
    case LineFault::kOther: {
      const std::string place =
          *fault.block ? std::string(fault.block) + " line " + std::to_string(fault.number) : "property line";
      ZQSystem::ZQGlobalErrorHandler.Warning("Molecule %s has %s (%s: \"%s\") and is not read.", title.c_str(),
                                             fault.what.c_str(), place.c_str(), text.c_str());
      break;
    }
    case LineFault::kNone:
      break;
  }
}

// The warning that refuses a query or a polymer read as a molecule.
void WarnNotOneMolecule(const std::string& title, const NotOneMolecule& feature) {
  const std::string text = ZQSystem::ZQMessageText(feature.text);
  if (feature.polymer)
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Molecule %s is a polymer (%s group: \"%s\") and is not read: a polymer is not one molecule.",
        title.c_str(), feature.what.c_str(), text.c_str());
  else
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Molecule %s is a query (%s: \"%s\") and is not read: a query stands for many molecules, not one.",
        title.c_str(), feature.what.c_str(), text.c_str());
}

// A line inside the atom or bond block that belongs to the end of a record
// or to the next one: the counts line overstated the table.
bool IsRecordEndLine(const Line& line) {
  return line.StartsWith("M  END") || line.StartsWith("$$$$") || line.StartsWith(">") ||
         line.StartsWith("$MOL");
}

// An atom line read where a bond line should be: atom numbers have no
// decimal point, coordinates always do.
bool IsAtomLine(const Line& line) {
  for (size_t column = 1; column <= 10; ++column)
    if (line.At(column) == '.') return true;
  return false;
}

// A line of the atom or bond block read where the properties block starts:
// an atom line (three coordinates, each with its decimal point, and a
// symbol) or a bond line (three fields of digits and blanks). Lines further
// down the block are not judged: the lines after "S  SKP" and the text
// blocks of old files may hold numbers too, and a decimal point marks the
// two coordinates of such a text block.
bool IsTableLine(const Line& line) {
  if (line.Length() >= 32) {
    bool point[3] = {false, false, false};
    for (size_t column = 1; column <= 30; ++column)
      if (line.At(column) == '.') point[(column - 1) / 10] = true;
    if (point[0] && point[1] && point[2]) return true;
  }
  for (size_t field = 0; field < 3; ++field) {
    bool digit = false;
    for (size_t column = field * 3 + 1; column <= field * 3 + 3; ++column) {
      const char c = line.At(column);
      if (c >= '0' && c <= '9') digit = true;
      else if (c != ' ') return false;
    }
    if (!digit) return false;
  }
  return true;
}

// After a blank line that follows "M  END" or a data item: the record goes
// on when a data item, a "$" line, another line break or the end of the
// data comes next; otherwise the blank line is the title line of the next
// record.
bool RecordGoesOnAfterBlankLine(ZQPlatform::zqistream& in) {
  const int next = in.PeekByte();
  return next < 0 || next == '>' || next == '$' || next == '\r' || next == '\n';
}

// The count fields of a counts line hold digits and blanks (and a sign),
// with at least one digit. Anything else means the header was not three
// lines long, and the line is not a counts line at all.
bool IsCountsLine(const Line& line) {
  bool digit = false;
  for (size_t column = 1; column <= 6; ++column) {
    const char c = line.At(column);
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ' ' && c != '-') return false;
  }
  return digit;
}

// A counts line that announces a V3000 connection table.
bool IsV3000CountsLine(const Line& line) {
  return line.text.find("V3000", 6) != std::string::npos;
}

// The table failed on a line that closes a record: "$$$$" and "$MOL" leave
// the stream at the next record; the rest of a record is skipped.
bool FailAtRecordEnd(ZQPlatform::zqistream& in, const Line& line) {
  if (!line.StartsWith("$$$$") && !line.StartsWith("$MOL")) ZQSkipToMDLRecordStart(in);
  return false;
}

// The query atoms: any atom but hydrogen ("A") or with it ("AH"), a
// heteroatom ("Q", "QH"), a halogen ("X", "XH"), a metal ("M", "MH") and
// an atom list ("L"); the symbol as listed, or null for another.
const char* QueryAtomSymbol(const char* symbol) {
  static const char* const kQueryAtoms[] = {"A", "AH", "Q", "QH", "X", "XH", "M", "MH", "L"};
  for (const char* q : kQueryAtoms)
    if (std::strcmp(symbol, q) == 0) return q;
  return nullptr;
}

// The atom symbols a molfile uses for what is not an element: R-group and
// attachment atoms ("R#", "R", "R1".."R99"), any atom ("*", "A", "AH"),
// heteroatom and halogen queries ("Q", "QH", "X", "XH", "M", "MH"), atom
// lists ("L"), lone pairs ("LP") and the polymer and modification atoms.
bool IsMolfileNonElementSymbol(const char* symbol) {
  if (QueryAtomSymbol(symbol)) return true;
  static const char* const kSymbols[] = {"*", "LP", "R", "R#", "Pol", "Mod"};
  for (const char* s : kSymbols)
    if (std::strcmp(symbol, s) == 0) return true;
  if (symbol[0] != 'R' || !std::isdigit(static_cast<unsigned char>(symbol[1]))) return false;
  return symbol[2] == '\0' || (std::isdigit(static_cast<unsigned char>(symbol[2])) && symbol[3] == '\0');
}

// An atom line's symbol columns as the reader takes them: deuterium or
// tritium, a query atom type (L, A, Q in a query), an element, or a name
// (any other symbol, three letters, one that starts in lower case, or
// none). Symbols are written with a capital first letter: "c" is no
// carbon.
struct AtomSymbol {
  enum Kind { kHydrogenIsotope, kQueryType, kElement, kName } kind = kName;
  char text[4] = {0, 0, 0, 0};
  unsigned z = 0;
};

AtomSymbol ReadAtomSymbol(const Line& line, bool query) {
  AtomSymbol symbol;
  const char c1 = line.At(32), c2 = line.At(33), c3 = line.At(34);
  symbol.text[0] = c1;
  if (c3 != ' ') {
    symbol.text[1] = c2;
    symbol.text[2] = c3;
    return symbol;
  }
  if ((c1 == 'D' || c1 == 'T') && c2 == ' ') {
    symbol.kind = AtomSymbol::kHydrogenIsotope;
  } else if (query && (c1 == 'L' || c1 == 'A' || c1 == 'Q') && c2 == ' ') {
    symbol.kind = AtomSymbol::kQueryType;
  } else if (c1 >= 'a' && c1 <= 'z') {
    if (c2 != ' ') symbol.text[1] = c2;
  } else {
    if (c2 != ' ') symbol.text[1] = c2;
    if (c1 == ' ' && c2 == ' ') symbol.text[0] = '\0';
    symbol.z = symbol.text[0] ? ZQAtomicNumberFromSymbol(symbol.text) : 0;
    if (symbol.z != 0) symbol.kind = AtomSymbol::kElement;
  }
  return symbol;
}

// A symbol the format does not define is kept for the record's refusal; an
// atom line without one (blank columns, or a line cut before them) is the
// record's fault.
void NoteUnknownSymbol(const AtomSymbol& symbol, const Line& line, int lineNumber, TableState& state) {
  if (symbol.kind != AtomSymbol::kName) return;
  if (symbol.text[0] == '\0') state.fault.NoteOther("atom", lineNumber, "an atom without an element symbol", line.text);
  else if (state.unknownSymbol.empty() && !IsMolfileNonElementSymbol(symbol.text)) state.unknownSymbol = symbol.text;
}

// Outside a query the query atoms are noted; attachment points ("*", "R",
// "R#", "R1".."R99") are no query.
void NoteQueryAtom(const AtomSymbol& symbol, const Line& line, int lineNumber, TableState& state) {
  if (symbol.kind != AtomSymbol::kName) return;
  if (const char* q = QueryAtomSymbol(symbol.text))
    state.notOne.Note(false, std::string("query atom ") + q + ", atom line " + std::to_string(lineNumber),
                      line.text);
}

bool ReadAtom(const Line& line, int lineNumber, ZQMolBase& mol, ReadRecord& record, TableState& state,
              unsigned reactionPart, bool query) {
  ZQAtomBase* atom = mol.NewAtom(0u);
  if (!atom) return false;
  record.atom = atom;
  bool elementSet = false;
  unsigned massBase = 0;
  const AtomSymbol symbol = ReadAtomSymbol(line, query);
  switch (symbol.kind) {
    case AtomSymbol::kHydrogenIsotope:
      atom->SetAtomicNumber(1);
      atom->SetMass(symbol.text[0] == 'D' ? 2 : 3);
      elementSet = true;
      massBase = 1;
      break;
    case AtomSymbol::kQueryType:
      atom->SetData<unsigned int>(ZQMDLQueryAtomTypeTag(),
                                  symbol.text[0] == 'L' ? 1u : symbol.text[0] == 'A' ? 2u : 3u);
      elementSet = true;
      massBase = 1;
      break;
    case AtomSymbol::kElement: {
      atom->SetAtomicNumber(symbol.z);
      elementSet = true;
      const int common = ZQMostCommonIsotope(symbol.z);
      massBase = common > 0 ? static_cast<unsigned>(common) : 0;
      break;
    }
    case AtomSymbol::kName:
      atom->SetName(symbol.text);
      NoteUnknownSymbol(symbol, line, lineNumber, state);
      if (!query) NoteQueryAtom(symbol, line, lineNumber, state);
      break;
  }
  float xyz[3] = {0, 0, 0};
  ReadCoordinates(line, lineNumber, state, xyz);
  mol.SetCoords(atom, xyz);
  if (elementSet) {
    const int difference = line.Int(35, 2);
    if (difference != 0) {
      const long mass = static_cast<long>(massBase) + difference;
      if (mass >= 1) atom->SetMass(static_cast<unsigned>(mass));
    }
  }
  switch (line.Int(37, 3)) {
    case 1: atom->SetFormalCharge(3); break;
    case 2: atom->SetFormalCharge(2); break;
    case 3: atom->SetFormalCharge(1); break;
    case 4: record.radical = 2; break;
    case 5: atom->SetFormalCharge(-1); break;
    case 6: atom->SetFormalCharge(-2); break;
    case 7: atom->SetFormalCharge(-3); break;
    case -1: atom->SetFormalCharge(5); break;
    default: break;
  }
  const size_t length = line.Length();
  if (length >= 42) {
    const int parity = line.Int(40, 3);
    if (parity != 0) {
      atom->SetData<unsigned int>(ZQMDLAtomParityTag(), static_cast<unsigned>(parity));
      state.parityRead = true;
    }
    if (parity == 1 || parity == 2) state.parity = true;
  }
  if (length >= 45) {
    const int h = line.Int(43, 3);
    if (h >= 1 && h <= 5) {
      state.hydrogensDrawn = true;
      atom->SetImplicitHCount(static_cast<unsigned>(h - 1));
      record.valence = static_cast<unsigned char>(h);
      if (query) atom->SetData<int>(ZQMDLQueryAtomHCountTag(), h);
    }
  }
  if (query && length >= 48) atom->SetData<int>(ZQMDLQueryAtomStereoCareTag(), line.Int(46, 3));
  if (length >= 51) {
    const int valence = line.Int(49, 3);
    if (valence >= 1 && valence <= 15) record.valence = static_cast<unsigned char>(valence);
  }
  unsigned part = reactionPart;
  if (length >= 57) {
    const int type = line.Int(55, 3);
    if (type == 1 || type == 2) {
      part = type == 1 ? 1 : 3;
      state.reaction = true;
    }
  }
  if (part != 0) atom->SetReactionPart(part);
  if (length >= 63) {
    const int map = line.Int(61, 3);
    if (map != 0) atom->SetMapNumber(static_cast<unsigned>(map));
  }
  return true;
}

void ReadBond(const Line& line, ZQMolBase& mol, TableState& state, bool query) {
  const int count = static_cast<int>(state.records.size());
  const int first = line.Int(1, 3), second = line.Int(4, 3);
  // Atoms outside the table refuse the record (CheckBondLine); a bond of an
  // atom to itself and a second bond between two atoms are passed over.
  if (first < 1 || first > count || second < 1 || second > count || first == second) return;
  ZQAtomBase* a = state.records[first - 1].atom;
  ZQAtomBase* b = state.records[second - 1].atom;
  if (a->FindBond(b)) return;
  ZQBondBase* bond = mol.NewBond(a, b, 0);
  if (!bond) return;
  const int type = line.Int(7, 3);
  switch (type) {
    case 2: bond->SetIntType(2); bond->SetOrder(2); break;
    case 3: bond->SetIntType(3); bond->SetOrder(3); break;
    case 4: bond->SetIntType(5); bond->SetOrder(1); state.aromatic = true; break;
    default: bond->SetIntType(1); bond->SetOrder(1); break;
  }
  if (query) bond->SetData<unsigned int>(ZQMDLQueryBondTypeTag(), static_cast<unsigned>(type));
  const int stereo = line.Int(10, 3);
  if (stereo == 1 || stereo == 6) {
    bond->SetData<unsigned int>(ZQTagWedgeStereo, stereo == 1 ? 2u : 1u);
    state.wedge = true;
  } else if (stereo == 4 || (stereo == 3 && type == 2)) {
    // Either: a centre's configuration (4) or a double bond's (3) is
    // unknown, and no coordinates give it one.
    bond->SetData<unsigned int>(ZQTagWedgeStereo, ZQWedgeStereoEither);
    if (stereo == 4 && type != 2) state.wavy = true;
  }
  if (type == 2 && stereo != 3) {
    const unsigned idx = bond->GetIdx();
    if (idx >= state.bondMask.size()) state.bondMask.resize(idx + 1, 0);
    state.bondMask[idx] = 1;
  }
  if (query) {
    const int topology = line.Int(16, 3);
    if (topology == 1 || topology == 2) bond->SetData<int>(ZQMDLQueryBondTopologyTag(), topology);
  }
}

void ResetCharges(TableState& state) {
  if (state.chargesReset) return;
  state.chargesReset = true;
  for (ReadRecord& r : state.records) {
    r.atom->SetFormalCharge(0);
    r.radical = 0;
  }
}

// A pair line of the molecule ("CHG", "ISO", "RAD", "RGP") whose count,
// atom numbers and values are not whole numbers, that names an atom the
// table does not have, or gives a charge outside -15..15, a radical code
// outside 0..3 or a mass below 1, or that holds more entries than its count
// is noted as the record's fault: read in part, it would give another
// compound. The pairs stop at the end of the line, whatever the entry count
// says.
void CheckPairLine(const std::string& text, const char* keyword, TableState& state) {
  size_t pos = 6;
  int count = 0;
  bool whole = false;
  if (!NextWholeToken(text, pos, count, whole)) return;
  if (!whole || count < 0) {
    state.fault.NoteOther("", 0, "an entry count that is not a number", text);
    return;
  }
  const bool charge = std::strcmp(keyword, "CHG") == 0, radical = std::strcmp(keyword, "RAD") == 0,
             mass = std::strcmp(keyword, "ISO") == 0;
  for (int i = 0; i < count; ++i) {
    int number = 0, value = 0;
    bool numberWhole = false, valueWhole = false;
    if (!NextWholeToken(text, pos, number, numberWhole)) return;
    const bool more = NextWholeToken(text, pos, value, valueWhole);
    if (!numberWhole || (more && !valueWhole)) {
      state.fault.NoteOther("", 0, "an entry that is not a number", text);
      return;
    }
    if (number < 1 || number > state.atomCount) {
      state.fault.NoteOther("", 0, "an entry for atom " + std::to_string(number) + ", which it does not have", text);
      return;
    }
    if (!more) return;
    if ((charge && (value < -15 || value > 15)) || (radical && (value < 0 || value > 3)) || (mass && value < 1)) {
      const std::string what = charge ? "a charge" : radical ? "a radical code" : "a mass";
      state.fault.NoteOther("", 0, what + " of " + std::to_string(value) + " out of range", text);
      return;
    }
  }
  int extra = 0;
  bool extraWhole = false;
  if (NextWholeToken(text, pos, extra, extraWhole))
    state.fault.NoteOther("", 0, "more entries than its count of " + std::to_string(count), text);
}

// The pair lines "CHG", "ISO", "RAD", "RGP", "RBC", "SUB" and "UNS". The
// pairs stop at the end of the line, whatever the entry count says.
void ReadPairs(const std::string& text, const char* keyword, TableState& state, bool query) {
  size_t pos = 6;
  int count = 0;
  if (!NextToken(text, pos, count)) return;
  const int atoms = static_cast<int>(state.records.size());
  for (int i = 0; i < count; ++i) {
    int number = 0, value = 0;
    if (!NextToken(text, pos, number) || !NextToken(text, pos, value)) return;
    if (number < 1 || number > atoms) continue;
    ReadRecord& r = state.records[number - 1];
    if (std::strcmp(keyword, "CHG") == 0) {
      if (value != 0) r.atom->SetFormalCharge(value);
      if (query && value >= -15 && value <= 15) r.atom->SetData<int>(ZQMDLQueryAtomChargeTag(), value);
    } else if (std::strcmp(keyword, "ISO") == 0) {
      if (value > 0) r.atom->SetMass(static_cast<unsigned>(value));
    } else if (std::strcmp(keyword, "RAD") == 0) {
      if (value >= 1 && value <= 3) r.radical = static_cast<unsigned char>(value);
    } else if (std::strcmp(keyword, "RGP") == 0) {
      if (value >= 0) r.rgroup = static_cast<unsigned char>(value & 0xff);
    } else if (std::strcmp(keyword, "RBC") == 0) {
      if (value >= -2 && value <= 4) r.atom->SetData<int>(ZQMDLQueryAtomNrRingBondsTag(), value);
    } else if (std::strcmp(keyword, "SUB") == 0) {
      if (value >= -2 && value <= 6) r.atom->SetData<int>(ZQMDLQueryAtomNrSubstitutionsTag(), value);
    } else if (std::strcmp(keyword, "UNS") == 0) {
      if (value == 0 || value == 1) r.atom->SetData<int>(ZQMDLQueryAtomUnsaturatedTag(), value);
    }
  }
}

// The next blank- or tab-separated word of a property line from pos
// onwards; empty at the end of the line.
std::string NextWord(const std::string& text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
  return text.substr(start, pos - start);
}

// The property lines only a query has (atom lists, link atoms, and ring
// bond, substitution and unsaturation counts that are not off) and the
// polymer groups of "M  STY" (repeat units, monomers, mers, copolymers,
// crosslinks, grafts, modifications, any polymer). Superatoms, multiple
// groups, data and the other groups draw one molecule.
void NoteQueryOrPolymerLine(const std::string& text, const char* keyword, TableState& state) {
  if (std::strcmp(keyword, "ALS") == 0 || std::strcmp(keyword, "LIN") == 0) {
    state.notOne.Note(false, keyword[0] == 'A' ? "atom list" : "link atom", text);
    return;
  }
  static const char* const kCounts[][2] = {
      {"RBC", "ring bond count"}, {"SUB", "substitution count"}, {"UNS", "unsaturated atom"}};
  static const char* const kPolymers[] = {"SRU", "MON", "MER", "COP", "CRO", "GRA", "MOD", "ANY"};
  const bool groups = std::strcmp(keyword, "STY") == 0;
  const char* what = nullptr;
  for (const auto& count : kCounts)
    if (std::strcmp(keyword, count[0]) == 0) what = count[1];
  if (!groups && !what) return;
  size_t pos = 6;
  int entries = 0;
  if (!NextToken(text, pos, entries)) return;
  for (int i = 0; i < entries; ++i) {
    int number = 0;
    if (!NextToken(text, pos, number)) return;
    if (groups) {
      const std::string type = NextWord(text, pos);
      for (const char* polymer : kPolymers)
        if (type == polymer) {
          state.notOne.Note(true, polymer, text);
          return;
        }
    } else {
      int value = 0;
      if (!NextToken(text, pos, value)) return;
      if (value != 0) {
        state.notOne.Note(false, what, text);
        return;
      }
    }
  }
}

// The properties block and, in SD and RD files, what follows "M  END" up to
// the end of the record. Without a molecule (the record-end mode) the same
// lines are read and nothing is kept.
bool ReadProperties(ZQPlatform::zqistream& in, TableState& state, ZQMolBase* mol, const char* titleTag,
                    bool query, Line& line) {
  const int atoms = static_cast<int>(state.records.size());
  // In the data items of an SD record, where only further items and "$$$$"
  // may follow.
  bool dataItems = false;
  // The first line after the bond block, where a line that the counts line
  // left out of the table would stand.
  bool firstLine = true;
  for (;;) {
    if (!line.Read(in, kPropertyLine)) return true;
    const std::string& text = line.text;
    if (line.StartsWith("$$$$")) return true;
    if (!text.empty() && text[0] == '>') {
      dataItems = true;
      const bool read = mol ? ZQReadSDDataItem(in, text.c_str(), *mol, titleTag)
                            : ZQSkipSDDataItem(in, state.skippedValue, state.skippedLine);
      if (!read) return false;
      continue;
    }
    if (dataItems) {
      // Blank lines between the items and before "$$$$" are passed over.
      if (ZQIsBlankLine(text) && RecordGoesOnAfterBlankLine(in)) continue;
      // The record ended without its "$$$$" line: this line is the title
      // line of the next record, which must not be swallowed by this one.
      in.PushBackLine(text);
      return true;
    }
    if (firstLine) {
      firstLine = false;
      if (IsTableLine(line)) {
        state.misplacedTableLine = true;
        ZQSkipToMDLRecordStart(in);
        return false;
      }
    }
    if (line.StartsWith("A  ")) {
      const int number = line.Int(4, 3);
      Line alias;
      if (!alias.Read(in, kShortLine)) return false;
      if (number >= 1 && number <= atoms) ZQSetAtomComment(state.records[number - 1].atom, alias.text);
      continue;
    }
    if (line.StartsWith("G  ")) {
      Line skipped;
      if (!skipped.Read(in, kShortLine)) return false;
      continue;
    }
    if (!line.StartsWith("M  ")) continue;
    const char keyword[4] = {line.At(4), line.At(5), line.At(6), '\0'};
    if (std::strcmp(keyword, "END") == 0) {
      // Blank lines between "M  END" and the data items (or the "$" lines)
      // are passed over; a blank line before anything else is the title
      // line of the next record, and so is a line that starts with a blank.
      int next = in.PeekByte();
      while (next == '\r' || next == '\n' || next == ' ' || next == '\t') {
        if (!line.Read(in, kPropertyLine)) return true;
        if (!ZQIsBlankLine(line.text) || !RecordGoesOnAfterBlankLine(in)) {
          in.PushBackLine(line.text);
          return true;
        }
        next = in.PeekByte();
      }
      if (next == '>') {
        dataItems = true;
        continue;
      }
      if (next == '$') ZQSkipToMDLRecordStart(in);
      return true;
    }
    if (!query) NoteQueryOrPolymerLine(text, keyword, state);
    if (std::strcmp(keyword, "CHG") == 0 || std::strcmp(keyword, "RAD") == 0 ||
        std::strcmp(keyword, "ISO") == 0 || std::strcmp(keyword, "RGP") == 0)
      CheckPairLine(text, keyword, state);
    if (std::strcmp(keyword, "CHG") == 0 || std::strcmp(keyword, "RAD") == 0) {
      ResetCharges(state);
      ReadPairs(text, keyword, state, query);
    } else if (std::strcmp(keyword, "ISO") == 0) {
      if (!state.massesReset) {
        state.massesReset = true;
        for (ReadRecord& r : state.records) r.atom->SetMass(0);
      }
      ReadPairs(text, keyword, state, query);
    } else if (std::strcmp(keyword, "RGP") == 0) {
      ReadPairs(text, keyword, state, query);
    } else if (query && (std::strcmp(keyword, "RBC") == 0 || std::strcmp(keyword, "SUB") == 0 ||
                         std::strcmp(keyword, "UNS") == 0)) {
      ReadPairs(text, keyword, state, query);
    } else if (query && std::strcmp(keyword, "ALS") == 0) {
      size_t pos = 6;
      int number = 0;
      NextToken(text, pos, number);
      if (number >= 1 && number <= atoms && text.size() > 10)
        state.records[number - 1].atom->SetData(ZQMDLQueryAtomSetTag(), text.data() + 10,
                                                 static_cast<unsigned>(text.size() - 10));
    }
  }
}

void ApplyMDLValences(const TableState& state) {
  for (const ReadRecord& r : state.records) {
    ZQAtomBase* atom = r.atom;
    const unsigned v = atom->GetExplicitValence();
    if (r.valence == 0) {
      const unsigned d = ZQMDLDefaultValence(v, atom->GetFormalCharge(), atom->GetAtomicNumber());
      if (d > v) {
        int n = static_cast<int>(d - v);
        if (r.radical == 1 || r.radical == 3) n -= 2;
        else if (r.radical == 2) n -= 1;
        if (n > 0) atom->SetImplicitHCount(static_cast<unsigned>(n));
      }
    } else if (r.valence > v && r.valence != 15) {
      atom->SetImplicitHCount(r.valence - v);
    }
  }
}

// Aromatic bonds of a table that draws no hydrogen: the hydrogens of
// pyrrole-type atoms are placed so that a Kekulé structure exists, or the
// record is refused. A table with hydrogens drawn keeps them as given.
bool AssignAromaticBonds(ZQMolBase& mol, const TableState& state, bool query, unsigned recordNumber) {
  bool drawn = state.hydrogensDrawn;
  for (const ReadRecord& r : state.records)
    if (r.atom->GetAtomicNumber() == 1 && r.atom->GetMass() == 0) drawn = true;
  if (query || drawn) {
    ZQAssignKekuleBondOrders(mol);
    return true;
  }
  const ZQBondBase* outside = nullptr;
  const ZQAromaticHydrogens placed = ZQPlaceAromaticHydrogens(mol, &outside);
  if (placed == ZQAromaticHydrogens::kBondOutsideRing) {
    const auto number = [&state](const ZQAtomBase* atom) {
      for (size_t i = 0; i < state.records.size(); ++i)
        if (state.records[i].atom == atom) return static_cast<int>(i + 1);
      return 0;
    };
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Molecule %s has an aromatic bond (type 4) outside a ring, between atoms %d and %d, and is not read.",
        RecordLabel(mol, recordNumber).c_str(), number(outside->GetBeginAtom()), number(outside->GetEndAtom()));
    return false;
  }
  if (placed != ZQAromaticHydrogens::kPlaced || !ZQAssignKekuleBondOrders(mol)) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Molecule %s has aromatic bonds (type 4) that no Kekule structure fits, with hydrogens on its "
        "nitrogens or none, and is not read.",
        RecordLabel(mol, recordNumber).c_str());
    return false;
  }
  return true;
}

// Whether the atom may be a stereocentre: no multiple bond, at most one
// hydrogen, and three or four neighbours (an implicit hydrogen counted) of
// different symmetry classes, which must be set.
bool MayBeStereocentre(const ZQAtomBase& atom) {
  if (atom.GetAtomicNumber() == 1 || atom.GetConnectivity() < 3 || atom.GetConnectivity() > 4) return false;
  unsigned hydrogens = atom.GetImplicitHCount();
  unsigned classes[4] = {0, 0, 0, 0};
  size_t count = 0;
  for (BondIter b(atom.IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetOrder() != 1) return false;
    const ZQAtomBase* other = b->OtherEnd(&atom);
    if (other->GetAtomicNumber() == 1 && other->GetMass() == 0 && other->GetFormalCharge() == 0) ++hydrogens;
    else if (count < 4) classes[count++] = other->GetSymmetryClass();
  }
  if (hydrogens > 1) return false;
  for (size_t i = 0; i < count; ++i)
    for (size_t j = i + 1; j < count; ++j)
      if (classes[i] == classes[j]) return false;
  return true;
}

// A wavy single bond at an atom of a double bond marks the double bond's
// configuration unknown, as bond stereo 3 on the double bond does: it takes
// none from the coordinates. A double bond that can have no configuration
// (a carbonyl) is left as it is, and so are those beside a wavy bond drawn
// from a stereocentre, whose configuration it leaves unknown.
void MarkDoubleBondsAtWavyBonds(ZQMolBase& mol, TableState& state) {
  ZQAssignSymmetryClasses(mol, false, false);
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetOrder() != 1 || *b->GetData<unsigned int>(ZQTagWedgeStereo) != ZQWedgeStereoEither) continue;
    if (MayBeStereocentre(*b->GetBeginAtom())) continue;
    for (const ZQAtomBase* end : {b->GetBeginAtom(), b->GetEndAtom()})
      for (BondIter d(end->IterBonds()); !d.AtEnd(); ++d) {
        if (d->GetOrder() != 2 || !ZQCanBeDoubleBondStereoEnd(d->GetBeginAtom()) ||
            !ZQCanBeDoubleBondStereoEnd(d->GetEndAtom()))
          continue;
        d->SetData<unsigned int>(ZQTagWedgeStereo, ZQWedgeStereoEither);
        if (d->GetIdx() < state.bondMask.size()) state.bondMask[d->GetIdx()] = 0;
      }
  }
}

bool Finish(ZQMolBase& mol, TableState& state, unsigned reactionPart, bool query, unsigned number) {
  if (state.reaction || reactionPart != 0) mol.MarkReaction(true);
  for (const ReadRecord& r : state.records)
    if (r.rgroup != 0) {
      r.atom->SetMapNumber(r.rgroup);
      r.atom->SetAtomicNumber(0);
    }
  if (state.aromatic && !AssignAromaticBonds(mol, state, query, number)) return false;
  ApplyMDLValences(state);
  if (state.wavy) MarkDoubleBondsAtWavyBonds(mol, state);
  if (state.parityRead) ZQClearParitiesOffStereocentres(mol);
  // Wedges drawn on atoms all at one point show nothing: parity decides.
  if (state.wedge && mol.GetDimension() != 3 && !ZQHasNullGeometry(mol)) ZQAtomStereoFromWedges(mol);
  else if (state.parity) ZQAtomStereoFromMDLParity(mol);
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelForFlavor(ZQFlavorModel8000), true, 10, false);
  state.bondMask.resize(mol.BondIdxLimit() + 1, 0);
  ZQSetBondStereoFromCoordinates(mol, state.bondMask.data());
  return true;
}

}  // namespace

int ZQMDLFixedInt(const char* field, size_t width) {
  long long value = 0;
  bool negative = false;
  for (size_t i = 0; i < width; ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      if (value > INT_MAX) value = INT_MAX;
    } else if (c == '-') {
      negative = true;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

void ZQExpandMDLTabs(std::string& line) {
  Line l;
  l.text.swap(line);
  l.ExpandTabs();
  line.swap(l.text);
}

namespace {

// The three header lines; sawText tells whether any of them held text (the
// start of a record rather than blank lines at the end of the data). Without
// a molecule the same lines are read and nothing is kept.
bool ReadHeader(ZQPlatform::zqistream& in, ZQMolBase* molOrNull, bool& sawText) {
  Line line;
  std::string title, program;
  // The title, the program line (dimension) and the comment line as they
  // stand when the header is done or cut short.
  const auto apply = [molOrNull](const std::string& titleLine, const std::string& programLine) {
    if (!molOrNull) return;
    ZQMolBase& mol = *molOrNull;
    const size_t first = titleLine.find_first_not_of(" \t");
    mol.SetTitle(first == std::string::npos
                     ? std::string()
                     : titleLine.substr(first, titleLine.find_last_not_of(" \t") - first + 1));
    Line expanded;
    expanded.text = programLine;
    expanded.ExpandTabs();
    mol.SetDimension(0);
    if (expanded.Length() > 21) {
      if (expanded.At(21) == '3') mol.SetDimension(3);
      else if (expanded.At(21) == '2') mol.SetDimension(2);
    }
  };
  for (;;) {
    sawText = false;
    const int64_t start = in.Tell();
    if (!line.Read(in, kShortLine)) return false;
    ZQStripByteOrderMark(line.text, start);
    if (line.StartsWith("$RDFILE ")) {
      if (!ZQSkipToMDLRecordStart(in)) return false;
      if (!line.Read(in, kShortLine)) return false;
    }
    if (line.StartsWith("$MFMT")) {
      if (!line.Read(in, kShortLine)) return false;
    }
    sawText = !ZQIsBlankLine(line.text);
    title = line.text;
    program.clear();
    apply(title, program);
    if (!line.Read(in, kShortLine)) return false;
    if (line.StartsWith("$$$$")) continue;
    sawText = sawText || !ZQIsBlankLine(line.text);
    program = line.text;
    apply(title, program);
    if (!line.Read(in, kShortLine)) return false;
    // Two lines and "$$$$" (blank lines after the end of a record) are no
    // record either: the header starts again after them.
    if (line.StartsWith("$$$$")) continue;
    sawText = sawText || !ZQIsBlankLine(line.text);
    break;
  }
  // A blank title line followed by a line that cannot be a counts line where
  // the counts line should be: the blank line was a stray one between two
  // records (after "$$$$"), and the header starts one line later. The
  // counts line is left for the connection-table reader.
  Line counts;
  while (counts.Read(in, kShortLine)) {
    Line expanded;
    expanded.text = counts.text;
    expanded.ExpandTabs();
    const bool blankTitle = ZQIsBlankLine(title);
    if (!blankTitle || IsCountsLine(expanded) || counts.StartsWith("$$$$")) {
      in.PushBackLine(counts.text);
      break;
    }
    title.swap(program);
    program.swap(line.text);
    line.text.swap(counts.text);
    apply(title, program);
  }
  if (molOrNull && !line.text.empty()) ZQSetMolComment(*molOrNull, line.text);
  return true;
}

// What a record's reader knows of it beyond its text: its number in the
// data (0 when not known), to name it by when it has no title, and, once it
// is read, whether it was refused with a warning that says why.
struct RecordNote {
  unsigned number = 0;
  bool refused = false;
};

// The connection table into the molecule or, without one (the record-end
// mode), read line for line as far as it would be read into one: the same
// lines taken, the same line put back, the same result, but no atoms, bonds
// or messages.
bool ReadConnectionTable(ZQPlatform::zqistream& in, ZQMolBase* mol, const char* titleTag, unsigned reactionPart,
                         bool query, RecordNote* note = nullptr) {
  Line line;
  if (!line.Read(in, kShortLine)) return false;
  // A header cut short by the record end: the next record follows.
  if (line.StartsWith("$$$$")) return false;
  line.ExpandTabs();
  if (line.Length() < 6 || !IsCountsLine(line)) {
    ZQSkipToMDLRecordStart(in);
    return false;
  }
  const bool v3000 = IsV3000CountsLine(line);
  // The atom, bond and atom-list counts read whole: a count moved by a
  // column reads as another number, and the lines it would take belong to
  // this record's other blocks or to the next record.
  for (const size_t column : {1, 4, 7}) {
    if (v3000 || IsNumberField(line, column, 3, false)) continue;
    ZQSkipToMDLRecordStart(in);
    if (!mol) return false;
    if (note) note->refused = true;
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Molecule %s has a damaged number in columns %d-%d (counts line: \"%s\") and is not read.",
        RecordLabel(*mol, note ? note->number : 0).c_str(), static_cast<int>(column), static_cast<int>(column) + 2,
        ZQSystem::ZQMessageText(line.text).c_str());
    return false;
  }
  const int atomCount = std::max(0, line.Int(1, 3));
  const int bondCount = std::max(0, line.Int(4, 3));
  const int listCount = line.Length() >= 9 ? std::max(0, line.Int(7, 3)) : 0;
  if (mol && line.Length() >= 17 && line.Int(15, 3) == 1) mol->SetData<bool>(ZQMDLParityTag(), true);

  // The counts have three digits: the loops below take at most 999 lines
  // each, and stop at the end of the data.
  TableState state;
  state.atomCount = atomCount;
  if (mol) state.bondMask.assign(mol->BondIdxLimit() + static_cast<size_t>(bondCount) + 1, 0);
  for (int i = 0; i < atomCount; ++i) {
    if (!line.Read(in, kShortLine)) return false;
    if (IsRecordEndLine(line)) return FailAtRecordEnd(in, line);
    line.ExpandTabs();
    if (!mol) {
      const AtomSymbol symbol = ReadAtomSymbol(line, query);
      NoteUnknownSymbol(symbol, line, i + 1, state);
      if (!query) NoteQueryAtom(symbol, line, i + 1, state);
      ReadCoordinates(line, i + 1, state, nullptr);
    } else {
      state.records.emplace_back();
      if (!ReadAtom(line, i + 1, *mol, state.records.back(), state, reactionPart, query)) return false;
    }
    CheckAtomLine(line, i + 1, state, query);
    if (!query) NoteValenceField(line, i + 1, state);
  }
  for (int i = 0; i < bondCount; ++i) {
    if (!line.Read(in, kShortLine)) return false;
    if (IsRecordEndLine(line)) return FailAtRecordEnd(in, line);
    line.ExpandTabs();
    if (IsAtomLine(line)) return FailAtRecordEnd(in, line);
    if (!CheckBondLine(line, i + 1, state, atomCount, query)) continue;
    if (mol) ReadBond(line, *mol, state, query);
    if (state.valenceFields.empty()) continue;
    const int first = line.Int(1, 3), second = line.Int(4, 3);
    if (first != second) state.bondPairs.emplace_back(std::min(first, second), std::max(first, second));
  }
  CheckValenceFields(state);
  for (int i = 0; i < listCount; ++i) {
    if (!line.Read(in, kShortLine)) return false;
    if (IsRecordEndLine(line)) return FailAtRecordEnd(in, line);
    if (!query) state.notOne.Note(false, "atom list", line.text);
  }
  ReadProperties(in, state, mol, titleTag, query, line);
  if (state.misplacedTableLine) return false;
  const bool refused = !state.unknownSymbol.empty() || state.fault.kind != LineFault::kNone ||
                       state.notOne.Noted() || v3000;
  if (!refused) {
    if (!mol || Finish(*mol, state, reactionPart, query, note ? note->number : 0)) return true;
    if (note) note->refused = true;
    return false;
  }
  if (!mol) return false;
  if (note) note->refused = true;
  const std::string title = RecordLabel(*mol, note ? note->number : 0);
  if (!state.unknownSymbol.empty()) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Molecule %s has an atom of unknown element \"%s\" and is not read.",
                                           title.c_str(),
                                           ZQSystem::ZQMessageText(state.unknownSymbol.c_str()).c_str());
  } else if (state.fault.kind != LineFault::kNone) {
    WarnLineFault(title, state.fault);
  } else if (state.notOne.Noted()) {
    WarnNotOneMolecule(title, state.notOne);
  } else {
    // Only the V2000 layout is read; the record is passed over as a whole
    // and reported rather than skipped as if it held no atoms.
    ZQSystem::ZQGlobalErrorHandler.Warning("Molecule %s has a V3000 connection table, which is not read.",
                                           title.c_str());
  }
  return false;
}

bool ReadRecord(ZQPlatform::zqistream& in, ZQMolBase* mol, const char* titleTag, bool& sawText,
                RecordNote* note = nullptr) {
  if (!ReadHeader(in, mol, sawText)) return false;
  const bool ok = ReadConnectionTable(in, mol, titleTag, 0, false, note);
  if (mol && mol->GetDimension() == 0) ZQDimensionFromCoordinates(*mol);
  return ok;
}

}  // namespace

bool ZQReadMDLHeader(ZQPlatform::zqistream& in, ZQMolBase& mol) {
  bool sawText = false;
  return ReadHeader(in, &mol, sawText);
}

bool ZQReadMDLConnectionTable(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag,
                              unsigned reactionPart, bool query) {
  return ReadConnectionTable(in, &mol, titleTag, reactionPart, query);
}

bool ZQSkipMDLRecord(ZQPlatform::zqistream& in) {
  bool sawText = false;
  return ReadRecord(in, nullptr, nullptr, sawText);
}

bool ZQReadMDLMol(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag) {
  bool sawText = false;
  return ReadRecord(in, &mol, titleTag, sawText);
}

bool ZQReadMDLMol(zqmolistream& in, ZQMolBase& mol, const char* titleTag) {
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  bool sawText = false;
  RecordNote note;
  note.number = in.GetRecordNumber() + 1;
  const bool ok = ReadRecord(*stream, &mol, titleTag, sawText, &note);
  if (sawText) in.NoteRecordText();
  if (note.refused) in.NoteRecordRefused();
  return ok;
}

bool ZQReadMDLQueryMol(zqmolistream& in, ZQMolBase& mol) {
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream || !ZQReadMDLHeader(*stream, mol)) return false;
  const bool ok = ZQReadMDLConnectionTable(*stream, mol, nullptr, 0, true);
  if (mol.GetDimension() == 0) ZQDimensionFromCoordinates(mol);
  const int flavor = in.GetFlavor(in.GetFormat()) & ~ZQFlavorRingPerception;
  ZQPerceiveByFlavor(flavor, mol, ZQAromaticModelDefault, true, 0, false);
  return ok;
}

namespace {

void Appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(std::string& text, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) text.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

// Text of one header line: line breaks and NULs become blanks so that the
// record keeps its line structure.
void AppendSingleLine(std::string& text, const char* line, size_t limit) {
  for (size_t i = 0; line && line[i] && i < limit; ++i) {
    const char c = line[i];
    text += (c == '\r' || c == '\n') ? ' ' : c;
  }
  text += '\n';
}

// True when text is well-formed UTF-8: no stray continuation byte, no
// overlong or surrogate form, nothing above U+10FFFF, no cut sequence.
bool IsValidUtf8(const unsigned char* p) {
  while (*p) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more;
    unsigned v;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      v = c & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= more; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;  // also stops at the NUL
      v = (v << 6) | (p[k] & 0x3F);
    }
    if ((more == 2 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (more == 3 && (v < 0x10000 || v > 0x10FFFF)))
      return false;
    p += more + 1;
  }
  return true;
}

// The title line holds at most 80 bytes (the format table's limit). A
// title in UTF-8 (a name encoded for output) is cut before a character that
// would not fit whole, so that the line stays valid UTF-8; any other title
// is cut at 80 bytes.
void AppendTitleLine(std::string& text, const char* title) {
  const size_t kLimit = ZQTitleLineLimit(ZQFormatMDLMol);
  size_t limit = kLimit;
  if (title != nullptr && std::strlen(title) > kLimit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(title);
    if (IsValidUtf8(bytes)) {
      while (limit > 0 && (bytes[limit] & 0xC0) == 0x80) --limit;
    }
  }
  AppendSingleLine(text, title, limit);
}

void AppendCoordinate(std::string& text, double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%10.4f", value);
  if (n > 10 || n < 0) text += value > 0 ? "99999.9999" : "-9999.9999";
  else text.append(buffer, static_cast<size_t>(n));
}

// The element symbol, "R#" for an R-group atom, else the atom name; "*"
// when empty.
std::string AtomSymbol(const ZQAtomBase* atom) {
  const unsigned z = atom->GetAtomicNumber();
  if (z != 0) {
    const char* symbol = ZQElementSymbolByNumber(z);
    return symbol && *symbol ? symbol : "*";
  }
  if (atom->GetMapNumber() != 0) return "R#";
  const char* name = atom->GetName();
  return name && *name ? name : "*";
}

int ImpliedHydrogens(const ZQAtomBase* atom) {
  const unsigned e = atom->GetExplicitValence();
  const unsigned d = ZQMDLDefaultValence(e, atom->GetFormalCharge(), atom->GetAtomicNumber());
  return d > e ? static_cast<int>(d - e) : 0;
}

char BondTypeChar(const ZQBondBase* bond) {
  const unsigned order = bond->GetOrder();
  return order == 2 ? '2' : order == 3 ? '3' : '1';
}

struct WriteRecord {
  int number = 0, radical = 0, charge = 0, mass = 0, rgroup = 0;
  int componentType = 0, componentNumber = 0, map = 0;
};

void AppendPropertyLines(std::string& text, const char* keyword, const std::vector<WriteRecord>& records,
                         int WriteRecord::*field) {
  int remaining = 0;
  for (const WriteRecord& r : records) remaining += r.number != 0 && r.*field != 0;
  size_t i = 0;
  while (remaining > 0) {
    const int onLine = std::min(remaining, 8);
    Appendf(text, "M  %s  %c", keyword, static_cast<char>('0' + onLine));
    for (int written = 0; written < onLine; ++i) {
      const WriteRecord& r = records[i];
      if (r.number == 0 || r.*field == 0) continue;
      Appendf(text, " %3d %3d", r.number, r.*field);
      ++written;
    }
    text += '\n';
    remaining -= onLine;
  }
}

void AppendV2000(std::string& text, ZQMolBase& mol, unsigned flags) {
  const unsigned limit = mol.AtomIdxLimit();
  std::vector<WriteRecord> records(limit + 1);
  unsigned atoms = 0, bonds = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) ++atoms;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) ++bonds;
  int counts[3] = {0, 0, 0};
  if (mol.IsReaction()) {
    std::vector<int> labels(limit + 1, 0);
    ZQLabelConnectedComponents(mol, labels.data());
    std::vector<int> numbered(limit + 2, 0);
    int reactants = 0, products = 0, agent = 0;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      WriteRecord& r = records[a->GetIdx()];
      const unsigned part = a->GetReactionPart();
      const int label = labels[a->GetIdx()];
      if (part == 1 || part == 3) {
        r.componentType = part == 1 ? 1 : 2;
        if (label >= 0 && static_cast<size_t>(label) < numbered.size()) {
          if (numbered[label] == 0) numbered[label] = part == 1 ? ++reactants : ++products;
          r.componentNumber = numbered[label];
        }
        r.map = static_cast<int>(a->GetMapNumber());
      } else {
        agent = 1;
      }
    }
    for (WriteRecord& r : records) {
      if (r.componentType == 1) r.componentNumber += agent - 1;
      else if (r.componentType == 2) r.componentNumber += reactants + agent - 1;
    }
    counts[0] = reactants + products + agent + 1;
    counts[1] = reactants;
    counts[2] = products;
  }
  Appendf(text, "%3d%3d  0   %3d  0%3d%3d%3d  0999 V2000\n", atoms, bonds, ZQHasMDLParity(mol) ? 1 : 0,
          counts[0], counts[1], counts[2]);

  int number = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase* atom = &*a;
    WriteRecord& r = records[atom->GetIdx()];
    float xyz[3] = {0, 0, 0};
    mol.GetCoords(atom, xyz);
    for (float c : xyz) AppendCoordinate(text, c);
    const std::string symbol = AtomSymbol(atom);
    int difference = 0;
    const unsigned mass = atom->GetMass();
    if (mass != 0) {
      const int d = static_cast<int>(mass) - ZQMostCommonIsotope(atom->GetAtomicNumber());
      if (d >= -3 && d <= 4 && d != 0) difference = d;
      else flags |= 2;
    }
    const int charge = atom->GetFormalCharge();
    const int h = static_cast<int>(atom->GetImplicitHCount());
    const int x = ImpliedHydrogens(atom);
    bool radical = false;
    int valence = 0;
    if (h != x) {
      if (charge == 0 && h == x - 1) {
        radical = true;
      } else {
        valence = static_cast<int>(atom->GetExplicitValence()) + h;
        if (valence == 0) valence = 15;
      }
    }
    char chargeChar = '0';
    switch (charge) {
      case -3: chargeChar = '7'; break;
      case -2: chargeChar = '6'; break;
      case -1: chargeChar = '5'; break;
      case 0: chargeChar = radical ? '4' : '0'; break;
      case 1: chargeChar = '3'; break;
      case 2: chargeChar = '2'; break;
      case 3: chargeChar = '1'; break;
      default: flags |= 1; break;
    }
    const unsigned parity = ZQGetMDLAtomParity(atom);
    Appendf(text, " %-3.3s%2d  %c  %1d  0  0%3d  0%3d%3d%3d  0  0\n", symbol.c_str(), difference, chargeChar,
            static_cast<int>(parity), valence, r.componentType, r.componentNumber, r.map);
    r.number = ++number;
    r.radical = radical ? 2 : 0;
    r.charge = charge;
    r.mass = static_cast<int>(mass);
    r.rgroup = (atom->GetAtomicNumber() == 0) ? static_cast<int>(atom->GetMapNumber()) : 0;
  }

  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    int first = records[b->GetBeginAtom()->GetIdx()].number;
    int second = records[b->GetEndAtom()->GetIdx()].number;
    char stereo = '0';
    switch (*b->GetData<unsigned int>(ZQTagWedgeStereo)) {
      case 2: stereo = '1'; break;
      case 1: stereo = '6'; break;
      case 5: stereo = b->GetOrder() == 2 ? '3' : '4'; break;
      default:
        if (b->GetOrder() == 2 && b->IsChiral() && !b->HasStereoSpecified(ZQTagBondStereo)) stereo = '3';
        if (first > second) std::swap(first, second);
        break;
    }
    Appendf(text, "%3d%3d  %c  %c  0  0  0\n", first, second, BondTypeChar(&*b), stereo);
  }

  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const char* comment = ZQGetAtomComment(&*a);
    if (!*comment) continue;
    Appendf(text, "A  %3d\n", records[a->GetIdx()].number);
    AppendSingleLine(text, comment, std::string::npos);
  }
  if (flags & 1) {
    AppendPropertyLines(text, "CHG", records, &WriteRecord::charge);
    AppendPropertyLines(text, "RAD", records, &WriteRecord::radical);
  }
  if (flags & 2) AppendPropertyLines(text, "ISO", records, &WriteRecord::mass);
  if (flags & 4) AppendPropertyLines(text, "RGP", records, &WriteRecord::rgroup);
  text += "M  END\n";
}

// The largest atom or bond count a V2000 table can hold.
constexpr unsigned kV2000Limit = 999;

void AppendV3000(std::string& text, ZQMolBase& mol) {
  text += "  0  0  0     0  0            999 V3000\n";
  unsigned atoms = 0, bonds = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) ++atoms;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) ++bonds;
  if (atoms != 0) {
    std::vector<unsigned> numbers(mol.AtomIdxLimit() + 1, 0);
    text += "M  V30 BEGIN CTAB\n";
    Appendf(text, "M  V30 COUNTS %u %u 0 0 %c\n", atoms, bonds, ZQHasMDLParity(mol) ? '1' : '0');
    text += "M  V30 BEGIN ATOM\n";
    unsigned number = 0;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      ZQAtomBase* atom = &*a;
      numbers[atom->GetIdx()] = ++number;
      float xyz[3] = {0, 0, 0};
      mol.GetCoords(atom, xyz);
      const std::string symbol = AtomSymbol(atom).substr(0, 3);
      Appendf(text, "M  V30 %u %s %g %g %g %u", number, symbol.c_str(), static_cast<double>(xyz[0]),
              static_cast<double>(xyz[1]), static_cast<double>(xyz[2]), atom->GetMapNumber());
      const int charge = atom->GetFormalCharge();
      if (charge != 0) Appendf(text, " CHG=%d", charge);
      const int h = static_cast<int>(atom->GetImplicitHCount());
      const int x = ImpliedHydrogens(atom);
      if (h == x - 1) text += " RAD=2";
      else if (h == x - 2) text += " RAD=1";
      const unsigned parity = ZQGetMDLAtomParity(atom);
      if (parity != 0) Appendf(text, " CFG=%u", parity);
      if (atom->GetMass() != 0) Appendf(text, " MASS=%u", atom->GetMass());
      if (h != x) {
        const int valence = static_cast<int>(atom->GetExplicitValence()) + h;
        Appendf(text, " VAL=%d", valence == 0 ? -1 : valence);
      }
      text += '\n';
    }
    text += "M  V30 END ATOM\n";
    if (bonds != 0) {
      text += "M  V30 BEGIN BOND\n";
      unsigned bondNumber = 0;
      for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
        unsigned first = numbers[b->GetBeginAtom()->GetIdx()];
        unsigned second = numbers[b->GetEndAtom()->GetIdx()];
        const char* cfg = "";
        switch (*b->GetData<unsigned int>(ZQTagWedgeStereo)) {
          case 1: cfg = " CFG=3"; break;
          case 2: cfg = " CFG=1"; break;
          case 5: cfg = " CFG=2"; break;
          default:
            if (first > second) std::swap(first, second);
            break;
        }
        Appendf(text, "M  V30 %u %c %u %u%s\n", ++bondNumber, BondTypeChar(&*b), first, second, cfg);
      }
      text += "M  V30 END BOND\n";
    }
    text += "M  V30 END CTAB\n";
  }
  text += "M  END\n";
}

}  // namespace

void ZQAppendMDLMol(std::string& text, ZQMolBase& mol, unsigned flags) {
  AppendTitleLine(text, mol.GetTitle());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Appendf(text, "  -ROVeza-%02d%02d%02d%02d%02d%cD\n", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
          local.tm_hour, local.tm_min, mol.GetDimension() >= 3 ? '3' : '2');
  AppendSingleLine(text, ZQGetMolComment(mol), std::string::npos);
  // The V2000 counts line and atom numbers have three digits: a larger
  // molecule is written as a V3000 table, whose numbers have no width.
  if ((flags & 8) || mol.AtomCount() > kV2000Limit || mol.BondCount() > kV2000Limit) AppendV3000(text, mol);
  else AppendV2000(text, mol, flags);
}

void ZQWriteMDLMol(ZQPlatform::zqostream& out, ZQMolBase& mol, unsigned flags) {
  std::string text;
  ZQAppendMDLMol(text, mol, flags);
  out << text;
  out.Flush();
}

void ZQWriteMDLMol(zqmolostream& out, ZQMolBase& mol, unsigned flags) {
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) ZQWriteMDLMol(*stream, mol, flags);
}

bool ZQReadMDLRecord(zqmolistream& in, ZQMolBase& mol) { return ZQReadMDLMol(in, mol, nullptr); }

namespace {

// What a molfile output holds after a molecule: nothing to end the output
// with, but the next molecule, here or formatted on another thread, is set
// apart by the SD separator, so that every record can be read.
class HeldMolfileSeparator : public zqmolostream::HeldOutput {
 public:
  std::string FinalText() const override { return {}; }
  bool Continue(HeldOutput& next, std::string& text) override {
    if (!dynamic_cast<HeldMolfileSeparator*>(&next)) return false;
    text += "$$$$\n";
    return true;
  }
};

}  // namespace

void ZQWriteMDLRecord(zqmolostream& out, ZQMolBase& mol, int flavor, bool sd) {
  // A molfile keeps a double bond's configuration only in its coordinates.
  ZQWarnStereoLostWithoutCoordinates(mol, sd ? ZQFormatSDF : ZQFormatMDLMol, true);
  ZQClearAromaticMarks(mol);
  if (flavor & 0x10) {
    if (!ZQHasMDLParity(mol)) {
      if (ZQGeometryDimension(mol) >= 3) ZQStereoFromCoordinates(mol);
      ZQSetMDLParityFromStereo(mol);
    }
  } else if (flavor & 0x20) {
    ZQClearMDLParity(mol);
  }
  ZQPlatform::zqostream* stream = out.GetActiveStream();
  if (!stream) return;
  std::string text;
  if (!sd) {
    if (dynamic_cast<HeldMolfileSeparator*>(out.GetHeld())) {
      text = "$$$$\n";
    } else {
      out.WriteHeld();
      out.Hold(std::make_unique<HeldMolfileSeparator>());
    }
  }
  ZQAppendMDLMol(text, mol, static_cast<unsigned>(flavor) & 0xf);
  if (sd) ZQWriteSDData(text, mol);
  *stream << text;
  stream->Flush();
}

}  // namespace ROVeza
