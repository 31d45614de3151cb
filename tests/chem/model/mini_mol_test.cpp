// The compact molecule: pointer and compressed storage, deletion and
// purging, copies, refusals with their exact warnings, and the 16-bit
// limits on atom and bond indices.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chem/model/bond_lists.h"
#include "chem/model/mini_mol.h"
#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "system/function.h"
#include "system/interface/message_capture.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using test::Indices;

// Every atom's bonds as "atom: bond bond ...", and every bond as
// "bond:begin-end", in walking order.
std::string Graph(const ZQMolBase& mol) {
  // Atoms and bonds are both written by index, so two molecules give the same string only with the
  // same numbering and the same list order; for example, two atoms with one bond give "0: 0; 1: 0;
  // 0:0-1 ".
  std::string out;
  for (ZQAtomBase* a : Collect(mol.IterAtoms())) {
    out += std::to_string(a->GetIdx()) + ":";
    // The atom's own bond walk is used here, so the order of each atom's list is part of the
    // result.
    for (ZQBondBase* b : Collect(a->IterBonds())) out += " " + std::to_string(b->GetIdx());
    out += "; ";
  }
  for (ZQBondBase* b : Collect(mol.IterBonds()))
    out += std::to_string(b->GetIdx()) + ":" + std::to_string(b->GetBeginIdx()) + "-" +
           std::to_string(b->GetEndIdx()) + " ";
  return out;
}

TEST(MiniMol, NewMoleculeIsEmpty) {
  // A new compact molecule holds nothing, has no title and no flags, and is typed as a ZQMolBase.
  ZQMiniMol mol;
  EXPECT_EQ(mol.AtomCount(), 0u);
  EXPECT_EQ(mol.AtomIdxLimit(), 0u);
  EXPECT_EQ(mol.BondCount(), 0u);
  EXPECT_FALSE(mol.HasAtoms());
  ZQSystem::ZQIterHolder<ZQAtomBase> atoms(mol.IterAtoms());
  EXPECT_FALSE(atoms.IsValid());
  EXPECT_STREQ(mol.GetTitle(), "");
  EXPECT_FALSE(mol.TestFlags(0xFFFFFFFFu));
  EXPECT_TRUE(mol.IsA(ZQSystem::ZQTypeIdOf<ZQMolBase>()));
  EXPECT_TRUE(mol.IsA(mol.TypeId()));
}

TEST(MiniMol, EmptyCompressRefusesNewAtomUntilUnCompress) {
  ZQMiniMol mol;
  // Compress on an empty molecule succeeds and raises only the compressed flag.
  ASSERT_TRUE(mol.Compress());
  EXPECT_TRUE(mol.TestFlags(ZQMiniMolFlagCompressed));
  EXPECT_FALSE(mol.TestFlags(~ZQMiniMolFlagCompressed));
  MessageCapture capture;
  // In compressed mode NewAtom returns null with a warning; after UnCompress the same call works.
  EXPECT_EQ(mol.NewAtom(6), nullptr);
  EXPECT_EQ(capture.Take(), "Warning: ZQMiniMol::NewAtom(unsigned int) method is not allowed in compressed mode!\n");
  ASSERT_TRUE(mol.UnCompress());
  EXPECT_FALSE(mol.TestFlags(ZQMiniMolFlagCompressed));
  ZQAtomBase* atom = mol.NewAtom(6);
  ASSERT_NE(atom, nullptr);
  EXPECT_EQ(atom->GetAtomicNumber(), 6u);
  EXPECT_EQ(mol.AtomCount(), 1u);
}

