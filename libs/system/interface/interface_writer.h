#pragma once
// Writes an interface back as text of the interface definition language.

#include "platform/stream.h"
#include "system/interface/interface.h"

namespace ZQSystem {

// One "!PARAMETER" block per own parameter, then one "!CATEGORY" block per
// child category with its contents, both in sibling order (order number,
// then name). The given category's own name, order, brief and detail lines
// are not written. Only defaults are quoted (when they hold a blank); every
// other setting is written as stored. Every line is flushed; true.
bool ZQWriteInterfaceDefinition(const ZQInterface& category, ZQPlatform::zqostream& out);

}  // namespace ZQSystem
