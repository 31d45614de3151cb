/*
 * Checks the text conversion and string helpers: strict whole-string number parsing with 32-bit
 * limits, number and double formatting, boolean words, ASCII case mapping and blank trimming,
 * splitting, joining and a wildcard matcher that reports through a replaceable warning hook. The
 * number parse tests share the IntCase table shape and check both the result and the output,
 * because a failing parse must write zero rather than leave the old value. The match tests install
 * CollectWarning through ZQSetWarningFunction and put the previous function back at the end, since
 * the hook stays set after a test returns.
 */
#include "platform/string_utils.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/warning_hook.h"

using namespace ZQPlatform;

namespace {

// One parse expectation: text, base, whether parsing succeeds, and the value the output must hold
// afterwards, which is 0 in every failing row.
struct IntCase {
  const char* text;
  int base;
  bool ok;
  // Kept as int64_t so the signed rows and the unsigned 4294967295 rows fit the same table.
  int64_t value;
};

// One optional sign and digits may be surrounded only by space and tab; an inner blank or any
// other byte fails. The limit is 32-bit signed although the output is 64-bit: 2147483648 fails,
// and in base 16 -80000000 passes while 80000000 fails, since the minus lets the magnitude reach
// 2^31. Leading zeros do not count towards overflow.
TEST(StringToLong, AcceptsSignsBlanksAndLimits) {
  const IntCase cases[] = {
      {" \t-2147483648 \t", 10, true, -2147483648LL},
      {"2147483647", 10, true, 2147483647},
      {"2147483648", 10, false, 0},
      {"-2147483649", 10, false, 0},
      {"+7", 10, true, 7},
      {"-", 10, false, 0},
      {"+", 10, false, 0},
      {"", 10, false, 0},
      {"   ", 10, false, 0},
      {"12x", 10, false, 0},
      {"12 x", 10, false, 0},
      {"1 2", 10, false, 0},
      {"\n12", 10, false, 0},  // only space and tab are blanks
      {"ff", 16, true, 255},
      {"FF", 16, true, 255},
      {"fg", 16, false, 0},
      {"7fffffff", 16, true, 2147483647},
      {"80000000", 16, false, 0},
      {"-80000000", 16, true, -2147483648LL},
      {"-80000001", 16, false, 0},
      {"-10000000000000000000000000000000", 2, true, -2147483648LL},
      {"2", 2, false, 0},
      {"zz", 36, true, 35 * 36 + 35},
      {"ZZ", 36, true, 35 * 36 + 35},
      {"0000000000002147483647", 10, true, 2147483647},
      {"99999999999999999999999", 10, false, 0},
  };
  for (const IntCase& c : cases) {
    // Starting at 99 shows the parser writes the output in every case here, the parsed value or 0.
    int64_t out = 99;
    EXPECT_EQ(ZQStringToLong(c.text, out, c.base), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

// Bases below 2 or above 36 are refused by each parser, the digit test and the formatters, and
// every output they take is cleared: numbers become 0, the string becomes empty, and ZQIntToString
// returns an empty string.
TEST(StringToLong, BaseOutsideRangeFailsCleanly) {
  for (int base : {-1, 0, 1, 37, 1000}) {
    int64_t l = 5;
    uint64_t ul = 5;
    int32_t i = 5;
    EXPECT_FALSE(ZQStringToLong("1", l, base));
    EXPECT_FALSE(ZQStringToULong("1", ul, base));
    EXPECT_FALSE(ZQStringToInt("1", i, base));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(ul, 0u);
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(ZQIsDigitInBase('1', base));
    std::string s = "old";
    EXPECT_FALSE(ZQInt64ToString(1, s, base));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(ZQUInt64ToString(1, s, base));
    EXPECT_EQ(ZQIntToString(1, base), "");
  }
}

// The unsigned parser accepts +7 but refuses any minus, even -0, and its ceiling is 32-bit:
// 4294967295 passes, 4294967296 fails. The value column is widened to uint64_t for the comparison.
TEST(StringToULong, RefusesMinusAndOverflow) {
  const IntCase cases[] = {
      {"4294967295", 10, true, 4294967295LL}, {"4294967296", 10, false, 0}, {"-1", 10, false, 0},
      {"-0", 10, false, 0},                   {"+7", 10, true, 7},          {"ffffffff", 16, true, 4294967295LL},
      {"100000000", 16, false, 0},
  };
  for (const IntCase& c : cases) {
    uint64_t out = 99;
    EXPECT_EQ(ZQStringToULong(c.text, out, c.base), c.ok) << c.text;
    EXPECT_EQ(out, static_cast<uint64_t>(c.value)) << c.text;
  }
  uint32_t u = 9;
  EXPECT_TRUE(ZQStringToUInt("4294967295", u));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_FALSE(ZQStringToUInt("-1", u));
  EXPECT_EQ(u, 0u);
}

// The narrow parsers check their own type's range and zero the output on failure; -32768 fits
// int16_t, while -32769 and 40000 do not.
TEST(StringToInt, NarrowFormsCheckTheirRange) {
  int32_t i = 1;
  EXPECT_TRUE(ZQStringToInt(" -2147483648 ", i));
  EXPECT_EQ(i, INT_MIN);
  int16_t s = 1;
  EXPECT_FALSE(ZQStringToShort("40000", s));
  EXPECT_EQ(s, 0);
  EXPECT_TRUE(ZQStringToShort("-32768", s));
  EXPECT_EQ(s, -32768);
  EXPECT_FALSE(ZQStringToShort("-32769", s));
  EXPECT_EQ(s, 0);
  uint16_t us = 1;
  EXPECT_TRUE(ZQStringToUShort("65535", us));
  EXPECT_EQ(us, 65535);
  EXPECT_FALSE(ZQStringToUShort("65536", us));
  EXPECT_EQ(us, 0);
}

// Digits run 0 to 9 and then letters in either case, so in base 12 'b' (11) is a digit and 'c'
// (12) is not; a byte above 127 is not a digit even in base 36.
TEST(IsDigitInBase, FollowsTheBase) {
  EXPECT_TRUE(ZQIsDigitInBase('7', 8));
  EXPECT_FALSE(ZQIsDigitInBase('8', 8));
  EXPECT_TRUE(ZQIsDigitInBase('b', 12));
  EXPECT_TRUE(ZQIsDigitInBase('B', 12));
  EXPECT_FALSE(ZQIsDigitInBase('c', 12));
  EXPECT_FALSE(ZQIsDigitInBase('a', 10));
  EXPECT_FALSE(ZQIsDigitInBase(static_cast<char>(0xE9), 36));
}

// After the number only space and tab may follow; a newline, a letter or an embedded NUL fails and
// zeroes the output. A string of blanks alone succeeds with 0.0, while an empty string fails.
TEST(StringToDouble, NumberThenOnlyBlanks) {
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5 ", true, 1.5},   {" -2.5e3\t", true, -2500.0}, {"1.5x", false, 0.0}, {"", false, 0.0},
      {"   ", true, 0.0},    {"abc", false, 0.0},          {"1.5\n", false, 0.0},
  };
  for (const auto& c : cases) {
    double out = 42.0;
    EXPECT_EQ(ZQStringToDouble(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  double out = 42.0;
  // The length 5 keeps the NUL and the space inside the std::string, and the parse fails instead
  // of stopping at the NUL.
  EXPECT_FALSE(ZQStringToDouble(std::string("1.5\0 ", 5), out));
  EXPECT_EQ(out, 0.0);
  float f = 0;
  EXPECT_TRUE(ZQStringToFloat("0.25", f));
  EXPECT_EQ(f, 0.25f);
}

// Whole words and their one-letter forms match in any letter case, plus 1 and 0; a prefix such as
// "ye", a leading blank or "01" fails. Unlike the number parsers, a failed match leaves the output
// untouched, which the loop checks from both starting values.
TEST(StringToBool, WordsAndFailureLeavesOutput) {
  struct {
    const char* text;
    bool value;
  } words[] = {{"YES", true},  {"Yes", true}, {"yes", true}, {"no", false}, {"TRUE", true}, {"false", false},
               {"On", true},   {"OFF", false}, {"y", true},   {"N", false},  {"t", true},    {"F", false},
               {"1", true},    {"0", false}};
  for (const auto& w : words) {
    bool out = !w.value;
    EXPECT_TRUE(ZQStringToBool(w.text, out)) << w.text;
    EXPECT_EQ(out, w.value) << w.text;
  }
  for (const char* bad : {"maybe", "", " yes", "01", "ye"}) {
    bool out = true;
    EXPECT_FALSE(ZQStringToBool(bad, out)) << bad;
    EXPECT_TRUE(out) << bad;
    out = false;
    EXPECT_FALSE(ZQStringToBool(bad, out)) << bad;
    EXPECT_FALSE(out) << bad;
  }
}

// A negative value is written as a minus and its magnitude, so INT64_MIN comes out in full and
// -255 in base 16 gives "-ff"; digits above 9 are lower-case letters.
TEST(NumberFormatting, DigitsSignsAndBases) {
  std::string s;
  EXPECT_TRUE(ZQInt64ToString(-255, s, 16));
  EXPECT_EQ(s, "-ff");
  EXPECT_TRUE(ZQInt64ToString(0, s, 16));
  EXPECT_EQ(s, "0");
  EXPECT_TRUE(ZQInt64ToString(-2147483648LL, s, 16));
  EXPECT_EQ(s, "-80000000");
  EXPECT_TRUE(ZQInt64ToString(INT64_MIN, s, 10));
  EXPECT_EQ(s, "-9223372036854775808");
  EXPECT_TRUE(ZQInt64ToString(INT64_MAX, s, 2));
  EXPECT_EQ(s, std::string(63, '1'));
  EXPECT_TRUE(ZQUInt64ToString(UINT64_MAX, s, 10));
  EXPECT_EQ(s, "18446744073709551615");
  EXPECT_TRUE(ZQUInt64ToString(35, s, 36));
  EXPECT_EQ(s, "z");
  EXPECT_EQ(ZQIntToString(-42), "-42");
  EXPECT_EQ(ZQBoolToString(true), "true");
  EXPECT_EQ(ZQBoolToString(false), "false");
}

// A negative precision acts as the default, six places for 'f'. A precision above 99 is held at
// 99: 1.0/3 gives "0." plus 99 digits, and 1e308 gives 309 integer digits, the point and 99
// digits. 'E' writes an upper-case exponent; an unknown conversion letter fails and clears the
// string.
TEST(NumberFormatting, DoubleConversionAndPrecision) {
  std::string s;
  EXPECT_TRUE(ZQDoubleToString(2.5, s, 'f', 3));
  EXPECT_EQ(s, "2.500");
  EXPECT_TRUE(ZQDoubleToString(2.5, s, 'f', -1));
  EXPECT_EQ(s, "2.500000");
  EXPECT_TRUE(ZQDoubleToString(0.1, s, 'g', -5));
  EXPECT_EQ(s, "0.1");
  EXPECT_TRUE(ZQDoubleToString(1.0 / 3, s, 'f', 150));
  EXPECT_EQ(s.size(), 2u + 99u);  // "0." and 99 digits
  EXPECT_TRUE(ZQDoubleToString(1e308, s, 'f', 150));
  EXPECT_EQ(s.size(), 309u + 1u + 99u);
  EXPECT_TRUE(ZQDoubleToString(1234.5, s, 'E', 2));
  EXPECT_EQ(s, "1.23E+03");
  s = "old";
  EXPECT_FALSE(ZQDoubleToString(1.0, s, 's', 2));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(ZQDoubleToString(1.0, s, 'n', 2));
}

// ZQTrim and ZQCollapseBlanks treat only space and tab as blanks, and case mapping changes only
// ASCII letters. ZQCollapseBlanks turns a leading or inner run into one space and drops a trailing
// run. The C-string forms take null as empty; ZQTrimCString drops leading whitespace including
// newline but only trailing spaces, so "a b \t" keeps its tab.
TEST(CaseAndBlanks, OnlyAsciiLettersAndSpaceTab) {
  EXPECT_EQ(ZQToLower("AbC-\xC9z"), "abc-\xC9z");
  EXPECT_EQ(ZQToUpper("AbC-\xE9z"), "ABC-\xE9Z");
  EXPECT_EQ(ZQTrim(" \t a b \t"), "a b");
  EXPECT_EQ(ZQTrim(" \t "), "");
  EXPECT_EQ(ZQTrim("\na\n"), "\na\n");
  EXPECT_EQ(ZQCollapseBlanks("  a \t b  "), " a b");
  EXPECT_EQ(ZQCollapseBlanks("a"), "a");
  EXPECT_EQ(ZQCollapseBlanks(" \t"), "");
  EXPECT_EQ(ZQTrimCString(nullptr), "");
  EXPECT_EQ(ZQTrimCString("\n\t a b \t  "), "a b \t");
  EXPECT_EQ(ZQTrimLeftCString("\n\t a b  "), "a b  ");
  EXPECT_EQ(ZQTrimLeftCString(nullptr), "");
}

// The delimiter argument is a set of characters. Runs of delimiters, and delimiters at either end,
// produce no empty tokens; the vector is replaced rather than appended to, and all-delimiter input
// still returns true.
TEST(Split, RunsOfDelimitersGiveNoEmptyTokens) {
  std::vector<std::string> v{"stale"};
  EXPECT_TRUE(ZQSplitString(v, ",,a,,b,", ","));
  EXPECT_EQ(v, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ZQSplitString(v, "a b\tc", " \t"));
  EXPECT_EQ(v, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(ZQSplitString(v, ",,,", ","));
  EXPECT_TRUE(v.empty());
  std::list<std::string> l;
  EXPECT_TRUE(ZQSplitStringList(l, "x;y", ";"));
  EXPECT_EQ(l, (std::list<std::string>{"x", "y"}));
}

// A quote starts a quoted part that may contain delimiters; the quotes stay in the token, the
// token continues after the closing quote up to the next delimiter, and an unclosed quote runs to
// the end. An empty delimiter set fails and clears the output.
TEST(Split, QuotedTokensKeepTheirQuotes) {
  std::vector<std::string> v{"stale"};
  EXPECT_TRUE(ZQSplitStringQuoted(v, "a \"b c\" d", " ", "\""));
  EXPECT_EQ(v, (std::vector<std::string>{"a", "\"b c\"", "d"}));
  EXPECT_TRUE(ZQSplitStringQuoted(v, "a \"b c d", " ", "\""));
  EXPECT_EQ(v, (std::vector<std::string>{"a", "\"b c d"}));
  EXPECT_TRUE(ZQSplitStringQuoted(v, "'x y'z w", " ", "'\""));
  EXPECT_EQ(v, (std::vector<std::string>{"'x y'z", "w"}));
  EXPECT_TRUE(ZQSplitStringQuoted(v, "a \"", " ", "\""));  // a quote as last character is plain
  EXPECT_EQ(v, (std::vector<std::string>{"a", "\""}));
  EXPECT_TRUE(ZQSplitStringQuoted(v, "", " ", "\""));
  EXPECT_TRUE(v.empty());
  v = {"stale"};
  EXPECT_FALSE(ZQSplitStringQuoted(v, "a b", "", "\""));
  EXPECT_TRUE(v.empty());
  std::list<std::string> l;
  EXPECT_TRUE(ZQSplitStringQuotedList(l, "a 'b c'", " ", "'"));
  EXPECT_EQ(l, (std::list<std::string>{"a", "'b c'"}));
}

// The separator is appended after every element, including the last, so one element gives "x, "
// and an empty list gives "".
TEST(Join, SeparatorFollowsEveryElement) {
  EXPECT_EQ(ZQJoinStrings({"a", "b"}, ";"), "a;b;");
  EXPECT_EQ(ZQJoinStrings({}, ";"), "");
  EXPECT_EQ(ZQJoinStringList({"x"}, ", "), "x, ");
}

// Each warning text is stored with a '|' after it, so one expected string shows both the text and
// how many warnings came.
std::string g_warnings;
void CollectWarning(const char* text) { g_warnings += std::string(text) + "|"; }

// Patterns with up to two stars match, and a star may match nothing ("ab" ~ "ab*"). A star-free
// pattern must equal the whole text. The prefix and suffix around a star may not overlap: "ab"
// fails "ab*ba". Adjacent stars count as two. A third star makes the match false and sends exactly
// one warning through the hook; valid patterns send none.
TEST(StringMatch, AtMostTwoStars) {
  struct {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"", "*", true},          {"anything", "*", true},  {"abc", "abc", true},    {"abc", "abd", false},
      {"abc", "", false},       {"abx", "ab*", true},     {"ab", "ab*", true},     {"xab", "ab*", false},
      {"m.sdf", "*.sdf", true}, {".sdf", "*.sdf", true},  {"m.sdfx", "*.sdf", false},
      {"abc", "a*b*c", true},   {"axbyc", "a*b*c", true}, {"ac", "a*b*c", false},  {"axc", "a*b*c", false},
      {"aba", "ab*ba", true},   {"abba", "ab*ba", true},  {"abxba", "ab*ba", true}, {"ab", "ab*ba", false},
      {"ab", "a**b", true},     {"axyb", "a**b", true},   {"xbcay", "*bc*", true}, {"bc", "*bc*", true},
      {"b", "*bc*", false},     {"sdf.sdf", "*.sdf", true}, {"a.sdf.gz", "*.sdf", false},
  };
  // The previous hook is saved and restored at the end, since the hook stays installed after the
  // test.
  ZQWarningFunction previous = ZQSetWarningFunction(&CollectWarning);
  g_warnings.clear();
  for (const auto& c : cases) EXPECT_EQ(ZQStringMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
  EXPECT_EQ(g_warnings, "");
  EXPECT_FALSE(ZQStringMatch("abc", "a*b*c*"));
  EXPECT_EQ(g_warnings, "ZQStringMatch doesn't support more than two wildcards, *'s, in a pattern|");
  ZQSetWarningFunction(previous);
}

// With a null hook the warning goes to standard error with a "Warning: " prefix and a newline,
// captured here through gtest's internal capture functions.
TEST(StringMatch, DefaultWarningGoesToStandardError) {
  ZQWarningFunction previous = ZQSetWarningFunction(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ZQStringMatch("abc", "***"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: ZQStringMatch doesn't support more than two wildcards, *'s, in a pattern\n");
  ZQSetWarningFunction(previous);
}

}  // namespace
