#include "chem/formats/pdb_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/format_text.h"
#include "chem/formats/mdl_valence.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/pdb_data.h"
#include "chem/formats/pdb_elements.h"
#include "chem/formats/xyz_format.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/residue.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/charges.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/residue_seam.h"
#include "system/error_handler.h"
#include "system/message_text.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr uint32_t kLineLimit = 80;

// ---------------------------------------------------------------------------
// Reading

// One line; columns are 1-based, and a column past the end reads as a blank.
struct Line {
  std::string text;
  std::string scratch;

  size_t Length() const { return text.size(); }
  char At(size_t column) const {
    return column >= 1 && column <= text.size() ? text[column - 1] : ' ';
  }
  bool Has(size_t column) const { return text.size() >= column; }
  bool Is(size_t column, const char* what) const {
    for (size_t i = 0; what[i]; ++i)
      if (At(column + i) != what[i]) return false;
    return true;
  }
  bool Blank(size_t first, size_t last) const {
    for (size_t c = first; c <= last; ++c)
      if (At(c) != ' ') return false;
    return true;
  }
  // The characters of columns first..last that the line has.
  std::string Columns(size_t first, size_t last) const {
    if (first > text.size()) return std::string();
    return text.substr(first - 1, std::min(last, text.size()) - first + 1);
  }

  // The leading integer of a field (blanks, a sign, digits), 0 when there
  // is none.
  int Int(size_t first, size_t last) const {
    size_t c = first;
    while (c <= last && At(c) == ' ') ++c;
    bool negative = false;
    if (c <= last && (At(c) == '-' || At(c) == '+')) negative = At(c++) == '-';
    int64_t value = 0;
    for (; c <= last && At(c) >= '0' && At(c) <= '9'; ++c) value = value * 10 + (At(c) - '0');
    return static_cast<int>(negative ? -value : value);
  }

  // The leading real number of a field, 0 when there is none. Plain
  // decimals are converted here (to the same nearest value strtod gives);
  // exponents and long digit strings go through strtod.
  double Real(size_t first, size_t last) const {
    last = std::min(last, text.size());
    if (first > last) return 0.0;
    const char* p = text.data() + first - 1;
    const char* end = text.data() + last;
    while (p < end && *p == ' ') ++p;
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits)
      mantissa = mantissa * 10 + unsigned(*p - '0');
    if (p < end && *p == '.')
      for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    if (digits == 0) return 0.0;
    if ((p < end && (*p == 'e' || *p == 'E')) || digits > 15) {
      char field[kLineLimit + 1];
      const size_t n = static_cast<size_t>(end - start);
      std::memcpy(field, start, n);
      field[n] = 0;
      return std::strtod(field, nullptr);
    }
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(mantissa) / kPowers[fraction];
    return negative ? -value : value;
  }

  // Whether a field holds one decimal number (a sign, digits with or
  // without a decimal point, an exponent) with blanks around it and
  // nothing else; a field that runs past the end of the line is blank
  // there.
  bool IsNumber(size_t first, size_t last) const {
    size_t c = first;
    const auto digits = [&] {
      const size_t start = c;
      while (c <= last && At(c) >= '0' && At(c) <= '9') ++c;
      return c - start;
    };
    while (c <= last && At(c) == ' ') ++c;
    if (c <= last && (At(c) == '-' || At(c) == '+')) ++c;
    size_t mantissa = digits();
    if (c <= last && At(c) == '.') {
      ++c;
      mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (c <= last && (At(c) == 'e' || At(c) == 'E')) {
      ++c;
      if (c <= last && (At(c) == '-' || At(c) == '+')) ++c;
      if (digits() == 0) return false;
    }
    return Blank(c, last);
  }

  // Whether a serial number field is blank or holds an integer as the
  // format writes it: blanks, a minus sign where it is negative, digits up
  // to the field's last column.
  bool IsSerial(size_t first, size_t last) const {
    size_t c = first;
    while (c <= last && At(c) == ' ') ++c;
    if (c > last) return true;
    if (At(c) == '-') ++c;
    if (c > last) return false;
    for (; c <= last; ++c)
      if (At(c) < '0' || At(c) > '9') return false;
    return true;
  }

  // Tabs from the first one on become blanks up to the next multiple of 8
  // (0-based columns); the line is then cut to 80 characters.
  void ExpandTabs() {
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return;
    scratch.assign(text, 0, tab);
    for (size_t i = tab; i < text.size() && scratch.size() < kLineLimit; ++i) {
      if (text[i] == '\t') {
        do scratch += ' ';
        while (scratch.size() % 8 != 0);
      } else {
        scratch += text[i];
      }
    }
    if (scratch.size() > kLineLimit) scratch.resize(kLineLimit);
    text.swap(scratch);
  }
};

enum class Record {
  kOther,
  kAtom,
  kHetatm,
  kAnisou,
  kConect,
  kCompnd,
  kEnd,
  kEndmdl,
  kModel,
  kTer
};

Record Recognise(const Line& line) {
  const std::string& t = line.text;
  if (t.compare(0, 4, "ATOM") == 0) return Record::kAtom;
  if (t.compare(0, 4, "HETA") == 0) return Record::kHetatm;
  if (t.compare(0, 4, "ANIS") == 0)
    return t.compare(4, 2, "OU") == 0 ? Record::kAnisou : Record::kOther;
  if (t.compare(0, 4, "CONE") == 0) return Record::kConect;
  if (t.compare(0, 6, "COMPND") == 0) return Record::kCompnd;
  if (t.compare(0, 4, "MODE") == 0) return Record::kModel;
  if (t.compare(0, 3, "END") == 0) {
    if (t.size() == 3 || t[3] == ' ') return Record::kEnd;
    if (t[3] == 'M') return Record::kEndmdl;
    return Record::kOther;
  }
  if (t.compare(0, 3, "TER") == 0 && (t.size() == 3 || t[3] == ' ')) return Record::kTer;
  return Record::kOther;
}

// Whether a line belongs to a record's own text. The lines that close a
// record or follow its atoms (TER, END, ENDMDL, CONECT, MASTER) and blank
// lines are not: after the last molecule of a file they start none.
bool IsRecordText(Record kind, const Line& line) {
  switch (kind) {
    case Record::kTer:
    case Record::kEnd:
    case Record::kEndmdl:
    case Record::kConect:
      return false;
    default:
      break;
  }
  if (line.text.compare(0, 6, "MASTER") == 0) return false;
  return line.text.find_first_not_of(" \t") != std::string::npos;
}

// Whether a line that the data end inside could be the start of a CONECT
// record cut before enough of it came to recognise it. A CONECT line
// itself is recognised as one; any other line is the next record's text.
bool CouldStartConect(const Line& line) {
  const std::string& t = line.text;
  return !t.empty() && t.size() < 4 && std::string_view("CONE").substr(0, t.size()) == t;
}

constexpr const char* kHeaderRecords[] = {
    "AUTHOR", "CAVEAT", "COMPND", "CRYST1", "DBREF ", "EXPDTA", "FORMUL", "HEADER", "HELIX ",
    "HET   ", "HETNAM", "HETSYM", "JRNL  ", "KEYWDS", "MODRES", "MTRIX1", "MTRIX2", "MTRIX3",
    "OBSLTE", "ORIGX1", "ORIGX2", "ORIGX3", "REMARK", "REVDAT", "SCALE1", "SCALE2", "SCALE3",
    "SEQRES", "SEQADV", "SHEET ", "SITE  ", "SOURCE", "SPRSDE", "SSBOND", "TITLE ", "TURN  ",
};

// The first damaged line of a record, for which the record is refused.
struct LineFault {
  enum Kind {
    kNone,
    kCoordinate,
    kCoordinateRange,
    kCoordinateCut,
    kElement,
    kSerial,
    kDoubledAtom,
    kConectColumns,
    kBondOrders,
    kCharge
  } kind = kNone;
  std::string line;
  // The unknown element symbol, the serial number or the charge columns as
  // the line gives them; for two bond orders, the two orders.
  std::string value;

  void Note(Kind k, const std::string& text, std::string what = std::string()) {
    if (kind != kNone) return;
    kind = k;
    line = text;
    value = std::move(what);
  }
};

// The lines that a record read after its atom lines but that belong to the
// next record (the lines before an atom line that starts the serial numbers
// again), handed to the next read of the input.
struct CarriedLines : zqmolistream::ReaderState {
  std::vector<std::string> lines;
};

struct AnisouEntry {
  ZQResidue residue;
  char name[5];
  int values[6];
};

// What the reader keeps on the stream between the models of a file whose
// CONECT records follow its last model: the lines of that block, and the
// offset before which the models it covers end (the block's own offset, or
// where the search for it stopped). With input that can be read only once,
// the number of models read without the block. The serial numbers of the
// models it covers: a model of a file whose models number their atoms on
// leaves the lines of the others' serials to them.
struct TrailingBlock : zqmolistream::ReaderState {
  std::vector<std::string> lines;
  std::vector<bool> serials;
  size_t serialCount = 0;
  // The lines whose own serial (columns 7-11) is one of the models', as
  // (serial, line) in order, and the others, which every model reads.
  std::vector<std::pair<int, uint32_t>> byOwner;
  std::vector<uint32_t> unowned;
  int64_t coversBefore = INT64_MAX;
  unsigned modelsWithout = 0;
  bool readOnce = false;
  // The data end inside a later model; the data end with the block (no END
  // after it), and whether its last line is whole.
  bool cutAhead = false;
  bool blockAtEnd = false;
  bool lastLineWhole = true;
  // The data end inside a line after the block.
  bool cutAfter = false;
};

