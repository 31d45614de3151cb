#pragma once
// Command-line parsing against a configured interface.
//
// An argument is a key when it equals a parameter's name or alias after
// folding A-Z to a-z on both sides (the dash is part of the name). A key
// takes the next argument as its value; a bool key takes it only when it is
// a bool spelling, else it becomes true; a list key goes on taking legal
// arguments until a key. "--unset" glued to a key clears that parameter's
// values once everything else is read. Arguments that are neither keys nor
// values must follow every key: they go to the keyless parameters in their
// keyless order. Parameter files named by "param_file" parameters are read
// after the whole command line without overriding what it set.
//
// Problems go through the process-wide error handler at the caller's level;
// the keyless-numbering errors and a non-list key given twice are errors
// (level 5) at every level. The parse reads on after a problem so that every
// problem is reported.

#include <string>
#include <vector>

#include "system/interface/interface.h"
#include "system/interface/parameter.h"

namespace ZQSystem {

// Parses argv[1..argc-1] into the interface's parameters; true when nothing
// failed and HasRequired (with the requirement text, which may be null)
// holds.
bool ZQParseArguments(ZQInterface& itf, int argc, char** argv, const char* requirements, int level);

// out := the keyless parameters in keyless order. False (with errors) when
// the numbers do not run 1, 2, 3, ... or a keyless list parameter is not the
// last one.
bool ZQCheckKeylessOrder(ZQInterface& itf, std::vector<ZQParameter*>& out);

// Reports every required parameter that has neither a value nor a default;
// true when there is none.
bool ZQCheckRequiredParameters(ZQInterface& itf, int level);

// The first parameter of the recursive walk whose name or alias equals the
// key, A-Z folded to a-z on both sides; null when none does.
ZQParameter* ZQFindParameterNoCase(ZQInterface& itf, const std::string& key);
const ZQParameter* ZQFindParameterNoCase(const ZQInterface& itf, const std::string& key);

// Whether the parameter holds bool values.
bool ZQIsBoolParameter(const ZQParameter& parameter);

// The parameter's legal values and ranges and illegal values and ranges,
// each on a line of its own that begins with a line feed; the empty text
// when it has none. Appended to messages about refused settings.
std::string ZQLegalSettingsHint(const ZQParameter& parameter);

}  // namespace ZQSystem
