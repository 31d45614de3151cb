// The default molecule: flags word, coordinates, deletion and purging,
// reordering, copying and iteration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/tag_data.h"
#include "system/function.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using test::Indices;

// Mask covering all 32 bits of the flags word. TestFlags is true when any bit of its mask is set,
// so a false result with this mask means the whole word is zero.
constexpr unsigned kAllBits = 0xFFFFFFFFu;

// Each structural edit sets the whole word to zero, whether it adds an atom or bond or deletes
// one, and whether or not the edit succeeds.
TEST(DefaultMolFlags, StructuralEditsClearTheWord) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(6);
  mol.SetFlags(kAllBits, true);
  ZQAtomBase* b = mol.NewAtom(6);
  EXPECT_FALSE(mol.TestFlags(kAllBits));

  mol.SetFlags(kAllBits, true);
  ZQBondBase* bond = mol.NewBond(a, b, 1);
  EXPECT_FALSE(mol.TestFlags(kAllBits));

  mol.SetFlags(kAllBits, true);
  EXPECT_TRUE(mol.DeleteBond(bond));
  EXPECT_FALSE(mol.TestFlags(kAllBits));

  // A deletion that fails clears the word all the same.
  mol.SetFlags(kAllBits, true);
  // The bond was deleted just above, so this second delete fails, yet the word is still zeroed.
  EXPECT_FALSE(mol.DeleteBond(bond));
  EXPECT_FALSE(mol.TestFlags(kAllBits));
  EXPECT_TRUE(mol.DeleteAtom(a));
  mol.SetFlags(kAllBits, true);
  // Atom a is already marked deleted, so the repeat fails and still clears the word.
  EXPECT_FALSE(mol.DeleteAtom(a));
  EXPECT_FALSE(mol.TestFlags(kAllBits));

  ZQDefaultMol other;
  ZQAtomBase* foreign = other.NewAtom(8);
  mol.SetFlags(kAllBits, true);
  // An atom owned by another molecule is refused and the word is still cleared. The foreign atom
  // stays unmarked in its own molecule.
  EXPECT_FALSE(mol.DeleteAtom(foreign));
  EXPECT_FALSE(mol.TestFlags(kAllBits));
  EXPECT_FALSE(foreign->IsDeleted());
}

TEST(DefaultMolFlags, PropertySettersClearOnlyWhatTheyInvalidate) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(0);
  ZQAtomBase* b = mol.NewAtom(6);
  ZQBondBase* bond = mol.NewBond(a, b, 0);

  mol.SetFlags(kAllBits, true);
  a->SetAtomicNumber(8);  // was 0: nothing to invalidate
  // With the any-bit test this only shows that some flag survived the change away from atomic
  // number 0. The next check shows aromaticity in particular survives a bond order change from 0.
  EXPECT_EQ(mol.TestFlags(kAllBits), true);
  bond->SetOrder(1);  // was 0
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagAromaticity));

  // Changing a nonzero atomic number (8 to 7) clears aromaticity and chirality, while at least one
  // of the rings and hybridization bits stays set.
  a->SetAtomicNumber(7);
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagAromaticity));
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagChirality));
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagRings | ZQMolFlagHybridization));

  // Each case sets every bit, applies one setter to atom a or to the bond, then checks which flags
  // it dropped.
  struct Case {
    const char* what;
    void (*edit)(ZQAtomBase*, ZQBondBase*);
    bool clearsAromaticity;
  };
  const Case cases[] = {
      {"formal charge", [](ZQAtomBase* x, ZQBondBase*) { x->SetFormalCharge(1); }, true},
      {"implicit H", [](ZQAtomBase* x, ZQBondBase*) { x->SetImplicitHCount(2); }, true},
      {"bond order", [](ZQAtomBase*, ZQBondBase* y) { y->SetOrder(2); }, true},
      {"atom aromatic", [](ZQAtomBase* x, ZQBondBase*) { x->SetAromatic(true); }, false},
      {"atom in ring", [](ZQAtomBase* x, ZQBondBase*) { x->SetInRing(true); }, false},
      {"bond aromatic", [](ZQAtomBase*, ZQBondBase* y) { y->SetAromatic(true); }, false},
      {"bond in ring", [](ZQAtomBase*, ZQBondBase* y) { y->SetInRing(true); }, false},
      {"mass", [](ZQAtomBase* x, ZQBondBase*) { x->SetMass(13); }, false},
  };
  // None of these setters clears chirality or the high bit 0x80000000. Only formal charge,
  // implicit H count and a change between nonzero bond orders drop aromaticity.
  for (const Case& c : cases) {
    mol.SetFlags(kAllBits, true);
    c.edit(a, bond);
    EXPECT_EQ(mol.TestFlags(ZQMolFlagAromaticity), !c.clearsAromaticity) << c.what;
    EXPECT_TRUE(mol.TestFlags(ZQMolFlagChirality)) << c.what;
    EXPECT_TRUE(mol.TestFlags(0x80000000u)) << c.what;
  }
}

