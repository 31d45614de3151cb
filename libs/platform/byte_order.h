#pragma once
// Big-endian element arrays and length-prefixed strings.
//
// Everything the toolkit stores in binary form is big-endian, whatever the
// host. An element array is a pointer, an element size in bytes (1, 2, 4 or
// 8) and a count; in big-endian form each element's bytes are reversed with
// respect to a little-endian host and nothing else changes. Any other
// element size is copied unchanged and reported on zqstderr as
// "Error: undefined block size - <size>".
//
// Each array function returns size * count, or 0 when a pointer is null or
// the size is 0. The stream readers do not look at how many bytes the
// stream delivered: at the end of the data they still return size * count,
// and destination bytes that were not read keep their old values, so
// callers test the stream (IsGood) afterwards.
//
// A length-prefixed string is a 32-bit big-endian length followed by that
// many bytes, without terminator. The string readers never trust the
// length word beyond the data that is really there.

#include <bit>
#include <cstdint>
#include <string>

namespace ZQPlatform {

class zqistream;
class zqostream;

// Whether the host stores integers most significant byte first. On such a
// host every conversion below is a plain copy.
constexpr bool ZQHostIsBigEndian() { return std::endian::native == std::endian::big; }

// Process-wide flag: the host stores integers least significant byte first.
// Fixed before any start-up code runs; read by the version-1 binary reader.
extern const bool ZQHostIsLittleEndian;

// Host elements at `src` into the big-endian buffer `dst`.
uint32_t ZQPackBigEndian(void* dst, const void* src, uint32_t size, uint32_t count);
// Big-endian elements at `src` into host order at `dst`.
uint32_t ZQUnpackBigEndian(const void* src, void* dst, uint32_t size, uint32_t count);
// Host elements written to the stream in big-endian order.
uint32_t ZQWriteBigEndian(zqostream& out, const void* src, uint32_t size, uint32_t count);
// Big-endian elements read from the stream into host order at `dst`.
uint32_t ZQReadBigEndian(zqistream& in, void* dst, uint32_t size, uint32_t count);

// The 4-byte big-endian length, then the bytes; returns length + 4.
uint32_t ZQPackString(void* dst, const std::string& text);
// Reads the form ZQPackString writes; returns length + 4. The buffer is
// trusted to hold the whole string: use the sized form where the buffer's
// length is known.
uint32_t ZQUnpackString(const void* src, std::string& text);
// As above, reading no more than `available` bytes of `src`: when the
// buffer is shorter than the length word says, `text` is emptied and the
// result is 0.
uint32_t ZQUnpackString(const void* src, std::string& text, uint32_t available);
// The length with ZQWriteBigEndian, then the bytes; returns length + 4.
uint32_t ZQWriteString(zqostream& out, const std::string& text);
// Reads the length and then the bytes in blocks, so a corrupt length costs
// no more memory than the data that really follows. Returns length + 4;
// when the data ends before the string does, `text` is emptied and the
// result is 0.
uint32_t ZQReadString(zqistream& in, std::string& text);

}  // namespace ZQPlatform
