// Molecule-level copies, subsets (with hydrogens or attachment atoms for cut
// bonds, stereo, maps) and appends.

#include "chem/model/mol_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/model/expr_double.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_builder.h"
#include "chem/model/property_tags.h"
#include "chem/model/tag_data.h"
#include "system/iterator.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using test::ExprValue;
using test::FakeExpr;

// Accepts the atoms whose index is in the set.
class IdxIn : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  // The set makes repeated indices count once, and an empty list accepts no atom, which the
  // empty-selection test below relies on.
  IdxIn(std::initializer_list<unsigned> idx) : m_idx(idx) {}
  bool operator()(const ZQAtomBase& a) const override { return m_idx.count(a.GetIdx()) != 0; }
  // The copy carries its own set of indices, so it still selects the same atoms.
  IdxIn* CreateCopy() const override { return new IdxIn(*this); }

 private:
  std::set<unsigned> m_idx;
};

// Rejects every bond it is asked about.
class NoBond : public ZQSystem::ZQUnaryPredicate<ZQBondBase> {
 public:
  bool operator()(const ZQBondBase&) const override { return false; }
  NoBond* CreateCopy() const override { return new NoBond(*this); }
};

// Ethanol C0-C1-O2 with three, two and one implicit hydrogens.
void BuildEthanol(ZQMolBase& mol) {
  // A fresh molecule numbers these atoms 0, 1 and 2 in this order, and the IdxIn selections below
  // rely on that to pick the carbons.
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 6, 8});
  a[0]->SetImplicitHCount(3);
  a[1]->SetImplicitHCount(2);
  a[2]->SetImplicitHCount(1);
  mol.NewBond(a[0], a[1], 1);
  mol.NewBond(a[1], a[2], 1);
  mol.SetTitle("ethanol");
}

// Stands in for the search's match: pairs of (pattern, target).
class FakeMatch : public ZQMatchBase {
 public:
  // Tests fill only the target side of each pair and leave the pattern null, so the copy is driven
  // by the targets alone.
  std::vector<ZQMatchPair<ZQAtomBase>> atoms;
  std::vector<ZQMatchPair<ZQBondBase>> bonds;

  unsigned AtomPairCount() const override { return static_cast<unsigned>(atoms.size()); }
  unsigned BondPairCount() const override { return static_cast<unsigned>(bonds.size()); }
  // The iterator points into the member vector, so the match must stay alive and unchanged while
  // the pairs are read.
  ZQSystem::ZQIterBase<ZQMatchPair<ZQAtomBase>>* AtomPairs() const override {
    return new ZQSystem::ZQVectorIter<ZQMatchPair<ZQAtomBase>>(&atoms);
  }
  ZQSystem::ZQIterBase<ZQMatchPair<ZQBondBase>>* BondPairs() const override {
    return new ZQSystem::ZQVectorIter<ZQMatchPair<ZQBondBase>>(&bonds);
  }
};

