/*
 * Tests the reverse translators, which turn a chemical name written in another language into
 * English. TranslateNameFrom takes a language number and sends the name to that language's
 * vocabulary; 3 to 20 have vocabularies, and any other number returns the name as it is. The first
 * tests cover the shared pieces on their own: ResolveVowelElision, which settles the "?" markers
 * and the blanks in the finished text, SkipLocantPrefix, and the matching machine run on a small
 * fixture vocabulary. Each language then gets its entry and key counts checked, along with worked
 * names. Names written in UTF-8 go through InternalForm first. The last group of tests runs the
 * vocabulary generator on small data files and checks which ones it accepts and which it refuses.
 */
#include "iupac/translate/reverse_translator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "iupac/translate/reverse_translators.h"
#include "iupac/translate/vowel_elision.h"
#include "internal_form.h"
#include "support/generator_run.h"
#include "system/interface/message_capture.h"

// The fixture vocabulary, compiled from data/reverse_fixture.md by the
// generator.
#include "reverse_fixture.inc"

namespace {

using ZQIUPAC::ResolveVowelElision;
using ZQIUPAC::ReverseVocabulary;
using ZQIUPAC::SkipLocantPrefix;
using ZQIUPAC::TranslateNameFrom;

struct Case {
  const char* input;
  const char* expected;
};

// Runs every case in the range through TranslateNameFrom with one language number. The failure
// message names both the language and the input, so with many cases per test the failing one is
// still plain.
void ExpectLanguage(int language, const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(TranslateNameFrom(c->input, language), c->expected)
        << "language " << language << ": " << c->input;
  }
}

// Takes the size from the array type, so each test can keep its cases in a plain local array with
// no separate count to keep in step.
template <std::size_t N>
void ExpectLanguage(int language, const Case (&cases)[N]) {
  ExpectLanguage(language, cases, cases + N);
}

// Whether the vocabulary has an entry whose input is exactly these bytes.
bool HasKey(const ReverseVocabulary& vocabulary, const std::string& key) {
  // Goes through the entries one by one. entryCount is 16-bit, so the index is too. An input that
  // has two entries with different conditions is still found, because any match returns at once.
  for (std::uint16_t i = 0; i < vocabulary.entryCount; ++i) {
    const auto& entry = vocabulary.entries[i];
    // The key is built from its stored length rather than read as a C string, so the comparison is
    // byte-exact. Keys are stored as written: a byte group keeps its braces and an escape keeps
    // its six characters, which the French and German checks depend on.
    if (std::string(entry.key, entry.keyLength) == key) return true;
  }
  return false;
}

// A "?" after "e", "a" or "an" in an output marks letters that may be dropped, and what follows
// the marker decides it. For example, "butan?diene" gives "butadiene" but "butan?dione" gives
// "butanedione", so the letters after the multiplier count as well as the multiplier.
// "propan?-1,2-diol" gives "propane" because the locants are skipped and "d" is the byte that
// decides.
TEST(ResolveVowelElision, Markers) {
  const Case cases[] = {
      {"propane?-1-ol", "propan-1-ol"},
      {"propan?-1,2-diol", "propane-1,2-diol"},
      {"butan?-1,3-diene?", "buta-1,3-diene"},
      {"methan?oxy", "methoxy"},
      {"methan?ol", "methanol"},
      {"ethan?yl", "ethyl"},
      {"ethan?ene?", "ethene"},
      {"cyclohexane?(2H)-one", "cyclohexan(2H)-one"},
      {"butan?ol", "butanol"},
      {"butan?diene", "butadiene"},
      {"butan?ane?", "butane"},
      {"butan?anamide", "butanamide"},
      {"pyridine?-2-yl", "pyridin-2-yl"},
      // Before ";" and at the end the letters stay.
      {"amine?;x", "amine; x"},
      {"e?", "e"},
      {"an?", "ane"},
      {"x-a?", "x-a"},
      // "e?" rows: kept before acet, oct, undec and every other letter but
      // the d, p and t of the yne multipliers.
      {"ane?acetyl", "aneacetyl"},
      {"ane?amide", "anamide"},
      {"ane?octyl", "aneoctyl"},
      {"ane?undecyl", "aneundecyl"},
      {"ane?urea", "anurea"},
      {"ene?diyne", "endiyne"},
      {"ene?dione", "enedione"},
      {"ene?pentayne", "enpentayne"},
      {"ene?triyne", "entriyne"},
      {"ene?tetrayne", "entetrayne"},
      {"ene?tetraene", "enetetraene"},
      {"ane?zinc", "anezinc"},
      {"ane?Zn", "aneZn"},
      // "a?" rows.
      {"tetra?ene", "tetrene"},
      {"tetra?ol", "tetrol"},
      {"tetra?octyl", "tetraoctyl"},
      {"tetra?undecyl", "tetraundecyl"},
      {"tetra?uryl", "tetruryl"},
      {"tetra?z", "tetraz"},
      // "an?" rows.
      {"butan?anone", "butanone"},
      {"butan?al", "butanal"},
      {"butan?imine", "butanimine"},
      {"butan?octyl", "butaneoctyl"},
      {"butan?yne", "butyne"},
      {"butan?ylidene", "butylidene"},
      {"butan?yx", "butanyx"},
      {"butan?diyne", "butadiyne"},
      {"butan?dione", "butanedione"},
      {"butan?triene", "butatriene"},
      {"butan?tetrayne", "butatetrayne"},
      {"butan?trione", "butanetrione"},
      {"butan?pentaene", "butapentaene"},
      {"butan?peroxy", "butaneperoxy"},
      {"butan?nitrile", "butanenitrile"},
      {"butan?zz", "butanezz"},
      // The seven-byte words are compared up to the end of the text only.
      {"butan?pentay", "butanepentay"},
      {"ene?tetray", "enetetray"},
  };
  // The input goes into the failure message, because the expected strings differ from each other
  // by only a letter or two.
  for (const Case& c : cases) EXPECT_EQ(ResolveVowelElision(c.input), c.expected) << c.input;
}

// Outside the markers, the resolver only tidies blanks and separators. Runs of blanks shrink, the
// blanks around ";" are replaced by exactly one blank after it, and a blank at the end goes. A
// lone "?", or one after a letter other than e, a or an, is kept as text.
TEST(ResolveVowelElision, BlanksSeparatorsAndOrdinaryText) {
  const Case cases[] = {
      {"", ""},
      {"x  ;  y", "x; y"},
      {" a  b ", "a b"},
      {"  x", " x"},
      {"a;b", "a; b"},
      {"a; ;b", "a; ; b"},
      {"acetic acid ", "acetic acid"},
      // Question marks outside the three markers are text.
      {"?", "?"},
      {"n?", "n?"},
      {"xn?y", "xn?y"},
      {"?e?", "?e"},
      {"\\u00e9?", "\\u00e9?"},
  };
  // Each resolution is checked on its own, with the input in the message.
  for (const Case& c : cases) EXPECT_EQ(ResolveVowelElision(c.input), c.expected) << c.input;
}

// SkipLocantPrefix returns a pointer into the text, and each case gives the byte offset where that
// pointer must land. For example, "-1,3-dien" stops at 5, on the "d", after the hyphens, digits
// and comma. "(2H)-one" also stops at 5, past the parenthesised indicated hydrogen.
TEST(SkipLocantPrefix, StopsAtTheDecidingByte) {
  // The text handed to SkipLocantPrefix; every case is NUL-terminated, and several end exactly
  // where the scan stops.
  const struct {
    const char* text;
    // The expected distance from the start of the text to the returned pointer. Zero means the
    // first byte already stops the scan.
    std::size_t stop;
  } cases[] = {
      {"-1,3-dien", 5},
      {"(2H)-one", 5},
      {"-(Z)-", 3},
      // A digit with its letter, with ")" or with "H)"; "H" alone is not.
      {"4a-x", 3},
      {"-2)x", 3},
      {"1H)", 3},
      {"1H-x", 3},
      // Nothing stops before the NUL.
      {"$a", 1},
      {"^{13}C", 6},
      {"BLAH", 4},
      {"9", 1},
      {"", 0},
      // Stop bytes.
      {" x", 0},
      {"'", 0},
      {"]", 0},
      {";", 0},
  };
  // Pointer difference compared as a long. A stop equal to the text's length means the scan ran to
  // the NUL, as for "BLAH" (4) and "" (0).
  for (const auto& c : cases)
    EXPECT_EQ(SkipLocantPrefix(c.text) - c.text, static_cast<long>(c.stop)) << c.text;
}

