#pragma once
// The abstract atom. Every molecule kind implements it; the operations that
// can be written in terms of the others (stereo, valence sums, element tests)
// have their body here and are inherited unless an implementation overrides
// them.

#include <string>
#include <vector>

#include "system/base.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

class ZQBondBase;
class ZQMolBase;

class ZQAtomBase : public ZQSystem::ZQBase {
 public:
  ZQAtomBase() = default;
  ZQAtomBase(const ZQAtomBase&) = default;
  ZQAtomBase& operator=(const ZQAtomBase&) = default;
  ~ZQAtomBase() override = default;

  // Zeroes the properties (not index or molecule), empties the bond list and
  // drops the generic data.
  void Clear() override = 0;
  int TypeId() const override = 0;
  bool IsA(int typeId) const override;
  ZQSystem::ZQBase* CreateCopy() const override = 0;

  // Copies the properties of any atom (not index, owner or bonds).
  virtual bool CopyFrom(const ZQAtomBase& source) = 0;
  // Drops bonds marked deleted from the bond list.
  virtual bool PurgeDeletedBonds() = 0;
  // Appends a bond to the bond list.
  virtual bool AddBond(ZQBondBase* bond) = 0;
  // Notes that one bond of the list has been marked deleted.
  virtual bool RemoveBond(ZQBondBase* bond) = 0;
  virtual bool IsDeleted() const = 0;

  virtual bool SetHybridization(unsigned code) = 0;
  virtual bool SetAtomicNumber(unsigned number) = 0;
  virtual bool SetMass(unsigned mass) = 0;
  virtual bool SetFormalCharge(int charge) = 0;
  virtual bool SetPartialCharge(double charge) = 0;
  virtual bool SetPartialCharge(float charge) = 0;
  virtual bool SetIntType(int type) = 0;
  virtual bool SetStringType(const char* type) = 0;
  virtual bool SetStringType(const std::string& type) = 0;
  virtual bool SetName(const char* name) = 0;
  virtual bool SetName(const std::string& name) = 0;
  virtual bool SetImplicitHCount(unsigned count) = 0;
  virtual bool SetIdx(unsigned index) = 0;
  virtual bool SetMapNumber(unsigned number) = 0;
  virtual bool SetSymmetryClass(unsigned symmetryClass) = 0;
  virtual bool SetAromatic(bool on) = 0;
  // Stores the ring mark under tag 2.
  virtual bool SetInRing(bool on);
  // Stores the chiral mark under tag 8.
  virtual bool SetChiral(bool on);
  // Unused slot: every atom answers false.
  virtual bool Reserved1(unsigned first, unsigned second);
  // Tetrahedral stereo (kind 57, value 2 or 3) relative to the reference
  // neighbour order; value 0 clears the kind.
  virtual bool SetStereo(const std::vector<ZQAtomBase*>& neighbours, unsigned kind, unsigned value);
  virtual bool SetReactionPart(unsigned part);
  virtual bool SetRadius(double radius);
  // Unused slot: every atom answers false.
  virtual bool Reserved2(unsigned value);

  virtual int GetFormalCharge() const = 0;
  virtual double GetPartialCharge() const = 0;
  virtual unsigned GetIdx() const = 0;
  virtual unsigned GetMapNumber() const = 0;
  virtual unsigned GetAtomicNumber() const = 0;
  virtual unsigned GetMass() const = 0;
  virtual unsigned GetHybridization() const = 0;
  virtual unsigned GetImplicitHCount() const = 0;
  virtual unsigned GetSymmetryClass() const = 0;
  virtual int GetIntType() const = 0;
  virtual unsigned GetReactionPart() const;
  // Never null.
  virtual const char* GetStringType() const = 0;
  virtual ZQMolBase* OwnerMol() const = 0;
  // Never null.
  virtual const char* GetName() const = 0;
  // The stored stereo expressed for the given neighbour order, 0 when none.
  virtual unsigned GetStereo(const std::vector<ZQAtomBase*>& neighbours, unsigned kind) const;
  virtual unsigned GetValence() const;
  virtual unsigned GetHvyValence() const;
  virtual unsigned GetConnectivity() const;
  virtual unsigned GetHvyDegree() const;
  virtual unsigned GetExplicitValence() const;
  virtual unsigned GetDegree() const = 0;
  virtual unsigned GetExplicitHCount() const;
  virtual unsigned GetHCount() const;
  virtual ZQBondBase* FindBond(const ZQAtomBase* neighbour) const;
  virtual double GetRadius() const;
  virtual bool IsElementH() const;
  virtual bool IsHeteroElement() const;
  virtual bool IsPolarH() const;
  virtual bool IsElementC() const;
  virtual bool IsElementN() const;
  virtual bool IsElementO() const;
  virtual bool IsHalogenElement() const;
  virtual bool IsMetalElement() const;
  virtual bool IsElementS() const;
  virtual bool IsElementP() const;
  virtual bool IsAromatic() const = 0;
  virtual bool IsInRing() const = 0;
  virtual bool HasNeighbour(const ZQAtomBase* atom) const;
  virtual bool IsChiral() const;
  virtual bool HasStereoSpecified(unsigned kind) const;
  virtual bool IsConjugated(bool includeSAndP) const;
  // Reorders the bond list: the listed bonds first, in list order.
  virtual bool OrderBonds(const std::vector<ZQBondBase*>& bonds) = 0;
  virtual ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs(
      const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const = 0;
  virtual ZQSystem::ZQIterBase<ZQAtomBase>* IterNbrs() const = 0;
  virtual ZQSystem::ZQIterBase<ZQBondBase>* IterBonds(
      const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const = 0;
  virtual ZQSystem::ZQIterBase<ZQBondBase>* IterBonds() const = 0;
};

}  // namespace ROVeza
