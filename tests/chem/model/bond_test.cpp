// The default bond and the bond operations of the abstract bond: ends,
// properties, reset, and double-bond stereo with its orientation rules.

#include <gtest/gtest.h>

#include <vector>

#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;

TEST(DefaultBond, EndsAndRefusals) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 7, 8});
  // A bond made without ends takes the next bond index, 0.
  ZQBondBase* bond = mol.NewBond(nullptr, nullptr, 1);
  EXPECT_EQ(bond->GetIdx(), 0u);
  EXPECT_FALSE(bond->SetBeginAtom(nullptr));
  ZQDefaultMol other;
  ZQAtomBase* foreign = other.NewAtom(6);
  // An atom from another molecule is refused and gets no bond in its list.
  EXPECT_FALSE(bond->SetBeginAtom(foreign));
  EXPECT_EQ(foreign->GetDegree(), 0u);
  EXPECT_TRUE(bond->SetBeginAtom(atoms[0]));
  // Once an end is set, a second set on the same side is refused.
  EXPECT_FALSE(bond->SetBeginAtom(atoms[2]));
  EXPECT_TRUE(bond->SetEndAtom(atoms[1]));
  EXPECT_FALSE(bond->SetEndAtom(atoms[2]));
  EXPECT_EQ(Collect(atoms[0]->IterBonds()), (std::vector<ZQBondBase*>{bond}));
  EXPECT_EQ(atoms[2]->GetDegree(), 0u);
  EXPECT_EQ(bond->GetBeginIdx(), 0u);
  EXPECT_EQ(bond->GetEndIdx(), 1u);
  EXPECT_EQ(bond->OtherEnd(atoms[0]), atoms[1]);
  EXPECT_EQ(bond->OtherEnd(atoms[1]), atoms[0]);
  // OtherEnd gives nullptr for an atom that is not an end of the bond.
  EXPECT_EQ(bond->OtherEnd(atoms[2]), nullptr);
  EXPECT_EQ(mol.FindBond(atoms[1], atoms[0]), bond);

  // Swapping the ends changes neither atom's bond list, so the degrees stay as they were.
  EXPECT_TRUE(bond->SwapEnds());
  EXPECT_EQ(bond->GetBeginAtom(), atoms[1]);
  EXPECT_EQ(bond->GetEndAtom(), atoms[0]);
  EXPECT_EQ(atoms[0]->GetDegree(), 1u);
}

TEST(DefaultBond, ClearLeavesABondWithoutMolecule) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6});
  ZQBondBase* bond = mol.NewBond(nullptr, nullptr, 2);
  bond->SetStringType("ar");
  bond->SetAromatic(true);
  // Clear detaches the bond from the molecule and resets its properties. After that both ends are
  // refused, while the order can still be set.
  bond->Clear();
  EXPECT_EQ(bond->OwnerMol(), nullptr);
  EXPECT_EQ(bond->GetOrder(), 0u);
  EXPECT_FALSE(bond->IsAromatic());
  EXPECT_STREQ(bond->GetStringType(), "");
  EXPECT_FALSE(bond->SetBeginAtom(atoms[0]));
  EXPECT_FALSE(bond->SetEndAtom(atoms[1]));
  EXPECT_TRUE(bond->SetOrder(1));
  EXPECT_TRUE(bond->SetOrder(2));  // no molecule whose flags to clear
}

TEST(DefaultBond, PropertiesAndCopies) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6});
  ZQBondBase* bond = mol.NewBond(atoms[0], atoms[1], 2);
  bond->SetIntType(5);
  bond->SetStringType(std::string("2"));
  bond->SetChiral(true);
  bond->SetInRing(true);
  EXPECT_TRUE(bond->IsInRing());
  // As with atoms, the ring flag is reported set without any tag data being stored.
  EXPECT_FALSE(bond->HasData(ZQTagInRing));
  EXPECT_TRUE(bond->IsChiral());
  EXPECT_TRUE(bond->Compact());
  EXPECT_TRUE(bond->SetStringType(static_cast<const char*>(nullptr)));
  EXPECT_STREQ(bond->GetStringType(), "");
  bond->SetStringType("2");

  ZQBondBase* plain = mol.NewBond(nullptr, nullptr, 1);
  // CopyFrom takes order, types, ring and chiral flags, but not the ends or the index.
  EXPECT_TRUE(plain->CopyFrom(*bond));
  EXPECT_EQ(plain->GetOrder(), 2u);
  EXPECT_EQ(plain->GetIntType(), 5);
  EXPECT_TRUE(plain->IsInRing());
  EXPECT_STREQ(plain->GetStringType(), "2");
  EXPECT_TRUE(plain->IsChiral());
  EXPECT_EQ(plain->GetIdx(), 1u);
  EXPECT_EQ(plain->GetBeginAtom(), nullptr);

  // CreateCopy keeps the ends and the index. The caller owns the copy and deletes it.
  ZQSystem::ZQBase* copy = bond->CreateCopy();
  auto* bondCopy = static_cast<ZQBondBase*>(copy);
  EXPECT_EQ(bondCopy->GetBeginAtom(), atoms[0]);
  EXPECT_EQ(bondCopy->GetIdx(), 0u);
  EXPECT_STREQ(bondCopy->GetStringType(), "2");
  EXPECT_TRUE(bondCopy->IsA(ZQSystem::ZQTypeIdOf<ZQBondBase>()));
  EXPECT_FALSE(bondCopy->IsA(ZQSystem::ZQTypeIdOf<ZQAtomBase>()));
  delete copy;
}

