#pragma once
// Helpers of the interface tests: argument vectors, interfaces configured
// from definition texts, and the names a listing yields.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/interface/definition_language.h"
#include "system/interface/interface.h"

// An argument vector with the program name first, kept alive by the object.
class Args {
 public:
  Args(std::initializer_list<std::string> args) : m_texts{"prog"} {
    m_texts.insert(m_texts.end(), args.begin(), args.end());
    for (std::string& text : m_texts) m_pointers.push_back(text.data());
    m_pointers.push_back(nullptr);
  }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;

  int argc() const { return static_cast<int>(m_texts.size()); }
  char** argv() { return m_pointers.data(); }

 private:
  std::vector<std::string> m_texts;
  std::vector<char*> m_pointers;
};

// A new interface configured from the text; the test fails when the text
// does not configure.
inline std::unique_ptr<ZQSystem::ZQInterface> Configured(const char* text) {
  auto itf = std::make_unique<ZQSystem::ZQInterface>();
  EXPECT_TRUE(ZQSystem::ZQConfigureFromText(*itf, text));
  return itf;
}

template <class T>
std::vector<std::string> NamesOf(ZQSystem::ZQIterBase<T>* iter) {
  ZQSystem::ZQIterHolder<T> holder(iter);
  std::vector<std::string> names;
  for (; holder.IsValid(); ++holder) names.push_back(holder->GetName());
  return names;
}

inline std::vector<std::string> TextsOf(ZQSystem::ZQIterBase<const std::string>* iter) {
  ZQSystem::ZQIterHolder<const std::string> holder(iter);
  std::vector<std::string> texts;
  for (; holder.IsValid(); ++holder) texts.push_back(*holder);
  return texts;
}

// The value texts of a parameter.
inline std::vector<std::string> ValuesOf(const ZQSystem::ZQParameter& parameter) {
  return TextsOf(parameter.GetValues());
}
