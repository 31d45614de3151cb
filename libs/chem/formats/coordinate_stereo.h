#pragma once
// Formats that keep configurations only in their coordinates (MOL2,
// MacroModel, CDX, and a molfile's double bonds) cannot carry the stereo of
// a molecule that has none: it is written with every atom at one point, and
// the configurations are lost. The writers say so, as do the writers of
// formats that carry no configurations.

namespace ROVeza {

class ZQMolBase;

// A warning naming the molecule and the kinds of configuration (R/S, E/Z)
// lost when the molecule, without coordinates, is written in the format;
// nothing for a molecule with coordinates or without stereo. A format that
// keeps atom configurations otherwise (a molfile's parities) passes
// atomsKept. True when something is lost.
bool ZQWarnStereoLostWithoutCoordinates(const ZQMolBase& mol, unsigned format, bool atomsKept = false);

// The same warning, without the coordinates as cause, for a format that
// carries no configurations at all (SLN): for any molecule with stereo.
bool ZQWarnStereoNotCarried(const ZQMolBase& mol, unsigned format);

// A molecule with coordinates whose stereogenic double bond is drawn
// "either" (its configuration unknown, as a molfile can say) written in a
// format that keeps configurations only in coordinates: whoever reads it
// back takes the E or Z its coordinates happen to show. A warning naming
// the molecule; true when it was given. Bonds count as stereogenic as the
// chirality perception last marked them.
bool ZQWarnOpenDoubleBondsTakeCoordinates(const ZQMolBase& mol, unsigned format);

}  // namespace ROVeza
