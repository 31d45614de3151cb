// The fragment builders of the name parser: the join of two atoms, chains
// and carbocycles, element hydrides, and the named ring systems, each
// compared with its skeleton and, independently, with a SMILES written from
// the ring system's name.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/ring_perception.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/hydride_builders.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "system/iterator.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using fragment_test::WithoutZeroHydrogens;
using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

using name_test::NewMol;

unsigned BondCount(const ZQMolBase& mol) { return mol.BondCount(); }

TEST(FragmentPrimitives, StandardValenceElements) {
  auto mol = NewMol();
  // Only boron to fluorine, aluminium to chlorine, gallium to bromine, indium to iodine and
  // thallium to astatine count as having a standard valence. Every other element up to 111,
  // hydrogen and the noble gases included, must report none.
  for (unsigned z = 1; z <= 111; ++z) {
    const bool standard = (z >= 5 && z <= 9) || (z >= 13 && z <= 17) || (z >= 31 && z <= 35) ||
                          (z >= 49 && z <= 53) || (z >= 81 && z <= 85);
    EXPECT_EQ(ZQIUPAC::HasNoStandardValence(*mol->NewAtom(z)), !standard) << z;
  }
}

// The starting state of the end atom that is joined to the fresh carbon: its element, implicit
// hydrogens and formal charge.
struct JoinEnd {
  unsigned element;
  unsigned hydrogens;
  int charge;
};

// One end joined to a fresh carbon with the given order: the end's hydrogens
// and charge afterwards.
TEST(FragmentPrimitives, BondAtomsAdjustsBothEnds) {
  // Each row gives the end atom, the order of the new bond, and the hydrogens and charge the end
  // atom must have afterwards.
  const struct {
    JoinEnd end;
    unsigned order;
    unsigned hydrogens_after;
    int charge_after;
  } cases[] = {
      {{6, 3, 0}, 2, 1, 0},     // CH3 joined by a double bond: CH
      {{6, 1, 0}, 2, 0, 0},     // never below 0
      {{26, 2, 0}, 1, 2, 0},    // a metal keeps its hydrogens
      {{1, 1, 0}, 1, 1, 0},     // so does hydrogen
      {{18, 1, 0}, 1, 1, 0},    // and a noble gas
      {{8, 0, -1}, 1, 0, 0},    // a charged oxygen becomes neutral on a single bond
      {{8, 0, -1}, 2, 0, -1},   // but not on a double bond
      {{8, 1, -1}, 1, 0, -1},   // with a hydrogen it loses that, and keeps the charge
      {{15, 0, -1}, 1, 0, -1},  // phosphorus keeps its charge
      {{33, 0, -1}, 1, 0, -1},  // and arsenic
      {{6, 0, -1}, 1, 0, 0},    // a chain carbanion becomes neutral
      {{53, 0, -1}, 1, 0, 0},   // iodide
  };
  // Each case uses a fresh molecule, so no bond or hydrogen count carries over between rows.
  for (const auto& c : cases) {
    auto mol = NewMol();
    ZQAtomBase* end = mol->NewAtom(c.end.element);
    end->SetImplicitHCount(c.end.hydrogens);
    end->SetFormalCharge(c.end.charge);
    ZQAtomBase* carbon = mol->NewAtom(6);
    carbon->SetImplicitHCount(4);
    // The end atom is passed first, and the check below shows that the first argument becomes the
    // bond's begin atom.
    ZQBondBase* bond = ZQIUPAC::BondAtoms(*mol, end, carbon, c.order);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->GetBeginAtom(), end);
    EXPECT_EQ(bond->GetOrder(), c.order);
    EXPECT_EQ(end->GetImplicitHCount(), c.hydrogens_after) << c.end.element;
    EXPECT_EQ(end->GetFormalCharge(), c.charge_after) << c.end.element;
    // The carbon starts with four hydrogens and loses exactly the bond order, so a double bond
    // leaves 4 - 2 = 2.
    EXPECT_EQ(carbon->GetImplicitHCount(), 4 - c.order);
  }
}

TEST(FragmentPrimitives, BondAtomsMakesNothingForNullSameOrBondedAtoms) {
  auto mol = NewMol();
  ZQAtomBase* a = mol->NewAtom(6);
  ZQAtomBase* b = mol->NewAtom(6);
  a->SetImplicitHCount(3);
  b->SetImplicitHCount(3);
  // A self-bond, a null at either end, and a pair that is already bonded each give nullptr.
  EXPECT_EQ(ZQIUPAC::BondAtoms(*mol, a, a, 1), nullptr);
  EXPECT_EQ(ZQIUPAC::BondAtoms(*mol, a, nullptr, 1), nullptr);
  EXPECT_EQ(ZQIUPAC::BondAtoms(*mol, nullptr, b, 1), nullptr);
  ASSERT_NE(ZQIUPAC::BondAtoms(*mol, a, b, 1), nullptr);
  // The pair is refused in reverse order with a different bond order too, so an existing bond is
  // found whichever way round the atoms come.
  EXPECT_EQ(ZQIUPAC::BondAtoms(*mol, b, a, 2), nullptr);
  EXPECT_EQ(BondCount(*mol), 1u);
  // Hydrogens drop only for the single bond that was made: 3 - 1 = 2 on each carbon, and the
  // refused double bond takes nothing.
  EXPECT_EQ(a->GetImplicitHCount(), 2u);
  EXPECT_EQ(b->GetImplicitHCount(), 2u);
}

// A ring carbanion keeps its charge, and its ring bonds lose their marks.
TEST(FragmentPrimitives, MarkedRingCarbanionKeepsItsCharge) {
  auto mol = NewMol();
  // A five-membered aromatic carbocycle, with C1 made into a carbanion with no hydrogens before
  // the methyl is joined.
  std::unique_ptr<ParseFragment> ring = ZQIUPAC::BuildAromaticCarbocycle(*mol, 5);
  ZQAtomBase* c1 = ring->atoms[0];
  c1->SetImplicitHCount(0);
  c1->SetFormalCharge(-1);
  ZQAtomBase* methyl = mol->NewAtom(6);
  methyl->SetImplicitHCount(4);
  ZQIUPAC::BondAtoms(*mol, methyl, c1, 1);
  // Unlike the chain carbanion in BondAtomsAdjustsBothEnds, which becomes neutral, the ring carbon
  // keeps its -1.
  EXPECT_EQ(c1->GetFormalCharge(), -1);
  // Only the two ring bonds at the joined atom lose their aromatic flag; the 2-3 bond away from it
  // stays aromatic.
  EXPECT_FALSE(c1->FindBond(ring->atoms[1])->IsAromatic());
  EXPECT_FALSE(c1->FindBond(ring->atoms[4])->IsAromatic());
  EXPECT_TRUE(ring->atoms[1]->FindBond(ring->atoms[2])->IsAromatic());
}