// The state of one read: serial numbers to atoms and to ANISOU entries.
class PDBReader {
 public:
  PDBReader(ZQMolBase& mol, unsigned flags) : m_mol(mol), m_flags(flags) {}

  bool OrdersGiven() const { return m_ordersGiven; }
  bool ElementColumns() const { return m_elementColumns; }

  bool Read(zqmolistream& in) {
    m_in = &in;
    m_mol.SetDimension(3);
    ZQPlatform::zqistream* stream = in.GetActiveStream();
    if (!stream) return false;
    m_stream = stream;
    if (auto* carried = dynamic_cast<CarriedLines*>(in.GetReaderState())) {
      m_held = std::move(carried->lines);
      m_heldCount = m_held.size();
      in.SetReaderState(nullptr);
      ReleaseHeld();
    }
    bool lastLineWhole = true;
    for (;;) {
      const int64_t start = stream->Tell();
      const bool pushedBack = stream->HasPushedBackLine();
      if (!stream->ReadLine(m_line.text, kLineLimit)) break;
      // A line that did not end with a line end ran into the end of the
      // data: the data stopped inside it, unless it is a closing line, a
      // blank line or a line of all 80 columns. The stream consumed exactly
      // its bytes then (a line end, a dropped control byte or a skipped
      // overlong rest consume more).
      const bool whole = pushedBack || m_line.Length() >= kLineLimit ||
                         stream->Tell() - start > static_cast<int64_t>(m_line.Length());
      ZQStripByteOrderMark(m_line.text, start);
      const Record kind = Recognise(m_line);
      if (kind != Record::kOther) m_line.ExpandTabs();
      const bool text = IsRecordText(kind, m_line);
      if (text) in.NoteRecordText();
      lastLineWhole = whole || !(text || kind == Record::kConect);
      if (kind != Record::kConect) EndRun();
      if ((kind == Record::kAtom || kind == Record::kHetatm) && StartsAgain()) {
        // The next molecule: it gets this line and the lines held since the
        // last atom or CONECT line.
        auto carried = std::make_unique<CarriedLines>();
        carried->lines.assign(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(m_heldCount));
        m_heldCount = 0;
        in.SetReaderState(std::move(carried));
        stream->PushBackLine(m_line.text);
        m_endNote = {true, m_line.text};
        return Finish();
      }
      NoteSinceAtom(kind);
      if (m_atomSeen && (kind == Record::kCompnd || kind == Record::kOther)) {
        Hold();
        continue;
      }
      ReleaseHeld();
      if (Dispatch(kind)) return Finish();
      HeaderStep();
    }
    EndRun();
    ReleaseHeld();
    if (!m_atomSeen) return false;
    if (const char* cut = CutShort(lastLineWhole)) return RefuseCut(cut);
    return Finish();
  }

 private:
  // True when the record ends the molecule.
  bool Dispatch(Record kind) {
    switch (kind) {
      case Record::kAtom:
      case Record::kHetatm:
        AtomLine(kind == Record::kHetatm);
        m_lastLineUnk = m_line.Is(18, "UNK");
        m_atomSeen = true;
        return false;
      case Record::kAnisou:
        if ((m_flags & ZQPDBReadHeaders) && m_line.Length() >= 70) Anisou();
        return false;
      case Record::kConect:
        Conect();
        return false;
      case Record::kCompnd:
        Compnd();
        return false;
      case Record::kEnd:
        m_endSeen = true;
        return Separator(ZQPDBReadEndEnds);
      case Record::kEndmdl:
        m_modelOpen = false;
        if (!Separator(ZQPDBReadEndmdlEnds)) return false;
        TrailingConects();
        return true;
      case Record::kModel:
        // A MODEL inside an open one: the open block lacks its ENDMDL, and
        // its molecule ends here.
        if (m_modelOpen && m_atomSeen && (m_flags & ZQPDBReadEndmdlEnds)) {
          m_stream->PushBackLine(m_line.text);
          m_endNote = {false, m_line.text};
          return true;
        }
        m_model = m_line.Length() >= 14 ? m_line.Int(11, 14) : 0;
        m_modelOpen = true;
        return false;
      case Record::kTer:
        return Separator(ZQPDBReadTerEnds);
      case Record::kOther:
        break;
    }
    return false;
  }

  // END, ENDMDL and TER: the end of the molecule when the flag asks and an
  // atom line has been read (ignored before one), else the next fragment.
  bool Separator(unsigned endFlag) {
    if (m_flags & endFlag) return m_atomSeen;
    ++m_fragment;
    return false;
  }

  // Why a record that the end of the data ended did not arrive whole, or
  // null when it did. A file of another program may end without END; it is
  // whole when its last line is. A record is cut short when its last line
  // is cut, when a MODEL block is still open, or, in a file without END
  // whose CONECT records list bonds from both atoms, when some single bond
  // is listed from one atom only (the CONECT records of its partner never
  // came). A multiple bond listed from one atom only is a writer's way (one
  // listing per bond where the order is written), no sign of a cut.
  const char* CutShort(bool lastLineWhole) const {
    if (!lastLineWhole) return "its last line is cut short";
    if (m_modelOpen) return "its MODEL block has no ENDMDL";
    if (m_endSeen) return nullptr;
    bool bothEnds = false;
    return SingleBondListedOnce(bothEnds) && bothEnds
               ? "its CONECT records list a bond from one atom only and the others from both"
               : nullptr;
  }

  // Whether some single bond is listed from one of its atoms only; bothEnds
  // tells whether some bond is listed from both.
  bool SingleBondListedOnce(bool& bothEnds) const {
    bool oneEnd = false;
    bothEnds = false;
    for (BondIter b(m_mol.IterBonds()); !b.AtEnd(); ++b) {
      const size_t i = b->GetIdx();
      const uint8_t ends = i < m_listedEnds.size() ? m_listedEnds[i] : 0;
      bothEnds = bothEnds || ends == 3;
      oneEnd = oneEnd || ((ends == 1 || ends == 2) && b->GetOrder() == 1);
    }
    return oneEnd;
  }

