#pragma once
// Formats that keep configurations only in their coordinates (MOL2,
// MacroModel, CDX) cannot carry the stereo of a molecule that has none: it
// is written with every atom at one point, and the configurations are lost.
// The writers say so.

namespace ROVeza {

class ZQMolBase;

// A warning naming the molecule and the kinds of configuration (R/S, E/Z)
// lost when the molecule, without coordinates, is written in the format;
// nothing for a molecule with coordinates or without stereo. True when
// something is lost.
bool ZQWarnStereoLostWithoutCoordinates(const ZQMolBase& mol, unsigned format);

}  // namespace ROVeza
