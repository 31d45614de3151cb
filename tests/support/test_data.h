#pragma once
// The real-molecule files kept in tests/data/ (sources and licences in its
// README). A test that cannot read one fails with the file's name; it never
// passes on less data than it was written for.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vk_test_support {

inline std::string TestDataPath(const std::string& name) {
  return std::string(VK_TEST_DATA_DIR) + "/" + name;
}

// The whole file as bytes; an unreadable or empty file fails the test.
inline std::string ReadTestData(const std::string& name) {
  const std::string path = TestDataPath(name);
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (text.empty()) ADD_FAILURE() << "cannot read test data " << path;
  return text;
}

}  // namespace vk_test_support
