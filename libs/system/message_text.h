#pragma once
// Outside text (titles, lines of a file, SMILES) as it goes into a message.
//
// A message echoes at most ZQMessageTextLimit characters of such a text,
// with "..." where it is cut, and writes every byte that would not show as
// text as an escape "\xNN" (two upper-case hexadecimal digits): bytes that
// are not part of a valid UTF-8 sequence, control bytes other than the tab
// (0-31 and 127) and the control characters U+0080 to U+009F. A valid UTF-8
// sequence counts as one character and is never split; every other byte
// counts as one. A short text of printable characters comes out unchanged.

#include <cstddef>
#include <string>
#include <string_view>

namespace ZQSystem {

inline constexpr std::size_t ZQMessageTextLimit = 100;

// The text as a message shows it: its first `limit` characters, followed by
// "..." when more follow. Null gives "".
std::string ZQMessageText(std::string_view text, std::size_t limit = ZQMessageTextLimit);
std::string ZQMessageText(const char* text, std::size_t limit = ZQMessageTextLimit);

// A part of a text for a message that points at one place in it with a
// caret line.
struct ZQMessageExcerpt {
  // At most `limit` characters around the place, rendered as ZQMessageText
  // does, with "..." at each end where the text goes on.
  std::string text;
  // The column (counted from 0, one per character shown, four per escape)
  // at which the character holding the place starts in `text`; a place at
  // the end of the text is the column after the last character.
  std::size_t column = 0;
};

// The part of the text around the byte at `position` (a position past the
// end means the end). A text of at most `limit` characters is shown whole;
// a longer one from two thirds of the limit before the place on, or up to
// its end when that is nearer.
ZQMessageExcerpt ZQMessageTextAround(std::string_view text, std::size_t position,
                                     std::size_t limit = ZQMessageTextLimit);

}  // namespace ZQSystem
