#include "chem/formats/mol_reader.h"

#include <memory>
#include <string>
#include <vector>

#include "chem/formats/cdx_format.h"
#include "chem/binary/binary_v1_reader.h"
#include "chem/binary/expression_records.h"
#include "chem/binary/record.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/record_sync.h"
#include <cstring>
#include "chem/formats/fasta_format.h"
#include "chem/formats/macromodel_format.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mdl_match_expressions.h"
#include "chem/formats/mdl_molfile.h"
#include "chem/formats/mol2_format.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/pdb_data.h"
#include "chem/geometry/null_geometry.h"
#include "chem/formats/pdb_format.h"
#include "chem/formats/skc_format.h"
#include "chem/formats/smiles_format.h"
#include "chem/formats/xyz_format.h"
#include "chem/model/conf_test.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_factory.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_orders_from_geometry.h"
#include "chem/perceive/charges.h"
#include "chem/perceive/connectivity_from_coords.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "platform/stream.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQSystem::ZQGlobalErrorHandler;

namespace {

// The binary expression records make and write the MDL minimum hydrogen
// count, whose class lives here.
[[maybe_unused]] const bool kMinHCountRecords = ZQBInstallExprKind(
    ZQKindMinHCount, ZQBExprKindHooks{[](int value) -> ZQExprBase* { return new ZQMinHCountExpr(value); },
                                      [](const ZQExprBase& expr) {
                                        return static_cast<const ZQMinHCountExpr&>(expr).Value();
                                      }});

// A format whose reader has not been built: reported, and no input is
// consumed, so the read loop stops.
bool ReaderMissing(unsigned format) {
  ZQGlobalErrorHandler.Warning("No reader for %s format is available.", ZQFormatName(format).c_str());
  return false;
}

// What tells whether a failed attempt consumed any input.
struct ReadProgress {
  const ZQPlatform::zqistream* stream;
  int64_t position;
  bool pushedBack;

  explicit ReadProgress(const zqmolistream& in)
      : stream(in.GetActiveStream()),
        position(stream ? stream->Tell() : 0),
        pushedBack(stream && stream->HasPushedBackLine()) {}

