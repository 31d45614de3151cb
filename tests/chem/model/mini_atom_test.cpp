// Compact atoms and bonds: packed properties, bond lists threaded through
// 16-bit links, their iterators, and ends that must belong to one molecule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/mini_mol.h"
#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "system/interface/message_capture.h"

namespace ROVeza {
namespace {

using test::Collect;
using test::Indices;

TEST(MiniAtom, NewAtomIsEmpty) {
  // The atom has no owning molecule here: it reads as deleted, reports an empty type and name, and
  // its bond iterator is invalid from the start.
  ZQMiniAtom atom;
  EXPECT_EQ(atom.GetDegree(), 0u);
  ZQSystem::ZQIterHolder<ZQBondBase> bonds(atom.IterBonds());
  EXPECT_FALSE(bonds.IsValid());
  EXPECT_EQ(atom.GetFormalCharge(), 0);
  EXPECT_EQ(atom.GetMass(), 0u);
  EXPECT_STREQ(atom.GetStringType(), "");
  EXPECT_STREQ(atom.GetName(), "");
  EXPECT_TRUE(atom.IsDeleted());
}

TEST(MiniAtom, ChargeIsSixBitsAndRefusedOutsideMinus31To31) {
  ZQMiniAtom atom;
  struct Case {
    int charge;
    bool accepted;
    int reads;
  };
  // Six signed bits would hold -32..31, but the setter refuses -32 as well as everything above 31.
  // A refused value leaves the previous 0 in place, so every rejected case reads back 0.
  for (const Case c : {Case{-31, true, -31}, Case{31, true, 31}, Case{-5, true, -5}, Case{0, true, 0},
                       Case{-32, false, 0}, Case{32, false, 0}, Case{1000, false, 0}}) {
    // Resetting to 0 first lets each case show that a refused value leaves the stored charge
    // unchanged.
    ASSERT_TRUE(atom.SetFormalCharge(0));
    EXPECT_EQ(atom.SetFormalCharge(c.charge), c.accepted) << c.charge;
    EXPECT_EQ(atom.GetFormalCharge(), c.reads) << c.charge;
  }
  // The marks share the charge's byte and survive charge changes.
  atom.SetAromatic(true);
  atom.SetInRing(true);
  atom.SetFormalCharge(-3);
  EXPECT_TRUE(atom.IsAromatic());
  EXPECT_TRUE(atom.IsInRing());
  EXPECT_EQ(atom.GetFormalCharge(), -3);
  // Clearing one mark touches only its own bit: the ring mark and the -3 charge both stay.
  atom.SetAromatic(false);
  EXPECT_FALSE(atom.IsAromatic());
  EXPECT_TRUE(atom.IsInRing());
  EXPECT_EQ(atom.GetFormalCharge(), -3);
}

TEST(MiniAtom, PackedAndTaggedProperties) {
  ZQMiniAtom atom;
  // 300 is 256 + 44, so the stored element reads back as 44.
  atom.SetAtomicNumber(300);  // low 8 bits
  atom.SetImplicitHCount(2);
  // 70000 is 65536 + 4464, so the index reads back as 4464.
  atom.SetIdx(70000);  // low 16 bits
  atom.SetMass(13);
  atom.SetMapNumber(4);
  atom.SetSymmetryClass(5);
  atom.SetHybridization(3);
  atom.SetPartialCharge(-0.25);
  atom.SetIntType(-7);
  atom.SetStringType("C.ar");
  // A null name is stored as no name and reads back as an empty string.
  atom.SetName(static_cast<const char*>(nullptr));
  EXPECT_EQ(atom.GetAtomicNumber(), 300u & 0xFF);
  EXPECT_EQ(atom.GetImplicitHCount(), 2u);
  EXPECT_EQ(atom.GetIdx(), 70000u & 0xFFFF);
  EXPECT_EQ(atom.GetMass(), 13u);
  // Mass is kept as tagged data under ZQTagMass, so the generic lookup returns the same 13 as the
  // getter.
  EXPECT_EQ(*atom.GetData<unsigned>(ZQTagMass), 13u);
  EXPECT_EQ(atom.GetMapNumber(), 4u);
  EXPECT_EQ(atom.GetSymmetryClass(), 5u);
  EXPECT_EQ(atom.GetHybridization(), 3u);
  EXPECT_DOUBLE_EQ(atom.GetPartialCharge(), -0.25);
  EXPECT_EQ(atom.GetIntType(), -7);
  EXPECT_STREQ(atom.GetStringType(), "C.ar");
  EXPECT_STREQ(atom.GetName(), "");

  // Clear keeps the index.
  atom.Clear();
  // Clear zeroes packed and tagged properties alike, mass included, while the index still reads
  // 4464.
  EXPECT_EQ(atom.GetAtomicNumber(), 0u);
  EXPECT_EQ(atom.GetMass(), 0u);
  EXPECT_EQ(atom.GetIdx(), 70000u & 0xFFFF);
}

TEST(MiniBond, OrderTypeAndMarksSharePackedBytes) {
  ZQMiniBond bond;
  bond.SetOrder(2);
  // The order and the ring mark share packed bits, so changing the order from 2 to 1 must not drop
  // the mark.
  bond.SetInRing(true);
  EXPECT_EQ(bond.GetOrder(), 2u);
  EXPECT_TRUE(bond.IsInRing());
  bond.SetOrder(1);
  EXPECT_TRUE(bond.IsInRing());
  // 200 is 128 + 72, so seven bits keep 72; the aromatic mark set next lies outside those bits and
  // leaves 72 intact.
  bond.SetIntType(200);  // low 7 bits: 72
  EXPECT_EQ(bond.GetIntType(), 72);
  bond.SetAromatic(true);
  EXPECT_EQ(bond.GetIntType(), 72);
  EXPECT_TRUE(bond.IsAromatic());
  bond.SetStringType("ar");
  EXPECT_STREQ(bond.GetStringType(), "ar");
  // A bond made on its own has no ends and no owner, so it counts as deleted.
  EXPECT_TRUE(bond.IsDeleted());
  EXPECT_EQ(bond.OwnerMol(), nullptr);
}

// Atom 0 with bonds 0, 1 and 2 to atoms 1, 2 and 3.
struct Star {
  // The atoms have atomic numbers 6, 7, 8 and 9 and indices 0 to 3. Bond 2 runs from atom 3 to
  // atom 0 with order 2, so atom 0 is the begin end of bonds 0 and 1 and the end of bond 2.
  ZQMiniMol mol;
  std::vector<ZQAtomBase*> atoms = test::AddAtoms(mol, {6, 7, 8, 9});
  std::vector<ZQBondBase*> bonds{mol.NewBond(atoms[0], atoms[1], 1), mol.NewBond(atoms[0], atoms[2], 1),
                                 mol.NewBond(atoms[3], atoms[0], 2)};
};

TEST(MiniAtomBondList, LastAttachedFirstAndBackwardSteps) {
  Star s;
  // Both passes share one Star; the second pass compresses it first and must see exactly the same
  // lists.
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "pointer mode");
    if (compressed) {
      ASSERT_TRUE(s.mol.Compress());
    }
    // Atom 0 is the first atom in the molecule's walk, and this works the same way in both storage
    // modes.
    ZQAtomBase* centre = Collect(s.mol.IterAtoms()).front();
    EXPECT_EQ(centre->GetDegree(), 3u);
    // Bonds come back newest first (2, 1, 0), and neighbours follow in the same order: bond 2
    // leads to atom 3, bond 1 to atom 2 and bond 0 to atom 1.
    EXPECT_EQ(Indices(Collect(centre->IterBonds())), (std::vector<unsigned>{2, 1, 0}));
    EXPECT_EQ(Indices(Collect(centre->IterNbrs())), (std::vector<unsigned>{3, 2, 1}));
    // The valence of 4 equals the bond orders 1 + 1 + 2.
    EXPECT_EQ(centre->GetExplicitValence(), 4u);

