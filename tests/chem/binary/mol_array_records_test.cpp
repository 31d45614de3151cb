// Per-atom and per-bond arrays, atom text lists and the generic data of
// single atoms and bonds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "binary_test_support.h"
#include "mol_record_test_support.h"
#include "chem/binary/mol_records.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/smiles_reader.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using mol_record_test::Atoms;
using mol_record_test::FromSmiles;
using mol_record_test::Read;
using mol_record_test::Write;

// The raw pattern tells -0.0 from 0.0, which == cannot.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST(MolTextLists, NamesAndTypes) {
  auto mol = FromSmiles("CCO");
  const auto atoms = Atoms(*mol);
  atoms[0]->SetName("C1");
  atoms[2]->SetName("O1");
  const std::string names = Write(ZQSystem::ZQMolAtomNamesWriteFxn(), *mol);
  // Each atom's name ends in a zero in atom order; an unnamed atom is a lone zero. 0x87 is the
  // length 7.
  EXPECT_EQ(Hex(names), "11 87 43 31 00 00 4F 31 00");
  // When every type is empty the writer emits no record at all.
  EXPECT_EQ(Write(ZQSystem::ZQMolAtomTypesWriteFxn(), *mol), "");  // every type empty

  auto back = FromSmiles("CCO");
  ASSERT_EQ(Read(ZQSystem::ZQMolAtomNamesReadFxn(), names, *back), ZQBSuccess);
  EXPECT_STREQ(Atoms(*back)[0]->GetName(), "C1");
  EXPECT_STREQ(Atoms(*back)[1]->GetName(), "");
  EXPECT_STREQ(Atoms(*back)[2]->GetName(), "O1");

  // Fewer texts than atoms leave the rest; the last text may lack its zero.
  auto part = FromSmiles("CCO");
  Atoms(*part)[2]->SetStringType("keep");
  // Two texts for three atoms: the third atom keeps "keep", and the last text "N" has no
  // terminating zero.
  ASSERT_EQ(Read(ZQSystem::ZQMolAtomTypesReadFxn(), Bytes("12 85 43 2E 33 00 4E"), *part), ZQBSuccess);
  EXPECT_STREQ(Atoms(*part)[0]->GetStringType(), "C.3");
  EXPECT_STREQ(Atoms(*part)[1]->GetStringType(), "N");
  EXPECT_STREQ(Atoms(*part)[2]->GetStringType(), "keep");
  // A payload cut short by the end of the data.
  EXPECT_EQ(Read(ZQSystem::ZQMolAtomTypesReadFxn(), Bytes("12 85 43 2E"), *part), ZQBIncorrectSize);
}

