#pragma once
// The process-wide two-way dictionary between generic-data tag names and tag
// numbers. Names are case-sensitive; new names receive 1024, 1025, ... in the
// order in which they are first resolved. Numbers below 1024 are left to the
// fixed tags that code uses directly; the only named one is "ZQBondStereo"
// (55), present from start-up on.
#include <string>

namespace ZQSystem {

// The number of a tag name, registering the name when it is new.
int ZQGetTag(const char* name);
int ZQGetTag(const std::string& name);

// The registered name of a number, or "" when it has none. The text stays
// valid for the rest of the run and must not be changed.
const char* ZQGetTagName(int tag);

// Whether a number has a name / a name is registered; registers nothing.
bool ZQHasTag(int tag);
bool ZQHasTag(const std::string& name);

// Start-up step that enters the preset "ZQBondStereo" = 55 (done once during
// static initialisation; calling it again has no effect).
void ZQRegisterBondStereoTag();

// The counter holding the next number to be handed out (read without lock).
int* ZQTagCounter();

}  // namespace ZQSystem
