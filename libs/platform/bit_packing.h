#pragma once
// Compact encodings of unsigned integers in a chosen number of bits and of
// floats quantised to such integers.
//
// Bit-packed array of `count` values of b bits (0 <= b <= 31): it occupies
// floor(b * count / 8) + 1 bytes. Value k occupies bits k*b .. k*b + b - 1
// of the bit sequence, least significant bit first; bit j of the sequence is
// bit j % 8 of byte j / 8. Unused bits are 0. Each value is masked to its b
// bits, so a value too large for them never spills into its neighbours.
// With b of 32 or more the values are stored as plain 4-byte big-endian
// integers (4 * count bytes).
//
// Quantised float array of `count` floats with b bits (b <= 31): the largest
// value and then the smallest as big-endian IEEE single precision, then the
// values bit-packed as q = trunc(M * (x - min) / (max - min) + 0.5), with
// M = 2^b - 1 (every q is 0 when max equals min). Reading gives
// min + (max - min) * q / M. With b of 32 or more the floats are stored as
// plain 4-byte big-endian values without the bounds.
//
// Each function returns the number of bytes produced or consumed, 0 when the
// count is 0 or the array pointer is null. The stream readers return the
// full length also when the data ends early; values whose bits were not
// there read as 0.

#include <cstdint>

namespace ZQPlatform {

class zqistream;
class zqostream;

// Bytes of a bit-packed array of `count` values of `bits` bits (bits < 32).
uint32_t ZQPackedBitsLength(uint32_t bits, uint32_t count);

uint32_t ZQPackBits(void* dst, const unsigned* values, uint32_t bits, uint32_t count);
uint32_t ZQUnpackBits(const void* src, unsigned* values, uint32_t bits, uint32_t count);
uint32_t ZQWritePackedBits(zqostream& out, const unsigned* values, uint32_t bits, uint32_t count);
uint32_t ZQReadPackedBits(zqistream& in, unsigned* values, uint32_t bits, uint32_t count);

uint32_t ZQPackQuantizedFloats(void* dst, const float* values, uint32_t bits, uint32_t count);
uint32_t ZQUnpackQuantizedFloats(const void* src, float* values, uint32_t bits, uint32_t count);
uint32_t ZQWriteQuantizedFloats(zqostream& out, const float* values, uint32_t bits, uint32_t count);
uint32_t ZQReadQuantizedFloats(zqistream& in, float* values, uint32_t bits, uint32_t count);

// The smallest b from 0 to 32 with 2^b - 1 >= the largest value (0 for no
// values).
uint32_t ZQBitsForValues(const unsigned* values, uint32_t count);
// The smallest b from 0 to 32 with 2^b - 1 >= trunc((max - min) / precision
// + 0.5) (0 for no values). A precision that is not positive, or a number
// of steps that no 31-bit code holds, gives 32.
uint32_t ZQBitsForPrecision(const float* values, uint32_t count, float precision);

}  // namespace ZQPlatform
