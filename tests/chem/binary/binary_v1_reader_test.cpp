/*
 * Tests the version-1 binary reader and the v1 stream format on records built by the test encoder.
 * Real 3D ligands are encoded with a frame fitted to their coordinates and must read back within
 * half a quantisation step; generated conformers must show the torsion each angle code asks for.
 * Small hand-made records pin down count limits, packed-word decoding, angle codes, coincident
 * axis atoms, aromatic bitmaps and bodies cut short. Stream tests check that conformers come out
 * one per read, that a truncated last record is counted as bad, and that a bad record is skipped.
 */
#include "chem/binary/binary_v1_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "binary_v1_encoder.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mol_impl.h"
#include "chem/model/rotor.h"
#include "chem/perceive/ring_perception.h"
#include "ligand_conformers_support.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using binary_test::In;
using binary_v1::Encode;
using binary_v1::Record;
using Conf = ZQMCMolBase::Conf;
using ligand_support::Confs;

// The record of a molecule with the given coordinate sets (x, y, z per atom
// in atom order), its frame fitted to them.
Record FromMol(const ZQMolBase& mol, const std::vector<std::vector<float>>& sets) {
  Record r;
  r.title = mol.GetTitle();
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    r.elements.push_back(static_cast<unsigned char>(a->GetAtomicNumber()));
  // Bond atom numbers are written from 1, so zero-based indices get +1; the one-byte casts are why
  // Ligands keeps molecules under 256 atoms.
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    r.bonds.push_back({static_cast<unsigned char>(b->GetBeginIdx() + 1), static_cast<unsigned char>(b->GetEndIdx() + 1),
                       static_cast<unsigned char>(b->GetOrder())});
  std::vector<float> all;
  for (const auto& s : sets) all.insert(all.end(), s.begin(), s.end());
  // A record has one origin and scale shared by every set, so the frame is fitted to all sets
  // together.
  binary_v1::FitFrame(r, all);
  for (const auto& s : sets) {
    std::vector<uint32_t> words;
    // Each atom's x, y, z triple becomes one packed word.
    for (std::size_t i = 0; i < s.size(); i += 3) words.push_back(binary_v1::Pack(&s[i], r));
    r.sets.push_back(words);
  }
  return r;
}

std::vector<float> CoordsOf(const ZQMolBase& mol) {
  // Sized by the index limit, three floats per atom index.
  std::vector<float> c(mol.AtomIdxLimit() * 3);
  mol.GetCoords(c.data());
  return c;
}

bool Read(const std::string& bytes, ZQMCMolBase& mol) {
  ZQPlatform::zqisstream in = In(bytes);
  return ZQReadZQBinaryV1(in, mol);
}

// The 3D ligands that fit in a record (atom numbers in one byte).
std::vector<std::unique_ptr<ZQMolBase>> Ligands() {
  auto all = ligand_support::ReadLigands("sdf/rdkit-data/cdk2.sdf", 12);
  std::vector<std::unique_ptr<ZQMolBase>> kept;
  // Under 256 atoms because bond atom numbers are single bytes starting at 1, so 255 is the
  // largest.
  for (auto& m : all)
    if (m->AtomCount() < 256 && m->GetDimension() == 3) kept.push_back(std::move(m));
  return kept;
}

void ExpectWithinHalfStep(const Conf& conf, const std::vector<float>& want, const Record& r, const std::string& what) {
  for (std::size_t i = 0; i < want.size(); ++i)
    ASSERT_LE(std::fabs(conf.CoordArray()[i] - want[i]), binary_v1::Step(r.scale[i % 3]) / 2 * 1.001f)
        << what << " value " << i;
}

