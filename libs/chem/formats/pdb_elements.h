#pragma once
// The element of a PDB atom line, perceived from its atom name (columns
// 13-16), its residue name (columns 18-20) and its element columns (77-78),
// with the residue-name sets and special names that real files need.

#include <cstddef>

namespace ROVeza {

struct ZQPDBElement {
  unsigned atomicNumber = 0;
  // The character that decides a hydrogen's mass ("D" deuterium, "T"
  // tritium): the name character whose one-letter symbol gave the element,
  // else column 13, or column 78 when the element columns decided.
  char massCharacter = ' ';
  // The letters of the element columns when they name no element, neither
  // as they stand nor as a two-letter symbol shifted one column right (" X"
  // is the unknown element, which is named); empty otherwise.
  char unknownSymbol[3] = {0, 0, 0};
};

// line holds length characters (tabs already expanded, at most 80). With
// asLigand, the residue name is read as that of a ligand outside every
// residue-name set (a residue "UNK" that is no amino acid): the atom name
// is read without the sets' rules and the element columns decide.
ZQPDBElement ZQPerceivePDBElement(const char* line, size_t length, bool asLigand = false);

}  // namespace ROVeza