TEST(DefaultMolFlags, TestSetAndEnergy) {
  ZQDefaultMol mol;
  mol.SetFlags(ZQMolFlagRings, true);
  // Only the rings flag is set here. A true result for 0x3 with a false result for 0x2 shows the
  // rings flag includes bit 0x1 and not bit 0x2.
  EXPECT_TRUE(mol.TestFlags(0x3));
  EXPECT_FALSE(mol.TestFlags(0x2));
  // Clearing with mask 0x3 removes the rings bit and leaves an all-zero word.
  mol.SetFlags(0x3, false);
  EXPECT_FALSE(mol.TestFlags(kAllBits));

  // SetEnergy stores the value and raises the energy flag.
  EXPECT_TRUE(mol.SetEnergy(-1.5));
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagEnergy));
  EXPECT_DOUBLE_EQ(mol.GetEnergy(), -1.5);
  // A structural edit drops the energy flag but keeps the stored value, so GetEnergy still returns
  // -1.5. Only the flag tells whether that value is current.
  mol.NewAtom(6);
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagEnergy));
  EXPECT_DOUBLE_EQ(mol.GetEnergy(), -1.5);
}

// Pairs of {atom count, expected capacity}. A count that is not a multiple of 32 rounds up to the
// next multiple (1 and 31 give 32, 33 gives 64), while an exact multiple gains 64 (0 gives 64, 32
// gives 96, 160 gives 224). From 161 on, the capacity is twice the count (161 gives 322, 1000
// gives 2000).
TEST(CoordCapacity, GrowthTable) {
  const unsigned cases[][2] = {{0, 64},    {1, 32},    {31, 32},   {32, 96},
                               {33, 64},   {63, 64},   {64, 128},  {96, 160},
                               {128, 192}, {160, 224}, {161, 322}, {1000, 2000}};
  for (const auto& c : cases) EXPECT_EQ(ZQCoordCapacity(c[0]), c[1]) << c[0];
}

