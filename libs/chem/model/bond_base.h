#pragma once
// The abstract bond. Every molecule kind implements it; stereo, the rotor
// test and the tagged marks have their body here.

#include <string>
#include <vector>

#include "system/base.h"

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

class ZQBondBase : public ZQSystem::ZQBase {
 public:
  ZQBondBase() = default;
  ZQBondBase(const ZQBondBase&) = default;
  ZQBondBase& operator=(const ZQBondBase&) = default;
  ~ZQBondBase() override = default;

  // Zeroes the properties and drops the generic data.
  void Clear() override = 0;
  int TypeId() const override = 0;
  bool IsA(int typeId) const override;
  ZQSystem::ZQBase* CreateCopy() const override = 0;

  // Copies the properties of any bond (not index, ends or molecule).
  virtual bool CopyFrom(const ZQBondBase& source) = 0;
  virtual bool Compact() = 0;
  // Stores the ring mark under tag 2.
  virtual bool SetInRing(bool on);
  virtual bool SetAromatic(bool on) = 0;
  // Stores the chiral mark under tag 8.
  virtual bool SetChiral(bool on);
  // Double-bond stereo (kind 64, value 3 cis or 4 trans) for one reference
  // atom at each end; value 0 clears the kind.
  virtual bool SetStereo(const std::vector<ZQAtomBase*>& references, unsigned kind, unsigned value);
  virtual bool SetBeginAtom(ZQAtomBase* atom) = 0;
  virtual bool SetEndAtom(ZQAtomBase* atom) = 0;
  virtual bool SetOrder(unsigned order) = 0;
  virtual bool SetIntType(int type) = 0;
  virtual bool SetStringType(const std::string& type) = 0;
  virtual bool SetStringType(const char* type) = 0;
  virtual bool SetIdx(unsigned index) = 0;
  virtual unsigned GetIdx() const = 0;
  virtual ZQAtomBase* GetBeginAtom() const = 0;
  virtual ZQAtomBase* GetEndAtom() const = 0;
  // Index of the begin (end) atom; the bond must have that atom.
  virtual unsigned GetBeginIdx() const;
  virtual unsigned GetEndIdx() const;
  virtual unsigned GetOrder() const = 0;
  virtual int GetIntType() const = 0;
  // Never null.
  virtual const char* GetStringType() const = 0;
  virtual ZQMolBase* OwnerMol() const = 0;
  // The other end of the bond, or null when the atom is neither end.
  virtual ZQAtomBase* OtherEnd(const ZQAtomBase* atom) const = 0;
  // The stored stereo expressed for the given references, 0 when none.
  virtual unsigned GetStereo(const std::vector<ZQAtomBase*>& references, unsigned kind) const;
  virtual bool IsDeleted() const = 0;
  virtual bool IsInRing() const = 0;
  virtual bool IsAromatic() const = 0;
  // Rotatable bond, hydrogens not counted (see ZQIsRotorBond).
  virtual bool IsRotor() const;
  virtual bool IsChiral() const;
  virtual bool HasStereoSpecified(unsigned kind) const;
  virtual bool SwapEnds() = 0;
};

}  // namespace ROVeza
