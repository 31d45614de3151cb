// CDX documents: the item layer, the reader's handling of nodes, bonds and
// nesting, the writer's layout, and round trips of real molecules through
// the format 19 rows of the dispatch.

#include "chem/formats/cdx_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/chirality.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "format_files_support.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

using namespace ROVeza;
using vk_test_support::AtomsOf;
using vk_test_support::BondsOf;
using vk_test_support::MolFromSmiles;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// A CDX byte builder: little-endian numbers, objects and properties.
struct Cdx {
  std::string bytes;

  Cdx& Raw(const std::string& s) {
    bytes += s;
    return *this;
  }
  Cdx& U8(uint8_t v) {
    bytes += static_cast<char>(v);
    return *this;
  }
  Cdx& U16(uint16_t v) { return U8(v & 0xff).U8(v >> 8); }
  Cdx& U32(uint32_t v) { return U16(v & 0xffff).U16(v >> 16); }
  Cdx& Header() { return Raw(std::string("VjCD0100\x04\x03\x02\x01", 12) + std::string(16, '\0')); }
  Cdx& Object(uint16_t tag, uint32_t id) { return U16(tag).U32(id); }
  Cdx& End() { return U16(0); }
  Cdx& Prop(uint16_t tag, const std::string& data) {
    U16(tag).U16(static_cast<uint16_t>(data.size()));
    return Raw(data);
  }
  Cdx& Prop16(uint16_t tag, int16_t v) { return U16(tag).U16(2).U16(static_cast<uint16_t>(v)); }
  Cdx& Prop32(uint16_t tag, uint32_t v) { return U16(tag).U16(4).U32(v); }
  Cdx& Point2D(int32_t x, int32_t y) { return U16(0x0200).U16(8).U32(static_cast<uint32_t>(y)).U32(static_cast<uint32_t>(x)); }
  Cdx& Point3D(int32_t x, int32_t y, int32_t z) {
    return U16(0x0201).U16(12).U32(static_cast<uint32_t>(x)).U32(static_cast<uint32_t>(y)).U32(static_cast<uint32_t>(z));
  }
  // A node with optional element (-1 for none).
  Cdx& Node(uint32_t id, int element = -1) {
    Object(0x8004, id);
    if (element >= 0) Prop16(0x0402, static_cast<int16_t>(element));
    return End();
  }
  Cdx& Bond(uint32_t id, uint32_t begin, uint32_t end, uint16_t order = 1, int display = -1) {
    Object(0x8005, id).Prop32(0x0604, begin).Prop32(0x0605, end).U16(0x0600).U16(2).U16(order);
    if (display >= 0) Prop16(0x0601, static_cast<int16_t>(display));
    return End();
  }
  // Document, page and fragment starts.
  Cdx& Open() { return Header().Object(0x8000, 0).Object(0x8001, 1).Object(0x8003, 2); }
  // Fragment, page and document ends.
  Cdx& Close() { return End().End().End(); }
};

std::vector<ZQDefaultMol> ReadCdx(const std::string& bytes, unsigned* bad = nullptr) {
  return vk_test_support::ReadFormat(bytes, ZQFormatCDX, bad);
}

std::string WriteCdx(const ZQMolBase& mol) { return vk_test_support::WriteFormat(mol, ZQFormatCDX); }

std::string Canonical(ZQMolBase& mol) {
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 0, false);
  std::string text;
  ZQWriteCanonicalIsomericSmiles(text, mol);
  return text;
}

// ---------------------------------------------------------------------------
// Writer layout

TEST(CDXWriter, HeaderDocumentAndIdsInOrder) {
  ZQDefaultMol mol = MolFromSmiles("CO");
  mol.SetTitle("methanol");
  const std::string bytes = WriteCdx(mol);
  Cdx expected;
  expected.Header()
      .Object(0x8000, 0)
      .Prop(0x0003, std::string("\0\0ROVeza", 8))
      .Prop(0x0805, std::string("\x00\x00\x1e\x00", 4))
      .Object(0x8001, 1)
      .Object(0x8003, 2)
      .Prop(0x0008, std::string("\0\0methanol", 10))
      .Object(0x8004, 3)
      .Point3D(0, 0, 0)
      .Prop16(0x042B, 3)
      .End()
      .Object(0x8004, 4)
      .Point3D(0, 0, 0)
      .Prop16(0x0402, 8)
      .Prop16(0x042B, 1)
      .End()
      .Bond(5, 3, 4, 1)
      .Close();
  EXPECT_EQ(bytes, expected.bytes);
}

TEST(CDXWriter, BondOrderAndDisplayValues) {
  struct Case {
    unsigned order;
    bool aromatic;
    int stereo;  // -1: no stereo data
    uint16_t written;
    int display;  // -1: no display property
  } cases[] = {{1, false, -1, 1, -1}, {1, true, -1, 1, -1},  {2, false, -1, 2, -1},  {2, true, -1, 2, -1},
               {3, false, -1, 4, -1}, {4, false, -1, 8, -1},  {5, false, -1, 16, -1}, {6, false, -1, 32, -1},
               {7, false, -1, 1, -1}, {1, false, 1, 1, 3},     {1, false, 2, 1, 6},    {1, false, 5, 1, 0}};
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    ZQAtomBase* a = mol.NewAtom(6u);
    ZQAtomBase* b = mol.NewAtom(6u);
    ZQBondBase* bond = mol.NewBond(a, b, c.order);
    bond->SetAromatic(c.aromatic);
    if (c.stereo >= 0) bond->SetData<unsigned int>(ZQTagWedgeStereo, static_cast<unsigned>(c.stereo));
    zqmolostream out;
    ASSERT_TRUE(out.openstring());
    ASSERT_TRUE(ZQWriteCDXFile(out, mol));
    Cdx bond_bytes;
    bond_bytes.Object(0x8005, 5).Prop32(0x0604, 3).Prop32(0x0605, 4).U16(0x0600).U16(2).U16(c.written);
    if (c.display >= 0) bond_bytes.Prop16(0x0601, static_cast<int16_t>(c.display));
    bond_bytes.End().Close();
    const std::string bytes = out.GetString();
    ASSERT_GE(bytes.size(), bond_bytes.bytes.size());
    EXPECT_EQ(bytes.substr(bytes.size() - bond_bytes.bytes.size()), bond_bytes.bytes)
        << "order " << c.order << " aromatic " << c.aromatic << " stereo " << c.stereo;
  }
}