// The subset call takes two flags after the predicate: add implicit hydrogens for cut bonds, or
// add attachment atoms for them.
TEST(Subset, EthanolCarbonsWithHydrogensOrAnAttachmentAtom) {
  ZQDefaultMol ethanol;
  BuildEthanol(ethanol);

  ZQDefaultMol part;
  // Hydrogen mode: C0 keeps its 3 hydrogens. C1 has 2 and gains 1 for its single bond to the
  // excluded oxygen, so 2 + 1 = 3.
  ASSERT_TRUE(ZQSubsetMol(part, ethanol, IdxIn{0, 1}, true, false));
  std::vector<ZQAtomBase*> atoms = Collect(part.IterAtoms());
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(atoms[0]->GetImplicitHCount(), 3u);
  EXPECT_EQ(atoms[1]->GetImplicitHCount(), 3u);
  EXPECT_EQ(part.BondCount(), 1u);
  EXPECT_STREQ(part.GetTitle(), "ethanol");

  ZQDefaultMol substituent;
  // Both maps are indexed by source index, so they are sized by the index limits rather than by
  // the counts.
  std::vector<ZQAtomBase*> atomMap(ethanol.AtomIdxLimit());
  std::vector<ZQBondBase*> bondMap(ethanol.BondIdxLimit());
  // Attachment mode: the oxygen becomes an atom with atomic number 0 and map number 1, joined to
  // C1 by a single bond of the cut bond's order. The source O index 2 maps to that attachment, and
  // the source bond 1 maps to the new bond.
  ASSERT_TRUE(
      ZQSubsetMol(substituent, ethanol, IdxIn{0, 1}, false, true, atomMap.data(), bondMap.data()));
  atoms = Collect(substituent.IterAtoms());
  ASSERT_EQ(atoms.size(), 3u);
  EXPECT_EQ(atoms[1]->GetImplicitHCount(), 2u);
  EXPECT_EQ(atoms[2]->GetAtomicNumber(), 0u);
  EXPECT_EQ(atoms[2]->GetMapNumber(), 1u);
  ZQBondBase* cut = substituent.FindBond(atoms[1], atoms[2]);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetOrder(), 1u);
  EXPECT_EQ(atomMap[2], atoms[2]);
  EXPECT_EQ(bondMap[1], cut);
  EXPECT_EQ(atomMap[0], atoms[0]);
}

// Only atoms inside the selection get hydrogens or attachments for their cut bonds; the excluded
// end gets nothing.
TEST(Subset, CutBondsCountOnlyTreatedEnds) {
  // O0=C1, C1-N2, N2-C3, C3-R4 where R4 already has atomic number 0.
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {8, 6, 7, 6, 0});
  mol.NewBond(a[0], a[1], 2);
  mol.NewBond(a[1], a[2], 1);
  mol.NewBond(a[2], a[3], 1);
  mol.NewBond(a[3], a[4], 1);

  // The cut double bond gives two hydrogens.
  ZQDefaultMol carbonyl;
  // C1 starts with no implicit hydrogens. It gains 2 for the double bond to O0 and 1 for the
  // single bond to N2, so 0 + 2 + 1 = 3.
  ZQSubsetMol(carbonyl, mol, IdxIn{1}, true, false);
  EXPECT_EQ(Collect(carbonyl.IterAtoms())[0]->GetImplicitHCount(), 3u);

  // C1 and C3 both bonded to the excluded N2: attachments 1 and 2 in bond
  // order; N2's map entry is the first. R4 is copied but gets nothing for
  // its cut bond, and the count does not advance for it.
  ZQDefaultMol two;
  std::vector<ZQAtomBase*> atomMap(mol.AtomIdxLimit());
  // This overload also takes a bond predicate; accepting every bond that is not deleted gives the
  // same result as the simpler form.
  ZQSubsetMol(two, mol, IdxIn{1, 3, 4}, ZQSystem::NotDeleted<ZQBondBase>(), false, true,
              atomMap.data(), nullptr);
  const std::vector<ZQAtomBase*> atoms = Collect(two.IterAtoms());
  // C1, C3, R4, then attachments for O0 (bond 0), N2 (bond 1), N2 (bond 2).
  ASSERT_EQ(atoms.size(), 6u);
  // Attachment map numbers run 1, 2, 3 in the order of the cut bonds.
  EXPECT_EQ(atoms[3]->GetMapNumber(), 1u);
  EXPECT_EQ(atoms[4]->GetMapNumber(), 2u);
  EXPECT_EQ(atoms[5]->GetMapNumber(), 3u);
  EXPECT_EQ(atomMap[0], atoms[3]);
  // N2 is the far end of two cut bonds, but its map entry points at the first attachment made for
  // it, atoms[4].
  EXPECT_EQ(atomMap[2], atoms[4]);
  EXPECT_NE(two.FindBond(atoms[0], atoms[3]), nullptr);
  // The attachment bond to O0 keeps the cut bond's order of 2.
  EXPECT_EQ(two.FindBond(atoms[0], atoms[3])->GetOrder(), 2u);
  EXPECT_NE(two.FindBond(atoms[1], atoms[5]), nullptr);
  // R4's only bond is the one to C3, which is inside the selection, so it carries no attachment.
  EXPECT_EQ(atoms[2]->GetDegree(), 1u);
}

