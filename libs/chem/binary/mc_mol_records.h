#pragma once
// The multi-conformer molecule as one group record, "ZQMCMolBase", or
// "zZQMCMolBase" with its payload as one gzip member. Inside: the graph and
// the molecule-level records as a nested "ZQMolBase" group, then the
// conformer coordinates ("ZQMCMolCartConf"), the per-conformer records
// ("ZQConfSDData", "ZQConfPDBData", "ZQConfPOD", each led by the conformer's
// position), "ZQConfEnergy", "ZQConfDimension" and the records kept while
// reading.
//
// The coordinate record deletes every conformer and makes them anew with
// indices 0, 1, 2 ..., so the records that name a conformer by the position
// it was written at find it by index; they must follow it.

#include <cstdint>
#include <string>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record_groups.h"
#include "chem/model/mc_mol.h"
#include "system/type_id.h"

namespace ROVeza {

// Inflating a "zZQMCMolBase" payload stops once the inflated bytes pass
// this many: such a record is refused with the Warning "Compressed record
// too large".
inline constexpr uint64_t ZQBMaxInflatedRecord = uint64_t{256} << 20;
// Records that would make conformers of more atom positions than this in
// all (from a few bytes each) are refused before anything is allocated.
inline constexpr uint64_t ZQBMaxConformerPositions = uint64_t{1} << 24;

// Writes the coordinate record of all conformers under the given tag;
// nothing for a molecule without conformers. True.
bool ZQBWriteCartConfRecord(ZQPlatform::zqostream& out, const ZQMCMolBase& mol, const char* tag);

// Deflates a group payload into one gzip member; false when zlib fails.
bool ZQBCompressGroupPayload(const std::string& payload, std::string& member);

}  // namespace ROVeza

namespace ZQSystem {

// The multi-conformer group writer. Compressed groups are deflated with a
// zlib state kept per thread, so that a record does not pay for setting one
// up.
class ZQMCMolGroupWriteFxn final : public ZQCollectWriteFxn<ROVeza::ZQMCMolBase> {
 public:
  using ZQCollectWriteFxn::ZQCollectWriteFxn;
  ZQMCMolGroupWriteFxn* CreateCopy() const override { return new ZQMCMolGroupWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMCMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

template <class Self>
class ZQMCMolRecordReadFxn : public ZQReadFxn<ROVeza::ZQMCMolBase> {
 public:
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMCMolBase>(); }
  ZQReadFxnBase* CreateCopy() const override { return new Self(static_cast<const Self&>(*this)); }
};

template <class Self>
class ZQMCMolRecordWriteFxn : public ZQWriteFxn<ROVeza::ZQMCMolBase> {
 public:
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMCMolBase>(); }
  ZQWriteFxnBase* CreateCopy() const override { return new Self(static_cast<const Self&>(*this)); }
};

// The group, plain or compressed after the tag it holds.
class ZQMCMolBaseReadFxn final : public ZQMCMolRecordReadFxn<ZQMCMolBaseReadFxn> {
 public:
  // "ZQMCMolBase" or "zZQMCMolBase"; the object keeps one of two static
  // texts.
  explicit ZQMCMolBaseReadFxn(bool compressed = false);
  const char* Tag() const override { return m_tag; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMCMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;

 private:
  const char* m_tag;
};

#define VK_MC_READER(Name, TagText)                                                                         \
  class Name final : public ZQMCMolRecordReadFxn<Name> {                                                   \
   public:                                                                                                  \
    const char* Tag() const override { return TagText; }                                                   \
    ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQMCMolBase& mol, uint32_t sizeLow,         \
                           uint32_t sizeHigh, ROVeza::ZQBinaryIOHandler& handler) const override;         \
  };
#define VK_MC_WRITER(Name, TagText)                                                                         \
  class Name final : public ZQMCMolRecordWriteFxn<Name> {                                                  \
   public:                                                                                                  \
    const char* Tag() const override { return TagText; }                                                   \
    bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMCMolBase& mol,                                  \
               ROVeza::ZQBinaryIOHandler& handler) const override;                                          \
  };

