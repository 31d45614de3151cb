/*
 * Splits a text into characters and renders them for a message, with stray bytes and control
 * characters written as escapes. A character is either a valid UTF-8 sequence or one stray byte.
 * Both entry points first call Characters to build that list, then Render over a range of indices,
 * which also counts the columns it writes. ZQMessageText renders a prefix of at most limit
 * characters. ZQMessageTextAround finds the character holding a byte position, picks a window of
 * at most limit characters, and records where that character's column starts.
 */
#include "system/message_text.h"

#include <vector>

namespace ZQSystem {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at p (shortest form, no surrogate
// halves, at most U+10FFFF); 0 when the byte there starts none.
std::size_t SequenceLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t length = 0;
  // The narrowed bounds reject overlong forms after E0 and F0, surrogate halves after ED and
  // values above U+10FFFF after F4; for example E0 80 80 fails because 0x80 is below 0xA0.
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid, so its lead byte becomes one
  // escaped byte and each following byte is examined on its own.
  if (static_cast<std::size_t>(end - p) < length) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(p[i])) return 0;
  return length;
}

// The characters of a text: where each starts, and whether it is written
// byte by byte as escapes.
struct Character {
  std::size_t start;
  std::size_t length;
  bool escaped;
};

std::vector<Character> Characters(std::string_view text) {
  std::vector<Character> characters;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  for (const auto* q = p; q < end;) {
    const std::size_t length = SequenceLength(q, end);
    // The C2 test catches U+0080 to U+009F, the only two-byte code points whose second byte is
    // below 0xA0.
    const bool control = (length == 1 && ((*q < 0x20 && *q != '\t') || *q == 0x7F)) ||
                         (length == 2 && q[0] == 0xC2 && q[1] < 0xA0);
    // An invalid byte is kept as a one-byte escaped character, so the scan always advances.
    characters.push_back({static_cast<std::size_t>(q - p), length == 0 ? 1 : length, length == 0 || control});
    q += length == 0 ? 1 : length;
  }
  return characters;
}

// Appends characters [first, last) and returns the columns they take.
std::size_t Render(std::string& out, std::string_view text, const std::vector<Character>& characters,
                   std::size_t first, std::size_t last) {
  static const char kHex[] = "0123456789ABCDEF";
  std::size_t columns = 0;
  for (std::size_t i = first; i < last; ++i) {
    const Character& c = characters[i];
    if (!c.escaped) {
      out.append(text.data() + c.start, c.length);
      // One column per shown character, whatever its byte count: a two-byte é adds 1.
      ++columns;
      continue;
    }
    for (std::size_t k = 0; k < c.length; ++k) {
      const auto byte = static_cast<unsigned char>(text[c.start + k]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      columns += 4;
    }
  }
  return columns;
}

constexpr std::string_view kCut = "...";

}  // namespace

std::string ZQMessageText(std::string_view text, std::size_t limit) {
  const std::vector<Character> characters = Characters(text);
  std::string out;
  // With limit 0, a non-empty text renders as the cut mark alone.
  const std::size_t shown = characters.size() < limit ? characters.size() : limit;
  Render(out, text, characters, 0, shown);
  if (shown < characters.size()) out += kCut;
  return out;
}

std::string ZQMessageText(const char* text, std::size_t limit) {
  return ZQMessageText(std::string_view(text != nullptr ? text : ""), limit);
}

ZQMessageExcerpt ZQMessageTextAround(std::string_view text, std::size_t position, std::size_t limit) {
  const std::vector<Character> characters = Characters(text);
  const std::size_t count = characters.size();
  // The character that holds the position (count for the end).
  std::size_t place = 0;
  while (place < count && characters[place].start + characters[place].length <= position) ++place;
  std::size_t first = 0;
  if (count > limit) {
    // For limit 100, count 500 and place 300, before is 66, so first is 234 and last 334; for
    // place 480, first is 414, clamped to 400, so last is 500 and no trailing cut is added.
    const std::size_t before = limit * 2 / 3;
    first = place > before ? place - before : 0;
    // count > limit here, so count - limit cannot wrap.
    if (first > count - limit) first = count - limit;
  }
  const std::size_t last = count - first > limit ? first + limit : count;
  ZQMessageExcerpt excerpt;
  if (first > 0) excerpt.text += kCut;
  // The column includes the three columns of a leading cut mark.
  excerpt.column = excerpt.text.size() + Render(excerpt.text, text, characters, first, place);
  Render(excerpt.text, text, characters, place, last);
  if (last < count) excerpt.text += kCut;
  return excerpt;
}

}  // namespace ZQSystem