// A molecule whose coordinates give it a configuration is also drawn: each
// node holds its 3D position, then its 2D one (y first, down the page, in
// points of 30 / 1.54 per angstrom). Seen along z, the three neighbours of
// this centre stand well apart, so the drawing is the x and y of the
// coordinates; its one wedge starts at the centre. A molecule without a
// configuration is written without a drawing.
TEST(CDXWriter, MoleculesWithConfigurationsAreAlsoDrawn) {
  const double xyz[4][3] = {{1.30, 0, -0.46}, {0, 0, 0}, {-0.88, 1.52, -0.62}, {-0.97, -1.68, -0.68}};
  for (const char* smiles : {"FC(Cl)Br", "FC(Cl)Cl"}) {
    ZQDefaultMol mol = MolFromSmiles(smiles);
    const std::vector<ZQAtomBase*> atoms = AtomsOf(mol);
    for (size_t i = 0; i < atoms.size(); ++i) mol.SetCoords(atoms[i], xyz[i]);
    mol.SetDimension(3);
    const std::string bytes = WriteCdx(mol);
    const bool chiral = std::string(smiles) == "FC(Cl)Br";
    EXPECT_EQ(bytes.find(std::string("\x00\x02\x08\x00", 4)) != std::string::npos, chiral) << smiles;
    if (!chiral) continue;
    for (size_t i = 0; i < atoms.size(); ++i) {
      float p[3];
      mol.GetCoords(atoms[i], p);
      Cdx node;
      node.Object(0x8004, static_cast<uint32_t>(3 + i))
          .Point3D(static_cast<int32_t>(p[0] * 65536.0), static_cast<int32_t>(p[1] * 65536.0),
                   static_cast<int32_t>(p[2] * 65536.0))
          .Point2D(static_cast<int32_t>(p[0] * 1276675.375f), static_cast<int32_t>(-p[1] * 1276675.375f));
      EXPECT_NE(bytes.find(node.bytes), std::string::npos) << "atom " << i;
    }
    size_t wedges = 0;
    for (size_t at = bytes.find(std::string("\x01\x06\x02\x00", 4)); at != std::string::npos;
         at = bytes.find(std::string("\x01\x06\x02\x00", 4), at + 1))
      ++wedges;
    EXPECT_EQ(wedges, 1u);
    // The wedge's bond begins at the centre's node (id 4).
    Cdx begin;
    begin.Prop32(0x0604, 4);
    const size_t display = bytes.find(std::string("\x01\x06\x02\x00", 4));
    const size_t bond = bytes.rfind(std::string("\x05\x80", 2), display);
    ASSERT_NE(bond, std::string::npos);
    EXPECT_EQ(bytes.substr(bond + 6, begin.bytes.size()), begin.bytes);
  }
}

TEST(CDXWriter, MoleculeWithoutAtomsIsRefused) {
  MessageCapture capture;
  ZQDefaultMol mol;
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  EXPECT_FALSE(ZQWriteCDXFile(out, mol));
  EXPECT_EQ(out.GetString(), "");
  EXPECT_EQ(capture.Take(), "Warning: ZQWriteCDXFile: molecule not written because noatoms were found\n");
}

TEST(CDXWriter, AtomPropertiesAndCDXDataRoundTrip) {
  ZQDefaultMol mol = MolFromSmiles("[13CH3][N+](C)(C)[O-]");
  ZQAtomBase* first = AtomsOf(mol)[0];
  first->SetData<std::string>("CDX Atom Number", "17");
  first->SetData<bool>("CDX Show Query", true);
  first->SetData<bool>("CDX Show Atom Number", false);
  BondsOf(mol)[0]->SetData<bool>("CDX Show Stereo", true);
  const std::vector<ZQDefaultMol> back = ReadCdx(WriteCdx(mol));
  ASSERT_EQ(back.size(), 1u);
  const std::vector<ZQAtomBase*> atoms = AtomsOf(back[0]);
  ASSERT_EQ(atoms.size(), 5u);
  EXPECT_EQ(atoms[0]->GetMass(), 13u);
  EXPECT_EQ(atoms[0]->GetImplicitHCount(), 3u);
  EXPECT_EQ(atoms[1]->GetFormalCharge(), 1);
  EXPECT_EQ(atoms[4]->GetFormalCharge(), -1);
  EXPECT_EQ(atoms[4]->GetAtomicNumber(), 8u);
  EXPECT_EQ(*atoms[0]->GetData<std::string>("CDX Atom Number"), "17");
  EXPECT_TRUE(*atoms[0]->GetData<bool>("CDX Show Query"));
  // A false flag is not written.
  EXPECT_FALSE(atoms[0]->HasData("CDX Show Atom Number"));
  EXPECT_TRUE(*BondsOf(back[0])[0]->GetData<bool>("CDX Show Stereo"));
  // Charges are written as 32-bit numbers.
  const std::string bytes = WriteCdx(mol);
  EXPECT_NE(bytes.find(std::string("\x21\x04\x04\x00\xff\xff\xff\xff", 8)), std::string::npos);
  EXPECT_NE(bytes.find(std::string("\x21\x04\x04\x00\x01\x00\x00\x00", 8)), std::string::npos);
}

// ---------------------------------------------------------------------------
// Reader

