// The substituent-prefix generator stops the build on a row that would build
// a wrong group or answer the wrong token.

#include <gtest/gtest.h>

#include <string>

#include "support/generator_run.h"

namespace {

int RunOnRows(const std::string& own, const std::string& parent = "") {
  std::string body = "| Tokens | Skeleton |\n|---|---|\n" + own + "\n";
  if (!parent.empty()) body += "\n| Tokens | Builder | Parent token | Atom |\n|---|---|---|---|\n" + parent + "\n";
  std::string generated;
  return vk_test_support::RunGenerator(
      body,
      [](const std::string& data, const std::string& output) {
        return std::string(VK_SUBSTITUENT_PREFIX_GEN) + " " + data + " " + VK_TOKENS_TSV + " " + output;
      },
      generated);
}

TEST(SubstituentPrefixGenerator, ReadsGoodRows) {
  EXPECT_EQ(RunOnRows("| \"CHLORO\" (X Cl); \"CL,\", \"CL-\" (X Cl) | `X(a)*H1` |"), 0);
  EXPECT_EQ(RunOnRows("| \"CARBONIODID.YL\" (X O, Y I) | `C(a)*H1 X(b) Y(c); (a)=(b) (a)-(c)` |",
                      "| \"3-CUMENYL\" | ring | \"CUMENE\" | slot 3 |"),
            0);
}

TEST(SubstituentPrefixGenerator, RefusesWordSlips) {
  const char* const bad[] = {
      // a word that is no form of a token
      "| \"CHLOROX\" (X Cl) | `X(a)*H1` |",
      // two tokens given as the spellings of one
      "| \"CHLORO\", \"BROMO\" (X Cl) | `X(a)*H1` |",
      // a token given twice
      "| \"CHLORO\" (X Cl); \"CHLORO\" (X Cl) | `X(a)*H1` |",
      // an element left open
      "| \"CHLORO\" | `X(a)*H1` |",
  };
  for (const char* row : bad) EXPECT_NE(RunOnRows(row), 0) << row;
  // a token of both tables
  EXPECT_NE(RunOnRows("| \"CHLORO\" (X Cl) | `X(a)*H1` |", "| \"CHLORO\" | parent | same | slot 1 |"), 0);
}

TEST(SubstituentPrefixGenerator, RefusesSkeletonSlips) {
  const char* const bad[] = {
      // no starred atom
      "| \"METHYLOL\" | `O(a)H1 C(b)H3; (a)-(b)` |",
      // a carbon with more hydrogens than its bond leaves room for
      "| \"METHYLOL\" | `O(a)H1 C(b)*H4; (a)-(b)` |",
      // a bond to a missing atom, and one made twice
      "| \"METHYLOL\" | `O(a)H1 C(b)*H3; (a)-(c)` |",
      "| \"METHYLOL\" | `O(a) C(b)*H2; (a)-(b) (b)-(a)` |",
  };
  for (const char* row : bad) EXPECT_NE(RunOnRows(row), 0) << row;
}

}  // namespace
