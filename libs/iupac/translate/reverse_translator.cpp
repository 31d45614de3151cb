#include "iupac/translate/reverse_translator.h"

#include <cstring>

#include "iupac/translate/vowel_elision.h"

namespace ZQIUPAC {

namespace {

bool Holds(FollowCondition follow, unsigned char next) {
  switch (follow) {
    case FollowCondition::Any:
      return true;
    case FollowCondition::EndOfComponent:
      return next == '\0' || next == ';';
    case FollowCondition::NotEndOfComponent:
      return next != '\0' && next != ';';
  }
  return false;
}

}  // namespace

const ReverseVocabularyEntry* MatchReverseEntry(const ReverseVocabulary& vocabulary,
                                                const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  if (*p == '\0') return nullptr;
  std::uint32_t node = vocabulary.root[*p];
  const ReverseVocabularyEntry* best = nullptr;
  std::size_t depth = 1;
  while (node != 0) {
    // Each node on the path is one byte longer than the last, so the last
    // entry found is the longest. No input holds a NUL, so the walk ends at
    // the name's end and p[depth] is at most that NUL.
    const ReverseTrieNode& n = vocabulary.nodes[node];
    const unsigned char next = p[depth];
    for (std::uint16_t t = 0; t < n.terminalCount; ++t) {
      const ReverseVocabularyEntry& entry =
          vocabulary.entries[vocabulary.terminals[n.firstTerminal + t]];
      if (Holds(entry.follow, next)) {
        best = &entry;
        break;
      }
    }
    if (next == '\0' || n.edgeCount == 0) break;
    const unsigned char* bytes = vocabulary.edgeBytes + n.firstEdge;
    const void* hit = std::memchr(bytes, next, n.edgeCount);
    if (hit == nullptr) break;
    node = vocabulary.edgeChildren[n.firstEdge + (static_cast<const unsigned char*>(hit) - bytes)];
    ++depth;
  }
  return best;
}

std::string ApplyReverseVocabulary(const ReverseVocabulary& vocabulary, const char* name) {
  std::string text;
  text.reserve(std::strlen(name) + 16);
  std::string tail;
  const char* p = name;
  while (*p != '\0') {
    if (*p == ';') {
      text += tail;
      tail.clear();
      text += "; ";
      ++p;
      if (*p == ' ') ++p;  // only the one blank that "; " stands for
      continue;
    }
    if (const ReverseVocabularyEntry* entry = MatchReverseEntry(vocabulary, p)) {
      (entry->deferred ? tail : text).append(entry->output, entry->outputLength);
      p += entry->consumed;  // at least one byte: the generator refuses less
      continue;
    }
    text.push_back(*p++);
  }
  text += tail;
  return ResolveVowelElision(text.c_str());
}

}  // namespace ZQIUPAC