TEST(CDXReader, HeaderMessages) {
  struct Case {
    std::string bytes;
    const char* message;
    bool read;
  } cases[] = {
      {"VjCD01", "Warning: CDX file header truncated!\n\n", false},
      {std::string("XjCD0100") + std::string(20, '\0'), "Warning: Incorrect CDX file magic number\n\n", false},
      {std::string("VjCD0200") + std::string(20, '\0') + Cdx().Object(0x8000, 0).Object(0x8003, 1).Node(2).End().End().bytes,
       "Warning: Unrecognized CDX file version number\n\n", true},
  };
  for (const Case& c : cases) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
    ASSERT_TRUE(in.SetFormat(ZQFormatCDX));
    ZQDefaultMol mol;
    EXPECT_EQ(ZQReadCDXMol(in, mol), c.read) << c.message;
    EXPECT_EQ(capture.Take(), c.message);
  }
}

TEST(CDXReader, DocumentWithoutEndTagStillYieldsItsMolecule) {
  MessageCapture capture;
  Cdx cdx;
  cdx.Open().Node(3, 8).End().End();  // fragment and page closed, document not
  unsigned bad = 0;
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes, &bad);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(capture.Take(),
            "Warning: Error: ReadData failed at position: " + std::to_string(cdx.bytes.size()) + "\n");
  EXPECT_EQ(AtomsOf(mols[0])[0]->GetImplicitHCount(), 2u);
}

// A document cut inside a fragment loses that fragment; one cut inside the
// page after a complete fragment keeps it, and the damage after it is a
// record that fails.
TEST(CDXReader, DocumentEndingInsideAnObjectFails) {
  for (int cut : {0, 1}) {  // inside the fragment, inside the page
    MessageCapture capture;
    Cdx cdx;
    cdx.Open().Node(3, 8);
    if (cut == 1) cdx.End();
    unsigned bad = 0;
    const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes, &bad);
    EXPECT_EQ(mols.size(), cut == 1 ? 1u : 0u) << cut;
    EXPECT_EQ(bad, 1u) << cut;
    EXPECT_NE(capture.Take().find("Error: ReadData failed at position: "), std::string::npos);
  }
}

TEST(CDXReader, NodeTypesElementsAndHydrogenCounts) {
  Cdx cdx;
  cdx.Open();
  cdx.Node(3);                                                  // no element: carbon, 4 H
  cdx.Object(0x8004, 4).Prop16(0x0402, 7).Prop16(0x0400, 4).End();  // not an element node: 0
  cdx.Object(0x8004, 5).Prop16(0x0402, 7).Prop16(0x042B, 0).End();  // given 0 H: stays 0
  cdx.Object(0x8004, 6).Prop16(0x0402, 8).Prop16(0x042B, 3).End();  // given 3 H
  cdx.Object(0x8004, 7).Prop16(0x0402, 17).U16(0x042E).U16(1).U8(0).U16(0x042F).U16(1).U8(0).End();
  cdx.Close();
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
  ASSERT_EQ(mols.size(), 1u);
  const std::vector<ZQAtomBase*> atoms = AtomsOf(mols[0]);
  ASSERT_EQ(atoms.size(), 7u);
  EXPECT_EQ(atoms[0]->GetAtomicNumber(), 6u);
  EXPECT_EQ(atoms[0]->GetImplicitHCount(), 4u);
  EXPECT_EQ(atoms[1]->GetAtomicNumber(), 0u);
  EXPECT_EQ(atoms[2]->GetAtomicNumber(), 7u);
  EXPECT_EQ(atoms[2]->GetImplicitHCount(), 0u);
  EXPECT_EQ(atoms[2]->GetIntType(), 0);
  EXPECT_EQ(atoms[3]->GetImplicitHCount(), 3u);
  EXPECT_EQ(atoms[3]->GetIntType(), 3);
  // H dot and H dash: hydrogens joined to the node, wedged and hashed.
  EXPECT_EQ(atoms[5]->GetAtomicNumber(), 1u);
  EXPECT_EQ(atoms[6]->GetAtomicNumber(), 1u);
  const std::vector<ZQBondBase*> bonds = BondsOf(mols[0]);
  ASSERT_EQ(bonds.size(), 2u);
  EXPECT_EQ(bonds[0]->GetBeginAtom(), atoms[4]);
  EXPECT_EQ(*bonds[0]->GetData<unsigned int>(ZQTagWedgeStereo), 2u);
  EXPECT_EQ(*bonds[1]->GetData<unsigned int>(ZQTagWedgeStereo), 1u);
}

TEST(CDXReader, AtomWithoutHydrogensGetsItsMDLValenceCountBack) {
  // A count of 0 is not written, so the reader cannot tell it from none.
  ZQDefaultMol mol = MolFromSmiles("C[N]C");
  EXPECT_EQ(AtomsOf(mol)[1]->GetImplicitHCount(), 0u);
  const std::vector<ZQDefaultMol> back = ReadCdx(WriteCdx(mol));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(AtomsOf(back[0])[1]->GetImplicitHCount(), 1u);
}

TEST(CDXReader, OnlyTheFirstPositionCounts) {
  Cdx cdx;
  cdx.Open();
  cdx.Object(0x8004, 3).Point3D(65536, 2 * 65536, -3 * 65536).Point2D(7 * 65536, 8 * 65536).Prop16(0x0402, 8).End();
  cdx.Object(0x8004, 4).Point2D(65536 / 2, 65536).Point3D(1, 1, 1).End();
  cdx.Close();
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
  ASSERT_EQ(mols.size(), 1u);
  const std::vector<ZQAtomBase*> atoms = AtomsOf(mols[0]);
  double xyz[3];
  mols[0].GetCoords(atoms[0], xyz);
  EXPECT_EQ(xyz[0], 1.0);
  EXPECT_EQ(xyz[1], 2.0);
  EXPECT_EQ(xyz[2], -3.0);
  EXPECT_EQ(atoms[0]->GetAtomicNumber(), 8u);  // the item after the skipped position
  mols[0].GetCoords(atoms[1], xyz);
  EXPECT_EQ(xyz[0], 0.5);
  EXPECT_EQ(xyz[1], -1.0);  // the y axis of the page points down
  EXPECT_EQ(mols[0].GetDimension(), 3);
}

