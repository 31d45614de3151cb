// Conformer tests: the default test in the stream's calling order, adding
// records to a multi-conformer molecule, and the comparisons.

#include "chem/model/conf_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mol_builder.h"
#include "chem/model/property_tags.h"
#include "chem/model/tag_data.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using Conf = ZQMCMolBase::Conf;

// Ethanol with the given x offset and title.
std::unique_ptr<ZQMolBase> Record(float x, const char* title) {
  // Three heavy atoms in a row along x, starting at the given offset, flagged as 3D.
  auto mol = std::make_unique<ZQDefaultMol>();
  std::vector<ZQAtomBase*> a = AddAtoms(*mol, {6, 6, 8});
  mol->NewBond(a[0], a[1], 1);
  mol->NewBond(a[1], a[2], 1);
  const float xyz[9] = {x, 0, 0, x + 1, 0, 0, x + 2, 0, 0};
  mol->SetCoords(xyz);
  mol->SetTitle(title);
  mol->SetDimension(3);
  return mol;
}

// The multi-conformer read of the molecule input stream over a queue of
// records read ahead: one multi-conformer molecule per call.
bool ReadMC(std::deque<std::unique_ptr<ZQMolBase>>& queue, const ZQConfTestBase& test,
            ZQMCMolBase& mc) {
  // The molecule is emptied first, so it holds only this call's records. False comes back only
  // when no record is left.
  mc.Clear();
  if (queue.empty()) return false;
  // The front record is compared with itself before it is combined, as the stream calls the test.
  test.CompareMols(*queue.front(), *queue.front());
  test.CombineMols(mc, *queue.front());
  queue.pop_front();
  // Records keep being combined while they match the molecule built so far. The first record that
  // does not match stays queued for the next call.
  while (!queue.empty() && test.CompareMols(mc, *queue.front())) {
    test.CombineMols(mc, *queue.front());
    queue.pop_front();
  }
  return true;
}

// Combines records with equal graphs, for the reading loop.
class SameGraphTest : public ZQDefaultConfTest {
 public:
  bool CompareMols(const ZQMolBase& reference, const ZQMolBase& candidate) const override {
    // The candidate is passed first.
    return ZQSameGraph(candidate, reference, false);
  }
  ZQConfTestBase* CreateCopy() const override { return new SameGraphTest; }
};

TEST(ConfTest, TheDefaultTestMakesOneMoleculePerRecord) {
  std::deque<std::unique_ptr<ZQMolBase>> queue;
  for (float x : {0.0f, 1.0f, 2.0f}) queue.push_back(Record(x, "r"));
  // CreateCopy returns a new test, which the caller owns.
  std::unique_ptr<ZQConfTestBase> test(ZQDefaultConfTest().CreateCopy());
  ZQDefaultMCMol mc;
  std::vector<float> firstX;
  while (ReadMC(queue, *test, mc)) {
    EXPECT_EQ(mc.NumConfs(), 1u);
    EXPECT_EQ(mc.AtomCount(), 3u);
    firstX.push_back(mc.GetActiveConf()->CoordArray()[0]);
  }
  EXPECT_EQ(firstX, (std::vector<float>{0.0f, 1.0f, 2.0f}));

  // A test that combines equal graphs makes one molecule of them.
  for (float x : {0.0f, 1.0f, 2.0f}) queue.push_back(Record(x, "r"));
  // All three records share a graph, so they become three conformers and the queue ends up empty.
  ASSERT_TRUE(ReadMC(queue, SameGraphTest(), mc));
  EXPECT_EQ(mc.NumConfs(), 3u);
  EXPECT_TRUE(queue.empty());
  EXPECT_FLOAT_EQ(Collect(mc.GetConfs())[2]->CoordArray()[0], 2.0f);
}

