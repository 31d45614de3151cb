// Tokenizing names with the name lexer: the whole-name lexicon names and every
// written form of the word table, read token by token to the end of each
// name, again and again. Reported as tokens per second; the second benchmark
// also normalises each name (one lexer per name, as a parse makes it).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "iupac/parse/name_lexer.h"
#include "iupac/parse/token_table.h"

namespace {

std::vector<std::string> LoadNames() {
  std::vector<std::string> names;
  std::ifstream in(VK_TEST_DATA_DIR "/lexicon_names.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) names.push_back(line);
  }
  for (const ZQIUPAC::TokenForm& form : ZQIUPAC::TokenForms()) names.emplace_back(form.text, form.length);
  return names;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = LoadNames();
  return names;
}

// Reads every token of the lexer's text from its start; an unrecognised
// byte is stepped over.
std::int64_t ReadAll(ZQIUPAC::NameLexer& lexer) {
  std::int64_t tokens = 0;
  lexer.SetCursor(lexer.GetText());
  for (;;) {
    const ZQIUPAC::TokenCode code = lexer.NextToken();
    ++tokens;
    if (code == ZQIUPAC::Tok::END) return tokens;
    if (code == ZQIUPAC::Tok::UNRECOGNISED) lexer.SetCursor(lexer.GetCursor() + 1);
  }
}

void BM_Tokenize(benchmark::State& state) {
  std::vector<std::unique_ptr<ZQIUPAC::NameLexer>> lexers;
  for (const std::string& name : Names()) lexers.push_back(std::make_unique<ZQIUPAC::NameLexer>(name.c_str()));
  std::int64_t tokens = 0;
  for (auto _ : state) {
    for (auto& lexer : lexers) tokens += ReadAll(*lexer);
  }
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["names"] = static_cast<double>(lexers.size());
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_NormaliseAndTokenize(benchmark::State& state) {
  std::int64_t tokens = 0;
  for (auto _ : state) {
    for (const std::string& name : Names()) {
      ZQIUPAC::NameLexer lexer(name.c_str());
      tokens += ReadAll(lexer);
    }
  }
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NormaliseAndTokenize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
