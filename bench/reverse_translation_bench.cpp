// Translating names back into English with the reverse translators: per
// language, 1,000 names of about 60 bytes, each assembled from the inputs of
// the language's own vocabulary (taken in a fixed pseudo-random order and
// joined by hyphens, so that every name is a run of entries and locant-like
// text), translated through TranslateNameFrom; reports names per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "iupac/translate/reverse_translators.h"

namespace {

constexpr std::size_t kNames = 1000;
constexpr std::size_t kNameBytes = 60;

std::vector<std::string> AssembleNames(const ZQIUPAC::ReverseVocabulary& vocabulary) {
  std::vector<std::string> names;
  std::uint32_t state = 12345;
  while (names.size() < kNames) {
    std::string name;
    while (name.size() < kNameBytes) {
      state = state * 1103515245u + 12345u;
      const auto& entry = vocabulary.entries[(state >> 8) % vocabulary.entryCount];
      if (!name.empty()) name += (state & 1) ? "-" : "-2-";
      name.append(entry.key, entry.keyLength);
    }
    names.push_back(name);
  }
  return names;
}

void BM_TranslateNameFrom(benchmark::State& state, int language,
                          const ZQIUPAC::ReverseVocabulary* vocabulary) {
  const std::vector<std::string> names = AssembleNames(*vocabulary);
  std::size_t bytes = 0;
  for (const std::string& name : names) bytes += name.size();
  for (auto _ : state) {
    for (const std::string& name : names)
      benchmark::DoNotOptimize(ZQIUPAC::TranslateNameFrom(name.c_str(), language));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK_CAPTURE(BM_TranslateNameFrom, danish, 4, &ZQIUPAC::kDanishReverseVocabulary);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, dutch, 5, &ZQIUPAC::kDutchReverseVocabulary);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, french, 6, &ZQIUPAC::kFrenchReverseVocabulary);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, greek, 8, &ZQIUPAC::kGreekReverseVocabulary);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, portuguese, 14, &ZQIUPAC::kPortugueseReverseVocabulary);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, welsh, 20, &ZQIUPAC::kWelshReverseVocabulary);

}  // namespace

BENCHMARK_MAIN();
