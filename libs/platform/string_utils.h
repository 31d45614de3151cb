#pragma once
// Conversions between text and numbers or booleans, case conversion, blank
// trimming, splitting and joining of strings, and a matcher for patterns
// with at most two '*'.
//
// Blanks are the space and the tab only. Every parse returns a bool and
// writes its result through a reference: 0 (0.0) on failure, except
// ZQStringToBool, which leaves its output untouched on failure. A base is an
// int from 2 to 36; any other base makes a parse or a formatter fail (false,
// with 0 or an empty text) instead of being used.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace ZQPlatform {

// Whether c is a digit of the base: '0'-'9', then 'a'/'A' for 10 up to
// 'z'/'Z' for 35. Bytes above 127 are never digits.
bool ZQIsDigitInBase(char c, int base);

// Integer parses: optional leading blanks, an optional sign, at least one
// digit of the base, optional trailing blanks, nothing else.
// ZQStringToLong accepts -2147483648 to 2147483647, ZQStringToULong 0 to
// 4294967295 and no '-'. The narrower forms check their own range.
bool ZQStringToLong(const std::string& text, int64_t& out, int base = 10);
bool ZQStringToULong(const std::string& text, uint64_t& out, int base = 10);
bool ZQStringToInt(const std::string& text, int32_t& out, int base = 10);
bool ZQStringToUInt(const std::string& text, uint32_t& out, int base = 10);
bool ZQStringToShort(const std::string& text, int16_t& out, int base = 10);
bool ZQStringToUShort(const std::string& text, uint16_t& out, int base = 10);

// The C library's strtod of the text; only blanks may follow the number. An
// empty text fails; a text of blanks only gives true and 0.0.
bool ZQStringToDouble(const std::string& text, double& out);
bool ZQStringToFloat(const std::string& text, float& out);

// "0"/"1", or (without regard to case) yes/no, true/false, on/off, y/n, t/f.
bool ZQStringToBool(const std::string& text, bool& out);

// Digits of the value in the base, most significant first, lower-case
// letters, a leading '-' for negative values, "0" for zero.
bool ZQInt64ToString(int64_t value, std::string& out, int base = 10);
bool ZQUInt64ToString(uint64_t value, std::string& out, int base = 10);
std::string ZQIntToString(int value, int base = 10);

// The value formatted as by printf with the given floating-point conversion
// letter (e, E, f, F, g, G, a or A) and precision (values above 99 are used
// as 99; a negative precision means none). Any other letter gives false and
// an empty text.
bool ZQDoubleToString(double value, std::string& out, char conversion = 'g', int precision = -1);

// "true" or "false".
std::string ZQBoolToString(bool value);

std::string ZQToLower(const std::string& text);
std::string ZQToUpper(const std::string& text);

// The text without leading and trailing blanks.
std::string ZQTrim(const std::string& text);
// Every run of blanks followed by another character becomes one blank; a run
// at the end is dropped.
std::string ZQCollapseBlanks(const std::string& text);
// Without the leading characters for which isspace holds and without
// trailing spaces; empty for null.
std::string ZQTrimCString(const char* text);
// Without the leading characters for which isspace holds; empty for null.
std::string ZQTrimLeftCString(const char* text);

// Tokens separated by runs of the delimiter characters; never empty tokens.
bool ZQSplitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters);
bool ZQSplitStringList(std::list<std::string>& out, const std::string& text, const std::string& delimiters);

// As ZQSplitString, except that a token starting with one of the quote
// characters runs through the matching closing quote (quotes kept) and on to
// the next delimiter; an unmatched quote takes the rest of the text. Empty
// delimiters give false.
bool ZQSplitStringQuoted(std::vector<std::string>& out, const std::string& text, const std::string& delimiters,
                         const std::string& quotes);
bool ZQSplitStringQuotedList(std::list<std::string>& out, const std::string& text, const std::string& delimiters,
                             const std::string& quotes);

// Every element followed by the separator, the last one too.
std::string ZQJoinStrings(const std::vector<std::string>& items, const std::string& separator);
std::string ZQJoinStringList(const std::list<std::string>& items, const std::string& separator);

// Matches a pattern with at most two '*' (each standing for any text). With
// one '*' the prefix before it must start the text and the suffix after it
// must end the text, tested independently (so "ab*ba" matches "aba"). With
// two apart, the middle must occur between prefix and suffix. A pattern
// with three or more '*' gives a warning and false.
bool ZQStringMatch(const std::string& text, const std::string& pattern);

}  // namespace ZQPlatform
