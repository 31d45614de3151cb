// The connection-table record: atom tokens, the bond table and its widths,
// hydrogen and stereo restoring, and the refusals of bad atom texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binary_test_support.h"
#include "chem/binary/mol_records.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "system/iterator.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;

std::unique_ptr<ZQMolBase> NewMol() { return std::unique_ptr<ZQMolBase>(ZQNewMol()); }

std::unique_ptr<ZQMolBase> FromSmiles(const std::string& smiles) {
  auto mol = NewMol();
  EXPECT_TRUE(ZQReadSmilesString(*mol, smiles)) << smiles;
  return mol;
}

std::string WriteCT(const ZQMolBase& mol) {
  ZQBinaryIOHandler handler;
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQSystem::ZQMolCTWriteFxn().Write(out, mol, handler));
  return out.GetString();
}

// Reads a whole "ZQMolCT" record (tag and size included).
ZQBReturn ReadCT(const std::string& record, ZQMolBase& mol) {
  ZQBinaryIOHandler handler;
  ZQPlatform::zqisstream in = In(record);
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  uint64_t size = 0;
  EXPECT_TRUE(ZQBReadTag(in, tag, code));
  EXPECT_STREQ(tag, "ZQMolCT");
  size = ZQBReadDataLength(in);
  const ZQBReturn r = ZQSystem::ZQMolCTReadFxn().Read(in, mol, static_cast<uint32_t>(size),
                                                      static_cast<uint32_t>(size >> 32), handler);
  EXPECT_TRUE(in.AtEnd()) << "the payload must be consumed whole";
  return r;
}

// A record from an atom text and raw bond-table bytes.
std::string CTRecord(const std::string& text, const std::string& table) {
  std::string payload;
  payload.push_back(static_cast<char>(0x80 | text.size()));
  payload += text + table;
  std::string record = "\x13";
  record.push_back(static_cast<char>(0x80 | payload.size()));
  return record + payload;
}

// The atom text of a written record.
std::string AtomText(const std::string& record) {
  const auto length = static_cast<unsigned char>(record[2]) & 0x7F;
  return record.substr(3, length);
}

std::string Isomeric(const ZQMolBase& mol) {
  std::string s;
  ZQWriteCanonicalIsomericSmiles(s, mol);
  return s;
}

std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  return atoms;
}

TEST(MolCTRecord, EthanolBytesAndHydrogens) {
  auto mol = NewMol();
  ZQAtomBase* c1 = mol->NewAtom(6);
  ZQAtomBase* c2 = mol->NewAtom(6);
  ZQAtomBase* o = mol->NewAtom(8);
  mol->NewBond(c1, c2, 1);
  mol->NewBond(c2, o, 1);
  c1->SetImplicitHCount(3);
  c2->SetImplicitHCount(2);
  o->SetImplicitHCount(1);
  const std::string record = WriteCT(*mol);
  EXPECT_EQ(Hex(record), "13 8B 83 43 43 4F 82 00 01 01 01 02 01");

  auto back = NewMol();
  EXPECT_EQ(ReadCT(record, *back), ZQBSuccess);
  const auto atoms = Atoms(*back);
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(atoms[0]->GetImplicitHCount(), 3u);
  EXPECT_EQ(atoms[1]->GetImplicitHCount(), 2u);
  EXPECT_EQ(atoms[2]->GetImplicitHCount(), 1u);
  EXPECT_EQ(back->BondCount(), 2u);
}

TEST(MolCTRecord, EmptyMoleculeWritesNothing) {
  auto mol = NewMol();
  EXPECT_EQ(WriteCT(*mol), "");
}

// Tokens written for single atoms and what comes back.
TEST(MolCTRecord, TokenCases) {
  struct Case {
    const char* smiles;
    const char* token;  // a fragment the atom text holds
  };
  const Case cases[] = {
      {"c1ccc[nH]1", "[nH]"},   {"[NH4+]", "[NH4+]"},     {"[2H]C", "[2H]"},
      {"[HH]", "[HH]"},         {"C[13CH2]O", "[13CH2]"}, {"[O-]C(=O)C", "[O-]"},
      {"[Fe+3]", "[Fe+3]"},     {"[Cu]", "[Cu]"},         {"[CH3:5]C", "[CH3:5]"},
      {"C[S](=O)(=O)C", "S"},   {"[SH2]", "S"},       {"c1ccsc1", "s"},
      {"CCl", "Cl"},            {"[se]1cccc1", "[se]"},   {"[Na+].[Cl-]", "[Na+][Cl-]"},
  };
  for (const Case& c : cases) {
    auto mol = FromSmiles(c.smiles);
    const std::string record = WriteCT(*mol);
    EXPECT_NE(AtomText(record).find(c.token), std::string::npos) << c.smiles << " -> " << AtomText(record);
    auto back = NewMol();
    EXPECT_EQ(ReadCT(record, *back), ZQBSuccess) << c.smiles;
    EXPECT_EQ(Isomeric(*back), Isomeric(*mol)) << c.smiles;
  }
}