  bool Moved(const zqmolistream& in) const {
    const ZQPlatform::zqistream* now = in.GetActiveStream();
    if (now != stream || in.QueuedCount() != 0) return true;
    if (!now) return false;
    return now->Tell() != position || now->HasPushedBackLine() != pushedBack;
  }
};

// Whether the record just read ran into the end of damaged (corrupt or cut
// short) compressed input: its last line ended with the data, not with a
// line end, and may be any part of what was written. A reader that looked
// at the next record's first line and put it back ended its record before
// that line, at a line end.
bool CutByDamage(const zqmolistream& in) {
  const ZQPlatform::zqistream* stream = in.GetActiveStream();
  return stream && in.InputDamaged() && stream->AtEnd() && !stream->HasPushedBackLine();
}

// How a warning names a record: by its title in quotes, or by its number in
// the data when it has none, so that every refused record can be found. A
// record that ran into damaged input is named by its number: the line that
// holds its title may be cut too.
std::string RecordLabel(const zqmolistream& in, const ZQMolBase& mol) {
  const char* title = mol.GetTitle();
  if (title && *title && !CutByDamage(in)) {
    std::string label(1, '"');
    label += ZQSystem::ZQMessageText(title);
    label += '"';
    return label;
  }
  return std::to_string(in.GetRecordNumber());
}

void ReportBadRecord(zqmolistream& in, const ZQMolBase& mol) {
  ZQGlobalErrorHandler.Warning("Error reading molecule %s in %s format.", RecordLabel(in, mol).c_str(),
                               ZQFormatName(in.GetFormat()).c_str());
  in.CountBadRecord();
}

// Names the record and shows its damaged line with a caret under the first
// control byte.
void ReportDamagedLine(const zqmolistream& in, const ZQMolBase& mol, const std::string& line) {
  size_t at = 0;
  while (at < line.size() &&
         !ZQPlatform::zqistream::IsDamagingByte(static_cast<unsigned char>(line[at])))
    ++at;
  const ZQSystem::ZQMessageExcerpt excerpt = ZQSystem::ZQMessageTextAround(line, at);
  ZQGlobalErrorHandler.Warning(
      "Molecule %s in %s format has a control byte in a line and is not read:",
      RecordLabel(in, mol).c_str(), ZQFormatName(in.GetFormat()).c_str());
  ZQGlobalErrorHandler.Warning("%s", excerpt.text.c_str());
  ZQGlobalErrorHandler.Warning("%s^", std::string(excerpt.column, ' ').c_str());
}

// A record whose bonds (and their orders) are to be read from its geometry
// cannot be read when its atoms all sit at one point: it is refused with a
// warning rather than read as loose atoms.
bool RefuseNullGeometry(const zqmolistream& in, const ZQMolBase& mol) {
  if (!ZQHasNullGeometry(mol)) return false;
  ZQGlobalErrorHandler.Warning("Molecule %s in %s format has all its atoms at one point; its bonds cannot be read.",
                               RecordLabel(in, mol).c_str(), ZQFormatName(in.GetFormat()).c_str());
  return true;
}

// A PDB record, then the perception steps its flavor asks for, in this
// order: bonds from coordinates, rings, bond orders from geometry, implicit
// hydrogens, formal charges. A record whose CONECT records list every bond
// (none is left to the distances) and give orders (repeated partners) keeps
// the orders it gives: its geometry does not second-guess them, and, with
// element columns on every atom line, its charges decide
// (ZQPDBHydrogensAndCharges).
bool ReadPDBRecord(zqmolistream& in, ZQMolBase& mol, int flavor) {
  ZQPDBReadNotes notes;
  if (!ZQReadPDBMol(in, mol, static_cast<unsigned>(flavor) & 0x7f, notes)) return false;
  if ((flavor & 0x800) && RefuseNullGeometry(in, mol)) return false;
  const unsigned listed = mol.BondCount();
  if (flavor & 0x800) ZQBondsFromCoordinates(mol, true);
  const bool ordersGiven = notes.bondOrdersGiven && mol.BondCount() == listed;
  if (flavor & 0x400) ZQPerceiveRingMembership(mol);
  if ((flavor & 0x200) && !ordersGiven) ZQBondOrdersFromGeometry(mol);
  ZQPDBHydrogensAndCharges(mol, ordersGiven && notes.elementColumns, flavor & 0x100, flavor & 0x80);
  return true;
}

// An XYZ record, then the perception steps its flavor asks for, in this
// order: bonds from coordinates, rings, bond orders from geometry, implicit
// hydrogens, formal charges.
bool ReadXYZRecord(zqmolistream& in, ZQMolBase& mol, int flavor) {
  if (!ZQReadXYZMol(in, mol)) return false;
  if ((flavor & 0x10) && RefuseNullGeometry(in, mol)) return false;
  if (flavor & 0x10) ZQBondsFromCoordinates(mol, true);
  if (flavor & 0x8) ZQPerceiveRingMembership(mol);
  if (flavor & 0x4) ZQBondOrdersFromGeometry(mol);
  if (flavor & 0x2) ZQFillImplicitHCountsFromCoordinates(mol);
  if (flavor & 0x1) ZQFormalChargesFromValenceAndHydrogens(mol);
  return true;
}

// A CDX document, then ring perception when the flavor asks for it.
bool ReadCDXRecord(zqmolistream& in, ZQMolBase& mol, int flavor) {
  const bool ok = ZQReadCDXMol(in, mol);
  if (ok && (flavor & 0x4000)) ZQPerceiveRingMembership(mol);
  return ok;
}

// A version-1 record: its first conformer fills the molecule, the others
// wait on the stream's queue as molecules of their own, in conformer order.
bool ReadBinaryV1Record(zqmolistream& in, ZQMolBase& mol, int flavor) {
  ZQDefaultMCMol mc;
  const int64_t position = in.tell();
  ZQPlatform::zqistream* bytes = in.GetActiveStream();
  // Any byte left begins a record, which is reported when it cannot be
  // read, at the end of the data too.
  if (bytes && bytes->PeekByte() >= 0) in.NoteRecordText();
  if (!bytes || !ZQReadZQBinaryV1(*bytes, mc)) {
    mol.CopyFrom(mc);
    return false;
  }
  ZQPerceiveByFlavor(flavor, mc, ZQAromaticModelDefault, true, 0, false);
  std::vector<ZQMCMolBase::Conf*> confs;
  for (ZQSystem::ZQIterHolder<ZQMCMolBase::Conf> c(mc.GetConfs()); !c.AtEnd(); ++c) confs.push_back(c.Target());
  for (std::size_t k = 0; k < confs.size(); ++k) {
    mc.SetActiveConf(confs[k]);
    if (k == 0)
      mol.CopyFrom(mc);
    else
      in.PushMol(ZQNewMolCopy(mc), position);
  }
  return !confs.empty();
}

// A conformer's generic data goes to the molecule made of it; its
// "ZQConfTitle" item becomes the molecule's title.
void TakeConformerData(ZQMolBase& mol, const ZQMCMolBase::Conf& conf) {
  static_cast<ZQSystem::ZQBase&>(mol).AppendData(conf);
  if (const std::string* title = mol.GetData<std::string>("ZQConfTitle")) {
    const std::string text = *title;
    mol.DeleteData("ZQConfTitle");
    mol.SetTitle(text);
  }
}

void ReportBinaryV2Failure(ZQBReturn code) {
  ZQGlobalErrorHandler.Warning("Error reading from ZQBinary v2, return value was \"%s\"", ZQBReturnString(code));
}

// The tag of the next record, not consumed; false at the end of the data.
bool PeekBinaryV2Tag(zqmolistream& in, char* tag) {
  ZQPlatform::zqistream* bytes = in.GetActiveStream();
  return bytes && ZQBPeekTag(*bytes, tag);
}

// The tag name of the first record that no reader took and that was kept
// whole on the object; null when there is none.
const std::string* KeptRecordName(const ZQMCMolBase& read) {
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> i(read.GetDataIter(ZQBUnknownDataTag()));
  if (!i.IsValid()) return nullptr;
  const auto* entry = dynamic_cast<const ZQSystem::ZQBaseDataT<ZQUnknownZQBData>*>(&*i);
  return entry ? &entry->GetValue().GetTag() : nullptr;
}

// Whether a whole record that gave no molecule is one of the other kinds a
// molecule file holds at its top level: a multi-conformer molecule without
// atoms, or a named record (the run header, a query molecule) that the
// molecule stream passes over. The tag of a record that only ever stands
// inside another (an atom, a title, ...), a code that names no tag and a
// name of no top-level record say that the bytes are no molecule file, or
// a damaged one.
bool OtherTopLevelRecord(int code, const ZQMCMolBase& read) {
  if (code == ZQBCodeOfTagName("ZQMCMolBase", 11) || code == ZQBCodeOfTagName("zZQMCMolBase", 12)) return true;
  if (code != 0) return false;
  const std::string* name = KeptRecordName(read);
  return !name || *name == "ZQHeader" || *name == "ZQQMolBase";
}

// After a version-2 record the data go on with another record or end. A
// record whose size field was damaged leaves them out of step, and every
// record after it would be read from the wrong bytes: the next record that
// can be found is read next, and the bytes passed over are said. When none
// can be found the rest of the input is not read, which is said too.
void KeepBinaryV2InStep(zqmolistream& in, bool read) {
  ZQPlatform::zqistream* bytes = in.GetActiveStream();
  if (!bytes) return;
  // After a record that failed, a named record (whose tag begins with 0)
  // is too weak a sign: the failed record's last bytes are often 0.
  if (ZQBAtTopLevelRecord(*bytes) && (read || bytes->PeekByte() != 0)) return;
  const int64_t from = bytes->Tell();
  uint64_t skipped = 0;
  if (ZQBFindNextRecord(*bytes, in.GetBinaryIOHandler(), skipped)) {
    if (skipped != 0)
      ZQGlobalErrorHandler.Warning("%llu bytes of ZQBinary v2 data from position %lld begin no record and are not read.",
                                   static_cast<unsigned long long>(skipped), static_cast<long long>(from));
    return;
  }
  ZQGlobalErrorHandler.Warning(
      "ZQBinary v2 data from position %lld on hold no record that can be read; the rest of the input is not read.",
      static_cast<long long>(from));
  in.close();
}

bool ReadOneBinaryV2Record(zqmolistream& in, ZQMolBase& mol);

// A version-2 record, and the data kept in step after it.
bool ReadBinaryV2Record(zqmolistream& in, ZQMolBase& mol) {
  char tag[ZQBTagBufferSize] = "";
  if (!PeekBinaryV2Tag(in, tag)) return false;
  const bool read = ReadOneBinaryV2Record(in, mol);
  KeepBinaryV2InStep(in, read);
  return read;
}

// A version-2 record: a molecule record fills the molecule; a
// multi-conformer record gives its first conformer to the molecule and
// queues the others as molecules of their own, in conformer order.
bool ReadOneBinaryV2Record(zqmolistream& in, ZQMolBase& mol) {
  char tag[ZQBTagBufferSize] = "";
  if (!PeekBinaryV2Tag(in, tag)) return false;
  // A record has begun: when it cannot be read it is reported, at the end
  // of the data too (a record cut short).
  in.NoteRecordText();
  ZQPlatform::zqistream& bytes = *in.GetActiveStream();
  const int code = bytes.PeekByte();
  if (std::strcmp(tag, "ZQMolBase") == 0) {
    const ZQBReturn result = ZQBReadMolRecord(bytes, mol, in.GetBinaryIOHandler());
    if (result == ZQBSuccess) return true;
    ReportBinaryV2Failure(result);
    return false;
  }
  ZQDefaultMCMol mc;
  const int64_t position = in.tell();
  const ZQBReturn result = ZQBReadMCMolRecord(bytes, mc, in.GetBinaryIOHandler());
  std::vector<ZQMCMolBase::Conf*> confs;
  for (ZQSystem::ZQIterHolder<ZQMCMolBase::Conf> c(mc.GetConfs()); !c.AtEnd(); ++c) confs.push_back(c.Target());
  if (result != ZQBSuccess) {
    mol.CopyFrom(mc);
    if (!confs.empty()) TakeConformerData(mol, *confs.front());
    ReportBinaryV2Failure(result);
    return false;
  }
  if (!mc.HasAtoms() && !OtherTopLevelRecord(code, mc)) {
    const std::string* kept = code == 0 ? KeptRecordName(mc) : nullptr;
    const std::string name = ZQSystem::ZQMessageText(kept ? kept->c_str() : tag);
    if (name.empty())
      ZQGlobalErrorHandler.Warning("ZQBinary v2 record of tag code %d holds no molecule.", code);
    else
      ZQGlobalErrorHandler.Warning("ZQBinary v2 record \"%s\" holds no molecule.", name.c_str());
    return false;
  }
  for (std::size_t k = 0; k < confs.size(); ++k) {
    mc.SetActiveConf(confs[k]);
    if (k == 0) {
      mol.CopyFrom(mc);
      TakeConformerData(mol, *confs[k]);
    } else {
      ZQMolBase* queued = ZQNewMolCopy(mc);
      TakeConformerData(*queued, *confs[k]);
      in.PushMol(queued, position);
    }
  }
  return true;
}

bool Gather(zqmolistream& in, ZQMCMolBase& mc) {
  const ZQConfTestBase& test = in.GetConfTest();
  const bool fromQueue = ZQCheckConfCache(in, mc);
  if (fromQueue && in.QueuedCount() != 0) return true;
  std::unique_ptr<ZQMolBase> read(ZQNewMol());
  if (!fromQueue) {
    if (!ZQStreamReadMol(in, *read)) {
      mc.Clear();
      return false;
    }
    test.CompareMols(*read, *read);
    test.CombineMols(mc, *read);
    read->Clear();
  }
  int64_t position = in.tell();
  while (ZQStreamReadMol(in, *read)) {
    if (!test.CompareMols(mc, *read)) {
      // The first molecule of the next structure waits for the next call.
      in.PushMol(read.release(), position);
      break;
    }
    test.CombineMols(mc, *read);
    read->Clear();
    position = in.tell();
  }
  ZQGatherConfPDBPairs(mc);
  return true;
}

}  // namespace