TEST(CDXReader, BondOrdersAndDisplays) {
  struct Case {
    uint16_t order;
    int display;
    unsigned readOrder;
    bool aromatic;
    bool swapped;
    unsigned stereo;
  } cases[] = {
      {1, 0, 1, false, false, 0},  {2, 0, 2, false, false, 0},  {4, 0, 3, false, false, 0},
      {8, 0, 4, false, false, 0},  {0x80, 0, 1, true, false, 0}, {0x100, 0, 2, true, false, 0},
      {1, 2, 1, false, false, 1},  {1, 3, 1, false, false, 1},  {1, 4, 1, false, true, 1},
      {1, 6, 1, false, false, 2},  {1, 9, 1, false, false, 2},  {1, 11, 1, false, false, 2},
      {1, 7, 1, false, true, 2},   {1, 10, 1, false, true, 2},  {1, 12, 1, false, true, 2},
      {1, 5, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    Cdx cdx;
    cdx.Open().Node(3).Node(4);
    // A benzene ring around the tested bond makes aromatic bonds readable.
    if (c.order & 0x180) {
      for (uint32_t i = 5; i <= 8; ++i) cdx.Node(i);
      const uint32_t ring[6] = {3, 4, 5, 6, 7, 8};
      for (int i = 1; i < 6; ++i) cdx.Bond(20 + i, ring[i], ring[(i + 1) % 6], 0x80);
    }
    cdx.Bond(9, 3, 4, c.order, c.display).Close();
    const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
    ASSERT_EQ(mols.size(), 1u);
    const std::vector<ZQAtomBase*> atoms = AtomsOf(mols[0]);
    ZQBondBase* bond = atoms[0]->FindBond(atoms[1]);
    ASSERT_NE(bond, nullptr);
    if (c.order & 0x180) {
      EXPECT_TRUE(bond->IsAromatic()) << c.order;
    } else {
      EXPECT_EQ(bond->GetOrder(), c.readOrder) << c.order;
    }
    EXPECT_EQ(bond->GetBeginAtom(), c.swapped ? atoms[1] : atoms[0]) << c.display;
    EXPECT_EQ(bond->HasData(ZQTagWedgeStereo) ? *bond->GetData<unsigned int>(ZQTagWedgeStereo) : 0u, c.stereo)
        << c.display;
  }
}

// A drawing: the centre with F above it on the page (y points down), Cl
// lower right, Br lower left, and a wedge (display 6) or hash (3) towards F.
// Read as a drawing program and other readers read it: (S) with the wedge,
// (R) with the hash. With the same points as 3D positions the wedges say
// nothing: 3D coordinates give configurations of their own.
TEST(CDXReader, WedgesAreReadOnADrawingWithYDownThePage) {
  for (const bool threeD : {false, true})
    for (const int display : {6, 3}) {
      Cdx cdx;
      cdx.Open();
      const struct {
        uint32_t id;
        int32_t x, y;
        int element;
      } nodes[] = {{3, 0, 0, -1}, {4, 0, -30, 9}, {5, 26, 15, 17}, {6, -26, 15, 35}};
      for (const auto& n : nodes) {
        cdx.Object(0x8004, n.id);
        if (threeD) cdx.Point3D(n.x * 65536, n.y * 65536, n.id == 4 ? 10 * 65536 : 0);
        else cdx.Point2D(n.x * 65536, n.y * 65536);
        if (n.element >= 0) cdx.Prop16(0x0402, static_cast<int16_t>(n.element));
        cdx.End();
      }
      cdx.Bond(10, 3, 4, 1, display).Bond(11, 3, 5).Bond(12, 3, 6).Close();
      std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
      ASSERT_EQ(mols.size(), 1u);
      ZQAtomBase* centre = AtomsOf(mols[0])[0];
      if (threeD) {
        EXPECT_FALSE(centre->HasStereoSpecified(ZQTagAtomStereo)) << display;
        continue;
      }
      ZQDefaultMol expected = MolFromSmiles(display == 6 ? "F[C@H](Br)Cl" : "F[C@@H](Br)Cl");
      EXPECT_EQ(Canonical(mols[0]), Canonical(expected)) << display;
    }
}

// Aromatic rings are written with Kekule orders 1 and 2 (the bits 0x80 and
// 0x100 stand for orders 1.5 and 2.5) and read back aromatic.
TEST(CDXReader, AromaticBondsAreWrittenKekuleAndReadBackAromatic) {
  ZQDefaultMol mol = MolFromSmiles("Oc1ccccc1");
  const std::string bytes = WriteCdx(mol);
  EXPECT_EQ(bytes.find(std::string("\x00\x06\x02\x00\x80\x00", 6)), std::string::npos);
  EXPECT_EQ(bytes.find(std::string("\x00\x06\x02\x00\x00\x01", 6)), std::string::npos);
  size_t doubles = 0;
  for (size_t at = bytes.find(std::string("\x00\x06\x02\x00\x02\x00", 6)); at != std::string::npos;
       at = bytes.find(std::string("\x00\x06\x02\x00\x02\x00", 6), at + 1))
    ++doubles;
  EXPECT_EQ(doubles, 3u);
  const std::vector<ZQDefaultMol> back = ReadCdx(bytes);
  ASSERT_EQ(back.size(), 1u);
  size_t aromatic = 0;
  for (ZQBondBase* b : BondsOf(back[0])) aromatic += b->IsAromatic();
  EXPECT_EQ(aromatic, 6u);
}

// Every fragment of a document is a molecule of its own, wherever it lies;
// a fragment in a node belongs to the node's molecule.
TEST(CDXReader, EveryFragmentIsAMolecule) {
  Cdx cdx;
  cdx.Header().Object(0x8000, 0);
  cdx.Object(0x8003, 1).Node(2, 9).End();
  // In a group in a page, and in a node: read.
  cdx.Object(0x8001, 3).Object(0x8002, 4).Object(0x8003, 5).Node(6, 8);
  cdx.Object(0x8004, 7).Object(0x8003, 8).Node(9, 7).End().End();
  cdx.Object(0x8010, 10).Object(0x8004, 11).End().Prop16(0x0402, 5).End();  // unknown object skipped whole
  cdx.End().End().End().End();
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
  ASSERT_EQ(mols.size(), 2u);
  std::vector<unsigned> elements;
  for (ZQAtomBase* a : AtomsOf(mols[0])) elements.push_back(a->GetAtomicNumber());
  EXPECT_EQ(elements, (std::vector<unsigned>{9}));
  elements.clear();
  for (ZQAtomBase* a : AtomsOf(mols[1])) elements.push_back(a->GetAtomicNumber());
  EXPECT_EQ(elements, (std::vector<unsigned>{8, 6, 7}));
}

// A fragment with a field out of its range, or a bond to a node it lacks,
// is refused with a warning saying why; the fragment after it is read.
TEST(CDXReader, FragmentsWithFieldsOutOfRangeAreRefusedAndTheNextRead) {
  const struct {
    const char* fault;
    void (*body)(Cdx&);
  } cases[] = {
      {"a bond to node 99, which the fragment does not have", [](Cdx& c) { c.Node(3).Node(4, 8).Bond(5, 3, 99); }},
      {"a bond without both its ends", [](Cdx& c) { c.Node(3).Object(0x8005, 4).Prop32(0x0604, 3).End(); }},
      {"a node of element number -5, which is no element", [](Cdx& c) { c.Node(3, 0xFFFB); }},
      {"a node of element number 200, which is no element", [](Cdx& c) { c.Node(3, 200); }},
      {"a node of charge 99, beyond what an atom holds", [](Cdx& c) { c.Object(0x8004, 3).Prop(0x0421, "\x63").End(); }},
      {"a node of charge -99, beyond what an atom holds",
       [](Cdx& c) { c.Object(0x8004, 3).Prop32(0x0421, static_cast<uint32_t>(-99)).End(); }},
      {"a bond of order code 3, which is no single order", [](Cdx& c) { c.Node(3).Node(4).Bond(5, 3, 4, 3); }},
      {"a bond of order code 0, which is no single order", [](Cdx& c) { c.Node(3).Node(4).Bond(5, 3, 4, 0); }},
  };
  for (const auto& c : cases) {
    Cdx cdx;
    cdx.Header().Object(0x8000, 0).Object(0x8001, 1).Object(0x8003, 2);
    c.body(cdx);
    cdx.End().Object(0x8003, 40).Node(41, 9).End().End().End();
    MessageCapture capture;
    unsigned bad = 0;
    const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes, &bad);
    EXPECT_EQ(bad, 1u) << c.fault;
    ASSERT_EQ(mols.size(), 1u) << c.fault;
    EXPECT_EQ(AtomsOf(mols[0])[0]->GetAtomicNumber(), 9u) << c.fault;
    EXPECT_EQ(capture.Take(), std::string("Warning: Molecule 1 in CDX format has ") + c.fault + " and is not read.\n");
  }
  // Element 0 (the writer's atom of no element) and a charge within range
  // are read.
  Cdx cdx;
  cdx.Open().Node(3, 0).Object(0x8004, 4).Prop(0x0421, "\x0f").End().Close();
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_EQ(AtomsOf(mols[0])[0]->GetAtomicNumber(), 0u);
  EXPECT_EQ(AtomsOf(mols[0])[1]->GetFormalCharge(), 15);
}

