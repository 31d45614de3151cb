/*
 * Appends printf-style text of any length, trying a fixed buffer first, and wraps
 * ZQAppendSingleLineTitle for single-line fields.
 */
#include "chem/formats/format_text.h"

#include <cstdarg>
#include <cstdio>

#include "chem/formats/smiles_format.h"

namespace ROVeza {

void ZQAppendFormat(std::string& out, const char* format, ...) {
  char buffer[160];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf consumes args, so a second pass needs this copy.
  va_copy(again, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<size_t>(n));
  } else if (n >= 0) {
    const size_t at = out.size();
    // One extra byte holds the terminator vsnprintf writes; the string is then cut back to n.
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[at], static_cast<size_t>(n) + 1, format, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

std::string ZQSingleLineText(const char* text) {
  std::string line;
  if (text != nullptr) ZQAppendSingleLineTitle(line, text);
  return line;
}

}  // namespace ROVeza
