// The default atom and the atom operations of the abstract atom: field
// widths, counts, tagged properties, tetrahedral stereo, element tests,
// bond order and neighbour iteration.

#include <gtest/gtest.h>

#include <vector>

#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "system/function.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;

TEST(DefaultAtom, FieldWidths) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(6);
  // The formal charge wraps like a 16-bit signed value: 40000 - 65536 = -25536.
  a->SetFormalCharge(40000);
  EXPECT_EQ(a->GetFormalCharge(), -25536);
  a->SetFormalCharge(-3);
  EXPECT_EQ(a->GetFormalCharge(), -3);
  // The count wraps at 8 bits (300 - 256 = 44), and the hybridization wraps the same way (258 -
  // 256 = 2).
  a->SetImplicitHCount(300);
  EXPECT_EQ(a->GetImplicitHCount(), 44u);
  a->SetHybridization(258);
  EXPECT_EQ(a->GetHybridization(), 2u);
  // Atomic number and mass hold values past 8 and 16 bits without wrapping.
  a->SetAtomicNumber(300);
  EXPECT_EQ(a->GetAtomicNumber(), 300u);
  a->SetMass(70000);
  EXPECT_EQ(a->GetMass(), 70000u);
  // Both are set before either is read, so this checks that writing one field does not overwrite
  // the other.
  a->SetMapNumber(5);
  a->SetSymmetryClass(9);
  EXPECT_EQ(a->GetMapNumber(), 5u);
  EXPECT_EQ(a->GetSymmetryClass(), 9u);
}

TEST(DefaultAtom, CountsOfAnSp3Carbon) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 1, 1, 6});
  ZQAtomBase* c = atoms[0];
  mol.NewBond(c, atoms[1], 1);
  // The hydrogen is the begin atom of this bond. The bond still counts for the carbon, which is
  // its end.
  mol.NewBond(atoms[2], c, 1);
  mol.NewBond(c, atoms[3], 1);
  c->SetImplicitHCount(1);
  EXPECT_EQ(c->GetDegree(), 3u);
  // Explicit valence sums the orders of the three single bonds. Valence and connectivity add the
  // one implicit H, and the H count is 2 explicit plus 1 implicit.
  EXPECT_EQ(c->GetExplicitValence(), 3u);
  EXPECT_EQ(c->GetValence(), 4u);
  EXPECT_EQ(c->GetConnectivity(), 4u);
  EXPECT_EQ(c->GetExplicitHCount(), 2u);
  EXPECT_EQ(c->GetHCount(), 3u);
  EXPECT_EQ(c->GetHvyDegree(), 1u);
  EXPECT_EQ(c->GetHvyValence(), 1u);
  // A hydrogen bonded to carbon is not polar.
  EXPECT_FALSE(atoms[1]->IsPolarH());
}

TEST(DefaultAtom, DeletedBondsAreSkippedUntilPurged) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 8, 7, 6});
  mol.NewBond(atoms[0], atoms[1], 2);
  ZQBondBase* gone = mol.NewBond(atoms[0], atoms[2], 1);
  mol.NewBond(atoms[0], atoms[3], 1);
  ZQSystem::ZQIterHolder<ZQAtomBase> nbrsBefore(atoms[0]->IterNbrs());
  // The deletion marks the bond but leaves it in the atom's record. The degree and both iterators
  // skip it.
  mol.DeleteBond(gone);
  auto* centre = static_cast<ZQDefaultAtom*>(atoms[0]);
  EXPECT_EQ(centre->GetDegree(), 2u);
  EXPECT_EQ(centre->Record().Bonds().size(), 3u);
  // 3 is the double bond to O plus the single bond to the other C. The deleted single bond no
  // longer counts.
  EXPECT_EQ(centre->GetExplicitValence(), 3u);
  EXPECT_EQ(Collect(centre->IterBonds()).size(), 2u);
  EXPECT_EQ(Collect(centre->IterNbrs()), (std::vector<ZQAtomBase*>{atoms[1], atoms[3]}));
  EXPECT_FALSE(centre->HasNeighbour(atoms[2]));
  EXPECT_EQ(centre->FindBond(atoms[2]), nullptr);
  // The far end of the deleted bond drops to degree zero as well.
  EXPECT_EQ(atoms[2]->GetDegree(), 0u);
  // The plain neighbour iterator made before the deletion still sees it.
  std::vector<ZQAtomBase*> before;
  for (; !nbrsBefore.AtEnd(); ++nbrsBefore) before.push_back(nbrsBefore.Target());
  EXPECT_EQ(before.size(), 3u);

  EXPECT_TRUE(centre->PurgeDeletedBonds());
  // After purging, the record holds only live bonds and the removed count is back to zero.
  // Neighbour order is kept.
  EXPECT_EQ(centre->Record().Bonds().size(), 2u);
  EXPECT_EQ(centre->Record().RemovedBonds(), 0u);
  EXPECT_EQ(Collect(centre->IterNbrs()), (std::vector<ZQAtomBase*>{atoms[1], atoms[3]}));
}

