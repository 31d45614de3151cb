#pragma once
// Rewrites of a name in the internal name form between naming and encoding:
// translation into the chosen language (British spelling here, the other
// languages through the translators of libs/iupac/translate), capitalisation,
// and a few text conversions of names kept for library users. Every function
// takes a NUL-terminated byte string and returns a new string; none fails or
// reports anything.

#include <string>

namespace ZQIUPAC {

// Language numbers of the "-language" lookup: 0 American English, 1 British
// English, 2 English with the British metal spellings only, 3..20 the other
// languages in the English order of their names (3 Chinese ... 20 Welsh).
// Languages 1 and 2 go through ApplyBritishSpelling, 3 to 20 through their
// translators, whose result is returned as it is; 0 and any value above 20
// give a copy of the name.
std::string TranslateNameInto(const char* name, unsigned language);

// aluminum -> aluminium, cesium -> caesium, and with sulph set
// sulf -> sulph unless "an" follows (sulfanyl stays). Lower case only.
std::string ApplyBritishSpelling(const char* name, bool sulph);

// The name with its first capitalisable letter made upper case, skipping
// locants, stereodescriptor lists, one-letter prefixes, "as-", "sec-",
// "tert-" and Greek codes; unchanged when there is none or the name starts
// with "BLAH".
std::string UppercaseFirstLetter(const char* name);

// UTF-8 text to the internal name form (Greek letters as "$" codes, every
// other non-ASCII character as a "\u" escape).
std::string DecodeUtf8Name(const char* text);

// KOI8-R text to the internal name form ("\u" escapes above 0x7F).
std::string DecodeKoi8rName(const char* text);

// An upper-case name in lower case, keeping stand-alone capitals (locants,
// element symbols, stereodescriptors).
std::string LowercaseName(const char* name);

// An inverted name ("benzene, 1-chloro-") in uninverted order
// ("1-chloro-benzene"), part by part; the empty string when the text has
// neither ";" nor ", ".
std::string UninvertCASName(const char* name);

}  // namespace ZQIUPAC
