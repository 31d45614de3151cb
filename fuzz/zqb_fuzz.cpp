// Reads arbitrary bytes as binary records: counts them, reads them into a
// data object through the generic-data and "ZQBase" group readers until the
// first failure, writes the object, reads that output into a fresh object
// and writes it again. The output must read back without failure, and the
// two outputs must be byte for byte the same.
//
// The same bytes are read as molecule records into a default molecule;
// after a read that succeeds, rings and aromaticity are perceived (as the
// naming does), the molecule is written, read into a fresh molecule and
// written again: both outputs must be the same.
//
// The same bytes are read as a run header, an annotation, an int grid and a
// float multi-grid; after a read that succeeds the history and the children
// are walked, and the value is written, read back and written again to the
// same bytes.
// They are read once more as a multi-conformer record (conformers, rotor
// records, compressed groups, query expressions nested in data items) into a
// default multi-conformer molecule, with the same write-read-write check.
// A molecule read with conformers but no atoms is not checked: its
// coordinate record is written, and its own reader refuses it. Expression
// records of the recursive kind, whose reading ends the process by design,
// are passed over.
//
// Last, the bytes go the program's way: a format-15 molecule stream with
// the standard handler reads them with ZQStreamReadMol and, on a stream of
// its own, ZQStreamReadMCMol; every molecule read gets ring and aromaticity
// perception, is written to a format-15 output stream, read back and
// written again to the same bytes, and a lazily unpacked copy of it (of
// the multi-conformer kind for ZQStreamReadMCMol) is packed and unpacked to
// the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <memory>

#include "chem/binary/annotation_records.h"
#include "chem/binary/generic_data.h"
#include "chem/binary/expression_records.h"
#include "chem/binary/grid_records.h"
#include "chem/binary/mc_mol_records.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/mol_record_support.h"
#include "chem/binary/molecule_record_set.h"
#include "chem/binary/object_records.h"
#include "chem/binary/standard_records.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/mol_factory.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/record_groups.h"
#include "platform/memory_stream.h"
#include "system/error_handler.h"

namespace {

class FuzzObject : public ZQSystem::ZQBase {
 public:
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<FuzzObject>(); }
  bool IsA(int id) const override { return id == TypeId() || ZQSystem::ZQBase::IsA(id); }
  FuzzObject* CreateCopy() const override { return new FuzzObject(*this); }
};

ROVeza::ZQBinaryIOHandler& Handler() {
  static ROVeza::ZQBinaryIOHandler* const handler = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    h->AddReader(ZQSystem::ZQGroupReadFxn<ZQSystem::ZQBase, ZQSystem::ZQBase>("ZQBase"));
    h->AddReader(ZQSystem::ZQBasePODReadFxn<ZQSystem::ZQBase>());
    ZQSystem::ZQCollectWriteFxn<ZQSystem::ZQBase> group("ZQBase", false);
    group.Append(new ZQSystem::ZQBasePODWriteFxn);
    h->AddWriter(group);
    return h;
  }();
  return *handler;
}

// Reads records until the first non-zero result, which it returns.
ROVeza::ZQBReturn ReadAll(const void* data, size_t size, FuzzObject& object) {
  ZQPlatform::zqisstream in(data, static_cast<uint32_t>(size), false);
  ROVeza::ZQBReturn result;
  while ((result = ROVeza::ZQBReadBaseRecord(in, object, Handler())) == ROVeza::ZQBSuccess) {
  }
  return result;
}

std::string Write(const FuzzObject& object) {
  ZQPlatform::zqosstream out;
  ROVeza::ZQBWriteBaseRecord(out, object, Handler());
  return out.GetString();
}

// The expression reader, except for a payload of the recursive kind.
class FuzzExprReadFxn final : public ZQSystem::ZQExprReadFxn {
 public:
  ZQSystem::ZQReadFxnBase* CreateCopy() const override { return new FuzzExprReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQExprBase*& result, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override {
    result = nullptr;
    ROVeza::ZQBPayloadBytes payload;
    if (!payload.Load(in, sizeLow, sizeHigh)) return ROVeza::ZQBIncorrectSize;
    if (payload.Size() != 0 && payload.Data()[0] == 21) return ROVeza::ZQBSuccess;
    ZQPlatform::zqisstream body(payload.Data(), payload.Size(), false);
    return ZQSystem::ZQExprReadFxn::Read(body, result, payload.Size(), 0, handler);
  }
};

ROVeza::ZQBinaryIOHandler& MolHandler() {
  static ROVeza::ZQBinaryIOHandler* const handler = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    ROVeza::ZQRegisterMoleculeRecordSet(*h, false);
    if (!h->ReplaceReader(FuzzExprReadFxn())) std::abort();
    return h;
  }();
  return *handler;
}

std::string WriteMol(const ROVeza::ZQMolBase& mol) {
  ZQPlatform::zqosstream out;
  ROVeza::ZQBWriteMolRecord(out, mol, MolHandler());
  return out.GetString();
}

