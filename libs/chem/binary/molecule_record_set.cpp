#include "chem/binary/molecule_record_set.h"

#include <cstring>

#include "chem/binary/expression_records.h"
#include "chem/binary/generic_data.h"
#include "chem/binary/mc_mol_records.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/mol_records.h"
#include "chem/binary/record_groups.h"
#include "chem/binary/rotor_records.h"

namespace ROVeza {

namespace {

// The molecule group with the rotor marks after the dimension, ahead of the
// kept records.
ZQSystem::ZQCollectWriteFxn<ZQMolBase> MolGroupWithRotors() {
  const ZQSystem::ZQCollectWriteFxn<ZQMolBase> plain = ZQMolBaseGroupWriter();
  ZQSystem::ZQCollectWriteFxn<ZQMolBase> group(plain.Tag(), false);
  const auto& subs = plain.SubWriters();
  for (std::size_t i = 0; i < subs.size(); ++i) {
    if (i + 1 == subs.size()) group.Append(new ZQSystem::ZQMolRotorWriteFxn);
    group.Append(subs[i]->CreateCopy());
  }
  return group;
}

}  // namespace

bool ZQRegisterMoleculeRecordSet(ZQBinaryIOHandler& handler, bool compress) {
  using namespace ZQSystem;
  // The plain-molecule readers in their order, with the rotor marks after
  // the dimension.
  ZQBinaryIOHandler plain;
  ZQRegisterMolRecordIO(plain);
  for (const ZQReadFxnBase* reader : plain.Readers()) {
    handler.AddReader(*reader);
    if (std::strcmp(reader->Tag(), "ZQMolDimension") == 0) handler.AddReader(ZQMolRotorReadFxn());
  }
  handler.AddReader(ZQMCMolCartConfReadFxn());
  handler.AddReader(ZQMCMolBaseReadFxn(false));
  handler.AddReader(ZQMCMolBaseReadFxn(true));
  handler.AddReader(ZQMCMolConfPODReadFxn());
  handler.AddReader(ZQMCMolConfSDDataReadFxn());
  handler.AddReader(ZQMCMolConfPDBDataReadFxn());
  handler.AddReader(ZQMCMolConfEnergyReadFxn());
  handler.AddReader(ZQMCMolConfDimensionReadFxn());
  handler.AddReader(ZQMCMolConfTorsionsDefaultReadFxn());
  handler.AddReader(ZQMCMolBaseGroupReadFxn());
  handler.AddReader(ZQGroupReadFxn<ZQBase, ZQBase>("ZQBase"));
  handler.AddReader(ZQExprReadFxn());
  handler.AddReader(ZQQMolExprReadFxn());
  // The "ZQBase" group writer, then the molecule group with rotor marks.
  for (const ZQWriteFxnBase* writer : plain.Writers())
    if (writer->TypeId() != ZQTypeIdOf<ZQMolBase>()) handler.AddWriter(*writer);
  handler.AddWriter(MolGroupWithRotors());
  handler.AddWriter(ZQMCMolBaseGroupWriter(compress));
  handler.AddWriter(ZQQMolBaseGroupWriter());
  handler.AddWriter(ZQExprWriteFxn());
  return true;
}

}  // namespace ROVeza
