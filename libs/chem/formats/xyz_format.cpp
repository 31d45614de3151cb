#include "chem/formats/xyz_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/format_text.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/element_table.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "system/message_text.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

constexpr uint32_t kLineLimit = 80;

const char* FormulaSymbol(unsigned z) {
  const char* symbol = ZQElementSymbolByNumber(z);
  return *symbol ? symbol : "X";
}

// The atomic numbers 0..111 by symbol in byte order, "X" for 0; the Hill
// order puts carbon and hydrogen first.
struct ElementOrders {
  std::array<unsigned, ZQFormulaElementCount> alphabetical;
  std::array<unsigned, ZQFormulaElementCount> hill;

  ElementOrders() {
    for (unsigned z = 0; z < ZQFormulaElementCount; ++z) alphabetical[z] = z;
    std::sort(alphabetical.begin(), alphabetical.end(),
              [](unsigned a, unsigned b) { return std::strcmp(FormulaSymbol(a), FormulaSymbol(b)) < 0; });
    size_t n = 0;
    hill[n++] = 6;
    hill[n++] = 1;
    for (unsigned z : alphabetical)
      if (z != 6 && z != 1) hill[n++] = z;
  }
};

const ElementOrders& Orders() {
  static const ElementOrders orders;
  return orders;
}

}  // namespace

char* ZQTrimTitleBlanks(char* text) {
  while (*text == ' ') ++text;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return text;
}

namespace {

// The fields of an atom line.
struct AtomLine {
  unsigned z = 0;
  unsigned mass = 0;  // 2 for "D", 3 for "T"; 0 otherwise
  float v[7] = {0, 0, 0, 0, 0, 0, 0};
  int fields = 0;
};

constexpr char kFieldSeparators[] = " \t\r\n\v\f";

// How a field after the element reads as a number.
enum class NumberField { kNumber, kNoNumber, kDamaged };

// A field read whole: a decimal number (sign, digits with or without a
// point, an exponent) that a float holds. A field that the C library reads
// no number from at all is no number (the numbers of the line end before
// it); one that it reads only a part of, or reads as something else (a
// hexadecimal number, an infinity, "nan"), or whose value overflows, is a
// damaged number.
NumberField ReadNumberField(const char* field, size_t length, float& value) {
  char text[kLineLimit + 1];
  if (length > kLineLimit) return NumberField::kDamaged;
  std::memcpy(text, field, length);
  text[length] = '\0';
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text) return NumberField::kNoNumber;
  if (static_cast<size_t>(end - text) != length || std::strspn(text, "0123456789+-.eE") != length ||
      !std::isfinite(v) || std::fabs(v) > FLT_MAX)
    return NumberField::kDamaged;
  value = static_cast<float>(v);
  return NumberField::kNumber;
}

// Whether the line is an atom line: an element (symbol or atomic number)
// and three coordinates, then up to four optional numbers, every number read
// whole. The numbers end at the first field that holds none; the rest of the
// line is not read.
bool ParseAtomLine(const char* line, AtomLine& atom) {
  const char* p = line + std::strspn(line, kFieldSeparators);
  size_t length = std::strcspn(p, kFieldSeparators);
  // The reader's lines are at most 80 bytes; a longer field is no element.
  if (length == 0 || length > kLineLimit) return false;
  char element[kLineLimit + 1];
  std::memcpy(element, p, length);
  element[length] = '\0';
  atom.fields = 1;
  for (float& v : atom.v) {
    p += length;
    p += std::strspn(p, kFieldSeparators);
    length = std::strcspn(p, kFieldSeparators);
    if (length == 0) break;
    const NumberField read = ReadNumberField(p, length, v);
    if (read == NumberField::kDamaged) return false;
    if (read == NumberField::kNoNumber) break;
    ++atom.fields;
  }
  unsigned z = ZQAtomicNumberFromSymbol(element);
  if (z == 0 && std::isdigit(static_cast<unsigned char>(element[0]))) {
    char* digitsEnd = element;
    const unsigned long number = std::strtoul(element, &digitsEnd, 10);
    if (*digitsEnd == '\0' && number <= 255) z = static_cast<unsigned>(number);
  }
  atom.z = z;
  // The symbols "D" and "T" are hydrogen of mass 2 and 3.
  if (z == 1 && element[1] == '\0') {
    const char symbol = static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
    atom.mass = symbol == 'D' ? 2 : symbol == 'T' ? 3 : 0;
  }
  return atom.fields >= 4 && z != 0 && *ZQElementSymbolByNumber(z) != '\0';
}

}  // namespace