TEST(ConfTest, AddToMCMolFirstRecordAndLaterOnes) {
  ZQDefaultMCMol mc;
  std::unique_ptr<ZQMolBase> empty = std::make_unique<ZQDefaultMol>();
  // An empty record is refused and leaves the molecule without atoms or data.
  EXPECT_FALSE(ZQAddToMCMol(mc, *empty));
  EXPECT_EQ(mc.AtomCount(), 0u);
  EXPECT_FALSE(mc.HasAnyData());

  std::unique_ptr<ZQMolBase> first = Record(0, "t");
  // SD data set on the record shows up on the conformer, not on the molecule.
  ZQSetSDData(*first, "energy", "-3.2");
  ASSERT_TRUE(ZQAddToMCMol(mc, *first));
  EXPECT_STREQ(mc.GetTitle(), "t");  // through the conformer's own title
  EXPECT_STREQ(mc.GetActiveConf()->GetTitle(), "t");
  mc.GetActiveConf()->SetTitle("");
  EXPECT_STREQ(mc.GetTitle(), "");
  mc.GetActiveConf()->SetTitle("t");
  std::vector<ZQSystem::ZQBaseData*> data = Collect(mc.GetDataIter());
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0]->GetTag(), ZQSystem::ZQGetTag("MDLParity"));
  // The molecule's only data is an MDLParity flag set to false.
  EXPECT_FALSE(*mc.GetData<bool>("MDLParity"));
  EXPECT_EQ(ZQGetSDValue(*mc.GetActiveConf(), "energy"), "-3.2");

  // A later record is appended as a conformer with its own title and coordinates.
  ASSERT_TRUE(ZQAddToMCMol(mc, *Record(5, "u")));
  ASSERT_EQ(mc.NumConfs(), 2u);
  Conf* second = Collect(mc.GetConfs())[1];
  EXPECT_STREQ(second->GetTitle(), "u");
  EXPECT_FLOAT_EQ(second->CoordArray()[0], 5.0f);
}

TEST(ConfTest, KeepParityDataOnly) {
  ZQDefaultMol mol;
  mol.SetData("MDLParity", true);
  ZQSetSDData(mol, "a", "b");
  // Every data item except MDLParity is removed.
  ZQKeepParityDataOnly(mol);
  EXPECT_EQ(Collect(mol.GetDataIter()).size(), 1u);
  EXPECT_TRUE(*mol.GetData<bool>("MDLParity"));

  ZQDefaultMol wrongType;
  wrongType.AddData("MDLParity", 5);
  ::testing::internal::CaptureStderr();
  // MDLParity stored as an int causes a type-mismatch message on stderr. It is left as a single
  // false bool.
  ZQKeepParityDataOnly(wrongType);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "data type mismatch found when using generic data"),
            std::string::npos);
  EXPECT_FALSE(*wrongType.GetData<bool>("MDLParity"));
  EXPECT_EQ(Collect(wrongType.GetDataIter()).size(), 1u);
}

TEST(ConfTest, AtomBondAndGraphComparisons) {
  // Two 2D copies of CHFClBr; only the first has tetrahedral stereo.
  auto build = [](ZQDefaultMol& mol) {
    std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 9, 17, 35});
    a[0]->SetImplicitHCount(1);
    for (int i = 1; i <= 3; ++i) mol.NewBond(a[0], a[i], 1);
    mol.SetDimension(2);
    return a;
  };
  ZQDefaultMol m1, m2;
  std::vector<ZQAtomBase*> a1 = build(m1);
  std::vector<ZQAtomBase*> a2 = build(m2);
  // Only m1's centre gets tetrahedral stereo.
  ASSERT_TRUE(a1[0]->SetStereo({a1[1], a1[2], a1[3]}, ZQTagAtomStereo, ZQAtomStereoA));
  EXPECT_TRUE(ZQSameAtom(*a1[0], *a2[0], false));
  // With stereo compared, an atom with stereo and one without differ in either order.
  EXPECT_FALSE(ZQSameAtom(*a1[0], *a2[0], true));
  EXPECT_FALSE(ZQSameAtom(*a2[0], *a1[0], true));
  a2[0]->SetStereo({a2[1], a2[2], a2[3]}, ZQTagAtomStereo, ZQAtomStereoA);
  EXPECT_TRUE(ZQSameAtom(*a1[0], *a2[0], true));
  a2[0]->SetStereo({a2[1], a2[2], a2[3]}, ZQTagAtomStereo, ZQAtomStereoB);
  EXPECT_FALSE(ZQSameAtom(*a1[0], *a2[0], true));

  const std::vector<ZQBondBase*> b1 = Collect(m1.IterBonds());
  const std::vector<ZQBondBase*> b2 = Collect(m2.IterBonds());
  EXPECT_TRUE(ZQSameBond(*b1[0], *b2[0], true));
  // The bonds are compared by their atoms: C-F and C-Cl differ.
  EXPECT_FALSE(ZQSameBond(*b1[0], *b2[1], false));
  EXPECT_TRUE(ZQSameGraph(m1, m2, false));
  EXPECT_FALSE(ZQSameGraph(m1, m2, true));

  // The same atoms listed in another index order do not compare equal.
  ZQDefaultMol reordered;
  std::vector<ZQAtomBase*> r = AddAtoms(reordered, {9, 6, 17, 35});
  r[1]->SetImplicitHCount(1);
  // The same bonds as in m1, but carbon now has index 1. The graphs differ because they are
  // compared by index.
  for (int i : {0, 2, 3}) reordered.NewBond(r[1], r[i], 1);
  EXPECT_FALSE(ZQSameGraph(m1, reordered, false));
}

