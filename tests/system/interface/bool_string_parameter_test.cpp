// Bool and string parameters: bool spellings and their canonical texts,
// the refused legality settings, string patterns, HasSetting, the binary
// forms and the type ids shared with the typed getters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_capture.h"
#include "system/interface/bool_parameter.h"
#include "system/interface/file_parameter.h"
#include "system/interface/string_parameter.h"
#include "system/type_id.h"

using namespace ZQSystem;

// Each row first stores "false", so a refused text shows up as that value left unchanged. Accepted
// spellings are case-blind forms of 1/0, yes/no, y/n, t/f, on/off and true/false, stored as "true"
// or "false". Empty text, spaces, a sign or extra characters are refused, and IsLegal and
// AddDefault accept exactly what SetValue accepts.
TEST(BoolParameter, Spellings) {
  const struct {
    const char* text;
    const char* stored;  // null: refused
  } cases[] = {
      {"1", "true"},     {"0", "false"},   {"yes", "true"},    {"t", "true"},
      {"f", "false"},    {"No", "false"},  {"ON", "true"},     {"TRUE", "true"},
      {"YES", "true"},   {"off", "false"}, {"y", "true"},      {"N", "false"},
      {"", nullptr},     {"00", nullptr},  {"2", nullptr},     {" yes", nullptr},
      {"yes ", nullptr}, {"+1", nullptr},  {"truex", nullptr}, {"maybe", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    ZQBoolParameter p;
    p.SetValue("false");
    EXPECT_EQ(p.SetValue(c.text), c.stored != nullptr);
    EXPECT_EQ(p.GetValue(0), c.stored ? c.stored : "false");
    EXPECT_EQ(p.IsLegal(c.text), c.stored != nullptr);
    EXPECT_EQ(p.AddDefault(c.text), c.stored != nullptr);
  }
}

// A bool parameter refuses every legal or illegal value and range, so those lists stay empty
// (their iterators are invalid) and legality follows the spelling rule alone.
TEST(BoolParameter, RefusesLegalityAndLoadsTypedValues) {
  ZQBoolParameter p;
  EXPECT_FALSE(p.AddLegalValue("true"));
  EXPECT_FALSE(p.AddIllegalValue("false"));
  EXPECT_FALSE(p.AddLegalRange("false", "true"));
  EXPECT_FALSE(p.AddIllegalRange("false", "true"));
  EXPECT_FALSE(ZQIterHolder<const std::string>(p.GetLegalValues()).IsValid());
  EXPECT_FALSE(ZQIterHolder<const ZQParameterRange>(p.GetLegalRanges()).IsValid());
  EXPECT_TRUE(p.IsLegal("off"));
  EXPECT_FALSE(p.IsLegal("maybe"));
  EXPECT_EQ(p.GetTypeName(), "bool");

  p.SetValue("on");
  p.Load();
  // HasSetting compares meanings, not texts: with "on" loaded, "1" matches, while "no" and an
  // unknown spelling do not.
  EXPECT_TRUE(p.HasSetting("on"));
  EXPECT_TRUE(p.HasSetting("1"));
  EXPECT_FALSE(p.HasSetting("no"));
  EXPECT_FALSE(p.HasSetting("maybe"));

  ZQBoolParameter d;
  d.SetDefault("false");
  d.Load();
  // With no value set, the loaded default "false" answers both HasSetting and Get.
  EXPECT_TRUE(d.HasSetting("0"));
  EXPECT_FALSE(d.HasSetting("t"));
  bool value = true;
  EXPECT_TRUE(d.Get(value, 0));
  EXPECT_FALSE(value);
}

TEST(BoolParameter, BinaryForm) {
  ZQBoolParameter p;
  p.SetTypedValue(true);
  EXPECT_EQ(p.BinarySize(), 11);
  std::vector<unsigned char> bytes(11);
  EXPECT_EQ(p.WriteBinary(bytes.data(), 11), 11);
  EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0}));

  // Any non-zero byte reads as true.
  const unsigned char read[] = {1, 2, 0, 0, 0, 7, 0, 1, 1, 0, 0, 0, 0};
  ZQBoolParameter q;
  // All 13 bytes are used. The value list reads true at 0 and false at 1, and the default list
  // holds one false.
  EXPECT_EQ(q.ReadBinary(read, sizeof read), 13);
  bool b = false;
  q.GetTypedValue(b, 0);
  EXPECT_TRUE(b);
  q.GetTypedValue(b, 1);
  EXPECT_FALSE(b);
  EXPECT_TRUE(q.GetTypedDefault(b, 0));
  EXPECT_FALSE(b);
}