// Stereo survives a subset only while enough copied neighbours remain to restate it.
TEST(Subset, StereoFollowsTheCopiedNeighbours) {
  // A centre C0 with neighbours 1..4, and a double bond 5=6 with references
  // 7 on 5 and 8 on 6.
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 9, 17, 35, 53, 6, 6, 6, 6});
  for (int i = 1; i <= 4; ++i) mol.NewBond(a[0], a[i], 1);
  ZQBondBase* dbl = mol.NewBond(a[5], a[6], 2);
  mol.NewBond(a[7], a[5], 1);
  mol.NewBond(a[6], a[8], 1);
  ASSERT_TRUE(a[0]->SetStereo({a[1], a[2], a[3]}, ZQTagAtomStereo, ZQAtomStereoA));
  ASSERT_TRUE(dbl->SetStereo({a[7], a[8]}, ZQTagBondStereo, ZQBondStereoCis));

  ZQDefaultMol three;
  std::vector<ZQAtomBase*> m(mol.AtomIdxLimit());
  std::vector<ZQBondBase*> bm(mol.BondIdxLimit());
  // F1 is left out, but C0 keeps three of its four neighbours. Its stereo is therefore compared
  // through the remaining three: the value must equal the source's value read through the same
  // three atoms, and it must not be unspecified.
  ZQSubsetMol(three, mol, IdxIn{0, 2, 3, 4, 5, 6, 7, 8}, false, false, m.data(), bm.data());
  EXPECT_EQ(m[0]->GetStereo({m[2], m[3], m[4]}, ZQTagAtomStereo),
            a[0]->GetStereo({a[2], a[3], a[4]}, ZQTagAtomStereo));
  EXPECT_NE(m[0]->GetStereo({m[2], m[3], m[4]}, ZQTagAtomStereo), 0u);
  EXPECT_EQ(bm[dbl->GetIdx()]->GetStereo({m[7], m[8]}, ZQTagBondStereo), ZQBondStereoCis);

  ZQDefaultMol two;
  // This time F1 and Cl2 are dropped, so C0 keeps only two neighbours. Reference 7 on atom 5 is
  // also dropped, so both the centre and the double bond lose their stereo.
  ZQSubsetMol(two, mol, IdxIn{0, 3, 4, 5, 6, 8}, false, false, m.data(), bm.data());
  EXPECT_FALSE(m[0]->HasStereoSpecified(ZQTagAtomStereo));
  EXPECT_FALSE(bm[dbl->GetIdx()]->HasStereoSpecified(ZQTagBondStereo));

  // With attachment atoms every neighbour has an image: stereo stays.
  ZQDefaultMol attached;
  // With attachments, F1 and Cl2 get images. Stereo then reads back with the original references
  // and the original value.
  ZQSubsetMol(attached, mol, IdxIn{0, 3, 4}, false, true, m.data(), bm.data());
  EXPECT_EQ(m[0]->GetStereo({m[1], m[2], m[3]}, ZQTagAtomStereo), ZQAtomStereoA);
}

