#include "iupac/ring_keys/ring_skeleton.h"

#include <cstdint>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/remembered_keys.h"
#include "system/iterator.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

// The new hydrogen count of a charged ring atom whose charge only stands for
// a gained or lost hydrogen, or -1 when the charge is kept.
int NeutralHydrogens(const ZQAtomBase& atom) {
  const int q = atom.GetFormalCharge();
  const int n = static_cast<int>(atom.GetImplicitHCount());
  const unsigned v = atom.GetValence();  // bond orders plus implicit hydrogens
  switch (atom.GetAtomicNumber()) {
    case 6:
      if (q == -1 && v == 3) return n + 1;
      if (q == -2 && v == 2) return n + 2;
      return -1;
    case 7:
    case 15:
    case 33:
    case 51:
    case 83:
      if (q == 1 && v == 4 && n > 0) return n - 1;
      if (q == -1 && v == 2) return n + 1;
      return -1;
    case 8:
    case 16:
    case 34:
    case 52:
    case 84:
      if (q == 1 && v == 3 && n > 0) return n - 1;
      return -1;
    default:
      return -1;
  }
}

unsigned SaturatedHydrogens(const ZQAtomBase& atom) {
  const unsigned degree = atom.GetDegree();
  switch (atom.GetAtomicNumber()) {
    case 5:
    case 7:
    case 15:
      return degree < 3 ? 3 - degree : 0;
    case 6:
      return degree <= 3 ? 4 - degree : 0;
    default:
      return 0;
  }
}

std::string WriteKey(const ZQMolBase& mol) {
  std::string key;
  if (!ROVeza::ZQWriteSmilesString(key, mol, kRingKeyOptions)) key.clear();
  return key;
}

// Ring systems recur across molecules (the benzene, pyridine and indole
// rings of a data set), and their keys are remembered per thread under a
// text that fixes the molecule with all its key depends on: for a molecule
// that is one cycle and nothing else, its atoms and bonds read around the
// cycle in the least of its readings (so any numbering and direction meet
// the same text); for any other, its atoms and bonds by index.
enum class KeyView { Ring, Saturated };

constexpr unsigned kLargestRememberedCycle = 64;
constexpr std::size_t kRememberedRings = 4096;

// What the key of view depends on of an atom, or false for a value out of
// range. The saturated skeleton keeps only the element, the ring mark and
// stereo marks (its hydrogens follow from the element and the degree).
bool AtomCode(const ZQAtomBase& a, KeyView view, std::uint64_t& code) {
  const int charge = a.GetFormalCharge();
  const unsigned z = a.GetAtomicNumber(), h = a.GetImplicitHCount(), mass = a.GetMass();
  if (z > 0xffff || h > 0xff || mass > 0xffff || charge < -127 || charge > 127) return false;
  std::uint64_t flags = (a.IsInRing() ? 1u : 0u) | (a.HasStereoSpecified(ROVeza::ZQTagAnyStereo) ? 2u : 0u);
  if (view == KeyView::Saturated) {
    code = z | flags << 16;
    return true;
  }
  flags |= a.IsAromatic() ? 4u : 0u;
  code = z | flags << 16 | static_cast<std::uint64_t>(charge + 128) << 24 |
         static_cast<std::uint64_t>(h) << 32 | static_cast<std::uint64_t>(mass) << 40;
  return true;
}

// The same for a bond (the saturated skeleton's bonds are all single).
bool BondCode(const ZQBondBase& b, KeyView view, std::uint32_t& code) {
  const unsigned order = b.GetOrder();
  if (order > 0xff) return false;
  code = (b.IsInRing() ? 1u : 0u) | (b.HasStereoSpecified(ROVeza::ZQTagAnyStereo) ? 2u : 0u);
  if (view == KeyView::Ring) code |= (b.IsAromatic() ? 4u : 0u) | order << 8;
  return true;
}

template <typename T>
void AppendCode(std::string& text, T code) {
  text.append(reinterpret_cast<const char*>(&code), sizeof code);
}

