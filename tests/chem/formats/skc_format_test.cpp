// ISIS Sketch drawings: one fixture per record kind, reactions split by an
// arrow, and the edge cases of the format, each in little- and big-endian
// form.

#include "chem/formats/skc_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_writer.h"
#include "format_files_support.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using vk_test_support::AtomsOf;
using vk_test_support::BondsOf;

namespace {

// A drawing builder in the file's byte order.
struct Skc {
  // Selects the byte order of every multi-byte field the builder writes.
  bool big;
  // The drawing's bytes so far, starting with the header.
  std::string bytes;

  // Every drawing starts with a four-byte header that differs between the two byte orders.
  explicit Skc(bool bigEndian) : big(bigEndian) { bytes = big ? std::string("\x01\x00\x03\x00", 4) : std::string("\x01\x03\x00\x00", 4); }

  // Writes the low 16 bits of v; 0x0102 becomes 02 01 in little-endian order and 01 02 in
  // big-endian order.
  static std::string U16(bool big, unsigned v) {
    const char lo = static_cast<char>(v & 0xff), hi = static_cast<char>((v >> 8) & 0xff);
    return big ? std::string{hi, lo} : std::string{lo, hi};
  }
  std::string U16(unsigned v) const { return U16(big, v); }
  // The float's bit pattern is written as two 16-bit halves. For bits AABBCCDD, big-endian gives
  // AA BB CC DD, and little-endian, low half first, gives DD CC BB AA.
  std::string F32(float f) const {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return big ? U16(bits >> 16) + U16(bits & 0xffff) : U16(bits & 0xffff) + U16(bits >> 16);
  }
  // A one-byte length followed by the text, so test texts stay under 256 bytes.
  static std::string Text(const std::string& t) { return std::string(1, static_cast<char>(t.size())) + t; }

