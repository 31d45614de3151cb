#pragma once
// Test inputs in the internal name form, written in the tests as UTF-8.

#include <cstdio>
#include <string>

// A UTF-8 text in the internal name form: characters of U+0080 to U+00FF as
// their Latin-1 byte, those above as "\u" escapes with lower-case digits.
inline std::string InternalForm(const char* utf8) {
  std::string out;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    unsigned code = *p++;
    if (code >= 0xE0) {
      code = ((code & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
      p += 2;
    } else if (code >= 0xC0) {
      code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
    }
    if (code <= 0xFF) {
      out.push_back(static_cast<char>(code));
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      out += escape;
    }
  }
  return out;
}
