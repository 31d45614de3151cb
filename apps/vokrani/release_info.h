#pragma once
// Release information of the naming library; the banner prints the release,
// the build date and the first platform text.

namespace ZQIUPAC {

const char* ZQGetIUPACRelease();        // "2.0.1"
const char* ZQGetIUPACVersion();        // "2.0.1"
const char* ZQGetIUPACDebugRelease();   // "2.0.1 debug"
int ZQGetIUPACReleaseDate();            // 20100330
const char* ZQGetIUPACPlatform();       // "microsoft-win32-msvc9-MT-x86"
const char* ZQGetIUPACSystem();         // "microsoft-win32-x86"
const char* ZQGetIUPACBuildKind();      // "msvc static MT"
unsigned ZQGetIUPACBuildFlags();        // 0

}  // namespace ZQIUPAC
