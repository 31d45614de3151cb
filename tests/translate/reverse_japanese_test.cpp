#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "internal_form.h"
#include "iupac/translate/phrase_trie.h"
#include "iupac/translate/reverse_translators.h"
#include "support/generator_run.h"

namespace {

using ZQIUPAC::kJapanesePhraseTrieNodeCount;
using ZQIUPAC::kJapanesePhraseTrieNodes;
using ZQIUPAC::kJapanesePhraseTrieOutputCount;
using ZQIUPAC::kJapanesePhraseTrieOutputs;
using ZQIUPAC::PhraseTrieLayoutIsValid;
using ZQIUPAC::PhraseTrieNode;
using ZQIUPAC::SubstitutePhrasesByTrie;
using ZQIUPAC::TranslateNameFrom;

constexpr int kJapanese = 12;

TEST(JapaneseReverse, NamesIntoEnglish) {
  const struct {
    const char* japanese;  // UTF-8; each character above U+00FF is escaped
    const char* english;
  } cases[] = {
      {"メタン", "methane"},
      {"プロパン-2-オール", "propan-2-ol"},
      {"ヘキサン-1,6-ジオール", "hexane-1,6-diol"},
      {"ブタ-1,3-ジエン", "buta-1,3-diene"},
      {"エタン酸", "ethanoic acid"},
      {"酢酸", "acetic acid"},
      {"ジメチル=エーテル", "dimethyl ether"},
      // ';' becomes "; " and one blank after it is skipped.
      {"メタン;エタン", "methane; ethane"},
      {"メタン; エタン", "methane; ethane"},
      // End tests: the end-of-component form only where the name ends.
      {"アミド", "amide"},
      {"アミドX", "amidoX"},
      {"アミド=", "amide"},
      {"アミド;メタン", "amide; methane"},
      {"-イン", "-yne"},
      {"-イン]", "-yne]"},
      // 塩 has no key and stays an escape; ヴ has none either.
      {"塩酸", "\\u5869 acid"},
      {"ヴ", "\\u30f4"},
      {"β", "beta"},
      {"λ", "$l"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateNameFrom(InternalForm(c.japanese).c_str(), kJapanese), c.english)
        << c.japanese;
    EXPECT_EQ(ZQIUPAC::TranslateFromJapanese(InternalForm(c.japanese).c_str()), c.english);
  }
  // An escape with an upper-case digit is copied byte by byte.
  EXPECT_EQ(TranslateNameFrom("\\u30E1\\u30bf\\u30f3", kJapanese), "\\u30E1thane");
  EXPECT_EQ(TranslateNameFrom("", kJapanese), "");
}

// The built Japanese array: the sizes of the vocabulary, the layout rules
// and the numbering of the outputs by first use along the array.
TEST(JapaneseReverse, TrieLayout) {
  const PhraseTrieNode* nodes = kJapanesePhraseTrieNodes;
  const std::size_t count = kJapanesePhraseTrieNodeCount;
  EXPECT_EQ(count, 16586u);
  EXPECT_TRUE(PhraseTrieLayoutIsValid(nodes, count, kJapanesePhraseTrieOutputCount));
  std::size_t keys = 0;
  std::size_t end_tests = 0;
  std::size_t highest = 0;
  std::set<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    const PhraseTrieNode& n = nodes[i];
    if (n.child != 0) {
      EXPECT_EQ(n.child, i + 1) << i;
    }
    if (n.sibling != 0) {
      EXPECT_GT(n.sibling, i) << i;
    }
    if (n.character == '$' && n.child == 0) ++end_tests;
    if (n.output == 0) continue;
    ++keys;
    EXPECT_LE(n.output, highest + 1) << "output " << n.output << " used before " << highest + 1;
    if (n.output > highest) highest = n.output;
  }
  EXPECT_EQ(keys, 1826u);
  EXPECT_EQ(end_tests, 37u);
  EXPECT_EQ(highest, kJapanesePhraseTrieOutputCount);
  for (std::size_t k = 0; k < kJapanesePhraseTrieOutputCount; ++k)
    texts.insert(kJapanesePhraseTrieOutputs[k]);
  EXPECT_EQ(texts.size(), kJapanesePhraseTrieOutputCount) << "an output stored twice";
}

// A small trie by hand: "ab" -> 1, "ab" at the end -> 2, "abc" -> 3 and
// "x" -> 4, in preorder: 'a' (child 'b', sibling 'x'), 'b' (child '$'),
// '$' (sibling 'c'), 'c', 'x'.
const PhraseTrieNode kSmall[] = {
    {'a', 0, 1, 4}, {'b', 1, 2, 0}, {'$', 2, 0, 3}, {'c', 3, 0, 0}, {'x', 4, 0, 0},
};
const char* const kSmallOutputs[] = {"[ab]", "[ab$]", "[abc]", "[x]"};

TEST(SubstitutePhrasesByTrie, LongestMatchAndFallBack) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      // The end test looks at NUL or ';' without consuming it.
      {"ab", "[ab$]"},
      {"ab;x", "[ab$]; [x]"},
      // A longer key failing part-way falls back along the path.
      {"abd", "[ab]d"},
      {"abc", "[abc]"},
      {"abcab", "[abc][ab$]"},
      {"a", "a"},
      {"ax", "a[x]"},
      {"; ;  x", "; ;  [x]"},
      // Bytes compare unsigned; a literal '$' in the text matches no end test.
      {"\xE9x$", "\xE9[x]$"},
      {"ab$", "[ab]$"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubstitutePhrasesByTrie(c.text, kSmall, kSmallOutputs), c.expected) << c.text;
  EXPECT_TRUE(PhraseTrieLayoutIsValid(kSmall, 5, 4));
}

