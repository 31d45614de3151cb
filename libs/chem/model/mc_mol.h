#pragma once
// The multi-conformer molecule: one graph (atoms, bonds, title, flags,
// generic data) and an ordered list of conformers, each with its own
// coordinates, energy, dimension, title and generic data. Coordinate,
// energy and dimension calls go to the active conformer, the front of the
// active-conformer stack; graph edits are passed on to the conformers so
// that their arrays follow the atom indices.

#include <deque>
#include <string>
#include <vector>

#include "chem/model/conformer.h"
#include "chem/model/mol_impl.h"

namespace ROVeza {

template <class T, int D, class Conf>
class ZQMCMolTmplt;
template <class T, int D>
class ZQMCMolImpl;

template <>
class ZQMCMolBaseT<float, 3> : public ZQMolBase {
 public:
  using Conf = ZQConfBaseT<float, 3>;
  using ConfPredicate = ZQSystem::ZQUnaryPredicate<Conf>;

  ~ZQMCMolBaseT() override = default;
  bool IsA(int typeId) const override;
  // DuplicateMCMol.
  ZQSystem::ZQBase* CreateCopy() const override;
  // A default molecule (factory type 1): the graph with the active
  // conformer's coordinates.
  ZQMolBase* DuplicateMol() const override;
  bool Compress() override { return false; }
  bool UnCompress() override { return false; }
  bool HasAtoms() const override { return false; }

  virtual ZQMCMolBaseT* DuplicateMCMol() const = 0;
  // CopyFrom with the conformer (or any molecule) as source.
  virtual bool CopyFromConf(const ZQMolBase& source) = 0;
  virtual bool CopyFromMCMol(const ZQMCMolBaseT& source) = 0;
  // Replaces the front of the active stack.
  virtual bool SetActiveConf(Conf* conf) = 0;
  // The front of the active stack; on an empty stack the first live
  // conformer is made active; null when there is none.
  virtual Conf* GetActiveConf() const = 0;
  virtual bool PushActiveConf(Conf* conf) = 0;
  // Removes the front, then answers GetActiveConf.
  virtual Conf* PopActiveConf() = 0;
  virtual unsigned ConfIdxLimit() const = 0;
  // New conformers, listed, indexed, owned by the molecule; the first one
  // listed becomes active.
  virtual Conf* NewConf(const Conf& source, const ZQTransformChain& chain) = 0;
  virtual Conf* NewConf(const Conf& source, const std::vector<ZQTorsion>& torsions) = 0;
  virtual Conf* NewConf(const Conf& source) = 0;
  virtual Conf* NewConf(const ZQMolBase& source) = 0;
  virtual Conf* NewConf(const double* coords) = 0;
  virtual Conf* NewConf(const float* coords) = 0;
  virtual Conf* NewConf() = 0;
  virtual unsigned NumConfs() const = 0;
  // Puts the new conformer (taken over) in the old one's place and destroys
  // the old one; false, nothing taken, when old is not listed.
  virtual bool ReplaceConf(Conf* oldConf, Conf* newConf) = 0;
  virtual Conf* GetConf(const ConfPredicate& pred) const = 0;
  virtual void DeleteAllConfs() = 0;
  // Marks the conformer deleted until PurgeConfs and takes its first entry
  // off the active stack.
  virtual bool DeleteConf(Conf* conf) = 0;
  virtual bool IsConfDeleted(const Conf* conf) const = 0;
  // Destroys the marked conformers and renumbers the rest from 0.
  virtual bool PurgeConfs() = 0;
  // The given conformers first, in order, then the others as they were.
  virtual bool OrderConfs(const std::vector<Conf*>& order) = 0;
  virtual ZQSystem::ZQIterBase<Conf>* GetConfs(const ConfPredicate& pred) const = 0;
  virtual ZQSystem::ZQIterBase<Conf>* GetConfs() const = 0;
  // Empties the graph and the generic data; the conformers stay.
  virtual void ResetMol() = 0;
  virtual void ResetData() = 0;
  // One new empty active conformer in place of all; the graph stays.
  virtual void ResetConfs() = 0;

