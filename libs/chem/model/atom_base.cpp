/*
 * Holds the default bodies of the abstract atom's derived operations, built from its pure virtual
 * accessors, its neighbour and bond iterators and its tagged generic data. Valence and degree are
 * sums over the bond list, and the element tests compare atomic numbers. Tetrahedral stereo is
 * stored under a tag relative to a reference neighbour order: SetStereo converts the caller's
 * order to that reference before storing, and GetStereo converts it back for whichever order is
 * asked about, so a value set and read with the same neighbours round-trips.
 */
#include "chem/model/atom_base.h"

#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "system/type_id.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Reads the unsigned stored under the tag by dereferencing the pointer GetData returns.
unsigned StoredUnsigned(const ZQSystem::ZQBase& object, int tag) {
  return *object.GetData<unsigned int>(tag);
}

// The reference neighbour order of tetrahedral stereo: the neighbours that
// are not hydrogen in bond-list order, then the hydrogens in bond-list order.
// Only 3 or 4 neighbours make a usable reference.
class ReferenceOrder {
 public:
  // The size check runs before each neighbour is added, so a fifth neighbour sets m_size to 5 and
  // returns before the hydrogens are appended. A null neighbour is treated as non-hydrogen.
  explicit ReferenceOrder(const ZQAtomBase& centre) {
    const ZQAtomBase* hydrogens[4];
    unsigned hydrogenCount = 0;
    for (AtomIter n(centre.IterNbrs()); !n.AtEnd(); ++n) {
      const ZQAtomBase* nbr = n.Target();
      const bool isH = nbr != nullptr && nbr->GetAtomicNumber() == 1;
      if (m_size + hydrogenCount == 4) {
        m_size = 5;  // too many neighbours: no reference
        return;
      }
      if (isH)
        hydrogens[hydrogenCount++] = nbr;
      else
        m_atoms[m_size++] = nbr;
    }
    for (unsigned i = 0; i < hydrogenCount; ++i) m_atoms[m_size++] = hydrogens[i];
  }

  // 1 when the first three given atoms are an even permutation of the
  // reference (a missing fourth reference atom taken as the fourth), 2 when
  // odd, 0 when they are no permutation of it or the reference is unusable.
  int Parity(const std::vector<ZQAtomBase*>& given) const {
    // Only the first three given atoms are matched; a fourth given atom, if any, is not read.
    if ((m_size != 3 && m_size != 4) || given.size() < 3) return 0;
    unsigned perm[4];
    bool used[4] = {false, false, false, false};
    for (unsigned i = 0; i < 3; ++i) {
      unsigned pos = 0;
      while (pos < m_size && m_atoms[pos] != given[i]) ++pos;
      // An atom that is absent from the reference, or that is given twice, yields 0.
      if (pos == m_size || used[pos]) return 0;
      used[pos] = true;
      perm[i] = pos;
    }
    // The one reference position left unused becomes the fourth element of the permutation.
    if (m_size == 4)
      for (unsigned pos = 0; pos < 4; ++pos)
        if (!used[pos]) perm[3] = pos;
    // Parity comes from the count of inversions. Example: with reference (A, B, C, D), given (B,
    // A, C) makes perm (1, 0, 2, 3), one inversion, which is odd and gives 2; given (B, C, A)
    // makes (1, 2, 0, 3), two inversions, which is even and gives 1.
    unsigned inversions = 0;
    for (unsigned i = 0; i < m_size; ++i)
      for (unsigned j = i + 1; j < m_size; ++j)
        if (perm[i] > perm[j]) ++inversions;
    return (inversions % 2 == 0) ? 1 : 2;
  }

 private:
  const ZQAtomBase* m_atoms[4] = {nullptr, nullptr, nullptr, nullptr};
  unsigned m_size = 0;
};

}  // namespace

bool ZQAtomBase::IsA(int typeId) const {
  return typeId == ZQSystem::ZQTypeIdOf<ZQAtomBase>() || ZQSystem::ZQBase::IsA(typeId);
}

bool ZQAtomBase::SetInRing(bool on) { return SetData(ZQTagInRing, on); }

