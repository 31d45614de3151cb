/*
 * Tests the rotor and conformer-torsion records, which store each conformer as angles about marked
 * rotor bonds relative to reference coordinate sets and rebuild Cartesian coordinates on reading.
 * Helpers put the rotor form on a molecule: marks on bonds, reference sets as molecule data, and
 * torsions on each conformer. They then write it through a handler and list the nested record
 * tags. An independent rotation routine computes the coordinates the reader must produce. The
 * ligand test reads each file through two handlers, one with the torsion-keeping reader swapped in
 * and one standard. The butane tests pin exact bytes, the turning direction and each failure code.
 */
#include "chem/binary/rotor_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/molecule_record_set.h"
#include "chem/binary/mol_record_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/rotor.h"
#include "chem/perceive/ring_perception.h"
#include "ligand_conformers_support.h"
#include "mol_record_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using Conf = ZQMCMolBase::Conf;
using ligand_support::Confs;

// Builds a handler with the molecule record set registered, passing false as its second argument.
// With keepRotors, the torsion reader is replaced by the one that keeps marks, reference sets and
// torsions on the read molecule, so a rewrite can reproduce the same bytes.
std::unique_ptr<ZQBinaryIOHandler> NewHandler(bool keepRotors) {
  auto h = std::make_unique<ZQBinaryIOHandler>();
  ZQRegisterMoleculeRecordSet(*h, false);
  if (keepRotors) {
    // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that returns a
    // value; a failure still marks the test failed.
    EXPECT_TRUE(h->ReplaceReader(ZQSystem::ZQMCMolConfTorsionsReadFxn()));
  }
  return h;
}

// Writes the whole multi-conformer group record to a memory stream and returns its bytes; a failed
// write is reported, but whatever was written is still returned.
std::string WriteMC(const ZQMCMolBase& mol, ZQBinaryIOHandler& handler) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQBWriteMCMolRecord(out, mol, handler));
  return out.GetString();
}

// Collects bond pointers in the molecule's iteration order; the butane tests rely on that order
// when they mark Bonds(...)[1] with atoms 1 and 2.
std::vector<ZQBondBase*> Bonds(const ZQMolBase& mol) {
  std::vector<ZQBondBase*> bonds;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  return bonds;
}

// The nested tags of a group record, and of its nested "ZQMolBase".
std::vector<std::string> Tags(const std::string& record, bool inner) {
  ZQPlatform::zqisstream in = In(record);
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  // Consumes the outer group's tag and length without skipping its payload, so the loop below
  // walks the records nested inside it.
  ZQBReadTag(in, tag, code);
  ZQBReadDataLength(in);
  // With inner, it also enters the first nested record, which the callers expect to be the
  // "ZQMolBase" group.
  if (inner) {
    ZQBReadTag(in, tag, code);
    ZQBReadDataLength(in);
  }
  std::vector<std::string> tags;
  // Each nested record is skipped by its declared length; the loop stops at the end of the stream
  // or at the first tag that cannot be read.
  while (!in.AtEnd() && ZQBReadTag(in, tag, code)) {
    tags.emplace_back(tag);
    in.SkipBytes(ZQBReadDataLength(in));
  }
  return tags;
}

bool Has(const std::vector<std::string>& tags, const std::string& tag) {
  for (const std::string& t : tags)
    if (t == tag) return true;
  return false;
}

