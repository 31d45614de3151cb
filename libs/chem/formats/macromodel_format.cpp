#include "chem/formats/macromodel_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/format_text.h"
#include "chem/formats/mol2_format.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/model/residue.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/residue_seam.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "system/message_text.h"

namespace ROVeza {

namespace {

using ZQSystem::ZQGlobalErrorHandler;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr uint32_t kHeaderLimit = 80;
constexpr uint32_t kAtomLineLimit = 131;
constexpr int kConnections = 6;

// What a type read from a file gives the atom.
struct TypeMeaning {
  unsigned element;
  unsigned hydrogens;
  int charge;
};

// Types 0..102; element 0 marks a type the reader does not know.
constexpr TypeMeaning kTypeMeanings[] = {
    {0, 0, 0},    {6, 0, 0},    {6, 0, 0},    {6, 0, 0},    {6, 1, 0},    {6, 2, 0},    // 0-5
    {6, 3, 0},    {6, 1, 0},    {6, 2, 0},    {6, 1, 0},    {6, 0, -1},   {6, 0, 1},    // 6-11
    {6, 0, 0},    {0, 0, 0},    {6, 0, 0},    {8, 0, 0},    {8, 0, 0},    {8, 1, 0},    // 12-17
    {8, 0, -1},   {8, 2, 0},    {8, 0, 1},    {8, 0, 1},    {0, 0, 0},    {8, 0, 0},    // 18-23
    {7, 0, 0},    {7, 0, 0},    {7, 0, 0},    {7, 1, 0},    {7, 2, 0},    {7, 1, 0},    // 24-29
    {7, 2, 0},    {7, 0, 1},    {7, 0, 1},    {7, 1, 1},    {7, 2, 1},    {7, 3, 1},    // 30-35
    {7, 1, 1},    {7, 2, 1},    {7, 0, -1},   {7, 0, -1},   {7, 0, 0},    {1, 0, 0},    // 36-41
    {1, 0, 0},    {1, 0, 0},    {1, 0, 0},    {1, 0, 0},    {0, 0, 0},    {0, 0, 0},    // 42-47
    {1, 0, 0},    {16, 0, 0},   {16, 1, 0},   {16, 0, -1},  {0, 0, 0},    {15, 0, 0},   // 48-53
    {5, 0, 0},    {5, 0, 0},    {9, 0, 0},    {17, 0, 0},   {35, 0, 0},   {53, 0, 0},   // 54-59
    {14, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {3, 0, 1},    // 60-65
    {11, 0, 1},   {19, 0, 1},   {37, 0, 1},   {55, 0, 1},   {20, 0, 2},   {56, 0, 2},   // 66-71
    {12, 0, 2},   {25, 0, 2},   {25, 0, 3},   {25, 0, 4},   {25, 0, 5},   {25, 0, 6},   // 72-77
    {25, 0, 7},   {26, 0, 2},   {26, 0, 3},   {27, 0, 2},   {27, 0, 3},   {28, 0, 2},   // 78-83
    {28, 0, 3},   {29, 0, 1},   {29, 0, 2},   {30, 0, 2},   {42, 0, 3},   {42, 0, 4},   // 84-89
    {42, 0, 5},   {42, 0, 6},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    // 90-95
    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {0, 0, 0},    {16, 0, 1},   {16, 0, 0},   // 96-101
    {17, 0, -1},                                                                       // 102
};
constexpr int kTypeLimit = static_cast<int>(sizeof kTypeMeanings / sizeof kTypeMeanings[0]);

// Type names 0..102; "00" for codes without one.
constexpr const char* kTypeNames[] = {
    "00", "C1", "C2", "C3", "CA", "CB", "CC", "CD", "CE", "CF", "CM", "CP", "CR", "00", "C0",  // 0-14
    "O2", "O3", "OA", "OM", "OW", "OP", "OQ", "00", "O0",                                      // 15-23
    "N1", "N2", "N3", "NA", "NB", "NC", "ND", "N4", "N5", "NE", "NF", "NG", "NH", "NI", "NM",  // 24-38
    "NP", "N0", "H1", "H2", "H3", "H4", "H5", "00", "00", "H0",                                // 39-48
    "S1", "SA", "SM", "S0", "P0", "B2", "B3", "F0", "Cl", "Br", "I0", "Si", "Du", "Z0", "Lp",  // 49-63
    "00", "Li", "Na", "K0", "Rb", "Cs", "Ca", "Ba", "Mg", "M2", "M3", "M4", "M5", "M6", "00",  // 64-78
    "f2", "f3", "o2", "o3", "n2", "n3", "c1", "c2", "Zn", "m3", "m4", "m5", "m6",              // 79-91
    "00", "00", "00", "00", "00", "00", "00", "00", "SP", "S2", "Cm",                          // 92-102
};
static_assert(sizeof kTypeNames / sizeof kTypeNames[0] == kTypeLimit);

// The elements of the types, where they differ from what the reader gives
// (types the reader does not know but the vocabulary names).
unsigned TypeElement(int code) {
  if (code == 52) return 16;
  if (code == 78) return 25;
  if (code <= 0 || code >= kTypeLimit) return 0;
  return kTypeMeanings[code].element;
}

// Residue code characters by residue name.
struct ResidueLetter {
  const char* residue;
  char letter;
};
constexpr ResidueLetter kResidueLetters[] = {
    {"ALA", 'A'}, {"ARG", 'R'}, {"ASN", 'N'}, {"ASP", 'D'}, {"CYS", 'C'}, {"CYX", 'C'}, {"CYH", 'C'},
    {"GLN", 'Q'}, {"GLU", 'E'}, {"GLY", 'G'}, {"HIS", 'H'}, {"HID", 'H'}, {"HIE", 'H'}, {"HIP", 'H'},
    {"ILE", 'I'}, {"LEU", 'L'}, {"LYS", 'K'}, {"MET", 'M'}, {"PHE", 'F'}, {"PRO", 'P'}, {"SER", 'S'},
    {"THR", 'T'}, {"TRP", 'W'}, {"TYR", 'Y'}, {"VAL", 'V'}, {"ASX", 'B'}, {"GLX", 'Z'}, {"  A", 'a'},
    {"  C", 'b'}, {"  G", 'c'}, {"  T", 'p'}, {"  U", 'd'}, {"1MA", 'e'}, {"2MG", 'h'}, {"5MC", 'f'},
    {"5MU", 'l'}, {"7MG", 'j'}, {"H2U", 'm'}, {"M2G", 'i'}, {"OMC", 'g'}, {"OMG", 'k'}, {"PSU", 'n'},
    {"YG", 'o'},  {"ACE", '8'}, {"FOR", '9'}, {"HSE", 'J'}, {"HYP", 'O'}, {"HYL", 'U'}, {"ORN", '1'},
    {"PCA", '7'}, {"SAR", '2'}, {"TAU", '3'}, {"HOH", '0'},
};

char ResidueLetterOf(const ZQResidue& residue) {
  const unsigned code = ZQResidueNameCode(residue);
  if (code != 0)
    for (const ResidueLetter& r : kResidueLetters)
      if (ZQResidueNameCode(r.residue) == code) return r.letter;
  return 'X';
}

// Where the fields of an atom line end: the coordinates, the residue
// columns, the partial charge and its copy. A line must hold the
// coordinates whole; the fields after them may be left out, and a line that
// ends in blanks after the coordinates holds nothing in those blanks. A line
// whose text stops inside one of these fields was cut; past the copy only
// names follow, whose trailing blanks a line may have lost.
constexpr size_t kCoordinatesEnd = 88;
constexpr size_t kResidueColumnsEnd = 100;
constexpr size_t kChargeEnd = 109;
constexpr size_t kChargeCopyEnd = 118;

// A right-aligned count in a fixed field: blanks, then digits up to the
// field's end.
bool CountField(const char* line, size_t start, size_t width, int& value) {
  const size_t end = start + width;
  size_t i = start;
  while (i < end && line[i] == ' ') ++i;
  if (i == end) return false;
  long number = 0;
  for (; i < end; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    if (number < 100000000) number = number * 10 + (line[i] - '0');
  }
  value = static_cast<int>(number);
  return true;
}

// A number in a fixed field: blanks, then a finite number up to the field's
// end.
bool RealField(const char* line, size_t start, size_t width, float& value) {
  char field[16];
  std::memcpy(field, line + start, width);
  field[width] = '\0';
  const char* text = field + std::strspn(field, " ");
  char* end = nullptr;
  value = std::strtof(text, &end);
  return *text != '\0' && *end == '\0' && std::isfinite(value);
}

// A header line: the atom count right-aligned in positions 0-5 and, when
// the line goes on, a blank after it.
bool ParseHeader(const char* line, bool hadNul, int& count) {
  const size_t length = std::strlen(line);
  return !hadNul && length >= 6 && CountField(line, 0, 6, count) && (length == 6 || line[6] == ' ');
}

bool IsBlankLine(const char* line) { return line[std::strspn(line, " \t")] == '\0'; }

// What an atom line holds.
struct AtomFields {
  int type = 0;
  int neighbours[kConnections] = {};
  char orders[kConnections] = {};
  float xyz[3] = {};
  float charge = 0;
  bool hasCharge = false;
  // The first order character of a connection field that the format does
  // not define, when the fault is kBondOrder.
  char badOrder = 0;
};

enum class LineFault { kNone, kGarbled, kShort, kBondOrder, kSelfBond };

// Whether a connection field's order is one the format defines: blank or
// 1 to 3 (a blank order is a single bond), or 0 in a field of no neighbour.
bool DefinedOrder(char order, int neighbour) {
  return order == ' ' || (order >= '1' && order <= '3') || (order == '0' && neighbour == 0);
}

// Every field the line holds must read as written, and the line must not
// stop inside a field that is read.
LineFault ParseAtomLine(const char* line, bool hadNul, AtomFields& fields) {
  size_t length = std::strlen(line);
  if (hadNul) return LineFault::kGarbled;
  while (length > kCoordinatesEnd && line[length - 1] == ' ') --length;
  if (length >= 4 && !CountField(line, 0, 4, fields.type)) return LineFault::kGarbled;
  for (int k = 0; k < kConnections; ++k) {
    const size_t at = 4 + 8 * static_cast<size_t>(k);
    if (length < at + 8) break;
    const char order = line[at + 7];
    if (line[at] != ' ' || line[at + 6] != ' ' || !CountField(line, at + 1, 5, fields.neighbours[k]) ||
        !(order == ' ' || (order >= '0' && order <= '9')))
      return LineFault::kGarbled;
    fields.orders[k] = order;
    if (!DefinedOrder(order, fields.neighbours[k]) && fields.badOrder == 0) fields.badOrder = order;
  }
  for (size_t i = 0; i < 3; ++i) {
    const size_t at = 52 + 12 * i;
    if (length >= at + 12 && !RealField(line, at, 12, fields.xyz[i])) return LineFault::kGarbled;
  }
  fields.hasCharge = length >= kChargeEnd;
  float copy = 0;
  if ((fields.hasCharge && !RealField(line, kResidueColumnsEnd, 9, fields.charge)) ||
      (length >= kChargeCopyEnd && !RealField(line, kChargeEnd, 9, copy)))
    return LineFault::kGarbled;
  if (length < kCoordinatesEnd || (length > kCoordinatesEnd && length < kResidueColumnsEnd) ||
      (length > kResidueColumnsEnd && length < kChargeEnd) || (length > kChargeEnd && length < kChargeCopyEnd))
    return LineFault::kShort;
  return fields.badOrder != 0 ? LineFault::kBondOrder : LineFault::kNone;
}

// Skips lines up to the next one that is a header, which is left to be
// read next, or to the end of the data.
void SkipToHeader(ZQPlatform::zqistream& stream) {
  char line[kAtomLineLimit + 1];
  int count = 0;
  while (stream.ReadLine(line, kAtomLineLimit)) {
    if (ParseHeader(line, stream.LastLineHadNul(), count)) {
      stream.PushBackLine(line);
      return;
    }
  }
}

struct PendingBond {
  int first;
  int second;
  unsigned order;
};

// A coordinate in its 12 columns; values whose text would be wider are
// written as the largest value that fits.
void AppendCoordinate(std::string& line, double value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, " %11.6f", value);
  if (n < 0 || n > 12) {
    line += value > 0 ? " 9999.999999" : " -999.999999";
    return;
  }
  line += text;
}

// The atom name derived from the element symbol: a two-letter symbol as
// its letters in upper case, a one-letter symbol after a blank.
std::string ElementAtomName(unsigned z) {
  const char* symbol = ZQElementSymbolByNumber(z);
  if (!symbol || !*symbol) return " UNK";
  std::string name;
  if (symbol[1]) {
    name += symbol[0];
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[1])));
  } else {
    name += ' ';
    name += symbol[0];
  }
  return name;
}