// Every operation that a compact molecule refuses, with its warning text.
TEST(MiniMol, RefusalsWarnWithTheirExactText) {
  ZQMiniMol mol;
  ZQAtomBase* a = mol.NewAtom(6);
  ZQAtomBase* b = mol.NewAtom(6);
  ZQBondBase* bond = mol.NewBond(a, b, 1);
  double xyz[3] = {0, 0, 0};
  float fxyz[3] = {0, 0, 0};
  // Each expected text is built from the signature plus one of these suffixes, so every entry
  // names its exact warning.
  const std::string na = " method is not available in ZQMiniMol!\n";
  const std::string ni = " method is not implemented yet!\n";
  // These calls are refused while the molecule is in pointer mode; a bond with two null ends is
  // one of them.
  const std::vector<std::pair<std::string, std::function<bool()>>> pointerMode = {
      {"ZQMiniMol::SetEnergy(double)" + na, [&] { return mol.SetEnergy(1.0); }},
      {"ZQMiniMol::SetEnergy(float)" + na, [&] { return mol.SetEnergy(1.0f); }},
      {"ZQMiniMol::SetCoords(const double*)" + na, [&] { return mol.SetCoords(xyz); }},
      {"ZQMiniMol::SetCoords(const float*)" + na, [&] { return mol.SetCoords(fxyz); }},
      {"ZQMiniMol::SetCoords(const ZQAtomBase*, const double*)" + na, [&] { return mol.SetCoords(a, xyz); }},
      {"ZQMiniMol::SetCoords(const ZQAtomBase*, const float*)" + na, [&] { return mol.SetCoords(a, fxyz); }},
      {"ZQMiniMol::GetEnergy()" + na, [&] { return mol.GetEnergy() != 0.0; }},
      {"ZQMiniMol::GetCoords(double*)" + na, [&] { return mol.GetCoords(xyz); }},
      {"ZQMiniMol::GetCoords(float*)" + na, [&] { return mol.GetCoords(fxyz); }},
      {"ZQMiniMol::GetCoords(const ZQAtomBase*,double*)" + na, [&] { return mol.GetCoords(a, xyz); }},
      {" ZQMiniMol::GetCoords(const ZQAtomBase*,float*" + na, [&] { return mol.GetCoords(a, fxyz); }},
      {"ZQMiniMol::SetDimension()" + na, [&] { return mol.SetDimension(3); }},
      {"ZQMiniMol::GetDimension()" + na, [&] { return mol.GetDimension() != 0; }},
      {"ZQMiniMol::OrderAtoms()" + ni, [&] { return mol.OrderAtoms({b, a}); }},
      {"ZQMiniMol::OrderBonds()" + ni, [&] { return mol.OrderBonds({bond}); }},
      {"ZQMiniMol::NewBond can not be created with NULL ZQAtomBase pointer\n",
       [&] { return mol.NewBond(nullptr, nullptr, 1) != nullptr; }},
  };
  const std::string na2 = " method is not allowed in compressed mode!\n";
  const std::vector<std::pair<std::string, std::function<bool()>>> compressed = {
      {"ZQMiniMol::NewAtom(unsigned int)" + na2, [&] { return mol.NewAtom(6) != nullptr; }},
      {"ZQMiniMol::NewAtom(const ZQAtomBase&)" + na2, [&] { return mol.NewAtom(*a) != nullptr; }},
      {"ZQMiniMol::NewBond()" + na2, [&] { return mol.NewBond(a, b, 1) != nullptr; }},
      {"ZQMiniMol::DeleteAtom()" + na2, [&] { return mol.DeleteAtom(a); }},
      {"ZQMiniMol::DeleteBond()" + na2, [&] { return mol.DeleteBond(bond); }},
  };
  MessageCapture capture;
  const std::string before = Graph(mol);
  // Each call must return false and leave exactly its own warning, and together the calls must
  // leave the graph as it was.
  for (const auto& [message, call] : pointerMode) {
    EXPECT_FALSE(call()) << message;
    EXPECT_EQ(capture.Take(), "Warning: " + message);
  }
  EXPECT_EQ(Graph(mol), before);
  ASSERT_TRUE(mol.Compress());
  // The atoms and bond are read again from the molecule after Compress, so the calls below receive
  // its compressed records.
  a = Collect(mol.IterAtoms())[0];
  b = Collect(mol.IterAtoms())[1];
  bond = Collect(mol.IterBonds())[0];
  // These editing calls are refused only in compressed mode, each with the "not allowed" suffix.
  for (const auto& [message, call] : compressed) {
    EXPECT_FALSE(call()) << message;
    EXPECT_EQ(capture.Take(), "Warning: " + message);
  }
  EXPECT_EQ(Graph(mol), before);
  // Property setters still work while compressed.
  EXPECT_TRUE(a->SetFormalCharge(1));
  EXPECT_TRUE(bond->SetOrder(2));
  EXPECT_EQ(capture.Take(), "");
}

