#pragma once
// Polar bond pairs: charge-separated single bonds and polar double bonds
// between two different elements of groups 15 and 16 (N, O, P, S, As, Se,
// Sb, Te, Bi, Po).

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"

namespace ROVeza {

// True for 7, 8, 15, 16, 33, 34, 51, 52, 83 and 84.
bool ZQIsPolarElement(unsigned atomicNumber);

// Sets both out-parameters to null, then, when the bond is a polar pair,
// to its two end atoms with the positive (or electron-giving) atom first and
// returns true. A null bond gives false.
bool ZQIsPolarBondPair(const ZQBondBase* bond, const ZQAtomBase*& first, const ZQAtomBase*& second);

}  // namespace ROVeza