std::string Cut4(const std::string& text) { return ZQSingleLineText(text.substr(0, 4).c_str()); }

// The entry for a hydrogen count that the caller has checked against the
// list's length.
unsigned Pick(std::initializer_list<unsigned> types, unsigned h) { return types.begin()[h]; }

unsigned CountBondsOfOrder(const ZQAtomBase* atom, unsigned order) {
  unsigned n = 0;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == order) ++n;
  return n;
}

unsigned NitrogenType(const ZQAtomBase* atom) {
  const unsigned h = atom->GetImplicitHCount();
  const int charge = atom->GetFormalCharge();
  if (CountBondsOfOrder(atom, 3) > 0) return 24;
  const unsigned doubles = CountBondsOfOrder(atom, 2);
  if (doubles == 2) return 26;
  if (doubles > 2) return 40;
  bool conjugated = doubles == 1 || atom->IsAromatic();
  for (AtomIter n(atom->IterNbrs()); !conjugated && !n.AtEnd(); ++n)
    conjugated = n->IsAromatic() || CountBondsOfOrder(n.Target(), 2) > 0;
  if (conjugated) {
    if (charge == -1) return 39;
    if (charge == 0 && h <= 2) return Pick({25, 29, 30}, h);
    if (charge == 1 && h <= 2) return Pick({31, 36, 37}, h);
    // An ammonium nitrogen on an aryl or vinyl group (anilinium) has no
    // lone pair to share: it takes the ammonium type, as on an alkyl group.
    if (charge == 1 && h == 3 && doubles == 0) return 35;
    return 40;
  }
  if (charge == 0 && h <= 3) return Pick({26, 27, 28, 29}, h);
  if (charge == 1 && h <= 3) return Pick({32, 33, 34, 35}, h);
  return 40;
}

