#include "chem/perceive/implicit_hydrogens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/property_tags.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::Read;

// Default counts of all atoms of a Kekulé SMILES after clearing the
// reader's own counts.
std::string DefaultCounts(const std::string& smiles) {
  auto mol = Read(smiles);
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol->IterAtoms()); !a.AtEnd(); ++a)
    a->SetImplicitHCount(0);
  ZQFillImplicitHCounts(*mol);
  std::string counts;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol->IterAtoms()); !a.AtEnd(); ++a)
    counts += static_cast<char>('0' + a->GetImplicitHCount());
  return counts;
}

TEST(ImplicitHydrogens, DefaultRule) {
  const struct {
    const char* smiles;
    const char* counts;
  } cases[] = {
      {"CN", "33"},                 // methylamine: N 4 - 1
      {"CC(=O)N", "3002"},          // acetamide
      {"NC1=CC=CC=C1", "2011111"},  // aniline
      {"CC(=O)O", "3000"},          // acetic acid
      {"CCO", "321"},               // ethanol
      {"N", "4"},
      {"O", "2"},
      {"P", "3"},
      {"CC#N", "300"},              // nitrile
      {"C[N+]#[C-]", "300"},        // isocyanide carbon
      {"[Cl-]", "0"},
      {"[Na+]", "0"},
      {"[Fe]", "0"},
      {"CN=[N+]=[N-]", "3000"},     // azide end nitrogen: 2 - 2
      {"CS(=O)(=O)O", "30000"},     // sulfonic acid oxygen
      {"CP(=O)(O)O", "30000"},
      {"C[Se]C", "303"},
      {"CC(C)=N", "3032"},          // terminal =N on a carbon with three bonds: 4 - v
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultCounts(c.smiles), c.counts) << c.smiles;
}

TEST(ImplicitHydrogens, ExplicitHydrogenNeighbourGivesZero) {
  auto mol = Read("[H]N");
  ZQSetDefaultImplicitHCount(AtomAt(*mol, 1));
  EXPECT_EQ(AtomAt(*mol, 1)->GetImplicitHCount(), 0u);
  EXPECT_TRUE(ZQHasHydrogenAtoms(*mol));
  EXPECT_FALSE(ZQHasHydrogenAtoms(*Read("CC")));
  EXPECT_TRUE(ZQHasImplicitHydrogens(*Read("CC")));
  EXPECT_FALSE(ZQHasImplicitHydrogens(*Read("[C]")));
}

TEST(ImplicitHydrogens, MdlRuleSeam) {
  auto mol = Read("[CH2]");
  // Without the MDL reader's rule the counts stay as they are.
  ZQFillImplicitHCountsMdl(*mol);
  EXPECT_EQ(AtomAt(*mol, 0)->GetImplicitHCount(), 2u);
  ZQSetMDLValenceRule([](const ZQAtomBase*) { return 4u; });
  ZQSetMdlImplicitHCount(AtomAt(*mol, 0));
  EXPECT_EQ(AtomAt(*mol, 0)->GetImplicitHCount(), 4u);
  ZQSetMDLValenceRule(nullptr);
  EXPECT_EQ(ZQMDLValenceHydrogenCount(AtomAt(*mol, 0)), 4u);
}

unsigned HeavyCount(const ZQMolBase& mol, unsigned z) {
  unsigned n = 0;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    n += a->GetAtomicNumber() == z ? 1 : 0;
  return n;
}

TEST(ImplicitHydrogens, FoldHydrogenMolecule) {
  auto mol = Read("[H][H]");
  EXPECT_TRUE(ZQFoldExplicitHydrogens(*mol, false, false, true));
  EXPECT_EQ(mol->AtomCount(), 1u);
  EXPECT_EQ(AtomAt(*mol, 1)->GetImplicitHCount(), 1u);
}

TEST(ImplicitHydrogens, FoldKeepsWhatIsAsked) {
  auto deuterated = Read("[2H]C([H])([H])[H]");
  EXPECT_TRUE(ZQFoldExplicitHydrogens(*deuterated, false, false, true));
  EXPECT_EQ(HeavyCount(*deuterated, 1), 1u);
  EXPECT_EQ(AtomAt(*deuterated, 1)->GetImplicitHCount(), 3u);
  auto folded = Read("[2H]C([H])([H])[H]");
  EXPECT_TRUE(ZQFoldExplicitHydrogens(*folded, false, false, false));
  EXPECT_EQ(HeavyCount(*folded, 1), 0u);
  EXPECT_EQ(AtomAt(*folded, 1)->GetImplicitHCount(), 4u);

  auto polar = Read("[H]OC");
  EXPECT_FALSE(ZQFoldExplicitHydrogens(*polar, true, false, false));
  EXPECT_TRUE(ZQFoldExplicitHydrogens(*polar, false, false, false));

  // Charged, two-bond and double-bonded hydrogens stay.
  EXPECT_FALSE(ZQFoldExplicitHydrogens(*Read("[H+].C"), false, false, false));
  EXPECT_FALSE(ZQFoldExplicitHydrogens(*Read("C[H]C"), false, false, false));
  EXPECT_FALSE(ZQFoldExplicitHydrogens(*Read("C=[H]"), false, false, false));
  EXPECT_FALSE(ZQFoldExplicitHydrogens(*Read("CCO"), false, false, false));
}

