#pragma once
// Rotor-compressed conformers: a few reference coordinate sets for the whole
// molecule (the float array "ZQMCMolRotorCart" in its generic data) and per
// conformer a reference set and one angle per rotatable bond. "ZQMolRotor",
// inside the molecule group, marks the rotor bonds and their moving ends
// ("__rotorTag__" on each bond: fixed atom index, moving atom index);
// "ZQConfTorsion", in place of the coordinate record, gives every
// conformer's reference set and angles and is rebuilt into Cartesian
// conformers when read. The writer never computes angles: a molecule goes
// out in this form only while every conformer still carries it.

#include <cstdint>
#include <utility>
#include <vector>

#include "chem/binary/mc_mol_records.h"
#include "chem/model/mc_mol.h"

namespace ROVeza {

// A conformer's rotor-compressed form: which reference set, and the angles
// (radians) of the rotors in rotor order.
struct ZQConfTorsion {
  uint32_t refConf = 0;
  uint32_t count = 0;
  std::vector<float> torsions;
};

using ZQRotorPair = std::pair<unsigned, unsigned>;

const char* ZQRotorTagName();             // "__rotorTag__"
const char* ZQConfTorsionTagName();       // "ZQConfTorsion"
const char* ZQMCMolRotorCartTagName();    // "ZQMCMolRotorCart"
int ZQRotorTag();
int ZQConfTorsionTag();
int ZQMCMolRotorCartTag();

// Typed access to the three kinds of rotor data. Setters replace an entry
// of the tag or append one; false, with the Warning "data type mismatch
// found when using generic data", when the entry holds another type.
// Getters give the value or null.
bool ZQSetRotorPair(ZQSystem::ZQBase& bond, const ZQRotorPair& pair);
const ZQRotorPair* ZQGetRotorPair(const ZQSystem::ZQBase& bond);
bool ZQSetConfTorsion(ZQSystem::ZQBase& conf, const ZQConfTorsion& torsion);
const ZQConfTorsion* ZQGetConfTorsion(const ZQSystem::ZQBase& conf);
// The reference sets: the float array and its element count; null when the
// molecule has none.
const float* ZQGetRotorReferenceSets(const ZQSystem::ZQBase& mol, unsigned& floats);

// Removes the torsions of every conformer, the reference sets and the rotor
// marks of every bond. True.
bool ZQRemoveRotorCompressionTags(ZQMCMolBase& mol);

}  // namespace ROVeza

namespace ZQSystem {

class ZQMolRotorReadFxn final : public ZQReadFxn<ROVeza::ZQMolBase> {
 public:
  const char* Tag() const override { return "ZQMolRotor"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMolBase>(); }
  ZQMolRotorReadFxn* CreateCopy() const override { return new ZQMolRotorReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

class ZQMolRotorWriteFxn final : public ZQWriteFxn<ROVeza::ZQMolBase> {
 public:
  const char* Tag() const override { return "ZQMolRotor"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMolBase>(); }
  ZQMolRotorWriteFxn* CreateCopy() const override { return new ZQMolRotorWriteFxn; }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

// Rebuilds the conformers and keeps the rotor data.
class ZQMCMolConfTorsionsReadFxn : public ZQMCMolRecordReadFxn<ZQMCMolConfTorsionsReadFxn> {
 public:
  const char* Tag() const override { return "ZQConfTorsion"; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

// The same, then the rotor data are removed whatever the result.
class ZQMCMolConfTorsionsDefaultReadFxn final : public ZQMCMolConfTorsionsReadFxn {
 public:
  ZQReadFxnBase* CreateCopy() const override { return new ZQMCMolConfTorsionsDefaultReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

class ZQMCMolConfTorsionsWriteFxn final : public ZQMCMolRecordWriteFxn<ZQMCMolConfTorsionsWriteFxn> {
 public:
  const char* Tag() const override { return "ZQConfTorsion"; }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMCMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

// The torsion record when every conformer carries its torsions, else the
// coordinate record.
class ZQMCMolRotCompressWriteFxn final : public ZQMCMolRecordWriteFxn<ZQMCMolRotCompressWriteFxn> {
 public:
  const char* Tag() const override { return "ZQMCMolCartConf"; }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMCMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

}  // namespace ZQSystem