// The atoms are copied in match order; bonds follow the source's bond order, not the order the
// match lists them in.
TEST(Subset, ImagesListBondsInTheSourceOrderWhateverTheSelectionOrder) {
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 7, 8, 9});
  mol.NewBond(a[0], a[3], 1);
  mol.NewBond(a[1], a[0], 1);
  mol.NewBond(a[0], a[2], 1);
  FakeMatch match;
  for (int i : {2, 3, 1, 0}) match.atoms.push_back({nullptr, a[i]});
  for (ZQBondBase* b : Collect(mol.IterBonds()))
    match.bonds.insert(match.bonds.begin(), {nullptr, b});
  ZQDefaultMol copy;
  std::vector<ZQAtomBase*> m(mol.AtomIdxLimit());
  ASSERT_TRUE(ZQSubsetMol(copy, match, false, false, m.data(), nullptr));
  std::vector<unsigned> order;
  for (ZQAtomBase* n : Collect(m[0]->IterNbrs())) order.push_back(n->GetAtomicNumber());
  // C0's neighbour order follows the source bonds a0-a3, a1-a0, a0-a2, which gives atomic numbers
  // 9, 7, 8.
  EXPECT_EQ(order, (std::vector<unsigned>{9, 7, 8}));
  // a[2] is listed first in the match, so its image gets index 0; a[0] is listed last and gets 3.
  EXPECT_EQ(m[2]->GetIdx(), 0u);
  EXPECT_EQ(m[0]->GetIdx(), 3u);

  // Matches that give no molecule leave the destination alone.
  ZQDefaultMol untouched;
  untouched.NewAtom(6);
  FakeMatch empty;
  // An empty match, or a pair with no target, returns false before anything is cleared.
  EXPECT_FALSE(ZQSubsetMol(untouched, empty));
  FakeMatch noTarget;
  noTarget.atoms.push_back({a[0], nullptr});
  EXPECT_FALSE(ZQSubsetMol(untouched, noTarget));
  EXPECT_EQ(untouched.AtomCount(), 1u);
}

// Without maps of the caller's, the copy lends the thread's maps and
// clears what it set: a bond offered later, whose other end was copied only
// the time before, is not copied.
TEST(Subset, CoreWithoutMapsLeavesNothingForTheNextCopy) {
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 6, 6, 7});
  std::vector<ZQBondBase*> b = {mol.NewBond(a[0], a[1], 1), mol.NewBond(a[1], a[2], 1),
                                mol.NewBond(a[2], a[3], 1)};
  // The atom and bond arrays are new iterators over the lambda's by-value vectors, which stay
  // alive for the whole call.
  auto copy = [&](ZQMolBase& out, std::vector<ZQAtomBase*> atoms, std::vector<ZQBondBase*> bonds) {
    return ZQSubsetMolCore(out, mol,
                           new ZQSystem::ZQPtrArrayIter<ZQAtomBase>(atoms.data(), static_cast<unsigned>(atoms.size())),
                           new ZQSystem::ZQPtrArrayIter<ZQBondBase>(bonds.data(), static_cast<unsigned>(bonds.size())),
                           false, false, nullptr, nullptr, nullptr);
  };
  ZQDefaultMol first, second;
  ASSERT_TRUE(copy(first, {a[0], a[1], a[2]}, {b[0], b[1]}));
  EXPECT_EQ(first.AtomCount(), 3u);
  EXPECT_EQ(first.BondCount(), 2u);
  // Neither offered bond has both of its ends copied in this call. Bond b[1] would wrongly survive
  // if the images of a[1] and a[2] from the first call were still set.
  ASSERT_TRUE(copy(second, {a[3]}, {b[1], b[2]}));
  EXPECT_EQ(second.AtomCount(), 1u);
  EXPECT_EQ(second.BondCount(), 0u);
}

// Atoms (number, map number, hydrogens) and bonds (ends, order) in order.
std::string Image(const ZQMolBase& mol) {
  std::string text;
  for (ZQAtomBase* atom : Collect(mol.IterAtoms()))
    text += std::to_string(atom->GetAtomicNumber()) + ":" + std::to_string(atom->GetMapNumber()) +
            "h" + std::to_string(atom->GetImplicitHCount()) + " ";
  for (ZQBondBase* bond : Collect(mol.IterBonds()))
    text += std::to_string(bond->GetBeginIdx()) + "-" + std::to_string(bond->GetEndIdx()) + "=" +
            std::to_string(bond->GetOrder()) + " ";
  return text;
}

