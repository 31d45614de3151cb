#include "chem/notation/mol_rmsd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/match.h"
#include "chem/notation/symmetry_count.h"
#include "query_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using ZQSystem::ZQIterHolder;

constexpr double kPi = 3.14159265358979323846;

// A molecule from SMILES with the given coordinates in atom order.
ZQDefaultMol WithCoords(const char* smiles, const std::vector<float>& xyz) {
  ZQDefaultMol mol;
  EXPECT_TRUE(querytest::ReadPerceived(mol, smiles)) << smiles;
  EXPECT_EQ(xyz.size(), 3u * mol.AtomCount()) << smiles;
  unsigned i = 0;
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd() && 3 * i < xyz.size(); ++a, ++i)
    mol.SetCoords(a.Target(), &xyz[3 * i]);
  mol.SetDimension(3);
  return mol;
}

// Acetate: C C(=O)[O-], the methyl carbon out of the plane of the carboxylate
// so that no rotation exchanges the oxygens.
const std::vector<float> kAcetate = {-1.5f, 0, 0.8f, 0, 0, 0, 0.7f, 1.2f, 0, 0.7f, -1.2f, 0};
// The same with the two oxygens' coordinates exchanged.
const std::vector<float> kAcetateSwapped = {-1.5f, 0, 0.8f, 0, 0, 0, 0.7f, -1.2f, 0, 0.7f, 1.2f, 0};

std::vector<float> Hexagon(float radius) {
  std::vector<float> xyz;
  for (int i = 0; i < 6; ++i) {
    xyz.push_back(radius * static_cast<float>(std::cos(i * kPi / 3)));
    xyz.push_back(radius * static_cast<float>(std::sin(i * kPi / 3)));
    xyz.push_back(0.0f);
  }
  return xyz;
}

TEST(MolRMSDTest, AutomorphismsUndoAnExchangeOfEquivalentAtoms) {
  const ZQDefaultMol ref = WithCoords("CC(=O)[O-]", kAcetate);
  const ZQDefaultMol fit = WithCoords("CC(=O)[O-]", kAcetateSwapped);
  MessageCapture capture;
  EXPECT_NEAR(ZQRMSD(ref, fit, true, true, false, nullptr, nullptr), 0.0, 1e-7);
  const double plain = ZQRMSD(ref, fit, false, true, false, nullptr, nullptr);
  EXPECT_NEAR(plain, std::sqrt(2 * 2.4 * 2.4 / 4), 1e-6);
  // With overlay the best mapping's transform is returned: the identity.
  double rotation[9], translation[3];
  EXPECT_NEAR(ZQRMSD(ref, fit, true, true, true, rotation, translation), 0.0, 1e-6);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(rotation[i], i % 4 == 0 ? 1.0 : 0.0, 1e-6);
  for (double t : translation) EXPECT_NEAR(t, 0.0, 1e-6);
  // ZQRMSD never warns about outputs without overlay, and leaves them alone.
  for (double& v : rotation) v = 9.0;
  EXPECT_NEAR(ZQRMSD(ref, fit, true, true, false, rotation, nullptr), 0.0, 1e-7);
  EXPECT_NEAR(ZQRMSD(ref, fit, false, false, false, rotation, nullptr), plain, 1e-6);
  for (double v : rotation) EXPECT_EQ(v, 9.0);
  EXPECT_EQ(capture.Take(), "");
  // The caller's molecules are not changed.
  float p[3];
  ZQIterHolder<ZQAtomBase> last(fit.IterAtoms());
  last += 3;
  fit.GetCoords(last.Target(), p);
  EXPECT_EQ(p[1], 1.2f);
}

TEST(MolRMSDTest, Warnings) {
  const ZQDefaultMol ref = WithCoords("CC(=O)[O-]", kAcetate);
  const ZQDefaultMol fit = WithCoords("CC(=O)[O-]", kAcetateSwapped);
  const ZQDefaultMol propane = WithCoords("CCC", {0, 0, 0, 1.5f, 0, 0, 2, 1.4f, 0});
  MessageCapture capture;
  EXPECT_EQ(ZQRMSD(ref, propane, false, false, true, nullptr, nullptr), -1.0);
  EXPECT_EQ(capture.Take(), "Warning: Attempting to calculate RMS between molecules of different size\n");
  EXPECT_NEAR(ZQRMSD(ref, fit, true, false, false, nullptr, nullptr), 0.0, 1e-7);
  EXPECT_EQ(capture.Take(),
            "Warning: Using automorph=true and heavyOnly=false in ZQRMSD.\n"
            "Warning: In some cases, this can lead to long runtimes due to a large number of "
            "automorph matches.\n");
  // No automorphism maps acetate onto propane.
  EXPECT_EQ(ZQRMSD(ref, propane, true, true, true, nullptr, nullptr), -1.0);
  // Two empty molecules: nothing to measure.
  const ZQDefaultMol empty;
  EXPECT_EQ(ZQRMSD(empty, empty, false, false, false, nullptr, nullptr), -1.0);
  EXPECT_EQ(capture.Take(), "");
}