    // The walk order is [2, 1, 0], so ToLast lands on bond 0 and ToFirst on bond 2.
    ZQSystem::ZQIterHolder<ZQBondBase> it(centre->IterBonds());
    it.Get()->ToLast();
    EXPECT_EQ(it->GetIdx(), 0u);
    it.Get()->ToFirst();
    EXPECT_EQ(it->GetIdx(), 2u);
    // Stepping back from the first entry leaves the iterator invalid; stepping back again from
    // there wraps round to the last entry, bond 0.
    --*it.Get();  // back from the first bond
    EXPECT_FALSE(it.IsValid());
    --*it.Get();  // back from the finished iterator
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it->GetIdx(), 0u);
    // A backward step from bond 0 reaches bond 1. Then += 1 moves forward to 0 again, and += -2
    // moves two steps back, from 0 to 1 to 2.
    --*it.Get();
    EXPECT_EQ(it->GetIdx(), 1u);
    *it.Get() += 1;
    EXPECT_EQ(it->GetIdx(), 0u);
    *it.Get() += -2;
    EXPECT_EQ(it->GetIdx(), 2u);
    // Moving forward past the end of three entries leaves the iterator invalid rather than
    // wrapping.
    it.Get()->Forward(10);
    EXPECT_FALSE(it.IsValid());
  }
}

