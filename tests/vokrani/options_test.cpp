// The option lookups: words to language and charset numbers and to style
// presets, their warnings for unknown words, and the preset contents.

#include "vokrani/options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "system/interface/message_capture.h"

namespace {

using namespace ZQIUPAC;

// Each word in the table must map to its language number, with letter case ignored ("US", "Us",
// "us" all give 0), and none of them may warn; the table lists no word for number 2.
TEST(LanguageLookup, EveryWordCaseFoldedAndUnknownWordsWarn) {
  const struct {
    const char* text;
    unsigned language;
  } cases[] = {
      {"american", 0}, {"US", 0},         {"Us", 0},          {"us", 0},         {"british", 1},     {"UK", 1},
      {"British", 1},  {"chinese", 3},    {"zh", 3},          {"cn", 3},         {"danish", 4},      {"dk", 4},
      {"da", 4},       {"dutch", 5},      {"nl", 5},          {"french", 6},     {"fr", 6},          {"german", 7},
      {"de", 7},       {"greek", 8},      {"el", 8},          {"hungarian", 9},  {"hu", 9},          {"irish", 10},
      {"ie", 10},      {"ga", 10},        {"italian", 11},    {"it", 11},        {"japanese", 12},   {"jp", 12},
      {"ja", 12},      {"polish", 13},    {"pl", 13},         {"portuguese", 14}, {"PT", 14},        {"romanian", 15},
      {"ro", 15},      {"russian", 16},   {"ru", 16},         {"slovak", 17},    {"sk", 17},         {"spanish", 18},
      {"es", 18},      {"swedish", 19},   {"se", 19},         {"sv", 19},        {"welsh", 20},      {"cy", 20},
  };
  // One capture serves both loops, so the empty check after the first loop covers every known word
  // at once; each later Take is expected to see only the one warning written since the previous
  // call.
  MessageCapture capture;
  for (const auto& c : cases) EXPECT_EQ(ZQGetIUPACLanguage(c.text), c.language) << c.text;
  EXPECT_EQ(capture.Take(), "");

  // Whole words only, no trimming; the warning quotes the caller's text.
  for (const char* text : {"english", "en", "EN", "german ", "amer", ""}) {
    // An unknown word falls back to 0, the same number "american" gives.
    EXPECT_EQ(ZQGetIUPACLanguage(text), 0u) << text;
    EXPECT_EQ(capture.Take(), std::string("Warning: Unknown language string passed to ZQGetIUPACLanguage: ") + text + "\n");
  }
}

// Charset words ignore letter case ("UTF8", "EucJp"), but "utf-8" with its hyphen is not a known
// word and falls back to 0 with a warning.
TEST(CharsetLookup, WordsAndWarnings) {
  MessageCapture capture;
  const struct {
    const char* text;
    unsigned charset;
  } cases[] = {{"default", 0}, {"ascii", 1}, {"html", 2}, {"utf8", 3}, {"UTF8", 3}, {"sjis", 4}, {"eucjp", 5}, {"EucJp", 5}};
  for (const auto& c : cases) EXPECT_EQ(ZQGetIUPACCharset(c.text), c.charset) << c.text;
  EXPECT_EQ(capture.Take(), "");
  for (const char* text : {"konsole", "utf-8", "Latin1"}) {
    EXPECT_EQ(ZQGetIUPACCharset(text), 0u) << text;
    EXPECT_EQ(capture.Take(), std::string("Warning: Unknown charset passed to ZQGetIUPACCharset: ") + text + "\n");
  }
}

// The style lookup returns a pointer into kStylePresets, so each check compares addresses: the
// lookup must hand back the table entry itself.
TEST(StyleLookup, WordsSelectTheirPresets) {
  MessageCapture capture;
  const struct {
    const char* text;
    unsigned preset;
  } cases[] = {{"veltrane", 0},   {"VELTRANE", 0}, {"traditional", 1}, {"systematic", 2}, {"iupac", 3},
               {"cas", 4},        {"casindex", 5}, {"casidx", 5},      {"CasIdx", 5},     {"autonom", 6},
               {"iupac79", 7},    {"iupac93", 8},  {"acdname", 9}};
  for (const auto& c : cases) EXPECT_EQ(ZQGetIUPACNamStyle(c.text), &kStylePresets[c.preset]) << c.text;
  EXPECT_EQ(capture.Take(), "");
  // The definition's "casindex " keeps its blank here and selects nothing.
  for (const char* text : {"casindex ", "veltran", "iupac7", ""}) {
    // An unknown style word gets preset 0, the one "veltrane" also selects, so a wrong word cannot
    // be told from the default by its result alone; only the warning shows it.
    EXPECT_EQ(ZQGetIUPACNamStyle(text), &kStylePresets[0]) << text;
    EXPECT_EQ(capture.Take(), std::string("Warning: Unknown style passed to ZQGetIUPACNamStyle: ") + text + "\n");
  }
}

// As read here, a preset's bytes hold the count 19 in byte 0, then one flag of 0 or 1 in each of
// bytes 1 to 19.
TEST(StylePresets, FlagsOfEveryPreset) {
  // The flags that are on, preset by preset, in table order.
  const std::vector<std::set<unsigned>> on = {
      {1, 6, 7, 14, 16},         // default
      {1, 3, 5, 6, 7, 8, 16},    // traditional
      {4, 6, 7},                 // systematic
      {6, 14, 18},               // iupac
      {2, 5, 6, 9, 16},          // cas
      {2, 5, 6, 9, 10, 16},      // casindex
      {5, 6, 7, 8, 13, 16},      // autonom
      {6, 11, 14, 16},           // iupac79
      {6, 12, 14},               // iupac93
      {6, 15, 16},               // acdname
  };
  // This guard keeps the expected table and the presets the same length, so the loop never reads
  // past either one.
  ASSERT_EQ(on.size(), kStylePresetCount);
  for (unsigned p = 0; p < kStylePresetCount; ++p) {
    const StylePreset& preset = kStylePresets[p];
    EXPECT_EQ(preset.bytes[0], 19) << "preset " << p;
    // For preset 0, for example, flags 1, 6, 7, 14 and 16 must be 1 and the other fourteen must be
    // 0.
    for (unsigned flag = 1; flag <= 19; ++flag)
      EXPECT_EQ(preset.bytes[flag], on[p].count(flag) ? 1 : 0) << "preset " << p << " flag " << flag;
  }
}

}  // namespace