TEST(MolRMSDTest, HydrogenRemovalPairsOnlyAtomsWithAPartner) {
  // The charged hydrogen of the reference stays, the fit's neutral one goes:
  // the carbon is paired, the lone hydrogen has no partner and is left out.
  const ZQDefaultMol ref = WithCoords("C[H+]", {0, 0, 0, 1, 0, 0});
  const ZQDefaultMol fit = WithCoords("C[H]", {0, 0, 0, 1, 0, 0});
  EXPECT_EQ(ZQRMSD(ref, fit, false, true, false, nullptr, nullptr), 0.0);
  ZQDefaultMCMol mc(fit);
  double rms[1] = {5.0};
  ASSERT_TRUE(ZQRMSD(ref, mc, rms, false, true, false, nullptr, nullptr));
  EXPECT_EQ(rms[0], 0.0);
}

TEST(MolRMSDTest, MatchAndConformerRMSD) {
  const ZQDefaultMol ref = WithCoords("CC(=O)[O-]", kAcetate);
  ZQDefaultMCMol mc(WithCoords("CC(=O)[O-]", kAcetateSwapped));
  // A second conformer: the reference moved by (1, 2, 3).
  std::vector<float> moved(kAcetate);
  for (std::size_t i = 0; i < moved.size(); ++i) moved[i] += static_cast<float>(i % 3 + 1);
  ASSERT_NE(mc.NewConf(moved.data()), nullptr);
  ASSERT_EQ(mc.NumConfs(), 2u);
  // The match pairing atoms by index.
  ZQMatch match;
  ZQIterHolder<ZQAtomBase> r(ref.IterAtoms());
  for (ZQIterHolder<ZQAtomBase> m(mc.IterAtoms()); !m.AtEnd(); ++m, ++r)
    match.AddAtomPair(r.Target(), m.Target());

  MessageCapture capture;
  double rms[2], rotations[18], translations[6];
  ASSERT_TRUE(ZQConfRMSD(ref, mc, rms, match, true, rotations, translations));
  // No rigid motion undoes the exchange.
  EXPECT_GT(rms[0], 0.1);
  EXPECT_LT(rms[0], std::sqrt(2 * 2.4 * 2.4 / 4));
  EXPECT_NEAR(rms[1], 0.0, 1e-6);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(rotations[9 + i], i % 4 == 0 ? 1.0 : 0.0, 1e-6);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(translations[3 + k], -(k + 1.0), 1e-5);
  EXPECT_EQ(capture.Take(), "");

  // Outputs without overlay: the warning, the plain RMS, nothing written.
  double rotation[9];
  for (double& v : rotation) v = 4.0;
  const double plain = ZQMatchRMSD(ref, mc, match, false, rotation, nullptr);
  EXPECT_NEAR(plain, std::sqrt(2 * 2.4 * 2.4 / 4), 1e-6);
  for (double v : rotation) EXPECT_EQ(v, 4.0);
  EXPECT_EQ(capture.Take(), "Warning: Passing rotation matrix to non-overlay RMSD\n");
  ASSERT_TRUE(ZQConfRMSD(ref, mc, rms, match, false, rotation, nullptr));
  EXPECT_NEAR(rms[1], std::sqrt(1.0 + 4.0 + 9.0), 1e-6);
  EXPECT_EQ(capture.Take(), "Warning: Passing rotation matrix to non-overlay RMSD\n");

  // An empty match: -1 for a match, false for conformers.
  const ZQMatch empty;
  EXPECT_EQ(ZQMatchRMSD(ref, mc, empty, true, nullptr, nullptr), -1.0);
  EXPECT_EQ(ZQMatchRMSD(ref, mc, empty, false, nullptr, nullptr), -1.0);
  EXPECT_FALSE(ZQConfRMSD(ref, mc, rms, empty, true, nullptr, nullptr));
  EXPECT_FALSE(ZQConfRMSD(ZQDefaultMol(), mc, rms, match, true, nullptr, nullptr));
}