// Numbers outside 3 to 20 do nothing at all. "ane?" keeps its marker and " a  ;b" keeps its
// blanks, which shows that even the resolver does not run. The French name stays as it is too, so
// no other language is tried as a fallback.
TEST(TranslateNameFrom, OtherNumbersReturnTheNameUnchanged) {
  // Any messages written while the translations run are gathered here. The check at the end
  // requires that there are none, so an unknown number is passed over silently.
  MessageCapture capture;
  // Covers zero, the numbers just below and above the range, a negative number and a large one.
  for (int language : {0, 1, 2, -1, 21, 1000}) {
    // The empty name is here too, so the unchanged path also holds when there is nothing to copy.
    for (const char* name : {"ane?", "acide  ac\xE9tique", "", " a  ;b"}) {
      EXPECT_EQ(TranslateNameFrom(name, language), name) << language;
    }
  }
  // Empty means not one of the 24 calls wrote a message.
  EXPECT_EQ(capture.Take(), "");
}

// Every number from 3 to 20 has its translator, which writes no message;
// one name per language, so that two swapped languages show.
TEST(TranslateNameFrom, EveryLanguageHasItsTranslator) {
  // One row per language number. Each language uses words only its own vocabulary knows, so if two
  // numbers were wired to each other's translators, both rows would fail.
  const struct {
    // The number handed to TranslateNameFrom. The rows run from 3 to 20 in order, one each.
    int language;
    const char* input;  // UTF-8
    // The exact result. Where a vocabulary leaves a word as it is, that word appears unchanged, as
    // with "etane" for 14 and "clorura de" for 15.
    const char* english;
  } languages[] = {
      {3, "乙酸; 水", "acetic acid; water"},
      {4, "kaliumcyanid;vand", "potassium cyanide; water"},
      {5, "azijnzuur", "acetic acid"},
      {6, "acide acétique; eau", "acetic acid; water"},
      {7, "natriumchlorid;wasser", "sodium chloride; water"},
      {8, "θείο;νερό", "sulfur; water"},
      {9, "nátrium-klorid;víz", "sodium chloride; water"},
      {10, "aigéad aiceatach", "acetic acid"},
      {11, "acido acetico", "acetic acid"},
      {12, "メタン", "methane"},
      {13, "kwas octowy", "acetic acid"},
      {14, "etano; água", "etane; water"},
      {15, "clorură de sodiu", "clorura de sodium"},
      {16, "уксусная кислота", "acetic acid"},
      {17, "kyselina octová", "acetic acid"},
      {18, "cloruro de sodio; agua", "sodium chloride; water"},
      {19, "ättiksyra", "acetic acid"},
      {20, "asid asetig; dwr", "acetic acid; water"},
  };
  MessageCapture capture;
  // Every language runs under one capture, so a message from any of the 18 translators would show
  // up in the final check.
  for (const auto& l : languages) {
    // Only the input is converted. The expected strings are all ASCII, so they are the same in
    // internal form.
    EXPECT_EQ(TranslateNameFrom(InternalForm(l.input).c_str(), l.language), l.english) << l.language;
  }
  EXPECT_EQ(capture.Take(), "");
}

// The fixture vocabulary is small, and each entry exercises one feature of the shared machine.
// "abc" giving "Xc" shows an entry for "ab" whose look-ahead needs "c": it writes "X" and leaves
// the "c" to be read again. Without that "c" ("abd" and "ab") the name is copied unchanged.
TEST(ReverseMachine, LookAheadEmptyOutputAndByteGroups) {
  using ZQIUPAC::TranslateWithReverseFixture;
  // Each pair is an input and the result TranslateWithReverseFixture gives for it. A failure names
  // the input.
  const Case cases[] = {
      // A look-ahead is tested, not consumed.
      {"abc", "Xc"},
      {"abd", "abd"},
      {"ab", "ab"},
      // An empty output drops the input.
      {"xqqy", "xy"},
      // One byte of a group; bytes outside it do not match.
      {"antracen", "anthracen"},
      {"antrac\xE9n", "anthracen"},
      {"antracin", "antracin"},
      // A character outside Latin-1 stands for its lower-case escape.
      {"\\u03bc", "m"},
      {"\\u03BC", "\\u03BC"},
  };
  // The fixture translation is checked with no language number, so these cases test the machine
  // apart from the language table.
  for (const Case& c : cases)
    EXPECT_EQ(TranslateWithReverseFixture(c.input), c.expected) << c.input;
}

// These cases show how an entry is chosen when several match. "mo" at the end of a component gives
// "M1", but before another byte it gives "M0". "longerx" gives "6x", while "longer" at the end, or
// before ";", falls back to the three-byte match and gives "3ger".
TEST(ReverseMachine, ConditionsFallBackAndTheTail) {
  using ZQIUPAC::TranslateWithReverseFixture;
  // Every expected string here is the result after the resolver, which is why "butan" comes out as
  // "butane" and two blanks after ";" shrink to one.
  const Case cases[] = {
      // The entry with a condition that holds goes before the one without.
      {"mo", "M1"},
      {"mo;mo", "M1; M1"},
      {"mox", "M0x"},
      // A longer entry that fails gives way to the longest shorter one.
      {"longest", "7"},
      {"longes", "3ges"},
      {"longer", "3ger"},
      {"longerx", "6x"},
      {"longer;", "3ger; "},
      // The tail is written at the end of its component, before "; ".
      {"pre x", "x post"},
      {"pre x;pre y", "x post; y post"},
      {"pre x; pre y", "x post; y post"},
      {"x;pre y", "x; y post"},
      // ";" then two blanks: "; " and a blank that the resolver drops.
      {"x;  y", "x; y"},
      // Markers in outputs are resolved at the end.
      {"butan", "butane"},
      {"butan;", "butane; "},
  };
  // Each fixture case is checked alone and its input is shown on failure.
  for (const Case& c : cases)
    EXPECT_EQ(TranslateWithReverseFixture(c.input), c.expected) << c.input;
}

// Running under the address sanitizer is what gives this test its force. The results are thrown
// away, and only the bytes read matter.
TEST(ReverseMachine, NeverReadsPastTheEndOfTheName) {
  using ZQIUPAC::TranslateWithReverseFixture;
  // Each prefix of a long match sits at the very end of its own allocation,
  // so the address sanitizer catches a read of the byte after the NUL.
  const std::string full = "longest antrac\xE9n \\u03bc abc";
  // n runs from 0 to the full length inclusive, so the empty name and every cut point are tried,
  // including cuts inside the escape and inside the long match.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    // The buffer holds exactly n bytes plus the NUL, with no slack, so a read one byte too far
    // leaves the allocation.
    auto buffer = std::make_unique<char[]>(n + 1);
    std::memcpy(buffer.get(), full.data(), n);
    buffer[n] = '\0';
    // The fixture machine and the resolver each get the same truncated buffer, because each has
    // its own look-ahead.
    TranslateWithReverseFixture(buffer.get());
    ResolveVowelElision(buffer.get());
  }
  // Each text ends right at or just after a marker, so the resolver's look at what follows the
  // marker reaches the NUL. "an?pentay" checks the seven-byte multiplier comparison, and "an?1H"
  // and "an?4" stop inside a locant prefix.
  for (const char* end : {"an?", "e?", "a?", "an?pentay", "n?", "an?1H", "an?4"}) {
    // The length is taken without the NUL, so the allocation below again ends right after the
    // terminator.
    const std::size_t n = std::strlen(end);
    auto buffer = std::make_unique<char[]>(n + 1);
    std::memcpy(buffer.get(), end, n + 1);
    ResolveVowelElision(buffer.get());
  }
}