bool ZQReadMolByFormat(ZQMolBase& mol, zqmolistream& in) {
  const unsigned format = in.GetFormat();
  const int flavor = in.GetFlavor(format);
  switch (format) {
    case ZQFormatUndefined:
      ZQGlobalErrorHandler.Error(std::string("Input molecule format not correctly defined."));
      ZQGlobalErrorHandler.Error(std::string("File format not supported for reading."));
      return false;
    case ZQFormatSmiles:
    case ZQFormatIsoSmiles:
    case ZQFormatCanSmiles:
      return ZQReadSmilesRecord(in, mol, flavor);
    case ZQFormatMDLMol:
    case ZQFormatSDF:
    case ZQFormatRDF:
      return ZQReadMDLRecord(in, mol);
    case ZQFormatPDB:
      return ReadPDBRecord(in, mol, flavor);
    case ZQFormatMOL2:
      return ZQReadMOL2Mol(in, mol, flavor & 1);
    case ZQFormatMOL2H:
      return ZQReadMOL2Mol(in, mol, true);
    case ZQFormatXYZ:
      return ReadXYZRecord(in, mol, flavor);
    case ZQFormatFASTA:
      return ZQReadFASTAMol(in, mol);
    case ZQFormatMacroModel:
      if (!ZQReadMacroModelMol(in, mol)) return false;
      if (flavor & 0x80) ZQFormalChargesFromValence(mol);
      return true;
    case ZQFormatCDX:
      return ReadCDXRecord(in, mol, flavor);
    case ZQFormatSketch:
      return ZQReadSKCMol(in, mol);
    case ZQFormatBinaryV1:
      return ReadBinaryV1Record(in, mol, flavor);
    case ZQFormatBinaryV2:
      return ReadBinaryV2Record(in, mol);
    default:
      if (!ZQIsReadableFormat(format)) {
        ZQGlobalErrorHandler.Error(std::string("File format not supported for reading."));
        return false;
      }
      return ReaderMissing(format);
  }
}