TEST(MolRMSDTest, EveryConformerAgainstAReference) {
  const ZQDefaultMol ref = WithCoords("CC(=O)[O-]", kAcetate);
  ZQDefaultMCMol mc(WithCoords("CC(=O)[O-]", kAcetateSwapped));
  std::vector<float> moved(kAcetate);
  for (std::size_t i = 0; i < moved.size(); i += 3) moved[i] += 5.0f;
  mc.NewConf(moved.data());
  MessageCapture capture;
  double rms[2], rotations[18], translations[6];
  // Automorphisms with overlay: both conformers fit exactly, each with its
  // own transform.
  ASSERT_TRUE(ZQRMSD(ref, mc, rms, true, true, true, rotations, translations));
  EXPECT_NEAR(rms[0], 0.0, 1e-6);
  EXPECT_NEAR(rms[1], 0.0, 1e-6);
  EXPECT_NEAR(translations[0], 0.0, 1e-5);
  EXPECT_NEAR(translations[3], -5.0, 1e-5);
  // Atom by atom, without overlay: the swap and the shift.
  ASSERT_TRUE(ZQRMSD(ref, mc, rms, false, true, false, nullptr, nullptr));
  EXPECT_NEAR(rms[0], std::sqrt(2 * 2.4 * 2.4 / 4), 1e-6);
  EXPECT_NEAR(rms[1], 5.0, 1e-6);
  // Atom by atom with overlay and no outputs: the superposed RMSD.
  const double swapFit = rms[0];
  ASSERT_TRUE(ZQRMSD(ref, mc, rms, false, true, true, nullptr, nullptr));
  EXPECT_GT(rms[0], 0.1);
  EXPECT_LT(rms[0], swapFit);
  EXPECT_NEAR(rms[1], 0.0, 1e-6);
  EXPECT_EQ(capture.Take(), "");
  // No automorphism: every entry -1.
  ZQDefaultMCMol propane(WithCoords("CCC", {0, 0, 0, 1.5f, 0, 0, 2, 1.4f, 0}));
  propane.NewConf(propane.GetActiveConf()->CoordArray());
  ASSERT_TRUE(ZQRMSD(ref, propane, rms, true, true, true, nullptr, nullptr));
  EXPECT_EQ(rms[0], -1.0);
  EXPECT_EQ(rms[1], -1.0);
  // Atom by atom with different sizes: the warning and false.
  EXPECT_FALSE(ZQRMSD(ref, propane, rms, false, true, true, nullptr, nullptr));
  EXPECT_EQ(capture.Take(), "Warning: Attempting to calculate RMS between molecules of different size\n");
  EXPECT_FALSE(ZQRMSD(ZQDefaultMol(), mc, rms, true, true, true, nullptr, nullptr));
}

TEST(SymmetryCountTest, BenzeneHasTwelvePoses) {
  ZQDefaultMCMol benzene(WithCoords("c1ccccc1", Hexagon(1.39f)));
  // A second conformer: the ring stretched along x, which no automorphism
  // other than the identity and the two reflections through x maps exactly.
  std::vector<float> stretched = Hexagon(1.39f);
  for (std::size_t i = 0; i < stretched.size(); i += 3) stretched[i] *= 1.3f;
  benzene.NewConf(stretched.data());
  int counts[2] = {-5, -5};
  ASSERT_TRUE(ZQSymmetryCount(benzene, counts, false, 0.01));
  EXPECT_EQ(counts[0], 12);
  EXPECT_EQ(counts[1], 0);  // the stretched ring does not fit the reference
  ASSERT_TRUE(ZQSymmetryCount(benzene, counts, false, 0.0));
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 0);
  // A plain molecule is one conformer.
  const ZQDefaultMol ring = WithCoords("c1ccccc1", Hexagon(1.39f));
  counts[0] = -5;
  ASSERT_TRUE(ZQSymmetryCount(ring, counts, false, 0.01));
  EXPECT_EQ(counts[0], 12);
}

TEST(SymmetryCountTest, HydrogensTakePartWhenAsked) {
  // Methane: the 24 permutations of its hydrogens, of which the 12 proper
  // rotations superpose the placed tetrahedron onto itself.
  const ZQDefaultMol methane = WithCoords("C", {0, 0, 0});
  int counts[1] = {-5};
  ASSERT_TRUE(ZQSymmetryCount(methane, counts, true, 0.01));
  EXPECT_EQ(counts[0], 12);
  ASSERT_TRUE(ZQSymmetryCount(methane, counts, false, 0.01));
  EXPECT_EQ(counts[0], 1);
}

TEST(SymmetryCountTest, NothingToCountLeavesCountsAlone) {
  int counts[1] = {-5};
  EXPECT_FALSE(ZQSymmetryCount(ZQDefaultMol(), counts, false, 0.1));
  ZQDefaultMCMol none(WithCoords("CC", {0, 0, 0, 1.5f, 0, 0}));
  none.DeleteAllConfs();
  EXPECT_FALSE(ZQSymmetryCount(none, counts, false, 0.1));
  EXPECT_EQ(counts[0], -5);
}

}  // namespace