  // Opcodes of 255 and above are escaped as 0xff followed by opcode - 255, so 262 becomes ff 07
  // and 255 becomes ff 00. The length field is the payload size plus 2, e.g. 5 for a three-byte
  // payload.
  Skc& Rec(int opcode, const std::string& payload) {
    if (opcode >= 255) {
      bytes += '\xff';
      bytes += static_cast<char>(opcode - 255);
    } else {
      bytes += static_cast<char>(opcode);
    }
    bytes += U16(static_cast<unsigned>(payload.size() + 2));
    bytes += payload;
    return *this;
  }
  Skc& Byte(int opcode, int value) { return Rec(opcode, std::string(1, static_cast<char>(value))); }
  // Starts a new object of the given type; Atom uses 33 and Bond uses 32.
  Skc& Object(int type) { return Byte(3, type); }
  // An atom object at the drawing position (u, v), with an optional element.
  Skc& Atom(float u, float v, int element = -1) {
    // Record 22 holds the drawing position as two floats. The element record 23 is written only
    // when asked for; an atom without it reads as carbon, as the C=O test below shows.
    Object(33).Rec(22, F32(u) + F32(v));
    if (element >= 0) Rec(23, U16(static_cast<unsigned>(element)));
    return *this;
  }
  Skc& Bond(unsigned first, unsigned second, int order = 1, int type = -1) {
    // Record 39 names the two end objects by number. Order 1 and a missing stereo type write no
    // extra record.
    Object(32).Rec(39, U16(first) + U16(second));
    if (order != 1) Byte(40, order);
    if (type >= 0) Byte(41, type);
    return *this;
  }
  // A graphic object (type 4 or 14) with rectangle P1 (a, b), P2 (c, d),
  // arrow kind and head.
  Skc& Arrow(int type, unsigned a, unsigned b, unsigned c, unsigned d, int kind = 1, int head = 4) {
    // The rectangle (record 13) holds four 16-bit coordinates; records 56 and 57 carry the arrow
    // kind and head.
    return Object(type).Rec(13, U16(a) + U16(b) + U16(c) + U16(d)).Byte(56, kind).Byte(57, head);
  }
};

struct Result {
  bool ok = false;
  ZQDefaultMol mol;
};

// Reads one molecule from an in-memory stream in Sketch format. A second read must then fail,
// because the bytes hold exactly one drawing.
Result ReadSkc(const std::string& bytes) {
  Result r;
  zqmolistream in;
  EXPECT_TRUE(in.openstring(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_TRUE(in.SetFormat(ZQFormatSketch));
  r.ok = ZQReadSKCMol(in, r.mol);
  ZQDefaultMol again;
  EXPECT_FALSE(ZQReadSKCMol(in, again));  // nothing after the drawing
  return r;
}

// Positions that convert to exact coordinates: u = 240 (x + 6), v = 240 (4 - y).
constexpr float U(float x) { return 240.0f * (x + 6.0f); }
// Inverse of the mapping the reader applies: y = 2.25 gives v = 240 × 1.75 = 420, and the reader
// turns 420 back into 4 - 420/240 = 2.25.
constexpr float V(float y) { return 240.0f * (4.0f - y); }

// The parameter is true for big-endian drawings.
class SKCReader : public ::testing::TestWithParam<bool> {};

TEST_P(SKCReader, EveryRecordKind) {
  const bool big = GetParam();
  // build runs after the fixture carbon, which is object 0. ok is the expected read result, and
  // check runs only when the read succeeds.
  struct Case {
    const char* what;
    std::function<void(Skc&)> build;  // after one carbon atom object
    bool ok;
    std::function<void(const ZQMolBase&)> check;
  };
  const auto first = [](const ZQMolBase& mol) { return AtomsOf(mol).at(0); };
  const Case cases[] = {
      {"3: a group takes no number and sets the base",
       [](Skc& s) { s.Object(12).Atom(U(1), V(0)).Object(32).Rec(39, s.U16(0) + s.U16(1)); }, false, nullptr},
      {"3: group base", [](Skc& s) { s.Object(12).Atom(U(1), V(0)).Atom(U(2), V(0)).Bond(0, 1); }, true,
       [](const ZQMolBase& mol) {
         // Objects after a group are numbered from the group, so Bond(0, 1) joins the two new
         // atoms, molecule atoms 1 and 2, not the fixture carbon.
         EXPECT_EQ(mol.BondCount(), 1u);
         EXPECT_NE(AtomsOf(mol)[1]->FindBond(AtomsOf(mol)[2]), nullptr);
       }},
      {"3: wrong length", [](Skc& s) { s.Rec(3, std::string("\x21\x00", 2)); }, false, nullptr},
      {"13: rectangle of another object skipped", [](Skc& s) { s.Rec(13, std::string(3, '\0')); }, true, nullptr},
      {"13: wrong length", [](Skc& s) { s.Object(4).Rec(13, std::string(6, '\0')); }, false, nullptr},
      {"19/20: records deeper than 1 skipped",
       [](Skc& s) { s.Rec(19, "").Rec(19, "").Byte(27, 99).Rec(20, "").Rec(20, "").Byte(27, 17); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetFormalCharge(), 1); }},
      {"22: 2D position", [](Skc&) {}, true,
       [=](const ZQMolBase& mol) {
         double xyz[3];
         mol.GetCoords(first(mol), xyz);
         EXPECT_NEAR(xyz[0], -1.5, 1e-5);
         EXPECT_NEAR(xyz[1], 2.25, 1e-5);
         // The fixture's 2D position alone makes the molecule two-dimensional.
         EXPECT_EQ(mol.GetDimension(), 2);
       }},
      {"22: wrong length", [](Skc& s) { s.Rec(22, std::string(4, '\0')); }, false, nullptr},
      {"23: element", [](Skc& s) { s.Rec(23, s.U16(17)); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetAtomicNumber(), 17u); }},
      {"23: element above 103", [](Skc& s) { s.Rec(23, s.U16(104)); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetAtomicNumber(), 0u); }},
      {"23: R group", [](Skc& s) { s.Rec(23, s.U16(275) + s.U16(1) + s.U16(7)); }, true,
       [=](const ZQMolBase& mol) {
         // The R-group triple clears the element and puts its third value, 7, in the map number.
         EXPECT_EQ(first(mol)->GetAtomicNumber(), 0u);
         EXPECT_EQ(first(mol)->GetMapNumber(), 7u);
       }},
      {"23: other triple", [](Skc& s) { s.Rec(23, s.U16(276) + s.U16(1) + s.U16(7)); }, false, nullptr},
      {"25: atom comment", [](Skc& s) { s.Rec(25, Skc::Text("note")); }, true,
       [=](const ZQMolBase& mol) { EXPECT_STREQ(ZQGetAtomComment(first(mol)), "note"); }},
      {"25: text longer than its record", [](Skc& s) { s.Rec(25, std::string("\x05note", 5)); }, false, nullptr},
      {"27: charge", [](Skc& s) { s.Byte(27, 14); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetFormalCharge(), -2); }},
      {"28: radical", [](Skc& s) { s.Byte(28, 2); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetImplicitHCount(), 3u); }},
      {"28: diradical", [](Skc& s) { s.Byte(28, 1); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetImplicitHCount(), 2u); }},
      {"29: mass", [](Skc& s) { s.Byte(29, 20); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetMass(), 13u); }},
      {"30: valence", [](Skc& s) { s.Byte(30, 2); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetImplicitHCount(), 2u); }},
      {"30: valence 15 keeps no hydrogens", [](Skc& s) { s.Byte(30, 15); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetImplicitHCount(), 0u); }},
      {"27 outside an atom", [](Skc& s) { s.Object(4).Byte(27, 17); }, false, nullptr},
      {"39-41: bond, order and wedge",
       [](Skc& s) { s.Atom(U(1), V(0)).Atom(U(0), V(1)).Bond(0, 1, 2).Bond(0, 2, 1, 1); }, true,
       [](const ZQMolBase& mol) {
         // The file's stereo type 1 is stored as wedge value 2; in the hashed test below, type 6
         // is stored as 1.
         const auto bonds = BondsOf(mol);
         ASSERT_EQ(bonds.size(), 2u);
         EXPECT_EQ(bonds[0]->GetOrder(), 2u);
         EXPECT_EQ(*bonds[1]->GetData<unsigned int>(ZQTagWedgeStereo), 2u);
       }},
      {"39: a negative object number", [](Skc& s) { s.Object(32).Rec(39, s.U16(0xffff) + s.U16(0)); }, false,
       nullptr},
      {"39 outside a bond", [](Skc& s) { s.Rec(39, s.U16(0) + s.U16(0)); }, false, nullptr},
      {"40 without a bond", [](Skc& s) { s.Object(32).Byte(40, 2); }, false, nullptr},
      {"39: an end without atom", [](Skc& s) { s.Object(4).Bond(0, 1); }, false, nullptr},
      {"39: an end beyond the objects", [](Skc& s) { s.Bond(0, 5); }, false, nullptr},
      {"56/57 of another object skipped", [](Skc& s) { s.Byte(56, 9).Byte(57, 9); }, true, nullptr},
      {"64: title after the first object", [](Skc& s) { s.Rec(64, Skc::Text("late")); }, false, nullptr},
      {"65: comment after the first object", [](Skc& s) { s.Rec(65, Skc::Text("late")); }, false, nullptr},
      {"92: a 3D group", [](Skc& s) { s.Object(12).Byte(92, 1); }, true,
       [](const ZQMolBase& mol) { EXPECT_EQ(mol.GetDimension(), 3); }},
      {"92 outside a group", [](Skc& s) { s.Byte(92, 1); }, false, nullptr},
      {"96: map number", [](Skc& s) { s.Rec(96, s.U16(12)); }, true,
       [=](const ZQMolBase& mol) { EXPECT_EQ(first(mol)->GetMapNumber(), 12u); }},
      {"223: 3D position", [](Skc& s) { s.Rec(223, s.F32(1.5f) + s.F32(-2.0f) + s.F32(3.25f)); }, true,
       [=](const ZQMolBase& mol) {
         // These values are exact in a float, so exact equality holds.
         double xyz[3];
         mol.GetCoords(first(mol), xyz);
         EXPECT_EQ(xyz[0], 1.5);
         EXPECT_EQ(xyz[1], -2.0);
         EXPECT_EQ(xyz[2], 3.25);
         EXPECT_EQ(mol.GetDimension(), 3);
       }},
      {"232: name of an atom without element",
       [](Skc& s) { s.Rec(232, Skc::Text("skipped")).Atom(U(1), V(1), 0).Rec(232, Skc::Text("R1")); }, true,
       [](const ZQMolBase& mol) {
         // The first name record follows the fixture carbon and is dropped. Only the atom given
         // element 0 keeps its name.
         EXPECT_STREQ(AtomsOf(mol)[0]->GetName(), "");
         EXPECT_STREQ(AtomsOf(mol)[1]->GetName(), "R1");
       }},
      {"other opcodes skipped", [](Skc& s) { s.Rec(200, "xyz").Rec(255 + 7, "abcd").Rec(255, ""); }, true, nullptr},
      {"a length below 2", [](Skc& s) { s.bytes += '\x1b'; s.bytes += s.U16(1); }, false, nullptr},
      {"a record cut short", [](Skc& s) { s.bytes += '\x16'; s.bytes += s.U16(10); s.bytes += "ab"; }, false,
       nullptr},
  };
  // Title and comment come before the first object; the 64 and 65 cases show that they fail after
  // one.
  for (const Case& c : cases) {
    Skc s(big);
    s.Rec(64, Skc::Text("drawing")).Rec(65, Skc::Text("comment")).Atom(U(-1.5f), V(2.25f));
    c.build(s);
    const Result r = ReadSkc(s.bytes);
    EXPECT_EQ(r.ok, c.ok) << c.what;
    // Field checks are skipped when the read fails or a failure was expected.
    if (!r.ok || !c.ok) continue;
    EXPECT_STREQ(r.mol.GetTitle(), "drawing") << c.what;
    EXPECT_STREQ(ZQGetMolComment(r.mol), "comment") << c.what;
    if (c.check) {
      // Failures inside check are tagged with the case text.
      SCOPED_TRACE(c.what);
      c.check(r.mol);
    }
  }
}

