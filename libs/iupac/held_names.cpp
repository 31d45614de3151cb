#include "iupac/held_names.h"

#include <atomic>
#include <cstring>

namespace ZQIUPAC {

namespace {

thread_local const std::vector<GroupName>* t_heldCache = nullptr;

std::atomic<std::size_t> g_shortestHeldName{64};

constexpr std::size_t kDigitBits = 6;
constexpr std::size_t kLargestHeldRecord = (std::size_t{1} << (kDigitBits * kHeldNameDigits)) - 1;

// The record of the reference at text[pos] (its mark).
std::size_t ReferencedRecord(const std::string& text, std::size_t pos) {
  std::size_t record = 0;
  for (std::size_t k = 1; k <= kHeldNameDigits; ++k)
    record = record << kDigitBits | (static_cast<unsigned char>(text[pos + k]) & 0x3f);
  return record;
}

// The name a reference stands for; an empty text when it stands for none
// (no cache is in scope, or the index is outside it).
const std::string& ReferencedName(const std::string& text, std::size_t pos) {
  static const std::string kNone;
  const std::size_t record = ReferencedRecord(text, pos);
  if (t_heldCache == nullptr || record >= t_heldCache->size()) return kNone;
  return (*t_heldCache)[record].name;
}

// Whether a complete reference begins at text[pos].
bool ReferenceAt(const std::string& text, std::size_t pos) {
  return text[pos] == kHeldNameMark && text.size() - pos >= kHeldNameReferenceSize;
}

}  // namespace

HeldNameScope::HeldNameScope(const std::vector<GroupName>& cache) : previous_(t_heldCache) {
  t_heldCache = &cache;
}

HeldNameScope::~HeldNameScope() { t_heldCache = previous_; }

std::size_t ShortestHeldName() { return g_shortestHeldName.load(std::memory_order_relaxed); }

std::size_t SetShortestHeldName(std::size_t length) {
  return g_shortestHeldName.exchange(length < 1 ? 1 : length, std::memory_order_relaxed);
}

std::string HeldNameReference(const std::vector<GroupName>& cache, std::size_t record) {
  if (t_heldCache != &cache || record >= cache.size() || record > kLargestHeldRecord ||
      cache[record].name.size() < ShortestHeldName())
    return std::string();
  std::string reference(1, kHeldNameMark);
  for (std::size_t k = kHeldNameDigits; k-- > 0;)
    reference += static_cast<char>(0x80 | ((record >> (kDigitBits * k)) & 0x3f));
  return reference;
}

bool HasHeldNames(std::string_view text) {
  return !text.empty() && std::memchr(text.data(), kHeldNameMark, text.size()) != nullptr;
}

std::string WriteOutHeldNames(const std::string& text) {
  if (!HasHeldNames(text)) return text;
  std::string out;
  struct Frame {
    const std::string* text;
    std::size_t pos;
  };
  std::vector<Frame> stack{{&text, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const std::string& t = *top.text;
    if (top.pos >= t.size()) {
      stack.pop_back();
      continue;
    }
    const std::size_t mark = t.find(kHeldNameMark, top.pos);
    const std::size_t end = mark == std::string::npos ? t.size() : mark;
    out.append(t, top.pos, end - top.pos);
    top.pos = end;
    if (mark == std::string::npos) continue;
    if (!ReferenceAt(t, mark)) {
      out += t[mark];
      ++top.pos;
      continue;
    }
    top.pos = mark + kHeldNameReferenceSize;
    const std::string& named = ReferencedName(t, mark);
    stack.push_back({&named, 0});
  }
  return out;
}

char LastNameChar(const std::string& text) {
  const std::string* t = &text;
  for (;;) {
    if (t->empty()) return '\0';
    if (t->size() >= kHeldNameReferenceSize &&
        ReferenceAt(*t, t->size() - kHeldNameReferenceSize)) {
      t = &ReferencedName(*t, t->size() - kHeldNameReferenceSize);
      continue;
    }
    return t->back();
  }
}

bool NameBeginsWith(const std::string& text, std::string_view start) {
  if (!HasHeldNames(text)) return text.starts_with(start);
  NameTextReader reader(text);
  for (std::size_t i = 0; i < start.size(); ++i)
    if (reader[i] != start[i]) return false;
  return true;
}

namespace {

// A place in a text as written out: the texts entered, each with the place
// reached in it.
class NameCursor {
 public:
  explicit NameCursor(const std::string& text) { stack_.push_back({&text, 0}); }

  // Leaves the texts read to the end; true at the end of the whole.
  bool AtEnd() {
    while (!stack_.empty() && stack_.back().pos >= stack_.back().text->size()) stack_.pop_back();
    return stack_.empty();
  }
  // Not at the end: whether a reference stands here, and its record.
  bool AtReference(std::size_t& record) const {
    const Frame& top = stack_.back();
    if (!ReferenceAt(*top.text, top.pos)) return false;
    record = ReferencedRecord(*top.text, top.pos);
    return true;
  }
  char Char() const { return (*stack_.back().text)[stack_.back().pos]; }
  void Skip(std::size_t n) { stack_.back().pos += n; }
  // At a reference: enters the name it stands for.
  void Enter() {
    Frame& top = stack_.back();
    const std::string& named = ReferencedName(*top.text, top.pos);
    top.pos += kHeldNameReferenceSize;
    stack_.push_back({&named, 0});
  }

 private:
  struct Frame {
    const std::string* text;
    std::size_t pos;
  };
  std::vector<Frame> stack_;
};

}  // namespace

bool SameNameText(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (!HasHeldNames(a) && !HasHeldNames(b)) return false;
  // Two references to one record stand for the same text and are passed
  // over together, so that a name made afresh is matched against its
  // record in proportion to its own text.
  NameCursor x(a);
  NameCursor y(b);
  for (;;) {
    const bool xEnds = x.AtEnd();
    const bool yEnds = y.AtEnd();
    if (xEnds || yEnds) return xEnds && yEnds;
    std::size_t rx = 0, ry = 0;
    const bool xRef = x.AtReference(rx);
    const bool yRef = y.AtReference(ry);
    if (xRef && yRef && rx == ry) {
      x.Skip(kHeldNameReferenceSize);
      y.Skip(kHeldNameReferenceSize);
    } else if (xRef) {
      x.Enter();
    } else if (yRef) {
      y.Enter();
    } else {
      if (x.Char() != y.Char()) return false;
      x.Skip(1);
      y.Skip(1);
    }
  }
}

NameTextReader::NameTextReader(const std::string& text) : data_(text.data()), size_(text.size()) {
  if (HasHeldNames(text)) {
    stack_.push_back({&text, 0});
    data_ = written_.data();
    size_ = 0;
  }
}

char NameTextReader::Fill(std::size_t i) {
  while (written_.size() <= i && !stack_.empty()) {
    Frame& top = stack_.back();
    const std::string& t = *top.text;
    if (top.pos >= t.size()) {
      stack_.pop_back();
      continue;
    }
    if (ReferenceAt(t, top.pos)) {
      const std::size_t mark = top.pos;
      top.pos += kHeldNameReferenceSize;
      stack_.push_back({&ReferencedName(t, mark), 0});
      continue;
    }
    std::size_t end = t.find(kHeldNameMark, top.pos + 1);
    if (end == std::string::npos) end = t.size();
    written_.append(t, top.pos, end - top.pos);
    top.pos = end;
  }
  if (!stack_.empty() || !written_.empty()) {
    data_ = written_.data();
    size_ = written_.size();
  }
  return i < size_ ? data_[i] : '\0';
}

}  // namespace ZQIUPAC
