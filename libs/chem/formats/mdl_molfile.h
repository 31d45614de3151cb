#pragma once
// MDL molfiles: the V2000 connection-table reader behind MDL Mol, SD and RD
// files (one record per call), and the molfile writer (V2000, or V3000 on
// request and for molecules too large for V2000). Columns are counted from 1.

#include <cstddef>
#include <string>

namespace ZQPlatform {
class zqistream;
class zqostream;
}  // namespace ZQPlatform

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;

// Fixed-width integer field: digits accumulate, a '-' anywhere makes the
// value negative, every other character is skipped; saturates instead of
// overflowing.
int ZQMDLFixedInt(const char* field, size_t width);
// Each tab becomes the blanks up to the next multiple of 8 (columns counted
// from 0); the line is then cut to 80 characters.
void ZQExpandMDLTabs(std::string& line);

// One record of an MDL Mol, SD or RD file into the emptied molecule. A data
// item whose tag equals titleTag (when not null or empty) gives the title.
bool ZQReadMDLMol(zqmolistream& in, ZQMolBase& mol, const char* titleTag = nullptr);
bool ZQReadMDLMol(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag = nullptr);
// The reader's record-end mode: reads one record exactly as far as
// ZQReadMDLMol reads it (the same bytes taken, the same line put back for
// the next record) and gives its result, without building atoms, bonds or
// data and without reporting anything. A record cutter finds record ends
// with it at a fraction of the cost of reading. A record whose lines are
// whole but whose aromatic bonds no Kekulé structure fits gives true here:
// only reading it finds that.
bool ZQSkipMDLRecord(ZQPlatform::zqistream& in);
// The same with the query tags stored, then aromaticity perception.
bool ZQReadMDLQueryMol(zqmolistream& in, ZQMolBase& mol);
// The three header lines: title, program line (dimension), comment.
bool ZQReadMDLHeader(ZQPlatform::zqistream& in, ZQMolBase& mol);
// Counts line to properties block, added to the atoms the molecule holds;
// reactionPart 0 for none, 1 reactant, 3 product.
bool ZQReadMDLConnectionTable(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag,
                              unsigned reactionPart, bool query);

// Writes the molecule as a molfile (header, connection table, "M  END").
// Flags: 1 CHG and RAD lines, 2 ISO lines, 4 RGP lines, 8 V3000. A molecule
// of more than 999 atoms or bonds is written as V3000 whatever the flags.
void ZQWriteMDLMol(zqmolostream& out, ZQMolBase& mol, unsigned flags);
void ZQWriteMDLMol(ZQPlatform::zqostream& out, ZQMolBase& mol, unsigned flags);
// The molfile appended to text.
void ZQAppendMDLMol(std::string& text, ZQMolBase& mol, unsigned flags);

// The dispatch rows of formats 2, 9 and 18. Reading: one record. Writing:
// aromatic marks cleared; flavor 0x10 fills the atom parities from the
// stereo (stereo from coordinates first for 3D molecules) unless the molecule
// carries parities, 0x20 drops them; the molfile with the low four flavor
// bits, then for SD files the data items and "$$$$".
bool ZQReadMDLRecord(zqmolistream& in, ZQMolBase& mol);
void ZQWriteMDLRecord(zqmolostream& out, ZQMolBase& mol, int flavor, bool sd);

}  // namespace ROVeza