// The nested "ZQMolBase": the molecule records applied to the graph of the
// multi-conformer molecule.
VK_MC_READER(ZQMCMolBaseGroupReadFxn, "ZQMolBase")
VK_MC_READER(ZQMCMolCartConfReadFxn, "ZQMCMolCartConf")
VK_MC_WRITER(ZQMCMolCartConfWriteFxn, "ZQMCMolCartConf")
VK_MC_READER(ZQMCMolConfSDDataReadFxn, "ZQConfSDData")
VK_MC_WRITER(ZQMCMolConfSDDataWriteFxn, "ZQConfSDData")
VK_MC_READER(ZQMCMolConfPDBDataReadFxn, "ZQConfPDBData")
VK_MC_WRITER(ZQMCMolConfPDBDataWriteFxn, "ZQConfPDBData")
VK_MC_READER(ZQMCMolConfPODReadFxn, "ZQConfPOD")
VK_MC_WRITER(ZQMCMolConfPODWriteFxn, "ZQConfPOD")
VK_MC_READER(ZQMCMolConfEnergyReadFxn, "ZQConfEnergy")
VK_MC_WRITER(ZQMCMolConfEnergyWriteFxn, "ZQConfEnergy")
VK_MC_READER(ZQMCMolConfDimensionReadFxn, "ZQConfDimension")
VK_MC_WRITER(ZQMCMolConfDimensionWriteFxn, "ZQConfDimension")

#undef VK_MC_READER
#undef VK_MC_WRITER

// Readers of a whole top-level molecule record into a new default molecule
// ("ZQMolBase") or multi-conformer molecule ("ZQMCMolBase"), stored through
// the result pointer and owned by the caller whatever the code. No set
// registers them.
class ZQCreateMolBaseReadFxn final : public ZQReadFxn<ZQBase*> {
 public:
  const char* Tag() const override { return "ZQMolBase"; }
  int TypeId() const override { return ZQTypeIdOf<ZQBase*>(); }
  ZQCreateMolBaseReadFxn* CreateCopy() const override { return new ZQCreateMolBaseReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ZQBase*& result, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

class ZQCreateMCMolBaseReadFxn final : public ZQReadFxn<ZQBase*> {
 public:
  const char* Tag() const override { return "ZQMCMolBase"; }
  int TypeId() const override { return ZQTypeIdOf<ZQBase*>(); }
  ZQCreateMCMolBaseReadFxn* CreateCopy() const override { return new ZQCreateMCMolBaseReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ZQBase*& result, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

// Writes a multi-conformer molecule as a plain molecule record through a
// handler of its own (empty until a caller fills it). Nothing constructs it
// in this system.
class ZQMCMolZQMolBaseWriteFxn final : public ZQWriteFxn<ROVeza::ZQMCMolBase> {
 public:
  ZQMCMolZQMolBaseWriteFxn();
  ZQMCMolZQMolBaseWriteFxn(const ZQMCMolZQMolBaseWriteFxn& other);
  ZQMCMolZQMolBaseWriteFxn& operator=(const ZQMCMolZQMolBaseWriteFxn&) = delete;
  ~ZQMCMolZQMolBaseWriteFxn() override;
  const char* Tag() const override { return "ThisTagShouldNeverAppear"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQMCMolBase>(); }
  ZQMCMolZQMolBaseWriteFxn* CreateCopy() const override { return new ZQMCMolZQMolBaseWriteFxn(*this); }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQMCMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
  ROVeza::ZQBinaryIOHandler& Handler() const { return *m_handler; }

 private:
  ROVeza::ZQBinaryIOHandler* m_handler;
};

}  // namespace ZQSystem

namespace ROVeza {

// The "ZQMCMolBase" group writer with its sub-writers in emission order;
// "zZQMCMolBase" and a compressed payload with compress.
ZQSystem::ZQMCMolGroupWriteFxn ZQMCMolBaseGroupWriter(bool compress);

}  // namespace ROVeza