TEST(MolNumberArrays, WrittenWhenSomeValueIsNotZero) {
  auto mol = FromSmiles("CCO");
  // A fresh molecule has only zeros, so all three writers emit nothing.
  EXPECT_EQ(Write(ZQSystem::ZQMolPartialChargeWriteFxn(), *mol), "");
  EXPECT_EQ(Write(ZQSystem::ZQMolRadiiWriteFxn(), *mol), "");
  EXPECT_EQ(Write(ZQSystem::ZQMolFloatCoordWriteFxn(), *mol), "");

  // NaN is not zero, so this single value is enough to get the charges written.
  Atoms(*mol)[1]->SetPartialCharge(std::numeric_limits<float>::quiet_NaN());
  const std::string charges = Write(ZQSystem::ZQMolPartialChargeWriteFxn(), *mol);
  // 0x8D is 13: the mark plus three 4-byte floats.
  EXPECT_EQ(Hex(charges.substr(0, 3)), "15 8D 3F");
  auto back = FromSmiles("CCO");
  ASSERT_EQ(Read(ZQSystem::ZQMolPartialChargeReadFxn(), charges, *back), ZQBSuccess);
  EXPECT_TRUE(std::isnan(Atoms(*back)[1]->GetPartialCharge()));

  const float negZero[3] = {-0.0f, 0.0f, 0.0f};
  mol->SetCoords(Atoms(*mol)[2], negZero);
  const std::string coords = Write(ZQSystem::ZQMolFloatCoordWriteFxn(), *mol);
  // 0xA5 is 37, which is 1+9*4. A -0.0 coordinate is enough to get the array written.
  EXPECT_EQ(Hex(coords.substr(0, 3)), "14 A5 3F");
  back->SetDimension(2);
  ASSERT_EQ(Read(ZQSystem::ZQMolFloatCoordReadFxn(), coords, *back), ZQBSuccess);
  float xyz[3];
  back->GetCoords(Atoms(*back)[2], xyz);
  EXPECT_EQ(Bits(xyz[0]), Bits(-0.0f));
  // Reading the coordinates sets the molecule's dimension to 3 over the 2 set before.
  EXPECT_EQ(back->GetDimension(), 3);

  Atoms(*mol)[0]->SetRadius(1.7);
  Atoms(*mol)[0]->SetIntType(-5);
  ZQSystem::ZQIterHolder<ZQBondBase>(mol->IterBonds())->SetIntType(9);
  // The pairs are heap-allocated so the read and write functions can be held through their base
  // types; each pair is deleted at the end of its pass.
  for (const auto& [writer, reader] :
       std::vector<std::pair<const ZQSystem::ZQWriteFxn<ZQMolBase>*, const ZQSystem::ZQReadFxn<ZQMolBase>*>>{
           {new ZQSystem::ZQMolRadiiWriteFxn, new ZQSystem::ZQMolRadiiReadFxn},
           {new ZQSystem::ZQMolAtomIntTypeWriteFxn, new ZQSystem::ZQMolAtomIntTypeReadFxn},
           {new ZQSystem::ZQMolBondIntTypeWriteFxn, new ZQSystem::ZQMolBondIntTypeReadFxn}}) {
    const std::string record = Write(*writer, *mol);
    EXPECT_FALSE(record.empty()) << writer->Tag();
    EXPECT_EQ(Read(*reader, record, *back), ZQBSuccess) << writer->Tag();
    delete writer;
    delete reader;
  }
  // The radius is stored as a float, so it reads back as 1.7f widened, not as double 1.7.
  EXPECT_EQ(Atoms(*back)[0]->GetRadius(), static_cast<double>(1.7f));
  EXPECT_EQ(Atoms(*back)[0]->GetIntType(), -5);
  EXPECT_EQ(ZQSystem::ZQIterHolder<ZQBondBase>(back->IterBonds())->GetIntType(), 9);
}

TEST(MolNumberArrays, SizeMustFitTheMolecule) {
  MessageCapture capture;
  auto mol = FromSmiles("CCO");
  // Size 9: two values for three atoms.
  EXPECT_EQ(Read(ZQSystem::ZQMolPartialChargeReadFxn(), Bytes("15 89 3F 00 00 80 3F 00 00 80 3F"), *mol),
            ZQBIncorrectSize);
  EXPECT_EQ(capture.Take(), "Warning: size of partial charge array appears to be corrupt\n");
  EXPECT_EQ(Atoms(*mol)[0]->GetPartialCharge(), 0.0);
  // Coordinates before the connection table: no atoms yet.
  std::unique_ptr<ZQMolBase> empty(ZQNewMol());
  // Thirteen bytes hold three floats, but a molecule with no atoms takes zero values.
  EXPECT_EQ(Read(ZQSystem::ZQMolFloatCoordReadFxn(), Bytes("14 8D 3F 00 00 80 3F 00 00 00 00 00 00 00 00"),
                 *empty),
            ZQBIncorrectSize);
  EXPECT_EQ(capture.Take(), "Warning: size of coordinate array appears to be corrupt\n");
  // A mark and no values fits a molecule of no atoms.
  EXPECT_EQ(Read(ZQSystem::ZQMolFloatCoordReadFxn(), Bytes("14 81 3F"), *empty), ZQBSuccess);
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Read(ZQSystem::ZQMolRadiiReadFxn(), Bytes("16 81 3F"), *mol), ZQBIncorrectSize);
  EXPECT_EQ(capture.Take(), "Warning: size of radii array appears to be corrupt\n");
  // Mark 01 and a single integer, but CCO has two bonds.
  EXPECT_EQ(Read(ZQSystem::ZQMolBondIntTypeReadFxn(), Bytes("24 85 01 01 00 00 00"), *mol), ZQBIncorrectSize);
  EXPECT_EQ(capture.Take(), "Warning: size of integer type array appears to be corrupt\n");
}