 protected:
  ZQMCMolBaseT() = default;
  ZQMCMolBaseT(const ZQMCMolBaseT&) = default;
  explicit ZQMCMolBaseT(const ZQSystem::ZQBase& data) : ZQMolBase() {
    static_cast<ZQSystem::ZQBase&>(*this) = data;
  }
};

template <>
class ZQMCMolImpl<float, 3> {
 public:
  ZQMCMolBaseT<float, 3>* owner = nullptr;
  std::vector<ZQConfBaseT<float, 3>*> conformers;
  unsigned nextIndex = 0;
  std::deque<ZQConfBaseT<float, 3>*> active;
  unsigned deletedCount = 0;
};

// The operations of the multi-conformer molecule over its two records, the
// conformer record and the graph record, which it owns by pointer so that
// a kind may give them up (the lazily unpacked one, while packed). Without
// records, queries see an empty molecule with no conformer and edits first
// unpack (UnCompress); Clear and the copies, which replace everything,
// start from new empty records instead. Every operation that changes the
// molecule marks it modified; queries, MarkReaction and changes made
// directly on a conformer, atom or bond do not.
class ZQMCMolCore : public ZQMCMolBaseT<float, 3> {
 public:
  ~ZQMCMolCore() override;

  void Clear() override;
  bool CopyFrom(const ZQMolBase& source) override;
  unsigned AtomCount() const override { return Graph().AtomCount(); }
  unsigned BondCount() const override { return Graph().BondCount(); }
  unsigned CountOf(unsigned kind) const override;
  bool HasAtoms() const override { return AtomCount() != 0; }
  bool SetEnergy(double energy) override;
  bool SetEnergy(float energy) override;
  bool SetTitle(const std::string& title) override;
  bool SetTitle(const char* title) override;
  bool SetCoords(const double* coords) override;
  bool SetCoords(const float* coords) override;
  bool SetCoords(const ZQAtomBase* atom, const double* coords) override;
  bool SetCoords(const ZQAtomBase* atom, const float* coords) override;
  double GetEnergy() const override;
  unsigned AtomIdxLimit() const override { return Graph().AtomIdxLimit(); }
  unsigned BondIdxLimit() const override { return Graph().BondIdxLimit(); }
  const char* GetTitle() const override;
  ZQAtomBase* FindAtom(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override {
    return Graph().FindAtom(pred);
  }
  using ZQMolBase::FindBond;
  ZQBondBase* FindBond(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override {
    return Graph().FindBond(pred);
  }
  bool GetCoords(double* coords) const override;
  bool GetCoords(float* coords) const override;
  bool GetCoords(const ZQAtomBase* atom, double* coords) const override;
  bool GetCoords(const ZQAtomBase* atom, float* coords) const override;
  ZQAtomBase* NewAtom(const ZQAtomBase& source) override;
  ZQAtomBase* NewAtom(unsigned atomicNumber) override;
  ZQBondBase* NewBond(ZQAtomBase* begin, ZQAtomBase* end, unsigned order) override;
  bool DeleteAtom(ZQAtomBase* atom) override;
  bool DeleteBond(ZQBondBase* bond) override;
  bool IsBondDeleted(const ZQBondBase* bond) const override { return bond->IsDeleted(); }
  bool IsAtomDeleted(const ZQAtomBase* atom) const override { return atom->IsDeleted(); }
  bool PurgeDeleted() override;
  bool OrderAtoms(const std::vector<ZQAtomBase*>& atoms) override;
  bool OrderBonds(const std::vector<ZQBondBase*>& bonds) override;
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const override {
    return Graph().IterAtoms(pred);
  }
  ZQSystem::ZQIterBase<ZQAtomBase>* IterAtoms() const override { return Graph().IterAtoms(); }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const override {
    return Graph().IterBonds(pred);
  }
  ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const override { return Graph().IterBonds(); }
  bool SetDimension(int dimension) override;
  int GetDimension() const override;
  bool TestFlags(unsigned mask) const override { return Graph().TestFlags(mask); }
  bool SetFlags(unsigned mask, bool on) override;
  void ClearFlags() override;

  bool CopyFromConf(const ZQMolBase& source) override { return CopyFrom(source); }
  bool CopyFromMCMol(const ZQMCMolBaseT& source) override;
  bool SetActiveConf(Conf* conf) override;
  Conf* GetActiveConf() const override;
  bool PushActiveConf(Conf* conf) override;
  Conf* PopActiveConf() override;
  unsigned ConfIdxLimit() const override { return ConfRecord().nextIndex; }
  Conf* NewConf(const Conf& source, const ZQTransformChain& chain) override;
  Conf* NewConf(const Conf& source, const std::vector<ZQTorsion>& torsions) override;
  Conf* NewConf(const Conf& source) override;
  Conf* NewConf(const ZQMolBase& source) override;
  Conf* NewConf(const double* coords) override;
  Conf* NewConf(const float* coords) override;
  Conf* NewConf() override;
  unsigned NumConfs() const override { return CountOf(3); }
  bool ReplaceConf(Conf* oldConf, Conf* newConf) override;
  Conf* GetConf(const ConfPredicate& pred) const override;
  void DeleteAllConfs() override;
  bool DeleteConf(Conf* conf) override;
  bool IsConfDeleted(const Conf* conf) const override { return conf->IsDeleted(); }
  bool PurgeConfs() override;
  bool OrderConfs(const std::vector<Conf*>& order) override;
  ZQSystem::ZQIterBase<Conf>* GetConfs(const ConfPredicate& pred) const override;
  ZQSystem::ZQIterBase<Conf>* GetConfs() const override;
  void ResetMol() override;
  void ResetData() override;
  void ResetConfs() override;

 protected:
  // New empty records (no conformer yet).
  ZQMCMolCore();
  // A copy of the object's generic data, new empty records.
  explicit ZQMCMolCore(const ZQSystem::ZQBase& data);
  // Only a copy of the other molecule's generic data, no records.
  struct NoRecords {};
  ZQMCMolCore(NoRecords, const ZQMCMolBaseT& other);

  // One new empty conformer, made active.
  void AddEmptyActiveConf();
  // The graph and generic data of any molecule and one conformer from it,
  // made active; the SD data move to the conformer with the title.
  void BuildFrom(const ZQMolBase& source);
  // The graph of a multi-conformer molecule (its generic data are the
  // caller's business) and copies of its live conformers.
  void BuildFromMCMol(const ZQMCMolBaseT& source);

  bool HasRecords() const { return m_graph != nullptr; }
  // New empty records when there are none.
  void MakeRecords();
  // Destroys the conformers, atoms and bonds and both records.
  void DropRecords();
  void Touch() { m_modified = true; }

  bool m_modified = false;

 private:
  // The records; the const forms give empty ones while there are none, the
  // others unpack first.
  const ZQMolBaseImpl& Graph() const;
  ZQMolBaseImpl& Graph();
  const ZQMCMolImpl<float, 3>& ConfRecord() const;
  ZQMCMolImpl<float, 3>& ConfRecord();

  // Lists a new conformer, gives it the next index and makes the first one
  // active.
  Conf* Adopt(Conf* conf);
  // Copies of src's live conformers; the image of its active one is made
  // active.
  void CopyConfsFrom(const ZQMCMolBaseT& source);
  // Removes every entry of the conformer from the active stack.
  void DropFromStack(const Conf* conf);
  bool IsListed(const Conf* conf) const;

  ZQMCMolImpl<float, 3>* m_mc = nullptr;
  ZQMolBaseImpl* m_graph = nullptr;
};

// The default multi-conformer molecule (factory type 1).
template <>
class ZQMCMolTmplt<float, 3, ZQCartConf> final : public ZQMCMolCore {
 public:
  // One empty active conformer.
  ZQMCMolTmplt();
  // Generic data, graph without coordinates, copies of the conformers.
  ZQMCMolTmplt(const ZQMCMolTmplt& other);
  explicit ZQMCMolTmplt(const ZQMCMolBaseT<float, 3>& other);
  // Generic data and graph of any molecule, one conformer from it; the SD
  // data move to the conformer.
  explicit ZQMCMolTmplt(const ZQMolBase& source);
  // The generic data of any object; empty graph, one empty conformer.
  static ZQMCMolTmplt* FromData(const ZQSystem::ZQBase& data);
  ZQMCMolTmplt& operator=(const ZQMCMolTmplt& other);
  ~ZQMCMolTmplt() override = default;

  int TypeId() const override;
  bool IsA(int typeId) const override;
  ZQMCMolBaseT* DuplicateMCMol() const override { return new ZQMCMolTmplt(*this); }

 private:
  struct FromDataTag {};
  ZQMCMolTmplt(FromDataTag, const ZQSystem::ZQBase& data);
};

using ZQMCMolBase = ZQMCMolBaseT<float, 3>;
using ZQDefaultMCMol = ZQMCMolTmplt<float, 3, ZQCartConf>;

}  // namespace ROVeza
