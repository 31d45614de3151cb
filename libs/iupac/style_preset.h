#pragma once
// The naming style: 20 bytes, byte 0 holds the number of flags (19) and
// bytes 1 to 19 are on/off style flags read by the naming routines.

#include <cstdint>
#include <initializer_list>

namespace ZQIUPAC {

struct StylePreset {
  static constexpr unsigned kFlagCount = 19;

  std::uint8_t bytes[kFlagCount + 1] = {kFlagCount};

  // Style flag k (1..19); any other number reads as off.
  constexpr bool Flag(unsigned k) const { return k >= 1 && k <= kFlagCount && bytes[k] != 0; }
  constexpr void SetFlag(unsigned k, bool on) {
    if (k >= 1 && k <= kFlagCount) bytes[k] = on ? 1 : 0;
  }
};

// A style with the listed flags on and every other flag off.
constexpr StylePreset MakeStylePreset(std::initializer_list<unsigned> flags) {
  StylePreset style;
  for (unsigned k : flags) style.SetFlag(k, true);
  return style;
}

}  // namespace ZQIUPAC
