/*
 * Builds the flat graph snapshot in three passes: atoms by index, then bonds by index with their
 * ends resolved to snapshot atoms, then each atom's edges in its bond-list order. The edges are
 * stored in one array that edgeStart slices per atom. The arrays come from a thread-local spare
 * when no other live snapshot on the thread holds it, and the destructor swaps them back, so their
 * capacity carries over to the next snapshot.
 */
#include "chem/perceive/mol_graph.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/bond_walk.h"
#include "system/iterator.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

// Each thread lends the arrays of its last snapshot to the next one, so that
// perceiving one molecule after another allocates nothing once the arrays
// are large enough. A snapshot made while another is alive has its own.
thread_local ZQMolGraph::Arrays t_spare;
// True while a live snapshot on this thread holds the spare arrays.
thread_local bool t_spareLent = false;

// Swaps vector buffers member by member, so lending and returning move no elements.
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

// Only the snapshot that borrowed hands its arrays back; a snapshot with its own arrays frees
// them.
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
  // assign and clear keep existing capacity, so a borrowed set is reused without reallocating once
  // it is large enough.
  m_a.atoms.assign(atomLimit, nullptr);
  m_a.bonds.assign(bondLimit, nullptr);
  m_a.atomOrder.clear();
  m_a.bondOrder.clear();
  m_a.edges.clear();
  m_a.atomOrder.reserve(mol.AtomCount());
  m_a.bondOrder.reserve(mol.BondCount());
  // Two ends per bond, kNone until AddBond resolves them.
  m_a.ends.assign(2u * bondLimit, kNone);
  // The default molecule holds only atoms and bonds of its own classes,
  // whose indices are read without virtual calls.
  if (mol.TypeId() == ZQSystem::ZQTypeIdOf<ZQDefaultMol>()) {
    // All atoms are entered before any bond, since AddBond resolves ends only to atoms already in
    // the snapshot.
    ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
      AddAtom(static_cast<const ZQDefaultAtom*>(a)->GetIdx(), a);
    });
    ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
      const ZQDefaultBond* bond = static_cast<const ZQDefaultBond*>(b);
      AddBond(bond->GetIdx(), b, bond->GetBeginAtom(), bond->GetEndAtom());
    });
  } else {
    ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) { AddAtom(a->GetIdx(), a); });
    ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
      AddBond(b->GetIdx(), b, b->GetBeginAtom(), b->GetEndAtom());
    });
  }
  m_a.edgeStart.assign(atomLimit + 1u, 0);
  m_a.edges.reserve(2u * m_a.bondOrder.size());
  for (unsigned idx = 0; idx < atomLimit; ++idx) {
    m_a.edgeStart[idx] = static_cast<std::uint32_t>(m_a.edges.size());
    const ZQAtomBase* atom = m_a.atoms[idx];
    if (atom == nullptr) continue;
    ZQForEachBondOfAtom(atom, [&](ZQBondBase* b) {
      const unsigned bidx = b->GetIdx();
      // Skips bonds beyond the limit or not entered under their index; with a duplicate index the
      // first bond is the one kept.
      if (bidx >= bondLimit || m_a.bonds[bidx] != b) return;
      const std::uint32_t begin = m_a.ends[2u * bidx];
      const std::uint32_t end = m_a.ends[2u * bidx + 1];
      std::uint32_t nbr = kNone;
      if (begin == idx)
        nbr = end;
      else if (end == idx)
        nbr = begin;
      // A bond whose far end did not resolve, or whose recorded ends do not include this atom,
      // gets no edge.
      if (nbr == kNone) return;
      m_a.edges.push_back({bidx, nbr});
    });
  }
  m_a.edgeStart[atomLimit] = static_cast<std::uint32_t>(m_a.edges.size());
}

void ZQMolGraph::AddAtom(unsigned idx, ZQAtomBase* atom) {
  // The first atom under an index wins; later atoms with that index stay out of atomOrder as well.
  if (idx >= m_a.atoms.size() || m_a.atoms[idx] != nullptr) return;
  m_a.atoms[idx] = atom;
  m_a.atomOrder.push_back(idx);
}

void ZQMolGraph::AddBond(unsigned idx, ZQBondBase* bond, const ZQAtomBase* begin,
                         const ZQAtomBase* end) {
  if (idx >= m_a.bonds.size() || m_a.bonds[idx] != nullptr) return;
  m_a.bonds[idx] = bond;
  m_a.bondOrder.push_back(idx);
  m_a.ends[2u * idx] = KnownAtomIdx(begin);
  m_a.ends[2u * idx + 1] = KnownAtomIdx(end);
}

std::uint32_t ZQMolGraph::KnownAtomIdx(const ZQAtomBase* atom) const {
  if (atom == nullptr) return kNone;
  const unsigned idx = atom->GetIdx();
  // Identity is checked as well as range, so an atom that is not the snapshot's atom at its index
  // resolves to kNone.
  return idx < m_a.atoms.size() && m_a.atoms[idx] == atom ? idx : kNone;
}

}  // namespace ROVeza