  bool RefuseCut(const char* why) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Molecule %s in %s format ends before the data do: %s; it is not read.",
        RecordLabel().c_str(), ZQFormatName(m_in->GetFormat()).c_str(), why);
    return false;
  }

  // With a damaged line the record is refused (false) with a warning that
  // quotes the line.
  bool Finish() {
    if (!m_endNote.line.empty()) NoteEnd();
    for (size_t g = 0; g < m_unkGroups.size(); ++g)
      if (m_unkGroups[g].backbone != kBackbone) MakeLigandGroup(g);
    if (m_fault.kind != LineFault::kNone) return Refuse();
    if (m_cutAfterModel) return RefuseCut(m_cutAfterModel);
    if (const ZQAtomBase* atom = m_ordersGiven ? OrdersBeyondValence() : nullptr) {
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s in %s format gives atom serial number %s bonds beyond its valence; the bond orders are taken "
          "from the geometry.",
          RecordLabel().c_str(), ZQFormatName(m_in->GetFormat()).c_str(),
          std::to_string(ZQResidueOfAtom(*atom).serialNumber).c_str());
      for (BondIter b(m_mol.IterBonds()); !b.AtEnd(); ++b) b->SetOrder(1);
      m_ordersGiven = false;
    }
    for (const auto& [serial, entry] : m_anisou) {
      ZQAtomBase* atom = AtomOfSerial(serial);
      if (atom && ZQResiduesMatch(ZQResidueOfAtom(*atom), entry.residue))
        ZQSetAtomAnisou(*atom, entry.values);
    }
    for (size_t g = 0; g < m_unkGroups.size(); ++g) {
      if (!m_unkGroups[g].ligand) continue;
      for (size_t i = m_unkGroups[g].firstAtom, end = GroupEnd(g); i < end; ++i) {
        ZQResidue r = ZQResidueOfAtom(*m_unkAtoms[i].atom);
        r.name = "UNL";
        ZQStoreAtomResidue(*m_unkAtoms[i].atom, r);
      }
    }
    return true;
  }

  // The first atom whose bonds, with the orders that CONECT gives, exceed
  // the highest valence its element has at its charge (the default
  // valences of MDL connection tables) where single bonds would not. The
  // orders are then no statement of the file (a CONECT line given twice
  // doubles every bond it lists) and are taken from the geometry instead:
  // the highest valence at the charge read is no bound for a file whose
  // charge columns are blank (carbon monoxide, a pyrylium ion), so such a
  // record is not refused.
  const ZQAtomBase* OrdersBeyondValence() const {
    for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) {
      const unsigned highest = ZQMDLDefaultValence(kNoValence, a->GetFormalCharge(), a->GetAtomicNumber());
      if (highest != kNoValence && a->GetExplicitValence() > highest && a->GetDegree() <= highest) return a.Target();
    }
    return nullptr;
  }
  static constexpr unsigned kNoValence = 255;

  std::string RecordLabel() const { return ZQRecordBeingReadLabel(*m_in, m_mol); }

  // The warning of a molecule that ends without its closing line, at the
  // line that starts the next one.
  void NoteEnd() const {
    const std::string label = RecordLabel();
    const std::string format = ZQFormatName(m_in->GetFormat());
    const std::string line = ZQSystem::ZQMessageText(m_endNote.line);
    if (m_endNote.serialsAgain)
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s in %s format ends without END where the atom serial numbers start again (line \"%s\").",
          label.c_str(), format.c_str(), line.c_str());
    else
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s in %s format ends without ENDMDL where the next MODEL starts (line \"%s\").", label.c_str(),
          format.c_str(), line.c_str());
  }

  bool Refuse() const {
    const std::string label = RecordLabel();
    const std::string format = ZQFormatName(m_in->GetFormat());
    const std::string line = ZQSystem::ZQMessageText(m_fault.line);
    const std::string value = ZQSystem::ZQMessageText(m_fault.value);
    switch (m_fault.kind) {
      case LineFault::kCoordinate:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format has an atom coordinate that is not a number (line \"%s\") and is not read.",
            label.c_str(), format.c_str(), line.c_str());
        break;
      case LineFault::kCoordinateRange:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format has an atom coordinate out of range (line \"%s\") and is not read.",
            label.c_str(), format.c_str(), line.c_str());
        break;
      case LineFault::kCoordinateCut:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format has an atom line cut inside its coordinates (line \"%s\") and is not read.",
            label.c_str(), format.c_str(), line.c_str());
        break;
      case LineFault::kDoubledAtom:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format gives atom serial number \"%s\" twice at one place (line \"%s\") and is not "
            "read.",
            label.c_str(), format.c_str(), value.c_str(), line.c_str());
        break;
      case LineFault::kConectColumns:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format has a CONECT serial number cut or out of its columns (line \"%s\") and is not "
            "read.",
            label.c_str(), format.c_str(), line.c_str());
        break;
      case LineFault::kBondOrders:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format gives one bond the orders %s from its two atoms (line \"%s\") and is not read.",
            label.c_str(), format.c_str(), value.c_str(), line.c_str());
        break;
      case LineFault::kElement:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format has an atom of unknown element \"%s\" (line \"%s\") and is not read.",
            label.c_str(), format.c_str(), value.c_str(), line.c_str());
        break;
      case LineFault::kSerial:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format names atom serial number \"%s\", which it does not have (line \"%s\"), and is "
            "not read.",
            label.c_str(), format.c_str(), value.c_str(), line.c_str());
        break;
      case LineFault::kCharge:
        ZQSystem::ZQGlobalErrorHandler.Warning(
            "Molecule %s in %s format has an atom charge \"%s\" that no atom of its element can "
            "hold (line \"%s\") and is not read.",
            label.c_str(), format.c_str(), value.c_str(), line.c_str());
        break;
      case LineFault::kNone:
        break;
    }
    return false;
  }

  bool Skipped() {
    if (m_flags & ZQPDBReadAllAtoms) return false;
    if (OtherLocation()) return true;
    if (m_line.Is(13, " Q") || m_line.Is(18, "DUM")) return true;
    return m_line.Is(31, "9999.0009999.0009999.000");
  }

  // Alternate locations: the first location of each atom is read, whatever
  // its letter. A line at another location is skipped when an earlier line
  // of its residue (chain, number and insertion code, within the model)
  // gave the same atom name at another location, or when its residue name
  // differs from that of the residue's first location (another kind of
  // residue in the same place). Lines without a location are always read.
  bool OtherLocation() {
    const char alt = m_line.At(17);
    if (alt == ' ') return false;
    char residue[6];
    for (size_t i = 0; i < 6; ++i) residue[i] = m_line.At(22 + i);
    if (m_locationModel != m_model || std::memcmp(residue, m_locationResidue, 6) != 0) {
      m_locationModel = m_model;
      std::memcpy(m_locationResidue, residue, 6);
      for (size_t i = 0; i < 3; ++i) m_locationResidueName[i] = m_line.At(18 + i);
      m_locationFirst = alt;
      m_locations.clear();
    }
    char name[4];
    for (size_t i = 0; i < 4; ++i) name[i] = m_line.At(13 + i);
    for (const Location& l : m_locations)
      if (std::memcmp(l.name, name, 4) == 0) return l.alt != alt;
    if (alt != m_locationFirst &&
        !(m_line.At(18) == m_locationResidueName[0] && m_line.At(19) == m_locationResidueName[1] &&
          m_line.At(20) == m_locationResidueName[2]))
      return true;
    // A residue of more atoms than this is no real one; its names past the
    // bound are kept without a check.
    if (m_locations.size() < kLocationLimit) {
      Location l;
      std::memcpy(l.name, name, 4);
      l.alt = alt;
      m_locations.push_back(l);
    }
    return false;
  }

  void AtomLine(bool het) {
    const int serial = m_line.Int(7, 11);
    NoteSerial(serial);
    // The file has the serial number even where the line is skipped: a
    // CONECT record may name it.
    ZQAtomBase*& slot = SerialSlot(serial);
    if (!m_serialKnown[SerialIndex(serial)]) {
      m_serialKnown[SerialIndex(serial)] = true;
      ++m_knownCount;
      m_lowestSerial = std::min(m_lowestSerial, serial);
      m_highestSerial = std::max(m_highestSerial, serial);
    }
    if (Skipped()) return;
    ZQPDBElement element = ZQPerceivePDBElement(m_line.text.data(), m_line.Length());
    // A residue "UNK" is read as an amino acid of unknown kind until its
    // group turns out to be a ligand; the ligand reading waits beside it.
    const bool unk = m_line.Is(18, "UNK");
    ZQPDBElement ligand;
    size_t group = 0;
    if (unk) {
      ligand = ZQPerceivePDBElement(m_line.text.data(), m_line.Length(), true);
      group = UnkGroupOfLine();
      if (m_unkGroups[group].ligand) element = ligand;
    }
    const float xyz[3] = {static_cast<float>(m_line.Real(31, 38)),
                          static_cast<float>(m_line.Real(39, 46)),
                          static_cast<float>(m_line.Real(47, 54))};
    if (!m_line.IsNumber(31, 38) || !m_line.IsNumber(39, 46) || !m_line.IsNumber(47, 54))
      m_fault.Note(LineFault::kCoordinate, m_line.text);
    else if (m_line.Length() < 54)
      m_fault.Note(LineFault::kCoordinateCut, m_line.text);
    else if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
      m_fault.Note(LineFault::kCoordinateRange, m_line.text);
    if (element.unknownSymbol[0]) m_fault.Note(LineFault::kElement, m_line.text, element.unknownSymbol);
    if (slot && SamePlace(*slot, xyz)) m_fault.Note(LineFault::kDoubledAtom, m_line.text, std::to_string(serial));
    ZQAtomBase* atom = m_mol.NewAtom(0u);
    atom->SetAtomicNumber(element.atomicNumber);
    if (element.atomicNumber == 1) {
      const char m = element.massCharacter;
      if (m == 'D' || m == 'd') atom->SetMass(2);
      if (m == 'T' || m == 't') atom->SetMass(3);
    }
    m_mol.SetCoords(atom, xyz);
    m_elementColumns = m_elementColumns && m_line.Length() >= 78;
    // A formal charge in columns 79-80: a digit 1-9, then the sign. No
    // element takes a charge beyond eight, nor more positive charge than it
    // has electrons: such a charge is a damaged field.
    const char digit = m_line.At(79), sign = m_line.At(80);
    if (digit >= '1' && digit <= '9' && (sign == '+' || sign == '-')) {
      const int charge = sign == '-' ? '0' - digit : digit - '0';
      const int z =
          static_cast<int>(std::max(element.atomicNumber, unk ? ligand.atomicNumber : 0u));
      if (charge > kChargeLimit || charge < -kChargeLimit || (z > 0 && charge > z))
        m_fault.Note(LineFault::kCharge, m_line.text, m_line.Columns(79, 80));
      atom->SetFormalCharge(charge);
    }
    if (unk) NoteUnkAtom(*atom, group, ligand);
    atom->SetName(m_line.Columns(13, 16));
    if (!slot || element.atomicNumber != 1) slot = atom;

    ZQResidue r;
    r.hetAtom = het;
    r.name = m_line.Columns(18, 20);
    r.residueNumber = m_line.Int(23, 26);
    r.alternateLocation = m_line.At(17);
    r.chain = m_line.At(22);
    r.insertionCode = m_line.At(27);
    r.serialNumber = serial;
    r.modelNumber = m_model;
    r.fragmentNumber = m_fragment;
    if (m_line.Length() >= 60) {
      const double v = m_line.Real(55, 60);
      if (m_flags & ZQPDBReadOccupancyRadius)
        atom->SetRadius(v);
      else
        r.occupancy = static_cast<float>(v);
    }
    // A line of 66 characters already reaches the field, so the digit test
    // of column 67 changes nothing.
    if (m_line.Length() >= 66) {
      const double v = m_line.Real(61, 67);
      if (m_flags & ZQPDBReadBFactorCharge)
        atom->SetPartialCharge(v);
      else
        r.temperatureFactor = static_cast<float>(v);
    }
    ZQStoreAtomResidue(*atom, r);
  }

  // Whether an atom that an earlier line of this model and alternate
  // location gave the same serial number lies at the place given: a line
  // given twice. Files of more atoms than five columns number give one
  // serial to several atoms, each at its own place.
  bool SamePlace(const ZQAtomBase& earlier, const float* xyz) const {
    const ZQResidue& r = ZQResidueOfAtom(earlier);
    if (r.modelNumber != m_model || r.alternateLocation != m_line.At(17)) return false;
    double at[3];
    m_mol.GetCoords(&earlier, at);
    return at[0] == static_cast<double>(xyz[0]) && at[1] == static_cast<double>(xyz[1]) &&
           at[2] == static_cast<double>(xyz[2]);
  }

  // Serial numbers that run up to the five columns' limit, or that are no
  // plain numbers ("*****", hexadecimal), may start again inside one
  // molecule; the others start again only with the next molecule.
  void NoteSerial(int serial) {
    if (!m_line.IsSerial(7, 11) || m_line.Blank(7, 11) || serial >= 99999) m_serialsWrap = true;
    if (!m_serialSeen) m_firstSerial = serial;
    m_serialSeen = true;
    m_previousSerial = serial;
  }

  // Whether the atom line starts the serial numbers again: back at the
  // molecule's first serial, below the previous one, after lines of another
  // kind (CONECT, COMPND) and without TER, END, ENDMDL or MODEL in between.
  // That is the next molecule of a file whose END (or ENDMDL) is missing.
  bool StartsAgain() const {
    if (!(m_flags & (ZQPDBReadEndEnds | ZQPDBReadEndmdlEnds)) || !m_serialSeen || m_serialsWrap) return false;
    if (!m_otherSinceAtom || m_separatorSinceAtom || !m_line.IsSerial(7, 11) || m_line.Blank(7, 11)) return false;
    const int serial = m_line.Int(7, 11);
    return serial == m_firstSerial && serial < m_previousSerial;
  }

  void NoteSinceAtom(Record kind) {
    switch (kind) {
      case Record::kAtom:
      case Record::kHetatm:
        m_otherSinceAtom = m_separatorSinceAtom = false;
        break;
      case Record::kAnisou:
        break;
      case Record::kTer:
      case Record::kEnd:
      case Record::kEndmdl:
      case Record::kModel:
        m_separatorSinceAtom = true;
        m_otherSinceAtom = true;
        break;
      default:
        m_otherSinceAtom = true;
        break;
    }
  }

  // Lines of other kinds that follow the atom lines wait until the record
  // goes on (they are then its own) or ends; when the next atom line starts
  // the serial numbers again, they belong to the next molecule.
  // The held texts keep their storage from line to line.
  void Hold() {
    if (m_heldCount >= kHeldLimit) ReleaseHeld();
    if (m_heldCount == m_held.size()) m_held.emplace_back();
    m_held[m_heldCount++].assign(m_line.text);
  }
  void ReleaseHeld() {
    if (m_heldCount == 0) return;
    m_line.text.swap(m_lineKept);
    for (size_t i = 0; i < m_heldCount; ++i) {
      m_line.text.swap(m_held[i]);
      if (Recognise(m_line) == Record::kCompnd) Compnd();
      HeaderStep();
      m_line.text.swap(m_held[i]);
    }
    m_heldCount = 0;
    m_line.text.swap(m_lineKept);
  }
  static constexpr size_t kHeldLimit = 256;

  // Residues "UNK". Some programs write this name for any molecule that is
  // no polymer, others for an amino acid of unknown kind in a protein chain.
  // A group of "UNK" lines (one residue: chain, number, insertion code,
  // model and fragment) is read as an amino acid, its element columns
  // distrusted, while it may be one: until a CONECT record names one of its
  // atoms, or, at the end of the record, when it lacks any of the backbone
  // atoms N, CA and C. It is then a ligand: its atom names are read as a
  // ligand's, its element columns decide, and, once the record is read, its
  // residue takes the name of an unknown ligand, "UNL", so that no later
  // step reads its atoms as an amino acid's (an atom named " N  " as a
  // backbone nitrogen).
  struct UnkGroup {
    ZQResidue identity;
    size_t firstAtom = 0;  // its atoms in m_unkAtoms, from here on
    unsigned backbone = 0;
    bool ligand = false;
  };
  struct UnkAtom {
    ZQAtomBase* atom;
    unsigned atomicNumber;  // as a ligand's
    char massCharacter;
  };
  static constexpr unsigned kBackbone = 7;

  // The group of the current line: the last group when the line continues
  // it, else a new one.
  size_t UnkGroupOfLine() {
    const char chain = m_line.At(22), insertion = m_line.At(27);
    const int number = m_line.Int(23, 26);
    if (!m_unkGroups.empty()) {
      const ZQResidue& r = m_unkGroups.back().identity;
      if (m_lastLineUnk && r.chain == chain && r.insertionCode == insertion &&
          r.residueNumber == number && r.modelNumber == m_model && r.fragmentNumber == m_fragment)
        return m_unkGroups.size() - 1;
    }
    UnkGroup g;
    g.identity.chain = chain;
    g.identity.insertionCode = insertion;
    g.identity.residueNumber = number;
    g.identity.modelNumber = m_model;
    g.identity.fragmentNumber = m_fragment;
    g.firstAtom = m_unkAtoms.size();
    m_unkGroups.push_back(g);
    return m_unkGroups.size() - 1;
  }

  void NoteUnkAtom(ZQAtomBase& atom, size_t group, const ZQPDBElement& ligand) {
    UnkGroup& g = m_unkGroups[group];
    if (m_line.Is(13, " N  ")) g.backbone |= 1;
    if (m_line.Is(13, " CA ")) g.backbone |= 2;
    if (m_line.Is(13, " C  ")) g.backbone |= 4;
    const size_t idx = atom.GetIdx();
    if (idx >= m_unkGroupOfAtom.size())
      m_unkGroupOfAtom.resize(std::max(idx + 1, m_unkGroupOfAtom.size() * 2), -1);
    m_unkGroupOfAtom[idx] = static_cast<int64_t>(group);
    m_unkAtoms.push_back({&atom, ligand.atomicNumber, ligand.massCharacter});
  }

  // A CONECT record names the atom: its "UNK" group is a ligand.
  void MakeLigand(const ZQAtomBase& atom) {
    const size_t idx = atom.GetIdx();
    if (idx < m_unkGroupOfAtom.size() && m_unkGroupOfAtom[idx] >= 0)
      MakeLigandGroup(static_cast<size_t>(m_unkGroupOfAtom[idx]));
  }

  size_t GroupEnd(size_t group) const {
    return group + 1 < m_unkGroups.size() ? m_unkGroups[group + 1].firstAtom : m_unkAtoms.size();
  }

  void MakeLigandGroup(size_t group) {
    UnkGroup& g = m_unkGroups[group];
    if (g.ligand) return;
    g.ligand = true;
    for (size_t i = g.firstAtom, end = GroupEnd(group); i < end; ++i) {
      const UnkAtom& u = m_unkAtoms[i];
      u.atom->SetAtomicNumber(u.atomicNumber);
      const char m = u.massCharacter;
      unsigned mass = 0;
      if (u.atomicNumber == 1 && (m == 'D' || m == 'd')) mass = 2;
      if (u.atomicNumber == 1 && (m == 'T' || m == 't')) mass = 3;
      u.atom->SetMass(mass);
    }
  }

  // A record that ENDMDL ends takes the CONECT records that follow it: the
  // connectivity that the format places after the last model, by serial
  // for every model. After the last model (or the only one) they are read
  // up to the first other line, which is left for the next record. A model
  // without CONECT records of its own that another model follows takes
  // those of the block after the last model when the input can be read
  // again from where it stands: the block is found once, kept on the
  // stream (up to kBlockLimit lines) and read into each model before it.
  // Input that can be read only once (a pipe) leaves those models without
  // it, and a warning says so when the block comes.
  // Each model takes the lines of its own serial numbers: where the models
  // number their atoms on, a line whose serial is another model's is that
  // model's alone. A block that the data end with but that gives a model
  // none of its lines was cut before them; its last line, cut short, is
  // the concern of the model it belongs to.
  void TrailingConects() {
    ZQPlatform::zqistream* stream = m_in->GetActiveStream();
    if (!stream) return;
    const int64_t afterModel = stream->Tell();
    auto* state = dynamic_cast<TrailingBlock*>(m_in->GetReaderState());
    // The models before this one, when they looked for the block.
    TrailingBlock* models = state && afterModel <= state->coversBefore ? state : nullptr;
    if (models) NoteModelSerials(*models);
    bool lastLineWhole = true;
    bool any = false, own = false, lastOwn = false, modelFollows = false;
    for (;;) {
      const int64_t start = stream->Tell();
      const bool pushedBack = stream->HasPushedBackLine();
      if (!stream->ReadLine(m_line.text, kLineLimit)) {
        // The data end after these CONECT records: they arrived whole as a
        // record without END does.
        if (any) m_cutAfterModel = BlockCut(own, lastLineWhole || !lastOwn, models);
        break;
      }
      const bool whole = pushedBack || m_line.Length() >= kLineLimit ||
                         stream->Tell() - start > static_cast<int64_t>(m_line.Length());
      const Record kind = Recognise(m_line);
      if (kind != Record::kConect) {
        if (!any && kind == Record::kModel && m_conectRecord == 0) {
          BlockOfLaterModels(*stream, afterModel);
          return;
        }
        // The data end inside the line after the block: whose line it was
        // is not known, and the block may have been cut there.
        if (any && !whole && CouldStartConect(m_line)) m_cutAfterModel = BlockCut(own, false, models);
        modelFollows = kind == Record::kModel;
        stream->PushBackLine(m_line.text);
        break;
      }
      lastLineWhole = whole;
      m_line.ExpandTabs();
      any = true;
      lastOwn = !(models && OtherModelsLine(*models));
      if (!lastOwn) continue;
      own = true;
      Conect();
    }
    if (any && state && state->modelsWithout > 0) {
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Molecule %s in %s format is followed by CONECT records for every model of its file; the "
          "input could not be read again, so the %u models before it were read without them.",
          RecordLabel().c_str(), ZQFormatName(m_in->GetFormat()).c_str(), state->modelsWithout);
    }
    // The models of the block end here; on input read once, also where they
    // end without one (END, the end of the data).
    if (state && (any || afterModel >= state->coversBefore || (state->readOnce && !modelFollows)))
      m_in->SetReaderState(nullptr);
  }
  static constexpr const char* kBlockCut = "the CONECT records after the last model of its file are cut short";

  // Why the CONECT block after the last model, which the data end with (no
  // END after it), did not arrive whole for this model, or null: it gives
  // none of its lines to a model whose atoms could need them, and reaches
  // no line of a later model's serials (which would follow this model's),
  // or the record is cut short (CutShort, with lastLineWhole for the last
  // line the model took). A model of one atom (a lone ion) has no lines to
  // lose. Where the models number their atoms on, their writer lists every
  // bond from both atoms: a single bond listed from one atom only was cut
  // too.
  const char* BlockCut(bool own, bool lastLineWhole, const TrailingBlock* models) const {
    if (!own) return m_knownCount > 1 && !(models && LaterModelsLines(*models)) ? kBlockCut : nullptr;
    if (const char* cut = CutShort(lastLineWhole)) return cut;
    bool bothEnds = false;
    return models && NumberedOn(*models) && SingleBondListedOnce(bothEnds) ? kBlockCut : nullptr;
  }

  // Whether the block holds a line of a serial number above this model's,
  // a later model's where the models number their atoms on.
  bool LaterModelsLines(const TrailingBlock& block) const {
    return m_knownCount > 0 && !block.byOwner.empty() && block.byOwner.back().first > m_highestSerial;
  }

  // Whether the models of the block hold serial numbers that this one
  // lacks (its own are among theirs).
  bool NumberedOn(const TrailingBlock& block) const { return block.serialCount > m_knownCount; }

  // The CONECT block after the last model, for a model that another model
  // follows. The stream stands after the next model's MODEL line, which
  // begins at afterModel and is in m_line; it is left to stand before that
  // line, by going back to afterModel where the block was searched for,
  // else by putting the line back.
  void BlockOfLaterModels(ZQPlatform::zqistream& stream, int64_t afterModel) {
    auto* state = dynamic_cast<TrailingBlock*>(m_in->GetReaderState());
    bool back = false;
    if (!(state || m_in->GetReaderState()) || (state && afterModel >= state->coversBefore)) {
      auto made = std::make_unique<TrailingBlock>();
      state = made.get();
      m_in->SetReaderState(std::move(made));
      const bool again = (stream.SizeKnown() && stream.CachedSize() > 0) || stream.Size() > 0;
      if (!again) {
        state->readOnce = true;
      } else {
        FindTrailingBlock(stream, *state);
        if (!stream.Seek(afterModel)) {
          // The input went back on its word: nothing more can be read.
          m_in->close();
          return;
        }
        back = true;
        NoteModelSerials(*state);
        IndexBlock(*state);
      }
    }
    if (!back) stream.PushBackLine(m_line.text);
    if (!state) return;
    NoteModelSerials(*state);
    if (state->readOnce) {
      ++state->modelsWithout;
      return;
    }
    if (state->cutAhead) {
      m_cutAfterModel =
          "a later model of its file is cut short, and with it the CONECT records after the last "
          "model";
      return;
    }
    if (state->lines.empty()) return;
    // The lines of this model's serials and those of no model's, in the
    // block's order.
    m_blockLines.assign(state->unowned.begin(), state->unowned.end());
    if (m_knownCount > 0) {
      const auto first = std::lower_bound(state->byOwner.begin(), state->byOwner.end(),
                                          std::make_pair(m_lowestSerial, uint32_t{0}));
      for (auto it = first; it != state->byOwner.end() && it->first <= m_highestSerial; ++it)
        if (SerialKnown(it->first)) m_blockLines.push_back(it->second);
    }
    std::sort(m_blockLines.begin(), m_blockLines.end());
    for (const uint32_t i : m_blockLines) {
      m_line.text = state->lines[i];
      m_line.ExpandTabs();
      Conect();
    }
    const bool own = !m_blockLines.empty();
    const bool lastOwn = own && m_blockLines.back() + size_t{1} == state->lines.size();
    // A block that the data end with, without END, is judged as the last
    // model judges it.
    if (state->blockAtEnd && BlockCut(own, (state->lastLineWhole || !lastOwn) && !state->cutAfter, state))
      m_cutAfterModel = kBlockCut;
  }

  // Whether the CONECT line is another model's: its own serial number
  // (columns 7-11) is none of this model's atom lines but one of another
  // model's. Any other line is this model's to read, and a serial that no
  // model has refuses it.
  bool OtherModelsLine(const TrailingBlock& block) const {
    int serial = 0;
    return OwnSerial(m_line, serial) && !SerialKnown(serial) && ModelsSerial(block, serial);
  }
  static bool OwnSerial(const Line& line, int& serial) {
    if (line.Blank(7, 11) || !line.IsSerial(7, 11)) return false;
    serial = line.Int(7, 11);
    return true;
  }
  static bool ModelsSerial(const TrailingBlock& block, int serial) {
    const size_t i = SerialIndex(serial);
    return i < block.serials.size() && block.serials[i];
  }

  // The serial numbers of this model's atom lines join those of the models
  // the block covers.
  void NoteModelSerials(TrailingBlock& block) const {
    if (m_knownCount == 0) return;
    const size_t last = SerialIndex(m_highestSerial);
    if (block.serials.size() <= last) block.serials.resize(last + 1, false);
    for (size_t i = SerialIndex(m_lowestSerial); i <= last; ++i) {
      if (!m_serialKnown[i] || block.serials[i]) continue;
      block.serials[i] = true;
      ++block.serialCount;
    }
  }

  // Sorts the block's lines by their own serial, once every model's serial
  // numbers are known: each model then reads only its own.
  static void IndexBlock(TrailingBlock& block) {
    Line line;
    for (size_t i = 0; i < block.lines.size(); ++i) {
      line.text = block.lines[i];
      line.ExpandTabs();
      int serial = 0;
      if (OwnSerial(line, serial) && ModelsSerial(block, serial))
        block.byOwner.emplace_back(serial, static_cast<uint32_t>(i));
      else
        block.unowned.push_back(static_cast<uint32_t>(i));
    }
    std::sort(block.byOwner.begin(), block.byOwner.end());
  }

  // Reads on from the stream's place, inside the next model after its
  // MODEL line, to the CONECT block that follows the last ENDMDL of the
  // models ahead, keeping its lines. The search stops, finding none, at a
  // CONECT record inside a model (each model has its own), at an atom line
  // or END outside the models, or at the end of the data; the block covers
  // the models before the place where it stopped. Data that end inside a
  // model were cut short, and the block with them. The serial numbers of
  // the models' atom lines are noted on the way.
  static void FindTrailingBlock(ZQPlatform::zqistream& stream, TrailingBlock& state) {
    Line line;
    bool inModel = true;
    for (;;) {
      const int64_t start = stream.Tell();
      const bool pushedBack = stream.HasPushedBackLine();
      if (!stream.ReadLine(line.text, kLineLimit)) {
        state.cutAhead = inModel;
        state.blockAtEnd = !state.lines.empty();
        return;
      }
      const bool whole = pushedBack || line.Length() >= kLineLimit ||
                         stream.Tell() - start > static_cast<int64_t>(line.Length());
      const Record kind = Recognise(line);
      if (kind == Record::kConect && !inModel) {
        if (state.lines.empty()) state.coversBefore = start;
        if (state.lines.size() >= kBlockLimit) {
          state.lines.clear();
          return;
        }
        state.lines.push_back(line.text);
        state.lastLineWhole = whole;
        continue;
      }
      if (!state.lines.empty()) {
        state.cutAfter = !whole && CouldStartConect(line);
        state.blockAtEnd = state.cutAfter;
        return;
      }
      if (kind == Record::kModel) {
        inModel = true;
      } else if (inModel && (kind == Record::kAtom || kind == Record::kHetatm)) {
        line.ExpandTabs();
        const size_t i = SerialIndex(line.Int(7, 11));
        if (i >= state.serials.size()) state.serials.resize(std::max(i + 1, state.serials.size() * 2), false);
        if (!state.serials[i]) ++state.serialCount;
        state.serials[i] = true;
      } else if (kind == Record::kEndmdl) {
        inModel = false;
      } else if (kind == Record::kConect ||
                 (!inModel &&
                  (kind == Record::kAtom || kind == Record::kHetatm || kind == Record::kEnd))) {
        state.coversBefore = start;
        return;
      }
    }
  }

  void Anisou() {
    AnisouEntry& e = m_anisou[m_line.Int(7, 11)];
    e.residue = ZQResidue();
    e.residue.name = m_line.Columns(18, 20);
    e.residue.alternateLocation = m_line.At(17);
    e.residue.chain = m_line.At(22);
    e.residue.residueNumber = m_line.Int(23, 26);
    e.residue.insertionCode = m_line.At(27);
    e.residue.modelNumber = m_model;
    e.residue.fragmentNumber = m_fragment;
    const std::string name = m_line.Columns(13, 16);
    std::memcpy(e.name, name.c_str(), name.size() + 1);
    for (int i = 0; i < 6; ++i) e.values[i] = m_line.Int(29 + 7 * i, 35 + 7 * i);
  }

  void Conect() {
    if (ConectCut()) return;
    if (m_line.Length() < 16) return;
    const int own = m_line.Int(7, 11);
    // A serial's partners may run on over consecutive CONECT records of
    // that serial (a writer fills four partners a line): a bond an earlier
    // record of the run gave counts on instead of starting again at 1.
    ++m_conectRecord;
    if (own != m_runSerial) {
      EndRun();
      m_runSerial = own;
      m_runFirstRecord = m_conectRecord;
    }
    m_runLine = m_line.text;
    if (m_line.Blank(7, 11)) {
      // The record's own serial moved right, out of its columns.
      if (!m_line.Blank(12, kConectEnd)) m_fault.Note(LineFault::kConectColumns, m_line.text);
      return;
    }
    if (UnknownSerial(7, 11)) return;
    ZQAtomBase* a = own ? AtomOfSerial(own) : nullptr;
    if (!a) return;
    m_runAtom = a;
    MakeLigand(*a);
    ZQBondBase* previous = nullptr;
    int previousPartner = 0;
    for (size_t first = 12; first <= 37 && m_line.Has(first + 4); first += 5) {
      if (m_line.Blank(first, first + 4)) {
        // A serial after a blank field was moved out of its columns.
        if (!m_line.Blank(first, kConectEnd)) m_fault.Note(LineFault::kConectColumns, m_line.text);
        break;
      }
      if (UnknownSerial(first, first + 4)) return;
      const int s = m_line.Int(first, first + 4);
      if (s == 0) break;
      if (s == own) {
        previous = nullptr;
        continue;
      }
      if (previous && s == previousPartner) {
        if (previous->GetOrder() < 4) previous->SetOrder(previous->GetOrder() + 1);
        NoteOrder(*previous, *a);
        m_ordersGiven = true;
        continue;
      }
      previous = nullptr;
      ZQAtomBase* b = AtomOfSerial(s);
      if (!b || b == a) continue;
      MakeLigand(*b);
      ZQBondBase* bond = a->FindBond(b);
      if (bond && EarlierInRun(*bond)) {
        if (bond->GetOrder() < 4) bond->SetOrder(bond->GetOrder() + 1);
        m_ordersGiven = true;
      } else if (bond) {
        bond->SetOrder(1);
      } else if (!(a->IsMetalElement() || b->IsMetalElement()) ||
                 ZQResiduesMatch(ZQResidueOfAtom(*a), ZQResidueOfAtom(*b))) {
        bond = m_mol.NewBond(a, b, 1);
      }
      if (bond) {
        NoteListing(*bond, *a);
        NoteOrder(*bond, *a);
        StampRecord(*bond);
      }
      previous = bond;
      previousPartner = s;
    }
  }

  // Columns 7-41 hold the serial fields a CONECT record is read by; a line
  // that ends inside one of them with something in it was cut there.
  bool ConectCut() {
    const size_t length = m_line.Length();
    if (length < 7 || length >= kConectEnd) return false;
    const size_t first = 7 + (length - 7) / 5 * 5;
    if (length >= first + 4 || m_line.Blank(first, length)) return false;
    m_fault.Note(LineFault::kConectColumns, m_line.text);
    return true;
  }
  static constexpr size_t kConectEnd = 41;

  // The order of the bond as the CONECT records of one atom give it.
  void NoteOrder(const ZQBondBase& bond, const ZQAtomBase& from) {
    const size_t i = bond.GetIdx();
    if (i >= m_endOrders.size()) m_endOrders.resize(std::max<size_t>(i + 1, m_endOrders.size() * 2), 0);
    const unsigned order = std::min(bond.GetOrder(), 15u);
    m_endOrders[i] = static_cast<uint8_t>(bond.GetBeginAtom() == &from ? (m_endOrders[i] & 0xf0) | order
                                                                        : (m_endOrders[i] & 0x0f) | order << 4);
  }

  // At the end of a run of CONECT records of one atom: a bond of that atom
  // listed from both of its atoms with two orders is damage (a CONECT line
  // given twice, or a partner dropped from one).
  void EndRun() {
    m_runSerial = 0;
    if (!m_runAtom) return;
    const ZQAtomBase* atom = m_runAtom;
    m_runAtom = nullptr;
    for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
      const size_t i = b->GetIdx();
      if (i >= m_listedEnds.size() || m_listedEnds[i] != 3 || i >= m_endOrders.size()) continue;
      const unsigned begin = m_endOrders[i] & 0x0f, end = m_endOrders[i] >> 4;
      if (begin != end) {
        const unsigned mine = b->GetBeginAtom() == atom ? begin : end;
        m_fault.Note(LineFault::kBondOrders, m_runLine,
                     std::to_string(mine == begin ? end : begin) + " and " + std::to_string(mine));
        return;
      }
    }
  }

  // Whether an earlier CONECT record of the current run of one serial
  // listed the bond.
  bool EarlierInRun(const ZQBondBase& bond) const {
    const size_t i = bond.GetIdx();
    return i < m_bondRecord.size() && m_bondRecord[i] >= m_runFirstRecord && m_bondRecord[i] < m_conectRecord;
  }
  void StampRecord(const ZQBondBase& bond) {
    const size_t i = bond.GetIdx();
    if (i >= m_bondRecord.size()) m_bondRecord.resize(std::max<size_t>(i + 1, m_bondRecord.size() * 2), 0);
    m_bondRecord[i] = m_conectRecord;
  }

  // Marks the end of the bond that a CONECT record of that atom listed.
  void NoteListing(const ZQBondBase& bond, const ZQAtomBase& from) {
    const size_t i = bond.GetIdx();
    if (i >= m_listedEnds.size()) m_listedEnds.resize(std::max<size_t>(i + 1, m_listedEnds.size() * 2), 0);
    m_listedEnds[i] |= bond.GetBeginAtom() == &from ? 1 : 2;
  }

  void Compnd() {
    if (m_line.Blank(7, 10) && !m_line.Is(11, "MOL_ID:")) {
      SetTitle(11, false);
      m_titleSet = true;
    } else if (!m_titleSet && m_line.Is(11, " MOLECULE:")) {
      SetTitle(21, true);
      m_titleSet = true;
    }
  }

  // The text from the column to column 72 without its outer blanks (and,
  // for the MOLECULE form, without one trailing ";"); set when not empty.
  void SetTitle(size_t column, bool molecule) {
    std::string t = m_line.Columns(column, 72);
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return;
    t.erase(0, first);
    t.erase(t.find_last_not_of(' ') + 1);
    if (molecule && !t.empty() && t.back() == ';') t.pop_back();
    if (!t.empty()) m_mol.SetTitle(t);
  }

  void HeaderStep() {
    if (m_line.Length() < 6) return;
    const char* tag = m_line.text.data();
    bool kept = false;
    if (m_flags & ZQPDBReadHeaders) {
      for (const char* name : kHeaderRecords) kept = kept || std::memcmp(tag, name, 6) == 0;
    } else {
      kept = std::memcmp(tag, "CRYST1", 6) == 0;
    }
    if (!kept) return;
    std::string value = m_line.Columns(7, 72);
    const size_t end = value.find_last_not_of(' ');
    value.erase(end == std::string::npos ? 0 : end + 1);
    ZQMolAppendPDBPair(m_mol, m_line.text.substr(0, 6), value);
  }

  // Serial numbers of five columns lie in -9999..99999; the table grows as
  // far as the file's numbers need.
  static size_t SerialIndex(int serial) { return static_cast<size_t>(static_cast<int64_t>(serial) + kSerialOffset); }
  ZQAtomBase*& SerialSlot(int serial) {
    const size_t i = SerialIndex(serial);
    if (i >= m_bySerial.size()) {
      m_bySerial.resize(std::max(i + 1, m_bySerial.size() * 2), nullptr);
      m_serialKnown.resize(m_bySerial.size(), false);
    }
    return m_bySerial[i];
  }
  // Whether some atom line of the file gave the serial number.
  bool SerialKnown(int serial) const {
    const int64_t i = static_cast<int64_t>(serial) + kSerialOffset;
    return i >= 0 && static_cast<size_t>(i) < m_serialKnown.size() && m_serialKnown[static_cast<size_t>(i)];
  }
  // A CONECT field that is no serial number of the file's atom lines is
  // noted as the record's fault (true); a field of digits that is not
  // right-aligned was moved out of its columns.
  bool UnknownSerial(size_t first, size_t last) {
    const bool serial = m_line.IsSerial(first, last);
    if (serial && SerialKnown(m_line.Int(first, last))) return false;
    std::string field = m_line.Columns(first, last);
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    const bool digits = !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
    m_fault.Note(!serial && digits ? LineFault::kConectColumns : LineFault::kSerial, m_line.text, field);
    return true;
  }
  ZQAtomBase* AtomOfSerial(int serial) const {
    const int64_t i = static_cast<int64_t>(serial) + kSerialOffset;
    return i >= 0 && static_cast<size_t>(i) < m_bySerial.size() ? m_bySerial[static_cast<size_t>(i)]
                                                                : nullptr;
  }

  static constexpr int64_t kSerialOffset = 9999;
  static constexpr int kChargeLimit = 8;
  static constexpr size_t kLocationLimit = 1024;
  // At most this many CONECT lines are kept for the models before them.
  static constexpr size_t kBlockLimit = 1 << 20;

  struct Location {
    char name[4];
    char alt;
  };

  ZQMolBase& m_mol;
  const unsigned m_flags;
  Line m_line;
  zqmolistream* m_in = nullptr;
  ZQPlatform::zqistream* m_stream = nullptr;
  std::vector<ZQAtomBase*> m_bySerial;
  std::vector<bool> m_serialKnown;
  LineFault m_fault;
  std::map<int, AnisouEntry> m_anisou;
  // By bond index: 1 when listed from its first atom, 2 from its second.
  std::vector<uint8_t> m_listedEnds;
  // By bond index: the order listed from its first atom (low four bits)
  // and from its second (high four bits).
  std::vector<uint8_t> m_endOrders;
  // The atom of the current run of CONECT records and the run's last line.
  const ZQAtomBase* m_runAtom = nullptr;
  std::string m_runLine;
  // Lines held after the atom lines (Hold) and the line read while they
  // are applied.
  std::vector<std::string> m_held;
  size_t m_heldCount = 0;
  std::string m_lineKept;
  // Where a molecule ended without its closing line: at an atom line that
  // starts the serial numbers again, or at a MODEL line.
  struct {
    bool serialsAgain = false;
    std::string line;
  } m_endNote;
  int m_firstSerial = 0;
  int m_previousSerial = 0;
  bool m_serialSeen = false;
  // The serial numbers of the atom lines: how many, the lowest and the
  // highest.
  size_t m_knownCount = 0;
  int m_lowestSerial = INT32_MAX;
  int m_highestSerial = INT32_MIN;
  // The lines of the block after the last model that this model reads.
  std::vector<uint32_t> m_blockLines;
  bool m_serialsWrap = false;
  // Since the last atom line: a line of another kind, and a TER, END,
  // ENDMDL or MODEL line.
  bool m_otherSinceAtom = false;
  bool m_separatorSinceAtom = false;
  // By bond index: the number of the CONECT record that last listed it
  // (records counted from 1; 0 for none).
  std::vector<uint64_t> m_bondRecord;
  // The serial of the run of consecutive CONECT records being read (0: no
  // run; any other record ends it) and the number of its first record.
  int m_runSerial = 0;
  uint64_t m_conectRecord = 0;
  uint64_t m_runFirstRecord = 1;
  int m_model = 0;
  int m_fragment = 1;
  bool m_atomSeen = false;
  bool m_titleSet = false;
  bool m_ordersGiven = false;
  bool m_elementColumns = true;
  bool m_modelOpen = false;
  bool m_endSeen = false;
  // The residue of the alternate locations being read, the letter and the
  // residue name of its first location, and its atoms' locations.
  int m_locationModel = 0;
  char m_locationResidue[6] = {0, 0, 0, 0, 0, 0};
  char m_locationResidueName[3] = {0, 0, 0};
  char m_locationFirst = 0;
  std::vector<Location> m_locations;
  std::vector<UnkGroup> m_unkGroups;
  std::vector<UnkAtom> m_unkAtoms;
  // By atom index: its "UNK" group, -1 for none.
  std::vector<int64_t> m_unkGroupOfAtom;
  bool m_lastLineUnk = false;
  // Why the CONECT records after the record's ENDMDL, which ran into the
  // end of the data, were cut short; null when they were not.
  const char* m_cutAfterModel = nullptr;
};

