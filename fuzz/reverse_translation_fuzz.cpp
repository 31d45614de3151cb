// Fuzzes TranslateNameFrom, the entry of the reverse translators. The first
// byte, read as a signed number, is the language (numbers outside 3 to 20
// included); the rest is the name, which ends at its first NUL and is copied
// into a buffer of exactly its size, so that any read past the NUL is caught.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "iupac/translate/reverse_translators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int language = static_cast<std::int8_t>(data[0]);
  const auto* text = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = strnlen(text, size - 1);
  auto name = std::make_unique<char[]>(length + 1);
  std::memcpy(name.get(), text, length);
  name[length] = '\0';
  const std::string english = ZQIUPAC::TranslateNameFrom(name.get(), language);
  // Numbers outside 3 to 20 give the name back byte for byte.
  if ((language < 3 || language > 20) && english != std::string(name.get(), length))
    __builtin_trap();
  return 0;
}