TEST(DefaultAtom, NeighbourIterationWithPredicate) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {7, 8, 7, 1});
  for (int i = 1; i < 4; ++i) mol.NewBond(atoms[0], atoms[i], 1);
  // The bonds get indices 0, 1 and 2 in creation order, so bond 1 is the bond to atoms[2], which
  // has atom index 2.
  const ZQSystem::ZQHasIdx<ZQAtomBase> idx2(2);
  EXPECT_EQ(Collect(atoms[0]->IterNbrs(idx2)), (std::vector<ZQAtomBase*>{atoms[2]}));
  EXPECT_EQ(Collect(atoms[0]->IterBonds(ZQSystem::ZQHasIdx<ZQBondBase>(1))).size(), 1u);
  // Deleting an atom also hides its bond, so filters on either index find nothing.
  mol.DeleteAtom(atoms[2]);
  EXPECT_TRUE(Collect(atoms[0]->IterNbrs(idx2)).empty());
  EXPECT_TRUE(Collect(atoms[0]->IterBonds(ZQSystem::ZQHasIdx<ZQBondBase>(1))).empty());
  EXPECT_EQ(Collect(atoms[0]->IterBonds(ZQSystem::ZQHasIdx<ZQBondBase>(2))).size(), 1u);
  // The hydrogen bonded to nitrogen counts as polar.
  EXPECT_TRUE(atoms[3]->IsPolarH());

  // The neighbour iterator walks both ways and copies independently.
  ZQSystem::ZQIterHolder<ZQAtomBase> it(atoms[0]->IterNbrs());
  it.ToLast();
  EXPECT_EQ(it.Target(), atoms[3]);
  ZQSystem::ZQIterHolder<ZQAtomBase> copy(it);
  // Stepping back skips the deleted atoms[2] and lands on atoms[1]. The copy keeps its own
  // position.
  --it;
  EXPECT_EQ(it.Target(), atoms[1]);
  EXPECT_EQ(copy.Target(), atoms[3]);
}

TEST(DefaultAtom, TaggedProperties) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(6);
  // Tagged properties read as empty strings and zero until they are set, and the atom starts with
  // no data.
  EXPECT_STREQ(a->GetName(), "");
  EXPECT_STREQ(a->GetStringType(), "");
  EXPECT_EQ(a->GetPartialCharge(), 0.0);
  EXPECT_FALSE(a->HasAnyData());
  a->SetName("CA");
  a->SetStringType(std::string("C.3"));
  a->SetPartialCharge(-0.5f);
  a->SetIntType(17);
  a->SetReactionPart(2);
  a->SetRadius(1.7);
  a->SetChiral(true);
  EXPECT_STREQ(a->GetName(), "CA");
  EXPECT_STREQ(a->GetStringType(), "C.3");
  EXPECT_EQ(a->GetPartialCharge(), -0.5);
  EXPECT_EQ(a->GetIntType(), 17);
  EXPECT_EQ(a->GetReactionPart(), 2u);
  EXPECT_EQ(a->GetRadius(), 1.7);
  EXPECT_TRUE(a->IsChiral());
  // The partial charge is stored as a float under its tag. -0.5 converts exactly to double and
  // back.
  EXPECT_EQ(*a->GetData<float>(ZQTagPartialCharge), -0.5f);
  // A null pointer resets the name and the string type to empty strings.
  a->SetName(static_cast<const char*>(nullptr));
  a->SetStringType(static_cast<const char*>(nullptr));
  EXPECT_STREQ(a->GetName(), "");
  EXPECT_STREQ(a->GetStringType(), "");
  EXPECT_FALSE(a->Reserved1(1, 2));
  EXPECT_FALSE(a->Reserved2(1));
  EXPECT_TRUE(a->SetInRing(true));
  EXPECT_TRUE(a->IsInRing());
  // The ring flag is reported set, yet no tag data is stored for it.
  EXPECT_FALSE(a->HasData(ZQTagInRing));  // a field in the default atom
}