TEST(BinaryV1Ligands, CoordinateSetsReadBackWithinHalfAStep) {
  const auto ligands = Ligands();
  // More than five ligands, so the loop does not pass on nearly empty input.
  ASSERT_GT(ligands.size(), 5u);
  for (const auto& ligand : ligands) {
    const std::vector<float> own = CoordsOf(*ligand);
    // One set.
    const Record one = FromMol(*ligand, {own});
    ZQDefaultMCMol mc;
    ASSERT_TRUE(Read(Encode(one), mc)) << ligand->GetTitle();
    ASSERT_EQ(mc.NumConfs(), 1u);
    EXPECT_STREQ(mc.GetTitle(), ligand->GetTitle());
    EXPECT_EQ(mc.AtomCount(), ligand->AtomCount());
    EXPECT_EQ(mc.BondCount(), ligand->BondCount());
    EXPECT_EQ(mc.GetDimension(), 3);
    ExpectWithinHalfStep(*Confs(mc)[0], own, one, "one set");
    // Several sets: the ligand turned about its rotatable bonds.
    auto copy = ligand_support::TenConformers(*ligand);
    std::vector<std::vector<float>> sets;
    for (Conf* c : Confs(*copy)) sets.push_back(CoordsOf(*c));
    sets.resize(4);
    const Record several = FromMol(*ligand, sets);
    // The same multi-conformer molecule is reused; four conformers afterwards show a read replaces
    // the earlier one rather than adding to it.
    ASSERT_TRUE(Read(Encode(several), mc));
    ASSERT_EQ(mc.NumConfs(), 4u);
    for (unsigned k = 0; k < 4; ++k) {
      ExpectWithinHalfStep(*Confs(mc)[k], sets[k], several, "set " + std::to_string(k));
      EXPECT_EQ(Confs(mc)[k]->GetDimension(), 3);
    }
  }
}

double Degrees(const float* c, const std::array<unsigned, 4>& t) {
  // Atom indices are scaled by 3 to reach each atom's x in the flat coordinate array.
  return ZQSignedTorsionOfPoints(c + t[0] * 3, c + t[1] * 3, c + t[2] * 3, c + t[3] * 3) * 180 / M_PI;
}

double AngleOfCode(unsigned code) {
  // One code step is 360/255 degrees, folded to (-180, 180]: code 127 gives 179.29, 128 gives
  // 180.71 and so -179.29, 255 gives 360 and so 0, 64 gives 90.35.
  double d = code * 1.4117647058823528;
  return d > 180 ? d - 360 : d;
}

// Torsions about rotatable bonds, no two sharing an atom of their middle
// bond, each with a neighbour at either end.
std::vector<std::array<unsigned, 4>> ChooseTorsions(ZQMolBase& mol) {
  // Ring membership is perceived on the molecule before its bonds are put to ZQIsRotor.
  ZQPerceiveRingMembership(mol);
  std::vector<std::array<unsigned, 4>> chosen;
  std::vector<char> used(mol.AtomIdxLimit(), 0);
  ZQIsRotor isRotor;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (!isRotor(*b)) continue;
    ZQAtomBase* a2 = b->GetBeginAtom();
    ZQAtomBase* a3 = b->GetEndAtom();
    // Skips a bond whose atoms already lie on the middle bond of a chosen torsion.
    if (used[a2->GetIdx()] || used[a3->GetIdx()]) continue;
    const ZQAtomBase *a1 = nullptr, *a4 = nullptr;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a2->IterNbrs()); !n.AtEnd(); ++n)
      if (n.Target() != a3 && !a1) a1 = n.Target();
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a3->IterNbrs()); !n.AtEnd(); ++n)
      if (n.Target() != a2 && !a4) a4 = n.Target();
    // A middle atom with no other neighbour cannot define a torsion.
    if (!a1 || !a4) continue;
    used[a2->GetIdx()] = used[a3->GetIdx()] = 1;
    chosen.push_back({a1->GetIdx(), a2->GetIdx(), a3->GetIdx(), a4->GetIdx()});
  }
  return chosen;
}