// Damaged framing in the first of two pages: an end tag doubled, deleted,
// or a property one byte longer or shorter than its data. The fragment of
// the second page is read, or the warnings say that the rest of the input
// is not read: it is never lost without a word.
TEST(CDXReader, DamagedFramingNeverLosesAFragmentWithoutAWord) {
  for (int damage = 0; damage < 4; ++damage) {
    Cdx cdx;
    cdx.Header().Object(0x8000, 0).Object(0x8001, 1).Object(0x8003, 2);
    cdx.Object(0x8004, 3).U16(0x0402).U16(damage == 2 ? 3 : damage == 3 ? 1 : 2).U16(8).End();
    if (damage != 1) cdx.End();
    if (damage == 0) cdx.End();
    cdx.End().Object(0x8001, 4).Object(0x8003, 5).Node(6, 9).End().End().End();
    MessageCapture capture;
    unsigned bad = 0;
    const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes, &bad);
    const std::string said = capture.Take();
    bool fluorine = false;
    for (const ZQDefaultMol& mol : mols)
      for (ZQAtomBase* atom : AtomsOf(mol)) fluorine = fluorine || atom->GetAtomicNumber() == 9;
    EXPECT_TRUE(fluorine || said.find("is not read") != std::string::npos) << damage << ": " << said;
  }
}

TEST(CDXReader, SelfBondsAndRepeatedBondsArePassedOver) {
  Cdx cdx;
  cdx.Open().Node(3).Node(4).Bond(5, 3, 3).Bond(6, 3, 4, 2).Bond(7, 4, 3, 1).Close();
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
  ASSERT_EQ(mols.size(), 1u);
  const std::vector<ZQBondBase*> bonds = BondsOf(mols[0]);
  ASSERT_EQ(bonds.size(), 1u);
  EXPECT_EQ(bonds[0]->GetOrder(), 2u);
  std::string smiles;
  ZQWriteCanonicalSmiles(smiles, mols[0]);
  EXPECT_EQ(smiles, "C=C");
}

