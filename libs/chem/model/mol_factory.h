#pragma once
// The molecule factory: new molecules of a concrete kind behind the graph,
// query and multi-conformer interfaces, chosen by factory type. Type 1 is the
// default kind of each interface; graph type 2 is the lazily unpacked
// molecule and type 3 the compact molecule; multi-conformer type 4 is the
// lazily unpacked multi-conformer molecule. Any type a function does not know
// gives a warning and the type-1 object. Every result is a new object that
// the caller owns.

#include "chem/model/mol_base.h"

namespace ROVeza {

class ZQQMolBase;
template <class T, int D>
class ZQMCMolBaseT;

inline constexpr unsigned ZQMolTypeDefault = 1;
inline constexpr unsigned ZQMolTypeLazy = 2;
inline constexpr unsigned ZQMolTypeMini = 3;
inline constexpr unsigned ZQMCMolTypeLazy = 4;

// An empty molecule (type 3: in pointer mode).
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

// An empty multi-conformer molecule: one empty conformer, active.
ZQMCMolBaseT<float, 3>* ZQNewMCMol(unsigned type = ZQMolTypeDefault);
// Built from a single-conformer molecule: its generic data without the SD
// data, the graph, and one active conformer holding its coordinates, a copy
// of its generic data (SD data included) and its title.
ZQMCMolBaseT<float, 3>* ZQNewMCMolCopy(const ZQMolBase& source, unsigned type = ZQMolTypeDefault);
// A copy of a multi-conformer molecule with all its live conformers.
ZQMCMolBaseT<float, 3>* ZQNewMCMolCopy2(const ZQMCMolBaseT<float, 3>& source,
                                        unsigned type = ZQMolTypeDefault);
// An empty multi-conformer molecule carrying a copy of the object's generic
// data and nothing else of it.
ZQMCMolBaseT<float, 3>* ZQNewMCMolFromBase(const ZQSystem::ZQBase& source,
                                           unsigned type = ZQMolTypeDefault);

}  // namespace ROVeza
