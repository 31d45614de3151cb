#include "iupac/translate/reverse_translators.h"

#include <atomic>
#include <cstdint>

#include "system/error_handler.h"

// The reverse translators with their vocabularies, generated from
// reverse_data/.
#include "reverse_vocabularies.inc"

namespace ZQIUPAC {

namespace {

constexpr int kFirstLanguage = 3;
constexpr int kLastLanguage = 20;
constexpr int kLanguageCount = kLastLanguage - kFirstLanguage + 1;

using ReverseTranslator = std::string (*)(const char*);

struct ReverseLanguage {
  const char* word;              // the language's option word
  ReverseTranslator translator;  // null while not available yet
};

const ReverseLanguage kLanguages[kLanguageCount] = {
    {"chinese", TranslateFromChinese},        // 3
    {"danish", TranslateFromDanish},          // 4
    {"dutch", TranslateFromDutch},            // 5
    {"french", TranslateFromFrench},          // 6
    {"german", TranslateFromGerman},          // 7
    {"greek", TranslateFromGreek},            // 8
    {"hungarian", TranslateFromHungarian},    // 9
    {"irish", nullptr},                       // 10
    {"italian", nullptr},                     // 11
    {"japanese", TranslateFromJapanese},      // 12
    {"polish", TranslateFromPolish},          // 13
    {"portuguese", TranslateFromPortuguese},  // 14
    {"romanian", nullptr},                    // 15
    {"russian", nullptr},                     // 16
    {"slovak", nullptr},                      // 17
    {"spanish", nullptr},                     // 18
    {"swedish", nullptr},                     // 19
    {"welsh", TranslateFromWelsh},            // 20
};

// Whether the warning for a language without translator has been written.
std::atomic<bool> g_warned[kLanguageCount];

}  // namespace

std::string TranslateNameFrom(const char* name, int language) {
  if (language < kFirstLanguage || language > kLastLanguage) return name;
  const int slot = language - kFirstLanguage;
  if (kLanguages[slot].translator != nullptr) return kLanguages[slot].translator(name);
  if (!g_warned[slot].exchange(true)) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Translation from %s is not available yet",
                                           kLanguages[slot].word);
  }
  return name;
}

}  // namespace ZQIUPAC
