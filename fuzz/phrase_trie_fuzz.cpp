// Fuzzes SubstitutePhrasesByTrie on small tries decoded from the input.
//
// Byte 0 gives the number of nodes (1 to 64); then three bytes a node: its
// character, a flags byte (bit 0: the child is the next node; bits 1-4: the
// output number, 0 to 8 of the 8 output texts; bit 5: the node has a
// sibling) and the sibling as an offset after the node. A trie that breaks
// the layout rules is rejected by PhraseTrieLayoutIsValid and not walked.
// The rest is the text, which ends at its first NUL and is copied into a
// buffer of exactly its size, so that any read past the NUL is caught.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "iupac/translate/phrase_trie.h"

namespace {

const char* const kOutputs[] = {"", "a", "b?", "e?", " ", "; ", "ane?", "\\u30a2"};
constexpr std::size_t kOutputCount = sizeof kOutputs / sizeof kOutputs[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t count = data[0] % 64 + 1;
  if (size < 1 + 3 * count) return 0;
  std::vector<ZQIUPAC::PhraseTrieNode> nodes(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = data + 1 + 3 * i;
    const std::uint8_t flags = record[1];
    nodes[i].character = record[0];
    nodes[i].output = static_cast<std::uint16_t>(((flags >> 1) & 0x0F) % (kOutputCount + 1));
    nodes[i].child = (flags & 0x01) != 0 ? static_cast<std::uint16_t>(i + 1) : 0;
    nodes[i].sibling = (flags & 0x20) != 0 ? static_cast<std::uint16_t>(i + 1 + record[2]) : 0;
  }
  if (!ZQIUPAC::PhraseTrieLayoutIsValid(nodes.data(), nodes.size(), kOutputCount)) return 0;
  const auto* text = reinterpret_cast<const char*>(data + 1 + 3 * count);
  const std::size_t length = strnlen(text, size - 1 - 3 * count);
  auto name = std::make_unique<char[]>(length + 1);
  std::memcpy(name.get(), text, length);
  name[length] = '\0';
  const std::string result = ZQIUPAC::SubstitutePhrasesByTrie(name.get(), nodes.data(), kOutputs);
  // Every byte of the text is either copied or replaced by an output of at
  // most 6 bytes, and ';' gives two bytes: the result stays within bounds.
  if (result.size() > 6 * length + 2) __builtin_trap();
  return 0;
}
