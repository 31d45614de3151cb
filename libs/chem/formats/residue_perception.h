#pragma once
// Residue perception by template: gives every atom of a molecule a residue
// record and a PDB atom name (peptide and nucleic chains, side chains and
// bases by matching program, common ligands by canonical SMILES, single ions,
// water and generic residues), then names hydrogens, sorts the atoms into PDB
// order, names the atoms still unnamed and numbers them serially.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ROVeza {

class ZQMolBase;

// One instruction of a matching program: operation (1 expand, 2 count,
// 3 element, 4 ring closure, 5 coded atom, 6 accept), argument, next if
// true, next if false (-1: continue at the saved alternative).
struct ZQResidueInstruction {
  std::int32_t op;
  std::int32_t arg;
  std::int32_t onTrue;
  std::int32_t onFalse;
};

// A matching program and its code text (one character per atom code, from
// which accepted matches take their atom codes).
struct ZQResidueProgram {
  const ZQResidueInstruction* instructions = nullptr;
  std::size_t count = 0;
  const char* codes = nullptr;
  std::size_t codeLength = 0;
};

// The argument of an accept instruction: the three characters of the residue
// name packed from the low byte up.
constexpr std::int32_t ZQResidueProgramName(const char (&name)[4]) {
  return static_cast<std::int32_t>(static_cast<unsigned char>(name[0])) |
         static_cast<std::int32_t>(static_cast<unsigned char>(name[1])) << 8 |
         static_cast<std::int32_t>(static_cast<unsigned char>(name[2])) << 16;
}

// The side-chain program (anchored at CA) and the base program (anchored at
// C1') used by ZQAssignResiduesByTemplate.
const ZQResidueProgram& ZQSideChainProgram();
const ZQResidueProgram& ZQBaseProgram();

// Perceives and stores residues. Keep flags act only on atoms that already
// carry a residue record: 0x1 chain, 0x2 residue number, 0x4 residue name,
// 0x8 serial number, 0x10 alternate location, 0x20 insertion code, 0x40
// HETATM mark, 0x80 atom name. Occupancy, temperature factor, model and
// fragment numbers always return to their defaults.
void ZQAssignResiduesByTemplate(ZQMolBase& mol, unsigned keepFlags);
// The same with the given side-chain and base programs.
void ZQAssignResiduesWithPrograms(ZQMolBase& mol, unsigned keepFlags,
                                  const ZQResidueProgram& sideChains,
                                  const ZQResidueProgram& bases);

// Residues for a molecule written as a PDB record that has none of its own:
// as ZQAssignResiduesByTemplate, except that a molecule that is no polymer
// (no two standard residues bonded, or standard atoms less than half of the
// heavy atoms) keeps none of its chain residues: its amino-acid- or
// nucleotide-like fragments are parts of its ligand residues (HETATM), not
// standard residues. True when the molecule is a polymer.
bool ZQAssignResiduesUnlessLigand(ZQMolBase& mol);

// The two counter characters of a generated atom name for counter value i
// (from 1): "9 ", "10", "1A", "A1", "??".
std::string ZQResidueCounterName(unsigned i);

}  // namespace ROVeza