TEST(FragmentPrimitives, KekuleBenzene) {
  auto mol = NewMol();
  // The returned atom is the first atom made, with index 0 in the molecule.
  ZQAtomBase* first = ZQIUPAC::BuildKekuleBenzene(*mol);
  EXPECT_EQ(first->GetIdx(), 0u);
  std::string bonds;
  for (ZQSystem::ZQIterHolder<ZQBondBase> bond(mol->IterBonds()); bond.IsValid(); ++bond) {
    EXPECT_FALSE(bond->IsAromatic());
    bonds += std::to_string(bond->GetBeginAtom()->GetIdx() + 1) + (bond->GetOrder() == 2 ? "=" : "-") +
             std::to_string(bond->GetEndAtom()->GetIdx() + 1) + " ";
  }
  // Bonds are listed as 1-based begin and end indices in iteration order. The Kekulé form
  // alternates, with double bonds at 2=3, 4=5 and 6=1, and no bond is aromatic.
  EXPECT_EQ(bonds, "1-2 2=3 3-4 4=5 5-6 6=1 ");
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom) {
    // Each ring carbon keeps one hydrogen and gets int type 0, so no locant code is set on it.
    EXPECT_EQ(atom->GetImplicitHCount(), 1u);
    EXPECT_EQ(atom->GetIntType(), 0);
  }
}

TEST(ChainBuilders, ChainsRingsAndBenzeneAsSkeletons) {
  const struct {
    const char* what;
    // Each case wraps a builder in a capture-less lambda, so all of them fit one function-pointer
    // type.
    std::unique_ptr<ParseFragment> (*build)(ZQMolBase&);
    const char* skeleton;
  } cases[] = {
      {"butane", [](ZQMolBase& m) { return ZQIUPAC::BuildCarbonChain(m, 4, false); },
       "C1H3{alpha} C2H2{beta} C3H2{gamma} C4H3{delta}; 2-1 3-2 4-3"},
      {"methane", [](ZQMolBase& m) { return ZQIUPAC::BuildCarbonChain(m, 1, false); }, "CH4{alpha};"},
      {"methane, Greek from the second", [](ZQMolBase& m) { return ZQIUPAC::BuildCarbonChain(m, 1, true); },
       "CH4;"},
      {"ethane", [](ZQMolBase& m) { return ZQIUPAC::BuildCarbonChain(m, 2, false); },
       "C1H3{alpha} C2H3{beta}; 2-1"},
      {"hexane, Greek from the second", [](ZQMolBase& m) { return ZQIUPAC::BuildCarbonChain(m, 6, true); },
       "C1H3 C2H2{alpha} C3H2{beta} C4H2{gamma} C5H2{delta} C6H3{epsilon}; 2-1 3-2 4-3 5-4 6-5"},
      {"hexane", [](ZQMolBase& m) { return ZQIUPAC::BuildCarbonChain(m, 6, false); },
       "C1H3{alpha} C2H2{beta} C3H2{gamma} C4H2{delta} C5H2{epsilon} C6H3; 2-1 3-2 4-3 5-4 6-5"},
      {"cyclopropane", [](ZQMolBase& m) { return ZQIUPAC::BuildCycloalkane(m, 3); },
       "C1H2 C2H2 C3H2; 2-1 3-2 3-1"},
      {"benzene, indicated 1", [](ZQMolBase& m) { return ZQIUPAC::BuildBenzeneRing(m, 1); },
       "C1H2 C2H1{o} C3H1{m} C4H1{p} C5H1 C6H1; 1:2 2:3 3:4 4:5 5:6 6:1"},
      {"benzene, indicated 4", [](ZQMolBase& m) { return ZQIUPAC::BuildBenzeneRing(m, 4); },
       "C1H1 C2H1{o} C3H1{m} C4H2{p} C5H1 C6H1; 1:2 2:3 3:4 4:5 5:6 6:1"},
      {"benzene, position 7", [](ZQMolBase& m) { return ZQIUPAC::BuildBenzeneRing(m, 7); },
       "C1H1 C2H1{o} C3H1{m} C4H1{p} C5H1 C6H1; 1:2 2:3 3:4 4:5 5:6 6:1"},
      {"cyclobutadiene", [](ZQMolBase& m) { return ZQIUPAC::BuildAromaticCarbocycle(m, 4); },
       "C1H1 C2H1 C3H1 C4H1; 1:2 2:3 3:4 4:1"},
      {"actinium", [](ZQMolBase& m) { return ZQIUPAC::BuildAtomFragment(m, 89); }, "Ac;"},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = c.build(*mol);
    ASSERT_NE(fragment, nullptr) << c.what;
    EXPECT_EQ(Dump(*mol, *fragment), c.skeleton) << c.what;
  }
}

// Sizes that make no chain or ring build nothing.
TEST(ChainBuilders, TooSmallChainsAndRingsBuildNothing) {
  auto mol = NewMol();
  // A chain of zero carbons and rings of zero to two atoms give nullptr.
  EXPECT_EQ(ZQIUPAC::BuildCarbonChain(*mol, 0, false), nullptr);
  for (unsigned n : {0u, 1u, 2u}) {
    EXPECT_EQ(ZQIUPAC::BuildCycloalkane(*mol, n), nullptr) << n;
    EXPECT_EQ(ZQIUPAC::BuildAromaticCarbocycle(*mol, n), nullptr) << n;
  }
  // The refused builders leave the molecule empty, so nothing is made before a size is rejected.
  EXPECT_EQ(mol->AtomCount(), 0u);
}

// The four cis double bonds of the C20 chain of anandamide.
TEST(ChainBuilders, CisDoubleBondsOnAChain) {
  auto mol = NewMol();
  // A 20-carbon chain whose bonds C5=C6, C8=C9, C11=C12 and C14=C15 are each set double with the
  // value 3.
  std::unique_ptr<ParseFragment> chain = ZQIUPAC::BuildCarbonChain(*mol, 20, false);
  for (unsigned i : {5u, 8u, 11u, 14u}) ZQIUPAC::SetChainDoubleBond(*chain, i, 3);
  const std::set<unsigned> methine{5, 6, 8, 9, 11, 12, 14, 15};
  // Both ends of each double bond drop to one hydrogen and every other inner carbon keeps two. The
  // loop runs from 2 to 19 to skip the methyl ends.
  for (unsigned n = 2; n < 20; ++n)
    EXPECT_EQ(chain->atoms[n - 1]->GetImplicitHCount(), methine.count(n) ? 1u : 2u) << n;
  for (unsigned i : {5u, 8u, 11u, 14u}) {
    ZQBondBase* bond = chain->atoms[i - 1]->FindBond(chain->atoms[i]);
    EXPECT_EQ(bond->GetOrder(), 2u);
    // atoms is 0-based, so for the bond Ci=Ci+1 the outer references are C(i-1) at atoms[i-2] and
    // C(i+2) at atoms[i+1]. The stereo value passed to SetChainDoubleBond must read back as 3
    // against them.
    const std::vector<ZQAtomBase*> references{chain->atoms[i - 2], chain->atoms[i + 1]};
    EXPECT_EQ(bond->GetStereo(references, ROVeza::ZQTagBondStereo), 3u) << i;
  }
}