// The atom as a warning names it: its element, with its hydrogens and
// charge when it has any.
std::string AtomText(const ZQAtomBase& atom) {
  const char* symbol = ZQElementSymbolByNumber(atom.GetAtomicNumber());
  std::string text = *symbol ? symbol : "of atomic number " + std::to_string(atom.GetAtomicNumber());
  const unsigned h = atom.GetImplicitHCount();
  const int charge = atom.GetFormalCharge();
  if (h != 0) ZQAppendFormat(text, " with %u hydrogen%s", h, h == 1 ? "" : "s");
  if (charge != 0) ZQAppendFormat(text, "%s charge %+d", h != 0 ? " and" : " with", charge);
  return text;
}

// Whether the record can carry the molecule: at most 99999 atoms (the
// width of the count and the connection fields), at most six bonds per
// atom, on every atom an integer type that reads back as the atom's
// element, hydrogens and charge, and bonds of order 1 to 3 only. A
// molecule that cannot be carried is reported and not written.
bool CanCarry(const ZQMolBase& mol) {
  const std::string title = ZQSystem::ZQMessageText(mol.GetTitle());
  if (mol.AtomCount() > 99999) {
    ZQGlobalErrorHandler.Warning("Molecule \"%s\" has %u atoms, more than %s format holds, and is not written.",
                                 title.c_str(), mol.AtomCount(), ZQFormatName(ZQFormatMacroModel).c_str());
    return false;
  }
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const int type = a->GetIntType();
    const bool carried = type > 0 && type < kTypeLimit && kTypeMeanings[type].element != 0 &&
                         kTypeMeanings[type].element == a->GetAtomicNumber() &&
                         kTypeMeanings[type].hydrogens == a->GetImplicitHCount() &&
                         kTypeMeanings[type].charge == a->GetFormalCharge();
    if (!carried) {
      ZQGlobalErrorHandler.Warning("Molecule \"%s\" has an atom (%s) that no %s atom type carries and is not written.",
                                   title.c_str(), AtomText(*a).c_str(), ZQFormatName(ZQFormatMacroModel).c_str());
      return false;
    }
    if (a->GetDegree() > kConnections) {
      ZQGlobalErrorHandler.Warning(
          "Molecule \"%s\" has an atom (%s) with %u bonds, more than %s format holds, and is not written.",
          title.c_str(), AtomText(*a).c_str(), a->GetDegree(), ZQFormatName(ZQFormatMacroModel).c_str());
      return false;
    }
  }
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const unsigned order = b->GetOrder();
    if (order >= 1 && order <= 3) continue;
    ZQGlobalErrorHandler.Warning(
        "Molecule \"%s\" has a bond of order %u, which %s format does not hold, and is not "
        "written.",
        title.c_str(), order, ZQFormatName(ZQFormatMacroModel).c_str());
    return false;
  }
  return true;
}

}  // namespace

