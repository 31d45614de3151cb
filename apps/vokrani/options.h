#pragma once
// The option words of the command line turned into the values that naming
// and name output use: a language number, a character-set number and a
// style preset.
//
// Every lookup works on a lower-cased copy of the text and compares whole
// words exactly (no prefixes, no trimming). An unknown word is never fatal:
// one warning quoting the caller's text, then the default (American English,
// the internal name form, the default style).

#include <string>

#include "iupac/style_preset.h"

namespace ZQIUPAC {

// Language numbers.
enum : unsigned {
  kLanguageAmerican = 0,
  kLanguageBritish = 1,
  // English with the two British metal spellings only; no word selects it.
  kLanguageBritishMetals = 2,
  kLanguageChinese = 3,
  kLanguageDanish = 4,
  kLanguageDutch = 5,
  kLanguageFrench = 6,
  kLanguageGerman = 7,
  kLanguageGreek = 8,
  kLanguageHungarian = 9,
  kLanguageIrish = 10,
  kLanguageItalian = 11,
  kLanguageJapanese = 12,
  kLanguagePolish = 13,
  kLanguagePortuguese = 14,
  kLanguageRomanian = 15,
  kLanguageRussian = 16,
  kLanguageSlovak = 17,
  kLanguageSpanish = 18,
  kLanguageSwedish = 19,
  kLanguageWelsh = 20,
  kLanguageCount = 21,
};

// Character-set numbers of the name encoders.
enum : unsigned {
  kCharsetInternal = 0,  // the internal name form unchanged
  kCharsetAscii = 1,
  kCharsetHtml = 2,
  kCharsetUtf8 = 3,
  kCharsetShiftJis = 4,
  kCharsetEucJp = 5,
};

// The language number of a word ("american", "us", "british", "uk",
// "german", "de", ...); 0 with the warning "Unknown language string passed
// to ZQGetIUPACLanguage: <text>" for any other text, "english" included.
unsigned ZQGetIUPACLanguage(const std::string& text);

// The character-set number of a word: "default" 0, "ascii" 1, "html" 2,
// "utf8" 3, "sjis" 4, "eucjp" 5; 0 with the warning "Unknown charset passed
// to ZQGetIUPACCharset: <text>" for any other text, "konsole" included.
unsigned ZQGetIUPACCharset(const std::string& text);

// The style preset a word selects; the default preset with the warning
// "Unknown style passed to ZQGetIUPACNamStyle: <text>" for any other text.
// The preset is static: valid for the life of the process, never freed.
const StylePreset* ZQGetIUPACNamStyle(const std::string& text);

// The ten style presets in table order: default, traditional, systematic,
// iupac, cas, casindex, autonom, iupac79, iupac93, acdname.
inline constexpr unsigned kStylePresetCount = 10;
extern const StylePreset kStylePresets[kStylePresetCount];

}  // namespace ZQIUPAC