TEST(HydrideBuilders, BridgeHydrides) {
  const struct {
    ZQIUPAC::TokenCode token;
    const char* skeleton;  // the atoms and bonds made
    bool one_atom;
  } cases[] = {
      {Tok::EPOXY, "OH2", true},         {Tok::EPIOXIDO, "OH2", true},       {Tok::EPIMINO, "NH3", true},
      {Tok::EPITHIO, "SH2", true},       {Tok::EPISULFANO, "SH2", true},     {Tok::DIAZENO, "NH1 NH1 =", false},
      {Tok::DIAZANO, "NH2 NH2 -", false}, {Tok::EPIDIOXY, "OH1 OH1 -", false}, {Tok::EPIDIOXIDO, "OH1 OH1 -", false},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    // Both ends start null, so the test sees what the builder writes into them.
    ZQAtomBase *first = nullptr, *second = nullptr;
    ZQIUPAC::BuildHydrideFragment(*mol, c.token, &first, &second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first == second, c.one_atom);
    std::string text;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol->IterAtoms()); atom.IsValid(); ++atom) {
      if (!text.empty()) text += ' ';
      // The text is each atom's element letter and implicit hydrogen count, followed by each
      // bond's order; the cases make only oxygen, nitrogen and sulfur.
      text += std::string(atom->GetAtomicNumber() == 8 ? "O" : atom->GetAtomicNumber() == 7 ? "N" : "S") + "H" +
              std::to_string(atom->GetImplicitHCount());
    }
    for (ZQSystem::ZQIterHolder<ZQBondBase> bond(mol->IterBonds()); bond.IsValid(); ++bond) {
      // Each bond that is made starts at the first end.
      EXPECT_EQ(bond->GetBeginAtom(), first);
      text += bond->GetOrder() == 2 ? " =" : " -";
    }
    EXPECT_EQ(text, c.skeleton) << c.token;
  }
  // Any other token builds nothing and sets both ends to null.
  auto mol = NewMol();
  // Both ends start pointing at a real carbon, so the nulls that follow are written by the builder
  // for the non-bridge token AZAN.
  ZQAtomBase* first = mol->NewAtom(6);
  ZQAtomBase* second = first;
  ZQIUPAC::BuildHydrideFragment(*mol, Tok::AZAN, &first, &second);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  // The one atom counted is the carbon placed beforehand, so AZAN added nothing.
  EXPECT_EQ(mol->AtomCount(), 1u);
}

TEST(HydrideBuilders, ElementChainsAndTheirIons) {
  const struct {
    ZQIUPAC::TokenCode stem, suffix;
    unsigned n, bonding;
    const char* skeleton;
  } cases[] = {
      {Tok::AZAN, Tok::IUM, 1, 0, "NH4+;"},
      {Tok::AZAN, Tok::IDE, 1, 0, "NH2-;"},
      {Tok::BORAN, Tok::UIDE, 1, 0, "BH4-;"},
      {Tok::SILAN, Tok::YLIUM, 1, 0, "SiH3+;"},
      {Tok::SILAN, Tok::YL, 1, 0, "SiH4;"},
      {Tok::AZAN, Tok::IUM, 2, 0, "N1H2 N2H2; 2-1"},  // the suffix counts only for one atom
      {Tok::AZAN, Tok::E, 3, 0, "N1H2 N2H1 N3H2; 2-1 3-2"},
      {Tok::SULFAN, Tok::E, 1, 4, "SH4;"},
      {Tok::PERSULFURAN, Tok::E, 1, 0, "SH6;"},
      {Tok::SILAN, Tok::E, 3, 0, "Si1H3 Si2H2 Si3H3; 2-1 3-2"},
      {Tok::BROMAN, Tok::E, 2, 0, "Br1 Br2; 2-1"},
      {Tok::BROMAN, Tok::E, 3, 0, "Br1 Br2 Br3; 2-1 3-2"},  // the middle count stops at 0
      {Tok::BROMAN, Tok::IDE, 1, 0, "Br-;"},
      {Tok::FLUORAN, Tok::YLIUM, 1, 0, "F+;"},  // b - 1 stops at 0
      {Tok::POLONAN, Tok::E, 1, 0, "PoH2;"},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    // The arguments are stem, suffix, number of atoms and a bonding value; SULFAN with bonding 4
    // is expected to give SH4.
    std::unique_ptr<ParseFragment> chain = ZQIUPAC::BuildElementChain(*mol, c.stem, c.suffix, c.n, c.bonding);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(Dump(*mol, *chain), c.skeleton) << c.stem << " " << c.n;
  }
  // A stem without an entry gives atoms of element 0, never null.
  auto mol = NewMol();
  // ETH has no element entry, yet the builder still returns a fragment, whose atom has atomic
  // number 0 and no hydrogens.
  std::unique_ptr<ParseFragment> unknown = ZQIUPAC::BuildElementChain(*mol, Tok::ETH, Tok::IDE, 1, 0);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->atoms[0]->GetAtomicNumber(), 0u);
  EXPECT_EQ(unknown->atoms[0]->GetImplicitHCount(), 0u);
  // A count of zero gives a non-null fragment with no slots, since SlotCount is called on it
  // directly.
  EXPECT_EQ(ZQIUPAC::BuildElementChain(*mol, Tok::SILAN, Tok::E, 0, 0)->SlotCount(), 0u);
}

// Every skeleton of the table, built with position 0, is its row; with
// indicated hydrogen on a plain number or fusion locant it gains one.
TEST(RingSystemBuilders, EveryTableSkeletonIsItsRow) {
  // The table must hold more than 80 rows, so an empty or truncated table cannot pass the loop.
  ASSERT_GT(ZQIUPAC::RingSkeletonCount(), 80u);
  for (std::size_t i = 0; i < ZQIUPAC::RingSkeletonCount(); ++i) {
    const ZQIUPAC::RingSkeletonInfo info = ZQIUPAC::RingSkeletonAt(i);
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = ZQIUPAC::BuildRingSkeletonAt(i, *mol, 0);
    // Each row's text is passed through WithoutZeroHydrogens before the comparison, and the row's
    // builder name labels any failure.
    EXPECT_EQ(Dump(*mol, *fragment), WithoutZeroHydrogens(info.skeleton)) << info.builder;
  }
}

