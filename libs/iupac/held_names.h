#pragma once
// Nested substituent names held once. A long substituent name is kept only
// in its record of the part's substituent cache: the name of the substituent
// or parent that contains it holds a short reference to the record in its
// place, and the part's name is written out in full once, at the end. A
// polymer of n units whose substituents nest n deep then holds and copies
// text in proportion to n, not to n squared.
//
// A reference is the byte kHeldNameMark followed by kHeldNameDigits bytes of
// the record's index, six bits in each with the top bit set: no byte of it
// is a letter, digit or mark of a name. Text that may hold references is
// read through the operations here, which see it written out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "iupac/name_records.h"

namespace ZQIUPAC {

constexpr char kHeldNameMark = '\x01';
constexpr std::size_t kHeldNameDigits = 5;
constexpr std::size_t kHeldNameReferenceSize = 1 + kHeldNameDigits;

// Makes the records of cache the ones that references on this thread stand
// for while it lives; scopes nest, the innermost one counts.
class HeldNameScope {
 public:
  explicit HeldNameScope(const std::vector<GroupName>& cache);
  ~HeldNameScope();
  HeldNameScope(const HeldNameScope&) = delete;
  HeldNameScope& operator=(const HeldNameScope&) = delete;

 private:
  const std::vector<GroupName>* previous_;
};

// The reference that stands for the name of record record of cache, or an
// empty text where the record's name is to be copied whole: cache is not the
// one references stand for now, the name is shorter than
// ShortestHeldName(), or the index does not fit.
std::string HeldNameReference(const std::vector<GroupName>& cache, std::size_t record);

// The length from which a record's name is held by reference (64); a test
// may lower it to 1 to have every nested name held. Returns the old value.
std::size_t ShortestHeldName();
std::size_t SetShortestHeldName(std::size_t length);

// Whether text holds a reference.
bool HasHeldNames(std::string_view text);

// Text with every reference replaced by the name it stands for, written out
// from an explicit stack.
std::string WriteOutHeldNames(const std::string& text);

// The last character of text written out; '\0' for an empty text.
char LastNameChar(const std::string& text);

// Whether text written out begins with start.
bool NameBeginsWith(const std::string& text, std::string_view start);

// Whether two texts are the same written out.
bool SameNameText(const std::string& a, const std::string& b);

// Reads a text written out, character by character, writing out references
// only as far as a character is asked for. Text and the records it refers
// to must not change while the reader is in use.
class NameTextReader {
 public:
  explicit NameTextReader(const std::string& text);
  NameTextReader(const NameTextReader&) = delete;
  NameTextReader& operator=(const NameTextReader&) = delete;

  // The character at i; '\0' at and after the end.
  char operator[](std::size_t i) { return i < size_ ? data_[i] : Fill(i); }

 private:
  // Writes out text up to i at least (a run of characters at a time); the
  // character at i, '\0' past the end.
  char Fill(std::size_t i);

  struct Frame {
    const std::string* text;
    std::size_t pos;
  };
  const char* data_;
  std::size_t size_;
  std::string written_;
  std::vector<Frame> stack_;
};

}  // namespace ZQIUPAC