// Gives the molecule rotor marks on the bonds the predicate accepts (the
// begin atom fixed, or the end atom for every second rotor), the reference
// sets and conformers carrying the torsions; returns the rotor bonds.
std::vector<ZQBondBase*> MakeRotorForm(ZQMCMolBase& mc, const std::vector<std::vector<float>>& sets,
                                       const std::vector<ZQConfTorsion>& torsions) {
  std::vector<ZQBondBase*> rotors;
  ZQIsRotor isRotor;
  for (ZQBondBase* b : Bonds(mc)) {
    if (!isRotor(*b)) continue;
    // Alternates the orientation: the first accepted rotor is marked begin→end, the second
    // end→begin, and so on, so both orders of a mark are exercised.
    const bool flip = rotors.size() % 2 == 1;
    ZQSetRotorPair(*b, flip ? ZQRotorPair(b->GetEndIdx(), b->GetBeginIdx())
                            : ZQRotorPair(b->GetBeginIdx(), b->GetEndIdx()));
    rotors.push_back(b);
  }
  std::vector<float> all;
  for (const auto& s : sets) all.insert(all.end(), s.begin(), s.end());
  // All reference sets go into one flat float array under the rotor-Cartesian tag, set after set,
  // and each conformer starts from the set its refConf names.
  mc.AddData<float>(ZQMCMolRotorCartTagName(), all.data(), static_cast<unsigned>(all.size()));
  // Existing conformers are dropped so the molecule holds exactly one conformer per torsion entry,
  // in the same order.
  mc.DeleteAllConfs();
  for (const ZQConfTorsion& t : torsions) {
    // The conformer is created at the untwisted reference coordinates; only the torsion data
    // attached next says how it is turned.
    Conf* conf = mc.NewConf(sets[t.refConf].data());
    ZQSetConfTorsion(*conf, t);
  }
  return rotors;
}

// The expected conformer, computed on its own: each moving side turned
// right-handed about its bond, one rotor after the other.
std::vector<double> Expected(const ZQMolBase& mol, const std::vector<ZQBondBase*>& rotors, const std::vector<float>& set,
                             const std::vector<float>& angles) {
  // Works in double on a copy of the reference set, and each later rotor acts on coordinates
  // already turned by the earlier ones.
  std::vector<double> p(set.begin(), set.end());
  for (std::size_t r = 0; r < rotors.size(); ++r) {
    const ZQRotorPair pair = *ZQGetRotorPair(*rotors[r]);
    // The side of the second atom, found without passing the first.
    std::vector<char> seen(mol.AtomIdxLimit(), 0);
    std::vector<const ZQAtomBase*> stack{mol.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(pair.second))};
    // Marking the first atom before the walk keeps the search from crossing the bond itself,
    // though a ring bond would still let it reach round to the first atom's side.
    seen[pair.first] = seen[pair.second] = 1;
    std::vector<unsigned> side;
    while (!stack.empty()) {
      const ZQAtomBase* a = stack.back();
      stack.pop_back();
      // The second atom is part of the side, but it lies on the axis, so the turn leaves it in
      // place.
      side.push_back(a->GetIdx());
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a->IterNbrs()); !n.AtEnd(); ++n)
        if (!seen[n->GetIdx()]) seen[n->GetIdx()] = 1, stack.push_back(n.Target());
    }
    // The axis runs from the first atom to the second and is normalised below, while the second
    // atom's position c0 serves as the pivot.
    const double* p1 = &p[pair.first * 3];
    const double c0[3] = {p[pair.second * 3], p[pair.second * 3 + 1], p[pair.second * 3 + 2]};
    double w[3] = {c0[0] - p1[0], c0[1] - p1[1], c0[2] - p1[2]};
    const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    for (double& x : w) x /= len;
    const double t = angles[r], c = std::cos(t), s = std::sin(t);
    for (unsigned i : side) {
      const double v[3] = {p[i * 3] - c0[0], p[i * 3 + 1] - c0[1], p[i * 3 + 2] - c0[2]};
      const double cross[3] = {w[1] * v[2] - w[2] * v[1], w[2] * v[0] - w[0] * v[2], w[0] * v[1] - w[1] * v[0]};
      const double dot = w[0] * v[0] + w[1] * v[1] + w[2] * v[2];
      // Rodrigues' rotation v·cos t + (w×v)·sin t + w(w·v)(1−cos t) is right-handed about w. For
      // example, with w = +x, v = (0, 1, 0) and t = π/2, w×v = (0, 0, 1), so v turns to (0, 0, 1).
      for (int k = 0; k < 3; ++k) p[i * 3 + k] = c0[k] + v[k] * c + cross[k] * s + w[k] * dot * (1 - c);
    }
  }
  return p;
}

