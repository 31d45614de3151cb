#pragma once
// FASTA sequence files: a reader that builds a peptide from the one-letter
// sequence of a record with the peptide residue templates, and a writer
// that prints the one-letter sequence of the residues the atoms carry.

#include <string>

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;

// Reads one record: a header line beginning with ">" (its first word is the
// identifier, the rest the title) and the sequence lines up to the next line
// that begins with ">" or the end of the data. Residue letters build the
// peptide; blanks, digits, "*", "-" and "." are passed over. False at the
// end of the data, for lines before a header (taken up to the next header)
// and for a record with any other character (reported with the line and
// the title, its lines still taken).
bool ZQReadFASTAMol(zqmolistream& in, ZQMolBase& mol);
// Writes the sequence of the residues carried by the atoms, a header line
// (">", the identifier, the chain character, the title) for every new model
// or chain and 72 letters per line.
void ZQWriteFASTAMol(zqmolostream& out, const ZQMolBase& mol, const char* identifier);
// The one-letter code written for a residue code; 0 for a residue that is
// not written.
char ZQFASTALetterOfResidueCode(unsigned residueCode);
// Assigns the text (an empty text for null) to the string; true.
bool ZQSetStringValue(std::string& value, const char* text);

}  // namespace ROVeza
