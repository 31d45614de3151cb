#include "iupac/translate/phrase_trie.h"

#include <bitset>
#include <cstring>
#include <vector>

namespace ZQIUPAC {

std::string SubstitutePhrasesByTrie(const char* text, const PhraseTrieNode* nodes,
                                    const char* const* outputs) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::string result;
  result.reserve(std::strlen(text) + 16);
  while (*p != '\0') {
    if (*p == ';') {
      result += "; ";
      ++p;
      if (*p == ' ') ++p;  // only the one blank that "; " stands for
      continue;
    }
    std::size_t depth = 0;
    std::size_t best_length = 0;
    std::uint16_t best_output = 0;
    std::size_t node = 0;
    for (;;) {
      const PhraseTrieNode& n = nodes[node];
      // p[depth] is at most the text's NUL: every node matched so far held a
      // byte other than NUL.
      const unsigned char byte = p[depth];
      if (n.character == kPhraseTrieEndTest && n.child == 0) {
        if (byte == '\0' || byte == ';') {
          best_output = n.output;
          best_length = depth;
          break;
        }
      } else if (n.character == byte) {
        ++depth;
        if (n.output != 0) {
          best_output = n.output;
          best_length = depth;
        }
        if (n.child == 0) break;
        node = n.child;
        continue;
      }
      if (n.sibling == 0) break;
      node = n.sibling;
    }
    if (best_output != 0) {
      result += outputs[best_output - 1];
      p += best_length;
    } else {
      result.push_back(static_cast<char>(*p++));
    }
  }
  return result;
}

bool PhraseTrieLayoutIsValid(const PhraseTrieNode* nodes, std::size_t count,
                             std::size_t outputCount) {
  if (count == 0 || count > 65536) return false;
  // A preorder walk with an explicit stack must meet the nodes in array
  // order; that also rules out cycles, shared subtrees and unreachable nodes.
  std::vector<std::uint16_t> pending{0};
  std::size_t next = 0;
  while (!pending.empty()) {
    const std::size_t index = pending.back();
    pending.pop_back();
    if (index != next || index >= count) return false;
    ++next;
    const PhraseTrieNode& n = nodes[index];
    if (n.character > 255 || n.character == '\0' || n.character == ';') return false;
    if (n.output > outputCount) return false;
    if (n.character == kPhraseTrieEndTest && n.child == 0 && n.output == 0) return false;
    if (n.character == kPhraseTrieEndTest && n.child != 0) return false;
    if (n.sibling != 0) pending.push_back(n.sibling);
    if (n.child != 0) pending.push_back(n.child);
  }
  if (next != count) return false;
  // Distinct characters within each level: walk every chain of siblings from
  // its first node (node 0 and every child).
  std::vector<bool> first(count, false);
  first[0] = true;
  for (std::size_t i = 0; i < count; ++i) {
    if (nodes[i].child != 0) first[nodes[i].child] = true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!first[i]) continue;
    std::bitset<256> seen;
    for (std::size_t s = i;; s = nodes[s].sibling) {
      if (seen[nodes[s].character]) return false;
      seen[nodes[s].character] = true;
      if (nodes[s].sibling == 0) break;
    }
  }
  return true;
}

}  // namespace ZQIUPAC
