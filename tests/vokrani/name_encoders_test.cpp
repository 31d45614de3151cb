#include "vokrani/name_encoders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "iupac/translate/translators.h"

namespace {

using namespace ZQIUPAC;

struct Case {
  const char* input;
  std::string expected;
};

// Malformed or unconverted escapes and a trailing backslash are copied by
// every encoder.
const char* const kCopiedEverywhere[] = {"a\\", "\\u12", "\\u12g4x", "\\x00e9", "\\"};

TEST(NameEncoders, HexDigits) {
  EXPECT_EQ(ParseHexDigit('0'), 0);
  EXPECT_EQ(ParseHexDigit('9'), 9);
  EXPECT_EQ(ParseHexDigit('a'), 10);
  EXPECT_EQ(ParseHexDigit('F'), 15);
  EXPECT_EQ(ParseHexDigit('g'), -1);
  EXPECT_EQ(ParseHexDigit(0), -1);
  EXPECT_EQ(ParseHex4("00e9"), 0xE9);
  EXPECT_EQ(ParseHex4("9EC4"), 0x9EC4);
  EXPECT_LT(ParseHex4("12"), 0);  // the NUL stops it
  EXPECT_LT(ParseHex4("12g4"), 0);
}

TEST(NameEncoders, Ascii) {
  const Case cases[] = {
      {"\xE9", "e"},
      {"\\u00e9", "e"},
      {"\\u00E9", "e"},
      {"\\u00e0", "\\u00e0"},  // the escape list does not fold a-grave
      {"\xE0", "a"},           // the raw byte list does
      {"\xE6", "\\u00e6"},
      {"\xF8", "\\u00f8"},     // the raw byte list does not fold o-slash
      {"\\u00f8", "o"},        // the escape list does
      {"\\u0142\\u0179\\u00ff\\u00dd", "lZyY"},
      {"\xC0\xD7\xFF", "A\\u00d7y"},
      {"$e-$b^{13}C", "$e-$b^{13}C"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeNameAscii(c.input), c.expected) << c.input;
  for (const char* text : kCopiedEverywhere) EXPECT_EQ(EncodeNameAscii(text), text);
}

TEST(NameEncoders, Utf8) {
  const Case cases[] = {
      {"$b", "\xCE\xB2"},
      {"$a$c$g$d$l", "\xCE\xB1\xCE\xB3\xCE\xB3\xCE\xB4\xCE\xBB"},
      {"$e", "\xCE\xB5"},  // epsilon locants
      {"$x", "$x"},
      {"$$a", "$\xCE\xB1"},
      {"a$", "a$"},
      {"\xE9", "\xC3\xA9"},
      {"\\u4e9c", "\xE4\xBA\x9C"},
      {"\\u00E9", "\xC3\xA9"},
      {"\\u0041", "A"},
      // No UTF-8 form: kept as text rather than writing a NUL or a surrogate.
      {"\\u0000", "\\u0000"},
      {"\\ud800", "\\ud800"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeNameUtf8(c.input), c.expected) << c.input;
  for (const char* text : kCopiedEverywhere) EXPECT_EQ(EncodeNameUtf8(text), text);
}

TEST(NameEncoders, Html) {
  const Case cases[] = {
      {"a&b", "a&amp;b"},
      {"\"<>\"", "&quot;&lt;&gt;&quot;"},
      {"^{13}C", "<sup>13</sup>C"},
      {"}", "}"},
      {"^{a^{b}c}", "<sup>a<sup>b</sup>c}"},  // one level only
      {"$a$b$c$d$g$l$e$x", "&alpha;&beta;&gamma;&delta;&gamma;&lambda;&epsilon;$x"},
      {"\\u00E9", "&#x00e9;"},
      {"\\u4E9C", "&#x4e9c;"},
      {"\xE9", "&#xe9;"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeNameHtml(c.input), c.expected) << c.input;
  for (const char* text : kCopiedEverywhere) EXPECT_EQ(EncodeNameHtml(text), text);
}

TEST(NameEncoders, ShiftJisAndEucJp) {
  const Case shift_jis[] = {
      {"\\u30a1", "\x83\x40"},
      {"\\u30a2", "\x83\x41"},
      {"\\u30df", "\x83\x7E"},
      {"\\u30e0", "\x83\x80"},  // the code 0x837F is skipped
      {"\\u30f6", "\x83\x96"},
      {"\\u30fc\\u03b2\\u4e9c\\u9ec4", "\x81\x5B\x83\xC0\x88\x9F\x89\xA9"},
      {"\\u00e9", "\\u00e9"},
      {"\\u30f7", "\\u30f7"},
      {"$b^{2}", "$b^{2}"},
      {"\xE9", "\\u00e9"},
  };
  for (const Case& c : shift_jis) EXPECT_EQ(EncodeNameShiftJis(c.input), c.expected) << c.input;
  for (const char* text : kCopiedEverywhere) EXPECT_EQ(EncodeNameShiftJis(text), text);

  const Case euc_jp[] = {
      {"\\u30a2", "\xA5\xA2"},
      {"\\u30e0\\u30f6", "\xA5\xE0\xA5\xF6"},
      {"\\u30fc\\u03b2\\u4e9c\\u9ec4", "\xA1\xBC\xA6\xC2\xB0\xA1\xB2\xAB"},
      {"\\u00e9$e", "\\u00e9$e"},
      {"\xE9", "\\u00e9"},
  };
  for (const Case& c : euc_jp) EXPECT_EQ(EncodeNameEucJp(c.input), c.expected) << c.input;
  for (const char* text : kCopiedEverywhere) EXPECT_EQ(EncodeNameEucJp(text), text);
}

// Japanese butanedioic acid ends in the kanji "two" before "acid".
TEST(NameEncoders, JapaneseAcidKanji) {
  const std::string name = ZQIUPAC::TranslateToJapanese("butanedioic acid");
  EXPECT_EQ(EncodeNameShiftJis(name.c_str()), "\x83\x75\x83\x5E\x83\x93\x93\xF1\x8E\x5F");
  EXPECT_EQ(EncodeNameEucJp(name.c_str()), "\xA5\xD6\xA5\xBF\xA5\xF3\xC6\xF3\xBB\xC0");
}

// Every character the Japanese translator writes has a code in both Japanese
// charsets: no escape is left in their output.
TEST(NameEncoders, EveryJapaneseEscapeIsEncoded) {
  std::set<std::string> escapes;
  for (const ZQIUPAC::TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    if (std::string(table.function) != "TranslateToJapanese") continue;
    for (std::size_t r = 0; r < table.rule_count; ++r) {
      const std::string output(table.rules[r].output, table.rules[r].output_length);
      for (std::size_t at = output.find("\\u"); at != std::string::npos; at = output.find("\\u", at + 6))
        escapes.insert(output.substr(at, 6));
    }
  }
  EXPECT_EQ(escapes.size(), 111u);
  for (const std::string& escape : escapes) {
    EXPECT_EQ(EncodeNameShiftJis(escape.c_str()).size(), 2u) << escape;
    EXPECT_EQ(EncodeNameEucJp(escape.c_str()).size(), 2u) << escape;
  }
}

}  // namespace