bool ZQStreamReadMol(zqmolistream& in, ZQMolBase& mol) {
  if (ZQMolBase* queued = in.PopMol()) {
    mol.CopyFrom(*queued);
    delete queued;
    return true;
  }
  bool ok = false;
  for (;;) {
    mol.Clear();
    const ReadProgress before(in);
    in.TakeRecordText();
    in.TakeRecordRefused();
    if (ZQPlatform::zqistream* stream = in.GetActiveStream()) stream->TakeDamagedLine(nullptr);
    ok = ZQReadMolByFormat(mol, in);
    // A record read up to damaged input may be any part of what was
    // written: it is refused.
    const bool cut = ok && CutByDamage(in);
    if (cut) ok = false;
    // So is a record with a line that held a control byte: the line the
    // reader got without it is another line. Lines of text that the reader
    // passes over on its way to a record count with that record.
    std::string damagedLine;
    ZQPlatform::zqistream* stream = in.GetActiveStream();
    const bool damaged = stream && stream->TakeDamagedLine(&damagedLine);
    if (damaged) ok = false;
    const bool valid = in.IsValid();
    // At the end of the data a failed attempt is a record only when it met
    // some of its text (a last record cut short, a last line that does not
    // parse); blank lines at the end are none.
    const bool recordText = in.TakeRecordText();
    const bool refused = in.TakeRecordRefused();
    const bool bad = !ok && (cut || valid || mol.HasAtoms() || recordText || damaged);
    if (ok || bad) in.CountRecord();
    if (cut) {
      ZQGlobalErrorHandler.Warning("Molecule %s in %s format is cut short by damaged input and is not read.",
                                   RecordLabel(in, mol).c_str(), ZQFormatName(in.GetFormat()).c_str());
      in.CountBadRecord();
    } else if (damaged) {
      ReportDamagedLine(in, mol, damagedLine);
      in.CountBadRecord();
    } else if (bad && refused) {
      in.CountBadRecord();
    } else if (bad) {
      ReportBadRecord(in, mol);
    }
    // A record read without atoms is passed over, but said so: a record
    // never disappears from a run without a word.
    // Binary files hold records of other kinds (run headers, query
    // molecules), which read as molecules without atoms: those are passed
    // over without a word.
    if (ok && !mol.HasAtoms() && in.GetFormat() != ZQFormatBinaryV2)
      ZQGlobalErrorHandler.Warning("Molecule %s in %s format has no atoms and is skipped.",
                                   RecordLabel(in, mol).c_str(), ZQFormatName(in.GetFormat()).c_str());
    if (!valid || (ok && mol.HasAtoms())) break;
    // A reader that neither read a molecule nor consumed input would be
    // called again forever: stop here.
    if (!before.Moved(in)) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    mol.Clear();
    return false;
  }
  // A record whose atoms all sit at one point was written from a molecule
  // without coordinates: it has no dimension, so that nothing after the
  // read (stereo perception, the program's stereo from 3D) measures it.
  if (mol.GetDimension() != 0 && ZQHasNullGeometry(mol)) mol.SetDimension(0);
  if (in.GetFormat() != ZQFormatBinaryV2)
    ZQPerceiveByFlavor(in.GetFlavor(in.GetFormat()), mol, ZQAromaticModelDefault, true, 0, false);
  return mol.HasAtoms();
}

