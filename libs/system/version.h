#pragma once
// The toolkit's version queries: constants fixed when the toolkit is built.
// The texts are static.

namespace ZQSystem {

int ZQGetReleaseDate();
const char* ZQGetBasePlatform();
const char* ZQGetPlatform();
const char* ZQGetRelease();
const char* ZQGetDebugRelease();
const char* ZQGetVersion();
const char* ZQGetBuildKind();
int ZQGetBuildNumber();

}  // namespace ZQSystem
