/*
 * Builds the 23 peptide residue templates as constant tables and adds residues to a molecule from
 * them. Each kind has an atom array and a bond array that names atoms by their position in that
 * array; kTemplates pairs them with the residue name in kind order, and a static_assert ties its
 * length to ZQPeptideTemplateCount. ZQPeptideTemplateOf maps a kind number to its entry.
 * ZQAppendPeptideResidue first creates all atoms of the kind, keeping them by position, and only
 * then creates the bonds between those positions, so every bond position must be below the kind's
 * atom count.
 */
#include "chem/formats/residue_templates.h"

#include <iterator>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/residue.h"

namespace ROVeza {

namespace {

// Heavy atoms (name, element, implicit hydrogens, charge) and bonds (atom
// positions, order) of each kind, in kind order.
constexpr ZQTemplateAtom kAlaAtoms[] = {
    {" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0}, {" O  ", 8, 0, 0}, {" CB ", 6, 3, 0}};
// Every kind starts with the backbone N, CA, C, O at positions 0 to 3 and first bonds N-CA, CA-C
// and C=O (order 2); side-chain atoms follow from position 4, the first one bonded to CA, as here
// where CB is position 4 and {1, 4, 1} attaches it.
constexpr ZQTemplateBond kAlaBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1}};
// The guanidino group carries its charge on NH1: NH1 has two hydrogens, charge +1 and the double
// bond to CZ ({8, 9, 2}), while NH2 is neutral and bonded singly.
constexpr ZQTemplateAtom kArgAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" CD ", 6, 2, 0}, {" NE ", 7, 1, 0}, {" CZ ", 6, 0, 0},
                                        {" NH1", 7, 2, 1}, {" NH2", 7, 2, 0}};
constexpr ZQTemplateBond kArgBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1}, {4, 5, 1},
                                        {5, 6, 1}, {6, 7, 1}, {7, 8, 1}, {8, 9, 2}, {8, 10, 1}};
constexpr ZQTemplateAtom kAsnAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 0, 0},
                                        {" OD1", 8, 0, 0}, {" ND2", 7, 2, 0}};
constexpr ZQTemplateBond kAsnBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 2}, {5, 7, 1}};
// OD2 holds charge -1 and a single bond to CG ({5, 7, 1}), so the side chain is a charged
// carboxylate; GLU does the same with OE2.
constexpr ZQTemplateAtom kAspAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 0, 0},
                                        {" OD1", 8, 0, 0}, {" OD2", 8, 0, -1}};
constexpr ZQTemplateBond kAspBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 2}, {5, 7, 1}};
// The two atoms after CG are placeholders with element 0 and no hydrogens; the bond list is the
// same as for ASN and ASP, so only the end atoms stay undecided.
constexpr ZQTemplateAtom kAsxAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 0, 0},
                                        {" AD1", 0, 0, 0}, {" AD2", 0, 0, 0}};
constexpr ZQTemplateBond kAsxBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 2}, {5, 7, 1}};
// SG is sulfur (element 16) with one implicit hydrogen and no charge.
constexpr ZQTemplateAtom kCysAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" SG ", 16, 1, 0}};
constexpr ZQTemplateBond kCysBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1}, {4, 5, 1}};
constexpr ZQTemplateAtom kGlnAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" CD ", 6, 0, 0}, {" OE1", 8, 0, 0}, {" NE2", 7, 2, 0}};
constexpr ZQTemplateBond kGlnBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {6, 7, 2}, {6, 8, 1}};
constexpr ZQTemplateAtom kGluAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" CD ", 6, 0, 0}, {" OE1", 8, 0, 0}, {" OE2", 8, 0, -1}};
constexpr ZQTemplateBond kGluBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {6, 7, 2}, {6, 8, 1}};
// GLX repeats the ASX pattern one carbon further out: AE1 and AE2 are element-0 placeholders with
// the bonds of GLN and GLU.
constexpr ZQTemplateAtom kGlxAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" CD ", 6, 0, 0}, {" AE1", 0, 0, 0}, {" AE2", 0, 0, 0}};
constexpr ZQTemplateBond kGlxBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {6, 7, 2}, {6, 8, 1}};
// Glycine has only the four backbone atoms, CA with two hydrogens, and its bond list lacks the
// CA-CB bond {1, 4, 1}.
constexpr ZQTemplateAtom kGlyAtoms[] = {
    {" N  ", 7, 1, 0}, {" CA ", 6, 2, 0}, {" C  ", 6, 0, 0}, {" O  ", 8, 0, 0}};
