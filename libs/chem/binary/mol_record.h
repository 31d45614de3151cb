#pragma once
// The "ZQMolBase" group: a whole plain molecule as one record whose nested
// records carry its generic data, title, connection table, atom texts,
// residues, SD and PDB pairs, number arrays, atom and bond data,
// coordinates and dimension, in that order, followed by the records kept
// while it was read.

#include "chem/binary/mol_records.h"
#include "chem/binary/record_groups.h"

namespace ZQSystem {

// Reads a molecule group into an (empty) molecule: the dimension is set to
// 3 first, then every nested record is applied in file order until one
// fails. No perception runs.
class ZQMolBaseReadFxn final : public ZQMolRecordReadFxn<ZQMolBaseReadFxn> {
 public:
  const char* Tag() const override { return "ZQMolBase"; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

// Hands the molecule to the handler's writer for ZQBase (not registered by
// any set; the group writes its generic data through ZQTransmogWriteFxn).
class ZQMolZQBaseWriteFxn final : public ZQMolRecordWriteFxn<ZQMolZQBaseWriteFxn> {
 public:
  const char* Tag() const override { return "ThisTagShouldNeverAppear"; }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

}  // namespace ZQSystem

namespace ROVeza {

// The "ZQMolBase" group writer with its sub-writers in emission order.
ZQSystem::ZQCollectWriteFxn<ZQMolBase> ZQMolBaseGroupWriter();

// The readers of a plain molecule's records in their registration order,
// with the given reader (when not null) right after the dimension reader.
void ZQAddMolRecordReaders(ZQBinaryIOHandler& handler, const ZQSystem::ZQReadFxnBase* afterDimension);
// The "ZQBase" group writer of generic data.
void ZQAddBaseGroupWriter(ZQBinaryIOHandler& handler);

// Registers what a handler needs to read and write plain molecules, in the
// order of the standard set: the molecule readers, the generic-data
// readers, the "ZQBase" group reader and writer, and the "ZQMolBase" group
// writer. True.
bool ZQRegisterMolRecordIO(ZQBinaryIOHandler& handler);

}  // namespace ROVeza