bool ZQStreamReadMol(zqmolistream& in, ZQMolBase* mol) { return mol && ZQStreamReadMol(in, *mol); }

bool ZQStreamReadMol(zqmolistream& in, ZQGraphMol& mol) { return ZQStreamReadMol(in, mol.Mol()); }

bool ZQCheckConfCache(zqmolistream& in, ZQMCMolBase& mc) {
  if (mc.NumConfs() != 1 || mc.HasAtoms()) {
    ZQGlobalErrorHandler.Error(std::string("Unexpected conformer already in molecule at check cache"));
    return false;
  }
  ZQMolBase* head = in.PopMol();
  if (!head) return false;
  const ZQConfTestBase& test = in.GetConfTest();
  test.CompareMols(*head, *head);
  test.CombineMols(mc, *head);
  delete head;
  while (ZQMolBase* next = in.PeekMol()) {
    if (!test.CompareMols(mc, *next)) break;
    test.CombineMols(mc, *next);
    delete in.PopMol();
  }
  return true;
}

void ZQGatherConfPDBPairs(ZQMCMolBase& mc) {
  for (ZQSystem::ZQIterHolder<ZQMCMolBase::Conf> conf(mc.GetConfs()); !conf.AtEnd(); ++conf) {
    if (!ZQMolHasAnyPDBPair(*conf)) continue;
    ZQMolCopyPDBPairs(mc, *conf);
    ZQMolClearPDBPairs(*conf);
  }
}

