// The generator of the first parent builder's case table stops the build on
// a row that would build a wrong fragment: each case below alters one row
// of the real table.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/generator_run.h"

namespace {

// Reads the whole file named by VK_PARENT_SKELETON_DATA in binary mode, so line ends come back
// byte for byte; a file that fails to open yields an empty string.
std::string Table() {
  std::ifstream in(VK_PARENT_SKELETON_DATA, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table with `from` replaced by `to` in the row that holds `anchor`.
std::string Altered(const std::string& anchor, const std::string& from, const std::string& to) {
  std::string table = Table();
  // The search for `from` starts at the anchor and must end before that row's line break, so an
  // edit can never land in a later row. If the anchor or `from` is missing, the EXPECTs have
  // already marked the test failed and the table is returned unaltered.
  const std::size_t row = table.find(anchor);
  EXPECT_NE(row, std::string::npos) << anchor;
  const std::size_t end = table.find('\n', row);
  const std::size_t at = table.find(from, row);
  EXPECT_TRUE(at != std::string::npos && at < end) << anchor << ": " << from;
  if (row == std::string::npos || at == std::string::npos || at >= end) return table;
  return table.replace(at, from.size(), to);
}

// RunGenerator hands the lambda the data and output paths; the command line is the generator, the
// altered table, the token table, then the output path. Only the exit status is used; the
// generated text is not checked.
int RunOnTable(const std::string& table) {
  std::string generated;
  return vk_test_support::RunGenerator(
      table,
      [](const std::string& data, const std::string& output) {
        return std::string(VK_PARENT_SKELETON_GEN) + " " + data + " " + VK_TOKEN_TABLE_DATA + " " + output;
      },
      generated);
}

// One edit to the real table: `what` labels the failure message, `anchor` picks the row, and
// `from` in that row is replaced by `to`.
struct Slip {
  const char* what;
  const char* anchor;
  const char* from;
  const char* to;
};

TEST(ParentSkeletonGenerator, ReadsTheTableAndRefusesCodeSlips) {
  // The unaltered table must pass first, so each nonzero status below can only come from its own
  // edit.
  EXPECT_EQ(RunOnTable(Table()), 0);
  const Slip slips[] = {
      {"a spelling that is not the code's word", "| 259 \"ACETONE\"", "\"ACETONE\"", "\"ACETONES\""},
      {"a code in two rows", "| 259 \"ACETONE\"", "260 \"ACETONYL\"", "258 \"ACETOIN\""},
      {"a row dropped: 487 codes", "| 259 \"ACETONE\"", "259 \"ACETONE\", 260 \"ACETONYL\"", "\"ACETONE\""},
  };
  for (const Slip& slip : slips) EXPECT_NE(RunOnTable(Altered(slip.anchor, slip.from, slip.to)), 0) << slip.what;
}

TEST(ParentSkeletonGenerator, RefusesSkeletonSlips) {
  const Slip slips[] = {
      {"a carbon over its valence", "| 259 \"ACETONE\"", "C2H0{beta}", "C2H1{beta}"},
      {"a bond to an atom that is not there", "| 259 \"ACETONE\"", "(1)=2`", "(1)=4`"},
      {"a ring atom joined without its final hydrogens", "| 161 \"2-TOLUIDINO\"", "C2H0", "C2"},
      {"a changed base atom without its place", "| 498 \"BESYLATE\"", " (1)=1", ""},
      {"a second ring that is not 1' to 6'", "| 461 \"BENZIL\"", "C2'H1 C3'H1", "C3'H1 C2'H1"},
  };
  for (const Slip& slip : slips) EXPECT_NE(RunOnTable(Altered(slip.anchor, slip.from, slip.to)), 0) << slip.what;
}

}  // namespace
