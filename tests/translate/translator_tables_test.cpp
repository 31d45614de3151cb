// Checks shared by every compiled translator table: the figures of each
// language, the forms of conditions, front rules and escapes, every row
// reproducing itself, the generated translators agreeing with the reference
// scan, and the component split, on worked examples and on real names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_structure.h"
#include "iupac/naming_presets.h"
#include "iupac/translate/name_tokens.h"
#include "iupac/translate/translators.h"
#include "support/test_data.h"
#include "translate/reference_scanner.h"

namespace {

using ZQIUPAC::TranslatorRule;
using ZQIUPAC::TranslatorTableEntry;
using ZQIUPAC::TranslatorThen;

// What each language's table must hold. Latin-1 output bytes are listed
// exactly; the escapes are given by their number and their lowest and
// highest code point, which for up to two escapes is the set itself.
struct Figures {
  // Name of the translator function this row describes; it is matched with strcmp against the
  // function field of each table from CompiledTranslators().
  const char* function;
  // Expected rule_count of the table, which counts rows from every section.
  std::size_t rows;
  // Expected number of rules whose front flag is set.
  std::size_t front;
  // Expected number of rules for which IsEnd holds: kOneOf with exactly the two condition bytes
  // NUL and ';'.
  std::size_t end;
  // Expected number of rules for which IsNotEnd holds: kNoneOf with those same two bytes.
  std::size_t not_end;
  const char* latin1;  // every byte >= 0x80 the outputs hold, ascending
  std::size_t escapes;
  // Checked only when escapes is nonzero, so rows without escapes carry 0 here and in escape_high.
  unsigned escape_low;
  unsigned escape_high;
  // Largest english_length in the table, counted in bytes.
  std::size_t longest_english;
};

// One row per compiled translator. EveryTableHasItsFigures requires the two name sets to be equal,
// so a new translator needs a row here before the suite passes.
const Figures kFigures[] = {
    {"TranslateToDanish", 57, 0, 6, 0, "\xE5\xE6\xF8", 0, 0, 0, 16},
    {"TranslateToDutch", 77, 0, 2, 0, "\xEB", 0, 0, 0, 15},
    {"TranslateToFrench", 90, 1, 3, 0, "\xE8\xE9\xEF", 0, 0, 0, 12},
    {"TranslateToGerman", 289, 0, 23, 1, "\xE4\xF6", 0, 0, 0, 18},
    {"TranslateToGreek", 58, 0, 0, 0, "", 28, 0x03AC, 0x03CE, 9},
    {"TranslateToIrish", 173, 1, 9, 0, "\xE1\xE9\xED\xF3\xFA", 0, 0, 0, 15},
    {"TranslateToItalian", 235, 1, 11, 1, "", 0, 0, 0, 13},
    {"TranslateToPortuguese", 8, 0, 0, 0, "\xE1", 0, 0, 0, 7},
    {"TranslateToRomanian", 114, 0, 1, 0, "", 2, 0x0103, 0x0163, 13},
    {"TranslateToSlovak", 132, 1, 3, 0, "\xE1\xE9\xED\xF3\xFA\xFD", 2, 0x010D, 0x017E, 16},
    {"TranslateToSwedish", 189, 0, 3, 0, "\xE4\xF6", 0, 0, 0, 17},
    {"TranslateToWelsh", 170, 3, 6, 0, "\xEE\xEF", 1, 0x0175, 0x0175, 15},
    {"TranslateToSpanish", 330, 17, 29, 5, "\xE1\xE9\xED\xF1\xF3\xF4\xFA", 0, 0, 0, 14},
    {"TranslateToHungarian", 388, 0, 11, 0, "\xE1\xE9\xED\xF3\xF6\xFA\xFC", 2, 0x0151, 0x0171, 17},
    {"TranslateToPolish", 485, 3, 15, 9, "\xF3", 6, 0x0107, 0x017C, 16},
    {"TranslateToRussian", 250, 0, 7, 0, "", 30, 0x0430, 0x044F, 16},
    {"TranslateToChinese", 647, 0, 14, 0, "", 331, 0x44DB, 0x9F99, 22},
    {"TranslateToJapanese", 792, 0, 22, 4, "", 111, 0x03B2, 0x9EC4, 16},
};

// The length is given explicitly because the const char* constructor would stop at the leading NUL
// and give an empty string.
const std::string kEnd("\0;", 2);

// The condition bytes must equal kEnd exactly, in that order. A kOneOf with extra bytes, such as
// NUL, ';', blank and u, counts as neither end nor not end.
bool IsEnd(const TranslatorRule& rule) {
  return rule.then == TranslatorThen::kOneOf && std::string(rule.then_bytes, rule.then_length) == kEnd;
}
// Same byte test as IsEnd, but for a condition that excludes the bytes.
bool IsNotEnd(const TranslatorRule& rule) {
  return rule.then == TranslatorThen::kNoneOf && std::string(rule.then_bytes, rule.then_length) == kEnd;
}

// Builds the text from the pointer and english_length, so it does not depend on a terminating NUL.
std::string Row(const TranslatorRule& rule) {
  return "row \"" + std::string(rule.english, rule.english_length) + "\"";
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Compares sets, so a function listed twice on either side counts only once.
TEST(TranslatorTables, EveryTableHasItsFigures) {
  std::set<std::string> compiled;
  for (const TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) compiled.insert(table.function);
  std::set<std::string> listed;
  for (const Figures& figures : kFigures) listed.insert(figures.function);
  EXPECT_EQ(compiled, listed);
}

// For each table with a figures row, tallies its rules and checks the form of each one, then
// compares the totals with the row.
TEST(TranslatorTables, FiguresConditionsFrontRulesAndEscapes) {
  for (const TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    const Figures* figures = nullptr;
    for (const Figures& f : kFigures) {
      // There is no break, so if a name were listed twice its last row would be used.
      if (std::strcmp(f.function, table.function) == 0) figures = &f;
    }
    if (figures == nullptr) continue;  // reported by EveryTableHasItsFigures
    const std::string language = table.function;
    std::size_t front = 0, end = 0, not_end = 0, longest = 0;
    std::set<unsigned char> latin1;
    std::set<unsigned> escapes;
    // Groups rules by English text so that repeated texts can be checked after the scan.
    std::map<std::string, std::vector<const TranslatorRule*>> by_text;
    for (std::size_t r = 0; r < table.rule_count; ++r) {
      const TranslatorRule& rule = table.rules[r];
      const std::string row = language + " " + Row(rule);
      by_text[std::string(rule.english, rule.english_length)].push_back(&rule);
      longest = std::max<std::size_t>(longest, rule.english_length);
      if (IsEnd(rule)) ++end;
      if (IsNotEnd(rule)) ++not_end;
      // Only three conditions are allowed: none, end and not end.
      EXPECT_TRUE(rule.then == TranslatorThen::kAny || IsEnd(rule) || IsNotEnd(rule))
          << row << ": a condition other than end and not end";
      const std::string output(rule.output, rule.output_length);
      if (rule.front) {
        ++front;
        EXPECT_EQ(rule.english[0], ' ') << row << ": a front rule begins with a blank";
        EXPECT_EQ(output.back(), ' ') << row << ": a front rule's output ends with a blank";
      }
      // Records every byte at or above 0x80 and requires each backslash to begin a six-character
      // escape.
      for (std::size_t i = 0; i < output.size(); ++i) {
        const auto byte = static_cast<unsigned char>(output[i]);
        if (byte >= 0x80) latin1.insert(byte);
        if (output[i] != '\\') continue;
        // The test i + 5 < size ensures that positions i+1 to i+5 exist before they are read.
        const bool escape = i + 5 < output.size() && output[i + 1] == 'u' && IsLowerHex(output[i + 2]) &&
                            IsLowerHex(output[i + 3]) && IsLowerHex(output[i + 4]) && IsLowerHex(output[i + 5]);
        EXPECT_TRUE(escape) << row << ": a backslash that is not \\u and four lower-case hexadecimal digits";
        if (escape) {
          escapes.insert(static_cast<unsigned>(std::stoul(output.substr(i + 2, 4), nullptr, 16)));
          i += 5;
        }
      }
    }
    // Each English text must occur once, or exactly twice as one end rule and one not-end rule, so
    // any following byte selects at most one of them.
    for (const auto& [english, rules] : by_text) {
      const bool pair = rules.size() == 2 && ((IsEnd(*rules[0]) && IsNotEnd(*rules[1])) ||
                                              (IsNotEnd(*rules[0]) && IsEnd(*rules[1])));
      EXPECT_TRUE(rules.size() == 1 || pair)
          << language << ": rows for \"" << english << "\" are not one end / not-end pair";
    }
    EXPECT_EQ(table.rule_count, figures->rows) << language << ": rows";
    EXPECT_EQ(front, figures->front) << language << ": front rules";
    EXPECT_EQ(end, figures->end) << language << ": end conditions";
    EXPECT_EQ(not_end, figures->not_end) << language << ": not-end conditions";
    EXPECT_EQ(longest, figures->longest_english) << language << ": longest English text";
    // A std::set iterates in ascending order without repeats, so this string is comparable to the
    // listed bytes; an empty set equals "".
    const std::string latin1_bytes(latin1.begin(), latin1.end());
    EXPECT_EQ(latin1_bytes, figures->latin1) << language << ": Latin-1 output bytes";
    EXPECT_EQ(escapes.size(), figures->escapes) << language << ": distinct escapes";
    if (!escapes.empty()) {
      EXPECT_EQ(*escapes.begin(), figures->escape_low) << language << ": lowest escape";
      EXPECT_EQ(*escapes.rbegin(), figures->escape_high) << language << ": highest escape";
    }
  }
}

// Translating a row's English text alone gives its output; a not-end row
// needs a byte after it, which is copied. A row whose text alone is a piece
// that is no word (a lone letter, "$l") is copied as it stands.
TEST(TranslatorTables, EveryRowReproducesItself) {
  // Counts every row checked, so the final check fails if no table or no row was visited.
  std::size_t rows = 0;
  for (const TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    for (std::size_t r = 0; r < table.rule_count; ++r) {
      const TranslatorRule& rule = table.rules[r];
      std::string english(rule.english, rule.english_length);
      std::string output(rule.output, rule.output_length);
      // When the whole English text is one untranslated piece (UntranslatedLength from its own
      // start covers it all), the expected output is the text itself.
      if (ZQIUPAC::UntranslatedLength(english.c_str(), english.c_str()) == english.size()) output = english;
      // A not-end rule applies only when a byte other than NUL or ';' follows. \x01 is appended to
      // the input and, as the test expects it to be copied, to the output too.
      if (IsNotEnd(rule)) {
        english += '\x01';
        output += '\x01';
      }
      EXPECT_EQ(table.translate(english.c_str()), output) << table.function << " " << Row(rule);
      ++rows;
    }
  }
  EXPECT_GT(rows, 0u);
}

// Inputs at the edges of the scan: empty components, a blank or ";" next to
// the acid word that front rules take, and runs of separators.
TEST(TranslatorTables, EdgeInputsAgreeWithTheReferenceAndSplitAtComponents) {
  // Inputs covering empty components, separators next to "acid", stray high bytes, an escape, a
  // "$" code and repeated ";" with blanks.
  const char* const inputs[] = {"",           ";",           ";;",          "a;;b",        " ",
                                " acid",      "acid ",       "; acid",      ";  acid",     "x acid;",
                                " acid acid", "acid; acid",  "tin;",        "tin; ",       "BLAH;\x01\xFF",
                                "\\u0103",   "^{13}C$l-o-", "hydrogen",    "hydrogen ;c", "yl ;yl  ;yl"};
  for (const TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    for (const char* input : inputs) {
      const std::string name = input;
      // The generated translator must match vk_test_support::ReferenceTranslate byte for byte on
      // each input.
      EXPECT_EQ(table.translate(input), vk_test_support::ReferenceTranslate(table, input)) << table.function << ": " << name;
      EXPECT_TRUE(vk_test_support::ComponentSplitHolds(table.translate, name)) << table.function << ": " << name;
    }
  }
}

// The names of the first 2,000 molecules of two real sets, in slices of
// 250 that are named and checked as tests of their own, so that each stays
// short under the sanitizers with every language's table.
struct RealNameSlice {
  const char* file;
  int first;  // line index of the slice's first molecule
  // Number of file lines read; lines that are skipped leave fewer names than this.
  int count;
};

void PrintTo(const RealNameSlice& slice, std::ostream* out) {
  *out << slice.file << " lines " << slice.first + 1 << " to " << slice.first + slice.count;
}

// Reads lines up to first + count and keeps those from first onward. The SMILES is the text before
// the first space, tab or CR, and each molecule that reads is named with the "default" preset.
std::vector<std::string> NamesOf(const RealNameSlice& slice) {
  std::vector<std::string> names;
  const ZQIUPAC::StylePreset& style = iupac_test::Preset("default");
  std::ifstream in(vk_test_support::TestDataPath(slice.file));
  std::string line;
  // The loop ends early if the file has fewer lines.
  for (int index = 0; index < slice.first + slice.count && std::getline(in, line); ++index) {
    if (index < slice.first) continue;
    const std::string smiles = line.substr(0, line.find_first_of(" \t\r"));
    // A fresh molecule for each line, so nothing carries over from the previous one.
    ROVeza::ZQDefaultMol mol;
    // Empty lines, unreadable SMILES and molecules without atoms are skipped.
    if (smiles.empty() || !ROVeza::ZQReadSmilesString(mol, smiles) || mol.AtomCount() == 0) continue;
    names.push_back(ZQIUPAC::NameStructure(mol, &style));
  }
  return names;
}

class TranslatorRealNames : public testing::TestWithParam<RealNameSlice> {};

TEST_P(TranslatorRealNames, AgreeWithTheReferenceAndSplitAtComponents) {
  const std::vector<std::string> names = NamesOf(GetParam());
  // The integer arithmetic gives 250 * 9 / 10 = 225, so a slice of 250 needs at least 226 names
  // before its checks run.
  ASSERT_GT(names.size(), static_cast<std::size_t>(GetParam().count) * 9 / 10) << GetParam().file;
  const char* const separators[] = {";", "; ", ";  "};
  for (const TranslatorTableEntry& table : ZQIUPAC::CompiledTranslators()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      const std::string got = table.translate(name.c_str());
      // A translator output must never contain a NUL byte.
      EXPECT_EQ(got.find('\0'), std::string::npos) << table.function << ": " << name;
      EXPECT_EQ(got, vk_test_support::ReferenceTranslate(table, name.c_str())) << table.function << ": " << name;
      EXPECT_TRUE(vk_test_support::ComponentSplitHolds(table.translate, name)) << table.function << ": " << name;
      // Two real names joined as components (the first cut at its own ";").
      if (i % 4 == 0 && i + 1 < names.size()) {
        // If the name has no ';', find returns npos and substr keeps the whole name.
        const std::string joined = name.substr(0, name.find(';')) + separators[i / 4 % 3] + names[i + 1];
        EXPECT_TRUE(vk_test_support::ComponentSplitHolds(table.translate, joined)) << table.function << ": " << joined;
      }
    }
  }
}

// Eight slices of 250 per file, starting at 0 through 1750, so 16 slices in all.
std::vector<RealNameSlice> FirstTwoThousandOfEach() {
  std::vector<RealNameSlice> slices;
  for (const char* file : {"wehi10k.smi", "nci5k.smi"}) {
    for (int first = 0; first < 2000; first += 250) slices.push_back({file, first, 250});
  }
  return slices;
}

// Each test is named from the file name up to its first '.' plus the first line index, for example
// wehi10k_from_250.
INSTANTIATE_TEST_SUITE_P(FirstTwoThousand, TranslatorRealNames, testing::ValuesIn(FirstTwoThousandOfEach()),
                         [](const testing::TestParamInfo<RealNameSlice>& info) {
                           return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')) +
                                  "_from_" + std::to_string(info.param.first);
                         });

}  // namespace
