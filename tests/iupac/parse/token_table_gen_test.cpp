// The word-table generator refuses a faulty table with the file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the external table generator on a copy of the word table in a fresh temporary directory and
// checks its exit status and standard error. SetUp makes the directory and reads the real table
// into lines_. Each test edits lines_, and Run writes them back as tokens.tsv, calls the generator
// through the shell with three output paths and stderr redirected to a file, then loads that file
// into stderr_. TearDown removes the five files the run may leave and then the directory, which
// rmdir can only delete once it is empty.
class TokenTableGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/vk_token_table_gen_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    LoadTable();
  }
  void TearDown() override {
    // Removing a file that was never written just fails; every file must be gone before rmdir
    // succeeds.
    for (const char* name : {"/tokens.tsv", "/codes.inc", "/trie.inc", "/forms.inc", "/stderr.txt"}) {
      std::remove((dir_ + name).c_str());
    }
    rmdir(dir_.c_str());
  }

  // The lines of the real table, unaltered.
  void LoadTable() {
    lines_.clear();
    // Binary mode keeps the stored bytes unchanged, so the rewritten copy matches the real table.
    std::ifstream in(VK_SOURCE_DIR "/libs/iupac/parse/data/tokens.tsv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
    // This also fails when the file cannot be opened, since lines_ is then empty.
    ASSERT_GT(lines_.size(), 2634u);
  }

  // The index of the line of a code (the file numbers its lines from 1).
  std::size_t LineOf(int code) const {
    // The tab after the number stops code 50 from matching the line of 500.
    const std::string prefix = std::to_string(code) + "\t";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].compare(0, prefix.size(), prefix) == 0) return i;
    }
    ADD_FAILURE() << "no line for code " << code;
    return 0;
  }

  // Runs the generator on the lines; returns its exit status and keeps what
  // it wrote to standard error.
  int Run() {
    const std::string data = dir_ + "/tokens.tsv";
    {
      std::ofstream out(data, std::ios::binary);
      // Closing the stream at the end of this scope flushes the file before the generator reads
      // it.
      for (const std::string& line : lines_) out << line << '\n';
    }
    const std::string command = std::string(VK_TOKEN_TABLE_GEN) + " " + data + " " + dir_ + "/codes.inc " + dir_ +
                                "/trie.inc " + dir_ + "/forms.inc 2>" + dir_ + "/stderr.txt";
    // The tests only compare this shell status with zero.
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ + "/stderr.txt", std::ios::binary);
    stderr_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status;
  }

  // "tokens.tsv:<line>: " for the line at `index`.
  std::string At(std::size_t index) const { return "tokens.tsv:" + std::to_string(index + 1) + ": "; }

  std::string dir_;
  std::vector<std::string> lines_;
  std::string stderr_;
};

TEST_F(TokenTableGenerator, AcceptsTheTable) {
  EXPECT_EQ(Run(), 0) << stderr_;
  std::ifstream codes(dir_ + "/codes.inc");
  std::stringstream text;
  text << codes.rdbuf();
  EXPECT_NE(text.str().find("inline constexpr TokenCode L1_2_BENZISOXAZOL = 47;\n"), std::string::npos);
  EXPECT_NE(text.str().find("inline constexpr TokenCode WEINREB_AMIDE = 2609;\n"), std::string::npos);
  EXPECT_EQ(text.str().find(" = 609;"), std::string::npos);
}

TEST_F(TokenTableGenerator, RefusesAFormOfTwoCodes) {
  // The new form BR, is already given by code 541, so the generator must name both codes.
  const std::size_t line = LineOf(1028);
  lines_[line] = "1028\tF,\tF-|BR,\t";
  EXPECT_NE(Run(), 0);
  EXPECT_NE(stderr_.find(At(line) + "written form \"BR,\" gives codes 541 and 1028"), std::string::npos) << stderr_;
}

TEST_F(TokenTableGenerator, RefusesCodesOutOfOrderOrMissing) {
  const std::size_t line = LineOf(500);
  // Erasing code 500's line moves 501 to that index, so the error is reported at the same line
  // number.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  EXPECT_NE(Run(), 0);
  EXPECT_NE(stderr_.find(At(line) + "token code 501 out of order; expected 500"), std::string::npos) << stderr_;

  LoadTable();
  // Dropping the last line leaves 2633 codes, one short of the expected count.
  lines_.pop_back();
  EXPECT_NE(Run(), 0);
  EXPECT_NE(stderr_.find("expected 2634 token codes, found 2633"), std::string::npos) << stderr_;
}

TEST_F(TokenTableGenerator, RefusesBadFormsAndNames) {
  struct Case {
    int code;
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {466, "466\tBENZO\t\tBENZOX", "context form \"BENZOX\" is not a form of its code"},
      {2630, "2630\tZINC\tZINCZINCZINCZINCZINCZINCZINCZINC\t", "written form longer than 31 bytes"},
      {2631, "2631\tZINC-\t\t", "constant name ZINC of code 2631 is already code 2630"},
      {2632, "2632\tZIRCONIUM\tZIRCON\\x41\t", "\\x escape below 0x80"},
      {2632, "2632\tZIRCONIUM\tZIRCONIUM \t", "a written form begins or ends with a blank"},
      {2632, "2632\tZIRCONIUM\t", "expected 4 tab-separated columns"},
      {17, "17\t<none>\t?\t", "a code without a word has written forms"},
  };
  for (const Case& c : cases) {
    // Each case starts from the unaltered table so only one fault is present.
    LoadTable();
    const std::size_t line = LineOf(c.code);
    lines_[line] = c.line;
    EXPECT_NE(Run(), 0) << c.line;
    EXPECT_NE(stderr_.find(At(line) + c.message), std::string::npos) << c.line << "\n" << stderr_;
  }
}

}  // namespace
