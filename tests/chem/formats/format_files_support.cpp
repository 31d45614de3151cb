/*
 * Drives in-memory molecule streams for the format tests and lists a molecule's atoms and bonds.
 * ReadFormat opens a stream on the bytes, sets the format and reads records until the stream
 * reports no more, then reports the refused-record count. Each WriteFormat opens a string stream,
 * sets the format, writes and returns the collected text. Stream setup failures become test
 * failures without stopping the helper.
 */
#include "format_files_support.h"

#include <gtest/gtest.h>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "system/iterator.h"

namespace vk_test_support {

using namespace ROVeza;

std::vector<ZQDefaultMol> ReadFormat(const std::string& bytes, unsigned format, unsigned* bad) {
  zqmolistream in;
  // The byte count is passed as 32 bits.
  EXPECT_TRUE(in.openstring(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_TRUE(in.SetFormat(format));
  std::vector<ZQDefaultMol> mols;
  ZQDefaultMol mol;
  while (ZQStreamReadMol(in, mol)) mols.push_back(mol);
  // Read after the loop, so it counts every record refused in the whole text.
  if (bad) *bad = in.GetBadRecordCount();
  return mols;
}

std::string WriteFormat(const ZQMolBase& mol, unsigned format) {
  zqmolostream out;
  EXPECT_TRUE(out.openstring());
  EXPECT_TRUE(out.SetFormat(format));
  ZQStreamWriteMol(out, mol);
  return out.GetString();
}

std::string WriteFormat(const std::vector<ZQDefaultMol>& mols, unsigned format) {
  zqmolostream out;
  EXPECT_TRUE(out.openstring());
  EXPECT_TRUE(out.SetFormat(format));
  // Every write is expected to return 0.
  for (const ZQDefaultMol& mol : mols) EXPECT_EQ(ZQStreamWriteMol(out, static_cast<const ZQMolBase&>(mol)), 0u);
  return out.GetString();
}

ZQDefaultMol MolFromSmiles(const char* smiles) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
  return mol;
}

void PlaceAtomsApart(ZQMolBase& mol) {
  int i = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a, ++i) {
    // Atom i goes to (1.5i, 0 or 1 alternating, 0 or 0.5 in pairs): i = 0 to 3 give (0,0,0),
    // (1.5,1,0), (3,0,0.5), (4.5,1,0.5).
    const double xyz[3] = {1.5 * i, i % 2 ? 1.0 : 0.0, (i / 2) % 2 ? 0.5 : 0.0};
    mol.SetCoords(a.Target(), xyz);
  }
}

std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  return atoms;
}

std::vector<ZQBondBase*> BondsOf(const ZQMolBase& mol) {
  std::vector<ZQBondBase*> bonds;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  return bonds;
}

std::string HeavyAtomSmiles(ROVeza::ZQMolBase& mol) {
  // Hydrogen atoms are folded into counts, then rings and aromaticity are perceived before the
  // canonical SMILES is written.
  ROVeza::ZQFoldExplicitHydrogens(mol, false, false, false);
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
  std::string text;
  ROVeza::ZQWriteCanonicalSmiles(text, mol);
  return text;
}

}  // namespace vk_test_support