// The members built by hand, with position 0, against their rows.
TEST(RingSystemBuilders, HandBuiltMembersAreTheirRows) {
  // The 18 ring carbons from C2 to C19 shared by porphine and corrin; porphyrazine spells its own
  // with N5, N10, N15 and N20 in the meso places.
  const std::string porphine_ring =
      "C2H1 C3H1 C4 C5H1 C6 C7H1 C8H1 C9 C10H1 C11 C12H1 C13H1 C14 C15H1 C16 C17H1 C18H1 C19";
  // The rim path 1 to 19, then each inner nitrogen from 21 to 24 bonded to the two carbons of its
  // pyrrole unit. Porphine and porphyrazine close the rim through position 20, while corrin, whose
  // slot 20 is empty (_), bonds 1 straight to 19.
  const std::string macrocycle_bonds =
      "1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:9 9:10 10:11 11:12 12:13 13:14 14:15 15:16 16:17 17:18 18:19 21:1 21:4 22:6 "
      "22:9 23:11 23:14 24:16 24:19";
  const struct {
    const char* what;
    std::unique_ptr<ParseFragment> (*build)(ZQMolBase&);
    std::string skeleton;
  } cases[] = {
      {"uracil", [](ZQMolBase& m) { return ZQIUPAC::BuildUracilSkeleton(m, 8, 8); },
       "N1H1{N1} C2 N3H1{N3} C4 C5H1 C6H1 | O O; 1-2 2-3 3-4 4-5 5:6 6-1 O=2 O=4"},
      {"2-thiouracil", [](ZQMolBase& m) { return ZQIUPAC::BuildUracilSkeleton(m, 16, 8); },
       "N1H1{N1} C2 N3H1{N3} C4 C5H1 C6H1 | S{S2} O; 1-2 2-3 3-4 4-5 5:6 6-1 S=2 O=4"},
      {"porphine", [](ZQMolBase& m) { return ZQIUPAC::BuildPorphine(m, 0); },
       "C1 " + porphine_ring + " C20H1 N21 N22 N23 N24; " + macrocycle_bonds + " 20:1 20:19"},
      {"corrin", [](ZQMolBase& m) { return ZQIUPAC::BuildCorrin(m, 0); },
       "C1 " + porphine_ring + " _ N21 N22 N23 N24; " + macrocycle_bonds + " 1:19"},
      {"porphyrazine", [](ZQMolBase& m) { return ZQIUPAC::BuildPorphyrazine(m, 0); },
       "C1 C2H1 C3H1 C4 N5 C6 C7H1 C8H1 C9 N10 C11 C12H1 C13H1 C14 N15 C16 C17H1 C18H1 C19 N20 N21 N22 N23 N24; " +
           macrocycle_bonds + " 20:1 20:19"},
      {"penam", [](ZQMolBase& m) { return ZQIUPAC::BuildPenam(m, false); },
       "S1 C2H2 C3H2 N4 C5H1 C6H2 C7 | O; O=7 1:2 1:5 2:3 3:4 4:5 4:7 5:6 6:7"},
      {"cepham", [](ZQMolBase& m) { return ZQIUPAC::BuildCepham(m, false); },
       "S1 C2H2 C3H2 C4H2 N5 C6H1 C7H2 C8 | O; O=8 1:2 1:6 2:3 3:4 4:5 5:6 5:8 6:7 7:8"},
      {"ferrocene", [](ZQMolBase& m) { return ZQIUPAC::BuildMetallocene(m, 26); },
       "C1H1 C2H1 C3H1 C4H1 C5H1 || C1'H1 C2'H1 C3'H1 C4'H1 C5'H1 | Fe; 2-1 3-2 4-3 5-4 5-1 2'-1' 3'-2' 4'-3' 5'-4' "
       "5'-1' Fe-1 Fe-1' Fe-2 Fe-2' Fe-3 Fe-3' Fe-4 Fe-4' Fe-5 Fe-5'"},
      {"flavan", [](ZQMolBase& m) { return ZQIUPAC::BuildPhenylChromane(m, 0, 1); },
       "O1 C2H1 C3H2 C4H2 C5H1 C6H1 C7H1 C8H1 || C1' C2'H1 C3'H1 C4'H1 C5'H1 C6'H1 | C4a C8a; 4a:8a 1:2 2:3 3:4 "
       "4:4a 4a:5 5:6 6:7 7:8 8:8a 8a:1 1':2' 2':3' 3':4' 4':5' 5':6' 6':1' 1'-2"},
      {"p-cymene", [](ZQMolBase& m) { return ZQIUPAC::BuildCymene(m, 3); },
       "C1 C2H1 C3H1 C4 C5H1 C6H1 C7H3 C8H1 C9H3 C10H3; 1:2 2:3 3:4 4:5 5:6 6:1 1-7 4-8 8-9 8-10"},
      {"p-menthane", [](ZQMolBase& m) { return ZQIUPAC::BuildMenthane(m, 3); },
       "C1H1 C2H2 C3H2 C4H1 C5H2 C6H2 C7H3 C8H1 C9H3 C10H3; 1-2 2-3 3-4 4-5 5-6 6-1 1-7 4-8 8-9 8-10"},
      {"carvone", [](ZQMolBase& m) { return ZQIUPAC::BuildCarvone(m); },
       "C1 C2 C3H1 C4H2 C5H1 C6H2 | O CH3 C CH2 CH3; 1-2 2=3 3-4 4-5 5-6 6-1 O=1 C-2 C-5 C=C C-C"},
      {"oxazole", [](ZQMolBase& m) { return ZQIUPAC::BuildOxazoleAnalogue(m, 0, 8); },
       "O1 C2H1 N3{N3}[N] C4H1 C5H1; 1:2 2:3 3:4 4:5 5:1"},
      {"thiazole", [](ZQMolBase& m) { return ZQIUPAC::BuildOxazoleAnalogue(m, 0, 16); },
       "S1{S}{S1} C2H1 N3{N3}[N] C4H1 C5H1; 1:2 2:3 3:4 4:5 5:1"},
      {"isoselenazole", [](ZQMolBase& m) { return ZQIUPAC::BuildIsoxazoleAnalogue(m, 0, 34); },
       "Se1{Se}{Se1} N2{N2}[N] C3H1 C4H1 C5H1; 1:2 2:3 3:4 4:5 5:1"},
  };
  for (const auto& c : cases) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = c.build(*mol);
    ASSERT_NE(fragment, nullptr) << c.what;
    EXPECT_EQ(Dump(*mol, *fragment), c.skeleton) << c.what;
  }
}

// Indicated hydrogen: the hydrogens of every atom after a position, as
// "locant:count" for the atoms that differ from position 0.
std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) atoms.push_back(&*atom);
  return atoms;
}

// The builder runs twice into separate molecules, once at position 0 and once at the given
// position. The output lists, for each atom whose implicit hydrogen count differs, its locant and
// new count as "locant:count ".
std::string ChangedHydrogens(std::unique_ptr<ParseFragment> (*build)(ZQMolBase&, std::uint32_t),
                             std::uint32_t position) {
  auto plain = NewMol(), shifted = NewMol();
  std::unique_ptr<ParseFragment> before = build(*plain, 0);
  std::unique_ptr<ParseFragment> after = build(*shifted, position);
  const std::vector<ZQAtomBase*> was = AtomsOf(*plain), now = AtomsOf(*shifted);
  std::string changed;
  // Atoms are paired by index, up to the shorter list.
  for (std::size_t i = 0; i < was.size() && i < now.size(); ++i) {
    if (was[i]->GetImplicitHCount() == now[i]->GetImplicitHCount()) continue;
    // The atom's int type serves as the locant code unless the fragment's map holds a plain-kind
    // key for that atom, which then wins. Atoms found only through their slot are therefore still
    // named.
    auto code = static_cast<ZQIUPAC::LocantCode>(now[i]->GetIntType());
    for (const auto& [key, atom] : after->locants) {
      if (atom == now[i] && ZQIUPAC::LocantKindOf(key) == ZQIUPAC::kLocantKindPlain) code = key;
    }
    changed += ZQIUPAC::FormatLocant(code, false) + ":" + std::to_string(now[i]->GetImplicitHCount()) + " ";
  }
  return changed;
}