TEST(PhraseTrieLayout, RefusesBrokenArrays) {
  using Nodes = std::vector<PhraseTrieNode>;
  auto refused = [](void (*edit)(Nodes&), std::size_t outputs) {
    Nodes nodes(std::begin(kSmall), std::end(kSmall));
    edit(nodes);
    return !PhraseTrieLayoutIsValid(nodes.data(), nodes.size(), outputs);
  };
  EXPECT_TRUE(refused([](Nodes& n) { n[0].child = 2; }, 4));        // child not next
  EXPECT_TRUE(refused([](Nodes& n) { n[2].sibling = 1; }, 4));      // sibling backwards
  EXPECT_TRUE(refused([](Nodes& n) { n[2].sibling = 2; }, 4));      // sibling cycle
  EXPECT_TRUE(refused([](Nodes& n) { n[4].sibling = 9; }, 4));      // index out of range
  EXPECT_TRUE(refused([](Nodes& n) { n[4].character = 'a'; }, 4));  // twin siblings
  EXPECT_TRUE(refused([](Nodes& n) { n[3].character = '$'; }, 4));  // twin end tests
  EXPECT_TRUE(refused([](Nodes& n) { n[4].character = 0; }, 4));    // NUL
  EXPECT_TRUE(refused([](Nodes& n) { n[4].character = ';'; }, 4));
  EXPECT_TRUE(refused([](Nodes& n) { n[4].character = 256; }, 4));
  EXPECT_TRUE(refused([](Nodes& n) { n[2].output = 0; }, 4));              // end test, no output
  EXPECT_TRUE(refused([](Nodes& n) { n[1].character = '$'; }, 4));         // '$' with a child
  EXPECT_TRUE(refused([](Nodes& n) { n.push_back({'y', 0, 0, 0}); }, 4));  // unreachable
  EXPECT_TRUE(refused([](Nodes&) {}, 3));                                  // output 4 of 3
  EXPECT_FALSE(PhraseTrieLayoutIsValid(kSmall, 0, 4));
}

int RunPhraseTrieGen(const std::string& body, std::string& generated) {
  return vk_test_support::RunGenerator(
      body,
      [](const std::string& data, const std::string& output) {
        return std::string(VK_PHRASE_TRIE_GEN) + " " + output + " " + data;
      },
      generated);
}

TEST(PhraseTrieGen, LaysOutPreorderAndRefusesSlips) {
  const std::string head = "trie kT\n## Entries\n| Key | Output |\n|---|---|\n";
  std::string generated;
  // "b" -> x, "ab" -> y, "ab" at the end -> x, "\u03b2" ("β") -> "z w".
  const std::string rows =
      "| b | x |\n| ab | y |\n| ab\xE2\x88\x8E | x |\n| \xCE\xB2 | z\xE2\x90\xA3w |\n";
  ASSERT_EQ(RunPhraseTrieGen("keys 4\nend tests 1\nnodes 10\n" + head + rows, generated), 0);
  // Preorder in byte order: '\\' 'u' '0' '3' 'b' '2', then 'a' 'b' '$', then
  // 'b'; outputs numbered by first use ("z w" first, then "y", "x").
  const std::string expected =
      "    {92, 0, 1, 6},\n    {117, 0, 2, 0},\n    {48, 0, 3, 0},\n    {51, 0, 4, 0},\n"
      "    {98, 0, 5, 0},\n    {50, 1, 0, 0},\n    {97, 0, 7, 9},\n    {98, 2, 8, 0},\n"
      "    {36, 3, 0, 0},\n    {98, 3, 0, 0},\n";
  EXPECT_NE(generated.find(expected), std::string::npos) << generated;
  EXPECT_NE(generated.find("\"z w\",\n    \"y\",\n    \"x\",\n"), std::string::npos) << generated;
  const struct {
    const char* counts;
    const char* rows;
  } bad[] = {
      {"keys 2\nend tests 0\nnodes 2\n", "| ab | x |\n| ab | y |\n"},  // a key twice
      {"keys 1\nend tests 0\nnodes 3\n", "| a;b | x |\n"},             // ';'
      {"keys 1\nend tests 0\nnodes 3\n", "| a$b | x |\n"},             // '$'
      {"keys 1\nend tests 0\nnodes 1\n", "| a |  |\n"},                // no output
      {"keys 2\nend tests 0\nnodes 2\n", "| ab | x |\n"},              // keys differ
      {"keys 1\nend tests 1\nnodes 2\n", "| ab | x |\n"},              // end tests differ
      {"keys 1\nend tests 0\nnodes 3\n", "| ab | x |\n"},              // nodes differ
      {"keys 1\nend tests 0\n", "| ab | x |\n"},                       // no nodes line
  };
  for (const auto& b : bad)
    EXPECT_NE(RunPhraseTrieGen(std::string(b.counts) + head + b.rows, generated), 0) << b.rows;
}

}  // namespace
