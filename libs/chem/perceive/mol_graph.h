#pragma once
// A flat snapshot of a molecule's graph for the whole-molecule perceptions:
// the atoms and bonds by index, the molecule's atom and bond order, and each
// atom's bonds in the order of its bond list as (bond index, neighbour index)
// pairs. Bonds that lack an end atom are left out of the neighbour lists.
// Building it walks the molecule once; the perceptions then run on plain
// arrays. The snapshot is only valid while the molecule's structure does not
// change.

#include <cstdint>
#include <vector>

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

struct ZQGraphEdge {
  std::uint32_t bond;
  std::uint32_t nbr;
};

class ZQMolGraph {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  explicit ZQMolGraph(const ZQMolBase& mol);
  // Hands borrowed arrays back to the thread for the next snapshot.
  ~ZQMolGraph();
  ZQMolGraph(const ZQMolGraph&) = delete;
  ZQMolGraph& operator=(const ZQMolGraph&) = delete;

  unsigned AtomLimit() const { return static_cast<unsigned>(m_a.atoms.size()); }
  unsigned BondLimit() const { return static_cast<unsigned>(m_a.bonds.size()); }
  // Atom (bond) indices in the molecule's atom (bond) order, deleted ones
  // left out.
  const std::vector<std::uint32_t>& AtomOrder() const { return m_a.atomOrder; }
  const std::vector<std::uint32_t>& BondOrder() const { return m_a.bondOrder; }
  ZQAtomBase* Atom(unsigned idx) const { return m_a.atoms[idx]; }
  ZQBondBase* Bond(unsigned idx) const { return m_a.bonds[idx]; }
  // End atom indices of a bond (kNone where it has none).
  std::uint32_t BeginIdx(unsigned bond) const { return m_a.ends[2 * bond]; }
  std::uint32_t EndIdx(unsigned bond) const { return m_a.ends[2 * bond + 1]; }
  const ZQGraphEdge* EdgesBegin(unsigned atom) const {
    return m_a.edges.data() + m_a.edgeStart[atom];
  }
  const ZQGraphEdge* EdgesEnd(unsigned atom) const {
    return m_a.edges.data() + m_a.edgeStart[atom + 1];
  }
  unsigned Degree(unsigned atom) const { return m_a.edgeStart[atom + 1] - m_a.edgeStart[atom]; }

  struct Arrays {
    std::vector<ZQAtomBase*> atoms;
    std::vector<ZQBondBase*> bonds;
    std::vector<std::uint32_t> atomOrder;
    std::vector<std::uint32_t> bondOrder;
    std::vector<std::uint32_t> ends;
    std::vector<std::uint32_t> edgeStart;
    std::vector<ZQGraphEdge> edges;
  };

 private:
  // Enters an atom (bond) under its index unless the index is out of range
  // or taken; a bond's ends are entered when they are atoms of the snapshot.
  void AddAtom(unsigned idx, ZQAtomBase* atom);
  void AddBond(unsigned idx, ZQBondBase* bond, const ZQAtomBase* begin, const ZQAtomBase* end);
  // The atom's index when it is the snapshot's atom there, else kNone.
  std::uint32_t KnownAtomIdx(const ZQAtomBase* atom) const;

  Arrays m_a;
  bool m_borrowed = false;
};

}  // namespace ROVeza
