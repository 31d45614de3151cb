#pragma once
// The containers around MDL connection tables: SD data items, record starts
// of SD and RD files, and RXN reaction files read into one molecule.

#include <string>

namespace ZQPlatform {
class zqistream;
}  // namespace ZQPlatform

namespace ROVeza {

class ZQMolBase;
class zqmolistream;

// Reads lines (only their first 6 characters kept) up to and including one
// that starts with "$MOL", "$$$$" or "$MFMT"; false at the end of the stream.
bool ZQSkipToMDLRecordStart(ZQPlatform::zqistream& in);

// Whether a line holds nothing but blanks and tabs (an empty line too).
bool ZQIsBlankLine(const std::string& line);

// The value lines of one data item whose header line (starting with '>')
// has just been read; stores (tag, value) as SD data. A header without a
// "<tag>" is dropped. The data may end right after the value; false when
// the stream fails inside the item.
bool ZQReadSDDataItem(ZQPlatform::zqistream& in, const char* header, ZQMolBase& mol,
                      const char* titleTag);
// The same lines passed over without storing the item (value and line are
// the caller's work buffers, reused from item to item).
bool ZQSkipSDDataItem(ZQPlatform::zqistream& in, std::string& value, std::string& line);

// Writes the molecule's SD data items and the closing "$$$$" line. Tag
// names keep no line breaks; value lines that would end the item or the
// record on reading again are written with one leading blank.
void ZQWriteSDData(std::string& text, const ZQMolBase& mol);

// A "$RXN" file: reactants (reaction part 1) then products (part 3) into one
// molecule marked as a reaction. The warning "file does not appear to be RXN
// format" and false when the first line is not "$RXN".
bool ZQReadRXNFile(ZQPlatform::zqistream& in, ZQMolBase& mol, const char* titleTag, bool query);
bool ZQReadRXNFile(zqmolistream& in, ZQMolBase& mol, const char* titleTag, bool query);
// With the query tags, then aromaticity perception.
bool ZQReadRXNMol(zqmolistream& in, ZQMolBase& mol);

}  // namespace ROVeza
