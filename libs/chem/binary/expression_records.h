#pragma once
// Query molecules with their match expressions. Each expression travels as
// a "ZQExprBase" record: its kind code as one byte, then the data of that
// kind; the children of And, Or and Not are nested "ZQExprBase" records. A
// query molecule is a "ZQQMolBase" group: its graph as a nested
// "ZQMolBase", then "ZQQMolExprs", the expressions of its atoms in atom
// order and of its bonds in bond order, paired with them by order alone.

#include <cstdint>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record.h"
#include "chem/binary/record_groups.h"
#include "chem/model/expression_seam.h"
#include "chem/model/query_mol.h"
#include "system/type_id.h"

namespace ROVeza {

// An expression holds no kept records: one that no reader takes is dropped.
inline bool ZQBKeepUnknownRecord(const ZQUnknownZQBData&, ZQExprBase*&) { return true; }

// Reads one expression record through the first reader of its tag for
// ZQExprBase*; a record no reader takes is read and dropped (result null,
// code 0). Codes as for any record read.
ZQBReturn ZQBReadExprRecord(ZQPlatform::zqistream& in, ZQExprBase*& result, ZQBinaryIOHandler& handler);
// Through the first writer for ZQExprBase, else the default writer.
bool ZQBWriteExprRecord(ZQPlatform::zqostream& out, const ZQExprBase& expr, ZQBinaryIOHandler& handler);

// Expression kinds whose classes live in a library above this one: a maker
// from the one-byte value and the value of an expression of the kind.
struct ZQBExprKindHooks {
  ZQExprBase* (*make)(int value) = nullptr;
  int (*value)(const ZQExprBase& expr) = nullptr;
};
// Installed once, during static start-up, by the library that holds the
// class; true.
bool ZQBInstallExprKind(unsigned kind, const ZQBExprKindHooks& hooks);

// The "ZQQMolBase" group writer: the graph, the expressions, kept records.
ZQSystem::ZQCollectWriteFxn<ZQQMolBase> ZQQMolBaseGroupWriter();

}  // namespace ROVeza

namespace ZQSystem {

class ZQExprReadFxn : public ZQReadFxn<ROVeza::ZQExprBase*> {
 public:
  const char* Tag() const override { return "ZQExprBase"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQExprBase*>(); }
  ZQReadFxnBase* CreateCopy() const override { return new ZQExprReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQExprBase*& result, uint32_t sizeLow,
                         uint32_t sizeHigh, ROVeza::ZQBinaryIOHandler& handler) const override;
};

class ZQExprWriteFxn final : public ZQWriteFxn<ROVeza::ZQExprBase> {
 public:
  const char* Tag() const override { return "ZQExprBase"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQExprBase>(); }
  ZQExprWriteFxn* CreateCopy() const override { return new ZQExprWriteFxn; }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQExprBase& expr,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

class ZQQMolExprReadFxn final : public ZQReadFxn<ROVeza::ZQQMolBase> {
 public:
  const char* Tag() const override { return "ZQQMolExprs"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQQMolBase>(); }
  ZQQMolExprReadFxn* CreateCopy() const override { return new ZQQMolExprReadFxn; }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream& in, ROVeza::ZQQMolBase& mol, uint32_t sizeLow, uint32_t sizeHigh,
                         ROVeza::ZQBinaryIOHandler& handler) const override;
};

class ZQQMolExprWriteFxn final : public ZQWriteFxn<ROVeza::ZQQMolBase> {
 public:
  const char* Tag() const override { return "ZQQMolExprs"; }
  int TypeId() const override { return ZQTypeIdOf<ROVeza::ZQQMolBase>(); }
  ZQQMolExprWriteFxn* CreateCopy() const override { return new ZQQMolExprWriteFxn; }
  bool Write(ZQPlatform::zqostream& out, const ROVeza::ZQQMolBase& mol,
             ROVeza::ZQBinaryIOHandler& handler) const override;
};

}  // namespace ZQSystem
