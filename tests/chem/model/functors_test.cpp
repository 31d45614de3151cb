// Atom and bond functors and predicates: the rotor rule, polar bond pairs,
// the neighbour functor and its vector iterator, residue predicates,
// counting and the constant iterator view.

#include <gtest/gtest.h>

#include <vector>

#include "chem/model/const_iter.h"
#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"
#include "chem/model/neighbour_iter.h"
#include "chem/model/object_count.h"
#include "chem/model/polar_bond.h"
#include "chem/model/property_tags.h"
#include "chem/model/residue.h"
#include "chem/model/rotor.h"
#include "system/function.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;

// A chain of atoms joined by bonds of the given orders.
struct Chain {
  // Holds the atoms in creation order; bonds[i] joins atoms[i] and atoms[i + 1].
  ZQDefaultMol mol;
  std::vector<ZQAtomBase*> atoms;
  std::vector<ZQBondBase*> bonds;
  // orders must have fewer entries than numbers, because bond i reads atoms[i + 1].
  Chain(std::initializer_list<unsigned> numbers, std::initializer_list<unsigned> orders) {
    atoms = AddAtoms(mol, numbers);
    unsigned i = 0;
    for (unsigned order : orders) {
      bonds.push_back(mol.NewBond(atoms[i], atoms[i + 1], order));
      ++i;
    }
  }
};

// In C-C-C-C only the middle single bond has another heavy neighbour at both ends, so it alone
// counts as a rotor.
TEST(Rotor, HeavyNeighboursAtBothEnds) {
  Chain c({6, 6, 6, 6}, {1, 1, 1});
  EXPECT_TRUE(ZQIsRotorBond(*c.bonds[1], false));
  EXPECT_TRUE(c.bonds[1]->IsRotor());
  EXPECT_FALSE(c.bonds[0]->IsRotor());  // a terminal atom has no other neighbour
  EXPECT_EQ(c.mol.CountOf(5), 1u);
  // ZQCountBonds applies the predicate to each bond and finds the single rotor.
  EXPECT_EQ(ZQCountBonds(c.mol, ZQIsRotor()), 1u);

  // Marking the bond as in a ring stops it being a rotor, even with the hydrogen flag set.
  c.bonds[1]->SetInRing(true);
  EXPECT_FALSE(c.bonds[1]->IsRotor());
  EXPECT_FALSE(ZQIsRotorBond(*c.bonds[1], true));
  c.bonds[1]->SetInRing(false);
  // A double bond is not a rotor either.
  c.bonds[1]->SetOrder(2);
  EXPECT_FALSE(ZQIsRotorBond(*c.bonds[1], true));
}

TEST(Rotor, HydrogensCountOnlyWithTheFlag) {
  // H-C-C-C with an explicit hydrogen as the only other neighbour.
  Chain c({1, 6, 6, 6}, {1, 1, 1});
  // Atom 0 is hydrogen, so on that side bond 1 has only a hydrogen neighbour. It counts only when
  // hydrogens are allowed.
  EXPECT_FALSE(ZQIsRotorBond(*c.bonds[1], false));
  EXPECT_TRUE(ZQIsRotorBond(*c.bonds[1], true));
  // The predicate object carries the flag, and CreateCopy keeps it. The caller owns the copy and
  // deletes it.
  const ZQIsRotor counting(true);
  EXPECT_TRUE(counting(*c.bonds[1]));
  ZQSystem::ZQUnaryPredicate<ZQBondBase>* copy = counting.CreateCopy();
  EXPECT_TRUE((*copy)(*c.bonds[1]));
  delete copy;
  EXPECT_EQ(ZQCountBonds(c.mol, ZQIsRotor(true)), 1u);  // both outer bonds have a one-neighbour end

  // A methyl carbon with three implicit hydrogens.
  Chain m({6, 6, 6}, {1, 1});
  // Implicit hydrogens count like explicit ones under the flag.
  m.atoms[0]->SetImplicitHCount(3);
  EXPECT_FALSE(ZQIsRotorBond(*m.bonds[0], false));
  EXPECT_TRUE(ZQIsRotorBond(*m.bonds[0], true));
}

TEST(Rotor, TripleBondAtAnEndVetoes) {
  Chain c({6, 6, 6, 6, 6}, {1, 1, 3, 1});
  // Bond 1 joins atoms 1 and 2, and atom 2 ends a triple bond. That end is not a rotor end, so the
  // bond fails with or without the flag.
  EXPECT_FALSE(ZQIsRotorBond(*c.bonds[1], false));
  EXPECT_FALSE(ZQIsRotorBond(*c.bonds[1], true));
  EXPECT_FALSE(ZQIsRotorEnd(*c.atoms[2], true));
  EXPECT_TRUE(ZQIsRotorEnd(*c.atoms[1], false));

  // A bond whose second end is null is rejected.
  ZQBondBase* loose = c.mol.NewBond(c.atoms[0], nullptr, 1);
  EXPECT_FALSE(ZQIsRotorBond(*loose, true));
}