// The first coordinate write sizes the array from the number of atoms, not from the index written.
// For example, 33 atoms writing index 32 give 64, and 32 atoms writing index 0 give 96, both as in
// the growth table.
TEST(DefaultMolCoords, FirstWriteGrowsByTheAtomCount) {
  struct Case {
    unsigned atoms, index, capacity;
  };
  for (const Case& c : {Case{3, 2, 32}, Case{33, 32, 64}, Case{32, 0, 96}, Case{1, 0, 32}}) {
    ZQDefaultMol mol;
    std::vector<ZQAtomBase*> atoms;
    for (unsigned i = 0; i < c.atoms; ++i) atoms.push_back(mol.NewAtom(6));
    const float xyz[3] = {1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(mol.SetCoords(atoms[c.index], xyz));
    // Capacity is counted in atoms, not in floats.
    EXPECT_EQ(mol.Record().CoordCapacity(), c.capacity) << c.atoms;
    float back[3] = {};
    mol.GetCoords(atoms[c.index], back);
    EXPECT_EQ(back[2], 3.0f);
  }
}

TEST(DefaultMolCoords, ReadsBeyondTheArrayGiveZeros) {
  ZQDefaultMol empty;
  ZQDefaultMol other;
  ZQAtomBase* foreign = other.NewAtom(6);
  float xyz[3] = {9.0f, 9.0f, 9.0f};
  // A molecule with no coordinate array returns true and zeros for any atom, even one it does not
  // own.
  EXPECT_TRUE(empty.GetCoords(foreign, xyz));
  EXPECT_EQ(xyz[0], 0.0f);
  EXPECT_EQ(xyz[1], 0.0f);
  EXPECT_EQ(xyz[2], 0.0f);
  float untouched = 7.0f;
  // With no atoms, the all-atom read writes nothing, so the sentinel keeps its value.
  EXPECT_TRUE(empty.GetCoords(&untouched));
  EXPECT_EQ(untouched, 7.0f);

  // Atoms made after the last coordinate write read back as zeros.
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(6);
  const double one[3] = {1.0, 2.0, 3.0};
  mol.SetCoords(a, one);
  std::vector<ZQAtomBase*> more;
  // The first write sized the array for one atom (capacity 32). The 40 new atoms push the index
  // limit to 41, and every entry past atom 0 reads as zero, whether it was never written inside
  // the array or lies past its end.
  for (int i = 0; i < 40; ++i) more.push_back(mol.NewAtom(6));
  // Prefilled with 5.0 so that any entry the read skipped would show up as nonzero.
  std::vector<double> all(3 * mol.AtomIdxLimit(), 5.0);
  EXPECT_TRUE(mol.GetCoords(all.data()));
  EXPECT_EQ(all[0], 1.0);
  EXPECT_EQ(all[2], 3.0);
  for (std::size_t i = 3; i < all.size(); ++i) EXPECT_EQ(all[i], 0.0) << i;
}

TEST(DefaultMolCoords, AllAtomRoundTripAndGrowthKeepsEntries) {
  ZQDefaultMol mol;
  for (int i = 0; i < 5; ++i) mol.NewAtom(6);
  std::vector<double> in;
  for (int i = 0; i < 15; ++i) in.push_back(i * 0.5);
  // Five atoms take 15 doubles: the all-atom write reads three values per atom in index order.
  EXPECT_TRUE(mol.SetCoords(in.data()));
  for (int i = 0; i < 200; ++i) mol.NewAtom(1);
  ZQAtomBase* last = Collect(mol.IterAtoms()).back();
  const float far[3] = {7.0f, 8.0f, 9.0f};
  EXPECT_TRUE(mol.SetCoords(last, far));  // grows to 2 x 205 entries
  // 205 atoms are past the 160 threshold, so capacity doubles the count to 410, and the growth
  // keeps the five earlier atoms' coordinates.
  EXPECT_EQ(mol.Record().CoordCapacity(), 410u);
  std::vector<float> out(3 * mol.AtomIdxLimit());
  mol.GetCoords(out.data());
  for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(out[i], i * 0.5f);
  // The y value of atom 204 sits at offset 3*204+1.
  EXPECT_EQ(out[3 * 204 + 1], 8.0f);
}

TEST(DefaultMolCoords, OneAtomWriteRefusesAnIndexBeyondTheLimit) {
  ZQDefaultMol mol;
  mol.NewAtom(6);
  ZQDefaultMol big;
  for (int i = 0; i < 100; ++i) big.NewAtom(6);
  ZQAtomBase* far = Collect(big.IterAtoms()).back();  // index 99
  const float xyz[3] = {1.0f, 1.0f, 1.0f};
  // Index 99 is beyond this molecule's atom limit of 1, so the write is refused before any array
  // is made, and capacity stays 0.
  EXPECT_FALSE(mol.SetCoords(far, xyz));
  EXPECT_EQ(mol.Record().CoordCapacity(), 0u);
  // An atom of another molecule below the limit is taken by its index.
  ZQAtomBase* near = Collect(big.IterAtoms()).front();
  EXPECT_TRUE(mol.SetCoords(near, xyz));
}

// Titles longer than 4091 characters are cut to 4091, a title of exactly 4091 is kept whole, and a
// null title reads back as empty.
TEST(DefaultMolTitle, CutAt4091AndNullIsEmpty) {
  ZQDefaultMol mol;
  EXPECT_STREQ(mol.GetTitle(), "");
  EXPECT_TRUE(mol.SetTitle(std::string(5000, 'x')));
  EXPECT_EQ(std::string(mol.GetTitle()).size(), 4091u);
  EXPECT_TRUE(mol.SetTitle(std::string(4091, 'y')));
  EXPECT_EQ(std::string(mol.GetTitle()), std::string(4091, 'y'));
  EXPECT_TRUE(mol.SetTitle(static_cast<const char*>(nullptr)));
  EXPECT_STREQ(mol.GetTitle(), "");
  EXPECT_TRUE(mol.SetTitle("benzene"));
  EXPECT_STREQ(mol.GetTitle(), "benzene");
}

TEST(DefaultMolDelete, MarksUntilPurgeThenRenumbers) {
  ZQDefaultMol mol;
  // Four atoms joined 0-1, 1-2 and 2-3. Each atom gets y = 10 times its index, so renumbering by
  // the purge can be traced through the coordinates.
  auto atoms = AddAtoms(mol, {6, 7, 8, 9});
  ZQBondBase* ab = mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 2);
  ZQBondBase* cd = mol.NewBond(atoms[2], atoms[3], 1);
  for (unsigned i = 0; i < 4; ++i) {
    const float xyz[3] = {float(i), float(10 * i), float(100 * i)};
    mol.SetCoords(atoms[i], xyz);
  }
  ZQSystem::ZQIterHolder<ZQAtomBase> before(mol.IterAtoms());
  mol.SetFlags(kAllBits, true);

  // Deleting atom 1 also deletes bonds 0-1 and 1-2, leaving one live bond. The index limits stay 4
  // and 3 because deletion only marks entries until PurgeDeleted runs.
  EXPECT_TRUE(mol.DeleteAtom(atoms[1]));
  EXPECT_EQ(mol.AtomCount(), 3u);
  EXPECT_EQ(mol.BondCount(), 1u);
  EXPECT_FALSE(mol.TestFlags(kAllBits));
  EXPECT_EQ(mol.AtomIdxLimit(), 4u);
  EXPECT_EQ(mol.BondIdxLimit(), 3u);
  EXPECT_TRUE(mol.IsAtomDeleted(atoms[1]));
  EXPECT_TRUE(mol.IsBondDeleted(ab));
  // A second delete of an already marked atom fails.
  EXPECT_FALSE(mol.DeleteAtom(atoms[1]));
  EXPECT_EQ(atoms[0]->GetDegree(), 0u);
  EXPECT_EQ(atoms[2]->GetDegree(), 1u);

  // The iterator kind is fixed when it is made.
  std::vector<ZQAtomBase*> walkedBefore;
  // The iterator made before the deletion still walks all four atoms, the marked one included,
  // while a fresh IterAtoms skips it.
  for (; !before.AtEnd(); ++before) walkedBefore.push_back(before.Target());
  EXPECT_EQ(walkedBefore.size(), 4u);
  EXPECT_EQ(Collect(mol.IterAtoms()), (std::vector<ZQAtomBase*>{atoms[0], atoms[2], atoms[3]}));
  EXPECT_EQ(Collect(mol.IterBonds()), (std::vector<ZQBondBase*>{cd}));
  EXPECT_TRUE(mol.HasAtoms());

  // The purge compacts everything. Survivors take indices 0 to 2 in their old order, the bond
  // limit drops to 1, bond cd becomes index 0, and atom 2's bond list keeps only cd.
  EXPECT_TRUE(mol.PurgeDeleted());
  const auto left = Collect(mol.IterAtoms());
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(Indices(left), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(mol.AtomIdxLimit(), 3u);
  EXPECT_EQ(mol.BondIdxLimit(), 1u);
  EXPECT_EQ(cd->GetIdx(), 0u);
  EXPECT_EQ(static_cast<ZQDefaultAtom*>(atoms[2])->Record().Bonds().size(), 1u);
  // The survivors had old indices 0, 2 and 3, so their y values 0, 20 and 30 must move with them
  // to the new slots.
  const unsigned oldIdx[] = {0, 2, 3};
  for (unsigned i = 0; i < 3; ++i) {
    float xyz[3];
    mol.GetCoords(left[i], xyz);
    EXPECT_EQ(xyz[1], float(10 * oldIdx[i])) << i;
  }
  // After a purge, the coordinate capacity equals the survivor count, not a growth-table value.
  EXPECT_EQ(mol.Record().CoordCapacity(), 3u);
}

TEST(DefaultMolDelete, AllAtomsDeletedLeavesAnEmptyMolecule) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.DeleteAtom(atoms[0]);
  mol.DeleteAtom(atoms[1]);
  // HasAtoms turns false as soon as every atom is marked, before any purge.
  EXPECT_FALSE(mol.HasAtoms());
  EXPECT_EQ(mol.AtomCount(), 0u);
  // Purging resets both limits, so the next new atom gets index 0 again.
  mol.PurgeDeleted();
  EXPECT_EQ(mol.AtomIdxLimit(), 0u);
  EXPECT_EQ(mol.BondIdxLimit(), 0u);
  EXPECT_TRUE(Collect(mol.IterAtoms()).empty());
  ZQAtomBase* again = mol.NewAtom(8);
  EXPECT_EQ(again->GetIdx(), 0u);
}