// Any type and any bond order the line can hold: the line is taken with
// the record and refused with it.
bool ZQIsMacroModelAtomLine(const char* line, bool hadNul) {
  AtomFields fields;
  const LineFault fault = ParseAtomLine(line, hadNul, fields);
  return fault == LineFault::kNone || fault == LineFault::kBondOrder;
}

bool ZQReadMacroModelMol(zqmolistream& in, ZQMolBase& mol) {
  mol.SetDimension(3);
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  char line[kHeaderLimit + 1];
  // Blank lines between records and at the end of the data start none.
  do {
    const int64_t start = stream->Tell();
    if (!stream->ReadLine(line, kHeaderLimit)) return false;
    ZQStripByteOrderMark(line, start);
  } while (IsBlankLine(line));
  in.NoteRecordText();
  int count = 0;
  if (!ParseHeader(line, stream->LastLineHadNul(), count)) {
    // Lines that are no header make one unreadable record, up to the next
    // header.
    SkipToHeader(*stream);
    return false;
  }
  if (std::strlen(line) > 8) {
    const char* title = ZQTrimBlanks(line + 8);
    if (*title) mol.SetTitle(title);
  }
  std::vector<ZQAtomBase*> atoms;
  if (!ZQReadMacroModelAtoms(in, mol, atoms, count)) return false;
  // Atoms all at one point were written from a molecule without
  // coordinates: there is no geometry to take anything from.
  if (ZQHasNullGeometry(mol)) mol.SetDimension(0);
  return true;
}

