#pragma once
// Small helpers of the algorithmic substituent names: the zone and the
// first-pass group code of an atom, and a mark held on an atom's record for
// the length of a scope and then restored to what it was.

#include <cstdint>

#include "chem/model/atom_base.h"
#include "iupac/naming_context.h"

namespace ZQIUPAC {

inline int ZoneOfAtom(const NamingContext& context, const ROVeza::ZQAtomBase* atom) {
  const unsigned idx = atom->GetIdx();
  return idx < context.zones.size() ? context.zones[idx] : 0;
}

inline bool IsRingZone(const NamingContext& context, int zone) {
  return zone >= 1 && static_cast<unsigned>(zone) <= context.ringSystemCount;
}

inline int Pass1Of(const NamingContext& context, const ROVeza::ZQAtomBase* atom) {
  return context.atoms[atom->GetIdx()].pass1Code;
}

class ScopedMark {
 public:
  ScopedMark(NamingContext& context, const ROVeza::ZQAtomBase* atom)
      : mark_(context.atoms[atom->GetIdx()].mark), saved_(mark_) {
    mark_ = 1;
  }
  ~ScopedMark() { mark_ = saved_; }
  ScopedMark(const ScopedMark&) = delete;
  ScopedMark& operator=(const ScopedMark&) = delete;

 private:
  std::uint8_t& mark_;
  std::uint8_t saved_;
};

}  // namespace ZQIUPAC