bool ZQStreamReadMCMol(zqmolistream& in, ZQMCMolBase& mc) {
  mc.Clear();
  const unsigned format = in.GetFormat();
  switch (format) {
    case ZQFormatSmiles:
    case ZQFormatIsoSmiles:
    case ZQFormatCanSmiles:
    case ZQFormatFASTA:
    case ZQFormatCDX:
    case ZQFormatSketch: {
      if (ZQMolBase* queued = in.PopMol()) {
        mc.CopyFrom(*queued);
        delete queued;
        return true;
      }
      std::unique_ptr<ZQMolBase> read(ZQNewMol());
      const bool ok = ZQStreamReadMol(in, *read);
      mc.CopyFrom(*read);
      return ok;
    }
    case ZQFormatBinaryV1: {
      if (ZQCheckConfCache(in, mc)) return true;
      ZQPlatform::zqistream* bytes = in.GetActiveStream();
      bool ok = false;
      while (bytes) {
        // Any byte left begins a record, reported when it cannot be read.
        const bool begun = bytes->PeekByte() >= 0;
        ok = ZQReadZQBinaryV1(*bytes, mc);
        if (ok) {
          ZQFillImplicitHCounts(mc);
          ZQFormalChargesFromValence(mc);
          ZQPerceiveByFlavor(in.GetFlavor(format), mc, ZQAromaticModelDefault, true, 0, false);
        } else if (begun || mc.HasAtoms()) {
          ZQGlobalErrorHandler.Warning("Error reading multi-conformer mol \"%s\" with %s format.",
                                       ZQSystem::ZQMessageText(mc.GetTitle()).c_str(),
                                       "ZQBinary v1");
          in.CountBadRecord();
        }
        if (!in.IsValid() || (ok && mc.HasAtoms())) break;
      }
      if (!ok) mc.Clear();
      return ok;
    }
    case ZQFormatBinaryV2: {
      if (in.QueuedCount() != 0) return Gather(in, mc);
      char tag[ZQBTagBufferSize];
      if (!PeekBinaryV2Tag(in, tag)) return false;
      if (std::strcmp(tag, "ZQMolBase") == 0) return Gather(in, mc);
      ZQPlatform::zqistream& bytes = *in.GetActiveStream();
      bool ok = false;
      for (;;) {
        const int64_t before = bytes.Tell();
        const bool begun = bytes.PeekByte() >= 0;
        const ZQBReturn result = ZQBReadMCMolRecord(bytes, mc, in.GetBinaryIOHandler());
        ok = result == ZQBSuccess;
        if (!ok && (begun || mc.HasAtoms())) {
          ZQGlobalErrorHandler.Warning("Error reading multi-conformer mol \"%s\" from %s.\nReturn value was \"%s\"",
                                       ZQSystem::ZQMessageText(mc.GetTitle()).c_str(), ZQFormatName(format).c_str(),
                                       ZQBReturnString(result));
          in.CountBadRecord();
        }
        if (!in.IsValid() || (ok && mc.HasAtoms())) break;
        // A record that consumed nothing would be met again forever.
        if (bytes.Tell() == before) break;
        mc.Clear();
      }
      if (!ok) mc.Clear();
      return ok;
    }
    default:
      if (!ZQIsReadableFormat(format)) {
        ZQGlobalErrorHandler.Warning("Format %s was not readable.", ZQFormatName(format).c_str());
        return false;
      }
      return Gather(in, mc);
  }
}

}  // namespace ROVeza
