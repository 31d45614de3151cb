#pragma once
// Stable sort of a plain array of fixed-size elements under a C comparison
// function: equal elements keep their input order. The scratch copy
// (count * size bytes) lives on the stack when count * size + 8 is at most
// 4096 bytes, on the heap otherwise.

#include <cstdint>

namespace ZQPlatform {

// Negative, 0 or positive as the first element sorts before, with or after
// the second.
using ZQCompareFunction = int (*)(const void* first, const void* second);

// Sorts count elements of size bytes starting at base, in place. Arrays of
// 4-byte elements on a 4-byte boundary are moved as words. Sorting 0 or 1
// element calls the comparison function never.
void ZQMergeSort(void* base, uint32_t count, uint32_t size, ZQCompareFunction compare);

}  // namespace ZQPlatform
