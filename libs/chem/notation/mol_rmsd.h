#pragma once
// RMSD between molecules: the atom pairs of a substructure match, a
// reference against every conformer of a multi-conformer molecule, and two
// molecules paired atom by atom or over every automorphism of the reference
// (the mapping with the smallest RMSD wins). With overlay the second
// structure is first superposed onto the reference; rotations (nine doubles)
// and translations (three doubles) map it onto the reference as A ~ R.B + t.
//
// Arrays indexed by conformer index (rms: one double, rotations: nine,
// translations: three per conformer) must hold entries up to the largest
// conformer index.

#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"

namespace ROVeza {

class ZQMatchBase;

// The automorphism search of a molecule against a copy of itself: atoms agree
// in element, aromaticity, ring membership and heavy degree, bonds in
// aromaticity; up to this many mappings are enumerated.
inline constexpr unsigned ZQAutomorphMatchLimit = 1000000;

// Pairs the reference coordinates of each pattern atom of the match (read
// from ref) with those of its target atom (read from mol) and returns
// ZQCoordRMSD of the two arrays. Outputs with overlay false give a warning
// and stay unwritten. An empty match gives -1.
double ZQMatchRMSD(const ZQMolBase& ref, const ZQMolBase& mol, const ZQMatchBase& match,
                   bool overlay, double* rotation, double* translation);

// The match's RMSD between ref and every conformer of mcmol, at the
// conformer's index. With both output arrays each conformer's transform goes
// to its own entries. False when ref or mcmol has no atoms, mcmol no
// conformer, or the match no pairs.
bool ZQConfRMSD(const ZQMolBase& ref, const ZQMCMolBase& mcmol, double* rms,
                const ZQMatchBase& match, bool overlay, double* rotations, double* translations);

// RMSD of fit against ref, worked out on copies. Without automorph the atoms
// are paired in atom order (different atom counts: warning, -1); with it
// every automorphism of ref is tried. heavyOnly removes the explicit
// hydrogens first.
double ZQRMSD(const ZQMolBase& ref, const ZQMolBase& fit, bool automorph, bool heavyOnly,
              bool overlay, double* rotation, double* translation);

// The same against every conformer of mcmol, at the conformer's index; with
// automorph an entry stays 99999.0 only when no mapping beat it and is -1.0
// when there is no mapping at all. False when either molecule has no atoms,
// mcmol no conformer, or (without automorph) the atom counts differ.
bool ZQRMSD(const ZQMolBase& ref, const ZQMCMolBase& mcmol, double* rms, bool automorph,
            bool heavyOnly, bool overlay, double* rotations, double* translations);

}  // namespace ROVeza