TEST(DefaultMolOrder, OrderAtomsKeepsIndicesOrderBondsRenumbers) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 7, 8});
  ZQDefaultMol other;
  ZQAtomBase* foreign = other.NewAtom(6);
  // The list mixes a null, an atom of another molecule and a repeat of atoms[2], and all three are
  // skipped. Listed atoms come first in list order, unlisted ones follow in their previous order,
  // and no index changes (2, 0, 1).
  EXPECT_TRUE(mol.OrderAtoms({atoms[2], nullptr, foreign, atoms[0], atoms[2]}));
  EXPECT_EQ(Collect(mol.IterAtoms()), (std::vector<ZQAtomBase*>{atoms[2], atoms[0], atoms[1]}));
  EXPECT_EQ(Indices(Collect(mol.IterAtoms())), (std::vector<unsigned>{2, 0, 1}));
  // An empty list keeps the current order.
  EXPECT_TRUE(mol.OrderAtoms({}));
  EXPECT_EQ(Collect(mol.IterAtoms()).front(), atoms[2]);

  ZQBondBase* b0 = mol.NewBond(atoms[0], atoms[1], 1);
  ZQBondBase* b1 = mol.NewBond(atoms[1], atoms[2], 1);
  ZQBondBase* b2 = mol.NewBond(atoms[2], atoms[0], 1);
  ZQDefaultMol third;
  auto t = AddAtoms(third, {6, 6});
  ZQBondBase* unknown = third.NewBond(t[0], t[1], 1);
  // The bond from the third molecule is ignored and keeps its own index 0. Unlike atoms, bonds are
  // renumbered by their new positions.
  EXPECT_TRUE(mol.OrderBonds({b2, unknown, b0}));
  EXPECT_EQ(Collect(mol.IterBonds()), (std::vector<ZQBondBase*>{b2, b0, b1}));
  EXPECT_EQ(Indices(Collect(mol.IterBonds())), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(unknown->GetIdx(), 0u);

  // A stray index is put back by an empty OrderBonds, which still renumbers every bond by its
  // position.
  b0->SetIdx(7);
  EXPECT_TRUE(mol.OrderBonds({}));
  EXPECT_EQ(Collect(mol.IterBonds()), (std::vector<ZQBondBase*>{b2, b0, b1}));
  EXPECT_EQ(b0->GetIdx(), 1u);
  EXPECT_EQ(mol.BondIdxLimit(), 3u);
}

