// The scanner of parenthesised stereodescriptor lists, which prefix ordering,
// translation and capitalisation share.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "iupac/stereodescriptor_list.h"

namespace {

using ZQIUPAC::StereodescriptorListLength;
using ZQIUPAC::StereodescriptorListLengthAt;

TEST(StereodescriptorList, LengthOfTheListAtTheStart) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"(R)-x", 3},          {"(1r,4r)-x", 7},   {"(3aR,7aS)", 9},  {"(2Z,4E)", 7},
      {"(N'Z)", 5},          {"(SeR)", 5},       {"(1'R,2\"S)", 9}, {"($aS)", 5},
      {"(1H)", 0},           {"(2H)-one", 0},    {"(methyl)", 0},   {"(R", 0},
      {"(R,)", 0},           {"()", 0},          {"(,R)", 0},       {"(1R", 0},
      {"(1aaR)", 0},         {"(x)", 0},         {"R)", 0},         {"(1234567890123R)", 0},
      {"(e,4S)-x", 6},       {"(2z)", 4},
      // A "$" code takes a letter: a list never reaches over a "; " between parts.
      {"($;r)", 0},          {"($;r) b", 0},     {"($1R)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StereodescriptorListLength(c.text), c.length) << c.text;
}

// Any text read by index, '\0' past its end: a list is found where it stands
// inside a name, and one cut off by the end of the text is none.
TEST(StereodescriptorList, ReadsAnyIndexedText) {
  struct Reader {
    std::string text;
    char operator[](std::size_t i) const { return i < text.size() ? text[i] : '\0'; }
  };
  Reader name{"2-[(1r,4r)-4-methylcyclohexyl]"};
  EXPECT_EQ(StereodescriptorListLengthAt(name, 3), 7u);
  EXPECT_EQ(StereodescriptorListLengthAt(name, 2), 0u);
  Reader cut{"x(1R,2S"};
  EXPECT_EQ(StereodescriptorListLengthAt(cut, 1), 0u);
}

}  // namespace
