// RMSD, superposition and symmetry count on the real ligands of tests/data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/graph_utilities.h"
#include "chem/geometry/rigid_motions.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/mol_rmsd.h"
#include "chem/notation/symmetry_count.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;
using ZQSystem::ZQIterHolder;

// Flat x, y, z per atom, sized by the atom count, in the order ZQGatherCoords writes them; a copy
// of a molecule keeps that order, so element i of two such arrays refers to the same atom.
std::vector<float> Packed(const ZQMolBase& mol) {
  std::vector<float> xyz(3 * mol.AtomCount());
  ZQGatherCoords(mol, xyz.data());
  return xyz;
}

// The fixture is parameterised by a file name under sdf/rdkit-data; each test calls Open first and
// then reads the file's molecules into mol one by one.
class LigandRMSDTest : public testing::TestWithParam<const char*> {
 protected:
  void Open() {
    // A failed ASSERT here returns only from Open, not from the test that called it.
    ASSERT_TRUE(in.open(vk_test_support::TestDataPath(std::string("sdf/rdkit-data/") + GetParam())));
  }
  zqmolistream in;
  ZQDefaultMol mol;
  unsigned read = 0;
};

TEST_P(LigandRMSDTest, RigidCopies) {
  Open();
  // A fixed seed gives the same rotations and shifts on every run.
  std::mt19937 rng(2047);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> shift(-30.0, 30.0);
  while (ZQStreamReadMol(in, mol)) {
    ++read;
    // A copy turned by a random rotation and moved.
    double q[4] = {normal(rng), normal(rng), normal(rng), normal(rng)};
    // A normalised sample of four independent normal draws is a uniformly random unit quaternion.
    ZQNormalizeQuaternion(q);
    double r0[9], t0[3] = {shift(rng), shift(rng), shift(rng)};
    ZQMatrixFromQuaternion(r0, q);
    ZQGraphMol moved(mol);
    ZQRotateMol(*moved, r0);
    ZQTranslateMol(*moved, t0);
    double rotation[9], translation[3];
    // The near-zero result needs the fitted overlay; rotation and translation receive the motion
    // that carries moved back onto mol, applied below in that order.
    EXPECT_LT(ZQRMSD(mol, *moved, false, false, true, rotation, translation), 1e-4) << read;
    ZQRotateMol(*moved, rotation);
    ZQTranslateMol(*moved, translation);
    const std::vector<float> a = Packed(mol), b = Packed(*moved);
    // The ASSERT stops the test at the first coordinate that strays, with the molecule number and
    // coordinate index in the message.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-4) << read << " " << i;
  }
  // More than 40 molecules must have been read, so an empty or short file fails here.
  EXPECT_GT(read, 40u);
}

TEST_P(LigandRMSDTest, ReorderedCopiesAndSymmetry) {
  Open();
  std::srand(47);
  while (ZQStreamReadMol(in, mol)) {
    ++read;
    // A copy in random atom order: the automorphisms find the pairing back.
    ZQGraphMol scrambled(mol);
    ZQScrambleMolecule(*scrambled);
    const double withAutomorph = ZQRMSD(mol, *scrambled, true, true, false, nullptr, nullptr);
    EXPECT_LT(withAutomorph, 1e-4) << read;
    // The two calls differ only in the first flag, and the check needs the one without it to come
    // out strictly larger.
    EXPECT_GT(ZQRMSD(mol, *scrambled, false, true, false, nullptr, nullptr), withAutomorph) << read;

    int count = 0;
    // Every molecule must report success and a count of at least one.
    ASSERT_TRUE(ZQSymmetryCount(mol, &count, false, 0.1)) << read;
    EXPECT_GE(count, 1) << read;
  }
  EXPECT_GT(read, 40u);
}

// Each of the three files runs both tests.
INSTANTIATE_TEST_SUITE_P(Ligands, LigandRMSDTest,
                         testing::Values("egfr.sdf", "cdk2.sdf", "bzr.sdf"));

}  // namespace