// ---------------------------------------------------------------------------
// Writing

// A text for one field of a single line: at most width characters (all
// when width is 0), with CR, LF and NUL as blanks.
std::string FieldText(const std::string& text, size_t width = 0) {
  std::string t = width && text.size() > width ? text.substr(0, width) : text;
  for (char& c : t)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return t;
}

// A coordinate of an atom with a record in eight columns; a value that
// does not fit is written as the largest that does, by its sign.
void AppendCoordinate(std::string& out, double v) {
  const size_t at = out.size();
  ZQAppendFormat(out, "%8.3f", v);
  if (out.size() - at > 8) {
    out.resize(at);
    out += v > 0 ? "9999.999" : "-999.999";
  }
}

constexpr const char* kModelLine = "MODEL     %4d";

// One molecule's lines up to the closing line. With ownModels clear, the
// MODEL and ENDMDL lines of the molecule's residue records are left out:
// the molecule then goes into a model block of its own in a file of
// several molecules, and model blocks do not nest.
class PDBWriter {
 public:
  PDBWriter(ZQMolBase& mol, unsigned flags, bool ownModels)
      : m_mol(mol), m_flags(flags & 0x1ff), m_ownModels(ownModels) {}

  std::string& Body() {
    Header();
    Atoms();
    if (m_flags & (ZQPDBWriteAllBonds | ZQPDBWriteMultipleBonds | ZQPDBWriteHetatmBonds)) Conects();
    return m_text;
  }
  // The line that ends the file.
  const char* Closing() const { return m_flags & ZQPDBWriteTerAtEnd ? "TER\n" : "END\n"; }
  // Whether the body holds MODEL or ENDMDL lines of the molecule's own.
  bool WroteModelLines() const { return m_wroteModelLines; }

