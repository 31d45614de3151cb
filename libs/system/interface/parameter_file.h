#pragma once
// Parameter files: settings for an interface kept in a file, one key per
// line followed by its value, or by its values for a list parameter. Words
// are separated by blanks and tabs; a word in apostrophes or double quotes
// may hold blanks and loses its quotes. A line whose first word begins with
// "#" is a comment (there are no comments after a key or a value). Keys are
// matched like command-line keys (A-Z folded, dash included).

#include "platform/stream.h"
#include "system/interface/interface.h"

namespace ZQSystem {

// Reads every line of the stream into the interface's parameters. Without
// override, a parameter that already holds a value keeps it and its line is
// passed over silently; with override, the line's values replace it. Every
// problem is reported at the given level; true when there was none.
bool ZQReadParameterFile(ZQInterface& itf, ZQPlatform::zqistream& in, bool override, int level);

}  // namespace ZQSystem