// The French vocabulary has as many entries as keys, so no French input has two entries.
TEST(FrenchReverse, VocabularyCountsAndKeyBytes) {
  EXPECT_EQ(ZQIUPAC::kFrenchReverseVocabulary.entryCount, 77);
  EXPECT_EQ(ZQIUPAC::kFrenchReverseVocabulary.keyCount, 77);
  // A Latin-1 letter is one byte, a written escape its six characters.
  EXPECT_TRUE(HasKey(ZQIUPAC::kFrenchReverseVocabulary, "\x75\x72\xE9\x65"));
  EXPECT_TRUE(HasKey(ZQIUPAC::kFrenchReverseVocabulary, "ur\\u00e9e"));
  // Checks that the escape key above really is nine bytes: two letters, the six-character escape
  // and a final letter.
  EXPECT_EQ(std::strlen("ur\\u00e9e"), 9u);
}

// The French examples show three spellings reaching the same word: the one-byte Latin-1 letter,
// its lower-case escape and the plain letter. Matching is case-exact, so "Acide" and an upper-case
// escape digit stay as they are. "acide acétique glacial" shows "acid" moving to the end of its
// component. "bore-2" beside "bore;carbone" shows that the element entries hold only at the end of
// a component.
TEST(FrenchReverse, Examples) {
  const Case cases[] = {
      {"", ""},
      {"  a  ;  b  ", " a; b"},
      {"bore;carbone", "boron; carbon"},
      {"bore; carbone", "boron; carbon"},
      {"bore-2", "bore-2"},
      {"acide ac\xE9tique", "acetic acid"},
      {"acide ac\\u00e9tique", "acetic acid"},
      {"acide acetique", "acetic acid"},
      {"acide", "acid"},
      {"acide  formique", "formic acid"},
      {"acide ac\xE9tique glacial", "acetic glacial acid"},
      {"acide ac\xE9tique; eau", "acetic acid; water"},
      {"acide formique; eau", "formic acid; water"},
      {"acide benzo\xEFque", "benzoic acid"},
      {"acide benzo\\u00efque", "benzoic acid"},
      {"chlorure d' acide", "chlorure d' acid"},
      {"\\u00e9tain", "tin"},
      {"\xE9tain-x", "tin-x"},
      {"etain", "tin"},
      {"etain-x", "etain-x"},
      {"argentine", "silverine"},
      {"Acide ac\xE9tique", "Acide acetic"},
      {"ac\\u00C9tique", "ac\\u00C9tique"},
      {"plomb;or", "lead; gold"},
      {"oxyde de carbone", "oxyde de carbon"},
      {"carbone-14", "carbone-14"},
      {"hydrog\xE8ne", "hydrogen"},
      {"hydrog\\u00e8ne", "hydrogen"},
      {"hydrogene", "hydrogen"},
      {"\xE9thanol", "ethanol"},
      {"m\xE9thane", "methane"},
      {"m\\u00e9thane", "methane"},
      {"\xEF", "\xEF"},
      {"ur\xE9\x65", "urea"},
  };
  // French is language 6.
  ExpectLanguage(6, cases);
}

// One more entry than keys means some input has two entries. The generator accepts that only when
// the two differ in their condition, as its own tests show.
TEST(DutchReverse, VocabularyCountsAndExamples) {
  EXPECT_EQ(ZQIUPAC::kDutchReverseVocabulary.entryCount, 90);
  EXPECT_EQ(ZQIUPAC::kDutchReverseVocabulary.keyCount, 89);
  const Case cases[] = {
      {"azijnzuur", "acetic acid"},
      {"azijn zuur", "acetic acid"},
      {"azijnzuur ", "acetic acid"},
      {"fenylazijnzuur", "phenylacetic acid"},
      {"zuurstof", "oxygen"},
      {"chloor", "chlorine"},
      {"chloormethaan", "chloromethane"},
      {"chloor; broom", "chlorine; bromine"},
      {"chloorbenzeen", "chlorobenzene"},
      {"propanon", "propanone"},
      {"butanon 2", "butanone 2"},
      {"propanon-2", "propanon-2"},
      {"argon", "argon"},
      {"neon;xenon", "neon; xenon"},
      {"argonzuur", "argon acid"},
      {"benzo\xEB", "benzoic"},
      {"benzo\\u00eb", "benzoic"},
      {"benzoe", "benzoic"},
      {"pyrrool", "pyrrole"},
      {"citroenzuur", "citric acid"},
      {"Azijnzuur", "Azijn acid"},
  };
  // Dutch is language 5.
  ExpectLanguage(5, cases);
}

TEST(DanishReverse, VocabularyCountsAndExamples) {
  EXPECT_EQ(ZQIUPAC::kDanishReverseVocabulary.entryCount, 116);
  EXPECT_EQ(ZQIUPAC::kDanishReverseVocabulary.keyCount, 115);
  const Case cases[] = {
      {"metan", "metane"},
      {"ethan", "ethane"},
      {"propan-2-ol", "propan-2-ol"},
      {"propan-1-ol", "propan-1-ol"},
      {"propen-2-ol", "propen-2-ol"},
      {"anilin", "aniline"},
      {"toluen", "toluene"},
      {"pyrrol", "pyrrole"},
      {"eddikesyre", "acetic acid"},
      {"myresyre", "formic acid"},
      {"ethansyre", "ethanoic acid"},
      {"propansyre", "propanoic acid"},
      {"bl\xE5syre", "hydrogen cyanide"},
      {"bl\\u00e5syre", "hydrogen cyanide"},
      {"blasyre", "hydrogen cyanide"},
      {"natriumcyanid", "sodium cyanide"},
      {"kaliumcyanid;vand", "potassium cyanide; water"},
      {"chlorbenzen", "chlorobenzene"},
      {"chlor", "chlorine"},
      {"furan", "furan"},
      {"hydrogen", "hydrogen"},
      {"tin", "tin"},
      {"s\xF8lv", "silver"},
      {"s\\u00f8lvx", "silverx"},
      {"solv", "silver"},
      {"solvx", "solvx"},
      {"\\u00e6ter", "aeter"},
      {"\xE6ter", "aeter"},
      {"bl\xE5", "bl\xE5"},
  };
  // Danish is language 4.
  ExpectLanguage(4, cases);
}

// In Welsh, "asid" on its own, or joined by a hyphen, stays as it is. Only "asid" followed by a
// blank and another word turns into "acid" placed after that word, and a doubled blank still
// counts as one separator.
TEST(WelshReverse, VocabularyCountsAndExamples) {
  EXPECT_EQ(ZQIUPAC::kWelshReverseVocabulary.entryCount, 186);
  EXPECT_EQ(ZQIUPAC::kWelshReverseVocabulary.keyCount, 186);
  const Case cases[] = {
      {"asid asetig", "acetic acid"},
      {"asid asetig; dwr", "acetic acid; water"},
      {"asid asetig;asid ffthalig", "acetic acid; phthalic acid"},
      {"anhydrid asid asetig", "acetic acid anhydride"},
      {"anhydrid asetig", "acetic anhydride"},
      {"asid  asetig", "acetic acid"},
      {"asid", "asid"},
      {"asid-asetig", "asid-acetic"},
      {"propan-2-ol", "propan-2-ol"},
      {"methan", "methane"},
      {"ethanol", "ethanol"},
      {"hecsan-1,6-deuol", "hexane-1,6-diol"},
      {"biwt-2-en", "but-2-ene"},
      {"sodiwm clorid", "sodium chloride"},
      {"carbon deuocsid", "carbon dioxide"},
      {"aur", "gold"},
      {"aur;aur", "gold; gold"},
      {"auraidd", "auraidd"},
      {"tun", "tin"},
      {"astatin", "astatine"},
      {"propanad", "propanate"},
      {"\xEFodid", "\xEFodid"},
      {"\xEFodin", "iodine"},
      {"\\u00efodin", "iodine"},
      {"mangan\xEEs", "manganese"},
      {"mangan\\u00ees", "manganese"},
      {"d\\u0175r", "water"},
      {"d\\u0175R", "d\\u0175R"},
      {"anilin", "aniline"},
      {"triasin", "triazine"},
  };
  // Welsh is language 20.
  ExpectLanguage(20, cases);
}