TEST(MiniBondEnds, SecondEndRefusedAndDeletedLinkWarns) {
  ZQMiniMol mol;
  auto atoms = test::AddAtoms(mol, {6, 6, 6});
  ZQBondBase* first = mol.NewBond(atoms[0], atoms[1], 1);
  ZQBondBase* second = mol.NewBond(atoms[0], atoms[2], 1);
  MessageCapture capture;
  // Both ends of first are already set, so each setter refuses atom 2 and gives no message.
  EXPECT_FALSE(first->SetBeginAtom(atoms[2]));
  EXPECT_FALSE(first->SetEndAtom(atoms[2]));
  EXPECT_EQ(capture.Take(), "");

  // The older bond's begin link points at nothing (it was the last of the
  // list) while the newer one's still names the older bond.
  ASSERT_TRUE(mol.DeleteBond(second));
  ASSERT_TRUE(mol.DeleteBond(first));
  // First's begin link is empty, so it takes atom 0 back. Second's begin link still names first,
  // so second is refused with the begin warning.
  EXPECT_TRUE(first->SetBeginAtom(atoms[0]));
  EXPECT_FALSE(second->SetBeginAtom(atoms[0]));
  EXPECT_EQ(capture.Take(), "Warning: Bond already has valid begin atom\n");
  // Second was atom 2's only bond, so its end link is empty and atom 2 can be set again.
  EXPECT_TRUE(second->SetEndAtom(atoms[2]));
  // Third joins atoms 1 and 2, and atom 2's list already holds second again.
  ZQBondBase* third = mol.NewBond(atoms[1], atoms[2], 1);
  ASSERT_TRUE(mol.DeleteBond(third));
  // third's end link names bond 1 (second), still in atom 2's list.
  EXPECT_FALSE(third->SetEndAtom(atoms[2]));
  EXPECT_EQ(capture.Take(), "Warning: Bond already has valid end atom\n");
}

TEST(MiniBondEnds, ForeignAtomsAreRefusedSilently) {
  ZQMiniMol mol, other;
  ZQAtomBase* mine = mol.NewAtom(6);
  ZQAtomBase* theirs = other.NewAtom(6);
  ZQDefaultMol plain;
  ZQAtomBase* plainAtom = plain.NewAtom(6);
  MessageCapture capture;

  // A bond with no molecule refuses every begin atom tried here: one from a default molecule,
  // null, and a compact atom with no molecule. None of these refusals gives a message.
  ZQMiniBond loose;
  EXPECT_FALSE(loose.SetBeginAtom(plainAtom));  // not a compact atom
  EXPECT_FALSE(loose.SetBeginAtom(nullptr));
  ZQMiniAtom orphan;
  EXPECT_FALSE(loose.SetBeginAtom(&orphan));  // no molecule
  // The refused default atom gains no bond from the attempt.
  EXPECT_EQ(plainAtom->GetDegree(), 0u);

  // A bond may be created with a null end and get that end later, but only from an atom of its own
  // molecule.
  ZQBondBase* bond = mol.NewBond(mine, nullptr, 1);
  ASSERT_NE(bond, nullptr);
  EXPECT_FALSE(bond->SetEndAtom(theirs));  // the other end lives elsewhere
  EXPECT_EQ(theirs->GetDegree(), 0u);
  EXPECT_EQ(capture.Take(), "");
  ZQAtomBase* second = mol.NewAtom(7);
  // An atom added afterwards to the same molecule is accepted and lists the bond as its only one.
  EXPECT_TRUE(bond->SetEndAtom(second));
  EXPECT_EQ(Collect(second->IterBonds()), std::vector<ZQBondBase*>{bond});
}