 private:
  // Lines are gathered and written as one text, then flushed.
  void Put(const std::string& line) {
    m_text += line;
    m_text += '\n';
  }

  void Header() {
    const std::string title = FieldText(m_mol.GetTitle() ? m_mol.GetTitle() : "");
    bool first = true;
    for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQMolPDBPairList(m_mol)); !p.AtEnd(); ++p) {
      const std::string tag = FieldText(p->first);
      if (first && tag != "HEADER" && tag != "COMPND" && !title.empty()) Put("COMPND    " + title);
      first = false;
      Put(tag + FieldText(p->second));
    }
    if (first && !title.empty()) Put("COMPND    " + title);
  }

  void Ter(const ZQResidue& r) {
    std::string line;
    ZQAppendFormat(line, "TER   %5d      %-3s %c%4d%c", r.serialNumber + 1, FieldText(r.name, 3).c_str(),
           r.chain, r.residueNumber, r.insertionCode);
    Put(line);
  }

  // Element columns 77-78 and the charge of columns 79-80, as the flags ask.
  void ElementTail(std::string& line, const std::string& element, int charge) const {
    if (m_flags & ZQPDBWriteElementCharge && charge != 0 && charge >= -9 && charge <= 9) {
      line += element;
      line += static_cast<char>('0' + (charge < 0 ? -charge : charge));
      line += charge < 0 ? '-' : '+';
    } else {
      line += element;
    }
  }

  void Atoms() {
    m_serial.assign(m_mol.AtomIdxLimit(), 0);
    const bool elements = m_flags & (ZQPDBWriteElement | ZQPDBWriteElementCharge);
    ZQResidue previous;
    bool first = true, previousHad = false;
    int running = 0;
    std::string line, anisou;
    for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) {
      ZQAtomBase& atom = *a;
      const char* symbol = ZQElementSymbolByNumber(atom.GetAtomicNumber());
      std::string element;
      if (!symbol[0]) {
        element = " X";
      } else if (symbol[1]) {
        element = {symbol[0],
                   static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[1])))};
      } else {
        element = {' ', symbol[0]};
      }
      const std::string atomName = atom.GetName()[0] ? FieldText(atom.GetName(), 4)
                                                     : (symbol[0] ? element + "  " : std::string(" UNK"));
      double xyz[3] = {0, 0, 0};
      m_mol.GetCoords(&atom, xyz);
      line.clear();
      anisou.clear();
      if (ZQAtomCarriesResidue(&atom)) {
        const ZQResidue& r = ZQResidueOfAtom(atom);
        if (!first && previousHad && previous.fragmentNumber != r.fragmentNumber) Ter(previous);
        if (previous.modelNumber != r.modelNumber) {
          if (!first && previous.modelNumber != 0) EndModel();
          if (r.modelNumber != 0 && m_ownModels) {
            std::string model;
            ZQAppendFormat(model, kModelLine, r.modelNumber);
            Put(model);
            m_wroteModelLines = true;
          }
        }
        previous = r;
        const std::string residueName = FieldText(r.name, 3);
        ZQAppendFormat(line, "%s%5d %-4s%c%-3s %c%4d%c   ", r.hetAtom ? "HETATM" : "ATOM  ", r.serialNumber,
               atomName.c_str(), r.alternateLocation, residueName.c_str(), r.chain, r.residueNumber,
               r.insertionCode);
        for (double v : xyz) AppendCoordinate(line, v);
        ZQAppendFormat(line, "%6.2f",
               m_flags & ZQPDBWriteRadiusColumn ? atom.GetRadius() : double(r.occupancy));
        if (m_flags & ZQPDBWriteChargeColumn)
          ZQAppendFormat(line, "%7.3f", atom.GetPartialCharge());
        else
          ZQAppendFormat(line, "%6.2f ", double(r.temperatureFactor));
        if (atom.GetIdx() < m_serial.size()) m_serial[atom.GetIdx()] = r.serialNumber;
        int values[6];
        if (ZQGetAtomAnisou(atom, values)) {
          ZQAppendFormat(anisou, "ANISOU%5d %-4s%c%-3s %c%4d%c %7d%7d%7d%7d%7d%7d        ", r.serialNumber,
                 atomName.c_str(), r.alternateLocation, residueName.c_str(), r.chain,
                 r.residueNumber, r.insertionCode, values[0], values[1], values[2], values[3],
                 values[4], values[5]);
        }
        previousHad = true;
      } else {
        if (previousHad) {
          Ter(previous);
          if (previous.modelNumber != 0) EndModel();
        }
        ++running;
        ZQAppendFormat(line, "ATOM  %5d %-4s UNL     1    %8.3f%8.3f%8.3f", running, atomName.c_str(),
               xyz[0], xyz[1], xyz[2]);
        if (m_flags & ZQPDBWriteRadiusColumn)
          ZQAppendFormat(line, "%6.2f", atom.GetRadius());
        else
          line += "  0.00";
        if (m_flags & ZQPDBWriteChargeColumn)
          ZQAppendFormat(line, "%7.3f", atom.GetPartialCharge());
        else
          line += "  0.00 ";
        if (atom.GetIdx() < m_serial.size()) m_serial[atom.GetIdx()] = running;
        previousHad = false;
      }
      first = false;
      if (elements) {
        line += "         ";
        ElementTail(line, element, atom.GetFormalCharge());
        if (!anisou.empty()) {
          anisou.resize(anisou.size() - 2);
          ElementTail(anisou, element, atom.GetFormalCharge());
        }
      }
      Put(line);
      if (!anisou.empty()) Put(anisou);
    }
    if (previousHad) {
      Ter(previous);
      if (previous.modelNumber != 0) EndModel();
    }
  }

  void EndModel() {
    if (!m_ownModels) return;
    Put("ENDMDL");
    m_wroteModelLines = true;
  }

  int SerialOf(const ZQAtomBase& atom) const {
    return atom.GetIdx() < m_serial.size() ? m_serial[atom.GetIdx()] : 0;
  }

  void Conects() {
    std::vector<std::pair<int, unsigned>> entries;
    std::string line;
    for (AtomIter a(m_mol.IterAtoms()); !a.AtEnd(); ++a) {
      const int s = SerialOf(*a);
      const bool het = ZQResidueOfAtom(*a).hetAtom;
      entries.clear();
      for (BondIter b(a->IterBonds()); !b.AtEnd(); ++b) {
        const ZQAtomBase* partner = b->OtherEnd(&*a);
        if (!partner) continue;
        const int v = SerialOf(*partner);
        if (v == s || (v <= s && !(m_flags & ZQPDBWriteBothEnds))) continue;
        const unsigned order = b->GetOrder();
        if ((m_flags & ZQPDBWriteMultipleBonds) && order >= 2 && order <= 4)
          entries.emplace_back(v, order);
        else if ((m_flags & ZQPDBWriteAllBonds) ||
                 ((m_flags & ZQPDBWriteHetatmBonds) && (het || ZQResidueOfAtom(*partner).hetAtom)))
          entries.emplace_back(v, 1u);
      }
      if (entries.empty()) continue;
      std::sort(entries.begin(), entries.end());
      line.clear();
      ZQAppendFormat(line, "CONECT%5d", s);
      unsigned numbers = 0;
      for (const auto& [v, order] : entries) {
        if (numbers + order > 4) {
          Put(line);
          line.clear();
          ZQAppendFormat(line, "CONECT%5d", s);
          numbers = 0;
        }
        for (unsigned i = 0; i < order; ++i) ZQAppendFormat(line, "%5d", v);
        numbers += order;
      }
      Put(line);
    }
  }

  ZQMolBase& m_mol;
  const unsigned m_flags;
  const bool m_ownModels;
  bool m_wroteModelLines = false;
  std::vector<int> m_serial;
  std::string m_text;
};

