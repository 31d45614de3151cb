#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "internal_form.h"
#include "iupac/translate/reverse_translators.h"
#include "support/generator_run.h"

namespace {

using ZQIUPAC::FollowCondition;
using ZQIUPAC::kChineseReverseVocabulary;
using ZQIUPAC::TranslateNameFrom;

constexpr int kChinese = 3;

TEST(ChineseReverse, NamesIntoEnglish) {
  const struct {
    const char* chinese;  // UTF-8; each character above U+00FF is escaped
    const char* english;
  } cases[] = {
      // Chain stems with their suffix characters, joined by the resolver.
      {"丁烷", "butane"},
      {"丁烯", "butene"},
      {"丙炔", "propyne"},
      {"1,3-丁二烯", "1,3-butadiene"},
      {"丁醇", "butanol"},
      {"丁醛", "butanal"},
      {"丁腈", "butanenitrile"},
      {"丁胺", "butanamine"},
      {"丁酰氯", "butanoyl chloride"},
      {"2-丁酮", "2-butanone"},
      {"十二烷", "dodecane"},
      {"十二烷基", "dodecyl"},
      {"壬烷", "nonane"},
      // Rings.
      {"环己醇", "cyclohexanol"},
      {"2-萘酚", "2-naphthalenol"},
      {"吡啶", "pyridine"},
      {"吡啶-2-基", "pyridin-2-yl"},
      {"四氢呋喃", "tetrahydrofuran"},
      // Entries that depend on the end of the component.
      {"氯", "chlorine"},
      {"氯苯", "chlorobenzene"},
      {"1,2-二氯乙烷", "1,2-dichloroethane"},
      {"乙醇", "ethanol"},
      {"乙醇胺", "ethyl amine"},
      {"酮腙", "one hydrazone"},
      {"酮腙-1", "oxo hydrazone-1"},
      {"氢", "hydrogen"},
      {"氢;氯", "hydrogen; chlorine"},
      {"苯甲酰胺", "benzamide"},
      // The blank an acid word ends in goes at the end of a component.
      {"乙酸; 水", "acetic acid; water"},
      {"乙酸乙酯", "acetic acid ethyl ester"},
      {"反-2-丁烯", "E-2-butene"},
      {"順-2-丁烯", "Z-2-butene"},
      // Simplified and traditional element characters.
      {"錳", "manganese"},
      {"锰", "manganese"},
      {"鎂", "magnesium"},
      {"镁", "magnesium"},
      {"硫", "sulfur"},
      {"钅杜", "dubnium"},
      {"甲醇钠", "methyl sodium"},
      // Indicated hydrogen, and characters no key knows.
      {"1氢-吲哚", "1H-indole"},
      {"氢化", "hydro\\u5316"},
      {"一", "\\u4e00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateNameFrom(InternalForm(c.chinese).c_str(), kChinese), c.english) << c.chinese;
  }
  // The compatibility ideograph is a key of its own.
  EXPECT_EQ(TranslateNameFrom("\\uf9ce", kChinese), "sulfur");
  // Matching is byte-exact on lower-case escapes.
  EXPECT_EQ(TranslateNameFrom("\\u4E01\\u70F7", kChinese), "\\u4E01\\u70F7");
  EXPECT_EQ(ZQIUPAC::TranslateFromChinese(InternalForm("丁烷").c_str()), "butane");
}

// The sizes of the vocabulary as compiled: entries, keys, conditions and the
// outputs with elision markers.
TEST(ChineseReverse, VocabularyCounts) {
  const auto& v = kChineseReverseVocabulary;
  EXPECT_EQ(v.entryCount, 767);
  EXPECT_EQ(v.keyCount, 756);
  std::set<std::string> outputs;
  std::map<std::string, std::set<FollowCondition>> conditions;
  for (std::uint16_t i = 0; i < v.entryCount; ++i) {
    const auto& entry = v.entries[i];
    outputs.insert(std::string(entry.output, entry.outputLength));
    conditions[std::string(entry.key, entry.keyLength)].insert(entry.follow);
    EXPECT_FALSE(entry.deferred);
  }
  std::size_t conditional = 0;
  std::size_t pairs = 0;
  for (const auto& [key, follows] : conditions) {
    if (follows.count(FollowCondition::Any) == 0) ++conditional;
    if (follows.size() == 2) ++pairs;
  }
  EXPECT_EQ(conditional, 12u);
  EXPECT_EQ(pairs, 11u);  // 酮腙 has its end-of-component entry only
  EXPECT_EQ(outputs.size(), 615u);
  auto ending = [&](const std::string& end) {
    std::size_t n = 0;
    for (const std::string& o : outputs)
      n += o.size() >= end.size() && o.compare(o.size() - end.size(), end.size(), end) == 0;
    return n;
  };
  EXPECT_EQ(ending("e?"), 96u);
  EXPECT_EQ(ending("an?"), 15u);
}

// A "code point" line stops the build when its character is another one or
// stands in no input.
TEST(ChineseReverse, GeneratorChecksCodePoints) {
  auto run = [](const std::string& point) {
    std::string generated;
    return vk_test_support::RunGenerator(
        "translator T\nvocabulary kT\nentries 1\nkeys 1\n"
        "characters outside Latin-1 are escapes\n" +
            point +
            "## Entries\n| Input | Condition | Output | Tail |\n|---|---|---|---|\n"
            "| \xE4\xB8\x81\xE7\x83\xB7 |  | butane |  |\n",  // 丁烷
        [](const std::string& data, const std::string& output) {
          return std::string(VK_REVERSE_VOCABULARY_GEN) + " " + output + " " + data;
        },
        generated);
  };
  EXPECT_EQ(run("code point \xE4\xB8\x81 4e01\n"), 0);
  EXPECT_NE(run("code point \xE4\xB8\x81 4e02\n"), 0);  // another character
  EXPECT_NE(run("code point \xE4\xB8\x80 4e00\n"), 0);  // 一 is in no input
  EXPECT_NE(run("code point \xE4\xB8\x81\n"), 0);       // no code point
}

}  // namespace