TEST(MiniMol, CompressDropsDeletedAtomsAndRenumbers) {
  ZQMiniMol mol;
  auto atoms = AddAtoms(mol, {6, 7, 8});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 2);
  // Deleting atom 0 also removes bond 0, its only bond, so one bond is left. The index limits stay
  // at 3 and 2 until Compress.
  ASSERT_TRUE(mol.DeleteAtom(atoms[0]));
  EXPECT_EQ(mol.AtomCount(), 2u);
  EXPECT_EQ(mol.BondCount(), 1u);
  EXPECT_EQ(mol.AtomIdxLimit(), 3u);
  EXPECT_EQ(mol.BondIdxLimit(), 2u);
  // Compress drops the deleted records and renumbers: old atoms 1 and 2 become 0 and 1, and old
  // bond 1, of order 2, becomes bond 0.
  ASSERT_TRUE(mol.Compress());
  EXPECT_EQ(mol.AtomCount(), 2u);
  EXPECT_EQ(mol.BondCount(), 1u);
  EXPECT_EQ(mol.AtomIdxLimit(), 2u);
  EXPECT_EQ(Graph(mol), "0: 0; 1: 0; 0:0-1 ");
  const auto compressed = Collect(mol.IterAtoms());
  EXPECT_EQ(compressed[0]->GetAtomicNumber(), 7u);
  EXPECT_EQ(Collect(mol.IterBonds())[0]->GetOrder(), 2u);
  EXPECT_FALSE(mol.IsAtomDeleted(compressed[0]));
}

TEST(MiniMol, CompressListsRunFromHighestBondAndUnCompressKeepsEverything) {
  ZQMiniMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 6, 8});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[2], atoms[0], 1);
  mol.NewBond(atoms[0], atoms[3], 2);
  mol.NewBond(atoms[1], atoms[2], 1);
  atoms[3]->SetMass(18);
  atoms[2]->SetName("C3");
  mol.SetTitle("title");
  mol.SetData(ZQTagReaction, true);
  mol.SetFlags(ZQMolFlagRings | ZQMolFlagChirality, true);
  // Each atom lists its bonds highest index first; atom 0 has bonds 0, 1 and 2, listed as 2 1 0,
  // and bond 1 keeps atom 2 as its begin. Compress and UnCompress must both give back this exact
  // string.
  const std::string graph = "0: 2 1 0; 1: 3 0; 2: 3 1; 3: 2; 0:0-1 1:2-0 2:0-3 3:1-2 ";
  EXPECT_EQ(Graph(mol), graph);
  ASSERT_TRUE(mol.Compress());
  EXPECT_EQ(Graph(mol), graph);
  ASSERT_TRUE(mol.Compress());  // again: nothing to do
  ASSERT_TRUE(mol.UnCompress());
  EXPECT_FALSE(mol.TestFlags(ZQMiniMolFlagCompressed));
  EXPECT_EQ(Graph(mol), graph);
  // UnCompress on an already uncompressed molecule also returns true.
  ASSERT_TRUE(mol.UnCompress());
  // Tagged atom data, the atom name, the title, the molecule data and the flags all come through
  // the round trip.
  const auto back = Collect(mol.IterAtoms());
  EXPECT_EQ(back[3]->GetMass(), 18u);
  EXPECT_STREQ(back[2]->GetName(), "C3");
  EXPECT_STREQ(mol.GetTitle(), "title");
  EXPECT_TRUE(*mol.GetData<bool>(ZQTagReaction));
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagRings));
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagChirality));
  EXPECT_EQ(test::BondListFaults(mol), "");
  // Editing works again after UnCompress.
  ASSERT_NE(mol.NewBond(back[1], back[3], 1), nullptr);
  EXPECT_EQ(test::BondListFaults(mol), "");
}

