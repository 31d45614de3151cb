#pragma once
// Aromatic candidates of MDL query drawings: which atoms and bonds of a
// molecule read in query mode may stand for aromatic ones, given the query
// bond types (single or double, any, aromatic and the like) drawn on its
// five- and six-membered rings. Also the tests on query bond types and query
// atoms that the query builder shares, and the ring enumeration and ring
// walk the marks rest on.

#include <vector>

#include "system/function.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

// The in-ring mark of an atom or a bond as a predicate.
class ZQAtomIsInRing final : public ZQSystem::ZQUnaryPredicate<ZQAtomBase> {
 public:
  bool operator()(const ZQAtomBase& atom) const override;
  ZQAtomIsInRing* CreateCopy() const override { return new ZQAtomIsInRing; }
};
class ZQBondIsInRing final : public ZQSystem::ZQUnaryPredicate<ZQBondBase> {
 public:
  bool operator()(const ZQBondBase& bond) const override;
  ZQBondIsInRing* CreateCopy() const override { return new ZQBondIsInRing; }
};

// A ring as its atoms, ordered by atom index, each once.
using ZQRingAtomSet = std::vector<ZQAtomBase*>;

// Sets of MDL query bond types (bit t for type t).
enum ZQMDLBondTypeSet : unsigned {
  ZQMDLSingleCapable = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 8),
  ZQMDLDoubleCapable = (1u << 2) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8),
  ZQMDLAromaticCapable = (1u << 4) | (1u << 6) | (1u << 7) | (1u << 8),
  ZQMDLPlainBondTypes = (1u << 1) | (1u << 2) | (1u << 3),
};

// A walk around one ring: the bonds of a ring of n atoms in ring order.
//   for (ZQBondBase* b = walk.LastBond(); b != nullptr; b = walk.Step()) ...
class ZQRingWalker {
 public:
  // Starts at the first atom of the set that has a bond to another atom of
  // the set and takes its first bond into the set (sets of more than two
  // atoms; otherwise the walk is empty).
  explicit ZQRingWalker(const ZQRingAtomSet& ring);
  // Unless first is set, removes the current atom from the set; then the
  // first bond of the current atom (in its bond order) whose other end is
  // still in the set and which is not the last bond, or null.
  ZQBondBase* NextBond(bool first);
  // Moves the walk over the bond: it becomes the last bond and its other end
  // the current atom.
  void MoveOver(ZQBondBase* bond);
  // NextBond(false), and MoveOver the bond found; null at the end.
  ZQBondBase* Step();
  ZQAtomBase* CurrentAtom() const { return m_current; }
  ZQBondBase* LastBond() const { return m_last; }

 private:
  ZQRingAtomSet m_atoms;
  ZQAtomBase* m_current = nullptr;
  ZQBondBase* m_last = nullptr;
};

// The search steps (bonds followed) one ring enumeration may take.
inline constexpr unsigned long ZQRingSearchStepBudget = 1000000;

// Every simple cycle of exactly n atoms over ring bonds, each atom set once,
// in the order found. Reads the in-ring marks as they are. A search that
// runs out of its step budget warns and returns the rings found so far.
std::vector<ZQRingAtomSet> ZQFindRingsOfSize(const ZQMolBase& mol, unsigned n);

// The bond's MDL query type: the stored "MDLQueryBondType", else its order.
unsigned ZQMDLQueryBondType(const ZQBondBase* bond);
// Whether the bond's query type is in the set (ZQMDLBondTypeSet bits).
bool ZQQueryBondTypeIn(const ZQBondBase* bond, unsigned set);
// Whether the atom is no list, "A" or "Q" atom.
bool ZQIsPlainMDLAtom(const ZQAtomBase* atom);
// Whether some atom is not plain or some bond's query type is not 1 to 3.
bool ZQHasMDLQueryFeatures(const ZQMolBase& mol);
// Whether a walk around the ring meets a bond of a query type outside 1 to 3
// or an end atom that is not plain.
bool ZQRingHasMDLQueryFeatures(const ZQRingAtomSet& ring);
// Marks every bond of a walk around the ring and both its end atoms.
void ZQMarkAromaticCandidateRing(const ZQRingAtomSet& ring, std::vector<unsigned char>& atomMarks,
                                 std::vector<unsigned char>& bondMarks);
// Fills the marks (resized to the index limits and cleared first): aromatic
// atoms and bonds, then, when the molecule has a query feature, the atoms
// and bonds of six-membered rings whose query types allow alternating single
// and double bonds, and of five-membered rings with a query feature of their
// own that may be aromatic.
void ZQFindAromaticCandidates(const ZQMolBase& mol, std::vector<unsigned char>& atomMarks,
                              std::vector<unsigned char>& bondMarks);

}  // namespace ROVeza
