#pragma once
// Encoders of the internal name form.
//
// Names leave the naming engine and the translators as 8-bit text: bytes
// 0x80..0xFF are Latin-1 characters, "\u" plus four hexadecimal digits is any
// other character, "$a" "$b" "$c"/"$g" "$d" "$e" "$l" are Greek letters,
// "^{" ... "}" is a superscript and "BLAH" an unnameable part. Each encoder
// turns that text into one output character set in a single pass; none fails:
// a backslash that does not start an escape, and an escape an encoder does
// not convert, are copied byte by byte.

#include <string>

namespace ZQIUPAC {

// 0..9 for '0'..'9', 10..15 for 'a'..'f' and 'A'..'F', -1 otherwise.
int ParseHexDigit(int byte);

// The four characters at text read as hexadecimal digits (first digit most
// significant), or a negative value when any of them is not a digit (a NUL
// stops it the same way, so it never reads past the end of the text).
int ParseHex4(const char* text);

// Charset 1: plain ASCII. Accented Latin letters fold to their base letter
// where that is unambiguous; other bytes above 0x7F become "\u00xx".
std::string EncodeNameAscii(const char* text);

// Charset 2: HTML with entities for markup characters and Greek letters,
// <sup> for superscripts, numeric references for everything beyond ASCII.
std::string EncodeNameHtml(const char* text);

// Charset 3: UTF-8.
std::string EncodeNameUtf8(const char* text);

// Charset 4: Shift-JIS (katakana and the characters the Japanese names use).
std::string EncodeNameShiftJis(const char* text);

// Charset 5: EUC-JP (the same characters as Shift-JIS).
std::string EncodeNameEucJp(const char* text);

}  // namespace ZQIUPAC
