#pragma once
// The translators of English names in the internal name form into other
// languages. Each takes a NUL-terminated name, only reads it, and returns the
// translation in the internal name form (Latin-1 bytes and "\u" escapes);
// none fails, and an empty name gives an empty result.

#include <span>
#include <string>

#include "iupac/translate/translator.h"

namespace ZQIUPAC {

std::string TranslateToChinese(const char* name);
std::string TranslateToDanish(const char* name);
std::string TranslateToDutch(const char* name);
std::string TranslateToFrench(const char* name);
std::string TranslateToGerman(const char* name);
std::string TranslateToGreek(const char* name);
std::string TranslateToHungarian(const char* name);
std::string TranslateToIrish(const char* name);
std::string TranslateToItalian(const char* name);
std::string TranslateToJapanese(const char* name);
std::string TranslateToPolish(const char* name);
std::string TranslateToPortuguese(const char* name);
std::string TranslateToRomanian(const char* name);
std::string TranslateToRussian(const char* name);
std::string TranslateToSlovak(const char* name);
std::string TranslateToSpanish(const char* name);
std::string TranslateToSwedish(const char* name);
std::string TranslateToWelsh(const char* name);

// Every translator built into the library with its compiled rule table, in
// the order of the data files' names.
std::span<const TranslatorTableEntry> CompiledTranslators();

}  // namespace ZQIUPAC
