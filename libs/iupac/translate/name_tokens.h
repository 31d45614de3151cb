#pragma once
// The pieces of a name that are not words of any language: stereodescriptors,
// locant letters, element symbols used as locants, Greek letter codes and
// escapes. The translators copy them as they stand (unless a word of the
// vocabulary begins with the whole piece, as "o-tolyl" does). The
// stereodescriptor lists are read by the naming library's scanner
// (iupac/stereodescriptor_list.h).

#include <cstddef>

namespace ZQIUPAC {

// The number of bytes at p, inside the NUL-terminated name that begins at
// name, that no translator rewrites; 0 when p starts no such piece. These
// are a stereodescriptor list; a "\u" escape; a "$" code with its letter; and,
// where the byte before p is not a letter, a locant or fusion letter ("3a",
// "4a,8a", "-b]", "o-", and a run of consecutive letters such as "cd" or
// "cde" in "[1,8-cd]") or a two-letter element symbol before a byte that is
// not a letter ("Se-", "Te,").
std::size_t UntranslatedLength(const char* name, const char* p);

}  // namespace ZQIUPAC