// The Portuguese vocabulary has nine entries, and the cases show what a short key does inside
// longer words. "exano" also matches inside "hexano", giving "hhexane". The one-byte letter in
// "água" reaches "water", but its escape gives "agua", so the two spellings lead to different
// entries here.
TEST(PortugueseReverse, VocabularyCountAndExamples) {
  EXPECT_EQ(ZQIUPAC::kPortugueseReverseVocabulary.entryCount, 9);
  EXPECT_EQ(ZQIUPAC::kPortugueseReverseVocabulary.keyCount, 9);
  const Case cases[] = {
      {"exano", "hexane"},
      {"cicloexano", "cyclohexane"},
      {"etilbenzeno", "ethylbenzene"},
      {"propano-2-ol", "propane-2-ol"},
      {"hexano", "hhexane"},
      {"ciclohexano", "cyclohhexane"},
      {"metano", "metane"},
      {"\xE1gua", "water"},
      {"\\u00e1gua", "agua"},
      {"\\u00E1gua", "\\u00E1gua"},
      {"\xE1gar", "agar"},
      {"etano; \xE1gua", "etane; water"},
      {"etila", "ethyla"},
      {"benzenos", "benzenes"},
  };
  // Portuguese is language 14.
  ExpectLanguage(14, cases);
}

// The Greek keys use the "$" codes as well as escapes, so one word can be written in either form.
// "ιώ$dιο" translates but "ιώδιο" does not.
TEST(GreekReverse, VocabularyCountsAndExamples) {
  const ReverseVocabulary& greek = ZQIUPAC::kGreekReverseVocabulary;
  EXPECT_EQ(greek.entryCount, 84);
  EXPECT_EQ(greek.keyCount, 84);
  // 34 single letters: 28 escapes and the six "$" codes.
  int letters = 0;
  for (std::uint16_t i = 0; i < greek.entryCount; ++i) {
    const std::string key(greek.entries[i].key, greek.entries[i].keyLength);
    // A single letter is a six-byte key that begins with a backslash-u escape, or a two-byte key
    // that begins with "$"; longer keys are words.
    if ((key.size() == 6 && key.compare(0, 2, "\\u") == 0) || (key.size() == 2 && key[0] == '$'))
      ++letters;
  }
  EXPECT_EQ(letters, 34);
  // The key for the start of "μεθ" is stored as three lower-case escapes, which is the same form
  // InternalForm gives for the name at the end of this test.
  EXPECT_TRUE(HasKey(greek, "\\u03bc\\u03b5\\u03b8"));
  const Case cases[] = {
      {"μεθάνιο", "methane"},
      {"2-μεθυλοπροπάνιο", "2-methylpropane"},
      {"2-μεθυ$lοπροπάνιο", "2-methylpropane"},
      {"εξάνιο", "hexane"},
      {"$aιθάνιο", "ethane"},
      {"αιθάνιο", "ethane"},
      {"μεθανό$lη", "methanol"},
      {"μεθανόλη", "methanolη"},
      {"$aσβέστιο", "asbestio"},
      {"ασ$bέστιο", "calcium"},
      {"χλωριο", "chlorio"},
      {"κάλιο", "potassium"},
      {"καλιο", "kalio"},
      {"ιώδιο", "iodio"},
      {"ιώ$dιο", "iodine"},
      {"$x", "$x"},
      {"$", "$"},
      {"η", "η"},
      {"ς", "ς"},
      {"Α", "Α"},
      {"βενζόλιο; χλωρίδιο", "benzene; chloride"},
      {"θείο;νερό", "sulfur; water"},
  };
  // The expected side is converted too, because Greek letters no key takes stay in the result as
  // escapes, as in "methanolη".
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateNameFrom(InternalForm(c.input).c_str(), 8), InternalForm(c.expected))
        << c.input;
  }
  // Escapes with upper-case digits match nothing.
  EXPECT_EQ(TranslateNameFrom("\\u03BC\\u03B5", 8), "\\u03BC\\u03B5");
  // Pins down the internal form that every Greek key has to match: one lower-case six-character
  // escape per letter.
  EXPECT_EQ(InternalForm("μεθάνιο"), "\\u03bc\\u03b5\\u03b8\\u03ac\\u03bd\\u03b9\\u03bf");
}

// The figures of a vocabulary as its word list gives them.
struct VocabularyFigures {
  int end;        // entries that apply only at the end of a component
  int tail;       // entries whose output goes to the deferred tail
  int escapes;    // inputs holding a "\\u" escape
  int groups;     // inputs holding a byte group
  int markers;    // outputs holding an elision marker
  int acid;       // outputs holding the word acid
  int blank;      // outputs that begin with a blank
  int identity;   // entries that write their own input again
};

// Each field counts the entries that pass its test, and adding a bool adds one for each hit. One
// entry can count in several fields. "acid" and the marker are found anywhere in the output, not
// only as a whole word. "identity" compares input and output byte for byte, brace groups included.
VocabularyFigures FiguresOf(const ReverseVocabulary& vocabulary) {
  // Value-initialised, so every count starts at zero before the loop adds to it.
  VocabularyFigures f{};
  for (std::uint16_t i = 0; i < vocabulary.entryCount; ++i) {
    const auto& entry = vocabulary.entries[i];
    const std::string key(entry.key, entry.keyLength), output(entry.output, entry.outputLength);
    f.end += entry.follow == ZQIUPAC::FollowCondition::EndOfComponent;
    f.tail += entry.deferred;
    f.escapes += key.find("\\u") != std::string::npos;
    f.groups += key.find('{') != std::string::npos;
    f.markers += output.find('?') != std::string::npos;
    f.acid += output.find("acid") != std::string::npos;
    f.blank += !output.empty() && output[0] == ' ';
    f.identity += key == output;
  }
  return f;
}

// Compares each figure separately, so a failure names the figure that moved rather than the whole
// set. Callers give the expected values in field order: end, tail, escapes, groups, markers, acid,
// blank, identity.
void ExpectFigures(const ReverseVocabulary& vocabulary, const VocabularyFigures& expected) {
  const VocabularyFigures f = FiguresOf(vocabulary);
  EXPECT_EQ(f.end, expected.end);
  EXPECT_EQ(f.tail, expected.tail);
  EXPECT_EQ(f.escapes, expected.escapes);
  EXPECT_EQ(f.groups, expected.groups);
  EXPECT_EQ(f.markers, expected.markers);
  EXPECT_EQ(f.acid, expected.acid);
  EXPECT_EQ(f.blank, expected.blank);
  EXPECT_EQ(f.identity, expected.identity);
}

