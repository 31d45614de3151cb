/*
 * Gives ZQParameter its concrete members: IsSet and Load combine the pure virtual tests and
 * loaders, and two functions return the bool and string typed ids.
 */
#include "system/interface/parameter.h"

#include "system/type_id.h"

namespace ZQSystem {

bool ZQParameter::IsSet(unsigned i) const { return HasDefault(i) || HasValue(i); }

bool ZQParameter::Load() {
  if (!LoadValue()) return false;
  return LoadDefault();
}

ZQParameter::~ZQParameter() = default;

int ZQTypedParameterBoolTypeIdOnce() { return ZQTypeIdOf<ZQTypedParameter<bool>>(); }

int ZQTypedParameterStringTypeIdOnce() { return ZQTypeIdOf<ZQTypedParameter<std::string>>(); }

}  // namespace ZQSystem
