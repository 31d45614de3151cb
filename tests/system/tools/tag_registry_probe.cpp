// The tag registry in a fresh process, including a name resolved by another
// file's static initialiser before main.
#include <cstring>
#include <string>

#include "probe_check.h"
#include "system/tag_registry.h"

namespace {
const int gStartupTag = ZQSystem::ZQGetTag("StartupTag");
}

int main() {
  using namespace ZQSystem;
  PROBE_CHECK(gStartupTag == 1024);
  PROBE_CHECK(*ZQTagCounter() == 1025);
  PROBE_CHECK(ZQGetTag("alpha") == 1025);
  PROBE_CHECK(ZQGetTag(std::string("beta")) == 1026);
  PROBE_CHECK(ZQGetTag(std::string("alpha")) == 1025);
  PROBE_CHECK(ZQGetTag("beta") == 1026);
  // The preset entry: found by name and number, and the counter stays.
  PROBE_CHECK(ZQGetTag("ZQBondStereo") == 55);
  PROBE_CHECK(std::strcmp(ZQGetTagName(55), "ZQBondStereo") == 0);
  PROBE_CHECK(*ZQTagCounter() == 1027);
  // Unknown numbers have no name.
  PROBE_CHECK(std::strcmp(ZQGetTagName(2), "") == 0);
  PROBE_CHECK(!ZQHasTag(2));
  PROBE_CHECK(std::strcmp(ZQGetTagName(1027), "") == 0);
  PROBE_CHECK(!ZQHasTag(std::string("gamma")));
  PROBE_CHECK(*ZQTagCounter() == 1027);  // the queries registered nothing
  // Case-sensitive names.
  PROBE_CHECK(ZQGetTag("Alpha") == 1027);
  // The empty name is a name like any other; its own name reads "".
  PROBE_CHECK(ZQGetTag("") == 1028);
  PROBE_CHECK(ZQHasTag(1028));
  PROBE_CHECK(ZQHasTag(std::string("")));
  PROBE_CHECK(std::strcmp(ZQGetTagName(1028), "") == 0);
  // The name text stays valid and the same pointer is handed out.
  const char* alpha = ZQGetTagName(1025);
  for (int i = 0; i < 100; ++i) ZQGetTag("name-" + std::to_string(i));
  PROBE_CHECK(alpha == ZQGetTagName(1025));
  PROBE_CHECK(std::strcmp(alpha, "alpha") == 0);
  return probe::Finish();
}
