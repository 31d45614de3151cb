#pragma once
// The whole-name lexicon: names that no grammar rule takes apart (trivial
// and trade names, crown ethers, retained names, inorganic species), in the
// normalised name form, each with the SMILES of its substance. The parser
// asks it at the start of every component before reading words.

#include <cstddef>

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class NameLexer;

struct NameLexiconEntry {
  const char* name;    // normalised name, unsigned byte order, no byte >= 128
  const char* smiles;  // empty: no structure entered
};

// The compiled table, 3436 entries.
extern const NameLexiconEntry NameLexicon[];
extern const std::size_t NameLexiconCount;

// The binary search alone: the index of the entry that the text at the
// cursor matches (whole, followed by the end, a blank or ';'), with the
// cursor moved onto that end; -1 and the cursor unchanged when none does.
// The search halves [0, count) and takes the first entry it meets that
// matches, so a name with a blank can be shadowed by a shorter entry.
long SearchNameLexicon(NameLexer& lexer, const NameLexiconEntry* table, std::size_t count);

// Looks the text at the cursor up and appends the entry's structure to the
// molecule (aromatic bonds in Kekulé form, no aromatic marks). An entry
// without a SMILES, or whose SMILES does not read, is no hit: a false result
// always leaves the cursor and the molecule as they were.
bool LookupNameLexicon(NameLexer& lexer, ROVeza::ZQMolBase& molecule);
bool LookupNameLexicon(NameLexer& lexer, ROVeza::ZQMolBase& molecule, const NameLexiconEntry* table,
                       std::size_t count);

// Checks the table's form on standard output: the entry count, then names
// with a lower-case letter (after an optional leading m, o or p), SMILES
// with a blank, and neighbours out of byte order.
void SelfCheckNameLexicon();
void SelfCheckNameLexicon(const NameLexiconEntry* table, std::size_t count);

}  // namespace ZQIUPAC