void MolRoundTrip(const void* data, size_t size) {
  std::unique_ptr<ROVeza::ZQMolBase> mol(ROVeza::ZQNewMol());
  ZQPlatform::zqisstream in(data, static_cast<uint32_t>(size), false);
  if (ROVeza::ZQBReadMolRecord(in, *mol, MolHandler()) != ROVeza::ZQBSuccess) return;
  ROVeza::ZQPerceiveRingMembership(*mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(*mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
  const std::string first = WriteMol(*mol);
  // An empty molecule of dimension 3 without data writes no record at all:
  // there is nothing to read back.
  if (first.empty()) return;
  std::unique_ptr<ROVeza::ZQMolBase> back(ROVeza::ZQNewMol());
  ZQPlatform::zqisstream again(first.data(), static_cast<uint32_t>(first.size()), false);
  if (ROVeza::ZQBReadMolRecord(again, *back, MolHandler()) != ROVeza::ZQBSuccess) std::abort();
  if (WriteMol(*back) != first) std::abort();
}

// The records of whole objects held as data, headers, grids and
// annotations, after the molecule records.
ROVeza::ZQBinaryIOHandler& ValueHandler() {
  static ROVeza::ZQBinaryIOHandler* const handler = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    ROVeza::ZQRegisterMolRecordIO(*h);
    ROVeza::ZQRegisterContainerRecordIO(*h);
    ROVeza::ZQRegisterGridRecordIO(*h);
    ZQSystem::ZQRegisterAnnotationIO(*h);
    return h;
  }();
  return *handler;
}

template <class T>
std::string WriteValue(const T& value) {
  ZQPlatform::zqosstream out;
  ROVeza::ZQBWriteObjectRecord<T>(out, value, ValueHandler());
  return out.GetString();
}

// Reads one T; on success writes it, reads the output into a
// fresh T and writes that again: the read must succeed and both outputs
// must be the same.
template <class T>
void ValueRoundTrip(const void* data, size_t size, void (*walk)(const T&)) {
  T value;
  ZQPlatform::zqisstream in(data, static_cast<uint32_t>(size), false);
  if (ROVeza::ZQBReadObjectRecord<T>(in, value, ValueHandler()) != ROVeza::ZQBSuccess) return;
  walk(value);
  const std::string first = WriteValue<T>(value);
  T back;
  ZQPlatform::zqisstream again(first.data(), static_cast<uint32_t>(first.size()), false);
  if (first.empty()) return;  // a value without data writes no record
  if (ROVeza::ZQBReadObjectRecord<T>(again, back, ValueHandler()) != ROVeza::ZQBSuccess) std::abort();
  if (WriteValue<T>(back) != first) std::abort();
}

template <class T>
void WalkAll(ZQSystem::ZQIterBase<T>* iter) {
  for (ZQSystem::ZQIterHolder<T> it(iter); it.IsValid(); ++it) (void)it->HasAnyData();
}

void WalkHistory(const ZQSystem::ZQHeader& h) { WalkAll(h.GetHistory()); }
void WalkChildren(const ZQSystem::ZQAnnotation& a) { WalkAll(a.GetChildren()); }
template <class G>
void NoWalk(const G&) {}

std::string WriteMC(const ROVeza::ZQMCMolBase& mol) {
  ZQPlatform::zqosstream out;
  ROVeza::ZQBWriteMCMolRecord(out, mol, MolHandler());
  return out.GetString();
}

void MCMolRoundTrip(const void* data, size_t size) {
  ROVeza::ZQDefaultMCMol mol;
  ZQPlatform::zqisstream in(data, static_cast<uint32_t>(size), false);
  if (ROVeza::ZQBReadMCMolRecord(in, mol, MolHandler()) != ROVeza::ZQBSuccess) return;
  if (mol.NumConfs() != 0 && mol.AtomCount() == 0) return;
  const std::string first = WriteMC(mol);
  ROVeza::ZQDefaultMCMol back;
  ZQPlatform::zqisstream again(first.data(), static_cast<uint32_t>(first.size()), false);
  if (first.empty()) return;  // a molecule without data writes no record
  if (ROVeza::ZQBReadMCMolRecord(again, back, MolHandler()) != ROVeza::ZQBSuccess) std::abort();
  if (WriteMC(back) != first) std::abort();
}

// A format-15 input stream over the bytes, its standard handler with the
// expression reader that passes over the recursive kind.
bool OpenBinaryStream(ROVeza::zqmolistream& in, const void* data, size_t size) {
  if (!in.openstring(data, static_cast<uint32_t>(size)) || !in.SetFormat(ROVeza::ZQFormatBinaryV2)) return false;
  return in.GetBinaryIOHandler().ReplaceReader(FuzzExprReadFxn());
}

// Writes through a format-15 output stream; empty when the record could not
// be written (reported by the stream).
template <class Write>
std::string StreamBytes(Write write) {
  ROVeza::zqmolostream out;
  if (!out.openstring() || !out.SetFormat(ROVeza::ZQFormatBinaryV2)) std::abort();
  write(out);
  if (out.WriteFailed()) return std::string();
  return out.GetString();
}

void CheckStreamWrite(ROVeza::ZQMolBase& mol) {
  const std::string first = StreamBytes([&](ROVeza::zqmolostream& out) { ROVeza::ZQStreamWriteMol(out, mol); });
  if (first.empty() || !mol.HasAtoms()) return;
  ROVeza::zqmolistream in;
  if (!OpenBinaryStream(in, first.data(), first.size())) std::abort();
  ROVeza::ZQDefaultMol back;
  if (!ROVeza::ZQStreamReadMol(in, back)) std::abort();
  if (StreamBytes([&](ROVeza::zqmolostream& out) { ROVeza::ZQStreamWriteMol(out, back); }) != first) std::abort();
}

void CheckLazyCopy(const ROVeza::ZQMolBase& mol) {
  const std::string expected = WriteMol(mol);
  std::unique_ptr<ROVeza::ZQMolBase> lazy(ROVeza::ZQNewMolCopy(mol, ROVeza::ZQMolTypeLazy));
  if (!lazy->Compress()) return;  // a record that cannot be written keeps the graph
  if (!lazy->UnCompress()) std::abort();
  if (WriteMol(*lazy) != expected) std::abort();
}

// The same for a lazily unpacked multi-conformer copy.
void CheckLazyMCCopy(const ROVeza::ZQMCMolBase& mc) {
  const std::string expected = WriteMC(mc);
  std::unique_ptr<ROVeza::ZQMCMolBase> lazy(ROVeza::ZQNewMCMolCopy2(mc, ROVeza::ZQMCMolTypeLazy));
  if (!lazy->Compress()) return;
  if (!lazy->UnCompress()) std::abort();
  if (WriteMC(*lazy) != expected) std::abort();
  // Packed again without a change: the bytes stay and read back the same.
  if (!lazy->Compress() || !lazy->UnCompress()) std::abort();
  if (WriteMC(*lazy) != expected) std::abort();
}

void StreamPath(const void* data, size_t size) {
  {
    ROVeza::zqmolistream in;
    if (!OpenBinaryStream(in, data, size)) return;
    ROVeza::ZQDefaultMol mol;
    for (int n = 0; n < 64 && ROVeza::ZQStreamReadMol(in, mol); ++n) {
      ROVeza::ZQPerceiveRingMembership(mol);
      ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
      CheckStreamWrite(mol);
      CheckLazyCopy(mol);
    }
  }
  ROVeza::zqmolistream in;
  if (!OpenBinaryStream(in, data, size)) return;
  ROVeza::ZQDefaultMCMol mc;
  for (int n = 0; n < 64 && ROVeza::ZQStreamReadMCMol(in, mc); ++n) {
    ROVeza::ZQPerceiveRingMembership(mc);
    ROVeza::ZQMarkAromaticAtomsAndBonds(mc, ROVeza::ZQAromaticModelDefault, true, 6, false);
    if (mc.NumConfs() != 0 && mc.AtomCount() == 0) continue;
    const std::string first =
        StreamBytes([&](ROVeza::zqmolostream& out) { ROVeza::ZQStreamWriteMCMol(out, mc); });
    if (first.empty() || !mc.HasAtoms()) continue;
    ROVeza::zqmolistream again;
    if (!OpenBinaryStream(again, first.data(), first.size())) std::abort();
    ROVeza::ZQDefaultMCMol back;
    if (!ROVeza::ZQStreamReadMCMol(again, back)) std::abort();
    if (StreamBytes([&](ROVeza::zqmolostream& out) { ROVeza::ZQStreamWriteMCMol(out, back); }) != first)
      std::abort();
    CheckLazyMCCopy(mc);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    // Lazily unpacked molecules pack through the process-wide handler.
    if (!ROVeza::ZQPackingBinaryIOHandler().ReplaceReader(FuzzExprReadFxn())) std::abort();
    return true;
  }();
  (void)quiet;
  if (size > (1u << 20)) return 0;

  ZQPlatform::zqisstream counting(data, static_cast<uint32_t>(size), false);
  unsigned count = 0;
  ROVeza::ZQBCountRecords(counting, count);

  FuzzObject first;
  ReadAll(data, size, first);
  const std::string written = Write(first);

  FuzzObject second;
  // Everything written reads back to a clean end of the data.
  if (ReadAll(written.data(), written.size(), second) != ROVeza::ZQBReadTagFailed) std::abort();
  if (Write(second) != written) std::abort();

  MolRoundTrip(data, size);
  ValueRoundTrip<ZQSystem::ZQHeader>(data, size, WalkHistory);
  ValueRoundTrip<ZQSystem::ZQAnnotation>(data, size, WalkChildren);
  ValueRoundTrip<ZQSystem::ZQGrid<int>>(data, size, NoWalk);
  ValueRoundTrip<ZQSystem::ZQMultiGrid<float>>(data, size, NoWalk);
  MCMolRoundTrip(data, size);
  StreamPath(data, size);
  return 0;
}
