#pragma once
// Helpers of the fixed-column text writers: printf-style appending to a
// text of any length, and single-line fields.

#include <string>

namespace ROVeza {

// Appends printf-style text, whatever its length.
void ZQAppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text as one field of a single line: CR, LF and NUL become blanks.
std::string ZQSingleLineText(const char* text);

}  // namespace ROVeza
