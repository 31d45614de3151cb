// Numeric parameters: conversions and canonical texts, the legality test
// with its ranges and messages, HasSetting, the typed setters and the binary
// form of the typed lists.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "message_capture.h"
#include "system/interface/numeric_parameters.h"

using namespace ZQSystem;

namespace {

// One row of the SetValue table: the type name given to Make, the input text, whether it must be
// accepted, and the canonical text expected from GetValue(0) when it is (empty when refused).
struct TextCase {
  const char* type;
  const char* text;
  bool accepted;
  const char* stored;
};

// Returns a new parameter that the caller owns. Any name other than the three tested falls through
// to the unsigned type, which is how the table's "unsigned_int" rows are served.
ZQParameter* Make(const std::string& type) {
  if (type == "float") return new ZQFloatParameter;
  if (type == "double") return new ZQDoubleParameter;
  if (type == "int") return new ZQIntParameter;
  return new ZQUIntParameter;
}

// Serializes into a buffer sized by BinarySize, and checks that WriteBinary reports exactly that
// many bytes, so a mismatch between the two fails the calling test.
std::vector<unsigned char> Bytes(const ZQParameter& p) {
  std::vector<unsigned char> buffer(p.BinarySize());
  const int written = p.WriteBinary(buffer.data(), static_cast<unsigned>(buffer.size()));
  EXPECT_EQ(written, p.BinarySize());
  return buffer;
}

}  // namespace

TEST(NumericParameter, SetValueStoresCanonicalTextsOnly) {
  const TextCase cases[] = {
      {"float", "1.5", true, "1.500000"},
      {"float", "   ", true, "0.000000"},
      {"float", "abc", false, ""},
      {"float", "1.5x", false, ""},
      {"float", "", false, ""},
      {"float", "inf", false, ""},
      {"float", "nan", false, ""},
      {"float", "0x10", false, ""},
      {"float", "-2.25e1 ", true, "-22.500000"},
      {"double", "0.1", true, "0.100000000000"},
      {"double", "\t3", true, "3.000000000000"},
      {"int", " 2 ", true, "2"},
      {"int", "2.5", false, ""},
      {"int", "0x10", false, ""},
      {"int", "2147483648", false, ""},
      {"int", "-2147483648", true, "-2147483648"},
      {"int", "+12", true, "12"},
      {"int", "   ", false, ""},
      {"int", "", false, ""},
      {"unsigned_int", "-1", false, ""},
      {"unsigned_int", "+7", true, "7"},
      {"unsigned_int", "4294967295", true, "4294967295"},
      {"unsigned_int", "4294967296", false, ""},
  };
  // Each row is checked four ways: SetValue, the stored text, AddDefault and IsLegal must all
  // agree on acceptance.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.text + "'");
    std::unique_ptr<ZQParameter> p(Make(c.type));
    // Accepted rows are seeded with "1" so the seed text differs from results such as the
    // "0.000000" that a blank float gives, and a real replacement is visible. Refused rows are
    // seeded with "0", and the row then checks that this earlier text survives.
    ASSERT_TRUE(p->SetValue(c.accepted ? "1" : "0"));
    const std::string before = p->GetValue(0);
    EXPECT_EQ(p->SetValue(c.text), c.accepted);
    // A refused text leaves the earlier text in place. For example, "int" with "2.5" still reads
    // back the canonical text of the "0" seed.
    EXPECT_EQ(p->GetValue(0), c.accepted ? std::string(c.stored) : before);
    EXPECT_EQ(p->GetTypeName(), c.type);
    // The Add and default forms follow the same rule.
    EXPECT_EQ(p->AddDefault(c.text), c.accepted);
    EXPECT_EQ(p->IsLegal(c.text), c.accepted);
  }
}

