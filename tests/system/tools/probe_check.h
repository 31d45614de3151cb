#pragma once
// Minimal checks for the probe programs that the system tests run as child
// processes: a failed check prints its condition and line; the program ends
// with exit code 3 when any check failed and prints "OK" otherwise.
#include <cstdio>

namespace probe {
inline int gFailures = 0;
inline int Finish() {
  if (gFailures) return 3;
  std::printf("OK\n");
  return 0;
}
}  // namespace probe

#define PROBE_CHECK(...)                                               \
  do {                                                                 \
    if (!(__VA_ARGS__)) {                                              \
      std::printf("FAIL line %d: %s\n", __LINE__, #__VA_ARGS__);       \
      ++probe::gFailures;                                              \
    }                                                                  \
  } while (0)