// Services standing in for perception and the SMILES writer.
int g_chiralCalls = 0;
void CountChiral(ZQMolBase&) { ++g_chiralCalls; }
// Stands in for a canonical string: the sorted atomic numbers joined by dots, with stereo ignored.
// Ethanol gives 6.6.8.
void ElementString(std::string& out, const ZQMolBase& mol) {
  std::vector<unsigned> numbers;
  for (ZQAtomBase* a : Collect(mol.IterAtoms())) numbers.push_back(a->GetAtomicNumber());
  std::sort(numbers.begin(), numbers.end());
  out.clear();
  for (unsigned n : numbers) out += std::to_string(n) + ".";
}

TEST(ConfTest, PreparationAndCanonicalSmiles) {
  std::unique_ptr<ZQMolBase> a = Record(0, "a");
  std::unique_ptr<ZQMolBase> b = Record(1, "b");
  // With no writer installed the comparison is false, even for equal graphs.
  EXPECT_FALSE(ZQSameCanonicalSmiles(*a, *b));  // no writer installed

  ZQConfTestServices services;
  services.markChiral = CountChiral;
  services.writeCanonicalSmiles = ElementString;
  // The services are global. They are reset at the end so other tests see none installed.
  ZQSetConfTestServices(services);
  std::vector<ZQAtomBase*> atoms = Collect(b->IterAtoms());
  std::vector<ZQBondBase*> bonds = Collect(b->IterBonds());
  // The double bond 0-2 makes a ring for the bond stereo below.
  b->NewBond(atoms[0], atoms[2], 2);  // a ring, for a double bond with references
  ZQBondBase* dbl = Collect(b->IterBonds())[2];
  dbl->SetData(ZQTagBondStereo, ZQBondStereoCis);
  atoms[1]->SetData(ZQTagAtomStereo, ZQAtomStereoA);
  g_chiralCalls = 0;
  // Preparation calls markChiral once and clears the atom and bond stereo.
  ZQPrepareForConfTest(*b);
  EXPECT_EQ(g_chiralCalls, 1);
  EXPECT_FALSE(atoms[1]->HasStereoSpecified(ZQTagAtomStereo));
  EXPECT_FALSE(dbl->HasStereoSpecified(ZQTagBondStereo));

  std::unique_ptr<ZQMolBase> c = Record(2, "c");
  Collect(c->IterAtoms())[1]->SetData(ZQTagAtomStereo, ZQAtomStereoB);
  EXPECT_TRUE(ZQSameCanonicalSmiles(*a, *c));
  c->NewAtom(7);
  EXPECT_FALSE(ZQSameCanonicalSmiles(*a, *c));

  ZQDefaultMCMol mc;
  ZQAddToMCMol(mc, *a);
  mc.SetTitle("a");
  std::unique_ptr<ZQMolBase> same = Record(3, "a");
  EXPECT_TRUE(ZQSameTitleAndGraph(true, mc, *same));
  EXPECT_TRUE(ZQSameTitleAndStereoGraph(true, mc, *same));
  same->SetTitle("other");
  EXPECT_FALSE(ZQSameTitleAndGraph(true, mc, *same));
  // With false the titles are not compared, so only the graphs must match.
  EXPECT_TRUE(ZQSameTitleAndGraph(false, mc, *same));
  ZQSetConfTestServices(ZQConfTestServices());
}

}  // namespace
}  // namespace ROVeza
