// Fuzzes ResolveVowelElision, the finishing step of every reverse
// translator, on any text up to its first NUL, copied into a buffer of
// exactly its size so that any read past the NUL is caught.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "iupac/translate/vowel_elision.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  const std::size_t length = strnlen(text, size);
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), text, length);
  copy[length] = '\0';
  const std::string resolved = ZQIUPAC::ResolveVowelElision(copy.get());
  // Blank runs become one blank, and the only blank before a ";" is the one
  // that the ";" before it writes.
  if (resolved.find("  ") != std::string::npos) __builtin_trap();
  for (std::size_t at = resolved.find(" ;"); at != std::string::npos;
       at = resolved.find(" ;", at + 1)) {
    if (at == 0 || resolved[at - 1] != ';') __builtin_trap();
  }
  return 0;
}