TEST(MiniMol, DeleteAtomAndPurge) {
  ZQMiniMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 6, 6, 6});
  mol.NewBond(atoms[0], atoms[1], 1);  // 0
  mol.NewBond(atoms[1], atoms[2], 1);  // 1
  mol.NewBond(atoms[2], atoms[3], 1);  // 2
  mol.NewBond(atoms[3], atoms[1], 1);  // 3
  mol.NewBond(atoms[4], atoms[1], 1);  // 4
  mol.NewBond(atoms[2], atoms[4], 2);  // 5
  // Atom 1 is in the middle of the lists of 0, 2, 3 and 4.
  ASSERT_TRUE(mol.DeleteAtom(atoms[1]));
  EXPECT_TRUE(mol.IsAtomDeleted(atoms[1]));
  EXPECT_FALSE(mol.IsAtomDeleted(atoms[2]));
  EXPECT_EQ(mol.AtomCount(), 4u);
  EXPECT_EQ(mol.BondCount(), 2u);
  // Deleted records keep their indices until a purge, so the limits stay at 5 and 6.
  EXPECT_EQ(mol.AtomIdxLimit(), 5u);
  EXPECT_EQ(mol.BondIdxLimit(), 6u);
  EXPECT_EQ(test::BondListFaults(mol), "");
  EXPECT_FALSE(mol.DeleteAtom(atoms[1]));  // no longer owned

  // PurgeDeleted renumbers atoms 0, 2, 3, 4 as 0, 1, 2, 3 and bonds 2, 5 as 0, 1. New bond 0 is
  // 1-2 and bond 1 is 1-3; atom 0 is left with no bonds, and new atom 1 lists 1 then 0.
  ASSERT_TRUE(mol.PurgeDeleted());
  EXPECT_EQ(mol.AtomIdxLimit(), 4u);
  EXPECT_EQ(mol.BondIdxLimit(), 2u);
  EXPECT_EQ(Graph(mol), "0:; 1: 1 0; 2: 0; 3: 1; 0:1-2 1:1-3 ");
  EXPECT_EQ(test::BondListFaults(mol), "");
}

TEST(MiniMol, ForeignAndMissingObjects) {
  ZQMiniMol mol, other;
  ZQAtomBase* a = mol.NewAtom(6);
  ZQAtomBase* foreign = other.NewAtom(6);
  MessageCapture capture;
  // An atom of another molecule is refused as either end, as a deletion target and by the deleted
  // check, all without a message, and the other molecule is left untouched.
  EXPECT_EQ(mol.NewBond(a, foreign, 1), nullptr);
  EXPECT_EQ(mol.NewBond(foreign, a, 1), nullptr);
  EXPECT_FALSE(mol.DeleteAtom(foreign));
  EXPECT_FALSE(mol.IsAtomDeleted(foreign));
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(foreign->GetDegree(), 0u);
  EXPECT_EQ(other.AtomCount(), 1u);
}

TEST(MiniMol, OneEndedBondIsCountedThenDropped) {
  ZQMiniMol mol;
  auto atoms = AddAtoms(mol, {6, 6});
  mol.NewBond(atoms[0], atoms[1], 1);
  // A null end is allowed at creation, and the bond is counted and walked like any other.
  ZQBondBase* dangling = mol.NewBond(atoms[0], nullptr, 1);
  ASSERT_NE(dangling, nullptr);
  EXPECT_EQ(mol.BondCount(), 2u);
  EXPECT_EQ(Collect(mol.IterBonds()).size(), 2u);
  EXPECT_FALSE(mol.DeleteBond(dangling));  // a bond needs both ends to be deleted

  // Copying and then compressing drops the one-ended bond and leaves the single full bond as bond
  // 0; PurgeDeleted does the same on the original.
  ZQMiniMol copy(mol);
  ASSERT_TRUE(copy.Compress());
  EXPECT_EQ(copy.BondCount(), 1u);
  EXPECT_EQ(Graph(copy), "0: 0; 1: 0; 0:0-1 ");

  ASSERT_TRUE(mol.PurgeDeleted());
  EXPECT_EQ(mol.BondCount(), 1u);
  EXPECT_EQ(Graph(mol), "0: 0; 1: 0; 0:0-1 ");
}

