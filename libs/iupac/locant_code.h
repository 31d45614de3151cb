#pragma once
// The 32-bit locant of the naming code (kind byte, 16-bit number, letter,
// primes), ordered as an unsigned number; 0 means no locant. Its fields,
// order and text forms are in iupac/locants.h.

#include <cstdint>

namespace ZQIUPAC {

using LocantCode = std::uint32_t;

}  // namespace ZQIUPAC
