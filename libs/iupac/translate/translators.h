#pragma once
// The translators of English names in the internal name form into other
// languages. Each takes a NUL-terminated name, only reads it, and returns the
// translation in the internal name form (Latin-1 bytes and "\u" escapes);
// none fails, and an empty name gives an empty result.

#include <string>

namespace ZQIUPAC {

std::string TranslateToPortuguese(const char* name);

}  // namespace ZQIUPAC