TEST(MolNumberArrays, ForeignMarkSwapsEveryValue) {
  auto mol = FromSmiles("C");
  ASSERT_EQ(Read(ZQSystem::ZQMolPartialChargeReadFxn(), Bytes("15 85 3F 00 00 80 3F"), *mol), ZQBSuccess);
  EXPECT_EQ(Atoms(*mol)[0]->GetPartialCharge(), 1.0);
  // With mark 00 the bytes 3F 80 00 00 are read big-endian and still give 1.0.
  ASSERT_EQ(Read(ZQSystem::ZQMolPartialChargeReadFxn(), Bytes("15 85 00 3F 80 00 00"), *mol), ZQBSuccess);
  EXPECT_EQ(Atoms(*mol)[0]->GetPartialCharge(), 1.0);
  // For the integer array, mark 02 makes 00 00 00 07 read as 7.
  ASSERT_EQ(Read(ZQSystem::ZQMolAtomIntTypeReadFxn(), Bytes("23 85 02 00 00 00 07"), *mol), ZQBSuccess);
  EXPECT_EQ(Atoms(*mol)[0]->GetIntType(), 7);
}

TEST(MolNumberArrays, MultiConformerMoleculeWritesNoCoordinates) {
  ZQDefaultMCMol mc;
  ASSERT_TRUE(ZQReadSmilesString(mc, "CO"));
  const float xyz[3] = {1.0f, 2.0f, 3.0f};
  mc.SetCoords(Atoms(mc)[0], xyz);
  // A multi-conformer molecule keeps coordinates in its conformers, so this writer emits nothing
  // for it.
  EXPECT_EQ(Write(ZQSystem::ZQMolFloatCoordWriteFxn(), mc), "");
}

TEST(MolPODRecords, AtomAndBondData) {
  auto mol = FromSmiles("CCO");
  Atoms(*mol)[2]->AddData("charge model", std::string("mmff"));
  // Only data with a named tag is written, so this value never appears in the record.
  Atoms(*mol)[1]->AddData(7001, 5);  // a tag number without a name: never written
  ZQSystem::ZQIterHolder<ZQBondBase>(mol->IterBonds())->AddData("bond note", 3);
  const std::string atoms = Write(ZQSystem::ZQMolAtomPODWriteFxn(), *mol);
  ASSERT_GE(atoms.size(), 3u);
  EXPECT_EQ(Hex(atoms.substr(0, 1)), "0C");
  // 0x82 names atom 2, the only atom with named data.
  EXPECT_EQ(Hex(atoms.substr(2, 3)), "82 01 3F");
  const std::string bonds = Write(ZQSystem::ZQMolBondPODWriteFxn(), *mol);
  EXPECT_EQ(Hex(bonds.substr(0, 1)), "0D");
  EXPECT_EQ(Hex(bonds.substr(2, 1)), "80");

  auto back = FromSmiles("CCO");
  ASSERT_EQ(Read(ZQSystem::ZQMolAtomPODReadFxn(), atoms, *back), ZQBSuccess);
  ASSERT_EQ(Read(ZQSystem::ZQMolBondPODReadFxn(), bonds, *back), ZQBSuccess);
  EXPECT_EQ(*Atoms(*back)[2]->GetData<std::string>("charge model"), "mmff");
  EXPECT_EQ(*ZQSystem::ZQIterHolder<ZQBondBase>(back->IterBonds())->GetData<int>("bond note"), 3);
  // Writing again what was read gives the same bytes.
  EXPECT_EQ(Write(ZQSystem::ZQMolAtomPODWriteFxn(), *back), atoms);

  // Position 5 in a molecule of three atoms; a payload cut short.
  std::string missing = atoms;
  // Position 5 names no atom of three, so the read gives ZQBNoParentClass.
  missing[2] = static_cast<char>(0x85);
  EXPECT_EQ(Read(ZQSystem::ZQMolAtomPODReadFxn(), missing, *back), ZQBNoParentClass);
  ZQBinaryIOHandler handler;
  ZQPlatform::zqisstream cut = In(Bytes("85 01"));
  // The size 5 claims more than the two bytes that are there.
  EXPECT_EQ(ZQSystem::ZQMolAtomPODReadFxn().Read(cut, *back, 5, 0, handler), ZQBIncorrectSize);
}

}  // namespace