// Strings keep surrounding spaces and may be empty; an empty value still counts as a value after
// Load. Ranges are refused, and HasSetting compares texts exactly, so a trailing space does not
// match.
TEST(StringParameter, TextsAreStoredExactly) {
  ZQStringParameter p;
  EXPECT_TRUE(p.SetValue(" two words "));
  EXPECT_EQ(p.GetValue(0), " two words ");
  EXPECT_TRUE(p.SetValue(""));
  EXPECT_EQ(p.GetValue(0), "");
  p.Load();
  EXPECT_TRUE(p.HasValue(0));
  EXPECT_FALSE(p.AddLegalRange("a", "z"));
  EXPECT_FALSE(p.AddIllegalRange("a", "z"));
  EXPECT_FALSE(ZQIterHolder<const ZQParameterRange>(p.GetIllegalRanges()).IsValid());

  p.SetValue("x");
  p.Load();
  EXPECT_TRUE(p.HasSetting("x"));
  EXPECT_FALSE(p.HasSetting("y"));
  EXPECT_FALSE(p.HasSetting("x "));
}

// Legal values are case-sensitive patterns matched against the whole text. A matching illegal
// pattern refuses a text even when a legal one also matches. Once any legal value exists, a text
// that matches none is refused, as "mytmp" is after "*file" is added.
TEST(StringParameter, LegalAndIllegalPatterns) {
  ZQStringParameter lang;
  lang.AddLegalValue("american");
  lang.AddLegalValue("english");
  EXPECT_TRUE(lang.IsLegal("english"));
  EXPECT_FALSE(lang.IsLegal("English"));
  EXPECT_FALSE(lang.IsLegal("englishx"));

  ZQStringParameter tmp;
  tmp.AddIllegalValue("tmp*");
  EXPECT_FALSE(tmp.IsLegal("tmpfile"));
  EXPECT_TRUE(tmp.IsLegal("mytmp"));
  tmp.AddLegalValue("*file");
  EXPECT_FALSE(tmp.IsLegal("tmpfile"));  // illegal wins
  EXPECT_TRUE(tmp.IsLegal("afile"));
  EXPECT_FALSE(tmp.IsLegal("mytmp"));

  // '*' matches any run of characters, including an empty one ("" and ".sdf"), and the match must
  // reach the end of the text. "aba" fits "ab*ba" because the two ends share the middle 'b'.
  const struct {
    const char* pattern;
    const char* text;
    bool legal;
  } cases[] = {
      {"*.sdf", "a.sdf", true}, {"*.sdf", ".sdf", true},  {"*.sdf", "a.sdfx", false},
      {"a*b*c", "abc", true},   {"a*b*c", "aXbYc", true}, {"a*b*c", "ac", false},
      {"ab*ba", "aba", true},   {"ab*ba", "abba", true},  {"ab*ba", "ab", false},
      {"*", "", true},          {"a**", "abc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    ZQStringParameter p;
    p.AddLegalValue(c.pattern);
    EXPECT_EQ(p.IsLegal(c.text), c.legal);
  }
}

// With more than two '*', the pattern matches its own exact text without a warning; any other text
// fails the match with a warning.
TEST(StringParameter, MoreThanTwoWildcardsMatchOnlyThemselves) {
  MessageCapture messages;
  ZQStringParameter p;
  p.AddLegalValue("*a*b*");
  EXPECT_TRUE(p.IsLegal("*a*b*"));
  EXPECT_EQ(messages.Take(), "");
  EXPECT_FALSE(p.IsLegal("xaybz"));
  EXPECT_EQ(messages.Take(),
            "Warning: ZQStringMatch doesn't support more than two wildcards, *'s, in a pattern\n");
}

TEST(StringParameter, BinaryFormCarriesLengths) {
  ZQStringParameter p;
  p.SetValue("ab");
  p.AddValue("");
  p.SetDefault("xyz");
  p.Load();
  EXPECT_EQ(p.BinarySize(), (5 + 6 + 4) + (5 + 7));
  std::vector<unsigned char> bytes(p.BinarySize());
  ASSERT_EQ(p.WriteBinary(bytes.data(), static_cast<unsigned>(bytes.size())), p.BinarySize());

  ZQStringParameter q;
  // Reading the bytes back restores both values, including the empty one, and the default.
  EXPECT_EQ(q.ReadBinary(bytes.data(), static_cast<unsigned>(bytes.size())), p.BinarySize());
  std::string s;
  q.GetTypedValue(s, 0);
  EXPECT_EQ(s, "ab");
  EXPECT_TRUE(q.GetTypedValue(s, 1));
  EXPECT_EQ(s, "");
  q.GetTypedDefault(s, 0);
  EXPECT_EQ(s, "xyz");

  // A length that runs past the buffer: the list stays as it was.
  ZQStringParameter r;
  r.SetTypedValue("keep");
  bytes[5] = 0x7F;  // first element's length, host order low byte
  bytes[8] = 0x7F;
  // A failed read reports 0 bytes used, not a partial count.
  EXPECT_EQ(r.ReadBinary(bytes.data(), static_cast<unsigned>(bytes.size())), 0);
  r.GetTypedValue(s, 0);
  EXPECT_EQ(s, "keep");

  // Bit 0x40: the count and the lengths are in the other byte order.
  const unsigned char swapped[] = {0x41, 0, 0, 0, 1, 0, 0, 0, 2, 'h', 'i', 0x41, 0, 0, 0, 0};
  EXPECT_EQ(r.ReadBinary(swapped, sizeof swapped), 16);
  r.GetTypedValue(s, 0);
  EXPECT_EQ(s, "hi");
  // After this read the default list is empty.
  EXPECT_FALSE(r.HasDefault(0));
}

// Bool and string parameters each report the typed id that the typed getters use. File and
// parameter-file parameters share a typed id but have different class ids, and a class id never
// equals its own typed id here.
TEST(ParameterTypeIds, TypedIdsAreSharedWithTheGetters) {
  ZQBoolParameter b;
  ZQStringParameter s;
  ZQFileParameter f;
  ZQParamFileParameter pf;
  EXPECT_EQ(b.GetTypedTypeId(), ZQTypedParameterBoolTypeIdOnce());
  EXPECT_EQ(b.GetTypedTypeId(), ZQTypeIdOf<ZQTypedParameter<bool>>());
  EXPECT_EQ(s.GetTypedTypeId(), ZQTypedParameterStringTypeIdOnce());
  EXPECT_NE(b.GetTypedTypeId(), s.GetTypedTypeId());
  EXPECT_EQ(f.GetTypedTypeId(), pf.GetTypedTypeId());
  EXPECT_NE(f.GetClassTypeId(), pf.GetClassTypeId());
  EXPECT_NE(b.GetClassTypeId(), b.GetTypedTypeId());
  EXPECT_EQ(pf.GetTypeName(), "param_file");
  EXPECT_EQ(f.GetTypeName(), "file");
  EXPECT_EQ(s.GetTypeName(), "string");
}
