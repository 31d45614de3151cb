#pragma once
// Text files saved by some editors begin with the UTF-8 byte order mark
// (the bytes EF BB BF). The line readers of the text formats drop it from
// the first line of their data, so that it never reaches a SMILES text or a
// title.

#include <cstdint>
#include <string>

namespace ROVeza {

// Removes a leading byte order mark from a line that was read starting at
// position 0 of its stream; true when one was removed.
bool ZQStripByteOrderMark(char* line, int64_t startPosition);
bool ZQStripByteOrderMark(std::string& line, int64_t startPosition);

}  // namespace ROVeza