TEST(ImplicitHydrogens, StereoTests) {
  // [C@@H] with two heavy neighbours and two hydrogens keeps a hydrogen for
  // its stereo; with one hydrogen it needs none.
  auto centre = Read("F[C@H]([H])Cl");
  ZQAtomBase* c = AtomAt(*centre, 1);
  EXPECT_EQ(c->GetHvyDegree(), 2u);
  EXPECT_TRUE(c->HasStereoSpecified(ZQTagAnyStereo));
  EXPECT_TRUE(ZQHydrogenNeededForAtomStereo(c));
  EXPECT_FALSE(ZQFoldExplicitHydrogens(*centre, false, true, false));
  EXPECT_EQ(HeavyCount(*centre, 1), 2u);  // neither hydrogen of the centre folds

  auto three = Read("F[C@H](Br)Cl");
  EXPECT_FALSE(ZQHydrogenNeededForAtomStereo(AtomAt(*three, 1)));
  EXPECT_FALSE(ZQHydrogenNeededForAtomStereo(AtomAt(*three, 2)));  // the H itself

  auto alkene = Read("[H]/C=C/F");
  EXPECT_TRUE(ZQHydrogenNeededForBondStereo(AtomAt(*alkene, 1)));
  EXPECT_FALSE(ZQHydrogenNeededForBondStereo(AtomAt(*alkene, 2)));
  auto substituted = Read("C/C=C/F");
  EXPECT_FALSE(ZQHydrogenNeededForBondStereo(AtomAt(*substituted, 1)));
}

TEST(ImplicitHydrogens, FoldKeepsTheConfigurationBesideAnIsotopicHydrogen) {
  // Tetrahedral stereo refers to the hydrogens last and to an implicit
  // hydrogen as the missing fourth neighbour; a plain hydrogen folded from
  // before a deuterium that stays must not swap the two. The bracket
  // hydrogen is atom 3 in the first case, after the deuterium in the second.
  struct Case {
    const char* smiles;
    unsigned centre, a, b, deuterium, hydrogen;
  };
  const Case cases[] = {
      {"CC[C@@H]([2H])CO", 2, 1, 5, 4, 3},
      {"[2H][C@@H](CC)CO", 1, 3, 5, 0, 2},
      {"OC[C@H]([2H])CC", 2, 1, 5, 4, 3},
  };
  for (const Case& c : cases) {
    auto mol = Read(c.smiles);
    ZQAtomBase* centre = AtomAt(*mol, c.centre);
    ASSERT_EQ(centre->GetDegree(), 4u) << c.smiles;
    ASSERT_EQ(AtomAt(*mol, c.hydrogen)->GetMass(), 0u) << c.smiles;
    const std::vector<ZQAtomBase*> stay = {AtomAt(*mol, c.a), AtomAt(*mol, c.b), AtomAt(*mol, c.deuterium)};
    std::vector<ZQAtomBase*> all = stay;
    all.push_back(AtomAt(*mol, c.hydrogen));
    const unsigned before = centre->GetStereo(all, ZQTagAtomStereo);
    ASSERT_NE(before, 0u) << c.smiles;
    EXPECT_TRUE(ZQFoldExplicitHydrogens(*mol, false, false, true));
    EXPECT_EQ(centre->GetDegree(), 3u) << c.smiles;
    EXPECT_EQ(centre->GetImplicitHCount(), 1u) << c.smiles;
    EXPECT_EQ(centre->GetStereo(stay, ZQTagAtomStereo), before) << c.smiles;
  }

  // A double-bond end whose only other neighbours are a hydrogen and a
  // deuterium refers to the first of them; folding the hydrogen keeps the
  // bond's cis/trans sense towards the deuterium.
  auto alkene = Read("F/C=C(/[H])[2H]");
  ZQBondBase* bond = AtomAt(*alkene, 1)->FindBond(AtomAt(*alkene, 2));
  const std::vector<ZQAtomBase*> refs = {AtomAt(*alkene, 0), AtomAt(*alkene, 4)};
  const unsigned before = bond->GetStereo(refs, ZQTagBondStereo);
  ASSERT_NE(before, 0u);
  EXPECT_TRUE(ZQFoldExplicitHydrogens(*alkene, false, false, true));
  EXPECT_EQ(AtomAt(*alkene, 2)->GetImplicitHCount(), 1u);
  EXPECT_EQ(bond->GetStereo(refs, ZQTagBondStereo), before);
}

}  // namespace