bool ZQReadMacroModelAtoms(zqmolistream& in, ZQMolBase& mol, std::vector<ZQAtomBase*>& atoms, int count) {
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  if (count < 0) return true;
  std::vector<PendingBond> pending;
  char line[kAtomLineLimit + 1];
  const size_t first = atoms.size();
  // The first line that cannot be read, and why; the record's remaining
  // lines are still taken, so that the next record starts where it should.
  int faultLine = 0;
  LineFault fault = LineFault::kNone;
  int unknownType = -1;
  char badOrder = 0;
  bool cutShort = false;
  int number = 0;
  for (; count == 0 || number < count; ++number) {
    if (!stream->ReadLine(line, kAtomLineLimit)) {
      cutShort = count != 0;
      break;
    }
    in.NoteRecordText();
    const bool hadNul = stream->LastLineHadNul();
    int nextCount = 0;
    if (ParseHeader(line, hadNul, nextCount)) {
      // The next record's header: it ends a record of count 0, and one
      // whose count was not met is cut short.
      stream->PushBackLine(line);
      cutShort = count != 0;
      break;
    }
    if (count == 0 && std::strlen(line) <= 3) break;
    if (faultLine != 0) continue;
    AtomFields fields;
    LineFault lineFault = ParseAtomLine(line, hadNul, fields);
    for (int k = 0; k < kConnections && lineFault == LineFault::kNone; ++k)
      if (fields.orders[k] != 0 && fields.orders[k] != '0' && fields.neighbours[k] == number + 1)
        lineFault = LineFault::kSelfBond;
    const bool known = fields.type < kTypeLimit && kTypeMeanings[fields.type].element != 0;
    if (lineFault != LineFault::kNone || !known) {
      faultLine = number + 1;
      fault = lineFault;
      badOrder = fields.badOrder;
      if (lineFault == LineFault::kNone) unknownType = fields.type;
      continue;
    }
    const TypeMeaning& meaning = kTypeMeanings[fields.type];
    ZQAtomBase* atom = mol.NewAtom(meaning.element);
    if (meaning.hydrogens != 0) atom->SetImplicitHCount(meaning.hydrogens);
    if (meaning.charge != 0) atom->SetFormalCharge(meaning.charge);
    atom->SetIntType(fields.type);
    atoms.push_back(atom);
    for (int k = 0; k < kConnections; ++k) {
      const char order = fields.orders[k];
      // A blank order is a single bond.
      if (order != 0 && order != '0' && fields.neighbours[k] > number + 1)
        pending.push_back({number + 1, fields.neighbours[k], order == ' ' ? 1u : static_cast<unsigned>(order - '0')});
    }
    const double xyz[3] = {fields.xyz[0], fields.xyz[1], fields.xyz[2]};
    mol.SetCoords(atom, xyz);
    if (fields.hasCharge) atom->SetPartialCharge(fields.charge);
    if (std::strlen(line) >= 128) atom->SetName(std::string(line + 124, 4));
  }
  // The line after the atoms starts the next record (or is blank, or the
  // data end there). Atom lines there belong to this record, whose header
  // gives too few, as a doubled atom line leaves it: they are taken with it,
  // up to the next line that is not one.
  std::string extra;
  if (count > 0 && number == count) {
    while (stream->ReadLine(line, kAtomLineLimit)) {
      if (IsBlankLine(line)) continue;
      if (!ZQIsMacroModelAtomLine(line, stream->LastLineHadNul())) {
        stream->PushBackLine(line);
        break;
      }
      if (extra.empty()) extra = ZQSystem::ZQMessageText(line);
    }
  }
  const std::string title = ZQSystem::ZQMessageText(mol.GetTitle());
  const std::string formatName = ZQFormatName(ZQFormatMacroModel);
  const char* format = formatName.c_str();
  if (faultLine != 0) {
    if (fault == LineFault::kGarbled)
      ZQGlobalErrorHandler.Warning("Atom line %d of %s molecule \"%s\" does not parse.", faultLine, format,
                                   title.c_str());
    else if (fault == LineFault::kShort)
      ZQGlobalErrorHandler.Warning("Atom line %d of %s molecule \"%s\" is cut short.", faultLine, format,
                                   title.c_str());
    else if (fault == LineFault::kBondOrder)
      ZQGlobalErrorHandler.Warning(
          "Atom line %d of %s molecule \"%s\" has a bond of order %c, which the format does not "
          "define.",
          faultLine, format, title.c_str(), badOrder);
    else if (fault == LineFault::kSelfBond)
      ZQGlobalErrorHandler.Warning("Atom line %d of %s molecule \"%s\" has a bond to itself.",
                                   faultLine, format, title.c_str());
    else
      ZQGlobalErrorHandler.Warning("Atom line %d of %s molecule \"%s\" has the unknown atom type %d.", faultLine,
                                   format, title.c_str(), unknownType);
    return false;
  }
  if (cutShort) {
    ZQGlobalErrorHandler.Warning("%s molecule \"%s\" is cut short: %d of its %d atom lines were read.", format,
                                 title.c_str(), number, count);
    return false;
  }
  if (!extra.empty()) {
    ZQGlobalErrorHandler.Warning(
        "%s molecule \"%s\" has more atom lines than its header gives (%d): \"%s\".", format,
        title.c_str(), count, extra.c_str());
    return false;
  }
  const int read = static_cast<int>(atoms.size() - first);
  for (const PendingBond& p : pending) {
    if (p.second <= read) continue;
    ZQGlobalErrorHandler.Warning("Atom line %d of %s molecule \"%s\" has a bond to atom %d, which it does not hold.",
                                 p.first, format, title.c_str(), p.second);
    return false;
  }
  for (const PendingBond& p : pending) {
    ZQAtomBase* a = atoms[first + static_cast<size_t>(p.first) - 1];
    ZQAtomBase* b = atoms[first + static_cast<size_t>(p.second) - 1];
    // A pair named twice keeps its first bond.
    if (a->FindBond(b)) continue;
    ZQBondBase* bond = mol.NewBond(a, b, p.order);
    bond->SetIntType(static_cast<int>(p.order));
  }
  return true;
}