TEST(DefaultAtom, ClearKeepsIndexAndMolecule) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 7});
  mol.NewBond(atoms[0], atoms[1], 1);
  ZQAtomBase* a = atoms[1];
  a->SetName("N1");
  a->SetPartialCharge(0.3);
  a->SetFormalCharge(1);
  a->SetAromatic(true);
  mol.DeleteAtom(a);
  // Clear resets the atom's fields, its properties and its deleted flag. Index and owner molecule
  // stay.
  a->Clear();
  EXPECT_EQ(a->GetIdx(), 1u);
  EXPECT_EQ(a->OwnerMol(), &mol);
  EXPECT_EQ(a->GetAtomicNumber(), 0u);
  EXPECT_EQ(a->GetFormalCharge(), 0);
  EXPECT_FALSE(a->IsAromatic());
  EXPECT_EQ(a->GetDegree(), 0u);
  EXPECT_STREQ(a->GetName(), "");
  EXPECT_EQ(a->GetPartialCharge(), 0.0);
  EXPECT_FALSE(a->IsDeleted());
}

TEST(DefaultAtom, CopiesAndTypeTests) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {8, 1});
  mol.NewBond(atoms[0], atoms[1], 1);
  atoms[0]->SetName("O5");
  atoms[0]->SetFormalCharge(-1);
  // CreateCopy returns a new object that the caller must delete. The copy reports the original's
  // single bond in its degree.
  ZQSystem::ZQBase* copy = atoms[0]->CreateCopy();
  auto* atomCopy = static_cast<ZQAtomBase*>(copy);
  EXPECT_STREQ(atomCopy->GetName(), "O5");
  EXPECT_EQ(atomCopy->GetFormalCharge(), -1);
  EXPECT_EQ(atomCopy->GetDegree(), 1u);
  EXPECT_TRUE(atomCopy->IsA(ZQSystem::ZQTypeIdOf<ZQAtomBase>()));
  EXPECT_TRUE(atomCopy->IsA(atomCopy->TypeId()));
  EXPECT_FALSE(atomCopy->IsA(ZQSystem::ZQTypeIdOf<ZQBondBase>()));
  EXPECT_FALSE(atomCopy->IsA(0));
  atomCopy->SetName("changed");
  // Renaming the copy leaves the original's name alone.
  EXPECT_STREQ(atoms[0]->GetName(), "O5");
  delete copy;

  ZQAtomBase* target = mol.NewAtom(6);
  mol.NewBond(target, atoms[1], 1);
  // CopyFrom takes the element and the name. The target ends with no bonds and keeps its own index
  // 2.
  EXPECT_TRUE(target->CopyFrom(*atoms[0]));
  EXPECT_EQ(target->GetAtomicNumber(), 8u);
  EXPECT_STREQ(target->GetName(), "O5");
  EXPECT_EQ(target->GetDegree(), 0u);
  EXPECT_EQ(target->GetIdx(), 2u);
}

TEST(DefaultAtom, OrderBondsFailsOnAnUnknownBond) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 6, 6});
  ZQBondBase* b0 = mol.NewBond(atoms[0], atoms[1], 1);
  ZQBondBase* b1 = mol.NewBond(atoms[0], atoms[2], 1);
  ZQBondBase* b2 = mol.NewBond(atoms[0], atoms[3], 1);
  ZQBondBase* elsewhere = mol.NewBond(atoms[1], atoms[2], 1);
  // A bond that is not on this atom fails the whole call, and the existing order is left
  // unchanged.
  EXPECT_FALSE(atoms[0]->OrderBonds({b2, elsewhere}));
  EXPECT_EQ(Collect(atoms[0]->IterBonds()), (std::vector<ZQBondBase*>{b0, b1, b2}));
  // A bond listed twice is refused as well.
  EXPECT_FALSE(atoms[0]->OrderBonds({b2, b2}));
  // The given bonds move to the front in the given order, and the rest keep their relative order.
  // Neighbours follow the bonds.
  EXPECT_TRUE(atoms[0]->OrderBonds({b2, b0}));
  EXPECT_EQ(Collect(atoms[0]->IterBonds()), (std::vector<ZQBondBase*>{b2, b0, b1}));
  EXPECT_EQ(Collect(atoms[0]->IterNbrs()),
            (std::vector<ZQAtomBase*>{atoms[3], atoms[1], atoms[2]}));
}