TEST(BinaryV1Ligands, GeneratedConformersMeasureTheirCodes) {
  const auto ligands = Ligands();
  // Fixed seed, so the random codes are the same on every run.
  std::mt19937 random(5);
  unsigned measured = 0;
  for (const auto& ligand : ligands) {
    auto torsions = ChooseTorsions(*ligand);
    if (torsions.empty()) continue;
    const std::vector<float> own = CoordsOf(*ligand);
    // Two identical base sets, so both base indices 0 and 1 used below are valid.
    Record r = FromMol(*ligand, {own, own});
    for (const auto& t : torsions)
      r.torsions.push_back({static_cast<unsigned char>(t[0] + 1), static_cast<unsigned char>(t[1] + 1),
                            static_cast<unsigned char>(t[2] + 1), static_cast<unsigned char>(t[3] + 1)});
    std::vector<std::vector<unsigned char>> codes;
    for (unsigned k = 0; k < 5; ++k) {
      // First byte chooses base set k % 2; one angle code follows per torsion.
      std::vector<unsigned char> g{static_cast<unsigned char>(k % 2)};
      for (std::size_t i = 0; i < torsions.size(); ++i) g.push_back(static_cast<unsigned char>(random() % 256));
      // Codes 127 and 128 straddle 180 degrees, checking both sides of the fold in AngleOfCode.
      if (k == 0) g.back() = 127;
      if (k == 1) g.back() = 128;
      r.generated.push_back(g);
    }
    ZQDefaultMCMol mc;
    ASSERT_TRUE(Read(Encode(r), mc)) << ligand->GetTitle();
    ASSERT_EQ(mc.NumConfs(), 5u);
    for (unsigned k = 0; k < 5; ++k) {
      const float* c = Confs(mc)[k]->CoordArray();
      for (std::size_t i = 0; i < torsions.size(); ++i) {
        double diff = Degrees(c, torsions[i]) - AngleOfCode(r.generated[k][i + 1]);
        // remainder maps the difference into [-180, 180], so results that differ by a whole turn
        // count as equal.
        diff = std::remainder(diff, 360.0);
        EXPECT_NEAR(diff, 0.0, 0.05) << ligand->GetTitle() << " conformer " << k << " torsion " << i;
        ++measured;
      }
    }
  }
  // More than 20 torsions measured, so the test cannot pass having checked almost nothing.
  EXPECT_GT(measured, 20u);
}

// Two atoms bonded, one coordinate set.
Record Pair() {
  // Carbon and oxygen joined by a single bond, both at packed word 0.
  Record r;
  r.elements = {6, 8};
  r.bonds = {{1, 2, 1}};
  r.sets = {{0, 0}};
  return r;
}

TEST(BinaryV1Record, EmptyTitleReadsAsStars) {
  ZQDefaultMCMol mc;
  ASSERT_TRUE(Read(Encode(Pair()), mc));
  EXPECT_STREQ(mc.GetTitle(), "****");
  // The carbon with one single bond gets three implicit hydrogens, filled in by the read.
  EXPECT_EQ(mc.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(0))->GetImplicitHCount(), 3u);
}