// Parameterised over ligand file paths, each handed to ReadLigands.
class LigandRotors : public testing::TestWithParam<const char*> {};

TEST_P(LigandRotors, TorsionRecordsRebuildTheTurnedConformers) {
  const auto ligands = ligand_support::ReadLigands(GetParam(), 8);
  // At least four ligands must load, so more than a trivial case is covered.
  ASSERT_GT(ligands.size(), 3u);
  // The fixed seed keeps the angles, and so the written bytes, the same on every run; the angles
  // span roughly −π to π.
  std::mt19937 random(43);
  std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
  auto keep = NewHandler(true);
  auto standard = NewHandler(false);
  unsigned turned = 0;
  for (std::size_t i = 0; i < ligands.size(); ++i) {
    ZQDefaultMCMol mc(*ligands[i]);
    ZQPerceiveRingMembership(mc);
    // The single reference set is the ligand's current coordinates, three floats per atom index up
    // to AtomIdxLimit.
    std::vector<float> set(mc.AtomIdxLimit() * 3);
    mc.GetCoords(set.data());
    unsigned rotorCount = 0;
    ZQIsRotor isRotor;
    for (ZQBondBase* b : Bonds(mc)) rotorCount += isRotor(*b) ? 1 : 0;
    // Six conformers each get their own random angle per rotor, and all turn from reference set 0
    // because refConf stays value-initialised.
    std::vector<ZQConfTorsion> torsions(6);
    for (ZQConfTorsion& t : torsions) {
      // count equals the number of bonds ZQIsRotor accepts, which is the set MakeRotorForm marks,
      // in the same bond order.
      t.count = rotorCount;
      for (unsigned r = 0; r < rotorCount; ++r) t.torsions.push_back(angle(random));
    }
    const auto rotors = MakeRotorForm(mc, {set}, torsions);
    // A non-zero active conformer makes the writer append the active position, and the check after
    // reading confirms that it survives.
    mc.SetActiveConf(Confs(mc)[2]);
    const std::string bytes = WriteMC(mc, *keep);
    const std::string what = std::string(GetParam()) + " #" + std::to_string(i);
    // The torsion record sits in the outer group, while the rotor marks sit in the nested molecule
    // record and appear only when some bond is a rotor.
    EXPECT_TRUE(Has(Tags(bytes, false), "ZQConfTorsion")) << what;
    EXPECT_EQ(Has(Tags(bytes, true), "ZQMolRotor"), !rotors.empty()) << what;
    // Both readers must rebuild the same turned coordinates from the same bytes.
    for (ZQBinaryIOHandler* handler : {keep.get(), standard.get()}) {
      ZQDefaultMCMol back;
      ZQPlatform::zqisstream in = In(bytes);
      ASSERT_EQ(ZQBReadMCMolRecord(in, back, *handler), ZQBSuccess) << what;
      const std::vector<Conf*> got = Confs(back);
      ASSERT_EQ(got.size(), torsions.size()) << what;
      EXPECT_EQ(back.GetActiveConf()->GetIdx(), 2u) << what;
      for (std::size_t k = 0; k < got.size(); ++k) {
        // Each conformer is compared with the independent rotation of the original coordinates;
        // the 1e-3 tolerance allows for float storage and a different order of arithmetic.
        const std::vector<double> want = Expected(mc, rotors, set, torsions[k].torsions);
        for (std::size_t j = 0; j < want.size(); ++j)
          ASSERT_NEAR(got[k]->CoordArray()[j], want[j], 1e-3) << what << " conformer " << k << " value " << j;
      }
      if (handler == keep.get()) {
        // Only the keeping reader restores marks, reference sets and torsions, so only it can
        // reproduce the exact bytes.
        EXPECT_EQ(WriteMC(back, *keep), bytes) << what;
      } else {
        // The default reader leaves ordinary Cartesian conformers.
        EXPECT_FALSE(got[0]->HasData(ZQConfTorsionTag())) << what;
        EXPECT_FALSE(back.HasData(ZQMCMolRotorCartTag())) << what;
        for (ZQBondBase* b : Bonds(back)) EXPECT_FALSE(b->HasData(ZQRotorTag())) << what;
        EXPECT_TRUE(Has(Tags(WriteMC(back, *standard), false), "ZQMCMolCartConf")) << what;
      }
    }
    turned += static_cast<unsigned>(rotors.size());
  }
  // At least one ligand overall must have had a rotor, otherwise every coordinate check above
  // would pass without any turning.
  EXPECT_GT(turned, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, LigandRotors,
                         testing::Values("sdf/rdkit-data/egfr.sdf", "sdf/rdkit-data/cdk2.sdf",
                                         "sdf/rdkit-data/bzr.sdf"));

// Butane along x with the end carbons bent off the axis; atom coordinates
// in index order.
std::unique_ptr<ZQMCMolBase> Butane() {
  auto mol = mol_record_test::FromSmiles("CCCC");
  auto mc = std::make_unique<ZQDefaultMCMol>(*mol);
  return mc;
}

// Atom 0 is at (0, 1, 0), atom 1 at the origin, atom 2 at (1, 0, 0) and atom 3 at (1, 1, 0), so
// the bond from atom 1 to atom 2 lies along +x.
const std::vector<float> kButane = {0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0};

TEST(RotorRecords, QuarterTurnIsRightHandedAboutFirstToSecond) {
  auto mc = Butane();
  ZQConfTorsion t{0, 1, {static_cast<float>(M_PI / 2)}};
  mc->AddData<float>(ZQMCMolRotorCartTagName(), kButane.data(), 12);
  ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(1, 2));
  mc->DeleteAllConfs();
  // The conformer starts at the reference coordinates, and the standard reader must replace them
  // with the turned ones.
  ZQSetConfTorsion(*mc->NewConf(kButane.data()), t);
  auto handler = NewHandler(false);
  ZQDefaultMCMol back;
  const std::string bytes = WriteMC(*mc, *handler);
  ZQPlatform::zqisstream in = In(bytes);
  ASSERT_EQ(ZQBReadMCMolRecord(in, back, *handler), ZQBSuccess);
  const float* c = Confs(back)[0]->CoordArray();
  // Atoms 0 and 1 stay; atom 3 at (1, 1, 0) turns to (1, 0, 1) about +x.
  const float want[] = {0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(c[i], want[i], 1e-6) << i;
}

TEST(RotorRecords, MarksAreWrittenByPositionAndEnd) {
  auto mc = Butane();
  ZQPlatform::zqosstream none;
  // With no marks, the rotor writer succeeds but writes nothing, so a molecule without rotors
  // carries no "ZQMolRotor" payload.
  EXPECT_TRUE(ZQSystem::ZQMolRotorWriteFxn().Write(none, *mc, *NewHandler(false)));
  EXPECT_EQ(none.GetString(), "");
  // The mark is set in end-to-begin order (2, 1), and reading it into a fresh butane must restore
  // that same orientation.
  ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(2, 1));
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQSystem::ZQMolRotorWriteFxn().Write(out, *mc, *NewHandler(false)));
  EXPECT_EQ(Hex(out.GetString()), "25 83 81 81 65");
  auto back = mol_record_test::FromSmiles("CCCC");
  EXPECT_EQ(mol_record_test::Read(ZQSystem::ZQMolRotorReadFxn(), out.GetString(), *back), ZQBSuccess);
  ASSERT_NE(ZQGetRotorPair(*Bonds(*back)[1]), nullptr);
  EXPECT_EQ(*ZQGetRotorPair(*Bonds(*back)[1]), ZQRotorPair(2, 1));
}

