#pragma once
// Chirality perception: which atoms and double bonds are stereogenic,
// recorded in their chiral marks (tag 8) and the molecule's
// ZQMolFlagChirality; the test rests on the isotope-aware symmetry classes
// of the canonical ranking. On top of the marks: tetrahedral atom stereo
// from 3D coordinates and cis/trans bond stereo from 2D or 3D coordinates.
//
// None of these perceives rings or aromaticity: they read the marks as they
// are, so run ring and aromaticity perception first.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// Always true. Sets every atom's and bond's chiral mark and the chirality
// flag; does nothing for a molecule without atoms or while the flag is set.
bool ZQMarkChiralAtomsAndBonds(ZQMolBase& mol);
// Whether the atom can end a stereogenic double bond: the double bond plus
// one or two further positions (implicit hydrogens counted), at most one
// plain hydrogen and no second non-single bond.
bool ZQCanBeDoubleBondStereoEnd(const ZQAtomBase* atom);
// False unless the molecule's dimension is 3; otherwise stores atom stereo
// (2 when the torsion first-nbr, atom, second-nbr, third-nbr is positive,
// else 3) on every atom that is not nearly planar and is chiral or may be
// pseudo-asymmetric: two alike neighbours whose branches carry
// configurations, and two other positions unlike them and each other.
bool ZQSetAtomStereoFromCoordinates(ZQMolBase& mol);
// Always true. Stores cis (3) or trans (4) on chiral double bonds whose
// reference torsion is below 30 or above 150 degrees; selection, when not
// null, holds one byte per bond index and limits the bonds to those whose
// byte is not 0. The dimension is not tested (2D drawings work).
bool ZQSetBondStereoFromCoordinates(ZQMolBase& mol, const unsigned char* selection);
// Atom stereo, then, only when that succeeded, bond stereo of all bonds.
bool ZQSetStereoFromCoordinates(ZQMolBase& mol);
// The two bridgeheads of a small bicycle (three bridges of at least one
// atom, no ring through two of them larger than eight atoms, so neither
// bridgehead can turn inwards) have one shape: seen along the axis through
// both, each sees the three bridges in the other's order turned over. Where
// the stored configurations of such a pair say otherwise, no molecule has
// them, and one of the two is turned round to the shape the rings force: a
// bridgehead with a lone pair yields to one with four neighbours (its mark
// is the one the writings most often get wrong), else the one of the higher
// symmetry class yields. Returns how many configurations were turned round.
// Perceives ring membership, and symmetry classes when they must decide.
unsigned ZQAlignCageBridgeheads(ZQMolBase& mol);

}  // namespace ROVeza