TEST(BinaryV1Record, CountLimits) {
  Record chain;
  chain.elements.assign(255, 6);
  // Distinct atom pairs are taken in order until 1000 bonds are made; 1000 is accepted and 1001 is
  // refused.
  for (unsigned a = 1; chain.bonds.size() < 1000; ++a)
    for (unsigned b = a + 1; b <= 255 && chain.bonds.size() < 1000; ++b)
      chain.bonds.push_back({static_cast<unsigned char>(a), static_cast<unsigned char>(b), 1});
  chain.sets = {std::vector<uint32_t>(255, 0)};
  ZQDefaultMCMol mc;
  EXPECT_TRUE(Read(Encode(chain), mc));
  chain.bonds.push_back({200, 201, 1});
  EXPECT_FALSE(Read(Encode(chain), mc));

  Record sets = Pair();
  // 10000 coordinate sets are accepted and 10001 refused.
  sets.sets.assign(10000, {0, 0});
  EXPECT_TRUE(Read(Encode(sets), mc));
  EXPECT_EQ(mc.NumConfs(), 10000u);
  sets.sets.push_back({0, 0});
  EXPECT_FALSE(Read(Encode(sets), mc));

  Record generated = Pair();
  // 20000 generated conformers are accepted and 20001 refused; each is just base set 0 with no
  // torsions.
  generated.generated.assign(20000, {0});
  EXPECT_TRUE(Read(Encode(generated), mc));
  EXPECT_EQ(mc.NumConfs(), 20000u);
  generated.generated.push_back({0});
  EXPECT_FALSE(Read(Encode(generated), mc));

  // Conformers of more positions than the reader allows, from one byte
  // each, are refused before they are made.
  Record big;
  big.elements.assign(1000, 6);
  big.sets = {std::vector<uint32_t>(1000, 0)};
  big.generated.assign(20000, {0});
  EXPECT_FALSE(Read(Encode(big), mc));

  Record none = Pair();
  // The counts word holds atoms in its high 16 bits and bonds in its low 16, so 2 means zero atoms
  // and two bonds.
  none.countsWord = 2;  // no atoms
  EXPECT_FALSE(Read(Encode(none), mc));
  Record bad = Pair();
  // A bond to atom 3 in a two-atom record is refused, and so is bond order 6.
  bad.bonds = {{1, 3, 1}};
  EXPECT_FALSE(Read(Encode(bad), mc));
  bad.bonds = {{1, 2, 6}};
  EXPECT_FALSE(Read(Encode(bad), mc));
  bad = Pair();
  // The set count is written as 0 while one set follows, and the record is refused.
  bad.setCount = 0;
  EXPECT_FALSE(Read(Encode(bad), mc));
}

TEST(BinaryV1Record, PackedWordsAndSteps) {
  Record r = Pair();
  r.origin[0] = 1000000, r.origin[1] = 2000000, r.origin[2] = -3000000;
  r.scale[0] = 1023000, r.scale[1] = 2046000, r.scale[2] = 10000;  // steps 0.001, 0.002, 0
  // Word 0x80000000 has x field 0x800, -2048 as a signed 12-bit value, with y and z 0; 0x7FFFFFFF
  // gives x 2047, y 1023 and z 1023.
  r.sets = {{0x80000000u, 0x7FFFFFFFu}};
  ZQDefaultMCMol mc;
  ASSERT_TRUE(Read(Encode(r), mc));
  const float* c = Confs(mc)[0]->CoordArray();
  const float sx = binary_v1::Step(1023000), sy = binary_v1::Step(2046000);
  EXPECT_EQ(binary_v1::Step(10000), 0.0f);
  // x = origin + field times step: 1.0 - 2048 * sx.
  EXPECT_FLOAT_EQ(c[0], 1.0f - 2048 * sx);
  EXPECT_FLOAT_EQ(c[1], 2.0f);
  EXPECT_FLOAT_EQ(c[2], -3.0f);
  EXPECT_FLOAT_EQ(c[3], 1.0f + 2047 * sx);
  EXPECT_FLOAT_EQ(c[4], 2.0f + 1023 * sy);
  EXPECT_FLOAT_EQ(c[5], -3.0f);  // a step of 0 keeps the origin
}

TEST(BinaryV1Record, AngleCodes) {
  // Butane in a plane; the torsion C1-C2-C3-C4 set by its code.
  Record r;
  r.elements = {6, 6, 6, 6};
  r.bonds = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
  const std::vector<float> xyz = {0, 1, 0, 0, 0, 0, 1, 0, 0, 1, -1, 0};
  r.scale[0] = r.scale[1] = r.scale[2] = 4000000;
  // A step of about 0.0039 on every axis; y and z start at -1.5 so the points fall inside their
  // unsigned ranges.
  r.origin[1] = r.origin[2] = -1500000;
  std::vector<uint32_t> words;
  for (int i = 0; i < 4; ++i) words.push_back(binary_v1::Pack(&xyz[i * 3], r));
  r.sets = {words};
  r.torsions = {{1, 2, 3, 4}};
  // Every conformer uses base set 0; the second byte is the code of the one torsion.
  r.generated = {{0, 0}, {0, 127}, {0, 128}, {0, 255}, {0, 64}};
  ZQDefaultMCMol mc;
  ASSERT_TRUE(Read(Encode(r), mc));
  // Expected angles from the codes: 0, 127, 128, 255 and 64 give 0, 179.29, -179.29, 0 and 90.35
  // degrees.
  const double want[] = {0, 179.29, -179.29, 0, 90.35};
  ASSERT_EQ(mc.NumConfs(), 5u);
  for (unsigned k = 0; k < 5; ++k)
    EXPECT_NEAR(Degrees(Confs(mc)[k]->CoordArray(), {0, 1, 2, 3}), want[k], 0.01) << k;
}