TEST(MiniMol, TitleFlagsAndCounts) {
  ZQMiniMol mol;
  // A 5000-character title is kept whole, and a null title reads back as an empty string.
  const std::string title(5000, 't');
  mol.SetTitle(title);
  EXPECT_EQ(std::string(mol.GetTitle()), title);
  mol.SetTitle(static_cast<const char*>(nullptr));
  EXPECT_STREQ(mol.GetTitle(), "");

  // C-C(-C)-C-C: bonds 1-3 ends carry two heavy substituents each.
  auto atoms = AddAtoms(mol, {6, 6, 6, 6, 6, 1});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 1);
  mol.NewBond(atoms[1], atoms[3], 1);
  mol.NewBond(atoms[3], atoms[4], 1);
  mol.NewBond(atoms[4], atoms[5], 1);
  EXPECT_EQ(mol.CountOf(ZQCountKindAtoms), 6u);
  EXPECT_EQ(mol.CountOf(ZQCountKindBonds), 5u);
  EXPECT_EQ(mol.CountOf(ZQCountKindConformers), 0u);
  // Of the five bonds, only the one joining atoms 1 and 3 has a further non-hydrogen neighbour at
  // both ends. Beyond atom 4, the 3-4 bond has only atom 5, which is element 1. The expected count
  // is 1.
  EXPECT_EQ(mol.CountOf(ZQCountKindRotors), 1u);
  // FindBond matches the two atoms in either order; atoms 0 and 4 share no bond, so the call gives
  // null.
  EXPECT_EQ(mol.FindBond(atoms[3], atoms[1])->GetIdx(), 2u);
  EXPECT_EQ(mol.FindBond(atoms[0], atoms[4]), nullptr);
  // The ZQHasIdx predicates find bond 3 and atom 5 by their indices.
  EXPECT_EQ(mol.FindBond(ZQSystem::ZQHasIdx<ZQBondBase>(3))->GetIdx(), 3u);
  EXPECT_EQ(mol.FindAtom(ZQSystem::ZQHasIdx<ZQAtomBase>(5)), atoms[5]);

  mol.SetFlags(ZQMolFlagAromaticity, true);
  // Adding an atom leaves the aromaticity flag set.
  mol.NewAtom(6);
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagAromaticity));
  ASSERT_TRUE(mol.Compress());
  // ClearFlags drops every flag except the compressed bit, and setting that bit to false by hand
  // has no effect.
  mol.ClearFlags();
  EXPECT_TRUE(mol.TestFlags(ZQMiniMolFlagCompressed));
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagAromaticity));
  // The compressed bit follows the storage only.
  mol.SetFlags(ZQMiniMolFlagCompressed, false);
  EXPECT_TRUE(mol.TestFlags(ZQMiniMolFlagCompressed));
  // The extra isolated atom leaves the rotor count at 1 after Compress.
  EXPECT_EQ(mol.CountOf(ZQCountKindRotors), 1u);
}

TEST(MiniMol, CopiesAndAssignments) {
  ZQMiniMol mol;
  auto atoms = AddAtoms(mol, {6, 7, 8});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 2);
  mol.SetTitle("t");
  ASSERT_TRUE(mol.DeleteAtom(atoms[0]));

  // DuplicateMol of a molecule with a deleted atom gives an uncompressed copy without that atom:
  // two atoms and one bond, numbered from 0, with the title kept.
  std::unique_ptr<ZQMolBase> copy(mol.DuplicateMol());
  EXPECT_FALSE(copy->TestFlags(ZQMiniMolFlagCompressed));
  EXPECT_EQ(copy->AtomIdxLimit(), 2u);
  EXPECT_EQ(Graph(*copy), "0: 0; 1: 0; 0:0-1 ");
  EXPECT_STREQ(copy->GetTitle(), "t");

  ASSERT_TRUE(mol.Compress());
  // CreateCopy of a compressed molecule stays compressed, and its graph and bond lists match the
  // source.
  std::unique_ptr<ZQSystem::ZQBase> compressed(mol.CreateCopy());
  auto& c = static_cast<ZQMiniMol&>(*compressed);
  EXPECT_TRUE(c.IsCompressed());
  EXPECT_EQ(Graph(c), Graph(mol));
  EXPECT_EQ(test::BondListFaults(c), "");
  // The copy's atoms belong to the copy.
  for (ZQAtomBase* a : Collect(c.IterAtoms())) EXPECT_EQ(a->OwnerMol(), &c);

  // Assignment replaces the atom already in assigned with the compressed source's graph and keeps
  // compressed mode.
  ZQMiniMol assigned;
  assigned.NewAtom(9);
  assigned = c;
  EXPECT_TRUE(assigned.IsCompressed());
  EXPECT_EQ(Graph(assigned), Graph(mol));
  const std::string before = Graph(assigned);
  // Self-assignment through both operator= overloads, and CopyFrom from itself, must leave the
  // graph untouched.
  ZQMiniMol& self = assigned;
  assigned = self;
  assigned = static_cast<const ZQMolBase&>(self);
  EXPECT_EQ(Graph(assigned), before);
  EXPECT_TRUE(assigned.CopyFrom(assigned));
  EXPECT_EQ(Graph(assigned), before);

  ZQDefaultMol plain;
  auto p = AddAtoms(plain, {17, 6});
  plain.NewBond(p[0], p[1], 1);
  // Assigning a default molecule gives pointer mode, holding the source's two atoms and one bond.
  assigned = static_cast<const ZQMolBase&>(plain);
  EXPECT_FALSE(assigned.IsCompressed());
  EXPECT_EQ(Graph(assigned), "0: 0; 1: 0; 0:0-1 ");
}

