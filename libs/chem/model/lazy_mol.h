#pragma once
// The lazily unpacked molecule (factory type 2): a default molecule that can
// give up its graph and keep only one binary molecule record, rebuilt into
// a graph on demand. Compress packs, UnCompress unpacks; no other operation
// unpacks. The record is written and read through the binary services that
// the binary-format library installs (binary_seam.h).
//
// The record ZQMolBaseDBImpl forwards every graph operation to a default
// graph record while unpacked. Packed, queries see an empty molecule; an
// edit first unpacks (Clear and CopyFrom, which replace everything, start
// from an empty graph instead), so that no edit is lost or reaches a graph
// that is not there.
//
// The molecule notes whether its graph changed since the last unpack
// (Clear, CopyFrom, new and deleted atoms and bonds; property edits, titles
// and coordinates do not count), so that packing an unchanged molecule only
// drops the graph and keeps the bytes it has.

#include <string>
#include <vector>

#include "chem/model/mol_impl.h"

namespace ROVeza {

class ZQMolBaseDBImpl {
 public:
  explicit ZQMolBaseDBImpl(ZQMolBase* owner);
  ZQMolBaseDBImpl(const ZQMolBaseDBImpl&) = delete;
  ZQMolBaseDBImpl& operator=(const ZQMolBaseDBImpl&) = delete;
  ~ZQMolBaseDBImpl();

  // The copy of a lazily unpacked molecule: the mark and the bytes, and a
  // copy of the graph when the other one is unpacked (else packed too).
  void Duplicate(const ZQMolBaseDBImpl& other);

  // Writes the record when there are no bytes yet or the graph changed,
  // then drops the graph. False, with graph and bytes kept, when the record
  // cannot be written.
  bool Compress();
  // Rebuilds the graph from the bytes. The molecule keeps the generic data
  // it held while packed; what the record brings of it is dropped. False
  // when the record does not read back whole.
  bool UnCompress();
  bool IsPacked() const { return m_graph == nullptr; }
  bool IsModified() const { return m_modified; }
  const std::string& Bytes() const { return m_bytes; }

  void Clear();
  bool CopyFrom(const ZQMolBase& source, bool copyCoords);

  unsigned AtomCount() const { return View().AtomCount(); }
  unsigned BondCount() const { return View().BondCount(); }
  bool HasAtoms() const { return View().HasAtoms(); }
  unsigned CountRotors() const { return View().CountRotors(); }

  bool SetEnergy(float energy) { return Edit().SetEnergy(energy); }
  double GetEnergy() const { return View().GetEnergy(); }
  bool SetTitle(const std::string& title) { return Edit().SetTitle(title); }
  bool SetTitle(const char* title) { return Edit().SetTitle(title); }
  const char* GetTitle() const { return View().GetTitle(); }

  bool SetCoords(const float* coords) { return Edit().SetCoords(coords); }
  bool SetCoords(const double* coords) { return Edit().SetCoords(coords); }
  bool SetCoords(const ZQAtomBase* atom, const float* coords) { return Edit().SetCoords(atom, coords); }
  bool SetCoords(const ZQAtomBase* atom, const double* coords) { return Edit().SetCoords(atom, coords); }
  bool GetCoords(float* coords) const { return View().GetCoords(coords); }
  bool GetCoords(double* coords) const { return View().GetCoords(coords); }
  bool GetCoords(const ZQAtomBase* atom, float* coords) const { return View().GetCoords(atom, coords); }
  bool GetCoords(const ZQAtomBase* atom, double* coords) const { return View().GetCoords(atom, coords); }

  unsigned AtomIdxLimit() const { return View().AtomIdxLimit(); }
  unsigned BondIdxLimit() const { return View().BondIdxLimit(); }
  unsigned TakeAtomIdx() { return Edit().TakeAtomIdx(); }
  unsigned TakeBondIdx() { return Edit().TakeBondIdx(); }
  void AppendAtom(ZQAtomBase* atom) {
    Edit().AppendAtom(atom);
    m_modified = true;
  }
  void AppendBond(ZQBondBase* bond) {
    Edit().AppendBond(bond);
    m_modified = true;
  }

  ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const { return View().FindAtom(pred); }
  ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const { return View().FindBond(pred); }
  bool DeleteAtom(ZQAtomBase* atom) {
    m_modified = true;
    return Edit().DeleteAtom(atom);
  }
  bool DeleteBond(ZQBondBase* bond) {
    m_modified = true;
    return Edit().DeleteBond(bond);
  }
  bool PurgeDeleted() { return Edit().PurgeDeleted(); }
  bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms) { return Edit().OrderAtoms(atoms); }
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds) { return Edit().OrderBonds(bonds); }

  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
    return View().IterAtoms(pred);
  }
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const { return View().IterAtoms(); }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
    return View().IterBonds(pred);
  }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const { return View().IterBonds(); }

  bool SetDimension(int dimension) { return Edit().SetDimension(dimension); }
  int GetDimension() const { return View().GetDimension(); }
  bool TestFlags(unsigned mask) const { return View().TestFlags(mask); }
  bool SetFlags(unsigned mask, bool on) { return Edit().SetFlags(mask, on); }
  void ClearFlags() {
    if (m_graph) m_graph->ClearFlags();
  }

 private:
  // The graph, or an empty record while packed.
  const ZQMolBaseImpl& View() const;
  // The graph, unpacked first when packed.
  ZQMolBaseImpl& Edit();

  bool m_modified = false;
  ZQMolBase* m_owner;
  ZQMolBaseImpl* m_graph;
  std::string m_bytes;
};

using ZQLazyMol = ZQMolTmplt<ZQMolBaseDBImpl, ZQDefaultAtom, ZQDefaultBond>;

}  // namespace ROVeza
