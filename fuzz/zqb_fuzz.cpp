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

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <memory>

#include "chem/binary/generic_data.h"
#include "chem/binary/mol_record.h"
#include "chem/model/mol_factory.h"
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

ROVeza::ZQBinaryIOHandler& MolHandler() {
  static ROVeza::ZQBinaryIOHandler* const handler = [] {
    auto* h = new ROVeza::ZQBinaryIOHandler;
    ROVeza::ZQRegisterMolRecordIO(*h);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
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
  return 0;
}
