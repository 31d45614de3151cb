#pragma once
// A phrase trie: a compact character trie of keys with their output texts,
// and the longest-match substituter that walks it.
//
// The trie is an array of PhraseTrieNode in depth-first preorder: a node,
// then its child level and everything below it, then its next sibling. A node
// with a child therefore has it at the next index, and index 0 (the first
// alternative of the first level) never serves as a child or sibling, so 0
// means "none". Siblings hold distinct characters, so a key is found by one
// walk down one path. A childless node with the character '$' is an end test:
// it matches where the text ends or a component ends (NUL or ';') without
// consuming that byte. No node holds NUL or ';'.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZQIUPAC {

struct PhraseTrieNode {
  std::uint16_t character;  // byte value 0..255; '$' without child: end test
  std::uint16_t output;     // 1-based number of the output text; 0 for none
  std::uint16_t child;      // first node of the next level; 0 for none
  std::uint16_t sibling;    // next alternative at this level; 0 for none
};

inline constexpr std::uint16_t kPhraseTrieEndTest = '$';

// The text with every key that begins at a position replaced by its output
// text (output number k is outputs[k - 1]), taking the longest key at each
// position; a byte that begins no key is copied. ';' becomes "; " and one
// blank after it is skipped. Never reads past the text's NUL.
std::string SubstitutePhrasesByTrie(const char* text, const PhraseTrieNode* nodes,
                                    const char* const* outputs);

// Whether the node array follows the layout rules above: preorder with every
// index below count and every node reached once, distinct characters among
// siblings, no character above 255, NUL or ';', every '$' node childless and
// with an output, and outputs numbered 1..outputCount. A trie that passes is
// safe to give to SubstitutePhrasesByTrie with outputCount texts.
bool PhraseTrieLayoutIsValid(const PhraseTrieNode* nodes, std::size_t count,
                             std::size_t outputCount);

// The Japanese phrase trie and its output texts.
extern const PhraseTrieNode kJapanesePhraseTrieNodes[];
extern const std::size_t kJapanesePhraseTrieNodeCount;
extern const char* const kJapanesePhraseTrieOutputs[];
extern const std::size_t kJapanesePhraseTrieOutputCount;

}  // namespace ZQIUPAC
