/*
 * Gives each of the four numeric parameter classes its type-name text, a Clone that
 * copy-constructs the same final class, and its own type id from ZQTypeIdOf.
 */
#include "system/interface/numeric_parameters.h"

#include "system/type_id.h"

namespace ZQSystem {

std::string ZQFloatParameter::GetTypeName() const { return TypeName; }
// Copy-constructing the final class keeps every setting, so cloning through a ZQParameter pointer
// yields the right class.
ZQParameter* ZQFloatParameter::Clone() const { return new ZQFloatParameter(*this); }
int ZQFloatParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQFloatParameter>(); }

std::string ZQDoubleParameter::GetTypeName() const { return TypeName; }
ZQParameter* ZQDoubleParameter::Clone() const { return new ZQDoubleParameter(*this); }
int ZQDoubleParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQDoubleParameter>(); }

std::string ZQIntParameter::GetTypeName() const { return TypeName; }
ZQParameter* ZQIntParameter::Clone() const { return new ZQIntParameter(*this); }
int ZQIntParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQIntParameter>(); }

std::string ZQUIntParameter::GetTypeName() const { return TypeName; }
ZQParameter* ZQUIntParameter::Clone() const { return new ZQUIntParameter(*this); }
int ZQUIntParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQUIntParameter>(); }

}  // namespace ZQSystem