TEST(MiniBond, SwapEndsKeepsBothListsInCompressedMode) {
  Star s;
  ASSERT_TRUE(s.mol.Compress());
  ZQBondBase* middle = nullptr;
  // Bond 1 is found by index in the compressed walk; it joins atom 0 as begin to atom 2 as end.
  for (ZQBondBase* b : Collect(s.mol.IterBonds()))
    if (b->GetIdx() == 1) middle = b;
  ASSERT_NE(middle, nullptr);
  ZQAtomBase* begin = middle->GetBeginAtom();
  ZQAtomBase* end = middle->GetEndAtom();
  // After the swap both atoms still list the bond. Atom 0, now the end, keeps 2, 1, 0 in the same
  // order, and atom 2, now the begin, keeps only bond 1.
  ASSERT_TRUE(middle->SwapEnds());
  EXPECT_EQ(middle->GetBeginAtom(), end);
  EXPECT_EQ(middle->GetEndAtom(), begin);
  EXPECT_EQ(Indices(Collect(begin->IterBonds())), (std::vector<unsigned>{2, 1, 0}));
  EXPECT_EQ(Indices(Collect(end->IterBonds())), (std::vector<unsigned>{1}));
  // Every bond listed under an atom must give a non-null other end from that atom, which checks
  // the links across all four lists.
  for (ZQAtomBase* a : Collect(s.mol.IterAtoms()))
    for (ZQBondBase* b : Collect(a->IterBonds())) EXPECT_NE(b->OtherEnd(a), nullptr);
}

TEST(MiniAtom, CopyFromDefaultAtomTakesTaggedProperties) {
  ZQDefaultMol plain;
  ZQAtomBase* source = plain.NewAtom(8);
  source->SetMapNumber(3);
  // The compact copy keeps six bits: -40 + 64 = 24, and since 24 lies within 0..31 it reads back
  // as +24.
  source->SetFormalCharge(-40);  // wraps into 6 bits: 24
  source->SetMass(18);
  source->SetStringType("O.3");
  source->SetAromatic(true);
  source->SetChiral(true);
  ZQMiniAtom atom;
  // The index set before CopyFrom is still 9 afterwards, so CopyFrom takes the properties but not
  // the index.
  atom.SetIdx(9);
  ASSERT_TRUE(atom.CopyFrom(*source));
  // The map number arrives as tagged data and can be read through both the generic lookup and the
  // getter.
  EXPECT_EQ(*atom.GetData<unsigned>(ZQTagMapNumber), 3u);
  EXPECT_EQ(atom.GetMapNumber(), 3u);
  EXPECT_EQ(atom.GetFormalCharge(), 24);
  EXPECT_EQ(atom.GetMass(), 18u);
  EXPECT_STREQ(atom.GetStringType(), "O.3");
  EXPECT_TRUE(atom.IsAromatic());
  EXPECT_TRUE(atom.IsChiral());
  EXPECT_EQ(atom.GetIdx(), 9u);
  EXPECT_FALSE(atom.HasData(ZQTagSymmetryClass));  // zero values are not stored

  // From another compact atom only the generic data and packed fields.
  ZQMiniAtom copy;
  ASSERT_TRUE(copy.CopyFrom(atom));
  EXPECT_EQ(copy.GetMapNumber(), 3u);
  EXPECT_EQ(copy.GetFormalCharge(), 24);
  EXPECT_EQ(copy.GetAtomicNumber(), 8u);
}

