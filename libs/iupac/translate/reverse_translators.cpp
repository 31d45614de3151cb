/*
 * Sends a name to the reverse translator for its language number, using a table indexed from 3.
 * Any other number skips translation.
 */
#include "iupac/translate/reverse_translators.h"

#include <cstdint>

// The reverse translators with their vocabularies, generated from
// reverse_data/.
#include "reverse_vocabularies.inc"

namespace ZQIUPAC {

namespace {

constexpr int kFirstLanguage = 3;
constexpr int kLastLanguage = 20;
// Inclusive range: 20 - 3 + 1 = 18, one slot for each entry of kTranslators in number order.
constexpr int kLanguageCount = kLastLanguage - kFirstLanguage + 1;

using ReverseTranslator = std::string (*)(const char*);

// The translators by language number, from 3.
const ReverseTranslator kTranslators[kLanguageCount] = {
    TranslateFromChinese,     // 3
    TranslateFromDanish,      // 4
    TranslateFromDutch,       // 5
    TranslateFromFrench,      // 6
    TranslateFromGerman,      // 7
    TranslateFromGreek,       // 8
    TranslateFromHungarian,   // 9
    TranslateFromIrish,       // 10
    TranslateFromItalian,     // 11
    TranslateFromJapanese,    // 12
    TranslateFromPolish,      // 13
    TranslateFromPortuguese,  // 14
    TranslateFromRomanian,    // 15
    TranslateFromRussian,     // 16
    TranslateFromSlovak,      // 17
    TranslateFromSpanish,     // 18
    TranslateFromSwedish,     // 19
    TranslateFromWelsh,       // 20
};

}  // namespace

std::string TranslateNameFrom(const char* name, int language) {
  // Numbers outside 3..20 never reach the table; the name is copied into the result unchanged.
  if (language < kFirstLanguage || language > kLastLanguage) return name;
  // Subtracting 3 gives an index in 0..17; for example, language 12 maps to index 9,
  // TranslateFromJapanese.
  return kTranslators[language - kFirstLanguage](name);
}

}  // namespace ZQIUPAC
