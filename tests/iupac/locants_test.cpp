/*
 * Tests the packed 32-bit locant codes. It covers how MakeLocant and PlainLocant place kind,
 * number, letter and primes; the unsigned order LocantCodeLess puts on them; and how FormatLocant
 * and FormatLocantList turn them into text. FormatLocant has a normal form and a number-first form
 * that moves an element or Greek kind behind its number. Undefined kinds print as BLAH.
 * FormatLocantList sorts its list in place, skips unspecified codes, and ends non-empty text with
 * a hyphen.
 */
#include "iupac/locants.h"

#include <gtest/gtest.h>

namespace ZQIUPAC {
namespace {

TEST(Locants, FieldsAndLayout) {
  EXPECT_EQ(PlainLocant(2), 0x7f000200u);
  EXPECT_EQ(PlainLocant(5), 0x7f000500u);
  // The expected values show the layout: kind in the top byte, number in the 16 bits below it,
  // letter in bits 4..7 and primes in bits 0..3. So kind N, 12, 3, 2 packs as 0x03, 0x000c, 3, 2,
  // and a plain 2 as 0x7f, 0x0002, 0, 0.
  const LocantCode code = MakeLocant(kLocantKindN, 12, 3, 2);
  EXPECT_EQ(code, 0x03000c32u);
  EXPECT_EQ(LocantKindOf(code), kLocantKindN);
  EXPECT_EQ(LocantNumberOf(code), 12u);
  EXPECT_EQ(LocantLetterOf(code), 3u);
  EXPECT_EQ(LocantPrimesOf(code), 2u);
  // Both 0 and kLocantUnspecified count as unspecified, but an N locant with number 0 does not,
  // because its kind byte is set.
  EXPECT_TRUE(IsUnspecifiedLocant(0));
  EXPECT_TRUE(IsUnspecifiedLocant(kLocantUnspecified));
  EXPECT_FALSE(IsUnspecifiedLocant(MakeLocant(kLocantKindN, 0)));
}

TEST(Locants, OrderIsUnsigned) {
  // Element, o/m/p and Greek kinds before every plain number; then number,
  // letter, primes.
  EXPECT_TRUE(LocantCodeLess(MakeLocant(kLocantKindEpsilon, 900), PlainLocant(1)));
  // A prime alone, with no number, still puts N' after bare N.
  EXPECT_TRUE(LocantCodeLess(MakeLocant(kLocantKindN, 0), MakeLocant(kLocantKindN, 0, 0, 1)));
  EXPECT_TRUE(LocantCodeLess(PlainLocant(4), MakeLocant(kLocantKindPlain, 4, 1)));
  EXPECT_TRUE(LocantCodeLess(MakeLocant(kLocantKindPlain, 4, 1), MakeLocant(kLocantKindPlain, 4, 2)));
  EXPECT_TRUE(LocantCodeLess(MakeLocant(kLocantKindPlain, 4, 2), PlainLocant(5)));
  EXPECT_TRUE(LocantCodeLess(MakeLocant(kLocantKindPlain, 1, 0, 1),
                             MakeLocant(kLocantKindPlain, 1, 0, 2)));
  // The order is strict: a code is not less than itself.
  EXPECT_FALSE(LocantCodeLess(PlainLocant(3), PlainLocant(3)));
  // Above 0x7fffffff the comparison stays unsigned.
  EXPECT_TRUE(LocantCodeLess(PlainLocant(1), 0x80000000u));
}

TEST(Locants, FormatLocant) {
  struct Case {
    LocantCode code;
    const char* normal;
    const char* numberFirst;
  };
  // Letter 1 prints as a and letter 15 as o. Two primes print as a double quote, three as double
  // quote then prime, and four as two double quotes. In the number-first form a kind with a number
  // moves behind it after a hyphen and takes the primes along, so N4'a becomes 4a-N'. A kind with
  // number 0 prints unchanged. Code 0 itself prints BLAH.
  const Case cases[] = {
      {kLocantUnspecified, "", ""},
      {PlainLocant(4), "4", "4"},
      {MakeLocant(kLocantKindPlain, 4, 1, 1), "4'a", "4'a"},
      {MakeLocant(kLocantKindPlain, 4, 1, 5), "4a", "4a"},
      {MakeLocant(kLocantKindPlain, 1, 0, 2), "1\"", "1\""},
      {MakeLocant(kLocantKindPlain, 1, 0, 3), "1\"'", "1\"'"},
      {MakeLocant(kLocantKindPlain, 1, 0, 4), "1\"\"", "1\"\""},
      {MakeLocant(kLocantKindPlain, 2, 1, 1), "2'a", "2'a"},
      {MakeLocant(kLocantKindPlain, 65535, 15), "65535o", "65535o"},
      {MakeLocant(kLocantKindN, 2), "N2", "2-N"},
      {MakeLocant(kLocantKindN, 0, 0, 1), "N'", "N'"},
      {MakeLocant(kLocantKindN, 0), "N", "N"},
      {MakeLocant(kLocantKindN, 4, 1, 1), "N4'a", "4a-N'"},
      {MakeLocant(kLocantKindSe, 1), "Se1", "1-Se"},
      {MakeLocant(kLocantKindTe, 0), "Te", "Te"},
      {MakeLocant(kLocantKindC, 3), "C3", "3-C"},
      {MakeLocant(kLocantKindO, 0), "O", "O"},
      {MakeLocant(kLocantKindP, 0), "P", "P"},
      {MakeLocant(kLocantKindS, 0), "S", "S"},
      {MakeLocant(kLocantKindOrtho, 0), "o", "o"},
      {MakeLocant(kLocantKindMeta, 0), "m", "m"},
      {MakeLocant(kLocantKindPara, 0), "p", "p"},
      {MakeLocant(kLocantKindAlpha, 0), "$a", "$a"},
      {MakeLocant(kLocantKindBeta, 0), "$b", "$b"},
      {MakeLocant(kLocantKindGamma, 0), "$g", "$g"},
      {MakeLocant(kLocantKindDelta, 0), "$d", "$d"},
      {MakeLocant(kLocantKindEpsilon, 2), "$e2", "2-$e"},
      {0, "BLAH", "BLAH"},
      {MakeLocant(0x01, 3, 1, 1), "BLAH", "BLAH"},
      {MakeLocant(0x07, 3), "BLAH", "BLAH"},
      {MakeLocant(0x09, 0), "BLAH", "BLAH"},
      {MakeLocant(0x13, 3), "BLAH", "BLAH"},
      {MakeLocant(0x7e, 3), "BLAH", "BLAH"},
      {MakeLocant(0x80, 3), "BLAH", "BLAH"},
      {MakeLocant(0xff, 3), "BLAH", "BLAH"},
  };
  // Every case is checked in both forms, and the code is streamed in hex so a failure shows its
  // packed fields.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatLocant(c.code, false), c.normal) << std::hex << c.code;
    EXPECT_EQ(FormatLocant(c.code, true), c.numberFirst) << std::hex << c.code;
  }
}

TEST(Locants, FormatLocantList) {
  // N sorts ahead of the plain numbers because its kind byte is lower, so it prints first.
  LocantList list = {PlainLocant(3), PlainLocant(1), MakeLocant(kLocantKindN, 0)};
  EXPECT_EQ(FormatLocantList(list, false), "N,1,3-");
  // Sorted in place.
  EXPECT_EQ(list, (LocantList{MakeLocant(kLocantKindN, 0), PlainLocant(1), PlainLocant(3)}));

  // A list holding only unspecified codes, or nothing, gives empty text rather than a lone hyphen.
  LocantList unspecified = {0, kLocantUnspecified};
  EXPECT_EQ(FormatLocantList(unspecified, false), "");
  LocantList empty;
  EXPECT_EQ(FormatLocantList(empty, true), "");

  // Unspecified codes are skipped wherever they sort; undefined kinds print.
  LocantList mixed = {kLocantUnspecified, PlainLocant(2), 0, MakeLocant(kLocantKindN, 2),
                      MakeLocant(0x13, 1)};
  // Once sorted, the printed codes run N2, the kind-0x13 code, then plain 2. Only the N locant
  // differs between the two forms.
  EXPECT_EQ(FormatLocantList(mixed, true), "2-N,BLAH,2-");
  EXPECT_EQ(FormatLocantList(mixed, false), "N2,BLAH,2-");

  // Duplicates are kept, not merged.
  LocantList repeated = {PlainLocant(2), PlainLocant(2)};
  EXPECT_EQ(FormatLocantList(repeated, false), "2,2-");
}

}  // namespace
}  // namespace ZQIUPAC