// Clear on a bond record of a compressed molecule drops its ends; copies
// and UnCompress then leave that bond unlinked instead of following a
// missing end.
TEST(MiniMol, ClearedBondRecordIsLeftUnlinked) {
  ZQMiniMol mol;
  auto atoms = AddAtoms(mol, {6, 7, 8});
  mol.NewBond(atoms[0], atoms[1], 1);
  mol.NewBond(atoms[1], atoms[2], 1);
  ASSERT_TRUE(mol.Compress());
  Collect(mol.IterBonds())[0]->Clear();
  // In the copy, atom 2 lists only bond 1. After UnCompress only one bond is counted, and atom 0,
  // whose only bond was bond 0, has degree 0.
  ZQMiniMol copy(mol);
  EXPECT_EQ(Indices(Collect(Collect(copy.IterAtoms())[2]->IterBonds())), std::vector<unsigned>{1});
  ASSERT_TRUE(mol.UnCompress());
  EXPECT_EQ(mol.BondCount(), 1u);
  EXPECT_EQ(Indices(Collect(Collect(mol.IterAtoms())[2]->IterBonds())), std::vector<unsigned>{1});
  EXPECT_EQ(Collect(mol.IterAtoms())[0]->GetDegree(), 0u);
}

TEST(MiniMol, CopyFromCarriesStereoOrWarns) {
  // F/C=C\F written by hand: cis, each end has one other neighbour.
  ZQDefaultMol plain;
  auto a = AddAtoms(plain, {9, 6, 6, 9, 6});
  plain.NewBond(a[0], a[1], 1);
  ZQBondBase* dbl = plain.NewBond(a[1], a[2], 2);
  plain.NewBond(a[2], a[3], 1);
  // Bare is a double bond between atoms 3 and 4.
  ZQBondBase* bare = plain.NewBond(a[3], a[4], 2);  // end atom 4 has no other neighbour
  // The cis mark is set against atoms 0 and 3, while bare gets a trans value as plain data.
  ASSERT_TRUE(dbl->SetStereo({a[0], a[3]}, ZQTagBondStereo, ZQBondStereoCis));
  ASSERT_TRUE(bare->SetData(ZQTagBondStereo, ZQBondStereoTrans));
  ASSERT_TRUE(bare->HasStereoSpecified(ZQTagAnyStereo));

  MessageCapture capture;
  // Construction copies both bonds' stereo marks. The double bond's mark arrives, bare's gives the
  // single warning, and all five atoms still arrive.
  ZQMiniMol mol(plain);
  EXPECT_EQ(capture.Take(), "Warning: failed to set bond stereochem in ZQMiniMol\n");
  EXPECT_EQ(mol.AtomCount(), 5u);
  ZQBondBase* copy = mol.FindBond(ZQSystem::ZQHasIdx<ZQBondBase>(1));
  const auto m = Collect(mol.IterAtoms());
  // Cis reads the same whichever order the two reference atoms are given in.
  EXPECT_EQ(copy->GetStereo({m[0], m[3]}, ZQTagBondStereo), ZQBondStereoCis);
  EXPECT_EQ(copy->GetStereo({m[3], m[0]}, ZQTagBondStereo), ZQBondStereoCis);
}

TEST(MiniMol, CopyFromTakesFlagsAndLeavesThemForAnEmptySource) {
  ZQDefaultMol plain;
  plain.NewAtom(6);
  plain.SetFlags(ZQMolFlagRings | 0x40000000u, true);
  ZQMiniMol mol;
  mol.SetFlags(ZQMolFlagHybridization, true);
  // CopyFrom replaces the flags with the source's: both raised bits arrive, and the hybridization
  // flag set beforehand is gone.
  ASSERT_TRUE(mol.CopyFrom(plain));
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagRings));
  EXPECT_TRUE(mol.TestFlags(0x40000000u));
  EXPECT_FALSE(mol.TestFlags(ZQMolFlagHybridization));

  ZQDefaultMol empty;
  empty.SetTitle("nothing");
  // From a source with no atoms, CopyFrom empties the molecule and takes the title, but the flags
  // from the previous copy stay.
  ASSERT_TRUE(mol.CopyFrom(empty));
  EXPECT_EQ(mol.AtomCount(), 0u);
  EXPECT_STREQ(mol.GetTitle(), "nothing");
  EXPECT_TRUE(mol.TestFlags(ZQMolFlagRings));
}