// What the PDB writer holds back on its output stream. After the first
// molecule: its lines, until it is known whether another molecule follows
// (then they go into a model block) or not (then they are written alone).
// After more: the closing line of the file.
class HeldPDB : public zqmolostream::HeldOutput {
 public:
  std::string FinalText() const override { return models == 1 ? alone + closing : closing; }
  bool Continue(HeldOutput& next, std::string& text) override {
    auto* more = dynamic_cast<HeldPDB*>(&next);
    if (!more || more->models != 1) return false;
    AddModel(text, more->inModel.empty() ? more->alone : more->inModel, more->closing);
    return true;
  }

  // Appends the model block of the next molecule (its lines without model
  // lines of its own) to text, after the first molecule's block when that
  // is still held, and holds that molecule's closing line.
  void AddModel(std::string& text, const std::string& body, const std::string& nextClosing);

  // The first molecule's lines as written alone and, when they differ (the
  // molecule has model lines of its own), its lines for a model block.
  std::string alone;
  std::string inModel;
  std::string closing;
  int models = 0;
};

void AppendModel(std::string& text, int number, const std::string& body) {
  ZQAppendFormat(text, kModelLine, number);
  text += '\n';
  text += body;
  text += "ENDMDL\n";
}

void HeldPDB::AddModel(std::string& text, const std::string& body, const std::string& nextClosing) {
  if (models == 1) {
    AppendModel(text, 1, inModel.empty() ? alone : inModel);
    std::string().swap(alone);
    std::string().swap(inModel);
  }
  AppendModel(text, ++models, body);
  closing = nextClosing;
}

}  // namespace