TEST(MolCTRecord, BenzeneKeepsMarksAndHydrogens) {
  auto mol = FromSmiles("c1ccccc1");
  for (ZQAtomBase* a : Atoms(*mol)) a->SetInRing(true);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol->IterBonds()); !b.AtEnd(); ++b) b->SetInRing(true);
  const std::string record = WriteCT(*mol);
  EXPECT_EQ(AtomText(record), "cccccc");
  for (size_t i = 0; i < 6; ++i) {
    const unsigned char flags = static_cast<unsigned char>(record[record.size() - 1 - 3 * i]);
    EXPECT_TRUE(flags == 0xC1 || flags == 0xC2) << Hex(record);
  }
  auto back = NewMol();
  ASSERT_EQ(ReadCT(record, *back), ZQBSuccess);
  for (ZQAtomBase* a : Atoms(*back)) {
    EXPECT_TRUE(a->IsAromatic());
    EXPECT_TRUE(a->IsInRing());
    EXPECT_EQ(a->GetImplicitHCount(), 1u);
  }
}

TEST(MolCTRecord, StereoRoundTrips) {
  for (const char* smiles : {"C[C@H](N)O", "C[C@@H](N)O", "F/C=C/F", "F/C=C\\F", "N[C@@](C)(F)O",
                             "C/C=C/[C@H](Cl)CC", "Br/C(F)=C=C=C/Cl", "F/C(Br)=C=C=C/Cl",
                             "C/C=C=C=C=C=C\\C"}) {
    auto mol = FromSmiles(smiles);
    const std::string record = WriteCT(*mol);
    auto back = NewMol();
    ASSERT_EQ(ReadCT(record, *back), ZQBSuccess) << smiles;
    EXPECT_EQ(Isomeric(*back), Isomeric(*mol)) << smiles;
  }
  // A centre with three neighbours and one implicit hydrogen.
  auto mol = NewMol();
  ZQAtomBase* centre = mol->NewAtom(6);
  std::vector<ZQAtomBase*> nbrs;
  for (unsigned z : {6u, 7u, 8u}) {
    nbrs.push_back(mol->NewAtom(z));
    mol->NewBond(centre, nbrs.back(), 1);
    nbrs.back()->SetImplicitHCount(z == 6 ? 3 : (z == 7 ? 2 : 1));
  }
  centre->SetImplicitHCount(1);
  ASSERT_TRUE(centre->SetStereo(nbrs, 57, 3));
  const std::string record = WriteCT(*mol);
  EXPECT_EQ(AtomText(record), "[C@H]CNO");
  auto back = NewMol();
  ASSERT_EQ(ReadCT(record, *back), ZQBSuccess);
  const std::vector<ZQAtomBase*> backAtoms = Atoms(*back);
  const std::vector<ZQAtomBase*> backNbrs(backAtoms.begin() + 1, backAtoms.end());
  EXPECT_EQ(backAtoms[0]->GetStereo(backNbrs, 57), 3u);
}

TEST(MolCTRecord, RGroupsAndMaps) {
  auto mol = NewMol();
  mol->NewAtom(0)->SetMapNumber(7);
  EXPECT_EQ(AtomText(WriteCT(*mol)), "[R7]");
  // Map numbers of 2^31 and more are printed unsigned and read back.
  auto big = NewMol();
  big->NewAtom(0)->SetMapNumber(4000000000u);
  const std::string record = WriteCT(*big);
  EXPECT_EQ(AtomText(record), "[R4000000000]");
  auto back = NewMol();
  ASSERT_EQ(ReadCT(record, *back), ZQBSuccess);
  EXPECT_EQ(Atoms(*back)[0]->GetMapNumber(), 4000000000u);

  for (const char* text : {"[R12]", "[*:12]"}) {
    auto m = NewMol();
    ASSERT_EQ(ReadCT(CTRecord(text, Bytes("80")), *m), ZQBSuccess) << text;
    EXPECT_EQ(Atoms(*m)[0]->GetAtomicNumber(), 0u);
    EXPECT_EQ(Atoms(*m)[0]->GetMapNumber(), 12u) << text;
  }
}

