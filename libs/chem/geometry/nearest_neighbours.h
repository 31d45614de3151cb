#pragma once
// Nearest-neighbour search over the atoms of a molecule: every atom strictly
// within a maximum distance of a point, of an atom, or of each atom of a
// second molecule (ZQNearestNbrs), and every pair of atoms of one molecule
// closer than the maximum distance (ZQGetSelfNbrs). Results are ZQNbrs
// records delivered through new iterators that the caller owns.
//
// Method: 0 automatic (above 100 atoms the spatial hash, 13 to 100 the
// z-sorted array, 2 to 12 all-by-all, below 2 the hash), 1 all-by-all,
// 2 z-sorted, any other value the spatial hash. Every method gives the same
// set of records; their order may differ.
//
// Distances are squared, formed in double precision from the float
// coordinates axis by axis (x, then y, then z); a pair is reported only when
// the squared distance is strictly below the squared maximum distance.
//
// A ZQNearestNbrs copies the coordinates of the indexed molecule when it is
// built, so later coordinate changes are not seen; it keeps pointers to the
// molecule's atoms (all-by-all: a live atom iterator of the molecule), so the
// molecule must outlive it and keep its atoms.

#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ROVeza {

struct ZQNbrs {
  // The atom of the indexed molecule; for self pairs the earlier atom.
  ZQAtomBase* indexedAtom = nullptr;
  // The atom whose neighbourhood was asked for: null for a point; for self
  // pairs the later atom.
  ZQAtomBase* queryAtom = nullptr;
  double squaredDistance = 0.0;
};

// One search method over an indexed molecule.
class ZQNearestNbrsImpl {
 public:
  virtual ~ZQNearestNbrsImpl() = default;
  virtual ZQSystem::ZQIterBase<ZQNbrs>* GetNbrs(float x, float y, float z) const = 0;
  virtual ZQSystem::ZQIterBase<ZQNbrs>* GetNbrs(const ZQAtomBase* atom) const = 0;
  // Null when the query molecule's coordinates cannot be read.
  virtual ZQSystem::ZQIterBase<ZQNbrs>* GetNbrs(const ZQMolBase& query) const = 0;

 protected:
  explicit ZQNearestNbrsImpl(double maxDist) : m_maxDist2(maxDist * maxDist) {}
  double m_maxDist2;
};

class ZQNearestNbrs {
 public:
  // A molecule without atoms or a maximum distance not above 0 gives a
  // warning and an object whose every query warns and returns an empty
  // iterator.
  ZQNearestNbrs(const ZQMolBase& mol, double maxDist, unsigned method = 0);
  ~ZQNearestNbrs();
  ZQNearestNbrs(const ZQNearestNbrs&) = delete;
  ZQNearestNbrs& operator=(const ZQNearestNbrs&) = delete;

  // Indexed atoms near a point (query atom null).
  ZQSystem::ZQIterBase<ZQNbrs>* GetNbrs(float x, float y, float z) const;
  // Indexed atoms near an atom of any molecule, its position read from its
  // own molecule; an atom of the indexed molecule finds itself at 0.
  ZQSystem::ZQIterBase<ZQNbrs>* GetNbrs(const ZQAtomBase* atom) const;
  // Every (indexed atom, query atom) pair, grouped by query atom in the
  // query molecule's atom order; null when its coordinates cannot be read.
  ZQSystem::ZQIterBase<ZQNbrs>* GetNbrs(const ZQMolBase& query) const;

 private:
  ZQNearestNbrsImpl* m_impl;
};

// GetNbrs(query) of a temporary ZQNearestNbrs over indexed.
ZQSystem::ZQIterBase<ZQNbrs>* ZQGetNbrs(const ZQMolBase& indexed, const ZQMolBase& query,
                                        double maxDist, unsigned method = 0);

// Every unordered pair of the molecule's atoms closer than maxDist, each once
// and never an atom with itself, from coordinates by atom index (three per
// index, AtomIdxLimit entries). Fewer than two atoms or a maximum distance
// not above 0 give an empty iterator.
ZQSystem::ZQIterBase<ZQNbrs>* ZQGetSelfNbrs(const ZQMolBase& mol, const float* coords,
                                            double maxDist, unsigned method = 0);
ZQSystem::ZQIterBase<ZQNbrs>* ZQGetSelfNbrs(const ZQMolBase& mol, const double* coords,
                                            double maxDist, unsigned method = 0);
// From the molecule's own coordinates; null when it has none to give.
ZQSystem::ZQIterBase<ZQNbrs>* ZQGetSelfNbrs(const ZQMolBase& mol, double maxDist,
                                            unsigned method = 0);

}  // namespace ROVeza