TEST(Subset, ListsGiveThePredicateSubsetAndLeaveTheMapsClear) {
  // Ring N0 C1 C2 C3 (bonds 0..3), stereo centre C2 with F4 and Cl5; the
  // selection C1 C2 C3 F4 Cl5 is cut from N0 twice (bonds 0 and 3).
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {7, 6, 6, 6, 9, 17});
  std::vector<ZQBondBase*> b = {mol.NewBond(a[0], a[1], 1), mol.NewBond(a[1], a[2], 1),
                                mol.NewBond(a[2], a[3], 1), mol.NewBond(a[3], a[0], 2),
                                mol.NewBond(a[2], a[4], 1), mol.NewBond(a[5], a[2], 1)};
  ASSERT_TRUE(a[2]->SetStereo({a[1], a[3], a[4]}, ZQTagAtomStereo, ZQAtomStereoA));
  const std::vector<ZQAtomBase*> atoms = {a[1], a[2], a[3], a[4], a[5]};
  const std::vector<ZQBondBase*> bonds = {b[1], b[2], b[4], b[5]};
  const std::vector<ZQBondBase*> cuts = {b[0], b[3]};
  for (const bool hydrogens : {true, false}) {
    SCOPED_TRACE(hydrogens);
    ZQDefaultMol byPred, byLists;
    std::vector<ZQAtomBase*> m(mol.AtomIdxLimit());
    // Each pass turns on exactly one of the two modes: hydrogens in the first pass, attachments in
    // the second.
    ZQSubsetMol(byPred, mol, IdxIn{1, 2, 3, 4, 5}, hydrogens, !hydrogens, m.data(), nullptr);
    // The list form names the cut bonds explicitly instead of deriving them from the predicate. It
    // must still produce the same atoms, bonds and stereo.
    ASSERT_TRUE(ZQSubsetMolOfLists(byLists, mol, atoms, bonds, cuts, hydrogens, !hydrogens));
    EXPECT_EQ(Image(byLists), Image(byPred));
    const std::vector<ZQAtomBase*> l = Collect(byLists.IterAtoms());
    // In the list copy, l[1] is C2's image and l[0], l[2], l[3] are C1, C3 and F4, in the order of
    // the atom list.
    EXPECT_EQ(l[1]->GetStereo({l[0], l[2], l[3]}, ZQTagAtomStereo),
              m[2]->GetStereo({m[1], m[3], m[4]}, ZQTagAtomStereo));
    EXPECT_NE(l[1]->GetStereo({l[0], l[2], l[3]}, ZQTagAtomStereo), 0u);
  }
  // The next copy without maps of its own finds no entry of the cut bonds
  // or their ends left behind.
  ZQDefaultMol nitrogen;
  // N0 alone with cuts b[0] (order 1) and b[3] (order 2) gives two attachments with map numbers 1
  // and 2. That shows the numbering starts at 1 again, and no images are left from the earlier
  // calls.
  ASSERT_TRUE(ZQSubsetMolOfLists(nitrogen, mol, {a[0]}, {}, {b[0], b[3]}, false, true));
  EXPECT_EQ(Image(nitrogen), "7:0h0 0:1h0 0:2h0 0-1=1 0-2=2 ");
}

// With an empty selection, the destination's own atom is removed. Title, reaction mark, dimension
// and SD data are taken from the source; energy reads 0 and no flag is left set.
TEST(Subset, NothingSelectedKeepsTheMoleculeData) {
  ZQDefaultMol mol;
  BuildEthanol(mol);
  mol.MarkReaction(true);
  mol.SetDimension(3);
  mol.SetEnergy(2.5);
  mol.SetFlags(0x3, true);
  ZQSetSDData(mol, "key", "value");
  ZQDefaultMol dest;
  dest.NewAtom(6);
  ASSERT_TRUE(ZQSubsetMol(dest, mol, IdxIn{}));
  EXPECT_EQ(dest.AtomCount(), 0u);
  EXPECT_STREQ(dest.GetTitle(), "ethanol");
  EXPECT_TRUE(dest.IsReaction());
  EXPECT_EQ(dest.GetDimension(), 3);
  EXPECT_EQ(dest.GetEnergy(), 0.0);
  EXPECT_FALSE(dest.TestFlags(0xFFFFFFFFu));
  EXPECT_EQ(ZQGetSDValue(dest, "key"), "value");
}

