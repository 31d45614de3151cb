#pragma once
// The transforms of a ring-system copy and the keys written from it. The
// ring-name tables are keyed by these keys, computed at build time by the
// dictionary generator through the very functions the naming calls at run
// time, so that the compiled keys and the looked-up keys cannot drift apart.
//
// Every transform changes only the molecule it is given.

#include <string>

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Options of the ring keys: canonical order only (no isotopes, no stereo,
// no map numbers).
constexpr unsigned kRingKeyOptions = 0x40;

// Takes back the charge of ring atoms whose charge only stands for a gained
// or lost hydrogen (pyridinium N+ with hydrogen, a carbanion), so that an
// ion is looked up by its neutral ring: the atom's hydrogen count changes by
// one (two for a C2- of valence 2) and its charge becomes 0. Atoms no rule
// covers (pyrylium O+ without hydrogen) keep their charge.
void NeutraliseRingIons(ROVeza::ZQMolBase& mol);

// Every bond single and not aromatic; every atom uncharged, not aromatic,
// without isotope and with the hydrogens of the saturated skeleton
// (B, N, P: 3 - degree; C: 4 - degree; others none).
void SaturateRingSkeleton(ROVeza::ZQMolBase& mol);

// Every atom of atomic number 0 ("*"), without hydrogens, charge, isotope
// or map number; every bond single, not aromatic; everything in a ring.
void BareRingSkeleton(ROVeza::ZQMolBase& mol);

// What the naming does to a freshly copied ring system before it names it:
// NeutraliseRingIons, ring perception and the naming's aromaticity
// perception.
void PrepareRingSystemCopy(ROVeza::ZQMolBase& mol);

// The key text of a molecule (written with kRingKeyOptions); empty when the
// writer fails.
std::string RingKey(const ROVeza::ZQMolBase& mol);
// The key of a copy of mol after SaturateRingSkeleton (mol is unchanged).
std::string SaturatedRingKey(const ROVeza::ZQMolBase& mol);
// The key of a copy of mol after BareRingSkeleton (mol is unchanged).
std::string BareRingKey(const ROVeza::ZQMolBase& mol);

}  // namespace ZQIUPAC