TEST_P(SKCReader, HeaderOnlyGivesAnEmptyMoleculeThatIsSkipped) {
  const Skc s(GetParam());
  const Result r = ReadSkc(s.bytes);
  // A header alone reads as success with no atoms, but reading through the format table yields no
  // molecule and counts none as bad.
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.mol.AtomCount(), 0u);
  MessageCapture capture;
  unsigned bad = 0;
  EXPECT_TRUE(vk_test_support::ReadFormat(s.bytes, ZQFormatSketch, &bad).empty());
  EXPECT_EQ(bad, 0u);
  for (const char* header : {"\x02\x03\x00\x00", "\x01\x03\x03\x00", "\x01\x03"}) {
    EXPECT_FALSE(ReadSkc(std::string(header, std::strlen(header) < 4 ? 2 : 4)).ok);
  }
}

TEST_P(SKCReader, BondNamingALaterAtomAndRepeatedBonds) {
  Skc s(GetParam());
  // Bond objects take numbers too: the carbon is object 4.
  s.Atom(U(0), V(0), 8).Bond(0, 4, 2).Bond(4, 0).Bond(0, 0).Atom(U(1), V(0));
  const Result r = ReadSkc(s.bytes);
  ASSERT_TRUE(r.ok);
  std::string smiles;
  ZQWriteCanonicalSmiles(smiles, r.mol);
  EXPECT_EQ(smiles, "C=O");
  EXPECT_EQ(r.mol.BondCount(), 1u);
}