// Entries as the vocabularies list them: counts of entries and of distinct
// inputs (brace groups unexpanded), and the worked examples of each language.
TEST(GermanReverse, VocabularyCountsAndExamples) {
  // Nine more German entries than keys: inputs that appear again under another condition.
  EXPECT_EQ(ZQIUPAC::kGermanReverseVocabulary.entryCount, 727);
  EXPECT_EQ(ZQIUPAC::kGermanReverseVocabulary.keyCount, 718);
  // In field order: 137 end-of-component entries, no deferred tail, 93 inputs with escapes and 97
  // with byte groups, then markers, "acid" outputs, outputs starting with a blank, and entries
  // that copy their input.
  ExpectFigures(ZQIUPAC::kGermanReverseVocabulary, {137, 0, 93, 97, 82, 180, 55, 165});
  // The grouped input is stored with its braces, so this finds it by its written form rather than
  // by any one expanded spelling.
  EXPECT_TRUE(HasKey(ZQIUPAC::kGermanReverseVocabulary, "s{a\xE4}ure"));
  EXPECT_TRUE(HasKey(ZQIUPAC::kGermanReverseVocabulary, "s\\u00e4ure"));
  // Several German cases differ only in what follows the word. "natriumchlorid" becomes "sodium
  // chloride", but with a letter after it the end-of-component entries give way, leaving
  // "sodiumchloridex". "kupfersulfat" shows that the blank comes only from the hyphen form.
  const Case cases[] = {
      {"natriumchlorid", "sodium chloride"},
      {"natrium chlorid", "sodium chloride"},
      {"natriumchlorid;wasser", "sodium chloride; water"},
      {"natriumchloridx", "sodiumchloridex"},
      {"natriumhydroxid", "sodium hydroxide"},
      {"kaliumbromat", "potassium bromate"},
      {"kupfer-sulfat", "copper sulfate"},
      {"kupfer(II)-sulfat", "copper(II) sulfate"},
      {"kupfersulfat", "coppersulfate"},
      {"eisen(III)-chlorid", "iron(III)- chloride"},
      {"mangan chlorid", "manganese chloride"},
      {"essigs\xE4ure", "acetic acid"},
      {"essigs\\u00e4ure", "acetic acid"},
      {"essigsaure", "acetic acid"},
      {"ameisens\xE4ure", "formic acid"},
      {"2-methylbutans\xE4ure", "2-methylbutanoic acid"},
      {"hexan-1,6-dis\xE4ure", "hexane-1,6-dioic acid"},
      {"but-2-ins\xE4ure", "but-2-ynoic acid"},
      {"thiophen-2-carbons\xE4ure", "thiophene-2-carboxylic acid"},
      {"s\xE4ure", "acid"},
      {" saure;x", "acid; x"},
      {"essigs\xE4ureethylester", "acetic acidethylester"},
      {"ethanol", "ethanol"},
      {"ethan-1-ol", "ethan-1-ol"},
      {"propan-2-on", "propan-2-one"},
      {"cyclohexanon", "cyclohexanone"},
      {"butan-2-onoxim", "butan-2-one oxime"},
      {"pyridin-1-oxid", "pyridin-1-oxide"},
      {"chlor", "chlorine"},
      {"chlor;brom", "chlorine; bromine"},
      {"chlorbenzol", "chlorobenzene"},
      {"brommethan", "bromomethane"},
      {"jodmethan", "iodomethane"},
      {"iodmethan", "iodmethane"},
      {"chlorwasserstoff", "hydrogen chloride"},
      {"dichlorwasserstoff", "dichlorohydrogen"},
      {"wasserstoffperoxid", "hydrogen peroxide"},
      {"quecksilberchlorid", "mercury chloride"},
      {"k\xF6nigwasser", "nitrosyl chloride"},
      {"k\\u00f6nigwasser", "nitrosyl chloride"},
      {"konigwasser", "nitrosyl chloride"},
      {"\xF6nanths\xE4ure", "enanthic acid"},
      {"\\u00f6nanths\\u00e4ure", "enanthic acid"},
      {"onanthsaure", "enanthic acid"},
      {"onanths\xE4ure", "onanth acid"},
      {"\xE4", "\xE4"},
      {"\\u00fc", "\\u00fc"},
      {"\xDF", "\xDF"},
      {"gandolinium", "gadolinium"},
      {"gadolinium", "gadolinium"},
      {"molybd\xE4n", "molybdenum"},
      {"molybdan", "molybdenum"},
      {"wolfram", "tungsten"},
      {"wolframa", "wolframa"},
      {"titanchlorid", "titanium chloride"},
      {"BLAHol", "BLAHol"},
      {"]ol", "]ol"},
      {"]olx", "]olx"},
      {"toluol", "toluene"},
      {"phenole", "phenols"},
      {"", ""},
  };
  // German is language 7.
  ExpectLanguage(7, cases);
}

// Polish has 22 inputs with more than one entry.
TEST(PolishReverse, VocabularyCountsAndExamples) {
  EXPECT_EQ(ZQIUPAC::kPolishReverseVocabulary.entryCount, 561);
  EXPECT_EQ(ZQIUPAC::kPolishReverseVocabulary.keyCount, 539);
  // Three Polish entries write to the tail, and the cases show the effect: "kwas" followed by a
  // word becomes "acid" placed after that word. Written twice, both tails end up at the end,
  // giving "acetic acid acid".
  ExpectFigures(ZQIUPAC::kPolishReverseVocabulary, {87, 3, 15, 0, 59, 3, 3, 55});
  const Case cases[] = {
      {"kwas octowy", "acetic acid"},
      {"kwas 2-hydroksypropanowy", "2-hydroxypropanoic acid"},
      {"kwas heksanodiowy", "hexanedioic acid"},
      {"kwas siarkowy(VI)", "sulfuric acid"},
      {"kwas octowy; kwas mr\\u00f3wkowy", "acetic acid; formic acid"},
      {"S-kwas etanotiowy; O-kwas etanotiowy", "ethanethioic S-acid; ethanethioic O-acid"},
      {"kwas", "kwas"},
      {"kwas kwas octowy", "acetic acid acid"},
      {"bar", "barium"},
      {"bar;bar", "barium; barium"},
      {"bara", "bara"},
      {"barx", "barx"},
      {"bar x", "bar x"},
      {"kadmu", "cadmu"},
      {"mangan (II)", "manganese(II)"},
      {"chrom (III)", "chromium (III)"},
      {"propan-1-ol", "propan-1-ol"},
      {"butan-2-ol;etanol", "butan-2-ol; ethanol"},
      {"heksan-1,6-diol", "hexane-1,6-diol"},
      {"imidazol", "imidazole"},
      {"1H-pirol", "1H-pyrrole"},
      {"metan", "methane"},
      {"trojchlorometan", "trichloromethane"},
      {"2-chloropirydyna", "2-chloropyridine"},
      {"pirydyn-2-yl", "pyridin-2-yl"},
      {"zelazo", "iron"},
      {"\\u017celazo", "iron"},
      {"wod\xF3r", "hydrogen"},
      {"wod\\u00f3r", "hydrogen"},
      {"wodor", "hydrogen"},
      {"rtec", "mercury"},
      {"rtecx", "rtecx"},
      {"rt\\u0119\\u0107x", "mercuryx"},
      {"sodu", "sodu"},
      {"s\\u00f3du", "sodiumu"},
      {"chlorek metylenu", "chloride methyleneu"},
      {"\\u0105", "\\u0105"},
      {"x;  y", "x; y"},
      {"", ""},
  };
  // Polish is language 13.
  ExpectLanguage(13, cases);
}

// Hungarian spells many words both ways. "nátrium" and "natrium" both become "sodium", and a
// letter after "klorid" removes its end-of-component match, so the hyphen stays.
TEST(HungarianReverse, VocabularyCountsAndExamples) {
  EXPECT_EQ(ZQIUPAC::kHungarianReverseVocabulary.entryCount, 656);
  EXPECT_EQ(ZQIUPAC::kHungarianReverseVocabulary.keyCount, 649);
  // 40 end-of-component entries and no tail entries. Escapes (141) and byte groups (99) show
  // Hungarian spelling accents both ways.
  ExpectFigures(ZQIUPAC::kHungarianReverseVocabulary, {40, 0, 141, 99, 151, 75, 18, 31});
  const Case cases[] = {
      {"n\xE1trium-klorid", "sodium chloride"},
      {"n\\u00e1trium-klorid", "sodium chloride"},
      {"natrium-klorid", "sodium chloride"},
      {"n\xE1trium-klorid;v\xEDz", "sodium chloride; water"},
      {"n\xE1trium-kloridx", "sodium-chloridex"},
      {"etil-acet\xE1t", "ethyl acetate"},
      {"vas(III)-klorid", "iron(III) chloride"},
      {"hidrog\xE9n-klorid", "hydrogen chloride"},
      {"r\xE9z(II)-szulf\xE1t", "copper(II)-sulfate"},
      {"br\xF3m", "bromine"},
      {"br\xF3m;kl\xF3r", "bromine; chlorine"},
      {"br\xF3mbenzol", "bromobenzene"},
      {"br\xF3m-benzol", "bromo-benzene"},
      {"met\xE1n", "methane"},
      {"2-metilprop\xE1n", "2-methylpropane"},
      {"prop\xE1n-2-on", "propan-2-one"},
      {"et\xE1nsav", "ethanoic acid"},
      {"et\\u00e1nsav", "ethanoic acid"},
      {"hex\xE1n-1,6-disav", "hexane-1,6-dioic acid"},
      {"but-2-in", "but-2-yne"},
      {"but-2-\xE9n", "but-2-ene"},
      {"piridin-1-oxid", "pyridin-1-oxide"},
      {"piridin-N-oxid", "pyridine-N oxide"},
      {"butan-2-on-oxim", "butan-2-one oxime"},
      {"sav", "acid"},
      {"k\xE9nsav", "sulfur acid"},
      {"tiof\xE9n-2-karbonsav", "thiophene-2-carboxylic acid"},
      {"szalicil", "salicyl"},
      {"szulfonil", "sulfonyl"},
      {"\xF3n", "tin"},
      {"\xF3n;x", "tin; x"},
      {"\xF3nx", "onx"},
      {"\xF3lom", "lead"},
      {"olom", "lead"},
      {"arz\xE9n", "arsenic"},
      {"arzen", "arsenic"},
      {"arzenx", "arsenx"},
      {"platina x", "platinum x"},
      {"platinax", "platinax"},
      {"xenon", "xenon"},
      {"fenantro[4,5-b]fur\xE1n", "phenanthro[4,5-b]furan"},
      {"1H-indol", "1H-indole"},
      {"\\u0151", "\\u0151"},
      {"bork\\u0151sav", "tartaric acid"},
      {"borkosav", "tartaric acid"},
      {"borosty\xE1nk\\u0151sav", "borostyanek\\u0151 acid"},
      {"\xF6", "o"},
      {"\\u00fc", "u"},
      {"\xC9", "\xC9"},
      {"", ""},
  };
  // Hungarian is language 9.
  ExpectLanguage(9, cases);
}