// A bond list outgrows the room an atom starts with (4 bonds): six ligands,
// one bond deleted, reordered, copied and purged.
TEST(DefaultAtom, LongBondListsKeepTheirOrder) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {16, 9, 9, 9, 9, 9, 9});
  std::vector<ZQBondBase*> bonds;
  // The centre is the end atom of every bond, which still puts each bond in its list.
  for (int i = 1; i <= 6; ++i) bonds.push_back(mol.NewBond(atoms[i], atoms[0], 1));
  ZQAtomBase* centre = atoms[0];
  EXPECT_EQ(centre->GetDegree(), 6u);
  EXPECT_EQ(centre->FindBond(atoms[6]), bonds[5]);
  // Asking the centre for a bond to itself gives nullptr.
  EXPECT_EQ(centre->FindBond(atoms[0]), nullptr);

  mol.DeleteBond(bonds[4]);
  EXPECT_EQ(centre->FindBond(atoms[5]), nullptr);
  EXPECT_EQ(centre->FindBond(atoms[6]), bonds[5]);
  // The deleted bond to atoms[5] is hidden from the reordered listing.
  ASSERT_TRUE(centre->OrderBonds({bonds[5], bonds[0]}));
  EXPECT_EQ(Collect(centre->IterBonds()),
            (std::vector<ZQBondBase*>{bonds[5], bonds[0], bonds[1], bonds[2], bonds[3]}));
  EXPECT_EQ(Collect(centre->IterNbrs()),
            (std::vector<ZQAtomBase*>{atoms[6], atoms[1], atoms[2], atoms[3], atoms[4]}));

  ZQDefaultMol copy;
  // Copying the molecule keeps the neighbour order, as atom indices show.
  ASSERT_TRUE(copy.CopyFrom(mol));
  const auto copyAtoms = Collect(copy.IterAtoms());
  EXPECT_EQ(test::Indices(Collect(copyAtoms[0]->IterNbrs())),
            (std::vector<unsigned>{6, 1, 2, 3, 4}));

  // Purging removes the deleted bond without disturbing the custom order.
  EXPECT_TRUE(centre->PurgeDeletedBonds());
  EXPECT_EQ(static_cast<ZQDefaultAtom*>(centre)->Record().Bonds().size(), 5u);
  EXPECT_EQ(test::Indices(Collect(centre->IterNbrs())), (std::vector<unsigned>{6, 1, 2, 3, 4}));
}

TEST(AtomElements, ElementTests) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(0);
  const auto metal = [&](unsigned n) {
    a->SetAtomicNumber(n);
    return a->IsMetalElement();
  };
  // 200 lies past the last of these numbers and still counts as a metal.
  for (unsigned n : {3u, 4u, 11u, 13u, 19u, 26u, 32u, 37u, 51u, 55u, 84u, 87u, 118u, 200u})
    EXPECT_TRUE(metal(n)) << n;
  // 85 and 86 end the sixth period's non-metals here, and atomic number 0 is not a metal.
  for (unsigned n : {0u, 1u, 2u, 5u, 6u, 10u, 14u, 18u, 33u, 36u, 52u, 54u, 85u, 86u})
    EXPECT_FALSE(metal(n)) << n;
  a->SetAtomicNumber(0);
  // Atomic number 0 counts as a hetero element and carbon does not.
  EXPECT_TRUE(a->IsHeteroElement());
  a->SetAtomicNumber(6);
  EXPECT_FALSE(a->IsHeteroElement());
  EXPECT_TRUE(a->IsElementC());
  // 85 counts as a halogen here even though it is excluded from the metals above.
  for (unsigned n : {9u, 17u, 35u, 53u, 85u}) {
    a->SetAtomicNumber(n);
    EXPECT_TRUE(a->IsHalogenElement()) << n;
  }
  a->SetAtomicNumber(16);
  EXPECT_TRUE(a->IsElementS());
  EXPECT_FALSE(a->IsHalogenElement());
  a->SetAtomicNumber(15);
  EXPECT_TRUE(a->IsElementP());
}

// Centre with neighbours added as H, a, b, c: the reference order puts the
// hydrogen last.
struct StereoCentre {
  ZQDefaultMol mol;
  ZQAtomBase* centre;
  ZQAtomBase *h, *a, *b, *c;
  // Bonds are added h, a, b, c, yet the reference order puts the hydrogen last.
  StereoCentre() {
    centre = mol.NewAtom(6);
    h = mol.NewAtom(1);
    a = mol.NewAtom(7);
    b = mol.NewAtom(8);
    c = mol.NewAtom(9);
    for (ZQAtomBase* n : {h, a, b, c}) mol.NewBond(centre, n, 1);
  }
};