bool ZQWriteMacroModelMol(zqmolostream& out, const ZQMolBase& mol) {
  if (!CanCarry(mol)) return false;
  ZQWarnStereoLostWithoutCoordinates(mol, out.GetFormat());
  ZQWarnOpenDoubleBondsTakeCoordinates(mol, out.GetFormat());
  std::string text;
  ZQAppendFormat(text, " %5d  %.*s\n", static_cast<int>(mol.AtomCount()),
                 static_cast<int>(ZQTitleLineLimit(ZQFormatMacroModel)), ZQSingleLineText(mol.GetTitle()).c_str());
  std::vector<int> numbers(mol.AtomIdxLimit(), 0);
  int next = 1;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) numbers[a->GetIdx()] = next++;
  double xyz[3];
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    std::string line;
    ZQAppendFormat(line, " %3d", a->GetIntType());
    int written = 0;
    for (BondIter b(a->IterBonds()); !b.AtEnd() && written < kConnections; ++b, ++written) {
      const ZQAtomBase* other = b->OtherEnd(a.Target());
      const unsigned order = b->GetOrder();
      ZQAppendFormat(line, " %5d %c", other ? numbers[other->GetIdx()] : 0,
                     static_cast<char>('0' + order));
    }
    for (; written < kConnections; ++written) line += "     0 0";
    mol.GetCoords(&*a, xyz);
    for (double v : xyz) AppendCoordinate(line, v);
    int residueNumber = 1;
    char letter = 'X', chain = 'A';
    std::string residueName = "MOL";
    std::string atomName;
    if (a->HasData(ZQTagResidue)) {
      const ZQResidue& residue = ZQResidueOfAtom(*a);
      residueNumber = residue.residueNumber;
      letter = ResidueLetterOf(residue);
      chain = residue.chain == '\0' || residue.chain == '\n' || residue.chain == '\r' ? ' ' : residue.chain;
      residueName = Cut4(residue.name);
      if (*a->GetName()) atomName = Cut4(a->GetName());
    }
    if (atomName.empty()) atomName = ElementAtomName(a->GetAtomicNumber());
    const size_t chargeAt = line.size() + 12;
    ZQAppendFormat(line, " %5d%c%c   0%9.5f          %-4s %-4s", residueNumber, letter, chain,
                   a->GetPartialCharge(), residueName.c_str(), atomName.c_str());
    // The charge is written a second time over the nine columns after it.
    if (line.size() >= chargeAt + 18) line.replace(chargeAt + 9, 9, line, chargeAt, 9);
    text += line;
    text += '\n';
  }
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) {
    *stream << text;
    out.Flush();
  }
  return true;
}

