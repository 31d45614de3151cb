// Long random sequences of edits on a default molecule, checking after each
// step that counts, indices, bond lists and coordinates stay consistent, and
// that copies, purges and reorderings keep the graph.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "chem/model/mol_builder.h"
#include "chem/model/mol_impl.h"

namespace ROVeza {
namespace {

using test::Collect;

// The graph as (atomic number, coordinates) per live atom in list order and
// (begin position, end position, order) per live bond in list order.
struct GraphImage {
  // Bonds are stored by position in the live atom list, not by index. Images therefore compare
  // equal across purges and copies that renumber.
  std::vector<unsigned> numbers;
  std::vector<float> coords;
  std::vector<std::vector<unsigned>> bonds;
  bool operator==(const GraphImage&) const = default;
};

GraphImage ImageOf(const ZQMolBase& mol) {
  GraphImage image;
  const auto atoms = Collect(mol.IterAtoms());
  for (const ZQAtomBase* a : atoms) {
    image.numbers.push_back(a->GetAtomicNumber());
    float xyz[3];
    mol.GetCoords(a, xyz);
    image.coords.insert(image.coords.end(), xyz, xyz + 3);
  }
  // Linear search; an atom not in the live list would give atoms.size().
  const auto position = [&](const ZQAtomBase* a) {
    return static_cast<unsigned>(std::find(atoms.begin(), atoms.end(), a) - atoms.begin());
  };
  for (const ZQBondBase* b : Collect(mol.IterBonds()))
    image.bonds.push_back({position(b->GetBeginAtom()), position(b->GetEndAtom()), b->GetOrder()});
  return image;
}

// Counts must match iteration, indices must be unique and below their limits, and every bond must
// appear in both ends' lists. The degree sum must equal twice the bond count.
void CheckConsistent(const ZQMolBase& mol) {
  const auto atoms = Collect(mol.IterAtoms());
  const auto bonds = Collect(mol.IterBonds());
  ASSERT_EQ(atoms.size(), mol.AtomCount());
  ASSERT_EQ(bonds.size(), mol.BondCount());
  std::set<unsigned> atomIdx, bondIdx;
  unsigned degreeSum = 0;
  for (const ZQAtomBase* a : atoms) {
    ASSERT_FALSE(a->IsDeleted());
    ASSERT_LT(a->GetIdx(), mol.AtomIdxLimit());
    ASSERT_TRUE(atomIdx.insert(a->GetIdx()).second);
    ASSERT_EQ(a->OwnerMol(), &mol);
    degreeSum += a->GetDegree();
    ASSERT_EQ(Collect(a->IterBonds()).size(), a->GetDegree());
    ASSERT_EQ(Collect(a->IterNbrs()).size(), a->GetDegree());
  }
  for (const ZQBondBase* b : bonds) {
    ASSERT_LT(b->GetIdx(), mol.BondIdxLimit());
    ASSERT_TRUE(bondIdx.insert(b->GetIdx()).second);
    for (const ZQAtomBase* end : {b->GetBeginAtom(), b->GetEndAtom()}) {
      ASSERT_FALSE(end->IsDeleted());
      const auto list = Collect(end->IterBonds());
      ASSERT_NE(std::find(list.begin(), list.end(), b), list.end());
    }
    ASSERT_EQ(mol.FindBond(b->GetBeginAtom(), b->GetEndAtom()) != nullptr, true);
  }
  ASSERT_EQ(degreeSum, 2 * mol.BondCount());
}

TEST(DefaultMolEditSequence, RandomEditsKeepTheGraphConsistent) {
  // A fixed seed makes every run repeat the same sequence of edits.
  std::mt19937 random(20261212u);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  ZQDefaultMol mol;
  for (int step = 0; step < 3000; ++step) {
    const auto atoms = Collect(mol.IterAtoms());
    const auto bonds = Collect(mol.IterBonds());
    // Out of ten draws, three add an atom, two try a bond, and one each delete an atom, delete a
    // bond, purge, reorder or copy.
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {
        ZQAtomBase* a = mol.NewAtom(1 + static_cast<unsigned>(pick(20)));
        // x is the step number, so every atom gets distinct coordinates.
        const float xyz[3] = {float(step), float(pick(100)), 1.0f};
        mol.SetCoords(a, xyz);
        break;
      }
      case 3:
      case 4:
        if (atoms.size() >= 2) {
          ZQAtomBase* a = atoms[pick(atoms.size())];
          ZQAtomBase* b = atoms[pick(atoms.size())];
          // Self-bonds and duplicate bonds are skipped, so the bond list never holds two bonds on
          // one pair of atoms.
          if (a != b && mol.FindBond(a, b) == nullptr)
            mol.NewBond(a, b, 1 + static_cast<unsigned>(pick(3)));
        }
        break;
      case 5:
        if (!atoms.empty()) mol.DeleteAtom(atoms[pick(atoms.size())]);
        break;
      case 6:
        if (!bonds.empty()) mol.DeleteBond(bonds[pick(bonds.size())]);
        break;
      case 7: {
        const GraphImage before = ImageOf(mol);
        // A purge must keep the image and compact the indices to 0..count-1.
        mol.PurgeDeleted();
        ASSERT_EQ(ImageOf(mol), before);
        ASSERT_EQ(mol.AtomIdxLimit(), mol.AtomCount());
        ASSERT_EQ(mol.BondIdxLimit(), mol.BondCount());
        const auto kept = Collect(mol.IterAtoms());
        for (unsigned i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i]->GetIdx(), i);
        break;
      }
      case 8: {
        std::vector<ZQAtomBase*> order(atoms);
        std::shuffle(order.begin(), order.end(), random);
        // Only half the atoms are named. The check is that they come first in the given order; the
        // rest are not checked.
        order.resize(order.size() / 2);
        mol.OrderAtoms(order);
        const auto now = Collect(mol.IterAtoms());
        ASSERT_TRUE(std::equal(order.begin(), order.end(), now.begin()));
        break;
      }
      case 9: {
        const GraphImage before = ImageOf(mol);
        ZQDefaultMol copy;
        copy.CopyFrom(mol);
        ASSERT_EQ(ImageOf(copy), before);
        CheckConsistent(copy);
        break;
      }
    }
    CheckConsistent(mol);
    // ASSERT in CheckConsistent only leaves that helper. This check stops the loop and records the
    // failing step.
    if (HasFatalFailure()) {
      ADD_FAILURE() << "at step " << step;
      return;
    }
  }
}

}  // namespace
}  // namespace ROVeza
