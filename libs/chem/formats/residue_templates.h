#pragma once
// The peptide residue templates: the heavy atoms (PDB names, elements,
// implicit hydrogens, charges) and bonds of the 23 residue kinds from which
// peptides are built, numbered 0 to 22 in the order ALA, ARG, ASN, ASP, ASX,
// CYS, GLN, GLU, GLX, GLY, HIS, ILE, LEU, LYS, MET, PHE, PRO, SER, THR,
// TRP, TYR, UNK, VAL.

#include <vector>

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

struct ZQTemplateAtom {
  const char* name;  // four characters, PDB alignment (" N  ", " NH1")
  unsigned element;  // 0 for the placeholder atoms of ASX, GLX and UNK
  unsigned hydrogens;
  int charge;
};

struct ZQTemplateBond {
  unsigned first;  // atom positions within the kind
  unsigned second;
  unsigned order;
};

struct ZQPeptideTemplate {
  const char* residue;  // three characters
  const ZQTemplateAtom* atoms;
  unsigned atomCount;
  const ZQTemplateBond* bonds;
  unsigned bondCount;
};

inline constexpr unsigned ZQPeptideTemplateCount = 23;

// The template of a kind; null above 22.
const ZQPeptideTemplate* ZQPeptideTemplateOf(unsigned kind);
// Adds one residue of the kind to the molecule: its atoms (names, elements,
// implicit hydrogens, charges, and a residue record whose name is the
// kind's) and its bonds. The new atoms are appended to atoms when given;
// false for an unknown kind.
bool ZQAppendPeptideResidue(ZQMolBase& mol, unsigned kind, std::vector<ZQAtomBase*>* atoms = nullptr);

}  // namespace ROVeza
