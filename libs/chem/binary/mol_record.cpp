/*
 * Builds the molecule group and registers its parts with a handler. The reader loads one
 * 32-bit-sized group payload into a nested stream and applies each nested record through
 * ZQBReadMolRecord. The group writer lists its sub-writers in the order their records are emitted.
 * ZQRegisterMolRecordIO adds the molecule readers, then the ZQBase group writer, then the molecule
 * group writer.
 */
#include "chem/binary/mol_record.h"

#include "chem/binary/generic_data.h"
#include "chem/model/mol_base.h"

namespace ZQSystem {

ROVeza::ZQBReturn ZQMolBaseReadFxn::Read(ZQPlatform::zqistream& in, ROVeza::ZQMolBase& mol, uint32_t sizeLow,
                                         uint32_t sizeHigh, ROVeza::ZQBinaryIOHandler& handler) const {
  // A size beyond 32 bits is refused, as by every other group reader.
  if (sizeHigh != 0) return ROVeza::ZQBIncorrectSize;
  ROVeza::ZQBGroupPayload payload;
  if (!payload.Load(in, sizeLow)) return ROVeza::ZQBIncorrectSize;
  // The dimension is set to 3 before any nested record, because the dimension writer omits 3. A
  // group without a dimension record therefore reads back as 3.
  mol.SetDimension(3);
  ZQPlatform::zqisstream& nested = payload.Stream();
  ROVeza::ZQBReturn result = ROVeza::ZQBSuccess;
  while (result == ROVeza::ZQBSuccess && !nested.AtEnd()) result = ROVeza::ZQBReadMolRecord(nested, mol, handler);
  return result;
}

bool ZQMolZQBaseWriteFxn::Write(ZQPlatform::zqostream& out, const ROVeza::ZQMolBase& mol,
                                ROVeza::ZQBinaryIOHandler& handler) const {
  // The molecule is written as a ZQBase object record through the handler.
  return ROVeza::ZQBWriteObjectRecord<ZQBase>(out, mol, handler);
}

}  // namespace ZQSystem

namespace ROVeza {

ZQSystem::ZQCollectWriteFxn<ZQMolBase> ZQMolBaseGroupWriter() {
  using namespace ZQSystem;
  ZQCollectWriteFxn<ZQMolBase> group("ZQMolBase", false);
  // Appending order is emission order. Generic data comes first and the connection table precedes
  // the per-atom records that rely on atom order. The dimension is near the end, followed by kept
  // unknown records.
  group.Append(new ZQTransmogWriteFxn<ZQMolBase, ZQBase>);
  group.Append(new ZQMolTitleWriteFxn);
  group.Append(new ZQMolCTWriteFxn);
  group.Append(new ZQMolAtomNamesWriteFxn);
  group.Append(new ZQMolAtomTypesWriteFxn);
  group.Append(new ZQMolResidueWriteFxn);
  group.Append(new ZQMolSDDataWriteFxn);
  group.Append(new ZQMolPDBDataWriteFxn);
  group.Append(new ZQMolPartialChargeWriteFxn);
  group.Append(new ZQMolEnergyWriteFxn);
  group.Append(new ZQMolRadiiWriteFxn);
  group.Append(new ZQMolAtomPODWriteFxn);
  group.Append(new ZQMolBondPODWriteFxn);
  group.Append(new ZQMolFloatCoordWriteFxn);
  group.Append(new ZQMolDimensionWriteFxn);
  group.Append(new ZQUnknownDataWriteFxn<ZQMolBase>);
  return group;
}

void ZQAddMolRecordReaders(ZQBinaryIOHandler& handler, const ZQSystem::ZQReadFxnBase* afterDimension) {
  using namespace ZQSystem;
  // Readers are added in this order. The optional afterDimension reader is placed right after the
  // dimension reader and is skipped when null.
  handler.AddReader(ZQMolBaseReadFxn());
  handler.AddReader(ZQMolTitleReadFxn());
  handler.AddReader(ZQMolCTReadFxn());
  handler.AddReader(ZQMolFloatCoordReadFxn());
  handler.AddReader(ZQMolAtomNamesReadFxn());
  handler.AddReader(ZQMolAtomTypesReadFxn());
  handler.AddReader(ZQMolAtomIntTypeReadFxn());
  handler.AddReader(ZQMolBondIntTypeReadFxn());
  handler.AddReader(ZQMolResidueReadFxn());
  handler.AddReader(ZQMolPartialChargeReadFxn());
  handler.AddReader(ZQMolEnergyReadFxn());
  handler.AddReader(ZQMolRadiiReadFxn());
  handler.AddReader(ZQMolDimensionReadFxn());
  if (afterDimension) handler.AddReader(*afterDimension);
  handler.AddReader(ZQBasePODReadFxn<ZQBase>());
  handler.AddReader(ZQBasePODReadFxn<ZQMolBase>());
  handler.AddReader(ZQMolSDDataReadFxn());
  handler.AddReader(ZQMolPDBDataReadFxn());
  handler.AddReader(ZQMolAtomPODReadFxn());
  handler.AddReader(ZQMolBondPODReadFxn());
  handler.AddReader(ZQGroupReadFxn<ZQMolBase, ZQBase>("ZQBase"));
}

void ZQAddBaseGroupWriter(ZQBinaryIOHandler& handler) {
  using namespace ZQSystem;
  ZQCollectWriteFxn<ZQBase> base("ZQBase", false);
  base.Append(new ZQBasePODWriteFxn);
  handler.AddWriter(base);
}

bool ZQRegisterMolRecordIO(ZQBinaryIOHandler& handler) {
  ZQAddMolRecordReaders(handler, nullptr);
  ZQAddBaseGroupWriter(handler);
  handler.AddWriter(ZQMolBaseGroupWriter());
  return true;
}

}  // namespace ROVeza