TEST(CDXReader, BondsBeforeTheirNodesGiveTheSameMolecule) {
  ZQDefaultMol mol = MolFromSmiles("OC(=O)c1ccncc1N");
  const std::string written = WriteCdx(mol);
  // Move the bond objects in front of the node objects: the fragment holds
  // nodes then bonds, each a complete object.
  const std::string firstNode("\x04\x80", 2), firstBond("\x05\x80", 2);
  const size_t nodes = written.find(firstNode);
  const size_t bonds = written.find(firstBond);
  ASSERT_NE(nodes, std::string::npos);
  ASSERT_NE(bonds, std::string::npos);
  const size_t closing = written.size() - 6;  // fragment, page, document ends
  const std::string moved = written.substr(0, nodes) + written.substr(bonds, closing - bonds) +
                            written.substr(nodes, bonds - nodes) + written.substr(closing);
  ASSERT_EQ(moved.size(), written.size());
  std::vector<ZQDefaultMol> a = ReadCdx(written), b = ReadCdx(moved);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  unsigned ha = 0, hb = 0;
  for (ZQAtomBase* x : AtomsOf(a[0])) ha += x->GetImplicitHCount();
  for (ZQAtomBase* x : AtomsOf(b[0])) hb += x->GetImplicitHCount();
  EXPECT_EQ(ha, 6u);
  EXPECT_EQ(hb, ha);
  EXPECT_EQ(Canonical(b[0]), Canonical(a[0]));
  EXPECT_EQ(Canonical(a[0]), Canonical(mol));
}

TEST(CDXReader, NestingBeyondTheLimitFails) {
  // The groups, the fragment and the node count: 256 levels are read, the
  // 257th fails.
  for (int depth : {ZQCDXNestingLimit - 2, ZQCDXNestingLimit + 1}) {
    Cdx cdx;
    cdx.Header().Object(0x8000, 0);
    size_t offending = 0;
    for (int i = 0; i < depth; ++i) {
      if (i == ZQCDXNestingLimit) offending = cdx.bytes.size();
      cdx.Object(0x8002, static_cast<uint32_t>(i + 1));
    }
    cdx.Object(0x8003, 9999).Node(10000).End();
    for (int i = 0; i < depth; ++i) cdx.End();
    cdx.End();
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(cdx.bytes.data(), static_cast<uint32_t>(cdx.bytes.size())));
    ASSERT_TRUE(in.SetFormat(ZQFormatCDX));
    ZQDefaultMol mol;
    if (depth < ZQCDXNestingLimit) {
      EXPECT_TRUE(ZQReadCDXMol(in, mol));
      EXPECT_EQ(mol.AtomCount(), 1u);
      EXPECT_EQ(capture.Take(), "");
    } else {
      EXPECT_FALSE(ZQReadCDXMol(in, mol));
      EXPECT_EQ(capture.Take(), "Warning: Error: ReadCDX failed at position: " + std::to_string(offending) +
                                    "\nWarning: The CDX data cannot be read on from position " +
                                    std::to_string(offending + 2) + "; the rest of the input is not read.\n");
    }
  }
}

TEST(CDXReader, HugeAnnouncedStringFailsAsAShortRead) {
  MessageCapture capture;
  Cdx cdx;
  cdx.Header().Object(0x8000, 0).U16(0x0008).U16(0xFFFF).U32(0xFFFFFFF0u).U16(0).Raw("short title");
  zqmolistream in;
  ASSERT_TRUE(in.openstring(cdx.bytes.data(), static_cast<uint32_t>(cdx.bytes.size())));
  ASSERT_TRUE(in.SetFormat(ZQFormatCDX));
  ZQDefaultMol mol;
  EXPECT_FALSE(ZQReadCDXMol(in, mol));
  EXPECT_NE(capture.Take().find("Warning: Error: ReadData failed at position: "), std::string::npos);
}

TEST(CDXReader, StylesAreSkippedAndTheTitleKept) {
  Cdx cdx;
  cdx.Header().Object(0x8000, 0).Prop(0x0008, std::string("\x01\x00", 2) + std::string(10, '\x07') + "aspirin");
  cdx.Object(0x8001, 1).Object(0x8003, 2).Node(3).Close();
  const std::vector<ZQDefaultMol> mols = ReadCdx(cdx.bytes);
  ASSERT_EQ(mols.size(), 1u);
  EXPECT_STREQ(mols[0].GetTitle(), "aspirin");
}

TEST(CDXReader, ASecondReadOfTheStreamFindsNothing) {
  const std::string bytes = WriteCdx(MolFromSmiles("CCO"));
  zqmolistream in;
  ASSERT_TRUE(in.openstring(bytes.data(), static_cast<uint32_t>(bytes.size())));
  ASSERT_TRUE(in.SetFormat(ZQFormatCDX));
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(mol.AtomCount(), 3u);
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_FALSE(ZQReadCDXMol(in, mol));
}