// Builds a source with a gap. Five atoms and four bonds get coordinates, then atom 3 is deleted
// without a purge, leaving four live atoms, three live bonds and an atom limit of 5. Flags are set
// after the deletion because deletion clears the word.
ZQDefaultMol MakeSourceWithDeletions() {
  ZQDefaultMol src;
  auto atoms = AddAtoms(src, {6, 7, 8, 16, 1});
  src.NewBond(atoms[0], atoms[1], 1);
  src.NewBond(atoms[2], atoms[1], 2);  // begin is the later atom
  src.NewBond(atoms[3], atoms[2], 1);
  src.NewBond(atoms[0], atoms[4], 1);
  // x = i + 0.5, y = 2i, z = -i for atom i.
  for (unsigned i = 0; i < 5; ++i) {
    const float xyz[3] = {float(i) + 0.5f, float(i) * 2, -float(i)};
    src.SetCoords(atoms[i], xyz);
  }
  // This also deletes bond 3-2, the only bond of atom 3.
  src.DeleteAtom(atoms[3]);
  src.SetTitle("source");
  src.SetDimension(3);
  src.SetEnergy(12.5);
  src.SetFlags(ZQMolFlagRings | ZQMolFlagChirality | 0x80000000u, true);
  src.MarkReaction(true);
  ZQSetSDData(src, "MW", "18.0");
  // Charge and name are set last, and the checks find them on copy atoms 1 and 2.
  atoms[1]->SetFormalCharge(1);
  atoms[2]->SetName("O1");
  return src;
}