// The number of entries whose input satisfies the test.
template <typename Test>
int CountKeys(const ReverseVocabulary& vocabulary, Test test) {
  // Counts entries, not distinct inputs, so an input with two entries counts twice. A count of 1
  // for a given key therefore also shows that the key has only one entry.
  int count = 0;
  for (std::uint16_t i = 0; i < vocabulary.entryCount; ++i)
    count += test(std::string(vocabulary.entries[i].key, vocabulary.entries[i].keyLength));
  return count;
}

// Examples written in UTF-8, both sides in the internal name form.
void ExpectLanguageUtf8(int language, const std::vector<Case>& cases) {
  // Unlike ExpectLanguage, this converts both sides, since the results may keep unmatched letters
  // as escapes. The cases come as a braced list, so they can be written inline at the call.
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateNameFrom(InternalForm(c.input).c_str(), language), InternalForm(c.expected))
        << "language " << language << ": " << c.input;
  }
}

TEST(SpanishReverse, VocabularyAndExamples) {
  // Spanish has four inputs with more than one entry.
  const ReverseVocabulary& vocabulary = ZQIUPAC::kSpanishReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 585);
  EXPECT_EQ(vocabulary.keyCount, 581);
  // 21 Spanish entries send their output to the tail. This is how "ácido acético" becomes "acetic
  // acid", with the acid word after the adjective.
  EXPECT_EQ(FiguresOf(vocabulary).tail, 21);
  // Spanish is language 18. "hidróxido de sodio" giving "hydrsodium oxide" shows the tail and a
  // shorter key acting inside one component.
  ExpectLanguageUtf8(18, {
      {"ácido acético", "acetic acid"},
      {"acido acetico", "acetic acid"},
      {"\\u00e1cido ac\\u00e9tico", "acetic acid"},
      {"ácido sulfúrico", "sulfuric acid"},
      {"ácido", "acid"},
      {"cloruro de sodio", "sodium chloride"},
      {"cloruro de sodio; agua", "sodium chloride; water"},
      {"fluoruro de sodio", "sodium fluoride"},
      {"cloruro de hidrógeno", "hydrogen chloride"},
      {"óxido de carbono", "carbon oxide"},
      {"cloruro de mercurio", "mercury chloride"},
      {"ácido  acético", "acetic acid"},
      {"fluoruro", "fluoruro"},
      {"hipoclorito de sodio", "sodium hypochlorite"},
      {"hidróxido de sodio", "hydrsodium oxide"},
      {"metano", "methane"},
      {"etanol", "ethanol"},
      {"propano", "propane"},
      {"propan-2-ol", "propan-2-ol"},
      {"ciclohexano", "cyclohexane"},
      {"butanona", "butanone"},
      {"benceno", "benzene"},
      {"but-2-eno", "but-2-ene"},
      {"but-2-ino", "but-2-yne"},
      {"2-butino", "2-butino"},
      {"etil metil éter", "ethyl methyl eter"},
      {"etanoato de etilo", "ethanoate de ethyl"},
      {"mercurio", "mercury"},
      {"mercurio x", "mercurio x"},
      {"sal de ácido acético", "sal de acid acetic"},
      {"", ""},
  });
}

// Swedish has eight inputs with two entries each.
TEST(SwedishReverse, VocabularyAndExamples) {
  const ReverseVocabulary& vocabulary = ZQIUPAC::kSwedishReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 400);
  EXPECT_EQ(vocabulary.keyCount, 392);
  // Swedish is language 19. "an" alone gives "ane", and "hex-1-en-3-yn" shows that only the ending
  // at the end of the name gets the final "e".
  ExpectLanguageUtf8(19, {
      {"natriumklorid", "sodium chloride"},
      {"kaliumjodid", "potassium iodide"},
      {"koltetraklorid", "carbon tetrachloride"},
      {"kol dioxid", "carbon dioxide"},
      {"ättiksyra", "acetic acid"},
      {"\\u00e4ttiksyra", "acetic acid"},
      {"attiksyra", "acetic acid"},
      {"svavelsyra", "sulfuric acid"},
      {"klorid", "chloride"},
      {"natrium", "sodium"},
      {"natrium; kalium", "sodium; potassium"},
      {"metan", "methane"},
      {"etanol", "ethanol"},
      {"propan-2-ol", "propan-2-ol"},
      {"propanal", "propanal"},
      {"cyklohexan", "cyclohexane"},
      {"but-2-en", "but-2-ene"},
      {"hex-1-en-3-yn", "hex-1-en-3-yne"},
      {"an", "ane"},
      {"sek-butyl", "sec-butyl"},
      {"metyl anion", "methyl anion"},
      {"natriumhydroxid", "sodium hydroxyd"},
      {"", ""},
  });
}

// Every Irish input has exactly one entry.
TEST(IrishReverse, VocabularyAndExamples) {
  const ReverseVocabulary& vocabulary = ZQIUPAC::kIrishReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 366);
  EXPECT_EQ(vocabulary.keyCount, 366);
  // FiguresOf runs once for each check. 22 entries apply only at the end of a component and 4
  // write to the tail.
  EXPECT_EQ(FiguresOf(vocabulary).end, 22);
  EXPECT_EQ(FiguresOf(vocabulary).tail, 4);
  // Irish is language 10. "airgead" alone is "silver", but followed by "beo" it is "mercury", so
  // the longer match wins. "abcáit" translates only at the end of a component or before ";".
  ExpectLanguageUtf8(10, {
      {"aig\\u00e9ad aiceatach", "acetic acid"},
      {"aigéad aiceatach", "acetic acid"},
      {"aigead sulfarach", "sulfuric acid"},
      {"searbh fosfarach", "phosphoric acid"},
      {"aigéad aiceatach; aigéad ciotrach", "acetic acid; citric acid"},
      {"aigéad", "aigead"},
      {"searbh  ruibheach", "sulfuric acid"},
      {"airgead beo", "mercury"},
      {"airgead", "silver"},
      {"iarann", "iron"},
      {"uisce", "water"},
      {"chopair", "copper"},
      {"clóirín", "chlorine"},
      {"cl\\u00f3ir\\u00edn", "chlorine"},
      {"cloirin", "chlorine"},
      {"clóirin", "cloirine"},
      {"meiteán", "methane"},
      {"meite\\u00e1n", "methane"},
      {"meitean", "methane"},
      {"prop\\u00e1n", "propane"},
      {"\\u00f3z\\u00f3n", "ozone"},
      {"ózón", "ozone"},
      {"ozon", "ozone"},
      {"x\\u00e9y", "xey"},
      {"xéy", "xey"},
      {"abciam", "abcium"},
      {"abcáit", "abcate"},
      {"abcait;x", "abcate; x"},
      {"abcáitx", "abcaitx"},
      {"ian", "ian"},
      {"stán", "tin"},
      {"stán x", "stan x"},
      {"propil", "propyl"},
      {"ocsaid sinc", "oxide zinc"},
      {"AIGÉAD", "AIGÉAD"},
      {"", ""},
  });
}

