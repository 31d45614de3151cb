/*
 * Refuses every legal and illegal value or range, so legality stays fixed by the bool text
 * conversion alone. The remaining members name the type, clone the whole parameter and give the
 * class type id.
 */
#include "system/interface/bool_parameter.h"

#include "system/type_id.h"

namespace ZQSystem {

bool ZQBoolParameter::AddLegalValue(const std::string&) { return false; }
bool ZQBoolParameter::AddIllegalValue(const std::string&) { return false; }
bool ZQBoolParameter::AddLegalRange(const std::string&, const std::string&) { return false; }
bool ZQBoolParameter::AddIllegalRange(const std::string&, const std::string&) { return false; }

std::string ZQBoolParameter::GetTypeName() const { return TypeName; }
ZQParameter* ZQBoolParameter::Clone() const { return new ZQBoolParameter(*this); }
int ZQBoolParameter::GetClassTypeId() const { return ZQTypeIdOf<ZQBoolParameter>(); }

}  // namespace ZQSystem