bool ZQAtomBase::SetChiral(bool on) {
  SetData(ZQTagChiral, on);
  return true;
}

bool ZQAtomBase::Reserved1(unsigned, unsigned) { return false; }

bool ZQAtomBase::Reserved2(unsigned) { return false; }

bool ZQAtomBase::SetStereo(const std::vector<ZQAtomBase*>& neighbours, unsigned kind,
                           unsigned value) {
  // Clearing stores 0 under whatever kind is passed, with no check of the kind or the neighbours.
  if (value == 0) {
    SetData(static_cast<int>(kind), 0u);
    return true;
  }
  if (kind != ZQTagAtomStereo || (value != ZQAtomStereoA && value != ZQAtomStereoB) ||
      (neighbours.size() != 3 && neighbours.size() != 4))
    return false;
  ReferenceOrder reference(*this);
  const int parity = reference.Parity(neighbours);
  if (parity == 0) return false;
  // An odd order swaps A and B, so the stored value always describes the reference order.
  if (parity == 2) value = (value == ZQAtomStereoA) ? ZQAtomStereoB : ZQAtomStereoA;
  return SetData(ZQTagAtomStereo, value);
}

unsigned ZQAtomBase::GetStereo(const std::vector<ZQAtomBase*>& neighbours, unsigned kind) const {
  if (kind != ZQTagAtomStereo || (neighbours.size() != 3 && neighbours.size() != 4)) return 0;
  const unsigned stored = StoredUnsigned(*this, ZQTagAtomStereo);
  // A stored 0 means no stereo is set, and no parity work is done.
  if (stored == 0) return 0;
  ReferenceOrder reference(*this);
  switch (reference.Parity(neighbours)) {
    case 1:
      return stored;
    case 2:
      // An odd order swaps the stored value back; A reads as B and any other stored value reads as
      // A only when it equals B, otherwise as B.
      return stored == ZQAtomStereoB ? ZQAtomStereoA : ZQAtomStereoB;
    default:
      return 0;
  }
}

bool ZQAtomBase::SetReactionPart(unsigned part) { return SetData(ZQTagReactionPart, part); }

bool ZQAtomBase::SetRadius(double radius) { return SetData(ZQTagRadius, radius); }

unsigned ZQAtomBase::GetReactionPart() const { return StoredUnsigned(*this, ZQTagReactionPart); }

// The sum of bond orders plus the implicit hydrogens.
unsigned ZQAtomBase::GetValence() const { return GetExplicitValence() + GetImplicitHCount(); }

// Bonds whose other end is null or a hydrogen add nothing.
unsigned ZQAtomBase::GetHvyValence() const {
  unsigned sum = 0;
  for (BondIter b(IterBonds()); !b.AtEnd(); ++b) {
    const ZQAtomBase* other = b->OtherEnd(this);
    if (other != nullptr && !other->IsElementH()) sum += b->GetOrder();
  }
  return sum;
}

unsigned ZQAtomBase::GetConnectivity() const { return GetDegree() + GetImplicitHCount(); }

unsigned ZQAtomBase::GetHvyDegree() const {
  unsigned count = 0;
  for (BondIter b(IterBonds()); !b.AtEnd(); ++b) {
    const ZQAtomBase* other = b->OtherEnd(this);
    if (other != nullptr && !other->IsElementH()) ++count;
  }
  return count;
}

unsigned ZQAtomBase::GetExplicitValence() const {
  unsigned sum = 0;
  for (BondIter b(IterBonds()); !b.AtEnd(); ++b) sum += b->GetOrder();
  return sum;
}

unsigned ZQAtomBase::GetExplicitHCount() const {
  unsigned count = 0;
  for (AtomIter n(IterNbrs()); !n.AtEnd(); ++n) {
    const ZQAtomBase* nbr = n.Target();
    if (nbr != nullptr && nbr->GetAtomicNumber() == 1) ++count;
  }
  return count;
}

unsigned ZQAtomBase::GetHCount() const { return GetExplicitHCount() + GetImplicitHCount(); }

