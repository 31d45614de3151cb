#include "system/message_text.h"

#include <gtest/gtest.h>

#include <string>

using ZQSystem::ZQMessageText;
using ZQSystem::ZQMessageTextAround;

namespace {

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace

TEST(MessageText, RendersOutsideText) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"benzene 2-methyl", "benzene 2-methyl"},
      {"tab\tkept", "tab\tkept"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      // Control bytes, stray bytes and the C1 controls are escapes.
      {std::string("a\x01" "b\x1B[2J\x7F", 8), "a\\x01b\\x1B[2J\\x7F"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\xFF\xFE", "\\xFF\\xFE"},
      {"\x80 lone continuation", "\\x80 lone continuation"},
      {"\xC0\xAF overlong", "\\xC0\\xAF overlong"},
      {"\xED\xA0\x80 surrogate", "\\xED\\xA0\\x80 surrogate"},
      {"\xF4\x90\x80\x80 too high", "\\xF4\\x90\\x80\\x80 too high"},
      {"cut \xE2\x82", "cut \\xE2\\x82"},
      {"\xC2\x85 next line", "\\xC2\\x85 next line"},
      {"\xC2\xA0 no-break", "\xC2\xA0 no-break"},
      // At most 100 characters, then "...": a valid sequence is one
      // character and is never split; an escaped byte is one too.
      {std::string(100, 'x'), std::string(100, 'x')},
      {std::string(101, 'x'), std::string(100, 'x') + "..."},
      {std::string(5000, 'x'), std::string(100, 'x') + "..."},
      {Repeat("\xC3\xA9", 100), Repeat("\xC3\xA9", 100)},
      {Repeat("\xC3\xA9", 101), Repeat("\xC3\xA9", 100) + "..."},
      {std::string(99, 'x') + "\xE2\x82\xAC\xE2\x82\xAC", std::string(99, 'x') + "\xE2\x82\xAC..."},
      {Repeat("\xFF", 150), Repeat("\\xFF", 100) + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ZQMessageText(c.text), c.shown) << c.text;
  EXPECT_EQ(ZQMessageText(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(ZQMessageText("abcdef", 3), "abc...");
}

// The caret column stays under the character at the place, also when the
// text is cut before it or holds escapes or multi-byte characters.
TEST(MessageText, ExcerptAroundAPlace) {
  struct Case {
    std::string text;
    size_t position;
    std::string shown;
    size_t column;
  };
  const std::string digits = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>('0' + i % 10);
    return text;
  }();
  const Case cases[] = {
      {"", 0, "", 0},
      {"C1CC(", 0, "C1CC(", 0},
      {"C1CC(", 4, "C1CC(", 4},
      {"C1CC(", 5, "C1CC(", 5},
      {"C1CC(", 99, "C1CC(", 5},
      {std::string("C\x01" "C(", 4), 3, "C\\x01C(", 6},
      {"\xC3\xA9\xC3\xA9X", 4, "\xC3\xA9\xC3\xA9X", 2},
      {"\xC3\xA9\xC3\xA9X", 3, "\xC3\xA9\xC3\xA9X", 1},
      // Long texts: the first 100 characters while the place is among the
      // first 66; then 66 characters before the place; at the end the last 100.
      {digits, 10, digits.substr(0, 100) + "...", 10},
      {digits, 150, "..." + digits.substr(84, 100) + "...", 3 + 66},
      {digits, 299, "..." + digits.substr(200), 3 + 99},
      {digits, 300, "..." + digits.substr(200), 3 + 100},
  };
  for (const Case& c : cases) {
    const ZQSystem::ZQMessageExcerpt excerpt = ZQMessageTextAround(c.text, c.position);
    EXPECT_EQ(excerpt.text, c.shown) << c.text << " @" << c.position;
    EXPECT_EQ(excerpt.column, c.column) << c.text << " @" << c.position;
  }
}