TEST(DefaultMolCopy, CopyFromGivesAContiguousCopy) {
  ZQDefaultMol src = MakeSourceWithDeletions();
  ZQDefaultMol copy;
  AddAtoms(copy, {9, 9});
  // CopyFrom discards the copy's two existing atoms and rebuilds from the source's live atoms
  // only, so indices run 0 to 3 with no gap.
  ASSERT_TRUE(copy.CopyFrom(src));

  EXPECT_EQ(copy.AtomCount(), 4u);
  EXPECT_EQ(copy.AtomIdxLimit(), 4u);
  EXPECT_EQ(copy.BondCount(), 3u);
  EXPECT_EQ(copy.BondIdxLimit(), 3u);
  EXPECT_STREQ(copy.GetTitle(), "source");
  EXPECT_EQ(copy.GetDimension(), 3);
  EXPECT_DOUBLE_EQ(copy.GetEnergy(), 12.5);
  // Every one of the 32 flag bits is carried across, the high bit included.
  for (unsigned bit = 0; bit < 32; ++bit)
    EXPECT_EQ(copy.TestFlags(1u << bit), src.TestFlags(1u << bit)) << bit;
  EXPECT_TRUE(copy.IsReaction());
  EXPECT_EQ(ZQGetSDValue(copy, "MW"), "18.0");

  // The source iterates its live atoms 0, 1, 2 and 4, so position i pairs each copied atom with
  // the atom it came from.
  const auto srcAtoms = Collect(src.IterAtoms());
  const auto copyAtoms = Collect(copy.IterAtoms());
  ASSERT_EQ(copyAtoms.size(), 4u);
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(copyAtoms[i]->GetIdx(), i);
    EXPECT_FALSE(copyAtoms[i]->IsDeleted());
    EXPECT_EQ(copyAtoms[i]->GetAtomicNumber(), srcAtoms[i]->GetAtomicNumber());
    EXPECT_EQ(copyAtoms[i]->OwnerMol(), &copy);
    float a[3], b[3];
    src.GetCoords(srcAtoms[i], a);
    copy.GetCoords(copyAtoms[i], b);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
    // Each copied atom lists its bonds in its source atom's order.
    const auto srcBonds = Collect(srcAtoms[i]->IterBonds());
    const auto copyBonds = Collect(copyAtoms[i]->IterBonds());
    ASSERT_EQ(srcBonds.size(), copyBonds.size()) << i;
    for (std::size_t k = 0; k < srcBonds.size(); ++k) {
      EXPECT_EQ(copyBonds[k]->GetBeginAtom()->GetAtomicNumber(),
                srcBonds[k]->GetBeginAtom()->GetAtomicNumber());
      EXPECT_EQ(copyBonds[k]->GetEndAtom()->GetAtomicNumber(),
                srcBonds[k]->GetEndAtom()->GetAtomicNumber());
      EXPECT_EQ(copyBonds[k]->GetOrder(), srcBonds[k]->GetOrder());
    }
  }
  EXPECT_EQ(copyAtoms[1]->GetFormalCharge(), 1);
  EXPECT_STREQ(copyAtoms[2]->GetName(), "O1");
}