// Atom texts as read: what each gives, or 4 for a text that does not parse.
TEST(MolCTRecord, AtomTextGrammar) {
  struct Case {
    const char* text;
    unsigned z, mass, hcount;
    int charge;
    bool aromatic;
  };
  const Case good[] = {
      {"D", 1, 2, 0, 0, false},        {"T", 1, 3, 0, 0, false},       {"[2H]", 1, 2, 0, 0, false},
      {"[13D]", 1, 2, 0, 0, false},    {"[Dy]", 66, 0, 0, 0, false},   {"b", 5, 0, 3, 0, false},
      {"[b]", 5, 0, 0, 0, false},      {"Br", 35, 0, 1, 0, false},     {"Cl", 17, 0, 1, 0, false},
      {"[as]", 33, 0, 0, 0, true},     {"[se]", 34, 0, 0, 0, true},    {"[te]", 52, 0, 0, 0, true},
      {"[cl]", 17, 0, 0, 0, false},    {"[Sc]", 21, 0, 0, 0, false},   {"[CH4]", 6, 0, 4, 0, false},
      {"[Fe+++]", 26, 0, 0, 3, false}, {"[O--]", 8, 0, 0, -2, false},  {"[N+2]", 7, 0, 0, 2, false},
      {"[#6]", 6, 0, 0, 0, false},     {"[#255]", 255, 0, 0, 0, false}, {"[HH]", 1, 0, 1, 0, false},
      {"[nH]", 7, 0, 1, 0, true},      {"[NH-32768]", 7, 0, 1, -32768, false},
      {"[NH255]", 7, 0, 255, 0, false}, {" C", 0, 0, 0, 0, false},
  };
  for (const Case& c : good) {
    auto mol = NewMol();
    ASSERT_EQ(ReadCT(CTRecord(c.text, Bytes("80")), *mol), ZQBSuccess) << c.text;
    if (c.text[0] == ' ') {  // a blank ends the text
      EXPECT_EQ(mol->AtomCount(), 0u);
      continue;
    }
    ASSERT_EQ(mol->AtomCount(), 1u) << c.text;
    const ZQAtomBase& a = *Atoms(*mol)[0];
    EXPECT_EQ(a.GetAtomicNumber(), c.z) << c.text;
    EXPECT_EQ(a.GetMass(), c.mass) << c.text;
    EXPECT_EQ(a.GetImplicitHCount(), c.hcount) << c.text;
    EXPECT_EQ(a.GetFormalCharge(), c.charge) << c.text;
    EXPECT_EQ(a.IsAromatic(), c.aromatic) << c.text;
  }
  for (const char* bad : {"[Rf]", "[99999999999C]", "[#300]", "[#4000000000]", "[#]", "[C", "[Q]", "[CHH]",
                          "[C@@@]", "[C:1H]", "[C:]", "[C++2]", "[C+32768]", "[C-32769]", "[NH256]",
                          "[R99999999999]", "[C:4294967296]", "[CH2H]", "C[Xx]C"}) {
    auto mol = NewMol();
    EXPECT_EQ(ReadCT(CTRecord(bad, Bytes("80")), *mol), ZQBIncorrectSize) << bad;
  }
}

TEST(MolCTRecord, RefusedRecords) {
  // An atom text longer than the payload.
  auto mol = NewMol();
  EXPECT_EQ(ReadCT(Bytes("13 83 90 43 43"), *mol), ZQBIncorrectSize);
  // An empty atom text.
  EXPECT_EQ(ReadCT(Bytes("13 82 80 80"), *mol), ZQBIncorrectSize);
  // A bond naming a position beyond the atoms: the bonds before it stay.
  auto cut = NewMol();
  EXPECT_EQ(ReadCT(CTRecord("CCC", Bytes("82 00 01 01 01 05 01")), *cut), ZQBIncorrectSize);
  EXPECT_EQ(cut->AtomCount(), 3u);
  EXPECT_EQ(cut->BondCount(), 1u);
  EXPECT_EQ(Atoms(*cut)[0]->GetImplicitHCount(), 3u);
  // A bond table cut short.
  auto shortTable = NewMol();
  EXPECT_EQ(ReadCT(CTRecord("CC", Bytes("82 00 01 01 00")), *shortTable), ZQBIncorrectSize);
  // Damaged tables: an order code no writer makes, an atom bonded to itself,
  // a bond count one short of the entries there (the last bond's bytes
  // left over) and one over.
  for (const auto& [text, table] : std::vector<std::pair<std::string, std::string>>{
           {"CC", "81 00 01 03"},
           {"CC", "81 00 01 1F"},
           {"CCC", "82 00 01 01 01 01 01"},
           {"CCC", "81 00 01 01 01 02 01"},
           {"CCC", "83 00 01 01 01 02 01"}}) {
    auto damaged = NewMol();
    EXPECT_EQ(ReadCT(CTRecord(text, Bytes(table)), *damaged), ZQBIncorrectSize) << table;
  }
  // A second table in one molecule.
  auto twice = FromSmiles("CC");
  EXPECT_EQ(ReadCT(CTRecord("C", Bytes("80")), *twice), ZQBIncorrectSize);
  EXPECT_EQ(twice->AtomCount(), 2u);
}

