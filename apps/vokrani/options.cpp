/*
 * Turns option words into the numbers and presets used by naming and output, using three constant
 * tables of word/value pairs. All three tables are searched by one shared lookup. Each public
 * function wraps that lookup and converts a miss into a warning plus its own fallback. For styles,
 * the matched value is used as an index into kStylePresets, and the function returns a pointer to
 * that static row, never a copy.
 */
#include "options.h"

#include "platform/string_utils.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

// Byte 0 is the flag count (19); bytes 1 to 19 are the style flags 1 to 19.
const StylePreset kStylePresets[kStylePresetCount] = {
    // default
    {{19, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
    // traditional
    {{19, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    // systematic
    {{19, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // iupac
    {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
    // cas
    {{19, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    // casindex
    {{19, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    // autonom
    {{19, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
    // iupac79
    {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0}},
    // iupac93
    {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}},
    // acdname
    {{19, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
};

namespace {

// Pairs one whole option word with the number it selects. In kStyleWords that number is a row
// index into kStylePresets, not a language or charset number.
struct WordValue {
  const char* word;
  unsigned value;
};

// Tested in this order; the first equal word decides.
constexpr WordValue kLanguageWords[] = {
    {"american", kLanguageAmerican},  {"us", kLanguageAmerican},        {"british", kLanguageBritish},
    {"uk", kLanguageBritish},         {"chinese", kLanguageChinese},    {"zh", kLanguageChinese},
    {"cn", kLanguageChinese},         {"danish", kLanguageDanish},      {"dk", kLanguageDanish},
    {"da", kLanguageDanish},          {"dutch", kLanguageDutch},        {"nl", kLanguageDutch},
    {"french", kLanguageFrench},      {"fr", kLanguageFrench},          {"german", kLanguageGerman},
    {"de", kLanguageGerman},          {"greek", kLanguageGreek},        {"el", kLanguageGreek},
    {"hungarian", kLanguageHungarian}, {"hu", kLanguageHungarian},      {"irish", kLanguageIrish},
    {"ie", kLanguageIrish},           {"ga", kLanguageIrish},           {"italian", kLanguageItalian},
    {"it", kLanguageItalian},         {"japanese", kLanguageJapanese},  {"jp", kLanguageJapanese},
    {"ja", kLanguageJapanese},        {"polish", kLanguagePolish},      {"pl", kLanguagePolish},
    {"portuguese", kLanguagePortuguese}, {"pt", kLanguagePortuguese},   {"romanian", kLanguageRomanian},
    {"ro", kLanguageRomanian},        {"russian", kLanguageRussian},    {"ru", kLanguageRussian},
    {"slovak", kLanguageSlovak},      {"sk", kLanguageSlovak},          {"spanish", kLanguageSpanish},
    {"es", kLanguageSpanish},         {"swedish", kLanguageSwedish},    {"se", kLanguageSwedish},
    {"sv", kLanguageSwedish},         {"welsh", kLanguageWelsh},        {"cy", kLanguageWelsh},
};

// "default" selects charset 0, the same value an unknown word falls back to. Only the warning
// tells the two cases apart.
constexpr WordValue kCharsetWords[] = {
    {"default", kCharsetInternal}, {"ascii", kCharsetAscii}, {"html", kCharsetHtml},
    {"utf8", kCharsetUtf8},        {"sjis", kCharsetShiftJis}, {"eucjp", kCharsetEucJp},
};

// Values are indexes into kStylePresets.
constexpr WordValue kStyleWords[] = {
    {"veltrane", 0}, {"traditional", 1}, {"systematic", 2}, {"iupac", 3},   {"cas", 4},      {"casindex", 5},
    {"casidx", 5},   {"autonom", 6},     {"iupac79", 7},    {"iupac93", 8}, {"acdname", 9},
};

// N is deduced from the array, so the loop covers every row with no separate count. A hit returns
// a pointer into the static table.
template <std::size_t N>
const WordValue* FindWord(const WordValue (&table)[N], const std::string& text) {
  // The text is lower-cased once before the scan. Table words are written in lower case, so a word
  // with a capital letter could never match.
  const std::string lower = ZQPlatform::ZQToLower(text);
  for (const WordValue& entry : table)
    if (lower == entry.word) return &entry;
  // A null result means no word matched. Each caller turns it into one warning and its default.
  return nullptr;
}

}  // namespace

unsigned ZQGetIUPACLanguage(const std::string& text) {
  // For example, "DE" becomes "de" and returns kLanguageGerman (7). kLanguageBritishMetals (2) has
  // no word, so this function can never return it.
  if (const WordValue* found = FindWord(kLanguageWords, text)) return found->value;
  ZQSystem::ZQGlobalErrorHandler.Warning("Unknown language string passed to ZQGetIUPACLanguage: %s", text.c_str());
  return kLanguageAmerican;
}

unsigned ZQGetIUPACCharset(const std::string& text) {
  if (const WordValue* found = FindWord(kCharsetWords, text)) return found->value;
  ZQSystem::ZQGlobalErrorHandler.Warning("Unknown charset passed to ZQGetIUPACCharset: %s", text.c_str());
  return kCharsetInternal;
}

const StylePreset* ZQGetIUPACNamStyle(const std::string& text) {
  // Every kStyleWords value lies in 0..9, inside kStylePresetCount. For example, "casidx" gives 5,
  // the same row as "casindex".
  if (const WordValue* found = FindWord(kStyleWords, text)) return &kStylePresets[found->value];
  ZQSystem::ZQGlobalErrorHandler.Warning("Unknown style passed to ZQGetIUPACNamStyle: %s", text.c_str());
  // Row 0 is also the row that "veltrane" selects.
  return &kStylePresets[0];
}

}  // namespace ZQIUPAC
