/*
 * Fixed release, date, platform and build values of the library, returned as string literals with
 * static storage so callers may keep the pointers.
 */
#include "release_info.h"

namespace ZQIUPAC {

const char* ZQGetIUPACRelease() { return "2.0.1"; }
const char* ZQGetIUPACVersion() { return "2.0.1"; }
const char* ZQGetIUPACDebugRelease() { return "2.0.1 debug"; }
int ZQGetIUPACReleaseDate() { return 20100330; }
const char* ZQGetIUPACPlatform() { return "microsoft-win32-msvc9-MT-x86"; }
const char* ZQGetIUPACSystem() { return "microsoft-win32-x86"; }
const char* ZQGetIUPACBuildKind() { return "msvc static MT"; }
unsigned ZQGetIUPACBuildFlags() { return 0; }

}  // namespace ZQIUPAC