constexpr ZQTemplateBond kGlyBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}};
// The imidazole is neutral with its hydrogen on ND1; NE2 has none.
constexpr ZQTemplateAtom kHisAtoms[] = {
    {" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0}, {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0},
    {" CG ", 6, 0, 0}, {" ND1", 7, 1, 0}, {" CD2", 6, 1, 0}, {" CE1", 6, 1, 0}, {" NE2", 7, 0, 0}};
// The five-membered ring is closed through NE2 at position 9, which is bonded to both CD2 and CE1
// ({7, 9, 1} and {8, 9, 2}).
constexpr ZQTemplateBond kHisBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1}, {4, 5, 1},
                                        {5, 6, 1}, {5, 7, 2}, {6, 8, 1}, {7, 9, 1}, {8, 9, 2}};
constexpr ZQTemplateAtom kIleAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 1, 0}, {" CG1", 6, 2, 0},
                                        {" CG2", 6, 3, 0}, {" CD1", 6, 3, 0}};
constexpr ZQTemplateBond kIleBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {4, 6, 1}, {5, 7, 1}};
constexpr ZQTemplateAtom kLeuAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 1, 0},
                                        {" CD1", 6, 3, 0}, {" CD2", 6, 3, 0}};
constexpr ZQTemplateBond kLeuBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {5, 7, 1}};
// NZ is charged +1 with three implicit hydrogens.
constexpr ZQTemplateAtom kLysAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" CD ", 6, 2, 0}, {" CE ", 6, 2, 0}, {" NZ ", 7, 3, 1}};
constexpr ZQTemplateBond kLysBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 8, 1}};
constexpr ZQTemplateAtom kMetAtoms[] = {{" N  ", 7, 1, 0},  {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0},  {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" SD ", 16, 0, 0}, {" CE ", 6, 3, 0}};
constexpr ZQTemplateBond kMetBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {6, 7, 1}};
// The ring is written in Kekulé form: the double bonds are CG=CD1, CD2=CE2 and CE1=CZ.
constexpr ZQTemplateAtom kPheAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 0, 0},
                                        {" CD1", 6, 1, 0}, {" CD2", 6, 1, 0}, {" CE1", 6, 1, 0},
                                        {" CE2", 6, 1, 0}, {" CZ ", 6, 1, 0}};
constexpr ZQTemplateBond kPheBonds[] = {{0, 1, 1}, {1, 2, 1},  {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 2},  {5, 7, 1}, {6, 8, 1},
                                        {7, 9, 2}, {8, 10, 2}, {9, 10, 1}};
// N has no implicit hydrogen because it is bonded to CD as well as CA in the ring.
constexpr ZQTemplateAtom kProAtoms[] = {{" N  ", 7, 0, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 2, 0},
                                        {" CD ", 6, 2, 0}};
// The last bond {6, 0, 1} closes the ring from CD back to N at position 0, which works only
// because all atoms exist before any bond is made.
constexpr ZQTemplateBond kProBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 1}, {6, 0, 1}};
constexpr ZQTemplateAtom kSerAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" OG ", 8, 1, 0}};
constexpr ZQTemplateBond kSerBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1}, {4, 5, 1}};
constexpr ZQTemplateAtom kThrAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 1, 0}, {" OG1", 8, 1, 0},
                                        {" CG2", 6, 3, 0}};
constexpr ZQTemplateBond kThrBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2},
                                        {1, 4, 1}, {4, 5, 1}, {4, 6, 1}};