TEST(BinaryV1Record, CoincidentMiddleAtomsTurnNothing) {
  Record r;
  r.elements = {6, 6, 6, 6};
  r.bonds = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
  // Atom 1 is at (1, 1, 1) steps, atoms 2 and 3 both at the origin, atom 4 at x = 2 steps; the
  // middle atoms coincide, so the torsion axis is undefined.
  r.sets = {{0x00100401u, 0x00000000u, 0x00000000u, 0x00200000u}};
  r.torsions = {{1, 2, 3, 4}};
  r.generated = {{0, 64}};
  ZQDefaultMCMol mc;
  ASSERT_TRUE(Read(Encode(r), mc));
  const float* c = Confs(mc)[0]->CoordArray();
  // Atom 4 keeps its base position after the code is applied.
  EXPECT_FLOAT_EQ(c[9], 2 * binary_v1::Step(1000000));
  EXPECT_FLOAT_EQ(c[10], 0.0f);
}

TEST(BinaryV1Record, AromaticBitmapsOnlyWhenPresent) {
  Record r;
  r.elements = {6, 6, 6, 6, 6, 6};
  for (unsigned char i = 1; i <= 6; ++i) r.bonds.push_back({i, static_cast<unsigned char>(i % 6 + 1), 1});
  r.sets = {std::vector<uint32_t>(6, 0)};
  ZQDefaultMCMol mc;
  ASSERT_TRUE(Read(Encode(r), mc));
  unsigned aromatic = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mc.IterAtoms()); !a.AtEnd(); ++a) aromatic += a->IsAromatic();
  EXPECT_EQ(aromatic, 0u);
  // 0x3F sets the low six bits, one per atom; 0x21 sets bits 0 and 5, the first and last bonds.
  r.atomBits = {0x3F};
  r.bondBits = {0x21};
  ASSERT_TRUE(Read(Encode(r), mc));
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mc.IterAtoms()); !a.AtEnd(); ++a) EXPECT_TRUE(a->IsAromatic());
  std::vector<bool> bonds;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mc.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b->IsAromatic());
  EXPECT_EQ(bonds, (std::vector<bool>{true, false, false, false, false, true}));
  // A bond word cut by the body's end: the missing bytes count as zero bits.
  std::string cut = Encode(r);
  // Dropping 3 bytes leaves only the high byte of the bond word, which is 0; the low byte of the
  // length word is lowered to match.
  cut.resize(cut.size() - 3);
  cut[3] = static_cast<char>(cut[3] - 3);
  ASSERT_TRUE(Read(cut, mc));
  unsigned marked = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mc.IterBonds()); !b.AtEnd(); ++b) marked += b->IsAromatic();
  EXPECT_EQ(marked, 0u);
}

TEST(BinaryV1Record, CoordinatesPastTheBody) {
  Record r = Pair();
  std::string bytes = Encode(r);
  // Cuts the last coordinate word short by 2 bytes and lowers the length byte to match.
  bytes.resize(bytes.size() - 2);
  bytes[3] = static_cast<char>(bytes[3] - 2);
  {
    MessageCapture capture;
    ZQDefaultMCMol mc;
    EXPECT_FALSE(Read(bytes, mc));
    EXPECT_EQ(capture.Take(), "Warning: Read beyond record length in old ZQBINARY format\n");
    // The oxygen still has its one implicit hydrogen, so atoms and bonds were built before the
    // coordinates ran out.
    EXPECT_EQ(mc.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(1))->GetImplicitHCount(), 1u);
  }
  // Outside a MessageCapture the same read ends the process with exit code 1 and the message.
  EXPECT_EXIT(
      {
        ZQDefaultMCMol mc;
        Read(bytes, mc);
      },
      testing::ExitedWithCode(1), "Read beyond record length in old ZQBINARY format");
}

