#include "iupac/translate/translators.h"

#include <cstdint>

#include "iupac/translate/translator.h"

// The translator functions with their rule tables, generated from data/.
#include "translator_tables.inc"

namespace ZQIUPAC {

std::span<const TranslatorTableEntry> CompiledTranslators() { return kGeneratedTranslators; }

}  // namespace ZQIUPAC