unsigned ZQMacroModelType(const ZQAtomBase* atom) {
  const unsigned h = atom->GetImplicitHCount();
  const unsigned connectivity = atom->GetConnectivity();
  const int charge = atom->GetFormalCharge();
  switch (atom->GetAtomicNumber()) {
    case 1: {
      AtomIter n(atom->IterNbrs());
      if (n.AtEnd()) return 48;
      if (n->GetFormalCharge() > 0) return 44;
      if (n->GetFormalCharge() < 0) return 45;
      if (n->GetAtomicNumber() == 7) return 43;
      if (n->GetAtomicNumber() == 8) return 42;
      return 41;
    }
    case 5:
      return connectivity == 4 ? 55 : 54;
    case 6:
      if (charge > 0) return 11;
      if (charge < 0) return 10;
      if (connectivity > 3 && h <= 3) return 3 + h;
      if (connectivity == 3 && h <= 2) return Pick({2, 7, 8}, h);
      if (connectivity == 2 && h == 0) return 1;
      if (connectivity == 2 && h == 1) return 9;
      return 14;
    case 7:
      return NitrogenType(atom);
    case 8:
      if (charge == -1) return 18;
      if (charge == 1) return connectivity == 2 ? 20 : connectivity == 3 ? 21 : 23;
      if (charge != 0) return 23;
      if (connectivity == 1) return 15;
      if (connectivity == 2 && h <= 2) return Pick({16, 17, 19}, h);
      return 23;
    case 9: return 56;
    case 14: return 60;
    case 15: return 53;
    case 16:
      if (charge == -1) return 51;
      if (charge == 1) return 100;
      if (charge != 0) return 52;
      if (h == 0) return connectivity == 1 ? 101 : 49;
      return h == 1 ? 50 : 52;
    case 17:
      return charge == -1 ? 102 : charge == 0 ? 57 : 0;
    case 35: return 58;
    case 53: return 59;
    default:
      // Metal ions: the type of the element with exactly this charge.
      if (h == 0 && charge != 0)
        for (int type = 65; type <= 91; ++type)
          if (kTypeMeanings[type].element == atom->GetAtomicNumber() && kTypeMeanings[type].charge == charge)
            return static_cast<unsigned>(type);
      return 0;
  }
}

bool ZQSetMacroModelIntTypes(ZQMolBase& mol) {
  bool all = true;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned type = ZQMacroModelType(a.Target());
    a->SetIntType(static_cast<int>(type));
    all = all && type != 0;
  }
  return all;
}

bool ZQSetMacroModelTypeNames(ZQMolBase& mol) {
  bool all = true;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned type = ZQMacroModelType(a.Target());
    a->SetStringType(ZQMacroModelTypeName(static_cast<int>(type)));
    all = all && type != 0;
  }
  return all;
}

bool ZQSetMacroModelTypeNamesFromIntTypes(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) a->SetStringType(ZQMacroModelTypeName(a->GetIntType()));
  return true;
}

const char* ZQMacroModelTypeName(int code) { return code > 0 && code < kTypeLimit ? kTypeNames[code] : "00"; }

unsigned ZQMacroModelTypeElement(int code) { return TypeElement(code); }

}  // namespace ROVeza