TEST(DefaultMolCopy, SelfCopyAndDuplicates) {
  ZQDefaultMol src = MakeSourceWithDeletions();
  // Copying onto itself returns true and leaves the molecule as it was, gap included, so the atom
  // limit stays 5.
  EXPECT_TRUE(src.CopyFrom(src));
  EXPECT_EQ(src.AtomCount(), 4u);
  EXPECT_EQ(src.AtomIdxLimit(), 5u);
  EXPECT_STREQ(src.GetTitle(), "source");

  // DuplicateMol returns a new, compacted molecule of the same type, which the caller deletes.
  ZQMolBase* dup = src.DuplicateMol();
  EXPECT_EQ(dup->AtomCount(), 4u);
  EXPECT_EQ(dup->AtomIdxLimit(), 4u);
  EXPECT_TRUE(dup->IsA(src.TypeId()));
  EXPECT_TRUE(dup->IsA(ZQSystem::ZQTypeIdOf<ZQMolBase>()));
  EXPECT_FALSE(dup->IsA(ZQSystem::ZQTypeIdOf<ZQAtomBase>()));
  delete dup;
  // CreateCopy hands back the copy through the generic base pointer. The caller casts it and
  // deletes it.
  ZQSystem::ZQBase* base = src.CreateCopy();
  EXPECT_EQ(static_cast<ZQMolBase*>(base)->BondCount(), 3u);
  delete base;
}

TEST(DefaultMolCopy, NewAtomFromAnotherMoleculesAtom) {
  ZQDefaultMol src;
  AddAtoms(src, {1, 1});
  // Atomic number 300 does not fit in 8 bits, which matters for the CopyFrom call below.
  ZQAtomBase* s = src.NewAtom(300);
  s->SetFormalCharge(-1);
  s->SetPartialCharge(0.25);
  s->SetName("X1");
  s->SetData(2000, 42);
  const float xyz[3] = {1.0f, 2.0f, 3.0f};
  src.SetCoords(s, xyz);

  ZQDefaultMol mol;
  mol.NewAtom(6);
  mol.SetFlags(kAllBits, true);
  // Taking the next index (1), this NewAtom clears the flags word. It brings the full atomic
  // number, both charges, the name, the data under tag 2000 and the coordinates, but no bonds.
  ZQAtomBase* a = mol.NewAtom(*s);
  EXPECT_FALSE(mol.TestFlags(kAllBits));
  EXPECT_EQ(a->GetIdx(), 1u);
  EXPECT_EQ(a->OwnerMol(), &mol);
  EXPECT_EQ(a->GetAtomicNumber(), 300u);
  EXPECT_EQ(a->GetFormalCharge(), -1);
  EXPECT_FLOAT_EQ(static_cast<float>(a->GetPartialCharge()), 0.25f);
  EXPECT_STREQ(a->GetName(), "X1");
  EXPECT_EQ(*a->GetData<int>(2000), 42);
  EXPECT_EQ(a->GetDegree(), 0u);
  float back[3];
  mol.GetCoords(a, back);
  EXPECT_EQ(back[2], 3.0f);

  // CopyFrom takes only the low 8 bits of the atomic number.
  ZQAtomBase* b = mol.NewAtom(6);
  b->CopyFrom(*s);
  // 300 is 0x12C, whose low 8 bits are 0x2C = 44. The atom keeps its own index 2.
  EXPECT_EQ(b->GetAtomicNumber(), 44u);
  EXPECT_EQ(b->GetIdx(), 2u);
}