TEST(Subset, TheDestinationMayBeTheSource) {
  ZQDefaultMol mol;
  BuildEthanol(mol);
  // Deleting atom 0 leaves its index unused, so the map is sized past it and its entry stays null.
  mol.DeleteAtom(Collect(mol.IterAtoms())[0]);
  std::vector<ZQAtomBase*> m(mol.AtomIdxLimit());
  // The source is also the destination: C1 is kept, and O2 is rebuilt as attachment 1.
  ASSERT_TRUE(ZQSubsetMol(mol, mol, IdxIn{1}, false, true, m.data(), nullptr));
  const std::vector<ZQAtomBase*> atoms = Collect(mol.IterAtoms());
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(atoms[0]->GetAtomicNumber(), 6u);
  EXPECT_EQ(atoms[1]->GetMapNumber(), 1u);
  EXPECT_EQ(m[0], nullptr);
  EXPECT_EQ(m[1], atoms[0]);
  EXPECT_EQ(m[2], atoms[1]);

  // A match in the destination itself: its targets are found in the copy.
  ZQDefaultMol chain;
  std::vector<ZQAtomBase*> a = AddAtoms(chain, {6, 7, 8, 9});
  chain.NewBond(a[0], a[1], 1);
  chain.NewBond(a[1], a[2], 2);
  chain.NewBond(a[2], a[3], 1);
  chain.DeleteAtom(a[0]);
  FakeMatch match;
  // The targets are listed O then N, so the copy keeps that order and puts oxygen first.
  match.atoms = {{nullptr, a[2]}, {nullptr, a[1]}};
  match.bonds = {{nullptr, chain.FindBond(a[1], a[2])}};
  std::vector<ZQAtomBase*> cm(chain.AtomIdxLimit());
  // Oxygen gains 1 hydrogen for its cut single bond to F.
  ASSERT_TRUE(ZQSubsetMol(chain, match, true, false, cm.data(), nullptr));
  const std::vector<ZQAtomBase*> kept = Collect(chain.IterAtoms());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->GetAtomicNumber(), 8u);
  EXPECT_EQ(kept[0]->GetImplicitHCount(), 1u);
  EXPECT_EQ(kept[1]->GetAtomicNumber(), 7u);
  EXPECT_EQ(kept[1]->GetImplicitHCount(), 0u);  // its bond to the deleted atom is gone
  EXPECT_EQ(chain.FindBond(kept[0], kept[1])->GetOrder(), 2u);
  EXPECT_EQ(cm[2], kept[0]);
  EXPECT_EQ(cm[1], kept[1]);
  EXPECT_EQ(cm[3], nullptr);

  // A multi-conformer molecule subset into itself keeps its conformers.
  ZQDefaultMCMol mc;
  BuildEthanol(mc);
  // Nine floats give x, y, z for the three atoms; the kept atom 2 has x = 3.
  const float xyz[9] = {1, 0, 0, 2, 0, 0, 3, 0, 0};
  mc.NewConf(xyz);
  // Only atom 2 is kept, and every conformer is cut down to its coordinates. So conformer 1's
  // first coordinate is 3.
  ASSERT_TRUE(ZQSubsetMol(mc, mc, IdxIn{2}));
  EXPECT_EQ(mc.AtomCount(), 1u);
  ASSERT_EQ(mc.NumConfs(), 2u);
  EXPECT_FLOAT_EQ(Collect(mc.GetConfs())[1]->CoordArray()[0], 3.0f);
}