bool ZQWritePDBMol(zqmolostream& out, ZQMolBase& mol, unsigned flags) {
  if (!ZQCanWriteCoordinatesOnly(mol, ZQFormatPDB)) return false;
  ZQWarnOpenDoubleBondsTakeCoordinates(mol, ZQFormatPDB);
  auto* held = dynamic_cast<HeldPDB*>(out.GetHeld());
  if (!held) {
    out.WriteHeld();
    auto first = std::make_unique<HeldPDB>();
    PDBWriter writer(mol, flags, true);
    first->alone = std::move(writer.Body());
    if (writer.WroteModelLines()) first->inModel = std::move(PDBWriter(mol, flags, false).Body());
    first->closing = writer.Closing();
    first->models = 1;
    out.Hold(std::move(first));
    return true;
  }
  // A second molecule: the output becomes one of model blocks, numbered
  // from 1, closed by a single closing line.
  std::string text;
  PDBWriter writer(mol, flags, false);
  held->AddModel(text, writer.Body(), writer.Closing());
  if (ZQPlatform::zqostream* stream = out.GetActiveStream()) {
    *stream << text;
    out.Flush();
  }
  return true;
}

namespace {

// Whether, with the charges read, every atom's bonds give a valence its
// element can have at its charge (the default valences of MDL connection
// tables): one of them exactly where the hydrogens are given as atoms, else
// one of them or, with hydrogens to come, less than the lowest. An atom of
// valence between two of them would be a radical, above the highest one
// impossible. Elements and charges without default valences fit any.
bool ChargesReadFit(const ZQMolBase& mol, bool hydrogensGivenAsAtoms) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned v = a->GetExplicitValence();
    const int q = a->GetFormalCharge();
    const unsigned z = a->GetAtomicNumber();
    const unsigned d = ZQMDLDefaultValence(v, q, z);
    if (d == v) continue;
    if (hydrogensGivenAsAtoms || d < v || d != ZQMDLDefaultValence(0, q, z)) return false;
  }
  return true;
}

}  // namespace