TEST(NumericParameter, RoundingOnTheWayThroughTheText) {
  ZQFloatParameter f;
  // Values pass through their canonical text before loading. A float keeps six decimals, so
  // 0.0000001 is stored as "0.000000" and loads as 0. A double keeps twelve, so 1e-7 survives
  // while 1e-13 becomes zero.
  f.SetValue("0.0000001");
  ASSERT_TRUE(f.LoadValue());
  float fv = 1;
  f.Get(fv, 0);
  EXPECT_EQ(fv, 0.0f);

  ZQDoubleParameter d;
  d.SetValue("0.0000001");
  d.AddValue("0.0000000000001");
  ASSERT_TRUE(d.LoadValue());
  double dv = 0;
  d.Get(dv, 0);
  EXPECT_DOUBLE_EQ(dv, 0.0000001);
  d.Get(dv, 1);
  EXPECT_EQ(dv, 0.0);

  // 1e39 narrows to a float infinity, whose text does not convert back.
  ZQFloatParameter big;
  EXPECT_TRUE(big.SetValue("1e39"));
  // SetValue accepted the text, yet LoadValue reports failure and index 0 stays without a loaded
  // value: acceptance and loading are separate outcomes.
  EXPECT_FALSE(big.LoadValue());
  EXPECT_FALSE(big.HasValue(0));
}

// Bounds are inclusive at both ends and may be given in either order. "inf" and "-inf" leave that
// end open, so (0, inf) admits 2000000 and refuses -1. Every case is checked both on the typed
// value and on its text.
TEST(NumericParameter, LegalRanges) {
  struct RangeCase {
    const char* low;
    const char* high;
    int value;
    bool legal;
  };
  const RangeCase cases[] = {
      {"1", "10", 1, true},        {"1", "10", 10, true},   {"1", "10", 0, false},
      {"1", "10", 11, false},      {"10", "1", 1, true},    {"10", "1", 10, true},
      {"10", "1", 0, false},       {"10", "1", 11, false},  {"0", "inf", 0, true},
      {"0", "inf", 2000000, true}, {"0", "inf", -1, false}, {"inf", "0", 0, true},
      {"inf", "0", -1, false},     {"-inf", "5", 5, true},  {"-inf", "5", 6, false},
      {"5", "-inf", -9, true},     {"5", "-inf", 6, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string("(") + c.low + ", " + c.high + ") " + std::to_string(c.value));
    ZQIntParameter p;
    p.AddLegalRange(c.low, c.high);
    EXPECT_EQ(p.IsLegalValue(c.value), c.legal);
    EXPECT_EQ(p.IsLegal(std::to_string(c.value)), c.legal);
  }
}

TEST(NumericParameter, UnsignedAndFloatComparisons) {
  ZQUIntParameter u;
  // Comparison uses the unsigned type, so 4294967295 passes a lower bound of 4000000000 that lies
  // beyond int, and 2147483647 falls below it.
  u.AddLegalRange("4000000000", "inf");
  EXPECT_TRUE(u.IsLegal("4294967295"));
  EXPECT_FALSE(u.IsLegal("2147483647"));

  ZQFloatParameter f;
  // Float range ends are inclusive: 0.5 passes and 0.51 does not.
  f.AddLegalRange("-0.5", "0.5");
  EXPECT_TRUE(f.IsLegal("0.5"));
  EXPECT_FALSE(f.IsLegal("0.51"));
  // NaN lies in no range and equals no value.
  EXPECT_FALSE(f.IsLegalValue(std::numeric_limits<float>::quiet_NaN()));
  // With only an illegal value and no legal setting, NaN is legal: it does not equal 0, and there
  // is no legal range to exclude it.
  ZQFloatParameter open;
  open.AddIllegalValue("0");
  EXPECT_TRUE(open.IsLegalValue(std::numeric_limits<float>::quiet_NaN()));
}

TEST(NumericParameter, DecisionOrder) {
  ZQIntParameter p;
  // An illegal value wins over a legal range that contains it. Values inside the range pass, and
  // once a legal range exists, anything outside it fails.
  p.AddIllegalValue("0");
  p.AddLegalRange("-5", "5");
  EXPECT_FALSE(p.IsLegal("0"));
  EXPECT_TRUE(p.IsLegal("3"));
  EXPECT_FALSE(p.IsLegal("6"));

  // Illegal ranges come before legal values.
  ZQIntParameter q;
  q.AddLegalValue("7");
  q.AddIllegalRange("5", "10");
  EXPECT_FALSE(q.IsLegal("7"));
  // Adding a legal value outside the illegal range makes that value legal. 21 still fails because
  // legal settings now exist and 21 matches none of them.
  EXPECT_TRUE(q.AddLegalValue("20"));
  EXPECT_TRUE(q.IsLegal("20"));
  EXPECT_FALSE(q.IsLegal("21"));

  // Without any legal setting every value that converts is legal.
  ZQDoubleParameter open;
  EXPECT_TRUE(open.IsLegal("-1e300"));
  EXPECT_FALSE(open.IsLegal("x"));
}

