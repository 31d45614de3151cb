#include "chem/perceive/mol_graph.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ROVeza {

ZQMolGraph::ZQMolGraph(const ZQMolBase& mol)
    : m_atoms(mol.AtomIdxLimit(), nullptr), m_bonds(mol.BondIdxLimit(), nullptr) {
  const unsigned atomLimit = mol.AtomIdxLimit();
  const unsigned bondLimit = mol.BondIdxLimit();
  m_atomOrder.reserve(mol.AtomCount());
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const unsigned idx = a->GetIdx();
    if (idx >= atomLimit || m_atoms[idx] != nullptr) continue;
    m_atoms[idx] = a.Target();
    m_atomOrder.push_back(idx);
  }
  m_bondOrder.reserve(mol.BondCount());
  m_ends.assign(2u * bondLimit, kNone);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    const unsigned idx = b->GetIdx();
    if (idx >= bondLimit || m_bonds[idx] != nullptr) continue;
    m_bonds[idx] = b.Target();
    m_bondOrder.push_back(idx);
    const ZQAtomBase* begin = b->GetBeginAtom();
    const ZQAtomBase* end = b->GetEndAtom();
    if (begin != nullptr && begin->GetIdx() < atomLimit && m_atoms[begin->GetIdx()] == begin)
      m_ends[2u * idx] = begin->GetIdx();
    if (end != nullptr && end->GetIdx() < atomLimit && m_atoms[end->GetIdx()] == end)
      m_ends[2u * idx + 1] = end->GetIdx();
  }
  m_edgeStart.assign(atomLimit + 1u, 0);
  m_edges.reserve(2u * m_bondOrder.size());
  for (unsigned idx = 0; idx < atomLimit; ++idx) {
    m_edgeStart[idx] = static_cast<std::uint32_t>(m_edges.size());
    const ZQAtomBase* atom = m_atoms[idx];
    if (atom == nullptr) continue;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b) {
      const unsigned bidx = b->GetIdx();
      if (bidx >= bondLimit || m_bonds[bidx] != b.Target()) continue;
      const std::uint32_t begin = m_ends[2u * bidx];
      const std::uint32_t end = m_ends[2u * bidx + 1];
      std::uint32_t nbr = kNone;
      if (begin == idx)
        nbr = end;
      else if (end == idx)
        nbr = begin;
      if (nbr == kNone) continue;
      m_edges.push_back({bidx, nbr});
    }
  }
  m_edgeStart[atomLimit] = static_cast<std::uint32_t>(m_edges.size());
}

}  // namespace ROVeza