TEST(DefaultMolIteration, PredicatesFindAndCount) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 8, 6});
  ZQBondBase* b01 = mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 2);
  mol.NewBond(atoms[1], atoms[3], 1);
  // A predicate matching index 2, used by all four lookup forms below.
  const ZQSystem::ZQHasIdx<ZQAtomBase> idx2(2);
  EXPECT_EQ(mol.FindAtom(idx2), atoms[2]);
  EXPECT_EQ(mol.FirstAtomWhere(idx2), atoms[2]);
  EXPECT_EQ(Collect(mol.IterAtoms(idx2)), (std::vector<ZQAtomBase*>{atoms[2]}));
  EXPECT_EQ(Collect(mol.AtomsWhere(idx2)), (std::vector<ZQAtomBase*>{atoms[2]}));
  // FindBond matches whichever atom is begin and whichever is end.
  EXPECT_EQ(mol.FindBond(atoms[1], atoms[0]), b01);
  EXPECT_EQ(mol.FindBond(atoms[0], atoms[2]), nullptr);
  EXPECT_EQ(mol.FindBond(ZQSystem::ZQHasIdx<ZQBondBase>(0)), b01);
  EXPECT_EQ(mol.FirstBondWhere(ZQSystem::ZQHasIdx<ZQBondBase>(5)), nullptr);
  // By these checks, CountOf(1) gives live atoms and CountOf(2) gives live bonds, while 3 and 4
  // give 0.
  EXPECT_EQ(mol.CountOf(1), 4u);
  EXPECT_EQ(mol.CountOf(2), 3u);
  EXPECT_EQ(mol.CountOf(3), 0u);
  EXPECT_EQ(mol.CountOf(4), 0u);

  // Without a purge, atom 3 keeps index 3, so a predicate on index 3 still finds it, and index 2
  // finds nothing.
  mol.DeleteAtom(atoms[2]);
  EXPECT_EQ(mol.FindAtom(idx2), nullptr);
  EXPECT_TRUE(Collect(mol.IterAtoms(idx2)).empty());
  EXPECT_EQ(Collect(mol.IterAtoms(ZQSystem::ZQHasIdx<ZQAtomBase>(3))),
            (std::vector<ZQAtomBase*>{atoms[3]}));
  EXPECT_EQ(mol.CountOf(1), 3u);
  EXPECT_EQ(mol.CountOf(2), 2u);

  // Atoms added during a walk are reached at its end.
  std::vector<ZQAtomBase*> seen;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> it(mol.IterAtoms()); !it.AtEnd(); ++it) {
    seen.push_back(it.Target());
    // One atom is added after the first step, and the walk visits the three live atoms and then
    // the new one.
    if (seen.size() == 1) mol.NewAtom(9);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back()->GetAtomicNumber(), 9u);
}

TEST(DefaultMolClear, EmptiesEverything) {
  ZQDefaultMol mol = MakeSourceWithDeletions();
  // Unlike deletion, Clear also resets the limits, the coordinate array and all molecule-level
  // state.
  mol.Clear();
  EXPECT_EQ(mol.AtomCount(), 0u);
  EXPECT_EQ(mol.BondCount(), 0u);
  EXPECT_EQ(mol.AtomIdxLimit(), 0u);
  EXPECT_EQ(mol.BondIdxLimit(), 0u);
  EXPECT_STREQ(mol.GetTitle(), "");
  EXPECT_EQ(mol.GetDimension(), 0);
  EXPECT_EQ(mol.GetEnergy(), 0.0);
  EXPECT_FALSE(mol.TestFlags(kAllBits));
  EXPECT_FALSE(mol.IsReaction());
  EXPECT_FALSE(ZQHasSDData(mol));
  EXPECT_EQ(mol.Record().CoordCapacity(), 0u);
  EXPECT_FALSE(mol.HasAtoms());
}

}  // namespace
}  // namespace ROVeza
