#include "chem/model/bond_base.h"

#include "chem/model/atom_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/property_tags.h"
#include "chem/model/rotor.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// The reference neighbour of one end of a double bond: walking the end's
// bonds, the first neighbour that is neither the bond's other end nor a
// hydrogen, else the first neighbour that is not the other end.
const ZQAtomBase* ReferenceNeighbour(const ZQAtomBase& end, const ZQAtomBase* otherEnd) {
  const ZQAtomBase* fallback = nullptr;
  for (BondIter b(end.IterBonds()); !b.AtEnd(); ++b) {
    const ZQAtomBase* nbr = b->OtherEnd(&end);
    if (nbr == nullptr || nbr == otherEnd) continue;
    if (!nbr->IsElementH()) return nbr;
    if (fallback == nullptr) fallback = nbr;
  }
  return fallback;
}

// Orients two references onto the ends of the bond's stereo (the bond's
// own ends, or those of the cumulated chain it is the middle of). Returns
// false when they are not a neighbour of each end; otherwise tells whether
// exactly one of them differs from its end's reference neighbour, which
// inverts the meaning of a stored value.
bool OrientReferences(const ZQBondBase& bond, const std::vector<ZQAtomBase*>& references,
                      bool& inverted) {
  const ZQStereoEnds ends = ZQDoubleBondStereoEnds(bond);
  const ZQAtomBase* begin = ends.begin;
  const ZQAtomBase* end = ends.end;
  if (begin == nullptr || end == nullptr) return false;
  const auto placed = [&](const ZQAtomBase* at, const ZQAtomBase* inner, const ZQAtomBase* ref) {
    return (!ends.cumulated || ref != inner) && at->HasNeighbour(ref);
  };
  const ZQAtomBase* atBegin;
  const ZQAtomBase* atEnd;
  if (placed(begin, ends.beginInner, references[0]) && placed(end, ends.endInner, references[1])) {
    atBegin = references[0];
    atEnd = references[1];
  } else if (placed(begin, ends.beginInner, references[1]) &&
             placed(end, ends.endInner, references[0])) {
    atBegin = references[1];
    atEnd = references[0];
  } else {
    return false;
  }
  const bool beginIsReference = atBegin == ReferenceNeighbour(*begin, ends.beginInner);
  const bool endIsReference = atEnd == ReferenceNeighbour(*end, ends.endInner);
  inverted = beginIsReference != endIsReference;
  return true;
}

unsigned OtherBondStereo(unsigned value) {
  return value == ZQBondStereoCis ? ZQBondStereoTrans : ZQBondStereoCis;
}

}  // namespace

bool ZQBondBase::IsA(int typeId) const {
  return typeId == ZQSystem::ZQTypeIdOf<ZQBondBase>() || ZQSystem::ZQBase::IsA(typeId);
}

bool ZQBondBase::SetInRing(bool on) {
  SetData(ZQTagInRing, on);
  return true;
}

bool ZQBondBase::SetChiral(bool on) {
  SetData(ZQTagChiral, on);
  return true;
}

bool ZQBondBase::SetStereo(const std::vector<ZQAtomBase*>& references, unsigned kind,
                           unsigned value) {
  if (value == 0) {
    SetData(static_cast<int>(kind), 0u);
    return true;
  }
  if (kind != ZQTagBondStereo || (value != ZQBondStereoCis && value != ZQBondStereoTrans) ||
      references.size() != 2)
    return false;
  bool inverted = false;
  if (!OrientReferences(*this, references, inverted)) return false;
  return SetData(ZQTagBondStereo, inverted ? OtherBondStereo(value) : value);
}

unsigned ZQBondBase::GetStereo(const std::vector<ZQAtomBase*>& references, unsigned kind) const {
  if (kind != ZQTagBondStereo || references.size() != 2) return 0;
  const unsigned stored = *GetData<unsigned int>(ZQTagBondStereo);
  if (stored == 0) return 0;
  bool inverted = false;
  if (!OrientReferences(*this, references, inverted)) return 0;
  return inverted ? OtherBondStereo(stored) : stored;
}

unsigned ZQBondBase::GetBeginIdx() const { return GetBeginAtom()->GetIdx(); }

unsigned ZQBondBase::GetEndIdx() const { return GetEndAtom()->GetIdx(); }

bool ZQBondBase::IsRotor() const { return ZQIsRotorBond(*this, false); }

bool ZQBondBase::IsChiral() const { return *GetData<bool>(ZQTagChiral); }

bool ZQBondBase::HasStereoSpecified(unsigned kind) const {
  const int tag =
      kind == static_cast<unsigned>(ZQTagAnyStereo) ? ZQTagBondStereo : static_cast<int>(kind);
  return *GetData<unsigned int>(tag) != 0;
}

}  // namespace ROVeza
