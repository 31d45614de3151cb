#pragma once
// The translators of names in other languages back into English.
//
// Each takes a NUL-terminated name in the internal name form, only reads it,
// and returns the English name in the internal name form, finished by
// ResolveVowelElision (vowel_elision.h). None keeps state or fails; text that
// no entry of the language's vocabulary knows is copied unchanged.

#include <string>

#include "iupac/translate/reverse_translator.h"

namespace ZQIUPAC {

// The name in the language of the "-language" number (3 to 20) turned into
// English. Any number outside 3 to 20 returns the name unchanged, byte for
// byte.
std::string TranslateNameFrom(const char* name, int language);

std::string TranslateFromChinese(const char* name);
std::string TranslateFromDanish(const char* name);
std::string TranslateFromDutch(const char* name);
std::string TranslateFromFrench(const char* name);
std::string TranslateFromGerman(const char* name);
std::string TranslateFromGreek(const char* name);
std::string TranslateFromHungarian(const char* name);
std::string TranslateFromIrish(const char* name);
std::string TranslateFromItalian(const char* name);
// Japanese: the phrase trie of phrase_trie.h, then ResolveVowelElision.
std::string TranslateFromJapanese(const char* name);
std::string TranslateFromPolish(const char* name);
std::string TranslateFromPortuguese(const char* name);
std::string TranslateFromRomanian(const char* name);
std::string TranslateFromRussian(const char* name);
std::string TranslateFromSlovak(const char* name);
std::string TranslateFromSpanish(const char* name);
std::string TranslateFromSwedish(const char* name);
std::string TranslateFromWelsh(const char* name);

// The compiled vocabularies of those translators.
extern const ReverseVocabulary kChineseReverseVocabulary;
extern const ReverseVocabulary kDanishReverseVocabulary;
extern const ReverseVocabulary kDutchReverseVocabulary;
extern const ReverseVocabulary kFrenchReverseVocabulary;
extern const ReverseVocabulary kGermanReverseVocabulary;
extern const ReverseVocabulary kGreekReverseVocabulary;
extern const ReverseVocabulary kHungarianReverseVocabulary;
extern const ReverseVocabulary kIrishReverseVocabulary;
extern const ReverseVocabulary kItalianReverseVocabulary;
extern const ReverseVocabulary kPolishReverseVocabulary;
extern const ReverseVocabulary kPortugueseReverseVocabulary;
extern const ReverseVocabulary kRomanianReverseVocabulary;
extern const ReverseVocabulary kRussianReverseVocabulary;
extern const ReverseVocabulary kSlovakReverseVocabulary;
extern const ReverseVocabulary kSpanishReverseVocabulary;
extern const ReverseVocabulary kSwedishReverseVocabulary;
extern const ReverseVocabulary kWelshReverseVocabulary;

}  // namespace ZQIUPAC