TEST(RotorRecords, CorruptMarksAndMissingBondsAreReported) {
  MessageCapture capture;
  auto mc = Butane();
  // Atoms 0 and 3 are not the ends of bond 1, so the writer returns false, writes nothing and
  // warns.
  ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(0, 3));
  ZQPlatform::zqosstream out;
  EXPECT_FALSE(ZQSystem::ZQMolRotorWriteFxn().Write(out, *mc, *NewHandler(false)));
  EXPECT_EQ(out.GetString(), "");
  EXPECT_EQ(capture.Take(), "Warning: Corrupted rotor data\n");
  auto back = mol_record_test::FromSmiles("CCCC");
  // The read still succeeds, with a warning for the bond butane does not have, and bond 1 ends up
  // marked (2, 1).
  EXPECT_EQ(mol_record_test::Read(ZQSystem::ZQMolRotorReadFxn(), Bytes("25 85 82 89 62 81 65"), *back), ZQBSuccess);
  EXPECT_EQ(capture.Take(), "Warning: rotor bond not found\n");
  EXPECT_EQ(*ZQGetRotorPair(*Bonds(*back)[1]), ZQRotorPair(2, 1));
  // Bad contents give ZQBCheckFailed, while a truncated payload gives ZQBIncorrectSize, so the two
  // failures stay distinguishable.
  EXPECT_EQ(mol_record_test::Read(ZQSystem::ZQMolRotorReadFxn(), Bytes("25 83 81 81 78"), *back), ZQBCheckFailed);
  EXPECT_EQ(mol_record_test::Read(ZQSystem::ZQMolRotorReadFxn(), Bytes("25 82 82 81"), *back), ZQBIncorrectSize);
}