// x-B(-h)=E(-d)-y: the begin atom lists h before x, so its reference
// neighbour is x (the first that is not hydrogen); the end atom's is d.
struct DoubleBond {
  ZQDefaultMol mol;
  ZQAtomBase *B, *E, *x, *h, *d, *y;
  ZQBondBase* bond;
  DoubleBond() {
    B = mol.NewAtom(6);
    E = mol.NewAtom(6);
    x = mol.NewAtom(17);
    h = mol.NewAtom(1);
    d = mol.NewAtom(35);
    y = mol.NewAtom(9);
    mol.NewBond(B, h, 1);
    mol.NewBond(x, B, 1);
    bond = mol.NewBond(B, E, 2);
    mol.NewBond(E, d, 1);
    mol.NewBond(y, E, 1);
  }
  // Reads the raw stored value, before any orientation is applied.
  unsigned Stored() const { return *bond->GetData<unsigned>(ZQTagBondStereo); }
};

TEST(BondStereo, OrientationAndSwap) {
  struct Case {
    const char* what;
    int first, second;  // 0 x, 1 h, 2 d, 3 y
    unsigned given, stored;
  };
  // Stored values are relative to x and d. When exactly one given atom is not its side's
  // reference, the value flips between 3 and 4. When both are, the two flips cancel. The order of
  // the pair does not matter.
  const Case cases[] = {
      {"both references", 0, 2, 3, 3},
      {"given end first", 2, 0, 3, 3},
      {"begin side not the reference", 1, 2, 3, 4},
      {"end side not the reference", 0, 3, 4, 3},
      {"neither is the reference", 1, 3, 4, 4},
      {"neither, reversed", 3, 1, 3, 3},
  };
  for (const Case& c : cases) {
    DoubleBond m;
    ZQAtomBase* pick[] = {m.x, m.h, m.d, m.y};
    const std::vector<ZQAtomBase*> refs = {pick[c.first], pick[c.second]};
    ASSERT_TRUE(m.bond->SetStereo(refs, ZQTagBondStereo, c.given)) << c.what;
    EXPECT_EQ(m.Stored(), c.stored) << c.what;
    EXPECT_EQ(m.bond->GetStereo(refs, ZQTagBondStereo), c.given) << c.what;
    // Asking with the reference pair returns the stored value.
    EXPECT_EQ(m.bond->GetStereo({m.x, m.d}, ZQTagBondStereo), c.stored) << c.what;
    EXPECT_TRUE(m.bond->HasStereoSpecified(ZQTagAnyStereo)) << c.what;
  }
}

TEST(BondStereo, HydrogenIsTheReferenceWhenThereIsNoOther) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 1, 1, 6});
  ZQBondBase* bond = mol.NewBond(atoms[0], atoms[1], 2);
  mol.NewBond(atoms[0], atoms[2], 1);
  mol.NewBond(atoms[0], atoms[3], 1);
  mol.NewBond(atoms[1], atoms[4], 1);
  // The begin atom has no heavy neighbour, so atoms[2], its first hydrogen, is the reference. The
  // value is stored as given.
  EXPECT_TRUE(bond->SetStereo({atoms[2], atoms[4]}, ZQTagBondStereo, 4));
  EXPECT_EQ(*bond->GetData<unsigned>(ZQTagBondStereo), 4u);
  // The other hydrogen is not the reference, so the stored 4 reads as 3.
  EXPECT_EQ(bond->GetStereo({atoms[3], atoms[4]}, ZQTagBondStereo), 3u);
}

TEST(BondStereo, Refusals) {
  DoubleBond m;
  ZQAtomBase* stray = m.mol.NewAtom(6);
  const unsigned k = ZQTagBondStereo;
  // Refused in turn: two atoms on one side, a non-neighbour, one atom, three atoms, value 2, and
  // the atom stereo tag. None of these stores anything.
  EXPECT_FALSE(m.bond->SetStereo({m.x, m.h}, k, 3));  // both on the begin side
  EXPECT_FALSE(m.bond->SetStereo({m.x, stray}, k, 3));
  EXPECT_FALSE(m.bond->SetStereo({m.x}, k, 3));
  EXPECT_FALSE(m.bond->SetStereo({m.x, m.d, m.y}, k, 3));
  EXPECT_FALSE(m.bond->SetStereo({m.x, m.d}, k, 2));
  EXPECT_FALSE(m.bond->SetStereo({m.x, m.d}, ZQTagAtomStereo, 3));
  EXPECT_FALSE(m.bond->HasData(k));
  EXPECT_TRUE(m.bond->SetStereo({m.x, m.d}, k, 3));
  // A pair that is not one atom from each side reads as 0.
  EXPECT_EQ(m.bond->GetStereo({m.x, m.h}, k), 0u);
  EXPECT_EQ(m.bond->GetStereo({m.x, m.d}, ZQTagAtomStereo), 0u);
  // An empty list with value 0 clears the stereo.
  EXPECT_TRUE(m.bond->SetStereo({}, k, 0));
  EXPECT_FALSE(m.bond->HasStereoSpecified(ZQTagAnyStereo));
  EXPECT_EQ(m.bond->GetStereo({m.x, m.d}, k), 0u);

  ZQBondBase* loose = m.mol.NewBond(m.x, nullptr, 2);
  // A bond with no end atom cannot take stereo.
  EXPECT_FALSE(loose->SetStereo({m.B, m.d}, k, 3));
}

}  // namespace
}  // namespace ROVeza