TEST(Subset, QuerySubsetsCloneTheExpressionsOfCopiedItems) {
  ZQDefaultMol plain;
  BuildEthanol(plain);
  ZQDefaultQMol q(plain);
  int v = 1;
  // Atom expressions are numbered 1 to 3 and bond expressions 4 and 5, in list order.
  for (ZQQAtomBase* qa : Collect(q.IterQAtoms())) qa->SetExpr(FakeExpr(v++));
  for (ZQQBondBase* qb : Collect(q.IterQBonds())) qb->SetExpr(FakeExpr(v++));
  ZQDefaultQMol dest;
  ASSERT_TRUE(ZQSubsetMol(dest, q, IdxIn{0, 1}, false, true));
  std::vector<int> exprs;
  for (ZQQAtomBase* qa : Collect(dest.IterQAtoms())) exprs.push_back(ExprValue(qa->GetExpr()));
  for (ZQQBondBase* qb : Collect(dest.IterQBonds())) exprs.push_back(ExprValue(qb->GetExpr()));
  // The copy keeps the expressions of C0 (1), C1 (2) and bond C0-C1 (4). The attachment atom and
  // its bond are new and read -1; bond 5 is replaced by the attachment bond.
  EXPECT_EQ(exprs, (std::vector<int>{1, 2, -1, 4, -1}));

  ZQQMol handle;
  handle->NewAtom(6);
  // Both append overloads clone every query atom's expression after the plain atom made by
  // NewAtom. The titles join as "" + "_" + "ethanol" twice.
  handle += q;
  handle += static_cast<const ZQQMolBase&>(q);
  exprs.clear();
  for (ZQQAtomBase* qa : Collect(handle->IterQAtoms())) exprs.push_back(ExprValue(qa->GetExpr()));
  EXPECT_EQ(exprs, (std::vector<int>{-1, 1, 2, 3, 1, 2, 3}));
  EXPECT_STREQ(handle->GetTitle(), "_ethanol_ethanol");
}

