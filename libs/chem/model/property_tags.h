#pragma once
// Fixed generic-data tags of atom, bond and molecule properties, and the bits
// of the molecule flags word. The tags lie below 1024, where the tag registry
// starts numbering names registered at run time, so they never collide with a
// named tag.

namespace ROVeza {

// Property tags. The value type stored under each tag is given beside it.
inline constexpr int ZQTagInRing = 2;           // bool, atom and bond
inline constexpr int ZQTagChiral = 8;           // bool, atom and bond
inline constexpr int ZQTagDeleted = 13;         // bool, atom and bond
inline constexpr int ZQTagHybridization = 28;   // unsigned int, compact atom
inline constexpr int ZQTagResidue = 35;         // ZQResidue, atom
inline constexpr int ZQTagAtomStringType = 40;  // std::string, atom
inline constexpr int ZQTagBondStringType = 41;  // std::string, bond
inline constexpr int ZQTagMass = 42;            // unsigned int, compact atom
inline constexpr int ZQTagPartialCharge = 43;   // float, atom
inline constexpr int ZQTagAtomIntType = 44;     // int, atom
inline constexpr int ZQTagAtomName = 45;        // std::string, atom
inline constexpr int ZQTagReaction = 51;        // bool, molecule
inline constexpr int ZQTagReactionPart = 52;    // unsigned int, atom
inline constexpr int ZQTagWedgeStereo = 55;     // unsigned int, bond: drawn stereo "ZQBondStereo"
inline constexpr int ZQTagAtomStereo = 57;      // unsigned int, atom: 0, 2 or 3
inline constexpr int ZQTagMapNumber = 62;       // unsigned int, compact atom
inline constexpr int ZQTagSymmetryClass = 63;   // unsigned int, compact atom
inline constexpr int ZQTagBondStereo = 64;      // unsigned int, bond: 0, 3 cis or 4 trans
inline constexpr int ZQTagAnyStereo = 65;       // stereo kind meaning 57 on atoms, 64 on bonds
inline constexpr int ZQTagRadius = 66;          // double, atom

// Values of the stereo tags.
inline constexpr unsigned ZQAtomStereoNone = 0;
inline constexpr unsigned ZQAtomStereoA = 2;
inline constexpr unsigned ZQAtomStereoB = 3;
inline constexpr unsigned ZQBondStereoCis = 3;
inline constexpr unsigned ZQBondStereoTrans = 4;
// Drawn stereo (tag 55): 1 hash, 2 wedge, 5 either; "either" on a double
// bond says its configuration is unknown.
inline constexpr unsigned ZQWedgeStereoEither = 5;

// Bits of the molecule flags word: which derived properties are up to date.
inline constexpr unsigned ZQMolFlagRings = 0x1;
inline constexpr unsigned ZQMolFlagAromaticity = 0x2;
inline constexpr unsigned ZQMolFlagChirality = 0x10;
inline constexpr unsigned ZQMolFlagHybridization = 0x80;
inline constexpr unsigned ZQMolFlagEnergy = 0x100;
inline constexpr unsigned ZQMiniMolFlagCompressed = 0x10000;

// Kinds answered by ZQMolBase::CountOf.
inline constexpr unsigned ZQCountKindAtoms = 1;
inline constexpr unsigned ZQCountKindBonds = 2;
inline constexpr unsigned ZQCountKindConformers = 3;
inline constexpr unsigned ZQCountKindRotors = 5;

}  // namespace ROVeza