TEST_P(SKCReader, OneArrowSplitsReactantsFromProducts) {
  // Ethanol on the left, acetaldehyde on the right, the arrow between.
  Skc s(GetParam());
  // Atoms are objects 0 to 2 and bonds 3 and 4, so the second molecule's atoms are 5 to 7 and its
  // bonds use those numbers.
  s.Atom(U(-4), V(0)).Atom(U(-3), V(0)).Atom(U(-2), V(0), 8).Bond(0, 1).Bond(1, 2);
  s.Atom(U(2), V(0)).Atom(U(3), V(0)).Atom(U(4), V(0), 8).Bond(5, 6).Bond(6, 7, 2);
  // The arrow runs from u = 1200 to u = 1680 at v = 960, that is from x = -1 to x = 1 at y = 0;
  // atoms left of it become part 1 (reactants) and atoms right of it part 3 (products).
  s.Arrow(4, static_cast<unsigned>(U(-1)), static_cast<unsigned>(V(0)), static_cast<unsigned>(U(1)),
          static_cast<unsigned>(V(0)));
  const Result r = ReadSkc(s.bytes);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.mol.IsReaction());
  std::vector<unsigned> parts;
  for (ZQAtomBase* a : AtomsOf(r.mol)) parts.push_back(a->GetReactionPart());
  EXPECT_EQ(parts, (std::vector<unsigned>{1, 1, 1, 3, 3, 3}));
  // Kind 2 points the other way.
  Skc reversed(GetParam());
  // With type 14 and kind 2, the left atom becomes part 3 and the right atom part 1.
  reversed.Atom(U(-4), V(0)).Atom(U(4), V(0)).Arrow(14, static_cast<unsigned>(U(-1)), static_cast<unsigned>(V(0)),
                                                  static_cast<unsigned>(U(1)), static_cast<unsigned>(V(0)), 2);
  const Result back = ReadSkc(reversed.bytes);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(AtomsOf(back.mol)[0]->GetReactionPart(), 3u);
  EXPECT_EQ(AtomsOf(back.mol)[1]->GetReactionPart(), 1u);
}

