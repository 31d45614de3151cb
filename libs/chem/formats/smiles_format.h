#pragma once
// SMILES files: one molecule per line, the SMILES text followed by an
// optional blank and title. Lines that are empty or begin with a blank, a tab
// or '#' are skipped on reading.

#include <string>

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;

// Capacity of a SMILES line (the buffer holds one byte more).
inline constexpr unsigned ZQSmilesLineCapacity = 32766;

// Reads the next SMILES record into the (emptied) molecule: flavor bit 0x1
// strict parsing, 0x2 keep aromatic bond orders. False when the parser
// fails or no record line remains.
bool ZQReadSmilesRecord(zqmolistream& in, ZQMolBase& mol, int flavor);

// Writes one SMILES line: the text under options (flavor & 0x7ff), a blank
// and the title when there is one, a line feed; the line is flushed. Runs
// the flavor's perception first and, for 3D molecules with stereo bits
// 0x8 or 0x10, stereo from coordinates.
void ZQWriteSmilesRecord(zqmolostream& out, ZQMolBase& mol, int flavor);

// The SMILES text writer the record writer calls: the notation library's
// ZQWriteSmilesString by default; another writer (a test double) can be
// installed in its place, and null restores the default. A text that cannot be
// written (reported by the writer) gives a line without SMILES text.
using ZQSmilesTextWriter = bool (*)(std::string& text, const ZQMolBase& mol, unsigned options);
void ZQSetSmilesTextWriter(ZQSmilesTextWriter writer);
ZQSmilesTextWriter ZQGetSmilesTextWriter();

// Appends the title to text with CR and LF replaced by blanks, so that a
// title can never split a record line.
void ZQAppendSingleLineTitle(std::string& text, const char* title);

}  // namespace ROVeza