TEST(RingSystemBuilders, IndicatedHydrogen) {
  // The fusion locant 3a, as plain number 3 with the 1 used for fusion letters.
  const std::uint32_t k3a = MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 1);
  const struct {
    const char* what;
    std::unique_ptr<ParseFragment> (*build)(ZQMolBase&, std::uint32_t);
    std::uint32_t position;
    const char* changed;
  } cases[] = {
      {"indole 3", ZQIUPAC::BuildIndole, 3, "3:2 "},
      {"indole 3a", ZQIUPAC::BuildIndole, k3a, "3a:1 "},
      {"indole, unreduced code of 3", ZQIUPAC::BuildIndole, PlainLocant(3), ""},
      {"indole 9", ZQIUPAC::BuildIndole, 9, ""},
      {"indane 2", ZQIUPAC::BuildIndane, 2, ""},
      {"indolizine 4", ZQIUPAC::BuildIndolizine, 4, ""},
      {"pyran 1", ZQIUPAC::BuildPyran, 1, ""},
      {"pyran 4", ZQIUPAC::BuildPyran, 4, "4:2 "},
      {"pleiadene 3a", ZQIUPAC::BuildPleiadene, k3a, "3a:1 "},
      {"pyrindan 5", ZQIUPAC::BuildPyrindanSkeleton, 5, ""},
      {"pyrindan 7", ZQIUPAC::BuildPyrindanSkeleton, 7, ""},
      {"pyrindan 4", ZQIUPAC::BuildPyrindanSkeleton, 4, "4:2 "},
      {"pyrrolizine 4", ZQIUPAC::BuildPyrrolizine, 4, ""},
      {"pyrrolizine 8", ZQIUPAC::BuildPyrrolizine, 8, "8:1 "},
      {"corrin 20", ZQIUPAC::BuildCorrin, 20, ""},
      {"porphine 21", ZQIUPAC::BuildPorphine, 21, "21:1 "},
      {"porphine 1", ZQIUPAC::BuildPorphine, 1, "1:1 "},
      {"porphyrazine 5", ZQIUPAC::BuildPorphyrazine, 5, "5:1 "},
      {"bilin 20", ZQIUPAC::BuildBilin, 20, ""},
  };
  // An empty expected string means position and position 0 give the same hydrogens on every atom.
  for (const auto& c : cases) EXPECT_EQ(ChangedHydrogens(c.build, c.position), c.changed) << c.what;
}

TEST(RingSystemBuilders, LocantsSlotsAndSpecialMembers) {
  // All the builders below share one molecule; each fragment's lookups go through its own slots
  // and map, so the other atoms do not interfere.
  auto mol = NewMol();
  // Naphthalene: 4a through the map, 8 through its slot.
  std::unique_ptr<ParseFragment> naphthalene = ZQIUPAC::BuildNaphthalene(*mol, 0);
  // Locant 8 is absent from the map but FindAtom still gives the eighth slot, while 4a is found
  // only through the map and its atom carries that same code as its int type.
  EXPECT_FALSE(naphthalene->HasLocant(PlainLocant(8)));
  EXPECT_EQ(naphthalene->FindAtom(PlainLocant(8)), naphthalene->atoms[7]);
  ZQAtomBase* c4a = naphthalene->FindAtom(MakeLocant(ZQIUPAC::kLocantKindPlain, 4, 1));
  ASSERT_NE(c4a, nullptr);
  EXPECT_EQ(c4a->GetIntType(), static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindPlain, 4, 1)));
  // Pleiadene's fusion atoms carry no locant code of their own.
  std::unique_ptr<ParseFragment> pleiadene = ZQIUPAC::BuildPleiadene(*mol, 0);
  // Pleiadene's 3a is reachable through the map but has int type 0, and C3 stores the PlainLocant
  // code, not the MakeLocant form used by naphthalene's 4a.
  EXPECT_EQ(pleiadene->FindAtom(MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 1))->GetIntType(), 0);
  EXPECT_EQ(pleiadene->atoms[2]->GetIntType(), static_cast<int>(PlainLocant(3)));
  // Corrin: 24 slots, the slot of 20 empty, locant 20 finds nothing.
  std::unique_ptr<ParseFragment> corrin = ZQIUPAC::BuildCorrin(*mol, 0);
  // Corrin keeps 24 slots even though position 20 has no atom, so numbering by slot stays aligned
  // with the locants.
  EXPECT_EQ(corrin->SlotCount(), 24u);
  EXPECT_EQ(corrin->FindAtom(PlainLocant(20)), nullptr);
  // Pyrazole holds N1 and N2; imidazole N3 and nothing for N'.
  std::unique_ptr<ParseFragment> pyrazole = ZQIUPAC::BuildPyrazole(*mol, 0);
  EXPECT_EQ(pyrazole->nitrogenAtom, pyrazole->atoms[0]);
  EXPECT_EQ(pyrazole->nitrogenAtom2, pyrazole->atoms[1]);
  std::unique_ptr<ParseFragment> imidazole = ZQIUPAC::BuildImidazole(*mol, 0);
  // Imidazole's nitrogenAtom is N3 at atoms[2], and it leaves nitrogenAtom2 null.
  EXPECT_EQ(imidazole->nitrogenAtom, imidazole->atoms[2]);
  EXPECT_EQ(imidazole->nitrogenAtom2, nullptr);
  // Penem: C2 and C3 with one hydrogen; C5 configured against (S1, N4, C6).
  std::unique_ptr<ParseFragment> penem = ZQIUPAC::BuildPenam(*mol, true);
  EXPECT_EQ(penem->atoms[1]->GetImplicitHCount(), 1u);
  EXPECT_EQ(penem->atoms[2]->GetImplicitHCount(), 1u);
  const std::vector<ZQAtomBase*> around{penem->atoms[0], penem->atoms[3], penem->atoms[5]};
  EXPECT_EQ(penem->atoms[4]->GetStereo(around, ROVeza::ZQTagAtomStereo), 2u);
  // The metallocene finds 3' through its primed slots.
  std::unique_ptr<ParseFragment> ferrocene = ZQIUPAC::BuildMetallocene(*mol, 26);
  ASSERT_EQ(ferrocene->PrimedCount(), 5u);
  // The third of five primed slots carries the primed locant 3' as its int type, built with the
  // last MakeLocant argument set to 1.
  EXPECT_EQ(ferrocene->primedAtoms[2]->GetIntType(), static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 0, 1)));
  // Isoflavan: the phenyl on C3, which keeps one hydrogen; C2 and C4 two.
  auto chromane_mol = NewMol();
  std::unique_ptr<ParseFragment> isoflavan = ZQIUPAC::BuildPhenylChromane(*chromane_mol, 0, 2);
  // Index 2 puts the phenyl on C3, which keeps one hydrogen while C2 and C4 keep two.
  EXPECT_TRUE(isoflavan->atoms[2]->HasNeighbour(isoflavan->primedAtoms[0]));
  EXPECT_EQ(isoflavan->atoms[1]->GetImplicitHCount(), 2u);
  EXPECT_EQ(isoflavan->atoms[2]->GetImplicitHCount(), 1u);
  EXPECT_EQ(isoflavan->atoms[3]->GetImplicitHCount(), 2u);
  // Cymene with index 1: the isopropyl group on C2, and C4 keeps its hydrogen.
  std::unique_ptr<ParseFragment> cymene = ZQIUPAC::BuildCymene(*mol, 1);
  // Cymene index 1 bonds the isopropyl carbon, atoms[7], to C2, which loses its hydrogen while C4
  // keeps its one.
  EXPECT_TRUE(cymene->atoms[1]->HasNeighbour(cymene->atoms[7]));
  EXPECT_EQ(cymene->atoms[1]->GetImplicitHCount(), 0u);
  EXPECT_EQ(cymene->atoms[3]->GetImplicitHCount(), 1u);
  // An index outside 0 to 5 builds nothing.
  const unsigned atoms = mol->AtomCount();
  EXPECT_EQ(ZQIUPAC::BuildCymene(*mol, 6), nullptr);
  EXPECT_EQ(ZQIUPAC::BuildMenthane(*mol, 10), nullptr);
  EXPECT_EQ(mol->AtomCount(), atoms);
  // C60: C1 bonded to C2, C5 and C9, or to C2, C6 and C9 in the other
  // numbering; the fullerane has one hydrogen on every carbon whatever the
  // position.
  for (bool numbering : {false, true}) {
    auto cage_mol = NewMol();
    std::unique_ptr<ParseFragment> cage = ZQIUPAC::BuildFullerene60(*cage_mol, 0, numbering, false);
    // The two numberings differ in C1's third ring neighbour, C5 or C6, and both join C1 to C2 and
    // C9.
    for (unsigned n : {2u, numbering ? 6u : 5u, 9u}) EXPECT_TRUE(cage->atoms[0]->HasNeighbour(cage->atoms[n - 1]));
  }
  auto fullerane_mol = NewMol();
  // The last flag gives the fullerane, where each carbon carries one hydrogen even with indicated
  // position 7.
  std::unique_ptr<ParseFragment> fullerane = ZQIUPAC::BuildFullerene60(*fullerane_mol, 7, false, true);
  for (ZQAtomBase* atom : fullerane->atoms) EXPECT_EQ(atom->GetImplicitHCount(), 1u);
}