// Each case builds a two-atom molecule and checks both the answer and the order in which the atoms
// are returned. The table shows the result can depend on which atom begins the bond, as N=S
// against S=N.
TEST(PolarBondPair, Table) {
  struct Case {
    unsigned begin, end, order;
    int beginCharge, endCharge;
    int expect;  // 0 none, 1 (begin, end), -1 (end, begin)
  };
  const Case cases[] = {
      {7, 8, 1, 1, -1, 1},    // nitro N+ -O-
      {8, 7, 1, -1, 1, -1},   // the same bond begun at O
      {7, 8, 1, 2, -1, 1},    // "at least 1"
      {7, 8, 1, 0, -1, 0},    // not charge separated
      {7, 8, 1, 1, -2, 0},    // exactly -1 only
      {7, 8, 2, 0, 0, 1},     // N=O
      {8, 7, 2, 0, 0, -1},    // O=N gives (N, O) too
      {6, 8, 2, 0, 0, 0},     // carbon is not polar
      {8, 8, 2, 0, 0, 0},     // same element
      {7, 16, 2, 0, 0, 0},    // N=S begun at N
      {16, 7, 2, 0, 0, 1},    // S=N begun at S
      {16, 8, 2, 0, 0, 1},    // S=O
      {16, 15, 2, 0, 0, -1},  // S=P gives (P, S)
      {15, 8, 2, 0, 0, 1},    // P=O
      {33, 16, 2, 0, 0, 1},   // As=S
      {15, 33, 2, 0, 0, 0},   // P=As
      {7, 15, 2, 0, 0, 0},    // N=P begun at N
      {84, 7, 2, 0, 0, 1},    // Po=N
      {7, 8, 3, 0, 0, 0},     // other orders
  };
  for (const Case& c : cases) {
    Chain m({c.begin, c.end}, {c.order});
    m.atoms[0]->SetFormalCharge(c.beginCharge);
    m.atoms[1]->SetFormalCharge(c.endCharge);
    const ZQAtomBase* first = m.atoms[0];
    // Both outputs start non-null so that the null checks prove a rejected bond clears them.
    const ZQAtomBase* second = m.atoms[0];
    const bool got = ZQIsPolarBondPair(m.bonds[0], first, second);
    EXPECT_EQ(got, c.expect != 0) << c.begin << "-" << c.end << " order " << c.order;
    if (c.expect == 0) {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(second, nullptr);
    } else {
      EXPECT_EQ(first, c.expect > 0 ? m.atoms[0] : m.atoms[1]);
      EXPECT_EQ(second, c.expect > 0 ? m.atoms[1] : m.atoms[0]);
    }
  }
  const ZQAtomBase* first = nullptr;
  const ZQAtomBase* second = nullptr;
  // A null bond is rejected.
  EXPECT_FALSE(ZQIsPolarBondPair(nullptr, first, second));
  // Polar and non-polar atomic numbers are checked on both sides of each accepted run, e.g. 9
  // after 8 and 14 before 15.
  for (unsigned n : {7u, 8u, 15u, 16u, 33u, 34u, 51u, 52u, 83u, 84u})
    EXPECT_TRUE(ZQIsPolarElement(n)) << n;
  for (unsigned n : {0u, 1u, 6u, 9u, 14u, 17u, 32u, 35u, 53u, 85u})
    EXPECT_FALSE(ZQIsPolarElement(n)) << n;
}

TEST(NeighbourFunctor, OtherEndOrNull) {
  Chain c({6, 7, 8}, {1, 1});
  // The functor returns the other end of a bond that touches its atom and null otherwise. Bond 1
  // joins atoms 1 and 2, not atom 0.
  const ZQGetNbrAtom fromFirst(c.atoms[0]);
  EXPECT_EQ(fromFirst(c.bonds[0]), c.atoms[1]);
  EXPECT_EQ(fromFirst(c.bonds[1]), nullptr);
  ZQGetNbrAtom* copy = fromFirst.CreateCopy();
  EXPECT_EQ((*copy)(c.bonds[0]), c.atoms[1]);
  delete copy;
}

TEST(NeighbourFunctor, VectorIteratorWalksPastNullElements) {
  Chain c({6, 7, 8}, {1, 1});
  const std::vector<ZQBondBase*> list = {c.bonds[0], nullptr, c.bonds[1]};
  // The iterator applies the functor to each element, so the null bond in the list gives a null
  // target instead of being skipped.
  ZQSystem::ZQIterHolder<ZQAtomBase> it(
      new ZQDerefVectorPtrIter<ZQGetNbrAtom>(ZQGetNbrAtom(c.atoms[1]), &list));
  std::vector<ZQAtomBase*> seen;
  for (; !it.AtEnd(); ++it) seen.push_back(it.Target());
  EXPECT_EQ(seen, (std::vector<ZQAtomBase*>{c.atoms[0], nullptr, c.atoms[2]}));
  EXPECT_EQ(it.Target(), nullptr);  // past the end
  it.ToLast();
  EXPECT_EQ(it.Target(), c.atoms[2]);
  // Copying the holder copies the position, so moving the original afterwards leaves the copy on
  // the last atom.
  ZQSystem::ZQIterHolder<ZQAtomBase> copy(it);
  it.ToFirst();
  EXPECT_EQ(it.Target(), c.atoms[0]);
  EXPECT_EQ(copy.Target(), c.atoms[2]);
  // Stepping back from the first element makes the iterator invalid.
  --it;
  EXPECT_FALSE(it.IsValid());

  const std::vector<ZQBondBase*> empty;
  // Over an empty vector the iterator is at the end from the start, and ToLast keeps it there.
  ZQSystem::ZQIterHolder<ZQAtomBase> none(
      new ZQDerefVectorPtrIter<ZQGetNbrAtom>(ZQGetNbrAtom(c.atoms[1]), &empty));
  EXPECT_TRUE(none.AtEnd());
  none.ToLast();
  EXPECT_TRUE(none.AtEnd());
}

