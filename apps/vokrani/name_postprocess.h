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
// languages (14 Portuguese). Languages 1 and 2 go through
// ApplyBritishSpelling, a language with a built translator through that
// translator; 0, a language whose translator is not built yet and any value
// above 20 give a copy of the name.
std::string TranslateNameInto(const char* name, unsigned language);

// True when TranslateNameInto really gives the name in that language
// (0, 1, 2 and every language whose translator is built). The program uses it
// to warn once per run, with the language word the user gave, that names are
// printed in English; TranslateNameInto itself prints nothing.
bool IsLanguageTranslated(unsigned language);

// aluminum -> aluminium, cesium -> caesium, and with sulph set
// sulf -> sulph unless "an" follows (sulfanyl stays). Lower case only.
std::string ApplyBritishSpelling(const char* name, bool sulph);

// The name with its first capitalisable letter made upper case, skipping
// locants, one-letter prefixes, "as-", "sec-", "tert-" and Greek codes;
// unchanged when there is none or the name starts with "BLAH".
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