// MessageCapture turns the error into a warning so execution continues. Both bounds open (-inf to
// inf) is reported as an invalid range naming the parameter, and IsLegal then returns false.
TEST(NumericParameter, UnreadableLegalitySettingsAreReported) {
  MessageCapture messages;
  ZQIntParameter p;
  p.SetName("-n");
  p.AddLegalRange("-inf", "inf");
  EXPECT_FALSE(p.IsLegal("1"));
  EXPECT_EQ(messages.Take(), "Warning: Invalid legal range for parameter -n is (-inf to inf)\n");

  ZQIntParameter q;
  q.SetName("-q");
  // An illegal range with an unreadable bound is reported the same way and also makes IsLegal
  // false.
  q.AddIllegalRange("inf", "x");
  EXPECT_FALSE(q.IsLegal("1"));
  EXPECT_EQ(messages.Take(), "Warning: Invalid illegal range for parameter -q is (inf to x)\n");

  // A value that does not convert is reported and taken as zero.
  ZQIntParameter r;
  r.SetName("-r");
  // The unreadable legal value acts as a legal value of zero, so 0 passes and 1 fails. The Take
  // that follows discards whatever the second check wrote.
  r.AddLegalValue("abc");
  EXPECT_TRUE(r.IsLegal("0"));
  EXPECT_EQ(messages.Take(), "Warning: Cannot interpret legal value abc, of parameter -r\n");
  EXPECT_FALSE(r.IsLegal("1"));
  messages.Take();

  ZQIntParameter s;
  s.SetName("-s");
  // The format-like text is printed verbatim in the message, not expanded. As an illegal value it
  // counts as zero, so 0 becomes illegal.
  s.AddIllegalValue("%s%n");
  EXPECT_FALSE(s.IsLegal("0"));
  EXPECT_EQ(messages.Take(), "Warning: Cannot interpret illegal value %s%n, of parameter -s\n");
}

// Without MessageCapture errors stay fatal, so the same invalid range ends the process with exit
// code 1 and a "Fatal:" prefix. The parentheses are escaped because the expected text is a regular
// expression.
TEST(NumericParameterDeathTest, InvalidRangeIsFatalByDefault) {
  ZQIntParameter p;
  p.SetName("-n");
  p.AddLegalRange("-inf", "inf");
  EXPECT_EXIT(p.IsLegal("1"), testing::ExitedWithCode(1),
              "Fatal: Invalid legal range for parameter -n is \\(-inf to inf\\)");
}

TEST(NumericParameter, HasSettingComparesConvertedValues) {
  ZQIntParameter p;
  p.SetValue("1");
  p.AddValue("3");
  p.SetDefault("4");
  p.Load();
  // Settings are compared after conversion, so " 3" matches the stored 3.
  EXPECT_TRUE(p.HasSetting(" 3"));
  EXPECT_FALSE(p.HasSetting("4"));  // values hide the defaults
  // A text that does not convert matches nothing.
  EXPECT_FALSE(p.HasSetting("x"));

  ZQIntParameter d;
  d.SetDefault("3");
  d.Load();
  // With no values, the loaded defaults are what HasSetting searches.
  EXPECT_TRUE(d.HasSetting("3"));
  EXPECT_FALSE(d.HasSetting("1"));
}

