#pragma once
// Runs a build-time table generator on a data file written from a string, as
// the tests of the generators' refusals and output do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace vk_test_support {

// Writes `body` to a data file of its own (tests run as parallel processes),
// runs the command that `command` builds from the data and output paths,
// stores the output file's text in `generated` and returns the exit status.
inline int RunGenerator(
    const std::string& body,
    const std::function<std::string(const std::string& data, const std::string& output)>& command,
    std::string& generated) {
  const std::string stem = testing::TempDir() + "generator_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid());
  const std::string data = stem + ".md";
  const std::string output = stem + ".inc";
  std::ofstream(data, std::ios::binary) << body;
  const int status = std::system((command(data, output) + " 2>/dev/null").c_str());
  std::ifstream in(output, std::ios::binary);
  generated.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(output.c_str());
  std::remove(data.c_str());
  return status;
}

}  // namespace vk_test_support