TEST(MiniBond, CreateCopyHasNoEndsAndTheSameFields) {
  Star s;
  ZQBondBase* bond = s.bonds[2];
  bond->SetIntType(5);
  bond->SetInRing(true);
  // CreateCopy returns a base pointer, which is cast here and owned by the unique_ptr. The copy
  // has no ends, so it reads as deleted, yet it keeps index 2, order 2, the int type and the ring
  // mark.
  std::unique_ptr<ZQBondBase> copy(static_cast<ZQBondBase*>(bond->CreateCopy()));
  EXPECT_TRUE(copy->IsDeleted());
  EXPECT_EQ(copy->GetIdx(), 2u);
  EXPECT_EQ(copy->GetOrder(), 2u);
  EXPECT_EQ(copy->GetIntType(), 5);
  EXPECT_TRUE(copy->IsInRing());
  // The copy is a ZQBondBase and has the same type as its source.
  EXPECT_TRUE(copy->IsA(ZQSystem::ZQTypeIdOf<ZQBondBase>()));
  EXPECT_TRUE(copy->IsA(bond->TypeId()));
}

TEST(MiniAtom, BondListCallsWarnAndChangeNothing) {
  Star s;
  MessageCapture capture;
  EXPECT_TRUE(s.atoms[1]->AddBond(s.bonds[1]));
  EXPECT_TRUE(s.atoms[1]->RemoveBond(s.bonds[0]));
  EXPECT_EQ(capture.Take(),
            "Warning: ZQMiniAtom::AddBond method is not implemented yet!\n"
            "Warning: ZQMiniAtom::RemoveBond method is not implemented yet!\n");
  // Atom 1 still has exactly one bond, bond 0 from the Star.
  EXPECT_EQ(s.atoms[1]->GetDegree(), 1u);
  EXPECT_FALSE(s.atoms[1]->OrderBonds({}));
  EXPECT_TRUE(s.atoms[1]->PurgeDeletedBonds());
}

TEST(MiniAtom, PropertySettersClearOnlyAromaticityOfTheOwner) {
  Star s;
  // kAll raises every flag except ZQMiniMolFlagCompressed.
  constexpr unsigned kAll = 0xFFFFFFFFu & ~ZQMiniMolFlagCompressed;
  struct Case {
    const char* what;
    void (*edit)(Star&);
    bool clears;
  };
  // The cases run in turn on the same Star, so later edits see earlier ones; for example, atom 0
  // is already element 7 when its charge changes.
  const Case cases[] = {
      {"element from non-zero", [](Star& x) { x.atoms[0]->SetAtomicNumber(7); }, true},
      {"charge", [](Star& x) { x.atoms[0]->SetFormalCharge(1); }, true},
      {"refused charge", [](Star& x) { x.atoms[0]->SetFormalCharge(40); }, false},
      {"implicit H", [](Star& x) { x.atoms[0]->SetImplicitHCount(1); }, true},
      {"bond order", [](Star& x) { x.bonds[0]->SetOrder(2); }, true},
      {"mass", [](Star& x) { x.atoms[0]->SetMass(13); }, false},
      {"aromatic mark", [](Star& x) { x.atoms[0]->SetAromatic(true); }, false},
      {"new atom", [](Star& x) { x.mol.NewAtom(6); }, false},
      {"new bond", [](Star& x) { x.mol.NewBond(x.atoms[1], x.atoms[2], 1); }, false},
      {"delete bond", [](Star& x) { x.mol.DeleteBond(x.bonds[0]); }, false},
  };
  for (const Case& c : cases) {
    // All flags are raised again before each case. Only aromaticity may drop, and the ring flag
    // must survive every edit, including creating and deleting bonds.
    s.mol.SetFlags(kAll, true);
    c.edit(s);
    EXPECT_EQ(s.mol.TestFlags(ZQMolFlagAromaticity), !c.clears) << c.what;
    EXPECT_TRUE(s.mol.TestFlags(ZQMolFlagRings)) << c.what;
  }
  // An atom whose element is still 0, and a bond whose order byte is 0, clear
  // nothing.
  ZQAtomBase* blank = s.mol.NewAtom(0);
  ZQBondBase* zero = s.mol.NewBond(blank, s.atoms[3], 0);
  s.mol.SetFlags(kAll, true);
  // Going from element 0 to 6 and from order 0 to 1 leaves the aromaticity flag set.
  blank->SetAtomicNumber(6);
  zero->SetOrder(1);
  EXPECT_TRUE(s.mol.TestFlags(ZQMolFlagAromaticity));
}

}  // namespace
}  // namespace ROVeza