// Slovak has a single input with two entries.
TEST(SlovakReverse, VocabularyAndExamples) {
  const ReverseVocabulary& vocabulary = ZQIUPAC::kSlovakReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 329);
  EXPECT_EQ(vocabulary.keyCount, 328);
  // One tail entry: "kyselina " with its blank. This is why "kyselina" alone is left as it is,
  // while "kyselina " becomes "acid".
  EXPECT_EQ(FiguresOf(vocabulary).tail, 1);
  // Slovak is language 17. Some single accented letters have keys mapping them to plain letters
  // ("í" and "č"), while others ("š" and "ď") stay as escapes.
  ExpectLanguageUtf8(17, {
      {"kyselina octová", "acetic acid"},
      {"kyselina octov\\u00e1", "acetic acid"},
      {"kyselina 2-metylpropánová", "2-methylpropanoic acid"},
      {"kyselina fosfore\\u010dn\\u00e1", "phosphoric acid"},
      {"kyselina acetylsalicylová", "acetylsalicyloic acid"},
      {"kyselina benzoova;kyselina mravcia", "benzoic acid; formic acid"},
      {"kyselina", "kyselina"},
      {"kyselina ", "acid"},
      {"metán", "methane"},
      {"cyklohexán", "cyclohexane"},
      {"pentén", "pentene"},
      {"naftalén", "naphthalene"},
      {"benzén", "benzene"},
      {"benzen", "benzen"},
      {"etanol", "ethanole"},
      {"propán-2-ol", "propan-2-ol"},
      {"pyrol", "pyrole"},
      {"pyrol-2-yl", "pyrol-2-yl"},
      {"indol", "indole"},
      {"benzo[b]tiofén", "benzo[b]thiophene"},
      {"pyridín", "pyridine"},
      {"pyridín-2-amín", "pyridin-2-amine"},
      {"amín", "amine"},
      {"chinolín", "quinoline"},
      {"hexán-2-ón", "hexan-2-one"},
      {"hexán-2-ónx", "hexan-2-onx"},
      {"acetón", "acetone"},
      {"aceton", "acetone"},
      {"acetamid", "acetamid"},
      {"jód", "iodine"},
      {"jódid", "jodid"},
      {"j\\u00f3did", "iodineid"},
      {"brom", "bromine"},
      {"bromid", "bromid"},
      {"brómbenzén", "brominebenzene"},
      {"fosfor", "phosphorus"},
      {"fosforyl", "phosphoryl"},
      {"síran", "sulfurn"},
      {"med'", "copper"},
      {"med", "med"},
      {"\\u017eelezo", "iron"},
      {"zelezo", "zelezo"},
      {"kyanovodík;voda", "hydrogen cyanide; water"},
      {"í", "i"},
      {"\\u00ed", "i"},
      {"\\u010d", "c"},
      {"\\u0161", "\\u0161"},
      {"\\u010f", "\\u010f"},
      {"ä", "ä"},
      {"", ""},
  });
}

TEST(RussianReverse, VocabularyAndExamples) {
  // Russian has one input with two entries.
  const ReverseVocabulary& vocabulary = ZQIUPAC::kRussianReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 225);
  EXPECT_EQ(vocabulary.keyCount, 224);
  // 32 single small letters, the pair for x, the fusion letter, the capital
  // for hydrogen and 190 words.
  EXPECT_EQ(CountKeys(vocabulary, [](const std::string& key) {
              // Counts the single-letter keys in the Cyrillic block, leaving out the capital used
              // for hydrogen, which is counted separately below.
              return key.size() == 6 && key.compare(0, 4, "\\u04") == 0 && key != "\\u041d";
            }),
            32);
  // The two-letter key for x must appear exactly once: as one entry, not two.
  EXPECT_EQ(CountKeys(vocabulary, [](const std::string& key) { return key == "\\u043a\\u0441"; }), 1);
  EXPECT_EQ(CountKeys(vocabulary, [](const std::string& key) { return key == "-\\u0441]"; }), 1);
  EXPECT_EQ(CountKeys(vocabulary, [](const std::string& key) { return key == "\\u041d"; }), 1);
  // 13 Russian entries apply only at the end of a component.
  EXPECT_EQ(FiguresOf(vocabulary).end, 13);
  // Russian is language 16. Letters with no key stay as escapes after conversion ("ё" and capital
  // "А"), which is why the expected strings also go through InternalForm.
  ExpectLanguageUtf8(16, {
      {"метан", "methane"},
      {"этанол", "ethanol"},
      {"2-метилпропан", "2-methylpropane"},
      {"циклогексан", "cyclohexane"},
      {"гексан", "hexane"},
      {"пропан-2-он", "propan-2-one"},
      {"ацетон", "acetone"},
      {"пиридин", "pyridine"},
      {"пиридин-2-ил", "pyridin-2-yl"},
      {"тиофен-2-ил", "thiophen-2-yl"},
      {"уксусная кислота", "acetic acid"},
      {"серная кислота", "sulfuric acid"},
      {"кислота", "acid"},
      {"фосфорная кислота", "fosfornaya acid"},
      {"хлор", "chlorine"},
      {"хлор;бром", "chlorine; bromine"},
      {"хлорбензол", "chlorbenzene"},
      {"бромбензол", "brombenzene"},
      {"бром-2-ил", "bromo-2-yl"},
      {"титан", "titanium"},
      {"титанат", "titaniumat"},
      {"иод", "iodine"},
      {"иодид", "iodid"},
      {"этилен", "ethylen"},
      {"этин", "etine"},
      {"ксилол", "xylol"},
      {"1Н-индол", "1H-indol"},
      {"[2,3-с]пиридин", "[2,3-c]pyridine"},
      {"-а]", "-a]"},
      {"щ", "shh"},
      {"ё", "ё"},
      {"А", "А"},
      {"сероводород", "hydrogen sulfide"},
      {"вода;вода", "water; water"},
      {"", ""},
  });
}

TEST(ItalianReverse, VocabularyAndExamples) {
  // Italian has one input with two entries.
  const ReverseVocabulary& vocabulary = ZQIUPAC::kItalianReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 184);
  EXPECT_EQ(vocabulary.keyCount, 183);
  EXPECT_EQ(FiguresOf(vocabulary).end, 14);
  // 14 end-of-component entries and one tail entry. The tail lets "acido" move behind the next
  // word, and twice in "acido acido x".
  EXPECT_EQ(FiguresOf(vocabulary).tail, 1);
  // Italian is language 11. "oro" is "gold" only as a whole component, so "orologio" stays as it
  // is. In "etanolo", a shorter key wins and gives "ethanelo".
  ExpectLanguageUtf8(11, {
      {"acido acetico", "acetic acid"},
      {"acido 2-metilpropanoico", "2-methylpropanoic acid"},
      {"acido", "acid"},
      {"acido;acido formico", "acid; formic acid"},
      {"acido acido x", "x acid acid"},
      {"x acido", "x acid"},
      {"x acido acetico", "x acid acetic"},
      {"acidoacetico", "acidacetic"},
      {"metano", "methane"},
      {"esano", "hexane"},
      {"cicloesano", "cyclohexane"},
      {"2-cloropropano", "2-chloropropane"},
      {"clorometano", "chloromethane"},
      {"cloro", "chlorine"},
      {"etile", "ethyl"},
      {"etilene", "ethylene"},
      {"butirrile", "butyryl"},
      {"propan-2-olo", "propan-2-ol"},
      {"propan-2-olo;x", "propan-2-ol; x"},
      {"fenolo", "phenol"},
      {"etanolo", "ethanelo"},
      {"ferro;rame", "iron; copper"},
      {"ferrocene", "ferrocene"},
      {"oro", "gold"},
      {"orologio", "orologio"},
      {"cloruro di sodio", "cloruro di sodium"},
      {"etere etilico", "etere ethylico"},
      {"benzene", "benzene"},
      {"è", "è"},
      {"\\u00e8", "\\u00e8"},
      {"", ""},
  });
}

