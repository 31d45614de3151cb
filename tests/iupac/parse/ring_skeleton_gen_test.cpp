// The ring-skeleton generator stops the build on a row that would build a
// wrong ring system.

#include <gtest/gtest.h>

#include <string>

#include "support/generator_run.h"

namespace {

int RunOnRow(const std::string& row) {
  const std::string body =
      "| Ring system | Builder | Skeleton | Position | Fusion atoms |\n|---|---|---|---|---|\n" + row + "\n";
  std::string generated;
  return vk_test_support::RunGenerator(
      body,
      [](const std::string& data, const std::string& output) {
        return std::string(VK_RING_SKELETON_GEN) + " " + data + " " + output + " " + output + ".decl";
      },
      generated);
}

TEST(RingSkeletonGenerator, ReadsAGoodRowAndRefusesSlips) {
  EXPECT_EQ(RunOnRow("| pyrrole | BuildPyrrole | `N1 C2H1 C3H1 C4H1 C5H1; 1:2 2:3 3:4 4:5 5:1` | indicated | own locant |"), 0);
  EXPECT_EQ(RunOnRow("| indane | BuildIndane | `C1H2 C2H2 C3H2 C4H1 C5H1 C6H1 C7H1 \\| C3a C7a; 3a:7a 1-2 2-3 3-3a 3a:4 "
                "4:5 5:6 6:7 7:7a 7a-1` | indicated except 1 2 3 | own locant |"),
            0);
  const char* const bad[] = {
      // a carbon with more hydrogens than its three bonds leave room for
      "| x | BuildX | `C1H3 C2H1 C3H1; 1:2 2:3 3:1` | indicated | own locant |",
      // an atom out of its slot
      "| x | BuildX | `C1H1 C3H1 C2H1; 1:2 2:3 3:1` | indicated | own locant |",
      // a bond to an atom that does not exist
      "| x | BuildX | `C1H1 C2H1 C3H1; 1:2 2:3 3:4` | indicated | own locant |",
      // the same bond twice
      "| x | BuildX | `C1H2 C2H2 C3H2; 1:2 2:1 2:3` | indicated | own locant |",
      // an except position without an atom
      "| x | BuildX | `C1H1 C2H1 C3H1; 1:2 2:3 3:1` | indicated except 4a | own locant |",
      // an unknown element, map entry and fusion rule
      "| x | BuildX | `Q1 C2H1 C3H1; 1:2 2:3 3:1` | indicated | own locant |",
      "| x | BuildX | `C1H1{zeta} C2H1 C3H1; 1:2 2:3 3:1` | indicated | own locant |",
      "| x | BuildX | `C1H1 C2H1 C3H1; 1:2 2:3 3:1` | indicated | some locant |",
      // a builder without its name
      "| x | Pyrrole | `C1H1 C2H1 C3H1; 1:2 2:3 3:1` | indicated | own locant |",
  };
  for (const char* row : bad) EXPECT_NE(RunOnRow(row), 0) << row;
}

}  // namespace
