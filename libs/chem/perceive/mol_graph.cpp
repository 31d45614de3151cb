#include "chem/perceive/mol_graph.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// Each thread lends the arrays of its last snapshot to the next one, so that
// perceiving one molecule after another allocates nothing once the arrays
// are large enough. A snapshot made while another is alive has its own.
thread_local ZQMolGraph::Arrays t_spare;
thread_local bool t_spareLent = false;

void SwapArrays(ZQMolGraph::Arrays& a, ZQMolGraph::Arrays& b) {
  a.atoms.swap(b.atoms);
  a.bonds.swap(b.bonds);
  a.atomOrder.swap(b.atomOrder);
  a.bondOrder.swap(b.bondOrder);
  a.ends.swap(b.ends);
  a.edgeStart.swap(b.edgeStart);
  a.edges.swap(b.edges);
}

}  // namespace

ZQMolGraph::~ZQMolGraph() {
  if (!m_borrowed) return;
  SwapArrays(m_a, t_spare);
  t_spareLent = false;
}

ZQMolGraph::ZQMolGraph(const ZQMolBase& mol) {
  if (!t_spareLent) {
    t_spareLent = true;
    m_borrowed = true;
    SwapArrays(m_a, t_spare);
  }
  const unsigned atomLimit = mol.AtomIdxLimit();
  const unsigned bondLimit = mol.BondIdxLimit();
  m_a.atoms.assign(atomLimit, nullptr);
  m_a.bonds.assign(bondLimit, nullptr);
  m_a.atomOrder.clear();
  m_a.bondOrder.clear();
  m_a.edges.clear();
  m_a.atomOrder.reserve(mol.AtomCount());
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    const unsigned idx = a->GetIdx();
    if (idx >= atomLimit || m_a.atoms[idx] != nullptr) return;
    m_a.atoms[idx] = a;
    m_a.atomOrder.push_back(idx);
  });
  m_a.bondOrder.reserve(mol.BondCount());
  m_a.ends.assign(2u * bondLimit, kNone);
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
    const unsigned idx = b->GetIdx();
    if (idx >= bondLimit || m_a.bonds[idx] != nullptr) return;
    m_a.bonds[idx] = b;
    m_a.bondOrder.push_back(idx);
    const ZQAtomBase* begin = b->GetBeginAtom();
    const ZQAtomBase* end = b->GetEndAtom();
    if (begin != nullptr && begin->GetIdx() < atomLimit && m_a.atoms[begin->GetIdx()] == begin)
      m_a.ends[2u * idx] = begin->GetIdx();
    if (end != nullptr && end->GetIdx() < atomLimit && m_a.atoms[end->GetIdx()] == end)
      m_a.ends[2u * idx + 1] = end->GetIdx();
  });
  m_a.edgeStart.assign(atomLimit + 1u, 0);
  m_a.edges.reserve(2u * m_a.bondOrder.size());
  for (unsigned idx = 0; idx < atomLimit; ++idx) {
    m_a.edgeStart[idx] = static_cast<std::uint32_t>(m_a.edges.size());
    const ZQAtomBase* atom = m_a.atoms[idx];
    if (atom == nullptr) continue;
    ZQForEachBondOfAtom(atom, [&](ZQBondBase* b) {
      const unsigned bidx = b->GetIdx();
      if (bidx >= bondLimit || m_a.bonds[bidx] != b) return;
      const std::uint32_t begin = m_a.ends[2u * bidx];
      const std::uint32_t end = m_a.ends[2u * bidx + 1];
      std::uint32_t nbr = kNone;
      if (begin == idx)
        nbr = end;
      else if (end == idx)
        nbr = begin;
      if (nbr == kNone) return;
      m_a.edges.push_back({bidx, nbr});
    });
  }
  m_a.edgeStart[atomLimit] = static_cast<std::uint32_t>(m_a.edges.size());
}

}  // namespace ROVeza