// Every Romanian input has exactly one entry, so the counts below also show each named key occurs
// once.
TEST(RomanianReverse, VocabularyAndExamples) {
  const ReverseVocabulary& vocabulary = ZQIUPAC::kRomanianReverseVocabulary;
  EXPECT_EQ(vocabulary.entryCount, 132);
  EXPECT_EQ(vocabulary.keyCount, 132);
  // Besides 120 element names: boron and titanium before "(", four names of
  // benzene and toluene, two of water, two endings and two single letters.
  const auto is = [](std::initializer_list<const char*> keys) {
    // Returns a test that is true when the key equals any one of the listed strings. With
    // CountKeys, the count then equals the number of listed keys that have an entry.
    return [keys](const std::string& key) {
      for (const char* k : keys)
        if (key == k) return true;
      return false;
    };
  };
  // The two keys that include "(" translate the element only before a parenthesis: "titan(IV)"
  // translates but "titanat" does not.
  EXPECT_EQ(CountKeys(vocabulary, is({"bor(", "titan("})), 2);
  EXPECT_EQ(CountKeys(vocabulary, is({"benzen", "benzol", "toluen", "toluol"})), 4);
  EXPECT_EQ(CountKeys(vocabulary, is({"ap\\u0103", "apa"})), 2);
  // The "iu" ending is a key of its own, which is why "xyziu" becomes "xyzium" and "iuiu" becomes
  // "iuium".
  EXPECT_EQ(CountKeys(vocabulary, is({"iu", "ane"})), 2);
  EXPECT_EQ(CountKeys(vocabulary, is({"\\u0103", "\\u0163"})), 2);
  // Romanian is language 15. "brom;clor" gives "bromine; clor", because "clor" has no key of its
  // own.
  ExpectLanguageUtf8(15, {
      {"titan", "titanium"},
      {"titan(IV)", "titanium(IV)"},
      {"titanat", "titanat"},
      {"bor(III)", "boron(III)"},
      {"borat", "borat"},
      {"bor-", "bor-"},
      {"sulf;azot", "sulfur; nitrogen"},
      {"brom;clor", "bromine; clor"},
      {"bromobenzen", "bromobenzene"},
      {"benzenol", "benzenol"},
      {"toluol", "toluene"},
      {"xyziu", "xyzium"},
      {"iu", "ium"},
      {"iuiu", "iuium"},
      {"metane", "metan"},
      {"metan", "metan"},
      {"apa", "water"},
      {"apa oxigenat\\u0103", "apa oxygenata"},
      {"clorur\\u0103 de sodiu", "clorura de sodium"},
      {"stron\\u0163iu", "strontium"},
      {"strontiu", "strontium"},
      {"\\u0163\\u0103", "ta"},
      {"\\u0219", "\\u0219"},
      {"\\u021b", "\\u021b"},
      {"\\u015f", "\\u015f"},
      {"hassiu", "hassium"},
      {"hassiu(", "hassium("},
      {"", ""},
  });
}

// The generator refuses data files whose entries would translate wrongly or
// ambiguously, so a transcription slip stops the build.
class ReverseGeneratorTest : public testing::Test {
 protected:
  // Runs the generator on the given data-file text and returns its exit status; the tests treat
  // zero as accepted. The lambda builds the command from the data and output paths. generated_
  // receives what was written, so the checks after an accepted run can search it.
  int Run(const std::string& body) {
    return vk_test_support::RunGenerator(
        body,
        [](const std::string& data, const std::string& output) {
          return std::string(VK_REVERSE_VOCABULARY_GEN) + " " + output + " " + data;
        },
        generated_);
  }
  // Each Run overwrites this, so the string searches have to come right after the accepting run
  // they check.
  std::string generated_;
};

TEST_F(ReverseGeneratorTest, WritesBytesAndRefusesBadEntries) {
  // The table header that every data file here shares. Before it, each test puts count lines
  // ("entries", "keys"), which the generator checks against the rows.
  const std::string head =
      "translator T\nvocabulary kT\n## Entries\n| Input | Condition | Output | Tail "
      "|\n|---|---|---|---|\n";
  // Three rows but two inputs: "ab" appears twice, once with the "end" condition and once without,
  // which is allowed. The second "ab" row has "tail" set.
  EXPECT_EQ(Run("entries 3\nkeys 2\n" + head +
                "| ur\xC3\xA9"
                "e | | urea | |\n| ab | end | x | |\n| ab | | y | tail |\n"),
            0);
  // Octal escapes: a following letter or digit cannot extend them.
  EXPECT_NE(generated_.find("{\"ur\\351e\", \"urea\", 4, 4, 4, FollowCondition::Any, false}"),
            std::string::npos)
      << generated_;
  // The "tail" row comes out with its last field true and FollowCondition::Any, because its
  // condition cell is empty.
  EXPECT_NE(generated_.find("{\"ab\", \"y\", 2, 2, 1, FollowCondition::Any, true}"),
            std::string::npos)
      << generated_;
  // Each bad file pairs count lines that match its rows, so the refusal comes from the row itself
  // and not from a count mismatch.
  const struct {
    const char* counts;
    const char* rows;
  } bad[] = {
      {"entries 2\nkeys 1\n", "| ab | | x | |\n| ab | | y | |\n"},  // same input, same condition
      {"entries 2\nkeys 1\n", "| ab | end | x | |\n| ab | end | y | |\n"},
      {"entries 1\nkeys 1\n", "| a;b | | x | |\n"},  // ';' separates components
      {"entries 1\nkeys 1\n",
       "| \xE2\x9F\xA8"
       "a\xE2\x9F\xA9 | | x | |\n"},                      // steps over nothing
      {"entries 1\nkeys 1\n", "| \xCE\xBC | | x | |\n"},  // not Latin-1, no escapes line
      {"entries 1\nkeys 1\n", "| ab | later | x | |\n"},  // unknown condition
      {"entries 1\nkeys 1\n", "| ab | | | |\n"},          // empty output without the empty sign
      {"entries 1\nkeys 1\n", "| ab | | x | front |\n"},  // unknown tail flag
      {"entries 1\nkeys 1\n", "| ab | | x |\n"},          // three cells
  };
  // Every bad row has to make the generator fail. The row text is printed so the case that was
  // wrongly accepted can be seen.
  for (const auto& b : bad) EXPECT_NE(Run(std::string(b.counts) + head + b.rows), 0) << b.rows;
  // An output cell holding only the empty sign is accepted, unlike the blank output cell in the
  // list above.
  EXPECT_EQ(Run("entries 1\nkeys 1\n" + head + "| ab | | \xE2\x88\x85 | |\n"),
            0);                                                          // the empty sign
  // One row against "entries 2": the counts disagree, so the file is refused.
  EXPECT_NE(Run("entries 2\nkeys 1\n" + head + "| ab | | x | |\n"), 0);  // counts differ
  // Two inputs that clash once a byte group is expanded.
  EXPECT_NE(Run("entries 2\nkeys 2\nbyte groups\n" + head + "| s{ab}u | | x | |\n| sau | | y | |\n"), 0);
  // The same grouped input is accepted once one of the clashing entries has the "end" condition,
  // because the two expanded inputs then differ in their conditions.
  EXPECT_EQ(Run("entries 2\nkeys 2\nbyte groups\n" + head + "| s{ab}u | end | x | |\n| sau | | y | |\n"), 0);
  // Counts and header are present, but the translator line is not, and the generator refuses the
  // file.
  EXPECT_NE(Run("entries 1\nkeys 1\nvocabulary kT\n## Entries\n| ab | | x | |\n"),
            0);  // no translator line
}

}  // namespace
