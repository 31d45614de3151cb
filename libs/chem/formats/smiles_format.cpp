#include "chem/formats/smiles_format.h"

#include <atomic>
#include <cstring>

#include "chem/formats/byte_order_mark.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/stereo_seam.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "platform/stream.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

bool NotationWriter(std::string& text, const ZQMolBase& mol, unsigned options) {
  return ZQWriteSmilesString(text, mol, options);
}

std::atomic<ZQSmilesTextWriter> g_writer{&NotationWriter};

// The text of a line after its leading blanks: a SMILES line may be
// indented, and a line of blanks alone is no record.
char* SkipBlanks(char* line) { return line + std::strspn(line, " \t"); }

bool IsRecordLine(const char* text) { return text[0] != '\0' && text[0] != '#'; }

}  // namespace

void ZQSetSmilesTextWriter(ZQSmilesTextWriter writer) { g_writer.store(writer ? writer : &NotationWriter); }

ZQSmilesTextWriter ZQGetSmilesTextWriter() { return g_writer.load(); }

void ZQAppendSingleLineTitle(std::string& text, const char* title) {
  for (const char* p = title; *p; ++p) text += (*p == '\r' || *p == '\n') ? ' ' : *p;
}

namespace {

// The title a SMILES line carries: the text after the SMILES and the blanks
// that follow it. A refused record keeps it, so that its warning names it.
void KeepLineTitle(ZQMolBase& mol, const char* line) {
  const char* title = mol.GetTitle();
  if (title && *title) return;
  const char* p = line + std::strcspn(line, " \t");
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) mol.SetTitle(p);
}

}  // namespace

bool ZQReadSmilesRecord(zqmolistream& in, ZQMolBase& mol, int flavor) {
  ZQPlatform::zqistream* stream = in.GetActiveStream();
  if (!stream) return false;
  // One byte more than a line may hold tells a longer line, which the
  // stream has cut, from one that fits exactly.
  char line[ZQSmilesLineCapacity + 2];
  char* text = line;
  bool damaged = false;
  do {
    const int64_t start = stream->Tell();
    if (!stream->ReadLine(line, ZQSmilesLineCapacity + 1)) return false;
    ZQStripByteOrderMark(line, start);
    text = SkipBlanks(line);
    // The line reader drops control bytes; a SMILES read without them would
    // be another molecule, so such a line is a record, which the molecule
    // stream refuses, unless it is a comment. A line passed over is part of
    // no record and takes its damage with it.
    damaged = stream->LastLineDamaged() && text[0] != '#';
    if (!damaged && !IsRecordLine(text)) stream->TakeDamagedLine(nullptr);
  } while (!damaged && !IsRecordLine(text));
  in.NoteRecordText();
  if (damaged) {
    KeepLineTitle(mol, text);
    return false;
  }
  if (std::strlen(line) > ZQSmilesLineCapacity) {
    // A cut title is harmless; a cut SMILES text would be read as another
    // molecule, so the record is refused instead.
    if (std::strcspn(text, " \t") > ZQSmilesLineCapacity - static_cast<std::size_t>(text - line)) {
      ZQSystem::ZQGlobalErrorHandler.Warning("SMILES line longer than %u characters.", ZQSmilesLineCapacity);
      return false;
    }
    line[ZQSmilesLineCapacity] = '\0';
  }
  if (ZQReadSmilesString(mol, text, (flavor & 0x2) != 0, (flavor & 0x1) != 0)) return true;
  KeepLineTitle(mol, text);
  return false;
}

void ZQWriteSmilesRecord(zqmolostream& out, ZQMolBase& mol, int flavor) {
  ZQPerceiveByFlavor(flavor, mol, ZQAromaticModelDefault, true, 0, false);
  if ((flavor & 0x18) && ZQGeometryDimension(mol) >= 3) ZQStereoFromCoordinates(mol);
  std::string text;
  // A text that cannot be written comes back empty (the writer reports it);
  // the line is written all the same, so output lines follow input records.
  g_writer.load()(text, mol, static_cast<unsigned>(flavor) & 0x7ff);
  const char* title = mol.GetTitle();
  if (title && *title) {
    text += ' ';
    ZQAppendSingleLineTitle(text, title);
  }
  if (ZQPlatform::zqostream* active = out.GetActiveStream()) {
    active->WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
    out.EndLine();
  }
}

}  // namespace ROVeza