TEST_P(SKCReader, DrawingsThatAreNotSplit) {
  // The same arrow rectangle: a = 1200, b = 960, c = 1680.
  const unsigned a = static_cast<unsigned>(U(-1)), b = static_cast<unsigned>(V(0)), c = static_cast<unsigned>(U(1));
  const std::function<void(Skc&)> cases[] = {
      [&](Skc& s) { s.Arrow(4, a, b, c, b).Arrow(14, a, b, c, b); },               // two arrows
      [&](Skc& s) { s.Arrow(4, a, b, c, b).Object(14); },                          // an arrow, then type 14
      [&](Skc& s) { s.Arrow(4, a, b, c, b).Bond(0, 1); },                          // a bond across
      [&](Skc& s) { s.Arrow(4, a, b, c, b, 3); },                                  // a kind that is no arrow
      [&](Skc& s) { s.Arrow(4, a, b, c, b, 1, 5); },                               // a head that is none
      [&](Skc& s) { s.Object(4).Rec(13, s.U16(a) + s.U16(b) + s.U16(c) + s.U16(b)); },  // no head
  };
  // Any of these cases leaves a plain molecule, with no reaction flag and reaction part 0.
  for (const auto& build : cases) {
    Skc s(GetParam());
    s.Atom(U(-4), V(0)).Atom(U(4), V(0));
    build(s);
    const Result r = ReadSkc(s.bytes);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.mol.IsReaction());
    EXPECT_EQ(AtomsOf(r.mol)[0]->GetReactionPart(), 0u);
  }
}

TEST_P(SKCReader, HashedBondGivesAtomStereo) {
  Skc s(GetParam());
  // The centre carbon has F, Cl and Br roughly 120 degrees apart. Only the bond to F carries
  // stereo type 6.
  s.Atom(U(0), V(0)).Atom(U(1), V(0), 9).Atom(U(-0.5f), V(0.87f), 17).Atom(U(-0.5f), V(-0.87f), 35);
  s.Bond(0, 1, 1, 6).Bond(0, 2).Bond(0, 3);
  const Result r = ReadSkc(s.bytes);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(*BondsOf(r.mol)[0]->GetData<unsigned int>(ZQTagWedgeStereo), 1u);
  std::string smiles;
  ZQWriteCanonicalIsomericSmiles(smiles, r.mol);
  // The '@' shows that the hashed bond gave the centre a chirality.
  EXPECT_NE(smiles.find('@'), std::string::npos) << smiles;
}

// The instances are named after the byte order instead of the raw bool.
INSTANTIATE_TEST_SUITE_P(ByteOrders, SKCReader, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "BigEndian" : "LittleEndian";
                         });

}  // namespace
