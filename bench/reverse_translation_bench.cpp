// Translating names back into English with the reverse translators: per
// language, 1,000 names of about 60 bytes, each assembled from the inputs of
// the language's own vocabulary (taken in a fixed pseudo-random order and
// joined by hyphens, so that every name is a run of entries and locant-like
// text), translated through TranslateNameFrom; reports names per second.
// Japanese takes its keys from the phrase trie, Chinese and the others from
// their vocabularies' entries.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "iupac/translate/phrase_trie.h"
#include "iupac/translate/reverse_translators.h"

namespace {

constexpr std::size_t kNames = 1000;
constexpr std::size_t kNameBytes = 60;

// Names of about kNameBytes from the keys in a fixed pseudo-random order.
std::vector<std::string> AssembleNames(const std::vector<std::string>& keys) {
  std::vector<std::string> names;
  std::uint32_t state = 12345;
  while (names.size() < kNames) {
    std::string name;
    while (name.size() < kNameBytes) {
      state = state * 1103515245u + 12345u;
      if (!name.empty()) name += (state & 1) ? "-" : "-2-";
      name += keys[(state >> 8) % keys.size()];
    }
    names.push_back(name);
  }
  return names;
}

// The inputs of a vocabulary, a byte group ("{ab}") written as its first byte.
std::vector<std::string> VocabularyKeys(const ZQIUPAC::ReverseVocabulary& vocabulary) {
  std::vector<std::string> keys;
  for (std::uint16_t i = 0; i < vocabulary.entryCount; ++i) {
    const std::string key(vocabulary.entries[i].key, vocabulary.entries[i].keyLength);
    std::string bytes;
    for (std::size_t at = 0; at < key.size(); ++at) {
      bytes.push_back(key[at]);
      if (key[at] != '{' || vocabulary.entries[i].consumed == key.size()) continue;
      const std::size_t close = key.find('}', at);
      if (close == std::string::npos || close == at + 1) continue;
      bytes.back() = key[at + 1];
      at = close;
    }
    keys.push_back(bytes);
  }
  return keys;
}

// The keys of the Japanese phrase trie, read off its preorder array: a child
// is one level below its node, a sibling on the same level.
std::vector<std::string> JapaneseKeys() {
  const ZQIUPAC::PhraseTrieNode* nodes = ZQIUPAC::kJapanesePhraseTrieNodes;
  const std::size_t count = ZQIUPAC::kJapanesePhraseTrieNodeCount;
  std::vector<std::size_t> depth(count, 0);
  std::string path;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& n = nodes[i];
    if (n.child != 0) depth[n.child] = depth[i] + 1;
    if (n.sibling != 0) depth[n.sibling] = depth[i];
    path.resize(depth[i]);
    const bool end_test = n.character == ZQIUPAC::kPhraseTrieEndTest && n.child == 0;
    if (!end_test) path.push_back(static_cast<char>(n.character));
    if (n.output != 0) keys.push_back(path);
  }
  return keys;
}

void BM_TranslateNameFrom(benchmark::State& state, int language,
                          std::vector<std::string> (*keys)()) {
  const std::vector<std::string> names = AssembleNames(keys());
  std::size_t bytes = 0;
  for (const std::string& name : names) bytes += name.size();
  for (auto _ : state) {
    for (const std::string& name : names)
      benchmark::DoNotOptimize(ZQIUPAC::TranslateNameFrom(name.c_str(), language));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

template <const ZQIUPAC::ReverseVocabulary& V>
std::vector<std::string> KeysOf() {
  return VocabularyKeys(V);
}

BENCHMARK_CAPTURE(BM_TranslateNameFrom, chinese, 3, KeysOf<ZQIUPAC::kChineseReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, danish, 4, KeysOf<ZQIUPAC::kDanishReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, dutch, 5, KeysOf<ZQIUPAC::kDutchReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, french, 6, KeysOf<ZQIUPAC::kFrenchReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, german, 7, KeysOf<ZQIUPAC::kGermanReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, greek, 8, KeysOf<ZQIUPAC::kGreekReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, hungarian, 9, KeysOf<ZQIUPAC::kHungarianReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, irish, 10, KeysOf<ZQIUPAC::kIrishReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, italian, 11, KeysOf<ZQIUPAC::kItalianReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, japanese, 12, JapaneseKeys);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, polish, 13, KeysOf<ZQIUPAC::kPolishReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, portuguese, 14,
                  KeysOf<ZQIUPAC::kPortugueseReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, romanian, 15, KeysOf<ZQIUPAC::kRomanianReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, russian, 16, KeysOf<ZQIUPAC::kRussianReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, slovak, 17, KeysOf<ZQIUPAC::kSlovakReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, spanish, 18, KeysOf<ZQIUPAC::kSpanishReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, swedish, 19, KeysOf<ZQIUPAC::kSwedishReverseVocabulary>);
BENCHMARK_CAPTURE(BM_TranslateNameFrom, welsh, 20, KeysOf<ZQIUPAC::kWelshReverseVocabulary>);

}  // namespace

BENCHMARK_MAIN();
