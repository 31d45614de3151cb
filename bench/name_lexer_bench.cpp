// Tokenizing names with the name lexer: the whole-name lexicon names and every
// written form of the word table, read token by token to the end of each
// name, again and again. Reported as tokens per second; the second benchmark
// also normalises each name (one lexer per name, as a parse makes it).
// The lexicon benchmarks look up the 3,436 whole names and as many near
// misses (each name with its last byte changed), reported as lookups per
// second; the miss benchmark also counts the heap allocations it makes,
// which must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "chem/model/graph_handles.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/name_lexicon.h"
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

// Lexers over the lexicon's names, as they are or with the last byte
// changed (to the next letter, 'Z' to 'Y').
std::vector<std::unique_ptr<ZQIUPAC::NameLexer>> LexiconLexers(bool nearMiss) {
  std::vector<std::unique_ptr<ZQIUPAC::NameLexer>> lexers;
  for (std::size_t i = 0; i < ZQIUPAC::NameLexiconCount; ++i) {
    std::string name = ZQIUPAC::NameLexicon[i].name;
    if (nearMiss) name.back() = name.back() == 'Z' ? 'Y' : static_cast<char>(name.back() + 1);
    lexers.push_back(std::make_unique<ZQIUPAC::NameLexer>(name.c_str()));
  }
  return lexers;
}

void BM_LexiconSearchNames(benchmark::State& state) {
  const auto lexers = LexiconLexers(false);
  std::int64_t lookups = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& lexer : lexers) {
      lexer->SetCursor(lexer->GetText());
      hits += ZQIUPAC::SearchNameLexicon(*lexer, ZQIUPAC::NameLexicon, ZQIUPAC::NameLexiconCount) >= 0;
    }
    lookups += static_cast<std::int64_t>(lexers.size());
  }
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(lookups);
}
BENCHMARK(BM_LexiconSearchNames)->Unit(benchmark::kMicrosecond);

std::atomic<std::int64_t> g_allocations{0};

void BM_LexiconLookupNearMisses(benchmark::State& state) {
  const auto lexers = LexiconLexers(true);
  ROVeza::ZQGraphMol mol;
  std::int64_t lookups = 0;
  std::int64_t hits = 0;
  std::int64_t allocations = 0;
  for (auto _ : state) {
    const std::int64_t before = g_allocations.load();
    for (const auto& lexer : lexers) {
      lexer->SetCursor(lexer->GetText());
      hits += ZQIUPAC::LookupNameLexicon(*lexer, *mol);
    }
    allocations += g_allocations.load() - before;
    lookups += static_cast<std::int64_t>(lexers.size());
  }
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LexiconLookupNearMisses)->Unit(benchmark::kMicrosecond);

// A hit reads the entry's SMILES into a fresh molecule and appends it.
void BM_LexiconLookupHit(benchmark::State& state) {
  ZQIUPAC::NameLexer lexer("2,3-XYLIC ACID");
  std::int64_t lookups = 0;
  for (auto _ : state) {
    ROVeza::ZQGraphMol mol;
    lexer.SetCursor(lexer.GetText());
    benchmark::DoNotOptimize(ZQIUPAC::LookupNameLexicon(lexer, *mol));
    ++lookups;
  }
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LexiconLookupHit);

}  // namespace

// Counts every heap allocation of the program, for the miss benchmark. Kept
// out of line so that the compiler sees matching new and delete calls.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
