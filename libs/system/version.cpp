/*
 * Returns the toolkit's version queries as constants compiled in; the text results are string
 * literals, so callers may keep the pointers for the whole run.
 */
#include "system/version.h"

namespace ZQSystem {

int ZQGetReleaseDate() { return 20100330; }
const char* ZQGetBasePlatform() { return "microsoft-win32-x86"; }
const char* ZQGetPlatform() { return "microsoft-win32-msvc9-MT-x86"; }
const char* ZQGetRelease() { return "1.7.2"; }
const char* ZQGetDebugRelease() { return "1.7.2 debug"; }
const char* ZQGetVersion() { return "1.7.2"; }
const char* ZQGetBuildKind() { return "msvc static MT"; }
int ZQGetBuildNumber() { return 0; }

}  // namespace ZQSystem