// The graph as atomic numbers in walking order and bonds as (begin
// position, end position, order) in walking order.
std::vector<unsigned> ImageOf(const ZQMolBase& mol) {
  std::vector<unsigned> image;
  const auto atoms = Collect(mol.IterAtoms());
  for (const ZQAtomBase* a : atoms) image.push_back(a->GetAtomicNumber());
  const auto position = [&](const ZQAtomBase* a) {
    return static_cast<unsigned>(std::find(atoms.begin(), atoms.end(), a) - atoms.begin());
  };
  // Each bond adds three entries: begin position plus 1000, end position, and order. For example,
  // atoms 6 and 8 joined by a double bond from the first give {6, 8, 1000, 1, 2}. An atom not
  // found in the walk gets the atom count as its position.
  for (const ZQBondBase* b : Collect(mol.IterBonds()))
    image.insert(image.end(), {1000 + position(b->GetBeginAtom()), position(b->GetEndAtom()), b->GetOrder()});
  return image;
}

// Random edits applied alike to a default and a compact molecule: both must
// keep the same graph, and the compact one whole bond lists, through
// deletions, purges, end swaps and compress/uncompress cycles.
TEST(MiniMolEdits, RandomEditsMatchTheDefaultMolecule) {
  // The fixed seed makes every run perform the same 3000 edits.
  std::mt19937 random(45);
  ZQDefaultMol plain;
  ZQMiniMol mini;
  for (unsigned step = 0; step < 3000; ++step) {
    // Edits pick atoms and bonds by their position in each molecule's walk, so the two walks must
    // stay aligned; the checks at the end of each step keep that true.
    const auto pa = Collect(plain.IterAtoms());
    const auto ma = Collect(mini.IterAtoms());
    const auto pb = Collect(plain.IterBonds());
    const auto mb = Collect(mini.IterBonds());
    ASSERT_EQ(pa.size(), ma.size());
    ASSERT_EQ(pb.size(), mb.size());
    // The values of op map to edits: 0-24 adds an atom (up to 40), 25-59 adds a bond, 60-69
    // deletes an atom, 70-81 deletes a bond, 82-87 swaps ends, 88-93 purges, and 94-99 compresses,
    // compares and uncompresses. With fewer than two atoms, an atom is always added.
    const unsigned op = random() % 100;
    if (op < 25 || pa.size() < 2) {
      if (pa.size() < 40) {
        const unsigned element = 1 + random() % 20;
        plain.NewAtom(element);
        mini.NewAtom(element);
      }
    } else if (op < 60) {
      const unsigned i = random() % pa.size();
      const unsigned j = random() % pa.size();
      const unsigned order = 1 + random() % 3;
      // A bond from an atom to itself is skipped in both molecules.
      if (i != j) {
        plain.NewBond(pa[i], pa[j], order);
        ASSERT_NE(mini.NewBond(ma[i], ma[j], order), nullptr);
      }
    } else if (op < 70) {
      const unsigned i = random() % pa.size();
      ASSERT_TRUE(plain.DeleteAtom(pa[i]));
      ASSERT_TRUE(mini.DeleteAtom(ma[i]));
    } else if (op < 82) {
      if (!pb.empty()) {
        const unsigned k = random() % pb.size();
        ASSERT_TRUE(plain.DeleteBond(pb[k]));
        ASSERT_TRUE(mini.DeleteBond(mb[k]));
      }
    } else if (op < 88) {
      if (!pb.empty()) {
        const unsigned k = random() % pb.size();
        pb[k]->SwapEnds();
        mb[k]->SwapEnds();
      }
    } else if (op < 94) {
      plain.PurgeDeleted();
      mini.PurgeDeleted();
      // After a purge no deleted record is left, so each index limit equals its count.
      ASSERT_EQ(mini.AtomIdxLimit(), mini.AtomCount());
      ASSERT_EQ(mini.BondIdxLimit(), mini.BondCount());
    } else {
      // The default molecule is purged first, so both walks hold only live records when compared
      // with the compact one in compressed mode.
      plain.PurgeDeleted();
      ASSERT_TRUE(mini.Compress());
      ASSERT_EQ(ImageOf(mini), ImageOf(plain)) << "step " << step;
      ASSERT_EQ(test::BondListFaults(mini), "") << "step " << step;
      ASSERT_TRUE(mini.UnCompress());
    }
    ASSERT_EQ(ImageOf(mini), ImageOf(plain)) << "step " << step;
    ASSERT_EQ(test::BondListFaults(mini), "") << "step " << step;
  }
}