// Appending joins titles with "_", adds energies, and keeps the destination atoms first.
TEST(Append, TitlesEnergiesFlagsAndOrder) {
  ZQDefaultMol a;
  BuildEthanol(a);
  a.SetTitle("A");
  a.SetEnergy(2.0);
  a.SetFlags(0x1 | 0x2, true);
  const float xyz[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  a.SetCoords(xyz);
  ZQSetSDData(a, "from", "A");
  ZQDefaultMol b;
  b.NewAtom(17);
  b.SetTitle("B");
  b.SetFlags(0x1 | 0x10, true);
  b.SetEnergy(1.5);  // also sets 0x100 on b
  ZQSetSDData(b, "from", "B");

  std::vector<ZQAtomBase*> m(a.AtomIdxLimit());
  ASSERT_TRUE(ZQAppendMol(b, a, m.data(), nullptr));
  EXPECT_STREQ(b.GetTitle(), "B_A");
  // 1.5 + 2.0 = 3.5.
  EXPECT_DOUBLE_EQ(b.GetEnergy(), 3.5);
  EXPECT_TRUE(b.TestFlags(0x1));
  // The results match keeping only flags set on both molecules: 0x1 and the energy bit 0x100
  // remain, while 0x2 and 0x10 are cleared.
  EXPECT_FALSE(b.TestFlags(0x2 | 0x10));
  EXPECT_TRUE(b.TestFlags(0x100));
  const std::vector<ZQAtomBase*> atoms = Collect(b.IterAtoms());
  ASSERT_EQ(atoms.size(), 4u);
  EXPECT_EQ(atoms[0]->GetAtomicNumber(), 17u);
  // Source O2 maps to the fourth atom of b, which gets index 3 after b's own Cl at index 0.
  EXPECT_EQ(m[2], atoms[3]);
  EXPECT_EQ(atoms[3]->GetIdx(), 3u);
  EXPECT_EQ(b.BondCount(), 2u);
  float got[3];
  b.GetCoords(atoms[3], got);
  // The appended oxygen keeps its source coordinates, so z = 9.
  EXPECT_FLOAT_EQ(got[2], 9.0f);
  // Both "from" entries are present after the append.
  EXPECT_EQ(Collect(ZQGetSDDataPairs(b)).size(), 2u);

  // The energy bit follows the source: a source without it clears it.
  ZQDefaultMol noEnergy;
  b += noEnergy;
  EXPECT_FALSE(b.TestFlags(0x100));
  EXPECT_STREQ(b.GetTitle(), "B_A_");

  ZQDefaultMol u, v;
  u += v;
  // Two empty titles still join with the separator.
  EXPECT_STREQ(u.GetTitle(), "_");

  // Appending a molecule to itself doubles it.
  a += a;
  EXPECT_EQ(a.AtomCount(), 6u);
  EXPECT_EQ(a.BondCount(), 4u);
  EXPECT_STREQ(a.GetTitle(), "A_A");
}

// Assigning through the base reference copies the atoms into the query molecule. Self-assignment
// leaves its three atoms and its title as they are.
TEST(MolAssignment, CopiesAndIgnoresSelf) {
  ZQDefaultMol a;
  BuildEthanol(a);
  ZQDefaultQMol q;
  ZQMolBase& target = q;
  target = static_cast<const ZQMolBase&>(a);
  EXPECT_EQ(q.AtomCount(), 3u);
  target = static_cast<const ZQMolBase&>(q);
  EXPECT_EQ(q.AtomCount(), 3u);
  EXPECT_STREQ(q.GetTitle(), "ethanol");
}

TEST(Subset, MultiConformerSubsetsCarryEveryConformer) {
  using Conf = ZQMCMolBase::Conf;
  ZQDefaultMCMol mc;
  BuildEthanol(mc);
  const unsigned n = mc.AtomIdxLimit();
  // Coordinate i of each conformer is i, 100 + i or 200 + i, so each value shows both the atom and
  // the conformer.
  std::vector<float> c0(n * 3), c1(n * 3), c2(n * 3);
  for (unsigned i = 0; i < n * 3; ++i) {
    c0[i] = static_cast<float>(i);
    c1[i] = 100.0f + static_cast<float>(i);
    c2[i] = 200.0f + static_cast<float>(i);
  }
  mc.GetActiveConf()->SetCoords(c0.data());
  Conf* second = mc.NewConf(c1.data());
  second->SetTitle("second");
  second->SetDimension(2);
  ZQSetSDData(*second, "k", "v");
  mc.NewConf(c2.data());
  mc.SetActiveConf(second);

  ZQDefaultMCMol dest;
  ASSERT_TRUE(ZQSubsetMol(dest, mc, IdxIn{1, 2}, false, true));
  ASSERT_EQ(dest.NumConfs(), 3u);
  EXPECT_EQ(dest.AtomCount(), 3u);
  const std::vector<Conf*> confs = Collect(dest.GetConfs());
  const std::vector<ZQAtomBase*> atoms = Collect(dest.IterAtoms());
  float xyz[3];
  confs[0]->GetCoords(atoms[0], xyz);
  // atoms[0] is source C1, whose x is at position 3.
  EXPECT_FLOAT_EQ(xyz[0], 3.0f);
  confs[1]->GetCoords(atoms[1], xyz);
  // atoms[1] is source O2, at position 6 in conformer 1: 100 + 6.
  EXPECT_FLOAT_EQ(xyz[0], 106.0f);
  confs[2]->GetCoords(atoms[0], xyz);
  // The y of C1 is at position 4 in conformer 2: 200 + 4.
  EXPECT_FLOAT_EQ(xyz[1], 204.0f);
  confs[1]->GetCoords(atoms[2], xyz);
  // The attachment atom gets x = 0 in conformer 1.
  EXPECT_FLOAT_EQ(xyz[0], 0.0f);
  // The active conformer, and the title, dimension and SD data of conformers, carry over to the
  // copy.
  EXPECT_EQ(dest.GetActiveConf(), confs[1]);
  EXPECT_STREQ(confs[1]->GetTitle(), "second");
  EXPECT_EQ(confs[1]->GetDimension(), 2);
  EXPECT_EQ(ZQGetSDValue(*confs[1], "k"), "v");
}

}  // namespace
}  // namespace ROVeza