// Each member at the indicated hydrogen of its usual parent, compared by
// constitution with a SMILES written from the ring system's name. The
// macrocycles, which no single position closes, and the steroid skeleton
// are written with bracket atoms carrying the builder's hydrogen counts.
struct KeyCase {
  const char* what;
  std::unique_ptr<ParseFragment> (*build)(ZQMolBase&);
  const char* smiles;
};

// VK_AT fixes a position inside a capture-less lambda so the builder fits the single-argument
// pointer of KeyCase; VK_ALONE wraps builders that take no position.
#define VK_AT(builder, position) [](ZQMolBase& m) { return ZQIUPAC::builder(m, position); }
#define VK_ALONE(builder) [](ZQMolBase& m) { return ZQIUPAC::builder(m); }

const KeyCase kKeyCases[] = {
    {"1H-pyrrole", VK_AT(BuildPyrrole, 1), "c1cc[nH]c1"},
    {"1H-tetrazole", VK_AT(BuildTetrazole, 1), "c1nnn[nH]1"},
    {"1H-imidazole", VK_AT(BuildImidazole, 1), "c1c[nH]cn1"},
    {"1H-pyrazole", VK_AT(BuildPyrazole, 1), "c1cn[nH]c1"},
    {"naphthalene", VK_AT(BuildNaphthalene, 0), "c1ccc2ccccc2c1"},
    {"indane", VK_AT(BuildIndane, 0), "C1Cc2ccccc2C1"},
    {"1H-indole", VK_AT(BuildIndole, 1), "c1ccc2[nH]ccc2c1"},
    {"2H-isoindole", VK_AT(BuildIsoindole, 2), "c1ccc2c[nH]cc2c1"},
    {"1H-indazole", VK_AT(BuildIndazole, 1), "c1ccc2[nH]ncc2c1"},
    {"indazolidine", VK_ALONE(BuildIndazolidine), "N1NCC2CCCCC21"},
    {"indolizine", VK_AT(BuildIndolizine, 0), "c1cn2ccccc2c1"},
    {"indolizidine", VK_ALONE(BuildIndolizidine), "C1CN2CCCCC2C1"},
    {"azulene", VK_AT(BuildAzulene, 0), "c1ccc2cccc2cc1"},
    {"biphenylene", VK_AT(BuildBiphenylene, 0), "c1ccc2c(c1)-c1ccccc1-2"},
    {"pentalene", VK_AT(BuildPentalene, 0), "C1=CC2=CC=CC2=C1"},
    {"acenaphthylene", VK_AT(BuildAcenaphthylene, 0), "C1=Cc2cccc3cccc1c23"},
    {"9H-fluorene", VK_AT(BuildFluorene, 9), "C1c2ccccc2-c2ccccc12"},
    {"1H-phenalene", VK_AT(BuildPhenalene, 1), "C1C=Cc2cccc3cccc1c23"},
    {"phenanthrene", VK_AT(BuildPhenanthrene, 0), "c1ccc2c(c1)ccc1ccccc12"},
    {"anthracene", VK_AT(BuildAnthracene, 0), "c1ccc2cc3ccccc3cc2c1"},
    {"9H-purine", VK_AT(BuildPurine, 9), "c1nc2[nH]cnc2cn1"},
    {"2H-pyran", VK_AT(BuildPyran, 2), "C1C=CC=CO1"},
    {"uracil", [](ZQMolBase& m) { return ZQIUPAC::BuildUracilSkeleton(m, 8, 8); }, "O=c1cc[nH]c(=O)[nH]1"},
    {"2-thiouracil", [](ZQMolBase& m) { return ZQIUPAC::BuildUracilSkeleton(m, 16, 8); }, "O=c1cc[nH]c(=S)[nH]1"},
    {"4-thiouracil", [](ZQMolBase& m) { return ZQIUPAC::BuildUracilSkeleton(m, 8, 16); }, "S=c1cc[nH]c(=O)[nH]1"},
    {"adamantane", VK_ALONE(BuildAdamantane), "C1C2CC3CC1CC(C2)C3"},
    {"cubane", VK_ALONE(BuildCubane), "C12C3C4C1C5C2C3C45"},
    {"prismane", VK_ALONE(BuildPrismane), "C12C3C1C1C2C31"},
    {"1H-indene", VK_AT(BuildIndene, 1), "C1C=Cc2ccccc12"},
    {"bornane", VK_ALONE(BuildBornane), "CC12CCC(CC1)C2(C)C"},
    {"norbornane", VK_ALONE(BuildNorbornane), "C1CC2CCC1C2"},
    {"porphine", VK_AT(BuildPorphine, 0),
     "[C]12[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH]2"},
    {"corrin", VK_AT(BuildCorrin, 0),
     "[C]12[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]2[N]1"},
    {"porphyrazine", VK_AT(BuildPorphyrazine, 0),
     "[C]12[CH][CH][C]([N]1)[N][C]1[CH][CH][C]([N]1)[N][C]1[CH][CH][C]([N]1)[N][C]1[CH][CH][C]([N]1)[N]2"},
    {"bilin", VK_AT(BuildBilin, 0),
     "[CH]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][C]([N]1)[CH][C]1[CH][CH][CH][N]1"},
    {"cholanthrene", VK_AT(BuildCholanthrene, 0), "C1=C2CCC3=C2C(=CC4=C3C=CC5=CC=CC=C54)C=C1"},
    {"penam", [](ZQMolBase& m) { return ZQIUPAC::BuildPenam(m, false); }, "O=C1CC2SCCN12"},
    {"penem", [](ZQMolBase& m) { return ZQIUPAC::BuildPenam(m, true); }, "O=C1CC2SC=CN12"},
    {"cepham", [](ZQMolBase& m) { return ZQIUPAC::BuildCepham(m, false); }, "O=C1CC2SCCCN12"},
    {"ceph-3-em", [](ZQMolBase& m) { return ZQIUPAC::BuildCepham(m, true); }, "O=C1CC2SCC=CN12"},
    {"ferrocene", [](ZQMolBase& m) { return ZQIUPAC::BuildMetallocene(m, 26); },
     "[Fe]%11%12%13%14%15%16%17%18([CH]1[CH]%11[CH]%12[CH]%13[CH]1%14)[CH]1[CH]%15[CH]%16[CH]%17[CH]1%18"},
    {"flavan", [](ZQMolBase& m) { return ZQIUPAC::BuildPhenylChromane(m, 0, 1); }, "c1ccc(cc1)C1CCc2ccccc2O1"},
    {"isoflavan", [](ZQMolBase& m) { return ZQIUPAC::BuildPhenylChromane(m, 0, 2); }, "c1ccc(cc1)C1COc2ccccc2C1"},
    {"neoflavan", [](ZQMolBase& m) { return ZQIUPAC::BuildPhenylChromane(m, 0, 3); }, "c1ccc(cc1)C1CCOc2ccccc21"},
    {"norcarane", VK_ALONE(BuildNorcarane), "C1CCC2CC2C1"},
    {"norpinane", VK_ALONE(BuildNorpinane), "C1CC2CC(C1)C2"},
    {"tetralin", VK_AT(BuildTetralin, 0), "C1CCc2ccccc2C1"},
    {"decalin", VK_ALONE(BuildDecalin), "C1CCC2CCCCC2C1"},
    {"9H-xanthene", VK_AT(BuildXanthene, 9), "C1c2ccccc2Oc2ccccc12"},
    {"2H-chromene", VK_AT(BuildChromene, 2), "C1C=Cc2ccccc2O1"},
    {"1H-isochromene", VK_AT(BuildIsochromene, 1), "C1OC=Cc2ccccc12"},
    {"quinuclidine", VK_ALONE(BuildQuinuclidine), "C1CN2CCC1CC2"},
    {"phenazine", VK_AT(BuildPhenazine, 0), "c1ccc2nc3ccccc3nc2c1"},
    {"10H-phenoxazine", VK_AT(BuildPhenoxazine, 10), "c1ccc2c(c1)Nc1ccccc1O2"},
    {"dodecahedrane", VK_ALONE(BuildDodecahedrane),
     "C%11(C12)C(C6%10)C(C13)C(C67)C(C34)C(C78)C(C45)C(C89)C(C52)C%11C9%10"},
    {"4H-quinolizine", VK_AT(BuildQuinolizine, 4), "C1C=CC=C2C=CC=CN12"},
    {"quinolizidine", VK_ALONE(BuildQuinolizidine), "C1CCN2CCCCC2C1"},
    {"3H-pyrrolizine", VK_AT(BuildPyrrolizine, 3), "C1C=CC2=CC=CN12"},
    {"pyrrolizidine", VK_ALONE(BuildPyrrolizidine), "C1CC2CCCN2C1"},
    {"pyrene", VK_AT(BuildPyrene, 0), "c1cc2ccc3cccc4ccc(c1)c2c34"},
    {"perylene", VK_AT(BuildPerylene, 0), "c1cc2cccc3c4cccc5cccc(c(c1)c23)c54"},
    {"as-indacene", VK_AT(BuildAsIndacene, 0), "c1cc2ccc3cccc3c2c1"},
    {"s-indacene", VK_AT(BuildSIndacene, 0), "c1cc2cc3cccc3cc2c1"},
    {"heptalene", VK_AT(BuildHeptalene, 0), "c1ccc2cccccc2cc1"},
    {"octalene", VK_AT(BuildOctalene, 0), "c1ccccc2ccccccc2c1"},
    {"chrysene", VK_AT(BuildChrysene, 0), "c1ccc2c(c1)ccc1c2ccc2ccccc21"},
    {"fluoranthene", VK_AT(BuildFluoranthene, 0), "c1ccc2c(c1)-c1cccc3cccc-2c13"},
    {"aceanthrylene", VK_AT(BuildAceanthrylene, 0), "C1=Cc2cccc3cc4ccccc4c1c23"},
    {"acephenanthrylene", VK_AT(BuildAcephenanthrylene, 0), "C1=Cc2cccc3c4ccccc4cc1c23"},
    {"tetracene", VK_AT(BuildTetracene, 0), "c1ccc2cc3cc4ccccc4cc3cc2c1"},
    {"rubicene", VK_AT(BuildRubicene, 0), "c1cc%11c2c(-c4ccccc4%11)c3cccc%13c3c(-c4ccccc4%13)c2c1"},
    {"hexahelicene", VK_AT(BuildHexahelicene, 0), "c1ccc2c(c1)ccc1ccc3ccc4ccc5ccccc5c4c3c12"},
    {"triphenylene", VK_AT(BuildTriphenylene, 0), "c1ccc2c(c1)c1ccccc1c1ccccc21"},
    {"tetraphenylene", VK_AT(BuildTetraphenylene, 0), "c1ccc2c(c1)-c1ccccc1-c1ccccc1-c1ccccc1-2"},
    {"coronene", VK_AT(BuildCoronene, 0), "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61"},
    {"pentacene", VK_AT(BuildPentacene, 0), "c1ccc2cc3cc4cc5ccccc5cc4cc3cc2c1"},
    {"hexacene", VK_AT(BuildHexacene, 0), "c1ccc2cc3cc4cc5cc6ccccc6cc5cc4cc3cc2c1"},
    {"heptacene", VK_AT(BuildHeptacene, 0), "c1ccc2cc3cc4cc5cc6cc7ccccc7cc6cc5cc4cc3cc2c1"},
    {"picene", VK_AT(BuildPicene, 0), "c1ccc2c(c1)ccc1c2ccc2c1ccc1ccccc12"},
    {"ovalene", VK_AT(BuildOvalene, 0),
     "c9%11ccc%12ccc%13ccc%14cc%15ccc%16ccc%17ccc(c9)c1c%17c%16c%15c2c%14c%13c%12c%11c12"},
    {"pentaphene", VK_AT(BuildPentaphene, 0), "c1ccc2cc3c(ccc4cc5ccccc5cc43)cc2c1"},
    {"hexaphene", VK_AT(BuildHexaphene, 0), "c1ccc2cc3cc4c(ccc5cc6ccccc6cc54)cc3cc2c1"},
    {"heptaphene", VK_AT(BuildHeptaphene, 0), "c1ccc2cc3cc4c(ccc5cc6cc7ccccc7cc6cc54)cc3cc2c1"},
    {"pleiadene", VK_AT(BuildPleiadene, 0), "c1cc2cccc3cc4ccccc4cc(c1)c23"},
    {"trinaphthylene", VK_AT(BuildTrinaphthylene, 0), "c1ccc2cc3c(cc2c1)c1cc2ccccc2cc1c1cc2ccccc2cc31"},
    {"phenanthridine", VK_AT(BuildPhenanthridine, 0), "c1ccc2c(c1)cnc1ccccc12"},
    {"1H-perimidine", VK_AT(BuildPerimidine, 1), "c1cc2cccc3[nH]cnc(c1)c23"},
    {"dibenzofuran", VK_AT(BuildDibenzofuran, 0), "c1ccc2c(c1)oc1ccccc12"},
    {"phenanthroline skeleton", VK_AT(BuildPhenanthrolineSkeleton, 0), "c1ccc2c(c1)ccc1ccccc12"},
    {"5H-pyrindine skeleton", VK_AT(BuildPyrindineSkeleton, 5), "C1C=Cc2ccccc12"},
    {"pyrindan skeleton", VK_AT(BuildPyrindanSkeleton, 0), "C1Cc2ccccc2C1"},
    {"cyclopenta[a]phenanthrene", VK_ALONE(BuildCyclopentaPhenanthrene),
     "[CH]1[CH][CH][CH][C]2[CH][CH][C]3[C]([C]12)[CH][CH][C]1[C]3[CH][CH][CH]1"},
    {"thiophanthrene", VK_AT(BuildThiophanthrene, 0), "c1ccc2cc3sccc3cc2c1"},
    {"p-cymene", [](ZQMolBase& m) { return ZQIUPAC::BuildCymene(m, 3); }, "Cc1ccc(C(C)C)cc1"},
    {"o-cymene", [](ZQMolBase& m) { return ZQIUPAC::BuildCymene(m, 1); }, "Cc1ccccc1C(C)C"},
    {"p-menthane", [](ZQMolBase& m) { return ZQIUPAC::BuildMenthane(m, 3); }, "CC1CCC(C(C)C)CC1"},
    {"m-menthane", [](ZQMolBase& m) { return ZQIUPAC::BuildMenthane(m, 2); }, "CC1CCCC(C(C)C)C1"},
    {"carvone", VK_ALONE(BuildCarvone), "CC1=CCC(C(C)=C)CC1=O"},
    {"oxazole", [](ZQMolBase& m) { return ZQIUPAC::BuildOxazoleAnalogue(m, 0, 8); }, "c1cocn1"},
    {"thiazole", [](ZQMolBase& m) { return ZQIUPAC::BuildOxazoleAnalogue(m, 0, 16); }, "c1cscn1"},
    {"selenazole", [](ZQMolBase& m) { return ZQIUPAC::BuildOxazoleAnalogue(m, 0, 34); }, "C1=C[Se]C=N1"},
    {"tellurazole", [](ZQMolBase& m) { return ZQIUPAC::BuildOxazoleAnalogue(m, 0, 52); }, "C1=C[Te]C=N1"},
    {"isoxazole", [](ZQMolBase& m) { return ZQIUPAC::BuildIsoxazoleAnalogue(m, 0, 8); }, "c1cnoc1"},
    {"isothiazole", [](ZQMolBase& m) { return ZQIUPAC::BuildIsoxazoleAnalogue(m, 0, 16); }, "c1cnsc1"},
    {"10H-quindoline", VK_AT(BuildQuindoline, 10), "c1ccc2c(c1)[nH]c1cc3ccccc3nc12"},
    {"6H-quinindoline", VK_AT(BuildQuinindoline, 6), "c1ccc2c(c1)cc1c3ccccc3[nH]c1n2"},
};

