#pragma once
// The machine shared by the translators of names in other languages back
// into English.
//
// A reverse translator makes one left-to-right pass over a NUL-terminated
// name in the internal name form. At each position it takes the vocabulary
// entry with the longest input that stands there and whose condition on the
// following byte holds, appends the entry's English output (to the deferred
// tail for tail entries) and steps over the entry's input; where no entry
// applies it copies one byte. ";" ends a component: the tail is written, then
// "; ", and one blank after the ";" is skipped. At the end the tail is written
// and ResolveVowelElision (vowel_elision.h) finishes the English text.
//
// The vocabularies are compiled from the data files in reverse_data/ by
// tools/reverse_vocabulary_gen.cpp into byte tries: the root has one slot per
// byte, so at each position only the entries beginning with the current byte
// are walked, and the walk is bounded by the longest input.

#include <cstdint>
#include <string>

namespace ZQIUPAC {

// The condition an entry puts on the byte right after its input; that byte is
// looked at, never consumed.
enum class FollowCondition : std::uint8_t {
  Any,
  EndOfComponent,     // the byte is NUL or ';'
  NotEndOfComponent,  // any other byte, a blank included
};

struct ReverseVocabularyEntry {
  // The input as written in the vocabulary: its bytes, look-ahead included;
  // a byte group stands in braces (only in vocabularies that use groups).
  const char* key;
  const char* output;  // English text appended; may be empty
  std::uint8_t keyLength;
  std::uint8_t consumed;  // input bytes stepped over (a look-ahead is not)
  std::uint8_t outputLength;
  FollowCondition follow;
  bool deferred;  // the output goes to the tail
};

// A trie node: the bytes of its outgoing edges (children in the same order)
// and the entries whose input ends here, those with a condition first.
struct ReverseTrieNode {
  std::uint32_t firstEdge;
  std::uint16_t edgeCount;
  std::uint16_t firstTerminal;
  std::uint8_t terminalCount;
};

struct ReverseVocabulary {
  const ReverseVocabularyEntry* entries;
  std::uint16_t entryCount;
  std::uint16_t keyCount;        // distinct inputs; an input may have two entries
  const ReverseTrieNode* nodes;  // node 0 is the root
  const unsigned char* edgeBytes;
  const std::uint32_t* edgeChildren;
  const std::uint16_t* terminals;  // entry indices
  const std::uint32_t* root;       // 256 children of the root, 0 for none
};

// The entry that applies at p (the longest whose condition holds), or null.
// Reads no byte past the NUL that ends the name.
const ReverseVocabularyEntry* MatchReverseEntry(const ReverseVocabulary& vocabulary, const char* p);

// The name translated with the vocabulary and finished by ResolveVowelElision.
std::string ApplyReverseVocabulary(const ReverseVocabulary& vocabulary, const char* name);

}  // namespace ZQIUPAC
