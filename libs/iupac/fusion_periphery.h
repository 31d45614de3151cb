#pragma once
// The periphery of a fused ring system in the order of its fusion letters.
// Peripheral sides are lettered a, b, c ... around the periphery, starting
// with the side from atom 1 to the next numbered atom and never crossing a
// fusion bond (a bond shared by two rings). For a system numbered around its
// periphery this is the order of the locants; for one that keeps another
// numbering (purine: 1, 2, 3, 4, 9, 8, 7, 5, 6) it is not.

#include <vector>

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A walk around the periphery of one fused ring system. The scratch space of
// its searches is kept between calls, so one walker serves many walks.
class FusionPeriphery {
 public:
  // Ring bond kinds.
  enum class Side { kNotInRing, kPeripheral, kFusion };

  // Whether the bond lies in no ring, on the periphery or between two rings:
  // the bond is a fusion bond when its ends stay joined after the smallest
  // ring through it has lost its other bonds.
  Side KindOf(const ROVeza::ZQBondBase* bond);

  // The peripheral atoms from `one` through its neighbour `next` around the
  // periphery, `one` first; false (and `order` empty) when `next` is not a
  // peripheral neighbour of `one`, an atom has no single way on, or the walk
  // does not come back to `one`.
  bool Walk(const ROVeza::ZQAtomBase* one, const ROVeza::ZQAtomBase* next,
            std::vector<ROVeza::ZQAtomBase*>& order);

 private:
  // Marks a shortest path between a and b that uses no blocked bond, its
  // bonds in `path` (when given); false when there is none.
  bool ShortestPath(const ROVeza::ZQAtomBase* a, const ROVeza::ZQAtomBase* b,
                    std::vector<const ROVeza::ZQBondBase*>* path);
  bool IsBlocked(const ROVeza::ZQBondBase* bond) const;

  // By atom index: the bond through which the search reached the atom, and
  // a search number telling whether it did in the present search.
  std::vector<const ROVeza::ZQBondBase*> reachedBy_;
  std::vector<unsigned> reachedIn_;
  std::vector<const ROVeza::ZQAtomBase*> queue_;
  std::vector<const ROVeza::ZQBondBase*> blocked_;
  unsigned search_ = 0;
};

}  // namespace ZQIUPAC