std::string Fixture(unsigned sets) {
  Record r = Pair();
  r.title = "pair";
  // The second atom's word 0x00100000 puts it one x step from the origin, the first atom at word
  // 0.
  r.sets.assign(sets, {0, 0x00100000u});
  return Encode(r);
}

TEST(BinaryV1Stream, ConformersComeOutOneByOneAtTheRecordPosition) {
  const std::string data = Fixture(1) + Fixture(3);
  zqmolistream in;
  ASSERT_TRUE(in.openstring(data));
  in.SetFormat(ZQFormatBinaryV1);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  // Byte offset where the second, three-set record starts.
  const int64_t second = static_cast<int64_t>(Fixture(1).size());
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(ZQStreamReadMol(in, mol)) << k;
    EXPECT_EQ(mol.AtomCount(), 2u);
    float xyz[3];
    mol.GetCoords(mol.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(1)), xyz);
    EXPECT_NEAR(xyz[0], binary_v1::Step(1000000), 1e-6);
    if (k < 2) {
      // While conformers of the second record remain, the stream stays at that record's start;
      // after the last one it moves on.
      EXPECT_EQ(in.tell(), second) << k;
    }
  }
  // Both records used up, so the next read fails.
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
}

// A last record cut short is reported and counted, whether molecules or
// multi-conformer molecules are read.
TEST(BinaryV1Stream, ARecordCutShortAtTheEndIsReported) {
  const std::string whole = Fixture(1);
  // The second record is cut at half its length.
  const std::string data = whole + whole.substr(0, whole.size() / 2);
  const struct {
    bool (*read)(zqmolistream&);
    const char* warning;
  } reads[] = {
      {[](zqmolistream& in) {
         ZQDefaultMol mol;
         return ZQStreamReadMol(in, mol);
       },
       "Warning: Error reading molecule 2 in ZQBinary v1 format.\n"},
      {[](zqmolistream& in) {
         ZQDefaultMCMol mc;
         return ZQStreamReadMCMol(in, mc);
       },
       "Warning: Error reading multi-conformer mol \"\" with ZQBinary v1 format.\n"},
  };
  for (const auto& r : reads) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(data));
    in.SetFormat(ZQFormatBinaryV1);
    // The whole first record reads; the cut one fails with one warning and one bad record counted.
    EXPECT_TRUE(r.read(in));
    EXPECT_FALSE(r.read(in));
    EXPECT_EQ(capture.Take(), r.warning);
    EXPECT_EQ(in.GetBadRecordCount(), 1u);
  }
}

TEST(BinaryV1Stream, MultiConformerReadsAndBadRecords) {
  Record bad = Pair();
  bad.title = "broken";
  bad.bonds = {{1, 9, 1}};
  // A record whose bond names atom 9 of two, followed by a good record of three sets.
  const std::string data = Encode(bad) + Fixture(3);
  zqmolistream in;
  ASSERT_TRUE(in.openstring(data));
  in.SetFormat(ZQFormatBinaryV1);
  MessageCapture capture;
  ZQDefaultMCMol mc;
  // The bad record is skipped with a warning and the read returns the following record.
  ASSERT_TRUE(ZQStreamReadMCMol(in, mc));
  EXPECT_EQ(capture.Take(), "Warning: Error reading multi-conformer mol \"\" with ZQBinary v1 format.\n");
  EXPECT_EQ(mc.NumConfs(), 3u);
  EXPECT_STREQ(mc.GetTitle(), "pair");
  EXPECT_FALSE(ZQStreamReadMCMol(in, mc));
}

}  // namespace
