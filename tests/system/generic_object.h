#pragma once
// A concrete data object for the generic-data tests.
#include "system/base.h"

namespace systest {

class Thing : public ZQSystem::ZQBase {
 public:
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<Thing>(); }
  bool IsA(int id) const override { return id == ZQSystem::ZQTypeIdOf<Thing>() || ZQBase::IsA(id); }
  ZQBase* CreateCopy() const override { return new Thing(*this); }
};

}  // namespace systest
