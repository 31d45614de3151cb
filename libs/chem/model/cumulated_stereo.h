#pragma once
// Double-bond stereo of cumulated chains. A chain of an odd number of
// cumulated double bonds (C=C=C=C, C=C=C=C=C=C) keeps its two end atoms and
// their neighbours in one plane, as a single double bond does. Its
// configuration is stored on the chain's middle bond and refers to
// neighbours of the chain's end atoms. Every atom inside a chain has exactly
// two bonds, both double; a chain whose atoms all lie inside it (a ring) has
// no ends and carries no such stereo.

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;

// Whether a bond counts as double here: order 2, or, while a reader has not
// yet set orders, the bond code 2.
bool ZQIsDoubleForStereo(const ZQBondBase& bond);

// An atom inside a cumulated chain: two bonds, both double.
bool ZQIsCumulatedCentre(const ZQAtomBase& atom);

// The atoms that place a double bond's stereo. For the middle bond of an
// odd chain of three or more cumulated double bonds: the chain's end atoms,
// each with the chain atom bonded to it (inner). For any other bond: its own
// begin and end atoms, each with the other end as inner. The references of
// the stored stereo are neighbours of begin and end other than the inner
// atoms.
struct ZQStereoEnds {
  ZQAtomBase* begin = nullptr;
  ZQAtomBase* beginInner = nullptr;
  ZQAtomBase* end = nullptr;
  ZQAtomBase* endInner = nullptr;
  bool cumulated = false;  // the middle bond of a chain of three or more
};
ZQStereoEnds ZQDoubleBondStereoEnds(const ZQBondBase& bond);

// The first neighbour of each stereo end other than its inner atom
// (hydrogens included), by which a double bond's stored stereo can be read
// and set again; false when an end has none.
bool ZQDoubleBondStereoReferences(const ZQBondBase& bond, ZQAtomBase*& beginRef,
                                  ZQAtomBase*& endRef);

// The bond that holds the stereo of the odd chain of three or more
// cumulated double bonds that bond belongs to (its middle bond); bond itself
// when it belongs to no such chain.
ZQBondBase* ZQCumulatedStereoBond(ZQBondBase* bond);

}  // namespace ROVeza
