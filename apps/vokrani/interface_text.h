#pragma once
// The vokrani program's command-line interface in the interface definition
// language: its options, their aliases, types, defaults and legal values.

namespace vokrani {

// The whole definition text, NUL-terminated.
extern const char* const kInterfaceText;

}  // namespace vokrani
