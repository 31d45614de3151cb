#include "chem/formats/fasta_format.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/mol2_format.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/residue_templates.h"
#include "chem/formats/smiles_format.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/residue.h"
#include "chem/perceive/residue_seam.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "system/message_text.h"

namespace ROVeza {

namespace {

// The header line is read with this limit; the rest of a longer line is
// skipped.
constexpr unsigned kHeaderLimit = 80;
constexpr unsigned kLettersPerLine = 72;

// The peptide template kind a sequence letter selects (either case), or -1
// for a character that is skipped.
int KindOfLetter(int c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  switch (c) {
    case 'A': return 0;   // ALA
    case 'R': return 1;   // ARG
    case 'N': return 2;   // ASN
    case 'D': return 3;   // ASP
    case 'B': return 4;   // ASX
    case 'C': return 5;   // CYS
    case 'Q': return 6;   // GLN
    case 'E': return 7;   // GLU
    case 'Z': return 8;   // GLX
    case 'G': return 9;   // GLY
    case 'H': return 10;  // HIS
    case 'I': return 11;  // ILE
    case 'L': return 12;  // LEU
    case 'K': return 13;  // LYS
    case 'M': return 14;  // MET
    case 'F': return 15;  // PHE
    case 'P': return 16;  // PRO
    case 'S': return 17;  // SER
    case 'T': return 18;  // THR
    case 'W': return 19;  // TRP
    case 'Y': return 20;  // TYR
    case 'X': return 21;  // UNK
    case 'V': return 22;  // VAL
    default: return -1;
  }
}

struct Letter {
  const char* residue;
  char letter;
};

constexpr Letter kLetters[] = {
    {"ALA", 'A'}, {"  A", 'A'}, {"ARG", 'R'}, {"ASN", 'N'}, {"ASP", 'D'}, {"CYS", 'C'},
    {"CYX", 'C'}, {"CYH", 'C'}, {"  C", 'C'}, {"GLN", 'Q'}, {"GLU", 'E'}, {"GLY", 'G'},
    {"  G", 'G'}, {"HIS", 'H'}, {"HID", 'H'}, {"HIE", 'H'}, {"HIP", 'H'}, {"ILE", 'I'},
    {"LEU", 'L'}, {"LYS", 'K'}, {"MET", 'M'}, {"PHE", 'F'}, {"PRO", 'P'}, {"SER", 'S'},
    {"THR", 'T'}, {"  T", 'T'}, {"TRP", 'W'}, {"TYR", 'Y'}, {"VAL", 'V'}, {"UNK", 'X'},
    {"ASX", 'B'}, {"GLX", 'Z'}, {"  U", 'U'},
};

// Characters of a sequence line that are passed over: blanks, digits of
// position numbers, gaps and the stop mark.
bool IsSkippedInSequence(int c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v' || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.';
}

bool IsBlankLine(const char* line) { return line[std::strspn(line, " \t")] == '\0'; }

// Takes lines up to the next one that begins with ">", which is left unread,
// or to the end of the data.
void SkipToHeader(ZQPlatform::zqistream& stream) {
  bool lineStart = true;
  for (int c; (c = stream.PeekByte()) >= 0;) {
    if (lineStart && c == '>') return;
    stream.GetByte();
    lineStart = c == '\n' || c == '\r';
  }
}

void WriteText(zqmolostream& out, const std::string& text) {
  if (ZQPlatform::zqostream* active = out.GetActiveStream())
    active->WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

bool ZQSetStringValue(std::string& value, const char* text) {
  value = text != nullptr ? text : "";
  return true;
}

char ZQFASTALetterOfResidueCode(unsigned residueCode) {
  if (residueCode == 0) return 0;
  for (const Letter& l : kLetters)
    if (ZQResidueNameCode(l.residue) == residueCode) return l.letter;
  return 0;
}

bool ZQReadFASTAMol(zqmolistream& in, ZQMolBase& mol) {
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (stream == nullptr) return false;
  char line[kHeaderLimit + 1];
  // Blank lines before a header start no record.
  do {
    const int64_t start = stream->Tell();
    if (!stream->ReadLine(line, kHeaderLimit)) return false;
    ZQStripByteOrderMark(line, start);
  } while (IsBlankLine(line));
  in.NoteRecordText();
  if (line[0] != '>') {
    // Lines before a header make one unreadable record, up to the next
    // header.
    SkipToHeader(*stream);
    return false;
  }
  char* rest = line + 1;
  rest += std::strcspn(rest, " \t");
  char* title = ZQTrimBlanks(rest);
  if (*title) mol.SetTitle(title);

  ZQResidue record;
  record.name = "UNL";
  record.occupancy = 1.0f;
  record.temperatureFactor = 0.0f;
  record.fragmentNumber = 1;
  record.residueNumber = 1;
  int serial = 1;
  ZQAtomBase* previousC = nullptr;
  std::vector<ZQAtomBase*> atoms;
  // The record's lines (the header is line 1) up to the next line that
  // begins with ">". A character that is neither a residue letter nor one
  // passed over leaves the record unread and ends it with its line: that
  // line may be the next record's header without its ">", and the lines
  // after it, up to the next header, are then a record of their own, which
  // has no header and is refused by number rather than lost with this one.
  unsigned lineNumber = 2;
  unsigned badLine = 0;
  int badCharacter = 0;
  bool lineStart = true;
  for (int previous = '\n', c; (c = stream->PeekByte()) >= 0; previous = c) {
    if (lineStart && c == '>') break;
    stream->GetByte();
    lineStart = c == '\n' || c == '\r';
    if (lineStart) {
      if (c == '\r' || previous != '\r') ++lineNumber;
      if (badLine != 0) {
        if (c == '\r' && stream->PeekByte() == '\n') stream->GetByte();
        break;
      }
      continue;
    }
    if (badLine != 0) continue;
    const int kind = KindOfLetter(c);
    const ZQPeptideTemplate* t = kind < 0 ? nullptr : ZQPeptideTemplateOf(static_cast<unsigned>(kind));
    if (t == nullptr || t->atomCount < 3) {
      if (!IsSkippedInSequence(c)) {
        badLine = lineNumber;
        badCharacter = c;
      }
      continue;
    }
    record.name = t->residue;
    atoms.clear();
    for (unsigned i = 0; i < t->atomCount; ++i) {
      const ZQTemplateAtom& ta = t->atoms[i];
      ZQAtomBase* atom = mol.NewAtom(ta.element);
      atom->SetImplicitHCount(ta.hydrogens + (i == 0 && previousC == nullptr ? 1u : 0u));
      if (ta.charge != 0) atom->SetFormalCharge(ta.charge);
      atom->SetName(ta.name);
      record.serialNumber = serial++;
      ZQStoreAtomResidue(*atom, record);
      atoms.push_back(atom);
    }
    for (unsigned i = 0; i < t->bondCount; ++i) {
      const ZQTemplateBond& tb = t->bonds[i];
      if (tb.first < atoms.size() && tb.second < atoms.size())
        mol.NewBond(atoms[tb.first], atoms[tb.second], tb.order);
    }
    if (previousC != nullptr) mol.NewBond(previousC, atoms[0], 1);
    previousC = atoms[2];
    ++record.residueNumber;
  }
  if (badLine != 0) {
    const char character[2] = {static_cast<char>(badCharacter), '\0'};
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "Line %u of FASTA molecule \"%s\" has \"%s\", which is no residue letter; the molecule ends at that line "
        "and is not read.",
        badLine, ZQSystem::ZQMessageText(mol.GetTitle()).c_str(),
        ZQSystem::ZQMessageText(std::string_view(character, 1)).c_str());
    return false;
  }
  if (previousC != nullptr) {
    // The C-terminal oxygen belongs to the last residue.
    --record.residueNumber;
    ZQAtomBase* oxt = mol.NewAtom(8u);
    oxt->SetFormalCharge(-1);
    oxt->SetName(" OXT");
    record.serialNumber = serial++;
    ZQStoreAtomResidue(*oxt, record);
    mol.NewBond(previousC, oxt, 1);
  }
  return true;
}

void ZQWriteFASTAMol(zqmolostream& out, const ZQMolBase& mol, const char* identifier) {
  bool haveLast = false;
  ZQResidue last;
  unsigned column = 0;
  std::string text;
  const char* title = mol.GetTitle();
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (!ZQAtomCarriesResidue(&*a)) continue;
    const ZQResidue& residue = ZQResidueOfAtom(*a);
    if (haveLast && ZQResiduesMatch(residue, last)) continue;
    const char letter = ZQFASTALetterOfResidueCode(ZQResidueNameCode(residue));
    if (letter == 0) continue;
    if (!haveLast || residue.modelNumber != last.modelNumber || residue.chain != last.chain) {
      if (column != 0) {
        WriteText(out, text);
        out.EndLine();
        text.clear();
      }
      column = 0;
      text.assign(1, '>');
      if (identifier != nullptr) text.append(identifier);
      if (residue.chain != ' ' && residue.chain != 0) text += residue.chain;
      if (title != nullptr && *title) {
        text += ' ';
        ZQAppendSingleLineTitle(text, title);
      }
      WriteText(out, text);
      out.EndLine();
      text.clear();
    }
    last = residue;
    haveLast = true;
    text += letter;
    if (++column == kLettersPerLine) {
      WriteText(out, text);
      out.EndLine();
      text.clear();
      column = 0;
    }
  }
  if (column != 0) {
    WriteText(out, text);
    out.EndLine();
  }
}

}  // namespace ROVeza
