#pragma once
// Keys remembered under texts that fix what they are written from: two
// structures of one text have one key, so a key met again is taken from
// memory instead of being written again. Each kind of key keeps its own
// memory per thread, emptied when it reaches its limit.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace ZQIUPAC {

class RememberedKeys {
 public:
  explicit RememberedKeys(std::size_t limit) : limit_(limit) {}

  // The key remembered under text, or the one write gives (remembered
  // unless text is empty: a structure no text fixes is written each time).
  template <typename Write>
  std::string Get(std::string text, Write write) {
    if (text.empty()) return write();
    const auto found = keys_.find(text);
    if (found != keys_.end()) return found->second;
    std::string key = write();
    if (keys_.size() >= limit_) keys_.clear();
    keys_.emplace(std::move(text), key);
    return key;
  }

 private:
  std::size_t limit_;
  std::unordered_map<std::string, std::string> keys_;
};

}  // namespace ZQIUPAC