bool ZQIsXYZBlankLine(const char* line) { return line[std::strspn(line, " \t")] == '\0'; }

bool ZQIsXYZCountLine(const char* line, unsigned long* count) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(line, &end, 10);
  if (count) *count = value;
  return end != line && line[std::strspn(line, " \t")] != '-' && end[std::strspn(end, " \t\r")] == '\0';
}

bool ZQIsXYZAtomLine(const char* line) {
  AtomLine atom;
  return ParseAtomLine(line, atom);
}

bool ZQReadXYZMol(zqmolistream& in, ZQMolBase& mol) {
  mol.SetDimension(3);
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  char line[kLineLimit + 1];
  // Blank lines between records and at the end of the data start none.
  do {
    const int64_t start = stream->Tell();
    if (!stream->ReadLine(line, kLineLimit)) return false;
    ZQStripByteOrderMark(line, start);
  } while (ZQIsXYZBlankLine(line));
  in.NoteRecordText();
  // The count line holds the number of atoms and nothing else.
  unsigned long count = 0;
  if (!ZQIsXYZCountLine(line, &count)) return false;
  if (!stream->ReadLine(line, kLineLimit)) return false;
  const char* title = ZQTrimTitleBlanks(line);
  if (*title) mol.SetTitle(title);
  // A line that is no atom leaves the record unread, its remaining lines
  // still taken so that the next record starts where it should. A count
  // line among the atoms starts the next record: this one has fewer atom
  // lines than its count gives.
  unsigned badLine = 0;
  unsigned long read = 0;
  for (; read < count; ++read) {
    if (!stream->ReadLine(line, kLineLimit)) break;
    if (ZQIsXYZCountLine(line)) {
      stream->PushBackLine(line);
      break;
    }
    AtomLine atom;
    if (!ParseAtomLine(line, atom)) {
      if (badLine == 0) badLine = static_cast<unsigned>(read) + 1;
      continue;
    }
    if (badLine != 0) continue;
    ZQAtomBase* a = mol.NewAtom(atom.z);
    const float xyz[3] = {atom.v[0], atom.v[1], atom.v[2]};
    mol.SetCoords(a, xyz);
    if (atom.mass != 0) a->SetMass(atom.mass);
    if (atom.fields == 5 || atom.fields == 8) a->SetPartialCharge(atom.v[3]);
  }
  // The line after the atoms starts the next record (or is blank, or the
  // data end there). Atom lines there belong to this record, whose count
  // line gives too few: they are taken with it, up to the next record.
  std::string extra;
  if (read == count) {
    while (stream->ReadLine(line, kLineLimit)) {
      if (ZQIsXYZBlankLine(line)) continue;
      if (!ZQIsXYZAtomLine(line)) {
        stream->PushBackLine(line);
        break;
      }
      if (extra.empty()) extra = ZQSystem::ZQMessageText(line);
    }
  }
  if (badLine == 0 && read == count && extra.empty()) return true;
  const std::string label = ZQSystem::ZQMessageText(mol.GetTitle());
  if (badLine != 0) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Atom line %u of XYZ molecule \"%s\" is not an element and three coordinates.", badLine, label.c_str());
    return false;
  }
  if (read < count) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "XYZ molecule \"%s\" ends after %lu of the %lu atom lines its count line gives.", label.c_str(), read,
        count);
    return false;
  }
  ZQSystem::ZQGlobalErrorHandler.Warning(
      "XYZ molecule \"%s\" has more atom lines than its count line gives (%lu): \"%s\".", label.c_str(), count,
      extra.c_str());
  return false;
}

