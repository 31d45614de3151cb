/*
 * Assembles the molecule part of the standard record set on a binary I/O handler: the molecule
 * readers, a molecule group writer rebuilt from the plain one, and the molecule writers.
 * ZQRegisterMoleculeRecordSet calls them in a fixed order: readers first, then the "ZQBase" group
 * writer, then the molecule writers.
 */
#include "chem/binary/molecule_record_set.h"

#include <cstring>

#include "chem/binary/expression_records.h"
#include "chem/binary/generic_data.h"
#include "chem/binary/mc_mol_records.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/mol_records.h"
#include "chem/binary/record_groups.h"
#include "chem/binary/rotor_records.h"
#include "system/container.h"

namespace ROVeza {

void ZQAddMoleculeReaders(ZQBinaryIOHandler& handler, bool torsions, bool containerGroup) {
  using namespace ZQSystem;
  const ZQMolRotorReadFxn rotors;
  ZQAddMolRecordReaders(handler, &rotors);
  handler.AddReader(ZQMCMolCartConfReadFxn());
  handler.AddReader(ZQMCMolBaseReadFxn(false));
  handler.AddReader(ZQMCMolBaseReadFxn(true));
  handler.AddReader(ZQMCMolConfPODReadFxn());
  handler.AddReader(ZQMCMolConfSDDataReadFxn());
  handler.AddReader(ZQMCMolConfPDBDataReadFxn());
  handler.AddReader(ZQMCMolConfEnergyReadFxn());
  handler.AddReader(ZQMCMolConfDimensionReadFxn());
  // Exactly one torsion reader is registered: with torsions it is the one that rebuilds conformers
  // from torsion records, otherwise the default one.
  if (torsions)
    handler.AddReader(ZQMCMolConfTorsionsReadFxn());
  else
    handler.AddReader(ZQMCMolConfTorsionsDefaultReadFxn());
  handler.AddReader(ZQMCMolBaseGroupReadFxn());
  // When asked, the container "ZQBase" group reader goes in ahead of the plain "ZQBase" group
  // reader that shares its tag.
  if (containerGroup) handler.AddReader(ZQGroupReadFxn<ZQContainer, ZQBase>("ZQBase"));
  handler.AddReader(ZQGroupReadFxn<ZQBase, ZQBase>("ZQBase"));
  handler.AddReader(ZQExprReadFxn());
  handler.AddReader(ZQQMolExprReadFxn());
}

ZQSystem::ZQCollectWriteFxn<ZQMolBase> ZQMolGroupWriter(bool atomIntTypes, bool bondIntTypes) {
  using namespace ZQSystem;
  const ZQCollectWriteFxn<ZQMolBase> plain = ZQMolBaseGroupWriter();
  ZQCollectWriteFxn<ZQMolBase> group(plain.Tag(), false);
  const auto& subs = plain.SubWriters();
  // The rotor writer is appended just before the last sub-writer. For example, subs A,
  // ZQMolAtomTypes, B with both flags set give A, ZQMolAtomTypes, atom int types, bond int types,
  // rotor, B. With one sub-writer the rotor comes first, and with none it is absent.
  for (std::size_t i = 0; i < subs.size(); ++i) {
    if (i + 1 == subs.size()) group.Append(new ZQMolRotorWriteFxn);
    group.Append(subs[i]->CreateCopy());
    if (std::strcmp(subs[i]->Tag(), "ZQMolAtomTypes") == 0) {
      if (atomIntTypes) group.Append(new ZQMolAtomIntTypeWriteFxn);
      if (bondIntTypes) group.Append(new ZQMolBondIntTypeWriteFxn);
    }
  }
  return group;
}

void ZQAddMoleculeWriters(ZQBinaryIOHandler& handler, bool compress, bool atomIntTypes, bool bondIntTypes) {
  handler.AddWriter(ZQMolGroupWriter(atomIntTypes, bondIntTypes));
  handler.AddWriter(ZQMCMolBaseGroupWriter(compress));
  handler.AddWriter(ZQQMolBaseGroupWriter());
  handler.AddWriter(ZQSystem::ZQExprWriteFxn());
}

// No torsion rebuilding, no container group reader and no integer-type records; always returns
// true.
bool ZQRegisterMoleculeRecordSet(ZQBinaryIOHandler& handler, bool compress) {
  ZQAddMoleculeReaders(handler, false, false);
  ZQAddBaseGroupWriter(handler);
  ZQAddMoleculeWriters(handler, compress, false, false);
  return true;
}

}  // namespace ROVeza
