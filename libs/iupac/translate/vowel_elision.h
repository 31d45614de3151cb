#pragma once
// The finishing step of every reverse translator.
//
// Reverse translators write English text in which some vowels depend on what
// follows: "e?" is an "e" written or left out, "a?" an "a" written or left
// out, and "an?" stands for "ane", "an", "a" or nothing ("butan?ol" is
// "butanol", "butan?-1,3-diene?" is "buta-1,3-diene"). ResolveVowelElision
// decides each marker by the first lower-case letter after it, past any
// locant text, and tidies blanks and component separators.

#include <string>

namespace ZQIUPAC {

// The text with every marker resolved: one leading blank dropped, each blank
// run written as one blank (or nothing before ";" and at the end), ";"
// written as "; " without the blanks after it, every other byte copied. A
// "?" that is not part of a marker is copied. The input is left unchanged.
std::string ResolveVowelElision(const char* text);

// The first position at or after p that holds NUL, a lower-case letter or one
// of the stop bytes blank, "'", ")", ";" and "]". Other bytes are stepped
// over one at a time, except that a digit is stepped over together with a
// following lower-case letter or ")" ("4a", "2)") or "H)" ("1H)"). From
// "-1,3-dien" the scan stops at the "d", from "(2H)-one" at the "o".
const char* SkipLocantPrefix(const char* p);

}  // namespace ZQIUPAC