#undef VK_AT
#undef VK_ALONE

TEST(RingSystemBuilders, ConstitutionMatchesTheRingSystemsName) {
  for (const KeyCase& c : kKeyCases) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = c.build(*mol);
    ASSERT_NE(fragment, nullptr) << c.what;
    const std::string expected = ConstitutionKeyOfSmiles(c.smiles);
    // A SMILES that gives no key stops its case here, so the comparison below never runs against
    // an empty expected key.
    ASSERT_FALSE(expected.empty()) << c.what << ": " << c.smiles;
    // Keys compare constitution only, so the builder's atom order and bond marks need not match
    // the SMILES.
    EXPECT_EQ(ConstitutionKey(*mol), expected) << c.what;
  }
}

// The simple cycles of 5 and 6 atoms of the fragment's slot atoms.
void CountSmallFaces(const ParseFragment& fragment, unsigned* fives, unsigned* sixes) {
  // Adjacency among the slot atoms only, found by asking every ordered pair, so atoms outside the
  // slots never join a cycle.
  const std::size_t n = fragment.atoms.size();
  std::vector<std::vector<std::size_t>> neighbours(n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i != j && fragment.atoms[i]->HasNeighbour(fragment.atoms[j])) neighbours[i].push_back(j);
    }
  }
  // Cycles are tallied by length, index 3 to 6; only 5 and 6 are reported.
  unsigned counts[7] = {};
  std::vector<std::size_t> path;
  std::vector<bool> on_path(n, false);
  // Paths from the start through higher atoms only, at most six long.
  const auto walk = [&](auto&& self, std::size_t start, std::size_t at) -> void {
    for (std::size_t next : neighbours[at]) {
      // A neighbour equal to start closes a cycle once at least three atoms are on the path. That
      // neighbour is then skipped by the test below, since it is not above start.
      if (next == start && path.size() >= 3) ++counts[path.size()];
      // At six atoms the path stops growing, which bounds counts' index at 6 and the search at
      // hexagons.
      if (next <= start || on_path[next] || path.size() == 6) continue;
      on_path[next] = true;
      path.push_back(next);
      self(self, start, next);
      path.pop_back();
      on_path[next] = false;
    }
  };
  // The start is marked on the path for its own walk and cleared after, so later walks may pass
  // through it.
  for (std::size_t start = 0; start < n; ++start) {
    path.assign(1, start);
    on_path[start] = true;
    walk(walk, start, start);
    on_path[start] = false;
  }
  // Each cycle was walked in both directions.
  *fives = counts[5] / 2;
  *sixes = counts[6] / 2;
}

