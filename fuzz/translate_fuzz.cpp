// Fuzzes the name translators. The first byte picks a translator; the rest,
// up to its first NUL, is the English name, copied into a buffer of exactly
// its size so that any read past the NUL is caught. Every translator must
// equal the plain reference scan over its rows, write no NUL, and translate
// a name a;b as the translation of a, "; " and the translation of b without
// its one leading blank.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "iupac/translate/translators.h"
#include "translate/reference_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto tables = ZQIUPAC::CompiledTranslators();
  const ZQIUPAC::TranslatorTableEntry& table = tables[data[0] % tables.size()];
  const auto* text = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = strnlen(text, size - 1);
  auto name = std::make_unique<char[]>(length + 1);
  std::memcpy(name.get(), text, length);
  name[length] = '\0';

  const std::string translated = table.translate(name.get());
  if (translated.find('\0') != std::string::npos) __builtin_trap();
  if (translated != vk_test_support::ReferenceTranslate(table, name.get())) __builtin_trap();
  if (!vk_test_support::ComponentSplitHolds(table.translate, std::string(name.get(), length))) __builtin_trap();
  return 0;
}