bool ZQCanWriteCoordinatesOnly(const ZQMolBase& mol, unsigned format) {
  if (!ZQHasNullGeometry(mol)) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning("Molecule \"%s\" has no coordinates and is not written in %s format.",
                                         ZQSystem::ZQMessageText(mol.GetTitle()).c_str(),
                                         ZQFormatName(format).c_str());
  return false;
}

bool ZQWriteXYZMol(zqmolostream& out, const ZQMolBase& mol, bool charges, bool symbols) {
  if (!ZQCanWriteCoordinatesOnly(mol, ZQFormatXYZ)) return false;
  ZQWarnOpenDoubleBondsTakeCoordinates(mol, ZQFormatXYZ);
  bool anyCharge = false;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd() && !anyCharge; ++a) anyCharge = a->GetPartialCharge() != 0.0;
  charges = charges && anyCharge;
  std::string text;
  ZQAppendFormat(text, "%d\n", static_cast<int>(mol.AtomCount()));
  text += ZQSingleLineText(mol.GetTitle());
  text += '\n';
  char number[16];
  double xyz[3];
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned z = a->GetAtomicNumber();
    std::snprintf(number, sizeof number, "%d", static_cast<int>(z));
    const char* element = number;
    if (symbols) {
      const char* symbol = ZQElementSymbolByNumber(z);
      element = *symbol ? symbol : z != 0 ? number : "X";
      // Deuterium and tritium by the symbols the reader takes for them.
      if (z == 1 && a->GetMass() == 2) element = "D";
      if (z == 1 && a->GetMass() == 3) element = "T";
    }
    mol.GetCoords(&*a, xyz);
    if (charges)
      ZQAppendFormat(text, "%-3s %10.5f %10.5f %10.5f %6.3f\n", element, xyz[0], xyz[1], xyz[2],
                     a->GetPartialCharge());
    else
      ZQAppendFormat(text, "%-3s %10.5f %10.5f %10.5f\n", element, xyz[0], xyz[1], xyz[2]);
  }
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) {
    *stream << text;
    out.Flush();
  }
  return true;
}

int ZQCountElements(unsigned (&counts)[ZQFormulaElementCount], const ZQMolBase& mol) {
  std::fill(std::begin(counts), std::end(counts), 0u);
  int charge = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned z = a->GetAtomicNumber();
    ++counts[z < ZQFormulaElementCount ? z : 0];
    counts[1] += a->GetImplicitHCount();
    charge += a->GetFormalCharge();
  }
  return charge;
}

void ZQFormatFormula(std::string& out, const unsigned (&counts)[ZQFormulaElementCount], int charge) {
  out.clear();
  const auto& order = counts[6] != 0 ? Orders().hill : Orders().alphabetical;
  for (unsigned z : order) {
    if (counts[z] == 0) continue;
    out += FormulaSymbol(z);
    if (counts[z] > 1) ZQAppendFormat(out, "%u", counts[z]);
  }
  if (charge == 1)
    out += '+';
  else if (charge >= 2)
    ZQAppendFormat(out, "+%d", charge);
  else if (charge == -1)
    out += '-';
  else if (charge <= -2)
    ZQAppendFormat(out, "-%u", 0u - static_cast<unsigned>(charge));
}

std::string& ZQMolecularFormulaText(std::string& out, const ZQMolBase& mol) {
  unsigned counts[ZQFormulaElementCount];
  const int charge = ZQCountElements(counts, mol);
  ZQFormatFormula(out, counts, charge);
  return out;
}

double ZQMolecularWeight(const ZQMolBase& mol, bool isotopes) {
  const double hydrogen = ZQAverageMassByElement(1);
  double weight = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const int z = static_cast<int>(a->GetAtomicNumber());
    const int mass = static_cast<int>(a->GetMass());
    if (isotopes && z != 0 && mass != 0 && ZQIsotopeExists(z, mass))
      weight += ZQIsotopeMassLookup(z, mass);
    else
      weight += ZQAverageMassByElement(static_cast<unsigned>(z));
    weight += hydrogen * a->GetImplicitHCount();
  }
  return weight;
}

}  // namespace ROVeza