TEST(RotorRecords, OneConformerWithoutTorsionsSendsAllAsCoordinates) {
  auto mc = Butane();
  mc->AddData<float>(ZQMCMolRotorCartTagName(), kButane.data(), 12);
  ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(1, 2));
  mc->DeleteAllConfs();
  ZQSetConfTorsion(*mc->NewConf(kButane.data()), ZQConfTorsion{0, 1, {0.5f}});
  // This second conformer has no torsion data, so all conformers go out as Cartesian coordinates
  // and no torsion record is written.
  mc->NewConf(kButane.data());
  EXPECT_EQ(Tags(WriteMC(*mc, *NewHandler(false)), false), (std::vector<std::string>{"ZQMolBase", "ZQMCMolCartConf"}));
}

TEST(RotorRecords, ActivePositionTrailsOnlyWhenNotZero) {
  auto mc = Butane();
  mc->DeleteAllConfs();
  // Three conformers with no angles; the two payloads below differ only by the trailing active
  // position, so the second record is one byte longer.
  for (int k = 0; k < 3; ++k) ZQSetConfTorsion(*mc->NewConf(kButane.data()), ZQConfTorsion{0, 0, {}});
  ZQPlatform::zqosstream first;
  mc->SetActiveConf(Confs(*mc)[0]);
  ZQSystem::ZQMCMolConfTorsionsWriteFxn().Write(first, *mc, *NewHandler(false));
  EXPECT_EQ(Hex(first.GetString()), "26 85 3F 83 80 80 80");
  mc->SetActiveConf(Confs(*mc)[2]);
  ZQPlatform::zqosstream third;
  ZQSystem::ZQMCMolConfTorsionsWriteFxn().Write(third, *mc, *NewHandler(false));
  EXPECT_EQ(Hex(third.GetString()), "26 86 3F 83 80 80 80 82");
}