// Returns the first bond in list order whose other end equals neighbour, or null when none does.
ZQBondBase* ZQAtomBase::FindBond(const ZQAtomBase* neighbour) const {
  for (BondIter b(IterBonds()); !b.AtEnd(); ++b)
    if (b->OtherEnd(this) == neighbour) return b.Target();
  return nullptr;
}

double ZQAtomBase::GetRadius() const { return *GetData<double>(ZQTagRadius); }

bool ZQAtomBase::IsElementH() const { return GetAtomicNumber() == 1; }

// Anything other than hydrogen or carbon, including atomic number 0.
bool ZQAtomBase::IsHeteroElement() const {
  const unsigned n = GetAtomicNumber();
  return n != 1 && n != 6;
}

bool ZQAtomBase::IsPolarH() const {
  if (GetAtomicNumber() != 1) return false;
  for (AtomIter n(IterNbrs()); !n.AtEnd(); ++n) {
    const ZQAtomBase* nbr = n.Target();
    if (nbr != nullptr && nbr->IsHeteroElement()) return true;
  }
  return false;
}

bool ZQAtomBase::IsElementC() const { return GetAtomicNumber() == 6; }
bool ZQAtomBase::IsElementN() const { return GetAtomicNumber() == 7; }
bool ZQAtomBase::IsElementO() const { return GetAtomicNumber() == 8; }
bool ZQAtomBase::IsElementS() const { return GetAtomicNumber() == 16; }
bool ZQAtomBase::IsElementP() const { return GetAtomicNumber() == 15; }

bool ZQAtomBase::IsHalogenElement() const {
  switch (GetAtomicNumber()) {
    case 9:
    case 17:
    case 35:
    case 53:
    case 85:
      return true;
    default:
      return false;
  }
}

bool ZQAtomBase::IsMetalElement() const {
  // Everything but hydrogen, helium, the non-metals and metalloids of the
  // p block and the noble gases; numbers beyond the table count as metals.
  const unsigned n = GetAtomicNumber();
  // Examples: 0 through 2 are not metals, 13 is a metal, 34 falls in 33 to 36 and is not, and 120
  // is a metal.
  if (n <= 2) return false;
  if (n >= 5 && n <= 10) return false;
  if (n >= 14 && n <= 18) return false;
  if (n >= 33 && n <= 36) return false;
  if (n >= 52 && n <= 54) return false;
  if (n == 85 || n == 86) return false;
  return true;
}

bool ZQAtomBase::HasNeighbour(const ZQAtomBase* atom) const {
  for (AtomIter n(IterNbrs()); !n.AtEnd(); ++n)
    if (n.Target() == atom) return true;
  return false;
}

bool ZQAtomBase::IsChiral() const { return *GetData<bool>(ZQTagChiral); }

// ZQTagAnyStereo is mapped to the atom stereo tag; any other kind is used directly as the tag to
// read.
bool ZQAtomBase::HasStereoSpecified(unsigned kind) const {
  const int tag =
      kind == static_cast<unsigned>(ZQTagAnyStereo) ? ZQTagAtomStereo : static_cast<int>(kind);
  return StoredUnsigned(*this, tag) != 0;
}

// Aromatic atoms are always conjugated. Otherwise only this atom's single bonds are followed, and
// the atom counts as conjugated when the neighbour at the other end has another bond that is not
// single or is aromatic. Example: in C-C=C the first carbon's single bond reaches the middle
// carbon, whose double bond returns true. Without includeSAndP, bonds that lead on to sulfur or
// phosphorus are skipped.
bool ZQAtomBase::IsConjugated(bool includeSAndP) const {
  if (IsAromatic()) return true;
  for (BondIter b(IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetOrder() != 1) continue;
    const ZQAtomBase* nbr = b->OtherEnd(this);
    if (nbr == nullptr) continue;
    for (BondIter c(nbr->IterBonds()); !c.AtEnd(); ++c) {
      const ZQAtomBase* far = c->OtherEnd(nbr);
      if (far == this) continue;
      if (!includeSAndP && far != nullptr) {
        const unsigned n = far->GetAtomicNumber();
        if (n == 16 || n == 15) continue;
      }
      if (c->GetOrder() != 1 || c->IsAromatic()) return true;
    }
  }
  return false;
}

}  // namespace ROVeza
