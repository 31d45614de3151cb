// The prefix-word generator stops the build on a row that would give a word
// the wrong class or none; the compiled rows agree with the word table.

#include <gtest/gtest.h>

#include <string>

#include "iupac/parse/prefix_words.h"
#include "support/generator_run.h"

namespace {

int RunOn(const std::string& rows, std::string& generated) {
  return vk_test_support::RunGenerator(
      "# comment\n" + rows,
      [](const std::string& data, const std::string& output) {
        return std::string(VK_PREFIX_WORDS_GEN) + " " + data + " " + VK_SOURCE_DIR +
               "/libs/iupac/parse/data/tokens.tsv " + output;
      },
      generated);
}

TEST(PrefixWordsGenerator, ReadsGoodRowsAndRefusesSlips) {
  std::string generated;
  ASSERT_EQ(RunOn("829\tCHLORO\tSimple\n929\tDI\tMultiplyDi\n", generated), 0);
  EXPECT_NE(generated.find("{829, PrefixClass::kSimple},  // CHLORO\n"), std::string::npos) << generated;
  const char* const bad[] = {
      "929\tDI\tMultiplyDi\n829\tCHLORO\tSimple\n",  // codes out of order
      "829\tCHLORO\tSimple\n829\tCHLORO\tSimple\n",  // a code twice
      "829\tBROMO\tSimple\n",                        // not a form of the code
      "829\tCHLORO\tSimplest\n",                     // an unknown class
      "829\tCHLORO\n",                               // a missing field
  };
  for (const char* rows : bad) EXPECT_NE(RunOn(rows, generated), 0) << rows;
}

TEST(PrefixWordsGenerator, CompiledRows) {
  namespace Tok = ZQIUPAC::Tok;
  EXPECT_EQ(ZQIUPAC::PrefixWordCount(), 634u);
  for (std::size_t i = 1; i < ZQIUPAC::PrefixWordCount(); ++i)
    EXPECT_LT(ZQIUPAC::PrefixWordAt(i - 1), ZQIUPAC::PrefixWordAt(i));
  EXPECT_EQ(ZQIUPAC::PrefixClassOf(Tok::CHLORO), ZQIUPAC::PrefixClass::kSimple);
  EXPECT_EQ(ZQIUPAC::PrefixClassOf(Tok::TERT_BUTYL), ZQIUPAC::PrefixClass::kSimple);
  EXPECT_EQ(ZQIUPAC::PrefixClassOf(Tok::PYRID), ZQIUPAC::PrefixClass::kRingStem);
  EXPECT_EQ(ZQIUPAC::PrefixClassOf(Tok::UNDEC), ZQIUPAC::PrefixClass::kNumeral);
  EXPECT_EQ(ZQIUPAC::PrefixClassOf(Tok::NITRILIO), ZQIUPAC::PrefixClass::kNitrilio);
  EXPECT_EQ(ZQIUPAC::PrefixClassOf(Tok::AMIDE), ZQIUPAC::PrefixClass::kNone);
}

}  // namespace