TEST(MolCTRecord, BondOrdersAndStereoWithoutReference) {
  auto mol = NewMol();
  ZQAtomBase* a = mol->NewAtom(6);
  ZQAtomBase* b = mol->NewAtom(6);
  mol->NewBond(a, b, 5);
  const std::string record = WriteCT(*mol);
  EXPECT_EQ(static_cast<unsigned char>(record.back()), 0x00);
  auto back = NewMol();
  ASSERT_EQ(ReadCT(record, *back), ZQBSuccess);
  ZQSystem::ZQIterHolder<ZQBondBase> bond(back->IterBonds());
  EXPECT_EQ(bond->GetOrder(), 0u);

  // Order codes 1, 2, 4, 8 give 1 to 4, and 0 (what the writer makes of
  // any other order) gives 0; codes no writer makes are refused below. A
  // cis flag on a bond whose ends have no other neighbour is dropped.
  for (const auto& [flag, order] : std::vector<std::pair<int, unsigned>>{
           {1, 1}, {2, 2}, {4, 3}, {8, 4}, {0, 0}, {0x10, 0}}) {
    std::string table = Bytes("81 00 01");
    table.push_back(static_cast<char>(flag));
    auto m = NewMol();
    ASSERT_EQ(ReadCT(CTRecord("[C][C]", table), *m), ZQBSuccess);
    ZQSystem::ZQIterHolder<ZQBondBase> bb(m->IterBonds());
    EXPECT_EQ(bb->GetOrder(), order) << flag;
    EXPECT_FALSE(bb->HasStereoSpecified(65));
  }
}

// Builds a chain of n carbons through the model.
std::unique_ptr<ZQMolBase> Chain(unsigned n) {
  auto mol = NewMol();
  ZQAtomBase* prev = nullptr;
  for (unsigned i = 0; i < n; ++i) {
    ZQAtomBase* a = mol->NewAtom(6);
    a->SetImplicitHCount(i == 0 || i + 1 == n ? 3 : 2);
    if (prev != nullptr) mol->NewBond(prev, a, 1);
    prev = a;
  }
  return mol;
}

TEST(MolCTRecord, PositionWidths) {
  auto mol = Chain(300);
  std::string record = WriteCT(*mol);
  // Payload: text length (2 bytes), 300 text bytes, bond count (2 bytes),
  // 299 entries of 5 bytes, the mark.
  const size_t tableStart = record.size() - 1 - 299 * 5;
  EXPECT_EQ(static_cast<unsigned char>(record.back()), 0x01);
  EXPECT_EQ(Hex(record.substr(tableStart, 5)), "00 00 01 00 01");
  auto back = NewMol();
  ASSERT_EQ(ReadCT(record, *back), ZQBSuccess);
  EXPECT_EQ(Isomeric(*back), Isomeric(*mol));

  // Any other mark: every position is read with its bytes exchanged, so
  // position 1 becomes 256, still an atom; 299 becomes 11009, beyond them.
  record.back() = 0x02;
  auto swapped = NewMol();
  EXPECT_EQ(ReadCT(record, *swapped), ZQBIncorrectSize);
  ZQSystem::ZQIterHolder<ZQBondBase> first(swapped->IterBonds());
  ASSERT_TRUE(first.IsValid());
  EXPECT_EQ(first->GetEndIdx(), 256u);

  auto large = Chain(70000);
  const std::string wide = WriteCT(*large);
  // Text length and bond count take three bytes each; the mark leads.
  EXPECT_EQ(static_cast<unsigned char>(wide[1 + 3 + 3 + 70000 + 3]), 0x01);
  EXPECT_EQ(Hex(wide.substr(1 + 3 + 3 + 70000 + 3 + 1, 9)), "00 00 00 00 01 00 00 00 01");
  auto wideBack = NewMol();
  ASSERT_EQ(ReadCT(wide, *wideBack), ZQBSuccess);
  EXPECT_EQ(wideBack->BondCount(), 69999u);
}

}  // namespace