TEST(AtomStereo, StoredRelativeToTheReferenceOrder) {
  StereoCentre s;
  // Reference order: a, b, c, h.
  EXPECT_TRUE(s.centre->SetStereo({s.b, s.a, s.c, s.h}, ZQTagAtomStereo, 2));
  EXPECT_EQ(*s.centre->GetData<unsigned>(ZQTagAtomStereo), 3u);
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b, s.c, s.h}, ZQTagAtomStereo), 3u);
  EXPECT_EQ(s.centre->GetStereo({s.b, s.a, s.c}, ZQTagAtomStereo), 2u);
  // Three given: the missing one is the fourth; a fourth given is ignored.
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b, s.h}, ZQTagAtomStereo), 2u);
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b, s.c, s.a}, ZQTagAtomStereo), 3u);
  EXPECT_EQ(s.centre->GetStereo({s.b, s.c, s.a}, ZQTagAtomStereo), 3u);  // cyclic: even
  // Asking with the bond stereo tag, or with only two atoms, gives 0.
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b, s.c, s.h}, ZQTagBondStereo), 0u);
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b}, ZQTagAtomStereo), 0u);
  EXPECT_TRUE(s.centre->HasStereoSpecified(ZQTagAtomStereo));
  EXPECT_TRUE(s.centre->HasStereoSpecified(ZQTagAnyStereo));

  // a, b, h with c appended is odd, so 3 is stored as 2.
  EXPECT_TRUE(s.centre->SetStereo({s.a, s.b, s.h}, ZQTagAtomStereo, 3));
  EXPECT_EQ(*s.centre->GetData<unsigned>(ZQTagAtomStereo), 2u);
}

TEST(AtomStereo, Refusals) {
  StereoCentre s;
  ZQAtomBase* stranger = s.mol.NewAtom(17);
  const unsigned k = ZQTagAtomStereo;
  // Refused in turn: an atom that is not a neighbour, a repeated neighbour, fewer than three
  // atoms, a value other than 2 or 3, and the bond stereo tag.
  EXPECT_FALSE(s.centre->SetStereo({s.a, stranger, s.b}, k, 2));
  EXPECT_FALSE(s.centre->SetStereo({s.a, s.a, s.b}, k, 2));
  EXPECT_FALSE(s.centre->SetStereo({s.a, s.b}, k, 2));
  EXPECT_FALSE(s.centre->SetStereo({s.a, s.b, s.c}, k, 4));
  EXPECT_FALSE(s.centre->SetStereo({s.a, s.b, s.c}, ZQTagBondStereo, 2));
  EXPECT_FALSE(s.centre->HasStereoSpecified(k));
  // With five neighbours the centre cannot carry this stereo, so setting it is refused.
  s.mol.NewBond(s.centre, stranger, 1);  // five neighbours
  EXPECT_FALSE(s.centre->SetStereo({s.a, s.b, s.c}, k, 2));
  EXPECT_FALSE(s.centre->HasData(k));
  // Even raw data stored directly reads as 0 while the centre has five neighbours.
  s.centre->SetData(k, 2u);
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b, s.c}, k), 0u);
}

TEST(AtomStereo, ValueZeroClearsAnyKind) {
  StereoCentre s;
  s.centre->SetStereo({s.a, s.b, s.c}, ZQTagAtomStereo, 2);
  // Value 0 needs no atoms and is accepted for any tag. It stores 0 instead of removing the data,
  // as tag 99 shows.
  EXPECT_TRUE(s.centre->SetStereo({}, ZQTagAtomStereo, 0));
  EXPECT_FALSE(s.centre->HasStereoSpecified(ZQTagAtomStereo));
  EXPECT_EQ(s.centre->GetStereo({s.a, s.b, s.c}, ZQTagAtomStereo), 0u);
  EXPECT_TRUE(s.centre->SetStereo({}, 99, 0));
  EXPECT_TRUE(s.centre->HasData(99));
  EXPECT_EQ(*s.centre->GetData<unsigned>(99), 0u);
}

TEST(AtomConjugation, SingleBondNextToAMultipleBond) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 16, 6, 6});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 2);  // C=S
  // atoms[0] has only a single bond, next to the C=S. With the argument true it counts as
  // conjugated, with false it does not.
  EXPECT_FALSE(atoms[0]->IsConjugated(false));
  EXPECT_TRUE(atoms[0]->IsConjugated(true));
  EXPECT_FALSE(atoms[2]->IsConjugated(false));  // only bond is double
  mol.NewBond(atoms[3], atoms[0], 1);
  EXPECT_FALSE(atoms[3]->IsConjugated(false));
  mol.NewBond(atoms[3], atoms[4], 1);
  // An aromatic atom counts as conjugated. Its non-aromatic single-bonded neighbour does not.
  atoms[4]->SetAromatic(true);
  EXPECT_TRUE(atoms[4]->IsConjugated(false));
  EXPECT_FALSE(atoms[3]->IsConjugated(false));
}

}  // namespace
}  // namespace ROVeza
