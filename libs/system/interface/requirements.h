#pragma once
// Requirement texts: conditions between parameters that a command line must
// meet, each with the message to show when it is not.
//
//   !REQUIREMENT
//   !OPTION -in            (met when every condition of one option holds)
//   !OPTION -out !-dots    (a key: set; !key: neither value nor default)
//   !OPTION -style cas     (a key and a word: the word is a current setting)
//   !ERROR_MSG
//   text shown when no option holds
//   !END
//
// Keys are matched like command-line keys (A-Z folded, dash included).

#include "system/interface/interface.h"

namespace ZQSystem {

// True when every required parameter is set (each missing one reported at
// the level) and every block of the requirement text, which may be null, is
// met ("Missing requirements:" and its message at the level otherwise).
// Faults of the text itself are errors (level 5); a malformed or unknown
// key on an "!OPTION" line ends the check with false.
bool HasRequired(ZQInterface& itf, const char* requirements, int level);

}  // namespace ZQSystem