TEST(NumericParameter, TypedSetters) {
  ZQDoubleParameter p;
  p.SetValue("1");
  p.Load();
  ASSERT_EQ(p.GetValue(0), "1.000000000000");
  // AddTypedValue stores both the typed entry and its canonical text at index 1.
  EXPECT_TRUE(p.AddTypedValue(2.5));
  EXPECT_EQ(p.GetValue(1), "2.500000000000");
  double v = 0;
  EXPECT_TRUE(p.GetTypedValue(v, 1));
  EXPECT_EQ(v, 2.5);

  // The typed list holds the value itself until the next load rounds it.
  EXPECT_TRUE(p.SetTypedDefault(0.1234567890123456));
  p.GetTypedDefault(v, 0);
  EXPECT_EQ(v, 0.1234567890123456);
  // The text is cut to twelve decimals while the typed list keeps full precision, until
  // LoadDefault reconverts from the text.
  EXPECT_EQ(p.GetDefault(0), "0.123456789012");
  p.LoadDefault();
  p.GetTypedDefault(v, 0);
  EXPECT_EQ(v, 0.123456789012);

  ZQIntParameter legal;
  legal.AddLegalRange("0", "9");
  // The typed setters run the legality test: 10 and -1 lie outside 0..9, so both are refused and
  // only 3 remains.
  legal.SetTypedValue(3);
  EXPECT_FALSE(legal.SetTypedValue(10));
  EXPECT_FALSE(legal.AddTypedValue(-1));
  EXPECT_EQ(legal.GetValue(0), "3");
  EXPECT_EQ(legal.GetValue(1), "");
  EXPECT_TRUE(legal.HasValue(0));
  EXPECT_FALSE(legal.HasValue(1));

  // An infinity is legal but its text does not convert back: refused, and
  // the Set form has emptied its lists by then.
  ZQFloatParameter f;
  f.SetTypedValue(1.0f);
  EXPECT_FALSE(f.AddTypedValue(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(f.GetValue(0), "1.000000");
  EXPECT_FALSE(f.SetTypedValue(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(f.HasValue(0));
  EXPECT_EQ(f.GetValue(0), "");
}

TEST(NumericParameter, LoadRebuildsFromTheTexts) {
  ZQIntParameter p;
  // SetValue replaces the text but leaves the typed list alone. Get therefore still returns 5
  // until Load rebuilds the typed values from the texts.
  p.SetTypedValue(5);
  p.SetValue("6");
  int v = 0;
  p.Get(v, 0);
  EXPECT_EQ(v, 5);
  p.Load();
  p.Get(v, 0);
  EXPECT_EQ(v, 6);
  // ClearValues empties both the texts and the typed values.
  p.ClearValues();
  EXPECT_FALSE(p.HasValue(0));
  EXPECT_EQ(p.GetValue(0), "");
}

TEST(NumericParameterBinary, FloatLayout) {
  ZQFloatParameter p;
  p.SetValue("1.5");
  p.Load();
  // 14 bytes: a kind byte and a four-byte count for each of the two lists (5 + 5), plus four bytes
  // for the single float value.
  EXPECT_EQ(p.BinarySize(), 14);
  const std::vector<unsigned char> expected = {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                               0xC0, 0x3F, 0x01, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Bytes(p), expected);

  // Too small a buffer: nothing written.
  std::vector<unsigned char> small(13, 0xEE);
  // The whole size is checked before writing, so 13 bytes receive nothing and the fill bytes
  // remain.
  EXPECT_EQ(p.WriteBinary(small.data(), 13), 0);
  EXPECT_EQ(small, std::vector<unsigned char>(13, 0xEE));
}

TEST(NumericParameterBinary, RoundTripLeavesTheTexts) {
  ZQIntParameter p;
  p.SetValue("-7");
  p.AddValue("2147483647");
  p.SetDefault("3");
  p.Load();
  const std::vector<unsigned char> bytes = Bytes(p);
  // Two int values take 5 + 8 bytes (kind byte and count, then four bytes each), and one default
  // takes 5 + 4, giving 22.
  ASSERT_EQ(bytes.size(), 5u + 8 + 5 + 4);

  ZQIntParameter q;
  q.SetValue("1");
  // ReadBinary replaces only the typed lists. The text q already held ("1") and its missing
  // default text stay as they were.
  EXPECT_EQ(q.ReadBinary(bytes.data(), static_cast<unsigned>(bytes.size())), 22);
  int v = 0;
  EXPECT_TRUE(q.GetTypedValue(v, 1));
  EXPECT_EQ(v, 2147483647);
  EXPECT_TRUE(q.GetTypedDefault(v, 0));
  EXPECT_EQ(v, 3);
  EXPECT_EQ(q.GetValue(0), "1");  // texts untouched
  EXPECT_EQ(q.GetDefault(0), "");

  ZQDoubleParameter d;
  d.SetTypedDefault(-0.25);
  ZQDoubleParameter e;
  const std::vector<unsigned char> dbytes = Bytes(d);
  // 18 = 5 for the empty values block plus 5 + 8 for one double default. Get at index 0 then falls
  // back to that default because no values were read.
  EXPECT_EQ(e.ReadBinary(dbytes.data(), static_cast<unsigned>(dbytes.size())), 18);
  double dv = 0;
  EXPECT_TRUE(e.Get(dv, 0));
  EXPECT_EQ(dv, -0.25);
}

TEST(NumericParameterBinary, KindByteAndByteOrder) {
  ZQIntParameter p;
  p.SetTypedValue(9);

  // Wrong first kind byte: one byte consumed, nothing changed.
  const unsigned char wrong[] = {0x02, 0, 0, 0, 0, 0x01, 0, 0, 0, 0};
  // Reading stops at the unrecognized kind byte after consuming it, so 1 is returned and the old
  // value 9 stays.
  EXPECT_EQ(p.ReadBinary(wrong, sizeof wrong), 1);
  EXPECT_TRUE(p.HasValue(0));

  // Bit 0x40: count and integers in the other byte order; 0x20 ignored.
  const unsigned char swapped[] = {0x61, 0,    0,    0,    2,    0, 0, 0, 5,
                                   0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0, 0, 0, 0};
  // 18 bytes: a values block holding two integers (5 + 8) and an empty defaults block (5).
  EXPECT_EQ(p.ReadBinary(swapped, sizeof swapped), 18);
  int v = 0;
  p.GetTypedValue(v, 0);
  EXPECT_EQ(v, 5);
  p.GetTypedValue(v, 1);
  EXPECT_EQ(v, -2);

  // Bit 0x80 swaps floating-point elements only.
  ZQFloatParameter f;
  const unsigned char floats[] = {0x81, 1, 0, 0, 0, 0x3F, 0xC0, 0, 0, 0x01, 0, 0, 0, 0};
  // 14 = one float value block (5 + 4) plus an empty defaults block (5).
  EXPECT_EQ(f.ReadBinary(floats, sizeof floats), 14);
  float fv = 0;
  f.GetTypedValue(fv, 0);
  EXPECT_EQ(fv, 1.5f);

  // A bad second kind byte stops after the first list was replaced.
  ZQIntParameter q;
  q.SetTypedDefault(4);
  const unsigned char second_bad[] = {0x01, 1, 0, 0, 0, 8, 0, 0, 0, 0x03, 0, 0, 0, 0};
  // The first block, one integer value in 9 bytes, is applied. Reading then stops on the second
  // kind byte, counting it, so 10 is returned and the default 4 is kept.
  EXPECT_EQ(q.ReadBinary(second_bad, sizeof second_bad), 10);
  q.GetTypedValue(v, 0);
  EXPECT_EQ(v, 8);
  q.GetTypedDefault(v, 0);
  EXPECT_EQ(v, 4);
}

TEST(NumericParameterBinary, ShortBuffersChangeNothing) {
  ZQIntParameter source;
  source.SetTypedValue(1);
  source.AddTypedValue(2);
  source.SetTypedDefault(3);
  const std::vector<unsigned char> bytes = Bytes(source);  // 13 + 9 bytes

  // Every truncation of the 22 bytes is tried. Below 13 the values block is incomplete and nothing
  // changes. From 13 on, the values block is applied and the incomplete defaults block is skipped,
  // so the default 8 always stays.
  for (unsigned length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    ZQIntParameter p;
    p.SetTypedValue(7);
    p.SetTypedDefault(8);
    const int consumed = p.ReadBinary(bytes.data(), length);
    int v = 0;
    if (length < 13) {
      EXPECT_EQ(consumed, 0);
      p.GetTypedValue(v, 0);
      EXPECT_EQ(v, 7);
      EXPECT_FALSE(p.HasValue(1));
    } else {
      EXPECT_EQ(consumed, 13);  // the values block was read whole
      EXPECT_TRUE(p.HasValue(1));
    }
    p.GetTypedDefault(v, 0);
    EXPECT_EQ(v, 8);
  }

  // A count that the buffer cannot hold.
  const unsigned char impossible[] = {0x01, 0xFF, 0xFF, 0xFF, 0x3F, 1, 0, 0, 0};
  ZQIntParameter p;
  p.SetTypedValue(7);
  // The count cannot fit in the nine bytes given, so ReadBinary returns 0 and the old value stays.
  // A null buffer also reads nothing.
  EXPECT_EQ(p.ReadBinary(impossible, sizeof impossible), 0);
  EXPECT_TRUE(p.HasValue(0));
  EXPECT_EQ(p.ReadBinary(nullptr, 100), 0);
}
