#pragma once
// Help requests on the command line and the plain-text parameter lists.
//
// The help forms, recognised by the exact number of arguments (the program
// name counted) and compared case-sensitively:
//   prog                     the required parameters and how to get help
//                            (only when answerBareCall is set)
//   prog --itf               the interface as definition text (stdout)
//   prog --latex <name>      one parameter as LaTeX (stdout)
//   prog --help              the menu of help forms
//   prog --help <list> <n>   a parameter list n columns wide
//   prog --help <word>       a parameter list ("simple", "all", "hidden" or
//                            "poweruser"), the defaults ("defaults"), the
//                            file "<prog>_help.html" ("html") or the detail
//                            of a parameter (looked up without regard to
//                            case, again with "-" in front)
// The lists wrap briefs to the width given by the environment variable
// "COLUMNS" (80 when it is not set, 0 when it is not a number).

#include <cstdint>
#include <string>

#include "platform/stream.h"
#include "system/interface/interface.h"

namespace ZQSystem {

// Answers a help request: writes the answer (on the help stream, except the
// definition and LaTeX texts, which go to standard output) and returns true.
// False, with nothing written, when the command line is no help request.
bool ZQHandleHelpArguments(const ZQInterface& itf, int argc, char** argv, bool answerBareCall,
                           ZQPlatform::zqostream& help);

// The category's parameters of visibility at most the level, a line each:
// indent, name and " :" with the brief's words wrapped under a hanging
// column when a line would pass the width; then, for every child category
// that holds such a parameter, its name (and " : " and brief) and its own
// list two blanks further in. True.
bool ZQWriteParameterList(const ZQInterface& category, ZQPlatform::zqostream& out, std::string indent,
                          uint32_t level, uint32_t width);
// The same with an empty indent.
bool ZQWriteParameterList(const ZQInterface& category, ZQPlatform::zqostream& out, uint32_t level, uint32_t width);

}  // namespace ZQSystem
