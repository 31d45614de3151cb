#pragma once
// Shared pieces of the molecule-record tests: molecules from SMILES, atoms
// in position order, and one record written or read through a single
// function object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/mol_records.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/smiles_reader.h"
#include "system/iterator.h"

namespace mol_record_test {

inline std::unique_ptr<ROVeza::ZQMolBase> FromSmiles(const std::string& smiles) {
  std::unique_ptr<ROVeza::ZQMolBase> mol(ROVeza::ZQNewMol());
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, smiles)) << smiles;
  return mol;
}

inline std::vector<ROVeza::ZQAtomBase*> Atoms(const ROVeza::ZQMolBase& mol) {
  std::vector<ROVeza::ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    atoms.push_back(a.Target());
  return atoms;
}

inline std::string Write(const ZQSystem::ZQWriteFxn<ROVeza::ZQMolBase>& writer, const ROVeza::ZQMolBase& mol) {
  ROVeza::ZQBinaryIOHandler handler;
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(writer.Write(out, mol, handler));
  return out.GetString();
}

// Reads one whole record (tag and size included) with the reader, which
// must consume exactly the payload when it succeeds.
inline ROVeza::ZQBReturn Read(const ZQSystem::ZQReadFxn<ROVeza::ZQMolBase>& reader, const std::string& record,
                              ROVeza::ZQMolBase& mol) {
  ROVeza::ZQBinaryIOHandler handler;
  ZQPlatform::zqisstream in = binary_test::In(record);
  char tag[ROVeza::ZQBTagBufferSize];
  unsigned char code = 0;
  EXPECT_TRUE(ROVeza::ZQBReadTag(in, tag, code));
  EXPECT_STREQ(tag, reader.Tag());
  const uint64_t size = ROVeza::ZQBReadDataLength(in);
  const ROVeza::ZQBReturn r =
      reader.Read(in, mol, static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32), handler);
  if (r == ROVeza::ZQBSuccess) {
    EXPECT_TRUE(in.AtEnd()) << "the payload must be consumed whole";
  }
  return r;
}

}  // namespace mol_record_test
