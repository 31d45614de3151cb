/*
 * Turns a Japanese name into English by longest-match phrase substitution over the trie, then
 * resolves the vowel markers.
 */
#include "iupac/translate/phrase_trie.h"
#include "iupac/translate/reverse_translators.h"
#include "iupac/translate/vowel_elision.h"

// The Japanese phrase trie, generated from phrase_trie_data/japanese.md.
#include "japanese_phrase_trie.inc"

namespace ZQIUPAC {

std::string TranslateFromJapanese(const char* name) {
  const std::string substituted =
      SubstitutePhrasesByTrie(name, kJapanesePhraseTrieNodes, kJapanesePhraseTrieOutputs);
  // substituted outlives this call, so its c_str() stays valid.
  return ResolveVowelElision(substituted.c_str());
}

}  // namespace ZQIUPAC
