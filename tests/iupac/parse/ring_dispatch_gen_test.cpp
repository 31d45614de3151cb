// The ring-dispatch generator stops the build on a row it cannot read or
// that names its tokens wrongly, and writes each row as a builder call
// followed by its edits.

#include <gtest/gtest.h>

#include <string>

#include "support/generator_run.h"

namespace {

int RunOnRows(const std::string& rows, unsigned codes, std::string* generated = nullptr) {
  const std::string body = "| Tokens | Builder | Arguments | Edits |\n|---|---|---|---|\n" + rows + "\n";
  std::string text;
  const int status = vk_test_support::RunGenerator(
      body,
      [codes](const std::string& data, const std::string& output) {
        return std::string(VK_RING_DISPATCH_GEN) + " " + data + " " + VK_TOKEN_TABLE_TSV + " " + output + " " +
               std::to_string(codes);
      },
      text);
  if (generated != nullptr) *generated = text;
  return status;
}

TEST(RingDispatchGenerator, WritesEachRowAsCallAndEdits) {
  std::string generated;
  EXPECT_EQ(RunOnRows("| 1951 PYRID, 1953 PYRIDIN | BuildBenzeneRing | p | N1H0*{N1} [N]=1 |\n"
                      "| 1789 | BuildSubstitutedBenzene | token, 1 |  |\n"
                      "| 322 ANILINE | BuildBenzeneRing | 0 | new N as N; H3 on it; bond N-C1 (1); slot 1 := it |",
                      4, &generated),
            0);
  EXPECT_NE(generated.find("BuildBenzeneRing(mol, p)"), std::string::npos);
  EXPECT_NE(generated.find("a->SetImplicitHCount(p == 1 ? 1 : 0);"), std::string::npos);
  EXPECT_NE(generated.find("BuildSubstitutedBenzene(mol, token, 1)"), std::string::npos);
  EXPECT_NE(generated.find("BondAtoms(mol, it, Numbered(*f, 1), 1);"), std::string::npos);
  EXPECT_NE(generated.find("case 1953:"), std::string::npos);
}

TEST(RingDispatchGenerator, RefusesSlips) {
  const char* const bad[] = {
      // a word that is not a form of its code, and a code given twice
      "| 1953 PYRIDINE | BuildBenzeneRing | p |  |",
      "| 1953 PYRIDIN, 1953 PYRIDIN | BuildBenzeneRing | p |  |",
      // an unknown locant-map entry and a star on H2
      "| 1953 PYRIDIN | BuildBenzeneRing | p | N1{zeta} |",
      "| 1953 PYRIDIN | BuildBenzeneRing | p | N1H2* |",
      // a step on "it" before an atom was created, and a bond from the
      // wrong element
      "| 1953 PYRIDIN | BuildBenzeneRing | p | H2 on it |",
      "| 1953 PYRIDIN | BuildBenzeneRing | p | new N; bond O-C2 (1) |",
      // an argument it cannot read
      "| 1953 PYRIDIN | BuildBenzeneRing | q |  |",
  };
  for (const char* row : bad) EXPECT_NE(RunOnRows(row, 1), 0) << row;
  // The total of codes is checked.
  EXPECT_NE(RunOnRows("| 1953 PYRIDIN | BuildBenzeneRing | p |  |", 514), 0);
}

}  // namespace
