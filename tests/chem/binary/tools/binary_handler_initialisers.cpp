// Fills the process-wide list of binary handler initialisers, which is
// never emptied, in a process of its own: two initialisers that register a
// reader each, then enough counting ones to make the list grow past its
// first 1024 entries. A new handler on which the list is run prints the
// tags of its readers in order and the number of counting calls.
#include <cstdio>
#include <string>

#include "chem/binary/binary_io_handler.h"
#include "platform/stream.h"

namespace {

class TagReader : public ZQSystem::ZQReadFxn<ZQSystem::ZQBase> {
 public:
  explicit TagReader(const char* tag) : m_tag(tag) {}
  const char* Tag() const override { return m_tag; }
  int TypeId() const override { return ZQSystem::ZQTypeIdOf<ZQSystem::ZQBase>(); }
  TagReader* CreateCopy() const override { return new TagReader(*this); }
  ROVeza::ZQBReturn Read(ZQPlatform::zqistream&, ZQSystem::ZQBase&, uint32_t, uint32_t,
                         ROVeza::ZQBinaryIOHandler&) const override {
    return ROVeza::ZQBSuccess;
  }

 private:
  const char* m_tag;
};

unsigned g_counted = 0;

bool First(ROVeza::ZQBinaryIOHandler& handler) {
  handler.AddReader(TagReader("first-a"));
  handler.AddReader(TagReader("first-b"));
  return true;
}

bool Second(ROVeza::ZQBinaryIOHandler& handler) {
  handler.AddReader(TagReader("second"));
  return false;  // the result is ignored
}

bool Count(ROVeza::ZQBinaryIOHandler&) {
  ++g_counted;
  return true;
}

}  // namespace

int main() {
  ROVeza::ZQAddBinaryIOHandlerInitialiser(&First);
  ROVeza::ZQAddBinaryIOHandlerInitialiser(&Second);
  for (int i = 0; i < 3000; ++i) ROVeza::ZQAddBinaryIOHandlerInitialiser(&Count);

  ROVeza::ZQBinaryIOHandler fresh;
  std::string tags;
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQReadFxnBase> i(fresh.GetReaders()); i.IsValid(); ++i) tags += "?";
  ROVeza::ZQRunBinaryIOHandlerInitialisers(fresh);
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQReadFxnBase> i(fresh.GetReaders()); i.IsValid(); ++i)
    tags += std::string(i->Tag()) + " ";
  std::printf("%scounted %u\n", tags.c_str(), g_counted);
  return 0;
}