// Several molecules written to one stream are the fragments of one document
// (one header, one page); the reader returns every fragment, in order, with
// its title, and then finds nothing. Bytes after the document that do not
// start another are passed over; files of several documents, one after the
// other, are read document by document.
TEST(CDXReader, EveryMoleculeOfAFileIsAFragmentOfOneDocument) {
  const struct {
    const char* smiles;
    const char* title;
  } mols[] = {{"CCO", "ethanol"}, {"c1ccccc1O", "phenol"}, {"[NH4+]", ""}, {"OC(=O)CCl", "chloroacetic acid"}};
  zqmolostream out;
  ASSERT_TRUE(out.openstring());
  ASSERT_TRUE(out.SetFormat(ZQFormatCDX));
  std::vector<std::string> expected;
  for (const auto& m : mols) {
    ZQDefaultMol mol = MolFromSmiles(m.smiles);
    mol.SetTitle(m.title);
    EXPECT_EQ(ZQStreamWriteMol(out, mol), ZQWriteSuccess);
    expected.push_back(Canonical(mol));
  }
  const std::string bytes = out.GetString();
  EXPECT_EQ(bytes.find("VjCD", 1), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string(6, '\0'));  // fragment, page, document ends
  const std::string single = WriteCdx(MolFromSmiles("C#N"));
  for (const std::string& tail : {std::string(), std::string(6, '\0'), std::string("trailing"), single}) {
    zqmolistream in;
    const std::string data = bytes + tail;
    ASSERT_TRUE(in.openstring(data.data(), static_cast<uint32_t>(data.size())));
    ASSERT_TRUE(in.SetFormat(ZQFormatCDX));
    MessageCapture capture;
    std::vector<std::string> read;
    std::vector<std::string> titles;
    for (ZQDefaultMol mol; ZQStreamReadMol(in, mol);) {
      titles.push_back(mol.GetTitle());
      read.push_back(Canonical(mol));
    }
    std::vector<std::string> want = expected;
    std::vector<std::string> wantTitles{"ethanol", "phenol", "", "chloroacetic acid"};
    if (tail == single) {
      want.push_back("C#N");
      wantTitles.push_back("");
    }
    EXPECT_EQ(read, want) << tail.size() << " trailing bytes";
    EXPECT_EQ(titles, wantTitles);
    // Bytes after the document that start no other one (end tags too many,
    // say, which close the document before fragments that follow) are
    // said to be left unread.
    EXPECT_EQ(capture.Take(), tail.empty() || tail == single
                                  ? std::string()
                                  : "Warning: CDX data after the end of the document, from position " +
                                        std::to_string(bytes.size()) + ", is not read.\n");
    EXPECT_EQ(in.GetBadRecordCount(), 0u);
  }
  // A damaged second document is reported, and the input ends there.
  std::string damaged = bytes + single;
  damaged[bytes.size() + 1] = 'x';
  zqmolistream in;
  ASSERT_TRUE(in.openstring(damaged.data(), static_cast<uint32_t>(damaged.size())));
  ASSERT_TRUE(in.SetFormat(ZQFormatCDX));
  MessageCapture capture;
  ZQDefaultMol mol;
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(in.GetBadRecordCount(), 1u);
  EXPECT_NE(capture.Take().find("Incorrect CDX file magic number"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Round trips of real molecules

// The same stereo perception on both sides: the program's steps for 3D
// molecules, bond stereo from coordinates for every double bond of a 2D
// drawing (an "either" double bond of a molfile has no CDX form), then the
// canonical isomeric SMILES. Chirality perception leaves the mark of a secondary amine
// nitrogen as the reader left it, and CDX carries no such mark: nitrogen
// stereo is dropped on both sides.
std::string Comparable(ZQMolBase& mol) {
  // CDX keeps a double bond's configuration in its coordinates only: a
  // molfile's mark that it is unknown ("either") does not travel.
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2 && *b->GetData<unsigned int>(ZQTagWedgeStereo) == 5)
      b->SetData<unsigned int>(ZQTagWedgeStereo, 0u);
  if (mol.GetDimension() == 3) {
    // Atom stereo of a 3D molecule comes from its coordinates alone: what
    // the readers left is dropped and made again from the same state.
    mol.ClearFlags();
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) a->SetStereo({}, ZQTagAtomStereo, 0);
    ZQMarkChiralAtomsAndBonds(mol);
    ZQSetBondStereoFromCoordinates(mol, nullptr);
    ZQSetAtomStereoFromCoordinates(mol);
  } else {
    ZQSetBondStereoFromCoordinates(mol, nullptr);
  }
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetAtomicNumber() == 7 && a->GetFormalCharge() == 0) a->SetStereo({}, ZQTagAtomStereo, 0);
  return Canonical(mol);
}

// The bytes without their 3D positions: the document as a reader that takes
// configurations from drawings only sees it.
std::string DrawingOnly(const std::string& bytes) {
  const auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  std::string out = bytes.substr(0, 28);
  for (size_t at = 28; at + 2 <= bytes.size();) {
    const unsigned tag = u16(at);
    const size_t size = tag & 0x8000 ? 6 : tag == 0 ? 2 : 4 + u16(at + 2);
    if (tag != 0x0201) out += bytes.substr(at, size);
    at += size;
  }
  return out;
}

// A stereo centre of three neighbours that lie on one side of a line
// through it, in a drawing: its wedges go to the middle neighbour only (a
// wedge to an outer one leaves the configuration open to other readers).
// False when a wedge goes elsewhere.
bool WedgesOfOneSidedCentresOnTheMiddle(const ZQMolBase& drawing) {
  for (AtomIter a(drawing.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->GetDegree() != 3) continue;
    double c[3];
    drawing.GetCoords(&*a, c);
    std::vector<std::pair<double, ZQAtomBase*>> around;
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) {
      double p[3];
      drawing.GetCoords(&*n, p);
      around.emplace_back(std::atan2(p[1] - c[1], p[0] - c[0]), &*n);
    }
    std::sort(around.begin(), around.end());
    for (int i = 0; i < 3; ++i) {
      double gap = around[(i + 1) % 3].first - around[i].first;
      if (gap < 0) gap += 2 * std::numbers::pi;
      if (gap <= std::numbers::pi) continue;
      for (int k = 0; k < 3; ++k) {
        const ZQBondBase* bond = a->FindBond(around[k].second);
        const bool wedged = bond->GetBeginAtom() == &*a && bond->HasData(ZQTagWedgeStereo) &&
                            *bond->GetData<unsigned int>(ZQTagWedgeStereo) != 0;
        if (wedged && k != (i + 2) % 3) return false;
      }
    }
  }
  return true;
}

// 3D molecules are drawn for readers of drawings: read from the drawing
// alone, every molecule has the configurations of its coordinates (centres,
// ring cis/trans, E/Z), with and without hydrogens.
TEST(CDXWriter, TheDrawingOfA3DMoleculeShowsItsConfigurations) {
  unsigned molecules = 0, drawings = 0;
  for (const char* file : {"sdf/embedded/stereo-3d.sdf", "sdf/rdkit-data/cdk2.sdf"}) {
    zqmolistream in(vk_test_support::TestDataPath(file));
    ASSERT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    for (unsigned record = 1; ZQStreamReadMol(in, mol); ++record) {
      const std::string label = std::string(file) + ":" + std::to_string(record);
      ASSERT_EQ(mol.GetDimension(), 3) << label;
      ZQDefaultMol expected(mol);
      const std::string want = Comparable(expected);
      std::vector<ZQDefaultMol> drawn = ReadCdx(DrawingOnly(WriteCdx(mol)));
      ASSERT_EQ(drawn.size(), 1u) << label;
      // Without a configuration there is no drawing, and no position left.
      const bool configured = want.find_first_of("@/\\") != std::string::npos;
      EXPECT_EQ(drawn[0].GetDimension(), configured ? 2 : 0) << label;
      EXPECT_EQ(Comparable(drawn[0]), want) << label;
      EXPECT_TRUE(WedgesOfOneSidedCentresOnTheMiddle(drawn[0])) << label;
      drawings += configured;
      ++molecules;
    }
  }
  EXPECT_EQ(molecules, 59u);
  EXPECT_EQ(drawings, 37u);
}