void ZQPDBHydrogensAndCharges(ZQMolBase& mol, bool structureGiven, bool fillHydrogens, bool perceiveCharges) {
  if (structureGiven) {
    const bool hydrogensGivenAsAtoms = ZQHydrogensGivenAsAtoms(mol);
    if (ChargesReadFit(mol, hydrogensGivenAsAtoms)) {
      if (!fillHydrogens) return;
      if (hydrogensGivenAsAtoms) {
        ZQFillImplicitHCountsFromCoordinates(mol);
        return;
      }
      for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
        a->SetImplicitHCount(ZQMDLDefaultValenceHydrogens(a.Target()));
      return;
    }
  }
  // A metal's charge cannot come from the geometry: the charge the file
  // states on a metal stays, and the charge model leaves a charged atom as
  // it is.
  if (perceiveCharges)
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
      if (a->GetFormalCharge() != 0 && !a->IsMetalElement()) a->SetFormalCharge(0);
  if (fillHydrogens) ZQFillImplicitHCountsFromCoordinates(mol);
  if (perceiveCharges) ZQFormalChargesFromValenceAndHydrogens(mol);
}

bool ZQReadPDBMol(zqmolistream& in, ZQMolBase& mol, unsigned flags) {
  return PDBReader(mol, flags).Read(in);
}

bool ZQReadPDBMol(zqmolistream& in, ZQMolBase& mol, unsigned flags, ZQPDBReadNotes& notes) {
  PDBReader reader(mol, flags);
  const bool ok = reader.Read(in);
  notes.bondOrdersGiven = reader.OrdersGiven();
  notes.elementColumns = reader.ElementColumns();
  return ok;
}

}  // namespace ROVeza
