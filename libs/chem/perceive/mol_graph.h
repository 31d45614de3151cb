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
  ZQMolGraph(const ZQMolGraph&) = delete;
  ZQMolGraph& operator=(const ZQMolGraph&) = delete;

  unsigned AtomLimit() const { return static_cast<unsigned>(m_atoms.size()); }
  unsigned BondLimit() const { return static_cast<unsigned>(m_bonds.size()); }
  // Atom (bond) indices in the molecule's atom (bond) order, deleted ones
  // left out.
  const std::vector<std::uint32_t>& AtomOrder() const { return m_atomOrder; }
  const std::vector<std::uint32_t>& BondOrder() const { return m_bondOrder; }
  ZQAtomBase* Atom(unsigned idx) const { return m_atoms[idx]; }
  ZQBondBase* Bond(unsigned idx) const { return m_bonds[idx]; }
  // End atom indices of a bond (kNone where it has none).
  std::uint32_t BeginIdx(unsigned bond) const { return m_ends[2 * bond]; }
  std::uint32_t EndIdx(unsigned bond) const { return m_ends[2 * bond + 1]; }
  const ZQGraphEdge* EdgesBegin(unsigned atom) const { return m_edges.data() + m_edgeStart[atom]; }
  const ZQGraphEdge* EdgesEnd(unsigned atom) const {
    return m_edges.data() + m_edgeStart[atom + 1];
  }
  unsigned Degree(unsigned atom) const { return m_edgeStart[atom + 1] - m_edgeStart[atom]; }

 private:
  std::vector<ZQAtomBase*> m_atoms;
  std::vector<ZQBondBase*> m_bonds;
  std::vector<std::uint32_t> m_atomOrder;
  std::vector<std::uint32_t> m_bondOrder;
  std::vector<std::uint32_t> m_ends;
  std::vector<std::uint32_t> m_edgeStart;
  std::vector<ZQGraphEdge> m_edges;
};

}  // namespace ROVeza
