#pragma once
// The molecule factory: new molecules of a concrete kind behind the graph and
// query interfaces, chosen by factory type. Type 1 is the default kind of each
// interface; any type a function does not know gives a warning and the type-1
// object. Every result is a new object that the caller owns.

#include "chem/model/mol_base.h"

namespace ROVeza {

class ZQQMolBase;

inline constexpr unsigned ZQMolTypeDefault = 1;

// An empty molecule.
ZQMolBase* ZQNewMol(unsigned type = ZQMolTypeDefault);
// A molecule built as a copy of any molecule: generic data, graph and
// coordinates (never match expressions).
ZQMolBase* ZQNewMolCopy(const ZQMolBase& source, unsigned type = ZQMolTypeDefault);
// An empty query molecule.
ZQQMolBase* ZQNewQMol(unsigned type = ZQMolTypeDefault);
// A query molecule copying any molecule, without match expressions.
ZQQMolBase* ZQNewQMolCopy(const ZQMolBase& source, unsigned type = ZQMolTypeDefault);
// A query molecule copying a query molecule, match expressions included.
ZQQMolBase* ZQNewQMolCopyQ(const ZQQMolBase& source, unsigned type = ZQMolTypeDefault);

}  // namespace ROVeza
