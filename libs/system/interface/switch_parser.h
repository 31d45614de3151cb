#pragma once
// The light-weight switch parser, for small tools in the classic style:
// single-character bool switches, which may be grouped behind one dash
// ("-bc"), then positional arguments for the keyless parameters.
//
// An interface fits when every parameter that is not keyless is a bool with
// the default false whose name and aliases are a dash and one character.
// Keyless parameters may be of any type; parameter files are not read.

#include "system/interface/interface.h"

namespace ZQSystem {

// Refuses an interface that does not fit (errors, level 5) before looking
// at the arguments. Then sets every switch named in the leading arguments
// that begin with a dash to true, and gives the remaining arguments to the
// keyless parameters in keyless order (a keyless list at the end takes all
// that are left). Argument problems are reported at the level. True when
// nothing failed and HasRequired holds.
bool ParseCommandLineLW(ZQInterface& itf, int argc, char** argv, const char* requirements, int level);

}  // namespace ZQSystem