TEST(ResiduePredicates, DefaultRecordAndStoredRecord) {
  ZQDefaultMol mol;
  auto atoms = AddAtoms(mol, {6, 6, 6});
  ZQResidue residue;
  residue.chain = 'B';
  residue.residueNumber = 42;
  residue.fragmentNumber = 3;
  ASSERT_TRUE(atoms[1]->SetData(ZQTagResidue, residue));

  // Atoms with no stored record share one default: chain ' ', residue 1, fragment 0. The address
  // check shows atoms 0 and 2 get the same object.
  const ZQResidue& none = ZQResidueOfAtom(*atoms[0]);
  EXPECT_EQ(none.chain, ' ');
  EXPECT_EQ(none.residueNumber, 1);
  EXPECT_EQ(none.fragmentNumber, 0);
  EXPECT_EQ(&none, &ZQResidueOfAtom(*atoms[2]));
  EXPECT_EQ(ZQResidueOfAtom(*atoms[1]).residueNumber, 42);

  EXPECT_TRUE(ZQHasChainID(' ')(*atoms[0]));
  EXPECT_FALSE(ZQHasChainID(' ')(*atoms[1]));
  EXPECT_TRUE(ZQHasChainID('B')(*atoms[1]));
  EXPECT_TRUE(ZQHasResidueNumber(1)(*atoms[0]));
  EXPECT_TRUE(ZQHasResidueNumber(42)(*atoms[1]));
  EXPECT_TRUE(ZQHasFragmentNumber(0)(*atoms[2]));
  EXPECT_TRUE(ZQHasFragmentNumber(3)(*atoms[1]));
  // Atoms 0 and 2 still have the default chain, so the count is 2.
  EXPECT_EQ(ZQCountAtoms(mol, ZQHasChainID(' ')), 2u);
  EXPECT_EQ(ZQCountAtoms(mol, ZQHasResidueNumber(42)), 1u);

  // Copies of atoms carry their records.
  ZQDefaultMol copy(mol);
  // The copy constructor carries each atom's residue record, so the copy has one atom in fragment
  // 3.
  EXPECT_EQ(ZQCountAtoms(copy, ZQHasFragmentNumber(3)), 1u);
  // Deleting atom 1 removes the only fragment 3 atom from the original's count.
  mol.DeleteAtom(atoms[1]);
  EXPECT_EQ(ZQCountAtoms(mol, ZQHasFragmentNumber(3)), 0u);
}

TEST(ConstIter, WrapsAndCopiesIndependently) {
  Chain c({6, 7, 8}, {1, 1});
  // ZQConstIter wraps the atom iterator as a const view. CreateCopy gives an independent iterator
  // that stays on atom 1 while the view moves.
  ZQConstIter<ZQAtomBase> view(c.mol.IterAtoms());
  EXPECT_EQ(view.Target(), c.atoms[0]);
  EXPECT_EQ((*view).GetAtomicNumber(), 6u);
  ++view;
  ZQSystem::ZQIterBase<const ZQAtomBase>* copy = view.CreateCopy();
  view.ToLast();
  EXPECT_EQ(view->GetAtomicNumber(), 8u);
  EXPECT_EQ((*copy)->GetAtomicNumber(), 7u);
  // From the last atom, Backward(2) reaches atom 0 and += 1 moves one step. Forward(5) runs past
  // the end and leaves the view invalid.
  view.Backward(2);
  EXPECT_EQ(view.Target(), c.atoms[0]);
  view += 1;
  EXPECT_EQ(view.Target(), c.atoms[1]);
  view.Forward(5);
  EXPECT_FALSE(view.IsValid());
  delete copy;

  // Concat joins the copy with a second view over the same atoms, giving 3 + 3 = 6 steps. Only the
  // result of Concat is deleted, which leaves the appended view to it.
  ZQSystem::ZQIterBase<const ZQAtomBase>* both =
      ZQConstIter<ZQAtomBase>(c.mol.IterAtoms())
          .CreateCopy()
          ->Concat(new ZQConstIter<ZQAtomBase>(c.mol.IterAtoms()));
  unsigned n = 0;
  for (; both->IsValid(); ++*both) ++n;
  EXPECT_EQ(n, 6u);
  delete both;
}

}  // namespace
}  // namespace ROVeza