// Reads a torsion payload into butane with the given reference sets.
ZQBReturn ReadTorsions(ZQMCMolBase& mc, const std::string& payload, unsigned sets) {
  std::vector<float> all;
  for (unsigned s = 0; s < sets; ++s) all.insert(all.end(), kButane.begin(), kButane.end());
  // With zero sets, no reference data is attached at all.
  if (sets) mc.AddData<float>(ZQMCMolRotorCartTagName(), all.data(), static_cast<unsigned>(all.size()));
  // Puts the record's tag byte and length before the payload and reads the result as a
  // multi-conformer record with the keeping handler.
  std::string record = Bytes("26");
  ZQBAppendLength(record, payload.size());
  record += payload;
  ZQPlatform::zqisstream in = In(record);
  return ZQBReadMCMolRecord(in, mc, *NewHandler(true));
}

TEST(RotorRecords, TorsionReaderFailures) {
  const std::string angle = Bytes("0000C03F");  // 1.5
  {
    // The second conformer names a reference set that does not exist: the
    // first stays.
    auto mc = Butane();
    ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(1, 2));
    EXPECT_EQ(ReadTorsions(*mc, Bytes("3F 82 80") + angle + Bytes("81") + angle, 1), ZQBIncorrectSize);
    // A failed read leaves the butane's single original conformer, not a partial set.
    EXPECT_EQ(mc->NumConfs(), 1u);
  }
  {
    // Angles cut short.
    auto mc = Butane();
    ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(1, 2));
    EXPECT_EQ(ReadTorsions(*mc, Bytes("3F 82 80") + angle + Bytes("80 00"), 1), ZQBIncorrectSize);
    EXPECT_EQ(mc->NumConfs(), 1u);
  }
  {
    // A mark naming an atom the molecule lacks: nothing deleted.
    auto mc = Butane();
    ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(1, 9));
    const Conf* before = mc->GetActiveConf();
    EXPECT_EQ(ReadTorsions(*mc, Bytes("3F 81 80") + angle, 1), ZQBIncorrectSize);
    // The active conformer pointer is unchanged, so no conformer was replaced or deleted.
    EXPECT_EQ(mc->GetActiveConf(), before);
  }
  {
    // No conformers, or no reference sets: conformers untouched.
    auto mc = Butane();
    EXPECT_EQ(ReadTorsions(*mc, Bytes("3F 80"), 1), ZQBIncorrectSize);
    auto bare = Butane();
    EXPECT_EQ(ReadTorsions(*bare, Bytes("3F 81 80"), 0), ZQBIncorrectSize);
    EXPECT_EQ(mc->NumConfs(), 1u);
    EXPECT_EQ(bare->NumConfs(), 1u);
  }
  {
    // Too many positions for the few bytes that ask for them.
    auto mc = Butane();
    EXPECT_EQ(ReadTorsions(*mc, Bytes("3F 00 00 00 84") + std::string(100, '\x80'), 1), ZQBIncorrectSize);
    EXPECT_EQ(mc->NumConfs(), 1u);
  }
}

TEST(RotorRecords, AxisOfZeroLengthTurnsNothing) {
  auto mc = Butane();
  ZQSetRotorPair(*Bonds(*mc)[1], ZQRotorPair(1, 2));
  std::vector<float> collapsed = kButane;
  collapsed[6] = 0;  // atom 2 onto atom 1
  mc->AddData<float>(ZQMCMolRotorCartTagName(), collapsed.data(), 12);
  // The standard handler reads this successfully, and with the zero-length axis every coordinate
  // stays exactly at its reference value, which is why EXPECT_EQ is used rather than a tolerance.
  std::string record = Bytes("26 87 3F 81 80 0000C03F");
  ZQPlatform::zqisstream in = In(record);
  ASSERT_EQ(ZQBReadMCMolRecord(in, *mc, *NewHandler(false)), ZQBSuccess);
  const float* c = Confs(*mc)[0]->CoordArray();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(c[i], collapsed[i]) << i;
}

}  // namespace
