#pragma once
// The interface definition language: a line-oriented text in which a
// program declares its command-line interface, read into a ZQInterface.
//
//   !CATEGORY name [order]      (a name with blanks in double quotes)
//     !BRIEF words...
//     !DETAIL                   (raw lines up to the next "!" line)
//     !PARAMETER name [order]
//       !TYPE t  !LIST b  !ALIAS a  !DEFAULT v  !REQUIRED b  !SIMPLE b
//       !VISIBILITY simple|normal|hidden  !KEYLESS n  !LEGAL_VALUE v
//       !LEGAL_RANGE lo hi  !ILLEGAL_VALUE v  !ILLEGAL_RANGE lo hi
//       !ELEMENT text  !COMMAND text  !BRIEF words...  !DETAIL (indented text)
//     !END
//   !END
//
// Lines whose first word begins with "#" are comments. Every problem is an
// error (level 5) of the process-wide error handler; with errors fatal, the
// default, the first one ends the process.

#include <string>

#include "platform/stream.h"
#include "system/interface/interface.h"

namespace ZQSystem {

// Reads the definition from the stream into the category and the categories
// below it, until the category's "!END" or the end of the stream (true).
// False at once when a category-level line cannot be used, a parameter block
// is unterminated or a parameter cannot be created; what was made stays.
// Nothing present is cleared: configuring twice adds every parameter twice.
bool Configure(ZQInterface& itf, ZQPlatform::zqistream& in);

// Configure over a NUL-terminated text, read in place (null reads as empty).
bool ZQConfigureFromText(ZQInterface& itf, const char* text);
bool ZQConfigureFromText(ZQInterface& itf, const std::string& text);

// out := the text after the line's first word, from its next non-blank
// character to its last non-blank character (only blanks separate words
// here). False, out unchanged, when there is no such text.
bool ZQRestOfLine(std::string& out, const std::string& line);

// The text in double quotes when it holds a blank or a tab, else unchanged.
std::string ZQQuoteIfBlank(const std::string& text);

// One line of at most max_bytes bytes; the empty text when nothing more can
// be read.
std::string ZQReadLineString(ZQPlatform::zqistream& in, unsigned max_bytes);

}  // namespace ZQSystem