// With 14 atoms this is the largest kind, the size the local atom array in ZQAppendPeptideResidue
// is checked against.
constexpr ZQTemplateAtom kTrpAtoms[] = {
    {" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0}, {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0},
    {" CG ", 6, 0, 0}, {" CD1", 6, 1, 0}, {" CD2", 6, 0, 0}, {" NE1", 7, 1, 0}, {" CE2", 6, 0, 0},
    {" CE3", 6, 1, 0}, {" CZ2", 6, 1, 0}, {" CZ3", 6, 1, 0}, {" CH2", 6, 1, 0}};
constexpr ZQTemplateBond kTrpBonds[] = {
    {0, 1, 1}, {1, 2, 1},  {2, 3, 2}, {1, 4, 1},  {4, 5, 1},   {5, 6, 2},   {5, 7, 1},  {6, 8, 1},
    {7, 9, 2}, {7, 10, 1}, {8, 9, 1}, {9, 11, 1}, {10, 12, 2}, {11, 13, 2}, {12, 13, 1}};
// Tyrosine is the PHE ring with OH added at position 11 on CZ, which therefore has no hydrogen.
constexpr ZQTemplateAtom kTyrAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 2, 0}, {" CG ", 6, 0, 0},
                                        {" CD1", 6, 1, 0}, {" CD2", 6, 1, 0}, {" CE1", 6, 1, 0},
                                        {" CE2", 6, 1, 0}, {" CZ ", 6, 0, 0}, {" OH ", 8, 1, 0}};
constexpr ZQTemplateBond kTyrBonds[] = {{0, 1, 1}, {1, 2, 1},  {2, 3, 2},  {1, 4, 1},
                                        {4, 5, 1}, {5, 6, 2},  {5, 7, 1},  {6, 8, 1},
                                        {7, 9, 2}, {8, 10, 2}, {9, 10, 1}, {10, 11, 1}};
// The side chain is a single placeholder atom X with element 0, bonded to CA.
constexpr ZQTemplateAtom kUnkAtoms[] = {
    {" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0}, {" O  ", 8, 0, 0}, {" X  ", 0, 0, 0}};
constexpr ZQTemplateBond kUnkBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2}, {1, 4, 1}};
constexpr ZQTemplateAtom kValAtoms[] = {{" N  ", 7, 1, 0}, {" CA ", 6, 1, 0}, {" C  ", 6, 0, 0},
                                        {" O  ", 8, 0, 0}, {" CB ", 6, 1, 0}, {" CG1", 6, 3, 0},
                                        {" CG2", 6, 3, 0}};
constexpr ZQTemplateBond kValBonds[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 2},
                                        {1, 4, 1}, {4, 5, 1}, {4, 6, 1}};