// The fullerenes: every carbon of degree 3, 12 five-membered rings and 20
// (C60) or 25 (C70) six-membered ones, and both numberings one graph.
TEST(RingSystemBuilders, FullereneCages) {
  // Each cage has 12 pentagons and 20 or 25 hexagons. For C60 that is 32 faces: 60 - 90 + 32 = 2.
  // For C70 it is 37: 70 - 105 + 37 = 2.
  const struct {
    std::unique_ptr<ParseFragment> (*build)(ZQMolBase&, std::uint32_t, bool, bool);
    unsigned atoms, sixes;
  } cages[] = {{ZQIUPAC::BuildFullerene60, 60, 20}, {ZQIUPAC::BuildFullerene70, 70, 25}};
  for (const auto& cage : cages) {
    std::string keys[2];
    for (bool numbering : {false, true}) {
      auto mol = NewMol();
      std::unique_ptr<ParseFragment> fragment = cage.build(*mol, 0, numbering, false);
      ASSERT_EQ(fragment->SlotCount(), cage.atoms);
      // Degree 3 on every atom means 3n/2 bonds: 90 for C60 and 105 for C70.
      EXPECT_EQ(mol->BondCount(), cage.atoms * 3 / 2);
      for (ZQAtomBase* atom : fragment->atoms) {
        unsigned degree = 0;
        // Degree is counted over all the atom's bonds, so any bond outside the slots would also
        // show here.
        for (ZQSystem::ZQIterHolder<ZQBondBase> bond(atom->IterBonds()); bond.IsValid(); ++bond) ++degree;
        EXPECT_EQ(degree, 3u);
      }
      // Faces: the 5- and 6-cycles in which every bond lies in exactly two.
      unsigned fives = 0, sixes = 0;
      CountSmallFaces(*fragment, &fives, &sixes);
      EXPECT_EQ(fives, 12u);
      EXPECT_EQ(sixes, cage.sixes);
      // The bool indexes keys as 0 or 1, and the two numberings must give the same constitution
      // key.
      keys[numbering] = ConstitutionKey(*mol);
    }
    EXPECT_EQ(keys[0], keys[1]);
  }
}

}  // namespace