// The files of one round-trip test, and what the test expects of them.
struct RoundTripFiles {
  const char* name;
  std::vector<const char*> files;
  unsigned molecules;
  unsigned mapNumbersLost;
};

void PrintTo(const RoundTripFiles& files, std::ostream* os) { *os << files.name; }

class CDXRoundTrip : public ::testing::TestWithParam<RoundTripFiles> {};

TEST_P(CDXRoundTrip, RealMoleculesComeBackWithTheirStructureAndCoordinates) {
  const std::vector<const char*>& files = GetParam().files;
  unsigned molecules = 0, hydrogensAdded = 0, mapNumbersLost = 0;
  std::vector<std::string> hydrogenCases;
  for (const char* file : files) {
    MessageCapture capture;
    zqmolistream in(vk_test_support::TestDataPath(file));
    ASSERT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    for (unsigned record = 1; ZQStreamReadMol(in, mol); ++record) {
      const std::string label = std::string(file) + ":" + std::to_string(record);
      const std::string bytes = WriteCdx(mol);
      std::vector<ZQDefaultMol> back = ReadCdx(bytes);
      ASSERT_EQ(back.size(), 1u) << label;
      ++molecules;
      const std::vector<ZQAtomBase*> a = AtomsOf(mol), b = AtomsOf(back[0]);
      ASSERT_EQ(a.size(), b.size()) << label;
      EXPECT_STREQ(back[0].GetTitle(), mol.GetTitle()) << label;
      const double scale = mol.GetDimension() == 2 ? 30.0 / 1.54 : 1.0;
      // 3D: truncation to 16.16 fixed point; 2D: also the single-precision
      // scale factor.
      const bool twoD = mol.GetDimension() == 2;
      ZQDefaultMol expected(mol);
      const std::vector<ZQAtomBase*> e = AtomsOf(expected);
      bool changed = false;
      for (size_t i = 0; i < a.size(); ++i) {
        double p[3], q[3];
        mol.GetCoords(a[i], p);
        back[0].GetCoords(b[i], q);
        for (int k = 0; k < 3; ++k)
          ASSERT_NEAR(q[k], (k < 2 || !twoD) ? p[k] * scale : 0.0,
                      twoD ? 1e-4 * std::max(1.0, std::fabs(p[k] * scale)) : 1.0 / 65536 + 1e-9)
              << label << " atom " << i;
        // A hydrogen count of 0 is not written, so the reader gives such an
        // atom its MDL valence count.
        // CDX nodes carry no map number.
        if (e[i]->GetMapNumber() != 0) {
          e[i]->SetMapNumber(0);
          ++mapNumbersLost;
        }
        if (e[i]->GetImplicitHCount() == 0) {
          const unsigned h = ZQMDLValenceHydrogenCount(e[i]);
          if (h != 0) {
            e[i]->SetImplicitHCount(h);
            ++hydrogensAdded;
            changed = true;
          }
        }
      }
      if (changed) hydrogenCases.push_back(label);

      EXPECT_EQ(Comparable(back[0]), Comparable(expected)) << label;
    }
  }
  EXPECT_EQ(molecules, GetParam().molecules);
  EXPECT_EQ(mapNumbersLost, GetParam().mapNumbersLost);
  // The molecules that come back with hydrogens they did not carry.
  EXPECT_EQ(hydrogenCases, std::vector<std::string>{}) << hydrogensAdded;
}

// The SD and mol files in three parts (2D with wedges and 3D), and the PDB
// ligand files.
INSTANTIATE_TEST_SUITE_P(
    Files, CDXRoundTrip,
    ::testing::Values(
        RoundTripFiles{"Small",
                       {"sdf/chemtool/sample.sdf", "sdf/chemtool/amine.mol", "sdf/chemtool/14263232.mol",
                        "sdf/chemtool/v3000.mol", "sdf/r-cran-rcdk/dhfr00008.sdf", "sdf/r-cran-rcdk/alanine.sdf",
                        "sdf/r-cran-rcdk/formulatest.mol", "sdf/r-cran-rcdk/kegg.sdf",
                        "sdf/rdkit-data/CHEMBL2321810_scaffold.mol", "sdf/rdkit-data/bzr_q1.mol",
                        "sdf/rdkit-data/cdk2.sdf", "sdf/rdkit-data/first_200.props.sdf"},
                       272, 3},
        RoundTripFiles{"EGFR", {"sdf/rdkit-data/egfr.sdf"}, 365, 0},
        RoundTripFiles{"BZR", {"sdf/rdkit-data/bzr.sdf"}, 163, 0},
        RoundTripFiles{"PDB",
                       {"other-formats/1C9_renamed.pdb", "other-formats/3m11_AKI.pdb", "other-formats/4i23_1C9.pdb",
                        "other-formats/4uzh_JVE.pdb", "other-formats/1d4i_BEG.pdb", "other-formats/3w2c_N15.pdb",
                        "other-formats/ACP_renamed.pdb", "other-formats/bcarotin.pdb", "other-formats/G-host.pdb",
                        "other-formats/docked_2c6e_AKI_pH74_netcharge1.pdb"},
                       10, 0}),
    [](const ::testing::TestParamInfo<RoundTripFiles>& info) { return std::string(info.param.name); });

}  // namespace