// The position of an entry is its kind number, so the order here must match the order listed for
// the kinds; std::size keeps each count equal to its array's length.
constexpr ZQPeptideTemplate kTemplates[] = {
    {"ALA", kAlaAtoms, std::size(kAlaAtoms), kAlaBonds, std::size(kAlaBonds)},
    {"ARG", kArgAtoms, std::size(kArgAtoms), kArgBonds, std::size(kArgBonds)},
    {"ASN", kAsnAtoms, std::size(kAsnAtoms), kAsnBonds, std::size(kAsnBonds)},
    {"ASP", kAspAtoms, std::size(kAspAtoms), kAspBonds, std::size(kAspBonds)},
    {"ASX", kAsxAtoms, std::size(kAsxAtoms), kAsxBonds, std::size(kAsxBonds)},
    {"CYS", kCysAtoms, std::size(kCysAtoms), kCysBonds, std::size(kCysBonds)},
    {"GLN", kGlnAtoms, std::size(kGlnAtoms), kGlnBonds, std::size(kGlnBonds)},
    {"GLU", kGluAtoms, std::size(kGluAtoms), kGluBonds, std::size(kGluBonds)},
    {"GLX", kGlxAtoms, std::size(kGlxAtoms), kGlxBonds, std::size(kGlxBonds)},
    {"GLY", kGlyAtoms, std::size(kGlyAtoms), kGlyBonds, std::size(kGlyBonds)},
    {"HIS", kHisAtoms, std::size(kHisAtoms), kHisBonds, std::size(kHisBonds)},
    {"ILE", kIleAtoms, std::size(kIleAtoms), kIleBonds, std::size(kIleBonds)},
    {"LEU", kLeuAtoms, std::size(kLeuAtoms), kLeuBonds, std::size(kLeuBonds)},
    {"LYS", kLysAtoms, std::size(kLysAtoms), kLysBonds, std::size(kLysBonds)},
    {"MET", kMetAtoms, std::size(kMetAtoms), kMetBonds, std::size(kMetBonds)},
    {"PHE", kPheAtoms, std::size(kPheAtoms), kPheBonds, std::size(kPheBonds)},
    {"PRO", kProAtoms, std::size(kProAtoms), kProBonds, std::size(kProBonds)},
    {"SER", kSerAtoms, std::size(kSerAtoms), kSerBonds, std::size(kSerBonds)},
    {"THR", kThrAtoms, std::size(kThrAtoms), kThrBonds, std::size(kThrBonds)},
    {"TRP", kTrpAtoms, std::size(kTrpAtoms), kTrpBonds, std::size(kTrpBonds)},
    {"TYR", kTyrAtoms, std::size(kTyrAtoms), kTyrBonds, std::size(kTyrBonds)},
    {"UNK", kUnkAtoms, std::size(kUnkAtoms), kUnkBonds, std::size(kUnkBonds)},
    {"VAL", kValAtoms, std::size(kValAtoms), kValBonds, std::size(kValBonds)},
};

// Adding or removing an entry without changing ZQPeptideTemplateCount stops the build here.
static_assert(std::size(kTemplates) == ZQPeptideTemplateCount);

}  // namespace

const ZQPeptideTemplate* ZQPeptideTemplateOf(unsigned kind) {
  // Any kind from 23 up gives null, for example 23 itself; as the type is unsigned, no kind is
  // negative.
  return kind < ZQPeptideTemplateCount ? &kTemplates[kind] : nullptr;
}

bool ZQAppendPeptideResidue(ZQMolBase& mol, unsigned kind, std::vector<ZQAtomBase*>* atoms) {
  const ZQPeptideTemplate* t = ZQPeptideTemplateOf(kind);
  // An unknown kind returns before the molecule is touched, so no atoms are added.
  if (!t) return false;
  // One residue record is built and stored on every atom of the kind; only its name is set here.
  ZQResidue residue;
  residue.name = t->residue;
  // The created atoms are kept by template position so that the bond table's positions can be
  // turned into atoms afterwards.
  ZQAtomBase* made[16];
  // The check only proves room for TRP's 14 atoms; any kind added with more than 16 atoms would
  // need a larger array.
  static_assert(sizeof made / sizeof *made >= 14, "room for the largest kind (TRP)");
  for (unsigned i = 0; i < t->atomCount; ++i) {
    const ZQTemplateAtom& a = t->atoms[i];
    // Placeholder atoms are created with element 0 exactly as the table gives it.
    ZQAtomBase* atom = mol.NewAtom(a.element);
    atom->SetName(a.name);
    // The hydrogens stay implicit counts; no hydrogen atoms are created.
    atom->SetImplicitHCount(a.hydrogens);
    atom->SetFormalCharge(a.charge);
    ZQStoreAtomResidue(*atom, residue);
    made[i] = atom;
    // New atoms are appended after whatever the caller's vector already holds, in template order.
    if (atoms) atoms->push_back(atom);
  }
  // Bonds come after the loop over atoms so that a bond may name any position, including a lower
  // one as in PRO's ring closure.
  for (unsigned i = 0; i < t->bondCount; ++i) {
    const ZQTemplateBond& b = t->bonds[i];
    // The order is taken straight from the table: 1 for single, 2 for double.
    mol.NewBond(made[b.first], made[b.second], b.order);
  }
  return true;
}

}  // namespace ROVeza
