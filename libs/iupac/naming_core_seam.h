#pragma once
// Operations of the naming core that the functional-class names call: the
// substituent cache (substituent_cache.cpp) and the element names
// (name_structure.cpp).

#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Names the substituent reached from parent through first (a neighbour of
// parent) and fills every field of out; the name is never empty ("BLAH"
// inside it when nothing fits). out must not be a record of the naming
// core's substituent cache.
void CacheFunctionalGroup(NamingContext& context, ROVeza::ZQAtomBase* parent,
                          ROVeza::ZQAtomBase* first, GroupName& out);

// The element name of the atom by atomic number and isotope mass; "BLAH"
// for an unknown element.
std::string ElementName(const ROVeza::ZQAtomBase* atom);

}  // namespace ZQIUPAC