// The cycle of mol in its least reading as text; empty when mol is not one
// cycle of at most kLargestRememberedCycle atoms or has a value out of range.
std::string CycleText(const ZQMolBase& mol, KeyView view) {
  const unsigned n = mol.AtomCount();
  if (n < 3 || n > kLargestRememberedCycle || mol.BondCount() != n) return std::string();
  std::uint64_t atomCode[kLargestRememberedCycle];
  std::uint32_t bondCode[kLargestRememberedCycle];  // of the bond from atom i to atom i + 1
  ZQAtomBase* start = nullptr;
  ROVeza::ZQForEachAtomOfMol(mol, [&start](ZQAtomBase* atom) {
    if (start == nullptr) start = atom;
  });
  ZQAtomBase* atom = start;
  ZQBondBase* from = nullptr;
  for (unsigned i = 0; i < n; ++i) {
    if (atom->GetDegree() != 2) return std::string();
    ZQBondBase* next = nullptr;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      if (bond != from && next == nullptr) next = bond;
    });
    if (next == nullptr || !AtomCode(*atom, view, atomCode[i]) || !BondCode(*next, view, bondCode[i]))
      return std::string();
    from = next;
    atom = next->OtherEnd(atom);
    if (atom == nullptr || (atom == start) != (i + 1 == n)) return std::string();
  }
  // Reading r of 2n: from atom r / 2, forwards when r is even. The bond after
  // atom a read backwards is the one before it.
  const auto atomAt = [n](unsigned r, unsigned k) {
    const unsigned a = r / 2;
    return r % 2 == 0 ? (a + k) % n : (a + n - k % n) % n;
  };
  const auto bondAfter = [n](unsigned r, unsigned a) { return r % 2 == 0 ? a : (a + n - 1) % n; };
  const auto less = [&](unsigned x, unsigned y) {
    for (unsigned k = 0; k < n; ++k) {
      const unsigned ax = atomAt(x, k), ay = atomAt(y, k);
      if (atomCode[ax] != atomCode[ay]) return atomCode[ax] < atomCode[ay];
      const std::uint32_t bx = bondCode[bondAfter(x, ax)], by = bondCode[bondAfter(y, ay)];
      if (bx != by) return bx < by;
    }
    return false;
  };
  unsigned best = 0;
  for (unsigned r = 1; r < 2 * n; ++r)
    if (less(r, best)) best = r;
  std::string text(1, view == KeyView::Ring ? 'R' : 'S');
  text.reserve(1 + n * (sizeof(std::uint64_t) + sizeof(std::uint32_t)));
  for (unsigned k = 0; k < n; ++k) {
    const unsigned a = atomAt(best, k);
    AppendCode(text, atomCode[a]);
    AppendCode(text, bondCode[bondAfter(best, a)]);
  }
  return text;
}

// The atoms of mol in its order with their indices, and its bonds with the
// indices of their ends, as text; empty for a value out of range.
std::string ListingText(const ZQMolBase& mol, KeyView view) {
  std::string text(1, view == KeyView::Ring ? 'r' : 's');
  text.reserve(1 + 12 * static_cast<std::size_t>(mol.AtomCount() + mol.BondCount()));
  bool fits = true;
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) {
    std::uint64_t code = 0;
    if (!fits || !AtomCode(*atom, view, code)) {
      fits = false;
      return;
    }
    AppendCode(text, static_cast<std::uint32_t>(atom->GetIdx()));
    AppendCode(text, code);
  });
  text += '|';
  ROVeza::ZQForEachBondOfMol(mol, [&](ZQBondBase* bond) {
    std::uint32_t code = 0;
    const ZQAtomBase* b = bond->GetBeginAtom();
    const ZQAtomBase* e = bond->GetEndAtom();
    if (!fits || b == nullptr || e == nullptr || !BondCode(*bond, view, code)) {
      fits = false;
      return;
    }
    AppendCode(text, static_cast<std::uint32_t>(b->GetIdx()));
    AppendCode(text, static_cast<std::uint32_t>(e->GetIdx()));
    AppendCode(text, code);
  });
  return fits ? text : std::string();
}

// The key of mol under view: remembered, or (the first time, and for a
// molecule no text fixes) written by write.
template <typename Write>
std::string RememberedKey(const ZQMolBase& mol, KeyView view, Write write) {
  std::string text = CycleText(mol, view);
  if (text.empty()) text = ListingText(mol, view);
  thread_local RememberedKeys remembered(kRememberedRings);
  return remembered.Get(std::move(text), write);
}

}  // namespace

void NeutraliseRingIons(ZQMolBase& mol) {
  ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms());
  for (; atom; ++atom) {
    if (atom->GetFormalCharge() == 0) continue;
    const int n = NeutralHydrogens(*atom);
    if (n < 0) continue;
    atom->SetImplicitHCount(static_cast<unsigned>(n));
    atom->SetFormalCharge(0);
  }
}

void SaturateRingSkeleton(ZQMolBase& mol) {
  {
    ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds());
    for (; bond; ++bond) {
      bond->SetOrder(1);
      bond->SetAromatic(false);
    }
  }
  ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms());
  for (; atom; ++atom) {
    atom->SetAromatic(false);
    atom->SetFormalCharge(0);
    atom->SetMass(0);
    atom->SetImplicitHCount(SaturatedHydrogens(*atom));
  }
}

void BareRingSkeleton(ZQMolBase& mol) {
  {
    ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds());
    for (; bond; ++bond) {
      bond->SetAromatic(false);
      bond->SetInRing(true);
      bond->SetOrder(1);
    }
  }
  ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms());
  for (; atom; ++atom) {
    atom->SetAtomicNumber(0);
    atom->SetAromatic(false);
    atom->SetImplicitHCount(0);
    atom->SetFormalCharge(0);
    atom->SetInRing(true);
    atom->SetMass(0);
    atom->SetMapNumber(0);
  }
}

void PrepareRingSystemCopy(ZQMolBase& mol) {
  NeutraliseRingIons(mol);
  ROVeza::ZQPerceiveRingMembership(mol);
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 6, false);
}

std::string RingKey(const ZQMolBase& mol) {
  return RememberedKey(mol, KeyView::Ring, [&mol] { return WriteKey(mol); });
}

std::string SaturatedRingKey(const ZQMolBase& mol) {
  return RememberedKey(mol, KeyView::Saturated, [&mol] {
    ROVeza::ZQGraphMol copy(mol);
    SaturateRingSkeleton(*copy);
    return WriteKey(*copy);
  });
}

std::string BareRingKey(const ZQMolBase& mol) {
  ROVeza::ZQGraphMol copy(mol);
  BareRingSkeleton(*copy);
  return WriteKey(*copy);
}

}  // namespace ZQIUPAC