// The 16-bit indices and links address 65536 atoms and 65535 bonds.
TEST(MiniMolLimits, BeyondSixteenBitsIsRefused) {
  // A chain exactly at both limits.
  ZQDefaultMol chain;
  std::vector<ZQAtomBase*> links;
  // ZQMiniMolMaxAtoms atoms joined in a chain give one bond fewer, which sits exactly at the
  // 65536-atom and 65535-bond limits.
  for (unsigned i = 0; i < ZQMiniMolMaxAtoms; ++i) {
    links.push_back(chain.NewAtom(6));
    if (i > 0) chain.NewBond(links[i - 1], links[i], 1);
  }
  MessageCapture capture;
  // Building a molecule exactly at both limits gives no warning.
  ZQMiniMol full(chain);
  ASSERT_EQ(full.AtomCount(), ZQMiniMolMaxAtoms);
  ASSERT_EQ(full.BondCount(), ZQMiniMolMaxBonds);
  const auto atoms = Collect(full.IterAtoms());
  EXPECT_EQ(capture.Take(), "");
  // Both NewAtom overloads return null with the atom warning, and NewBond returns null with the
  // bond warning.
  EXPECT_EQ(full.NewAtom(6), nullptr);
  EXPECT_EQ(full.NewAtom(*atoms[0]), nullptr);
  EXPECT_EQ(full.NewBond(atoms[0], atoms[2], 1), nullptr);
  EXPECT_EQ(capture.Take(),
            "Warning: ZQMiniMol cannot hold more than 65536 atoms\n"
            "Warning: ZQMiniMol cannot hold more than 65536 atoms\n"
            "Warning: ZQMiniMol cannot hold more than 65535 bonds\n");
  // The ends of the chain list only their own bond.
  EXPECT_EQ(Indices(Collect(atoms.back()->IterBonds())), std::vector<unsigned>{65534});
  // The bonds run from 0 to 65534, so the last atom's only bond is 65534 and the first atom's is
  // 0.
  EXPECT_EQ(Indices(Collect(atoms.front()->IterBonds())), std::vector<unsigned>{0});
  ASSERT_TRUE(full.Compress());
  ZQAtomBase* last = Collect(full.IterAtoms()).back();
  // After Compress, the last atom's single neighbour is atom 65534, the one before it.
  EXPECT_EQ(Indices(Collect(last->IterNbrs())), std::vector<unsigned>{65534});
  EXPECT_EQ(full.BondCount(), ZQMiniMolMaxBonds);

  // One bond more: refused, and the molecule is left as it was.
  ZQMiniMol mol;
  mol.NewAtom(8);
  mol.SetTitle("kept");
  // Closing the chain into a ring makes 65536 bonds, one past the limit.
  chain.NewBond(links.front(), links.back(), 1);
  EXPECT_FALSE(mol.CopyFrom(chain));
  EXPECT_EQ(capture.Take(), "Warning: ZQMiniMol cannot hold more than 65535 bonds\n");
  EXPECT_EQ(mol.AtomCount(), 1u);
  EXPECT_STREQ(mol.GetTitle(), "kept");

  // 70,000 atoms: refused; the constructor leaves an empty molecule.
  for (unsigned i = ZQMiniMolMaxAtoms; i < 70000; ++i) chain.NewAtom(6);
  // Both limits are now exceeded, and the warning names the atom limit; the molecule keeps its
  // single atom.
  EXPECT_FALSE(mol.CopyFrom(chain));
  EXPECT_EQ(capture.Take(), "Warning: ZQMiniMol cannot hold more than 65536 atoms\n");
  EXPECT_EQ(mol.AtomCount(), 1u);
  ZQMiniMol constructed(chain);
  EXPECT_EQ(constructed.AtomCount(), 0u);
  EXPECT_EQ(capture.Take(), "Warning: ZQMiniMol cannot hold more than 65536 atoms\n");
}

}  // namespace
}  // namespace ROVeza
