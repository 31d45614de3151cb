// The Cartesian conformer: capacity rule and growth, titles, copies,
// transforms, torsion services and the bounds of free-standing copies.

#include "chem/model/conformer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chem/model/mc_mol.h"
#include "chem/model/mol_builder.h"

namespace ROVeza {
namespace {

using test::Collect;

// Downcasts so the tests can read Capacity(); the reference comes from a dynamic_cast, so every
// conformer passed in must really be a ZQCartConf.
ZQCartConf& Cart(ZQConfBase* conf) { return *dynamic_cast<ZQCartConf*>(conf); }

// Adds n carbon atoms (atomic number 6) in order; with n = 0 the molecule is unchanged.
void AddCarbons(ZQMolBase& mol, unsigned n) {
  for (unsigned i = 0; i < n; ++i) mol.NewAtom(6);
}

// Moves every point by +1 along x (3D) or +10 along x (2D).
class ShiftX : public ZQTransBase {
 public:
  // Coordinates are packed as x, y, z per point, so c[i * 3] is the x of point i and 3 is the
  // stride.
  void Transform(float* c, unsigned n) const override {
    for (unsigned i = 0; i < n; ++i) c[i * 3] += 1.0f;
  }
  void Transform(double* c, unsigned n) const override {
    for (unsigned i = 0; i < n; ++i) c[i * 3] += 1.0;
  }
  // The 2D overload keeps the stride of 3 but moves by 10. The size of the move therefore shows
  // which path the conformer took.
  void Transform2D(float* c, unsigned n) const override {
    for (unsigned i = 0; i < n; ++i) c[i * 3] += 10.0f;
  }
  // CreateCopy is the one extra override that does real work. Inverse gives null and the GetMatrix
  // overloads leave their outputs untouched, which is enough because the tests only call
  // Transform.
  ZQTransBase* CreateCopy() const override { return new ShiftX(*this); }
  ZQTransBase* Inverse() const override { return nullptr; }
  void GetMatrix(double*, double*) const override {}
  void GetMatrix(double*, float*) const override {}
  void GetMatrix(float*, double*) const override {}
  void GetMatrix(float*, float*) const override {}
};

// Each case checks the free function and also the capacity of a fresh conformer on a molecule of
// c.n atoms. The pairs fit the larger of n + 32 and n * 3 / 2 rounded down. For example, 100 gives
// max(132, 150) = 150, 65 gives max(97, 97) = 97, and 0 gives 32.
TEST(Conformer, CapacityRuleAndGrowth) {
  struct Case {
    unsigned n, capacity;
  };
  for (const Case c : {Case{0, 32}, Case{63, 95}, Case{64, 96}, Case{65, 97}, Case{100, 150}}) {
    EXPECT_EQ(ZQConfCoordCapacity(c.n), c.capacity) << c.n;
    // A new molecule per case, so the atom count starts from zero each time.
    ZQDefaultMCMol mc;
    AddCarbons(mc, c.n);
    ZQCartConf& conf = Cart(mc.NewConf());
    EXPECT_EQ(conf.Capacity(), c.capacity) << c.n;
  }

  ZQDefaultMCMol mc;
  AddCarbons(mc, 64);
  ZQConfBase* conf = mc.NewConf();
  // 64 atoms: max(64 + 32, 96) = 96.
  ASSERT_EQ(Cart(conf).Capacity(), 96u);
  const float xyz[3] = {1, 2, 3};
  const std::vector<ZQAtomBase*> atoms = Collect(mc.IterAtoms());
  // Atom 63 is written before growth; its value must survive the reallocation further down.
  conf->SetCoords(atoms[63], xyz);
  // 96 atoms fill the 96 slots exactly, so no growth happens yet.
  AddCarbons(mc, 32);
  EXPECT_EQ(Cart(conf).Capacity(), 96u);
  mc.NewAtom(6);  // limit 97
  // The 97th atom exceeds 96 slots, so the conformer grows to max(129, 145) = 145.
  EXPECT_EQ(Cart(conf).Capacity(), 145u);
  float got[3];
  // Reading atom 63's z after growth shows the old entries were carried across.
  conf->GetCoords(atoms[63], got);
  EXPECT_FLOAT_EQ(got[2], 3.0f);
}

// A new molecule's active conformer has room for 32 atoms, with dimension and energy zero.
// HasAtoms on the conformer still answers true although the molecule has no atoms.
TEST(Conformer, NewConformersStartEmptyOrFromArrays) {
  ZQDefaultMCMol mc;
  ZQConfBase* empty = mc.GetActiveConf();
  EXPECT_EQ(Cart(empty).Capacity(), 32u);
  EXPECT_EQ(empty->GetDimension(), 0);
  EXPECT_EQ(empty->GetEnergy(), 0.0);
  EXPECT_TRUE(empty->HasAtoms());
  AddCarbons(mc, 2);
  const float f[6] = {1, 2, 3, 4, 5, 6};
  const double d[6] = {6, 5, 4, 3, 2, 1};
  // Building from an array reads AtomIdxLimit() * 3 values (two atoms here) and marks the
  // conformer 3D.
  ZQConfBase* fromFloats = mc.NewConf(f);
  ZQConfBase* fromDoubles = mc.NewConf(d);
  EXPECT_EQ(fromFloats->GetDimension(), 3);
  EXPECT_EQ(fromDoubles->GetDimension(), 3);
  // Index 4 is the y of atom 1: 5 in the float source and 2 in the double source, which is stored
  // as float.
  EXPECT_FLOAT_EQ(fromFloats->CoordArray()[4], 5.0f);
  EXPECT_FLOAT_EQ(fromDoubles->CoordArray()[4], 2.0f);
  double back[6];
  // GetCoords into doubles widens the stored floats; 6.0 returns exactly because a float holds it
  // exactly.
  fromDoubles->GetCoords(back);
  EXPECT_DOUBLE_EQ(back[0], 6.0);
}

TEST(Conformer, TitlesFallBackToTheParent) {
  ZQDefaultMCMol mc;
  mc.SetTitle("parent");
  ZQConfBase* first = mc.GetActiveConf();
  ZQConfBase* other = mc.NewConf();
  EXPECT_FALSE(other->HasTitle());
  // With no title of its own, the conformer answers with the parent molecule's title.
  EXPECT_STREQ(other->GetTitle(), "parent");
  EXPECT_EQ(mc.GetActiveConf(), first);  // the question leaves the stack as it was
  other->SetTitle("own");
  EXPECT_TRUE(other->HasTitle());
  EXPECT_STREQ(other->GetTitle(), "own");
  // Setting an empty title succeeds and removes the conformer's own title, so the parent's shows
  // again.
  EXPECT_TRUE(other->SetTitle(""));
  EXPECT_FALSE(other->HasTitle());
  EXPECT_STREQ(other->GetTitle(), "parent");
  other->SetTitle(std::string(5000, 'x'));
  // A 5000-character title is cut to 4091 characters.
  EXPECT_EQ(std::string(other->GetTitle()).size(), 4091u);

  // Clear keeps the title.
  AddCarbons(mc, 1);
  const float xyz[3] = {1, 1, 1};
  other->SetCoords(xyz);
  other->SetEnergy(4.0);
  other->SetDimension(3);
  // Clear zeroes coordinates, energy and dimension but keeps the title.
  other->Clear();
  EXPECT_EQ(other->CoordArray()[0], 0.0f);
  EXPECT_EQ(other->GetEnergy(), 0.0);
  EXPECT_EQ(other->GetDimension(), 0);
  EXPECT_TRUE(other->HasTitle());
}

TEST(Conformer, CopiesDescribeTheParentGraph) {
  ZQDefaultMCMol mc;
  mc.NewAtom(6);
  mc.NewAtom(8);
  mc.NewBond(Collect(mc.IterAtoms())[0], Collect(mc.IterAtoms())[1], 2);
  mc.SetTitle("co");
  const float xyz[6] = {0, 0, 0, 1.2f, 0, 0};
  ZQConfBase* conf = mc.NewConf(xyz);
  conf->SetEnergy(-1.0);

  // DuplicateMol builds a single-conformer molecule with the parent's atoms, bond and title, and
  // this conformer's energy and coordinates.
  std::unique_ptr<ZQMolBase> plain(conf->DuplicateMol());
  EXPECT_EQ(plain->AtomCount(), 2u);
  EXPECT_EQ(plain->BondCount(), 1u);
  EXPECT_STREQ(plain->GetTitle(), "co");
  EXPECT_DOUBLE_EQ(plain->GetEnergy(), -1.0);
  float got[3];
  plain->GetCoords(Collect(plain->IterAtoms())[1], got);
  EXPECT_FLOAT_EQ(got[0], 1.2f);

  // DuplicateConf keeps the parent pointer and index but is not added to the list. NumConfs stays
  // 2, counting the first conformer and conf.
  std::unique_ptr<ZQConfBase> dup(conf->DuplicateConf());
  EXPECT_EQ(dup->GetMCMol(), &mc);
  EXPECT_EQ(dup->GetIdx(), conf->GetIdx());
  EXPECT_EQ(mc.NumConfs(), 2u);
  EXPECT_FLOAT_EQ(dup->CoordArray()[3], 1.2f);

  // Copying from a molecule or conformer of the same size.
  ZQConfBase* target = mc.NewConf();
  // Copying between conformers with the same atom limit brings coordinates, energy and dimension.
  EXPECT_TRUE(target->CopyFromConf(*conf));
  EXPECT_FLOAT_EQ(target->CoordArray()[3], 1.2f);
  EXPECT_DOUBLE_EQ(target->GetEnergy(), -1.0);
  EXPECT_EQ(target->GetDimension(), 3);
  target->Clear();
  // CopyFrom a plain molecule of the same size takes that molecule's coordinates.
  EXPECT_TRUE(target->CopyFrom(*plain));
  EXPECT_FLOAT_EQ(target->CoordArray()[3], 1.2f);
}

// A size mismatch ends the process with exit code 1 and the message on stderr instead of returning
// false. This holds whether the source has more atoms (4 against 3) or fewer (2 against 3).
TEST(ConformerDeathTest, IncompatibleSizesEndTheProcess) {
  ZQDefaultMCMol mc;
  AddCarbons(mc, 3);
  ZQDefaultMol other;
  AddCarbons(other, 4);
  EXPECT_EXIT(mc.GetActiveConf()->CopyFrom(other), ::testing::ExitedWithCode(1),
              "Fatal: Incompatible conformer size");
  ZQDefaultMCMol bigger;
  AddCarbons(bigger, 2);
  EXPECT_EXIT(mc.GetActiveConf()->CopyFromConf(*bigger.GetActiveConf()),
              ::testing::ExitedWithCode(1), "Fatal: Incompatible conformer size");
}

// The duplicate stays outside the parent list and keeps capacity 34 = 2 + 32 while the parent
// grows to 42 atoms. Per-atom access past slot 33 returns false, and GetCoords zeroes its output.
TEST(Conformer, AFreeStandingCopyIsNeverOverrun) {
  ZQDefaultMCMol mc;
  AddCarbons(mc, 2);
  std::unique_ptr<ZQConfBase> copy(mc.GetActiveConf()->DuplicateConf());
  ASSERT_EQ(Cart(copy.get()).Capacity(), 34u);
  AddCarbons(mc, 40);  // the parent's limit passes the copy's capacity
  const std::vector<ZQAtomBase*> atoms = Collect(mc.IterAtoms());
  const float xyz[3] = {7, 7, 7};
  EXPECT_FALSE(copy->SetCoords(atoms[40], xyz));
  float got[3] = {1, 1, 1};
  EXPECT_FALSE(copy->GetCoords(atoms[40], got));
  EXPECT_EQ(got[0], 0.0f);
  // The whole-array set reads 42 atoms but stores only the first 34. The whole-array get
  // zero-fills the rest, so atom 33 reads 5 and atom 41 reads 0.
  std::vector<float> all(mc.AtomIdxLimit() * 3, 5.0f);
  EXPECT_TRUE(copy->SetCoords(all.data()));
  std::vector<float> back(mc.AtomIdxLimit() * 3, -1.0f);
  copy->GetCoords(back.data());
  EXPECT_EQ(back[3 * 33], 5.0f);
  EXPECT_EQ(back[3 * 41], 0.0f);
  // A listed conformer takes the copy's entries; the rest stay zero.
  ZQConfBase* listed = mc.NewConf();
  // Copying into a listed conformer takes the 34 stored atoms and leaves atoms 34 to 41 at zero.
  EXPECT_TRUE(listed->CopyFromConf(*copy));
  EXPECT_EQ(listed->CoordArray()[3 * 33], 5.0f);
  EXPECT_EQ(listed->CoordArray()[3 * 41], 0.0f);
}

TEST(Conformer, TransformsApplyIn3DAndTorsionsGoToTheGeometryLibrary) {
  ZQDefaultMCMol mc;
  AddCarbons(mc, 4);
  ZQConfBase* conf = mc.GetActiveConf();
  // The dimension is set to 2, yet the results below come from ShiftX's 3D path (+1 per shift),
  // not Transform2D's +10.
  conf->SetDimension(2);
  ZQTransformChain chain;
  chain.Add(ShiftX());
  chain.Add(ShiftX());
  conf->Transform(chain);
  // Index 0 is atom 0's x and index 9 is atom 3's x, both 0 + 1 + 1; index 1 is a y and stays 0.
  EXPECT_FLOAT_EQ(conf->CoordArray()[0], 2.0f);
  EXPECT_FLOAT_EQ(conf->CoordArray()[9], 2.0f);
  EXPECT_FLOAT_EQ(conf->CoordArray()[1], 0.0f);
  conf->Transform(ShiftX());
  // One more shift: atom 1's x is 2 + 1 = 3.
  EXPECT_FLOAT_EQ(conf->CoordArray()[3], 3.0f);
  // NewConf from a conformer and a chain copies first and then transforms. Atom 2's x goes from 3
  // to 3 + 2 = 5, and the copy keeps dimension 2.
  ZQConfBase* moved = mc.NewConf(*conf, chain);
  EXPECT_FLOAT_EQ(moved->CoordArray()[6], 5.0f);
  EXPECT_EQ(moved->GetDimension(), 2);

  const std::vector<ZQAtomBase*> a = Collect(mc.IterAtoms());
  // With no torsion functions registered, GetTorsion answers 0 and SetTorsion answers false.
  EXPECT_EQ(conf->GetTorsion(a[0], a[1], a[2], a[3]), 0.0);
  EXPECT_FALSE(conf->SetTorsion(a[0], a[1], a[2], a[3], 1.0));
  // The lambdas registered here use atom 0's x as the angle, so each forwarded call can be seen in
  // the coordinate array.
  ZQSetConfTorsionFns(
      [](const ZQConfBase& c, const ZQAtomBase*, const ZQAtomBase*, const ZQAtomBase*,
         const ZQAtomBase*) { return static_cast<double>(c.CoordArray()[0]); },
      [](ZQConfBase& c, const ZQAtomBase*, const ZQAtomBase*, const ZQAtomBase*, const ZQAtomBase*,
         double angle) {
        c.CoordArray()[0] = static_cast<float>(angle);
        return true;
      });
  ZQTorsion t{a[0], a[1], a[2], a[3], 0.5};
  // The ZQTorsion overloads forward to the registered functions, and GetTorsion also writes the
  // angle it read into t.angle.
  EXPECT_TRUE(conf->SetTorsion(t));
  t.angle = 0.0;
  EXPECT_DOUBLE_EQ(conf->GetTorsion(t), 0.5);
  EXPECT_DOUBLE_EQ(t.angle, 0.5);
  // NewConf with a torsion list copies conf and applies each torsion, leaving 0.25 at index 0.
  ZQConfBase* twisted = mc.NewConf(*conf, std::vector<ZQTorsion>{{a[0], a[1], a[2], a[3], 0.25}});
  EXPECT_FLOAT_EQ(twisted->CoordArray()[0], 0.25f);
  // Clearing the registration keeps these lambdas from reaching later tests.
  ZQSetConfTorsionFns(nullptr, nullptr);
  EXPECT_TRUE(conf->Reserved1().empty());
}

}  // namespace
}  // namespace ROVeza
